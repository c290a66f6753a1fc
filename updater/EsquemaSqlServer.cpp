#include "updater/EsquemaSqlServer.h"

#include "common/ParamConsulta.h"
#include "updater/IdentityInsert.h"

namespace ombrelix {

namespace {

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool Enter(const QString& tipus) { return tipus.contains(QLatin1String("INT")); }
bool Imatge(const QString& tipus) {
    return tipus.contains(QLatin1String("BLOB")) || tipus.contains(QLatin1String("IMAGE"));
}

// The default as SQL: the value in quotes (a datetime's ";" read as a blank,
// its quotes dropped), or null when the value is empty.
QString DefecteEscrit(const TDefColumna& def) {
    if (def.defecte.isEmpty()) return QString();
    QString valor = def.defecte;
    if (Igual(def.tipus, QStringLiteral("DATETIME"))) valor.replace(u';', u' ').remove(u'\'');
    return Cometes(valor, Dialecte::Sqlite);
}

bool ExtraValid(const TDefColumna& def) { return def.extra.isEmpty() || def.autoIncrement() || EsNomSql(def.extra); }

}  // namespace

bool TextColumnaSqlServer(const TDefColumna& def, QString& text) {
    if (!EsNomSql(def.nom) || !EsNomSql(def.tipus) || !ExtraValid(def)) return false;
    const QString& t = def.tipus;
    QString tipus;
    if (t == u"DATE") {
        tipus = QStringLiteral("datetime");
    } else if (t == u"ENUM") {
        tipus = QStringLiteral("CHAR(1)");
    } else if (!Enter(t) && !def.longitud.isEmpty()) {
        const QString mida = LongitudSql(def.longitud, Dialecte::Sqlite);
        if (mida.isNull()) return false;
        tipus = t + u'(' + mida + u')';
    } else if (Imatge(t)) {
        tipus = QStringLiteral("IMAGE");
    } else {
        tipus = t;
    }
    text = def.nom + u' ' + tipus;
    if (def.autoIncrement()) text += QLatin1String(" IDENTITY(1,1)");
    if (def.nul.isEmpty()) text += QLatin1String(" NOT NULL");
    if (def.autoIncrement()) return true;
    const QString defecte = DefecteEscrit(def);
    if (!defecte.isNull())
        text += QLatin1String(" DEFAULT ") + defecte;
    else
        text += def.nul.isEmpty() ? QLatin1String(" DEFAULT ''") : QLatin1String(" DEFAULT NULL");
    return true;
}

bool PecesCanviSqlServer(const TDefColumna& def, QString& text, QString& defecte) {
    if (!EsNomSql(def.nom) || !EsNomSql(def.tipus) || !ExtraValid(def)) return false;
    QString tipus = def.tipus;
    QString mida;
    if (Imatge(tipus)) {
        tipus = QStringLiteral("IMAGE");
    } else if (tipus == u"ENUM") {
        tipus = QStringLiteral("CHAR(1)");
    } else if (!Enter(tipus) && !def.longitud.isEmpty()) {
        mida = LongitudSql(def.longitud, Dialecte::Sqlite);
        if (mida.isNull()) return false;
    }
    text = def.nom + u' ' + tipus;
    if (!mida.isEmpty()) text += u'(' + mida + u')';
    if (def.autoIncrement()) {
        // An identity column: SQL Server's form of an auto-numbered column.
        text += QLatin1String(" IDENTITY(1,1)");
        if (def.nul.isEmpty()) text += QLatin1String(" NOT NULL");
        defecte = QString();
        return true;
    }
    if (def.nul.isEmpty()) text += QLatin1String(" NOT NULL");
    defecte = DefecteEscrit(def);
    if (defecte.isNull()) defecte = !def.nul.isEmpty() ? QStringLiteral("NULL") : Enter(tipus) ? QStringLiteral("0") : QStringLiteral("''");
    return true;
}

bool SentenciaIndexTaulaSqlServer(const QString& taula, const TDefIndex& def, TSentenciaDDL& sentencia) {
    QStringList columnes;
    // Each column is cut at its first ")".
    for (const QString& c : def.columnes) columnes << c.section(u')', 0, 0);
    if (!EsNomSql(taula) || !NomsValids(columnes)) return false;
    const QString cols = QStringLiteral(" (") + columnes.join(u',') + u')';
    if (def.primaria())
        sentencia = {QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" ADD CONSTRAINT ") + taula +
                         QStringLiteral("_PK PRIMARY KEY") + cols,
                     {}};
    else
        sentencia = {QStringLiteral("CREATE INDEX ") + columnes[0] + QStringLiteral(" ON ") + taula + cols, {}};
    return true;
}

bool SentenciaCrearIndexSqlServer(const QString& taula, const TDefIndex& def, TSentenciaDDL& sentencia) {
    if (!EsNomSql(taula) || !NomsValids(def.columnes)) return false;
    const QString resta = def.columnes.join(u'_') + QStringLiteral(" on ") + taula + QStringLiteral(" (") +
                          def.columnes.join(u',') + u')';
    if (def.primaria() || def.unic())
        sentencia = {QStringLiteral("CREATE UNIQUE INDEX ") + resta, {}};
    else if (Igual(def.tipus, QStringLiteral("N")))
        sentencia = {QStringLiteral("CREATE INDEX ") + resta, {}};
    else
        return false;
    return true;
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

bool TOrdresSqlServer::CrearTaula(const QStringList& paraules) {
    TLiniaCrearTaula linia;
    if (!LlegirCrearTaula(paraules, linia)) return false;
    TSentenciaDDL crear{QStringLiteral("CREATE TABLE ") + linia.taula + QStringLiteral(" ("), {}};
    for (const TDefColumna& def : linia.columnes) {
        QString text;
        if (!TextColumnaSqlServer(def, text)) return false;
        crear.items << text;
    }
    crear.items.last() += QLatin1String(") ");
    QList<TSentenciaDDL> indexs;
    for (const QString& paraula : linia.indexos) {
        TDefIndex def;
        TSentenciaDDL s;
        if (!LlegirDefIndex(paraula, def)) continue;  // not three fields: skipped
        if (!SentenciaIndexTaulaSqlServer(linia.taula, def, s)) return false;
        indexs << s;
    }
    if (!ex_.Executar(crear)) return false;
    // Every index is tried; the table stays when one fails.
    bool ok = true;
    for (const TSentenciaDDL& s : indexs) ok = ex_.Executar(s) && ok;
    return ok;
}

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

bool TOrdresSqlServer::CanviarCamp(const QStringList& paraules, QChar mode) {
    TDefColumna def;
    QString text, defecte;
    if (paraules.size() != 4 || !LlegirDefColumna(paraules[3], def) || !EsNomSql(paraules[2]) ||
        !PecesCanviSqlServer(def, text, defecte))
        return false;
    const QString alter = QStringLiteral("ALTER TABLE ") + paraules[2];
    if (mode == u'C') {
        if (!defecte.isNull()) text += QLatin1String(" DEFAULT ") + defecte;
        return ex_.Executar(alter + QStringLiteral(" ADD ") + text);
    }
    // ALTER COLUMN takes no default: the old one goes first, the line's one
    // is added after.
    const QString nomDefecte = QStringLiteral("DF_") + paraules[2] + u'_' + def.nom;
    if (defecte == u"NULL") defecte.clear();
    EliminarDefecteSqlServer(paraules[2], def.nom);
    if (!ex_.Executar(alter + QStringLiteral(" ALTER COLUMN ") + text)) return false;
    return defecte.isEmpty() || ex_.Executar(alter + QStringLiteral(" ADD CONSTRAINT ") + nomDefecte +
                                            QStringLiteral(" DEFAULT ") + defecte + QStringLiteral(" FOR ") + def.nom);
}

bool TOrdresSqlServer::DestruirIndex(const QStringList& paraules) {
    QString taula, nom;
    QStringList columnes;
    if (!OperandsDestruirIndex(paraules, taula, nom, columnes) || !EsNomSql(taula) || !EsNomSql(nom)) return false;
    if (nom != u"PRIMARY") return ex_.Executar(QStringLiteral(" DROP INDEX ") + taula + u'.' + nom);
    // The key is a constraint: dropped by the name the catalogue gives it.
    TFilesCataleg files;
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
