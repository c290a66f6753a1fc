#pragma once
// The last checks of a record page before a save: the confirmation of links
// inherited through default-value rules, the fields that the mandatory
// check looks at (those of visible controls), and the agents that are
// inactive on the record's date.

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <functional>

#include "common/DataHora.h"

class TGrups;
class TSeleccioOrdre;

// One "[F]" entry of a link type's XfiEDe ("[F]t=c1;c2", exact case): the
// link type t and its source link types (zeros left out). Entries that are
// not "[F]", or whose numbers cannot be read, are left out.
struct TVincleHeretat {
    int tipus = 0;
    QList<int> origens;
    QString textOrigens;  // the source list as written
};
QList<TVincleHeretat> VinclesHeretatsFixos(const QString& xfiEDe);

// One link to confirm: the record s linked through the descriptor, the record
// it is linked to now through t (0: none), t, the ids it should be linked to
// and the source types as written.
struct TFilaVincleHeretat {
    int registre = 0;
    int actual = 0;
    int tipus = 0;
    QList<int> ids;
    QString origens;
};

// What the rows are computed from.
struct TFontsVinclesHeretats {
    // The ids the card links now through a source link type.
    std::function<QList<int>(int tipus)> idsOrigen;
    // The records linked now from s by active links of type t.
    std::function<QList<int>(int tipus, int registre)> vinclesDesti;
    // XfiNum of a link type (1: single link).
    std::function<int(int tipus)> nombreVincles;
};

// The rows of one descriptor: for each "[F]" entry with t other than 0 and a
// single link type t, each linked record s whose current link through t is
// missing while the card gives ids, or is not one of them.
QList<TFilaVincleHeretat> CalcularVinclesHeretats(const QString& xfiEDe, const QList<int>& vinculats,
                                                  const TFontsVinclesHeretats& fonts);

// A row ready for the chooser: the texts of its columns.
struct TFilaTextosHeretat {
    QString descriptor, tipus, actual, origens, ids;
    int registre = 0;
};

// Makes the row chooser (caption 71563, title 71564, column titles 28736,
// 71565, 200087, 71566, 200087, cancel shown with hint 71567, a double click
// opens a row's record) and fills it. False when it cannot take the rows.
bool OmplirSeleccioHeretats(TSeleccioOrdre& seleccio, const QList<TFilaTextosHeretat>& files);

// Asks about the rows; true when the save must stop (any answer but OK).
// With no rows nothing is asked and the answer is false. When the chooser
// cannot take the rows, literal 71042 is shown and the answer is false. The
// chooser is shown by mostrar (its exec() when empty).
bool ConfirmarVinclesHeretats(const QList<TFilaTextosHeretat>& files, QWidget* pare,
                              const std::function<int(TSeleccioOrdre&)>& mostrar = {});

// The field ids of the bound controls inside the centre panel that are
// visible with every parent up to it: controls is (control, CmpId).
QList<int> IdsCampsVisibles(const QWidget* panelCentre, const QList<QPair<QWidget*, int>>& controls);

// The first of the ids that is a known agent inactive on the date; 0 when
// none is.
int PrimerAgentInactiu(const QList<int>& ids, TDateTime data, const TGrups& grups);
// Literal 29796 + " " + the agent's name + " " + literal 29797 + ".".
QString MissatgeAgentInactiu(int agent, const TGrups& grups);

// Removes from a combo box, check-list edit or list box every item whose
// object is a known agent inactive on the date (from the last to the first);
// other controls are left alone. Answers how many were removed.
int TreureAgentsInactius(QWidget* control, TDateTime data, const TGrups& grups);
