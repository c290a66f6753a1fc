#include "updater/SentenciesPreparades.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/DataHora.h"
#include "common/EscapesScript.h"
#include "common/TextNumeros.h"
#include "updater/ConsultaOmbrelix.h"

#include <QDateTime>
#include <QSqlError>

#include <sqlite3.h>

namespace ombrelix {

namespace {

// Rows one statement takes at most; held rows are also sent once their
// values pass this many bytes.
constexpr int kMaximFiles = 64;
constexpr qsizetype kMaximMida = 1 << 20;
// Shapes kept prepared at most (each with a statement per row count it has
// sent): past them, the statements are prepared again as needed.
constexpr qsizetype kMaximFormes = 128;
// Values one SQLite statement may bind (the smallest limit SQLite builds have had).
constexpr int kMaximValorsSqlite = 999;

int PotenciaDeDos(int n) {
    int p = 1;
    while (p * 2 <= n) p *= 2;
    return p;
}

// The placeholders ":name" of an SQL text, outside quoted literals: where
// each begins and its length.
struct Marca {
    qsizetype pos, mida;
};
QList<Marca> Marques(const QString& sql) {
    QList<Marca> r;
    QChar cometa;
    auto esNom = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!cometa.isNull()) {
            if (ch == cometa) cometa = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            cometa = ch;
        } else if (ch == u':' && (i == 0 || sql[i - 1] != u':') && i + 1 < sql.size() && esNom(sql[i + 1])) {
            qsizetype fi = i + 1;
            while (fi < sql.size() && esNom(sql[fi])) ++fi;
            r.append({i, fi - i});
            i = fi - 1;
        }
    }
    return r;
}

// "yyyy-MM-dd HH:mm:ss", the text SQLite keeps date-times as; empty for an
// invalid date.
QString TextSqlite(TDateTime x) {
    const QDate d = aQDate(x);
    const QTime t = aQTime(x);
    if (!d.isValid() || !t.isValid()) return QString();
    char text[20];
    auto dos = [&](int pos, int n) {
        text[pos] = char('0' + n / 10);
        text[pos + 1] = char('0' + n % 10);
    };
    const int any = d.year();
    text[0] = char('0' + any / 1000 % 10);
    text[1] = char('0' + any / 100 % 10);
    dos(2, any % 100);
    text[4] = '-';
    dos(5, d.month());
    text[7] = '-';
    dos(8, d.day());
    text[10] = ' ';
    dos(11, t.hour());
    text[13] = ':';
    dos(14, t.minute());
    text[16] = ':';
    dos(17, t.second());
    return QString::fromLatin1(text, 19);
}

}  // namespace

QString TextData(const QString& valor) {
    const QStringView v = QStringView(valor).trimmed();
    const qsizetype n = v.size();
    auto digits = [&](qsizetype inici, qsizetype quants) {
        for (qsizetype i = inici; i < inici + quants; ++i)
            if (!EsDigit(v[i])) return false;
        return true;
    };
    if (n != 10 && n != 16 && n != 19) return valor;
    if (!digits(0, 4) || v[4] != u'-' || !digits(5, 2) || v[7] != u'-' || !digits(8, 2)) return valor;
    QString text;
    text.reserve(14);
    text.append(v.mid(0, 4)).append(v.mid(5, 2)).append(v.mid(8, 2));
    if (n == 10) return text;
    if ((v[10] != u' ' && v[10] != u'T') || !digits(11, 2) || v[13] != u':' || !digits(14, 2)) return valor;
    if (n == 19 && (v[16] != u':' || !digits(17, 2))) return valor;
    text.append(v.mid(11, 2)).append(v.mid(14, 2));
    if (n == 19)
        text.append(v.mid(17, 2));
    else
        text.append(u"00");
    return text;
}

ClasseValor ClassificarValor(const QString& tipus, bool insercio) {
    const QString t = tipus.toUpper();
    if (t.contains(u"INT") || (insercio && t.contains(u"NUMBER"))) return ClasseValor::Enter;
    if (t.contains(u"CHAR")) return ClasseValor::Text;
    if (t.contains(u"DATE") || t.contains(u"TIME")) return ClasseValor::Data;
    if (t.contains(u"BLOB") || t.contains(u"IMAGE")) return ClasseValor::Binari;
    if (t.contains(u"FLOAT")) return ClasseValor::Real;
    return ClasseValor::Text;
}

QVariant ValorLligat(int tipusBD, ClasseValor classe, const QString& valor) {
    switch (classe) {
    case ClasseValor::Text: {
        const QString text = TextSenseEscapes(valor);
        if (tipusBD == BD_MYSQL_ODBC) {
            const QByteArray b = text.toUtf8();
            return b.isNull() ? QByteArray("", 0) : b;
        }
        return text.isNull() ? QStringLiteral("") : text;
    }
    case ClasseValor::Enter: {
        bool ok = false;
        const qlonglong n = QStringView(valor).trimmed().toLongLong(&ok);
        if (!ok) return 0;
        return n == int(n) ? QVariant(int(n)) : QVariant(n);
    }
    case ClasseValor::Data: {
        // By its parts (no time zone, no daylight-saving gap); SQLite keeps
        // date-times as text in the form its date functions read.
        const TDateTime x = TextADataHora(TextData(valor));
        if (tipusBD == BD_SQLITE) return TextSqlite(x);
        return QDateTime(aQDate(x), aQTime(x), Qt::UTC);
    }
    case ClasseValor::Real: return ValorNumeric(valor);
    case ClasseValor::Binari: break;
    }
    return {};
}

// One prepared statement of a shape, for some number of rows.
class TSentenciesPreparades::Sentencia {
public:
    virtual ~Sentencia() = default;
    // Runs with the values bound by position; false when it failed.
    virtual bool Executar(const QVariant* valors, qsizetype n) = 0;
};

namespace {

// Through the Qt driver.
class SentenciaQt : public TSentenciesPreparades::Sentencia {
public:
    explicit SentenciaQt(const QSqlDatabase& bd) : q_(bd) { q_.setForwardOnly(true); }
    bool Preparar(const QString& text) { return q_.prepare(text); }
    bool Executar(const QVariant* valors, qsizetype n) override {
        for (qsizetype i = 0; i < n; ++i) q_.bindValue(int(i), valors[i]);
        const bool ok = q_.exec();
        if (!ok) AnotarFallada(q_.lastError().text());
        q_.finish();
        return ok;
    }

private:
    QSqlQuery q_;
};

// SQLite: straight on the connection's handle, with the values bound as the
// Qt driver binds them (integers, 64-bit integers, doubles, UTF-16 text).
class SentenciaSqlite : public TSentenciesPreparades::Sentencia {
public:
    ~SentenciaSqlite() override { sqlite3_finalize(s_); }
    bool Preparar(sqlite3* bd, const QString& text) {
        return sqlite3_prepare16_v2(bd, text.utf16(), int(text.size() * 2), &s_, nullptr) == SQLITE_OK && s_;
    }
    bool Executar(const QVariant* valors, qsizetype n) override {
        if (sqlite3_bind_parameter_count(s_) != n) return false;
        bool ok = true;
        for (int i = 0; i < int(n) && ok; ++i) {
            const QVariant& v = valors[i];
            int r = SQLITE_OK;
            switch (v.typeId()) {
            case QMetaType::Int: r = sqlite3_bind_int(s_, i + 1, *static_cast<const int*>(v.constData())); break;
            case QMetaType::LongLong: r = sqlite3_bind_int64(s_, i + 1, *static_cast<const qlonglong*>(v.constData())); break;
            case QMetaType::Double: r = sqlite3_bind_double(s_, i + 1, *static_cast<const double*>(v.constData())); break;
            case QMetaType::QString: {
                const QString& t = *static_cast<const QString*>(v.constData());
                r = sqlite3_bind_text16(s_, i + 1, t.utf16(), int(t.size() * 2), SQLITE_STATIC);
                break;
            }
            default: ok = false; break;
            }
            ok = ok && r == SQLITE_OK;
        }
        if (ok && sqlite3_step(s_) != SQLITE_DONE) {
            ok = false;
            AnotarFallada(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(s_))));
        }
        sqlite3_reset(s_);
        return ok;
    }

private:
    sqlite3_stmt* s_ = nullptr;
};

}  // namespace

// One shape: the statement texts and the statements prepared, by rows.
struct TSentenciesPreparades::Forma {
    QString clau;
    QString cap;                // the INSERT text up to its row of values
    QString tupla;              // one row of values, "?" for each bound one
    QList<int> columnes;        // the column of each bound value, in order
    int maximFiles = 1;         // rows one statement may take
    QSqlDatabase bd;
    sqlite3* sqlite = nullptr;  // SQLite's handle, when the statements go straight to it
    QHash<int, std::shared_ptr<Sentencia>> perFiles;

    Sentencia* Preparada(int files) {
        auto it = perFiles.find(files);
        if (it != perFiles.end()) return it->get();
        QString text = cap;
        text.reserve(cap.size() + (tupla.size() + 1) * files);
        for (int i = 0; i < files; ++i) {
            if (i) text += u',';
            text += tupla;
        }
        std::shared_ptr<Sentencia> s;
        if (sqlite) {
            auto q = std::make_shared<SentenciaSqlite>();
            if (!q->Preparar(sqlite, text)) return nullptr;
            s = std::move(q);
        } else {
            auto q = std::make_shared<SentenciaQt>(bd);
            if (!q->Preparar(text)) return nullptr;
            s = std::move(q);
        }
        return perFiles.insert(files, std::move(s))->get();
    }
};

TSentenciesPreparades::TSentenciesPreparades() : maximFiles_(kMaximFiles) {}

TSentenciesPreparades::~TSentenciesPreparades() = default;

void TSentenciesPreparades::PosarMaximFiles(int maxim) { maximFiles_ = PotenciaDeDos(std::max(1, maxim)); }

void TSentenciesPreparades::Buidar() {
    Descartar();
    formes_.clear();
    plans_.clear();
}

void TSentenciesPreparades::Descartar() {
    forma_ = nullptr;
    valors_.clear();
    files_ = 0;
    mida_ = 0;
    fallat_ = false;
    rebudes_ = 0;
    primeraFallida_ = 0;
}

const TPlaInsercio& TSentenciesPreparades::Pla(const QString& taula, const std::function<TPlaInsercio()>& fer) {
    auto it = plans_.find(taula);
    if (it == plans_.end()) it = plans_.insert(taula, fer());
    return *it;
}

std::shared_ptr<TSentenciesPreparades::Forma> TSentenciesPreparades::FormaDe(TConnexioBD* connexio,
                                                                            const QString& taula,
                                                              const TPlaInsercio& pla, const QStringList& valors) {
    clau_.clear();
    clau_ += taula;
    clau_ += QChar(0x1F);
    for (const QString& v : valors) clau_ += v.isNull() ? u'0' : u'1';
    if (forma_ && forma_->clau == clau_) return forma_;
    auto it = formes_.find(clau_);
    if (it != formes_.end()) return *it;
    // The rows held keep their shape alive.
    if (formes_.size() >= kMaximFormes) formes_.clear();

    // The row's INSERT as the query object renders it: ":_" + column for a
    // value, NULL for none.
    TConsulta q(connexio);
    q.Param.Taules = {taula};
    q.Param.Camps = pla.columnes;
    for (qsizetype i = 0; i < pla.columnes.size(); ++i)
        q.Param.Valors << (valors[i].isNull() ? QStringLiteral("NULL") : QStringLiteral(":_") + pla.columnes[i]);
    const bool informar = q.InformarErrors(false);
    const QString text = q.TextSQL().join(u'\n');
    q.InformarErrors(informar);
    if (text.isEmpty()) return nullptr;

    auto forma = std::make_shared<Forma>();
    forma->clau = clau_;
    // Each placeholder becomes a "?" bound by position; it names the next
    // column that has a value.
    QString posicional;
    qsizetype des = 0;
    int columna = 0;
    for (const Marca& m : Marques(text)) {
        while (columna < valors.size() && valors[columna].isNull()) ++columna;
        if (columna >= valors.size() ||
            QStringView(text).mid(m.pos + 2, m.mida - 2).compare(pla.columnes[columna], Qt::CaseInsensitive) != 0 ||
            text[m.pos + 1] != u'_')
            return nullptr;
        posicional += QStringView(text).mid(des, m.pos - des);
        posicional += u'?';
        des = m.pos + m.mida;
        forma->columnes << columna++;
    }
    posicional += QStringView(text).mid(des);
    // Several rows in one statement where the database takes them, when the
    // statement ends with its one row of values.
    const int tipus = connexio->tipus();
    const qsizetype fila = posicional.lastIndexOf(u'\n') + 1;
    const bool variesFiles = (tipus == BD_SQLITE || tipus == BD_MYSQL || tipus == BD_MYSQL_ODBC) && fila > 0 &&
                             posicional.at(fila) == u'(' && posicional.endsWith(u')') &&
                             !posicional.left(fila).contains(u'?');
    forma->cap = posicional.left(fila);
    forma->tupla = posicional.mid(fila);
    if (variesFiles) {
        int maxim = maximFiles_;
        if (tipus == BD_SQLITE && !forma->columnes.isEmpty())
            maxim = std::min<int>(maxim, kMaximValorsSqlite / int(forma->columnes.size()));
        forma->maximFiles = PotenciaDeDos(std::max(1, maxim));
    }
    const bool natiu = tipus == BD_MYSQL || tipus == BD_SQLITE;
    if (natiu && !connexio->teZeos()) connexio->CrearConnexioZeos();
    forma->bd = natiu ? connexio->bdZeos() : connexio->bd();
    if (tipus == BD_SQLITE) forma->sqlite = HandleSqlite(forma->bd);
    // A statement that cannot be prepared: the row goes through the query object.
    if (!forma->Preparada(1)) return nullptr;
    formes_.insert(clau_, forma);
    return forma;
}

bool TSentenciesPreparades::Afegir(TConnexioBD* connexio, const QString& taula, const TPlaInsercio& pla,
                                   const QStringList& valors, bool retenir) {
    if (!connexio || pla.perConsulta || valors.size() != pla.columnes.size()) return false;
    std::shared_ptr<Forma> forma = FormaDe(connexio, taula, pla, valors);
    if (!forma) return false;
    if (forma_ != forma && files_ > 0 && !Enviar()) return false;
    forma_ = forma;
    tipusBD_ = connexio->tipus();
    const int anteriors = files_;
    for (const int c : std::as_const(forma->columnes)) {
        const QString& valor = valors[c];
        valors_.append(ValorLligat(tipusBD_, pla.classes[c], valor));
        mida_ += valor.size() * 2 + 8;
    }
    ++files_;
    ++rebudes_;
    if (retenir && files_ < forma->maximFiles && mida_ < kMaximMida) return true;
    if (Enviar()) return true;
    // Only this line's row failed: the failure is this line's.
    if (anteriors == 0) fallat_ = false;
    return false;
}

bool TSentenciesPreparades::EnviarFiles(qsizetype primera, int files) {
    Sentencia* s = forma_->Preparada(files);
    if (!s) return false;
    const qsizetype n = forma_->columnes.size();
    return s->Executar(valors_.constData() + primera * n, files * n);
}

bool TSentenciesPreparades::Enviar() {
    if (files_ == 0) return true;
    bool ok = true;
    int fetes = 0;
    while (ok && fetes < files_) {
        const int files = PotenciaDeDos(std::min(files_ - fetes, forma_->maximFiles));
        ok = EnviarFiles(fetes, files);
        if (!ok) {
            fallat_ = true;
            primeraFallida_ = rebudes_ - files_ + fetes;
        }
        fetes += files;
    }
    valors_.clear();
    files_ = 0;
    mida_ = 0;
    return ok;
}

}  // namespace ombrelix
