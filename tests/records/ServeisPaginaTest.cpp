// The base record page's services on real pages in a page control: the
// second page of the card's record takes the first page's links without a
// read, sub-pages of single links reload (or the user keeps his changes),
// fixed fields lock their controls (a date and its erase button), stored
// defaults of event 17, and the literal chooser through the list services.

#include "../controls/BaseControls.h"
#include "LlistesMudes.h"

#include "controls/Botons.h"
#include "controls/ArbreModul.h"
#include "controls/Combos.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/OmplirControls.h"
#include "data/Cmp.h"
#include "data/MemoriaMetadades.h"
#include "data/DefElement.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/VinclesRelacio.h"
#include "records/ChildForm.h"
#include "records/Reg.h"
#include "records/RegExt.h"
#include "records/ServeisLlistes.h"
#include "records/ValorsDefecte.h"

#include <QFormLayout>
#include <QTabWidget>

namespace {

// Exercises the base page's services for links, fixed fields, defaults and choosers on pages
// opened in one tab widget. The collaborators are test classes: UiProva answers questions from
// resposta and keeps their text, PaginaServeis counts reloads and reports changes on demand, and
// LlistesProva returns prepared choices. A test opens pages with pagina, adds descriptors where it
// needs them, and then calls CarregarVincles or clicks, since both work on the descriptors already
// in Relacions. SetUp links records 95003 and 95004 in both directions, and results are checked in
// the pages as well as in the database.
class UiProva : public TInterficieUsuari {
public:
    void cursorOcupat(bool) override {}
    // The answer is the number of the button, counted from 1, and the question's text is kept so
    // that a test can count how often the user was asked.
    int pregunta(const QString&, const QString& text, const QStringList&) override {
        preguntes << text;
        return resposta;
    }
    void missatge(const QString& text) override { missatges << text; }
    void progres(const QString&, int) override {}
    int resposta = 1;
    QStringList preguntes, missatges;
};

// A record page whose hooks are probes: a reload only raises a counter and reads no record,
// unsaved changes are a flag the test sets, and each changed link control is logged in order.
class PaginaServeis : public TReg {
public:
    explicit PaginaServeis(const QString& classe) : classe_(classe) {}
    // The name comes from the constructor, so this one C++ class can open as whichever page class
    // the field definitions are looked up for.
    QString NomClasse() const override { return classe_; }
    void CarregarRegistre() override { ++carregues; }
    bool HiHaCanvis() override { return canvis; }
    void VincleCanviat(QWidget* control) override { canviats << control; }
    QList<QWidget*> canviats;
    int carregues = 0;
    bool canvis = false;

private:
    QString classe_;
};

// The lambda holds its own copy of the class name, because it is called after this function has
// returned. FormCreate runs before the page is handed over, so the caller receives it already
// created.
TFabricaPagina fabrica(const QString& classe) {
    return [classe](TFormSheet*) -> TChildForm* {
        auto* p = new PaginaServeis(classe);
        p->FormCreate();
        return p;
    };
}

class ServeisPaginaTest : public ProvaControls {
protected:
    void SetUp() override {
        ProvaControls::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        marc_.posarUi(&ui_);
        // Two records and two links between them, one leaving 95003 with type 3058 and one
        // arriving at it with type 3057. Seen from 95003, both lead to 95004.
        exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (95003,3034,'A','C3')",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (95004,3034,'A','C4')",
              "INSERT INTO xno (XnoXfi,XnoOri,XnoDst,XnoEst,XnoOrd) VALUES (3058,95003,95004,0,1)",
              "INSERT INTO xno (XnoXfi,XnoOri,XnoDst,XnoEst,XnoOrd) VALUES (3057,95004,95003,0,1)"});
    }
    PaginaServeis* pagina(const QString& classe, int registre, int element, int pare = -1) {
        auto* d = new TDefElement;
        d->RegId = registre, d->Modul = 3034, d->IdElement = element, d->IdElementPare = pare;
        // The cast is valid because the factory passed here creates nothing but PaginaServeis. A
        // pare of -1 leaves the page without a parent element.
        return static_cast<PaginaServeis*>(ObrirFormulariFill(fabrica(classe), &pagines_, classe, d));
    }
    // A nonzero rev makes the descriptor a reversed one and also replaces its id. The assertion
    // returns from this helper only, so after a failure the test goes on without the descriptor.
    static void descriptor(TReg* p, int tipus, int rev = 0) {
        auto r = std::make_unique<DefRelacio>();
        ASSERT_TRUE(OmplirDefRelacio(*r, tipus));
        r->XfiRev = rev;
        if (rev) r->XfiId = rev;
        p->Relacions.push_back(std::move(r));
    }
    UiProva ui_;
    QTabWidget pagines_;
};

TEST_P(ServeisPaginaTest, SecondPageOfTheRecordReadsNothing) {
    PaginaServeis* primera = pagina("TRegProvaServeisA", 95003, 0);
    PaginaServeis* segona = pagina("TRegProvaServeisB", 95003, 0);
    ASSERT_TRUE(primera && segona);
    // Both pages get the same descriptors in the same order, so index 0 is the outgoing 3058 and
    // index 1 the reversed 3057 on either page.
    for (TReg* p : {static_cast<TReg*>(primera), static_cast<TReg*>(segona)}) {
        descriptor(p, 3058);
        descriptor(p, 3057, 3057);
    }
    // The order is the point of the test: the first page must have read its links before the
    // second, on the same record and element, can take them over with a read count of 0.
    primera->CarregarVincles();
    segona->CarregarVincles();
    EXPECT_EQ(primera->LecturesVincles, 1);
    EXPECT_EQ(segona->LecturesVincles, 0);
    EXPECT_EQ(segona->LlistaElementsVincle(0), QList<int>{95004});
    EXPECT_EQ(segona->LlistaElementsVincle(1), QList<int>{95004});
    EXPECT_TRUE(segona->TeVincleInvers(3057));
    EXPECT_FALSE(segona->TeVincleInvers(3058));
    // A tag is 5000000 plus the descriptor's index: 5000000 is the first, 5000001 the second.
    // 5000002 is past the end and gives -1, and 6000000 gives no descriptor.
    EXPECT_EQ(segona->VincleActual(5000000), 95004);
    EXPECT_EQ(segona->VincleActual(5000002), -1);
    EXPECT_EQ(segona->DescriptorPerTag(6000000), nullptr);
    EXPECT_EQ(segona->DescriptorPerTag(5000001), segona->Relacions[1].get());
    // Record 95004 is reached through both descriptors, yet it appears once in the module's list.
    EXPECT_EQ(segona->IdsVinculatsModul(3034), QList<int>{95004});
    // A page of another element reads its own.
    PaginaServeis* altra = pagina("TRegProvaServeisC", 95003, 1, 0);
    altra->CarregarVincles();
    EXPECT_EQ(altra->LecturesVincles, 1);
}

TEST_P(ServeisPaginaTest, SubPageOfASingleLinkAsksBeforeLosingChanges) {
    PaginaServeis* mare = pagina("TRegProvaServeisA", 95003, 0);
    PaginaServeis* filla = pagina("TRegProvaServeisB", 0, 1, 0);
    descriptor(mare, 3058);
    // Turns the descriptor into the single link this test is about; it has to be done before
    // CarregarVincles.
    mare->Relacions[0]->XfiCon.clear();
    mare->Relacions[0]->XfiNum = 1;
    filla->Element->TipusVincle = 3058;
    mare->CarregarVincles();
    // The link entry exists only after the load, so it is marked as fixed here. The mark reappears
    // below as VinclesFixats on the sub-page.
    mare->Relacions[0]->Vincles.front()->XnoFix = 1;
    filla->Element->Mode = 2;
    filla->canvis = true;
    // The second button keeps the sub-page's changes.
    ui_.resposta = 2;
    // False tells the caller that the user held on to the sub-page: one question was asked,
    // nothing was reloaded, and its record is still 0.
    EXPECT_FALSE(mare->ActualitzarSubpaginesVincle());
    EXPECT_EQ(ui_.preguntes.size(), 1);
    EXPECT_EQ(filla->carregues, 0);
    EXPECT_EQ(filla->Element->RegId, 0);
    // The first reloads it on the linked record.
    ui_.resposta = 1;
    EXPECT_TRUE(mare->ActualitzarSubpaginesVincle());
    EXPECT_EQ(filla->carregues, 1);
    // The reload moves the sub-page from record 0 to 95004, the record the parent's link leads to.
    EXPECT_EQ(filla->Element->RegId, 95004);
    EXPECT_EQ(filla->Element->VinclesFixats, 1);
    // Without changes nothing is asked.
    filla->canvis = false;
    EXPECT_TRUE(mare->ActualitzarSubpaginesVincle());
    // Two questions in all, one for the refusal and one for the acceptance; the third call added
    // none.
    EXPECT_EQ(ui_.preguntes.size(), 2);
}

TEST_P(ServeisPaginaTest, FixedDateIsReadOnlyWithItsEraseButtonDisabled) {
    PaginaServeis* p = pagina("TRegPersona01", 95003, 0);
    p->Ext = std::make_unique<TRegExt>("TRegPersona01");
    auto* data = new TDateTimePicker(TSelectorDataHora::Tipus::Data, p);
    data->setObjectName("DataExp");
    data->setValor(46000);
    auto* esborrar = new TButton(p);
    auto* dni = new TEdit(p);
    dni->setObjectName("EditDNI");
    // The positions matter: the picker is component 0, its erase button 1 and the text field 2.
    // The button refers to its picker by that index.
    p->Components = {data, esborrar, dni};
    esborrar->Tag = 0;  // the picker's component index
    // A link of type 1013 from a field to the record marks the field as fixed. It must be in the
    // table before CarregarVincles, because FixarCampsCarregats works from what was loaded.
    exec({"INSERT INTO xno (XnoXfi,XnoOri,XnoDst,XnoEst,XnoOrd) VALUES (1013,1014,95003,0,1)"});
    p->CarregarVincles();
    p->FixarCampsCarregats();
    EXPECT_FALSE(data->isEnabled());
    // Locking leaves the value in place, and the field with no such link stays editable.
    EXPECT_EQ(data->valor(), 46000);
    EXPECT_FALSE(esborrar->isEnabled());
    EXPECT_TRUE(dni->isEnabled());
    EXPECT_FALSE(dni->isReadOnly());
    // The picture: the three controls in a panel of their own (the page's
    // own design has its layout already), the date locked, its "X" disabled.
    auto* panell = new QWidget(p, Qt::Window);
    auto* disseny = new QFormLayout(panell);
    // Adding a row moves the control from the page to the panel. The two checks after show confirm
    // that neither the new parent nor showing it enables the locked controls again.
    disseny->addRow("DataExp", data);
    disseny->addRow("X", esborrar);
    disseny->addRow("EditDNI", dni);
    esborrar->setText("X");
    panell->resize(360, 120);
    panell->show();
    EXPECT_FALSE(data->isEnabled());
    EXPECT_FALSE(esborrar->isEnabled());
    DesarPantalla(panell, "ServeisPagina_DataFixada");
}

TEST_P(ServeisPaginaTest, DefaultValuesEditingStoresEveryMarkedField) {
    // Marks the two fields for stored defaults in the database. The definitions in memory were
    // loaded earlier, so they have to be read again before the page uses them.
    exec({"UPDATE cmp SET CmpDex=1 WHERE CmpId IN (1011,1013)"});
    QString error;
    ASSERT_TRUE(CarregarCmp(*marc_.connexio, *marc_.cmp, &error));
    PaginaServeis* p = pagina("TRegPersona01", 0, 0);
    p->Ext = std::make_unique<TRegExt>("TRegPersona01");
    auto* dni = new TEdit(p);
    dni->setObjectName("EditDNI");
    dni->setText("X1234");
    auto* check = new TCheckBox(p);
    check->setObjectName("CBDesco");
    check->setChecked(true);
    p->Components = {dni, check};
    // Maps component index to field index, the link through which the event finds the control that
    // holds each field's value.
    p->CampsControls = {{0, p->Ext->IndexCamp("EditDNI")}, {1, p->Ext->IndexCamp("CBDesco")}};
    ASSERT_GE(p->CampsControls.value(0), 0);
    // Outside mode 5 nothing is stored.
    EXPECT_TRUE(p->Esdeveniment(17));
    // The event returned true although it stored nothing, so its result can't show whether
    // defaults were written; only the table can.
    EXPECT_EQ(files("SELECT CmpDef FROM cmp WHERE CmpId=1011"), QStringList{""});
    p->Element->Mode = 5;
    EXPECT_TRUE(p->Esdeveniment(17));
    // A check box field stores an empty default.
    EXPECT_EQ(files("SELECT CmpId, CmpDef FROM cmp WHERE CmpId IN (1011,1013) ORDER BY CmpId"),
              (QStringList{"1011|X1234", "1013|"}));
    // The definition in memory follows the write, with no new CarregarCmp.
    EXPECT_EQ(marc_.cmp->Definicio(1011)->CmpDef, "X1234");
}

TEST_P(ServeisPaginaTest, DefaultValuesOfANewLinkedRecord) {
    // The source links: the card's first page, a calendar page with its links.
    PaginaServeis* calendaris = pagina("TRegCalendari01", 95003, 0);
    descriptor(calendaris, 3058);
    // These loaded 3058 links, leading to 95004, are the source that the second rule below draws
    // on.
    calendaris->CarregarVincles();
    PaginaServeis* p = pagina("TRegPersona01", 95003, 0);
    p->Ext = std::make_unique<TRegExt>("TRegPersona01");
    // The page's values are read back from its bound controls.
    auto* dni = new TEdit(p);
    dni->setObjectName("EditDNI");
    dni->setText("X1");
    p->Components = {dni};
    p->CampsControls = {{0, p->Ext->IndexCamp("EditDNI")}};
    ASSERT_GE(p->CampsControls.value(0), 0);
    descriptor(p, 3029);
    // The descriptor lives on the heap and the page owns it, so this reference stays good while
    // the rule texts are changed between calls.
    DefRelacio& r = *p->Relacions.back();
    // No rule: only the key.
    TValorsDefecte* v = p->ConstruirValorsDefecteVincle(&r);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->TipusVincle, 3029);
    EXPECT_TRUE(v->VinclesIds.isEmpty() && v->Destins.isEmpty());
    // The page keeps each result it builds and the caller gets a bare pointer. One call has made
    // one entry here, and after the third there are three.
    EXPECT_EQ(p->ValorsDefectePropis.size(), 1u);
    // Links with and without sources; a page class without page adds nothing.
    r.XfiEDe = "[F]3529#[ ]3529=3058;3999#[ ]nombre";
    // The link rule gives two entries: [F]3529 is fixed and has no ids, while 3529=3058 is not
    // fixed and takes 95004 from the loaded 3058 links. The parts 3999 and nombre add none. In the
    // page rule, TRegPersona01 contributes its bound EditDNI.
    r.XfiPDe = "[F]TRegCap99#[ ]TRegPersona01";
    v = p->ConstruirValorsDefecteVincle(&r);
    ASSERT_EQ(v->VinclesIds.size(), 2);
    EXPECT_TRUE(v->VinclesIds[0].isEmpty());
    EXPECT_EQ(v->VinclesIds[1], QList<int>{95004});
    EXPECT_EQ(v->VinclesTipus[0], (QPair<QString, int>{"TRegAgent01", 3529}));
    EXPECT_EQ(v->VinclesFixos, (QList<int>{1, 0}));
    EXPECT_TRUE(v->Destins.contains("TRegPersona01.EditDNI"));
    // Non-numeric field ids end the fields and skip the pages.
    r.XfiEDe.clear();
    // The pair 1011=1011 is accepted, and its [F] also records the field as not to be changed. The
    // x then stops the reading, so the page rule still set from before adds nothing.
    r.XfiCDe = "[F]1011=1011#[ ]x=1011";
    v = p->ConstruirValorsDefecteVincle(&r);
    EXPECT_EQ(v->Destins, QStringList{"TRegPersona01.EditDNI"});
    EXPECT_EQ(v->CampsSenseCanvi(), (QList<QPair<QString, int>>{{"TRegPersona01", 1011}}));
    EXPECT_EQ(p->ValorsDefectePropis.size(), 3u);
    // Lists of different lengths: reported, nothing added.
    TValorsDefecte propi;
    // Emptied first, so that the single report counted below comes from this call: two source
    // names against one destination.
    informes_.linies.clear();
    p->SetLlistesValorsDefecte(p, &propi, "EditDNI,EditNom", QString(), QString(), "TRegPersona01.EditDNI");
    EXPECT_TRUE(propi.Destins.isEmpty());
    ASSERT_EQ(informes_.linies.size(), 1);
    EXPECT_TRUE(informes_.linies[0].contains("SetLlistesValorsDefecte/G00006")) << informes_.linies[0].toStdString();
    // Links are handed over only with as many classes as id lists.
    TReg::AfegirVinclesDefecte(&propi, {{1}, {2}}, {}, {{"TRegAgent01", 3529}});
    // Two id lists came with one class, so not even the first pair was taken over.
    EXPECT_TRUE(propi.VinclesIds.isEmpty());
    // The fixed fields are stored as links of type 1013, in order.
    propi.AfegirCampSenseCanvi(1016, "TRegPersona01");
    propi.AfegirCampSenseCanvi(0, "TRegPersona01");
    propi.AfegirCampSenseCanvi(1011, "TRegPersona01");
    ASSERT_TRUE(p->DesarCampsFixats(&propi));
    // Field 0 is dropped and uses up no order number: 1016 gets 1 and 1011 gets 2. The links point
    // at the page's own record, 95003.
    EXPECT_EQ(files("SELECT XnoOri, XnoOrd FROM xno WHERE XnoXfi=1013 AND XnoDst=95003 ORDER BY XnoOrd"),
              (QStringList{"1016|1", "1011|2"}));
}

// A list service that picks what the test says.
class LlistesProva : public TLlistesMudes {
public:
    // The offered ids are copied before they may be overwritten, and the choice is written back
    // only for answer 1. A request without an id list leaves rebuts empty.
    int ObrirRegistre(const TPeticioLlista& p) override {
        peticions << p.tipusLlista;
        rebuts = p.ids ? *p.ids : QList<int>();
        if (resposta == 1 && p.ids) *p.ids = triats;
        return resposta;
    }
    int MostrarLlistaErrors(QWidget*, const QStringList&, const QList<int>&) override { return 0; }
    // 1 accepts the choice in triats and 0 cancels; accepting with triats empty is a third case, a
    // deliberate choice of nothing.
    int resposta = 1;
    QList<int> triats, rebuts;
    QList<int> peticions;
};

TEST_P(ServeisPaginaTest, LiteralChooserThroughTheListServices) {
    PaginaServeis* p = pagina("TRegProvaServeisA", 95003, 0);
    TEdit text(p), id(p);
    id.setText("1002");
    LlistesProva llistes;
    // The service is global and llistes is local to the test, so the former one is kept and put
    // back at the end; otherwise the global pointer would outlive its object.
    TServeisLlistes* anteriors = posarServeisLlistes(&llistes);
    llistes.resposta = 0;  // cancelled: nothing changes
    p->SeleccionarIdEdit(&text, &id);
    // The field's current id, 1002, is among the ids offered, even in the round that is cancelled.
    EXPECT_EQ(llistes.rebuts, (QList<int>{1, 1002}));
    EXPECT_EQ(id.text(), "1002");
    llistes.resposta = 1;
    llistes.triats = {1034};
    p->SeleccionarIdEdit(&text, &id);
    EXPECT_EQ(llistes.peticions, (QList<int>{9, 9}));
    EXPECT_EQ(id.text(), "1034");
    EXPECT_EQ(text.text(), TextLiteral(1034));
    // Without this check, an unknown literal could pass the comparison above as two empty texts.
    EXPECT_FALSE(text.text().isEmpty());
    posarServeisLlistes(anteriors);
}

// The link button opens the chooser of its descriptor; the record chosen
// (made after the combo was filled) shows in the link combo.
TEST_P(ServeisPaginaTest, LinkButtonShowsTheChosenRecord) {
    // Defines the page's one field, which ties ComboCal to BotoCal for module 3034. The row has to
    // exist before CarregarCmp and before TRegExt looks up the class.
    exec({"INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,CmpT02,CmpT03,CmpCtr) "
          "VALUES (990901,1,'TRegProvaEnllac',0,1,'','',0,3034,'C','BotoCal','','ComboCal')",
          "INSERT INTO detcal (CalId, CalNom) VALUES (95004, 'C4')"});
    QString error;
    ASSERT_TRUE(CarregarCmp(*marc_.connexio, *marc_.cmp, &error));
    marc_.memoria->modulsHabilitats << 3034;
    PaginaServeis* p = pagina("TRegProvaEnllac", 95003, 0);
    p->Element->Mode = 2;
    p->Ext = std::make_unique<TRegExt>("TRegProvaEnllac");
    auto* combo = new TComboBox(p);
    combo->setObjectName("ComboCal");
    // Filled before record 95006 is inserted, so the entry can appear later only if the click
    // fills the combo again.
    OmplirControlLlista(combo, 3034, true);
    auto* boto = new TBitBtn(p);
    boto->setObjectName("BotoCal");
    // Points the button at descriptor 0, the 3058 link added below.
    boto->Tag = 5000000;
    p->Components = {combo, boto};
    p->CampsControls = {{0, p->Ext->IndexCamp("ComboCal")}};
    descriptor(p, 3058);
    exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (95006,3034,'A','Nou calendari')",
          "INSERT INTO detcal (CalId, CalNom) VALUES (95006, 'Nou calendari')"});
    ASSERT_EQ(combo->findText("Nou calendari"), -1);
    LlistesProva llistes;
    TServeisLlistes* anteriors = posarServeisLlistes(&llistes);
    // Cancelled: nothing changes.
    llistes.resposta = 0;
    p->BotoEnllacClick(boto);
    EXPECT_TRUE(p->Relacions[0]->Vincles.empty());
    EXPECT_TRUE(p->canviats.isEmpty());
    // Chosen: the entry, the refilled combo on the new record, the change hook.
    llistes.resposta = 1;
    llistes.triats = {95006};
    p->BotoEnllacClick(boto);
    EXPECT_EQ(p->LlistaElementsVincle(0), QList<int>{95006});
    EXPECT_EQ(combo->currentText(), "Nou calendari");
    // The hook is given the combo and not the button that was clicked, and only once, since the
    // cancelled click had left the log empty.
    EXPECT_EQ(p->canviats, QList<QWidget*>{combo});
    EXPECT_EQ(llistes.peticions, (QList<int>{3034, 3034}));
    posarServeisLlistes(anteriors);
}

// A tree combo's link button: the chosen record is selected in the tree and
// its path becomes the hint; an empty choice clears it.
TEST_P(ServeisPaginaTest, LinkButtonSelectsTheChosenRecordInATreeCombo) {
    exec({"INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,CmpT02,CmpT03,CmpCtr) "
          "VALUES (990902,1,'TRegProvaArbre',0,1,'','',0,3034,'C','BotoArbre','','ArbreCal')",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (95007,3034,'A','Calendari arbre')",
          "INSERT INTO detcal (CalId, CalNom) VALUES (95007, 'Calendari arbre')"});
    QString error;
    ASSERT_TRUE(CarregarCmp(*marc_.connexio, *marc_.cmp, &error));
    marc_.memoria->modulsHabilitats << 3034;
    PaginaServeis* p = pagina("TRegProvaArbre", 95003, 0);
    p->Element->Mode = 2;
    p->Ext = std::make_unique<TRegExt>("TRegProvaArbre");
    auto* combo = new TAdvTreeComboBox(p);
    combo->setObjectName("ArbreCal");
    combo->Tag = 3034;
    auto* boto = new TBitBtn(p);
    boto->setObjectName("BotoArbre");
    boto->Tag = 5000000;
    const int camp = p->Ext->IndexCamp("ArbreCal");
    p->Components = {combo, boto};
    p->CampsControls = {{0, camp}};
    // Trees are keyed by field index, unlike CampsControls, whose key is the component index. The
    // combo's module tag and record 95007 are already in place when the tree is built.
    p->Arbres.insert(camp, new TArbre(combo, false));
    descriptor(p, 3058);
    LlistesProva llistes;
    TServeisLlistes* anteriors = posarServeisLlistes(&llistes);
    llistes.resposta = 1;
    llistes.triats = {95007};
    p->BotoEnllacClick(boto);
    EXPECT_EQ(p->LlistaElementsVincle(0), QList<int>{95007});
    EXPECT_EQ(combo->textSeleccio(), "Calendari arbre");
    EXPECT_EQ(combo->toolTip(), p->ArbreDeCamp("ArbreCal")->TextDeValor(95007));
    EXPECT_FALSE(combo->toolTip().isEmpty());
    // The answer is still 1, so this is an accepted empty choice and not a cancel: the link, and
    // the hint with it, must go.
    llistes.triats = {};
    p->BotoEnllacClick(boto);
    EXPECT_TRUE(p->LlistaElementsVincle(0).isEmpty());
    EXPECT_TRUE(combo->toolTip().isEmpty());
    posarServeisLlistes(anteriors);
}

MORV_PROVA_CONTROLS(ServeisPaginaTest);

}  // namespace
