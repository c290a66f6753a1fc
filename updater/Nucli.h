#pragma once
// The update tool's own numbered texts (1 to 142) in Catalan, Spanish and
// French. Spanish is the default language.

#include <QHash>
#include <QString>

namespace ombrelix {

// Language index of the tool.
enum Idioma : int { IDIOMA_CATALA = 0, IDIOMA_CASTELLA = 1, IDIOMA_FRANCES = 2 };

using TTextosNucli = QHash<int, QString>;

namespace TNucli {
TTextosNucli LiteralsCatala();
TTextosNucli LiteralsCastella();
TTextosNucli LiteralsFrances();
// The table of a language index: 0 Catalan, 2 French, any other Spanish.
TTextosNucli LiteralsInicials(int idioma);
}  // namespace TNucli

}  // namespace ombrelix
