// The two write paths on two connections in two threads: the record service
// and the common record routines number, create and link records of one
// module at once, a holder whose connection ends frees the turn and leaves
// nothing, and moves under one parent keep the tree whole.
#include "BaseRegistres.h"

#include <QHash>
#include <QSet>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

#include "common/Consulta.h"
#include "data/ArbreRegistres.h"
#include "data/DetReg.h"
#include "data/EscripturaVincles.h"
#include "data/EstructModuls.h"
#include "data/MemoriaMetadades.h"
#include "data/NumeracioRegistres.h"
#include "data/Literals.h"
#include "data/TaulaMeta.h"
#include "data/Transaccio.h"

#include <QSqlQuery>

namespace {

class TornNumeracio : public ProvaRegistres {
protected:
    void SetUp() override {
        ProvaRegistres::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Calendars numbered in their fixed base by both paths.
        marc().estructModuls->Modul(3034)->StrNum = 'N';
        exec({"INSERT INTO reg (RegId, RegStr, RegEst) VALUES (83001, 3034, 'A')",
              "INSERT INTO reg (RegId, RegStr, RegEst) VALUES (83002, 3034, 'A')"});
    }
    TObjectesDetReg objectes() const {
        return {marc().taulaMeta.get(), &marc().memoria->taules, &marc().memoria->taulesModuls, marc().estructModuls.get()};
    }
    // Runs a body in a thread of its own on a connection of its own.
    std::unique_ptr<QThread> fil(std::function<void(TConnexioBD&)> cos) {
        return std::unique_ptr<QThread>(QThread::create([this, cos] {
            auto c = altraConnexio();
            cos(*c);
        }));
    }
    // A thread that takes the turn on a connection of its own and holds it
    // until alliberar; back once pres says whether it holds it (1) or not (-1).
    std::unique_ptr<QThread> titularTorn(std::atomic<int>& pres, std::atomic<bool>& alliberar) {
        auto titular = fil([&pres, &alliberar](TConnexioBD& c) {
            TTransaccio t(&c, true);
            pres = t.iniciada() ? 1 : -1;
            while (t.iniciada() && !alliberar) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            t.Confirmar();
        });
        titular->start();
        while (pres == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return titular;
    }
};

TEST_P(TornNumeracio, BothPathsTogetherGiveDistinctIdsAndNumbers) {
    const int perFil = 12;
    const TObjectesDetReg obj = objectes();
    std::atomic<int> fallades{0};
    auto servei = fil([&](TConnexioBD& c) {
        TDetReg detReg(8, &c, obj);
        for (int i = 0; i < perFil; ++i) {
            QStringList valors{"CalNom=servei"};
            const TLlistaVincles v{{"D3057=83001", {}}, {"I3058=83002", {}}};
            if (detReg.CrearRegistreComplet(3034, valors, &v) <= 0) ++fallades;
        }
    });
    auto rutines = fil([&](TConnexioBD& c) {
        for (int i = 0; i < perFil; ++i) {
            TTitularNumeracio titular;
            const int n = SeguentRegNum(titular, 3034, 0, 'N', 'N', 1, &c);
            if (n <= 0 || !NouRegistre(3034, 0, n, 0, "", "", 0, 0, "rutines", 0, 1, &c)) {
                ++fallades;
                continue;
            }
            const int id = CercarRegPerNum(3034, n, 1, 0, &c);
            TDadesVincle v;
            v.Tipus = 3057, v.Origen = id, v.Desti = 83001, v.Silenci = true;
            if (DesarVincles(v, &c) <= 0) ++fallades;
            v.Tipus = 3058, v.Origen = 83002, v.Desti = id;
            if (DesarVincles(v, &c) <= 0) ++fallades;
            if (titular->Desbloquejar() != TResultatCanvi::Desat) ++fallades;
        }
    });
    servei->start();
    rutines->start();
    servei->wait();
    rutines->wait();
    EXPECT_EQ(fallades, 0) << informes().join('\n').toStdString();
    // Every number of base 1 once, every record with both links.
    QStringList esperats;
    for (int n = 1; n <= 2 * perFil; ++n) esperats << QString::number(n);
    EXPECT_EQ(files("SELECT RegNum FROM reg WHERE RegStr=3034 AND RegBase=1 ORDER BY RegNum"), esperats);
    EXPECT_EQ(enter("SELECT COUNT(DISTINCT RegId) FROM reg WHERE RegStr=3034 AND RegBase=1"), 2 * perFil);
    EXPECT_EQ(enter("SELECT COUNT(*) FROM xno WHERE XnoDst=83001 AND XnoXfi=3057"), 2 * perFil);
    EXPECT_EQ(enter("SELECT COUNT(*) FROM xno WHERE XnoOri=83002 AND XnoXfi=3058"), 2 * perFil);
    EXPECT_EQ(enter("SELECT COUNT(DISTINCT XnoId) FROM xno"), enter("SELECT COUNT(*) FROM xno"));
}

TEST_P(TornNumeracio, AHolderWhoseConnectionEndsFreesTheTurnAndLeavesNothing) {
    std::atomic<bool> pres{false};
    auto mort = fil([&](TConnexioBD& c) {
        TTitularNumeracio titular;
        const int n = SeguentRegNum(titular, 3034, 0, 'N', 'N', 1, &c);
        NouRegistre(3034, 0, n, 0, "", "", 0, 0, "perdut", 0, 1, &c);
        pres = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        c.bd().close();  // the workstation goes away mid-change
        titular.reset();
    });
    mort->start();
    while (!pres) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // This path waits for the turn, then numbers as if the lost row never was.
    TTitularNumeracio titular;
    const int n = SeguentRegNum(titular, 3034, 0, 'N', 'N', 1);
    EXPECT_EQ(n, 1);
    ASSERT_TRUE(NouRegistre(3034, 0, n, 0, "", "", 0, 0, "viu", 0, 1));
    EXPECT_EQ(titular->Desbloquejar(), TResultatCanvi::Desat);
    mort->wait();
    EXPECT_EQ(files("SELECT RegNom FROM reg WHERE RegStr=3034 AND RegBase=1"), QStringList("viu"));
}

// Another workstation holds the turn for a while (a long import): the
// change waits in short tries, saying so, and goes through once it is free.
TEST_P(TornNumeracio, AChangeThatMeetsALongOneWaitsForItAndSaysSo) {
    std::atomic<bool> pres{false};
    auto llarg = fil([&](TConnexioBD& c) {
        TTransaccio t(&c, true);
        pres = true;
        if (!t.iniciada()) return;
        QSqlQuery q(c.bd());
        q.exec("INSERT INTO reg (RegId, RegStr, RegEst) VALUES (83010, 3034, 'A')");
        // Past several tries.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        t.Confirmar();
    });
    llarg->start();
    while (!pres) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    {
        TTransaccio t(&connexio(), true);
        EXPECT_TRUE(t.iniciada()) << informes().join('\n').toStdString();
        QSqlQuery q(bd());
        EXPECT_TRUE(q.exec("INSERT INTO reg (RegId, RegStr, RegEst) VALUES (83011, 3034, 'A')"));
        EXPECT_EQ(t.Confirmar(), TResultatCanvi::Desat);
    }
    llarg->wait();
    EXPECT_EQ(ui_.esperes, QStringList({TextLiteral(37356), QString()}));
    EXPECT_EQ(files("SELECT RegId FROM reg WHERE RegId IN (83010, 83011) ORDER BY RegId"),
              QStringList({"83010", "83011"}));
    EXPECT_TRUE(informes().isEmpty()) << informes().join('\n').toStdString();
}

// A holder that keeps the turn past the longest wait (the program's bound on
// every wait for another connection, lowered here to a second): the change
// gives up, the wait message goes, and nothing of it is written; SQLite's
// busy timeout is as it was.
TEST_P(TornNumeracio, AWaitThatRunsOutFailsTheChangeAndWritesNothing) {
    const int segons = SegonsEsperaBloqueig();
    SegonsEsperaBloqueig() = 1;
    const auto espera = [&] {
        QSqlQuery q(bd());
        return q.exec("PRAGMA busy_timeout") && q.next() ? q.value(0).toInt() : -1;
    };
    if (GetParam() == BD_SQLITE) QSqlQuery(bd()).exec("PRAGMA busy_timeout = 1000");
    std::atomic<int> pres{0};
    std::atomic<bool> alliberar{false};
    const auto llarg = titularTorn(pres, alliberar);
    ASSERT_EQ(pres, 1);
    bool iniciada = true;
    {
        TTransaccio t(&connexio(), true);
        iniciada = t.iniciada();
        if (iniciada) QSqlQuery(bd()).exec("INSERT INTO reg (RegId, RegStr, RegEst) VALUES (83012, 3034, 'A')");
    }
    alliberar = true;
    llarg->wait();
    SegonsEsperaBloqueig() = segons;
    EXPECT_FALSE(iniciada);
    EXPECT_EQ(ui_.esperes, QStringList({TextLiteral(37356), QString()}));
    EXPECT_EQ(files("SELECT RegId FROM reg WHERE RegId=83012"), QStringList());
    EXPECT_FALSE(informes().isEmpty()) << "the failed wait is reported";
    if (GetParam() == BD_SQLITE) EXPECT_EQ(espera(), 1000);
    // The turn is free again: the next change goes through.
    EXPECT_EQ(ferTransaccio(&connexio(), true,
                            [&] {
                                return QSqlQuery(bd()).exec(
                                    "INSERT INTO reg (RegId, RegStr, RegEst) VALUES (83013, 3034, 'A')");
                            }),
              TResultatCanvi::Desat);
}

// A wait for the turn that the user stops: the change does not begin, and
// the error log says why in the program's language, as the rest of it.
TEST_P(TornNumeracio, AWaitTheUserStopsIsLoggedInTheProgramsLanguage) {
    std::atomic<int> pres{0};
    std::atomic<bool> alliberar{false};
    const auto llarg = titularTorn(pres, alliberar);
    ASSERT_EQ(pres, 1);
    ui_.aturar = true;
    bool iniciada = true;
    {
        TTransaccio t(&connexio(), true);
        iniciada = t.iniciada();
    }
    ui_.aturar = false;
    alliberar = true;
    llarg->wait();
    EXPECT_FALSE(iniciada);
    const QString aturada = TextLiteral(700492);
    ASSERT_FALSE(aturada.isEmpty());
    const QString dit = informes().join(u'\n');
    EXPECT_TRUE(dit.contains(aturada)) << dit.toStdString();
    EXPECT_FALSE(dit.contains(QLatin1String("aturada per l'usuari"))) << dit.toStdString();
}

// Another connection holds what a change needs past a moment: two records'
// rows read for update (MariaDB), or the file in an open read, which the
// COMMIT waits for (SQLite). The user is told once; a wait that the user
// stops, or that runs out its bound (lowered here to a second), fails the
// whole change, which stores nothing, and the later statements of the
// change wait no more; the error log says why; the session waits as it did
// before the wait.
TEST_P(TornNumeracio, AWaitForAnotherConnectionsLockIsToldOnceAndEndsTheChangeWhenStoppedOrRunOut) {
    const bool sqlite = GetParam() == BD_SQLITE;
    const int segons = SegonsEsperaBloqueig();
    for (const bool aturar : {true, false}) {
        SCOPED_TRACE(aturar ? "stopped by the user" : "run out");
        auto altra = altraConnexio();
        QSqlQuery q(altra->bd());
        ASSERT_TRUE(q.exec(sqlite ? "BEGIN" : "START TRANSACTION"));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT RegId FROM reg WHERE RegId IN (83001, 83002)%1")
                               .arg(sqlite ? QString() : QStringLiteral(" FOR UPDATE"))) &&
                    q.next());
        const qsizetype informats = informes().size();
        ui_.esperes.clear();
        ui_.aturar = aturar;
        SegonsEsperaBloqueig() = 1;
        const auto anomenar = [&](int id) {
            TConsulta u(&connexio());
            u.Param.Tipus = QLatin1Char('U');
            u.Param.Taules << "reg";
            u.Param.Sets << "RegNom='bloquejat'";
            u.Param.Condicions << QStringLiteral("RegId=%1").arg(id);
            return u.Executar();
        };
        const TResultatCanvi r = ferTransaccio(&connexio(), false, [&] {
            const bool primer = anomenar(83001);
            const bool segon = anomenar(83002);
            return primer && segon;
        });
        SegonsEsperaBloqueig() = segons;
        ui_.aturar = false;
        q.exec("COMMIT");
        EXPECT_EQ(r, TResultatCanvi::NoDesat);
        EXPECT_EQ(ui_.esperes, QStringList({TextLiteral(37356), QString()}));
        EXPECT_EQ(files("SELECT COUNT(*) FROM reg WHERE RegNom='bloquejat'"), QStringList("0"));
        const QString dit = informes().mid(informats).join(u'\n');
        if (aturar) {
            EXPECT_TRUE(dit.contains(TextLiteral(700493))) << dit.toStdString();
        }
        EXPECT_TRUE(dit.contains(QLatin1String("Bloqueig"))) << dit.toStdString();
        // A moment again, as every statement of the program's connection
        // waits on the server or the file before its own tries take over.
        EXPECT_EQ(connexio().esperaBloqueig(), 1000);
    }
    // Let go, the same change goes through without a word.
    ui_.esperes.clear();
    EXPECT_EQ(ferTransaccio(&connexio(), false,
                            [&] {
                                return QSqlQuery(bd()).exec("UPDATE reg SET RegNom='lliure' WHERE RegId IN (83001, 83002)");
                            }),
              TResultatCanvi::Desat);
    EXPECT_TRUE(ui_.esperes.isEmpty());
    EXPECT_EQ(files("SELECT COUNT(*) FROM reg WHERE RegNom='lliure'"), QStringList("2"));
}

TEST_P(TornNumeracio, MovesUnderOneParentFromTwoConnectionsKeepTheChain) {
    const int perFil = 10;
    QStringList insercions;
    for (int i = 0; i < 2 * perFil; ++i)
        insercions << QStringLiteral("INSERT INTO reg (RegId, RegStr, RegEst) VALUES (%1, 3028, 'A')").arg(84001 + i);
    exec(insercions);
    std::atomic<int> fallades{0};
    const auto moure = [&](int primer) {
        return fil([&, primer](TConnexioBD& c) {
            for (int i = 0; i < perFil; ++i) {
                const int id = primer + i;
                // Alternately the last child and before the child that was
                // first when looked at (others may move in meanwhile).
                bool ok = false;
                if (i % 2 == 0) {
                    ok = AfegirRegistreArbre(id, 83001, &c);
                } else {
                    int fill = 0;
                    {
                        // The read ends before the move, as a page's would.
                        TConsulta q(&c);
                        q.Param.Camps << "RegFill";
                        q.Param.Taules << "reg";
                        q.Param.Condicions << "RegId=83001";
                        fill = q.Executar() && !q.Resultat()->Eof() ? q.Resultat()->Enter("RegFill") : 0;
                    }
                    ok = fill > 0 ? InserirGermaRegistre(id, fill, false, &c) >= 0 : AfegirRegistreArbre(id, 83001, &c);
                }
                if (!ok) ++fallades;
            }
        });
    };
    auto a = moure(84001), b = moure(84001 + perFil);
    a->start();
    b->start();
    a->wait();
    b->wait();
    EXPECT_EQ(fallades, 0) << informes().join('\n').toStdString();
    // The chain of 83001 runs through all twenty children, both ways.
    QHash<int, QPair<int, int>> f;
    for (const QString& l : files("SELECT RegId, RegGran, RegPetit FROM reg WHERE RegPare=83001")) {
        const QStringList c = l.split('|');
        f.insert(c[0].toInt(), {c[1].toInt(), c[2].toInt()});
    }
    ASSERT_EQ(f.size(), 2 * perFil);
    const QStringList pare = files("SELECT RegFill, RegDarrer FROM reg WHERE RegId=83001").value(0).split('|');
    QSet<int> vistos;
    int anterior = 0, darrer = 0;
    for (int c = pare[0].toInt(); c != 0 && !vistos.contains(c); c = f.value(c).second) {
        EXPECT_EQ(f.value(c).first, anterior) << c;
        vistos.insert(c);
        anterior = darrer = c;
    }
    EXPECT_EQ(vistos.size(), 2 * perFil);
    EXPECT_EQ(darrer, pare[1].toInt());
}

MORV_PROVA_REGISTRES(TornNumeracio);

}  // namespace
