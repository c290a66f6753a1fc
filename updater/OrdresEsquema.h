#pragma once
// The schema lines of an update script: drop or create a table, drop,
// create or change a column, drop or create an index. The command is word 1
// and word 2 of the line (any case); the statements depend on the database
// kind.

#include "updater/ExecutorEsquema.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <memory>

namespace ombrelix {

class TImpExp;

// The schema commands of one database kind. Each takes the words of the
// line and answers true when all its statements ran.
class TOrdresEsquema {
public:
    virtual ~TOrdresEsquema() = default;
    virtual bool DestruirTaula(const QString& taula) = 0;
    virtual bool CrearTaula(const QStringList& paraules) = 0;
    virtual bool DestruirCamp(const QStringList& paraules) = 0;
    // mode 'C' adds the column, 'M' changes it.
    virtual bool CanviarCamp(const QStringList& paraules, QChar mode) = 0;
    virtual bool DestruirIndex(const QStringList& paraules) = 0;
    virtual bool CrearIndex(const QStringList& paraules) = 0;
};

// The commands of a kind: MySQL (0, 4) and SQLite (5) here; SQL Server (3),
// Oracle (2) and Access (1) through the interpreter's schema executor. For
// kind 6 there is none (nullptr).
std::unique_ptr<TOrdresEsquema> CrearOrdresEsquema(TImpExp& ie, int tipusBD);

// Runs one schema line; the error text is empty on success and for a line
// that names no command, else the failure text of the command. With kind 6
// every line is ignored.
void ExecutarDDL(TImpExp& ie, const QString& linia, QString& error);

// Runs one schema statement on the tool's connection through the query
// object (raw kind 'E'); a failure leaves its entry in the run log.
bool ExecutarEsquema(const TSentenciaDDL& s, const TParametresEsquema& parametres = {});

// Operands of the commands, shared by every kind.
// "DESTRUIR CAMP table.column": exactly three words, two non-empty parts.
bool OperandsDestruirCamp(const QStringList& paraules, QString& taula, QString& camp);
// "DESTRUIR INDEX table (name,columns)": exactly four words; word 4 split
// at "(", "," and ")" must give the name and the columns (";" between them).
bool OperandsDestruirIndex(const QStringList& paraules, QString& taula, QString& nom, QStringList& columnes);

}  // namespace ombrelix
