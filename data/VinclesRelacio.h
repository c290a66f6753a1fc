#pragma once
// Links of a relation: the records linked to one record by a link type.

#include <QList>
#include <QString>

class TConnexioBD;

// The origins of the links of a type to a destination, joined with their
// "reg" rows under the condition (program text, may be empty; exactly
// "RegEst='A'" also keeps to active links), ordered by XnoEst and then by
// the order text when given. When an active link is found, the withdrawn
// links after it are passed over. Empty on failure.
QList<int> LlistaVinclesOrigen(int tipus, int desti, const QString& condicio = {}, const QString& ordre = {},
                               TConnexioBD* connexio = nullptr);
