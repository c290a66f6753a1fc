#pragma once
// The open record cards of the program, in their order, as the record
// routines see them, and the opening of a new card; the windows register an
// implementation in the context. Also the routines that find an open card
// and create a record from a text the user typed.

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

class QObject;

class TFitxesObertes {
public:
    virtual ~TFitxesObertes();
    virtual int count() const = 0;
    // The record the card shows (0 for a new card not saved yet) and its module.
    virtual int RegistreFitxa(int index) const = 0;
    virtual int ModulFitxa(int index) const = 0;
    virtual void PortarDavant(int index) = 0;
    // Opens a card of the record (0: a new one) of the module modally, its
    // pages preset with the initial values ("control=value" lines), owned by
    // the owner; the id of the card's record when it closes, 0 when nothing
    // was saved.
    virtual int ObrirDetallRegistre(int registre, int modul, const QStringList& valorsInicials, QObject* propietari) = 0;
};

// The index of the first open card that shows the record (with
// seguirVersions, the record in force of its versions), brought to the
// front when asked; with record 0 and the module letter "F", the first new
// card of the module. -1 when none matched, or no card registry is set.
int BuscarFitxaOberta(int registre, bool portarDavant, QChar lletraModul, bool seguirVersions, int modul);

// The initial-value line control + "=" + value; nullopt when the value
// holds a line break (it would make a second line) or the control is empty.
// An "=" stays part of the value.
std::optional<QString> LiniaValorInicial(const QString& control, const QString& valor);

// Asks whether to create a record of the module from the trimmed text (the
// question is literal pregunta1, then on a line of its own literal pregunta2
// when not 0) and, on the first button, opens
// a new card preset with the control's value; the saved id, 0 otherwise (a
// blank text asks nothing; a text with a line break is refused and said).
int NouRegistreDesDeText(int modul, const QString& control, const QString& text, int pregunta1, int pregunta2,
                         QObject* propietari);
// The module at the far end of a link type: XfiOst with direction "R", else
// XfiDst; 0 for an unknown type.
int ModulDesDeVincle(int tipus, QChar direccio);
