/*
 * Finds the form a control belongs to and uses that form's class name, with the control's object
 * name, as the key for reading and storing the control's past texts. Filling and storing both take
 * the class from ClasseFormulari, so a name given with PosarClasseFormulari must be set before
 * either runs, or the texts go under another key.
 */
#include "controls/ComboHistoric.h"

#include "controls/Combos.h"
#include "controls/Control.h"
#include "controls/Llistes.h"
#include "data/ElementsLlista.h"

#include <QSignalBlocker>
#include <QWidget>

namespace {

const char* const PropietatClasse = "ClasseFormulari";

QString classeDeclarada(const QWidget* w) { return w->property(PropietatClasse).toString(); }

// A class of the program's own: Qt's classes begin with "Q"; a class
// without its own meta-object answers its Qt base's name.
bool classePropia(const QWidget* w) {
    const char* nom = w->metaObject()->className();
    return nom && nom[0] != 'Q' && !ControlKit(w);
}

}  // namespace

QWidget* FormulariControl(const QWidget* control) {
    if (!control) return nullptr;
    // A declared name wins at any distance, because this pass tries every ancestor before the next
    // one looks at classes. For a page of an own class inside a dialog with a declared name, the
    // form is the dialog.
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (!classeDeclarada(w).isEmpty()) return w;
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (classePropia(w)) return w;
    QWidget* finestra = control->window();
    return finestra == control ? nullptr : finestra;
}

QString ClasseFormulari(const QWidget* control) {
    const QWidget* formulari = FormulariControl(control);
    if (!formulari) return {};
    const QString declarada = classeDeclarada(formulari);
    return declarada.isEmpty() ? QString::fromLatin1(formulari->metaObject()->className()) : declarada;
}

void PosarClasseFormulari(QWidget* formulari, const QString& classe) {
    if (formulari) formulari->setProperty(PropietatClasse, classe);
}

void OmplirComboHistoric(QWidget* control) {
    const TipusControl tipus = TipusExacte(control);
    if (tipus != TipusControl::Combo && tipus != TipusControl::RadioGroup) return;
    const QString classe = ClasseFormulari(control);
    if (classe.isEmpty()) return;
    const auto textos = LlegirComboHistoric(classe, control->objectName());
    if (!textos) return;
    if (tipus == TipusControl::Combo) {
        auto* combo = static_cast<TComboBox*>(control);
        // Refilling changes the current item, so the combo's signals are held back until the new
        // list is in place.
        const QSignalBlocker bloqueig(combo);
        combo->clear();
        combo->addItems(*textos);
        combo->setCurrentIndex(textos->isEmpty() ? -1 : 0);
    } else {
        auto* grup = static_cast<TRadioGroup*>(control);
        const QSignalBlocker bloqueig(grup);
        grup->setItems(*textos);
        grup->setItemIndex(textos->isEmpty() ? -1 : 0);
    }
}

bool DesarComboHistoric(QWidget* control) {
    const TipusControl tipus = TipusExacte(control);
    QString text;
    if (tipus == TipusControl::Combo) {
        text = static_cast<TComboBox*>(control)->currentText();
    } else if (tipus == TipusControl::RadioGroup) {
        const auto* grup = static_cast<TRadioGroup*>(control);
        // With nothing selected the index is -1 and value() gives an empty text, which the blank
        // check below turns into nothing stored.
        text = grup->items().value(grup->itemIndex());
    } else {
        return true;
    }
    const QString classe = ClasseFormulari(control);
    if (classe.isEmpty() || text.trimmed().isEmpty()) return true;
    return DesarComboHistoric(classe, control->objectName(), text);
}
