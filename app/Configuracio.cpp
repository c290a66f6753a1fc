/*
 * Turns the workstation's INI sections, held as name=value lines, into the values that start-up
 * needs: language, database connection, file names and window position. Valor is the one reader of
 * such lines and the other readers go through it, both for INI sections and for the parameter list
 * that TConnexioIni::Parametres builds. ConnexioIni chooses the environment first, because its
 * kind and name decide which folder and database keys are read afterwards. The text routines at
 * the end take that parameter list apart again to describe a failed connection. No state is kept
 * between calls.
 */
#include "app/Configuracio.h"

#include "app/Nucli.h"
#include "common/ConnexioBD.h"
#include "common/FitxerIni.h"

#include <QDir>
#include <algorithm>

namespace configuracio {

// The first matching line wins, and the value is all that follows its first '=', untrimmed and
// free to contain further '=' signs. So "Port = 3307" asked for "port" gives " 3307", and callers
// that want it bare trim it themselves.
QString Valor(const QStringList& valors, const QString& nom) {
    for (const QString& l : valors) {
        const qsizetype igual = l.indexOf(u'=');
        // Above 0, not just found: a line without '=' gives -1 and one with an empty name gives 0,
        // and both are skipped.
        if (igual > 0 && l.left(igual).trimmed().compare(nom, Qt::CaseInsensitive) == 0) return l.mid(igual + 1);
    }
    return {};
}

int Idioma(const QString& valor) {
    const QString v = valor.trimmed().toLower();
    // Whole words or the listed single letters only: "G" gives 4, but "e" is not listed and falls
    // through to 2.
    if (v == u"català" || v == u"catala" || v == u"c") return 1;
    if (v == u"français" || v == u"f") return 3;
    if (v == u"galego" || v == u"g") return 4;
    if (v == u"english") return 9;
    return 2;
}

// The index in the list is itself the kind code, so the order of the words must not change:
// "bdsqlite" gives 5.
int TipusDeParaula(const QString& paraula) {
    static const char* const paraules[] = {"BDMySQL", "BDAccess", "BDORA", "BDSqlSrv", "BDZeos", "BDSQLite"};
    for (int i = 0; i < 6; ++i)
        if (paraula.trimmed().compare(QLatin1String(paraules[i]), Qt::CaseInsensitive) == 0) return i;
    return BD_CAP;
}

QString TriarEntorn(const QStringList& entorns, int& tipus) {
    // Gaps in the numbering are allowed: with n1 empty and n2 filled, the name comes from n2 and
    // the kind from t2.
    for (int k = 1; k <= 50; ++k) {
        const QString nom = Valor(entorns, QStringLiteral("n%1").arg(k)).trimmed();
        if (nom.isEmpty()) continue;
        tipus = TipusDeParaula(Valor(entorns, QStringLiteral("t%1").arg(k)));
        // By now tipus has been overwritten, so a caller that gets "?" also finds BD_CAP in it.
        return tipus == BD_CAP ? QStringLiteral("?") : nom;
    }
    return {};
}

QString NomBase(const QString& nomFitxer) {
    const QString base = nomFitxer.toLower();
    // Looks for "carv" anywhere in the name, not just in front: "Ravididu" becomes "carvravididu",
    // while "MyCarv" stays "mycarv".
    return base.contains(QLatin1String("carv")) ? base : QStringLiteral("carv") + base;
}

QString NomIni(const QString& nomFitxer) { return NomBase(nomFitxer) + QStringLiteral(".ini"); }

// Compared with case, unlike the INI names: "ravididu" is excluded too.
bool ExclouModul6(const QString& nomFitxer) { return nomFitxer != QLatin1String("Ravididu"); }

QString CamiBD(int tipus, const QStringList& config, const QString& carpetaPrograma) {
    QString cami;
    if (tipus == BD_ACCESS) {
        // The Access folder is kept as written, with no separator added here; LlocBD adds one when
        // it builds the file's path.
        cami = Valor(config, QStringLiteral("CamiBDAccess")).trimmed();
    } else if (tipus == BD_SQLITE) {
        cami = Valor(config, QStringLiteral("CamiBDSQLite")).trimmed();
        // The fallback must come before QDir, which takes an empty path as the current directory;
        // the one in the return would then find a path already filled in.
        if (cami.isEmpty()) cami = carpetaPrograma;
        // A relative folder is resolved against the current directory. A trailing separator is
        // dropped here and put back below, so "/dades" and "/dades/" both end as "/dades/".
        cami = QDir(cami).absolutePath();
        if (!cami.endsWith(u'/')) cami += u'/';
    }
    return cami.isEmpty() ? carpetaPrograma : cami;
}

QString NomBD(int tipus, const QStringList& config, const QString& nomBase) {
    QString nom;
    if (tipus == BD_ACCESS) nom = Valor(config, QStringLiteral("NomBDAccess")).trimmed();
    if (tipus == BD_SQLITE) nom = Valor(config, QStringLiteral("NomBDSQLite")).trimmed();
    // The server kinds have no name key of their own, so for them this is the environment's or the
    // program's base name.
    return nom.isEmpty() ? nomBase : nom;
}

QStringList TConnexioIni::Parametres(const QString& codi, const QString& clau) const {
    // Valor reads these names back in LlocBD and TextNomNoValid, so both sides must change
    // together. A password holding '=' survives, since Valor cuts at the first one.
    return {QStringLiteral("BASE=") + nomBD, QStringLiteral("CODI=") + codi, QStringLiteral("CLAU=") + clau,
            QStringLiteral("SERV=") + servidor, QStringLiteral("PORT=") + port, QStringLiteral("CAMI=") + carpetaBD};
}

bool ConnexioIni(const QStringList& config, const QStringList& entorns, const QString& nomFitxer,
                 const QString& carpetaPrograma, TConnexioIni& c) {
    // Starts from the defaults, so nothing of an earlier call remains in the caller's object.
    c = TConnexioIni();
    c.nomBase = NomBase(nomFitxer);
    // Without an environment, tipus keeps the default BD_MYSQL_ODBC set by the reset above.
    const QString entorn = TriarEntorn(entorns, c.tipus);
    // On this exit only the kind and the base name are filled in; server, port and paths are still
    // empty.
    if (entorn == QLatin1String("?")) return false;
    // The environment's name replaces the base name before NomBD runs, so it is also the database
    // name when no name key is given.
    if (!entorn.isEmpty()) c.nomBase = entorn;
    c.servidor = Valor(config, QStringLiteral("Servidor")).trimmed();
    if (c.servidor.isEmpty()) c.servidor = QStringLiteral("localhost");
    c.port = Valor(config, QStringLiteral("Port")).trimmed();
    if (c.port.isEmpty()) c.port = QStringLiteral("3306");
    c.carpetaBD = CamiBD(c.tipus, config, carpetaPrograma);
    c.nomBD = NomBD(c.tipus, config, c.nomBase);
    const auto controlador = [&](const char* clau, QString& valor) {
        const QString v = Valor(config, QString::fromLatin1(clau)).trimmed();
        // An empty or missing key leaves the driver name that TControladorsODBC starts with.
        if (!v.isEmpty()) valor = v;
    };
    controlador("ControladorMySQL", c.controladors.mysql);
    controlador("ControladorAccess", c.controladors.access);
    controlador("ControladorOracle", c.controladors.oracle);
    controlador("ControladorSqlServer", c.controladors.sqlServer);
    // Server time-outs in seconds ([Config] TempsConnexio, TempsLectura):
    // nothing waits for ever on a silent server; nor on another
    // connection's lock (TempsBloqueig).
    const auto segons = [&](const char* clau, int& valor) {
        bool ok = false;
        const int v = Valor(config, QString::fromLatin1(clau)).trimmed().toInt(&ok);
        // "0", "-5" and "abc" are all ignored and the default stays, so the file cannot set a
        // time-out of zero.
        if (ok && v > 0) valor = v;
    };
    segons("TempsConnexio", c.tempsEspera.connexio);
    segons("TempsLectura", c.tempsEspera.lectura);
    // Writing has no key of its own; it follows the reading time, and so must be copied after that
    // has been read.
    c.tempsEspera.escriptura = c.tempsEspera.lectura;
    segons("TempsBloqueig", c.tempsBloqueig);
    return true;
}

// Defined by exclusion, so BD_CAP counts as a server kind too.
bool TipusServidor(int tipus) { return tipus != BD_ACCESS && tipus != BD_SQLITE; }

namespace {

QString Linia(int idioma, int numero, const QString& valor) {
    return TNucli::Text(idioma, numero) + QStringLiteral(": ") + valor;
}

}  // namespace

QStringList LlocBD(int idioma, int tipus, const QStringList& parametres) {
    const QString base = Valor(parametres, QStringLiteral("BASE"));
    QString cami = Valor(parametres, QStringLiteral("CAMI"));
    // The separator is added only to a folder that is there, so that a bare file name does not
    // turn into one at the root. CAMI "/dades" and BASE "carvx" give "/dades/carvx.mdb" on Access.
    if (!cami.isEmpty() && !cami.endsWith(u'/')) cami += u'/';
    const QString fitxer = cami + base + (tipus == BD_ACCESS ? QStringLiteral(".mdb") : QString());
    return LlocBDPersona(tipus, Valor(parametres, QStringLiteral("SERV")), Valor(parametres, QStringLiteral("PORT")),
                         base, fitxer, {TNucli::Text(idioma, 80613), TNucli::Text(idioma, 37210), TNucli::Text(idioma, 80614)});
}

QString TextFallada(int idioma, int tipus, const QString& motiu, const QStringList& parametres) {
    QStringList linies = LlocBD(idioma, tipus, parametres);
    // A blank reason adds no line, so the text is then just the place of the database.
    if (!motiu.trimmed().isEmpty()) linies << Linia(idioma, 80615, motiu.trimmed());
    return linies.join(QStringLiteral("\r\n"));
}

QString TextNomNoValid(int idioma, TNomNoValid nom, const QStringList& parametres) {
    if (nom == TNomNoValid::Servidor) return Linia(idioma, 80616, Valor(parametres, QStringLiteral("SERV")));
    if (nom == TNomNoValid::Port) return Linia(idioma, 80618, Valor(parametres, QStringLiteral("PORT")));
    return Linia(idioma, 80617, Valor(parametres, QStringLiteral("BASE")));
}

int IdiomaIni(const QString& fitxerIni) {
    TFitxerIni ini;
    if (!ini.Llegir(fitxerIni)) return 2;
    return Idioma(Valor(ini.Seccio(QStringLiteral("Config")), QStringLiteral("Idioma")));
}

QString SenseClaus(QString text, const QStringList& claus) {
    // Works on its own copy of the text and matches with case. Passwords of one character are
    // passed over, as replacing them would star out that letter all through the message.
    for (const QString& c : claus)
        if (c.size() > 1) text.replace(c, QStringLiteral("****"));
    return text;
}

std::optional<QRect> PosicioDesada(const QStringList& sessio, const QRect& pantalla) {
    if (Valor(sessio, QStringLiteral("Pos")).trimmed() != QLatin1String("1")) return std::nullopt;
    const auto enter = [&](const char* nom) {
        bool ok = false;
        const int v = Valor(sessio, QString::fromLatin1(nom)).trimmed().toInt(&ok);
        // -1 stands for a missing or non-numeric value, which the test below rejects for all four
        // sides.
        return ok ? v : -1;
    };
    const int esq = enter("Esq"), dal = enter("Dal"), amp = enter("Amp"), alt = enter("Alt");
    if (esq < 0 || dal < 0 || amp <= 0 || alt <= 0 || pantalla.isEmpty()) return std::nullopt;
    // Inside the screen: no larger than it, and moved in where it overhangs.
    const int ample = std::min(amp, pantalla.width()), alcada = std::min(alt, pantalla.height());
    // The upper limit uses left + width because QRect::right() is one pixel less. With a screen
    // from 0 to 1920 and a width of 800, a left of 1500 is moved to 1120. Cutting the size first
    // keeps the upper limit from falling below the lower one, which std::clamp requires.
    const int x = std::clamp(esq, pantalla.left(), pantalla.left() + pantalla.width() - ample);
    const int y = std::clamp(dal, pantalla.top(), pantalla.top() + pantalla.height() - alcada);
    return QRect(x, y, ample, alcada);
}

QList<QPair<QString, QString>> ValorsPosicio(bool normal, const QRect& f) {
    // Pos "0" is enough alone: PosicioDesada stops at it and does not look at the other keys.
    if (!normal) return {{QStringLiteral("Pos"), QStringLiteral("0")}};
    return {{QStringLiteral("Pos"), QStringLiteral("1")},
            {QStringLiteral("Esq"), QString::number(f.left())},
            {QStringLiteral("Dal"), QString::number(f.top())},
            {QStringLiteral("Amp"), QString::number(f.width())},
            {QStringLiteral("Alt"), QString::number(f.height())}};
}

}  // namespace configuracio
