#pragma once
// Where a run that stores a new version (-n) stands, kept in the database it
// changes: the row (92, "VersioEnCurs") of cfg, written in the transaction of
// each phase it certifies, so that it is stored exactly when the phase is.
// The run's last phase writes the new version instead and removes the row.
// A run stopped anywhere (killed, cut, its COMMIT's answer lost, a line
// refused) leaves the row of the last phase stored; the same command, run
// again, reads it where it holds the database and goes on from there, or is
// refused whole, never applying twice what was stored.
//
// The row's text, at most 20 characters (what older databases' cfg keeps):
// a state letter, the position "fase.linia" from which the run's writes are
// still to be made (all of the script's writes before it are stored), ":"
// and the command's fingerprint (the script and the version it stores).

#include "common/ResultatCanvi.h"

#include <QString>
#include <QStringList>
#include <optional>

class TConnexioBD;

namespace ombrelix {

struct TMarcaExecucio {
    enum class Estat : char {
        EnCurs = 'B',    // every line stored so far went well: the run can go on
        AmbErrors = 'K', // a phase stored with lines that failed: the run cannot be finished
        Esquema = 'D',   // schema statements that the server commits one by one were under way
    };
    Estat estat = Estat::EnCurs;
    int fase = 2;
    int linia = 0;
    QString empremta;

    QString Text() const;
    // The mark of a row's text; nullopt when it is not one.
    static std::optional<TMarcaExecucio> DeText(const QString& text);
    // Nothing of the run is stored yet: any command may go on over it.
    bool Inicial() const { return estat == Estat::EnCurs && fase <= 2 && linia == 0; }
};

// The key of the row in cfg group 92.
inline constexpr const char* kClauMarca = "VersioEnCurs";

// The fingerprint of a command: the script's lines and the version it
// stores.
QString EmpremtaOrdre(const QStringList& linies, const QString& versioNova);

// What cfg holds of the stored version and of a run under way, as read on a
// connection.
struct TEstatVersio {
    QString versio;              // empty: none
    std::optional<QString> marca; // the row's text; nullopt: no row
    bool operator==(const TEstatVersio&) const = default;
};

// Once a COMMIT lost its answer with the run's connection: the run's
// session on the server is ended first (KILL, then waited for until it is
// gone, as long as the run's lock wait says), so that what it had not
// committed is undone and what it committed stays; then cfg is read. Both
// on another connection opened with the run's settings. False when no
// connection could be opened, the session could not be ended, or cfg
// could not be read; motiu says why.
bool AcabarSessioPerduda(TConnexioBD& connexio, qint64 sessio, int segons, QString& motiu);
bool LlegirEstatVersio(TConnexioBD& connexio, TEstatVersio& estat, QString& motiu);

// What a phase whose COMMIT lost its answer stored, from what cfg holds now:
// Desat when it holds what the phase wrote (despres), NoDesat when it still
// holds what it held before (abans), Incert otherwise or when the two
// cannot be told apart.
TResultatCanvi VeredicteRelectura(const TEstatVersio& llegit, const TEstatVersio& abans,
                                  const TEstatVersio& despres);

}  // namespace ombrelix
