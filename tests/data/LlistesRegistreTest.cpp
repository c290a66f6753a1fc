// Grid columns, search panels, mandatory fields and mandatory links.
#include "BdProva.h"

#include "data/CampsOblig.h"
#include "data/Col.h"
#include "data/Rec.h"

namespace {
// Takes the id field as a member pointer, so the same helper serves columns and panels. It keeps
// the order of the rows, which lets one comparison check both selection and order.
template <class T>
QList<int> ids(const QList<const T*>& files, int T::*id) {
    QList<int> r;
    for (const T* f : files) r.append(f->*id);
    return r;
}

// Grid columns of two windows and of a negative one, with the order numbers deliberately different
// from the id order.
class ColProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        crear({"col"});
        // Window 3 (bucket 3) and window 50 (bucket 1) share column id 77.
        exec({"INSERT INTO col (ColId,ColFin,ColStr,ColOrd,ColTau,ColCam,ColQry) VALUES "
              "(1,3,0,30,'reg','RegNom',''),(2,3,0,10,'reg','RegNum',''),(3,3,3028,20,'detage','AgeDni',''),"
              "(4,3,3030,5,'detgru','GruNom',''),(77,3,0,40,'dettor','TorNom','q3'),"
              "(77,50,0,1,'detcal','CalNom','q50'),(8,-1,0,1,'neg','Neg','')"});
    }
};

// Module -2 asks for the columns of every module, 0 for the shared ones, and any other module for
// its own columns without the shared ones.
TEST_P(ColProva, ColumnsOfAWindowAndTextsById) {
    TCol c;
    QString error;
    ASSERT_TRUE(CarregarCol(connexio(), c, &error)) << error.toStdString();
    EXPECT_EQ(c.count(), 6);  // the negative window is not kept
    const struct {
        int finestra, modul;
        QList<int> ids;
    } casos[] = {
        {3, -2, {4, 2, 3, 1, 77}},  // every module, by ColOrd
        {3, 0, {2, 1, 77}},         // only the shared columns
        {3, 3028, {3}},
        {50, -2, {77}},
        {-1, -2, {}},
        {9, -2, {}},
    };
    // For window 3 the order numbers 5, 10, 20, 30 and 40 give the ids 4, 2, 3, 1, 77.
    for (const auto& k : casos)
        EXPECT_EQ(ids(c.ColumnesFinestra(k.finestra, k.modul), &TColBas::ColId), k.ids) << k.finestra << " " << k.modul;

    const struct {
        int id;
        const char* nom;
        QString text;
    } textos[] = {
        {1, "ColTau", "reg"},  {1, "colcam", "RegNom"},
        {77, "ColQry", "q3"},  // of two rows, the one found last scanning the buckets in order
        {77, "ColTau", "dettor"},
        {1, "ColOrd", ""},     // not a text column
        {99, "ColTau", ""},
    };
    // Texts are looked up by column id alone, without the window. For id 77 the row of window 50
    // is met first, in bucket 1, and the row of window 3 afterwards, in bucket 3, so q3 is the
    // answer.
    for (const auto& t : textos) EXPECT_EQ(c.ValorText(t.id, t.nom), t.text) << t.id << " " << t.nom;
}

// After a failed load the list can still be asked and simply has no columns.
TEST_P(ColProva, FailedQueryIsReported) {
    exec({"DROP TABLE col"});
    TCol c;
    QString error;
    EXPECT_FALSE(CarregarCol(connexio(), c, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(c.ColumnesFinestra(3, -2).isEmpty());
}

MORV_PROVA_BD(ColProva);

class RecProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        crear({"rec"});
        // Window 3 has one shared panel (RecStr 0) and one for each of two modules; window 22 has
        // only a shared one.
        exec({"INSERT INTO rec (RecId,RecFin,RecStr,RecNom) VALUES "
              "(1,3,3028,'TRecercaAgents'),(2,3,0,'TRecercaBase'),(3,3,3030,'TRecercaGrups'),"
              "(4,22,0,'TRecercaAltra'),(5,-4,0,'neg')"});
    }
};

// Unlike grid columns, panels of a module come together with the shared ones, and the shared ones
// come first. Module 3105 has none of its own in window 3 and gets just panel 2.
TEST_P(RecProva, PanelsOfAWindowTheMostSpecificLast) {
    TRec r;
    QString error;
    ASSERT_TRUE(CarregarRec(connexio(), r, &error)) << error.toStdString();
    const struct {
        int finestra, modul;
        QList<int> ids;
    } casos[] = {
        {3, 3028, {2, 1}}, {3, 3030, {2, 3}}, {3, 3105, {2}}, {3, 0, {2}},
        {3, -2, {2, 1, 3}}, {22, 3028, {4}},  {-4, -2, {}},   {7, -2, {}},
    };
    for (const auto& k : casos)
        EXPECT_EQ(ids(r.Registres(k.finestra, k.modul), &TRecBas::RecId), k.ids) << k.finestra << " " << k.modul;
    // Because of that order, last() gives the module's own panel when there is one and the shared
    // panel otherwise.
    EXPECT_EQ(r.Registres(3, 3028).last()->RecNom, "TRecercaAgents");

    exec({"DROP TABLE rec"});
    // The load goes into the list that is already filled, so the empty result afterwards shows
    // that a failure clears the earlier panels.
    EXPECT_FALSE(CarregarRec(connexio(), r, &error));
    EXPECT_TRUE(r.Registres(3, -2).isEmpty());
}

MORV_PROVA_BD(RecProva);

// One table holds both kinds of rule: ceTip 0 marks fields and 1 marks link types, and ceObl says
// whether the item is mandatory.
class ObligProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        crear({"cmpext"});
        exec({"INSERT INTO cmpext (ceTip,ceObl,ceMod,ceCmp) VALUES "
              "(0,1,0,900),(0,1,3028,502),(0,1,3028,501),(0,0,3028,503),(0,1,3030,601),"
              "(1,1,3028,3029),(1,0,3028,3523),(1,1,3219,3506)"});
    }
};

// Both objects load from the same table and each keeps only its own kind, so link type 3029 is
// mandatory among the links of module 3028 but unknown among its fields.
TEST_P(ObligProva, MandatoryFieldsAndLinksPerModule) {
    TCampsOblig camps;
    TVinclesOblig vincles;
    QString error;
    ASSERT_TRUE(CarregarObligatoris(connexio(), camps, &error)) << error.toStdString();
    ASSERT_TRUE(CarregarObligatoris(connexio(), vincles, &error)) << error.toStdString();
    const struct {
        // Points to the common base class, so one list of cases can check fields and links alike.
        const TObligatorisModul* taula;
        int modul, id;
        bool obligatori;
    } casos[] = {
        {&camps, 3028, 501, true},  {&camps, 3028, 502, true},
        {&camps, 3028, 503, false},  // ceObl 0
        {&camps, 3030, 501, false},  // listed for another module
        {&camps, 3030, 601, true},   {&camps, 0, 900, false},  // module 0 before any other: not kept
        {&camps, 3105, 1, false},    {&camps, 3028, 3029, false},  // a link type is no field
        {&vincles, 3028, 3029, true}, {&vincles, 3028, 3523, false}, {&vincles, 3219, 3506, true},
        {&vincles, 3028, 501, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.taula->EsObligatori(c.modul, c.id), c.obligatori) << c.modul << " " << c.id;
    // Field 502 was inserted before 501, so the order comes from the ids; 503 is absent because
    // its ceObl is 0.
    EXPECT_EQ(camps.ids(3028), (QList<int>{501, 502}));  // in id order

    exec({"DROP TABLE cmpext"});
    EXPECT_FALSE(CarregarObligatoris(connexio(), camps, &error));
    // Field 501 was mandatory before the failed reload, so false here means that the old rules
    // were dropped and not kept.
    EXPECT_FALSE(camps.EsObligatori(3028, 501));
}

MORV_PROVA_BD(ObligProva);
}  // namespace
