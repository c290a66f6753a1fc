#pragma once
// Private files: logs that may hold driver messages and values live in a
// folder only the user can use (mode 0700, owned by the user, no access for
// group or others) and are opened mode 0600 without following links, so that
// another user can neither read them nor make a report land in a file of
// their choosing.

#include <QFile>
#include <QString>

// Creates the folder (mode 0700; missing parents with the default mode) or
// checks an existing one: it must be a real folder (not a link), owned by the
// user, with no access for group or others. A refused folder is left as it is.
// On refusal returns false and, when given, sets motiu to a text saying why.
bool AssegurarCarpetaPrivada(const QString& carpeta, QString* motiu = nullptr);

// The user's own state folder for a program: $XDG_STATE_HOME/<programa>, else
// $HOME/.local/state/<programa>; empty when neither variable holds an absolute
// path other than the root. Nothing is created.
QString CarpetaEstatUsuari(const QString& programa);

// The private folder for a program's logs, created or checked as above:
// <temporal>/<programa>-<user id> when the temporary folder (empty: the
// system's) is usable and the folder there is accepted, else the user's state
// folder. Empty when neither is usable: never the current folder or the root.
QString CarpetaPrivadaPrograma(const QString& programa, const QString& temporal = QString(),
                               QString* motiu = nullptr);

// How a private file is opened: appended to, emptied, or created only when no
// file of that name exists.
enum class ModeFitxerPrivat { Afegir, Truncar, Nou };

// Opens cami for writing (created with mode 0600 when absent) without
// following a link in its last component and closed on exec; refuses anything
// but a regular file owned by the user. On success fitxer is open (it owns the
// handle) and the function returns true; otherwise fitxer is left closed and
// motiu, when given, says why.
bool ObrirFitxerPrivat(QFile& fitxer, const QString& cami, ModeFitxerPrivat mode, QString* motiu = nullptr);
