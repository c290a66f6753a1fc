#pragma once
// The persons by the number in their identity document: the digits of each
// document of the persons list read as one number, and the persons that
// carry it. Kept beside the persons list and built again, on the next look
// up, whenever that list changed, so that a look up costs one hash probe.

#include <QHash>
#include <QList>
#include <QString>

class TLlistaNoms;

class TIndexDocuments {
public:
    // The digits of a document read as a number; -1 when it has no digit or
    // they do not fit a 32-bit signed integer.
    static int NumeroDocument(const QString& document);
    // The persons whose document has the number, in the list's order.
    const QList<int>& Persones(const TLlistaNoms& llista, int numero) const;

private:
    void construir(const TLlistaNoms& llista) const;

    mutable QHash<int, QList<int>> persones_;
    mutable quint64 revisio_ = 0;
    mutable const TLlistaNoms* llista_ = nullptr;
    mutable bool construit_ = false;
};
