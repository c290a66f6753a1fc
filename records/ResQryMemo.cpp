/*
 * Runs a statement the first time it is asked for and hands the same open query to later callers
 * until it is closed or the cache is destroyed. Both public operations find a statement through
 * cercar, a linear search over the entries.
 */
#include "records/ResQryMemo.h"

#include <algorithm>

#include "common/Consulta.h"
#include "data/Context.h"
#include "data/FactoriesConsulta.h"

struct TResQryMemo::Entrada {
    QString taula, columnes, condicio;
    Array2 valors;
    std::unique_ptr<TConsulta> consulta;
};

TResQryMemo::TResQryMemo(TConnexioBD* connexio) : connexio_(connexio) {}

// Defined here because destroying the entries needs the complete Entrada type.
TResQryMemo::~TResQryMemo() = default;

std::vector<std::unique_ptr<TResQryMemo::Entrada>>::iterator TResQryMemo::cercar(const QString& taula,
                                                                                   const QString& columnes,
                                                                                   const QString& condicio,
                                                                                   const Array2& valors) {
    const auto igual = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    return std::find_if(consultes_.begin(), consultes_.end(), [&](const std::unique_ptr<Entrada>& e) {
        // Bound values are compared exactly, case included, unlike the three texts.
        return igual(e->taula, taula) && igual(e->columnes, columnes) && igual(e->condicio, condicio) &&
               e->valors == valors;
    });
}

TConsulta* TResQryMemo::ObtenirConsulta(const QString& taula, const QString& columnes, QChar tipus,
                                        const QString& condicio, const Array2& valors) {
    const auto it = cercar(taula, columnes, condicio, valors);
    // The kind letter is not part of the key, so a cached query keeps the cursor it was opened
    // with.
    if (it != consultes_.end()) return (*it)->consulta.get();

    auto q = std::make_unique<TConsulta>(connexioDe(connexio_));
    if (tipus == QLatin1Char('K')) q->TipusCursor(tipus);
    q->Param.Taules = {taula};
    q->Param.Camps = LlegirTextComes(columnes);
    if (!condicio.isEmpty()) q->Param.Condicions = {condicio};
    // A value without a type letter is not bound, yet still counts in the key.
    for (const QStringList& v : valors)
        if (v.size() >= 3 && !v[2].isEmpty()) q->AfegirParametre(v[0], v[1], v[2].at(0));
    if (!q->Executar() || !q->Resultat()) return nullptr;  // reported by the query; nothing cached
    auto e = std::make_unique<Entrada>();
    e->taula = taula;
    e->columnes = columnes;
    e->condicio = condicio;
    e->valors = valors;
    e->consulta = std::move(q);
    consultes_.push_back(std::move(e));
    // The pointer stays valid as the cache grows, since each query is held by pointer.
    return consultes_.back()->consulta.get();
}

// Pointers handed out for this statement are invalid afterwards.
void TResQryMemo::TancarConsulta(const QString& taula, const QString& columnes, const QString& condicio,
                                 const Array2& valors) {
    const auto it = cercar(taula, columnes, condicio, valors);
    if (it != consultes_.end()) consultes_.erase(it);
}
