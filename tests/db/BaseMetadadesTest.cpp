// The main program's metadata caches load from the database built from the
// shipped script, on SQLite and on MariaDB.
#include "common/ConnexioBD.h"
#include "common/RegistreErrors.h"
#include "data/CampsOblig.h"
#include "data/Cmp.h"
#include "data/Col.h"
#include "data/EstructModuls.h"
#include "data/Lit.h"
#include "data/LlistaXfi.h"
#include "data/LlistesDesp.h"
#include "data/Rec.h"
#include "data/TaulaMeta.h"
#include "data/TaulaPag.h"
#include "support/BaseProva.h"

#include <gtest/gtest.h>

namespace {

// Takes the error reports while it lives.
class Informes : public TRegistreErrors {
public:
    // Installing hands back the registry that was active before, which is kept so the destructor
    // can put it back; instances must therefore end in the reverse order of their creation.
    Informes() : anterior_(instalarRegistreErrors(this)) {}
    ~Informes() override { instalarRegistreErrors(anterior_); }
    void RegistrarError(const QString& unitat, const QString& rutina, const QString& codi, const QString& detall,
                        const QString& missatge) override {
        // Each report becomes one line, its five parts joined by blanks, so an empty text means
        // that nothing was reported.
        text += QStringList{unitat, rutina, codi, detall, missatge}.join(u' ') + u'\n';
    }
    QString text;

private:
    TRegistreErrors* anterior_;
};

// The value lists the start-up loader preloads.
const int kLlistesPrecarregades[] = {2019000, 13000,   33000,   38000,   37000,   3005000, 3044000,
                                     3006000, 3001000, 3207000, 2004000, 3165000, 3166000, 4001000,
                                     3303000, 4007000, 2001000, 3045000, 3170000, 2003000, 3003000,
                                     3326000, 3009000, 3002000, 3004000, 3000000};

// The roster modules, each with its record page and its list window.
const int kModulsRoster[] = {3002, 3014, 3028, 3030, 3034, 3105, 3106, 3219, 3223, 3224};

// The parameter is the database kind, BD_SQLITE or BD_MYSQL.
class BaseMetadades : public testing::TestWithParam<int> {};

TEST_P(BaseMetadades, EveryCacheLoads) {
    if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
    testdb::BaseProva base(GetParam());
    ASSERT_TRUE(base.ok());
    const auto connexio = base.connect();
    TConnexioBD& c = *connexio;
    // Declared after the connection, so it holds only what is reported from here on, and it is
    // destroyed, restoring the earlier registry, before the connection and the database go.
    Informes informes;
    QString error;

    // The literals of every language, each holding the same numbers.
    int nombre = -1;
    // The -1 in nombre marks that no language has been read yet: language 1 only sets the count,
    // then 2 is compared with 1, 3 with 2, 4 with 3 and 9 with 4, so one differing language shows
    // up at its own number.
    for (int idioma : {1, 2, 3, 4, 9}) {
        TLit lit(idioma);
        EXPECT_TRUE(CarregarLiterals(c, lit, false, &error)) << idioma << ": " << error.toStdString();
        EXPECT_GT(lit.count(), 0) << idioma;
        // Put after a record's name, the text keeps its blank in front.
        EXPECT_TRUE(lit.Text(33326).startsWith(u' ')) << idioma;
        if (nombre >= 0) {
            EXPECT_EQ(lit.count(), nombre) << idioma;
        }
        nombre = lit.count();
    }

    // Each loader fills its own cache over the same connection. The checks are EXPECT, so a loader
    // that fails does not keep the later ones from running and being reported in the same run.
    TEstructModuls moduls;
    EXPECT_TRUE(CarregarEstructModuls(c, moduls, &error)) << error.toStdString();
    TLlistaXfi xfi;
    EXPECT_TRUE(CarregarLlistaXfi(c, xfi, &error)) << error.toStdString();
    TLlistesDesp llistes;
    EXPECT_TRUE(CarregarLlistesDesp(c, llistes, &error)) << error.toStdString();
    TTaulaPag pagines;
    EXPECT_TRUE(CarregarTaulaPag(c, pagines, &error)) << error.toStdString();
    TCmp cmp;
    EXPECT_TRUE(CarregarCmp(c, cmp, &error)) << error.toStdString();
    TTaulaMeta meta;
    EXPECT_TRUE(CarregarTaulaMeta(c, meta, &error)) << error.toStdString();
    TCol col;
    EXPECT_TRUE(CarregarCol(c, col, &error)) << error.toStdString();
    TRec rec;
    EXPECT_TRUE(CarregarRec(c, rec, &error)) << error.toStdString();
    TCampsOblig camps;
    // The type of the cache passed picks the overload: required fields here, required links below.
    EXPECT_TRUE(CarregarObligatoris(c, camps, &error)) << error.toStdString();
    TVinclesOblig vincles;
    EXPECT_TRUE(CarregarObligatoris(c, vincles, &error)) << error.toStdString();
    // Covers the literal loads as well as these, since the collector has been in place since
    // before the first one.
    EXPECT_TRUE(informes.text.isEmpty()) << informes.text.toStdString();

    // What start-up and the roster pages look up is there.
    for (int llista : kLlistesPrecarregades) EXPECT_NE(llistes.IdLlista(llista), 0) << llista;
    for (int numero : kModulsRoster) {
        const TModul* modul = moduls.Modul(numero);
        // ASSERT rather than EXPECT because the next line dereferences the module; a missing one
        // ends the test here. The pages are looked up by the module's window, StrFin, not by its
        // own number.
        ASSERT_NE(modul, nullptr) << numero;
        EXPECT_FALSE(pagines.PaginesFinestra(modul->StrFin).isEmpty()) << numero;
    }
    EXPECT_FALSE(cmp.DefinicionsClasse(QStringLiteral("TRegAgentCicle01"), -1).isEmpty());
    // A subset of kModulsRoster: 3014, 3030, 3106 and 3223 are not checked for grid columns and
    // search panels. The same number is passed for both arguments.
    for (int numero : {3002, 3028, 3034, 3105, 3219, 3224}) {
        EXPECT_FALSE(col.ColumnesFinestra(numero, numero).isEmpty()) << numero;
        EXPECT_FALSE(rec.Registres(numero, numero).isEmpty()) << numero;
    }
    for (const char* taula : {"reg", "xno", "detage", "dettor", "detagecic"})
        EXPECT_NE(meta.CampsTaula(QString::fromLatin1(taula)), nullptr) << taula;
    EXPECT_NE(xfi.LlistaClasse(QStringLiteral("TRegAgentCicle01")), nullptr);
}

// The casts match the fixture's int parameter.
INSTANTIATE_TEST_SUITE_P(Bd, BaseMetadades, testing::Values(int(BD_SQLITE), int(BD_MYSQL)), testdb::kindName);

}  // namespace
