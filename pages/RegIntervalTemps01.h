#pragma once
// The page of a time interval record (module 3223, table "dethor"): its name
// and the start and end time of one slot of a shift's timetable.

#include "records/Reg.h"

class TRegIntervalTemps01 : public TReg {
    Q_OBJECT
public:
    explicit TRegIntervalTemps01(QWidget* pare = nullptr);
    QString NomClasse() const override { return QStringLiteral("TRegIntervalTemps01"); }
    void CarregarRegistre() override;
    // An interval saved without a name is named by its times ("06:00-14:00").
    bool ComprovarDades(int& indexCamp, QString& missatge) override;
};
