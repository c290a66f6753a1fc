/*
 * Ties the controls of a record page to the field definitions of its class and governs what the
 * user can type into them. EnllacarControls walks the page's components, finds each one's field by
 * object name and, by control type, records the pair in CampsControls, sets event handlers and
 * fills lists. The edits it limits share one TVigilantEdit each, an event filter that judges keys
 * and pastes before the edit sees them. The number functions turn decimal texts into values and
 * back as focus enters and leaves. TeclaControl gives Enter and Delete their meaning on the page.
 */
#include "records/EnllacControls.h"

#include "common/TextNumeros.h"
#include "controls/AEdit.h"
#include "controls/ArbreModul.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "controls/OmplirControls.h"
#include "controls/Llistes.h"
#include "controls/RutinesControl.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/TaulaMeta.h"
#include "data/VinclesRelacio.h"
#include "records/Reg.h"
#include "records/RegDisseny.h"
#include "records/RegExt.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>

QString MarquesCamp(const TCBas& camp) {
    return camp.CmpAct == 2 || camp.CmpAct == 7 ? camp.CmpT02 : camp.CmpT01;
}

// The letter may stand anywhere among the marks, and its case counts: "c" does not answer for "C".
bool TeMarca(const TCBas& camp, QChar lletra) { return MarquesCamp(camp).contains(lletra); }

// ---- typing limit and key filters -------------------------------------------

namespace {

// The limit and the filter are also kept as properties of the edit, so that they can be read from
// a const edit without looking for its watcher.
const char* propLimit = "morvLimitTeclejat";
const char* propFiltre = "morvFiltreTecles";

// Keys that type no character: they go past the filters and the length limit, so that editing,
// shortcuts and moving about still work in a full edit.
bool TeclaDeControl(const QKeyEvent* e) {
    const int k = e->key();
    return k == Qt::Key_Backspace || k == Qt::Key_Return || k == Qt::Key_Enter || e->text().isEmpty() ||
           (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || e->text().at(0).category() == QChar::Other_Control;
}

// Watches the keys and pastes of one edit.
class TVigilantEdit : public QObject {
public:
    // The edit owns its watcher, which therefore goes when the edit goes.
    explicit TVigilantEdit(QLineEdit* edit) : QObject(edit), edit_(edit) { edit->installEventFilter(this); }
    int limit = 0;
    int filtre = -1;
    int maxim = -1;  // the largest whole number the text may hold (-1: any text)

    // An edit has one watcher, made at the first request, on which the length, the filter and the
    // largest value come together. The class declares no Q_OBJECT, so it is looked for with
    // dynamic_cast and not with qobject_cast.
    static TVigilantEdit* De(QLineEdit* edit) {
        for (QObject* o : edit->children())
            if (auto* v = dynamic_cast<TVigilantEdit*>(o)) return v;
        return new TVigilantEdit(edit);
    }

protected:
    // Returning true drops the key and returning false lets the edit handle it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* e = static_cast<QKeyEvent*>(event);
        // Asked before TeclaDeControl, which would let Ctrl+V through as a shortcut and leave the
        // pasted text unchecked.
        if (e->matches(QKeySequence::Paste)) return enganxar();
        if (TeclaDeControl(e)) return false;
        QString text = e->text();
        // The filter goes first because it may rewrite the text, and the value is then checked
        // with what would really go in.
        if ((filtre >= 0 && !acceptar(text)) || !dinsMaxim(text)) {
            QApplication::beep();
            return true;
        }
        if (text != e->text()) {  // "." typed as ","
            // The event still carries the character as it was typed, so the replacement is
            // inserted here and the event is stopped; otherwise both would go in.
            if (cap(text.size())) InserirTeclejat(edit_, text);
            return true;
        }
        // A key that finds no room is dropped without a beep, unlike one the filter or the largest
        // value refuses.
        return !cap(text.size());
    }

private:
    // The text that typing or pasting t leaves is a number from 0 to maxim
    // (or empty), when the edit has such a limit.
    bool dinsMaxim(const QString& t) const {
        // The text is tried on a copy, with t in place of the selection or at the cursor. With a
        // maximum of 59, "9" typed after "5" gives "59" and passes, but typed before it gives "95"
        // and is refused. A number too long for an int fails the conversion and is refused too.
        if (maxim < 0) return true;
        QString resultat = edit_->text();
        const int inici = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
        resultat.replace(inici, edit_->selectedText().size(), t);
        if (resultat.isEmpty()) return true;
        for (QChar c : std::as_const(resultat))
            if (!c.isDigit()) return false;
        bool ok = false;
        const int v = resultat.toInt(&ok);
        return ok && v <= maxim;
    }
    // Room for n more characters.
    bool cap(int n) const {
        // Selected text is about to be replaced, so it counts as room: with a limit of 4 and two
        // characters of "1234" selected, one more gives 4 - 2 + 1 = 3 and fits.
        if (limit <= 0) return true;
        return edit_->text().size() - edit_->selectedText().size() + n <= limit;
    }
    // Judges the first character alone, and may change text to the form that has to go in; callers
    // must use the text as it comes back.
    bool acceptar(QString& text) const {
        const QChar c = text.at(0);
        switch (FiltreTecles(filtre)) {
        case FiltreTecles::Enter:
            // Every minus sign a keyboard or a copied text gives goes in as "-".
            if (EsSigneMenys(c)) text = QStringLiteral("-");
            return c.isDigit() || EsSigneMenys(c);
        case FiltreTecles::Decimal:
            // The point is changed before the test below, so that a typed "." obeys the same rule
            // as a typed ",".
            if (c == QLatin1Char('.')) text = QStringLiteral(",");
            if (text.at(0) == QLatin1Char(','))
                return !edit_->text().remove(edit_->selectedText()).contains(QLatin1Char(','));
            return c.isDigit();
        // Letters are the plain ones from a to z in either case; accented letters are refused.
        case FiltreTecles::Alfanumeric:
            return c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                   (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        }
        return true;
    }
    bool enganxar() {
        // With nothing to enforce, the paste is left to the edit itself.
        if (limit <= 0 && filtre < 0 && maxim < 0) return false;
        QString text = QApplication::clipboard()->text();
        // Characters that do not pass are left out one by one and the rest is kept: under the
        // integer filter "12 345" becomes "12345".
        if (filtre >= 0) {
            QString net;
            for (QChar c : std::as_const(text)) {
                QString t(c);
                if (acceptar(t)) net += t;
            }
            text = net;
        }
        // Cut after the filter, so that dropped characters take up no room: with a limit of 4, the
        // "12345" above goes into an empty edit as "1234". The largest value is checked last, on
        // what remains, and refuses the paste whole.
        if (limit > 0) text = text.left(qMax(0, limit - int(edit_->text().size() - edit_->selectedText().size())));
        if (!dinsMaxim(text)) {
            QApplication::beep();
            return true;
        }
        InserirTeclejat(edit_, text);
        return true;
    }
    QLineEdit* edit_;
};

}  // namespace

void LimitarTeclejat(QLineEdit* edit, int maxim) {
    if (!edit) return;
    // A negative length becomes 0, which lifts the limit.
    TVigilantEdit::De(edit)->limit = qMax(0, maxim);
    edit->setProperty(propLimit, qMax(0, maxim));
}

int LimitTeclejat(const QLineEdit* edit) { return edit ? edit->property(propLimit).toInt() : 0; }

void InstallarFiltreTecles(QLineEdit* edit, FiltreTecles filtre) {
    if (!edit) return;
    TVigilantEdit::De(edit)->filtre = int(filtre);
    edit->setProperty(propFiltre, int(filtre));
}

// Asks whether the property exists, not what it holds: FiltreTecles::Enter is 0 and would look
// like no filter.
bool TeFiltreTecles(const QLineEdit* edit) { return edit && edit->property(propFiltre).isValid(); }

void LimitarValorTeclejat(QLineEdit* edit, int maxim) {
    // A negative maximum becomes 0, so a value limit once set can be changed through here but not
    // lifted.
    if (edit) TVigilantEdit::De(edit)->maxim = qMax(0, maxim);
}

// ---- fixed number format ----------------------------------------------------

double NumeroDeText(const QString& text) {
    QString n;
    const QString t = text.trimmed();
    for (QChar c : t) {
        if (c.isDigit() || c == QLatin1Char('-')) n += c;
        else if (c == QLatin1Char(',')) n += QLatin1Char('.');
        else if (c == QLatin1Char('.')) continue;  // thousands
        else break;
    }
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? v : 0.0;
}

// Widths under 10 are filled with spaces on the left; a longer number is not cut.
QString FormatarNumero(double valor) {
    // The C locale gives "1,234.50"; the program's format swaps the marks.
    QString t = QLocale::c().toString(valor, 'f', 2);
    const bool negatiu = t.startsWith(QLatin1Char('-'));
    if (negatiu) t.remove(0, 1);
    const int punt = int(t.indexOf(QLatin1Char('.')));
    QString enter = t.left(punt);
    const QString decimals = t.mid(punt + 1);
    // Thousands go in from the right: "1234567" takes a point at 4 and then at 1, giving
    // "1.234.567". The sign was taken off before, or "-123" would become "-.123".
    for (int i = int(enter.size()) - 3; i > 0; i -= 3) enter.insert(i, QLatin1Char('.'));
    return ((negatiu ? QStringLiteral("-") : QString()) + enter + QLatin1Char(',') + decimals)
        .rightJustified(10, QLatin1Char(' '));
}

// Points are thousands when there is a comma or more than one point: "1.234,50" gives "1234,50"
// and "1.234.567" gives "1234567". A single point without a comma could be either and stays.
QString TreureMilers(const QString& text) {
    QString t = text.trimmed();
    if (t.contains(QLatin1Char(','))) t.remove(QLatin1Char('.'));
    else if (t.count(QLatin1Char('.')) > 1) t.remove(QLatin1Char('.'));
    return t;
}

// ---- binding ------------------------------------------------------------------

namespace {

// Keeps a key handler the page has already set, whereas Tecla replaces it. Both capture the page
// by pointer, so the page must live as long as the control can send keys.
void TeclaSiLliure(TReg& p, TControl* k) {
    if (k->Events.alTecla) return;
    TReg* pag = &p;
    k->Events.alTecla = [pag](QWidget* w, QKeyEvent* e) { return pag->ControlKeyDown(w, e); };
}

void Tecla(TReg& p, TControl* k) {
    TReg* pag = &p;
    k->Events.alTecla = [pag](QWidget* w, QKeyEvent* e) { return pag->ControlKeyDown(w, e); };
}

void Enllacar(TReg& p, int component, int camp) { p.CampsControls.insert(component, camp); }

// A page's own handler, set before the binding, stays.
template <typename F>
void SiLliure(F& ganxo, F gestor) {
    if (!ganxo) ganxo = std::move(gestor);
}

// The link button a link field names in CmpT02 (a bit or speed button) opens
// its chooser, unless the page gave it a click of its own.
void BotoEnllacCompany(TReg& p, const TCBas& c) {
    QWidget* boto = p.ControlPerNom(c.CmpT02.trimmed());
    const TipusControl t = TipusExacte(boto);
    if (c.CmpT02.trimmed().isEmpty() || (t != TipusControl::BotoBit && t != TipusControl::BotoSpeed)) return;
    TReg* pag = &p;
    // Uses SiLliure, so the click given by the page wins.
    SiLliure(ControlKit(boto)->Events.alClicar, std::function<void(QWidget*)>([pag](QWidget* b) { pag->BotoEnllacClick(b); }));
}

// Number handlers of a decimal edit: thousands out on entering, the
// program's format on leaving (0 left empty).
void HandlersDecimal(TEdit* e) {
    // The two handlers undo each other: "1234,5" becomes "  1.234,50" on leaving, and on entering
    // again the padding and the point go, leaving "1234,50". Each is set only where the page has
    // none of its own.
    if (!e->Events.alEntrar)
        e->Events.alEntrar = [](QWidget* w) {
            auto* ed = static_cast<QLineEdit*>(w);
            ed->setText(TreureMilers(ed->text()));
        };
    if (!e->Events.alSortir)
        e->Events.alSortir = [](QWidget* w) {
            auto* ed = static_cast<QLineEdit*>(w);
            // A number of 0 shows an empty text.
            if (ed->text().trimmed().isEmpty()) return;
            const double n = NumeroDeText(ed->text());
            ed->setText(n == 0 ? QString() : FormatarNumero(n));
        };
}

bool ColumnaCalculada(const TCBas& c) { return c.CmpCol.contains(QLatin1String("#C"), Qt::CaseInsensitive); }

// Gives 0 when the table metadata is not loaded, which LimitarTeclejat takes as no limit.
int MidaColumna(const TCBas& c) {
    const TTaulaMeta* meta = marc().taulaMeta.get();
    return meta ? meta->MidaCamp(c.CmpTau, c.CmpCol) : 0;
}

}  // namespace

void EnllacarControls(TReg& p) {
    // What an earlier binding made is deleted and forgotten first, so the page can be bound again
    // without old helpers remaining. Handlers already set on the controls are not taken off.
    p.CampsControls.clear();
    qDeleteAll(p.Arbres);
    p.Arbres.clear();
    for (TAEdit* ajuda : std::as_const(p.AjudesEdicio)) delete ajuda;
    p.AjudesEdicio.clear();
    p.BotonsVincle.clear();
    p.ControlsAgents.clear();
    p.LlistarComponents();
    TRegExt* ext = p.Ext.get();
    // The position i in Components is the key under which CampsControls and BotonsVincle know the
    // control, so the two hold only while that list keeps its order.
    for (int i = 0; i < p.Components.size(); ++i) {
        QWidget* w = p.Components[i];
        TControl* k = ControlKit(w);
        const TipusControl tipus = TipusExacte(w);
        if (!k || tipus == TipusControl::Cap) continue;
        int camp = ext ? ext->IndexCamp(w->objectName()) : -1;
        const TCBas* c = camp >= 0 ? ext->Definicio(camp) : nullptr;
        // An index without a definition counts as no field, so that the cases below need only look
        // at c.
        if (!c) camp = -1;
        switch (tipus) {
        case TipusControl::Combo:
            // Bound, filled and given its handlers and buttons by the combo binding.
            p.VincularCombo(w, i);
            break;
        case TipusControl::EditBoto: {
            TeclaSiLliure(p, k);
            if (!c) break;
            Enllacar(p, i, camp);
            if (!TeMarca(*c, QLatin1Char('C'))) break;
            // Two controls may name the same field; a second insert would replace the first
            // helper's pointer, and the clearing above could no longer delete it.
            if (!p.AjudesEdicio.contains(camp))
                p.AjudesEdicio.insert(camp, new TAEdit(static_cast<TAdvEditBtn*>(w), c->CmpN01));
            TReg* pag = &p;
            SiLliure(k->Events.alSortir, std::function<void(QWidget*)>([pag](QWidget* e) { pag->OnEditBtnEnllacExit(e); }));
            BotoEnllacCompany(p, *c);
            break;
        }
        case TipusControl::ComboArbre: {
            if (!c) break;
            Enllacar(p, i, camp);
            k->Tag = c->CmpN01;
            if (!p.Arbres.contains(camp))
                p.Arbres.insert(camp, new TArbre(static_cast<TAdvTreeComboBox*>(w), !TeMarca(*c, QLatin1Char('U'))));
            break;
        }
        case TipusControl::CheckListEdit: {
            if (!c) break;
            TReg* pag = &p;
            // The change and key handlers are set outright here, replacing any the page had; only
            // the exit handler below gives way to the page.
            k->Events.alCanviar = [pag](QWidget* e) { pag->ComboChange(e); };
            Tecla(p, k);
            Enllacar(p, i, camp);
            // An X field is bound but its list is not filled here. For Edit and EditMascara the
            // same mark goes further and leaves the control unbound.
            if (TeMarca(*c, QLatin1Char('X'))) break;
            k->Tag = c->CmpN01;
            if (TeMarca(*c, QLatin1Char('C')) || TeMarca(*c, QLatin1Char('S'))) {
                // A link field: its ticked records are the link's entries.
                SiLliure(k->Events.alSortir, std::function<void(QWidget*)>([pag](QWidget* e) { pag->OnCLEEnllacExit(e); }));
                if (TeMarca(*c, QLatin1Char('S')))
                    OmplirControlLlistaFiltrat(w, c->CmpN01, c->CmpCol, true, {}, c->CmpT01);
                else
                    OmplirControlLlista(w, c->CmpN01, true, marc().grups);
                if (c->CmpN01 == 3028 && !p.ControlsAgents.contains(w)) p.ControlsAgents.append(w);
                BotoEnllacCompany(p, *c);
            } else {
                omplirCheckList(static_cast<TCheckListEdit*>(w));
            }
            break;
        }
        case TipusControl::Edit: {
            TeclaSiLliure(p, k);
            if (!c || TeMarca(*c, QLatin1Char('X'))) break;
            auto* e = static_cast<TEdit*>(w);
            // For these kinds the field's own edit takes the hours and CmpT02 names the edit of
            // the minutes, which is skipped when it is missing or of another type.
            if (c->CmpAct == 34 || c->CmpAct == 42) {
                auto* minuts = qobject_cast<QLineEdit*>(p.ControlPerNom(c->CmpT02));
                if (minuts && TipusExacte(minuts) == TipusControl::Edit) {
                    // The integer filter admits "-", but the value limit set below takes digits
                    // alone, so the minutes cannot be negative. The hours have no such limit:
                    // "-123" fits in their four characters.
                    if (!TeFiltreTecles(minuts)) InstallarFiltreTecles(minuts, FiltreTecles::Enter);
                    LimitarTeclejat(minuts, 2);
                    // Minutes of an hour: 0 to 59, the rest is in the hours.
                    LimitarValorTeclejat(minuts, 59);
                }
                if (!TeFiltreTecles(e)) InstallarFiltreTecles(e, FiltreTecles::Enter);
                LimitarTeclejat(e, 4);
            } else {
                if (TeMarca(*c, QLatin1Char('I')) && !TeFiltreTecles(e)) InstallarFiltreTecles(e, FiltreTecles::Enter);
                if (TeMarca(*c, QLatin1Char('Y'))) {
                    if (!TeFiltreTecles(e)) InstallarFiltreTecles(e, FiltreTecles::Decimal);
                    HandlersDecimal(e);
                }
                if (TeMarca(*c, QLatin1Char('J')) && !TeFiltreTecles(e))
                    InstallarFiltreTecles(e, FiltreTecles::Alfanumeric);
                // Kind 26 and calculated columns are left without a length limit.
                if (c->CmpAct != 26 && !ColumnaCalculada(*c)) LimitarTeclejat(e, MidaColumna(*c));
            }
            Enllacar(p, i, camp);
            break;
        }
        case TipusControl::Memo: {
            auto* m = static_cast<TMemo*>(w);
            // The property marks a memo already connected: binding the page again would otherwise
            // connect the menu a second time.
            if (p.Dis && p.Dis->PopupMemo && !m->property("morvPopupMemo").toBool()) {
                m->setProperty("morvPopupMemo", true);
                m->setContextMenuPolicy(Qt::CustomContextMenu);
                QMenu* menu = p.Dis->PopupMemo;
                QObject::connect(m, &QWidget::customContextMenuRequested, menu,
                                 [m, menu](const QPoint& pos) { menu->popup(m->mapToGlobal(pos)); });
            }
            const QVariant retorns = m->property("WantReturns");
            // Only a memo that says outright that it wants no returns hands its keys to the page;
            // when the property is missing, Enter stays with the memo.
            if (retorns.isValid() && !retorns.toBool()) Tecla(p, k);
            if (c) {
                Enllacar(p, i, camp);
                // The watcher works on a QLineEdit, so for a memo the length is only noted, under
                // the same property name.
                if (!ColumnaCalculada(*c)) m->setProperty(propLimit, MidaColumna(*c));
                break;
            }
            // A memo named like a link descriptor's control: a note field.
            const DefRelacio* rel = nullptr;
            for (const auto& r : p.Relacions)
                if (r->XfiCon.compare(w->objectName(), Qt::CaseInsensitive) == 0) rel = r.get();
            if (!rel || !ext) break;
            // The field has no definition of its own, so one is made up and handed over to ext,
            // which gives back its index; a negative index leaves the memo unbound.
            auto def = std::make_unique<TCBas>();
            def->CmpOpt = 2;
            def->CmpAct = 13;
            def->CmpT01 = QStringLiteral("NHF");
            def->CmpCtr = w->objectName();
            def->CmpOrd = ext->count();
            // The module at the other end of the link: the destination when the page's module is
            // the origin, else the origin.
            def->CmpMod = rel->XfiOst == p.Element->Modul ? rel->XfiDst : rel->XfiOst;
            def->CmpCla = p.NomClasse();
            def->Dinamic = true;
            const int nou = ext->AfegirCampPropi(std::move(def));
            if (nou >= 0) Enllacar(p, i, nou);
            break;
        }
        case TipusControl::TextRic:
        case TipusControl::Imatge:
        case TipusControl::Vincle:
        case TipusControl::ListBox:
            if (c) Enllacar(p, i, camp);
            break;
        case TipusControl::RadioGroup: {
            if (!c) break;
            Enllacar(p, i, camp);
            if (TeMarca(*c, QLatin1Char('X'))) break;
            auto* g = static_cast<TRadioGroupBase*>(w);
            // A list number wins over the literals named in CmpT02. Those are numbers separated by
            // commas, and one without text gets no button, so the buttons after it move up one
            // place.
            if (c->CmpN01) {
                k->Tag = c->CmpN01;
                omplirRadioGroup(g);
            } else if (c->CmpAct == 17 && !c->CmpT02.isEmpty()) {
                QStringList items;
                for (const QString& n : c->CmpT02.split(QLatin1Char(','))) {
                    const QString t = TextLiteral(n.trimmed().toInt());
                    if (!t.isEmpty()) items << t;
                }
                g->setItems(items);
            }
            break;
        }
        case TipusControl::RadioGroupOffice:
            if (!c) break;
            Enllacar(p, i, camp);
            if (c->CmpN01 && !TeMarca(*c, QLatin1Char('X'))) {
                k->Tag = c->CmpN01;
                omplirRadioGroup(static_cast<TRadioGroupBase*>(w));
            }
            break;
        case TipusControl::RadioButton:
        case TipusControl::CheckBox:
        case TipusControl::SpinEdit:
        case TipusControl::ColorBox:
            Tecla(p, k);
            if (c) Enllacar(p, i, camp);
            break;
        case TipusControl::DataHora:
            Tecla(p, k);
            if (!c) break;
            Enllacar(p, i, camp);
            // The time part of a pair is a time picker, whatever its design.
            if (c->CmpN01 == 1) static_cast<TDateTimePicker*>(w)->setTipus(TSelectorDataHora::Tipus::Hora);
            if (ext) ext->AfegirDataHora(camp);
            break;
        case TipusControl::BotoBit:
            // Kept in lower case, so a search must use the lower-case name too.
            p.BotonsVincle.insert(w->objectName().toLower(), i);
            break;
        case TipusControl::EditMascara:
            TeclaSiLliure(p, k);
            if (c && !TeMarca(*c, QLatin1Char('X'))) Enllacar(p, i, camp);
            break;
        default:
            break;
        }
    }
}

// ---- keys ---------------------------------------------------------------------

namespace {

// The types on which Enter stops; buttons, check boxes and single radio buttons are passed over.
bool ClasseDeCamp(const QWidget* w) {
    switch (TipusExacte(w)) {
    case TipusControl::Edit:
    case TipusControl::Memo:
    case TipusControl::TextRic:
    case TipusControl::Combo:
    case TipusControl::EditBoto:
    case TipusControl::ComboArbre:
    case TipusControl::CheckListEdit:
    case TipusControl::DataHora:
    case TipusControl::RadioGroup:
    case TipusControl::RadioGroupOffice:
    case TipusControl::SpinEdit:
        return true;
    default:
        return false;
    }
}

bool PotEnfocar(const QWidget* w) {
    // Visibility is measured against the window, so a control on a hidden tab is left out, while
    // one in a window not yet shown counts as visible.
    return w->isVisibleTo(w->window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

}  // namespace

void TeclaControl(TReg& p, QWidget* control, QKeyEvent* tecla) {
    if (!control || !tecla) return;
    const int k = tecla->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // The next control in tab order within the page.
        int salts = 0;
        QWidget* w = control->nextInFocusChain();
        // The focus chain is a ring through the whole window: controls outside the page are passed
        // over, and coming back to the starting control ends the search with the focus unmoved.
        while (w && w != control) {
            if (p.isAncestorOf(w) && PotEnfocar(w) && w->focusProxy() == nullptr) {
                // Only controls of the page that could take the focus count as skipped. After 100
                // of them the next one gets it, whatever its type.
                if (ClasseDeCamp(w) || salts >= 100) {
                    if (w->focusPolicy() != Qt::NoFocus) w->setFocus(Qt::TabFocusReason);
                    return;
                }
                ++salts;
            }
            w = w->nextInFocusChain();
        }
        return;
    }
    // On other types Delete does nothing here and keeps its usual effect in the control.
    if (k == Qt::Key_Delete) {
        if (TipusExacte(control) == TipusControl::Combo) {
            auto* c = static_cast<TComboBox*>(control);
            c->setCurrentIndex(-1);
            PosarHint(c, QString(), false);
        } else if (TipusExacte(control) == TipusControl::ComboArbre) {
            auto* c = static_cast<TAdvTreeComboBox*>(control);
            c->setSeleccio(-1);
            c->setEditText(QString());
        }
    }
}
