#pragma once
// Literal lookup and the question box. TextLiteral reads the literal table of
// the installed context, TextLiteralNucli the built-in start-up literals that
// serve before the database is reachable. PreguntaBotons asks through the
// context's user interface.

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class TContextMarc;

// The built-in start-up literals of one language.
class TLiteralsNucli {
public:
    // Adds a text; the first text of a number wins.
    void afegir(int numero, const QString& text) {
        if (!textos_.contains(numero)) textos_.insert(numero, text);
    }
    QString text(int numero) const { return textos_.value(numero); }
    void buidar() { textos_.clear(); }

private:
    QHash<int, QString> textos_;
};

// Text of a literal in the current language; "" for numbers of 0 or below,
// numbers missing from the table, or before the table is loaded.
QString TextLiteral(int numero);
// The same from a given context's table (the loader fills a context that may
// not be installed yet).
QString TextLiteral(const TContextMarc& context, int numero);

// Text of a built-in start-up literal; "" when the list does not have it.
QString TextLiteralNucli(int numero);
QString TextLiteralNucli(const TContextMarc& context, int numero);

// Shows the question box and returns the 1-based number of the button
// pressed. Closing the box without pressing a button answers with the last
// button, which by the program's convention is the negative one ("No",
// "Cancel"), never with the first. With no captions the result is 0.
qint16 PreguntaBotons(const QString& titol, const QString& pregunta, const QStringList& botons);

// Layout of the question box, computed from text sizes measured with the
// box's own font. marcAmple and marcAlt are the window's size minus its
// client area's size.
struct TDisposicioPregunta {
    int ampleFinestra = 0;
    int alcadaFinestra = 0;
    int ampleBoto = 0;
    int alcadaBoto = 25;
    int dalt = 0;               // top of the buttons
    QList<int> esquerraBotons;  // left of each button
    QRect areaPregunta;         // the word-wrapping question label
};

TDisposicioPregunta DisposicioPregunta(int amplePregunta, const QList<int>& amplesBotons,
                                       int alcadaLinia, int marcAmple = 0, int marcAlt = 0);
