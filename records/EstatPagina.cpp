/*
 * Clears, locks and reads the controls of a record page, mostly by a switch on the exact control
 * type. NetejarControlsPagina puts each control back to its start value and then has the page
 * apply its control mode. AplicarModePagina sets from the element's mode what can be edited and in
 * which colour. LlegirValorsPagina goes the other way, from the controls into p.Ext, asking
 * ValorControl for each linked one. The field definitions held by p.Ext steer all three: start
 * values, the fields open in mode 5 and the form in which a value is stored.
 */
#include "records/EstatPagina.h"

#include "common/TextNumeros.h"

#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "data/Cmp.h"
#include "data/DefElement.h"
#include "data/ElementsLlistes.h"
#include "data/VinclesRelacio.h"
#include "records/EnllacControls.h"
#include "records/Reg.h"
#include "records/RegDisseny.h"
#include "records/RegExt.h"

#include <QBuffer>
#include <QTextDocument>

namespace {

const QStringList imatgesBotons = {QStringLiteral("IMBOTOVIN"), QStringLiteral("IMBOTOMANT"),
                                   QStringLiteral("IMBOTONOU"), QStringLiteral("IMBOTOESB"),
                                   QStringLiteral("IMGIMP")};

// CmpDef counts as a start value only while CmpDex is 1; a control without a field definition
// starts empty.
QString ValorInicial(const TCBas* c) { return c && c->CmpDex == 1 ? c->CmpDef : QString(); }

int IndexText(QComboBox* c, const QString& text) {
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i) == text) return i;
    return -1;
}

// The item of the list's default element (by its id), -1 when none.
int IndexDefecte(QWidget* control) {
    const qint64 tag = TagControl(control);
    // A tag below 1000 means that the control has no list behind it, so there is no default to
    // look up; NetejarControlsPagina uses the same limit.
    if (tag < 1000) return -1;
    const int id = elementPerDefecte(tag);
    if (!id) return -1;
    if (TipusExacte(control) == TipusControl::Combo) return indexPerId(static_cast<TComboBox*>(control), id);
    if (auto* g = dynamic_cast<TRadioGroupBase*>(control)) {
        for (int i = 0; i < g->items().size(); ++i)
            if (IdObjecte(g->objecte(i)) == id) return i;
    }
    if (TipusExacte(control) == TipusControl::CheckListEdit) {
        auto* cl = static_cast<TCheckListEdit*>(control);
        for (int i = 0; i < cl->count(); ++i)
            if (IdObjecte(cl->objecte(i)) == id) return i;
    }
    return -1;
}

}  // namespace

// The two flags work independently: netejarVincles resets the change flags of the link descriptors
// even when nomesExtres narrows the clearing of controls to the added fields.
void NetejarControlsPagina(TReg& p, bool nomesExtres, bool netejarVincles) {
    if (netejarVincles)
        for (auto& r : p.Relacions)
            if (!r->Marca2) r->Canviat = false;  // fixed descriptors keep their flag
    for (int i = 0; i < p.Components.size(); ++i) {
        QWidget* w = p.Components[i];
        if (p.Dis && p.Dis->PanelDalt->isAncestorOf(w)) continue;  // the header keeps its texts
        const int camp = p.CampDeComponent(i);
        const TCBas* c = camp >= 0 && p.Ext ? p.Ext->Definicio(camp) : nullptr;
        // Only the user fields the field model added for the page.
        if (nomesExtres && !TRegExt::EsExtra(c)) continue;
        const QString inicial = ValorInicial(c);
        // When true, list controls are left with nothing chosen: either there is no list behind
        // them or the page is in multiple mode, where neither the start text nor the default
        // element is applied.
        const bool senseLlista = TagControl(w) < 1000 || p.ModeMultiple;
        switch (TipusExacte(w)) {
        case TipusControl::Edit:
        case TipusControl::EditMascara:
            static_cast<QLineEdit*>(w)->setText(inicial);
            break;
        case TipusControl::DataHora:
            // A format of one blank makes the picker look empty; its date is not changed here.
            static_cast<TDateTimePicker*>(w)->setFormat(QStringLiteral(" "));
            break;
        case TipusControl::Combo: {
            auto* cb = static_cast<TComboBox*>(w);
            if (cb->isEditable()) cb->setEditText(QString());
            cb->setCurrentIndex(-1);
            if (!senseLlista) {
                // The start text wins over the list's default element. If the text matches no item
                // the default is tried, and if that is missing too, idx stays -1 and the combo
                // remains empty.
                int idx = inicial.isEmpty() ? -1 : IndexText(cb, inicial);
                if (idx < 0) idx = IndexDefecte(cb);
                cb->setCurrentIndex(idx);
            }
            break;
        }
        case TipusControl::EditBoto:
            static_cast<QLineEdit*>(w)->clear();
            break;
        case TipusControl::ComboArbre:
            static_cast<TAdvTreeComboBox*>(w)->setSeleccio(-1);
            break;
        case TipusControl::CheckListEdit: {
            auto* cl = static_cast<TCheckListEdit*>(w);
            desmarcarTots(cl);
            if (!senseLlista) {
                bool marcat = false;
                for (int j = 0; j < cl->count(); ++j)
                    if (!inicial.isEmpty() && cl->itemText(j) == inicial) {
                        cl->marcar(j, true);
                        marcat = true;
                    }
                // The default element is ticked only when the start text ticked nothing, and not
                // for fields with mark C or for controls without a definition.
                if (!marcat && c && !TeMarca(*c, QLatin1Char('C'))) {
                    const int idx = IndexDefecte(cl);
                    if (idx >= 0) cl->marcar(idx, true);
                }
            }
            break;
        }
        case TipusControl::CheckListBox:
            static_cast<TCheckListBox*>(w)->clear();
            break;
        case TipusControl::ColorBox:
            static_cast<TColorBox*>(w)->setCurrentIndex(-1);
            break;
        case TipusControl::ComboEx: {
            auto* cb = static_cast<TComboBoxEx*>(w);
            cb->setCurrentIndex(-1);
            if (cb->isEditable()) cb->setEditText(QString());
            break;
        }
        case TipusControl::RadioGroup:
        case TipusControl::RadioGroupOffice: {
            auto* g = static_cast<TRadioGroupBase*>(w);
            // With a list but neither a matching start text nor a default, the group stays on its
            // first item; only without a list does it end with none selected.
            g->setItemIndex(0);
            if (senseLlista) {
                g->setItemIndex(-1);
            } else {
                int idx = inicial.isEmpty() ? -1 : int(g->items().indexOf(inicial));
                if (idx < 0) idx = IndexDefecte(g);
                if (idx >= 0) g->setItemIndex(idx);
            }
            break;
        }
        case TipusControl::CheckBox:
            static_cast<TCheckBox*>(w)->setChecked(false);
            break;
        case TipusControl::Memo:
            static_cast<TMemo*>(w)->clear();
            break;
        case TipusControl::TextRic:
            static_cast<TRichEdit*>(w)->clear();
            break;
        case TipusControl::SpinEdit: {
            auto* s = static_cast<TSpinEdit*>(w);
            // A spin box has no empty state, so its minimum stands for it.
            s->setValue(s->minimum());
            break;
        }
        case TipusControl::Imatge:
            // Header images and the pictures named in imatgesBotons belong to the page itself and
            // must survive the clearing. Object names are compared in upper case, so their own
            // case does not matter.
            if ((!p.Dis || !EsImatgeCapcalera(*p.Dis, w)) && !imatgesBotons.contains(w->objectName().toUpper()))
                static_cast<TImage*>(w)->setImatge(QPixmap());
            break;
        default:
            break;
        }
    }
    p.AplicarModeControls();
}

// Modes 1 and 2 open the controls, mode 0 locks them, and mode 5 opens only the fields whose
// CmpDex is 1. A page without an element is treated as mode 0.
void AplicarModePagina(TReg& p) {
    const int mode = p.Element ? p.Element->Mode : 0;
    // In any other mode the controls keep the state and colours they had.
    if (mode != 0 && mode != 1 && mode != 2 && mode != 5) return;
    const bool editable = mode == 1 || mode == 2;
    const QColor vista = aQColor(ColorVista());
    const QColor finestra = aQColor(Colors::clWindow);
    for (int i = 0; i < p.Components.size(); ++i) {
        QWidget* w = p.Components[i];
        bool edita = editable;
        QColor color = edita ? finestra : vista;
        if (mode == 5) {
            const int camp = p.CampDeComponent(i);
            const TCBas* c = camp >= 0 && p.Ext ? p.Ext->Definicio(camp) : nullptr;
            if (c && c->CmpDex == 1) {
                edita = true;
                // The value in the trailing comment has its bytes in blue, green, red order: F0,
                // CA, A6 there is red A6, green CA, blue F0 here.
                color = QColor(0xA6, 0xCA, 0xF0);  // $F0CAA6
            }
        }
        switch (TipusExacte(w)) {
        case TipusControl::Edit:
        case TipusControl::EditMascara:
            // Text controls are made read-only rather than disabled, so their content can still be
            // selected and copied.
            static_cast<QLineEdit*>(w)->setReadOnly(!edita);
            // EditRegId keeps the button-face colour in each handled mode, even where the other
            // edits turn to the window colour.
            PosarColorFons(w, p.Dis && w == static_cast<QWidget*>(p.Dis->EditRegId) ? aQColor(Colors::clBtnFace) : color);
            break;
        case TipusControl::Memo:
            static_cast<TMemo*>(w)->setReadOnly(!edita);
            PosarColorFons(w, color);
            break;
        case TipusControl::TextRic:
            static_cast<TRichEdit*>(w)->setReadOnly(!edita);
            PosarColorFons(w, color);
            break;
        case TipusControl::SpinEdit:
            static_cast<TSpinEdit*>(w)->setReadOnly(!edita);
            PosarColorFons(w, color);
            break;
        case TipusControl::DataHora: {
            w->setEnabled(edita);
            PosarColorFons(w, color);
            // Its erase button carries the picker's component index as Tag.
            for (QWidget* b : std::as_const(p.Components))
                if (EsBoto(b) && TagControl(b) == i && b != w) b->setEnabled(edita);
            break;
        }
        case TipusControl::Combo:
        case TipusControl::ComboArbre:
        case TipusControl::ColorBox:
        case TipusControl::ComboEx:
        case TipusControl::EditBoto:
        case TipusControl::CheckListEdit:
        case TipusControl::Vincle:
            w->setEnabled(edita);
            PosarColorFons(w, color);
            break;
        case TipusControl::CheckListBox: {
            auto* l = static_cast<TCheckListBox*>(w);
            PosarColorFons(w, color);
            for (int j = 0; j < l->count(); ++j) {
                QListWidgetItem* it = l->item(j);
                // Only the enabled bit of each item changes; the other flags and the list widget
                // itself are left alone, so a locked list can still be scrolled.
                it->setFlags(edita ? it->flags() | Qt::ItemIsEnabled : it->flags() & ~Qt::ItemIsEnabled);
            }
            break;
        }
        case TipusControl::RadioGroup:
        case TipusControl::RadioGroupOffice:
        case TipusControl::RadioButton:
        case TipusControl::UpDown:
        case TipusControl::CheckBox:
            w->setEnabled(edita);
            break;
        default:
            break;
        }
    }
}

// True means that v holds the text to store, which may be empty. False means that the caller must
// store nothing: the field has no definition or carries mark M, the control does not suit CmpAct,
// or the content is binary and was handled here.
bool ValorControl(TReg& p, QWidget* w, int camp, QString& v) {
    const TCBas* c = p.Ext ? p.Ext->Definicio(camp) : nullptr;
    // This also covers a null p.Ext, since c is then null; the binary cases below use p.Ext
    // without another check.
    if (!c || TeMarca(*c, QLatin1Char('M'))) return false;
    const TipusControl tipus = TipusExacte(w);
    v.clear();
    switch (c->CmpAct) {
    case 0: case 4: case 8: case 11: case 37: {
        auto* e = qobject_cast<QLineEdit*>(w);
        if (!e) return false;
        if (TeMarca(*c, QLatin1Char('Y'))) {
            // Reading has a side effect for mark Y: the number is written back into the edit in
            // its formatted form, and zero, or text that reads as zero, empties it.
            const double n = NumeroDeText(e->text());
            e->setText(n == 0 ? QString() : FormatarNumero(n));
        }
        v = e->text();
        if (TeMarca(*c, QLatin1Char('I')) && v == QLatin1String("0")) v.clear();
        return true;
    }
    case 1: case 9: {
        if (tipus != TipusControl::Combo) return false;
        auto* cb = static_cast<TComboBox*>(w);
        // The marks are tried in order and the first match decides. With C, B or S the text counts
        // only when an item is selected, so words typed into an editable combo without a selection
        // give an empty value.
        if (TeMarca(*c, QLatin1Char('C')) || TeMarca(*c, QLatin1Char('B')) || TeMarca(*c, QLatin1Char('S')))
            v = cb->currentIndex() < 0 ? QString() : cb->currentText();
        else if (TeMarca(*c, QLatin1Char('A'))) v = altElement(cb);
        else if (TeMarca(*c, QLatin1Char('G'))) v = QString::number(objecteSeleccionat(cb));
        else v = valorCombo(cb);
        return true;
    }
    case 3: {
        bool marcat = false;
        if (tipus == TipusControl::CheckBox) marcat = static_cast<TCheckBox*>(w)->isChecked();
        else if (tipus == TipusControl::RadioButton) marcat = static_cast<TRadioButton*>(w)->isChecked();
        else return false;
        // A check is stored as 1 or 0 with mark G, otherwise as S or N.
        v = TeMarca(*c, QLatin1Char('G')) ? (marcat ? QStringLiteral("1") : QStringLiteral("0"))
                                           : (marcat ? QStringLiteral("S") : QStringLiteral("N"));
        return true;
    }
    case 13:
        if (tipus != TipusControl::Memo) return false;
        v = static_cast<TMemo*>(w)->toPlainText();
        return true;
    case 14:
        if (tipus != TipusControl::SpinEdit) return false;
        v = QString::number(static_cast<TSpinEdit*>(w)->value());
        return true;
    case 15:
        if (tipus != TipusControl::TextRic) return false;
        // The HTML goes straight to the binary store as UTF-8; returning false then keeps the
        // caller from also storing an empty text value for the field.
        p.Ext->PosarBinari(camp, static_cast<TRichEdit*>(w)->document()->toHtml().toUtf8());
        return false;
    case 16: {
        if (tipus != TipusControl::Imatge) return false;
        const QPixmap img = static_cast<TImage*>(w)->imatge();
        // Without an image nothing is stored, and LlegirValorsPagina has already emptied the
        // binaries, so no earlier picture remains.
        if (img.isNull()) return false;
        QByteArray dades;
        QBuffer b(&dades);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        p.Ext->PosarBinari(camp, dades);
        return false;
    }
    case 17:
        if (tipus != TipusControl::RadioGroup && tipus != TipusControl::RadioGroupOffice) return false;
        // The item's position is stored, not its text or id; with nothing selected that is -1.
        v = QString::number(static_cast<TRadioGroupBase*>(w)->itemIndex());
        return true;
    case 18:
        if (tipus != TipusControl::ColorBox) return false;
        v = QString::number(int(static_cast<TColorBox*>(w)->colorSeleccionat()));
        return true;
    case 21: {
        if (tipus != TipusControl::CheckListEdit) return false;
        auto* cl = static_cast<TCheckListEdit*>(w);
        // With mark C or S the ticked ids are joined by "#": 12 and 15 become "12#15".
        if (TeMarca(*c, QLatin1Char('C')) || TeMarca(*c, QLatin1Char('S'))) v = idsMarcats(cl).join(QLatin1Char('#'));
        else if (TeMarca(*c, QLatin1Char('A'))) v = altsMarcats(cl);
        else v = valorCheckList(cl);
        return true;
    }
    case 23: case 41: {
        if (tipus != TipusControl::RadioGroup && tipus != TipusControl::RadioGroupOffice) return false;
        auto* g = static_cast<TRadioGroupBase*>(w);
        v = TeMarca(*c, QLatin1Char('A')) ? altRadioGroup(g) : valorRadioGroup(g);
        return true;
    }
    case 34: case 42: {
        auto* e = qobject_cast<QLineEdit*>(w);
        if (!e) return false;
        // The hours are in this control and the minutes in the one named by CmpT02; if that is not
        // found, minutes count as 0.
        auto* m = qobject_cast<QLineEdit*>(p.ControlPerNom(c->CmpT02));
        const int hores = e->text().trimmed().toInt();
        const int minuts = m ? m->text().trimmed().toInt() : 0;
        // Both parts blank give an empty value, not zero; one filled part is enough for a number.
        if (e->text().trimmed().isEmpty() && (!m || m->text().trimmed().isEmpty())) return true;
        // For 1 hour and 30 minutes, action 42 stores 90 minutes and action 34 stores 1.5 hours.
        v = c->CmpAct == 42 ? QString::number(hores * 60 + minuts) : TextNumeric(hores + minuts / 60.0);
        return true;
    }
    default:
        return false;
    }
}

void LlegirValorsPagina(TReg& p) {
    if (!p.Ext) return;
    // Both stores are emptied before the loop, so a field whose control yields nothing does not
    // keep its earlier value. The binaries cannot be emptied later, because ValorControl fills
    // them during the loop.
    p.Ext->BuidarValors();
    p.Ext->BuidarBinaris();
    for (auto it = p.CampsControls.cbegin(); it != p.CampsControls.cend(); ++it) {
        // The key is the component's index and the map's value is the field; an index outside the
        // list gives null, which the test below skips.
        QWidget* w = p.Components.value(it.key());
        QString v;
        if (w && ValorControl(p, w, it.value(), v)) p.Ext->PosarValor(it.value(), v);
    }
}
