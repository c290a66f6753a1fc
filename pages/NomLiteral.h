#pragma once
// A record name that follows a literal: pages whose records may carry a
// built-in name (a literal number beside the name) show the literal's text
// as the name, and a name typed by the user clears the literal number.

class QLineEdit;
class TReg;

// When the literal edit holds a number other than 0, the name edit takes
// that literal's text; the guard is set meanwhile, so that the name's change
// handler leaves the literal alone.
void NomDeLiteral(QLineEdit* literal, QLineEdit* nom, bool& guarda);
// The literal chooser of a page: writes the chosen literal's number and its
// text into the edits, under the guard.
void TriarLiteral(TReg& pagina, QLineEdit* literal, QLineEdit* nom, bool& guarda);
