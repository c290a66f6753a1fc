#pragma once
// The statement lines of an update script, run as phase 3 reads them:
// UPDATE, INSERT, DELETE and GRANT lines, rows of col with fresh ids, rows of
// lid with ids inside their list's range, and ICONA lines. A line is taken
// apart and rebuilt as a statement with its values bound as parameters typed
// by the catalogue's column types (GRANT runs as written).

#include <QString>
#include <QStringList>

class TConsulta;

namespace ombrelix {

class TImpExp;

// Each handler clears the error text and, when the line fails, sets it to
// the line's entry of the run log.
void ExecutarSentencia(TImpExp& ie, const QString& linia, QString& error);
void InserirCol(TImpExp& ie, const QString& linia, QString& error);
void InserirLid(TImpExp& ie, const QString& linia, QString& error);
// "ICONA file table column condition": loads the file (a plain file name in
// the program's folder) into the blob column of the rows under the condition.
bool CarregarIcona(TImpExp& ie, const QString& fitxer, const QString& taula, const QString& columna,
                   const QString& condicio, QString& error);

// DELETE under a raw condition (none: every row). Rows of a table whose
// dettau row says they are records (TauReg 1) also lose their reg row and
// their links.
bool ExecutarDelete(TImpExp& ie, const QString& taula, const QString& condicio);
// UPDATE of the assignments "col=value,col='text'" under a raw condition.
bool ExecutarUpdate(TImpExp& ie, const QString& taula, const QString& assignacions, const QString& condicio);
// INSERT of one row: the values go to the table's COLSTAU columns in order.
// A detstr row of a new module also links the module to the administrator.
bool InserirFila(TImpExp& ie, const QString& taula, const QStringList& valors);
// Runs the text as it is.
bool ExecutarText(const QString& text);

// Next element id of a value list: one above its largest, the list id + 1
// for an empty list; -1 when the list's range (list id + 1 to list id + 999)
// is used up or the read fails.
int SeguentLidId(int llista);
// One above the largest LidOrd of the list; 1 for an empty list.
int SeguentLidOrd(int llista);
bool ExisteixLidId(int id);

// How a script value reaches a statement, by the upper-cased type name of
// its column: INT (and NUMBER for inserted rows) an integer, CHAR text with
// its escapes decoded, DATE or TIME a date-time, BLOB or IMAGE bytes (for
// inserted rows "@stream_name" loads that file of the script's folder),
// FLOAT a number, anything else text. A null value is SQL NULL. Sets the
// value's SQL text (":_" + column, or NULL); false when the value cannot be
// used (a file name that leaves the script's folder).
enum class UsValor {
    Insercio,  // rows of INSERT lines and of record lines: also NUMBER and "@stream_" files
    Basic      // UPDATE values and rows of col and lid
};
bool AfegirValor(TConsulta& q, const QString& columna, const QString& valor, const QString& tipus, UsValor us,
                 QString& text);

}  // namespace ombrelix
