/*
 * Translates backslash escapes in both directions for text and blob values. Both readers share
 * Descodificar, which walks the text once and hands each decoded character to a callback that
 * collects characters or bytes. Both writers share Escapada and EscapHex, so an escape added there
 * must also be known to CaracterEscapat or it will not read back.
 */
#include "common/EscapesScript.h"

#include "common/Codificacio.h"

namespace {

// The character an escape stands for; 0 (NUL) for an unknown one.
char16_t CaracterEscapat(QChar c, bool blob) {
    switch (c.unicode()) {
        case u'0': return 0;
        case u'n': return 10;
        case u'v': return 11;
        case u'r': return 13;
        case u'Z': return 26;
        case u'"': return u'"';
        case u'\'': return u'\'';
        // The writers produce only \c, so in their output a backslash always opens an escape.
        case u'c':
        case u'\\': return u'\\';
        case u'%': return u'%';
        // In a blob this character code is passed on to FluxDeText, which writes it as the byte
        // 146.
        case u'd': return blob ? 146 : 0;
        default: return 0;
    }
}

int ValorHex(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// Works on the character after each backslash and steps over it, so it is never read twice. A
// backslash at the very end matches neither branch and disappears.
template <class Afegir>
void Descodificar(const QString& text, bool blob, Afegir afegir) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\') {
            afegir(c);
        } else if (i + 1 < text.size()) {
            const QChar e = text.at(++i);
            // Both digits must be present and valid: \x1F gives 1 * 16 + 15 = 31. Otherwise the x
            // counts as an unknown escape, so "\x4" gives NUL followed by an ordinary "4".
            if (e == u'x' && i + 2 < text.size() && ValorHex(text.at(i + 1)) >= 0 && ValorHex(text.at(i + 2)) >= 0) {
                afegir(QChar(char16_t(ValorHex(text.at(i + 1)) * 16 + ValorHex(text.at(i + 2)))));
                i += 2;
            } else {
                afegir(QChar(CaracterEscapat(e, blob)));
            }
        }
    }
}

// A control character that has no escape of its own (and DEL): "\\x" and
// two hex digits, since a script file holds no control character but tab,
// line feed, carriage return and form feed.
bool EscapHex(char16_t c) { return c < 0x20 || c == 0x7F; }

// Padded with a zero, as in \x07, because the reader insists on two digits.
QString Hex(char16_t c) { return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0')); }

// The escape of a character, or null when it is written as it is.
const char* Escapada(char16_t c) {
    // Tab and form feed are not listed, so the writers send them to EscapHex and they come out as
    // \x09 and \x0c.
    switch (c) {
        case 0: return "\\0";
        case 10: return "\\n";
        case 11: return "\\v";
        case 13: return "\\r";
        case 26: return "\\Z";
        case u'"': return "\\\"";
        case u'\'': return "\\'";
        case u'\\': return "\\c";
        default: return nullptr;
    }
}

}  // namespace

QString TextSenseEscapes(const QString& text) {
    if (text.isNull()) return text;
    QString resultat;
    resultat.reserve(text.size());
    Descodificar(text, false, [&](QChar c) { resultat += c; });
    return resultat;
}

QByteArray FluxDeText(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    Descodificar(text, true, [&](QChar c) {
        // Both \d and \x92 arrive here as 146 and become that byte without consulting the code
        // page.
        if (c.unicode() == 146) {
            bytes += char(146);
            return;
        }
        // A negative result means there is no single byte for the character, so it adds several: a
        // Greek alpha becomes CE B1.
        const int b = ByteWindows1252(c);
        if (b >= 0)
            bytes += char(b);
        else
            bytes += QString(c).toUtf8();
    });
    return bytes;
}

QString EscapesText(const QString& text) {
    QString resultat;
    resultat.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        // The named escapes go first because line feed, carriage return and others also pass the
        // test of EscapHex and would come out in hex.
        if (const char* e = Escapada(c.unicode()))
            resultat += QLatin1String(e);
        else if (EscapHex(c.unicode()))
            resultat += Hex(c.unicode());
        else
            resultat += c;
    }
    return resultat;
}

QString EscapesFlux(const QByteArray& dades) {
    QString resultat;
    resultat.reserve(dades.size() + dades.size() / 8);
    for (const char b : dades) {
        // Plain char may be signed; without the cast a byte such as 200 would turn negative and
        // then into a wrong character code.
        const auto byte = static_cast<unsigned char>(b);
        if (byte == 146) {
            resultat += QLatin1String("\\d");
        } else if (const char* e = Escapada(byte)) {
            resultat += QLatin1String(e);
        } else if (EscapHex(byte)) {
            resultat += Hex(byte);
        } else {
            resultat += DesdeWindows1252(QByteArray(1, b));
        }
    }
    return resultat;
}
