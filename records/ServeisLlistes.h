#pragma once
// What the record card and the record pages ask of the record lists,
// without knowing them: opening a list (a modal pick, a module's list
// window, a two-list chooser, a list embedded in a card), picking one
// record, refreshing a list's item after a change, and the bulk dialog's
// error list. The record-list windows implement it and install themselves;
// until then nothing is installed: no list opens and choosers pick nothing.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "common/DataHora.h"

class QObject;
class QTabWidget;
class QWidget;
struct TDefElement;
class TValorsDefecte;

// A link record of a dated two-tree pick (the "SEL" list): the linked
// record, the link's start and end, the link's own date, whether the pick
// may change its dates, and the position of the caller's entry it stands for
// (-1: a link made in the pick).
struct TVincleSel {
    int Desti = 0;
    TDateTime Inici = 0;
    TDateTime Fi = 0;      // 0: none
    TDateTime Segell = 0;
    bool Editable = true;
    int Entrada = -1;
};

// One request to open a record list (all fields optional but the list type).
struct TPeticioLlista {
    int tipusLlista = 0;               // a module or value-list id
    // The description the list shows; in mode 3 the embedded list takes it
    // over (it was made for the list), in the other modes the caller keeps it.
    const TDefElement* element = nullptr;
    int mode = 0;                      // 0 modal pick, 1 list window, 2 two-list chooser, 3 embedded in a card
    QStringList parametres;            // "VINCLE=" + link type, "SEL", ...
    TValorsDefecte* valorsDefecte = nullptr;
    QList<int>* ids = nullptr;         // in: preselected / out: picked ids first
    QString titol;                     // caption or period label
    QStringList criteris;              // "<CmpId>=<text>" each, for the list's search panel
    int valor = 0;                     // the initial record id
    QStringList* resultat = nullptr;
    QTabWidget* pagines = nullptr;     // mode 3: the card's page control
    QList<int>* atributs = nullptr;    // mode 3: link attributes, parallel to the ids
    QList<int> parella;                // mode 2: link type and main record, when the type asks for it
    QList<int> idsCerca;               // mode 2: the card's search ids
    QList<int> idsPagina;              // mode 2: the ids the page hands to the search
    // Mode 2 of a dated link type: the object of the "SEL" entry, the
    // caller's link records shown in the pick's date grid; on a confirmed
    // pick, the link records chosen, with their dates.
    QList<TVincleSel>* vinclesSel = nullptr;
    // The card that opens the list from its own buttons (its notes, its
    // documents...): the links the list changes are the card's own changes.
    QWidget* fitxa = nullptr;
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

    // ---- what a card reads and asks of the list or bulk dialog that owns
    // it, or of a list embedded in it. The neutral answers below stand for
    // "not a record list" / "not a bulk dialog". ----
    // The object is a record list form (a card's owner, or a card's page).
    virtual bool EsLlista(const QObject* objecte) const { Q_UNUSED(objecte); return false; }
    // Its open mode (3: embedded in a card) and its description (nullptr: none).
    virtual int ModeLlista(const QObject* llista) const { Q_UNUSED(llista); return -1; }
    virtual const TDefElement* ElementLlista(const QObject* llista) const { Q_UNUSED(llista); return nullptr; }
    // Its tree: the selected item's absolute position (-1: none), the item
    // count, an item's record id and the closed flag of its line (none when
    // the item has no line object).
    virtual int PosicioSeleccionada(const QObject* llista) const { Q_UNUSED(llista); return -1; }
    virtual int NombreItems(const QObject* llista) const { Q_UNUSED(llista); return 0; }
    virtual int RegistreItem(const QObject* llista, int posicio) const { Q_UNUSED(llista); Q_UNUSED(posicio); return 0; }
    virtual std::optional<int> TancatItem(const QObject* llista, int posicio) const {
        Q_UNUSED(llista); Q_UNUSED(posicio); return std::nullopt;
    }
    // The closed flag that the line of the item at that position holds
    // takes a new value (nothing when the item has no line object).
    virtual void PosarTancatItem(QObject* llista, int posicio, int tancat) {
        Q_UNUSED(llista); Q_UNUSED(posicio); Q_UNUSED(tancat);
    }
    // The records an embedded list holds as the record's links, handed to
    // the page that owns the link: its tree's in tree order, then the linked
    // ones its criteria leave out of the tree; with each one's link
    // attribute, in the same order, into atributs when given.
    virtual QList<int> IdsArbre(QObject* llista, QList<int>* atributs = nullptr) {
        Q_UNUSED(llista); Q_UNUSED(atributs); return {};
    }
    // The linked-id list of a list (embedded or restricted).
    virtual QList<int> IdsVinculats(const QObject* llista) const { Q_UNUSED(llista); return {}; }
    virtual void PosarIdsVinculats(QObject* llista, const QList<int>& ids) { Q_UNUSED(llista); Q_UNUSED(ids); }
    // Refreshes the list after records changed (keeping the marks of an
    // auxiliary list), and hands its id lists to the record page that owns it.
    virtual void Actualitzar(QObject* llista) { Q_UNUSED(llista); }
    virtual void PassarLlistesEditor(QObject* llista) { Q_UNUSED(llista); }
    // Records read back after a change whose COMMIT got no reply (each
    // with its module as stored, 0 when it is gone): every open list that
    // shows one of them, or lists a module of them, reloads.
    virtual void RegistresRellegits(const QList<QPair<int, int>>& modulsIRegistres) { Q_UNUSED(modulsIRegistres); }
    // An embedded list's parent mode, and whether its New button is enabled.
    virtual void PosarModePare(QObject* llista, int mode) { Q_UNUSED(llista); Q_UNUSED(mode); }
    virtual void ActivarNou(QObject* llista, bool actiu) { Q_UNUSED(llista); Q_UNUSED(actiu); }

    // The node chooser: the records linked to the element's record, by link
    // type (the card's links icon); the records of an id list of a module
    // (the card's requirements icon, several requirements).
    virtual void MostrarVinclesRegistre(const TDefElement& element) { Q_UNUSED(element); }
    virtual void MostrarNodesLlista(int modul, const QList<int>& ids) { Q_UNUSED(modul); Q_UNUSED(ids); }

    // The bulk dialog: its kind (2 = multiple modification; -1: the object is
    // no bulk dialog), its record ids in order, its progress, its status
    // text, and its closing.
    virtual int TipusConfirmacio(const QObject* dialeg) const { Q_UNUSED(dialeg); return -1; }
    virtual QList<int> IdsConfirmacio(const QObject* dialeg) const { Q_UNUSED(dialeg); return {}; }
    virtual void IniciarProgres(QObject* dialeg, int minim, int maxim, int pas) {
        Q_UNUSED(dialeg); Q_UNUSED(minim); Q_UNUSED(maxim); Q_UNUSED(pas);
    }
    virtual void AvancarProgres(QObject* dialeg, bool fallat) { Q_UNUSED(dialeg); Q_UNUSED(fallat); }
    virtual void TextEstatConfirmacio(QObject* dialeg, const QString& text) { Q_UNUSED(dialeg); Q_UNUSED(text); }
    virtual void TancarConfirmacio(QObject* dialeg) { Q_UNUSED(dialeg); }
};

// The installed services; nullptr until the record lists install theirs.
TServeisLlistes* serveisLlistes();
// Installs services (nullptr removes them); answers the previous ones.
TServeisLlistes* posarServeisLlistes(TServeisLlistes* serveis);
