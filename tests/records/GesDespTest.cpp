// The value-list manager and element editor, driven through their handlers
// with the user's answers scripted; each saves a picture of itself.

#include "BaseLlistes.h"

#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "data/ElementsLlistes.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "records/GesDesp.h"
#include "records/GesDespEle.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Stands in for the user: every question gets the answer in resposta, and questions (as
// title|text) and messages are kept in order for the tests to compare. With the default 1 a
// deletion goes ahead; with 2 it leaves the list as it was.
class Respostes : public TInterficieUsuari {
public:
    void cursorOcupat(bool) override {}
    int pregunta(const QString& titol, const QString& text, const QStringList&) override {
        preguntes << titol + '|' + text;
        return resposta;
    }
    void missatge(const QString& text) override { missatges << text; }
    void progres(const QString&, int) override {}
    int resposta = 1;
    QStringList preguntes;
    QStringList missatges;
};

// Each test starts from list 905000 with five elements in the order U, D, Tab, xAB, aB. D (905002)
// is at once the list's default and its fixed row. The text after the name matters too: U and D
// have texts that only a literal search tells apart, and Tab and xAB share the text C, by which
// PrepararAlt picks them.
class GesDespTest : public ProvaLlistes {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        marc_.posarUi(&ui_);
        // List 905000: U, D (fixed), T, ab-names, one with a negative id.
        exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (90500,5,'A','PROVA_G')",
              "INSERT INTO detlis VALUES (90500,0,0,'F','I','N','',905002,905000,'PROVA_G',0)",
              "INSERT INTO lid VALUES (905001,905000,'U',0,'a''%_',1,NULL,0,0)",
              "INSERT INTO lid VALUES (905002,905000,'D',0,'a''xy',2,NULL,1,0)",
              "INSERT INTO lid VALUES (905003,905000,'Tab',0,'C',3,NULL,0,0)",
              "INSERT INTO lid VALUES (905004,905000,'xAB',0,'C',4,NULL,0,0)",
              "INSERT INTO lid VALUES (-905,905000,'aB',0,'N',5,NULL,0,0)"});
        // The rows went straight into the tables, so the definitions held in memory are read
        // again.
        recarregarDefinicions();
    }
    // The file dialog hook outlives the test, while the function put in it refers to the test's
    // local variables; it must be emptied here.
    void TearDown() override {
        dialegFitxer() = nullptr;
        ProvaLlistes::TearDown();
    }
    // Names shown, from top to bottom. Row 0 is the header, and a row with nothing in column 1
    // holds no element, so a grid without elements gives an empty list. Mind the argument order:
    // cell, setCheckBox, checkBoxMarcat and colorCella take the column first, while Qt's
    // setCurrentCell and item take the row first.
    static QStringList noms(const TGesDesp& w) {
        QStringList r;
        for (int f = 1; f < w.Graella()->rowCount(); ++f)
            if (!w.Graella()->cell(1, f).isEmpty()) r << w.Graella()->cell(2, f);
        return r;
    }
    // Gives -1 when the name is not shown. Filtering and moving change the rows, so the tests look
    // the row up again at each use instead of keeping it.
    static int fila(const TGesDesp& w, const QString& nom) {
        for (int f = 1; f < w.Graella()->rowCount(); ++f)
            if (w.Graella()->cell(2, f) == nom) return f;
        return -1;
    }
    // Uses isHidden because isVisible is false for every child of a window not yet shown, and some
    // tests ask before show. A button that does not exist counts as not visible.
    static bool visible(const TGesDesp& w, const char* nom) {
        auto* b = w.findChild<QPushButton*>(nom);
        return b && !b->isHidden();
    }
    Respostes ui_;
};

TEST_P(GesDespTest, AClosedListOfTheSystemOnlyShowsAndPicks) {
    TGesDesp w;
    w.Preparar(19000, true, 0);
    EXPECT_FALSE(w.PotGestionar());
    for (const char* b : {"BotoVeure", "BotoNou", "BotoPujar", "BotoBaixar", "BotoOrdre", "BotoImportar", "BotoExportar",
                          "BotoEliminar"})
        EXPECT_FALSE(visible(w, b)) << b;
    for (const char* b : {"BotoFiltrar", "BotoTancar", "BotoSel"}) EXPECT_TRUE(visible(w, b)) << b;
    const QTableWidgetItem* check = w.Graella()->item(1, 0);
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->flags() & Qt::ItemIsUserCheckable);
    int oberts = 0;
    // Counts the requests to open an element instead of opening an editor; on this list a double
    // click must make none.
    w.obrirElement = [&](int, int, int, TGesDesp*) { ++oberts; };
    w.GraellaDblClick(1, 2);
    EXPECT_EQ(oberts, 0);
    w.show();
    DesarPantalla(&w, "GesDesp_D");
    // Row 2 is the second element, 19002, as row 0 is the header.
    w.Graella()->setCurrentCell(2, 2);
    w.accept();
    EXPECT_EQ(w.Resultat(), 19002);
    // Picking an element is no change of default: the stored 0 must still be there.
    EXPECT_EQ(files("SELECT LisDef FROM detlis WHERE LisLis=19000"), QStringList{"0"});
}

TEST_P(GesDespTest, ResultsFollowTheCheckedAndSelectedRows) {
    TGesDesp w;
    w.Preparar(905000, true, 0);
    w.show();
    EXPECT_EQ(noms(w), (QStringList{"U", "D", "Tab", "xAB", "aB"}));
    EXPECT_EQ(w.Graella()->colorCella(3, fila(w, "D")), aQColor(ColorVista()));
    EXPECT_TRUE(w.Graella()->columnaAmagada(7));
    EXPECT_FALSE(w.Graella()->columnaAmagada(4));
    DesarPantalla(&w, "GesDesp");
    // The lower row, xAB, is ticked first and U is the selected row, yet the result is Tab
    // (905003): ticked rows win over the selected one, and among them the uppermost counts, not
    // the first ticked.
    w.Graella()->setCheckBox(0, fila(w, "xAB"), true);
    w.Graella()->setCheckBox(0, fila(w, "Tab"), true);
    w.Graella()->setCurrentCell(fila(w, "U"), 2);
    w.accept();
    EXPECT_EQ(w.Resultat(), 905003);
    // Leaving by reject drops the choice made by the accept before it.
    w.reject();
    EXPECT_EQ(w.Resultat(), -1);

    TGesDesp n;
    n.Preparar(905000, true, 0);
    n.Graella()->setCheckBox(0, fila(n, "aB"), true);  // negative id: not returned through its box
    n.Graella()->setCurrentCell(fila(n, "U"), 2);
    // The ticked aB has id -905, so the result falls back to the selected row, U (905001).
    n.accept();
    EXPECT_EQ(n.Resultat(), 905001);
}

TEST_P(GesDespTest, DefaultIsStoredOnceAndKeptWhenFilteredOut) {
    {
        TGesDesp w;
        w.Preparar(905000, false, 0);
        w.Graella()->setCheckBox(3, fila(w, "Tab"), true);
        EXPECT_FALSE(w.Graella()->checkBoxMarcat(3, fila(w, "D")));
        // Leaving by reject does not discard the new default: the table and the definitions in
        // memory both hold 905003 afterwards.
        w.reject();
    }
    EXPECT_EQ(files("SELECT LisDef FROM detlis WHERE LisLis=905000"), QStringList{"905003"});
    EXPECT_EQ(marc_.llistesDesp->ValorEnter(905000, "LisDef"), 905003);
    {
        TGesDesp w;
        w.Preparar(905000, false, 0);
        // The filter finds the text anywhere in the name and ignores case: "ab" keeps Tab, xAB and
        // aB.
        w.findChild<TEdit*>("EditNom")->setText("ab");
        w.OmplirGraella();
        EXPECT_EQ(noms(w), (QStringList{"Tab", "xAB", "aB"}));
        w.findChild<TEdit*>("EditNom")->setText("zz");
        w.OmplirGraella();
        EXPECT_TRUE(noms(w).isEmpty());
        // A list that shows no element shows all eight columns.
        for (int c = 0; c < 8; ++c) EXPECT_FALSE(w.Graella()->columnaAmagada(c));
        // No row is shown here, so no default box is ticked; closing must not take that as "no
        // default" and overwrite 905003.
        w.reject();
    }
    EXPECT_EQ(files("SELECT LisDef FROM detlis WHERE LisLis=905000"), QStringList{"905003"});
}

// The default box of another element ticked with a click and the space bar
// (the default's tick goes) and cleared again: the default's tick comes
// back, and the window's Close writes nothing (a write to the list would be
// refused and keep the window open). The default a read-back finds stored
// (PosarDefecteDesat) is the window's new starting point: closing on it
// writes nothing either.
TEST_P(GesDespTest, ADefaultTickedAndClearedAgainStaysTheDefault) {
    // The trigger refuses updates of this list's row, so a needless write on closing shows up as a
    // message or a window left open. SQLite takes the condition in a WHEN clause; MariaDB triggers
    // have none, so it goes inside the body.
    if (GetParam() == BD_SQLITE)
        exec({"CREATE TRIGGER falla BEFORE UPDATE ON detlis WHEN OLD.LisLis=905000 BEGIN "
              "SELECT RAISE(ABORT,'provat'); END"});
    else
        exec({"CREATE TRIGGER falla BEFORE UPDATE ON detlis FOR EACH ROW BEGIN IF OLD.LisLis=905000 "
              "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'; END IF; END"});
    // Earlier messages are cleared so that only those caused by closing are judged.
    const auto tancar = [this](TGesDesp& w) {
        ui_.missatges.clear();
        QTest::mouseClick(w.findChild<QPushButton*>("BotoTancar"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
        EXPECT_FALSE(w.isVisible());
    };
    {
        TGesDesp w;
        w.Preparar(905000, false, 0);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(w.DefecteInicial(), 905002);
        TAdvStringGrid* g = w.Graella();
        // A click on the row's default cell (off its box), then the space bar.
        const auto premer = [&](const QString& nom) {
            const QRect r = g->visualRect(g->model()->index(fila(w, nom), 3));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 2, r.center().y()));
            QTest::keyClick(g, Qt::Key_Space);
            QApplication::processEvents();
        };
        premer("Tab");
        ASSERT_TRUE(g->checkBoxMarcat(3, fila(w, "Tab")));
        EXPECT_FALSE(g->checkBoxMarcat(3, fila(w, "D")));
        DesarPantalla(&w, "GesDesp_defecte_canviat");
        // The second press only clears Tab; the tick on D has to come back by itself, since
        // nothing in the test sets it.
        premer("Tab");
        EXPECT_FALSE(g->checkBoxMarcat(3, fila(w, "Tab")));
        EXPECT_TRUE(g->checkBoxMarcat(3, fila(w, "D")));
        DesarPantalla(&w, "GesDesp_defecte_desfet");
        tancar(w);
    }
    EXPECT_EQ(files("SELECT LisDef FROM detlis WHERE LisLis=905000"), QStringList{"905002"});
    {
        TGesDesp w;
        w.Preparar(905000, false, 0);
        w.show();
        w.PosarDefecteDesat(905003);
        EXPECT_EQ(w.DefecteInicial(), 905003);
        EXPECT_TRUE(w.Graella()->checkBoxMarcat(3, fila(w, "Tab")));
        EXPECT_FALSE(w.Graella()->checkBoxMarcat(3, fila(w, "D")));
        tancar(w);
    }
    exec({"DROP TRIGGER falla"});
}

// Moves change only the grid until the order button stores them, and deletion passes over the
// fixed row while removing the other ticked ones.
TEST_P(GesDespTest, DeletingKeepsFixedRowsAndMovesWaitForTheOrderButton) {
    TGesDesp w;
    w.Preparar(905000, false, 0);
    w.Graella()->setCurrentCell(fila(w, "U"), 2);
    // With false the row goes down: two calls take U from first place to third, after D and Tab.
    w.BotoPujarClick(false);
    w.BotoPujarClick(false);
    EXPECT_EQ(noms(w), (QStringList{"D", "Tab", "U", "xAB", "aB"}));
    // The table still has U first, although the grid already shows it third.
    EXPECT_EQ(files("SELECT LidOrd FROM lid WHERE LidId=905001"), QStringList{"1"});
    w.BotoOrdreClick();
    EXPECT_EQ(files("SELECT LidId FROM lid WHERE LidLis=905000 ORDER BY LidOrd"),
              (QStringList{"905002", "905003", "905001", "905004", "-905"}));
    for (const char* n : {"U", "D", "Tab"}) w.Graella()->setCheckBox(0, fila(w, n), true);
    // The answer 2 turns the deletion down, so all five rows stay and the boxes remain ticked for
    // the second try.
    ui_.resposta = 2;
    w.BotoEliminarClick();
    EXPECT_EQ(noms(w).size(), 5);
    ui_.resposta = 1;
    w.BotoEliminarClick();
    // The fixed row is said to stay, each time, and the question names the others.
    ASSERT_EQ(ui_.preguntes.size(), 2);
    // D is ticked but fixed, so the question leaves it out; the others are named in the moved
    // order, Tab before U.
    EXPECT_TRUE(ui_.preguntes.last().contains(": Tab,U\n"));
    EXPECT_EQ(ui_.missatges, QStringList(2, TextLiteral(700424).replace(QLatin1String("%1"), QLatin1String("D"))));
    EXPECT_EQ(noms(w), (QStringList{"D", "xAB", "aB"}));
    EXPECT_EQ(idPerNom(905000, "U"), -1);
}

TEST_P(GesDespTest, SearchDependencyAndCodeModes) {
    TGesDesp w;
    w.Preparar(905000, false, 0);
    // Read as an SQL pattern, a'%_ would also match D's text a'xy. Finding U alone shows that the
    // quote and both wildcards are taken as plain characters.
    w.findChild<TEdit*>("EditDsc")->setText("a'%_");
    w.BotoCercarClick();
    EXPECT_EQ(noms(w), QStringList{"U"});

    // 901001 allows 905003 only; 901002 allows nothing of this list.
    exec({"INSERT INTO lisdep VALUES (901000,901001,905000,905003)"});
    // From here Tab is tied to 901001. The window for 901001 shows Tab alone, and the one for
    // 901002 shows the four elements tied to nothing.
    recarregarDefinicions();
    TGesDesp d;
    d.Preparar(905000, false, 901001);
    EXPECT_EQ(noms(d), QStringList{"Tab"});
    EXPECT_EQ(d.Graella()->cell(5, 1), "Vermell");
    TGesDesp e;
    e.Preparar(905000, false, 901002);
    EXPECT_EQ(noms(e), (QStringList{"U", "D", "xAB", "aB"}));

    TGesDesp a;
    a.PrepararAlt(905000, "C", true, "Codis");
    EXPECT_EQ(noms(a), (QStringList{"Tab", "xAB"}));
    EXPECT_TRUE(a.windowTitle().endsWith("'Codis'"));
    for (int c = 4; c < 8; ++c) EXPECT_TRUE(a.Graella()->columnaAmagada(c));
    EXPECT_FALSE(a.Graella()->item(1, 0)->flags() & Qt::ItemIsUserCheckable);
    a.show();
    DesarPantalla(&a, "GesDesp_Alt");
}

TEST_P(GesDespTest, ImportAndExportThroughTheFileDialog) {
    QTemporaryDir dir;
    const QString fitxer = dir.filePath("llista.txt");
    {
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One new name with its text after a tab, and one name the list already has.
        f.write("Nou\tN1\r\nU\r\n");
    }
    QStringList opcions;
    // Answers in place of the file dialog: the prepared file when opening, another path when
    // saving. The options are kept so that the title can be checked.
    dialegFitxer() = [&](const QStringList& o, bool obrir) {
        opcions = o;
        return obrir ? fitxer : dir.filePath("sortida.txt");
    };
    TGesDesp w;
    w.Preparar(905000, false, 0);
    w.BotoImportarClick();
    EXPECT_TRUE(opcions.contains("TIT=" + TextLiteral(42118)));
    EXPECT_EQ(darreraCarpeta(), dir.path());
    EXPECT_TRUE(noms(w).contains("Nou"));
    ASSERT_EQ(ui_.missatges.size(), 1);
    EXPECT_TRUE(ui_.missatges.first().endsWith("llista.txt.log"));
    // The new element gets the id after 905004, the highest in the list.
    EXPECT_EQ(idPerNom(905000, "Nou"), 905005);
    w.BotoExportarClick();
    QFile s(dir.filePath("sortida.txt"));
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    // The export follows the list's order, name and text split by a tab. A second U added by the
    // import would come after Nou and break this ending.
    EXPECT_TRUE(s.readAll().endsWith("aB\tN\r\nNou\tN1\r\n"));
}

TEST_P(GesDespTest, ControlsOpenTheManagerAndGetItsChoice) {
    InstalarGestorLlistes();
    TComboBox combo;
    combo.Tag = 905000;
    omplirCombo(&combo);
    // The combo stands on no record page here, so the question whether its page is being edited is
    // answered by hand.
    gestioLlistes().paginaEditant = [](QWidget*) { return true; };
    // Queued before gestionarCombo because that call blocks in the modal window; the timer fires
    // inside the window's own event loop and picks row 3, Tab.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<TGesDesp*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        w->Graella()->setCurrentCell(3, 2);
        w->findChild<QPushButton*>("BotoSel")->click();
    });
    gestionarCombo(&combo);
    EXPECT_EQ(idSeleccionatCombo(&combo), 905003);
    // The hooks are shared by the whole program, so they are emptied for the tests that follow.
    gestioLlistes() = {};
}

TEST_P(GesDespTest, EditorCreatesChangesAndDeletes) {
    TGesDesp gestor;
    gestor.Preparar(905000, false, 0);
    {
        // Element 0 with mode 1 creates. The blocks below open an existing element with mode 0,
        // which only shows it until BotoCanviarClick moves to mode 2.
        TGesDespEle e(0, 905000, 1, &gestor);
        // Refused as a duplicate of U: spaces around the name and its case do not make it
        // different.
        e.findChild<TEdit*>("EditNom")->setText(" u ");
        EXPECT_FALSE(e.BotoSalvarClick());
        EXPECT_EQ(ui_.missatges.value(0), TextLiteral(23037));
        e.findChild<TEdit*>("EditNom")->setText("Nou");
        e.show();
        DesarPantalla(&e, "GesDespEle");
        EXPECT_TRUE(e.BotoSalvarClick());
        EXPECT_EQ(e.Element(), 905005);
    }
    // The new element goes last, order 6 after the five of the fixture.
    EXPECT_EQ(files("SELECT LidNom, LidOrd FROM lid WHERE LidId=905005"), QStringList{"Nou|6"});
    EXPECT_EQ(idPerNom(905000, "Nou"), 905005);
    {
        // A name with a quote is bound as it stands.
        TGesDespEle e(905005, 905000, 0, &gestor);
        EXPECT_EQ(e.findChild<TEdit*>("EditNom")->text(), "Nou");
        EXPECT_TRUE(e.findChild<TEdit*>("EditNom")->isReadOnly());
        e.BotoCanviarClick();
        EXPECT_EQ(e.Mode(), 2);
        e.findChild<TEdit*>("EditNom")->setText("D'Or");
        EXPECT_TRUE(e.BotoSalvarClick());
    }
    EXPECT_EQ(nomLiteralElement(905005), "D'Or");
    {
        TGesDespEle e(905003, 905000, 0, &gestor);
        e.BotoEliminarClick();
        EXPECT_EQ(e.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(ui_.preguntes.last().contains(TextLiteral(24040)));
    // Tab had order 3, so the elements at 4, 5 and 6 move up to 3, 4 and 5 and no gap is left.
    EXPECT_EQ(files("SELECT LidOrd FROM lid WHERE LidLis=905000 ORDER BY LidOrd"),
              (QStringList{"1", "2", "3", "4", "5"}));
    // A vanished element opens empty and says so.
    ui_.missatges.clear();
    TGesDespEle buit(905003, 905000, 0, &gestor);
    EXPECT_EQ(ui_.missatges, QStringList{"[1005]:" + TextLiteral(28013)});
    EXPECT_EQ(buit.findChild<TEdit*>("EditNom")->text(), "");
}

// A new element cannot be saved while its required dependency has nothing chosen; once chosen,
// each value becomes a lisdep row of its own. The xno row names the lists by their record ids,
// 90100 for 901000 and 90500 for 905000.
TEST_P(GesDespTest, EditorAsksForARequiredDependency) {
    // List 901000 relates to 905000 with the flag that requires a choice.
    exec({"INSERT INTO xno (XnoOri,XnoDst,XnoXfi,XnoEst,XnoAtr,XnoOrd) VALUES (90100,90500,8,0,2,1)"});
    recarregarDefinicions();
    TGesDesp gestor;
    gestor.Preparar(905000, false, 0);
    TGesDespEle e(0, 905000, 1, &gestor);
    // The header and one row, for the single list related to this one.
    ASSERT_EQ(e.Graella()->rowCount(), 2);
    EXPECT_TRUE(e.Graella()->checkBoxMarcat(1, 1));
    e.findChild<TEdit*>("EditNom")->setText("Amb dependencia");
    EXPECT_FALSE(e.BotoSalvarClick());
    EXPECT_EQ(ui_.missatges.value(0), TextLiteral(29732));
    e.PosarElementsFila(1, {901001, 901003});
    e.show();
    DesarPantalla(&e, "GesDespEle_Dep");
    EXPECT_TRUE(e.BotoSalvarClick());
    EXPECT_EQ(files(QString("SELECT LisDepLis, LisDepEle FROM lisdep WHERE LisDepEl2=%1 ORDER BY LisDepEle")
                        .arg(e.Element())),
              (QStringList{"901000|901001", "901000|901003"}));
}

TEST_P(GesDespTest, EditorFailuresAreTextsOfTheUsersLanguage) {
    // A statement the database refuses: the element is neither saved nor
    // deleted, and the message is the literal of that failure.
    TGesDesp gestor;
    gestor.Preparar(905000, false, 0);
    const struct {
        const char* accio;  // the statement the trigger refuses
        int literal;
    } casos[] = {{"INSERT", 80910}, {"DELETE", 80911}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.accio);
        const QString accio = QLatin1String(c.accio);
        exec({GetParam() == BD_SQLITE
                  ? QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON lid BEGIN SELECT RAISE(ABORT,'provat'); END").arg(accio)
                  : QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON lid FOR EACH ROW "
                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'")
                        .arg(accio)});
        // Taken before the attempt and compared after it: a refused statement must leave no
        // half-done change, such as elements already renumbered.
        const QStringList abans = files("SELECT LidId, LidNom, LidOrd FROM lid WHERE LidLis=905000 ORDER BY LidId");
        ui_.missatges.clear();
        if (accio == QLatin1String("INSERT")) {
            TGesDespEle e(0, 905000, 1, &gestor);
            e.findChild<TEdit*>("EditNom")->setText("No es desa");
            EXPECT_FALSE(e.BotoSalvarClick());
        } else {
            TGesDespEle e(905003, 905000, 0, &gestor);
            // The question is answered with the default 1, so the deletion does reach the
            // statement the trigger refuses.
            e.BotoEliminarClick();
        }
        // Were the literal missing, the comparison below would still pass on the bare code, so its
        // text is required first.
        ASSERT_FALSE(TextLiteral(c.literal).isEmpty());
        EXPECT_EQ(ui_.missatges, QStringList{"[1009] : " + TextLiteral(c.literal)});
        EXPECT_EQ(files("SELECT LidId, LidNom, LidOrd FROM lid WHERE LidLis=905000 ORDER BY LidId"), abans);
        // Both rounds use the same trigger name, so it must go before the next one is created.
        exec({QStringLiteral("DROP TRIGGER falla")});
    }
}

TEST(DisposarBotonsCentrats, CentresWithFourPixelGaps) {
    // The widths add up to 175 and two gaps add 8, so 183 of 692 are used; half of the remaining
    // 509 is 254.5, given as 255. The next ones start at 255+75+4=334 and 334+75+4=413.
    EXPECT_EQ(DisposarBotonsCentrats({75, 75, 25}, 692), (QList<int>{255, 334, 413}));
    // These need 604 of 400, so centring would start left of the edge; the row starts at 4 instead
    // and runs past the right side, with the second at 4+300+4=308.
    EXPECT_EQ(DisposarBotonsCentrats({300, 300}, 400), (QList<int>{4, 308}));
    EXPECT_TRUE(DisposarBotonsCentrats({}, 100).isEmpty());
}

MORV_PROVA_LLISTES(GesDespTest);

}  // namespace
