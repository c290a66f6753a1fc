#pragma once
// How the update tool's query objects differ from the roster program's:
// SQLite inserts are plain inserts (an existing key fails instead of being
// replaced), there is no "T" statement kind and no column width check, a
// named parameter added twice keeps its first value, and a failing statement
// is written to the run log of the update run in progress (nowhere else).
// A run whose connection is lost says so once on the standard error and once
// in its run log (in the run's language), and runs nothing more through its
// query objects; the Qt drivers' warnings of
// each statement sent on it after that are left out, as are the ODBC
// driver's warnings of each statement that fails (its failure is the
// statement's own, told in the run log). The run log tells the database's
// reason of each failure, without the drivers' words around it.

#include <QString>
#include <QStringList>

class QSqlError;

namespace ombrelix {

// Installs the tool's query variant and its error sink; the previous ones
// come back when the returned guard is destroyed.
class TConsultesOmbrelix {
public:
    TConsultesOmbrelix();
    ~TConsultesOmbrelix();
    TConsultesOmbrelix(const TConsultesOmbrelix&) = delete;
    TConsultesOmbrelix& operator=(const TConsultesOmbrelix&) = delete;

private:
    struct Estat;
    Estat* estat_;
};

// While one lives, the database's messages of the statements that fail are
// kept here too, for a caller that must say why a read failed.
class TFalladesConsulta {
public:
    TFalladesConsulta();
    ~TFalladesConsulta();
    TFalladesConsulta(const TFalladesConsulta&) = delete;
    TFalladesConsulta& operator=(const TFalladesConsulta&) = delete;

    bool buida() const { return missatges_.isEmpty(); }
    // The first failure's message; empty when none failed.
    QString primera() const { return missatges_.value(0); }
    // How many failed so far, and the message of failure i (from 0); empty
    // when there is none.
    qsizetype nombre() const { return missatges_.size(); }
    QString missatge(qsizetype i) const { return missatges_.value(i); }
    void Afegir(const QString& missatge) { missatges_ << missatge; }

private:
    QStringList missatges_;
    TFalladesConsulta* anterior_;
};

// The database's message of a statement that failed outside the query
// object (a prepared statement of held rows), for the failures kept above;
// a message that says the connection is lost is told as for theirs.
void AnotarFallada(const QString& missatge);

// A failed statement's message as the run tells it: the database's reason,
// and the tool's own words first when it says that the connection is lost
// (which the run then says once).
QString MotiuFallada(const QString& missatge);

// A failure's reason as the database or its server gives it, without the
// words Qt's drivers put after it ("QMYSQL: Unable to execute query") or
// the ODBC driver's tags before it ("[ma-3.1.15]").
QString MotiuBaseDades(const QString& text);
QString MotiuBaseDades(const QSqlError& error);

// A statement that failed outside the query objects whose message says that
// the run's connection is lost: the run says so, as for theirs; true then.
bool AvisarPerdua(const QString& missatge);

}  // namespace ombrelix
