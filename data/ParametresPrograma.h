#pragma once
// Short ways into the program's settings and folders, a position lookup and
// the user check of the value-list manager.

#include <QString>
#include <QStringList>

class TConnexioBD;

// The group's key=value lines of the context's settings table, not reloaded.
QStringList LlistaCfg(int grup);
// The value of the key in the group; "" when missing.
QString LlegirCfg(int grup, const QString& clau);
// The program's temporary folder: "DirectoriTemporal" of the [Config]
// settings, else the system's; always ending with a separator.
QString DirectoriTemporalAplicacio();
// The main window's first-run branches never run.
inline bool EsPrimerCop() { return false; }
// No record is preselected when a module is opened from the menu.
inline int IdInicialModul(int) { return -1; }
// RegId of the row with that RegPos; 0 when none, -1 when the read failed.
int RegIdPerPosicio(int posicio, TConnexioBD* connexio = nullptr);
// Whether this workstation may manage the object's value list: true when one
// of its active links of type 1014 leads to the workstation number, false
// when links exist and none does, the default when it has none; false when
// the read failed.
bool UsuariAutoritzat(int objecte, bool perDefecte, TConnexioBD* connexio = nullptr);
