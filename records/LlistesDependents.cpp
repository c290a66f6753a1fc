/*
 * Keeps related combos consistent by reading each choice as an element id and asking the
 * value-list cache which elements go together. AparellarCombos builds the pair list that the other
 * functions take, whole or one pair at a time; nothing is stored between calls. FiltrarDependent
 * carries a choice from master to dependent and DeduirMestre carries it back.
 * ComprovarDependencies combines both directions into a verdict and reaches the user only through
 * the callbacks in its entorn argument.
 */
#include "records/LlistesDependents.h"

#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"

#include <QSet>
#include <QSignalBlocker>

QList<TComboBox*> AparellarCombos(const QList<TCandidatDependent>& candidats, const TLlistesDesp& llistes,
                                  QList<TParellDependent>& parells) {
    QList<TComboBox*> units;
    // Tests both orientations because two own candidates meet twice in the loops below, once from
    // each side. Pairs already in parells when the call starts count too.
    const auto aparellats = [&parells](const TComboBox* a, const TComboBox* b) {
        for (const TParellDependent& p : parells)
            if ((p.mestre == a && p.dependent == b) || (p.mestre == b && p.dependent == a)) return true;
        return false;
    };
    for (const TCandidatDependent& c : candidats) {
        if (!c.propi || c.llista <= 0 || !c.combo) continue;
        for (const TCandidatDependent& o : candidats) {
            if (o.combo == c.combo || !o.combo || o.llista == c.llista) continue;
            const TRelacioLlistes* rel = llistes.Dependencia(c.llista, o.llista);
            if (!rel || aparellats(c.combo, o.combo)) continue;
            // The relation's origin sets the roles, not the loop order. With a relation from list
            // 5 to list 9 and c on list 9, o becomes the master and c the dependent.
            const bool cMestre = rel->origen == c.llista;
            TParellDependent p;
            p.mestre = cMestre ? c.combo : o.combo;
            p.dependent = cMestre ? o.combo : c.combo;
            p.llistaMestre = cMestre ? c.llista : o.llista;
            p.llistaDependent = cMestre ? o.llista : c.llista;
            p.marcaA = rel->primer;
            p.marcaB = rel->segon;
            parells << p;
            if (!units.contains(c.combo)) units << c.combo;
        }
    }
    return units;
}

QList<TParellDependent> ParellsDeCombo(const QList<TParellDependent>& parells, const TComboBox* combo) {
    QList<TParellDependent> r;
    for (const TParellDependent& p : parells)
        if (p.mestre == combo || p.dependent == combo) r << p;
    return r;
}

namespace {
// The element chosen in a combo; 0 when none.
int elementTriat(TComboBox* combo) {
    // A row without a positive id also reads as 0, so callers have a single test for no choice.
    if (!combo || combo->currentIndex() < 0) return 0;
    const int id = idElement(combo, combo->currentIndex());
    return id > 0 ? id : 0;
}
}  // namespace

bool FiltrarDependent(const TParellDependent& p, const TLlistesDesp& llistes) {
    if (!p.mestre || !p.dependent) return false;
    // Both ids are read before the refill, which rebuilds the items the dependent's choice rests
    // on.
    const int m = elementTriat(p.mestre);
    const int d = elementTriat(p.dependent);
    TComboBox* dep = p.dependent;
    // Holds back the dependent's own signals until the function returns, so the refill, removals
    // and reselection do not trigger its handlers. The caller learns of a lost choice from the
    // return value.
    const QSignalBlocker bloqueig(dep);
    omplirCombo(dep);
    if (m != 0) {
        const QList<int>* permesos = llistes.ElementsDependents(m, p.llistaDependent);
        // The set works in two opposite ways. For elements 1 to 4, a master allowing 2 and 3
        // leaves just those; a master allowing none, in a list where 2 and 3 are restricted,
        // leaves 1 and 4.
        const bool ambPermesos = permesos && !permesos->isEmpty();
        const QList<int> restringitsLlista = ambPermesos ? QList<int>() : llistes.ElementsLlista(p.llistaMestre, p.llistaDependent);
        const QSet<int> conjunt = ambPermesos ? QSet<int>(permesos->begin(), permesos->end())
                                              : QSet<int>(restringitsLlista.begin(), restringitsLlista.end());
        // Items leave a run at a time, from the end.
        const auto treure = [&](int i) {
            const bool hiEs = conjunt.contains(idElement(dep, i));
            return ambPermesos ? !hiEs : hiEs;
        };
        // Going backwards keeps the indexes still to be visited valid. If rows 2 to 4 of six must
        // go, fi stops at 4, inici moves down to 2, three rows leave in one call and the loop
        // resumes at row 1.
        for (int fi = dep->count() - 1; fi >= 0; --fi) {
            if (!treure(fi)) continue;
            int inici = fi;
            while (inici > 0 && treure(inici - 1)) --inici;
            dep->model()->removeRows(inici, fi - inici + 1, dep->rootModelIndex());
            fi = inici;
        }
    }
    if (d == 0) {
        // Cleared explicitly, as refilling a combo can leave a row current that nobody chose.
        dep->setCurrentIndex(-1);
        return false;
    }
    seleccionarPerId(dep, d);
    // If d was among the removed rows the combo cannot show it, so the id read back differs.
    return elementTriat(dep) != d;
}

bool DeduirMestre(const TParellDependent& p, const TLlistesDesp& llistes) {
    if (!p.mestre || !p.dependent) return false;
    // Tests the index rather than the id: a master resting on a row without a positive id counts
    // as filled and is not overwritten.
    if (p.mestre->currentIndex() >= 0) return false;
    const int d = elementTriat(p.dependent);
    if (d == 0) return false;
    const QList<int>* origens = llistes.ElementsOrigen(d, p.llistaMestre);
    if (!origens || origens->size() != 1) return false;
    seleccionarPerId(p.mestre, origens->first());
    return p.mestre->currentIndex() >= 0;
}

int ObjecteComboEnllac(const QList<TParellDependent>& parells, const TComboBox* combo) {
    for (const TParellDependent& p : parells)
        if (p.dependent == combo) return elementTriat(p.mestre);
    return 0;
}

// Stops at the first refused pair. Masters deduced up to that point keep their new choice.
bool ComprovarDependencies(TComboBox* combo, const QList<TParellDependent>& parells, const TLlistesDesp& llistes,
                           const TEntornDependencies& entorn) {
    for (const TParellDependent& p : parells) {
        if (p.dependent != combo || !p.mestre) continue;
        const int d = elementTriat(p.dependent);
        if (d == 0) continue;
        const QList<int>* trobats = llistes.ElementsOrigen(d, p.llistaMestre);
        // A null answer becomes an empty list, so that having no origin takes one form in the
        // tests below.
        const QList<int> origens = trobats ? *trobats : QList<int>();
        if (p.marcaB && p.mestre->currentIndex() < 0 && origens.size() == 1) {
            seleccionarPerId(p.mestre, origens.first());
            if (entorn.rellegirMestre) entorn.rellegirMestre(p.mestre);
        }
        // Read after the deduction, so a master just filled in is checked like one the user chose.
        const int m = elementTriat(p.mestre);
        if (m == 0) continue;
        const QString titolMestre = entorn.titol ? entorn.titol(p.mestre) : QString();
        const QString titolDependent = entorn.titol ? entorn.titol(p.dependent) : QString();
        const QString text = TextLiteral(29738) + QLatin1Char(' ') + titolMestre + QLatin1Char(' ') +
                             TextLiteral(29737) + QLatin1Char(' ') + titolDependent;
        // Refused exactly when leaving the master would filter the element
        // out of the dependent: a restricted element the master does not
        // allow, or an unrestricted one when the master allows a list of
        // its own.
        const QList<int>* permesos = llistes.ElementsDependents(m, p.llistaDependent);
        // With origins 4 and 7, master 5 is refused. With no origins, element 12 is refused if the
        // master allows only 10 and 11, and passes this test if the master has no list.
        const bool amagat = !origens.isEmpty() ? !origens.contains(m)
                                               : permesos && !permesos->isEmpty() && !permesos->contains(d);
        if (amagat) {
            if (entorn.enfocar) entorn.enfocar(combo);
            if (entorn.missatge) entorn.missatge(text);
            return false;
        }
        if (!origens.isEmpty()) continue;
        if (p.marcaB) {
            const QStringList botons{TextLiteral(1034), TextLiteral(1035)};
            // Answers count from 1, so 2 is the second button. Without a question callback the
            // size of botons, also 2, gives the same refusal.
            const int r = entorn.pregunta ? entorn.pregunta(TextLiteral(4032), text + QLatin1Char('?') + TextLiteral(35049), botons)
                                          : int(botons.size());
            if (r == 2) return false;
        }
    }
    return true;
}
