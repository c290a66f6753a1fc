// The agents list, a card opened from it and cards opened by the generic
// opener while the database server is stopped, and after it is started
// again, on a MariaDB server of the test's own (the shared test server is
// never stopped), through the native driver and through the ODBC data
// source. While the server cannot be reached every action that needs it
// says the connection is lost, never that a record is gone; the list keeps
// the rows it showed; no card opens; a save fails whole and keeps what was
// typed; a card's arrows and Exit stay usable; the value-list element
// editor does not open and saves nothing; the value-list window keeps a
// default it could not store; a removal is refused in the user's words and
// a list keeps the rows of the records it could not remove. Once the server
// is back, the next action goes through, and an agent copied during the
// outage shows its person. A save whose COMMIT is cut is read back: shown
// as stored only when the server stored it; so are a copy made from the
// list, the value-list window's default and a value-list element renamed;
// and so are the list windows' own changes: links picked, a date stamped, a
// record dropped in a tree, a column layout stored or removed.
#include "ProvaLlistes.h"

#include "browser/Columnes.h"
#include "browser/ConfirmarLlista.h"
#include "browser/JerarquiaRegistres.h"
#include "browser/PanellsModel.h"
#include "browser/PanellsRecerca.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "controls/Botons.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaMetadades.h"
#include "data/RegistreReg.h"
#include "data/SupressioRegistres.h"
#include "data/TaulaCfg.h"
#include "data/Transaccio.h"
#include "pages/RegAgent01.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"
#include "records/EsborrarRegistre.h"
#include "records/GesDesp.h"
#include "records/GesDespEle.h"
#include "roster/Agents.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "support/UiRegistrada.h"
#include "support/FilesSql.h"
#include "support/ServidorPrivat.h"
#include "support/SessioTallada.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

constexpr int ModulAgents = 3028;
constexpr int ModulTorns = 3105;
constexpr int ModulPersones = 3002;

class ServidorAturat : public testdb::AmbServidorPrivat<ProvaLlistes> {
protected:
    void SetUp() override {
        comprovarServidor();
        if (IsSkipped() || HasFatalFailure()) return;
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        marc_.connexio->PosarRestabliment(true);
        RegistrarPanellsRecerca();
        RegistrarPagines();
        for (int modul : {ModulAgents, ModulTorns, ModulPersones})
            if (!marc_.memoria->modulsHabilitats.contains(modul)) marc_.memoria->modulsHabilitats << modul;
        // A record removed from a list closes its open card first, as in the program.
        tancadorAnterior_ = tancadorFitxes();
        InstalarFitxes();
    }
    void TearDown() override {
        if (tancadorAnterior_) tancadorFitxes() = tancadorAnterior_;
        tancarLlistes();
        if (quadrantInstalat_) {
            instalarQuadrant(anteriorQuadrant_);
            quadrant_.Buidar();
        }
        AmbServidorPrivat::TearDown();
        for (const char* c : {"TRecercaAgents", "TRecercaTorns", "TRecercaAgentCicle", "TRecercaRotacions"})
            TreureClassePanel(QLatin1String(c));
    }
    const testdb::MariaDbServer* servidorMariaDb() const override { return &servidor_->servidor(); }

    // What the user was told so far (one message a line), once the action
    // in progress has ended.
    std::string missatges() {
        QCoreApplication::sendPostedEvents();
        return ui_.missatges.join(u'\n').toStdString();
    }
    // So many times that the connection is lost.
    static std::string perdues(int n) { return QStringList(n, TextLiteral(80400)).join(u'\n').toStdString(); }

    TRegistre* obrirAgents() {
        TRegistre* r = obrirLlista(ModulAgents);
        if (r) {
            r->resize(800, 560);
            r->show();
            QApplication::processEvents();
        }
        return r;
    }
    // A double click on the record's row, as a user opens its card.
    static void dobleClic(TRegistre* r, int id) {
        const TFila fila = r->Arbre->TrobarId(id);
        ASSERT_TRUE(fila);
        const QModelIndex index = r->Arbre->model()->indexDe(fila);
        r->Arbre->scrollTo(index);
        const QPoint punt = r->Arbre->visualRect(index).center();
        QTest::mouseClick(r->Arbre->viewport(), Qt::LeftButton, {}, punt);
        QTest::mouseDClick(r->Arbre->viewport(), Qt::LeftButton, {}, punt);
        QApplication::processEvents();
    }
    // The agent's card opened from its row, Canviar clicked and text typed
    // over its code: the card and its agent page.
    static void canviarCodi(TRegistre* r, int agent, const QString& text, QPointer<TDetallRegistre>& f,
                            TRegAgent01*& p) {
        f = fitxaDeLaFila(r, agent);
        ASSERT_TRUE(f);
        p = static_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
        ASSERT_TRUE(p);
        QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
        ASSERT_EQ(p->Element->Mode, 2);
        p->EditCodi->setFocus();
        p->EditCodi->selectAll();
        QTest::keyClick(p->EditCodi, Qt::Key_Delete);
        QTest::keyClicks(p->EditCodi, text);
    }
    static void refrescar(TRegistre* r) {
        QTest::mouseClick(r->BotoRefresc, Qt::LeftButton);
        esperar(r);
    }
    static QList<TDetallRegistre*> fitxes(TRegistre* r) { return r->findChildren<TDetallRegistre*>(); }
    std::string textEstat() const { return finestra_.estat[2].toStdString(); }
    static std::string codiFila(TRegistre* r, int id) {
        const TFila f = r->Arbre->TrobarId(id);
        return f ? r->Arbre->TextPrincipal(f).toStdString() : "<none>";
    }
    // Rows as another workstation reads them.
    QStringList filesGuardades(const QString& sql) const {
        const std::unique_ptr<TConnexioBD> altra = base_->connect(BD_MYSQL);
        return testdb::FilesSql(altra->bd(), sql);
    }
    // The agent's code as another workstation reads it.
    std::string codiGuardat(int agent) const {
        return filesGuardades(QStringLiteral("SELECT AgeCod FROM detage WHERE AgeId=%1").arg(agent))
            .join(u'\n')
            .toStdString();
    }
    // The card opened by a double click on the record's row; nullptr unless
    // exactly one opened.
    static TDetallRegistre* fitxaDeLaFila(TRegistre* r, int id) {
        dobleClic(r, id);
        if (fitxes(r).size() != 1) return nullptr;
        TDetallRegistre* f = fitxes(r).first();
        f->resize(1100, 720);
        return f;
    }
    // The card of a record opened as the roster grid or a link button opens
    // it (the generic opener, kind 0); nullptr when none opened.
    static TDetallRegistre* obrirPerObridor(int modul, int id) {
        TObrirDetall o;
        o.registre = id;
        o.estructura = modul;
        QPointer<TDetallRegistre> f = obrirFitxa(o);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (f) f->resize(1100, 720);
        return f && f->isVisible() ? f.data() : nullptr;
    }

    // The confirm dialog of a removal from the list, as it ended: each
    // listed record's line, its status line and the records that failed.
    struct DialegAcabat {
        QStringList linies;
        QString estat;
        QList<QPair<int, QString>> fallats;
    };
    // The row popup's Eliminar on the record's row, "Continuar" clicked
    // after abans (which may stop the server), and the dialog closed.
    DialegAcabat eliminarDeLaLlista(TRegistre* r, int id, const QString& pantalla, std::function<void()> abans) {
        DialegAcabat acabat;
        accioPopup(r, {id}, r->Esborrar, pantalla, [&acabat, abans](TConfirmarLlista* d) {
            QObject::connect(d, &TConfirmarLlista::accioAcabada, d, [&acabat, d] {
                for (int i = 0; i < d->findChild<QListWidget*>(QStringLiteral("LlistaElem"))->count(); ++i)
                    acabat.linies << d->findChild<QListWidget*>(QStringLiteral("LlistaElem"))->item(i)->text();
                acabat.estat = d->TextEstat();
                acabat.fallats = d->Fallats();
            });
            abans();
        });
        QCoreApplication::sendPostedEvents();
        return acabat;
    }

    // The value-list manager of the test list, shown.
    static void mostrarGestor(TGesDesp& gestor) {
        gestor.Preparar(3990000, false, 0);
        gestor.resize(692, 422);
        gestor.show();
        QApplication::processEvents();
    }
    // Nou in the manager: once the new element's editor is up, "Groc" is
    // typed as its name and accio runs on it; then the editor is left.
    static void editorNouGroc(TGesDesp& gestor, const std::function<void(TGesDespEle*)>& accio) {
        auto* nou = gestor.findChild<QPushButton*>(QStringLiteral("BotoNou"));
        ASSERT_TRUE(nou && nou->isVisible());
        bool obert = false;
        QTimer editor;
        editor.setSingleShot(true);
        QObject::connect(&editor, &QTimer::timeout, [&] {
            auto* e = qobject_cast<TGesDespEle*>(QApplication::activeModalWidget());
            if (!e) return;
            obert = true;
            QTest::keyClicks(e->findChild<TEdit*>(QStringLiteral("EditNom")), QStringLiteral("Groc"));
            accio(e);
            e->reject();
        });
        editor.start(0);
        QTest::mouseClick(nou, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(obert) << "the editor opened";
    }

    // The value-list manager of the test list, shown as a window of its own
    // that goes when it is closed.
    static QPointer<TGesDesp> obrirGestor() {
        QPointer<TGesDesp> gestor = new TGesDesp;
        gestor->setAttribute(Qt::WA_DeleteOnClose);
        mostrarGestor(*gestor);
        return gestor;
    }
    // The roster model of the sample, installed as the program's.
    void carregarQuadrant() {
        ASSERT_TRUE(quadrant_.Carregar(marc_, DataHora(QDate(2026, 3, 2))));
        anteriorQuadrant_ = instalarQuadrant(&quadrant_);
        quadrantInstalat_ = true;
        ASSERT_TRUE(marc_.grups);
    }

    std::function<bool(int)> tancadorAnterior_;
    TContextQuadrant quadrant_;
    TContextQuadrant* anteriorQuadrant_ = nullptr;
    bool quadrantInstalat_ = false;
};

// The test's user interface that stops the server when a question shows
// and answers it with its first button (Yes).
struct UiQueAtura : testdb::UiRegistrada {
    explicit UiQueAtura(testdb::ServidorPrivat& s) : UiRegistrada(1), servidor(s) {}
    int pregunta(const QString& t, const QString& p, const QStringList& b) override {
        if (aturat == "-") aturat = servidor.aturar().toStdString();
        return UiRegistrada::pregunta(t, p, b);
    }
    testdb::ServidorPrivat& servidor;
    std::string aturat = "-";  // "" once stopped, else what failed
};

// The reports sent to the error log while it lives.
class InformesRegistrats : public TRegistreErrors {
public:
    InformesRegistrats() : anterior_(instalarRegistreErrors(this)) {}
    ~InformesRegistrats() override { instalarRegistreErrors(anterior_); }
    void RegistrarError(const QString&, const QString&, const QString&, const QString& detall,
                        const QString& missatge) override {
        textos << detall + QLatin1Char(' ') + missatge;
    }
    QStringList textos;

private:
    TRegistreErrors* anterior_;
};

TEST_P(ServidorAturat, TheListAndItsCardsSayTheConnectionIsLostUntilTheServerIsBack) {
    TRegistre* r = obrirAgents();
    ASSERT_TRUE(r);
    const QList<int> abans = ids(r->Arbre);
    ASSERT_GE(abans.size(), 10);
    const std::string estat = textEstat();
    ASSERT_EQ(estat, (TextLiteral(26007) + QStringLiteral(" : ") + QString::number(abans.size())).toStdString());
    const int agent = abans.at(3);
    ASSERT_EQ(servidor_->aturar().toStdString(), "");

    // Each double click says the connection is lost, and opens nothing.
    for (int vegada = 1; vegada <= 2; ++vegada) {
        SCOPED_TRACE(vegada);
        dobleClic(r, agent);
        EXPECT_EQ(missatges(), perdues(vegada));
        EXPECT_TRUE(fitxes(r).isEmpty());
    }
    // Refresh, twice: the rows stay, and so does their count.
    for (int vegada = 3; vegada <= 4; ++vegada) {
        SCOPED_TRACE(vegada);
        refrescar(r);
        EXPECT_EQ(ids(r->Arbre), abans);
        EXPECT_EQ(textEstat(), estat);
        EXPECT_EQ(missatges(), perdues(vegada));
    }
    DesarPantalla(r, QStringLiteral("ServidorAturat_Refrescar"));

    // Back: the next refresh and the next double click go through.
    ASSERT_EQ(servidor_->engegar().toStdString(), "");
    refrescar(r);
    EXPECT_EQ(ids(r->Arbre), abans);
    EXPECT_EQ(textEstat(), estat);
    dobleClic(r, agent);
    ASSERT_EQ(fitxes(r).size(), 1);
    EXPECT_EQ(fitxes(r).first()->ElementActual->RegId, agent);
    EXPECT_EQ(missatges(), perdues(4));
    EXPECT_FALSE(marc_.connexio->perduda());
}

TEST_P(ServidorAturat, ASaveWhileTheServerIsDownFailsWholeKeepsWhatWasTypedAndGoesThroughOnceItIsBack) {
    TRegistre* r = obrirAgents();
    ASSERT_TRUE(r);
    const int agent = ids(r->Arbre).value(2);
    ASSERT_GT(agent, 0);
    const std::string codi = codiFila(r, agent);
    // An earlier change whose COMMIT got no reply, read back since: this
    // save is told on its own.
    {
        const std::unique_ptr<TConnexioBD> altra = base_->connect(BD_MYSQL);
        testdb::ConfirmacioSenseResposta tall(
            [&altra](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra->bd()); });
        EXPECT_EQ(ferTransaccio(marc_.connexio.get(), false,
                                [&] {
                                    return ferUpdate(QStringLiteral("detage"), QStringLiteral("AgeOrd = AgeOrd"),
                                                     QStringLiteral("AgeId = %1").arg(agent), marc_.connexio.get());
                                }),
                  TResultatCanvi::Incert);
        ASSERT_TRUE(tall.feta());
    }
    // Read back by the records it wrote: what is shown is what is stored.
    ASSERT_EQ(missatges(), TextLiteral(LiteralCanviMostrat).toStdString());
    ui_.missatges.clear();
    QPointer<TDetallRegistre> f;
    TRegAgent01* p = nullptr;
    ASSERT_NO_FATAL_FAILURE(canviarCodi(r, agent, QStringLiteral("nou"), f, p));
    ASSERT_EQ(p->EditCodi->text().toStdString(), "NOU");

    ASSERT_EQ(servidor_->aturar().toStdString(), "");
    QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
    ASSERT_TRUE(f) << "the card stays open";
    // One message: the lost connection, and that the change was not stored
    // and stays.
    const std::string dit =
        perdues(1) + "\n\n" + TextLiteral(TDetallRegistre::LiteralDesarFallit).toStdString();
    EXPECT_EQ(missatges(), dit);
    EXPECT_EQ(ui_.missatges.size(), 1);
    EXPECT_EQ(p->Element->Mode, 2) << "still being changed";
    EXPECT_EQ(p->EditCodi->text().toStdString(), "NOU");
    EXPECT_EQ(codiFila(r, agent), codi);
    DesarPantalla(f, QStringLiteral("ServidorAturat_Desar"));

    ASSERT_EQ(servidor_->engegar().toStdString(), "");
    EXPECT_EQ(codiGuardat(agent), codi) << "nothing of the failed save was written";
    QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(p->Element->Mode, 0) << missatges();
    EXPECT_EQ(codiGuardat(agent), "NOU");
    EXPECT_EQ(codiFila(r, agent), "NOU");
    EXPECT_EQ(missatges(), dit);
}

// A card opened by the generic opener (the roster grid, a link button)
// while the server is down does not open, whether the record's reg row was
// already cached (the agent, as the roster holds it) or had to be read (the
// shift): the connection is said to be lost, never that the record is gone,
// and nothing is written. Once the server is back the same opener opens the
// card with its data.
TEST_P(ServidorAturat, ACardOpenedByTheOpenerWhileTheServerIsDownSaysTheConnectionIsLostAndOpensOnceItIsBack) {
    const QStringList agent = files(QStringLiteral("SELECT AgeId, AgeCod FROM detage ORDER BY AgeId")).value(1).split(u'|');
    const QStringList torn = files(QStringLiteral("SELECT TorId, TorNom FROM dettor ORDER BY TorId")).value(1).split(u'|');
    ASSERT_EQ(agent.size(), 2);
    ASSERT_EQ(torn.size(), 2);
    struct Cas {
        int modul;
        int id;
        QString valor;
        const char* pagina;
        const char* control;
    };
    const QList<Cas> casos{{ModulAgents, agent[0].toInt(), agent[1], "TRegAgent01", "EditCodi"},
                           {ModulTorns, torn[0].toInt(), torn[1], "TRegTorn01", "EditNom"}};
    ASSERT_TRUE(marc_.llistaReg->Registre(casos[0].id)) << "the agent's reg row is cached";
    ASSERT_EQ(marc_.llistaReg->ValorCamp(casos[1].id, QStringLiteral("RegId")), 0) << "the shift's is not";
    const auto guardat = [&] {
        return filesGuardades(QStringLiteral("SELECT COUNT(*), MAX(RegId), MAX(RegMod) FROM reg")) +
               filesGuardades(QStringLiteral("SELECT * FROM detage WHERE AgeId=%1").arg(casos[0].id)) +
               filesGuardades(QStringLiteral("SELECT * FROM dettor WHERE TorId=%1").arg(casos[1].id));
    };
    const QStringList abans = guardat();

    ASSERT_EQ(servidor_->aturar().toStdString(), "");
    int vegada = 0;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.pagina);
        EXPECT_EQ(obrirPerObridor(c.modul, c.id), nullptr);
        EXPECT_TRUE(FitxesObertes().isEmpty());
        EXPECT_EQ(missatges(), perdues(++vegada));
    }

    ASSERT_EQ(servidor_->engegar().toStdString(), "");
    EXPECT_EQ(guardat(), abans) << "nothing written";
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.pagina);
        TDetallRegistre* f = obrirPerObridor(c.modul, c.id);
        ASSERT_TRUE(f);
        TReg* p = pagina(f, c.pagina);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Element->RegId, c.id);
        EXPECT_EQ(control<QLineEdit>(p, c.control)->text(), c.valor);
        DesarPantalla(f, QStringLiteral("ServidorAturat_Obridor_") + QLatin1String(c.pagina));
        tancarFitxes();
    }
    EXPECT_EQ(missatges(), perdues(2));
}

// A card opened from the agents list, its arrows and its Exit clicked while
// the server is down: each says the connection is lost (once), the card
// stays on its record, and the arrow and Exit stay usable (nothing covers
// the toolbar). Once the server is back the next-record arrow moves on and
// Exit closes the card, having asked about its unsaved changes: kept at
// the first answer, left at the second.
TEST_P(ServidorAturat, ACardsArrowAndExitDuringAnOutageStayUsableAndWorkOnceTheServerIsBack) {
    TRegistre* r = obrirAgents();
    ASSERT_TRUE(r);
    const QList<int> agents = ids(r->Arbre);
    ASSERT_GE(agents.size(), 4);
    const int agent = agents.at(1);
    QPointer<TDetallRegistre> f = fitxaDeLaFila(r, agent);
    ASSERT_TRUE(f);
    QApplication::processEvents();
    const auto usable = [&f](TSpeedButton* b) {
        // Enabled, and what a click on its place reaches (the cover panel lowered).
        return b->isVisible() && b->isEnabled() && f->PanelBaix->childAt(b->geometry().center()) == b;
    };
    ASSERT_TRUE(usable(f->BotoSeguent));
    ASSERT_TRUE(usable(f->BotoSortir));

    ASSERT_EQ(servidor_->aturar().toStdString(), "");
    QTest::mouseClick(f->BotoSeguent, Qt::LeftButton);
    EXPECT_EQ(missatges(), perdues(1));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->ElementActual->RegId, agent) << "the card stays on its record";
    EXPECT_TRUE(usable(f->BotoSeguent));
    for (int vegada = 2; vegada <= 3; ++vegada) {
        SCOPED_TRACE(vegada);
        QTest::mouseClick(f->BotoSortir, Qt::LeftButton);
        EXPECT_EQ(missatges(), perdues(vegada));
        ASSERT_TRUE(f) << "the card stays open";
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(usable(f->BotoSortir));
    }
    DesarPantalla(f, QStringLiteral("ServidorAturat_SortirFitxa"));

    ASSERT_EQ(servidor_->engegar().toStdString(), "");
    ASSERT_TRUE(usable(f->BotoSeguent));
    QTest::mouseClick(f->BotoSeguent, Qt::LeftButton);
    EXPECT_EQ(f->ElementActual->RegId, agents.at(2));
    EXPECT_TRUE(usable(f->BotoSeguent));
    EXPECT_TRUE(usable(f->BotoAnterior));
    // A change not saved: Exit asks; the first answer keeps the card.
    auto* p = static_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_TRUE(p);
    QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
    ASSERT_EQ(p->Element->Mode, 2);
    QTest::keyClicks(p->EditCodi, QStringLiteral("x"));
    ui_.resposta = 2;
    QTest::mouseClick(f->BotoSortir, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(f) << "kept at the first answer";
    EXPECT_TRUE(usable(f->BotoSortir));
    ui_.resposta = 1;
    QTest::mouseClick(f->BotoSortir, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f) << "left at the second answer";
    EXPECT_TRUE(fitxes(r).isEmpty());
    EXPECT_EQ(missatges(), perdues(3));
    EXPECT_FALSE(marc_.connexio->perduda());
}

// The value-list element editor, asked from the list manager for an
// element while the server is down, says the connection is lost (never
// that the element is missing) and does not open; the manager keeps its
// rows. Once the server is back it opens on the element.
TEST_P(ServidorAturat, TheListElementEditorSaysTheConnectionIsLostAndOpensOnceTheServerIsBack) {
    // Verd is not a system element: its row may be opened.
    exec({QStringLiteral("UPDATE lid SET LidMod=0 WHERE LidId=3990002")});
    TGesDesp gestor;
    mostrarGestor(gestor);
    const auto noms = [&gestor] {
        QStringList n;
        for (int f = 1; f < gestor.Graella()->rowCount(); ++f) n << gestor.Graella()->cell(2, f);
        return n;
    };
    const QStringList abans = noms();
    ASSERT_EQ(abans, (QStringList{"Vermell", "Verd", "Blau"}));
    auto* veure = gestor.findChild<QPushButton*>(QStringLiteral("BotoVeure"));
    ASSERT_TRUE(veure && veure->isVisible());
    // "Veure" on Verd's row; the name the editor shows ("-" when it did not open).
    const auto veureVerd = [&] {
        gestor.Graella()->setCurrentCell(int(noms().indexOf(QStringLiteral("Verd"))) + 1, 2);
        QString mostrat = QStringLiteral("-");
        QTimer obert;
        obert.setSingleShot(true);
        QObject::connect(&obert, &QTimer::timeout, [&] {
            auto* e = qobject_cast<TGesDespEle*>(QApplication::activeModalWidget());
            if (!e) return;
            mostrat = e->findChild<TEdit*>(QStringLiteral("EditNom"))->text();
            DesarPantalla(e, QStringLiteral("ServidorAturat_GesDespEle"));
            e->reject();
        });
        obert.start(0);
        QTest::mouseClick(veure, Qt::LeftButton);
        QApplication::processEvents();
        return mostrat.toStdString();
    };

    ASSERT_EQ(servidor_->aturar().toStdString(), "");
    EXPECT_EQ(veureVerd(), "-");
    EXPECT_EQ(missatges(), perdues(1));
    EXPECT_EQ(noms(), abans);
    DesarPantalla(&gestor, QStringLiteral("ServidorAturat_GesDesp"));

    ASSERT_EQ(servidor_->engegar().toStdString(), "");
    EXPECT_EQ(veureVerd(), "Verd");
    EXPECT_EQ(noms(), abans);
    EXPECT_EQ(missatges(), perdues(1));
}

// The value-list element editor opened for a new element: a name typed and
// Guardar clicked while the server is down says the connection is lost and
// nothing else (never that the name is taken), writes nothing and keeps the
// editor open.
TEST_P(ServidorAturat, AnElementSavedWhileTheServerIsDownSaysOnlyThatTheConnectionIsLost) {
    TGesDesp gestor;
    mostrarGestor(gestor);
    const QString lid = QStringLiteral("SELECT LidId, LidNom FROM lid WHERE LidLis=3990000 ORDER BY LidId");
    const QStringList abans = filesGuardades(lid);
    std::string aturat = "-", dit = "-", obert = "-", engegat = "-";
    editorNouGroc(gestor, [&](TGesDespEle* e) {
        aturat = servidor_->aturar().toStdString();
        QTest::mouseClick(e->findChild<QPushButton*>(QStringLiteral("BotoSalvar")), Qt::LeftButton);
        dit = missatges();
        obert = e->isVisible() ? "open" : "closed";
        DesarPantalla(e, QStringLiteral("ServidorAturat_GesDespEle_Guardar"));
        // Back before the editor is left: the list reads its rows again.
        engegat = servidor_->engegar().toStdString();
    });
    ASSERT_EQ(aturat, "");
    ASSERT_EQ(engegat, "");
    EXPECT_EQ(dit, perdues(1));
    EXPECT_EQ(obert, "open");
    EXPECT_EQ(missatges(), perdues(1));
    EXPECT_EQ(filesGuardades(lid), abans) << "nothing written";
}

// The server stores a change and goes down before the program reads the
// reply to its COMMIT: the change may have been saved, and the user is told
// so, never that nothing changed. Once the server is back the user's next
// try writes nothing: what is stored is read back first, and the user sees
// it. A copy saved from an agent's card: the card shows the stored copy, in
// view mode, stored once.
TEST_P(ServidorAturat, ACardSaveWhoseCommitReplyIsLostIsReadBackAndNotStoredTwice) {
    TRegistre* r = obrirAgents();
    ASSERT_TRUE(r);
    const int agent = ids(r->Arbre).value(1);
    QPointer<TDetallRegistre> f = fitxaDeLaFila(r, agent);
    ASSERT_TRUE(f);
    auto* p = static_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_TRUE(p);
    QTest::mouseClick(f->BotoCopiar, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(p->Element->Mode, 1);
    p->EditCodi->setFocus();
    p->EditCodi->selectAll();
    QTest::keyClick(p->EditCodi, Qt::Key_Delete);
    QTest::keyClicks(p->EditCodi, QStringLiteral("copia"));
    const QString copies = QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='COPIA'");
    {
        testdb::ConfirmacioSenseResposta sense([this](TConnexioBD&) { return servidor_->aturar(); });
        QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
        ASSERT_TRUE(sense.feta());
        ASSERT_EQ(sense.error().toStdString(), "");
    }
    // One message: it will be read back once the server is back.
    const std::string dit = TextLiteral(700330).toStdString();
    EXPECT_EQ(missatges(), dit);
    ASSERT_TRUE(f) << "the card stays open";
    EXPECT_EQ(p->Element->Mode, 1) << "with what was typed";
    EXPECT_EQ(p->EditCodi->text().toStdString(), "COPIA");
    DesarPantalla(f, QStringLiteral("ServidorAturat_ConfirmacioPerduda_Fitxa"));

    ASSERT_EQ(servidor_->engegar().toStdString(), "");
    const QStringList desada = filesGuardades(copies);
    ASSERT_EQ(desada.size(), 1) << "the server stored it";
    // Save again: the card shows the stored copy instead of storing another.
    QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(filesGuardades(copies), desada) << "stored once";
    ASSERT_TRUE(f);
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(p->Element->RegId, desada.first().toInt());
    EXPECT_EQ(p->EditCodi->text().toStdString(), "COPIA");
    // The first attempt's verdict, naming it: the click itself stored nothing.
    ASSERT_EQ(ui_.missatges.size(), 2) << missatges();
    EXPECT_TRUE(testdb::EsVeredicteIntent(ui_.missatges[1], TextLiteral(LiteralIntentDesat))) << missatges();
    DesarPantalla(f, QStringLiteral("ServidorAturat_ConfirmacioPerduda_FitxaRellegida"));
}

// A change typed on an agent's card whose COMMIT is cut: the program cannot
// tell whether the server ran it and says that it may have been saved. Once
// the connection is open again the card reads the record back and tells by
// its modification stamp: when the server committed (the reply was lost)
// the card shows the stored record in view mode, as after a save; when the
// COMMIT never ran (the session was let go just before it was sent) nothing
// was stored, the card keeps the typed change in change mode and says so,
// and saving again stores it.
TEST_P(ServidorAturat, ACardChangeWhoseCommitIsCutIsShownAsStoredOnlyWhenTheServerStoredIt) {
    struct Cas {
        bool arriba;  // the COMMIT reaches the server
        int fila;
        const char* codi;  // typed as the agent's code
        const char* pantalla;
    };
    const Cas casos[] = {{true, 3, "DESAT", "ServidorAturat_CanviConfirmat_Fitxa"},
                         {false, 4, "NODESAT", "ServidorAturat_CanviNoConfirmat_Fitxa"}};
    TRegistre* r = obrirAgents();
    ASSERT_TRUE(r);
    const std::unique_ptr<TConnexioBD> altra = base_->connect(BD_MYSQL);
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.pantalla);
        ui_.missatges.clear();
        const int agent = ids(r->Arbre).value(c.fila);
        ASSERT_GT(agent, 0);
        const std::string codi = codiGuardat(agent);
        QPointer<TDetallRegistre> f;
        TRegAgent01* p = nullptr;
        ASSERT_NO_FATAL_FAILURE(canviarCodi(r, agent, QString::fromLatin1(c.codi).toLower(), f, p));
        {
            testdb::ConfirmacioSenseResposta tall(
                [&altra](TConnexioBD& connexio) { return testdb::TallarSessio(connexio.bd(), altra->bd()); },
                c.arriba);
            QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
            ASSERT_TRUE(tall.feta()) << missatges();
            ASSERT_EQ(tall.error().toStdString(), "");
        }
        ASSERT_TRUE(f);
        EXPECT_EQ(codiGuardat(agent), c.arriba ? c.codi : codi);
        // Told once, by what the read-back found: that what is shown is
        // stored, or that it was not stored.
        const QStringList dit{c.arriba ? TextLiteral(LiteralCanviRellegit)
                                       : TextLiteral(TDetallRegistre::LiteralDesarFallit)};
        EXPECT_EQ(missatges(), dit.join(u'\n').toStdString());
        ASSERT_TRUE(f);
        EXPECT_EQ(p->Element->Mode, c.arriba ? 0 : 2);
        EXPECT_EQ(p->EditCodi->text().toStdString(), c.codi);
        EXPECT_EQ(codiFila(r, agent), c.arriba ? c.codi : codi);
        DesarPantalla(f, QString::fromLatin1(c.pantalla));
        if (!c.arriba) {
            QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(p->Element->Mode, 0) << missatges();
            EXPECT_EQ(codiGuardat(agent), c.codi);
            EXPECT_EQ(codiFila(r, agent), c.codi);
            EXPECT_EQ(missatges(), dit.join(u'\n').toStdString());
        }
        f->close();
        QApplication::processEvents();
    }
}

// A group removed from its list whose COMMIT loses its reply: the dialog's
// line and the user are told that it may have been done, and the dialog's
// count says so, never that it was not done; once the server is
// back the list is read again and shows what is stored: the group removed,
// its row gone, as after a removal that went through.
TEST_P(ServidorAturat, AListRemovalWhoseCommitReplyIsLostIsReadBackOnceTheServerIsBack) {
    if (!marc_.memoria->modulsHabilitats.contains(3030)) marc_.memoria->modulsHabilitats << 3030;
    // A group nothing holds (the shipped ones hold their own rotations).
    const int grup = 9100001;
    afegirRegistres(3030, grup, 1, QStringLiteral("20260101000000"));
    exec({QStringLiteral("INSERT INTO detgru (GruId, GruNom, GruAlt) VALUES (%1, 'Reserva', 'RS')").arg(grup)});
    TRegistre* r = obrirLlista(3030);
    ASSERT_TRUE(r);
    const int abans = r->NombreFilesReals();
    ASSERT_TRUE(r->Arbre->TrobarId(grup));
    QList<QPair<int, QString>> fallats;
    QString estat;
    {
        testdb::ConfirmacioSenseResposta sense([this](TConnexioBD&) { return servidor_->aturar(); });
        accioPopup(r, {grup}, r->Esborrar, QStringLiteral("ServidorAturat_ConfirmacioPerduda_Eliminar"),
                   [&fallats, &estat](TConfirmarLlista* d) {
                       QObject::connect(d, &TConfirmarLlista::accioAcabada, d, [d, &fallats, &estat] {
                           fallats = d->Fallats();
                           estat = d->TextEstat();
                       });
                   });
        ASSERT_TRUE(sense.feta()) << missatges();
        ASSERT_EQ(sense.error().toStdString(), "");
    }
    EXPECT_EQ(fallats, (QList<QPair<int, QString>>{{grup, TextLiteral(700331)}}));
    EXPECT_FALSE(TextLiteral(700331).isEmpty());
    EXPECT_EQ(estat.toStdString(),
              (TextLiteral(700490) + QStringLiteral(": 1; ") + TextLiteral(90492) + QStringLiteral(": 0")).toStdString());
    // Told once that it may have been done, to be read back once the
    // server is back; never that the removal failed.
    const std::string dit = missatges();
    EXPECT_EQ(ui_.missatges.mid(0, 1), QStringList({TextLiteral(700330)})) << dit;
    for (const QString& m : std::as_const(ui_.missatges)) EXPECT_FALSE(m.startsWith(TextLiteral(LiteralEsborratFallit))) << dit;

    ASSERT_EQ(servidor_->engegar().toStdString(), "");
    EXPECT_EQ(filesGuardades(QStringLiteral("SELECT RegEst FROM reg WHERE RegId=%1").arg(grup)), QStringList{"D"});
    refrescar(r);
    QApplication::processEvents();
    esperar(r);
    EXPECT_EQ(r->Arbre->TrobarId(grup), nullptr) << "the list shows the stored state";
    EXPECT_EQ(r->NombreFilesReals(), abans - 1);
    EXPECT_EQ(filesGuardades(QStringLiteral("SELECT RegEst FROM reg WHERE RegId=%1").arg(grup)), QStringList{"D"});
    // Read back once the server answered: the verdict names its attempt.
    ASSERT_EQ(ui_.missatges.size(), 2) << missatges();
    EXPECT_TRUE(testdb::EsVeredicteIntent(ui_.missatges[1], TextLiteral(LiteralIntentDesat))) << missatges();
    DesarPantalla(r, QStringLiteral("ServidorAturat_ConfirmacioPerduda_Llista"));
}

// A removal from a list whose COMMIT gets no reply while the dialog is still
// up: the user is told once that it may have been done, and once the
// record's state is read back the dialog counts what is stored. Removed
// (the reply was lost), it counts as done and its row leaves the list; not
// removed (cut before the COMMIT), its line says it was not done and the row
// stays.
TEST_P(ServidorAturat, AListRemovalWhoseCommitGetsNoReplyCountsAsWhatIsStored) {
    if (!marc_.memoria->modulsHabilitats.contains(3030)) marc_.memoria->modulsHabilitats << 3030;
    // Groups nothing holds (the shipped ones hold their own rotations).
    const int primer = 9100001;
    afegirRegistres(3030, primer, 2, QStringLiteral("20260101000000"));
    exec({QStringLiteral("INSERT INTO detgru (GruId, GruNom, GruAlt) VALUES (%1, 'Reserva', 'RS')").arg(primer),
          QStringLiteral("INSERT INTO detgru (GruId, GruNom, GruAlt) VALUES (%1, 'Suplents', 'SU')").arg(primer + 1)});
    TRegistre* r = obrirLlista(3030);
    ASSERT_TRUE(r);
    const std::unique_ptr<TConnexioBD> altra = base_->connect(BD_MYSQL);
    for (const bool arriba : {true, false}) {
        SCOPED_TRACE(arriba ? "reply lost" : "cut before");
        ui_.missatges.clear();
        const int grup = arriba ? primer : primer + 1;
        ASSERT_TRUE(r->Arbre->TrobarId(grup));
        const QString nom = QString::fromStdString(codiFila(r, grup));
        DialegAcabat d;
        {
            testdb::ConfirmacioSenseResposta tall(
                [&altra](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra->bd()); }, arriba);
            d = eliminarDeLaLlista(r, grup, QStringLiteral("ServidorAturat_EliminacioIncerta_%1").arg(arriba ? 1 : 0),
                                   [] {});
            ASSERT_TRUE(tall.feta()) << missatges();
            ASSERT_EQ(tall.error().toStdString(), "");
        }
        esperar(r);
        // Not removed: the dialog's own words for the record, as its line shows them.
        EXPECT_EQ(missatges(), (arriba ? TextLiteral(LiteralCanviRellegit)
                                       : nom + QStringLiteral(" \u2014 ") + TextLiteral(37401))
                                   .toStdString())
            << "told once, as read back";
        EXPECT_EQ(filesGuardades(QStringLiteral("SELECT RegEst FROM reg WHERE RegId=%1").arg(grup)),
                  QStringList{arriba ? QStringLiteral("D") : QStringLiteral("A")});
        if (arriba) {
            EXPECT_TRUE(d.fallats.isEmpty());
            EXPECT_EQ(d.linies, QStringList{nom});
            EXPECT_EQ(d.estat, TextLiteral(90492) + QStringLiteral(": 1"));
            EXPECT_EQ(r->Arbre->TrobarId(grup), nullptr) << "its row leaves the list";
        } else {
            const QString noFet = TextLiteral(37401);
            EXPECT_EQ(d.fallats, (QList<QPair<int, QString>>{{grup, noFet}}));
            EXPECT_EQ(d.linies, QStringList{nom + QStringLiteral(" \u2014 ") + noFet});
            EXPECT_EQ(d.estat, TextLiteral(37402) + QStringLiteral(": 1; ") + TextLiteral(90492) + QStringLiteral(": 0"));
            EXPECT_TRUE(r->Arbre->TrobarId(grup)) << "its row stays";
        }
    }
}

// A new value-list element whose COMMIT loses its reply: once the server is
// back, Guardar again shows the stored element in the editor (never "an
// element with this name exists"), and the list holds it once.
TEST_P(ServidorAturat, AnElementWhoseCommitReplyIsLostIsShownAsStoredOnceTheServerIsBack) {
    TGesDesp gestor;
    mostrarGestor(gestor);
    const QString grocs = QStringLiteral("SELECT LidId FROM lid WHERE LidLis=3990000 AND LidNom='Groc'");
    std::string tallat = "-", engegat = "-", primer = "-", mode = "-", nom = "-";
    QStringList desat;
    editorNouGroc(gestor, [&](TGesDespEle* e) {
        auto* guardar = e->findChild<QPushButton*>(QStringLiteral("BotoSalvar"));
        {
            testdb::ConfirmacioSenseResposta sense([this](TConnexioBD&) { return servidor_->aturar(); });
            QTest::mouseClick(guardar, Qt::LeftButton);
            tallat = sense.feta() ? sense.error().toStdString() : "not cut";
        }
        primer = missatges();
        engegat = servidor_->engegar().toStdString();
        desat = filesGuardades(grocs);
        QTest::mouseClick(guardar, Qt::LeftButton);
        QApplication::processEvents();
        mode = QString::number(e->Mode()).toStdString();
        nom = e->findChild<TEdit*>(QStringLiteral("EditNom"))->text().toStdString();
        DesarPantalla(e, QStringLiteral("ServidorAturat_ConfirmacioPerduda_Element"));
    });
    ASSERT_EQ(tallat, "");
    ASSERT_EQ(engegat, "");
    EXPECT_EQ(primer, TextLiteral(700330).toStdString());
    ASSERT_EQ(desat.size(), 1) << "the server stored it";
    EXPECT_EQ(mode, "0") << "shown as stored";
    EXPECT_EQ(nom, "Groc");
    EXPECT_EQ(filesGuardades(grocs), desat) << "stored once";
    // The first attempt's verdict, naming it; never that the name is taken.
    ASSERT_EQ(ui_.missatges.size(), 2) << missatges();
    EXPECT_TRUE(testdb::EsVeredicteIntent(ui_.missatges[1], TextLiteral(LiteralIntentDesat))) << missatges();
    QStringList noms;
    for (int f = 1; f < gestor.Graella()->rowCount(); ++f) noms << gestor.Graella()->cell(2, f);
    EXPECT_EQ(noms.count(QStringLiteral("Groc")), 1);
}

// A card's Delete answered Yes after the server went down while the question
// showed: the lost connection is told and that the links could not be
// checked, from the literals with the record's name; nothing is removed and
// the card stays open.
TEST_P(ServidorAturat, ADeleteWhoseLinksCannotBeCheckedSaysSoWithTheRecordsName) {
    TRegistre* r = obrirAgents();
    ASSERT_TRUE(r);
    const int agent = ids(r->Arbre).value(1);
    ASSERT_GT(agent, 0);
    const QString fila = QStringLiteral("SELECT RegNom, RegEst FROM reg WHERE RegId=%1").arg(agent);
    const QStringList abans = filesGuardades(fila);
    ASSERT_EQ(abans.size(), 1);
    const QString nom = abans.first().section(u'|', 0, 0);
    ASSERT_FALSE(nom.isEmpty());
    QPointer<TDetallRegistre> f = fitxaDeLaFila(r, agent);
    ASSERT_TRUE(f);
    // The server goes while the question shows; the answer is Yes.
    UiQueAtura ui(*servidor_);
    marc_.posarUi(&ui);
    QTest::mouseClick(f->BotoEliminar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    marc_.posarUi(&ui_);
    ASSERT_EQ(ui.aturat, "");
    ASSERT_TRUE(f) << "the card stays open";
    const QString noComprovat = TextLiteral(LiteralVinclesNoComprovats);
    ASSERT_TRUE(noComprovat.contains(QStringLiteral("%1")));
    // In the order they happened: the connection lost, then the check.
    EXPECT_EQ(ui.missatges.join(u'\n').toStdString(), (TextLiteral(80400) + u'\n' + noComprovat.arg(nom)).toStdString());
    DesarPantalla(f, QStringLiteral("ServidorAturat_Eliminar"));
    ASSERT_EQ(servidor_->engegar().toStdString(), "");
    EXPECT_EQ(filesGuardades(fila), abans) << "nothing removed";
}

// An agent's card copied while the server is down cannot read its person's
// name; it shows it once the server answers again (here a refresh of the
// list behind it), before any save; the copy saved then keeps it, as the
// stored link (and a card opened again) have it.
TEST_P(ServidorAturat, AnAgentCopiedDuringAnOutageShowsItsPersonOnceTheServerAnswersAgain) {
    const QStringList vincle = files(QStringLiteral("SELECT XnoOri, XnoDst FROM xno WHERE XnoXfi=3029 AND XnoEst=0 "
                                                    "ORDER BY XnoOri")).value(0).split(u'|');
    ASSERT_EQ(vincle.size(), 2);
    const int agent = vincle[0].toInt(), persona = vincle[1].toInt();
    TRegistre* r = obrirAgents();
    ASSERT_TRUE(r);
    QPointer<TDetallRegistre> f = fitxaDeLaFila(r, agent);
    ASSERT_TRUE(f);
    auto* p = static_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_TRUE(p);
    const QString nom = p->EditNomP->text();
    ASSERT_FALSE(nom.isEmpty());

    ASSERT_EQ(servidor_->aturar().toStdString(), "");
    QTest::mouseClick(f->BotoCopiar, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(f);
    ASSERT_EQ(p->Element->Mode, 1) << missatges();
    EXPECT_EQ(p->EditNomP->text(), QString()) << "the name could not be read";
    EXPECT_EQ(missatges(), perdues(1));
    DesarPantalla(f, QStringLiteral("ServidorAturat_CopiaAgent_Aturat"));
    ASSERT_EQ(servidor_->engegar().toStdString(), "");
    refrescar(r);
    EXPECT_EQ(p->EditNomP->text(), nom) << "shown once the server answers";
    EXPECT_EQ(p->Element->Mode, 1) << "still a copy not saved";
    DesarPantalla(f, QStringLiteral("ServidorAturat_CopiaAgent_Engegat"));
    p->EditCodi->setFocus();
    p->EditCodi->selectAll();
    QTest::keyClick(p->EditCodi, Qt::Key_Delete);
    QTest::keyClicks(p->EditCodi, QStringLiteral("copia"));
    QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(p->Element->Mode, 0) << missatges();
    const int copia = p->Element->RegId;
    ASSERT_GT(copia, agent);
    EXPECT_EQ(filesGuardades(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3029 AND XnoEst=0")
                                 .arg(copia)),
              QStringList{QString::number(persona)});
    EXPECT_EQ(p->EditNomP->text(), nom);
    DesarPantalla(f, QStringLiteral("ServidorAturat_CopiaAgent"));
}

// A removal from the agents list whose Continuar meets a stopped server:
// the user is told the connection is lost and that the links could not be
// checked; the dialog's line says so (never that records are linked to
// it); after Cerrar the row stays, and so does the count. Nothing was
// removed, and once the server is back the list shows the same rows.
TEST_P(ServidorAturat, ARemovalFromTheListDuringAnOutageKeepsTheRowAndSaysTheLinksCouldNotBeChecked) {
    TRegistre* r = obrirAgents();
    ASSERT_TRUE(r);
    const QList<int> abans = ids(r->Arbre);
    const std::string estat = textEstat();
    const int agent = abans.value(2);
    ASSERT_GT(agent, 0);
    const QString fila = QStringLiteral("SELECT RegNom, RegEst FROM reg WHERE RegId=%1").arg(agent);
    const QStringList guardada = filesGuardades(fila);
    ASSERT_EQ(guardada.size(), 1);
    const QString nom = guardada.first().section(u'|', 0, 0);
    const QString codi = QString::fromStdString(codiFila(r, agent));

    std::string aturat = "-";
    const DialegAcabat d = eliminarDeLaLlista(r, agent, QStringLiteral("ServidorAturat_EliminarLlista"),
                                              [&] { aturat = servidor_->aturar().toStdString(); });
    ASSERT_EQ(aturat, "");
    const QString noComprovat = TextLiteral(700340);
    ASSERT_FALSE(noComprovat.isEmpty());
    EXPECT_EQ(d.fallats, (QList<QPair<int, QString>>{{agent, noComprovat}}));
    EXPECT_EQ(d.linies, QStringList{codi + QStringLiteral(" \u2014 ") + noComprovat});
    EXPECT_FALSE(d.linies.join(u'\n').contains(TextLiteral(37400)));
    EXPECT_EQ(missatges(),
              (TextLiteral(80400) + u'\n' + TextLiteral(LiteralVinclesNoComprovats).arg(codi)).toStdString());
    EXPECT_EQ(ids(r->Arbre), abans);
    EXPECT_EQ(textEstat(), estat);
    DesarPantalla(r, QStringLiteral("ServidorAturat_EliminarLlista_Llista"));

    ASSERT_EQ(servidor_->engegar().toStdString(), "");
    EXPECT_EQ(filesGuardades(fila), guardada) << "nothing removed";
    refrescar(r);
    EXPECT_EQ(ids(r->Arbre), abans);
    EXPECT_EQ(textEstat(), estat);

    // A person, whose record name is a document number: named as the
    // persons list shows it.
    ui_.missatges.clear();
    TRegistre* persones = obrirLlista(ModulPersones);
    ASSERT_TRUE(persones);
    const int persona = ids(persones->Arbre).value(1);
    ASSERT_GT(persona, 0);
    const QString mostrat = QString::fromStdString(codiFila(persones, persona));
    const QString document =
        filesGuardades(QStringLiteral("SELECT RegNom FROM reg WHERE RegId=%1").arg(persona)).value(0);
    ASSERT_NE(mostrat, document);
    const DialegAcabat p = eliminarDeLaLlista(persones, persona, QStringLiteral("ServidorAturat_EliminarPersona"),
                                              [&] { aturat = servidor_->aturar().toStdString(); });
    ASSERT_EQ(aturat, "");
    EXPECT_EQ(p.linies, QStringList{mostrat + QStringLiteral(" \u2014 ") + noComprovat});
    EXPECT_EQ(missatges(),
              (TextLiteral(80400) + u'\n' + TextLiteral(LiteralVinclesNoComprovats).arg(mostrat)).toStdString());
    ASSERT_EQ(servidor_->engegar().toStdString(), "");
}

// A removal from the list that loses the server when it begins (the server
// stops while the record's open card asks about its changes): the user is
// told in the literals' words that the connection is lost, never the
// driver's; those go to the error log. The record stays, and so does its
// row.
TEST_P(ServidorAturat, ARemovalThatLosesTheServerAsItBeginsSaysSoInTheUsersWordsAndLogsTheDriversOwn) {
    TRegistre* r = obrirAgents();
    ASSERT_TRUE(r);
    const QList<int> abans = ids(r->Arbre);
    const std::string estat = textEstat();
    const int agent = abans.value(3);
    ASSERT_GT(agent, 0);
    // No assignment holds it: the removal passes its checks.
    exec({QStringLiteral("UPDATE xno SET XnoEst=1 WHERE XnoXfi=3523 AND XnoDst=%1").arg(agent)});
    const QString fila = QStringLiteral("SELECT RegNom, RegEst FROM reg WHERE RegId=%1").arg(agent);
    const QStringList guardada = filesGuardades(fila);
    ASSERT_EQ(guardada.size(), 1);
    // Its card is open with a change not saved.
    QPointer<TDetallRegistre> f = fitxaDeLaFila(r, agent);
    ASSERT_TRUE(f);
    auto* p = static_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_TRUE(p);
    QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
    QTest::keyClicks(p->EditCodi, QStringLiteral("x"));
    r->activateWindow();

    // The server goes while the card asks; the answer is to close it.
    UiQueAtura ui(*servidor_);
    InformesRegistrats informes;
    marc_.posarUi(&ui);
    const DialegAcabat d = eliminarDeLaLlista(r, agent, QStringLiteral("ServidorAturat_EliminarLlista_Inici"), [] {});
    marc_.posarUi(&ui_);
    ASSERT_EQ(ui.aturat, "");
    EXPECT_FALSE(f) << "the card was closed";
    EXPECT_EQ(d.fallats, (QList<QPair<int, QString>>{{agent, TextLiteral(37401)}}));
    EXPECT_EQ(ui.missatges, QStringList{TextLiteral(80400)});
    // What the driver said is in the log, and in no message.
    QStringList delControlador;
    for (const QString& t : std::as_const(informes.textos))
        if (t.contains(QLatin1String("QMYSQL")) || t.contains(QLatin1String("ODBC"), Qt::CaseInsensitive) ||
            t.contains(QLatin1String("connect"), Qt::CaseInsensitive))
            delControlador << t;
    EXPECT_FALSE(delControlador.isEmpty()) << informes.textos.join(u'\n').toStdString();
    EXPECT_FALSE(ui.missatges.join(u'\n').contains(TextLiteral(LiteralEsborratFallit)));
    EXPECT_EQ(ids(r->Arbre), abans);
    EXPECT_EQ(textEstat(), estat);

    ASSERT_EQ(servidor_->engegar().toStdString(), "");
    EXPECT_EQ(filesGuardades(fila), guardada) << "nothing removed";
}

// The value-list window: "Por defecto" ticked on an element and the window
// closed with its X while the server is down: the window stays open with
// the tick, and the user is told the default was not stored (and that the
// connection is lost). Once the server is back, the next close stores it.
TEST_P(ServidorAturat, AValueListsDefaultThatCannotBeStoredKeepsTheWindowOpenWithTheChange) {
    const QString defecte = QStringLiteral("SELECT LisDef FROM detlis WHERE LisLis=3990000");
    const QStringList abans = filesGuardades(defecte);
    QPointer<TGesDesp> gestor = obrirGestor();
    TAdvStringGrid* g = gestor->Graella();
    const int verd = filaDe(g, QStringLiteral("Verd"));
    ASSERT_GT(verd, 0);
    ASSERT_FALSE(g->checkBoxMarcat(3, verd));
    const QString idVerd = QStringLiteral("3990002");
    ASSERT_NE(abans, QStringList{idVerd});

    ASSERT_EQ(servidor_->aturar().toStdString(), "");
    // A click on the row's "Por defecto" box.
    clicMarca(g, verd, 3);
    ASSERT_TRUE(g->checkBoxMarcat(3, verd)) << "ticked";
    gestor->close();
    EXPECT_EQ(missatges(), (QStringList{TextLiteral(80400), TextLiteral(700341)}.join(u'\n')).toStdString());
    ASSERT_TRUE(gestor) << "the window stays";
    EXPECT_TRUE(gestor->isVisible());
    EXPECT_TRUE(g->checkBoxMarcat(3, verd)) << "with the change";
    EXPECT_TRUE(g->columnaAmagada(7));
    DesarPantalla(gestor, QStringLiteral("ServidorAturat_GesDesp_PerDefecte"));

    ASSERT_EQ(servidor_->engegar().toStdString(), "");
    EXPECT_EQ(filesGuardades(defecte), abans) << "nothing stored while the server was down";
    gestor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gestor) << "closed once stored";
    EXPECT_EQ(filesGuardades(defecte), QStringList{idVerd});
    EXPECT_EQ(missatges(), (QStringList{TextLiteral(80400), TextLiteral(700341)}.join(u'\n')).toStdString());
}

// A copy made from the agents list whose COMMIT gets no reply: the user is
// told once that it may have been made, never that it failed; the copy is
// read back once the connection is open again, and then the dialog, the list
// and the roster show what is stored. Stored (the reply was lost), it counts
// as made and joins the list and the roster; not stored (cut before the
// COMMIT), its line says it was not done.
TEST_P(ServidorAturat, ACopyFromTheListWhoseCommitGetsNoReplyCountsAsWhatIsStored) {
    carregarQuadrant();
    TRegistre* r = obrirAgents();
    ASSERT_TRUE(r);
    const std::unique_ptr<TConnexioBD> altra = base_->connect(BD_MYSQL);
    const QString agents = QStringLiteral("SELECT RegId, RegNom FROM reg WHERE RegStr=3028 ORDER BY RegId");
    for (const bool arriba : {true, false}) {
        SCOPED_TRACE(arriba ? "reply lost" : "cut before");
        ui_.missatges.clear();
        // Another agent each time (never the copy made before).
        const int agent = ids(r->Arbre).value(arriba ? 1 : 6);
        ASSERT_GT(agent, 0);
        const QString codi = QString::fromStdString(codiFila(r, agent));
        ASSERT_FALSE(codi.startsWith(QLatin1Char('C') + QString::number(1)));
        const QStringList abans = filesGuardades(agents);
        DialegAcabat d;
        {
            testdb::ConfirmacioSenseResposta tall(
                [&altra](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra->bd()); }, arriba);
            accioPopup(r, {agent}, r->Copiar,
                       QStringLiteral("ServidorAturat_CopiaIncerta_%1").arg(arriba ? 1 : 0),
                       [&d](TConfirmarLlista* dl) {
                           QObject::connect(dl, &TConfirmarLlista::accioAcabada, dl, [&d, dl] {
                               auto* l = dl->findChild<QListWidget*>(QStringLiteral("LlistaElem"));
                               for (int i = 0; i < l->count(); ++i) d.linies << l->item(i)->text();
                               d.estat = dl->TextEstat();
                               d.fallats = dl->Fallats();
                           });
                       });
            ASSERT_TRUE(tall.feta()) << missatges();
            ASSERT_EQ(tall.error().toStdString(), "");
        }
        esperar(r);
        // Not made: the dialog's own words for the record, as its line shows them.
        EXPECT_EQ(missatges(), (arriba ? TextLiteral(LiteralCanviRellegit)
                                       : codi + QStringLiteral(" \u2014 ") + TextLiteral(37401))
                                   .toStdString())
            << "told once, as read back";
        const QStringList despres = filesGuardades(agents);
        ASSERT_EQ(despres.size(), abans.size() + (arriba ? 1 : 0));
        if (arriba) {
            const int copia = despres.last().section(u'|', 0, 0).toInt();
            EXPECT_TRUE(d.fallats.isEmpty());
            EXPECT_EQ(d.estat, TextLiteral(70543) + QStringLiteral(": 1"));
            EXPECT_TRUE(r->Arbre->TrobarId(copia)) << "listed";
            EXPECT_TRUE(marc_.grups->Agents()->Agent(copia)) << "in the roster";
        } else {
            const QString noFet = TextLiteral(37401);
            EXPECT_EQ(d.fallats, (QList<QPair<int, QString>>{{agent, noFet}}));
            EXPECT_EQ(d.linies, QStringList{codi + QStringLiteral(" \u2014 ") + noFet});
            EXPECT_EQ(d.estat, TextLiteral(37402) + QStringLiteral(": 1; ") + TextLiteral(70543) + QStringLiteral(": 0"));
        }
        EXPECT_EQ(ids(r->Arbre).size(), despres.size());
    }
}

// The value-list window's default, ticked on Verd and the window closed,
// whose COMMIT gets no reply: the user is told once that it may have been
// stored and the window stays open until the default is read back. Stored,
// the window shows it and closes with nothing more to store; not stored, it
// says so, keeps the tick, and the next close stores it.
TEST_P(ServidorAturat, AValueListsDefaultWhoseCommitGetsNoReplyShowsWhatIsStored) {
    const QString defecte = QStringLiteral("SELECT LisDef FROM detlis WHERE LisLis=3990000");
    const QStringList abans = filesGuardades(defecte);
    const QString idVerd = QStringLiteral("3990002");
    ASSERT_NE(abans, QStringList{idVerd});
    const std::unique_ptr<TConnexioBD> altra = base_->connect(BD_MYSQL);
    for (const bool arriba : {true, false}) {
        SCOPED_TRACE(arriba ? "reply lost" : "cut before");
        ui_.missatges.clear();
        exec({QStringLiteral("UPDATE detlis SET LisDef=%1 WHERE LisLis=3990000").arg(abans.value(0))});
        if (marc_.llistesDesp) marc_.llistesDesp->CanviarValor(3990000, QStringLiteral("LisDef"), abans.value(0).toInt());
        QPointer<TGesDesp> gestor = obrirGestor();
        TAdvStringGrid* g = gestor->Graella();
        const int verd = filaDe(g, QStringLiteral("Verd"));
        ASSERT_GT(verd, 0);
        clicMarca(g, verd, 3);
        ASSERT_TRUE(g->checkBoxMarcat(3, verd));
        {
            testdb::ConfirmacioSenseResposta tall(
                [&altra](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra->bd()); }, arriba);
            gestor->close();
            ASSERT_TRUE(tall.feta()) << missatges();
        }
        const QStringList dit{arriba ? TextLiteral(LiteralCanviRellegit) : TextLiteral(700341)};
        EXPECT_EQ(missatges(), dit.join(u'\n').toStdString());
        ASSERT_TRUE(gestor) << "the window stays open";
        EXPECT_TRUE(g->checkBoxMarcat(3, verd));
        EXPECT_EQ(filesGuardades(defecte), arriba ? QStringList{idVerd} : abans);
        DesarPantalla(gestor, QStringLiteral("ServidorAturat_GesDesp_PerDefecteIncert_%1").arg(arriba ? 1 : 0));
        gestor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(gestor) << "closed";
        EXPECT_EQ(filesGuardades(defecte), QStringList{idVerd});
        EXPECT_EQ(missatges(), dit.join(u'\n').toStdString());
    }
}

// A value-list element renamed in its editor whose COMMIT gets no reply:
// the user is told once that it may have been stored; once read back, the
// editor shows the element as stored when the server stored the new name,
// and otherwise keeps the name typed, in change mode, and says that nothing
// was stored; saving again stores it, once.
TEST_P(ServidorAturat, AValueListElementRenamedWhoseCommitGetsNoReplyShowsWhatIsStored) {
    exec({QStringLiteral("UPDATE lid SET LidMod=0 WHERE LidId=3990001")});
    const std::unique_ptr<TConnexioBD> altra = base_->connect(BD_MYSQL);
    const QString nom = QStringLiteral("SELECT LidNom FROM lid WHERE LidId=3990001");
    for (const bool arriba : {true, false}) {
        SCOPED_TRACE(arriba ? "reply lost" : "cut before");
        ui_.missatges.clear();
        exec({QStringLiteral("UPDATE lid SET LidNom='Vermell' WHERE LidId=3990001")});
        TGesDesp gestor;
        mostrarGestor(gestor);
        std::string tallat = "-", dit = "-", mode = "-", escrit = "-", desat = "-", segon = "-";
        gestor.Graella()->setCurrentCell(filaDe(gestor.Graella(), QStringLiteral("Vermell")), 2);
        QTimer editor;
        editor.setSingleShot(true);
        QObject::connect(&editor, &QTimer::timeout, [&] {
            auto* e = qobject_cast<TGesDespEle*>(QApplication::activeModalWidget());
            if (!e) return;
            QTest::mouseClick(e->findChild<QPushButton*>(QStringLiteral("BotoCanviar")), Qt::LeftButton);
            auto* edit = e->findChild<TEdit*>(QStringLiteral("EditNom"));
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("Renombrat"));
            auto* guardar = e->findChild<QPushButton*>(QStringLiteral("BotoSalvar"));
            {
                testdb::ConfirmacioSenseResposta tall(
                    [&altra](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra->bd()); }, arriba);
                QTest::mouseClick(guardar, Qt::LeftButton);
                tallat = tall.feta() ? tall.error().toStdString() : "not cut";
            }
            QApplication::processEvents();
            dit = missatges();
            mode = std::to_string(e->Mode());
            escrit = edit->text().toStdString();
            desat = filesGuardades(nom).join(u'|').toStdString();
            DesarPantalla(e, QStringLiteral("ServidorAturat_ElementIncert_%1").arg(arriba ? 1 : 0));
            if (!arriba) {
                QTest::mouseClick(guardar, Qt::LeftButton);
                QApplication::processEvents();
                segon = filesGuardades(nom).join(u'|').toStdString();
            }
            if (e->isVisible()) e->reject();
        });
        editor.start(0);
        QTest::mouseClick(gestor.findChild<QPushButton*>(QStringLiteral("BotoVeure")), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(tallat, "");
        const QStringList esperat{arriba ? TextLiteral(LiteralCanviRellegit)
                                         : QStringLiteral("[1009] : ") + TextLiteral(80910)};
        EXPECT_EQ(dit, esperat.join(u'\n').toStdString());
        EXPECT_EQ(mode, arriba ? "0" : "2");
        EXPECT_EQ(escrit, "Renombrat");
        EXPECT_EQ(desat, arriba ? "Renombrat" : "Vermell");
        if (!arriba) {
            EXPECT_EQ(segon, "Renombrat") << "saved again, stored";
        }
        EXPECT_EQ(filesGuardades(QStringLiteral("SELECT COUNT(*) FROM lid WHERE LidLis=3990000 AND LidNom='Renombrat'")),
                  QStringList{"1"});
    }
}

// The list windows' own changes, each reached as a user reaches it, with
// the COMMIT of its change cut: notes linked with Vincular on the notes list
// of an agent's card, the modification date stamped on an assignment from
// the assignments list's popup, a group dropped on another in the groups'
// tree, and the persons list's column layout stored and removed from its
// column chooser. Cut once the server has stored the change (its reply
// lost) or before it ran: the user is told once that it may have been
// stored and, once it is read back, that it was not when the server did not
// store it; the window then shows what is stored, as the same window opened
// anew does; done again, the change is stored once.
TEST_P(ServidorAturat, AListWindowsChangeWhoseCommitIsCutIsToldOnceAndTheWindowShowsWhatIsStored) {
    for (int modul : {1002, 3030, 3219})
        if (!marc_.memoria->modulsHabilitats.contains(modul)) marc_.memoria->modulsHabilitats << modul;
    // The assignments list with its own search panel, over the roster.
    RegistrarPanellsModel();
    ASSERT_NO_FATAL_FAILURE(carregarQuadrant());
    ui_.resposta = 1;  // a question's first answer (a drop: a child of the target)
    const std::unique_ptr<TConnexioBD> altra = base_->connect(BD_MYSQL);
    // Two notes, for the agent's notes list.
    const int nota = 9300201;
    afegirRegistres(1002, nota, 2, QStringLiteral("20260101000000"));
    exec({QStringLiteral("INSERT INTO detnot (NotId, NotNot, NotTip) VALUES (%1, 'u', 0), (%2, 'dos', 0)")
              .arg(nota)
              .arg(nota + 1)});
    // Groups G (9300101) with the children A and B, and H after G.
    const int g = 9300101, a = g + 1, b = g + 2, h = g + 3;
    afegirRegistres(3030, g, 4, QStringLiteral("20260101000000"));
    exec({QStringLiteral("INSERT INTO detgru (GruId, GruNom, GruAlt) VALUES (%1, 'G', 'G'), (%2, 'A', 'A'), "
                         "(%3, 'B', 'B'), (%4, 'H', 'H')")
              .arg(g)
              .arg(a)
              .arg(b)
              .arg(h)});
    TRegistre* agents = obrirAgents();
    ASSERT_TRUE(agents);
    const int agent = ids(agents->Arbre).value(0);
    ASSERT_GT(agent, 0);
    QPointer<TDetallRegistre> fitxa;

    // A module's list window opened from the toolbar: what llegir reads of
    // it, and the window closed then.
    const auto ambLlista = [this](int modul, const std::function<QStringList(TRegistre*)>& llegir) {
        TRegistre* r = obrirLlista(modul);
        if (!r) return QStringList{QStringLiteral("<not opened>")};
        r->resize(900, 560);
        r->show();
        QApplication::processEvents();
        const QStringList l = llegir(r);
        r->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return l;
    };
    // Each row of a list: its record, its texts, and its parent row's record.
    const auto filesLlista = [](TRegistre* r) {
        QStringList l;
        for (TFila f : r->Arbre->Files()) {
            QStringList t{QString::number(f->Id), QString::number(f->Pare ? f->Pare->Id : -1)};
            for (int s = 1; s < r->Arbre->NombreSeccions(); ++s) t << r->Arbre->Text(f, s);
            l << t.join(u'|');
        }
        return l;
    };
    // The notes list of the agent's card, from its notes button: accio runs
    // on it once it is up, and it is closed then; what it showed.
    const auto llistaNotes = [&](const std::function<void(TRegistre*)>& accio) {
        if (!fitxa) fitxa = fitxaDeLaFila(agents, agent);
        QStringList mostrat{QStringLiteral("<not opened>")};
        if (!fitxa) return mostrat;
        quanObert([&](TRegistre* notes) {
            if (accio) accio(notes);
            mostrat = filesLlista(notes);
            notes->BotoTancarClick();
        });
        QTest::mouseClick(fitxa->BotoNot, Qt::LeftButton);
        QApplication::processEvents();
        return mostrat;
    };
    const QString capa = QStringLiteral("SELECT CfgExtTxt FROM cfgext WHERE CfgExtId=3002 AND CfgExtAcc='Cols%'");

    // The action whose COMMIT is cut runs through the cut given.
    using Tall = std::function<void(const std::function<void()>&)>;
    struct Escriptor {
        const char* nom;
        int noDesat;                               // what says that it was not stored
        std::function<void()> preparar;            // the state each try starts from
        std::function<QStringList()> guardat;      // as another workstation reads it
        std::function<QStringList(const Tall&)> fer;  // the user's action; what the window shows then
        std::function<QStringList()> deNou;        // what the same window shows opened anew
        // Once a change whose reply was lost is read back as stored: the
        // card that holds the window takes it as its own, and saves.
        std::function<void()> fitxaDesa = {};
    };
    const QList<Escriptor> escriptors{
        {"Vincular", TRegistre::LiteralVinclesNoDesats,
         [&] { exec({QStringLiteral("DELETE FROM xno WHERE XnoXfi=1008")}); },
         [&] {
             return filesGuardades(
                 QStringLiteral("SELECT XnoOri, XnoDst, XnoEst FROM xno WHERE XnoXfi=1008 ORDER BY XnoOri, XnoEst"));
         },
         [&](const Tall& tall) {
             return llistaNotes([&](TRegistre* notes) {
                 ASSERT_TRUE(notes->BotoVincle->isVisible());
                 // In the pick: both notes, chosen.
                 quanObert([&](TRegistre* tria) {
                     tria->BotoCercarClick(tria->BotoCercar);
                     esperar(tria);
                     // Linked already (done again), they are chosen already.
                     if (TFila f = tria->Arbre->TrobarId(nota)) {
                         tria->Arbre->PosarSeleccio({nota, nota + 1});
                         tria->Arbre->PosarFilaActual(f);
                         QTest::mouseClick(tria->BotoAfegir, Qt::LeftButton);
                     }
                     QTest::mouseClick(tria->BotoSeleccionar, Qt::LeftButton);
                 });
                 tall([&] { QTest::mouseClick(notes->BotoVincle, Qt::LeftButton); });
                 QCoreApplication::sendPostedEvents();
                 esperar(notes);
                 DesarPantalla(notes, QStringLiteral("ServidorAturat_Vincular"));
             });
         },
         [&] { return llistaNotes({}); },
         [&] {
             ASSERT_TRUE(fitxa);
             auto* p = static_cast<TRegAgent01*>(pagina(fitxa, "TRegAgent01"));
             ASSERT_TRUE(p);
             QTest::mouseClick(fitxa->BotoCanviar, Qt::LeftButton);
             ASSERT_EQ(p->Element->Mode, 2);
             QTest::keyClicks(p->EditCodi, QStringLiteral("N"));
             const QString codi = p->EditCodi->text();
             QTest::mouseClick(fitxa->BotoSalvar, Qt::LeftButton);
             EXPECT_EQ(missatges(), "") << "not refused by the links its own list stored";
             EXPECT_EQ(p->Element->Mode, 0);
             EXPECT_EQ(filesGuardades(QStringLiteral("SELECT AgeCod FROM detage WHERE AgeId=%1").arg(agent)),
                       QStringList{codi});
         }},
        {"CanviarDataMod", TRegistre::LiteralDataModNoCanviada,
         [&] { exec({QStringLiteral("UPDATE reg SET RegMod='20200101000000' WHERE RegStr=3219")}); },
         [&] {
             return filesGuardades(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegMod > '20210101000000'"));
         },
         [&](const Tall& tall) {
             return ambLlista(3219, [&](TRegistre* r) {
                 tall([&] { clicPopup(r, {ids(r->Arbre).value(0)}, r->CanviarDataMod); });
                 QCoreApplication::sendPostedEvents();
                 esperar(r);
                 DesarPantalla(r, QStringLiteral("ServidorAturat_CanviarDataMod"));
                 return filesLlista(r);
             });
         },
         [&] { return ambLlista(3219, filesLlista); }},
        {"Deixar", LiteralMovimentNoDesat,
         [&] {
             exec({QStringLiteral("UPDATE reg SET RegPare=0, RegGran=0, RegPetit=%1, RegFill=%2, RegDarrer=%3 WHERE RegId=%4")
                       .arg(h).arg(a).arg(b).arg(g),
                   QStringLiteral("UPDATE reg SET RegPare=%1, RegGran=0, RegPetit=%2, RegFill=0, RegDarrer=0 WHERE RegId=%3")
                       .arg(g).arg(b).arg(a),
                   QStringLiteral("UPDATE reg SET RegPare=%1, RegGran=%2, RegPetit=0, RegFill=0, RegDarrer=0 WHERE RegId=%3")
                       .arg(g).arg(a).arg(b),
                   QStringLiteral("UPDATE reg SET RegPare=0, RegGran=%1, RegPetit=0, RegFill=0, RegDarrer=0 WHERE RegId=%2")
                       .arg(g).arg(h)});
         },
         [&] {
             return filesGuardades(QStringLiteral("SELECT RegId, RegPare, RegGran, RegPetit, RegFill, RegDarrer FROM reg "
                                                  "WHERE RegId BETWEEN %1 AND %2 ORDER BY RegId")
                                       .arg(g)
                                       .arg(h));
         },
         [&](const Tall& tall) {
             return ambLlista(3030, [&](TRegistre* r) {
                 EXPECT_EQ(r->LletraTipus().toStdString(), "A") << "a tree list";
                 EXPECT_TRUE(r->Arbre->VistaJerarquia());
                 // A, dragged from G, dropped on H.
                 r->Arbre->PosarFilaActual(r->Arbre->TrobarId(a));
                 tall([&] { r->Arbre->Deixar(r->Arbre->TrobarId(h)); });
                 QCoreApplication::sendPostedEvents();
                 esperar(r);
                 DesarPantalla(r, QStringLiteral("ServidorAturat_Deixar"));
                 return filesLlista(r);
             });
         },
         [&] { return ambLlista(3030, filesLlista); }},
        {"DesarColumnes", 37900, [&] { exec({QStringLiteral("DELETE FROM cfgext WHERE CfgExtId=3002")}); },
         [&] { return filesGuardades(capa); },
         [&](const Tall& tall) {
             return ambLlista(3002, [&](TRegistre* r) {
                 // The second column hidden, the layout stored.
                 alSelectorColumnes(r, QStringLiteral("ServidorAturat_DesarColumnes"), [&](TColumnes* d) {
                     d->Graella->setCheckBox(TColumnes::ColVisible, 2, false);
                     QTest::mouseClick(d->CheckSalvar, Qt::LeftButton);
                     tall([&] { QTest::mouseClick(d->BotoAcceptar, Qt::LeftButton); });
                 });
                 return columnesMostrades(r);
             });
         },
         [&] { return ambLlista(3002, columnesMostrades); }},
        {"EliminarColumnes", TColumnes::LiteralNoEliminat,
         [&] {
             // A layout stored with the first column hidden.
             exec({QStringLiteral("DELETE FROM cfgext WHERE CfgExtId=3002")});
             QList<TEntradaColumna> l;
             ambLlista(3002, [&l](TRegistre* r) {
                 l = LlegirTextColumnes(TextColumnesArbre(*r->Arbre));
                 return QStringList{};
             });
             ASSERT_FALSE(l.isEmpty());
             l[0].visible = 0;
             ASSERT_EQ(DesarConfUsuari(3002, QStringLiteral("Cols%"), QString(), QString(), EscriureTextColumnes(l)),
                       TResultatCanvi::Desat);
         },
         [&] { return filesGuardades(capa); },
         [&](const Tall& tall) {
             return ambLlista(3002, [&](TRegistre* r) {
                 // The default layout, and the stored one removed.
                 alSelectorColumnes(r, QStringLiteral("ServidorAturat_EliminarColumnes"), [&](TColumnes* d) {
                     QTest::mouseClick(d->BotoDefecte, Qt::LeftButton);
                     QTest::mouseClick(d->CheckEliminar, Qt::LeftButton);
                     tall([&] { QTest::mouseClick(d->BotoAcceptar, Qt::LeftButton); });
                 });
                 return columnesMostrades(r);
             });
         },
         [&] { return ambLlista(3002, columnesMostrades); }},
    };

    const auto text = [](const QStringList& l) { return l.join(u'\n').toStdString(); };
    for (const Escriptor& e : escriptors) {
        QStringList desitjat;  // stored as asked (the reply lost, then the same again)
        for (const bool arriba : {true, false}) {
            SCOPED_TRACE(std::string(e.nom) + (arriba ? ", reply lost" : ", cut before"));
            ASSERT_NO_FATAL_FAILURE(e.preparar());
            ui_.missatges.clear();
            const QStringList abans = e.guardat();
            std::string tallat = "not cut";
            const QStringList mostrat = e.fer([&](const std::function<void()>& clic) {
                testdb::ConfirmacioSenseResposta t(
                    [&altra](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra->bd()); }, arriba);
                clic();
                if (t.feta()) tallat = t.error().toStdString();
            });
            ASSERT_EQ(tallat, "") << missatges();
            const QStringList despres = e.guardat();
            if (arriba) {
                EXPECT_NE(text(despres), text(abans)) << "stored";
                desitjat = despres;
            } else {
                EXPECT_EQ(text(despres), text(abans)) << "not stored";
            }
            // Told once, by what the read-back found: that what is shown is
            // what is stored, or the writer's own "not stored" words alone.
            const QStringList dit{arriba ? TextLiteral(LiteralCanviRellegit) : TextLiteral(e.noDesat)};
            EXPECT_EQ(missatges(), dit.join(u'\n').toStdString());
            EXPECT_EQ(text(mostrat), text(e.deNou())) << "the window shows what is stored";
            // The same again: stored as asked, once.
            ui_.missatges.clear();
            e.fer([](const std::function<void()>& clic) { clic(); });
            EXPECT_EQ(missatges(), "");
            EXPECT_EQ(text(e.guardat()), text(desitjat));
            if (arriba && e.fitxaDesa) {
                ui_.missatges.clear();
                ASSERT_NO_FATAL_FAILURE(e.fitxaDesa());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MariaDb, ServidorAturat, testing::Values(int(BD_MYSQL), int(BD_MYSQL_ODBC)),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::string(i.param == BD_MYSQL ? "Natiu" : "Odbc");
                         });

}  // namespace
