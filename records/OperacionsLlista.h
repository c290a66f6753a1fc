#pragma once
// What the value-list windows write and read, without their widgets: the
// manager's order, default and deletion, its search condition, the text
// import and export of a list's elements, and the element editor's
// validation, save, deletion and usage report. Each write is one change;
// the caches and the controls that offer the list follow what is stored.

#include "data/LectorSql.h"
#include "data/Transaccio.h"
#include "records/EdicionsRelectura.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TConnexioBD;

// ---- Manager ----
// What the program holds of the list follows what is stored: its cache
// entry read again (the dependencies in memory too, when asked) and every
// control that offers the list (RefrescarControlsLlista). False when the
// list could not be read.
bool RellegirLlista(int llista, bool dependencies = false);
// Each writer below is one change, and says how it ended. Should its COMMIT
// get no reply (Incert) the user has been told so, and once the connection
// is open again what it changed is read back (the list, RellegirLlista)
// before rellegit, when given, is told whether the change stands: the
// window then loads what is stored (keeping its own edits not yet due).
// Found not stored, the user hears the writer's noDesat words, once.
// edicions, when given, are the window's own edits through that read-back
// (TEdicionsRelectura): rellegit puts them back, and the verdict follows
// them.
//
// LidOrd = 1, 2, ... in the order given.
TResultatCanvi DesarOrdreElements(const QList<int>& ids);
// The order of a list of which only some elements are shown (a filter): the
// whole list is numbered 1, 2, ... by its stored order, the shown elements
// taking, in the order given, the places the shown ones held among the
// hidden ones. With Desat, each element's new LidOrd in ordres.
TResultatCanvi DesarOrdreElementsLlista(int llista, const QList<int>& mostrats, QHash<int, int>* ordres = nullptr,
                                        std::function<void(bool desat)> rellegit = {}, const QString& noDesat = {},
                                        std::shared_ptr<const TEdicionsRelectura> edicions = {});
// Sets LisDef in "detlis", then in the list definitions. Should its COMMIT
// get no reply, the stored default is read back into the list definitions
// and rellegit, when given, receives it.
TResultatCanvi DesarElementPerDefecte(int llista, int element, std::function<void(int desat)> rellegit = {},
                                      const QString& noDesat = {},
                                      std::shared_ptr<const TEdicionsRelectura> edicions = {});
// Deletes the elements of the ids that are not fixed (LidMod 1) and, with a
// code, whose LidAlt is that code; their dependencies ("lisdep", both sides)
// go with them. With Desat, the list is read again (with the dependencies)
// and esborrats holds the ids deleted.
TResultatCanvi EsborrarElementsLlista(int llista, const QList<int>& ids, const QString& codi = {},
                                      QList<int>* esborrats = nullptr, std::function<void(bool desat)> rellegit = {},
                                      const QString& noDesat = {},
                                      std::shared_ptr<const TEdicionsRelectura> edicions = {});
// The manager's search: LidAlt contains the text, bound, with % and _
// taken literally. Empty for an empty text.
TCondicio CondicioCercaAlt(const QString& text);

// ---- Text files ----
// One line of an element file: the name (at most 80 characters) and the
// code (at most 30); an empty name when the line has none.
struct TLiniaElement {
    QString nom;
    QString alternatiu;
};
TLiniaElement PartirLiniaElement(const QString& linia);
// The lines of a file's bytes at any line end (CR LF, LF, CR).
QList<QByteArray> LiniesBytes(const QByteArray& dades);
// A line's text in Windows-1252; nullopt when the line is not such text
// (a NUL, a byte the code page lacks, or UTF-8 sequences, a BOM included).
std::optional<QString> DescodificarLiniaAnsi(const QByteArray& linia);

struct TResultatImportacio {
    TResultatCanvi resultat = TResultatCanvi::NoDesat;
    int linia = 0;        // with NoDesat: the 1-based line that stopped it (0: none)
    QString error;        // what went wrong, in the user's language (a stored import's log not written too)
    int inserits = 0;
    QByteArray log;       // the refused lines' log (empty when none)
};
// Imports the bytes of an element file into the list as one change: every
// line or none. Lines whose name the list has (without case; list 3003000:
// name and code) or whose code a fixed element holds are refused and
// logged. New ids come from NouIdElementLlista within the change. Should
// the COMMIT get no reply, once the connection is open again whether its
// rows stand is read back, with the list, and rellegit receives the import
// as it ended (Desat or NoDesat).
TResultatImportacio ImportarElementsLlista(int llista, const QByteArray& dades, TConnexioBD* connexio = nullptr,
                                           std::function<void(const TResultatImportacio&)> rellegit = {},
                                           std::shared_ptr<const TEdicionsRelectura> edicions = {});
// Reads the file and imports it; a stored import that refused lines writes
// its log beside the file (file + ".log"). The list is read again unless
// the outcome is unknown (then the read-back does it, and writes the log).
TResultatImportacio ImportarFitxerElements(int llista, const QString& fitxer,
                                           std::function<void(const TResultatImportacio&)> rellegit = {},
                                           std::shared_ptr<const TEdicionsRelectura> edicions = {});
// Writes every cached element (name, tab, code, CR LF) in Windows-1252 as a
// whole file; false with *error when the list's elements cannot be read, a
// name or code has no Windows-1252 form or holds a tab, CR or LF, or the
// file cannot be written (an existing file stays as it was).
bool ExportarFitxerElements(int llista, const QString& fitxer, QString* error = nullptr);

// ---- Element editor ----
// The literal naming the first tab (37352), CR (37353) or LF (37354) of an
// element's name or code; 0 when it has none.
int CaracterProhibitElement(const QString& text);
struct TDadesElement {
    int id = 0;            // 0: a new element
    int llista = 0;
    QString nom;
    QString alternatiu;
    int literal = 0;       // LidLit read with the element
    bool sistema = false;  // LidMod 1
    bool exportar = false; // LidAcc 1
    // The chosen elements of each related list.
    QList<QPair<int, QList<int>>> dependencies;
};
// The literal of the first failed check (0: valid), trimmed values. The
// related lists whose dependency must not be empty are given. A list that
// could not be read proves nothing about the name: ElementNoValidat, the
// failure already told by the query object.
constexpr int ElementNoValidat = -1;
int ValidarElementLlista(TDadesElement& d, const QList<int>& llistesObligatories);
// Writes the element (new: id and order within the change; a name still
// equal to its literal's text keeps the literal; LidIco is never written)
// and its dependencies on the given related lists, as one change; with
// Desat, its id in d.id, then the cache, the dependencies in memory and the
// controls that offer the list. Should the COMMIT get no reply, once the
// connection is open again the element is read back (RellegirElementLlista)
// and rellegit, when given, is told whether the change stands, with the
// element as it was written (its id set); edicions as above.
TResultatCanvi DesarElementLlista(TDadesElement& d, const QList<int>& llistesRelacionades,
                                  std::function<void(bool desat, const TDadesElement& escrit)> rellegit = {},
                                  const QString& noDesat = {},
                                  std::shared_ptr<const TEdicionsRelectura> edicions = {});
// Whether the element stands stored as written (its row holds what the
// change wrote; none when the read failed); the list read again
// (RellegirLlista, with the dependencies).
std::optional<bool> RellegirElementLlista(const TDadesElement& escrit);
// Deletes the element, its dependencies, and moves the later ones up, as
// one change; with Desat, the list is read again. Should its COMMIT get no
// reply, once the connection is open again the list is read again and
// esborrat, when given, is told whether the element is gone.
TResultatCanvi EsborrarElementLlista(int llista, int element, std::function<void(bool esborrat)> esborrat = {},
                                     const QString& noDesat = {});
// The usage lines of the element: per module and state of the records that
// store it in a combo field bound to the list.
QStringList UsosElementLlista(int llista, int element, const QString& titolGestor);
