#pragma once
// What the address and phone tests share on the record tests' database: a
// number read by a query, a trigger that makes one statement on a table fail
// (dropped by name "prova_falla"), and a scripted phone list dialog.

#include "../records/FitxaProva.h"

#include "pages/TelsEdit.h"

#include <functional>

// The statement of a trigger that makes one statement on a table fail.
inline QString SqlDisparadorQueFalla(int bd, const QString& taula, const QString& accio) {
    if (bd == BD_SQLITE)
        return QStringLiteral("CREATE TRIGGER prova_falla BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'prova'); END")
            .arg(accio, taula);
    return QStringLiteral("CREATE TRIGGER prova_falla BEFORE %1 ON %2 FOR EACH ROW "
                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'prova'")
        .arg(accio, taula);
}

// A phone list dialog run that adds one entry, then ends with the given
// result (after abans, when given, on the dialog).
inline std::function<int(TTelsEdit&)> DialegQueAfegeix(const QString& numero, TTelsEdit::Tipus tipus, int resultat,
                                                       std::function<void(TTelsEdit&)> abans = {}) {
    return [=](TTelsEdit& d) {
        d.Demanar = [=](QString& n, TTelsEdit::Tipus& t) {
            n = numero;
            t = tipus;
            return true;
        };
        d.BotoAfeClick();
        if (abans) abans(d);
        return resultat;
    };
}

class ProvaLloc : public ProvaFitxa {
protected:
    int enter(const QString& sql) const { return files(sql).value(0).toInt(); }
    void disparadorQueFalla(const QString& taula, const QString& accio) {
        exec({SqlDisparadorQueFalla(GetParam(), taula, accio)});
    }
};
