// Table value readers.
#include "BdProva.h"
#include "support/ZonaHoraria.h"

#include "data/Lit.h"
#include "data/ValorsTaula.h"

#include <QSqlQuery>
#include <ctime>

namespace {
// Fixture whose four "prova" rows each carry an edge case. Row 1 is plain, row 2 has a quote in
// its name, a code ending in a letter, a NULL date and a deactivated "reg" row, and row 4 has no
// "reg" row at all. The tests count on these exact ids and values, so a changed row breaks several
// of them.
class ValorsProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it is checked
        // again before any table is created.
        if (IsSkipped() || HasFatalFailure()) return;
        crear({"reg", "detfit", "lit"});
        // The INSERT leaves out Buit and Dades, so both are NULL in all four rows.
        exec({"CREATE TABLE prova (Id INTEGER, Nom VARCHAR(60), Codi VARCHAR(20), Lit INTEGER, "
              "Dat DATETIME, Tip INTEGER, Buit INTEGER, Dades BLOB)",
              "CREATE TABLE buida (Id INTEGER)",
              "INSERT INTO prova (Id,Nom,Codi,Lit,Dat,Tip) VALUES "
              "(1,'U','42',800,'2024-03-15 10:20:30',1),(2,'O''Brien','12a',801,NULL,2),"
              "(3,'Tres','7',0,'2023-01-02 00:00:00',3),(4,'Quatre',' 9',0,NULL,0)",
              "INSERT INTO reg (RegId,RegStr,RegNom,RegEst) VALUES (1,5,'u','A'),(2,5,'o','D'),(3,5,'t','A')",
              "INSERT INTO detfit (FitId,FitFit,FitOrd) VALUES (10,3028,'1#2')",
              "INSERT INTO lit (Num,Mis,Idi,Opc) VALUES (800,'Un',2,0),(801,'',2,0)"});
        // Loaded after the "lit" rows are in, since the name tests need text 800 ("Un") and the
        // empty text 801.
        marc_.literals = std::make_unique<TLit>(2);
        ASSERT_TRUE(CarregarLiterals(connexio(), *marc_.literals, false));
    }

    // The id travels as a bound value: perId(3) is the text "Id=:id" with :id bound to 3.
    static TCondicio perId(int id) { return {"Id=:id", {{":id", id}}}; }
};

TEST_P(ValorsProva, SingleValues) {
    // Each case gives what the text reader and the integer reader return for the same cell. A
    // missing row, a refused name and a failed statement all come back as "" and 0, so the result
    // alone does not tell them apart.
    const struct {
        const char* taula;
        const char* columna;
        TCondicio condicio;
        QString text;
        int enter;
    } casos[] = {
        {"prova", "Nom", perId(1), "U", 0},
        {"prova", "Codi", perId(1), "42", 42},
        {"prova", "Codi", perId(2), "12a", 0},            // digits then a letter
        {" prova ", " Nom ", perId(3), "Tres", 0},         // names are trimmed
        {"prova", "Nom", {"Nom=:n", {{":n", "O'Brien"}}}, "O'Brien", 0},  // values are bound
        {"prova", "Nom", perId(9), "", 0},                 // no row
        {"prova", "Nom", {}, "", 0},                       // no condition: no text ...
        {"prova", "Id", {}, "", 1},                        // ... but an integer of the first row
        {"", "Nom", perId(1), "", 0},
        {"prova", "", perId(1), "", 0},
        {"res", "Nom", perId(1), "", 0},                   // failing statement
        {"prova;DROP TABLE prova", "Nom", perId(1), "", 0},  // refused names
        {"prova", "Nom FROM reg --", perId(1), "", 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ValorTextTaula(c.taula, c.columna, c.condicio), c.text) << c.taula << " " << c.columna;
        // Skips the integer check for the case that reads Nom without a condition; the Id case,
        // which expects 1, is still checked.
        if (c.condicio.buida() && c.enter == 0) continue;
        EXPECT_EQ(ValorEnterTaula(c.taula, c.columna, c.condicio), c.enter) << c.taula << " " << c.columna;
    }
    EXPECT_EQ(ComptarFiles("prova", "*"), 4);  // the refused names ran nothing

    // A refused name and a failed statement are reported.
    errors_.informes.clear();
    // A blank inside the name is refused, while the outer blanks of " prova " above were trimmed
    // and accepted.
    ValorTextTaula("prova p", "Nom", perId(1));
    ASSERT_EQ(errors_.informes.size(), 1);
    EXPECT_EQ(errors_.informes[0].rutina, "ValorTextTaula");
    EXPECT_EQ(errors_.informes[0].detall, "Nom no vàlid:[prova p]");
    ValorEnterTaula("res", "Nom");
    // The list was not cleared since the refused name, so the failed statement is the second
    // report.
    ASSERT_EQ(errors_.informes.size(), 2);
    EXPECT_EQ(errors_.informes[1].codi, "C00002");
    EXPECT_TRUE(errors_.informes[1].detall.startsWith("SQL:[SELECT Nom FROM res")) << errors_.informes[1].detall.toStdString();
}

TEST_P(ValorsProva, MaximaCountsAndExistence) {
    const struct {
        const char* columna;
        TCondicio condicio;
        int max, count;
    } casos[] = {
        {"Id", {}, 4, 4},
        {"Id", {"Id<:n", {{":n", 3}}}, 2, 2},
        {"Id", {"Id>:n", {{":n", 9}}}, -1, 0},  // no rows: -1, not 0
        {"Buit", {}, -1, 0},                     // only NULLs
        {"Tip", {}, 3, 4},
    };
    // A count of 0 means the statement ran and found no non-NULL value, as for Buit over four
    // rows; -1 means it was refused or failed. The maximum gives -1 for both.
    for (const auto& c : casos) {
        EXPECT_EQ(MaxCamp("prova", c.columna, c.condicio), c.max) << c.columna;
        EXPECT_EQ(ComptarFiles("prova", c.columna, c.condicio), c.count) << c.columna;
    }
    EXPECT_EQ(MaxCamp("buida", "Id"), -1);
    EXPECT_EQ(MaxCamp("res", "Id"), -1);
    EXPECT_EQ(ComptarFiles("res", "Id"), -1);
    EXPECT_EQ(ComptarFiles("prova", ""), -1);
    // Pasted into COUNT(...) this name would give COUNT(Id)+(1), valid SQL with the value 5, so -1
    // shows that it was refused.
    EXPECT_EQ(ComptarFiles("prova", "Id)+(1"), -1);

    EXPECT_TRUE(ExisteixValor("prova", "Id", 3));
    EXPECT_FALSE(ExisteixValor("prova", "Id", 5));
    EXPECT_FALSE(ExisteixValor("prova x", "Id", 3));
    EXPECT_EQ(FitFitPerId(10), 3028);
    // An unknown id gives 0 here, not the -1 of the maximum and the count.
    EXPECT_EQ(FitFitPerId(11), 0);
}

TEST_P(ValorsProva, DateAndKind) {
    const struct {
        int id;
        const char* columnaTipus;
        bool fila;
        QString data;
        int tipus;
    } casos[] = {
        {1, "", true, "20240315102030", 3},   // no kind column: 3
        {1, "Tip", true, "20240315102030", 1},
        {3, "Tip", true, "20230102000000", 3},
        {2, "Tip", true, "", 2},              // NULL date
        {9, "Tip", false, "", -5},            // no row: the kind is left as it was
    };
    for (const auto& c : casos) {
        // Starting values that no case expects back, except the kind when there is no row. They
        // show that the date is emptied even then, while the kind is written only from a row.
        QString data = "brut";
        int tipus = -5;
        EXPECT_EQ(ValorDataTaula("prova", "Dat", c.columnaTipus, perId(c.id), data, tipus), c.fila) << c.id;
        EXPECT_EQ(data, c.data) << c.id;
        EXPECT_EQ(tipus, c.tipus) << c.id;
    }
    QString data = "brut";
    int tipus = -5;
    EXPECT_FALSE(ValorDataTaula("prova", "Dat", "", {}, data, tipus));  // no condition: nothing runs
    EXPECT_EQ(data, "");
    EXPECT_EQ(tipus, -5);
}

using testdb::ZonaHoraria;

// A date in a condition is that day at midnight, also on a day whose local
// midnight summer time skips.
TEST_P(ValorsProva, DateConditionsAreTheDayAtMidnight) {
    // Written as literal text, so no time zone conversion can touch the stored midnight.
    exec({"INSERT INTO prova (Id,Nom,Dat) VALUES (5,'Cinc','2018-11-04 00:00:00')"});
    const ZonaHoraria zona("America/Sao_Paulo");
    // In this zone the clock went from 00:00 to 01:00 that day; a bound value moved to 01:00 would
    // match no row.
    EXPECT_EQ(ValorEnterTaula("prova", "Id", {"Dat=:d", {{":d", QDate(2018, 11, 4)}}}), 5);
    EXPECT_EQ(ValorEnterTaula("prova", "Id", {"Dat=:d", {{":d", QDateTime(QDate(2023, 1, 2), QTime(0, 0))}}}), 3);
}

TEST_P(ValorsProva, NamesAndIds) {
    // With a literal column the name is its text, else the name column.
    QList<TNomId> noms = LlistaNomsIds("prova", "Nom", "Id", {}, {}, "Lit", false, {"Id<:n", {{":n", 4}}});
    std::sort(noms.begin(), noms.end(), [](const TNomId& a, const TNomId& b) { return a.id < b.id; });
    // Row 1 takes the text of literal 800, "Un", over its name "U"; row 2 has an empty literal and
    // row 3 has literal 0, so both keep their names.
    EXPECT_EQ(noms, (QList<TNomId>{{"Un", 1}, {"O'Brien", 2}, {"Tres", 3}}));

    // Only rows with an active "reg" row: not 2 (deactivated) nor 4 (no row).
    QList<int> actius = LlistaIdsTaula("prova", "Id", {}, {}, {}, true);
    std::sort(actius.begin(), actius.end());
    EXPECT_EQ(actius, (QList<int>{1, 3}));
    // The condition leaves rows 2, 3 and 4, and the active filter then drops 2 and 4.
    noms = LlistaNomsIds("prova", "Nom", "Id", {}, "Id", {}, true, {"Nom<>:n", {{":n", "U"}}});
    EXPECT_EQ(noms, (QList<TNomId>{{"Tres", 3}}));

    QList<int> tots = LlistaIdsTaula("prova", "Id");
    std::sort(tots.begin(), tots.end());
    EXPECT_EQ(tots, (QList<int>{1, 2, 3, 4}));
    // A failed statement gives an empty list, just as a table without rows would.
    EXPECT_TRUE(LlistaIdsTaula("res", "Id").isEmpty());
    EXPECT_TRUE(LlistaNomsIds("prova", "Nom", "Id", {}, {}, "Lit;x").isEmpty());
}

TEST_P(ValorsProva, BlobOfARow) {
    // The length is explicit because the first byte is zero, where a plain C string would end.
    const QByteArray dades("\x00\x01\xFFimatge", 9);
    QSqlQuery q(bd());
    ASSERT_TRUE(q.prepare("UPDATE prova SET Dades=:d WHERE Id=2"));
    q.bindValue(":d", dades);
    ASSERT_TRUE(q.exec());
    EXPECT_EQ(LlegirBlob("prova", "Id", "Dades", {}, 2), dades);
    EXPECT_TRUE(LlegirBlob("prova", "Id", "Dades", {}, 1).isEmpty());  // NULL
    EXPECT_TRUE(LlegirBlob("prova", "Id", "Dades", {}, 9).isEmpty());  // no row
    EXPECT_TRUE(LlegirBlob("prova", "Id", "Dades", &connexio(), 2) == dades);  // given connection
}

TEST_P(ValorsProva, NonNullColumnsOfARow) {
    TConsulta q(&connexio());
    q.Param.Camps = QStringList{"Id", "Buit", "Tip"};
    q.Param.Taules = QStringList{"prova"};
    q.Param.Condicions = QStringList{"Id=1"};
    ASSERT_TRUE(q.Executar());
    // Filled beforehand to show that the call replaces both strings instead of appending to them.
    QString columnes = "x", parametres = "y";
    ColumnesNoNulesFila(*q.Resultat(), columnes, parametres);
    EXPECT_EQ(columnes, "Id,Tip");
    EXPECT_EQ(parametres, ":Id,:Tip");

    // Only the column list changes; table and condition stay from the first run. With its one
    // column NULL, both strings come back empty.
    q.Param.Camps = QStringList{"Buit"};
    ASSERT_TRUE(q.Executar());
    ColumnesNoNulesFila(*q.Resultat(), columnes, parametres);
    EXPECT_EQ(columnes, "");
    EXPECT_EQ(parametres, "");
}

MORV_PROVA_BD(ValorsProva);

}  // namespace

namespace {
TEST(ValorsTaula, WithoutAConnectionTheyFailAndReport) {
    CapturaErrors errors;
    TContextMarc context;
    // The previous context is kept because the one installed here is a local that dies with the
    // test.
    TContextMarc* anterior = instalarMarc(&context);
    EXPECT_EQ(ValorTextTaula("reg", "RegNom", {"RegId=:id", {{":id", 1}}}), "");
    EXPECT_EQ(MaxCamp("reg", "RegId"), -1);
    EXPECT_TRUE(LlistaIdsTaula("reg", "RegId").isEmpty());
    EXPECT_EQ(errors.informes.size(), 3);
    // Reached even when a check above fails, since those are EXPECT and not ASSERT; otherwise
    // later tests would be left with a dangling context.
    instalarMarc(anterior);
}
}  // namespace
