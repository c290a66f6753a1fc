#pragma once
// The program's environment as fixed at start-up: the regional formats every
// date, time and number text follows, the program and temporary folders, and
// the kind of database in use. Start-up sets these once, before any worker
// thread runs; afterwards they are only read.

#include <QChar>
#include <QString>
#include <QStringList>

// Fixed number and time formats (the same on every workstation).
namespace FormatsPrograma {
inline constexpr QChar SeparadorDecimal = u',';
inline constexpr QChar SeparadorMilers = u'.';
inline constexpr QChar SeparadorHora = u':';
inline constexpr QChar SimbolMoneda = u'\u20AC';  // euro sign
// Time layouts in the one-letter notation of the date routines (n = minute).
inline const QString FormatHoraCurt = QStringLiteral("hh:nn");
inline const QString FormatHoraLlarg = QStringLiteral("hh:nn:ss");
}  // namespace FormatsPrograma

// Date separator of the workstation's short date format ("/" when it has none).
QChar SeparadorData();
void EstablirSeparadorData(QChar separador);

// The long month name of month 1..12 ("" outside that range). Until start-up
// sets them from the literal table, they are the workstation's own names.
QString NomMesLlarg(int mes);
// Sets the twelve names (January first); a list of another size is refused.
bool EstablirNomsMesos(const QStringList& noms);
// Short month names, and long and short day names (1 Sunday to 7 Saturday);
// "" outside the range. The workstation's own until start-up sets them.
QString NomMesCurt(int mes);
QString NomDiaLlarg(int dia);
QString NomDiaCurt(int dia);
// Sets the long and short month names (twelve each, January first), and the
// long and short day names (seven each, Sunday first); other sizes are refused.
bool EstablirNomsMesos(const QStringList& llargs, const QStringList& curts);
bool EstablirNomsDies(const QStringList& llargs, const QStringList& curts);

// Folder of the running program file (without a trailing separator), its file
// name without extension, and the workstation's host name.
QString CarpetaPrograma();
QString NomBasePrograma();
QString NomMaquina();
// The user's temporary folder (without a trailing separator).
QString CarpetaTemporal();
// Overrides the program folder and base name (tests, or a program that keeps
// its files elsewhere); an empty text goes back to the running program's.
void EstablirCarpetaPrograma(const QString& carpeta);
void EstablirNomBasePrograma(const QString& nom);

// Database kind in use (the codes of the connection: 0 MySQL through ODBC,
// 1 Access, 2 Oracle, 3 SQL Server, 4 MySQL native, 5 SQLite, 6 none).
// It is 6 until start-up sets the kind of the chosen environment.
int TipusBDEnUs();
void EstablirTipusBDEnUs(int tipus);
