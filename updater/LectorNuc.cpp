#include "updater/LectorNuc.h"

#include <QFile>
#include <QStringDecoder>

namespace ombrelix {

QString DescodificarNuc(const QByteArray& dades) {
    const bool utf16le = dades.startsWith("\xFF\xFE");
    if (utf16le || dades.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        QString text = utf16(dades.mid(2));
        // An odd byte or an unpaired surrogate: marked, so that the text is refused.
        if (utf16.hasError() || dades.size() % 2 != 0) text += QChar(u'\0');
        return text;
    }
    return DescodificarText(dades);
}

QStringList LiniesNuc(const QString& text) {
    return LiniesText(text);
}

bool EsTextNuc(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') || u == 0x7F) return false;
    }
    return true;
}

QStringList VersionsRequeridesNuc(const QStringList& linies) {
    QStringList versions;
    for (const QString& linia : linies) {
        if (!linia.contains(QLatin1String("VERSIO"))) continue;
        const QStringList paraules = linia.left(100).split(u' ', Qt::SkipEmptyParts);
        if (paraules.size() >= 2 && paraules[0] == u"VERSIO" && paraules[1] == u"REQUERIDA")
            versions << paraules.value(2, QStringLiteral(""));
    }
    return versions;
}

LecturaNuc LlegirNuc(const QString& cami, QStringList& linies) {
    linies.clear();
    QFile fitxer(cami);
    if (!fitxer.open(QIODevice::ReadOnly)) return LecturaNuc::NoLlegible;
    const QString text = DescodificarNuc(fitxer.readAll());
    if (fitxer.error() != QFileDevice::NoError) return LecturaNuc::NoLlegible;
    if (!EsTextNuc(text)) return LecturaNuc::NoText;
    linies = LiniesNuc(text);
    return LecturaNuc::Llegit;
}

}  // namespace ombrelix
