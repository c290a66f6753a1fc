/*
 * Checks how the cycle text of a rotation becomes a list of shifts per day, and how rotations are
 * edited, saved, loaded and searched. In the text a point separates days, '#' separates the shifts
 * of one day, L is a free day and a number is an index into the rotation's items. Most of the work
 * is done in memory with ModelMemoria, over shifts read from the database; the last test also
 * writes rotations and loads them back.
 */
#include "ModelProva.h"

namespace {

class Rotacions : public ProvaModel {
protected:
    void SetUp() override {
        ProvaModel::SetUp();
        // The base SetUp can skip or fail, and that ends only its own function, so the state is
        // tested here before any row is written.
        if (IsSkipped() || HasFatalFailure()) return;
        tornsBasics();
        torn(307, "N");
    }
};

// Cases that need only the shifts of the database.
class RotacionsMemoria : public Rotacions {};

QString textDiesRotacio(const TRotacio& r) {
    TDiesTorns dies;
    // Days count from 1 up to and including NombreDies(), and Dia() must give a day for each of
    // them, as the result is dereferenced.
    for (int n = 1; n <= r.NombreDies(); ++n) dies.push_back(*r.Dia(n));
    return textDies(dies);
}

// There is one code per entry of the text, not per day: "0#1" gives two codes for a single day,
// even when that day keeps only one of the shifts.
QString textCodis(const TRotacio& r) {
    QStringList t;
    for (const auto& c : r.codis) t << c.first;
    return t.join(',');
}

TEST_P(RotacionsMemoria, CycleTextGivesDaysAndEntryCodes) {
    const auto torns = carregarTorns();
    ModelMemoria m(torns.get());
    struct Cas {
        const char* text;
        QList<int> items;
        const char* dies;
        const char* codis;
    } casos[] = {
        {"0.0.1.L.L", {301, 302}, "301,301,302,-,-", "T1,T1,T2,L,L"},
        {"0#1", {301, 304}, "304", "T1,T4"},             // an ordinary shift gives way
        {"0#1", {305, 304}, "304+305", "T5,T4"},         // shifts of the sharing class stay, in shift order
        {"3", {301, 302}, "-", "L"},                     // index outside the items
        {"0..1.", {301, 302}, "301,302", "T1,T2"},       // empty parts add no day
        {"x.0#9", {301}, "-,301", "L,T1,L"},             // not a number, missing item
        {"0", {399}, "-", "L"},                          // a shift the model does not hold
    };
    int id = 1;
    for (const Cas& c : casos) {
        const TRotacio* r = m.rotacio(id++, c.text, c.items);
        EXPECT_EQ(textDiesRotacio(*r), c.dies) << c.text;
        EXPECT_EQ(textCodis(*r), c.codis) << c.text;
    }
}

TEST_P(RotacionsMemoria, ComposedTextAndTexts) {
    const auto torns = carregarTorns();
    ModelMemoria m(torns.get());
    TRotacio* r = m.rotacio(1, "0.0.0", {301});
    // The cycle is emptied and its days set out of order. The last argument true adds to day 3
    // instead of replacing it, and shift 0 makes day 2 free. Items are numbered as they first
    // appear, 305 as 0 and 304 as 1, so day 3 reads "1#0".
    r->Escurcar(0);
    r->PosarDia(305, 1, false);
    r->PosarDia(304, 3, false);
    r->PosarDia(305, 3, true);
    r->PosarDia(0, 2, false);
    EXPECT_EQ(r->ComposarText(), "0.L.1#0");
    EXPECT_EQ(r->items, (QList<int>{305, 304}));

    const TRotacio* n = m.rotacio(2, "0.1.L", {307, 301});
    EXPECT_EQ(n->TextAbreviatures(), "N T1??");
    EXPECT_EQ(n->TextTorns(), "TTT");
    // The cycle has three days, so a displacement of 0, 3 or -6 shows the first one. A
    // displacement of -1 moves on to the second, 301, and 1 goes back to the last, which is free
    // and gives an empty text.
    for (int k : {0, 3, -6}) EXPECT_EQ(n->TextDesplacat(k), "307") << k;
    EXPECT_EQ(n->TextDesplacat(-1), "301");
    EXPECT_EQ(n->TextDesplacat(1), "");
    EXPECT_TRUE(m.cicles.Rotacions(ModulTorns)->Noms(3).isEmpty());
    EXPECT_EQ(m.cicles.Rotacions(ModulTorns)->Noms(0).size(), 2);
}

TEST_P(Rotacions, LoadSaveAndOneDayRotations) {
    rotacio(501, "0.L.1", {301, 302});
    vincle(TipusVincleOrigenModul(ModulTorns), 302, 501);
    rotacio(502, "0.1", {2001, 2002}, ModulGrups);
    // The state "D" keeps 503 out of the list, and 502 belongs to another module, so only 501 is
    // counted below.
    registre(503, ModulRotacions, "Esborrada", "D");
    exec({"INSERT INTO detrot (RotId,RotNom,RotDur,RotRot,RotMod) VALUES (503,'Esborrada',1,'0',3105)"});
    const auto torns = carregarTorns();
    TLlistaRotacions llista(torns.get(), &lit_, servei_.get(), ModulTorns);
    ASSERT_EQ(llista.count(), 1);
    TRotacio* r = llista.Rotacio(501);
    EXPECT_EQ(textDiesRotacio(*r), "301,-,302");
    EXPECT_EQ(r->origen, 302);
    EXPECT_EQ(llista.IdRotacioDeTorn(302), 501);

    const TLlistaRotacions grups(torns.get(), &lit_, servei_.get(), ModulGrups);
    ASSERT_EQ(grups.count(), 1);
    EXPECT_EQ(grups.at(0)->items, (QList<int>{2001, 2002}));
    // The ids 2001 and 2002 are not shifts: they stay in the items, but the days resolve to
    // nothing.
    EXPECT_EQ(textDiesRotacio(*grups.at(0)), "-,-");

    // Saving again keeps one origin link and the item links in order.
    r->dataReferencia = dia(2025, 1, 6);
    ASSERT_TRUE(r->Desar());
    ASSERT_TRUE(r->Desar());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM xno WHERE XnoDst=501 AND XnoXfi=3105"), 1);
    EXPECT_EQ(valor("SELECT XnoDst FROM xno WHERE XnoOri=501 AND XnoXfi=3224 AND XnoOrd=2"), 302);
    EXPECT_EQ(valor("SELECT RotDax FROM detrot WHERE RotId=501"), 1);

    TRotacio* auto1 = llista.CrearPerTorns({304, 399, 305}, 1);
    ASSERT_NE(auto1, nullptr);
    EXPECT_EQ(auto1->RotNom, "CIC_T4_T5");
    EXPECT_EQ(textDiesRotacio(*auto1), "304+305");
    // The search does not depend on the order of the ids, and the unknown 399 was dropped when the
    // rotation was made.
    EXPECT_EQ(llista.TrobarPerTorns({305, 304}), auto1);
    TLlistaRotacions recarregada(torns.get(), &lit_, servei_.get(), ModulTorns);
    ASSERT_NE(recarregada.Rotacio(auto1->RotId), nullptr);
    EXPECT_EQ(recarregada.Rotacio(auto1->RotId)->RotAut, 1);
    EXPECT_EQ(recarregada.Rotacio(501)->dataReferencia, dia(2025, 1, 6));

    // A rotation that could not be saved is not handed back.
    exec({"DROP TABLE detrot"});
    // The count shows that the failed rotation does not stay in the list either.
    const int abans = llista.count();
    EXPECT_EQ(llista.CrearPerTorns({301}, 1), nullptr);
    EXPECT_EQ(llista.count(), abans);
}

MORV_PROVA_ROSTER(Rotacions);
INSTANTIATE_TEST_SUITE_P(Bd, RotacionsMemoria, testing::Values(TipusBdRoster::Sqlite), nomTipusBdRoster);

}  // namespace
