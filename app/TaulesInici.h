#pragma once
// The tables the start-up reads as the workstation's own database user (the
// user of the code file), before it signs in as the database user of table
// csy: cfg, lit and reg in every database of the program, and csy on a
// server. The installer's command (--codis-acces) checks them too, before it
// writes anything: a code file whose user cannot start the program is of no
// use.

#include <QString>

class TConnexioBD;
class TEsperesInici;

// Whether the connection's user can read those tables; otherwise false and
// why, one line in the language's built-in literals: a table the database
// does not have, a table the user has no right to read (naming the user), or
// another failure, each with the server's own reason. A table another
// connection holds is waited for as the program waits (esperes, when
// given, tell it): when that wait was stopped or ran out, the line says so,
// naming the table.
bool LlegirTaulesInici(TConnexioBD& connexio, int idioma, QString& error, const TEsperesInici* esperes = nullptr);
