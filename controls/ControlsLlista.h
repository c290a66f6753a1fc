#pragma once
// Value-list controls: filling a combo box, check-list drop-down, radio
// group or list box from the cached elements of the list its Tag names
// (list id + the name offset 0..999), drawing the items, reading the chosen
// elements back, the tests against the default element, typed text that
// becomes a new element, and opening the list manager from a control.
//
// Every item carries its element record (TComboElem) as its object. A Tag
// below 1000 means no list: every routine does nothing and gives its empty
// result. An index of -1 given to valorCombo, altElement, nomElement or
// idElement means the item whose text equals the combo's text (without
// case).

#include "controls/OmplirControls.h"
#include "data/ComboElem.h"

#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TComboBox;
class TCheckListEdit;
class TRadioGroupBase;
class TListBox;

// ---- Filling (each returns the information text, "" when nothing was filled) ----
QString omplirCombo(TComboBox* combo, int idMantenir = 0);
QString omplirCheckList(TCheckListEdit* edit);
QString omplirRadioGroup(TRadioGroupBase* grup);
QString omplirListBox(TListBox* llista);
// Copies the cached items, leaving style and selection to the caller.
void omplirEditorLlista(TComboBox* combo);
// One entry per cached element (text: code when perAlt, else the display
// text; object: the id), sorted when asked, then the extra text (id 0)
// first or last when asked.
void omplirLlistaElements(int llista, TEntrades& desti, bool ambExtra, bool extraAlFinal, const QString& textExtra,
                          bool perAlt, bool ordenar);

// After a change of the list's stored elements (its cache entry read
// again): every control of the list the program shows offers the stored
// elements it offered before, in the list's order and with their stored
// names, and one that offered the whole list (abans: the list's elements
// before) the whole stored list; elements of other lists a control holds
// stay. A chosen element that is gone is no longer chosen, as a control
// loaded anew shows a stored value whose element is gone, and where the
// user could have changed the control its change runs.
void RefrescarControlsLlista(int llista, const QList<int>& abans);

// ---- Drawing ----
// One piece of an owner-drawn item: text at x (from the item's left edge).
struct TPecaDibuix {
    QString text;
    int x = 0;
    bool operator==(const TPecaDibuix&) const = default;
};
// What an item of that view letter shows: "A" the code at 4, and dropped
// down the name at the offset; "S"/"C" closed the name at 4, dropped down
// the code at 4 and the name at the offset; any other letter nothing.
QList<TPecaDibuix> PecesElementCombo(const TComboElem& e, bool desplegat, int desplegament);
// Owner drawing of one item of a value-list combo: nothing when the index is
// outside the items or the item has no element; else the rectangle is filled
// with the painter's brush and the pieces of the element's view letter are
// written with its pen (dropped down: the list is open), the name offset
// being the combo's Tag mod 1000.
void dibuixarElementCombo(TComboBox* combo, QPainter* pintor, int index, const QRect& rect);
// The owner drawing of a closed list's combo (its dropped-down items).
class TDelegatElementCombo : public QStyledItemDelegate {
public:
    explicit TDelegatElementCombo(TComboBox* combo);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TComboBox* combo_;
};

// ---- Selecting, checking and removing ----
void seleccionarPerId(TComboBox* combo, int id);
void seleccionarRadioPerId(TRadioGroupBase* grup, int id);
void seleccionarPerAlt(TComboBox* combo, const QString& alternatiu);
void marcarCheckList(TCheckListEdit* edit, const QString& text, const QString& separadors, bool perAlt);
void desmarcarTots(TCheckListEdit* edit);
// Combo, TRadioGroup or check list.
void treureIndex(QWidget* control, int index);
void treureElementPerAlt(QWidget* control, const QString& alternatiu);
void treureElementPerAlt(TEntrades& llista, const QString& alternatiu);
void filtrarPerAlt(TComboBox* combo, const QString& alternatiu);

// ---- Reading ----
QString valorCombo(TComboBox* combo, int index = -1);
QString valorRadioGroup(TRadioGroupBase* grup);
QString valorCheckList(TCheckListEdit* edit);
QString altElement(TComboBox* combo, int index = -1);
QString nomElement(TComboBox* combo, int index = -1);
int idElement(TComboBox* combo, int index = -1);
QString altsMarcats(TCheckListEdit* edit);
QStringList idsMarcats(TCheckListEdit* edit);
QString altRadioGroup(TRadioGroupBase* grup);
// Combo or TRadioGroup; index -1: the selected item.
int idSeleccionat(QWidget* control, int index = -1);
std::optional<TComboElem> elementSeleccionat(TComboBox* combo);
int idSeleccionatCombo(TComboBox* combo);
int objecteSeleccionat(TComboBox* combo);
// Combo, radio group or check list.
int indexPerValor(QWidget* control, const QString& valor);
int indexPerAlt(QWidget* control, const QString& alternatiu);
int indexPerId(TComboBox* combo, int id);
int indexPerText(TComboBox* combo, const QString& text);
int idPerAltCombo(TComboBox* combo, const QString& alternatiu);

// ---- Tests against the default element ----
// Index -2: the selected item.
bool comboDiferentDeDefecte(TComboBox* combo, int index, bool qualsevol);
bool checkListDiferentDeDefecte(TCheckListEdit* edit);
bool radioDiferentDeDefecte(TRadioGroupBase* grup, int index);

// ---- Typed text and the manager ----
// Turns the trimmed typed text of an "I" list's combo into a new element
// (or the stored element of that name). False when the text stands for no
// element known to be stored, so that a save goes no further: not stored
// (the user is told), or its outcome unknown (the user is told by the
// commit path; once read back, the combo offers the element when it was
// stored, chosen while the combo still shows its text).
bool afegirElementTeclejat(TComboBox* combo);

// What the control routines need from the windows above them: the list
// manager (installed by the value-list windows) and, for a control on a
// record page, whether the page edits and the element chosen in the combo
// this one depends on (installed by the record pages). Empty hooks: the
// manager cannot be opened (the routines do nothing), the page is not
// editing and there is no master element.
struct TGestioLlistes {
    // (Tag or list, with the Select button, master element) -> element or -1.
    std::function<int(qint64, bool, int)> gestionarLlista;
    // (Tag or list, code, with the Select button, caption) -> element or -1.
    std::function<int(qint64, const QString&, bool, const QString&)> gestionarLlistaAlt;
    std::function<bool(QWidget*)> paginaEditant;
    std::function<int(QWidget*, QWidget*)> elementMestre;
};
TGestioLlistes& gestioLlistes();

void gestionarCombo(TComboBox* combo);
void gestionarComboAlt(TComboBox* combo, const QString& alternatiu, const QString& titol);
void gestionarRadioGroup(TRadioGroupBase* grup);
void gestionarCheckList(TCheckListEdit* edit);
void gestionarListBox(TListBox* llista);
