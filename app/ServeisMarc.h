#pragma once
// The main window's shared services that are plain computations: the
// workstation's identity, document digits, enabled-module tests, module
// names in the current language, the module and value-list cross index,
// the modules whose links are not opened, and the path of the component
// that raised an unhandled error.

#include <QList>
#include <QNetworkAddressEntry>
#include <QPair>
#include <QString>
#include <QStringList>

class QObject;
class TCmp;
class TEstructModuls;
class TLit;
class TLlistesDesp;
class TTaulaPag;

namespace serveis {

// Host name, IPv4 text and workstation number (the last number of the address).
struct TDadesMaquina {
    QString nom;
    QString ipv4;
    int numero = 0;
};
// The workstation number of an IPv4 text: the number after its last "."; 0 when none.
int NumeroEstacio(const QString& ipv4);
// The first non-loopback IPv4 address of the machine's interfaces that are up.
TDadesMaquina DadesMaquina();
// The same from a given list of addresses (in order).
TDadesMaquina DadesMaquina(const QString& nomMaquina, const QList<QHostAddress>& adreces);

// For each document number: its digits in order read as a decimal integer;
// -1 when it has no digit or they do not fit a 32-bit signed integer.
QList<int> NumerosDNI(const QStringList& documents);

// Module 0 counts as enabled; ModulPermesNoNul refuses 0.
bool ModulPermes(const QList<int>& permesos, int modul);
bool ModulPermesNoNul(const QList<int>& permesos, int modul);

// Each module with a literal whose text is not empty and differs from its
// name takes that text as its name.
void TraduirNomsModuls(TEstructModuls& moduls, const TLit& lit);

// Module-to-lists and list-to-modules cross index ("number=a,b,c" lines) of
// the enabled modules' value-list fields.
QPair<QStringList, QStringList> IndexModulsLlistes(const QList<int>& permesos, const TEstructModuls& moduls,
                                                   const TTaulaPag& pagines, const TCmp& cmp,
                                                   const TLlistesDesp& llistes);

// Modules whose records the link operations of a page do not open.
QList<int> ModulsSenseVincle();

// Routine text of an unhandled error: "??? - Component Owners: " and the
// owner path ("form.control") when the sender has an owner, else "???".
QString CamiComponent(const QObject* emissor);

}  // namespace serveis
