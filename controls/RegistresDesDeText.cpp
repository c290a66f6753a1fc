#include "controls/RegistresDesDeText.h"

#include "controls/ComboHistoric.h"
#include "controls/Combos.h"
#include "controls/Control.h"
#include "controls/Edicions.h"
#include "controls/OmplirControls.h"
#include "data/Context.h"
#include "data/FitxesObertes.h"
#include "data/ConsultesModuls.h"

namespace {

constexpr int ModulPersones = 3002;

// The text a record is created from: a kit combo box's or a kit edit with a
// button's; nullopt for any other control.
std::optional<QString> textControl(const QWidget* control) {
    switch (TipusExacte(control)) {
    case TipusControl::Combo:
        return static_cast<const TComboBox*>(control)->currentText();
    case TipusControl::EditBoto:
        return static_cast<const TAdvEditBtn*>(control)->text();
    default:
        return std::nullopt;
    }
}

}  // namespace

int CrearRegistreDesDeText(const QString& nomControl, int tipusVincle, QWidget* control, QChar direccio) {
    const auto text = textControl(control);
    if (!text) return 0;
    const QString t = text->trimmed();
    if (t.isEmpty() || nomControl.trimmed().isEmpty()) return 0;
    const int modul = ModulDesDeVincle(tipusVincle, direccio);
    if (modul <= 0) return 0;
    const int id = NouRegistreDesDeText(modul, nomControl, t, 71189, 71190, FormulariControl(control));
    if (id > 0 && TipusExacte(control) == TipusControl::Combo) {
        auto* combo = static_cast<TComboBox*>(control);
        AfegirItemComboOrdenat(combo, id, t);
        // The new record, also when another entry has the same text.
        combo->setCurrentIndex(combo->findData(id, RolsControl::Objecte));
    }
    return id;
}

int CrearPersonaDesDeDNI(TComboBox* combo) {
    if (!combo) return 0;
    const QString t = combo->currentText().trimmed();
    if (t.isEmpty()) return 0;
    const int id = NouRegistreDesDeText(ModulPersones, QStringLiteral("EditDNI"), t, LiteralCrearPersona, 0,
                                        FormulariControl(combo));
    if (id > 0) {
        // The new person enters the persons-by-document list at once, under
        // the document number it was saved with (the list's refresh reads
        // changes at most once a minute).
        ActualitzarPersonaDocument(id);
        OmplirControlLlista(combo, ModulPersones, false);
        SeleccionarComboPerId(combo, id);
    }
    return id;
}
