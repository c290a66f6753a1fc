#pragma once
// LIKE patterns built from typed text: the text matches itself and nothing
// else. The value always travels as a bound parameter; this unit only makes
// the characters that LIKE reads specially literal in it.
//
// The escape character is "!", not the backslash: MySQL string literals give
// the backslash a meaning of their own. Access has no ESCAPE clause; there the
// special characters are written in brackets ("[%]").

#include <QString>

// The escape character of the program's LIKE conditions.
inline constexpr char16_t CaracterEscapLike = u'!';

// The text as a piece of a LIKE pattern that matches the text literally on
// the database kind: "%", "_" and the escape character behind the escape
// character (SQL Server also "[", which starts a character set there); on
// Access "%", "_", "[", "*", "?" and "#" in brackets.
QString EscaparLike(int tipusBD, const QString& text);

// The escape clause of the kind: " ESCAPE '!'", or empty on Access.
QString ClausulaEscapLike(int tipusBD);

// "<expressio> LIKE <parametre>" with the kind's escape clause. The
// expression is program-built SQL; the parameter a placeholder (":_Nom").
QString CondicioLike(int tipusBD, const QString& expressio, const QString& parametre);

// The bound value of a "contains" search: "%" + the escaped text + "%".
QString PatroConte(int tipusBD, const QString& text);
