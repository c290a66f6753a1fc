// Value-list definitions, relations and element dependencies.
#include "BdProva.h"

#include "data/Lit.h"
#include "data/LlistesDesp.h"

namespace {
// Nine list definitions with their relations and element dependencies. Relations are stored
// between record ids and asked for by list number, so detlis is what connects the two.
class LlistesProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        crear({"reg", "detlis", "xno", "lisdep", "lid", "lit"});
        // LisId is the record id and LisLis the list number. A link from 3 to 4 therefore relates
        // 4001000 with 4007000, 5 to 6 relates 3001000 with 3002000, and 7 to 8 relates 3003000
        // with 3004000. Record 9 has state 'D', which leaves out list 3005000.
        exec({
            "INSERT INTO reg (RegId,RegStr,RegNom,RegEst) VALUES "
            "(1,2,'a','A'),(2,2,'b','A'),(3,2,'c','A'),(4,2,'d','A'),(5,2,'e','A'),(6,2,'f','A'),"
            "(7,2,'g','A'),(8,2,'h','A'),(9,2,'inactiva','D')",
            "INSERT INTO detlis (LisId,LisNom,LisDsc,LisMod,LisVal,LisVeu,LisDef,LisLis,LisCst,LisAlf) VALUES "
            "(1,500,0,'F','I','C',2001003,2001000,'LLISTA_A',1),"
            "(2,0,0,'D','T','A',0,2003000,'',0),"
            "(3,0,0,'F','I','',0,4001000,'',0),(4,0,0,'F','I','',0,4007000,'',0),"
            "(5,0,0,'F','I','',0,3001000,'',0),(6,0,0,'F','I','',0,3002000,'',0),"
            "(7,0,0,'F','I','',0,3003000,'',0),(8,0,0,'F','I','',0,3004000,'',0),"
            "(9,0,0,'F','I','',0,3005000,'',0)",
            // Links of type 8: attribute 0 relates only; 4 both flags; 1 none; 2 the first;
            // a withdrawn link and a link of another type do not count.
            "INSERT INTO xno (XnoId,XnoXfi,XnoOri,XnoDst,XnoAtr,XnoEst) VALUES "
            "(1,8,1,2,0,0),(2,8,3,4,4,0),(3,8,5,6,1,0),(4,8,7,8,2,0),(5,8,1,3,4,1),(6,9,1,4,4,0)",
            // Element 4001005 allows 4007002 twice (repeated row) and 4007003;
            // 4001006 allows 4007002; 4001007 allows the shared element -3.
            "INSERT INTO lisdep (LisDepLis,LisDepEle,LisDepLi2,LisDepEl2) VALUES "
            "(4001000,4001005,4007000,4007002),(4001000,4001005,4007000,4007002),"
            "(4001000,4001005,4007000,4007003),(4001000,4001006,4007000,4007002),"
            "(4001000,4001007,4007000,-3),(3001000,3001001,4007000,4007009)",
            "INSERT INTO lid (LidId,LidLis,LidNom) VALUES (-3,4007000,'compartit')",
            "INSERT INTO lit (Num,Mis,Idi,Opc) VALUES (500,'Llista A',2,0)",
        });
        // List names are literal numbers (LisNom 500), so the literals have to be in the context
        // before a name is asked for.
        marc_.literals = std::make_unique<TLit>(2);
        ASSERT_TRUE(CarregarLiterals(connexio(), *marc_.literals, false));
    }

    // A failed ASSERT ends only this helper and not the test that called it, which goes on with
    // whatever was loaded.
    void carregar(TLlistesDesp& l) {
        QString error;
        ASSERT_TRUE(CarregarLlistesDesp(connexio(), l, &error)) << error.toStdString();
    }
};

TEST_P(LlistesProva, DefinitionsByListNumber) {
    TLlistesDesp l;
    carregar(l);
    EXPECT_EQ(l.count(), 8);  // the list of an inactive record is left out

    const struct {
        int llista;
        const char* columna;
        int enter;
        QString text;
    } casos[] = {
        {2001000, "LisId", 1, ""},   {2001000, "lisdef", 2001003, ""}, {2001000, "LisAlf", 1, ""},
        {2001000, "LisVeu", 0, "C"}, {2001000, "LisCst", 0, "LLISTA_A"}, {2003000, "LisMod", 0, "D"},
        {2001000, "LisMod", 0, "F"}, {2001000, "LisRes", 0, ""},   {3005000, "LisId", 0, ""},
        {9999000, "LisVeu", 0, ""},
    };
    // As numbers, text columns give 0, and as texts, integer columns give an empty text. An
    // unknown column, a list left out at loading and an unknown list give the same.
    for (const auto& c : casos) {
        EXPECT_EQ(l.ValorEnter(c.llista, c.columna), c.enter) << c.llista << " " << c.columna;
        EXPECT_EQ(l.ValorText(c.llista, c.columna), c.text) << c.llista << " " << c.columna;
    }
    // Goes from the list number to its record id; 0 means that the list isn't loaded.
    EXPECT_EQ(l.IdLlista(2003000), 2);
    EXPECT_EQ(l.IdLlista(3005000), 0);
    EXPECT_EQ(l.NomLlista(2001000), "Llista A");
    EXPECT_EQ(l.NomLlista(2003000), "");  // LisNom 0

    l.CanviarValor(2001000, "LisDef", 2001004);
    l.CanviarValor(2001000, "LisLis", 9);  // the list stays under its number
    l.CanviarValor(2001000, "LisVeu", 1);  // not an integer column: nothing
    EXPECT_EQ(l.ValorEnter(2001000, "LisDef"), 2001004);
    // The new LisLis is read back under the old number, so changing that column does not move the
    // definition.
    EXPECT_EQ(l.ValorEnter(2001000, "LisLis"), 9);
    EXPECT_EQ(l.ValorText(2001000, "LisVeu"), "C");
}

// The last three digits number the element within its list: 3005012 belongs to 3005000. A number
// ending in 000 is a list itself and belongs to none, and neither do negative numbers or those
// below 1000.
TEST(LlistaElement, ElementsBelongToTheirListByNumber) {
    const struct {
        int element, llista;
    } casos[] = {{3005012, 3005000}, {3005999, 3005000}, {3005000, 0}, {0, 0}, {-3, 0}, {999, 0}};
    for (const auto& c : casos) EXPECT_EQ(LlistaElement(c.element), c.llista) << c.element;
}

// A relation is found from either of its lists, and its flags come from the link's attribute: 4
// sets both, 2 only the first, 1 neither. Attribute 0 doesn't count as a dependency, so
// Dependencia gives null for it.
TEST_P(LlistesProva, RelationsByAttribute) {
    TLlistesDesp l;
    carregar(l);
    EXPECT_FALSE(l.TeDependencies(2001000));  // attribute 0 only relates the lists
    EXPECT_FALSE(l.TeDependencies(2003000));
    const struct {
        int a, b;
        bool hiEs, primer, segon;
    } casos[] = {
        {4001000, 4007000, true, true, true},
        {4007000, 4001000, true, true, true},    // found the other way round
        {3001000, 3002000, true, false, false},  // attribute 1
        {3003000, 3004000, true, true, false},   // attribute 2
        {2001000, 2003000, false, false, false},
        {2001000, 4001000, false, false, false}, // withdrawn link
        {2001000, 4007000, false, false, false}, // another link type
    };
    for (const auto& c : casos) {
        const TRelacioLlistes* r = l.Dependencia(c.a, c.b);
        ASSERT_EQ(r != nullptr, c.hiEs) << c.a << " " << c.b;
        // Null was the expected result here, as the ASSERT has already compared it, and there are
        // no flags to look at.
        if (!r) continue;
        EXPECT_EQ(r->primer, c.primer) << c.a;
        EXPECT_EQ(r->segon, c.segon) << c.a;
        // Holds for both ends: 4007000 has dependencies although its link starts at 4001000.
        EXPECT_TRUE(l.TeDependencies(c.a));
    }
    // This lookup goes by destination: 4007000 is the destination of one counted link, from
    // 4001000.
    ASSERT_NE(l.LlistesRelacionades(4007000), nullptr);
    EXPECT_EQ(l.LlistesRelacionades(4007000)->size(), 1);
    EXPECT_EQ(l.LlistesRelacionades(4001000), nullptr);  // it is only an origin
}

// Each dependency is kept in both directions, from an element to those it allows and back to its
// origins. A row stored twice is listed twice on both sides, but adding one that is already there
// changes nothing.
TEST_P(LlistesProva, DependenciesKeepRepeatedRowsAndAddNoDuplicates) {
    TLlistesDesp l;
    carregar(l);
    ASSERT_NE(l.ElementsDependents(4001005, 4007000), nullptr);
    EXPECT_EQ(*l.ElementsDependents(4001005, 4007000), (QList<int>{4007002, 4007002, 4007003}));
    // Element 4001005 appears twice because of its repeated row, and 4001006 once.
    EXPECT_EQ(*l.ElementsOrigen(4007002, 4001000), (QList<int>{4001005, 4001005, 4001006}));
    EXPECT_EQ(l.ElementsDependents(4001005, 3001000), nullptr);
    EXPECT_EQ(l.ElementsOrigen(4007099, 4001000), nullptr);
    // The only row for 4007009 comes from list 3001000, so it has a single entry.
    ASSERT_NE(l.Dependencies(4007009), nullptr);
    EXPECT_EQ(l.Dependencies(4007009)->entrades().size(), 1);

    l.AfegirDependencia(4001000, 4001006, 4007000, 4007002);  // already there
    EXPECT_EQ(*l.ElementsDependents(4001006, 4007000), (QList<int>{4007002}));
    l.AfegirDependencia(4001000, 4001008, 4007000, 4007004);  // new on both sides
    EXPECT_EQ(*l.ElementsDependents(4001008, 4007000), (QList<int>{4007004}));
    EXPECT_EQ(*l.ElementsOrigen(4007004, 4001000), (QList<int>{4001008}));

    // Elements of 4007000 allowed from 4001000: the shared element's list comes from its row.
    EXPECT_EQ(l.ElementsLlista(4001000, 4007000), (QList<int>{-3, 4007002, 4007003, 4007004}));
    EXPECT_EQ(l.ElementsLlista(3001000, 4007000), (QList<int>{4007009}));
    EXPECT_TRUE(l.ElementsLlista(4001000, 3001000).isEmpty());
}

// Removing works on both directions at once. Element 4001005 loses both copies of 4007002 and
// keeps 4007003. For 4001006 nothing remains, and its lookup gives null and not an empty list.
TEST_P(LlistesProva, RemovedDependencyGoesWithAllItsRepetitions) {
    TLlistesDesp l;
    carregar(l);
    l.TreureDependencies(4007000, 4007002, 4001000);
    EXPECT_EQ(l.ElementsOrigen(4007002, 4001000), nullptr);
    EXPECT_EQ(l.Dependencies(4007002), nullptr);
    // No element of list 4001000 still lists 4007002; other dependencies stay.
    EXPECT_EQ(*l.ElementsDependents(4001005, 4007000), (QList<int>{4007003}));
    EXPECT_EQ(l.ElementsDependents(4001006, 4007000), nullptr);
    EXPECT_EQ(l.ElementsLlista(4001000, 4007000), (QList<int>{-3, 4007003}));
    l.TreureDependencies(4007000, 4007002, 4001000);  // nothing left: no change
    EXPECT_EQ(*l.ElementsDependents(4001005, 4007000), (QList<int>{4007003}));
}

// The parts are loaded independently: the result is false and the error names the failed table,
// but definitions and relations can still be used.
TEST_P(LlistesProva, EachFailedPartIsReportedAndTheOthersLoad) {
    exec({"DROP TABLE lisdep"});
    TLlistesDesp l;
    QString error;
    EXPECT_FALSE(CarregarLlistesDesp(connexio(), l, &error));
    EXPECT_TRUE(error.contains("lisdep")) << error.toStdString();
    EXPECT_EQ(l.count(), 8);
    // Relations come from xno, which still exists; only the element dependencies, read from
    // lisdep, are missing.
    EXPECT_TRUE(l.TeDependencies(4001000));
    EXPECT_EQ(l.ElementsDependents(4001005, 4007000), nullptr);
}

MORV_PROVA_BD(LlistesProva);
}  // namespace
