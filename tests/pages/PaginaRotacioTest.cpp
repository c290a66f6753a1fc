// The rotation page: its length rules and grid cells, the grid drawn and
// clicked on a real card, saves through the card's change into the tables
// and the roster model (day links in first-use order, the cycle text, the
// model's stamp), a failed statement that leaves everything as it was, the
// validation of the length, a row that is missing, and a shift's own
// rotation that shows no editing buttons.

#include "RotacioCalendariProva.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "controls/Llistes.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "pages/RegRotacio01.h"
#include "records/DetallRegistre.h"
#include "records/RegExt.h"
#include "roster/Grups.h"
#include "roster/Rotacions.h"

#include <QTest>

namespace {

using Cella = TRegRotacio01::TipusCella;

TEST(RotacioDies, LengthInDaysOfTheNumberAndUnit) {
    struct Cas {
        const char* nombre;
        const char* unitat;
        int dies;
    } casos[] = {
        {"9", "D", 9},     {"14", "D", 14},   {"2", "S", 14},   {"4", "S", 28},  {"1", "S", 7},
        {"0", "D", 28},    {"0", "S", 28},    {"x", "D", 28},   {"", "S", 28},   {"-3", "D", 28},
        {"366", "D", 366}, {"400", "D", 366}, {"52", "S", 364}, {"53", "S", 366}, {"60", "S", 366},
        // Any unit other than days counts as weeks.
        {"2", "M", 14},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(TRegRotacio01::DiesDe(QLatin1String(c.nombre), QLatin1String(c.unitat)), c.dies)
            << c.nombre << ' ' << c.unitat;
}

TEST(RotacioDies, CellKindsAndWeekends) {
    struct Cas {
        int columna, fila, mode, dies;
        Cella tipus;
        int dia;
    } casos[] = {
        {0, 0, 2, 7, Cella::NumeroDia, 1},  {0, 1, 2, 7, Cella::Torn, 1},      {6, 1, 2, 7, Cella::Torn, 7},
        {7, 1, 2, 7, Cella::Fora, 8},       {1, 2, 2, 30, Cella::NumeroDia, 30}, {2, 3, 2, 30, Cella::Fora, 31},
        {0, 0, 4, 30, Cella::Mes, 1},       {0, 1, 4, 30, Cella::DiaSetmana, 1}, {0, 2, 4, 30, Cella::DiaMes, 1},
        {27, 3, 4, 30, Cella::Torn, 28},    {1, 7, 4, 30, Cella::Torn, 30},    {2, 4, 4, 30, Cella::Fora, 31},
    };
    for (const Cas& c : casos) {
        EXPECT_EQ(TRegRotacio01::TipusDeCella(c.columna, c.fila, c.mode, c.dies), c.tipus) << c.columna << ',' << c.fila;
        EXPECT_EQ(TRegRotacio01::DiaCella(c.columna, c.fila, c.mode), c.dia);
    }
    // Mode 2: by column and first weekday; mode 4: by the date.
    EXPECT_FALSE(TRegRotacio01::CapDeSetmana(4, 2, 1, {}));
    EXPECT_TRUE(TRegRotacio01::CapDeSetmana(5, 2, 1, {}));
    EXPECT_TRUE(TRegRotacio01::CapDeSetmana(6, 2, 1, {}));
    EXPECT_TRUE(TRegRotacio01::CapDeSetmana(2, 2, 4, {}));  // starting on Thursday, column 2 is Saturday
    EXPECT_TRUE(TRegRotacio01::CapDeSetmana(0, 4, 1, QDate(2026, 3, 7)));
    EXPECT_FALSE(TRegRotacio01::CapDeSetmana(5, 4, 1, QDate(2026, 3, 6)));
}

TEST(RotacioDies, CellSizesOfTheGrid) {
    using Mides = TRegRotacio01::TMidesCelles;
    struct Cas {
        int W, H, columnes, files;
        Mides mides;
        int ampleMinim = 20, altMinim = 21;
    } casos[] = {
        // One line of a week in a roomy grid: rows a + 1 high, the spare
        // pixels to the first columns.
        {700, 400, 7, 2, {100, 0, 101}},
        {703, 400, 7, 2, {100, 2, 101}},
        // Rows too low for a + 1: rows r high, and as wide when narrower.
        {700, 100, 7, 2, {48, 0, 48}},
        {700, 200, 7, 2, {98, 0, 98}},
        // 53 weeks, 14 lines: the least sizes, or what the texts need.
        {720, 300, 28, 28, {20, 0, 21}},
        {720, 300, 28, 28, {27, 0, 23}, 27, 23},
        // Wide enough for more than the least width: its pixels spread.
        {800, 2000, 28, 28, {28, 15, 29}, 27, 23},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(TRegRotacio01::MidesCelles(c.W, c.H, c.columnes, c.files, c.ampleMinim, c.altMinim), c.mides)
            << c.W << "x" << c.H << " " << c.columnes << "/" << c.files;
}

class PaginaRotacio : public ProvaRotacioCalendari {
protected:
    TRegRotacio01* obrirRotacio(TDetallRegistre*& f, int id, int mode = 0) {
        f = obrir(id, ModulRotacions, mode);
        return f ? dynamic_cast<TRegRotacio01*>(pagina(f, "TRegRotacio01")) : nullptr;
    }
    static void triarTorn(TRegRotacio01* p, int torn) {
        auto* combo = control<TComboBox>(p, "ComboTor");
        combo->setCurrentIndex(combo->findData(torn, RolsControl::Objecte));
        p->ComboTorSelect();
    }
    // A length typed and its field left (the length applies then).
    static void durada(TRegRotacio01* p, const QString& nombre, const char* unitat) {
        seleccionarPerAlt(control<TComboBox>(p, "ComboUniDur"), QLatin1String(unitat));
        control<TEdit>(p, "EditDur")->setText(nombre);
        p->EditDurExit();
    }
    // Clicks the shift cell of a day as the user does.
    static void clicarDia(TRegRotacio01* p, int dia) {
        auto* g = control<TAdvStringGrid>(p, "Graella");
        const int col = (dia - 1) % 28, fila = (dia - 1) / 28 * p->ModeGraella() + p->ModeGraella() - 1;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, col)).center());
    }
    QStringList vincles(int rotacio) const {
        return files(QStringLiteral("SELECT XnoOrd, XnoDst FROM xno WHERE XnoXfi = 3224 AND XnoEst = 0 AND XnoOri = %1 "
                                    "ORDER BY XnoOrd")
                         .arg(rotacio));
    }
};

TEST_P(PaginaRotacio, ANewRotationOfShiftsBThenAIsSavedInFirstUseOrder) {
    TDetallRegistre* f = nullptr;
    TRegRotacio01* p = obrirRotacio(f, 0, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 1);
    f->show();
    // A new rotation is one week: 7 free days on one line of 7 columns.
    auto* g = control<TAdvStringGrid>(p, "Graella");
    EXPECT_EQ(g->columnCount(), 7);
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(p->Rotacio()->NombreDies(), 7);
    EXPECT_EQ(control<TEdit>(p, "EditDur")->text(), "1");
    EXPECT_EQ(altElement(control<TComboBox>(p, "ComboUniDur")), "S");
    EXPECT_TRUE(g->isEnabled());
    EXPECT_TRUE(control<QWidget>(p, "PanelRotMod")->isHidden());
    // Only days and weeks are offered.
    EXPECT_EQ(control<TComboBox>(p, "ComboUniDur")->count(), 2);

    control<TEdit>(p, "EditNom")->setText(QStringLiteral("Tarda i mati"));
    durada(p, QStringLiteral("2"), "S");
    EXPECT_EQ(g->columnCount(), 14);
    triarTorn(p, rotcal::Tarda);
    clicarDia(p, 1);
    clicarDia(p, 3);
    triarTorn(p, rotcal::Mati);
    clicarDia(p, 2);
    clicarDia(p, 14);
    // The empty item frees a day.
    triarTorn(p, rotcal::Tarda);
    clicarDia(p, 5);
    triarTorn(p, 0);
    clicarDia(p, 5);
    ASSERT_NE(p->Rotacio()->Dia(1), nullptr);
    EXPECT_EQ(*p->Rotacio()->Dia(1), QList<int>{rotcal::Tarda});
    EXPECT_TRUE(p->Rotacio()->Dia(5)->isEmpty());
    DesarPantalla(f, QStringLiteral("PaginaRotacio_Nova"));

    const quint64 revisio = grups()->Revisio();
    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    // B (Tarda) at position 0 and A (Mati) at 1: in the day links and the text.
    const QString text = "0.1.0.L.L.L.L.L.L.L.L.L.L.1";
    EXPECT_EQ(files(QStringLiteral("SELECT RotRot, RotDur, RotUni, RotMod FROM detrot WHERE RotId = %1").arg(id)),
              QStringList{text + "|14|15002|3105"});
    EXPECT_EQ(vincles(id), (QStringList{QStringLiteral("1|%1").arg(rotcal::Tarda), QStringLiteral("2|%1").arg(rotcal::Mati)}));
    // The model holds the same rotation; its stamp moved.
    const TRotacio* r = grups()->Rotacio(id, ModulTorns);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RotRot, text);
    EXPECT_EQ(r->items, (QList<int>{rotcal::Tarda, rotcal::Mati}));
    EXPECT_EQ(r->RotDur, 14);
    EXPECT_EQ(r->RotNom, "Tarda i mati");
    EXPECT_EQ(r->RotUni, 15002);
    EXPECT_EQ(r->NombreDies(), 14);
    EXPECT_EQ(*r->Dia(2), QList<int>{rotcal::Mati});
    EXPECT_GT(grups()->Revisio(), revisio);
    EXPECT_FALSE(g->isEnabled());

    // Read back through a new card: the page copies the model's days.
    tancarFitxes();
    TRegRotacio01* q = obrirRotacio(f, id);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(control<TEdit>(q, "EditDur")->text(), "2");
    EXPECT_EQ(*q->Rotacio()->Dia(3), QList<int>{rotcal::Tarda});
    EXPECT_EQ(control<TAdvStringGrid>(q, "Graella")->columnCount(), 14);
}

TEST_P(PaginaRotacio, AReferenceDateSetsTheWeekdayAndMonthRows) {
    TDetallRegistre* f = nullptr;
    TRegRotacio01* p = obrirRotacio(f, rotcal::RotMatiTarda);
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    ASSERT_EQ(p->Element->Mode, 2);
    EXPECT_EQ(*p->Rotacio()->Dia(3), QList<int>{rotcal::Tarda});
    durada(p, QStringLiteral("30"), "D");
    auto* g = control<TAdvStringGrid>(p, "Graella");
    EXPECT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->columnCount(), 28);
    // Wednesday 25 February 2026: first weekday 3, the weekday combo locked,
    // four rows a line, the month names spanning their days.
    control<TCheckBox>(p, "CBRef")->setChecked(true);
    p->CBRefClick();
    auto* ref = control<TDateTimePicker>(p, "DataRef");
    ref->setValor(DataHora(QDate(2026, 2, 25)));
    ref->setFormat(QStringLiteral("dd/MM/yyyy"));
    p->DataRefChange();
    EXPECT_EQ(p->ModeGraella(), 4);
    EXPECT_EQ(p->PrimerDia(), 3);
    EXPECT_EQ(altElement(control<TComboBox>(p, "ComboDia")), "3");
    EXPECT_EQ(g->rowCount(), 8);
    EXPECT_EQ(g->columnSpan(0, 0), 4);   // February: 25 to 28
    EXPECT_EQ(g->cell(4, 0), TextLiteral(19006));  // March
    EXPECT_EQ(g->columnSpan(0, 4), 24);  // March 1 to 24 on the first line
    EXPECT_EQ(g->cell(0, 2), "25");
    f->show();
    DesarPantalla(f, QStringLiteral("PaginaRotacio_DataReferencia"));
    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(files(QStringLiteral("SELECT RotDur, RotDax, RotDir FROM detrot WHERE RotId = %1").arg(rotcal::RotMatiTarda)),
              QStringList{"30|1|2011003"});
    const TRotacio* r = grups()->Rotacio(rotcal::RotMatiTarda, ModulTorns);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RotDax, 1);
    EXPECT_EQ(aQDate(r->dataReferencia), QDate(2026, 2, 25));
    EXPECT_EQ(r->RotDir, 2011003);
    EXPECT_EQ(r->RotRot, "0.0.1" + QString(".L").repeated(27));

    // Blanking the date brings two rows a line back.
    ref->setFormat(QStringLiteral(" "));
    ref->setValor(0);
    p->DataEsborrada(0);
    EXPECT_EQ(p->ModeGraella(), 2);
    EXPECT_EQ(g->rowCount(), 4);
}

TEST_P(PaginaRotacio, TotalClassShiftsShareADay) {
    TDetallRegistre* f = nullptr;
    TRegRotacio01* p = obrirRotacio(f, 0, 1);
    ASSERT_NE(p, nullptr);
    auto* doble = control<TCheckBox>(p, "CBDobleTorn");
    triarTorn(p, rotcal::Mati);
    EXPECT_TRUE(doble->isHidden());
    p->GraellaClickCell(1, 0);
    triarTorn(p, rotcal::Guardia);
    EXPECT_FALSE(doble->isHidden());
    doble->setChecked(true);
    // A day holding a shift of another class is replaced.
    p->GraellaClickCell(1, 0);
    EXPECT_EQ(*p->Rotacio()->Dia(1), QList<int>{rotcal::Guardia});
    triarTorn(p, rotcal::Reforc);
    doble->setChecked(true);
    p->GraellaClickCell(1, 0);
    EXPECT_EQ(*p->Rotacio()->Dia(1), (QList<int>{rotcal::Guardia, rotcal::Reforc}));
    // Choosing a shift outside the class hides and clears the check box.
    triarTorn(p, rotcal::Tarda);
    EXPECT_TRUE(doble->isHidden());
    EXPECT_FALSE(doble->isChecked());
    // Not in view mode.
    f->BotoCancelarClick();
}

TEST_P(PaginaRotacio, AFailedStatementLeavesTablesAndModelAsTheyWere) {
    TDetallRegistre* f = nullptr;
    TRegRotacio01* p = obrirRotacio(f, rotcal::RotMatiTarda);
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    ASSERT_EQ(p->Element->Mode, 2);
    triarTorn(p, rotcal::Guardia);
    p->GraellaClickCell(1, 0);
    control<TEdit>(p, "EditNom")->setText(QStringLiteral("Canviada"));
    const QString fila = QStringLiteral("SELECT RotNom, RotRot FROM detrot WHERE RotId = %1").arg(rotcal::RotMatiTarda);
    const QStringList abans = files(fila), vinclesAbans = vincles(rotcal::RotMatiTarda);
    const quint64 revisio = grups()->Revisio();
    const TRotacio* model = grups()->Rotacio(rotcal::RotMatiTarda, ModulTorns);
    const QString textModel = model->RotRot;
    // The cycle text's write, after the detail row and the links, fails.
    if (GetParam() == BD_SQLITE)
        exec({"CREATE TRIGGER no_rot BEFORE UPDATE OF RotRot ON detrot BEGIN SELECT RAISE(ABORT, 'no'); END"});
    else
        exec({"CREATE TRIGGER no_rot BEFORE UPDATE ON detrot FOR EACH ROW BEGIN IF NOT (NEW.RotRot <=> OLD.RotRot) "
              "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'; END IF; END"});
    f->BotoSalvarClick();
    EXPECT_EQ(p->Element->Mode, 2);
    EXPECT_EQ(files(fila), abans);
    EXPECT_EQ(vincles(rotcal::RotMatiTarda), vinclesAbans);
    EXPECT_EQ(grups()->Revisio(), revisio);
    EXPECT_EQ(grups()->Rotacio(rotcal::RotMatiTarda, ModulTorns)->RotRot, textModel);
    // Once the statement works the same save goes through.
    treureTrigger(QStringLiteral("no_rot"));
    ui_.missatges.clear();
    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(files(fila), QStringList{"Canviada|0.1.2.L.L.L.L"});
    EXPECT_EQ(vincles(rotcal::RotMatiTarda),
              (QStringList{QStringLiteral("1|%1").arg(rotcal::Guardia), QStringLiteral("2|%1").arg(rotcal::Mati),
                           QStringLiteral("3|%1").arg(rotcal::Tarda)}));
    EXPECT_GT(grups()->Revisio(), revisio);
}

// A length of 0 or of text is none: the field left shows a length its grid
// shows (0 brought up to 1 day, a text giving back the grid's length), and
// one that the save's check finds there (put in without the field left) is
// refused, the grid as it was, nothing written.
TEST_P(PaginaRotacio, ALengthOfZeroOrTextIsRefusedAndNothingWritten) {
    TDetallRegistre* f = nullptr;
    TRegRotacio01* p = obrirRotacio(f, 0, 1);
    ASSERT_NE(p, nullptr);
    const int rotacions = compta("SELECT COUNT(*) FROM detrot");
    auto* edit = control<TEdit>(p, "EditDur");
    for (const char* text : {"0", "abc"}) {
        durada(p, QLatin1String(text), "D");
        EXPECT_EQ(edit->text(), QStringLiteral("1")) << text;
        EXPECT_EQ(control<TAdvStringGrid>(p, "Graella")->columnCount(), 1) << text;
        edit->setText(QLatin1String(text));
        int camp = 0;
        QString missatge;
        EXPECT_FALSE(p->ComprovarDades(camp, missatge));
        EXPECT_EQ(missatge, TextLiteral(29885));
        EXPECT_EQ(camp, p->Ext->IndexCamp("EditDur"));
        f->BotoSalvarClick();
        EXPECT_EQ(p->Element->Mode, 1);
        EXPECT_EQ(compta("SELECT COUNT(*) FROM detrot"), rotacions);
        EXPECT_EQ(edit->text(), QLatin1String(text));
        EXPECT_EQ(control<TAdvStringGrid>(p, "Graella")->columnCount(), 1) << text;
    }
    // 54 weeks typed stop at 53 (366 days) on leaving the field.
    durada(p, QStringLiteral("54"), "S");
    p->EditDurExit();
    EXPECT_EQ(control<TEdit>(p, "EditDur")->text(), "53");
    EXPECT_EQ(p->Dies(), 366);
}

TEST_P(PaginaRotacio, AMissingRowIsSaidAndTheShiftsOwnRotationHasNoEditingButtons) {
    exec({"INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) VALUES (9300099,3224,0,9300099,0,'A','Sense fila')"});
    marc_.llistaReg->Registre(9300099, true);
    TDetallRegistre* f = nullptr;
    TRegRotacio01* p = obrirRotacio(f, 9300099);
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(ui_.missatges.isEmpty());
    EXPECT_EQ(ui_.missatges.last(), QStringLiteral("[1002] : %1 9300099").arg(TextLiteral(28013)));
    EXPECT_EQ(compta("SELECT COUNT(*) FROM detrot WHERE RotId = 9300099"), 0);
    tancarFitxes();

    p = obrirRotacio(f, rotcal::RotPropiaMati);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(f->BotoCanviar->isHidden());
    EXPECT_TRUE(f->BotoSalvar->isHidden());
    tancarFitxes();
    p = obrirRotacio(f, rotcal::RotMatiTarda);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(f->BotoCanviar->isHidden());
    // In view mode the days cannot change, but the reference date and the
    // first weekday can be tried without editing.
    EXPECT_FALSE(control<TAdvStringGrid>(p, "Graella")->isEnabled());
    EXPECT_TRUE(control<TDateTimePicker>(p, "DataRef")->isEnabled());
    EXPECT_TRUE(control<TComboBox>(p, "ComboDia")->isEnabled());
    p->GraellaClickCell(1, 4);
    EXPECT_TRUE(p->Rotacio()->Dia(5)->isEmpty());
}

MORV_PROVA_FITXA(PaginaRotacio);

}  // namespace
