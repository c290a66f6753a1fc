#pragma once
// The update tool's command line, its usage text and its INI file.
//
// Options: -b database, -u user, -p password, -h server (or server:port),
// -r port, -d folder, -t database kind, -f update script, -l log folder,
// -i language, -v required version, -n new version, -z write the version
// file only; the password may come from OMBRELIX_PASSWORD instead of -p.
// Option letters are read in either case (-V is -v). Any other argument (an
// option the tool does not take, such as -q or --help, or a word without a
// leading "-") makes the command line invalid, and is named.

#include "updater/Nucli.h"

#include <QString>
#include <QStringList>

namespace ombrelix {

// Environment variable that can carry the password instead of -p.
inline constexpr const char* kVariableClau = "OMBRELIX_PASSWORD";

// What the command line says.
struct TOpcions {
    bool valida = true;         // every argument was an option the tool takes, and each value one it takes
    QString error;              // why an argument was refused, a line each (in the run's language); "" otherwise
    QStringList linia;          // one "K=value" line per option, first occurrence wins
    int idioma = IDIOMA_CASTELLA;
    int tipus = 6;              // database kind code; 6 when -t gave none
    // The connection values: IDI, TIPBD, BASE, CODI, CLAU, SERV, PORT, CAMI,
    // AVER, NVER (name=value lines).
    QStringList valors;
    // The connection values the command line gave explicitly (names); they
    // win over an INI file.
    QStringList donats;
    QString versioRequerida;    // -v
    QString versioNova;         // -n
    QString nuc;                // -f as typed
    QString carpetaLog;         // -l expanded with a trailing '/'; empty without -l
    bool nomesVersio = false;   // -z

    // TIPBD and BASE set and, for kinds other than A and L, CODI set.
    bool completa() const;
};

// Reads the arguments (without the program name). carpetaPrograma is the
// program's folder; clauEntorn the password from the environment (used when
// -p is absent); carpetaTemporal the system's temporary folder.
TOpcions LlegirParametres(const QStringList& arguments, const QString& carpetaPrograma,
                          const QString& carpetaTemporal, const QString& clauEntorn);

// Kind code of a TIPBD letter: O 2, M 0, S 3, A 1, Z 4, L 5, anything else 6.
int AssignarTipusBD(const QString& tipbd);

// The usage text. The value of -p is masked, also when it was typed as a
// separate argument after a bare -p.
QString TextSintaxi(const QStringList& arguments, const TTextosNucli& textos);

// name=value lists.
QString ValorLlista(const QStringList& llista, const QString& nom);
void PosarValorLlista(QStringList& llista, const QString& nom, const QString& valor);

// The INI file beside the program: plain name=value lines, no section.
// LlegirIni answers false when the file does not exist or cannot be read.
bool LlegirIni(const QString& cami, QStringList& valors);
// Saves every line except CLAU.
bool DesarIni(const QString& cami, const QStringList& valors);
// The values the connection dialog starts from: the INI lines, with the
// values the command line gave explicitly put over them.
QStringList CombinarAmbIni(const QStringList& ini, const TOpcions& opcions);

// Folder path with a trailing '/'.
QString AmbBarra(const QString& carpeta);

}  // namespace ombrelix
