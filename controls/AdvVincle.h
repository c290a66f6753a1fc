#pragma once
// The link-editing control: a multi-select list of candidate records on the
// left, four arrow buttons, and a grid of the linked records on the right
// (a check box to pick rows for removal, one column per title). A record is
// either offered or linked, never both; every change reports the linked ids
// through OnCanviarVincles. The owner page fills the titles and the
// candidate table and saves from the event.

#include "controls/Contenidors.h"

#include <QList>
#include <QStringList>
#include <functional>

class QListWidget;
class TAdvStringGrid;
class TPanel;
class TSpeedButton;

class TAdvVincle : public TControlVincle {
    Q_OBJECT
public:
    explicit TAdvVincle(QWidget* pagina = nullptr);

    // Stored for the owner.
    int Vincle = 0;
    int VincleRev = 0;
    bool Directe = true;
    // At most one linked record.
    bool Unic = false;
    // Grid titles, one per value column; setting them re-titles the grid.
    QStringList titols() const { return titols_; }
    void setTitols(const QStringList& titols);
    // Candidates: element 0 the record id in decimal, 1..n the values.
    QList<QStringList> Candidats;
    // The candidate element the list shows.
    int ColumnaNom = 0;
    std::function<void(QObject* emissor, const QList<int>& vincles)> OnCanviarVincles;

    // The linked ids, in grid order.
    const QList<int>& LstVin() const { return lstVin_; }
    QListWidget* llista() const { return llista_; }
    TAdvStringGrid* graella() const { return graella_; }

    void OmplirCandidats();
    // Selects the candidates of the ids and links them.
    void SeleccionarIds(const QList<int>& ids);
    void BuidarGraella();
    void Buidar() override;
    void setColorFons(const QColor& color) override;

    // The four buttons.
    void AfegirSeleccionats();
    void AfegirTots();
    void TreureMarcats();
    void TreureTots();

private:
    void sincronitzar();
    void avisar();
    int filesVinculades() const;

    QStringList titols_;
    QList<int> lstVin_;
    TPanel* esq_;
    TPanel* esqSota_;
    TPanel* esqDalt_;
    TPanel* centre_;
    TPanel* dret_;
    QListWidget* llista_;
    TAdvStringGrid* graella_;
};
