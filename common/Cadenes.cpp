/*
 * Text helpers that scan a string or list and build a new value; the bracket cutters fill three
 * output strings instead, and AfegirTextos appends in place. Scans use 0-based UTF-16 indexes, and
 * PosicionsText and PosParaula add 1 to what they report, which leaves 0 free for "not found".
 * Trimming rests on esBlanc and word edges on EsCaracterIdent, so a change to either test reaches
 * the routines built on it.
 */
#include "common/Cadenes.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// NUL, tabs and line breaks count as blank; a no-break space (U+00A0) does not, unlike in
// QString::trimmed.
bool esBlanc(QChar c) { return c.unicode() <= 32; }

// Cuts text at the first opening character and its closing one (see
// SepararParells). Positions are 0-based here.
void separarEntre(const QString& text, QChar obre, QChar tanca, QString& cap, QString& cua,
                  QString& interior) {
    // The outputs are written while text is still being read, so text must not be the same object
    // as one of them.
    cap = text;
    cua.clear();
    interior.clear();
    const qsizetype inici = text.indexOf(obre);
    if (inici < 0) return;
    cap = text.left(inici);
    qsizetype fi = -1;
    if (obre == tanca) {
        fi = text.indexOf(tanca, inici + 1);
    } else {
        // The closing character met at depth 1 ends the part. In "a(b(c)d)e" the ")" at 5 is met
        // at depth 2 and the one at 7 at depth 1: cap "a", interior "b(c)d", cua "e".
        int nivell = 0;
        for (qsizetype i = 0; i < text.size() && fi < 0; ++i) {
            if (text.at(i) == obre) {
                ++nivell;
            } else if (text.at(i) == tanca) {
                if (nivell == 1) fi = i;
                --nivell;
            }
        }
    }
    // cap has been cut already, so head and tail overlap here: "a(b" gives cap "a" and cua "a(b".
    if (fi < 0) {
        cua = text;
        return;
    }
    interior = text.mid(inici + 1, fi - inici - 1);
    cua = text.mid(fi + 1);
}

}  // namespace

QString Retallar(const QString& text) {
    qsizetype inici = 0;
    qsizetype fi = text.size();
    while (inici < fi && esBlanc(text.at(inici))) ++inici;
    while (fi > inici && esBlanc(text.at(fi - 1))) --fi;
    return text.mid(inici, fi - inici);
}

QString TallarCaracters(const QString& text, qsizetype unitats) {
    if (text.size() <= unitats) return text;
    if (unitats <= 0) return {};
    QTextBoundaryFinder limits(QTextBoundaryFinder::Grapheme, text);
    qsizetype fins = 0;
    // Keeps the last boundary that still fits; toNextBoundary gives -1 past the end, which also
    // stops the loop. An "e" with a combining accent has its first boundary at 2, so a limit of 1
    // gives "" and not a bare "e".
    for (qsizetype p = limits.toNextBoundary(); p > 0 && p <= unitats; p = limits.toNextBoundary()) fins = p;
    return text.left(fins);
}

// Each character of separadors cuts by itself: "a;;b" at ";" gives "a", "", "b" with mantenirBuits
// and "a", "b" without. An empty text gives an empty list.
QStringList Trossejar(const QString& text, const QString& separadors, bool retallar,
                      bool mantenirBuits) {
    QStringList trossos;
    QString resta = retallar ? Retallar(text) : text;
    if (mantenirBuits && !separadors.isEmpty()) {
        QString invers = separadors;
        std::reverse(invers.begin(), invers.end());
        // The loop below stops once inici reaches the end, so a closing separator alone would give
        // no last piece. The added blank becomes that piece: "a;" gives "a" and then "" with
        // retallar, " " without.
        if (resta.endsWith(invers)) resta += u' ';
    }
    auto tros = [retallar](const QString& t) { return retallar ? Retallar(t) : t; };
    qsizetype inici = 0;
    while (inici < resta.size()) {
        qsizetype pos = inici;
        while (pos < resta.size() && !separadors.contains(resta.at(pos))) ++pos;
        const QString peca = tros(resta.mid(inici, pos - inici));
        if (pos == resta.size()) {
            trossos << peca;
            break;
        }
        if (mantenirBuits || !peca.isEmpty()) trossos << peca;
        inici = pos + 1;
    }
    return trossos;
}

QStringList TrossejarTrim(const QString& text, const QString& separadors, bool retallar,
                          bool mantenirBuits) {
    return Trossejar(Retallar(text), separadors, retallar, mantenirBuits);
}

// Only separators at depth 0 cut, and the brackets stay in their piece: "a;(b;c);d" gives "a",
// "(b;c)", "d". After a bracket that is never closed the rest is one piece.
QStringList SepararNivell(const QString& text, QChar separador, QChar obre, QChar tanca) {
    if (!text.contains(separador)) return {text};
    QStringList trossos;
    int nivell = 0;
    qsizetype inici = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // When both characters are equal, one opens at depth 0 and closes otherwise, so quotes
        // switch the depth between 0 and 1.
        if (c == obre && (obre != tanca || nivell == 0)) {
            ++nivell;
        } else if (c == tanca) {
            --nivell;
        } else if (c == separador && nivell == 0) {
            trossos << text.mid(inici, i - inici);
            inici = i + 1;
        }
    }
    if (inici < text.size()) trossos << text.mid(inici);
    return trossos;
}

void SepararParentesis(const QString& text, QString& cap, QString& cua, QString& interior) {
    separarEntre(text, u'(', u')', cap, cua, interior);
}

void SepararParells(const QString& text, QString& cap, QString& cua, QString& interior,
                    const QString& parell) {
    // at(1) below needs two characters; those after the second are ignored.
    if (parell.size() < 2) {
        cap = text;
        cua.clear();
        interior.clear();
        return;
    }
    separarEntre(text, parell.at(0), parell.at(1), cap, cua, interior);
}

QString Ajuntar(const QStringList& llista, const QString& separador, int primer, int darrer) {
    if (llista.isEmpty()) return QString();
    // primer is raised first because darrer is compared with it: -1 for both becomes 0 and the
    // last item, the whole list. A primer past the end gives "".
    primer = std::max(primer, 0);
    const int ultim = int(llista.size()) - 1;
    if (darrer < primer || darrer > ultim) darrer = ultim;
    QString resultat;
    for (int i = primer; i <= darrer; ++i) {
        if (i > primer) resultat += separador;
        resultat += llista.at(i);
    }
    return resultat;
}

QString AjuntarLlista(const QStringList& llista, const QString& separador) {
    return llista.join(separador);
}

QString AjuntarEnters(const QList<int>& enters, const QString& separador) {
    QString resultat;
    for (qsizetype i = 0; i < enters.size(); ++i) {
        if (i > 0) resultat += separador;
        resultat += QString::number(enters.at(i));
    }
    return resultat;
}

QList<int> PosicionsText(const QString& text, const QString& part) {
    QList<int> posicions;
    // An empty part would be found at the same place for ever, as the search moves on by the
    // part's length. That step also rules out overlaps: "aa" in "aaaa" gives 1 and 3.
    if (part.isEmpty()) return posicions;
    for (qsizetype p = text.indexOf(part); p >= 0; p = text.indexOf(part, p + part.size()))
        posicions << int(p + 1);
    return posicions;
}

QString SubstituirTot(const QString& text, const QString& vella, const QString& nova) {
    // QString::replace with an empty search text would insert nova around every character.
    if (vella.isEmpty()) return text;
    QString resultat = text;
    return resultat.replace(vella, nova, Qt::CaseSensitive);
}

// "cat" in "concat cat" fails at index 3, right after an "n", and stands alone at 7, so the result
// is 8. A digit ends a word: "x" is found in "x1".
int PosParaula(const QString& paraula, const QString& text) {
    if (paraula.isEmpty()) return 0;
    for (qsizetype p = text.indexOf(paraula); p >= 0;
         p = text.indexOf(paraula, p + paraula.size())) {
        const qsizetype fi = p + paraula.size();
        const bool abans = p == 0 || !EsCaracterIdent(text.at(p - 1));
        const bool despres = fi == text.size() || !EsCaracterIdent(text.at(fi));
        if (abans && despres) return int(p + 1);
    }
    return 0;
}

bool EsCaracterIdent(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
}

// Upper-casing comes first, so the cases need only capitals: "Güell" gives "GUELL" and "Peña"
// gives "PEÑA".
QString MajusculesSenseAccents(const QString& text) {
    QString resultat;
    resultat.reserve(text.size());
    for (const QChar c : text) {
        // One character for one: letters without a single capital (such as
        // the German sharp s) stay as they are.
        switch (const char16_t u = c.toUpper().unicode()) {
            case u'\u00C0': case u'\u00C1': resultat += u'A'; break;
            case u'\u00C8': case u'\u00C9': resultat += u'E'; break;
            case u'\u00CC': case u'\u00CD': case u'\u00CF': resultat += u'I'; break;
            case u'\u00D2': case u'\u00D3': resultat += u'O'; break;
            case u'\u00D9': case u'\u00DA': case u'\u00DC': resultat += u'U'; break;
            default: resultat += QChar(u);
        }
    }
    return resultat;
}

QString TreureAccents(const QString& text) {
    // Built once, at the first call, even with several threads, and only read afterwards. Each
    // letter maps to a single one ("æ" to "a"), so the length holds; combining accents are not in
    // the table and stay.
    static const QHash<char16_t, char16_t> plegats = [] {
        QHash<char16_t, char16_t> t;
        auto afegir = [&](const char16_t* lletres, char16_t base) {
            for (const char16_t* c = lletres; *c; ++c) t.insert(*c, base);
        };
        afegir(u"\u00E0\u00E1\u00E2\u00E4\u00E3\u00E5\u00E6", u'a');
        afegir(u"\u00E8\u00E9\u00EA\u00EB", u'e');
        afegir(u"\u00EC\u00ED\u00EE\u00EF", u'i');
        afegir(u"\u00F2\u00F3\u00F4\u00F6\u00F5\u00F8", u'o');
        afegir(u"\u00F9\u00FA\u00FB\u00FC", u'u');
        afegir(u"\u00C0\u00C1\u00C2\u00C4\u00C3\u00C5\u00C6", u'A');
        afegir(u"\u00C8\u00C9\u00CA\u00CB", u'E');
        afegir(u"\u00CC\u00CD\u00CE\u00CF", u'I');
        afegir(u"\u00D2\u00D3\u00D4\u00D6\u00D5\u00D8", u'O');
        afegir(u"\u00D9\u00DA\u00DB\u00DC", u'U');
        afegir(u"\u00E7", u'c');
        afegir(u"\u00C7", u'C');
        afegir(u"\u00F1", u'n');
        afegir(u"\u00D1", u'N');
        afegir(u"\u00FF\u00FD", u'y');
        afegir(u"\u00DD", u'Y');
        return t;
    }();
    QString resultat = text;
    for (QChar& c : resultat) {
        const auto it = plegats.constFind(c.unicode());
        if (it != plegats.constEnd()) c = QChar(*it);
    }
    return resultat;
}

// The output is never read again, so the ampersand of an entity just written is not escaped; text
// that was already escaped is escaped a second time.
QString XmlEscapar(const QString& text) {
    QString resultat;
    resultat.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'"': resultat += QLatin1String("&quot;"); break;
            case u'\'': resultat += QLatin1String("&apos;"); break;
            case u'&': resultat += QLatin1String("&amp;"); break;
            case u'<': resultat += QLatin1String("&lt;"); break;
            case u'>': resultat += QLatin1String("&gt;"); break;
            default: resultat += c;
        }
    }
    return resultat;
}

QString XmlDesescapar(const QString& text) {
    static const struct {
        QLatin1String entitat;
        QChar caracter;
    } entitats[] = {{QLatin1String("&quot;"), u'"'}, {QLatin1String("&amp;"), u'&'},
                    {QLatin1String("&apos;"), u'\''}, {QLatin1String("&lt;"), u'<'},
                    {QLatin1String("&gt;"), u'>'}};
    QString resultat;
    resultat.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype amp = text.indexOf(u'&', i);
        const qsizetype fi = amp < 0 ? -1 : text.indexOf(u';', amp);
        if (fi < 0) {
            resultat += QStringView(text).mid(i);
            break;
        }
        resultat += QStringView(text).mid(i, amp - i);
        const QStringView entitat = QStringView(text).mid(amp, fi - amp + 1);
        bool coneguda = false;
        for (const auto& e : entitats) {
            if (entitat == e.entitat) {
                resultat += e.caracter;
                coneguda = true;
                break;
            }
        }
        if (!coneguda) resultat += entitat;
        // Resuming behind the ";" means that one call undoes one level only: "&amp;lt;" gives
        // "&lt;".
        i = fi + 1;
    }
    return resultat;
}

void AfegirTextos(QStringList& llista, std::initializer_list<QString> textos) {
    for (const QString& t : textos) llista << t;
}
