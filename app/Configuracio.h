#pragma once
// The workstation settings of the INI file beside the program: language,
// environment and database kind, database folder and name, and the main
// window's position per workstation. Pure routines over the file's sections
// (name=value lines), so that start-up and tests share them.

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace configuracio {

// The value of a name in name=value lines (names without case); "" when absent.
QString Valor(const QStringList& valors, const QString& nom);

// Language code of [Config] Idioma: 1 Catalan, 2 Spanish, 3 French,
// 4 Galician, 9 English; Spanish for any other value or none.
int Idioma(const QString& valor);
// Database kind code of a kind word of [Ent] (without case); 6 for any other.
int TipusDeParaula(const QString& paraula);
// The first environment n<k> (k = 1 to 50) that is not empty: its name, and
// its kind in tipus; "?" when its kind word is not known (tipus 6). Without
// environment: "" and tipus unchanged.
QString TriarEntorn(const QStringList& entorns, int& tipus);

// Base name of a program file name (step 10): lower case, "carv" put in
// front unless it has it. The INI file is the base name and ".ini".
QString NomBase(const QString& nomFitxer);
QString NomIni(const QString& nomFitxer);
// Module 6 stays excluded unless the program file is exactly "Ravididu".
bool ExclouModul6(const QString& nomFitxer);

// Database folder (with a trailing separator for SQLite) and name of a kind.
QString CamiBD(int tipus, const QStringList& config, const QString& carpetaPrograma);
QString NomBD(int tipus, const QStringList& config, const QString& nomBase);

// The connection's failure text (errors joined by line breaks, the kind's
// name and the place of the database).
QString TextFallada(int tipus, const QStringList& errors, const QStringList& parametres);

// The window rectangle of a [Sessio<n>] section when it is to be restored:
// Pos "1" and a rectangle that fits the screen; none otherwise (the window
// stays maximised).
std::optional<QRect> PosicioDesada(const QStringList& sessio, const QRect& pantalla);
// The [Sessio<n>] keys written at shut-down.
QList<QPair<QString, QString>> ValorsPosicio(bool normal, const QRect& finestra);

}  // namespace configuracio
