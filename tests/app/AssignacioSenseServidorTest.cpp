// The roster window's assignment tab and the removal of the sample roster
// across a database server that goes away and comes back, on a MariaDB
// server of the test's own, through the native driver and through the ODBC
// data source: the tab reached for the first time while the server is down
// shows its lists once the server is back, and an assignment or a removal
// that failed during an outage goes through at the first try once the server
// answers again.
#include "AccionsUsuari.h"
#include "app/ExpImpQuadrant.h"
#include "Pantalles.h"
#include "QuadrantServidorPrivat.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ObjectesControl.h"
#include "data/Context.h"
#include "data/Literals.h"
#include "data/Transaccio.h"
#include "pages/RegQasAgeTor01.h"
#include "support/UiRegistrada.h"
#include "support/FilesSql.h"
#include "support/SessioTallada.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/Agents.h"
#include "roster/LisQuaAssig.h"
#include "roster/QuaAsg.h"
#include "roster/QuaEfectius.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"
#include "views/Efectius2.h"
#include "views/FQuaAssig.h"
#include "views/FQuaOpcDates.h"
#include "views/GraellaQuadrant.h"
#include "views/ModelGraella.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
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

class AssignacioSenseServidor : public QuadrantServidorPrivat {
protected:
    // What the user was told so far, once the action in progress has ended.
    std::string missatges() {
        usuari::Bucle();
        return text(p_->ui.missatges.join('\n'));
    }
    static std::string perdues(int n) { return text(QStringList(n, TextLiteral(80400)).join('\n')); }

    // The roster assignments stored, as another workstation counts them.
    int assignacions() const { return registres(3219); }
    int registres(int modul) const {
        return files(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=%1").arg(modul)).value(0).toInt();
    }
    // Rows as another workstation reads them, on a connection of its own
    // (the server may go down meanwhile).
    QStringList files(const QString& sql) const {
        const std::unique_ptr<TConnexioBD> altra = p_->connectar();
        return testdb::FilesSql(altra->bd(), sql);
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
    // Tasks > the roster opened anew: the model and the roster window
    // rebuilt from what is stored.
    void obrirQuadrantDeNou() {
        marc_->Menus().Accio(QStringLiteral("OpcioQuadrant"))->trigger();
        usuari::Bucle();
        quadrant_ = marc_->findChild<TEfectius2*>();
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
    // One message: it will be read back once the server is back.
    const std::string dit = text(TextLiteral(700330));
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
    // The first press's verdict, naming it: the second stored nothing.
    ASSERT_EQ(p_->ui.missatges.size(), 2) << missatges();
    EXPECT_TRUE(testdb::EsVeredicteIntent(p_->ui.missatges[1], TextLiteral(LiteralIntentDesat))) << missatges();
    DesarPantalla(*quadrant_, QStringLiteral("assignacio_confirmacio_perduda_2"));
}

// A shift assigned from the grid's popup (the morning shift, priority 1),
// its COMMIT's reply lost: the server stores it and goes down before
// answering, and takes no new connection until it is back. Meanwhile the
// user changes the tab, or not. Once the server is back, "Asignar" reads the
// assignment back first. Found stored while the tab would write what it
// wrote (a shift changed and put back, an agent ticked but not added), the
// verdict says that it was stored and the press stores nothing more. Found
// stored with the tab changed since (another shift, another priority), the
// verdict says that it was stored and that the tab's changes are still to
// be saved, and the same press stores the assignment the tab shows now,
// once; the grid then shows it. With every target removed since, "Asignar"
// is off: the read-back runs once the connection is open again (the agents
// list opened), and its verdict says that the tab holds changes not saved
// yet, never that it shows what is stored; the tab keeps no target.
TEST_P(AssignacioSenseServidor, TheTabsChangesMadeWhileItsAssignmentWaitedToBeReadBackAreStoredByTheNextPress) {
    const auto valor = [this](const QString& sql) { return files(sql).value(0).toInt(); };
    const int mati = valor(QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='M'"));
    const int tarda = valor(QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='T'"));
    ASSERT_TRUE(mati > 0 && tarda > 0);
    // The tab's shift chosen in its list, and its priority typed, as the
    // user does.
    const auto torn = [](TFQuaAssig* f, int id) {
        for (int i = 0; i < f->ComboDetAss->count(); ++i)
            if (IdObjecte(f->ComboDetAss->objecte(i)) == id) {
                f->ComboDetAss->setCurrentIndex(i);
                QMetaObject::invokeMethod(f->ComboDetAss, "activated", Q_ARG(int, i));
                return;
            }
        ADD_FAILURE() << "no shift " << id;
    };
    const auto prioritat = [](TFQuaAssig* f, const char* p) {
        f->EditPri->setFocus();
        f->EditPri->selectAll();
        QTest::keyClicks(f->EditPri, QLatin1String(p));
    };
    // The assignments stored after the one of that id, oldest first: the
    // priority and the rotation's name.
    const auto desades = [this](int despres) {
        return text(files(QStringLiteral("SELECT a.AgeCicPri, r.RotNom FROM detagecic a "
                                         "JOIN xno x ON x.XnoOri=a.AgeCicId AND x.XnoXfi=3531 AND x.XnoEst=0 "
                                         "JOIN detrot r ON r.RotId=x.XnoDst WHERE a.AgeCicId>%1 ORDER BY a.AgeCicId")
                              .arg(despres))
                        .join(u'\n'));
    };
    // The name of a shift's own rotation, which a press assigns for it.
    const auto rotacio = [this](int torn) {
        const int id = quadrant().Grups()->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(torn);
        return text(files(QStringLiteral("SELECT RotNom FROM detrot WHERE RotId=%1").arg(id)).value(0));
    };
    const std::string rotMati = rotacio(mati), rotTarda = rotacio(tarda);
    ASSERT_NE(rotMati, "");
    ASSERT_NE(rotTarda, "");
    struct Cas {
        const char* nom;
        std::function<void(TFQuaAssig*)> mentrestant;  // what the user does on the tab meanwhile
        bool pendent;                                  // the tab holds changes still to be saved
        std::string desat;                             // what is stored in the end
        int torn;                                      // the shift the grid shows in the end
        // What the user does once the server is back, the read-back running
        // first (none: "Asignar" pressed).
        std::function<void(TFQuaAssig*)> tornat = {};
    };
    const std::string primera = "1|" + rotMati;
    const Cas casos[] = {
        {"nothing changed", [](TFQuaAssig*) {}, false, primera, mati},
        {"another shift", [&](TFQuaAssig* f) { torn(f, tarda); }, true, primera + "\n1|" + rotTarda, tarda},
        {"another priority", [&](TFQuaAssig* f) { prioritat(f, "2"); }, true, primera + "\n2|" + rotMati, mati},
        {"another shift put back",
         [&](TFQuaAssig* f) {
             torn(f, tarda);
             torn(f, mati);
         },
         false, primera, mati},
        {"an agent ticked in the list",
         [&](TFQuaAssig* f) { f->MarcarAgent(quadrant_->ModelGraella()->Clau(1)->agent, true); }, false, primera, mati},
        {"every target removed",
         [&](TFQuaAssig* f) {
             f->Graella->setCheckBox(TFQuaAssig::ColCheck, 1, true);
             QTest::mouseClick(f->BotoTreure, Qt::LeftButton, {}, f->BotoTreure->rect().center());
             ASSERT_TRUE(f->Objectius().isEmpty());
         },
         true, primera, mati,
         [&](TFQuaAssig* f) {
             ASSERT_FALSE(f->BotoAssig->isEnabled()) << "no target";
             ASSERT_NE(usuari::Llista(*marc_, 3028), nullptr);
             marc_->Mdi().MostrarFillMDI(TFinestraMdi::TagQuadrant);
             usuari::Bucle();
             EXPECT_TRUE(f->Objectius().isEmpty()) << "the tab keeps what the user did";
         }},
    };
    int columna = columnaDia(2);
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const QString pantalla = QString::fromLatin1(c.nom).replace(u' ', u'_') + u'_' + QLatin1String(GetParam());
        TFQuaAssig* f = popup("meqAssigTor", ++columna);
        ASSERT_NE(f, nullptr);
        const int agent = quadrant_->ModelGraella()->Clau(0)->agent;
        const int dia = quadrant_->ModelGraella()->DiaColumna(columna);
        torn(f, mati);
        prioritat(f, "1");
        ASSERT_TRUE(f->BotoAssig->isEnabled()) << missatges();
        p_->ui.missatges.clear();
        const int darrera = valor(QStringLiteral("SELECT MAX(AgeCicId) FROM detagecic"));
        {
            testdb::ConfirmacioSenseResposta sense([this](TConnexioBD&) { return servidor_->aturar(); });
            assignar(f);
            ASSERT_TRUE(sense.feta());
            ASSERT_EQ(text(sense.error()), "");
        }
        EXPECT_EQ(missatges(), text(TextLiteral(700330)));
        c.mentrestant(f);
        DesarPantalla(*quadrant_, QStringLiteral("assignacio_canviada_mentre_espera_") + pantalla);

        ASSERT_EQ(text(servidor_->engegar()), "");
        EXPECT_EQ(desades(darrera), primera) << "the server stored it";
        if (c.tornat) {
            c.tornat(f);
        } else {
            ASSERT_TRUE(f->BotoAssig->isEnabled());
            assignar(f);
        }
        // The first press's verdict, naming it; the press goes on only to
        // store the tab's changes.
        ASSERT_EQ(p_->ui.missatges.size(), 2) << missatges();
        EXPECT_TRUE(testdb::EsVeredicteIntent(p_->ui.missatges[1],
                                              TextLiteral(c.pendent ? LiteralIntentPendent : LiteralIntentDesat)))
            << missatges();
        EXPECT_EQ(desades(darrera), c.desat);
        EXPECT_FALSE(f->BotoAssig->isEnabled()) << "as after a save";
        DesarPantalla(*quadrant_, QStringLiteral("assignacio_desada_despres_relectura_") + pantalla);
        // Pressed again: nothing more.
        assignar(f);
        EXPECT_EQ(desades(darrera), c.desat);
        EXPECT_EQ(p_->ui.missatges.size(), 2) << missatges();

        // The grid shows the shift stored last.
        auto* pestanyes = quadrant_->findChild<QTabBar*>(QStringLiteral("TabEfe"));
        ASSERT_NE(pestanyes, nullptr);
        QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(0).center());
        usuari::Bucle();
        const TQuaEfeAgeDia* e = quadrant().Efectius()->Dia(agent, dia);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->LlistaTorns().contains(c.torn));
        EXPECT_EQ(e->LlistaTorns().contains(tarda), c.torn == tarda);
    }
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
        // Told once, by what the read-back found.
        const std::string dit = text(arriba ? TextLiteral(LiteralCanviRellegit) : TextLiteral(LiteralAssignacioNoDesada));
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
        EXPECT_EQ(missatges(), text(TextLiteral(arriba ? LiteralCanviRellegit : 30296)));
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

// Every roster writer a user reaches but the grid's own direct assignment
// (above), with its COMMIT's reply lost and with the connection cut just
// before it: the user is told once that the change may have been stored
// and, once it is read back, that it was not when it was not (never that it
// was not when it was); the window shows what is stored, as the same window
// opened anew shows it; the same action again stores nothing twice.
TEST_P(AssignacioSenseServidor, EveryRosterWriterWhoseCommitGetsNoReplyIsToldRightlyAndShowsWhatIsStored) {
    const std::unique_ptr<TConnexioBD> altra = p_->connectar();
    const auto valor = [&altra](const QString& sql) { return testdb::FilesSql(altra->bd(), sql).value(0); };
    const auto enter = [&valor](const QString& sql) { return valor(sql).toInt(); };
    const auto hiEs = [&enter](int id) {
        return enter(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegId=%1").arg(id));
    };
    const int grup = enter(QStringLiteral("SELECT GruId FROM detgru WHERE GruAlt='ET'"));
    const int mlopez = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='MLOPEZ'"));
    const int jgarcia = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    const int festiu = enter(QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='F'"));
    ASSERT_TRUE(grup > 0 && mlopez > 0 && jgarcia > 0 && festiu > 0);
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());

    // What the rows share: the card a row opened, its page, the record, day,
    // cell or row it acts on.
    QPointer<TDetallRegistre> fitxa;
    QPointer<TReg> pagina;
    QPointer<TFQuaAssig> frame;
    int registre = 0, dia = 0, base = 0, fila = 0, columna = 0, intent = 0;
    QString abans, nom;
    const auto tancarFitxa = [&] {
        if (fitxa) {
            fitxa->SenseConfirmar = true;
            fitxa->close();
        }
        usuari::Bucle();
    };
    // The record's card from its module's list, with its page of a class
    // shown by a click on its tab.
    const auto obrir = [&](int modul, int id, const char* classe) {
        TRegistre* r = usuari::Llista(*marc_, modul);
        fitxa = r ? usuari::ObrirFila(r, id) : nullptr;
        pagina = nullptr;
        for (int i = 0; fitxa && i < fitxa->PageControlDetall->count() && !pagina; ++i)
            if (TReg* p = fitxa->PaginaReg(i); p && p->NomClasse() == QLatin1String(classe)) {
                QTabBar* barra = fitxa->PageControlDetall->tabBar();
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
                usuari::Bucle();
                pagina = p;
            }
        return bool(pagina);
    };
    // What the same card opened anew shows, through what.
    const auto deNouFitxa = [&](int modul, int id, const char* classe, const std::function<std::string()>& mostra) {
        tancarFitxa();
        const std::string r = obrir(modul, id, classe) ? mostra() : "<no card>";
        tancarFitxa();
        return r;
    };

    // The roster page of a card: its grid's cell picked, and what the cell
    // shows (its date, and its shifts' abbreviations).
    const auto graella04 = [&] { return pagina ? pagina->findChild<QTableView*>(QStringLiteral("Graella")) : nullptr; };
    const auto cella04 = [&] {
        QTableView* g = graella04();
        return g ? g->model()->index(fila, columna) : QModelIndex();
    };
    const auto mostra04 = [&] { return text(cella04().data(Qt::ToolTipRole).toString()); };
    // The card in Change, on the page's direct assignment tab with the
    // holiday chosen, and a day of the month shown that holds none.
    const auto preparar04 = [&](int modul, int id) {
        registre = id;
        ASSERT_TRUE(obrir(modul, id, "TRegAgent04"));
        QTest::mouseClick(fitxa->BotoCanviar, Qt::LeftButton);
        usuari::Bucle();
        ASSERT_EQ(fitxa->ElementActual->Mode, 2);
        auto* llibre = pagina->findChild<QTabWidget*>(QStringLiteral("Llibre"));
        ASSERT_TRUE(llibre);
        const int asg = llibre->indexOf(pagina->findChild<QWidget*>(QStringLiteral("FullAsg")));
        QTest::mouseClick(llibre->tabBar(), Qt::LeftButton, {}, llibre->tabBar()->tabRect(asg).center());
        usuari::Bucle();
        ASSERT_EQ(llibre->currentIndex(), asg);
        auto* torns = pagina->findChild<QComboBox*>(QStringLiteral("ComboMulAsg"));
        const int i = torns ? torns->findData(festiu) : -1;
        ASSERT_GE(i, 0);
        torns->setCurrentIndex(i);
        QMetaObject::invokeMethod(torns, "activated", Q_ARG(int, i));
        const QRegularExpression separador(QStringLiteral("\\W+"));
        QAbstractItemModel* m = graella04()->model();
        for (fila = 0; fila < m->rowCount(); ++fila)
            for (columna = 0; columna < m->columnCount(); ++columna) {
                const QStringList pista = cella04().data(Qt::ToolTipRole).toString().split(u'\n');
                if (!pista.first().isEmpty() && !pista.value(1).split(separador).contains(QStringLiteral("F"))) return;
            }
        FAIL() << "no day without a holiday";
    };
    const auto clic04 = [&] {
        const QModelIndex c = cella04();
        ASSERT_TRUE(c.isValid());
        QTableView* g = graella04();
        g->scrollTo(c);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(c).center());
        usuari::Bucle();
    };
    const auto assignacions = [&] { return enter(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=3219")); };

    // The assignments page of a card: the "modified" column of the row of
    // the assignment.
    const auto paginaQas = [&] { return qobject_cast<TRegQasAgeTor01*>(pagina.data()); };
    const auto mostraQas = [&] {
        TRegQasAgeTor01* p = paginaQas();
        const int f = p ? p->FilaAssignacio(registre) : -1;
        return f >= 0 ? text(p->Graella->cell(TRegQasAgent01::ColModificat, f)) : "<no row>";
    };
    const auto regMod = [&] { return valor(QStringLiteral("SELECT RegMod FROM reg WHERE RegId=%1").arg(registre)); };

    // The roster window: a tab clicked; the day of the cell the popup acted
    // on as the grid shows it (the tab the user was on chosen again); its
    // calendar combos (the period's and the assignment tab's).
    const auto vista = [&](int v) {
        auto* pestanyes = quadrant_ ? quadrant_->findChild<QTabBar*>(QStringLiteral("TabEfe")) : nullptr;
        if (!pestanyes) return;
        QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(v - 1).center());
        usuari::Bucle();
    };
    const auto mostraGraella = [&] {
        const int actual = quadrant_ ? quadrant_->VistaActual() : 0;
        vista(TEfectius2::VistaGraella);
        const TQuaEfeAgeDia* e = quadrant().Efectius() ? quadrant().Efectius()->Dia(registre, dia) : nullptr;
        QList<int> t = e ? e->LlistaTorns() : QList<int>();
        t.removeAll(SenseTorn);
        std::sort(t.begin(), t.end());
        if (actual) vista(actual);
        QStringList r;
        for (int x : std::as_const(t)) r << QString::number(x);
        return text(r.join(u','));
    };
    const auto combosCalendari = [&] {
        marc_->Mdi().MostrarFillMDI(TFinestraMdi::TagQuadrant);
        usuari::Bucle();
        QStringList r;
        for (const int v : {int(TEfectius2::VistaGraella), int(TEfectius2::VistaAssig)}) {
            vista(v);
            QComboBox* c = nullptr;
            if (v == TEfectius2::VistaGraella) {
                if (auto* d = quadrant_->findChild<TFQuaOpcDates*>()) c = d->ComboCal;
            } else if (TVistaQuadrant* w = quadrant_->VistaCreada(v)) {
                if (auto* f = qobject_cast<TFQuaAssig*>(w->Finestra())) c = f->ComboCal;
            }
            int i = c ? c->count() - 1 : -1;
            while (i >= 0 && IdObjecte(c->itemData(i, RolsControl::Objecte)) != registre) --i;
            r << (i >= 0 ? c->itemText(i) : QStringLiteral("<not offered>"));
        }
        vista(TEfectius2::VistaGraella);
        return text(r.join(u'|'));
    };
    // The roster window's stored period: its text, or whether it is this one.
    const auto periodeDesat = [](const QString& text) {
        const QString sql = QStringLiteral("SELECT %1 FROM cfgext WHERE CfgExtId=%2 AND CfgExtAcc='OPCPERIODE'");
        return text.isEmpty() ? sql.arg(QStringLiteral("CfgExtTxt")).arg(ConfQuadrant)
                              : sql.arg(QStringLiteral("COUNT(*)")).arg(ConfQuadrant) +
                                    QStringLiteral(" AND CfgExtTxt='%1'").arg(text);
    };
    const auto agentsModel = [] { return text(QString::number(quadrant().Grups()->Agents()->count())); };
    const auto deNouQuadrant = [&](const std::function<std::string()>& mostra) {
        tancarFitxa();
        obrirQuadrantDeNou();
        return quadrant_ ? mostra() : "<no roster>";
    };

    struct Escriptor {
        const char* nom;
        std::function<void()> preparar;       // the window reached, what the action acts on picked
        std::function<void()> accio;          // the user's action
        std::function<int()> desats;          // how many times it is stored
        std::function<std::string()> mostra;  // what the window shows of it
        std::function<std::string()> deNou;   // the same, in the window opened anew
        int noDesat;                          // told when found not stored (0: the program's own words)
        int desat;                            // told when found stored (0: what is shown is what is stored)
        bool repetible;                       // the same action again changes nothing more
        bool visible;                         // what is stored shows other than what was there
        std::function<bool(TConnexioBD&)> quin;  // whose COMMIT (none: the action's first)
    };
    const Escriptor escriptors[] = {
        {"popup holiday",
         [&] {
             // A day of the grid's first agent that holds no holiday.
             registre = quadrant_->ModelGraella()->Clau(0)->agent;
             int c = columnaDia(3);
             for (; c < quadrant_->ModelGraella()->columnCount(); ++c) {
                 dia = quadrant_->ModelGraella()->DiaColumna(c);
                 const TQuaEfeAgeDia* d = quadrant().Efectius()->Dia(registre, dia);
                 if (d && !d->LlistaTorns().contains(festiu)) break;
             }
             frame = popup("meqAssigFes", c);
             ASSERT_TRUE(frame);
             ASSERT_TRUE(frame->BotoAssig->isEnabled()) << missatges();
         },
         [&] { assignar(frame); }, assignacions, mostraGraella, [&] { return deNouQuadrant(mostraGraella); }, 96302,
         0, true, true, {}},
        {"group card direct assignment", [&] { preparar04(3030, grup); }, clic04, assignacions, mostra04,
         [&] { return deNouFitxa(3030, grup, "TRegAgent04", mostra04); }, LiteralAssignacioNoDesada, 0, true, true, {}},
        {"agent card direct assignment", [&] { preparar04(3028, mlopez); }, clic04, assignacions, mostra04,
         [&] { return deNouFitxa(3028, mlopez, "TRegAgent04", mostra04); }, LiteralAssignacioNoDesada, 0, true, true, {}},
        {"assignment brought forward",
         [&] {
             ASSERT_TRUE(obrir(3028, jgarcia, "TRegQasAgeTor01"));
             TRegQasAgeTor01* p = paginaQas();
             ASSERT_TRUE(p);
             registre = 0;
             for (int f = 0; f < p->Graella->rowCount() && registre <= 0; ++f) registre = p->IdFila(f);
             ASSERT_GT(registre, 0);
             abans = regMod();
             // A stamp of a second of its own (the program's clock may be a
             // part of a second off the server's), so that a stamp stored
             // tells from the one the row held.
             QTest::qWaitFor([&] {
                 return enter(QStringLiteral("SELECT TIMESTAMPDIFF(SECOND, RegMod, NOW()) FROM reg WHERE RegId=%1")
                                  .arg(registre)) > 1;
             });
         },
         [&] {
             // The row's popup (a right click) and its entry.
             TRegQasAgeTor01* p = paginaQas();
             const QRect r = p->Graella->visualRect(p->Graella->model()->index(p->FilaAssignacio(registre), 1));
             QTest::mousePress(p->Graella->viewport(), Qt::RightButton, {}, r.center());
             ASSERT_TRUE(p->AccioDavant->isVisible());
             p->AccioDavant->trigger();
             if (auto* m = qobject_cast<QMenu*>(p->AccioDavant->parent())) m->hide();
             usuari::Bucle();
         },
         [&] { return regMod() != abans ? 1 : 0; }, mostraQas,
         [&] { return deNouFitxa(3028, jgarcia, "TRegQasAgeTor01", mostraQas); }, 37700, 0, false, true, {}},
        {"calendar saved",
         [&] {
             registre = enter(QStringLiteral("SELECT CalId FROM detcal WHERE CalIdf=30"));
             ASSERT_TRUE(obrir(3034, registre, "TRegCalendari01"));
             QTest::mouseClick(fitxa->BotoCanviar, Qt::LeftButton);
             usuari::Bucle();
             // A name no attempt stored yet: a change to save.
             nom = QStringLiteral("Setmana %1-%2").arg(enter(QStringLiteral("SELECT COUNT(*) FROM reg"))).arg(++intent);
             auto* e = pagina->findChild<QLineEdit*>(QStringLiteral("EditNom"));
             ASSERT_NE(e, nullptr);
             e->setFocus();
             e->selectAll();
             QTest::keyClick(e, Qt::Key_Backspace);
             QTest::keyClicks(e, nom);
         },
         [&] {
             QTest::mouseClick(fitxa->BotoSalvar, Qt::LeftButton);
             usuari::Bucle();
         },
         [&] { return enter(QStringLiteral("SELECT COUNT(*) FROM detcal WHERE CalNom='%1'").arg(nom)); },
         combosCalendari, [&] { return deNouQuadrant(combosCalendari); }, TDetallRegistre::LiteralDesarFallit, 0,
         false, true, {}},
        {"roster imported",
         [&] {
             const QString cami = carpeta.filePath(QStringLiteral("quadrant.xml"));
             PosarDialegFitxerQuadrant([cami](QWidget*, bool, const QString&, const QString&, const QString&,
                                              const QString&) { return cami; });
             if (!QFileInfo::exists(cami)) marc_->Menus().Accio(QStringLiteral("opcioExpQuadrant"))->trigger();
             ASSERT_TRUE(QFileInfo::exists(cami));
             if (base == 0) base = registres(3028);
         },
         [&] { marc_->Menus().Accio(QStringLiteral("opcioImpQuadrant"))->trigger(); },
         [&] { return registres(3028) / base - 1; }, agentsModel, [&] { return deNouQuadrant(agentsModel); }, 30296,
         0, false, true, {}},
        {"roster settings saved at its close",
         [&] {
             // The window remembers its state (the options' box, the tab
             // left), and its period moves on a step.
             vista(TEfectius2::VistaOpcions);
             auto* recordar = quadrant_->findChild<QCheckBox*>(QStringLiteral("CBDarrerEstat"));
             ASSERT_NE(recordar, nullptr);
             if (!recordar->isChecked())
                 QTest::mouseClick(recordar, Qt::LeftButton, {}, QPoint(6, recordar->height() / 2));
             vista(TEfectius2::VistaGraella);
             ASSERT_TRUE(quadrant_->Opcions()->RECEST);
             auto* dates = quadrant_->findChild<TFQuaOpcDates*>();
             ASSERT_NE(dates, nullptr);
             QTest::mouseClick(dates->BotoAva, Qt::LeftButton);
             usuari::Bucle();
             nom = quadrant_->Periode()->EscriureOpcions().join(u'#');
         },
         [&] { obrirQuadrantDeNou(); }, [&] { return enter(periodeDesat(nom)); },
         [&] { return text(quadrant_ ? quadrant_->Periode()->EscriureOpcions().join(u'#') : QString()); },
         // What a window opened anew starts from: what is stored.
         [&] { return text(valor(periodeDesat(QString()))); }, 700434, 0, false, false,
         [&](TConnexioBD& c) {
             QSqlQuery q(c.bd());
             return q.exec(periodeDesat(nom)) && q.next() && q.value(0).toInt() == 1;
         }},
        {"duplicate removed at load",
         [&] {
             // A repeat of a sample assignment, older than it, both marked
             // as the one-day rows of direct edits: the roster's load
             // deletes it.
             const int original = enter(QStringLiteral("SELECT MIN(AgeCicId) FROM detagecic WHERE AgeCicMod=3105"));
             registre = enter(QStringLiteral("SELECT MAX(RegId) FROM reg")) + 1;
             const int xno = enter(QStringLiteral("SELECT MAX(XnoId) FROM xno"));
             const auto copiar = [&](const char* taula, const QString& on, const QString& canvi) {
                 const QString t = QLatin1String(taula);
                 testdb::ExecutarSql(
                     altra->bd(), {QStringLiteral("CREATE TEMPORARY TABLE c AS SELECT * FROM %1 WHERE %2").arg(t, on),
                                   QStringLiteral("UPDATE c SET %1").arg(canvi),
                                   QStringLiteral("INSERT INTO %1 SELECT * FROM c").arg(t),
                                   QStringLiteral("DROP TEMPORARY TABLE c")});
             };
             copiar("reg", QStringLiteral("RegId=%1").arg(original),
                    QStringLiteral("RegId=%1, RegMod='2020-01-01 00:00:00'").arg(registre));
             testdb::ExecutarSql(altra->bd(), {QStringLiteral("UPDATE detagecic SET AgeCicDir=1 WHERE AgeCicId=%1")
                                                   .arg(original)});
             copiar("detagecic", QStringLiteral("AgeCicId=%1").arg(original),
                    QStringLiteral("AgeCicId=%1").arg(registre));
             copiar("xno", QStringLiteral("XnoOri=%1 AND XnoEst=0").arg(original),
                    QStringLiteral("XnoOri=%1, XnoId=XnoId+%2").arg(registre).arg(xno));
         },
         [&] { obrirQuadrantDeNou(); }, [&] { return 1 - hiEs(registre); },
         [&] { return std::string(quadrant().Grups()->Assignacions()->MultiplePerId(registre) ? "held" : "gone"); },
         // Opened anew, the load would delete it again: the window opened
         // anew starts from what is stored.
         [&] { return std::string(hiEs(registre) ? "held" : "gone"); }, 0, 0, false, false,
         [&](TConnexioBD& c) {
             QSqlQuery q(c.bd());
             return q.exec(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegId=%1").arg(registre)) && q.next() &&
                    q.value(0).toInt() == 0;
         }},
    };
    for (const Escriptor& e : escriptors) {
        for (const bool arriba : {true, false}) {
            SCOPED_TRACE(std::string(e.nom) + (arriba ? ", reply lost" : ", cut before"));
            e.preparar();
            if (HasFatalFailure()) return;
            p_->ui.missatges.clear();
            const int abansAccio = e.desats();
            const std::string vistAbans = e.mostra();
            {
                testdb::ConfirmacioSenseResposta tall(
                    [&altra](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra->bd()); }, arriba, e.quin);
                e.accio();
                ASSERT_TRUE(tall.feta()) << missatges();
                ASSERT_EQ(text(tall.error()), "");
            }
            // One message, by what the read-back found.
            const QStringList dit{arriba ? TextLiteral(e.desat ? e.desat : LiteralCanviRellegit)
                                         : TextLiteral(e.noDesat ? e.noDesat : LiteralCanviNoDesat)};
            EXPECT_EQ(missatges(), text(dit.join(u'\n')));
            quadrant_ = marc_->findChild<TEfectius2*>();
            EXPECT_EQ(e.desats(), abansAccio + (arriba ? 1 : 0));
            const std::string vist = e.mostra();
            if (e.visible) {
                if (arriba) EXPECT_NE(vist, vistAbans) << "what was stored shows";
                else EXPECT_EQ(vist, vistAbans) << "what was there shows";
            }
            const QString pantalla = QStringLiteral("escriptor_incert_%1_%2").arg(QLatin1String(e.nom)).arg(arriba);
            if (QWidget* w = fitxa ? static_cast<QWidget*>(fitxa) : quadrant_) DesarPantalla(*w, pantalla);
            if (e.repetible) {
                e.accio();
                EXPECT_EQ(e.desats(), abansAccio + 1) << "stored once";
                EXPECT_EQ(missatges(), text(dit.join(u'\n'))) << "without a word";
            }
            const std::string vistFinal = e.mostra();
            EXPECT_EQ(e.deNou(), vistFinal) << "the window shows what is stored";
        }
    }
    PosarDialegFitxerQuadrant({});
}

INSTANTIATE_TEST_SUITE_P(Bases, AssignacioSenseServidor, testing::Values("BDZeos", "BDMySQL"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             return std::string(QByteArray(i.param) == "BDZeos" ? "Native" : "Odbc");
                         });

}  // namespace
