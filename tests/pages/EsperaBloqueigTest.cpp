// An agent's card from its list saved, and opened, while another workstation
// or a tool on the server holds what it needs: on MariaDB (through the
// native driver and through the ODBC data source) the record's row read for
// update in an open transaction, the record table locked (LOCK TABLES, as a
// dump takes), or the whole server under a read lock (FLUSH TABLES WITH
// READ LOCK, as a backup takes), on a server that undoes the whole
// transaction when a row's wait runs out (innodb_rollback_on_timeout) as on
// one that undoes the statement alone; on SQLite an open read, which the
// COMMIT must wait for, the file's write lock, which the change's start
// waits for, and its exclusive lock, which every read waits for.
// After a moment the program tells the user that it waits, with the wait's
// Cancelar: stopped there, or once the program's bound runs out, it stores
// nothing and says so (first that the wait ran out, when it did), and the
// card keeps what was typed; once the holder lets go, the save stores the
// change whole, once, and the read goes on.

#include "ProvaLlistesQuadrant.h"
#include "support/AvisosQt.h"
#include "support/ServidorPrivat.h"
#include "support/UiRegistrada.h"

#include "common/Consulta.h"
#include "controls/Botons.h"
#include "data/Literals.h"
#include "data/Transaccio.h"
#include "pages/RegAgent01.h"

#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace {

std::string nomTipus(int tipus) {
    return tipus == BD_SQLITE ? "SQLite" : tipus == BD_MYSQL ? "Natiu" : "Odbc";
}

// The test's user interface that also keeps what each wait showed, and
// stands for the user at every pause of a wait (enEspera: false when the
// user clicks the wait's Cancelar).
struct UiEspera : testdb::UiRegistrada {
    void espera(const QString& text) override { esperes << text; }
    bool continuarEspera(int milisegons) override {
        ++pauses;
        if (enEspera && !enEspera()) return false;
        return TInterficieUsuari::continuarEspera(milisegons);
    }
    QStringList esperes;
    int pauses = 0;
    std::function<bool()> enEspera;
};

// What the other side holds. On MariaDB: the agent's record row read for
// update, the record table locked for writing, the whole server under a
// backup's read lock. On SQLite: the file in an open read (the COMMIT waits
// for it), its write lock (the change's start waits for it), its exclusive
// lock (every read waits for it).
enum class Bloqueig { Fila, Taula, Global };

const char* nomBloqueig(Bloqueig b) {
    switch (b) {
    case Bloqueig::Fila: return "fila";
    case Bloqueig::Taula: return "taula";
    case Bloqueig::Global: return "global";
    }
    return "";
}

class EsperaBloqueig : public ProvaLlistesQuadrant {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        marc_.posarUi(&usuari_);
        usuari_.resposta = 1;
        PrepararQuadrant({3028, 3030, 3034, 3105, 3106, 3219, 3223, 3224}, DataHoraLocal());
        agent_ = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ASANCHEZ'"));
        altra_ = base_->connect(sqlite() ? BD_SQLITE : BD_MYSQL);
    }
    void TearDown() override {
        if (altra_) deixar();
        altra_.reset();
        ProvaLlistesQuadrant::TearDown();
    }
    bool sqlite() const { return GetParam() == BD_SQLITE; }

    // The other side takes hold; it keeps it until deixar.
    void agafar(Bloqueig b) {
        QSqlQuery q(altra_->bd());
        const auto fer = [&](const QString& sql) { ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString(); };
        switch (b) {
        case Bloqueig::Fila:
            fer(sqlite() ? QStringLiteral("BEGIN") : QStringLiteral("START TRANSACTION"));
            fer(QStringLiteral("SELECT RegId FROM reg WHERE RegId=%1%2")
                    .arg(agent_)
                    .arg(sqlite() ? QString() : QStringLiteral(" FOR UPDATE")));
            ASSERT_TRUE(q.next());
            break;
        case Bloqueig::Taula:
            fer(sqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("LOCK TABLES reg WRITE"));
            break;
        case Bloqueig::Global:
            fer(sqlite() ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("FLUSH TABLES WITH READ LOCK"));
            break;
        }
        pres_ = b;
    }
    void deixar() {
        QSqlQuery q(altra_->bd());
        if (sqlite() || pres_ == Bloqueig::Fila)
            q.exec(QStringLiteral("COMMIT"));
        else
            q.exec(QStringLiteral("UNLOCK TABLES"));
    }
    QString ordre() const { return files(QStringLiteral("SELECT AgeOrd FROM detage WHERE AgeId=%1").arg(agent_)).value(0); }
    QString segell() const { return files(QStringLiteral("SELECT RegMod FROM reg WHERE RegId=%1").arg(agent_)).value(0); }
    int agents() const { return enter(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=3028")); }
    // What the user has been told so far, once the action has ended.
    QString missatges() {
        QCoreApplication::sendPostedEvents();
        return usuari_.missatges.join(u'\n');
    }
    void preparar() {
        usuari_.esperes.clear();
        usuari_.missatges.clear();
        usuari_.pauses = 0;
    }

    // The agent's card from its list, changed and saved while the other side
    // holds b: stopped by the user, run out (the program's bound lowered to
    // a second), and let go after a few tries.
    void desar(Bloqueig b) {
        ASSERT_GT(agent_, 0);
        ASSERT_EQ(ordre(), QStringLiteral("40"));
        TDetallRegistre* f = obrirDesDeLlista(TRegAgent01::Modul, agent_);
        ASSERT_NE(f, nullptr);
        auto* p = dynamic_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
        ASSERT_NE(p, nullptr);
        QApplication::setActiveWindow(f->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
        const int agents = this->agents();

        enum Final { Cancelar, Esgotar, Deixar };
        struct Cas {
            const char* nom;
            Final final;
            const char* tecles;
        };
        for (const Cas& c : {Cas{"cancelled", Cancelar, "41"}, Cas{"run out", Esgotar, "43"}, Cas{"let go", Deixar, "42"}}) {
            SCOPED_TRACE(c.nom);
            const QString abans = segell();
            clicar(f->BotoCanviar);
            ASSERT_EQ(p->Element->Mode, 2);
            p->SpinAgeOrd->setFocus();
            p->SpinAgeOrd->selectAll();
            QTest::keyClicks(p->SpinAgeOrd, QLatin1String(c.tecles));
            agafar(b);
            if (HasFatalFailure()) return;
            preparar();
            bool fotografiat = false;
            const testdb::AvisosQt avisos;
            usuari_.enEspera = [&] {
                if (!fotografiat) {
                    fotografiat = true;
                    DesarPantalla(f, QStringLiteral("espera_bloqueig_%1_%2_%3")
                                         .arg(QString::fromStdString(nomTipus(GetParam())), QLatin1String(nomBloqueig(b)),
                                              QString::number(int(c.final))));
                }
                // The user looks at the notice for a few tries before answering.
                if (usuari_.pauses < 5 || c.final == Esgotar) return true;
                if (c.final == Cancelar) return false;
                deixar();
                return true;
            };
            const int segons = SegonsEsperaBloqueig();
            if (c.final == Esgotar) SegonsEsperaBloqueig() = 1;
            clicar(f->BotoSalvar);
            SegonsEsperaBloqueig() = segons;
            usuari_.enEspera = nullptr;
            deixar();
            EXPECT_EQ(usuari_.esperes.join(u'|').toStdString(), (TextLiteral(37356) + u'|').toStdString())
                << "told once, then taken away";
            // The bound is the program's: a second's wait has room for a few
            // tries only.
            if (c.final == Esgotar) EXPECT_LT(usuari_.pauses, 30);
            // The driver may say once that the first try failed; the tries of
            // the wait leave no word of their own on the standard error.
            const QStringList fallides = avisos.amb(QStringLiteral("Unable to execute statement"));
            EXPECT_LE(fallides.size(), 1) << fallides.join(u'\n').toStdString();
            EXPECT_EQ(this->agents(), agents) << "stored once";
            if (c.final != Deixar) {
                const QString noDesat = TextLiteral(TDetallRegistre::LiteralDesarFallit);
                const QString esgotada = TextLiteral(LiteralEsperaEsgotada);
                ASSERT_FALSE(esgotada.isEmpty());
                EXPECT_EQ(missatges().toStdString(),
                          (c.final == Esgotar ? esgotada + QStringLiteral("\n\n") + noDesat : noDesat).toStdString());
                EXPECT_EQ(ordre(), QStringLiteral("40"));
                EXPECT_EQ(segell(), abans) << "nothing of it stored";
                EXPECT_EQ(p->Element->Mode, 2) << "the card keeps what was typed";
                EXPECT_EQ(p->SpinAgeOrd->value(), QString::fromLatin1(c.tecles).toInt());
                clicar(f->BotoCancelar);
                ASSERT_EQ(p->Element->Mode, 0);
            } else {
                EXPECT_TRUE(missatges().isEmpty()) << missatges().toStdString();
                EXPECT_EQ(ordre(), QStringLiteral("42"));
                EXPECT_NE(segell(), abans) << "stored whole";
                EXPECT_EQ(p->Element->Mode, 0);
                EXPECT_EQ(p->SpinAgeOrd->value(), 42);
            }
        }
    }

    // The agent's card opened from its row while the other side holds b:
    // the reads wait, say so, and the card opens once it lets go, showing
    // what is stored.
    void llegir(Bloqueig b) {
        ASSERT_GT(agent_, 0);
        ASSERT_NE(llista(TRegAgent01::Modul), nullptr);
        agafar(b);
        if (HasFatalFailure()) return;
        preparar();
        usuari_.enEspera = [&] {
            if (usuari_.pauses == 5) deixar();
            return true;
        };
        TDetallRegistre* f = obrirDesDeLlista(TRegAgent01::Modul, agent_);
        usuari_.enEspera = nullptr;
        deixar();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(usuari_.esperes.join(u'|').toStdString(), (TextLiteral(37356) + u'|').toStdString());
        EXPECT_GE(usuari_.pauses, 5);
        EXPECT_TRUE(missatges().isEmpty()) << missatges().toStdString();
        auto* p = dynamic_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->SpinAgeOrd->value(), 40);
        DesarPantalla(f, QStringLiteral("espera_bloqueig_lectura_%1").arg(QString::fromStdString(nomTipus(GetParam()))));
        // The server or the file is waited for a moment only: then the
        // program's own tries, which tell the user.
        EXPECT_EQ(marc_.connexio->esperaBloqueig(), 1000);
    }

    UiEspera usuari_;
    int agent_ = 0;
    std::unique_ptr<TConnexioBD> altra_;
    Bloqueig pres_ = Bloqueig::Fila;
};

TEST_P(EsperaBloqueig, ASaveThatWaitsForAHeldRowSaysSoAndStoresOnlyOnceItLetsGo) { desar(Bloqueig::Fila); }

// SQLite: the change's start waits for the file's write lock, within the
// program's bound.
TEST_P(EsperaBloqueig, ASaveThatWaitsForALockedTableSaysSoAndStoresOnlyOnceItLetsGo) { desar(Bloqueig::Taula); }

// MariaDB: the list's and the card's reads wait for the locked table; SQLite:
// for the file's exclusive lock.
TEST_P(EsperaBloqueig, AReadThatWaitsForAnotherConnectionsLockSaysSoAndGoesOnOnceItLetsGo) {
    llegir(sqlite() ? Bloqueig::Global : Bloqueig::Taula);
}

INSTANTIATE_TEST_SUITE_P(Bd, EsperaBloqueig, testing::Values(int(BD_SQLITE), int(BD_MYSQL), int(BD_MYSQL_ODBC)),
                         [](const testing::TestParamInfo<int>& i) { return nomTipus(i.param); });

// The same on a MariaDB server of the test's own, which undoes the whole
// transaction when a row's wait runs out, and which the whole server's read
// lock may hold without holding up other tests.
class EsperaBloqueigServidor : public testdb::AmbServidorPrivat<EsperaBloqueig> {
protected:
    static void SetUpTestSuite() { iniciarServidor({QStringLiteral("--innodb-rollback-on-timeout=ON")}); }
    void SetUp() override {
        comprovarServidor();
        if (IsSkipped() || HasFatalFailure()) return;
        EsperaBloqueig::SetUp();
    }
    const testdb::MariaDbServer* servidorMariaDb() const override { return &servidor_->servidor(); }

    // A change through the program's connection: its statements by query
    // object, on the agent's and another record's rows.
    bool anomenar(int registre, const QString& nom) {
        TConsulta u(marc_.connexio.get());
        u.Param.Tipus = QLatin1Char('U');
        u.Param.Taules << QStringLiteral("reg");
        u.Param.Sets << QStringLiteral("RegNom='%1'").arg(nom);
        u.Param.Condicions << QStringLiteral("RegId=%1").arg(registre);
        return u.Executar();
    }
    int altre() const {
        return enter(QStringLiteral("SELECT MIN(RegId) FROM reg WHERE RegStr=3028 AND RegId<>%1").arg(agent_));
    }
};

// The record's row: the server undoes the whole change when the card's
// wait runs out, at the change's first locking read, where nothing of it is
// lost; the change begins again, and goes on whole.
TEST_P(EsperaBloqueigServidor, ASaveThatWaitsForAHeldRowSaysSoAndStoresOnlyOnceItLetsGo) {
    ASSERT_EQ(files(QStringLiteral("SELECT @@innodb_rollback_on_timeout")), QStringList("1"));
    desar(Bloqueig::Fila);
}

TEST_P(EsperaBloqueigServidor, ASaveThatWaitsForABackupsReadLockSaysSoAndStoresOnlyOnceItLetsGo) {
    desar(Bloqueig::Global);
}

// A change that wrote and then waits for a row another session holds: the
// server undid all of it when the wait ran out, so nothing more of it runs
// (nothing outside its transaction), it stores nothing, and the user is
// told why, with the writer's own words.
TEST_P(EsperaBloqueigServidor, AChangeTheServerUndidUnderAWaitStoresNothingAndSaysWhy) {
    const int altre = this->altre();
    ASSERT_GT(altre, 0);
    agafar(Bloqueig::Fila);
    preparar();
    const TResultatCanvi r = ferTransaccio(marc_.connexio.get(), false, [&] {
        const bool primer = anomenar(altre, QStringLiteral("desfet"));
        const bool segon = anomenar(agent_, QStringLiteral("desfet"));
        // A writer that goes on after a failure writes nothing more.
        const bool tercer = anomenar(altre, QStringLiteral("desfet2"));
        return primer && segon && tercer;
    });
    deixar();
    EXPECT_EQ(r, TResultatCanvi::NoDesat);
    DirResultat(r, QStringLiteral("no desat"));
    EXPECT_EQ(files(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegNom LIKE 'desfet%'")), QStringList("0"));
    EXPECT_EQ(missatges().toStdString(),
              (TextLiteral(LiteralCanviDesfetEspera) + QStringLiteral("\n\nno desat")).toStdString());
    EXPECT_TRUE(usuari_.esperes.isEmpty()) << "nothing left to wait for";
    // The next change goes through, waiting a moment as before.
    EXPECT_EQ(ferTransaccio(marc_.connexio.get(), false, [&] { return anomenar(altre, QStringLiteral("lliure")); }),
              TResultatCanvi::Desat);
    EXPECT_EQ(files(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegNom='lliure'")), QStringList("1"));
}

// A change that wrote before a backup took the whole server's read lock:
// its COMMIT would wait for it, and the server would undo the change when
// that wait ran out; the wait is taken before the COMMIT, where nothing is
// lost, told as any other, and the change is stored once the backup lets
// go; stopped, or run out, it stores nothing.
TEST_P(EsperaBloqueigServidor, ACommitThatMeetsABackupsReadLockWaitsForItWhereNothingIsLost) {
    const int altre = this->altre();
    ASSERT_GT(altre, 0);
    enum Final { Cancelar, Esgotar, Deixar };
    for (const Final final : {Cancelar, Esgotar, Deixar}) {
        SCOPED_TRACE(int(final));
        preparar();
        usuari_.enEspera = [&] {
            if (usuari_.pauses < 5 || final == Esgotar) return true;
            if (final == Cancelar) return false;
            deixar();
            return true;
        };
        const int segons = SegonsEsperaBloqueig();
        if (final == Esgotar) SegonsEsperaBloqueig() = 1;
        const QString nom = QStringLiteral("copia%1").arg(int(final));
        const TResultatCanvi r = ferTransaccio(marc_.connexio.get(), false, [&] {
            if (!anomenar(altre, nom)) return false;
            agafar(Bloqueig::Global);
            return true;
        });
        SegonsEsperaBloqueig() = segons;
        usuari_.enEspera = nullptr;
        deixar();
        EXPECT_EQ(usuari_.esperes, QStringList({TextLiteral(37356), QString()}));
        EXPECT_EQ(r, final == Deixar ? TResultatCanvi::Desat : TResultatCanvi::NoDesat);
        EXPECT_EQ(files(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegNom='%1'").arg(nom)),
                  QStringList(final == Deixar ? "1" : "0"));
        EXPECT_EQ(missatges(), final == Esgotar ? TextLiteral(LiteralEsperaEsgotada) : QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Bd, EsperaBloqueigServidor, testing::Values(int(BD_MYSQL), int(BD_MYSQL_ODBC)),
                         [](const testing::TestParamInfo<int>& i) { return nomTipus(i.param); });

}  // namespace
