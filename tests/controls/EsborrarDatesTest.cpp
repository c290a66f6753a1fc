// Date and time pickers of record pages: blank state, erase panels (ordinary
// and grid pages), reading a date/time pair back, locking, typing.

#include "controls/EsborrarDates.h"

#include "BaseControls.h"

#include "controls/Botons.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "data/Context.h"
#include "data/Lit.h"
#include "data/Literals.h"
#include "support/BaseProva.h"
#include "support/UiRegistrada.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Pagina {
    QWidget pagina;
    TPanel* panel = new TPanel(&pagina);
    TDateTimePicker* data = new TDateTimePicker(TDateTimePicker::Tipus::Data, panel);
    TDateTimePicker* hora = new TDateTimePicker(TDateTimePicker::Tipus::Hora, panel);
    int esborrades = 0;
    Pagina() {
        pagina.resize(300, 120);
        panel->setGeometry(0, 0, 300, 120);
        data->setGeometry(10, 10, 100, 21);
        hora->setGeometry(10, 50, 80, 21);
        for (auto* p : {data, hora}) {
            PrepararDataHora(p, [](QWidget* w) { FormatDataHora(w); });
            CrearPanellEsborrarData(&pagina, p, p == data ? 7 : 8, [this](QWidget* b) {
                EsborrarDataDeBoto(b);
                ++esborrades;
            });
        }
    }
};

TEST(EsborrarDates, PanelSitsBesideThePickerAndIsFoundAfterAMove) {
    Pagina p;
    TPanel* panell = PanellEsborrarData(p.data);
    ASSERT_TRUE(panell);
    EXPECT_EQ(panell->parentWidget(), p.panel);
    EXPECT_EQ(panell->geometry(), QRect(108, 10, 20, 21));
    EXPECT_EQ(panell->Tag, 7);
    auto* boto = qobject_cast<TButton*>(BotoEsborrarData(p.data));
    ASSERT_TRUE(boto);
    EXPECT_EQ(boto->text(), "X");
    EXPECT_EQ(boto->Tag, 7);
    EXPECT_EQ(boto->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(boto->geometry(), QRect(0, 1, 16, 16));
    EXPECT_EQ(ControlCompanyData(p.data), boto);
    p.data->move(40, 70);  // a geometry look-up would lose it now
    EXPECT_EQ(PanellEsborrarData(p.data), panell);
    EXPECT_EQ(DataDeBotoEsborrar(boto), p.data);
    EXPECT_EQ(PanellEsborrarData(p.panel), nullptr);
}

TEST(EsborrarDates, ErasedPickerKeepsItsDateTextAndGivesCode0Or2) {
    Pagina p;
    p.data->setValor(DataHora(QDate(2026, 3, 14)));
    p.hora->setValor(DataHora(QDate(1899, 12, 30), QTime(8, 30)));
    FormatDataHora(p.data);
    FormatDataHora(p.hora);
    TParellLlegit r = LlegirParellDataHora(p.data, false, 3, p.hora, false, 4);
    EXPECT_EQ(r.valor, "20260314083000");
    EXPECT_EQ(r.format, "3");
    EXPECT_EQ(r.indexData, "3");
    EXPECT_EQ(r.indexHora, "4");

    BotoEsborrarData(p.data)->click();
    EXPECT_EQ(p.esborrades, 1);
    EXPECT_TRUE(p.data->enBlanc());
    r = LlegirParellDataHora(p.data, false, 3, p.hora, false, 4);
    EXPECT_EQ(r.valor, "20260314083000");
    EXPECT_EQ(r.format, "2");
    BotoEsborrarData(p.hora)->click();
    r = LlegirParellDataHora(p.data, false, 3, p.hora, false, 4);
    EXPECT_EQ(r.format, "0");
    EXPECT_EQ(r.valor, "20260314083000");
    // Only a date picker: no time part, no time index.
    r = LlegirParellDataHora(p.data, false, 3, nullptr, false, -1);
    EXPECT_EQ(r.valor, "20260314");
    EXPECT_EQ(r.indexHora, "-1");
}

TEST(EsborrarDates, PairFlaggedMReadsEmpty) {
    Pagina p;
    FormatDataHora(p.data);
    for (auto [dataM, horaM] : {std::pair{true, false}, std::pair{false, true}}) {
        const TParellLlegit r = LlegirParellDataHora(p.data, dataM, 3, p.hora, horaM, 4);
        EXPECT_EQ(r.valor, "");
        EXPECT_EQ(r.format, "");
        EXPECT_EQ(r.indexData, "-1");
        EXPECT_EQ(r.indexHora, "-1");
    }
}

TEST(EsborrarDates, ClickOnABlankTimePickerShowsHoursAndMinutes) {
    Pagina p;
    p.pagina.show();
    ASSERT_TRUE(p.hora->enBlanc());
    QMouseEvent prem(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(p.hora, &prem);
    EXPECT_FALSE(p.hora->enBlanc());
    EXPECT_EQ(p.hora->format(), "HH:mm");
    EXPECT_EQ(FormatVisibleDataHora(p.data), "");
    DesarPantalla(&p.pagina, "EsborrarDates");
}

// Typed digits fill the fields as a whole, wherever the click put the cursor:
// a click selects its field, the first one on a blank picker or after the
// text; a separator after a field that filled up is not a second step.
TEST(EsborrarDates, TypedDatesAndTimesFillTheFieldsWhereverTheClickFell) {
    const struct {
        const char* nom;
        bool hora, blanc;
        const char* abansDelClic;  // the text left of the click ("" the left end, "~" the middle, "*" the right end,
                                   // "[]" the left end, then all the text selected with Ctrl+A)
        const char* tecles;
        const char* text;
    } casos[] = {
        {"time, digits", true, false, "", "1500", "15:00"},
        {"time, colon", true, false, "", "15:00", "15:00"},
        {"time, minutes clicked", true, false, "00:", "30", "00:30"},
        {"blank time", true, true, "~", "0815", "08:15"},
        {"blank date, clicked in its middle", false, true, "~", "01012027", "01/01/2027"},
        {"date, slashes", false, false, "", "31/12/2027", "31/12/2027"},
        {"date, clicked after the text", false, false, "*", "02032026", "02/03/2026"},
        {"date, year clicked", false, false, "15/12/", "2027", "15/12/2027"},
        {"time, all selected", true, false, "[]", "20:00", "20:00"},
        {"date, all selected", false, false, "[]", "02032026", "02/03/2026"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        Pagina p;
        TDateTimePicker* s = c.hora ? p.hora : p.data;
        if (!c.blanc) {
            s->setFormat(FormatVisibleDataHora(s));
            s->setValor(c.hora ? 1.0 : DataHora(QDate(2026, 12, 15)));
        }
        ASSERT_EQ(s->enBlanc(), c.blanc);
        p.pagina.show();
        QApplication::setActiveWindow(&p.pagina);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.pagina));
        QLineEdit* e = s->findChild<QLineEdit*>();
        ASSERT_NE(e, nullptr);
        const bool tot = QLatin1String(c.abansDelClic) == QLatin1String("[]");
        const QString abans = tot ? QString() : QString::fromLatin1(c.abansDelClic);
        const int x = abans == QLatin1String("*")   ? e->width() - 3
                      : abans == QLatin1String("~") ? e->width() / 2
                                                    : e->contentsRect().left() + 4 + e->fontMetrics().horizontalAdvance(abans);
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(x, e->height() / 2));
        QCoreApplication::processEvents();
        if (tot) {
            QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
            ASSERT_EQ(e->selectedText(), s->text());
        }
        QTest::keyClicks(s, QString::fromLatin1(c.tecles));
        EXPECT_EQ(s->text(), QString::fromLatin1(c.text));
        EXPECT_FALSE(s->enBlanc());
    }
}

TEST(EsborrarDates, ATwoDigitYearIsTheNearestCentury) {
    const struct {
        int duesXifres, referencia, any;
    } casos[] = {
        {79, 2026, 1979}, {76, 2026, 1976}, {75, 2026, 2075}, {26, 2026, 2026}, {0, 2026, 2000},
        {99, 2026, 1999}, {50, 2000, 1950}, {49, 2000, 2049}, {82, 1982, 1982},
        {31, 2081, 2031}, {30, 2081, 2130},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AnyDeDuesXifres(c.duesXifres, c.referencia), c.any) << c.duesXifres << " " << c.referencia;
}

// A date typed into a picker's year with the keyboard, then left with Tab or
// Return: two digits are the year nearest today's, a year the picker cannot
// take is refused with a message and the picker keeps its date.
TEST(EsborrarDates, ATypedYearIsTakenOrRefusedWithAWord) {
    // The shipped texts and a user interface that keeps the messages.
    testdb::BaseProva base(BD_SQLITE);
    ASSERT_TRUE(base.ok()) << base.error().toStdString();
    const auto connexio = base.connect();
    TContextMarc context;
    context.literals = std::make_unique<TLit>(2);
    ASSERT_TRUE(CarregarLiterals(*connexio, *context.literals, false));
    testdb::UiRegistrada ui;
    context.posarUi(&ui);
    TContextMarc* anterior = instalarMarc(&context);
    const QString refusada = TextLiteral(31001);
    ASSERT_FALSE(refusada.isEmpty());

    const int avui = QDate::currentDate().year();
    const auto xifres = [](int any) { return QStringLiteral("%1").arg(any % 100, 2, 10, QLatin1Char('0')); };
    const struct {
        QString nom;
        QDate abans;
        int inici, llarg;  // the text selected before typing ("25/12/1982": "82" is 8, 2)
        QString tecles;
        Qt::Key final;
        QDate despres;  // invalid: refused
    } casos[] = {
        {"82 selected, 79, Tab", QDate(1982, 12, 25), 8, 2, "79", Qt::Key_Tab, QDate(1979, 12, 25)},
        {"year selected, 79, Return", QDate(1982, 12, 25), 6, 4, "79", Qt::Key_Return, QDate(1979, 12, 25)},
        {"the year 49 ahead", QDate(1982, 12, 25), 6, 4, xifres(avui + 49), Qt::Key_Tab, QDate(avui + 49, 12, 25)},
        {"the year 50 back", QDate(1982, 12, 25), 6, 4, xifres(avui - 50), Qt::Key_Tab, QDate(avui - 50, 12, 25)},
        {"a leading zero", QDate(1982, 12, 25), 6, 4, "05", Qt::Key_Return, QDate(2005, 12, 25)},
        {"four digits", QDate(1982, 12, 25), 6, 4, "1979", Qt::Key_Tab, QDate(1979, 12, 25)},
        {"one digit", QDate(1982, 12, 25), 6, 4, "7", Qt::Key_Tab, QDate()},
        {"three digits", QDate(1982, 12, 25), 6, 4, "197", Qt::Key_Return, QDate()},
        {"no day 29 that year", QDate(2000, 2, 29), 6, 4, "01", Qt::Key_Tab, QDate()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom.toStdString());
        Pagina p;
        TDateTimePicker* s = p.data;
        s->setFormat(FormatVisibleDataHora(s));
        s->setValor(DataHora(c.abans));
        p.pagina.show();
        QApplication::setActiveWindow(&p.pagina);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.pagina));
        s->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(s->hasFocus());
        QLineEdit* e = s->findChild<QLineEdit*>();
        e->setSelection(c.inici, c.llarg);
        ui.missatges.clear();
        QTest::keyClicks(s, c.tecles);
        // As typed until the editing ends.
        EXPECT_EQ(s->text(), c.abans.toString(QStringLiteral("dd/MM/")) + c.tecles);
        QTest::keyClick(s, c.final);
        EXPECT_EQ(s->hasFocus(), c.final == Qt::Key_Return);
        const QDate esperada = c.despres.isValid() ? c.despres : c.abans;
        EXPECT_EQ(s->text(), esperada.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(s->valor(), DataHora(esperada));
        EXPECT_EQ(ui.missatges, c.despres.isValid() ? QStringList() : QStringList{refusada});
        if (c.nom.startsWith(QLatin1String("82"))) DesarPantalla(&p.pagina, "data-any-dues-xifres");
    }
    instalarMarc(anterior);
}

TEST(EsborrarDates, ATwoDigitYearOfADateNeverInTheFutureIsInThePast) {
    const QDate avui(2026, 12, 16);
    const struct {
        int dia, mes, duesXifres;
        bool passada;
        QDate data;
    } casos[] = {
        {25, 12, 68, true, QDate(1968, 12, 25)}, {25, 12, 68, false, QDate(2068, 12, 25)},
        {16, 12, 26, true, QDate(2026, 12, 16)}, {17, 12, 26, true, QDate(1926, 12, 17)},
        {1, 2, 79, true, QDate(1979, 2, 1)},     {29, 2, 0, true, QDate(2000, 2, 29)},
        {30, 2, 80, true, QDate()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DataDeDuesXifres(c.dia, c.mes, c.duesXifres, avui, c.passada), c.data)
            << c.dia << "/" << c.mes << "/" << c.duesXifres << " " << c.passada;
}

namespace {
// The warnings Qt prints about a selection out of the text.
QStringList avisosSeleccio;
void desarAvisSeleccio(QtMsgType, const QMessageLogContext&, const QString& m) {
    if (m.contains(QLatin1String("setSelection"))) avisosSeleccio << m;
}

// The shipped texts and a user interface that keeps the messages, for a test.
struct MarcMissatges {
    testdb::BaseProva base{BD_SQLITE};
    std::unique_ptr<TConnexioBD> connexio;
    TContextMarc context;
    testdb::UiRegistrada ui;
    TContextMarc* anterior = nullptr;
    MarcMissatges() {
        connexio = base.connect();
        context.literals = std::make_unique<TLit>(2);
        CarregarLiterals(*connexio, *context.literals, false);
        context.posarUi(&ui);
        anterior = instalarMarc(&context);
    }
    ~MarcMissatges() { instalarMarc(anterior); }
};

void mostrarActiva(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}
}  // namespace

// A whole date typed over the text (all of it selected), then Tab or Return:
// the date typed is taken; a date no calendar has, or a year of three
// digits, is refused with a message, and the picker shows again what it held
// before the typing (its date, or the blank), never a date made up on the way.
// No selection out of the text is asked for on the way.
TEST(EsborrarDates, AnImpossibleDateTypedIsRefusedAndTheOldOneComesBack) {
    MarcMissatges m;
    const QString refusada = TextLiteral(31001);
    ASSERT_FALSE(refusada.isEmpty());
    const struct {
        QDate abans;  // invalid: a blank picker
        QString tecles;
        Qt::Key final;
        QDate despres;  // invalid: refused
    } casos[] = {
        {QDate(1979, 2, 1), "30/02/1980", Qt::Key_Tab, QDate()},
        {QDate(1994, 5, 30), "30/02/1980", Qt::Key_Return, QDate()},
        {QDate(), "31/02/2020", Qt::Key_Tab, QDate()},
        {QDate(2002, 2, 3), "15/06/197", Qt::Key_Tab, QDate()},
        {QDate(1979, 2, 1), "03/02/02/", Qt::Key_Tab, QDate(2002, 2, 3)},
        {QDate(1979, 2, 1), "31/12/1980", Qt::Key_Tab, QDate(1980, 12, 31)},
        {QDate(1979, 2, 1), "29021980", Qt::Key_Return, QDate(1980, 2, 29)},
        {QDate(1982, 12, 25), "25/12/68/", Qt::Key_Tab, QDate(2068, 12, 25)},
    };
    const QtMessageHandler anterior = qInstallMessageHandler(desarAvisSeleccio);
    for (const auto& c : casos) {
        SCOPED_TRACE((c.abans.toString(Qt::ISODate) + " " + c.tecles).toStdString());
        Pagina p;
        TDateTimePicker* s = p.data;
        if (c.abans.isValid()) {
            s->setFormat(FormatVisibleDataHora(s));
            s->setValor(DataHora(c.abans));
        }
        const TDateTime valor = s->valor();
        mostrarActiva(&p.pagina);
        s->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(s->hasFocus());
        if (c.abans.isValid()) QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
        m.ui.missatges.clear();
        avisosSeleccio.clear();
        QTest::keyClicks(s, c.tecles);
        QTest::keyClick(s, c.final);
        EXPECT_EQ(avisosSeleccio, QStringList());
        if (c.despres.isValid()) {
            EXPECT_EQ(m.ui.missatges, QStringList());
            EXPECT_EQ(s->text(), c.despres.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(s->valor(), DataHora(c.despres));
        } else {
            EXPECT_EQ(m.ui.missatges, QStringList{refusada});
            EXPECT_EQ(s->enBlanc(), !c.abans.isValid());
            if (c.abans.isValid()) EXPECT_EQ(s->text(), c.abans.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(s->valor(), valor);
        }
    }
    qInstallMessageHandler(anterior);
}

// A year half typed when another window takes the focus: nothing is said
// and the text stays as typed; back on the picker, leaving it within its
// window refuses the year with the message.
TEST(EsborrarDates, NoMessageWhenAnotherWindowTakesTheFocus) {
    MarcMissatges m;
    Pagina p;
    TDateTimePicker* s = p.data;
    s->setFormat(FormatVisibleDataHora(s));
    s->setValor(DataHora(QDate(1982, 12, 25)));
    mostrarActiva(&p.pagina);
    s->setFocus();
    QCoreApplication::processEvents();
    QLineEdit* e = s->findChild<QLineEdit*>();
    e->setSelection(6, 4);
    QTest::keyClicks(s, "7");
    ASSERT_EQ(s->text(), "25/12/7");
    m.ui.missatges.clear();
    QWidget altra;
    altra.resize(100, 50);
    mostrarActiva(&altra);
    EXPECT_EQ(m.ui.missatges, QStringList());
    EXPECT_EQ(s->text(), "25/12/7");
    mostrarActiva(&p.pagina);
    EXPECT_TRUE(s->hasFocus());
    QTest::keyClick(s, Qt::Key_Tab);
    EXPECT_EQ(m.ui.missatges, QStringList{TextLiteral(31001)});
    EXPECT_EQ(s->text(), "25/12/1982");
    EXPECT_EQ(s->valor(), DataHora(QDate(1982, 12, 25)));
}

namespace {
// Keys for a picker: text typed as it stands, and "<Tab>", "<BTab>"
// (Shift+Tab), "<Left>", "<Right>", "<Up>", "<Ret>" (Return) pressed.
void teclejar(QWidget* w, const QStringList& passos) {
    for (const QString& pas : passos) {
        if (pas == QLatin1String("<Tab>")) QTest::keyClick(w, Qt::Key_Tab);
        else if (pas == QLatin1String("<BTab>")) QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (pas == QLatin1String("<Left>")) QTest::keyClick(w, Qt::Key_Left);
        else if (pas == QLatin1String("<Right>")) QTest::keyClick(w, Qt::Key_Right);
        else if (pas == QLatin1String("<Up>")) QTest::keyClick(w, Qt::Key_Up);
        else if (pas == QLatin1String("<Ret>")) QTest::keyClick(w, Qt::Key_Return);
        else QTest::keyClicks(w, pas);
    }
}

// A page whose pickers' change hooks note the values they see; a picker
// given its value, the page shown and active, the picker the focus.
struct PaginaCanvis : Pagina {
    QList<TDateTime> vistos;
    int canvisConfirmats = 0;
    PaginaCanvis() {
        for (auto* s : {data, hora}) {
            s->Events.alCanviar = [this](QWidget* w) { vistos << static_cast<TSelectorDataHora*>(w)->valor(); };
            QObject::connect(s, &TSelectorDataHora::valorCanviat, s, [this] { ++canvisConfirmats; });
        }
    }
    void preparar(TDateTimePicker* s, TDateTime valor) {
        s->setFormat(FormatVisibleDataHora(s));
        s->setValor(valor);
        vistos.clear();
        canvisConfirmats = 0;
        mostrarActiva(&pagina);
        s->setFocus();
        QCoreApplication::processEvents();
    }
};
}  // namespace

// A date typed over the whole text passes through dates nobody committed
// (15/03 of the old year, before the year is typed): the change hook and the
// value see none of them, only what the editing ends with. Tab, Return and
// an arrow step end it (the step from the date typed); a time typed waits
// for the end of its editing too.
TEST(EsborrarDates, TheChangeHookSeesOnlyWhatTheEditingEndsWith) {
    MarcMissatges m;
    const struct {
        const char* nom;
        bool hora;
        TDateTime abans;
        QStringList tecles;
        QString final;
        QList<TDateTime> vistos;  // by the hook, once the editing ended
    } casos[] = {
        {"Tab", false, DataHora(QDate(2026, 1, 1)), {"15/03/2025"}, "<Tab>", {DataHora(QDate(2025, 3, 15))}},
        {"Return", false, DataHora(QDate(2026, 1, 1)), {"15/03/2025"}, "<Ret>", {DataHora(QDate(2025, 3, 15))}},
        {"arrow up on the year", false, DataHora(QDate(2026, 1, 1)), {"15/03/2025"}, "<Up>",
         {DataHora(QDate(2025, 3, 15)), DataHora(QDate(2026, 3, 15))}},
        {"a time", true, DataHora(QDate(1899, 12, 31), QTime(14, 0)), {"18"}, "<Tab>",
         {DataHora(QDate(1899, 12, 31), QTime(18, 0))}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        PaginaCanvis p;
        TDateTimePicker* s = c.hora ? p.hora : p.data;
        p.preparar(s, c.abans);
        ASSERT_TRUE(s->hasFocus());
        if (!c.hora) QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
        teclejar(s, c.tecles);
        EXPECT_TRUE(s->EdicioPendent());
        EXPECT_EQ(p.vistos, QList<TDateTime>());
        EXPECT_EQ(p.canvisConfirmats, 0);
        EXPECT_EQ(s->valor(), c.abans);
        teclejar(s, {c.final});
        EXPECT_EQ(p.vistos, c.vistos);
        EXPECT_EQ(p.canvisConfirmats, c.vistos.size());
        EXPECT_EQ(s->valor(), c.vistos.last());
        EXPECT_FALSE(s->EdicioPendent());
        EXPECT_EQ(m.ui.missatges, QStringList());
    }
}

// Moving between the day, the month and the year (Tab, Shift+Tab, the
// arrows) keeps the date as typed: no day put back to the month's last, no
// year dropped for the one held before. The value stays what it was until
// the editing ends, which takes the date or refuses it with a word.
TEST(EsborrarDates, MovingBetweenFieldsKeepsTheDateTyped) {
    MarcMissatges m;
    const QString refusada = TextLiteral(31001);
    const struct {
        QDate abans;
        int inici, llarg;    // the text selected before typing
        QStringList tecles;  // typed and moved
        QString mostrat;     // shown then
        QStringList final;   // up to the end of the editing
        QDate despres;       // invalid: refused
    } casos[] = {
        {QDate(1990, 2, 15), 0, 2, {"30", "<Tab>"}, "30/02/1990", {"<Ret>"}, QDate()},
        {QDate(2024, 4, 15), 0, 2, {"31", "<Tab>"}, "31/04/2024", {"<Tab>"}, QDate()},
        {QDate(2024, 2, 29), 6, 4, {"2023", "<BTab>"}, "29/02/2023", {"<BTab>", "28", "<Ret>"}, QDate(2023, 2, 28)},
        {QDate(1990, 2, 15), 0, 2, {"30", "<Left>", "<Left>", "<Left>"}, "30/02/1990", {"28", "<Ret>"},
         QDate(1990, 2, 28)},
        {QDate(1990, 2, 15), 0, 2, {"30", "<Right>", "<Right>"}, "30/02/1990",
         {"<Left>", "<Left>", "<Left>", "<Left>", "<Left>", "<Left>", "01", "<Ret>"}, QDate(1990, 2, 1)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.abans.toString(Qt::ISODate) + " " + c.tecles.join(' ')).toStdString());
        PaginaCanvis p;
        TDateTimePicker* s = p.data;
        p.preparar(s, DataHora(c.abans));
        ASSERT_TRUE(s->hasFocus());
        s->findChild<QLineEdit*>()->setSelection(c.inici, c.llarg);
        m.ui.missatges.clear();
        teclejar(s, c.tecles);
        EXPECT_TRUE(s->hasFocus());
        EXPECT_EQ(s->text(), c.mostrat);
        EXPECT_EQ(s->valor(), DataHora(c.abans));
        EXPECT_EQ(p.vistos, QList<TDateTime>());
        EXPECT_EQ(m.ui.missatges, QStringList());
        if (c.tecles.first() == QLatin1String("2023")) DesarPantalla(&p.pagina, "data-camps-conserven-text");
        teclejar(s, c.final);
        const QDate esperada = c.despres.isValid() ? c.despres : c.abans;
        EXPECT_EQ(m.ui.missatges, c.despres.isValid() ? QStringList() : QStringList{refusada});
        EXPECT_EQ(s->text(), esperada.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(s->valor(), DataHora(esperada));
        EXPECT_FALSE(s->EdicioPendent());
    }
}

// The calendar opened with a date typed and not yet taken opens on that
// date, taken first; a text that is no date is refused with a word, and the
// calendar stays closed.
TEST(EsborrarDates, TheCalendarOpensOnTheDateTyped) {
    MarcMissatges m;
    const struct {
        QString tecles;
        QDate despres;  // invalid: refused
    } casos[] = {{"25/12/80", QDate(1980, 12, 25)}, {"30/02/1980", QDate()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecles.toStdString());
        PaginaCanvis p;
        TDateTimePicker* s = p.data;
        const QDate abans(2026, 1, 1);
        p.preparar(s, DataHora(abans));
        QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(s, c.tecles);
        m.ui.missatges.clear();
        // The arrow at the right end of the picker.
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() - 6, s->height() / 2));
        QCoreApplication::processEvents();
        QCalendarWidget* calendari = s->calendarWidget();
        ASSERT_NE(calendari, nullptr);
        const QDate esperada = c.despres.isValid() ? c.despres : abans;
        EXPECT_EQ(s->valor(), DataHora(esperada));
        EXPECT_EQ(s->text(), esperada.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(calendari->isVisible(), c.despres.isValid());
        if (c.despres.isValid()) {
            EXPECT_EQ(calendari->selectedDate(), c.despres);
            EXPECT_EQ(p.vistos, QList<TDateTime>{DataHora(c.despres)});
            DesarPantalla(calendari->window(), "data-calendari-data-escrita");
            calendari->window()->close();
        } else {
            EXPECT_EQ(m.ui.missatges, QStringList{TextLiteral(31001)});
            EXPECT_EQ(p.vistos, QList<TDateTime>());
        }
    }
}

// A blank picker that is disabled or read-only stays blank when clicked
// (its click hook does not run); one the user can edit shows a date.
TEST(EsborrarDates, ADisabledOrReadOnlyPickerTakesNoClick) {
    const struct {
        const char* nom;
        bool actiu, nomesLectura, ple;
    } casos[] = {{"editable", true, false, true}, {"disabled", false, false, false}, {"read-only", true, true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        Pagina p;
        p.data->setEnabled(c.actiu);
        p.data->setReadOnly(c.nomesLectura);
        mostrarActiva(&p.pagina);
        ASSERT_TRUE(p.data->enBlanc());
        QLineEdit* e = p.data->findChild<QLineEdit*>();
        // Through the window, as the system delivers a click.
        const QPoint punt = e->mapTo(&p.pagina, e->rect().center());
        QTest::mouseClick(p.pagina.windowHandle(), Qt::LeftButton, {}, punt);
        QCoreApplication::processEvents();
        EXPECT_EQ(p.data->enBlanc(), !c.ple);
        EXPECT_EQ(p.data->text().trimmed().isEmpty(), !c.ple);
    }
}

TEST(EsborrarDates, LockDisablesTheEraseButtonAndUnlockEnablesBoth) {
    Pagina p;
    FormatDataHora(p.data);
    SetDataHoraNomesLectura(p.data, true, true, QColor(Qt::yellow));
    EXPECT_FALSE(p.data->isEnabled());
    EXPECT_FALSE(BotoEsborrarData(p.data)->isEnabled());
    EXPECT_TRUE(p.data->enBlanc());
    EXPECT_EQ(ColorFons(p.data), QColor(Qt::yellow));
    SetDataHoraNomesLectura(p.data, false, false, QColor(Qt::yellow));
    EXPECT_TRUE(p.data->isEnabled());
    EXPECT_TRUE(BotoEsborrarData(p.data)->isEnabled());
    ActivarBotoEsborrarData(false, p.data);
    EXPECT_FALSE(BotoEsborrarData(p.data)->isEnabled());
    ActivarDataHora(p.data, false, true);
    EXPECT_FALSE(PanellEsborrarData(p.data)->isVisibleTo(p.panel));
    EXPECT_FALSE(p.data->enBlanc());
    ActivarDataHora(p.data, true, false);
    EXPECT_TRUE(PanellEsborrarData(p.data)->isVisibleTo(p.panel));
    EXPECT_TRUE(p.data->enBlanc());
}

TEST(EsborrarDates, GridPageVariant) {
    QWidget pagina;
    auto* data = new TDateTimePicker(TDateTimePicker::Tipus::Data, &pagina);
    data->setGeometry(10, 10, 100, 21);
    QPixmap glif(16, 16);
    glif.fill(Qt::red);
    int clics = 0;
    TPanel* panell = CrearPanellEsborrarDataGraella(&pagina, data, 12, glif, [&](QWidget* b) {
        EsborrarDataDeBoto(b);
        ++clics;
    });
    ASSERT_TRUE(panell);
    EXPECT_EQ(panell->geometry(), QRect(112, 10, 20, 21));
    auto* boto = qobject_cast<TBitBtn*>(BotoEsborrarData(data));
    ASSERT_TRUE(boto);
    EXPECT_EQ(boto->objectName(), "BotoEsb_12");
    EXPECT_EQ(boto->geometry(), QRect(0, 0, 20, 21));
    EXPECT_FALSE(boto->glyph().isNull());
    FormatDataHora(data);
    boto->click();
    EXPECT_EQ(clics, 1);
    EXPECT_TRUE(data->enBlanc());
}

}  // namespace
