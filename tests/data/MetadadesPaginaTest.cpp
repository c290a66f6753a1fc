// Pages, field definitions and column types.
#include "BdProva.h"

#include "data/Cmp.h"
#include "data/Lit.h"
#include "data/TaulaMeta.h"
#include "data/TaulaPag.h"
#include "data/ValorsTaula.h"

namespace {
class PaginesProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        // A skip or fatal failure in the base set-up only leaves that function, and control comes
        // back here. Without this check the tables would still be created and filled after it.
        if (IsSkipped() || HasFatalFailure()) return;
        crear({"pag"});
        // Window 1 gets its pages in the wrong order by insertion and by id, and also as plain
        // text, where "10" sorts before "2". Only a numeric or zero-padded order puts page 12
        // first. Window 5 has two rows at position 1, and window 7 is there to survive the
        // removals of other windows.
        exec({"INSERT INTO pag (PagId,PagFin,PagOrd,PagNom,PagCla,PagLit,PagVis,PagRel) VALUES "
              "(11,1,10,'deu','TRegB',110,1,0),(12,1,2,'dos','TRegA',102,0,3),"
              "(21,5,1,'primera','TRegC',0,0,0),(22,5,1,'repetida','TRegD',0,0,0),(23,5,3,'tres','TRegE',0,0,0),"
              "(31,7,1,'set','TRegF',0,0,0)"});
    }
};

TEST_P(PaginesProva, PagesInKeyOrderOnePerPosition) {
    TTaulaPag p;
    QString error;
    ASSERT_TRUE(CarregarTaulaPag(connexio(), p, &error)) << error.toStdString();

    // The position is a zero-based index into the pages kept for the window, not PagOrd: in window
    // 5, index 1 is page 23, whose PagOrd is 3. A text column, an index out of range and a window
    // without pages all answer -1, so the value alone does not tell these cases apart.
    const struct {
        int finestra, posicio;
        const char* columna;
        int valor;
    } casos[] = {
        {1, 0, "PagOrd", 2},   // 000002 before 000010
        {1, 1, "PagOrd", 10},  {1, 0, "pagid", 12}, {1, 0, "PagLit", 102}, {1, 0, "PagRel", 3},
        {1, 1, "PagVis", 1},   {1, 0, "PagFin", 1},
        {1, 0, "PagNom", -1},  // a text column
        {1, 2, "PagId", -1},   // past the end
        {1, -1, "PagId", -1},
        {5, 0, "PagId", 21},   // the first page of a repeated position is kept
        {5, 1, "PagId", 23},
        {9, 0, "PagLit", -1},  // a window without pages
    };
    for (const auto& c : casos)
        EXPECT_EQ(p.Valor(c.finestra, c.posicio, c.columna), c.valor)
            << c.finestra << " " << c.posicio << " " << c.columna;

    // Three rows are stored for window 5 but two pages come back. The class names show which of
    // the repeated rows was kept: TRegC from row 21, not TRegD from row 22.
    const QList<const TRegistrePag*> pagines = p.PaginesFinestra(5);
    ASSERT_EQ(pagines.size(), 2);
    EXPECT_EQ(pagines[0]->PagCla, "TRegC");
    EXPECT_EQ(pagines[1]->PagCla, "TRegE");
    EXPECT_TRUE(p.PaginesFinestra(9).isEmpty());
}

TEST_P(PaginesProva, RemovingAWindowDropsItsPagesAndRows) {
    TTaulaPag p;
    ASSERT_TRUE(CarregarTaulaPag(connexio(), p));
    exec({"INSERT INTO pag (PagId,PagFin,PagOrd) VALUES (99,8,1)"});  // in the table, not in memory
    EXPECT_TRUE(p.EsborrarPaginesFinestra(1));
    // Window 8 has no page in memory, so this passes only if the removal deletes by window in the
    // table rather than going through the loaded pages.
    EXPECT_TRUE(p.EsborrarPaginesFinestra(8));
    EXPECT_TRUE(p.PaginesFinestra(1).isEmpty());
    EXPECT_EQ(p.Valor(5, 0, "PagId"), 21);
    EXPECT_EQ(ComptarFiles("pag", "*", {"PagFin IN (1,8)"}), 0);
    // Seven rows less two of window 1 and one of window 8 leaves 21, 22, 23 and 31. Row 22 is
    // still in the table although loading left it out of memory.
    EXPECT_EQ(ComptarFiles("pag", "*"), 4);
}

TEST_P(PaginesProva, MissingColumnOrTableIsReported) {
    // The order matters: the column can only be dropped while the table exists. A missing column
    // makes the whole load fail, with no pages kept.
    for (const char* sql : {"ALTER TABLE pag DROP COLUMN PagRel", "DROP TABLE pag"}) {
        exec({sql});
        TTaulaPag p;
        QString error;
        EXPECT_FALSE(CarregarTaulaPag(connexio(), p, &error)) << sql;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(p.PaginesFinestra(1).isEmpty());
    }
}

MORV_PROVA_BD(PaginesProva);

class CmpProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        crear({"cmp", "lit"});
        // By CmpOrd the TRegA definitions run 2 (10), 3 (20), 1 (30), 9012 (40), which is neither
        // insertion nor id order. Only definition 2 has a CmpOpt other than 0.
        exec({"INSERT INTO lit (Num,Mis,Idi,Opc) VALUES (700,'Nom',2,0),(701,'Data',2,0)",
              "INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpCtr,CmpN01) VALUES "
              "(1,0,'TRegA',700,30,'detage','AgeNom','EditNom',0),"
              "(2,3,'TRegA',701,10,'detage','AgeDat','DataAlta',0),"
              "(3,0,'TRegA',0,20,'detage','AgeLis','ComboLlista',3005000),"
              "(4,0,'TRegB',0,1,'dettor','TorNom','EditNom',0),"
              "(9012,0,'TRegA',0,40,'detage','AgeX','EditX',0),"
              "(5,0,'',0,1,'','','',0)"});
        // The literals must be in place before a test loads the definitions, which take their
        // captions from them. Language 2 matches the Idi of the rows above.
        marc_.literals = std::make_unique<TLit>(2);
        ASSERT_TRUE(CarregarLiterals(connexio(), *marc_.literals, false));
    }
};

// Keeps the order of the list, so comparing the result checks the sorting as well as the members.
QList<int> ids(const QList<TCBas*>& defs) {
    QList<int> r;
    for (const TCBas* d : defs) r.append(d->CmpId);
    return r;
}

TEST_P(CmpProva, DefinitionsOfAClassByOrder) {
    TCmp c;
    QString error;
    ASSERT_TRUE(CarregarCmp(connexio(), c, &error)) << error.toStdString();
    // Mode -1 takes every kind, so definition 2 appears; mode 0 drops it. A blank class finds
    // nothing, even though row 5 is stored with an empty class.
    const struct {
        const char* classe;
        int mode;
        QList<int> ids;
    } casos[] = {
        {"TRegA", -1, {2, 3, 1, 9012}},
        {"TRegA", 0, {3, 1, 9012}},       // kind 3 left out
        {"  tregA ", 0, {3, 1, 9012}},    // trimmed, without case
        {"TRegB", 0, {4}},                // same name length, another class
        {"TRegC", 0, {}},
        {"", -1, {}},
        {"   ", -1, {}},
    };
    for (const auto& k : casos) EXPECT_EQ(ids(c.DefinicionsClasse(k.classe, k.mode)), k.ids) << k.classe;

    ASSERT_NE(c.Definicio(1), nullptr);
    EXPECT_EQ(c.Definicio(1)->Titol, "Nom");  // caption from the literal
    EXPECT_EQ(c.Definicio(1)->CmpCtr, "EditNom");
    EXPECT_FALSE(c.Definicio(1)->Dinamic);
    EXPECT_EQ(c.Definicio(3)->CmpN01, 3005000);
    EXPECT_EQ(c.Definicio(3)->Titol, "");
    EXPECT_EQ(c.Definicio(5), nullptr);  // its class is empty
    EXPECT_EQ(c.Definicio(77), nullptr);

    // The change is made through the returned pointer, with no call to sort again. The next query
    // must still put 9012 first, as 5 is below 10, so an order fixed at load time would break
    // this.
    c.Definicio(9012)->CmpOrd = 5;  // renumbered by a record page
    EXPECT_EQ(ids(c.DefinicionsClasse("TRegA", -1)), (QList<int>{9012, 2, 3, 1}));
}

TEST_P(CmpProva, RemovedDefinitionIsGone) {
    TCmp c;
    ASSERT_TRUE(CarregarCmp(connexio(), c));
    const int abans = c.count();
    c.TreureDefinicio(9012);
    c.TreureDefinicio(9012);  // again: nothing
    c.TreureDefinicio(77);
    EXPECT_EQ(c.Definicio(9012), nullptr);
    EXPECT_EQ(ids(c.DefinicionsClasse("TRegA", -1)), (QList<int>{2, 3, 1}));
    // Three removals lower the count by one, since the repeated id and the unknown one change
    // nothing.
    EXPECT_EQ(c.count(), abans - 1);
}

TEST_P(CmpProva, UnknownColumnsIgnoredAbsentOnesEmpty) {
    // Unlike the pages and column types, definitions load without one of their columns. Checking
    // CmpCol afterwards shows that the other values still land in their own fields.
    exec({"ALTER TABLE cmp ADD CmpNou INTEGER", "ALTER TABLE cmp DROP COLUMN CmpEti"});
    TCmp c;
    ASSERT_TRUE(CarregarCmp(connexio(), c));
    ASSERT_NE(c.Definicio(1), nullptr);
    EXPECT_EQ(c.Definicio(1)->CmpEti, "");
    EXPECT_EQ(c.Definicio(1)->CmpCol, "AgeNom");

    exec({"DROP TABLE cmp"});
    QString error;
    // The object still holds the definitions of the first load, so a failed load has to empty it,
    // not just report the error.
    EXPECT_FALSE(CarregarCmp(connexio(), c, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(c.count(), 0);
}

MORV_PROVA_BD(CmpProva);

class MetaProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        crear({"detmeta"});
        // RegNom comes before RegId here but after it by MetaOrd, and appears twice with different
        // types and sizes.
        exec({"INSERT INTO detmeta (MetaCol,MetaTau,MetaMid,MetaTip,MetaDic,MetaOrd) VALUES "
              "('x','',NULL,'INT',0,1),"
              "('RegNom','reg','255','VARCHAR',0,2),('RegId','reg','11','INT',1,1),"
              "('RegEst','reg','','CHAR',0,3),('RegCre','reg','abc','DATETIME',0,4),"
              "('RegNom','reg','99','TEXT',0,5),"
              "('XnoId','xno','11','INT',0,1)"});
    }
};

TEST_P(MetaProva, ColumnsByTableAndName) {
    TTaulaMeta m;
    QString error;
    ASSERT_TRUE(CarregarTaulaMeta(connexio(), m, &error)) << error.toStdString();
    // A size of 0 stands for an absent column as well as for an empty or unreadable size, so
    // whether the column exists is checked separately through ElementCamp.
    const struct {
        const char* taula;
        const char* columna;
        bool hiEs;
        QString tipus;
        int mida;
    } casos[] = {
        {"reg", "RegId", true, "INT", 11},    {"REG", "regnom", true, "VARCHAR", 255},  // first row of a name
        {"reg", "RegEst", true, "CHAR", 0},   // empty size
        {"reg", "RegCre", true, "DATETIME", 0},  // size that is no number
        {"xno", "XnoId", true, "INT", 11},    {"reg", "RegRes", false, "", 0},
        {"res", "RegId", false, "", 0},       {"", "x", false, "", 0},  // rows before any table are not kept
    };
    for (const auto& c : casos) {
        const TElemDetMeta* e = m.ElementCamp(c.taula, c.columna);
        ASSERT_EQ(e != nullptr, c.hiEs) << c.taula << "." << c.columna;
        if (e) {
            EXPECT_EQ(e->MetaTip, c.tipus);
        }
        EXPECT_EQ(m.MidaCamp(c.taula, c.columna), c.mida) << c.taula << "." << c.columna;
    }
    ASSERT_NE(m.CampsTaula("Reg"), nullptr);
    // The second RegNom row counts in the list, although a lookup by name reaches only the first.
    EXPECT_EQ(m.CampsTaula("reg")->camps().size(), 5);
    EXPECT_EQ(m.CampsTaula("reg")->camps().first()->MetaCol, "RegId");  // by MetaOrd
    EXPECT_EQ(m.CampsTaula("res"), nullptr);
}

TEST_P(MetaProva, MissingColumnOrTableIsReported) {
    for (const char* sql : {"ALTER TABLE detmeta DROP COLUMN MetaDic", "DROP TABLE detmeta"}) {
        exec({sql});
        TTaulaMeta m;
        QString error;
        EXPECT_FALSE(CarregarTaulaMeta(connexio(), m, &error)) << sql;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(m.count(), 0);
    }
}

MORV_PROVA_BD(MetaProva);
}  // namespace
