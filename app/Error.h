#pragma once
// The main program's error log: one file per run under the program's
// temporary folder (<folder>/<user>/<yyyymmdd_hhnnss>.log, private to the
// user), created on the first entry, so a run without entries leaves no file.
// Each entry is seven lines in the built-in start-up literals:
//
//   <date> <hh:nn:ss>;  ERROR [<code>]
//         Unit: <unit>
//         Location: <routine>
//         Category: <category of the code>
//         Severity: <severity of the code>
//         Description: <description of the code, else the report's message>
//         Comments: <the message (when it is not the description) and the detail>
//
// The category and severity follow the code's letter and number: the log's
// own connection codes (X00001 to X00003) are serious connection errors;
// C codes are database errors (C00004, a value cut to its column, only a
// warning), R codes roster errors, B and D codes record-card errors, and the
// rest program errors (G00003, an unhandled error, serious).
//
// It is also the program's central error entry: every report of the data
// routines becomes one entry. It shows nothing and leaves the busy count
// alone.

#include "common/RegistreErrors.h"

class TError : public TRegistreErrorsFitxer {
public:
    // carpeta: the program's temporary folder.
    explicit TError(const QString& carpeta);

    void EscriureLog(const QString& unitat, const QString& rutina, const QString& codi, const QString& comentari);

    // The description of a code: X00001, X00002 and X00003 have built-in
    // literals 71108, 71109 and 71112, C00001 to C00006 and G00003 their
    // own; others none.
    static QString DescripcioCodi(const QString& codi);
    static QString Categoria(const QString& codi);
    static QString Gravetat(const QString& codi);

protected:
    QString TextEntrada(const QString& unitat, const QString& rutina, const QString& codi, const QString& detall,
                        const QString& missatge) const override;
};
