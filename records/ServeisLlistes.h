#pragma once
// What the record card and the record pages ask of the record lists,
// without knowing them: opening a list (a modal pick, a module's list
// window, a two-list chooser, a list embedded in a card), picking one
// record, refreshing a list's item after a change, and the bulk dialog's
// error list. The record-list windows implement it and install themselves;
// until then nothing is installed: no list opens and choosers pick nothing.

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QTabWidget;
class QWidget;
struct TDefElement;
class TValorsDefecte;

// One request to open a record list (all fields optional but the list type).
struct TPeticioLlista {
    int tipusLlista = 0;               // a module or value-list id
    const TDefElement* element = nullptr;
    int mode = 0;                      // 0 modal pick, 1 list window, 2 two-list chooser, 3 embedded in a card
    QStringList parametres;            // "VINCLE=" + link type, "SEL", ...
    TValorsDefecte* valorsDefecte = nullptr;
    QList<int>* ids = nullptr;         // in: preselected / out: picked ids first
    QString titol;                     // caption or period label
    QStringList criteris;
    int valor = 0;                     // the initial record id
    QStringList* resultat = nullptr;
    QTabWidget* pagines = nullptr;     // mode 3: the card's page control
    QList<int>* atributs = nullptr;    // mode 3: link attributes, parallel to the ids
};

class TServeisLlistes {
public:
    virtual ~TServeisLlistes();
    // 1 when the user confirmed a modal choice; 0 otherwise.
    virtual int ObrirRegistre(const TPeticioLlista& peticio) = 0;
    // The record picked in a modal list of the module; negative when none.
    virtual int SeleccionarRegistre(int modul, int preseleccionat) = 0;
    // "M" refreshes the item of a changed record, "D" removes a deleted one,
    // in the list (or search panel) that owns the card.
    virtual void RefrescarItem(QObject* llista, int idAntic, int idNou, QChar lletra) = 0;
    // An embedded or restricted list reloads after a change.
    virtual void Recarregar(QWidget* llista) = 0;
    // An embedded list follows its card's edit mode.
    virtual void AplicarModeEdicio(QWidget* llista) = 0;
    // The bulk save's error list; 2 when the bulk save must stop.
    virtual int MostrarLlistaErrors(QWidget* fitxa, const QStringList& errors, const QList<int>& ids) = 0;
};

// The installed services; nullptr until the record lists install theirs.
TServeisLlistes* serveisLlistes();
// Installs services (nullptr removes them); answers the previous ones.
TServeisLlistes* posarServeisLlistes(TServeisLlistes* serveis);
