#pragma once
// The shift class page (module 3106, table "dettcl"): a named, coloured
// group of shifts. Classes with a fixed identifier (1 holidays, 2 vacations,
// 3 the total class) cannot be made inactive, deleted or copied here. A
// save hands the class to the roster model once the change is committed.

#include "records/Reg.h"


class TRegTornCla01 : public TReg {
    Q_OBJECT
public:
    explicit TRegTornCla01(QWidget* pare = nullptr);
    QString NomClasse() const override { return QStringLiteral("TRegTornCla01"); }

    void FormCreate();

    void CarregarRegistre() override;
    void ActualitzarEstat() override;
    void AjustarBotonsHoste() override;
    bool DesarRegistre() override;
    bool ComprovarDades(int& indexCamp, QString& missatge) override;
    void LlegirValors() override;

    void BotoTclColClick();
    void EditTclLitExit();
    void BotoTclLitClick();

private:
    void posarColor(int color);
    int idf() const;
};
