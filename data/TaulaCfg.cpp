/*
 * Keeps settings in memory by group and carries each change on to table "cfg", while "cfgext" rows
 * are read and written directly with no copy in memory. A change to a setting alters memory first
 * and then goes through escriure, which replaces a row by deleting and inserting it inside one
 * ferTransaccio call. The helpers in the unnamed namespace build the write statements, each on a
 * fresh query from consulta. For "cfg" the read-back after an unanswered COMMIT is made here; for
 * "cfgext" the caller hands it in.
 */
#include "data/TaulaCfg.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "data/Context.h"
#include "data/Transaccio.h"

// The kind's function wraps both the column and the bound key, so neither side's letter case
// counts: where it is UPPER, the second condition reads UPPER(CfgAcc)=UPPER(:_Acc).
QStringList CondicionsClauCfg(int tipusBD) {
    const QString maj = TConnexioBD::SqlMajuscules(tipusBD);
    return {QStringLiteral("CfgId=:_Id"), maj + QStringLiteral("(CfgAcc)=") + maj + QStringLiteral("(:_Acc)")};
}

namespace {

// A query on the connection whose statements name the signed-in user's schema.
std::unique_ptr<TConsulta> consulta(TConnexioBD* connexio) {
    auto q = std::make_unique<TConsulta>(connexio);
    // Without a connection the schema stays as the new query has it.
    if (connexio) q->Param.Esquema = connexio->CODI;
    return q;
}

// Takes out every row whose key matches in any letter case, so "Color" and "COLOR" in one group
// both go. This is what leaves a single row once inserirCfg has run.
bool esborrarCfg(TConnexioBD* connexio, int grup, const QString& clau) {
    auto q = consulta(connexio);
    q->Param.Tipus = QLatin1Char('D');
    q->Param.Taules = {QStringLiteral("cfg")};
    q->Param.Condicions = CondicionsClauCfg(q->TipusBD());
    q->AfegirParametre(QStringLiteral("_Id"), QString::number(grup), QLatin1Char('I'));
    q->AfegirParametre(QStringLiteral("_Acc"), clau, QLatin1Char('S'));
    return q->Executar();
}

// Inserts without looking for an existing row; escriure therefore runs esborrarCfg before it in
// the same transaction.
bool inserirCfg(TConnexioBD* connexio, int grup, const QString& clau, const QString& valor) {
    auto q = consulta(connexio);
    q->Param.Tipus = QLatin1Char('I');
    q->Param.Taules = {QStringLiteral("cfg")};
    q->Param.Camps = {QStringLiteral("CfgId"), QStringLiteral("CfgAcc"), QStringLiteral("CfgVal")};
    q->Param.Valors = {QStringLiteral(":_Id"), QStringLiteral(":_Acc"), QStringLiteral(":_Val")};
    q->AfegirParametre(QStringLiteral("_Id"), QString::number(grup), QLatin1Char('I'));
    q->AfegirParametre(QStringLiteral("_Acc"), clau, QLatin1Char('S'));
    q->AfegirParametre(QStringLiteral("_Val"), valor, QLatin1Char('S'));
    return q->Executar();
}

// Group, key and (when given) user of a "cfgext" statement, as bound conditions.
void condicionsConfUsuari(TConsulta& q, int grup, const QString& clau, const QString& usuari, bool sempre) {
    q.Param.Taules = {QStringLiteral("cfgext")};
    q.Param.Condicions = {QStringLiteral("CfgExtId=:_Id")};
    q.AfegirParametre(QStringLiteral("_Id"), QString::number(grup), QLatin1Char('I'));
    // With sempre, an empty user or key is bound and compared like any other value. Without it, an
    // empty one adds no condition: group 3 with an empty user and key "X" gives only the CfgExtId
    // and CfgExtAcc conditions.
    if (sempre || !usuari.isEmpty()) {
        q.Param.Condicions << QStringLiteral("CfgExtUsr=:_Usr");
        q.AfegirParametre(QStringLiteral("_Usr"), usuari, QLatin1Char('S'));
    }
    if (sempre || !clau.isEmpty()) {
        q.Param.Condicions << QStringLiteral("CfgExtAcc=:_Acc");
        q.AfegirParametre(QStringLiteral("_Acc"), clau, QLatin1Char('S'));
    }
}

bool esborrarConfUsuari(TConnexioBD* c, int grup, const QString& clau, const QString& usuari) {
    auto q = consulta(c);
    q->Param.Tipus = QLatin1Char('D');
    // The final true matters for a DELETE: without it an empty key or user would drop its
    // condition and the statement would reach other rows of the group.
    condicionsConfUsuari(*q, grup, clau, usuari, true);
    return q->Executar();
}

bool inserirConfUsuari(TConnexioBD* c, int grup, const QString& clau, const QString& usuari, const QString& titol,
                       const QString& valor) {
    auto q = consulta(c);
    q->Param.Tipus = QLatin1Char('I');
    q->Param.Taules = {QStringLiteral("cfgext")};
    q->Param.Camps = {QStringLiteral("CfgExtId"), QStringLiteral("CfgExtAcc"), QStringLiteral("CfgExtTit"),
                      QStringLiteral("CfgExtTxt"), QStringLiteral("CfgExtUsr")};
    q->Param.Valors = {QStringLiteral(":_Id"), QStringLiteral(":_Acc"), QStringLiteral(":_Tit"),
                       QStringLiteral(":_Val"), QStringLiteral(":_Usr")};
    q->AfegirParametre(QStringLiteral("_Id"), QString::number(grup), QLatin1Char('I'));
    q->AfegirParametre(QStringLiteral("_Acc"), clau, QLatin1Char('S'));
    q->AfegirParametre(QStringLiteral("_Tit"), titol, QLatin1Char('S'));
    q->AfegirParametre(QStringLiteral("_Val"), valor, QLatin1Char('S'));
    q->AfegirParametre(QStringLiteral("_Usr"), usuari, QLatin1Char('S'));
    return q->Executar();
}

}  // namespace

// Group 0 loads every group. Should the read fail, the object starts out with no settings.
TTaulaCfg::TTaulaCfg(TConnexioBD* connexio) : connexio_(connexio) { Carregar(0); }

bool TTaulaCfg::Carregar(int grup) {
    auto q = consulta(connexio_);
    q->Param.Taules = {QStringLiteral("cfg")};
    // New keys are appended as they arrive, so this order is the one Valors shows after the first
    // load. Keys set later go to the end of their group.
    q->Param.Ordre = {QStringLiteral("CfgId"), QStringLiteral("CfgAcc")};
    if (grup > 0) {
        q->Param.Condicions = {QStringLiteral("CfgId=:_Id")};
        q->AfegirParametre(QStringLiteral("_Id"), QString::number(grup), QLatin1Char('I'));
    }
    if (!q->Executar()) return false;
    // Rows are merged one at a time: if two keys of a group differ only in case, the row read last
    // gives the value and the first one seen gives the spelling.
    for (TResultat* r = q->Resultat(); !r->Eof(); r->Next())
        PosarMemoria(r->Enter(QStringLiteral("CfgId")), r->Text(QStringLiteral("CfgAcc")),
                     r->Text(QStringLiteral("CfgVal")));
    return true;
}

// The pointer leads into the list held by the hash, so use it at once: adding or removing entries
// can make it dangle. Looking up an unknown group does not create it.
TRegistreCfg* TTaulaCfg::trobar(int grup, const QString& clau) {
    auto it = grups_.find(grup);
    if (it == grups_.end()) return nullptr;
    for (TRegistreCfg& r : *it)
        if (r.clau.compare(clau, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

void TTaulaCfg::PosarMemoria(int grup, const QString& clau, const QString& valor) {
    if (TRegistreCfg* r = trobar(grup, clau)) {
        // Only the value changes; the key keeps its place in the list and its earlier spelling.
        r->valor = valor;
        return;
    }
    grups_[grup].append({grup, clau, valor});
}

void TTaulaCfg::TreureMemoria(int grup, const QString& clau) {
    auto it = grups_.find(grup);
    if (it == grups_.end()) return;
    it->removeIf([&](const TRegistreCfg& r) { return r.clau.compare(clau, Qt::CaseInsensitive) == 0; });
}

// Reads the database without touching memory, so that the read-back in escriure can compare the
// stored state before it corrects the copy.
std::optional<std::optional<QString>> TTaulaCfg::ValorDesat(int grup, const QString& clau) {
    auto q = consulta(connexio_);
    q->Param.Camps = {QStringLiteral("CfgVal")};
    q->Param.Taules = {QStringLiteral("cfg")};
    q->Param.Condicions = CondicionsClauCfg(q->TipusBD());
    q->AfegirParametre(QStringLiteral("_Id"), QString::number(grup), QLatin1Char('I'));
    q->AfegirParametre(QStringLiteral("_Acc"), clau, QLatin1Char('S'));
    if (!q->Executar()) return std::nullopt;
    TResultat* r = q->Resultat();
    // The explicit type is needed: a bare std::nullopt would empty the outer optional, and "no
    // row" would be taken for a failed read.
    if (r->Eof()) return std::optional<QString>();
    return std::optional<QString>(r->Text(QStringLiteral("CfgVal")));
}

// Deletes the key's row from one or two groups and, with a value, inserts
// it into a group, all in one transaction. Should its COMMIT get no reply,
// the key is read back from each group: memory then holds what is stored,
// and the change stands when the key holds the value in its group and is
// gone from the other one.
bool TTaulaCfg::escriure(int esborrar1, int esborrar2, int grup, const QString& clau, const QString* valor) {
    const std::optional<QString> escrit = valor ? std::optional<QString>(*valor) : std::nullopt;
    // Moving a key from group 2 to group 5 with value "x" counts as Desat only if group 2 has no
    // row and group 5 holds "x". When both groups are the same, that group is simply read twice.
    // Everything but the object is captured by copy, so the read-back does not depend on the
    // caller's arguments.
    const TRelectura relectura = [this, esborrar1, esborrar2, grup, clau, escrit] {
        bool desat = true;
        for (const int g : {esborrar1, esborrar2}) {
            const std::optional<std::optional<QString>> llegit = ValorDesat(g, clau);
            // One failed read leaves the outcome unknown. A group read before it has already been
            // brought up to date in memory.
            if (!llegit) return TResultatCanvi::Incert;
            if (*llegit) PosarMemoria(g, clau, **llegit);
            else TreureMemoria(g, clau);
            // Optionals are compared, so a missing row differs from a stored empty text. For a
            // removal escrit is empty and each group must have no row.
            desat = desat && *llegit == (g == grup ? escrit : std::nullopt);
        }
        return desat ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
    };
    // Both NoDesat and Incert come back as false, so false does not prove that the old row is
    // still there.
    return ferTransaccio(
               connexio_, false,
               [&] {
                   // The deletes must precede the insert, or they would remove the new row as
                   // well. The && chain stops at the first failure, and the second delete is
                   // skipped when both groups are the same.
                   return esborrarCfg(connexio_, esborrar1, clau) &&
                          (esborrar2 == esborrar1 || esborrarCfg(connexio_, esborrar2, clau)) &&
                          (!valor || inserirCfg(connexio_, grup, clau, *valor));
               },
               {}, relectura) == TResultatCanvi::Desat;
}

bool TTaulaCfg::PosarValor(int grup, const QString& clau, const QString& valor) {
    PosarMemoria(grup, clau, valor);
    // The same group is given for both deletes, so only one is run.
    return escriure(grup, grup, grup, clau, &valor);
}

bool TTaulaCfg::MoureValor(int deGrup, int aGrup, const QString& clau, const QString& valor) {
    // Removal comes first: if both groups were the same, the opposite order would drop the value
    // just set.
    TreureMemoria(deGrup, clau);
    PosarMemoria(aGrup, clau, valor);
    return escriure(deGrup, aGrup, aGrup, clau, &valor);
}

bool TTaulaCfg::TreureValor(int grup, const QString& clau) {
    TreureMemoria(grup, clau);
    // The null value means that nothing is inserted after the delete.
    return escriure(grup, grup, grup, clau, nullptr);
}

QStringList TTaulaCfg::Valors(int grup, bool recarregar) {
    // The result is not looked at: after a failed read the lines come from what memory already
    // held. A group of 0 or below reloads all groups.
    if (recarregar) Carregar(grup);
    QStringList linies;
    for (const TRegistreCfg& r : grups_.value(grup)) linies << r.clau + QLatin1Char('=') + r.valor;
    return linies;
}

QString TTaulaCfg::Valor(int grup, const QString& clau) const {
    const auto it = grups_.constFind(grup);
    if (it == grups_.cend()) return {};
    for (const TRegistreCfg& r : *it)
        if (r.clau.compare(clau, Qt::CaseInsensitive) == 0) return r.valor;
    return {};
}

std::unique_ptr<TConsulta> ObrirConfUsuari(int grup, const QString& usuari, const QString& clau,
                                           TConnexioBD* connexio) {
    auto q = consulta(connexioDe(connexio));
    // The false makes an empty user or key widen the result instead of matching empty text. The
    // query is returned already executed, and the caller owns it together with its result.
    condicionsConfUsuari(*q, grup, clau, usuari, false);
    if (!q->Executar()) return nullptr;
    return q;
}

TResultatCanvi DesarConfUsuari(int grup, const QString& clau, const QString& usuari, const QString& titol,
                               const QString& valor, TConnexioBD* connexio, const TRelectura& relectura) {
    // Resolved once, so that the transaction and its statements use the same connection.
    TConnexioBD* c = connexioDe(connexio);
    return ferTransaccio(
        c, false,
        [&] { return esborrarConfUsuari(c, grup, clau, usuari) && inserirConfUsuari(c, grup, clau, usuari, titol, valor); },
        {}, relectura);
}

TResultatCanvi EsborrarConfUsuari(int grup, const QString& clau, const QString& usuari, TConnexioBD* connexio,
                                  const TRelectura& relectura) {
    TConnexioBD* c = connexioDe(connexio);
    return ferTransaccio(c, false, [&] { return esborrarConfUsuari(c, grup, clau, usuari); }, {}, relectura);
}

QString LlegirConfUsuari(int grup, const QString& clau, const QString& usuari, TConnexioBD* connexio) {
    // A missing row and a failed statement both end up as empty text; use ConfUsuariDesada where
    // the difference matters.
    return ConfUsuariDesada(grup, clau, usuari, connexio).value_or(QString());
}

std::optional<QString> ConfUsuariDesada(int grup, const QString& clau, const QString& usuari, TConnexioBD* connexio) {
    auto q = consulta(connexioDe(connexio));
    q->Param.Camps = {QStringLiteral("CfgExtTxt")};
    condicionsConfUsuari(*q, grup, clau, usuari, true);
    if (!q->Executar() || !q->Resultat()) return std::nullopt;
    // A null QString stands for "no row" here.
    if (q->Resultat()->Eof()) return QString();
    // A stored empty text is a row all the same.
    const QString text = q->Resultat()->Text(QStringLiteral("CfgExtTxt"));
    // A column read as null becomes an empty but non-null text, since null already has a meaning.
    // Callers must test isNull(), because isEmpty() is true for both.
    return text.isNull() ? QStringLiteral("") : text;
}
