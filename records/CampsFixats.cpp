/*
 * Locks record controls at their present or cleared value, stores which fields are locked, and
 * stores field default texts. FixarControl works on widgets alone, while DesarCampsFixats and
 * DesarValorsDefecteCamps each write inside ferTransaccio, where a false from the lambda makes the
 * whole change fail. TextValorDefecte turns a control into the kind of text that is kept in
 * CmpDef. ValorsDefecteDesats compares such texts with the table again, for the case where the
 * outcome of a write has to be read back.
 */
#include "records/CampsFixats.h"

#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/ValorsControls.h"
#include "data/Context.h"
#include "data/DescriptorsTaula.h"
#include "data/EscripturaVincles.h"
#include "data/Transaccio.h"
#include "records/EdicionsRelectura.h"

#include <QHash>
#include <optional>

// Dispatches on the exact class, which is what the static_casts below rely on. Each case reads the
// control before ValorsControlsDinamics is called, which receives the value as a text or as a
// number, with the other argument left empty or 0. A null control answers false.
bool FixarControl(QWidget* w, bool netejar, const std::function<void(QWidget*)>& desactivarEsborrar) {
    if (!w) return false;
    switch (TipusExacte(w)) {
    case TipusControl::Edit:
        ValorsControlsDinamics(w, netejar ? QString() : static_cast<TEdit*>(w)->text(), 0);
        return true;
    case TipusControl::Memo:
        ValorsControlsDinamics(w, netejar ? QString() : static_cast<TMemo*>(w)->toPlainText(), 0);
        return true;
    case TipusControl::Combo:
        ValorsControlsDinamics(w, QString(), netejar ? -1 : static_cast<TComboBox*>(w)->currentIndex());
        return true;
    case TipusControl::CheckListEdit: {
        auto* c = static_cast<TCheckListEdit*>(w);
        if (netejar) desmarcarTots(c);
        ValorsControlsDinamics(w, netejar ? QString() : valorCheckList(c), 0);
        return true;
    }
    case TipusControl::DataHora:
        ValorsControlsDinamics(w, QString(), 0);
        if (desactivarEsborrar) desactivarEsborrar(w);
        return true;
    case TipusControl::CheckBox:
        // The conditional operator binds last, so this reads (!netejar && isChecked) ? 1 : 0. A
        // ticked box gives 1 when kept and 0 when cleared.
        ValorsControlsDinamics(w, QString(), !netejar && static_cast<TCheckBox*>(w)->isChecked() ? 1 : 0);
        return true;
    case TipusControl::RadioButton: {
        auto* r = static_cast<TRadioButton*>(w);
        const bool marcat = !netejar && r->isChecked();
        // Reached only when a ticked button has to be cleared. The earlier exclusivity is put back
        // afterwards, so the button keeps working with its group.
        if (!marcat && r->isChecked()) {
            // An exclusive radio button cannot be unchecked by itself.
            const bool exclusiu = r->autoExclusive();
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(exclusiu);
        }
        ValorsControlsDinamics(w, QString(), marcat ? 1 : 0);
        return true;
    }
    case TipusControl::SpinEdit:
        // The number of a spin edit travels in the text argument: 12 goes as "12", and clearing
        // sends "0".
        ValorsControlsDinamics(w, QString::number(netejar ? 0 : static_cast<TSpinEdit*>(w)->value()), 0);
        return true;
    case TipusControl::BotoBit:
        ValorsControlsDinamics(w, QString(), 0);
        return true;
    case TipusControl::ListBox: {
        auto* l = static_cast<TListBox*>(w);
        if (netejar) l->clear();
        ValorsControlsDinamics(w, QString(), netejar ? -1 : l->currentRow());
        return true;
    }
    default:
        return false;
    }
}

// Only Desat counts as success, so an uncertain COMMIT answers false as well. A record id of 0 or
// less answers true without opening a transaction.
bool DesarCampsFixats(int registre, const QList<int>& camps, TConnexioBD* connexio) {
    if (registre <= 0) return true;
    TConnexioBD* c = connexioDe(connexio);
    return ferTransaccio(c, false, [&] {
        int ordre = 0;
        for (int camp : camps) {
            if (camp <= 0) continue;
            TDadesVincle v;
            v.Tipus = TipusVincleCampFixat;
            v.Origen = camp;
            v.Desti = registre;
            // Counted after the skip above, so ignored ids leave no gap: fields 5, 0, 9 give 5 the
            // order 1 and 9 the order 2.
            v.Ordre = ++ordre;
            v.Silenci = true;
            v.LlegirId = false;
            if (DesarVincles(v, c) <= 0) return false;
        }
        return true;
    }) == TResultatCanvi::Desat;
}

QString TextValorDefecte(QWidget* control, int tipusCamp) {
    switch (TipusExacte(control)) {
    case TipusControl::Edit:
        return static_cast<TEdit*>(control)->text();
    case TipusControl::Combo:
        return static_cast<TComboBox*>(control)->currentText();
    case TipusControl::RadioGroup:
    case TipusControl::RadioGroupOffice: {
        // The class and the field kind must agree: a plain radio group counts only with 23 and an
        // office one only with 41, otherwise the default is empty.
        const bool propi = TipusExacte(control) == TipusControl::RadioGroup ? tipusCamp == 23 : tipusCamp == 41;
        if (!propi) return {};
        auto* g = static_cast<TRadioGroupBase*>(control);
        const int i = g->itemIndex();
        return i >= 0 && i < g->items().size() ? g->items().at(i) : QString();
    }
    default:
        return {};
    }
}

namespace {
// Whether every field holds its value as its stored default; nullopt when
// the read failed.
std::optional<bool> ValorsDefecteDesats(const QList<QPair<int, QString>>& valors, TConnexioBD* c) {
    // Nothing to compare counts as stored, and returning here also avoids an empty IN () list,
    // which is not valid SQL.
    if (valors.isEmpty()) return true;
    QStringList ids;
    for (const auto& v : valors) ids << QString::number(v.first);
    TConsulta q(c);
    q.Param.Camps << QStringLiteral("CmpId") << QStringLiteral("CmpDef");
    q.Param.Taules << QStringLiteral("cmp");
    q.Param.Condicions << QStringLiteral("CmpId IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    QHash<int, QString> desats;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
        desats.insert(r->Enter(QStringLiteral("CmpId")), r->Text(QStringLiteral("CmpDef")));
    // The contains test matters for empty defaults: value() of a missing id is an empty text too,
    // so a field with no row would otherwise pass as stored.
    for (const auto& [id, text] : valors)
        if (!desats.contains(id) || desats.value(id) != text) return false;
    return true;
}
}  // namespace

TResultatCanvi DesarValorsDefecteCamps(const QList<QPair<int, QString>>& valors, const QList<int>& recarregar,
                                       TConnexioBD* connexio, std::function<void(bool desats)> rellegits,
                                       const QString& noDesat, std::shared_ptr<const TEdicionsRelectura> edicions) {
    TConnexioBD* c = connexioDe(connexio);
    // The lists and the callback are captured by copy because the reread may run after this
    // function has returned. The connection is captured as a pointer, so it must still exist then.
    TRelectura relectura(
        [valors, recarregar, c, rellegits] {
            // Either read failing gives Incert, and rellegits is then not called. When it is
            // called, the definitions have already been reloaded, so it can work from the new
            // ones.
            const std::optional<bool> desats = ValorsDefecteDesats(valors, c);
            if (!desats) return TResultatCanvi::Incert;
            if (!recarregar.isEmpty() && !CarregarDefinicionsCamps(recarregar, c)) return TResultatCanvi::Incert;
            if (rellegits) rellegits(*desats);
            return *desats ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
        },
        noDesat);
    TEdicionsRelectura::AmbEdicions(relectura, edicions);
    const TResultatCanvi resultat = ferTransaccio(
        c, false,
        [&] {
            // One UPDATE per field, with text and id bound, so quotes in a default cannot break
            // the statement. The first failure ends the loop and fails the change.
            for (const auto& [id, text] : valors) {
                TConsulta q(c);
                q.Param.Tipus = QLatin1Char('U');
                q.Param.Taules << QStringLiteral("cmp");
                q.Param.Sets << QStringLiteral("CmpDef=:_CmpDef");
                q.Param.Condicions << QStringLiteral("CmpId=:_CmpId");
                q.AfegirParametre(QStringLiteral("_CmpDef"), text, QLatin1Char('S'));
                q.AfegirParametre(QStringLiteral("_CmpId"), QString::number(id), QLatin1Char('I'));
                if (!q.Executar()) return false;
            }
            return true;
        },
        {}, relectura);
    // The reload waits for a confirmed write, so the cached definitions never take up defaults
    // that were not kept. Its own outcome does not alter the answer.
    if (resultat == TResultatCanvi::Desat && !recarregar.isEmpty()) CarregarDefinicionsCamps(recarregar, c);
    return resultat;
}
