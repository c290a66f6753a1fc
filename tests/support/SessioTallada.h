#pragma once
// A session of the MariaDB test server cut from another one, as the
// server's idle time-out or a restart would cut it.

#include <QSqlDatabase>
#include <QString>

namespace testdb {

// KILL CONNECTION of the session behind the program's connection, run on
// another session of the server; returns once the server has let it go.
// "" when done, else what failed.
QString TallarSessio(const QSqlDatabase& programa, const QSqlDatabase& altra);

}  // namespace testdb
