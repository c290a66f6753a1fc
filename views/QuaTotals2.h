#pragma once
// The totals view (tab 2 of the roster window): per day of the roster
// window's period, the agent-shifts of the total class, of other shifts and
// of no shift, with child rows per shift. It works on the window's own
// period object: moving the period here moves the grid's period too, and
// the window is told through its callback.

#include "views/ArbreTotals.h"
#include "views/AuxVArbre.h"
#include "views/EntornVistes.h"

#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class TQuaDis;
class TColumnesFixes;
class TVirtualStringTree;

class TFQuaTotals2 : public QWidget, private TCellesVista {
    Q_OBJECT
public:
    // The period is the roster window's (not owned); periodeCanviat, when
    // set, runs after this view moved it.
    TFQuaTotals2(const TEntornVistes& entorn, TQuaOpcDat& periode, std::function<void()> periodeCanviat,
                 QWidget* pare = nullptr);
    ~TFQuaTotals2() override;

    // Called every time the tab is shown.
    void Actualitzar(TQuaEfectius* efectius);
    // The period frame's change callback (the period moved here).
    void CanviPeriode();
    void Reconstruir();
    void Desplegar(bool desplegar);

    TVirtualStringTree* VArbre() const { return arbre_; }
    // How many times the rows and columns were rebuilt.
    int Reconstruccions() const { return reconstruccions_; }
    TAuxVArbre& Aux() { return *aux_; }
    TModelVista* Model() const { return model_; }
    const TArbreTotals* ArbreTotals() const { return arbreTotals_.get(); }
    const TQuaDis* Disponibilitat() const { return dis_.get(); }
    const QList<int>& FinsMes() const { return finsMes_; }

private:
    QString Text(const TNodeVista* node, int columna) const override;
    QColor Fons(const TNodeVista* node, int columna) const override;
    TRevisionsVista revisionsAra() const;

    TEntornVistes entorn_;
    TQuaOpcDat& periode_;
    std::function<void()> periodeCanviat_;
    bool destruint_ = false;
    int reconstruccions_ = 0;
    TVirtualStringTree* arbre_;
    TModelVista* model_;
    std::unique_ptr<TAuxVArbre> aux_;
    TColumnesFixes* fixes_;
    std::unique_ptr<TQuaDis> dis_;
    std::unique_ptr<TArbreTotals> arbreTotals_;
    QList<int> finsMes_;
    TFramePeriodeVista frame_;
    QPushButton* botoDesplegar_;
    QPushButton* botoPlegar_;
    TRevisionsVista revisions_;
    bool construit_ = false;
};
