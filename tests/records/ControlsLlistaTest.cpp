// The value-list control library on a real database: filling, reading,
// look-ups, the cache, typed text and the manager hooks.

#include "BaseLlistes.h"

#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Llistes.h"
#include "data/ElementsLlistes.h"
#include "data/MemoriaMetadades.h"

#include <memory>

namespace {

// Runs the value-list functions on Qt controls and on plain ids, with the lists held in the lid
// table of a real database. A control names its list through its Tag: a test sets the Tag, fills
// the control, acts on it and reads the result back through the library or by SQL. The library
// keeps loaded lists in a cache, so a test that changes rows directly must unload or reload the
// list before it expects to see them. The manager hooks are shared state and are reset after a
// test. The last test needs no database and checks only how an element is split into drawn pieces.
class ControlsLlistaTest : public ProvaLlistes {
protected:
    // The Tag is set before the control is handed out because omplirCombo gets only the control
    // and has no other way to know the list.
    std::unique_ptr<TComboBox> combo(qint64 tag) {
        auto c = std::make_unique<TComboBox>();
        c->Tag = tag;
        return c;
    }
    std::unique_ptr<TCheckListEdit> checkList(qint64 tag) {
        auto c = std::make_unique<TCheckListEdit>();
        c->Tag = tag;
        return c;
    }
    QStringList items(const TComboBox& c) {
        QStringList r;
        for (int i = 0; i < c.count(); ++i) r << c.itemText(i);
        return r;
    }
    void TearDown() override {
        // Hooks outlive the test that installs them, and one of them captures a local by
        // reference. Left in place, it would be called by a later test with that local already
        // gone.
        gestioLlistes() = {};
        ProvaLlistes::TearDown();
    }
};

// Tag 999 gives list 0, so functions answer with their own empty value: an empty text, or -1 for
// ids, indexes and the reload. The item added by hand must survive, which shows that a fill
// without a list does not clear the combo.
TEST_P(ControlsLlistaTest, TagBelowAThousandHasNoList) {
    auto c = combo(999);
    c->addItem("x");
    EXPECT_EQ(omplirCombo(c.get()), "");
    EXPECT_EQ(c->count(), 1);
    EXPECT_EQ(valorCombo(c.get()), "");
    EXPECT_EQ(idElement(c.get(), 0), -1);
    EXPECT_EQ(altElement(c.get(), 0), "");
    EXPECT_EQ(indexPerText(c.get(), "x"), -1);
    EXPECT_EQ(idPerAlt(999, "R"), -1);
    EXPECT_EQ(valorBuit(999), "");
    EXPECT_EQ(LlistaDeTag(999), 0);
    EXPECT_EQ(recarregarLlista(999), -1);
    auto cl = checkList(999);
    EXPECT_EQ(omplirCheckList(cl.get()), "");
    EXPECT_EQ(valorCheckList(cl.get()), "");
    // An unknown list fills nothing either.
    auto d = combo(905000);
    EXPECT_EQ(omplirCombo(d.get()), "");
    EXPECT_EQ(valorCombo(d.get()), "");
}

// Each list as a combo shows: information text, items, selection, value.
struct CasFill {
    // The thousands pick the list and the rest is free for the caller: 901017 is list 901000 with
    // 17 left over.
    qint64 tag;
    const char* info;
    QStringList items;
    // -1 stands for a fill that preselects nothing.
    int seleccionat;
    const char* valor;
    bool editable;
};

TEST_P(ControlsLlistaTest, FillsCombosByTheListsRules) {
    const QString busqueda = QString::fromUtf8("Búsqueda");
    const CasFill casos[] = {
        // Closed list, default Verd preselected, the literal name of 24035.
        {901017, "I/N", {"Vermell", "Verd", busqueda}, 1, "901002", false},
        // "C" lists are cached sorted by code + name; "L" stores the text typed.
        {902000, "T/C", {"A Alfa", "Z Zeta"}, -1, "", true},
        // Shown by code: the default X is preselected because its code is its name.
        {903000, "A/A", {"X", "N"}, 0, "X", true},
    };
    for (const CasFill& cas : casos) {
        SCOPED_TRACE(cas.tag);
        auto c = combo(cas.tag);
        EXPECT_EQ(omplirCombo(c.get()), cas.info);
        EXPECT_EQ(items(*c), cas.items);
        EXPECT_EQ(c->currentIndex(), cas.seleccionat);
        EXPECT_EQ(c->isEditable(), cas.editable);
        EXPECT_EQ(valorCombo(c.get(), cas.seleccionat < 0 ? -1 : cas.seleccionat), cas.valor);
        // Only the last three digits are compared: a control tagged 901017 must still end in 17
        // after the fill.
        EXPECT_EQ(c->Tag % 1000, cas.tag % 1000);
    }
    // An "L" list gives the typed text; "I" lists give "0" for no choice.
    auto l = combo(902000);
    omplirCombo(l.get());
    l->setEditText("lliure");
    EXPECT_EQ(valorCombo(l.get()), "lliure");
    auto f = combo(901000);
    omplirCombo(f.get());
    // With the selection cleared, the next call asks for index 7 of a combo with three items. A
    // position without an item must read as no choice, which is "0" in this list and not an empty
    // text.
    f->setCurrentIndex(-1);
    EXPECT_EQ(valorCombo(f.get(), 7), "0");
    EXPECT_EQ(valorBuit(901000), "0");
    EXPECT_EQ(valorBuit(902000), "");
    EXPECT_EQ(nomElement(f.get(), 2), busqueda);
    EXPECT_EQ(altElement(f.get(), 2), "B");
    EXPECT_EQ(indexPerValor(f.get(), "901003"), 2);
    // The code look-up minds case: "b" finds nothing although "B" sits at index 2. The filter
    // further down does not, since "v" keeps Verd, whose code is "V".
    EXPECT_EQ(indexPerAlt(f.get(), "b"), -1);
    EXPECT_EQ(idPerAltCombo(f.get(), "V"), 901002);
    // The default is Verd at index 1. With nothing selected, the -2 call reports no difference;
    // index 0 differs; index 1 differs only when the last argument is true.
    EXPECT_FALSE(comboDiferentDeDefecte(f.get(), -2, false));
    EXPECT_TRUE(comboDiferentDeDefecte(f.get(), 0, false));
    EXPECT_FALSE(comboDiferentDeDefecte(f.get(), 1, false));
    EXPECT_TRUE(comboDiferentDeDefecte(f.get(), 1, true));
    filtrarPerAlt(f.get(), "v");
    EXPECT_EQ(items(*f), QStringList{"Verd"});
}

TEST_P(ControlsLlistaTest, LooksElementsUpWithoutAControl) {
    // What is stored depends on the list: 901002 gives its id, 902002 its name without the code,
    // and 903002 its code. An id that has no element gives an empty text.
    EXPECT_EQ(valorElement(901002), "901002");
    EXPECT_EQ(valorElement(902002), "Alfa");
    EXPECT_EQ(valorElement(903002), "N");
    EXPECT_EQ(valorElement(901999), "");
    EXPECT_EQ(nomLiteralElement(901003), QString::fromUtf8("Búsqueda"));
    EXPECT_EQ(nomElementBD(902002), "A Alfa");
    EXPECT_EQ(altElementBD(902001), "Z");
    EXPECT_EQ(textPerAlt(902000, "A"), "A Alfa");
    // The tag need not be the list's own number: 903999 is brought down to list 903000, as 901005
    // is to 901000 below. Look-ups by name ignore case, so "VERD" and "vermell" are found.
    EXPECT_EQ(idPerAlt(903999, "N"), 903002);
    EXPECT_EQ(idPerNom(901000, "VERD"), 901002);
    EXPECT_EQ(altPerNom(901000, "vermell"), "R");
    EXPECT_EQ(elementPerDefecte(901005), 901002);
    // An id such as -7 does not carry its list in its thousands as 901003 does, so the list must
    // come from the row. The name is empty, so the text has to come from literal 24035.
    exec({"INSERT INTO lid VALUES (-7,901000,'',24035,'NEG',9,NULL,0,0)"});
    EXPECT_EQ(nomLiteralElement(-7), QString::fromUtf8("Búsqueda"));
    EXPECT_EQ(altElementBD(-7), "NEG");
    const auto e = comboElemBD(-7);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->lletra, "N");
    EXPECT_FALSE(comboElemBD(0));
    EXPECT_FALSE(comboElemBD(-8));
    TEntrades entrades;
    omplirLlistaElements(901000, entrades, true, false, "(tots)", true, true);
    // The extra entry comes first with id 0. The others show their codes and are sorted by them,
    // B, R, V, while the list's own order is R, V, B.
    EXPECT_EQ(entrades, (TEntrades{{"(tots)", 0}, {"B", 901003}, {"R", 901001}, {"V", 901002}}));
}

TEST_P(ControlsLlistaTest, ACrossListRecordOutlivesTheOtherListsUnload) {
    auto c = combo(901000);
    // The second argument asks for an element of another list, which lands after the three own
    // items, at index 3.
    omplirCombo(c.get(), 903002);
    ASSERT_EQ(c->count(), 4);
    EXPECT_EQ(c->itemText(3), "Nom");
    // Both lists leave the cache while the combo is still alive. An item that pointed into either
    // of them would now read freed memory.
    descarregarLlista(903000);
    descarregarLlista(901000);
    // The combo's item still holds a whole record.
    EXPECT_EQ(idElement(c.get(), 3), 903002);
    EXPECT_EQ(altElement(c.get(), 3), "N");
    // Added once: a second fill with the same id does not repeat it.
    auto d = combo(901000);
    omplirCombo(d.get(), 903002);
    omplirCombo(d.get(), 903002);
    EXPECT_EQ(d->count(), 4);
    auto e = combo(901000);
    omplirCombo(e.get());
    // No extra id is passed here, yet the combo shows four items: the added record stays with the
    // loaded list and not just with the combo that asked for it.
    EXPECT_EQ(e->count(), 4);
}

TEST_P(ControlsLlistaTest, ChecksAndReadsACheckList) {
    auto cl = checkList(901000);
    EXPECT_EQ(omplirCheckList(cl.get()), "I/N");
    EXPECT_EQ(valorCheckList(cl.get()), "");
    EXPECT_FALSE(checkListDiferentDeDefecte(cl.get()));
    // Either character of ";," separates, blanks around an id are trimmed and empty parts are
    // skipped, so this text yields 901003 and 901001. The value comes back in list order, 901001
    // first, joined by "#".
    marcarCheckList(cl.get(), " 901003 ;;901001,", ";,", false);
    EXPECT_EQ(valorCheckList(cl.get()), "901001#901003");
    EXPECT_EQ(altsMarcats(cl.get()), "R#B");
    EXPECT_EQ(idsMarcats(cl.get()), (QStringList{"901001", "901003"}));
    EXPECT_TRUE(checkListDiferentDeDefecte(cl.get()));
    // With the last argument true the text holds codes, matched here without regard to case.
    // Marking replaces the earlier checks: only 901002 remains, and as it is the default the list
    // no longer counts as different.
    marcarCheckList(cl.get(), "v", "#", true);
    EXPECT_EQ(valorCheckList(cl.get()), "901002");
    EXPECT_FALSE(checkListDiferentDeDefecte(cl.get()));
    // Removing the item takes its check along, so the value is empty again.
    treureElementPerAlt(cl.get(), "v");
    EXPECT_EQ(cl->count(), 2);
    EXPECT_EQ(valorCheckList(cl.get()), "");
}

TEST_P(ControlsLlistaTest, RadioGroupsAndListBoxes) {
    TRadioGroup g;
    g.Tag = 901000;
    EXPECT_EQ(omplirRadioGroup(&g), "I/N");
    EXPECT_EQ(g.itemIndex(), 1);
    EXPECT_EQ(valorRadioGroup(&g), "901002");
    // -2 makes the test use the current selection: false on the default at index 1, true once
    // 901001 is chosen.
    EXPECT_FALSE(radioDiferentDeDefecte(&g, -2));
    seleccionarRadioPerId(&g, 901001);
    EXPECT_EQ(altRadioGroup(&g), "R");
    EXPECT_TRUE(radioDiferentDeDefecte(&g, -2));
    EXPECT_EQ(idSeleccionat(&g), 901001);
    // Index 0 is the selected button. After its removal nothing is selected; the choice must not
    // slide to the button that takes its place.
    treureIndex(&g, 0);
    EXPECT_EQ(g.items().size(), 2);
    EXPECT_EQ(g.itemIndex(), -1);
    TListBox lb;
    lb.Tag = 903000;
    // The same list gives "A/A" in a combo but "A/N" here, and the default X is not preselected in
    // a list box.
    EXPECT_EQ(omplirListBox(&lb), "A/N");
    EXPECT_EQ(lb.count(), 2);
    EXPECT_EQ(lb.currentRow(), -1);
}

TEST_P(ControlsLlistaTest, TypedTextBecomesAnElementOfAnIList) {
    auto c = combo(903000);
    omplirCombo(c.get());
    c->setEditText("  Nou  ");
    // The text is trimmed and stored as a new row with the next free id, 903003 after 903002, an
    // empty code and order 3. Combo and cache must both know it at once, as the checks below read
    // them without a new fill.
    afegirElementTeclejat(c.get());
    EXPECT_EQ(c->currentText(), "Nou");
    EXPECT_EQ(files("SELECT LidId, LidNom, LidAlt, LidOrd FROM lid WHERE LidLis=903000 AND LidNom='Nou'"),
              QStringList{"903003|Nou||3"});
    EXPECT_EQ(c->count(), 3);
    EXPECT_EQ(idElement(c.get(), 2), 903003);
    EXPECT_EQ(idPerNom(903000, "nou"), 903003);
    // The text of an item in other case adds nothing; neither does a closed list.
    c->setEditText("NOU");
    afegirElementTeclejat(c.get());
    auto f = combo(901000);
    omplirCombo(f.get());
    afegirElementTeclejat(f.get());
    // Three elements of 901000 plus three of 903000, the third being "Nou": neither of the last
    // two calls added a row.
    EXPECT_EQ(files("SELECT COUNT(*) FROM lid WHERE LidLis IN (901000,903000)"), QStringList{"6"});
}

TEST_P(ControlsLlistaTest, ListXXPutsItsXXElementsFirst) {
    exec({"UPDATE lid SET LidAlt='A1' WHERE LidId=19001", "UPDATE lid SET LidAlt='XX' WHERE LidId=19003",
          "UPDATE lid SET LidAlt='xx' WHERE LidId=19005"});
    // The codes were changed directly in the table, so the cached copy is stale and has to go
    // before the reload.
    descarregarLlista(19000);
    ASSERT_GE(recarregarLlista(19000), 0);
    const QStringList ids = files("SELECT LidId FROM lid WHERE LidLis=19000 ORDER BY LidOrd");
    ASSERT_GE(ids.size(), 6);
    EXPECT_EQ(ids.mid(0, 4), (QStringList{"19005", "19003", "19001", "19002"}));
    // The reload writes the order back as 1 to n without gaps: with six elements the row reads
    // "1|6|6".
    EXPECT_EQ(files("SELECT MIN(LidOrd), MAX(LidOrd), COUNT(*) FROM lid WHERE LidLis=19000"),
              QStringList{QString("1|%1|%1").arg(ids.size())});
    const TElementsLlista* e = elementsLlista(19000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->elements.first().elem.id, 19005);
}

TEST_P(ControlsLlistaTest, ManagerHooksRefillAndReselect) {
    auto c = combo(901000);
    omplirCombo(c.get());
    seleccionarPerId(c.get(), 901001);
    // Nothing installed: nothing happens.
    gestionarCombo(c.get());
    EXPECT_EQ(idSeleccionatCombo(c.get()), 901001);
    int mestreRebut = -1;
    gestioLlistes().gestionarLlista = [&](qint64 tag, bool sel, int mestre) {
        EXPECT_EQ(tag, 901000);
        EXPECT_TRUE(sel);
        mestreRebut = mestre;
        // The hook answers with the id to select; whether the combo takes it depends on the page's
        // edit state.
        return 901003;
    };
    // A page in view mode keeps the previous choice.
    gestionarCombo(c.get());
    EXPECT_EQ(idSeleccionatCombo(c.get()), 901001);
    // The hook did run, with master 0 because no elementMestre is installed; only its answer was
    // ignored.
    EXPECT_EQ(mestreRebut, 0);
    gestioLlistes().paginaEditant = [](QWidget*) { return true; };
    gestioLlistes().elementMestre = [](QWidget*, QWidget*) { return 42; };
    gestionarCombo(c.get());
    EXPECT_EQ(idSeleccionatCombo(c.get()), 901003);
    EXPECT_EQ(mestreRebut, 42);
    auto cl = checkList(901000);
    omplirCheckList(cl.get());
    gestionarCheckList(cl.get());
    EXPECT_EQ(valorCheckList(cl.get()), "901003");
    // An exception of the manager is swallowed.
    gestioLlistes().gestionarLlista = [](qint64, bool, int) -> int { throw 1; };
    gestionarCombo(c.get());
}

// A piece is a text and its x position. The code or a lone name starts at 4, and a name that
// follows the code starts at the column passed in, 17 here. Letter "A" adds the name only in the
// open list, and "N" draws nothing.
TEST(PecesElementCombo, DrawsByViewLetter) {
    TComboElem e;
    e.alternatiu = "R";
    e.nom = "Vermell";
    struct Cas {
        const char* lletra;
        bool desplegat;
        QList<TPecaDibuix> peces;
    } casos[] = {
        {"A", false, {{"R", 4}}},
        {"A", true, {{"R", 4}, {"Vermell", 17}}},
        {"S", false, {{"Vermell", 4}}},
        {"C", true, {{"R", 4}, {"Vermell", 17}}},
        {"N", true, {}},
    };
    for (const Cas& c : casos) {
        e.lletra = c.lletra;
        EXPECT_EQ(PecesElementCombo(e, c.desplegat, 17), c.peces) << c.lletra << c.desplegat;
    }
}

MORV_PROVA_LLISTES(ControlsLlistaTest);

}  // namespace
