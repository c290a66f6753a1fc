// The assignment frame on the shipped roster: hand-overs from the grid,
// saves by dates, by calendar and by selection, a failed save, the assign
// button's state, and an assignment with the tab's own priority that wins
// over the sample roster.
#include "ProvaMarcs.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "controls/Llistes.h"
#include "data/Literals.h"
#include "roster/Calendari.h"
#include "roster/CiclesAssig.h"
#include "roster/Grups.h"
#include "roster/LisQuaAssig.h"
#include "roster/QuaSeleccio.h"
#include "roster/Rotacions.h"
#include "views/FQuaAssig.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <cmath>

namespace {
TDateTime data(int a, int m, int d) { return DataHora(QDate(a, m, d)); }
}  // namespace

class FQuaAssig : public ProvaMarcs {
protected:
    std::unique_ptr<TFQuaAssig> frame() {
        // There is no parent, so the unique_ptr is the only owner. The frame is refreshed before
        // the test gets it.
        auto f = std::make_unique<TFQuaAssig>(nullptr, &model(), opcions_.get());
        f->Actualitzar();
        return f;
    }
    // Chooses the detail holding that object.
    static void detall(TFQuaAssig& f, int objecte) {
        // Looks for the entry by its object's id, as positions in the combo depend on the roster's
        // data. A missing entry is recorded as a failure but does not stop the test.
        for (int i = 0; i < f.ComboDetAss->count(); ++i)
            if (IdObjecte(f.ComboDetAss->objecte(i)) == objecte) {
                f.TriarDetall(i);
                return;
            }
        ADD_FAILURE() << "no detail " << objecte;
    }
    static void accio(TFQuaAssig& f, const QString& codi) {
        // An action's code can be read only once it is chosen, so the entries are chosen one after
        // another until the code matches. That leaves the wanted action selected; if none matches,
        // the last one stays.
        for (int i = 0; i < f.ComboAssig->count(); ++i) {
            f.ComboAssig->setCurrentIndex(i);
            f.TriarAccio(i);
            if (f.Accio() == codi) return;
        }
        ADD_FAILURE() << "no action " << codi.toStdString();
    }
    // Counts rows in the database, not objects in the model, so it proves that a save was written.
    int multiples() { return enter("SELECT COUNT(*) FROM detagecic"); }
    int rotacio(const QString& nom) { return enter("SELECT RotId FROM detrot WHERE RotNom='" + nom + "'"); }
    // The newest multiples of the model, newest last.
    QList<TCicleAssigMul*> nous(int n) {
        // Takes the highest ids as the newest. Callers first check that the count grew by n, since
        // otherwise older assignments would be returned as if they were new.
        QList<int> ids = model().Assignacions()->IdsMultiples();
        std::sort(ids.begin(), ids.end());
        QList<TCicleAssigMul*> r;
        for (int id : ids.mid(ids.size() - n)) r << model().Assignacions()->MultiplePerId(id);
        return r;
    }
    QList<int> tornsDia(int agent, TDateTime dia) {
        // The range is a single day, so the first list of the answer is that day's shifts. An
        // empty answer becomes an empty list.
        const TDiesTorns t = model().TornsAgentDies(agent, false, ModulTorns, dia, dia);
        return t.empty() ? QList<int>() : t.front();
    }
};

TEST_P(FQuaAssig, OneCellSavesOneDayThatTheGridShows) {
    auto f = frame();
    const int jg = agent("JGARCIA");
    const TDateTime dia = data(2026, 3, 10);
    TQuaSel sel;
    sel.AfegirDia(jg, dia);
    f->PrepararAssignacio("TOR", &sel);
    EXPECT_FALSE(f->ModeSeleccio()) << "one cell is an ordinary range";
    EXPECT_EQ(f->DataIni->valor(), dia);
    // The end is compared by day only, because the field's value may carry a time; the start has
    // to match exactly.
    EXPECT_EQ(std::floor(f->DataFin->valor()), dia);
    EXPECT_TRUE(f->CBDataFin->isChecked());
    EXPECT_EQ(f->Objectius(), QList<int>{jg});
    EXPECT_FALSE(f->BotoAssig->isEnabled()) << "no detail yet";
    detall(*f, torn("N"));
    f->EditPri->setText("5");
    ASSERT_TRUE(f->BotoAssig->isEnabled());
    const int abans = multiples();
    const quint64 revisio = model().Revisio();
    // The day must not have the night shift beforehand, or finding it after the save would prove
    // nothing.
    EXPECT_NE(tornsDia(jg, dia), QList<int>{torn("N")});
    f->BotoAssig->click();
    EXPECT_EQ(multiples(), abans + 1);
    const TCicleAssigMul* m = nous(1).front();
    EXPECT_EQ(m->inici, dia);
    EXPECT_EQ(m->fi, dia);
    EXPECT_EQ(m->AgeCicDfx, 1);
    EXPECT_EQ(m->agents, QList<int>{jg});
    // A shift is not stored directly but through a rotation: N is saved under "Nit".
    EXPECT_EQ(m->rotacio, rotacio("Nit")) << "the shift's own rotation";
    EXPECT_EQ(m->AgeCicPri, 5);
    EXPECT_NE(model().Revisio(), revisio);
    // The model answers the new shift for that day: the grid shows it at its
    // next display.
    EXPECT_EQ(tornsDia(jg, dia), QList<int>{torn("N")});
    EXPECT_FALSE(f->BotoAssig->isEnabled()) << "disabled until the form changes";
    EXPECT_TRUE(ui_.missatges.isEmpty());
}

TEST_P(FQuaAssig, SelectionGivesOnePerAgentAndPeriodWithPriorityAndDisplacement) {
    auto f = frame();
    const int a = agent("MLOPEZ"), b = agent("CMUNOZ");
    const TDateTime dia = data(2026, 4, 14);
    TQuaSel sel;
    // Three cells make two periods: the two consecutive days of the first agent join into one, and
    // the second agent has one day. Hence two records are expected, the first ending on dia + 1.
    sel.AfegirDia(a, dia);
    sel.AfegirDia(a, dia + 1);
    sel.AfegirDia(b, dia);
    f->PrepararAssignacio("CTO", &sel);
    ASSERT_TRUE(f->ModeSeleccio());
    EXPECT_FALSE(f->ComboAssig->isEnabled());
    // The preview's columns are the selected days of all agents together, each once: the day
    // shared by both agents does not appear twice.
    EXPECT_EQ(f->DiesPrevisualitzacio(), (QList<int>{int(dia), int(dia) + 1}));
    detall(*f, rotacio("Rotació de tres torns"));
    f->EditPri->setText("6");
    f->EditDespl->setText("2");
    // Setting the text from code does not make the line edit signal that editing finished, so the
    // handler is called by hand.
    f->DesplacamentEditat();
    EXPECT_EQ(f->Desplacament(), 2);
    // The start day counts from 0 and goes back by the displacement: 10 - 2 = 8.
    EXPECT_EQ(f->DiaInicialFila(1), 8) << "10-day rotation moved 2 days";
    // Rotation day 8 of "0.0.1.1.2.2.L.L.L.L" is free: the hint has no shift.
    EXPECT_TRUE(f->HintCella(1, TFQuaAssig::ColPrimerDia).endsWith("MLOPEZ\r\n"));
    EXPECT_TRUE(f->HintCella(1, TFQuaAssig::ColCodi).isEmpty());
    const int abans = multiples();
    f->BotoAssig->click();
    ASSERT_EQ(multiples(), abans + 2);
    // Ordered by id, which here follows the order of the selection: the first agent's record, then
    // the second's.
    const auto m = nous(2);
    EXPECT_EQ(m[0]->agents, QList<int>{a});
    EXPECT_EQ(m[0]->inici, dia);
    EXPECT_EQ(m[0]->fi, dia + 1);
    EXPECT_EQ(m[1]->agents, QList<int>{b});
    EXPECT_EQ(m[1]->fi, dia);
    // Read from the database to show that both values were written, not just kept in the model.
    // The two rows are equal, so their order does not matter.
    const QStringList guardat = files(QString("SELECT AgeCicPri, AgeCicDsp FROM detagecic WHERE AgeCicId IN (%1,%2)")
                                          .arg(m[0]->AgeCicId)
                                          .arg(m[1]->AgeCicId));
    EXPECT_EQ(guardat, (QStringList{"6|2", "6|2"}));
}

// With CalRel 1 the calendar's own first and last day are copied into the assignment and no link
// is kept. With 0 the assignment stays open-ended, its Dfx is 0, and a row in xno ties it to the
// calendar.
TEST_P(FQuaAssig, CalendarsAreStoredAsRangeOrLink) {
    const int cal = calendari("Caps de setmana 2026-2027");
    struct Cas {
        int relatiu;
        int ambCalendari;  // AgeCicCal stored
        int dfx;
    };
    for (const Cas& c : {Cas{1, 0, 1}, Cas{0, 1, 0}}) {
        SCOPED_TRACE(c.relatiu);
        // Changed on the model's object alone, and before the frame is built, so that the frame
        // works with the value of this case from the start.
        model().Calendari(cal)->CalRel = c.relatiu;
        auto f = frame();
        accio(*f, "FES");
        detall(*f, torn("F"));
        const int jp = agent("JPEREZ");
        f->MarcarAgent(jp, true);
        f->BotoAfegirClick();
        EXPECT_EQ(f->Objectius(), QList<int>{jp});
        f->CBCal->setChecked(true);
        // setChecked does not emit clicked, so the click handler has to be called as well.
        f->CBCalClick();
        int index = -1;
        for (int i = 0; i < f->ComboCal->count(); ++i)
            if (IdObjecte(f->ComboCal->objecte(i)) == cal) index = i;
        // Rejects both -1, calendar not found, and 0, so the calendar must be listed after the
        // first entry.
        ASSERT_GT(index, 0);
        f->TriarCalendari(index);
        EXPECT_FALSE(f->DataIni->isEnabled());
        // Counted again in each pass, because the first case leaves its assignment in the same
        // database.
        const int abans = multiples();
        f->BotoAssig->click();
        ASSERT_EQ(multiples(), abans + 1);
        const TCicleAssigMul* m = nous(1).front();
        EXPECT_EQ(enter(QString("SELECT AgeCicCal FROM detagecic WHERE AgeCicId=%1").arg(m->AgeCicId)), c.ambCalendari);
        EXPECT_EQ(m->AgeCicDfx, c.dfx);
        // The expected number serves twice: as the stored AgeCicCal and as the number of link
        // rows, 0 or 1.
        EXPECT_EQ(enter(QString("SELECT COUNT(*) FROM xno WHERE XnoXfi=3538 AND XnoOri=%1").arg(m->AgeCicId)),
                  c.ambCalendari);
        if (c.relatiu) {
            EXPECT_EQ(m->inici, model().Calendari(cal)->Inici());
            EXPECT_EQ(m->fi, model().Calendari(cal)->Fi());
        } else {
            EXPECT_EQ(m->fi, FiObert);
        }
    }
}

TEST_P(FQuaAssig, FailedSaveLeavesNothingAndSaysSo) {
    auto f = frame();
    TQuaSel sel;
    sel.AfegirDia(agent("JGARCIA"), data(2026, 5, 4));
    sel.AfegirDia(agent("MLOPEZ"), data(2026, 5, 4));
    f->PrepararAssignacio("TOR", &sel);
    detall(*f, torn("M"));
    // Both counts come in a single row, so one comparison shows that neither table kept a record
    // of the failed save.
    const QString comptes = "SELECT (SELECT COUNT(*) FROM reg), (SELECT COUNT(*) FROM detagecic)";
    const QStringList abans = files(comptes);
    const int enModel = model().Assignacions()->NombreMultiples();
    const quint64 revisio = model().Revisio();
    // The links cannot be written: the records made before them go too.
    exec({"ALTER TABLE xno RENAME TO xno_fora"});
    f->BotoAssig->click();
    // The table comes back before anything is checked, since the second press further down needs
    // it.
    exec({"ALTER TABLE xno_fora RENAME TO xno"});
    EXPECT_EQ(files(comptes), abans);
    EXPECT_EQ(model().Assignacions()->NombreMultiples(), enModel);
    // An unchanged revision means that nothing relying on it is told of a change that was undone.
    EXPECT_EQ(model().Revisio(), revisio);
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(96302)});
    // Guards the comparison above: if the literal were missing, an empty message would match an
    // empty text.
    EXPECT_FALSE(TextLiteral(96302).isEmpty());
    EXPECT_FALSE(informes_.linies.filter("ASG001").isEmpty());
    EXPECT_TRUE(f->BotoAssig->isEnabled()) << "the user may try again";
    // Once the table is back the same press saves both.
    f->BotoAssig->click();
    EXPECT_EQ(model().Assignacions()->NombreMultiples(), enModel + 2);
}

// Four working days of an office agent in the sample roster, vacation
// chosen, the priority the tab starts with (0) left: saved by selection, the
// vacation is on each of those days in place of the sample's day shift, as
// a later assignment of the same priority wins.
TEST_P(FQuaAssig, SelectionWithTheTabsPriorityWinsOverTheSampleRoster) {
    auto f = frame();
    const int a = agent("CMUNOZ");
    const int dia = torn("D"), vacances = torn("V");
    const TDateTime dilluns = data(2026, 12, 14);
    TQuaSel sel;
    // Monday to Thursday, consecutive days of one agent, so the four cells are expected to give a
    // single record.
    for (int i = 0; i < 4; ++i) {
        // Each day must start with the day shift alone; only then does finding the vacation alone
        // afterwards show that it replaced something.
        ASSERT_EQ(tornsDia(a, dilluns + i), QList<int>{dia}) << "a working day of the sample roster";
        sel.AfegirDia(a, dilluns + i);
    }
    f->PrepararAssignacio("VAC", &sel);
    ASSERT_TRUE(f->ModeSeleccio());
    detall(*f, vacances);
    EXPECT_EQ(f->EditPri->text(), QStringLiteral("0"));
    const int abans = multiples();
    f->BotoAssig->click();
    ASSERT_EQ(multiples(), abans + 1) << ui_.missatges.join('\n').toStdString();
    const TCicleAssigMul* m = nous(1).front();
    EXPECT_EQ(m->AgeCicPri, 0);
    EXPECT_EQ(m->agents, QList<int>{a});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tornsDia(a, dilluns + i), QList<int>{vacances}) << "day " << i;
}

// A rotation from the roster grid's popup over two days of one agent and
// the next day of another: the preview shows, cell by cell, the shifts the
// roster has once the assignments are saved (each selected period starts
// the rotation on its own first day).
TEST_P(FQuaAssig, SelectionPreviewIsWhatIsSaved) {
    auto f = frame();
    const int a = agent("ASANCHEZ"), b = agent("ATORRES");
    const TDateTime dia = data(2026, 12, 16);
    TQuaSel sel;
    sel.AfegirDia(a, dia);
    sel.AfegirDia(a, dia + 1);
    sel.AfegirDia(b, dia + 2);
    f->PrepararAssignacio("CTO", &sel);
    ASSERT_TRUE(f->ModeSeleccio());
    detall(*f, rotacio("Rotació de tres torns"));
    struct Cella {
        int agent;
        TDateTime dia;
        QList<int> torns;
    };
    QList<Cella> previstes;
    // Row 0 is the heading. The two agents over three days give six cells, of which only the three
    // selected ones are kept; the others are not part of what will be saved.
    for (int fila = 1; fila < f->Graella->rowCount(); ++fila)
        for (int k = 0; k < f->DiesPrevisualitzacio().size(); ++k) {
            const int id = IdObjecte(f->Graella->objecte(TFQuaAssig::ColCodi, fila));
            const TDateTime d = f->DiesPrevisualitzacio()[k];
            if (sel.EsSeleccionat(id, d)) previstes.append({id, d, f->TornsCella(fila, TFQuaAssig::ColPrimerDia + k)});
        }
    ASSERT_EQ(previstes.size(), 3);
    // Rows are read in order, so index 2 is the second agent's only cell. Its period starts on the
    // third preview day, yet it shows the rotation's first shift, because the count restarts for
    // each period.
    EXPECT_EQ(previstes[2].torns, QList<int>{torn("M")}) << "the rotation's first day on the agent's own period";
    f->resize(1100, 600);
    f->show();
    QTest::qWait(20);
    DesarPantalla(f.get(), "FQuaAssig-seleccio");
    const int abans = multiples();
    f->BotoAssig->click();
    ASSERT_EQ(multiples(), abans + 2);
    // The expected shifts were copied before the click, so the roster is compared with what the
    // preview had promised and not with a grid refreshed by the save.
    for (const Cella& c : previstes) EXPECT_EQ(tornsDia(c.agent, c.dia), c.torns) << c.agent << " " << c.dia;
}

// Cases that save nothing new run on SQLite only.
// The priority typed key by key from 5: a minus sign waits for the digit
// that completes the number, which brings it to 0, for "-3" and for "−3"
// (U+2212, as typeset texts write it); pasted, the same; a minus sign left
// alone becomes 0 when the field is left. The assignment stores the 0 it
// shows. The arrow keys and the wheel over the field step it within 0 to
// 10, as its arrows do, and the assignment stores what they gave.
TEST_P(FQuaAssig, ANegativePriorityBecomesZeroAndTheKeysAndWheelStepIt) {
    auto f = frame();
    f->resize(1100, 600);
    f->show();
    QApplication::setActiveWindow(f.get());
    // Focus and Tab work only in an active window; without this wait the keys below could miss the
    // field or leave it without its losing focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    detall(*f, torn("N"));
    f->MarcarAgent(agent("JGARCIA"), true);
    f->BotoAfegirClick();
    ASSERT_TRUE(f->BotoAssig->isEnabled());
    TEdit* pri = f->EditPri;
    // Selects everything first, so the first key replaces the old text. Each event carries its
    // character as text, which lets U+2212 through although no key of its own stands for it.
    const auto teclejar = [&](const QString& text) {
        pri->setFocus();
        pri->selectAll();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, pri, c == u'-' ? Qt::Key_Minus : Qt::Key(c.unicode()), QString(c),
                                Qt::NoModifier);
    };
    const QString menys = QString(QChar(0x2212));
    const struct {
        QString text;
        bool enganxat;
    } casos[] = {{"-3", false}, {menys + "3", false}, {"-", false}, {menys, false}, {"-3", true}, {menys + "3", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.text.toStdString() + (c.enganxat ? " pasted" : " typed"));
        // Each case starts again from 5, so a 0 at the end can only come from the input under test
        // and not from the case before.
        teclejar("5");
        ASSERT_EQ(pri->text(), "5");
        if (c.enganxat) {
            QApplication::clipboard()->setText(c.text);
            pri->selectAll();
            QTest::keyClick(pri, Qt::Key_V, Qt::ControlModifier);
        } else {
            teclejar(c.text);
        }
        // Only the lone signs have length 1. They stay as typed while the field has the focus, and
        // Tab is what makes them 0.
        if (c.text.size() == 1) {
            EXPECT_EQ(pri->text(), c.text) << "waits for the number";
            QTest::keyClick(pri, Qt::Key_Tab);
            QApplication::processEvents();
        }
        EXPECT_EQ(pri->text(), "0");
        // The field and its arrows hold the value separately and must agree, or the next step
        // would start from an old number.
        EXPECT_EQ(f->UpDownPri->value(), 0);
    }
    teclejar(menys + "3");
    DesarPantalla(f.get(), "FQuaAssig-prioritat-negativa");
    f->BotoAssig->click();
    const TCicleAssigMul* m = nous(1).front();
    EXPECT_EQ(m->AgeCicPri, 0);
    EXPECT_EQ(enter(QString("SELECT AgeCicPri FROM detagecic WHERE AgeCicId=%1").arg(m->AgeCicId)), 0);

    // The keys and the wheel.
    const auto roda = [&](int graus) {
        const QPoint punt = pri->rect().center();
        QWheelEvent e(punt, pri->mapToGlobal(punt), QPoint(), QPoint(0, graus), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(pri, &e);
    };
    pri->setFocus();
    // The steps form a chain and cannot be reordered: each starts from the value left by the one
    // before, so 0 goes 1, 2, 1, 2, 4, 3. Typing 10 and 0 then sets up the two limits, where a
    // further step changes nothing.
    const struct {
        const char* pas;
        std::function<void()> fer;
        const char* esperat;
    } passos[] = {
        {"Up", [&] { QTest::keyClick(pri, Qt::Key_Up); }, "1"},
        {"Up", [&] { QTest::keyClick(pri, Qt::Key_Up); }, "2"},
        {"Down", [&] { QTest::keyClick(pri, Qt::Key_Down); }, "1"},
        {"wheel up", [&] { roda(120); }, "2"},
        {"wheel up, two notches", [&] { roda(240); }, "4"},
        {"wheel down", [&] { roda(-120); }, "3"},
        {"10 typed, Up", [&] { teclejar("10"); QTest::keyClick(pri, Qt::Key_Up); }, "10"},
        {"wheel up at 10", [&] { roda(120); }, "10"},
        {"0 typed, Down", [&] { teclejar("0"); QTest::keyClick(pri, Qt::Key_Down); }, "0"},
        {"wheel down at 0", [&] { roda(-120); }, "0"},
        {"Up three times", [&] { for (int i = 0; i < 3; ++i) QTest::keyClick(pri, Qt::Key_Up); }, "3"},
    };
    for (const auto& p : passos) {
        p.fer();
        EXPECT_EQ(pri->text(), p.esperat) << p.pas;
        EXPECT_EQ(f->UpDownPri->value(), QString(p.esperat).toInt()) << p.pas;
    }
    // A new target changes the form, which enables the button again after the save above.
    f->MarcarAgent(agent("MLOPEZ"), true);
    f->BotoAfegirClick();
    ASSERT_TRUE(f->BotoAssig->isEnabled());
    f->BotoAssig->click();
    const TCicleAssigMul* n = nous(1).front();
    ASSERT_NE(n->AgeCicId, m->AgeCicId);
    EXPECT_EQ(n->AgeCicPri, 3);
    EXPECT_EQ(enter(QString("SELECT AgeCicPri FROM detagecic WHERE AgeCicId=%1").arg(n->AgeCicId)), 3);
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
}

// Googletest instantiates parameterised suites by fixture class, so a class of its own lets these
// cases run with a different list of databases.
class FQuaAssigSqlite : public FQuaAssig {};

TEST_P(FQuaAssigSqlite, ShiftWithoutItsOwnRotationSaysSo) {
    auto f = frame();
    // Clearing origen in the model leaves shift T without a rotation of its own to be saved under.
    // The save must then stop with its message, add no row and leave the button enabled, unlike
    // after a successful save.
    model().Cicles()->Rotacions(ModulTorns)->RotacioDeTorn(torn("T"))->origen = 0;
    TQuaSel sel;
    sel.AfegirDia(agent("JGARCIA"), data(2026, 5, 5));
    f->PrepararAssignacio("TOR", &sel);
    detall(*f, torn("T"));
    const int abans = multiples();
    f->BotoAssig->click();
    EXPECT_EQ(multiples(), abans);
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(96301)});
    EXPECT_TRUE(f->BotoAssig->isEnabled());
}

TEST_P(FQuaAssigSqlite, AssignButtonNeedsDetailTargetAndNoPendingSave) {
    auto f = frame();
    const int jg = agent("JGARCIA");
    EXPECT_FALSE(f->BotoAssig->isEnabled());
    detall(*f, torn("M"));
    EXPECT_FALSE(f->BotoAssig->isEnabled()) << "no target";
    f->MarcarAgent(jg, true);
    f->BotoAfegirClick();
    EXPECT_TRUE(f->BotoAssig->isEnabled());
    f->Graella->setCheckBox(TFQuaAssig::ColCheck, 1, true);
    f->BotoTreureClick();
    EXPECT_FALSE(f->BotoAssig->isEnabled()) << "the target went";
    EXPECT_TRUE(f->Objectius().isEmpty());
    f->MarcarAgent(jg, true);
    f->BotoAfegirClick();
    f->BotoNetClick();
    EXPECT_FALSE(f->BotoAssig->isEnabled()) << "cleared";

    // A rotation: the preview, then a save keeps the button off until the
    // form changes.
    accio(*f, "CTO");
    detall(*f, rotacio("Guàrdies de 24 hores"));
    f->MarcarTotsAgents(true);
    f->resize(1100, 600);
    f->show();
    QTest::qWait(20);
    DesarPantalla(f.get(), "FQuaAssig-agents");
    f->BotoAfegirClick();
    EXPECT_GE(f->Objectius().size(), 20);
    EXPECT_EQ(f->LimitDesplacament(), 2);
    f->EditDespl->clear();
    QTest::keyClicks(f->EditDespl, "a-1b");
    EXPECT_EQ(f->EditDespl->text(), "-1") << "digits and the sign only";
    f->EditDespl->setText("5");
    EXPECT_FALSE(f->DesplacamentEditat());
    // The field goes back to the last accepted value, 0. The "-1" typed before was never passed to
    // DesplacamentEditat, so it does not count as accepted.
    EXPECT_EQ(f->EditDespl->text(), "0") << "beyond the limit: the displacement taken before";
    // The limit of 2 holds in both directions, so the message names -2 and 2 along with the unit
    // chosen.
    EXPECT_EQ(ui_.missatges.value(ui_.missatges.size() - 1),
              TextLiteral(700370).replace("%1", "-2").replace("%2", "2").replace("%3", f->ComboUni->currentText()));
    f->EditPri->setText("12");
    f->PrioritatEditada();
    // A priority above the range is cut to 10, whereas a displacement beyond its limit is refused
    // and undone.
    EXPECT_EQ(f->EditPri->text(), "10");
    EXPECT_TRUE(f->PanelDesp2->isVisibleTo(f.get()));
    f->resize(1100, 600);
    f->show();
    QTest::qWait(20);
    DesarPantalla(f.get(), "FQuaAssig");
    f->Graella->setRowCount(f->Graella->rowCount());
    f->BotoAssig->click();
    EXPECT_FALSE(f->BotoAssig->isEnabled());
    f->MarcarAgent(agent("JGARCIA"), true);
    f->BotoAfegirClick();
    EXPECT_TRUE(f->BotoAssig->isEnabled()) << "the form changed";
}

TEST_P(FQuaAssigSqlite, OneDisplacementPerRow) {
    auto f = frame();
    accio(*f, "CTO");
    detall(*f, rotacio("Rotació de tres torns"));
    const int a = agent("JGARCIA"), b = agent("MLOPEZ");
    f->MarcarAgent(a, true);
    f->MarcarAgent(b, true);
    f->BotoAfegirClick();
    f->CBDesp->setChecked(true);
    f->CBDespClick();
    EXPECT_FALSE(f->Graella->isColumnHidden(TFQuaAssig::ColDespl));
    EXPECT_FALSE(f->PanelDesp->isVisibleTo(f.get())) << "no general displacement";
    f->Graella->setCell(TFQuaAssig::ColDespl, 1, "3");
    // The rotation has 10 days, so 12 is refused and the cell goes back to 0, while the 3 of the
    // first row stays and gives start day 10 - 3 = 7.
    f->Graella->setCell(TFQuaAssig::ColDespl, 2, "12");
    EXPECT_EQ(f->Graella->cell(TFQuaAssig::ColDespl, 2), "0") << "beyond the rotation";
    EXPECT_EQ(f->DesplacamentFila(1), 3);
    EXPECT_EQ(f->DiaInicialFila(1), 7);
    f->BotoAssig->click();
    const TCicleAssigMul* m = nous(1).front();
    EXPECT_EQ(m->agents, (QList<int>{a, b}));
    // Agents sharing the same dates go into one record, so the displacement cannot be stored
    // there: it is kept in each agent's link row, read here in the order of the agents.
    EXPECT_EQ(files(QString("SELECT XnoAtr FROM xno WHERE XnoXfi=3523 AND XnoOri=%1 ORDER BY XnoOrd").arg(m->AgeCicId)),
              (QStringList{"3", "0"}));
}

MORV_PROVA_CONTROLS(FQuaAssig);
INSTANTIATE_TEST_SUITE_P(Bd, FQuaAssigSqlite, testing::Values(int(BD_SQLITE)), testdb::kindName);
