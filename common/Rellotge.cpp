#include "common/Rellotge.h"

#include <QElapsedTimer>

namespace {

const QElapsedTimer& inici() {
    static const QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

// Starts the clock when the program is loaded, not at its first reading.
[[maybe_unused]] const bool iniciat = (inici(), true);

}  // namespace

qint64 MilisegonsTranscorreguts() { return inici().elapsed(); }
