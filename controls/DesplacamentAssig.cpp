/*
 * Bounds a displacement, reads it from text and refuses it with a message. The limit comes first,
 * in the unit the user sees, and the checks then compare magnitudes with it. DesplacamentAdmes
 * judges silently, while DesplacamentDinsLimit and DesplacamentCella refuse through
 * AvisarDesplacamentFora.
 */
#include "controls/DesplacamentAssig.h"

#include "common/TextNumeros.h"
#include "controls/Control.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int LitDesplacamentFora = 700370;
}  // namespace

int LimitDesplacamentUnitat(int maximDies, bool setmanes) {
    const int dies = std::max(0, maximDies);
    // Whole division drops a part week: a maximum of 9 days gives 1 week. A negative maximum
    // counts as 0, which leaves 0 as the sole displacement within the limit.
    return setmanes ? dies / 7 : dies;
}

bool DesplacamentDinsLimit(int valor, int limit, const QString& unitat) {
    if (std::abs(valor) <= limit) return true;
    AvisarDesplacamentFora(limit, unitat);
    return false;
}

bool DesplacamentAdmes(const QString& text, int limit) {
    if (text.trimmed().isEmpty()) return true;
    bool ok = false;
    const int n = EnterEscrit(text, &ok);
    return ok && std::abs(n) <= limit;
}

std::optional<int> DesplacamentCella(const QString& text, int limit, const QString& unitat) {
    if (text.trimmed().isEmpty()) return 0;
    bool ok = false;
    const int n = EnterEscrit(text, &ok);
    if (ok) return n;
    AvisarDesplacamentFora(limit, unitat);
    return std::nullopt;
}

QString TextDesplacamentFora(int limit, const QString& unitat) {
    // The unit goes in last, so a percent sign in its text cannot be taken for a placeholder.
    return TextLiteral(LitDesplacamentFora)
        .replace(QLatin1String("%1"), QString::number(-limit))
        .replace(QLatin1String("%2"), QString::number(limit))
        .replace(QLatin1String("%3"), unitat);
}

void AvisarDesplacamentFora(int limit, const QString& unitat) {
    marc().ui().missatge(TextDesplacamentFora(limit, unitat));
    AturarDesament();
}
