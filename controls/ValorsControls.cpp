/*
 * Puts values into controls and switches them between view and edit mode, by exact control class.
 * ValorsControlsDinamics and PosarValorControl share posarValor, which sets value and mode
 * together; MarcarControlEdicio changes the mode alone and can empty the control on the way into
 * view mode. The container routines walk the child widgets recursively and pass each control that
 * is no container to MarcarControlEdicio. Mode shows in two ways: the enabled or read-only state,
 * and for many classes the background colour.
 */
#include "controls/ValorsControls.h"

#include "common/Cadenes.h"
#include "controls/Arbres.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "controls/Llistes.h"

#include <QSet>

using namespace Colors;

namespace {
QColor colorVista() { return aQColor(ColorVista()); }
QColor colorFinestra() { return aQColor(clWindow); }

// Ticks every item of a check-list edit whose id is in the "#" list; the
// other items keep their state.
void marcarIds(TCheckListEdit* c, const QString& ids) {
    // Collected as a set first, so repeated ids do no harm and each item needs one lookup. With
    // "3#7" the items with ids 3 and 7 are ticked; a piece that is no number is skipped.
    QSet<int> marcar;
    for (const QString& t : Trossejar(ids, QStringLiteral("#"), true, false)) {
        bool ok = false;
        const int id = t.toInt(&ok);
        if (ok) marcar.insert(id);
    }
    for (int i = 0; i < c->count(); ++i)
        if (marcar.contains(IdObjecte(c->objecte(i)))) c->marcar(i, true);
}

// Blanks around the number are accepted; anything else that is no whole number gives 0: " 12 " is
// 12, "1.5" is 0.
int enterDeText(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Puts the value and sets the mode: the common part of the two routines.
void posarValor(QWidget* w, const QString& text, int valor, bool vista) {
    const QColor color = vista ? colorVista() : colorFinestra();
    switch (TipusExacte(w)) {
    case TipusControl::Edit: {
        auto* e = static_cast<TEdit*>(w);
        e->setText(text);
        // Read-only but still enabled, so the text can be selected and copied in view mode;
        // MarcarControlEdicio disables edits as well.
        e->setReadOnly(vista);
        PosarColorFons(e, color);
        break;
    }
    case TipusControl::Memo: {
        auto* m = static_cast<TMemo*>(w);
        m->setPlainText(text);
        m->setReadOnly(vista);
        PosarColorFons(m, color);
        break;
    }
    case TipusControl::EditBoto: {
        auto* e = static_cast<TAdvEditBtn*>(w);
        e->setText(text);
        e->setReadOnly(vista);
        PosarColorFons(e, color);
        break;
    }
    case TipusControl::Combo: {
        auto* c = static_cast<TComboBox*>(w);
        // An index outside the list means no selection: with three entries, 2 selects the last and
        // 3 or -1 clears the choice.
        c->setCurrentIndex(valor >= 0 && valor < c->count() ? valor : -1);
        c->setEnabled(!vista);
        PosarColorFons(c, color);
        break;
    }
    case TipusControl::ComboArbre: {
        auto* c = static_cast<TAdvTreeComboBox*>(w);
        c->setSeleccio(valor);
        c->setArbreNomesLectura(vista);
        PosarColorFons(c, color);
        break;
    }
    case TipusControl::CheckListEdit: {
        auto* c = static_cast<TCheckListEdit*>(w);
        // Adds ticks only. Ticks from an earlier value remain, so a caller that wants exactly this
        // list must untick the items first.
        marcarIds(c, text);
        c->setEnabled(!vista);
        PosarColorFons(c, color);
        break;
    }
    case TipusControl::BotoBit:
        w->setEnabled(!vista);
        break;
    case TipusControl::DataHora:
    case TipusControl::PlannerData:
        w->setEnabled(!vista);
        PosarColorFons(w, color);
        break;
    case TipusControl::SpinEdit: {
        auto* s = static_cast<TSpinEdit*>(w);
        s->setValue(enterDeText(text));
        s->setEnabled(!vista);
        PosarColorFons(s, color);
        break;
    }
    case TipusControl::CheckBox: {
        auto* c = static_cast<TCheckBox*>(w);
        // Only 1 checks the box; every other number, other non-zero ones included, unchecks it.
        c->setChecked(valor == 1);
        c->setEnabled(!vista);
        PosarColorFons(c, color);
        break;
    }
    case TipusControl::RadioButton: {
        auto* r = static_cast<TRadioButton*>(w);
        r->setChecked(valor == 1);
        r->setEnabled(!vista);
        break;
    }
    // Served in view mode only.
    case TipusControl::ListBox:
        // In edit mode the control is left wholly untouched: neither value, state nor colour
        // changes.
        if (!vista) break;
        static_cast<TListBox*>(w)->setCurrentRow(valor);
        w->setEnabled(false);
        PosarColorFons(w, color);
        break;
    case TipusControl::RadioGroup:
    case TipusControl::RadioGroupOffice:
        if (!vista) break;
        static_cast<TRadioGroupBase*>(w)->setItemIndex(valor);
        w->setEnabled(false);
        PosarColorFons(w, color);
        break;
    case TipusControl::ColorBox:
    case TipusControl::CheckListBox:
        // Neither class has its value set from text or valor; view mode only disables and colours
        // it.
        if (!vista) break;
        w->setEnabled(false);
        PosarColorFons(w, color);
        break;
    default:
        break;
    }
}
}  // namespace

void ValorsControlsDinamics(QWidget* control, const QString& text, int valor) {
    posarValor(control, text, valor, true);
}

void PosarValorControl(QWidget* control, const QString& text, int valor) {
    posarValor(control, text, valor, false);
}

// In view mode controls are disabled, or only made read-only in the case of a memo. The optional
// colour replaces the window colour in edit mode and has no effect in view mode. A class that no
// branch knows is left alone.
void MarcarControlEdicio(QWidget* w, bool vista, bool netejar, std::optional<TColor> colorEdicio) {
    if (!w) return;
    const QColor color = vista ? colorVista() : aQColor(colorEdicio.value_or(clWindow));
    // Emptying belongs to view mode: with vista false, netejar is ignored and the contents
    // survive.
    const bool buidar = vista && netejar;
    const TipusControl k = TipusExacte(w);
    // Buttons and grids are taken with their descendants; they come in the
    // Parts' order among the exact classes.
    switch (k) {
    case TipusControl::Edit: {
        auto* e = static_cast<TEdit*>(w);
        if (buidar) e->clear();
        e->setEnabled(!vista);
        e->setReadOnly(vista);
        PosarColorFons(e, color);
        return;
    }
    case TipusControl::DataHora: {
        auto* d = static_cast<TDateTimePicker*>(w);
        // A picker is emptied by blanking its format, the same sign MostrarDataHoraControls uses
        // for a part that is not set.
        if (buidar) d->setFormat(QStringLiteral(" "));
        d->setEnabled(!vista);
        PosarColorFons(d, color);
        return;
    }
    case TipusControl::Combo: {
        auto* c = static_cast<TComboBox*>(w);
        if (buidar) c->setCurrentIndex(-1);
        c->setEnabled(!vista);
        PosarColorFons(c, color);
        return;
    }
    case TipusControl::ColorBox:
        if (buidar) static_cast<TColorBox*>(w)->setCurrentIndex(-1);
        // This class, like the radio group and the check box below, returns without a colour
        // change.
        w->setEnabled(!vista);
        return;
    case TipusControl::ComboEx: {
        auto* c = static_cast<TComboBoxEx*>(w);
        if (buidar) {
            // An editable combo can hold typed text that matches no entry, so the text is cleared
            // besides the selection.
            if (c->isEditable()) c->clearEditText();
            c->setCurrentIndex(-1);
        }
        c->setEnabled(!vista);
        PosarColorFons(c, color);
        return;
    }
    case TipusControl::RadioGroup:
        // Emptying goes back to the first option, not to no option, unlike the combos, which go to
        // -1.
        if (buidar) static_cast<TRadioGroup*>(w)->setItemIndex(0);
        w->setEnabled(!vista);
        return;
    case TipusControl::CheckBox:
        if (buidar) static_cast<TCheckBox*>(w)->setChecked(false);
        w->setEnabled(!vista);
        return;
    case TipusControl::Memo: {
        auto* m = static_cast<TMemo*>(w);
        if (buidar) m->clear();
        // Not disabled, unlike the edits: a disabled memo could not be scrolled, and long text
        // must stay readable in view mode.
        m->setReadOnly(vista);
        PosarColorFons(m, color);
        return;
    }
    case TipusControl::SpinEdit: {
        auto* s = static_cast<TSpinEdit*>(w);
        // A spin edit holds a number at all times, so its minimum stands for empty.
        if (buidar) s->setValue(s->minimum());
        s->setEnabled(!vista);
        s->setReadOnly(vista);
        PosarColorFons(s, color);
        return;
    }
    default:
        break;
    }
    if (EsBoto(w)) {
        w->setEnabled(!vista);
        return;
    }
    if (EsGraella(w)) {
        // EsGraella may hold for a grid of another class; the cast then gives null and that grid
        // is left as it is.
        auto* g = dynamic_cast<TAdvStringGrid*>(w);
        if (!g) return;
        if (buidar) g->buidarCelles();
        g->setEnabled(!vista);
        PosarColorFons(g, color);
        return;
    }
    // Reached only by controls that are neither button nor grid, so a class added here must not
    // satisfy EsBoto or EsGraella, or its branch never runs.
    switch (k) {
    case TipusControl::Vincle: {
        auto* v = static_cast<TControlVincle*>(w);
        if (buidar) v->Buidar();
        v->setEnabled(!vista);
        v->setColorFons(color);
        return;
    }
    case TipusControl::ListBox:
        if (buidar) static_cast<TListBox*>(w)->clear();
        w->setEnabled(!vista);
        PosarColorFons(w, color);
        return;
    case TipusControl::Arbre:
        if (buidar) static_cast<TElTree*>(w)->clear();
        w->setEnabled(!vista);
        PosarColorFons(w, color);
        return;
    case TipusControl::CheckListEdit: {
        auto* c = static_cast<TCheckListEdit*>(w);
        // Every item is unticked one by one; the entries themselves stay in the list, whereas the
        // list box and the trees lose their entries.
        if (buidar)
            for (int i = 0; i < c->count(); ++i) c->marcar(i, false);
        c->setEnabled(!vista);
        PosarColorFons(c, color);
        return;
    }
    case TipusControl::RadioButton:
        // The check mark is kept even when emptying is asked for; only state and colour change.
        w->setEnabled(!vista);
        PosarColorFons(w, color);
        return;
    case TipusControl::ComboArbre:
        if (buidar) static_cast<TAdvTreeComboBox*>(w)->buidarArbre();
        w->setEnabled(!vista);
        PosarColorFons(w, color);
        return;
    case TipusControl::Panel:
        // For a panel the caption is its content. Its child widgets are not emptied here, but
        // disabling a panel in Qt disables them too.
        if (buidar) static_cast<TPanel*>(w)->setCaption(QString());
        w->setEnabled(!vista);
        return;
    case TipusControl::AdvPanel:
        if (buidar) static_cast<TAdvPanel*>(w)->setCaptionText(QString());
        w->setEnabled(!vista);
        return;
    case TipusControl::EditBoto: {
        auto* e = static_cast<TAdvEditBtn*>(w);
        if (buidar) e->clear();
        e->setEnabled(!vista);
        e->setReadOnly(vista);
        PosarColorFons(e, color);
        return;
    }
    default:
        return;
    }
}

// Gives the direct child widgets only; the callers do the recursion. The container must not be
// null, which both callers check first.
QList<QWidget*> ControlsContenidor(QWidget* contenidor) {
    QWidget* arrel = contenidor;
    // An advanced panel keeps its controls in an inner client widget, so the search starts there
    // instead of at the panel itself.
    if (auto* p = dynamic_cast<TAdvPanel*>(contenidor)) arrel = p->client();
    QList<QWidget*> fills;
    // Layouts, timers and other objects that are no widgets are also children in Qt and are passed
    // over. The separate list keeps the walk independent of later changes to the children.
    for (QObject* o : arrel->children())
        if (o->isWidgetType()) fills << static_cast<QWidget*>(o);
    return fills;
}

namespace {
bool panellCentral(QWidget* w) {
    static const QStringList noms = {QStringLiteral("PanelCentreDalt"), QStringLiteral("PanelCentreClient"),
                                     QStringLiteral("PanelBaix")};
    // Both the exact class and the object name must match, so renaming one of these panels changes
    // how MarcarContenidorEdicio treats it.
    return TipusExacte(w) == TipusControl::Panel && noms.contains(w->objectName());
}
}  // namespace

void MarcarContenidorEdicio(QWidget* contenidor, bool vista, bool netejar, bool mantenirPanellsCentrals) {
    if (!contenidor) return;
    // Returns before the walk, so the whole branch under a kept panel retains its colours,
    // contents and state, not just the panel.
    if (mantenirPanellsCentrals && panellCentral(contenidor)) return;
    const TipusControl k = TipusExacte(contenidor);
    // Only these three classes are painted; a container of another class keeps its colour, yet its
    // children are still handled.
    if (k == TipusControl::GroupBox || k == TipusControl::Panel || k == TipusControl::AdvPanel)
        PosarColorContenidor(contenidor, aQColor(vista ? clMoneyGreen : clBtnFace));
    for (QWidget* fill : ControlsContenidor(contenidor)) {
        // A container is descended into and never disabled itself: Qt would disable everything
        // inside it, including memos that should stay scrollable. The flags pass down unchanged,
        // so a central panel is also recognised when nested.
        if (EsContenidor(fill))
            MarcarContenidorEdicio(fill, vista, netejar, mantenirPanellsCentrals);
        else
            MarcarControlEdicio(fill, vista, netejar);
    }
}

// Puts every control below the container into view mode: the fixed arguments mean view and no
// emptying. Contents survive, and the containers keep their own colour and state, unlike in
// MarcarContenidorEdicio.
void HabilitarControlsContenidor(QWidget* contenidor) {
    if (!contenidor) return;
    for (QWidget* fill : ControlsContenidor(contenidor)) {
        if (EsContenidor(fill))
            HabilitarControlsContenidor(fill);
        else
            MarcarControlEdicio(fill, true, false);
    }
}
