// The combo, button and picker services of a record page, through the page
// itself, on the fields of the test page class TRegServeis01
// (ServeisPagina2.nuc): value-list combo with erase and manager buttons, a
// combo without "BotoMant", a shift combo with its picker, a date/time pair.

#include "FitxaProva.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Dates.h"
#include "controls/EsborrarDates.h"
#include "controls/OmplirControls.h"
#include "data/Cmp.h"
#include "data/DefElement.h"
#include "records/Reg.h"
#include "records/RegExt.h"
#include "roster/Grups.h"
#include "roster/ServeiRegistres.h"

#include <QAbstractButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Runs a record page's combo, button and date services through TReg, on a page that SetUp builds
// control by control for each test. The controls go into Components in a fixed order, the date and
// time pickers are tied to their fields, and only then does PrepararServeisPagina run; each test
// binds the combos it needs with vincular. The tests then compare the page's own tables, the
// button tags and the pair's text and code with what the controls show. The shared marc_ borrows
// the groups object as a bare pointer until TearDown.
class PaginaServeis : public ProvaFitxa {
protected:
    void SetUp() override {
        ProvaFitxa::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this test the lines below would go on with a connection that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        servei_ = std::make_unique<TServeiRegistres>(nullptr, marc_.connexio.get());
        grups_ = std::make_unique<TGrups>(2, QString(), DataHoraLocal(), marc_.literals.get(), servei_.get());
        marc_.grups = grups_.get();
        marc_.dataHoraActual = DataHora(QDate(2026, 1, 15), QTime(10, 0));
        pagina_ = std::make_unique<TReg>();
        pagina_->resize(500, 300);
        pagina_->Element = std::make_unique<TDefElement>();
        pagina_->Element->Mode = 2;
        pagina_->Ext = std::make_unique<TRegExt>("TRegServeis01");
        // Component 0 is the page's header, as on a designed page.
        pagina_->Components << new QWidget(pagina_.get());
        // With the header at 0, the order of these calls fixes the component indexes: list combo
        // 1, its button 2, shift combo 3, date 4, time 5, last combo 6.
        llista_ = afegir<TComboBox>("ComboLlistaW", 20, 20);
        mant_ = afegir<TBitBtn>("BotoMantLlista", 200, 20);
        torn_ = afegir<TComboBox>("ComboTorn", 20, 60);
        data_ = new TDateTimePicker(TDateTimePicker::Tipus::Data, pagina_.get());
        data_->setObjectName("DataTorn");
        data_->setGeometry(20, 100, 100, 21);
        pagina_->Components << data_;
        hora_ = new TDateTimePicker(TDateTimePicker::Tipus::Hora, pagina_.get());
        hora_->setObjectName("HoraTorn");
        hora_->setGeometry(150, 100, 70, 21);
        pagina_->Components << hora_;
        senseMant_ = afegir<TComboBox>("ComboSenseMant", 20, 140);
        for (QWidget* w : {static_cast<QWidget*>(data_), static_cast<QWidget*>(hora_)}) {
            const int camp = pagina_->Ext->IndexCamp(w->objectName());
            // A negative index would be stored as a field number in CampsControls; the assertion
            // leaves SetUp instead, and the test body does not run.
            ASSERT_GE(camp, 0);
            pagina_->CampsControls.insert(pagina_->IndexComponent(w), camp);
            pagina_->Ext->AfegirDataHora(camp);
        }
        pagina_->PrepararServeisPagina();
    }
    // Undoes SetUp from the outside in: the page first, then the borrowed pointer in marc_, then
    // the groups, which were built on servei_, and the connection's owner last.
    void TearDown() override {
        pagina_.reset();
        marc_.grups = nullptr;
        grups_.reset();
        servei_.reset();
        ProvaFitxa::TearDown();
    }
    // The page is the Qt parent and deletes the widget, while Components holds a bare pointer. The
    // object name matters, because fields are looked up by it.
    template <typename T>
    T* afegir(const char* nom, int x, int y) {
        auto* w = new T(pagina_.get());
        w->setObjectName(nom);
        w->setGeometry(x, y, 150, 21);
        pagina_->Components << w;
        return w;
    }
    void vincular(QWidget* combo) { pagina_->VincularCombo(combo, pagina_->IndexComponent(combo)); }

    std::unique_ptr<TServeiRegistres> servei_;
    std::unique_ptr<TGrups> grups_;
    std::unique_ptr<TReg> pagina_;
    TComboBox* llista_ = nullptr;
    TBitBtn* mant_ = nullptr;
    TComboBox* torn_ = nullptr;
    TDateTimePicker* data_ = nullptr;
    TDateTimePicker* hora_ = nullptr;
    TComboBox* senseMant_ = nullptr;
};

TEST_P(PaginaServeis, ValueListComboGetsItsManagerAndEraseButtons) {
    int canvis = 0;
    llista_->Events.alCanviar = [&](QWidget*) { ++canvis; };
    vincular(llista_);
    vincular(senseMant_);
    EXPECT_EQ(llista_->Tag, fitxa::LlistaProva);
    EXPECT_EQ(llista_->count(), 3);
    // The table is keyed by the combo's name in lower case and gives the button's component index;
    // -1 can't be an index, so it stands for a missing entry.
    EXPECT_EQ(pagina_->EstatCombos.botonsManteniment.value("combollistaw", -1), pagina_->IndexComponent(mant_));
    EXPECT_FALSE(pagina_->EstatCombos.botonsManteniment.contains("combosensemant"));
    EXPECT_EQ(mant_->Tag, pagina_->IndexComponent(llista_));
    EXPECT_TRUE(pagina_->CombosVincle.isEmpty());

    pagina_->ActivarBotonsManteniment(false);
    EXPECT_FALSE(mant_->isEnabled());
    pagina_->ActivarBotonsManteniment(true);
    EXPECT_TRUE(mant_->isEnabled());

    ASSERT_EQ(pagina_->EstatCombos.botonsEsborrar.size(), 1);
    TBitBtn* esborrar = pagina_->EstatCombos.botonsEsborrar[0];
    // The combo spans x 20 to 170, so the button starts 2 pixels further on, at 172, and one pixel
    // higher, at 19. It ends at 192, short of the manager button at 200.
    EXPECT_EQ(esborrar->geometry(), QRect(172, 19, 20, 20));
    llista_->setCurrentIndex(1);
    // Selecting an entry may itself have raised the change event; the count restarts so that the 1
    // below belongs to the click alone.
    canvis = 0;
    esborrar->click();
    EXPECT_EQ(llista_->currentIndex(), -1);
    EXPECT_EQ(canvis, 1);
    pagina_->show();
    DesarPantalla(pagina_.get(), "PaginaServeis");
}

TEST_P(PaginaServeis, ShiftComboListsTheStartUpDateUntilItsPickerHoldsADate) {
    vincular(torn_);
    ASSERT_EQ(pagina_->CombosVincle.size(), 1);
    EXPECT_EQ(pagina_->CombosVincle[0].lletra, 'C');
    EXPECT_EQ(pagina_->CombosVincle[0].clau, 3105);
    TComboBox esperat;
    // The expected list comes from the same filling function, with the start-up day as both ends
    // of the range; std::trunc drops the 10:00 part. The check for more than zero entries keeps
    // two empty lists from passing as equal.
    OmplirComboTorns(&esperat, false, std::trunc(marc_.dataHoraActual), std::trunc(marc_.dataHoraActual), grups_.get());
    ASSERT_GT(esperat.count(), 0);
    EXPECT_EQ(torn_->count(), esperat.count());
    EXPECT_EQ(pagina_->EstatCombos.tornsInicials.size(), esperat.count());
}

TEST_P(PaginaServeis, ErasedPairReadsBackWithCodeOfItsFilledPart) {
    ASSERT_EQ(pagina_->Ext->ParellsDataHora(), 1);
    ASSERT_TRUE(pagina_->ControlCompanyData(data_));
    ASSERT_TRUE(pagina_->ControlCompanyData(hora_));
    data_->setValor(DataHora(QDate(2026, 4, 2)));
    // Day zero of the serial date count, so the value is just the time fraction: 7.25 / 24, about
    // 0.302.
    hora_->setValor(DataHora(QDate(1899, 12, 30), QTime(7, 15)));
    pagina_->FormatDataHora(data_);
    pagina_->FormatDataHora(hora_);
    pagina_->LlegirDataHoraParell(0);
    EXPECT_EQ(pagina_->Ext->ValorParell(0), "20260402071500");
    EXPECT_EQ(pagina_->Ext->CodiParell(0), 3);
    static_cast<QAbstractButton*>(pagina_->ControlCompanyData(data_))->click();
    pagina_->LlegirDataHoraParell(0);
    // Erasing the date leaves the pair's text as it was; only the code drops from 3, both parts
    // filled, to 2, time only. The text alone therefore can't tell whether a part is blank.
    EXPECT_EQ(pagina_->Ext->ValorParell(0), "20260402071500");
    EXPECT_EQ(pagina_->Ext->CodiParell(0), 2);
    pagina_->SetDataHoraNomesLectura(hora_, true, false);
    EXPECT_FALSE(pagina_->ControlCompanyData(hora_)->isEnabled());
    pagina_->SetDataHoraNomesLectura(hora_, false, false);
    EXPECT_TRUE(pagina_->ControlCompanyData(hora_)->isEnabled());
}

MORV_PROVA_FITXA(PaginaServeis);

}  // namespace
