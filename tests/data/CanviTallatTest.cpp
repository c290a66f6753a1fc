// A change whose connection the server cuts on the way (its idle time-out,
// a restart, a KILL) fails whole, is undone, and the user is told that the
// connection was lost; the connection is opened again and the next change
// goes through, and a window that waited for it reads then. A change begun
// after the cut runs on the connection opened again. On MariaDB through the
// native driver and through the ODBC data source.
#include "BdProva.h"

#include "common/Consulta.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/MemoriaTaules.h"
#include "data/TaulaCfg.h"
#include "data/Transaccio.h"
#include "support/BaseProva.h"
#include "support/FilesSql.h"
#include "support/SessioTallada.h"
#include "support/UiRegistrada.h"

#include <QCoreApplication>

namespace {

// A user interface whose message boxes run their own event loop, as real
// boxes do: what each showed, and when it was closed.
struct UiModal : testdb::UiRegistrada {
    void missatge(const QString& text) override {
        missatges << "obert: " + text;
        QCoreApplication::processEvents();  // a box's own loop
        missatges << "tancat: " + text;
    }
};

class CanviTallat : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        MORV_REQUIRE_MARIADB();
        if (GetParam() == BD_MYSQL_ODBC) odbc_ = std::make_unique<testdb::OdbcUserFile>();
        base_ = std::make_unique<testdb::BaseProva>(BD_MYSQL);
        ASSERT_TRUE(base_->ok()) << base_->error().toStdString();
        altra_ = base_->connect();
        testdb::ExecutarSql(altra_->bd(), {"CREATE TABLE prova (Id INTEGER PRIMARY KEY, Nom VARCHAR(20))"});
        const QStringList p = base_->parameters();
        marc_.connexio = std::make_unique<TConnexioBD>(GetParam(), &p);
        ASSERT_TRUE(marc_.connexio->errors().isEmpty()) << marc_.connexio->errors().texts().join('|').toStdString();
        marc_.connexio->PosarRestabliment(true);
        marc_.posarUi(&ui_);
        {
            TMemoriaTaules carregador(marc_);
            carregador.start();
            ASSERT_TRUE(carregador.Esperar()) << carregador.MissatgeError().toStdString();
        }
        anterior_ = instalarMarc(&marc_);
    }
    void TearDown() override {
        instalarMarc(anterior_);
        marc_.connexio.reset();
    }

    TConnexioBD* connexio() const { return marc_.connexio.get(); }

    // Another workstation's session cuts the program's.
    void tallar() { ASSERT_EQ(testdb::TallarSessio(connexio()->bd(), altra_->bd()).toStdString(), ""); }

    bool inserir(int id, const QString& nom) {
        TConsulta q(connexio());
        q.Param.Taules << "prova";
        q.Param.Camps << "Id" << "Nom";
        q.Param.Valors << ":_Id" << ":_Nom";
        q.AfegirParametre("_Id", QString::number(id), 'I');
        q.AfegirParametre("_Nom", nom, 'S');
        return q.Executar();
    }

    // The rows as another workstation sees them.
    QStringList files() const { return testdb::FilesSql(altra_->bd(), "SELECT Id, Nom FROM prova ORDER BY Id"); }
    // Whether the row is stored, read as the program reads (a read-back
    // decides from what it reads through the program's query object).
    bool llegida(int id, const QString& nom) {
        TConsulta q(connexio());
        q.Param.Camps << "Nom";
        q.Param.Taules << "prova";
        q.Param.Condicions << "Id = :_Id";
        q.AfegirParametre("_Id", QString::number(id), 'I');
        return q.Executar() && q.Resultat() && !q.Resultat()->Eof() && q.Resultat()->Text("Nom") == nom;
    }

    // The reports sent to the error entry, one a line.
    QString informes() const {
        QStringList r;
        for (const auto& i : errors_.informes) r << i.rutina + "/" + i.codi + ": " + i.detall + " " + i.missatge;
        return r.join('\n');
    }

    // What the user was told, once the action has ended.
    QStringList missatges() {
        QCoreApplication::sendPostedEvents();
        return ui_.missatges;
    }

    CapturaErrors errors_;
    std::unique_ptr<testdb::OdbcUserFile> odbc_;
    std::unique_ptr<testdb::BaseProva> base_;
    std::unique_ptr<TConnexioBD> altra_;
    TContextMarc marc_;
    TContextMarc* anterior_ = nullptr;
    testdb::UiRegistrada ui_;
};

TEST_P(CanviTallat, AChangeCutOnTheWayIsUndoneAndSaysSoAndTheNextOneGoesThrough) {
    // A window that waits for the connection to read what it could not
    // (that holds back no change), and one gone by then.
    QObject finestra;
    auto marxada = std::make_unique<QObject>();
    QStringList llegides;
    {
        TTransaccio t(connexio(), true);
        ASSERT_TRUE(t.iniciada());
        ASSERT_TRUE(inserir(1, "u"));
        tallar();
        // Neither repeated nor written on a new session outside the change.
        EXPECT_FALSE(inserir(2, "dos"));
        EXPECT_TRUE(ConnexioPerduda());
        AlTornarConnexio(&finestra, [&] { llegides << "finestra"; });
        AlTornarConnexio(marxada.get(), [&] { llegides << "marxada"; });
        marxada.reset();
        EXPECT_EQ(EsperaRelectura(connexio()), TRelecturaPrevia::Cap);
        EXPECT_EQ(t.Confirmar(), TResultatCanvi::NoDesat);
    }
    EXPECT_EQ(llegides, QStringList()) << "after the action only";
    EXPECT_EQ(files(), QStringList()) << "nothing of the change stays";
    EXPECT_EQ(missatges(), QStringList{TextLiteral(80401)});
    EXPECT_FALSE(TextLiteral(80401).isEmpty());
    EXPECT_EQ(llegides, QStringList{"finestra"}) << "once open again";
    EXPECT_FALSE(connexio()->perduda());
    EXPECT_FALSE(ConnexioPerduda());

    // The next change: the connection is open again and the turn free.
    EXPECT_EQ(ferTransaccio(connexio(), true, [&] { return inserir(3, "tres"); }), TResultatCanvi::Desat);
    EXPECT_EQ(files(), QStringList{"3|tres"});
    EXPECT_EQ(missatges().size(), 1);
}

TEST_P(CanviTallat, AChangeBegunAfterTheCutRunsOnTheConnectionOpenedAgain) {
    tallar();
    EXPECT_EQ(ferTransaccio(connexio(), true, [&] { return inserir(4, "quatre") && inserir(5, "cinc"); }),
              TResultatCanvi::Desat)
        << informes().toStdString();
    EXPECT_EQ(files(), QStringList({"4|quatre", "5|cinc"}));
    EXPECT_EQ(missatges(), QStringList()) << "nothing was lost: nothing to tell";
}

// The server commits and the reply is lost (the session is cut while the
// COMMIT runs): the change may have been stored, and the user is told so,
// never that it was undone. No change begins until what is stored has been
// read back: a change the user asks for runs the read-back first and goes
// on (EsperaRelectura); one that meets it still waiting begins nothing and
// says why. The notice, shown after the action, says that the data have
// been read again.
TEST_P(CanviTallat, AChangeWhoseCommitReplyIsLostMayHaveBeenStoredAndIsReadBackBeforeTheNextChange) {
    {
        testdb::ConfirmacioSenseResposta sense([this](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra_->bd()); });
        TTransaccio t(connexio(), true);
        ASSERT_TRUE(t.iniciada());
        ASSERT_TRUE(inserir(1, "u"));
        EXPECT_EQ(t.Confirmar(), TResultatCanvi::Incert);
        ASSERT_TRUE(sense.feta());
        ASSERT_EQ(sense.error().toStdString(), "");
    }
    EXPECT_TRUE(CanviIncert(connexio()));
    EXPECT_EQ(files(), QStringList{"1|u"}) << "the server committed it";
    EXPECT_FALSE(connexio()->perduda()) << "opened again at once";

    QStringList llegides;
    connexio()->RellegirEnObrir([&] {
        TConsulta q(connexio());
        q.Param.Camps << "Nom";
        q.Param.Taules << "prova";
        if (q.Executar() && q.Resultat())
            for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) llegides << r->Text("Nom");
    });
    EXPECT_EQ(ferTransaccio(connexio(), true, [&] { return inserir(2, "dos"); }), TResultatCanvi::NoDesat)
        << "not before the read-back";
    EXPECT_FALSE(CanviIncert(connexio()));
    EXPECT_EQ(llegides, QStringList());
    EXPECT_EQ(EsperaRelectura(connexio()), TRelecturaPrevia::Rellegida) << "read back now: the change asked for goes on";
    EXPECT_EQ(llegides, QStringList{"u"});
    EXPECT_EQ(ferTransaccio(connexio(), true, [&] { return inserir(2, "dos"); }), TResultatCanvi::Desat)
        << informes().toStdString();
    EXPECT_EQ(files(), QStringList({"1|u", "2|dos"}));

    // Read back by the records it wrote, which shows what is stored without
    // telling whether it stands.
    EXPECT_EQ(missatges(), QStringList({TextLiteral(LiteralCanviMostrat), TextLiteral(LiteralRelecturaPendent)}));
    EXPECT_FALSE(TextLiteral(LiteralCanviMostrat).isEmpty());
    EXPECT_FALSE(TextLiteral(LiteralRelecturaPendent).isEmpty());
    EXPECT_EQ(llegides, QStringList{"u"}) << "read once";
}

// The notices of one loss (the change was undone, the connection could not
// be opened again) show one after the other in the order they came: the
// second waits until the box of the first is closed, and never opens over
// it from that box's own event loop. A change that may have been stored has
// one message, which says that it will be read back once the server is
// back: a server out of reach adds none to it.
TEST_P(CanviTallat, NoticesOfOneLossShowOneAfterTheOtherInTheOrderTheyCame) {
    UiModal modal;
    marc_.posarUi(&modal);
    const QString clau = connexio()->CLAU;
    connexio()->CLAU = "no-es-la-clau";
    const QString desfet = TextLiteral(80401), incert = TextLiteral(700330), perduda = TextLiteral(80400);
    {
        TTransaccio t(connexio(), true);
        ASSERT_TRUE(t.iniciada());
        ASSERT_TRUE(inserir(1, "u"));
        tallar();
        EXPECT_FALSE(inserir(3, "tres"));
        EXPECT_EQ(t.Confirmar(), TResultatCanvi::NoDesat);
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(modal.missatges, QStringList({"obert: " + desfet, "tancat: " + desfet, "obert: " + perduda,
                                            "tancat: " + perduda}));
    modal.missatges.clear();
    connexio()->CLAU = clau;
    ASSERT_EQ(ferTransaccio(connexio(), false, [] { return true; }), TResultatCanvi::Desat);
    connexio()->CLAU = "no-es-la-clau";
    {
        testdb::ConfirmacioSenseResposta sense([this](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra_->bd()); });
        TTransaccio t(connexio(), true);
        ASSERT_TRUE(t.iniciada());
        ASSERT_TRUE(inserir(2, "dos"));
        EXPECT_EQ(t.Confirmar(), TResultatCanvi::Incert);
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(modal.missatges, QStringList({"obert: " + incert, "tancat: " + incert}));
    connexio()->CLAU = clau;
    marc_.posarUi(&ui_);
}

// A change whose COMMIT gets no reply and whose writer stated no read-back
// reads back the records it wrote, once the connection is open again; a
// writer that stated one gets its own instead. The windows follow what is
// stored first, then the user hears one message: that what is shown is
// what is stored when the change was found stored, the writer's own "not
// stored" words when it was not, never both. A read-back that answers
// without reading the database (a window gone) tells nothing: the change
// is told as one that may have been stored.
TEST_P(CanviTallat, AChangeWhoseCommitGetsNoReplyIsToldOnceByWhatItsReadBackFound) {
    UiModal modal;
    marc_.posarUi(&modal);
    QList<int> rellegits;
    const auto anterior = RelecturaRegistres();
    RelecturaRegistres() = [&](const QList<int>& ids) {
        rellegits << ids;
        return true;
    };
    struct Cas {
        bool declarada;       // the writer states its read-back
        bool arriba;          // the COMMIT reaches the server
        bool llegeix = true;  // its read-back reads the database
    };
    int id = 10;
    for (const Cas c : {Cas{false, true}, Cas{false, false}, Cas{true, true}, Cas{true, false}, Cas{true, true, false},
                        Cas{true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.declarada) + std::to_string(c.arriba) + std::to_string(c.llegeix));
        modal.missatges.clear();
        rellegits.clear();
        ++id;
        QStringList llegit;
        const TRelectura propia(
            [&, id, c] {
                if (!c.llegeix) return TResultatCanvi::Desat;
                const bool desat = llegida(id, "u");
                llegit << (desat ? "desat" : "no desat");
                return desat ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
            },
            "no desat");
        {
            testdb::ConfirmacioSenseResposta sense(
                [this](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra_->bd()); }, c.arriba);
            EXPECT_EQ(ferTransaccio(
                connexio(), true,
                [&] {
                    MarcarRegistreEscrit(connexio(), id);
                    MarcarRegistreEscrit(connexio(), id);
                    return inserir(id, "u");
                },
                {}, c.declarada ? propia : TRelectura()),
                TResultatCanvi::Incert);
            ASSERT_TRUE(sense.feta());
            ASSERT_EQ(sense.error().toStdString(), "");
        }
        EXPECT_TRUE(connexio()->relecturaPendent()) << "read back before any other change";
        EXPECT_TRUE(rellegits.isEmpty() && llegit.isEmpty()) << "after the action only";
        QCoreApplication::sendPostedEvents();
        // Read back before the notice shows: one message, as found.
        const QString dit = !c.declarada || !c.llegeix ? TextLiteral(LiteralCanviMostrat)
                            : c.arriba                 ? TextLiteral(LiteralCanviRellegit)
                                                       : QString("no desat");
        EXPECT_EQ(modal.missatges, QStringList({"obert: " + dit, "tancat: " + dit}));
        if (c.declarada) {
            EXPECT_TRUE(rellegits.isEmpty());
        } else {
            EXPECT_EQ(rellegits, QList<int>{id}) << "each record once";
        }
        EXPECT_EQ(llegit, c.declarada && c.llegeix ? QStringList{c.arriba ? "desat" : "no desat"} : QStringList());
        EXPECT_EQ(EsperaRelectura(connexio()), TRelecturaPrevia::Cap);
    }
    RelecturaRegistres() = anterior;
    marc_.posarUi(&ui_);
}

// A change that could not be read back when its notice showed (the server
// out of reach) is read back at a later action; the verdict then names the
// attempt it is about, so that it never answers that later action, and the
// action goes on from what is stored.
TEST_P(CanviTallat, AVerdictToldAfterAnotherActionNamesTheAttemptItIsAbout) {
    UiModal modal;
    marc_.posarUi(&modal);
    for (const bool arriba : {true, false}) {
        SCOPED_TRACE(arriba);
        modal.missatges.clear();
        const int id = arriba ? 31 : 32;
        const QString clau = connexio()->CLAU;
        QTime abans;
        {
            testdb::ConfirmacioSenseResposta sense(
                [this](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra_->bd()); }, arriba);
            // The server refuses the connection until the next action.
            connexio()->CLAU = "no-es-la-clau";
            abans = QTime::currentTime();
            EXPECT_EQ(ferTransaccio(
                          connexio(), true, [&] { return inserir(id, "u"); }, {},
                          TRelectura(
                              [&] {
                                  return llegida(id, "u") ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
                              },
                              "no desat")),
                      TResultatCanvi::Incert);
        }
        QCoreApplication::sendPostedEvents();
        const QString incert = TextLiteral(700330);
        ASSERT_EQ(modal.missatges, QStringList({"obert: " + incert, "tancat: " + incert}));
        modal.missatges.clear();
        connexio()->CLAU = clau;
        // The next action: the earlier change is read back first.
        EXPECT_TRUE(SeguirDespresRelectura(connexio()));
        const QString intent = TextLiteral(LiteralIntentCanvi);
        ASSERT_EQ(modal.missatges.size(), 2) << modal.missatges.join('\n').toStdString();
        const QString text = modal.missatges.first().mid(QString("obert: ").size());
        const QString veredicte = arriba ? TextLiteral(LiteralIntentDesat) : QString("no desat");
        EXPECT_TRUE(text.endsWith(": " + veredicte)) << text.toStdString();
        // "Change of <the attempt's time>".
        const QString nom = text.chopped(veredicte.size() + 2);
        bool trobat = false;
        for (int s = -1; s <= 2 && !trobat; ++s)
            trobat = nom == intent.arg(abans.addSecs(s).toString("HH:mm:ss"));
        EXPECT_TRUE(trobat) << text.toStdString();
        EXPECT_EQ(ferTransaccio(connexio(), true, [&] { return inserir(id + 10, "dos"); }), TResultatCanvi::Desat);
    }
    marc_.posarUi(&ui_);
}

// A setting whose COMMIT gets no reply is read back by its row: found
// stored, memory holds the value written; found not stored (the COMMIT cut
// before it was sent), memory holds the value stored before, and the user
// is told that nothing was changed.
TEST_P(CanviTallat, ASettingIsReadBackByItsStoredRow) {
    UiModal modal;
    marc_.posarUi(&modal);
    TTaulaCfg cfg(connexio());
    ASSERT_TRUE(cfg.PosarValor(92, "PROVA", "abans"));
    for (const bool arriba : {true, false}) {
        SCOPED_TRACE(arriba);
        modal.missatges.clear();
        {
            testdb::ConfirmacioSenseResposta sense(
                [this](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra_->bd()); }, arriba);
            EXPECT_FALSE(cfg.PosarValor(92, "PROVA", arriba ? "despres" : "mai"));
            ASSERT_TRUE(sense.feta());
        }
        QCoreApplication::sendPostedEvents();
        const QString dit = TextLiteral(arriba ? LiteralCanviRellegit : LiteralCanviNoDesat);
        EXPECT_EQ(modal.missatges, QStringList({"obert: " + dit, "tancat: " + dit}));
        EXPECT_EQ(cfg.Valor(92, "PROVA"), "despres");
        EXPECT_EQ(testdb::FilesSql(altra_->bd(), "SELECT CfgVal FROM cfg WHERE CfgId=92 AND CfgAcc='PROVA'"),
                  QStringList{"despres"});
    }
    marc_.posarUi(&ui_);
}

INSTANTIATE_TEST_SUITE_P(MariaDb, CanviTallat, testing::Values(int(BD_MYSQL), int(BD_MYSQL_ODBC)),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::string(i.param == BD_MYSQL ? "Natiu" : "Odbc");
                         });

}  // namespace
