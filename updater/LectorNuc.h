#pragma once
// Reading update scripts (".nuc"): the bytes of a script are UTF-8 text; a
// file that is not valid UTF-8 is an older script written in Windows-1252.
// Lines end with LF or CRLF.

#include "common/Codificacio.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ombrelix {

// The text of a script's bytes: UTF-8 or Windows-1252 (common/Codificacio.h).
inline QString DescodificarNuc(const QByteArray& dades) { return DescodificarText(dades); }
using ::ByteWindows1252;
using ::DesdeWindows1252;

// The lines of a script's text: split at LF, a CR right before the LF
// dropped. A text that ends with a line break has no empty last line.
QStringList LiniesNuc(const QString& text);

// Reads a script file into its lines; false when it cannot be read.
bool LlegirNuc(const QString& cami, QStringList& linies);

}  // namespace ombrelix
