#pragma once
// The main program's error log: one file per run under the program's
// temporary folder (<folder>/<user>/<yyyymmdd_hhnnss>.log, private to the
// user), created on the first entry, so a run without entries leaves no file.
// Each entry is seven lines in the built-in start-up literals:
//
//   <date> <hh:nn:ss>;  ERROR [<code>]
//         Unit: <unit>
//         Location: <routine>
//         Category: Connection
//         Severity: Serious
//         Description: <description of the code>
//         Comments: <comment>
//
// It is also the program's central error entry: every report of the data
// routines becomes one entry (the message, and the detail after " - ").
// It shows nothing and leaves the busy count alone.

#include "common/RegistreErrors.h"

class TError : public TRegistreErrorsFitxer {
public:
    // carpeta: the program's temporary folder.
    explicit TError(const QString& carpeta);

    void EscriureLog(const QString& unitat, const QString& rutina, const QString& codi, const QString& comentari);

    // The description of a code: codes 1, 2 and 3 (the number after the
    // letter) have built-in literals 71108, 71109 and 71112; others none.
    static QString DescripcioCodi(const QString& codi);

protected:
    QString TextEntrada(const QString& unitat, const QString& rutina, const QString& codi, const QString& detall,
                        const QString& missatge) const override;
};
