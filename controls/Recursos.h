#pragma once
// The program's own pictures: button glyphs (bitmap resources by name) and
// JPEG pictures, kept in the program's Qt resources.

#include <QByteArray>
#include <QPixmap>
#include <QString>

class QWidget;
class TImage;

// The bitmap resource of that name; a null pixmap when there is none.
QPixmap CarregarBitmapRecurs(const QString& nom);
// The bitmap becomes the glyph of a bit button, speed button or edit with a
// button, or the picture of a glow button; any other control is left alone.
// A missing resource gives an empty glyph.
void PosarGlyphBoto(QWidget* boto, const QString& nomRecurs);
// Shows the JPEG resource of that name in the image; nothing happens when
// there is no such resource.
void CarregarJpgRecurs(TImage* imatge, const QString& nomRecurs);
// Reads a GIF picture from the start of the data and shows it in the image
// converted to JPEG; the image is left alone when the data is no GIF.
bool CarregarGifAImatge(const QByteArray& dades, TImage* imatge);
