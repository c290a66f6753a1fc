/*
 * Turns an agent's shifts, listed day by day, into calendar events and saves them as an iCalendar
 * file. Esdeveniments builds the items, Text renders them as property lines, escaping free text
 * and folding each line through Plegar, and WriteCalendarFile puts the result on disk. RangDies
 * stands apart from that path: it checks a period and returns its day numbers or the literal of a
 * message.
 */
#include "roster/iCalPackage.h"

#include "roster/FormatData.h"
#include "roster/Torn.h"

#include <QSaveFile>
#include <QTimeZone>

namespace {

QString dataText(TDateTime x) { return aQDate(x).toString(QStringLiteral("yyyyMMdd")); }

QString dataHoraText(TDateTime x) {
    const QDateTime d = aQDateTime(x);
    // Written without a zone mark, which iCalendar treats as floating time: the shift keeps its
    // clock time in whatever zone it is viewed.
    return d.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

QString instantUtc(const QDateTime& ara) {
    return ara.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

}  // namespace

TRangDies TiCalPackage::RangDies(TDateTime inici, TDateTime fi) {
    TRangDies r;
    // A zero date means not set; the day numbers are then left as the struct initialises them.
    if (inici == 0 || fi == 0) {
        r.literal = LiteralSenseData;
        return r;
    }
    r.primer = DiaDe(inici);
    r.darrer = DiaDe(fi);
    // Only whole days are compared, so a period within one day is valid. The days stay filled in
    // even when reversed, so the caller must check literal.
    if (r.darrer < r.primer) r.literal = LiteralDataFi;
    return r;
}

QString TiCalPackage::CodiIdioma(int idioma) {
    switch (idioma) {
    case 1: return QStringLiteral("CA");
    case 2: return QStringLiteral("ES");
    default: return QStringLiteral("EN");
    }
}

QString TiCalPackage::UidEsdeveniment(int agent, int dia, int posicio) {
    // The same agent, day and position always give the same UID, which lets a calendar recognise
    // an event it already has. Agent 12's second shift on 1 May 2024 starts "12-20240501-2".
    return QStringLiteral("%1-%2-%3@morvalitren").arg(agent).arg(dataText(dia)).arg(posicio);
}

QString TiCalPackage::ColorRGB(int color) {
    const auto hex = [](int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
    // The lowest byte is written first, as red: 0x336699 gives "996633".
    return hex(color) + hex(color >> 8) + hex(color >> 16);
}

QList<riCalItem> TiCalPackage::Esdeveniments(int agent, int primer, const TDiesTorns& dies,
                                             const std::function<const TTorn*(int)>& torn) {
    QList<riCalItem> items;
    for (size_t i = 0; i < dies.size(); ++i) {
        const int dia = primer + int(i);
        int posicio = 0;
        for (int id : dies[i]) {
            // The no-shift mark is tested before the lookup. Ids without a shift produce no event
            // and use up no position number.
            const TTorn* t = id == SenseTorn ? nullptr : torn(id);
            if (!t) continue;
            riCalItem e;
            e.UID = UidEsdeveniment(agent, dia, ++posicio);
            const TInterval interval = t->IntervalDia(dia);
            e.totDia = t->horaris.empty();
            e.inici = e.totDia ? TDateTime(dia) : interval.inici;
            // An all-day event ends on the following day, because iCalendar's end date is
            // exclusive.
            e.fi = e.totDia ? TDateTime(dia + 1) : interval.fi;
            e.resum = t->Nom;
            e.descripcio = t->Nom;
            e.color = ColorRGB(t->TorCol);
            items << e;
        }
    }
    return items;
}

QString TiCalPackage::EscapaText(const QString& text) {
    QString r;
    r.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) r += QStringLiteral("\\\\");
        else if (c == QLatin1Char(';')) r += QStringLiteral("\\;");
        else if (c == QLatin1Char(',')) r += QStringLiteral("\\,");
        else if (c == QLatin1Char('\r')) {
            r += QStringLiteral("\\n");
            // A CR LF pair counts as one line break, so its LF is skipped.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\n')) r += QStringLiteral("\\n");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F) continue;  // other controls are not allowed
        else r += c;
    }
    return r;
}

QByteArray TiCalPackage::Plegar(const QByteArray& linia) {
    QByteArray r;
    r.reserve(linia.size() + linia.size() / 70 * 3 + 2);
    qsizetype pos = 0;
    qsizetype limit = 75;  // octets of the first line; continuations lose one to the space
    while (linia.size() - pos > limit) {
        // The input must be valid UTF-8, where a character has at most three continuation octets,
        // so the cut always moves forward. An ASCII line of 200 octets splits into 75, 74 and 51.
        qsizetype tall = pos + limit;
        // Back off continuation octets (10xxxxxx) so a character stays whole.
        while (tall > pos && (uchar(linia.at(tall)) & 0xC0) == 0x80) --tall;
        r += linia.mid(pos, tall - pos);
        r += "\r\n ";
        pos = tall;
        limit = 74;
    }
    r += linia.mid(pos);
    r += "\r\n";
    return r;
}

QByteArray TiCalPackage::Text(const QList<riCalItem>& items, const QString& codiIdioma, const QDateTime& ara) {
    QByteArray r;
    r.reserve(256 + items.size() * 400);
    const auto linia = [&r](const QString& text) { r += Plegar(text.toUtf8()); };
    // Computed once, so all events of an export share the same stamp.
    const QString stamp = instantUtc(ara);
    linia(QStringLiteral("BEGIN:VCALENDAR"));
    linia(QStringLiteral("VERSION:2.0"));
    linia(QStringLiteral("PRODID:-//Morvalitren//Morvalitren//") + codiIdioma);
    linia(QStringLiteral("CALSCALE:GREGORIAN"));
    linia(QStringLiteral("X-WR-CALNAME:Morvalitren Shift Pattern"));
    for (const riCalItem& e : items) {
        linia(QStringLiteral("BEGIN:VEVENT"));
        linia(QStringLiteral("UID:") + e.UID);
        linia(QStringLiteral("DTSTAMP:") + stamp);
        if (e.totDia) {
            linia(QStringLiteral("DTSTART;VALUE=DATE:") + dataText(e.inici));
            linia(QStringLiteral("DTEND;VALUE=DATE:") + dataText(e.fi));
        } else {
            linia(QStringLiteral("DTSTART:") + dataHoraText(e.inici));
            linia(QStringLiteral("DTEND:") + dataHoraText(e.fi));
        }
        linia(QStringLiteral("SUMMARY:") + EscapaText(e.resum));
        linia(QStringLiteral("CLASS:PUBLIC"));
        linia(QStringLiteral("DESCRIPTION:") + EscapaText(e.descripcio));
        linia(QStringLiteral("LAST-MODIFIED:") + stamp);
        linia(QStringLiteral("X-COLOR:") + e.color);
        linia(QStringLiteral("END:VEVENT"));
    }
    linia(QStringLiteral("END:VCALENDAR"));
    return r;
}

bool TiCalPackage::WriteCalendarFile(const QList<riCalItem>& items, const QString& fitxer, const QString& codiIdioma,
                                     const QDateTime& ara, QString* error) {
    QSaveFile f(fitxer);
    const QByteArray text = Text(items, codiIdioma, ara);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves an existing file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
        // The reason is read before cancelling, and a caller that does not want it may pass null.
        if (error) *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}
