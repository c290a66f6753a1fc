#pragma once
// The rotation and calendar page tests' database: the shipped script and
// RotacioCalendari.nuc (shifts, a total class, rotations, calendars), the
// record cards of tests/records, the roster model loaded on the card's
// connection, and the rotation and calendar pages registered as the program
// registers them. Run once on SQLite and once on MariaDB.

#include "../records/FitxaProva.h"
#include "support/UiRegistrada.h"

#include "roster/ContextQuadrant.h"

namespace rotcal {
constexpr int Total = 9300050;
constexpr int Mati = 9300001, Tarda = 9300002, Guardia = 9300003, Reforc = 9300004;
constexpr int RotMatiTarda = 9300010, RotPropiaMati = 9300011;
constexpr int Feiners = 9300020, Festes = 9300021, AmbFestes = 9300022;
}  // namespace rotcal

class ProvaRotacioCalendari : public ProvaFitxa {
protected:
    QStringList scripts() const override;
    void SetUp() override;
    void TearDown() override;

    TGrups* grups() const { return quadrant_.Grups(); }
    int compta(const QString& sql) const { return files(sql).value(0).toInt(); }
    // A trigger that makes every statement of that kind on a table fail.
    void fallarSentencia(const QString& nom, const QString& moment, const QString& taula);
    void treureTrigger(const QString& nom);

    testdb::UiRegistrada ui_;
    TContextQuadrant quadrant_;
    TContextQuadrant* quadrantAnterior_ = nullptr;
};
