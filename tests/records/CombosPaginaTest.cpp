// Combo binding of record pages by the option letters of the field, the
// value-list manager button and the erase button; and the last checks of a
// save (inherited links, visible fields, inactive agents).

#include "records/CombosPagina.h"
#include "records/ComprovacionsPagina.h"

#include "../controls/BaseControls.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/OmplirControls.h"
#include "controls/Recursos.h"
#include "data/Cmp.h"
#include "records/SeleccioOrdre.h"
#include "roster/Grups.h"

#include <gtest/gtest.h>

namespace {

// Covers the binding of combos to their fields, the buttons that go with them, and the last checks
// before a save. The CombosPaginaBd cases share a small page: they call VincularCombo with a field
// definition, then read the events and Tag of the controls and what was recorded in estat_.
// Controls refer to each other by their index in components_, so the order of that list matters
// throughout. The ComprovacionsPagina cases need no database, since their links, rows and dialog
// answers come from literals and lambdas.
TEST(CombosPagina, ButtonAndIconPicturesAreInTheKitResources) {
    for (const char* nom : {"MANT-16", "ESB-16", "TANCAT-16", "OBERT-16"})
        EXPECT_FALSE(CarregarBitmapRecurs(nom).isNull()) << nom;
}

TEST(CombosPagina, ManagerButtonNameFromBotoMant) {
    struct Cas {
        const char* t02;
        bool llista;
        const char* nom;
    };
    // The key is found whatever its case and with spaces around it. A bare text counts as the
    // button name only when llista is true, and a key without a value gives no name.
    const Cas casos[] = {{"BotoMant=BotoX;Altre=1", false, "BotoX"}, {"altre=1; botomant = B2", false, "B2"},
                         {"BotoX", true, "BotoX"},  {"BotoX", false, ""},
                         {"", false, ""},           {"BotoMant", false, ""}};
    for (const Cas& c : casos) EXPECT_EQ(NomBotoManteniment(c.t02, c.llista), QString(c.nom)) << c.t02;
}

class CombosPaginaBd : public ProvaControls {
protected:
    void SetUp() override {
        ProvaControls::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        pagina_.resize(400, 300);
        // This order fixes the indexes the tests rely on: combo 0, manager button 1, link button
        // 2, picker 3.
        for (QWidget* w : {static_cast<QWidget*>(combo_), static_cast<QWidget*>(botoMant_),
                           static_cast<QWidget*>(botoVinc_), static_cast<QWidget*>(data_)})
            components_ << w;
        combo_->setObjectName("ComboProva");
        combo_->setGeometry(20, 40, 120, 21);
        botoMant_->setObjectName("BotoMantProva");
        botoVinc_->setObjectName("BotoVincProva");
        data_->setObjectName("DataTorns");
        // A format of one space marks the picker as having no date, which makes DataComboTorns
        // fall back to dataInici.
        data_->setFormat(" ");
        p_.pagina = &pagina_;
        p_.components = &components_;
        p_.dataInici = DataHora(QDate(2026, 1, 15));
        // Records who sent each change, so a test can check both the number of calls and the
        // sender.
        g_.canvi = [this](QWidget* w) { canvis_ << w; };
        g_.desplegar = [](QWidget*) {};
        g_.desplegar2 = [](QWidget*) {};
        g_.sortidaEnllac = [](QWidget*) {};
        g_.botoEnllac = [](QWidget*) {};
        g_.gestionarLlista = [](QWidget*) {};
        // The erase handler needs the component list to get from the button's Tag back to its
        // combo.
        g_.esborrar = [this](QWidget* b) { BotoEsborrarClick(b, components_); };
    }
    TCBas camp(const char* t01, int n01, const char* t02 = "") {
        TCBas c;
        c.CmpT01 = t01;
        c.CmpN01 = n01;
        c.CmpT02 = t02;
        c.CmpCtr = "ComboProva";
        return c;
    }
    QStringList textos(QComboBox* c) const {
        QStringList r;
        for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
        return r;
    }

    // Declared before the controls because it is their parent; it is also destroyed after the
    // other members and deletes them then.
    QWidget pagina_;
    TComboBox* combo_ = new TComboBox(&pagina_);
    TBitBtn* botoMant_ = new TBitBtn(&pagina_);
    TBitBtn* botoVinc_ = new TBitBtn(&pagina_);
    TDateTimePicker* data_ = new TDateTimePicker(TDateTimePicker::Tipus::Data, &pagina_);
    TComponents components_;
    TPaginaCombos p_;
    TGestorsCombo g_;
    TCombosPagina estat_;
    QList<QWidget*> canvis_;
};

TEST_P(CombosPaginaBd, EachLetterFillsAndRecordsTheCombo) {
    p_.grups = &grups();
    struct Cas {
        const char* t01;
        int n01;
        QChar lletra;  // null: no entry
        bool ple;
    };
    // C, B and S fill the combo and leave an entry; K leaves an entry but fills nothing. With XC
    // or G there is neither, and with no letter the combo is filled from the value list without an
    // entry.
    const Cas casos[] = {{"C", 3028, 'C', true},  {"B", 3028, 'B', true}, {"S", 3028, 'S', true},
                         {"K", 0, 'K', false},    {"XC", 3028, QChar(), false},
                         {"G", 2010000, QChar(), false}, {"", 2010000, QChar(), true}};
    for (const Cas& c : casos) {
        // Everything a binding sets is reset first; otherwise an event or entry left by the
        // previous case could satisfy the checks of this one.
        combo_->clear();
        combo_->Tag = 0;
        combo_->Events = {};
        botoVinc_->Events = {};
        estat_ = {};
        TCBas f = camp(c.t01, c.n01, "BotoVincProva");
        f.CmpCol = "AgeCod";
        const bool agents = VincularCombo(combo_, 0, &f, false, p_, g_, estat_);
        EXPECT_EQ(agents, c.lletra == 'C') << c.t01;
        EXPECT_EQ(combo_->count() > 0, c.ple) << c.t01;
        EXPECT_TRUE(combo_->Events.alCanviar) << c.t01;
        if (c.lletra.isNull()) {
            EXPECT_TRUE(estat_.combosVincle.isEmpty()) << c.t01;
        } else {
            ASSERT_EQ(estat_.combosVincle.size(), 1) << c.t01;
            EXPECT_EQ(estat_.combosVincle[0].lletra, c.lletra);
            EXPECT_EQ(estat_.combosVincle[0].clau, c.n01);
            // Only S keeps the column of the field in its entry.
            EXPECT_EQ(estat_.combosVincle[0].columna, c.lletra == 'S' ? "AgeCod" : "");
        }
        const bool ambBoto = c.lletra == 'C' || c.lletra == 'B' || c.lletra == 'S';
        EXPECT_EQ(bool(botoVinc_->Events.alClicar), ambBoto) << c.t01;
    }
    // The value-list combo carries its list in its Tag.
    EXPECT_EQ(combo_->Tag, 2010000);
}

TEST_P(CombosPaginaBd, ManagerButtonOnlyWithItsBotoMantEntry) {
    TCBas f = camp("", 2010000, "Altre=1");
    VincularCombo(combo_, 0, &f, false, p_, g_, estat_);
    EXPECT_TRUE(estat_.botonsManteniment.isEmpty());
    EXPECT_FALSE(botoMant_->Events.alClicar);

    f.CmpT02 = "BotoMant=BotoMantProva";
    VincularCombo(combo_, 0, &f, false, p_, g_, estat_);
    // The two are linked both ways: the lower-case name of the combo leads to the button's index,
    // 1, and the Tag of the button holds the combo's index, 0.
    EXPECT_EQ(estat_.botonsManteniment.value("comboprova", -1), 1);
    EXPECT_EQ(botoMant_->Tag, 0);
    EXPECT_TRUE(botoMant_->Events.alClicar);
    EXPECT_FALSE(botoMant_->toolTip().isEmpty());
    EXPECT_FALSE(botoMant_->glyph().isNull());
    ActivarBotonsManteniment(false, components_, estat_);
    EXPECT_FALSE(botoMant_->isEnabled());
    ActivarBotonsManteniment(true, components_, estat_);
    EXPECT_TRUE(botoMant_->isEnabled());
}

TEST_P(CombosPaginaBd, EraseButtonEmptiesTheComboAndRunsItsChangeOnce) {
    p_.grups = &grups();
    TCBas f = camp("WC", 3028);
    // With the combo at index 1, the Tag check below can tell a Tag that was really set from one
    // left at 0.
    components_.prepend(new QWidget(&pagina_));  // the combo's index is above 0
    VincularCombo(combo_, 1, &f, false, p_, g_, estat_);
    ASSERT_EQ(estat_.botonsEsborrar.size(), 1);
    TBitBtn* boto = estat_.botonsEsborrar[0];
    // The button sits 2 pixels right of the combo and 1 above its top: x is 20 + 120 + 2 = 142 and
    // y is 40 - 1 = 39.
    EXPECT_EQ(boto->geometry(), QRect(142, 39, 20, 20));
    EXPECT_EQ(boto->Tag, 1);
    EXPECT_EQ(boto->focusPolicy(), Qt::NoFocus);
    // The new button goes at the end of the list, so the indexes already stored in Tags stay
    // right.
    EXPECT_EQ(components_.last(), boto);
    ASSERT_GT(combo_->count(), 0);
    combo_->setCurrentIndex(0);
    // Drops whatever was recorded so far, so that only the click is counted.
    canvis_.clear();
    boto->click();
    EXPECT_EQ(combo_->currentIndex(), -1);
    ASSERT_EQ(canvis_.size(), 1);
    // The change handler receives the button that was clicked and not the combo that was emptied.
    EXPECT_EQ(canvis_[0], boto);
    // Not on the grid page.
    p_.paginaGraella = true;
    EXPECT_EQ(CrearBotoEsborrar(combo_, 1, p_, g_, estat_), nullptr);
    pagina_.show();
    DesarPantalla(&pagina_, "CombosPagina_esborrar");
}

TEST_P(CombosPaginaBd, ShiftComboListsTheShiftsOfItsPickersDateOrTheStartUpDate) {
    p_.grups = &grups();
    EXPECT_EQ(DataComboTorns(data_, p_.dataInici), p_.dataInici);
    // Without a picker the start-up date is used, and its time of day is cut off: the added half
    // day disappears.
    EXPECT_EQ(DataComboTorns(nullptr, p_.dataInici + 0.5), p_.dataInici);
    TCBas f = camp("C", 3105);
    // T03 names the picker whose date decides which shifts are listed.
    f.CmpT03 = "DataTorns";
    VincularCombo(combo_, 0, &f, false, p_, g_, estat_);
    // The expected list comes from the same filler with one day as both start and end, so the test
    // checks the date chosen and not the shift names.
    TComboBox esperat;
    OmplirComboTorns(&esperat, false, p_.dataInici, p_.dataInici, p_.grups);
    EXPECT_GT(esperat.count(), 0);
    EXPECT_EQ(textos(combo_), textos(&esperat));
    EXPECT_EQ(estat_.tornsInicials.size(), combo_->count());

    const TDateTime altra = DataHora(QDate(2031, 6, 1));
    data_->setValor(altra);
    // Taking the blank format away makes the picker's own date count, and the next binding has to
    // follow it.
    data_->setFormat("");
    EXPECT_EQ(DataComboTorns(data_, p_.dataInici), altra);
    combo_->clear();
    VincularCombo(combo_, 0, &f, false, p_, g_, estat_);
    OmplirComboTorns(&esperat, false, altra, altra, p_.grups);
    EXPECT_EQ(textos(combo_), textos(&esperat));
}

TEST_P(CombosPaginaBd, InactiveAgentIsRefusedAndTakenOutOfListControls) {
    const int agent = files("SELECT RegId FROM reg WHERE RegStr=3028 AND RegNom='MLOPEZ'").value(0).toInt();
    // A missing row would turn into id 0, so the test stops here before the update and the checks
    // that use the id.
    ASSERT_GT(agent, 0);
    exec({QStringLiteral("UPDATE detage SET AgeIna=1, AgeDix=1, AgeDin='20260301' WHERE AgeId=%1").arg(agent)});
    TGrups& g = grups();
    const TDateTime abans = DataHora(QDate(2026, 2, 1)), despres = DataHora(QDate(2026, 3, 2));
    // The agent is inactive from 1 March 2026: on 1 February nothing is found, and on 2 March the
    // id comes back. The unknown id 999999 ahead of it is passed over.
    EXPECT_EQ(PrimerAgentInactiu({agent}, abans, g), 0);
    EXPECT_EQ(PrimerAgentInactiu({999999, agent}, despres, g), agent);
    EXPECT_TRUE(MissatgeAgentInactiu(agent, g).contains("MLOPEZ"));
    EXPECT_TRUE(MissatgeAgentInactiu(agent, g).endsWith('.'));

    combo_->addItem("MLOPEZ", agent);
    // The agent id is stored under the Objecte role, as in the second row, whose unknown id must
    // survive the removal.
    combo_->setItemData(0, agent, RolsControl::Objecte);
    combo_->addItem("desconegut");
    combo_->setItemData(1, 999999, RolsControl::Objecte);
    EXPECT_EQ(TreureAgentsInactius(combo_, abans, g), 0);
    EXPECT_EQ(TreureAgentsInactius(combo_, despres, g), 1);
    EXPECT_EQ(textos(combo_), QStringList{"desconegut"});
    // A control that is not a list is accepted and gives 0 removals.
    EXPECT_EQ(TreureAgentsInactius(botoMant_, despres, g), 0);
}

MORV_PROVA_CONTROLS(CombosPaginaBd);

TEST(ComprovacionsPagina, FixedEntriesOfXfiEDe) {
    // Entries are split at "#" and only a capital [F] with a numeric type is kept. The 0 is
    // dropped from the ids but stays in textOrigens; "1;y" rejects its whole entry, while 3033
    // without "=" is kept with no sources.
    const auto v = VinclesHeretatsFixos("[F]3029=3075;0;3076#[ ]3030=3075#[f]3031#[F]x=1#[F]3032=1;y#[F]3033");
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].tipus, 3029);
    EXPECT_EQ(v[0].origens, (QList<int>{3075, 3076}));
    EXPECT_EQ(v[0].textOrigens, "3075;0;3076");
    EXPECT_EQ(v[1].tipus, 3033);
    EXPECT_TRUE(v[1].origens.isEmpty());
}

TEST(ComprovacionsPagina, RowsOnlyWhereTheCurrentLinkIsNotFromTheSources) {
    TFontsVinclesHeretats f;
    f.idsOrigen = [](int c) { return c == 3075 ? QList<int>{10, 11} : QList<int>{}; };
    // The second argument is the record, so records 1, 2 and 3 stand for no link, a link to a
    // source and a link to something else.
    f.vinclesDesti = [](int, int s) {
        if (s == 1) return QList<int>{};    // missing: asked
        if (s == 2) return QList<int>{11};  // one of the sources: fine
        return QList<int>{99};              // another one: asked
    };
    // Type 3029 allows one link and 3030 three; the 3030 entry adds no rows although its sources
    // are the same.
    f.nombreVincles = [](int t) { return t == 3029 ? 1 : 3; };
    // Record 2 already links to 11, one of the sources 10 and 11, so rows remain for record 1 with
    // current link 0 and record 3 with 99.
    const auto files = CalcularVinclesHeretats("[F]3029=3075#[F]3030=3075#[ ]3029=3075", {1, 2, 3}, f);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].registre, 1);
    EXPECT_EQ(files[0].actual, 0);
    EXPECT_EQ(files[1].registre, 3);
    EXPECT_EQ(files[1].actual, 99);
    EXPECT_EQ(files[1].ids, (QList<int>{10, 11}));
    EXPECT_TRUE(CalcularVinclesHeretats("[ ]3029=3075", {1}, f).isEmpty());
}

TEST(ComprovacionsPagina, ChooserAcceptedLetsTheSaveGoOnCancelledStopsIt) {
    QList<TFilaTextosHeretat> files{{"Grup", "Calendari", "7", "Grups", "3, 4", 12}};
    int mostrat = 0;
    // The result is true when the save must stop. With no rows the dialog is not run at all, so
    // the counter stays at 0 and the answer is false.
    EXPECT_FALSE(ConfirmarVinclesHeretats({}, nullptr, [&](TSeleccioOrdre&) { return ++mostrat, 1; }));
    EXPECT_EQ(mostrat, 0);
    EXPECT_FALSE(ConfirmarVinclesHeretats(files, nullptr, [&](TSeleccioOrdre& s) {
        ++mostrat;
        EXPECT_EQ(s.IdFila(1), 12);
        DesarPantalla(&s, "ConfirmarVinclesHeretats");
        return int(QDialog::Accepted);
    }));
    EXPECT_TRUE(ConfirmarVinclesHeretats(files, nullptr, [](TSeleccioOrdre&) { return int(QDialog::Rejected); }));
    // Only the accepted run adds to the counter; the cancelling lambda above leaves it alone.
    EXPECT_EQ(mostrat, 1);
}

TEST(ComprovacionsPagina, HiddenGroupBoxLeavesTheMandatoryCheck) {
    QWidget pagina;
    auto* centre = new TPanel(&pagina);
    auto* grup = new TGroupBox(centre);
    auto* dins = new QWidget(grup);
    auto* fora = new QWidget(centre);
    auto* externa = new QWidget(&pagina);
    const QList<QPair<QWidget*, int>> controls{{dins, 1}, {fora, 2}, {externa, 3}};
    // The page is never shown, so isVisible() would be false for every control; the expected ids
    // therefore depend on what was explicitly hidden. The third control lies outside centre and is
    // left out.
    EXPECT_EQ(IdsCampsVisibles(centre, controls), (QList<int>{1, 2}));
    grup->hide();
    // Hiding the group box is enough to drop the control inside it, though that control was not
    // hidden itself.
    EXPECT_EQ(IdsCampsVisibles(centre, controls), QList<int>{2});
    EXPECT_TRUE(IdsCampsVisibles(nullptr, controls).isEmpty());
}

}  // namespace
