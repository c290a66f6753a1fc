/*
 * Keeps the pointer to the installed run state, which the free functions reach through Entorn(),
 * and writes the run log, whose lines pass through a buffer while a hold is open.
 */
#include "updater/Entorn.h"

#include "common/FitxerPrivat.h"

#include <utility>

namespace ombrelix {

namespace {
TEntorn* g_entorn = nullptr;
}

bool TRegistreExecucio::Obrir(const QString& cami) {
    Tancar();
    darrera_.clear();
    if (cami.isEmpty()) return false;
    // Created 0600 and opened without following a link put in its place.
    return ObrirFitxerPrivat(fitxer_, cami, ModeFitxerPrivat::Truncar);
}

// Holds are released before the file closes, because EscriureLog discards lines once it is closed.
void TRegistreExecucio::Tancar() {
    // Lines still held when the log closes are written.
    while (!marques_.isEmpty()) Alliberar(true);
    if (fitxer_.isOpen()) fitxer_.close();
}

void TRegistreExecucio::Alliberar(bool escriure) {
    if (marques_.isEmpty()) return;
    const qsizetype inici = marques_.takeLast();
    // With marks 0 and 2 and three lines held, dropping the inner hold cuts the list back to two.
    if (!escriure) retingudes_.resize(inici);
    if (!marques_.isEmpty()) return;
    // No mark is left here, so EscriureLog writes these lines to the file instead of holding them
    // again.
    const QStringList linies = std::exchange(retingudes_, {});
    for (const QString& linia : linies) EscriureLog(linia);
}

void TRegistreExecucio::EscriureLog(const QString& text) {
    if (!fitxer_.isOpen()) return;
    if (!marques_.isEmpty()) {
        retingudes_ << text;
        return;
    }
    fitxer_.write(text.toUtf8());
    fitxer_.write("\n");
    fitxer_.flush();
    darrera_ = text;
}

void TRegistreExecucio::Acabar(const QString& text) {
    while (!marques_.isEmpty()) Alliberar(true);
    // Compared after the release, since held lines reach darrera_ only when written.
    if (darrera_ != text) EscriureLog(text);
}

TEntorn& Entorn() {
    static TEntorn buit;
    return g_entorn ? *g_entorn : buit;
}

TEntornActiu::TEntornActiu(TEntorn& entorn) : anterior_(g_entorn) { g_entorn = &entorn; }

TEntornActiu::~TEntornActiu() { g_entorn = anterior_; }

QString TextLiteralNucli(int numero) { return Entorn().textos.value(numero); }

void EscriureLog(const QString& text) { Entorn().registre.EscriureLog(text); }

}  // namespace ombrelix
