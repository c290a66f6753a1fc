// The plan of the agents list's search (code word, person-name word,
// modified-since row, person link join) as the agents' own panel runs it:
// the agents' records are reached by module and modification date through
// an index, the link by its origin and the person by its key, on SQLite and
// MariaDB; and it finds its rows.
#include "RecercaAgentsProva.h"
#include "support/BaseProva.h"
#include "support/TestDatabases.h"

#include "common/ConnexioBD.h"
#include "data/Context.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

class PlaRecercaAgents : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
        base_ = std::make_unique<testdb::BaseProva>(GetParam());
        ASSERT_TRUE(base_->ok()) << base_->error().toStdString();
        marc_.connexio = base_->connect();
        anterior_ = instalarMarc(&marc_);
        ASSERT_TRUE(recercaagents::CarregarMetadades(marc_));
        ASSERT_TRUE(recercaagents::CrearAgents(*marc_.connexio, 5000, Referencia));
        QSqlQuery q(marc_.connexio->bd());
        // Fresh statistics, as a database in use has them.
        if (GetParam() == BD_MYSQL)
            for (const char* t : {"reg", "xno", "detage", "dethum"}) q.exec(QStringLiteral("ANALYZE TABLE ") + t);
    }
    void TearDown() override {
        instalarMarc(anterior_);
        marc_.connexio.reset();
        base_.reset();
    }

    const TDateTime Referencia = DataHora(QDate(2026, 5, 13));
    std::unique_ptr<testdb::BaseProva> base_;
    TContextMarc marc_;
    TContextMarc* anterior_ = nullptr;
};

}  // namespace

TEST_P(PlaRecercaAgents, IndexesServeTheSearch) {
    // The agents list's own panel, the criteria typed in its controls and
    // its search run: the statement it ran is the one explained.
    recercaagents::PanelAgents panel;
    ASSERT_TRUE(panel.PosarCriteris(QStringLiteral("a0010"), QStringLiteral("cognom4"), Referencia - 30));
    EXPECT_EQ(panel.Cercar(), 10);
    TConsulta& c = panel.Consulta();
    const QString sql = c.TextSQL().join(QLatin1Char('\n'));
    ASSERT_FALSE(sql.isEmpty());

    // The plan of the statement with its values bound.
    QSqlQuery q(TConsulta::BaseDades(marc_.connexio.get()));
    ASSERT_TRUE(q.prepare((GetParam() == BD_SQLITE ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql))
        << q.lastError().text().toStdString();
    for (const QStringList& p : c.Parametres())
        q.bindValue(QLatin1Char(':') + p.value(0), TConsulta::ValorParametre(GetParam(), p.value(2).at(0), p.value(1)));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    QStringList pla;
    while (q.next()) {
        QStringList camps;
        for (int i = 0; i < q.record().count(); ++i) camps << q.record().fieldName(i) + '=' + q.value(i).toString();
        pla << camps.join(QLatin1Char(' '));
    }
    const QString text = pla.join(QLatin1Char('\n'));
    // Each table by an index: the records by module and date, the link by
    // its origin, agent and person by their keys; no table read whole.
    if (GetParam() == BD_SQLITE) {
        EXPECT_TRUE(text.contains(QStringLiteral("SEARCH R USING INDEX ix_reg_mod (RegStr=? AND RegMod>?"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("SEARCH X1 USING INDEX ix_xno_ori"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("SCAN "))) << text.toStdString();
    } else {
        const QHash<QString, QString> esperat{{"R", "ix_reg_mod"}, {"X1", "ix_xno_ori"}, {"detage", "PRIMARY"}, {"dethum", "PRIMARY"}};
        for (const QString& fila : pla) {
            const QString taula = fila.section(QStringLiteral(" table="), 1).section(QLatin1Char(' '), 0, 0);
            const QString clau = fila.section(QStringLiteral(" key="), 1).section(QLatin1Char(' '), 0, 0);
            EXPECT_EQ(clau, esperat.value(taula)) << fila.toStdString();
        }
        EXPECT_EQ(pla.size(), 4) << text.toStdString();
    }

    // The statement finds the agents A001017 to A001026 (modified in the
    // last 30 days, code A0010xx, person Cognom4x).
    ASSERT_TRUE(c.Executar() && c.Resultat());
    QStringList codis;
    for (TResultat* r = c.Resultat(); !r->Eof(); r->Next()) codis << r->Text(QStringLiteral("AgeCod"));
    QStringList esperats;
    for (int i = 1017; i <= 1026; ++i) esperats << QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'));
    EXPECT_EQ(codis, esperats);
}

INSTANTIATE_TEST_SUITE_P(Bd, PlaRecercaAgents, testing::Values(int(BD_SQLITE), int(BD_MYSQL)), testdb::kindName);
