#pragma once
// Pages (tabs) of each window, from table "pag": per window, in page-order
// key order ("%.6d" of PagOrd), one page per key.

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TConnexioBD;
class TResultat;

// One row of "pag".
struct TRegistrePag {
    int PagId = 0;
    int PagFin = 0;
    int PagOrd = 0;
    QString PagNom;
    QString PagCla;
    int PagLit = 0;
    int PagVis = 0;
    int PagRel = 0;
};

class TTaulaPag {
public:
    TTaulaPag() = default;
    TTaulaPag(const TTaulaPag&) = delete;
    TTaulaPag& operator=(const TTaulaPag&) = delete;

    // Replaces the table with the rows of an opened query. A second page
    // with the same PagOrd in one window is not kept.
    void Carregar(TResultat& r);
    void Buidar();

    // PagId, PagFin, PagOrd, PagLit, PagVis or PagRel (by name) of the page at
    // a 0-based position of the window; -1 when there is no such page or for
    // any other name.
    int Valor(int finestra, int posicio, const QString& columna) const;
    // The pages of a window in order (a new list; the pages stay owned here).
    QList<const TRegistrePag*> PaginesFinestra(int finestra) const;
    // Drops the window's pages from memory, then deletes its rows of "pag"
    // whether or not it had pages in memory, on the given connection or the
    // main one. False when the DELETE fails (the query object reports it).
    bool EsborrarPaginesFinestra(int finestra, TConnexioBD* connexio = nullptr);
    // Drops the window's pages from memory only: for a change that has
    // deleted their rows itself, once it stands.
    void TreurePaginesFinestra(int finestra);

private:
    struct Pagina {
        QString clau;  // "%.6d" of PagOrd
        const TRegistrePag* pag;
    };
    std::vector<std::unique_ptr<TRegistrePag>> files_;
    QHash<int, QList<Pagina>> perFinestra_;  // each sorted by key
};

// Loads every page. A failed statement, or a result without one of the
// eight columns, leaves the table empty and returns false with the detail in
// *error.
bool CarregarTaulaPag(TConnexioBD& connexio, TTaulaPag& pagines, QString* error = nullptr);
