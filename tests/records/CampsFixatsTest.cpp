// Fixed fields: each control class locked at its value or cleared, the
// links of type 1013 written in the save's change (and gone when it fails),
// and the stored defaults of event 17 written all or nothing.

#include "../controls/BaseControls.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "data/Cmp.h"
#include "data/Transaccio.h"
#include "records/CampsFixats.h"

#include <QPushButton>

namespace {

// Covers the locking of controls, the text stored as a field's default, and the two writes that
// save fixed links and defaults. The plain TEST cases work on controls alone, while the TEST_P
// cases run on this fixture with the database engine as parameter. Those cases write through the
// connection in marc_ and read the rows back with files(), which joins the columns of a row with
// "|". The defaults case also compares the field cache in marc_.cmp, which has to agree with the
// table after a failed save as well as after a good one.
class CampsFixatsTest : public ProvaControls {};

// Every class of the table, locked at its value and locked cleared.
TEST(FixarControl, EachClassKeepsOrClearsItsValue) {
    // The controls are declared inside the loop, so the second pass starts with new, unlocked ones
    // and not with those the first pass fixed.
    for (const bool netejar : {false, true}) {
        SCOPED_TRACE(netejar ? "clear" : "keep");
        TEdit edit;
        edit.setText("abc");
        ASSERT_TRUE(FixarControl(&edit, netejar));
        EXPECT_EQ(edit.text(), netejar ? "" : "abc");
        // The two text classes are checked for read-only; the classes further down are checked for
        // being disabled.
        EXPECT_TRUE(edit.isReadOnly());

        TMemo memo;
        memo.setPlainText("linia");
        ASSERT_TRUE(FixarControl(&memo, netejar));
        EXPECT_EQ(memo.toPlainText(), netejar ? "" : "linia");
        EXPECT_TRUE(memo.isReadOnly());

        TComboBox combo;
        combo.addItems({"a", "b"});
        combo.setCurrentIndex(1);
        ASSERT_TRUE(FixarControl(&combo, netejar));
        EXPECT_EQ(combo.currentIndex(), netejar ? -1 : 1);
        EXPECT_FALSE(combo.isEnabled());

        TCheckBox check;
        check.setChecked(true);
        ASSERT_TRUE(FixarControl(&check, netejar));
        EXPECT_EQ(check.isChecked(), !netejar);
        EXPECT_FALSE(check.isEnabled());

        TRadioButton radio;
        radio.setChecked(true);
        ASSERT_TRUE(FixarControl(&radio, netejar));
        EXPECT_EQ(radio.isChecked(), !netejar);
        EXPECT_FALSE(radio.isEnabled());

        TSpinEdit spin;
        spin.setRange(-10, 10);
        spin.setValue(7);
        ASSERT_TRUE(FixarControl(&spin, netejar));
        // Clearing means 0 and not the bottom of the range: with -10 to 10 a reset to the minimum
        // would show up here as -10.
        EXPECT_EQ(spin.value(), netejar ? 0 : 7);
        EXPECT_FALSE(spin.isEnabled());

        TBitBtn boto;
        ASSERT_TRUE(FixarControl(&boto, netejar));
        EXPECT_FALSE(boto.isEnabled());

        TListBox llista;
        llista.afegir("u", 1);
        llista.afegir("d", 2);
        llista.setCurrentRow(1);
        ASSERT_TRUE(FixarControl(&llista, netejar));
        // Clearing a list box removes its rows, so the count goes from 2 to 0 and the current row
        // to -1.
        EXPECT_EQ(llista.count(), netejar ? 0 : 2);
        EXPECT_EQ(llista.currentRow(), netejar ? -1 : 1);
        EXPECT_FALSE(llista.isEnabled());

        TDateTimePicker data;
        data.setValor(46000);
        QWidget* esborrat = nullptr;
        // The picker is handed to the callback in both passes, even when the value is to be kept.
        // This callback only notes the pointer, so the value stays at 46000 whichever pass it is.
        ASSERT_TRUE(FixarControl(&data, netejar, [&](QWidget* w) { esborrat = w; }));
        EXPECT_EQ(data.valor(), 46000);
        EXPECT_FALSE(data.isEnabled());
        EXPECT_EQ(esborrat, &data);
    }
    QPushButton pla;  // not a kit control: left alone
    EXPECT_FALSE(FixarControl(&pla, false));
    EXPECT_TRUE(pla.isEnabled());
}

TEST(FixarControl, DefaultTextByClassAndKind) {
    TEdit edit;
    edit.setText("x");
    EXPECT_EQ(TextValorDefecte(&edit, 0), "x");
    TComboBox combo;
    combo.addItems({"a", "b"});
    combo.setCurrentIndex(1);
    EXPECT_EQ(TextValorDefecte(&combo, 1), "b");
    TRadioGroup grup;
    grup.setItems({"u", "d"});
    grup.setItemIndex(1);
    // The same group with the same selection answers "d" for kind 23 and nothing for kind 41,
    // while the office group answers for 41: class and kind have to match.
    EXPECT_EQ(TextValorDefecte(&grup, 23), "d");
    EXPECT_EQ(TextValorDefecte(&grup, 41), "");
    TAdvOfficeRadioGroup office;
    office.setItems({"u", "d"});
    office.setItemIndex(0);
    EXPECT_EQ(TextValorDefecte(&office, 41), "u");
    TCheckBox check;  // a check box field stores an empty default
    check.setChecked(true);
    EXPECT_EQ(TextValorDefecte(&check, 3), "");
}

TEST_P(CampsFixatsTest, LinksWrittenInOrderAndGoneWithAFailedSave) {
    const QString fixats = "SELECT XnoOri, XnoOrd FROM xno WHERE XnoXfi=1013 AND XnoDst=100001 ORDER BY XnoOrd";
    {
        // The transaction is opened on the same connection that DesarCampsFixats gets, so the
        // links become part of it and share its outcome.
        TTransaccio t(marc_.connexio.get());
        ASSERT_TRUE(t.iniciada());
        // The 0 in the middle is skipped and takes no order number: 1011 gets 1 and 1016 gets 2,
        // without a gap.
        ASSERT_TRUE(DesarCampsFixats(100001, {1011, 0, 1016}, marc_.connexio.get()));
        EXPECT_EQ(files(fixats), (QStringList{"1011|1", "1016|2"}));
        // The rows were readable inside the transaction just before; once it is marked as failed,
        // Confirmar answers NoDesat and the rows must be gone after the block.
        t.Fallar();
        EXPECT_EQ(t.Confirmar(), TResultatCanvi::NoDesat);
    }
    EXPECT_TRUE(files(fixats).isEmpty());
    // The reversed list shows that the order number comes from the position in the argument and
    // not from the field id.
    ASSERT_TRUE(DesarCampsFixats(100001, {1016, 1011}, marc_.connexio.get()));
    EXPECT_EQ(files(fixats), (QStringList{"1016|1", "1011|2"}));
    EXPECT_TRUE(DesarCampsFixats(0, {1011}, marc_.connexio.get()));  // no record: nothing
}

TEST_P(CampsFixatsTest, DefaultsStoredAllOrNothing) {
    const QString defs = "SELECT CmpId, CmpDef FROM cmp WHERE CmpId IN (1011,1016) ORDER BY CmpId";
    // A statement that fails on the second field.
    if (GetParam() == BD_SQLITE)
        exec({"CREATE TRIGGER cmp_refusa BEFORE UPDATE ON cmp WHEN NEW.CmpId = 1016 "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    else
        exec({"CREATE TRIGGER cmp_refusa BEFORE UPDATE ON cmp FOR EACH ROW BEGIN "
              "IF NEW.CmpId = 1016 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END"});
    const QStringList abans = files(defs);
    EXPECT_EQ(DesarValorsDefecteCamps({{1011, "12345678Z"}, {1016, "ES"}}, {1011, 1016}, marc_.connexio.get()),
              TResultatCanvi::NoDesat);
    EXPECT_EQ(files(defs), abans);
    // The cache must not pick up the value of the first field when the save as a whole was
    // refused.
    EXPECT_EQ(marc_.cmp->Definicio(1011)->CmpDef, "");

    exec({"DROP TRIGGER cmp_refusa"});
    ASSERT_EQ(DesarValorsDefecteCamps({{1011, "12345678Z"}, {1016, ""}}, {1011, 1016}, marc_.connexio.get()),
              TResultatCanvi::Desat);
    EXPECT_EQ(files(defs), (QStringList{"1011|12345678Z", "1016|"}));
    // The cache follows the stored defaults.
    EXPECT_EQ(marc_.cmp->Definicio(1011)->CmpDef, "12345678Z");
}

MORV_PROVA_CONTROLS(CampsFixatsTest);

}  // namespace
