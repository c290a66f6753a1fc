#pragma once
// The update tool's own numbered texts (1 to 180, and a few numbered apart)
// in Catalan, Spanish and French. Spanish is the default language.

#include <QHash>
#include <QString>

namespace ombrelix {

// Language index of the tool.
enum Idioma : int { IDIOMA_CATALA = 0, IDIOMA_CASTELLA = 1, IDIOMA_FRANCES = 2 };

using TTextosNucli = QHash<int, QString>;

// The texts numbered apart from the list.
enum TextApart : int {
    TEXT_CONNEXIO_PERDUDA = 700510  // the run's connection to the database was lost
};

namespace TNucli {
TTextosNucli LiteralsCatala();
TTextosNucli LiteralsCastella();
TTextosNucli LiteralsFrances();
// The table of a language index: 0 Catalan, 2 French, any other Spanish.
TTextosNucli LiteralsInicials(int idioma);
}  // namespace TNucli

}  // namespace ombrelix
