/*
 * Binds the combo boxes of a record page to their fields and runs the buttons that go with them.
 * VincularCombo reads the option letters in CmpT01, picks one way to fill the combo, hands out the
 * page's handlers and notes the result in TCombosPagina. Buttons find their control through their
 * Tag, an index into the shared component list, so that list may only grow at its end. The click
 * functions take the index back from the sender and act on the control there.
 */
#include "records/CombosPagina.h"

#include "controls/Botons.h"
#include "controls/ComboHistoric.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Llistes.h"
#include "controls/OmplirControls.h"
#include "controls/Recursos.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"

#include <cmath>

namespace {

bool te(const TCBas& camp, char lletra) { return camp.CmpT01.contains(QLatin1Char(lletra)); }

// The first item of fn that is empty gets the handler.
template <typename F>
void siLliure(F& ganxo, const F& gestor) {
    if (!ganxo && gestor) ganxo = gestor;
}

bool esBotoEnllac(const QWidget* w) {
    const TipusControl t = TipusExacte(w);
    return t == TipusControl::BotoBit || t == TipusControl::BotoSpeed;
}

}  // namespace

QString NomBotoManteniment(const QString& cmpT02, bool llistaBox) {
    if (llistaBox) return cmpT02.trimmed();
    // With "Alt=3;botomant = Bt2" the second pair gives "Bt2", since names and values are trimmed.
    // Pieces without "=" are passed over and the first match wins.
    for (const QString& parell : cmpT02.split(QLatin1Char(';'))) {
        const qsizetype igual = parell.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        if (parell.left(igual).trimmed().compare(QLatin1String("BotoMant"), Qt::CaseInsensitive) == 0)
            return parell.mid(igual + 1).trimmed();
    }
    return QString();
}

QWidget* ComponentPerNom(const TComponents& components, const QString& nom) {
    // Widgets have an empty object name by default, so an empty nom would otherwise match the
    // first unnamed widget.
    if (nom.isEmpty()) return nullptr;
    for (QWidget* w : components)
        if (w && w->objectName().compare(nom, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

TDateTime DataComboTorns(const QWidget* selector, TDateTime dataInici) {
    const auto* s = dynamic_cast<const TSelectorDataHora*>(selector);
    // The fraction is the time of day, so 45000.75 becomes 45000. A missing or blank picker, or a
    // value of 0 or less, falls back to the start date.
    if (s && !s->enBlanc() && s->valor() > 0) return std::trunc(s->valor());
    return std::trunc(dataInici);
}

void EnllacarBotoCombo(TComboBox* combo, const TCBas& camp, const TPaginaCombos& pagina,
                       const TGestorsCombo& gestors) {
    siLliure(combo->Events.alSortir, gestors.sortidaEnllac);
    if (!pagina.components) return;
    QWidget* boto = ComponentPerNom(*pagina.components, camp.CmpT02);
    if (!esBotoEnllac(boto)) return;
    siLliure(ControlKit(boto)->Events.alClicar, gestors.botoEnllac);
}

bool VincularCombo(TComboBox* combo, int index, const TCBas* camp, bool extra, const TPaginaCombos& pagina,
                   const TGestorsCombo& gestors, TCombosPagina& estat) {
    if (!combo) return false;
    siLliure(combo->Events.alCanviar, gestors.canvi);
    siLliure(combo->Events.alTecla, gestors.tecla);
    if (!camp) return false;
    // The erase button is made before the 'X' test, so a field with both letters still gets one
    // although its items are not filled here.
    if (te(*camp, 'W')) CrearBotoEsborrar(combo, index, pagina, gestors, estat);
    if (te(*camp, 'X')) return false;
    bool agents = false;
    const auto afegir = [&](QChar lletra) {
        CombosVincleInfo i;
        i.clau = camp->CmpN01;
        i.component = index;
        i.lletra = lletra;
        if (lletra == QLatin1Char('C') || lletra == QLatin1Char('S')) i.tipus = camp->CmpAct;
        if (lletra == QLatin1Char('S')) i.columna = camp->CmpCol;
        estat.combosVincle.append(i);
    };
    // The letters are tried in the order C, K, B, S and the first one present decides the filling.
    // 'G' counts only when none of them is there: it prevents the value-list filling.
    if (te(*camp, 'C')) {
        // With CmpAct 25, CmpN01 is a link type and its XfiDst gives the module to list. An XfiDst
        // of 0 leaves the combo unfilled, yet the binding is still recorded below.
        if (camp->CmpAct == 25) {
            const TLlistaXfi* xfi = marc().llistaXfi.get();
            const int desti = xfi ? xfi->ValorEnter(camp->CmpN01, QStringLiteral("XfiDst")) : 0;
            if (desti > 0) OmplirControlLlista(combo, desti, true, pagina.grups);
            agents = desti == 3028;
        } else if (camp->CmpN01 == 3105) {
            QWidget* selector =
                pagina.components ? ComponentPerNom(*pagina.components, camp->CmpT03) : nullptr;
            const TDateTime dia = DataComboTorns(selector, pagina.dataInici);
            OmplirComboTorns(combo, false, dia, dia, pagina.grups);
            // Once the list holds items, later shift combos leave it as it is.
            if (estat.tornsInicials.isEmpty())
                for (int i = 0; i < combo->count(); ++i)
                    estat.tornsInicials.append({combo->itemText(i), combo->objecte(i)});
        } else {
            OmplirControlLlista(combo, camp->CmpN01, true, pagina.grups);
            agents = camp->CmpN01 == 3028;
        }
        afegir(QLatin1Char('C'));
        EnllacarBotoCombo(combo, *camp, pagina, gestors);
        siLliure(combo->Events.alDesplegar, gestors.desplegar2);
    } else if (te(*camp, 'K')) {
        OmplirComboHistoric(combo);
        afegir(QLatin1Char('K'));
    } else if (te(*camp, 'B')) {
        OmplirControlNumeros(combo, camp->CmpN01);
        afegir(QLatin1Char('B'));
        EnllacarBotoCombo(combo, *camp, pagina, gestors);
    } else if (te(*camp, 'S')) {
        OmplirControlLlistaFiltrat(combo, camp->CmpN01, camp->CmpCol, true, {}, camp->CmpT01);
        afegir(QLatin1Char('S'));
        siLliure(combo->Events.alSortir, gestors.sortidaEnllac);
        if (pagina.components) {
            QWidget* boto = ComponentPerNom(*pagina.components, camp->CmpT02);
            if (esBotoEnllac(boto)) siLliure(ControlKit(boto)->Events.alClicar, gestors.botoEnllac);
        }
        siLliure(combo->Events.alDesplegar, gestors.desplegar2);
    } else if (!te(*camp, 'G')) {
        OmplirComboLlistaValors(combo, index, *camp, extra, pagina, gestors, estat);
    } else {
        siLliure(combo->Events.alDesplegar, gestors.desplegar2);
    }
    return agents;
}

void OmplirComboLlistaValors(TComboBox* combo, int index, const TCBas& camp, bool extra, const TPaginaCombos& pagina,
                             const TGestorsCombo& gestors, TCombosPagina& estat) {
    if (!combo) return;
    // The Tag must be set before omplirCombo, which is given nothing but the combo.
    combo->Tag = camp.CmpN01;
    siLliure(combo->Events.alDesplegar, gestors.desplegar);
    PrepararBotoManteniment(combo, index, camp, pagina, gestors, estat);
    const QString info = omplirCombo(combo);
    if (extra) filtrarPerAlt(combo, camp.CmpT02);
    // Owner drawing depends on the text omplirCombo answers: it needs at least three characters
    // and a third one other than 'T'. Shorter text leaves the combo without it.
    if (info.size() > 2 && info.at(2) != QLatin1Char('T') && gestors.dibuixar) gestors.dibuixar(combo);
}

QWidget* PrepararBotoManteniment(QWidget* control, int index, const TCBas& camp, const TPaginaCombos& pagina,
                                 const TGestorsCombo& gestors, TCombosPagina& estat) {
    if (!control || camp.CmpT02.isEmpty() || !pagina.components) return nullptr;
    const bool llista = TipusExacte(control) == TipusControl::ListBox;
    QWidget* boto = ComponentPerNom(*pagina.components, NomBotoManteniment(camp.CmpT02, llista));
    TControl* kit = ControlKit(boto);
    if (!kit) return nullptr;
    // The button was found in this same list, so indexOf gives a valid position. Control names
    // that differ only in case share one entry.
    estat.botonsManteniment.insert(control->objectName().toLower(), int(pagina.components->indexOf(QPointer(boto))));
    kit->Tag = index;
    // Set outright, unlike the handlers given through siLliure, so a handler the button already
    // had is replaced.
    kit->Events.alClicar = gestors.gestionarLlista;
    PosarHint(boto, TextLiteral(15016), true);
    PosarGlyphBoto(boto, QStringLiteral("MANT-16"));
    return boto;
}

void GestionarLlistaControl(QWidget* emissor, const TComponents& components) {
    const qint64 tag = TagControl(emissor);
    // A Tag outside the list must be refused before at(), which does not accept such an index.
    if (tag < 0 || tag >= components.size()) return;
    QWidget* control = components.at(int(tag));
    switch (TipusExacte(control)) {
    case TipusControl::Combo: gestionarCombo(static_cast<TComboBox*>(control)); break;
    case TipusControl::CheckListEdit: gestionarCheckList(static_cast<TCheckListEdit*>(control)); break;
    case TipusControl::ListBox: gestionarListBox(static_cast<TListBox*>(control)); break;
    default: break;
    }
}

void ActivarBotonsManteniment(bool activa, const TComponents& components, const TCombosPagina& estat) {
    for (int i : estat.botonsManteniment) {
        QWidget* w = components.value(i);
        if (TipusExacte(w) == TipusControl::BotoBit) w->setEnabled(activa);
    }
}

TBitBtn* CrearBotoEsborrar(QWidget* control, int index, const TPaginaCombos& pagina, const TGestorsCombo& gestors,
                           TCombosPagina& estat) {
    if (!control || pagina.paginaGraella) return nullptr;
    QWidget* pare = control->parentWidget() ? control->parentWidget() : pagina.pagina;
    auto* boto = new TBitBtn(pare);
    boto->setText(QString());
    // For a control at (100, 50) sized 120 x 24 the button lands at left 222 and top 46.
    boto->setGeometry(control->x() + control->width() + 2, 20 + control->y() - control->height(), 20, 20);
    PosarGlyphBoto(boto, QStringLiteral("ESB-16"));
    boto->Tag = index;
    boto->setFocusPolicy(Qt::NoFocus);
    boto->Events.alClicar = gestors.esborrar;
    // isVisibleTo asks whether the control would show once its parent does; isVisible would answer
    // false for a page that is not on screen yet.
    boto->setVisible(control->isVisibleTo(pare));
    if (pagina.components) pagina.components->append(boto);
    estat.botonsEsborrar.append(boto);
    return boto;
}

bool BotoEsborrarClick(QWidget* boto, const TComponents& components) {
    const qint64 tag = TagControl(boto);
    if (tag <= 0 || tag >= components.size()) return false;
    QWidget* w = components.at(int(tag));
    if (TipusExacte(w) != TipusControl::Combo) return false;
    auto* combo = static_cast<TComboBox*>(w);
    {
        // Signals are held back while the selection goes, so the change handler does not run from
        // the combo's own signal as well as from the direct call below.
        const QSignalBlocker bloqueig(combo);
        combo->setCurrentIndex(-1);
    }
    if (combo->Events.alCanviar) combo->Events.alCanviar(boto);
    return true;
}
