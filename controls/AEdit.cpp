/*
 * Offers matching names under an edit while the user types, and hands the chosen text and id back
 * to it. Button, text changes and keys all lead to Filtrar, which refills the list from the
 * metadata memory when the text differs from the last filter; a click on the list or Enter leads
 * to Triar. The flag mostrada_ links these paths: it decides whether the button opens or closes
 * the list and whether typing filters at all.
 */
#include "controls/AEdit.h"

#include "controls/Colors.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/OmplirControls.h"
#include "controls/Recursos.h"
#include "data/Context.h"
#include "data/MemoriaMetadades.h"

#include <QKeyEvent>
#include <algorithm>

// The edit must already stand in its window, because the list is made a child of that window here,
// once. As a child of the window it can lie over the controls below the edit.
TAEdit::TAEdit(TAdvEditBtn* edit, int modul) : QObject(edit), edit_(edit), modul_(modul) {
    QWidget* finestra = edit->window();
    llista_ = new TEditListBoxExt(finestra);
    llista_->setFixedHeight(120);
    PosarColorFons(llista_, aQColor(Colors::clGradientActiveCaption));
    // Keyboard focus stays in the edit, so typing goes on while the list is open.
    llista_->setFocusPolicy(Qt::NoFocus);
    llista_->hide();
    situarLlista();
    llista_->Events.alClicar = [this](QWidget*) { Triar(); };
    llista_->alEntrarRatoli = [this](QWidget*) { ratoliSobreLlista_ = true; };
    llista_->alSortirRatoli = [this](QWidget*) { ratoliSobreLlista_ = false; };
    edit_->Events.alClicar = [this](QWidget*) { Filtrar(true); };
    edit_->Events.alCanviar = [this](QWidget*) {
        if (mostrada_) Filtrar(false);
    };
    edit_->Events.alTecla = [this](QWidget*, QKeyEvent* e) { return tecla(e); };
}

void TAEdit::situarLlista() {
    QWidget* finestra = llista_->parentWidget();
    // The list has the window as parent, so the edit's lower left corner is converted to window
    // coordinates. Filtrar repeats this before showing the list, as the edit may have moved or
    // changed width.
    const QPoint p = edit_->mapTo(finestra, QPoint(0, edit_->height()));
    llista_->setGeometry(p.x(), p.y(), edit_->width(), 120);
}

// The items and the last filter are kept, so opening again with the same text needs no refill.
void TAEdit::AmagarLlista() {
    if (edit_->isEnabled()) PosarGlyphBoto(edit_, QStringLiteral("FLEAVALLACT-10"));
    llista_->hide();
    mostrada_ = false;
}

void TAEdit::EstatFletxa(int mode) {
    PosarGlyphBoto(edit_, mode == 1 || mode == 2 ? QStringLiteral("FLEAVALLACT-10") : QStringLiteral("FLEAVALLINACT-10"));
}

// The list must be sorted by this same caseless comparison, or the search misses entries. With
// Anna, Marc, Maria, Pere and the prefix "mar", the search lands on 1 and the run ends at Pere:
// the result is 1, 2. An empty prefix returns every position.
QList<int> TAEdit::EntradesAmbPrefix(const TLlistaNoms& llista, const QString& prefix) {
    const QList<TLlistaNoms::Entrada>& e = llista.entrades();
    auto it = std::lower_bound(e.begin(), e.end(), prefix, [](const TLlistaNoms::Entrada& x, const QString& p) {
        return x.text.compare(p, Qt::CaseInsensitive) < 0;
    });
    QList<int> r;
    for (; it != e.end() && it->text.startsWith(prefix, Qt::CaseInsensitive); ++it) r << int(it - e.begin());
    return r;
}

void TAEdit::Filtrar(bool desDelBoto) {
    if (edit_->text().isEmpty() || !edit_->isEnabled()) return;
    if (desDelBoto) {
        if (mostrada_) {
            AmagarLlista();
            return;
        }
        PosarGlyphBoto(edit_, QStringLiteral("FLEAMUNTACT-10"));
        situarLlista();
        llista_->show();
        llista_->raise();
        mostrada_ = true;
    }
    const QString filtre = edit_->text().toUpper();
    // An unchanged filter leaves the items alone. The arrow keys depend on it: each press passes
    // through here, and a refill would lose the current row.
    if (!filtrat_ || filtre.compare(darrerFiltre_, Qt::CaseInsensitive) != 0) {
        darrerFiltre_ = filtre;
        filtrat_ = true;
        llista_->setUpdatesEnabled(false);
        llista_->clear();
        const TLlistaNoms* font = nullptr;
        // Without metadata memory, or with another module number, font stays null and the list is
        // left empty.
        if (TMemoriaMetadades* m = marc().memoria.get()) {
            if (modul_ == 3001) {
                RefrescarNoms3001();
                font = &m->noms3001;
            } else if (modul_ == 3002) {
                RefrescarNomsPersones();
                font = &m->persones;
            }
        }
        if (font) {
            QStringList textos;
            QList<QVariant> ids;
            for (int i : EntradesAmbPrefix(*font, filtre)) {
                const TLlistaNoms::Entrada& e = font->entrades()[i];
                textos << e.text;
                ids << e.valor;
            }
            llista_->afegirTots(textos, ids);
        }
        llista_->setUpdatesEnabled(true);
    }
    if (llista_->count() > 0) {
        PosarGlyphBoto(edit_, QStringLiteral("FLEAMUNTACT-10"));
        situarLlista();
        llista_->show();
        llista_->raise();
    }
}

bool TAEdit::tecla(QKeyEvent* event) {
    const int k = event->key();
    if (k != Qt::Key_Down && k != Qt::Key_Up && k != Qt::Key_Return && k != Qt::Key_Enter) return false;
    // Filtrar(true) closes a list marked as shown; clearing the mark first makes the key open it
    // or keep it open.
    mostrada_ = false;
    Filtrar(true);
    const int n = llista_->count();
    if (n == 0) return true;
    const int actual = llista_->currentRow();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        Triar();
    } else if (k == Qt::Key_Up) {
        // Both directions wrap around. With three rows, Up from row 0 or from no row goes to 2,
        // and Down from row 2 goes to 0.
        llista_->setCurrentRow(actual <= 0 ? n - 1 : actual - 1);
    } else {
        llista_->setCurrentRow(actual < 0 || actual >= n - 1 ? 0 : actual + 1);
    }
    return true;
}

void TAEdit::Triar() {
    QListWidgetItem* item = llista_->currentItem();
    if (!item || llista_->currentRow() < 0) return;
    // Text and id are copied before the edit is touched, so they don't depend on what happens to
    // the item afterwards.
    const QString text = item->text();
    const int id = item->data(RolsControl::Objecte).toInt();
    llista_->hide();
    // Cleared before the edit's text changes: a change event raised by triar then finds the list
    // closed and doesn't filter again.
    mostrada_ = false;
    PosarGlyphBoto(edit_, QStringLiteral("FLEAVALLACT-10"));
    edit_->triar(text, id);
    edit_->setFocus();
}
