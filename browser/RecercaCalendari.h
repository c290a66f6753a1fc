#pragma once
// The search panel of the calendars list: the visible calendars by name;
// each item shows the calendar's name (its literal's text when it has one)
// and the record's number and creation.

#include "browser/PanelForm0.h"

#include <memory>

namespace Ui {
class RecercaCalendari;
}
class QLabel;
class QLineEdit;

class TRecercaCalendari : public TPanelForm0 {
    Q_OBJECT
public:
    explicit TRecercaCalendari(TRegistre* finestra, QWidget* pare = nullptr);
    ~TRecercaCalendari() override;

    void FormCreate() override;
    void OmplirColumnesItem(const TResultat& fila) override;
    void PrepararConsulta() override;

    QLabel* EtiqNom = nullptr;
    QLineEdit* EditNom = nullptr;

private:
    std::unique_ptr<Ui::RecercaCalendari> ui_;
};
