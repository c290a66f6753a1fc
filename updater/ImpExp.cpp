#include "updater/ImpExp.h"

#include "common/Cadenes.h"
#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "updater/ComunsOmbrelix.h"
#include "updater/ConsultaOmbrelix.h"
#include "updater/Entorn.h"
#include "updater/EsquemaOracle.h"
#include "updater/ExecutorEsquema.h"
#include "updater/LectorNuc.h"
#include "updater/OrdresEsquema.h"
#include "updater/OrdresRegistre.h"
#include "updater/OrdresSentencia.h"
#include "updater/Transaccio.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <optional>
#include <utility>

namespace ombrelix {

namespace {

const QString kMarcador = QStringLiteral("@@A[");

TProgres* Progres() { return Entorn().progres; }

void MostrarFase(int text) {
    if (Progres()) Progres()->MostrarFase(TextLiteralNucli(text));
}

void IniciarBarra(int total) {
    if (Progres()) Progres()->IniciarBarra(0, 1, total);
}

int TipusBD() { return Entorn().connexio ? Entorn().connexio->tipus() : BD_CAP; }

// What the log adds to a transaction's failure when another connection's
// lock outlasted the run's wait.
QString AmbEspera(const QString& error, bool esperaEsgotada) {
    if (!esperaEsgotada) return error;
    return (error.isEmpty() ? QString() : error + QStringLiteral(": ")) + TextEsperaEsgotada();
}

}  // namespace

// A phase's transaction with a savepoint per line, when the database allows
// it; otherwise every statement stands on its own. A transaction that the
// database allows but that cannot begin fails the phase: its lines do not run
// without their savepoints. What the phase logs while its transaction is open
// is held until it is committed, so that the log tells only what was stored:
// a commit that fails logs that alone. When the database undoes the whole
// transaction under a line (a deadlock, or a lock wait that the server
// answers so), the line's savepoint is gone: the phase ends there, failed,
// nothing more of it runs, and what it held for the log is not written;
// the log names the line, says that the phase was undone, and why. When the
// connection was lost under the line, the phase is undone once the server
// ends the run's session, which the run makes sure of first (TImpExp::
// AcabarSessio); until then the log says no more than that it will be.
class TTransaccioFase {
public:
    TTransaccioFase(TImpExp& ie, bool activa) : ie_(ie), activa_(activa) { Iniciar(); }
    ~TTransaccioFase() {
        if (retingut_) Entorn().registre.Alliberar(!desfeta_);
    }
    TTransaccioFase(const TTransaccioFase&) = delete;
    TTransaccioFase& operator=(const TTransaccioFase&) = delete;
    bool activa() const { return activa_; }
    // False when the phase's transaction should be there and is not.
    bool iniciada() const { return !activa_ || fase_.has_value(); }
    // True once the database has undone the whole phase.
    bool desfeta() const { return desfeta_; }
    // The database's reason when the transaction did not begin.
    const QString& error() const { return error_; }
    // Commits. NoDesat (after a rollback, and logged) when the commit
    // failed, the transaction was not there or the database had undone it;
    // a server's COMMIT that failed (its wait for another connection's lock
    // ran out, which undid it) is told as a phase not stored, and where the
    // same command goes on. Incert (logged with the reason) when the
    // connection was lost while the COMMIT ran: what the phase held for the
    // log is written then, since it may stand. Without a transaction (the
    // statements stood on their own), Desat.
    TResultatCanvi Confirmar() {
        if (desfeta_) {
            InformarDesfeta();
            return TResultatCanvi::NoDesat;
        }
        if (!fase_) return activa_ ? TResultatCanvi::NoDesat : TResultatCanvi::Desat;
        const TResultatCanvi r = fase_->Confirmar();
        const QString error = AmbEspera(fase_->error(), fase_->esperaEsgotada());
        fase_.reset();
        Entorn().registre.Alliberar(r != TResultatCanvi::NoDesat);
        retingut_ = false;
        if (r != TResultatCanvi::Desat)
            EscriureLog(TextLiteralNucli(90) + QStringLiteral(": COMMIT") +
                        (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
        if (r == TResultatCanvi::NoDesat) {
            if (TipusBD() == BD_SQLITE)
                EscriureLog(TextLiteralNucli(76));
            else
                DirNoDesada(168, error, true);
        }
        return r;
    }
    // Undoes the phase whose certifying write (que) failed: nothing of it
    // is stored, and the log says so, with the database's reason, in place
    // of what the phase held.
    void Abandonar(const QString& que) {
        if (retingut_) Entorn().registre.Alliberar(false);
        retingut_ = false;
        const QString motiu = fallades_.missatge(fallades_.nombre() - 1);
        if (fase_) fase_->Desfer();
        fase_.reset();
        desfeta_ = true;
        EscriureLog(TextLiteralNucli(90) + QStringLiteral(": ") + que +
                    (motiu.isEmpty() ? QString() : QStringLiteral(": ") + motiu));
        DirNoDesada(168, motiu);
    }
    // Begins the phase's transaction again after a commit (a statement that
    // the database commits on its own runs between the two); false when it
    // did not begin.
    bool Reiniciar() {
        Iniciar();
        return iniciada();
    }
    // Runs one line under its own savepoint: undone when it fails. A line
    // whose savepoint cannot be set does not run, nor does any line once the
    // phase is undone.
    template <class Accio>
    bool Linia(Accio accio, const QString& linia = QString()) {
        if (!activa_) return accio();
        if (!fase_) return false;
        const qsizetype fallades = fallades_.nombre();
        TTransaccio punt;
        if (!punt.iniciada()) return false;
        const bool fet = accio();
        if (fet ? punt.Confirmar() == TResultatCanvi::Desat : punt.Desfer()) return fet;
        Desfeta(fallades, punt.error(), linia);
        return false;
    }
    // The statements that have failed in the phase so far.
    qsizetype fallades() const { return fallades_.nombre(); }
    // A savepoint set when fallades() said desDe is gone: the database has
    // undone the whole transaction (or will, once it ends the session of a
    // lost connection). What remains of it is rolled back; the reason is
    // the first statement that failed since, else the savepoint's; linia is
    // the line under which it went.
    void Desfeta(qsizetype desDe, const QString& errorPunt, const QString& linia = QString()) {
        if (desfeta_ || !fase_) return;
        desfeta_ = true;
        motiu_ = fallades_.missatge(desDe);
        // No line failed since: the savepoint's own failure says why, in
        // the run's words (a lost connection told as such).
        if (motiu_.isEmpty()) motiu_ = MotiuFallada(errorPunt);
        liniaDesfeta_ = linia;
        fase_->Desfer();
        fase_.reset();
    }

private:
    void Iniciar() {
        fase_.reset();
        if (!activa_) return;
        fase_.emplace();
        if (!fase_->iniciada()) {
            error_ = AmbEspera(fase_->error(), fase_->esperaEsgotada());
            fase_.reset();
            return;
        }
        Entorn().registre.Retenir();
        retingut_ = true;
    }
    // What the phase held for the log, and what it logged after it was
    // undone, is dropped; the log names the line under which it was undone
    // and says that the phase was, and why.
    void InformarDesfeta() {
        if (!retingut_) return;
        Entorn().registre.Alliberar(false);
        retingut_ = false;
        if (!liniaDesfeta_.isEmpty()) EscriureLog(TextLiteralNucli(90) + QStringLiteral(": ") + liniaDesfeta_);
        EscriureLog(TextLiteralNucli(90) + QStringLiteral(": ") + motiu_);
        DirNoDesada(154, motiu_);
    }
    // Says, in the log and on the standard error, that nothing of the phase
    // is stored (text perDefecte while the connection holds), and that the
    // run failed; with represa, that the same command goes on from what is
    // stored. Once the connection is lost, the server undoes the phase when
    // it ends the run's session, which it may still be running: the run
    // ends it first; the same command then goes on from what is stored.
    void DirNoDesada(int perDefecte, const QString& motiu, bool represa = false) {
        // A failure that says the connection was lost marks it so (and the
        // run says it once), whichever statement it came from.
        TConnexioBD* c = Entorn().connexio;
        QStringList dit;
        if (c && (c->perduda() || AvisarPerdua(motiu))) {
            QString perque;
            dit << TextLiteralNucli(ie_.AcabarSessio(perque) ? 176 : 177);
            represa = true;
        } else {
            dit << TextLiteralNucli(perDefecte);
        }
        // Only a run that keeps marks goes on from them (without one the
        // same command runs the whole script again).
        if (represa && !ie_.empremta_.isEmpty()) dit << TextLiteralNucli(170);
        ie_.Avisar(dit);
        EscriureLog(TextLiteralNucli(76));
    }

    TImpExp& ie_;
    bool activa_;
    std::optional<TTransaccio> fase_;
    bool retingut_ = false;  // the phase's hold of the log is open
    bool desfeta_ = false;
    QString error_, motiu_, liniaDesfeta_;
    TFalladesConsulta fallades_;
};

namespace {

// Named locks of a MySQL/MariaDB server, one per database (their names
// hold the database's, hashed, within the 64 characters a name may have).
// A run of the tool holds its own from the reading of the stored version to
// its end, so that another run on the same database waits and then reads
// what this one stored.
const QString kNomExecucio = QStringLiteral("CONCAT('ombrelix_', MD5(COALESCE(DATABASE(), '')))");
// The numbering turn, which the roster program takes before it numbers new
// records. SQLite needs neither: the run's one transaction takes the write
// lock at its start.
const QString kNomTorn = QStringLiteral("CONCAT('morvalitren_num_', MD5(COALESCE(DATABASE(), '')))");

// Whether the script makes records that phase 4 numbers ("VALUES (@" and
// NOUREG lines); a line that only looks like one counts as well.
bool NumeraRegistres(const QStringList& linies) {
    for (const QString& linia : linies) {
        if (linia.contains(QLatin1String("VALUES (@"))) return true;
        const QStringList p = TImpExp::ParaulesOrdre(linia, 2);
        if (p.size() >= 2 && p[0].compare(QLatin1String("NOUREG"), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Lines of one optimistic batch: run under one savepoint; when one fails, the
// batch is undone and its lines run again one by one, each under its own.
constexpr int kMidaLot = 256;
}  // namespace

TImpExp::TImpExp() : midaLot_(kMidaLot) {
    // SQLite keeps what each savepoint must be able to undo in memory, not
    // in a temporary file written page by page.
    if (TipusBD() == BD_SQLITE) QSqlQuery(Entorn().connexio->bd()).exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
}

TImpExp::~TImpExp() = default;

QStringList TImpExp::Paraules(const QString& linia) { return TrossejarTrim(linia, QStringLiteral(" "), true, false); }

QStringList TImpExp::ParaulesOrdre(const QString& linia, int maxim) {
    return PrimeresParaules(QStringView(linia).left(100), maxim);
}

QStringList TImpExp::PrimeresParaules(QStringView linia, int maxim) {
    QList<QStringView> vistes(maxim);
    QStringList paraules;
    const int n = PrimeresParaules(linia, vistes.data(), maxim);
    for (int i = 0; i < n; ++i) paraules << vistes[i].toString();
    return paraules;
}

int TImpExp::PrimeresParaules(QStringView linia, QStringView* paraules, int maxim) {
    auto blanc = [](QChar c) { return c.unicode() <= 32; };
    int n = 0;
    qsizetype inici = 0;
    while (n < maxim) {
        while (inici < linia.size() && linia.at(inici) == u' ') ++inici;
        if (inici >= linia.size()) break;
        qsizetype fi = linia.indexOf(u' ', inici);
        if (fi < 0) fi = linia.size();
        qsizetype a = inici, b = fi;
        while (a < b && blanc(linia.at(a))) ++a;
        while (b > a && blanc(linia.at(b - 1))) --b;
        if (b > a) paraules[n++] = linia.mid(a, b - a);
        inici = fi;
    }
    return n;
}

TExecutorEsquema& TImpExp::ExecutorEsquema() {
    if (executor_) return *executor_;
    if (!executorConnexio_) executorConnexio_ = ExecutorConnexio(Entorn().connexio);
    return *executorConnexio_;
}

void TImpExp::EstablirExecutorEsquema(TExecutorEsquema* executor, int tipus) {
    executor_ = executor;
    tipusEsquema_ = executor ? tipus : -1;
}

int TImpExp::TipusEsquema() const { return tipusEsquema_ >= 0 ? tipusEsquema_ : TipusBD(); }

bool TImpExp::ReferSequencies() { return RepararSequencies(ExecutorEsquema()); }

void TImpExp::EscriureLog(const QString& text) { Entorn().registre.EscriureLog(text); }

void TImpExp::Avisar(const QStringList& linies) {
    for (const QString& linia : linies) EscriureLog(linia);
    avisos_ << linies;
}

void TImpExp::Avancar() {
    if (Progres()) Progres()->Avancar();
}

void TImpExp::AssignarIdElement(const QString& numero, int id) {
    if (!idsElements_.contains(numero)) idsElements_.insert(numero, id);
}

// ---- markers, aliases, column lists ----------------------------------------

int TImpExp::LidIdPerCodi(int llista, const QString& codi) {
    TConsulta q(Entorn().connexio);
    q.Param.Camps = {QStringLiteral("LidId")};
    q.Param.Taules = {QStringLiteral("lid")};
    q.Param.Condicions = {QStringLiteral("LidLis = ") + QString::number(llista), QStringLiteral("LidAlt = :_LidAlt")};
    q.AfegirParametre(QStringLiteral("_LidAlt"), codi, u'S');
    if (!q.Executar() || !q.Resultat() || q.Resultat()->Eof()) return -1;
    return q.Resultat()->Valor(0).toInt();
}

QString TImpExp::ResoldreMarcadors(const QString& linia) {
    if (!linia.contains(kMarcador)) return linia;
    QString resultat;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype inici = linia.indexOf(kMarcador, pos);
        const qsizetype fi = inici < 0 ? -1 : linia.indexOf(u']', inici + kMarcador.size());
        if (fi < 0) break;
        resultat += linia.mid(pos, inici - pos);
        const QStringList parts = linia.mid(inici + kMarcador.size(), fi - inici - kMarcador.size()).split(u',');
        if (parts.size() == 2) {
            bool numero = false;
            const int llista = parts[0].trimmed().toInt(&numero);
            resultat += QString::number(numero ? LidIdPerCodi(llista, parts[1]) : -1);
        }
        pos = fi + 1;
    }
    return resultat + linia.mid(pos);
}

void TImpExp::LlegirAlies(const QString& linia, QString& error) {
    error.clear();
    const QStringList paraules = Paraules(linia);
    if (paraules.size() < 3) {
        error = TextLiteralNucli(88) + QStringLiteral(": ") + linia;
        return;
    }
    const QString nom = paraules[1].toUpper();
    if (!alies_.contains(nom)) alies_.insert(nom, paraules[2].toUpper());
}

QString TImpExp::NomAlies(const QString& nom) const {
    const QString majuscules = nom.toUpper();
    return alies_.value(majuscules, majuscules);
}

void TImpExp::LlegirColsTaula(const QString& linia, QString& error) {
    error.clear();
    const QStringList paraules = Paraules(linia);
    const qsizetype obre = linia.indexOf(u'(');
    const qsizetype tanca = obre < 0 ? -1 : linia.indexOf(u')', obre);
    if (paraules.size() < 3 || tanca < 0) {
        error = TextLiteralNucli(89) + QStringLiteral(": ") + linia;
        return;
    }
    const QString taula = paraules[1].toLower();
    if (!columnesInsert_.contains(taula))
        columnesInsert_.insert(taula,
                               TrossejarTrim(linia.mid(obre + 1, tanca - obre - 1), QStringLiteral(","), true, true));
}

QStringList TImpExp::ColumnesInsert(const QString& taula) const { return columnesInsert_.value(taula.toLower()); }

int TImpExp::PosicioColumna(const QString& taula, const QString& columna) const {
    const QStringList columnes = ColumnesInsert(taula);
    for (qsizetype i = 0; i < columnes.size(); ++i)
        if (columnes[i].compare(columna, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

const TColumnesTaula& TImpExp::LlegirColumnes(const QString& taula) {
    auto it = cataleg_.find(taula);
    if (it == cataleg_.end()) it = cataleg_.insert(taula, LlegirCataleg(Entorn().connexio, taula));
    return *it;
}

// ---- the run ----------------------------------------------------------------

void TImpExp::Usar(Grup& grup, const QString& error) {
    grup.usat = true;
    if (!error.isEmpty()) grup.errors << error;
}

void TImpExp::LiniaAmbPunt(TTransaccioFase& t, Grup& grup, const QString& linia, const AccioLinia& accio) {
    QString error;
    const bool fet = t.Linia(
        [&] {
            accio(error);
            return error.isEmpty();
        },
        linia);
    // A line that did not run (no savepoint) or whose savepoint did not hold.
    if (!fet && error.isEmpty()) error = TextLiteralNucli(90) + QStringLiteral(": ") + linia;
    Usar(grup, error);
}

bool TImpExp::ExecutarOptimista(Pendent& p) {
    QString error;
    optimista_ = true;
    retenir_ = p.retenir;
    const qint64 fila = preparades_.filesRebudes();
    // A line that is not an INSERT runs after the rows held before it.
    if (retenir_ || preparades_.Enviar())
        p.accio(error);
    else
        error = QStringLiteral("?");
    optimista_ = retenir_ = false;
    p.fila = preparades_.filesRebudes() > fila ? fila : -1;
    return error.isEmpty();
}

void TImpExp::LiniaEnLot(TTransaccioFase& t, Grup& grup, const QString& linia, AccioLinia accio, bool acumulable) {
    if (!t.activa() || !t.iniciada() || midaLot_ <= 1) {
        LiniaAmbPunt(t, grup, linia, accio);
        return;
    }
    if (lot_.isEmpty()) {
        puntLot_ = std::make_unique<TTransaccio>();
        if (!puntLot_->iniciada()) {
            puntLot_.reset();
            LiniaAmbPunt(t, grup, linia, accio);
            return;
        }
        colIdLot_ = colId_;
        falladesLot_ = t.fallades();
        lot_.reserve(midaLot_);
        // What the batch's lines would log stays aside until the batch holds.
        Entorn().registre.Retenir();
    }
    lot_.append({&grup, linia, std::move(accio), acumulable, -1});
    if (!ExecutarOptimista(lot_.last())) {
        // Rows held for earlier lines failed with this one's or before it:
        // which line failed is not known.
        if (preparades_.fallat())
            RepetirSenseRetenir(t);
        else
            RepetirLot(t);
        return;
    }
    if (lot_.size() >= midaLot_) TancarLot(t);
}

void TImpExp::TancarLot(TTransaccioFase& t) {
    if (lot_.isEmpty()) return;
    if (!preparades_.Enviar()) {
        RepetirSenseRetenir(t);
        return;
    }
    const bool ok = puntLot_->Confirmar() == TResultatCanvi::Desat;
    const QString error = puntLot_->error();
    puntLot_.reset();
    Entorn().registre.Alliberar(true);
    const QList<Pendent> linies = std::exchange(lot_, {});
    for (const Pendent& p : linies)
        Usar(*p.grup, ok ? QString() : TextLiteralNucli(90) + QStringLiteral(": ") + p.linia);
    // The batch's savepoint is gone: so is the phase.
    if (!ok) t.Desfeta(falladesLot_, error, linies.last().linia);
}

bool TImpExp::DesferLot(TTransaccioFase& t) {
    const bool desfet = puntLot_->Desfer();
    const QString error = puntLot_->error();
    puntLot_.reset();
    preparades_.Descartar();
    Entorn().registre.Alliberar(false);
    colId_ = colIdLot_;
    // No savepoint to go back to: the database has undone the whole phase,
    // and none of the batch's lines runs again.
    if (!desfet) {
        t.Desfeta(falladesLot_, error, lot_.isEmpty() ? QString() : lot_.last().linia);
        lot_.clear();
    }
    return desfet;
}

void TImpExp::RepetirSenseRetenir(TTransaccioFase& t) {
    const qint64 primera = preparades_.primeraFallida();
    if (!DesferLot(t)) return;
    QList<Pendent> linies = std::exchange(lot_, {});
    // The lines before the first row of the statement that failed held: they
    // run again as before. That line and the ones after it run again with
    // each row sent on its own, so that a failing line is found as it runs.
    qsizetype primeraLinia = 0;
    while (primeraLinia < linies.size() && linies[primeraLinia].fila < primera) ++primeraLinia;
    if (primeraLinia == linies.size()) primeraLinia = 0;
    for (qsizetype i = 0; i < linies.size() && !t.desfeta(); ++i) {
        Pendent& p = linies[i];
        LiniaEnLot(t, *p.grup, p.linia, std::move(p.accio), p.retenir && i < primeraLinia);
    }
    TancarLot(t);
}

void TImpExp::RepetirLot(TTransaccioFase& t) {
    if (!DesferLot(t)) return;
    QList<Pendent> linies = std::exchange(lot_, {});
    const Pendent fallida = linies.takeLast();
    // The lines before the failed one held on the same data: they run again
    // as one batch; should one fail now, each runs on its own.
    bool fetes = false;
    if (!linies.isEmpty()) {
        puntLot_ = std::make_unique<TTransaccio>();
        falladesLot_ = t.fallades();
        if (puntLot_->iniciada()) {
            Entorn().registre.Retenir();
            bool ok = true;
            for (Pendent& p : linies)
                if (!ExecutarOptimista(p)) {
                    ok = false;
                    break;
                }
            if (ok && preparades_.Enviar()) {
                lot_ = linies;
                TancarLot(t);
                fetes = true;
            } else if (!DesferLot(t)) {
                return;
            }
        }
        puntLot_.reset();
    }
    if (!fetes)
        for (const Pendent& p : std::as_const(linies))
            if (!t.desfeta()) LiniaAmbPunt(t, *p.grup, p.linia, p.accio);
    if (!t.desfeta()) LiniaAmbPunt(t, *fallida.grup, fallida.linia, fallida.accio);
}

void TImpExp::EscriureGrups(std::initializer_list<Grup*> grups) {
    for (Grup* g : grups) {
        if (!g->usat) continue;
        EscriureLog(QString());
        EscriureLog(QStringLiteral("# ") + TextLiteralNucli(g->titol));
        EscriureLog(QString());
        if (g->errors.isEmpty()) {
            EscriureLog(TextLiteralNucli(75));
            continue;
        }
        fallat_ = true;
        for (const QString& e : g->errors) EscriureLog(e);
        EscriureLog(QString());
        EscriureLog(TextLiteralNucli(76));
    }
}

bool TImpExp::TransaccioDeFase(bool esquema) const {
    switch (TipusBD()) {
        case BD_SQLITE:
        case BD_SQLSERVER: return true;  // their schema statements are transactional too
        case BD_MYSQL_ODBC:
        case BD_MYSQL:
        case BD_ORACLE: return !esquema;
        default: return false;  // Access has no savepoints; kind 6 runs nothing
    }
}

bool TImpExp::Executar(const QString& camiNuc) {
    MostrarFase(118);
    QStringList linies;
    const LecturaNuc lectura = LlegirNuc(camiNuc, linies);
    if (lectura == LecturaNuc::Llegit) return Executar(camiNuc, linies);
    if (!Entorn().registre.Obrir(CamiRegistre(camiNuc))) return false;
    // Nothing runs from a file that is not a text script.
    EscriureLog(TextLiteralNucli(lectura == LecturaNuc::NoText ? 122 : 112) + QStringLiteral(": ") + camiNuc);
    Entorn().registre.Tancar();
    return false;
}

bool TImpExp::Executar(const QString& camiNuc, const QStringList& linies) {
    MostrarFase(118);
    if (!Entorn().registre.Obrir(CamiRegistre(camiNuc))) return false;
    rebutjada_ = false;
    const bool ok = ExecutarPres(linies);
    // Every run that failed ends its log saying so; one that its check
    // refused has said why and run nothing.
    if (!ok && !rebutjada_) Entorn().registre.Acabar(TextLiteralNucli(76));
    Entorn().registre.Tancar();
    return ok;
}

bool TImpExp::ExecutarPres(const QStringList& linies) {
    // The run holds the database from its check to its end. On a server,
    // under its named lock: another run on the same database waits for it.
    TBloqueigNom execucio(Entorn().connexio, kNomExecucio, TextLiteralNucli(143));
    if (!execucio.Prendre()) return SenseEscriure(execucio.error());
    // The session that holds it, which a run that loses its connection ends
    // on the server before it says what stands (AcabarSessio).
    if (TipusBD() == BD_MYSQL || TipusBD() == BD_MYSQL_ODBC) {
        QSqlQuery q(Entorn().connexio->bd());
        if (q.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q.next()) sessio_ = q.value(0).toLongLong();
    }
    // On SQLite the whole run is one transaction, its phases savepoints in
    // it, which takes the write lock at its start: another run waits for
    // it, and a run killed anywhere leaves nothing of itself; the run's log
    // says what it stored once it is committed.
    TTransaccioFase transaccio(*this, TipusBD() == BD_SQLITE);
    if (!transaccio.iniciada()) return SenseEscriure(QStringLiteral("BEGIN: ") + transaccio.error());
    if (comprovacio_ && !comprovacio_()) {
        rebutjada_ = true;
        return false;
    }
    // What the run builds on is read once it holds the database.
    if (ExisteixTaula(QStringLiteral("col")))
        colId_ = int(std::max<qint64>(0, MaxCamp(QStringLiteral("col"), QStringLiteral("ColId"))));
    // A run that numbers records takes the numbering turn before it writes
    // anything, and holds it to its end: a wait for it that runs out leaves
    // nothing written (never a database built halfway).
    TBloqueigNom torn(Entorn().connexio, NumeraRegistres(linies) ? kNomTorn : QString(), TextLiteralNucli(144));
    if (!torn.Prendre()) return SenseEscriure(torn.error());
    const bool ok = ExecutarFases(linies);
    return transaccio.Confirmar() == TResultatCanvi::Desat && ok;
}

void TImpExp::PosarVersioNova(const QString& versio, const QString& empremta, std::function<bool()> escriptura) {
    versioNova_ = versio;
    empremta_ = empremta;
    escripturaVersio_ = std::move(escriptura);
}

void TImpExp::PosarEstatInicial(const QString& versio, const std::optional<QString>& marca,
                                std::optional<std::pair<int, int>> represa) {
    desat_ = TEstatVersio{versio, marca};
    if (!represa) return;
    represaFase_ = represa->first;
    represaLinia_ = represa->second;
    // The run goes on from where a run of the same command stopped: what
    // that one stored is not made again.
    QString on = QStringLiteral("%1/4").arg(represaFase_);
    if (represaLinia_ > 0) on += QStringLiteral(", ") + TextLiteralNucli(173) + u' ' + QString::number(represaLinia_ + 1);
    Avisar({TextLiteralNucli(172) + u' ' + on});
}

bool TImpExp::SenseEscriure(const QString& motiu) {
    EscriureLog(TextLiteralNucli(90) + QStringLiteral(": ") + motiu);
    EscriureLog(TextLiteralNucli(147));
    aturada_ = true;
    return false;
}

bool TImpExp::ExecutarFases(const QStringList& linies) {
    IniciarBarra(int(linies.size()));
    MostrarFase(119);
    bool ok = ExecutarFase2(linies);
    // A phase whose transaction did not begin or was not committed ends the
    // run: the next ones build on what it should have stored.
    if (!aturada_) {
        IniciarBarra(int(linies.size()));
        MostrarFase(120);
        ok = ExecutarFase3(linies) && ok;
        if (Progres()) Progres()->MostrarPas(QString());
    }
    if (!aturada_) ok = ExecutarFase4() && ok;
    // Rows written with explicit ids may have overtaken Oracle's sequences.
    if (TipusEsquema() == BD_ORACLE && !(Entorn().connexio && Entorn().connexio->perduda())) ok = ReferSequencies() && ok;
    return completa_ && ok;
}

bool TImpExp::AmbErrors() const {
    if (fallat_) return true;
    for (const Grup* g : {&alies_g_, &colstau_, &esquema_, &col_, &lid_, &sentencies_})
        if (!g->errors.isEmpty()) return true;
    return false;
}

TEstatVersio TImpExp::EstatPosicio(int fase, int linia, TMarcaExecucio::Estat estat) const {
    TMarcaExecucio marca;
    marca.estat = estat;
    marca.fase = fase;
    marca.linia = linia;
    marca.empremta = empremta_;
    return TEstatVersio{desat_.versio, marca.Text()};
}

bool TImpExp::EscriureEstat(const TEstatVersio& estat) {
    if (estat == desat_) return true;
    if (estat.versio != desat_.versio && !(escripturaVersio_ && escripturaVersio_())) return false;
    if (estat.marca != desat_.marca && !GravarMarcaBD(estat.marca)) {
        EscriureLog(TextLiteralNucli(90) + QStringLiteral(": cfg 92 ") + QLatin1String(kClauMarca));
        return false;
    }
    return true;
}

bool TImpExp::ConfirmarFase(TTransaccioFase& transaccio, int fase, int linia, bool darrera, bool errors) {
    // Where the run will stand once this phase is stored. A run that stores
    // no version keeps no mark: a command that may run again after a run
    // that went well has nothing to go on from.
    TEstatVersio despres = desat_;
    if (!empremta_.isEmpty()) {
        if (darrera && !errors)
            despres = TEstatVersio{versioNova_, std::nullopt};
        else
            despres = EstatPosicio(fase, linia, errors ? TMarcaExecucio::Estat::AmbErrors
                                                       : TMarcaExecucio::Estat::EnCurs);
    }
    // In the phase's transaction, or, where its statements stood on their
    // own, as a change of its own after them.
    if (transaccio.activa() && transaccio.iniciada() && !transaccio.desfeta() && !EscriureEstat(despres)) {
        transaccio.Abandonar(QStringLiteral("cfg 92 ") +
                             (despres.versio != desat_.versio ? QStringLiteral("Versio") : QLatin1String(kClauMarca)));
        aturada_ = true;
        return false;
    }
    TResultatCanvi r = transaccio.Confirmar();
    if (r == TResultatCanvi::Desat && !transaccio.activa() && !EscriureEstat(despres)) r = TResultatCanvi::NoDesat;
    const bool perduda = Entorn().connexio && Entorn().connexio->perduda();
    if (r == TResultatCanvi::Incert) r = Rellegir(despres);
    if (r != TResultatCanvi::Desat) {
        aturada_ = true;
        return false;
    }
    desat_ = despres;
    if (darrera) completa_ = !errors;
    // A run that stores a version and ended with failed lines: what it
    // stored stays, and the same command will not store it again.
    if (darrera && errors && !empremta_.isEmpty()) Avisar({TextLiteralNucli(180)});
    if (perduda) {
        // Nothing more runs on the lost connection: what is left is for the
        // same command to finish.
        aturada_ = true;
        if (!darrera) Avisar({TextLiteralNucli(171)});
    }
    return true;
}

std::unique_ptr<TConnexioBD> TImpExp::AcabarSessio(QString& motiu) {
    std::unique_ptr<TConnexioBD> altra = Entorn().novaConnexio ? Entorn().novaConnexio() : nullptr;
    if (!altra || !AcabarSessioPerduda(*altra, sessio_, Entorn().segonsBloqueig, motiu)) return nullptr;
    return altra;
}

TResultatCanvi TImpExp::Rellegir(const TEstatVersio& despres) {
    // Read on another connection, once the run's session is gone from the
    // server: what it had committed stays, what it had not is undone.
    TResultatCanvi r = TResultatCanvi::Incert;
    QString motiu;
    TEstatVersio llegit;
    const std::unique_ptr<TConnexioBD> altra = AcabarSessio(motiu);
    if (altra && LlegirEstatVersio(*altra, llegit, motiu)) r = VeredicteRelectura(llegit, desat_, despres);
    QStringList dit = {TextLiteralNucli(166)};
    switch (r) {
    case TResultatCanvi::Desat: dit << TextLiteralNucli(167); break;
    case TResultatCanvi::NoDesat: dit << TextLiteralNucli(168); break;
    case TResultatCanvi::Incert:
        dit << TextLiteralNucli(169) + (motiu.isEmpty() ? QString() : QStringLiteral(": ") + motiu);
        break;
    }
    if (r != TResultatCanvi::Desat && !empremta_.isEmpty()) dit << TextLiteralNucli(170);
    Avisar(dit);
    return r;
}

bool TImpExp::ExecutarFase2(const QStringList& linies) {
    static const QString ordresEsquema = QStringLiteral("CREAR,DESTRUIR,MODIFICAR");
    TTransaccioFase transaccio(*this, TransaccioDeFase(true));
    if (!transaccio.iniciada()) return FaseNoIniciada(transaccio.error());
    // A run that goes on after its schema lines were stored runs none of them.
    const bool esquema = represaFase_ <= 2;
    bool ambEsquema = false;
    for (const QString& text : linies) {
        if (transaccio.desfeta()) break;
        Avancar();
        const QStringList paraules = ParaulesOrdre(text, 3);
        if (paraules.size() < 2) continue;
        const QString& p1 = paraules[0];
        // Markers are resolved only in the lines this phase runs.
        auto linia = [&] { return ResoldreMarcadors(text); };
        QString error;
        if (p1 == u"TABLESPACE") {
            tablespace_ = paraules.value(2);
        } else if (p1.toUpper() == u"ALIES") {
            LlegirAlies(linia(), error);
            Usar(alies_g_, error);
        } else if (p1 == u"COLSTAU") {
            LlegirColsTaula(linia(), error);
            Usar(colstau_, error);
        } else if (esquema && ordresEsquema.contains(p1)) {
            // Schema statements that the server commits one by one: a run
            // stopped among them leaves a database where nobody can tell
            // which were made, and the mark says so until they are all done
            // (a database without cfg yet, being built, is told by its tables).
            if (!ambEsquema && !transaccio.activa() && !empremta_.isEmpty() && ExisteixTaula(QStringLiteral("cfg"))) {
                const TEstatVersio enCurs = EstatPosicio(2, 0, TMarcaExecucio::Estat::Esquema);
                if (!EscriureEstat(enCurs)) {
                    aturada_ = true;
                    return false;
                }
                desat_ = enCurs;
            }
            ambEsquema = true;
            const QString text = linia();
            LiniaAmbPunt(transaccio, esquema_, text, [&](QString& e) { ExecutarDDL(*this, text, e); });
            // The line may have changed any table: INSERTs read the catalogue
            // again, and statements are prepared again.
            OblidarCataleg();
            preparades_.Buidar();
        }
    }
    EscriureGrups({&alies_g_, &colstau_, &esquema_});
    // Phase 3 always follows: this one is never the last. Without schema
    // lines it has stored nothing to mark.
    if (ambEsquema) return ConfirmarFase(transaccio, 3, 0, false, AmbErrors());
    if (transaccio.Confirmar() == TResultatCanvi::Desat) return true;
    aturada_ = true;
    return false;
}

bool TImpExp::ExecutarFase3(const QStringList& linies) {
    // A statement line's first word is one of these words, whole.
    static const QStringList sentencies = {QStringLiteral("UPDATE"), QStringLiteral("INSERT"),
                                           QStringLiteral("DELETE"), QStringLiteral("GRANT")};
    TTransaccioFase transaccio(*this, TransaccioDeFase(false));
    if (!transaccio.iniciada()) return FaseNoIniciada(transaccio.error());
    bool ok = true;
    QString pas1, pas3;
    for (qsizetype index = 0; index < linies.size(); ++index) {
        const QString& text = linies[index];
        if (transaccio.desfeta()) break;
        Avancar();
        // Six words at most: an ICONA line has exactly five.
        QStringView paraules[6];
        const int nParaules = PrimeresParaules(QStringView(text).left(100), paraules, 6);
        if (nParaules < 2) continue;
        // A run that goes on after this phase's lines were stored up to a
        // line only keeps the record and link lines before it.
        const bool escriu = represaFase_ < 3 || (represaFase_ == 3 && index >= represaLinia_);
        const QString linia = ResoldreMarcadors(text);
        const QStringView p1 = paraules[0];
        const QStringView p3 = nParaules > 2 ? paraules[2] : QStringView();
        const bool insert = p1 == u"INSERT";
        const QString p1Maj = insert ? QString() : p1.toString().toUpper();
        const QString p3Maj = insert ? p3.toString().toUpper() : QString();
        if (linia.startsWith(QLatin1String("# NOUXNO ("))) {
            vincles_ << linia;
        } else if (linia.contains(QLatin1String("VALUES (@"))) {
            elements_ << linia;
        } else if (p1Maj == u"NOUREG") {
            especifics_ << linia;
        } else if (p1Maj == u"COPIALLOC") {
            copiesLloc_ << linia;
        } else if (linia.contains(QLatin1String("ELEMENT (@"))) {
            ubicacions_ << linia;
        } else if (!escriu) {
            continue;
        } else if (insert && p3Maj == u"COL") {
            LiniaEnLot(transaccio, col_, linia, [this, linia](QString& e) { InserirCol(*this, linia, e); }, false);
        } else if (insert && p3Maj == u"LID") {
            LiniaEnLot(transaccio, lid_, linia, [this, linia](QString& e) { InserirLid(*this, linia, e); }, false);
        } else if (sentencies.contains(p1)) {
            if (nParaules > 2 && insert && (p1 != pas1 || p3 != pas3)) {
                pas1 = p1.toString();
                pas3 = p3.toString();
                if (Progres()) Progres()->MostrarPas(pas1 + u' ' + pas3);
            }
            // MySQL commits a GRANT on its own: it runs between two transactions.
            const bool fora = p1 == u"GRANT" && (TipusBD() == BD_MYSQL || TipusBD() == BD_MYSQL_ODBC);
            if (!fora) {
                LiniaEnLot(
                    transaccio, sentencies_, linia,
                    [this, linia](QString& e) { ExecutarSentencia(*this, linia, e); }, insert);
                continue;
            }
            TancarLot(transaccio);
            if (transaccio.desfeta()) break;
            // What came before is stored first, with the mark of this line
            // (a GRANT made again changes nothing). What came before was not
            // stored, or what comes after would run without its transaction:
            // the phase ends here.
            if (!ConfirmarFase(transaccio, 3, int(index), false, AmbErrors()) || aturada_) {
                EscriureGrups({&col_, &lid_, &sentencies_});
                return false;
            }
            QString error;
            ExecutarSentencia(*this, linia, error);
            Usar(sentencies_, error);
            if (!transaccio.Reiniciar()) {
                FaseNoIniciada(transaccio.error());
                EscriureGrups({&col_, &lid_, &sentencies_});
                return false;
            }
        } else if (p1 == u"ICONA" && nParaules == 5) {
            TancarLot(transaccio);
            if (transaccio.desfeta()) break;
            QString error;
            const bool fet = transaccio.Linia(
                [&] {
                    return CarregarIcona(*this, paraules[1].toString(), paraules[2].toString(),
                                         paraules[3].toString(), paraules[4].toString(), error);
                },
                linia);
            if (!fet && error.isEmpty()) error = TextLiteralNucli(90) + QStringLiteral(": ") + linia;
            // An icon that was not loaded is an error of the statements.
            if (!error.isEmpty()) Usar(sentencies_, error);
        }
    }
    TancarLot(transaccio);
    EscriureGrups({&col_, &lid_, &sentencies_});
    const bool darrera = elements_.isEmpty() && especifics_.isEmpty() && copiesLloc_.isEmpty() &&
                         vincles_.isEmpty() && ubicacions_.isEmpty();
    return ConfirmarFase(transaccio, 4, 0, darrera, AmbErrors()) && ok;
}

bool TImpExp::FaseNoIniciada(const QString& motiu) {
    EscriureLog(TextLiteralNucli(90) + QStringLiteral(": BEGIN") +
                (motiu.isEmpty() ? QString() : QStringLiteral(": ") + motiu));
    aturada_ = true;
    return false;
}

bool TImpExp::ExecutarFase4() {
    const qsizetype total =
        elements_.size() + especifics_.size() + copiesLloc_.size() + vincles_.size() + ubicacions_.size();
    if (total == 0) return true;
    IniciarBarra(int(total));
    MostrarFase(121);
    // New records take their numbers under the numbering turn, which the
    // run holds (ExecutarPres).
    TTransaccioFase transaccio(*this, TransaccioDeFase(false));
    if (!transaccio.iniciada()) return FaseNoIniciada(transaccio.error());
    bool ok = true;
    auto executar = [&](const QStringList& llista, int fase, auto handler) {
        if (llista.isEmpty() || transaccio.desfeta()) return;
        MostrarFase(fase);
        ok = handler(*this, llista, [&](const std::function<bool()>& linia) { return transaccio.Linia(linia); }) && ok;
    };
    executar(elements_, 12, InserirElements);
    executar(especifics_, 96, InserirElementsEspecifics);
    executar(copiesLloc_, 102, CopiarDadesLloc);
    executar(vincles_, 14, CrearVincles);
    executar(ubicacions_, 91, UbicarElements);
    if (!ok) fallat_ = true;
    return ConfirmarFase(transaccio, 5, 0, true, AmbErrors()) && ok;
}

}  // namespace ombrelix
