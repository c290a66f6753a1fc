#include "updater/Interpret.h"

#include "updater/Entorn.h"
#include "updater/ImpExp.h"

#include <QFileInfo>

namespace ombrelix {

std::unique_ptr<TInterpret> CrearInterpret() { return std::make_unique<TImpExp>(); }

QString CamiRegistre(const QString& camiNuc) {
    // No log folder: no run log (never one in the current folder).
    if (Entorn().carpetaLog.isEmpty()) return QString();
    return Entorn().carpetaLog + TextLiteralNucli(52) + QLatin1Char('_') +
           QFileInfo(camiNuc).completeBaseName() + QStringLiteral(".log");
}

}  // namespace ombrelix
