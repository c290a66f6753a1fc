// The update tool's record, link, reader and version routines against real
// databases: a SQLite file and a MariaDB database.
#include "EsquemaProva.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "updater/ComunsOmbrelix.h"
#include "updater/ConsultaOmbrelix.h"
#include "updater/Entorn.h"

#include <QFile>
#include <array>
#include <cmath>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace ombrelix;

namespace {

// Runs each test against both engines, with the GoogleTest parameter choosing which. SetUp builds
// the schema, opens a connection and makes entorn_ the active environment; the routines under test
// take no connection argument and work through that environment. A test seeds rows with Exec,
// calls the routines, then reads the tables back with Valor or Enter, so a result is checked in
// the database as well as by return value. Settings that a test changes in entorn_ after SetUp,
// such as the language texts, the lock wait or the run log, must reach the routines too.
class ComunsBD : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (GetParam() == BD_MYSQL) {
            MORV_REQUIRE_MARIADB();
            maria_ = std::make_unique<testdb::MariaDbDatabase>();
            // An ASSERT ends SetUp here, so no connection is tried on a database whose schema
            // failed to build.
            ASSERT_EQ(esquema::Executar(*maria_, esquema::Sentencies(true)), "");
            parametres_ = maria_->parameters();
        } else {
            ASSERT_EQ(esquema::CrearSqlite(sqlite_.path()), "");
            parametres_ = sqlite_.parameters();
        }
        // The connection reports its failures through errors_ rather than by return value, so the
        // list is checked before the pointer is passed on.
        connexio_ = std::make_unique<TConnexioBD>(GetParam(), &parametres_, &errors_);
        ASSERT_TRUE(errors_.isEmpty()) << errors_.texts().join('\n').toStdString();
        // entorn_ only borrows the connection; connexio_ keeps ownership and has to outlive its
        // use.
        entorn_.connexio = connexio_.get();
        entorn_.textos = TNucli::LiteralsCastella();
        // Activated last, once the connection and texts are in place.
        actiu_ = std::make_unique<TEntornActiu>(entorn_);
    }

    // An ASSERT inside a helper returns from the helper only: a failed seed marks the test as
    // failed, but the test body goes on.
    void Exec(const QStringList& sentencies) { ASSERT_EQ(esquema::Executar(connexio_->bd(), sentencies), ""); }

    // A failed statement and an empty result both give an invalid QVariant, which Enter then turns
    // into 0.
    QVariant Valor(const QString& sql) {
        QSqlQuery q(connexio_->bd());
        if (!q.exec(sql) || !q.next()) return {};
        return q.value(0);
    }
    int Enter(const QString& sql) { return Valor(sql).toInt(); }

    // A run log in a temporary folder, open for the test's duration.
    QString ObrirRegistre() {
        const QString cami = dir_.filePath("Log_prova.log");
        // EXPECT and not ASSERT, because a fatal assertion can be used only in a function
        // returning void.
        EXPECT_TRUE(entorn_.registre.Obrir(cami));
        return cami;
    }
    // A file that cannot be opened reads as an empty string. The tests close the log before
    // calling this, so that its text is complete on disk.
    static QString Llegir(const QString& cami) {
        QFile f(cami);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Declaration order matters, since members are destroyed in reverse: actiu_ goes before
    // entorn_, and the connection goes before the error list, the parameters and the database it
    // was opened with.
    TConsultesOmbrelix consultes_;
    testdb::SqliteFile sqlite_;
    std::unique_ptr<testdb::MariaDbDatabase> maria_;
    QStringList parametres_;
    TLlistaErrors errors_;
    std::unique_ptr<TConnexioBD> connexio_;
    TEntorn entorn_;
    std::unique_ptr<TEntornActiu> actiu_;
    QTemporaryDir dir_;
};

// The two instants differ in day and time, so a creation date stored from the wrong argument would
// show up when RegCre is read back.
const TDateTime kCreacio = DataHora(QDateTime(QDate(2024, 3, 9), QTime(8, 7, 6)));
const TDateTime kCanvi = DataHora(QDateTime(QDate(2024, 3, 10), QTime(9, 0, 0)));

}  // namespace

// On empty tables each band yields its first id. Afterwards the next id is the highest in the band
// plus one, not the first gap: with only 89998 stored, band 0 gives 89999 and not 1.
TEST_P(ComunsBD, BandesDIds) {
    EXPECT_EQ(SeguentRegId(BANDA_0), 1);
    EXPECT_EQ(SeguentRegId(BANDA_1), 90001);
    EXPECT_EQ(SeguentRegId(BANDA_2), 100001);
    EXPECT_EQ(SeguentXnoId(BANDA_0), 1);
    EXPECT_EQ(SeguentXnoId(BANDA_1), 90001);
    EXPECT_EQ(SeguentXnoId(BANDA_2), 100001);

    Exec({"INSERT INTO reg (RegId, RegStr) VALUES (89998, 10)"});
    EXPECT_EQ(SeguentRegId(BANDA_0), 89999);
    Exec({"INSERT INTO reg (RegId, RegStr) VALUES (89999, 10)"});
    EXPECT_EQ(SeguentRegId(BANDA_0), 100001);  // band 0 full: band 2
    // 99999 is the last id of band 1, so the next request for that band also moves on to band 2.
    Exec({"INSERT INTO reg (RegId, RegStr) VALUES (99999, 30)"});
    EXPECT_EQ(SeguentRegId(BANDA_1), 100001);
    // Band 0 is still full, and the overflow follows band 2's own highest id: 100007 gives 100008,
    // not the band's first id.
    Exec({"INSERT INTO reg (RegId, RegStr) VALUES (100007, 3000)"});
    EXPECT_EQ(SeguentRegId(BANDA_0), 100008);
    // An unknown band gives -1, not an id from some default band.
    EXPECT_EQ(SeguentRegId(7), -1);
}

TEST_P(ComunsBD, NousRegistresINumeracio) {
    // The apostrophe in the name checks that text is quoted properly on its way into the
    // statement.
    ASSERT_TRUE(NouRegistre(10, 0, 1, 0, 0, "L'u", kCreacio, kCanvi));
    EXPECT_EQ(Valor("SELECT RegNom FROM reg WHERE RegId = 1").toString(), "L'u");
    // The caller passes neither letter: a new record starts with RegEst 'A' and RegBlo 'D'.
    EXPECT_EQ(Valor("SELECT RegEst FROM reg WHERE RegId = 1").toString(), "A");
    EXPECT_EQ(Valor("SELECT RegBlo FROM reg WHERE RegId = 1").toString(), "D");
    EXPECT_EQ(Valor("SELECT RegCre FROM reg WHERE RegId = 1").toDateTime(),
              QDateTime(QDate(2024, 3, 9), QTime(8, 7, 6)));
    // The module decides the band: module 10 took id 1 above, while module 30 starts at 90001.
    ASSERT_TRUE(NouRegistre(30, 0, 1, 0, 0, "usuari", kCreacio, kCanvi));
    EXPECT_EQ(Enter("SELECT RegId FROM reg WHERE RegStr = 30"), 90001);

    // Modules above 999: the database gives the id.
    ASSERT_TRUE(NouRegistre(3000, 0, 7, 0, 0, "a", kCreacio, kCanvi));
    const int primer = CercarRegPerNum(3000, 7, 0, 0);
    EXPECT_GT(primer, 90001);
    // Same module and number as before, with the first record's id passed as its base. The search
    // by number must now choose between two rows.
    ASSERT_TRUE(NouRegistre(3000, 0, 7, 0, primer, "a v2", kCreacio, kCanvi));
    const int segon = CercarRegPerNum(3000, 7, 0, 0);
    EXPECT_GT(segon, primer);  // the newest version
    // A row in state 'X' is left out of the search, so the result falls back to the earlier
    // version.
    Exec({QStringLiteral("UPDATE reg SET RegEst = 'X' WHERE RegId = %1").arg(segon)});
    EXPECT_EQ(CercarRegPerNum(3000, 7, 0, 0), primer);
    EXPECT_EQ(CercarRegPerNum(3000, 8, 0, 0), -1);

    // The highest number in module 3000 is 7, so the next is 8. Module 3001 has no rows: with 'S'
    // numbering starts at the given base, 500; with 'N' that base is ignored and it starts at 1.
    EXPECT_EQ(SeguentRegNum(3000, 0, 0, 'N', ' '), 8);
    EXPECT_EQ(SeguentRegNum(3001, 0, 500, 'S', ' '), 500);
    EXPECT_EQ(SeguentRegNum(3001, 0, 500, 'N', ' '), 1);

    // Per-type numbering and search.
    Exec({"INSERT INTO detstr (StrId, StrStr, StrUni) VALUES (1, 3002, 'T')",
          "INSERT INTO reg (RegStr, RegTip, RegNum, RegBase, RegEst) VALUES (3002, 1, 3, 0, 'A')",
          "INSERT INTO reg (RegStr, RegTip, RegNum, RegBase, RegEst) VALUES (3002, 2, 9, 0, 'A')",
          "INSERT INTO reg (RegStr, RegTip, RegNum, RegBase, RegEst) VALUES (3002, 2, 3, 0, 'A')"});
    // With 'T' only rows of the given type count: type 1 has 3, giving 4. With a blank the whole
    // module counts: the highest is 9, giving 10.
    EXPECT_EQ(SeguentRegNum(3002, 1, 0, 'N', 'T'), 4);
    EXPECT_EQ(SeguentRegNum(3002, 1, 0, 'N', ' '), 10);
    const int tipus1 = Enter("SELECT RegId FROM reg WHERE RegStr = 3002 AND RegTip = 1");
    const int tipus2 = Enter("SELECT RegId FROM reg WHERE RegStr = 3002 AND RegTip = 2 AND RegNum = 3");
    // Number 3 exists under both types. Type 1 picks its own row; type 0 does not narrow the
    // search, and the row inserted later is found.
    EXPECT_EQ(CercarRegPerNum(3002, 3, 0, 1), tipus1);
    EXPECT_EQ(CercarRegPerNum(3002, 3, 0, 0), tipus2);
}

TEST_P(ComunsBD, InserirXnoSubstitueixEnUnaTransaccio) {
    Exec({"INSERT INTO xfi (XfiId, XfiOst, XfiDst) VALUES (5, 10, 10)",
          "INSERT INTO xfi (XfiId, XfiOst, XfiDst, XfiDt1) VALUES (6, 10, 10, 1)"});
    // The third argument is stored as the link's order, the fifth as its attribute, and the sixth
    // is the start date. The result is the new link's id, or -1 on failure.
    EXPECT_EQ(InserirXno(5, 1, 0, 2, 0, 0, 0, 0, 0), 1);
    // Id 2 also shows that the id is chosen while link 1 still exists: on an emptied table the
    // next id would be 1 again.
    EXPECT_EQ(InserirXno(5, 1, 1, 2, 0, 0, 0, 0, 0), 2);  // replaces the active link: a new id
    EXPECT_EQ(Enter("SELECT COUNT(*) FROM xno WHERE XnoXfi = 5"), 1);
    EXPECT_EQ(Enter("SELECT XnoOrd FROM xno WHERE XnoXfi = 5"), 1);

    // The insert fails (negative order refused): the link it would replace stays.
    EXPECT_EQ(InserirXno(5, 1, -5, 2, 0, 0, 0, 0, 0), -1);
    // Removal and insertion form one transaction, so the failed insert undoes the removal too. The
    // unchanged id 2 shows that it is the earlier link that survived.
    EXPECT_EQ(Enter("SELECT COUNT(*) FROM xno WHERE XnoXfi = 5"), 1);
    EXPECT_EQ(Enter("SELECT XnoId FROM xno WHERE XnoXfi = 5"), 2);

    // A dated type replaces only the link with the same start date.
    const TDateTime d1 = DataHora(QDate(2024, 1, 1)), d2 = DataHora(QDate(2024, 2, 1));
    EXPECT_GT(InserirXno(6, 1, 0, 3, 0, d1, 0, 0, 0), 0);
    EXPECT_GT(InserirXno(6, 1, 0, 3, 0, d2, 0, 0, 0), 0);
    // Repeats d1 with order 1: the first d1 link is replaced and the d2 link stays, leaving two
    // links, of which one has order 1.
    EXPECT_GT(InserirXno(6, 1, 1, 3, 0, d1, 0, 0, 0), 0);
    EXPECT_EQ(Enter("SELECT COUNT(*) FROM xno WHERE XnoXfi = 6"), 2);
    EXPECT_EQ(Enter("SELECT COUNT(*) FROM xno WHERE XnoXfi = 6 AND XnoOrd = 1"), 1);

    // Types from 1000 on: the database gives the id.
    EXPECT_EQ(InserirXno(3523, 1, 0, 4, 7, 0, 0, 0, 0), 0);
    EXPECT_EQ(Enter("SELECT XnoAtr FROM xno WHERE XnoXfi = 3523"), 7);
}

TEST_P(ComunsBD, VinclesHeretatsDelsAvantpassats) {
    Exec({"INSERT INTO xfi (XfiId, XfiOst, XfiDst, XfiHer, XfiCla) VALUES (7, 30, 31, 1, 'TRegX')",
          "INSERT INTO reg (RegId, RegStr, RegPare) VALUES (100, 30, 0)",
          "INSERT INTO reg (RegId, RegStr, RegPare) VALUES (101, 30, 100)",
          "INSERT INTO reg (RegId, RegStr, RegPare) VALUES (102, 30, 101)",
          "INSERT INTO reg (RegId, RegStr) VALUES (500, 31)", "INSERT INTO reg (RegId, RegStr) VALUES (501, 31)",
          "INSERT INTO reg (RegId, RegStr) VALUES (502, 31)", "INSERT INTO reg (RegId, RegStr) VALUES (503, 31)",
          "INSERT INTO xno (XnoId, XnoXfi, XnoOri, XnoDst, XnoOrd, XnoAtr, XnoEst) VALUES (1, 7, 100, 500, 1, 1, 0)",
          "INSERT INTO xno (XnoId, XnoXfi, XnoOri, XnoDst, XnoOrd, XnoAtr, XnoEst) VALUES (2, 7, 100, 501, 2, 0, 0)",
          "INSERT INTO xno (XnoId, XnoXfi, XnoOri, XnoDst, XnoOrd, XnoAtr, XnoEst) VALUES (3, 7, 101, 502, 1, 2, 0)",
          "INSERT INTO xno (XnoId, XnoXfi, XnoOri, XnoDst, XnoOrd, XnoAtr, XnoEst) VALUES (4, 7, 102, 503, 4, 0, 0)"});
    // The definition has to be loaded first; the links are then read into the same object.
    DefRelacio r;
    ASSERT_TRUE(LlegirRelacio(r, 7));
    EXPECT_EQ(r.XfiCla, "TRegX");
    EXPECT_EQ(r.XfiHer, 1);
    ASSERT_TRUE(LlegirVinclesRelacio(r, 102));
    ASSERT_EQ(r.vincles.size(), 3u);
    // Record 102 inherits along 102 -> 101 -> 100. Its own link keeps order 4; inherited ones
    // follow, nearest ancestor first, renumbered 5 and 6. Their attribute is negated to mark them
    // as inherited (2 becomes -2, 1 becomes -1), and they list 102 as their near side. Link 2 is
    // missing because an ancestor's link with attribute 0 is not passed on.
    const int esperat[3][5] = {{4, 102, 503, 4, 0}, {3, 102, 502, 5, -2}, {1, 102, 500, 6, -1}};
    for (int i = 0; i < 3; ++i) {
        const TEntradaVincle& v = r.vincles[size_t(i)];
        // Comparing whole arrays shows all five values when one differs. The outer parentheses
        // keep the commas in the braces from splitting the macro's arguments.
        EXPECT_EQ((std::array<int, 5>{v.XnoId, v.proper, v.llunya, v.XnoOrd, v.atribut}),
                  (std::array<int, 5>{esperat[i][0], esperat[i][1], esperat[i][2], esperat[i][3], esperat[i][4]}))
            << i;
    }

    DefRelacio inexistent;
    EXPECT_FALSE(LlegirRelacio(inexistent, 99));
    // Without a loaded definition, reading links fails instead of returning an empty list.
    EXPECT_FALSE(LlegirVinclesRelacio(inexistent, 102));
}

TEST_P(ComunsBD, UnCicleOUnaFilaQueFaltaAcabenAmbError) {
    Exec({"INSERT INTO xfi (XfiId, XfiOst, XfiDst, XfiHer) VALUES (7, 30, 31, 1)",
          "INSERT INTO reg (RegId, RegStr, RegPare) VALUES (100, 30, 102)",
          "INSERT INTO reg (RegId, RegStr, RegPare) VALUES (101, 30, 100)",
          "INSERT INTO reg (RegId, RegStr, RegPare) VALUES (102, 30, 101)",
          "INSERT INTO reg (RegId, RegStr, RegPare) VALUES (103, 30, 999)",
          "INSERT INTO reg (RegId, RegStr) VALUES (500, 31)",
          "INSERT INTO xno (XnoId, XnoXfi, XnoOri, XnoDst, XnoOrd, XnoAtr, XnoEst) VALUES (1, 7, 102, 500, 1, 0, 0)",
          "INSERT INTO xno (XnoId, XnoXfi, XnoOri, XnoDst, XnoOrd, XnoAtr, XnoEst) VALUES (2, 7, 103, 500, 1, 0, 0)"});
    // The log is opened before the failing reads, because their messages are counted in it at the
    // end.
    const QString registre = ObrirRegistre();
    DefRelacio r;
    ASSERT_TRUE(LlegirRelacio(r, 7));
    EXPECT_FALSE(LlegirVinclesRelacio(r, 102));  // 102 -> 101 -> 100 -> 102
    DefRelacio r2;
    ASSERT_TRUE(LlegirRelacio(r2, 7));
    EXPECT_FALSE(LlegirVinclesRelacio(r2, 103));  // parent 999 has no row
    // With an element whose parent is known, the chain starts there.
    DefRelacio r3;
    ASSERT_TRUE(LlegirRelacio(r3, 7));
    const TElementArbre element{104, 101, 1};
    // Record 104 has no row of its own, so the parent comes from the element. That parent, 101,
    // leads into the loop 101 -> 100 -> 102 -> 101, and the read has to fail here as well.
    EXPECT_FALSE(LlegirVinclesRelacio(r3, 104, &element));
    entorn_.registre.Tancar();
    // Each of the three failed reads must log this message exactly once; a loop reported on every
    // turn would raise the count.
    EXPECT_EQ(Llegir(registre).count(TNucli::LiteralsCastella().value(92)), 3);
}

TEST_P(ComunsBD, ModulNouAlPerfilAdministradorIAlSuperusuari) {
    Exec({"INSERT INTO xfi (XfiId, XfiOst, XfiDst, XfiHer, XfiCla) VALUES (20, 32, 31, 1, 'TRegPerfils01')",
          "INSERT INTO xfi (XfiId, XfiOst, XfiDst, XfiCla) VALUES (21, 30, 31, 'TRegUsuaris01')",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom, RegPare) VALUES (90010, 32, 'A', 'Pare', 0)",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom, RegPare) VALUES (90001, 32, 'A', 'Administrador', 90010)",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (90002, 30, 'A', 'super')",
          "INSERT INTO reg (RegId, RegStr, RegEst) VALUES (5000, 31, 'A')",
          "INSERT INTO reg (RegId, RegStr, RegEst) VALUES (6000, 31, 'A')",
          "INSERT INTO reg (RegId, RegStr, RegEst) VALUES (6001, 31, 'A')",
          // The parent profile passes the module on; the profile has links of its own.
          "INSERT INTO xno (XnoId, XnoXfi, XnoOri, XnoDst, XnoOrd, XnoAtr, XnoEst) VALUES (1, 20, 90010, 5000, 1, 2, 0)",
          "INSERT INTO xno (XnoId, XnoXfi, XnoOri, XnoDst, XnoOrd, XnoAtr, XnoEst) VALUES (2, 20, 90001, 6001, 1, 0, 0)",
          "INSERT INTO xno (XnoId, XnoXfi, XnoOri, XnoDst, XnoOrd, XnoAtr, XnoEst) VALUES (3, 21, 90002, 6000, 3, 2, 0)"});
    // Profile 90001 already receives module 5000 from its parent 90010, while user 90002 has no
    // link to it yet.
    AssignarModulAdministrador(5000);
    // The one link counted is the parent's: an inherited module is not linked again on the profile
    // itself.
    EXPECT_EQ(Enter("SELECT COUNT(*) FROM xno WHERE XnoXfi = 20 AND XnoDst = 5000"), 1);
    // The user's new link goes after the existing one, which has order 3.
    EXPECT_EQ(Enter("SELECT XnoOrd FROM xno WHERE XnoXfi = 21 AND XnoOri = 90002 AND XnoDst = 5000"), 4);
    EXPECT_EQ(Enter("SELECT XnoAtr FROM xno WHERE XnoXfi = 21 AND XnoDst = 5000"), 2);
    AssignarModulAdministrador(5000);  // already linked: nothing more
    // The two links are the parent profile's and the user's; a repeated call must not add a third.
    EXPECT_EQ(Enter("SELECT COUNT(*) FROM xno WHERE XnoDst = 5000"), 2);

    // In French the profile is looked up as "Administrateur": not found here, skipped.
    entorn_.textos = TNucli::LiteralsFrances();
    Exec({"INSERT INTO reg (RegId, RegStr, RegEst) VALUES (5001, 31, 'A')"});
    AssignarModulAdministrador(5001);
    EXPECT_EQ(Enter("SELECT COUNT(*) FROM xno WHERE XnoDst = 5001 AND XnoXfi = 20"), 0);
    // A profile that is not found does not stop the other half of the work: the user still gets
    // the module.
    EXPECT_EQ(Enter("SELECT COUNT(*) FROM xno WHERE XnoDst = 5001 AND XnoXfi = 21"), 1);
}

TEST_P(ComunsBD, LectorsPetits) {
    Exec({"INSERT INTO reg (RegId, RegStr, RegEst, RegNom, RegPare) VALUES (10, 3028, 'A', 'O''Brien', 4)",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (11, 3028, 'D', 'Baixa')",
          "INSERT INTO reg (RegId, RegStr, RegEst) VALUES (12, 31, 'A')",
          "INSERT INTO detstr (StrId, StrStr, StrEst, StrCan, StrEli, StrRep, StrNum, StrUni, StrBas) "
          "VALUES (12, 3028, 'L', 'S', 'D', 'U', 'N', 'T', 7)",
          "INSERT INTO dettau (TauId, TauNom, TauCla, TauRegNom, TauColAct) VALUES (1, 'dethum', 'HumId', 'HumNom', '')"});
    EXPECT_EQ(RegIdPerNom("O'Brien", 3028), 10);
    EXPECT_EQ(RegIdPerNom("Baixa", 3028), -1);  // not active
    // The whole string is compared as a name. Were its quotes to end the literal, the OR would
    // hold for every row and some id would come back.
    EXPECT_EQ(RegIdPerNom("x' OR '1'='1", 3028), -1);
    EXPECT_EQ(ObtRegPare(10), 4);
    // For a record with no row the parent lookup returns the id it was given, whereas the module
    // lookup below returns 0.
    EXPECT_EQ(ObtRegPare(77), 77);
    EXPECT_EQ(ObtRegStr(10), 3028);
    EXPECT_EQ(ObtRegStr(77), 0);
    EXPECT_EQ(EstatRegistre(11), "D");
    EXPECT_EQ(EstatRegistre(77), "");
    // Blanks around the table name are ignored.
    EXPECT_EQ(ValorTextTaula(" reg ", "RegNom", "RegId = 11"), "Baixa");
    // A blank condition gives no value, rather than that of an arbitrary row.
    EXPECT_EQ(ValorTextTaula("reg", "RegNom", " "), "");
    // Something that is not a plain table name gives an empty text; the reads of reg that follow
    // also show that the table is still there.
    EXPECT_EQ(ValorTextTaula("reg; DROP TABLE reg", "RegNom", "RegId = 11"), "");
    EXPECT_EQ(ValorEnterTaula("reg", "RegStr", "RegId = 10"), 3028);
    // Text that is not a number reads as 0, so the caller cannot tell it from a stored 0.
    EXPECT_EQ(ValorEnterTaula("reg", "RegNom", "RegId = 10"), 0);
    EXPECT_EQ(MaxCamp("reg", "RegId"), 12);
    EXPECT_EQ(MaxCamp("reg", "RegId", "RegStr = 3028"), 11);
    // No matching row gives -1, which keeps an empty set apart from a highest value of 0.
    EXPECT_EQ(MaxCamp("reg", "RegId", "RegStr = 1"), -1);
    EXPECT_EQ(MaxCamp("", "RegId"), -1);
    // One letter for each flag in a fixed order, StrEst, StrCan, StrEli, StrRep, StrNum, StrUni,
    // and then the base number: L, S, D, U, N, T, 7.
    EXPECT_EQ(LlegirDetStr(3028), "LSDUNT7");
    EXPECT_EQ(LlegirDetStr(9999), "");
    // Filled beforehand so that the checks prove both outputs are overwritten, including the
    // unknown table further down, which has to clear them.
    QString clau = "x", nom = "y";
    LlegirDetTau("dethum", clau, nom);
    EXPECT_EQ(clau, "HumId");
    EXPECT_EQ(nom, "HumNom");
    LlegirDetTau("detcap", clau, nom);
    EXPECT_TRUE(clau.isEmpty() && nom.isEmpty());

    Exec({"UPDATE detstr SET StrNum = 'A'"});
    // With numbering letter 'A' the current year takes the place of the stored base 7; in 2024 the
    // text would end in "AT2024".
    EXPECT_EQ(LlegirDetStr(3028), "LSDUAT" + QString::number(QDate::currentDate().year()));
    // An empty flag keeps its place: the numbering letter and the base are
    // still where the record routines read them.
    Exec({"UPDATE detstr SET StrCan = ''"});
    EXPECT_EQ(LlegirDetStr(3028), "L DUAT" + QString::number(QDate::currentDate().year()));
}

TEST_P(ComunsBD, RellotgeDelServidor) {
    const TDateTime ara = DataHoraLocal();
    const TDateTime servidor = DataHoraServidor();
    // A TDateTime difference is in days, and a day has 1440 minutes.
    EXPECT_LT(std::abs(servidor - ara), 10.0 / 1440);  // within ten minutes of the local clock
    // The server date carries no time of day, so it equals its own floor.
    EXPECT_EQ(DataServidor(), std::floor(DataServidor()));
}

namespace {

// The stored version, or why it could not be read.
QString Versio() {
    // A failed read becomes a marked text, so it cannot pass for the empty string that means no
    // version is stored, and a failing check prints the reason.
    const TVersioBD v = LlegirVersioBD();
    return v.llegida ? v.versio : QStringLiteral("<unread: ") + v.error + u'>';
}

}  // namespace

TEST_P(ComunsBD, VersioDeLaBaseDeDades) {
    EXPECT_EQ(Versio(), "");
    ASSERT_TRUE(GravarVersioBD("1.0"));
    EXPECT_EQ(Versio(), "1.0");
    ASSERT_TRUE(GravarVersioBD("1.1"));
    EXPECT_EQ(Versio(), "1.1");
    // The second write changed the existing row instead of adding another.
    EXPECT_EQ(Enter("SELECT COUNT(*) FROM cfg"), 1);
    // A version the table refuses is not stored, and the stored one stays.
    EXPECT_FALSE(GravarVersioBD(QString(30, 'x')));
    EXPECT_EQ(Versio(), "1.1");

    // A database without the table (a new one) holds no version; this one
    // holds other tables.
    Exec({"DROP TABLE cfg"});
    EXPECT_EQ(Versio(), "");
    // ambTaules separates a database that merely lacks the version table from one with no tables
    // at all; both read as having no version.
    EXPECT_TRUE(LlegirVersioBD().ambTaules);
    // Storing a version does not create the missing table; the write fails.
    EXPECT_FALSE(GravarVersioBD("2.0"));
    // A read that fails is no version: it says why.
    Exec({"CREATE TABLE cfg (CfgId INTEGER, CfgAcc VARCHAR(40))"});
    const TVersioBD v = LlegirVersioBD();
    EXPECT_FALSE(v.llegida);
    EXPECT_TRUE(v.error.contains("CfgVal")) << v.error.toStdString();
}

// Another connection holds the database (a workstation's long save): the
// read waits for it; held past the wait, the version is not read and the
// reason names the lock; let go within the wait, it is read. The
// connection's own wait is as it was.
TEST_P(ComunsBD, VersioQueUnAltreRete) {
    ASSERT_TRUE(GravarVersioBD("1.0"));
    // SQLite answers in milliseconds and MariaDB in seconds. The value is only compared with an
    // earlier reading from the same engine, so the unit does not matter.
    const auto espera = [this] {
        return Valor(GetParam() == BD_SQLITE ? "PRAGMA busy_timeout" : "SELECT @@SESSION.lock_wait_timeout").toLongLong();
    };
    const qint64 abans = espera();
    {
        entorn_.segonsBloqueig = 1;
        // The lock lasts as long as this object, so the read has to happen inside the block, and
        // the lock is gone before the next case starts.
        esquema::BloqueigExtern bloqueig(GetParam(), parametres_);
        ASSERT_EQ(bloqueig.error(), "");
        const QString versio = Versio();
        EXPECT_TRUE(versio.startsWith("<unread: ") &&
                    versio.contains(GetParam() == BD_SQLITE ? "database is locked" : "Lock wait timeout"))
            << versio.toStdString();
    }
    {
        entorn_.segonsBloqueig = 120;
        // The third argument makes the lock end by itself well within the 120 second wait, while
        // this thread is blocked in the read.
        esquema::BloqueigExtern bloqueig(GetParam(), parametres_, 300);
        ASSERT_EQ(bloqueig.error(), "");
        EXPECT_EQ(Versio(), "1.0");
    }
    // Checked after both cases, so the connection's setting must come back after a failed wait and
    // after a successful one.
    EXPECT_EQ(espera(), abans);
}

// The waits of a run for the locks others hold share one bound: a read
// held past it fails naming the lock, having said once on the standard
// error what it waited for and for how long at most; the read after it,
// meeting the same lock, fails without waiting again, and says nothing
// more. The connection's own wait is as it was afterwards.
TEST_P(ComunsBD, LesEsperesComparteixenElLimit) {
    ASSERT_TRUE(GravarVersioBD("1.0"));
    const QString bloqueig = GetParam() == BD_SQLITE ? "database is locked" : "Lock wait timeout";
    const QString que = TNucli::LiteralsCastella()[GetParam() == BD_SQLITE ? 161 : 160];
    const auto espera = [this] {
        return Valor(GetParam() == BD_SQLITE ? "PRAGMA busy_timeout" : "SELECT @@SESSION.lock_wait_timeout").toLongLong();
    };
    const qint64 abans = espera();
    entorn_.segonsBloqueig = 1;
    std::string errors;
    {
        esquema::BloqueigExtern ocupada(GetParam(), parametres_);
        ASSERT_EQ(ocupada.error(), "");
        // Both reads fall within this object's lifetime, which is what makes them share one bound.
        // Declared after the lock, it is destroyed first, while the lock is still held.
        TEsperaBloqueig esperes(connexio_.get());
        ::testing::internal::CaptureStderr();
        // The first pass uses up the whole second; the second pass starts with 0 ms left and must
        // fail with the same lock message.
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const QString versio = Versio();
            EXPECT_TRUE(versio.startsWith("<unread: ") && versio.contains(bloqueig)) << versio.toStdString();
            EXPECT_EQ(MsEsperaRestant(), 0);
        }
        errors = ::testing::internal::GetCapturedStderr();
    }
    // Comparing the complete output, not just searching it, proves the notice appeared once: a
    // second one would make the text longer.
    EXPECT_EQ(QString::fromStdString(errors),
              TNucli::LiteralsCastella()[146] + ": " + que + " (" + TNucli::LiteralsCastella()[158] +
                  " 1 s, OMBRELIX_LOCK_TIMEOUT)\n");
    EXPECT_EQ(espera(), abans);
}

TEST_P(ComunsBD, LesInsercionsNoSubstitueixenFilesExistents) {
    ASSERT_TRUE(GravarVersioBD("1.0"));
    TConsulta q(connexio_.get());
    q.Param.Tipus = 'I';
    q.Param.Taules = {"cfg"};
    q.Param.Camps = {"CfgId", "CfgAcc", "CfgVal"};
    // Values go into the statement as SQL text, so strings carry their own quotes.
    q.Param.Valors = {"92", "'Versio'", "'9.9'"};
    // The version row already uses id 92. The insert has to fail on it; one that replaced rows
    // would succeed and leave 9.9 behind.
    EXPECT_FALSE(q.Executar());
    EXPECT_EQ(Versio(), "1.0");
}

TEST_P(ComunsBD, LesSentenciesFallidesVanAlRegistreDeLExecucio) {
    EXPECT_EQ(ValorTextTaula("nosuch", "x", "1 = 1"), "");  // no run: no log
    const QString cami = ObrirRegistre();
    EXPECT_EQ(ValorTextTaula("nosuch", "x", "1 = 1"), "");
    // Finding no row is a normal answer, not a failed statement.
    EXPECT_EQ(RegIdPerNom("ningú", 3028), -1);  // a working statement adds nothing
    entorn_.registre.Tancar();
    const QString text = Llegir(cami);
    // An empty line, the statement, then the database's message.
    EXPECT_TRUE(text.startsWith("\nSELECT x FROM nosuch WHERE (1 = 1)\n")) << text.toStdString();
    // A single SELECT shows that neither the failure before the log was opened nor the successful
    // search left a trace.
    EXPECT_EQ(text.count("SELECT"), 1) << text.toStdString();
}

// The enum values are cast because the fixture's parameter is an int. The lambda names each run by
// its engine, and GoogleTest requires such names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Bases, ComunsBD, ::testing::Values(int(BD_SQLITE), int(BD_MYSQL)),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == BD_SQLITE ? std::string("SQLite") : std::string("MariaDB");
                         });
