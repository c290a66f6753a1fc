#include "app/Error.h"

#include "common/EntornPrograma.h"
#include "data/Literals.h"

#include <QDateTime>

TError::TError(const QString& carpeta) : TRegistreErrorsFitxer(carpeta) {}

void TError::EscriureLog(const QString& unitat, const QString& rutina, const QString& codi,
                         const QString& comentari) {
    RegistrarError(unitat, rutina, codi, QString(), comentari);
}

QString TError::DescripcioCodi(const QString& codi) {
    bool ok = false;
    const int n = codi.mid(1).toInt(&ok);
    if (!ok) return {};
    switch (n) {
        case 1: return TextLiteralNucli(71108);
        case 2: return TextLiteralNucli(71109);
        case 3: return TextLiteralNucli(71112);
        default: return {};
    }
}

QString TError::TextEntrada(const QString& unitat, const QString& rutina, const QString& codi, const QString& detall,
                            const QString& missatge) const {
    const QString sagnat(6, u' ');
    const QString sep = QString(SeparadorData());
    const QString data = QDateTime::currentDateTime().toString(QStringLiteral("dd%1MM%1yyyy HH:mm:ss").arg(sep));
    QString comentari = missatge;
    if (!detall.isEmpty()) comentari += (comentari.isEmpty() ? QString() : QStringLiteral(" - ")) + detall;
    const auto linia = [&](int literal, const QString& valor) {
        return sagnat + TextLiteralNucli(literal) + QStringLiteral(": ") + valor + u'\n';
    };
    return data + QStringLiteral(";  ") + TextLiteralNucli(42019).toUpper() + QStringLiteral(" [") + codi +
           QStringLiteral("]\n") + linia(90150, unitat) + linia(8023, rutina) +
           linia(70536, TextLiteralNucli(71107)) + linia(55903, TextLiteralNucli(55906)) +
           linia(8003, DescripcioCodi(codi)) + linia(60306, comentari);
}
