/*
 * Turns file bytes into text and back, and text into lines. DescodificarText tries strict UTF-8 on
 * the whole input and falls back to DesdeWindows1252, which cannot fail because each byte has a
 * character; the way back can, so AWindows1252 reports it.
 */
#include "common/Codificacio.h"

#include <QStringDecoder>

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
        // Mirrors DesdeWindows1252: an unassigned code matches its own value, so U+0081 gives
        // 0x81, while U+0080 gives -1 because that byte is the euro sign.
        if (kCp1252[i] ? kCp1252[i] == u : u == 0x80 + i) return 0x80 + i;
    }
    return -1;
}

bool AWindows1252(const QString& text, QByteArray& dades) {
    dades.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = ByteWindows1252(text.at(i));
        if (b < 0) return false;
        dades[i] = char(b);
    }
    return true;
}

QString DescodificarText(const QByteArray& dades, bool* esUtf8) {
    // Stateless: a sequence cut off at the end is an error too, not pending text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoder converts only when its result becomes a QString, so hasError must be asked after
    // this line.
    QString text = utf8(dades);
    const bool ok = !utf8.hasError();
    if (esUtf8) *esUtf8 = ok;
    return ok ? text : DesdeWindows1252(dades);
}

QStringList LiniesText(const QString& text) {
    QStringList linies;
    qsizetype inici = 0;
    while (inici < text.size()) {
        qsizetype fi = text.indexOf(u'\n', inici);
        if (fi < 0) fi = text.size();
        qsizetype final = fi;
        // The test against inici keeps an empty line from looking at the character before it:
        // "a\r\n\nb" gives "a", "", "b".
        if (final > inici && text.at(final - 1) == u'\r') --final;
        linies << text.mid(inici, final - inici);
        inici = fi + 1;
    }
    return linies;
}
