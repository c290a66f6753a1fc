/*
 * Adds three value lists to the test database once the base fixture is up, then reloads the
 * in-memory list definitions from the same connection so that tests see the new rows.
 */
#include "BaseLlistes.h"

#include "data/LlistesDesp.h"

void ProvaLlistes::SetUp() {
    ProvaControls::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so it is tested again
    // here before the connection is used.
    if (IsSkipped() || HasFatalFailure()) return;
    exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (90100,5,'A','PROVA_F')",
          "INSERT INTO detlis VALUES (90100,0,0,'F','I','N','',901002,901000,'PROVA_F',0)",
          "INSERT INTO lid VALUES (901001,901000,'Vermell',0,'R',1,NULL,0,0)",
          "INSERT INTO lid VALUES (901002,901000,'Verd',0,'V',2,NULL,0,0)",
          "INSERT INTO lid VALUES (901003,901000,'',24035,'B',3,NULL,0,0)",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (90200,5,'A','PROVA_L')",
          "INSERT INTO detlis VALUES (90200,0,0,'L','T','C','',0,902000,'PROVA_L',0)",
          "INSERT INTO lid VALUES (902001,902000,'Zeta',0,'Z',1,NULL,0,0)",
          "INSERT INTO lid VALUES (902002,902000,'Alfa',0,'A',2,NULL,0,0)",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (90300,5,'A','PROVA_I')",
          "INSERT INTO detlis VALUES (90300,0,0,'I','A','A','',903001,903000,'PROVA_I',0)",
          "INSERT INTO lid VALUES (903001,903000,'X',0,'X',1,NULL,0,0)",
          "INSERT INTO lid VALUES (903002,903000,'Nom',0,'N',2,NULL,0,0)"});
    recarregarDefinicions();
}

void ProvaLlistes::recarregarDefinicions() {
    ASSERT_TRUE(marc_.llistesDesp);
    QString error;
    // A failed ASSERT returns from this helper only; a test that calls it goes on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(CarregarLlistesDesp(*marc_.connexio, *marc_.llistesDesp, &error)) << error.toStdString();
}
