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
        case u'c':
        case u'\\': return u'\\';
        case u'%': return u'%';
        case u'd': return blob ? 146 : 0;
        default: return 0;
    }
}

template <class Afegir>
void Descodificar(const QString& text, bool blob, Afegir afegir) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\') {
            afegir(c);
        } else if (i + 1 < text.size()) {
            afegir(QChar(CaracterEscapat(text.at(++i), blob)));
        }
    }
}

// The escape of a character, or null when it is written as it is.
const char* Escapada(char16_t c) {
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
        if (c.unicode() == 146) {
            bytes += char(146);
            return;
        }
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
        if (const char* e = Escapada(c.unicode()))
            resultat += QLatin1String(e);
        else
            resultat += c;
    }
    return resultat;
}

QString EscapesFlux(const QByteArray& dades) {
    QString resultat;
    resultat.reserve(dades.size() + dades.size() / 8);
    for (const char b : dades) {
        const auto byte = static_cast<unsigned char>(b);
        if (byte == 146) {
            resultat += QLatin1String("\\d");
        } else if (const char* e = Escapada(byte)) {
            resultat += QLatin1String(e);
        } else {
            resultat += DesdeWindows1252(QByteArray(1, b));
        }
    }
    return resultat;
}
