#pragma once
// The database catalogue: the columns of a table with their type, size,
// nullability, key, default and extra, read from the database's own
// catalogue for every database kind. One reader for both programs: the
// update tool types script values by it, and the program describes tables
// and writes export values by it.

#include <QHash>
#include <QList>
#include <QString>

class TConnexioBD;

// One column. The type is the name without its length ("VARCHAR"); the size
// is the text inside the type's parentheses with every quote doubled. Null,
// key, default and extra are filled where the catalogue gives them (MySQL:
// all four; SQLite: null, default and "PRI" for key columns; Oracle, SQL
// Server: null and default; Access: none).
struct TColumnaCataleg {
    QString nom;
    QString tipus;
    QString mida;
    QString nul;
    QString clau;
    QString defecte;
    QString extra;
};

// The columns of one table in their order, with a lookup by name that
// ignores case.
class TColumnesTaula {
public:
    TColumnesTaula() = default;
    explicit TColumnesTaula(QList<TColumnaCataleg> columnes);

    const QList<TColumnaCataleg>& columnes() const { return columnes_; }
    qsizetype size() const { return columnes_.size(); }
    bool isEmpty() const { return columnes_.isEmpty(); }
    // The column of that name (any case); nullptr when the table has none.
    const TColumnaCataleg* Columna(const QString& nom) const;

private:
    QList<TColumnaCataleg> columnes_;
    QHash<QString, qsizetype> perNom_;
};

// Reads the table's columns on the connection; empty for a table that is not
// there, a name that is not a plain name, kind 6 or a failed read. SQLite
// answers from its table description (declared types with their lengths, so
// "DECIMAL(10,2)" is type "DECIMAL" and size "10,2"), never from the CREATE
// text.
TColumnesTaula LlegirCataleg(TConnexioBD* connexio, const QString& taula);
