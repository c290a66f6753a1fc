#pragma once
// Table descriptors (table "dettau") and the module tables: which detail
// table, with which key column, holds the records of each module.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

// One row of "dettau".
struct TTau {
    int TauId = 0;
    QString TauNom;     // table name
    QString TauCla;     // key column
    QString TauRegNom;  // column that holds a record's name
    QString TauColAct;
    QString TauLidAlt;
    int TauReg = 0;
    QString TauDat;
};

// The table descriptors by table name without case; the first descriptor of
// a name is kept.
class TTaules {
public:
    void Afegir(const TTau& tau);
    const TTau* Descriptor(const QString& taula) const { return perNom_.value(taula.toLower()); }
    // The first descriptor whose TauId is the id; nullptr when none.
    const TTau* DescriptorPerId(int id) const;
    int count() const { return int(files_.size()); }

private:
    std::vector<std::unique_ptr<TTau>> files_;
    QHash<QString, const TTau*> perNom_;
};

// The module tables: table names with their module number, kept in table
// name order (without case).
class TTaulesModul {
public:
    void Afegir(const QString& taula, int modul);
    // The first table, in name order, of the module; "" when none.
    QString TaulaModul(int modul) const;
    const QList<QPair<QString, int>>& entrades() const { return entrades_; }

private:
    QList<QPair<QString, int>> entrades_;
};
