#pragma once
// Writing the database sign-in codes, as an installer does it on each
// workstation:
//
//     MORVALITREN_PASSWORD=... morvalitren --codis-acces USER [--csy]
//
// The program then opens no window. It reads its INI file as the start-up
// does, connects to the database it names with the user and password given
// (on a server; a SQLite file needs no sign-in), writes the code file
// "cdcts.kvr" beside the program (mode 0600) and, on a server database, the
// row of table csy with the same user and password: when csy is empty, when
// it already names this user, or when --csy asks to replace the user it
// names (one database user serves every workstation). The codes are
// scrambled by the same routines and seed the start-up reads them with.
//
// Nothing is written unless all of it can be: on a server the user must be
// able to read the tables the start-up reads as it (TaulesInici.h), and a
// csy row to be written must keep the user and password whole (their
// stored form no longer than the columns); a csy row that cannot be written
// after the code file puts the code file there was back.
//
// The password comes from the environment variable MORVALITREN_PASSWORD,
// else it is asked on the terminal (twice, not echoed), else it is the first
// line of the standard input; never from the command line.

#include <QString>
#include <QStringList>

// Environment variable that carries the password.
inline constexpr char kVariableClauCodis[] = "MORVALITREN_PASSWORD";

// What the program's arguments ask for.
struct TOrdreCodis {
    bool demanada = false;  // --codis-acces is among the arguments
    bool valida = false;    // and it is followed by a user, with --csy at most besides
    QString usuari;
    bool csy = false;
};
TOrdreCodis LlegirOrdreCodis(const QStringList& arguments);

// What a writing did, in the INI file's language: the lines that say what
// was written, or the message that says why nothing (or not all) was.
struct TResultatCodis {
    bool ok = false;
    QStringList fets;
    QString error;
};

// Writes the codes for the program file nomFitxer in carpetaPrograma.
TResultatCodis EscriureCodisAcces(const QString& carpetaPrograma, const QString& nomFitxer, const QString& usuari,
                                  const QString& clau, bool csy);

// The whole command, as LlegirOrdreCodis read it from the arguments: the
// exit code, 0 when the codes were written, 1 otherwise; the lines go to the
// standard output, the failure to the standard error.
int ExecutarCodisAcces(const TOrdreCodis& ordre);
