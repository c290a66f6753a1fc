/*
 * Finds a named row by linear scan.
 */
#include "updater/Basics.h"

namespace ombrelix {

int IndexNomCamp(const QString& nom, const Array2& files) {
    // The empty check must come first: an empty row has no element 0.
    for (qsizetype i = 0; i < files.size(); ++i)
        if (!files[i].isEmpty() && files[i][0].compare(nom, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

}  // namespace ombrelix
