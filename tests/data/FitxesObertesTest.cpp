// Finding open record cards and creating records from typed text, with a
// fake card registry, on the database built from the shipped script.
#include "BaseRegistres.h"

#include "data/FitxesObertes.h"
#include "data/LlistaXfi.h"
#include "data/Literals.h"

namespace {

// An open card as the registry sees it; registre 0 is a card that has no record number.
struct Fitxa {
    int registre, modul;
};

// Cards are known by their position in fitxes, which is the number a search returns. Bringing a
// card to the front and opening one are only recorded, so a test can compare what was asked for.
class FitxesProva : public TFitxesObertes {
public:
    int count() const override { return int(fitxes.size()); }
    int RegistreFitxa(int i) const override { return fitxes[i].registre; }
    int ModulFitxa(int i) const override { return fitxes[i].modul; }
    void PortarDavant(int i) override { davant << i; }
    // Folds a call into one string, such as 0/3034/EditNom=a=b. Several values would be joined by
    // '|', so a text wrongly split in two would show up in the comparison.
    int ObrirDetallRegistre(int registre, int modul, const QStringList& valors, QObject*) override {
        obertes << QStringLiteral("%1/%2/%3").arg(registre).arg(modul).arg(valors.join('|'));
        return idNou;
    }
    QList<Fitxa> fitxes;
    QList<int> davant;
    QStringList obertes;
    int idNou = 0;
};

// The answer is the number of the button, counted from 1, and 0 means the question was closed;
// each text asked is kept.
class UiResposta : public UiProva {
public:
    int pregunta(const QString&, const QString& text, const QStringList&) override {
        preguntes << text;
        return resposta;
    }
    int resposta = 1;
    QStringList preguntes;
};

class Fitxes : public ProvaRegistres {
protected:
    // The base creates the context first; then the card registry and this file's user interface
    // are put into it.
    void SetUp() override {
        ProvaRegistres::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        marc_.fitxesObertes = &fitxes_;
        marc_.posarUi(&ui2_);
    }
    // The registry is a member of this derived fixture and is destroyed before the inherited
    // context, so the context's pointer to it is cleared first.
    void TearDown() override {
        marc_.fitxesObertes = nullptr;
        ProvaRegistres::TearDown();
    }
    FitxesProva fitxes_;
    UiResposta ui2_;
};

TEST_P(Fitxes, FindingAnOpenCard) {
    // 86002 is the version in force of 86001.
    exec({"INSERT INTO reg (RegId, RegStr, RegEst, RegNum, RegBase) VALUES (86001, 3034, 'X', 5, 1)",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNum, RegBase, RegAnt) VALUES (86002, 3034, 'A', 5, 1, 86001)",
          "UPDATE reg SET RegPos = 86002 WHERE RegId = 86001"});
    // Record 86002 is open twice, at 2 and 4, and the lower position is expected. Position 1 has
    // no record either, but belongs to module 3028, so a search in 3034 passes over it.
    fitxes_.fitxes = {{86100, 3028}, {0, 3028}, {86002, 3034}, {0, 3034}, {86002, 3034}};
    EXPECT_EQ(BuscarFitxaOberta(86002, false, 'Z', false, 3034), 2);
    // Record 86001 itself is on no card. Only with the fourth argument true is its version in
    // force, 86002, looked for instead, which is found at 2.
    EXPECT_EQ(BuscarFitxaOberta(86001, true, 'Z', false, 3034), -1);
    EXPECT_EQ(BuscarFitxaOberta(86001, true, 'Z', true, 3034), 2);
    // The first search also found position 2 but left the cards as they were; one entry here means
    // that only the last one brought its card to the front.
    EXPECT_EQ(fitxes_.davant, QList<int>{2});
    // Record 0 with 'F' finds the first card of the module without a record number, position 3;
    // with 'A' the same card is not accepted.
    EXPECT_EQ(BuscarFitxaOberta(0, false, 'F', false, 3034), 3);
    EXPECT_EQ(BuscarFitxaOberta(0, false, 'A', false, 3034), -1);
    EXPECT_EQ(BuscarFitxaOberta(86999, false, 'Z', false, 3034), -1);
    // Searches that find a card and searches that don't must both leave the busy count at 0.
    EXPECT_EQ(marc_.ocupat(), 0);
}

TEST_P(Fitxes, RecordsFromTypedText) {
    fitxes_.idNou = 86500;
    // The question is exactly these two literals on two lines; the typed text is not part of it.
    const QString pregunta = TextLiteral(71189) + "\n" + TextLiteral(71190);
    // In obertes the typed text is trimmed at both ends and otherwise kept whole after the first
    // equals sign. A refused text has id 0 and no opened card; preguntes tells whether it was
    // refused before or after asking.
    struct Cas {
        const char* nom;
        QString text;
        int resposta;
        int id;
        QStringList obertes;
        int preguntes;
    } casos[] = {
        {"quotes stay in the value", "  O'Brien \"x\"; DROP ", 1, 86500, {"0/3034/EditNom=O'Brien \"x\"; DROP"}, 1},
        {"an equals sign stays in the value", "a=b", 1, 86500, {"0/3034/EditNom=a=b"}, 1},
        {"blank asks nothing", "   ", 1, 0, {}, 0},
        {"a line break is refused", "a\nb", 1, 0, {}, 0},
        {"second button", "Nou", 2, 0, {}, 1},
        {"question closed", "Nou", 0, 0, {}, 1},
    };
    for (const Cas& c : casos) {
        // The fakes live through the whole loop, so what the previous case recorded is cleared
        // before the next one is counted.
        fitxes_.obertes.clear();
        ui2_.preguntes.clear();
        ui2_.resposta = c.resposta;
        EXPECT_EQ(NouRegistreDesDeText(3034, "EditNom", c.text, 71189, 71190, nullptr), c.id) << c.nom;
        EXPECT_EQ(fitxes_.obertes, c.obertes) << c.nom;
        EXPECT_EQ(ui2_.preguntes.size(), c.preguntes) << c.nom;
        if (c.preguntes) EXPECT_EQ(ui2_.preguntes.value(0), pregunta) << c.nom;
    }
    EXPECT_EQ(NouRegistreDesDeText(0, "EditNom", "x", 71189, 71190, nullptr), 0);
    EXPECT_EQ(NouRegistreDesDeText(3034, "", "x", 71189, 71190, nullptr), 0);
    // The expected modules are read from the link type itself, so the test depends on the
    // direction letter and not on the module numbers in the script: 'D' gives the destination, 'R'
    // the origin.
    const TRegistreXfi* x = marc_.llistaXfi->Registre(3058);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(ModulDesDeVincle(3058, 'D'), x->XfiDst);
    EXPECT_EQ(ModulDesDeVincle(3058, 'R'), x->XfiOst);
    EXPECT_EQ(ModulDesDeVincle(999999, 'D'), 0);
}

MORV_PROVA_REGISTRES(Fitxes);

}  // namespace
