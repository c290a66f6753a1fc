#pragma once
// The search panel of rotations: the rotations the roster model holds, of
// the module chosen (all modules when none is), narrowed by the typed name
// and the window's restriction list. A shift's own rotation and the
// automatic ones are not listed, and none of them may be deleted from the
// list.

#include "browser/PanelForm0.h"

#include <memory>

namespace Ui {
class RecercaRotacions;
}
class TComboBox;
class TEdit;
class TLabel;

class TRecercaRotacions : public TPanelForm0 {
    Q_OBJECT
public:
    explicit TRecercaRotacions(TRegistre* finestra, QWidget* pare = nullptr);
    ~TRecercaRotacions() override;

    void FormCreate() override;
    QStringList RegistrarColumnes() override;
    void ExecutarRecerca() override;
    void RefrescarItem(int idAntic, int idNou, QChar lletra) override;
    QList<int> IdsNoEsborrables() override;

    TLabel *EtiqNom = nullptr, *EtiqRotMod = nullptr;
    TEdit* EditNom = nullptr;
    TComboBox* ComboRotMod = nullptr;

private:
    std::unique_ptr<Ui::RecercaRotacions> ui_;
};
