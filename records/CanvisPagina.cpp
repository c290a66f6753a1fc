/*
 * Takes snapshots of a page's values and works out what differs from a reference, from the
 * defaults or from the stored row. ValorsDeModel copies a TRegExt into a TValorsPagina: texts and
 * binaries keyed by field index, and date/time pairs by position. HiHaCanvisCarregats compares two
 * snapshots, while CalcularCampsMarcats lists the fields of one that hold something of their own.
 * ReposarValorsNoMarcats takes such a list and overwrites the remaining fields of the model from
 * the database. Field definitions, looked up by index, steer these decisions through their kind
 * (CmpAct) and flag letters.
 */
#include "records/CanvisPagina.h"

#include <QLocale>

#include "common/TextNumeros.h"

#include "common/Consulta.h"
#include "common/DataHora.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Control.h"
#include "controls/Llistes.h"
#include "data/Cmp.h"
#include "records/RegExt.h"
#include "records/SentenciaDetall.h"

#include <QSqlRecord>
#include <algorithm>

namespace {

bool esDataHora(const TCBas& c) { return c.CmpAct == 2 || c.CmpAct == 7; }

// A field without a definition counts as hidden, so it never reports a change.
bool amagat(const TCBas* c) { return !c || ExclosDeCanvis(*c); }

bool radioMarcat(QWidget* w, const TCBas& c) {
    auto* g = qobject_cast<TRadioGroupBase*>(w);
    if (!g) return false;
    // With CmpN01 at 0 the first item is the neutral one: index 0 and no selection (-1) are both
    // unmarked, and index 1 is marked.
    return c.CmpN01 != 0 ? radioDiferentDeDefecte(g, g->itemIndex()) : g->itemIndex() > 0;
}

}  // namespace

bool ExclosDeCanvis(const TCBas& c) {
    if (c.CmpAct == 13) return false;  // memo texts are always the user's own edits
    // Date/time fields keep the flag in CmpT02 because their CmpT01 names the column of the pair's
    // code (see ReposarValorsNoMarcats). An H in that column name must not hide the field.
    return (esDataHora(c) ? c.CmpT02 : c.CmpT01).contains(QLatin1Char('H'));
}

// Code 1 is the date alone, 2 the time alone and 3 both. Any other code, such as the 0 of a blank
// pair, packs to an empty text.
QString EmpaquetarDataHora(double valor, int codi) {
    switch (codi) {
    case 1: return DataHoraAText(QLatin1Char('A'), valor);
    case 2: return DataHoraAText(QLatin1Char('T'), valor);
    case 3: return DataHoraAText(QLatin1Char('D'), valor);
    default: return {};
    }
}

// Fields without a value get no entry at all, which the comparison treats as different from an
// empty text. Every pair is appended, blank or not, so its position in the list stays its pair
// number in the model.
TValorsPagina ValorsDeModel(const TRegExt& ext) {
    TValorsPagina v;
    for (int i = 0; i < ext.count(); ++i) {
        if (ext.TeValor(i)) v.valors.insert(i, ext.Valor(i));
        if (ext.TeBinari(i)) v.binaris.insert(i, ext.Binari(i));
    }
    for (int p = 0; p < ext.ParellsDataHora(); ++p)
        v.datesHores.append({ext.ValorParell(p), ext.CodiParell(p), ext.IndexDataParell(p), ext.IndexHoraParell(p)});
    return v;
}

// Replaces indexes by definitions. Texts and binaries whose index has no definition are dropped,
// while pairs are passed on whatever their definitions are.
TDadesDetall DadesDetallDeValors(const TValorsPagina& v, const TRegExt& ext) {
    TDadesDetall d;
    for (auto it = v.valors.cbegin(); it != v.valors.cend(); ++it)
        if (const TCBas* c = ext.Definicio(it.key())) d.valors.append({c, it.value()});
    for (auto it = v.binaris.cbegin(); it != v.binaris.cend(); ++it)
        if (const TCBas* c = ext.Definicio(it.key())) d.binaris.append({c, it.value()});
    for (const auto& p : v.datesHores) d.datesHores.append({p.valor, p.codi, ext.Definicio(p.data), ext.Definicio(p.hora)});
    return d;
}

TDefinicions DefinicionsDe(const TRegExt& ext) {
    // The lambda holds ext by reference, so the model must outlive the returned function.
    return [&ext](int i) -> const TCBas* { return ext.Definicio(i); };
}

// Stops at the first visible difference. A key present on one side only is a difference even when
// its text is empty.
bool HiHaCanvisCarregats(const TValorsPagina& ref, const TValorsPagina& act, const TDefinicions& definicio) {
    const auto amagatIndex = [&](int i) { return amagat(definicio(i)); };
    for (auto it = act.valors.cbegin(); it != act.valors.cend(); ++it) {
        const auto r = ref.valors.constFind(it.key());
        if (r != ref.valors.cend() && *r == it.value()) continue;
        if (!amagatIndex(it.key())) return true;
    }
    // Keys in both maps were compared above, so this pass only looks for values that have
    // disappeared.
    for (auto it = ref.valors.cbegin(); it != ref.valors.cend(); ++it)
        if (!act.valors.contains(it.key()) && !amagatIndex(it.key())) return true;
    for (int i = 0; i < act.datesHores.size(); ++i) {
        const auto& a = act.datesHores[i];
        // A pair beyond the end of the reference is compared with a default-constructed one, so
        // extra pairs are handled without reading out of range.
        const TValorsPagina::DataHora r = i < ref.datesHores.size() ? ref.datesHores[i] : TValorsPagina::DataHora{};
        if (a.valor == r.valor && a.codi == r.codi) continue;
        // A negative index means that half is absent. The reference's index is preferred and the
        // current one fills in. One visible half is enough to report the change.
        const int data = r.data >= 0 ? r.data : a.data, hora = r.hora >= 0 ? r.hora : a.hora;
        if (data >= 0 && !amagatIndex(data)) return true;
        if (hora >= 0 && !amagatIndex(hora)) return true;
    }
    // An index held by both sides appears twice, which only repeats a comparison. value() gives an
    // empty result for a missing key, so here, unlike for texts, absent and empty are equal.
    QList<int> binaris = act.binaris.keys() + ref.binaris.keys();
    for (int i : binaris)
        if (act.binaris.value(i) != ref.binaris.value(i) && !amagatIndex(i)) return true;
    return false;
}

QList<int> CalcularCampsMarcats(const TValorsPagina& act, const TDefinicions& definicio,
                                const std::function<QWidget*(int)>& control) {
    QList<int> marcats;
    for (auto it = act.valors.cbegin(); it != act.valors.cend(); ++it) {
        const TCBas* c = definicio(it.key());
        if (!c || c->CmpT01.contains(QLatin1Char('H'))) continue;
        const QString& v = it.value();
        // Without a lookup function there is no widget, and a combo field then stays unmarked
        // because the cast gives null.
        QWidget* w = control ? control(it.key()) : nullptr;
        bool marcat = false;
        switch (c->CmpAct) {
        case 0: case 4: case 8: case 11: case 13: case 37:
            marcat = !v.isEmpty() && !c->CmpT01.contains(QLatin1Char('E'));
            break;
        case 1: case 9:
            if (auto* combo = qobject_cast<TComboBox*>(w)) {
                // The value is first turned into an item index. A value that matches no item gives
                // a negative index and leaves the field unmarked.
                const int index = indexPerValor(combo, v);
                marcat = index >= 0 && comboDiferentDeDefecte(combo, index, true);
            }
            break;
        case 17: case 23: marcat = TipusExacte(w) == TipusControl::RadioGroup && radioMarcat(w, *c); break;
        case 41: marcat = TipusExacte(w) == TipusControl::RadioGroupOffice && radioMarcat(w, *c); break;
        case 21:
            // The ticks are judged on the control itself, not on the snapshot's text, so the
            // control must already show the current values.
            if (TipusExacte(w) == TipusControl::CheckListEdit)
                marcat = checkListDiferentDeDefecte(static_cast<TCheckListEdit*>(w));
            break;
        case 3: marcat = v == QLatin1String("S"); break;
        case 14: case 18: marcat = v != QLatin1String("0"); break;
        default: break;
        }
        if (marcat) marcats << it.key();
    }
    for (auto it = act.binaris.cbegin(); it != act.binaris.cend(); ++it) {
        const TCBas* c = definicio(it.key());
        if (!c || (c->CmpAct != 15 && c->CmpAct != 16)) continue;
        if (c->CmpT01.contains(QLatin1Char('H')) || c->CmpT01.contains(QLatin1Char('E'))) continue;
        if (!it.value().isEmpty()) marcats << it.key();
    }
    // The code decides which halves count: with data 4 and hora 5, code 3 marks both, code 1 only
    // 4, code 2 only 5, and code 0 neither.
    for (const auto& p : act.datesHores) {
        if (p.data >= 0 && (p.codi == 1 || p.codi == 3)) marcats << p.data;
        if (p.hora >= 0 && (p.codi == 2 || p.codi == 3)) marcats << p.hora;
    }
    // std::unique removes only neighbouring repeats, so the list has to be sorted first.
    std::sort(marcats.begin(), marcats.end());
    marcats.erase(std::unique(marcats.begin(), marcats.end()), marcats.end());
    return marcats;
}

QString TextValorDesat(const QString& taula, const TCBas& camp, const QVariant& valor) {
    if (valor.isNull()) return QString();
    // Numbers travel in the text ValorNumeric reads (the save binds the
    // column by it); a database gives them with "." before the decimals.
    if (TipusParametreColumna(taula, camp) == QLatin1Char('Y')) {
        bool ok = false;
        // Read in the C locale whatever the user's own is, then written again by TextNumeric. A
        // text that is not a number is returned unchanged.
        const double n = QLocale::c().toDouble(valor.toString().trimmed(), &ok);
        return ok ? TextNumeric(n) : valor.toString();
    }
    return valor.toString();
}

// Fields outside marcats take the stored value again. The answer is false, with the model
// untouched, when a name is not valid, the query fails or the record has no row.
bool ReposarValorsNoMarcats(TRegExt& ext, const QString& taula, const QString& clau, int registre,
                            const QList<int>& marcats) {
    // Table and key names cannot be bound as parameters and are joined into the SQL, so they are
    // checked first.
    if (!IdentificadorValid(taula) || !IdentificadorValid(clau)) return false;
    TConsulta q;
    q.Param.Camps << QStringLiteral("*");
    q.Param.Taules << taula;
    q.Param.Condicions << clau + QStringLiteral(" = ") + QString::number(registre);
    if (!q.Executar() || !q.Resultat() || q.Resultat()->Eof()) return false;
    const TResultat& r = *q.Resultat();
    // Accepts a field only if it has a definition, belongs to this table and its column is in the
    // row. Fields of other tables keep their values. The null test here is what allows *c to be
    // used after it.
    const auto deTaula = [&](const TCBas* c) {
        return c && c->CmpTau.compare(taula, Qt::CaseInsensitive) == 0 && r.Registre().indexOf(c->CmpCol.trimmed()) >= 0;
    };
    // The loops run over a copy because the model is changed inside them. Only fields that already
    // have a value in the model are refilled.
    const TValorsPagina actuals = ValorsDeModel(ext);
    for (auto it = actuals.valors.cbegin(); it != actuals.valors.cend(); ++it) {
        const TCBas* c = ext.Definicio(it.key());
        if (!marcats.contains(it.key()) && deTaula(c)) ext.PosarValor(it.key(), TextValorDesat(taula, *c, r.Valor(c->CmpCol.trimmed())));
    }
    for (auto it = actuals.binaris.cbegin(); it != actuals.binaris.cend(); ++it) {
        const TCBas* c = ext.Definicio(it.key());
        if (!marcats.contains(it.key()) && deTaula(c)) ext.PosarBinari(it.key(), r.Bytes(c->CmpCol.trimmed()));
    }
    for (int p = 0; p < actuals.datesHores.size(); ++p) {
        const auto& dh = actuals.datesHores[p];
        // A pair is one stored value, so a mark on either half keeps the whole pair.
        if (marcats.contains(dh.data) || marcats.contains(dh.hora)) continue;
        const TCBas* c = ext.Definicio(dh.data >= 0 ? dh.data : dh.hora);
        if (!deTaula(c)) continue;
        const QString colCodi = c->CmpT01.trimmed();
        // A row without the code column is taken as holding both date and time (3).
        const int codi = r.Registre().indexOf(colCodi) >= 0 ? r.Enter(colCodi) : 3;
        // Only a missing value is blank: 00:00 of day 0 is a stored time.
        const QVariant desat = r.Valor(c->CmpCol.trimmed());
        const bool buit = desat.isNull() || desat.toString().trimmed().isEmpty();
        const TDateTime valor = r.DataHora(c->CmpCol.trimmed());
        // A blank column resets the pair to an empty text and code 0, whatever code the row holds.
        ext.PosarDataHora(p, buit ? QString() : EmpaquetarDataHora(valor, codi), buit ? 0 : codi);
    }
    return true;
}
