// The one default connection: a query object or direct write given none
// runs on the installed context's main connection.
#include "BdProva.h"

#include "common/Consulta.h"

#include <QSqlQuery>

namespace {
class ContextProva : public ProvaBd {};
}  // namespace

TEST_P(ContextProva, NilMeansTheInstalledContextsMainConnection) {
    exec({"CREATE TABLE prova (Id INTEGER, Nom VARCHAR(20))", "INSERT INTO prova VALUES (1, 'a')"});
    EXPECT_EQ(TConsulta::connexioPerDefecte(), &connexio());
    TConsulta q(nullptr);
    EXPECT_EQ(q.Connexio(), &connexio());
    q.Param.Taules << "prova";
    q.Param.Camps << "Nom";
    ASSERT_TRUE(q.Executar());
    EXPECT_EQ(q.Resultat()->Text("Nom"), "a");
    // The four direct writes.
    EXPECT_TRUE(ferUpdate("prova", "Id=2", "Id=1"));
    EXPECT_TRUE(ferUpdateCadena("prova", "Nom", "b", "Id=2"));
    EXPECT_TRUE(ferUpdateData("prova", "Nom", QString(), DataHora(QDate(2024, 1, 2)), 0, "Id=2"));
    QSqlQuery r(bd());
    ASSERT_TRUE(r.exec("SELECT COUNT(*) FROM prova WHERE Id=2"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toInt(), 1);
    EXPECT_TRUE(ferDelete("prova", "Id=2"));
    ASSERT_TRUE(r.exec("SELECT COUNT(*) FROM prova"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toInt(), 0);

    // Another context installed: its connection, and none with none.
    TContextMarc buit;
    TContextMarc* abans = instalarMarc(&buit);
    EXPECT_EQ(TConsulta::connexioPerDefecte(), nullptr);
    EXPECT_FALSE(ferDelete("prova", "Id=1"));
    instalarMarc(abans);
    EXPECT_EQ(TConsulta::connexioPerDefecte(), &connexio());
}

MORV_PROVA_BD(ContextProva);
