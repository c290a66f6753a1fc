// Command line, usage text and INI file of the update tool.
#include "updater/LiniaOrdres.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrelix;

namespace {

// Fixed folders keep the expected values the same on every machine. The program folder has no
// final slash, so the default CAMI shows that one is added.
const QString kPrograma = QStringLiteral("/opt/ombrelix");
const QString kTemporal = QStringLiteral("/tmp/t");

// The environment's password comes in as an argument, empty unless a test gives one.
TOpcions Llegir(const QStringList& args, const QString& clauEntorn = QString()) {
    return LlegirParametres(args, kPrograma, kTemporal, clauEntorn);
}

QString V(const TOpcions& o, const char* nom) { return ValorLlista(o.valors, QLatin1String(nom)); }

// valida tells whether every argument could be read, completa whether enough was given to run;
// neither follows from the other. tipbd is the letter kept in the list and tipus its number, with
// 6 for no known type.
struct CasOpcions {
    QStringList args;
    bool valida, completa;
    int idioma;
    int tipus;
    const char* tipbd;
    const char* idi;
};

}  // namespace

TEST(LiniaOrdres, LlegeixIdiomaTipusICompletesa) {
    // Long spellings end as the same letter and number as the short ones: -tSQLITE gives L and 5,
    // as -tL does. Types L and A are complete with just a base, while Z also needs a user: "-tz
    // -bx" is incomplete until -uu is added. An unknown type leaves TIPBD empty and the line valid
    // but incomplete.
    const CasOpcions casos[] = {
        // No arguments: valid but incomplete.
        {{}, true, false, IDIOMA_CASTELLA, 6, "", "ESP"},
        {{"-tL", "-bx.db3"}, true, true, IDIOMA_CASTELLA, 5, "L", "ESP"},
        {{"-tSQLITE", "-bx.db3"}, true, true, IDIOMA_CASTELLA, 5, "L", "ESP"},
        {{"-tA", "-bx"}, true, true, IDIOMA_CASTELLA, 1, "A", "ESP"},
        {{"-tz", "-bx"}, true, false, IDIOMA_CASTELLA, 4, "Z", "ESP"},   // user missing
        {{"-tzeos", "-bx", "-uu"}, true, true, IDIOMA_CASTELLA, 4, "Z", "ESP"},
        {{"-tM", "-bx", "-uu"}, true, true, IDIOMA_CASTELLA, 0, "M", "ESP"},
        {{"-tO", "-bx", "-uu"}, true, true, IDIOMA_CASTELLA, 2, "O", "ESP"},
        {{"-tSQLSRV", "-bx", "-uu"}, true, true, IDIOMA_CASTELLA, 3, "S", "ESP"},
        // The value the usage text names is accepted as well.
        {{"-tSQLSERVER", "-bx", "-uu"}, true, true, IDIOMA_CASTELLA, 3, "S", "ESP"},
        {{"-tX", "-bx", "-uu"}, true, false, IDIOMA_CASTELLA, 6, "", "ESP"},
        // Language spellings are exact: mixed case selects Spanish.
        {{"-iC"}, true, false, IDIOMA_CATALA, 6, "", "CAT"},
        {{"-icatala"}, true, false, IDIOMA_CATALA, 6, "", "CAT"},
        {{"-iCatala"}, true, false, IDIOMA_CASTELLA, 6, "", "ESP"},
        {{"-iFRANÇAIS"}, true, false, IDIOMA_FRANCES, 6, "", "FRA"},
        {{"-if"}, true, false, IDIOMA_FRANCES, 6, "", "FRA"},
        {{"-iESPAÑOL"}, true, false, IDIOMA_CASTELLA, 6, "", "ESP"},
        // The first occurrence of an option counts.
        {{"-tL", "-tZ", "-bx"}, true, true, IDIOMA_CASTELLA, 5, "L", "ESP"},
        // A stray argument makes the line invalid; reading goes on.
        {{"x", "-tL", "-bx"}, false, true, IDIOMA_CASTELLA, 5, "L", "ESP"},
        {{"-", "-tL"}, false, false, IDIOMA_CASTELLA, 5, "L", "ESP"},
        // An empty value counts as absent.
        {{"-tL", "-b"}, true, false, IDIOMA_CASTELLA, 5, "L", "ESP"},
    };
    for (const CasOpcions& c : casos) {
        // The checks go on after a failure, so the trace is what tells which row of the table
        // failed.
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const TOpcions o = Llegir(c.args);
        EXPECT_EQ(o.valida, c.valida);
        EXPECT_EQ(o.completa(), c.completa);
        EXPECT_EQ(o.idioma, c.idioma);
        EXPECT_EQ(o.tipus, c.tipus);
        EXPECT_EQ(V(o, "TIPBD"), QLatin1String(c.tipbd));
        EXPECT_EQ(V(o, "IDI"), QLatin1String(c.idi));
    }
}

TEST(LiniaOrdres, ValorsIValorsPerDefecte) {
    // Each option is joined to its value, and the folders are given without a final slash to show
    // that reading adds it. The versions are kept twice, in the list as AVER and NVER and in the
    // fields versioRequerida and versioNova, and both must agree.
    const TOpcions o = Llegir({"-tZ", "-b base ", "-uusr", "-psecret", "-hdb.local", "-r3307",
                               "-d/srv/data", "-f/s/u.nuc", "-l/var/log/om", "-v1.0", "-n1.1"});
    EXPECT_EQ(V(o, "BASE"), "base");  // values are trimmed, but for the password
    EXPECT_EQ(V(Llegir({"-tL", "-p pass word  "}), "CLAU"), " pass word  ");
    EXPECT_EQ(Llegir({"-tL", "-v-"}).versioRequerida, "-");
    EXPECT_EQ(V(o, "CODI"), "usr");
    EXPECT_EQ(V(o, "CLAU"), "secret");
    EXPECT_EQ(V(o, "SERV"), "db.local");
    EXPECT_EQ(V(o, "PORT"), "3307");
    EXPECT_EQ(V(o, "CAMI"), "/srv/data/");
    EXPECT_EQ(V(o, "AVER"), "1.0");
    EXPECT_EQ(V(o, "NVER"), "1.1");
    EXPECT_EQ(o.nuc, "/s/u.nuc");
    EXPECT_EQ(o.carpetaLog, "/var/log/om/");
    EXPECT_EQ(o.versioRequerida, "1.0");
    EXPECT_EQ(o.versioNova, "1.1");
    EXPECT_FALSE(o.nomesVersio);

    // With only a type and a base given, the remaining values are the defaults.
    const TOpcions d = Llegir({"-tL", "-bx"});
    EXPECT_EQ(V(d, "SERV"), "localhost");
    EXPECT_EQ(V(d, "PORT"), "3306");
    EXPECT_EQ(V(d, "CAMI"), kPrograma + "/");
    EXPECT_TRUE(d.carpetaLog.isEmpty());  // the run picks its private folder
    EXPECT_TRUE(V(d, "CLAU").isEmpty());
    EXPECT_TRUE(d.versioRequerida.isEmpty());
    // donats names what was given, not what was filled in: SERV and PORT have values here but are
    // missing from it.
    EXPECT_EQ(d.donats, QStringList({"TIPBD", "BASE"}));

    // A relative folder is expanded from the current folder.
    EXPECT_EQ(V(Llegir({"-drel"}), "CAMI"), QDir::currentPath() + "/rel/");
}

// The letter counts in either case but only without a value: -z1 does not select the version mode.
TEST(LiniaOrdres, NomesElZSolSelecionaElModeVersio) {
    EXPECT_TRUE(Llegir({"-z"}).nomesVersio);
    EXPECT_TRUE(Llegir({"-Z"}).nomesVersio);
    EXPECT_FALSE(Llegir({"-z1"}).nomesVersio);
    EXPECT_FALSE(Llegir({}).nomesVersio);
}

// A password on the line wins over the one of the environment. The environment's one still counts
// as given, so CLAU is in donats just as if it had been typed.
TEST(LiniaOrdres, ClauDeLEntornQuanNoHiHaMinusP) {
    EXPECT_EQ(V(Llegir({"-tL"}, "env"), "CLAU"), "env");
    EXPECT_EQ(V(Llegir({"-tL", "-pline"}, "env"), "CLAU"), "line");
    EXPECT_TRUE(Llegir({"-tL"}, "env").donats.contains("CLAU"));
}

// An argument the tool does not take makes the line invalid, and is named,
// one line each, in the run's language (a password never shown); the
// option letters it takes are read in either case (-V is -v).
TEST(LiniaOrdres, ArgumentsQueNoPrenNomenats) {
    // The messages are taken by position from the table of literals: 162 goes before an unknown
    // option, 163 before a stray argument and 135 before a server that cannot be read. The
    // positions hold for the other languages too.
    const TTextosNucli t = TNucli::LiteralsCastella();
    const QString opcio = t[162] + ": ", argument = t[163] + ": ";
    // Errors come one to a line in the order of the arguments, and a good option between two bad
    // ones changes nothing: "-k -v1.0 -q" names -k and then -q. A password is masked both after
    // the equals sign of --password= and as the separate word after a bare -p, which is itself
    // reported as a stray argument.
    const struct {
        QStringList args;
        QString error;
    } casos[] = {
        {{"--help"}, opcio + "--help"},
        {{"-q"}, opcio + "-q"},
        {{"-x"}, opcio + "-x"},
        {{"-k", "-v1.0", "-q"}, opcio + "-k\n" + opcio + "-q"},
        {{"extra"}, argument + "extra"},
        {{"-"}, argument + "-"},
        {{"--password=secret"}, opcio + "--password=***"},
        {{"-p", "secret"}, argument + "***"},
        {{"-q", "-hdb:x"}, opcio + "-q\n" + t[135] + ": -hdb:x"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The leading -tL and -bx make a valid, complete line by themselves, so any error comes
        // from the arguments of the case.
        const TOpcions o = Llegir(QStringList{"-tL", "-bx"} + c.args);
        EXPECT_FALSE(o.valida);
        EXPECT_EQ(o.error, c.error);
        EXPECT_FALSE(o.error.contains("secret"));
    }
    EXPECT_EQ(Llegir({"-iC", "-q"}).error, TNucli::LiteralsCatala()[162] + ": -q");
    EXPECT_FALSE(TextSintaxi({"--password=secret"}, t).contains("secret"));
    // An equals sign inside the value of a known option is plain text, and the path must be shown
    // whole.
    EXPECT_TRUE(TextSintaxi({"-f/s/a=b.nuc"}, t).startsWith("Ombrelix -f/s/a=b.nuc\n"));

    // Only the option letter changes case here; versions and path must come through as typed.
    const TOpcions o = Llegir({"-TL", "-Bx", "-V5.3.2", "-N5.3.3", "-F/s/u.nuc"});
    EXPECT_TRUE(o.valida);
    EXPECT_EQ(o.error, "");
    EXPECT_TRUE(o.completa());
    EXPECT_EQ(o.versioRequerida, "5.3.2");
    EXPECT_EQ(o.versioNova, "5.3.3");
    EXPECT_EQ(o.nuc, "/s/u.nuc");
}

TEST(LiniaOrdres, TextSintaxiAmagaLaClau) {
    const TTextosNucli t = TNucli::LiteralsCastella();
    // Both -p and -P hide their value, and the letter is echoed in the case it was typed.
    const QString s = TextSintaxi({"-tZ", "-psecret", "-Pother", "x"}, t);
    EXPECT_FALSE(s.contains("secret"));
    EXPECT_FALSE(s.contains("other"));
    EXPECT_TRUE(s.startsWith("Ombrelix -tZ -p*** -P*** x\n" + t[26] + "\n\n" + t[27] + "\n\n" + t[28] + "\n"));
    EXPECT_TRUE(s.endsWith(t[131] + "\n"));
    // One line end closes the echoed command, two follow each of t[26] and t[27], and 22 close the
    // lines from t[28] to t[131], 27 in all. A line added to the usage text has to be counted
    // here.
    EXPECT_EQ(s.count('\n'), 1 + 2 + 2 + 22);
}

// The usage text names every option the tool takes, every -t value with
// the kind word of the roster program's INI file, and the password variable,
// in each language.
TEST(LiniaOrdres, TextSintaxiDiuTotesLesOpcions) {
    // The option letters and type words must be the same in all three languages; only the text
    // around them is translated.
    for (const TTextosNucli& t : {TNucli::LiteralsCastella(), TNucli::LiteralsCatala(), TNucli::LiteralsFrances()}) {
        const QStringList linies = TextSintaxi({}, t).split('\n');
        SCOPED_TRACE(t[27].toStdString());
        for (const char* opcio : {"-u", "-p", "-b", "-t", "-f", "-d", "-h", "-r", "-l", "-v", "-n", "-z", "-i"})
            EXPECT_TRUE(std::any_of(linies.begin(), linies.end(),
                                    [&](const QString& l) { return l.startsWith(QStringLiteral("  %1  ").arg(opcio)); }))
                << opcio;
        // Finds the line describing a -t value. The space after the value keeps M from matching a
        // longer word that starts with M, and when no line fits the empty result makes the
        // contains checks below fail.
        const auto linia = [&](const QString& valor) {
            for (const QString& l : linies)
                if (l.trimmed().startsWith(valor + " ")) return l;
            return QString();
        };
        const struct {
            const char* valor;
            const char* paraula;  // the INI kind word ("" : none)
            const char* accepta;
        } tipus[] = {{"M", "(BDMySQL)", "-tM"},  {"Z", "(BDZeos)", "-tZ"},     {"L", "(BDSQLite)", "-tL"},
                     {"A", "(BDAccess)", "-tA"}, {"O", "(BDORA)", "-tO"}};
        for (const auto& k : tipus) {
            EXPECT_TRUE(linia(k.valor).contains(k.paraula)) << k.valor << ": " << linia(k.valor).toStdString();
            // Ties the text to the reader: a value named in the usage must give a type other than
            // 6, which means none.
            EXPECT_NE(Llegir({k.accepta}).tipus, 6) << k.accepta;
        }
        EXPECT_TRUE(linia("M").contains(t[132]));
        EXPECT_TRUE(linia("Z").contains(t[133]));
        EXPECT_TRUE(TextSintaxi({}, t).contains("SQLSRV: SQL Server (BDSqlSrv)"));
        EXPECT_TRUE(TextSintaxi({}, t).contains(QLatin1String(kVariableClau)));
    }
}

TEST(LiniaOrdres, ServidorAmbPort) {
    // 135 is for a server that cannot be read, 134 for two ports that differ and 157 for a -r that
    // is not a port.
    const QString invalid = TNucli::LiteralsCastella()[135], diferent = TNucli::LiteralsCastella()[134],
                  port = TNucli::LiteralsCastella()[157];
    // A port can come inside -h or from -r. Giving it twice is accepted when both agree; otherwise
    // it is an error, even if -r names the default, as in "-hdb.local:3307 -r3306". Ports run from
    // 1 to 65535, digits only, so 0, 70000 and +3307 are refused. Brackets are taken off an IPv6
    // address, which is how "[::1]:3308" gives ::1 and 3308.
    const struct {
        QStringList args;
        const char* serv;
        const char* port;
        QString error;  // "" : valid
    } casos[] = {
        {{"-hdb.local:3307"}, "db.local", "3307", ""},
        {{"-hdb.local:3307", "-r3307"}, "db.local", "3307", ""},
        {{"-h[::1]:3308"}, "::1", "3308", ""},
        {{"-h::1"}, "::1", "3306", ""},          // a bare IPv6 address names no port
        {{"-hdb.local", "-r3309"}, "db.local", "3309", ""},
        {{"-hdb.local:3307", "-r3306"}, "db.local", "3307", diferent + ": -hdb.local:3307 -r3306"},
        {{"-hdb.local:x"}, "db.local", "3306", invalid + ": -hdb.local:x"},
        {{"-hdb.local:"}, "db.local", "3306", invalid + ": -hdb.local:"},
        {{"-hdb.local:70000"}, "db.local", "3306", invalid + ": -hdb.local:70000"},
        {{"-h:3307"}, "localhost", "3306", invalid + ": -h:3307"},
        {{"-h[::1"}, "localhost", "3306", invalid + ": -h[::1"},
        // A -r that is not a port is never read as the default.
        {{"-hdb.local", "-rabc"}, "db.local", "3306", port + ": -rabc"},
        {{"-r99999"}, "localhost", "3306", port + ": -r99999"},
        {{"-r33322x"}, "localhost", "3306", port + ": -r33322x"},
        {{"-r0"}, "localhost", "3306", port + ": -r0"},
        {{"-r+3307"}, "localhost", "3306", port + ": -r+3307"},
        {{"-r65535"}, "localhost", "65535", ""},
        {{"-hdb.local:3307", "-rabc"}, "db.local", "3307", diferent + ": -hdb.local:3307 -rabc"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TOpcions o = Llegir(QStringList{"-tZ", "-bx", "-uu"} + c.args);
        EXPECT_EQ(o.valida, c.error.isEmpty());
        EXPECT_EQ(o.error, c.error);
        // The serv and port columns are compared for valid rows only; in the rows with an error
        // they are not checked.
        if (c.error.isEmpty()) {
            EXPECT_EQ(V(o, "SERV"), QLatin1String(c.serv));
            EXPECT_EQ(V(o, "PORT"), QLatin1String(c.port));
        }
    }
    // In the run's language.
    EXPECT_TRUE(Llegir({"-iC", "-hdb:x"}).error.startsWith(TNucli::LiteralsCatala()[135]));
    EXPECT_TRUE(Llegir({"-iF", "-rx"}).error.startsWith(TNucli::LiteralsFrances()[157]));
}

// "-p" typed apart from its password makes the line invalid; the usage text
// that says so does not show the password either.
TEST(LiniaOrdres, TextSintaxiAmagaLaClauSeparada) {
    const TTextosNucli t = TNucli::LiteralsCastella();
    EXPECT_FALSE(Llegir({"-tL", "-bx", "-p", "secret"}, "").valida);
    // The masked word keeps its own place, "-p ***", while a joined password is shown as "-p***".
    const QString s = TextSintaxi({"-tL", "-p", "secret", "-bx"}, t);
    EXPECT_FALSE(s.contains("secret"));
    EXPECT_TRUE(s.startsWith("Ombrelix -tL -p *** -bx\n"));
    // A bare "-p" followed by an option hides nothing.
    EXPECT_TRUE(TextSintaxi({"-P", "-bx"}, t).startsWith("Ombrelix -P -bx\n"));
}

// Only single letters are known here, in either case; SQLITE gives 6. The long words that -t
// accepts must therefore become a letter before their number is looked up this way.
TEST(LiniaOrdres, AssignarTipusBD) {
    const struct {
        const char* lletra;
        int tipus;
    } casos[] = {{"O", 2}, {"m", 0}, {"S", 3}, {"A", 1}, {"z", 4}, {"L", 5}, {"", 6}, {"SQLITE", 6}};
    for (const auto& c : casos) EXPECT_EQ(AssignarTipusBD(QLatin1String(c.lletra)), c.tipus) << c.lletra;
}

TEST(FitxerIni, DesaSenseClauILlegeixLesLinies) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("ombrelix.ini");
    QStringList valors;
    EXPECT_FALSE(LlegirIni(ini, valors));  // no file yet

    // The CLAU line must not reach the disk; the other values are written in the order given, one
    // to a line.
    ASSERT_TRUE(DesarIni(ini, {"IDI=CAT", "TIPBD=L", "BASE=x.db3", "CLAU=secret", "AVER=1"}));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Opened without the Text flag, so the comparison is on the exact bytes, line ends included.
    EXPECT_EQ(f.readAll(), QByteArray("IDI=CAT\nTIPBD=L\nBASE=x.db3\nAVER=1\n"));
    f.close();

    // WriteOnly alone empties the file first, so nothing saved above is left for the next reading.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Windows line ends and an empty line in the middle: the values must come back without the
    // carriage return, and the empty line must give no entry.
    f.write("TIPBD=Z\r\nBASE=old\r\n\r\nNVER=9\r\n");
    f.close();
    ASSERT_TRUE(LlegirIni(ini, valors));
    EXPECT_EQ(valors, QStringList({"TIPBD=Z", "BASE=old", "NVER=9"}));
}

TEST(FitxerIni, LaLiniaDOrdresGuanyaAlFitxer) {
    // The result keeps the order of this list: a given value replaces its entry in place, and a
    // name the INI lacks goes to the end. With "-tL -iF -hh2 -pclau", TIPBD stays second and
    // becomes L, while CLAU=clau is added last.
    const QStringList ini = {"IDI=CAT", "TIPBD=Z", "BASE=vella", "SERV=srv", "AVER=0.9", "NVER=1.0"};
    const struct {
        QStringList args;
        QStringList esperat;
    } casos[] = {
        // Nothing given: the INI as it is (defaults do not override it).
        {{}, ini},
        {{"-bnova", "-v1.0", "-n2.0"},
         {"IDI=CAT", "TIPBD=Z", "BASE=nova", "SERV=srv", "AVER=1.0", "NVER=2.0"}},
        {{"-tL", "-iF", "-hh2", "-pclau"},
         {"IDI=FRA", "TIPBD=L", "BASE=vella", "SERV=h2", "AVER=0.9", "NVER=1.0", "CLAU=clau"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The reader has filled in IDI=ESP and SERV=localhost even for an empty command line; CAT
        // and srv must survive them.
        EXPECT_EQ(CombinarAmbIni(ini, Llegir(c.args)), c.esperat);
    }
}

TEST(LlistaValors, ValorsPerNomSenseMajuscules) {
    QStringList l = {"BASE=a", "CODI=b"};
    EXPECT_EQ(ValorLlista(l, "base"), "a");
    // The entry is found whatever its case and replaced where it stands, but takes the name as the
    // caller wrote it: CODI=b becomes codi=c.
    PosarValorLlista(l, "codi", "c");
    EXPECT_EQ(l, QStringList({"BASE=a", "codi=c"}));
    // An empty value removes the entry instead of leaving "BASE=" behind.
    PosarValorLlista(l, "BASE", "");
    EXPECT_EQ(l, QStringList({"codi=c"}));
    // A name not yet in the list is added at its end.
    PosarValorLlista(l, "PORT", "1");
    EXPECT_EQ(l, QStringList({"codi=c", "PORT=1"}));
}
