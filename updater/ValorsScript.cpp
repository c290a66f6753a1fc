#include "updater/ValorsScript.h"

#include "updater/LectorNuc.h"

namespace ombrelix {

namespace {

// The text without a pair of enclosing single quotes; an unquoted NULL is a
// null QString.
QString ValorNet(const QString& cru) {
    const QString valor = cru.trimmed();
    if (valor.size() >= 2 && valor.startsWith(u'\'') && valor.endsWith(u'\'')) return valor.mid(1, valor.size() - 2);
    if (valor.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return QString();
    return valor;
}

}  // namespace

QStringList ValorsLinia(const QString& linia) {
    const qsizetype obre = linia.indexOf(u'(');
    const qsizetype tanca = linia.lastIndexOf(QLatin1String(");"));
    if (obre < 0 || tanca < 0 || tanca < obre) return {};
    QStringList valors;
    for (const QString& cru : TallarForaCometes(linia.mid(obre + 1, tanca - obre - 1), u',')) valors << ValorNet(cru);
    return valors;
}

QStringList TallarForaCometes(const QString& text, QChar separador) {
    QStringList trossos;
    bool dins = false;
    qsizetype inici = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (dins && c == u'\\') {
            ++i;
        } else if (c == u'\'') {
            dins = !dins;
        } else if (!dins && c == separador) {
            trossos << text.mid(inici, i - inici);
            inici = i + 1;
        }
    }
    trossos << text.mid(inici);
    return trossos;
}

void LlegirAssignacio(const QString& assignacio, QString& nom, QString& valor) {
    const qsizetype igual = assignacio.indexOf(u'=');
    if (igual < 0) {
        nom = assignacio;
        valor.clear();
        return;
    }
    nom = assignacio.left(igual).trimmed();
    valor = ValorNet(assignacio.mid(igual + 1));
}

}  // namespace ombrelix
