#include "updater/Barra.h"

#include "common/ConnexioBD.h"
#include "common/FitxerPrivat.h"
#include "updater/ComunsOmbrelix.h"
#include "updater/IdentityInsert.h"
#include "updater/Interpret.h"
#include "updater/LectorNuc.h"
#include "updater/MarcaExecucio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QThread>
#include <algorithm>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif
#include <exception>

namespace ombrelix {

namespace {

const QString kResultat = QStringLiteral("Resultat.log");
// The required version that means "no version stored yet".
const QString kSenseVersio = QStringLiteral("-");

// A whole number of seconds from the environment (0 or more, digits only);
// the default when the variable is not set or empty. A value that is not one
// is refused: false, with the text that names it.
bool SegonsEntorn(const char* variable, int& segons, QString& error) {
    const QString valor = qEnvironmentVariable(variable).trimmed();
    if (valor.isEmpty()) return true;
    bool ok = std::all_of(valor.cbegin(), valor.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int n = ok ? valor.toInt(&ok) : 0;
    if (ok) {
        segons = n;
        return true;
    }
    error = TextLiteralNucli(164) + QStringLiteral(": ") + QLatin1String(variable) + QLatin1Char('=') +
            qEnvironmentVariable(variable);
    return false;
}

// How long the tool waits: OMBRELIX_CONNECT_TIMEOUT and OMBRELIX_READ_TIMEOUT
// on a database server (seconds; reads and writes), OMBRELIX_LOCK_TIMEOUT for
// the locks others hold; the defaults when not set. False, with the text
// that names it, when one of them is not a number of seconds.
bool LlegirTempsEspera(TConnexioBD::TempsEspera& t, int& segonsBloqueig, QString& error) {
    const bool ok = SegonsEntorn("OMBRELIX_CONNECT_TIMEOUT", t.connexio, error) &&
                    SegonsEntorn("OMBRELIX_READ_TIMEOUT", t.lectura, error) &&
                    SegonsEntorn("OMBRELIX_LOCK_TIMEOUT", segonsBloqueig, error);
    t.escriptura = t.lectura;
    return ok;
}
const QString kFitxerVersio = QStringLiteral("MorvalitrenVer.txt");

// A log folder given on the command line: a real folder (not a link) that
// this user owns (or root, for a run as root) and that neither the group nor
// others may write to. Otherwise the number of the tool's text that says why.
int MotiuCarpetaDeLog(const QFileInfo& info) {
    if (info.isSymLink() || !info.isDir()) return 137;
#ifdef Q_OS_UNIX
    const uint usuari = ::geteuid();
    if (info.ownerId() != usuari && info.ownerId() != 0) return 138;
#endif
    if (info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)) return 139;
    return 0;
}

// The kind as the tool names it to its user: the MySQL/MariaDB kinds by the
// driver they go through, as the usage text says them.
QString NomTipus(int tipus) {
    if (tipus == BD_MYSQL_ODBC) return TextLiteralNucli(132);
    if (tipus == BD_MYSQL) return TextLiteralNucli(133);
    return NomTipusBD(tipus);
}

// The SQLite or Access file.
QString FitxerBD(int tipus, const QStringList& valors) {
    const QString cami = ValorLlista(valors, QStringLiteral("CAMI"));
    const QString base = ValorLlista(valors, QStringLiteral("BASE"));
    if (tipus == BD_ACCESS) return AmbBarra(cami) + base + QStringLiteral(".mdb");
    return QDir(cami).filePath(base);
}

// Where the database is, in the run's words, one line each: the SQLite or
// Access file; the server (with its port) and the database apart.
QStringList LlocBD(int tipus, const QStringList& valors) {
    return LlocBDPersona(tipus, ValorLlista(valors, QStringLiteral("SERV")),
                         ValorLlista(valors, QStringLiteral("PORT")), ValorLlista(valors, QStringLiteral("BASE")),
                         FitxerBD(tipus, valors), {TextLiteralNucli(148), TextLiteralNucli(149), TextLiteralNucli(150)});
}

// A MySQL/MariaDB server that refused the connection because it holds no
// database of that name (server error 1049), whichever driver asked.
bool BaseDeDadesAbsent(const TConnexioBD& connexio) {
    if (connexio.tipus() != BD_MYSQL_ODBC && connexio.tipus() != BD_MYSQL) return false;
    return TConnexioBD::CodisNatius(connexio.bd().lastError().nativeErrorCode()).contains(QLatin1String("1049"));
}

// The result file: created 0600 without following a link, emptied and written.
bool EscriurePrivat(const QString& cami, const QByteArray& contingut) {
    QFile f;
    if (!ObrirFitxerPrivat(f, cami, ModeFitxerPrivat::Truncar)) return false;
    return f.write(contingut) == contingut.size() && f.flush();
}

bool EscriureFitxer(const QString& cami, const QByteArray& contingut) {
    QSaveFile f(cami);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(contingut);
    return f.commit();
}

}  // namespace

QByteArray TextResultat(Resultat r) {
    switch (r) {
    case Resultat::OK: return QByteArrayLiteral("OK;");
    case Resultat::KO: return QByteArrayLiteral("KO;");
    case Resultat::NP: break;
    }
    return QByteArrayLiteral("NP;");
}

QByteArray TextFitxerVersio(const QString& versio) {
    return QByteArrayLiteral("[Morvalitren]\nVer=") + versio.toUtf8() + '\n';
}

TBarra::TBarra(TInterficieBarra& ui, const QStringList& arguments, const Camins& camins,
               const QString& clauEntorn)
    : ui_(ui), arguments_(arguments), camins_(camins), clauEntorn_(clauEntorn) {
    entorn_.progres = this;
    actiu_ = std::make_unique<TEntornActiu>(entorn_);
}

TBarra::~TBarra() {
    AlliberarCarpeta();
    identitat_.reset();
    espera_.reset();
    connexio_.reset();
    actiu_.reset();
}

int TBarra::PosicioPas(int n, int total) {
    if (total <= 0) return 100;
    const qint64 num = qint64(n) * 100 + 100;
    qint64 q = num / total;
    const qint64 r2 = 2 * (num % total);
    if (r2 > total || (r2 == total && (q % 2) != 0)) ++q;
    return int(q);
}

void TBarra::IniciarBarra(int posicio, int passos, int total) {
    posicio_ = posicio;
    passos_ = passos;
    total_ = total;
    comptador_ = 0;
    ui_.PosarProgres(posicio_);
}

void TBarra::Avancar() {
    posicio_ = PosicioPas(comptador_, total_);
    ++comptador_;
    ui_.PosarProgres(posicio_);
    ui_.ProcessarMissatges();
}

void TBarra::MostrarFase(const QString& text) {
    ui_.PosarFase(text);
    ui_.ProcessarMissatges();
}

void TBarra::MostrarPas(const QString& text) {
    ui_.PosarPas(text);
    ui_.ProcessarMissatges();
}

int TBarra::Executar() {
    opcions_ = LlegirParametres(arguments_, camins_.carpetaPrograma, camins_.carpetaTemporal,
                                clauEntorn_);
    valors_ = opcions_.valors;
    tipus_ = opcions_.tipus;
    versioRequerida_ = opcions_.versioRequerida;
    versioNova_ = opcions_.versioNova;
    entorn_.idioma = opcions_.idioma;
    entorn_.textos = TNucli::LiteralsInicials(opcions_.idioma);
    // A time-out that is not a number of seconds is refused, as any other
    // value the tool does not take, before anything is opened; the log
    // folder is waited for as long as the default says.
    QString errorEspera;
    const int bloqueigPerDefecte = entorn_.segonsBloqueig;
    if (!LlegirTempsEspera(tempsEspera_, entorn_.segonsBloqueig, errorEspera))
        entorn_.segonsBloqueig = bloqueigPerDefecte;
    PrepararCarpetaLog();
    if (carpetaAliena_) return Tancar();
    if (!errorEspera.isEmpty()) {
        Aturar(errorEspera);
        return Tancar();
    }

    // A complete command line never leads to a dialog: the tool then runs
    // unattended and stops with "NP;" when it cannot go on. Its script is
    // checked before the database is opened (a new SQLite file is not made
    // for a script that is not there or is not a script).
    const bool completa = opcions_.completa();
    bool connectat = false;
    if (!opcions_.valida)
        missatge_ = (opcions_.error.isEmpty() ? QString() : opcions_.error + QLatin1Char('\n')) +
                    TextSintaxi(arguments_, entorn_.textos);
    else if (completa) {
        if (!opcions_.nomesVersio && !LocalitzarNuc()) return Tancar();
        connectat = ProvarConnexio();
    }
    if (!connectat) {
        if (!completa && ui_.hiHaPantalla()) {
            interactiu_ = true;
            if (!DemanarConnexioInteractiva()) {
                Aturar(TextLiteralNucli(114));
                return Tancar();
            }
        } else {
            if (missatge_.isEmpty())
                missatge_ = TextLiteralNucli(107) + QLatin1Char('\n') +
                            TextSintaxi(arguments_, entorn_.textos);
            Aturar(missatge_);
            return Tancar();
        }
    }

    // Every statement of the tool waits for another connection's lock as
    // long as the run's lock wait says, then fails naming it.
    espera_ = std::make_unique<TEsperaBloqueig>(connexio_.get());

    if (opcions_.nomesVersio) {
        // Version-file mode: no script is run; "NP;" and exit code 0 once the file is written.
        QString versio;
        if (!LlegirVersio(versio)) return Tancar();
        aturat_ = true;
        resultat_ = Resultat::NP;
        if (EscriureFitxerVersio(versio)) {
            codi_ = SORTIDA_OK;
        } else {
            resultat_ = Resultat::KO;
            codi_ = SORTIDA_KO;
            Avisar(TextLiteralNucli(90) + QStringLiteral(": ") +
                   AmbBarra(camins_.carpetaActual) + kFitxerVersio);
        }
        return Tancar();
    }
    // A database the script is not for is refused at once, before the run
    // waits for it; the run checks again once it holds the database.
    if ((camiNuc_.isEmpty() && !LocalitzarNuc()) || !ComprovarVersio(true, nullptr)) return Tancar();
    ExecutarNuc();
    return Tancar();
}

void TBarra::PrepararCarpetaLog() {
    // The folder -l names: made only for this user when it is not there;
    // one that another user owns or others may write to is not used.
    // The reasons are the tool's own texts, in the run's language.
    QString carpeta = opcions_.carpetaLog;
    if (!carpeta.isEmpty()) {
        const QFileInfo info(QDir::cleanPath(carpeta));
        int motiu = 0;
        if (!info.exists() && !info.isSymLink()) {
            if (!AssegurarCarpetaPrivada(info.filePath())) motiu = 3;
        } else {
            motiu = MotiuCarpetaDeLog(info);
        }
        if (motiu != 0) {
            carpeta.clear();
            Avisar(TextLiteralNucli(108) + QStringLiteral(" :\n") + opcions_.carpetaLog + QStringLiteral(" (") +
                   TextLiteralNucli(motiu) + u')');
        }
    }
    // Otherwise a folder only this user can use, under the temporary folder
    // or the user's state folder; never the current folder.
    if (carpeta.isEmpty()) {
        carpeta = CarpetaPrivadaPrograma(QStringLiteral("ombrelix"), camins_.carpetaTemporal);
        if (carpeta.isEmpty()) Avisar(TextLiteralNucli(108) + QStringLiteral(": ") + TextLiteralNucli(140));
    }
    // One run at a time writes in a log folder (its run log, the result
    // file): another run that uses it is waited for, as long as the run's
    // lock wait says. When that wait runs out, the folder stays the other
    // run's: this one writes nothing in it, and stops.
    if (!carpeta.isEmpty() && !PrendreCarpeta(carpeta)) {
        carpetaAliena_ = true;
        Aturar(TextLiteralNucli(90) + QStringLiteral(": ") + TextLiteralNucli(155) + QStringLiteral(": ") +
               QDir::cleanPath(carpeta) + QStringLiteral(": ") + TextEsperaEsgotada());
        return;
    }
    entorn_.carpetaLog = AmbBarra(carpeta);
    // A result file left by an earlier run must not speak for this one. One
    // that a run using the folder when this one started has left is that
    // run's, which its installer may be reading: it stays until this run
    // runs its script (ExecutarNuc) or writes its own result.
    if (!carpeta.isEmpty() && !carpetaEsperada_) QFile::remove(CamiResultat());
}

bool TBarra::PrendreCarpeta(const QString& carpeta) {
#ifdef Q_OS_UNIX
    // A lock on the folder itself (no file of its own), let go when the
    // process ends however it ends. A folder that cannot take it is used
    // as it is.
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return true;
    // The wait is one of the run's waits for the locks others hold, which
    // share its bound.
    const qint64 maxim = MsEsperaRestant();  // -1: for ever
    QElapsedTimer rellotge;
    rellotge.start();
    const auto acabar = [&](bool presa) {
        AnotarEspera(rellotge.elapsed());
        if (presa)
            carpetaPresa_ = fd;
        else
            ::close(fd);
        return presa;
    };
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return acabar(true);
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            ::close(fd);
            return true;
        }
        if (!carpetaEsperada_) {
            carpetaEsperada_ = true;
            DirEspera(TextLiteralNucli(155) + QStringLiteral(": ") + QDir::cleanPath(carpeta));
        }
        if (maxim >= 0 && rellotge.elapsed() >= maxim) return acabar(false);
        QThread::msleep(maxim >= 0 ? std::clamp<qint64>(maxim - rellotge.elapsed(), 1, 100) : 100);
    }
#else
    Q_UNUSED(carpeta);
    return true;
#endif
}

void TBarra::AlliberarCarpeta() {
#ifdef Q_OS_UNIX
    if (carpetaPresa_ >= 0) ::close(carpetaPresa_);
#endif
    carpetaPresa_ = -1;
}

QString TBarra::CamiResultat() const { return entorn_.carpetaLog + kResultat; }

bool TBarra::ProvarConnexio() {
    missatge_.clear();
    connexio_.reset();
    entorn_.connexio = nullptr;
    entorn_.novaConnexio = nullptr;

    TLlistaErrors errors;
    // A SQLite file that is not there would be created empty; when a version
    // is to be read from it, a missing file is a mistyped path.
    const QString fitxer = FitxerBD(tipus_, valors_);
    auto llegida = [](const QString& v) { return !v.isEmpty() && v != kSenseVersio; };
    const bool versioLlegida = llegida(versioRequerida_) || std::any_of(versionsNuc_.begin(), versionsNuc_.end(), llegida) ||
                               opcions_.nomesVersio;
    // A server or database name that no server holds opens nothing: the
    // driver would read its separators as more options; nor does a port
    // that is not one (the INI file's or the dialog's), never read as the
    // default.
    const QString servidor = ValorLlista(valors_, QStringLiteral("SERV"));
    const QString base = ValorLlista(valors_, QStringLiteral("BASE"));
    const QString port = ValorLlista(valors_, QStringLiteral("PORT"));
    if (const TNomNoValid nom = TConnexioBD::NomNoValid(tipus_, servidor, base, port); nom != TNomNoValid::Cap) {
        missatge_ = TextLiteralNucli(106) + QLatin1Char('\n') +
                    (nom == TNomNoValid::Servidor ? TextLiteralNucli(152) + QStringLiteral(": ") + servidor
                     : nom == TNomNoValid::Base   ? TextLiteralNucli(153) + QStringLiteral(": ") + base
                                                  : TextLiteralNucli(157) + QStringLiteral(": ") + port);
        return false;
    }
    // A database that is not there is named as missing, first.
    bool absent = false;
    QString motiu;
    if (tipus_ == BD_SQLITE && versioLlegida && !QFileInfo(fitxer).isFile()) {
        absent = true;
    } else {
        auto c = std::make_unique<TConnexioBD>(tipus_, &valors_, &errors, TConnexioBD::Controladors(),
                                               tempsEspera_);
        if (errors.isEmpty()) {
            connexio_ = std::move(c);
            entorn_.connexio = connexio_.get();
            // Another connection like it, should the run lose this one.
            entorn_.novaConnexio = [tipus = tipus_, valors = valors_,
                                    temps = tempsEspera_]() -> std::unique_ptr<TConnexioBD> {
                TLlistaErrors errors;
                auto c = std::make_unique<TConnexioBD>(tipus, &valors, &errors, TConnexioBD::Controladors(), temps);
                return errors.isEmpty() ? std::move(c) : nullptr;
            };
            return true;
        }
        absent = BaseDeDadesAbsent(*c);
        motiu = c->motiuFallada();
    }

    // In the tool's words: the kind, where the database is and the server's
    // own reason (never the connection's step tags or Qt's words).
    missatge_ = TextLiteralNucli(106) + QLatin1Char('\n');
    // A server's database by its name: the server comes on its own line.
    if (absent)
        missatge_ += TextLiteralNucli(136) + QStringLiteral(": ") +
                     (tipus_ == BD_SQLITE || tipus_ == BD_ACCESS ? fitxer : base) + QLatin1Char('\n');
    missatge_ += NomTipus(tipus_) + QLatin1Char('\n') + LlocBD(tipus_, valors_).join(QLatin1Char('\n'));
    if (!motiu.isEmpty()) missatge_ += QLatin1Char('\n') + TextLiteralNucli(151) + QStringLiteral(": ") + motiu;
    return false;
}

bool TBarra::DemanarConnexioInteractiva() {
    QStringList ini;
    if (LlegirIni(camins_.ini, ini)) valors_ = CombinarAmbIni(ini, opcions_);
    for (;;) {
        if (!ui_.DemanarConnexio(valors_, missatge_)) return false;
        versioRequerida_ = ValorLlista(valors_, QStringLiteral("AVER"));
        versioNova_ = ValorLlista(valors_, QStringLiteral("NVER"));
        tipus_ = AssignarTipusBD(ValorLlista(valors_, QStringLiteral("TIPBD")));
        const bool ok = ProvarConnexio();
        if (!DesarIni(camins_.ini, valors_))
            Avisar(TextLiteralNucli(90) + QStringLiteral(": ") + camins_.ini);
        if (ok) return true;
        // The dialog comes back with the failure, until the person cancels.
    }
}

bool TBarra::EscriureFitxerVersio(const QString& versio) {
    return EscriureFitxer(AmbBarra(camins_.carpetaActual) + kFitxerVersio, TextFitxerVersio(versio));
}

bool TBarra::LlegirVersio(QString& versio, bool* ambTaules, std::optional<QString>* marca) {
    const TVersioBD llegida = LlegirVersioBD();
    if (!llegida.llegida) {
        Aturar(TextLiteralNucli(141) + QStringLiteral(": ") + llegida.error);
        return false;
    }
    versio = llegida.versio;
    if (ambTaules) *ambTaules = llegida.ambTaules;
    if (marca) *marca = llegida.marca;
    return true;
}

bool TBarra::LocalitzarNuc() {
    QString nuc = opcions_.nuc;
    if (!nuc.isEmpty())
        nuc = nuc.contains(QLatin1Char('/')) ? QDir::current().absoluteFilePath(nuc)
                                             : AmbBarra(camins_.carpetaPrograma) + nuc;
    const QString carpetaInicial = opcions_.nuc.contains(QLatin1Char('/'))
                                       ? QFileInfo(opcions_.nuc).path()
                                       : QString();
    const QString filtre = TextLiteralNucli(109) + QStringLiteral(" (*.nuc);;") +
                           TextLiteralNucli(110) + QStringLiteral(" (*)");
    while (nuc.isEmpty() || !QFileInfo(nuc).isFile()) {
        if (!interactiu_) {
            Aturar(nuc.isEmpty() ? TextLiteralNucli(113)
                                 : TextLiteralNucli(112) + QStringLiteral(": ") + nuc);
            return false;
        }
        const QString triat = ui_.DemanarNuc(carpetaInicial, QFileInfo(nuc).fileName(), filtre);
        if (triat.isEmpty()) {
            Aturar(TextLiteralNucli(114));
            return false;
        }
        nuc = triat;
    }
    camiNuc_ = QFileInfo(nuc).absoluteFilePath();
    entorn_.carpetaNuc = AmbBarra(QFileInfo(camiNuc_).absolutePath());
    // Nothing is run from a file that is not a text script; the lines read
    // here are the ones the run runs.
    switch (LlegirNuc(camiNuc_, liniesNuc_)) {
    case LecturaNuc::Llegit: versionsNuc_ = VersionsRequeridesNuc(liniesNuc_); return true;
    case LecturaNuc::NoText: Aturar(TextLiteralNucli(122) + QStringLiteral(": ") + camiNuc_); return false;
    case LecturaNuc::NoLlegible: break;
    }
    Aturar(TextLiteralNucli(112) + QStringLiteral(": ") + camiNuc_);
    return false;
}

bool TBarra::ComprovarVersio(bool previa, TInterpret* interpret) {
    // The command line's -v and the script's own lines: each must hold.
    QStringList requerides = versionsNuc_;
    if (!versioRequerida_.isEmpty()) requerides.prepend(versioRequerida_);
    // Where the run holds the database, a run under way is read too when
    // this one stores a version.
    if (requerides.isEmpty() && (previa || versioNova_.isEmpty())) return true;
    // A database without a stored version does not pass a version check,
    // except the check "-": no version yet. One that cannot be read passes none.
    QString versio;
    bool ambTaules = false;
    std::optional<QString> text;
    if (!LlegirVersio(versio, &ambTaules, &text)) return false;
    // A run of this very command (the same script storing the same version)
    // that stopped midway left its mark: this one goes on from there.
    const std::optional<TMarcaExecucio> marca = text ? TMarcaExecucio::DeText(*text) : std::nullopt;
    const bool propia = marca && !versioNova_.isEmpty() && marca->empremta == EmpremtaOrdre(liniesNuc_, versioNova_);
    for (const QString& requerida : std::as_const(requerides)) {
        if (!requerida.isEmpty() && versio == requerida) continue;
        if (requerida == kSenseVersio && versio.isEmpty()) {
            // "-" is a new database. One that holds tables but no version is
            // one whose building stopped midway (or that is not this
            // system's): running the script again would make its tables
            // twice and insert its rows twice, unless it is this very
            // command's build, which goes on where it stopped. Before the
            // run holds the database, it may also be one that another run is
            // building: only the check the run makes once it holds it tells.
            if (!ambTaules || previa || propia) continue;
            Aturar(TextLiteralNucli(142) + QStringLiteral(": ") +
                   (tipus_ == BD_SQLITE || tipus_ == BD_ACCESS ? FitxerBD(tipus_, valors_)
                                                               : LlocBD(tipus_, valors_).join(QStringLiteral(", "))));
            return false;
        }
        // Started while another run used the log folder, and that run (or
        // one before it) has stored the very version this one was to store:
        // what this run was started for is done. The result and the log of
        // the run that did it stay in the folder for the installer that
        // reads them; this run's exit code and its message say that it did
        // nothing.
        if (previa && carpetaEsperada_ && !versioNova_.isEmpty() && versio == versioNova_) carpetaAliena_ = true;
        QString motiu = TextLiteralNucli(117) + QStringLiteral(": [%1] <> [%2]").arg(versio, requerida);
        if (!carpetaAliena_ && !versioNova_.isEmpty() && versio == versioNova_)
            motiu += QLatin1Char('\n') + TextLiteralNucli(179);
        Aturar(motiu);
        return false;
    }
    if (previa) return true;
    std::optional<std::pair<int, int>> represa;
    if (text && !(marca && marca->Inicial())) {
        // A run that stopped with lines failed in a phase it stored, or
        // among schema statements that the server commits one by one,
        // cannot be finished; one of another command is that command's to
        // finish. Nothing is written.
        if (!propia) {
            Aturar(TextLiteralNucli(178));
            return false;
        }
        if (marca->estat != TMarcaExecucio::Estat::EnCurs) {
            Aturar(TextLiteralNucli(marca->estat == TMarcaExecucio::Estat::AmbErrors ? 174 : 175));
            return false;
        }
        represa = std::pair{marca->fase, marca->linia};
    }
    if (interpret) interpret->PosarEstatInicial(versio, text, represa);
    return true;
}

void TBarra::ExecutarNuc() {
    // From here on the result file in the folder speaks for this run.
    if (carpetaEsperada_ && !entorn_.carpetaLog.isEmpty()) QFile::remove(CamiResultat());
    identitat_ = std::make_unique<TIdentityInsert>(connexio_.get());
    entorn_.identitat = identitat_.get();
    ui_.MostrarFinestra(TextLiteralNucli(51));
    comptador_ = 0;
    ui_.EnCurs(true);
    ui_.ProcessarMissatges();

    bool ok = false;
    QString excepcio;
    QStringList avisos;
    try {
        const std::unique_ptr<TInterpret> interpret = CrearInterpret();
        // The new version is the run's last write, in the transaction of its
        // last phase, stored only by a run that went well; each phase before
        // keeps the mark of where the run stands in its own.
        if (!versioNova_.isEmpty())
            interpret->PosarVersioNova(versioNova_, EmpremtaOrdre(liniesNuc_, versioNova_),
                                       [this] { return GravarVersio(); });
        // The stored version is read again where the run holds the
        // database: of two runs at once, the second reads what the first
        // stored.
        TInterpret* i = interpret.get();
        interpret->PosarComprovacio([this, i] { return ComprovarVersio(false, i); });
        ok = interpret->Executar(camiNuc_, liniesNuc_);
        avisos = interpret->avisos();
    } catch (const std::exception& e) {
        excepcio = QString::fromLocal8Bit(e.what());
    } catch (...) {
        excepcio = QStringLiteral("?");
    }
    if (!excepcio.isEmpty()) {
        if (entorn_.registre.obert()) {
            entorn_.registre.EscriureLog(TextLiteralNucli(90) + QStringLiteral(": ") + excepcio);
            entorn_.registre.Acabar(TextLiteralNucli(76));
        }
        ok = false;
    }
    entorn_.registre.Tancar();
    ui_.EnCurs(false);
    // Refused by the check the run made once it held the database: nothing
    // was written, and the tool has said why ("NP;").
    liniesNuc_.clear();
    if (aturat_) return;

    for (const QString& avis : std::as_const(avisos)) Avisar(avis);
    resultat_ = ok ? Resultat::OK : Resultat::KO;
    codi_ = ok ? SORTIDA_OK : SORTIDA_KO;
    if (!ok) Avisar(TextLiteralNucli(76));
}

void TBarra::Aturar(const QString& motiu) {
    aturat_ = true;
    resultat_ = Resultat::NP;
    codi_ = SORTIDA_NP;
    Avisar(motiu);
    if (carpetaAliena_) {
        if (!entorn_.carpetaLog.isEmpty()) Avisar(TextLiteralNucli(156));
        return;
    }
    // When a script was named, its run log says why nothing was run (the
    // log the run has open, when the run itself refused).
    const QString nuc = !camiNuc_.isEmpty() ? camiNuc_ : opcions_.nuc;
    if (entorn_.registre.obert()) {
        entorn_.registre.EscriureLog(motiu);
    } else if (!nuc.isEmpty()) {
        TRegistreExecucio registre;
        if (registre.Obrir(CamiRegistre(nuc))) registre.EscriureLog(motiu);
    }
}

void TBarra::Avisar(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (interactiu_) ui_.MostrarMissatge(text);
}

bool TBarra::GravarVersio() {
    if (GravarVersioBD(versioNova_)) return true;
    const QString text = TextLiteralNucli(90) + QStringLiteral(": cfg 92 Versio = ") + versioNova_;
    EscriureLog(text);
    Avisar(text);
    return false;
}

int TBarra::Tancar() {
    if (!carpetaAliena_ &&
        (entorn_.carpetaLog.isEmpty() || !EscriurePrivat(CamiResultat(), TextResultat(resultat_))))
        Avisar(TextLiteralNucli(90) + QStringLiteral(": ") + CamiResultat());
    // The folder is for the next run once its result is there.
    AlliberarCarpeta();

    entorn_.identitat = nullptr;
    identitat_.reset();  // switches identity insert off
    espera_.reset();
    entorn_.connexio = nullptr;
    connexio_.reset();
    ui_.AmagarFinestra();
    return codi_;
}

}  // namespace ombrelix
