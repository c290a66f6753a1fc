#include "controls/Control.h"

#include "controls/Dates.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace {
// Sends the widget's focus and key events to its control's hooks.
class FiltreEvents : public QObject {
public:
    FiltreEvents(QWidget* widget, TControl* control) : QObject(widget), control_(control) {}

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override {
        QWidget* w = qobject_cast<QWidget*>(objecte);
        TEventsControl& e = control_->Events;
        switch (event->type()) {
        case QEvent::FocusIn:
            if (e.alEntrar) e.alEntrar(w);
            break;
        case QEvent::FocusOut: {
            // An exit is the focus moving to another widget of the same
            // window: not the window losing the focus, nor a popup opening.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            QWidget* nou = QApplication::focusWidget();
            if (!nou || nou == w || w->isAncestorOf(nou) || nou->window() != w->window()) break;
            // The exit works on the value the control shows: text typed
            // but not taken yet (a picker's field left half typed) is
            // taken first, as the control itself would take it after.
            PrendreTextEscrit(w);
            if (e.alSortir) e.alSortir(w);
            break;
        }
        case QEvent::KeyPress: {
            auto* tecla = static_cast<QKeyEvent*>(event);
            // Select all (Ctrl+A), undo (Ctrl+Z) and redo are the control's
            // own commands, as in every field, not keys typed into it: the
            // key hooks, which filter what is typed, never drop them (a
            // code field's filter took the undo key for a character it
            // refuses).
            if (tecla->matches(QKeySequence::SelectAll) || tecla->matches(QKeySequence::Undo) ||
                tecla->matches(QKeySequence::Redo))
                break;
            if (e.alTecla && e.alTecla(w, tecla)) return true;
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    TControl* control_;
};
}  // namespace

TControl::~TControl() = default;

bool PrendreTextEscrit(QWidget* control) {
    // A date picker reads a year typed with two digits, or refuses a text
    // that is no date, before the spin box would put its value back.
    if (auto* d = qobject_cast<TSelectorDataHora*>(control)) return d->AcabarEdicio();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(control)) s->interpretText();
    return true;
}

namespace {
// The pickers within arrel that hold a pending edit, but excepte.
QList<QPointer<TSelectorDataHora>> datesPendents(QWidget* arrel, QWidget* excepte) {
    QList<QPointer<TSelectorDataHora>> r;
    if (!arrel) return r;
    for (TSelectorDataHora* d : arrel->findChildren<TSelectorDataHora*>())
        if (d != excepte && d->EdicioPendent()) r << d;
    return r;
}

// A picker's exit hook, after its edit ended as leaving it does.
void sortidaData(TSelectorDataHora* d) {
    if (d->Events.alSortir) d->Events.alSortir(d);
}
}  // namespace

bool AcabarEdicionsDates(QWidget* arrel, QWidget* excepte) {
    for (const QPointer<TSelectorDataHora>& d : datesPendents(arrel, excepte)) {
        // The exit work of one picker may reset another one.
        if (!d || !d->EdicioPendent()) continue;
        if (!d->AcabarEdicio()) return false;
        sortidaData(d);
    }
    return true;
}

bool PrendreEdicionsDates(QWidget* arrel) {
    bool queda = false;
    for (const QPointer<TSelectorDataHora>& d : datesPendents(arrel, nullptr)) {
        if (!d || !d->EdicioPendent()) continue;
        if (d->PrendreEdicio()) sortidaData(d);
        else queda = true;
    }
    return queda;
}

namespace {
// Where the exit work run by AcabarEdicioEnfocada says that the save stops.
bool* desamentAturat = nullptr;

// Whether a view is editing a cell (the view tells only its own kind).
struct EstatVista : QAbstractItemView {
    static bool editant(const QAbstractItemView* vista) { return (vista->*(&EstatVista::state))() == EditingState; }
};

// The open cell editor of an item view, committed to the model and closed
// through the view's delegate, as its own loss of the focus does.
void AcabarEditorCella(QAbstractItemView* vista) {
    if (!EstatVista::editant(vista)) return;
    const QModelIndex index = vista->currentIndex();
    QWidget* editor = index.isValid() ? vista->indexWidget(index) : nullptr;
    QAbstractItemDelegate* delegat = editor ? vista->itemDelegateForIndex(index) : nullptr;
    if (!delegat) return;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(editor)) s->interpretText();
    // What the model does with the value may reset the view and its editors.
    const QPointer<QWidget> viu(editor);
    emit delegat->commitData(editor);
    if (viu) emit delegat->closeEditor(editor, QAbstractItemDelegate::NoHint);
}
}  // namespace

void AturarDesament() {
    if (desamentAturat) *desamentAturat = true;
}

bool AcabarEdicioEnfocada(QWidget* arrel) {
    if (!arrel) return true;
    bool aturat = false;
    bool* abans = std::exchange(desamentAturat, &aturat);
    bool pres = true;
    QWidget* enfocat = arrel->focusWidget();
    if (enfocat && arrel->isAncestorOf(enfocat)) {
        // A spin box outside the kit (a cell editor) takes its typed text.
        if (!ControlKit(enfocat))
            if (auto* s = qobject_cast<QAbstractSpinBox*>(enfocat)) s->interpretText();
    } else {
        enfocat = nullptr;
    }
    for (QAbstractItemView* vista : arrel->findChildren<QAbstractItemView*>()) AcabarEditorCella(vista);
    // The kit control the focus is in (the focus may be on a part of it);
    // none when it is in a cell editor of a view outside the kit.
    QWidget* w = enfocat;
    while (w && w != arrel && !ControlKit(w) && !qobject_cast<QAbstractItemView*>(w)) w = w->parentWidget();
    if (TControl* k = w && w != arrel ? ControlKit(w) : nullptr) {
        pres = PrendreTextEscrit(w);
        if (k->Events.alSortir) k->Events.alSortir(w);
    }
    // Pickers left without a move of the focus within their window.
    if (pres) pres = AcabarEdicionsDates(arrel, w);
    desamentAturat = abans;
    return pres && !aturat;
}

void TControl::enllacarEvents(QWidget* widget) {
    widget->installEventFilter(new FiltreEvents(widget, this));
}

TControl* ControlKit(const QObject* objecte) {
    return const_cast<TControl*>(dynamic_cast<const TControl*>(objecte));
}

TipusControl TipusExacte(const QObject* objecte) {
    const TControl* c = ControlKit(objecte);
    if (!c || !c->classeExacta()) return TipusControl::Cap;
    return c->kind();
}

bool EsBoto(const QObject* objecte) {
    const TControl* c = ControlKit(objecte);
    return c && (c->kind() == TipusControl::Boto || c->kind() == TipusControl::BotoBit);
}

bool EsGraella(const QObject* objecte) {
    const TControl* c = ControlKit(objecte);
    return c && c->kind() == TipusControl::Graella;
}

bool EsContenidor(const QObject* objecte) {
    const TControl* c = ControlKit(objecte);
    if (!c) return false;
    const TipusControl k = c->kind();
    return k == TipusControl::Panel || k == TipusControl::AdvPanel || k == TipusControl::GroupBox;
}

qint64 TagControl(const QObject* objecte) {
    const TControl* c = ControlKit(objecte);
    return c ? c->Tag : 0;
}

#include <QAbstractScrollArea>
#include <QColor>
#include <QPalette>

void PosarColorFons(QWidget* control, const QColor& color) {
    if (!control) return;
    QPalette p = control->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    control->setPalette(p);
    control->setAutoFillBackground(true);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        QPalette pv = area->viewport()->palette();
        pv.setColor(QPalette::Base, color);
        pv.setColor(QPalette::Window, color);
        area->viewport()->setPalette(pv);
    }
}

void PosarColorContenidor(QWidget* contenidor, const QColor& color) {
    if (!contenidor) return;
    QPalette p = contenidor->palette();
    p.setColor(QPalette::Window, color);
    contenidor->setPalette(p);
    contenidor->setAutoFillBackground(true);
}

QColor ColorFons(const QWidget* control) {
    if (!control) return {};
    return control->palette().color(QPalette::Active, EsContenidor(control) ? QPalette::Window : QPalette::Base);
}

void PosarHint(QWidget* control, const QString& hint, bool mostrar) {
    if (!control) return;
    control->setProperty("morvHint", hint);
    control->setProperty("morvMostrarHint", mostrar);
    control->setToolTip(mostrar ? hint : QString());
}

QString HintControl(const QWidget* control) {
    return control ? control->property("morvHint").toString() : QString();
}

bool HintMostrat(const QWidget* control) { return control && control->property("morvMostrarHint").toBool(); }
