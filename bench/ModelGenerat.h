#pragma once
// A generated roster model held in memory, shared by the roster benchmarks:
// the shift list from a small SQLite file, 40 cycles and the one-day cycle
// of each shift, four weekday calendars, and for every agent about 150
// assignments (a base rotation, seasonal ones, by-calendar, accumulating
// and one-day cell edits); and the roster model interface over it, as the
// staffing cache asks it.
#include "MemoriaPic.h"
#include "common/ConnexioBD.h"
#include "roster/Calendari.h"
#include "roster/ModelQuadrant.h"
#include "roster/QuaAssig.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"

#include <QDate>
#include <QSqlQuery>
#include <memory>
#include <random>

namespace banc {

inline int dia(int a, int m, int d) { return int(DataHora(QDate(a, m, d))); }

// n consecutive numbers from the first (agent ids, days).
inline QList<int> llista(int primer, int n) {
    QList<int> r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) r.append(primer + i);
    return r;
}

// Eight shifts (307 and 308 of the class whose shifts may share a day) in a
// SQLite file of the given folder.
struct TornsBanc {
    std::unique_ptr<TConnexioBD> connexio;
    std::unique_ptr<TServeiRegistres> servei;
    std::unique_ptr<TLlistaCalendaris> calendaris;
    std::unique_ptr<TLlistaTorns> torns;

    bool preparar(const QString& carpeta) {
        const QStringList parametres{QStringLiteral("BASE=bench.db3"), QStringLiteral("CAMI=") + carpeta};
        TLlistaErrors errors;
        connexio = std::make_unique<TConnexioBD>(BD_SQLITE, &parametres, &errors);
        if (!errors.isEmpty()) return false;
        QStringList sql{
            "CREATE TABLE reg (RegId INT PRIMARY KEY, RegStr INT, RegEst VARCHAR(1), RegNom VARCHAR(255), RegMod DATETIME)",
            "CREATE TABLE xno (XnoId INT PRIMARY KEY, XnoXfi INT, XnoOri INT, XnoOrd INT, XnoDst INT, XnoAtr INT, XnoEst INT)",
            "CREATE TABLE dettor (TorId INT PRIMARY KEY, TorNom VARCHAR(50), TorAlt VARCHAR(10), TorCol INT, TorOrd INT, "
            "TorPri INT, TorIna INT, TorNca INT, TorNmi INT, TorTot INT, TorCom INT, TorLit INT, TorIdf INT)",
            "CREATE TABLE dettcl (TclId INT PRIMARY KEY, TclNom VARCHAR(50), TclAlt VARCHAR(10), TclCol INT, TclIna INT, "
            "TclLit INT, TclIdf INT, TclExp INT, TclOrd INT)",
            "CREATE TABLE dethor (HorId INT PRIMARY KEY, HorIni DATETIME, HorFin DATETIME)",
            "INSERT INTO reg VALUES (201,3106,'A','Comparteixen',NULL)",
            "INSERT INTO dettcl VALUES (201,'Comparteixen','C',0,0,0,3,0,1)"};
        for (int id = 301; id <= 308; ++id) {
            sql << QStringLiteral("INSERT INTO reg VALUES (%1,3105,'A','T%1',NULL)").arg(id)
                << QStringLiteral("INSERT INTO dettor VALUES (%1,'T%1','T%1',0,%2,0,0,0,480,0,0,0,0)").arg(id).arg(id % 4);
            if (id >= 307) sql << QStringLiteral("INSERT INTO xno VALUES (%1,3106,%1,1,201,0,0)").arg(id);
        }
        for (const QString& s : sql)
            if (QSqlQuery q(connexio->bd()); !q.exec(s)) return false;
        servei = std::make_unique<TServeiRegistres>(nullptr, connexio.get());
        calendaris = std::make_unique<TLlistaCalendaris>(servei.get(), nullptr);
        torns = std::make_unique<TLlistaTorns>(servei.get(), 0, nullptr, calendaris.get());
        return torns->count() == 8;
    }

    void tancar() {
        torns.reset();
        calendaris.reset();
        servei.reset();
        connexio.reset();
    }
};

// Rotations, calendars and every agent's assignments.
struct Model {
    TLlistaCalendaris calendaris{nullptr, nullptr};
    TCiclesModuls cicles;
    std::unique_ptr<TQuaAssig> assig;
    int agents = 0;
    qint64 assignacions = 0;
    // The peak resident growth while it was generated, per assignment.
    double octetsPerAssignacio = 0;
};

inline std::unique_ptr<Model> generar(const TLlistaTorns* torns, int agents) {
    const CreixementResident creixement;
    auto m = std::make_unique<Model>();
    m->agents = agents;
    m->cicles.Posar(ModulTorns, std::make_unique<TLlistaRotacions>(torns, nullptr, nullptr, ModulTorns));
    m->assig = std::make_unique<TQuaAssig>(ModulTorns, &m->calendaris, &m->cicles, nullptr, nullptr);
    TLlistaRotacions* rotacions = m->cicles.Rotacions(ModulTorns);
    std::mt19937 g(12345);
    auto n = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    // 40 cycles of 7 to 28 days over the six ordinary shifts and two sharing ones.
    for (int r = 1; r <= 40; ++r) {
        QStringList dies;
        for (int d = n(7, 28); d > 0; --d) dies << (n(1, 10) <= 3 ? QStringLiteral("L") : QString::number(n(0, 3)));
        rotacions->AfegirRotacioText(r, dies.join('.'), {300 + n(1, 6), 300 + n(1, 6), 300 + n(1, 6), 306 + n(1, 2)});
    }
    // One-day rotations of each shift.
    for (int t = 1; t <= 8; ++t) rotacions->AfegirRotacioText(100 + t, QStringLiteral("0"), {300 + t});
    for (int c = 1; c <= 4; ++c) {
        TOpcionsCalendari o;
        o.valors = {QStringLiteral("INI=01/01/2026"), QStringLiteral("FIN=31/12/2026"),
                    QStringLiteral("SET=%1").arg(QStringList{"67", "135", "24", "7"}[c - 1])};
        TCalendari cal(&m->calendaris, nullptr, &o, nullptr);
        cal.CalId = c;
        m->calendaris.Afegir(cal);
    }
    const int any = dia(2026, 1, 1);
    int id = 1;
    auto nova = [&](int agent, int rotacio, int inici, int fi, int pri) {
        auto a = std::make_unique<TCicleAssig>(nullptr, &m->calendaris, ModulTorns, &m->cicles, nullptr);
        a->AgeCicId = id++;
        a->objectiu = agent;
        a->rotacio = rotacio;
        a->inici = inici;
        a->fi = fi;
        a->AgeCicPri = pri;
        a->desplacament = n(-10, 10);
        TRegistreReg fila;
        fila.RegMod = 46000 + n(0, 1000) / 86400.0;
        a->reg = fila;
        ++m->assignacions;
        return m->assig->Afegir(std::move(a));
    };
    for (int agent = 1; agent <= agents; ++agent) {
        nova(agent, n(1, 40), any - n(0, 400), FiObert, n(0, 1));
        for (int k = 0; k < 4; ++k) {
            const int ini = any + n(0, 330);
            nova(agent, n(1, 40), ini, ini + n(30, 90), n(2, 5))->ambBuits = n(0, 1);
        }
        for (int k = 0; k < 2; ++k) {
            TCicleAssig* a = nova(agent, n(1, 40), 0, 0, n(2, 6));
            a->perCalendari = true;
            a->calendari = n(1, 4);
        }
        for (int k = 0; k < 2; ++k) {
            const int ini = any + n(0, 300);
            nova(agent, 107 + k, ini, ini + n(5, 40), 7)->acumula = true;
        }
        // Cell edits: one day each, above what covers them.
        for (int k = 0; k < 141; ++k) {
            const int d = any + n(0, 364);
            nova(agent, 100 + n(1, 8), d, d, 8);
        }
    }
    m->octetsPerAssignacio = m->assignacions ? creixement.Octets() / double(m->assignacions) : 0;
    return m;
}

// The roster model interface over a generated model: each agent's shifts by
// the day-by-day resolution, one run of consecutive days at a time.
class TModelMemoria final : public TModelQuadrant {
public:
    TModelMemoria(const Model* model, const TLlistaTorns* torns) : model_(model), torns_(torns) {}
    const TLlistaTorns* Torns() const override { return torns_; }
    TDateTime DarrerCanvi() const override { return 1; }
    QList<int> AgentsActiusDates(TDateTime, TDateTime) override { return {}; }
    QList<int> AgentsActiusDies(const QList<int>&) override { return {}; }
    QList<int> DiesCalendari(int, TDateTime, TDateTime) override { return {}; }
    TDiesTorns TornsAgentPeriodes(int agent, bool nomesBuits, const QList<int>& dies, int) override {
        TDiesTorns r;
        for (qsizetype i = 0; i < dies.size();) {
            qsizetype j = i;
            while (j + 1 < dies.size() && dies[j + 1] == dies[j] + 1) ++j;
            TDiesTorns part = nomesBuits ? TDiesTorns(size_t(j - i + 1)) : model_->assig->TornsDies(agent, 0, dies[i], dies[j]);
            if (r.empty()) r = std::move(part);
            else std::move(part.begin(), part.end(), std::back_inserter(r));
            i = j + 1;
        }
        return r;
    }

private:
    const Model* model_;
    const TLlistaTorns* torns_;
};

}  // namespace banc
