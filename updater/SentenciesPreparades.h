#pragma once
// Statements of the same shape, prepared once: the update run writes
// thousands of rows with the same INSERT text and other values. A query
// description (its kind, tables, columns, value and condition texts) is
// rendered as the query object renders it the first time it is seen, and
// runs on a statement prepared then, with its values bound as the query
// object binds them. One cache per run and connection.

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>

class TConsulta;

namespace ombrelix {

class TSentenciesPreparades {
public:
    TSentenciesPreparades() = default;
    ~TSentenciesPreparades();
    TSentenciesPreparades(const TSentenciesPreparades&) = delete;
    TSentenciesPreparades& operator=(const TSentenciesPreparades&) = delete;

    // Runs q's statement (a description without binary values) on the
    // prepared statement of its text. False when the description is refused
    // or the statement fails; a failure is not reported: the caller runs the
    // line again through the query object when it needs the report.
    bool Executar(TConsulta& q);
    // Frees every prepared statement (before the connection goes, or after
    // a schema change).
    void Buidar();
    qsizetype formes() const { return formes_.size(); }

private:
    struct Forma {
        std::shared_ptr<QSqlQuery> q;
        QStringList marques;  // the placeholders as written, in order
        QList<int> posicions; // the parameter each placeholder took last time
    };
    QHash<QString, Forma> formes_;
};

}  // namespace ombrelix
