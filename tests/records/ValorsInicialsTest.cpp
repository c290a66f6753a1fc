// Initial values handed to a new record's pages: which lines apply to a
// page class, the link lines, and how each control kind takes a value.

#include "BaseLlistes.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "records/ValorsInicials.h"

#include <QTemporaryDir>

namespace {

// Turns the parsed lines back into "control=value" texts, so that a failed comparison prints
// something readable.
QStringList noms(const QList<TValorInicial>& v) {
    QStringList r;
    for (const auto& x : v) r << x.control + "=" + x.valor;
    return r;
}

// The name ends at the first "=", so "EditNom=a=b" keeps "a=b" as its value. A class prefix is
// compared without regard to case and removed; a line for another class is skipped. Lines with
// VINC# or LLOC# in the name or the value are not control values and must not come out here.
TEST(ValorsInicials, ControlLinesThatApplyToThePageClass) {
    struct {
        const char* linia;
        const char* resultat;  // "" when skipped
    } casos[] = {
        {"EditNom=Anna", "EditNom=Anna"},
        {"EditNom=a=b", "EditNom=a=b"},
        {"SenseIgual", ""},
        {"=valor", ""},
        {"TRegAgent01.EditCodi=7", "EditCodi=7"},
        {"tregagent01.EditCodi=8", "EditCodi=8"},
        {"TRegPersona01.EditCodi=9", ""},
        {"ComboX=VINC#3075;1", ""},
        {"ComboX=LLOC#2", ""},
        {"VINC#3075=3075;1", ""},
    };
    for (const auto& c : casos) {
        // value(0) gives an empty text for an empty list, so a skipped line and an expected ""
        // compare equal without a branch.
        const QStringList r = noms(ValorsControlsInicials({c.linia}, "TRegAgent01"));
        EXPECT_EQ(r.value(0), QString(c.resultat)) << c.linia;
        EXPECT_LE(r.size(), 1);
    }
}

// The key may follow "VINC#" directly or after "=", and a class prefix filters as it does for
// control lines. Both numbers must be present and valid, and a negative key is refused.
TEST(ValorsInicials, LinkLinesNeedValidNumbers) {
    struct {
        const char* linia;
        int clau, registre;  // 0: skipped
    } casos[] = {
        {"VINC#=3075;700201", 3075, 700201},
        {"VINC#3075;700202", 3075, 700202},
        {"TRegAgent01.VINC#=3076;5", 3076, 5},
        {"TRegPersona01.VINC#=3076;5", 0, 0},
        {"VINC#=3075;abc", 0, 0},
        {"VINC#=x;5", 0, 0},
        {"VINC#=3075", 0, 0},
        {"VINC#=-3;5", 0, 0},
        {"EditNom=3075;5", 0, 0},
    };
    for (const auto& c : casos) {
        const auto r = VinclesInicials({c.linia}, "TRegAgent01");
        // Key 0 marks the rows that must give no link, so a row that expects one needs a key other
        // than 0.
        if (c.clau == 0) {
            EXPECT_TRUE(r.isEmpty()) << c.linia;
            continue;
        }
        // Must be an ASSERT: r[0] is read next and would be out of range on an empty list.
        ASSERT_EQ(r.size(), 1) << c.linia;
        EXPECT_EQ(r[0].clau, c.clau) << c.linia;
        EXPECT_EQ(r[0].registre, c.registre) << c.linia;
    }
}

class ValorsInicialsTest : public ProvaLlistes {};

// Goes through the controls one kind at a time. Several start from a state that differs from the
// expected one, so that a value which is merely ignored would fail.
TEST_P(ValorsInicialsTest, EachControlKindTakesItsValue) {
    TEdit edit;
    AplicarValorInicial(&edit, "text");
    EXPECT_EQ(edit.text(), "text");
    TSpinEdit spin;
    // Starting from 4 shows that text which is no number sets 0 and doesn't leave the old value.
    spin.setValue(4);
    AplicarValorInicial(&spin, "no");
    EXPECT_EQ(spin.value(), 0);
    TCheckBox chk;
    AplicarValorInicial(&chk, "Y");
    EXPECT_TRUE(chk.isChecked());
    // The box is ticked at this point, so "S" is seen to untick it: a value that doesn't mean yes
    // is applied as no.
    AplicarValorInicial(&chk, "S");
    EXPECT_FALSE(chk.isChecked());

    // Combos: ELEM#, ID#, a text, and one that matches no item.
    TComboBox combo;
    combo.Tag = 901000;
    omplirCombo(&combo);
    int avisos = 0;
    // Counts the calls to the exit handler, which runs when an initial value changes the
    // selection, as if the user had left the field.
    combo.Events.alSortir = [&](QWidget*) { ++avisos; };
    AplicarValorInicial(&combo, "ELEM#901003");
    EXPECT_EQ(idSeleccionatCombo(&combo), 901003);
    EXPECT_EQ(avisos, 1);
    AplicarValorInicial(&combo, "ELEM#901003");
    EXPECT_EQ(avisos, 1);  // no change, no call
    TComboBox ids;
    ids.addItem("u", 11);
    ids.setItemData(0, 11, RolsControl::Objecte);
    ids.addItem("dos");
    // The second item has its id only in the Objecte role, so finding 12 proves that ID# searches
    // that role.
    ids.setItemData(1, 12, RolsControl::Objecte);
    AplicarValorInicial(&ids, "ID#12");
    EXPECT_EQ(ids.currentIndex(), 1);
    AplicarValorInicial(&ids, "u");
    EXPECT_EQ(ids.currentIndex(), 0);
    // A text that matches no item stays visible with index -1; code that reads only the index
    // would miss it.
    AplicarValorInicial(&ids, "cap");
    EXPECT_EQ(ids.currentIndex(), -1);
    EXPECT_EQ(ids.currentText(), "cap");

    // Pickers: a day number with the default format, a time text as "HH:mm".
    TDateTimePicker data, hora(TSelectorDataHora::Tipus::Hora);
    // The format " " makes the picker show nothing. Applying a value must reset it, or the new
    // date would be held but not seen.
    data.setFormat(" ");
    AplicarValorInicial(&data, "45000");
    EXPECT_EQ(data.format(), "");
    EXPECT_DOUBLE_EQ(data.valor(), 45000);
    // From a full 14-digit text the time picker takes only the time: "20240203101500" gives
    // 10:15:00.
    AplicarValorInicial(&hora, "20240203101500");
    EXPECT_EQ(hora.format(), "HH:mm");
    EXPECT_EQ(DataHoraAText('T', hora.valor()), "101500");
    // The program's own date, time and date-time texts.
    struct Cas {
        const char* valor;
        bool esHora;
        const char* esperat;  // yyyymmddhhnnss, or hhnnss for a time
    };
    // A missing part counts as zero: a date alone gives 000000 for the time, and "08:30" gives 00
    // seconds. "00:00" is the edge case, as its day fraction is 0 and only the whole day keeps the
    // value at 1.0 or more.
    for (const Cas& c : {Cas{"14/05/2024", false, "20240514000000"}, Cas{"08:30", true, "083000"},
                         Cas{"14/05/2024 08:30:15", false, "20240514083015"}, Cas{"00:00", true, "000000"},
                         Cas{"23:59:30", true, "235930"}}) {
        TDateTimePicker p(c.esHora ? TSelectorDataHora::Tipus::Hora : TSelectorDataHora::Tipus::Data);
        AplicarValorInicial(&p, QString::fromLatin1(c.valor));
        EXPECT_EQ(DataHoraAText(c.esHora ? 'T' : 'D', p.valor()), QString::fromLatin1(c.esperat)) << c.valor;
        if (c.esHora) EXPECT_GE(p.valor(), 1.0) << c.valor;  // a time keeps a day of its own
    }

    TBitBtn boto;
    int clics = 0;
    QObject::connect(&boto, &QPushButton::clicked, [&] { ++clics; });
    AplicarValorInicial(&boto, "clic");
    // Only "clic" presses the button; another text does nothing, so the count stays at 1.
    AplicarValorInicial(&boto, "no");
    EXPECT_EQ(clics, 1);

    // A picture only from an existing picture file.
    TImage imatge;
    AplicarValorInicial(&imatge, "/no/such/file.png");
    EXPECT_TRUE(imatge.imatge().isNull());
    QTemporaryDir dir;
    const QString fals = dir.filePath("fals.png");
    QFile f(fals);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The name ends in .png but the content is no picture, so checking the extension or the file's
    // existence is not enough.
    f.write("not a picture");
    // Closing writes out the buffered bytes before the file is read by its name.
    f.close();
    AplicarValorInicial(&imatge, fals);
    EXPECT_TRUE(imatge.imatge().isNull());
    const QString bo = dir.filePath("bo.png");
    QPixmap px(4, 4);
    px.fill(Qt::red);
    ASSERT_TRUE(px.save(bo));
    AplicarValorInicial(&imatge, bo);
    EXPECT_FALSE(imatge.imatge().isNull());
}

MORV_PROVA_LLISTES(ValorsInicialsTest);

}  // namespace
