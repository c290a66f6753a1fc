/*
 * Loads a group's card within TReg's own sequence: a stored record takes its name from its row, a
 * new one goes straight to the state refresh, and a missing query ends the load.
 */
#include "pages/RegNomGrup01.h"

#include "data/DefElement.h"

#include "ui_RegNomGrup01.h"

TRegNomGrup01::TRegNomGrup01(QWidget* pare) : TReg(pare) {
    auto* disseny = new QWidget;
    Ui::RegNomGrup01 ui;
    ui.setupUi(disseny);
    InstallarDisseny(disseny);
}

void TRegNomGrup01::CarregarRegistre() {
    TReg::CarregarRegistre();
    if (!Element) return;
    if (Element->RegId > 0) {
        TConsulta* q = ObrirFilaRegistre();
        if (!q) return;
        OmplirCampConsulta(q, QStringLiteral("EditNom"));
    }
    ActualitzarEstat();
    if (Element->RegId > 0 || !ModeMultiple) FinalitzarCarrega();
}
