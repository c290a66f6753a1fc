/*
 * Reads a table's columns from the database's catalogue into one common shape. LlegirCataleg
 * checks the connection and the name, then picks the reader for the connection's kind; the reader
 * fills a list from a statement run through Obrir or, for Access, from the record the driver
 * describes. TColumnesTaula takes that list over and indexes it by lower-case name. A null result
 * ends a reader's loop before it starts, so a failed read looks the same as a missing table: no
 * columns.
 */
#include "common/Cataleg.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/RenderSQL.h"

#include <QMetaType>
#include <QSqlField>
#include <QSqlRecord>

namespace {

// Works on its own copy, so the caller's text stays as it was; doubled quotes let the result stand
// inside an SQL text literal.
QString Doblar(QString text) { return text.replace(u'\'', QLatin1String("''")); }

// Opens a raw statement with its parameters; the result, or nullptr.
TResultat* Obrir(TConsulta& q, const QString& sql, const QString& taula = QString()) {
    q.Param.Tipus = u'O';
    q.Param.TextInicial = sql;
    if (!taula.isNull()) q.AfegirParametre(QStringLiteral("_Taula"), taula, u'S');
    return q.Executar() ? q.Resultat() : nullptr;
}

// "varchar(50)" as type "varchar" and size "50".
void TipusIMida(const QString& declarat, TColumnaCataleg& c) {
    const qsizetype obre = declarat.indexOf(u'(');
    // The last ")" counts, so that one inside an enum's values does not end the size:
    // enum('a','b') gives type enum and size ''a'',''b''.
    const qsizetype tanca = declarat.lastIndexOf(u')');
    if (obre < 0) {
        c.tipus = declarat.trimmed();
        return;
    }
    c.tipus = declarat.left(obre).trimmed();
    if (tanca > obre) c.mida = Doblar(declarat.mid(obre + 1, tanca - obre - 1));
}

QList<TColumnaCataleg> LlegirMySql(TConnexioBD* connexio, const QString& taula) {
    QList<TColumnaCataleg> columnes;
    TConsulta q(connexio);
    TResultat* r = Obrir(q,
                         QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_KEY, "
                                        "COLUMN_DEFAULT, EXTRA FROM information_schema.COLUMNS "
                                        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :_Taula "
                                        "ORDER BY ORDINAL_POSITION"),
                         taula);
    for (; r && !r->Eof(); r->Next()) {
        TColumnaCataleg c;
        c.nom = r->Valor(0).toString();
        TipusIMida(r->Valor(1).toString(), c);
        // Kept as information_schema words it, "YES" or "NO"; the SQLite and server readers write
        // "Y" or "N".
        c.nul = r->Valor(2).toString();
        c.clau = r->Valor(3).toString();
        c.defecte = r->Valor(4).toString();
        c.extra = r->Valor(5).toString();
        columnes << c;
    }
    return columnes;
}

QList<TColumnaCataleg> LlegirSqlite(TConnexioBD* connexio, const QString& taula) {
    QList<TColumnaCataleg> columnes;
    TConsulta q(connexio);
    // PRAGMA takes no bound values; the name has been checked to be a plain name.
    TResultat* r = Obrir(q, QStringLiteral("PRAGMA table_info(") + taula + u')');
    for (; r && !r->Eof(); r->Next()) {
        TColumnaCataleg c;
        c.nom = r->Valor(1).toString();
        TipusIMida(r->Valor(2).toString(), c);
        c.nul = r->Valor(3).toInt() != 0 ? QStringLiteral("N") : QStringLiteral("Y");
        c.defecte = r->Valor(4).isNull() ? QString() : Doblar(r->Valor(4).toString());
        // The value is the column's place in the primary key, counted from 1, so each column of a
        // compound key gets "PRI".
        if (r->Valor(5).toInt() > 0) c.clau = QStringLiteral("PRI");
        columnes << c;
    }
    return columnes;
}

// Oracle and SQL Server: name, type, precision, width, nullability, default.
QList<TColumnaCataleg> LlegirServidor(TConnexioBD* connexio, const QString& taula, bool oracle) {
    QList<TColumnaCataleg> columnes;
    TConsulta q(connexio);
    // Both statements give their six values in the same order, so one loop reads either. Oracle
    // keeps unquoted names in capitals, hence toUpper.
    TResultat* r = oracle
                       ? Obrir(q,
                               QStringLiteral("SELECT CNAME, COLTYPE, PRECISION, WIDTH, NULLS, DEFAULTVAL FROM SYS.COL "
                                              "WHERE TNAME = :_Taula ORDER BY COLNO"),
                               taula.toUpper())
                       : Obrir(q,
                               QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, "
                                              "CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE, COLUMN_DEFAULT "
                                              "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME LIKE :_Taula "
                                              "ORDER BY ORDINAL_POSITION"),
                               taula);
    for (; r && !r->Eof(); r->Next()) {
        TColumnaCataleg c;
        c.nom = r->Valor(0).toString();
        c.tipus = r->Valor(1).toString();
        const QString precisio = r->Valor(2).toString();
        const QString amplada = r->Valor(3).toString();
        // Precision wins where there is one, and a width of "0" counts as none: precision 10 gives
        // "10" whatever the width, width 50 alone gives "50", width 0 alone gives "".
        c.mida = !precisio.isEmpty() || amplada == u"0" ? precisio : amplada;
        const QString nul = r->Valor(4).toString();
        // Oracle says "NULL" or "NOT NULL", which both hold an N, so the whole text is compared;
        // of SQL Server's "YES" and "NO" only the second holds one.
        c.nul = (oracle ? nul == u"NOT NULL" : nul.contains(u'N')) ? QStringLiteral("N") : QStringLiteral("Y");
        c.defecte = Doblar(r->Valor(5).toString());
        columnes << c;
    }
    return columnes;
}

// Access: the field types of the table as the driver reports them.
QList<TColumnaCataleg> LlegirAccess(TConnexioBD* connexio, const QString& taula) {
    QList<TColumnaCataleg> columnes;
    // No statement runs here, and a table the driver does not find gives an empty record. The type
    // names below are chosen from each field's Qt type.
    const QSqlRecord registre = connexio->bd().record(taula);
    for (int i = 0; i < registre.count(); ++i) {
        TColumnaCataleg c;
        c.nom = registre.fieldName(i);
        switch (registre.field(i).metaType().id()) {
            case QMetaType::Short: c.tipus = QStringLiteral("SMALLINT"); break;
            case QMetaType::Int:
            case QMetaType::UInt: c.tipus = QStringLiteral("INTEGER"); break;
            case QMetaType::LongLong:
            case QMetaType::ULongLong: c.tipus = QStringLiteral("Largeint"); break;
            case QMetaType::Bool: c.tipus = QStringLiteral("Boolean"); break;
            case QMetaType::Double:
            case QMetaType::Float: c.tipus = QStringLiteral("FLOAT"); break;
            case QMetaType::QDate: c.tipus = QStringLiteral("Date"); break;
            case QMetaType::QTime: c.tipus = QStringLiteral("Time"); break;
            case QMetaType::QDateTime: c.tipus = QStringLiteral("DateTime"); break;
            case QMetaType::QByteArray: c.tipus = QStringLiteral("BLOB"); break;
            case QMetaType::QString: c.tipus = QStringLiteral("VARCHAR"); break;
            default: c.tipus = QStringLiteral("Unknown"); break;
        }
        columnes << c;
    }
    return columnes;
}

}  // namespace

// The body must read columnes_, as the parameter has been moved from. Positions are stored rather
// than pointers, so they also hold in a copy of the object. Of names that differ only in case the
// first wins.
TColumnesTaula::TColumnesTaula(QList<TColumnaCataleg> columnes) : columnes_(std::move(columnes)) {
    for (qsizetype i = 0; i < columnes_.size(); ++i) {
        const QString clau = columnes_[i].nom.toLower();
        if (!perNom_.contains(clau)) perNom_.insert(clau, i);
    }
}

// The pointer leads into columnes_ and lasts only while this object lives unchanged: keep the
// result of LlegirCataleg in a variable before asking it for a column.
const TColumnaCataleg* TColumnesTaula::Columna(const QString& nom) const {
    const auto it = perNom_.constFind(nom.toLower());
    return it == perNom_.cend() ? nullptr : &columnes_[*it];
}

TColumnesTaula LlegirCataleg(TConnexioBD* connexio, const QString& taula) {
    // The name must pass before a reader runs, since LlegirSqlite puts it into its statement as
    // text.
    if (!connexio || !TRenderSQL::NomValid(taula)) return {};
    switch (connexio->tipus()) {
        case BD_MYSQL_ODBC:
        case BD_MYSQL: return TColumnesTaula(LlegirMySql(connexio, taula));
        case BD_SQLITE: return TColumnesTaula(LlegirSqlite(connexio, taula));
        case BD_ORACLE: return TColumnesTaula(LlegirServidor(connexio, taula, true));
        case BD_SQLSERVER: return TColumnesTaula(LlegirServidor(connexio, taula, false));
        case BD_ACCESS: return TColumnesTaula(LlegirAccess(connexio, taula));
        default: return {};
    }
}
