#include "app/MantenimentQuadrant.h"

#include "common/Consulta.h"
#include "common/RenderSQL.h"
#include "data/ElementsLlista.h"
#include "data/TaulaCfg.h"
#include "data/Transaccio.h"
#include "roster/Calendari.h"
#include "roster/CiclesAssig.h"
#include "roster/Grups.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"

#include <QHash>
#include <QSet>

namespace manteniment {

bool HiHaDadesMostra(const TTaulaCfg& cfg) { return cfg.Valor(92, QStringLiteral("NODEMO")).trimmed() != QLatin1String("1"); }

TDateTime DataCreacioMostra() { return DataHora(QDate(2026, 1, 1)); }

QList<QPair<int, QList<int>>> ModulsMostra(const TGrups* grups) {
    QList<int> torns, rotacions, calendaris;
    if (grups) {
        if (grups->Torns()) torns = grups->Torns()->TornsEspecials();
        if (grups->Cicles())
            if (TLlistaRotacions* r = grups->Cicles()->Rotacions(3105))
                for (int torn : torns)
                    if (const int id = r->IdRotacioDeTorn(torn); id > 0 && !rotacions.contains(id)) rotacions << id;
        if (grups->Calendaris()) calendaris = grups->Calendaris()->Ids(true);
    }
    return {{3028, {}}, {3219, {}}, {3223, {}}, {3105, torns}, {3224, rotacions}, {3034, calendaris}};
}

namespace {

// Ids bound in one statement.
constexpr qsizetype IdsPerSentencia = 200;

// "columna IN (:_K0, ...)", each id bound.
QString condicioIds(TConsulta& q, const QString& columna, const QList<int>& ids) {
    QStringList noms;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        noms << QStringLiteral(":_K%1").arg(i);
        q.AfegirParametre(QStringLiteral("_K%1").arg(i), QString::number(ids[i]), QLatin1Char('I'));
    }
    return columna + QStringLiteral(" IN (") + noms.join(QLatin1Char(',')) + QLatin1Char(')');
}

// DELETE FROM taula WHERE columna IN (ids), a run of ids per statement.
bool esborrar(TConnexioBD* connexio, const QString& taula, const QString& columna, const QList<int>& ids) {
    for (qsizetype i = 0; i < ids.size(); i += IdsPerSentencia) {
        TConsulta q(connexio);
        q.Param.Tipus = QLatin1Char('D');
        q.Param.Taules = {taula};
        q.Param.Condicions = {condicioIds(q, columna, ids.mid(i, IdsPerSentencia))};
        if (!q.Executar()) return false;
    }
    return true;
}

// The ids of a module's records that carry the sample's creation stamp;
// every id of the module goes into tots.
std::optional<QList<int>> registresMostraModul(TConnexioBD* connexio, int modul, QSet<int>& tots) {
    TConsulta q(connexio);
    q.Param.Camps = {QStringLiteral("RegId"), QStringLiteral("RegCre")};
    q.Param.Taules = {QStringLiteral("reg")};
    q.Param.Condicions = {QStringLiteral("RegStr=:_Mod")};
    q.Param.Ordre = {QStringLiteral("RegId")};
    q.AfegirParametre(QStringLiteral("_Mod"), QString::number(modul), QLatin1Char('I'));
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    const TDateTime mostra = DataCreacioMostra();
    QList<int> ids;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const int id = r->Enter(QStringLiteral("RegId"));
        tots.insert(id);
        if (MateixaDataHora(r->DataHora(QStringLiteral("RegCre")), mostra)) ids << id;
    }
    return ids;
}

struct Vincle {
    int tipus, origen, desti;
    // The origin is an active record.
    bool actiu;
};

// The links by which a record uses another that cannot go while it stays:
// a rotation's day shifts, an item's own rotation (a shift's, a group's,
// a position's, an incidence's), a shift's slots, an assignment's rotation
// and calendar, a calendar's included and excluded calendars. (An
// assignment's targets are not among them: its links to agents that go,
// go.)
QList<int> tipusVinclesUs() {
    QList<int> tipus = {TipusVincleDiesModul(ModulTorns), VincleHorariTreball, VincleHorariDescans,
                        VincleAssigRotacio, VincleAssigCalendari, VincleCalendariExclos, VincleCalendariInclos};
    for (int modul : {ModulTorns, ModulGrups, ModulLlocs, ModulIncidencies}) tipus << TipusVincleOrigenModul(modul);
    return tipus;
}

// Those links, each with the state of its origin, whatever the origin's
// module: a record no sample module holds (a group) stays too.
std::optional<QList<Vincle>> vinclesUs(TConnexioBD* connexio) {
    TConsulta q(connexio);
    q.Param.Camps = {QStringLiteral("XnoXfi"), QStringLiteral("XnoOri"), QStringLiteral("XnoDst"), QStringLiteral("RegEst")};
    q.Param.Taules = {QStringLiteral("xno"), QStringLiteral("reg")};
    q.Param.CampsUnio = {QStringLiteral("XnoOri"), QStringLiteral("RegId")};
    q.Param.Unions = {QStringLiteral("I0011")};
    QStringList tipus;
    for (int t : tipusVinclesUs()) tipus << QString::number(t);
    q.Param.Condicions = {QStringLiteral("XnoXfi IN (%1)").arg(tipus.join(QLatin1Char(',')))};
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    QList<Vincle> v;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
        v.append({r->Enter(QStringLiteral("XnoXfi")), r->Enter(QStringLiteral("XnoOri")), r->Enter(QStringLiteral("XnoDst")),
                  r->Text(QStringLiteral("RegEst")).trimmed() == QLatin1String("A")});
    return v;
}

}  // namespace

std::optional<QList<QPair<int, QList<int>>>> RegistresMostra(TConnexioBD* connexio,
                                                             const QList<QPair<int, QList<int>>>& moduls) {
    QList<QPair<int, QList<int>>> resultat;
    QHash<int, QSet<int>> delModul;
    QHash<int, QList<int>> conservatsModul;
    for (const auto& [modul, conservats] : moduls) {
        QSet<int>& tots = delModul[modul];
        std::optional<QList<int>> ids = registresMostraModul(connexio, modul, tots);
        if (!ids) return std::nullopt;
        ids->removeIf([&](int id) { return conservats.contains(id); });
        resultat.append({modul, *ids});
        conservatsModul.insert(modul, conservats);
    }
    const auto llista = [&](int modul) -> QList<int>* {
        for (auto& [m, ids] : resultat)
            if (m == modul) return &ids;
        return nullptr;
    };
    const std::optional<QList<Vincle>> vincles = vinclesUs(connexio);
    if (!vincles) return std::nullopt;

    // What is a sample shift's own goes with it, whoever made it (a shift
    // saved again has slot records of the moment it was saved).
    if (const QList<int>* torns = llista(ModulTorns); torns && !torns->isEmpty()) {
        QList<int>* horaris = llista(ModulHoraris);
        QList<int>* rotacions = llista(ModulRotacions);
        const QSet<int> tornsQueSurten(torns->cbegin(), torns->cend());
        const auto afegir = [&](QList<int>* ids, int modul, int id) {
            if (ids && delModul.value(modul).contains(id) && !conservatsModul.value(modul).contains(id) &&
                !ids->contains(id))
                ids->append(id);
        };
        for (const Vincle& v : *vincles) {
            if (!tornsQueSurten.contains(v.origen)) continue;
            if (v.tipus == TipusVincleOrigenModul(ModulTorns))
                afegir(rotacions, ModulRotacions, v.desti);
            else if (v.tipus == VincleHorariTreball || v.tipus == VincleHorariDescans)
                afegir(horaris, ModulHoraris, v.desti);
        }
    }

    // What an active record that stays uses stays with it, whole: what
    // that uses stays too, and so on. So no record that stays loses a
    // link: a planner's rotation keeps the sample shifts of its days (the
    // cycle text counts them by position), with their slots and own
    // rotations; a planner's assignment keeps its rotation and calendar,
    // and that rotation its shifts; a group, which no sample module holds,
    // keeps its own rotation.
    QSet<int> surten;
    for (const auto& [m, ids] : std::as_const(resultat))
        for (int id : ids) surten.insert(id);
    QHash<int, QList<int>> usats;
    QSet<int> actius;
    for (const Vincle& v : *vincles) {
        usats[v.origen].append(v.desti);
        if (v.actiu) actius.insert(v.origen);
    }
    QList<int> pendents;
    for (auto i = usats.cbegin(); i != usats.cend(); ++i)
        if (actius.contains(i.key()) && !surten.contains(i.key())) pendents << i.key();
    QSet<int> queden;
    while (!pendents.isEmpty()) {
        const int origen = pendents.takeLast();
        for (int desti : usats.value(origen))
            if (surten.remove(desti)) {
                queden.insert(desti);
                pendents << desti;
            }
    }
    if (!queden.isEmpty())
        for (auto& [m, ids] : resultat) ids.removeIf([&](int id) { return queden.contains(id); });
    return resultat;
}

bool EliminarDadesMostra(TConnexioBD* connexio, int modul, const QList<int>& registres) {
    QString taula, clau, text;
    DadesLlistaDesplegable(modul, taula, clau, text);
    if (taula.isEmpty() || clau.isEmpty()) return true;
    if (!TRenderSQL::NomValid(taula) || !TRenderSQL::NomValid(clau)) return false;
    if (registres.isEmpty()) return true;
    return ferTransaccio(connexio, false, [&] {
               // Links and address rows first, then the detail rows, then
               // the records themselves.
               return esborrar(connexio, QStringLiteral("xno"), QStringLiteral("XnoOri"), registres) &&
                      esborrar(connexio, QStringLiteral("xno"), QStringLiteral("XnoDst"), registres) &&
                      esborrar(connexio, QStringLiteral("detloc"), QStringLiteral("LocId"), registres) &&
                      (taula.compare(QLatin1String("reg"), Qt::CaseInsensitive) == 0 ||
                       esborrar(connexio, taula, clau, registres)) &&
                      esborrar(connexio, QStringLiteral("reg"), QStringLiteral("RegId"), registres);
           }) == TResultatCanvi::Desat;
}

TResultatCanvi EliminarQuadrantMostra(TConnexioBD* connexio, TTaulaCfg& cfg,
                                      const QList<QPair<int, QList<int>>>& moduls, TRelectura relectura) {
    const QString anterior = cfg.Valor(92, QStringLiteral("NODEMO"));
    const TResultatCanvi fet = ferTransaccio(
        connexio, false,
        [&] {
            // Read within the change: what it deletes is what it found.
            const std::optional<QList<QPair<int, QList<int>>>> registres = RegistresMostra(connexio, moduls);
            if (!registres) return false;
            for (const auto& [modul, ids] : *registres)
                if (!EliminarDadesMostra(connexio, modul, ids)) return false;
            return cfg.PosarValor(92, QStringLiteral("NODEMO"), QStringLiteral("1"));
        },
        {}, relectura);
    // A failed change leaves the mark in memory as it was; one whose COMMIT
    // got no reply too, until the read-back finds what is stored.
    if (fet != TResultatCanvi::Desat) cfg.PosarMemoria(92, QStringLiteral("NODEMO"), anterior);
    return fet;
}

}  // namespace manteniment
