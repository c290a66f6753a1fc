/*
 * Parses the words of schema commands into column and index definitions and builds MySQL and
 * SQLite statements from them, without running any. A column goes from LlegirDefColumna through
 * LlegirPeces, which settles type, nullability and default, to TextPeces, which writes them.
 * Builders answer false for a definition they refuse. A MySQL change is a single ALTER TABLE. For
 * SQLite, AplicarCanviSqlite changes a table description in memory, and SentenciesReconstruir
 * turns the descriptions before and after into a rebuild whose statements must run in order. The
 * parsers and quoting helpers also serve the Access statements.
 */
#include "updater/EsquemaMySql.h"

#include "common/RenderSQL.h"

#include <QRegularExpression>

namespace ombrelix {

namespace {

const QString kCamps = QStringLiteral("CAMPS");
const QString kIndexos = QStringLiteral("INDEXOS");

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The kind of value a type holds, for the default of a NOT NULL column.
enum class Familia { Numero, DataHora, Data, Hora, MarcaTemps, Enum, Text };

// Goes by exact name, save that INT anywhere in the name means a number, which covers TINYINT and
// BIGINT. A type not listed, such as VARCHAR, falls to Text.
Familia FamiliaTipus(const QString& tipus) {
    const QString t = tipus.toUpper();
    if (t == u"ENUM" || t == u"SET") return Familia::Enum;
    if (t == u"TIMESTAMP") return Familia::MarcaTemps;
    if (t == u"DATETIME") return Familia::DataHora;
    if (t == u"DATE") return Familia::Data;
    if (t == u"TIME") return Familia::Hora;
    static const QStringList numeros = {QStringLiteral("DECIMAL"), QStringLiteral("NUMERIC"), QStringLiteral("FLOAT"),
                                        QStringLiteral("DOUBLE"),  QStringLiteral("REAL"),    QStringLiteral("BIT"),
                                        QStringLiteral("BOOL"),    QStringLiteral("BOOLEAN"), QStringLiteral("YEAR"),
                                        QStringLiteral("NUMBER")};
    if (t.contains(u"INT") || numeros.contains(t)) return Familia::Numero;
    return Familia::Text;
}

// MySQL reads a backslash inside quotes as an escape: it is doubled there,
// so that it stays a character of the text.
QString BarresLiterals(QString text, Dialecte dialecte) {
    if (dialecte == Dialecte::MySql) text.replace(u'\\', QLatin1String("\\\\"));
    return text;
}

// The pieces of a column's text in a dialect.
struct PecesColumna {
    QString tipus;  // type with its length
    bool notNull = false;
    QString defecte;  // SQL text of the default; null for none
    bool autoIncrement = false;
};

// Checks a definition and breaks it into pieces for one dialect. A false answer can leave peces
// partly filled, so it may be used after true alone.
bool LlegirPeces(const TDefColumna& def, Dialecte dialecte, PecesColumna& peces) {
    if (!EsNomSql(def.nom) || !EsNomSql(def.tipus)) return false;
    // A MySQL statement takes extra as written, without quotes, so it may hold letters and
    // underscores or be empty, nothing else.
    static const QRegularExpression paraula(QStringLiteral("^[A-Za-z_]*$"));
    if (!paraula.match(def.extra).hasMatch()) return false;
    peces = PecesColumna();
    peces.autoIncrement = def.autoIncrement();
    peces.tipus = def.tipus;
    QString longitud = def.longitud;
    if (dialecte == Dialecte::Sqlite) {
        // SQLite knows no ENUM, and only an INTEGER key numbers itself.
        if (Igual(def.tipus, QStringLiteral("ENUM"))) {
            peces.tipus = QStringLiteral("CHAR(1)");
            longitud.clear();
        } else if (Igual(def.tipus, QStringLiteral("INT")) || peces.autoIncrement) {
            peces.tipus = QStringLiteral("INTEGER");
            longitud.clear();
        }
    }
    if (!longitud.isEmpty()) {
        const QString text = LongitudSql(longitud, dialecte);
        if (text.isNull()) return false;
        peces.tipus += u'(' + text + u')';
    }
    // An empty nul field is what makes a column NOT NULL; any text in it, such as YES, allows
    // null.
    peces.notNull = def.nul.isEmpty();
    // A column that numbers itself takes no default: defecte stays null and TextPeces writes no
    // DEFAULT clause.
    if (peces.autoIncrement) return true;
    if (!def.defecte.isEmpty()) {
        QString valor = def.defecte;
        // The ';' between date and time becomes a space, and the value's own quotes go because
        // Cometes adds new ones: '2000-01-01;10:00:00' ends as '2000-01-01 10:00:00', not with
        // doubled quotes.
        if (Igual(def.tipus, QStringLiteral("DATETIME"))) valor.replace(u';', u' ').remove(u'\'');
        peces.defecte = Cometes(valor, dialecte);
    } else if (!peces.notNull) {
        peces.defecte = QStringLiteral("NULL");
    } else {
        // A NOT NULL column without a default gets a neutral value of its family.
        // SentenciesReconstruir counts on it: rows copied into a table with a new column would
        // otherwise break NOT NULL.
        switch (FamiliaTipus(def.tipus)) {
            case Familia::Numero: peces.defecte = QStringLiteral("0"); break;
            case Familia::DataHora: peces.defecte = QStringLiteral("'1899-12-30 00:00:00'"); break;
            case Familia::Data: peces.defecte = QStringLiteral("'1899-12-30'"); break;
            case Familia::Hora: peces.defecte = QStringLiteral("'00:00:00'"); break;
            // MySQL's TIMESTAMP starts at this second in UTC, so the 1899 date used above is out
            // of its range.
            case Familia::MarcaTemps: peces.defecte = QStringLiteral("'1970-01-01 00:00:01'"); break;
            case Familia::Enum:
                // MySQL takes an ENUM's first member; SQLite holds it as text.
                if (dialecte == Dialecte::Sqlite) peces.defecte = QStringLiteral("''");
                break;
            case Familia::Text: peces.defecte = QStringLiteral("''"); break;
        }
    }
    return true;
}

QString TextPeces(const QString& nom, const QString& tipus, bool notNull, const QString& defecte) {
    QString text = nom + u' ' + tipus;
    if (notNull) text += QLatin1String(" NOT NULL");
    if (!defecte.isNull()) text += QLatin1String(" DEFAULT ") + defecte;
    return text;
}

QString TextColumnaSqlite(const TColumnaSqlite& c) { return TextPeces(c.nom, c.tipus, c.notNull, c.defecte); }

bool ColumnaSqlite(const TDefColumna& def, TColumnaSqlite& columna) {
    PecesColumna peces;
    if (!LlegirPeces(def, Dialecte::Sqlite, peces)) return false;
    columna.nom = def.nom;
    columna.tipus = peces.tipus;
    columna.notNull = peces.notNull;
    columna.defecte = peces.defecte;
    columna.clau = 0;
    return true;
}

qsizetype IndexColumna(const TTaulaSqlite& taula, const QString& nom) {
    for (qsizetype i = 0; i < taula.columnes.size(); ++i)
        if (Igual(taula.columnes[i].nom, nom)) return i;
    return -1;
}

TSentenciaDDL Sentencia(const QString& text) { return TSentenciaDDL{text, {}}; }

}  // namespace

bool TDefColumna::autoIncrement() const { return Igual(extra, QStringLiteral("AUTO_INCREMENT")); }
bool TDefIndex::primaria() const { return Igual(nom, QStringLiteral("PRIMARY")); }
bool TDefIndex::unic() const { return Igual(tipus, QStringLiteral("S")); }

bool EsNomSql(const QString& nom) { return TRenderSQL::NomValid(nom); }

// The length as it goes between the parentheses, or a null text when it is
// neither numbers ("10" or "10,2") nor quoted items ('S','N').
QString LongitudSql(const QString& longitud, Dialecte dialecte) {
    QString text = longitud;
    // Turns the script's separators and doubled quotes into SQL ones: 10;2 becomes 10,2, and
    // ''S'';''N'' becomes 'S','N'.
    text.replace(u';', u',').replace(QLatin1String("''"), QLatin1String("'"));
    static const QRegularExpression numeros(QStringLiteral("^\\d+(,\\d+)?$"));
    static const QRegularExpression citats(QStringLiteral("^'[^']*'(,'[^']*')*$"));
    if (numeros.match(text).hasMatch()) return text;
    if (citats.match(text).hasMatch()) return BarresLiterals(text, dialecte);
    return QString();
}

// Doubles backslashes for MySQL and quotes for any dialect: a\b'c becomes 'a\\b''c' in MySQL and
// 'a\b''c' in SQLite.
QString Cometes(const QString& valor, Dialecte dialecte) {
    QString text = BarresLiterals(valor, dialecte);
    return u'\'' + text.replace(u'\'', QLatin1String("''")) + u'\'';
}

bool NomsValids(const QStringList& noms) {
    if (noms.isEmpty()) return false;
    for (const QString& nom : noms)
        if (!EsNomSql(nom)) return false;
    return true;
}


// Splits at commas, one character at a time, with citat true inside double quotes. There a comma
// is text and a doubled quote stands for one, so "'S','N'",X, gives three fields: 'S','N', then X,
// then an empty one. Single quotes have no meaning here.
QStringList LlistaComes(const QString& text) {
    QStringList items;
    QString item;
    bool citat = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (citat) {
            if (c != u'"') {
                item += c;
            } else if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                item += c;
                ++i;
            } else {
                citat = false;
            }
        } else if (c == u'"' && item.isEmpty()) {
            citat = true;
        } else if (c == u',') {
            items << item;
            item.clear();
        } else {
            item += c;
        }
    }
    if (!text.isEmpty()) items << item;
    return items;
}

// The first and last characters are taken off by position as the parentheses. Seven fields are
// required, empty ones included: (PREU,DECIMAL,10;2,YES,,0,) has an empty key and extra. On false,
// def keeps its old value.
bool LlegirDefColumna(const QString& paraula, TDefColumna& def) {
    if (paraula.size() < 2) return false;
    const QStringList camps = LlistaComes(paraula.mid(1, paraula.size() - 2));
    if (camps.size() != 7) return false;
    def = TDefColumna{camps[0], camps[1], camps[2], camps[3], camps[4], camps[5], camps[6]};
    return true;
}

// Reads type, name and columns, as in (S,IDX,A;B). An empty third field gives a list with one
// empty name, not an empty list.
bool LlegirDefIndex(const QString& paraula, TDefIndex& def) {
    if (paraula.size() < 2) return false;
    const QStringList camps = LlistaComes(paraula.mid(1, paraula.size() - 2));
    if (camps.size() != 3) return false;
    def.tipus = camps[0];
    def.nom = camps[1];
    def.columnes = camps[2].split(u';');
    return true;
}

QStringList TSentenciaDDL::Linies() const {
    QStringList linies;
    if (!inicial.isEmpty()) linies << inicial;
    // The comma opens a line instead of ending the one before, so a builder can close the last
    // item with a parenthesis without touching the rest.
    for (qsizetype i = 0; i < items.size(); ++i) linies << (i == 0 ? items[i] : u',' + items[i]);
    if (!final.isEmpty()) linies << final;
    return linies;
}

// AUTO_INCREMENT is the one extra that changes the text. MySQL gets the word as the script wrote
// it; SQLite gets PRIMARY KEY inside the column, in CREATE TABLE alone, and clauPrimaria tells the
// caller not to declare the key again.
bool TextColumna(const TDefColumna& def, Dialecte dialecte, bool crearTaula, QString& text, bool* clauPrimaria) {
    if (clauPrimaria) *clauPrimaria = false;
    PecesColumna peces;
    if (!LlegirPeces(def, dialecte, peces)) return false;
    text = TextPeces(def.nom, peces.tipus, peces.notNull, peces.defecte);
    if (!peces.autoIncrement) return true;
    if (dialecte == Dialecte::MySql) {
        text += u' ' + def.extra;
    } else if (crearTaula) {
        text += QLatin1String(" PRIMARY KEY");
        if (clauPrimaria) *clauPrimaria = true;
    }
    return true;
}

// The first CAMPS counts, then the first INDEXOS after it. indexos stays -1 when the command has
// no such part, which is not an error.
bool PosicionsCrearTaula(const QStringList& paraules, qsizetype& camps, qsizetype& indexos) {
    camps = indexos = -1;
    for (qsizetype i = 0; i < paraules.size(); ++i) {
        if (camps < 0 && Igual(paraules[i], kCamps))
            camps = i;
        else if (camps >= 0 && indexos < 0 && Igual(paraules[i], kIndexos))
            indexos = i;
    }
    return camps >= 0;
}

bool LlegirCrearTaula(const QStringList& paraules, TLiniaCrearTaula& linia) {
    qsizetype camps = -1, indexos = -1;
    if (paraules.size() < 3 || !EsNomSql(paraules[2]) || !PosicionsCrearTaula(paraules, camps, indexos)) return false;
    linia = TLiniaCrearTaula{paraules[2], {}, {}};
    const qsizetype fiCamps = indexos < 0 ? paraules.size() : indexos;
    for (qsizetype i = camps + 1; i < fiCamps; ++i) {
        TDefColumna def;
        if (!LlegirDefColumna(paraules[i], def)) return false;
        linia.columnes << def;
    }
    if (indexos >= 0) linia.indexos = paraules.mid(indexos + 1);
    return !linia.columnes.isEmpty();
}

// Puts the table first in sentencies, then the SQLite indexes that need it to exist. MySQL takes
// its keys inside CREATE TABLE, so it gets one statement.
bool SentenciesCrearTaula(const QStringList& paraules, Dialecte dialecte, QList<TSentenciaDDL>& sentencies) {
    sentencies.clear();
    if (paraules.size() < 3 || !EsNomSql(paraules[2])) return false;
    const QString taula = paraules[2];
    qsizetype camps = -1;
    qsizetype indexos = -1;
    if (!PosicionsCrearTaula(paraules, camps, indexos)) return false;
    const qsizetype fiCamps = indexos < 0 ? paraules.size() : indexos;

    TSentenciaDDL crear{QStringLiteral("CREATE TABLE ") + taula + QStringLiteral(" ("), {}};
    QList<TSentenciaDDL> posteriors;
    bool teClau = false;
    for (qsizetype i = camps + 1; i < fiCamps; ++i) {
        TDefColumna def;
        QString text;
        bool clau = false;
        if (!LlegirDefColumna(paraules[i], def) || !TextColumna(def, dialecte, true, text, &clau)) return false;
        teClau = teClau || clau;
        crear.items << text;
    }
    if (indexos < 0) {
        if (crear.items.isEmpty()) return false;
        crear.items.last() += QLatin1String(") ");
    } else {
        if (indexos + 1 >= paraules.size()) return false;  // INDEXOS and nothing after it
        for (qsizetype i = indexos + 1; i < paraules.size(); ++i) {
            TDefIndex def;
            if (!LlegirDefIndex(paraules[i], def)) continue;
            if (!NomsValids(def.columnes)) return false;
            const QString cols = def.columnes.join(u',');
            if (def.primaria()) {
                // In SQLite a column that numbers itself has already declared the key, and a
                // second PRIMARY KEY would be an error. For MySQL teClau stays false.
                if (!teClau) crear.items << QStringLiteral("PRIMARY KEY (") + cols + u')';
                continue;
            }
            if (!EsNomSql(def.nom) || !(def.unic() || Igual(def.tipus, QStringLiteral("N")))) return false;
            if (dialecte == Dialecte::MySql) {
                crear.items << (def.unic() ? QStringLiteral("UNIQUE KEY ") : QStringLiteral("KEY ")) + def.nom +
                                   QStringLiteral(" (") + cols + u')';
            } else {
                TSentenciaDDL index;
                // The answer is not needed: the table, name, columns and type this call checks
                // have passed above.
                SentenciaCrearIndexSqlite(taula, def, index);
                posteriors << index;
            }
        }
        if (crear.items.isEmpty()) return false;
        crear.items.last() += QLatin1String(" )");
    }
    sentencies << crear << posteriors;
    return true;
}

bool SentenciaDestruirTaula(const QString& taula, TSentenciaDDL& sentencia) {
    if (!EsNomSql(taula)) return false;
    sentencia = Sentencia(QStringLiteral("DROP TABLE IF EXISTS ") + taula);
    return true;
}

bool SentenciaDestruirCampMySql(const QString& taula, const QString& camp, TSentenciaDDL& sentencia) {
    if (!EsNomSql(taula) || !EsNomSql(camp)) return false;
    sentencia = Sentencia(QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" DROP COLUMN ") + camp);
    return true;
}

// MODIFY COLUMN replaces the whole definition in MySQL, so the full text is sent, with nullability
// and default, not just the changed part. A mode other than 'C' modifies.
bool SentenciaCanviarCampMySql(const QString& taula, const TDefColumna& def, QChar mode, TSentenciaDDL& sentencia) {
    QString text;
    if (!EsNomSql(taula) || !TextColumna(def, Dialecte::MySql, false, text)) return false;
    const QString accio = mode == u'C' ? QStringLiteral(" ADD COLUMN ") : QStringLiteral(" MODIFY COLUMN ");
    sentencia = Sentencia(QStringLiteral("ALTER TABLE ") + taula + accio + text);
    return true;
}

bool SentenciaDestruirIndexMySql(const QString& taula, const QString& nom, TSentenciaDDL& sentencia) {
    if (!EsNomSql(taula) || !EsNomSql(nom)) return false;
    // Only PRIMARY in capitals names the primary key.
    const QString accio =
        nom == u"PRIMARY" ? QStringLiteral(" DROP PRIMARY KEY") : QStringLiteral(" DROP INDEX ") + nom;
    sentencia = Sentencia(QStringLiteral("ALTER TABLE ") + taula + accio);
    return true;
}

bool SentenciaCrearIndexMySql(const QString& taula, const TDefIndex& def, TSentenciaDDL& sentencia) {
    if (!EsNomSql(taula) || !NomsValids(def.columnes)) return false;
    const QString cols = QStringLiteral(" (") + def.columnes.join(u',') + u')';
    QString accio;
    if (def.primaria()) {
        accio = QStringLiteral("PRIMARY KEY") + cols;
    } else if (!EsNomSql(def.nom)) {
        return false;
    } else if (def.unic()) {
        accio = QStringLiteral("UNIQUE KEY ") + def.nom + cols;
    } else if (Igual(def.tipus, QStringLiteral("N"))) {
        accio = QStringLiteral("KEY ") + def.nom + cols;
    } else {
        return false;
    }
    sentencia = Sentencia(QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" ADD ") + accio);
    return true;
}

// A primary key is refused: SQLite cannot add one to an existing table, so it takes a CrearClau
// change and a rebuild.
bool SentenciaCrearIndexSqlite(const QString& taula, const TDefIndex& def, TSentenciaDDL& sentencia) {
    if (!EsNomSql(taula) || !EsNomSql(def.nom) || def.primaria() || !NomsValids(def.columnes) ||
        !(def.unic() || Igual(def.tipus, QStringLiteral("N"))))
        return false;
    sentencia =
        Sentencia((def.unic() ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) + def.nom +
                  QStringLiteral(" ON ") + taula + QStringLiteral(" (") + def.columnes.join(u',') + u')');
    return true;
}

bool SentenciaDestruirIndexSqlite(const QString& nom, TSentenciaDDL& sentencia) {
    if (!EsNomSql(nom)) return false;
    sentencia = Sentencia(QStringLiteral("DROP INDEX ") + nom);
    return true;
}

// Changes the description in memory; the SQL comes from SentenciesReconstruir. The tests come
// before the changes, so a false answer leaves taula as it was.
bool AplicarCanviSqlite(TTaulaSqlite& taula, const TCanviSqlite& canvi) {
    switch (canvi.tipus) {
        case TCanviSqlite::AfegirCamp:
        case TCanviSqlite::ModificarCamp: {
            TColumnaSqlite columna;
            if (!ColumnaSqlite(canvi.columna, columna)) return false;
            const qsizetype i = IndexColumna(taula, columna.nom);
            // Adding needs a free name and modifying an existing one: adding with i = 2 compares
            // true with false and is refused.
            if ((canvi.tipus == TCanviSqlite::AfegirCamp) != (i < 0)) return false;
            if (i >= 0) {
                // ColumnaSqlite resets clau to 0, so the old position is carried over; without
                // this the column would drop out of the key.
                columna.clau = taula.columnes[i].clau;
                taula.columnes[i] = columna;
            } else {
                taula.columnes << columna;
            }
            if (canvi.columna.autoIncrement()) {
                // A column that numbers itself must be the whole key in SQLite, so any other
                // column leaves it.
                for (TColumnaSqlite& c : taula.columnes) c.clau = Igual(c.nom, columna.nom) ? 1 : 0;
            }
            return true;
        }
        case TCanviSqlite::DestruirCamp: {
            const qsizetype i = IndexColumna(taula, canvi.camp);
            if (i < 0 || taula.columnes.size() < 2) return false;
            const int clau = taula.columnes[i].clau;
            taula.columnes.removeAt(i);
            // Closes the gap in the key: with A=1, B=2, C=3, dropping B moves C to 2.
            // SentenciesReconstruir would otherwise write an empty name in the key.
            for (TColumnaSqlite& c : taula.columnes)
                if (clau > 0 && c.clau > clau) --c.clau;
            // Runs backwards because removeAt shifts the later entries. An index keeps its other
            // columns and goes when none is left.
            for (qsizetype k = taula.indexos.size() - 1; k >= 0; --k) {
                QStringList& cols = taula.indexos[k].columnes;
                cols.removeIf([&](const QString& c) { return Igual(c, canvi.camp); });
                if (cols.isEmpty()) taula.indexos.removeAt(k);
            }
            return true;
        }
        case TCanviSqlite::DestruirClau:
            for (TColumnaSqlite& c : taula.columnes) c.clau = 0;
            return true;
        case TCanviSqlite::CrearClau: {
            QList<qsizetype> posicions;
            for (const QString& nom : canvi.columnes) {
                const qsizetype i = IndexColumna(taula, nom);
                if (i < 0) return false;
                posicions << i;
            }
            for (TColumnaSqlite& c : taula.columnes) c.clau = 0;
            for (qsizetype k = 0; k < posicions.size(); ++k) taula.columnes[posicions[k]].clau = int(k + 1);
            return true;
        }
    }
    return false;
}

// SQLite's ALTER TABLE cannot change a column's type or the key, so the table is made anew. For T
// the order is: create T__nou, copy, drop T, rename, make the indexes. After the drop the rows
// live in the work table alone, so the list must run to its end.
QList<TSentenciaDDL> SentenciesReconstruir(const TTaulaSqlite& abans, const TTaulaSqlite& despres) {
    const QString treball = despres.nom + QStringLiteral("__nou");
    TSentenciaDDL crear{QStringLiteral("CREATE TABLE ") + treball + QStringLiteral(" ("), {}};
    QStringList clau(despres.columnes.size());
    int mida = 0;
    QStringList comunes;
    for (const TColumnaSqlite& c : despres.columnes) {
        crear.items << TextColumnaSqlite(c);
        if (c.clau > 0) {
            // Key order follows clau, which counts from 1, not column order: A=2 and B=1 give
            // PRIMARY KEY (B,A). mid() later cuts the list to the highest position.
            clau[c.clau - 1] = c.nom;
            mida = std::max(mida, c.clau);
        }
        // New columns are left out of the copy and take their defaults; dropped ones are not in
        // despres, so their values are lost.
        if (IndexColumna(abans, c.nom) >= 0) comunes << c.nom;
    }
    // A lone INTEGER column named here still numbers itself in SQLite, so it needs no further
    // mark.
    if (mida > 0) crear.items << QStringLiteral("PRIMARY KEY (") + clau.mid(0, mida).join(u',') + u')';
    crear.items.last() += u')';

    QList<TSentenciaDDL> sentencies{crear};
    if (!comunes.isEmpty()) {
        const QString cols = comunes.join(u',');
        sentencies << Sentencia(QStringLiteral("INSERT INTO ") + treball + QStringLiteral(" (") + cols +
                                QStringLiteral(") SELECT ") + cols + QStringLiteral(" FROM ") + abans.nom);
    }
    sentencies << Sentencia(QStringLiteral("DROP TABLE ") + abans.nom)
               << Sentencia(QStringLiteral("ALTER TABLE ") + treball + QStringLiteral(" RENAME TO ") + despres.nom);
    // The old table's indexes vanished with it, which also frees their names for these.
    for (const TIndexSqlite& index : despres.indexos) {
        TSentenciaDDL s;
        if (SentenciaCrearIndexSqlite(despres.nom, TDefIndex{index.unic ? "S" : "N", index.nom, index.columnes}, s))
            sentencies << s;
    }
    return sentencies;
}

}  // namespace ombrelix
