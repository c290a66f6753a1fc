// The statement of a page's main detail row: which fields it writes, how
// each value is typed, INSERT or UPDATE, and the row it leaves in the table.

#include "../controls/BaseControls.h"

#include "common/Consulta.h"
#include "data/Cmp.h"
#include "records/CanvisPagina.h"
#include "records/RegExt.h"
#include "records/SentenciaDetall.h"

namespace {

// Makes a field description of table "dethum" with a positive id. The text arguments matter by
// position, because where the "N" flag is looked for depends on act.
TCBas camp(const char* col, int act = 0, const char* t01 = "", const char* t02 = "") {
    TCBas c;
    c.CmpId = 1;
    c.CmpTau = "dethum";
    c.CmpCol = col;
    c.CmpAct = act;
    c.CmpT01 = t01;
    c.CmpT02 = t02;
    return c;
}

class SentenciaDetallTest : public ProvaControls {};

TEST(SentenciaDetall, FieldsTakePartByTheirFlags) {
    // With act 0 the "N" flag is read from CmpT01, and an "N" in CmpT02 has no effect. With act 2
    // or 7 CmpT01 names the format column, so the flag is read from CmpT02, where it also counts
    // beside other letters, as in "VN". A column name that is empty or contains '#' or a blank is
    // not saved.
    struct {
        TCBas c;
        bool desat;
    } casos[] = {
        {camp("HumNom"), true},
        {camp("HumNom", 0, "N"), false},
        {camp("HumNom", 0, "", "N"), true},
        {camp("HumNaixDat", 2, "HumNaixDax"), true},  // "N" of the format column's name is no flag
        {camp("HumNaixDat", 2, "HumNaixDax", "N"), false},
        {camp("HumNaixDat", 7, "HumNaixDax", "VN"), false},
        {camp("HumTot#C"), false},
        {camp("Hum Nom"), false},
        {camp(""), false},
    };
    for (const auto& c : casos) EXPECT_EQ(CampDesat(c.c), c.desat) << c.c.CmpCol.toStdString() << c.c.CmpT01.toStdString();
    TCBas extra = camp("CpsTxt");
    // The column name is a plain one here, so the refusal comes from the field being dynamic with
    // a negative id.
    extra.CmpId = -3;
    extra.Dinamic = true;
    EXPECT_FALSE(CampDesat(extra));
}

TEST(SentenciaDetall, UpdateOrInsertByModeAndPolicy) {
    // On page 0 an update needs mode 2 together with policy 'S', and a true fourth argument turns
    // even that into an insert. From page 1 on, mode and policy no longer matter.
    EXPECT_TRUE(DetallPerActualitzar(2, 'S', 0));
    EXPECT_FALSE(DetallPerActualitzar(2, 'H', 0));  // a new version gets a new row
    EXPECT_FALSE(DetallPerActualitzar(1, 'S', 0));
    EXPECT_FALSE(DetallPerActualitzar(2, 'S', 0, true));
    EXPECT_TRUE(DetallPerActualitzar(1, 'S', 1));  // a further page always updates
    EXPECT_TRUE(DetallPerActualitzar(1, 'H', 2));
}

TEST_P(SentenciaDetallTest, WritesEachColumnOnceWithTypedParameters) {
    // The definitions are locals because the data below keeps their addresses, so they have to
    // outlive d. Two pairs share a column on purpose: nom with nom2, and naix with hora.
    const TCBas nom = camp("HumNom"), nom2 = camp("HumNom"), cog = camp("HumCog", 0, "N"), sexe = camp("HumSexe", 0, "I"),
                calc = camp("HumSit#C", 0, "I"), naix = camp("HumNaixDat", 2, "HumNaixDax"),
                hora = camp("HumNaixDat", 2, "HumNaixDax"), exp = camp("HumExpDat", 2, "HumExpDax", "N");
    TDadesDetall d;
    // Two of these five values are written. The first value given for a column wins, so "Segona"
    // is dropped, "Oculta" is flagged "N", and the column of calc contains '#'.
    d.valors = {{&nom, "Anna"}, {&nom2, "Segona"}, {&cog, "Oculta"}, {&sexe, "2"}, {&calc, "5"}};
    // A pair carries the text, the format code and its date and time fields. Both fields of the
    // first pair name the same columns, which are still written once; the second pair is left out
    // by its "N" flag.
    d.datesHores = {{"19800203101500", 3, &naix, &hora}, {"20200101", 1, &exp, nullptr}};
    {
        TConsulta q;
        ASSERT_TRUE(ConstruirSentenciaDetall(q, "dethum", "HumId", 700001, false, d));
        EXPECT_EQ(q.Param.Camps, (QStringList{"HumId", "HumNom", "HumSexe", "HumNaixDat", "HumNaixDax"}));
        EXPECT_EQ(q.Param.Valors, (QStringList{":_Id", ":_HumNom", ":_HumSexe", ":_HumNaixDat", ":_HumNaixDax"}));
        QStringList tipus;
        for (const QStringList& p : q.Parametres()) tipus << p.value(0) + '=' + p.value(1) + '/' + p.value(2);
        // Parameter types follow the field: plain text is S, a field marked "I" is Y, a date is D,
        // and the format code and the key are I.
        EXPECT_EQ(tipus, (QStringList{"_Id=700001/I", "_HumNom=Anna/S", "_HumSexe=2/Y", "_HumNaixDat=19800203101500/D",
                                      "_HumNaixDax=3/I"}));
        ASSERT_TRUE(q.Executar());
    }
    // The last column reads empty because HumCog was left out of the insert.
    EXPECT_EQ(files("SELECT HumNom, HumSexe, HumNaixDax, HumCog FROM dethum WHERE HumId=700001"),
              QStringList{"Anna|2|3|"});
    // The text is year, month, day, hour, minute and second run together, so 19800203101500 is
    // stored as 1980-02-03 10:15:00. Drivers may put a 'T' between date and time or add fractions,
    // hence the cut and the replacement.
    EXPECT_EQ(files("SELECT HumNaixDat FROM dethum WHERE HumId=700001").value(0).left(19).replace('T', ' '),
              "1980-02-03 10:15:00");

    // The update: SET items once each, the key as "_Id"; a blank pair stores no date.
    d.valors = {{&nom, "Berta"}, {&nom2, "Altra"}};
    // An empty pair still puts both columns in the SET list, so the date stored above is cleared
    // to NULL and its code becomes 0.
    d.datesHores = {{"", 0, &naix, &hora}};
    TConsulta q;
    ASSERT_TRUE(ConstruirSentenciaDetall(q, "dethum", "HumId", 700001, true, d));
    EXPECT_EQ(q.Param.Sets, (QStringList{"HumNom = :_HumNom", "HumNaixDat = :_HumNaixDat", "HumNaixDax = :_HumNaixDax"}));
    // The key appears in the condition and not among the SET items, so an update cannot change it.
    EXPECT_EQ(q.Param.Condicions, QStringList{"HumId = :_Id"});
    ASSERT_TRUE(q.Executar());
    EXPECT_EQ(files("SELECT HumNom, HumNaixDax, HumNaixDat IS NULL FROM dethum WHERE HumId=700001"),
              QStringList{"Berta|0|1"});
}

TEST_P(SentenciaDetallTest, NoSavedFieldNoStatementAndMetadataTablesWithoutKey) {
    const TCBas oculta = camp("HumNom", 0, "N"), calc = camp("HumTot#C");
    TDadesDetall d;
    d.valors = {{&oculta, "x"}, {&calc, "y"}};
    TConsulta q;
    EXPECT_FALSE(ConstruirSentenciaDetall(q, "dethum", "HumId", 1, false, d));
    // When no value qualifies, the query is left untouched, without parameters or tables.
    EXPECT_FALSE(q.TeParametres());
    EXPECT_TRUE(q.Param.Taules.isEmpty());

    TCBas nom = camp("XfiNom");
    TCBas bin = camp("XfiPDe");
    d.valors = {{&nom, "Nou tipus"}};
    d.binaris = {{&bin, QByteArray("abc")}};
    ASSERT_TRUE(ConstruirSentenciaDetall(q, "xfi", "XfiId", 77, false, d));
    // For "xfi" the key column is left out of the insert, unlike HumId for "dethum" above.
    EXPECT_EQ(q.Param.Camps, (QStringList{"XfiNom", "XfiPDe"}));
    // The one parameter counted is XfiNom; the binary value has its column in the list but is not
    // part of this count.
    EXPECT_EQ(q.NombreParametres(), 1);  // no "_Id"
    // A table name that is not a plain identifier, or an empty key name, is refused before there
    // is a statement.
    EXPECT_FALSE(ConstruirSentenciaDetall(q, "xfi; DROP", "XfiId", 77, false, d));
    EXPECT_FALSE(ConstruirSentenciaDetall(q, "dethum", "", 77, false, d));
}

TEST_P(SentenciaDetallTest, PersonPageWritesItsBirthDateAndRestoresUnflaggedValues) {
    // The shipped person page: the birth date's format column "HumNaixDax" is no flag.
    TRegExt ext("TRegPersona01");
    const int cog = ext.IndexCamp("EditCog"), nom = ext.IndexCamp("EditNom"), naix = ext.IndexCamp("DataNaix");
    ASSERT_GE(cog, 0);
    ASSERT_GE(naix, 0);
    // This creates pair 0, which PosarDataHora, ValorParell and CodiParell address below, so it
    // has to come before them.
    ext.AfegirDataHora(naix);
    ASSERT_EQ(ext.ParellsDataHora(), 1);
    ext.PosarValor(cog, "Puig");
    ext.PosarValor(nom, "Anna");
    ext.PosarDataHora(0, "19800203", 1);
    {
        TConsulta q;
        // The values go from the page model through DadesDetallDeValors into the statement, the
        // path that lets the page's own field definitions decide what is written.
        ASSERT_TRUE(ConstruirSentenciaDetall(q, "dethum", "HumId", 700001, false, DadesDetallDeValors(ValorsDeModel(ext), ext)));
        ASSERT_TRUE(q.Executar());
    }
    EXPECT_EQ(files("SELECT HumCog, HumNom, HumNaixDax FROM dethum WHERE HumId=700001"), QStringList{"Puig|Anna|1"});
    EXPECT_EQ(files("SELECT HumNaixDat FROM dethum WHERE HumId=700001").value(0).left(10), "1980-02-03");

    // Multiple modification: the user filled the name only; the rest comes from the stored row.
    ext.PosarValor(cog, "");
    ext.PosarValor(nom, "Berta");
    ext.PosarDataHora(0, "", 0);
    // The list names the fields to keep. The name stays "Berta" although the row still holds
    // "Anna", while the surname and the date pair, blanked above, are read back as "Puig" and
    // 19800203 with code 1. The change is to the model; no statement is written here.
    ASSERT_TRUE(ReposarValorsNoMarcats(ext, "dethum", "HumId", 700001, {nom}));
    EXPECT_EQ(ext.Valor(cog), "Puig");
    EXPECT_EQ(ext.Valor(nom), "Berta");
    EXPECT_EQ(ext.ValorParell(0), "19800203");
    EXPECT_EQ(ext.CodiParell(0), 1);
    // A missing row leaves the values as they are.
    EXPECT_FALSE(ReposarValorsNoMarcats(ext, "dethum", "HumId", 999999, {}));
    EXPECT_EQ(ext.Valor(nom), "Berta");
}

MORV_PROVA_CONTROLS(SentenciaDetallTest);

}  // namespace
