/*
 * Numbers, inserts and updates rows of "reg", and keeps their modification stamps moving forward.
 * To create a record, a caller runs SeguentRegNum, then NouRegistre while the holder still keeps
 * the turn, and frees the holder last. The writers run their statements in a lambda given to
 * ferCanviRegistres, where false means failure, and report success only when the change ended as
 * Desat. Stamps of one record or of many are read through segellsBloquejats and moved on by
 * SegellModificacio, so a new stamp is worked out from rows that are still locked.
 */
#include "data/NumeracioRegistres.h"

#include "common/CondicionsLot.h"
#include "common/Consulta.h"
#include "common/ConnexioBD.h"
#include "data/CanviRegistres.h"
#include "data/Context.h"
#include "data/EscripturaVincles.h"
#include "data/RegistreReg.h"
#include "data/RellotgeServidor.h"
#include "data/Transaccio.h"

#include <algorithm>

namespace {
const QString reg = QStringLiteral("reg");
QString textData(TDateTime x) { return DataHoraAText(QLatin1Char('D'), x); }

// Ids bound a few hundred per statement (Oracle takes at most 1,000 in a list).
constexpr qsizetype IdsPerSentencia = 500;

// Binds the ids as one "RegId IN (...)" condition.
void condicioIds(TConsulta& q, const QList<int>& ids) {
    q.Param.Condicions << CondicioInLligada(q, QStringLiteral("RegId"), ids, QStringLiteral("_Id"));
}

// What a change that decides by a record's row reads of it: its stamp and
// its closed flag.
struct FilaSegell {
    TDateTime segell = 0;
    int tancat = 0;
};

// The stamps and closed flags of the rows of those ids, each row locked
// until the change ends (SQLite: the change's write lock covers them).
// nullopt when a read failed.
std::optional<QHash<int, FilaSegell>> segellsBloquejats(const QList<int>& ids, TConnexioBD* c) {
    // Ids without a row are simply absent from the result, so callers must test for the key: an
    // empty hash means no rows, nullopt a failed read.
    QHash<int, FilaSegell> segells;
    if (!c) return std::nullopt;
    const int tipus = c->tipus();
    // 1,200 ids give three statements of 500, 500 and 200. One failed batch drops the whole
    // answer, so a caller never decides on part of the rows.
    for (qsizetype i = 0; i < ids.size(); i += IdsPerSentencia) {
        TConsulta q(c);
        LecturaBloquejada(q, tipus, QStringLiteral("RegId, RegMod, RegTan"), reg);
        condicioIds(q, ids.mid(i, IdsPerSentencia));
        if (!q.Executar() || !q.Resultat()) return std::nullopt;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
            segells.insert(r->Enter(QStringLiteral("RegId")),
                           FilaSegell{r->DataHora(QStringLiteral("RegMod")), r->Enter(QStringLiteral("RegTan"))});
    }
    return segells;
}
}  // namespace

int SeguentRegNum(TTitularNumeracio& titular, int modul, int tipus, QChar strUni, QChar strNum, int base,
                  TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    // Frees a turn the holder may still have, which also ends the change held with it. Without
    // this, make_unique would build the new object while the old one was still alive, since the
    // assignment destroys the old one only afterwards.
    titular.reset();
    titular = std::make_unique<TNumBase>(reg, QStringLiteral("RegNum"), QStringLiteral("RegBase"), QString(), modul,
                                         marc().numeroSessio, DataHoraActual(), QLatin1Char('R'), c);
    if (!titular->Bloquejar()) return 0;
    const bool serie = strNum == QLatin1Char('S');
    TConsulta q(c);
    q.Param.Camps << QStringLiteral("MAX(RegNum) MaxNum");
    q.Param.Taules << reg;
    // In a series the rows are counted under base 0 and the base argument serves as the lowest
    // number allowed; otherwise it selects the rows whose maximum counts.
    q.Param.Condicions << QStringLiteral("RegStr=%1").arg(modul) << QStringLiteral("RegBase=%1").arg(serie ? 0 : base);
    if (strUni == QLatin1Char('T')) q.Param.Condicions << QStringLiteral("RegTip = %1").arg(tipus);
    if (!q.Executar() || !q.Resultat()) {
        // The holder keeps the turn after this return, so the change is marked as failed: whatever
        // the caller still writes rolls back on release.
        titular->Fallar();
        return 0;
    }
    int numero = 1;
    // MAX over no rows still yields one row, holding NULL; the null test keeps the first number at
    // 1.
    if (!q.Resultat()->Eof() && !q.Resultat()->Valor(0).isNull()) numero = q.Resultat()->Valor(0).toInt() + 1;
    // With base 500, a maximum of 120 gives 121, raised to 500; a maximum of 730 gives 731 and
    // stays.
    if (serie && numero < base) numero = base;
    return numero;
}

bool NouRegistre(int modul, int tipus, int numero, int obertTancat, const QString& sufix, const QString& prefix,
                 TDateTime modificat, TDateTime creat, const QString& nom, int versioAnterior, int base,
                 TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    if (!c) return false;
    return ferCanviRegistres(c, true, [&] {
        // The id: from the module's range, the Oracle sequence, or the
        // database (SQL Server's identity and the auto-numbered kinds).
        int id = 0;
        // Tells "the database makes the id" from "an id was asked for and not obtained", since id
        // is 0 in both cases. Only the second is an error, and only an id asked for goes into the
        // INSERT.
        bool ambId = false;
        const int kind = c->tipus();
        if (kind != BD_SQLSERVER) {
            // Modules 30 and 32 must be tested before the general range, as they are below 1000
            // too. On MySQL, module 30 takes its id from range 1 and module 5 from range 0, while
            // module 1200 matches no branch and leaves the id to the database.
            if (modul == 30 || modul == 32)
                id = SeguentRegId(1, c), ambId = true;
            else if (modul < 1000)
                id = SeguentRegId(0, c), ambId = true;
            else if (kind == BD_ACCESS)
                id = SeguentRegId(2, c), ambId = true;
            else if (kind == BD_ORACLE)
                id = SeguentValorSequencia(QStringLiteral("REG"), QString(), c), ambId = true;
        }
        if (ambId && id <= 0) {
            InformarRegistres(QStringLiteral("NouRegistre"), QStringLiteral("C00001"),
                              QStringLiteral("Sense identificador per al registre del mòdul %1").arg(modul));
            return false;
        }
        TConsulta q(c);
        q.Param.Tipus = QLatin1Char('I');
        q.Param.Taules << reg;
        if (ambId) q.Param.Camps << QStringLiteral("RegId"), q.Param.Valors << QString::number(id);
        // Keeps Camps and Valors in step: the two lists are matched by position, so a column added
        // without its value would shift those after it. Values go in as SQL text, which is why the
        // name, affixes and dates are passed as parameters.
        const auto col = [&](const char* nomCol, const QString& valor) {
            q.Param.Camps << QLatin1String(nomCol);
            q.Param.Valors << valor;
        };
        col("RegStr", QString::number(modul));
        col("RegTip", QString::number(tipus));
        col("RegNum", QString::number(numero));
        col("RegBase", QString::number(base));
        col("RegEst", QStringLiteral("'A'"));
        col("RegNom", QStringLiteral(":_Nom"));
        col("RegCre", QStringLiteral(":_RegCre"));
        col("RegMod", QStringLiteral(":_RegMod"));
        for (const char* n : {"RegPare", "RegFill", "RegDarrer", "RegGran", "RegPetit"}) col(n, QStringLiteral("0"));
        col("RegAnt", QString::number(versioAnterior));
        col("RegPos", QStringLiteral("0"));
        col("RegBlo", QStringLiteral("'D'"));
        col("RegUlt", QString::number(marc().numeroSessio));
        col("RegUMo", QString::number(marc().numeroSessio));
        col("RegPrf", QStringLiteral(":_Prf"));
        col("RegSuf", QStringLiteral(":_Suf"));
        col("RegTan", QString::number(obertTancat));
        q.AfegirParametre(QStringLiteral("_Nom"), nom, QLatin1Char('S'));
        q.AfegirParametre(QStringLiteral("_RegCre"), textData(creat), QLatin1Char('D'));
        q.AfegirParametre(QStringLiteral("_RegMod"), textData(modificat), QLatin1Char('D'));
        q.AfegirParametre(QStringLiteral("_Prf"), prefix, QLatin1Char('S'));
        q.AfegirParametre(QStringLiteral("_Suf"), sufix, QLatin1Char('S'));
        // An id made by the database is not known at this point, so such a row is not marked.
        if (ambId) MarcarRegistreEscrit(c, id);
        return q.Executar();
    }) == TResultatCanvi::Desat;
}

bool ActualitzarMestre(int registre, const QStringList& sets, const QString& nom, TConnexioBD* connexio,
                       TDateTime donada) {
    TConnexioBD* c = connexioDe(connexio);
    // A stamp of 0 counts as "not given"; the server clock is then read before the change begins.
    const TDateTime ara = donada != 0 ? donada : DataHoraServidor(c);
    return ferCanviRegistres(c, false, [&] {
        MarcarRegistreEscrit(c, registre);
        TConsulta q(c);
        q.Param.Tipus = QLatin1Char('U');
        q.Param.Taules << reg;
        q.Param.Sets = sets;
        q.Param.Condicions << QStringLiteral("RegId = %1").arg(registre);
        // The name is bound only when a set item uses it, so callers that change other columns can
        // leave nom empty.
        if (sets.join(QLatin1Char(' ')).contains(QLatin1String(":_Nom")))
            q.AfegirParametre(QStringLiteral("_Nom"), nom, QLatin1Char('S'));
        q.AfegirParametre(QStringLiteral("Ara"), textData(ara), QLatin1Char('D'));
        return q.Executar();
    }) == TResultatCanvi::Desat;
}

bool CanviarNomRegistre(int registre, int tipus, const QString& nom, TConnexioBD* connexio, TDateTime modificat) {
    return ActualitzarMestre(registre,
                             {QStringLiteral("RegNom = :_Nom"), QStringLiteral("RegTip = %1").arg(tipus),
                              QStringLiteral("RegMod = :Ara"), QStringLiteral("RegBlo = 'D'"),
                              QStringLiteral("RegUlt = %1").arg(marc().numeroSessio)},
                             nom, connexio, modificat);
}

TDateTime SegellModificacio(TDateTime ara, TDateTime anterior) {
    // Compared as text because the text holds whole seconds, as the column does; this relies on
    // the format sorting in time order. With a stored 10:00:05, a server time of 10:00:09 is used
    // as it is, while 10:00:05 or 10:00:03 gives 10:00:06.
    if (textData(ara) > textData(anterior)) return ara;
    // The unit is the day, so 1/86400 is one second. Going through the text first drops any
    // fraction of a second from the old stamp.
    return TextADataHora(textData(anterior)) + 1.0 / 86400;
}

TLecturaFila LlegirSegellPerCanviar(int registre, TDateTime& segell, TConnexioBD* connexio, int* tancat) {
    if (registre <= 0) return TLecturaFila::NoHiEs;
    // The lock lasts only as long as the change around it, so the caller must already be inside
    // one when it decides by this stamp.
    const std::optional<QHash<int, FilaSegell>> segells = segellsBloquejats({registre}, connexioDe(connexio));
    if (!segells) return TLecturaFila::Fallada;
    if (!segells->contains(registre)) return TLecturaFila::NoHiEs;
    const FilaSegell fila = segells->value(registre);
    segell = fila.segell;
    if (tancat) *tancat = fila.tancat;
    return TLecturaFila::Trobada;
}

std::optional<TSegellsMoguts> MoureSegells(const QList<int>& registres, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    QList<int> ids;
    // Duplicates and ids of 0 or below are dropped; if nothing remains, the answer is an empty
    // result with stamp 0, not a failure.
    for (int id : registres)
        if (id > 0 && !ids.contains(id)) ids << id;
    TSegellsMoguts moguts;
    if (ids.isEmpty()) return moguts;
    const bool fet = ferCanviRegistres(c, false, [&] {
        const std::optional<QHash<int, FilaSegell>> segells = segellsBloquejats(ids, c);
        if (!segells) return false;
        // None of the ids has a row: the change succeeds without writing and the stamp stays 0.
        if (segells->isEmpty()) return true;
        TDateTime darrer = 0;
        for (auto f = segells->cbegin(); f != segells->cend(); ++f) {
            moguts.abans.insert(f.key(), f->segell);
            darrer = std::max(darrer, f->segell);
        }
        // One stamp for all, past the latest of them. Rows at 10:00:02 and 10:00:09 with the
        // server at 10:00:05 both move to 10:00:10.
        moguts.segell = SegellModificacio(DataHoraServidor(c), darrer);
        // Only ids found by the locked read are updated and marked.
        const QList<int> escrits = segells->keys();
        for (qsizetype i = 0; i < escrits.size(); i += IdsPerSentencia) {
            TConsulta q(c);
            q.Param.Tipus = QLatin1Char('U');
            q.Param.Taules << reg;
            q.Param.Sets << QStringLiteral("RegMod = :_RegMod");
            q.AfegirParametre(QStringLiteral("_RegMod"), textData(moguts.segell), QLatin1Char('D'));
            condicioIds(q, escrits.mid(i, IdsPerSentencia));
            if (!q.Executar()) return false;
        }
        for (int id : escrits) MarcarRegistreEscrit(c, id);
        return true;
    }) == TResultatCanvi::Desat;
    // moguts may already be filled when the write or the commit fails, so it is discarded here:
    // those stamps did not stand.
    if (!fet) return std::nullopt;
    return moguts;
}

bool DadesNumeracioRegistre(int registre, int& numero, int& base, QString& sufix, QString& prefix, TDateTime& creat,
                            int& tipus, TConnexioBD* connexio, TDateTime* modificat) {
    const TRegistreReg r = registre > 0 ? TRegistreReg::CreatePerId(registre, connexioDe(connexio)) : TRegistreReg();
    // A row counts as found only when the loaded object carries the id asked for. Every output is
    // assigned either way, so no earlier value of the caller's survives a miss.
    const bool trobat = registre > 0 && r.RegId == registre;
    numero = trobat ? r.RegNum : 0;
    base = trobat ? r.RegBase : 0;
    tipus = trobat ? r.RegTip : 0;
    creat = trobat ? r.RegCre : 0;
    prefix = trobat ? r.RegPrf : QString();
    sufix = trobat ? r.RegSuf : QString();
    if (modificat) *modificat = trobat ? r.RegMod : 0;
    return trobat;
}

QString CodiRegistre(int registre, bool ambAfixos, TConnexioBD* connexio) {
    if (registre <= 0) return QString();
    TConnexioBD* c = connexioDe(connexio);
    TConsulta q(c);
    if (c) q.Param.Esquema = c->CODI;
    q.Param.Camps << QStringLiteral("RegNum") << QStringLiteral("RegBase");
    if (ambAfixos) q.Param.Camps << QStringLiteral("RegSuf") << QStringLiteral("RegPrf");
    q.Param.Taules << reg;
    q.Param.Condicions << QStringLiteral("RegId = %1").arg(registre);
    if (!q.Executar() || !q.Resultat() || q.Resultat()->Eof()) return QString();
    const TResultat& r = *q.Resultat();
    QString text = QString::number(r.Enter(QStringLiteral("RegNum")));
    // Number 12 with base 2024 gives "12/2024", and with base 0 just "12"; prefix "A-" and suffix
    // "B" make the first "A-12/2024B".
    if (const int base = r.Enter(QStringLiteral("RegBase")); base != 0) text += QLatin1Char('/') + QString::number(base);
    return ambAfixos ? r.Text(QStringLiteral("RegPrf")) + text + r.Text(QStringLiteral("RegSuf")) : text;
}

int UsuariBloqueigRegistre(int, int, bool) { return 0; }
