/*
 * Compares integer lists as sets, lists the days between two date-times and turns texts into
 * integers, with no shared state.
 */
#include "data/ComparacioLlistes.h"

#include <cmath>

bool LlistesIguals(const QList<int>* a, const QList<int>* b) {
    if (!a || !b) return !a && !b;
    for (int x : *a)
        if (!b->contains(x)) return false;
    for (int x : *b)
        if (!a->contains(x)) return false;
    return true;
}

QList<int> DiesEntreDates(TDateTime des, TDateTime fins) {
    QList<int> r;
    // Truncating drops the time of day: 45000.9 to 45001.1 gives 45000 and 45001.
    const int primer = int(std::trunc(des)), darrer = int(std::trunc(fins));
    for (int d = primer; d <= darrer; ++d) r.append(d);
    return r;
}

QList<int> TextosAEnters(const QStringList& textos) {
    QList<int> r;
    r.reserve(textos.size());
    for (const QString& t : textos) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        r.append(ok ? n : 0);
    }
    return r;
}
