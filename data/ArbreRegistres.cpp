/*
 * Keeps each group of siblings in table reg as a doubly linked chain: RegGran and RegPetit name
 * the elder and younger neighbour, and the parent's RegFill and RegDarrer name the two ends. A
 * routine that moves records opens a change through canvi, reads the affected rows with a Lector,
 * then writes both sides of the links it alters. Errors and refusals gather in the Lector, whose
 * ok() decides at the end whether the change is kept. The last routines work on versions: they
 * find the row in force for a record number and flag superseded rows.
 */
#include "data/ArbreRegistres.h"

#include <QSet>
#include <QString>
#include <optional>

#include "common/Consulta.h"
#include "data/CanviRegistres.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DescriptorsTaula.h"
#include "data/EstructModuls.h"
#include "data/NumeracioRegistres.h"

namespace {

const QString reg = QStringLiteral("reg");

// The tree columns of one row.
struct Nus {
    // str is the module number, which germaArrel needs to decide on top-level chaining; the others
    // are record ids, where 0 means there is none.
    int id = 0, str = 0, pare = 0, fill = 0, darrer = 0, gran = 0, petit = 0;
};

// Reads of one change: a failed statement marks the change failed.
class Lector {
public:
    explicit Lector(TConnexioBD* c) : c_(c) {}

    // The row; nullopt when it is missing or the read failed (then ok() is false).
    std::optional<Nus> nus(int id) {
        TConsulta q(c_);
        q.Param.Camps << QStringLiteral("RegId") << QStringLiteral("RegStr") << QStringLiteral("RegPare")
                      << QStringLiteral("RegFill") << QStringLiteral("RegDarrer") << QStringLiteral("RegGran")
                      << QStringLiteral("RegPetit");
        q.Param.Taules << reg;
        q.Param.Condicions << QStringLiteral("RegId=%1").arg(id);
        if (!q.Executar() || !q.Resultat()) {
            ok_ = false;
            return std::nullopt;
        }
        const TResultat& r = *q.Resultat();
        // A missing row leaves ok_ true, so a caller that gets nullopt has to ask ok() to tell it
        // from a failed read.
        if (r.Eof()) return std::nullopt;
        return Nus{r.Enter(QStringLiteral("RegId")),     r.Enter(QStringLiteral("RegStr")),
                   r.Enter(QStringLiteral("RegPare")),   r.Enter(QStringLiteral("RegFill")),
                   r.Enter(QStringLiteral("RegDarrer")), r.Enter(QStringLiteral("RegGran")),
                   r.Enter(QStringLiteral("RegPetit"))};
    }
    bool posar(int id, const QString& sets) { return posarOn(QStringLiteral("RegId=%1").arg(id), sets); }
    // A failure sticks: ok_ is not set back to true, so callers may ignore the result of a single
    // update and test ok() once at the end. Updates after a failed one are still sent, but answer
    // false too.
    bool posarOn(const QString& condicio, const QString& sets) {
        if (!ferUpdate(reg, sets, condicio, c_)) ok_ = false;
        return ok_;
    }
    bool ok() const { return ok_; }
    // Serves refusals as well as errors: with ok_ cleared, canvi undoes whatever the routine had
    // already written.
    void fallar(const QString& rutina, const QString& detall) {
        InformarRegistres(rutina, QStringLiteral("C00001"), detall);
        ok_ = false;
    }
    TConnexioBD* connexio() const { return c_; }

private:
    TConnexioBD* c_;
    bool ok_ = true;
};

QString set(const char* columna, int valor) { return QLatin1String(columna) + QLatin1Char('=') + QString::number(valor); }

// Is the record the parent itself or one of its ancestors? A parent line
// that loops is reported and counts as yes (the move is refused).
bool ancestre(Lector& l, int registre, int pare, const QString& rutina) {
    // Climbs from the new parent through RegPare. To hang 4 under 9, where 9 hangs from 6 and 6
    // from 4, it visits 9, 6 and 4, meets the record and refuses; otherwise 4 would end up below
    // itself. The climb ends with no at the top level or at a parent without a row.
    QSet<int> vistos;
    for (int p = pare; p != 0;) {
        if (p == registre) {
            l.fallar(rutina, QStringLiteral("El registre %1 no pot penjar de %2, que és a sota seu").arg(registre).arg(pare));
            return true;
        }
        if (vistos.contains(p)) {
            l.fallar(rutina, QStringLiteral("Cicle de pares (RegPare) a partir de %1").arg(pare));
            return true;
        }
        vistos.insert(p);
        const auto n = l.nus(p);
        // A failed read answers yes too, so no move is made on a parent line that could not be
        // checked.
        if (!l.ok()) return true;
        p = n ? n->pare : 0;
    }
    return false;
}

// The real end of a sibling chain; -1 on a loop (reported) or a failed read.
int finalCadena(Lector& l, int inici) {
    // Follows RegPetit: with 3 linked to 8 and 8 to 11, starting at 3 gives 11. The ids already
    // seen stop a chain that turns back on itself. Start 0 gives 0.
    QSet<int> vistos;
    int actual = inici;
    while (actual != 0) {
        if (vistos.contains(actual)) {
            l.fallar(QStringLiteral("DarrerGermaActiu"),
                     QStringLiteral("Cicle de germans (RegPetit) a partir de %1").arg(inici));
            return -1;
        }
        vistos.insert(actual);
        const auto n = l.nus(actual);
        if (!l.ok()) return -1;
        if (!n || n->petit == 0) return actual;
        actual = n->petit;
    }
    return 0;
}

// Among several candidates the lowest RegId wins. Inside this code -1 means a failed query and 0
// no such record, so the result has to be tested before it is used as an id.
int primerArrel(TConnexioBD* c, int modul, int excepte) {
    TConsulta q(c);
    q.Param.Camps << QStringLiteral("RegId");
    q.Param.Taules << reg;
    q.Param.Condicions << QStringLiteral("RegId <> %1").arg(excepte) << QStringLiteral("RegStr = %1").arg(modul)
                       << QStringLiteral("RegEst = 'A'") << QStringLiteral("RegPare = 0")
                       << QStringLiteral("RegGran = 0");
    q.Param.Ordre << QStringLiteral("RegId");
    if (!q.Executar() || !q.Resultat()) return -1;
    return q.Resultat()->Eof() ? 0 : q.Resultat()->Enter(QStringLiteral("RegId"));
}

bool encadenaArrel(int modul) { return modul == 31 || modul == 32 || modul == 3030; }

// The elder sibling a record (or chain) of the module gets at the top level:
// the real end of the module's top-level chain for 31, 32 and 3030, else 0.
// -1 on failure.
int germaArrel(Lector& l, int modul, int excepte) {
    if (!encadenaArrel(modul)) return 0;
    const int primer = primerArrel(l.connexio(), modul, excepte);
    if (primer < 0) {
        l.fallar(QStringLiteral("PrimerRegistreArrel"), QStringLiteral("Mòdul %1").arg(modul));
        return -1;
    }
    return primer == 0 ? 0 : finalCadena(l, primer);
}

// The connection is resolved once, so the Lector reads and writes on the same one that holds the
// change. The body's own answer is combined with ok(), so an update that failed unnoticed still
// prevents saving.
bool canvi(TConnexioBD* c, const std::function<bool(Lector&)>& cos) {
    TConnexioBD* cc = connexioDe(c);
    return ferCanviRegistres(cc, true, [&] {
        Lector l(cc);
        return cos(l) && l.ok();
    }) == TResultatCanvi::Desat;
}

}  // namespace

// With parent 5 whose last child is 9, adding 12 writes RegDarrer=12 on 5, RegPetit=12 on 9, and
// RegPare=5 and RegGran=9 on 12. The record's former neighbours and its own RegPetit are not
// touched, so it must be out of any chain beforehand, as TreureRegistreArbre leaves it.
bool AfegirRegistreArbre(int registre, int pare, TConnexioBD* connexio) {
    return canvi(connexio, [&](Lector& l) {
        const QString rutina = QStringLiteral("AfegirRegistreArbre");
        const auto r = l.nus(registre);
        if (!r) return false;
        int p = pare, e = 0;
        if (p != 0) {
            const auto np = l.nus(p);
            if (!l.ok()) return false;
            if (!np) {
                p = 0;
            } else {
                if (ancestre(l, registre, p, rutina)) return false;
                e = np->darrer;
                // Without this stop a record that is already the last child would become its own
                // elder sibling.
                if (e == registre) return l.fallar(rutina, QStringLiteral("%1 ja és fill de %2").arg(registre).arg(p)), false;
                // A parent without a last child has no children yet, so the record becomes both
                // its first and its last.
                l.posar(p, set("RegDarrer", registre) + (e == 0 ? QLatin1Char(',') + set("RegFill", registre) : QString()));
            }
        } else {
            e = germaArrel(l, r->str, registre);
            if (e < 0) return false;
            // The record is excluded only as the start of the chain, so it can still turn up as
            // its end: with 3 linked to 8, adding 8 starts at 3 and arrives at 8.
            if (e == registre) return l.fallar(rutina, QStringLiteral("%1 ja és a la cadena").arg(registre)), false;
        }
        if (e != 0) l.posar(e, set("RegPetit", registre));
        l.posar(registre, set("RegPare", p) + QLatin1Char(',') + set("RegGran", e));
        return l.ok();
    });
}

// Putting 12 after 7 in the chain 7, 9 sets RegPetit of 7 and RegGran of 9 to 12, gives 12 the
// neighbours 7 and 9, and answers 9. Before a sibling the same steps run with the two directions
// swapped. As in AfegirRegistreArbre, the record's old links elsewhere are not undone here.
int InserirGermaRegistre(int registre, int germa, bool despres, TConnexioBD* connexio) {
    int resultat = 0;
    bool trobat = true;
    const bool ok = canvi(connexio, [&](Lector& l) {
        const QString rutina = QStringLiteral("InserirGermaRegistre");
        const auto s = l.nus(germa);
        if (!s) return trobat = false, l.ok();
        const int p = s->pare;
        const int n = despres ? s->petit : s->gran;
        // Covers a record that already stands on the requested side, which would otherwise be
        // linked to itself.
        if (registre == germa || registre == n)
            return l.fallar(rutina, QStringLiteral("%1 no pot anar al costat de si mateix").arg(registre)), false;
        // The answer is false either way; the test of ok() only keeps a failed read from being
        // reported as a missing record.
        if (!l.nus(registre)) return l.ok() && (l.fallar(rutina, QStringLiteral("No existeix %1").arg(registre)), false);
        if (p != 0 && ancestre(l, registre, p, rutina)) return false;
        l.posar(germa, set(despres ? "RegPetit" : "RegGran", registre));
        if (p != 0) {
            const auto np = l.nus(p);
            // The parent's end pointer moves only when the sibling was that end; an insertion in
            // the middle leaves the parent row alone.
            if (np && (despres ? np->darrer : np->fill) == germa) l.posar(p, set(despres ? "RegDarrer" : "RegFill", registre));
        }
        l.posar(registre, set("RegPare", p) + QLatin1Char(',') +
                              (despres ? set("RegGran", germa) + QLatin1Char(',') + set("RegPetit", n)
                                       : set("RegGran", n) + QLatin1Char(',') + set("RegPetit", germa)));
        if (n != 0) l.posar(n, set(despres ? "RegGran" : "RegPetit", registre));
        resultat = n;
        return l.ok();
    });
    if (!trobat) return 0;
    return ok ? resultat : -1;
}

// The links are read first, because the row is then cleared or deleted and the neighbours are
// joined from the values read. Taking 8 out of 7, 8, 9 links 7 and 9 to each other. The children's
// RegPare is not changed in either case.
bool TreureRegistreArbre(int registre, bool esborrar, TConnexioBD* connexio) {
    return canvi(connexio, [&](Lector& l) {
        const auto r = l.nus(registre);
        if (!r) return false;
        if (esborrar) {
            if (!ferDelete(reg, QStringLiteral("RegId=%1").arg(registre), l.connexio())) return false;
        } else {
            l.posar(registre, QStringLiteral("RegPare=0,RegGran=0,RegPetit=0"));
        }
        // Only a record at an end of the chain concerns the parent. Removing the first of 7, 8
        // sets RegFill=8; removing an only child sets both RegFill and RegDarrer to 0.
        if (r->pare != 0 && (r->gran == 0 || r->petit == 0)) {
            QStringList sets;
            if (r->gran == 0) sets << set("RegFill", r->petit);
            if (r->petit == 0) sets << set("RegDarrer", r->gran);
            l.posar(r->pare, sets.join(QLatin1Char(',')));
        }
        if (r->gran != 0) l.posar(r->gran, set("RegPetit", r->petit));
        if (r->petit != 0) l.posar(r->petit, set("RegGran", r->gran));
        return l.ok();
    });
}

bool SubstituirRegistreArbre(int nou, int antic, TConnexioBD* connexio) {
    return canvi(connexio, [&](Lector& l) {
        const auto o = l.nus(antic);
        if (!o) return false;
        // With no links there is no place to hand over, and the new record's row is left as it is.
        if (o->pare == 0 && o->fill == 0 && o->darrer == 0 && o->gran == 0 && o->petit == 0) return true;
        l.posar(antic, QStringLiteral("RegPare=0,RegFill=0,RegDarrer=0,RegGran=0,RegPetit=0"));
        l.posar(nou, set("RegPare", o->pare) + QLatin1Char(',') + set("RegFill", o->fill) + QLatin1Char(',') +
                         set("RegDarrer", o->darrer) + QLatin1Char(',') + set("RegGran", o->gran) + QLatin1Char(',') +
                         set("RegPetit", o->petit));
        if (o->pare != 0) {
            // The extra condition makes each update apply only if the parent still names the old
            // record at that end, so a middle child changes nothing there.
            l.posarOn(QStringLiteral("RegId=%1 AND RegFill=%2").arg(o->pare).arg(antic), set("RegFill", nou));
            l.posarOn(QStringLiteral("RegId=%1 AND RegDarrer=%2").arg(o->pare).arg(antic), set("RegDarrer", nou));
        }
        if (o->gran != 0) l.posar(o->gran, set("RegPetit", nou));
        if (o->petit != 0) l.posar(o->petit, set("RegGran", nou));
        // Every child names its parent, so all of them are redirected, not just the two ends.
        l.posarOn(QStringLiteral("RegPare=%1").arg(antic), set("RegPare", nou));
        return l.ok();
    });
}

// The children move as one block, so only its outer links change. If 5 has children 7 and 8, and 7
// has 20 and 21, the result under 5 is 7, 8, 20, 21: RegDarrer of 5 becomes 21, RegPetit of 8
// becomes 20 and RegGran of 20 becomes 8.
bool PujarFillsRegistre(int registre, TConnexioBD* connexio) {
    return canvi(connexio, [&](Lector& l) {
        const auto r = l.nus(registre);
        if (!r) return false;
        if (r->fill == 0) return true;
        int p = r->pare;
        const int f = r->fill, d = r->darrer;
        l.posarOn(QStringLiteral("RegPare=%1").arg(registre), set("RegPare", p));
        l.posar(registre, QStringLiteral("RegFill=0,RegDarrer=0"));
        int e = 0;
        if (p != 0) {
            const auto np = l.nus(p);
            if (!np) {
                if (!l.ok()) return false;
                p = 0;
                // The parent has no row, so the children just given its id go to the top level,
                // along with any other row still naming it, the record itself included.
                l.posarOn(QStringLiteral("RegPare=%1").arg(r->pare), set("RegPare", 0));
            } else {
                e = np->darrer;
                l.posar(p, set("RegDarrer", d) + (e == 0 ? QLatin1Char(',') + set("RegFill", f) : QString()));
            }
        }
        if (p == 0) {
            const auto nf = l.nus(f);
            if (!nf) return l.ok() && (l.fallar(QStringLiteral("PujarFillsRegistre"),
                                                QStringLiteral("No existeix el fill %1").arg(f)), false);
            // The first child is excluded because it now has RegPare 0 and no elder sibling, and
            // could be picked as the start of the chain it is to be added to.
            e = germaArrel(l, nf->str, f);
            if (e < 0) return false;
        }
        if (e != 0) l.posar(e, set("RegPetit", f));
        l.posar(f, set("RegGran", e));
        return l.ok();
    });
}

// A failed query also gives 0, because the internal -1 is raised to 0.
int PrimerRegistreArrel(int modul, int excepte, TConnexioBD* connexio) {
    return std::max(0, primerArrel(connexioDe(connexio), modul, excepte));
}

int DarrerGermaActiu(int inici, TConnexioBD* connexio) {
    Lector l(connexioDe(connexio));
    return finalCadena(l, inici);
}

int ObtRegPare(int registre, TConnexioBD* connexio) {
    Lector l(connexioDe(connexio));
    const auto n = l.nus(registre);
    return n ? n->pare : 0;
}

// States other than A and D lead to a search by the row's own module, number, base and type, so
// the answer may be a different id.
int RegistreVigent(int registre, int modul) {
    if (registre == 0 || !EsTipusRegistre(modul)) return registre;
    const auto r = RegistreRecarregat(registre);
    if (!r) return -1;
    if (r->RegEst == QLatin1String("A") || r->RegEst == QLatin1String("D")) return registre;
    return CercarRegPerNum(r->RegStr, r->RegNum, r->RegBase, r->RegTip);
}

// The type narrows the search only when it is not 0 and the module's StrUni is T. Rows come by
// descending RegId: with 40 superseded, 57 and 63, the answer is 63. A failed query gives -1 as
// well.
int CercarRegPerNum(int modul, int numero, int base, int tipus, TConnexioBD* connexio) {
    bool perTipus = false;
    if (tipus != 0) {
        const TEstructModuls* e = marc().estructModuls.get();
        const TModul* m = e ? e->Modul(modul) : nullptr;
        perTipus = m && m->StrUni == QLatin1Char('T');
    }
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("RegId");
    q.Param.Taules << reg;
    q.Param.Condicions << QStringLiteral("RegStr  = %1").arg(modul) << QStringLiteral("RegNum  = %1").arg(numero)
                       << QStringLiteral("RegBase = %1").arg(base) << QStringLiteral("RegEst  <> 'X'");
    if (perTipus) q.Param.Condicions << QStringLiteral("RegTip=%1").arg(tipus);
    q.Param.Ordre << QStringLiteral("RegId");
    q.Param.Direccions = QStringLiteral("D");
    if (!q.Executar() || !q.Resultat() || q.Resultat()->Eof()) return -1;
    return q.Resultat()->Enter(QStringLiteral("RegId"));
}

// The old row stays in the table, with RegPos pointing to its successor; state X is what makes
// CercarRegPerNum pass over it.
bool EliminarRegistre(int nova, int antiga, TConnexioBD* connexio) {
    return ActualitzarMestre(antiga,
                             {QStringLiteral("RegEst = 'X'"), QStringLiteral("RegPos = %1").arg(nova),
                              QStringLiteral("RegMod = :Ara"), QStringLiteral("RegBlo = 'B'")},
                             {}, connexio);
}
