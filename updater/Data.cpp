/*
 * Reads date texts by position: the length picks a set of field offsets, Compondre takes the
 * digits found there, and QDate and QTime decide whether they form a real moment. This reading
 * does not check the separators between fields.
 */
#include "updater/Data.h"

#include <QDate>
#include <QTime>

namespace ombrelix {

namespace {

// The number in text[pos, pos+len), or -1 when a character is not a digit.
int Numero(const QString& text, int pos, int len) {
    // The bounds are not checked here: pos + len must lie within the text, which the length switch
    // in CompacteADataHora ensures.
    int n = 0;
    for (int i = pos; i < pos + len; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

struct Disposicio {
    int any, mes, dia, hora, minut, segon;  // start positions, -1 when absent
    int llargadaHora;
};

// Absent date fields default to 30/12/1899 (day 0) and absent time fields to zero; resultat is
// written only on success.
bool Compondre(const QString& text, const Disposicio& d, TDateTime& resultat) {
    auto camp = [&text](int pos, int len, int defecte) { return pos < 0 ? defecte : Numero(text, pos, len); };
    const int any = camp(d.any, 4, 1899), mes = camp(d.mes, 2, 12), dia = camp(d.dia, 2, 30);
    const int hora = camp(d.hora, d.llargadaHora, 0), minut = camp(d.minut, 2, 0), segon = camp(d.segon, 2, 0);
    const QDate data(any, mes, dia);
    const QTime temps(hora, minut, segon);
    if (any < 1 || mes < 0 || dia < 0 || hora < 0 || minut < 0 || segon < 0 || !data.isValid() ||
        !temps.isValid())
        return false;
    resultat = DataHora(data, temps);
    return true;
}

}  // namespace

QString DataHoraACompacte(QChar lletra, TDateTime x) {
    if (lletra != QLatin1Char('D') && lletra != QLatin1Char('T')) return {};
    return DataHoraAText(lletra, x);
}

bool CompacteADataHora(const QString& text, TDateTime& resultat) {
    // Set first, so an unlisted length, which still returns true, and a failed reading both leave
    // 0.
    resultat = 0;
    switch (text.size()) {
    case 19: return Compondre(text, {6, 3, 0, 11, 14, 17, 2}, resultat);
    // In "01/02/2024 9:05:07" the hour is the single digit at 11, so minutes start at 13 and
    // seconds at 16.
    case 18: return Compondre(text, {6, 3, 0, 11, 13, 16, 1}, resultat);
    case 14: return Compondre(text, {0, 4, 6, 8, 10, 12, 2}, resultat);
    case 12: return Compondre(text, {0, 4, 6, 8, 10, -1, 2}, resultat);
    case 8: return Compondre(text, {0, 4, 6, -1, -1, -1, 2}, resultat);
    case 6: return Compondre(text, {-1, -1, -1, 0, 2, 4, 2}, resultat);
    default: return true;
    }
}

TDateTime TextADataHora(const QString& text, const QString& format) {
    if (format == QLatin1String("dd/mm/yyyy") || format == QLatin1String("hh:nn"))
        return ::TextADataHora(text, format);
    TDateTime x = 0;
    return CompacteADataHora(text, x) ? x : 0;
}

}  // namespace ombrelix
