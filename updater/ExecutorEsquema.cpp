/*
 * Connects the schema commands to the tool's database connection. Statements go to the common
 * runner and catalogue reads to the query object, whose rows are turned into lists of text. Index
 * listings bypass Qt's SQL layer and call the ODBC catalogue functions on the driver's own handle,
 * so they work only with QODBC. Callers see just the abstract executor that the factory at the end
 * returns.
 */
#include "updater/ExecutorEsquema.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "updater/Entorn.h"
#include "updater/OrdresEsquema.h"

#include <QSqlDriver>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

namespace ombrelix {

// Bound values stay as their ":" names in the text. Conditions are joined with a bare AND, so one
// that contains OR must bring its own parentheses.
QString TLecturaCataleg::Text() const {
    QString text = QStringLiteral("SELECT ") + camps.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                   taules.join(QStringLiteral(", "));
    if (!condicions.isEmpty()) text += QStringLiteral(" WHERE ") + condicions.join(QStringLiteral(" AND "));
    if (!ordre.isEmpty()) text += QStringLiteral(" ORDER BY ") + ordre.join(QStringLiteral(", "));
    return text;
}

namespace {

// An ODBC statement handle on the connection's handle, freed on scope exit.
class TSentenciaOdbc {
public:
    explicit TSentenciaOdbc(SQLHANDLE connexio) {
        // Any other result leaves the null handle, which callers must test before using the
        // statement.
        if (SQLAllocHandle(SQL_HANDLE_STMT, connexio, &handle_) != SQL_SUCCESS) handle_ = SQL_NULL_HSTMT;
    }
    ~TSentenciaOdbc() {
        if (handle_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
    }
    // A copy would free the same handle a second time.
    TSentenciaOdbc(const TSentenciaOdbc&) = delete;
    TSentenciaOdbc& operator=(const TSentenciaOdbc&) = delete;
    SQLHSTMT handle() const { return handle_; }

    // The driver's last message on this statement.
    QString Error() const {
        SQLWCHAR estat[6];
        SQLWCHAR missatge[512];
        SQLINTEGER nadiu = 0;
        SQLSMALLINT mida = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, handle_, 1, estat, &nadiu, missatge, 511, &mida)))
            return QStringLiteral("ODBC");
        return Text(missatge, mida);
    }
    // Column n of the current row as text (empty for NULL).
    QString Columna(SQLUSMALLINT n) const {
        SQLWCHAR buffer[256];
        SQLLEN mida = 0;
        // The buffer size is given in bytes. A negative length is how ODBC reports NULL.
        if (!SQL_SUCCEEDED(SQLGetData(handle_, n, SQL_C_WCHAR, buffer, sizeof(buffer), &mida)) || mida < 0)
            return QString();
        // The length is that of the whole value in bytes, even when it was cut. With two-byte
        // characters a 300-character name reports 600, and the cap keeps the 255 that fit before
        // the terminator.
        return Text(buffer, SQLSMALLINT(std::min<SQLLEN>(mida / SQLLEN(sizeof(SQLWCHAR)), 255)));
    }

private:
    static QString Text(const SQLWCHAR* text, SQLSMALLINT mida) {
        // The width of SQLWCHAR depends on the ODBC driver manager's headers, so the decoding is
        // chosen at compile time.
        if constexpr (sizeof(SQLWCHAR) == 2)
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), mida);
        else
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(text), mida);
    }
    SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

std::u16string Utf16(const QString& text) { return text.toStdU16String(); }

class TExecutorConnexio : public TExecutorEsquema {
public:
    explicit TExecutorConnexio(TConnexioBD* connexio) : connexio_(connexio) {}

    bool Executar(const TSentenciaDDL& sentencia, const TParametresEsquema& parametres) override {
        return ExecutarEsquema(sentencia, parametres);
    }

    bool Llegir(const TLecturaCataleg& lectura, TFilesCataleg& files) override {
        files.clear();
        TConsulta q(connexio_);
        q.Param.Camps = lectura.camps;
        q.Param.Taules = lectura.taules;
        q.Param.Condicions = lectura.condicions;
        q.Param.Ordre = lectura.ordre;
        for (const TParametreEsquema& p : lectura.parametres) q.AfegirParametre(p.nom, p.valor, p.tipus);
        // A query without a result object counts as failed; a read that finds nothing returns true
        // with no rows, so callers test files as well.
        if (!q.Executar() || !q.Resultat()) return false;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
            QStringList fila;
            for (int i = 0; i < r->NombreCamps(); ++i) fila << r->Valor(i).toString();
            files << fila;
        }
        return true;
    }

    bool LlegirIndexosOdbc(const QString& taula, TFilesCataleg& files, QString& error) override {
        files.clear();
        if (!connexio_ || !connexio_->bd().isOpen() || !connexio_->bd().driver()) {
            error = QStringLiteral("no connection");
            return false;
        }
        // QODBC hands out its connection handle (SQLHDBC, a pointer).
        const SQLHANDLE hdbc = connexio_->bd().driverName() == u"QODBC" ? HandleOdbc(connexio_->bd().driver()->handle())
                                                                         : nullptr;
        if (!hdbc) {
            error = QStringLiteral("no ODBC connection");
            return false;
        }
        const std::u16string nom = Utf16(taula);
        // The primary key's name, to tell its index apart.
        QString clau;
        {
            // The inner scope frees this statement before the next one is opened, as some drivers
            // allow only one active statement on a connection.
            TSentenciaOdbc s(hdbc);
            if (s.handle() == SQL_NULL_HSTMT) {
                error = QStringLiteral("ODBC");
                return false;
            }
            // One row is enough, because column 6, the key's name, is the same on each of the
            // key's rows. If the call fails or the table has no key, clau stays empty and no index
            // is marked primary.
            if (SQL_SUCCEEDED(SQLPrimaryKeysW(s.handle(), nullptr, 0, nullptr, 0,
                                              const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(nom.c_str())),
                                              SQL_NTS)) &&
                SQL_SUCCEEDED(SQLFetch(s.handle())))
                clau = s.Columna(6);
        }
        TSentenciaOdbc s(hdbc);
        if (s.handle() == SQL_NULL_HSTMT ||
            !SQL_SUCCEEDED(SQLStatisticsW(s.handle(), nullptr, 0, nullptr, 0,
                                          const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(nom.c_str())),
                                          SQL_NTS, SQL_INDEX_ALL, SQL_QUICK))) {
            error = s.handle() == SQL_NULL_HSTMT ? QStringLiteral("ODBC") : s.Error();
            return false;
        }
        SQLRETURN rc;
        while (SQL_SUCCEEDED(rc = SQLFetch(s.handle()))) {
            // Column 7 is the row's kind: table statistics carry no index.
            if (s.Columna(7).toInt() == SQL_TABLE_STAT) continue;
            const QString index = s.Columna(6);
            // Column 4 is NON_UNIQUE, so false there means a unique index.
            const bool unic = s.Columna(4).toInt() == SQL_FALSE;
            const bool primari = !clau.isEmpty() && index.compare(clau, Qt::CaseInsensitive) == 0;
            // A primary key PK_T on columns A and B gives two rows: PK_T, A, 1, 1 and PK_T, B, 1,
            // 1.
            files << QStringList{index, s.Columna(9), primari ? QStringLiteral("1") : QStringLiteral("0"),
                                 unic ? QStringLiteral("1") : QStringLiteral("0")};
        }
        // Only SQL_NO_DATA is a normal end. After any other code the rows read so far are dropped,
        // so that a partial list is not taken for the whole.
        if (rc != SQL_NO_DATA) {
            error = s.Error();
            files.clear();
            return false;
        }
        return true;
    }

    void EscriureLog(const QString& linia) override { Entorn().registre.EscriureLog(linia); }

private:
    // Borrowed, not owned: the connection has to outlive the executor.
    TConnexioBD* connexio_;
};

}  // namespace

std::unique_ptr<TExecutorEsquema> ExecutorConnexio(TConnexioBD* connexio) {
    return std::make_unique<TExecutorConnexio>(connexio);
}

}  // namespace ombrelix
