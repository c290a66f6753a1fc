#pragma once
// The persons by the number in their identity document: the digits of each
// document read as one number, and the persons that carry it. The persons
// list keeps it up to date entry by entry (TLlistaNoms::IndexarNumeros), so
// that a look up is one hash probe whatever changed before it.

#include <QHash>
#include <QList>
#include <QString>

class TIndexDocuments {
public:
    // The digits of a document read as a number; -1 when it has no digit or
    // they do not fit a 32-bit signed integer.
    static int NumeroDocument(const QString& document);
    void Afegir(const QString& document, int persona);
    // Drops every entry of the person.
    void Treure(int persona);
    void Buidar();
    // The persons whose document has the number, in the order they came.
    const QList<int>& Persones(int numero) const;

private:
    QHash<int, QList<int>> persones_;  // number -> persons
    QHash<int, QList<int>> numeros_;   // person -> numbers
};
