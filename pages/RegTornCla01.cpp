/*
 * Edits one shift class. A load blanks the controls and then fills them from the row; a save
 * writes the row through the base page and updates the roster model after the commit. The colour
 * is held twice, as the palette of PanelTclCol, which the user sees, and as text in the hidden
 * EditTclCol, which LlegirValors turns into the saved number. The fixed identifier is read back
 * from EditTclIdf by idf(), so that field must be filled before the state, buttons or checks
 * depend on it.
 */
#include "pages/RegTornCla01.h"

#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Contenidors.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "pages/NomLiteral.h"
#include "pages/RegTorn01.h"
#include "records/DetallRegistre.h"
#include "records/RegExt.h"
#include "roster/Grups.h"

#include "ui_RegTornCla01.h"

namespace {
int enter(const QString& text) { return text.trimmed().toInt(); }
}  // namespace

// The ui object lasts only for this constructor, so the other methods find the controls by object
// name.
TRegTornCla01::TRegTornCla01(QWidget* pare) : TReg(pare) {
    auto* disseny = new QWidget;
    Ui::RegTornCla01 ui;
    ui.setupUi(disseny);
    QObject::connect(ui.BotoTclCol, &QAbstractButton::clicked, this, [this] { BotoTclColClick(); });
    QObject::connect(ui.BotoTclLit, &QAbstractButton::clicked, this, [this] { BotoTclLitClick(); });
    ui.EditTclLit->Events.alSortir = [this](QWidget*) { EditTclLitExit(); };
    InstallarDisseny(disseny);
}

void TRegTornCla01::FormCreate() {
    TReg::FormCreate();
    if (auto* w = findChild<QWidget*>(QStringLiteral("PanelDisseny"))) w->hide();
    if (auto* s = findChild<TSpinEdit*>(QStringLiteral("SpinTclOrd"))) s->setRange(0, 100);
    if (auto* e = findChild<QLabel*>(QStringLiteral("EtiqDis"))) e->setText(TextLiteral(29911));
    if (auto* c = findChild<QCheckBox*>(QStringLiteral("CheckTclIna"))) c->setText(TextLiteral(530002));
    if (auto* p = findChild<QWidget*>(QStringLiteral("PanelTclCol"))) p->setMaximumWidth(60);
}

// An empty or non-numeric field gives 0, the same as a class without a fixed identifier.
int TRegTornCla01::idf() const {
    auto* e = findChild<QLineEdit*>(QStringLiteral("EditTclIdf"));
    return e ? enter(e->text()) : 0;
}

void TRegTornCla01::posarColor(int color) {
    TRegTorn01::PintarPanellColor(findChild<QWidget*>(QStringLiteral("PanelTclCol")), color);
}

void TRegTornCla01::CarregarRegistre() {
    TReg::CarregarRegistre();
    auto* col = findChild<TEdit*>(QStringLiteral("EditTclCol"));
    // The defaults go in before the row is read, so a new class starts white, with order 0 and no
    // identifier left from a record shown before.
    if (col) col->setText(QStringLiteral("$FFFFFF"));
    if (auto* e = findChild<TEdit*>(QStringLiteral("EditTclIdf"))) e->clear();
    if (auto* s = findChild<TSpinEdit*>(QStringLiteral("SpinTclOrd"))) s->setValue(0);
    if (!Element) return;
    if (Element->RegId > 0) {
        TConsulta* q = ObrirFilaRegistre();
        if (!q) return;
        TResultat* r = q->Resultat();
        for (const char* nom : {"EditTclNom", "EditTclAlt", "CheckTclIna", "SpinTclOrd"}) OmplirCampConsulta(q, QLatin1String(nom));
        // Read by hand, since the column holds a number and the field holds text; panel and text
        // are set from the same value.
        const int color = r->Enter(QStringLiteral("TclCol"));
        posarColor(color);
        if (col) col->setText(TRegTorn01::TextColor(color));
        for (const char* nom : {"EditTclIdf", "EditTclLit"}) OmplirCampConsulta(q, QLatin1String(nom));
        bool guarda = false;
        NomDeLiteral(findChild<QLineEdit*>(QStringLiteral("EditTclLit")), findChild<QLineEdit*>(QStringLiteral("EditTclNom")), guarda);
        // Only now, with EditTclIdf filled, can the state see a fixed identifier and lock the
        // inactive box.
        ActualitzarEstat();
        FinalitzarCarrega();
        return;
    }
    posarColor(0xFFFFFF);
    ActualitzarEstat();
    FinalitzarCarrega();
}

void TRegTornCla01::ActualitzarEstat() {
    TReg::ActualitzarEstat();
    const bool edicio = Element && (Element->Mode == 1 || Element->Mode == 2);
    if (auto* b = findChild<QWidget*>(QStringLiteral("BotoTclCol"))) b->setEnabled(edicio);
    if (auto* b = findChild<QWidget*>(QStringLiteral("BotoTclLit"))) b->setEnabled(true);
    if (auto* e = findChild<QWidget*>(QStringLiteral("EditTclCol"))) e->hide();
    // The box is cleared as well as disabled, so a mark loaded from the row does not stay on such
    // a class.
    if (idf() != 0)
        if (auto* c = findChild<QCheckBox*>(QStringLiteral("CheckTclIna"))) {
            c->setChecked(false);
            c->setEnabled(false);
        }
}

void TRegTornCla01::AjustarBotonsHoste() {
    TReg::AjustarBotonsHoste();
    if (idf() != 0) TRegTorn01::AmagarBotonsFixos(Hoste);
}

bool TRegTornCla01::ComprovarDades(int& indexCamp, QString& missatge) {
    indexCamp = -1;
    missatge.clear();
    const TGrups* g = marc().grups;
    // Identifier 0 is not checked and may repeat; from 1 up it is refused when the model finds a
    // class for it. Without a roster model the check passes.
    if (idf() >= 1 && g && g->Torns() && g->Torns()->ClassePerIdf(idf(), Element ? Element->RegId : 0)) {
        missatge = TextLiteral(29912);
        indexCamp = Ext ? Ext->IndexCamp(QStringLiteral("EditTclIdf")) : -1;
        return false;
    }
    return true;
}

void TRegTornCla01::LlegirValors() {
    TReg::LlegirValors();
    // The colour column is a number: "$" and hexadecimal on the page.
    const int camp = Ext ? Ext->IndexCamp(QStringLiteral("EditTclCol")) : -1;
    // Replaces the text read by the base with its decimal value: "$FFFFFF" becomes 16777215.
    if (auto* e = findChild<QLineEdit*>(QStringLiteral("EditTclCol")); e && camp >= 0)
        Ext->PosarValor(camp, QString::number(TRegTorn01::ValorColor(e->text())));
}

bool TRegTornCla01::DesarRegistre() {
    if (!Element) return false;
    // Kept before the base save, which can change RegId: the model drops the class under the old
    // identifier and loads it under the new one.
    const int anterior = Element->RegId;
    if (!TReg::DesarRegistre()) return false;
    const int id = Element->RegId;
    auto* ina = findChild<QCheckBox*>(QStringLiteral("CheckTclIna"));
    const bool inactiva = ina && ina->isChecked();
    // The lambda holds copies and not the page, so the page need not be alive when the change
    // ends. An unconfirmed change leaves the model as it was, and an inactive class is taken out
    // without being loaded again.
    DespresTransaccio([anterior, id, inactiva](bool confirmat) {
        TGrups* g = marc().grups;
        if (!confirmat || !g || !g->Torns()) return;
        g->Torns()->TreureClasse(anterior);
        if (!inactiva) g->Torns()->CarregarUn(id);
        g->MarcarCanvi();
    });
    return true;
}

void TRegTornCla01::BotoTclColClick() {
    auto* p = findChild<QWidget*>(QStringLiteral("PanelTclCol"));
    const std::optional<int> color =
        TRegTorn01::TriarColor(this, p ? deQColor(p->palette().color(QPalette::Window)) : 0xFFFFFF);
    if (!color) return;
    posarColor(*color);
    // The save reads this text and not the panel, so a colour set only on the panel would be lost.
    if (auto* e = findChild<TEdit*>(QStringLiteral("EditTclCol"))) e->setText(TRegTorn01::TextColor(*color));
}

void TRegTornCla01::EditTclLitExit() {
    bool guarda = false;
    NomDeLiteral(findChild<QLineEdit*>(QStringLiteral("EditTclLit")), findChild<QLineEdit*>(QStringLiteral("EditTclNom")), guarda);
    ActualitzarEstat();
}

void TRegTornCla01::BotoTclLitClick() {
    bool guarda = false;
    TriarLiteral(*this, findChild<QLineEdit*>(QStringLiteral("EditTclLit")), findChild<QLineEdit*>(QStringLiteral("EditTclNom")),
                 guarda);
    ActualitzarEstat();
}
