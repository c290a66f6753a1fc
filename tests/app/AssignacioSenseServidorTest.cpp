// The roster window's assignment tab and the removal of the sample roster
// across a database server that goes away and comes back, on a MariaDB
// server of the test's own, through the native driver and through the ODBC
// data source: the tab reached for the first time while the server is down
// shows its lists once the server is back, and an assignment or a removal
// that failed during an outage goes through at the first try once the server
// answers again.
#include "AccionsUsuari.h"
#include "Pantalles.h"
#include "ProgramaEnMarxa.h"
#include "ProgramaServidorPrivat.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ObjectesControl.h"
#include "data/Context.h"
#include "data/Literals.h"
#include "data/Transaccio.h"
#include "support/FilesSql.h"
#include "support/SessioTallada.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/Agents.h"
#include "roster/LisQuaAssig.h"
#include "roster/QuaAsg.h"
#include "roster/QuaEfectius.h"
#include "views/Efectius2.h"
#include "views/FQuaAssig.h"
#include "views/FQuaOpcDates.h"
#include "views/GraellaQuadrant.h"
#include "views/ModelGraella.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <atomic>

namespace {

std::string text(const QString& t) { return t.toStdString(); }

class AssignacioSenseServidor : public ProgramaServidorPrivat<const char*> {
protected:
    void SetUp() override {
        prepararEstacio(GetParam());
        if (IsSkipped() || HasFatalFailure()) return;
        TOpcionsMarc opcions = p_->opcions();
        opcions.vistaInicial = VistaInicialPrograma;
        programa_ = std::make_unique<ProgramaEnMarxa>(opcions, QSize(1280, 860));
        marc_ = programa_->marc.get();
        ASSERT_TRUE(marc_->Iniciat()) << text(p_->ui.missatges.join('|'));
        marc_->show();
        for (int i = 0; i < 200 && !quadrant_; ++i) {
            usuari::Bucle();
            quadrant_ = marc_->findChild<TEfectius2*>();
        }
        usuari::Bucle();
        ASSERT_NE(quadrant_, nullptr) << "the roster is the start view";
    }
    void TearDown() override {
        ProgramaServidorPrivat::TearDown();
        programa_.reset();
    }

    // What the user was told so far, once the action in progress has ended.
    std::string missatges() {
        usuari::Bucle();
        return text(p_->ui.missatges.join('\n'));
    }
    static std::string perdues(int n) { return text(QStringList(n, TextLiteral(80400)).join('\n')); }

    // The roster assignments stored, as another workstation counts them.
    int assignacions() const { return registres(3219); }
    int registres(int modul) const {
        const std::unique_ptr<TConnexioBD> altra = p_->connectar();
        return testdb::FilesSql(altra->bd(), QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=%1").arg(modul))
            .value(0)
            .toInt();
    }

    // The grid's tab, a click on the day cell of the grid's first agent, its
    // popup (the context menu a right click asks for), then the popup's
    // command: the assignment tab takes the cell.
    TFQuaAssig* popup(const char* ordre, int columna) {
        auto* pestanyes = quadrant_->findChild<QTabBar*>(QStringLiteral("TabEfe"));
        if (!pestanyes) return nullptr;
        QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(0).center());
        usuari::Bucle();
        TGraellaQuadrant* g = quadrant_->Graella();
        if (!g->isVisible()) return nullptr;
        const QModelIndex cella = quadrant_->ModelGraella()->index(0, columna);
        static_cast<QAbstractItemView*>(g)->scrollTo(cella);
        const QPoint punt = g->visualRect(cella).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punt);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, punt, g->viewport()->mapToGlobal(punt));
        QApplication::sendEvent(g->viewport(), &menu);
        usuari::Bucle();
        QMenu* m = quadrant_->MenuQua();
        auto* accio = m->findChild<QAction*>(QString::fromLatin1(ordre));
        if (!m->isVisible() || !accio || !accio->isEnabled()) return nullptr;
        m->hide();
        accio->trigger();
        usuari::Bucle();
        TVistaQuadrant* v = quadrant_->VistaCreada(TEfectius2::VistaAssig);
        return v ? qobject_cast<TFQuaAssig*>(v->Finestra()) : nullptr;
    }
    // The first day column of the grid, and the ones after it.
    int columnaDia(int n) const {
        TModelGraella* m = quadrant_->ModelGraella();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->DiaColumna(c) > 0) return c + n;
        return -1;
    }
    static void assignar(TFQuaAssig* f) {
        QTest::mouseClick(f->BotoAssig, Qt::LeftButton, {}, f->BotoAssig->rect().center());
        usuari::Bucle();
    }

    // The roster window and the sample roster before Tasks > the removal of
    // the sample roster, and the check that a removal an outage stopped left
    // them as they were: the window on the same model with its calendar
    // still chosen, the other windows open, the entry there, nothing deleted.
    struct AbansEliminar {
        QPointer<TEfectius2> finestra;
        QPointer<TFQuaOpcDates> dates;
        std::string calendari;
        const TGrups* model = nullptr;
        int finestres = 0, agents = 0;
        QAction* entrada = nullptr;
    };
    void abansEliminar(AbansEliminar& a) {
        a.finestra = quadrant_;
        a.dates = quadrant_->findChild<TFQuaOpcDates*>();
        ASSERT_NE(a.dates, nullptr);
        a.calendari = text(a.dates->ComboCal->currentText());
        ASSERT_NE(a.calendari, "");
        a.model = quadrant_->Model();
        a.finestres = int(marc_->Mdi().FillsMdi().size());
        a.agents = registres(3028);
        ASSERT_GT(a.agents, 0);
        a.entrada = marc_->Menus().Accio(QStringLiteral("opcioEliQuadrant"));
        ASSERT_TRUE(a.entrada->isVisible());
    }
    void comprovarIntacte(const AbansEliminar& a, const QString& pantalla) {
        EXPECT_FALSE(a.finestra.isNull()) << "the roster window stays";
        EXPECT_EQ(a.finestra ? a.finestra->Model() : nullptr, a.model);
        EXPECT_EQ(a.dates ? text(a.dates->ComboCal->currentText()) : "<closed>", a.calendari);
        EXPECT_EQ(int(marc_->Mdi().FillsMdi().size()), a.finestres);
        EXPECT_TRUE(a.entrada->isVisible());
        EXPECT_EQ(registres(3028), a.agents) << "nothing deleted";
        if (a.finestra) DesarPantalla(*a.finestra, pantalla);
    }

    std::unique_ptr<ProgramaEnMarxa> programa_;
    TMarc* marc_ = nullptr;
    TEfectius2* quadrant_ = nullptr;
};

TEST_P(AssignacioSenseServidor, TheTabFirstReachedInAnOutageAndTheAssignmentThatFailedWorkOnceTheServerIsBack) {
    const int abans = assignacions();
    ASSERT_GE(columnaDia(0), 0);

    // The tab reached for the first time while the server is down: told
    // once, nothing to choose, nothing to assign.
    ASSERT_EQ(text(servidor_->aturar()), "");
    TFQuaAssig* f = popup("meqAssigTor", columnaDia(0));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(missatges(), perdues(1));
    EXPECT_EQ(f->ComboAssig->count(), 0);
    EXPECT_FALSE(f->BotoAssig->isEnabled());
    DesarPantalla(*quadrant_, QStringLiteral("assignacio_sense_servidor_1_primer_cop"));

    // Back: the next use of the tab reads its lists, and the first
    // assignment goes through.
    ASSERT_EQ(text(servidor_->engegar()), "");
    ASSERT_EQ(popup("meqAssigFes", columnaDia(1)), f);
    EXPECT_GT(f->ComboAssig->count(), 1);
    EXPECT_GT(f->ComboUni->count(), 0);
    EXPECT_EQ(f->Accio().toStdString(), "FES");
    EXPECT_FALSE(f->ComboAssig->currentText().isEmpty());
    EXPECT_EQ(text(f->EtiqDetAss->text()), text(f->ComboAssig->currentText()));
    ASSERT_TRUE(f->BotoAssig->isEnabled()) << missatges();
    DesarPantalla(*quadrant_, QStringLiteral("assignacio_sense_servidor_2_tornat"));
    assignar(f);
    EXPECT_EQ(assignacions(), abans + 1) << missatges();
    EXPECT_EQ(missatges(), perdues(1));

    // An assignment while the server is down fails whole and says so.
    ASSERT_EQ(popup("meqAssigFes", columnaDia(2)), f);
    ASSERT_EQ(text(servidor_->aturar()), "");
    assignar(f);
    EXPECT_EQ(p_->ui.missatges.size(), 3) << missatges();
    EXPECT_TRUE(p_->ui.missatges.contains(TextLiteral(96302))) << missatges();
    const std::string durant = missatges();
    ASSERT_EQ(text(servidor_->engegar()), "");
    EXPECT_EQ(assignacions(), abans + 1) << "nothing of it was written";

    // Back: the same again goes through at the first try, without a word.
    ASSERT_EQ(popup("meqAssigFes", columnaDia(2)), f);
    ASSERT_TRUE(f->BotoAssig->isEnabled());
    assignar(f);
    EXPECT_EQ(assignacions(), abans + 2);
    EXPECT_EQ(missatges(), durant);
    DesarPantalla(*quadrant_, QStringLiteral("assignacio_sense_servidor_3_desada"));
}

// An assignment whose COMMIT loses its reply (the server stores it and goes
// down before answering) may have been saved: the user is told so, never
// that nothing changed. Once the server is back, "Asignar" pressed again
// stores nothing more: the assignment is read back into the roster, as
// after a save that went through.
TEST_P(AssignacioSenseServidor, AnAssignmentWhoseCommitReplyIsLostIsReadBackAndNotStoredTwice) {
    const int abans = assignacions();
    ASSERT_GE(columnaDia(0), 0);
    TFQuaAssig* f = popup("meqAssigFes", columnaDia(3));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->BotoAssig->isEnabled()) << missatges();
    const auto enMemoria = [] { return quadrant().Grups()->Assignacions()->NombreMultiples(); };
    const int multiples = enMemoria();
    {
        testdb::ConfirmacioSenseResposta sense([this](TConnexioBD&) { return servidor_->aturar(); });
        assignar(f);
        ASSERT_TRUE(sense.feta());
        ASSERT_EQ(text(sense.error()), "");
    }
    const std::string dit = text(TextLiteral(700330) + u'\n' + TextLiteral(80400));
    EXPECT_EQ(missatges(), dit);
    DesarPantalla(*quadrant_, QStringLiteral("assignacio_confirmacio_perduda_1"));

    ASSERT_EQ(text(servidor_->engegar()), "");
    EXPECT_EQ(assignacions(), abans + 1) << "the server stored it";
    // Pressed again: read back instead of stored twice.
    ASSERT_TRUE(f->BotoAssig->isEnabled());
    assignar(f);
    EXPECT_EQ(assignacions(), abans + 1);
    EXPECT_EQ(enMemoria(), multiples + 1) << "in the roster, as after a save";
    EXPECT_FALSE(f->BotoAssig->isEnabled());
    EXPECT_EQ(missatges(), dit);
    DesarPantalla(*quadrant_, QStringLiteral("assignacio_confirmacio_perduda_2"));
}

// Tasks > the removal of the sample roster while the server is down: the
// lost connection told once, the roster window left as it was (its calendar
// still chosen), nothing deleted. Once the server is back the same command
// removes the sample roster without a word.
TEST_P(AssignacioSenseServidor, TheSampleRosterRemovedInAnOutageIsToldOnceAndGoesOnceTheServerIsBack) {
    AbansEliminar abans;
    abansEliminar(abans);
    if (HasFatalFailure()) return;

    ASSERT_EQ(text(servidor_->aturar()), "");
    p_->ui.respostes = {1};
    abans.entrada->trigger();
    EXPECT_EQ(missatges(), perdues(1));
    ASSERT_EQ(text(servidor_->engegar()), "");
    comprovarIntacte(abans, QStringLiteral("eliminar_quadrant_sense_servidor"));

    p_->ui.respostes = {1};
    abans.entrada->trigger();
    EXPECT_EQ(missatges(), perdues(1));
    EXPECT_EQ(registres(3028), 0);
    EXPECT_FALSE(abans.entrada->isVisible());
}

// Tasks > the removal of the sample roster when the connection drops at its
// first write, after the server answered the check read: another
// workstation holds the first link the removal deletes, the program's delete
// waits on it and its session is cut there. The user is told once that the
// change was not stored, the roster window stays as it was (its calendar
// still chosen, on the same model), and nothing is deleted; once the link is
// let go the same command removes the sample roster without a word.
TEST_P(AssignacioSenseServidor, TheSampleRosterRemovalCutAtItsFirstWriteIsToldOnceAndLeavesTheRoster) {
    AbansEliminar abans;
    abansEliminar(abans);
    if (HasFatalFailure()) return;

    // The program's session, and another workstation's hold on the agents' links.
    QString sessio;
    {
        QSqlQuery q(marc_->context().connexio->bd());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q.next());
        sessio = q.value(0).toString();
    }
    const std::unique_ptr<TConnexioBD> altra = p_->connectar();
    QSqlQuery bloqueig(altra->bd());
    ASSERT_TRUE(bloqueig.exec(QStringLiteral("START TRANSACTION")));
    ASSERT_TRUE(bloqueig.exec(QStringLiteral("SELECT XnoId FROM xno WHERE XnoOri IN (SELECT RegId FROM reg WHERE "
                                             "RegStr=3028) FOR UPDATE")))
        << text(bloqueig.lastError().text());
    // Cuts the program's session once its delete waits.
    std::atomic<int> tallada{0};
    std::unique_ptr<QThread> tallador(QThread::create([&] {
        const std::unique_ptr<TConnexioBD> c = p_->connectar();
        QSqlQuery k(c->bd());
        for (int i = 0; i < 6000 && tallada == 0; ++i) {
            if (k.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=%1 AND "
                                      "UPPER(INFO) LIKE 'DELETE%'").arg(sessio)) &&
                k.next() && k.value(0).toInt() > 0)
                tallada = k.exec(QStringLiteral("KILL CONNECTION ") + sessio) ? 1 : -1;
            else
                QThread::msleep(10);
        }
    }));
    tallador->start();
    p_->ui.respostes = {1};
    abans.entrada->trigger();
    tallador->wait();
    ASSERT_TRUE(bloqueig.exec(QStringLiteral("ROLLBACK")));
    ASSERT_EQ(tallada.load(), 1) << "the delete waited and was cut";
    EXPECT_EQ(missatges(), text(TextLiteral(80401)));
    comprovarIntacte(abans, QStringLiteral("eliminar_quadrant_tallat"));

    p_->ui.missatges.clear();
    p_->ui.respostes = {1};
    abans.entrada->trigger();
    EXPECT_EQ(missatges(), "");
    EXPECT_EQ(registres(3028), 0);
    EXPECT_FALSE(abans.entrada->isVisible());
}

// A shift put on a day cell of the grid by the direct assignment whose
// COMMIT gets no reply: the user is told once that it may have been stored,
// never that the process failed; once the connection is open again the
// assignment is read back and the cell shows what is stored, and when it was
// not stored the user is told so. The same click again stores nothing more.
TEST_P(AssignacioSenseServidor, ADirectAssignmentWhoseCommitGetsNoReplyShowsWhatIsStoredAndIsNeverStoredTwice) {
    auto* directa = quadrant_->findChild<QCheckBox*>(QStringLiteral("CBEfeAsg"));
    auto* torns = quadrant_->findChild<QComboBox*>(QStringLiteral("ComboEfeAsg"));
    ASSERT_TRUE(directa && torns);
    QTest::mouseClick(directa, Qt::LeftButton, {}, QPoint(6, directa->height() / 2));
    ASSERT_TRUE(directa->isChecked());
    const std::unique_ptr<TConnexioBD> altra = p_->connectar();
    const int tarda = testdb::FilesSql(altra->bd(), QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='T'")).value(0).toInt();
    ASSERT_GT(tarda, 0);
    const int i = torns->findData(tarda);
    ASSERT_GE(i, 0);
    torns->setCurrentIndex(i);
    QMetaObject::invokeMethod(torns, "activated", Q_ARG(int, i));
    TModelGraella* m = quadrant_->ModelGraella();
    TGraellaQuadrant* g = quadrant_->Graella();
    int fila = 0;
    for (const bool arriba : {true, false}) {
        SCOPED_TRACE(arriba ? "reply lost" : "cut before");
        p_->ui.missatges.clear();
        // A day cell of an agent that does not hold the shift.
        QModelIndex cella;
        int agent = 0, dia = 0;
        for (; fila < m->rowCount() && !cella.isValid(); ++fila) {
            const TClauEfe* k = m->Clau(fila);
            if (!k || k->agent <= 0) continue;
            for (int col = columnaDia(0); col >= 0 && col < m->columnCount() && !cella.isValid(); ++col) {
                const int d = m->DiaColumna(col);
                const TQuaEfeAgeDia* e = d > 0 ? quadrant().Efectius()->Dia(k->agent, d) : nullptr;
                if (e && !e->LlistaTorns().contains(tarda)) cella = m->index(fila, col), agent = k->agent, dia = d;
            }
        }
        ASSERT_TRUE(cella.isValid());
        static_cast<QAbstractItemView*>(g)->scrollTo(cella);
        usuari::Bucle();
        const int abans = assignacions();
        const auto clic = [&] {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cella).center());
            usuari::Bucle();
        };
        {
            testdb::ConfirmacioSenseResposta tall(
                [&altra](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra->bd()); }, arriba);
            clic();
            ASSERT_TRUE(tall.feta()) << missatges();
            ASSERT_EQ(text(tall.error()), "");
        }
        // Not stored, the user is told so once it is read back.
        const std::string dit = text(TextLiteral(LiteralCanviRellegit) +
                                     (arriba ? QString() : u'\n' + TextLiteral(LiteralAssignacioNoDesada)));
        EXPECT_EQ(missatges(), dit);
        EXPECT_EQ(assignacions(), abans + (arriba ? 1 : 0));
        const TQuaEfeAgeDia* e = quadrant().Efectius()->Dia(agent, dia);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->LlistaTorns().contains(tarda), arriba) << "the cell shows what is stored";
        DesarPantalla(*quadrant_, QStringLiteral("assignacio_directa_incerta_%1").arg(arriba ? 1 : 0));
        // Clicked again: stored once.
        clic();
        EXPECT_EQ(assignacions(), abans + 1);
        EXPECT_EQ(missatges(), dit);
    }
}

// Tasks > the removal of the sample roster whose COMMIT gets no reply: the
// user is told once that it may have been done; once the mark is read back
// the program is as after a removal that answered (the roster rebuilt, the
// entry gone) when the server stored it, and as before it when it did not.
TEST_P(AssignacioSenseServidor, TheSampleRosterRemovalWhoseCommitGetsNoReplyEndsAsWhatIsStored) {
    const std::unique_ptr<TConnexioBD> altra = p_->connectar();
    for (const bool arriba : {false, true}) {
        SCOPED_TRACE(arriba ? "reply lost" : "cut before");
        p_->ui.missatges.clear();
        quadrant_ = marc_->findChild<TEfectius2*>();
        ASSERT_NE(quadrant_, nullptr);
        AbansEliminar abans;
        abansEliminar(abans);
        if (HasFatalFailure()) return;
        {
            testdb::ConfirmacioSenseResposta tall(
                [&altra](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra->bd()); }, arriba);
            p_->ui.respostes = {1};
            abans.entrada->trigger();
            ASSERT_TRUE(tall.feta()) << missatges();
            ASSERT_EQ(text(tall.error()), "");
        }
        EXPECT_EQ(missatges(), text(TextLiteral(LiteralCanviRellegit)));
        if (!arriba) {
            comprovarIntacte(abans, QStringLiteral("eliminar_quadrant_incert_0"));
            continue;
        }
        EXPECT_EQ(registres(3028), 0);
        EXPECT_FALSE(abans.entrada->isVisible()) << "the entry gone";
        EXPECT_EQ(quadrant().Grups()->Agents()->count(), 0) << "the roster rebuilt";
        for (int k = 0; k < 200 && !marc_->findChild<TEfectius2*>(); ++k) usuari::Bucle();
        TEfectius2* nou = marc_->findChild<TEfectius2*>();
        ASSERT_NE(nou, nullptr);
        EXPECT_EQ(nou->Model(), quadrant().Grups()) << "on the rebuilt model";
        EXPECT_TRUE(abans.finestra.isNull()) << "the old roster window closed";
        DesarPantalla(*nou, QStringLiteral("eliminar_quadrant_incert_1"));
    }
}

// The assignment tab clicked for the first time during an outage, the
// server back, the user stays on the tab: opening the action combo reads
// the lists, and a holiday can be chosen there.
TEST_P(AssignacioSenseServidor, TheActionComboOpenedOnTheTabOnceTheServerIsBackListsTheActions) {
    auto* pestanyes = quadrant_->findChild<QTabBar*>(QStringLiteral("TabEfe"));
    ASSERT_NE(pestanyes, nullptr);
    ASSERT_EQ(text(servidor_->aturar()), "");
    QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(TEfectius2::VistaAssig - 1).center());
    usuari::Bucle();
    TVistaQuadrant* v = quadrant_->VistaCreada(TEfectius2::VistaAssig);
    auto* f = v ? qobject_cast<TFQuaAssig*>(v->Finestra()) : nullptr;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(missatges(), perdues(1));
    EXPECT_EQ(f->ComboAssig->count(), 0);

    ASSERT_EQ(text(servidor_->engegar()), "");
    QTest::mouseClick(f->ComboAssig, Qt::LeftButton, {}, f->ComboAssig->rect().center());
    usuari::Bucle();
    ASSERT_GT(f->ComboAssig->count(), 1);
    EXPECT_GT(f->ComboUni->count(), 0);
    EXPECT_EQ(text(f->ComboAssig->currentText()), text(f->EtiqDetAss->text())) << "the action shown";
    DesarPantalla(*quadrant_, QStringLiteral("assignacio_sense_servidor_combo_obert"));
    f->ComboAssig->hidePopup();
    int festiu = -1;
    for (int i = 0; i < f->ComboAssig->count(); ++i) {
        f->ComboAssig->setCurrentIndex(i);
        f->TriarAccio(i);
        if (f->Accio() == QLatin1String("FES")) festiu = i;
        if (festiu >= 0) break;
    }
    EXPECT_GE(festiu, 0) << "Festivo can be chosen";
    EXPECT_EQ(missatges(), perdues(1));
}

INSTANTIATE_TEST_SUITE_P(Bases, AssignacioSenseServidor, testing::Values("BDZeos", "BDMySQL"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             return std::string(QByteArray(i.param) == "BDZeos" ? "Native" : "Odbc");
                         });

}  // namespace
