#pragma once
// Date-times and their text forms.
//
// A date-time is a day serial: the integer part counts days since
// 30 December 1899, the fraction is the time of day. 0 also stands for "no
// date". Before day 0 the integer part is negative and the fraction still
// counts forward from midnight (-1.25 is 29 December 1899 at 06:00). Two
// date-times are the same when they differ by less than one millisecond.
// Convert to QDate/QDateTime only at the edges (widgets, SQL values, files).
//
// Dates stored as text use one-letter format codes (see DataHoraAText), and
// the SQL that formats a date column as text is written per database kind.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>

using TDateTime = double;

inline constexpr double MilisegonsPerDia = 86400000.0;

// Date-time of a date and a time of day; an invalid date, or one outside the
// years 1 to 9999, gives 0. An invalid time counts as midnight.
TDateTime DataHora(const QDate& data, const QTime& hora = QTime(0, 0));
TDateTime DataHora(const QDateTime& dataHora);
// The local date and time now.
TDateTime DataHoraLocal();

// The date, time of day and both of a date-time, rounded to the millisecond;
// invalid when it lies outside 1 January 1 to 31 December 9999.
QDate aQDate(TDateTime x);
QTime aQTime(TDateTime x);
QDateTime aQDateTime(TDateTime x);

// The same moment within one millisecond.
bool MateixaDataHora(TDateTime a, TDateTime b);
// The same time of day within one millisecond (the dates are ignored).
bool MateixaHora(TDateTime a, TDateTime b);

// The date-time in the layout of a one-letter code:
//   A yyyymmdd   B yyyymmddhhnn   C yyyymmddhhnnsszzz   D yyyymmddhhnnss
//   E yyyy-mm-dd   F dd/mm/yyyy   G dd/mm/yyyy hh:nn:ss   H hhnn
//   I yyyy/mm/dd   Q yyyy-mm-dd hh:nn:ss   R mmyy   T hhnnss   U hh:nn:ss
// (n minute, z millisecond; the "/" of F, G and I is the date separator of
// the program's formats). Any other code gives an empty text; a date-time that
// cannot be formatted gives "00000000000000".
QString DataHoraAText(QChar codi, TDateTime x);

// Reads a date-time back: by the layout "dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss"
// or "hh:nn" when one of those is given, otherwise by the text's length
// (19 dd/mm/yyyy hh:nn:ss, 18 dd/mm/yyyyhh:nn:ss, 14 yyyymmddhhnnss,
// 12 yyyymmddhhnn, 8 yyyymmdd, 6 hhnnss). Separators are not checked; every
// field must be all digits and give a real date and time of day. Any failure
// gives 0.
TDateTime TextADataHora(const QString& text, const QString& format = QString());
inline TDateTime textAData(const QString& text, const QString& format = QString()) {
    return TextADataHora(text, format);
}

// "yyyymmdd_hhnnss", for file names; "00000000000000" when it cannot be
// formatted.
QString segellData(TDateTime x);

// Whole years from the earlier date to the later one (ages).
int anysEntre(TDateTime anterior, TDateTime posterior);

// The long written date: weekday, day, month and year, as in
// "Dimarts, 13 d'abril 2010". The weekday names are the literal texts 54602
// (Monday) to 54608 (Sunday), looked up through textLiteral; the month names
// are the program's long month names; idioma is the language in use (1 is
// Catalan, which writes " d'" before abril, agost and octubre).
QString dataLlarga(TDateTime x, const std::function<QString(int)>& textLiteral, int idioma);

// SQL that formats a date expression as text for a database kind (the codes
// of the connection). Index: 0 yyyymmdd, 1 hhnn, 2 dd/mm/yyyy,
// 3 yyyymmddhhnn, 4 yyyymmddhhnnss, 5 yyyy; any other index gives "".
// SQL Server converts into char(10), so indexes 3 to 5 give only yyyymmdd and
// index 1 gives hh:mi:ss.
QString SqlFormatData(const QString& expressio, int index, int tipusBD);
// The same for the database kind in use.
QString expressioDataSQL(const QString& expressio, int index);
