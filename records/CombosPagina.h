#pragma once
// Combo binding of record pages: how a combo box is filled by the option
// letters of its field (records of a module, typed history, record numbers, a
// filtered list, a value list), its link button, the button that opens the
// value-list manager and the small button that empties it.

#include <QChar>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

#include "common/DataHora.h"
#include "records/Components.h"

class QKeyEvent;
class QPixmap;
class QWidget;
class TBitBtn;
class TComboBox;
class TGrups;
struct TCBas;

// One combo filled from a module's records or a filtered list.
struct CombosVincleInfo {
    int clau = 0;        // CmpN01
    int component = -1;  // the combo's component index
    int tipus = 0;       // CmpAct ("C" and "S")
    QString columna;     // CmpCol ("S")
    QChar lletra;        // "C", "K", "B" or "S"
};

// The page's handlers a binding hands out (each given only where the control
// has none yet).
struct TGestorsCombo {
    std::function<void(QWidget*)> canvi;          // change of a combo
    std::function<bool(QWidget*, QKeyEvent*)> tecla;
    std::function<void(QWidget*)> desplegar;      // drop-down of a value-list combo
    std::function<void(QWidget*)> desplegar2;     // drop-down of other combos
    std::function<void(QWidget*)> dibuixar;       // owner-drawn value-list items (set: drawn)
    std::function<void(QWidget*)> sortidaEnllac;  // exit of a link combo
    std::function<void(QWidget*)> botoEnllac;     // click of a link button
    std::function<void(QWidget*)> gestionarLlista;  // click of a value-list manager button
    std::function<void(QWidget*)> esborrar;       // click of an erase button
};

// The combo state of a page.
struct TCombosPagina {
    QList<CombosVincleInfo> combosVincle;
    QHash<QString, int> botonsManteniment;     // control name (lower case) -> button's component index
    QList<QPointer<TBitBtn>> botonsEsborrar;   // erase buttons made at run time
    QList<QPair<QString, QVariant>> tornsInicials;  // items of a shift combo at its first filling
};

// What binding needs of the page: its component list (buttons made here are
// appended) and its form (the owner of the buttons made).
struct TPaginaCombos {
    QWidget* pagina = nullptr;
    TComponents* components = nullptr;
    bool paginaGraella = false;  // the grid-of-fields page makes no erase buttons
    const TGrups* grups = nullptr;
    TDateTime dataInici = 0;     // the program's start-up time
};

// The name of the value-list manager button of a field: CmpT02 itself for a
// list box, else the value of "BotoMant" in CmpT02 read as name=value pairs
// separated by ";" (names without case). "" when there is none.
QString NomBotoManteniment(const QString& cmpT02, bool llistaBox);

// The first component with that name (without case); nullptr when none.
QWidget* ComponentPerNom(const TComponents& components, const QString& nom);

// The date a shift combo lists the shifts of: the date of its picker (named
// in CmpT03) when it exists and holds a date, else the start-up time.
TDateTime DataComboTorns(const QWidget* selector, TDateTime dataInici);

// Binds one combo (component index given) to its field (nullptr: only the
// handlers). extra: the field is one of the extra fields of table "cps".
// True when the combo was filled with the agents (module 3028): it joins the
// page's agent controls.
bool VincularCombo(TComboBox* combo, int index, const TCBas* camp, bool extra, const TPaginaCombos& pagina,
                   const TGestorsCombo& gestors, TCombosPagina& estat);

// Fills a combo from the value list its field names (CmpN01), as the binding
// fills a value-list combo: the list in its Tag, the drop-down handler, the
// manager button, the items and their owner drawing. extra: an extra field
// keeps only the items of the alternative code in its CmpT02.
void OmplirComboLlistaValors(TComboBox* combo, int index, const TCBas& camp, bool extra, const TPaginaCombos& pagina,
                             const TGestorsCombo& gestors, TCombosPagina& estat);

// The exit handler and the link button of a combo.
void EnllacarBotoCombo(TComboBox* combo, const TCBas& camp, const TPaginaCombos& pagina,
                       const TGestorsCombo& gestors);

// Wires the value-list manager button of a field's control, when the page has
// it: recorded in botonsManteniment, Tag = the control's index, click handler,
// hint literal 15016 shown, glyph "MANT-16". Answers the button.
QWidget* PrepararBotoManteniment(QWidget* control, int index, const TCBas& camp, const TPaginaCombos& pagina,
                                 const TGestorsCombo& gestors, TCombosPagina& estat);

// The manager button's click: opens the value-list manager for the control
// whose component index is the sender's Tag (-1: nothing) and refills it.
void GestionarLlistaControl(QWidget* emissor, const TComponents& components);

// Enables or disables every value-list manager button that is a bit button.
void ActivarBotonsManteniment(bool activa, const TComponents& components, const TCombosPagina& estat);

// Creates the erase button of a control: a bit button in the control's
// parent, no caption, left = control's left + width + 2, 20 x 20, top = 20 +
// control's top - control's height, glyph "ESB-16", Tag = index, no tab stop.
// Appended to the components and to botonsEsborrar. nullptr on the grid page.
TBitBtn* CrearBotoEsborrar(QWidget* control, int index, const TPaginaCombos& pagina, const TGestorsCombo& gestors,
                           TCombosPagina& estat);

// The erase button's click: when its Tag (above 0) names a combo box, the
// combo loses its selection and its change handler runs once, with the
// button as sender. True when a combo was emptied.
bool BotoEsborrarClick(QWidget* boto, const TComponents& components);
