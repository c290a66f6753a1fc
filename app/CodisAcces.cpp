#include "app/CodisAcces.h"

#include "app/Configuracio.h"
#include "app/Nucli.h"
#include "app/TaulesInici.h"
#include "common/Cataleg.h"
#include "common/ConnexioBD.h"
#include "common/EntornPrograma.h"
#include "common/FitxerIni.h"
#include "common/RegistreErrors.h"
#include "data/CodisBD.h"
#include "data/InterficieUsuari.h"
#include "data/Transaccio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

constexpr char kOpcioCodis[] = "--codis-acces";
constexpr char kOpcioCsy[] = "--csy";

// A built-in literal in a language (these run before and without the
// database's literal table).
QString TextCodis(int idioma, int numero) { return TNucli::Text(idioma, numero); }

// Keeps the program folder and base name the code routines read while it
// lives, as the start-up sets them.
class TProgramaEstablert {
public:
    TProgramaEstablert(const QString& carpeta, const QString& nom) {
        EstablirCarpetaPrograma(carpeta);
        EstablirNomBasePrograma(nom);
    }
    ~TProgramaEstablert() {
        EstablirCarpetaPrograma(carpetaAnterior_);
        EstablirNomBasePrograma(nomAnterior_);
    }
    TProgramaEstablert(const TProgramaEstablert&) = delete;
    TProgramaEstablert& operator=(const TProgramaEstablert&) = delete;

private:
    // What they were before, given back at the end.
    const QString carpetaAnterior_ = CarpetaPrograma();
    const QString nomAnterior_ = NomBasePrograma();
};

// One line typed on the terminal, not echoed; false when there is no
// terminal or nothing could be read.
bool LlegirClauTerminal(const QString& pregunta, QString& clau) {
#ifdef Q_OS_UNIX
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    const QByteArray text = pregunta.toLocal8Bit() + ": ";
    if (::write(fd, text.constData(), size_t(text.size())) < 0) {
        ::close(fd);
        return false;
    }
    termios abans {};
    const bool terminal = ::tcgetattr(fd, &abans) == 0;
    if (terminal) {
        termios sensEco = abans;
        sensEco.c_lflag &= ~tcflag_t(ECHO);
        sensEco.c_lflag |= ECHONL;
        ::tcsetattr(fd, TCSAFLUSH, &sensEco);
    }
    QByteArray linia;
    char c = 0;
    bool llegida = false;
    while (::read(fd, &c, 1) == 1) {
        llegida = true;
        if (c == '\n') break;
        linia.append(c);
    }
    if (terminal) ::tcsetattr(fd, TCSAFLUSH, &abans);
    ::close(fd);
    if (linia.endsWith('\r')) linia.chop(1);
    clau = QString::fromLocal8Bit(linia);
    linia.fill('\0');
    return llegida;
#else
    (void)pregunta;
    (void)clau;
    return false;
#endif
}

// The password: from the environment, else typed twice on the terminal,
// else the first line of the standard input. An empty text and an error
// message when there is none or the two typed differ.
QString LlegirClauCodis(int idioma, const QString& usuari, QString& error) {
    if (qEnvironmentVariableIsSet(kVariableClauCodis)) return qEnvironmentVariable(kVariableClauCodis);
#ifdef Q_OS_UNIX
    if (::isatty(STDIN_FILENO)) {
        QString clau, repetida;
        if (!LlegirClauTerminal(TextCodis(idioma, 80607) + u' ' + usuari, clau) || clau.isEmpty()) {
            error = TextCodis(idioma, 80610);
            return {};
        }
        if (!LlegirClauTerminal(TextCodis(idioma, 80608), repetida) || repetida != clau) {
            error = TextCodis(idioma, 80609);
            return {};
        }
        return clau;
    }
#endif
    QByteArray linia;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n') linia.append(char(c));
    if (linia.endsWith('\r')) linia.chop(1);
    return QString::fromLocal8Bit(linia);
}

// Why table csy cannot keep the user or the password whole, in their stored
// form, in the language's built-in literals ("" when it can, or when the
// catalogue gives the columns no size): a row cut short, or refused, would
// only be found when a workstation starts.
QString CodisQueNoCaben(TConnexioBD* connexio, const TCodisBDComuns& codis, const QString& usuari,
                        const QString& clau, int idioma) {
    const TColumnesTaula columnes = LlegirCataleg(connexio, QStringLiteral("csy"));
    const struct {
        const char* columna;
        QString desat;
        int literal;
    } codisCsy[] = {{"Cd", codis.Xifrar(usuari), 80620}, {"Cts", codis.Xifrar(clau), 80619}};
    for (const auto& k : codisCsy) {
        const TColumnaCataleg* columna = columnes.Columna(QLatin1String(k.columna));
        bool ok = false;
        const int mida = columna ? columna->mida.toInt(&ok) : 0;
        if (ok && mida > 0 && k.desat.size() > mida)
            return TextCodis(idioma, k.literal).arg(k.desat.size()).arg(mida);
    }
    return {};
}

// The code file as it was before the command, to put back when the csy row
// cannot be written after it: the command then leaves nothing written. A
// second name for the file that was there keeps it while the new one takes
// its place.
class TFitxerAnterior {
public:
    explicit TFitxerAnterior(const QString& cami)
        : cami_(cami), copia_(cami + QStringLiteral(".%1.ant").arg(QCoreApplication::applicationPid())) {
        QFile::remove(copia_);
        const QFileInfo info(cami_);
        existia_ = info.exists() || info.isSymLink();
#ifdef Q_OS_UNIX
        desada_ = existia_ && ::link(QFile::encodeName(cami_).constData(), QFile::encodeName(copia_).constData()) == 0;
#endif
    }
    ~TFitxerAnterior() {
        if (desada_) QFile::remove(copia_);
    }
    TFitxerAnterior(const TFitxerAnterior&) = delete;
    TFitxerAnterior& operator=(const TFitxerAnterior&) = delete;
    // The file there was, or none; false when it cannot be put back.
    bool Restaurar() {
        if (!existia_) return QFile::remove(cami_) || !QFileInfo::exists(cami_);
        if (!desada_) return false;
        desada_ = false;
        return std::rename(QFile::encodeName(copia_).constData(), QFile::encodeName(cami_).constData()) == 0;
    }

private:
    const QString cami_, copia_;
    bool existia_ = false;
    bool desada_ = false;
};

void EscriureSortida(std::FILE* f, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

// The command has no window: a wait for another connection's lock that
// lasts more than a moment is told once on the standard error (what it
// waits for, and for how long at most), and goes on until it lets go or
// runs out.
class TInterficieOrdre final : public TInterficieUsuari {
public:
    void cursorOcupat(bool) override {}
    int pregunta(const QString&, const QString&, const QStringList&) override { return 0; }
    void missatge(const QString&) override {}
    void progres(const QString&, int) override {}
    void espera(const QString& text) override {
        if (text.isEmpty() || dit_) return;
        dit_ = true;
        EscriureSortida(stderr, text);
    }

private:
    bool dit_ = false;
};

// The program's bound on a wait for another connection's lock, as the INI
// file gives it, while it lives.
class TTempsBloqueigEstablert {
public:
    explicit TTempsBloqueigEstablert(int segons) {
        if (segons > 0) SegonsEsperaBloqueig() = segons;
    }
    ~TTempsBloqueigEstablert() { SegonsEsperaBloqueig() = anterior_; }
    TTempsBloqueigEstablert(const TTempsBloqueigEstablert&) = delete;
    TTempsBloqueigEstablert& operator=(const TTempsBloqueigEstablert&) = delete;

private:
    const int anterior_ = SegonsEsperaBloqueig();
};

}  // namespace

TOrdreCodis LlegirOrdreCodis(const QStringList& arguments) {
    TOrdreCodis o;
    const qsizetype i = arguments.indexOf(QLatin1String(kOpcioCodis));
    if (i < 0) return o;
    o.demanada = true;
    QStringList resta = arguments;
    resta.removeAt(i);
    if (i >= resta.size() || resta[i].startsWith(QLatin1Char('-'))) return o;
    o.usuari = resta.takeAt(i);
    o.csy = resta.removeAll(QLatin1String(kOpcioCsy)) > 0;
    o.valida = resta.isEmpty() && !o.usuari.trimmed().isEmpty();
    return o;
}

TResultatCodis EscriureCodisAcces(const QString& carpetaPrograma, const QString& nomFitxer, const QString& usuari,
                                  const QString& clau, bool csy) {
    TResultatCodis r;
    TFitxerIni ini;
    QStringList config, entorns;
    if (ini.Llegir(QDir(carpetaPrograma).filePath(configuracio::NomIni(nomFitxer)))) {
        config = ini.Seccio(QStringLiteral("Config"));
        entorns = ini.Seccio(QStringLiteral("Ent"));
    }
    const int idioma = configuracio::Idioma(configuracio::Valor(config, QStringLiteral("Idioma")));
    configuracio::TConnexioIni c;
    if (!configuracio::ConnexioIni(config, entorns, nomFitxer, carpetaPrograma, c)) {
        r.error = TextCodis(idioma, 33357) + QStringLiteral("\r\n") + TextCodis(idioma, 33356);
        return r;
    }
    if (usuari.isEmpty()) {
        r.error = TextCodis(idioma, 80606);
        return r;
    }
    if (clau.isEmpty()) {
        r.error = TextCodis(idioma, 80610);
        return r;
    }
    const TProgramaEstablert programa(carpetaPrograma, nomFitxer);
    TCodisBDComuns codis;
    codis.SetLlavorCodis(LlavorCodisConfigurada(config));
    const QString fitxer = QDir(carpetaPrograma).filePath(QString::fromLatin1(NomFitxerCodis));
    const QStringList parametres = c.Parametres(usuari, clau);
    const QStringList claus{clau};

    // The sign-in is tried first: nothing is written for codes the database
    // refuses, and nothing is opened for a name that no server holds. The
    // message says where the database is and the server's own reason; the
    // driver's whole report goes to the error log.
    std::unique_ptr<TConnexioBD> connexio;
    if (c.tipus != BD_SQLITE) {
        if (const TNomNoValid nom = TConnexioBD::NomNoValid(c.tipus, c.servidor, c.nomBD, c.port);
            nom != TNomNoValid::Cap) {
            r.error = TextCodis(idioma, 71112) + QStringLiteral("\r\n") +
                      configuracio::TextNomNoValid(idioma, nom, parametres);
            return r;
        }
        connexio = std::make_unique<TConnexioBD>(c.tipus, &parametres, nullptr, c.controladors, c.tempsEspera);
    }
    if (connexio && (!connexio->errors().isEmpty() || !connexio->connectada())) {
        r.error = configuracio::SenseClaus(TextCodis(idioma, 71112) + QStringLiteral("\r\n") +
                                               configuracio::TextFallada(idioma, c.tipus, connexio->motiuFallada(),
                                                                         parametres),
                                           claus);
        RegistrarError(QStringLiteral("PCodisAcces"), QStringLiteral("EscriureCodisAcces"), QStringLiteral("X00003"),
                       configuracio::SenseClaus(connexio->errors().texts().join(QStringLiteral(" | ")), claus),
                       QString(r.error).replace(QStringLiteral("\r\n"), QStringLiteral(" - ")));
        return r;
    }
    // A table another connection holds is waited for as the start-up waits
    // for it, within the INI file's bound: told once on the standard error;
    // stopped there (run out), nothing is written, and the failure says so.
    const TTempsBloqueigEstablert temps(c.tempsBloqueig);
    TInterficieOrdre ui;
    std::unique_ptr<TEsperesInici> esperes;
    if (connexio)
        esperes = std::make_unique<TEsperesInici>(*connexio, ui, [idioma](int n) { return TextCodis(idioma, n); });
    const auto esperaAcabada = [&](const QString& missatge) {
        if (!esperes || esperes->final() == TEsperesInici::Final::Cap) return false;
        r.error = missatge + QStringLiteral("\r\n") + configuracio::TextFallada(idioma, c.tipus, QString(), parametres) +
                  QStringLiteral("\r\n") + TextCodis(idioma, 80627);
        return true;
    };
    // Everything is checked before anything is written. On a server: that
    // this user can read what the start-up reads as it, and, when the csy
    // row is to be written (csy empty, naming this user, or --csy), that
    // the row can keep the user and password whole.
    bool escriureCsy = false;
    if (configuracio::TipusServidor(c.tipus)) {
        QString error;
        if (!LlegirTaulesInici(*connexio, idioma, error, esperes.get())) {
            if (!esperaAcabada(error)) r.error = configuracio::SenseClaus(error, claus);
            return r;
        }
        QString usuariCsy, clauCsy;
        TCapturaErrorsFil captura;
        const TCodisBDComuns::EstatCsy estat = codis.LlegirCsy(connexio.get(), usuariCsy, clauCsy);
        if (esperaAcabada(esperes->Missatge(QStringLiteral("csy")))) return r;
        if (estat == TCodisBDComuns::EstatCsy::Illegible) {
            r.error = configuracio::SenseClaus(TextCodis(idioma, 35000) + QStringLiteral(" CSY: ") + captura.missatge(),
                                               claus);
            return r;
        }
        escriureCsy = estat != TCodisBDComuns::EstatCsy::Llegida || usuariCsy == usuari || csy;
        if (escriureCsy) {
            r.error = CodisQueNoCaben(connexio.get(), codis, usuari, clau, idioma);
            if (esperaAcabada(esperes->Missatge(QStringLiteral("csy"))) || !r.error.isEmpty()) return r;
        }
    }
    // The workstation's code file; the one there was comes back when the csy
    // row cannot be written after it.
    TFitxerAnterior anterior(fitxer);
    TCodisBDComuns comprovacio;
    comprovacio.SetLlavorCodis(LlavorCodisConfigurada(config));
    if (!codis.EscriureFitxerCodis(usuari, clau) || !comprovacio.LlegirFitxerCodis() ||
        comprovacio.GetCodiUsuari() != usuari || comprovacio.GetClauUsuari() != clau) {
        r.error = TextCodis(idioma, 80611) + QStringLiteral(": ") + fitxer;
        anterior.Restaurar();
        return r;
    }
    r.fets << TextCodis(idioma, 80603) + QStringLiteral(": ") + fitxer;
    // The database user, on a server: written unless csy names another user
    // and no replacement was asked.
    if (configuracio::TipusServidor(c.tipus)) {
        if (!escriureCsy) {
            r.fets << TextCodis(idioma, 80605);
        } else if (!codis.EscriureCsy(connexio.get(), usuari, clau)) {
            const bool restaurat = anterior.Restaurar();
            if (restaurat) r.fets.clear();
            // A wait for the table that was stopped or ran out says so, and,
            // the code file there was being back, that nothing was written.
            if (!restaurat || !esperaAcabada(esperes->Missatge(QStringLiteral("csy"))))
                r.error = configuracio::SenseClaus(TextCodis(idioma, 80612) + QStringLiteral(": ") + codis.error(), claus);
            return r;
        } else {
            r.fets << TextCodis(idioma, 80604) + QStringLiteral(": ") + usuari;
        }
    }
    r.ok = true;
    return r;
}

int ExecutarCodisAcces(const TOrdreCodis& ordre) {
    const QString carpeta = QCoreApplication::applicationDirPath();
    const QString nom = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const int idioma = configuracio::IdiomaIni(QDir(carpeta).filePath(configuracio::NomIni(nom)));
    if (!ordre.valida) {
        EscriureSortida(stderr, TextCodis(idioma, 80606));
        return 1;
    }
    QString error;
    const QString clau = LlegirClauCodis(idioma, ordre.usuari, error);
    if (!error.isEmpty()) {
        EscriureSortida(stderr, error);
        return 1;
    }
    const TResultatCodis r = EscriureCodisAcces(carpeta, nom, ordre.usuari, clau, ordre.csy);
    for (const QString& fet : r.fets) EscriureSortida(stdout, fet);
    if (!r.ok) EscriureSortida(stderr, r.error);
    return r.ok ? 0 : 1;
}
