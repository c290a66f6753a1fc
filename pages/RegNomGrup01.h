#pragma once
// The page of a group (module 3030, table "detgru"): the group's name, which
// names its record in the lists and pickers. The group's roster and its
// assignments are its card's other pages. The page holds no links: the
// group's link to its own rotation is neither shown on the card nor copied
// by the card's Copy.

#include "records/Reg.h"

class TRegNomGrup01 : public TReg {
    Q_OBJECT
public:
    explicit TRegNomGrup01(QWidget* pare = nullptr);
    QString NomClasse() const override { return QStringLiteral("TRegNomGrup01"); }

    static constexpr int Modul = 3030;

    void CarregarRegistre() override;
};
