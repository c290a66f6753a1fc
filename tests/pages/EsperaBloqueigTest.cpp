// An agent's card from its list saved while another workstation holds
// what the save needs: on MariaDB (through the native driver and through
// the ODBC data source) the record's row, read for update in an open
// transaction; on SQLite an open read, which the COMMIT must wait for.
// After a moment the save tells the user that it waits, with the wait's
// Cancelar: stopped there, it stores nothing and says so, and the card keeps
// what was typed; once the other workstation lets go, the save completes.

#include "ProvaLlistesQuadrant.h"
#include "support/AvisosQt.h"
#include "support/UiRegistrada.h"

#include "controls/Botons.h"
#include "data/Literals.h"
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
        return enEspera ? enEspera() : TInterficieUsuari::continuarEspera(milisegons);
    }
    QStringList esperes;
    int pauses = 0;
    std::function<bool()> enEspera;
};

class EsperaBloqueig : public ProvaLlistesQuadrant {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        marc_.posarUi(&usuari_);
        usuari_.resposta = 1;
        PrepararQuadrant({3028, 3030, 3034, 3105, 3106, 3219, 3223, 3224}, DataHoraLocal());
        agent_ = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ASANCHEZ'"));
        altra_ = base_->connect(GetParam() == BD_SQLITE ? BD_SQLITE : BD_MYSQL);
    }
    void TearDown() override {
        altra_.reset();
        ProvaLlistesQuadrant::TearDown();
    }

    // Another workstation takes hold of the agent's record: its row read for
    // update (MariaDB), or the file read (SQLite), in a transaction it keeps
    // open until deixar.
    void agafar() {
        QSqlQuery q(altra_->bd());
        const bool sqlite = GetParam() == BD_SQLITE;
        ASSERT_TRUE(q.exec(sqlite ? QStringLiteral("BEGIN") : QStringLiteral("START TRANSACTION")));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT RegId FROM reg WHERE RegId=%1%2")
                               .arg(agent_)
                               .arg(sqlite ? QString() : QStringLiteral(" FOR UPDATE"))) &&
                    q.next())
            << q.lastError().text().toStdString();
    }
    void deixar() { QSqlQuery(altra_->bd()).exec(QStringLiteral("COMMIT")); }
    QString ordre() const { return files(QStringLiteral("SELECT AgeOrd FROM detage WHERE AgeId=%1").arg(agent_)).value(0); }

    UiEspera usuari_;
    int agent_ = 0;
    std::unique_ptr<TConnexioBD> altra_;
};

TEST_P(EsperaBloqueig, ASaveThatWaitsForAnotherWorkstationSaysSoAndStoresOnlyOnceItLetsGo) {
    ASSERT_GT(agent_, 0);
    ASSERT_EQ(ordre(), QStringLiteral("40"));
    TDetallRegistre* f = obrirDesDeLlista(TRegAgent01::Modul, agent_);
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_NE(p, nullptr);
    QApplication::setActiveWindow(f->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));

    struct Cas {
        const char* nom;
        bool cancelar;   // the user stops the wait; else the other workstation lets go
        const char* tecles;
        const char* desat;  // the order stored afterwards
    };
    for (const Cas& c : {Cas{"cancelled", true, "41", "40"}, Cas{"let go", false, "42", "42"}}) {
        SCOPED_TRACE(c.nom);
        clicar(f->BotoCanviar);
        ASSERT_EQ(p->Element->Mode, 2);
        p->SpinAgeOrd->setFocus();
        p->SpinAgeOrd->selectAll();
        QTest::keyClicks(p->SpinAgeOrd, QLatin1String(c.tecles));
        agafar();
        usuari_.esperes.clear();
        usuari_.missatges.clear();
        usuari_.pauses = 0;
        bool fotografiat = false;
        const testdb::AvisosQt avisos;
        usuari_.enEspera = [&] {
            if (!fotografiat) {
                fotografiat = true;
                DesarPantalla(f, QStringLiteral("espera_bloqueig_%1_%2")
                                     .arg(QString::fromStdString(nomTipus(GetParam())),
                                          c.cancelar ? QStringLiteral("cancelar") : QStringLiteral("deixar")));
            }
            // The user looks at the notice for a few tries before answering.
            if (usuari_.pauses < 5) return true;
            if (c.cancelar) return false;
            deixar();
            return true;
        };
        clicar(f->BotoSalvar);
        usuari_.enEspera = nullptr;
        deixar();
        EXPECT_EQ(usuari_.esperes.join(u'|').toStdString(), (TextLiteral(37356) + u'|').toStdString())
            << "told once, then taken away";
        EXPECT_GE(usuari_.pauses, 5);
        // The driver may say once that the first try failed; the tries of
        // the wait leave no word of their own on the standard error.
        const QStringList fallides = avisos.amb(QStringLiteral("Unable to execute statement"));
        EXPECT_LE(fallides.size(), 1) << fallides.join(u'\n').toStdString();
        EXPECT_EQ(ordre(), QLatin1String(c.desat));
        if (c.cancelar) {
            EXPECT_EQ(usuari_.missatges.join(u'\n').toStdString(),
                      TextLiteral(TDetallRegistre::LiteralDesarFallit).toStdString());
            EXPECT_EQ(p->Element->Mode, 2) << "the card keeps what was typed";
            EXPECT_EQ(p->SpinAgeOrd->value(), 41);
            clicar(f->BotoCancelar);
            ASSERT_EQ(p->Element->Mode, 0);
        } else {
            EXPECT_TRUE(usuari_.missatges.isEmpty()) << usuari_.missatges.join('\n').toStdString();
            EXPECT_EQ(p->Element->Mode, 0);
            EXPECT_EQ(p->SpinAgeOrd->value(), 42);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bd, EsperaBloqueig, testing::Values(int(BD_SQLITE), int(BD_MYSQL), int(BD_MYSQL_ODBC)),
                         [](const testing::TestParamInfo<int>& i) { return nomTipus(i.param); });

}  // namespace
