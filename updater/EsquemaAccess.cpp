/*
 * Turns the words of schema commands into Access SQL and hands it to the executor. The handlers
 * check names and definitions before building text with the free functions, which run nothing and
 * answer false or an empty type for what they refuse. TipusAccess gives the type, and
 * TextColumnaAccess adds nullability and default. Changing or dropping a column starts from the
 * catalogue, because its indexes must go before the column does. Some handlers call others with
 * rebuilt word lists, so those texts must stay readable to the shared parsers.
 */
#include "updater/EsquemaAccess.h"

#include "updater/Entorn.h"

#include <QRegularExpression>

namespace ombrelix {

namespace {

bool EsDataHora(const QString& t) { return t == u"DATETIME" || t == u"DATE" || t == u"TIME"; }

// Writes a definition back in the form LlegirDefIndex reads. Columns are joined with ';' because
// ',' parts the fields, as in (N,IDX,A;B).
QString Paraula(const TDefIndex& def) {
    return u'(' + def.nom + u',' + def.columnes.join(u';') + u')';
}

}  // namespace

// Matches whole type names in turn. The length counts for DECIMAL, NUMERIC, CHAR, VARCHAR and
// ENUM; elsewhere it is ignored, so INT with length 11 is plain INTEGER.
TTipusAccess TipusAccess(const QString& tipus, const QString& longitud) {
    const QString t = tipus.toUpper();
    if (t == u"INT" || t == u"MEDIUMINT") return {QStringLiteral("INTEGER"), {}, {}};
    // Access's TINYINT is a byte without sign: MySQL's small numbers, -1
    // among them, and years take SMALLINT.
    if (t == u"TINYINT" || t == u"SMALLINT" || t == u"YEAR") return {QStringLiteral("SMALLINT"), {}, {}};
    if (t == u"INTEGER") return {t, {}, {}};
    if (t == u"DECIMAL" || t == u"NUMERIC") {
        // A precision and scale are kept: without them DECIMAL has no decimals.
        static const QRegularExpression numeros(QStringLiteral("^\\d+(,\\d+)?$"));
        // A length of 10;2 becomes 10,2. The result is null both for a missing length and for a
        // malformed one, so the next test looks at the raw length to tell them apart.
        const QString mida = LongitudSql(longitud, Dialecte::Sqlite);
        if (longitud.isEmpty()) return {QStringLiteral("DECIMAL"), {}, {}};
        if (!numeros.match(mida).hasMatch()) return {};
        return {QStringLiteral("DECIMAL(") + mida + u')', {}, {}};
    }
    if (EsDataHora(t) || t == u"TIMESTAMP") return {t, QStringLiteral("'"), {}};
    if (t == u"FLOAT" || t == u"FLOAT(4)") return {QStringLiteral("SINGLE"), {}, {}};
    if (t == u"DOUBLE" || t == u"FLOAT(8)" || t == u"REAL" || t == u"BIGINT") return {QStringLiteral("DOUBLE"), {}, {}};
    if (t == u"TINYTEXT" || t == u"TEXT" || t == u"MEDIUMTEXT" || t == u"LONGTEXT")
        return {QStringLiteral("MEMO"), QStringLiteral("'"), {}};
    if (t == u"TINYBLOB" || t == u"BLOB" || t == u"MEDIUMBLOB" || t == u"LONGBLOB")
        return {QStringLiteral("IMAGE"), QStringLiteral("'"), {}};
    const QString mida = LongitudSql(longitud, Dialecte::Sqlite);
    if (t == u"CHAR" || t == u"VARCHAR") {
        static const QRegularExpression numero(QStringLiteral("^\\d+$"));
        if (!numero.match(mida).hasMatch()) return {};
        // An Access text column stops at 255 characters: VARCHAR(255) becomes TEXT(255) with no
        // notice, while VARCHAR(300) becomes TEXT(255) with a notice that ends in "300 a 255".
        if (mida.toInt() < 256) return {QStringLiteral("TEXT(") + mida + u')', QStringLiteral("'"), {}};
        return {QStringLiteral("TEXT(255)"), QStringLiteral("'"),
                TextLiteralNucli(116) + u' ' + mida + QStringLiteral(" a 255")};
    }
    if (t == u"ENUM") {
        if (mida.isEmpty() || !mida.startsWith(u'\'')) return {};
        qsizetype n = 0;
        // The width is that of the longest member: 'S','NO' splits into S and NO, which gives
        // TEXT(2).
        for (const QString& valor : mida.split(QRegularExpression(QStringLiteral("[(),']")), Qt::SkipEmptyParts))
            n = std::max(n, valor.size());
        return {n == 0 ? QStringLiteral("TEXT") : QStringLiteral("TEXT(") + QString::number(n) + u')',
                QStringLiteral("'"), {}};
    }
    return {};
}

// Builds the text from left to right: name, type, NOT NULL, DEFAULT. The early returns end it
// where no further clause applies. After a false answer text may be half built and must not be
// used.
bool TextColumnaAccess(const TDefColumna& def, bool crearTaula, QString& text, QString& avis) {
    avis.clear();
    const QString t = def.tipus.toUpper();
    if (!EsNomSql(def.nom) || !(EsNomSql(def.tipus) || t == u"FLOAT(4)" || t == u"FLOAT(8)")) return false;
    const QString defecte = def.defecte == u"''" ? QString() : def.defecte;
    QString cometa;
    if (def.autoIncrement()) {
        text = def.nom + QStringLiteral(" AUTOINCREMENT");
        // In CREATE TABLE the counter column takes neither NOT NULL nor DEFAULT; in ADD COLUMN the
        // steps below still apply to it.
        if (crearTaula) return true;
    } else {
        const TTipusAccess tipus = TipusAccess(def.tipus, def.longitud);
        if (tipus.text.isEmpty()) return false;
        avis = tipus.avis;
        cometa = tipus.cometa;
        text = def.nom + u' ' + tipus.text;
    }
    // An empty nul field means NOT NULL in both statements; the word NO means it in ADD COLUMN
    // alone.
    if (def.nul.isEmpty() || (!crearTaula && def.nul == u"NO")) text += QLatin1String(" NOT NULL");
    // Access has no zero date: its date 0 is 1899-12-30, so date and time columns get that number.
    // Another type gets no default here.
    if (crearTaula && defecte == u"0000-00-00") {
        if (EsDataHora(t)) text += QLatin1String(" DEFAULT 0");
        return true;
    }
    if (defecte.isEmpty()) {
        if (!def.nul.isEmpty() || EsDataHora(t)) text += QLatin1String(" DEFAULT NULL");
        return true;
    }
    if (t == u"DATETIME") {
        text += QLatin1String(" DEFAULT NULL");
    } else if (!cometa.isEmpty()) {
        // cometa serves as a yes or no here. Cometes adds the quotes and doubles inner ones, so
        // d'or becomes 'd''or'.
        text += QLatin1String(" DEFAULT ") + Cometes(defecte, Dialecte::Sqlite);
    } else {
        // An unquoted default goes into the statement as it stands: only a number.
        static const QRegularExpression numero(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        if (!numero.match(defecte).hasMatch()) return false;
        text += QLatin1String(" DEFAULT ") + defecte;
    }
    return true;
}

// The primary key's own name is not checked, for the fixed name replaces it. An index whose type
// is not S is made as a plain one, such as INDEX IDX ON T (A,B).
bool TextIndexAccess(const QString& taula, const TDefIndex& def, QString& item) {
    if (!EsNomSql(taula) || !NomsValids(def.columnes)) return false;
    const QString resta = QStringLiteral(" ON ") + taula + QStringLiteral(" (") + def.columnes.join(u',') + u')';
    if (def.primaria()) {
        item = QStringLiteral("INDEX PRIMARYKEY") + resta + QStringLiteral(" WITH PRIMARY");
        return true;
    }
    if (!EsNomSql(def.nom)) return false;
    item = (def.unic() ? QStringLiteral("UNIQUE INDEX ") : QStringLiteral("INDEX ")) + def.nom + resta;
    return true;
}

// Groups the rows by exact index name. The first row of a name decides its flags and later ones
// add their column, so the row order sets the column order.
QList<TDefIndex> IndexosAccess(const TFilesCataleg& files) {
    QList<TDefIndex> indexos;
    QStringList noms;
    QList<bool> primaris;
    for (const QStringList& f : files) {
        // noms runs parallel to indexos and keeps the catalogue's name: a primary key is stored as
        // PRIMARY and could not be found again by the name in its rows.
        const qsizetype i = noms.indexOf(f.value(0));
        if (i >= 0) {
            indexos[i].columnes << f.value(1);
            continue;
        }
        const bool primari = f.value(2) == u"1";
        noms << f.value(0);
        primaris << primari;
        indexos << TDefIndex{primari || f.value(3) == u"1" ? QStringLiteral("S") : QStringLiteral("N"),
                             primari ? QStringLiteral("PRIMARY") : f.value(0), {f.value(1)}};
    }
    return indexos;
}

// ---- handlers ----------------------------------------------------------------

TOrdresAccess::TOrdresAccess(TExecutorEsquema& executor) : ex_(executor) {}

bool TOrdresAccess::DestruirTaula(const QString& taula) {
    return EsNomSql(taula) && ex_.Executar(QStringLiteral("DROP TABLE ") + taula);
}

// Prepares the whole command before running it, so a refused column or index leaves the database
// untouched. The log line comes first and uses value(2), which is empty when the word is missing.
bool TOrdresAccess::CrearTaula(const QStringList& paraules) {
    ex_.EscriureLog(TextLiteralNucli(115) + u' ' + paraules.value(2));
    TLiniaCrearTaula linia;
    if (!LlegirCrearTaula(paraules, linia)) return false;
    TSentenciaDDL crear{QStringLiteral("CREATE TABLE ") + linia.taula + QStringLiteral(" ("), {}};
    QStringList avisos;
    for (const TDefColumna& def : linia.columnes) {
        QString text, avis;
        if (!TextColumnaAccess(def, true, text, avis)) return false;
        if (!avis.isEmpty()) avisos << avis;
        crear.items << text;
    }
    // LlegirCrearTaula refuses a table without columns, so there is a last item to close.
    crear.items.last() += QLatin1String(") ");
    QList<TSentenciaDDL> indexs;
    for (const QString& paraula : linia.indexos) {
        TDefIndex def;
        QString item;
        if (!LlegirDefIndex(paraula, def)) continue;  // not three fields: skipped
        if (!TextIndexAccess(linia.taula, def, item)) return false;
        indexs << TSentenciaDDL{QStringLiteral("CREATE "), {item}};
    }
    for (const QString& a : avisos) ex_.EscriureLog(a);
    if (!ex_.Executar(crear)) return false;
    // The first index that fails ends the command; the table stays.
    for (const TSentenciaDDL& s : indexs)
        if (!ex_.Executar(s)) return false;
    return true;
}

bool TOrdresAccess::CanviarCamp(const QStringList& paraules, QChar mode) {
    return mode == u'C' ? CrearCampAccess(paraules) : ModificarCampAccess(paraules);
}

bool TOrdresAccess::CrearCampAccess(const QStringList& paraules) {
    TDefColumna def;
    QString text, avis;
    if (paraules.size() != 4 || !LlegirDefColumna(paraules[3], def) || !EsNomSql(paraules[2]) ||
        !TextColumnaAccess(def, false, text, avis))
        return false;
    if (!avis.isEmpty()) ex_.EscriureLog(avis);
    return ex_.Executar(QStringLiteral("ALTER TABLE ") + paraules[2] + QStringLiteral(" ADD COLUMN ") + text);
}

// A failed read looks like a table without indexes, so callers go on with an empty list.
QList<TDefIndex> TOrdresAccess::LlegirIndexosAccess(const QString& taula) {
    TFilesCataleg files;
    QString error;
    if (!ex_.LlegirIndexosOdbc(taula, files, error)) {
        ex_.EscriureLog(taula + QStringLiteral(": ") + error);
        return {};
    }
    return IndexosAccess(files);
}

QList<TDefIndex> TOrdresAccess::DestruirIndexosDeCamp(const QString& taula, const QString& camp) {
    QList<TDefIndex> destruits;
    for (const TDefIndex& index : LlegirIndexosAccess(taula)) {
        if (!index.columnes.contains(camp, Qt::CaseInsensitive)) continue;
        // A failed drop shows in the run log; the column's drop then fails.
        DestruirIndex({QStringLiteral("DESTRUIR"), QStringLiteral("INDEX"), taula, Paraula(index)});
        destruits << index;
    }
    return destruits;
}

bool TOrdresAccess::DestruirCamp(const QStringList& paraules) {
    QString taula, camp;
    if (!OperandsDestruirCamp(paraules, taula, camp) || !EsNomSql(taula) || !EsNomSql(camp)) return false;
    // The answer is not kept: an index on a removed column cannot be made again.
    DestruirIndexosDeCamp(taula, camp);
    return ex_.Executar(QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" DROP COLUMN ") + camp);
}

// Changes PREU by way of PREU_1: add PREU_1 with the new type, copy, drop PREU, add it anew, copy
// back, drop PREU_1. The chain stops at the first step that fails.
bool TOrdresAccess::ModificarCampAccess(const QStringList& paraules) {
    TDefColumna def;
    QString text, avis;
    if (paraules.size() != 4 || !LlegirDefColumna(paraules[3], def) || def.extra == u"AUTO_INCREMENT" ||
        !EsNomSql(paraules[2]))
        return false;
    const QString& taula = paraules[2];
    const QString& col = def.nom;
    const QString tmp = col + QStringLiteral("_1");
    // The work column has the new type and length, so values are converted in the first copy.
    TDefColumna temporal = def;
    temporal.nom = tmp;
    temporal.clau.clear();
    temporal.defecte.clear();
    temporal.extra.clear();
    // Both definitions are checked before anything runs.
    if (!TextColumnaAccess(def, false, text, avis) || !TextColumnaAccess(temporal, false, text, avis)) return false;
    // Rebuilds the word that CrearCampAccess parses again. A field with a comma is quoted, so an
    // ENUM length 'S','N' stays one field of the seven.
    auto paraulesCamp = [&](const TDefColumna& d) {
        auto camp = [](QString v) { return v.contains(u',') ? u'"' + v.replace(u'"', QLatin1String("\"\"")) + u'"' : v; };
        return QStringList{paraules[0], paraules[1], taula,
                           u'(' + QStringList{camp(d.nom), camp(d.tipus), camp(d.longitud), camp(d.nul), camp(d.clau),
                                              camp(d.defecte), camp(d.extra)}
                                      .join(u',') +
                               u')'};
    };
    const QString alter = QStringLiteral("ALTER TABLE ") + taula;
    // From here on the table lacks these indexes, so no return may come before they are made
    // again.
    const QList<TDefIndex> destruits = DestruirIndexosDeCamp(taula, col);
    // The column is dropped only once its values are in the work column.
    const bool ok = CrearCampAccess(paraulesCamp(temporal)) &&
                    ex_.Executar(QStringLiteral("UPDATE ") + taula + QStringLiteral(" SET ") + tmp + u'=' + col) &&
                    ex_.Executar(alter + QStringLiteral(" DROP COLUMN ") + col) && CrearCampAccess(paraulesCamp(def)) &&
                    ex_.Executar(QStringLiteral("UPDATE ") + taula + QStringLiteral(" SET ") + col + u'=' + tmp) &&
                    ex_.Executar(alter + QStringLiteral(" DROP COLUMN ") + tmp);
    // The dropped indexes come back also when the change stopped early.
    for (const TDefIndex& index : destruits)
        CrearIndex({QStringLiteral("CREAR"), QStringLiteral("INDEX"), taula,
                    u'(' + index.tipus + u',' + index.nom + u',' + index.columnes.join(u';') + u')'});
    // Tells of the column steps alone; an index that could not be made again does not change it.
    return ok;
}

bool TOrdresAccess::DestruirIndex(const QStringList& paraules) {
    QString taula, nom;
    QStringList columnes;
    if (!OperandsDestruirIndex(paraules, taula, nom, columnes) || !EsNomSql(taula) || !EsNomSql(nom)) return false;
    return ex_.Executar(QStringLiteral("DROP INDEX ") + (nom == u"PRIMARY" ? QStringLiteral("PRIMARYKEY ") : nom) +
                        QStringLiteral(" ON ") + taula);
}

bool TOrdresAccess::CrearIndex(const QStringList& paraules) {
    TDefIndex def;
    QString item;
    return paraules.size() == 4 && LlegirDefIndex(paraules[3], def) && TextIndexAccess(paraules[2], def, item) &&
           ex_.Executar(TSentenciaDDL{QStringLiteral("CREATE "), {item}});
}

}  // namespace ombrelix
