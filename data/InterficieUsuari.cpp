/*
 * Provides the silent interface and the one that puts messages in order. The latter keeps a single
 * queue, enEspera_, of plain messages (lloc 0) and kept places (lloc not 0), and counts in oberts_
 * the boxes now up. A message is shown when no box is up and no kept place stands before it.
 * Reservar keeps a place, Afegir and Callar change what it will say, and Omplir turns it into a
 * plain message or drops it.
 */
#include "data/InterficieUsuari.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

TInterficieUsuari::~TInterficieUsuari() = default;

void TInterficieUsuari::espera(const QString&) {}

bool TInterficieUsuari::continuarEspera(int milisegons) {
    // msleep takes an unsigned value, so a negative wait becomes 0 here and not a huge one.
    QThread::msleep(milisegons > 0 ? milisegons : 0);
    return true;
}

void TInterficieMuda::cursorOcupat(bool) {}

int TInterficieMuda::pregunta(const QString&, const QString&, const QStringList&) { return 0; }

void TInterficieMuda::missatge(const QString&) {}

void TInterficieMuda::progres(const QString&, int) {}

namespace {
bool filPrincipal() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
}  // namespace

int TInterficieOrdenada::pregunta(const QString& titol, const QString& text, const QStringList& botons) {
    if (!filPrincipal()) return desti_().pregunta(titol, text, botons);
    // Raised before the box opens, because a message asked for from its event loop must find the
    // count above 0 and just queue.
    ++oberts_;
    const int resposta = desti_().pregunta(titol, text, botons);
    --oberts_;
    if (oberts_ == 0) mostrarEnEspera();
    return resposta;
}

void TInterficieOrdenada::missatge(const QString& text) {
    if (!filPrincipal()) {
        desti_().missatge(text);
        return;
    }
    // A text already waiting to be shown is not queued twice.
    if (!jaEspera(text)) enEspera_.append({0, text});
    if (oberts_ == 0) mostrarEnEspera();
}

int TInterficieOrdenada::Reservar(int clau) {
    if (!filPrincipal()) return 0;
    enEspera_.append({++darrerLloc_, QString(), clau, {}});
    return darrerLloc_;
}

void TInterficieOrdenada::Omplir(int lloc, const QString& text) {
    // Plain messages carry lloc 0, so without the test for 0 a caller that holds no place would
    // overwrite one of them.
    const auto it = std::find_if(enEspera_.begin(), enEspera_.end(), [&](const Espera& e) { return lloc != 0 && e.lloc == lloc; });
    if (it == enEspera_.end()) {
        if (!text.isEmpty()) missatge(text);
        return;
    }
    QStringList parts = it->afegits;
    // A silenced notice loses its own text but still shows what joined it; with nothing joined,
    // the place is dropped below.
    if (!text.isEmpty() && !it->callat) parts.prepend(text);
    const QString complet = parts.join(QStringLiteral("\n\n"));
    if (complet.isEmpty() || jaEspera(complet))
        enEspera_.erase(it);
    else
        *it = {0, complet, 0, {}};
    if (oberts_ == 0 && filPrincipal()) mostrarEnEspera();
}

bool TInterficieOrdenada::Afegir(int clau, const QString& text) {
    if (!filPrincipal() || clau == 0) return false;
    // Searched from the end, so the newest unfilled place with the key gets the text.
    const auto it = std::find_if(enEspera_.rbegin(), enEspera_.rend(),
                                 [&](const Espera& e) { return e.lloc != 0 && e.clau == clau; });
    if (it == enEspera_.rend()) return false;
    if (!it->afegits.contains(text)) it->afegits << text;
    return true;
}

void TInterficieOrdenada::Callar(int clau) {
    if (clau == 0) return;
    for (Espera& e : enEspera_)
        if (e.lloc != 0 && e.clau == clau) e.callat = true;
}

bool TInterficieOrdenada::jaEspera(const QString& text) const {
    return std::any_of(enEspera_.cbegin(), enEspera_.cend(), [&](const Espera& e) { return e.lloc == 0 && e.text == text; });
}

void TInterficieOrdenada::mostrarEnEspera() {
    // Counts as an open box while it drains: a message that arrives meanwhile is appended and
    // shown by this same loop. Each entry leaves the queue before its box opens, so nested work
    // cannot show it again.
    ++oberts_;
    // In order, up to a place still kept for a later notice.
    while (!enEspera_.isEmpty() && enEspera_.first().lloc == 0) desti_().missatge(enEspera_.takeFirst().text);
    --oberts_;
}
