#pragma once
// Running an external program and waiting for it while the program's
// windows keep working, and the MySQL/MariaDB dump that runs through it.

#include <QString>
#include <QStringList>

class TConnexioBD;

// Starts the program with the argument list (never through a shell), the
// working folder being the program's own folder, and waits in an event loop
// until it ends. When the application quits meanwhile, the wait goes on
// without events until the program has ended: it is never killed. False at
// once when it cannot be started (a missing file, no right to run it); true
// once it has ended (its exit code in codi, -1 after a crash).
bool ExecutarIEsperar(const QString& programa, const QStringList& arguments, int* codi = nullptr);

// Dumps the connection's MySQL/MariaDB database into a file with the
// client's dump program (programa; "mariadb-dump", else "mysqldump", found
// on the PATH when empty). The sign-in data go in an option file that only
// the user can read, given with --defaults-file (so that no other option
// file is read) and removed after; the password never stands on the command
// line. The file is created for the user alone (0600). False for another
// database kind, a missing dump program, or a dump that failed: a non-zero
// exit, or an output without the closing "-- Dump completed" line (the
// output file is then not written).
bool BolcarMySql(const TConnexioBD& connexio, const QString& fitxer, const QString& programa = QString());

// The option file's text for the sign-in data: a [client] section with
// user, password, host and port, values quoted with backslash escapes.
QString OpcionsClientMySql(const TConnexioBD& connexio);
