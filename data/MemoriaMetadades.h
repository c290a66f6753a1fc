#pragma once
// The keyed lists that the start-up loader fills besides the metadata
// caches: enabled modules, inverse link types, name lists, error
// definitions, table descriptors, list constants, preloaded value-list
// elements, record forms, module tables and record-form units.

#include "common/DataHora.h"
#include "data/ComboElem.h"
#include "data/IndexDocuments.h"
#include "data/Tau.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A list of texts, each with an integer, found by text without case (the
// first entry of a text wins). Sorted lists are in text order without case.
class TLlistaNoms {
public:
    struct Entrada {
        QString text;
        int valor = 0;
    };
    void afegir(const QString& text, int valor);
    // Drops every entry of the integer (a record that no longer exists).
    void treureValor(int valor);
    void ordenar();
    // Position of the first entry of the text (compared without case); -1
    // when none. A hash lookup: the lists hold every person of the database.
    int index(const QString& text) const;
    // The integer of the text; valorSiNo when the text is not there.
    int valor(const QString& text, int valorSiNo = -1) const;
    int count() const { return int(entrades_.size()); }
    const QList<Entrada>& entrades() const { return entrades_; }
    // Keeps, from now on, the persons by the number in their document (the
    // texts are identity documents and the integers person ids).
    void IndexarNumeros();
    // Those persons; nullptr when the list does not keep them.
    const TIndexDocuments* Numeros() const { return numeros_ ? &*numeros_ : nullptr; }

private:
    void reindexar();

    QList<Entrada> entrades_;
    QHash<QString, int> posicions_;  // case-folded text -> first position
    std::optional<TIndexDocuments> numeros_;
};

// The elements of one preloaded value list, with the displayed text of each.
struct TElementsLlista {
    struct Element {
        QString text;
        TComboElem elem;
    };
    int llista = 0;
    QString nomDefecte;  // name of the list's default element, "" when none
    QList<Element> elements;
    // list number + "=" + default name
    QString clau() const { return QString::number(llista) + QLatin1Char('=') + nomDefecte; }
};

struct TMemoriaMetadades {
    TMemoriaMetadades() { persones.IndexarNumeros(); }

    QList<int> modulsHabilitats;
    QList<int> modulsInformes;     // modules with reports: none is loaded at start-up
    QStringList xfiInverses;       // destination + "#" + n + "=" + link type, per destination
    TLlistaNoms persones;          // HumDNI -> HumId, sorted
    TLlistaNoms noms3001;          // RegNom -> RegId, sorted
    QStringList definicionsErrors; // ErrNom + column + "=" + value
    TTaules taules;                // table descriptors ("TAU" of the record service)
    TLlistaNoms constantsLlistes;  // LisCst -> LisLis
    QList<TElementsLlista> elementsLlistes;
    TLlistaNoms fitxes;            // FitOrd -> FitFit
    TLlistaNoms noms3008;          // ComNom -> ComId, sorted
    TTaulesModul taulesModuls;     // TauNom -> module number, in name order ("TAUMOD")
    TLlistaNoms unitatsFitxa;      // UniNom in upper case -> TauId
    // When the name lists were read (server time), for their refresh.
    TDateTime refrescPersones = 0;
    TDateTime refresc3001 = 0;
    TDateTime refresc3008 = 0;

    bool ModulHabilitat(int modul) const { return modulsHabilitats.contains(modul); }
    // The preloaded elements of a list; nullptr when it was not preloaded.
    const TElementsLlista* ElementsLlista(int llista) const;
};
