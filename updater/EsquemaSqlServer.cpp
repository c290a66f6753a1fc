/*
 * Builds T-SQL from column and index definitions and runs it through the executor given to the
 * handler class. Type, default and index texts come from functions that touch no database, and a
 * refusal there ends the handler before it runs a statement. Names are joined into the text and
 * cannot be bound, so they are checked before use. Dropping or altering a column also needs
 * catalogue reads, because its default is a separate constraint that must go first.
 */
#include "updater/EsquemaSqlServer.h"

#include "common/ParamConsulta.h"
#include "updater/IdentityInsert.h"

#include <QRegularExpression>

namespace ombrelix {

namespace {

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// What a column holds, for its default.
enum class Familia { Numero, DataHora, Binari, Text };

// The family travels with the text because the default depends on it: the same missing default
// becomes 0 for an INT and '' for a VARCHAR.
struct TTipus {
    QString text;  // empty: no such type
    Familia familia = Familia::Text;
};

// A length that is one number, or -1.
int Mida(const QString& longitud) {
    const QString text = LongitudSql(longitud, Dialecte::Sqlite);
    bool ok = false;
    const int n = text.toInt(&ok);
    // Zero, a negative number or a text such as "10,2" ends as -1, which Tipus turns into its
    // empty result.
    return ok && n > 0 ? n : -1;
}

// VARCHAR takes up to 8000 characters; a longer one is VARCHAR(MAX).
QString Caracters(const char* tipus, int n) {
    return QLatin1String(tipus) + u'(' + (n > 8000 ? QStringLiteral("MAX") : QString::number(n)) + u')';
}

TTipus Tipus(const QString& tipus, const QString& longitud) {
    const QString t = tipus.toUpper();
    if (t == u"TINYINT" || t == u"SMALLINT" || t == u"YEAR") return {QStringLiteral("SMALLINT"), Familia::Numero};
    if (t == u"MEDIUMINT" || t == u"INT" || t == u"INTEGER") return {QStringLiteral("INT"), Familia::Numero};
    if (t == u"BIGINT") return {QStringLiteral("BIGINT"), Familia::Numero};
    // The names cross over: T-SQL's REAL is the four-byte type and its plain FLOAT the eight-byte
    // one, so FLOAT becomes REAL and DOUBLE becomes FLOAT.
    if (t == u"FLOAT" || t == u"FLOAT(4)") return {QStringLiteral("REAL"), Familia::Numero};
    if (t == u"DOUBLE" || t == u"FLOAT(8)" || t == u"REAL") return {QStringLiteral("FLOAT"), Familia::Numero};
    if (t == u"DATE" || t == u"DATETIME" || t == u"TIMESTAMP") return {QStringLiteral("DATETIME"), Familia::DataHora};
    if (t == u"TIME") return {QStringLiteral("TIME"), Familia::DataHora};
    if (t == u"TINYTEXT") return {QStringLiteral("VARCHAR(255)"), Familia::Text};
    if (t == u"TEXT" || t == u"MEDIUMTEXT" || t == u"LONGTEXT") return {QStringLiteral("VARCHAR(MAX)"), Familia::Text};
    if (t == u"TINYBLOB") return {QStringLiteral("VARBINARY(255)"), Familia::Binari};
    if (t == u"BLOB" || t == u"MEDIUMBLOB" || t == u"LONGBLOB" || t == u"IMAGE")
        return {QStringLiteral("IMAGE"), Familia::Binari};
    if (t == u"DECIMAL" || t == u"NUMERIC") {
        if (longitud.isEmpty()) return {QStringLiteral("DECIMAL"), Familia::Numero};
        static const QRegularExpression numeros(QStringLiteral("^\\d+(,\\d+)?$"));
        const QString mida = LongitudSql(longitud, Dialecte::Sqlite);
        if (!numeros.match(mida).hasMatch()) return {};
        return {QStringLiteral("DECIMAL(") + mida + u')', Familia::Numero};
    }
    if (t == u"CHAR" || t == u"VARCHAR") {
        if (longitud.isEmpty() && t == u"CHAR") return {QStringLiteral("CHAR(1)"), Familia::Text};
        const int n = Mida(longitud);
        if (n < 0) return {};
        // CHAR has no MAX form, so a CHAR above 8000 changes type as well: CHAR 9000 becomes
        // VARCHAR(MAX), while CHAR 20 stays CHAR(20).
        return {n > 8000 ? Caracters("VARCHAR", n) : Caracters(t == u"CHAR" ? "CHAR" : "VARCHAR", n), Familia::Text};
    }
    if (t == u"ENUM") {
        // As wide as its longest value.
        if (longitud.isEmpty()) return {QStringLiteral("CHAR(1)"), Familia::Text};
        const QString valors = LongitudSql(longitud, Dialecte::Sqlite);
        if (!valors.startsWith(u'\'')) return {};
        // Starting at 1 keeps the width valid when the only value is ''. Splitting at quotes and
        // commas leaves the bare values: 'Y','N' gives 1 and CHAR(1), 'open','closed' gives 6 and
        // VARCHAR(6).
        qsizetype n = 1;
        for (const QString& v : valors.split(QRegularExpression(QStringLiteral("[',]")), Qt::SkipEmptyParts))
            n = std::max(n, v.size());
        return {n > 3 ? Caracters("VARCHAR", int(n)) : Caracters("CHAR", int(n)), Familia::Text};
    }
    return {};
}

// The default as SQL: the value in quotes (a date's ";" read as a blank,
// its quotes dropped), or null when the value is empty.
QString DefecteEscrit(const TDefColumna& def, Familia familia) {
    // The null string, not merely an empty one, tells the callers that the line has no default;
    // they then ask DefecteImplicit.
    if (def.defecte.isEmpty()) return QString();
    QString valor = def.defecte;
    // "2001-01-31;10:30" becomes "2001-01-31 10:30"; quotes from the script go because Cometes
    // puts on its own.
    if (familia == Familia::DataHora) valor.replace(u';', u' ').remove(u'\'');
    return Cometes(valor, Dialecte::Sqlite);
}

// The default of a column whose line gives none: NULL for a nullable one;
// else one of its type (none for binary data, which takes no text).
QString DefecteImplicit(const TDefColumna& def, Familia familia) {
    // A filled nul field marks a nullable column. The word NULL is a text here, distinct from the
    // null string that binary columns get, and CanviarCamp treats the two differently.
    if (!def.nul.isEmpty()) return QStringLiteral("NULL");
    switch (familia) {
        case Familia::Numero: return QStringLiteral("0");
        case Familia::Binari: return QString();
        case Familia::DataHora:
        case Familia::Text: break;
    }
    // SQL Server converts '' to 1900-01-01 in a DATETIME column and to midnight in a TIME column,
    // so dates can share the text default.
    return QStringLiteral("''");
}

bool ExtraValid(const TDefColumna& def) { return def.extra.isEmpty() || def.autoIncrement() || EsNomSql(def.extra); }

bool Valida(const TDefColumna& def) {
    return EsNomSql(def.nom) && (EsNomSql(def.tipus) || Igual(def.tipus, QStringLiteral("FLOAT(4)")) ||
                                 Igual(def.tipus, QStringLiteral("FLOAT(8)"))) &&
           ExtraValid(def);
}

// An index name of the table: the script's, or one made of the table and
// the columns; a number follows a name the table has already used.
QString NomIndex(const QString& taula, const TDefIndex& def, QStringList& usats) {
    // For table T and columns A and B the made name is IX_T_A_B; a second index of that name
    // becomes IX_T_A_B_2, a third IX_T_A_B_3. The name handed out joins usats, so one list must
    // serve all indexes of a table.
    const QString base =
        def.nom.isEmpty() ? QStringLiteral("IX_") + taula + u'_' + def.columnes.join(u'_') : def.nom;
    QString nom = base;
    for (int n = 2; usats.contains(nom, Qt::CaseInsensitive); ++n) nom = base + u'_' + QString::number(n);
    usats << nom;
    return nom;
}

bool SentenciaIndex(const QString& taula, const TDefIndex& def, QStringList& usats, TSentenciaDDL& sentencia) {
    QStringList columnes;
    // Each column is cut at its first ")".
    for (const QString& c : def.columnes) columnes << c.section(u')', 0, 0);
    if (!EsNomSql(taula) || !NomsValids(columnes) || (!def.nom.isEmpty() && !EsNomSql(def.nom))) return false;
    const QString cols = QStringLiteral(" (") + columnes.join(u',') + u')';
    if (def.primaria()) {
        // The key's name is fixed by the table, so a name in the script is ignored and usats stays
        // as it was.
        sentencia = {QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" ADD CONSTRAINT ") + taula +
                         QStringLiteral("_PK PRIMARY KEY") + cols,
                     {}};
        return true;
    }
    if (!def.unic() && !Igual(def.tipus, QStringLiteral("N"))) return false;
    // The name is made from the cut columns; a ")" left in def.columnes would otherwise land
    // inside a made index name.
    const TDefIndex net{def.tipus, def.nom, columnes};
    sentencia = {(def.unic() ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) +
                     NomIndex(taula, net, usats) + QStringLiteral(" ON ") + taula + cols,
                 {}};
    return true;
}

}  // namespace

QString TipusSqlServer(const QString& tipus, const QString& longitud) { return Tipus(tipus, longitud).text; }

// A column NOM of type VARCHAR, length 40, with an empty null field and no default gives NOM
// VARCHAR(40) NOT NULL DEFAULT ''. On false, text keeps its old value.
bool TextColumnaSqlServer(const TDefColumna& def, QString& text) {
    if (!Valida(def)) return false;
    const TTipus tipus = Tipus(def.tipus, def.longitud);
    if (tipus.text.isEmpty()) return false;
    text = def.nom + u' ' + tipus.text;
    if (def.autoIncrement()) text += QLatin1String(" IDENTITY(1,1)");
    if (def.nul.isEmpty()) text += QLatin1String(" NOT NULL");
    // SQL Server allows no DEFAULT on an identity column, so one written in the line is passed
    // over.
    if (def.autoIncrement()) return true;
    QString defecte = DefecteEscrit(def, tipus.familia);
    if (defecte.isNull()) defecte = DefecteImplicit(def, tipus.familia);
    if (!defecte.isEmpty()) text += QLatin1String(" DEFAULT ") + defecte;
    return true;
}

// The default comes back separately because ADD takes it inside the column's text, while an
// altered column needs it added as a constraint.
bool PecesCanviSqlServer(const TDefColumna& def, QString& text, QString& defecte) {
    if (!Valida(def)) return false;
    const TTipus tipus = Tipus(def.tipus, def.longitud);
    if (tipus.text.isEmpty()) return false;
    text = def.nom + u' ' + tipus.text;
    if (def.autoIncrement()) {
        // An identity column: SQL Server's form of an auto-numbered column.
        text += QLatin1String(" IDENTITY(1,1)");
        if (def.nul.isEmpty()) text += QLatin1String(" NOT NULL");
        defecte = QString();
        return true;
    }
    if (def.nul.isEmpty()) text += QLatin1String(" NOT NULL");
    defecte = DefecteEscrit(def, tipus.familia);
    if (defecte.isNull()) defecte = DefecteImplicit(def, tipus.familia);
    return true;
}

bool SentenciaIndexTaulaSqlServer(const QString& taula, const TDefIndex& def, QStringList& usats,
                                  TSentenciaDDL& sentencia) {
    return SentenciaIndex(taula, def, usats, sentencia);
}

// The list of used names starts empty, so the index name is never numbered here; if the table
// already has an index of that name, SQL Server refuses the statement.
bool SentenciaCrearIndexSqlServer(const QString& taula, const TDefIndex& def, TSentenciaDDL& sentencia) {
    QStringList usats;
    return SentenciaIndex(taula, def, usats, sentencia);
}

bool CarregarTaulesIdentitat(TExecutorEsquema& ex, TIdentityInsert& identitat) {
    TParamConsulta p;
    DescripcioTaulesIdentitat(p);
    TFilesCataleg files;
    if (!ex.Llegir({p.Camps, p.Taules, p.Condicions, {}, {}}, files)) return false;
    for (const QStringList& f : files) identitat.AfegirTaula(f.value(0));
    return true;
}

// ---- handlers ----------------------------------------------------------------

TOrdresSqlServer::TOrdresSqlServer(TExecutorEsquema& executor, QString usuari)
    : ex_(executor), usuari_(std::move(usuari)) {}

bool TOrdresSqlServer::DestruirTaula(const QString& taula) {
    return EsNomSql(taula) && ex_.Executar(QStringLiteral("DROP TABLE ") + taula);
}

// Builds the table and index statements completely before running the first one, so a bad column
// or index definition leaves the database as it was.
bool TOrdresSqlServer::CrearTaula(const QStringList& paraules) {
    TLiniaCrearTaula linia;
    if (!LlegirCrearTaula(paraules, linia)) return false;
    TSentenciaDDL crear{QStringLiteral("CREATE TABLE ") + linia.taula + QStringLiteral(" ("), {}};
    for (const TDefColumna& def : linia.columnes) {
        QString text;
        if (!TextColumnaSqlServer(def, text)) return false;
        crear.items << text;
    }
    // The closing parenthesis goes onto the last column's item, which requires at least one column
    // in the line.
    crear.items.last() += QLatin1String(") ");
    QList<TSentenciaDDL> indexs;
    QStringList noms;
    for (const QString& paraula : linia.indexos) {
        TDefIndex def;
        TSentenciaDDL s;
        if (!LlegirDefIndex(paraula, def)) continue;  // not three fields: skipped
        if (!SentenciaIndexTaulaSqlServer(linia.taula, def, noms, s)) return false;
        indexs << s;
    }
    if (!ex_.Executar(crear)) return false;
    // Every index is tried; the table stays when one fails.
    bool ok = true;
    // The call stands to the left of && so that it still runs when ok is already false.
    for (const TSentenciaDDL& s : indexs) ok = ex_.Executar(s) && ok;
    return ok;
}

// Works in two reads: syscolumns gives the column's number within the table, then sysconstraints
// joined to sysobjects gives the default constraint (xtype 'D') on that number. A failed read and
// a column without a default both end in an empty name.
QString TOrdresSqlServer::NomDefecteSqlServer(const QString& taula, const QString& columna) {
    TFilesCataleg files;
    const QString objecte = usuari_.isEmpty() ? taula : usuari_ + u'.' + taula;
    if (!ex_.Llegir({{QStringLiteral("Colid")}, {QStringLiteral("syscolumns")},
                     {QStringLiteral("Id = Object_Id(:_OBJECTE)"), QStringLiteral("name = :_COLUMNA")},
                     {{QStringLiteral("_OBJECTE"), objecte}, {QStringLiteral("_COLUMNA"), columna}}, {}},
                    files) ||
        files.isEmpty() || files[0].value(0).isEmpty())
        return QString();
    const QString colid = files[0].value(0);
    if (!ex_.Llegir({{QStringLiteral("sysobjects.name")}, {QStringLiteral("sysobjects"), QStringLiteral("sysconstraints")},
                     {QStringLiteral("sysobjects.id = sysconstraints.constid"),
                      QStringLiteral("Object_name(sysobjects.parent_obj) = :_TAULA"), QStringLiteral("sysobjects.xtype = 'D'"),
                      QStringLiteral("sysconstraints.colid = :_COLID")},
                     {{QStringLiteral("_TAULA"), taula}, {QStringLiteral("_COLID"), colid, u'I'}}, {}},
                    files) ||
        files.isEmpty())
        return QString();
    return files[0].value(0);
}

// The caller must have checked taula, since only the constraint's name is checked here. The
// outcome of the drop is not reported; if the constraint stays, SQL Server refuses a DROP COLUMN
// that follows.
void TOrdresSqlServer::EliminarDefecteSqlServer(const QString& taula, const QString& columna) {
    const QString nom = NomDefecteSqlServer(taula, columna);
    if (!nom.isEmpty() && EsNomSql(nom))
        ex_.Executar(QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" DROP CONSTRAINT ") + nom);
}

bool TOrdresSqlServer::DestruirCamp(const QStringList& paraules) {
    QString taula, camp;
    if (!OperandsDestruirCamp(paraules, taula, camp) || !EsNomSql(taula) || !EsNomSql(camp)) return false;
    EliminarDefecteSqlServer(taula, camp);
    return ex_.Executar(QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" DROP COLUMN ") + camp);
}

// The third word is the table and the fourth the column's definition. Mode C adds the column; any
// other mode alters an existing one.
bool TOrdresSqlServer::CanviarCamp(const QStringList& paraules, QChar mode) {
    TDefColumna def;
    QString text, defecte;
    if (paraules.size() != 4 || !LlegirDefColumna(paraules[3], def) || !EsNomSql(paraules[2]) ||
        !PecesCanviSqlServer(def, text, defecte))
        return false;
    const QString alter = QStringLiteral("ALTER TABLE ") + paraules[2];
    if (mode == u'C') {
        // SQL Server adds a NOT NULL column to a table with rows only when a default supplies
        // their value, so the implicit 0 or '' matters here.
        if (!defecte.isNull()) text += QLatin1String(" DEFAULT ") + defecte;
        return ex_.Executar(alter + QStringLiteral(" ADD ") + text);
    }
    // ALTER COLUMN takes no default: the old one goes first, the line's one
    // is added after.
    const QString nomDefecte = QStringLiteral("DF_") + paraules[2] + u'_' + def.nom;
    // A nullable column without a default already yields NULL, so no constraint is made for it.
    if (defecte == u"NULL") defecte.clear();
    EliminarDefecteSqlServer(paraules[2], def.nom);
    if (!ex_.Executar(alter + QStringLiteral(" ALTER COLUMN ") + text)) return false;
    // The name has a fixed form, such as DF_CLIENTS_NOM for column NOM of CLIENTS. Removing the
    // column's previous default first is what frees it for a repeated change.
    return defecte.isEmpty() || ex_.Executar(alter + QStringLiteral(" ADD CONSTRAINT ") + nomDefecte +
                                            QStringLiteral(" DEFAULT ") + defecte + QStringLiteral(" FOR ") + def.nom);
}

bool TOrdresSqlServer::DestruirIndex(const QStringList& paraules) {
    QString taula, nom;
    QStringList columnes;
    if (!OperandsDestruirIndex(paraules, taula, nom, columnes) || !EsNomSql(taula) || !EsNomSql(nom)) return false;
    // Index names are unique only within a table in SQL Server, hence the table.index form.
    if (nom != u"PRIMARY") return ex_.Executar(QStringLiteral(" DROP INDEX ") + taula + u'.' + nom);
    // The key is a constraint: dropped by the name the catalogue gives it.
    TFilesCataleg files;
    // The key may carry a name other than table + "_PK", so it is looked up by its parent table.
    // Without a key the result is false and nothing is run.
    if (!ex_.Llegir({{QStringLiteral("name")}, {QStringLiteral("sysobjects")},
                     {QStringLiteral("xtype = 'PK'"), QStringLiteral("parent_obj = Object_Id(:_TAULA)")},
                     {{QStringLiteral("_TAULA"), taula}}, {}},
                    files) ||
        files.isEmpty() || !EsNomSql(files[0].value(0)))
        return false;
    return ex_.Executar(QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" DROP CONSTRAINT ") + files[0].value(0));
}

bool TOrdresSqlServer::CrearIndex(const QStringList& paraules) {
    TDefIndex def;
    TSentenciaDDL s;
    return paraules.size() == 4 && LlegirDefIndex(paraules[3], def) &&
           SentenciaCrearIndexSqlServer(paraules[2], def, s) && ex_.Executar(s);
}

}  // namespace ombrelix
