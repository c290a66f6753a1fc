// The search panel's criteria: definitions bound by name, the conditions and
// bound values of each kind of control, the words of a text, what typed text
// can and cannot do to a statement, validation, clearing, initialising,
// criteria handed over by an opener, the notes criterion; on SQLite and
// MariaDB from the shipped script.
#include "ProvaLlistes.h"
#include "../controls/BaseControls.h"
#include "browser/PanelForm0.h"
#include "common/Consulta.h"
#include "common/RenderSQL.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "data/Cmp.h"
#include "data/ConsultesModuls.h"
#include "data/Literals.h"

#include <QHBoxLayout>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

namespace {

constexpr int ModulCriteris = 3994;  // a module of its own: only the records a test writes
// Records a test writes get consecutive ids from here. A test that needs a second set starts it at
// an offset (+100 for notes, +200 for agents), so the sets stay apart as long as the first holds
// fewer than 100 records.
constexpr int PrimerCriteri = 9700000;

// A panel with a designed data page of its own, bound by the rows of class
// "TPanelProvaCriteris". It keeps the ids of the rows a search hands over.
class PanelProva : public TRecercaReg {
public:
    // Builds one control for each criterion row that SetUp writes. The object names are the link:
    // they must equal the rows' CmpCtr values, or CmpT03 in the case of CBExacte. EditModul sits
    // inside a container of its own so that a test can tell hiding the container from hiding the
    // field.
    explicit PanelProva(TRegistre* f = nullptr) : TRecercaReg(f) {
        auto* d = new QWidget;
        d->setObjectName(QStringLiteral("DissenyProva"));
        auto* c = new QHBoxLayout(d);
        const auto posar = [c](QWidget* w, const char* nom) {
            w->setObjectName(QLatin1String(nom));
            c->addWidget(w);
        };
        posar(new TEdit, "EditText");
        posar(new TEdit, "EditExacte");
        posar(new TCheckBox, "CBExacte");
        posar(new TComboBox, "ComboEst");
        posar(new TCheckListEdit, "CLEColor");
        posar(new TBitBtn, "BotoTria");
        posar(new TCheckBox, "CBMarca");
        posar(new TEdit, "EditRefusat");
        posar(new TComboBox, "ComboAge");
        posar(new TAdvTreeComboBox, "ArbreCarpeta");
        auto* contenidor = new QWidget;
        contenidor->setObjectName(QStringLiteral("PanelModul"));
        auto* cc = new QHBoxLayout(contenidor);
        auto* e = new TEdit;
        e->setObjectName(QStringLiteral("EditModul"));
        cc->addWidget(e);
        c->addWidget(contenidor);
        PosarDissenyDades(d);
        MidaTall = 100000;
        // Confines the searches to the test's module. This is where the expected statements get
        // their first condition, R.RegStr = 3994.
        TipusLlista = ModulCriteris;
    }
    // Must equal the CmpCla of the rows in SetUp, since the definitions are looked up by this
    // class name. If the two differ, the designed controls stay unbound.
    QString NomClasse() const override { return QStringLiteral("TPanelProvaCriteris"); }
    void PrepararConsulta() override {
        TRecercaReg::PrepararConsulta();
        Consulta().Param.CampsUnio << QStringLiteral("RegId");
    }
    // The panels made by panel() have no window, so each row the statement returns is admitted and
    // the results depend on the SQL alone. With a window the base's own check applies.
    bool RegistreAdmes(int id) override { return Finestra ? TRecercaReg::RegistreAdmes(id) : true; }
    // Collects ids instead of filling list columns. Only a repeat of the id just before is
    // dropped: rows 5, 5, 6 give 5, 6, while 5, 6, 5 would stay as three entries. The order is
    // that of the statement, and the tests compare it.
    void OmplirColumnesItem(const TResultat& fila) override {
        const int id = fila.Enter(QStringLiteral("RRegId"));
        if (trobats.isEmpty() || trobats.last() != id) trobats << id;
    }
    template <class T>
    T* c(const char* nom) const {
        // The search goes down through nested widgets, so it also reaches EditModul inside its
        // container. It gives null when the name is unknown or the control is of another type, and
        // the tests use most results without a check, so T must fit the control made in the
        // constructor.
        return findChild<T*>(QLatin1String(nom));
    }
    // Empties the previous result first, so one panel can be searched several times with changed
    // fields. The ids are read as soon as ExecutarRecerca returns, without waiting for any signal.
    QList<int> cercar() {
        trobats.clear();
        ExecutarRecerca();
        return trobats;
    }
    QList<int> trobats;
};

}  // namespace

class CriterisPanel : public ProvaLlistes {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The test class's rows: text, exact text, combo (kind "A", "D"),
        // check-list (kind "I", "I"), pick button ("B"), check box, and one
        // whose column is no identifier.
        exec({QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,CmpT02,CmpT03,CmpCtr,CmpXfi,CmpMod,CmpDef,CmpEti) VALUES "
                              "(1160,0,'TPanelProvaCriteris',0,1,'reg','R.RegNom',5003,0,'','','','EditText',0,0,'','')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,CmpT02,CmpT03,CmpCtr,CmpXfi,CmpMod,CmpDef,CmpEti) VALUES "
                              "(1161,0,'TPanelProvaCriteris',0,2,'reg','R.RegNom',5003,0,'F','','CBExacte','EditExacte',0,0,'','')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,CmpT02,CmpT03,CmpCtr,CmpXfi,CmpMod,CmpDef,CmpEti) VALUES "
                              "(1162,0,'TPanelProvaCriteris',0,3,'reg','R.RegEst',5001,13000,'D','','','ComboEst',0,0,'','')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,CmpT02,CmpT03,CmpCtr,CmpXfi,CmpMod,CmpDef,CmpEti) VALUES "
                              "(1163,0,'TPanelProvaCriteris',0,4,'reg','R.RegTip',21,3990000,'I','','','CLEColor',0,0,'','')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,CmpT02,CmpT03,CmpCtr,CmpXfi,CmpMod,CmpDef,CmpEti) VALUES "
                              "(1164,0,'TPanelProvaCriteris',0,5,'reg','R.RegPare',5002,0,'','B','','BotoTria',0,0,'','')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,CmpT02,CmpT03,CmpCtr,CmpXfi,CmpMod,CmpDef,CmpEti) VALUES "
                              "(1165,0,'TPanelProvaCriteris',0,6,'reg','R.RegTan',5006,1,'','','','CBMarca',0,0,'','')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,CmpT02,CmpT03,CmpCtr,CmpXfi,CmpMod,CmpDef,CmpEti) VALUES "
                              "(1166,0,'TPanelProvaCriteris',0,7,'reg','R.RegNom) OR (1=1',5003,0,'','','','EditRefusat',0,0,'','')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,CmpT02,CmpT03,CmpCtr,CmpXfi,CmpMod,CmpDef,CmpEti) VALUES "
                              "(1167,0,'TPanelProvaCriteris',0,8,'detage','',5001,3028,'S','','AgeCod','ComboAge',0,0,'','')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,CmpT02,CmpT03,CmpCtr,CmpXfi,CmpMod,CmpDef,CmpEti) VALUES "
                              "(1168,0,'TPanelProvaCriteris',0,9,'reg','R.RegNom',5003,0,'','','','EditModul',0,9999,'','')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,CmpT02,CmpT03,CmpCtr,CmpXfi,CmpMod,CmpDef,CmpEti) VALUES "
                              "(1169,0,'TPanelProvaCriteris',0,10,'reg','',5001,3992,'X','','','ArbreCarpeta',0,0,'','')")});
        // The rows were written straight to the table, so the definitions have to be read again
        // before a panel is created; FormCreate binds its controls from what is loaded.
        recarregar();
    }

    // Records of the test module with the names given (ids from PrimerCriteri),
    // written with bound values.
    QList<int> registres(const QStringList& noms, int primer = PrimerCriteri, int modul = ModulCriteris) const {
        QList<int> ids;
        QSqlQuery q(bd());
        for (int i = 0; i < noms.size(); ++i) {
            q.prepare(QStringLiteral("INSERT INTO reg (RegId,RegStr,RegNum,RegBase,RegEst,RegNom,RegPare) VALUES (?,?,?,0,'A',?,0)"));
            q.addBindValue(primer + i);
            q.addBindValue(modul);
            // RegNum is the position in the list counted from 1, so the record at ids[4] has
            // number 5. The number range test picks its expected ids by this rule.
            q.addBindValue(i + 1);
            q.addBindValue(noms[i]);
            EXPECT_TRUE(q.exec()) << noms[i].toStdString();
            ids << primer + i;
        }
        return ids;
    }

    // Creates the panel in the order the tests depend on: FormCreate binds controls to
    // definitions, then NetejarCriteris clears the check boxes that are designed checked. Without
    // the second call a new panel would already carry criteria. No window is passed, so
    // RegistreAdmes lets each row through.
    static std::unique_ptr<PanelProva> panel() {
        auto p = std::make_unique<PanelProva>();
        p->FormCreate();
        p->NetejarCriteris();
        return p;
    }
};
MORV_PROVA_FITXA(CriterisPanel);

TEST_P(CriterisPanel, TextTerms) {
    struct Cas {
        const char* text;
        bool exacte, llarg;
        int tipus;
        const char* termes;
        QStringList valors;
    };
    // The number in each case is the database type, which decides how a column is compared: 5 uses
    // MAJUSCULES_SENSE_ACCENTS, 4 UPPER, 1 UCASE without an ESCAPE clause and with % written as
    // [%]. The second flag marks a long text, compared without case folding, or through
    // DBMS_LOB.INSTR for type 2. Spaces, semicolons and commas separate words unless they stand
    // between a pair of quotes.
    const Cas casos[] = {
        {"ab \"c d\" e", false, false, 5,
         "(MAJUSCULES_SENSE_ACCENTS(C) LIKE MAJUSCULES_SENSE_ACCENTS(:_E10) ESCAPE '!') AND(MAJUSCULES_SENSE_ACCENTS(C) LIKE MAJUSCULES_SENSE_ACCENTS(:_E11) ESCAPE '!') AND(MAJUSCULES_SENSE_ACCENTS(C) LIKE MAJUSCULES_SENSE_ACCENTS(:_E12) ESCAPE '!')",
         {"%ab%", "%c d%", "%e%"}},
        {"x \"y z\"", false, false, 5, "(MAJUSCULES_SENSE_ACCENTS(C) LIKE MAJUSCULES_SENSE_ACCENTS(:_E10) ESCAPE '!') AND(MAJUSCULES_SENSE_ACCENTS(C) LIKE MAJUSCULES_SENSE_ACCENTS(:_E11) ESCAPE '!')",
         {"%x%", "%y z%"}},
        {";,", false, false, 5, "", {}},                 // no word: no term, no parameter
        {"\"\" ;", false, false, 5, "", {}},              // an empty quoted phrase is no word
        {"a \"b", false, false, 5, "(MAJUSCULES_SENSE_ACCENTS(C) LIKE MAJUSCULES_SENSE_ACCENTS(:_E10) ESCAPE '!') AND(MAJUSCULES_SENSE_ACCENTS(C) LIKE MAJUSCULES_SENSE_ACCENTS(:_E11) ESCAPE '!')",
         {"%a%", "%\"b%"}},                               // a quote without its partner is a character
        {"a_b! 5%", false, false, 4, "(UPPER(C) LIKE UPPER(:_E10) ESCAPE '!') AND(UPPER(C) LIKE UPPER(:_E11) ESCAPE '!')",
         {"%a!_b!!%", "%5!%%"}},                         // the pattern's own characters escaped
        {"5% x", false, false, 1, "(UCASE(C) LIKE UCASE(:_E10)) AND(UCASE(C) LIKE UCASE(:_E11))", {"%5[%]%", "%x%"}},
        {"a b", true, false, 5, "(C=:_E10)", {"a b"}},   // exact: the whole text
        {"a b", false, true, 5, "(C LIKE (:_E10) ESCAPE '!') AND(C LIKE (:_E11) ESCAPE '!')", {"%a%", "%b%"}},
        {"a", false, true, 2, "(DBMS_LOB.INSTR(C,:_E10)>0)", {"a"}},
    };
    for (const Cas& c : casos) {
        auto p = panel();
        // The type is set by hand, so the text for each database is checked whichever one the test
        // runs on. Parameter names end in the counter: starting from 0, three words give _E10,
        // _E11 and _E12.
        p->TipusBDCriteris = c.tipus;
        p->ComptadorParametres = 0;
        const QString unio = QStringLiteral("AND");
        EXPECT_EQ(p->TermesText(QStringLiteral("C"), QString::fromUtf8(c.text), c.exacte, c.llarg, unio), QString::fromUtf8(c.termes))
            << c.text;
        QStringList valors;
        // Each parameter is a list with its name at 0 and its value at 1.
        for (const QStringList& par : p->Consulta().Parametres()) valors << par.value(1);
        EXPECT_EQ(valors.join('|'), c.valors.join('|')) << c.text;
        EXPECT_EQ(p->ComptadorParametres, c.valors.size()) << c.text;
    }
    // Over two columns: each word, one parameter, in either column.
    auto p = panel();
    p->TipusBDCriteris = BD_MYSQL;
    p->ComptadorParametres = 0;
    EXPECT_EQ(p->TermesText(QStringLiteral("C|D"), QStringLiteral("a b"), false, false, QStringLiteral("AND")),
              QStringLiteral("((UPPER(C) LIKE UPPER(:_E10) ESCAPE '!') OR (UPPER(D) LIKE UPPER(:_E10) ESCAPE '!')) "
                             "AND((UPPER(C) LIKE UPPER(:_E11) ESCAPE '!') OR (UPPER(D) LIKE UPPER(:_E11) ESCAPE '!'))"));
    // Two words over two columns make four comparisons but only two parameters, because both
    // columns of a word share its name.
    EXPECT_EQ(p->ComptadorParametres, 2);
}

TEST_P(CriterisPanel, TypedTextMatchesItselfOnly) {
    const QStringList noms = {"a'--", "%", "_", "!", "\\", "x y", ";,", "x", "y", "ab", "zz"};
    const QList<int> ids = registres(noms);
    // The name must be one of those in noms: indexOf gives -1 for any other, which is no valid
    // index into ids.
    const auto id = [&](const char* nom) { return ids[noms.indexOf(QString::fromUtf8(nom))]; };
    struct Cas {
        const char* text;
        QList<int> esperat;
    };
    // Besides the quote and the comment dashes, the names include the characters with a meaning in
    // LIKE: %, _, and the escape character ! itself. An unescaped "_" would match each name of one
    // character or more instead of its own record only. Unquoted x y needs both words in the name,
    // so the records "x" and "y" are not expected.
    const Cas casos[] = {
        {"a'--", {id("a'--")}},
        {"%", ids},                      // the user's own pattern, "%" alone: every record
        {"_", {id("_")}},
        {"!", {id("!")}},
        {"\\", {id("\\")}},
        {"\"x y\"", {id("x y")}},
        {"\";,\"", {id(";,")}},
        {";,", ids},                     // no word: no condition, every record
        {"%a'%", {id("a'--")}},          // the user's own pattern, bound as typed
        {"x y", {id("x y")}},            // both words
    };
    for (const Cas& c : casos) {
        auto p = panel();
        p->c<TEdit>("EditText")->setText(QString::fromUtf8(c.text));
        ASSERT_TRUE(p->ValidarCriteris()) << c.text;
        EXPECT_EQ(p->cercar(), c.esperat) << c.text;
    }
    // Exact matching (its check box on): the whole text, as typed.
    auto p = panel();
    p->c<TCheckBox>("CBExacte")->setChecked(true);
    p->c<TEdit>("EditExacte")->setText(QStringLiteral("a'--"));
    EXPECT_EQ(p->cercar(), QList<int>{id("a'--")});
    // With the box off the field searches by words again. The result is the same because no other
    // name contains a'--.
    p->c<TCheckBox>("CBExacte")->setChecked(false);
    EXPECT_EQ(p->cercar(), QList<int>{id("a'--")});
}

TEST_P(CriterisPanel, BuildersPerKindAsRendered) {
    // A text, a combo of kind "A" with "D", a check-list of kind "I" with "I"
    // (two items), a pick button with ids 0 and 7 and "B", a check box.
    const auto omplir = [](PanelProva& p) {
        p.c<TEdit>("EditText")->setText(QStringLiteral("ab"));
        auto* combo = p.c<TComboBox>("ComboEst");
        seleccionarPerAlt(combo, QStringLiteral("D"));
        auto* llista = p.c<TCheckListEdit>("CLEColor");
        llista->marcar(0, true);
        llista->marcar(1, true);
        // Id 0 stands for records without a value and becomes "is NULL"; 7 goes into the IN list.
        // That is why only _E24_0=7 is bound for this button.
        TPanelForm0::PosarIdsTriatsBoto(p.c<TBitBtn>("BotoTria"), QList<int>{0, 7});
        p.c<TCheckBox>("CBMarca")->setChecked(true);
    };
    // A template for all database types: "U(" stands for the case-folding function and ")E)" for
    // the end of a LIKE with its escape clause. For UPPER, "U(:_E10)E)" becomes "UPPER(:_E10)
    // ESCAPE '!')". The letters in CmpT01 show here: "D" turns the combo's condition into <>, "I"
    // joins the marked items with AND, and "B" lets the button match empty values too.
    const QString on = QStringLiteral(
        "WHERE (R.RegStr = 3994)\n AND ((U(R.RegNom) LIKE U(:_E10)E))\n AND (R.RegEst<>:_E11)\n"
        " AND ((R.RegTip=:_E12) AND (R.RegTip=:_E13))\n AND ((R.RegPare IN (:_E24_0)) OR (R.RegPare is NULL ))\n"
        " AND (R.RegTan= :_E15)\nORDER BY R.RegId");
    for (int tipus = 0; tipus <= 5; ++tipus) {
        auto p = panel();
        omplir(*p);
        p->TipusBDCriteris = tipus;
        // The controls are read into conditions before the query is prepared, yet the module's
        // condition comes out first in the WHERE. The other tests that build criteria by hand keep
        // the same order of calls.
        p->LlegirCriterisControls();
        p->PrepararConsulta();
        p->Consulta().Param.Ordre << QStringLiteral("R.RegId");
        // Ordre and Direccions run in parallel: each field added to the first needs its letter in
        // the second. "A" renders as a plain ORDER BY R.RegId.
        p->Consulta().Param.Direccions += QLatin1Char('A');
        const QString text = TRenderSQL(tipus, p->Consulta().Param).TextSQL().join('\n');
        QString esperat = on;
        esperat.replace(QStringLiteral("U("), tipus == BD_ACCESS   ? QStringLiteral("UCASE(")
                                              : tipus == BD_SQLITE ? QStringLiteral("MAJUSCULES_SENSE_ACCENTS(")
                                                                   : QStringLiteral("UPPER("));
        esperat.replace(QStringLiteral(")E)"), tipus == BD_ACCESS ? QStringLiteral("))") : QStringLiteral(") ESCAPE '!')"));
        // Only the part from WHERE on is compared, so the selected columns can change without
        // touching this test.
        EXPECT_EQ(text.mid(text.indexOf(QStringLiteral("WHERE"))), esperat) << tipus;
        QStringList valors;
        for (const QStringList& par : p->Consulta().Parametres()) valors << par.value(0) + '=' + par.value(1);
        // The last digit before any suffix is the running counter over all controls: 0 for the
        // text, 1 for the combo, 2 and 3 for the two items, 4 for the button, 5 for the check box.
        // The button's parameter starts with _E2 and adds the position in its list, which gives
        // _E24_0.
        EXPECT_EQ(valors.join(' '), QStringLiteral("_E10=%ab% _E11=D _E12=3990001 _E13=3990002 _E24_0=7 _E15=1")) << tipus;
    }
    // It runs, values bound: one record matches all of it.
    const QList<int> ids = registres({"xabx", "ab", "cd"});
    // "xabx" also contains the text, but only "ab" gets the item, parent and flag the other
    // criteria ask for. RegEst is left at the "A" given by registres, which satisfies RegEst<>'D'.
    exec({QStringLiteral("UPDATE reg SET RegTip = 3990001, RegPare = 7, RegTan = 1 WHERE RegId = %1").arg(ids[1])});
    auto p = panel();
    omplir(*p);
    // The marked items are joined with AND, so with both marked RegTip would have to hold two
    // values at once and no record could match. One is taken off so that the search has a result.
    p->c<TCheckListEdit>("CLEColor")->marcar(1, false);
    EXPECT_EQ(p->cercar(), QList<int>{ids[1]});
}

TEST_P(CriterisPanel, ANumberFieldTakesWholeNumbersOnly) {
    const QList<int> ids = registres({"u", "dos", "tres", "quatre", "cinc", "sis", "set", "vuit", "nou", "deu", "onze", "dotze"});
    struct Cas {
        const char *de, *a, *base;
        bool valid;
        int literal;
        QList<int> esperat;
    };
    // Numbers run from 1 to 12, so 5 to 10 is ids.mid(4, 6). The pattern %1% works on the digits
    // of the number and finds 1, 10, 11 and 12. Literal 37500 answers anything that is not a whole
    // number, 11015 a range whose end is below its start, and 0 means that no message is expected.
    const Cas casos[] = {
        {"5", "10", "", true, 0, ids.mid(4, 6)},
        {"5a", "", "", false, 37500, {}},
        {"5", "1 OR 1=1", "", false, 37500, {}},
        {"", "", "x", false, 37500, {}},
        {"10", "5", "", false, 11015, {}},
        {"%1%", "", "", true, 0, {ids[0], ids[9], ids[10], ids[11]}},  // the user's pattern on the number
        {" 11 ", "", "", true, 0, {ids[10], ids[11]}},                  // trimmed; no upper end
    };
    for (const Cas& c : casos) {
        auto p = panel();
        ui_.missatges.clear();
        p->EditNumDe->setText(QString::fromUtf8(c.de));
        p->EditNumA->setText(QString::fromUtf8(c.a));
        p->EditBase->setText(QString::fromUtf8(c.base));
        EXPECT_EQ(p->ValidarCriteris(), c.valid) << c.de << " " << c.a;
        EXPECT_EQ(ui_.missatges.join('|'), c.literal ? TextLiteral(c.literal) : QString()) << c.de << " " << c.a;
        if (c.valid) {
            EXPECT_EQ(p->cercar(), c.esperat) << c.de << " " << c.a;
        }
    }
    // If this literal had no text, the message comparisons above would compare one empty string
    // with another and prove nothing.
    EXPECT_FALSE(TextLiteral(37500).isEmpty());
    // Leaving the first field with the second empty copies its number.
    auto p = panel();
    p->EditNumDe->setText(QStringLiteral("7"));
    // The exit handler is called directly, so this step does not depend on the window having the
    // focus.
    p->EditNumDeExit();
    EXPECT_EQ(p->EditNumA->text(), QStringLiteral("7"));
    // Only digits, "-", backspace and Enter pass into a number field.
    QTest::keyClicks(p->EditNumA, QStringLiteral("a-1b"));
    // The field held 7 and typing continues after it. Of the four keys only "-" and "1" are taken,
    // which gives 7-1. The key filter works on single characters and does not check the form of
    // the number; that is left to ValidarCriteris.
    EXPECT_EQ(p->EditNumA->text(), QStringLiteral("7-1"));
}

TEST_P(CriterisPanel, ARangeTheWrongWayRoundSearchesNothing) {
    TObrirRegistre o;
    o.tipusLlista = fitxa::ModulProva;
    o.mode = 1;
    ASSERT_TRUE(ObrirRegistre(o));
    auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500000000 + fitxa::ModulProva));
    ASSERT_TRUE(r && r->Panel());
    esperar(r);
    if (r->PanelRecerca->isHidden()) r->BotoFiltrarClick(nullptr);
    ASSERT_FALSE(r->PanelRecerca->isHidden());
    r->Panel()->EditNumDe->setText(QStringLiteral("1"));
    r->Panel()->EditNumA->setText(QStringLiteral("3"));
    r->BotoCercarClick(nullptr);
    esperar(r);
    const int files = r->Arbre->NombreFiles();
    ASSERT_EQ(files, 3);  // numbers 1 to 3 of the module
    // The time of the last search is kept because the row count alone could not show that nothing
    // ran: a new search might give three rows again. The first search also makes sure the list has
    // rows to lose.
    const TDateTime hora = r->Panel()->HoraRecerca;
    r->Panel()->EditNumDe->setText(QStringLiteral("10"));
    r->Panel()->EditNumA->setText(QStringLiteral("5"));
    ui_.missatges.clear();
    r->BotoCercarClick(nullptr);
    esperar(r);
    EXPECT_EQ(ui_.missatges.join('|'), TextLiteral(11015));
    EXPECT_EQ(r->Panel()->HoraRecerca, hora);  // no search ran
    EXPECT_EQ(r->Arbre->NombreFiles(), files);
    DesarPantalla(r, QStringLiteral("registre-panell-base"));
}

TEST_P(CriterisPanel, ClearingAndInitialising) {
    auto p = panel();
    // The definitions: the class's rows, then the base's; the refused one left out.
    QStringList controls;
    for (const TCBas* d : p->Definicions()) controls << d->CmpCtr;
    EXPECT_EQ(controls.mid(0, 6), (QStringList{"EditText", "EditExacte", "ComboEst", "CLEColor", "BotoTria", "CBMarca"}));
    EXPECT_TRUE(controls.contains(QStringLiteral("EditNumDe")));
    EXPECT_FALSE(controls.contains(QStringLiteral("EditRefusat")));
    // Lookups by control name ignore case and return the position in Definicions(), or -1 when
    // there is no such control. ComponentDefinicio then turns that position into an index into
    // Components(), again negative when nothing is bound.
    EXPECT_EQ(p->IndexDefinicio(QStringLiteral("editnumde")), controls.indexOf(QStringLiteral("EditNumDe")));
    EXPECT_EQ(p->DefinicioControl(QStringLiteral("EDITNUMA"))->CmpId, 1108);
    EXPECT_EQ(p->IndexDefinicio(QStringLiteral("Cap")), -1);
    const int ci = p->ComponentDefinicio(p->IndexDefinicio(QStringLiteral("EditBase")));
    ASSERT_GE(ci, 0);
    EXPECT_EQ(p->Components()[ci], p->EditBase);
    EXPECT_EQ(p->IndexComponent(QStringLiteral("editbase")), ci);
    EXPECT_EQ(p->LletraLlistaTag(13000), QChar(u'A'));
    EXPECT_EQ(p->LletraLlistaTag(3990000), QChar(u'I'));
    // Captions from the definitions and the literals.
    EXPECT_EQ(p->EtiqNumDe->text(), TextLiteral(50352));
    EXPECT_EQ(p->CBArrel->text(), TextLiteral(91210));
    EXPECT_FALSE(p->LlibreRecerca->isTabVisible(p->LlibreRecerca->indexOf(p->FullNotes)));
    EXPECT_TRUE(p->ComboEstatTanc->isHidden());

    // Designed checked, cleared unchecked; the state list on its first item.
    EXPECT_FALSE(p->CBArrel->isChecked());
    EXPECT_FALSE(p->CheckSubcarpetes->isChecked());
    // Clearing leaves this list on its first item, not on -1 as it does with the designed combos,
    // and HiHaCriteris is still false: the first item does not count as a criterion.
    EXPECT_EQ(p->ComboEstat->currentIndex(), 0);
    EXPECT_FALSE(p->HiHaCriteris());
    p->c<TEdit>("EditText")->setText(QStringLiteral("x"));
    p->c<TComboBox>("ComboEst")->setCurrentIndex(1);
    TPanelForm0::PosarIdsTriatsBoto(p->c<TBitBtn>("BotoTria"), QList<int>{7});
    p->c<TCheckListEdit>("CLEColor")->marcar(0, true);
    EXPECT_TRUE(p->HiHaCriteris());
    p->NetejarCriteris();
    EXPECT_TRUE(p->c<TEdit>("EditText")->text().isEmpty());
    EXPECT_EQ(p->c<TComboBox>("ComboEst")->currentIndex(), -1);
    // A cleared button holds no list at all, which is different from holding an empty one.
    EXPECT_FALSE(TPanelForm0::IdsTriatsBoto(p->c<TBitBtn>("BotoTria")).has_value());
    EXPECT_FALSE(p->c<TCheckListEdit>("CLEColor")->marcat(0));
    EXPECT_FALSE(p->HiHaCriteris());

    // A folder list: the folder page shows, its field holds the module's
    // name, read-only, which counts as a criterion until cleared.
    p->LletraTipus = QStringLiteral("A");
    p->TipusLlista = fitxa::ModulArbre;
    p->InicialitzarCriteris();
    EXPECT_TRUE(p->LlibreRecerca->isTabVisible(p->LlibreRecerca->indexOf(p->FullArbre)));
    EXPECT_EQ(p->EditCercarA->text(), NomModul(fitxa::ModulArbre));
    EXPECT_TRUE(p->EditCercarA->isReadOnly());
    EXPECT_TRUE(p->EditRegId->isHidden());
    EXPECT_TRUE(p->ComboEstat->isHidden());
    EXPECT_TRUE(p->HiHaCriteris());
    p->LlibreRecerca->setCurrentWidget(p->FullArbre);
    p->resize(752, 142);
    DesarPantalla(p.get(), QStringLiteral("panell-base-carpetes"));
    p->NetejarCriteris();
    EXPECT_FALSE(p->HiHaCriteris());
    // Any other list: no folder page.
    auto q = panel();
    q->LletraTipus = QStringLiteral("D");
    q->InicialitzarCriteris();
    EXPECT_FALSE(q->LlibreRecerca->isTabVisible(q->LlibreRecerca->indexOf(q->FullArbre)));
    EXPECT_TRUE(q->EditCercarA->text().isEmpty());
    // Delete empties a combo.
    auto* combo = q->c<TComboBox>("ComboEst");
    combo->setCurrentIndex(0);
    QTest::keyClick(combo, Qt::Key_Delete);
    EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_P(CriterisPanel, CriteriaFromAnOpener) {
    auto p = panel();
    informes_.linies.clear();
    // An id the panel has no definition of, and an entry without an id, are
    // passed over; the others reach their controls.
    p->AplicarCriterisExterns({"999999=abc", "x=1", "1107=7", "1162=@@D", "1165=1", "1160=nom"});
    EXPECT_EQ(p->EditNumDe->text(), QStringLiteral("7"));
    auto* combo = p->c<TComboBox>("ComboEst");
    EXPECT_EQ(altElement(combo), QStringLiteral("D"));
    EXPECT_FALSE(combo->isEnabled());  // "@@" locks it
    EXPECT_TRUE(p->c<TCheckBox>("CBMarca")->isChecked());
    EXPECT_EQ(p->c<TEdit>("EditText")->text(), QStringLiteral("nom"));
    // Filling the first number field from an entry does not copy its number to the second, as
    // leaving it by hand does.
    EXPECT_TRUE(p->EditNumA->text().isEmpty());
    EXPECT_TRUE(informes_.linies.isEmpty()) << informes_.linies.join('\n').toStdString();
    EXPECT_FALSE(p->AplicantCriteris);
}

TEST_P(CriterisPanel, ARefusedDefinitionIsReportedOnce) {
    const auto refusos = [&] {
        int n = 0;
        // A report counts only when it names both the loading method and row 1166, so reports
        // about other rows do not disturb the count. The spaces around the number keep it from
        // matching inside a longer one.
        for (const QString& l : informes_.linies)
            if (l.contains(QStringLiteral("CarregarDefinicionsCriteris")) && l.contains(QStringLiteral(" 1166 "))) ++n;
        return n;
    };
    // The refusals already reported are remembered across panels, and earlier tests may have
    // created some. Forgetting them first lets the first panel here report row 1166 and the second
    // stay silent, which gives exactly one.
    TPanelForm0::OblidarRefusades();
    auto p = panel();
    auto q = panel();
    EXPECT_EQ(refusos(), 1);
    EXPECT_EQ(p->IndexDefinicio(QStringLiteral("EditRefusat")), -1);
    // Its control gives nothing, whatever it holds.
    registres({"u", "dos"});
    // No record is named "zz", so a condition from this field would leave no rows. Getting both
    // records back shows that it adds none.
    p->c<TEdit>("EditRefusat")->setText(QStringLiteral("zz"));
    EXPECT_EQ(p->cercar().size(), 2);
    // The checks themselves.
    TCBas d;
    // A column is a name with an optional table prefix, and several joined by | pass only for kind
    // 5003. CmpT01 may carry a list of columns for the date kind 2. CmpWhe takes comparisons
    // joined by AND, and a doubled quote inside a string is accepted; an OR is refused even when
    // both of its sides are plain comparisons.
    const struct {
        const char *col, *t01, *whe;
        int act;
        bool refusat;
    } casos[] = {
        {"R.RegNom", "", "", 5003, false},
        {"RegNom", "", "", 5003, false},
        {"", "", "", 5003, false},
        {"R.RegNom;DROP", "", "", 5003, true},
        {"UPPER(RegNom)", "", "", 5003, true},
        {"HumCog|R.RegNom", "", "", 5003, false},  // a plain text search over two columns
        {"HumCog|", "", "", 5003, false},
        {"HumCog|Hum Nom", "", "", 5003, true},
        {"HumCog|HumNom", "", "", 5001, true},     // several columns only for a text search
        {"R.RegCre", "HumNaixDax, ", "", 2, false},
        {"R.RegCre", "Fi,x y", "", 2, true},
        {"", "S", "AgeOrd>10 AND AgeCod='x''y'", 5001, false},
        {"", "S", "AgeOrd>10 OR 1=1", 5001, true},
        {"", "S", "AgeCod='x' OR '1'='1'", 5001, true},
    };
    // One definition is reused, so all four fields are set in each round; otherwise a value from
    // one case would decide the next.
    for (const auto& c : casos) {
        d.CmpCol = QString::fromUtf8(c.col);
        d.CmpT01 = QString::fromUtf8(c.t01);
        d.CmpWhe = QString::fromUtf8(c.whe);
        d.CmpAct = c.act;
        EXPECT_EQ(!TPanelForm0::MotiuRebuig(d).isEmpty(), c.refusat) << c.col << " " << c.t01 << " " << c.whe;
    }
}

TEST_P(CriterisPanel, TheNotesCriterionFiltersOnTheNoteText) {
    const QList<int> ids = registres({"amb nota urgent", "amb nota normal", "sense nota"});
    // The notes are records too, but of module 1002, so a search over the test's module does not
    // return them. They use ids from an offset of 100 to stay clear of the three records above.
    const QList<int> notes = registres({"n1", "n2"}, PrimerCriteri + 100, 1002);
    QSqlQuery q(bd());
    // Writes the note's text in detnot and ties it to the record with a link of type 1008, from
    // the note (XnoOri) to the record (XnoDst). The criterion has to follow this link to get from
    // a note's text to its record.
    const auto nota = [&](int nota, int registre, const QString& text) {
        q.prepare(QStringLiteral("INSERT INTO detnot (NotId,NotNot,NotTip) VALUES (?,?,0)"));
        q.addBindValue(nota);
        q.addBindValue(text);
        EXPECT_TRUE(q.exec());
        q.prepare(QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst,XnoFix) VALUES (1008,?,0,?,0,0,0)"));
        q.addBindValue(nota);
        q.addBindValue(registre);
        EXPECT_TRUE(q.exec());
    };
    nota(notes[0], ids[0], QStringLiteral("Trucar, urgent!"));
    nota(notes[1], ids[1], QStringLiteral("res de nou; 50% fet"));
    struct Cas {
        const char* text;
        QList<int> esperat;
    };
    // Words match in any order and any case, so "URGENT trucar" finds "Trucar, urgent!". In "5_%"
    // the signs are plain characters; taken as a pattern it would have matched "50% fet". The
    // record without a note appears only when nothing is typed.
    const Cas casos[] = {
        {"", {ids[0], ids[1], ids[2]}},   // nothing typed: no join
        {"urgent", {ids[0]}},
        {"URGENT trucar", {ids[0]}},
        {"50%", {ids[1]}},
        {"5_%", {}},
        {"' OR '1'='1", {}},
    };
    for (const Cas& c : casos) {
        auto p = panel();
        p->EditAnot->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(p->cercar(), c.esperat) << c.text;
    }
}

TEST_P(CriterisPanel, BracketFlagsMakeOneOrGroup) {
    // "(" opens a group, ")" closes it: the group's conditions are ORed and
    // the group is ANDed with the rest; no condition is dropped.
    const QList<int> ids = registres({"a1", "b1", "c1", "a2"});
    TCBas obre, tanca, resta;
    obre.CmpCol = tanca.CmpCol = resta.CmpCol = QStringLiteral("R.RegNom");
    obre.CmpT01 = QStringLiteral("(");
    tanca.CmpT01 = QStringLiteral(")");
    auto p = panel();
    p->TipusBDCriteris = BD_SQLITE;
    p->CriteriText(obre, QStringLiteral("a"));
    p->CriteriText(tanca, QStringLiteral("b"));
    p->CriteriText(resta, QStringLiteral("1"));
    p->PrepararConsulta();
    const QString text = TRenderSQL(BD_SQLITE, p->Consulta().Param).TextSQL().join('\n');
    EXPECT_EQ(text.mid(text.indexOf(QStringLiteral("WHERE"))),
              QStringLiteral("WHERE (R.RegStr = 3994)\n AND ((((MAJUSCULES_SENSE_ACCENTS(R.RegNom) LIKE MAJUSCULES_SENSE_ACCENTS(:_E10) ESCAPE '!')) OR "
                             "((MAJUSCULES_SENSE_ACCENTS(R.RegNom) LIKE MAJUSCULES_SENSE_ACCENTS(:_E11) ESCAPE '!'))))\n AND ((MAJUSCULES_SENSE_ACCENTS(R.RegNom) LIKE MAJUSCULES_SENSE_ACCENTS(:_E12) ESCAPE '!'))"));
    // The same through the controls' search: a or b, and 1.
    struct Panell : PanelProva {
        // Replaces the reading of the controls, so that ExecutarRecerca runs with exactly these
        // three conditions. The counter is set back to 0 so that the parameter names begin at
        // _E10.
        void LlegirCriterisControls() override {
            TCBas o, t, r;
            o.CmpCol = t.CmpCol = r.CmpCol = QStringLiteral("R.RegNom");
            o.CmpT01 = QStringLiteral("(");
            t.CmpT01 = QStringLiteral(")");
            ComptadorParametres = 0;
            CriteriText(o, QStringLiteral("a"));
            CriteriText(t, QStringLiteral("b"));
            CriteriText(r, QStringLiteral("1"));
        }
    } q;
    // c1 fails the group (neither a nor b) and a2 fails the last condition (no 1). If the third
    // condition had joined the group, c1 and a2 would be found as well.
    EXPECT_EQ(q.cercar(), (QList<int>{ids[0], ids[1]}));
}

TEST_P(CriterisPanel, AGroupLeftOpenEndsWithTheControls) {
    // The text field opens a group whose closing field is left empty; what
    // comes after the controls (the creation date's row) is ANDed with it.
    exec({QStringLiteral("UPDATE cmp SET CmpT01 = '(' WHERE CmpId = 1160"),
          QStringLiteral("UPDATE cmp SET CmpT01 = ')' WHERE CmpId = 1161")});
    // SetUp had already loaded the definitions, so the changed brackets take effect only after
    // another reading, and only in panels created after it.
    recarregar();
    const QList<int> ids = registres({"a1", "a2", "b1"});
    // a1 is left without a creation date, while a2 and b1 get one. This separates the readings:
    // (a) AND dated gives a2 alone, whereas a group still open, a OR dated, would give all three.
    exec({QStringLiteral("UPDATE reg SET RegCre = '2026-01-01 00:00:00' WHERE RegId IN (%1, %2)").arg(ids[1]).arg(ids[2])});
    auto p = panel();
    p->c<TEdit>("EditText")->setText(QStringLiteral("a"));
    p->AplicarCriteriTemps(1115, QStringLiteral("NN"));
    EXPECT_EQ(p->cercar(), QList<int>{ids[1]});
    // Both fields filled: the group is theirs alone.
    p->c<TEdit>("EditExacte")->setText(QStringLiteral("b1"));
    // The criterion applied by AplicarCriteriTemps still holds for the second search: a1 matches
    // the group but has no date, so it stays out.
    EXPECT_EQ(p->cercar(), (QList<int>{ids[1], ids[2]}));
}

TEST_P(CriterisPanel, TheFilteredFillTakesItsConditionBound) {
    // Three agents; the filtered fill of a combo narrowed by CmpWhe.
    const QList<int> ids = registres({"ag1", "ag2", "ag3"}, PrimerCriteri + 200, 3028);
    QSqlQuery q(bd());
    const QStringList codis = {"A1", "B2", "C3"};
    for (int i = 0; i < ids.size(); ++i) {
        q.prepare(QStringLiteral("INSERT INTO detage (AgeId,AgeCod,AgeOrd) VALUES (?,?,?)"));
        q.addBindValue(ids[i]);
        q.addBindValue(codis[i]);
        // The codes A1, B2 and C3 get the orders 90001, 90002 and 90003, which the condition
        // AgeOrd>=90001 in the second case selects.
        q.addBindValue(90001 + i);
        ASSERT_TRUE(q.exec());
    }
    struct Cas {
        const char* whe;
        QStringList items;
    };
    const Cas casos[] = {
        {"AgeCod='B2'", {"B2"}},
        {"AgeOrd>=90001 AND AgeCod<>'B2'", {"A1", "C3"}},
        {"AgeCod='B2' OR '1'='1'", {}},  // refused at loading: the combo is not filled
    };
    for (const Cas& c : casos) {
        // The condition is changed in the loaded definition, not in the table, so reading the
        // definitions again would undo it. It has to come before panel(), because the combo is
        // filled while the panel is being created. The items show AgeCod, the column named in
        // CmpT03 of row 1167.
        marc_.cmp->Definicio(1167)->CmpWhe = QString::fromUtf8(c.whe);
        auto p = panel();
        auto* combo = p->c<TComboBox>("ComboAge");
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        EXPECT_EQ(items.join(','), c.items.join(',')) << c.whe;
    }
}

TEST_P(CriterisPanel, ADisabledModulesControlGoesWithItsContainer) {
    auto p = panel();
    // Row 1168 belongs to module 9999, which is not enabled here. The whole container of EditModul
    // is hidden, not just the field, but hiding goes no further up: the data page with the other
    // controls stays.
    EXPECT_TRUE(p->c<QWidget>("PanelModul")->isHidden());
    EXPECT_FALSE(p->c<QWidget>("DissenyProva")->isHidden());
}

TEST_P(CriterisPanel, EveryBaseRowNamesABaseControlOfItsKind) {
    // The base's own rows bind controls of the plain panel, each of a kind
    // that fits the row's control kind; date rows belong to the date grid.
    TRecercaReg p(nullptr);
    p.FormCreate();
    const QList<TCBas*> files = marc_.cmp->DefinicionsClasse(QStringLiteral("TPanelForm0"), -1);
    ASSERT_GE(files.size(), 10);
    for (const TCBas* d : files) {
        EXPECT_TRUE(TPanelForm0::MotiuRebuig(*d).isEmpty()) << d->CmpId;
        if (d->CmpAct == 2) continue;
        QWidget* w = nullptr;
        // Names are compared without regard to case, as IndexDefinicio does. The label named in
        // CmpEti is looked up further down with its exact spelling.
        for (QWidget* x : p.findChildren<QWidget*>())
            if (x->objectName().compare(d->CmpCtr, Qt::CaseInsensitive) == 0) w = x;
        ASSERT_TRUE(w) << d->CmpCtr.toStdString();
        const TipusControl t = TipusExacte(w);
        switch (d->CmpAct) {
        case 5003: EXPECT_EQ(t, TipusControl::Edit) << d->CmpId; break;
        case 5001: EXPECT_EQ(t, TipusControl::Combo) << d->CmpId; break;
        case 5006: EXPECT_EQ(t, TipusControl::CheckBox) << d->CmpId; break;
        // A base row of another kind fails here on purpose: the new kind needs a case of its own
        // that says which control it fits.
        default: ADD_FAILURE() << "control kind " << d->CmpAct << " of " << d->CmpId;
        }
        EXPECT_GE(p.IndexDefinicio(d->CmpCtr), 0) << d->CmpId;
        if (!d->CmpEti.isEmpty()) EXPECT_TRUE(p.findChild<QWidget*>(d->CmpEti)) << d->CmpEti.toStdString();
    }
}

TEST_P(CriterisPanel, EnterGoesToTheNextField) {
    auto p = panel();
    p->show();
    p->activateWindow();
    // Keyboard focus exists only in an active window; without this wait focusWidget() could be
    // null and the comparisons would fail for a reason unrelated to Enter.
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.get()));
    p->EditNumDe->setFocus();
    QTest::keyClick(p->EditNumDe, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), p->EditNumA);
    // Labels are passed over: from the second field to the base.
    QTest::keyClick(p->EditNumA, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), p->EditBase);
}

TEST_P(CriterisPanel, ATreeComboGetsItsTree) {
    auto p = panel();
    auto* a = p->c<TAdvTreeComboBox>("ArbreCarpeta");
    const int d = p->IndexDefinicio(QStringLiteral("ArbreCarpeta"));
    ASSERT_GE(d, 0);
    ASSERT_TRUE(p->ArbreDefinicio(d));
    // The Tag takes the module from CmpN01 of row 1169, and the tree gets one node for each record
    // of that module.
    EXPECT_EQ(a->Tag, fitxa::ModulArbre);
    EXPECT_EQ(a->nombreNodes(), int(files("SELECT RegId FROM reg WHERE RegStr = 3992").size()));
    // A filled tree with no node selected is not a criterion; only a selection makes it one, and
    // clearing brings it back to -1 while the nodes can still be chosen.
    EXPECT_FALSE(p->HiHaCriteris());
    a->setSeleccio(0);
    EXPECT_TRUE(p->HiHaCriteris());
    p->NetejarCriteris();
    EXPECT_EQ(a->seleccio(), -1);
    EXPECT_FALSE(a->arbreNomesLectura());
}

TEST_P(CriterisPanel, TextCriterionPerTypeLetter) {
    struct Cas {
        const char *t01, *t02, *text, *condicio, *valors;
    };
    // The letter in CmpT02 sets the comparison: "D" is a lower limit, "A" an upper limit, "I"
    // equality. With "L" the column Mis is searched and C only where Mis is empty; "M" does the
    // reverse. Both branches of these two bind their own parameter, so a single "a" appears twice
    // among the values. An "O" in CmpT01 joins the words with OR.
    const Cas casos[] = {
        {"", "D", "12", "C>= :_E10", "12"},
        {"", "A", "-3", "C<= :_E10", "-3"},
        {"", "I", "7", "C= :_E10", "7"},
        {"", "I", "7 OR 1=1", "", ""},  // no whole number: nothing (the search is refused before)
        {"", "", "%a'b%", "C LIKE :_E10 ESCAPE '!'", "%a'b%"},
        {"O", "", "a b", "(MAJUSCULES_SENSE_ACCENTS(C) LIKE MAJUSCULES_SENSE_ACCENTS(:_E10) ESCAPE '!') OR(MAJUSCULES_SENSE_ACCENTS(C) LIKE MAJUSCULES_SENSE_ACCENTS(:_E11) ESCAPE '!')", "%a%|%b%"},
        {"", "L", "a",
         "(((Mis<>'') AND (Mis IS NOT NULL)) AND ((MAJUSCULES_SENSE_ACCENTS(Mis) LIKE MAJUSCULES_SENSE_ACCENTS(:_E10) ESCAPE '!'))) OR (((Mis='') OR (Mis is NULL)) "
         "AND ((MAJUSCULES_SENSE_ACCENTS(C) LIKE MAJUSCULES_SENSE_ACCENTS(:_E11) ESCAPE '!')))",
         "%a%|%a%"},
        {"", "M", "a",
         "(((C<>'') AND (C IS NOT NULL)) AND ((MAJUSCULES_SENSE_ACCENTS(C) LIKE MAJUSCULES_SENSE_ACCENTS(:_E10) ESCAPE '!'))) OR (((C='') OR (C IS NULL)) "
         "AND ((MAJUSCULES_SENSE_ACCENTS(Mis) LIKE MAJUSCULES_SENSE_ACCENTS(:_E11) ESCAPE '!')))",
         "%a%|%a%"},
        {"", "M", ";", "", ""},
    };
    for (const Cas& c : casos) {
        auto p = panel();
        p->TipusBDCriteris = BD_SQLITE;
        TCBas d;
        d.CmpCol = QStringLiteral("C");
        d.CmpT01 = QString::fromUtf8(c.t01);
        d.CmpT02 = QString::fromUtf8(c.t02);
        p->CriteriText(d, QString::fromUtf8(c.text));
        p->PrepararConsulta();
        const QStringList& cond = p->Consulta().Param.Condicions;
        // The first condition is the module's own, added by PrepararConsulta, so the comparison
        // starts at the second. A text that gives no condition leaves an empty string here.
        EXPECT_EQ(cond.mid(1).join('|'), QString::fromUtf8(c.condicio)) << c.t02 << " " << c.text;
        QStringList valors;
        for (const QStringList& par : p->Consulta().Parametres()) valors << par.value(1);
        EXPECT_EQ(valors.join('|'), QString::fromUtf8(c.valors)) << c.t02 << " " << c.text;
    }
}
