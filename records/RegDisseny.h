#pragma once
// The designed controls of the base record page "Reg": the header panel
// with its labels, icons and version buttons, the margin panels, the
// central panels where the pages place their own controls, and the memo
// popup menu.

#include "records/Reg.h"

class QAction;
class QMenu;
class TEdit;
class TImage;
class TLabel;
class TPanel;
class TSpeedButton;

struct TReg::Disseny {
    TPanel* PanelDalt = nullptr;
    TLabel* EtiqEsmena = nullptr;
    TImage* ImatgeTipus = nullptr;
    TLabel* EtiqTipus = nullptr;
    TLabel* EtiqNum = nullptr;
    TLabel* EtiqCre = nullptr;
    TLabel* EtiqBloqueig = nullptr;
    TImage* UsuInfo = nullptr;
    TImage* ImgVincles = nullptr;
    TImage* ImgReq = nullptr;
    TImage* ImgPer = nullptr;
    TImage* ImgTan = nullptr;
    TImage* ImgCorrector = nullptr;
    TLabel* EtiqInfo = nullptr;
    TEdit* EditRegId = nullptr;
    TSpeedButton* BotoAnt = nullptr;
    TSpeedButton* BotoPos = nullptr;
    TPanel* PanelEsquerra = nullptr;
    TPanel* PanelDret = nullptr;
    TPanel* PanelBaix = nullptr;
    TPanel* PanelCentre = nullptr;
    TPanel* PanelCentreDalt = nullptr;
    TPanel* PanelCentreClient = nullptr;
    QMenu* PopupMemo = nullptr;
    QAction* meDesfer = nullptr;
    QAction* meRetallar = nullptr;
    QAction* meCopiar = nullptr;
    QAction* meEnganxar = nullptr;
    QAction* meSuprimir = nullptr;
    QAction* meSeleccionarTot = nullptr;
    QAction* meLletraGran = nullptr;
    QAction* meLletraPetita = nullptr;
    QMenu* PopupCorrector = nullptr;
};

// Builds the base form on the page (its own layout) and answers its controls.
std::shared_ptr<TReg::Disseny> ConstruirDissenyReg(TReg* pagina);
// The images of the header whose picture a clearing never touches.
bool EsImatgeCapcalera(const TReg::Disseny& d, const QWidget* control);
