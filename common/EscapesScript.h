#pragma once
// The backslash escapes of text and blob values in update scripts, read by
// the update tool and written by the program's SQL export of records, so
// that both sides mean the same by every escape:
//   \0 NUL   \n LF   \v VT   \r CR   \Z char 26   \" "   \' '   \c backslash
//   \xHH the character (in a blob the byte) of two hex digits, which writers
//   use for the other control characters and DEL: a script file holds no
//   control character but tab, line feed, carriage return and form feed.
// Readers also take \\ for a backslash and \% for "%"; \d is byte 146 in a
// blob value (in a text value it is NUL, like any unknown escape).

#include <QByteArray>
#include <QString>

// Decodes the escapes of a text value. A backslash before an unknown
// character gives NUL; a backslash at the very end is dropped. A null text
// stays null.
QString TextSenseEscapes(const QString& text);

// The same for a blob value, into bytes; \d also stands for byte 146.
// Characters are bytes of Windows-1252 (Latin-1 up to 255); a character the
// code page lacks becomes its UTF-8 bytes.
QByteArray FluxDeText(const QString& text);

// Writes a text with the escapes above (no \d: a right single quote stays
// the character it is). TextSenseEscapes gives the text back.
QString EscapesText(const QString& text);

// Writes bytes as escaped text: each byte as its Windows-1252 character
// (the five codes the page lacks keep their own value), byte 146 as \d.
// FluxDeText gives the bytes back.
QString EscapesFlux(const QByteArray& dades);
