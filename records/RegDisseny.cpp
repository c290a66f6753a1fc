/*
 * Builds the controls of the base record page from the generated form class and gathers their
 * pointers in a shared TReg::Disseny. The widgets and both popup menus hang from the page, so Qt's
 * parent ownership frees them with it; the Disseny owns none of them, and its pointers hold only
 * while the page lives. EsImatgeCapcalera reads the same structure, so it needs one that has
 * already been filled.
 */
#include "records/RegDisseny.h"

#include "controls/Botons.h"
#include "controls/Contenidors.h"
#include "controls/Edicions.h"

#include <QMenu>

#include "ui_Reg.h"

std::shared_ptr<TReg::Disseny> ConstruirDissenyReg(TReg* pagina) {
    Ui::Reg ui;
    ui.setupUi(pagina);
    auto d = std::make_shared<TReg::Disseny>();
    d->PanelDalt = ui.PanelDalt;
    d->EtiqEsmena = ui.EtiqEsmena;
    d->ImatgeTipus = ui.ImatgeTipus;
    d->EtiqTipus = ui.EtiqTipus;
    d->EtiqNum = ui.EtiqNum;
    d->EtiqCre = ui.EtiqCre;
    d->EtiqBloqueig = ui.EtiqBloqueig;
    d->UsuInfo = ui.UsuInfo;
    d->ImgVincles = ui.ImgVincles;
    d->ImgReq = ui.ImgReq;
    d->ImgPer = ui.ImgPer;
    d->ImgTan = ui.ImgTan;
    d->ImgCorrector = ui.ImgCorrector;
    d->EtiqInfo = ui.EtiqInfo;
    d->EditRegId = ui.EditRegId;
    d->BotoAnt = ui.BotoAnt;
    d->BotoPos = ui.BotoPos;
    d->PanelEsquerra = ui.PanelEsquerra;
    d->PanelDret = ui.PanelDret;
    d->PanelBaix = ui.PanelBaix;
    d->PanelCentre = ui.PanelCentre;
    d->PanelCentreDalt = ui.PanelCentreDalt;
    d->PanelCentreClient = ui.PanelCentreClient;
    // ImatgeTipus is not in this list and keeps the scaling the form gave it.
    for (TImage* icona : {d->UsuInfo, d->ImgVincles, d->ImgReq, d->ImgPer, d->ImgTan, d->ImgCorrector})
        icona->setScaledContents(true);
    d->EditRegId->setVisible(false);
    // The memo popup: its entries are named as the form names them.
    d->PopupMemo = new QMenu(pagina);
    d->PopupMemo->setObjectName(QStringLiteral("PopupMemo"));
    auto accio = [&](const char* nom) {
        // The entry starts with an empty caption; until a text is set, only its object name and
        // its pointer in d tell it apart.
        QAction* a = d->PopupMemo->addAction(QString());
        a->setObjectName(QLatin1String(nom));
        return a;
    };
    d->meDesfer = accio("meDesfer");
    d->PopupMemo->addSeparator();
    d->meRetallar = accio("meRetallar");
    d->meCopiar = accio("meCopiar");
    d->meEnganxar = accio("meEnganxar");
    d->meSuprimir = accio("meSuprimir");
    d->PopupMemo->addSeparator();
    d->meSeleccionarTot = accio("meSeleccionarTot");
    d->PopupMemo->addSeparator();
    d->meLletraGran = accio("meLletraGran");
    d->meLletraPetita = accio("meLletraPetita");
    d->PopupCorrector = new QMenu(pagina);
    d->PopupCorrector->setObjectName(QStringLiteral("PopupCorrector"));
    return d;
}

bool EsImatgeCapcalera(const TReg::Disseny& d, const QWidget* control) {
    // Widgets are compared by address, so a null control matches nothing once the Disseny is
    // filled.
    for (const QWidget* w : std::initializer_list<const QWidget*>{d.ImatgeTipus, d.UsuInfo, d.ImgVincles, d.ImgReq,
                                                                  d.ImgPer, d.ImgTan, d.ImgCorrector})
        if (w == control) return true;
    return false;
}
