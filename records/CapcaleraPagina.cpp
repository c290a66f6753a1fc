/*
 * Fills and lays out the header of a record page and brings the page in line with the card's mode.
 * At a load, CarregarCapcalera empties the header, reads the record's row, rebuilds the links and
 * prepares a new or copied record. ActualitzarEstatPagina turns mode, state and neighbouring
 * versions into visible labels, enabled buttons and locked fields, and finishes with
 * ColocarCapcalera, because the layout depends on which items show. CanviarVersio moves the page
 * to another version through a fresh load, while RefrescarDespresDesar renews only the parts a
 * save can alter. The functions share no state of their own: all of it lives in the page, its
 * Element and its Dis widgets.
 */
#include "records/CapcaleraPagina.h"

#include "common/Consulta.h"
#include "controls/AEdit.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Contenidors.h"
#include "controls/Control.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/RutinesControl.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/RegistreReg.h"
#include "data/RellotgeServidor.h"
#include "records/DetallRegistre.h"
#include "records/Reg.h"
#include "records/RegDisseny.h"
#include "records/RegExt.h"
#include "records/ServeisLlistes.h"
#include "records/ValorsDefecte.h"
#include "data/Cmp.h"

#include <QTabWidget>

#include <cmath>

namespace {
// The module of requirement records.
constexpr int ModulRequisits = 3022;
}  // namespace

namespace {

// Only hides, so it has to run after any code that shows EtiqNum or changes its text.
void AmagarNumZero(TReg::Disseny& d) {
    if (d.EtiqNum->text() == QLatin1String("0")) d.EtiqNum->setVisible(false);
}

// In multiple modification the fields excluded from it (flag "E", in CmpT02
// for date and time fields) cannot be typed into: their controls (and a
// picker's erase button) are disabled, a rich text is also painted and made
// read-only.
void BloquejarExclososMultiple(TReg& p) {
    // Without a field model there are no definitions to read the flags from, so nothing is
    // blocked.
    if (!p.Ext) return;
    for (auto it = p.CampsControls.cbegin(); it != p.CampsControls.cend(); ++it) {
        const TCBas* c = p.Ext->Definicio(it.value());
        QWidget* w = p.Components.value(it.key());
        if (!c || !w) continue;
        // The kind decides which flag text counts: a field with CmpAct 7 and "E" only in CmpT01
        // stays enabled, while one with CmpAct 1 and the same flag is disabled.
        const bool dataHora = c->CmpAct == 2 || c->CmpAct == 7;
        if (!(dataHora ? c->CmpT02 : c->CmpT01).contains(QLatin1Char('E'))) continue;
        w->setEnabled(false);
        if (QWidget* boto = p.BotoEsborrarDeData(w)) boto->setEnabled(false);
        if (TipusExacte(w) == TipusControl::TextRic) {
            PosarColorFons(w, aQColor(ColorVista()));
            static_cast<TRichEdit*>(w)->setReadOnly(true);
        }
    }
}

}  // namespace

// Mode 0 shows all four items, mode 1 hides them, and mode 2 shows number and creation but keeps
// the type label and image for module 31. Any other mode leaves the visibility as it was. The zero
// check comes last because modes 0 and 2 have just made the number visible again.
void MostrarCapcaleraMode(TReg& p) {
    TReg::Disseny& d = *p.Dis;
    const int mode = p.Element->Mode;
    if (mode == 0) {
        for (QWidget* w : {static_cast<QWidget*>(d.EtiqNum), static_cast<QWidget*>(d.EtiqCre),
                           static_cast<QWidget*>(d.EtiqTipus), static_cast<QWidget*>(d.ImatgeTipus)})
            w->setVisible(true);
    } else if (mode == 1) {
        for (QWidget* w : {static_cast<QWidget*>(d.EtiqNum), static_cast<QWidget*>(d.EtiqCre),
                           static_cast<QWidget*>(d.EtiqTipus), static_cast<QWidget*>(d.ImatgeTipus)})
            w->setVisible(false);
    } else if (mode == 2) {
        d.EtiqNum->setVisible(true);
        d.EtiqCre->setVisible(true);
        d.EtiqTipus->setVisible(p.Element->Modul == 31);
        d.ImatgeTipus->setVisible(p.Element->Modul == 31);
    }
    AmagarNumZero(d);
}

// Works in two queries: the first collects the origins of the links that end at this record, the
// second keeps those still in force. The list is empty for an unsaved record, a state other than
// "A", a module other than 3001 and 3002, or when module 3022 is not enabled. A failed query also
// gives an empty list, so a caller cannot tell it from a record without requirements.
QList<int> RequisitsVigents(TReg& p) {
    QList<int> ids;
    const int id = p.Element->RegId;
    if (id <= 0 || p.Element->Estat != QLatin1String("A")) return ids;
    if (p.Element->Modul != 3001 && p.Element->Modul != 3002) return ids;
    if (!marc().memoria || !marc().memoria->ModulHabilitat(3022)) return ids;
    // The origins of the record's requirement links.
    QStringList origens;
    {
        TConsulta q;
        q.Param.Camps = {QStringLiteral("XnoOri")};
        q.Param.Taules = {QStringLiteral("xno")};
        q.Param.Condicions = {QStringLiteral("XnoDst = :_XnoDst"), QStringLiteral("XnoXfi IN (3335, 3336)"),
                              QStringLiteral("XnoEst = 0")};
        q.AfegirParametre(QStringLiteral("_XnoDst"), QString::number(id), QLatin1Char('I'));
        if (!q.Executar() || !q.Resultat()) return ids;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
            origens << QString::number(r->Enter(QStringLiteral("XnoOri")));
    }
    // An empty list would produce "ReqId IN ()", which standard SQL does not accept.
    if (origens.isEmpty()) return ids;
    TConsulta q;
    q.Param.Camps = {QStringLiteral("ReqId")};
    q.Param.Taules = {QStringLiteral("detreq")};
    // The ids were read as integers, so the joined text holds only numbers and commas: origins 12
    // and 15 give "ReqId IN (12,15)".
    q.Param.Condicions = {QStringLiteral("ReqId IN (") + origens.join(QLatin1Char(',')) + QLatin1Char(')'),
                          QStringLiteral("(ReqCax = 0) OR (((ReqCax = 1) OR (ReqCax = 3)) AND (ReqCad >= :_ReqCad))")};
    // The floor drops the time of day, so a requirement whose ReqCad is today still passes: at
    // 45000.6 the comparison uses 45000.
    q.AfegirParametre(QStringLiteral("_ReqCad"), DataHoraAText(QLatin1Char('D'), std::floor(DataHoraActual())),
                      QLatin1Char('D'));
    if (!q.Executar() || !q.Resultat()) return ids;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const int req = r->Enter(QStringLiteral("ReqId"));
        // Each id is kept once, because ObrirRequisits goes by the size of the list to choose
        // between one card and the list dialog.
        if (!ids.contains(req)) ids.append(req);
    }
    return ids;
}

// Uses the ids kept in the page since the last calculation and does not query again. With several
// ids and no list service, nothing opens.
void ObrirRequisits(TReg& p) {
    if (p.Requisits.isEmpty()) return;
    if (p.Requisits.size() > 1) {
        if (TServeisLlistes* s = serveisLlistes()) s->MostrarNodesLlista(ModulRequisits, p.Requisits);
        return;
    }
    TObrirDetall o;
    o.registre = p.Requisits.first();
    o.estructura = ModulRequisits;
    ObrirDetallRegistre(o);
}

void ObrirVinclesRegistre(TReg& p) {
    // A record without a positive id has not been stored yet, so there is nothing to list.
    if (!p.Element || p.Element->RegId <= 0) return;
    if (TServeisLlistes* s = serveisLlistes()) s->MostrarVinclesRegistre(*p.Element);
}

namespace {

// The card's reference date in the date/time pairs: pickers of fields
// flagged "V" (CmpT02) show it, the others take it as their value but stay
// blank until set (every picker in multiple modification).
void MostrarDataReferencia(TReg& p) {
    if (!p.Ext || !p.Hoste) return;
    const TDateTime ref = p.Hoste->DataReferencia;
    // Gives nullptr for a missing part (index -1), an undefined field or a control that is not a
    // date/time picker. marcat is set on every call and is always false in multiple modification,
    // which sends those pickers down the setValor path.
    const auto picker = [&p](int camp, bool& marcat) -> TSelectorDataHora* {
        const TCBas* c = camp >= 0 ? p.Ext->Definicio(camp) : nullptr;
        marcat = c && c->CmpT02.contains(QLatin1Char('V')) && !p.ModeMultiple;
        return c ? dynamic_cast<TSelectorDataHora*>(p.ControlDeCamp(camp)) : nullptr;
    };
    // A pair may have only one of its parts, so date and time are handled separately.
    for (int i = 0; i < p.Ext->ParellsDataHora(); ++i) {
        bool dataMarcada = false, horaMarcada = false;
        TSelectorDataHora* data = picker(p.Ext->IndexDataParell(i), dataMarcada);
        TSelectorDataHora* hora = picker(p.Ext->IndexHoraParell(i), horaMarcada);
        if (data) {
            if (dataMarcada) MostrarDataHoraControls(FlagsDataHora::Data, data, nullptr, ref);
            else data->setValor(std::floor(ref));
        }
        if (hora) {
            if (horaMarcada) MostrarDataHoraControls(FlagsDataHora::Hora, nullptr, hora, ref);
            else hora->setValor(ref - std::floor(ref) + 1);
        }
    }
}

}  // namespace

// Needs Dis and Element to be set. The order of steps matters: the row is read before the links,
// the clearing or copying comes before the initial links and reference date, and the closing state
// is refreshed once Tancat has been taken from the row.
void CarregarCapcalera(TReg& p) {
    TReg::Disseny& d = *p.Dis;
    // Emptied before the read, so that a record that is not found does not keep the header of the
    // one shown before.
    for (QLabel* l : {static_cast<QLabel*>(d.EtiqTipus), static_cast<QLabel*>(d.EtiqNum),
                      static_cast<QLabel*>(d.EtiqCre), static_cast<QLabel*>(d.EtiqBloqueig),
                      static_cast<QLabel*>(d.EtiqEsmena)})
        l->clear();
    d.EditRegId->clear();
    d.UsuInfo->setVisible(false);
    d.UsuInfo->setToolTip(QString());
    d.ImgPer->setVisible(false);
    d.ImgVincles->setVisible(false);
    d.ImatgeTipus->setImatge(QPixmap());
    const int id = p.Element->RegId;
    // Preset because the read below is skipped for a new record; otherwise the outcome of an
    // earlier load would remain.
    p.LecturaRegistre = TLecturaFila::Trobada;
    // The record's first page reads its row as stored, before the detail row
    // (whatever the cache kept of another workstation's changes): the stamp
    // it loads is the one a later save of the record checks (DataMod).
    const bool primera = p.Element->NumPagina == 0;
    p.RegistreMemoria =
        id > 0 && marc().llistaReg ? marc().llistaReg->Registre(id, primera, &p.LecturaRegistre) : nullptr;
    if (primera && p.RegistreMemoria) p.Element->DataMod = p.RegistreMemoria->RegMod;
    // The closed flag is the record's own (the description may still carry
    // the one of the record shown before), so the icon refresh below never
    // writes another record's state.
    if (p.RegistreMemoria) p.Element->Tancat = p.RegistreMemoria->RegTan;
    // The links, then the sub-pages bound to single links.
    p.RefrescarRelacions();
    p.ActualitzarSubpaginesVincle();
    d.EditRegId->setText(QStringLiteral("(") + QString::number(id) + QLatin1Char(')'));
    if (id <= 0) {
        d.EtiqEsmena->clear();
        d.BotoAnt->setEnabled(false);
        d.BotoPos->setEnabled(false);
        // With both neighbours at 0, ActualitzarEstatPagina keeps the version buttons disabled and
        // shows no amendment text.
        p.Element->RegAnt = p.Element->RegPos = 0;
        if (p.Hoste && p.Hoste->Copiant) p.PrepararCopia();
        else p.NetejarControls(false, p.Element->Mode != 1);
        // Follows the copying or clearing, so the initial links are applied to a page that is
        // already prepared.
        p.AplicarVinclesInicials();
    }
    // While the card is copying, the reference date is left out, so it does not replace what the
    // date pickers hold.
    if (!(p.Hoste && p.Hoste->Copiant)) MostrarDataReferencia(p);
    if (id > 0) p.CalcularRequisits();
    else p.Requisits.clear();
    d.ImgReq->setVisible(!p.Requisits.isEmpty());
    if (p.Hoste)
        if (const TValorsDefecte* valors = p.Hoste->GetValorsDefecte()) {
            // A default record id for this page class replaces RegId only now, after the row was
            // read, so the text in EditRegId still shows the earlier id. The steps below see the
            // new one: a default of 57 on a new record makes RegId 57, and the filter on inactive
            // agents is then skipped.
            const int v = valors->ValorEnter(p.NomClasse());
            if (v > 0) p.Element->RegId = v;
        }
    p.ActualitzarTancament();
    // A later tab of the top element shows the first tab's header.
    if (p.Element->IdElement == 0 && p.PaginesHoste && p.FullaPagina && p.PaginesHoste->indexOf(p.FullaPagina) > 0) {
        auto* primer = qobject_cast<TFormSheet*>(p.PaginesHoste->widget(0));
        auto* pag = primer ? qobject_cast<TReg*>(primer->Form) : nullptr;
        // The copy takes what the first tab shows at this moment, so that tab has to be loaded
        // before the later ones.
        if (pag && pag != &p && pag->Dis) {
            d.ImatgeTipus->setImatge(pag->Dis->ImatgeTipus->imatge());
            d.EtiqTipus->setText(pag->Dis->EtiqTipus->text());
            d.EtiqNum->setText(pag->Dis->EtiqNum->text());
            d.EtiqCre->setText(pag->Dis->EtiqCre->text());
        }
    }
    // A new record offers no agent that is inactive now.
    if (p.Element->RegId == 0)
        for (QWidget* w : std::as_const(p.ControlsAgents))
            if (TipusExacte(w) == TipusControl::CheckListEdit) p.TreureAgentsInactius(w, marc().dataHoraActual);
}

// The order is part of the result: visibility by mode comes first, then the exceptions for
// multiple modification, then buttons and field locks, then permissions, and the layout last. Does
// nothing until the page has its design and element.
void ActualitzarEstatPagina(TReg& p) {
    if (!p.Dis || !p.Element) return;
    TReg::Disseny& d = *p.Dis;
    const int mode = p.Element->Mode;
    if (mode == 0) {
        d.BotoAnt->setEnabled(p.Element->RegAnt != 0);
        d.BotoPos->setEnabled(p.Element->RegPos != 0);
    } else if (mode == 1 || mode == 2) {
        d.BotoAnt->setEnabled(false);
        d.BotoPos->setEnabled(false);
    }
    // The first match wins: state "D" hides any version text, and a record with both a later and
    // an earlier version shows only the text for the later one.
    if (p.Element->Estat == QLatin1String("D"))
        d.EtiqEsmena->setText(TextLiteral(24021));
    else if (p.Element->RegPos)
        d.EtiqEsmena->setText(DataHoraAText(QLatin1Char('G'), p.Element->DataMod) + QStringLiteral(" : ") + TextLiteral(8030));
    else if (p.Element->RegAnt)
        d.EtiqEsmena->setText(DataHoraAText(QLatin1Char('G'), p.Element->DataMod) + QStringLiteral(" : ") + TextLiteral(8029));
    else
        d.EtiqEsmena->clear();
    // The closing icon shows in view mode only: a record being edited is
    // not closed or reopened from its header.
    if (mode == 0) d.ImgTan->setVisible(true);
    else if (mode == 1 || mode == 2) d.ImgTan->setVisible(false);
    MostrarCapcaleraMode(p);
    // Both icons are hidden at every state update, so code that shows them has to run after this
    // function.
    d.UsuInfo->setVisible(false);
    d.ImgVincles->setVisible(false);
    // Has to follow MostrarCapcaleraMode, which would show these labels again in modes 0 and 2.
    if (p.ModeMultiple) {
        d.EtiqNum->setVisible(false);
        d.EtiqCre->setVisible(false);
        d.EtiqTipus->setVisible(false);
        BloquejarExclososMultiple(p);
    }
    AmagarNumZero(d);
    p.ActivarBotonsManteniment(mode == 1 || mode == 2);
    for (const auto& r : p.Relacions) p.HabilitarContenidorVincle(r.get());
    if (mode == 1) {
        // The card's defaults lock their fixed fields at the values applied.
        if (const TValorsDefecte* valors = p.Hoste ? p.Hoste->GetValorsDefecte() : nullptr)
            valors->FixarCampsSenseCanvi(&p);
    } else {
        p.FixarCampsCarregats();
    }
    // Comes after the maintenance buttons and the field locks, so those steps cannot undo what the
    // permissions set.
    p.AplicarPermisos();
    // The arrows of the edits with a drop-down list follow the mode.
    for (TAEdit* ajuda : std::as_const(p.AjudesEdicio))
        if (ajuda) ajuda->EstatFletxa(mode);
    ColocarCapcalera(p);
}

// The widgets are found by object name, so renaming them in the card's design makes this skip them
// without notice.
void AjustarBotonsValorsDefecte(TDetallRegistre& f) {
    auto* salvar = f.findChild<QAbstractButton*>(QStringLiteral("BotoSalvar"));
    auto* sortir = f.findChild<QAbstractButton*>(QStringLiteral("BotoSortir"));
    if (salvar) salvar->setText(TextLiteral(28539));
    if (sortir) sortir->setText(TextLiteral(28540));
    auto* baix = f.findChild<QWidget*>(QStringLiteral("PanelBaix"));
    if (!baix) return;
    // Only direct children need hiding, since a hidden widget takes its own children with it.
    for (QObject* o : baix->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != salvar && w != sortir) w->setVisible(false);
}

// Places items from the right edge inwards, with a margin of 4. In a panel 400 wide the edge is
// 396; with version buttons 20 wide, BotoPos goes to 376 and BotoAnt to 356, and two visible icons
// 16 wide then land at 336 and 316. Call it again after a change of text or visibility.
void ColocarCapcalera(TReg& p) {
    if (!p.Dis) return;
    TReg::Disseny& d = *p.Dis;
    const int dreta = d.PanelDalt->width() - 4;
    d.EtiqCre->adjustSize();
    d.EtiqCre->move(dreta - d.EtiqCre->width(), d.EtiqCre->y());
    d.BotoPos->move(dreta - d.BotoPos->width(), d.BotoPos->y());
    d.BotoAnt->move(d.BotoPos->x() - d.BotoAnt->width(), d.BotoAnt->y());
    // isVisibleTo asks whether the button would show once the page does; isVisible would answer
    // false while the page itself is still hidden.
    int x = (d.BotoAnt->isVisibleTo(&p) ? d.BotoAnt->x() : dreta);
    for (QWidget* icona : {static_cast<QWidget*>(d.UsuInfo), static_cast<QWidget*>(d.ImgTan),
                           static_cast<QWidget*>(d.ImgReq), static_cast<QWidget*>(d.ImgVincles),
                           static_cast<QWidget*>(d.ImgPer), static_cast<QWidget*>(d.ImgCorrector)}) {
        // A hidden icon takes no room, so the remaining ones close up.
        if (!icona->isVisibleTo(&p)) continue;
        x -= 4 + icona->width();
        icona->move(x, icona->y());
    }
    // These labels keep their position and only grow or shrink to fit their text.
    for (QLabel* l : {static_cast<QLabel*>(d.EtiqNum), static_cast<QLabel*>(d.EtiqTipus),
                      static_cast<QLabel*>(d.EtiqEsmena), static_cast<QLabel*>(d.EtiqInfo)})
        l->adjustSize();
}

// Does nothing when there is no neighbour in that direction (id 0). Inside a card every page of
// the element gets the new id before being notified, so they reload the same version; a page
// without a card reloads itself.
void CanviarVersio(TReg& p, bool anterior) {
    const int nou = anterior ? p.Element->RegAnt : p.Element->RegPos;
    if (!nou) return;
    p.Element->RegId = nou;
    // Read again because versions can differ in state, and both the amendment text and
    // RequisitsVigents depend on it.
    p.Element->Estat = EstatRegistre(nou);
    if (p.Hoste) {
        // The element's pages show the version; its child elements hang from it.
        AssignarDadaPagines(p.PaginesHoste, p.Element->IdElement, nou);
        p.Hoste->NotificarPagines(p.Element->IdElement, 2);
        p.Hoste->ActualitzarBotons();
    } else {
        p.CarregarRegistre();
        p.CompletarCarrega();
    }
}

// When the sub-pages are not updated it stops early: the links are already refreshed, but id,
// state, requirements and layout stay as they were.
void RefrescarDespresDesar(TReg& p) {
    p.RefrescarRelacions();
    if (!p.ActualitzarSubpaginesVincle()) return;  // the user kept the sub-page's edits
    p.Dis->EditRegId->setText(QStringLiteral("(") + QString::number(p.Element->RegId) + QLatin1Char(')'));
    p.Element->Estat = EstatRegistre(p.Element->RegId);
    // An empty state counts as "A". It has to be settled before the requirements are calculated,
    // since RequisitsVigents gives none for any other state.
    if (p.Element->Estat.isEmpty()) p.Element->Estat = QStringLiteral("A");
    p.CalcularRequisits();
    p.Dis->ImgReq->setVisible(!p.Requisits.isEmpty());
    p.ActualitzarEstat();
    p.FinalitzarCarrega();
}
