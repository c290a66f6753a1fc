/*
 * Searches the person records and shows each one with its address. The constructor spreads one
 * design over three tabs. PrepararConsulta joins the person, record and address tables, and
 * OmplirColumnesItem turns a result row into an item, using the items of the criteria combos to
 * translate stored codes into text. When the list is embedded as a link list, InicialitzarCriteris
 * also decides from the link type whether the in-place combo column gets a value list or is
 * hidden.
 */
#include "browser/RecercaPersones.h"
#include "ui_RecercaPersones.h"

#include "browser/PanellsModel.h"
#include "browser/Registre.h"
#include "common/Cadenes.h"
#include "common/Consulta.h"
#include "controls/Combos.h"
#include "controls/RutinesControl.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/ElementsLlistes.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/TaulaCfg.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Answers false when no configuration is loaded; a value of the NOMS entry other than the text 1
// also counts as off.
bool nomsMajuscules() {
    const TTaulaCfg* cfg = marc().taulaCfg.get();
    return cfg && cfg->Valor(3002, QStringLiteral("NOMS")) == QLatin1String("1");
}

}  // namespace

TRecercaPersones::TRecercaPersones(TRegistre* finestra, QWidget* pare)
    : TPanelForm0(finestra, pare), ui_(std::make_unique<Ui::RecercaPersones>()) {
    auto* disseny = new QWidget(this);
    ui_->setupUi(disseny);
    PosarDissenyDades(ui_->DissenyDades);
    FullPersona3 = AfegirPagina(QStringLiteral("FullPersona3"), QString());
    FullPersona3->layout()->addWidget(ui_->DissenyPersona3);
    FullPersona2 = AfegirPagina(QStringLiteral("FullPersona2"), QString());
    FullPersona2->layout()->addWidget(ui_->DissenyPersona2);
    // The three design blocks have been moved to their pages by now. Qt deletes children with
    // their parent, so a block still inside disseny here would be destroyed and the pointers taken
    // below would dangle.
    delete disseny;
    EditNom = ui_->EditNom;
    EditDNI = ui_->EditDNI;
    ComboSexe = ui_->ComboSexe;
    ComboOrigenPer = ui_->ComboOrigenPer;
    ComboSitu = ui_->ComboSitu;
    ComboHumTip = ui_->ComboHumTip;
    EditAdrNom = ui_->EditAdrNom;
    EditAdrCod = ui_->EditAdrCod;
    ComboAdrZona = ui_->ComboAdrZona;
    EditAdrPob = ui_->EditAdrPob;
    ComboAdrProv = ui_->ComboAdrProv;
    EditAdrTel = ui_->EditAdrTel;
    ComboOrigen = ui_->ComboOrigen;
    EditNaixLloc = ui_->EditNaixLloc;
    ComboNaixProv = ui_->ComboNaixProv;
    EditNomPare = ui_->EditNomPare;
    EditNomMare = ui_->EditNomMare;
    ComboSitu->setEditable(false);
}

TRecercaPersones::~TRecercaPersones() = default;

void TRecercaPersones::FormCreate() {
    TPanelForm0::FormCreate();
    const struct {
        QLabel* etiqueta;
        int literal;
    } textos[] = {{ui_->EtiqNom, 50002},     {ui_->EtiqDNI, 50004},      {ui_->EtiqSexe, 50005},
                  {ui_->EtiqOrigPer, 50021}, {ui_->EtiqSitu, 90147},     {ui_->EtiqHumTip, 28621},
                  {ui_->EtiqAdrNom, 50009},  {ui_->EtiqAdrCod, 70017},   {ui_->EtiqAdrZona, 50018},
                  {ui_->EtiqAdrPob, 50015},  {ui_->EtiqAdrProv, 50017},  {ui_->EtiqAdrTel, 50007},
                  {ui_->EtiqOrigen, 50021},  {ui_->EtiqNaixLloc, 90568}, {ui_->EtiqNaixProv, 50017},
                  {ui_->EtiqNomPare, 50054}, {ui_->EtiqNomMare, 50055}};
    for (const auto& t : textos) t.etiqueta->setText(TextLiteral(t.literal));
    LlibreRecerca->setTabText(LlibreRecerca->indexOf(FullDades), TextLiteral(50001));
    LlibreRecerca->setTabText(LlibreRecerca->indexOf(FullPersona3), TextLiteral(7004));
    LlibreRecerca->setTabText(LlibreRecerca->indexOf(FullPersona2), TextLiteral(50060));
    ui_->EtiqAdrZona->hide();
    ComboAdrZona->hide();
    ui_->EtiqOrigen->hide();
    ComboOrigen->hide();
    // Only the data page shows.
    for (QWidget* full : {FullTemps, FullArbre, FullNotes, FullPersona2, FullPersona3})
        LlibreRecerca->setTabVisible(LlibreRecerca->indexOf(full), false);
}

QStringList TRecercaPersones::RegistrarColumnes() {
    // TRegistre::ConstruirColumnes passes these names to ColumnesLlista as the excluded ones, on
    // top of those the base panel gives.
    return TPanelForm0::RegistrarColumnes() << QStringLiteral("LocAdrZona") << QStringLiteral("LocOrig");
}

void TRecercaPersones::PrepararConsulta() {
    TPanelForm0::PrepararConsulta();
    TParamConsulta& p = Consulta().Param;
    p.Camps << QStringLiteral("dethum.*") << QStringLiteral("detloc.*");
    p.Taules << QStringLiteral("dethum") << QStringLiteral("reg") << QStringLiteral("detloc");
    // One entry per table, in the order of Taules: only reg has an alias, R, which is why its
    // fields are read below as RRegId and RRegCre.
    p.Alies << QString() << QStringLiteral("R") << QString();
    p.CampsUnio << QStringLiteral("HumId") << QStringLiteral("RegId") << QStringLiteral("LocId");
    // The person's record, and its address row when it has one.
    p.Unions << QStringLiteral("I0011") << QStringLiteral("L0022");
}

// Several link keys share one value list: 3033, 2124 and 2129 lead to 4007000, 3043 leads to
// 2008000, and the rest give 0, which InicialitzarCriteris takes as no in-place combo.
int TRecercaPersones::LlistaAtribut(int clauVincle) {
    switch (clauVincle) {
        case 3033:
        case 2124:
        case 2129: return 4007000;
        case 3043: return 2008000;
        default: return 0;
    }
}

// Derives the caption from the list rather than from the key, so keys with the same list share a
// caption: 2124 gives 4007000 and from it literal 28055, while 3043 gives 90513.
int TRecercaPersones::TitolAtribut(int clauVincle) {
    const int llista = LlistaAtribut(clauVincle);
    return llista == 4007000 ? 28055 : llista == 2008000 ? 90513 : 0;
}

void TRecercaPersones::InicialitzarCriteris() {
    TPanelForm0::InicialitzarCriteris();
    if (!Finestra || !Finestra->Arbre) return;
    const int clau = Element ? Element->TipusVincle : 0;
    const int llista = LlistaAtribut(clau);
    TArbreLlista* arbre = Finestra->Arbre;
    TArbreLlista* sel = Finestra->ArbreSel && Finestra->ArbreSel->isVisible() ? Finestra->ArbreSel : nullptr;
    if (llista > 0) {
        ActivarLlistaAuxiliar();
        // A default item goes in ahead of the list's elements, so the combo has one entry even
        // when elementsLlista finds no list.
        QList<TItemCombo> items{TItemCombo{}};
        if (const TElementsLlista* e = elementsLlista(llista))
            for (const TElementsLlista::Element& el : e->elements) items << TItemCombo{el.text, el.elem.id};
        arbre->PosarItemsCombo(items);
        for (int s = 1; s < arbre->NombreSeccions(); ++s)
            if (TColumnaArbre* c = arbre->Columna(s); c && c->ColCmb == 1) {
                c->Titol = TextLiteral(TitolAtribut(clau));
                // The title was written straight into the column data, so the model has announced
                // nothing; this signal makes the header read and paint it again.
                Q_EMIT arbre->model()->headerDataChanged(Qt::Horizontal, s, s);
            }
        return;
    }
    // Without a value list the combo columns have nothing to offer and are hidden. Section 0 is
    // left out, and the second tree is touched only when it is on screen and has that section.
    for (int s = 1; s < arbre->NombreSeccions(); ++s) {
        const TColumnaArbre* c = arbre->Columna(s);
        if (!c || c->ColCmb != 1) continue;
        arbre->header()->setSectionHidden(s, true);
        if (sel && s < sel->NombreSeccions()) sel->header()->setSectionHidden(s, true);
    }
}

void TRecercaPersones::OmplirColumnesItem(const TResultat& fila) {
    if (ExisteixItem(fila.Enter(QStringLiteral("RRegId")))) return;
    TNouItem item;
    const QString numero = OmplirItem(item, fila);
    QString cognom = fila.Text(QStringLiteral("HumCog")), nom = fila.Text(QStringLiteral("HumNom"));
    if (nomsMajuscules()) {
        cognom = MajusculesSenseAccents(cognom);
        nom = MajusculesSenseAccents(nom);
    }
    const auto posar = [this, &item](const char* columna, const QString& text) {
        PosarTextColumna(item, QLatin1String(columna), text);
    };
    posar("HumCog", cognom);
    posar("HumNom", nom);
    posar("RegNum", numero);
    posar("HumDNI", fila.Text(QStringLiteral("HumDNI")));
    posar("HumSexe", CercarElementCombo(ComboSexe, fila.Text(QStringLiteral("HumSexe"))));
    posar("HumSit", CercarElementCombo(ComboSitu, fila.Text(QStringLiteral("HumSit"))));
    posar("HumNaixDat",
          TextDataTipus(fila.Enter(QStringLiteral("HumNaixDax")), fila.DataHora(QStringLiteral("HumNaixDat"))));
    posar("HumOrig", CercarElementCombo(ComboOrigenPer, fila.Text(QStringLiteral("HumOrig"))));
    posar("LocAdrNom", TextAdreca(ComboAdrProv, fila, QLatin1Char('C')));
    posar("LocAdrPob", fila.Text(QStringLiteral("LocAdrPob")));
    // The row holds a code, and the combo's items supply its text. ComboAdrProv has to be filled
    // for this even though its page is hidden.
    posar("LocAdrProv", CercarElementCombo(ComboAdrProv, fila.Text(QStringLiteral("LocAdrProv"))));
    posar("LocAdrTel", TextTelefons(fila.Text(QStringLiteral("LocAdrTel"))));
    posar("RegCre", TextDataHoraLlista(fila.DataHora(QStringLiteral("RRegCre"))));
    EstilItem(item);
    AfegirFila(std::move(item));
}
