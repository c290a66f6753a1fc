// The start-up's rules as tables: language, environment, database place,
// names, failure texts, document digits, module tests, workstation number,
// component paths, built-in literals and the busy count.
#include "app/AccionsComuns.h"
#include "app/Configuracio.h"
#include "app/Nucli.h"
#include "app/ServeisMarc.h"
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"

#include <QHostAddress>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Turns the text into std::string, which gtest prints legibly when a comparison fails.
std::string s(const QString& t) { return t.toStdString(); }
}  // namespace

// Full words count with or without accent, in any case shown, and so do the single letters c, e, f
// and g. There is no such short form for English: "en" gives 2, the same as an empty or unknown
// word, and only "english" gives 9.
TEST(Configuracio, Idioma) {
    const struct {
        const char* valor;
        int codi;
    } casos[] = {{"català", 1}, {"Catala", 1}, {"c", 1}, {"español", 2}, {"E", 2}, {"français", 3}, {"f", 3},
                 {"galego", 4}, {"G", 4},      {"english", 9}, {"en", 2}, {"", 2}, {"x", 2}};
    for (const auto& c : casos) EXPECT_EQ(configuracio::Idioma(QString::fromUtf8(c.valor)), c.codi) << c.valor;
}

// Entries come in pairs, nN for the name and tN for the kind word, and the first pair with a name
// wins. In the second case n1 is empty, so its BDORA is passed over and n2 gives "Prova" with 5.
// Pair 50 is still read and pair 51 is not. With no environment found the name is empty and the
// kind 0, which is also the number of BDMySQL, so callers have to tell the two apart by the name.
TEST(Configuracio, Entorn) {
    const struct {
        QStringList entorns;
        const char* nom;
        int tipus;
    } casos[] = {
        {{}, "", 0},
        {{"n1=", "t1=BDORA", "n2=Prova", "t2=bdsqlite"}, "Prova", 5},
        {{"n1=Un", "t1=BDMySQL"}, "Un", 0},
        {{"n1=Un", "t1=BDAccess"}, "Un", 1},
        {{"N1=Un", "T1=BDORA"}, "Un", 2},
        {{"n1=Un", "t1=BDSqlSrv"}, "Un", 3},
        {{"n1=Un", "t1=BDZeos"}, "Un", 4},
        // The first environment's unknown word stops the start, later valid ones notwithstanding.
        {{"n1=Un", "t1=BDPostgres", "n2=Dos", "t2=BDSQLite"}, "?", 6},
        {{"n50=Darrer", "t50=BDSQLite"}, "Darrer", 5},
        {{"n51=Fora", "t51=BDSQLite"}, "", 0},
    };
    for (const auto& c : casos) {
        // Output parameter, set back to 0 for each case so that the kind found for the case before
        // cannot pass for this one's.
        int tipus = 0;
        EXPECT_EQ(s(configuracio::TriarEntorn(c.entorns, tipus)), c.nom) << s(c.entorns.join(' '));
        EXPECT_EQ(tipus, c.tipus) << s(c.entorns.join(' '));
    }
}

// Path and name fall back separately: with only NomBDSQLite given, the name is "propia.db3" while
// the path is still the program's folder. The SQLite path ends in a slash and the Access one does
// not, so code that joins path and name must keep to that difference. Both MySQL kinds ignore
// these settings and take the two defaults.
TEST(Configuracio, LlocBaseDades) {
    const QStringList config{"CamiBDAccess=/dades/access", "NomBDAccess=Gestio", "CamiBDSQLite=/dades/sqlite",
                             "NomBDSQLite=Morvalitren.db3"};
    const struct {
        int tipus;
        QStringList config;
        const char* cami;
        const char* nom;
    } casos[] = {
        {BD_SQLITE, config, "/dades/sqlite/", "Morvalitren.db3"},
        {BD_SQLITE, {"NomBDSQLite=propia.db3"}, "/prog/", "propia.db3"},
        {BD_SQLITE, {}, "/prog/", "carvmorv"},
        {BD_ACCESS, config, "/dades/access", "Gestio"},
        {BD_ACCESS, {}, "/prog", "carvmorv"},
        {BD_MYSQL, config, "/prog", "carvmorv"},
        {BD_MYSQL_ODBC, config, "/prog", "carvmorv"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(s(configuracio::CamiBD(c.tipus, c.config, "/prog")), c.cami) << c.tipus;
        EXPECT_EQ(s(configuracio::NomBD(c.tipus, c.config, "carvmorv")), c.nom) << c.tipus;
    }
}

TEST(Configuracio, NomsBaseIniIModul6) {
    // The base name is the file name in lower case with "carv" in front, unless it starts so
    // already: "CarvProva" gives "carvprova", not "carvcarvprova". The module 6 rule looks at the
    // name's exact case, so "Ravididu" and "ravididu" share a base name and INI file but differ in
    // exclou6.
    const struct {
        const char* fitxer;
        const char* base;
        bool exclou6;
    } casos[] = {{"Morvalitren", "carvmorvalitren", true},
                 {"CarvProva", "carvprova", true},
                 {"Ravididu", "carvravididu", false},
                 {"ravididu", "carvravididu", true}};
    for (const auto& c : casos) {
        EXPECT_EQ(s(configuracio::NomBase(c.fitxer)), c.base);
        EXPECT_EQ(s(configuracio::NomIni(c.fitxer)), std::string(c.base) + ".ini");
        EXPECT_EQ(configuracio::ExclouModul6(c.fitxer), c.exclou6) << c.fitxer;
    }
}

// The same settings serve every kind, and each text takes only what applies to it: SQL Server
// leaves out the port although PORT is given, and Access adds ".mdb" where SQLite adds nothing.
// The reason is trimmed, and an empty one drops its whole line.
TEST(Configuracio, TextFalladaPerTipus) {
    const QStringList p{"BASE=gestio", "SERV=srv1", "PORT=3307", "CAMI=/dades", "CLAU=secreta"};
    const struct {
        int tipus;
        const char* motiu;
        const char* text;
    } casos[] = {
        {BD_ACCESS, "", "Database file: /dades/gestio.mdb"},
        {BD_SQLITE, "no file", "Database file: /dades/gestio\r\nReason: no file"},
        {BD_ORACLE, "", "Database: gestio"},
        {BD_SQLSERVER, " a b ", "Server: srv1\r\nDatabase: gestio\r\nReason: a b"},
        // MySQL/MariaDB name the port they connect to.
        {BD_MYSQL, "Access denied", "Server: srv1:3307\r\nDatabase: gestio\r\nReason: Access denied"},
        {BD_MYSQL_ODBC, "", "Server: srv1:3307\r\nDatabase: gestio"},
    };
    for (const auto& c : casos) {
        const QString t = configuracio::TextFallada(9, c.tipus, QString::fromUtf8(c.motiu), p);
        EXPECT_EQ(s(t), c.text);
        // CLAU is among the settings passed in for every case, so this proves that its value is
        // not copied into a text the user sees.
        EXPECT_FALSE(t.contains("secreta"));
    }
    // An IPv6 address in brackets before its port; the place in the language's words.
    EXPECT_EQ(s(configuracio::TextFallada(2, BD_MYSQL, QString(), {"BASE=morv", "SERV=::1", "PORT=3306"})),
              "Servidor: [::1]:3306\r\nBase de datos: morv");
    // The enum value picks the literal (80616 server, 80617 database, 80618 port) and the refused
    // value follows as it was written. A setting is split at its first equals sign only, so
    // "BASE=b=c" has the value "b=c".
    EXPECT_EQ(s(configuracio::TextNomNoValid(1, TNomNoValid::Servidor, {"SERV=h;socket=/s", "BASE=b"})),
              s(TNucli::Text(1, 80616, 2026)) + ": h;socket=/s");
    EXPECT_EQ(s(configuracio::TextNomNoValid(9, TNomNoValid::Base, {"SERV=h", "BASE=b=c"})),
              s(TNucli::Text(9, 80617, 2026)) + ": b=c");
    EXPECT_EQ(s(configuracio::TextNomNoValid(2, TNomNoValid::Port, {"SERV=h", "BASE=b", "PORT=33322x"})),
              s(TNucli::Text(2, 80618, 2026)) + ": 33322x");
}

// The size is cut first and the position moved after. A window at 1000 and 800 wide would end at
// 1800 on a 1600 screen, so it moves to 1600 - 800 = 800; one 2400 by 1300 becomes 1600 by 1000,
// which fits only at 0, 0. Limits count from the area's own corner: with a top of 30 and a height
// of 970, a window saved at 0 and 1000 high starts at 30 and is cut to 970.
TEST(Configuracio, PosicioDesada) {
    const QRect pantalla(0, 0, 1600, 1000);
    const struct {
        QStringList sessio;
        // No value means that the saved position is not used: Pos is not 1, a coordinate is
        // negative or not a number, or the width is 0.
        std::optional<QRect> rect;
    } casos[] = {
        {{"Pos=1", "Esq=10", "Dal=20", "Amp=800", "Alt=600"}, QRect(10, 20, 800, 600)},
        {{"Pos=0", "Esq=10", "Dal=20", "Amp=800", "Alt=600"}, std::nullopt},
        // Brought inside the screen: moved back, cut to its size.
        {{"Pos=1", "Esq=1000", "Dal=20", "Amp=800", "Alt=600"}, QRect(800, 20, 800, 600)},
        {{"Pos=1", "Esq=100", "Dal=900", "Amp=800", "Alt=600"}, QRect(100, 400, 800, 600)},
        {{"Pos=1", "Esq=50", "Dal=30", "Amp=2400", "Alt=1300"}, QRect(0, 0, 1600, 1000)},
        {{"Pos=1", "Esq=-5", "Dal=20", "Amp=800", "Alt=600"}, std::nullopt},
        {{"Pos=1", "Esq=x", "Dal=20", "Amp=800", "Alt=600"}, std::nullopt},
        {{"Pos=1", "Esq=10", "Dal=20", "Amp=0", "Alt=600"}, std::nullopt},
        {{"Pos=1", "Esq=0", "Dal=0", "Amp=1600", "Alt=1000"}, QRect(0, 0, 1600, 1000)},
    };
    for (const auto& c : casos) EXPECT_EQ(configuracio::PosicioDesada(c.sessio, pantalla), c.rect) << s(c.sessio.join(' '));
    // A screen whose free area starts below a panel.
    EXPECT_EQ(configuracio::PosicioDesada({"Pos=1", "Esq=0", "Dal=0", "Amp=1600", "Alt=1000"}, QRect(0, 30, 1600, 970)),
              QRect(0, 30, 1600, 970));
}

TEST(ServeisMarc, DigitsDocuments) {
    // Only the digits count, so "12.345.678-Z" gives 12345678 and "00012" gives 12. Text without
    // digits, or a number too large for an int such as 99999999999, gives -1. Each input keeps its
    // place in the result, so the two lists can be read side by side.
    EXPECT_EQ(serveis::NumerosDNI({"12.345.678-Z", "X", "", "00012", "99999999999", "Y-1234567-L"}),
              (QList<int>{12345678, -1, -1, 12, -1, 1234567}));
}

TEST(ServeisMarc, ModulsPermesos) {
    const QList<int> permesos{3001, 1006};
    const struct {
        int modul;
        bool permes;
        // The two checks differ only for module 0: ModulPermes accepts it although it is not in
        // the list, ModulPermesNoNul refuses it.
        bool noNul;
    } casos[] = {{0, true, false}, {3001, true, true}, {1006, true, true}, {91, false, false}, {4, false, false}};
    for (const auto& c : casos) {
        EXPECT_EQ(serveis::ModulPermes(permesos, c.modul), c.permes) << c.modul;
        EXPECT_EQ(serveis::ModulPermesNoNul(permesos, c.modul), c.noNul) << c.modul;
    }
    EXPECT_EQ(serveis::ModulsSenseVincle(), (QList<int>{3014, 3253, 3223, 3106}));
}

TEST(ServeisMarc, NumeroEstacio) {
    EXPECT_EQ(serveis::NumeroEstacio("192.168.1.37"), 37);
    EXPECT_EQ(serveis::NumeroEstacio(""), 0);
    const auto d = serveis::DadesMaquina(
        "host", {QHostAddress("127.0.0.1"), QHostAddress("fe80::1"), QHostAddress("10.0.3.201"), QHostAddress("192.168.1.37")});
    EXPECT_EQ(s(d.ipv4), "10.0.3.201");
    EXPECT_EQ(d.numero, 201);
    EXPECT_EQ(serveis::DadesMaquina("host", {QHostAddress("127.0.0.1")}).numero, 0);
}

TEST(ServeisMarc, CamiComponent) {
    QWidget form;
    form.setObjectName("FormProva");
    // Declared after its parent, so it is destroyed first and leaves the parent's list of
    // children; the other way round the parent would delete an object on the stack.
    QWidget panel(&form);
    panel.setObjectName("Panel1");
    QWidget boto(&panel);
    boto.setObjectName("Boto1");
    // Object names are joined from the outermost parent inwards. A widget without a parent has no
    // path to show and gives the same text as a null pointer.
    EXPECT_EQ(s(serveis::CamiComponent(&boto)), "??? - Component Owners: FormProva.Panel1.Boto1");
    EXPECT_EQ(s(serveis::CamiComponent(&form)), "???");
    EXPECT_EQ(s(serveis::CamiComponent(nullptr)), "???");
}

// Checks the tables in three ways: their sizes, the numbers that every language must hold, and the
// places for values. With one value a text must contain %1 and must not contain %2; with two it
// needs both.
TEST(Nucli, TaulesIFallada) {
    // The start-up failures and the error log in every language; French
    // lacks only the loader's captions, Galician two of them.
    EXPECT_EQ(TNucli::LiteralsCastella(2026).size(), 116);
    // The sizes are exact, so a literal added to or removed from a table changes its count here
    // too.
    EXPECT_EQ(TNucli::LiteralsCatala(2026).size(), 116);
    EXPECT_EQ(TNucli::LiteralsAngles(2026).size(), 116);
    EXPECT_EQ(TNucli::LiteralsFrances(2026).size(), 88);
    EXPECT_EQ(TNucli::LiteralsGalleg(2026).size(), 114);
    // Looks in the tables themselves, because a lookup that falls back to Spanish would hide a
    // missing translation.
    for (int numero : {33356, 33357, 35000, 71112, 37200, 37201, 37202, 37203, 37204, 37205, 42019, 70536, 55903,
                       8003, 60306, 71107, 55906, 37210, 37215, 37222, 2007, 80600, 80601, 80602, 80603, 80604,
                       80605, 80606, 80607, 80608, 80609, 80610, 80611, 80612, 80613, 80614, 80615, 80616,
                       80617, 80618, 80619, 80620, 80621, 80622, 80623, 80624, 80625, 80626, 80627})
        for (const auto& taula : {TNucli::LiteralsCatala(2026), TNucli::LiteralsCastella(2026),
                                  TNucli::LiteralsAngles(2026), TNucli::LiteralsFrances(2026),
                                  TNucli::LiteralsGalleg(2026)})
            EXPECT_TRUE(std::any_of(taula.begin(), taula.end(), [&](const auto& e) { return e.first == numero; }))
                << numero;
    // The texts completed with values hold a place for each, in every language.
    for (const auto& [numero, valors] : {std::pair{80619, 2}, std::pair{80620, 2}, std::pair{80621, 2},
                                         std::pair{80622, 1}, std::pair{80623, 1}, std::pair{80625, 2},
                                         std::pair{80626, 1}})
        for (int idioma : {1, 2, 3, 4, 9})
            for (int v = 1; v <= 2; ++v)
                EXPECT_EQ(TNucli::Text(idioma, numero, 2026).contains(QLatin1Char('%') + QString::number(v)), v <= valors)
                    << numero << " " << idioma << " %" << v;
    // Language 7 has no table of its own and gets Spanish throughout, while French falls back text
    // by text: 3000 comes in Spanish and 71112 in French. A number that no table holds gives an
    // empty text.
    const struct {
        int idioma;
        int numero;
        const char* text;
    } casos[] = {
        {1, 4034, "Gestió de Torns"},
        {2, 4034, "Gestión de Turnos"},
        {7, 28415, "Iniciando la aplicación"},
        // French lacks the loader's captions; the Spanish text stands in.
        {3, 3000, "Cargando literales"},
        {3, 71112, "Erreur lors de la connexion à la base de données"},
        {4, 33357, "Tipo de base de datos non válido."},
        {3, 37201, "Le fichier de la base de données n'existe pas."},
        {9, 33357, "Invalid database kind."},
        {9, 123456, ""},
    };
    for (const auto& c : casos) {
        TLiteralsNucli l;
        TNucli::Carregar(l, c.idioma, 2031);
        EXPECT_EQ(s(l.text(c.numero)), c.text) << c.idioma << " " << c.numero;
        // Text 2001 ends in the year handed to Carregar, in every language tried, including those
        // that fall back.
        EXPECT_TRUE(l.text(2001).endsWith("2031"));
    }
}

namespace {
// Records each change of the busy cursor in order; the other overrides do nothing, since the test
// below only counts.
struct CursorProva : TInterficieUsuari {
    QList<bool> canvis;
    void cursorOcupat(bool o) override { canvis << o; }
    int pregunta(const QString&, const QString&, const QStringList&) override { return 0; }
    void missatge(const QString&) override {}
    void progres(const QString&, int) override {}
};
}  // namespace

TEST(Context, ComptadorOcupat) {
    TContextMarc context;
    CursorProva ui;
    context.posarUi(&ui);
    context.Ocupat(1);
    context.Ocupat(1);
    context.Ocupat(-1);
    context.Ocupat(-1);
    context.Ocupat(-1);  // one too many: stays at 0
    EXPECT_EQ(context.ocupat(), 0);
    context.Ocupat(1);
    EXPECT_EQ(context.ocupat(), 1);
    // Only the steps between 0 and 1 reach the interface: the first call gives true, the nested
    // pair nothing, the return to 0 false, the surplus call nothing and the last one true. If the
    // surplus call took the count to -1, the next Ocupat(1) would only bring it back to 0.
    EXPECT_EQ(ui.canvis, (QList<bool>{true, false, true}));
}

TEST(AccionsComuns, Milisegons) {
    TAccionsComuns accions;
    const qint64 a = accions.Milisegons();
    QThread::msleep(200);
    const qint64 b = accions.Milisegons();
    // The lower bound leaves 5 ms for the clock's coarseness and the upper one leaves room for a
    // slow machine. Together they settle the unit: 200 ms counted in seconds or in microseconds
    // would fall outside.
    EXPECT_GE(b - a, 195);
    EXPECT_LT(b - a, 2000);
}
