// The query object on real databases: every statement kind, join form, macro,
// date function and row limit run on SQLite and MariaDB with the same results;
// typed values bound both ways; failures reported with their codes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "common/RenderSQL.h"
#include "support/TestDatabases.h"

// Readable texts in failure messages.
void PrintTo(const QString& t, std::ostream* os) { *os << '"' << t.toStdString() << '"'; }

namespace {

std::string s(const QString& t) { return t.toStdString(); }

// A fresh database of kind 5 (SQLite file) or 4 (MariaDB), with its connection.
struct BaseProva {
    // One of the two holders is filled, by kind, and the other stays null. A connection error is
    // noted with EXPECT because a fatal gtest assertion returns from its function and cannot be
    // used in a constructor, so the test goes on after it.
    explicit BaseProva(int tipus) {
        QStringList parametres;
        if (tipus == BD_SQLITE) {
            fitxer = std::make_unique<testdb::SqliteFile>();
            parametres = fitxer->parameters();
        } else {
            maria = std::make_unique<testdb::MariaDbDatabase>();
            parametres = maria->parameters();
        }
        con = std::make_unique<TConnexioBD>(tipus, &parametres);
        EXPECT_TRUE(con->errors().isEmpty()) << s(con->errors().texts().join('|'));
    }
    // Members are destroyed in reverse order of declaration, so con goes first, while the database
    // it is connected to still exists. Keep it last.
    std::unique_ptr<testdb::SqliteFile> fitxer;
    std::unique_ptr<testdb::MariaDbDatabase> maria;
    std::unique_ptr<TConnexioBD> con;
};

// Takes the reports while it lives.
struct Captura : TRegistreErrors {
    struct Informe {
        QString unitat, rutina, codi, detall, missatge;
    };
    QList<Informe> informes;
    TRegistreErrors* anterior;
    // Installing returns the sink that was in force, which the destructor puts back. Captures that
    // overlap must therefore end in reverse order, as local objects in nested blocks do.
    Captura() : anterior(instalarRegistreErrors(this)) {}
    ~Captura() override { instalarRegistreErrors(anterior); }
    void RegistrarError(const QString& u, const QString& r, const QString& c, const QString& d,
                        const QString& m) override {
        informes.append({u, r, c, d, m});
    }
    // Joins unit, routine and code with slashes, as in "PConsulta/ObrirConsulta/C00002", so that a
    // test can compare the reports and their order in one list.
    QStringList codis() const {
        QStringList r;
        for (const Informe& i : informes) r << i.unitat + '/' + i.rutina + '/' + i.codi;
        return r;
    }
};

// Gives both databases the same text for the same value, whatever type their drivers choose. A
// double that holds a whole number loses its decimals, 3.0 giving "3" as the integer does. The
// null check comes first, since a null would otherwise turn into an empty or zero text.
QString normal(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDateTime)  // by parts (a daylight-saving gap makes it invalid)
        return v.toDateTime().date().toString(Qt::ISODate) + ' ' + v.toDateTime().time().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble());
    return v.toString();
}

// Every row of the open result, fields joined by "|".
QStringList files(TConsulta& q) {
    // Reads from the current row to the end and leaves the result there, so a second call without
    // a new run or a First() returns no rows. A missing result gives a marker row, which cannot be
    // mistaken for an empty read.
    QStringList r;
    TResultat* res = q.Resultat();
    if (!res) return {QStringLiteral("<no result>")};
    for (; !res->Eof(); res->Next()) {
        QStringList camps;
        for (int i = 0; i < res->NombreCamps(); ++i) camps << normal(res->Valor(i));
        r << camps.join('|');
    }
    return r;
}

// Returns void because ASSERT_TRUE needs it. A failure ends this helper and marks the test as
// failed, but the caller goes on with its next statement.
void executar(TConnexioBD& c, const QString& sql) {
    TConsulta q(&c);
    q.Param.Tipus = 'E';
    q.Param.TextInicial = sql;
    ASSERT_TRUE(q.Executar()) << s(sql);
}

// Rows of reg: id, module, name, prefix, creation stamp (nullptr: NULL).
void crearDades(TConnexioBD& c) {
    // The expected rows of the tests below are worked out from these tables, so a changed value
    // here changes them too. RegImp and RegDad are not filled by the inserts and stay NULL.
    executar(c, "CREATE TABLE reg (RegId INTEGER PRIMARY KEY, RegStr INTEGER, RegNom VARCHAR(100), "
                "RegPrf VARCHAR(20), RegCre DATETIME, RegImp DECIMAL(12,2), RegDad BLOB)");
    executar(c, "CREATE TABLE xno (XnoId INTEGER PRIMARY KEY, XnoOri INTEGER, XnoDst INTEGER, "
                "XnoXfi INTEGER, XnoEst INTEGER)");
    executar(c, "CREATE TABLE copia (Id INTEGER, Nom VARCHAR(100))");
    const char* regs[][5] = {{"1", "3028", "Anna", "A", "20100313080509"},
                             {"2", "3028", "Bernat", nullptr, "20100314000000"},
                             {"3", "3030", nullptr, "C", "20210101000000"},
                             {"4", "3030", "Dolors", "D", "20210104120000"},
                             {"5", "3034", "Èric", "E", "20241231235959"},
                             {"6", "3034", "Ferran", nullptr, "20230101000000"},
                             {"7", "3055", "O'Neil", "G", "20201231000000"}};
    const char* columnes[] = {"RegId", "RegStr", "RegNom", "RegPrf", "RegCre"};
    const char tipus[] = {'I', 'I', 'S', 'S', 'D'};
    for (const auto& r : regs) {
        TConsulta q(&c);
        q.Param.Taules << "reg";
        for (int k = 0; k < 5; ++k) {
            q.Param.Camps << columnes[k];
            // A null is written as the word NULL in the statement and gets no parameter, because a
            // parameter that the text does not hold makes the run fail. Row 2 thus binds four
            // values and writes NULL for RegPrf.
            q.Param.Valors << (r[k] ? QStringLiteral(":_") + columnes[k] : QStringLiteral("NULL"));
            if (r[k]) q.AfegirParametre(QStringLiteral("_") + columnes[k], r[k], tipus[k]);
        }
        ASSERT_TRUE(q.Executar());
    }
    // No fields are named in this insert, so the numbers must follow the column order of the
    // table: XnoId, XnoOri, XnoDst, XnoXfi, XnoEst. Register 1 has two rows that differ in XnoEst,
    // and the -3 finds a register only when its sign is dropped.
    const int xnos[][5] = {{1, 1, 4, 3029, 0}, {2, 1, 5, 3029, 1}, {3, 2, 6, 3058, 0}, {4, -3, 7, 3029, 0}};
    for (const auto& x : xnos) {
        TConsulta q(&c);
        q.Param.Taules << "xno";
        for (int v : x) q.Param.Valors << QString::number(v);
        ASSERT_TRUE(q.Executar());
    }
}

// The digits of a join text go in pairs, a table index and then an index into CampsUnio. "I0011"
// joins r.RegId to x.XnoOri, and "12=#3029" adds x.XnoXfi=3029. The order of both lists is
// therefore part of the meaning of each join text below.
void joinRegXno(TParamConsulta& p, const char* unio) {
    p.Taules << "reg" << "xno";
    p.Alies << "r" << "x";
    p.CampsUnio << "RegId" << "XnoOri" << "XnoXfi" << "XnoEst";
    p.Unions << unio;
}

struct Pas {
    const char* nom;
    std::function<void(TParamConsulta&)> omplir;
    QStringList esperat;  // rows of a read; empty for a write
};

// The steps run in this order on one database, and the reads come first because they count on the
// seven rows as created. The writes then build on each other: copia receives registers 1 and 2,
// register 6 changes, register 7 goes and copia loses Id 2. The last read sees the outcome.
const std::vector<Pas>& passos() {
    static const std::vector<Pas> p = {
        {"inner join with extra terms",
         [](auto& p) { joinRegXno(p, "I0011 & 12=#3029 & 13=#0"); p.Camps << "r.RegNom" << "x.XnoDst"; },
         {"Anna|4"}},
        {"left join",
         [](auto& p) { joinRegXno(p, "L0011"); p.Camps << "r.RegId" << "x.XnoDst"; p.Condicions << "r.RegId<=3";
                       // Register 1 matches two rows of xno, so RegId alone would leave their
                       // order open; XnoDst settles it. Register 3 has no match and appears once
                       // with NULL.
                       p.Ordre << "r.RegId" << "x.XnoDst"; },
         {"1|4", "1|5", "2|6", "3|NULL"}},
        {"right join", [](auto& p) { joinRegXno(p, "R0011"); p.Camps << "x.XnoId" << "r.RegNom"; p.Ordre << "x.XnoId"; },
         {"1|Anna", "2|Anna", "3|Bernat", "4|NULL"}},
        {"dotted join with ABS", [](auto& p) { joinRegXno(p, "I0.0.A1.1"); p.Camps << "r.RegId" << "x.XnoDst"; p.Condicions << "x.XnoOri<0"; },
         {"3|7"}},
        {"macros and date parts",
         [](auto& p) { p.Taules << "reg"; p.Ordre << "RegId";
                       // A null text joins as empty, hence "Bernat " and " C". Weeks start on
                       // Monday and week 1 is the first with at least four days in the year, so 1
                       // January 2021, a Friday, falls in week 0 and 31 December 2020 in week 53.
                       // Weekdays count from Monday as 0, which makes 13 March 2010, a Saturday,
                       // 5.
                       p.Camps << "RegId" << "#C(RegNom;#B;RegPrf)" << "#I(RegStr=3028#D'S'#D'N')" << "#F(RegCre)"
                               << "#M(RegCre),#Q(RegCre),#W(RegCre),#X(RegCre),#Y(RegCre)" << "#C(RegPrf;#/;#S)"; },
         {"1|Anna A|S|13/03/2010|3|1|10|5|2010|A/,", "2|Bernat |S|14/03/2010|3|1|10|6|2010|/,",
          "3| C|N|01/01/2021|1|1|0|4|2021|C/,", "4|Dolors D|N|04/01/2021|1|1|1|0|2021|D/,",
          "5|Èric E|N|31/12/2024|12|4|53|1|2024|E/,", "6|Ferran |N|01/01/2023|1|1|0|6|2023|/,",
          "7|O'Neil G|N|31/12/2020|12|4|53|3|2020|G/,"}},
        {"date macros in conditions, first one too",
         [](auto& p) { p.Taules << "reg"; p.Camps << "RegId"; p.Condicions << "#Y(RegCre)=2021" << "#W(RegCre)=1"; },
         {"4"}},
        {"row limit after order", [](auto& p) { p.Taules << "reg"; p.Camps << "RegId"; p.Ordre << "RegId"; p.Direccions = "D"; p.Limit = 3; },
         {"7", "6", "5"}},
        {"connectors",
         [](auto& p) { p.Taules << "reg"; p.Camps << "RegId"; p.Ordre << "RegId";
                       // The letters stand between the conditions, giving c1 OR c2 AND c3 OR c4,
                       // and AND binds first as usual in SQL. Rows 1 and 2 come from c1, row 4
                       // from c2 AND c3, row 7 from c4. Read strictly from left to right, it would
                       // lose rows 1 and 2.
                       p.Condicions << "RegStr=3028" << "RegStr=3030" << "RegId=4" << "RegId=7"; p.Connectors = "OAO"; },
         {"1", "2", "4", "7"}},
        {"group and having",
         [](auto& p) { p.Taules << "reg"; p.Camps << "RegStr" << "COUNT(*)" << "SUM(RegId)"; p.Grup << "RegStr";
                       // Module 3055 has a single row and is dropped by the having condition. The
                       // others add their ids: 1+2=3, 3+4=7 and 5+6=11.
                       p.Having << "COUNT(*)>1"; p.Ordre << "RegStr"; },
         {"3028|2|3", "3030|2|7", "3034|2|11"}},
        {"grouped by a macro", [](auto& p) { p.Taules << "reg"; p.Camps << "#Y(RegCre)" << "COUNT(*)"; p.Grup << "#Y(RegCre)"; p.Ordre << "1"; },
         {"2010|2", "2020|1", "2021|2", "2023|1", "2024|1"}},
        {"free statement opened", [](auto& p) { p.Tipus = 'O'; p.Camps << "SELECT COUNT(*) FROM reg"; }, {"7"}},
        {"leading text then select",
         [](auto& p) { p.Tipus = 'T'; p.TextInicial = "INSERT INTO copia (Id, Nom)"; p.Taules << "reg";
                       p.Camps << "RegId" << "RegNom"; p.Condicions << "RegStr=3028"; }, {}},
        {"update", [](auto& p) { p.Taules << "reg"; p.Sets << "RegPrf='Z'" << "RegStr=1"; p.Condicions << "RegId=6"; }, {}},
        {"delete", [](auto& p) { p.Tipus = 'D'; p.Taules << "reg"; p.Condicions << "RegId>6"; }, {}},
        {"free statement executed", [](auto& p) { p.Tipus = 'E'; p.TextInicial = "DELETE FROM copia"; p.Condicions << "Id=2"; }, {}},
        {"after the writes",
         [](auto& p) { p.Taules << "reg" << "copia"; p.CampsUnio << "RegId" << "Id"; p.Unions << "L0011";
                       // Register 7 is gone and register 6 carries the updated prefix and module.
                       // Nom is NULL in both rows because copia holds just Id 1 by now.
                       p.Camps << "RegId" << "RegPrf" << "RegStr" << "Nom"; p.Condicions << "RegId>=5"; p.Ordre << "RegId"; },
         {"5|E|3034|NULL", "6|Z|1|NULL"}},
    };
    return p;
}

// A step with no expected rows is a write, so its result is not read and an empty list means
// success. A failed run gives a marker instead, which differs from the expected rows of both reads
// and writes.
QStringList executarPas(TConnexioBD& c, const Pas& pas) {
    TConsulta q(&c);
    pas.omplir(q.Param);
    if (!q.Executar()) return {QStringLiteral("<failed>")};
    return pas.esperat.isEmpty() ? QStringList() : files(q);
}

}  // namespace

TEST(Consulta, SameResultsOnSqliteAndMariaDb) {
    MORV_REQUIRE_MARIADB();
    BaseProva sqlite(BD_SQLITE), maria(BD_MYSQL);
    crearDades(*sqlite.con);
    crearDades(*maria.con);
    Captura captura;
    for (const Pas& pas : passos()) {
        const QStringList a = executarPas(*sqlite.con, pas), b = executarPas(*maria.con, pas);
        // The first comparison tells that the two databases differ, the second that the shared
        // answer is wrong. For a write both lists are empty, so this shows just that it ran; its
        // effect is seen by the last step.
        EXPECT_EQ(a, b) << pas.nom;
        EXPECT_EQ(a, pas.esperat) << pas.nom;
    }
    EXPECT_TRUE(captura.informes.isEmpty()) << s(captura.codis().join(' '));
}

// SetUp builds and fills a new database for each test and kind, so a test may change or delete
// rows without disturbing the next one.
class ConsultaBD : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // The server is asked for in the MariaDB case alone, so the SQLite half of these tests
        // does not depend on it.
        if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
        bd = std::make_unique<BaseProva>(GetParam());
        crearDades(*bd->con);
    }
    TConnexioBD& con() { return *bd->con; }
    std::unique_ptr<BaseProva> bd;
};

// The returned text ends the test's name, as in Tipus/ConsultaBD.DirectWrites/SQLite, which lets a
// filter pick one database.
INSTANTIATE_TEST_SUITE_P(Tipus, ConsultaBD, ::testing::Values(int(BD_SQLITE), int(BD_MYSQL)),
                         [](const auto& i) { return i.param == BD_SQLITE ? "SQLite" : "MariaDB"; });

TEST_P(ConsultaBD, TypedValuesRoundTrip) {
    const QString text = QStringLiteral("L'Hospitalet d'Àneu — «ñ» \"q\" 😀");
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    struct Fila {
        const char* id;
        QString nom, imp, cre;
        QByteArray dades;
    };
    // The amounts use a point for thousands and a comma for decimals, so "1.234,56" must be stored
    // as 1234.56. The second date has twelve digits and no seconds, which are taken as 00; its
    // 02:30 falls in the hour that Central European clocks skip that night.
    const Fila fils[] = {{"40", text, "1.234,56", "20100313080509", bytes},
                         {"41", "", "-2,5", "201003280230", QByteArray()}};
    for (const Fila& f : fils) {
        TConsulta q(&con());
        q.Param.Taules << "reg";
        q.Param.Camps << "RegId" << "RegStr" << "RegNom" << "RegImp" << "RegCre" << "RegDad";
        q.Param.Valors << ":_RegId" << ":_RegStr" << ":_RegNom" << ":_RegImp" << ":_RegCre" << ":_RegDad";
        q.AfegirParametre("_RegId", f.id, 'I');
        // A text that is not a number is bound as 0 under kind 'I'; the read below checks it on
        // row 41.
        q.AfegirParametre("_RegStr", "abc", 'I');
        q.AfegirParametre("_RegNom", f.nom, 'S');
        q.AfegirParametre("_RegImp", f.imp, 'Y');
        q.AfegirParametre("_RegCre", f.cre, 'D');
        q.AfegirParametreBlob("_RegDad", f.dades);
        ASSERT_TRUE(q.Executar());
    }
    // Read back by bound values (names in other letter case, one used twice).
    TConsulta q(&con());
    q.Param.Taules << "reg";
    q.Param.Camps << "RegId" << "RegStr" << "RegNom" << "RegImp" << "RegCre" << "RegDad" << "RegNom IS NULL"
                  << "LENGTH(RegNom)" << "RegDad IS NULL" << "LENGTH(RegDad)";
    // Row 40 is found by its text and row 41 by its date and id. The parameters are added below in
    // another order than the one used here, and _Nom serves two places, so values must be matched
    // by name without regard to case and not by position.
    q.Param.Condicions << "(RegCre=:_cre AND RegId=:_Id) OR RegNom=:_NOM OR RegNom=:_nom";
    q.Param.Ordre << "RegId";
    q.AfegirParametre("_Cre", "20100328023000", 'D');
    q.AfegirParametre("_Nom", text, 'S');
    q.AfegirParametre("_ID", "41", 'I');
    ASSERT_TRUE(q.Executar());
    TResultat* r = q.Resultat();
    ASSERT_TRUE(r && !r->Eof());
    EXPECT_EQ(r->Enter("regid"), 40);
    EXPECT_EQ(s(r->Text("RegNom")), s(text));
    EXPECT_DOUBLE_EQ(r->Real("RegImp"), 1234.56);
    EXPECT_EQ(s(DataHoraAText('D', r->DataHora("RegCre"))), "20100313080509");
    EXPECT_EQ(r->Bytes("RegDad"), bytes);
    ASSERT_TRUE(r->Next());
    EXPECT_EQ(r->Enter("RegId"), 41);
    EXPECT_EQ(r->Enter("RegStr"), 0);
    EXPECT_DOUBLE_EQ(r->Real("RegImp"), -2.5);
    // Compared by its parts, because a local date-time inside the skipped hour may count as
    // invalid and would then print as empty.
    EXPECT_EQ(normal(r->Valor("RegCre")), "2010-03-28 02:30:00");
    EXPECT_EQ(s(DataHoraAText('D', r->DataHora("RegCre"))), "20100328023000");
    // Columns 6 to 9 are two IS NULL tests and two lengths, each expected to be 0. A text stored
    // as NULL would give 1 for its test and "NULL" for its length.
    EXPECT_EQ(normal(r->Valor(6)) + normal(r->Valor(7)) + normal(r->Valor(8)) + normal(r->Valor(9)), "0000")
        << "empty text and empty blob stay empty values";
    EXPECT_FALSE(r->Next());
    EXPECT_TRUE(r->Eof());
    EXPECT_FALSE(r->Valor("RegId").isValid());
}

TEST_P(ConsultaBD, IntegersBeyond32Bits) {
    // An integer parameter keeps its value when it does not fit in 32 bits;
    // a text that is not a number is still 0.
    TConsulta e(&con());
    e.Param.Tipus = 'E';
    e.Param.TextInicial = "CREATE TABLE grans (Id INT, Val BIGINT)";
    ASSERT_TRUE(e.Executar());
    // The first two lie outside the 32-bit range, whose top is 2147483647. The last is that top
    // value with a space on both sides, which must be read as the number and not as 0.
    const char* valors[][2] = {{"1", "5000000000"}, {"2", "-5000000000"}, {"3", "x5"}, {"4", " 2147483647 "}};
    for (const auto& [id, valor] : valors) {
        TConsulta q(&con());
        q.Param.Taules << "grans";
        q.Param.Camps << "Id" << "Val";
        q.Param.Valors << ":_Id" << ":_Val";
        q.AfegirParametre("_Id", id, 'I');
        q.AfegirParametre("_Val", valor, 'I');
        ASSERT_TRUE(q.Executar()) << valor;
    }
    TConsulta q(&con());
    q.Param.Taules << "grans";
    q.Param.Camps << "Id" << "Val";
    q.Param.Condicions << "Val=:_Val";
    q.Param.Ordre << "Id";
    q.AfegirParametre("_Val", "5000000000", 'I');
    ASSERT_TRUE(q.Executar());
    EXPECT_EQ(files(q), QStringList({"1|5000000000"}));
    // The lists of Param are filled by appending, so without this reset the table and its fields
    // would be named twice and the old condition would still filter the rows.
    q.NovaConsulta();
    q.Param.Taules << "grans";
    q.Param.Camps << "Id" << "Val";
    q.Param.Ordre << "Id";
    ASSERT_TRUE(q.Executar());
    EXPECT_EQ(files(q), QStringList({"1|5000000000", "2|-5000000000", "3|0", "4|2147483647"}));
}

TEST_P(ConsultaBD, DirectWrites) {
    Captura captura;
    EXPECT_TRUE(ferUpdate("reg", "RegPrf='X', RegStr=9", "RegId<=2", &con()));
    EXPECT_TRUE(ferUpdateCadena("reg", "RegNom", "Ot'ò", "RegId=1", &con()));
    // Sets the date and, in the same call, the number 7 in RegStr, over the 9 written to this row
    // above. With an empty second field name, as in the next call, the number is left aside and
    // row 3 keeps its 3030.
    EXPECT_TRUE(ferUpdateData("reg", "RegCre", "RegStr", TextADataHora("20200229235958"), 7, "RegId=2", &con()));
    EXPECT_TRUE(ferUpdateData("reg", "RegCre", "", TextADataHora("20200101000000"), 0, "RegId=3", &con()));
    EXPECT_TRUE(ferDelete("reg", "RegId>3", &con()));
    TConsulta q(&con());
    q.Param.Taules << "reg";
    q.Param.Camps << "RegId" << "RegNom" << "RegPrf" << "RegStr" << "RegCre";
    q.Param.Ordre << "RegId";
    ASSERT_TRUE(q.Executar());
    EXPECT_EQ(files(q), QStringList({"1|Ot'ò|X|9|2010-03-13 08:05:09", "2|Bernat|X|7|2020-02-29 23:59:58",
                                     "3|NULL|C|3030|2020-01-01 00:00:00"}));
    EXPECT_TRUE(captura.informes.isEmpty()) << s(captura.codis().join(' '));
}

// What a change has done that its undoing would lose, as its statements
// run: a plain read nothing; a locking read the change; a write the change
// and its table (the first one written stays). Nothing outside a change,
// nor on SQLite, whose waits never undo a change; a change ended or begun
// anew has done nothing yet, and one stopped runs nothing more.
TEST_P(ConsultaBD, TheStatementsOfAChangeMarkWhatItsUndoingWouldLose) {
    const bool maria = GetParam() == BD_MYSQL;
    // Unlike the helper of the same name above, this one returns the outcome, since one of the
    // statements below is expected to be refused.
    const auto executar = [&](const QString& sql) {
        TConsulta q(&con());
        q.Param.Tipus = 'E';
        q.Param.TextInicial = sql;
        return q.Executar();
    };
    struct Pas {
        const char* sql;
        bool efecte;
        const char* taula;
    };
    // The second read has the locking words inside a quoted value. It must still count as a plain
    // read, so looking for them anywhere in the text would not do.
    QList<Pas> passos{{"SELECT RegNom FROM reg WHERE RegId = 1", false, ""},
                      {"SELECT RegNom FROM reg WHERE RegNom = 'for update'", false, ""}};
    // Added for MariaDB alone because SQLite has no FOR UPDATE and would reject the statement.
    if (maria) passos << Pas{"SELECT RegNom FROM reg WHERE RegId = 1 FOR UPDATE", true, ""};
    passos << Pas{"UPDATE reg SET RegPrf = 'Z' WHERE RegId = 1", true, "reg"}
           << Pas{"INSERT INTO xno (XnoId) VALUES (77)", true, "reg"};
    ASSERT_TRUE(executar("UPDATE reg SET RegPrf = 'Y' WHERE RegId = 2"));
    EXPECT_FALSE(con().efecteCanvi()) << "outside a change";
    ASSERT_TRUE(con().bd().transaction());
    // The transaction of the database and the change on the connection are opened by separate
    // calls, and the marks follow this one. They add up from here on, so the plain reads have to
    // come before the first statement that sets a mark.
    con().ObrirCanvi();
    for (const Pas& p : passos) {
        ASSERT_TRUE(executar(p.sql)) << p.sql;
        EXPECT_EQ(con().efecteCanvi(), maria && p.efecte) << p.sql;
        EXPECT_EQ(s(con().taulaEscritaCanvi()), maria ? p.taula : "") << p.sql;
    }
    // Stopping does not undo what has run: the rollback does that, and TancarCanvi then clears the
    // marks and the stop, after which statements run again.
    con().AturarCanvi();
    EXPECT_TRUE(con().canviAturat());
    EXPECT_FALSE(executar("UPDATE reg SET RegPrf = 'W' WHERE RegId = 3")) << "a change stopped runs nothing more";
    con().bd().rollback();
    con().TancarCanvi();
    EXPECT_FALSE(con().efecteCanvi() || con().canviAturat());
    EXPECT_TRUE(executar("SELECT RegNom FROM reg WHERE RegId = 3"));
    con().ObrirCanvi();
    EXPECT_FALSE(con().efecteCanvi() || con().canviAturat()) << "a new change has done nothing yet";
    con().TancarCanvi();
}

TEST(Consulta, FailuresReachTheErrorEntryWithTheirCodes) {
    BaseProva bd(BD_SQLITE);
    crearDades(*bd.con);
    TConnexioBD& c = *bd.con;
    // Returns -1 when the count itself fails, so a failed query cannot pass for an empty table.
    // The column is looked up by its expression, as it has no alias.
    auto comptar = [&](const QString& taula) {
        TConsulta q(&c);
        q.Param.Taules << taula;
        q.Param.Camps << "COUNT(*)";
        return q.Executar() ? q.Resultat()->Enter("COUNT(*)") : -1;
    };
    const QString blancs(16, ' ');
    {  // open
        Captura captura;
        TConsulta q(&c);
        q.Param.Taules << "nohi";
        q.Param.Condicions << "RegId=:_Id";
        q.AfegirParametre("_Id", "12345", 'I');
        EXPECT_FALSE(q.Executar());
        EXPECT_EQ(q.Resultat(), nullptr);
        ASSERT_EQ(captura.codis(), QStringList{"PConsulta/ObrirConsulta/C00002"});
        const QString d = captura.informes[0].detall;
        // Below the statement comes a line for the parameter: sixteen spaces, its name and
        // asterisks in place of the value. When a read fails, the database's message is part of
        // this detail and the separate message stays empty; a failed execution does the opposite.
        EXPECT_TRUE(d.startsWith("SQL:[SELECT * FROM nohi WHERE (RegId=:_Id)]\r\n" + blancs + "_Id : ***\r\nMessage:["))
            << s(d);
        EXPECT_TRUE(d.contains("nohi") && !d.contains("12345")) << "values are masked";
        EXPECT_TRUE(captura.informes[0].missatge.isEmpty());
    }
    {  // execute, a parameter the text does not hold, and reports off
        Captura captura;
        TConsulta q(&c);
        q.Param.Taules << "nohi";
        q.Param.Valors << ":_V";
        q.AfegirParametre("_V", "secret", 'S');
        EXPECT_FALSE(q.Executar());
        q.NovaConsulta();
        q.Param.Tipus = 'D';
        q.Param.Taules << "reg";
        q.Param.Condicions << "RegId=1";
        // The statement has no :_X, so the run fails instead of ignoring the extra value. The
        // count at the end of this block shows that the delete did not take place.
        q.AfegirParametre("_X", "1", 'I');
        EXPECT_FALSE(q.Executar());
        // The same failure happens a third time but leaves no report, which is why two codes are
        // expected below.
        q.InformarErrors(false);
        EXPECT_FALSE(q.Executar());
        ASSERT_EQ(captura.codis(), QStringList({"PConsulta/ExecConsulta/C00003", "PConsulta/ExecConsulta/C00003"}));
        EXPECT_EQ(s(captura.informes[0].detall), s("SQL:[INSERT INTO nohi  VALUES  (:_V)]\r\n" + blancs + "_V : ***"));
        EXPECT_FALSE(captura.informes[0].missatge.isEmpty());
        EXPECT_TRUE(captura.informes[1].missatge.contains("_X"));
        EXPECT_EQ(comptar("reg"), 7);
    }
    {  // direct writes: the query's report, then the routine's
        Captura captura;
        EXPECT_FALSE(ferUpdate("nohi", "RegNom='x'", "RegId=1", &c));
        // An empty condition is rendered as "WHERE ()", which the database rejects, so the query
        // reports first and the routine after it. The next two calls are refused by the routines
        // themselves, for a field name that is not an identifier and for a blank condition, and
        // leave one report each.
        EXPECT_FALSE(ferUpdateData("reg", "RegCre", "", 0, 0, "", &c));
        EXPECT_FALSE(ferUpdateCadena("reg", "RegNom=1,RegStr", "x", "RegId=1", &c));
        EXPECT_FALSE(ferDelete("reg", " ", &c));
        EXPECT_EQ(captura.codis(),
                  QStringList({"PConsulta/ExecConsulta/C00003", "PComuns/ferUpdate/C00001", "PConsulta/ExecConsulta/C00003",
                               "PVinclesFunc/ferUpdateData/C00001", "PVinclesFunc/ferUpdateCadena/C00001",
                               "PComuns/ferDelete/C00001"}));
        EXPECT_EQ(s(captura.informes[1].detall), "SQL:[UPDATE nohi,SET RegNom='x',WHERE (RegId=1)]");
        EXPECT_EQ(s(captura.informes[3].detall), "SQL:[UPDATE reg,SET RegCre=:_RegCre,WHERE ()]");
        EXPECT_EQ(comptar("reg"), 7) << "nothing deleted";
    }
    {  // refused descriptions: unknown kind letter, a name that is not an identifier
        Captura captura;
        TConsulta q(&c);
        q.Param.Tipus = 'X';
        q.Param.Taules << "reg";
        EXPECT_FALSE(q.Executar());
        q.NovaConsulta();
        q.Param.Tipus = 'D';
        // The kind letter is refused by Executar and the table name while the text is being built,
        // so the two reports name different routines. Both tables keep their counts because no
        // statement reached the database.
        q.Param.Taules << "reg; DROP TABLE xno";
        EXPECT_FALSE(q.Executar());
        EXPECT_EQ(captura.codis(), QStringList({"PConsulta/Executar/C00003", "PConsulta/TextSQL/C00003"}));
        EXPECT_EQ(comptar("reg"), 7);
        EXPECT_EQ(comptar("xno"), 4);
    }
    {  // Oracle: a value wider than its column is refused before anything runs
        Captura captura;
        // Declares a width of 4 for RegNom, while "Bernat" has six characters. The driver named
        // below is not meant to exist, so a single report with the width code shows that the check
        // comes before any use of the connection.
        establirFontColumnes([](const QString&) { return QList<TColumnaMeta>{{"RegNom", "VARCHAR2", 4}}; });
        TControladorsODBC absent;
        absent.oracle = "Morv Absent Driver";
        const QStringList parametres{"BASE=x"};
        TConnexioBD oracle(BD_ORACLE, &parametres, nullptr, absent);
        TConsulta q(&oracle);
        q.Param.Taules << "reg";
        q.Param.Camps << "RegNom";
        q.Param.Valors << ":_RegNom";
        q.AfegirParametre("_RegNom", "Bernat", 'S');
        EXPECT_FALSE(q.Executar());
        // Takes the column source away again, as it is set by a free function and not on the
        // query. It must come before the ASSERT below, which would leave the test on failure with
        // the source still in place.
        establirFontColumnes({});
        ASSERT_EQ(captura.codis(), QStringList{"PConsulta/ComprovacioInsertColsTexte/C00004"});
        EXPECT_EQ(s(captura.informes[0].detall), "[Taula: reg; Columna: RegNom]");
        EXPECT_EQ(q.Param.Valors, QStringList{":_RegNom"});
        EXPECT_EQ(q.Parametres()[0][1], "Bernat") << "nothing cut";
    }
}

TEST(Consulta, RunsAndParametersOfOneObject) {
    BaseProva bd(BD_SQLITE);
    crearDades(*bd.con);
    TConsulta q(bd.con.get());
    q.Param.Esquema = "cap";
    q.Param.Taules << "reg";
    q.Param.Camps << "RegId";
    q.Param.Condicions << "RegId<=:_N";
    q.AfegirParametre("_n", "1", 'I');
    q.AfegirParametre("_N", "2", 'I');  // replaces, under the second spelling
    ASSERT_EQ(q.Parametres(), Array2({{"_N", "2", "I"}}));
    ASSERT_TRUE(q.Executar());
    EXPECT_EQ(files(q), QStringList({"1", "2"}));
    // A second run on the same object renders afresh (no text left from the first).
    q.Param.Condicions[0] = "RegId>=:_N";
    q.AfegirParametre("_N", "6", 'I');
    ASSERT_TRUE(q.Executar());
    EXPECT_EQ(q.TextSQLComplet(), QStringList({"SELECT RegId", "FROM reg", "WHERE (RegId>=:_N)"}));
    EXPECT_EQ(files(q), QStringList({"6", "7"}));
    // Forward-only reads cannot go back; "K" reads can.
    EXPECT_FALSE(q.Resultat()->First());
    // The rest of Param stays as it was, so the same read runs again under the other kind. Reading
    // the rows leaves the result at its end, from where First() must return to register 6.
    q.Param.Tipus = 'K';
    ASSERT_TRUE(q.Executar());
    EXPECT_EQ(files(q), QStringList({"6", "7"}));
    ASSERT_TRUE(q.Resultat()->First());
    EXPECT_EQ(q.Resultat()->Enter("RegId"), 6);
    // Blobs keep their first value; NovaConsulta keeps the schema, drops parameters.
    q.AfegirParametreBlob("_B", "1");
    q.AfegirParametreBlob("_b", "2");
    q.NovaConsulta();
    EXPECT_FALSE(q.TeParametres());
    EXPECT_EQ(q.Param.Esquema, "cap");
    EXPECT_EQ(q.Param.Tipus, 'S');
    // A result of the caller's own text.
    q.Buidar();
    // This text goes straight to ObrirConsulta, so nothing is rendered from Param, which is empty
    // after Buidar. The alias n is found as "N" because field names are looked up without regard
    // to case.
    const QStringList linies{"SELECT COUNT(*) AS n", "FROM xno"};
    q.AssignarSQL(&linies);
    ASSERT_TRUE(q.ObrirConsulta());
    EXPECT_EQ(q.Resultat()->Enter("N"), 4);
}

TEST(Consulta, ParametersKeepTheirPlaceWhenReplaced) {
    BaseProva bd(BD_SQLITE);
    TConsulta q(bd.con.get());
    for (int i = 0; i < 300; ++i) q.AfegirParametre(QStringLiteral("_P%1").arg(i), QString::number(i), 'I');
    // Differs from the stored name in case alone, so it must take over entry 150 with its new
    // spelling, value and kind. Entry 151 and the count of 300 show that nothing moved or was
    // appended.
    q.AfegirParametre("_p150", "x", 'S');
    ASSERT_EQ(q.NombreParametres(), 300);
    EXPECT_EQ(q.Parametres()[150], QStringList({"_p150", "x", "S"}));
    EXPECT_EQ(q.Parametres()[151], QStringList({"_P151", "151", "I"}));
    // Cleared parameters leave no name behind.
    q.BuidarParametres();
    q.AfegirParametre("_P7", "7", 'I');
    // After the clearing this name must be appended as new. If its old position were remembered,
    // it would point at entry 150 of a list that holds one.
    q.AfegirParametre("_P150", "1", 'I');
    EXPECT_EQ(q.Parametres(), Array2({{"_P7", "7", "I"}, {"_P150", "1", "I"}}));
}

TEST(Consulta, UpdateToolVariant) {
    BaseProva bd(BD_SQLITE);
    crearDades(*bd.con);
    TVariantConsulta eina;
    eina.insercioSubstitueix = true;
    eina.comprovarAmplades = false;
    eina.tipusT = false;
    eina.parametresPrimerValor = true;
    eina.detallAmbMarques = false;
    TConsulta::establirVariant(eina);
    TConsulta q(bd.con.get());
    // The default variant is restored at once, yet q goes on with the other one: a query takes the
    // variant in force when it is built. This also keeps the setting from reaching later tests.
    TConsulta::establirVariant(TVariantConsulta());
    q.AfegirParametre("_Val", "first", 'S');
    q.AfegirParametre("_Val", "second", 'S');
    // In this variant the first value of a name stays and letter case tells names apart, so
    // "second" is dropped and _VAL becomes a parameter of its own. The default does the opposite
    // on both points.
    q.AfegirParametre("_VAL", "other", 'S');
    EXPECT_EQ(q.Parametres(), Array2({{"_Val", "first", "S"}, {"_VAL", "other", "S"}}));
    // An insert over an existing key replaces the row.
    q.BuidarParametres();
    q.Param.Taules << "reg";
    q.Param.Camps << "RegId" << "RegNom";
    // Register 1 already exists with module 3028. The insert replaces the whole row instead of
    // merging into it, so RegStr, which is not named here, becomes NULL.
    q.Param.Valors << "1" << ":_Nom";
    q.AfegirParametre("_Nom", "Nova", 'S');
    ASSERT_TRUE(q.Executar());
    q.NovaConsulta();
    q.Param.Taules << "reg";
    q.Param.Camps << "RegNom" << "RegStr";
    q.Param.Condicions << "RegId=1";
    ASSERT_TRUE(q.Executar());
    EXPECT_EQ(files(q), QStringList{"Nova|NULL"});
    // Failures: plain statement text and parameter names, the message apart.
    Captura captura;
    q.NovaConsulta();
    q.Param.Taules << "nohi";
    q.Param.Condicions << "a=:_A";
    q.AfegirParametre("_A", "1", 'I');
    EXPECT_FALSE(q.Executar());
    ASSERT_EQ(captura.informes.size(), 1);
    // The detail has no "SQL:[" marks in this variant, and the database's message goes into its
    // own field even for a failed read.
    EXPECT_EQ(s(captura.informes[0].detall), s("SELECT * FROM nohi WHERE (a=:_A)\r\n" + QString(16, ' ') + "_A : ***"));
    EXPECT_FALSE(captura.informes[0].missatge.isEmpty());
}

TEST(RegistreErrors, DefaultSinkWritesALogFileInTheFolder) {
    QTemporaryDir carpeta;
    TRegistreErrorsFitxer registre(carpeta.path());
    // The log has no name until something is reported, so a sink that receives nothing reports no
    // file. Both reports below must end up in the one file that the first of them starts.
    EXPECT_TRUE(registre.fitxer().isEmpty());
    registre.RegistrarError("PConsulta", "ObrirConsulta", "C00002", "SQL:[SELECT 1]", "");
    registre.RegistrarError("PComuns", "ferDelete", "C00001", "SQL:[x]", "missatge");
    const QString nom = registre.fitxer();
    ASSERT_TRUE(nom.startsWith(carpeta.path() + '/') && nom.endsWith(".log")) << s(nom);
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("[C00002]") && text.contains("ObrirConsulta") && text.contains("SQL:[SELECT 1]"));
    EXPECT_TRUE(text.contains("[C00001]") && text.contains("missatge"));
    // A second sink in the same second gets a file of its own.
    TRegistreErrorsFitxer altre(carpeta.path());
    altre.RegistrarError("u", "r", "C00003", "", "");
    EXPECT_NE(altre.fitxer(), nom);
}
