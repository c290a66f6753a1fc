#pragma once
// Value lists: every list definition (table "detlis" with an active "reg"
// row) by list number, the attributed relations between lists (links of type
// 8) and the element dependencies (table "lisdep": element 1 of list 1 allows
// element 2 of list 2). The elements themselves are loaded elsewhere.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TConnexioBD;
class TResultat;

// One row of "detlis".
struct TRegistreDesp {
    int LisId = 0;
    int LisNom = 0;
    int LisDsc = 0;
    QString LisMod;
    QString LisVal;
    QString LisVeu;
    QString LisImg;
    int LisDef = 0;
    int LisLis = 0;
    QString LisCst;
    int LisAlf = 0;
};

// An attributed link between two lists.
struct TRelacioLlistes {
    int origen = 0;      // list number of the link's origin
    int desti = 0;       // list number of the link's destination
    bool primer = false; // attribute 2 or 4
    bool segon = false;  // attribute 3 or 4
};

// The dependencies of one element, by the other list: the elements of that
// list, in the order they were added. Lists keep the order they were first met.
class TDependenciesElement {
public:
    using Entrada = QPair<int, QList<int>>;
    const QList<int>* elements(int llista) const;
    const QList<Entrada>& entrades() const { return entrades_; }
    bool buida() const { return entrades_.isEmpty(); }

private:
    friend class TLlistesDesp;
    QList<int>* trobar(int llista);
    QList<int>& crear(int llista);
    void treure(int llista);
    QList<Entrada> entrades_;
};

// The list of a positive element id: (id div 1000) x 1000. A list number
// (a multiple of 1000) and ids of 0 or below belong to no list by this rule: 0.
int LlistaElement(int element);

class TLlistesDesp {
public:
    TLlistesDesp() = default;
    TLlistesDesp(const TLlistesDesp&) = delete;
    TLlistesDesp& operator=(const TLlistesDesp&) = delete;

    // Each part is replaced by the rows of an opened query.
    void CarregarLlistes(TResultat& r);      // detlis columns; first row of a number wins
    void CarregarRelacions(TResultat& r);    // l1Lis, l2Lis, XnoAtr
    void CarregarDependencies(TResultat& r); // lisdep columns; repeated rows repeat elements
    void Buidar();

    // Text column (LisMod, LisVal, LisVeu, LisImg, LisCst) by name; "".
    QString ValorText(int llista, const QString& columna) const;
    // Integer column (LisId, LisNom, LisDsc, LisDef, LisLis, LisAlf) by name; 0.
    int ValorEnter(int llista, const QString& columna) const;
    // Sets an integer column in memory; the list stays under its number.
    void CanviarValor(int llista, const QString& columna, int valor);
    int IdLlista(int llista) const;
    // Text of the list's name literal; "" when LisNom is not above 0.
    QString NomLlista(int llista) const;
    int count() const { return int(llistes_.size()); }

    // The relations whose destination is the list; nullptr when none.
    const QList<const TRelacioLlistes*>* LlistesRelacionades(int llista) const;
    // True when the list is the origin or destination of a relation.
    bool TeDependencies(int llista) const;
    // The relation from a to b, else the one from b to a; nullptr when none.
    const TRelacioLlistes* Dependencia(int a, int b) const;

    // Backward entry of an element 2 (list 1 -> elements 1); nullptr when none.
    const TDependenciesElement* Dependencies(int element2) const;
    // Elements of list 2 that element 1 allows; nullptr when none.
    const QList<int>* ElementsDependents(int element1, int llista2) const;
    // Elements of list 1 that allow element 2; nullptr when none.
    const QList<int>* ElementsOrigen(int element2, int llista1) const;
    // Elements of list 2 allowed by at least one element of list 1. The list
    // of an element of negative id is read from its row of "lid", on the
    // given connection or the main one.
    QList<int> ElementsLlista(int llista1, int llista2, TConnexioBD* connexio = nullptr) const;

    // Records that element 1 of list 1 allows element 2 of list 2; a pair
    // already present is not added again.
    void AfegirDependencia(int llista1, int element1, int llista2, int element2);
    // Forgets every dependency of element 2 on elements of list 1, each with
    // all its repetitions.
    void TreureDependencies(int llista2, int element2, int llista1);

    // Cross-references of modules and lists handed over by the main window.
    void AssignarFiltres(const QStringList& a, const QStringList& b) {
        filtresA_ = a;
        filtresB_ = b;
    }
    const QStringList& filtresA() const { return filtresA_; }
    const QStringList& filtresB() const { return filtresB_; }

private:
    // Removes a list from an element's entry, and the entry when nothing is left.
    static void treureClau(QHash<int, TDependenciesElement>& index, int element, int llista);

    std::vector<std::unique_ptr<TRegistreDesp>> files_;
    QHash<int, TRegistreDesp*> llistes_;
    std::vector<std::unique_ptr<TRelacioLlistes>> relacions_;
    QHash<int, QList<const TRelacioLlistes*>> perOrigen_;
    QHash<int, QList<const TRelacioLlistes*>> perDesti_;
    QHash<QPair<int, int>, const TRelacioLlistes*> perParell_;
    QHash<int, TDependenciesElement> endavant_;  // element 1 -> list 2 -> elements 2
    QHash<int, TDependenciesElement> enrere_;    // element 2 -> list 1 -> elements 1
    QList<int> ordreEnrere_;  // keys of enrere_: in text order after loading, then as added
    QStringList filtresA_;
    QStringList filtresB_;
};

// Loads the list definitions, the relations and the dependencies. Each part
// stands alone: a failed statement leaves its part empty, the others load,
// and the result is false with every failure in *error.
bool CarregarLlistesDesp(TConnexioBD& connexio, TLlistesDesp& llistes, QString* error = nullptr);
