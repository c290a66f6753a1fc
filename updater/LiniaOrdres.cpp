#include "updater/LiniaOrdres.h"

#include "common/ConnexioBD.h"
#include "common/FitxerIni.h"

#include <QDir>
#include <QList>
#include <utility>

namespace ombrelix {

namespace {

QString opcio(const QStringList& linia, QChar lletra) {
    return ValorLlista(linia, QString(lletra));
}

QString expandir(const QString& carpeta) {
    return AmbBarra(QDir::cleanPath(QDir::current().absoluteFilePath(carpeta)));
}

// The lines of the usage text after its heading, in order: every option
// the tool takes, the -t values with the kind words of the roster program's
// INI file, and the password variable.
constexpr int kLiniesSintaxi[] = {28, 29, 30, 31, 32, 33, 125, 126, 34, 35, 36, 37, 127,
                                  38, 128, 129, 130, 39, 40, 41, 42, 131};

// "-h" as server, or server:port; an IPv6 address with a port goes in
// brackets ([::1]:3307), a bare one (two colons or more) is a server alone.
// False when a port is named but is not a port, or the server is empty.
bool SepararServidor(const QString& h, QString& servidor, QString& port) {
    servidor = h;
    port.clear();
    if (h.startsWith(QLatin1Char('['))) {
        const qsizetype tanca = h.indexOf(QLatin1Char(']'));
        if (tanca < 0) return false;
        servidor = h.mid(1, tanca - 1);
        const QString resta = h.mid(tanca + 1);
        if (!resta.isEmpty()) {
            if (!resta.startsWith(QLatin1Char(':'))) return false;
            port = resta.mid(1);
            if (!TConnexioBD::PortValid(port)) return false;
        }
        return !servidor.isEmpty();
    }
    if (h.count(QLatin1Char(':')) != 1) return true;
    const qsizetype dos = h.indexOf(QLatin1Char(':'));
    servidor = h.left(dos);
    port = h.mid(dos + 1);
    return !servidor.isEmpty() && TConnexioBD::PortValid(port);
}

// The option letters the tool takes (in either case).
const QString kLletresOpcio = QStringLiteral("BUPHRDTFLIVNZ");

// An argument as the tool shows it back: a password never (the value of
// -p, the argument after a bare -p, and whatever follows "=" in an option
// the tool does not take, such as --password=...).
QString ArgumentVisible(const QString& a, bool valorDeClau) {
    if (valorDeClau && !a.startsWith(QLatin1Char('-'))) return QStringLiteral("***");
    if (a.size() > 2 && a[0] == QLatin1Char('-') && a[1].toUpper() == QLatin1Char('P'))
        return a.left(2) + QStringLiteral("***");
    const qsizetype igual = a.indexOf(QLatin1Char('='));
    const bool presa = a.size() >= 2 && kLletresOpcio.contains(a[1].toUpper());
    if (a.startsWith(QLatin1Char('-')) && !presa && igual > 0) return a.left(igual + 1) + QStringLiteral("***");
    return a;
}

// Whether an argument is a bare -p, whose password may be the next one.
bool ClauSola(const QString& a) {
    return a.size() == 2 && a[0] == QLatin1Char('-') && a[1].toUpper() == QLatin1Char('P');
}

struct FormaIdioma {
    const char* valors[6];
    int idioma;
    const char* idi;
};

}  // namespace

QString AmbBarra(const QString& carpeta) {
    if (carpeta.isEmpty() || carpeta.endsWith(QLatin1Char('/'))) return carpeta;
    return carpeta + QLatin1Char('/');
}

QString ValorLlista(const QStringList& llista, const QString& nom) {
    const QString prefix = nom + QLatin1Char('=');
    for (const QString& l : llista)
        if (l.startsWith(prefix, Qt::CaseInsensitive)) return l.mid(prefix.size());
    return {};
}

void PosarValorLlista(QStringList& llista, const QString& nom, const QString& valor) {
    const QString prefix = nom + QLatin1Char('=');
    for (qsizetype i = 0; i < llista.size(); ++i) {
        if (!llista[i].startsWith(prefix, Qt::CaseInsensitive)) continue;
        if (valor.isEmpty())
            llista.removeAt(i);
        else
            llista[i] = prefix + valor;
        return;
    }
    if (!valor.isEmpty()) llista.append(prefix + valor);
}

bool TOpcions::completa() const {
    const QString tipbd = ValorLlista(valors, QStringLiteral("TIPBD"));
    if (tipbd.isEmpty() || ValorLlista(valors, QStringLiteral("BASE")).isEmpty()) return false;
    if (tipbd == QLatin1String("A") || tipbd == QLatin1String("L")) return true;
    return !ValorLlista(valors, QStringLiteral("CODI")).isEmpty();
}

int AssignarTipusBD(const QString& tipbd) {
    const QString t = tipbd.toUpper();
    if (t == QLatin1String("O")) return 2;
    if (t == QLatin1String("M")) return 0;
    if (t == QLatin1String("S")) return 3;
    if (t == QLatin1String("A")) return 1;
    if (t == QLatin1String("Z")) return 4;
    if (t == QLatin1String("L")) return 5;
    return 6;
}

TOpcions LlegirParametres(const QStringList& arguments, const QString& carpetaPrograma,
                          const QString& carpetaTemporal, const QString& clauEntorn) {
    TOpcions o;
    // Each argument the tool does not take is named, in the language of -i
    // (read first, as the options below).
    QList<std::pair<int, QString>> noPresos;  // the text that says why, the argument as shown
    bool valorDeClau = false;
    for (const QString& a : arguments) {
        const bool clau = valorDeClau;
        valorDeClau = ClauSola(a);
        if (a.size() < 2 || a[0] != QLatin1Char('-')) {
            o.valida = false;
            noPresos.append({163, ArgumentVisible(a, clau)});
            continue;
        }
        const QString k = a.mid(1, 1).toUpper();
        if (!kLletresOpcio.contains(k)) {
            o.valida = false;
            noPresos.append({162, ArgumentVisible(a, false)});
            continue;
        }
        bool repetida = false;
        for (const QString& l : o.linia)
            if (l.startsWith(k + QLatin1Char('='))) repetida = true;
        // A password is taken exactly as given: blanks may be part of it.
        const QString valor = k == QLatin1String("P") ? a.mid(2) : a.mid(2).trimmed();
        if (!repetida) o.linia.append(k + QLatin1Char('=') + valor);
    }

    auto posar = [&o](const char* nom, const QString& valor, bool donat) {
        PosarValorLlista(o.valors, QLatin1String(nom), valor);
        if (donat && !valor.isEmpty()) o.donats.append(QLatin1String(nom));
    };

    // Language: the listed spellings only, in exact case.
    static const FormaIdioma idiomes[] = {
        {{"catala", "CATALA", "C", "c", nullptr, nullptr}, IDIOMA_CATALA, "CAT"},
        {{"castellano", "CASTELLANO", "español", "ESPAÑOL", "E", "e"}, IDIOMA_CASTELLA, "ESP"},
        {{"français", "FRANÇAIS", "F", "f", nullptr, nullptr}, IDIOMA_FRANCES, "FRA"},
    };
    const QString i = opcio(o.linia, QLatin1Char('I'));
    const char* idi = "ESP";
    for (const FormaIdioma& id : idiomes)
        for (const char* v : id.valors)
            if (v && i == QString::fromUtf8(v)) {
                o.idioma = id.idioma;
                idi = id.idi;
            }
    posar("IDI", QLatin1String(idi), !i.isEmpty());
    const TTextosNucli textos = TNucli::LiteralsInicials(o.idioma);
    QStringList errors;
    for (const auto& [text, argument] : std::as_const(noPresos))
        errors << textos.value(text) + QStringLiteral(": ") + argument;

    // Kind.
    static const char* const tipus[][3] = {
        {"O", "ORACLE", nullptr}, {"M", "MYSQL", nullptr}, {"S", "SQLSRV", "SQLSERVER"},
        {"A", "ACCESS", nullptr}, {"Z", "ZEOS", nullptr},  {"L", "SQLITE", nullptr},
    };
    const QString t = opcio(o.linia, QLatin1Char('T')).toUpper();
    for (const auto& fila : tipus)
        for (const char* v : fila)
            if (v && t == QLatin1String(v)) {
                posar("TIPBD", QLatin1String(fila[0]), true);
                o.tipus = AssignarTipusBD(QLatin1String(fila[0]));
            }

    posar("BASE", opcio(o.linia, QLatin1Char('B')), true);
    posar("CODI", opcio(o.linia, QLatin1Char('U')), true);
    const QString p = opcio(o.linia, QLatin1Char('P'));
    posar("CLAU", p.isEmpty() ? clauEntorn : p, true);
    const QString h = opcio(o.linia, QLatin1Char('H'));
    QString r = opcio(o.linia, QLatin1Char('R'));
    QString servidor, portH;
    if (!SepararServidor(h, servidor, portH)) {
        o.valida = false;
        errors << textos.value(135) + QStringLiteral(": -h") + h;
    } else if (!portH.isEmpty()) {
        // The port of "-hserver:port"; a -r that names another one is refused.
        if (!r.isEmpty() && !(TConnexioBD::PortValid(r) && r.toInt() == portH.toInt())) {
            o.valida = false;
            errors << textos.value(134) + QStringLiteral(": -h") + h + QStringLiteral(" -r") + r;
        }
        r = portH;
    } else if (!r.isEmpty() && !TConnexioBD::PortValid(r)) {
        // A port that is not one is never read as the default.
        o.valida = false;
        errors << textos.value(157) + QStringLiteral(": -r") + r;
    }
    o.error = errors.join(QLatin1Char('\n'));
    posar("SERV", servidor.isEmpty() ? QStringLiteral("localhost") : servidor, !servidor.isEmpty());
    posar("PORT", r.isEmpty() ? QStringLiteral("3306") : r, !r.isEmpty());
    const QString d = opcio(o.linia, QLatin1Char('D'));
    posar("CAMI", d.isEmpty() ? AmbBarra(carpetaPrograma) : expandir(d), !d.isEmpty());

    o.versioRequerida = opcio(o.linia, QLatin1Char('V'));
    o.versioNova = opcio(o.linia, QLatin1Char('N'));
    posar("AVER", o.versioRequerida, true);
    posar("NVER", o.versioNova, true);

    o.nuc = opcio(o.linia, QLatin1Char('F'));
    const QString l = opcio(o.linia, QLatin1Char('L'));
    // Without -l the run chooses a folder only this user can use.
    o.carpetaLog = l.isEmpty() ? QString() : expandir(l);
    o.nomesVersio = o.linia.contains(QStringLiteral("Z="));
    return o;
}

QString TextSintaxi(const QStringList& arguments, const TTextosNucli& textos) {
    QString s = QStringLiteral("Ombrelix");
    bool seguentClau = false;  // the argument after a bare "-p" is its password
    for (const QString& a : arguments) {
        s += QLatin1Char(' ') + ArgumentVisible(a, seguentClau);
        seguentClau = ClauSola(a);
    }
    s += QLatin1Char('\n');
    s += textos.value(26) + QStringLiteral("\n\n");
    s += textos.value(27) + QStringLiteral("\n\n");
    for (int n : kLiniesSintaxi) s += textos.value(n) + QLatin1Char('\n');
    return s;
}

bool LlegirIni(const QString& cami, QStringList& valors) {
    QStringList linies;
    if (!TFitxerIni::LlegirLinies(cami, linies)) return false;
    valors.clear();
    for (const QString& linia : linies)
        if (!linia.isEmpty()) valors.append(linia);
    return true;
}

bool DesarIni(const QString& cami, const QStringList& valors) {
    QStringList linies;
    for (const QString& l : valors)
        if (!l.startsWith(QLatin1String("CLAU="), Qt::CaseInsensitive)) linies << l;
    return TFitxerIni::DesarLinies(cami, linies);
}

QStringList CombinarAmbIni(const QStringList& ini, const TOpcions& opcions) {
    QStringList r = ini;
    for (const QString& nom : opcions.donats) PosarValorLlista(r, nom, ValorLlista(opcions.valors, nom));
    return r;
}

}  // namespace ombrelix
