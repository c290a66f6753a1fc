#pragma once
// Value lists that depend on each other on a record card: the elements
// allowed in a dependent list depend on the element chosen in its master
// list (relations of type 8 between lists and the element dependencies,
// held by the value-list cache). Combos of the same element's pages whose
// lists are related form pairs; leaving one combo of a pair narrows the
// other or deduces its choice, and a save checks every pair.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class TComboBox;
class TLlistesDesp;

// A combo that may take part in a pair: a list-backed combo whose list has
// dependencies; propi when it belongs to the page that pairs.
struct TCandidatDependent {
    TComboBox* combo = nullptr;
    int llista = 0;
    bool propi = false;
};

// The two combos may sit on different pages of the card: each is a guarded
// pointer, so a combo destroyed before the pair is rebuilt reads as none
// (the walkers below skip a pair missing either one).
struct TParellDependent {
    QPointer<TComboBox> mestre;
    QPointer<TComboBox> dependent;
    int llistaMestre = 0;
    int llistaDependent = 0;
    bool marcaA = false;  // the relation's attribute is 2 or 4
    bool marcaB = false;  // 3 or 4: the master may be deduced from the dependent
};

// Pairs each own candidate of list a > 0 with every other candidate of a
// list b other than a when a relation joins a and b (either way), unless
// the two combos are paired already (either way); the master is the combo
// of the relation's origin list. Pairs are appended to parells; the answer
// lists the own combos that joined a pair (each once).
QList<TComboBox*> AparellarCombos(const QList<TCandidatDependent>& candidats, const TLlistesDesp& llistes,
                                  QList<TParellDependent>& parells);

// The pairs in which the combo is master or dependent.
QList<TParellDependent> ParellsDeCombo(const QList<TParellDependent>& parells, const TComboBox* combo);

// Refills the dependent combo with every element of its list and keeps the
// elements the master's element allows: those it allows when it allows
// some, else the ones no element of the master list restricts. The
// dependent's element is chosen again when it is still there; a dependent
// with no choice stays without one. Without a master element every
// element stays. True when the dependent's element was filtered out (its
// choice cleared).
bool FiltrarDependent(const TParellDependent& parell, const TLlistesDesp& llistes);

// With the master empty and the dependent chosen: when exactly one master
// element allows the dependent's element, it is chosen in the master.
// True when the master was chosen so.
bool DeduirMestre(const TParellDependent& parell, const TLlistesDesp& llistes);

// The master's element in the pair whose dependent is the combo; 0 when
// none.
int ObjecteComboEnllac(const QList<TParellDependent>& parells, const TComboBox* combo);

// What the check of a combo's pairs needs from its page.
struct TEntornDependencies {
    std::function<QString(TComboBox*)> titol;           // caption of a combo's field
    std::function<void(TComboBox*)> enfocar;            // give the combo the focus (may be empty)
    std::function<void(TComboBox*)> rellegirMestre;     // read a master back into its field model
    std::function<void(const QString&)> missatge;       // message box
    std::function<int(const QString&, const QString&, const QStringList&)> pregunta;  // question box
};

// Checks the pairs in which the combo is the dependent (and has a choice):
// a master with no choice is deduced (flag B, exactly one origin); a master
// whose element does not allow the dependent's element is refused with a
// message; with no origin at all and flag B the user is asked, and the
// second button refuses. True when every pair passes.
bool ComprovarDependencies(TComboBox* combo, const QList<TParellDependent>& parells, const TLlistesDesp& llistes,
                           const TEntornDependencies& entorn);
