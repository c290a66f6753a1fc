#include "pages/Reg3.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/RellotgeServidor.h"
#include "records/RegDisseny.h"
#include "roster/ContextQuadrant.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>

#include "ui_RegAgentExp.h"

namespace {

constexpr int LitPagina = 30294, LitHintTels = 90074, LitAdrTel = 50007, LitDataIni = 18204, LitDataFin = 18206,
              LitEnviar = 10, LitFitxerCal = 19, LitPeriode = 18, LitEnviarTorns = 23, LitFitxer = 90378,
              LitCreat = 37850, LitExportar = 37851, LitJaExisteix = 37852, LitSubstituir = 37853,
              LitNoEscrit = 37854, LitSenseNom = 37855, LitCancelar = 1036;

}  // namespace

TReg3::TReg3(QWidget* pare) : TReg(pare) {
    auto* disseny = new QWidget;
    Ui::RegAgentExp ui;
    ui.setupUi(disseny);
    PanelDies = ui.PanelDies;
    Panel2 = ui.Panel2;
    Panel1 = ui.Panel1;
    Label1 = ui.Label1;
    Label2 = ui.Label2;
    Label3 = ui.Label3;
    EtiqDataIni = ui.EtiqDataIni;
    EtiqDataFin = ui.EtiqDataFin;
    EtiqLocal = ui.EtiqLocal;
    EtiqAdrTel = ui.EtiqAdrTel;
    DataIni = ui.DataIni;
    DataFin = ui.DataFin;
    EditLocal = ui.EditLocal;
    BotoDir = ui.BotoDir;
    BotoTels = ui.BotoTels;
    GPBtn = ui.GPBtn;
    Button1 = ui.Button1;
    Button2 = ui.Button2;
    ComboTels = ui.ComboTels;

    TriarFitxer = [this] {
        return QFileDialog::getSaveFileName(this, TextLiteral(LitFitxerCal), QString(),
                                            QStringLiteral("iCalendar (*.ics)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    Rellotge = [] { return aQDateTime(DataHoraActual()).toUTC(); };

    // Own handlers, set before the binding.
    DataIni->Events.alCanviar = [this](QWidget*) { DataIniChange(); };
    DataIni->Events.alSortir = [this](QWidget*) { DataIniExit(); };
    DataFin->Events.alSortir = [this](QWidget*) { DataIniExit(); };
    BotoDir->Events.alClicar = [this](QWidget*) { BotoDirClick(); };
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    InstallarDisseny(disseny);
}

void TReg3::FormCreate() {
    TReg::FormCreate();
    setWindowTitle(TextLiteral(LitPagina));
    if (PaginesHoste && FullaPagina) {
        const int i = PaginesHoste->indexOf(FullaPagina);
        if (i >= 0) PaginesHoste->setTabText(i, TextLiteral(LitPagina));
    }
    BotoTels->setToolTip(TextLiteral(LitHintTels));
    EtiqAdrTel->setText(TextLiteral(LitAdrTel));
    EtiqDataIni->setText(TextLiteral(LitDataIni));
    EtiqDataFin->setText(TextLiteral(LitDataFin));
    Button1->setText(TextLiteral(LitEnviar));
    Label1->setText(TextLiteral(LitFitxerCal));
    Label2->setText(TextLiteral(LitPeriode));
    Label3->setText(TextLiteral(LitEnviarTorns));
    EtiqLocal->setText(TextLiteral(LitFitxer));
    Button2->setText(TextLiteral(LitExportar));
    BotoDir->setText(QStringLiteral("..."));
    const TDateTime avui = DataDe(DataHoraActual());
    DataIni->setValor(avui);
    DataFin->setValor(avui);
    mostrarDates();
    // The page has no record fields above its panels.
    if (Dis && Dis->PanelCentreDalt) Dis->PanelCentreDalt->hide();
    // The send to the companion phone service is not offered.
    Panel1->hide();
}

int TReg3::idAgent() const { return Element ? Element->RegId : 0; }

// ---- rules ----

QString TReg3::NomFitxerIcs(const QString& nom) {
    if (nom.isEmpty() || nom.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive)) return nom;
    return nom + QStringLiteral(".ics");
}

std::optional<QList<riCalItem>> TReg3::DiesExportacio() {
    const TRangDies rang = TiCalPackage::RangDies(DataIni->valor(), DataFin->valor());
    if (rang.literal) {
        marc().ui().missatge(TextLiteral(rang.literal));
        return std::nullopt;
    }
    const TGrups* g = quadrant().Grups();
    const int agent = idAgent();
    if (!g || agent <= 0) return QList<riCalItem>();
    const TDiesTorns dies = g->TornsAgentDies(agent, false, ModulTorns, rang.primer, rang.darrer);
    return TiCalPackage::Esdeveniments(agent, rang.primer, dies, [g](int id) -> const TTorn* { return g->Torn(id); });
}

// ---- overridden operations ----

void TReg3::mostrarDates() {
    // The period is no record field: a load leaves it as it was, shown.
    const TDateTime avui = DataDe(DataHoraActual());
    for (TDateTimePicker* d : {DataIni, DataFin}) {
        if (d->valor() == 0) d->setValor(avui);
        d->setFormat(QString());
    }
}

void TReg3::CarregarRegistre() {
    TReg::CarregarRegistre();
    mostrarDates();
    ActualitzarEstat();
    if (!ModeMultiple) FinalitzarCarrega();
}

void TReg3::ActualitzarEstat() {
    for (QWidget* w : {static_cast<QWidget*>(EditLocal), static_cast<QWidget*>(DataIni),
                       static_cast<QWidget*>(DataFin), static_cast<QWidget*>(BotoDir),
                       static_cast<QWidget*>(Button2)})
        w->setEnabled(true);
    TReg::ActualitzarEstat();
}

void TReg3::ActivarPagina() {
    TReg::ActivarPagina();
    ActualitzarEstat();
    const TGrups* g = quadrant().Grups();
    if (Dis && Dis->EtiqTipus && g && g->Agents() && idAgent() > 0)
    {
        Dis->EtiqTipus->setText(g->Agents()->Nom(idAgent()));
        Dis->EtiqTipus->adjustSize();
    }
}

// ---- handlers ----

void TReg3::DataIniChange() {
    if (DataIni->valor() > DataFin->valor()) DataFin->setValor(DataIni->valor());
}

void TReg3::DataIniExit() {
    if (DataDe(DataFin->valor()) < DataDe(DataIni->valor())) DataFin->setValor(DataDe(DataIni->valor()));
}

void TReg3::BotoDirClick() {
    const QString nom = TriarFitxer ? TriarFitxer() : QString();
    if (!nom.isEmpty()) EditLocal->setText(NomFitxerIcs(nom));
}

bool TReg3::Button2Click() {
    const QString fitxer = NomFitxerIcs(EditLocal->text().trimmed());
    if (fitxer.isEmpty()) {
        marc().ui().missatge(TextLiteral(LitSenseNom));
        return false;
    }
    // A date refused: nothing written, an existing file untouched.
    const std::optional<QList<riCalItem>> items = DiesExportacio();
    if (!items) return false;
    if (QFileInfo::exists(fitxer) &&
        marc().ui().pregunta(TextLiteral(LitExportar), TextLiteral(LitJaExisteix) + QStringLiteral("\n") + fitxer,
                             {TextLiteral(LitSubstituir), TextLiteral(LitCancelar)}) != 1)
        return false;
    QString error;
    if (!TiCalPackage::WriteCalendarFile(*items, fitxer, TiCalPackage::CodiIdioma(marc().idioma), Rellotge(),
                                         &error)) {
        marc().ui().missatge(TextLiteral(LitNoEscrit) + QStringLiteral(": ") + fitxer + QStringLiteral("\n") + error);
        return false;
    }
    marc().ui().missatge(TextLiteral(LitCreat) + QLatin1Char(' ') +
                         QDir::toNativeSeparators(QFileInfo(fitxer).absolutePath() + QLatin1Char('/')));
    return true;
}
