/*
 * Adapts the assignment list to ModulTorns, with the names of the targeted agents in column 1.
 */
#include "pages/RegQasTorAge01.h"

#include "data/Literals.h"
#include "roster/Agents.h"
#include "roster/Grups.h"
#include "roster/Torn.h"

#include <QTabWidget>

void TRegQasTorAge01::FormCreate() {
    TRegQasAgent01::FormCreate();
    setWindowTitle(TextLiteral(90042));
}

int TRegQasTorAge01::Modul() const { return ModulTorns; }

// Targets of another tipus give an empty text, which OmplirGraella adds without a comma.
QString TRegQasTorAge01::TextDesti(int objectiu, int tipus) const {
    const TGrups* g = Grups();
    return tipus == 0 && g && g->Agents() ? g->Agents()->Nom(objectiu) : QString();
}

QString TRegQasTorAge01::TitolColumna() const { return TextLiteral(23045); }
