#pragma once
// The cycle assignments of an agent or a group (shift module), one row per
// assignment with its rotation.

#include "pages/RegQasAgent01.h"

class TRegQasAgeTor01 : public TRegQasAgent01 {
    Q_OBJECT
public:
    using TRegQasAgent01::TRegQasAgent01;
    QString NomClasse() const override { return QStringLiteral("TRegQasAgeTor01"); }
    int Modul() const override;
    int Sentit() const override { return 0; }
    QString TitolColumna() const override;
};
