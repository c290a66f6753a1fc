#pragma once
// Reading many records by id: "column IN (...)" conditions over runs of ids,
// each id formatted from its integer (never pasted text), so that one
// statement stays within what every database takes.

#include <QList>
#include <QString>
#include <QStringList>

// One condition per run of at most mida ids, in order; none for no ids.
QStringList CondicionsInPerLots(const QString& columna, const QList<int>& ids, int mida);
