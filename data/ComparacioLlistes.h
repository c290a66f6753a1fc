#pragma once
// Comparing two lists as sets, the days between two dates, and turning a
// string list into integers or into its objects. Every list returned is new.

#include <QList>
#include <algorithm>
#include <QPair>
#include <QString>
#include <QStringList>

#include "common/DataHora.h"

// A string list whose entries carry an object each.
template <class T>
using TLlistaTextos = QList<QPair<QString, T>>;

// Both missing: true; only one missing: false; otherwise every item of each
// is in the other (order and repetitions do not count).
bool LlistesIguals(const QList<int>* a, const QList<int>* b);

// The day numbers (whole days of the date-time scale) from the day of the
// first date to the day of the second, both included; empty when the second
// is on an earlier day.
QList<int> DiesEntreDates(TDateTime des, TDateTime fins);

// Each text as an integer, 0 when it is not one.
QList<int> TextosAEnters(const QStringList& textos);

// The objects, in order.
template <class T>
QList<T> ObjectesALlista(const TLlistaTextos<T>& llista) {
    QList<T> r;
    r.reserve(llista.size());
    for (const auto& e : llista) r.append(e.second);
    return r;
}

// Both missing: true; only one missing: false; otherwise the first entry of
// the other list with the same text (letter case ignored) exists and carries
// the same object, for every entry of each list.
template <class T>
bool LlistesTextIguals(const TLlistaTextos<T>* a, const TLlistaTextos<T>* b) {
    if (!a || !b) return !a && !b;
    const auto inclosa = [](const TLlistaTextos<T>& x, const TLlistaTextos<T>& y) {
        for (const auto& e : x) {
            const auto it = std::find_if(y.begin(), y.end(), [&](const auto& f) {
                return f.first.compare(e.first, Qt::CaseInsensitive) == 0;
            });
            if (it == y.end() || !(it->second == e.second)) return false;
        }
        return true;
    };
    return inclosa(*a, *b) && inclosa(*b, *a);
}
