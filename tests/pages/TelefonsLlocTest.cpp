// The phone list text, the phone list dialog, and the phone rows on real
// databases: the text written to a place's address row (created when the
// person has none, nothing written when a statement fails) and the phones of
// an agent read through its active person link only.

#include "../controls/BaseControls.h"
#include "ProvaLloc.h"

#include "controls/Edicions.h"
#include "controls/MissatgeEdit.h"
#include "data/Lit.h"
#include "data/Literals.h"
#include "pages/TelsEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One row of the parsing table. A text is a zero-based index followed by the entries, all
// separated by "#". When no entry is selected, seleccio is -1 and numero is empty.
struct CasText {
    const char* nom;
    const char* text;
    QStringList entrades;
    int seleccio;
    const char* numero;  // the selected entry's number
};

}  // namespace

TEST(TextTelefons, ReadsEntriesSelectionAndNumber) {
    // A bad index loses only the selection and the entries are still read, while a text without
    // any "#" yields no entries at all. Empty pieces are dropped before the index is applied: in
    // "0##TEL=1#" index 0 means TEL=1, not the empty piece in front of it.
    const CasText casos[] = {
        {"mobile selected", "1#TEL=931112233#MOB=600111222", {"TEL=931112233", "MOB=600111222"}, 1, "600111222"},
        {"bare number keeps every digit", "0#931112233", {"931112233"}, 0, "931112233"},
        {"short bare number", "0#112", {"112"}, 0, "112"},
        {"prefix without case", "0#fax=93 111", {"fax=93 111"}, 0, "93 111"},
        {"empty text", "", {}, -1, ""},
        {"no separator fills nothing", "931112233", {}, -1, ""},
        {"index out of range", "5#TEL=1#TEL=2", {"TEL=1", "TEL=2"}, -1, ""},
        {"index not a number", "x#TEL=1", {"TEL=1"}, -1, ""},
        {"negative index", "-1#TEL=1", {"TEL=1"}, -1, ""},
        {"empty pieces are no entries", "0##TEL=1#", {"TEL=1"}, 0, "1"},
        {"index alone", "0#", {}, -1, ""},
    };
    for (const CasText& c : casos) {
        SCOPED_TRACE(c.nom);
        // No row expects -2, so a parser that never writes the output fails here instead of
        // passing for "none selected".
        int seleccio = -2;
        EXPECT_EQ(TTelsEdit::EntradesDeText(QString::fromUtf8(c.text), &seleccio), c.entrades);
        EXPECT_EQ(seleccio, c.seleccio);
        // NumeroSeleccionat takes the whole text and parses it again, then removes the kind
        // prefix: "1#TEL=931112233#MOB=600111222" gives 600111222.
        EXPECT_EQ(TTelsEdit::NumeroSeleccionat(QString::fromUtf8(c.text)), QString::fromUtf8(c.numero));
    }
}

TEST(TextTelefons, BuildsTextAndEntries) {
    // An empty list gives an empty text, not a lone index such as "0#".
    EXPECT_EQ(TTelsEdit::TextDeEntrades({}, 0), QString());
    EXPECT_EQ(TTelsEdit::TextDeEntrades({"TEL=1", "2"}, 1), QStringLiteral("1#TEL=1#2"));
    // A missing selection is written as index 0, so reading the text back selects the first entry;
    // -1 does not survive the round trip.
    EXPECT_EQ(TTelsEdit::TextDeEntrades({"TEL=1"}, -1), QStringLiteral("0#TEL=1"));
    // The number is trimmed before the prefix goes on, and the kind Cap adds no prefix.
    EXPECT_EQ(TTelsEdit::EntradaAmbTipus(QStringLiteral(" 600 "), TTelsEdit::Mob), QStringLiteral("MOB=600"));
    EXPECT_EQ(TTelsEdit::EntradaAmbTipus(QStringLiteral("600"), TTelsEdit::Cap), QStringLiteral("600"));
    EXPECT_EQ(TTelsEdit::NumeroEntrada(QStringLiteral("1234")), QStringLiteral("1234"));
    EXPECT_EQ(TTelsEdit::NumeroEntrada(QStringLiteral("MOB=1234")), QStringLiteral("1234"));
    // With the flag set a hyphen passes but a space does not. Without it "+" and spaces pass too,
    // yet "#" is still refused because it separates entries, and so is a number of blanks alone.
    EXPECT_TRUE(TTelsEdit::NumeroAcceptat(QStringLiteral("93-111"), true));
    EXPECT_FALSE(TTelsEdit::NumeroAcceptat(QStringLiteral("93 111"), true));
    EXPECT_TRUE(TTelsEdit::NumeroAcceptat(QStringLiteral("+34 93"), false));
    EXPECT_FALSE(TTelsEdit::NumeroAcceptat(QStringLiteral("1#2"), false));
    EXPECT_FALSE(TTelsEdit::NumeroAcceptat(QStringLiteral("  "), false));
    // A combo round trip keeps the selection.
    QComboBox combo;
    TTelsEdit::OmplirComboText(&combo, QStringLiteral("1#TEL=1#MOB=2"));
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("MOB=2"));
    EXPECT_EQ(TTelsEdit::TextDeCombo(&combo), QStringLiteral("1#TEL=1#MOB=2"));
}

TEST(TextTelefons, KeysAndLeavingThePhoneCombo) {
    QComboBox combo;
    combo.setEditable(true);
    TTelsEdit::OmplirComboText(&combo, QStringLiteral("0#TEL=1#MOB=2"));
    // presa is the result expected from TeclaCombo, true when it takes the key. Backspace and
    // Return carry control characters as text, which are not digits, yet they must get through the
    // digits-only filter or the field could not be corrected or confirmed. The last row shows that
    // a letter passes once the filter is off.
    const struct {
        Qt::Key tecla;
        const char* text;
        bool nomesDigits, presa;
    } tecles[] = {{Qt::Key_5, "5", true, false},        {Qt::Key_Minus, "-", true, false},
                  {Qt::Key_A, "a", true, true},         {Qt::Key_Plus, "+", true, true},
                  {Qt::Key_Backspace, "\b", true, false}, {Qt::Key_Return, "\r", true, false},
                  {Qt::Key_A, "a", false, false}};
    for (const auto& t : tecles) {
        const QKeyEvent e(QEvent::KeyPress, t.tecla, Qt::NoModifier, QString::fromLatin1(t.text));
        EXPECT_EQ(TTelsEdit::TeclaCombo(&combo, &e, t.nomesDigits), t.presa) << t.text << t.nomesDigits;
    }
    // None of the keys above may disturb the selection.
    EXPECT_EQ(combo.currentIndex(), 0);
    // Delete clears the selection but removes no entry: TEL=1 and MOB=2 are both still in the text
    // that SortirCombo returns next.
    const QKeyEvent supr(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(TTelsEdit::TeclaCombo(&combo, &supr, false));
    EXPECT_EQ(combo.currentIndex(), -1);
    // Leaving: a typed number is added and selected; an item's text selects it.
    combo.setEditText(QStringLiteral(" 933 "));
    // The typed text is trimmed and appended as the third entry, hence index 2.
    EXPECT_EQ(TTelsEdit::SortirCombo(&combo, true), QStringLiteral("2#TEL=1#MOB=2#933"));
    combo.setEditText(QStringLiteral("TEL=1"));
    // A text equal to an existing entry moves the index back to 0 and adds no duplicate.
    EXPECT_EQ(TTelsEdit::SortirCombo(&combo, true), QStringLiteral("0#TEL=1#MOB=2#933"));
    combo.setEditText(QStringLiteral("9a"));
    // "9a" fails the digits-only check, so the result keeps the earlier selection and the count
    // stays at three.
    EXPECT_EQ(TTelsEdit::SortirCombo(&combo, true), QStringLiteral("0#TEL=1#MOB=2#933"));
    EXPECT_EQ(combo.count(), 3);
}

// ---- on real databases ----------------------------------------------------------------

class ProvaTelefonsLloc : public ProvaLloc {
protected:
    // The person ids also serve as LocId, so a person and its address row share one number.
    static constexpr int Persona = 9446001, PersonaVella = 9446002, AltraPersona = 9446003, Agent = 9446010;

    void SetUp() override {
        ProvaLloc::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        exec({QStringLiteral("INSERT INTO dethum (HumId,HumNom) VALUES (%1,'Nova'),(%2,'Vella'),(%3,'Altra')")
                  .arg(Persona)
                  .arg(PersonaVella)
                  .arg(AltraPersona)});
    }
    QString telefons(int lloc) const {
        // value(0) gives an empty string when the query returns no row, so a missing row and an
        // empty text look alike here. Tests that need the difference count the rows.
        return files(QStringLiteral("SELECT LocAdrTel FROM detloc WHERE LocId=%1").arg(lloc)).value(0);
    }
};

TEST_P(ProvaTelefonsLloc, WritesTheRowCreatingItWhenMissing) {
    // The row must be absent at this point, or the first save would not exercise its creation.
    ASSERT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM detloc WHERE LocId=%1").arg(Persona)), 0);
    // A text with a quote and accents goes through bound.
    const QString text = QStringLiteral("0#MOB=600'111#TEL=93 àé");
    ASSERT_EQ(TTelsEdit::DesarTelefonsLloc(marc_.connexio.get(), Persona, text), TResultatCanvi::Desat);
    EXPECT_EQ(telefons(Persona), text);
    // The same person now has a row, so this save must update it; the count of 1 below shows that
    // no second row was added.
    ASSERT_EQ(TTelsEdit::DesarTelefonsLloc(marc_.connexio.get(), Persona, QStringLiteral("0#112")),
              TResultatCanvi::Desat);
    EXPECT_EQ(telefons(Persona), QStringLiteral("0#112"));
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM detloc WHERE LocId=%1").arg(Persona)), 1);
    // Id 0 stands for no place and is refused.
    EXPECT_EQ(TTelsEdit::DesarTelefonsLloc(marc_.connexio.get(), 0, QStringLiteral("0#1")), TResultatCanvi::NoDesat);
}

TEST_P(ProvaTelefonsLloc, AFailingStatementLeavesTheRowsAsTheyWere) {
    // This save creates the row, so that the next one for the same person reaches the UPDATE
    // trigger.
    ASSERT_EQ(TTelsEdit::DesarTelefonsLloc(marc_.connexio.get(), Persona, QStringLiteral("0#1")),
              TResultatCanvi::Desat);
    // The total is taken before the failures, so a row left behind by a failed creation would show
    // up in the later comparison.
    const int files0 = enter(QStringLiteral("SELECT COUNT(*) FROM detloc"));
    disparadorQueFalla(QStringLiteral("detloc"), QStringLiteral("UPDATE"));
    EXPECT_EQ(TTelsEdit::DesarTelefonsLloc(marc_.connexio.get(), Persona, QStringLiteral("0#2")),
              TResultatCanvi::NoDesat);
    EXPECT_EQ(telefons(Persona), QStringLiteral("0#1"));
    // Both triggers go by the same name, so the first is dropped before the second is created.
    // That also leaves INSERT as the one failing statement.
    exec({QStringLiteral("DROP TRIGGER prova_falla")});
    disparadorQueFalla(QStringLiteral("detloc"), QStringLiteral("INSERT"));
    // AltraPersona has no address row yet, so this save has to insert and meets the trigger.
    EXPECT_EQ(TTelsEdit::DesarTelefonsLloc(marc_.connexio.get(), AltraPersona, QStringLiteral("0#3")),
              TResultatCanvi::NoDesat);
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM detloc")), files0);
    exec({QStringLiteral("DROP TRIGGER prova_falla")});
    // The connection is usable afterwards.
    EXPECT_EQ(TTelsEdit::DesarTelefonsLloc(marc_.connexio.get(), AltraPersona, QStringLiteral("0#3")),
              TResultatCanvi::Desat);
}

TEST_P(ProvaTelefonsLloc, AgentPhonesComeFromItsActivePersonLink) {
    // Both people have phones before any link exists, so following a wrong link later would show
    // up as a non-empty text.
    ASSERT_EQ(TTelsEdit::DesarTelefonsLloc(marc_.connexio.get(), PersonaVella, QStringLiteral("0#TEL=1")),
              TResultatCanvi::Desat);
    ASSERT_EQ(TTelsEdit::DesarTelefonsLloc(marc_.connexio.get(), AltraPersona, QStringLiteral("0#TEL=3")),
              TResultatCanvi::Desat);
    TTelsEdit::TelefonsAgent t;
    // An agent without a link is a successful read with persona 0, not an error.
    ASSERT_TRUE(TTelsEdit::LlegirTelefonsAgent(marc_.connexio.get(), Agent, t));
    EXPECT_EQ(t.persona, 0);
    // An old inactive person link, and an unrelated link to another person,
    // written after it.
    exec({QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoDst,XnoEst) VALUES (3029,%1,%2,1)").arg(Agent).arg(PersonaVella),
          QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoDst,XnoEst) VALUES (3990,%1,%2,0)").arg(Agent).arg(AltraPersona)});
    // Neither row qualifies: the first has the person kind 3029 but XnoEst 1, the second has
    // XnoEst 0 but another kind.
    ASSERT_TRUE(TTelsEdit::LlegirTelefonsAgent(marc_.connexio.get(), Agent, t));
    EXPECT_EQ(t.persona, 0);
    EXPECT_EQ(t.text, QString());
    // The active link to a person without an address row: the person, no phones.
    exec({QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoDst,XnoEst) VALUES (3029,%1,%2,0)").arg(Agent).arg(Persona)});
    ASSERT_TRUE(TTelsEdit::LlegirTelefonsAgent(marc_.connexio.get(), Agent, t));
    EXPECT_EQ(t.persona, Persona);
    EXPECT_EQ(t.text, QString());
    ASSERT_EQ(TTelsEdit::DesarTelefonsLloc(marc_.connexio.get(), Persona, QStringLiteral("1#TEL=2#MOB=4")),
              TResultatCanvi::Desat);
    ASSERT_TRUE(TTelsEdit::LlegirTelefonsAgent(marc_.connexio.get(), Agent, t));
    EXPECT_EQ(t.text, QStringLiteral("1#TEL=2#MOB=4"));
    // Index 1 of the stored text is MOB=4, so the selected number is 4.
    EXPECT_EQ(TTelsEdit::NumeroSeleccionat(t.text), QStringLiteral("4"));
    // A newer active link wins.
    exec({QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoDst,XnoEst) VALUES (3029,%1,%2,0)").arg(Agent).arg(AltraPersona)});
    // Two links of kind 3029 now have XnoEst 0, and the one inserted last decides. The same struct
    // is reused, so the previous person and text must be overwritten.
    ASSERT_TRUE(TTelsEdit::LlegirTelefonsAgent(marc_.connexio.get(), Agent, t));
    EXPECT_EQ(t.persona, AltraPersona);
    EXPECT_EQ(t.text, QStringLiteral("0#TEL=3"));
}

TEST_P(ProvaTelefonsLloc, DialogEditsTheEntries) {
    TTelsEdit d({QStringLiteral("TEL=931"), QStringLiteral("600")});
    d.FormCreate();
    QStringList avisos;
    // Avisar and Demanar are replaceable hooks. With them the test collects the messages and
    // answers the entry question itself, so no modal window waits for a user.
    d.Avisar = [&](const QString& t) { avisos << t; };
    auto* llista = d.findChild<QListWidget*>(QStringLiteral("LlistaTels"));
    ASSERT_NE(llista, nullptr);
    // Without a selection: the message, nothing changed.
    d.Demanar = [](QString&, TTelsEdit::Tipus&) { ADD_FAILURE() << "asked"; return false; };
    d.BotoEditClick();
    d.BotoEsbClick();
    d.BotoAmuntClick(true);
    // Edit, delete and move up each warn once, which makes three copies of the same message.
    EXPECT_EQ(avisos, QStringList(3, TextLiteral(90053)));
    EXPECT_EQ(d.Entrades(), (QStringList{"TEL=931", "600"}));
    // Edit the bare number: shown whole, becomes a mobile.
    llista->setCurrentRow(1);
    // The hook receives the current number and kind, changes them in place and returns true to
    // accept.
    d.Demanar = [](QString& n, TTelsEdit::Tipus& t) {
        EXPECT_EQ(n, QStringLiteral("600"));
        EXPECT_EQ(t, TTelsEdit::Cap);
        n = QStringLiteral(" 600-1 ");
        t = TTelsEdit::Mob;
        return true;
    };
    d.BotoEditClick();
    // The edited entry is moved without being selected again, so the selection has to survive the
    // edit. Trimmed and prefixed, " 600-1 " has become MOB=600-1, and it goes from row 1 to row 0.
    d.BotoAmuntClick(true);
    EXPECT_EQ(d.Entrades(), (QStringList{"MOB=600-1", "TEL=931"}));
    // Add refuses a number with "#".
    avisos.clear();
    // Stored as it is, "1#2" would be read back as two entries. The hook accepts it, so the
    // refusal has to come from the dialog.
    d.Demanar = [](QString& n, TTelsEdit::Tipus& t) { n = QStringLiteral("1#2"); t = TTelsEdit::Fax; return true; };
    d.BotoAfeClick();
    EXPECT_EQ(avisos, QStringList{TextLiteral(37650)});
    d.Demanar = [](QString& n, TTelsEdit::Tipus& t) { n = QStringLiteral("933"); t = TTelsEdit::Fax; return true; };
    d.BotoAfeClick();
    // The refused number left no trace; just the 933 added afterwards follows the two earlier
    // entries.
    EXPECT_EQ(d.EditarTelefons(), QStringLiteral("0#MOB=600-1#TEL=931#FAX=933"));
    d.resize(360, 220);
    DesarPantalla(&d, QStringLiteral("telefons_dialeg"));
    llista->setCurrentRow(0);
    // Row 0 is selected once for three deletions, so each deletion must leave a remaining entry
    // selected. Otherwise the next click would only warn and the list would not end up empty.
    d.BotoEsbClick();
    d.BotoEsbClick();
    d.BotoEsbClick();
    EXPECT_EQ(d.EditarTelefons(), QString());
}

TEST_P(ProvaTelefonsLloc, TheEntryDialogCaptionsItsKindsInEachLanguage) {
    // The Add button opens the entry dialog; its three kinds show their
    // captions whole, side by side, in Spanish and in French (the longest);
    // a click on one and the number typed make the entry.
    std::unique_ptr<TLit> castella = std::move(marc_.literals);
    const struct {
        int idioma;
        const char* tipus;  // the kind clicked
        const char* entrada;
    } casos[] = {{2, "CBMob", "MOB=600100200"}, {3, "CBFax", "FAX=600100200"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        marc_.literals = std::make_unique<TLit>(c.idioma);
        ASSERT_TRUE(CarregarLiterals(*marc_.connexio, *marc_.literals, false));
        TTelsEdit d({});
        d.FormCreate();
        d.show();
        bool vist = false;
        // The click on BotoAfe further down does not return until the modal dialog closes. The
        // timer is therefore queued first and fires inside the dialog's own event loop, where it
        // can inspect and operate it.
        QTimer::singleShot(0, [&] {
            auto* e = qobject_cast<TMissatgeEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(e, nullptr);
            // A failed ASSERT in the lambda leaves only the lambda, so this flag tells the outer
            // test that the dialog was really found.
            vist = true;
            // A null rectangle intersects nothing, so the first button passes the overlap check;
            // each later one is compared with its predecessor.
            QRect anterior;
            const struct {
                const char* nom;
                int literal;
            } radios[] = {{"CBTel", 7006}, {"CBFax", 7010}, {"CBMob", 91487}};
            for (const auto& r : radios) {
                auto* b = e->findChild<QRadioButton*>(QLatin1String(r.nom));
                ASSERT_NE(b, nullptr) << r.nom;
                // Checked apart from the comparison below, which two empty texts would also
                // satisfy.
                EXPECT_FALSE(b->text().isEmpty()) << r.nom;
                EXPECT_EQ(b->text(), TextLiteral(r.literal)) << r.nom;
                // Whole: as wide as its caption, inside the dialog, after the one before.
                EXPECT_GE(b->width(), b->sizeHint().width()) << r.nom;
                // The right edge is mapped into the dialog's coordinates, since a button's own
                // position is relative to its direct parent.
                EXPECT_LE(b->mapTo(e, QPoint(b->width(), 0)).x(), e->width()) << r.nom;
                EXPECT_FALSE(b->geometry().intersects(anterior)) << r.nom;
                anterior = b->geometry();
            }
            DesarPantalla(e, QStringLiteral("telefon_entrada_%1").arg(c.idioma));
            auto* triat = e->findChild<QRadioButton*>(QLatin1String(c.tipus));
            ASSERT_NE(triat, nullptr);
            // The click lands near the left edge at mid height, by the round indicator, so it does
            // not depend on the caption's length.
            QTest::mouseClick(triat, Qt::LeftButton, {}, QPoint(8, triat->height() / 2));
            QTest::keyClicks(e->EditText(), QStringLiteral("600100200"));
            // Accepting closes the dialog, which lets the click that opened it return.
            QTest::mouseClick(e->BotoSel(), Qt::LeftButton);
        });
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BotoAfe")), Qt::LeftButton);
        EXPECT_TRUE(vist);
        // The list started empty, so the one entry joins the prefix of the clicked kind with the
        // typed number.
        EXPECT_EQ(d.Entrades(), QStringList{QLatin1String(c.entrada)});
    }
    marc_.literals = std::move(castella);
}

MORV_PROVA_FITXA(ProvaTelefonsLloc);
