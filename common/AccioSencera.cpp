#include "common/AccioSencera.h"

#include <QList>
#include <atomic>

namespace {
std::atomic<int> obertes{0};
// Only the main thread opens and ends them, and adds to this list.
QList<std::function<void()>>& pendents() {
    static QList<std::function<void()>> llista;
    return llista;
}
}  // namespace

TAccioSencera::TAccioSencera() { ++obertes; }

TAccioSencera::~TAccioSencera() {
    if (--obertes > 0) return;
    // A routine run here may add others: they run too.
    while (!pendents().isEmpty()) {
        const std::function<void()> rutina = pendents().takeFirst();
        rutina();
    }
}

bool TAccioSencera::Activa() { return obertes > 0; }

void TAccioSencera::AlFinal(std::function<void()> rutina) {
    if (!Activa()) {
        rutina();
        return;
    }
    pendents() << std::move(rutina);
}
