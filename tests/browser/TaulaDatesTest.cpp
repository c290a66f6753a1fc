// The search panel's date and time criteria: periods resolved at a fixed
// date, the rows' SQL written for every database kind and run on SQLite and
// MariaDB with the same rows, the checks, the presets, the text form.
#include "ProvaLlistes.h"
#include "browser/PanelForm0.h"
#include "browser/TaulaDates.h"
#include "common/Consulta.h"
#include "common/RenderSQL.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Graella.h"
#include "data/Context.h"
#include "data/Cmp.h"
#include "data/EstructModuls.h"
#include "data/Literals.h"
#include "data/RellotgeServidor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QSqlError>
#include <QTimeEdit>
#include <QTabWidget>

namespace {

using PTd = TTaulaDates;

// 'A' writes the day as eight digits: 13 May 2026 becomes "20260513".
QString diaTd(TDateTime x) { return DataHoraAText(u'A', x); }
// 'B' adds hours and minutes: 13 May 2026 at 08:15 becomes "202605130815".
QString minutTd(TDateTime x) { return DataHoraAText(u'B', x); }
// A period as "from-to" in its formats.
QString periodeTd(const TPeriodeDates& p) {
    // Each end picks its own format from its own flag, so the text also shows which end carries a
    // time: "202602011000-20260203" has one at the start only. A wrong deMinuts or finsMinuts
    // therefore fails the comparison even when the day is right.
    return (p.deMinuts ? minutTd(p.de) : diaTd(p.de)) + u'-' + (p.finsMinuts ? minutTd(p.fins) : diaTd(p.fins));
}

// The program's today set to a moment for a test. (The server clock moves
// the local one by the server's difference, so on MariaDB the injected local
// clock alone would not fix the date: the current date-time is set itself.)
struct RellotgeFixTd {
    // The old value is saved in the initialiser list, before the body overwrites it. The
    // destructor puts it back at the end of the scope, also when an ASSERT leaves the test early.
    explicit RellotgeFixTd(TDateTime x) : anterior(marc().dataHoraActual) { marc().dataHoraActual = x; }
    ~RellotgeFixTd() { marc().dataHoraActual = anterior; }
    TDateTime anterior;
};

// Wednesday 13 May 2026, 09:30.
const TDateTime AvuiTd = DataHora(QDate(2026, 5, 13), QTime(9, 30));

}  // namespace

// ResoldrePeriode gets the reference date as an argument, so this test needs neither a database
// nor a fixed clock.
TEST(TaulaDates, ResoldrePeriode) {
    // The five texts of celles are, in order: from date, from time, to date, to time and time of
    // day. In the expected text 18991230, day zero of TDateTime, stands for an open start and
    // 20991231 for an open end.
    struct Cas {
        const char* operador;
        const char* valor;
        TCellesDates celles;
        TDateTime referencia;
        const char* esperat;
    };
    // A Sunday, the day when "the last weekend" could be taken for the one still running (16 and
    // 17 May). The expected answer is the 9th and 10th, the same as on the Wednesday.
    const TDateTime diumenge = DataHora(QDate(2026, 5, 17));
    // This local constant hides the function marc() for the rest of the test.
    const TDateTime marc = DataHora(QDate(2026, 3, 10));
    // "EN" keeps both ends of the period. "GI" keeps its start and opens the end, "MI" keeps its
    // end and opens the start. "GR" starts one unit after the end and "MR" stops one unit before
    // the start; the unit is a minute if that end has a time, else a day. So "GR" up to 18:45
    // starts at 18:46, "MR" from 10:00 stops at 09:59, and "MR" on March stops on 28 February.
    const Cas casos[] = {
        {"GI", "@TA", {}, AvuiTd, "20260513-20991231"},
        {"EN", "@TA", {}, AvuiTd, "20260513-20260513"},
        {"EN", "@TH", {}, AvuiTd, "20260512-20260512"},
        {"EN", "@TD", {}, AvuiTd, "20260514-20260514"},
        {"EN", "@TS", {}, AvuiTd, "20260511-20260517"},
        {"EN", "@TR", {}, AvuiTd, "20260504-20260510"},
        {"EN", "@TP", {}, AvuiTd, "20260518-20260524"},
        {"EN", "@TM", {}, AvuiTd, "20260501-20260531"},
        {"EN", "@TN", {}, AvuiTd, "20260401-20260430"},
        {"EN", "@TL", {}, AvuiTd, "20260601-20260630"},
        {"EN", "@TT", {}, AvuiTd, "20260401-20260630"},
        {"EN", "@TU", {}, AvuiTd, "20260101-20260331"},
        {"EN", "@TV", {}, AvuiTd, "20260701-20260930"},
        {"EN", "@TY", {}, AvuiTd, "20260101-20261231"},
        {"EN", "@TZ", {}, AvuiTd, "20250101-20251231"},
        {"EN", "@TX", {}, AvuiTd, "20270101-20271231"},
        {"EN", "@T2", {}, AvuiTd, "20260512-20260513"},
        {"EN", "@T7", {}, AvuiTd, "20260507-20260513"},
        {"EN", "@TF", {}, AvuiTd, "20260509-20260510"},
        {"EN", "@TF", {}, diumenge, "20260509-20260510"},  // on a Sunday: the weekend before
        {"EN", "@TQ", {}, AvuiTd, "18991230-20991231"},      // an unknown kind: no bounds
        {"MR", "@TM", {}, marc, "18991230-20260228"},
        {"MI", "@TM", {}, marc, "18991230-20260331"},
        {"GR", "@TA", {}, AvuiTd, "20260514-20991231"},
        {"EN", "@TA", {"", "", "", "", "08:15"}, AvuiTd, "202605130815-202605130815"},  // time of day on both
        // Explicit dates and times.
        {"EN", "@", {"01/02/2026", "", "", "", ""}, AvuiTd, "20260201-20260201"},
        {"EN", "@", {"01/02/2026", "10:00", "03/02/2026", "", ""}, AvuiTd, "202602011000-20260203"},
        {"GR", "@", {"01/02/2026", "", "03/02/2026", "18:45", ""}, AvuiTd, "202602031846-20991231"},
        {"MR", "@", {"01/02/2026", "10:00", "", "", ""}, AvuiTd, "18991230-202602010959"},
        {"EN", "@", {"31/02/2026", "", "x", "", ""}, AvuiTd, "18991230-20991231"},  // unreadable: open ends
    };
    for (const Cas& c : casos) {
        const TPeriodeDates p = PTd::ResoldrePeriode(c.celles, QString::fromLatin1(c.operador), QString::fromLatin1(c.valor),
                                                   c.referencia);
        EXPECT_EQ(periodeTd(p), QString::fromLatin1(c.esperat)) << c.operador << ' ' << c.valor;
    }
}

// Gives each test a search panel for list 3219 with its date grid. GetParam() is the database
// kind, which also decides how dates are bound when rows are inserted.
class TaulaDatesBd : public ProvaLlistes {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so it has to
        // be checked here before a panel is built without what the base prepares.
        if (HasFatalFailure() || IsSkipped()) return;
        panel_ = std::make_unique<TRecercaReg>(nullptr);
        panel_->TipusLlista = 3219;
        panel_->FormCreate();
        taula_ = panel_->TaulaDatesPanel();
        // The rows are looked up by control name, so the tests do not depend on the order of the
        // definitions; only RowsOfTheBaseDefinitions fixes the numbers 1 and 2.
        creacio_ = taula_->FilaControl(QStringLiteral("DataCreDe"));
        modif_ = taula_->FilaControl(QStringLiteral("DataModifDe"));
    }
    void TearDown() override {
        // The panel goes before the base takes down its own setup, in reverse order of SetUp.
        // GoogleTest calls TearDown even after a SetUp that stopped early; reset() on the empty
        // pointer then does nothing.
        panel_.reset();
        ProvaLlistes::TearDown();
    }
    // Records of module 3219 modified at the moments given (0: no date), ids from 9700000.
    void registres(const QList<TDateTime>& moments) {
        // The statement is prepared once and executed for each moment; after exec() the positional
        // binding starts again at the first placeholder. RegCre and RegMod get the same value, so
        // a record looks alike to the creation row and the modification row.
        QSqlQuery q(bd());
        q.prepare(QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegCre,RegMod,RegBlo,"
                                 "RegPare) VALUES (?,3219,0,?,0,'A','D',?,?,'D',0)"));
        for (int i = 0; i < moments.size(); ++i) {
            // A moment of 0 is bound as an empty 'N' value, which gives the record without date
            // that the "NU" case expects to find.
            const QVariant data = moments[i] > 0 ? TConsulta::ValorParametre(GetParam(), u'D', DataHoraAText(u'D', moments[i]))
                                                 : TConsulta::ValorParametre(GetParam(), u'N', QString());
            q.addBindValue(9700000 + i);
            q.addBindValue(i + 1);
            q.addBindValue(data);
            q.addBindValue(data);
            // ASSERT only leaves this helper, not the test that called it. Callers must look at
            // HasFatalFailure() before they rely on the rows.
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    // The ids the panel's statement finds with the grid's criteria.
    QList<int> cercar() {
        // The query is emptied and started anew, so that conditions and parameters of an earlier
        // search in the same test do not add up with the new ones.
        panel_->Consulta().Buidar();
        panel_->Consulta().NovaConsulta();
        panel_->PrepararConsulta();
        TParamConsulta& p = panel_->Consulta().Param;
        // The grid does not touch the condition list itself: it hands its SQL to the callback,
        // which adds it to the panel's statement, and returns the text form.
        criteris_ = taula_->CriterisTemps(panel_->Consulta(), [&p](const QString& c) { p.Condicions << c; });
        // Keeps out records the database already holds, since the tests insert theirs from 9700000
        // up.
        p.Condicions << QStringLiteral("R.RegId >= 9700000");
        // A fixed order is needed because the callers compare whole lists.
        panel_->Consulta().Param.Ordre << QStringLiteral("R.RegId");
        QList<int> r;
        // {-1} marks a failed statement. It cannot be mistaken for an empty result or for a
        // record, whose positions start at 0.
        if (!panel_->Consulta().Executar() || !panel_->Consulta().Resultat()) return {-1};
        // Subtracting the base turns each id into the record's position in the list given to
        // registres: 9700002 becomes 2.
        for (TResultat* f = panel_->Consulta().Resultat(); !f->Eof(); f->Next()) r << f->Enter(QStringLiteral("RRegId")) - 9700000;
        panel_->Consulta().Buidar();
        return r;
    }
    // Fills one row of an otherwise empty grid. The order matters: choosing an operator can set or
    // clear the value kind, and choosing a relative kind drops the dates, so the cells are written
    // last. Because the grid is cleared first, a shift must be chosen after this call.
    void fila(int f, const char* operador, const char* valor, const char* de = "", const char* horaDe = "",
              const char* fins = "", const char* horaFins = "") {
        taula_->NetejarTaulaDates();
        taula_->TriarOperador(f, QString::fromLatin1(operador));
        // With an empty valor the row keeps what the operator left, which is no value kind at all
        // for "NU".
        if (*valor) taula_->TriarValor(f, QString::fromLatin1(valor));
        taula_->EscriureCella(PTd::ColDataDe, f, QString::fromLatin1(de));
        taula_->EscriureCella(PTd::ColHoraDe, f, QString::fromLatin1(horaDe));
        taula_->EscriureCella(PTd::ColDataFins, f, QString::fromLatin1(fins));
        taula_->EscriureCella(PTd::ColHoraFins, f, QString::fromLatin1(horaFins));
    }

    std::unique_ptr<TRecercaReg> panel_;
    // Not owned here: it comes from panel_ and must not be used after the panel is reset.
    TTaulaDates* taula_ = nullptr;
    int creacio_ = -1, modif_ = -1;
    QString criteris_;
};
MORV_PROVA_FITXA(TaulaDatesBd);

TEST_P(TaulaDatesBd, RowsOfTheBaseDefinitions) {
    ASSERT_EQ(taula_->NombreFiles(), 2);
    EXPECT_EQ(creacio_, 1);
    EXPECT_EQ(modif_, 2);
    // cell() takes the column first and then the row. Row 0 is the header, which is why the
    // criteria rows start at 1.
    EXPECT_EQ(taula_->Graella()->cell(0, modif_), TextLiteral(530041));
    EXPECT_EQ(taula_->Graella()->cell(1, 0), TextLiteral(28338));
    // The value kinds the grid does not offer are gone; the operators' first item is "XX".
    EXPECT_EQ(indexPerAlt(taula_->ComboValors(), QStringLiteral("@TC")), -1);
    EXPECT_EQ(altElement(taula_->ComboOperadors(), 0), QStringLiteral("XX"));
    // Both columns are hidden with these definitions, yet EscriureCella and TriarTorn still fill
    // them; other tests rely on that for the time of day and the shifts.
    EXPECT_TRUE(taula_->Graella()->columnaAmagada(PTd::ColHoraDia));
    EXPECT_TRUE(taula_->Graella()->columnaAmagada(PTd::ColTorn));
}

// One long sequence on a single row: each step starts from the state the previous one left, so the
// steps cannot be reordered.
TEST_P(TaulaDatesBd, EditingRules) {
    taula_->TriarOperador(modif_, QStringLiteral("GI"));
    EXPECT_TRUE(taula_->CellaEditable(PTd::ColValor, modif_));
    EXPECT_FALSE(taula_->CellaEditable(PTd::ColDataDe, modif_));  // no value kind yet
    taula_->TriarValor(modif_, QStringLiteral("@"));
    EXPECT_TRUE(taula_->CellaEditable(PTd::ColDataDe, modif_));
    // "GI" has only a lower limit, so the to date stays closed even with explicit dates.
    EXPECT_FALSE(taula_->CellaEditable(PTd::ColDataFins, modif_));
    taula_->EscriureCella(PTd::ColDataDe, modif_, QStringLiteral("01/05/2026"));
    taula_->EscriureCella(PTd::ColHoraDe, modif_, QStringLiteral("10:00"));
    // A time of day replaces the from time; a relative kind drops the dates.
    taula_->EscriureCella(PTd::ColHoraDia, modif_, QStringLiteral("08:00"));
    EXPECT_EQ(taula_->Graella()->cell(PTd::ColHoraDe, modif_), QString());
    taula_->TriarValor(modif_, QStringLiteral("@TM"));
    EXPECT_EQ(taula_->Graella()->cell(PTd::ColDataDe, modif_), QString());
    // "EN" takes explicit dates; "NU" needs nothing more.
    taula_->TriarOperador(modif_, QStringLiteral("EN"));
    // The row still held "@TM" from the step before; "EN" replaces it with "@" and closes the
    // value cell.
    EXPECT_EQ(taula_->CodiValor(modif_), QStringLiteral("@"));
    EXPECT_FALSE(taula_->CellaEditable(PTd::ColValor, modif_));
    EXPECT_TRUE(taula_->CellaEditable(PTd::ColDataFins, modif_));
    taula_->TriarOperador(modif_, QStringLiteral("NU"));
    EXPECT_EQ(taula_->IndexValor(modif_), -1);
    EXPECT_FALSE(taula_->CellaEditable(PTd::ColDataDe, modif_));
    // "NU" counts as a criterion with its operator alone, without value or dates.
    EXPECT_TRUE(taula_->HiHaCriterisTemps());
    // Delete on the operator clears the row's values.
    taula_->EsborrarCella(PTd::ColOperador, modif_);
    EXPECT_FALSE(taula_->HiHaCriterisTemps());
}

// Calls the grid's delegate directly, so the editors are tested without opening them by mouse or
// keyboard.
TEST_P(TaulaDatesBd, GridEditors) {
    TAdvStringGrid* g = taula_->Graella();
    QAbstractItemDelegate* d = g->itemDelegate();
    QStyleOptionViewItem o;
    // The model wants row before column, the reverse of cell(); the lambda keeps the column first
    // as in the rest of the test.
    const auto index = [g](int col, int fila) { return g->model()->index(fila, col); };
    // Nothing before an operator; the operator is a drop-down of the list's items.
    EXPECT_EQ(d->createEditor(g->viewport(), o, index(PTd::ColDataDe, modif_)), nullptr);
    // createEditor leaves the new widget to its caller, so the pointer deletes it, and each later
    // reset() deletes the previous editor.
    std::unique_ptr<QWidget> editor(d->createEditor(g->viewport(), o, index(PTd::ColOperador, modif_)));
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), taula_->ComboOperadors()->count() + 1);  // an empty entry first
    // The +1 skips the empty entry, which the list behind ComboOperadors() does not have.
    combo->setCurrentIndex(indexPerAlt(taula_->ComboOperadors(), QStringLiteral("GI")) + 1);
    d->setModelData(combo, g->model(), index(PTd::ColOperador, modif_));
    EXPECT_EQ(taula_->CodiOperador(modif_), QStringLiteral("GI"));
    // Editing the value kind starts from its first item; then a date editor.
    editor.reset(d->createEditor(g->viewport(), o, index(PTd::ColValor, modif_)));
    // Creating the editor is enough to choose "@", before anything is written back. The date cell
    // below can only be edited because of it.
    EXPECT_EQ(taula_->CodiValor(modif_), QStringLiteral("@"));
    editor.reset(d->createEditor(g->viewport(), o, index(PTd::ColDataDe, modif_)));
    auto* data = qobject_cast<QDateEdit*>(editor.get());
    ASSERT_TRUE(data);
    data->setDate(QDate(2026, 3, 4));
    d->setModelData(data, g->model(), index(PTd::ColDataDe, modif_));
    EXPECT_EQ(g->cell(PTd::ColDataDe, modif_), QStringLiteral("04/03/2026"));
    editor.reset(d->createEditor(g->viewport(), o, index(PTd::ColHoraDe, modif_)));
    auto* hora = qobject_cast<QTimeEdit*>(editor.get());
    ASSERT_TRUE(hora);
    EXPECT_EQ(hora->displayFormat(), QStringLiteral("HH:mm"));
    // The Delete key empties the focused cell.
    g->setFocus();
    // setCurrentCell takes the row first, unlike cell().
    g->setCurrentCell(modif_, PTd::ColDataDe);
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the cell can be checked at once.
    QCoreApplication::sendEvent(g, &tecla);
    EXPECT_EQ(g->cell(PTd::ColDataDe, modif_), QString());
}

TEST_P(TaulaDatesBd, GoldenSqlPerKind) {
    // Must come before the criteria are resolved: "@TA" takes its day from the program's current
    // date.
    RellotgeFixTd rellotge(AvuiTd);
    fila(modif_, "GI", "@TA");
    taula_->TriarOperador(creacio_, QStringLiteral("NE"));
    taula_->EscriureCella(PTd::ColDataDe, creacio_, QStringLiteral("01/05/2026"));
    taula_->EscriureCella(PTd::ColHoraDe, creacio_, QStringLiteral("10:00"));
    panel_->Consulta().NovaConsulta();
    // The text lists the rows in grid order and gives the period with both ends included, whatever
    // the operator: "NE" appears only in the SQL. A from time without an end covers that one
    // minute, 10:00:00 to 10:00:59.
    EXPECT_EQ(panel_->CriterisTemps(), QStringLiteral("R.RegCre=01/05/2026 10:00:00,01/05/2026 10:00:59#"
                                                      "R.RegMod=13/05/2026 00:00:00,31/12/2099 23:59:59"));
    panel_->PrepararConsulta();
    // In the SQL the upper limit is excluded and is the start of the next unit: 10:01:00 for the
    // minute 10:00, and 1 January 2100 for 31/12/2099. A record at 23:59:30 thus still falls
    // within its day. "NE" turns the same two limits into an OR.
    const QString on = QStringLiteral(
        "WHERE (R.RegStr = 3219)\n AND (((R.RegCre < :_Dat0) OR (R.RegCre >= :_Dat1)) AND "
        "((R.RegMod >= :_Dat2) AND (R.RegMod < :_Dat3)))");
    for (int tipus = 0; tipus <= 5; ++tipus) {
        // A copy for each kind, so that no rendering starts from an object another one has used.
        TParamConsulta p = panel_->Consulta().Param;
        TRenderSQL r(tipus, p);
        const QStringList l = r.TextSQL();
        ASSERT_FALSE(l.isEmpty()) << tipus;
        // Only the end of the statement is compared; what stands before the WHERE is free to
        // differ between kinds.
        EXPECT_TRUE(l.join('\n').endsWith(on)) << tipus << l.join('\n').toStdString();
    }
    const Array2& v = panel_->Consulta().Parametres();
    // ASSERT, because the lines below index four parameters.
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v[0].value(1), QStringLiteral("20260501100000"));
    EXPECT_EQ(v[1].value(1), QStringLiteral("20260501100100"));
    EXPECT_EQ(v[2].value(1), QStringLiteral("20260513000000"));
    EXPECT_EQ(v[3].value(1), QStringLiteral("21000101000000"));
    // A shift's time of day is the only part written through the dialect.
    const char* hora[] = {"DATE_FORMAT(C,'%H%i')", "Format(C, 'hhnn')", "to_char(C,'HH24MI')",
                          "REPLACE(CONVERT(varchar(5), C, 108), ':', '')", "DATE_FORMAT(C,'%H%i')", "STRFTIME('%H%M', C)"};
    for (int tipus = 0; tipus <= 5; ++tipus) {
        // Query and counter start afresh for each kind, as the expected names begin at :_Dat0
        // every time.
        TConsulta q;
        int n = 0;
        const QString t = QString::fromLatin1(hora[tipus]);
        // Shift hours are fractions of a day, 22.0 / 24 being 22:00. A shift that crosses midnight
        // is split in two, joined by OR: the evening part on the days of the period and the
        // morning part with date limits of its own. Each part takes two dates and two hours, eight
        // parameters in all.
        EXPECT_EQ(PTd::CondicioEntreDates(q, tipus, n, QStringLiteral("C"), {DataHora(QDate(2026, 5, 1)), DataHora(QDate(2026, 5, 1))},
                                        false, THorariTorn{QStringLiteral("N"), 22.0 / 24, 6.0 / 24}),
                  QStringLiteral("(((C >= :_Dat0) AND (C < :_Dat1)) AND (") + t + QStringLiteral(" BETWEEN :_Dat2 AND :_Dat3)) OR "
                                 "(((C >= :_Dat4) AND (C < :_Dat5)) AND (") + t + QStringLiteral(" BETWEEN :_Dat6 AND :_Dat7))"))
            << tipus;
        // BETWEEN includes both its ends, so a shift that ends at 06:00 is compared up to 0559.
        EXPECT_EQ(q.Parametres().value(7).value(1), QStringLiteral("0559"));
    }
}

TEST_P(TaulaDatesBd, RowsFoundOnEachDatabase) {
    RellotgeFixTd rellotge(AvuiTd);
    const auto m = [](int d, int h, int mi, int s = 0) { return DataHora(QDate(2026, 5, d), QTime(h, mi, s)); };
    // 0: 13/05 10:00, 1: 12/05 23:30, 2: 14/05 03:00, 3: 30/04 12:00, 4: 13/05 23:59:30, 5: no date.
    registres({m(13, 10, 0), m(12, 23, 30), m(14, 3, 0), DataHora(QDate(2026, 4, 30), QTime(12, 0)), m(13, 23, 59, 30), 0});
    // Stops here if an insert failed; the searches would only repeat that error in many forms.
    if (HasFatalFailure()) return;
    struct Cas {
        const char *operador, *valor, *de, *horaDe, *fins, *horaFins;
        QList<int> esperat;
    };
    // Record 4, at 23:59:30, checks that the last minute of a day belongs to it. Record 5 has no
    // date, so a comparison with it is not true in SQL and even "NE" leaves it out. The range up
    // to 10:00 finds record 0, at 10:00 exactly, since the to minute is included. "MI" with "@T2"
    // ends with the 13th and has no start, so it also finds 30 April.
    const Cas casos[] = {
        {"GI", "@TA", "", "", "", "", {0, 2, 4}},
        {"EN", "@", "13/05/2026", "", "", "", {0, 4}},
        {"NE", "@", "13/05/2026", "", "", "", {1, 2, 3}},
        {"MR", "@TM", "", "", "", "", {3}},
        {"NU", "", "", "", "", "", {5}},
        {"NN", "", "", "", "", "", {0, 1, 2, 3, 4}},
        {"EN", "@", "12/05/2026", "22:00", "13/05/2026", "10:00", {0, 1}},
        {"GR", "@", "13/05/2026", "", "", "", {2}},
        {"MI", "@T2", "", "", "", "", {0, 1, 3, 4}},
    };
    for (const Cas& c : casos) {
        fila(modif_, c.operador, c.valor, c.de, c.horaDe, c.fins, c.horaFins);
        EXPECT_EQ(cercar(), c.esperat) << c.operador << ' ' << c.valor << ' ' << c.de;
    }
    // A night shift (22:00 to 06:00) on the 12th: its evening and the next morning.
    const THorariTorn nit{QStringLiteral("Nit"), 22.0 / 24, 6.0 / 24};
    fila(modif_, "EN", "@", "12/05/2026");
    taula_->TriarTorn(modif_, nit);
    // Record 2, at 03:00 on the 14th, has the right hours but belongs to the night of the 13th.
    EXPECT_EQ(cercar(), (QList<int>{1}));
    // Outside the 12th: the night shift's hours of the other nights (not nothing).
    fila(modif_, "NE", "@", "12/05/2026");
    taula_->TriarTorn(modif_, nit);
    // Records 2 and 4 fall in the night of the 13th. Record 1 is in the excluded night, and
    // records 0 and 3, at 10:00 and 12:00, are outside the shift's hours.
    EXPECT_EQ(cercar(), (QList<int>{2, 4}));
    // A day shift (08:00 to 15:00) outside the 12th.
    fila(modif_, "NE", "@", "12/05/2026");
    taula_->TriarTorn(modif_, THorariTorn{QStringLiteral("Dia"), 8.0 / 24, 15.0 / 24});
    // Records 0 (10:00) and 3 (12:00) lie within the shift on other days; the other dated ones
    // fail on the hour.
    EXPECT_EQ(cercar(), (QList<int>{0, 3}));
}

TEST_P(TaulaDatesBd, Checks) {
    // col and literal are the cell and the message expected, -1 and 0 when the row is accepted.
    // finsDespres is the to date after the check, which may rewrite that cell.
    struct Cas {
        const char *operador, *valor, *de, *horaDe, *fins, *horaFins;
        int col, literal;
        const char* finsDespres;
    };
    // The check asks for more than the SQL does: "EN" and "NE" without an end are refused here,
    // while cercar, which skips the check, searches them as a single day or minute. The correction
    // by one day needs both times: from the 10th at 22:00 to the 10th at 06:00 becomes the 11th.
    const Cas casos[] = {
        {"GI", "@", "31/02/2026", "", "", "", PTd::ColDataDe, 31001, ""},     // unreadable
        {"GI", "@", "", "", "", "", PTd::ColDataDe, 31001, ""},               // empty
        {"EN", "@", "10/01/2026", "", "1x/01/2026", "", PTd::ColDataFins, 31001, "1x/01/2026"},
        {"EN", "@", "12/01/2026", "", "10/01/2026", "", PTd::ColDataFins, 11013, "10/01/2026"},
        // A to time before the from time ends on the next day...
        {"EN", "@", "10/01/2026", "22:00", "10/01/2026", "06:00", -1, 0, "11/01/2026"},
        // ...unless even that is before the from date: the typed date stays.
        {"EN", "@", "12/01/2026", "22:00", "10/01/2026", "06:00", PTd::ColDataFins, 11013, "10/01/2026"},
        {"EN", "@", "10/01/2026", "", "", "", PTd::ColDataFins, 11013, ""},  // no end: refused
        {"NE", "@", "10/01/2026", "08:00", "", "", PTd::ColDataFins, 11013, ""},
    };
    for (const Cas& c : casos) {
        fila(modif_, c.operador, c.valor, c.de, c.horaDe, c.fins, c.horaFins);
        // The result converts to false when nothing is wrong, hence the tests of f before it is
        // read.
        const auto f = taula_->ValidarTaulaDates();
        EXPECT_EQ(f ? f->col : -1, c.col) << c.de << ' ' << c.fins;
        EXPECT_EQ(f ? f->literal : 0, c.literal) << c.de << ' ' << c.fins;
        EXPECT_EQ(taula_->Graella()->cell(PTd::ColDataFins, modif_), QString::fromLatin1(c.finsDespres)) << c.de;
    }
    // A value kind missing.
    taula_->NetejarTaulaDates();
    taula_->TriarOperador(modif_, QStringLiteral("GI"));
    EXPECT_EQ(taula_->ValidarTaulaDates()->col, int(PTd::ColValor));
    // The panel shows the page, the cell and the message.
    panel_->LlibreRecerca->setCurrentIndex(0);
    fila(modif_, "GI", "@", "x");
    ui_.missatges.clear();
    // The panel's method of the same name only returns whether the criteria are accepted; the
    // column and literal found by the grid become the focused cell and the message.
    EXPECT_FALSE(panel_->ValidarTaulaDates());
    EXPECT_EQ(panel_->LlibreRecerca->currentWidget(), panel_->FullTemps);
    EXPECT_EQ(taula_->Graella()->currentRow(), modif_);
    EXPECT_EQ(taula_->Graella()->currentColumn(), int(PTd::ColDataDe));
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(31001)});
}

TEST_P(TaulaDatesBd, PresetsAndTextForm) {
    RellotgeFixTd rellotge(AvuiTd);
    // An opener's text: operator, value kind and an eight-digit date.
    taula_->AplicarCriteriTemps(1116, QStringLiteral("GI @ 20260105"));
    EXPECT_EQ(taula_->CodiOperador(modif_), QStringLiteral("GI"));
    EXPECT_EQ(taula_->CodiValor(modif_), QStringLiteral("@"));
    EXPECT_EQ(taula_->Graella()->cell(PTd::ColDataDe, modif_), QStringLiteral("05/01/2026"));
    EXPECT_EQ(taula_->Graella()->cell(PTd::ColHoraDe, modif_), QString());
    // Twelve digits are split into date and time, while the eight above left the time empty.
    // "C=0000" means no time of day, so that cell stays empty.
    taula_->AplicarCriteriTemps(1116, QStringLiteral("EN @ 202601050830 202601071700 C=0000"));
    EXPECT_EQ(taula_->Graella()->cell(PTd::ColHoraDe, modif_), QStringLiteral("08:30"));
    EXPECT_EQ(taula_->Graella()->cell(PTd::ColHoraFins, modif_), QStringLiteral("17:00"));
    EXPECT_EQ(taula_->Graella()->cell(PTd::ColHoraDia, modif_), QString());
    taula_->AplicarCriteriTemps(1116, QStringLiteral("ZZ @TQ"));  // unknown codes attach none
    EXPECT_EQ(taula_->IndexOperador(modif_), -1);
    EXPECT_EQ(taula_->IndexValor(modif_), -1);
    // The modified-since row by letter.
    const std::pair<char, const char*> lletres[] = {{'A', "13/05/2026"}, {'H', "12/05/2026"}, {'S', "06/05/2026"},
                                                    {'M', "13/04/2026"}, {'Y', "13/05/2025"}, {'X', ""}};
    for (const auto& [lletra, data] : lletres) {
        // Without clearing, the empty date expected for the unknown letter 'X' could not be told
        // from a cell left over from 'Y'.
        taula_->NetejarTaulaDates();
        AjustarDataModifDe(panel_.get(), QLatin1Char(lletra));
        // The operator is set even for an unknown letter; only the date stays empty.
        EXPECT_EQ(taula_->CodiOperador(modif_), QStringLiteral("GI")) << lletra;
        EXPECT_EQ(taula_->Graella()->cell(PTd::ColDataDe, modif_), QString::fromLatin1(data)) << lletra;
    }
    // Text form: a "NU" row and a range row joined by "#".
    taula_->NetejarTaulaDates();
    taula_->TriarOperador(creacio_, QStringLiteral("NU"));
    taula_->TriarOperador(modif_, QStringLiteral("EN"));
    taula_->EscriureCella(PTd::ColDataDe, modif_, QStringLiteral("01/05/2026"));
    taula_->EscriureCella(PTd::ColDataFins, modif_, QStringLiteral("03/05/2026"));
    panel_->Consulta().NovaConsulta();
    // A "NU" row is written as 0. A range of whole days gets its seconds filled in, from 00:00:00
    // on the first day to 23:59:59 on the last.
    EXPECT_EQ(panel_->CriterisTemps(), QStringLiteral("R.RegCre=0#R.RegMod=01/05/2026 00:00:00,03/05/2026 23:59:59"));
    // The first operator item is no criterion.
    taula_->NetejarTaulaDates();
    taula_->TriarOperador(modif_, QStringLiteral("XX"));
    panel_->Consulta().NovaConsulta();
    EXPECT_EQ(panel_->CriterisTemps(), QString());
    // Neither text nor parameters: the row is skipped altogether, not written as an open period.
    EXPECT_EQ(panel_->Consulta().NombreParametres(), 0);
}

TEST_P(TaulaDatesBd, TimesPagePicture) {
    RellotgeFixTd rellotge(AvuiTd);
    fila(modif_, "EN", "@", "01/05/2026", "08:00", "13/05/2026", "18:30");
    taula_->TriarOperador(creacio_, QStringLiteral("GI"));
    taula_->TriarValor(creacio_, QStringLiteral("@TM"));
    panel_->resize(760, 160);
    panel_->LlibreRecerca->setCurrentWidget(panel_->FullTemps);
    panel_->show();
    // Lets the pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    DesarPantalla(panel_.get(), QStringLiteral("panel-dates"));
    // The picture is not compared with anything here; the tab's caption is the only check.
    EXPECT_EQ(panel_->LlibreRecerca->tabText(panel_->LlibreRecerca->indexOf(panel_->FullTemps)), TextLiteral(90041));
}

TEST_P(TaulaDatesBd, IntervalAndFlagRows) {
    // An interval of two columns with a flag column, a date with a flag, and
    // a row whose column is no column name (left out, reported).
    std::vector<TCBas> defs(3);
    // CmpT01 names the interval's second column and then the flag column. The spaces around the
    // names are deliberate: the condition expected below has them trimmed.
    defs[0].CmpId = 9001, defs[0].CmpAct = 2, defs[0].CmpN01 = 3, defs[0].CmpCol = "X.XnoDt1", defs[0].CmpT01 = " X.XnoDt2 , X.XnoFix";
    defs[1].CmpId = 9002, defs[1].CmpAct = 2, defs[1].CmpN01 = 1, defs[1].CmpCol = "X.XnoDat", defs[1].CmpT01 = "X.XnoAtr";
    // The text after the semicolon must never reach the SQL, so the whole row is left out rather
    // than cut short.
    defs[2].CmpId = 9003, defs[2].CmpAct = 2, defs[2].CmpN01 = 1, defs[2].CmpCol = "X.XnoDat;DELETE";
    for (TCBas& d : defs) d.CmpT02 = "D", d.Titol = QString::number(d.CmpId);
    informes_.linies.clear();
    // From here on the grid holds these definitions instead of the base ones, so the test uses the
    // row numbers 1 and 2 directly. The vector already has its final size, which keeps the
    // addresses valid.
    taula_->PrepararTaulaDates({&defs[0], &defs[1], &defs[2]});
    ASSERT_EQ(taula_->NombreFiles(), 2);
    EXPECT_EQ(informes_.linies.size(), 1);
    // Links 1 to 4: [01/05, 10/05] flag 1, [11/05, 20/05] flag 3, [01/05, 31/05] flag 2, [05/05 22:00, 06/05 06:00] flag 1.
    const auto d = [](int dia, int h = 0) { return DataHoraAText(u'D', DataHora(QDate(2026, 5, dia), QTime(h, 0))); };
    const struct {
        int id;
        QString de, fins;
        int fix, atr;
    } vincles[] = {{1, d(1), d(10), 1, 0}, {2, d(11), d(20), 3, 1}, {3, d(1), d(31), 2, 0}, {4, d(5, 22), d(6, 6), 1, 1}};
    QSqlQuery ins(bd());
    ins.prepare(QStringLiteral("INSERT INTO xno (XnoId,XnoXfi,XnoOri,XnoDst,XnoDt1,XnoDt2,XnoDat,XnoFix,XnoAtr,XnoEst) "
                               "VALUES (?,77001,1,2,?,?,?,?,?,0)"));
    for (const auto& v : vincles) {
        // The order must follow the column list of the INSERT: id, start, end, date, XnoFix,
        // XnoAtr. XnoDat repeats the start, so all four links have a date.
        for (const QVariant& x : {QVariant(9800000 + v.id), TConsulta::ValorParametre(GetParam(), u'D', v.de),
                                  TConsulta::ValorParametre(GetParam(), u'D', v.fins),
                                  TConsulta::ValorParametre(GetParam(), u'D', v.de), QVariant(v.fix), QVariant(v.atr)})
            ins.addBindValue(x);
        ASSERT_TRUE(ins.exec()) << ins.lastError().text().toStdString();
    }
    // Runs the grid's criteria on a query of its own over xno, which shows that they do not depend
    // on the panel's statement. The condition's text goes out through the pointer so that it can
    // be compared too; 77001 limits the search to the links inserted above.
    const auto cercarVincles = [&](QString* condicio) {
        TConsulta q(marc().connexio.get());
        q.Param.Camps << QStringLiteral("X.XnoId");
        q.Param.Taules << QStringLiteral("xno");
        q.Param.Alies << QStringLiteral("X");
        taula_->CriterisTemps(q, [&](const QString& c) { *condicio = c, q.Param.Condicions << c; });
        q.Param.Condicions << QStringLiteral("X.XnoXfi = 77001");
        q.Param.Ordre << QStringLiteral("X.XnoId");
        QList<int> r;
        if (!q.Executar() || !q.Resultat()) return QList<int>{-1};
        for (TResultat* f = q.Resultat(); !f->Eof(); f->Next()) r << f->Enter(QStringLiteral("XnoId")) - 9800000;
        return r;
    };
    QString condicio;
    // Overlapping 08/05 to 12/05, flag 1 or 3.
    taula_->TriarOperador(1, QStringLiteral("EN"));
    taula_->EscriureCella(PTd::ColDataDe, 1, QStringLiteral("08/05/2026"));
    taula_->EscriureCella(PTd::ColDataFins, 1, QStringLiteral("12/05/2026"));
    // Link 3 overlaps the period but has flag 2; link 4 ended on the 6th.
    EXPECT_EQ(cercarVincles(&condicio), (QList<int>{1, 2}));
    // Two intervals overlap when each starts before the other ends. That is why the parameters are
    // crossed: the start column is compared with the period's end, :_Dat0, and the end column with
    // its start, :_Dat1.
    EXPECT_EQ(condicio, QStringLiteral("(((X.XnoDt1 < :_Dat0) AND (X.XnoDt2 >= :_Dat1)) AND (X.XnoFix IN (1, 3)))"));
    // A night shift over the 5th: the interval that runs across that night.
    taula_->EscriureCella(PTd::ColDataDe, 1, QStringLiteral("05/05/2026"));
    taula_->EscriureCella(PTd::ColDataFins, 1, QStringLiteral("05/05/2026"));
    taula_->TriarTorn(1, THorariTorn{QStringLiteral("Nit"), 22.0 / 24, 6.0 / 24});
    // Link 4 fills exactly that night, 22:00 to 06:00, and link 1 runs through it. Link 3 does
    // too, but its flag leaves it out.
    EXPECT_EQ(cercarVincles(&condicio), (QList<int>{1, 4}));
    // An empty date with its flag: "NU" also takes a flag of 0.
    taula_->NetejarTaulaDates();
    taula_->TriarOperador(2, QStringLiteral("NU"));
    // No link has a null XnoDat, so 1 and 3 are found only through their flag of 0.
    EXPECT_EQ(cercarVincles(&condicio), (QList<int>{1, 3}));
    EXPECT_EQ(condicio, QStringLiteral("((X.XnoDat IS NULL) OR (X.XnoAtr=0))"));
}

TEST_P(TaulaDatesBd, TheListPresetsTheModuleSPeriod) {
    // A module whose period is "the last week" (value list 37000, "S").
    TModul* m = marc_.estructModuls ? marc_.estructModuls->Modul(fitxa::ModulProva) : nullptr;
    ASSERT_TRUE(m);
    // The module's structure is shared, not a copy, so the old period is kept to be put back after
    // the list has been opened.
    const int anterior = m->StrPer;
    m->StrPer = 37004;
    TObrirRegistre o;
    o.tipusLlista = fitxa::ModulProva;
    o.mode = 1;
    ASSERT_TRUE(ObrirRegistre(o));
    auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500000000 + fitxa::ModulProva));
    m->StrPer = anterior;
    esperar(r);
    ASSERT_TRUE(r && r->Panel());
    TTaulaDates* t = r->Panel()->TaulaDatesPanel();
    const int f = t->FilaControl(QStringLiteral("DataModifDe"));
    EXPECT_EQ(t->CodiOperador(f), QStringLiteral("GI"));
    EXPECT_EQ(t->CodiValor(f), QStringLiteral("@"));
    // No clock is fixed in this test, so the expected day is counted from the program's own
    // current date, seven days back.
    EXPECT_EQ(t->Graella()->cell(PTd::ColDataDe, f), aQDate(DataHoraActual()).addDays(-7).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(r->Panel()->HiHaCriterisTemps());
}
