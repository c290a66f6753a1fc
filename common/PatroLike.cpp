/*
 * Escapes text for LIKE in one pass, so the marks it adds are never escaped again. PatroConte
 * makes the value and CondicioLike the SQL around it; both must get the same tipusBD, or the
 * escapes would not match the clause.
 */
#include "common/PatroLike.h"

#include "common/ConnexioBD.h"

QString EscaparLike(int tipusBD, const QString& text) {
    QString r;
    r.reserve(text.size() + 8);
    if (tipusBD == BD_ACCESS) {
        for (const QChar c : text) {
            if (c == u'%' || c == u'_' || c == u'[' || c == u'*' || c == u'?' || c == u'#') {
                r += QLatin1Char('[');
                r += c;
                r += QLatin1Char(']');
            } else {
                r += c;
            }
        }
        return r;
    }
    for (const QChar c : text) {
        // For SQL Server "5%[a]!" becomes "5!%![a]!!"; a lone "]" needs no escape.
        if (c == u'%' || c == u'_' || c == CaracterEscapLike || (tipusBD == BD_SQLSERVER && c == u'['))
            r += QChar(CaracterEscapLike);
        r += c;
    }
    return r;
}

QString ClausulaEscapLike(int tipusBD) {
    if (tipusBD == BD_ACCESS) return {};
    return QStringLiteral(" ESCAPE '") + QChar(CaracterEscapLike) + QLatin1Char('\'');
}

QString CondicioLike(int tipusBD, const QString& expressio, const QString& parametre) {
    return expressio + QStringLiteral(" LIKE ") + parametre + ClausulaEscapLike(tipusBD);
}

QString PatroConte(int tipusBD, const QString& text) {
    return QLatin1Char('%') + EscaparLike(tipusBD, text) + QLatin1Char('%');
}
