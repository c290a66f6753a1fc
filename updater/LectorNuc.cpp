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

namespace {

// The lines of a valid UTF-8 text, each decoded on its own as the whole text
// decodes: only the byte-order mark at the very start is dropped. False when
// a line holds a character that no script holds.
bool LiniesUtf8(const QByteArray& dades, QStringList& linies) {
    linies.reserve(dades.count('\n') + 1);
    const qsizetype n = dades.size();
    qsizetype inici = dades.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (inici < n) {
        qsizetype fi = dades.indexOf('\n', inici);
        if (fi < 0) fi = n;
        qsizetype final = fi;
        if (final > inici && dades.at(final - 1) == '\r') --final;
        const QByteArrayView tros(dades.constData() + inici, final - inici);
        QString linia;
        if (tros.startsWith("\xEF\xBB\xBF")) {
            QStringDecoder utf8(QStringDecoder::Utf8,
                                QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
            linia = utf8(tros);
        } else {
            linia = QString::fromUtf8(tros);
        }
        if (!EsTextNuc(linia)) return false;
        linies << linia;
        inici = fi + 1;
    }
    return true;
}

}  // namespace

LecturaNuc LlegirNuc(const QString& cami, QStringList& linies) {
    linies.clear();
    QFile fitxer(cami);
    if (!fitxer.open(QIODevice::ReadOnly)) return LecturaNuc::NoLlegible;
    const QByteArray dades = fitxer.readAll();
    if (fitxer.error() != QFileDevice::NoError) return LecturaNuc::NoLlegible;
    // UTF-8 without its text decoded at once; UTF-16 and Windows-1252 as a whole.
    const bool utf16 = dades.startsWith("\xFF\xFE") || dades.startsWith("\xFE\xFF");
    if (!utf16 && QByteArrayView(dades).isValidUtf8()) {
        if (LiniesUtf8(dades, linies)) return LecturaNuc::Llegit;
        linies.clear();
        return LecturaNuc::NoText;
    }
    const QString text = DescodificarNuc(dades);
    if (!EsTextNuc(text)) return LecturaNuc::NoText;
    linies = LiniesNuc(text);
    return LecturaNuc::Llegit;
}

}  // namespace ombrelix
