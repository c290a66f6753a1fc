#pragma once
// The main window's roster export and import commands (the hidden entries
// of the Tasks menu): the roster model written to an XML file of the user's
// choice, and such a file read into the model and the database, with the
// busy cursor, the result shown as a message and the roster rebuilt after
// an import.

#include "common/DataHora.h"

#include <QString>
#include <functional>

class QWidget;
class TGrups;
class TTaulaMeta;

// What the commands need of the main window.
struct TEntornExpImp {
    TGrups* model = nullptr;
    const TTaulaMeta* meta = nullptr;
    // The program's start time: the export's date.
    TDateTime horaInici = 0;
    // The last folder the user chose a file in; the commands move it.
    QString* darreraCarpeta = nullptr;
    // Rebuilds the roster (model, staffing cache, roster window).
    std::function<void()> refrescar;
};

// Asks for a file: save or open, title, filter ("XML (*.xml)|*.xml|All
// files (*.*)|*.*"), default extension and starting folder. "" when the user
// chose none. The program's default is the standard file dialog; tests set
// their own (an empty function restores the default).
using TDialegFitxerQuadrant = std::function<QString(QWidget* pare, bool desar, const QString& titol,
                                                    const QString& filtre, const QString& extensio,
                                                    const QString& carpeta)>;
void PosarDialegFitxerQuadrant(TDialegFitxerQuadrant dialeg);

// Export command: asks for the file (literal 90378 as title), saves the
// whole roster to it; literal 30295 without a file, 28706 on success,
// 30296 on failure. Answers whether the file was written.
bool OpcioExpQuadrant(QWidget* pare, TEntornExpImp& entorn);
// Writes the whole roster to the path; with messages, shows the result.
bool ExportarQuadrant(QWidget* pare, TEntornExpImp& entorn, const QString& cami, bool ambMissatges);
// Import command: asks for the file (literal 30302), imports it, rebuilds
// the roster and shows 28706 or 30296 (30303 without a file; a packed
// ".crv" file is refused with 30304). Answers whether the import stands.
// One whose COMMIT got no reply answers false: the user has been told that
// it may have been stored, and once it is read back the roster is rebuilt
// and 28706 or 30296 shown as it stands or not.
bool OpcioImpQuadrant(QWidget* pare, TEntornExpImp& entorn);
