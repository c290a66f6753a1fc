// The interpreter: phases, keywords, column lists, markers, encodings and
// line ends, on a real SQLite file.
#include "ProvaScript.h"

#include <gtest/gtest.h>

using prova::Script;

namespace {

TEST(ImpExp, ScriptBuitILiniesDUnaParaula) {
    Script s(BD_SQLITE);
    EXPECT_TRUE(s.Executar(QByteArray()));
    EXPECT_EQ(s.Log(), "");
    EXPECT_TRUE(s.Executar(QStringList{"#", "CREAR", "", "   INSERT   "}));
    EXPECT_EQ(s.Log(), "");
}

// A statement line's first word is a whole statement word: a word that is
// only a piece of one (or of the list of them) is no statement, and the
// line runs nothing, as any other unknown line.
TEST(ImpExp, PrimeraParaulaSencera) {
    Script s(BD_SQLITE);
    EXPECT_TRUE(s.Executar(QStringList{"DATE cfg SET CfgVal = 'x' WHERE CfgId = 1;", "SERT INTO t VALUES (1);",
                                       "UPDATE,INSERT x y", "RANT ALL ON x TO y"}));
    EXPECT_EQ(s.Log(), "");
}

struct CasCodificacio {
    const char* nom;
    QByteArray bytes;
};

void PrintTo(const CasCodificacio& c, std::ostream* os) { *os << c.nom; }

class Codificacio : public ::testing::TestWithParam<CasCodificacio> {};

// The same script in UTF-8 and in Windows-1252, with LF and with CRLF.
TEST_P(Codificacio, ValorsIguals) {
    Script s(BD_SQLITE);
    EXPECT_TRUE(s.Executar(GetParam().bytes)) << s.Log();
    EXPECT_EQ(s.Text("SELECT a, b FROM t ORDER BY a"), "1|Caf\xC3\xA9 \xE2\x82\xAC\n2|\xC3\xA0 l\xE2\x80\x99illa");
}

QByteArray Script1252(const char* salt) {
    return QByteArray("CREAR TAULA t CAMPS (a,INT,11,,,,) (b,VARCHAR,20,YES,,,)") + salt + "COLSTAU t (a,b)" + salt +
           "INSERT INTO t VALUES (1, 'Caf\xE9 \x80');" + salt + "INSERT INTO t VALUES (2, 'x');" + salt +
           "UPDATE t SET b='\xE0 l\x92illa' WHERE a=2" + salt;
}

QByteArray ScriptUtf8(const char* salt) {
    return QString::fromLatin1(Script1252(salt))
        .toUtf8()
        .replace("\xC2\x80", "\xE2\x82\xAC")
        .replace("\xC2\x92", "\xE2\x80\x99");
}

INSTANTIATE_TEST_SUITE_P(Casos, Codificacio,
                         ::testing::Values(CasCodificacio{"Utf8LF", ScriptUtf8("\n")},
                                           CasCodificacio{"Utf8CRLF", ScriptUtf8("\r\n")},
                                           CasCodificacio{"Windows1252LF", Script1252("\n")},
                                           CasCodificacio{"Windows1252CRLF", Script1252("\r\n")}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(ImpExp, ParaulesClauIGrups) {
    Script s(BD_SQLITE);
    const bool ok = s.Executar(QStringList{
        "CREAR TAULA t CAMPS (a,INT,11,,,,) (b,VARCHAR,20,YES,,,)",
        "CREAR TAULA lid CAMPS (LidId,INT,11,,,,) (LidLis,INT,11,,,,) (LidAlt,VARCHAR,10,,,,) (LidOrd,INT,11,,,,)",
        "COLSTAU lid (LidId,LidLis,LidAlt,LidOrd)",
        "colstau t (b)",    // only in capitals
        "COLSTAU T (a,b)",  // the table by any case
        "COLSTAU t (b,a)",  // the first line of a table counts
        "COLSTAU t",
        "alies nom_molt_llarg nml",
        "ALIES curt",
        "TABLESPACE USERS DADES",
        "INSERT INTO lid VALUES (15001, 15000, 'S', 0);",
        "INSERT INTO t VALUES (@@A[15000,S], 'u');",  // a marker in a value
        "INSERT INTO t VALUES (@@A[15000,Q], 'no');",
        "INSERT INTO t VALUES (@@A[x,S], 'lletra');",
        "INSERT INTO t VALUES (5, '@@A[sense]fi');",
        "insert into t VALUES (9, 'minuscules');",
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(s.Text("SELECT a, b FROM t ORDER BY a, b"), "-1|lletra\n-1|no\n5|fi\n15001|u");
    const std::string log = s.Log();
    EXPECT_NE(log.find("\n# Cargar alias\n\nError al leer el alias: ALIES curt\n\nProceso finalizado con errores\n"
                       "\n# Columnas de los INSERTS\n\nError al leer columnas de la tabla: COLSTAU t\n"),
              std::string::npos)
        << log;
}

TEST(ImpExp, CatalegLlegitDeNouDespresDeCadaLiniaDEsquema) {
    Script s(BD_SQLITE);
    // The interpreter looks for table col when it starts, before the script
    // creates it; its rows must be typed against the table as it is then.
    EXPECT_TRUE(s.Executar(QStringList{
        "CREAR TAULA col CAMPS (ColId,INT,11,,,,) (ColCam,VARCHAR,5,YES,,,)",
        "COLSTAU col (ColId,ColCam)",
        "INSERT INTO col VALUES (0, '0012');",
        "MODIFICAR CAMP col (ColCam,INT,11,YES,,,)",
    })) << s.Log();
    EXPECT_EQ(s.Text("SELECT ColId, ColCam, typeof(ColCam) FROM col"), "1|12|integer");
}

}  // namespace
