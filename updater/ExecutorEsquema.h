#pragma once
// What the schema commands of SQL Server, Oracle and Access need of the
// database: run a statement, read rows of a catalogue view with bound
// values, read a table's indexes from the ODBC catalogue, and write a line
// to the run log. The update tool runs them on its connection; tests give a
// recording stand-in with rows of their own.

#include "updater/EsquemaMySql.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TConnexioBD;

namespace ombrelix {

// A bound value: written ":" + nom in the text; tipus 'S' text, 'I' integer.
struct TParametreEsquema {
    QString nom;
    QString valor;
    QChar tipus = u'S';
};
using TParametresEsquema = QList<TParametreEsquema>;

// A catalogue read: SELECT camps FROM taules WHERE condicions (joined with
// AND) ORDER BY ordre.
struct TLecturaCataleg {
    QStringList camps;
    QStringList taules;
    QStringList condicions;
    TParametresEsquema parametres;
    QStringList ordre;

    // The statement as text, for logs and tests.
    QString Text() const;
};

// Rows of a read, each value as text (NULL as an empty text).
using TFilesCataleg = QList<QStringList>;

class TExecutorEsquema {
public:
    virtual ~TExecutorEsquema() = default;
    // Runs one statement; false when it failed (its run-log entry is written
    // by whoever ran it).
    virtual bool Executar(const TSentenciaDDL& sentencia, const TParametresEsquema& parametres) = 0;
    bool Executar(const TSentenciaDDL& sentencia) { return Executar(sentencia, {}); }
    bool Executar(const QString& text) { return Executar(TSentenciaDDL{text, {}}, {}); }
    // Reads the rows; false when the read failed (no rows then).
    virtual bool Llegir(const TLecturaCataleg& lectura, TFilesCataleg& files) = 0;
    // The table's indexes from the ODBC catalogue, one row per index column
    // in key order: INDEX_NAME, COLUMN_NAME, PRIMARY_KEY ("1"/"0"), UNIQUE
    // ("1"/"0"). False with the driver's message when they cannot be read.
    virtual bool LlegirIndexosOdbc(const QString& taula, TFilesCataleg& files, QString& error) = 0;
    // A line of the run log.
    virtual void EscriureLog(const QString& linia) = 0;
};

// The executor of the tool's connection: statements through the schema
// commands' one runner (a failing one leaves its entry in the run log),
// reads through the query object, lines to the run log.
std::unique_ptr<TExecutorEsquema> ExecutorConnexio(TConnexioBD* connexio);

}  // namespace ombrelix
