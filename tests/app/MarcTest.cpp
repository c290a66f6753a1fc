// The start-up in process, offscreen, on databases built from the shipped
// script: shared services in place, and every bad input refused with one
// message, no window, nothing changed.
#include "app/Error.h"
#include "app/Marc.h"
#include "app/MenusMarc.h"
#include "app/Nucli.h"
#include "app/OperacionsInicials.h"
#include "app/ServeisMarc.h"
#include "app/Splash.h"
#include "Pantalles.h"
#include "common/ConnexioBD.h"
#include "common/EntornPrograma.h"
#include "controls/IdiomaQt.h"
#include "data/Cmp.h"
#include "data/CodisBD.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaMetadades.h"
#include "data/RegistreReg.h"
#include "data/TaulaCfg.h"
#include "data/Transaccio.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/QuaEfectius.h"
#include "support/BaseProva.h"
#include "support/BloqueigExtern.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::string s(const QString& t) { return t.toStdString(); }

struct UiProva : TInterficieUsuari {
    QStringList missatges;
    QStringList esperes;  // the notices of waits for another connection's lock
    std::function<void()> alEsperar;  // called at each of those notices
    int preguntes = 0;
    void cursorOcupat(bool) override {}
    void espera(const QString& t) override {
        if (t.isEmpty()) return;
        esperes << t;
        if (alEsperar) alEsperar();
    }
    int pregunta(const QString&, const QString&, const QStringList&) override {
        ++preguntes;
        return 0;
    }
    void missatge(const QString& t) override { missatges << t; }
    void progres(const QString&, int) override {}
};

QByteArray resum(const QString& cami) {
    QFile f(cami);
    if (!f.open(QIODevice::ReadOnly)) return "absent";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void escriure(const QString& cami, const QByteArray& dades, QFile::Permissions permisos = {}) {
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dades);
    f.close();
    if (permisos) f.setPermissions(permisos);
}

// The SQLite database built from the shipped script, once per test program.
QString baseSqlite() {
    static testdb::BaseProva base(BD_SQLITE);
    return base.sqlitePath();
}

// A program folder with its INI file; the program file is "Morvalitren".
class Programa {
public:
    ~Programa() {
        EstablirCarpetaPrograma(QString());
        EstablirNomBasePrograma(QString());
    }
    QString cami(const QString& nom) const { return dir_.filePath(nom); }
    void ini(const QByteArray& text) { escriure(cami("carvmorvalitren.ini"), text); }
    void copiarBase(const QString& nom = "Morvalitren.db3") {
        QFile::remove(cami(nom));
        ASSERT_TRUE(QFile::copy(baseSqlite(), cami(nom)));
        QFile::setPermissions(cami(nom), QFile::ReadOwner | QFile::WriteOwner);
    }
    TOpcionsMarc opcions(std::function<void(TMarc&)> benvinguda = {}) {
        TOpcionsMarc o;
        o.carpetaPrograma = dir_.path();
        o.nomFitxer = "Morvalitren";
        o.ui = &ui_;
        // The welcome window waits until the loader has ended, then closes by its frame.
        o.benvinguda = benvinguda ? benvinguda : [](TMarc& m) {
            TSplash splash(m.Idioma(), m.context().taulaCfg->Valor(92, "Versio"), &m);
            splash.ActualitzarBotons();
            QTimer espera;
            QObject::connect(&espera, &QTimer::timeout, &splash, [&] {
                if (!m.context().carregat) return;
                DesarPantalla(splash, "arrencada-benvinguda");
                splash.close();
            });
            espera.start(10);
            splash.exec();
        };
        return o;
    }
    // Codes of the code file and of table csy, scrambled with the program's seed.
    static QString xifrat(const QString& text) {
        TCodisBDComuns codis;
        codis.SetLlavorCodis("morvalitren");
        return codis.Xifrar(text);
    }
    void fitxerCodis(const QString& usuari, const QString& clau, bool privat = true) {
        escriure(cami("cdcts.kvr"), (xifrat(usuari) + " " + xifrat(clau) + "\n").toUtf8(),
                 privat ? QFile::ReadOwner | QFile::WriteOwner
                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    QTemporaryDir dir_;
    UiProva ui_;
};

class Arrencada : public testing::Test, public Programa {};

const QByteArray kIniSqlite = "[Config]\nNomBDSQLite=Morvalitren.db3\n[Ent]\nn1=Morvalitren\nt1=BDSQLite\n";

}  // namespace

TEST_F(Arrencada, SqliteServeisAlLloc) {
    copiarBase();
    ini(kIniSqlite);
    int vistes = 0;
    QList<int> passos;
    auto o = opcions();
    o.finestraMdi = [&](TMarc&, int pas) { passos << pas; };
    o.vistaInicial = [&](TMarc&) { ++vistes; };
    TMarc marc(o);
    ASSERT_TRUE(marc.Iniciat()) << s(ui_.missatges.join('|'));
    EXPECT_TRUE(ui_.missatges.isEmpty());
    TContextMarc& m = marc.context();
    EXPECT_EQ(&::marc(), &m);
    EXPECT_TRUE(m.carregat);
    EXPECT_FALSE(marc.ProgresMostrat()) << "the loader had ended before the welcome window closed";
    EXPECT_EQ(passos, (QList<int>{23, 35, 36, 39, 41, 45, 46}));
    // Shared services.
    ASSERT_TRUE(m.detReg && m.llistaReg && m.taulaCfg && m.cmp && m.literals);
    EXPECT_EQ(&quadrant(), &marc.roster());
    ASSERT_NE(quadrant().Grups(), nullptr);
    EXPECT_EQ(m.grups, quadrant().Grups());
    EXPECT_NE(quadrant().Efectius(), nullptr);
    EXPECT_EQ(quadrant().Servei()->DetReg(), m.detReg.get());
    EXPECT_EQ(m.cmp->Definicio(9012), nullptr);
    for (int exclos : {91, 92, 1, 4, 93, 6}) EXPECT_FALSE(m.memoria->modulsHabilitats.contains(exclos)) << exclos;
    EXPECT_TRUE(marc.ModulPermes(0));
    EXPECT_FALSE(marc.ModulPermesNoNul(0));
    EXPECT_TRUE(marc.UsuariAutoritzat());
    EXPECT_TRUE(marc.UsuariActual().isEmpty());
    EXPECT_EQ(marc.ModulsSenseVincle(), (QList<int>{3014, 3253, 3223, 3106}));
    EXPECT_EQ(s(marc.windowTitle()), "Morvalitren: Gestión de Turnos");
    EXPECT_EQ(marc.size(), QSize(900, 700));
    EXPECT_EQ(s(marc.NomBase()), "Morvalitren");
    EXPECT_EQ(s(marc.NomIni()), "carvmorvalitren.ini");
    EXPECT_TRUE(marc.CarpetaTemporal().endsWith(QStringLiteral("/morvalitren-%1/").arg(::geteuid())))
        << s(marc.CarpetaTemporal());
    EXPECT_EQ(QFileInfo(marc.CarpetaTemporal()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // Month and day names from the literal table, in lower case.
    EXPECT_EQ(NomMesLlarg(1), TextLiteral(19004).toLower());
    EXPECT_EQ(NomDiaLlarg(1), TextLiteral(54608).toLower());
    EXPECT_FALSE(NomDiaCurt(7).isEmpty());
    // The busy count is the context's.
    marc.Ocupat(1);
    marc.Ocupat(-1);
    marc.Ocupat(-1);
    EXPECT_EQ(m.ocupat(), 0);
    EXPECT_TRUE(marc.updatesEnabled());
    marc.show();
    marc.activateWindow();
    QApplication::processEvents();
    DesarPantalla(marc, "arrencada-marc");
    EXPECT_LE(vistes, 1);
    // The stop button a long task shows: while it shows the exit button does
    // nothing; a click releases the task's busy level, sets the stop flag and
    // hides it, and the exit works again.
    auto* aturar = qobject_cast<QAbstractButton*>(marc.Menus().Boto("BotoAturar"));
    ASSERT_NE(aturar, nullptr);
    EXPECT_TRUE(aturar->isHidden());
    EXPECT_FALSE(m.aturar);
    auto* sortir = qobject_cast<QAbstractButton*>(marc.Menus().Boto("BotoAcabarPetit"));
    ASSERT_NE(sortir, nullptr);
    marc.Ocupat(1);
    aturar->show();
    const int preguntes = ui_.preguntes;
    QTest::mouseClick(sortir, Qt::LeftButton);
    EXPECT_EQ(ui_.preguntes, preguntes) << "no exit question while a task can be stopped";
    QTest::mouseClick(aturar, Qt::LeftButton);
    EXPECT_TRUE(m.aturar);
    EXPECT_TRUE(aturar->isHidden());
    EXPECT_EQ(m.ocupat(), 0);
    EXPECT_TRUE(marc.updatesEnabled());
    QTest::mouseClick(sortir, Qt::LeftButton);
    EXPECT_EQ(ui_.preguntes, preguntes + 1) << "the exit asks again (answered: stay)";
}

TEST_F(Arrencada, DialegsDeQtEnLaLlenguaDelPrograma) {
    // French in the INI file: from the start-up on Qt's standard buttons and
    // the calendar of a date picker in the main window speak French; when the
    // main window goes, Qt's texts and the locale are as before.
    const QLocale abans;
    copiarBase();
    ini("[Config]\nIdioma=f\nNomBDSQLite=Morvalitren.db3\n[Ent]\nn1=Morvalitren\nt1=BDSQLite\n");
    const auto cancel = [](QWidget* pare) {
        QDialogButtonBox caixa(QDialogButtonBox::Cancel, pare);
        return caixa.button(QDialogButtonBox::Cancel)->text().remove(u'&');
    };
    {
        TMarc marc(opcions());
        ASSERT_TRUE(marc.Iniciat()) << s(ui_.missatges.join('|'));
        ASSERT_NE(marc.IdiomaQt(), nullptr);
        EXPECT_TRUE(marc.IdiomaQt()->cataleg().endsWith(QStringLiteral("qtbase_fr.qm"))) << s(marc.IdiomaQt()->cataleg());
        EXPECT_EQ(QLocale().language(), QLocale::French);
        EXPECT_EQ(s(cancel(&marc)), "Annuler");
        QDateEdit data(QDate(2026, 3, 16), &marc);
        data.setCalendarPopup(true);
        EXPECT_EQ(data.calendarWidget()->locale().language(), QLocale::French);
        EXPECT_EQ(s(data.calendarWidget()->locale().standaloneMonthName(3)), "mars");
    }
    EXPECT_EQ(QLocale(), abans);
    EXPECT_EQ(s(cancel(nullptr)), "Cancel");
}

// [Config] TempsBloqueig bounds every wait for another connection's lock;
// a value that is no number of seconds keeps the program's own.
TEST_F(Arrencada, TempsBloqueigDelFitxerIni) {
    copiarBase();
    const int propi = SegonsEsperaBloqueig();
    for (const auto& [valor, esperat] : {std::pair<QByteArray, int>{"7", 7}, {"set", propi}, {"-3", propi}}) {
        SCOPED_TRACE(valor.toStdString());
        SegonsEsperaBloqueig() = propi;
        ini("[Config]\nNomBDSQLite=Morvalitren.db3\nTempsBloqueig=" + valor + "\n[Ent]\nn1=Morvalitren\nt1=BDSQLite\n");
        {
            TMarc marc(opcions());
            ASSERT_TRUE(marc.Iniciat()) << s(ui_.missatges.join('|'));
            EXPECT_EQ(SegonsEsperaBloqueig(), esperat);
        }
    }
    SegonsEsperaBloqueig() = propi;
}

// Another connection writing the database file (BEGIN EXCLUSIVE): the
// start-up says once that it waits and for how long at most, and ends within
// the INI file's bound naming the table it read; let go once told, it starts.
TEST_F(Arrencada, UnaBaseRetingudaEsDiuIEsEsperaFinsAlLimit) {
    copiarBase();
    const int propi = SegonsEsperaBloqueig();
    const QStringList parametres{"BASE=Morvalitren.db3", "CAMI=" + dir_.path()};
    for (const auto& [limit, deixada] : {std::pair{2, false}, std::pair{60, true}}) {
        SCOPED_TRACE(limit);
        ui_ = UiProva();
        ini("[Config]\nNomBDSQLite=Morvalitren.db3\nTempsBloqueig=" + QByteArray::number(limit) +
            "\n[Ent]\nn1=Morvalitren\nt1=BDSQLite\n");
        testdb::BloqueigExtern pres(BD_SQLITE, parametres);
        ASSERT_EQ(s(pres.error()), "");
        if (deixada) ui_.alEsperar = [&pres] { pres.Deixar(); };
        {
            TMarc marc(opcions());
            EXPECT_EQ(ui_.esperes, QStringList{TNucli::Text(2, 80623, 2026).arg(limit)});
            if (!deixada) {
                EXPECT_FALSE(marc.Iniciat());
                ASSERT_EQ(ui_.missatges.size(), 1);
                EXPECT_TRUE(ui_.missatges[0].startsWith(TNucli::Text(2, 80625, 2026).arg("cfg").arg(limit) + "\r\n"))
                    << s(ui_.missatges[0]);
            } else {
                EXPECT_TRUE(marc.Iniciat()) << s(ui_.missatges.join('|'));
            }
        }
        SegonsEsperaBloqueig() = propi;
    }
}

TEST_F(Arrencada, ProgresNomesSiElCarregadorEncaraTreballa) {
    copiarBase();
    ini(kIniSqlite);
    QString textProgres;
    int maxim = 0;
    // The welcome window closes at once: the loader is still working.
    TMarc marc(opcions([&](TMarc&) {
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TOperacionsInicials*>(w)) {
                    textProgres = p->text();
                    maxim = p->maxim();
                    DesarPantalla(*p, "arrencada-progres");
                }
        });
    }));
    ASSERT_TRUE(marc.Iniciat()) << s(ui_.missatges.join('|'));
    EXPECT_TRUE(marc.ProgresMostrat());
    EXPECT_FALSE(textProgres.isEmpty());
    EXPECT_EQ(maxim, 23);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TOperacionsInicials*>(w), nullptr);
}

TEST_F(Arrencada, PosicioDesadaIFinestraFora) {
    copiarBase();
    // The stored position and size of this workstation come back, inside the
    // screen's free area: moved in where they overhang, cut where larger.
    // A size the window can take (above its menus' and toolbar's minimum).
    const QRect lliure = QGuiApplication::primaryScreen()->availableGeometry();
    const int amp = lliure.width() - 20, alt = lliure.height() - 100;
    const QByteArray mida = "\nAmp=" + QByteArray::number(amp) + "\nAlt=" + QByteArray::number(alt) + "\n";
    const QByteArray seccio = "[Sessio" + QByteArray::number(serveis::DadesMaquina().numero) + "]\nPos=1\n";
    const struct {
        const char* que;
        QByteArray pos;
        QRect esperat;
    } casos[] = {
        {"as stored", "Esq=10\nDal=20" + mida, QRect(10, 20, amp, alt)},
        {"off the screen", "Esq=90000\nDal=20" + mida, QRect(lliure.left() + lliure.width() - amp, 20, amp, alt)},
        {"larger than the screen", "Esq=10\nDal=20\nAmp=16000\nAlt=10000\n", lliure},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        ini(kIniSqlite + seccio + c.pos);
        TMarc marc(opcions([](TMarc&) {}));
        ASSERT_TRUE(marc.Iniciat());
        EXPECT_FALSE(marc.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(QRect(marc.pos(), marc.size()), c.esperat);
        marc.show();
        QApplication::processEvents();
        EXPECT_EQ(marc.size(), c.esperat.size());
        DesarPantalla(marc, QStringLiteral("marc-posicio-restaurada"));
    }
    // Shown maximised where nothing manages the windows, the window takes
    // the screen's free area itself.
    const QRect pantalla(0, 0, 1600, 1000);
    EXPECT_EQ(TMarc::GeometriaMaximitzada(QRect(0, 0, 900, 700), pantalla, true), pantalla);
    EXPECT_EQ(TMarc::GeometriaMaximitzada(QRect(100, 50, 900, 700), pantalla, true), pantalla);
    EXPECT_TRUE(TMarc::GeometriaMaximitzada(pantalla, pantalla, true).isEmpty());
    EXPECT_TRUE(TMarc::GeometriaMaximitzada(QRect(0, 0, 900, 700), pantalla, false).isEmpty());
    {
        ini(kIniSqlite);
        TMarc marc(opcions([](TMarc&) {}));
        ASSERT_TRUE(marc.Iniciat());
        EXPECT_TRUE(marc.windowState() & Qt::WindowMaximized);
        marc.show();
        QTest::qWait(700);
        EXPECT_TRUE(marc.frameGeometry().contains(marc.screen()->availableGeometry()));
        DesarPantalla(marc, "marc-maximitzada");
    }
    // Saving the position keeps the other lines.
    ini(kIniSqlite + "; nota\n");
    TMarc marc(opcions([](TMarc&) {}));
    ASSERT_TRUE(marc.DesarPosicio());
    QFile f(cami("carvmorvalitren.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray desat = f.readAll();
    EXPECT_TRUE(desat.startsWith(kIniSqlite + "; nota\n")) << desat.toStdString();
    EXPECT_TRUE(desat.contains("[Sessio" + QByteArray::number(marc.NumeroSessio()) + "]\nPos=0\n"));
}

TEST_F(Arrencada, EntradesDolentesSqlite) {
    // A SQLite database without the program's tables.
    const auto senseTaules = [](Programa& a) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "buida");
            db.setDatabaseName(a.cami("Morvalitren.db3"));
            ASSERT_TRUE(db.open());
            QSqlQuery(db).exec("CREATE TABLE altra (x INTEGER)");
            db.close();
        }
        QSqlDatabase::removeDatabase("buida");
    };
    const struct {
        const char* que;
        QByteArray ini;
        std::function<void(Programa&)> preparar;
        const char* missatge;  // the message's start
        const char* base;      // the database file that must stay as it was (or absent)
    } casos[] = {
        {"unknown kind", "[Ent]\nn1=Morvalitren\nt1=BDPostgres\nn2=Altre\nt2=BDSQLite\n",
         [](Programa& a) { a.copiarBase(); },
         "Tipo de base de datos no válido.\r\nCompruebe el archivo de configuración", "Morvalitren.db3"},
        {"unknown kind, Galician", "[Config]\nIdioma=g\n[Ent]\nn1=Morvalitren\nt1=BDPostgres\n",
         [](Programa&) {}, "Tipo de base de datos non válido.\r\nComprobe o ficheiro", "Morvalitren"},
        {"missing file", "[Config]\nNomBDSQLite=falta.db3\n[Ent]\nn1=Morvalitren\nt1=BDSQLite\n",
         [](Programa&) {},
         "Error al intentar establecer la conexión con la base de datos\r\nEl archivo de la base de datos no existe.",
         "falta.db3"},
        // Every line of a failure in the user's language.
        {"missing file, French", "[Config]\nIdioma=f\nNomBDSQLite=falta.db3\n[Ent]\nn1=Morvalitren\nt1=BDSQLite\n",
         [](Programa&) {},
         "Erreur lors de la connexion à la base de données\r\nLe fichier de la base de données n'existe pas.",
         "falta.db3"},
        {"no database", kIniSqlite,
         [](Programa& a) { escriure(a.cami("Morvalitren.db3"), QByteArray(4096, 'x')); },
         "Error al intentar establecer la conexión", "Morvalitren.db3"},
        {"no tables", kIniSqlite,
         senseTaules,
         "Error al intentar establecer la conexión", "Morvalitren.db3"},
        {"no tables, English", "[Config]\nIdioma=english\nNomBDSQLite=Morvalitren.db3\n[Ent]\nn1=Morvalitren\nt1=BDSQLite\n",
         senseTaules,
         "Error connecting to the database\r\nThe database has no table cfg: ", "Morvalitren.db3"},
        {"code file others can read, Catalan",
         "[Config]\nIdioma=c\nNomBDSQLite=Morvalitren.db3\n[Ent]\nn1=Morvalitren\nt1=BDSQLite\n",
         [](Programa& a) {
             a.copiarBase();
             a.fitxerCodis("usuari", "secreta", false);
         },
         "Error en intentar establir la connexió amb la base de dades\r\nAltres usuaris poden llegir o canviar el "
         "fitxer de codis d'accés",
         "Morvalitren.db3"},
        {"code file others can read", kIniSqlite,
         [](Programa& a) {
             a.copiarBase();
             a.fitxerCodis("usuari", "secreta", false);
         },
         "Error al intentar establecer la conexión", "Morvalitren.db3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Programa a;
        c.preparar(a);
        a.ini(c.ini);
        const QByteArray iniAbans = resum(a.cami("carvmorvalitren.ini"));
        const QByteArray baseAbans = resum(a.cami(c.base));
        bool benvinguda = false;
        {
            TMarc marc(a.opcions([&](TMarc&) { benvinguda = true; }));
            EXPECT_FALSE(marc.Iniciat());
            EXPECT_FALSE(marc.isVisible());
            EXPECT_TRUE(marc.CarpetaPrograma().isEmpty());
        }
        EXPECT_FALSE(benvinguda);
        ASSERT_EQ(a.ui_.missatges.size(), 1) << s(a.ui_.missatges.join('|'));
        EXPECT_TRUE(a.ui_.missatges[0].startsWith(QString::fromUtf8(c.missatge))) << s(a.ui_.missatges[0]);
        EXPECT_FALSE(a.ui_.missatges[0].contains("secreta"));
        EXPECT_EQ(resum(a.cami("carvmorvalitren.ini")), iniAbans);
        EXPECT_EQ(resum(a.cami(c.base)), baseAbans);
    }
}

namespace {

int portTancat() {
    QTcpServer servidor;
    if (!servidor.listen(QHostAddress::LocalHost)) return 1;
    const int port = servidor.serverPort();
    servidor.close();
    return port;
}

QString valor(const QStringList& p, const QString& nom) {
    for (const QString& l : p)
        if (l.startsWith(nom + "=")) return l.mid(nom.size() + 1);
    return {};
}

}  // namespace

// MariaDB through the native driver: the code file gives the first
// connection's user, table csy the database user.
TEST_F(Arrencada, MariaDbTipus4) {
    MORV_REQUIRE_MARIADB();
    testdb::BaseProva base(BD_MYSQL);
    ASSERT_TRUE(base.ok()) << s(base.error());
    const QStringList p = base.parameters();
    const QString usuari = valor(p, "CODI"), clau = valor(p, "CLAU");
    const QByteArray iniText = "[Config]\nServidor=" + valor(p, "SERV").toUtf8() + "\nPort=" + valor(p, "PORT").toUtf8() +
                               "\n[Ent]\nn1=" + valor(p, "BASE").toUtf8() + "\nt1=BDZeos\n";
    ini(iniText);
    fitxerCodis(usuari, clau);
    auto connexio = base.connect();
    QSqlQuery q(connexio->bd());
    ASSERT_TRUE(q.exec("DELETE FROM csy"));

    // No csy row: no database user.
    {
        UiProva ui;
        auto o = opcions([](TMarc&) {});
        o.ui = &ui;
        TMarc marc(o);
        EXPECT_FALSE(marc.Iniciat());
        ASSERT_EQ(ui.missatges.size(), 1);
        EXPECT_TRUE(ui.missatges[0].startsWith("La tabla csy está vacía")) << s(ui.missatges[0]);
    }
    q.prepare("INSERT INTO csy (Cd, Cts) VALUES (?, ?)");
    q.addBindValue(xifrat(usuari));
    q.addBindValue(xifrat(clau));
    ASSERT_TRUE(q.exec());
    {
        TMarc marc(opcions());
        ASSERT_TRUE(marc.Iniciat()) << s(ui_.missatges.join('|'));
        EXPECT_EQ(marc.TipusBD(), BD_MYSQL);
        EXPECT_EQ(marc.UsuariBD(), usuari);
        EXPECT_NE(quadrant().Grups(), nullptr);
        EXPECT_EQ(marc.context().cmp->Definicio(9012), nullptr);
    }
    // Wrong password and a server that does not answer: the password is never shown.
    const QString dolenta = "Dolenta-" + clau;
    for (const auto& [que, port, clauFitxer] :
         {std::tuple{"wrong password", valor(p, "PORT"), dolenta}, std::tuple{"no server", QString::number(portTancat()), clau}}) {
        SCOPED_TRACE(que);
        UiProva ui;
        QByteArray text = iniText;
        text.replace("Port=" + valor(p, "PORT").toUtf8(), "Port=" + port.toUtf8());
        ini(text);
        fitxerCodis(usuari, clauFitxer);
        auto o = opcions([](TMarc&) {});
        o.ui = &ui;
        TMarc marc(o);
        EXPECT_FALSE(marc.Iniciat());
        ASSERT_EQ(ui.missatges.size(), 1);
        EXPECT_TRUE(ui.missatges[0].startsWith("Error al intentar establecer la conexión")) << s(ui.missatges[0]);
        EXPECT_FALSE(ui.missatges[0].contains(clauFitxer)) << s(ui.missatges[0]);
    }
    // A server that takes the connection and never answers: the start-up
    // ends within the INI's connection time-out.
    QTcpServer muda;
    ASSERT_TRUE(muda.listen(QHostAddress::LocalHost));
    QByteArray text = iniText;
    text.replace("Port=" + valor(p, "PORT").toUtf8(),
                 "Port=" + QByteArray::number(muda.serverPort()) + "\nTempsConnexio=1\nTempsLectura=1");
    ini(text);
    fitxerCodis(usuari, clau);
    UiProva ui;
    auto o = opcions([](TMarc&) {});
    o.ui = &ui;
    QElapsedTimer rellotge;
    rellotge.start();
    TMarc marc(o);
    EXPECT_FALSE(marc.Iniciat());
    // Well under the 15 s default: the INI time-out was used.
    EXPECT_LT(rellotge.elapsed(), 12000) << "waited for the silent server";
    ASSERT_EQ(ui.missatges.size(), 1);
    EXPECT_TRUE(ui.missatges[0].startsWith("Error al intentar establecer la conexión")) << s(ui.missatges[0]);
}

// MariaDB through ODBC: a failed start leaves no data source behind.
TEST_F(Arrencada, MariaDbTipus0TreuLOrigenDeDades) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::BaseProva base(BD_MYSQL);
    ASSERT_TRUE(base.ok()) << s(base.error());
    const QStringList p = base.parameters();
    ini("[Config]\nServidor=" + valor(p, "SERV").toUtf8() + "\nPort=" + valor(p, "PORT").toUtf8() + "\n[Ent]\nn1=" +
        valor(p, "BASE").toUtf8() + "\nt1=BDMySQL\n");
    fitxerCodis(valor(p, "CODI"), "no-es-la-clau");
    TMarc marc(opcions([](TMarc&) {}));
    EXPECT_FALSE(marc.Iniciat());
    ASSERT_EQ(ui_.missatges.size(), 1);
    EXPECT_TRUE(ui_.missatges[0].startsWith("Error al intentar establecer la conexión")) << s(ui_.missatges[0]);
    EXPECT_EQ(odbc.dataSources(), QStringList());
}

// An unhandled error: one log entry with the owner path, one message, the program goes on.
TEST_F(Arrencada, ErrorAplicacio) {
    ini("[Ent]\nn1=Morvalitren\nt1=BDPostgres\n");
    TMarc marc(opcions([](TMarc&) {}));
    ui_.missatges.clear();
    QWidget form;
    form.setObjectName("FormProva");
    QWidget boto(&form);
    boto.setObjectName("Boto1");
    marc.ErrorAplicacio(&boto, "divisió per zero");
    ASSERT_EQ(ui_.missatges.size(), 1);
    EXPECT_TRUE(ui_.missatges[0].endsWith(":\r\n\r\ndivisió per zero")) << s(ui_.missatges[0]);
    QFile log(marc.LogErrors()->fitxer());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("[G00003]"));
    EXPECT_TRUE(text.contains("??? - Component Owners: FormProva.Boto1"));
    EXPECT_TRUE(text.contains("QWidget"));
    log.remove();
}

// A window that stays on top (the start-up's progress window) comes back on
// top when the application is activated again and when the main window is
// restored from its minimised state; other windows stay where they are.
TEST_F(Arrencada, FinestresSuperiorsTornenADalt) {
    copiarBase();
    ini(kIniSqlite);
    TMarc marc(opcions());
    ASSERT_TRUE(marc.Iniciat()) << s(ui_.missatges.join('|'));
    marc.show();
    TOperacionsInicials superior(&marc), amagada(&marc);
    superior.show();
    QWidget normal;
    normal.show();
    QApplication::processEvents();
    struct Elevacions : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::ZOrderChange) ++n;
            return false;
        }
    } elevacionsSuperior, elevacionsNormal;
    superior.installEventFilter(&elevacionsSuperior);
    normal.installEventFilter(&elevacionsNormal);

    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(elevacionsSuperior.n, 0);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(elevacionsSuperior.n, 1);
    elevacionsSuperior.n = 0;
    marc.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_EQ(elevacionsSuperior.n, 0);
    // Restored: its activation may come with it, and raise it once more.
    marc.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_GE(elevacionsSuperior.n, 1);
    EXPECT_EQ(elevacionsNormal.n, 0);
    EXPECT_EQ(TMarc::RestaurarSuperiors(), QList<QWidget*>{&superior});
}
