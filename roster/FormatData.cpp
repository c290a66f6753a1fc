#include "roster/FormatData.h"

#include <QDateTime>

QString TextData(TDateTime x) {
    const QDate d = aQDate(x);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("00/00/0000");
}

QString TextDataHora(TDateTime x) {
    // Date and time apart: a local QDateTime is invalid for the times that
    // summer time skips, which are still real values of the tables.
    const QDate d = aQDate(x);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy ")) + aQTime(x).toString(QStringLiteral("HH:mm:ss"))
                       : QStringLiteral("00/00/0000 00:00:00");
}

std::optional<TDateTime> LlegirDataHora(const QString& brut) {
    const QString text = brut.trimmed();
    if (text.isEmpty()) return std::nullopt;
    // ISO form, as SQLite keeps date-time columns.
    if (text.size() >= 10 && text[4] == QLatin1Char('-')) {
        const QDate data = QDate::fromString(text.left(10), Qt::ISODate);
        QTime hora(0, 0);
        if (text.size() > 11) hora = QTime::fromString(text.mid(11, 8), Qt::ISODate);
        if (!data.isValid() || !hora.isValid()) return std::nullopt;
        return DataHora(data, hora);
    }
    QString format;
    if (text.size() == 10) format = QStringLiteral("dd/mm/yyyy");
    else if (text.size() == 19 && text[2] != QLatin1Char('-')) format = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    const TDateTime x = TextADataHora(text, format);
    // TextADataHora answers 0 for a failure; day 0 itself is only taken when written so.
    if (x == 0 && !text.startsWith(QLatin1String("30/12/1899")) && !text.startsWith(QLatin1String("18991230")))
        return std::nullopt;
    return x;
}

std::optional<TDateTime> DataHoraDeValor(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid()) return std::nullopt;
    if (valor.typeId() == QMetaType::QDateTime)
        return DataHora(valor.toDateTime().date(), valor.toDateTime().time());
    if (valor.typeId() == QMetaType::QDate) return DataHora(valor.toDate());
    return LlegirDataHora(valor.toString());
}

namespace {
TDateTime araFixat = 0;
}

TDateTime Ara() { return araFixat != 0 ? araFixat : DataHoraLocal(); }
void EstablirAra(TDateTime ara) { araFixat = ara; }
