// A record page of the test module (TRegProva01) with its controls bound by
// name: the link combo's exit, initial values and links, filling from the
// record's row, change detection after a load, the detail row's update, the
// tab order and the first focus.

#include "FitxaProva.h"

#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "data/Cmp.h"
#include "data/DefElement.h"
#include "data/MemoriaMetadades.h"
#include "data/VinclesRelacio.h"
#include "records/Reg.h"
#include "records/RegExt.h"
#include "records/RelacionsPagina.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

class PaginaProva : public TReg {
public:
    QString NomClasse() const override { return QStringLiteral("TRegProva01"); }
};

class RegDadesPaginaTest : public ProvaFitxa {
protected:
    QStringList scripts() const override {
        return testdb::fixtureScripts() << testdb::testsPath(QStringLiteral("records/VinclesPagina.nuc"));
    }
    void SetUp() override {
        ProvaFitxa::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        p = std::make_unique<PaginaProva>();
        p->resize(520, 260);
        centre = new TPanel(p.get());
        centre->setObjectName("PanelCentre");
        auto* capsa = new QVBoxLayout(centre);
        (new QVBoxLayout(p.get()))->addWidget(centre);
        const auto afegir = [&](QWidget* w, const char* nom) {
            w->setObjectName(nom);
            capsa->addWidget(w);
            return w;
        };
        memo = static_cast<TMemo*>(afegir(new TMemo, "MemoNotes"));
        codi = static_cast<TEdit*>(afegir(new TEdit, "EditCodi"));
        import = static_cast<TEdit*>(afegir(new TEdit, "EditImport"));
        data = static_cast<TDateTimePicker*>(afegir(new TDateTimePicker, "DataAlta"));
        hora = static_cast<TDateTimePicker*>(afegir(new TDateTimePicker(TSelectorDataHora::Tipus::Hora), "HoraAlta"));
        lliure = static_cast<TEdit*>(afegir(new TEdit, "EditSenseCamp"));
        combo = static_cast<TComboBox*>(afegir(new TComboBox, "ComboEnllac"));
        boto = static_cast<TBitBtn*>(afegir(new TBitBtn, "BotoEnllac"));
        combo->addItem("Enllaçat u");
        combo->setItemData(0, fitxa::RegEnllacatU, RolsControl::Objecte);
        combo->addItem("Enllaçat dos");
        combo->setItemData(1, fitxa::RegEnllacatDos, RolsControl::Objecte);

        p->Element = std::make_unique<TDefElement>();
        p->Element->RegId = fitxa::RegProvaU;
        p->Element->Modul = fitxa::ModulProva;
        p->Element->Mode = 2;
        p->Element->ModCan = 'S';
        p->Ext = std::make_unique<TRegExt>("TRegProva01");
        p->Ext->SetElement(p->Element.get());
        p->TaulaPrincipal = marc_.memoria->taules.Descriptor("detprv");
        ASSERT_NE(p->TaulaPrincipal, nullptr);
        // Bound by name, as the page's binding does.
        for (QWidget* w : centre->findChildren<QWidget*>()) {
            const int c = p->Components.size();
            p->Components << w;
            if (TipusExacte(w) == TipusControl::BotoBit) p->BotonsVincle.insert(w->objectName().toLower(), c);
            const int camp = p->Ext->IndexCamp(w->objectName());
            if (camp < 0) continue;
            p->CampsControls.insert(c, camp);
            if (TipusExacte(w) == TipusControl::DataHora) p->Ext->AfegirDataHora(camp);
        }
        p->ConstruirRelacions();
        p->ComprovarModulsVincles();
        p->RefrescarRelacions();
    }
    void TearDown() override {
        p.reset();
        ProvaFitxa::TearDown();
    }
    DefRelacio* relacio(int tipus) { return RelacioPerClau(p->Relacions, tipus); }

    std::unique_ptr<PaginaProva> p;
    TPanel* centre = nullptr;
    TMemo* memo = nullptr;
    TEdit *codi = nullptr, *import = nullptr, *lliure = nullptr;
    TDateTimePicker *data = nullptr, *hora = nullptr;
    TComboBox* combo = nullptr;
    TBitBtn* boto = nullptr;
};

TEST_P(RegDadesPaginaTest, LinkComboExitFlagsOnlyRealChanges) {
    // The page's descriptors: the fixture's two types without control and the combo's.
    ASSERT_NE(relacio(fitxa::VincleUnic), nullptr);
    DefRelacio* r = relacio(39925);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(IndexPerTag(p->Relacions, boto->Tag), int(std::find_if(p->Relacions.begin(), p->Relacions.end(),
                                                                     [r](const auto& d) { return d.get() == r; }) -
                                                        p->Relacions.begin()));
    // The stored links were loaded.
    EXPECT_EQ(p->PrimerIdVincle(fitxa::VincleUnic), fitxa::RegEnllacatU);
    EXPECT_TRUE(r->Vincles.empty());

    combo->setCurrentIndex(1);
    p->OnComboEnllacExit(combo);
    EXPECT_EQ(p->PrimerIdVincle(39925), fitxa::RegEnllacatDos);
    EXPECT_TRUE(r->Canviat);
    // Event 9 lists the descriptors with unsaved changes.
    QStringList canviats;
    p->LlistarVinclesCanviats(&canviats);
    EXPECT_EQ(canviats, QStringList{QString::number(IndexPerTag(p->Relacions, boto->Tag))});
    r->Canviat = false;
    p->OnComboEnllacExit(combo);  // unchanged
    EXPECT_FALSE(r->Canviat);
    combo->setCurrentIndex(-1);
    p->OnComboEnllacExit(combo);
    EXPECT_EQ(p->PrimerIdVincle(39925), 0);
    EXPECT_TRUE(r->Canviat);
    // Another kind of control is not handled by the combo's handler.
    r->Canviat = false;
    p->OnComboEnllacExit(codi);
    EXPECT_FALSE(r->Canviat);
}

TEST_P(RegDadesPaginaTest, InitialValuesAndLinksOfThePageClass) {
    p->Element->ValorsInicials = QStringList{"TRegProva01.EditCodi=X1", "TRegAltra.EditImport=no", "editsensecamp=lliure",
                                             "VINC#=39925;9100021", "VINC#=39999;9100021", "VINC#=39901;abc"};
    p->AplicarValorsInicials();
    EXPECT_EQ(codi->text(), "X1");
    // A save under way applies no initial values at the end of a load.
    codi->clear();
    p->SetDesant(true);
    p->FinalitzarCarrega();
    EXPECT_EQ(codi->text(), "");
    p->SetDesant(false);
    p->FinalitzarCarrega();
    EXPECT_EQ(codi->text(), "X1");
    // New mode: the edit-mode flag keeps the record id and gives it back.
    p->Element->Mode = 1;
    p->CanviarModeEdicio(true);
    p->Element->RegId = 0;
    p->CanviarModeEdicio(false);
    EXPECT_EQ(p->Element->RegId, fitxa::RegProvaU);
    p->Element->Mode = 2;
    EXPECT_EQ(import->text(), "");
    EXPECT_EQ(lliure->text(), "lliure");
    const auto abans = relacio(fitxa::VincleUnic)->Vincles.size();
    p->AplicarVinclesInicials();
    EXPECT_EQ(p->PrimerIdVincle(39925), fitxa::RegEnllacatDos);
    EXPECT_TRUE(relacio(39925)->Canviat);
    EXPECT_EQ(relacio(fitxa::VincleUnic)->Vincles.size(), abans);
}

TEST_P(RegDadesPaginaTest, FillsFromTheRowAndDetectsEditsAfterTheLoad) {
    TConsulta q;
    q.Param.Camps << "*";
    q.Param.Taules << "detprv";
    q.Param.Condicions << "PrvId = 9100010";
    ASSERT_TRUE(q.Executar());
    p->OmplirCampConsulta(&q, "EditCodi");
    p->OmplirCampConsulta(&q, "DataAlta", "HoraAlta");
    EXPECT_EQ(codi->text(), "U");
    EXPECT_FALSE(data->enBlanc());
    EXPECT_EQ(DataHoraAText('A', data->valor()), "20260102");
    EXPECT_TRUE(hora->enBlanc());  // kind code 1: date only

    // The field model as the load leaves it, kept as the reference.
    TRegExt& ext = *p->Ext;
    const int iCodi = ext.IndexCamp("EditCodi"), iMemo = ext.IndexCamp("MemoNotes");
    ext.PosarValor(iCodi, "U");
    ext.PosarValor(iMemo, "");
    ext.PosarDataHora(0, "20260102", 1);
    p->FinalitzarCarrega();
    EXPECT_FALSE(p->HiHaCanvisCarregats());
    ext.PosarValor(iMemo, "una nota");
    EXPECT_TRUE(p->HiHaCanvisCarregats());
    ext.PosarValor(iMemo, "");
    ext.PosarDataHora(0, "20260102101500", 3);  // a time added to the date
    EXPECT_TRUE(p->HiHaCanvisCarregats());
    ext.PosarDataHora(0, "20260102", 1);

    // The detail row's update writes the model's values.
    ext.PosarValor(iCodi, "U2");
    TConsulta u;
    ASSERT_TRUE(p->ConstruirSentenciaDetall(u, "detprv", "PrvId"));
    EXPECT_EQ(u.Param.Tipus, QChar('U'));
    ASSERT_TRUE(u.Executar());
    EXPECT_EQ(files("SELECT PrvCod, PrvDax FROM detprv WHERE PrvId=9100010"), QStringList{"U2|1"});

    // Editing a bound memo after the load is a change of the page, undoing it is none.
    p->FinalitzarCarrega();
    EXPECT_FALSE(p->HiHaCanvis());
    memo->setPlainText("una nota");
    EXPECT_TRUE(p->HiHaCanvis());
    memo->clear();
    EXPECT_FALSE(p->HiHaCanvis());
}

TEST_P(RegDadesPaginaTest, TabOrderFollowsTheFieldsAndTheFirstFieldTakesTheFocus) {
    p->show();
    p->IniciarEdicio();
    // Field order: EditCodi 2, EditImport 3, DataAlta 6, HoraAlta 7, MemoNotes 10, ComboEnllac 30.
    QStringList cadena;
    QWidget* w = codi;
    for (int pas = 0; pas < 200 && cadena.size() < 6; ++pas, w = w->nextInFocusChain())
        if (w->parentWidget() == centre && (w->focusPolicy() & Qt::TabFocus)) cadena << w->objectName();
    EXPECT_EQ(cadena, (QStringList{"EditCodi", "EditImport", "DataAlta", "HoraAlta", "MemoNotes", "ComboEnllac"}));
    // An unbound control has no tab stop.
    EXPECT_FALSE(lliure->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(codi->focusPolicy() & Qt::TabFocus);

    codi->setEnabled(false);
    p->EnfocarPrimerCamp();
    EXPECT_EQ(p->focusWidget(), import);
    DesarPantalla(p.get(), "record_page_fields");
}

MORV_PROVA_FITXA(RegDadesPaginaTest);

}  // namespace
