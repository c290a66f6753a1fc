#pragma once
// On a shift's card, the cycle assignments whose rotation uses the shift,
// one row per assignment with the agents it targets.

#include "pages/RegQasAgent01.h"

class TRegQasTorAge01 : public TRegQasAgent01 {
    Q_OBJECT
public:
    using TRegQasAgent01::TRegQasAgent01;
    QString NomClasse() const override { return QStringLiteral("TRegQasTorAge01"); }
    void FormCreate();
    int Modul() const override;
    int Sentit() const override { return 1; }
    QString TextDesti(int objectiu, int tipus) const override;
    QString TitolColumna() const override;
};
