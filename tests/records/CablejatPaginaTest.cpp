// The record page inside a real card, as the card drives it: the load reads
// the record's links once for the element and hands them to the other
// pages, an inherited link type shows its ancestors' links; a save writes
// note fields, fixed fields and the links in the card's change and a failed
// one leaves every table and descriptor as it was; the checks of a save see
// dependent lists and leave hidden fields out of the module's mandatory
// rules; a new record's pickers show the card's reference date where their
// fields ask for it.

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

#include <QPlainTextEdit>

namespace {

constexpr int RegNet = 990701;       // tree record (3992) under the leaf 9100032
constexpr int LlistaDependent = 3997000;  // allowed by 3990000: Vermell -> A, B; Verd -> C
constexpr int ElementC = 3997003;
constexpr int VincleNota = 39940;    // TRegProva01's memo MemoVincle as note field

// The test page as an entity page loads it, reading its date/time pairs
// back with the other values.
class PaginaProva : public TRegProva01Carregada {
public:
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
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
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
    // The test list's combo and a combo of the dependent list, both plain fields of the page.
    exec({"UPDATE cmp SET CmpOpt = 1 WHERE CmpId = 990005",
          "UPDATE cmp SET CmpOpt = 1, CmpAct = 1, CmpN01 = 3997000, CmpT01 = '' WHERE CmpId = 990024"});
    recarregar();
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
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

MORV_PROVA_FITXA(CablejatPagina);

