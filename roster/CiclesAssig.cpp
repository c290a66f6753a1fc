/*
 * Ties a rotation to an agent or group over a date range or a calendar, and derives from that the
 * turns of a day, the periods covered and the record to store. TornsPerDia is the centre: it asks
 * IndexDia for the position of a day, adds the offset and reads the rotation, and
 * TornsAssignatsPerDia and Periodes build on its result. The multiple assignment replaces the
 * single target by lists of agents and groups with their own offsets. Service, cycles, rotations
 * and calendars are reached through one shared entry per combination, so an assignment stores a
 * single pointer for the four.
 */
#include "roster/CiclesAssig.h"

#include "data/DetReg.h"
#include "roster/Calendari.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

// A model holds millions of single assignments: each, with its allocation,
// fits in 112 bytes.
static_assert(sizeof(TCicleAssig) <= 104, "a single assignment grew");

namespace {

QString textD(TDateTime x) { return DataHoraAText(QLatin1Char('D'), x); }
QString u0(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Appends the items of b not yet in a.
void unir(QList<int>& a, const QList<int>& b) {
    for (int x : b)
        if (!a.contains(x)) a.append(x);
}

}  // namespace

// Returns the one stored entry equal to e, adding it at the first request. Assignments keep the
// pointer for their whole life, so entries must not be erased or changed in place.
const TCicleAssig::TEntorn* TCicleAssig::entorn(const TEntorn& e) {
    // The last one asked is nearly always the one asked again.
    thread_local const TEntorn* darrer = nullptr;
    if (darrer && *darrer == e) return darrer;
    static std::mutex mutex;
    static std::deque<TEntorn> entorns;
    const std::lock_guard<std::mutex> bloqueig(mutex);
    auto it = std::find(entorns.begin(), entorns.end(), e);
    // A deque leaves references to its elements valid when it grows at the end; a vector would
    // move them and break the pointers already handed out.
    darrer = it != entorns.end() ? &*it : &entorns.emplace_back(e);
    return darrer;
}

TCicleAssig::TCicleAssig(TCicleAssigMul* propietari_, TLlistaCalendaris* calendaris_, int modul, TCiclesModuls* cicles_,
                         TServeiRegistres* servei_)
    : propietari(propietari_), AgeCicMod(modul),
      entorn_(entorn({servei_, cicles_, cicles_ ? cicles_->Rotacions(modul) : nullptr, calendaris_})) {}

void TCicleAssig::PosarModul(int modul) {
    AgeCicMod = modul;
    // Works on a copy, because other assignments may share the current entry; the changed copy is
    // then looked up or added.
    TEntorn e = *entorn_;
    e.rotacions = e.cicles ? e.cicles->Rotacions(modul) : nullptr;
    entorn_ = entorn(e);
}

void TCicleAssig::PosarHores(TDateTime ini, TDateTime fin) {
    ambHores = true;
    const TDateTime i = HoraDe(ini);
    TDateTime f = HoraDe(fin);
    // An end at or before the start belongs to the next day: 22:00 to 06:00 becomes 0.9167 to
    // 1.25, and equal hours last a full day.
    if (f < i || MateixaHora(f, i)) f += 1;
    FixarHores(i, f);
}

// Allocates the block on first use, so code that merely reads should test apart_ instead of
// calling this.
TCicleAssig::TApart& TCicleAssig::apart() {
    if (!apart_) apart_ = std::make_unique<TApart>();
    return *apart_;
}

void TCicleAssig::FixarHores(TDateTime ini, TDateTime fin) {
    // Zero hours need no block, which keeps a plain assignment small. Once the block exists zeros
    // are written too, so earlier hours can be cleared.
    if (!apart_ && ini == 0 && fin == 0) return;
    apart().horaInici = ini;
    apart().horaFi = fin;
}

// Replaces any earlier table, which ends references obtained from a previous call. TornsPerDia
// reads slot k for the k-th day after the first day it visits.
TDiesTorns& TCicleAssig::CrearDiesAcumulats(size_t dies) {
    apart().diesAcumulats = std::make_unique<TDiesTorns>(dies);
    return *apart_->diesAcumulats;
}

// The copy keeps the id, but the registry data and the accumulated days are not carried over.
std::unique_ptr<TCicleAssig> TCicleAssig::Copia() const {
    auto c = std::make_unique<TCicleAssig>(propietari, Calendaris(), AgeCicMod, Cicles(), Servei());
    c->AgeCicId = AgeCicId;
    c->tipus = tipus;
    c->objectiu = objectiu;
    c->rotacio = rotacio;
    c->inici = inici;
    c->fi = fi;
    c->AgeCicDfx = AgeCicDfx;
    c->desplacament = desplacament;
    c->AgeCicPri = AgeCicPri;
    c->AgeCicIna = AgeCicIna;
    c->AgeCicUni = AgeCicUni;
    c->AgeCicDir = AgeCicDir;
    c->ambHores = ambHores;
    c->FixarHores(HoraInici(), HoraFi());
    c->perCalendari = perCalendari;
    c->calendari = calendari;
    c->ambBuits = ambBuits;
    c->acumula = acumula;
    return c;
}

QStringList TCicleAssig::columnesBase() const {
    return {QStringLiteral("AgeCicId=%1").arg(AgeCicId),   QStringLiteral("AgeCicMod=%1").arg(AgeCicMod),
            QStringLiteral("AgeCicDat=") + textD(inici),    QStringLiteral("AgeCicDfi=") + textD(fi),
            QStringLiteral("AgeCicDfx=%1").arg(AgeCicDfx), QStringLiteral("AgeCicDsp=%1").arg(desplacament),
            QStringLiteral("AgeCicPri=%1").arg(AgeCicPri), QStringLiteral("AgeCicIna=%1").arg(AgeCicIna),
            QStringLiteral("AgeCicUni=%1").arg(AgeCicUni), QStringLiteral("AgeCicDir=%1").arg(AgeCicDir)};
}

QString NomAssignacio(const TCiclesModuls* cicles, int rotacio) {
    const TRotacio* r = cicles && rotacio > 0 ? cicles->Rotacio(rotacio) : nullptr;
    return r ? r->RotNom.trimmed() : QString();
}

// A name already among the values wins, whatever the case of its key, so this must run after the
// caller's own columns have been added.
void TCicleAssig::AfegirNom(QStringList& valors) const {
    const QLatin1String clau("RegNom=");
    if (std::any_of(valors.cbegin(), valors.cend(),
                    [&](const QString& l) { return l.startsWith(clau, Qt::CaseInsensitive); }))
        return;
    const QString nom = NomAssignacio(Cicles(), rotacio);
    if (!nom.isEmpty()) valors << clau + nom;
}

int TCicleAssig::Desar(const QStringList*) {
    TServeiRegistres* servei = Servei();
    if (!servei || !servei->DetReg()) return 0;
    QStringList valors = columnesBase();
    valors << QStringLiteral("AgeCicCal=") + u0(perCalendari) << QStringLiteral("AgeCicBui=") + u0(ambBuits)
           << QStringLiteral("AgeCicAcu=") + u0(acumula);
    AfegirNom(valors);
    TLlistaVincles vincles{
        {QStringLiteral("D%1=%2").arg(tipus == 0 ? VincleAssigAgent : VincleAssigGrup).arg(objectiu),
         {QStringLiteral("XnoAtr=%1").arg(desplacament)}},
        {QStringLiteral("D%1=%2").arg(VincleAssigRotacio).arg(rotacio), {}}};
    if (calendari > 0) vincles.append({QStringLiteral("D%1=%2").arg(VincleAssigCalendari).arg(calendari), {}});
    // Each call creates a new record; id and registry data change once that has succeeded, so a
    // failed save leaves the assignment as it was.
    const int id = servei->DetReg()->CrearRegistreComplet(ModulAssignacions, valors, &vincles);
    if (id <= 0) return 0;
    AgeCicId = id;
    reg = RegistrePerId(id, servei->Connexio());
    return id;
}

bool TCicleAssig::Esborrar() { return Servei() && Servei()->EsborrarRegistre(ModulAssignacions, AgeCicId); }

// Hours, ambBuits and acumula play no part in the comparison. By calendar, the calendar id decides
// and the dates are ignored.
bool TCicleAssig::Igual(const TCicleAssig& a) const {
    if (tipus != a.tipus || objectiu != a.objectiu || rotacio != a.rotacio || AgeCicMod != a.AgeCicMod ||
        desplacament != a.desplacament || AgeCicPri != a.AgeCicPri || AgeCicIna != a.AgeCicIna ||
        perCalendari != a.perCalendari)
        return false;
    if (perCalendari) return calendari == a.calendari;
    return MateixaDataHora(inici, a.inici) && MateixaDataHora(fi, a.fi) && AgeCicDfx == a.AgeCicDfx;
}

const TCalendari* TCicleAssig::Calendari() const {
    return perCalendari && calendari > 0 && Calendaris() ? Calendaris()->Calendari(calendari) : nullptr;
}

bool TCicleAssig::ConteDia(TDateTime dia) const {
    if (perCalendari) {
        const TCalendari* c = Calendari();
        return c && c->ConteDia(dia);
    }
    // Compares the values with their time part: with fi at 100, day 100 is inside and 100.5 is
    // not.
    return inici <= dia && dia <= fi;
}

int TCicleAssig::IndexDia(TDateTime dia) const {
    if (!ConteDia(dia)) return TCalendari::SenseIndex;
    // ConteDia has just succeeded, so Calendari cannot be null here. The calendar counts member
    // days, while the date range counts elapsed days: for a calendar of Monday, Wednesday and
    // Friday starting on Monday, Friday is 2 instead of 4. Days before the calendar's start give
    // negative indexes.
    if (perCalendari) return Calendari()->IndexDia(dia);
    return DiaDe(dia) - DiaDe(inici);
}

// Gives one slot per day from primer to darrer, both included, and no slots when they are
// reversed. A day without turns keeps an empty slot, so position s stands for primer + s.
TDiesTorns TCicleAssig::TornsPerDia(TDateTime primer, TDateTime darrer) const {
    const int f = DiaDe(primer), l = DiaDe(darrer);
    TDiesTorns dies(size_t(std::max(0, l - f + 1)));
    const TLlistaRotacions* rotacions = Rotacions();
    const TRotacio* rot = rotacions ? rotacions->Rotacio(rotacio) : nullptr;
    if (!rot || dies.empty()) return dies;
    const int des = std::max(f, DiaDe(inici)), fins = std::min(l, DiaDe(fi));
    // k advances on skipped days as well, which keeps the accumulated table aligned by date. With
    // f = 100 and inici = 103, day 103 has k = 0 but fills slot 3.
    for (int d = des, k = 0; d <= fins; ++d, ++k) {
        const int i = IndexDia(d);
        if (i == TCalendari::SenseIndex) continue;
        QList<int>& slot = dies[size_t(d - f)];
        // The list is copied into the slot, so merging accumulated turns below leaves the rotation
        // itself unchanged.
        if (const QList<int>* dia = rot->DiaDesplacat(i, desplacament)) slot = *dia;
        const TDiesTorns* diesAcumulats = DiesAcumulats();
        if (!diesAcumulats || size_t(k) >= diesAcumulats->size()) continue;
        const QList<int>& acumulat = (*diesAcumulats)[size_t(k)];
        if (acumulat.isEmpty()) continue;
        // In module ModulTorns the two lists are merged when TotsTotals holds for both; in other
        // modules they are merged without that test.
        if (AgeCicMod != ModulTorns || (rotacions->TotsTotals(slot) && rotacions->TotsTotals(acumulat)))
            unir(slot, acumulat);
    }
    return dies;
}

std::vector<std::vector<TTornAssignat>> TCicleAssig::TornsAssignatsPerDia(TDateTime primer, TDateTime darrer) const {
    const TDiesTorns dies = TornsPerDia(primer, darrer);
    std::vector<std::vector<TTornAssignat>> r(dies.size());
    for (size_t s = 0; s < dies.size(); ++s)
        for (int item : dies[s]) {
            TTornAssignat t{item, AgeCicMod, AgeCicId, double(DiaDe(primer) + qint64(s)), std::nullopt};
            // An end hour above 1 carries into the next day: 22:00 to 06:00 on day 45000 gives
            // 45000.9167 to 45001.25.
            if (ambHores) t.hores = TInterval{t.data + HoraInici(), t.data + HoraFi()};
            r[s].push_back(t);
        }
    return r;
}

TPeriodes TCicleAssig::Periodes(TDateTime primer, TDateTime darrer) const {
    if (perCalendari) {
        const TCalendari* c = Calendari();
        return c ? c->Periodes(primer, darrer) : TPeriodes();
    }
    TPeriodes p;
    // Without this test, a range that misses the assignment would be clipped to a start later than
    // its end.
    if (fi < primer || inici > darrer) return p;
    const TDateTime f = std::max(DataDe(primer), DataDe(inici)), l = std::min(DataDe(darrer), DataDe(fi));
    if (ambBuits) {
        p.AfegirPeriode(f, l);
        return p;
    }
    // Joins consecutive days that have turns: turns on days 1, 2, 3, 6 and 7 give the periods 1-3
    // and 6-7.
    const TDiesTorns dies = TornsPerDia(f, l);
    for (size_t s = 0; s < dies.size();) {
        if (dies[s].isEmpty()) {
            ++s;
            continue;
        }
        size_t e = s;
        while (e + 1 < dies.size() && !dies[e + 1].isEmpty()) ++e;
        p.AfegirPeriode(f + double(s), f + double(e));
        s = e + 1;
    }
    return p;
}

std::tuple<int, qint64, int> TCicleAssig::Ordre() const {
    // Rounding to milliseconds first absorbs floating-point error: 4999.9999 ms becomes 5000 and
    // gives second 5, where flooring directly would give 4. Changes within the same second are
    // then ordered by id.
    const qint64 segons = reg ? qint64(std::floor(std::llround(reg->RegMod * MilisegonsPerDia) / 1000.0)) : 0;
    return {AgeCicPri, segons, AgeCicId};
}

QString TCicleAssig::ClauPrioritat() const {
    // Padding to three digits makes text order follow numeric order for priorities 0 to 999: 7
    // becomes "007." and sorts before "012.".
    return QString::asprintf("%.3d.", AgeCicPri) + textD(reg ? reg->RegMod : 0);
}

// ---- multiple assignment ------------------------------------------------------------

TCicleAssigMul::TCicleAssigMul(TLisQuaAssig* llista_, TLlistaCalendaris* calendaris_, int modul,
                               TCiclesModuls* cicles_, TServeiRegistres* servei_)
    : TCicleAssig(nullptr, calendaris_, modul, cicles_, servei_), llista(llista_) {}

int TCicleAssigMul::DesplacamentObjectiu(int t, int i) const {
    const auto& textos = t == 0 ? desplacamentsAgents : desplacamentsGrups;
    // The list of offsets may be shorter than the list of targets; a target past its end takes the
    // assignment's own offset.
    if (i < 0 || i >= textos.size()) return desplacament;
    return textos[i].first.trimmed().toInt();
}

QList<std::tuple<int, int, int>> TCicleAssigMul::Objectius() const {
    QList<std::tuple<int, int, int>> o;
    for (int i = 0; i < agents.size(); ++i) o.append({0, agents[i], DesplacamentObjectiu(0, i)});
    for (int i = 0; i < grups.size(); ++i) o.append({1, grups[i], DesplacamentObjectiu(1, i)});
    // Sorting brings repeats together for unique and makes Igual independent of the order in which
    // targets were added: agents 7, 3, 7 with equal offsets compare like 3, 7.
    std::sort(o.begin(), o.end());
    o.erase(std::unique(o.begin(), o.end()), o.end());
    return o;
}

bool TCicleAssigMul::Igual(const TCicleAssigMul& a) const {
    return TCicleAssig::Igual(a) && Objectius() == a.Objectius();
}

void TCicleAssigMul::ValorsNous(const QStringList* extres, QStringList& valors, TLlistaVincles& vincles,
                                bool& propis) const {
    propis = false;
    vincles.clear();
    auto objectius = [&](const QList<int>& ids, const QList<QPair<QString, int>>& textos, int tipusVincle) {
        for (int i = 0; i < ids.size(); ++i) {
            QString atr = QString::number(desplacament);
            // With desplacament 2 and the texts "5" and "", the links carry 5 and 2, and propis
            // becomes true because of the first.
            if (i < textos.size() && !textos[i].first.isEmpty()) {
                atr = QString::number(textos[i].first.trimmed().toInt());
                propis = true;
            }
            vincles.append({QStringLiteral("D%1=%2").arg(tipusVincle).arg(ids[i]), {QStringLiteral("XnoAtr=") + atr}});
        }
    };
    objectius(agents, desplacamentsAgents, VincleAssigAgent);
    objectius(grups, desplacamentsGrups, VincleAssigGrup);
    if (perCalendari && calendari > 0)
        vincles.append({QStringLiteral("D%1=%2").arg(VincleAssigCalendari).arg(calendari), {}});
    vincles.append({QStringLiteral("D%1=%2").arg(VincleAssigRotacio).arg(rotacio), {}});
    valors = columnesBase();
    // propis is final only after both target lists have been walked, so this column must come
    // after them. Hours are stored as 0 unless ambHores is set.
    valors << QStringLiteral("AgeCicDsi=") + u0(propis) << QStringLiteral("AgeCicPar=") + u0(ambHores)
           << QStringLiteral("AgeCicHin=") + textD(ambHores ? HoraInici() : 0)
           << QStringLiteral("AgeCicHfi=") + textD(ambHores ? HoraFi() : 0)
           << QStringLiteral("AgeCicCal=") + u0(perCalendari) << QStringLiteral("AgeCicBui=") + u0(ambBuits)
           << QStringLiteral("AgeCicAcu=") + u0(acumula);
    if (extres) valors << *extres;
    AfegirNom(valors);
}

// Brings the object in line with a record just created; propis must be the value that ValorsNous
// gave for that record.
void TCicleAssigMul::Creat(int id, bool propis, std::optional<TRegistreReg> registre) {
    AgeCicId = id;
    AgeCicDsi = propis ? 1 : 0;
    reg = std::move(registre);
}

int TCicleAssigMul::Desar(const QStringList* extres) {
    // An assignment without targets is not stored, and 0 is returned as for a failed save.
    if (agents.isEmpty() && grups.isEmpty()) return 0;
    TServeiRegistres* servei = Servei();
    if (!servei || !servei->DetReg()) return 0;
    bool propis = false;
    TLlistaVincles vincles;
    QStringList valors;
    ValorsNous(extres, valors, vincles, propis);
    const int id = servei->DetReg()->CrearRegistreComplet(ModulAssignacions, valors, &vincles);
    if (id <= 0) return 0;
    Creat(id, propis, RegistrePerId(id, servei->Connexio()));
    return id;
}
