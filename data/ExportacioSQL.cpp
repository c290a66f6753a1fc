/*
 * Turns table rows into script INSERT lines. ExportarRegistresSQL reads the column catalogue once,
 * selects the rows in batches by key, and has ValorCampSQL render each field. That function picks
 * a category from the catalogue type, or from the driver's value type as a fallback, and the small
 * helpers format the number or escape the text. The type tests expect upper-case names and run in
 * a fixed order, so a new category must be placed with care.
 */
#include "data/ExportacioSQL.h"

#include "common/Consulta.h"
#include "common/DataHora.h"
#include "common/EntornPrograma.h"
#include "common/EscapesScript.h"
#include "common/RenderSQL.h"

#include <QLocale>

namespace {

constexpr int MidaTanda = 1000;

// Adds the quotes only; a caller whose text could hold a quote escapes it first.
QString EntreCometes(const QString& text) { return u'\'' + text + u'\''; }

// Substring match, so longer names such as LONGBLOB or VARBINARY(16) count too.
bool EsTipusBlob(const QString& t) {
    return t.contains(u"BLOB") || t.contains(u"IMAGE") || t.contains(u"BINARY") || t.contains(u"BYTEA");
}

// The short names are compared whole: a substring test for LONG would also catch LONGTEXT.
bool EsTipusEnter(const QString& t) {
    return t.contains(u"INT") || t == u"BIT" || t == u"COUNTER" || t == u"LONG" || t == u"SHORT" || t == u"BYTE";
}

bool EsTipusNumero(const QString& t) {
    return t.contains(u"FLOAT") || t.contains(u"DOUBLE") || t.contains(u"REAL") || t.contains(u"DECIMAL") ||
           t.contains(u"NUMERIC") || t.contains(u"NUMBER") || t.contains(u"MONEY") || t.contains(u"CURRENCY");
}

// A number without exponent: the shortest text that reads back the same.
QString TextNumero(double x, bool comaDecimal) {
    // 1e-7 gives 0.0000001.
    QString text = QString::number(x, 'f', QLocale::FloatingPointShortest);
    if (comaDecimal) text.replace(u'.', FormatsPrograma::SeparadorDecimal);
    return text;
}

}  // namespace

QString EscapeTextSQL(const QString& text) { return EscapesText(text); }

QString EscapeBlobSQL(const QByteArray& dades) { return EscapesFlux(dades); }

QString ValorCampSQL(const TResultat& r, int i, const TColumnesTaula& cataleg) {
    const QVariant valor = r.Valor(i);
    if (valor.isNull()) return QStringLiteral("NULL");
    const QString nom = r.NomCamp(i);
    const TColumnaCataleg* columna = cataleg.Columna(nom);
    QString tipus = columna ? columna->tipus.toUpper() : QString();
    if (tipus.isEmpty()) {
        // Not in the catalogue: by the driver's type.
        switch (valor.metaType().id()) {
            case QMetaType::QByteArray: tipus = QStringLiteral("BLOB"); break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong: tipus = QStringLiteral("INT"); break;
            case QMetaType::Double: tipus = QStringLiteral("DOUBLE"); break;
            case QMetaType::QDateTime: tipus = QStringLiteral("DATETIME"); break;
            default: tipus = QStringLiteral("VARCHAR"); break;
        }
    }
    if (EsTipusBlob(tipus)) return EntreCometes(EscapeBlobSQL(valor.toByteArray()));
    // Must come before the TIME test, since DATETIME and TIMESTAMP contain TIME as well.
    if (tipus.contains(u"DATE") || tipus.contains(u"TIMESTAMP"))
        return EntreCometes(DataHoraAText(u'D', r.DataHora(nom)));
    if (tipus.contains(u"TIME")) {
        // The value may be a QTime or ISO text: "08:30:00" becomes '083000'. Text that is no valid
        // clock time is kept, escaped.
        const QTime hora = valor.metaType().id() == QMetaType::QTime ? valor.toTime()
                                                                    : QTime::fromString(valor.toString(), Qt::ISODate);
        return EntreCometes(hora.isValid() ? hora.toString(QStringLiteral("hhmmss")) : EscapeTextSQL(valor.toString()));
    }
    if (EsTipusEnter(tipus)) {
        bool ok = false;
        const qlonglong n = valor.toLongLong(&ok);
        if (ok) return QString::number(n);
        return EntreCometes(EscapeTextSQL(valor.toString()));
    }
    if (EsTipusNumero(tipus)) {
        bool ok = false;
        const double x = valor.toDouble(&ok);
        // A value that does not convert falls through to the escaped text below.
        if (ok) return EntreCometes(TextNumero(x, tipus.contains(u"FLOAT")));
    }
    return EntreCometes(EscapeTextSQL(valor.toString()));
}

std::optional<QStringList> ExportarRegistresSQL(const QString& taula, const QString& clau, const QList<int>& ids,
                                                TConnexioBD* connexio) {
    // Both names are pasted unquoted into the statement, so they must pass NomValid first.
    if (ids.isEmpty() || !TRenderSQL::NomValid(taula) || !TRenderSQL::NomValid(clau)) return std::nullopt;
    TConnexioBD* c = connexio ? connexio : TConsulta::connexioPerDefecte();
    const TColumnesTaula cataleg = LlegirCataleg(c, taula);
    QStringList linies;
    // 2500 ids give statements of 1000, 1000 and 500 ids.
    for (qsizetype inici = 0; inici < ids.size(); inici += MidaTanda) {
        QStringList tanda;
        for (qsizetype k = inici; k < std::min<qsizetype>(ids.size(), inici + MidaTanda); ++k)
            tanda << QString::number(ids[k]);
        TConsulta q(c);
        q.Param.Camps = {QStringLiteral("*")};
        q.Param.Taules = {taula};
        q.Param.Condicions = {clau + QStringLiteral(" IN (") + tanda.join(u',') + u')'};
        if (!q.Executar()) break;
        TResultat* r = q.Resultat();
        for (; r && !r->Eof(); r->Next()) {
            QStringList valors;
            for (int i = 0; i < r->NombreCamps(); ++i) {
                const QString text = ValorCampSQL(*r, i, cataleg);
                // The key value gets an @ prefix, id 15 giving @15. Case is ignored because the
                // result may spell the column differently from clau.
                valors << (r->NomCamp(i).compare(clau, Qt::CaseInsensitive) == 0 ? u'@' + text : text);
            }
            // No column list is written, so the values must stay in the order the select returned
            // them.
            linies << QStringLiteral("INSERT INTO ") + taula + QStringLiteral(" VALUES (") + valors.join(u',') +
                          QStringLiteral(");");
        }
    }
    return linies;
}
