/*
 * Cuts script lines into values in one pass over views of the text, so a string is built only for
 * each finished piece; the list and the assignment readers share one rule for quotes and NULL.
 */
#include "updater/ValorsScript.h"

#include "updater/LectorNuc.h"

namespace ombrelix {

namespace {

// The text without a pair of enclosing single quotes; an unquoted NULL is a
// null QString.
QString ValorNet(QStringView cru) {
    const QStringView valor = cru.trimmed();
    // Tested before NULL, so a quoted 'NULL' stays text; the size check keeps a lone quote from
    // counting as both opening and closing.
    if (valor.size() >= 2 && valor.startsWith(u'\'') && valor.endsWith(u'\'')) return valor.mid(1, valor.size() - 2).toString();
    if (valor.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return QString();
    return valor.toString();
}

// TallarForaCometes over views of the text.
template <class Accio>
void TallarVistes(QStringView text, QChar separador, Accio accio) {
    bool dins = false;
    qsizetype inici = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Skips the escaped character, so the middle quote of 'a\'b,c' does not close the text and
        // its comma does not cut.
        if (dins && c == u'\\') {
            ++i;
        } else if (c == u'\'') {
            dins = !dins;
        } else if (!dins && c == separador) {
            accio(text.mid(inici, i - inici));
            inici = i + 1;
        }
    }
    // The last piece has no separator after it; empty text therefore still gives one empty piece.
    accio(text.mid(inici));
}

}  // namespace

QStringList ValorsLinia(const QString& linia) {
    const qsizetype obre = linia.indexOf(u'(');
    const qsizetype tanca = linia.lastIndexOf(QLatin1String(");"));
    if (obre < 0 || tanca < 0 || tanca < obre) return {};
    QStringList valors;
    TallarVistes(QStringView(linia).mid(obre + 1, tanca - obre - 1), u',',
                 [&](QStringView cru) { valors << ValorNet(cru); });
    return valors;
}

QStringList TallarForaCometes(const QString& text, QChar separador) {
    QStringList trossos;
    TallarVistes(text, separador, [&](QStringView tros) { trossos << tros.toString(); });
    return trossos;
}

void LlegirAssignacio(const QString& assignacio, QString& nom, QString& valor) {
    const qsizetype igual = assignacio.indexOf(u'=');
    if (igual < 0) {
        // Without "=" the name is left untrimmed and the value is null, just as for "name=NULL".
        nom = assignacio;
        valor.clear();
        return;
    }
    nom = assignacio.left(igual).trimmed();
    valor = ValorNet(QStringView(assignacio).mid(igual + 1));
}

}  // namespace ombrelix
