// The test page as the binding leaves it: the exits of link fields (an edit
// with a button, a check-list edit) write the field's link entries, a page's
// own exit handler set before the binding stays; a date/time pair read back
// after a load is no change until the user changes it, and is written whole;
// value-list combos are drawn by the page's drawing handler.

#include "FitxaProva.h"
#include "support/UiRegistrada.h"
#include "RegProva01.h"

#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "data/DefElement.h"
#include "data/MemoriaMetadades.h"
#include "data/InterficieUsuari.h"
#include "data/VinclesRelacio.h"
#include "records/RegExt.h"
#include "records/RelacionsPagina.h"
#include "../controls/BaseControls.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr int VinclePersona = 39966;  // EditBotoVincle -> BotoVincle1, single, records of 3001
constexpr int VincleMarcats = 39967;  // CLEMarques -> BotoVincle2, multiple, records of 3991
constexpr int RegAmbHora = 990600;    // 2026-03-04 10:15:45, format code 3
constexpr int RegPersona = 990601;    // "Persona sortida", module 3001

// The test page's design under a class of its own, with a second link button.
class PaginaSortides : public TRegProva01 {
public:
    PaginaSortides(bool propis, QWidget* pare) : TRegProva01(pare), propis_(propis) {
        QWidget* panell = findChild<QWidget*>(QStringLiteral("BotoVincle1"))->parentWidget();
        auto* boto = new TBitBtn(panell);
        boto->setObjectName(QStringLiteral("BotoVincle2"));
        boto->setText(QStringLiteral("..."));
        if (auto* graella = qobject_cast<QGridLayout*>(panell->layout())) graella->addWidget(boto, graella->rowCount(), 3);
    }
    QString NomClasse() const override { return QStringLiteral("TRegProvaSortides"); }
    void AbansPrepararControls() override {
        if (!propis_) return;
        // An entity page's own exits, set before the binding.
        for (const char* nom : {"EditBotoVincle", "CLEMarques"})
            ControlKit(findChild<QWidget*>(QLatin1String(nom)))->Events.alSortir = [this](QWidget*) { ++sortidesPropies; };
    }
    void VincleCanviat(QWidget* boto) override { canviats << boto; }
    int sortidesPropies = 0;
    QList<QWidget*> canviats;

private:
    bool propis_;
};

class SortidesEnllac : public ProvaFitxa {
protected:
    QStringList scripts() const override {
        return testdb::fixtureScripts() << testdb::testsPath(QStringLiteral("records/EnllacPagina.nuc"))
                                        << testdb::testsPath(QStringLiteral("records/SortidesEnllac.nuc"));
    }
    void SetUp() override {
        ProvaFitxa::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        marc_.posarUi(&avisos_);
    }
    void TearDown() override {
        marc_.posarUi(nullptr);
        hoste_.reset();
        ProvaFitxa::TearDown();
    }
    TDefElement* element(int id, int mode) {
        auto* e = new TDefElement;
        e->RegId = id;
        e->Modul = fitxa::ModulProva;
        e->Mode = mode;
        e->ModNum = QLatin1Char('S');
        e->ModUni = QLatin1Char('N');
        e->ModCan = QLatin1Char('S');
        e->ModEst = QLatin1Char('N');
        e->BaseNum = 1;
        return e;
    }
    // A page made as the card's builder makes it: in its sheet, then created.
    template <class Pagina, class... Args>
    Pagina* obrir(TDefElement* e, Args... args) {
        hoste_ = std::make_unique<HostePagines>();
        Pagina* p = nullptr;
        ObrirFormulariFill(
            [&](TFormSheet* full) {
                p = new Pagina(args..., full->Panel);
                auto* lay = full->Panel->layout() ? full->Panel->layout() : new QVBoxLayout(full->Panel);
                lay->setContentsMargins(0, 0, 0, 0);
                lay->addWidget(p);
                return p;
            },
            hoste_->pagines(), QStringLiteral("Prova"), e);
        p->FormCreate();
        return p;
    }
    // The link buttons address their descriptors (the card's builder tags them).
    void etiquetarBotons(TReg* p) {
        if (p->Relacions.empty()) p->ConstruirRelacions();
        for (int i = 0; i < int(p->Relacions.size()); ++i)
            if (auto* k = ControlKit(p->ControlPerNom(p->Relacions[size_t(i)]->XfiCon)))
                k->Tag = TReg::BaseTagVincle + i;
    }
    // The load of an entity page: the bound controls from the detail row.
    void carregar(TReg* p, int id, const QString& nom) {
        TConsulta q;
        q.Param.Camps << QStringLiteral("*");
        q.Param.Taules << QStringLiteral("detprv");
        q.Param.Condicions << QStringLiteral("PrvId = %1").arg(id);
        ASSERT_TRUE(q.Executar());
        p->OmplirCampConsulta(&q, QStringLiteral("EditCodi"));
        p->OmplirCampConsulta(&q, QStringLiteral("DataAlta"), QStringLiteral("HoraAlta"));
        if (auto* e = p->findChild<QLineEdit*>(QStringLiteral("EditNom"))) e->setText(nom);
        p->FinalitzarCarrega();
    }
    // Focus moves from one control to another of the window.
    void sortir(QWidget* de, QWidget* a) {
        if (!hoste_->finestra()->isVisible()) {
            hoste_->finestra()->show();
            QApplication::setActiveWindow(hoste_->finestra());
            QApplication::processEvents();  // the page's first focus
        }
        de->setFocus();
        a->setFocus();
    }
    static QString dataHora(QString text) { return text.replace(QLatin1Char('T'), QLatin1Char(' ')).left(19); }

    testdb::UiRegistrada avisos_;
    std::unique_ptr<HostePagines> hoste_;
};

TEST_P(SortidesEnllac, LinkFieldExitsWriteTheirEntries) {
    // The names of the records of 3001 as the program keeps them.
    marc_.memoria->noms3001.afegir(QStringLiteral("Persona sortida"), RegPersona);
    auto* p = obrir<PaginaSortides>(element(fitxa::RegProvaU, 2), false);
    etiquetarBotons(p);
    DefRelacio* persona = RelacioPerClau(p->Relacions, VinclePersona);
    DefRelacio* marcats = RelacioPerClau(p->Relacions, VincleMarcats);
    ASSERT_TRUE(persona && marcats);
    auto* edit = p->findChild<QLineEdit*>(QStringLiteral("EditBotoVincle"));
    auto* cle = p->findChild<TCheckListEdit*>(QStringLiteral("CLEMarques"));
    auto* codi = p->findChild<QWidget*>(QStringLiteral("EditCodi"));
    QWidget* boto1 = p->findChild<QWidget*>(QStringLiteral("BotoVincle1"));
    QWidget* boto2 = p->findChild<QWidget*>(QStringLiteral("BotoVincle2"));
    // The binding gave the link buttons their chooser and filled the check list with the linked module.
    EXPECT_TRUE(ControlKit(boto1)->Events.alClicar);
    EXPECT_TRUE(ControlKit(boto2)->Events.alClicar);
    QList<int> ids;
    for (int i = 0; i < cle->count(); ++i) ids << IdObjecte(cle->objecte(i));
    ASSERT_TRUE(ids.contains(fitxa::RegEnllacatU) && ids.contains(fitxa::RegEnllacatDos));

    // Edit with a button: a record's name becomes the single entry; an unknown
    // name is cleared; an empty text clears the entry.
    edit->setText(QStringLiteral("Persona sortida"));
    sortir(edit, codi);
    EXPECT_EQ(p->PrimerIdVincle(VinclePersona), RegPersona);
    EXPECT_EQ(persona->Vincles.size(), 1u);
    EXPECT_TRUE(persona->Canviat);
    EXPECT_EQ(p->canviats.value(0), boto1);
    persona->Canviat = false;
    sortir(edit, codi);  // unchanged: no change
    EXPECT_FALSE(persona->Canviat);
    edit->setText(QStringLiteral("Ningú amb aquest nom"));
    sortir(edit, codi);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(p->PrimerIdVincle(VinclePersona), 0);
    EXPECT_TRUE(persona->Canviat);

    // Check-list edit: the ticked records are the entries; none ticked, none left.
    for (int i = 0; i < cle->count(); ++i)
        cle->marcar(i, IdObjecte(cle->objecte(i)) == fitxa::RegEnllacatU || IdObjecte(cle->objecte(i)) == fitxa::RegEnllacatDos);
    sortir(cle, codi);
    QList<int> marcatsIds = p->LlistaVincles(VincleMarcats);
    std::sort(marcatsIds.begin(), marcatsIds.end());
    EXPECT_EQ(marcatsIds, (QList<int>{fitxa::RegEnllacatU, fitxa::RegEnllacatDos}));
    EXPECT_TRUE(marcats->Canviat);
    EXPECT_EQ(p->canviats.last(), boto2);
    for (int i = 0; i < cle->count(); ++i) cle->marcar(i, false);
    sortir(cle, codi);
    EXPECT_TRUE(p->LlistaVincles(VincleMarcats).isEmpty());
    DesarPantalla(hoste_->finestra(), QStringLiteral("PaginaSortidesEnllac"));
}

TEST_P(SortidesEnllac, APagesOwnExitHandlerStays) {
    auto* p = obrir<PaginaSortides>(element(fitxa::RegProvaU, 2), true);
    etiquetarBotons(p);
    auto* edit = p->findChild<QLineEdit*>(QStringLiteral("EditBotoVincle"));
    auto* cle = p->findChild<TCheckListEdit*>(QStringLiteral("CLEMarques"));
    auto* codi = p->findChild<QWidget*>(QStringLiteral("EditCodi"));
    edit->setText(QStringLiteral("Persona sortida"));
    sortir(edit, codi);
    cle->marcar(0, true);
    sortir(cle, codi);
    EXPECT_EQ(p->sortidesPropies, 2);
    EXPECT_EQ(p->PrimerIdVincle(VinclePersona), 0);
    EXPECT_TRUE(p->LlistaVincles(VincleMarcats).isEmpty());
}

TEST_P(SortidesEnllac, ALoadedDateAndTimeIsNoChangeUntilEditedAndIsWrittenWhole) {
    auto* p = obrir<PaginaSortides>(element(RegAmbHora, 2), false);
    carregar(p, RegAmbHora, QStringLiteral("Amb hora"));
    TRegExt& ext = *p->Ext;
    const int parell = ext.IndexDataHora(QStringLiteral("DataAlta"));
    ASSERT_GE(parell, 0);
    // The pair's joined value reached the field model (the time to the minute, as shown).
    EXPECT_EQ(ext.ValorParell(parell), QStringLiteral("20260304101500"));
    EXPECT_EQ(ext.CodiParell(parell), 3);
    EXPECT_FALSE(p->HiHaCanvis());
    EXPECT_FALSE(p->HiHaCanvis());  // asking again changes nothing

    auto* hora = p->findChild<TDateTimePicker*>(QStringLiteral("HoraAlta"));
    hora->setValor(hora->valor() + 5.0 / 1440.0);  // 10:20
    EXPECT_TRUE(p->HiHaCanvis());
    // The save writes the pair whole: date, time and format code.
    p->LlegirValors();
    ASSERT_TRUE(p->DesarRegistre()) << p->ErrorDesat.toStdString();
    const QStringList fila = files(QStringLiteral("SELECT PrvDat, PrvDax FROM detprv WHERE PrvId = %1").arg(RegAmbHora));
    ASSERT_EQ(fila.size(), 1);
    EXPECT_EQ(dataHora(fila[0].section(QLatin1Char('|'), 0, 0)), QStringLiteral("2026-03-04 10:20:00"));
    EXPECT_EQ(fila[0].section(QLatin1Char('|'), 1), QStringLiteral("3"));
    // The refresh after the save keeps the saved values as loaded.
    p->FinalitzarCarrega();
    EXPECT_FALSE(p->HiHaCanvis());
    EXPECT_EQ(p->Ext->ValorParell(parell), QStringLiteral("20260304102000"));
}

TEST_P(SortidesEnllac, ADateWithoutTimeIsNoChangeAfterTheLoad) {
    // The time picker is blank and holds the clock's time, seconds included.
    auto* p = obrir<TRegProva01>(element(fitxa::RegProvaU, 2));
    carregar(p, fitxa::RegProvaU, QStringLiteral("Prova u"));
    const int parell = p->Ext->IndexDataHora(QStringLiteral("DataAlta"));
    EXPECT_EQ(p->Ext->CodiParell(parell), 1);
    EXPECT_TRUE(p->Ext->ValorParell(parell).startsWith(QLatin1String("20260102")));
    EXPECT_FALSE(p->HiHaCanvis());
    p->findChild<TDateTimePicker*>(QStringLiteral("DataAlta"))->setFormat(QStringLiteral(" "));  // emptied
    EXPECT_TRUE(p->HiHaCanvis());
}

TEST_P(SortidesEnllac, ValueListCombosAreDrawnByThePage) {
    auto* p = obrir<TRegProva01>(element(fitxa::RegProvaU, 2));
    auto* combo = p->findChild<TComboBox*>(QStringLiteral("ComboLlista"));
    // The binding filled the value list and, as its information text asks, gave it the page's drawing.
    ASSERT_GT(combo->count(), 0);
    ASSERT_TRUE(ControlKit(combo)->Events.alDibuixar);
    const auto dibuixar = [&](int index) {
        QImage imatge(120, 20, QImage::Format_RGB32);
        imatge.fill(Qt::white);
        QPainter pintor(&imatge);
        pintor.setBrush(Qt::yellow);
        pintor.setPen(Qt::black);
        ControlKit(combo)->Events.alDibuixar(combo, &pintor, index, QRect(0, 0, 120, 20), 0);
        return imatge;
    };
    EXPECT_EQ(dibuixar(combo->count()).pixelColor(60, 10), QColor(Qt::white));  // outside the items: nothing
    const QImage item = dibuixar(0);
    EXPECT_EQ(item.pixelColor(118, 1), QColor(Qt::yellow));  // the item's rectangle is filled
    bool text = false;
    for (int x = 4; x < 60 && !text; ++x)
        for (int y = 0; y < 20 && !text; ++y) text = item.pixelColor(x, y).value() < 100;
    EXPECT_TRUE(text);  // a list shown by name keeps its text
    combo->setCurrentIndex(1);
    hoste_->finestra()->show();
    DesarPantalla(hoste_->finestra(), QStringLiteral("PaginaComboDibuixat"));
}

MORV_PROVA_FITXA(SortidesEnllac);

}  // namespace
