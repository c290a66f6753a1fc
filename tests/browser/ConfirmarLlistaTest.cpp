// The bulk-action dialog on persons (module 3002): removal with a record
// held by a blocking link, reactivation with each record's own state,
// copies (each made from its record), closing, and a failure injected on
// one record.

#include "BaseControls.h"
#include "support/UiRegistrada.h"

#include "browser/Arbre.h"
#include "browser/ConfirmarLlista.h"
#include "data/Literals.h"
#include "data/Transaccio.h"

#include <QListWidget>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class ConfirmarLlistaTest : public ProvaControls {
protected:
    void SetUp() override {
        ProvaControls::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        marc_.posarUi(&ui_);
        // Pau is the person of an active agent (link type 3029 blocks its
        // removal); Pere is the person of an inactive one (no block).
        exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum) VALUES (80301,3002,'A','Pere',901)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum) VALUES (80302,3002,'A','Pau',902)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum) VALUES (80303,3002,'A','Pol',903)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum) VALUES (80304,3002,'D','Pia',904)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (80310,3028,'A','AGENT1')",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (80311,3028,'D','AGENT2')",
              "INSERT INTO xno (XnoOri,XnoDst,XnoXfi,XnoEst,XnoOrd) VALUES (80310,80302,3029,0,1)",
              "INSERT INTO xno (XnoOri,XnoDst,XnoXfi,XnoEst,XnoOrd) VALUES (80311,80301,3029,0,1)"});
        arbre_.PosarColumnes({TColumnaArbre{}});
        for (const auto& [id, nom] : QList<QPair<int, QString>>{{80301, "Pere"}, {80302, "Pau"}, {80303, "Pol"},
                                                                {80304, "Pia"}}) {
            TNouItem n;
            n.Id = id;
            n.Textos = {nom};
            n.Linia = TObjectesLinia{id, 0};
            arbre_.AfegirItem(n);
        }
    }
    void TearDown() override {
        exec({"DROP TRIGGER IF EXISTS falla"});
        ProvaControls::TearDown();
    }
    QString estat(int id) { return files(QString("SELECT RegEst FROM reg WHERE RegId=%1").arg(id)).value(0); }
    // Runs the dialog's action over the selected rows and waits for its end.
    void executar(TConfirmarLlista& d, const QString& pantalla) {
        QSignalSpy acabat(&d, &TConfirmarLlista::accioAcabada);
        d.show();
        d.BotoSelClick();
        EXPECT_TRUE(d.Treballant());
        ASSERT_TRUE(acabat.wait(60000));
        EXPECT_FALSE(d.Treballant());
        DesarPantalla(&d, pantalla);
    }
    QStringList llista(TConfirmarLlista& d) {
        QStringList r;
        auto* l = d.findChild<QListWidget*>("LlistaElem");
        for (int i = 0; l && i < l->count(); ++i) r << l->item(i)->text();
        return r;
    }

    testdb::UiRegistrada ui_{1};
    TArbreLlista arbre_;
};

TEST_P(ConfirmarLlistaTest, RemovingThreeWithTheSecondHeldRemovesTwo) {
    arbre_.PosarSeleccio({80301, 80302, 80303});
    TConfirmarLlista d(nullptr, &arbre_, nullptr, 0, 3002);
    EXPECT_EQ(d.windowTitle(), TextLiteral(90487));
    EXPECT_EQ(d.Noms(), (QStringList{"Pere", "Pau", "Pol"}));
    executar(d, "ConfirmarLlista_Esborrar");
    EXPECT_EQ(estat(80301), "D");
    EXPECT_EQ(estat(80302), "A");
    EXPECT_EQ(estat(80303), "D");
    EXPECT_EQ(d.Fets(), 2);
    EXPECT_TRUE(d.TextEstat().endsWith(TextLiteral(90492) + ": 2")) << d.TextEstat().toStdString();
    // The held record stays listed with the reason.
    EXPECT_EQ(d.Ids(), QList<int>{80302});
    ASSERT_EQ(llista(d).size(), 1);
    EXPECT_TRUE(llista(d)[0].startsWith("Pau")) << llista(d)[0].toStdString();
    EXPECT_TRUE(llista(d)[0].contains(TextLiteral(37400)));
    d.BotoTancarClick();
    EXPECT_EQ(d.result(), 1);
}

TEST_P(ConfirmarLlistaTest, EachRecordKeepsItsOwnStateLetter) {
    // Pere made deleted first: the caption is reactivation; Pia (deleted) and
    // Pol (active) each switch as their own state says.
    exec({"UPDATE reg SET RegEst='D' WHERE RegId=80301"});
    arbre_.PosarSeleccio({80301, 80303, 80304});
    TConfirmarLlista d(nullptr, &arbre_, nullptr, 0, 3002);
    EXPECT_EQ(d.windowTitle(), TextLiteral(90488));
    executar(d, "ConfirmarLlista_Reactivar");
    EXPECT_EQ(estat(80301), "A");
    EXPECT_EQ(estat(80303), "D");
    EXPECT_EQ(estat(80304), "A");
    EXPECT_EQ(d.result(), 1);  // closed with OK: nothing failed
}

TEST_P(ConfirmarLlistaTest, CopyingTwoThreeTimesMakesThreeCopiesOfEach) {
    arbre_.PosarSeleccio({80301, 80303});
    TConfirmarLlista d(nullptr, &arbre_, nullptr, 1, 3002);
    EXPECT_EQ(d.windowTitle(), TextLiteral(90493));
    auto* numCop = d.findChild<QSpinBox*>("NumCop");
    ASSERT_TRUE(numCop);
    numCop->setValue(3);
    d.show();
    QTest::keyClicks(numCop, "a");  // letters are not taken
    EXPECT_EQ(numCop->value(), 3);
    QTest::keyClick(numCop, Qt::Key_A, Qt::ControlModifier);  // select all is
    ASSERT_TRUE(numCop->findChild<QLineEdit*>());
    EXPECT_EQ(numCop->findChild<QLineEdit*>()->selectedText(), "3");
    executar(d, "ConfirmarLlista_Copiar");
    EXPECT_EQ(files("SELECT RegNom FROM reg WHERE RegStr=3002 AND RegNom LIKE 'C_-%' ORDER BY RegNom"),
              (QStringList{"C1-Pere", "C1-Pol", "C2-Pere", "C2-Pol", "C3-Pere", "C3-Pol"}));
    auto* progres = d.findChild<QProgressBar*>("AdvProgress1");
    EXPECT_EQ(progres->maximum(), 6);
    EXPECT_EQ(progres->value(), 6);
    EXPECT_TRUE(d.TextEstat().endsWith(TextLiteral(70543) + ": 6")) << d.TextEstat().toStdString();
}

// Three copies of the shift M: each takes its name and its code, made free,
// from the shift itself, never from the copy before it.
TEST_P(ConfirmarLlistaTest, EveryCopyOfAShiftTakesItsNameAndCodeFromTheShift) {
    const int mati = files("SELECT TorId FROM dettor WHERE TorAlt='M'").value(0).toInt();
    ASSERT_GT(mati, 0);
    TNouItem n;
    n.Id = mati;
    n.Textos = {files(QString("SELECT TorNom FROM dettor WHERE TorId=%1").arg(mati)).value(0)};
    n.Linia = TObjectesLinia{mati, 0};
    arbre_.AfegirItem(n);
    arbre_.PosarSeleccio({mati});
    TConfirmarLlista d(nullptr, &arbre_, nullptr, 1, 3105);
    auto* numCop = d.findChild<QSpinBox*>("NumCop");
    ASSERT_TRUE(numCop);
    numCop->setValue(3);
    const QString darrer = files("SELECT MAX(TorId) FROM dettor").value(0);
    executar(d, "ConfirmarLlista_CopiarTorn");
    const QString nom = n.Textos.front();
    EXPECT_EQ(files("SELECT TorNom, TorAlt FROM dettor WHERE TorId>" + darrer + " ORDER BY TorId").join(' ').toStdString(),
              QString("C1-%1|C1-M C2-%1|C2-M C3-%1|C3-M").arg(nom).toStdString());
}

// The number of copies is what is typed, the field left or not: the field
// emptied (over its 1), or "0" typed, and "Continuar" makes no copy and says
// why, and the dialog waits for another number (the emptied field stays
// empty); "2" typed over it and "Continuar" makes two copies.
TEST_P(ConfirmarLlistaTest, TheNumberOfCopiesIsWhatIsTypedAndZeroIsRefused) {
    arbre_.PosarSeleccio({80303});
    TConfirmarLlista d(nullptr, &arbre_, nullptr, 1, 3002);
    auto* numCop = d.findChild<QSpinBox*>("NumCop");
    auto* boto = d.findChild<QPushButton*>("BotoSel");
    ASSERT_TRUE(numCop && boto);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QString copies = "SELECT RegNom FROM reg WHERE RegStr=3002 AND RegNom LIKE 'C_-%' ORDER BY RegNom";
    for (const char* refusat : {"", "0"}) {
        SCOPED_TRACE(refusat);
        ui_.missatges.clear();
        numCop->setFocus();
        QTest::keyClick(numCop, Qt::Key_A, Qt::ControlModifier);
        if (*refusat) QTest::keyClicks(numCop, refusat);
        else QTest::keyClick(numCop, Qt::Key_Backspace);
        QTest::mouseClick(boto, Qt::LeftButton);
        EXPECT_FALSE(d.Treballant());
        EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(700425)});
        EXPECT_EQ(files(copies), QStringList());
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(boto->isEnabled());
        EXPECT_EQ(numCop->text(), QLatin1String(refusat));
        DesarPantalla(&d, *refusat ? QStringLiteral("ConfirmarLlista_CapCopia") : QStringLiteral("ConfirmarLlista_CopiesBuides"));
    }
    ui_.missatges.clear();
    QSignalSpy acabat(&d, &TConfirmarLlista::accioAcabada);
    QTest::keyClick(numCop, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(numCop, "2");
    QTest::mouseClick(boto, Qt::LeftButton);
    ASSERT_TRUE(acabat.count() > 0 || acabat.wait(60000));
    EXPECT_EQ(files(copies), (QStringList{"C1-Pol", "C2-Pol"}));
    EXPECT_TRUE(ui_.missatges.isEmpty());
}

TEST_P(ConfirmarLlistaTest, AFailureOnOneRecordLeavesItListedAndUnchanged) {
    const QString sqlReg = "SELECT RegId, RegEst, RegPare, RegMod, RegTan FROM reg WHERE RegId=80301";
    const QString sqlXno = "SELECT XnoOri, XnoDst, XnoXfi, XnoEst FROM xno WHERE XnoDst=80301 OR XnoOri=80301";
    const QStringList reg = files(sqlReg), xno = files(sqlXno);
    if (GetParam() == BD_SQLITE)
        exec({"CREATE TRIGGER falla BEFORE UPDATE ON reg WHEN NEW.RegId=80301 AND NEW.RegEst<>OLD.RegEst BEGIN "
              "SELECT RAISE(ABORT,'provat'); END"});
    else
        exec({"CREATE TRIGGER falla BEFORE UPDATE ON reg FOR EACH ROW BEGIN IF NEW.RegId=80301 AND "
              "NEW.RegEst<>OLD.RegEst THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'; END IF; END"});
    arbre_.PosarSeleccio({80301, 80303});
    TConfirmarLlista d(nullptr, &arbre_, nullptr, 0, 3002);
    executar(d, "ConfirmarLlista_Fallada");
    EXPECT_EQ(files(sqlReg), reg);
    EXPECT_EQ(files(sqlXno), xno);
    EXPECT_EQ(estat(80303), "D");
    EXPECT_EQ(d.Ids(), QList<int>{80301});
    ASSERT_EQ(d.Fallats().size(), 1);
    EXPECT_EQ(d.Fallats()[0].second, TextLiteral(37401));
    EXPECT_TRUE(llista(d).value(0).contains(TextLiteral(37401)));
    EXPECT_TRUE(d.TextEstat().startsWith(TextLiteral(37402) + ": 1")) << d.TextEstat().toStdString();
    EXPECT_TRUE(d.TextEstat().endsWith(TextLiteral(90492) + ": 1")) << d.TextEstat().toStdString();
}

TEST_P(ConfirmarLlistaTest, ClosingRecordsFlagsTheirRows) {
    arbre_.PosarSeleccio({80301, 80303});
    TConfirmarLlista d(nullptr, &arbre_, nullptr, 5, 3002);
    EXPECT_EQ(d.windowTitle(), TextLiteral(91498));
    // The closed flag alone is written: the modification dates stay.
    exec({"UPDATE reg SET RegMod='2024-05-06 07:08:09' WHERE RegId IN (80301,80303)"});
    const QString dates = "SELECT RegId, RegMod FROM reg WHERE RegId IN (80301,80303) ORDER BY RegId";
    const QStringList abans = files(dates);
    ASSERT_EQ(abans.size(), 2);
    // Each record closed is read again, so that the roster model and every
    // list that shows it follow its stored flag.
    QList<int> rellegits;
    const auto relectura = RelecturaRegistres();
    RelecturaRegistres() = [&rellegits](const QList<int>& ids) {
        rellegits += ids;
        return true;
    };
    executar(d, "ConfirmarLlista_Tancar");
    RelecturaRegistres() = relectura;
    std::sort(rellegits.begin(), rellegits.end());
    EXPECT_EQ(rellegits, (QList<int>{80301, 80303}));
    EXPECT_EQ(files("SELECT RegId, RegTan FROM reg WHERE RegId IN (80301,80302,80303) ORDER BY RegId"),
              (QStringList{"80301|1", "80302|0", "80303|1"}));
    EXPECT_EQ(files(dates), abans);
    EXPECT_EQ(arbre_.TrobarId(80301)->Linia->Tancat, 1);
    EXPECT_EQ(arbre_.TrobarId(80302)->Linia->Tancat, 0);
    EXPECT_TRUE(d.TextEstat().endsWith(TextLiteral(91499) + ": 2"));
}

TEST_P(ConfirmarLlistaTest, ACloseStopsAfterTheCurrentRecord) {
    arbre_.PosarSeleccio({80301, 80303, 80304});
    TConfirmarLlista d(nullptr, &arbre_, nullptr, 5, 3002);
    QSignalSpy acabat(&d, &TConfirmarLlista::accioAcabada);
    d.show();
    d.BotoSelClick();
    d.close();  // asked before the first record's turn
    ASSERT_TRUE(acabat.wait(60000));
    EXPECT_EQ(d.Fets(), 0);
    EXPECT_EQ(files("SELECT COUNT(*) FROM reg WHERE RegTan=1 AND RegId IN (80301,80303,80304)"), QStringList("0"));
    EXPECT_FALSE(d.isVisible());
}

TEST_P(ConfirmarLlistaTest, NothingSelectedSaysSoAndContinueCloses) {
    TConfirmarLlista d(nullptr, &arbre_, nullptr, 0, 3002);
    EXPECT_TRUE(d.Ids().isEmpty());
    EXPECT_EQ(d.TextEstat(), TextLiteral(28140));
    d.BotoSelClick();
    EXPECT_EQ(d.result(), 1);
}

MORV_PROVA_CONTROLS(ConfirmarLlistaTest);

}  // namespace
