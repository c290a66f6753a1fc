// The query cache of a record card: one query per statement, a statement
// known by table, whole column list, condition text and bound values.
#include "FitxaProva.h"

#include "common/Consulta.h"
#include "records/ResQryMemo.h"

namespace {

class ResQryMemoProva : public ProvaFitxa {};

// One side of a comparison: the arguments of ObtenirConsulta that vary between cases. The
// remaining argument, 'K', is the same for both sides.
struct Sentencia {
    const char* taula;
    const char* columnes;
    const char* condicio;
    Array2 valors;
};

// A single bound value as name, text and type letter. The name has to match the ":_Id" placeholder
// in the condition: id(9100010) gives "_Id", "9100010", "I".
Array2 id(int registre) { return {{"_Id", QString::number(registre), "I"}}; }

TEST_P(ResQryMemoProva, SharesAQueryOnlyForTheSameStatement) {
    struct Cas {
        const char* nom;
        Sentencia a, b;
        bool compartida;
    };
    // Table name and condition are matched without regard to case, but blanks are not normalised:
    // "PrvId=9100010" and "PrvId = 9100010" count as two statements. Bound values belong to the
    // key, since the condition text alone is equal for different records.
    const Cas casos[] = {
        {"same statement, condition differing in case",
         {"detprv", "*", "PrvId = 9100010", {}}, {"DETPRV", "*", "prvid = 9100010", {}}, true},
        {"same first column, different column lists",
         {"detprv", "PrvId,PrvCod", "PrvId = 9100010", {}}, {"detprv", "PrvId,PrvDes", "PrvId = 9100010", {}}, false},
        {"same condition text, different bound values",
         {"detprv", "PrvCod", "PrvId = :_Id", id(9100010)}, {"detprv", "PrvCod", "PrvId = :_Id", id(9100011)}, false},
        {"same bound values", {"detprv", "PrvCod", "PrvId = :_Id", id(9100011)},
         {"detprv", "PrvCod", "PrvId = :_Id", id(9100011)}, true},
        {"extra blanks around =", {"detprv", "*", "PrvId=9100010", {}}, {"detprv", "*", "PrvId = 9100010", {}}, false},
        {"another table", {"detprv", "*", "", {}}, {"detepc", "*", "", {}}, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // A fresh cache per case keeps the count at 1 for a shared query and 2 for separate ones.
        TResQryMemo memo;
        TConsulta* a = memo.ObtenirConsulta(c.a.taula, c.a.columnes, 'K', c.a.condicio, c.a.valors);
        TConsulta* b = memo.ObtenirConsulta(c.b.taula, c.b.columnes, 'K', c.b.condicio, c.b.valors);
        ASSERT_TRUE(a && b);
        // Sharing means the very same object, so the pointers are compared and not the rows.
        EXPECT_EQ(a == b, c.compartida);
        EXPECT_EQ(memo.count(), c.compartida ? 1 : 2);
    }
    EXPECT_TRUE(informes_.linies.isEmpty()) << informes_.linies.join('\n').toStdString();
}

// Each bound statement reads its own row; a closed statement opens anew; a
// failing one gives nothing and is not kept.
TEST_P(ResQryMemoProva, ReadsBoundRowsReopensAfterCloseAndKeepsNoFailure) {
    TResQryMemo memo;
    TConsulta* u = memo.ObtenirConsulta("detprv", "PrvId,PrvCod", 'K', "PrvId = :_Id", id(fitxa::RegProvaU));
    TConsulta* dos = memo.ObtenirConsulta("detprv", "PrvId,PrvCod", 'K', "PrvId = :_Id", id(fitxa::RegProvaDos));
    // Both queries stay open together, which shows that the second one did not rebind the first.
    ASSERT_TRUE(u && dos && u->Resultat() && dos->Resultat());
    EXPECT_EQ(u->Resultat()->Text("PrvCod"), "U");
    EXPECT_EQ(dos->Resultat()->Text("PrvCod"), "D");

    // Closing finds the entry despite the upper-case table name and drops that one alone, so the
    // count falls from 2 to 1. The pointer u is not used after this.
    memo.TancarConsulta("DETPRV", "PrvId,PrvCod", "PrvId = :_Id", id(fitxa::RegProvaU));
    EXPECT_EQ(memo.count(), 1);
    memo.TancarConsulta("detprv", "PrvId,PrvCod", "PrvId = :_Id", id(12345));  // none: nothing
    EXPECT_EQ(memo.count(), 1);
    // The closed statement is no longer known, so it is opened again and the count returns to 2.
    TConsulta* again = memo.ObtenirConsulta("detprv", "PrvId,PrvCod", 'K', "PrvId = :_Id", id(fitxa::RegProvaU));
    ASSERT_TRUE(again);
    EXPECT_EQ(memo.count(), 2);
    EXPECT_EQ(again->Resultat()->Text("PrvCod"), "U");

    // A table that does not exist gives null, leaves the count at 2 and adds a line to the
    // reports, which the other test expects to be empty.
    EXPECT_EQ(memo.ObtenirConsulta("noexisteix", "*", 'K', "", {}), nullptr);
    EXPECT_EQ(memo.count(), 2);
    EXPECT_FALSE(informes_.linies.isEmpty());
}

MORV_PROVA_FITXA(ResQryMemoProva);

}  // namespace
