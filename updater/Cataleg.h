#pragma once
// The database catalogue as the update script's commands read it (the
// shared reader), and, for SQLite, the whole description of a table that a
// rebuild needs.

#include "common/Cataleg.h"
#include "updater/EsquemaMySql.h"

#include <QHash>
#include <QList>
#include <QString>

class TConnexioBD;

namespace ombrelix {

// The catalogue reader (common/Cataleg.h), under the tool's names.
using ::LlegirCataleg;
using ::TColumnaCataleg;
using ::TColumnesTaula;

// SQLite: the table's columns (declared types with their lengths, NOT NULL,
// defaults as SQL text, primary key positions) and its created indexes.
// False when the table is not there.
bool LlegirTaulaSqlite(TConnexioBD* connexio, const QString& taula, TTaulaSqlite& descripcio);

}  // namespace ombrelix
