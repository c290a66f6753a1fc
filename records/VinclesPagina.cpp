/*
 * Reads the link rows of a record from "xno", shares them out among the relation descriptors of a
 * page, and answers questions about them. LlegirVinclesRegistre yields two lists, links leaving
 * the record and links arriving at it, with both ends as stored. RepartirVincles then puts copies
 * into the descriptors, turned so that Propi is the page's record and Altre the other one. Lookups
 * on a descriptor therefore read Altre, while those on the raw arriving list read Propi.
 * TraspassarVincles and VinculatsAmbHerencia work on the database directly and do not see unsaved
 * entries.
 */
#include "records/VinclesPagina.h"

#include "common/Consulta.h"
#include "data/ArbreRegistres.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/LectorSql.h"
#include "data/LlistaXfi.h"
#include "data/Transaccio.h"
#include "data/VinclesRelacio.h"

#include <QSet>
#include <QStringList>
#include <cstdlib>

// Link tags run from 5000000 to 5999999, with the index in the last six digits: 5000007 gives 7.
// Any other tag gives -1.
int IndexPerTagVincle(qint64 tag) {
    if (tag / 1000000 != 5) return -1;
    return int(tag % 5000000);
}

namespace {

const QStringList kColumnesXno{QStringLiteral("XnoId"),  QStringLiteral("XnoXfi"), QStringLiteral("XnoOri"),
                               QStringLiteral("XnoOrd"), QStringLiteral("XnoDst"), QStringLiteral("XnoAtr"),
                               QStringLiteral("XnoEst"), QStringLiteral("XnoDat"), QStringLiteral("XnoDt1"),
                               QStringLiteral("XnoDt2"), QStringLiteral("XnoFix")};

// The ends stay as stored, origin in Propi and destination in Altre, also for an arriving link.
// EstatEdicio 0 means not edited since it was read.
std::unique_ptr<DefVincle> entradaDeFila(const TResultat& r) {
    auto v = std::make_unique<DefVincle>();
    v->XnoId = r.Enter(QStringLiteral("XnoId"));
    v->Propi = r.Enter(QStringLiteral("XnoOri"));
    v->Altre = r.Enter(QStringLiteral("XnoDst"));
    v->XnoOrd = r.Enter(QStringLiteral("XnoOrd"));
    v->XnoAtr = r.Enter(QStringLiteral("XnoAtr"));
    v->XnoXfi = r.Enter(QStringLiteral("XnoXfi"));
    v->XnoEst = r.Enter(QStringLiteral("XnoEst"));
    v->XnoDat = r.DataHora(QStringLiteral("XnoDat"));
    v->XnoDt1 = r.DataHora(QStringLiteral("XnoDt1"));
    v->XnoDt2 = r.DataHora(QStringLiteral("XnoDt2"));
    v->XnoFix = r.Enter(QStringLiteral("XnoFix"));
    v->EstatEdicio = 0;
    return v;
}

}  // namespace

bool LlegirVinclesRegistre(int registre, bool nomesActius, TLlistaVincles& directes, TLlistaVincles& inversos,
                           TConnexioBD* connexio) {
    directes.clear();
    inversos.clear();
    TConnexioBD* c = connexioDe(connexio);
    // Two queries, first the links that arrive and then those that leave. A link of the record to
    // itself matches both, so the first pass leaves it out.
    for (const QString& costat : {QStringLiteral("XnoDst"), QStringLiteral("XnoOri")}) {
        const bool arribada = costat == QLatin1String("XnoDst");
        TConsulta q(c);
        q.Param.Camps = kColumnesXno;
        q.Param.Taules << QStringLiteral("xno");
        afegirCondicio(q, TCondicio(costat + QStringLiteral("=:_Registre"), {{QStringLiteral("_Registre"), registre}}));
        if (nomesActius) q.Param.Condicions << QStringLiteral("XnoEst=0");
        q.Param.Ordre << QStringLiteral("XnoOrd") << QStringLiteral("XnoId");
        // If the second query fails, inversos is already filled, so the lists count only when the
        // result is true.
        if (!obrirLectura(q)) return false;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
            auto v = entradaDeFila(*r);
            // A link of the record to itself comes with the links leaving it.
            if (arribada && v->Propi == registre) continue;
            // Without nomesActius the leaving list also holds links whose XnoEst is not 0; the
            // arriving list takes active links in either case.
            if (v->Propi == registre)
                directes.push_back(std::move(v));
            else if (v->Altre == registre && v->XnoEst == 0)
                inversos.push_back(std::move(v));
        }
    }
    return true;
}

std::unique_ptr<DefVincle> CopiarEntrada(const DefVincle& e) { return std::make_unique<DefVincle>(e); }

void CopiarVincles(const TLlistaVincles& origen, TLlistaVincles& desti) {
    // The target is emptied before copying, so origen and desti must be two different lists.
    desti.clear();
    desti.reserve(origen.size());
    for (const auto& e : origen) desti.push_back(CopiarEntrada(*e));
}

void RepartirVincles(const std::vector<std::unique_ptr<DefRelacio>>& relacions, int registre,
                     const TLlistaVincles& directes, const TLlistaVincles& inversos) {
    if (relacions.empty()) return;
    // Descriptors are grouped by type and direction. Several may share a type, and each of them
    // then gets its own copy of the row.
    QHash<int, QList<DefRelacio*>> directesPerTipus, inversosPerTipus;
    for (const auto& r : relacions) {
        // Types with inheritance get no entries here; VinculatsAmbHerencia gathers their links
        // together with those of the ancestors.
        if (r->XfiHer == 1) continue;
        (r->XfiRev != 0 ? inversosPerTipus : directesPerTipus)[r->XfiId] << r.get();
    }
    const auto repartir = [registre](const TLlistaVincles& font, const QHash<int, QList<DefRelacio*>>& perTipus,
                                     bool invers) {
        for (const auto& fila : font) {
            const auto it = perTipus.constFind(fila->XnoXfi);
            if (it == perTipus.constEnd()) continue;
            for (DefRelacio* r : *it) {
                auto e = CopiarEntrada(*fila);
                e->Propi = registre;
                // For a link from 10 to 20 seen on the page of 20, the arriving row gives Propi 20
                // and Altre 10.
                e->Altre = invers ? fila->Propi : fila->Altre;
                // Entries are appended and nothing is emptied first, so a second call on the same
                // descriptors would double them.
                r->Vincles.push_back(std::move(e));
            }
        }
    };
    repartir(inversos, inversosPerTipus, true);
    repartir(directes, directesPerTipus, false);
}

// The first descriptor with the key wins, whatever its direction.
int IndexDescriptorVincle(const std::vector<std::unique_ptr<DefRelacio>>& relacions, int clau) {
    for (size_t i = 0; i < relacions.size(); ++i)
        if (relacions[i]->XfiId == clau) return int(i);
    return -1;
}

// Follows the order of the entries and keeps repeated ids, so positions match those in Vincles.
QList<int> IdsEntrades(const DefRelacio& relacio) {
    QList<int> ids;
    ids.reserve(qsizetype(relacio.Vincles.size()));
    for (const auto& e : relacio.Vincles) ids << e->Altre;
    return ids;
}

int IndexEntradaVincle(const DefRelacio& relacio, int idVinculat, TDateTime data) {
    for (size_t i = 0; i < relacio.Vincles.size(); ++i) {
        const DefVincle& e = *relacio.Vincles[i];
        if (e.Altre != idVinculat) continue;
        // A type with XfiDt1 set can hold the same record several times with different start
        // dates, so there the date has to match as well.
        if (relacio.XfiDt1 > 0 && !MateixaDataHora(e.XnoDt1, data)) continue;
        return int(i);
    }
    return -1;
}

// Picks by falling priority: the first edited entry, then the latest start date, then the latest
// XnoDat. On a tie the earlier entry stays, because the comparisons are strict.
int VincleActual(const DefRelacio* relacio) {
    if (!relacio || relacio->Vincles.empty()) return -1;
    for (const auto& e : relacio->Vincles)
        if (e->EstatEdicio != 0) return e->Altre;
    const DefVincle* perInici = nullptr;
    // A start date of 1000 or less counts as not set.
    for (const auto& e : relacio->Vincles)
        if (e->XnoDt1 > 1000 && (!perInici || e->XnoDt1 > perInici->XnoDt1)) perInici = e.get();
    if (perInici) return perInici->Altre;
    // Starting from the first entry guarantees a result, even when no XnoDat is set.
    const DefVincle* perData = relacio->Vincles.front().get();
    for (const auto& e : relacio->Vincles)
        if (e->XnoDat > perData->XnoDat) perData = e.get();
    return perData->Altre;
}

QList<int> IdsVinculatsModul(const std::vector<std::unique_ptr<DefRelacio>>& relacions,
                             const TLlistaVincles& inversos, int modul) {
    QList<int> ids;
    // The set makes the check for repeats quick, while the list keeps the order in which ids first
    // appear.
    QSet<int> vistos;
    const auto afegir = [&](int id) {
        if (!vistos.contains(id)) {
            vistos.insert(id);
            ids << id;
        }
    };
    for (const auto& r : relacions)
        if (r->XfiOst == modul || r->XfiDst == modul)
            for (const auto& e : r->Vincles) afegir(e->Altre);
    // Without the list of link types the module of an arriving link cannot be told, so the
    // descriptors alone supply ids.
    const TLlistaXfi* xfi = marc().llistaXfi.get();
    // These rows are not turned, so the linked record is their origin, Propi, and its module is
    // the type's XfiOst.
    if (xfi)
        for (const auto& f : inversos)
            if (xfi->ValorEnter(f->XnoXfi, QStringLiteral("XfiOst")) == modul) afegir(f->Propi);
    return ids;
}

// Unlike IdsVinculatsModul, this keeps an id once for each link, repeats included.
QList<int> OrigensTipus(const TLlistaVincles& inversos, int tipus) {
    QList<int> ids;
    for (const auto& f : inversos)
        if (f->XnoXfi == tipus) ids << f->Propi;
    return ids;
}

bool TraspassarVincles(int idNou, int idAntic, const QList<int>& tipusExclosos, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    QStringList exclosos;
    // The values are integers turned into text, so they can be joined straight into the IN list of
    // the condition.
    for (int t : tipusExclosos) exclosos << QString::number(t);
    // Both ends change in one transaction, so a failure in the second update does not leave the
    // links half moved. A link of the old record to itself ends up joining the new one to itself,
    // one end per pass.
    return ferTransaccio(c, false, [&] {
        for (const QString& costat : {QStringLiteral("XnoOri"), QStringLiteral("XnoDst")}) {
            TConsulta q(c);
            q.Param.Tipus = QLatin1Char('U');
            q.Param.Taules << QStringLiteral("xno");
            q.Param.Sets << costat + QStringLiteral("=:_Nou");
            q.AfegirParametre(QStringLiteral("_Nou"), QString::number(idNou), QLatin1Char('I'));
            q.Param.Condicions << QStringLiteral("XnoEst=0");
            afegirCondicio(q, TCondicio(costat + QStringLiteral("=:_Antic"), {{QStringLiteral("_Antic"), idAntic}}));
            if (!exclosos.isEmpty())
                q.Param.Condicions << QStringLiteral("NOT (XnoXfi IN (%1))").arg(exclosos.join(QLatin1Char(',')));
            // Returning false makes the whole change fail, and the method then reports false.
            if (!q.Executar()) return false;
        }
        return true;
    }) == TResultatCanvi::Desat;
}

namespace {

// The other ends and attributes of the active links of a type at one end.
bool llegirExtrems(TConnexioBD* c, int tipus, bool invers, int registre, QList<QPair<int, int>>& files) {
    TConsulta q(c);
    const QString altre = invers ? QStringLiteral("XnoOri") : QStringLiteral("XnoDst");
    const QString aquest = invers ? QStringLiteral("XnoDst") : QStringLiteral("XnoOri");
    // The reading loop takes the columns by position, so the other end must stay first and the
    // attribute second.
    q.Param.Camps << altre << QStringLiteral("XnoAtr");
    q.Param.Taules << QStringLiteral("xno");
    afegirCondicio(q, TCondicio(QStringLiteral("XnoXfi=:_Tipus"), {{QStringLiteral("_Tipus"), tipus}}));
    q.Param.Condicions << QStringLiteral("XnoEst=0");
    afegirCondicio(q, TCondicio(aquest + QStringLiteral("=:_Registre"), {{QStringLiteral("_Registre"), registre}}));
    q.Param.Ordre << QStringLiteral("XnoOrd") << QStringLiteral("XnoId");
    if (!obrirLectura(q)) return false;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) files << qMakePair(r->Valor(0).toInt(), r->Valor(1).toInt());
    return true;
}

}  // namespace

// Adds to ids and atributs, which must stay parallel and are not emptied here. The record's own
// links come first, with their attribute as stored; links found on an ancestor get a negated
// attribute.
void VinculatsAmbHerencia(const DefRelacio& relacio, const TDefElement& element, QList<int>& ids,
                          QList<int>& atributs, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    const bool invers = relacio.XfiRev != 0;
    if (element.RegId > 0) {
        QList<QPair<int, int>> files;
        llegirExtrems(c, relacio.XfiId, invers, element.RegId, files);
        for (const auto& [id, atr] : files) {
            ids << id;
            atributs << atr;
        }
    }
    if (relacio.XfiHer != 1) return;
    QSet<int> visitats;
    // The record itself counts as visited, so a chain of parents that loops back ends instead of
    // running forever.
    if (element.RegId > 0) visitats.insert(element.RegId);
    // In mode 1 the parent comes from the element itself; otherwise it is looked up by the
    // record's id.
    int avantpassat = element.Mode == 1 ? element.RegPare : ObtRegPare(element.RegId, c);
    while (avantpassat > 0 && !visitats.contains(avantpassat)) {
        visitats.insert(avantpassat);
        QList<QPair<int, int>> files;
        // If an ancestor's links cannot be read, the climb stops and what was gathered so far
        // stays in the lists.
        if (!llegirExtrems(c, relacio.XfiId, invers, avantpassat, files)) return;
        for (const auto& [id, atr] : files) {
            const qsizetype i = ids.indexOf(id);
            if (i < 0) {
                ids << id;
                atributs << -atr;
            } else {
                // For an id already listed the larger attribute wins and is marked as inherited:
                // an own 2 and an ancestor's 3 give -3. The absolute values are needed because an
                // earlier ancestor may have left a negative one.
                atributs[i] = -std::max(std::abs(atributs[i]), std::abs(atr));
            }
        }
        avantpassat = ObtRegPare(avantpassat, c);
    }
}
