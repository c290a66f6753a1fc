/*
 * Reads, ticks and selects the items of check-list drop-downs, combo boxes and drop-down trees by
 * the object each item carries, not by its text. Check lists match whole objects with
 * MateixObjecte; combos and trees match the int that IdObjecte returns. SeleccionarObjecte picks
 * the search by control type and hands the combo kinds to SeleccionarObjecteCombo.
 */
#include "controls/ObjectesControl.h"

#include "controls/Combos.h"

#include <QStandardItem>

QList<QVariant> objectesMarcats(const TCheckListEdit* edit) {
    QList<QVariant> r;
    if (!edit) return r;
    for (int i = 0; i < edit->count(); ++i)
        if (edit->marcat(i)) r << edit->objecte(i);
    return r;
}

void desmarcarObjectes(TCheckListEdit* edit) {
    if (!edit) return;
    for (int i = 0; i < edit->count(); ++i)
        if (edit->marcat(i)) edit->marcar(i, false);
}

void marcarObjectes(TCheckListEdit* edit, const QList<QVariant>& objectes) {
    if (!edit) return;
    desmarcarObjectes(edit);
    for (const QVariant& o : objectes)
        for (int i = 0; i < edit->count(); ++i)
            if (MateixObjecte(edit->objecte(i), o)) {
                // The break leaves later items with the same object unticked; an object that no
                // item holds is passed over.
                edit->marcar(i, true);
                break;
            }
}

QList<QVariant> objecteActual(const QComboBox* combo) {
    if (!combo || combo->currentIndex() < 0) return {};
    return {combo->itemData(combo->currentIndex(), RolsControl::Objecte)};
}

int ObjecteSeleccionat(const QComboBox* combo) {
    if (!combo || combo->currentIndex() < 0) return 0;
    return IdObjecte(combo->itemData(combo->currentIndex(), RolsControl::Objecte));
}

void SeleccionarObjecteCombo(QComboBox* combo, int objecte) {
    if (!combo) return;
    for (int i = 0; i < combo->count(); ++i)
        if (IdObjecte(combo->itemData(i, RolsControl::Objecte)) == objecte) {
            combo->setCurrentIndex(i);
            return;
        }
    combo->setCurrentIndex(-1);
}

void SeleccionarObjecte(QWidget* combo, int objecte) {
    // The exact type decides which static_cast is valid, so a control of another type is left as
    // it is.
    switch (TipusExacte(combo)) {
    case TipusControl::Combo:
    case TipusControl::ComboEx:
    case TipusControl::ColorBox:
        SeleccionarObjecteCombo(static_cast<QComboBox*>(combo), objecte);
        break;
    case TipusControl::ComboArbre: {
        auto* a = static_cast<TAdvTreeComboBox*>(combo);
        const QList<QStandardItem*> nodes = a->nodes();
        for (int i = 0; i < nodes.size(); ++i)
            if (IdObjecte(nodes[i]->data(RolsControl::Objecte)) == objecte) {
                // The position in nodes() doubles as the index setSeleccio takes.
                a->setSeleccio(i);
                return;
            }
        a->setSeleccio(-1);
        break;
    }
    default:
        break;
    }
}

void ATCBSeleccionarObjecte(TAdvTreeComboBox* arbre, int objecte) {
    if (!arbre) return;
    // Chosen before the search, so a failed search ends on node 0 and not on -1 as in
    // SeleccionarObjecte.
    arbre->setSeleccio(0);
    const QList<QStandardItem*> nodes = arbre->nodes();
    for (int i = 0; i < nodes.size(); ++i)
        if (IdObjecte(nodes[i]->data(RolsControl::Objecte)) == objecte) {
            arbre->setSeleccio(i);
            return;
        }
}
