/*
 * Builds the text of one log entry from a report's unit, routine, code, detail and message. The
 * code is split into a letter and a number, and three static lookups derive description, category
 * and severity from that pair. TextEntrada overrides the hook of TRegistreErrorsFitxer and joins
 * the results with the current local time.
 */
#include "app/Error.h"

#include "common/EntornPrograma.h"
#include "data/Literals.h"

#include <QDateTime>

TError::TError(const QString& carpeta) : TRegistreErrorsFitxer(carpeta) {}

void TError::EscriureLog(const QString& unitat, const QString& rutina, const QString& codi,
                         const QString& comentari) {
    RegistrarError(unitat, rutina, codi, QString(), comentari);
}

namespace {

// The code's letter and number ("C00002": 'C', 2); letter 0 for a code of
// another form.
QPair<QChar, int> PartsCodi(const QString& codi) {
    bool ok = false;
    const int n = codi.mid(1).toInt(&ok);
    // The length is tested before at(0), which needs a character to be there. Leading zeros do not
    // matter to toInt, so "C00002" gives 2.
    if (codi.size() < 2 || !codi.at(0).isLetter() || !ok) return {QChar(), 0};
    // Upper case here lets "c00004" be treated as "C00004" in all three lookups.
    return {codi.at(0).toUpper(), n};
}

// The log's own codes (ODBC entry, engine settings check, connection).
bool CodiConnexio(const QPair<QChar, int>& c) { return c.first == u'X' && c.second >= 1 && c.second <= 3; }

}  // namespace

QString TError::DescripcioCodi(const QString& codi) {
    const auto c = PartsCodi(codi);
    if (CodiConnexio(c)) {
        // Indexed by number less one; CodiConnexio has already limited it to 1 to 3, so X00003
        // gives 71112.
        static const int literals[] = {71108, 71109, 71112};
        return TextLiteralNucli(literals[c.second - 1]);
    }
    // The six literals are consecutive: C00001 gives 37216 and C00006 gives 37221.
    if (c.first == u'C' && c.second >= 1 && c.second <= 6) return TextLiteralNucli(37215 + c.second);
    if (c.first == u'G' && c.second == 3) return TextLiteralNucli(37222);
    // An empty description makes TextEntrada use the report's message instead.
    return {};
}

QString TError::Categoria(const QString& codi) {
    const auto c = PartsCodi(codi);
    // Tested before the switch, which has no case for 'X': a code such as X00009 ends in the
    // default category.
    if (CodiConnexio(c)) return TextLiteralNucli(71107);
    switch (c.first.unicode()) {
        case u'C': return TextLiteralNucli(37210);
        case u'R': return TextLiteralNucli(37211);
        case u'B':
        case u'D': return TextLiteralNucli(37212);
        default: return TextLiteralNucli(37213);
    }
}

QString TError::Gravetat(const QString& codi) {
    const auto c = PartsCodi(codi);
    if (CodiConnexio(c) || (c.first == u'G' && c.second == 3)) return TextLiteralNucli(55906);
    if (c.first == u'C' && c.second == 4) return TextLiteralNucli(37214);
    // Codes of another form end here too, with letter 0.
    return TextLiteralNucli(37215);
}

QString TError::TextEntrada(const QString& unitat, const QString& rutina, const QString& codi, const QString& detall,
                            const QString& missatge) const {
    const QString sagnat(6, u' ');
    const QString sep = QString(SeparadorData());
    const QString data = QDateTime::currentDateTime().toString(QStringLiteral("dd%1MM%1yyyy HH:mm:ss").arg(sep));
    // A code without a description of its own is described by the report's
    // message, and the comment keeps the detail.
    QString descripcio = DescripcioCodi(codi);
    // With message M and detail D, a code that has its own description keeps it and gets the
    // comment "M - D"; a code without one is described by M and commented by D. Without a message
    // the comment is the detail alone.
    QString comentari = detall;
    if (descripcio.isEmpty())
        descripcio = missatge;
    else if (!missatge.isEmpty())
        comentari = missatge + (detall.isEmpty() ? QString() : QStringLiteral(" - ") + detall);
    const auto linia = [&](int literal, const QString& valor) {
        return sagnat + TextLiteralNucli(literal) + QStringLiteral(": ") + valor + u'\n';
    };
    return data + QStringLiteral(";  ") + TextLiteralNucli(42019).toUpper() + QStringLiteral(" [") + codi +
           QStringLiteral("]\n") + linia(90150, unitat) + linia(8023, rutina) + linia(70536, Categoria(codi)) +
           linia(55903, Gravetat(codi)) + linia(8003, descripcio) + linia(60306, comentari);
}
