// The record list window: the rules of its modes and actions as tables, the
// windows themselves over the test database (plain panel over "reg"), the
// picks and their answers, reuse of an open list, a vetoed close, the
// embedded list of a real card page and the record-list services.

#include "ProvaLlistes.h"

#include "common/Consulta.h"
#include "controls/Botons.h"
#include "data/Col.h"
#include "data/DefElement.h"
#include "data/EstructModuls.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "records/DetallRegistre.h"
#include "records/GesDespEle.h"
#include "browser/PanelForm0.h"
#include "data/Transaccio.h"
#include "data/ConsultesModuls.h"
#include "data/VinclesRelacio.h"
#include "records/Reg.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QCoreApplication>
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

namespace {

using namespace fitxa;

// Reads one id per row. Text that is not a plain number becomes 0, so a query passed here must
// return a single numeric column: files() joins several columns with '|', and such a row would end
// up as 0.
QList<int> idsModul(const QStringList& files) {
    QList<int> r;
    for (const QString& f : files) r << f.toInt();
    return r;
}

// A widget that does not exist counts as hidden. EXPECT_TRUE(amagat(...)) therefore cannot tell a
// missing control from a hidden one, while EXPECT_FALSE also proves that it exists. isHidden()
// reads the control's own flag, so the answer does not depend on whether the parent window is on
// screen.
bool amagat(QWidget* w, const char* nom) {
    QWidget* c = w->findChild<QWidget*>(QLatin1String(nom));
    return !c || c->isHidden();
}

}  // namespace

// ---- rules as tables ---------------------------------------------------------------------

TEST(RegistreRegles, ModeSetUp) {
    // The two name lists are partial on purpose: a control named in neither is left unchecked by
    // that row. The row with {} for mostrats, for example, only pins what must be hidden.
    struct Cas {
        int mode;
        bool resultat;
        int vincle;
        int origens;
        bool nvi;
        QStringList mostrats, amagats;
    };
    // Rows next to each other differ in the input that matters. In mode 0, a list that receives an
    // answer shows BotoSeleccionar, while one with link 1005 and no answer shows BotoVincle
    // instead. In mode 1, CBNoVinc moves from shown to hidden when nvi goes from true to false.
    const QList<Cas> casos = {
        {0, true, 0, 0, false, {"BotoSeleccionar"}, {"BotoVincle", "PanelSel", "CBNoVinc", "PanelCentreBotons"}},
        {0, false, 1005, 0, false, {"BotoVincle"}, {"PanelSel", "EtiqDisponibles", "EtiqSeleccionats"}},
        {1, false, 0, 0, true, {"CBNoVinc"}, {"BotoSeleccionar", "BotoVincle", "PanelSel"}},
        {1, false, 0, 0, false, {}, {"CBNoVinc"}},
        {2, true, 0, 0, true, {"BotoSeleccionar", "CBNoVinc"}, {"BotoVincle"}},
        {3, false, 3043, 1, false, {"BotoNou"}, {"BotoSeleccionar", "BotoTancar", "BotoRefresc", "BotoVincle"}},
        {3, false, 3043, 0, false, {}, {"BotoSeleccionar", "CBNoVinc"}},
    };
    for (const Cas& c : casos) {
        const TConfiguracioMode m = ConfiguracioMode(c.mode, c.resultat, c.vincle, c.origens, c.nvi);
        for (const QString& n : c.mostrats) EXPECT_TRUE(m.mostrats.contains(n)) << c.mode << " " << n.toStdString();
        for (const QString& n : c.amagats) EXPECT_TRUE(m.amagats.contains(n)) << c.mode << " " << n.toStdString();
        // These three flags are derived from the mode alone, so for modes 0 to 3 exactly one of
        // them is true: 0 and 2 are modal, 1 is MDI and 3 is embedded.
        EXPECT_EQ(m.modal, c.mode == 0 || c.mode == 2);
        EXPECT_EQ(m.mdi, c.mode == 1);
        EXPECT_EQ(m.incrustada, c.mode == 3);
    }
}

TEST(RegistreRegles, EmbeddedCaptions) {
    // lit and lit2 are caption numbers supplied by the caller, with 0 meaning none; origens
    // decides between them when both are given.
    struct Cas {
        int vincle, modul, lit, lit2;
        bool origens;
        int esperat;
    };
    // The first six rows give no caption of their own, so the result comes from the link and
    // module. With 500 and 600 supplied, origens false gives 500 and true gives 600. A lone lit2
    // of 600 with origens false is not used: link 3100 then yields 0.
    const QList<Cas> casos = {
        {3043, 1, 0, 0, false, 90054},  {3033, 2003, 0, 0, false, 60119}, {3033, 3002, 0, 0, false, 90506},
        {3730, 3024, 0, 0, false, 10021}, {3709, 3151, 0, 0, false, 90506}, {3506, 3204, 0, 0, false, 29297},
        {3506, 3030, 500, 600, false, 500}, {3506, 3030, 500, 600, true, 600}, {3100, 1, 0, 600, false, 0},
        {3033, 3001, 700, 0, false, 700},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(LiteralTitolIncrustat(c.vincle, c.modul, c.lit, c.lit2, c.origens), c.esperat) << c.vincle;
}

TEST(RegistreRegles, ConfigurarBotons) {
    // The booleans follow the order nou, veure, esborrar, copiar, tancar, data, and are compared
    // one by one with the visibility computed from f. Keep that order when adding a row, since the
    // initialisers are positional.
    struct Cas {
        TFetsBotons f;
        bool nou, veure, esborrar, copiar, tancar, data;
    };
    // Builds the facts from positional arguments so that a table row stays on one line. The
    // defaults describe the ordinary case, an enabled module whose strEli is "S"; only the rows
    // about those two facts pass them.
    const auto fets = [](int mode, int tipus, bool element, int vincle, int invers, int origens, int modeEl,
                         bool hab = true, const char* eli = "S") {
        TFetsBotons f;
        f.mode = mode;
        f.tipusLlista = tipus;
        f.teElement = element;
        f.tipusVincle = vincle;
        f.invers = invers;
        f.origens = origens;
        f.modeElement = modeEl;
        f.modulHabilitat = hab;
        f.strEli = QLatin1String(eli);
        return f;
    };
    // Several rows are pairs that isolate one fact. strEli "N" takes away delete and close but
    // leaves copy; a disabled module leaves only view. Link 3111 loses "new" when invers becomes
    // 1. Link 3100 with modeElement 2 allows "new" in mode 0 but not in mode 3, where origens 1
    // brings it back.
    const QList<Cas> casos = {
        {fets(1, 3990, false, 0, 0, 0, 0), true, true, true, true, true, false},
        {fets(1, 3990, false, 0, 0, 0, 0, true, "N"), true, true, false, true, false, false},
        {fets(1, 3990, false, 0, 0, 0, 0, false), false, true, false, false, false, false},
        {fets(0, 3990, true, 3100, 0, 0, 0), false, true, true, true, true, false},
        {fets(0, 3990, true, 1005, 0, 0, 0), true, true, true, true, true, false},
        {fets(0, 3990, true, 3111, 0, 0, 0), true, true, true, true, true, false},
        {fets(0, 3990, true, 3111, 1, 0, 0), false, true, true, true, true, false},
        {fets(0, 3990, true, 3100, 0, 0, 2), true, true, true, true, true, false},
        {fets(3, 3990, true, 3100, 0, 0, 2), false, true, true, true, true, false},
        {fets(3, 3990, true, 3100, 0, 1, 0), true, true, true, true, true, false},
        {fets(1, 8, false, 0, 0, 0, 0), false, true, false, false, false, false},
        {fets(1, 33, false, 0, 0, 0, 0), false, false, false, false, false, false},
        {fets(0, 3028, false, 0, 0, 0, 0), true, false, false, false, false, false},
        {fets(1, 3028, false, 0, 0, 0, 0), true, true, true, true, true, false},
        {fets(1, 3219, false, 0, 0, 0, 0), true, true, true, true, true, true},
        {fets(1, 1050, false, 0, 0, 0, 0), false, true, true, true, true, false},
        {fets(1, 5005, true, 5011, 0, 0, 0), false, true, true, true, true, false},
    };
    // The index is printed with each failure, because many rows share the same mode and type and
    // could not be told apart otherwise. It counts from 0 in table order.
    int i = 0;
    for (const Cas& c : casos) {
        const TVisibilitatBotons v = VisibilitatBotons(c.f);
        EXPECT_EQ(v.nou, c.nou) << "case " << i;
        EXPECT_EQ(v.veure, c.veure) << "case " << i;
        EXPECT_EQ(v.esborrar, c.esborrar) << "case " << i;
        EXPECT_EQ(v.copiar, c.copiar) << "case " << i;
        EXPECT_EQ(v.tancar, c.tancar) << "case " << i;
        EXPECT_EQ(v.canviarDataMod, c.data) << "case " << i;
        ++i;
    }
    EXPECT_FALSE(VisibilitatBotons(fets(1, 1050, false, 0, 0, 0, 0)).arbre);
}

TEST(RegistreRegles, RegPermes) {
    // restringida says whether the list was opened with a restriction, apart from what the list of
    // ids holds, since a list may carry ids without being restricted.
    struct Cas {
        int mode;
        bool restringida;
        int vincle;
        int id;
        bool esperat;
    };
    // Every case is judged against these two ids: 5 and 7 are members, 9 is the outsider.
    const QList<int> llista{5, 7};
    // Outsider 9 is refused in any restricted row here. Without a restriction, a link is enough to
    // refuse it in modes 0 and 3, but not in mode 2, where {2, false, 3100, 9} is allowed. Mode 0
    // with neither restriction nor link also lets it through.
    const QList<Cas> casos = {
        {1, false, 0, 9, true}, {1, true, 0, 9, false}, {1, true, 0, 5, true}, {0, false, 3100, 9, false},
        {0, false, 3100, 7, true}, {3, false, 3100, 9, false}, {0, false, 0, 9, true}, {2, false, 3100, 9, true},
        {2, true, 0, 9, false},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(IdPermes(c.mode, c.restringida, c.vincle, llista, c.id), c.esperat) << c.mode << " " << c.id;
    // Three distinct answers are pinned: 0 and 1 are both real modes, so a caller must test for
    // -1, not for zero, to recognise a module such as 3990 that has none.
    EXPECT_EQ(ModeJerarquia(3047), 0);
    EXPECT_EQ(ModeJerarquia(3030), 1);
    EXPECT_EQ(ModeJerarquia(3990), -1);
}

// ---- windows -------------------------------------------------------------------------------

class RegistreBd : public ProvaLlistes {};
MORV_PROVA_FITXA(RegistreBd);

TEST_P(RegistreBd, MdiListShowsTheModuleRecordsAndJoinsTheMenuBar) {
    TObrirRegistre o;
    o.tipusLlista = ModulProva;
    o.mode = 1;
    ASSERT_TRUE(ObrirRegistre(o));
    // An MDI list is identified by a tag made of 500000000 plus its module, so module 3990 gives
    // 500003990. The same number is the window's "Tag" property and its key in pestanyes, and the
    // other tests look windows up by it.
    auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500000000 + ModulProva));
    ASSERT_TRUE(r);
    // Rows arrive in slices through the event loop, so the tree must not be read before this wait
    // ends.
    esperar(r);
    // The tester stays attached until the end of the test and checks the model's consistency at
    // each change. In Warning mode a violation is logged and does not fail the test by itself.
    QAbstractItemModelTester tester(r->Arbre->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(r->property("Tag").toInt(), 500003990);
    EXPECT_EQ(finestra_.pestanyes.value(500003990), NomModul(ModulProva));
    EXPECT_TRUE(r->Panel());
    const QList<int> esperats = idsModul(files("SELECT RegId FROM reg WHERE RegStr = 3990 ORDER BY RegId"));
    QList<int> vistos = ids(r->Arbre);
    // The tree has its own display order while the query sorts by id, so both sides are brought to
    // id order before they are compared.
    std::sort(vistos.begin(), vistos.end());
    EXPECT_EQ(vistos, esperats);
    EXPECT_EQ(r->Arbre->Text(r->Arbre->TrobarId(RegProvaU), 1), QStringLiteral("Prova u"));
    EXPECT_EQ(r->Arbre->Text(r->Arbre->TrobarId(RegProvaU), 2), QStringLiteral("1/2026"));
    EXPECT_EQ(r->TextEstat(), TextLiteral(26007) + QStringLiteral(" : ") + QString::number(esperats.size()));
    EXPECT_TRUE(finestra_.menus.contains(TextLiteral(29017)));
    EXPECT_TRUE(amagat(r, "BotoSeleccionar"));
    EXPECT_TRUE(amagat(r, "PanelSel"));
    EXPECT_FALSE(amagat(r, "BotoNou"));
    r->resize(692, 422);
    DesarPantalla(r, QStringLiteral("registre-mdi"));
    // A second request without criteria brings it forward and opens nothing new.
    const int mostrats = finestra_.mostrats;
    // ObrirRegistre answers true when it creates a window and false when it reuses one. The extra
    // count in mostrats shows that the existing window was brought forward, and the lookup below
    // that it is still the same object.
    EXPECT_FALSE(ObrirRegistre(o));
    EXPECT_EQ(finestra_.mostrats, mostrats + 1);
    EXPECT_EQ(finestra_.BuscarFillMDI(500003990), r);
}

// A list without a panel of its own (module 3106) shows its module's own
// columns: captions, widths, the initial sort by name and the record's
// values.
TEST_P(RegistreBd, PlainListsShowTheirModulesColumns) {
    constexpr int Classes = 3106;
    TRegistre* r = obrirLlista(Classes);
    ASSERT_TRUE(r);
    // The cast checks that the module fell back to the plain panel; with a specialised one the
    // column checks below would prove nothing about the generic path.
    ASSERT_TRUE(qobject_cast<TRecercaReg*>(r->Panel()));
    // Ordered by ColOrd because the loop below matches rows to sections by position.
    const QStringList columnes =
        files(QStringLiteral("SELECT ColId, ColCap, ColAmp, ColCam FROM col WHERE ColFin = %1 ORDER BY ColOrd").arg(Classes));
    ASSERT_EQ(columnes.size(), 3);
    // Section 0 has no row in "col", so three definitions make four sections and section s
    // corresponds to columnes[s - 1].
    ASSERT_EQ(r->Arbre->NombreSeccions(), 4);
    for (int s = 1; s <= 3; ++s) {
        const QStringList c = columnes[s - 1].split(u'|');
        const TColumnaArbre* col = r->Arbre->Columna(s);
        EXPECT_EQ(col->ColId, c[0].toInt());
        EXPECT_EQ(r->Arbre->model()->headerData(s, Qt::Horizontal).toString(), TextLiteral(c[1].toInt()));
        EXPECT_EQ(col->Ample, c[2].toInt());
        EXPECT_EQ(col->ColCam, c[3]);
    }
    // By name, and each record's name, number and creation.
    QStringList noms;
    for (TFila f : r->Arbre->Files()) noms << r->Arbre->TextPrincipal(f);
    EXPECT_EQ(noms, (QStringList{"Festius", "Torns", "Vacances"}));
    // The first root row depends on the name order just checked: it is "Festius", and the number
    // and creation date are read for that record.
    const TFila f = r->Arbre->FilaArrel(0);
    const QStringList reg = files(QStringLiteral("SELECT RegNum FROM reg WHERE RegId = %1").arg(f->Id));
    EXPECT_EQ(r->Arbre->Text(f, 2), reg.value(0));
    EXPECT_EQ(r->Arbre->Text(f, 3), QStringLiteral("01/01/2026 00:00"));
    r->resize(600, 400);
    DesarPantalla(r, QStringLiteral("registre-llista-simple"));
}

// The popup's delete entry deletes while the list shows active records, and
// reactivates while it shows deleted ones (the state criterion); with no
// state chosen the list is for active records, as the delete action takes it.
TEST_P(RegistreBd, DeleteCaptionFollowsTheStateCriterion) {
    TRegistre* r = obrirLlista(3106);
    ASSERT_TRUE(r && r->Panel());
    // With nothing touched, a freshly opened list already has state "A", so the delete caption has
    // to be right before any search is pressed by the user.
    EXPECT_EQ(r->Panel()->CodiEstat(), QStringLiteral("A"));
    EXPECT_EQ(r->Esborrar->text(), TextLiteral(90016));
    // Applying the criterion changes what the panel would search for, CodiEstat(), at once. What
    // the list shows, EstatMostrat(), is a separate value, checked after the next search together
    // with the caption.
    r->Panel()->AplicarCriterisExterns({QStringLiteral("1111=D")});
    EXPECT_EQ(r->Panel()->CodiEstat(), QStringLiteral("D"));
    r->BotoCercar->click();
    esperar(r);
    EXPECT_EQ(r->Panel()->EstatMostrat(), QStringLiteral("D"));
    EXPECT_EQ(r->Esborrar->text(), TextLiteral(90490));
    ASSERT_TRUE(r->Panel()->ComboEstat);
    // Index -1 leaves the combo with no choice, which makes CodiEstat() empty. After the search
    // EstatMostrat() is nevertheless "A", so the empty code is resolved to active and the caption
    // goes back to delete.
    r->Panel()->ComboEstat->setCurrentIndex(-1);
    EXPECT_EQ(r->Panel()->CodiEstat(), QString());
    r->BotoCercar->click();
    esperar(r);
    EXPECT_EQ(r->Panel()->EstatMostrat(), QStringLiteral("A"));
    EXPECT_EQ(r->Esborrar->text(), TextLiteral(90016));
}

// The states the delete action reads for the chosen rows: those of "reg" for
// a module kept there; active for a kind kept outside it (a literal list),
// whose ids are not records.
TEST_P(RegistreBd, StatesOfChosenRowsFollowTheListsModule) {
    const QList<int> classes = idsModul(files(QStringLiteral("SELECT RegId FROM reg WHERE RegStr = 3106 ORDER BY RegId")));
    ASSERT_EQ(classes.size(), 3);
    // The middle record is marked deleted so that the map must pair each id with its own state;
    // one state applied to all rows would fail.
    exec({QStringLiteral("UPDATE reg SET RegEst = 'D' WHERE RegId = %1").arg(classes[1])});
    // 987654321 stands for an id without a record. The expected map has three entries, so an
    // unknown id is left out and is not given a default state.
    const auto estats = TRegistre::EstatsRegistres(classes + QList<int>{987654321}, 3106);
    ASSERT_TRUE(estats);
    EXPECT_EQ(*estats, (QHash<int, QString>{{classes[0], "A"}, {classes[1], "D"}, {classes[2], "A"}}));
    // The same id was marked "D" in "reg" just above, yet it must read "A" here, which shows that
    // "reg" is not consulted for module 9. value_or turns a failed read into an empty map, so the
    // comparison fails without dereferencing an empty result.
    EXPECT_EQ(TRegistre::EstatsRegistres({classes[1]}, 9).value_or(QHash<int, QString>{}),
              (QHash<int, QString>{{classes[1], "A"}}));
}

// On a list that keeps earlier versions (StrCan "H"), a record that has one
// shows its cells of the columns flagged ColEsm in red; nothing else changes.
TEST_P(RegistreBd, EarlierVersionsShowRedInTheFlaggedColumns) {
    constexpr int Classes = 3106;
    const QList<int> classes = idsModul(files(QStringLiteral("SELECT RegId FROM reg WHERE RegStr = %1 ORDER BY RegId").arg(Classes)));
    ASSERT_EQ(classes.size(), 3);
    // Only the RegNom column is flagged, and RegAnt makes classes[0] the earlier version of
    // classes[1]. The record that has an earlier version is therefore classes[1], and it is the
    // one expected in red.
    exec({QStringLiteral("UPDATE col SET ColEsm = 1 WHERE ColFin = %1 AND ColCam = 'RegNom'").arg(Classes),
          QStringLiteral("UPDATE reg SET RegAnt = %1 WHERE RegId = %2").arg(classes[0]).arg(classes[1])});
    // Column definitions are held in memory, so the updated ColEsm takes effect only once
    // marc_.col is replaced by a freshly loaded set. This must come before the list is opened.
    auto col = std::make_unique<TCol>();
    ASSERT_TRUE(CarregarCol(*marc_.connexio, *col));
    marc_.col = std::move(col);
    TModul* m = marc_.estructModuls->Modul(Classes);
    ASSERT_TRUE(m);
    // The module entry is shared metadata, so its value is kept here and put back right after the
    // list opens, ahead of the assertion on r, which could leave the test early.
    const QChar canAbans = m->StrCan;
    m->StrCan = u'H';
    TRegistre* r = obrirLlista(Classes);
    m->StrCan = canAbans;
    ASSERT_TRUE(r);
    QAbstractItemModelTester tester(r->Arbre->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // Finds a cell by record id and section, so the checks do not depend on the row order.
    const auto cella = [r](int id, int s) { return r->Arbre->model()->indexDe(r->Arbre->TrobarId(id), s); };
    // Red is looked for where flag and earlier version meet. The next two checks change one
    // condition each: same record in an unflagged column, then same column in a record without an
    // earlier version. Both must give an invalid QVariant, meaning no colour of their own.
    const QVariant vermell = cella(classes[1], 1).data(Qt::ForegroundRole);
    EXPECT_EQ(vermell.value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(cella(classes[1], 2).data(Qt::ForegroundRole).isValid()) << "a column not flagged";
    EXPECT_FALSE(cella(classes[0], 1).data(Qt::ForegroundRole).isValid()) << "a record without an earlier version";
    EXPECT_FALSE(cella(classes[1], 1).data(Qt::FontRole).value<QFont>().italic());
    r->resize(600, 400);
    DesarPantalla(r, QStringLiteral("registre-versions"));
}

TEST_P(RegistreBd, OpenListReusedWithCriteria) {
    TObrirRegistre o;
    o.tipusLlista = ModulProva;
    o.mode = 1;
    // Starting from a single id makes the later count meaningful: the full list can only appear if
    // the restriction is really dropped.
    o.restriccio = QList<int>{RegProvaU};
    ASSERT_TRUE(ObrirRegistre(o));
    auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500003990));
    ASSERT_TRUE(r);
    esperar(r);
    EXPECT_EQ(ids(r->Arbre), QList<int>{RegProvaU});
    // With criteria: cleared (a mode-1 clear drops the restriction), caption, new search.
    TObrirRegistre segona;
    segona.tipusLlista = ModulProva;
    segona.mode = 1;
    segona.titol = QStringLiteral("Avui");
    // Assigning an empty list still counts as asking with criteria. The open window is cleared and
    // searched again, unlike a request that leaves criteris untouched, which only brings the
    // window forward. ObrirRegistre still answers false because no window is created.
    segona.criteris = QStringList{};
    EXPECT_FALSE(ObrirRegistre(segona));
    esperar(r);
    EXPECT_EQ(r->EtiqPeriode->text(), QStringLiteral("Avui"));
    EXPECT_EQ(r->Arbre->NombreFiles(), int(files("SELECT RegId FROM reg WHERE RegStr = 3990").size()));
}

TEST_P(RegistreBd, LongRestrictionListsShowTheSameRows) {
    // One id, then past one IN list (bound lists joined by OR), then past the
    // statement's share (checked in the fill): always the same record.
    for (const int altres : {0, 1200, 6000}) {
        // The filler ids start at 800000000 and match no record, and the real one is put in the
        // middle, so a statement that kept only the first or last part of the list would lose it.
        QList<int> llista;
        for (int i = 0; i < altres; ++i) llista << 800000000 + i;
        llista.insert(llista.size() / 2, RegProvaU);
        TObrirRegistre o;
        o.tipusLlista = ModulProva;
        o.mode = 1;
        o.restriccio = llista;
        ASSERT_TRUE(ObrirRegistre(o)) << altres;
        auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500003990));
        ASSERT_TRUE(r);
        esperar(r);
        EXPECT_EQ(ids(r->Arbre), QList<int>{RegProvaU}) << altres;
        const QString sql = r->Panel() ? r->Panel()->Consulta().TextSQL().join(' ') : QString();
        // The text of the statement must not contain the id's digits, which shows that the values
        // travel as bound parameters and not inside the SQL.
        EXPECT_FALSE(sql.contains(QString::number(RegProvaU))) << altres << ": ids are bound";
        // One id makes one IN list and 1201 ids make three. With 6001 ids the statement carries
        // none, and the rows are filtered while the tree is filled.
        EXPECT_EQ(sql.count(QStringLiteral("R.RegId IN (")), altres == 0 ? 1 : altres == 1200 ? 3 : 0) << sql.left(300).toStdString();
        // The window has to be gone before the next pass, or ObrirRegistre would reuse it and
        // answer false. processEvents() alone does not run deleteLater() here, so the
        // DeferredDelete events are sent explicitly.
        r->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(RegistreBd, NoVinculatsLeavesOutRecordsWithActiveLinks) {
    // Origin of an active link, destination of one, only an inactive link, none.
    afegirRegistres(ModulEnllacats, 9400000, 4, QStringLiteral("20260101000000"));
    // XnoEst 0 is an active link and 1 an inactive one. The far ends, 9400900 to 9400902, lie
    // outside the four records added, so each row affects one of those at most; 9400003 has no
    // link at all.
    exec({QStringLiteral("INSERT INTO xno (XnoOri,XnoDst,XnoXfi,XnoEst,XnoOrd) VALUES (9400000,9400900,39903,0,1)"),
          QStringLiteral("INSERT INTO xno (XnoOri,XnoDst,XnoXfi,XnoEst,XnoOrd) VALUES (9400901,9400001,39903,0,1)"),
          QStringLiteral("INSERT INTO xno (XnoOri,XnoDst,XnoXfi,XnoEst,XnoOrd) VALUES (9400002,9400902,39903,1,1)")});
    ui_.resposta = 1;  // the large-list question goes on
    TObrirRegistre o;
    o.tipusLlista = ModulEnllacats;
    o.mode = 1;
    ASSERT_TRUE(ObrirRegistre(o));
    auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500000000 + ModulEnllacats));
    ASSERT_TRUE(r);
    esperar(r);
    // Read before the box is ticked, as the base from which the expected list is derived. The
    // assertions that follow make sure that all four records were there to be left out.
    const QList<int> tots = ids(r->Arbre);
    for (int id : {9400000, 9400001, 9400002, 9400003}) ASSERT_TRUE(tots.contains(id)) << id;
    r->CBNoVinc->setChecked(true);
    r->BotoCercarClick(r->BotoCercar);
    esperar(r);
    // Expected ids are removed from the earlier list, so its order is kept and the comparison
    // covers order as well. The query looks at both ends of every active link, which also takes
    // out records linked by the fixture itself.
    QList<int> esperats = tots;
    for (const int id : idsModul(files("SELECT RegId FROM reg WHERE RegStr = 3991 AND (RegId IN (SELECT XnoOri FROM xno "
                                       "WHERE XnoEst = 0) OR RegId IN (SELECT XnoDst FROM xno WHERE XnoEst = 0))")))
        esperats.removeAll(id);
    EXPECT_EQ(ids(r->Arbre), esperats);
    // These four checks name the outcome for each added record, so an error in the query that
    // builds the expected list cannot hide behind the comparison above.
    EXPECT_FALSE(esperats.contains(9400000));
    EXPECT_FALSE(esperats.contains(9400001));
    EXPECT_TRUE(esperats.contains(9400002));
    EXPECT_TRUE(esperats.contains(9400003));
}

namespace {

// The plain panel, whose items carry another id when one is given.
int idAltreProva = 0;
// Stands in for the plain panel to simulate a row whose item does not belong to the record being
// refreshed. It reads idAltreProva at each fill, so a test can switch the behaviour while the list
// is open.
class PanelAltreId : public TRecercaReg {
public:
    using TRecercaReg::TRecercaReg;
    // With idAltreProva at 0 the base class fills the row as usual. Otherwise the item is filled
    // from the row, its Id is overwritten and only the name is added as text, before the item is
    // handed over with AfegirFila; it is moved, so it must not be used afterwards.
    void OmplirColumnesItem(const TResultat& fila) override {
        if (idAltreProva == 0) return TRecercaReg::OmplirColumnesItem(fila);
        TNouItem item;
        OmplirItem(item, fila);
        item.Id = idAltreProva;
        item.Textos << fila.Text(QStringLiteral("RRegNom"));
        AfegirFila(std::move(item));
    }
};

}  // namespace

TEST_P(RegistreBd, RefreshReplacesOnlyWithTheRecordsOwnItem) {
    // A module without a panel of its own (the plain one, here in its
    // place), whose first column is the record's name.
    afegirRegistres(3106, 9500000, 2, QStringLiteral("20200101000000"));
    // Registering under the plain panel's own name makes the list create PanelAltreId without
    // knowing about it. The registration outlives the window, so it is undone at the end of the
    // test.
    RegistrarClassePanel(QStringLiteral("TRecercaReg"),
                         [](TRegistre* f, QWidget* h) -> TPanelForm0* { return new PanelAltreId(f, h); });
    // The first fill must use the real ids; the altered id is switched on only once both rows are
    // in the tree.
    idAltreProva = 0;
    TObrirRegistre o;
    o.tipusLlista = 3106;
    o.mode = 1;
    o.restriccio = QList<int>{9500000, 9500001};
    ASSERT_TRUE(ObrirRegistre(o));
    auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500003106));
    ASSERT_TRUE(r && r->Panel());
    esperar(r);
    ASSERT_EQ(ids(r->Arbre), (QList<int>{9500000, 9500001}));
    // The record's own item: its row takes the new texts in place.
    exec({QStringLiteral("UPDATE reg SET RegNom = 'Nom nou' WHERE RegId = 9500000")});
    r->Panel()->RefrescarItem(9500000, 9500000, QLatin1Char('M'));
    EXPECT_EQ(ids(r->Arbre), (QList<int>{9500000, 9500001}));
    EXPECT_EQ(r->Arbre->Text(r->Arbre->TrobarId(9500000), 1), QStringLiteral("Nom nou"));
    // An item that carries another id neither replaces the row nor joins the list.
    idAltreProva = 9500777;
    exec({QStringLiteral("UPDATE reg SET RegNom = 'Altre' WHERE RegId = 9500001")});
    // The database already holds 'Altre' at this point, but the tree still shows the old name
    // because nothing has refreshed it. That old text is what must survive the call.
    const QString abans = r->Arbre->Text(r->Arbre->TrobarId(9500001), 1);
    r->Panel()->RefrescarItem(9500001, 9500001, QLatin1Char('M'));
    EXPECT_EQ(ids(r->Arbre), (QList<int>{9500000, 9500001}));
    EXPECT_EQ(r->Arbre->Text(r->Arbre->TrobarId(9500001), 1), abans);
    // The variable and the class registration are both global, so they are put back for the tests
    // that follow.
    idAltreProva = 0;
    TreureClassePanel(QStringLiteral("TRecercaReg"));
}

TEST_P(RegistreBd, LargeListQuestion) {
    // 400 active records ask nothing; 401 ask, and the second answer leaves the tree as it was.
    afegirRegistres(ModulEnllacats, 9200000, 398, QStringLiteral("20260101000000"));
    // The 398 records just added and the two active ones from the fixture make exactly 400. If the
    // fixture changes, this assertion fails first and shows that the limit is no longer being
    // tested.
    ASSERT_EQ(files("SELECT COUNT(*) FROM reg WHERE RegStr = 3991 AND RegEst = 'A'").value(0), QStringLiteral("400"));
    // Counts the questions and always gives the second answer; the comma expression increments the
    // counter and then returns 2.
    struct Ui : testdb::UiRegistrada {
        int preguntes = 0;
        int pregunta(const QString&, const QString&, const QStringList&) override { return ++preguntes, 2; }
    } ui;
    // The framework keeps a pointer to this local object, so the shared ui_ is put back at the
    // end, before ui goes out of scope.
    marc_.posarUi(&ui);
    TObrirRegistre o;
    o.tipusLlista = ModulEnllacats;
    o.mode = 1;
    ASSERT_TRUE(ObrirRegistre(o));
    auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500003991));
    ASSERT_TRUE(r);
    esperar(r);
    EXPECT_EQ(ui.preguntes, 0);
    EXPECT_EQ(r->Arbre->NombreFiles(), 400);
    // One more record makes 401. The search is repeated on the window already open, so a refusal
    // has 400 rows to preserve: neither an empty tree nor 401 rows would pass.
    afegirRegistres(ModulEnllacats, 9200999, 1, QStringLiteral("20260101000000"));
    r->BotoCercarClick(r->BotoCercar);
    esperar(r);
    EXPECT_EQ(ui.preguntes, 1);
    EXPECT_EQ(r->Arbre->NombreFiles(), 400);
    marc_.posarUi(&ui_);
}

TEST_P(RegistreBd, CloseVetoedByAnOpenCard) {
    TObrirRegistre o;
    o.tipusLlista = ModulProva;
    o.mode = 1;
    ASSERT_TRUE(ObrirRegistre(o));
    // A QPointer becomes null when its object is destroyed, which is how the end of the test tells
    // a deleted window from one that is merely hidden.
    QPointer<TRegistre> r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500003990));
    ASSERT_TRUE(r);
    esperar(r);
    // Two cards: the last one refuses; the first is never asked.
    QPointer<TDetallRegistre> primera = obrir(RegProvaU, ModulProva, 0, nullptr, r);
    QPointer<TDetallRegistre> darrera = obrir(RegProvaDos, ModulProva, 0, nullptr, r);
    ASSERT_TRUE(primera && darrera);
    // Ignoring the event makes close() report a refusal, and returning true keeps the card from
    // handling the event and accepting it. Other events pass through untouched.
    struct Refusa : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::Close) return false;
            e->ignore();
            return true;
        }
    } refusa;
    darrera->installEventFilter(&refusa);
    // close() returns false because the list gives up when a card refuses. Both the list and the
    // first card must still be visible, which shows that nothing was closed before the refusal was
    // known.
    EXPECT_FALSE(r->close());
    QCoreApplication::processEvents();
    EXPECT_TRUE(r && r->isVisible());
    EXPECT_TRUE(primera && primera->isVisible());
    // With the filter gone the same call succeeds, so the veto left no state behind that would
    // block a later close. The filter is also removed before refusa is destroyed.
    darrera->removeEventFilter(&refusa);
    EXPECT_TRUE(r->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(r);
    EXPECT_FALSE(finestra_.pestanyes.contains(500003990));
}

TEST_P(RegistreBd, ModalPickReturnsTheSelection) {
    // The content passed in also selects the kind of pick: a list starting as {0} comes back with
    // every chosen id, while the one starting as {1} further down comes back with a single id.
    QList<int> resultat{0};
    // The callback is set before ObrirRegistre because that call is modal and does not return
    // until the window closes; everything done to the open window has to happen inside it.
    quanObert([this](TRegistre* r) {
        EXPECT_FALSE(amagat(r, "BotoSeleccionar"));
        DesarPantalla(r, QStringLiteral("registre-pick"));
        // Nothing chosen: the window stays open.
        r->Arbre->clearSelection();
        // The current row is cleared as well as the selection, since a current row could still
        // count as a choice.
        r->Arbre->setCurrentIndex({});
        r->BotoSeleccionarClick();
        EXPECT_TRUE(r->isVisible());
        r->Arbre->PosarSeleccio({RegProvaU, RegProvaDos});
        r->BotoSeleccionarClick();
    });
    TObrirRegistre o;
    o.tipusLlista = ModulProva;
    o.mode = 0;
    o.resultat = &resultat;
    EXPECT_TRUE(ObrirRegistre(o));
    // The ids may come back in tree order, so they are sorted before the comparison.
    std::sort(resultat.begin(), resultat.end());
    EXPECT_EQ(resultat, (QList<int>{RegProvaU, RegProvaDos}));

    // A single choice hands back the current row only.
    QList<int> un{1};
    quanObert([](TRegistre* r) {
        r->Arbre->PosarSeleccio({RegProvaDos});
        r->Arbre->PosarFilaActual(r->Arbre->TrobarId(RegProvaDos));
        r->BotoSeleccionarClick();
    });
    o.resultat = &un;
    EXPECT_TRUE(ObrirRegistre(o));
    EXPECT_EQ(un, QList<int>{RegProvaDos});

    // Closed without choosing.
    QList<int> res{0};
    quanObert([](TRegistre* r) { r->BotoTancarClick(); });
    o.resultat = &res;
    EXPECT_FALSE(ObrirRegistre(o));
}

TEST_P(RegistreBd, TwoTreePickAnswers) {
    // Preselection: in the chosen tree, not in the available one; cancel gives -1.
    quanObert([this](TRegistre* r) {
        EXPECT_EQ(ids(r->ArbreSel), QList<int>{RegProvaDos});
        EXPECT_EQ(r->Arbre->TrobarId(RegProvaDos), nullptr);
        QAbstractItemModelTester tester(r->ArbreSel->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        DesarPantalla(r, QStringLiteral("registre-dos-arbres"));
        r->BotoTancarClick();
    });
    // The return value has three meanings: -1 for a cancelled pick, 0 for one confirmed with
    // nothing chosen, and otherwise the id. Callers must not treat 0 as a cancel.
    EXPECT_EQ(SeleccionarRegistre(ModulProva, RegProvaDos), -1);
    // Confirmed with an empty chosen tree: 0.
    quanObert([](TRegistre* r) { r->BotoSeleccionarClick(); });
    EXPECT_EQ(SeleccionarRegistre(ModulProva, 0), 0);
    // Single choice: a second record sends the first back; the pick returns it.
    quanObert([](TRegistre* r) {
        // The available tree is filled by a search, so it is run and awaited before rows can be
        // selected.
        r->BotoCercarClick(r->BotoCercar);
        esperar(r);
        r->Arbre->PosarSeleccio({RegProvaU});
        r->Arbre->PosarFilaActual(r->Arbre->TrobarId(RegProvaU));
        r->BotoAfegir->click();
        r->Arbre->PosarSeleccio({RegProvaDos});
        r->Arbre->PosarFilaActual(r->Arbre->TrobarId(RegProvaDos));
        r->BotoAfegir->click();
        // After the second add the chosen tree holds just the new record and the first is found
        // again among the available ones, so a replaced record can be picked again.
        EXPECT_EQ(ids(r->ArbreSel), QList<int>{RegProvaDos});
        EXPECT_NE(r->Arbre->TrobarId(RegProvaU), nullptr);
        r->BotoSeleccionarClick();
    });
    EXPECT_EQ(SeleccionarRegistre(ModulProva, 0), RegProvaDos);
}

TEST_P(RegistreBd, BadInput) {
    // A non-numeric "VINCLE": no link type, no date grid.
    QList<int> res{0};
    quanObert([](TRegistre* r) {
        EXPECT_EQ(r->TipusVincleSel(), 0);
        EXPECT_TRUE(r->GraellaSel->isHidden());
        r->BotoTancarClick();
    });
    TObrirRegistre o;
    o.tipusLlista = ModulProva;
    o.mode = 2;
    // "x12" contains digits but is not a number as a whole, so the link type must be 0 and not 12.
    o.parametres = {QStringLiteral("VINCLE=x12")};
    o.resultat = &res;
    EXPECT_FALSE(ObrirRegistre(o));

    // A module whose panel class is not registered: no panel, an empty tree, an inert search.
    ASSERT_EQ(PanellRecercaModul(3028), QStringLiteral("TRecercaAgents"));
    // Both preconditions matter: the module names a panel class, and no such class is registered
    // in this test program. If a test registered it for good, the path without a panel would no
    // longer be exercised.
    ASSERT_FALSE(ClassePanel(QStringLiteral("TRecercaAgents")));
    TObrirRegistre sense;
    sense.tipusLlista = 3028;
    sense.mode = 1;
    ASSERT_TRUE(ObrirRegistre(sense));
    auto* agents = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500003028));
    ASSERT_TRUE(agents);
    EXPECT_FALSE(agents->TePanell());
    // Searching without a panel must simply do nothing. The columns are still built, as the count
    // above one shows, so the window keeps its shape with no rows.
    agents->BotoCercarClick(agents->BotoCercar);
    EXPECT_EQ(agents->Arbre->NombreFiles(), 0);
    EXPECT_GT(agents->Arbre->NombreSeccions(), 1);

    // A missing record: literal 90013 and nothing opens.
    TObrirRegistre arbre;
    arbre.tipusLlista = ModulArbre;
    arbre.mode = 1;
    ASSERT_TRUE(ObrirRegistre(arbre));
    auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500003992));
    ASSERT_TRUE(r);
    esperar(r);
    ASSERT_NE(r->Arbre->TrobarId(RegApart), nullptr);
    // The row is deleted behind the list's back. The tree still shows it, so the view action
    // starts from a valid row and finds the record missing only when it tries to open it.
    exec({QStringLiteral("DELETE FROM reg WHERE RegId = %1").arg(RegApart)});
    r->Arbre->PosarFilaActual(r->Arbre->TrobarId(RegApart));
    ui_.missatges.clear();
    r->BotoVeureClick();
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(90013)});
    // Cards are children of the list, so an empty search shows that none was left behind after the
    // message.
    EXPECT_TRUE(r->findChildren<TDetallRegistre*>().isEmpty());
}

TEST_P(RegistreBd, EmbeddedListHandsItsIdsToThePage) {
    registrarClasse(QStringLiteral("TRegProva01"), [](TFormSheet*) -> TChildForm* {
        auto* p = new PaginaDeClasse(QStringLiteral("TRegProva01"));
        p->FormCreate();
        return p;
    });
    // Goes through the card's pages and returns the first embedded list whose element has the
    // wanted link type. A page without a list, or a list without an element, is skipped, and
    // nullptr means none was found.
    const auto llistaDe = [](TDetallRegistre* f) -> TRegistre* {
        for (int i = 0; i < f->PageControlDetall->count(); ++i)
            if (auto* r = qobject_cast<TRegistre*>(f->LlistaPagina(i));
                r && r->ElementFinestra() && r->ElementFinestra()->TipusVincle == VincleMultiple)
                return r;
        return nullptr;
    };
    TDetallRegistre* f = obrir(RegProvaU, ModulProva, 0);
    ASSERT_TRUE(f);
    TRegistre* llista = llistaDe(f);
    ASSERT_TRUE(llista) << "no embedded list";
    esperar(llista);
    EXPECT_EQ(llista->Mode(), 3);
    EXPECT_EQ(llista->property("Tag").toInt(), 500003991);
    ASSERT_TRUE(llista->ElementFinestra());
    EXPECT_EQ(llista->ElementFinestra()->TipusVincle, VincleMultiple);
    QList<int> vistos = ids(llista->Arbre);
    std::sort(vistos.begin(), vistos.end());
    EXPECT_EQ(vistos, (QList<int>{RegEnllacatU, RegEnllacatDos}));
    EXPECT_EQ(llista->DetallAmfitrio(), f);
    EXPECT_TRUE(amagat(llista, "BotoTancar"));
    EXPECT_TRUE(amagat(llista, "BotoSeleccionar"));
    // Created while the card only showed its record: no in-place attribute edit.
    EXPECT_FALSE(llista->Arbre->ComboEditable());
    // The services see it as the card's list.
    EXPECT_TRUE(serveis_.EsLlista(llista));
    EXPECT_EQ(serveis_.ModeLlista(llista), 3);
    QList<int> hand = serveis_.IdsArbre(llista);
    std::sort(hand.begin(), hand.end());
    EXPECT_EQ(hand, (QList<int>{RegEnllacatU, RegEnllacatDos}));
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_TRUE(p);
    // The page's relation holds as many links as the embedded list has rows, which shows that the
    // ids found by the list reached the page.
    const DefRelacio* d = p->DescriptorVincle(VincleMultiple);
    ASSERT_TRUE(d);
    EXPECT_EQ(int(d->Vincles.size()), 2);
    // Climbs from the list to the sheets that contain it and makes them current in the tab
    // control, so that the picture shows the page with the list and not the first tab.
    for (QWidget* w = llista->parentWidget(); w; w = w->parentWidget())
        if (auto* full = qobject_cast<TFormSheet*>(w)) f->PageControlDetall->setCurrentWidget(full);
    DesarPantalla(f, QStringLiteral("registre-incrustat"));

    // The attribute is edited in place only in a list created while its element was editing.
    QTabWidget pagines;
    // Modes 0, 1 and 2 are tried in order, each adding one tab to the same QTabWidget. The loop
    // value therefore doubles as the index of the list just created and, plus one, as the expected
    // number of tabs.
    for (int modeElement : {0, 1, 2}) {
        auto* e = new TDefElement;
        e->Modul = ModulEnllacats;
        e->Mode = modeElement;
        e->TipusVincle = VincleMultiple;
        e->RegOrigen = RegProvaU;
        QList<int> vinculats{RegEnllacatU};
        TObrirRegistre o;
        o.tipusLlista = ModulEnllacats;
        o.element = e;
        o.mode = 3;
        o.pagines = &pagines;
        o.resultat = &vinculats;
        o.valorInicial = -1;
        ASSERT_TRUE(ObrirRegistre(o));
        auto* r = pagines.findChildren<TRegistre*>().value(modeElement);
        ASSERT_TRUE(r);
        // Editing in place is off only for mode 0; modes 1 and 2 both allow it.
        EXPECT_EQ(r->Arbre->ComboEditable(), modeElement != 0) << modeElement;
        EXPECT_EQ(pagines.count(), modeElement + 1);
    }
    // Cards are closed before the page classes are restored, so none is still open on a class
    // registered by this test.
    tancarFitxes();
    restaurarClasses();
}

TEST_P(RegistreBd, ValueListManagerPicksRecords) {
    // The hook must be installed before it can be called; an empty one would make the call below
    // throw.
    ASSERT_TRUE(seleccionarRegistres());
    quanObert([](TRegistre* r) {
        r->Arbre->PosarSeleccio({RegProvaDos});
        r->Arbre->PosarFilaActual(r->Arbre->TrobarId(RegProvaDos));
        r->BotoSeleccionarClick();
    });
    // The second argument starts with 1, as in the single pick above, followed by a record already
    // chosen. Only the new id comes back: neither the leading 1 nor RegProvaU stays in the answer.
    const auto triats = seleccionarRegistres()(ModulProva, {1, RegProvaU});
    ASSERT_TRUE(triats);
    EXPECT_EQ(*triats, QList<int>{RegProvaDos});
}

TEST_P(RegistreBd, NewSearchOrCloseStopsTheFeed) {
    TObrirRegistre o;
    o.tipusLlista = ModulProva;
    o.mode = 1;
    o.ordreRecerca = 1;
    ASSERT_TRUE(ObrirRegistre(o));
    QPointer<TRegistre> r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500003990));
    ASSERT_TRUE(r && r->Panel());
    // Slices of one row guarantee that a search leaves work pending, whatever the small size of
    // the test data. There is no wait after the search on purpose, since the state in the middle
    // of the feed is what is being tested.
    r->Panel()->MidaTall = 1;
    r->BotoCercarClick(r->BotoCercar);
    // The first slice is in before the search returns; the rest waits for the event loop.
    EXPECT_EQ(r->Arbre->NombreFiles(), 1);
    EXPECT_TRUE(r->Panel()->Omplint());
    // Clearing stops the feed at once. The event loop is then run so that a slice already queued
    // would get its chance to add a row; the tree must stay empty.
    r->BotoNetejarClick(r->BotoNetejar);
    EXPECT_FALSE(r->Panel()->Omplint());
    QCoreApplication::processEvents();
    EXPECT_EQ(r->Arbre->NombreFiles(), 0);
    // A new search starts over; closing stops it.
    r->BotoCercarClick(r->BotoCercar);
    // Two searches in a row leave one row, not two, which shows that the second one emptied the
    // tree and dropped the first feed. The full count after the wait also rules out duplicates.
    r->BotoCercarClick(r->BotoCercar);
    EXPECT_EQ(r->Arbre->NombreFiles(), 1);
    esperar(r);
    EXPECT_EQ(r->Arbre->NombreFiles(), int(files("SELECT RegId FROM reg WHERE RegStr = 3990").size()));
    // Closing with slices still pending checks that none is delivered to a window being destroyed;
    // the QPointer confirms below that it is gone.
    r->BotoCercarClick(r->BotoCercar);
    EXPECT_TRUE(r->close());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(r);
}

TEST_P(RegistreBd, ModificationDateIsOneChange) {
    // 502 roster assignments: two statements of bound ids in one change.
    afegirRegistres(3219, 9300000, 502, QStringLiteral("20200101000000"));
    ui_.resposta = 1;  // the large-list question goes on
    // Module 3219's panel class is registered here as the plain panel, because a list without a
    // panel would show no rows to change. The registration is removed at the end.
    RegistrarClassePanel(QStringLiteral("TRecercaAgentCicle"),
                         [](TRegistre* f, QWidget* h) -> TPanelForm0* { return new TRecercaReg(f, h); });
    TObrirRegistre o;
    o.tipusLlista = 3219;
    o.mode = 1;
    o.restriccio = QList<int>{};
    // The ids run from 9300000 to 9300501, and this list replaces the empty restriction set above.
    // It serves twice, as the restriction and as the selection.
    QList<int> totes;
    for (int i = 0; i < 502; ++i) totes << 9300000 + i;
    o.restriccio = totes;
    ASSERT_TRUE(ObrirRegistre(o));
    auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500003219));
    ASSERT_TRUE(r);
    esperar(r);
    ASSERT_EQ(r->Arbre->NombreFiles(), 502);
    // The button is available here because the module is 3219, the one type for which the
    // visibility table expects it.
    EXPECT_TRUE(r->CanviarDataMod->isVisible());
    r->Arbre->PosarSeleccio(totes);
    // Counts the added rows that still have an old modification date. They were created with a
    // date in 2020, and these fixed-length timestamps compare as text in date order, so 502 means
    // nothing changed and 0 means everything did.
    const auto antics = [this] {
        return files("SELECT COUNT(*) FROM reg WHERE RegStr = 3219 AND RegId >= 9300000 AND RegMod < '20210101000000'").value(0);
    };
    // A failure in the second statement leaves every row as it was.
    if (GetParam() == BD_SQLITE)
        exec({QStringLiteral("CREATE TRIGGER prova_mod BEFORE UPDATE OF RegMod ON reg WHEN NEW.RegId = 9300501 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")});
    else
        exec({QStringLiteral("CREATE TRIGGER prova_mod BEFORE UPDATE ON reg FOR EACH ROW BEGIN IF NEW.RegId = 9300501 "
                             "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END")});
    // The trigger refuses only 9300501, the last id, so the first statement succeeds before the
    // second one fails. Without that order the test could not show that earlier work is undone.
    ASSERT_EQ(antics(), QStringLiteral("502"));
    r->CanviarDataModClick();
    // A count below 502 would mean that the first statement had been kept. The reports and the
    // trigger list are printed on failure, to tell a trigger that did not fire from a change that
    // was not rolled back.
    EXPECT_EQ(antics(), QStringLiteral("502")) << informes_.linies.join(u'\n').toStdString()
                                               << files("SELECT name FROM sqlite_master WHERE type='trigger'").join(u',').toStdString();
    exec({QStringLiteral("DROP TRIGGER prova_mod")});
    // Reports of the refused attempt are discarded so that they are not mixed with those of the
    // second one.
    informes_.linies.clear();
    r->CanviarDataModClick();
    EXPECT_EQ(antics(), QStringLiteral("0"));
    TreureClassePanel(QStringLiteral("TRecercaAgentCicle"));
}

TEST_P(RegistreBd, LinkEditingIsOneChange) {
    // The list works through a pointer to this element, so it has to outlive both ObrirRegistre
    // calls below; the same object is used for each.
    TDefElement e;
    e.Modul = ModulEnllacats;
    e.TipusVincle = VincleMultiple;
    e.RegOrigen = RegProvaU;
    QList<int> res{0};
    // Reads the active links straight from the table, so the checks do not rely on what the window
    // claims to have saved.
    const auto actius = [this] {
        return idsModul(files("SELECT XnoDst FROM xno WHERE XnoXfi = 39902 AND XnoOri = 9100010 AND XnoEst = 0 "
                              "ORDER BY XnoDst"));
    };
    ASSERT_EQ(actius(), (QList<int>{RegEnllacatU, RegEnllacatDos}));
    // In the pick: take "Enllaçat u" out and confirm; then close the list.
    const auto triarTreure = [](TRegistre* r) {
        // This callback is set from inside the one for the list, just before the click that opens
        // the pick, so it runs for the inner window. The click returns when the pick closes, and
        // the wait lets the list finish filling again.
        quanObert([](TRegistre* pick) {
            pick->ArbreSel->PosarSeleccio({RegEnllacatU});
            pick->ArbreSel->PosarFilaActual(pick->ArbreSel->TrobarId(RegEnllacatU));
            pick->BotoTreure->click();
            pick->BotoSeleccionarClick();
        });
        r->BotoVincleClick();
        esperar(r);
    };
    // A failing removal: nothing written, the list as it was.
    if (GetParam() == BD_SQLITE)
        exec({QStringLiteral("CREATE TRIGGER prova_xno BEFORE UPDATE ON xno WHEN OLD.XnoXfi = 39902 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")});
    else
        exec({QStringLiteral("CREATE TRIGGER prova_xno BEFORE UPDATE ON xno FOR EACH ROW BEGIN IF OLD.XnoXfi = 39902 "
                             "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END")});
    // The restriction is compared before and after the failed edit: the list must go on holding
    // both ids, in step with the two links still active in the table.
    quanObert([&](TRegistre* r) {
        EXPECT_EQ(r->Restriccio().size(), 2);
        triarTreure(r);
        EXPECT_EQ(r->Restriccio().size(), 2);
        r->BotoTancarClick();
    });
    TObrirRegistre o;
    o.tipusLlista = ModulEnllacats;
    o.element = &e;
    o.mode = 0;
    o.resultat = &res;
    ObrirRegistre(o);
    EXPECT_EQ(actius(), (QList<int>{RegEnllacatU, RegEnllacatDos}));
    exec({QStringLiteral("DROP TRIGGER prova_xno")});
    // Removing one id of two removes exactly that link and adds none.
    const QString abans = files("SELECT COUNT(*) FROM xno").value(0);
    // Put back to {0} so that the second opening starts from the same request as the first.
    res = {0};
    quanObert([&](TRegistre* r) {
        triarTreure(r);
        EXPECT_EQ(r->Restriccio(), QList<int>{RegEnllacatDos});
        EXPECT_EQ(ids(r->Arbre), QList<int>{RegEnllacatDos});
        r->BotoTancarClick();
    });
    ObrirRegistre(o);
    EXPECT_EQ(actius(), QList<int>{RegEnllacatDos});
    // The total number of rows in "xno" is the same although one link fewer is active: removing a
    // link changes its state and keeps the row, and confirming the pick does not write the
    // remaining link again.
    EXPECT_EQ(files("SELECT COUNT(*) FROM xno").value(0), abans);
}

TEST_P(RegistreBd, BulkPreCheckDeselectsClosedRows) {
    // RegTan 1 marks the record as closed; it is set before the list opens so that the rows
    // already carry it.
    exec({QStringLiteral("UPDATE reg SET RegTan = 1 WHERE RegId = %1").arg(RegProvaDos)});
    TObrirRegistre o;
    o.tipusLlista = ModulProva;
    o.mode = 1;
    ASSERT_TRUE(ObrirRegistre(o));
    auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500003990));
    ASSERT_TRUE(r);
    esperar(r);
    EXPECT_TRUE(r->Copiar->isVisible());
    // The closed record is placed between two open ones, so the check must take out that one row
    // and keep those on either side.
    r->Arbre->PosarSeleccio({RegProvaU, RegProvaDos, RegFill});
    ui_.missatges.clear();
    const QStringList m = r->ComprovarSeleccio(u'C');
    ASSERT_EQ(m.size(), 1);
    // Only the start of the message is pinned, the two literals separated by a line break; any
    // text after them is free to change.
    EXPECT_TRUE(m.first().startsWith(TextLiteral(71794) + QStringLiteral("\r\n") + TextLiteral(71795)));
    EXPECT_EQ(ui_.missatges, m);
    QList<int> triats;
    for (TFila f : r->Arbre->Seleccionats()) triats << f->Id;
    // The selection itself is corrected: the closed record is gone and the other two stay chosen,
    // so the action can go on with them.
    EXPECT_EQ(triats, (QList<int>{RegProvaU, RegFill}));
    // Closing records does not look at the closed flag.
    r->Arbre->PosarSeleccio({RegProvaU, RegProvaDos});
    // With 'T' the same closed row raises no message and stays selected, unlike with 'C' above.
    EXPECT_TRUE(r->ComprovarSeleccio(u'T').isEmpty());
    EXPECT_EQ(r->Arbre->NombreSeleccionats(), 2);
}

TEST_P(RegistreBd, TwoTreeLinkFilterReadsLinksEitherWay) {
    // Opens a two-tree pick with the given filter, searches, notes the available ids and closes.
    // vistos is captured by reference and is filled while the modal call is running, so it is
    // complete when that call returns. The ids are sorted to make the answer independent of the
    // tree's order.
    const auto llistats = [](int modul, QList<int> filtre) {
        QList<int> vistos;
        QList<int> res{0};
        quanObert([&vistos](TRegistre* r) {
            r->BotoCercarClick(r->BotoCercar);
            esperar(r);
            vistos = ids(r->Arbre);
            std::sort(vistos.begin(), vistos.end());
            r->BotoTancarClick();
        });
        TObrirRegistre o;
        o.tipusLlista = modul;
        o.mode = 2;
        // The filter is a pair: the record whose links are followed, then the link type.
        o.filtreVincle = filtre;
        o.resultat = &res;
        ObrirRegistre(o);
        return vistos;
    };
    // From the origin: its destinations; from a destination: its origin.
    EXPECT_EQ(llistats(ModulEnllacats, {RegProvaU, VincleMultiple}), (QList<int>{RegEnllacatU, RegEnllacatDos}));
    // Here the filter record is the destination, so the list must find the other end of the link.
    // A filter that read links only from their origin would show nothing.
    EXPECT_EQ(llistats(ModulProva, {RegEnllacatDos, VincleMultiple}), QList<int>{RegProvaU});
    // Nothing linked: nothing shows.
    EXPECT_EQ(llistats(ModulProva, {RegProvaDos, VincleMultiple}), QList<int>{});
}
