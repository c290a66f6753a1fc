// Dependent value lists: which combos pair, narrowing the dependent by the
// master, deducing the master, and the check of a save.

#include "BaseLlistes.h"

#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "data/LlistesDesp.h"
#include "records/LlistesDependents.h"

namespace {

class LlistesDependentsTest : public ProvaLlistes {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // List 904000 depends on 901000 (attribute 4: both flags): Vermell
        // allows A and B, Verd allows C, B allows nothing; D is free.
        exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (90400,5,'A','PROVA_DEP')",
              "INSERT INTO detlis VALUES (90400,0,0,'F','I','N','',0,904000,'PROVA_DEP',0)",
              "INSERT INTO lid VALUES (904001,904000,'A',0,'A',1,NULL,0,0)",
              "INSERT INTO lid VALUES (904002,904000,'B',0,'B',2,NULL,0,0)",
              "INSERT INTO lid VALUES (904003,904000,'C',0,'C',3,NULL,0,0)",
              "INSERT INTO lid VALUES (904004,904000,'D',0,'D',4,NULL,0,0)",
              "INSERT INTO xno (XnoOri,XnoDst,XnoXfi,XnoEst,XnoAtr,XnoOrd) VALUES (90100,90400,8,0,4,1)",
              "INSERT INTO lisdep VALUES (901000,901001,904000,904001)",
              "INSERT INTO lisdep VALUES (901000,901001,904000,904002)",
              "INSERT INTO lisdep VALUES (901000,901002,904000,904003)"});
        recarregarDefinicions();
        for (auto* c : {&mestre_, &dependent_}) c->Tag = c == &mestre_ ? 901000 : 904000;
        omplirCombo(&mestre_);
        omplirCombo(&dependent_);
        mestre_.setCurrentIndex(-1);
        dependent_.setCurrentIndex(-1);
        parell_ = {&mestre_, &dependent_, 901000, 904000, true, true};
    }
    static QStringList ids(TComboBox& c) {
        QStringList r;
        for (int i = 0; i < c.count(); ++i) r << QString::number(idElement(&c, i));
        return r;
    }
    const TLlistesDesp& llistes() const { return *marc_.llistesDesp; }
    TComboBox mestre_, dependent_;
    TParellDependent parell_;
};

TEST_P(LlistesDependentsTest, CombosOfRelatedListsPairOnce) {
    TComboBox a, b, c, d, e;
    const QList<TCandidatDependent> candidats{
        {&a, 901000, true}, {&b, 904000, false}, {&c, 904000, true}, {&d, 901000, false}, {&e, 902000, true}};
    QList<TParellDependent> parells;
    const QList<TComboBox*> units = AparellarCombos(candidats, llistes(), parells);
    ASSERT_EQ(parells.size(), 3);
    // Two combos of one list never pair; the master is the relation's origin.
    EXPECT_EQ(parells[0].mestre, &a);
    EXPECT_EQ(parells[0].dependent, &b);
    EXPECT_EQ(parells[1].mestre, &a);
    EXPECT_EQ(parells[1].dependent, &c);
    EXPECT_EQ(parells[2].mestre, &d);
    EXPECT_EQ(parells[2].dependent, &c);
    EXPECT_TRUE(parells[0].marcaA && parells[0].marcaB);
    EXPECT_EQ(units, (QList<TComboBox*>{&a, &c}));
    EXPECT_EQ(ParellsDeCombo(parells, &c).size(), 2);
    EXPECT_TRUE(ParellsDeCombo(parells, &e).isEmpty());
}

TEST_P(LlistesDependentsTest, MasterNarrowsTheDependent) {
    seleccionarPerId(&mestre_, 901001);
    seleccionarPerId(&dependent_, 904003);
    FiltrarDependent(parell_, llistes());
    EXPECT_EQ(ids(dependent_), (QStringList{"904001", "904002"}));
    EXPECT_EQ(dependent_.currentIndex(), -1);  // its element was taken out

    // A master element that allows nothing leaves only the free elements.
    seleccionarPerId(&mestre_, 901003);
    seleccionarPerId(&dependent_, 904001);
    FiltrarDependent(parell_, llistes());
    EXPECT_EQ(ids(dependent_), QStringList{"904004"});

    // No master element: every element, the choice kept.
    mestre_.setCurrentIndex(-1);
    FiltrarDependent(parell_, llistes());
    seleccionarPerId(&dependent_, 904002);
    FiltrarDependent(parell_, llistes());
    EXPECT_EQ(ids(dependent_).size(), 4);
    EXPECT_EQ(idSeleccionatCombo(&dependent_), 904002);
    EXPECT_EQ(ObjecteComboEnllac({parell_}, &dependent_), 0);
    seleccionarPerId(&mestre_, 901002);
    EXPECT_EQ(ObjecteComboEnllac({parell_}, &dependent_), 901002);
}

TEST_P(LlistesDependentsTest, DependentDeducesItsOnlyMaster) {
    seleccionarPerId(&dependent_, 904003);
    EXPECT_TRUE(DeduirMestre(parell_, llistes()));
    EXPECT_EQ(idSeleccionatCombo(&mestre_), 901002);
    // A free element deduces nothing.
    mestre_.setCurrentIndex(-1);
    seleccionarPerId(&dependent_, 904004);
    EXPECT_FALSE(DeduirMestre(parell_, llistes()));
    EXPECT_EQ(mestre_.currentIndex(), -1);
}

TEST_P(LlistesDependentsTest, SaveCheckRefusesOrAsks) {
    QStringList missatges, preguntes;
    int resposta = 2;
    QList<TComboBox*> enfocats, rellegits;
    TEntornDependencies entorn;
    entorn.titol = [this](TComboBox* c) { return c == &mestre_ ? QString("Mestre") : QString("Dependent"); };
    entorn.enfocar = [&](TComboBox* c) { enfocats << c; };
    entorn.rellegirMestre = [&](TComboBox* c) { rellegits << c; };
    entorn.missatge = [&](const QString& t) { missatges << t; };
    entorn.pregunta = [&](const QString&, const QString& t, const QStringList&) {
        preguntes << t;
        return resposta;
    };
    // The master does not allow the dependent's element: refused with the message.
    seleccionarPerId(&mestre_, 901001);
    seleccionarPerId(&dependent_, 904003);
    EXPECT_FALSE(ComprovarDependencies(&dependent_, {parell_}, llistes(), entorn));
    ASSERT_EQ(missatges.size(), 1);
    EXPECT_TRUE(missatges[0].contains("Mestre") && missatges[0].contains("Dependent"));
    EXPECT_EQ(enfocats, QList<TComboBox*>{&dependent_});
    // As master the combo is not checked.
    EXPECT_TRUE(ComprovarDependencies(&mestre_, {parell_}, llistes(), entorn));
    // An allowed pair passes.
    seleccionarPerId(&mestre_, 901002);
    EXPECT_TRUE(ComprovarDependencies(&dependent_, {parell_}, llistes(), entorn));
    // An empty master is deduced and read back.
    mestre_.setCurrentIndex(-1);
    EXPECT_TRUE(ComprovarDependencies(&dependent_, {parell_}, llistes(), entorn));
    EXPECT_EQ(idSeleccionatCombo(&mestre_), 901002);
    EXPECT_EQ(rellegits, QList<TComboBox*>{&mestre_});
    // A free element under a master that allows a list of its own is what
    // the filter takes out: refused with the message, nothing asked.
    seleccionarPerId(&dependent_, 904004);
    missatges.clear();
    EXPECT_FALSE(ComprovarDependencies(&dependent_, {parell_}, llistes(), entorn));
    EXPECT_EQ(missatges.size(), 1);
    EXPECT_TRUE(preguntes.isEmpty());
    // Under a master that allows nothing the free element stays: flag B
    // asks, the second button refuses.
    seleccionarPerId(&mestre_, 901003);
    EXPECT_FALSE(ComprovarDependencies(&dependent_, {parell_}, llistes(), entorn));
    resposta = 1;
    EXPECT_TRUE(ComprovarDependencies(&dependent_, {parell_}, llistes(), entorn));
    EXPECT_EQ(preguntes.size(), 2);
    // Without flag B nothing is asked.
    TParellDependent sensB = parell_;
    sensB.marcaB = false;
    EXPECT_TRUE(ComprovarDependencies(&dependent_, {sensB}, llistes(), entorn));
    EXPECT_EQ(preguntes.size(), 2);
}

// The master of a pair sits on another page of the card: once destroyed,
// the pair reads it as none and every walk of the pair leaves the
// dependent alone instead of touching the destroyed combo.
TEST_P(LlistesDependentsTest, AMasterDestroyedLeavesThePairInert) {
    auto* mestre = new TComboBox;
    mestre->Tag = 901000;
    omplirCombo(mestre);
    seleccionarPerId(mestre, 901001);
    seleccionarPerId(&dependent_, 904003);
    TParellDependent parell = parell_;
    parell.mestre = mestre;
    EXPECT_EQ(ObjecteComboEnllac({parell}, &dependent_), 901001);
    delete mestre;
    EXPECT_FALSE(parell.mestre);
    const QStringList abans = ids(dependent_);
    FiltrarDependent(parell, llistes());
    EXPECT_EQ(ids(dependent_), abans);
    EXPECT_EQ(idSeleccionatCombo(&dependent_), 904003);
    EXPECT_FALSE(DeduirMestre(parell, llistes()));
    EXPECT_EQ(ObjecteComboEnllac({parell}, &dependent_), 0);
    EXPECT_TRUE(ComprovarDependencies(&dependent_, {parell}, llistes(), TEntornDependencies{}));
}

MORV_PROVA_LLISTES(LlistesDependentsTest);

}  // namespace
