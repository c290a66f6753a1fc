// The shift page, the time interval page and the shift class page on real
// cards over the shipped database: the hours counted and the timetable
// checks, the save of a shift with its interval records and its own
// rotation as one change, what the roster model holds afterwards, a failing
// statement that leaves everything as it was, and the class page's round
// trip through the roster model. The name audit runs on every page class
// the program registers.

#include "../records/AuditoriaNoms.h"
#include "../records/FitxaProva.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "common/ConnexioBD.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "pages/RegIntervalTemps01.h"
#include "pages/RegTorn01.h"
#include "pages/RegTornCla01.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"
#include "records/OmplirCamps.h"
#include "roster/Grups.h"
#include "roster/ServeiRegistres.h"
#include "support/UiRegistrada.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The date part is 30 December 1899, day zero of the TDateTime scale, so the value is a bare time
// of day and midnight comes to 0.
TDateTime hora(int h, int m = 0) { return DataHora(QDate(1899, 12, 30), QTime(h, m)); }
// An end earlier than the start is a slot that runs past midnight: parell(22, 0, 6, 0) counts 8
// hours.
TParellHorari parell(int h1, int m1, int h2, int m2) { return {hora(h1, m1), hora(h2, m2)}; }

// ---- the timetable's arithmetic ------------------------------------------------------

struct CasHores {
    const char* nom;
    QList<TParellHorari> treball, descans;
    // Takes the rest pairs off the counted hours; the span and the timetable check below do not
    // depend on it.
    bool menysDescans;
    const char* hores;
    const char* minuts;
    // From the start of the first pair to the end of the last: 08-12 with 16-20 counts 8 hours but
    // spans 12.
    double span;      // work span with gaps
    int comprovacio;  // literal of ComprovarHorari, 0 sound
};

// Runs the page's static functions over plain lists, with no card or database, so a new timetable
// rule can be tried by adding a row.
TEST(HoresTorn, HoursCountedAndTimetableChecks) {
    // A pair from 00:00 to 00:00 stands for an unused slot. It counts 0 hours, not 24, so a whole
    // day cannot be written this way.
    const TParellHorari buit = parell(0, 0, 0, 0);
    // The 24-hour limit is on the span, not on the hours: 08-20 and 22-10 add up to exactly 24,
    // but run from 08:00 to 10:00 of the next day, 26 hours, and give 29872. A rest is compared by
    // its time of day, so with work from 22:00 to 06:00 a rest at 23:00 passes and one at 02:00
    // gives 29900.
    const QList<CasHores> casos = {
        {"one slot", {parell(8, 0, 15, 0)}, {}, false, "07", "00", 7, 0},
        {"past midnight", {parell(22, 0, 6, 0)}, {}, false, "08", "00", 8, 0},
        {"split", {parell(8, 0, 12, 0), parell(16, 0, 20, 0)}, {}, false, "08", "00", 12, 0},
        {"work less rest", {parell(8, 0, 16, 0)}, {parell(12, 0, 12, 30)}, true, "07", "30", 8, 0},
        {"rest outside work", {parell(8, 0, 12, 0)}, {parell(13, 0, 14, 0)}, false, "04", "00", 4, 29900},
        {"rest in a night slot", {parell(22, 0, 6, 0)}, {parell(23, 0, 23, 30)}, false, "08", "00", 8, 0},
        {"rest after midnight is a time of day", {parell(22, 0, 6, 0)}, {parell(2, 0, 2, 30)}, false, "08", "00", 8, 29900},
        {"no work", {buit, buit}, {}, false, "00", "00", 0, 29871},
        {"empty pairs count nothing", {parell(8, 0, 15, 0), buit}, {buit}, true, "07", "00", 7, 0},
        {"empty rest is not checked", {parell(8, 0, 12, 0)}, {buit}, false, "04", "00", 4, 0},
        {"span over 24 hours", {parell(8, 0, 20, 0), parell(22, 0, 10, 0)}, {}, false, "24", "00", 26, 29872},
        {"rest span over 24 hours", {parell(0, 0, 23, 0)}, {parell(1, 0, 23, 0), parell(2, 0, 3, 0)}, false, "23", "00", 23, 29872},
    };
    for (const CasHores& c : casos) {
        SCOPED_TRACE(c.nom);
        double v = TRegTorn01::TotalHores(c.treball, false);
        // For "work less rest" this is 8 - 0.5 = 7.5, which has to come out as "07" and "30".
        if (c.menysDescans) v -= TRegTorn01::TotalHores(c.descans, false);
        // The hours are not wrapped at a day: a total of 24 gives "24", not "00".
        const auto [h, m] = TRegTorn01::HoresMinuts(v);
        EXPECT_EQ(h, QLatin1String(c.hores));
        EXPECT_EQ(m, QLatin1String(c.minuts));
        EXPECT_DOUBLE_EQ(TRegTorn01::TotalHores(c.treball, true), c.span);
        EXPECT_EQ(TRegTorn01::ComprovarHorari(c.treball, c.descans), c.comprovacio);
    }
}

// The text has no fixed width: leading zeros are dropped, so 0x00A0B0 becomes $a0b0, while 0 keeps
// one digit.
TEST(HoresTorn, ColoursAreDollarAndLowerCaseHex) {
    EXPECT_EQ(TRegTorn01::TextColor(255), QStringLiteral("$ff"));
    EXPECT_EQ(TRegTorn01::TextColor(0xFFFFFF), QStringLiteral("$ffffff"));
    EXPECT_EQ(TRegTorn01::TextColor(0x00A0B0), QStringLiteral("$a0b0"));
    EXPECT_EQ(TRegTorn01::TextColor(0), QStringLiteral("$0"));
}

// ---- pages on real cards --------------------------------------------------------------


class ProvaPaginaTorn : public ProvaFitxa {
protected:
    // Builds the service and the roster model on the card's own connection, then hands the frame a
    // plain pointer to the model. The base goes first because the connection, the literals and the
    // metadata come from it.
    void SetUp() override {
        ProvaFitxa::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns from that function alone, so it has
        // to be tested here before the fixture is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The sample roster's classes known by their fixed identifier.
        ClasseTotal = enter(QStringLiteral("SELECT TclId FROM dettcl WHERE TclIdf=3"));
        ClasseVacances = enter(QStringLiteral("SELECT TclId FROM dettcl WHERE TclIdf=2"));
        // enter() gives 0 when no row is found, so a sample database without these classes stops
        // here and not in some later comparison.
        ASSERT_GT(ClasseTotal, 0);
        ASSERT_GT(ClasseVacances, 0);
        // The same connection as the card's: a model on another one makes the save refuse, as
        // ModelOnAnotherConnectionRefusesTheSave shows.
        servei_ = std::make_unique<TServeiRegistres>(marc_.detReg.get(), marc_.connexio.get());
        grups_ = std::make_unique<TGrups>(2, QString(), DataHoraLocal(), marc_.literals.get(), servei_.get());
        // The frame holds a raw pointer and the fixture owns the model, so TearDown clears the
        // pointer before the model goes.
        marc_.grups = grups_.get();
        RegistrarPagines();
        // The modules of shifts, shift classes, time intervals and rotations; the test for
        // membership keeps a module that is already enabled from being listed twice.
        for (int m : {3105, 3106, 3223, 3224})
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        marc_.posarUi(&ui_);
        // A static member, so a colour chooser set by one test would otherwise still be in place
        // for the next.
        TRegTorn01::DemanarColor = {};
    }
    // The order matters: cards close while the model and the messages still exist, the frame's
    // pointers are cleared, the model goes before the service it was built on, and the base comes
    // last because it holds the connection.
    void TearDown() override {
        tancarFitxes();
        marc_.posarUi(nullptr);
        marc_.grups = nullptr;
        grups_.reset();
        servei_.reset();
        ProvaFitxa::TearDown();
    }

    // Gives null when the card has no such page or the page is of another class, so callers check
    // it before use.
    static TRegTorn01* paginaTorn(TDetallRegistre* f) { return dynamic_cast<TRegTorn01*>(pagina(f, "TRegTorn01")); }
    static TRegTornCla01* paginaClasse(TDetallRegistre* f) { return dynamic_cast<TRegTornCla01*>(pagina(f, "TRegTornCla01")); }
    // The ASSERT returns from this helper alone: the test is marked as failed but carries on after
    // the call.
    static void text(TReg* p, const char* nom, const QString& t) {
        auto* e = control<QLineEdit>(p, nom);
        ASSERT_NE(e, nullptr) << nom;
        e->setText(t);
    }
    // setChecked() does not emit clicked(), so the signal is sent by hand for handlers that wait
    // for a user's click.
    static void marcar(TReg* p, const char* nom) {
        auto* b = control<QAbstractButton>(p, nom);
        ASSERT_NE(b, nullptr) << nom;
        b->setChecked(true);
        emit b->clicked(true);
    }
    // Pairs are numbered from 1, and the selector's last argument picks the start (true) or the
    // end (false). The hours are recalculated at the end so that EditNumHor and EditNumMin match
    // the new times.
    static void posarHora(TRegTorn01* p, bool treball, int n, int h1, int m1, int h2, int m2) {
        ASSERT_NE(p->Selector(treball, n, true), nullptr) << n;
        p->Selector(treball, n, true)->setValor(hora(h1, m1));
        p->Selector(treball, n, false)->setValor(hora(h2, m2));
        p->CalcularHores();
    }
    // A missing control gives an empty text, so the comparison fails with a readable message
    // instead of a crash on null.
    static QString valor(TReg* p, const char* nom) {
        auto* e = control<QLineEdit>(p, nom);
        return e ? e->text() : QString();
    }
    // The first row read as a number. No row, NULL or a text that is not a number gives 0, which
    // the tests use as "no such record".
    int enter(const QString& sql) const { return files(sql).value(0).toInt(); }
    // The times of a shift's active links in their order: tipus 3530 is work and 3532 is rest.
    QStringList intervals(int torn, int tipus) const {
        QStringList r;
        for (const QString& id : files(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=%2 AND XnoEst=0 "
                                                      "ORDER BY XnoOrd").arg(torn).arg(tipus))) {
            const QStringList f = files(QStringLiteral("SELECT HorIni, HorFin FROM dethor WHERE HorId=%1").arg(id));
            // A link whose interval record is gone leaves a visible entry, so it cannot pass for a
            // shift with fewer slots.
            r << (f.isEmpty() ? QStringLiteral("missing ") + id : f.join(QLatin1Char(' ')));
        }
        return r;
    }
    // A new shift 08-12 and 16-20 with a break 10:00-10:30, counted less its break.
    TDetallRegistre* nouTorn(const QString& nom, const QString& alt) {
        // Identifier 0 with mode 1 opens a card for a new record. It is returned filled in but not
        // saved, so a test can still alter it; 4 + 4 hours less the half hour of break make 7.5.
        TDetallRegistre* f = obrir(0, 3105, 1);
        if (!f) return nullptr;
        TRegTorn01* p = paginaTorn(f);
        if (!p) return nullptr;
        text(p, "EditNom", nom);
        text(p, "EditAlt", alt);
        marcar(p, "RBHorPar");
        marcar(p, "CheckAvan");
        marcar(p, "RBTre");
        posarHora(p, true, 1, 8, 0, 12, 0);
        posarHora(p, true, 2, 16, 0, 20, 0);
        posarHora(p, false, 1, 10, 0, 10, 30);
        return f;
    }
    // Row counts in one text, to compare before and after a save. A row changed in place does not
    // show here, so tests that expect an untouched record also read its values.
    QString taules() const {
        QStringList r;
        for (const char* t : {"dettor", "dethor", "detrot", "xno", "reg"})
            r << QStringLiteral("%1=%2").arg(QLatin1String(t)).arg(enter(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))));
        return r.join(QLatin1Char(' '));
    }
    // Makes the next such statement on the table fail inside the database itself. Each engine has
    // its own way to raise the error. The trigger name is fixed, so it has to be dropped before
    // another one is created.
    void disparadorQueFalla(const QString& taula, const QString& accio) {
        if (GetParam() == BD_SQLITE)
            exec({QStringLiteral("CREATE TRIGGER prova_falla BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'prova'); END")
                      .arg(accio, taula)});
        else
            exec({QStringLiteral("CREATE TRIGGER prova_falla BEFORE %1 ON %2 FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'prova'").arg(accio, taula)});
    }

    // Declared before grups_, which keeps a pointer to it: members are destroyed in reverse order,
    // so the model would go first even without TearDown.
    std::unique_ptr<TServeiRegistres> servei_;
    std::unique_ptr<TGrups> grups_;
    testdb::UiRegistrada ui_{1};
    int ClasseTotal = 0, ClasseVacances = 0;
    int nombre(const char* taula) const { return enter(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(taula))); }
};

TEST_P(ProvaPaginaTorn, EveryRegisteredPageClassHasTheNamesItsMetadataGives) {
    RegistrarPagines();
    // Counts the classes really audited: with an empty registry the loop would find no fault and
    // the test would pass without testing anything.
    int auditades = 0;
    for (const QString& classe : ClassesPagina()) {
        const TFabricaPagina fabrica = ClassePagina(classe);
        // A name registered without a factory cannot be built, so it is passed over and not
        // counted.
        if (!fabrica) continue;
        ++auditades;
        // The audit receives a function that builds the page, without a parent, and not a page
        // already made.
        const QStringList faltes = AuditarNomsClasse([&fabrica] { return qobject_cast<TReg*>(fabrica(nullptr)); });
        EXPECT_EQ(faltes, QStringList()) << classe.toStdString();
    }
    EXPECT_GE(auditades, 3);
}

TEST_P(ProvaPaginaTorn, ShiftSavesItsSlotsAndOwnRotationAndTheModelTakesThem) {
    // Taken before the first save, as the base for the later counts: 2 work slots and 1 break add
    // 3 interval records, and the shift adds 1 rotation.
    const int horaris = nombre("dethor"), rotacions = nombre("detrot");
    TDetallRegistre* f = nouTorn(QStringLiteral("Prova matí"), QStringLiteral("PM"));
    ASSERT_NE(f, nullptr);
    TRegTorn01* p = paginaTorn(f);
    EXPECT_EQ(valor(p, "EditNumHor"), QStringLiteral("07"));
    EXPECT_EQ(valor(p, "EditNumMin"), QStringLiteral("30"));
    // The model's stamp before the save; it must have grown afterwards, which is how a change of
    // the model is noticed.
    const quint64 revisio = grups_->Revisio();
    f->BotoSalvarClick();
    ASSERT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(p->Element->Mode, 0);
    // TorNmi is in minutes: 7.5 hours are 450. The colour left untouched is 16777215, white.
    EXPECT_EQ(files(QStringLiteral("SELECT TorNom, TorAlt, TorCom, TorNmi, TorTot, TorCol FROM dettor WHERE TorId=%1").arg(id)),
              QStringList({QStringLiteral("Prova matí|PM|1|450|0|16777215")}));
    EXPECT_EQ(intervals(id, 3530).size(), 2);
    EXPECT_EQ(intervals(id, 3532).size(), 1);
    // With RBTre marked, the shift is linked to the class whose fixed identifier is 3.
    EXPECT_EQ(enter(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3106").arg(id)), ClasseTotal);
    // The roster model: the shift with its slots, its one-day rotation "0".
    EXPECT_GT(grups_->Revisio(), revisio);
    const TTorn* t = grups_->Torn(id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->horaris.size(), 2u);
    EXPECT_EQ(t->descansos.size(), 1u);
    EXPECT_TRUE(t->EsDeClasseTotal());
    // The cycle text holds positions in the list of items, not shift identifiers: "0" is one day
    // with the first item, and that item is the shift itself.
    const TRotacio* r = grups_->Cicles()->Rotacions(ModulTorns)->RotacioDeTorn(id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RotRot, QStringLiteral("0"));
    EXPECT_EQ(r->items, QList<int>{id});
    ASSERT_NE(r->Dia(1), nullptr);
    EXPECT_EQ(*r->Dia(1), QList<int>{id});
    EXPECT_EQ(files(QStringLiteral("SELECT RotRot, RotDur FROM detrot WHERE RotId=%1").arg(r->RotId)),
              QStringList({QStringLiteral("0|1")}));
    EXPECT_EQ(enter(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3105 AND XnoEst=0").arg(id)), r->RotId);
    // Listed among the rotations of its class, for the action "TOR".
    EXPECT_TRUE(grups_->Cicles()->Rotacions(ModulTorns)->RotacionsDeClasse(3).contains(qMakePair(QStringLiteral("Prova matí"), r->RotId)));
    // Kept as a number, so that the second save can be seen to reuse this rotation and not to make
    // another.
    const int rotacio = r->RotId;

    // Opened again: the slots, the split timetable and the hours come back.
    tancarFitxes();
    // The earlier card was closed, so f and p are both taken again from the new one.
    f = obrir(id, 3105);
    ASSERT_NE(f, nullptr);
    p = paginaTorn(f);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(control<QAbstractButton>(p, "RBHorPar")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>(p, "RBTre")->isChecked());
    EXPECT_EQ(p->Parells(true), (QList<TParellHorari>{parell(8, 0, 12, 0), parell(16, 0, 20, 0)}));
    EXPECT_EQ(p->Parells(false), (QList<TParellHorari>{parell(10, 0, 10, 30)}));
    EXPECT_EQ(valor(p, "EditNumHor"), QStringLiteral("07"));
    EXPECT_EQ(valor(p, "EditNumMin"), QStringLiteral("30"));
    // The page has no top panel of its own: no empty band above its fields.
    const auto* dalt = p->findChild<QWidget*>(QStringLiteral("PanelCentreDalt"));
    EXPECT_TRUE(!dalt || !dalt->isVisible());
    DesarPantalla(f, QStringLiteral("PaginaTorn_Torn"));

    // A second save replaces the interval records and updates the same rotation.
    const QStringList antics = files(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi IN (3530,3532)").arg(id));
    f->BotoCanviarClick();
    ASSERT_EQ(p->Element->Mode, 2);
    // The first slot now lasts 3 hours: 3 + 4 - 0.5 = 6.5 hours, the 390 minutes expected of the
    // model below.
    posarHora(p, true, 1, 9, 0, 12, 0);
    f->BotoSalvarClick();
    ASSERT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    // The former interval records must be deleted outright; unlinking them alone would leave
    // orphan rows in dethor.
    for (const QString& a : antics)
        EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM dethor WHERE HorId=%1").arg(a)), 0) << a.toStdString();
    EXPECT_EQ(intervals(id, 3530).size(), 2);
    // Still 3 above the start: the second save removed 3 records and wrote 3 new ones.
    EXPECT_EQ(nombre("dethor"), horaris + 3);
    EXPECT_EQ(nombre("detrot"), rotacions + 1);
    EXPECT_EQ(grups_->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(id), rotacio);
    EXPECT_EQ(grups_->Torn(id)->horaris.size(), 2u);
    EXPECT_EQ(grups_->Torn(id)->TorNmi, 390);

    // A copy keeps the slots on screen and saves interval records of its own.
    const QStringList origen = intervals(id, 3530) + intervals(id, 3532);
    const QStringList idsOrigen = files(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi IN (3530,3532) ORDER BY XnoDst").arg(id));
    // The button passed as the sender is what tells a copy from an empty new record.
    f->BotoNouClick(f->BotoCopiar);
    TRegTorn01* c = paginaTorn(f);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Element->Mode, 1);
    EXPECT_EQ(c->Parells(true).value(0), parell(9, 0, 12, 0));
    text(c, "EditNom", QStringLiteral("Prova còpia"));
    text(c, "EditAlt", QStringLiteral("PC"));
    f->BotoSalvarClick();
    ASSERT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    const int copia = c->Element->RegId;
    ASSERT_GT(copia, id);
    EXPECT_EQ(intervals(copia, 3530) + intervals(copia, 3532), origen);
    // The original keeps the very same interval identifiers; a copy that took over its links
    // instead of making records would show here.
    EXPECT_EQ(files(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi IN (3530,3532) ORDER BY XnoDst").arg(id)), idsOrigen);
    // Two shifts with 3 interval records each.
    EXPECT_EQ(nombre("dethor"), horaris + 6);
    EXPECT_NE(grups_->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(copia), 0);
}

TEST_P(ProvaPaginaTorn, WholeDayShiftCountsTwentyFourHoursAndSavesNoWorkSlot) {
    TDetallRegistre* f = nouTorn(QStringLiteral("Prova festa"), QStringLiteral("PF"));
    ASSERT_NE(f, nullptr);
    TRegTorn01* p = paginaTorn(f);
    // Marked after a split timetable and a break were filled in, so the test also shows what
    // becomes of times already entered.
    marcar(p, "RBHorTot");
    EXPECT_EQ(valor(p, "EditNumHor"), QStringLiteral("24"));
    EXPECT_EQ(valor(p, "EditNumMin"), QStringLiteral("00"));
    // isVisibleTo() works on a card that was never shown, where isVisible() would be false for
    // every control.
    EXPECT_FALSE(control<QWidget>(p, "ScrollBoxHoraris")->isVisibleTo(p));
    EXPECT_FALSE(control<QAbstractButton>(p, "RBTre")->isChecked());
    // An empty rest pair is not written, which is why no link of type 3532 is expected below.
    posarHora(p, false, 1, 0, 0, 0, 0);
    f->BotoSalvarClick();
    ASSERT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    // The slots 08-12 and 16-20 set earlier are left out of the save, because a whole day has no
    // work slots.
    EXPECT_EQ(intervals(id, 3530), QStringList());
    EXPECT_EQ(intervals(id, 3532), QStringList());
    EXPECT_EQ(enter(QStringLiteral("SELECT TorTot FROM dettor WHERE TorId=%1").arg(id)), 1);
    EXPECT_EQ(enter(QStringLiteral("SELECT TorNmi FROM dettor WHERE TorId=%1").arg(id)), 1440);
}

// The holiday shift of the sample roster: a fixed identifier locks its
// inactive flag and hides New, Copy and Delete; saved, its one-day rotation
// is listed among those of the holiday class (action "FES").
TEST_P(ProvaPaginaTorn, HolidayShiftIsLockedAndItsRotationListedForItsClass) {
    const int festiu = enter(QStringLiteral("SELECT TorId FROM dettor WHERE TorIdf=1"));
    ASSERT_GT(festiu, 0);
    TDetallRegistre* f = obrir(festiu, 3105);
    ASSERT_NE(f, nullptr);
    TRegTorn01* p = paginaTorn(f);
    ASSERT_NE(p, nullptr);
    // The card has to be on screen here: the isVisible() checks that follow would be false for
    // hidden and unshown buttons alike.
    f->show();
    QApplication::processEvents();
    EXPECT_TRUE(control<QAbstractButton>(p, "RBHorTot")->isChecked());
    EXPECT_EQ(valor(p, "EditNumHor"), QStringLiteral("24"));
    EXPECT_FALSE(control<QWidget>(p, "ScrollBoxHoraris")->isVisible());
    EXPECT_FALSE(control<QWidget>(p, "CheckInact")->isEnabled());
    EXPECT_FALSE(f->BotoNou->isVisible());
    EXPECT_FALSE(f->BotoCopiar->isVisible());
    EXPECT_FALSE(f->BotoEliminar->isVisible());
    DesarPantalla(f, QStringLiteral("PaginaTorn_Festiu"));
    // Saved with nothing altered: the save by itself must leave the shift with its one-day
    // rotation.
    f->BotoCanviarClick();
    f->BotoSalvarClick();
    ASSERT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    const TLlistaRotacions* rotacions = grups_->Cicles()->Rotacions(ModulTorns);
    const int rotacio = rotacions->IdRotacioDeTorn(festiu);
    ASSERT_GT(rotacio, 0);
    EXPECT_EQ(rotacions->Rotacio(rotacio)->RotRot, QStringLiteral("0"));
    bool llistada = false;
    // The list holds pairs of name and rotation; the search goes by identifier because names need
    // not be unique.
    for (const auto& [nom, id] : rotacions->RotacionsDeClasse(1)) llistada = llistada || id == rotacio;
    EXPECT_TRUE(llistada);
    // One active link exactly: a save that added a rotation link beside an existing one would give
    // 2.
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoOri=%1 AND XnoXfi=3105 AND XnoEst=0").arg(festiu)), 1);
}

TEST_P(ProvaPaginaTorn, PlusStopsAtEightPairsAndMinusKeepsTheDesignedOnes) {
    TDetallRegistre* f = obrir(0, 3105, 1);
    ASSERT_NE(f, nullptr);
    TRegTorn01* p = paginaTorn(f);
    ASSERT_NE(p, nullptr);
    marcar(p, "RBHorPar");
    marcar(p, "CheckAvan");
    // The second pair ends at 09:00, so the third one, added by the button, comes up as 10:00 to
    // 10:00.
    posarHora(p, true, 2, 8, 0, 9, 0);
    auto* mes = control<QAbstractButton>(p, "BotoHoraMes");
    // From 2 pairs, six clicks reach the limit of 8 and the other four must do nothing.
    for (int i = 0; i < 10; ++i) mes->click();
    EXPECT_EQ(p->NombreParells(true), 8);
    // Each new pair starts an hour after the previous one's end.
    EXPECT_EQ(p->Parells(true).value(2), parell(10, 0, 10, 0));
    // Rows are 24 pixels apart, so the eighth pair lies at 7 * 24 = 168.
    EXPECT_EQ(p->Selector(true, 8, true)->y(), 7 * 24);
    EXPECT_EQ(p->Selector(true, 8, true)->width(), 57);
    EXPECT_EQ(TagControl(mes), 8);
    for (int i = 0; i < 10; ++i) control<QAbstractButton>(p, "BotoDescMes")->click();
    EXPECT_EQ(p->NombreParells(false), 8);
    f->show();
    QApplication::processEvents();
    DesarPantalla(f, QStringLiteral("PaginaTorn_VuitParells"));
    // More clicks than there are pairs to take away: removal has to stop at 2 work pairs and 1
    // rest pair.
    for (int i = 0; i < 10; ++i) control<QAbstractButton>(p, "BotoHoraTreu")->click();
    for (int i = 0; i < 10; ++i) control<QAbstractButton>(p, "BotoDescTreu")->click();
    EXPECT_EQ(p->NombreParells(true), 2);
    EXPECT_EQ(p->NombreParells(false), 1);
}

TEST_P(ProvaPaginaTorn, RefusedTimetableWritesNothing) {
    TDetallRegistre* f = nouTorn(QStringLiteral("Prova tarda"), QStringLiteral("PT"));
    ASSERT_NE(f, nullptr);
    TRegTorn01* p = paginaTorn(f);
    // The break falls in the gap between the slots 08-12 and 16-20, outside working time, so the
    // check gives literal 29900.
    posarHora(p, false, 1, 13, 0, 13, 30);
    // Taken after the fields are filled in and just before the save, so the save alone is
    // measured.
    const QString abans = taules();
    f->BotoSalvarClick();
    EXPECT_EQ(taules(), abans);
    EXPECT_EQ(p->Element->Mode, 1);
    EXPECT_TRUE(ui_.missatges.join('\n').contains(TextLiteral(29900))) << ui_.missatges.join('\n').toStdString();
}

// A statement that fails anywhere in the save (the rotation, the last write;
// an interval record, the first one) leaves tables and model as they were
// and the card in change mode.
TEST_P(ProvaPaginaTorn, FailingStatementLeavesTablesAndModelAsBefore) {
    TDetallRegistre* f = nouTorn(QStringLiteral("Prova nit"), QStringLiteral("PN"));
    ASSERT_NE(f, nullptr);
    TRegTorn01* p = paginaTorn(f);
    f->BotoSalvarClick();
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    const QStringList slotsAbans = intervals(id, 3530);
    const int horaris = nombre("dethor");
    // The rotation fails on UPDATE because the first save has already created it, whereas the
    // interval records are written anew by every save and so fail on INSERT.
    for (const auto& [taula, accio] : {std::pair{"detrot", "UPDATE"}, std::pair{"dethor", "INSERT"}}) {
        SCOPED_TRACE(taula);
        disparadorQueFalla(QLatin1String(taula), QLatin1String(accio));
        f->BotoCanviarClick();
        ASSERT_EQ(p->Element->Mode, 2);
        // Different from the saved 08:00, so a slot written in spite of the failure would show in
        // intervals() even with equal row counts.
        posarHora(p, true, 1, 7, 0, 12, 0);
        const QString abans = taules();
        const quint64 revisio = grups_->Revisio();
        ui_.missatges.clear();
        f->BotoSalvarClick();
        EXPECT_FALSE(ui_.missatges.isEmpty());
        EXPECT_EQ(taules(), abans);
        EXPECT_EQ(intervals(id, 3530), slotsAbans);
        EXPECT_EQ(grups_->Revisio(), revisio);
        EXPECT_EQ(grups_->Torn(id)->horaris.size(), 2u);
        EXPECT_EQ(p->Element->Mode, 2);
        // Dropped before the next round, which creates a trigger of the same name.
        exec({QStringLiteral("DROP TRIGGER prova_falla")});
        // The failed save left the card in change mode; cancelling lets the next round start from
        // BotoCanviarClick again.
        f->BotoCancelarClick();
    }
    // Once the statement passes again, the same change saves.
    f->BotoCanviarClick();
    posarHora(p, true, 1, 7, 0, 12, 0);
    ui_.missatges.clear();
    f->BotoSalvarClick();
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(intervals(id, 3530).size(), 2);
    // Unchanged since the first save: the new records replace the old ones, and the failed
    // attempts left none behind.
    EXPECT_EQ(nombre("dethor"), horaris);
}

TEST_P(ProvaPaginaTorn, MissingRowIsSaidAndNothingWritten) {
    // Records present in reg but without their detail row, one for each of the three pages.
    exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) VALUES (9300050,3105,0,50,0,'A','Sense fila')"),
          QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) VALUES (9300051,3223,0,51,0,'A','Sense fila')"),
          QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) VALUES (9300052,3106,0,52,0,'A','Sense fila')")});
    const QString abans = taules();
    for (const auto& [id, modul] : {std::pair{9300050, 3105}, std::pair{9300051, 3223}, std::pair{9300052, 3106}}) {
        ui_.missatges.clear();
        // The card itself is not used: what counts is that opening it gives the message with the
        // identifier of the record.
        obrir(id, modul);
        EXPECT_TRUE(ui_.missatges.join('\n').contains(QStringLiteral("[1002] : ") + TextLiteral(28013) + QLatin1Char(' ') +
                                                       QString::number(id)))
            << modul << ": " << ui_.missatges.join('\n').toStdString();
        tancarFitxes();
    }
    EXPECT_EQ(taules(), abans);
}

TEST_P(ProvaPaginaTorn, SlotWhoseTimesDoNotParseIsLeftOut) {
    TDetallRegistre* f = nouTorn(QStringLiteral("Prova partit"), QStringLiteral("PP"));
    ASSERT_NE(f, nullptr);
    f->BotoSalvarClick();
    const int id = paginaTorn(f)->Element->RegId;
    ASSERT_GT(id, 0);
    tancarFitxes();
    const int primer = enter(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3530 ORDER BY XnoOrd").arg(id));
    // A NULL start cannot be read as a time, while the slot's link and its end stay in place.
    exec({QStringLiteral("UPDATE dethor SET HorIni=NULL WHERE HorId=%1").arg(primer)});
    const QString abans = taules();
    f = obrir(id, 3105);
    ASSERT_NE(f, nullptr);
    TRegTorn01* p = paginaTorn(f);
    ASSERT_NE(p, nullptr);
    // The readable slot moves up to the first place, and the second designed pair shows as empty.
    EXPECT_EQ(p->Parells(true), (QList<TParellHorari>{parell(16, 0, 20, 0), parell(0, 0, 0, 0)}));
    // Opening the card only reads: the damaged interval record is neither repaired nor deleted.
    EXPECT_EQ(taules(), abans);
}

// The model's writes must join the card's change: a model on another
// connection makes the save refuse, writing nothing.
TEST_P(ProvaPaginaTorn, ModelOnAnotherConnectionRefusesTheSave) {
    // A second connection to the same database, so the model can read the same data but its writes
    // would fall outside the card's transaction.
    std::unique_ptr<TConnexioBD> altra = base_->connect();
    TServeiRegistres serveiAltre(marc_.detReg.get(), altra.get());
    TGrups altre(2, QString(), DataHoraLocal(), marc_.literals.get(), &serveiAltre);
    marc_.grups = &altre;
    TDetallRegistre* f = nouTorn(QStringLiteral("Prova aliena"), QStringLiteral("PX"));
    ASSERT_NE(f, nullptr);
    const QString abans = taules();
    f->BotoSalvarClick();
    EXPECT_FALSE(ui_.missatges.isEmpty());
    EXPECT_EQ(taules(), abans);
    EXPECT_EQ(paginaTorn(f)->Element->Mode, 1);
    // The cards close while the local model is still alive, and the frame gets the fixture's model
    // back before the local one is destroyed.
    tancarFitxes();
    marc_.grups = grups_.get();
}

// The abbreviation takes digits and letters, upper-cased; other keys drop.
TEST_P(ProvaPaginaTorn, AbbreviationKeysAreFiltered) {
    TDetallRegistre* f = obrir(0, 3105, 1);
    ASSERT_NE(f, nullptr);
    f->show();
    QApplication::processEvents();
    auto* alt = control<QLineEdit>(paginaTorn(f), "EditAlt");
    ASSERT_NE(alt, nullptr);
    alt->setFocus();
    QTest::keyClicks(alt, QStringLiteral("a-1 "));
    // Sent as a hand-made event with key code 0, so the filter has to go by the event's text.
    QKeyEvent enye(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ñ"));
    QApplication::sendEvent(alt, &enye);
    QTest::keyClicks(alt, QStringLiteral("b."));
    // From "a-1 " the hyphen and the space drop, leaving A1, and from "b." the B. What the filter
    // makes of ñ is asked of the filter itself.
    EXPECT_EQ(alt->text(), QStringLiteral("A1") + QString(FiltrarTeclaCodi(QChar(0xF1)).tecla) + QStringLiteral("B"));
    // Without this the expected text could hold a null character; ñ must be kept as a letter.
    EXPECT_FALSE(FiltrarTeclaCodi(QChar(0xF1)).tecla.isNull());
}

TEST_P(ProvaPaginaTorn, IntervalPageShowsItsTimes) {
    TDetallRegistre* f = nouTorn(QStringLiteral("Prova matí"), QStringLiteral("PM"));
    ASSERT_NE(f, nullptr);
    f->BotoSalvarClick();
    const int id = paginaTorn(f)->Element->RegId;
    // The first slot by order, 08:00 to 12:00, which is what the interval page has to show.
    const int interval = enter(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3530 ORDER BY XnoOrd").arg(id));
    tancarFitxes();
    f = obrir(interval, 3223);
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegIntervalTemps01*>(pagina(f, "TRegIntervalTemps01"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(aQTime(control<TSelectorDataHora>(p, "HoraIni")->valor()), QTime(8, 0));
    EXPECT_EQ(aQTime(control<TSelectorDataHora>(p, "HoraFin")->valor()), QTime(12, 0));
    DesarPantalla(f, QStringLiteral("PaginaTorn_Interval"));
    tancarFitxes();
    // A new one starts at 06:00 to 14:00.
    f = obrir(0, 3223, 1);
    ASSERT_NE(f, nullptr);
    p = dynamic_cast<TRegIntervalTemps01*>(pagina(f, "TRegIntervalTemps01"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(aQTime(control<TSelectorDataHora>(p, "HoraIni")->valor()), QTime(6, 0));
    EXPECT_EQ(aQTime(control<TSelectorDataHora>(p, "HoraFin")->valor()), QTime(14, 0));
}

TEST_P(ProvaPaginaTorn, ClassPageRoundTripThroughTheModel) {
    TDetallRegistre* f = obrir(0, 3106, 1);
    ASSERT_NE(f, nullptr);
    TRegTornCla01* p = paginaClasse(f);
    ASSERT_NE(p, nullptr);
    // The starting text is in upper case, unlike the lower case that TextColor() gives once a
    // colour is chosen.
    EXPECT_EQ(valor(p, "EditTclCol"), QStringLiteral("$FFFFFF"));
    text(p, "EditTclNom", QStringLiteral("Nits"));
    text(p, "EditTclAlt", QStringLiteral("N"));
    // Stands in for the colour dialog and answers at once. Red is the low byte of the stored
    // number, so QColor(255, 0, 0) becomes 255 and "$ff".
    TRegTorn01::DemanarColor = [](const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); };
    control<QAbstractButton>(p, "BotoTclCol")->click();
    EXPECT_EQ(valor(p, "EditTclCol"), QStringLiteral("$ff"));
    quint64 revisio = grups_->Revisio();
    f->BotoSalvarClick();
    ASSERT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(files(QStringLiteral("SELECT TclNom, TclCol, TclIna FROM dettcl WHERE TclId=%1").arg(id)),
              QStringList({QStringLiteral("Nits|255|0")}));
    ASSERT_NE(grups_->Torns()->Classe(id), nullptr);
    EXPECT_EQ(grups_->Torns()->Classe(id)->TclCol, 255);
    EXPECT_GT(grups_->Revisio(), revisio);
    DesarPantalla(f, QStringLiteral("PaginaTorn_Classe"));
    // Inactive: out of the model; active again: back.
    for (bool inactiva : {true, false}) {
        f->BotoCanviarClick();
        control<QAbstractButton>(p, "CheckTclIna")->setChecked(inactiva);
        // Read again on each turn, because each of the two saves must move the stamp by itself.
        revisio = grups_->Revisio();
        f->BotoSalvarClick();
        ASSERT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
        EXPECT_EQ(enter(QStringLiteral("SELECT TclIna FROM dettcl WHERE TclId=%1").arg(id)), inactiva ? 1 : 0);
        // The row stays in dettcl with its flag; the model alone drops an inactive class, so its
        // lookup gives null.
        EXPECT_EQ(grups_->Torns()->Classe(id) == nullptr, inactiva);
        EXPECT_GT(grups_->Revisio(), revisio);
    }
    tancarFitxes();
    // The total class: no inactive flag, no Delete, New or Copy; its fixed
    // identifier taken by no other class.
    f = obrir(ClasseTotal, 3106);
    ASSERT_NE(f, nullptr);
    p = paginaClasse(f);
    f->show();
    QApplication::processEvents();
    EXPECT_FALSE(control<QWidget>(p, "CheckTclIna")->isEnabled());
    EXPECT_FALSE(f->BotoNou->isVisible());
    EXPECT_FALSE(f->BotoCopiar->isVisible());
    EXPECT_FALSE(f->BotoEliminar->isVisible());
    DesarPantalla(f, QStringLiteral("PaginaTorn_ClasseTotal"));
    tancarFitxes();
    f = obrir(id, 3106);
    p = paginaClasse(f);
    f->BotoCanviarClick();
    // Identifier 3 already belongs to the total class, so the save has to refuse with literal
    // 29912 and stay in change mode.
    text(p, "EditTclIdf", QStringLiteral("3"));
    const QString abans = taules();
    f->BotoSalvarClick();
    EXPECT_TRUE(ui_.missatges.join('\n').contains(TextLiteral(29912))) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(taules(), abans);
    EXPECT_EQ(p->Element->Mode, 2);
}

TEST_P(ProvaPaginaTorn, ClassPageFailingStatementLeavesTableAndModelAsBefore) {
    TDetallRegistre* f = obrir(ClasseVacances, 3106);
    ASSERT_NE(f, nullptr);
    TRegTornCla01* p = paginaClasse(f);
    ASSERT_NE(p, nullptr);
    // Set before the change begins, so the first UPDATE of dettcl that the save sends is refused.
    disparadorQueFalla(QStringLiteral("dettcl"), QStringLiteral("UPDATE"));
    f->BotoCanviarClick();
    text(p, "EditTclNom", QStringLiteral("Vacances d'estiu"));
    const quint64 revisio = grups_->Revisio();
    f->BotoSalvarClick();
    EXPECT_FALSE(ui_.missatges.isEmpty());
    // The name is read back because a failed update leaves the row counts equal in either case;
    // the model must still hold the old name too.
    EXPECT_EQ(files(QStringLiteral("SELECT TclNom FROM dettcl WHERE TclId=%1").arg(ClasseVacances)), QStringList{QStringLiteral("Vacances")});
    EXPECT_EQ(grups_->Torns()->Classe(ClasseVacances)->Nom, QStringLiteral("Vacances"));
    EXPECT_EQ(grups_->Revisio(), revisio);
    EXPECT_EQ(p->Element->Mode, 2);
}

MORV_PROVA_FITXA(ProvaPaginaTorn);

}  // namespace
