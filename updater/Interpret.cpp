#include "updater/Interpret.h"

#include "updater/ComunsOmbrelix.h"
#include "updater/Entorn.h"

#include <QFile>
#include <QFileInfo>

namespace ombrelix {

std::unique_ptr<TInterpret> CrearInterpret() { return std::make_unique<TImpExpBuit>(); }

QString CamiRegistre(const QString& camiNuc) {
    return Entorn().carpetaLog + TextLiteralNucli(52) + QLatin1Char('_') +
           QFileInfo(camiNuc).completeBaseName() + QStringLiteral(".log");
}

bool TImpExpBuit::Executar(const QString& camiNuc) {
    TEntorn& e = Entorn();
    if (e.progres) e.progres->MostrarFase(TextLiteralNucli(118));
    QFile nuc(camiNuc);
    if (!nuc.open(QIODevice::ReadOnly)) return false;
    const QStringList linies = QString::fromUtf8(nuc.readAll()).split(QLatin1Char('\n'));
    if (!e.registre.Obrir(CamiRegistre(camiNuc))) return false;

    if (e.progres) {
        e.progres->IniciarBarra(0, 1, int(linies.size()));
        e.progres->MostrarFase(TextLiteralNucli(119));
    }
    int ordres = 0;
    for (const QString& linia : linies) {
        if (e.progres) e.progres->Avancar();
        // Lines of fewer than two words are no commands.
        if (Trossejar(linia.left(100), QStringLiteral(" "), true, false).size() >= 2) ++ordres;
    }
    if (ordres > 0)
        e.registre.EscriureLog(TextLiteralNucli(90) + QStringLiteral(": ") +
                               QStringLiteral("%1 command lines; this program has no update-script "
                                              "interpreter, the script was not applied.")
                                   .arg(ordres));
    e.registre.Tancar();
    return ordres == 0;
}

}  // namespace ombrelix
