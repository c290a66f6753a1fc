#pragma once
// The summary view (tab 5 of the roster window): one row per agent the
// options show over the view's own period, and per shift class and shown
// shift that agent's total over that period, as counts or hours.

#include "views/ArbreResum.h"
#include "views/AuxVArbre.h"
#include "views/EntornVistes.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QRadioButton;
class TColumnesFixes;
class TVirtualStringTree;

class TFQuaResum : public QWidget, private TCellesVista {
    Q_OBJECT
public:
    // The saved settings (OPCRESUM) or none; the roster window's period is
    // copied (month limit 12) and the saved settings read into the copy.
    TFQuaResum(const TEntornVistes& entorn, const QStringList* opcions, const TQuaOpcDat& periodeFinestra,
               QWidget* pare = nullptr);
    ~TFQuaResum() override;

    // Called every time the tab is shown.
    void Actualitzar(TQuaEfectius* efectius);
    // The own period's settings (stored as OPCRESUM).
    QStringList OpcionsPeriode() const;
    void CanviPeriode();
    void Reconstruir();

    TQuaOpcDat* Periode() const { return periode_.get(); }
    TVirtualStringTree* VArbre() const { return arbre_; }
    // How many times the rows and columns were rebuilt.
    int Reconstruccions() const { return reconstruccions_; }
    TAuxVArbre& Aux() { return *aux_; }
    TModelVista* Model() const { return model_; }
    const TArbreResum* ArbreResum() const { return arbreResum_.get(); }
    QRadioButton* RBMin() const { return rbMin_; }
    QRadioButton* RBNom() const { return rbNom_; }
    int IdClasseTotal() const { return classeTotal_; }
    // The cell text of a row (top-level index) and column, as painted.
    QString TextCella(int fila, int columna) const;
    QColor FonsCella(int fila, int columna) const;
    // The double click on a cell.
    void DobleClic(int fila, int columna);

private:
    QString Text(const TNodeVista* node, int columna) const override;
    QColor Fons(const TNodeVista* node, int columna) const override;
    bool Negreta(const TNodeVista* node, int columna) const override;
    int Comparar(const TNodeVista* a, const TNodeVista* b, int columna) const override;
    void crearColumnes();

    TEntornVistes entorn_;
    bool destruint_ = false;
    int reconstruccions_ = 0;
    TVirtualStringTree* arbre_;
    TModelVista* model_;
    std::unique_ptr<TAuxVArbre> aux_;
    TColumnesFixes* fixes_;
    std::unique_ptr<TArbreResum> arbreResum_;
    QList<TClauResum> claus_;
    int classeTotal_ = 0;
    std::unique_ptr<TQuaOpcDat> periode_;
    TFramePeriodeVista frame_;
    QWidget* panelOpc_;
    QWidget* panelUni_;
    QRadioButton* rbMin_;
    QRadioButton* rbNom_;
    TRevisionsVista revisions_;
    bool construit_ = false;
};
