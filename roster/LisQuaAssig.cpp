#include "roster/LisQuaAssig.h"

#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "data/RegistreReg.h"
#include "data/RelecturaRegistre.h"
#include "data/Transaccio.h"
#include "roster/Rotacions.h"
#include "roster/ServeiRegistres.h"

#include <QSet>
#include <algorithm>

namespace {

TResultat* obrir(TConsulta& q) { return q.Executar() ? q.Resultat() : nullptr; }

quint64 barrejar(quint64 h, qint64 v) { return (h ^ quint64(v)) * 0x100000001b3ULL + (h >> 29); }

// The record's name; empty without a reg row.
QString nom(const TCicleAssigMul& m) { return m.reg ? m.reg->RegNom : QString(); }

// A hash of everything the duplicate test compares.
quint64 empremta(const TCicleAssigMul& m) {
    quint64 h = 0xcbf29ce484222325ULL;
    for (qint64 v : {qint64(m.tipus), qint64(m.objectiu), qint64(m.rotacio), qint64(m.AgeCicMod),
                     qint64(m.desplacament), qint64(m.AgeCicPri), qint64(m.AgeCicIna), qint64(m.perCalendari)})
        h = barrejar(h, v);
    if (m.perCalendari)
        h = barrejar(h, m.calendari);
    else
        for (qint64 v : {qint64(std::llround(m.inici)), qint64(std::llround(m.fi)), qint64(m.AgeCicDfx)})
            h = barrejar(h, v);
    for (const auto& [t, o, d] : m.Objectius()) h = barrejar(barrejar(barrejar(h, t), o), d);
    return barrejar(h, qint64(qHash(nom(m))));
}

// A record the roster itself wrote: the one-day assignment of a direct edit
// of a roster cell (NouMultiple), the only writer that stores AgeCicDir 1.
// Only such records are compared for stored duplicates: a record the
// planner saved (from its card, as a copy, renamed) stores 0 and is never
// deleted here, whatever it equals.
bool delQuadrant(const TCicleAssigMul& m) { return m.reg && m.AgeCicDir == MarcaAssignacioDirecta; }

// A stored duplicate: the same assignment, under the same name, that also
// gives the same days and hours (the single comparison leaves hours and
// these flags out; an older record that differs in them is not a duplicate
// and must not be deleted).
bool duplicat(const TCicleAssigMul& a, const TCicleAssigMul& b) {
    if (!a.Igual(b) || nom(a) != nom(b) || a.ambBuits != b.ambBuits || a.acumula != b.acumula ||
        a.ambHores != b.ambHores)
        return false;
    return !a.ambHores || (MateixaDataHora(a.HoraInici(), b.HoraInici()) && MateixaDataHora(a.HoraFi(), b.HoraFi()));
}

}  // namespace

TLisQuaAssig::TLisQuaAssig(TLlistaCalendaris* calendaris, TCiclesModuls* cicles, const TLit* lit,
                           TServeiRegistres* servei, bool carregar)
    : calendaris_(calendaris), cicles_(cicles), lit_(lit), servei_(servei) {
    if (cicles_)
        for (int modul : cicles_->Moduls())
            if (modul > 0) moduls_.emplace_back(modul, std::make_unique<TQuaAssig>(modul, calendaris, cicles, lit, servei));
    if (!carregar) return;
    CarregarMultiples(0);
    EliminarDuplicats();
}

TLisQuaAssig::~TLisQuaAssig() {
    // Every expansion goes with its module's lists.
    for (auto& m : moduls_) m.second->Buidar();
}

std::unique_ptr<TCicleAssigMul> TLisQuaAssig::NouBuit(int modul) {
    return std::make_unique<TCicleAssigMul>(this, calendaris_, modul, cicles_, servei_);
}

bool TLisQuaAssig::CarregarMultiples(int id) {
    TreureMultiple(id);
    if (!servei_) return false;
    TConsulta q(servei_->Connexio());
    auto id0 = [&](const QString& columna) {
        if (id <= 0) return;
        q.Param.Condicions << columna + QStringLiteral("=:_Id");
        q.AfegirParametre(QStringLiteral("_Id"), QString::number(id), QLatin1Char('I'));
    };
    q.Param.Camps = {QStringLiteral("detagecic.*"), QStringLiteral("reg.*")};
    q.Param.Taules = {QStringLiteral("detagecic"), QStringLiteral("reg")};
    q.Param.CampsUnio = {QStringLiteral("AgeCicId"), QStringLiteral("RegId")};
    q.Param.Unions = {QStringLiteral("I0011")};
    q.Param.Condicions = {QStringLiteral("RegEst='A'")};
    id0(QStringLiteral("AgeCicId"));
    q.Param.Ordre = {QStringLiteral("AgeCicId")};
    TResultat* r = obrir(q);
    if (!r) return false;
    QSet<int> carregats;
    for (; !r->Eof(); r->Next()) {
        const int modul = r->Enter(QStringLiteral("AgeCicMod"));
        if (modul <= 0) continue;
        auto m = NouBuit(modul);
        m->AgeCicId = r->Enter(QStringLiteral("AgeCicId"));
        m->inici = DataDe(r->DataHora(QStringLiteral("AgeCicDat")));
        m->AgeCicDfx = r->Enter(QStringLiteral("AgeCicDfx"));
        m->fi = m->AgeCicDfx == 1 ? DataDe(r->DataHora(QStringLiteral("AgeCicDfi"))) : FiObert;
        m->desplacament = r->Enter(QStringLiteral("AgeCicDsp"));
        m->AgeCicPri = r->Enter(QStringLiteral("AgeCicPri"));
        m->AgeCicIna = r->Enter(QStringLiteral("AgeCicIna"));
        m->AgeCicUni = r->Enter(QStringLiteral("AgeCicUni"));
        m->AgeCicDir = r->Enter(QStringLiteral("AgeCicDir"));
        if (r->Enter(QStringLiteral("AgeCicPar")) == 1)
            m->PosarHores(r->DataHora(QStringLiteral("AgeCicHin")), r->DataHora(QStringLiteral("AgeCicHfi")));
        m->AgeCicDsi = r->Enter(QStringLiteral("AgeCicDsi"));
        m->perCalendari = r->Enter(QStringLiteral("AgeCicCal")) == 1;
        m->ambBuits = r->Enter(QStringLiteral("AgeCicBui")) == 1;
        m->acumula = r->Enter(QStringLiteral("AgeCicAcu")) == 1;
        m->reg = TRegistreReg::CreateDeDades(r);
        carregats.insert(m->AgeCicId);
        AfegirMultiple(std::move(m));
    }
    // The links of the loaded multiples: rotation, calendar, agents, groups.
    auto vincles = [&](int tipus, const std::function<void(TCicleAssigMul&, const TResultat&)>& fer) {
        q.NovaConsulta();
        q.Param.Camps = {QStringLiteral("XnoOri"), QStringLiteral("XnoDst"), QStringLiteral("XnoAtr")};
        q.Param.Taules = {QStringLiteral("xno")};
        q.Param.Condicions = {QStringLiteral("XnoXfi=%1").arg(tipus), QStringLiteral("XnoEst=0")};
        id0(QStringLiteral("XnoOri"));
        q.Param.Ordre = {QStringLiteral("XnoId")};
        TResultat* v = obrir(q);
        for (; v && !v->Eof(); v->Next()) {
            const int ori = v->Enter(QStringLiteral("XnoOri"));
            if (!carregats.contains(ori)) continue;
            if (TCicleAssigMul* m = MultiplePerId(ori)) fer(*m, *v);
        }
        return v != nullptr;
    };
    const bool ok =
        vincles(VincleAssigRotacio, [](TCicleAssigMul& m, const TResultat& v) { m.rotacio = v.Enter(QStringLiteral("XnoDst")); }) &&
        vincles(VincleAssigCalendari,
                [](TCicleAssigMul& m, const TResultat& v) {
                    if (m.perCalendari) m.calendari = v.Enter(QStringLiteral("XnoDst"));
                }) &&
        vincles(VincleAssigAgent,
                [](TCicleAssigMul& m, const TResultat& v) {
                    m.agents.append(v.Enter(QStringLiteral("XnoDst")));
                    m.desplacamentsAgents.append({v.Text(QStringLiteral("XnoAtr")), 0});
                }) &&
        vincles(VincleAssigGrup, [](TCicleAssigMul& m, const TResultat& v) {
            m.grups.append(v.Enter(QStringLiteral("XnoDst")));
            m.desplacamentsGrups.append({v.Text(QStringLiteral("XnoAtr")), 0});
        });
    if (ok) RecarregarMultiple(id);
    return ok;
}

void TLisQuaAssig::RecarregarMultiple(int id) {
    if (id > 0) {
        // One multiple: found by its id, not by a walk over all of them.
        if (TCicleAssigMul* m = MultiplePerId(id))
            if (TQuaAssig* q = ModulPerId(m->AgeCicMod)) {
                q->TreureExpansions(*m);
                m->expansions.clear();
                q->Expandir(*m);
            }
        return;
    }
    for (const auto& m : multiples_) {
        if (id > 0 && m->AgeCicId != id) continue;
        if (TQuaAssig* q = ModulPerId(m->AgeCicMod)) {
            q->TreureExpansions(*m);
            m->expansions.clear();
            q->Expandir(*m);
        }
    }
}

TCicleAssigMul* TLisQuaAssig::AfegirMultiple(std::unique_ptr<TCicleAssigMul> m) {
    TCicleAssigMul* r = m.get();
    r->llista = this;
    if (!perId_.contains(r->AgeCicId)) perId_.insert(r->AgeCicId, r);
    multiples_.push_back(std::move(m));
    return r;
}

void TLisQuaAssig::esborrarDeLlista(const QList<TCicleAssigMul*>& treure) {
    if (treure.isEmpty()) return;
    const QSet<TCicleAssigMul*> conjunt(treure.begin(), treure.end());
    for (TCicleAssigMul* m : treure)
        if (TQuaAssig* q = ModulPerId(m->AgeCicMod)) q->TreureExpansions(*m);
    std::erase_if(multiples_, [&](const auto& m) { return conjunt.contains(m.get()); });
    perId_.clear();
    for (const auto& m : multiples_)
        if (!perId_.contains(m->AgeCicId)) perId_.insert(m->AgeCicId, m.get());
}

void TLisQuaAssig::TreureMultiple(int id) {
    QList<TCicleAssigMul*> treure;
    for (const auto& m : multiples_)
        if (id <= 0 || m->AgeCicId == id) {
            treure.append(m.get());
            if (id > 0) break;
        }
    esborrarDeLlista(treure);
}

TCicleAssigMul* TLisQuaAssig::Multiple(int i) const {
    return i >= 0 && i < int(multiples_.size()) ? multiples_[size_t(i)].get() : nullptr;
}

QList<int> TLisQuaAssig::IdsMultiples() const {
    QList<int> ids;
    for (const auto& m : multiples_) ids.append(m->AgeCicId);
    return ids;
}

TQuaAssig* TLisQuaAssig::Modul(int i) const {
    return i >= 0 && i < int(moduls_.size()) ? moduls_[size_t(i)].second.get() : nullptr;
}

TQuaAssig* TLisQuaAssig::ModulPerId(int modul) const {
    for (const auto& m : moduls_)
        if (m.first == modul) return m.second.get();
    return nullptr;
}

QList<TCicleAssig*> TLisQuaAssig::AmbAgent(int id) const {
    for (const auto& m : moduls_) {
        const QList<TCicleAssig*> c = m.second->CopiesAssignacioAgents(id);
        if (!c.isEmpty()) return c;
    }
    return {};
}

TCicleAssigMul* TLisQuaAssig::NouMultiple(int objectiu, int tipus, int modul, int rotacio, TDateTime dia) {
    auto m = NouBuit(modul);
    m->rotacio = rotacio;
    m->inici = m->fi = DataDe(dia);
    m->AgeCicDfx = 1;
    m->AgeCicUni = UnitatDiaria;
    m->AgeCicDir = MarcaAssignacioDirecta;
    if (const TQuaAssig* q = ModulPerId(modul)) m->AgeCicPri = std::max(0, q->PrioritatMaxima(objectiu, tipus, dia) + 1);
    (tipus == 1 ? m->grups : m->agents).append(objectiu);
    if (m->Desar() <= 0) return nullptr;
    TCicleAssigMul* r = AfegirMultiple(std::move(m));
    RecarregarMultiple(r->AgeCicId);
    return r;
}

bool TLisQuaAssig::TotsAmbHorari(int modul, const std::vector<TTornAssignat>* dia) {
    if (!dia) return true;
    return std::none_of(dia->begin(), dia->end(), [modul](const TTornAssignat& t) { return t.modul == modul && !t.hores; });
}

QList<int> TLisQuaAssig::Duplicats() const {
    // Grouped by a hash of what the comparison looks at; only a group's
    // members are compared with each other.
    std::vector<std::pair<quint64, int>> empremtes;
    empremtes.reserve(multiples_.size());
    for (int i = 0; i < int(multiples_.size()); ++i)
        if (delQuadrant(*multiples_[size_t(i)])) empremtes.emplace_back(empremta(*multiples_[size_t(i)]), i);
    std::sort(empremtes.begin(), empremtes.end());
    std::vector<std::vector<int>> grups;  // members in list order
    for (size_t k = 0; k < empremtes.size();) {
        size_t e = k + 1;
        while (e < empremtes.size() && empremtes[e].first == empremtes[k].first) ++e;
        if (e - k > 1) {
            grups.emplace_back();
            for (size_t j = k; j < e; ++j) grups.back().push_back(empremtes[j].second);
        }
        k = e;
    }
    QList<int> esborrar;
    for (const std::vector<int>& membres : grups) {
        // Equal classes inside the bucket; each keeps its latest change
        // (the first listed of equal stamps).
        std::vector<bool> fet(membres.size(), false);
        for (size_t a = 0; a < membres.size(); ++a) {
            if (fet[a]) continue;
            std::vector<int> classe{membres[a]};
            for (size_t b = a + 1; b < membres.size(); ++b)
                if (!fet[b] && duplicat(*multiples_[size_t(membres[a])], *multiples_[size_t(membres[b])])) {
                    fet[b] = true;
                    classe.push_back(membres[b]);
                }
            int queda = classe.front();
            for (int i : classe)
                if (multiples_[size_t(i)]->reg->RegMod > multiples_[size_t(queda)]->reg->RegMod) queda = i;
            for (int i : classe)
                if (i != queda) esborrar.append(i);
        }
    }
    std::sort(esborrar.begin(), esborrar.end());
    return esborrar;
}

void TLisQuaAssig::EliminarDuplicats() {
    QList<TCicleAssigMul*> treure;
    TConnexioBD* connexio = servei_ ? servei_->Connexio() : nullptr;
    for (int i : Duplicats()) {
        TCicleAssigMul* m = multiples_[size_t(i)].get();
        // One change per duplicate. One whose COMMIT got no reply stays in
        // the list: the read-back of the record it deleted takes it out
        // once it is known to be gone, after the load. No other change
        // begins before that read-back: the duplicates left are deleted at
        // the next load.
        // Should its COMMIT get no reply: gone is deleted; the records it
        // wrote are read again either way (the model follows).
        const int id = m->AgeCicId;
        const TRelectura relectura([id, connexio] {
            return RellegirRegistre(id, [](const std::optional<TRegistreReg>& fila) { return !fila; }, {}, connexio);
        });
        const TResultatCanvi r = ferTransaccio(connexio, false, [m] { return m->Esborrar(); }, {}, relectura);
        QString motiu;
        switch (r) {
        case TResultatCanvi::Desat: motiu = QStringLiteral("Duplicate cycle assignment deleted"); break;
        case TResultatCanvi::NoDesat: motiu = QStringLiteral("Duplicate cycle assignment could not be deleted"); break;
        case TResultatCanvi::Incert: motiu = QStringLiteral("Duplicate cycle assignment may have been deleted"); break;
        }
        RegistrarError(QStringLiteral("PLisQuaAssig"), QStringLiteral("EliminarDuplicats"), QStringLiteral("R03219"),
                       QStringLiteral("AgeCicId=%1").arg(m->AgeCicId), motiu);
        if (r == TResultatCanvi::Desat) treure.append(m);
        if (r == TResultatCanvi::Incert) break;
    }
    esborrarDeLlista(treure);
}
