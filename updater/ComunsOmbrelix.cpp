#include "updater/ComunsOmbrelix.h"

#include "common/Cadenes.h"

namespace ombrelix {

// ---- Text ---------------------------------------------------------------

QStringList Trossejar(const QString& text, const QString& separadors, bool retallar,
                      bool mantenirBuits) {
    constexpr qsizetype kLimit = 9999;  // separators from position 10000 on are not seen
    QStringList parts;
    QString resta = Retallar(text);
    while (!resta.isEmpty()) {
        qsizetype pos = -1;
        for (QChar s : separadors) {
            const qsizetype p = resta.indexOf(s);
            if (p >= 0 && p < kLimit && (pos < 0 || p < pos)) pos = p;
        }
        if (pos < 0) {
            parts.append(retallar ? Retallar(resta) : resta);
            break;
        }
        QString part = resta.left(pos);
        if (retallar) part = Retallar(part);
        if (!part.isEmpty() || mantenirBuits) parts.append(part);
        resta = resta.mid(pos + 1);
        if (resta.isEmpty() && mantenirBuits) parts.append(QString(""));
    }
    return parts;
}

void DescartarEscapats(QList<int>& cometes, const QString& text) {
    for (qsizetype i = cometes.size() - 1; i >= 1; --i) {
        int barres = 0;
        for (int p = cometes[i] - 2; p >= 0 && text[p] == QLatin1Char('\\'); --p) ++barres;
        if (barres % 2 != 0) cometes.removeAt(i);
    }
}

QList<int> PosicionsComes(const QString& text) {
    QList<int> comes, cometes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char(',')) comes.append(int(i + 1));
        if (text[i] == QLatin1Char('\'')) cometes.append(int(i + 1));
    }
    DescartarEscapats(cometes, text);

    // From the end: a comma separates values when an even number of quotes
    // (0 or 2) lies between it and the last separating comma.
    QList<int> separadores;
    qsizetype i = comes.size() - 1, j = cometes.size() - 1;
    int comptador = 0;
    while (i >= 0 && j >= 0) {
        if (cometes[j] > comes[i]) {
            ++comptador;
            --j;
        } else {
            if (comptador == 0 || comptador == 2) {
                separadores.prepend(comes[i]);
                comptador = 0;
            }
            --i;
        }
    }
    for (; i >= 0; --i) separadores.prepend(comes[i]);
    return separadores;
}

namespace {

bool EntreCometes(const QString& v) {
    return v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''));
}

// The raw value at an index of the inner text (without "(" and ");").
QString ValorCru(const QString& text, int index) {
    if (text.size() < 3) return {};
    const QString interior = text.mid(1, text.size() - 3);
    const QList<int> comes = PosicionsComes(interior);
    const int n = int(comes.size());
    if (index < 0 || index > n) return {};
    const int inici = index == 0 ? 0 : comes[index - 1];          // 0-based start
    const int fi = index == n ? int(interior.size()) : comes[index] - 1;
    return interior.mid(inici, fi - inici);
}

}  // namespace

QString ValorPosicio(const QString& text, int index) {
    QString v = ValorCru(text, index);
    if (EntreCometes(v)) v = v.mid(1, v.size() - 2);
    return v;
}

QStringList SepararValors(const QString& linia) {
    const qsizetype obre = linia.indexOf(QLatin1Char('('));
    const qsizetype tanca = linia.lastIndexOf(QStringLiteral(");"));
    if (obre < 0 || tanca < 0 || tanca < obre) return {};
    const QString text = linia.mid(obre, tanca + 2 - obre);
    const qsizetype nombre = PosicionsComes(text).size() + 1;

    QStringList valors;
    for (int i = 0; i < nombre; ++i) {
        // As written, then trimmed: each form loses its outer quotes.
        QString v = ValorCru(text, i);
        bool cometes = false;
        if (EntreCometes(v)) {
            v = v.mid(1, v.size() - 2);
            cometes = true;
        }
        v = Retallar(v);
        if (EntreCometes(v)) {
            v = v.mid(1, v.size() - 2);
            cometes = true;
        }
        if (!cometes && v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
            valors.append(QString());
            continue;
        }
        v.replace(QLatin1String("\\'"), QLatin1String("'"));
        v.replace(QLatin1String("\\\""), QLatin1String("\""));
        v.replace(QLatin1String("\\\\"), QLatin1String("\\"));
        v.replace(QLatin1String("\\%"), QLatin1String("%"));
        if (v.isNull()) v = QString("");
        valors.append(v);
    }
    return valors;
}

}  // namespace ombrelix
