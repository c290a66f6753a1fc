#pragma once
// Text written in Catalan and Spanish (capitals with accents, quotes inside
// SQL texts), numbers typed by users in the program's number format
// ("." thousands, "," decimals), key filters of number boxes, and integer
// lists.

#include <QChar>
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "common/Cadenes.h"

// a-z upper-cased, and the accented lower-case letters of Catalan and Spanish
// (ç ñ á é í ó ú à è ò ä ë ï ö ü) turned into their capitals; every other
// character (â, ê, ã, the middle dot...) stays as it is.
QString MajusculesAmbAccents(const QString& text);

// Every single quote doubled.
QString DuplicarCometes(const QString& text);

// The minus signs that a keyboard or a copied text gives: the hyphen-minus
// "-", the minus sign "−" (U+2212, as typeset texts write it) and the
// small and full-width hyphen-minus (U+FE63, U+FF0D). Every number the
// program reads from what the user typed takes each of them as "-".
bool EsSigneMenys(QChar c);
// The text with each of those minus signs written "-", the one the
// program's numbers use; every other character as it is.
QString MenysComuns(const QString& text);
// A whole number typed: the trimmed text as QString::toInt (or toLongLong)
// reads it, its minus sign any of those above. ok false (and 0) when the
// text is no such number.
int EnterEscrit(const QString& text, bool* ok = nullptr);
qlonglong EnterLlargEscrit(const QString& text, bool* ok = nullptr);

// The number at the start of a typed text: after trimming, the text up to the
// first character that is not a digit, ".", "," or a minus sign, read with
// "." as thousands and "," as decimal separator. 0 when there is no number
// there.
double ValorNumeric(const QString& text);
// A number in the one text form values travel in between controls, the field
// model and statements: "," before the decimals, no thousands separator, up
// to 15 significant digits ("1,5", "-1234,25", "12"). ValorNumeric reads it
// back to the same number.
QString TextNumeric(double valor);

// Backspace, carriage return, a minus sign (EsSigneMenys) and the digits
// 0-9: the keys a box of whole numbers accepts.
bool EsTeclaNumerica(QChar c);
bool EsDigit(QChar c);
// True when the text is not empty and every character is a digit 0-9.
bool NomesDigits(const QString& text);

// Appends each integer as decimal text, in order.
void AfegirEnters(QStringList& llista, std::initializer_list<int> enters);

// Frees the object of every entry of a list that owns them and empties it
// (see AlliberarLlista).
template <class Llista>
void BuidarLlistaObjectes(Llista& llista) {
    AlliberarLlista(llista);
}

// Comparison for sorting integers ascending: negative, 0 or positive as the
// first is below, equal to or above the second (their difference when it fits).
int CompararEnters(int primer, int segon);
