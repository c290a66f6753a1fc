/*
 * Searches agents in the database and adds to each row what the query does not give: the state as
 * of today and today's shift with its colour. PrepararConsulta extends the base statement and
 * starts a new day and shift cache; LlegirValorsFila keeps the person's name in persona_, and
 * OmplirColumnesItem writes it, so the values must be read before the item is filled and cleared
 * before the next agent. Shifts come from the roster model in memory. The window's mode decides in
 * InicialitzarCriteris whether the panel shows all its criteria or a reduced set with few columns.
 */
#include "browser/RecercaAgents.h"
#include "ui_RecercaAgents.h"

#include "browser/PanellsModel.h"
#include "browser/Registre.h"
#include "common/Consulta.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/RutinesControl.h"
#include "controls/ValorsControls.h"
#include "data/Context.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/RellotgeServidor.h"
#include "roster/Grups.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

namespace {

// Module of the roster's shifts, of the persons and of the users.
constexpr int ModulTornsAvui = 3105;
constexpr int ModulPersones = 3002;
constexpr int ModulUsuaris = 30;

// Without the metadata in memory every module counts as enabled.
bool habilitat(int modul) { return !marc().memoria || marc().memoria->ModulHabilitat(modul); }
bool habilitatNoNul(int modul) { return modul != 0 && habilitat(modul); }

}  // namespace

TRecercaAgents::TRecercaAgents(TRegistre* finestra, QWidget* pare)
    : TPanelForm0(finestra, pare), ui_(std::make_unique<Ui::RecercaAgents>()) {
    auto* disseny = new QWidget(this);
    ui_->setupUi(disseny);
    PosarDissenyDades(disseny);
    EtiqCodi = ui_->EtiqCodi;
    EditCodi = ui_->EditCodi;
    EtiqCar = ui_->EtiqCar;
    ComboCarrecs = ui_->ComboCarrecs;
    PanelUnitat = ui_->PanelUnitat;
    EtiqUni = ui_->EtiqUni;
    ComboOrg = ui_->ComboOrg;
    PanelUsuari = ui_->PanelUsuari;
    EtiqUsu = ui_->EtiqUsu;
    EditUsr = ui_->EditUsr;
    BotoUsr = ui_->BotoUsr;
    PanelNom = ui_->PanelNom;
    EtiqNomP = ui_->EtiqNomP;
    EditNomP = ui_->EditNomP;
    CBAct = ui_->CBAct;
    CBInact = ui_->CBInact;
    colors_ = new TDelegatColorCella(this);
}

TRecercaAgents::~TRecercaAgents() = default;

void TRecercaAgents::FormCreate() {
    TPanelForm0::FormCreate();
    EtiqCodi->setText(TextLiteral(33203));
    EtiqCar->setText(TextLiteral(28629));
    EtiqUni->setText(TextLiteral(28674));
    EtiqUsu->setText(TextLiteral(90154));
    EtiqNomP->setText(TextLiteral(50002));
    CBAct->setText(TextLiteral(23044));
    CBInact->setText(TextLiteral(23050));
    LlibreRecerca->setTabText(LlibreRecerca->indexOf(FullDades), TextLiteral(50001));
    EtiqCar->hide();
    ComboCarrecs->hide();
    // Unknown until InicialitzarCriteris looks it up.
    columnaTorn_ = -1;
    // Active and inactive exclude each other.
    connect(CBAct, &QCheckBox::toggled, this, [this](bool marcat) {
        // Unchecking does not check the other, so both may be off; OmplirColumnesItem then filters
        // by neither state.
        if (marcat) CBInact->setChecked(false);
    });
    connect(CBInact, &QCheckBox::toggled, this, [this](bool marcat) {
        if (marcat) CBAct->setChecked(false);
    });
    connect(BotoUsr, &QPushButton::clicked, this, [this] { BotoUsrClick(); });
}

void TRecercaAgents::InicialitzarCriteris() {
    TPanelForm0::InicialitzarCriteris();
    // Counted one below the tree's own sections: a value of 3 paints section 4, and 0 would be the
    // main column, hence the lower limit of 1.
    columnaTorn_ = SeccioColumna(QStringLiteral("TorNom"));
    // The shift's colour paints its cell, in bold (never the main column's).
    if (Finestra && columnaTorn_ >= 1 && columnaTorn_ != 999)
        PosarDelegatColor(*Finestra->Arbre, colors_, columnaTorn_ + 1, seccioPintada_);
    // The full panel needs both mode 1 and an enabled list type; otherwise the person, user and
    // times criteria are hidden and the columns limited.
    const bool complet = Mode == 1 && habilitatNoNul(TipusLlista);
    // Set before ColumnesAplicades, which does nothing while the flag is false.
    limitarColumnes_ = !complet;
    ColumnesAplicades();
    PanelNom->setVisible(complet);
    BotoUsr->setVisible(complet);
    EditUsr->setVisible(complet);
    EtiqUsu->setVisible(complet);
    PanelUsuari->setVisible(complet);
    LlibreRecerca->setTabVisible(LlibreRecerca->indexOf(FullTemps), complet);
    if (QWidget* bevel = findChild<QWidget*>(QStringLiteral("Bevel2"))) bevel->setVisible(complet);
}

void TRecercaAgents::ColumnesAplicades() {
    if (!limitarColumnes_ || !Finestra) return;
    // At most four columns: the row numbers, the main one and two more,
    // whatever a saved layout shows.
    for (TArbreLlista* arbre : {Finestra->Arbre, Mode == 2 ? Finestra->ArbreSel : nullptr}) {
        if (!arbre) continue;
        // Sections 0 to 3 stay as the layout has them; in a tree of nine, 4 to 8 are hidden.
        for (int s = 4; s < arbre->NombreSeccions(); ++s) arbre->header()->setSectionHidden(s, true);
    }
}

QStringList TRecercaAgents::RegistrarColumnes() {
    return TPanelForm0::RegistrarColumnes() << QStringLiteral("GruNom") << QStringLiteral("CagNom");
}

void TRecercaAgents::PrepararConsulta() {
    TPanelForm0::PrepararConsulta();
    TParamConsulta& p = Consulta().Param;
    // Added to the fields the base class has already put in the same statement.
    p.Camps << QStringLiteral("detage.*") << QStringLiteral("#C(HumCog;#S;HumNom) Pers");
    // The agent with its record and the person linked from it; "detusr" is
    // passed but left out. With a person name typed the person leads.
    AfegirJoinsEnllas(p, {QStringLiteral("detage"), QStringLiteral("dethum"), QStringLiteral("detusr")},
                      {QStringLiteral("AgeId"), QStringLiteral("HumId"), QStringLiteral("UsrId")}, {}, {0, 2, 2},
                      {1, 1, 0}, {}, EditNomP->text().trimmed().isEmpty() ? 0 : 1);
    // Today, and the shifts of today worked out afresh for this statement
    // (a search, or the refresh of one agent). The colours stay: each agent
    // listed sets or clears its own, and the other rows keep theirs.
    avui_ = std::trunc(DataHoraActual());
    // The cache holds shifts for one day only, so it is emptied whenever avui_ is set anew;
    // otherwise a search after midnight could show yesterday's shifts.
    tornsAvui_.clear();
}

void TRecercaAgents::LlegirValorsFila(const TResultat& fila) {
    TPanelForm0::LlegirValorsFila(fila);
    // Once a name is held, further rows leave it alone until NetejarValorsFila empties it.
    if (!persona_.isEmpty()) return;
    persona_ = fila.Text(QStringLiteral("Pers")).trimmed();
    // A comma alone is what remains when both parts of the name are empty, and it counts as no
    // person.
    if (persona_ == QLatin1String(",")) persona_.clear();
}

void TRecercaAgents::NetejarValorsFila() { persona_.clear(); }

bool TRecercaAgents::Inactiu(int ageIna, TDateTime ageDin, TDateTime avui) {
    // Whole days are compared, so an agent whose AgeDin is the 10th at 15:00 is already inactive
    // on the 10th at 08:00. The date has no effect unless AgeIna is 1.
    return ageIna == 1 && std::trunc(avui) >= std::trunc(ageDin);
}

QString TRecercaAgents::TextEstat(int ageIna, TDateTime ageDin, TDateTime avui) {
    if (ageIna == 0) return TextLiteral(29025);
    // An agent marked inactive from a later day still gets the text of an active one, followed by
    // that date in brackets.
    return TextLiteral(Inactiu(ageIna, ageDin, avui) ? 29026 : 29025) + QStringLiteral(" (") +
           TextDataTipus(1, ageDin) + u')';
}

int TRecercaAgents::TornAvui(int agent) {
    // A stored 0 counts as an answer too, so an agent without a shift today is not looked up
    // again.
    if (const auto i = tornsAvui_.constFind(agent); i != tornsAvui_.cend()) return *i;
    int torn = 0;
    if (const TGrups* g = marc().grups) {
        if (avui_ <= 0) avui_ = std::trunc(DataHoraActual());
        // The range starts and ends on the same day, so only the front list matters, and of its
        // shifts the first one is taken.
        const TDiesTorns dies = g->TornsAgent(agent, false, false, ModulTornsAvui, avui_, avui_);
        if (!dies.empty() && !dies.front().isEmpty()) torn = dies.front().first();
    }
    tornsAvui_.insert(agent, torn);
    return torn;
}

void TRecercaAgents::OmplirColumnesItem(const TResultat& fila) {
    const int id = fila.Enter(QStringLiteral("RRegId"));
    // An agent already in the tree is skipped before any shift is worked out for it.
    if (ExisteixItem(id)) return;
    const int ageIna = fila.Enter(QStringLiteral("AgeIna"));
    const TDateTime ageDin = fila.DataHora(QStringLiteral("AgeDin"));
    if (avui_ <= 0) avui_ = std::trunc(DataHoraActual());
    // The state depends on today's date as well as on AgeIna, so the two boxes are applied here,
    // row by row, to the computed result.
    const bool inactiu = Inactiu(ageIna, ageDin, avui_);
    if (CBAct->isChecked() && inactiu) return;
    if (CBInact->isChecked() && !inactiu) return;
    TNouItem item;
    const QString numero = OmplirItem(item, fila);
    PosarTextColumna(item, QStringLiteral("AgeCod"), fila.Text(QStringLiteral("AgeCod")));
    if (habilitat(ModulPersones)) PosarTextColumna(item, QStringLiteral("Pers"), persona_);
    const int torn = TornAvui(id);
    // Removed first, so that an agent whose shift is gone or has no colour does not keep the
    // earlier one when its row is refreshed.
    colors_->Colors.remove(id);
    if (torn > 0 && marc().grups) {
        PosarTextColumna(item, QStringLiteral("TorNom"), marc().grups->Torns()->Abreviatura(torn));
        if (const TTorn* t = marc().grups->Torn(torn); t && t->TorCol != 0) colors_->Colors.insert(id, aQColor(t->TorCol));
    }
    PosarTextColumna(item, QStringLiteral("AgeIna"), TextEstat(ageIna, ageDin, avui_));
    PosarTextColumna(item, QStringLiteral("RegNum"), numero);
    // The user table is left out of the joins, so the cell is filled with an empty text.
    if (habilitat(ModulUsuaris)) PosarTextColumna(item, QStringLiteral("UsrCod"), QString());
    PosarTextColumna(item, QStringLiteral("RegCre"), TextDataHoraLlista(fila.DataHora(QStringLiteral("RRegCre"))));
    EstilItem(item);
    AfegirFila(std::move(item));
}

void TRecercaAgents::MostrarUsuari(int usuari) {
    QString codi;
    if (usuari > 0) {
        TConsulta q(marc().connexio.get());
        q.Param.Camps << QStringLiteral("UsrCod");
        q.Param.Taules << QStringLiteral("detusr");
        q.Param.Condicions << QStringLiteral("UsrId = :_UsrId");
        q.AfegirParametre(QStringLiteral("_UsrId"), QString::number(usuari), QLatin1Char('I'));
        // The code stays empty when the query fails or finds no row; the field is then still
        // locked, because that depends on the id alone.
        if (q.Executar() && q.Resultat() && !q.Resultat()->Eof()) codi = q.Resultat()->Text(QStringLiteral("UsrCod"));
    }
    if (usuari > 0) {
        ValorsControlsDinamics(EditUsr, codi, 0);
        EditUsr->setReadOnly(true);
    } else {
        // Without a user the field is emptied and opened for typing again.
        PosarValorControl(EditUsr, QString(), 0);
        EditUsr->setReadOnly(false);
    }
}

void TRecercaAgents::BotoUsrClick() {
    // The user of the link criterion: one record of the link type's list.
    try {
        TriarEnllas(BotoUsr, 1, QLatin1Char('D'));
        // No result and an empty list are treated alike, as no user; of several ids only the first
        // is shown.
        const std::optional<QList<int>> triats = IdsTriatsBoto(BotoUsr);
        MostrarUsuari(triats && !triats->isEmpty() ? triats->first() : 0);
    } catch (const std::exception&) {
        // A failure while choosing leaves the field as if nobody had been chosen, empty and open
        // for typing.
        MostrarUsuari(0);
    }
}
