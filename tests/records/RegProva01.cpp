/*
 * Builds a record page from a designed form, fills its bound controls from the record's detail
 * row, and hosts such pages in the sheets of a tab widget. The host creates the page in a callback
 * that receives the new sheet, and calls FormCreate after the opening call has returned. Loading
 * runs the base load first, then fills the fields, then closes the load and refreshes the state.
 */
#include "RegProva01.h"

#include "common/Consulta.h"
#include "controls/Contenidors.h"
#include "data/Cmp.h"
#include "data/Tau.h"
#include "records/RegExt.h"
#include "data/DefElement.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "ui_RegProva01.h"

TRegProva01::TRegProva01(QWidget* pare) : TReg(pare) {
    auto* disseny = new QWidget;
    // The generated struct may go out of scope here because the widgets it creates belong to
    // disseny.
    Ui::RegProva01 ui;
    ui.setupUi(disseny);
    InstallarDisseny(disseny);
}

void TRegProva01Carregada::CarregarRegistre() {
    TRegProva01::CarregarRegistre();
    TConsulta* q = ObrirConsultaRegistre();
    for (int i = 0; q && i < Ext->count(); ++i) {
        const TCBas* c = Ext->Definicio(i);
        if (!c || !TaulaPrincipal || c->CmpTau.compare(TaulaPrincipal->TauNom, Qt::CaseInsensitive) != 0) continue;
        if ((c->CmpAct == 2 && c->CmpN01 == 1) || c->CmpCol.startsWith(QLatin1Char('#'))) continue;
        OmplirCampConsulta(q, c->CmpCtr, c->CmpAct == 2 ? QStringLiteral("HoraAlta") : QString());
    }
    // These two calls also run when the query is null, since that test sits in the loop condition.
    FinalitzarCarrega();
    ActualitzarEstat();
}

HostePagines::HostePagines() : finestra_(std::make_unique<QWidget>()) {
    finestra_->resize(800, 720);
    auto* lay = new QVBoxLayout(finestra_.get());
    // The window owns the tab widget through Qt's parent link, so this plain pointer lives as long
    // as finestra_.
    pagines_ = new QTabWidget(finestra_.get());
    lay->addWidget(pagines_);
}

HostePagines::~HostePagines() = default;

TRegProva01* HostePagines::obrir(TDefElement* element) {
    TRegProva01* pagina = nullptr;
    ObrirFormulariFill(
        [&pagina](TFormSheet* full) {
            pagina = new TRegProva01(full->Panel);
            auto* lay = full->Panel->layout() ? full->Panel->layout() : new QVBoxLayout(full->Panel);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->addWidget(pagina);
            return pagina;
        },
        pagines_, QStringLiteral("Prova"), element);
    // The callback has to have run by now, as it is what sets pagina.
    pagina->FormCreate();
    return pagina;
}
