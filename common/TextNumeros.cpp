/*
 * Converts between what a user types and the forms the program computes with: capitals, doubled
 * quotes, integers and decimals. The readers of typed numbers first pass the text through
 * MenysComuns, so later steps meet a single minus sign. ValorNumeric and TextNumeric work in
 * opposite directions with the separators of FormatsPrograma, going through the C locale so that
 * the system's language has no effect. The functions keep no state and report bad input through
 * ok, 0 or false.
 */
#include "common/TextNumeros.h"

#include "common/EntornPrograma.h"

#include <QLocale>
#include <algorithm>
#include <limits>

// Each listed letter has its capital exactly 32 code points below, in ASCII and in Latin-1 alike:
// ç is U+00E7 and Ç is U+00C7. A letter without that distance can't join the list.
QString MajusculesAmbAccents(const QString& text) {
    QString resultat = text;
    for (QChar& c : resultat) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z') {
            c = QChar(u - 32);
            continue;
        }
        switch (u) {
            case u'ç': case u'ñ': case u'á': case u'é': case u'í': case u'ó': case u'ú':
            case u'à': case u'è': case u'ò': case u'ä': case u'ë': case u'ï': case u'ö':
            case u'ü':
                c = QChar(u - 32);
                break;
            default:
                break;
        }
    }
    return resultat;
}

QString DuplicarCometes(const QString& text) {
    QString resultat = text;
    return resultat.replace(u'\'', QLatin1String("''"));
}

bool EsSigneMenys(QChar c) {
    switch (c.unicode()) {
    case u'-':
    case 0x2212:
    case 0xFE63:
    case 0xFF0D:
        return true;
    default:
        return false;
    }
}

QString MenysComuns(const QString& text) {
    // Most texts hold no other sign: they are handed back as they are, uncopied.
    const auto altre = [](QChar c) { return c != u'-' && EsSigneMenys(c); };
    if (std::none_of(text.cbegin(), text.cend(), altre)) return text;
    QString resultat = text;
    for (QChar& c : resultat)
        if (altre(c)) c = u'-';
    return resultat;
}

// Stricter than ValorNumeric: the whole text must be a number, so "1.234" or "12 h" sets ok to
// false.
int EnterEscrit(const QString& text, bool* ok) { return MenysComuns(text).trimmed().toInt(ok); }

qlonglong EnterLlargEscrit(const QString& text, bool* ok) { return MenysComuns(text).trimmed().toLongLong(ok); }

// "1.234,50 x" is cut at the blank, loses its thousands separator and is read as 1234.5.
double ValorNumeric(const QString& text) {
    static const QString admesos = QStringLiteral("0123456789.,-");
    QString t = MenysComuns(Retallar(text));
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!admesos.contains(t.at(i))) {
            t.truncate(i);
            break;
        }
    }
    t.remove(FormatsPrograma::SeparadorMilers);
    // An optional "-", digits, and an optional decimal separator with digits;
    // at least one digit in all.
    const qsizetype inici = t.startsWith(u'-') ? 1 : 0;
    const qsizetype decimal = t.indexOf(FormatsPrograma::SeparadorDecimal);
    bool digits = false;
    // A second minus or decimal separator gives 0, not a partial number: "5-3" and "1,2,3" both
    // yield 0.
    for (qsizetype i = inici; i < t.size(); ++i) {
        if (EsDigit(t.at(i)))
            digits = true;
        else if (i != decimal)
            return 0;
    }
    if (!digits) return 0;
    if (decimal >= 0) t[decimal] = u'.';
    bool ok = false;
    const double valor = QLocale::c().toDouble(t, &ok);
    return ok ? valor : 0;
}

QString TextNumeric(double valor) {
    QString t = QLocale::c().toString(valor, 'g', 15);
    // ValorNumeric stops at a letter, so "1e+20" would be read back as 1; plain decimals avoid the
    // exponent.
    if (t.contains(u'e')) t = QLocale::c().toString(valor, 'f', 6);
    t.remove(u',');
    t.replace(u'.', FormatsPrograma::SeparadorDecimal);
    return t;
}

bool EsTeclaNumerica(QChar c) {
    return c.unicode() == 8 || c.unicode() == 13 || EsSigneMenys(c) || EsDigit(c);
}

bool EsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

bool NomesDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!EsDigit(c)) return false;
    return true;
}

void AfegirEnters(QStringList& llista, std::initializer_list<int> enters) {
    for (const int e : enters) llista << QString::number(e);
}

// Subtracts in 64 bits because the difference of two ints may not fit in one. 2000000000 against
// -2000000000 gives 4000000000, clamped to 2147483647, which keeps the sign right for sorting.
int CompararEnters(int primer, int segon) {
    const qint64 diferencia = qint64(primer) - segon;
    if (diferencia > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (diferencia < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(diferencia);
}
