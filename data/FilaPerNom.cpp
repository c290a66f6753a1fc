/*
 * Converts column values to ints, texts and flags, with NULL becoming a plain default.
 */
#include "data/FilaPerNom.h"

int enterDeValor(const QVariant& valor) {
    if (valor.isNull()) return 0;
    bool ok = false;
    const int n = valor.toInt(&ok);
    return ok ? n : 0;
}

QString textDeValor(const QVariant& valor) { return valor.isNull() ? QString() : valor.toString(); }

QChar lletraDeValor(const QVariant& valor) {
    const QString t = textDeValor(valor);
    return t.isEmpty() ? QChar() : t.at(0);
}

// 7 gives "000007"; 1234567 keeps its seven digits.
QString clauSisXifres(int numero) { return QString::asprintf("%.6d", numero); }
