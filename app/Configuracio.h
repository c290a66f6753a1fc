#pragma once
// The workstation settings of the INI file beside the program: language,
// environment and database kind, database folder and name, and the main
// window's position per workstation. Pure routines over the file's sections
// (name=value lines), so that start-up and tests share them.

#include "common/ConnexioBD.h"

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
// The language of an INI file's [Config] Idioma; Spanish without the file.
int IdiomaIni(const QString& fitxerIni);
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

// The database connection the INI file names for a program file: the kind
// and name of the first environment, the database folder and name, the
// server and port, the ODBC driver names and the server time-outs. The
// start-up and the writing of the sign-in codes both connect through it.
struct TConnexioIni {
    int tipus = BD_MYSQL_ODBC;
    QString nomBase;  // the base name, or the environment's name
    QString servidor, port;
    QString carpetaBD, nomBD;
    TControladorsODBC controladors;
    TTempsEspera tempsEspera;
    // [Config] TempsBloqueig: the seconds a wait for another connection's
    // lock lasts at most (SegonsEsperaBloqueig); 0 keeps the program's.
    int tempsBloqueig = 0;
    // The connection parameters (BASE, CODI, CLAU, SERV, PORT, CAMI).
    QStringList Parametres(const QString& codi, const QString& clau) const;
};
// False when the first environment's kind word is not known (the start-up
// then stops with the kind message).
bool ConnexioIni(const QStringList& config, const QStringList& entorns, const QString& nomFitxer,
                 const QString& carpetaPrograma, TConnexioIni& connexio);
// Whether the kind signs in on a server (the sign-in codes then come from
// the code file and table csy); Access and SQLite files do not.
bool TipusServidor(int tipus);

// The place of the database in the language's built-in literals, one line
// each: the file for Access (".mdb" added) and SQLite; else the server (with
// its port on MySQL/MariaDB, which connect to one) and the database (the
// database, Oracle's data source, alone on Oracle).
QStringList LlocBD(int idioma, int tipus, const QStringList& parametres);
// The connection's failure text, lines in the language's built-in literals:
// the place of the database and, when there is one, the reason in the
// driver's or server's own words (TConnexioBD::motiuFallada). No routine
// name, no driver's tag, no text of Qt's.
QString TextFallada(int idioma, int tipus, const QString& motiu, const QStringList& parametres);
// What a server or database name that no server holds, or a port that is
// not a port, is (nothing was connected to): the literal and the value.
QString TextNomNoValid(int idioma, TNomNoValid nom, const QStringList& parametres);
// A message with every password of the list (of two characters or more)
// written as "****": no password is ever shown.
QString SenseClaus(QString text, const QStringList& claus);

// The window rectangle of a [Sessio<n>] section when it is to be restored:
// Pos "1" and a left, top, width and height that are numbers (left and top
// not negative, width and height above 0), brought inside the screen's
// area: moved in, and cut to the screen where it is larger. None otherwise
// (the window stays maximised).
std::optional<QRect> PosicioDesada(const QStringList& sessio, const QRect& pantalla);
// The [Sessio<n>] keys written at shut-down.
QList<QPair<QString, QString>> ValorsPosicio(bool normal, const QRect& finestra);

}  // namespace configuracio
