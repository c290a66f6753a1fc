// The module structure.
#include "BdProva.h"

#include "data/EstructModuls.h"

#include <QDate>

namespace {
class ModulsProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        crear({"reg", "detstr"});
        exec({
            // RegId, RegStr, RegTip, RegNom, RegEst, RegPare
            "INSERT INTO reg (RegId,RegStr,RegTip,RegNom,RegEst,RegPare,RegGran,RegPetit,RegFill) VALUES "
            "(100,31,0,'Agents','A',130,0,0,0),"
            "(130,31,0,'Grups','A',0,0,0,0),"
            "(140,31,7,'Torns','A',999,0,0,0),"
            "(150,31,0,'Vell','D',0,0,0,0),"
            "(160,31,0,'Versio','X',0,0,0,0),"
            "(170,31,0,'Primer','A',0,0,0,0),"
            "(171,31,0,'Segon','A',0,0,0,0),"
            "(180,31,0,'Menut','A',0,0,0,0)",
            // Agents: StrCan N, StrPare column 777, parent record 130 (module 3030).
            "INSERT INTO detstr (StrId,StrStr,StrFin,StrEst,StrNom,StrNum,StrBas,StrCan,StrLit,StrPare,StrUni) "
            "VALUES (100,3028,28,'A','agents','A',0,'N',3028,777,NULL)",
            "INSERT INTO detstr (StrId,StrStr,StrFin,StrNom,StrNum,StrBas,StrCan,StrPare) "
            "VALUES (130,3030,30,'grups','S',7,'H',NULL)",
            // A parent record that is no module: StrPare keeps its column value.
            "INSERT INTO detstr (StrId,StrStr,StrFin,StrNom,StrCan,StrPare) VALUES (140,3105,5,'torns','',55)",
            "INSERT INTO detstr (StrId,StrStr,StrNom) VALUES (150,3040,'vell'),(160,3041,'versio')",
            // Two rows of one module number: the last one's values stand.
            "INSERT INTO detstr (StrId,StrStr,StrFin,StrNom,StrCan) VALUES (170,4000,40,'primer','A')",
            "INSERT INTO detstr (StrId,StrStr,StrFin,StrNom) VALUES (171,4000,41,'segon')",
            "INSERT INTO detstr (StrId,StrStr,StrFin,StrNom) VALUES (180,9,90,'menut')",
        });
    }
};

TEST_P(ModulsProva, LookupsByNumberIdAndPosition) {
    TEstructModuls m;
    QString error;
    ASSERT_TRUE(CarregarEstructModuls(connexio(), m, &error)) << error.toStdString();
    EXPECT_EQ(m.NombreModuls(), 5);  // the modules of inactive records are left out

    const struct {
        int numero;
        bool hiEs;
        int strId;
        QString nom;
    } perNumero[] = {
        {3028, true, 100, "agents"}, {3030, true, 130, "grups"}, {3105, true, 140, "torns"},
        {4000, true, 171, "segon"},  {9, true, 180, "menut"},    {3040, false, 0, ""},
        {3041, false, 0, ""},        {0, false, 0, ""},          {-3028, false, 0, ""},
    };
    for (const auto& c : perNumero) {
        const TModul* mod = m.Modul(c.numero);
        ASSERT_EQ(mod != nullptr, c.hiEs) << c.numero;
        if (!mod) continue;
        EXPECT_EQ(mod->StrId, c.strId) << c.numero;
        EXPECT_EQ(mod->StrNom, c.nom) << c.numero;
        EXPECT_EQ(m.ModulPerId(c.strId), mod) << c.numero;
    }
    EXPECT_EQ(m.ModulPerId(150), nullptr);

    // Module-number order, the lowest first; nothing past the end.
    const int ordre[] = {9, 3028, 3030, 3105, 4000};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.ModulIndex(i)->StrStr, ordre[i]) << i;
    EXPECT_EQ(m.ModulIndex(5), nullptr);
    EXPECT_EQ(m.ModulIndex(-1), nullptr);
}

TEST_P(ModulsProva, ColumnsByNameParentsAndForcedChangeMode) {
    TEstructModuls m;
    ASSERT_TRUE(CarregarEstructModuls(connexio(), m));
    const struct {
        int numero;
        const char* columna;
        int enter;
        QString text;
    } casos[] = {
        {3028, "StrFin", 28, ""},
        {3028, "strfin", 28, ""},    // names compare without case
        {3028, "StrBas", 0, ""},     // not offered as an integer
        {3028, "StrCan", 0, "S"},    // changed in place whatever the column says
        {3030, "StrCan", 0, "S"},
        {4000, "StrCan", 0, ""},     // the last row had no letter
        {3105, "StrCan", 0, "S"},
        {3028, "StrUni", 0, ""},     // NULL: no letter
        {3028, "StrEst", 0, "A"},
        {3028, "StrNom", 0, "agents"},
        {3028, "RegNom", 0, "Agents"},
        {3105, "RegTip", 7, ""},
        {3028, "StrPare", 3030, ""}, // its parent record is module 3030's
        {3105, "StrPare", 55, ""},   // parent record of no module: the column stays
        {3030, "StrPare", 0, ""},    // NULL reads as 0
        {4000, "StrFin", 41, ""},    // last row's values
        {3028, "StrCop", 0, ""},     // not offered as a text
        {5555, "StrFin", 0, ""},     // no such module
    };
    for (const auto& c : casos) {
        EXPECT_EQ(m.ValorEnter(c.numero, c.columna), c.enter) << c.numero << " " << c.columna;
        EXPECT_EQ(m.ValorText(c.numero, c.columna), c.text) << c.numero << " " << c.columna;
    }
}

TEST_P(ModulsProva, FailedQueryIsReported) {
    exec({"DROP TABLE detstr"});
    TEstructModuls m;
    QString error;
    EXPECT_FALSE(CarregarEstructModuls(connexio(), m, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(m.NombreModuls(), 0);
    EXPECT_EQ(m.Modul(3028), nullptr);
}

MORV_PROVA_BD(ModulsProva);

TEST(BaseNumeracio, YearForPerYearNumberingElseTheBase) {
    const TDateTime quinzeMarc2024 = DataHora(QDate(2024, 3, 15), QTime(12, 0));
    TModul perAny;
    perAny.StrNum = QLatin1Char('A');
    perAny.StrBas = 7;
    TModul serie;
    serie.StrNum = QLatin1Char('S');
    serie.StrBas = 7;
    EXPECT_EQ(BaseNumeracio(perAny, quinzeMarc2024), 2024);
    EXPECT_EQ(BaseNumeracio(serie, quinzeMarc2024), 7);
    EXPECT_EQ(BaseNumeracio(serie, 0), 7);
}
}  // namespace
