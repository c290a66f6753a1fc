#pragma once
// The iCalendar file of one agent's shifts (RFC 5545): one event per shift
// of each day of an inclusive day range, written as UTF-8 with CR LF line
// ends, lines folded at 75 octets (never inside a character) and text values
// escaped. Every event carries the export instant (UTC) as its stamp and a
// UID built from the agent, the day and the shift's place in the day, so that
// two exports of the same days give the same UIDs and a calendar that imports
// both replaces the events instead of doubling them.

#include "common/DataHora.h"
#include "roster/CiclesAssig.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class TTorn;

// One event: a time span (floating local times), or a whole day when
// totDia is set (inici's date; the end is the next day).
struct riCalItem {
    QString UID;
    TDateTime inici = 0;
    TDateTime fi = 0;
    bool totDia = false;
    QString resum;
    QString descripcio;
    QString color;  // RRGGBB
};

// The outcome of a day range check: the literal of the message when it is
// refused (0 when accepted).
struct TRangDies {
    int literal = 0;
    int primer = 0;  // day serials, both included
    int darrer = 0;
};

class TiCalPackage {
public:
    // Literals of the day range messages: a date missing, the end before the
    // start.
    static constexpr int LiteralSenseData = 31001;
    static constexpr int LiteralDataFi = 20;

    // The days from the start to the end, both included; refused when either
    // is 0 or the end's date is before the start's.
    static TRangDies RangDies(TDateTime inici, TDateTime fi);

    // The language code of the product id: "CA" (1), "ES" (2), "EN" otherwise.
    static QString CodiIdioma(int idioma);

    // The events of an agent's days: dies holds one list of shift ids per
    // day from the day serial primer on; each shift the lookup knows gives an
    // event (a shift without work slots gives a whole-day event).
    static QList<riCalItem> Esdeveniments(int agent, int primer, const TDiesTorns& dies,
                                          const std::function<const TTorn*(int)>& torn);

    // The UID of the shift at a place in an agent's day.
    static QString UidEsdeveniment(int agent, int dia, int posicio);

    // "RRGGBB" of a colour number 0x00BBGGRR.
    static QString ColorRGB(int color);

    // The whole file; ara is the export instant (any time spec; written in
    // UTC).
    static QByteArray Text(const QList<riCalItem>& items, const QString& codiIdioma, const QDateTime& ara);

    // Writes the file in one go (QSaveFile: an existing file is replaced only
    // when the whole new one is written). False, with *error set and the
    // file untouched, when it cannot be written.
    static bool WriteCalendarFile(const QList<riCalItem>& items, const QString& fitxer, const QString& codiIdioma,
                                  const QDateTime& ara, QString* error);

    // A content line folded at 75 octets, each continuation started by a
    // space, never breaking a UTF-8 sequence; with its CR LF.
    static QByteArray Plegar(const QByteArray& linia);
    // A TEXT value escaped: backslash, ";", ",", line breaks.
    static QString EscapaText(const QString& text);
};
