/*
 * Carries field values from an open page into the pages of a new record, in two phases. The
 * collecting methods append to lists that are matched by position: texts, binary contents, dates
 * with a pair code, and links. The applying methods walk those lists, look each target name up in
 * the page's field model, find its control and write it in the way the field's kind (CmpAct) asks
 * for. A target and its value must therefore be added in the same step, or later entries shift.
 * FixarCampsSenseCanvi locks controls at what they hold, so the values have to be in place before
 * it runs.
 */
#include "records/ValorsDefecte.h"

#include "common/DataHora.h"
#include "controls/Combos.h"
#include "controls/Control.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/OmplirControls.h"
#include "controls/ValorsControls.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/VinclesRelacio.h"
#include "records/DetallRegistre.h"
#include "records/Reg.h"
#include "records/RegExt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A page class prefix of a target name: "Classe.Control" -> ("Classe", "Control").
QPair<QString, QString> partirDesti(const QString& desti) {
    // The split is at the first point, so "A.B.C" gives ("A", "B.C"). A name without a point gives
    // an empty class, which Aplicar takes as fitting the page at hand.
    const int punt = desti.indexOf(QLatin1Char('.'));
    if (punt < 0) return {QString(), desti};
    return {desti.left(punt), desti.mid(punt + 1)};
}

// The whole trimmed text must be an integer: " 12 " gives 12, while "", "12a" and a number too
// large for int give siNo.
int enterOr(const QString& text, int siNo) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : siNo;
}

// A widget of another type is left as it is. On a combo the text shows only if the combo is
// editable, since setEditText needs its line edit.
void posarText(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(text);
    else if (auto* r = qobject_cast<QTextEdit*>(w)) r->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(text);
}

// After a program selection, the combo's exit handler runs when it has one
// (a link combo stores its link there), else its change handler, else its
// select handler.
void avisarCombo(QWidget* w) {
    TControl* k = ControlKit(w);
    if (!k) return;
    if (k->Events.alSortir) k->Events.alSortir(w);
    else if (k->Events.alCanviar) k->Events.alCanviar(w);
    else if (k->Events.alSeleccionar) k->Events.alSeleccionar(w);
}

// AfegirValors uses this to send a field to the date lists, and only after it has found neither a
// text value nor binary content for it.
bool esDataHora(const TCBas* d) { return d->CmpAct == 2 || d->CmpAct == 7; }

// Applies one plain value to the control of a field.
void aplicarValor(const TCBas* d, QWidget* control, QString valor) {
    // Flags leaves the choice to the letters in CmpT01. Text and Codi are forced by the "[T=" and
    // "[A=" marks that AfegirValors writes when it converts a combo value.
    enum class Per { Flags, Text, Codi } per = Per::Flags;
    if (d->CmpAct == 1 && (valor.startsWith(QLatin1String("[T=")) || valor.startsWith(QLatin1String("[A=")))) {
        per = valor.at(1) == QLatin1Char('T') ? Per::Text : Per::Codi;
        // Drops the three characters of the mark and the closing bracket: "[T=Red]" has 7
        // characters, so mid(3, 3) leaves "Red". The last character is cut without a look, so the
        // value has to end in "]".
        valor = valor.mid(3, valor.size() - 4);
    } else if (valor.startsWith(QLatin1Char('['))) {
        // Bracket forms choose by code on kinds 1 and 9; any other changes nothing.
        if (d->CmpAct != 1 && d->CmpAct != 9) return;
        // The final "]" is optional: a length of -1 takes the rest, so "[ALT#7]" and "[ALT#7" both
        // leave "ALT#7".
        QString codi = valor.mid(1, valor.endsWith(QLatin1Char(']')) ? valor.size() - 2 : -1);
        const bool fixar = codi.startsWith(QLatin1String("ALTF#"));
        if (!fixar && !codi.startsWith(QLatin1String("ALT#"))) return;
        // "ALTF#" has five characters and "ALT#" four; what remains is the code to look for.
        codi = codi.mid(fixar ? 5 : 4);
        auto* combo = qobject_cast<QComboBox*>(control);
        if (!combo) return;
        const int i = indexPerAlt(control, codi);
        // This branch returns before avisarCombo, so a choice by bracket code does not call the
        // combo's hooks from here.
        combo->setCurrentIndex(i);
        if (fixar) ValorsControlsDinamics(control, combo->currentText(), i);
        return;
    }
    // Kinds 2, 7, 15 and 16 have no case here: Aplicar fills those controls from the date and
    // binary lists, and a plain text given for them changes nothing.
    switch (d->CmpAct) {
        case 0: case 4: case 8: case 11: case 13:
            posarText(control, valor);
            break;
        case 1: case 9: {
            auto* combo = qobject_cast<QComboBox*>(control);
            auto* kit = dynamic_cast<TComboBox*>(control);
            if (!combo) break;
            // The order of these tests is the precedence: a mark beats the flags, then "C" or "B"
            // writes the text as typed, "A" selects by alternative code, "M" by integer id, and
            // with none of them the stored value is looked up. A field flagged with both "C" and
            // "A" is thus treated as typed text.
            if (per == Per::Codi) combo->setCurrentIndex(indexPerAlt(control, valor));
            else if (per == Per::Text) combo->setCurrentIndex(kit ? indexPerText(kit, valor) : combo->findText(valor));
            else if (d->CmpT01.contains(QLatin1Char('C')) || d->CmpT01.contains(QLatin1Char('B'))) combo->setEditText(valor);
            else if (d->CmpT01.contains(QLatin1Char('A'))) combo->setCurrentIndex(indexPerAlt(control, valor));
            else if (d->CmpT01.contains(QLatin1Char('M'))) {
                // Text that is not an integer is passed on as id -1.
                if (kit) SeleccionarComboPerId(kit, enterOr(valor, -1));
            } else
                combo->setCurrentIndex(indexPerValor(control, valor));
            // The hooks run after the value is in, and also when the selection did not change, so
            // a link combo stores its link in either case.
            avisarCombo(control);
            break;
        }
        case 3:
            // The comparison is exact: with flag "G" the box is ticked by "1", otherwise by "S".
            // Any other text, "s" included, unticks it.
            if (auto* c = dynamic_cast<TCheckBox*>(control))
                c->setChecked(valor == (d->CmpT01.contains(QLatin1Char('G')) ? QLatin1String("1") : QLatin1String("S")));
            break;
        case 10:
            if (auto* c = qobject_cast<QComboBox*>(control)) OmplirComboText(c, valor);
            break;
        case 14:
            // Text that is not an integer sets 0, as it does for the colour of kind 18, while the
            // radio group of kind 17 gets index -1.
            if (auto* s = dynamic_cast<TSpinEdit*>(control)) s->setValue(enterOr(valor, 0));
            break;
        case 17:
            if (auto* g = dynamic_cast<TRadioGroupBase*>(control)) g->setItemIndex(enterOr(valor, -1));
            break;
        case 18:
            if (auto* c = dynamic_cast<TColorBox*>(control)) c->seleccionarColor(TColor(enterOr(valor, 0)));
            break;
        case 21:
            if (auto* c = dynamic_cast<TCheckListEdit*>(control)) marcarCheckList(c, valor, QStringLiteral("#"), false);
            break;
        case 23:
            // Kind 17 takes the number as the item's position; here the item is looked up, by
            // alternative code with flag "A" and by value without it.
            if (auto* g = dynamic_cast<TRadioGroupBase*>(control))
                g->setItemIndex(d->CmpT01.contains(QLatin1Char('A')) ? indexPerAlt(control, valor)
                                                                    : indexPerValor(control, valor));
            break;
        default:
            break;
    }
}

}  // namespace

QWidget* ControlDePagina(const TReg* pagina, const QString& nom) {
    if (!pagina || nom.isEmpty()) return nullptr;
    for (QWidget* w : pagina->Components)
        if (w && w->objectName().compare(nom, Qt::CaseInsensitive) == 0) return w;
    // findChildren goes through all levels below the page, so a control nested in a panel is found
    // even if Components does not list it.
    for (QWidget* w : pagina->findChildren<QWidget*>())
        if (w->objectName().compare(nom, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

// Each source adds at most one entry, and the order of the tests decides which: a literal, a text
// value, binary content, then a date or time. A source with no content adds nothing, so its target
// keeps what the new page gives it.
void TValorsDefecte::AfegirValors(const QString& fonts, const QString& destins, const QString& constants,
                                  const QString& tipus, const TReg* pagina) {
    if (!pagina || !pagina->Ext) return;
    const TRegExt& m = *pagina->Ext;
    const QStringList f = fonts.split(QLatin1Char(','));
    const QStringList t = destins.split(QLatin1Char(','));
    QStringList k = tipus.isEmpty() ? QStringList() : tipus.split(QLatin1Char(','));
    QStringList c = constants.isEmpty() ? QStringList() : constants.split(QLatin1Char(','));
    // A list of another length cannot be matched by position, so it is dropped whole: three
    // sources with two kinds are handled as if no kinds had been given.
    if (k.size() != f.size()) k.clear();
    if (c.size() != f.size()) c.clear();
    // With kinds but no usable constants, empty constants are filled in so that c[r] below stays
    // in range; kind "TC" then yields "[T=]".
    if (!k.isEmpty() && c.isEmpty())
        for (int i = 0; i < f.size(); ++i) c << QString();
    for (int r = 0; r < f.size() && r < t.size(); ++r) {
        const QString& s = f[r];
        // A literal goes through untouched, so "[ALTF#3]" reaches aplicarValor as written. The
        // list was split at commas before this, so a literal cannot contain one.
        if (s.startsWith(QLatin1Char('['))) {
            Destins << t[r];
            ValorsDesti << s;
            continue;
        }
        const int i = m.IndexCamp(s);
        const TCBas* d = m.Definicio(i);
        // Skipping here adds neither target nor value, which keeps both lists aligned.
        if (!d || TRegExt::EsExtra(d)) continue;
        if (m.TeValor(i)) {
            QString valor = m.Valor(i);
            if (!k.isEmpty()) {
                // A list value converted by its kind (and constant).
                const QString tp = k[r].trimmed().toUpper();
                // Once kinds are given, a field that is not a list (CmpAct 1) yields an empty
                // text. It is still added, so it empties a text target.
                if (d->CmpAct != 1) {
                    valor.clear();
                } else if (!tp.isEmpty() && tp != QLatin1String("I")) {
                    // An empty kind or "I" keeps the field's own value; the others build a mark
                    // from the source page's combo or from the constant. If the source control is
                    // not a TComboBox, the value also stays as it was.
                    auto* combo = dynamic_cast<TComboBox*>(ControlDePagina(pagina, d->CmpCtr));
                    if (combo) {
                        // With nothing selected the index is -1 and the mark is left empty, "[T=]"
                        // or "[A=]", instead of reading an item out of range.
                        const int sel = combo->currentIndex();
                        if (tp == QLatin1String("T"))
                            valor = QStringLiteral("[T=") + (sel < 0 ? QString() : combo->itemText(sel)) + QLatin1Char(']');
                        else if (tp == QLatin1String("A"))
                            valor = QStringLiteral("[A=") + (sel < 0 ? QString() : altElement(combo, sel)) + QLatin1Char(']');
                        else if (tp == QLatin1String("TC"))
                            valor = QStringLiteral("[T=") + c[r] + QLatin1Char(']');
                        else if (tp == QLatin1String("AC"))
                            valor = QStringLiteral("[A=") + c[r] + QLatin1Char(']');
                        else
                            valor.clear();  // a kind of no meaning
                    }
                }
            }
            Destins << t[r];
            ValorsDesti << valor;
        } else if (m.TeBinari(i)) {
            FluxosDesti << qMakePair(t[r], m.Binari(i));
        } else if (esDataHora(d) && m.FormatDataHora(s) >= 0) {
            double v = 0;
            m.LlegirDataHora(d, v, false);
            DestinsDataHora << t[r];
            // A nonzero CmpN01 makes this a time, written with 'T', and zero a date, written with
            // 'A'. The pair code goes along because Aplicar needs it to decide whether the picker
            // shows anything.
            ValorsDataHora << qMakePair(DataHoraAText(d->CmpN01 != 0 ? QLatin1Char('T') : QLatin1Char('A'), v),
                                        m.FormatDataHora(s));
        }
    }
}

// Text and binary content are tested separately here, so a field that has both adds to both lists,
// unlike in AfegirValors. Dates and times come from the second loop, which goes by pairs so that
// both halves carry the pair's code.
void TValorsDefecte::AfegirTotsElsValors(const QString& prefix, const TRegExt& m) {
    const QString p = prefix + QLatin1Char('.');
    for (int i = 0; i < m.count(); ++i) {
        const TCBas* d = m.Definicio(i);
        if (TRegExt::EsExtra(d)) continue;
        if (m.TeValor(i)) {
            Destins << p + d->CmpCtr;
            ValorsDesti << m.Valor(i);
        }
        if (m.TeBinari(i)) FluxosDesti << qMakePair(p + d->CmpCtr, m.Binari(i));
    }
    for (int k = 0; k < m.ParellsDataHora(); ++k) {
        // A pair may lack its date or its time; that half has no definition and is skipped.
        for (const int i : {m.IndexDataParell(k), m.IndexHoraParell(k)}) {
            const TCBas* d = m.Definicio(i);
            if (!d || TRegExt::EsExtra(d)) continue;
            double v = 0;
            m.LlegirDataHora(d, v, false);
            DestinsDataHora << p + d->CmpCtr;
            ValorsDataHora << qMakePair(DataHoraAText(d->CmpN01 != 0 ? QLatin1Char('T') : QLatin1Char('A'), v),
                                        m.CodiParell(k));
        }
    }
}

// Each id list belongs to the class and key line at the same position, so both arguments need the
// same length.
void TValorsDefecte::AfegirVincles(const QList<QList<int>>& ids, const QList<QPair<QString, int>>& classes,
                                   const std::optional<QList<int>>& fixos) {
    VinclesIds << ids;
    VinclesTipus << classes;
    // AplicarVincles heeds the flags only when there is exactly one per id list. The single 0
    // keeps that count right when a call without flags adds one list.
    if (fixos) VinclesFixos << *fixos;
    else if (!VinclesFixos.isEmpty()) VinclesFixos << 0;
}

void TValorsDefecte::Aplicar(TReg* pagina) const {
    if (!pagina || !pagina->Ext || !pagina->Element || pagina->Element->IdElement != 0) return;
    const TRegExt& m = *pagina->Ext;
    const QString classe = pagina->NomClasse();
    for (int k = 0; k < Destins.size() && k < ValorsDesti.size(); ++k) {
        const auto [cl, nom] = partirDesti(Destins[k]);
        if (!cl.isEmpty() && cl.compare(classe, Qt::CaseInsensitive) != 0) continue;
        // The name goes through the field model first, so a control that belongs to no field of
        // the page is not reached.
        const TCBas* d = m.Camp(nom);
        QWidget* control = d ? ControlDePagina(pagina, d->CmpCtr) : nullptr;
        if (!control) continue;  // a target naming nothing: skipped
        // Values go in the order they were added, so of two for one control the later one stays.
        // Combo hooks run in between, and a value further down the list can overwrite what a hook
        // filled in.
        aplicarValor(d, control, ValorsDesti[k]);
    }
    for (const auto& [desti, dades] : FluxosDesti) {
        const auto [cl, nom] = partirDesti(desti);
        if (!cl.isEmpty() && cl != classe) continue;
        const TCBas* d = m.Camp(nom);
        QWidget* control = d ? ControlDePagina(pagina, d->CmpCtr) : nullptr;
        if (!control) continue;
        if (d->CmpAct == 15) {
            if (auto* r = qobject_cast<QTextEdit*>(control)) {
                // The bytes are read as UTF-8. Text that does not look like rich text is set as
                // plain text, so that its characters are not taken for markup.
                const QString text = QString::fromUtf8(dades);
                if (Qt::mightBeRichText(text)) r->setHtml(text);
                else r->setPlainText(text);
            }
        } else if (d->CmpAct == 16) {
            if (auto* im = dynamic_cast<TImage*>(control)) {
                QPixmap p;
                // Bytes that form no readable picture leave the pixmap null, and it is still
                // handed to the control.
                p.loadFromData(dades);
                im->setImatge(p);
            }
        }
    }
    for (int k = 0; k < DestinsDataHora.size() && k < ValorsDataHora.size(); ++k) {
        const auto [cl, nom] = partirDesti(DestinsDataHora[k]);
        if (!cl.isEmpty() && cl != classe) continue;
        const TCBas* d = m.Camp(nom);
        auto* picker = d ? dynamic_cast<TSelectorDataHora*>(ControlDePagina(pagina, d->CmpCtr)) : nullptr;
        if (!picker) continue;
        const int codi = ValorsDataHora[k].second;
        picker->setValor(textAData(ValorsDataHora[k].first));
        // A half the source pair did not have gets a format of one space, so it shows no date or
        // time. With code 1 the date picker gets the empty format string and the time picker the
        // space; code 2 is the reverse, code 3 shows both and code 0 neither.
        if (d->CmpN01 != 0)
            picker->setFormat(codi != 0 && codi != 1 ? QStringLiteral("HH:mm") : QStringLiteral(" "));
        else
            picker->setFormat(codi != 0 && codi != 2 ? QString() : QStringLiteral(" "));
    }
}

void TValorsDefecte::AplicarVincles(TReg* pagina, int clau) const {
    if (!pagina) return;
    DefRelacio* rel = nullptr;
    // The first descriptor with the key is used; without one, each entry below is passed over and
    // the page stays unchanged.
    for (const auto& r : pagina->Relacions)
        if (r && r->XfiId == clau) {
            rel = r.get();
            break;
        }
    for (int i = 0; i < VinclesTipus.size() && i < VinclesIds.size(); ++i) {
        if (VinclesTipus[i].second != clau || !rel) continue;
        const bool fix = VinclesFixos.size() == VinclesIds.size() && VinclesFixos[i] == 1;
        for (int id : VinclesIds[i]) {
            DefVincle* v = nullptr;
            // An entry that already points to the id is reused and refreshed, so applying the same
            // links twice does not duplicate them.
            for (const auto& e : rel->Vincles)
                if (e->Altre == id) v = e.get();
            if (!v) {
                auto nou = std::make_unique<DefVincle>();
                // The new entry goes last: with two entries present it gets order 3. The size must
                // be read before the push.
                nou->XnoOrd = int(rel->Vincles.size()) + 1;
                // The pointer stays valid after the move, because the vector holds unique_ptrs:
                // growing it moves the pointers, not the entries.
                v = nou.get();
                rel->Vincles.push_back(std::move(nou));
            }
            v->Propi = pagina->Element ? pagina->Element->RegId : 0;
            v->Altre = id;
            v->XnoXfi = clau;
            v->XnoEst = 0;
            v->XnoDat = marc().dataHoraActual;
            // Marks the entry as edited, which also makes VincleActual prefer it over the entries
            // read from the database.
            v->EstatEdicio = 1;
            rel->Canviat = true;
            // A type with XfiNum 1 takes just the first id: from the ids 4 and 9, only 4 is
            // linked.
            if (rel->XfiNum == 1) break;
        }
        // The flag goes to all entries of the descriptor, also those that were there before. If
        // several lines share the key, the last one decides.
        for (const auto& e : rel->Vincles) e->XnoFix = fix ? 1 : 0;
        // The card marks the pages of that link type and updates its toolbar.
        if (TDetallRegistre* card = pagina->Hoste) {
            card->MarcarPaginesElement(clau, fix ? 1 : 0);
            card->ActualitzarBotons();
        }
    }
}

// The arguments come as id and class, but the pair is stored as class and id.
void TValorsDefecte::AfegirCampSenseCanvi(int id, const QString& classe) { MarcatsSenseCanvi << qMakePair(classe, id); }

void TValorsDefecte::AfegirCampsDeTaula(const QString& classe, const TRegExt& m) {
    for (int i = 0; i < m.count(); ++i) {
        const TCBas* d = m.Definicio(i);
        if (m.TeValor(i) && d->CmpCla.compare(classe, Qt::CaseInsensitive) == 0 && d->CmpOpt == 1)
            MarcatsSenseCanvi << qMakePair(classe, d->CmpId);
    }
}

void TValorsDefecte::FixarCampsSenseCanvi(TReg* pagina) const {
    if (MarcatsSenseCanvi.isEmpty() || !pagina || !pagina->Ext) return;
    for (const auto& [classe, id] : MarcatsSenseCanvi) {
        // Entries of other classes stay in the list for their own pages. Ids that are not positive
        // were stored unchecked and are dropped here.
        if (id <= 0 || classe.compare(pagina->NomClasse(), Qt::CaseInsensitive) != 0) continue;
        const TCBas* d = pagina->Ext->Definicio(pagina->Ext->IndexCampPerId(id));
        if (d) pagina->FixarControl(d->CmpCtr, false);
    }
}
