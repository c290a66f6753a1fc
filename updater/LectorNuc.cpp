#include "updater/LectorNuc.h"

#include <QFile>
#include <QStringDecoder>

namespace ombrelix {

namespace {

// Windows-1252 characters of the bytes 0x80 to 0x9F; 0 marks the codes the
// code page leaves unassigned.
constexpr char16_t kCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString DesdeWindows1252(const QByteArray& dades) {
    QString text(dades.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < dades.size(); ++i) {
        const auto b = static_cast<unsigned char>(dades.at(i));
        const char16_t c = (b >= 0x80 && b <= 0x9F && kCp1252[b - 0x80]) ? kCp1252[b - 0x80] : b;
        text[i] = QChar(c);
    }
    return text;
}

int ByteWindows1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i) {
        if (kCp1252[i] ? kCp1252[i] == u : u == 0x80 + i) return 0x80 + i;
    }
    return -1;
}

QString DescodificarNuc(const QByteArray& dades) {
    const bool utf16le = dades.startsWith("\xFF\xFE");
    if (utf16le || dades.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        QString text = utf16(dades.mid(2));
        // An odd byte or an unpaired surrogate: marked, so that the text is refused.
        if (utf16.hasError() || dades.size() % 2 != 0) text += QChar(u'\0');
        return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(dades);
    if (utf8.hasError()) return DesdeWindows1252(dades);
    return text;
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
