#pragma once
// The search panel of shifts: the shifts of the ordinary class that the
// roster model holds, listed in shift order, narrowed by the typed name and
// the window's restriction list. The abbreviation cell takes the shift's
// colour.

#include "browser/PanelForm0.h"
#include "common/DataHora.h"

#include <memory>

namespace Ui {
class RecercaTorns;
}
class TDelegatColorCella;
class TEdit;
class TLabel;

class TRecercaTorns : public TPanelForm0 {
    Q_OBJECT
public:
    explicit TRecercaTorns(TRegistre* finestra, QWidget* pare = nullptr);
    ~TRecercaTorns() override;

    void FormCreate() override;
    void InicialitzarCriteris() override;
    QStringList RegistrarColumnes() override;
    void ExecutarRecerca() override;
    void RefrescarItem(int idAntic, int idNou, QChar lletra) override;
    bool CompletarArbre() override;

    // The sort key of a shift: (its order when above 0, else 9999) x 10000 +
    // (9999 for a whole-day shift, else its start as hours x 100 + minutes).
    static qint64 ClauOrdre(int ordre, bool totDia, TDateTime inici);

    TLabel* EtiqNom = nullptr;
    TEdit* EditNom = nullptr;

private:
    std::unique_ptr<Ui::RecercaTorns> ui_;
    TDelegatColorCella* colors_ = nullptr;
    // The section that carries the shift colour (-1: none).
    int seccioColor_ = -1;
    int seccioPintada_ = -1;
};
