/*
 * Runs the updater's schema commands on Oracle: column definitions in MySQL vocabulary become
 * Oracle text, and the handlers run the resulting statements through the executor. The free
 * functions work on plain values and catalogue rows, so the decisions stay apart from the database
 * calls; the handlers check names before joining them into a statement. An AUTO_INCREMENT column
 * gets a sequence S_table_column, and an ENUM a named CHECK constraint, both found again later by
 * rebuilding the same name. A type change that Oracle would refuse on a filled column goes through
 * a copy column: prepare, alter, restore, in that order.
 */
#include "updater/EsquemaOracle.h"

#include "updater/Entorn.h"

#include <QRegularExpression>

namespace ombrelix {

namespace {

// Oracle stores unquoted names in upper case while the script may write them otherwise, so names
// are compared without regard to case.
bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The tail of a TO_DATE call, closing parenthesis included; DataOracle puts the opening and the
// quoted value before it.
const QString kFormatData = QStringLiteral(",'YYYY-MM-DD HH24:MI:SS')");

TParametreEsquema Parametre(const QString& nom, const QString& valor) { return {nom, valor, u'S'}; }

// The number of a text, or -1 when it is not one.
int Nombre(const QString& text) {
    // An empty text also gives -1, which is how a NULL precision from the catalogue arrives here.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : -1;
}

// MINVALUE equals the start value, since Oracle refuses a start below the minimum. With CACHE 100
// the catalogue's LAST_NUMBER can run ahead of the values really handed out, so it is compared
// with "at least", not "equal", when sequences are repaired.
QString SentenciaSequencia(const QString& nom, qint64 inici) {
    const QString n = QString::number(inici);
    return QStringLiteral("CREATE SEQUENCE ") + nom + QStringLiteral(" START WITH ") + n +
           QStringLiteral(" INCREMENT BY 1 MINVALUE ") + n + QStringLiteral(" CACHE 100 NOCYCLE NOORDER");
}

}  // namespace

// The argument check goes in holding the column name and is rewritten only for an ENUM, to the
// CHECK clause; callers detect an ENUM by seeing it changed. A null result means the type or its
// length has no Oracle form, and callers then refuse the column.
QString TipusOracle(const QString& tipus, const QString& longitud, QString& check) {
    const QString t = tipus.toUpper();
    // The precision of each integer type is the digit count of its largest signed value: 127 gives
    // 3, 32767 gives 5, 8388607 gives 7, 2147483647 gives 10.
    if (t == u"TINYINT") return QStringLiteral("NUMBER(3,0)");
    if (t == u"SMALLINT") return QStringLiteral("NUMBER(5,0)");
    if (t == u"MEDIUMINT") return QStringLiteral("NUMBER(7,0)");
    if (t == u"INT" || t == u"INTEGER") return QStringLiteral("NUMBER(10,0)");
    if (t == u"BIGINT") return QStringLiteral("NUMBER(19,0)");
    // The length field is not used for these: DECIMAL with 10;2 gives a plain FLOAT, which
    // DecisioCanviTipusOracle counts as size 9999.
    if (t == u"FLOAT" || t == u"FLOAT(4)" || t == u"FLOAT(8)" || t == u"DOUBLE" || t == u"REAL" || t == u"DECIMAL")
        return QStringLiteral("FLOAT");
    // Without a precision, NUMBER gives DecisioCanviTipusOracle no size to compare, so a change to
    // it is a direct MODIFY.
    if (t == u"NUMERIC" || t == u"YEAR") return QStringLiteral("NUMBER");
    // A TIMESTAMP holds a date and a time, as MySQL's does.
    if (t == u"DATE" || t == u"DATETIME" || t == u"TIME" || t == u"TIMESTAMP") return QStringLiteral("DATE");
    // RAW takes its size: MySQL's TINYBLOB holds up to 255 bytes.
    if (t == u"TINYBLOB") return QStringLiteral("RAW(255)");
    if (t == u"TINYTEXT") return QStringLiteral("VARCHAR2(256)");
    if (t == u"TEXT" || t == u"MEDIUMTEXT" || t == u"LONGTEXT") return QStringLiteral("CLOB");
    if (t == u"BLOB" || t == u"MEDIUMBLOB" || t == u"LONGBLOB") return QStringLiteral("BLOB");
    // From here on the type depends on the length. The Sqlite dialect is asked for because Oracle
    // literals, too, take backslashes as ordinary characters.
    const QString mida = LongitudSql(longitud, Dialecte::Sqlite);
    static const QRegularExpression numero(QStringLiteral("^\\d+$"));
    if (t == u"CHAR" || t == u"VARCHAR") {
        // A single number is required: an empty length or "10,2" gives no type.
        if (!numero.match(mida).hasMatch()) return QString();
        return (t == u"CHAR" ? QStringLiteral("CHAR(") : QStringLiteral("VARCHAR2(")) + mida + u')';
    }
    if (t == u"ENUM") {
        // An ENUM needs a quoted list; a bare number such as 10 passes LongitudSql but cannot
        // stand in an IN list.
        if (mida.isEmpty() || !mida.startsWith(u'\'')) return QString();
        qsizetype n = 0;
        // Splitting at quotes and commas leaves the bare values, whose longest sets the column
        // size: 'ALTA','BAIXA' gives 4 and 5, so n is 5 and the type VARCHAR2(5); 'S','N' gives
        // CHAR(1).
        for (const QString& valor : mida.split(QRegularExpression(QStringLiteral("[',]")), Qt::SkipEmptyParts))
            n = std::max(n, valor.size());
        // A list holding just '' leaves no values, and Oracle has no zero-length character type.
        if (n == 0) return QString();
        // On the right-hand side check is still the column name: ESTAT with 'S','N' becomes "
        // CHECK (ESTAT IN ('S','N'))".
        check = QStringLiteral(" CHECK (") + check + QStringLiteral(" IN (") + mida + QStringLiteral("))");
        return (n > 3 ? QStringLiteral("VARCHAR2(") : QStringLiteral("CHAR(")) + QString::number(n) + u')';
    }
    return QString();
}

// Builds the clauses that follow the type, DEFAULT before NOT NULL because Oracle wants the
// default ahead of the constraints. With nul empty and default 0 it gives DEFAULT '0' NOT NULL;
// with nul YES and no default, DEFAULT NULL. Pass senseCometes when the default is an expression
// such as TO_DATE(...), which quotes would turn into plain text.
QString DefecteOracle(const QString& nul, const QString& defecte, bool suprimirNoNul, bool senseCometes) {
    QString clausula;
    if ((defecte.isEmpty() && nul == u"YES") || defecte == u"NULL")
        clausula = QStringLiteral("DEFAULT NULL");
    else if (!defecte.isEmpty())
        clausula = QStringLiteral("DEFAULT ") + (senseCometes ? defecte : Cometes(defecte, Dialecte::Sqlite));
    // suprimirNoNul serves MODIFY: Oracle raises an error when NOT NULL is declared on a column
    // that already has it.
    if (!suprimirNoNul && nul != u"YES") clausula += (clausula.isEmpty() ? QString() : QStringLiteral(" ")) + "NOT NULL";
    return clausula;
}

// An empty text gives no expression, so DefecteOracle treats it as no default. MySQL's zero date
// becomes 0001-01-01, because Oracle has no month or day zero.
QString DataOracle(const QString& text) {
    if (text.isEmpty()) return QString();
    if (text.contains(QLatin1String("0000-00-00")))
        return QStringLiteral("TO_DATE('0001-01-01 00:00:00'") + kFormatData;
    return QStringLiteral("TO_DATE(") + Cometes(text, Dialecte::Sqlite) + kFormatData;
}

// The ENUM check is returned apart from the text, so that the caller can put it behind a
// CONSTRAINT name of its own. If check comes back equal to the column name there is none to add.
bool TextColumnaOracle(const TDefColumna& def, bool suprimirNoNul, QString& text, QString& check) {
    if (!EsNomSql(def.nom)) return false;
    check = def.nom;
    const QString tipus = TipusOracle(def.tipus, def.longitud, check);
    if (tipus.isEmpty()) return false;
    QString clausula;
    if (Igual(def.tipus, QStringLiteral("DATETIME")) || Igual(def.tipus, QStringLiteral("DATE")) ||
        Igual(def.tipus, QStringLiteral("TIMESTAMP"))) {
        QString valor = def.defecte;
        // The script's ";" becomes the blank and stray quotes go, since DataOracle adds its own:
        // 1899-12-30;00:00:00 ends as TO_DATE('1899-12-30 00:00:00', ...). The word NULL skips the
        // conversion and stays a keyword.
        valor.replace(u';', u' ').remove(u'\'');
        clausula = DefecteOracle(def.nul, valor == u"NULL" ? valor : DataOracle(valor), suprimirNoNul, true);
    } else {
        clausula = DefecteOracle(def.nul, def.defecte, suprimirNoNul, false);
    }
    text = def.nom + u' ' + tipus;
    if (!clausula.isEmpty()) text += u' ' + clausula;
    return true;
}

// The prefix and separator take 3 characters, so table and column may have 26 together before the
// aliases are used. The final limit is Oracle's classic 30 characters for an identifier; a null
// result makes the callers refuse the command before altering anything.
QString NomRestriccioOracle(const QString& taula, const QString& columna,
                            const std::function<QString(const QString&)>& alies) {
    QString nom = QStringLiteral("C_") + taula + u'_' + columna;
    if (nom.size() > 29 && alies) nom = QStringLiteral("C_") + alies(taula) + u'_' + alies(columna);
    if (nom.size() > 30 || !EsNomSql(nom)) return QString();
    return nom;
}

// Chooses how a column reaches its new type. 0: a direct MODIFY; 1: move the values out, MODIFY
// the emptied column, move them back; 2: move them out, drop the column and add it again. For
// example NUMBER(5,0) over a NUMBER of precision 10 gives 1, NUMBER(12,0) over it gives 0, and
// CLOB over VARCHAR2 gives 2.
int DecisioCanviTipusOracle(const QString& tipus, bool fila, int precisio, const QString& tipusDades) {
    const QString text = tipus.trimmed();
    const qsizetype obre = text.indexOf(u'(');
    const QString base = obre < 0 ? text : text.left(obre);
    // Reads the number after the parenthesis up to the given end character: NUMBER(10,0) with a
    // comma gives 10, VARCHAR2(40) with a parenthesis gives 40, and a type without parentheses
    // gives -1.
    auto entre = [&](QChar fi) {
        const qsizetype tanca = text.indexOf(fi, obre + 1);
        return obre < 0 || tanca < 0 ? -1 : Nombre(text.mid(obre + 1, tanca - obre - 1));
    };
    int n = 0;
    if (base == u"NUMBER")
        n = entre(u',');
    else if (base == u"VARCHAR2" || base == u"CHAR")
        n = entre(u')');
    else if (base == u"FLOAT")
        n = obre < 0 ? 9999 : entre(u')');
    else if (base == u"CLOB" || base == u"BLOB")
        n = 9999;
    else
        return 0;
    // Without a readable size or a catalogue row there is nothing to compare, so the plain
    // statement is tried.
    if (n < 0 || !fila) return 0;
    if (n >= precisio && base == tipusDades) return 0;
    static const QStringList grans = {QStringLiteral("CLOB"), QStringLiteral("BLOB"), QStringLiteral("VARCHAR2"),
                                      QStringLiteral("CHAR"), QStringLiteral("FLOAT")};
    // An emptied column can be modified to NUMBER, but Oracle does not MODIFY a column into a
    // large object; the types in this list are reached by making the column anew when the base
    // type differs.
    return base != tipusDades && grans.contains(base) ? 2 : 1;
}

// Finds the first index made of exactly the given columns, in whatever order: NOM;DATA also
// matches an index on DATA, NOM. The rows (index, column) must come grouped by index name,
// otherwise one index would be read as several smaller ones.
QString IndexPerColumnes(const TFilesCataleg& files, const QStringList& columnes) {
    for (qsizetype i = 0; i < files.size();) {
        const QString index = files[i].value(0);
        QStringList seves;
        // This inner loop advances i past the whole group, which is why the outer loop has no
        // increment.
        for (; i < files.size() && files[i].value(0) == index; ++i) seves << files[i].value(1);
        if (seves.size() != columnes.size()) continue;
        bool totes = true;
        for (const QString& c : seves) totes = totes && columnes.contains(c, Qt::CaseInsensitive);
        if (totes) return index;
    }
    return QString();
}

// The full name is built from each column and compared, because splitting the sequence name at "_"
// would be ambiguous: S_A_B_C fits table A with column B_C and table A_B with column C. Both pairs
// are returned, and RepararSequencies takes the larger need.
QList<QPair<QString, QString>> ColumnesSequencia(const QString& sequencia, const TFilesCataleg& columnes) {
    QList<QPair<QString, QString>> parells;
    for (const QStringList& fila : columnes) {
        const QString taula = fila.value(0);
        const QString columna = fila.value(1);
        if (Igual(QStringLiteral("S_") + taula + u'_' + columna, sequencia)) parells.append({taula, columna});
    }
    return parells;
}

// Gives the names as the catalogue spells them, without repeats.
QStringList SequenciesDeTaula(const QString& taula, const QStringList& columnes, const QStringList& sequencies) {
    QStringList seves;
    for (const QString& columna : columnes) {
        const QString nom = QStringLiteral("S_") + taula + u'_' + columna;
        for (const QString& s : sequencies)
            if (Igual(s, nom) && !seves.contains(s, Qt::CaseInsensitive)) seves << s;
    }
    return seves;
}

// Gives nothing when the sequence was not found (ultim is -1) or already stands at or past the
// needed number. With ultim 101 and a highest stored value of 250, seguent is 251 and the sequence
// is dropped and created starting at 251. The order matters, as the name must be free first.
QList<TSentenciaDDL> SentenciesRepararSequencia(const QString& nom, qint64 ultim, qint64 seguent) {
    if (ultim <= 0 || ultim >= seguent || !EsNomSql(nom)) return {};
    return {TSentenciaDDL{QStringLiteral("DROP SEQUENCE ") + nom, {}}, TSentenciaDDL{SentenciaSequencia(nom, seguent), {}}};
}

// Brings sequences that lag behind their columns up to the highest stored value plus one. Failing
// to read either catalogue list ends the run; a failure on one sequence is remembered in the
// result and the others are still treated.
bool RepararSequencies(TExecutorEsquema& ex) {
    TFilesCataleg sequencies, columnes;
    if (!ex.Llegir({{QStringLiteral("TABLE_NAME")}, {QStringLiteral("CAT")}, {QStringLiteral("TABLE_TYPE = 'SEQUENCE'")}, {}, {}},
                   sequencies) ||
        !ex.Llegir({{QStringLiteral("TABLE_NAME"), QStringLiteral("COLUMN_NAME")}, {QStringLiteral("USER_TAB_COLUMNS")}, {}, {}, {}},
                   columnes))
        return false;
    bool ok = true;
    for (const QStringList& fila : sequencies) {
        const QString nom = fila.value(0);
        const auto parells = ColumnesSequencia(nom, columnes);
        // A sequence that matches no table column is not one of the script's numbering sequences
        // and is left alone.
        if (parells.isEmpty() || !EsNomSql(nom)) continue;
        qint64 seguent = 1;
        bool llegit = true;
        for (const auto& [taula, columna] : parells) {
            TFilesCataleg maxim;
            if (!EsNomSql(taula) || !EsNomSql(columna) ||
                !ex.Llegir({{QStringLiteral("MAX(") + columna + QStringLiteral(") AS VALMAX")}, {taula}, {}, {}, {}}, maxim)) {
                llegit = false;
                break;
            }
            // MAX over an empty table is NULL and reads as an empty text, which keeps the start at
            // 1. A fraction is cut before adding one: 41.7 asks for 42.
            const QString valor = maxim.value(0).value(0);
            if (!valor.isEmpty()) seguent = std::max(seguent, qint64(valor.toDouble()) + 1);
        }
        TFilesCataleg ultim;
        if (!llegit || !ex.Llegir({{QStringLiteral("LAST_NUMBER")}, {QStringLiteral("USER_SEQUENCES")},
                                   {QStringLiteral("SEQUENCE_NAME = :_NOM")}, {Parametre(QStringLiteral("_NOM"), nom)}, {}},
                                  ultim)) {
            ok = false;
            continue;
        }
        // A missing row becomes -1, which SentenciesRepararSequencia answers with no statements.
        const qint64 darrer = ultim.isEmpty() ? -1 : qint64(ultim[0].value(0).toDouble());
        for (const TSentenciaDDL& s : SentenciesRepararSequencia(nom, darrer, seguent)) {
            if (ex.Executar(s)) continue;
            ok = false;
            // After a failed DROP the CREATE would meet a name still in use, so it is not tried.
            break;
        }
    }
    return ok;
}

// ---- handlers ----------------------------------------------------------------

TOrdresOracle::TOrdresOracle(TExecutorEsquema& executor, QString tablespace,
                             std::function<QString(const QString&)> alies)
    : ex_(executor), tablespace_(std::move(tablespace)), alies_(std::move(alies)) {}

// The catalogue is asked with the upper-case name, as Oracle stores it. A false result does not
// mean that the table is still there: the drop may have succeeded and the sequences failed.
bool TOrdresOracle::DestruirTaula(const QString& taula) {
    if (!EsNomSql(taula)) return false;
    // The table's own sequences, from its columns as they are before the drop.
    TFilesCataleg columnes;
    const bool llegides =
        ex_.Llegir({{QStringLiteral("COLUMN_NAME")}, {QStringLiteral("USER_TAB_COLUMNS")}, {QStringLiteral("TABLE_NAME = :_TAULA")},
                    {Parametre(QStringLiteral("_TAULA"), taula.toUpper())}, {}},
                   columnes);
    if (!ex_.Executar(QStringLiteral("DROP TABLE ") + taula)) return false;
    TFilesCataleg sequencies;
    // An unread column list does not hold back the drop, but without it the table's sequences
    // cannot be told from others, so the command reports failure here.
    if (!llegides || !ex_.Llegir({{QStringLiteral("TABLE_NAME")}, {QStringLiteral("CAT")},
                                  {QStringLiteral("TABLE_TYPE = 'SEQUENCE'")}, {}, {}},
                                 sequencies))
        return false;
    QStringList noms, totes;
    for (const QStringList& f : columnes) noms << f.value(0);
    for (const QStringList& f : sequencies) totes << f.value(0);
    for (const QString& s : SequenciesDeTaula(taula, noms, totes))
        if (!EsNomSql(s) || !ex_.Executar(QStringLiteral("DROP SEQUENCE ") + s.toUpper())) return false;
    return true;
}

// All column texts, constraint names and the tablespace are settled before the CREATE TABLE runs,
// so a bad definition leaves the database untouched. Indexes and sequences follow, since the
// indexes need the table.
bool TOrdresOracle::CrearTaula(const QStringList& paraules) {
    TLiniaCrearTaula linia;
    if (!LlegirCrearTaula(paraules, linia)) return false;
    const QString& taula = linia.taula;
    TSentenciaDDL crear{QStringLiteral("CREATE TABLE ") + taula + QStringLiteral(" ("), {}};
    QStringList sequencies;
    for (const TDefColumna& def : linia.columnes) {
        QString text, check;
        if (!TextColumnaOracle(def, false, text, check)) return false;
        // Just an ENUM changes check. Naming the constraint lets CanviarCamp find it again from
        // the table and column.
        if (check != def.nom) {
            const QString nom = NomRestriccioOracle(taula, def.nom, alies_);
            if (nom.isEmpty()) return false;
            text += QStringLiteral(" CONSTRAINT ") + nom + check;
        }
        crear.items << text;
        if (def.autoIncrement()) sequencies << QStringLiteral("S_") + taula + u'_' + def.nom;
    }
    // The tablespace name goes in quotes, where Oracle respects case, hence the upper case. An
    // empty one leaves the choice to the user's default tablespace.
    const QString espai = tablespace_.trimmed();
    if (!espai.isEmpty() && !EsNomSql(espai)) return false;
    crear.final = espai.isEmpty() ? QStringLiteral(")")
                                  : QStringLiteral(") TABLESPACE \"") + espai.toUpper() + u'"';
    if (!ex_.Executar(crear)) return false;
    // A failed index is remembered; the next ones and the sequences are still made.
    bool indexosOk = true;
    // The call stands before the && so that an earlier failure does not short-circuit it. The mid
    // drops the brackets around the definition.
    for (const QString& d : linia.indexos) indexosOk = CrearIndexDefOracle(taula, d.mid(1, d.size() - 2)) && indexosOk;
    for (const QString& s : sequencies)
        if (!ex_.Executar(SentenciaSequencia(s, 1))) return false;
    return indexosOk;
}

bool TOrdresOracle::DestruirCamp(const QStringList& paraules) {
    QString taula, camp;
    TSentenciaDDL s;
    return OperandsDestruirCamp(paraules, taula, camp) && SentenciaDestruirCampMySql(taula, camp, s) &&
           ex_.Executar(s);
}

// A failed read or an absent column also gives false, so CanviarCamp then keeps NOT NULL in its
// statement.
bool TOrdresOracle::CampNoNulOracle(const QString& taula, const QString& columna) {
    TFilesCataleg files;
    return ex_.Llegir({{QStringLiteral("NULLABLE")}, {QStringLiteral("USER_TAB_COLUMNS")},
                       {QStringLiteral("TABLE_NAME = :_TAULA"), QStringLiteral("COLUMN_NAME = :_COLUMNA")},
                       {Parametre(QStringLiteral("_TAULA"), taula.toUpper()),
                        Parametre(QStringLiteral("_COLUMNA"), columna.toUpper())},
                       {}},
                      files) &&
           !files.isEmpty() && files[0].value(0) == u"N";
}

// Mode C adds the column and M modifies it. For M the sequence is: check the definition, settle
// the ENUM constraint, move the values out if the type needs it, alter, move them back. The
// constraint and copy steps run their own statements, so validation has to come before them.
bool TOrdresOracle::CanviarCamp(const QStringList& paraules, QChar mode) {
    TDefColumna def;
    if (paraules.size() != 4 || !LlegirDefColumna(paraules[3], def) || !EsNomSql(paraules[2])) return false;
    const QString taula = paraules[2];
    QString text, check, tipus;
    // Checked before anything runs.
    if (!TextColumnaOracle(def, false, text, check)) return false;
    QString restriccio;
    if (check != def.nom) {
        restriccio = NomRestriccioOracle(taula.toUpper(), def.nom, alies_);
        if (restriccio.isEmpty()) return false;
    }
    // A column that already rejects NULL is not declared NOT NULL again.
    const bool noNul = mode == u'M' && CampNoNulOracle(taula, def.nom);
    // The text is built again now that it is known whether NOT NULL must be left out; the result
    // needs no check because the same definition has just passed.
    TextColumnaOracle(def, noNul, text, check);
    // TipusOracle rewrites its last argument, and check may already hold the whole clause, so the
    // bare type is obtained with a fresh copy of the column name.
    QString checkTipus = def.nom;
    tipus = TipusOracle(def.tipus, def.longitud, checkTipus);
    if (!restriccio.isEmpty()) {
        TFilesCataleg files;
        if (!ex_.Llegir({{QStringLiteral("CONSTRAINT_NAME")}, {QStringLiteral("ALL_CONSTRAINTS")},
                         {QStringLiteral("CONSTRAINT_NAME = :_NOM")}, {Parametre(QStringLiteral("_NOM"), restriccio.toUpper())},
                         {}},
                        files))
            return false;
        // When adding a column, a constraint that already has this name would make the ADD fail,
        // so it is dropped first.
        if (mode == u'C' && !files.isEmpty() &&
            !ex_.Executar(QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" DROP CONSTRAINT ") + restriccio))
            return false;
        // A change keeps a constraint that is there already.
        if (mode == u'C' || files.isEmpty()) text += QStringLiteral(" CONSTRAINT ") + restriccio + check;
    }
    const QString sentencia = QStringLiteral("ALTER TABLE ") + taula +
                              (mode == u'C' ? QStringLiteral(" ADD  ") : QStringLiteral(" MODIFY ")) + text;
    // A new column has no values to move, so just M asks for the preparation.
    const int resposta = mode == u'M' ? PrepararCanviTipusOracle(taula, def.nom, tipus) : 0;
    bool ok = true;
    // With 2 the statement is skipped, because RestaurarCampOracle drops the column and adds it
    // with the same text. Otherwise a column that should allow NULL may need a second MODIFY:
    // leaving NOT NULL out of the first does not lift an existing one. After a failed statement
    // the restore is called with 1, as the column still exists and just needs its values.
    if (resposta < 2)
        ok = ex_.Executar(sentencia) &&
             (def.nul.toUpper() != u"YES" || !CampNoNulOracle(taula, def.nom) ||
              ex_.Executar(QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" MODIFY (") + def.nom +
                           QStringLiteral(" NULL)")));
    // Oracle commits each schema statement: values moved to the copy column
    // go back to the column also when the change failed.
    if (resposta > 0) ok = RestaurarCampOracle(taula, def.nom, ok ? resposta : 1, text) && ok;
    return ok;
}

// A result of 1 or 2 promises that the values are in column_C and the column itself is all NULL,
// so the caller must call RestaurarCampOracle. With 0 nothing is left to restore, also after a
// failure, and the caller goes on to try the plain MODIFY.
int TOrdresOracle::PrepararCanviTipusOracle(const QString& taula, const QString& columna, const QString& tipus) {
    TFilesCataleg files;
    if (!ex_.Llegir({{QStringLiteral("DATA_PRECISION"), QStringLiteral("DATA_TYPE")}, {QStringLiteral("USER_TAB_COLUMNS")},
                     {QStringLiteral("TABLE_NAME = :_TAULA"), QStringLiteral("COLUMN_NAME = :_COLUMNA")},
                     {Parametre(QStringLiteral("_TAULA"), taula.toUpper()),
                      Parametre(QStringLiteral("_COLUMNA"), columna.toUpper())},
                     {}},
                    files))
        return 0;
    const QString tipusDades = files.isEmpty() ? QString() : files[0].value(1);
    // DATA_PRECISION is NULL for character types and becomes 0 here, so VARCHAR2(40) over a
    // VARCHAR2 compares 40 with 0 and is modified directly.
    const int precisio = files.isEmpty() ? -1 : std::max(0, Nombre(files[0].value(0)));
    const int resposta = DecisioCanviTipusOracle(tipus, !files.isEmpty(), precisio, tipusDades);
    if (resposta == 0) return 0;
    const QString copia = columna + QStringLiteral("_C");
    // The copy column only holds the values: no default, NOT NULL or check
    // that a filled table or the column's own constraint would refuse.
    if (!ex_.Executar(QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" ADD  ") + copia + u' ' + tipus.trimmed()))
        return 0;
    const QString base = tipus.trimmed().section(u'(', 0, 0);
    bool ok = true;
    if ((tipusDades == u"CLOB" || tipusDades == u"BLOB") && tipusDades != base) {
        // A large object is copied row by row, by the table's key.
        TFilesCataleg clau, valors;
        // The table dettau gives the key column of each table name; without a row or with a name
        // that is not plain the copy is given up. The rows then read carry the value first and the
        // key second.
        ok = ex_.Llegir({{QStringLiteral("TauCla")}, {QStringLiteral("dettau")}, {QStringLiteral("TauNom = :_TauNom")},
                         {Parametre(QStringLiteral("_TauNom"), taula)}, {}},
                        clau) &&
             !clau.isEmpty() && EsNomSql(clau[0].value(0)) &&
             ex_.Llegir({{columna, clau[0].value(0)}, {taula}, {}, {}, {}}, valors);
        for (qsizetype i = 0; ok && i < valors.size(); ++i)
            ok = ex_.Executar(TSentenciaDDL{QStringLiteral("UPDATE ") + taula + QStringLiteral(" SET ") + copia +
                                                QStringLiteral("=:_") + columna + QStringLiteral(" WHERE ") +
                                                clau[0].value(0) + QStringLiteral(" = :_CLAU"),
                                            {}},
                              {Parametre(u'_' + columna, valors[i].value(0)), Parametre(QStringLiteral("_CLAU"), valors[i].value(1))});
    } else {
        // Oracle converts the values implicitly in one statement; one value that does not convert
        // fails the whole UPDATE, and the column keeps its data.
        ok = ex_.Executar(QStringLiteral("UPDATE ") + taula + QStringLiteral(" SET ") + copia + u'=' + columna);
    }
    // The column must be empty before the change, since Oracle refuses to lower a precision or
    // switch the type while it holds values.
    ok = ok && ex_.Executar(QStringLiteral("UPDATE ") + taula + QStringLiteral(" SET ") + columna + QStringLiteral("=NULL"));
    if (ok) return resposta;
    // The values are still in the column: the copy column goes.
    ex_.Executar(QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" DROP COLUMN  ") + copia);
    return 0;
}

// With 1 the values are copied back and the copy is dropped; with 2 the column is first dropped
// and made again from text, which must therefore be the full definition starting with the name.
// The copy is dropped only after the UPDATE has succeeded, so the values exist in one of the two
// columns throughout.
bool TOrdresOracle::RestaurarCampOracle(const QString& taula, const QString& columna, int resposta, const QString& text) {
    const QString alter = QStringLiteral("ALTER TABLE ") + taula;
    const QString copia = columna + QStringLiteral("_C");
    if (resposta == 2) {
        // The nested call uses 1, so it cannot recurse further. The result stays false even if the
        // values return, because the type was not changed.
        if (!ex_.Executar(alter + QStringLiteral(" DROP COLUMN  ") + columna)) {
            // The column is still there: the values go back to it.
            RestaurarCampOracle(taula, columna, 1, text);
            return false;
        }
        // The column is gone: when it cannot be made again, the copy takes
        // its name, with the values.
        if (!ex_.Executar(alter + QStringLiteral(" ADD  ") + text)) {
            // The renamed copy already has the new type but lacks the default, NOT NULL and check,
            // so the command still reports failure.
            ex_.Executar(alter + QStringLiteral(" RENAME COLUMN ") + copia + QStringLiteral(" TO ") + columna);
            return false;
        }
    }
    // A copy that cannot go back stays, with the values.
    return ex_.Executar(QStringLiteral("UPDATE ") + taula + QStringLiteral(" SET ") + columna + u'=' + copia) &&
           ex_.Executar(alter + QStringLiteral(" DROP COLUMN  ") + copia);
}

// Drops an index after looking it up, so an absent one causes no failing statement. PRIMARY is
// treated apart because it names a constraint, not an index. Other names are tried first by name
// and then, if columns are given, by the set of columns, which finds an index that exists under
// another name.
void TOrdresOracle::EliminarIndexOracle(const QString& taula, const QString& nom, const QStringList& columnes) {
    const TParametreEsquema pTaula = Parametre(QStringLiteral("_TAULA"), taula.toUpper());
    TFilesCataleg files;
    if (Igual(nom, QStringLiteral("PRIMARY"))) {
        if (ex_.Llegir({{QStringLiteral("CONSTRAINT_NAME")}, {QStringLiteral("USER_CONSTRAINTS")},
                        {QStringLiteral("TABLE_NAME = :_TAULA"), QStringLiteral("CONSTRAINT_TYPE = 'P'")}, {pTaula}, {}},
                       files) &&
            !files.isEmpty())
            ex_.Executar(QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" DROP PRIMARY KEY"));
        return;
    }
    if (!ex_.Llegir({{QStringLiteral("INDEX_NAME")}, {QStringLiteral("USER_INDEXES")},
                     {QStringLiteral("TABLE_NAME = :_TAULA"), QStringLiteral("INDEX_NAME = :_NOM")},
                     {pTaula, Parametre(QStringLiteral("_NOM"), nom.toUpper())}, {}},
                    files))
        return;
    if (!files.isEmpty() && !ex_.Executar(QStringLiteral("DROP INDEX ") + nom.toUpper())) return;
    // CrearIndexDefOracle passes no columns and so clears just the name it is about to use.
    if (columnes.isEmpty()) return;
    // The rows are asked for by INDEX_NAME because IndexPerColumnes relies on that grouping.
    if (!ex_.Llegir({{QStringLiteral("INDEX_NAME"), QStringLiteral("COLUMN_NAME")}, {QStringLiteral("USER_IND_COLUMNS")},
                     {QStringLiteral("TABLE_NAME = :_TAULA")}, {pTaula}, {QStringLiteral("INDEX_NAME")}},
                    files))
        return;
    const QString index = IndexPerColumnes(files, columnes);
    if (!index.isEmpty() && EsNomSql(index)) ex_.Executar(QStringLiteral("DROP INDEX ") + index.toUpper());
}

// True means that the operands were well formed; the outcome of the drop itself is not reported,
// so a script line for an index already gone passes.
bool TOrdresOracle::DestruirIndex(const QStringList& paraules) {
    QString taula, nom;
    QStringList columnes;
    if (!OperandsDestruirIndex(paraules, taula, nom, columnes) || !EsNomSql(taula) || !EsNomSql(nom) ||
        !NomsValids(columnes))
        return false;
    EliminarIndexOracle(taula, nom, columnes);
    return true;
}

bool TOrdresOracle::CrearIndex(const QStringList& paraules) {
    // Two characters are the least that the removal of the brackets needs; "()" gives an empty
    // definition, which then fails the field count.
    if (paraules.size() != 4 || !EsNomSql(paraules[2]) || paraules[3].size() < 2) return false;
    return CrearIndexDefOracle(paraules[2], paraules[3].mid(1, paraules[3].size() - 2));
}

// Shared by CREAR TAULA and the index command; the definition comes without brackets.
// S,IDX_NOM,NOM;DATA on table T gives CREATE UNIQUE INDEX IDX_NOM ON T (NOM,DATA).
bool TOrdresOracle::CrearIndexDefOracle(const QString& taula, const QString& definicio) {
    const QStringList camps = LlistaComes(definicio);
    if (camps.size() != 3) {
        ex_.EscriureLog(QStringLiteral("    ") + TextLiteralNucli(53) + QStringLiteral(": ") + definicio);
        return false;
    }
    const TDefIndex def{camps[0], camps[1], camps[2].split(u';')};
    if (!EsNomSql(taula) || !NomsValids(def.columnes) || !EsNomSql(def.nom)) return false;
    const QString cols = QStringLiteral(" (") + def.columnes.join(u',') + u')';
    QString sentencia;
    // PRIMARY is tested before the kind, so its S or N is not looked at. The constraint takes the
    // name table_PRI.
    if (def.primaria())
        sentencia = QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" ADD CONSTRAINT ") + taula +
                    QStringLiteral("_PRI PRIMARY KEY") + cols;
    else if (def.unic())
        sentencia = QStringLiteral("CREATE UNIQUE INDEX ") + def.nom + QStringLiteral(" ON ") + taula + cols;
    else if (Igual(def.tipus, QStringLiteral("N")))
        sentencia = QStringLiteral("CREATE INDEX ") + def.nom + QStringLiteral(" ON ") + taula + cols;
    else
        return false;
    // Clearing the old index waits until the new statement is built, so a bad definition does not
    // cost the table the index it has.
    EliminarIndexOracle(taula, def.nom, {});
    return ex_.Executar(sentencia);
}

}  // namespace ombrelix
