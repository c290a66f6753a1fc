#pragma once
// The hours view (tab 4 of the roster window): one row per agent and one
// column per time slot of a chosen day's time window; each cell shows, in
// the shift's colour, the abbreviation of the shift the agent works at the
// slot's first minute, and stays white when the agent is free.

#include "views/ArbreHores.h"
#include "views/AuxVArbre.h"
#include "views/EntornVistes.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class TFQuaOpcHoresDia;
class TTorn;
class TColumnesFixes;
class TVirtualStringTree;

class TFQuaHores : public QWidget, private TCellesVista {
    Q_OBJECT
public:
    // The saved settings (OPCHORES) or none.
    TFQuaHores(const TEntornVistes& entorn, const QStringList* opcions, QWidget* pare = nullptr);
    ~TFQuaHores() override;

    // Called every time the tab is shown.
    void Actualitzar(TQuaEfectius* efectius);
    // The settings (stored as OPCHORES).
    QStringList OpcionsHores() const;
    // The settings changed: the cache is filled for the day and the days
    // either side, then the rebuild.
    void CanviOpcions();

    TFQuaOpcHoresDia* FrameOpcions() const { return frame_; }
    TVirtualStringTree* VArbre() const { return arbre_; }
    // How many times the rows and columns were rebuilt.
    int Reconstruccions() const { return reconstruccions_; }
    TAuxVArbre& Aux() { return *aux_; }
    TModelVista* Model() const { return model_; }
    const TArbreHores* ArbreHores() const { return arbreHores_.get(); }
    // The slot columns' start minutes (from 00:00 of the day) and where the
    // separators fall (-1), in column order after the agent columns.
    QList<int> Franges() const;

private:
    QString Text(const TNodeVista* node, int columna) const override;
    QColor Fons(const TNodeVista* node, int columna) const override;
    bool Negreta(const TNodeVista* node, int columna) const override;
    int Comparar(const TNodeVista* a, const TNodeVista* b, int columna) const override;
    // The shift at a slot cell; one cell remembered, as its text and colour
    // are asked one after the other.
    const TTorn* tornCella(const TNodeVista* node, int columna) const;
    void crearColumnes();

    TEntornVistes entorn_;
    bool destruint_ = false;
    int reconstruccions_ = 0;
    TVirtualStringTree* arbre_;
    TModelVista* model_;
    std::unique_ptr<TAuxVArbre> aux_;
    TColumnesFixes* fixes_;
    std::unique_ptr<TArbreHores> arbreHores_;
    TFQuaOpcHoresDia* frame_;
    std::unique_ptr<TQuaOpcDat> dies_;
    TRevisionsVista revisions_;
    bool construit_ = false;
    mutable const TNodeVista* darrerNode_ = nullptr;
    mutable int darreraColumna_ = -1;
    mutable const TTorn* darrerTorn_ = nullptr;
};
