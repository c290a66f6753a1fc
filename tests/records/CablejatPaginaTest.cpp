// The record page inside a real card, as the card drives it: the load reads
// the record's links once for the element and hands them to the other
// pages, an inherited link type shows its ancestors' links; a save writes
// note fields, fixed fields and the links in the card's change and a failed
// one leaves every table and descriptor as it was; the checks of a save see
// dependent lists and leave hidden fields out of the module's mandatory
// rules; a new record's pickers show the card's reference date where their
// fields ask for it. The page's own change handlers see the load; the main
// note is found and changed in place; an unchanged link check list keeps its
// stored links; decimal hours and a restore of the stored values travel as
// numbers; empty pickers take keys; the value-list manager hears the page.

#include "../controls/BaseControls.h"
#include "LlistesMudes.h"
#include "support/UiRegistrada.h"
#include "FitxaProva.h"
#include "RegProva01.h"

#include "common/Consulta.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "data/Cmp.h"
#include "data/DefElement.h"
#include "data/InterficieUsuari.h"
#include "data/LlistaXfi.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaMetadades.h"
#include "data/Tau.h"
#include "data/TaulaPag.h"
#include "data/VinclesRelacio.h"
#include "records/ChildForm.h"
#include "records/DetallRegistre.h"
#include "records/LlistesDependents.h"
#include "records/Reg.h"
#include "records/RegExt.h"
#include "records/ServeisLlistes.h"
#include "records/ValorsDefecte.h"

#include "common/TextNumeros.h"
#include "data/LlistaXfi.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

constexpr int RegNet = 990701;       // tree record (3992) under the leaf 9100032
constexpr int LlistaDependent = 3997000;  // allowed by 3990000: Vermell -> A, B; Verd -> C
constexpr int ElementC = 3997003;
constexpr int VincleNota = 39940;    // TRegProva01's memo MemoVincle as note field

// The test page as an entity page loads it, reading its date/time pairs
// back with the other values.
class PaginaProva : public TRegProva01Carregada {
public:
    // The page's own change handler of a field: whether it ran inside a load.
    void AbansPrepararControls() override {
        if (TControl* k = ControlKit(findChild<QWidget*>(QStringLiteral("EditCodi"))))
            k->Events.alCanviar = [this](QWidget*) { modesCanvi << EnModeEdicio; };
    }
    // The page's own controls, filled at the end of every load and refresh.
    void OmplirControlsPropis() override { modesOmplir << EnModeEdicio; }
    QList<bool> modesCanvi, modesOmplir;
    // The pickers' dates and times join the field model with the other values.
    void LlegirValors() override {
        TRegProva01::LlegirValors();
        for (int k = 0; k < Ext->ParellsDataHora(); ++k) LlegirDataHoraParell(k);
    }
};

// Each descriptor of every page of the card: class, type, flag and entries.
QStringList Descriptors(const TDetallRegistre* f) {
    QStringList r;
    for (TReg* p : f->Pagines())
        for (const auto& d : p->Relacions) {
            QStringList e;
            for (const auto& v : d->Vincles)
                e << QStringLiteral("%1/%2/%3/%4").arg(v->Altre).arg(v->XnoId).arg(v->XnoAtr).arg(v->EstatEdicio);
            r << QStringLiteral("%1 %2 %3: %4").arg(p->NomClasse()).arg(d->XfiId).arg(d->Canviat).arg(e.join(' '));
        }
    return r;
}

}  // namespace

class CablejatPagina : public ProvaFitxa {
protected:
    QStringList scripts() const override {
        return testdb::fixtureScripts() << testdb::testsPath(QStringLiteral("records/EnllacPagina.nuc"));
    }
    void SetUp() override {
        ProvaFitxa::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        exec({// A page for the tree module, and a record under the tree's leaf.
              "INSERT INTO pag (PagId,PagFin,PagOrd,PagNom,PagCla,PagLit,PagVis,PagRel) "
              "VALUES (990701,3992,1,'Arbre','TRegArbreProva01',0,1,0)",
              "INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegPare) "
              "VALUES (990701,3992,0,5,0,'A','Net',9100032)",
              // A list that depends on the test list (attribute 4: both flags).
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (990700,5,'A','PROVA_CABLE')",
              "INSERT INTO detlis VALUES (990700,0,0,'F','I','N','',0,3997000,'PROVA_CABLE',0)",
              "INSERT INTO lid VALUES (3997001,3997000,'A',0,'A',1,NULL,0,0)",
              "INSERT INTO lid VALUES (3997002,3997000,'B',0,'B',2,NULL,0,0)",
              "INSERT INTO lid VALUES (3997003,3997000,'C',0,'C',3,NULL,0,0)",
              "INSERT INTO xno (XnoOri,XnoDst,XnoXfi,XnoEst,XnoAtr,XnoOrd) VALUES (9100900,990700,8,0,4,1)",
              "INSERT INTO lisdep VALUES (3990000,3990001,3997000,3997001)",
              "INSERT INTO lisdep VALUES (3990000,3990001,3997000,3997002)",
              "INSERT INTO lisdep VALUES (3990000,3990002,3997000,3997003)",
              // The test record's mandatory fields: end date, non-zero quantity, marks.
              "UPDATE detprv SET PrvDfi='2026-03-01 00:00:00', PrvDfx=1, PrvQua=4, PrvCle='3990001' WHERE PrvId=9100010"});
        recarregar();
        for (const QString& c : {QStringLiteral("TRegProva01"), QStringLiteral("TRegProva02"),
                                 QStringLiteral("TRegArbreProva01")})
            registrarClasse(c, [c](TFormSheet*) -> TChildForm* {
                TReg* p = c == QLatin1String("TRegProva01") ? static_cast<TReg*>(new PaginaProva)
                                                             : new PaginaDeClasse(c);
                p->FormCreate();
                return p;
            });
        for (int m : {fitxa::ModulProva, fitxa::ModulArbre, fitxa::ModulEnllacats})
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        marc_.posarUi(&ui_);
        anteriorsServeis_ = posarServeisLlistes(&llistes_);
    }
    void TearDown() override {
        tancarFitxes();
        posarServeisLlistes(anteriorsServeis_);
        marc_.posarUi(nullptr);
        restaurarClasses();
        ProvaFitxa::TearDown();
    }
    int compta(const QString& sql) const { return files(sql).value(0).toInt(); }
    // The test record's card with its TRegProva01 page in change mode; nullptr
    // when either is missing.
    TReg* obrirProvaEnCanvi(TDetallRegistre*& f) {
        f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
        TReg* p = f ? pagina(f, "TRegProva01") : nullptr;
        if (p) f->BotoCanviarClick();
        return p;
    }
    // The test list's combo (ComboLlista) as master of a combo of the
    // dependent list (ComboCodi), both plain fields of the page; D is an
    // element no master element restricts.
    void prepararLlistesDependents() {
        exec({"UPDATE cmp SET CmpOpt = 1 WHERE CmpId = 990005",
              "UPDATE cmp SET CmpOpt = 1, CmpAct = 1, CmpN01 = 3997000, CmpT01 = '' WHERE CmpId = 990024",
              "INSERT INTO lid VALUES (3997004,3997000,'D',0,'D',4,NULL,0,0)"});
        recarregar();
    }

    testdb::UiRegistrada ui_{1};
    TLlistesMudes llistes_;
    TServeisLlistes* anteriorsServeis_ = nullptr;
};

TEST_P(CablejatPagina, LoadReadsTheLinksOnceAndInheritsTheAncestors) {
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    TReg* primera = f->PaginaReg(0);
    TReg* segona = pagina(f, "TRegProva01");
    ASSERT_TRUE(primera && segona && primera != segona);
    // The first sheet reads both directions once; the other page of the
    // element takes them from it.
    EXPECT_EQ(primera->LecturesVincles, 1);
    EXPECT_EQ(segona->LecturesVincles, 0);
    EXPECT_EQ(segona->LlistaVincles(fitxa::VincleUnic), QList<int>{fitxa::RegEnllacatU});
    EXPECT_EQ(segona->LlistaVincles(fitxa::VincleMultiple), (QList<int>{fitxa::RegEnllacatU, fitxa::RegEnllacatDos}));
    EXPECT_TRUE(segona->LlistaVincles(VincleNota).isEmpty());
    // Active user-field links of the first page, in link order.
    EXPECT_EQ(primera->LlistaVincles(fitxa::VincleCampsUsuari).size(), 10);
    EXPECT_EQ(primera->LlistaVincles(fitxa::VincleCampsUsuari).value(0), 9100105);
    // The tree records pointing at the record arrive as incoming links.
    EXPECT_EQ(segona->VinculatsInversos.size(), 2u);
    // Nothing is flagged changed by a load.
    for (const QString& d : Descriptors(f)) EXPECT_TRUE(d.contains(QLatin1String(" 0:"))) << d.toStdString();
    f->show();
    DesarPantalla(f, QStringLiteral("CablejatPagina_Carrega"));

    // A tree record: its inherited type shows the parent's link with
    // attribute 2 as -2; the root's attribute 3 is not inherited.
    TDetallRegistre* arbre = obrir(RegNet, fitxa::ModulArbre);
    ASSERT_NE(arbre, nullptr);
    TReg* p = pagina(arbre, "TRegArbreProva01");
    ASSERT_NE(p, nullptr);
    const DefRelacio* r = p->DescriptorVincle(fitxa::VincleArbre);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->Vincles.size(), 1u);
    EXPECT_EQ(r->Vincles[0]->Altre, fitxa::RegProvaU);
    EXPECT_EQ(r->Vincles[0]->XnoAtr, -2);
    EXPECT_EQ(p->LecturesVincles, 1);
}

TEST_P(CablejatPagina, FailedSaveLeavesNoNoteAndTheDescriptorsAsTheyWere) {
    const QString notes = QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr = 1002");
    const int regsNota = compta(notes);
    const int detnot = compta(QStringLiteral("SELECT COUNT(*) FROM detnot"));
    TDetallRegistre* f = nullptr;
    TReg* p = obrirProvaEnCanvi(f);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 2);
    const QStringList abans = Descriptors(f);
    auto* memo = control<QPlainTextEdit>(p, "MemoVincle");
    ASSERT_NE(memo, nullptr);
    memo->setPlainText(QStringLiteral("Nota del registre"));
    control<QLineEdit>(p, "EditCodi")->setText(QStringLiteral("C9"));

    // The detail row's update fails after the note was written.
    if (GetParam() == BD_SQLITE)
        exec({QStringLiteral("CREATE TRIGGER no_prv BEFORE UPDATE ON detprv BEGIN SELECT RAISE(ABORT, 'no'); END")});
    else
        exec({QStringLiteral("CREATE TRIGGER no_prv BEFORE UPDATE ON detprv FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'")});
    f->BotoSalvarClick();
    EXPECT_EQ(p->Element->Mode, 2) << ui_.missatges.join('\n').toStdString();
    EXPECT_FALSE(p->ErrorDesat.isEmpty());
    EXPECT_EQ(compta(notes), regsNota);
    EXPECT_EQ(compta(QStringLiteral("SELECT COUNT(*) FROM detnot")), detnot);
    EXPECT_EQ(compta(QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoXfi = %1").arg(VincleNota)), 0);
    EXPECT_EQ(Descriptors(f), abans);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Nota del registre"));

    // Saved: the note, its link from the record and the entry on the page.
    exec({QStringLiteral("DROP TRIGGER no_prv")});
    ui_.missatges.clear();
    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(compta(notes), regsNota + 1);
    const QStringList nota = files(QStringLiteral("SELECT NotId, NotNot FROM detnot, xno WHERE XnoXfi = %1 AND "
                                                  "XnoOri = %2 AND XnoDst = NotId AND XnoEst = 0")
                                       .arg(VincleNota)
                                       .arg(fitxa::RegProvaU));
    ASSERT_EQ(nota.size(), 1);
    EXPECT_EQ(nota[0].section('|', 1), QStringLiteral("Nota del registre"));
    // The page shows the links as stored once the card saved.
    const DefRelacio* r = p->DescriptorVincle(VincleNota);
    ASSERT_TRUE(r && r->Vincles.size() == 1u);
    EXPECT_EQ(r->Vincles[0]->Altre, nota[0].section('|', 0, 0).toInt());
    EXPECT_GT(r->Vincles[0]->XnoId, 0);
    EXPECT_EQ(r->Vincles[0]->EstatEdicio, 0);
    EXPECT_FALSE(r->Canviat);
    EXPECT_EQ(files(QStringLiteral("SELECT PrvCod FROM detprv WHERE PrvId = %1").arg(fitxa::RegProvaU)),
              QStringList{"C9"});
}

TEST_P(CablejatPagina, SaveChecksSeeDependentListsAndSkipHiddenFields) {
    prepararLlistesDependents();
    TDetallRegistre* f = nullptr;
    TReg* p = obrirProvaEnCanvi(f);
    ASSERT_NE(p, nullptr);
    auto* mestre = control<TComboBox>(p, "ComboLlista");
    auto* dependent = control<TComboBox>(p, "ComboCodi");
    ASSERT_TRUE(mestre && dependent);
    ASSERT_EQ(p->ParellsDependents.size(), 1u);
    EXPECT_EQ(p->ParellsDependents[0].mestre, mestre);
    EXPECT_EQ(p->ParellsDependents[0].llistaDependent, LlistaDependent);
    ASSERT_EQ(idSeleccionatCombo(mestre), 3990001);
    ASSERT_TRUE(p->ValidarRegistre()) << ui_.missatges.join('\n').toStdString();

    // Vermell does not allow C: refused with a message, saving nothing.
    seleccionarPerId(dependent, ElementC);
    ui_.missatges.clear();
    EXPECT_FALSE(p->ValidarRegistre());
    EXPECT_EQ(ui_.missatges.size(), 1);
    f->BotoSalvarClick();
    EXPECT_EQ(p->Element->Mode, 2);
    // Verd does.
    seleccionarPerId(mestre, 3990002);
    EXPECT_TRUE(p->ValidarRegistre()) << ui_.missatges.join('\n').toStdString();
    // D, which no master element restricts, chosen while the master shows
    // Verd (which allows C only): leaving the master would filter it out,
    // so the save is refused and writes nothing.
    const QString codi = QStringLiteral("SELECT PrvCdi FROM detprv WHERE PrvId = %1").arg(fitxa::RegProvaU);
    const QStringList codiAbans = files(codi);
    seleccionarPerId(dependent, 3997004);
    ui_.missatges.clear();
    f->BotoSalvarClick();
    EXPECT_EQ(p->Element->Mode, 2);
    EXPECT_EQ(ui_.missatges.size(), 1);
    EXPECT_EQ(files(codi), codiAbans);
    // Under Blau, which allows nothing of its own, D stays: the check asks and passes.
    seleccionarPerId(mestre, 3990003);
    EXPECT_TRUE(p->ValidarRegistre()) << ui_.missatges.join('\n').toStdString();
    seleccionarPerId(mestre, 3990002);
    seleccionarPerId(dependent, ElementC);

    // A field the module's rules make mandatory stops the save while shown,
    // not once hidden; a field flagged mandatory stops it either way.
    QWidget* marques = control<QWidget>(p, "CLEMarques");
    ASSERT_NE(marques, nullptr);
    TReg::MarcarIdsCheckList(marques, {});
    ui_.missatges.clear();
    EXPECT_FALSE(p->ValidarRegistre());
    EXPECT_EQ(ui_.missatges.size(), 1);
    marques->setVisible(false);
    EXPECT_TRUE(p->ValidarRegistre()) << ui_.missatges.join('\n').toStdString();
    auto* dataFi = control<TSelectorDataHora>(p, "DataFi");
    ASSERT_NE(dataFi, nullptr);
    dataFi->setFormat(QStringLiteral(" "));
    dataFi->setVisible(false);
    EXPECT_FALSE(p->ValidarRegistre());
}

TEST_P(CablejatPagina, NewRecordWritesItsFixedFieldsAndNoteInTheCardsChange) {
    TValorsDefecte valors;
    valors.Destins = {QStringLiteral("EditCodi")};
    valors.ValorsDesti = {QStringLiteral("FX")};
    valors.AfegirCampSenseCanvi(990002, QStringLiteral("TRegProva01"));
    TDetallRegistre* f = obrir(0, fitxa::ModulProva, 1, &valors);
    ASSERT_NE(f, nullptr);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 1);
    auto* codi = control<QLineEdit>(p, "EditCodi");
    EXPECT_EQ(codi->text(), QStringLiteral("FX"));
    EXPECT_TRUE(codi->isReadOnly());
    control<QLineEdit>(p, "EditNom")->setText(QStringLiteral("Nou fixat"));
    seleccionarPerId(control<TComboBox>(p, "ComboLlista"), 3990002);
    control<QLineEdit>(p, "EditQuantitat")->setText(QStringLiteral("2"));
    TReg::MarcarIdsCheckList(control<QWidget>(p, "CLEMarques"), {3990001});
    auto* dataFi = control<TSelectorDataHora>(p, "DataFi");
    dataFi->setValor(46100);
    dataFi->setFormat(QString());
    control<QPlainTextEdit>(p, "MemoVincle")->setPlainText(QStringLiteral("Primera nota"));
    f->show();
    DesarPantalla(f, QStringLiteral("CablejatPagina_NouFixat"));

    // The note's link, written after the fixed fields, fails: nothing stays.
    const QString fixats = QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoXfi = 1013");
    const QString regs = QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr IN (1002, 3990)");
    const int fixatsAbans = compta(fixats), regsAbans = compta(regs);
    if (GetParam() == BD_SQLITE)
        exec({QStringLiteral("CREATE TRIGGER no_xno BEFORE INSERT ON xno WHEN NEW.XnoXfi = %1 "
                             "BEGIN SELECT RAISE(ABORT, 'no'); END").arg(VincleNota)});
    else
        exec({QStringLiteral("CREATE TRIGGER no_xno BEFORE INSERT ON xno FOR EACH ROW BEGIN IF NEW.XnoXfi = %1 "
                             "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'; END IF; END").arg(VincleNota)});
    f->BotoSalvarClick();
    EXPECT_EQ(p->Element->Mode, 1);
    EXPECT_FALSE(p->ErrorDesat.isEmpty());
    EXPECT_EQ(p->Element->RegId, 0);
    EXPECT_EQ(compta(fixats), fixatsAbans);
    EXPECT_EQ(compta(regs), regsAbans);
    EXPECT_TRUE(p->LlistaVincles(VincleNota).isEmpty());
    exec({QStringLiteral("DROP TRIGGER no_xno")});

    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(files(QStringLiteral("SELECT XnoOri, XnoEst FROM xno WHERE XnoXfi = 1013 AND XnoDst = %1").arg(id)),
              QStringList{"990002|0"});
    EXPECT_EQ(files(QStringLiteral("SELECT PrvCod FROM detprv WHERE PrvId = %1").arg(id)), QStringList{"FX"});
    EXPECT_EQ(compta(QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoXfi = %1 AND XnoOri = %2").arg(VincleNota).arg(id)), 1);
}

TEST_P(CablejatPagina, NewRecordPickersShowTheReferenceDateWhereAsked) {
    exec({"UPDATE cmp SET CmpT02 = 'V' WHERE CmpId IN (990006, 990007)"});
    recarregar();
    TDetallRegistre* f = obrir(0, fitxa::ModulProva, 1);
    ASSERT_NE(f, nullptr);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    ASSERT_GT(f->DataReferencia, 1000.0);
    auto* data = control<TSelectorDataHora>(p, "DataAlta");
    auto* hora = control<TSelectorDataHora>(p, "HoraAlta");
    auto* fi = control<TSelectorDataHora>(p, "DataFi");
    ASSERT_TRUE(data && hora && fi);
    EXPECT_FALSE(data->enBlanc());
    EXPECT_FALSE(hora->enBlanc());
    EXPECT_EQ(data->valor(), std::floor(f->DataReferencia));
    // The time to the minute, as the load keeps it.
    EXPECT_NEAR(hora->valor() - 1, f->DataReferencia - std::floor(f->DataReferencia), 1.0 / 1440);
    EXPECT_TRUE(fi->enBlanc());
    f->show();
    DesarPantalla(f, QStringLiteral("CablejatPagina_DataReferencia"));

    // Unflagged, the pair stays blank.
    tancarFitxes();
    exec({"UPDATE cmp SET CmpT02 = '' WHERE CmpId IN (990006, 990007)"});
    recarregar();
    f = obrir(0, fitxa::ModulProva, 1);
    ASSERT_NE(f, nullptr);
    p = pagina(f, "TRegProva01");
    EXPECT_TRUE(control<TSelectorDataHora>(p, "DataAlta")->enBlanc());
    EXPECT_TRUE(control<TSelectorDataHora>(p, "HoraAlta")->enBlanc());
}



TEST_P(CablejatPagina, ChangeHandlersSeeTheLoadAndTheRefreshAfterASave) {
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    auto* p = static_cast<PaginaProva*>(pagina(f, "TRegProva01"));
    ASSERT_NE(p, nullptr);
    // The load filled EditCodi with the flag on; it is off once the load ended.
    ASSERT_FALSE(p->modesCanvi.isEmpty());
    EXPECT_TRUE(p->modesCanvi.contains(true));
    EXPECT_FALSE(p->EnModeEdicio);
    // The user's typing is no load.
    f->BotoCanviarClick();
    p->modesCanvi.clear();
    control<QLineEdit>(p, "EditCodi")->setText(QStringLiteral("C7"));
    EXPECT_EQ(p->modesCanvi, QList<bool>{false});
    // The refresh after the save runs with the flag on too.
    EXPECT_EQ(p->modesOmplir.value(0), true);
    p->modesOmplir.clear();
    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_FALSE(p->modesOmplir.isEmpty());
    EXPECT_FALSE(p->modesOmplir.contains(false));
    EXPECT_FALSE(p->EnModeEdicio);
}

TEST_P(CablejatPagina, MainNoteIsFoundChangedInPlaceAndDeletedWhenEmptied) {
    exec({"INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegPare) "
          "VALUES (990710,1002,0,71,0,'A','Nota',0)",
          "INSERT INTO detnot (NotId,NotNot,NotTip) VALUES (990710,'Nota principal',2010001)",
          "INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst,XnoDat,XnoDt1,XnoFix) "
          "VALUES (1008,990710,1,9100010,0,0,'2026-01-01 00:00:00','1899-12-30 00:00:00',0)"});
    const QString notes = QStringLiteral("SELECT COUNT(*) FROM detnot");
    const int abans = compta(notes);
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    QString text;
    p->CarregarAnotacions(text);
    EXPECT_EQ(p->NotaPrincipal, 990710);
    EXPECT_EQ(text, QStringLiteral("Nota principal"));

    // Changed: the same note, no other one.
    auto* memo = control<QPlainTextEdit>(p, "MemoNotes");
    ASSERT_NE(memo, nullptr);
    memo->setPlainText(QStringLiteral("Nota canviada"));
    ASSERT_TRUE(p->NovaAnotacio(memo));
    EXPECT_EQ(p->NotaPrincipal, 990710);
    EXPECT_EQ(compta(notes), abans);
    EXPECT_EQ(files(QStringLiteral("SELECT NotNot FROM detnot WHERE NotId = 990710")), QStringList{"Nota canviada"});

    // Emptied: the note goes.
    memo->clear();
    ASSERT_TRUE(p->NovaAnotacio(memo));
    EXPECT_EQ(p->NotaPrincipal, 0);
    EXPECT_EQ(compta(QStringLiteral("SELECT COUNT(*) FROM detnot WHERE NotId = 990710")), 0);
    EXPECT_EQ(compta(notes), abans - 1);
}

TEST_P(CablejatPagina, UnchangedLinkCheckListExitKeepsTheStoredLinks) {
    // CheckAgents lists records of 3991 and names the link button of a
    // multiple link type; 9100010 is linked to both records of 3991.
    exec({"UPDATE cmp SET CmpN01 = 3991, CmpT01 = 'CNH', CmpT02 = 'BotoVincle1' WHERE CmpId = 990209",
          "UPDATE cmp SET CmpT02 = '' WHERE CmpId = 990207",
          "INSERT INTO xfi (XfiId,XfiOtn,XfiOst,XfiDtn,XfiDst,XfiOrd,XfiCla,XfiCon,XfiSel,XfiNum,XfiInv,XfiObl,XfiEsb,"
          "XfiHer,XfiRev,XfiNom,XfiLit,XfiExc,XfiNum2,XfiLit2,XfiEDe,XfiCDe,XfiDt1,XfiPDe) "
          "VALUES (39971,0,3990,0,3991,7,'TRegProva01','BotoVincle1',0,0,0,0,0,0,0,'Marcats',0,0,0,0,'','',0,'')",
          "INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst,XnoDat,XnoDt1,XnoFix) "
          "VALUES (39971,9100010,1,9100020,0,0,'2025-06-01 10:00:00','1899-12-30 00:00:00',0)",
          "INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst,XnoDat,XnoDt1,XnoFix) "
          "VALUES (39971,9100010,2,9100021,0,0,'2025-06-01 10:00:00','1899-12-30 00:00:00',0)"});
    recarregar();
    QString error;
    ASSERT_TRUE(CarregarLlistaXfi(*marc_.connexio, *marc_.llistaXfi, &error)) << error.toStdString();
    const QString desats = QStringLiteral("SELECT XnoId, XnoDst, XnoDat FROM xno WHERE XnoXfi = 39971 AND XnoEst = 0 "
                                          "ORDER BY XnoOrd");
    const QStringList abans = files(desats);
    ASSERT_EQ(abans.size(), 2);
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    DefRelacio* r = p->DescriptorVincle(39971);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->Vincles.size(), 2u);
    f->BotoCanviarClick();
    // The check list shows the linked records, as an entity page's load leaves it.
    QWidget* cle = control<QWidget>(p, "CheckAgents");
    TReg::MarcarIdsCheckList(cle, p->LlistaVincles(39971));
    ASSERT_EQ(TReg::IdsMarcatsCheckList(cle).split('#').size(), 2);

    // Left unchanged: the stored entries, no flag, no question, no rewrite.
    p->OnCLEEnllacExit(cle);
    EXPECT_FALSE(r->Canviat);
    ASSERT_EQ(r->Vincles.size(), 2u);
    EXPECT_GT(r->Vincles[0]->XnoId, 0);
    EXPECT_FALSE(p->HiHaCanvis());
    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(files(desats), abans);

    // One record unticked: only the other one stays linked.
    f->BotoCanviarClick();
    TReg::MarcarIdsCheckList(cle, {fitxa::RegEnllacatDos});
    p->OnCLEEnllacExit(cle);
    EXPECT_TRUE(r->Canviat);
    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    const QStringList despres = files(desats);
    ASSERT_EQ(despres.size(), 1);
    EXPECT_EQ(despres[0].section('|', 1, 1), QString::number(fitxa::RegEnllacatDos));
}

TEST_P(CablejatPagina, DecimalHoursAndRestoredValuesTravelAsNumbers) {
    // The hours edit saves its column; the decimal edit of that column stays out.
    exec({"UPDATE cmp SET CmpT01 = '' WHERE CmpId = 990202", "UPDATE cmp SET CmpT01 = 'YN' WHERE CmpId = 990003"});
    recarregar();
    TDetallRegistre* f = nullptr;
    TReg* p = obrirProvaEnCanvi(f);
    ASSERT_NE(p, nullptr);
    control<QLineEdit>(p, "EditHores")->setText(QStringLiteral("1"));
    control<QLineEdit>(p, "EditMinuts")->setText(QStringLiteral("30"));
    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    const QString imp = QStringLiteral("SELECT PrvImp FROM detprv WHERE PrvId = %1").arg(fitxa::RegProvaU);
    EXPECT_DOUBLE_EQ(files(imp).value(0).toDouble(), 1.5);
    // Loaded again: 1 hour and 30 minutes.
    tancarFitxes();
    f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    p = pagina(f, "TRegProva01");
    EXPECT_EQ(control<QLineEdit>(p, "EditHores")->text(), QStringLiteral("1"));
    EXPECT_EQ(control<QLineEdit>(p, "EditMinuts")->text(), QStringLiteral("30"));
    // A decimal edit left on 0 shows nothing; another number its format.
    auto* decimal = control<QLineEdit>(p, "EditDecimal");
    for (const auto& [text, mostrat] : {std::pair{"0", ""}, std::pair{"0,00", ""}, std::pair{"1234,5", "  1.234,50"}}) {
        decimal->setText(QString::fromUtf8(text));
        ControlKit(decimal)->Events.alSortir(decimal);
        EXPECT_EQ(decimal->text(), QString::fromUtf8(mostrat)) << text;
    }

    // The stored values put back for the fields not flagged (multiple
    // modification) are written as they were: 1234.5 and a time of 00:00.
    exec({QStringLiteral("UPDATE detprv SET PrvImp = 1234.5, PrvDat = '1899-12-30 00:00:00', PrvDax = 2 "
                         "WHERE PrvId = %1").arg(fitxa::RegProvaU)});
    f->BotoCanviarClick();
    p->CampsMarcats.clear();
    p->ReposarValorsNoMarcats();
    EXPECT_DOUBLE_EQ(ValorNumeric(p->Ext->Valor(p->Ext->IndexCamp(QStringLiteral("EditHores")))), 1234.5);
    const int parell = p->Ext->IndexDataHora(QStringLiteral("DataAlta"));
    ASSERT_GE(parell, 0);
    EXPECT_EQ(p->Ext->CodiParell(parell), 2);
    exec({QStringLiteral("UPDATE detprv SET PrvImp = 7, PrvDat = NULL, PrvDax = 0 WHERE PrvId = %1").arg(fitxa::RegProvaU)});
    // The page's save writes the values as they stand in its field model.
    ASSERT_TRUE(p->DesarRegistre()) << p->ErrorDesat.toStdString();
    EXPECT_DOUBLE_EQ(files(imp).value(0).toDouble(), 1234.5);
    EXPECT_EQ(files(QStringLiteral("SELECT PrvDax FROM detprv WHERE PrvId = %1 AND PrvDat IS NOT NULL").arg(fitxa::RegProvaU)),
              QStringList{"2"});
}

TEST_P(CablejatPagina, EmptyPickersTakeKeysFromTodayAndNow) {
    TDetallRegistre* f = obrir(0, fitxa::ModulProva, 1);
    ASSERT_NE(f, nullptr);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    f->show();
    auto* fi = control<TSelectorDataHora>(p, "DataFi");
    auto* hora = control<TSelectorDataHora>(p, "HoraAlta");
    ASSERT_TRUE(fi && hora && fi->enBlanc() && hora->enBlanc());
    // Up on an empty date steps from today.
    const QDate avui = QDate::currentDate();
    QTest::keyClick(fi, Qt::Key_Up);
    EXPECT_FALSE(fi->enBlanc());
    EXPECT_EQ(aQDate(fi->valor()), avui.day() < avui.daysInMonth() ? avui.addDays(1) : avui);
    // Typed digits make the date and the time, taken when their editing
    // ends (Return).
    fi->setFormat(QStringLiteral(" "));
    QTest::keyClicks(fi, QStringLiteral("14052024"));
    QTest::keyClick(fi, Qt::Key_Return);
    EXPECT_EQ(aQDate(fi->valor()), QDate(2024, 5, 14));
    QTest::keyClicks(hora, QStringLiteral("0830"));
    QTest::keyClick(hora, Qt::Key_Return);
    EXPECT_FALSE(hora->enBlanc());
    EXPECT_EQ(aQTime(hora->valor()).toString(QStringLiteral("HH:mm")), QStringLiteral("08:30"));
    DesarPantalla(f, QStringLiteral("CablejatPagina_SelectorsTeclat"));
    // The page reads them back as a date and a time.
    p->LlegirValors();
    const int parell = p->Ext->IndexDataHora(QStringLiteral("HoraAlta"));
    ASSERT_GE(parell, 0);
    EXPECT_EQ(p->Ext->CodiParell(parell), 2);
    EXPECT_EQ(p->Ext->ValorParell(parell).right(6), QStringLiteral("083000"));
}

// Exit work that clears what the user chose or typed stops the Save that
// ended the field's editing: the card stays in change mode and the record's
// row and links are as they were. A master whose new element does not allow
// the dependent's element clears the dependent; a link field's text that
// names no record is cleared with its link.
TEST_P(CablejatPagina, SaveStopsWhenTheFieldsExitClearsAChoiceOrALink) {
    prepararLlistesDependents();
    exec({"INSERT INTO xfi VALUES (39968,0,3990,0,3001,5,'TRegProva01','BotoVincle1',0,1,0,0,0,0,0,'Persona per nom',"
          "0,0,0,0,'','',0,'')"});
    QString error;
    ASSERT_TRUE(CarregarLlistaXfi(*marc_.connexio, *marc_.llistaXfi, &error)) << error.toStdString();
    if (!marc_.memoria->modulsHabilitats.contains(3001)) marc_.memoria->modulsHabilitats << 3001;
    const struct {
        const char* nom;
        std::function<QWidget*(TReg*)> posar;  // the field left by Save, given its value
    } casos[] = {
        {"dependent cleared",
         [](TReg* p) -> QWidget* {
             auto* mestre = control<TComboBox>(p, "ComboLlista");
             seleccionarPerId(control<TComboBox>(p, "ComboCodi"), 3997001);  // A, which Vermell allows
             seleccionarPerId(mestre, 3990002);                              // Verd, which does not
             return mestre;
         }},
        {"link text names no record",
         [](TReg* p) -> QWidget* {
             auto* edit = control<QLineEdit>(p, "EditBotoVincle");
             edit->setText(QStringLiteral("Ningú amb aquest nom"));
             return edit;
         }},
    };
    const QString fila = QStringLiteral("SELECT * FROM detprv WHERE PrvId = %1").arg(fitxa::RegProvaU);
    const QString vincles = QStringLiteral("SELECT * FROM xno WHERE XnoOri = %1 ORDER BY XnoId").arg(fitxa::RegProvaU);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const QStringList abans = files(fila) + files(vincles);
        TDetallRegistre* f = nullptr;
        TReg* p = obrirProvaEnCanvi(f);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Element->Mode, 2);
        f->show();
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        QWidget* camp = c.posar(p);
        camp->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(camp->hasFocus());
        ui_.missatges.clear();
        f->BotoSalvarClick();
        EXPECT_EQ(p->Element->Mode, 2) << ui_.missatges.join('\n').toStdString();
        EXPECT_EQ((files(fila) + files(vincles)).join('\n').toStdString(), abans.join('\n').toStdString());
        tancarFitxes();
    }
}

TEST_P(CablejatPagina, ValueListManagerSelectsTheChosenElementAndKnowsTheMaster) {
    prepararLlistesDependents();
    const TGestioLlistes anterior = gestioLlistes();
    QList<int> mestres;
    int triat = 3990002;
    gestioLlistes().gestionarLlista = [&](qint64, bool, int mestre) {
        mestres << mestre;
        return triat;
    };
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    auto* mestre = control<TComboBox>(p, "ComboLlista");
    auto* dependent = control<TComboBox>(p, "ComboCodi");
    // View mode: the choice is not taken.
    gestionarCombo(mestre);
    EXPECT_EQ(idSeleccionatCombo(mestre), 3990001);
    // Change mode: the element chosen in the manager is selected.
    f->BotoCanviarClick();
    gestionarCombo(mestre);
    EXPECT_EQ(idSeleccionatCombo(mestre), 3990002);
    // The dependent's manager hears the master's element.
    triat = 3997003;
    gestionarCombo(dependent);
    EXPECT_EQ(mestres, (QList<int>{0, 0, 3990002}));
    EXPECT_EQ(idSeleccionatCombo(dependent), 3997003);
    gestioLlistes() = anterior;
}

TEST_P(CablejatPagina, LinkListPageSharesTheMainPagesDescriptors) {
    // A links page of a class of its own (as a class derived from the links
    // page is), third page of the test module's window.
    class PaginaVincles : public PaginaDeClasse {
    public:
        PaginaVincles() : PaginaDeClasse(QStringLiteral("TRegVinclesProva")) {}
        bool EsPaginaVincles() const override { return true; }
    };
    exec({"INSERT INTO pag (PagId,PagFin,PagOrd,PagNom,PagCla,PagLit,PagVis,PagRel) "
          "VALUES (990711,3990,3,'Vincles','TRegVinclesProva',0,1,0)"});
    recarregar();
    registrarClasse(QStringLiteral("TRegVinclesProva"), [](TFormSheet*) -> TChildForm* {
        auto* p = new PaginaVincles;
        p->FormCreate();
        return p;
    });
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    TReg* principal = pagina(f, "TRegProva01");
    TReg* vincles = pagina(f, "TRegVinclesProva");
    ASSERT_TRUE(principal && vincles);
    EXPECT_TRUE(vincles->Relacions.empty());
    EXPECT_EQ(&vincles->RelacionsElement(), &principal->Relacions);
    EXPECT_EQ(&principal->RelacionsElement(), &principal->Relacions);
    // The element's link types without a control are the links page's now:
    // the main page opens no tab for them.
    EXPECT_TRUE(principal->TePaginaVincles());
    EXPECT_EQ(vincles->EditorPrincipal(), principal);

    // The link look-ups the entity pages call: incoming links of a type, the
    // entry of a linked record, the record behind a tag, taking one out.
    EXPECT_TRUE(principal->ClauMarcada(fitxa::VincleArbre));
    EXPECT_FALSE(principal->ClauMarcada(fitxa::VincleMultiple));
    DefRelacio* r = principal->DescriptorVincle(fitxa::VincleMultiple);
    ASSERT_NE(r, nullptr);
    const DefVincle* e = TReg::ElementVincle(r, fitxa::RegEnllacatDos);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Altre, fitxa::RegEnllacatDos);
    EXPECT_EQ(TReg::ElementVincle(r, fitxa::RegProvaDos), nullptr);
    const qint64 tag = TReg::BaseTagVincle + principal->IndexDescriptorVincle(fitxa::VincleMultiple);
    EXPECT_EQ(principal->IndexElementVincle(tag), fitxa::RegEnllacatU);
    principal->SetTextVincle(tag, fitxa::RegEnllacatDos);
    EXPECT_EQ(principal->LlistaVincles(fitxa::VincleMultiple), QList<int>{fitxa::RegEnllacatU});
    EXPECT_TRUE(r->Canviat);
    EXPECT_EQ(principal->IndexElementVincle(TReg::BaseTagVincle + 999), -1);
}

TEST_P(CablejatPagina, LinkedRecordPagesTakeTheirOwnModulesNumbering) {
    // Records of 3991 get a page: the single link without a control then
    // shows the linked record's page in the card, as a child element.
    exec({"INSERT INTO pag (PagId,PagFin,PagOrd,PagNom,PagCla,PagLit,PagVis,PagRel) "
          "VALUES (990712,3991,1,'Enllacat','TRegEnllacatProva',0,1,0)"});
    recarregar();
    registrarClasse(QStringLiteral("TRegEnllacatProva"), [](TFormSheet*) -> TChildForm* {
        auto* p = new PaginaDeClasse(QStringLiteral("TRegEnllacatProva"));
        p->FormCreate();
        return p;
    });
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    TReg* fill = pagina(f, "TRegEnllacatProva");
    ASSERT_NE(fill, nullptr);
    const TDefElement& e = *fill->Element;
    EXPECT_EQ(e.TipusVincle, fitxa::VincleUnic);
    EXPECT_EQ(e.Modul, fitxa::ModulEnllacats);
    // Module 3991's letters, not those of the test module (prefix "PR",
    // deletion "D", names "M").
    EXPECT_EQ(e.Prefix, QString());
    EXPECT_EQ(e.ModEli, QLatin1Char('S'));
    EXPECT_EQ(e.ModRep, QLatin1Char('L'));
    EXPECT_EQ(e.ModCan, QLatin1Char('S'));
    EXPECT_EQ(e.Estat, QStringLiteral("A"));
    // It shows the linked record.
    EXPECT_EQ(e.RegId, fitxa::RegEnllacatU);
}

MORV_PROVA_FITXA(CablejatPagina);
