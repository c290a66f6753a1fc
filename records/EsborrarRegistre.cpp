#include "records/EsborrarRegistre.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "data/CanviRegistres.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DescriptorsTaula.h"
#include "data/DuplicacioRegistre.h"
#include "data/EstructModuls.h"
#include "data/FitxesObertes.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/InterficieUsuari.h"
#include "data/RegistreReg.h"
#include "data/Tau.h"
#include "data/TaulaPag.h"
#include "data/Transaccio.h"
#include "data/ValorsTaula.h"
#include "data/VinclesRelacio.h"
#include "records/ServeisLlistes.h"
#include "roster/Grups.h"
#include "roster/ServeiRegistres.h"

namespace {

constexpr int KModulAgents = 3028;
constexpr int KModulPersones = 3002;
constexpr int KModulGrups = 3030;
constexpr int KModulCalendaris = 3034;
constexpr int KModulTorns = 3105;
constexpr int KModulClasses = 3106;
constexpr int KModulAssignacions = 3219;
constexpr int KModulRotacions = 3224;

// A rotation's day on a shift.
constexpr int VincleDiaTorn = 3224;

constexpr int VincleAgent = 3523;
constexpr int VincleGrup = 3506;
constexpr int VincleRotacio = 3531;

// What the checks decided: the assignments to remove with the record, and
// a shift's own one-day rotations, which go with it when it is deleted.
struct Pla {
    QList<int> assignacions;
    QList<int> rotacionsPropies;
};

// Refusals are said once no change of the record routines is open (a card
// deleting its record holds one until it ends).
void refusar(int literal) { AvisarUsuari(TextLiteral(literal)); }

TQuaAssig* assignacionsModul(int modul) {
    TGrups* g = marc().grups;
    return g && g->Assignacions() ? g->Assignacions()->ModulPerId(modul) : nullptr;
}

// The active assignments linked to the record by the link type that the
// removal leaves without purpose: through an agent or group link, those
// without any other active target; through a rotation link, all of them.
QList<int> assignacionsVinculades(int tipus, int registre) {
    QList<int> resultat;
    for (int a : LlistaVinclesOrigen(tipus, registre, QStringLiteral("RegEst='A'"))) {
        if (tipus == VincleRotacio) {
            resultat << a;
        } else if (tipus == VincleAgent || tipus == VincleGrup) {
            QList<int> agents = LlistaVinclesDesti(VincleAgent, a, true);
            QList<int> grups = LlistaVinclesDesti(VincleGrup, a, true);
            agents.removeOne(registre);
            grups.removeOne(registre);
            if (agents.isEmpty() && grups.isEmpty()) resultat << a;
        }
    }
    return resultat;
}

// The active records linked to or from the record by active links of a
// type: with desti, the destinations of its links, else the origins of the
// links to it. None when the read failed.
std::optional<QList<int>> vinclesActius(int tipus, int registre, bool desti) {
    const QString propi = desti ? QStringLiteral("XnoOri") : QStringLiteral("XnoDst");
    const QString altre = desti ? QStringLiteral("XnoDst") : QStringLiteral("XnoOri");
    TConsulta q(connexioDe(nullptr));
    q.Param.Camps << altre;
    q.Param.Taules << QStringLiteral("xno") << QStringLiteral("reg");
    q.Param.CampsUnio << altre << QStringLiteral("RegId");
    q.Param.Unions << QStringLiteral("I0011");
    q.Param.Condicions << QStringLiteral("XnoXfi = :_Xfi") << propi + QStringLiteral(" = :_Reg")
                       << QStringLiteral("XnoEst = 0") << QStringLiteral("RegEst = 'A'");
    q.AfegirParametre(QStringLiteral("_Xfi"), QString::number(tipus), QLatin1Char('I'));
    q.AfegirParametre(QStringLiteral("_Reg"), QString::number(registre), QLatin1Char('I'));
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    QList<int> ids;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
        if (const int id = r->Enter(altre); !ids.contains(id)) ids << id;
    return ids;
}

// A shift is used when a rotation other than its own has a day on it, in
// the roster model or in the database; its own rotations are noted in the
// plan. A failed read counts as a use: the shift may be in use. This holds
// for a deactivation too: the model holds no inactive shift, so the other
// rotation would show a free day where the shift was.
bool tornUsat(int torn, Pla& pla) {
    const auto propies = vinclesActius(TipusVincleRotacioPropia(KModulTorns), torn, true);
    const auto ambDia = vinclesActius(VincleDiaTorn, torn, false);
    if (!propies || !ambDia) return true;
    TGrups* g = marc().grups;
    const TLlistaRotacions* rot = g && g->Cicles() ? g->Cicles()->Rotacions(KModulTorns) : nullptr;
    if (rot && !rot->AmbTorn(torn, false).isEmpty()) return true;
    for (int r : *ambDia)
        if (!propies->contains(r)) return true;
    pla.rotacionsPropies = *propies;
    return false;
}

// What goes with a shift that is deleted, in its change: its own one-day
// rotations, deleted for good whatever the rotations' removal letter, and
// the slot records that only the shift links to.
bool suprimirPropisTorn(int torn, const QList<int>& rotacions) {
    const QList<TTaulaSupressio> taules = TaulesSupressioModul(KModulRotacions);
    for (int r : rotacions) {
        TDefElement e = DefElementSupressio(KModulRotacions, r);
        e.ModEli = QLatin1Char('S');
        if (!SuprimirRegistre(-1, taules, e)) return false;
    }
    TServeiRegistres servei(marc().detReg.get(), connexioDe(nullptr));
    TTorn horaris(nullptr, marc().literals.get(), nullptr, &servei);
    horaris.TorId = torn;
    return horaris.EsborrarHoraris();
}

// The active links that make a shift what it is: to its work and rest slot
// records, to its own rotations and from them (their day on it). None when
// the read failed.
std::optional<QList<int>> vinclesPropisTorn(int torn, const QList<int>& rotacions) {
    QString propis = QStringLiteral("(XnoOri = :_Tor AND XnoXfi IN (%1,%2,%3))")
                         .arg(VincleHorariTreball)
                         .arg(VincleHorariDescans)
                         .arg(TipusVincleRotacioPropia(KModulTorns));
    if (!rotacions.isEmpty()) {
        QStringList ids;
        for (int r : rotacions) ids << QString::number(r);
        propis += QStringLiteral(" OR (XnoDst = :_Desti AND XnoXfi = %1 AND XnoOri IN (%2))")
                      .arg(VincleDiaTorn)
                      .arg(ids.join(QLatin1Char(',')));
    }
    TConsulta q(connexioDe(nullptr));
    q.Param.Camps << QStringLiteral("XnoId");
    q.Param.Taules << QStringLiteral("xno");
    q.Param.Condicions << QStringLiteral("XnoEst = 0") << QLatin1Char('(') + propis + QLatin1Char(')');
    q.AfegirParametre(QStringLiteral("_Tor"), QString::number(torn), QLatin1Char('I'));
    if (!rotacions.isEmpty()) q.AfegirParametre(QStringLiteral("_Desti"), QString::number(torn), QLatin1Char('I'));
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    QList<int> ids;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) ids << r->Enter(QStringLiteral("XnoId"));
    return ids;
}

// A shift deactivated or reactivated keeps what is its own: the removal
// withdraws the record's links, and those that make the shift (its slots,
// its own rotation) are given back in the same change, as they were, so the
// shift comes back whole when it is reactivated.
bool suprimirConservantPropisTorn(const QList<TTaulaSupressio>& taules, const TDefElement& torn,
                                  const QList<int>& rotacions) {
    const std::optional<QList<int>> propis = vinclesPropisTorn(torn.RegId, rotacions);
    if (!propis) return false;
    if (!SuprimirRegistre(-1, taules, torn)) return false;
    if (propis->isEmpty()) return true;
    QStringList ids;
    for (int v : *propis) ids << QString::number(v);
    return ferUpdate(QStringLiteral("xno"), QStringLiteral("XnoEst=0"),
                     QStringLiteral("XnoId IN (%1)").arg(ids.join(QLatin1Char(','))));
}

// A shift's own rotation reads its days again, as the shift list now holds
// the shift or not (a shift the list does not hold is a free day).
void rellegirRotacioPropia(TGrups& g, int torn) {
    if (TLlistaRotacions* rotacions = g.Cicles()->Rotacions(KModulTorns))
        if (TRotacio* r = rotacions->RotacioDeTorn(torn)) r->LlegirText();
}

// The module's rules; false (said to the user) when one refuses.
bool comprovar(const TDefElement& e, Pla& pla) {
    const int r = e.RegId;
    switch (e.Modul) {
    case KModulAgents:
        pla.assignacions = assignacionsVinculades(VincleAgent, r);
        return true;
    case KModulGrups:
        if (TQuaAssig* q = assignacionsModul(KModulGrups); q && !q->AmbTorn(r).isEmpty()) {
            refusar(30493);
            return false;
        }
        pla.assignacions = assignacionsVinculades(VincleGrup, r);
        return true;
    case KModulCalendaris: {
        const int usos = ComptarFiles(QStringLiteral("xno"), QStringLiteral("*"),
                                      TCondicio(QStringLiteral("XnoDst = %1 AND XnoEst = 0 AND XnoXfi <> 3057 AND "
                                                               "XnoXfi <> 3058")
                                                    .arg(r)));
        // A failed read refuses too: the calendar may be in use.
        if (usos != 0) {
            refusar(30356);
            return false;
        }
        return true;
    }
    case KModulTorns: {
        if (tornUsat(r, pla)) {
            refusar(30360);
            return false;
        }
        if (TQuaAssig* q = assignacionsModul(KModulTorns); q && !q->AmbTorn(r).isEmpty()) {
            refusar(30493);
            return false;
        }
        return true;
    }
    case KModulRotacions: {
        TGrups* g = marc().grups;
        if (const TRotacio* rotacio = g && g->Cicles() ? g->Cicles()->Rotacio(r) : nullptr)
            if (TQuaAssig* q = assignacionsModul(rotacio->RotMod); q && !q->AmbRotacio(r).isEmpty()) {
                refusar(30493);
                return false;
            }
        pla.assignacions = assignacionsVinculades(VincleRotacio, r);
        return true;
    }
    default:
        return true;
    }
}

// The memory of one reactivated record, once the database change stands:
// what the removal took out of the roster model and the caches comes back
// as the database now holds it.
void recarregarMemoria(int modul, int registre) {
    TGrups* g = marc().grups;
    switch (modul) {
    case KModulPersones:
        ActualitzarPersonaDocument(registre);
        break;
    case KModulAgents:
        if (g) g->RecarregarAgent(registre, 0);
        break;
    case KModulGrups:
        if (g) g->RecarregarGrup(registre);
        break;
    case KModulCalendaris:
        if (g) g->RecarregarCalendari(registre);
        break;
    case KModulTorns:
        if (g) {
            g->RecarregarTorn(registre);
            rellegirRotacioPropia(*g, registre);
        }
        break;
    case KModulClasses:
        if (g) {
            g->Torns()->CarregarUn(registre);
            g->MarcarCanvi();
        }
        break;
    case KModulAssignacions:
        if (g) {
            g->Assignacions()->TreureMultiple(registre);
            g->Assignacions()->CarregarMultiples(registre);
            g->MarcarCanvi();
        }
        break;
    case KModulRotacions:
        if (g) g->RecarregarRotacio(registre);
        break;
    default:
        break;
    }
}

// The memory of one removed record (deleted for good, or deactivated), once
// the database change stands.
void actualitzarMemoria(int modul, int registre, int finestra, bool esborrat) {
    TGrups* g = marc().grups;
    switch (modul) {
    case 1:
        // The change deleted its rows of "pag": memory follows, nothing is written.
        if (finestra > 0 && marc().taulaPag) marc().taulaPag->TreurePaginesFinestra(finestra);
        break;
    case KModulPersones:
        if (marc().memoria) marc().memoria->persones.treureValor(registre);
        break;
    case KModulAgents:
        if (g) g->TreureAgent(registre);
        break;
    case KModulGrups:
        if (g) g->TreureGrup(registre);
        break;
    case KModulCalendaris:
        if (g) g->TreureCalendari(registre);
        break;
    case KModulTorns:
        // A deactivated shift keeps its own rotation, which stays in the
        // model as the database holds it.
        if (g) {
            g->TreureTorn(registre, esborrat);
            if (!esborrat) rellegirRotacioPropia(*g, registre);
        }
        break;
    case KModulClasses:
        if (g) {
            g->Torns()->TreureClasse(registre);
            g->MarcarCanvi();
        }
        break;
    case KModulAssignacions:
        if (g) {
            g->Assignacions()->TreureMultiple(registre);
            g->MarcarCanvi();
        }
        break;
    case KModulRotacions:
        if (g) g->TreureRotacio(registre);
        break;
    default:
        break;
    }
}

}  // namespace

QList<TTaulaSupressio> TaulesSupressioModul(int modul) {
    TLlistaTau taules;
    ClassesPaginesModul(modul, taules);
    QList<TTaulaSupressio> r;
    for (const TTau* t : taules) r.append({t->TauNom, t->TauCla, t->TauLidAlt});
    return r;
}

TDefElement DefElementSupressio(int modul, int registre) {
    TDefElement e;
    e.Modul = modul;
    e.RegId = registre;
    e.Estat = ValorTextTaula(QStringLiteral("reg"), QStringLiteral("RegEst"),
                             TCondicio(QStringLiteral("RegId = %1").arg(registre)));
    if (marc().estructModuls) {
        const QString eli = marc().estructModuls->ValorText(modul, QStringLiteral("StrEli"));
        if (!eli.isEmpty()) e.ModEli = eli.at(0);
    }
    return e;
}

std::function<bool(int)>& tancadorFitxes() {
    static std::function<bool(int)> tancador = [](int registre) {
        return BuscarFitxaOberta(registre, true, QChar(), false, 0) < 0;
    };
    return tancador;
}

std::optional<bool> SupressioDesada(const TDefElement& element) {
    TConsulta q(connexioDe(nullptr));
    q.Param.Camps << QStringLiteral("RegEst");
    q.Param.Taules << QStringLiteral("reg");
    q.Param.Condicions << QStringLiteral("RegId = :_Id");
    q.AfegirParametre(QStringLiteral("_Id"), QString::number(element.RegId), QLatin1Char('I'));
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    return q.Resultat()->Eof() || q.Resultat()->Text(QStringLiteral("RegEst")) != element.Estat;
}

void RellegirRegistreMemoria(int modul, int registre) {
    recarregarMemoria(modul, registre);
    if (TLlistaReg* cache = marc().llistaReg.get()) cache->Registre(registre, true);
}

bool RellegirRegistresEscrits(const QList<int>& registres) {
    QList<QPair<int, int>> llegits;
    for (int id : registres) {
        TLecturaFila lectura = TLecturaFila::NoHiEs;
        const std::optional<TRegistreReg> r = RegistreRecarregat(id, &lectura);
        if (lectura == TLecturaFila::Fallada) return false;
        if (r) {
            RellegirRegistreMemoria(r->RegStr, id);
        } else if (TGrups* g = marc().grups) {
            // Gone (the change deleted it): its row no longer says its
            // module, the roster model that still holds it does.
            if (const int modul = g->ModulRegistre(id)) actualitzarMemoria(modul, id, 0, true);
        }
        llegits.append({r ? r->RegStr : 0, id});
    }
    if (TServeisLlistes* s = serveisLlistes(); s && !llegits.isEmpty()) s->RegistresRellegits(llegits);
    return true;
}

bool EsborrarRegistre(const QList<TTaulaSupressio>& taules, const TDefElement& element, bool tancarFitxa,
                      bool* incert, std::function<void(bool fet)> rellegit, QString noDesat) {
    if (incert) *incert = false;
    Pla pla;
    if (!comprovar(element, pla)) return false;
    if (tancarFitxa && tancadorFitxes() && !tancadorFitxes()(element.RegId)) return false;

    const EfecteSupressio efecte = EfecteSuprimir(element);
    // Deactivated or deleted for good, the record leaves the roster model
    // and the caches; a reactivated one keeps its window's pages.
    const bool treure = efecte == EfecteSupressio::Desactivar || efecte == EfecteSupressio::Esborrar;
    const int finestra = element.Modul == 1 && treure ? FitFitPerId(element.RegId) : 0;
    const QList<TTaulaSupressio> taulesAssignacio =
        pla.assignacions.isEmpty() ? QList<TTaulaSupressio>() : TaulesSupressioModul(KModulAssignacions);
    // A shift deleted for good takes what is its own with it; one
    // deactivated or reactivated keeps it as it is.
    const bool esborrat = efecte == EfecteSupressio::Esborrar;
    const bool torn = element.Modul == KModulTorns;
    const bool tornConservat =
        torn && (efecte == EfecteSupressio::Desactivar || efecte == EfecteSupressio::Reactivar);
    TCapturaErrorsFil captura;
    TConnexioBD* connexio = connexioDe(nullptr);
    // Memory follows once the change stands: at once, or when the change the
    // caller holds (a card deleting its record) is committed, or once a
    // change whose COMMIT got no reply is read back as stored (the record's
    // state tells).
    const QList<int> assignacions = pla.assignacions;
    const int modul = element.Modul, registre = element.RegId;
    const auto memoria = [assignacions, modul, registre, finestra, treure, esborrat, efecte] {
        for (int a : assignacions) actualitzarMemoria(KModulAssignacions, a, 0, true);
        if (treure) actualitzarMemoria(modul, registre, finestra, esborrat);
        else if (efecte == EfecteSupressio::Reactivar) recarregarMemoria(modul, registre);
    };
    // The connection's opening once the change has begun: opened again on
    // the way, it was lost during the change.
    std::optional<int> generacio;
    const TResultatCanvi resultat = ferCanviRegistres(nullptr, true, [&] {
        RellegirSiIncert(connexio, TRelectura([element, memoria, rellegit] {
            const std::optional<bool> desada = SupressioDesada(element);
            if (!desada) return TResultatCanvi::Incert;
            if (*desada) memoria();
            if (rellegit) rellegit(*desada);
            return *desada ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
        }, noDesat));
        if (connexio) generacio = connexio->generacio();
        for (int a : pla.assignacions)
            if (!SuprimirRegistre(-1, taulesAssignacio, DefElementSupressio(KModulAssignacions, a))) return false;
        if (torn && esborrat && !suprimirPropisTorn(element.RegId, pla.rotacionsPropies)) return false;
        if (!(tornConservat ? suprimirConservantPropisTorn(taules, element, pla.rotacionsPropies)
                            : SuprimirRegistre(-1, taules, element)))
            return false;
        if (finestra > 0 && !ferDelete(QStringLiteral("pag"), QStringLiteral("PagFin = %1").arg(finestra)))
            return false;
        return true;
    });
    if (resultat != TResultatCanvi::Desat) {
        // Lost while its COMMIT ran: the user has been told that it may have
        // been stored, and it is read back.
        if (resultat == TResultatCanvi::Incert) {
            if (incert) *incert = true;
            return false;
        }
        // The routines reported the failure; the user is told why too. A
        // lost connection has been told by the connection in the user's
        // words: the driver's own words stay in the error log.
        const bool perduda =
            connexio && (connexio->perduda() || (generacio && *generacio != connexio->generacio()));
        const QString motiu = captura.missatge();
        if (!captura.treure().isEmpty() && !perduda)
            AvisarUsuari(TextLiteral(LiteralEsborratFallit) + QStringLiteral("\n") + motiu);
        return false;
    }
    AlAcabarCanvi(connexio, [memoria](bool confirmat) {
        if (confirmat) memoria();
    });
    return true;
}

void RecarregarCalendariCopiat(int calendari) {
    if (TGrups* g = marc().grups) g->RecarregarCalendari(calendari);
}

void InstalarRecarregaCalendari() { marc().recarregarCalendari = RecarregarCalendariCopiat; }

bool CarregarAgentCopiat(const TDefElement& element) {
    if (element.Modul == KModulAgents)
        if (TGrups* g = marc().grups) g->Agents()->Recarregar(element.RegId);
    return true;
}

void CarregarRegistreCopiat(const TDefElement& element) {
    // The lists of shifts, rotations and cycle assignments read the roster
    // model: a copy joins it as a reactivated record comes back.
    if (element.Modul == KModulTorns || element.Modul == KModulRotacions || element.Modul == KModulAssignacions)
        recarregarMemoria(element.Modul, element.RegId);
    else CarregarAgentCopiat(element);
}
