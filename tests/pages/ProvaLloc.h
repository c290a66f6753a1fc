#pragma once
// What the address page's tests share on the record tests' database: a
// number read by a query, and a trigger that makes one statement on a table
// fail (dropped by name "prova_falla").

#include "../records/FitxaProva.h"

class ProvaLloc : public ProvaFitxa {
protected:
    int enter(const QString& sql) const { return files(sql).value(0).toInt(); }
    void disparadorQueFalla(const QString& taula, const QString& accio) {
        if (GetParam() == BD_SQLITE)
            exec({QStringLiteral("CREATE TRIGGER prova_falla BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'prova'); END")
                      .arg(accio, taula)});
        else
            exec({QStringLiteral("CREATE TRIGGER prova_falla BEFORE %1 ON %2 FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'prova'")
                      .arg(accio, taula)});
    }
};
