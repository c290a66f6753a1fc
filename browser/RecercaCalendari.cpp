/*
 * Searches the calendar records and turns each result row into a list item. PrepararConsulta
 * extends the query that the base panel has started with the calendar table, its record and a
 * visibility condition. OmplirColumnesItem then builds one item from one row of that query,
 * reading the joined record's fields under the alias prefix R.
 */
#include "browser/RecercaCalendari.h"
#include "ui_RecercaCalendari.h"

#include "browser/PanellsModel.h"
#include "common/Consulta.h"
#include "controls/RutinesControl.h"
#include "data/Literals.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

TRecercaCalendari::TRecercaCalendari(TRegistre* finestra, QWidget* pare)
    : TPanelForm0(finestra, pare), ui_(std::make_unique<Ui::RecercaCalendari>()) {
    auto* disseny = new QWidget(this);
    ui_->setupUi(disseny);
    PosarDissenyDades(disseny);
    EtiqNom = ui_->EtiqNom;
    EditNom = ui_->EditNom;
}

TRecercaCalendari::~TRecercaCalendari() = default;

void TRecercaCalendari::FormCreate() {
    TPanelForm0::FormCreate();
    LlibreRecerca->setTabText(LlibreRecerca->indexOf(FullDades), TextLiteral(28250));
}

void TRecercaCalendari::PrepararConsulta() {
    TPanelForm0::PrepararConsulta();
    TParamConsulta& p = Consulta().Param;
    p.Camps << QStringLiteral("detcal.*");
    // Taules, Alies and CampsUnio run in parallel: detcal has no alias and joins on CalId, reg is
    // R and joins on RegId.
    p.Taules << QStringLiteral("detcal") << QStringLiteral("reg");
    p.Alies << QString() << QStringLiteral("R");
    p.CampsUnio << QStringLiteral("CalId") << QStringLiteral("RegId");
    p.Unions << QStringLiteral("I0011");
    // Only the calendars the lists show.
    p.Condicions << QStringLiteral("CalVis=0");
}

void TRecercaCalendari::OmplirColumnesItem(const TResultat& fila) {
    if (ExisteixItem(fila.Enter(QStringLiteral("RRegId")))) return;
    TNouItem item;
    const QString numero = OmplirItem(item, fila);
    // The literal's text comes first; CalNom from the row is the fallback when that text is empty.
    QString nom = TextLiteral(fila.Enter(QStringLiteral("CalLit")));
    if (nom.isEmpty()) nom = fila.Text(QStringLiteral("CalNom"));
    PosarTextColumna(item, QStringLiteral("CalNom"), nom);
    PosarTextColumna(item, QStringLiteral("RegNum"), numero);
    PosarTextColumna(item, QStringLiteral("RegCre"), TextDataHoraLlista(fila.DataHora(QStringLiteral("RRegCre"))));
    EstilItem(item);
    AfegirFila(std::move(item));
}
