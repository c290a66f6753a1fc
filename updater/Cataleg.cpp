#include "updater/Cataleg.h"

#include <QRegularExpression>

#include "common/ConnexioBD.h"
#include "common/Consulta.h"

namespace ombrelix {

namespace {

// Opens a raw statement; the result, or nullptr.
TResultat* Obrir(TConsulta& q, const QString& sql) {
    q.Param.Tipus = u'O';
    q.Param.TextInicial = sql;
    return q.Executar() ? q.Resultat() : nullptr;
}

}  // namespace

bool LlegirTaulaSqlite(TConnexioBD* connexio, const QString& taula, TTaulaSqlite& descripcio) {
    descripcio = TTaulaSqlite{taula, {}, {}, {}};
    if (!connexio || !EsNomSql(taula)) return false;
    TConsulta q(connexio);
    // PRAGMA takes no bound values; the name is a plain name.
    TResultat* r = Obrir(q, QStringLiteral("PRAGMA table_info(") + taula + u')');
    for (; r && !r->Eof(); r->Next()) {
        TColumnaSqlite c;
        c.nom = r->Valor(1).toString();
        c.tipus = r->Valor(2).toString();
        c.notNull = r->Valor(3).toInt() != 0;
        c.defecte = r->Valor(4).isNull() ? QString() : r->Valor(4).toString();
        c.clau = r->Valor(5).toInt();
        descripcio.columnes << c;
    }
    if (descripcio.columnes.isEmpty()) return false;

    // What the table's own text says beyond columns, types, defaults and key.
    static const QRegularExpression clausules(
        QStringLiteral("\\b(CHECK|REFERENCES|COLLATE|GENERATED|AUTOINCREMENT|WITHOUT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    auto afegirClausules = [&](const QString& sql) {
        for (auto it = clausules.globalMatch(sql); it.hasNext();) {
            const QString paraula = it.next().captured(1).toUpper();
            if (!descripcio.noConservable.contains(paraula)) descripcio.noConservable << paraula;
        }
    };
    q.NovaConsulta();
    q.Param.Camps = {QStringLiteral("type"), QStringLiteral("name"), QStringLiteral("sql")};
    q.Param.Taules = {QStringLiteral("sqlite_master")};
    q.Param.Condicions = {QStringLiteral("tbl_name = :_Taula")};
    q.AfegirParametre(QStringLiteral("_Taula"), taula, u'S');
    QHash<QString, QString> sqlIndexos;
    if (!q.Executar()) return false;
    for (r = q.Resultat(); r && !r->Eof(); r->Next()) {
        const QString tipus = r->Valor(0).toString();
        const QString nom = r->Valor(1).toString();
        const QString sql = r->Valor(2).toString();
        if (tipus == u"table") afegirClausules(sql);
        else if (tipus == u"trigger") descripcio.noConservable << QStringLiteral("TRIGGER ") + nom;
        else if (tipus == u"index") sqlIndexos.insert(nom, sql);
    }

    QList<TIndexSqlite> indexos;
    q.NovaConsulta();
    r = Obrir(q, QStringLiteral("PRAGMA index_list(") + taula + u')');
    for (; r && !r->Eof(); r->Next()) {
        if (r->Valor(3).toString() == u"pk") continue;  // the primary key is part of the table
        indexos << TIndexSqlite{r->Valor(1).toString(), r->Valor(2).toInt() != 0, {}};
    }
    for (TIndexSqlite& index : indexos) {
        // The name comes from the catalogue: only a plain one is put in a statement.
        if (!EsNomSql(index.nom)) {
            descripcio.noConservable << QStringLiteral("INDEX \"") + index.nom + u'"';
            continue;
        }
        // A partial index, or one over expressions, collations or in descending order.
        const QString sql = sqlIndexos.value(index.nom);
        static const QRegularExpression mesQueColumnes(QStringLiteral("\\b(WHERE|COLLATE|DESC)\\b"),
                                                       QRegularExpression::CaseInsensitiveOption);
        if (mesQueColumnes.match(sql).hasMatch()) {
            descripcio.noConservable << QStringLiteral("INDEX ") + index.nom;
            continue;
        }
        TConsulta qi(connexio);
        TResultat* ri = Obrir(qi, QStringLiteral("PRAGMA index_info(") + index.nom + u')');
        bool expressio = false;
        for (; ri && !ri->Eof(); ri->Next()) {
            if (ri->Valor(2).isNull() || ri->Valor(1).toInt() < 0) expressio = true;
            index.columnes << ri->Valor(2).toString();
        }
        if (expressio) {
            descripcio.noConservable << QStringLiteral("INDEX ") + index.nom;
            continue;
        }
        // A unique constraint of the table gets a name of its own when it is made again.
        if (index.nom.startsWith(QLatin1String("sqlite_")))
            index.nom = taula + QStringLiteral("_u") + QString::number(descripcio.indexos.size() + 1);
        if (!index.columnes.isEmpty()) descripcio.indexos << index;
    }
    return true;
}

}  // namespace ombrelix
