/*
 * Connects the value lists defined in the data layer with the kit controls that show them: combos,
 * radio groups, check lists and list boxes. A control's Tag leads to its list; the fill functions
 * copy the cached elements of that list into the control, each item carrying its TComboElem as its
 * object. Selecting, reading, comparing and removing then work on those objects, not on the
 * database, so a control has to be filled first. When a list changes, RefrescarControlsLlista
 * rebuilds the controls already filled, and the manager functions at the end open the list manager
 * through the hooks of gestioLlistes, refill, and choose again.
 */
#include "controls/ControlsLlista.h"

#include "controls/Combos.h"
#include "controls/Llistes.h"
#include "controls/RutinesControl.h"
#include "data/Context.h"
#include "data/ElementsLlistes.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "data/Transaccio.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

namespace {

int llistaDe(const QObject* control) { return LlistaDeTag(TagControl(control)); }

bool existeix(int llista) { return llista > 0 && EnterDefinicioLlista(llista, "LisLis") != 0; }

// Modes F and D take no typed text: omplirCombo makes their combos non-editable and gives them the
// element delegate.
bool tancada(int llista) {
    const QString m = TextDefinicioLlista(llista, "LisMod");
    return m == QLatin1String("F") || m == QLatin1String("D");
}

// Only an exact TComboElem is accepted. An empty variant or a plain record id gives nullopt
// instead of a blank element, and the callers rely on that to tell list items from others.
std::optional<TComboElem> elementDe(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<TComboElem>()) return v.value<TComboElem>();
    return std::nullopt;
}

// The cached entry of the control's list, loaded on demand; nullptr when
// the control has no list, the list does not exist or cannot be loaded.
const TElementsLlista* entradaControl(const QObject* control) {
    const int llista = llistaDe(control);
    return existeix(llista) ? elementsLlista(llista) : nullptr;
}

QString infoCombo(int llista) { return TextDefinicioLlista(llista, "LisVal") + QLatin1Char('/') + TextDefinicioLlista(llista, "LisVeu"); }

// The suffix is /S only when the list is closed and its LisVeu is A; a closed list with another
// LisVeu, or an open one, gets /N.
QString infoAltres(int llista) {
    const bool perAlt = tancada(llista) && TextDefinicioLlista(llista, "LisVeu") == QLatin1String("A");
    return TextDefinicioLlista(llista, "LisVal") + (perAlt ? QStringLiteral("/S") : QStringLiteral("/N"));
}

bool enPanelRecerca(const QObject* o) {
    // The search starts at the parent, so the object itself is not tested; a null object gives
    // false.
    for (const QObject* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (p->inherits("TPanelForm0")) return true;
    return false;
}

void copiarItems(TComboBox* combo, const TElementsLlista& e) {
    combo->clear();
    for (const TElementsLlista::Element& el : e.elements) combo->addItem(el.text, QVariant());
    for (int i = 0; i < e.elements.size(); ++i)
        combo->setItemData(i, QVariant::fromValue(e.elements[i].elem), RolsControl::Objecte);
}

// The comparison ignores case and the first match wins, so of two items with the same text the
// lower index is answered.
int indexComboText(const TComboBox* combo, const QString& text) {
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The item an index names: -1 the item whose text is the combo's text.
int indexReal(const TComboBox* combo, int index) {
    if (index == -1) return indexComboText(combo, combo->currentText());
    // Any other index outside the items, such as -2 or count(), becomes -1, so callers need only
    // test for a negative result.
    return index >= 0 && index < combo->count() ? index : -1;
}

std::optional<TComboElem> elementCombo(const TComboBox* combo, int index) {
    const int i = indexReal(combo, index);
    return i < 0 ? std::nullopt : elementDe(combo->objecte(i));
}

// The items of a combo, radio group or check list as their objects.
QList<QVariant> objectesControl(const QWidget* control) {
    QList<QVariant> r;
    if (auto* c = qobject_cast<const TComboBox*>(control)) {
        for (int i = 0; i < c->count(); ++i) r << c->objecte(i);
    } else if (auto* g = qobject_cast<const TRadioGroupBase*>(control)) {
        for (int i = 0; i < g->items().size(); ++i) r << g->objecte(i);
    } else if (auto* e = qobject_cast<const TCheckListEdit*>(control)) {
        for (int i = 0; i < e->count(); ++i) r << e->objecte(i);
    }
    // Any other widget, a list box included, gives an empty list, so the searches by value or by
    // code answer -1 for it.
    return r;
}

// A typed element that could not be stored: the save stops with the card
// as the user left it.
constexpr int LitElementNoAfegit = 700361;

// The element appended to the combo's items under the text.
void afegirItemElement(TComboBox* combo, const TComboElem& e, const QString& text) {
    combo->addItem(text);
    combo->setItemData(combo->count() - 1, QVariant::fromValue(e), RolsControl::Objecte);
}

QString valorItem(int llista, const std::optional<TComboElem>& e) {
    if (!e) return TextDefinicioLlista(llista, "LisVal") == QLatin1String("I") ? QStringLiteral("0") : QString();
    return ValorPerLletra(*e, TextDefinicioLlista(llista, "LisVal"));
}

}  // namespace

// ---- Filling --------------------------------------------------------------------

QString omplirCombo(TComboBox* combo, int idMantenir) {
    // combo may still be null here: TagControl answers 0 for a null object, and the test below
    // returns before the pointer is used.
    const int llista = llistaDe(combo);
    if (!combo || !existeix(llista) || !elementsLlista(llista)) return QString();
    const bool esTancada = tancada(llista);
    // Set again at each fill, so a combo follows its list's mode; inside a TPanelForm0 even an
    // open list can only be picked from, not typed into.
    combo->setEditable(!(esTancada || enPanelRecerca(combo)));
    // A record may hold an element that its list does not offer. It is looked up by id and added,
    // so that a later selection by that id finds it; zero or a negative id adds nothing.
    if (idMantenir > 0) {
        const TElementsLlista* e = elementsLlista(llista);
        bool hiEs = false;
        for (const TElementsLlista::Element& el : e->elements) hiEs = hiEs || el.elem.id == idMantenir;
        if (!hiEs)
            if (auto nou = comboElemBD(idMantenir)) {
                // The element goes into the cached entry itself, not only into this combo, so
                // other controls filled from the same entry offer it too.
                TElementsLlista* m = elementsLlista(llista);
                m->elements.append({nou->nom, *nou});
            }
    }
    const TElementsLlista* e = elementsLlista(llista);
    {
        // Clearing, filling and choosing the default are not changes of the user's, so the combo's
        // signals stay blocked until the selection is final.
        QSignalBlocker b(combo);
        copiarItems(combo, *e);
        int sel = -1;
        if (!e->nomDefecte.isEmpty())
            for (int i = 0; i < combo->count() && sel < 0; ++i)
                if (combo->itemText(i) == e->nomDefecte) sel = i;
        // Qt makes the first item added to an empty combo the current one, so the index is set
        // outright, even to -1 when there is no default.
        combo->setCurrentIndex(sel);
        if (sel < 0 && combo->isEditable()) combo->setEditText(QString());
    }
    if (esTancada) {
        // Filling is repeated after each visit to the manager; the test keeps a refill from
        // creating one more delegate, as each would live as long as the combo.
        if (!dynamic_cast<TDelegatElementCombo*>(combo->itemDelegate()))
            combo->setItemDelegate(new TDelegatElementCombo(combo));
    }
    return infoCombo(llista);
}

QString omplirCheckList(TCheckListEdit* edit) {
    const TElementsLlista* e = entradaControl(edit);
    if (!edit || !e) return QString();
    const int llista = llistaDe(edit);
    edit->buidar();
    for (const TElementsLlista::Element& el : e->elements) edit->afegir(el.text, QVariant::fromValue(el.elem));
    // The same condition gives the /S suffix in infoAltres; only then does the control size itself
    // to its contents.
    if (tancada(llista) && TextDefinicioLlista(llista, "LisVeu") == QLatin1String("A"))
        edit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return infoAltres(llista);
}

QString omplirRadioGroup(TRadioGroupBase* grup) {
    const TElementsLlista* e = entradaControl(grup);
    if (!grup || !e) return QString();
    QStringList textos;
    QList<QVariant> objectes;
    int sel = -1;
    for (const TElementsLlista::Element& el : e->elements) {
        // The size of textos before the append is the index this element will get: with two texts
        // already stored, a matching third element gives 2. The first match is kept.
        if (sel < 0 && !e->nomDefecte.isEmpty() && el.text == e->nomDefecte) sel = int(textos.size());
        textos << el.text;
        objectes << QVariant::fromValue(el.elem);
    }
    // The items go in before the index, since sel counts positions in the new list.
    grup->setItems(textos, objectes);
    grup->setItemIndex(sel);
    return infoAltres(llistaDe(grup));
}

QString omplirListBox(TListBox* llista) {
    const TElementsLlista* e = entradaControl(llista);
    if (!llista || !e) return QString();
    llista->clear();
    for (const TElementsLlista::Element& el : e->elements) llista->afegir(el.text, QVariant::fromValue(el.elem));
    // A list box starts with no current row: unlike combos and radio groups, it is not set to the
    // default element.
    llista->setCurrentRow(-1);
    return infoAltres(llistaDe(llista));
}

void omplirEditorLlista(TComboBox* combo) {
    const TElementsLlista* e = entradaControl(combo);
    if (!combo || !e) return;
    // Only the items are replaced. Unlike omplirCombo, this leaves the editable state and the
    // delegate as they are and looks for no default element.
    QSignalBlocker b(combo);
    copiarItems(combo, *e);
}

void omplirLlistaElements(int llista, TEntrades& desti, bool ambExtra, bool extraAlFinal, const QString& textExtra,
                          bool perAlt, bool ordenar) {
    // desti is emptied first, so a list that is missing or cannot be loaded leaves just the extra
    // entry, if one was asked for, or nothing.
    desti.clear();
    if (const TElementsLlista* e = LlistaDeTag(llista) > 0 ? elementsLlista(LlistaDeTag(llista)) : nullptr)
        for (const TElementsLlista::Element& el : e->elements)
            desti.append({perAlt ? el.elem.alternatiu : el.text, el.elem.id});
    // Sorting comes before the extra entry is added; otherwise that entry would be sorted in among
    // the elements instead of standing at the end asked for.
    if (ordenar) OrdenarEntrades(desti);
    if (!ambExtra) return;
    // The extra entry has id 0, which is how treureElementPerAlt for plain lists knows to leave it
    // alone.
    if (extraAlFinal)
        desti.append({textExtra, 0});
    else
        desti.prepend({textExtra, 0});
}

namespace {

// The items of a value-list control as the refresh sees them: each one's
// text and element; nullopt when an item carries no element (the control
// is not a plain value-list control).
struct ItemsControl {
    QStringList textos;
    // Parallel to textos: position i of both describes the same item, so whatever adds to one must
    // add to the other.
    QList<TComboElem> elements;
    QSet<int> triats;  // the chosen (checked, selected) elements
};

std::optional<ItemsControl> itemsControl(QWidget* w) {
    ItemsControl r;
    QList<QVariant> objectes;
    if (auto* c = qobject_cast<TComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i) r.textos << c->itemText(i);
        objectes = objectesControl(c);
        if (auto e = elementDe(c->objecte(c->currentIndex()))) r.triats << e->id;
    } else if (auto* g = qobject_cast<TRadioGroupBase*>(w)) {
        r.textos = g->items();
        objectes = objectesControl(g);
        if (auto e = elementDe(g->objecte(g->itemIndex()))) r.triats << e->id;
    } else if (auto* e = qobject_cast<TCheckListEdit*>(w)) {
        for (int i = 0; i < e->count(); ++i) r.textos << e->itemText(i);
        objectes = objectesControl(e);
        // The only kind here that can put more than one id into triats; the others have a single
        // current item.
        for (int i = 0; i < e->count(); ++i)
            if (auto el = elementDe(e->objecte(i)); el && e->marcat(i)) r.triats << el->id;
    } else if (auto* l = qobject_cast<TListBox*>(w)) {
        for (int i = 0; i < l->count(); ++i) {
            r.textos << l->item(i)->text();
            objectes << l->objecte(i);
        }
        if (auto e = elementDe(l->objecte(l->currentRow()))) r.triats << e->id;
    } else {
        // The refresh passes every widget whose Tag leads to the list, so kinds that hold no list
        // items are turned away here.
        return std::nullopt;
    }
    for (const QVariant& o : objectes) {
        auto e = elementDe(o);
        // One item without an element is enough to leave the whole control out of the refresh,
        // since rebuilding it from the list would lose that item.
        if (!e) return std::nullopt;
        r.elements << *e;
    }
    return r;
}

// Gives the control the items and chooses the elements given; whether a
// chosen element was dropped.
bool posarItemsControl(QWidget* w, const ItemsControl& nous, const QSet<int>& triatsAbans) {
    QList<QVariant> objectes;
    for (const TComboElem& e : nous.elements) objectes << QVariant::fromValue(e);
    const auto index = [&](int id) {
        for (int i = 0; i < nous.elements.size(); ++i)
            if (nous.elements[i].id == id) return i;
        return -1;
    };
    bool perdut = false;
    // True as soon as one chosen id is missing from the new items: with 5 and 9 chosen and the new
    // items 5 and 7, the 9 is lost.
    for (int id : triatsAbans) perdut = perdut || index(id) < 0;
    if (auto* c = qobject_cast<TComboBox*>(w)) {
        QSignalBlocker b(c);
        // Typed text is kept only when no item is current. If an item was current and is now gone,
        // escrit is empty, so the text of the dropped element does not stay behind as if it had
        // been typed.
        const QString escrit = c->isEditable() && c->currentIndex() < 0 ? c->currentText() : QString();
        c->clear();
        for (int i = 0; i < nous.textos.size(); ++i) {
            c->addItem(nous.textos[i]);
            c->setItemData(i, objectes[i], RolsControl::Objecte);
        }
        // itemsControl stores at most one id for a combo, a radio group or a list box, so the
        // first of the set is the whole choice; an id that is gone gives -1.
        c->setCurrentIndex(triatsAbans.isEmpty() ? -1 : index(*triatsAbans.cbegin()));
        if (c->isEditable() && c->currentIndex() < 0) c->setEditText(escrit);
    } else if (auto* g = qobject_cast<TRadioGroupBase*>(w)) {
        QSignalBlocker b(g);
        g->setItems(nous.textos, objectes);
        g->setItemIndex(triatsAbans.isEmpty() ? -1 : index(*triatsAbans.cbegin()));
    } else if (auto* e = qobject_cast<TCheckListEdit*>(w)) {
        // Ticked again as they were: no change of the user's.
        const auto canvi = std::exchange(e->Events.alCanviar, nullptr);
        e->buidar();
        for (int i = 0; i < nous.textos.size(); ++i) {
            e->afegir(nous.textos[i], objectes[i]);
            if (triatsAbans.contains(nous.elements[i].id)) e->marcar(i, true);
        }
        // The hook was taken out by hand around the refill; it has to be back before returning,
        // because the caller may run it for a dropped element.
        e->Events.alCanviar = canvi;
    } else if (auto* l = qobject_cast<TListBox*>(w)) {
        QSignalBlocker b(l);
        l->clear();
        for (int i = 0; i < nous.textos.size(); ++i) l->afegir(nous.textos[i], objectes[i]);
        l->setCurrentRow(triatsAbans.isEmpty() ? -1 : index(*triatsAbans.cbegin()));
    }
    return perdut;
}

}  // namespace

// Brings every live control of a list up to date after the list changed. abans holds the ids the
// list had before; comparing them with what a control offers tells a full control from one cut
// down on purpose. The choice is kept where its element still exists.
void RefrescarControlsLlista(int llista, const QList<int>& abans) {
    // The caller may pass a Tag or an element id as well as a list number; all are reduced to the
    // list before comparing.
    llista = LlistaDeTag(llista);
    if (llista <= 0 || !QApplication::instance()) return;
    const TElementsLlista* entradaNova = elementsLlista(llista);
    if (!entradaNova) return;
    QSet<int> ara;
    for (const TElementsLlista::Element& el : entradaNova->elements) ara << el.elem.id;
    // An element of this list: a positive id in its range, or one the list
    // held (negative ids carry no list).
    const auto propi = [&](int id) {
        return id > 0 ? LlistaDeTag(id) == llista : ara.contains(id) || abans.contains(id);
    };
    // Ids of other lists are dropped from abans, so that this set can be compared directly with
    // the one gathered from each control.
    QSet<int> propisAbans;
    for (int id : abans)
        if (propi(id)) propisAbans << id;
    for (QWidget* w : QApplication::allWidgets()) {
        if (llistaDe(w) != llista) continue;
        const std::optional<ItemsControl> items = itemsControl(w);
        // A control not filled yet is left to its own fill.
        if (!items || (items->elements.isEmpty() && !propisAbans.isEmpty())) continue;
        // The elements of the list it offered, and those of other lists it
        // holds (an element a record keeps), which stay at the end.
        QSet<int> propis;
        ItemsControl nous;
        ItemsControl altres;
        for (int i = 0; i < items->elements.size(); ++i) {
            const TComboElem& e = items->elements[i];
            if (propi(e.id)) {
                propis << e.id;
            } else {
                altres.textos << items->textos[i];
                altres.elements << e;
            }
        }
        // A control that offered the whole old list gets the whole new one; any other keeps to
        // what it offered. If the list held A, B and C and gains D, a combo with all three also
        // gets D, while one reduced to B by filtrarPerAlt still shows only B.
        const bool sencera = propis == propisAbans;
        for (const TElementsLlista::Element& el : entradaNova->elements)
            if (sencera || propis.contains(el.elem.id)) {
                nous.textos << el.text;
                nous.elements << el.elem;
            }
        nous.textos << altres.textos;
        nous.elements << altres.elements;
        // Same texts and ids in the same order: the control is not rebuilt, so its selection and
        // any typed text are not touched.
        bool igual = nous.textos == items->textos && nous.elements.size() == items->elements.size();
        for (int i = 0; igual && i < nous.elements.size(); ++i) igual = nous.elements[i].id == items->elements[i].id;
        if (igual) continue;
        // A chosen element that is gone leaves the control without it, as
        // the control shows a stored value whose element is gone; where the
        // user could have made that change, what depends on it follows.
        if (posarItemsControl(w, nous, items->triats) && w->isEnabled())
            if (TControl* kit = ControlKit(w); kit && kit->Events.alCanviar) kit->Events.alCanviar(w);
    }
}

// ---- Drawing ----------------------------------------------------------------------

QList<TPecaDibuix> PecesElementCombo(const TComboElem& e, bool desplegat, int desplegament) {
    // Letter A shows the code in the closed box, and the code followed by the name in the open
    // list. The second number of each piece is its distance from the left edge of the item.
    if (e.lletra == QLatin1String("A")) {
        QList<TPecaDibuix> p{{e.alternatiu, 4}};
        if (desplegat) p.append({e.nom, desplegament});
        return p;
    }
    // S and C differ from A only in the closed box, where they show the name; the open list has
    // the same two columns.
    if (e.lletra == QLatin1String("S") || e.lletra == QLatin1String("C")) {
        if (!desplegat) return {{e.nom, 4}};
        return {{e.alternatiu, 4}, {e.nom, desplegament}};
    }
    // Any other letter gives no pieces: the callers then paint the background and no text.
    return {};
}

void dibuixarElementCombo(TComboBox* combo, QPainter* pintor, int index, const QRect& rect) {
    if (!combo || !pintor || index < 0 || index >= combo->count()) return;
    const auto e = elementDe(combo->itemData(index, RolsControl::Objecte));
    if (!e) return;
    // The background takes the colour of the painter's current brush, so the caller sets the brush
    // for the item's state before calling.
    pintor->fillRect(rect, pintor->brush().color());
    // The same function draws the closed box and the list; whether the view is visible decides
    // which layout is used.
    const bool desplegat = combo->view() && combo->view()->isVisible();
    // The last three digits of the Tag are the offset of the name column: a Tag of 5120 draws the
    // name 120 to the right of the item's left edge.
    for (const TPecaDibuix& p : PecesElementCombo(*e, desplegat, int(combo->Tag % 1000)))
        pintor->drawText(rect.adjusted(p.x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, p.text);
}

// The combo is also the QObject parent, so Qt destroys the delegate with it and combo_ needs no
// separate owner.
TDelegatElementCombo::TDelegatElementCombo(TComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

void TDelegatElementCombo::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto e = elementDe(index.data(RolsControl::Objecte));
    // An item without an element is left unpainted, since both columns come from the element and
    // not from the item's text.
    if (!e) return;
    const bool seleccionat = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, option.palette.brush(seleccionat ? QPalette::Highlight : QPalette::Base));
    painter->setPen(option.palette.color(seleccionat ? QPalette::HighlightedText : QPalette::Text));
    const int desplegament = int(combo_->Tag % 1000);
    // The delegate paints rows of the open list, so it asks for the open layout without testing
    // the view as dibuixarElementCombo does.
    for (const TPecaDibuix& p : PecesElementCombo(*e, true, desplegament))
        painter->drawText(option.rect.adjusted(p.x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, p.text);
    painter->restore();
}

// ---- Selecting, checking and removing ----------------------------------------------

void seleccionarPerId(TComboBox* combo, int id) {
    if (!combo || llistaDe(combo) == 0) return;
    // An id that is not among the items gives -1, which clears the selection instead of keeping
    // the old one.
    combo->setCurrentIndex(indexPerId(combo, id));
}

void seleccionarRadioPerId(TRadioGroupBase* grup, int id) {
    if (!grup || llistaDe(grup) == 0) return;
    int sel = -1;
    for (int i = 0; i < grup->items().size() && sel < 0; ++i)
        if (auto e = elementDe(grup->objecte(i)); e && e->id == id) sel = i;
    grup->setItemIndex(sel);
}

void seleccionarPerAlt(TComboBox* combo, const QString& alternatiu) {
    if (!combo || llistaDe(combo) == 0) return;
    // The code has to match in case here, whereas filtrarPerAlt and treureElementPerAlt ignore
    // case.
    combo->setCurrentIndex(indexPerAlt(combo, alternatiu));
}

// Splits text at any character of separadors and ticks the items whose id, or code when perAlt is
// set, is among the pieces. Every item is set one way or the other, so earlier ticks do not
// survive. With the separator #, the text 12# 7 ticks the ids 12 and 7.
void marcarCheckList(TCheckListEdit* edit, const QString& text, const QString& separadors, bool perAlt) {
    if (!edit || llistaDe(edit) == 0) return;
    QSet<QString> peces;
    QString actual;
    auto tancar = [&] {
        // Pieces are trimmed and case-folded, as the item keys are below; blank ones, as between
        // two separators in a row, are dropped.
        if (!actual.trimmed().isEmpty()) peces.insert(actual.trimmed().toCaseFolded());
        actual.clear();
    };
    for (QChar c : text) {
        if (separadors.contains(c))
            tancar();
        else
            actual += c;
    }
    // The last piece has no separator after it, so it is closed here.
    tancar();
    for (int i = 0; i < edit->count(); ++i) {
        const auto e = elementDe(edit->objecte(i));
        const QString clau = e ? (perAlt ? e->alternatiu : QString::number(e->id)).toCaseFolded() : QString();
        edit->marcar(i, e && peces.contains(clau));
    }
}

void desmarcarTots(TCheckListEdit* edit) {
    if (!edit || llistaDe(edit) == 0) return;
    for (int i = 0; i < edit->count(); ++i) edit->marcar(i, false);
}

void treureIndex(QWidget* control, int index) {
    if (llistaDe(control) == 0 || index < 0) return;
    if (auto* c = qobject_cast<TComboBox*>(control)) {
        if (index < c->count()) c->removeItem(index);
    } else if (auto* g = qobject_cast<TRadioGroup*>(control)) {
        QStringList items = g->items();
        if (index >= items.size()) return;
        QList<QVariant> objectes;
        for (int i = 0; i < items.size(); ++i) objectes << g->objecte(i);
        const int sel = g->itemIndex();
        // The group takes its items only as a whole, so texts and objects are copied, lose the
        // same position and are set again together.
        items.removeAt(index);
        objectes.removeAt(index);
        g->setItems(items, objectes);
        // The selection follows its item: with 3 selected, removing 1 gives 2; with 0 selected it
        // stays 0; removing the selected item leaves none.
        g->setItemIndex(sel < index ? sel : (sel > index ? sel - 1 : -1));
    } else if (auto* e = qobject_cast<TCheckListEdit*>(control)) {
        if (index < e->count()) e->removeItem(index);
    }
}

void treureElementPerAlt(QWidget* control, const QString& alternatiu) {
    if (llistaDe(control) == 0) return;
    const QList<QVariant> objectes = objectesControl(control);
    int index = -1;
    for (int i = 0; i < objectes.size() && index < 0; ++i)
        if (auto e = elementDe(objectes[i]); e && e->alternatiu.compare(alternatiu, Qt::CaseInsensitive) == 0)
            index = i;
    // Selection and ticks are cleared even when no element has the code; treureIndex then gets -1
    // and removes nothing.
    if (auto* c = qobject_cast<TComboBox*>(control)) c->setCurrentIndex(-1);
    if (auto* g = qobject_cast<TRadioGroup*>(control)) g->setItemIndex(-1);
    if (auto* e = qobject_cast<TCheckListEdit*>(control)) desmarcarTots(e);
    treureIndex(control, index);
}

void treureElementPerAlt(TEntrades& llista, const QString& alternatiu) {
    // A plain list holds ids: its element's code is looked up in the cache.
    for (qsizetype i = 0; i < llista.size(); ++i)
        if (altElementBD(llista[i].id).compare(alternatiu, Qt::CaseInsensitive) == 0 && llista[i].id != 0) {
            // Only the first match is removed. Returning at once also keeps the loop from going on
            // with positions that have shifted.
            llista.removeAt(i);
            return;
        }
}

void filtrarPerAlt(TComboBox* combo, const QString& alternatiu) {
    if (!combo || llistaDe(combo) == 0) return;
    // Goes from the last item to the first, because each removal shifts the items after it; going
    // forward would skip the one after a removed item.
    for (int i = combo->count() - 1; i >= 0; --i) {
        const auto e = elementDe(combo->objecte(i));
        const QString codi = e ? e->alternatiu : QString();
        if (codi.compare(alternatiu, Qt::CaseInsensitive) != 0) combo->removeItem(i);
    }
}

// ---- Reading -----------------------------------------------------------------------

QString valorCombo(TComboBox* combo, int index) {
    const int llista = llistaDe(combo);
    if (!combo || !existeix(llista)) return QString();
    // In mode L the text itself is the value, whether or not it matches an item.
    if (TextDefinicioLlista(llista, "LisMod") == QLatin1String("L")) return combo->currentText();
    // An index of -1 means the item whose text the combo shows, so a name typed in full counts as
    // chosen even without a current index.
    return valorItem(llista, elementCombo(combo, index));
}

QString valorRadioGroup(TRadioGroupBase* grup) {
    const int llista = llistaDe(grup);
    if (!grup || !existeix(llista)) return QString();
    return valorItem(llista, elementDe(grup->objecte(grup->itemIndex())));
}

QString valorCheckList(TCheckListEdit* edit) {
    const int llista = llistaDe(edit);
    if (!edit || !existeix(llista)) return QString();
    const QString t = edit->text();
    // The first and last characters of the control's text are left out of this test; with only
    // blanks between them there is no value.
    if (t.mid(1, t.size() - 2).trimmed().isEmpty()) return QString();
    const QString lisVal = TextDefinicioLlista(llista, "LisVal");
    // Only these three letters can be joined into a list of values; any other gives an empty value
    // even with items ticked.
    if (lisVal != QLatin1String("I") && lisVal != QLatin1String("T") && lisVal != QLatin1String("A")) return QString();
    QStringList valors;
    for (int i = 0; i < edit->count(); ++i)
        if (edit->marcat(i))
            if (auto e = elementDe(edit->objecte(i))) valors << ValorPerLletra(*e, lisVal);
    // The ids 3 and 8 ticked give 3#8, in the order of the items and not in that of the ticking.
    return valors.join(QLatin1Char('#'));
}

QString altElement(TComboBox* combo, int index) {
    if (!combo || llistaDe(combo) == 0) return QString();
    const auto e = elementCombo(combo, index);
    return e ? e->alternatiu : QString();
}

QString nomElement(TComboBox* combo, int index) {
    if (!combo || llistaDe(combo) == 0) return QString();
    const auto e = elementCombo(combo, index);
    return e ? e->nom : QString();
}

int idElement(TComboBox* combo, int index) {
    if (!combo || llistaDe(combo) == 0) return -1;
    const auto e = elementCombo(combo, index);
    // No element is -1 here, while idSeleccionat and idSeleccionatCombo answer 0; a caller must
    // test for the right one.
    return e ? e->id : -1;
}

QString altsMarcats(TCheckListEdit* edit) {
    if (!edit || llistaDe(edit) == 0) return QString();
    QStringList r;
    for (int i = 0; i < edit->count(); ++i)
        if (edit->marcat(i))
            if (auto e = elementDe(edit->objecte(i))) r << e->alternatiu;
    return r.join(QLatin1Char('#'));
}

QStringList idsMarcats(TCheckListEdit* edit) {
    QStringList r;
    if (!edit) return r;
    for (int i = 0; i < edit->count(); ++i)
        if (edit->marcat(i))
            if (auto e = elementDe(edit->objecte(i))) r << QString::number(e->id);
    return r;
}

QString altRadioGroup(TRadioGroupBase* grup) {
    if (!grup || llistaDe(grup) == 0) return QString();
    const auto e = elementDe(grup->objecte(grup->itemIndex()));
    return e ? e->alternatiu : QString();
}

int idSeleccionat(QWidget* control, int index) {
    QVariant objecte;
    if (auto* c = qobject_cast<TComboBox*>(control)) {
        // Here -1 stands for the current item, not for the item matching the shown text as in
        // idElement; typed text alone gives 0.
        const int i = index == -1 ? c->currentIndex() : index;
        if (i < 0 || i >= c->count()) return 0;
        objecte = c->objecte(i);
    } else if (auto* g = qobject_cast<TRadioGroup*>(control)) {
        const int i = index == -1 ? g->itemIndex() : index;
        if (i < 0 || i >= g->items().size()) return 0;
        objecte = g->objecte(i);
    }
    // objecte is still empty for a control of another kind, which therefore also gives 0.
    const auto e = elementDe(objecte);
    return e ? e->id : 0;
}

std::optional<TComboElem> elementSeleccionat(TComboBox* combo) {
    // Looks at the current index only, so text typed into an editable combo does not count until
    // its item is chosen.
    if (!combo || combo->currentIndex() < 0) return std::nullopt;
    return elementDe(combo->objecte(combo->currentIndex()));
}

int idSeleccionatCombo(TComboBox* combo) {
    const auto e = elementSeleccionat(combo);
    return e ? e->id : 0;
}

int objecteSeleccionat(TComboBox* combo) {
    if (!combo || combo->currentIndex() < 0) return 0;
    // The raw object is handed to IdObjecte, without the elementDe test by which
    // idSeleccionatCombo answers 0 for an item that holds something other than a TComboElem.
    return IdObjecte(combo->objecte(combo->currentIndex()));
}

int indexPerValor(QWidget* control, const QString& valor) {
    const int llista = llistaDe(control);
    if (llista == 0) return -1;
    const QString lisVal = TextDefinicioLlista(llista, "LisVal");
    const QList<QVariant> objectes = objectesControl(control);
    // Uses the same letter as valorItem, so a value read from a control through it leads back to
    // the item it came from. If several elements share the value, the first is answered.
    for (int i = 0; i < objectes.size(); ++i)
        if (auto e = elementDe(objectes[i]); e && ValorPerLletra(*e, lisVal) == valor) return i;
    return -1;
}

int indexPerAlt(QWidget* control, const QString& alternatiu) {
    if (llistaDe(control) == 0) return -1;
    const QList<QVariant> objectes = objectesControl(control);
    for (int i = 0; i < objectes.size(); ++i)
        if (auto e = elementDe(objectes[i]); e && e->alternatiu == alternatiu) return i;
    return -1;
}

int indexPerId(TComboBox* combo, int id) {
    if (!combo || llistaDe(combo) == 0) return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (auto e = elementDe(combo->objecte(i)); e && e->id == id) return i;
    return -1;
}

int indexPerText(TComboBox* combo, const QString& text) {
    if (!combo || llistaDe(combo) == 0) return -1;
    return indexComboText(combo, text);
}

int idPerAltCombo(TComboBox* combo, const QString& alternatiu) {
    const int i = indexPerAlt(combo, alternatiu);
    // indexPerAlt answers only positions that hold an element, so the optional is not empty here.
    return i < 0 ? -1 : elementDe(combo->objecte(i))->id;
}

// ---- Tests against the default element -------------------------------------------

bool comboDiferentDeDefecte(TComboBox* combo, int index, bool qualsevol) {
    if (!combo || llistaDe(combo) == 0) return false;
    // -2 asks for the current item; -1 means no item and is never different from the default.
    const int i = index == -2 ? combo->currentIndex() : index;
    if (i == -1) return false;
    const int id = idElement(combo, i);
    // With 7 as the default, id 7 gives false and id 9 true; when qualsevol is set, 7 gives true
    // as well, since any element then counts.
    return id != elementPerDefecte(combo->Tag) || (qualsevol && id != -1);
}

bool checkListDiferentDeDefecte(TCheckListEdit* edit) {
    if (!edit || llistaDe(edit) == 0) return false;
    const QStringList ids = idsMarcats(edit);
    int marcats = 0;
    for (int i = 0; i < edit->count(); ++i) marcats += edit->marcat(i) ? 1 : 0;
    if (marcats == 0) return false;
    // False only when the default is the single tick. marcats also counts ticked items without an
    // element, which idsMarcats leaves out, so such a tick counts as different.
    return !(marcats == 1 && ids.size() == 1 && ids.first().toInt() == elementPerDefecte(edit->Tag));
}

bool radioDiferentDeDefecte(TRadioGroupBase* grup, int index) {
    if (!grup || llistaDe(grup) == 0) return false;
    const int i = index == -2 ? grup->itemIndex() : index;
    if (i < 0 || i >= grup->items().size()) return false;
    const auto e = elementDe(grup->objecte(i));
    // An item without an element is compared as -1.
    return (e ? e->id : -1) != elementPerDefecte(grup->Tag);
}

// ---- Typed text and the manager ---------------------------------------------------

bool afegirElementTeclejat(TComboBox* combo) {
    // Returns true when the save may go on, either because nothing had to be added or because the
    // element was stored, and false when it has to stop.
    const int llista = llistaDe(combo);
    if (!combo || llista == 0) return true;
    const QString text = combo->currentText().trimmed();
    if (combo->isEditable()) combo->setEditText(text);
    if (text.isEmpty() || indexComboText(combo, text) >= 0 || TextDefinicioLlista(llista, "LisMod") != QLatin1String("I"))
        return true;
    // Should the COMMIT get no reply: once read back, the combo offers the
    // element when it is stored, chosen while the combo still shows its
    // text; not stored, the user is told.
    const QString noDesat = TextLiteral(LitElementNoAfegit).arg(text);
    const TElementTeclejat r = InserirElementTeclejat(
        llista, text, combo->count() + 1, nullptr,
        [c = QPointer<TComboBox>(combo), text](std::optional<TComboElem> e) {
            // This may run after the call has returned: the combo may be gone by then, the element
            // may not have been stored, or a refill may already have brought it in.
            if (!c || !e || indexPerId(c, e->id) >= 0) return;
            afegirItemElement(c, *e, text);
            // Chosen only if the user has not typed something else in the meantime.
            if (c->currentText().trimmed().compare(text, Qt::CaseInsensitive) == 0) c->setCurrentIndex(c->count() - 1);
        },
        noDesat);
    switch (r.resultat) {
    case TResultatCanvi::Desat:
        // The new item has the text the combo shows, so reads with index -1 find it without
        // selecting it here. The cache gets it too, so that the next fill offers it.
        afegirItemElement(combo, *r.element, text);
        afegirElementCache(llista, *r.element);
        return true;
    case TResultatCanvi::NoDesat:
        marc().ui().missatge(noDesat);
        return false;
    case TResultatCanvi::Incert:
        // Whether it was stored is not known yet, so no message is shown here; noDesat was handed
        // to the insert for that case.
        return false;
    }
    return false;
}

// One shared set of hooks for the whole program. The manager functions test the hook they need and
// do nothing while it is not assigned.
TGestioLlistes& gestioLlistes() {
    static TGestioLlistes g;
    return g;
}

namespace {

bool editant(QWidget* control) {
    const auto& g = gestioLlistes();
    // Without the hook no page counts as editing, so the manager's choice is not taken over by the
    // control.
    return g.paginaEditant && g.paginaEditant(control);
}

// Runs the refill and reselection; an exception of the manager is ignored.
template <class F>
void protegit(F&& f) {
    try {
        // A throw skips the rest of f, so the refill and the reselection may be left out, but the
        // caller goes on to what follows, such as the hint update.
        f();
    } catch (...) {
    }
}

}  // namespace

void gestionarCombo(TComboBox* combo) {
    const auto& g = gestioLlistes();
    if (!combo || llistaDe(combo) == 0 || !g.gestionarLlista) return;
    // Taken before the manager opens, as the refill loses the selection; -1 stands for none and
    // matches no element afterwards.
    const int abans = combo->currentIndex() >= 0 ? idSeleccionatCombo(combo) : -1;
    const bool edita = editant(combo);
    const int mestre = g.elementMestre ? g.elementMestre(combo->parentWidget(), combo) : 0;
    protegit([&] {
        const int triat = g.gestionarLlista(combo->Tag, true, mestre);
        // The chosen id is passed as the one to keep, so the combo offers that element even if the
        // list does not.
        omplirCombo(combo, triat);
        // The manager's choice is used only while the page is being edited. With 12 selected
        // before and 15 picked, an editing page ends on 15 and any other goes back to 12; a
        // negative result also goes back.
        seleccionarPerId(combo, triat >= 0 && edita ? triat : abans);
    });
    ActualitzarHint(combo);
}

void gestionarComboAlt(TComboBox* combo, const QString& alternatiu, const QString& titol) {
    const auto& g = gestioLlistes();
    if (!combo || llistaDe(combo) == 0 || !g.gestionarLlistaAlt) return;
    const int abans = combo->currentIndex() >= 0 ? idSeleccionatCombo(combo) : -1;
    const bool edita = editant(combo);
    protegit([&] {
        const int triat = g.gestionarLlistaAlt(combo->Tag, alternatiu, true, titol);
        omplirCombo(combo, 0);
        // The selection is made on the full list, before filtrarPerAlt removes the items with
        // other codes.
        seleccionarPerId(combo, triat >= 0 && edita ? triat : abans);
        filtrarPerAlt(combo, alternatiu);
    });
    ActualitzarHint(combo);
}

void gestionarRadioGroup(TRadioGroupBase* grup) {
    const auto& g = gestioLlistes();
    // Only a TRadioGroup goes on: idSeleccionat, used below, does not know other groups and would
    // answer 0 for their selection.
    if (!grup || llistaDe(grup) == 0 || !g.gestionarLlista || !qobject_cast<TRadioGroup*>(grup)) return;
    const int abans = grup->itemIndex() >= 0 ? idSeleccionat(grup) : -1;
    const bool edita = editant(grup);
    protegit([&] {
        const int triat = g.gestionarLlista(grup->Tag, true, 0);
        omplirRadioGroup(grup);
        seleccionarRadioPerId(grup, triat >= 0 && edita ? triat : abans);
    });
}

void gestionarCheckList(TCheckListEdit* edit) {
    const auto& g = gestioLlistes();
    if (!edit || llistaDe(edit) == 0 || !g.gestionarLlista) return;
    // All ticked ids are kept in the form that marcarCheckList reads back with the same separator.
    const QString abans = idsMarcats(edit).join(QLatin1Char('#'));
    const bool edita = editant(edit);
    protegit([&] {
        const int triat = g.gestionarLlista(edit->Tag, true, 0);
        omplirCheckList(edit);
        // An element picked while editing replaces all the earlier ticks; otherwise they are put
        // back, except those whose elements are gone.
        marcarCheckList(edit, triat >= 0 && edita ? QString::number(triat) : abans, QStringLiteral("#"), false);
    });
    ActualitzarHint(edit);
}

void gestionarListBox(TListBox* llista) {
    const auto& g = gestioLlistes();
    if (!llista || llistaDe(llista) == 0 || !g.gestionarLlista) return;
    protegit([&] {
        // The result is not used: after the refill the list box has no current row, whatever was
        // picked.
        g.gestionarLlista(llista->Tag, true, 0);
        omplirListBox(llista);
    });
}
