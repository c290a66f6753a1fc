#pragma once
// Reading many records by id: "column IN (...)" conditions over runs of ids,
// each id formatted from its integer (never pasted text), so that one
// statement stays within what every database takes.

#include <QList>
#include <QString>
#include <QStringList>

class TConsulta;

// One condition per run of at most mida ids, in order; none for no ids.
QStringList CondicionsInPerLots(const QString& columna, const QList<int>& ids, int mida);

// "columna IN (:<nom>0, :<nom>1, ...)": each id bound to the query as an
// integer parameter named by nom and its position.
QString CondicioInLligada(TConsulta& q, const QString& columna, const QList<int>& ids, const QString& nom);
