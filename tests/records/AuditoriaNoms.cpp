/*
 * Compares the control names held in the loaded metadata with the widgets of a live page and
 * returns the mismatches as text. The page's class name selects first the field definitions, then
 * the link types. Faults are collected instead of stopping at the first, and the factory variant
 * only adds building and freeing the page.
 */
#include "AuditoriaNoms.h"

#include "controls/Control.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/LlistaXfi.h"
#include "records/Reg.h"

#include <QWidget>
#include <memory>

namespace {

// The control kinds that can show a field of a kind; empty: any kit control.
QList<TipusControl> TipusAdequats(int cmpAct) {
    using T = TipusControl;
    // An empty result lifts only the kind check: the audit still rejects a widget that TipusExacte
    // reports as Cap.
    switch (cmpAct) {
    case 0: case 4: case 8: case 11: case 26: case 37:
        return {T::Edit, T::EditMascara, T::EditBoto, T::Memo};
    case 1: case 9: case 10:
        return {T::Combo, T::ComboEx, T::ComboArbre, T::ListBox, T::EditBoto};
    case 2: case 7: return {T::DataHora};
    case 3: return {T::CheckBox, T::RadioButton};
    case 13: return {T::Memo, T::TextRic};
    case 14: return {T::SpinEdit, T::AdvSpinEdit};
    case 15: return {T::TextRic};
    case 16: return {T::Imatge};
    case 17: case 23: case 41: return {T::RadioGroup, T::RadioGroupOffice};
    case 18: return {T::ColorBox};
    case 21: return {T::CheckListEdit};
    case 34: case 42: return {T::Edit};
    default: return {};
    }
}

// Searches the whole widget tree below the page and returns every match, so the caller can tell a
// missing name from a duplicate.
QList<QWidget*> PerNom(const TReg& p, const QString& nom, Qt::CaseSensitivity cas) {
    QList<QWidget*> r;
    for (QWidget* w : p.findChildren<QWidget*>())
        if (w->objectName().compare(nom, cas) == 0) r << w;
    return r;
}

}  // namespace

QStringList AuditarNomsPagina(const TReg& p) {
    QStringList faltes;
    const QString classe = p.NomClasse();
    // Reported as a fault, because an empty list would read as a page that passed.
    if (!marc().cmp) return {QStringLiteral("no field definitions loaded")};
    for (const TCBas* c : marc().cmp->DefinicionsClasse(classe, -1)) {
        const QString camp = QStringLiteral("%1 %2").arg(classe).arg(c->CmpId);
        if (!c->CmpCtr.isEmpty()) {
            const QList<QWidget*> ws = PerNom(p, c->CmpCtr, Qt::CaseInsensitive);
            // Zero and several both fail: EditNom and editnom on one page give 2, since case is
            // ignored, and the kind is then not examined.
            if (ws.size() != 1) {
                faltes << QStringLiteral("%1: %2 controls named %3").arg(camp).arg(ws.size()).arg(c->CmpCtr);
            } else {
                const QList<TipusControl> tipus = TipusAdequats(c->CmpAct);
                const TipusControl k = TipusExacte(ws.first());
                if (k == TipusControl::Cap || (!tipus.isEmpty() && !tipus.contains(k)))
                    faltes << QStringLiteral("%1: %2 is no control for kind %3").arg(camp, c->CmpCtr).arg(c->CmpAct);
            }
        }
        // A companion named in CmpT02: minutes edits and link buttons.
        const bool companyia = c->CmpAct == 34 || c->CmpAct == 42 ||
                               ((c->CmpAct != 2 && c->CmpAct != 7 && c->CmpAct != 17) &&
                                (c->CmpT01.contains(QLatin1Char('C')) || c->CmpT01.contains(QLatin1Char('S'))));
        // Outside kinds 34 and 42, CmpT02 is taken as a control name only with an uppercase C or S
        // in CmpT01: kind 1 with "CNH" is looked up, kind 2 never is.
        if (companyia && !c->CmpT02.isEmpty() && PerNom(p, c->CmpT02, Qt::CaseInsensitive).isEmpty())
            faltes << QStringLiteral("%1: no companion %2").arg(camp, c->CmpT02);
        if (!c->CmpT03.isEmpty() && PerNom(p, c->CmpT03, Qt::CaseInsensitive).isEmpty())
            faltes << QStringLiteral("%1: no picker %2").arg(camp, c->CmpT03);
        if (!c->CmpEti.isEmpty() && PerNom(p, c->CmpEti, Qt::CaseInsensitive).isEmpty())
            faltes << QStringLiteral("%1: no label %2").arg(camp, c->CmpEti);
    }
    // A missing link table, or a class without link types, adds no fault, unlike missing field
    // definitions.
    if (const TLlistaXfi* xfi = marc().llistaXfi.get())
        if (const QList<TEntradaXfi>* tipus = xfi->LlistaClasse(classe))
            for (const TEntradaXfi& t : *tipus) {
                const QString con = xfi->ValorText(t.XfiId, QStringLiteral("XfiCon"));
                if (!con.isEmpty() && PerNom(p, con, Qt::CaseSensitive).isEmpty())
                    faltes << QStringLiteral("%1: link type %2 names %3, not on the page").arg(classe).arg(t.XfiId).arg(con);
            }
    return faltes;
}

QStringList AuditarNomsClasse(const std::function<TReg*()>& fabrica) {
    // The factory is tested first because calling an empty std::function throws; the unique_ptr
    // frees the page on return, after the audit has built its strings.
    std::unique_ptr<TReg> pagina(fabrica ? fabrica() : nullptr);
    if (!pagina) return {QStringLiteral("the page could not be made")};
    return AuditarNomsPagina(*pagina);
}
