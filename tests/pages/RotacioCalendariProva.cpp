/*
 * Surrounds each test with a working roster: SetUp builds on the base card fixture, installs the
 * UI and the roster, loads the roster and registers the page classes, and TearDown takes these
 * down before handing over to the base. The two trigger helpers make one kind of statement fail on
 * a table and lift that failure again.
 */
#include "RotacioCalendariProva.h"

#include "data/MemoriaMetadades.h"
#include "data/RellotgeServidor.h"
#include "pages/RegCalendari01.h"
#include "pages/RegRotacio01.h"
#include "pages/RegVinclesCal01.h"
#include "roster/Grups.h"
#include "support/BaseProva.h"

QStringList ProvaRotacioCalendari::scripts() const {
    return {testdb::testsPath(QStringLiteral("pages/RotacioCalendari.nuc"))};
}

void ProvaRotacioCalendari::SetUp() {
    ProvaFitxa::SetUp();
    // A fatal failure or skip in the base only returns from the base, so it is checked here before
    // marc_ is used.
    if (HasFatalFailure() || IsSkipped()) return;
    for (int m : {3224, 3034, 3105, 3106})
        if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
    marc_.posarUi(&ui_);
    // The roster installed before is kept so that TearDown can put it back.
    quadrantAnterior_ = instalarQuadrant(&quadrant_);
    ASSERT_TRUE(quadrant_.Carregar(marc_, DataHoraActual()));
    // The roster model writes and reads on the cards' connection.
    ASSERT_EQ(quadrant_.Servei()->Connexio(), marc_.connexio.get());
    registrarClasse(QStringLiteral("TRegRotacio01"), CrearRegRotacio01);
    registrarClasse(QStringLiteral("TRegCalendari01"), CrearRegCalendari01);
    registrarClasse(QStringLiteral("TRegVinclesCal01"), CrearRegVinclesCal01);
}

void ProvaRotacioCalendari::TearDown() {
    // Cards close first, while the roster and UI are still installed.
    tancarFitxes();
    restaurarClasses();
    quadrant_.Buidar();
    instalarQuadrant(quadrantAnterior_);
    marc_.posarUi(nullptr);
    ProvaFitxa::TearDown();
}

void ProvaRotacioCalendari::fallarSentencia(const QString& nom, const QString& moment, const QString& taula) {
    if (GetParam() == BD_SQLITE)
        exec({QStringLiteral("CREATE TRIGGER %1 %2 ON %3 BEGIN SELECT RAISE(ABORT, 'no'); END").arg(nom, moment, taula)});
    else
        exec({QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'")
                  .arg(nom, moment, taula)});
}

void ProvaRotacioCalendari::treureTrigger(const QString& nom) { exec({QStringLiteral("DROP TRIGGER %1").arg(nom)}); }
