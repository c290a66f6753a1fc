/*
 * Gathers rows per table in memory and writes them as multi-row INSERT statements. Afegir adds a
 * row to its table's TPendents and calls escriure once a statement's worth is there; Buidar does
 * the same for what is left. escriure hands slices to executar, which gets a prepared statement
 * from the cache in sentencia and runs it through SentenciaSqlite or SentenciaQt. Rows leave
 * memory once their write is tried, even if it fails, and batches written earlier are not undone
 * here.
 */
#include "common/InsercioLot.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <sqlite3.h>

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "common/RenderSQL.h"

namespace {

// Statements kept at once; the least used lately goes first.
constexpr int MaximSentencies = 32;

// "INSERT INTO t (a,b) VALUES (?,?),(?,?)"; with noms, each place named
// ":v" and its position instead of "?".
QString textSentencia(const QString& taula, const QStringList& columnes, int files, QStringList* noms = nullptr) {
    QString text = QStringLiteral("INSERT INTO ") + taula + QStringLiteral(" (") + columnes.join(QLatin1Char(',')) +
                   QStringLiteral(") VALUES ");
    // Room per place: "?," takes 2 characters, and ":v29999,", the longest name MaximParametres
    // allows, takes 8. The 3 covers the brackets and comma of a row.
    text.reserve(text.size() + files * (columnes.size() * (noms ? 8 : 2) + 3));
    int n = 0;
    for (int i = 0; i < files; ++i) {
        text += i > 0 ? QStringLiteral(",(") : QStringLiteral("(");
        for (qsizetype c = 0; c < columnes.size(); ++c, ++n) {
            if (c > 0) text += QLatin1Char(',');
            if (!noms) {
                text += QLatin1Char('?');
                continue;
            }
            noms->append(QStringLiteral(":v") + QString::number(n));
            text += noms->last();
        }
        text += QLatin1Char(')');
    }
    return text;
}

// Shows one row's places and the row count, as in "SQL:[INSERT INTO t (a,b) VALUES (?,?)] x500",
// so a report does not grow with the number of rows.
QString detall(const QString& taula, const QStringList& columnes, int files) {
    return QStringLiteral("SQL:[") + textSentencia(taula, columnes, 1) + QStringLiteral("] x%1").arg(files);
}

void informar(const QString& detall, const QString& missatge) {
    RegistrarError(QStringLiteral("PConsulta"), QStringLiteral("ExecConsulta"), QStringLiteral("C00003"), detall,
                   missatge);
}

// A null value as the Qt drivers tell one: no value, or a null of a type
// that has one.
bool nul(const QVariant& v) {
    // In Qt 6 QVariant::isNull() does not look inside the value, so a null QString held in a
    // variant has to be found through its type.
    if (!v.isValid() || v.isNull()) return true;
    switch (v.typeId()) {
        case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
        case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
        default: return false;
    }
}

}  // namespace

// One prepared statement of a shape.
class TInsercioLot::Sentencia {
public:
    virtual ~Sentencia() = default;
    // Runs with the values bound by position; false with the error told.
    virtual bool Executar(const TValorLot* valors, size_t n, QString& error) = 0;
};

namespace {

// Through the Qt driver, its places named so that each value is bound by
// its name (binding by position makes the name of the position again).
class SentenciaQt : public TInsercioLot::Sentencia {
public:
    explicit SentenciaQt(const QSqlDatabase& bd) : q_(bd) { q_.setForwardOnly(true); }
    bool Preparar(const QString& taula, const QStringList& columnes, int files, QString& error) {
        if (q_.prepare(textSentencia(taula, columnes, files, &noms_))) return true;
        error = q_.lastError().text();
        return false;
    }
    bool Executar(const TValorLot* valors, size_t n, QString& error) override {
        if (n != size_t(noms_.size())) return false;
        for (size_t i = 0; i < n; ++i)
            q_.bindValue(noms_[qsizetype(i)], valors[i].valor, valors[i].binari ? QSql::In | QSql::Binary : QSql::In);
        const bool ok = q_.exec();
        if (!ok) error = q_.lastError().text();
        q_.finish();
        return ok;
    }

private:
    QSqlQuery q_;
    QStringList noms_;
};

// SQLite: straight on the connection's handle, the values bound as the Qt
// driver binds them (NULL, integers, 64-bit integers, doubles, UTF-16 text,
// bytes as a blob, any other value as its text).
class SentenciaSqlite : public TInsercioLot::Sentencia {
public:
    explicit SentenciaSqlite(sqlite3* bd) : bd_(bd) {}
    ~SentenciaSqlite() override { sqlite3_finalize(s_); }
    bool Preparar(const QString& taula, const QStringList& columnes, int files, QString& error) {
        const QString text = textSentencia(taula, columnes, files);
        // The length is in bytes, two per UTF-16 unit. SQLite can return SQLITE_OK with a null
        // statement when the text holds no SQL, hence the test of s_.
        if (sqlite3_prepare16_v2(bd_, text.utf16(), int(text.size() * 2), &s_, nullptr) == SQLITE_OK && s_)
            return true;
        error = QString::fromUtf8(sqlite3_errmsg(bd_));
        return false;
    }
    bool Executar(const TValorLot* valors, size_t n, QString& error) override {
        if (sqlite3_bind_parameter_count(s_) != int(n)) return false;
        std::vector<QString> textos;  // texts made here live until the step
        int r = SQLITE_OK;
        for (int i = 0; i < int(n) && r == SQLITE_OK; ++i) {
            const QVariant& v = valors[i].valor;
            if (nul(v)) {
                r = sqlite3_bind_null(s_, i + 1);
                continue;
            }
            switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int: r = sqlite3_bind_int(s_, i + 1, v.toInt()); break;
                case QMetaType::UInt:
                // An unsigned int can exceed what sqlite3_bind_int takes: 3000000000 needs the
                // 64-bit call.
                case QMetaType::LongLong: r = sqlite3_bind_int64(s_, i + 1, v.toLongLong()); break;
                case QMetaType::Double: r = sqlite3_bind_double(s_, i + 1, v.toDouble()); break;
                case QMetaType::QByteArray: {
                    const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
                    // SQLITE_STATIC makes no copy: the bytes stay in valors, which must not change
                    // until this call returns, and the bindings are cleared before that.
                    r = sqlite3_bind_blob(s_, i + 1, b.constData(), int(b.size()), SQLITE_STATIC);
                    break;
                }
                case QMetaType::QString: {
                    const QString& t = *static_cast<const QString*>(v.constData());
                    r = sqlite3_bind_text16(s_, i + 1, t.utf16(), int(t.size() * 2), SQLITE_STATIC);
                    break;
                }
                default: {
                    const QString& t = textos.emplace_back(v.toString());
                    r = sqlite3_bind_text16(s_, i + 1, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
                    break;
                }
            }
        }
        const bool ok = r == SQLITE_OK && sqlite3_step(s_) == SQLITE_DONE;
        // The message is read before the reset, since later calls on the connection can replace
        // it. Reset and clearing run on failure too, so the cached statement is ready for its next
        // run and keeps no pointer into valors.
        if (!ok) error = QString::fromUtf8(sqlite3_errmsg(bd_));
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        return ok;
    }

private:
    sqlite3* bd_;
    sqlite3_stmt* s_ = nullptr;
};

}  // namespace

TInsercioLot::TInsercioLot(TConnexioBD* connexio, int filesPerSentencia)
    : connexio_(connexio),
      tipus_(connexio ? connexio->tipus() : BD_CAP),
      maximFiles_(std::max(1, filesPerSentencia)),
      bd_(TConsulta::BaseDades(connexio)) {}

// Rows still gathered are dropped, not written, so Buidar has to be called first.
TInsercioLot::~TInsercioLot() = default;

TValorLot TInsercioLot::Valor(QChar lletra, const QString& text) {
    if (lletra == QLatin1Char('B')) {
        const QByteArray b = text.toLatin1();
        // An empty text must end up as an empty blob; a null QByteArray would be bound as NULL.
        return {b.isNull() ? QByteArray("", 0) : b, true};
    }
    if (lletra != QLatin1Char('D')) return {TConsulta::ValorParametre(tipus_, lletra, text)};
    // tipus_ is set once at construction, so a converted text stays valid for as long as the
    // writer lives and the cache is never emptied.
    auto it = dates_.constFind(text);
    if (it == dates_.constEnd()) it = dates_.insert(text, TConsulta::ValorParametre(tipus_, lletra, text));
    return {*it};
}

bool TInsercioLot::Afegir(const QString& taula, const QStringList& columnes, std::vector<TValorLot>&& valors) {
    if (columnes.isEmpty() || qsizetype(valors.size()) != columnes.size()) {
        informar(QStringLiteral("INSERT INTO ") + taula, QStringLiteral("Values do not match the columns"));
        return false;
    }
    TPendents* p = nullptr;
    for (TPendents& q : pendents_)
        if (q.taula == taula) p = &q;
    // One TPendents holds a single column list, so a change of columns, even just of their order,
    // writes the rows gathered so far before the new list is stored.
    if (p && p->columnes != columnes) {
        if (!escriure(*p)) return false;
        p->columnes = columnes;
    }
    if (!p) {
        pendents_.append({taula, columnes, {}, 0});
        // The pointer is taken after the append, which may move the entries.
        p = &pendents_.last();
    }
    if (p->valors.empty()) p->valors.reserve(size_t(filesPerSentencia(*p)) * size_t(columnes.size()));
    std::move(valors.begin(), valors.end(), std::back_inserter(p->valors));
    ++p->files;
    // A full batch is written for this table alone; rows of other tables stay gathered, even those
    // added earlier.
    return p->files < filesPerSentencia(*p) || escriure(*p);
}

bool TInsercioLot::Buidar() {
    bool ok = true;
    // The first failure stops further writing, and Descartar then forgets the rows of the tables
    // not reached.
    for (TPendents& p : pendents_) ok = ok && escriure(p);
    if (!ok) Descartar();
    return ok;
}

void TInsercioLot::Descartar() {
    for (TPendents& p : pendents_) {
        p.valors.clear();
        p.files = 0;
    }
}

int TInsercioLot::filesPerSentencia(const TPendents& p) const {
    // With the default limit of 500, a table of 10 columns could take 30000 / 10 = 3000 rows and
    // gets 500, while one of 100 columns gets 300. The inner max avoids a division by zero.
    return std::max(1, std::min(maximFiles_, MaximParametres / int(std::max<qsizetype>(1, p.columnes.size()))));
}

bool TInsercioLot::escriure(TPendents& p) {
    const int perSentencia = filesPerSentencia(p);
    bool ok = true;
    // Afegir never lets more than one statement's worth build up, so this normally runs once, with
    // a full batch or the remainder: of 620 rows at 500 each, the last 120 run as a statement with
    // its own cache entry.
    for (int primera = 0; ok && primera < p.files; primera += perSentencia)
        ok = executar(p, primera, std::min(perSentencia, p.files - primera));
    p.valors.clear();
    p.files = 0;
    return ok;
}

TInsercioLot::Sentencia* TInsercioLot::sentencia(const TPendents& p, int files) {
    const QString clau = p.taula + QLatin1Char('\n') + p.columnes.join(QLatin1Char(',')) + QLatin1Char('\n') +
                         QString::number(files);
    auto it = sentencies_.find(clau);
    if (it != sentencies_.end()) {
        it->us = ++rellotge_;
        return it->s.get();
    }
    // Names go into the statement text unquoted, so they are checked before anything is prepared.
    // Only a cache miss gets here: a cached statement passed this check when it was made.
    if (!TRenderSQL::NomValid(p.taula) ||
        std::any_of(p.columnes.cbegin(), p.columnes.cend(), [](const QString& c) { return !TRenderSQL::NomValid(c); })) {
        informar(QStringLiteral("INSERT INTO ") + p.taula, QStringLiteral("Nom no vàlid"));
        return nullptr;
    }
    QString error;
    std::shared_ptr<Sentencia> s;
    if (sqlite3* h = tipus_ == BD_SQLITE ? HandleSqlite(bd_) : nullptr) {
        auto q = std::make_shared<SentenciaSqlite>(h);
        if (q->Preparar(p.taula, p.columnes, files, error)) s = std::move(q);
    } else {
        auto q = std::make_shared<SentenciaQt>(bd_);
        if (q->Preparar(p.taula, p.columnes, files, error)) s = std::move(q);
    }
    if (!s) {
        informar(detall(p.taula, p.columnes, files), error);
        return nullptr;
    }
    if (sentencies_.size() >= MaximSentencies) {
        // The entry with the lowest us is the one unused for longest. Erasing it destroys its
        // statement, so a pointer returned by an earlier call must not be kept across calls.
        auto vella = sentencies_.begin();
        for (auto v = sentencies_.begin(); v != sentencies_.end(); ++v)
            if (v->us < vella->us) vella = v;
        sentencies_.erase(vella);
    }
    return sentencies_.insert(clau, TSentencia{std::move(s), ++rellotge_})->s.get();
}

bool TInsercioLot::executar(const TPendents& p, int primera, int files) {
    Sentencia* s = sentencia(p, files);
    if (!s) return false;
    const size_t columnes = size_t(p.columnes.size());
    QString error;
    if (s->Executar(p.valors.data() + size_t(primera) * columnes, size_t(files) * columnes, error)) return true;
    informar(detall(p.taula, p.columnes, files), error);
    return false;
}
