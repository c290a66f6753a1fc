#pragma once
// The built-in start-up literals: the texts the program needs before the
// literal table of the database can be read (caption, loader captions,
// start-up failure messages, error log labels, welcome window texts), one
// table per language, numbered as the database literals.
//
// The French table is shorter (it has no loader captions); a number it
// lacks takes the Spanish text, so no start-up message is left without its
// words. Start-up failure messages and the error log's labels have their
// text in all five languages.

#include <QList>
#include <QPair>
#include <QString>

class TLiteralsNucli;

namespace TNucli {

using TTaula = QList<QPair<int, QString>>;

// One language's own table, in table order (number, text); entry 2001 ends
// with the year given.
TTaula LiteralsCatala(int any);
TTaula LiteralsCastella(int any);
TTaula LiteralsAngles(int any);
TTaula LiteralsFrances(int any);
TTaula LiteralsGalleg(int any);

// The table of a language code (1 Catalan, 3 French, 4 Galician, 9 English,
// any other Spanish) followed by the Spanish texts of the numbers it lacks,
// with the year of the start-up time in entry 2001.
TTaula LiteralsInicials(int idioma, int any);
// One text of LiteralsInicials; "" for a number it lacks.
QString Text(int idioma, int numero, int any);
// The same with this year's date in entry 2001.
QString Text(int idioma, int numero);
// Fills the built-in list of the context from LiteralsInicials.
void Carregar(TLiteralsNucli& literals, int idioma, int any);

}  // namespace TNucli
