/*
 * Carries out the schema commands of an update script on the connected database. ExecutarDDL
 * splits a line into words, gets from CrearOrdresEsquema the object for the database kind and
 * calls the method that the first two words select. The class defined here serves MySQL and
 * SQLite: it checks the operands, builds statements and sends them through ExecutarEsquema, which
 * uses the connection held by Entorn(). A failure comes back as false and ends as a numbered text
 * in error.
 */
#include "updater/OrdresEsquema.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "updater/Cataleg.h"
#include "updater/EsquemaAccess.h"
#include "updater/EsquemaMySql.h"
#include "updater/EsquemaOracle.h"
#include "updater/EsquemaSqlServer.h"
#include "updater/Entorn.h"
#include "updater/IdentityInsert.h"
#include "updater/ImpExp.h"

namespace ombrelix {

namespace {

// MySQL, MySQL native and SQLite. SQLite takes its own statements where it
// lacks MySQL's ALTER TABLE forms.
class TOrdresEsquemaMySql : public TOrdresEsquema {
public:
    explicit TOrdresEsquemaMySql(bool sqlite) : sqlite_(sqlite) {}

    bool DestruirTaula(const QString& taula) override { return DestruirTaulaMySql(taula); }
    bool CrearTaula(const QStringList& paraules) override { return CrearTaulaMySql(paraules); }
    bool DestruirCamp(const QStringList& paraules) override;
    bool CanviarCamp(const QStringList& paraules, QChar mode) override { return CanviarCampMySql(paraules, mode); }
    bool DestruirIndex(const QStringList& paraules) override { return DestruirIndexMySql(paraules); }
    bool CrearIndex(const QStringList& paraules) override { return CrearIndexMySql(paraules); }

private:
    bool DestruirTaulaMySql(const QString& taula);
    bool CrearTaulaMySql(const QStringList& paraules);
    bool CanviarCampMySql(const QStringList& paraules, QChar mode);
    bool DestruirIndexMySql(const QStringList& paraules);
    bool CrearIndexMySql(const QStringList& paraules);
    // SQLite: rebuilds the table with one change.
    bool Reconstruir(const QString& taula, const TCanviSqlite& canvi);

    Dialecte dialecte() const { return sqlite_ ? Dialecte::Sqlite : Dialecte::MySql; }
    bool sqlite_;
};

// Runs one statement through the query object (a failure leaves its entry
// in the run log).
bool Executar(const TSentenciaDDL& s) { return ExecutarEsquema(s); }

// Stops at the first statement that fails; those before it have already run and are not undone
// here. An empty list counts as success.
bool ExecutarTotes(const QList<TSentenciaDDL>& sentencies) {
    for (const TSentenciaDDL& s : sentencies)
        if (!Executar(s)) return false;
    return true;
}

bool TOrdresEsquemaMySql::DestruirTaulaMySql(const QString& taula) {
    TSentenciaDDL s;
    // The && order means that a table the builder refuses never reaches the database.
    return SentenciaDestruirTaula(taula, s) && Executar(s);
}

bool TOrdresEsquemaMySql::CrearTaulaMySql(const QStringList& paraules) {
    QList<TSentenciaDDL> sentencies;
    return SentenciesCrearTaula(paraules, dialecte(), sentencies) && ExecutarTotes(sentencies);
}

bool TOrdresEsquemaMySql::DestruirCamp(const QStringList& paraules) {
    QString taula, camp;
    if (!OperandsDestruirCamp(paraules, taula, camp)) return false;
    // The fields of a TCanviSqlite are, in order, the kind of change, a column definition, a
    // column name and the key columns; the ones a change does not need stay empty.
    if (sqlite_) return Reconstruir(taula, {TCanviSqlite::DestruirCamp, {}, camp, {}});
    TSentenciaDDL s;
    return SentenciaDestruirCampMySql(taula, camp, s) && Executar(s);
}

// Mode 'C' adds the column and 'M' modifies it. The words are the two keywords, the table and the
// definition, so a definition that was split into more words is refused.
bool TOrdresEsquemaMySql::CanviarCampMySql(const QStringList& paraules, QChar mode) {
    TDefColumna def;
    if (paraules.size() != 4 || !LlegirDefColumna(paraules[3], def)) return false;
    const QString& taula = paraules[2];
    if (!sqlite_) {
        TSentenciaDDL s;
        return SentenciaCanviarCampMySql(taula, def, mode, s) && Executar(s);
    }
    // SQLite adds a plain column in place; anything else rebuilds the table.
    if (mode == u'C' && !def.autoIncrement()) {
        QString text;
        // The table name is joined into the statement as plain text, so EsNomSql must accept it
        // first.
        return EsNomSql(taula) && TextColumna(def, Dialecte::Sqlite, false, text) &&
               Executar({QStringLiteral("ALTER TABLE ") + taula + QStringLiteral(" ADD COLUMN ") + text, {}});
    }
    // With mode 'C' only an auto-increment column gets this far, since SQLite's ADD COLUMN cannot
    // create a primary key, which AUTOINCREMENT needs.
    return Reconstruir(taula, {mode == u'C' ? TCanviSqlite::AfegirCamp : TCanviSqlite::ModificarCamp, def, {}, {}});
}

bool TOrdresEsquemaMySql::DestruirIndexMySql(const QStringList& paraules) {
    QString taula, nom;
    QStringList columnes;
    if (!OperandsDestruirIndex(paraules, taula, nom, columnes)) return false;
    TSentenciaDDL s;
    if (!sqlite_) return SentenciaDestruirIndexMySql(taula, nom, s) && Executar(s);
    // In SQLite the primary key belongs to the table definition and has no DROP INDEX of its own,
    // so removing it means a rebuild. Other indexes are dropped by name alone, without the table.
    if (nom == u"PRIMARY") return Reconstruir(taula, {TCanviSqlite::DestruirClau, {}, {}, {}});
    return SentenciaDestruirIndexSqlite(nom, s) && Executar(s);
}

bool TOrdresEsquemaMySql::CrearIndexMySql(const QStringList& paraules) {
    TDefIndex def;
    if (paraules.size() != 4 || !LlegirDefIndex(paraules[3], def)) return false;
    const QString& taula = paraules[2];
    TSentenciaDDL s;
    if (!sqlite_) return SentenciaCrearIndexMySql(taula, def, s) && Executar(s);
    // SQLite has no ALTER TABLE form that adds a primary key, so the table is rebuilt with these
    // columns as its key.
    if (def.primaria()) return Reconstruir(taula, {TCanviSqlite::CrearClau, {}, {}, def.columnes});
    return SentenciaCrearIndexSqlite(taula, def, s) && Executar(s);
}

// Reads the table as it stands, applies the change to a copy of that description and runs the
// statements that lead from one to the other. Up to that last step nothing is written, so a
// refusal leaves the table as it was.
bool TOrdresEsquemaMySql::Reconstruir(const QString& taula, const TCanviSqlite& canvi) {
    TTaulaSqlite abans;
    if (!LlegirTaulaSqlite(Entorn().connexio, taula, abans)) return false;
    // A rebuild that would lose part of the table is refused, and says what.
    if (!abans.noConservable.isEmpty()) {
        EscriureLog(TextLiteralNucli(124) + QStringLiteral(" ") + taula + QStringLiteral(": ") +
                    abans.noConservable.join(QStringLiteral(", ")));
        return false;
    }
    // Both descriptions are needed: SentenciesReconstruir works from the old and the new one, so
    // the change must not touch abans.
    TTaulaSqlite despres = abans;
    return AplicarCanviSqlite(despres, canvi) && ExecutarTotes(SentenciesReconstruir(abans, despres));
}

}  // namespace

// The statement travels in three pieces, opening text, list of items and closing text, which the
// query object receives separately. Parameters are added before Executar, and a statement without
// items or parameters goes the same way.
bool ExecutarEsquema(const TSentenciaDDL& s, const TParametresEsquema& parametres) {
    TConsulta q(Entorn().connexio);
    q.Param.Tipus = u'E';
    q.Param.TextInicial = s.inicial;
    q.Param.Camps = s.items;
    q.Param.TextFinal = s.final;
    for (const TParametreEsquema& p : parametres) q.AfegirParametre(p.nom, p.valor, p.tipus);
    return q.Executar();
}

// Splits the third word at its dot: "CLIENTS.TELEFON" gives table CLIENTS and column TELEFON.
// "TELEFON", ".TELEFON" and "A.B.C" are refused, and the outputs are then left unchanged.
bool OperandsDestruirCamp(const QStringList& paraules, QString& taula, QString& camp) {
    if (paraules.size() != 3) return false;
    const QStringList parts = paraules[2].split(u'.');
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty()) return false;
    taula = parts[0];
    camp = parts[1];
    return true;
}

bool OperandsDestruirIndex(const QStringList& paraules, QString& taula, QString& nom, QStringList& columnes) {
    if (paraules.size() != 4) return false;
    QStringList parts;
    // Brackets and commas all separate here, while semicolons stay inside a part. "IDX1(A;B)"
    // gives "IDX1" and "A;B", then columns A and B; "IDX1(A,B)" gives three parts and is refused
    // below.
    for (const QString& p : paraules[3].split(u'(', Qt::SkipEmptyParts))
        for (const QString& q : p.split(u',', Qt::SkipEmptyParts)) parts += q.split(u')', Qt::SkipEmptyParts);
    if (parts.size() != 2) return false;
    taula = paraules[2];
    nom = parts[0];
    columnes = parts[1].split(u';');
    return true;
}

std::unique_ptr<TOrdresEsquema> CrearOrdresEsquema(TImpExp& ie, int tipusBD) {
    switch (tipusBD) {
        case BD_MYSQL_ODBC:
        case BD_MYSQL: return std::make_unique<TOrdresEsquemaMySql>(false);
        case BD_SQLITE: return std::make_unique<TOrdresEsquemaMySql>(true);
        case BD_SQLSERVER:
            return std::make_unique<TOrdresSqlServer>(ie.ExecutorEsquema(),
                                                      Entorn().connexio ? Entorn().connexio->CODI : QString());
        case BD_ORACLE:
            // The lambda keeps a reference to ie, so ie must outlive the returned object.
            return std::make_unique<TOrdresOracle>(ie.ExecutorEsquema(), ie.tablespace(),
                                                   [&ie](const QString& nom) { return ie.NomAlies(nom); });
        case BD_ACCESS: return std::make_unique<TOrdresAccess>(ie.ExecutorEsquema());
        default: return nullptr;
    }
}

void ExecutarDDL(TImpExp& ie, const QString& linia, QString& error) {
    error.clear();
    const int tipus = ie.TipusEsquema();
    // With no database kind the line is skipped and error stays empty, just as after a success.
    if (tipus == BD_CAP) return;
    // SQL Server: a schema line may have added or dropped identity columns;
    // the list is read again after every line, whatever it did.
    auto recarregar = [&] {
        if (tipus == BD_SQLSERVER && Entorn().identitat) CarregarTaulesIdentitat(ie.ExecutorEsquema(), *Entorn().identitat);
    };
    const QStringList paraules = TImpExp::Paraules(linia);
    // Every branch below reads paraules[2], so this check must come before any of them. Methods
    // that need a fourth word check the count themselves.
    if (paraules.size() < 3) {
        error = TextLiteralNucli(56);
        recarregar();
        return;
    }
    // Only the two keywords are put in upper case; names and definitions keep the case in which
    // the script wrote them.
    const QString ordre = (paraules[0] + u' ' + paraules[1]).toUpper();
    std::unique_ptr<TOrdresEsquema> ordres = CrearOrdresEsquema(ie, tipus);
    // A kind without statements of its own fails every command it is given.
    auto fer = [&](auto accio, int text, const QString& objecte) {
        // The null test comes first because the actions dereference ordres without checking it.
        if (!ordres || !accio()) error = TextLiteralNucli(text) + u' ' + objecte;
    };
    // Table commands name just the table in their error, while column and index commands show the
    // whole line.
    if (ordre == u"DESTRUIR TAULA")
        fer([&] { return ordres->DestruirTaula(paraules[2]); }, 68, paraules[2]);
    else if (ordre == u"CREAR TAULA")
        fer([&] { return ordres->CrearTaula(paraules); }, 69, paraules[2]);
    else if (ordre == u"DESTRUIR CAMP")
        fer([&] { return ordres->DestruirCamp(paraules); }, 70, linia);
    else if (ordre == u"CREAR CAMP")
        fer([&] { return ordres->CanviarCamp(paraules, u'C'); }, 71, linia);
    else if (ordre == u"MODIFICAR CAMP")
        fer([&] { return ordres->CanviarCamp(paraules, u'M'); }, 72, linia);
    else if (ordre == u"DESTRUIR INDEX")
        fer([&] { return ordres->DestruirIndex(paraules); }, 73, linia);
    else if (ordre == u"CREAR INDEX")
        fer([&] { return ordres->CrearIndex(paraules); }, 74, linia);

    recarregar();
}

}  // namespace ombrelix
