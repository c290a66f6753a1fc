#pragma once
// The query cache of one record card: several pages of a card read the same
// row while the card loads, and the second page asking for a statement gets
// the query the first one opened. A statement is known by its table, its
// whole column list and its condition text (each without regard to case)
// and by the values bound to it, so two statements that differ anywhere in
// those are never taken for one another.

#include "common/ParamConsulta.h"

#include <QChar>
#include <QString>
#include <memory>
#include <vector>

class TConsulta;
class TConnexioBD;

class TResQryMemo {
public:
    // Queries open on the connection given (nullptr: the main connection).
    explicit TResQryMemo(TConnexioBD* connexio = nullptr);
    ~TResQryMemo();
    TResQryMemo(const TResQryMemo&) = delete;
    TResQryMemo& operator=(const TResQryMemo&) = delete;

    // The cached query of the statement, as the previous user left it; else a
    // new query of the columns (comma text) of the table under the condition
    // with the values bound (name, value, type letter, as
    // TConsulta::AfegirParametre takes them), opened with the kind letter
    // ("K" on a scrollable cursor) and cached. nullptr when it fails to open:
    // nothing is cached. The cache keeps the query; callers never free it.
    TConsulta* ObtenirConsulta(const QString& taula, const QString& columnes, QChar tipus, const QString& condicio,
                               const Array2& valors = {});
    // Frees and forgets the cached query of the statement, when there is one.
    void TancarConsulta(const QString& taula, const QString& columnes, const QString& condicio,
                        const Array2& valors = {});
    int count() const { return int(consultes_.size()); }

private:
    struct Entrada;
    std::vector<std::unique_ptr<Entrada>>::iterator cercar(const QString& taula, const QString& columnes,
                                                            const QString& condicio, const Array2& valors);
    TConnexioBD* connexio_;
    std::vector<std::unique_ptr<Entrada>> consultes_;
};
