// The literal table, literal lookup and the question box.
#include "BdProva.h"

#include "data/InterficieUsuari.h"
#include "data/Lit.h"
#include "data/Literals.h"

#include "common/Consulta.h"

#include <QSqlQuery>

namespace {
// Built from its code point, so the expected text doesn't depend on how this source file is
// encoded.
const QString euro = QString(QChar(0x20AC));

// One small literal table for all the loading tests; each row is there for one rule of loading or
// lookup.
class LitProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        crear({"lit"});
        // Number 1 exists in two languages, 5 twice in the same one, 6 only in language 1, and 7
        // has option 1. Rows for 0 and -8 are really stored, so an empty text for them comes from
        // the rule and not from a missing row.
        exec({"INSERT INTO lit (Num,Mis,Idi,Opc) VALUES "
              "(1,'Hola',2,0),(1,'Hola ca',1,0),"
              "(2,'Preu 5&euro',2,0),(3,'X &EURO',2,0),(4,'&euro a &euro',2,0),"
              "(5,'primer',2,0),(5,'segon',2,0),"
              "(6,'nomes catala',1,0),(7,'opcio 1',2,1),(-8,'negatiu',2,0),(0,'zero',2,0)"});
    }
};

TEST_P(LitProva, LoadsTheLanguageWithItsRules) {
    TLit lit(2);
    QString error;
    ASSERT_TRUE(CarregarLiterals(connexio(), lit, false, &error)) << error.toStdString();

    // Which of the two rows of number 5 comes first is the database's order.
    QSqlQuery q(bd());
    // Uses the same language filter and order by number, so the row read first here stands for the
    // one the loader should keep.
    ASSERT_TRUE(q.exec("SELECT Mis FROM lit WHERE Idi=2 AND Num=5 ORDER BY Num"));
    ASSERT_TRUE(q.next());
    const QString primer = q.value(0).toString();

    const struct {
        int numero;
        QString text;
    } casos[] = {
        {1, "Hola"},                     // the language asked for
        {2, "Preu 5" + euro},            // "&euro" at the end
        {3, "X &EURO"},                  // upper case is not replaced
        {4, euro + " a " + euro},        // every occurrence
        {5, primer},                     // the first row read wins
        {6, ""},                         // only in another language: no fallback
        {7, "opcio 1"},                  // any option
        {99, ""},                        // missing
        {0, ""},                         // no text for 0 ...
        {-8, ""},                        // ... nor for negative numbers
    };
    for (const auto& c : casos) EXPECT_EQ(lit.Text(c.numero), c.text) << c.numero;
}

// With true as the third argument only rows with Opc 0 are loaded: number 1 is there, and number
// 7, which has Opc 1, is not.
TEST_P(LitProva, ProgramNucliLoadsOnlyOption0) {
    TLit lit(2);
    ASSERT_TRUE(CarregarLiterals(connexio(), lit, true));
    EXPECT_EQ(lit.Text(1), "Hola");
    EXPECT_EQ(lit.Text(7), "");
}

// The table may have columns the program doesn't know; reading it with all its columns must give
// the same literals as the loader's own column list.
TEST_P(LitProva, ExtraColumnsAreIgnored) {
    exec({"ALTER TABLE lit ADD Extra INTEGER"});
    TConsulta q(&connexio());
    q.Param.Camps = QStringList{"*"};
    q.Param.Taules = QStringList{"lit"};
    q.Param.Condicions = QStringList{"Idi=2"};
    q.Param.Ordre = QStringList{"Num"};
    ASSERT_TRUE(q.Executar());
    // The first table is filled from the wide result and the second by the loader, both for
    // language 2.
    TLit amb(2);
    amb.Carregar(*q.Resultat());
    TLit sense(2);
    ASSERT_TRUE(CarregarLiterals(connexio(), sense, false));
    EXPECT_EQ(amb.count(), sense.count());
    // Numbers 1 to 7 take in the replaced euro texts, the repeated number 5 and number 6, which
    // has to be empty in both.
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(amb.Text(n), sense.Text(n)) << n;
}

// A changed text goes through the same euro replacement as a loaded one. A number that isn't in
// the table is not added, so 99 stays empty.
TEST_P(LitProva, CanviarTextOnlyChangesExistingRows) {
    TLit lit(2);
    ASSERT_TRUE(CarregarLiterals(connexio(), lit, false));
    lit.CanviarText(1, "Nou &euro");
    lit.CanviarText(99, "no hi és");
    lit.CanviarText(-1, "res");
    EXPECT_EQ(lit.Text(1), "Nou " + euro);
    EXPECT_EQ(lit.Text(99), "");
}

TEST_P(LitProva, FailedQueryIsReportedAndLeavesTheTableEmpty) {
    TLit lit(2);
    // The table is filled first, so the count of 0 at the end shows that a failed load also
    // removes the literals from before.
    ASSERT_TRUE(CarregarLiterals(connexio(), lit, false));
    exec({"DROP TABLE lit"});
    QString error;
    EXPECT_FALSE(CarregarLiterals(connexio(), lit, false, &error));
    // The message starts with the failed statement, so whoever reads the error sees which query it
    // was.
    EXPECT_TRUE(error.startsWith("SQL:[SELECT Num,Mis,Idi,Opc FROM lit")) << error.toStdString();
    ASSERT_EQ(errors_.informes.size(), 1);  // and the query object reported it
    EXPECT_EQ(errors_.informes[0].codi, "C00002");
    EXPECT_EQ(lit.count(), 0);
    EXPECT_EQ(lit.Text(1), "");
}

// The same lookup through the installed context: it gives an empty text while the context has no
// table, and afterwards follows the table's rules for missing, zero and negative numbers.
TEST_P(LitProva, TextLiteralReadsTheContextTable) {
    EXPECT_EQ(TextLiteral(1), "");  // before the table is handed over
    marc_.literals = std::make_unique<TLit>(2);
    ASSERT_TRUE(CarregarLiterals(connexio(), *marc_.literals, false));
    const struct {
        int numero;
        QString text;
    } casos[] = {{1, "Hola"}, {2, "Preu 5" + euro}, {99, ""}, {0, ""}, {-1, ""}};
    for (const auto& c : casos) EXPECT_EQ(TextLiteral(c.numero), c.text) << c.numero;
}

MORV_PROVA_BD(LitProva);

TEST(TextLiteralNucli, FirstItemOfTheNumberOrEmpty) {
    TContextMarc context;
    // The context is local to the test, so the one installed before is kept and put back before
    // this one goes out of scope.
    TContextMarc* anterior = instalarMarc(&context);
    context.literalsNucli->afegir(3000, "Carregant");
    context.literalsNucli->afegir(3000, "repetit");
    // Two items were added under 3000, and the one added first is the one that answers.
    EXPECT_EQ(TextLiteralNucli(3000), "Carregant");
    EXPECT_EQ(TextLiteralNucli(3001), "");
    instalarMarc(anterior);
}

// Answers every question with a fixed result and keeps what was asked.
class InterficieProva : public TInterficieUsuari {
public:
    explicit InterficieProva(int resposta) : resposta_(resposta) {}
    // Every call is appended, not just the last state, so a test can also see calls that should
    // not have been made.
    void cursorOcupat(bool o) override { cursor.append(o); }
    int pregunta(const QString& titol, const QString&, const QStringList& botons) override {
        preguntat = titol;
        ultimsBotons = botons;
        return resposta_;
    }
    void missatge(const QString&) override {}
    void progres(const QString&, int) override {}
    QString preguntat;
    QStringList ultimsBotons;
    QList<bool> cursor;

private:
    int resposta_;
};

// An answer from 1 to the number of buttons is returned as it is; anything else becomes the last
// button, where the refusing choice stands. Closing a box of four gives 4, an answer of 7 with two
// buttons gives 2, and without buttons the result is 0.
TEST(PreguntaBotons, AnswerIsTheButtonPressedAndClosingIsNo) {
    const QStringList quatre{"Dins", "Davant", "Darrere", "Cancel·la"};
    const struct {
        int resposta;  // what the user interface returns
        QStringList botons;
        int esperat;
    } casos[] = {
        {3, quatre, 3},               // the third of four buttons
        {1, {"Sí", "No"}, 1},
        {0, {"Sí", "No"}, 2},         // closed without choosing: the last ("No")
        {0, quatre, 4},
        {7, {"Sí", "No"}, 2},         // an answer outside the buttons counts as closing
        {0, {"D'acord"}, 1},
        {1, {}, 0},
    };
    for (const auto& c : casos) {
        // Each case has its own context and interface because the answer is fixed when the
        // interface is made. The earlier context is put back at the end of each round, before
        // these locals are destroyed.
        TContextMarc context;
        InterficieProva ui(c.resposta);
        context.posarUi(&ui);
        TContextMarc* anterior = instalarMarc(&context);
        EXPECT_EQ(PreguntaBotons("Títol", "Pregunta?", c.botons), c.esperat) << c.resposta;
        instalarMarc(anterior);
    }
}

// No interface is set here, so the context's default one answers. The result is the last button,
// which means that a deletion is not confirmed when there is nobody to ask.
TEST(PreguntaBotons, DefaultInterfaceAnswersNo) {
    TContextMarc context;
    TContextMarc* anterior = instalarMarc(&context);
    EXPECT_EQ(PreguntaBotons("Títol", "Esborrar?", {"Sí", "No"}), 2);
    instalarMarc(anterior);
}

// The cursor is told only when the count leaves 0 or comes back to it. The count goes 1, 2, 1, 0,
// 0, 1, and the three changes are true, false, true. Without the stop at 0 the last call would end
// at 0 instead of 1.
TEST(Ocupat, CursorFollowsTheCount) {
    TContextMarc context;
    InterficieProva ui(0);
    context.posarUi(&ui);
    context.Ocupat(1);
    context.Ocupat(1);
    context.Ocupat(-1);
    context.Ocupat(-1);
    context.Ocupat(-1);  // below 0: stays at 0
    context.Ocupat(1);
    EXPECT_EQ(ui.cursor, (QList<bool>{true, false, true}));
    EXPECT_EQ(context.ocupat(), 1);
}

// All buttons get the same width: the widest caption plus 10, but at least 75. The row takes that
// width plus 10 for each button and 10 more; the box grows beyond 450 when the row needs it, and
// otherwise the row is centred.
TEST(DisposicioPregunta, SizesFollowTheCaptionsAndTheQuestion) {
    const struct {
        int amplePregunta;
        QList<int> botons;
        int ampleBoto, ampleFinestra, areaLinies, esquerraPrimer;
    } casos[] = {
        // One short button: 75 wide, centred in a 450-wide box.
        {100, {20}, 75, 450, 3, (450 - 95) / 2 + 10},
        // Five buttons with a 120-wide caption: 130 wide, 5 x 130 + 60 = 710.
        {100, {30, 120, 50, 60, 70}, 130, 710, 3, 10},
        // A question twice as wide as the client area: 2 + 5 lines.
        {880, {20, 20}, 75, 450, 7, (450 - 180) / 2 + 10},
    };
    // A line height of 13, and the frame's 10 and 30, which are taken off the window's width and
    // height.
    const int h = 13, marcAmple = 10, marcAlt = 30;
    for (const auto& c : casos) {
        // In the first case the row is 75 + 10 + 10 = 95 wide, and (450 - 95) / 2 + 10 puts its
        // button at 187 in whole numbers. In the third, two buttons make 2 x 85 + 10 = 180, and
        // the first stands at 145.
        const TDisposicioPregunta d = DisposicioPregunta(c.amplePregunta, c.botons, h, marcAmple, marcAlt);
        EXPECT_EQ(d.ampleBoto, c.ampleBoto);
        EXPECT_EQ(d.ampleFinestra, c.ampleFinestra);
        // The question area keeps 10 free on each side inside the frame: 450 - 10 - 20 = 420 wide.
        // A question of 880 fills that twice, hence the 2 in its 2 + 5 lines.
        EXPECT_EQ(d.areaPregunta, QRect(10, 10, c.ampleFinestra - marcAmple - 20, c.areaLinies * h));
        // With 3 lines the height is 39 + 52 + 22 = 113 and the buttons stand at 113 - 30 - 35 =
        // 48. With 7 lines these are 165 and 100, so the buttons move down with the question.
        EXPECT_EQ(d.alcadaFinestra, c.areaLinies * h + 4 * h + 22);
        EXPECT_EQ(d.dalt, d.alcadaFinestra - marcAlt - 35);
        ASSERT_EQ(d.esquerraBotons.size(), c.botons.size());
        EXPECT_EQ(d.esquerraBotons.first(), c.esquerraPrimer);
        if (c.botons.size() > 1) {
            // Neighbouring buttons are 10 apart, so their left edges differ by 85 for a width of
            // 75 and by 140 for a width of 130.
            EXPECT_EQ(d.esquerraBotons[1] - d.esquerraBotons[0], c.ampleBoto + 10);
        }
    }
}
}  // namespace
