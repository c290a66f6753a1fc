/*
 * Holds the roster model: agents, calendars, shifts, rotations and assignments, in lists that are
 * built on one another over one record service. The change methods bring the affected lists up to
 * date for a record and then call MarcarCanvi. The per-day methods for periods, for first items
 * and for all items rest on TornsObjectiuDies, which asks the module's TQuaAssig.
 * CopiarAssignacions adds copies of an agent's assignments to the shift module for another target,
 * and CanviarAssignacio hands such copies back for removal.
 */
#include "roster/Grups.h"

#include "roster/FormatData.h"

#include <QSet>
#include <algorithm>

namespace {

const QList<int> llistesModel{1001000, 3024000, 3029000};

// Appends the items of b that a lacks, in the order met: a = 3, 7 with b = 7, 2 gives 3, 7, 2.
// Repeats inside b are dropped too, since a is searched afresh for every item.
void unir(QList<int>& a, const QList<int>& b) {
    for (int x : b)
        if (!a.contains(x)) a.append(x);
}

}  // namespace

// The order of construction matters, because later lists take plain pointers to earlier ones: the
// general lists come before the agents, the calendars before the shifts and assignments, the
// shifts before their rotations, and the rotations before the assignments.
TGrups::TGrups(int idioma, const QString&, TDateTime dataReferencia, const TLit* lit, TServeiRegistres* servei)
    : servei_(servei), lit_(lit), dataReferencia_(dataReferencia) {
    // Without a record service the lists are still built, on a null connection.
    TConnexioBD* connexio = servei ? servei->Connexio() : nullptr;
    llistes_ = std::make_unique<TLlistes>(idioma, connexio);
    llistes_->Carregar(llistesModel);
    agents_ = std::make_unique<TLisAgents>(servei, llistes_.get());
    calendaris_ = std::make_unique<TLlistaCalendaris>(servei, lit);
    torns_ = std::make_unique<TLlistaTorns>(servei, HoraCanviDia(), lit, calendaris_.get());
    cicles_ = std::make_unique<TCiclesModuls>();
    cicles_->Posar(ModulTorns, std::make_unique<TLlistaRotacions>(torns_.get(), lit, servei, ModulTorns));
    assignacions_ = std::make_unique<TLisQuaAssig>(calendaris_.get(), cicles_.get(), lit, servei);
    darrerCanvi_ = Ara();
}

TGrups::~TGrups() = default;

// ---- changes ---------------------------------------------------------------------------

void TGrups::TreureAgent(int id) {
    if (id <= 0) return;
    agents_->Treure(id);
    // The second argument is the target's kind, 0 for an agent and 1 for a group, so an agent and
    // a group are removed separately even under equal ids.
    for (int i = 0; i < assignacions_->NombreModuls(); ++i) assignacions_->Modul(i)->Treure(id, 0);
    MarcarCanvi();
}

void TGrups::TreureGrup(int id) {
    if (id <= 0) return;
    for (int i = 0; i < assignacions_->NombreModuls(); ++i) assignacions_->Modul(i)->Treure(id, 1);
    MarcarCanvi();
}

bool TGrups::RecarregarGrup(int id) {
    if (id < 1) return true;
    bool ok = true;
    // Carregar stands before "&& ok" so that a failure in one module does not keep the remaining
    // modules from loading.
    for (int i = 0; i < assignacions_->NombreModuls(); ++i) ok = assignacions_->Modul(i)->Carregar(id, 1) && ok;
    MarcarCanvi();
    return ok;
}

bool TGrups::RecarregarAgent(int id, int anterior) {
    if (id < 1) return true;
    // The agent's earlier id goes with its assignments; an anterior of 0 or less makes this call
    // do nothing.
    TreureAgent(anterior);
    agents_->Treure(id);
    // The answer tells only whether the agent's own record was read again; the assignments are
    // then loaded in either case.
    const bool ok = agents_->Recarregar(id);
    for (int i = 0; i < assignacions_->NombreModuls(); ++i) assignacions_->Modul(i)->Carregar(id, 0);
    MarcarCanvi();
    return ok;
}

bool TGrups::TreureTorn(int id, bool ambRotacio) {
    // Only the shift module's rotations are searched, and at most one rotation, the one
    // RotacioDeTorn finds for this shift, is taken out with it.
    if (ambRotacio)
        if (TLlistaRotacions* rotacions = cicles_->Rotacions(ModulTorns))
            if (const TRotacio* r = rotacions->RotacioDeTorn(id)) rotacions->Treure(r->RotId);
    const bool ok = torns_->Treure(id, false);
    MarcarCanvi();
    return ok;
}

bool TGrups::RecarregarTorn(int id) {
    // Whether the shift is indexed, and under which calendar entries, is read before the reload
    // and the entries are copied, so restoring them does not depend on the TTorn object held until
    // then.
    const bool indexat = torns_->EsIndexat(id);
    QList<QPair<int, int>> entrades;
    if (indexat)
        if (const TTorn* t = torns_->Torn(id)) entrades = t->entradesCalendari;
    const bool ok = torns_->Recarregar(id);
    // A shift that the reload no longer finds is not indexed again. The pair holds key then
    // calendar, while IndexarClasse takes them the other way round.
    if (indexat && torns_->Torn(id))
        for (const auto& [clau, calendari] : entrades) torns_->IndexarClasse(id, calendari, clau);
    MarcarCanvi();
    return ok;
}

void TGrups::AfegirRotacio(std::unique_ptr<TRotacio> rotacio, int anterior, int modul) {
    if (TLlistaRotacions* rotacions = cicles_->Rotacions(modul)) rotacions->AfegirRotacio(std::move(rotacio), anterior);
    MarcarCanvi();
}

void TGrups::TreureRotacio(int id) {
    if (TLlistaRotacions* rotacions = cicles_->Rotacions(ModulTorns)) rotacions->Treure(id);
    MarcarCanvi();
}

bool TGrups::RecarregarRotacio(int id) {
    bool ok = true;
    // The id is tried in the rotation list of each module, and one failure makes the answer false
    // without stopping the others.
    for (int modul : cicles_->Moduls())
        if (TLlistaRotacions* rotacions = cicles_->Rotacions(modul)) ok = rotacions->Recarregar(id) && ok;
    MarcarCanvi();
    return ok;
}

void TGrups::AfegirCalendari(const TCalendari& calendari) {
    calendaris_->Afegir(calendari);
    MarcarCanvi();
}

void TGrups::RecarregarCalendari(int id) {
    // Read as the model's load reads it: the held one refreshed in place.
    if (id <= 0) return;
    calendaris_->Carregar(id);
    MarcarCanvi();
}

void TGrups::TreureCalendari(int id) {
    // A calendar the model does not hold leaves without MarcarCanvi, as nothing has changed.
    if (id <= 0 || !calendaris_->Calendari(id)) return;
    calendaris_->Treure(id);
    MarcarCanvi();
}

// The lists are asked in a fixed order and the first that knows the id decides; 0 means that none
// does.
int TGrups::ModulRegistre(int id) const {
    if (id <= 0) return 0;
    if (assignacions_->MultiplePerId(id)) return ModulAssignacions;
    if (agents_->Agent(id)) return ModulAgents;
    if (torns_->Torn(id)) return ModulTorns;
    if (torns_->Classe(id)) return ModulClassesTorn;
    if (cicles_->Rotacio(id)) return ModulRotacions;
    if (calendaris_->Calendari(id)) return ModulCalendaris;
    // A group has no list of its own here, so it is recognised only by having an assignment list
    // of kind 1 in some module.
    for (int i = 0; i < assignacions_->NombreModuls(); ++i)
        if (assignacions_->Modul(i)->Llista(id, 1)) return ModulGrups;
    return 0;
}

// ---- lookups ---------------------------------------------------------------------------

TRotacio* TGrups::Rotacio(int id, int modul) const {
    const TLlistaRotacions* rotacions = cicles_->Rotacions(modul);
    return rotacions ? rotacions->Rotacio(id) : nullptr;
}

QList<int> TGrups::DiesCalendari(int id, TDateTime primer, TDateTime darrer) const {
    const TCalendari* c = Calendari(id);
    if (!c) return {};
    // A first day of 0 or less, or an end before the start, is taken as no range, and the days
    // then come from DiesMarcats with the model's reference date.
    if (primer > 0 && darrer >= primer) return c->DiesEntre(primer, darrer);
    return c->DiesMarcats(100, dataReferencia_);
}

bool TGrups::AgentInactiu(int id, TDateTime data) const {
    const TAgent* a = agents_->Agent(id);
    // An agent the model does not hold counts as inactive.
    return !a || a->EsInactiu(data);
}

QList<int> TGrups::AgentsActiusDates(TDateTime primer, TDateTime darrer) const {
    const int f = DiaDe(primer);
    Q_UNUSED(darrer);
    QList<int> ids;
    for (int i = 0; i < agents_->count(); ++i) {
        const TAgent* a = agents_->at(i);
        // Inactivity lasts from its date on: active on some day of the range
        // when active on its first day.
        if (!a->EsInactiu(f)) ids.append(a->AgeId);
    }
    agents_->OrdenarPerCodi(ids);
    return ids;
}

QList<int> TGrups::AgentsActiusDies(const QList<int>& dies) const {
    QList<int> ids;
    for (int i = 0; i < agents_->count(); ++i) {
        const TAgent* a = agents_->at(i);
        // One active day is enough for an agent to be listed; an empty day list gives no agents.
        if (std::any_of(dies.begin(), dies.end(), [a](int d) { return !a->EsInactiu(d); })) ids.append(a->AgeId);
    }
    agents_->OrdenarPerCodi(ids);
    return ids;
}

QStringList TGrups::TextAgents(bool tots) const {
    QStringList r;
    // Activity is judged at the model's Ara(), which may be fixed to another moment, and not at
    // dataReferencia_.
    const TDateTime avui = Ara();
    for (int i = 0; i < agents_->count(); ++i) {
        const TAgent* a = agents_->at(i);
        if (!tots && a->EsInactiu(avui)) continue;
        // The code and name are filled in by one arg call, so a code that contains "%3" is not
        // itself taken for a place marker.
        r << QStringLiteral("AgeId=%1#AgeCod=%2#AgeNom=%3").arg(a->AgeId).arg(a->AgeCod, a->nomPersona);
    }
    return r;
}

QList<QPair<QString, TTorn*>> TGrups::TornsActius(TDateTime primer, TDateTime darrer) const {
    QList<QPair<QString, TTorn*>> r;
    for (int id : torns_->Ids(true)) {
        TTorn* t = torns_->Torn(id);
        const TCalendari* c = t ? t->Calendari() : nullptr;
        // Shifts without a calendar are left out, as are those whose calendar has no day in the
        // range.
        if (c && !c->DiesEntre(primer, darrer).isEmpty()) r.append({t->Nom, t});
    }
    return r;
}

// Sorts the entries by the place torns_->Ordenar gives their shifts, then by text. If it orders
// the ids as 7, 3, the entries 3, null, 7 come out as 7, 3, null.
void TGrups::OrdenarTorns(QList<QPair<QString, TTorn*>>& llista) const {
    QList<int> ids;
    for (const auto& e : llista)
        if (e.second) ids.append(e.second->TorId);
    torns_->Ordenar(ids);
    auto posicio = [&](const TTorn* t) {
        const qsizetype p = t ? ids.indexOf(t->TorId) : -1;
        // Entries without a shift, or whose id is not in the ordered list, share one large
        // position and so end up last, sorted by text among themselves.
        return p < 0 ? 999999 : int(p);
    };
    std::stable_sort(llista.begin(), llista.end(), [&](const auto& a, const auto& b) {
        const int pa = posicio(a.second), pb = posicio(b.second);
        return pa != pb ? pa < pb : a.first < b.first;
    });
}

QString TGrups::TextTorns(const QList<int>& ids, int modul) const {
    return modul == ModulTorns ? torns_->Noms(ids) : QString();
}

QString TGrups::TextHorari(int id) const {
    const TTorn* t = torns_->EsIndexat(id) ? torns_->Torn(id) : nullptr;
    if (!t) return {};
    if (t->horaris.empty()) return t->Nom + QStringLiteral("  ") + t->TextHorari();
    // Shows the first slot's start and the last slot's end, not the gaps: 08:00-12:00 with
    // 15:00-19:00 reads "08:00 - 19:00". HoraDe drops the day part, so an end of 1.25 prints as
    // 06:00.
    return t->Nom + QStringLiteral("  ") + aQTime(HoraDe(t->horaris.front().inici)).toString(QStringLiteral("hh:mm")) +
               QStringLiteral(" - ") + aQTime(HoraDe(t->horaris.back().fi)).toString(QStringLiteral("hh:mm"));
}

// ---- per-day computation ------------------------------------------------------------------

std::unique_ptr<TAssignacionsDies> TGrups::AssignacionsDies(int agent, int modul, TDateTime primer,
                                                            TDateTime darrer) const {
    const TQuaAssig* q = assignacions_->ModulPerId(modul);
    return q ? q->AssignacionsDies(agent, 0, primer, darrer) : nullptr;
}

TDiesTorns TGrups::TornsAgentDies(int agent, bool buit, int modul, TDateTime primer, TDateTime darrer) const {
    return TornsObjectiuDies(agent, 0, buit, modul, primer, darrer);
}

TDiesTorns TGrups::TornsObjectiuDies(int objectiu, int tipus, bool buit, int modul, TDateTime primer,
                                     TDateTime darrer) const {
    // Both ends are cut to whole days and included: 45000.5 to 45002.2 covers 45000, 45001 and
    // 45002. An inverted range gives no slots at all.
    const int f = DiaDe(primer), l = DiaDe(darrer);
    if (f > l) return {};
    const TQuaAssig* q = buit ? nullptr : assignacions_->ModulPerId(modul);
    // With buit set, or for an unknown module, the answer still has one empty list per day, so
    // callers can go on indexing by day.
    return q ? q->TornsDies(objectiu, tipus, f, l) : TDiesTorns(size_t(l - f + 1));
}

TDiesTorns TGrups::TornsAgentDiesReferencia(int agent, int modul, TDateTime primer, TDateTime darrer) const {
    const int f = DiaDe(primer), l = DiaDe(darrer);
    if (f > l) return {};
    const TQuaAssig* q = assignacions_->ModulPerId(modul);
    return q ? q->TornsDiesReferencia(agent, 0, f, l) : TDiesTorns(size_t(l - f + 1));
}

TDiesTorns TGrups::TornsAgentPeriodes(int agent, bool buit, const QList<int>& dies, int modul) const {
    return TornsObjectiuPeriodes(agent, 0, buit, dies, modul);
}

TDiesTorns TGrups::TornsObjectiuPeriodes(int objectiu, int tipus, bool buit, const QList<int>& dies,
                                         int modul) const {
    // Fusionar takes a pointer to a list it may change, so it works on a copy and the caller's
    // days stay as they were.
    QList<int> copia = dies;
    TPeriodes periodes;
    periodes.Fusionar(&copia);
    TDiesTorns r;
    for (const TPeriode& p : periodes.periodes()) {
        // The slots of each period are appended straight after those of the one before, with
        // nothing to mark the break between them.
        TDiesTorns part = TornsObjectiuDies(objectiu, tipus, buit, modul, p.inici, p.fi);
        std::move(part.begin(), part.end(), std::back_inserter(r));
    }
    return r;
}

TDiesTorns TGrups::TornsAgent(int agent, bool buit, bool senceres, int modul, TDateTime primer,
                              TDateTime darrer) const {
    TDiesTorns dies = TornsAgentDies(agent, buit, modul, primer, darrer);
    // Without senceres a day keeps just its first item: 5, 8 becomes 5. Empty days stay empty, so
    // the slots still match the dates.
    if (!senceres)
        for (QList<int>& d : dies)
            if (d.size() > 1) d = {d.first()};
    return dies;
}

QList<int> TGrups::TotsTornsAgent(int agent, bool buit, int modul, TDateTime primer, TDateTime darrer) const {
    QList<int> r;
    for (const QList<int>& d : TornsAgentDies(agent, buit, modul, primer, darrer)) unir(r, d);
    return r;
}

QList<int> TGrups::TotsTornsAgents(const QList<int>& agents, bool buit, int modul, TDateTime primer,
                                   TDateTime darrer) const {
    QList<int> r;
    for (int a : agents) unir(r, TotsTornsAgent(a, buit, modul, primer, darrer));
    return r;
}

QList<int> TGrups::TotsTornsAgentPeriodes(int agent, bool buit, const QList<int>& dies, int modul) const {
    QList<int> r;
    for (const QList<int>& d : TornsAgentPeriodes(agent, buit, dies, modul)) unir(r, d);
    return r;
}

QList<int> TGrups::TornsAgentsPeriodes(const QList<int>& agents, bool buit, const QList<int>& dies, int modul) const {
    QList<int> r;
    for (int a : agents) unir(r, TotsTornsAgentPeriodes(a, buit, dies, modul));
    return r;
}

QString TGrups::TextAgentExportacio(int agent, bool estret, TDateTime primer, TDateTime darrer) const {
    const int f = DiaDe(primer), l = DiaDe(darrer);
    if (f > l) return {};
    QString text(qsizetype(l - f + 1) * (estret ? 1 : 2), QLatin1Char('?'));
    const auto res = AssignacionsDies(agent, ModulTorns, f, l);
    if (!res) return text;
    const auto& trossos = res->Trossos();
    int cursor = f;
    for (auto it = trossos.rbegin(); it != trossos.rend(); ++it) {
        const TCicleAssig& t = **it;
        if (t.fi < f) continue;
        // Stopping here relies on the starts rising as the pieces are walked from the back.
        if (t.inici > l) break;
        const TRotacio* rot = Rotacio(t.rotacio, ModulTorns);
        if (!rot || (estret ? rot->TextTorns() : rot->TextAbreviatures()).isEmpty()) continue;
        text = rot->TextDesplacat(t.desplacament + (DiaDe(t.inici) - cursor));
        cursor = std::min(DiaDe(t.fi), l) + 1;
    }
    return text;
}

// ---- copies of assignments ---------------------------------------------------------------------

std::optional<QList<TCicleAssig*>> TGrups::CopiarAssignacions(const QStringList& opcions) {
    TQuaAssig* q = assignacions_->ModulPerId(ModulTorns);
    if (!q) return std::nullopt;
    const int tipusOri = EnterDeLlista(opcions, QStringLiteral("TIPORI"));
    const int tipusDes = EnterDeLlista(opcions, QStringLiteral("TIPDES"));
    if (tipusDes != 0 && tipusDes != 1) return std::nullopt;
    const int ori = EnterDeLlista(opcions, QStringLiteral("OBJORI")), des = EnterDeLlista(opcions, QStringLiteral("OBJDES"));
    if (ori == 0 || des == 0) return std::nullopt;
    const int desplacament = EnterDeLlista(opcions, QStringLiteral("CICDES"));
    auto data = [&](const char* nom, TDateTime defecte) {
        const QString t = ValorDeLlista(opcions, QLatin1String(nom)).trimmed();
        // Blank or unreadable dates fall back to the default, day 0 for the start and FiObert for
        // the end; a time of day is dropped.
        return t.isEmpty() ? defecte : DataDe(LlegirDataHora(t).value_or(defecte));
    };
    const TDateTime inici = data("DATINI", 0), fi = data("DATFIN", FiObert);
    // Above every assignment the destination has.
    int h = -1;
    // Starting from -1 gives priority 0 to the copies of a destination without assignments. With
    // existing priorities 2 and 5 every copy gets 6, since h is not raised between copies.
    for (const auto& a : *q->CrearLlista(des, tipusDes)) h = std::max(h, a->AgeCicPri);
    if (tipusOri != 0) return std::nullopt;
    const auto res = q->AssignacionsDies(ori, 0, inici, fi);
    QList<TCicleAssig*> copies;
    for (const auto& t : res->Trossos()) {
        if (t->fi < inici || t->inici > fi) continue;
        auto c = t->Copia();
        // The copy is not yet a stored record, so it must not carry the id of its source.
        c->AgeCicId = 0;
        c->objectiu = des;
        c->tipus = tipusDes;
        c->AgeCicPri = h + 1;
        // The copy shows the source's rotation day, moved by the displacement asked.
        c->desplacament = t->desplacament + desplacament;
        // Cutting the end does not disturb the rotation, because IndexDia counts days from the
        // start or takes them from the calendar.
        if (c->fi > fi) c->fi = fi;
        // The module's TQuaAssig takes ownership; the pointers returned are only for reaching the
        // copies and must not be deleted by the caller.
        copies.append(q->Afegir(std::move(c)));
    }
    return copies;
}

void TGrups::CanviarAssignacio(int objectiu, int tipus, const QList<TCicleAssig*>& copies) {
    // Works on the same shift module that CopiarAssignacions adds to; without that module nothing
    // happens.
    if (TQuaAssig* q = assignacions_->ModulPerId(ModulTorns)) q->TreureCopies(objectiu, tipus, copies);
}
