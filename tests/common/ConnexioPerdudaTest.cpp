// A connection that the server cuts (its idle time-out, a restart, a KILL)
// is recognised by its driver's words, opened again with the same session
// (user, character set) and the read that failed runs once more; a write
// does not run again. On MariaDB through the native driver and through the
// ODBC data source.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <memory>

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "support/SessioTallada.h"
#include "support/TestDatabases.h"

namespace {

std::string txt(const QString& t) { return t.toStdString(); }

TEST(ConnexioPerduda, WhatSaysTheConnectionIsGone) {
    struct Cas {
        const char* natiu;
        const char* estat;
        const char* text;
        bool perduda;
    };
    const Cas casos[] = {
        {"2013", "", "Lost connection to server during query", true},
        {"2006", "", "MySQL server has gone away", true},
        {"1927", "", "Connection was killed", true},
        {"4031", "", "The client was disconnected by the server because of inactivity", true},
        {"2013", "HY000", "[ma-3.1.15][10.11.19-MariaDB]Lost connection to server during query", true},
        {"5014", "S1000", "[ma-3.1.15][10.11.19-MariaDB]Write error: Broken pipe (32)", true},
        {"1105;2013", "", "", true},
        {"", "08S01", "[FreeTDS][SQL Server]Communication link failure", true},
        {"", "08003", "[ma-3.1.15]Connection not open", true},
        {"", "08001", "Can't connect to server", true},
        {"", "HY000", "[ma-3.1.15]MySQL server has gone away", true},
        {"1062", "23000", "Duplicate entry '1' for key 'PRIMARY'", false},
        {"1146", "42S02", "Table 'base.prova' doesn't exist", false},
        {"", "HY000", "General error", false},
        {"5", "", "database is locked", false},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(TConnexioBD::ErrorDeConnexio(c.natiu, c.estat, c.text), c.perduda) << c.natiu << " " << c.estat
                                                                                     << " " << c.text;
}

// The reports and the notices of the connection while a test lives.
class RegistrePerdua : public TRegistreErrors {
public:
    RegistrePerdua() : anterior_(instalarRegistreErrors(this)) { avisos().clear(); }
    ~RegistrePerdua() override { instalarRegistreErrors(anterior_); }
    void RegistrarError(const QString&, const QString& rutina, const QString& codi, const QString& detall,
                        const QString& missatge) override {
        codis << rutina + QLatin1Char('/') + codi;
        textos << detall + QLatin1Char(' ') + missatge;
    }
    static QList<TPerduaConnexio>& avisos() {
        static QList<TPerduaConnexio> a;
        return a;
    }
    QStringList codis;
    QStringList textos;  // detail and message of each report

private:
    TRegistreErrors* anterior_;
};

class ConnexioTallada : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        MORV_REQUIRE_MARIADB();
        if (GetParam() == BD_MYSQL_ODBC) odbc_ = std::make_unique<testdb::OdbcUserFile>();
        base_ = std::make_unique<testdb::MariaDbDatabase>();
        ASSERT_EQ(txt(base_->exec("CREATE TABLE prova (Id INTEGER PRIMARY KEY, Nom VARCHAR(40))")), "");
        ASSERT_EQ(txt(base_->exec("INSERT INTO prova VALUES (1, 'Pça. Major')")), "");
        const QStringList p = base_->parameters();
        con_ = std::make_unique<TConnexioBD>(GetParam(), &p);
        ASSERT_TRUE(con_->errors().isEmpty()) << txt(con_->errors().texts().join('|'));
        con_->PosarRestabliment(true);
        TConnexioBD::establirAvisPerdua([](TConnexioBD&, TPerduaConnexio que) { RegistrePerdua::avisos() << que; });
    }
    void TearDown() override {
        TConnexioBD::establirAvisPerdua(nullptr);
        con_.reset();
    }

    // The session as the server sees it: its id, user and character set.
    QStringList sessio() const {
        QSqlQuery q(con_->bd());
        if (!q.exec("SELECT CONNECTION_ID(), CURRENT_USER(), @@character_set_client, @@collation_connection") ||
            !q.next())
            return {};
        return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    }

    // Another session cuts this one, as the server's time-out or a restart would.
    void tallar() {
        const QStringList p = base_->parameters();
        TConnexioBD altra(BD_MYSQL, &p);
        ASSERT_EQ(txt(testdb::TallarSessio(con_->bd(), altra.bd())), "");
    }

    QString llegir() {
        TConsulta q(con_.get());
        q.Param.Camps << "Nom";
        q.Param.Taules << "prova";
        q.Param.Condicions << "Id=:_Id";
        q.AfegirParametre("_Id", "1", 'I');
        if (!q.Executar() || q.Resultat()->Eof()) return "<failed>";
        return q.Resultat()->Text("Nom");
    }

    std::unique_ptr<testdb::OdbcUserFile> odbc_;
    std::unique_ptr<testdb::MariaDbDatabase> base_;
    std::unique_ptr<TConnexioBD> con_;
};

TEST_P(ConnexioTallada, AReadRunsAgainOnTheSameSessionSettings) {
    RegistrePerdua registre;
    const QStringList abans = sessio();
    ASSERT_EQ(abans.size(), 4);
    // A query object made before the cut, as a list keeps its own.
    TConsulta guardada(con_.get());
    guardada.Param.Camps << "COUNT(*) AS N";
    guardada.Param.Taules << "prova";
    ASSERT_TRUE(guardada.Executar());

    tallar();
    EXPECT_EQ(txt(llegir()), "Pça. Major");
    const QStringList despres = sessio();
    ASSERT_EQ(despres.size(), 4);
    EXPECT_NE(despres[0], abans[0]) << "a new session";
    EXPECT_EQ(despres.mid(1), abans.mid(1)) << "the same user and character set";
    EXPECT_EQ(RegistrePerdua::avisos(), QList<TPerduaConnexio>{TPerduaConnexio::LecturaRepetida});
    EXPECT_EQ(registre.codis, QStringList{"Restablir/C00007"}) << "no failure reported for the read";
    EXPECT_FALSE(con_->perduda());
    // The query object made before runs on the new session.
    guardada.Buidar();
    ASSERT_TRUE(guardada.Executar());
    EXPECT_EQ(guardada.Resultat()->Enter("N"), 1);

    // A write is not repeated: it fails, says so, and the next one runs.
    RegistrePerdua::avisos().clear();
    tallar();
    EXPECT_FALSE(ferUpdate("prova", "Nom='dos'", "Id=1", con_.get()));
    EXPECT_EQ(RegistrePerdua::avisos(), QList<TPerduaConnexio>{TPerduaConnexio::EscripturaTallada});
    EXPECT_TRUE(ferUpdate("prova", "Nom='tres'", "Id=1", con_.get()));
    EXPECT_EQ(txt(llegir()), "tres");
}

// A list read whose inner read opened the connection again comes to its end
// with a report that it may have ended short.
TEST_P(ConnexioTallada, AReadEndedByOpeningTheConnectionAgainIsReported) {
    ASSERT_EQ(txt(base_->exec("INSERT INTO prova VALUES (2, 'Rambla'), (3, 'Port')")), "");
    RegistrePerdua registre;
    TConsulta llista(con_.get());
    llista.Param.Camps << "Id";
    llista.Param.Taules << "prova";
    llista.Param.Ordre << "Id";
    ASSERT_TRUE(llista.Executar());
    TResultat* r = llista.Resultat();
    ASSERT_FALSE(r->Eof());
    tallar();
    EXPECT_EQ(txt(llegir()), "Pça. Major");
    while (r->Next()) {
    }
    EXPECT_TRUE(registre.codis.contains("Next/C00009")) << txt(registre.codis.join(' '));
    EXPECT_EQ(registre.codis.count("Next/C00009"), 1);
}

// A connection that cannot be opened again (here its password no longer
// works) says so at each failure; the statements that follow in the same
// action fail at once, not each after a new try, and are reported with why.
// The next action (once the event loop has run) tries again, and goes
// through as soon as the connection can be opened.
TEST_P(ConnexioTallada, OneThatCannotBeOpenedAgainSaysSoEachTime) {
    RegistrePerdua registre;
    const QString clau = con_->CLAU;
    con_->CLAU = "no-es-la-clau";
    tallar();
    EXPECT_EQ(txt(llegir()), "<failed>");
    EXPECT_TRUE(con_->perduda());
    EXPECT_FALSE(con_->motiuPerdua().isEmpty());
    QElapsedTimer rellotge;
    rellotge.start();
    EXPECT_EQ(txt(llegir()), "<failed>");
    EXPECT_LT(rellotge.elapsed(), 2000) << "no new try at once";
    EXPECT_EQ(RegistrePerdua::avisos(), QList<TPerduaConnexio>(2, TPerduaConnexio::SenseServidor));
    EXPECT_EQ(registre.codis.count("Restablir/C00008"), 1) << txt(registre.codis.join(' '));
    EXPECT_EQ(registre.codis.count("ObrirConsulta/C00002"), 2) << txt(registre.codis.join(' '));
    EXPECT_TRUE(registre.textos.last().contains("Connexió perduda amb el servidor: " + con_->motiuPerdua()))
        << txt(registre.textos.last());

    // The next action, the password right again.
    con_->CLAU = clau;
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(txt(llegir()), "Pça. Major");
    EXPECT_FALSE(con_->perduda());
    EXPECT_EQ(RegistrePerdua::avisos().last(), TPerduaConnexio::LecturaRepetida);
}

// The same failures on a connection that does not open itself again (the
// update tool's): nothing is repeated or opened, and once it is known lost
// the next statement is not even sent.
TEST_P(ConnexioTallada, WithoutReopeningNothingChanges) {
    RegistrePerdua registre;
    con_->PosarRestabliment(false);
    tallar();
    EXPECT_EQ(txt(llegir()), "<failed>");
    EXPECT_TRUE(con_->perduda());
    EXPECT_EQ(txt(llegir()), "<failed>");
    EXPECT_TRUE(registre.textos.value(1).contains("Message:[Connexió perduda amb el servidor]")) << txt(registre.textos.value(1));
    EXPECT_TRUE(RegistrePerdua::avisos().isEmpty());
    EXPECT_FALSE(registre.codis.contains("Restablir/C00007"));
}

INSTANTIATE_TEST_SUITE_P(MariaDb, ConnexioTallada, testing::Values(int(BD_MYSQL), int(BD_MYSQL_ODBC)),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::string(i.param == BD_MYSQL ? "Natiu" : "Odbc");
                         });

}  // namespace
