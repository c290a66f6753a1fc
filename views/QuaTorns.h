#pragma once
// The shifts view (tab 3 of the roster window): one row per shift and one
// column per day of the view's own period; a shift row counts the agents
// working it each day, and its child rows list them, one per row.

#include "views/ArbreTorns.h"
#include "views/AuxVArbre.h"
#include "views/EntornVistes.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QPushButton;
class TColumnesFixes;
class TVirtualStringTree;

class TFQuaTorns : public QWidget, private TCellesVista {
    Q_OBJECT
public:
    // The saved settings (OPCTORNS) or none: then the calendar with fixed
    // identifier 30, limited to one month.
    TFQuaTorns(const TEntornVistes& entorn, const QStringList* opcions, QWidget* pare = nullptr);
    ~TFQuaTorns() override;

    // Called every time the tab is shown; this view rebuilds on every show.
    void Actualitzar(TQuaEfectius* efectius);
    QStringList OpcionsPeriode() const;
    void CanviPeriode();
    // Expand (true) or collapse every row; collapsing also sets the mode
    // the next rebuild starts in.
    void Desplegar(bool desplegar);

    TQuaOpcDat* Periode() const { return periode_.get(); }
    TVirtualStringTree* VArbre() const { return arbre_; }
    // How many times the rows and columns were rebuilt.
    int Reconstruccions() const { return reconstruccions_; }
    TAuxVArbre& Aux() { return *aux_; }
    TModelVista* Model() const { return model_; }
    const TArbreTorns* ArbreTorns() const { return arbreTorns_.get(); }
    const QList<int>& FinsMes() const { return finsMes_; }
    QPushButton* BotoDesplegar() const { return botoDesplegar_; }
    QPushButton* BotoPlegar() const { return botoPlegar_; }

private:
    QString Text(const TNodeVista* node, int columna) const override;
    QColor Fons(const TNodeVista* node, int columna) const override;
    int AmpladaMaxima(int columna, const QFontMetrics& normal, const QFontMetrics& negreta) const override;

    TEntornVistes entorn_;
    bool destruint_ = false;
    int reconstruccions_ = 0;
    TVirtualStringTree* arbre_;
    TModelVista* model_;
    std::unique_ptr<TAuxVArbre> aux_;
    TColumnesFixes* fixes_;
    std::unique_ptr<TArbreTorns> arbreTorns_;
    QList<int> finsMes_;
    // Widths of the agents' codes by their place in the cache (-1: not
    // measured yet), measured once per rebuild.
    mutable std::vector<int> amplesAgent_;
    std::unique_ptr<TQuaOpcDat> periode_;
    TFramePeriodeVista frame_;
    QPushButton* botoDesplegar_;
    QPushButton* botoPlegar_;
};
