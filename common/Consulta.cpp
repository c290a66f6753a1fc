#include "common/Consulta.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSqlError>
#include <atomic>

#include "common/ConnexioBD.h"
#include "common/DataHora.h"
#include "common/RegistreErrors.h"
#include "common/RenderSQL.h"
#include "common/TextNumeros.h"

namespace {

std::atomic<TConnexioBD* (*)()> proveidorConnexio{nullptr};
std::atomic<TConsulta::EsperaBloqueig> esperaBloqueig{nullptr};
std::atomic<TConsulta::MomentBloqueig> momentBloqueig{nullptr};
QMutex mutexVariant;
TVariantConsulta variantGlobal;
// The reads this thread has run (TConsulta::LecturesFetes).
thread_local quint64 lecturesFetes = 0;

// The placeholders of an SQL text as written (":name"), outside quoted
// literals, by the rule Qt uses for named binding.
QStringList marcadors(const QString& sql) {
    QStringList r;
    QChar cometa;
    auto esNom = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (int i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!cometa.isNull()) {
            if (ch == cometa) cometa = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            cometa = ch;
        } else if (ch == QLatin1Char(':') && (i == 0 || sql[i - 1] != QLatin1Char(':')) &&
                   i + 1 < sql.size() && esNom(sql[i + 1])) {
            int fi = i + 1;
            while (fi < sql.size() && esNom(sql[fi])) ++fi;
            r << sql.mid(i, fi - i);
            i = fi - 1;
        }
    }
    return r;
}

int buscarNom(const Array2& a, const QString& nom, Qt::CaseSensitivity cs) {
    for (int i = 0; i < a.size(); ++i)
        if (a[i].value(0).compare(nom, cs) == 0) return i;
    return -1;
}

const QString unitat = QStringLiteral("PConsulta");

// An empty array bound as an empty value, never as NULL.
QByteArray noNul(const QByteArray& b) { return b.isNull() ? QByteArray("", 0) : b; }

// A text as a bound value (empty text, never NULL).
// Qt 6.4's ODBC driver binds a QString as UTF-16 with its length indicator
// counting the terminating NUL, and a driver that honours the indicator stores
// that NUL as part of the text ("4.4" becomes "4.4\0", and a bound text never
// equals the column it was written to). Kind 0 therefore binds its texts as
// their UTF-8 bytes, with their exact length: the MariaDB ODBC driver hands
// those to the server as text in the connection's character set (utf8mb4,
// set by the connection string), so collations and conversions still apply.
// Other ODBC drivers may take bytes as binary data, so the other kinds keep
// the QString.
QVariant valorText(int tipus, const QString& text) {
    if (tipus == BD_MYSQL_ODBC) return noNul(text.toUtf8());
    return text.isNull() ? QStringLiteral("") : text;
}

// While one lives, the warnings Qt's ODBC driver gives of statements that
// fail are left out of the standard error.
QMutex mutexAvisos;
QtMessageHandler gestorAnteriorAvisos = nullptr;
int senseAvisos = 0;

void GestorSenseAvisosSentencia(QtMsgType tipus, const QMessageLogContext& context, const QString& missatge) {
    if (tipus == QtWarningMsg &&
        TConsulta::AvisSentenciaFallida(QStringView(missatge).mid(missatge.startsWith(u'"') ? 1 : 0)))
        return;
    if (gestorAnteriorAvisos) gestorAnteriorAvisos(tipus, context, missatge);
}

}  // namespace

TSenseAvisosSentencia::TSenseAvisosSentencia() {
    QMutexLocker bloqueig(&mutexAvisos);
    if (senseAvisos++ == 0) gestorAnteriorAvisos = qInstallMessageHandler(&GestorSenseAvisosSentencia);
}

TSenseAvisosSentencia::~TSenseAvisosSentencia() {
    QMutexLocker bloqueig(&mutexAvisos);
    if (--senseAvisos == 0) qInstallMessageHandler(gestorAnteriorAvisos);
}

// ---- result ----------------------------------------------------------------

TResultat::TResultat(QSqlQuery& q, const TConnexioBD* connexio, const QStringList& sql)
    : q_(q), registre_(q.record()), connexio_(connexio), generacio_(connexio ? connexio->generacio() : 0), sql_(sql) {}

bool TResultat::Next() {
    // A connection opened again since the result was opened has freed the
    // statement the result reads from (an ODBC handle): the read ends here.
    const bool reoberta = connexio_ && connexio_->generacio() != generacio_;
    if (!reoberta && q_.next()) return true;
    if (!acabat_ && reoberta)
        RegistrarError(QStringLiteral("PConsulta"), QStringLiteral("Next"), QStringLiteral("C00009"),
                       QStringLiteral("SQL:[") + sql_.join(QLatin1Char(' ')) + QLatin1Char(']'),
                       QStringLiteral("Lectura acabada després de tornar a obrir la connexió: pot faltar-hi files"));
    acabat_ = true;
    return false;
}

bool TResultat::First() {
    if (q_.isForwardOnly()) return q_.at() == 0;
    return q_.first();
}

QVariant TResultat::Valor(int i) const { return q_.isValid() ? q_.value(i) : QVariant(); }

int TResultat::Posicio(const QString& camp) const {
    const auto it = posicions_.constFind(camp);
    if (it != posicions_.constEnd()) return *it;
    const int i = int(registre_.indexOf(camp));
    posicions_.insert(camp, i);
    return i;
}

QVariant TResultat::Valor(const QString& camp) const {
    const int i = Posicio(camp);
    return i < 0 ? QVariant() : Valor(i);
}

TDateTime TResultat::DataHoraDe(const QVariant& v) {
    if (v.isNull()) return 0;
    // By parts: a local date-time inside a daylight-saving gap is still a valid value here.
    if (v.typeId() == QMetaType::QDateTime) return ::DataHora(v.toDateTime().date(), v.toDateTime().time());
    if (v.typeId() == QMetaType::QDate) return ::DataHora(v.toDate());
    const QString t = v.toString().trimmed();
    const QDate data = QDate::fromString(t.left(10), Qt::ISODate);
    const QTime hora = t.size() > 11 ? QTime::fromString(t.mid(11), Qt::ISODateWithMs) : QTime(0, 0);
    return data.isValid() ? ::DataHora(data, hora.isValid() ? hora : QTime(0, 0)) : 0;
}

// ---- query object ----------------------------------------------------------

void TConsulta::establirVariant(const TVariantConsulta& variant) {
    QMutexLocker lock(&mutexVariant);
    variantGlobal = variant;
}
TVariantConsulta TConsulta::variantPerDefecte() {
    QMutexLocker lock(&mutexVariant);
    return variantGlobal;
}
void TConsulta::establirProveidorConnexio(TConnexioBD* (*proveidor)()) { proveidorConnexio = proveidor; }
void TConsulta::establirEsperaBloqueig(EsperaBloqueig espera) { esperaBloqueig = espera; }

void TConsulta::establirMomentBloqueig(MomentBloqueig moment) { momentBloqueig = moment; }
TConsulta::EsperaBloqueig TConsulta::esperaBloqueigInstallada() { return esperaBloqueig.load(); }

bool TConsulta::AvisSentenciaFallida(QStringView avis) {
    return avis.startsWith(u"QODBCResult::exec: Unable to execute statement");
}
TConnexioBD* TConsulta::connexioPerDefecte() {
    TConnexioBD* (*proveidor)() = proveidorConnexio.load();
    return proveidor ? proveidor() : nullptr;
}

TConsulta::TConsulta(TConnexioBD* connexio)
    : connexio_(connexio ? connexio : connexioPerDefecte()), variant_(variantPerDefecte()) {
    tipus_ = connexio_ ? connexio_->tipus() : BD_CAP;
    motor_ = tipus_ == BD_MYSQL_ODBC                       ? QLatin1Char('B')
             : (tipus_ == BD_MYSQL || tipus_ == BD_SQLITE) ? QLatin1Char('Z')
                                                           : QLatin1Char('A');
    crearConjunt();
}

TConsulta::TConsulta(TConnexioBD* connexio, QChar motor)
    : connexio_(connexio ? connexio : connexioPerDefecte()), motor_(motor), variant_(variantPerDefecte()) {
    tipus_ = connexio_ ? connexio_->tipus() : BD_CAP;
    if (motor_ == QLatin1Char('Z')) crearConjunt();
}

TConsulta::~TConsulta() {
    if (!tancat_) TANCAR();
}

void TConsulta::crearConjunt() {
    if (!connexio_) return;
    generacio_ = connexio_->generacio();
    if (motor_ == QLatin1Char('Z')) {
        if (!connexio_->teZeos()) connexio_->CrearConnexioZeos();
        q_ = std::make_unique<QSqlQuery>(connexio_->bdZeos());
    } else {
        q_ = std::make_unique<QSqlQuery>(connexio_->bd());
    }
}

void TConsulta::TANCAR() {
    resultat_.reset();
    q_.reset();
    sql_.clear();
    Param.Netejar();
    BuidarParametres();
    tancat_ = true;
}

QStringList TConsulta::TextSQL() {
    TRenderSQL render(tipus_, Param, variant_);
    render.valorParametre = [this](const QString& nom) {
        const int i = buscarNom(parametres_, nom, Qt::CaseInsensitive);
        return i < 0 ? QString() : parametres_[i].value(1);
    };
    QStringList linies = render.TextSQL();
    obertes_ = render.condicionsObertes();
    refusat_ = render.refusat();
    if (refusat_) {
        const TRefusSQL& r = render.refus();
        informar(r.rutina, r.codi, r.detall, QString());
    }
    return linies;
}

bool TConsulta::Executar() {
    Buidar();
    const QStringList linies = TextSQL();
    if (refusat_) return false;
    const QChar tipus = Param.Tipus;
    switch (tipus.unicode()) {
        case 'T':
            if (!variant_.tipusT) break;
            [[fallthrough]];
        case 'D':
        case 'E':
        case 'I':
        case 'U': return ExecConsulta(linies);
        case 'O':
        case 'S': return ObrirConsulta(&linies);
        case 'K': {
            const bool abans = desplacable_;
            desplacable_ = true;
            const bool ok = ObrirConsulta(&linies);
            desplacable_ = abans;
            return ok;
        }
        default: break;
    }
    informar(QStringLiteral("Executar"), QStringLiteral("C00003"),
             QStringLiteral("Tipus de consulta desconegut:[") + QString(tipus) + QLatin1Char(']'), QString());
    return false;
}

void TConsulta::AssignarSQL(const QStringList* linies) {
    if (linies) sql_ += *linies;
}

bool TConsulta::preparar() {
    errorPreparacio_.clear();
    if (!q_) {
        errorPreparacio_ = QStringLiteral("Sense conjunt de dades");
        return false;
    }
    q_->setForwardOnly(!desplacable_);
    const QString text = sql_.join(QLatin1Char('\n'));
    if (!TeParametres()) return true;
    if (!q_->prepare(text)) return false;
    // Each spelling of a name once (the driver binds every place it stands
    // in), found by the name without case.
    QHash<QString, QStringList> marques;
    for (const QString& m : marcadors(text)) {
        QStringList& grafies = marques[m.mid(1).toCaseFolded()];
        if (!grafies.contains(m)) grafies << m;
    }
    // Binds one value under every spelling of its name in the text.
    auto lligar = [&](const QString& nom, const QVariant& valor, QSql::ParamType mode) {
        const auto it = marques.constFind(nom.toCaseFolded());
        if (it == marques.constEnd()) {
            errorPreparacio_ = QStringLiteral("Paràmetre sense lloc: ") + nom;
            return false;
        }
        for (const QString& m : *it) q_->bindValue(m, valor, mode);
        return true;
    };
    for (const QStringList& p : parametres_) {
        const QVariant v = ValorParametre(tipus_, p.value(2).isEmpty() ? QChar() : p.value(2)[0], p.value(1));
        if (!v.isValid()) continue;
        if (!lligar(p.value(0), v, QSql::In)) return false;
    }
    for (const auto& [nom, dades] : blobs_)
        if (!lligar(nom, noNul(dades), QSql::In | QSql::Binary)) return false;
    return true;
}

QVariant TConsulta::ValorParametre(int tipusBd, QChar tipus, const QString& valor) {
    switch (tipus.unicode()) {
        case 'S': return valorText(tipusBd, valor);
        case 'I': {
            // Beyond 32 bits the value is bound as a 64-bit integer, never cut to 0.
            bool ok = false;
            const qlonglong n = EnterLlargEscrit(valor, &ok);
            if (!ok) return 0;
            if (n == int(n)) return int(n);
            return n;
        }
        case 'D': {
            // Bound by its parts (no time zone, no daylight-saving gap).
            const TDateTime x = TextADataHora(valor);
            const QDateTime d(aQDate(x), aQTime(x), Qt::UTC);
            // SQLite keeps date-times as text in the form its date functions read.
            return tipusBd == BD_SQLITE ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(d);
        }
        case 'Y': return ValorNumeric(valor);
        case 'N':
            return tipusBd == BD_SQLITE ? QVariant(QMetaType::fromType<QString>())
                                        : QVariant(QMetaType::fromType<QDateTime>());
        default: return {};
    }
}

QSqlDatabase TConsulta::BaseDades(TConnexioBD* connexio) {
    if (!connexio) return {};
    const int tipus = connexio->tipus();
    if (tipus != BD_MYSQL && tipus != BD_SQLITE) return connexio->bd();
    if (!connexio->teZeos()) connexio->CrearConnexioZeos();
    return connexio->bdZeos();
}

bool TConsulta::obrir() {
    // The connection was opened again since the data set was made: a new
    // one on it (the old one belonged to the session that was lost).
    if (q_ && connexio_->generacio() != generacio_) {
        resultat_.reset();
        crearConjunt();
    }
    // A connection known to be lost runs nothing: a read opens it again
    // first and runs then (ObrirConsulta), a write fails.
    if (connexio_ && connexio_->perduda()) {
        errorPreparacio_.clear();
        return false;
    }
    // A change that goes no further runs nothing more: its session may no
    // longer be in its transaction.
    if (connexio_ && connexio_->canviAturat()) {
        errorPreparacio_ = QStringLiteral("Canvi aturat per una espera d'un bloqueig d'una altra connexió");
        return false;
    }
    if (const MomentBloqueig moment = momentBloqueig.load(); moment && connexio_)
        connexio_->FixarMomentBloqueig(moment(*connexio_));
    if (!preparar()) return false;
    bool ok = executar();
    // Another connection held a lock it needs past a short wait: the
    // program's wait tries it again while the lock is held.
    const EsperaBloqueig espera = esperaBloqueig.load();
    if (!ok && espera && connexio_ && connexio_->BloqueigEsgotat(q_->lastError())) {
        // The tries follow each other fast: the ODBC driver's warning of
        // each one that finds the lock still held is left out of the
        // standard error.
        const TSenseAvisosSentencia senseAvisos;
        ok = espera(*connexio_, [this] {
            if (executar()) return TIntentBloqueig::Fet;
            return connexio_->BloqueigEsgotat(q_->lastError()) ? TIntentBloqueig::Ocupat : TIntentBloqueig::Fallat;
        });
    }
    if (ok) marcarEfecte();
    return ok;
}

void TConsulta::marcarEfecte() const {
    // Only MySQL/MariaDB may undo a whole change under its statements; once
    // a write is known, the change is marked for good.
    if (!connexio_ || !connexio_->canviObert() || !connexio_->taulaEscritaCanvi().isEmpty() ||
        (tipus_ != BD_MYSQL && tipus_ != BD_MYSQL_ODBC))
        return;
    const QString text = sql_.join(QLatin1Char(' ')).trimmed();
    constexpr auto senseCas = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression lectura(QStringLiteral("^(SELECT|WITH)\\b"), senseCas);
    static const QRegularExpression bloqueig(
        QStringLiteral("\\bFOR\\s+(UPDATE|SHARE)\\b|\\bLOCK\\s+IN\\s+SHARE\\s+MODE\\b"), senseCas);
    // The table a write names, a schema before it left out.
    static const QRegularExpression escriptura(
        QStringLiteral("^(?:INSERT\\s+(?:IGNORE\\s+)?INTO|REPLACE\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+"
                       "(?:`?[A-Za-z_][A-Za-z0-9_]*`?\\.)?`?([A-Za-z_][A-Za-z0-9_]*)`?(?:\\s|\\(|$)"),
        senseCas);
    if (lectura.match(text).hasMatch()) {
        // The words of a locking read, outside the texts it quotes.
        static const QRegularExpression cometes(QStringLiteral("'(?:[^'\\\\]|\\\\.|'')*'"));
        if (bloqueig.match(QString(text).replace(cometes, QStringLiteral("''"))).hasMatch())
            connexio_->MarcarEfecteCanvi(QString());
        return;
    }
    connexio_->MarcarEfecteCanvi(escriptura.match(text).captured(1));
}

bool TConsulta::executar() { return TeParametres() ? q_->exec() : q_->exec(sql_.join(QLatin1Char('\n'))); }

QString TConsulta::missatgeFallada() const {
    const QString missatge = errorPreparacio_.isEmpty() && q_ ? q_->lastError().text() : errorPreparacio_;
    // A statement on a connection still lost never reached the server: the
    // driver has nothing to say, the last try to open it again has.
    if (!missatge.trimmed().isEmpty() || !connexio_ || !connexio_->perduda()) return missatge;
    const QString motiu = connexio_->motiuPerdua();
    return QStringLiteral("Connexió perduda amb el servidor") + (motiu.isEmpty() ? QString() : QStringLiteral(": ") + motiu);
}

bool TConsulta::perdudaConnexio() const {
    return errorPreparacio_.isEmpty() && q_ && connexio_->FalladaDeConnexio(q_->lastError(), q_.get());
}

bool TConsulta::ObrirConsulta(const QStringList* linies) {
    resultat_.reset();
    AssignarSQL(linies);
    bool ok = obrir();
    // A read that failed because the connection was lost runs once more on
    // the connection opened again (never inside a change: its writes went
    // with the session that was lost).
    if (!ok && perdudaConnexio()) {
        const QString inici = sql_.join(QLatin1Char(' ')).trimmed().left(7).toUpper();
        const bool lectura = inici.startsWith(QLatin1String("SELECT")) || inici.startsWith(QLatin1String("WITH "));
        if (connexio_->TractarPerdua(lectura) && lectura) ok = obrir();
    }
    if (!ok) {
        const QString missatge = missatgeFallada();
        informar(QStringLiteral("ObrirConsulta"), QStringLiteral("C00002"), detall(true, missatge),
                 variant_.detallAmbMarques ? QString() : missatge);
        return false;
    }
    if (desplacable_)
        q_->first();
    else
        q_->next();
    resultat_ = std::make_unique<TResultat>(*q_, connexio_, sql_);
    ++lecturesFetes;
    return true;
}

quint64 TConsulta::LecturesFetes() { return lecturesFetes; }

bool TConsulta::ExecutarSQL() { return obrir(); }

bool TConsulta::ExecConsulta(const QStringList& linies) {
    resultat_.reset();
    AssignarSQL(&linies);
    if (ExecutarSQL()) return true;
    informar(QStringLiteral("ExecConsulta"), QStringLiteral("C00003"), detall(false, QString()), missatgeFallada());
    // A write is not run again: it may have reached the server before the
    // connection went. The connection is opened again for what follows.
    if (perdudaConnexio()) connexio_->TractarPerdua(false);
    return false;
}

void TConsulta::Buidar() {
    resultat_.reset();
    if (q_) q_->finish();
    sql_.clear();
}

void TConsulta::NovaConsulta() {
    const QString esquema = Param.Esquema;
    Param.Netejar();
    Param.Esquema = esquema;
    BuidarParametres();
}

void TConsulta::AfegirParametre(const QString& nom, const QString& valor, QChar tipus) {
    const QStringList fila{nom, valor, QString(tipus)};
    if (variant_.parametresPrimerValor) {
        if (buscarNom(parametres_, nom, Qt::CaseSensitive) < 0) parametres_ << fila;
        return;
    }
    const int i = buscarNom(parametres_, nom, Qt::CaseInsensitive);
    if (i < 0)
        parametres_ << fila;
    else
        parametres_[i] = fila;
}

int TConsulta::FilesAfectades() const { return q_ ? q_->numRowsAffected() : -1; }

void TConsulta::AfegirParametreBlob(const QString& nom, const QByteArray& dades) {
    for (const auto& b : blobs_)
        if (b.first.compare(nom, Qt::CaseInsensitive) == 0) return;
    blobs_.append({nom, dades});
}

void TConsulta::BuidarParametres() {
    parametres_.clear();
    blobs_.clear();
}

// The statement text and the parameter names; values are never written.
QString TConsulta::detall(bool ambMissatge, const QString& missatge) const {
    QString parametres;
    for (const QStringList& p : parametres_)
        parametres +=
            QStringLiteral("\r\n") + QString(16, QLatin1Char(' ')) + p.value(0) + QStringLiteral(" : ***");
    const QString sql = sql_.join(QLatin1Char(' '));
    if (!variant_.detallAmbMarques) return sql + parametres;
    QString d = QStringLiteral("SQL:[") + sql + QLatin1Char(']') + parametres;
    if (ambMissatge) d += QStringLiteral("\r\nMessage:[") + missatge + QLatin1Char(']');
    return d;
}

void TConsulta::informar(const QString& rutina, const QString& codi, const QString& detall,
                         const QString& missatge) {
    if (informar_) RegistrarError(unitat, rutina, codi, detall, missatge);
}

QString TConsulta::ExprTrim(const QString& e) const { return TConnexioBD::SqlTrim(tipus_, e); }
QString TConsulta::CondicioNoBuit(const QString& c) const { return TConnexioBD::SqlNoBuit(tipus_, c); }
QString TConsulta::ExpandirMacros(const QString& item) const {
    return TRenderSQL::ExpandirMacros(tipus_, item);
}
QString TConsulta::PrefixEsquema() const { return TRenderSQL::PrefixEsquema(tipus_, Param.Esquema); }
QString TConsulta::Concatenar(const QStringList& parts) const {
    return TRenderSQL::Concatenar(tipus_, parts);
}
QString TConsulta::FuncioData(QChar lletra, const QString& e) const {
    return TRenderSQL::FuncioData(tipus_, lletra, e);
}
QString TConsulta::Condicional(const QString& c, const QString& si, const QString& sino) const {
    return TRenderSQL::Condicional(tipus_, c, si, sino);
}
QStringList TConsulta::AdaptarSqlite(const QStringList& linies) { return TRenderSQL::AdaptarSqlite(linies); }

// ---- direct writes ---------------------------------------------------------

namespace {

// Runs the filled query; on failure reports "C00001" with the SQL it held.
bool executarDirecte(TConsulta& q, const QString& unitatRutina, const QString& rutina) {
    if (q.Executar()) return true;
    RegistrarError(unitatRutina, rutina, QStringLiteral("C00001"),
                   QStringLiteral("SQL:[") + q.TextSQLComplet().join(QLatin1Char(',')) + QLatin1Char(']'));
    return false;
}

bool refusarDirecte(const QString& unitatRutina, const QString& rutina, const QString& motiu) {
    RegistrarError(unitatRutina, rutina, QStringLiteral("C00001"), motiu);
    return false;
}

}  // namespace

bool ferUpdate(const QString& taula, const QString& sets, const QString& condicio, TConnexioBD* connexio) {
    TConsulta q(connexio);
    q.Param.Taules << taula;
    q.Param.Sets << sets;
    if (!condicio.isEmpty()) q.Param.Condicions << condicio;
    return executarDirecte(q, QStringLiteral("PComuns"), QStringLiteral("ferUpdate"));
}

bool ferDelete(const QString& taula, const QString& condicio, TConnexioBD* connexio) {
    const QString unitat = QStringLiteral("PComuns"), rutina = QStringLiteral("ferDelete");
    if (condicio.trimmed().isEmpty())
        return refusarDirecte(unitat, rutina, QStringLiteral("Condició buida:[") + taula + QLatin1Char(']'));
    TConsulta q(connexio);
    q.Param.Tipus = QLatin1Char('D');
    q.Param.Taules << taula;
    q.Param.Condicions << condicio;
    return executarDirecte(q, unitat, rutina);
}

bool ferUpdateData(const QString& taula, const QString& camp, const QString& camp2, TDateTime data, int valor,
                   const QString& condicio, TConnexioBD* connexio) {
    const QString unitat = QStringLiteral("PVinclesFunc"), rutina = QStringLiteral("ferUpdateData");
    if (!TRenderSQL::NomValid(camp) || (!camp2.isEmpty() && !TRenderSQL::NomValid(camp2)))
        return refusarDirecte(
            unitat, rutina,
            QStringLiteral("Nom no vàlid:[") + camp + QLatin1Char(',') + camp2 + QLatin1Char(']'));
    TConsulta q(connexio);
    q.Param.Taules << taula;
    q.Param.Sets << camp + QStringLiteral("=:_") + camp;
    if (!camp2.isEmpty()) q.Param.Sets << camp2 + QLatin1Char('=') + QString::number(valor);
    q.Param.Condicions << condicio;
    q.AfegirParametre(QLatin1Char('_') + camp, DataHoraAText(QLatin1Char('D'), data), QLatin1Char('D'));
    return executarDirecte(q, unitat, rutina);
}

bool ferUpdateCadena(const QString& taula, const QString& camp, const QString& valor, const QString& condicio,
                     TConnexioBD* connexio) {
    const QString unitat = QStringLiteral("PVinclesFunc"), rutina = QStringLiteral("ferUpdateCadena");
    if (!TRenderSQL::NomValid(camp))
        return refusarDirecte(unitat, rutina, QStringLiteral("Nom no vàlid:[") + camp + QLatin1Char(']'));
    TConsulta q(connexio);
    q.Param.Taules << taula;
    q.Param.Sets << camp + QStringLiteral("=:_") + camp;
    q.Param.Condicions << condicio;
    q.AfegirParametre(QLatin1Char('_') + camp, valor, QLatin1Char('S'));
    return executarDirecte(q, unitat, rutina);
}
