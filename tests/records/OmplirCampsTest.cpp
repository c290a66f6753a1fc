// Filling a page's controls from its record's columns by field kind, the
// number edits' formatting and key filters, and the record number text.

#include "BaseLlistes.h"

#include "common/Consulta.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "data/Cmp.h"
#include "data/Literals.h"
#include "records/OmplirCamps.h"

namespace {

// In the text a dot groups thousands and a comma marks decimals. The result has two decimals and
// is padded on the left to 10 characters; a longer one, such as -1.234.567,89, is not cut. Zero
// and empty text both give an empty text, and 12,345 rounds to 12,35.
TEST(OmplirCamps, NumbersUseTheProgramsFixedFormat) {
    struct {
        const char* text;
        const char* formatat;
    } casos[] = {{"1234,5", "  1.234,50"}, {"1.234,5", "  1.234,50"}, {"0", ""}, {"", ""}, {"  7 ", "      7,00"},
                 {"-1234567,891", "-1.234.567,89"}, {"12,345", "     12,35"}};
    for (const auto& c : casos) EXPECT_EQ(FormatarNumero(c.text), c.formatat) << c.text;
    EXPECT_EQ(FormatarValor(1234.5), "  1.234,50");
    EXPECT_EQ(TreureMilers(" 1.234,50 "), "1234,50");
}

TEST(OmplirCamps, KeyFiltersKeepTheirCharacters) {
    // Writes a filter's answer as text: the key let through, or ~ when it is swallowed, followed
    // by ! when there is a beep.
    const auto f = [](TTeclaFiltrada t) { return QString(t.tecla.isNull() ? QChar('~') : t.tecla) + (t.so ? "!" : ""); };
    EXPECT_EQ(f(FiltrarTecla('5')), "5");
    EXPECT_EQ(f(FiltrarTecla('-')), "-");
    EXPECT_EQ(f(FiltrarTecla('a')), "~!");
    // A typed dot becomes the decimal comma, as the text has none yet.
    EXPECT_EQ(f(FiltrarTeclaDecimal('.', "12")), ",");
    EXPECT_EQ(f(FiltrarTeclaDecimal(',', "1,2")), "~");  // a second comma, no beep
    EXPECT_EQ(f(FiltrarTeclaDecimal('x', "")), "~!");
    EXPECT_EQ(f(FiltrarTeclaAlfanumerica('Z')), "Z");
    EXPECT_EQ(f(FiltrarTeclaAlfanumerica('-')), "~!");
    EXPECT_EQ(f(FiltrarTeclaCodi('q')), "Q");
    // This letter comes back as typed, while q above is turned into a capital.
    EXPECT_EQ(f(FiltrarTeclaCodi(QChar(0x00F1))), QString(QChar(0x00F1)));
    // Swallowed without a beep, unlike the same key in the alphanumeric filter.
    EXPECT_EQ(f(FiltrarTeclaCodi('-')), "~");
}

TEST(OmplirCamps, RecordNumberTextAndHours) {
    // The second number follows a slash and is left out when it is 0, as the next line shows.
    EXPECT_EQ(TextNumeroRegistre(12, 3, "P-", "-S"), "P-12/3-S");
    EXPECT_EQ(TextNumeroRegistre(12, 0), "12");
    EXPECT_EQ(MinutsDeHores(1.5), 90);
    // 0.0125 hours are 0.75 minutes, so the result is rounded and not cut to 0.
    EXPECT_EQ(MinutsDeHores(0.0125), 1);
}

class OmplirCampsTest : public ProvaLlistes {};

TEST_P(OmplirCampsTest, FillsEachKindFromOneRow) {
    exec({"CREATE TABLE detprova (PrvId INT, PrvHor DOUBLE, PrvMin INT, PrvNum DOUBLE, PrvInt INT, PrvTxt "
          "VARCHAR(20), PrvLit INT, PrvRad INT, PrvCol INT, PrvDat DATETIME, PrvDax INT, PrvChk VARCHAR(2), PrvBuit INT)",
          "INSERT INTO detprova VALUES (1, 1.5, 95, 1234.5, 0, '', 1002, 7, 901002, '2024-02-03 10:15:00', 3, 'S', 0)"});
    // The query stays in scope for the whole test, since r refers to the result it holds.
    TConsulta q;
    q.Param.Camps << "*";
    q.Param.Taules << "detprova";
    ASSERT_TRUE(q.Executar());
    const TResultat& r = *q.Resultat();

    // Sets just the parts of a definition these kinds read: column, kind, two texts and a number.
    const auto def = [](const char* col, int act, const char* t01 = "", const char* t02 = "", int n01 = 0) {
        TCBas c;
        c.CmpCol = col, c.CmpAct = act, c.CmpT01 = t01, c.CmpT02 = t02, c.CmpN01 = n01;
        return c;
    };
    TEdit hores, minuts, hores42, minuts42, num, enter, text;
    // Kind 34 reads hours and splits 1.5 into 1 and 30; kind 42 below reads minutes and splits 95
    // into 1 and 35.
    OmplirCampDefinicio(r, def("PrvHor", 34), &hores, &minuts);
    EXPECT_EQ(hores.text() + "|" + minuts.text(), "1|30");
    OmplirCampDefinicio(r, def("PrvMin", 42), &hores42, &minuts42);
    EXPECT_EQ(hores42.text() + "|" + minuts42.text(), "1|35");
    OmplirCampDefinicio(r, def("PrvNum", 0, "Y"), &num, nullptr);
    EXPECT_EQ(num.text(), "  1.234,50");
    OmplirCampDefinicio(r, def("PrvInt", 0, "I"), &enter, nullptr);
    EXPECT_EQ(enter.text(), "");
    // Kind 37: an empty text shows the literal its secondary column holds.
    OmplirCampDefinicio(r, def("PrvTxt", 37, "", "PrvLit"), &text, nullptr);
    EXPECT_EQ(text.text(), TextLiteral(1002));

    // Kind 17 out of range keeps the previous selection.
    TRadioGroup grup;
    grup.setItems({"a", "b", "c"});
    // The column holds 7 and the items go from 0 to 2. Choosing 1 beforehand makes a kept
    // selection differ from a cleared one.
    grup.setItemIndex(1);
    OmplirCampDefinicio(r, def("PrvRad", 17), &grup, nullptr);
    EXPECT_EQ(grup.itemIndex(), 1);

    TComboBox combo;
    combo.Tag = 901000;
    // Filled before its value is set, so that 901002 is there to be selected.
    omplirCombo(&combo);
    OmplirCampDefinicio(r, def("PrvCol", 1, "", "", 901000), &combo, nullptr);
    EXPECT_EQ(idSeleccionatCombo(&combo), 901002);

    TDateTimePicker data, hora(TSelectorDataHora::Tipus::Hora);
    // One date and time column feeds both pickers, the day in the first and the hour in the
    // second.
    OmplirCampDefinicio(r, def("PrvDat", 2, "PrvDax"), &data, &hora);
    EXPECT_FALSE(data.enBlanc());
    EXPECT_EQ(DataHoraAText('D', data.valor()).left(8), "20240203");
    EXPECT_EQ(DataHoraAText('T', hora.valor()), "101500");

    TCheckBox chk;
    OmplirCampDefinicio(r, def("PrvChk", 3), &chk, nullptr);
    EXPECT_TRUE(chk.isChecked());

    // A missing column is reported and the next control still fills.
    informes_.linies.clear();
    TEdit falta, seguent;
    OmplirCampDefinicio(r, def("PrvNoHiEs", 0), &falta, nullptr);
    OmplirCampDefinicio(r, def("PrvTxt", 0), &seguent, nullptr);
    // Exactly one report also shows that the second control, whose column exists, added none.
    ASSERT_EQ(informes_.linies.size(), 1);
    EXPECT_TRUE(informes_.linies[0].startsWith("PConsulta/OmpleCampBD/C00005")) << informes_.linies[0].toStdString();
    EXPECT_TRUE(informes_.linies[0].contains("PrvNoHiEs"));
}

MORV_PROVA_LLISTES(OmplirCampsTest);

}  // namespace
