/*
 * Keeps the rotation assignments of agents (kind 0) and groups (kind 1), one list per target in
 * ascending Ordre(), and works out which items they give on each day. Carregar and Expandir fill
 * the lists through Afegir. Two routes answer for the days: TAssignacionsDies cuts the range into
 * dated pieces, and TornsDies picks a winner for each day. Both start at the end of a list and go
 * down, so a later entry wins and the earlier ones fill the days it leaves; a list out of order
 * would change the winners.
 */
#include "roster/QuaAssig.h"

#include "common/Consulta.h"
#include "roster/Calendari.h"
#include "roster/FormatData.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"

#include <algorithm>

namespace {

TResultat* obrir(TConsulta& q) { return q.Executar() ? q.Resultat() : nullptr; }

// Keeps the order of a and appends what is new: 3, 5 joined with 5, 8 gives 3, 5, 8.
void unir(QList<int>& a, const QList<int>& b) {
    for (int x : b)
        if (!a.contains(x)) a.append(x);
}

// The one ordering of the lists. The insertion search and the sort must both use it, or
// upper_bound would search a list sorted by another rule.
bool abans(const std::unique_ptr<TCicleAssig>& a, const std::unique_ptr<TCicleAssig>& b) {
    return a->Ordre() < b->Ordre();
}

}  // namespace

// ---- resolution into pieces ----------------------------------------------------------

void TAssignacionsDies::AfegirTrossos(const TCicleAssig& a, QList<TCicleAssig*>* sortida, TDateTime primer,
                                      TDateTime darrer) {
    const TRotacio* rot = rotacions_ ? rotacions_->Rotacio(a.rotacio) : nullptr;
    // The length is the divisor of the remainders below, so a rotation shorter than one day must
    // stop here.
    if (!rot || rot->RotDur < 1) return;
    const int n = rot->RotDur;
    const TPeriodes periodes = a.Periodes(primer, darrer);
    const TCalendari* calendari = a.Calendari();
    qint64 c = a.desplacament;
    bool primerPeriode = true;
    for (const TPeriode& p : periodes.periodes()) {
        if (!a.perCalendari) {
            // Moves the offset so that the piece can count from its own first day. With a 7-day
            // rotation, offset 2 and a piece starting 10 days after the assignment, c = (2 - 10) %
            // 7 = -1. The remainder keeps the sign in C++, so the stored offset may be negative.
            c = (qint64(a.desplacament) - (DiaDe(p.inici) - DiaDe(a.inici))) % n;
        } else if (primerPeriode && calendari) {
            // The index runs on through the calendar's start in both
            // directions, so the phase never depends on where the range begins.
            const int r = calendari->IndexDia(p.inici);
            if (r != TCalendari::SenseIndex) c = (c - r) % n;
        }
        // The piece is an independent copy with plain dates: the calendar has already been worked
        // into its span and offset, so both calendar fields are cleared to keep it from being
        // applied twice.
        auto tros = a.Copia();
        tros->inici = DataDe(p.inici);
        tros->fi = DataDe(p.fi);
        tros->desplacament = int(c);
        tros->perCalendari = false;
        tros->calendari = 0;
        if (sortida) sortida->append(tros.get());
        trossos_.push_back(std::move(tros));
        // Under a calendar only its own days advance the rotation, so the gap between two periods
        // does not count. With length 7, offset 0 and a first period of 5 days from calendar index
        // 3, c is -3 there and (-3 - 5) % 7 = -1 in the next period.
        if (a.perCalendari) c = (c - p.NombreDies()) % n;
        primerPeriode = false;
    }
    // Latest start first, the order in which Buits and TornsPerDia stop early. Only the owning
    // pointers move, so the raw pointers handed out in sortida stay valid.
    std::stable_sort(trossos_.begin(), trossos_.end(), [](const auto& x, const auto& y) { return x->inici > y->inici; });
}

// Starts with the whole range as one gap and cuts each piece out of the gaps left so far. Both
// ends are inclusive, hence the steps of one day.
QList<TInterval> TAssignacionsDies::Buits(TDateTime primer, TDateTime darrer) const {
    const int f = DiaDe(primer), l = DiaDe(darrer);
    QList<TInterval> buits{{double(f), double(l)}};
    for (const auto& t : trossos_) {
        // Pieces run from the latest start to the earliest and do not overlap, so once one ends
        // before the range the rest do too.
        if (t->fi < f) break;
        if (t->inici > l) continue;
        const double oi = std::max<double>(t->inici, f), of = std::min<double>(t->fi, l);
        QList<TInterval> nous;
        for (const TInterval& b : buits) {
            if (of < b.inici || oi > b.fi) {
                nous.append(b);
            } else if (oi <= b.inici && of >= b.fi) {
                // wholly covered
            } else if (oi <= b.inici) {
                nous.append({of + 1, b.fi});
            } else if (of >= b.fi) {
                nous.append({b.inici, oi - 1});
            } else {
                // A piece inside a gap splits it: range 1-10 with a piece 4-6 leaves 7-10 and 1-3.
                nous.append({of + 1, b.fi});
                nous.append({b.inici, oi - 1});
            }
        }
        buits = nous;
    }
    return buits;
}

// Lays entry i over the range, then gives each stretch it leaves open to entry i - 1, and so on
// down. The index falls with each call and a negative one ends the recursion. An inactive entry
// claims nothing, so the range passes on to the next one.
void TAssignacionsDies::Resoldre(const TAssignacionsObjectiu& llista, int i, TDateTime primer, TDateTime darrer) {
    if (i < 0 || i >= int(llista.size())) return;
    const TCicleAssig& a = *llista[size_t(i)];
    if (a.AgeCicIna == 0) {
        QList<TCicleAssig*> nous;
        AfegirTrossos(a, &nous, primer, darrer);
        if (a.acumula) {
            for (TCicleAssig* q : nous) {
                TDiesTorns& acumulats = q->CrearDiesAcumulats(size_t(DiaDe(q->fi) - DiaDe(q->inici) + 1));
                // An accumulating piece hides the entries below it, yet needs their items. They
                // are resolved apart, over the days of this piece only, and stored with it by day
                // offset, so they do not become pieces of the outer result.
                TAssignacionsDies sota(rotacions_, calendaris_);
                sota.Resoldre(llista, i - 1, q->inici, q->fi);
                for (const auto& p : sota.trossos_) {
                    TDiesTorns dies = p->TornsPerDia(p->inici, p->fi);
                    // Both lists start on different days: a lower piece from day 12 under a piece
                    // from day 10 has offset 2, so its first day lands in slot 2.
                    const int despl = DiaDe(p->inici) - DiaDe(q->inici);
                    for (size_t k = 0; k < dies.size(); ++k)
                        if (!dies[k].isEmpty() && despl + qint64(k) < qint64(acumulats.size()))
                            acumulats[size_t(despl) + k] = std::move(dies[k]);
                }
            }
        }
    }
    // Asked after the new pieces are in, so the lower entries receive only days that are still
    // free.
    for (const TInterval& g : Buits(primer, darrer)) Resoldre(llista, i - 1, g.inici, g.fi);
}

TDiesTorns TAssignacionsDies::TornsPerDia(TDateTime primer, TDateTime darrer) const {
    const int f = DiaDe(primer), l = DiaDe(darrer);
    TDiesTorns dies(size_t(std::max(0, l - f + 1)));
    // Reversed, the pieces come by ascending start, so the first one that starts after the range
    // ends the walk.
    for (auto it = trossos_.rbegin(); it != trossos_.rend(); ++it) {
        const TCicleAssig& t = **it;
        if (t.fi < f) continue;
        if (t.inici > l) break;
        const TDiesTorns e = t.TornsPerDia(f, l);
        for (size_t s = 0; s < e.size(); ++s)
            if (!e[s].isEmpty()) unir(dies[s], e[s]);
    }
    return dies;
}

// ---- assignments per target ----------------------------------------------------------------

TQuaAssig::TQuaAssig(int modul, TLlistaCalendaris* calendaris, TCiclesModuls* cicles, const TLit* lit,
                     TServeiRegistres* servei)
    : modul_(modul), calendaris_(calendaris), cicles_(cicles),
      rotacions_(cicles ? cicles->Rotacions(modul) : nullptr), lit_(lit), servei_(servei) {}

// Other kinds give nullptr, which the callers test before use.
TQuaAssig::TObjectius* TQuaAssig::tipusObjectius(int tipus) {
    return tipus == 0 ? &agents_ : tipus == 1 ? &grups_ : nullptr;
}

const TQuaAssig::TObjectius* TQuaAssig::tipusObjectius(int tipus) const {
    return tipus == 0 ? &agents_ : tipus == 1 ? &grups_ : nullptr;
}

const TAssignacionsObjectiu* TQuaAssig::Llista(int objectiu, int tipus) const {
    const TObjectius* o = tipusObjectius(tipus);
    if (!o) return nullptr;
    auto it = o->llistes.find(objectiu);
    return it == o->llistes.end() ? nullptr : &it->second;
}

TAssignacionsObjectiu* TQuaAssig::CrearLlista(int objectiu, int tipus) {
    TObjectius* o = tipusObjectius(tipus);
    if (!o) return nullptr;
    auto [it, nou] = o->llistes.try_emplace(objectiu);
    // ordre holds the targets in the order their lists were made and must name exactly the keys of
    // llistes: other methods look up each id from it without testing the result.
    if (nou) o->ordre.push_back(objectiu);
    return &it->second;
}

QList<int> TQuaAssig::Objectius(int tipus) const {
    const TObjectius* o = tipusObjectius(tipus);
    return o ? QList<int>(o->ordre.begin(), o->ordre.end()) : QList<int>();
}

void TQuaAssig::inserir(TAssignacionsObjectiu& llista, std::unique_ptr<TCicleAssig> a) {
    // upper_bound puts the newcomer after entries of equal order, so among equals the last one
    // added wins the day. The list must already be sorted.
    auto pos = std::upper_bound(llista.begin(), llista.end(), a, abans);
    llista.insert(pos, std::move(a));
}

TCicleAssig* TQuaAssig::Afegir(std::unique_ptr<TCicleAssig> a) {
    // A kind other than 1 is filed under agents, so CrearLlista has a list to return here.
    TAssignacionsObjectiu* llista = CrearLlista(a->objectiu, a->tipus == 1 ? 1 : 0);
    TCicleAssig* r = a.get();
    inserir(*llista, std::move(a));
    return r;
}

void TQuaAssig::Ordenar(int objectiu, int tipus) {
    TObjectius* o = tipusObjectius(tipus);
    if (!o) return;
    for (auto& [id, llista] : o->llistes)
        if (objectiu <= 0 || id == objectiu) std::stable_sort(llista.begin(), llista.end(), abans);
}

void TQuaAssig::Treure(int objectiu, int tipus) {
    TObjectius* o = tipusObjectius(tipus);
    if (!o) return;
    // An objectiu of 0 or less stands for all targets of the kind.
    if (objectiu <= 0) {
        o->llistes.clear();
        o->ordre.clear();
    } else if (o->llistes.erase(objectiu)) {
        o->ordre.erase(std::find(o->ordre.begin(), o->ordre.end(), objectiu));
    }
}

void TQuaAssig::Buidar() {
    Treure(0, 0);
    Treure(0, 1);
}

void TQuaAssig::TreureAssignacio(int id) {
    for (int tipus : {0, 1}) {
        TObjectius* o = tipusObjectius(tipus);
        // Walks backwards because Treure below erases the current position of ordre; the positions
        // still to come are before it and do not shift.
        for (int k = int(o->ordre.size()) - 1; k >= 0; --k) {
            const int objectiu = o->ordre[size_t(k)];
            TAssignacionsObjectiu& llista = o->llistes[objectiu];
            for (auto it = llista.rbegin(); it != llista.rend(); ++it)
                if ((*it)->AgeCicId == id) {
                    // base() of a reverse iterator points one past its element, so the next one is
                    // taken to reach the match itself. The erase invalidates the iterators, and
                    // the break leaves the loop before they are used again.
                    llista.erase(std::next(it).base());
                    break;
                }
            if (llista.empty()) Treure(objectiu, tipus);
        }
    }
}

// Visits just the targets noted by Expandir instead of searching all lists. A target noted twice
// loses one copy for each note, and one whose list is already gone is skipped. The notes in m are
// left as they are.
void TQuaAssig::TreureExpansions(const TCicleAssigMul& m) {
    for (const auto& [tipus, objectiu] : m.expansions) {
        TObjectius* o = tipusObjectius(tipus);
        auto l = o ? o->llistes.find(objectiu) : decltype(agents_.llistes.end())();
        if (!o || l == o->llistes.end()) continue;
        TAssignacionsObjectiu& llista = l->second;
        for (auto it = llista.rbegin(); it != llista.rend(); ++it)
            if ((*it)->AgeCicId == m.AgeCicId) {
                llista.erase(std::next(it).base());
                break;
            }
        if (llista.empty()) Treure(objectiu, tipus);
    }
}

void TQuaAssig::TreureCopies(int objectiu, int tipus, const QList<TCicleAssig*>& copies) {
    TObjectius* o = tipusObjectius(tipus);
    auto l = o ? o->llistes.find(objectiu) : decltype(agents_.llistes.end())();
    if (!o || l == o->llistes.end()) return;
    // Matches by address and not by id, so other copies with the same AgeCicId stay. The matching
    // objects are destroyed here, and the pointers in copies must not be followed afterwards.
    std::erase_if(l->second, [&](const auto& a) { return copies.contains(a.get()); });
}

TCicleAssig* TQuaAssig::Assignacio(int objectiu, int tipus, int id) const {
    if (const TAssignacionsObjectiu* llista = Llista(objectiu, tipus))
        for (const auto& a : *llista)
            if (a->AgeCicId == id) return a.get();
    return nullptr;
}

QList<TCicleAssig*> TQuaAssig::AssignacionsAgent(int objectiu, int tipus) const {
    QList<TCicleAssig*> r;
    if (const TAssignacionsObjectiu* llista = Llista(objectiu, tipus))
        for (const auto& a : *llista) r.append(a.get());
    return r;
}

// Gives at most one copy per target, in the order of ordre, since Assignacio stops at its first
// match.
QList<TCicleAssig*> TQuaAssig::CopiesAssignacio(int id, int tipus) const {
    QList<TCicleAssig*> r;
    const TObjectius* o = tipusObjectius(tipus);
    if (!o) return r;
    for (int objectiu : o->ordre)
        if (objectiu > 0)
            if (TCicleAssig* a = Assignacio(objectiu, tipus, id)) r.append(a);
    return r;
}

QList<TCicleAssig*> TQuaAssig::AmbTorn(int item) const {
    QList<TCicleAssig*> r;
    for (int tipus : {0, 1})
        for (int objectiu : Objectius(tipus))
            for (const auto& a : *Llista(objectiu, tipus)) {
                const TRotacio* rot = rotacions_ ? rotacions_->Rotacio(a->rotacio) : nullptr;
                if (rot && rot->TeTorn(item)) r.append(a.get());
            }
    return r;
}

QList<TCicleAssig*> TQuaAssig::AmbRotacio(int rotacio) const {
    QList<TCicleAssig*> r;
    for (int tipus : {0, 1})
        for (int objectiu : Objectius(tipus))
            for (const auto& a : *Llista(objectiu, tipus))
                if (a->rotacio == rotacio) r.append(a.get());
    return r;
}

bool TQuaAssig::SolapaMateixaPrioritat(int objectiu, int tipus, TDateTime primer, TDateTime darrer, int prioritat,
                                       int exclosa) const {
    // A last day of 0 means open-ended and becomes FiObert. The ends are inclusive, so an
    // assignment on days 10-20 collides with a range 20-25. exclosa lets an assignment be checked
    // without meeting itself.
    const TDateTime f = DataDe(primer), l = darrer == 0 ? FiObert : DataDe(darrer);
    const TAssignacionsObjectiu* llista = Llista(objectiu, tipus == 0 ? 0 : 1);
    if (!llista) return false;
    for (const auto& a : *llista)
        if (a->AgeCicPri == prioritat && a->AgeCicId != exclosa && a->inici <= l && a->fi >= f) return true;
    return false;
}

// Writes one single-target copy for each agent and group of m. The copies share its AgeCicId,
// which is how CopiesAssignacio and the removal methods find them again.
QList<TCicleAssig*> TQuaAssig::Expandir(TCicleAssigMul& m) {
    QList<TCicleAssig*> r;
    auto expandir = [&](int tipus, const QList<int>& ids, const QList<QPair<QString, int>>& textos) {
        for (int i = 0; i < ids.size(); ++i) {
            auto a = std::make_unique<TCicleAssig>(&m, calendaris_, m.AgeCicMod, cicles_, m.Servei());
            a->AgeCicId = m.AgeCicId;
            a->tipus = tipus;
            a->objectiu = ids[i];
            a->rotacio = m.rotacio;
            a->inici = m.inici;
            a->fi = m.fi;
            a->AgeCicDfx = m.AgeCicDfx;
            a->AgeCicPri = m.AgeCicPri;
            a->AgeCicIna = m.AgeCicIna;
            a->AgeCicDir = m.AgeCicDir;
            a->ambHores = m.ambHores;
            a->FixarHores(m.HoraInici(), m.HoraFi());
            // Offsets and unit are taken by position: entry i of the offset list belongs to target
            // i, and a target beyond the end of that list takes the unit of m.
            a->desplacament = m.DesplacamentObjectiu(tipus, i);
            a->AgeCicUni = i < textos.size() ? textos[i].second : m.AgeCicUni;
            a->perCalendari = m.perCalendari;
            a->calendari = m.calendari;
            a->ambBuits = m.ambBuits;
            a->acumula = m.acumula;
            a->reg = m.reg;
            // Afegir files the copy by its order at once, so the fields are filled in first; one
            // that affects the order and is set later would not move it.
            r.append(Afegir(std::move(a)));
            // The note that TreureExpansions later follows to this copy.
            m.expansions.append({tipus, ids[i]});
        }
    };
    expandir(0, m.agents, m.desplacamentsAgents);
    expandir(1, m.grups, m.desplacamentsGrups);
    return r;
}

void TQuaAssig::CarregarCalendaris(int tipus, const QList<int>& ids) {
    // An empty list would produce "IN ()", which is not valid SQL.
    if (ids.isEmpty() || !servei_) return;
    QStringList textos;
    for (int id : ids) textos << QString::number(id);
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("XnoOri"), QStringLiteral("XnoDst")};
    q.Param.Taules = {QStringLiteral("xno")};
    q.Param.Condicions = {QStringLiteral("XnoXfi=%1").arg(VincleAssigCalendari), QStringLiteral("XnoEst=0"),
                          QStringLiteral("XnoOri IN (") + textos.join(QLatin1Char(',')) + QLatin1Char(')')};
    TResultat* r = obrir(q);
    // A link row names an assignment, not a target, so its calendar goes to every copy found for
    // the kind. Copies that do not follow a calendar are left alone.
    for (; r && !r->Eof(); r->Next())
        for (TCicleAssig* a : CopiesAssignacio(r->Enter(QStringLiteral("XnoOri")), tipus))
            if (a->perCalendari) a->calendari = r->Enter(QStringLiteral("XnoDst"));
}

bool TQuaAssig::Carregar(int objectiu, int tipus, const QStringList* opcions) {
    if (tipus != 0 && tipus != 1) return false;
    // The old lists go before anything can fail, so after a false answer from here on the target,
    // or the whole kind when objectiu is 0 or less, has no assignments.
    Treure(objectiu, tipus);
    if (!servei_) return false;
    // INA=1 loads the inactive assignments in place of the active ones, not along with them.
    const bool inactives = opcions && ValorDeLlista(*opcions, QStringLiteral("INA")) == QLatin1String("1");
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("detagecic.*"), QStringLiteral("xno1.XnoDst XnoDst1"),
                     QStringLiteral("xno1.XnoAtr XnoAtr1"), QStringLiteral("xno2.XnoDst XnoDst2"),
                     QStringLiteral("reg.*")};
    q.Param.Taules = {QStringLiteral("detagecic"), QStringLiteral("xno"), QStringLiteral("xno"), QStringLiteral("reg")};
    // The link table is joined twice under two names: xno1 leads to the target and carries its
    // offset in XnoAtr, xno2 leads to the rotation. An assignment linked to several targets comes
    // back as one row, and so one object, for each.
    q.Param.Alies = {QString(), QStringLiteral("xno1"), QStringLiteral("xno2"), QString()};
    q.Param.CampsUnio = {QStringLiteral("AgeCicId"), QStringLiteral("XnoOri"), QStringLiteral("RegId"),
                         QStringLiteral("XnoXfi"), QStringLiteral("XnoEst")};
    q.Param.Unions = {QStringLiteral("I0011"), QStringLiteral("I0021"), QStringLiteral("I0032")};
    q.Param.Condicions = {QStringLiteral("AgeCicMod=%1").arg(modul_),
                          QStringLiteral("AgeCicIna=%1").arg(inactives ? 1 : 0),
                          QStringLiteral("xno1.XnoXfi=%1").arg(tipus == 0 ? VincleAssigAgent : VincleAssigGrup),
                          QStringLiteral("xno1.XnoEst=0"),
                          QStringLiteral("xno2.XnoXfi=%1").arg(VincleAssigRotacio),
                          QStringLiteral("xno2.XnoEst=0"),
                          QStringLiteral("reg.RegEst='A'")};
    if (objectiu > 0) {
        q.Param.Condicions << QStringLiteral("xno1.XnoDst=:_XnoDst");
        q.AfegirParametre(QStringLiteral("_XnoDst"), QString::number(objectiu), QLatin1Char('I'));
    }
    TResultat* r = obrir(q);
    QList<int> perCalendari;
    for (; r && !r->Eof(); r->Next()) {
        auto a = std::make_unique<TCicleAssig>(nullptr, calendaris_, r->Enter(QStringLiteral("AgeCicMod")), cicles_,
                                               servei_);
        a->AgeCicId = r->Enter(QStringLiteral("AgeCicId"));
        a->tipus = tipus;
        a->objectiu = r->Enter(QStringLiteral("XnoDst1"));
        a->rotacio = r->Enter(QStringLiteral("XnoDst2"));
        a->inici = DataDe(r->DataHora(QStringLiteral("AgeCicDat")));
        a->AgeCicDfx = r->Enter(QStringLiteral("AgeCicDfx"));
        // The stored end date counts only when AgeCicDfx is 1; otherwise the assignment runs to
        // FiObert.
        a->fi = a->AgeCicDfx == 1 ? DataDe(r->DataHora(QStringLiteral("AgeCicDfi"))) : FiObert;
        a->desplacament = r->Enter(QStringLiteral("XnoAtr1"));
        a->AgeCicPri = r->Enter(QStringLiteral("AgeCicPri"));
        a->AgeCicIna = r->Enter(QStringLiteral("AgeCicIna"));
        a->AgeCicUni = r->Enter(QStringLiteral("AgeCicUni"));
        a->AgeCicDir = r->Enter(QStringLiteral("AgeCicDir"));
        if (r->Enter(QStringLiteral("AgeCicPar")) == 1)
            a->PosarHores(r->DataHora(QStringLiteral("AgeCicHin")), r->DataHora(QStringLiteral("AgeCicHfi")));
        a->perCalendari = r->Enter(QStringLiteral("AgeCicCal")) == 1;
        if (a->perCalendari && !perCalendari.contains(a->AgeCicId)) perCalendari.append(a->AgeCicId);
        a->ambBuits = r->Enter(QStringLiteral("AgeCicBui")) == 1;
        a->acumula = r->Enter(QStringLiteral("AgeCicAcu")) == 1;
        a->reg = TRegistreReg::CreateDeDades(r);
        Afegir(std::move(a));
    }
    Ordenar(objectiu, tipus);
    // Has to wait until the rows are filed, because it finds the assignments through the lists.
    CarregarCalendaris(tipus, perCalendari);
    // True means that the query ran; a target without assignments also answers true.
    return r != nullptr;
}

int TQuaAssig::PrioritatMaxima(int objectiu, int tipus, TDateTime dia) const {
    // Stays at -1 when no active assignment contains the day.
    int p = -1;
    if (const TAssignacionsObjectiu* llista = Llista(objectiu, tipus))
        for (const auto& a : *llista)
            if (a->AgeCicIna == 0 && a->ConteDia(DataDe(dia))) p = std::max(p, a->AgeCicPri);
    return p;
}

std::unique_ptr<TAssignacionsDies> TQuaAssig::AssignacionsDies(int objectiu, int tipus, TDateTime primer,
                                                               TDateTime darrer, int inici) const {
    auto r = std::make_unique<TAssignacionsDies>(rotacions_, calendaris_);
    if (const TAssignacionsObjectiu* llista = Llista(objectiu, tipus))
        r->Resoldre(*llista, inici < 0 ? int(llista->size()) - 1 : inici, DataDe(primer), DataDe(darrer));
    return r;
}

TDiesTorns TQuaAssig::TornsDiesReferencia(int objectiu, int tipus, TDateTime primer, TDateTime darrer) const {
    // Goes by way of the dated pieces, where TornsDies settles each day directly.
    return AssignacionsDies(objectiu, tipus, primer, darrer)->TornsPerDia(primer, darrer);
}

namespace {

// An assignment that reaches the range, with what its days are looked up in.
// What the days ask of the assignment is copied here once, so that the walk
// over the days never goes back to the assignment object.
struct Entrada {
    const TRotacio* rot;
    const TCalendari* cal;
    int des, fins;  // the days it can claim within the range
    int origen;     // the assignment's first day
    int desplacament;
    bool ambBuits, acumula;

    const QList<int>* dia(int d) const {
        // A set calendar counts in calendar days, otherwise the days since the assignment began:
        // first day 100 and day 110 give index 10.
        const int i = cal ? cal->IndexDia(d) : d - origen;
        return rot->DiaDesplacat(i, desplacament);
    }
    // Decides whether the entry takes the day from those below. A calendar entry takes each day of
    // its calendar, even one with no items. A dated entry takes an empty day only with ambBuits;
    // without it the day falls through.
    bool reclama(int d) const {
        if (d < des || d > fins) return false;
        if (cal) return cal->ConteDia(d);
        if (ambBuits) return true;
        const QList<int>* l = dia(d);
        return l && !l->isEmpty();
    }
};

struct Resolucio {
    const std::vector<Entrada>& e;
    const TLlistaRotacions* rotacions;
    int modul;

    // The items entry j gives on day d, with what lies below when it accumulates.
    QList<int> items(int j, int d) const {
        const QList<int>* l = e[size_t(j)].dia(d);
        QList<int> r = l ? *l : QList<int>();
        if (!e[size_t(j)].acumula) return r;
        // items and itemsSota call each other, but the index drops by at least one each time, so
        // the recursion ends. The entry found below may accumulate too and bring in further ones.
        const QList<int> sota = itemsSota(j - 1, d);
        if (!sota.isEmpty() &&
            (modul != ModulTorns || (rotacions->TotsTotals(r) && rotacions->TotsTotals(sota))))
            unir(r, sota);
        return r;
    }
    QList<int> itemsSota(int j, int d) const {
        for (; j >= 0; --j)
            if (e[size_t(j)].reclama(d)) return items(j, d);
        return {};
    }
};

}  // namespace

TDiesTorns TQuaAssig::TornsDies(int objectiu, int tipus, TDateTime primer, TDateTime darrer) const {
    const int f = DiaDe(primer), l = DiaDe(darrer);
    // A range whose end is before its start gives no days instead of a negative size.
    const int n = std::max(0, l - f + 1);
    TDiesTorns dies(static_cast<size_t>(n));
    const TAssignacionsObjectiu* llista = Llista(objectiu, tipus);
    if (!llista || n == 0 || !rotacions_) return dies;
    std::vector<Entrada> e;
    e.reserve(llista->size());
    // A target's assignments lie scattered in memory and most of them miss
    // the range: the objects a few places ahead are asked for while this one
    // is looked at, so that the reads overlap instead of waiting one by one.
    constexpr size_t Avancament = 8;
    const size_t total = llista->size();
    for (size_t i = 0; i < total; ++i) {
        if (i + Avancament < total) {
            const char* seguent = reinterpret_cast<const char*>((*llista)[i + Avancament].get());
            // Only a hint to the processor: it changes the speed and not the result. The index
            // test above keeps the read of the list itself within bounds.
            __builtin_prefetch(seguent);
            __builtin_prefetch(seguent + 64);
            __builtin_prefetch(seguent + 128);
        }
        const auto& a = (*llista)[i];
        if (a->AgeCicIna != 0) continue;
        // A calendar entry spans the whole range at first, since its calendar decides day by day
        // in reclama.
        const int des = a->perCalendari ? f : std::max(f, DiaDe(a->inici));
        const int fins = a->perCalendari ? l : std::min(l, DiaDe(a->fi));
        if (des > fins) continue;
        const TRotacio* rot = rotacions_->Rotacio(a->rotacio);
        if (!rot || rot->RotDur < 1) continue;
        const TCalendari* cal = a->Calendari();
        // Entrada takes a null calendar to mean counting by date, so a calendar assignment whose
        // calendar is not found must not get that far.
        if (a->perCalendari && !cal) continue;
        // Pushed in list order, so a higher index in e still means a higher order.
        e.push_back({rot, cal, des, fins, DiaDe(a->inici), a->desplacament, a->ambBuits, a->acumula});
    }
    // Each day goes to the highest entry that claims it.
    std::vector<int> guanyador(size_t(n), -1);
    // Counts the days without a winner and ends the walk early. Over three days, a top entry
    // claiming only the middle one leaves 2; if the next claims the other two, it reaches 0 and
    // the lower entries are not looked at.
    int pendents = n;
    for (int j = int(e.size()) - 1; j >= 0 && pendents > 0; --j)
        for (int d = e[size_t(j)].des; d <= e[size_t(j)].fins; ++d) {
            int& g = guanyador[size_t(d - f)];
            if (g < 0 && e[size_t(j)].reclama(d)) {
                g = j;
                --pendents;
            }
        }
    const Resolucio res{e, rotacions_, modul_};
    for (int s = 0; s < n; ++s)
        if (const int j = guanyador[size_t(s)]; j >= 0) dies[size_t(s)] = res.items(j, f + s);
    return dies;
}
