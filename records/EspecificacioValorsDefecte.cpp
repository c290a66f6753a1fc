/*
 * Cuts the three rule columns into typed entries by fixed positions and separators.
 * LlegirEspecificacioValorsDefecte splits a column with EntradesEspecificacio and hands the pieces
 * to the reader of that column's kind. The readers that can fail build a local entry and assign it
 * to the caller's only on success, so after false the caller's object is unchanged.
 */
#include "records/EspecificacioValorsDefecte.h"

#include <QStringList>

namespace {

const QString kFix = QStringLiteral("[F]");

// Empty text counts as unreadable too: toInt then clears ok and leaves 0 in valor.
bool llegirEnter(const QString& text, int& valor) {
    bool ok = false;
    valor = text.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

QStringList EntradesEspecificacio(const QString& columna) {
    QStringList entrades;
    for (const QString& e : columna.split(QLatin1Char('#'))) {
        // Kept entries are not trimmed, because the readers take the prefix by position and its
        // blanks count, as in "[ ]".
        if (!e.trimmed().isEmpty()) entrades << e;
    }
    return entrades;
}

bool LlegirEntradaVincles(const QString& entrada, TEntradaVinclesDefecte& resultat) {
    TEntradaVinclesDefecte r;
    r.prefix = entrada.left(3);
    r.fix = r.prefix.compare(kFix, Qt::CaseInsensitive) == 0;
    const QString resta = entrada.mid(3);
    const qsizetype igual = resta.indexOf(QLatin1Char('='));
    if (!llegirEnter(igual < 0 ? resta : resta.left(igual), r.tipus)) return false;
    if (igual >= 0) {
        // Set even when nothing follows "=", so "3029=" (no sources listed) stays distinct from
        // "3029" (no list at all).
        r.ambOrigens = true;
        for (const QString& s : resta.mid(igual + 1).split(QLatin1Char(';'))) {
            if (s.trimmed().isEmpty()) continue;
            int origen = 0;
            if (!llegirEnter(s, origen)) return false;
            if (origen != 0) r.origens << origen;
        }
    }
    resultat = r;
    return true;
}

bool LlegirEntradaCamp(const QString& entrada, TEntradaCampDefecte& resultat) {
    TEntradaCampDefecte r;
    r.prefix = entrada.left(3);
    r.fix = r.prefix == kFix;
    QString resta = entrada.mid(3);
    const qsizetype tanca = resta.indexOf(QLatin1Char(']'));
    if (tanca >= 0) {
        // For "[TC=Nom]101=202" tanca is 7 and dins is "TC=Nom", giving kinds "TC", constants
        // "Nom" and the rest "101=202".
        const QString dins = resta.left(tanca).mid(resta.startsWith(QLatin1Char('[')) ? 1 : 0);
        const qsizetype igual = dins.indexOf(QLatin1Char('='));
        r.tipus = igual < 0 ? dins : dins.left(igual);
        r.constants = igual < 0 ? QString() : dins.mid(igual + 1);
        resta = resta.mid(tanca + 1);
    }
    // Searched only after the bracket part is cut off, so an "=" among the constants is not taken
    // for the one between the ids.
    const qsizetype igual = resta.indexOf(QLatin1Char('='));
    if (igual < 0) return false;
    if (!llegirEnter(resta.left(igual), r.origen) || !llegirEnter(resta.mid(igual + 1), r.desti)) return false;
    resultat = r;
    return true;
}

TEntradaPaginaDefecte LlegirEntradaPagina(const QString& entrada) {
    TEntradaPaginaDefecte r;
    r.prefix = entrada.left(3);
    r.fix = r.prefix == kFix;
    r.classe = entrada.mid(3).trimmed();
    return r;
}

TEspecificacioValorsDefecte LlegirEspecificacioValorsDefecte(const QString& xfiEDe, const QString& xfiCDe,
                                                             const QString& xfiPDe) {
    TEspecificacioValorsDefecte e;
    for (const QString& entrada : EntradesEspecificacio(xfiEDe)) {
        TEntradaVinclesDefecte v;
        if (LlegirEntradaVincles(entrada, v))
            e.vincles << v;
        else
            e.vinclesIllegibles << entrada;
    }
    for (const QString& entrada : EntradesEspecificacio(xfiCDe)) {
        TEntradaCampDefecte c;
        if (!LlegirEntradaCamp(entrada, c)) {
            e.campIllegible = entrada;
            return e;
        }
        e.camps << c;
    }
    for (const QString& entrada : EntradesEspecificacio(xfiPDe)) {
        const TEntradaPaginaDefecte p = LlegirEntradaPagina(entrada);
        if (!p.classe.isEmpty()) e.pagines << p;
    }
    return e;
}
