#pragma once
// Filling a record page's controls from the columns of its record's query,
// and the number edits' formatting and key filters. Numbers always use the
// program's fixed formats ("." thousands, "," decimals), never the locale.

#include <QChar>
#include <QString>

class QWidget;
class TResultat;
struct TCBas;

// ---- number edits (the binding's FormatarNumero and TreureMilers are in EnllacControls.h) ----
// A decimal field's text as it shows: the number the text starts with, 0
// as "", any other value in the width-10 format ("  1.234,50").
QString TextNumeroFormatat(const QString& text);
// The same for a number.
QString FormatarValor(double valor);

// What a key filter does with a typed character: the character to put in
// (a null QChar drops it) and whether a drop beeps.
struct TTeclaFiltrada {
    QChar tecla;
    bool so = false;
};
// Integer edits: backspace, Enter, "-" (any minus sign, as "-") and digits.
TTeclaFiltrada FiltrarTecla(QChar c);
// Decimal edits: "." becomes ","; a second "," is dropped without a beep.
TTeclaFiltrada FiltrarTeclaDecimal(QChar c, const QString& text);
// Digits, a-z, A-Z, backspace and Enter.
TTeclaFiltrada FiltrarTeclaAlfanumerica(QChar c);
// Codes: digits, letters (a-z upper-cased), ñ Ñ ç Ç and backspace; other keys
// dropped without a beep.
TTeclaFiltrada FiltrarTeclaCodi(QChar c);

// ---- header texts ----
// The record number as EtiqNum shows it: prefix, number, "/" and base
// when the base is not 0, suffix.
QString TextNumeroRegistre(int numero, int base, const QString& prefix = {}, const QString& sufix = {});

// ---- hours ----
// Decimal hours as whole minutes, halves to the even minute.
int MinutsDeHores(double hores);

// ---- filling ----
// The generic filler: puts the column of the result's current row into the
// control by its kind. A missing column is reported ("C00005") and nothing
// is filled; false then. An empty column name or no control does nothing.
bool OmpleCampBD(const TResultat& r, QWidget* control, bool nomesHora, const QString& lletres,
                 const QString& secundaria, QWidget* hora, const QString& columna);
// Fills one bound control from the result by its field's kind; companion is
// the minutes edit of kinds 34 and 42 or the time picker of a kind-2 pair.
void OmplirCampDefinicio(const TResultat& r, const TCBas& camp, QWidget* control, QWidget* company);
