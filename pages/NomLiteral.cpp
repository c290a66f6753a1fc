/*
 * Couples a literal's number edit with a name edit, raising the caller's guard around each write
 * so that change handlers can tell it from typing.
 */
#include "pages/NomLiteral.h"

#include "data/Literals.h"
#include "records/Reg.h"

#include <QLineEdit>

void NomDeLiteral(QLineEdit* literal, QLineEdit* nom, bool& guarda) {
    if (!literal || !nom) return;
    bool ok = false;
    const int n = literal->text().trimmed().toInt(&ok);
    if (!ok || n == 0) return;
    guarda = true;
    nom->setText(TextLiteral(n));
    guarda = false;
}

void TriarLiteral(TReg& pagina, QLineEdit* literal, QLineEdit* nom, bool& guarda) {
    guarda = true;
    pagina.SeleccionarIdEdit(nom, literal);
    guarda = false;
}
