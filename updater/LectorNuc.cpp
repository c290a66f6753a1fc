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
    QStringList linies;
    qsizetype inici = 0;
    while (inici < text.size()) {
        qsizetype fi = text.indexOf(u'\n', inici);
        if (fi < 0) fi = text.size();
        qsizetype final = fi;
        if (final > inici && text.at(final - 1) == u'\r') --final;
        linies << text.mid(inici, final - inici);
        inici = fi + 1;
    }
    return linies;
}

bool EsTextNuc(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') || u == 0x7F) return false;
    }
    return true;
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
