/*
 * Drives the schema commands of three database kinds from a table of cases and gathers the SQL
 * they produce. A case carries a script line, the catalogue rows the commands are to find, the
 * statements that are to fail, and the expected outcome. Executar loads the rows and failures into
 * the caller's executor, splits the line and calls the method its first two words name; the caller
 * then reads the return value and the executor's statements. Nothing here asserts: comparing or
 * parsing is left to the tests. Run the cases while a Textos is alive, since expected log lines
 * are written in Spanish.
 */
#pragma once
// Schema lines of SQL Server, Oracle and Access with the exact statements
// they give, run through the recording executor. The parser checks run the
// same cases.

#include "ExecutorProva.h"
#include "common/ConnexioBD.h"
#include "updater/Entorn.h"
#include "updater/EsquemaAccess.h"
#include "updater/EsquemaOracle.h"
#include "updater/EsquemaSqlServer.h"
#include "updater/ImpExp.h"

#include <memory>

namespace casos {

using ombrelix::TFilesCataleg;
using Files = QHash<QString, QList<TFilesCataleg>>;

// Filled by position, here and in the parser tests, so the order of the fields is part of the
// contract: a field put in the middle would shift the values of existing cases. Add new ones at
// the end with a default.
struct Cas {
    // Not owned: the cases pass string literals, which outlive every copy of the case.
    const char* nom;
    // A column is (name,type,length,null,,default,extra), seven fields even when empty; an index
    // is (S or N,name,columns), S for unique, with PRIMARY as the name of the key. Blanks separate
    // words and commas separate fields, so a semicolon stands in inside a field: 10;2 is precision
    // and scale, 2000-01-01;10:00:00 a date and time, Nom;Alta two columns.
    QString linia;
    // What the command returns. False does not mean that nothing ran: CrearTaulaIndexFallit
    // expects false after its CREATE TABLE and the CREATE INDEX that fails.
    bool ok;
    // Blanks and line breaks count, such as the one before DROP INDEX on SQL Server or the two
    // after ADD on Oracle. A statement that fails is listed too, at the place where it was tried.
    // The parser tests' own cases leave this empty although they do give statements, because those
    // tests read the executor instead.
    QStringList sentencies;  // exactly these, in this order
    // Catalogue answers by the table or tables queried. The nesting is key, results, rows, fields:
    // {{{"ID"}, {"NOM"}}} is one result of two rows, while {{{"Y"}}, {{"19", "NUMBER"}}, {{"Y"}}}
    // is three results of one row each. A missing brace changes which of the two is meant.
    Files files = {};
    // Statements that are to fail, each in the same full text as in sentencies. When the wording
    // or spacing of a statement changes, change it in both lists.
    QStringList fallen = {};
    // Because an empty list means the log is not compared, a case cannot use it to say that a run
    // logs nothing.
    QStringList log = {};     // when not empty: exactly these run-log lines
    // Read for Oracle alone. "dades" comes out as TABLESPACE "DADES", empty leaves the clause out,
    // and a name with a quote in it makes the command fail before any statement.
    QString tablespace = {};
};

// The installed texts are Spanish ones.
class Textos {
public:
    // The environment gets its texts first and is handed to actiu_ only then, which is why actiu_
    // is a pointer: a plain member would be built before this body runs.
    Textos() {
        entorn_.textos = ombrelix::TNucli::LiteralsInicials(ombrelix::IDIOMA_CASTELLA);
        actiu_ = std::make_unique<ombrelix::TEntornActiu>(entorn_);
    }

private:
    ombrelix::TEntorn entorn_;
    // Declared after entorn_ so that it is destroyed first, while the environment it was built
    // from still exists. Keep this order.
    std::unique_ptr<ombrelix::TEntornActiu> actiu_;
};

inline QString T(int n) { return ombrelix::TextLiteralNucli(n); }

// Aliases of the Oracle cases.
inline QString Alies(const QString& nom) {
    // Keys must be in upper case, because the lookup turns the name to upper case first. The table
    // is built once, on the first call.
    static const QHash<QString, QString> alies = {{QStringLiteral("TAULA_AMB_NOM_LLARG"), QStringLiteral("TNL")},
                                                  {QStringLiteral("COLUMNA_LLARGA"), QStringLiteral("CLL")}};
    // A name without an alias comes back in upper case, not unchanged: t gives T. With aliases,
    // taula_amb_nom_llarg and columna_llarga give the constraint C_TNL_CLL; spelled out it would
    // take 36 characters, over Oracle's 30.
    return alies.value(nom.toUpper(), nom.toUpper());
}

// Runs the line on the kind's commands through the executor, as the
// dispatcher does: word 1 and word 2 (any case) name the command.
inline bool Executar(int tipus, const Cas& cas, prova::TExecutorProva& ex) {
    // Stays null for a kind other than the three below, and the calls further down do not check
    // it, so tipus must be one of them.
    std::unique_ptr<ombrelix::TOrdresEsquema> ordres;
    if (tipus == BD_SQLSERVER) ordres = std::make_unique<ombrelix::TOrdresSqlServer>(ex, QStringLiteral("dbo"));
    // Alies goes in as a function, so the commands can ask for short names while they build
    // constraint names.
    if (tipus == BD_ORACLE) ordres = std::make_unique<ombrelix::TOrdresOracle>(ex, cas.tablespace, Alies);
    if (tipus == BD_ACCESS) ordres = std::make_unique<ombrelix::TOrdresAccess>(ex);
    // Rows and failures must be in place before the command runs, as it queries the catalogue on
    // the way. They replace what ex held, but ex.sentencies is not cleared here: give each case a
    // fresh executor, or its statements follow those of the case before.
    ex.files = cas.files;
    ex.fallen = cas.fallen;
    // A definition in parentheses is one word, since its fields hold no blanks.
    const QStringList p = ombrelix::TImpExp::Paraules(cas.linia);
    // value() gives an empty string for a missing word, so a line that is too short matches no
    // command and ends in the final false instead of reading past the list.
    const QString ordre = (p.value(0) + u' ' + p.value(1)).toUpper();
    // Only the name is passed on here; the other commands get the whole list and can refuse a line
    // with words too many, as ParaulesDeMes expects.
    if (ordre == u"DESTRUIR TAULA") return ordres->DestruirTaula(p.value(2));
    if (ordre == u"CREAR TAULA") return ordres->CrearTaula(p);
    // Word 3 is table and column joined by a dot, as in t.Nom, unlike the other column commands,
    // which take the table and then a definition.
    if (ordre == u"DESTRUIR CAMP") return ordres->DestruirCamp(p);
    // Adding and changing a column share one method; the letter tells them apart, C to add and M
    // to change.
    if (ordre == u"CREAR CAMP") return ordres->CanviarCamp(p, u'C');
    if (ordre == u"MODIFICAR CAMP") return ordres->CanviarCamp(p, u'M');
    if (ordre == u"DESTRUIR INDEX") return ordres->DestruirIndex(p);
    if (ordre == u"CREAR INDEX") return ordres->CrearIndex(p);
    // An unknown command gives the same false as a refused one and also runs nothing, so check the
    // command words of a case that expects false: a misspelt one would meet the expectation
    // without reaching the code under test.
    return false;
}

// Several types widen so that the script's values fit: TINYINT becomes SMALLINT because T-SQL's
// own holds 0 to 255 and the case has a default of -1, and VARCHAR 10000 becomes VARCHAR(MAX)
// because a sized one stops at 8000. An ENUM takes the length of its longest value: ALTA and BAIXA
// give VARCHAR(5), S and N give CHAR(1). A NOT NULL number without a default gets DEFAULT 0.
inline QList<Cas> CasosSqlServer() {
    // The column's default constraint as the catalogue names it. SQL Server refuses to alter or
    // drop a column while a default hangs on it, so the cases with these rows expect DROP
    // CONSTRAINT first. ModificarCampEnter leaves the rows out and therefore expects no drop.
    const Files defecteNom = {{"syscolumns", {{{"2"}}}}, {"sysobjects,sysconstraints", {{{"DF__t__Nom__1A2B"}}}}};
    // Index names are compared without regard to case: idxa after IdxA becomes idxa_2, and an
    // index without a name is called after its table and columns, IX_t_Nom_Baixa. A malformed
    // index in CREAR TAULA stops the command before CREATE TABLE, as IndexDeLaTaulaDolent shows,
    // whereas an index that fails when run leaves the table made.
    return {
        {"CrearTaula",
         "CREAR TAULA t CAMPS (Id,INT,11,,,,AUTO_INCREMENT) (Nom,VARCHAR,50,YES,,,) (Alta,DATE,,,,,) "
         "INDEXOS (S,PRIMARY,Id) (N,IdxNom,Nom;Alta)",
         true,
         {"CREATE TABLE t (\nId INT IDENTITY(1,1) NOT NULL\n,Nom VARCHAR(50) DEFAULT NULL\n,Alta DATETIME NOT NULL "
          "DEFAULT '') ",
          "ALTER TABLE t ADD CONSTRAINT t_PK PRIMARY KEY (Id)", "CREATE INDEX IdxNom ON t (Nom,Alta)"}},
        // Each index keeps the script's name, also two on one first column; a unique one stays unique.
        {"CrearTaulaDosIndexsAmbLaMateixaPrimeraColumna",
         "CREAR TAULA t CAMPS (Nom,VARCHAR,50,YES,,,) (Baixa,DATETIME,,,,2000-01-01;00:00:00,) "
         "INDEXOS (N,IdxA,Nom) (S,IdxB,Nom;Baixa) (N,,Nom;Baixa) (N,idxa,Baixa)",
         true,
         {"CREATE TABLE t (\nNom VARCHAR(50) DEFAULT NULL\n,Baixa DATETIME NOT NULL DEFAULT '2000-01-01 00:00:00') ",
          "CREATE INDEX IdxA ON t (Nom)", "CREATE UNIQUE INDEX IdxB ON t (Nom,Baixa)",
          "CREATE INDEX IX_t_Nom_Baixa ON t (Nom,Baixa)", "CREATE INDEX idxa_2 ON t (Baixa)"}},
        {"CrearTaulaIndexFallit", "CREAR TAULA t CAMPS (Nom,VARCHAR,50,YES,,,) INDEXOS (N,IdxA,Nom)", false,
         {"CREATE TABLE t (\nNom VARCHAR(50) DEFAULT NULL) ", "CREATE INDEX IdxA ON t (Nom)"},
         {},
         {"CREATE INDEX IdxA ON t (Nom)"}},
        {"CrearTaulaTipusIndexDesconegut", "CREAR TAULA t CAMPS (Nom,VARCHAR,50,YES,,,) INDEXOS (X,IdxA,Nom)", false, {}},
        // Each type of the script becomes T-SQL's own.
        {"CrearTaulaTipus",
         "CREAR TAULA t CAMPS (Foto,LONGBLOB,,YES,,,) (Doc,BLOB,10,YES,,,) (Petit,TINYBLOB,,,,,) (Flo,DOUBLE,,,,,) "
         "(Sim,FLOAT,,,,1.5,) (Re,REAL,,YES,,,) (Mig,MEDIUMINT,9,,,,) (Min,TINYINT,4,,,-1,) (Anys,YEAR,4,,,,) "
         "(Gran,BIGINT,20,,,,) (Preu,DECIMAL,10;2,,,,) (Num,NUMERIC,,,,,) (Marca,TIMESTAMP,,,,2000-01-01;10:00:00,) "
         "(Dia,DATE,,YES,,,) (Hora,TIME,,,,,) (Curt,TINYTEXT,,,,,) (Nota,TEXT,,YES,,,) (Mitja,MEDIUMTEXT,,YES,,,) "
         "(Llarg,LONGTEXT,,YES,,,) (Codi,CHAR,,,,,) (Gros,VARCHAR,10000,YES,,,) (Est,ENUM,''ALTA'';''BAIXA'',,,ALTA,) "
         "(Si,ENUM,''S'';''N'',,,S,)",
         true,
         {"CREATE TABLE t (\nFoto IMAGE DEFAULT NULL\n,Doc IMAGE DEFAULT NULL\n,Petit VARBINARY(255) NOT NULL"
          "\n,Flo FLOAT NOT NULL DEFAULT 0\n,Sim REAL NOT NULL DEFAULT '1.5'\n,Re FLOAT DEFAULT NULL"
          "\n,Mig INT NOT NULL DEFAULT 0\n,Min SMALLINT NOT NULL DEFAULT '-1'\n,Anys SMALLINT NOT NULL DEFAULT 0"
          "\n,Gran BIGINT NOT NULL DEFAULT 0\n,Preu DECIMAL(10,2) NOT NULL DEFAULT 0\n,Num DECIMAL NOT NULL DEFAULT 0"
          "\n,Marca DATETIME NOT NULL DEFAULT '2000-01-01 10:00:00'\n,Dia DATETIME DEFAULT NULL"
          "\n,Hora TIME NOT NULL DEFAULT ''\n,Curt VARCHAR(255) NOT NULL DEFAULT ''\n,Nota VARCHAR(MAX) DEFAULT NULL"
          "\n,Mitja VARCHAR(MAX) DEFAULT NULL\n,Llarg VARCHAR(MAX) DEFAULT NULL\n,Codi CHAR(1) NOT NULL DEFAULT ''"
          "\n,Gros VARCHAR(MAX) DEFAULT NULL\n,Est VARCHAR(5) NOT NULL DEFAULT 'ALTA'"
          "\n,Si CHAR(1) NOT NULL DEFAULT 'S') "}},
        {"TipusDesconegut", "CREAR TAULA t CAMPS (g,GEOMETRY,,YES,,,)", false, {}},
        {"CrearIndexUnic", "CREAR INDEX t (S,IdxNom,Nom;Alta)", true,
         {"CREATE UNIQUE INDEX IdxNom ON t (Nom,Alta)"}},
        {"CrearIndexPrimari", "CREAR INDEX t (S,PRIMARY,Id)", true,
         {"ALTER TABLE t ADD CONSTRAINT t_PK PRIMARY KEY (Id)"}},
        {"CrearIndexPla", "CREAR INDEX t (N,IdxNom,Nom)", true, {"CREATE INDEX IdxNom ON t (Nom)"}},
        {"CrearIndexSenseNom", "CREAR INDEX t (N,,Nom;Alta)", true, {"CREATE INDEX IX_t_Nom_Alta ON t (Nom,Alta)"}},
        {"CrearIndexTipusDesconegut", "CREAR INDEX t (X,IdxNom,Nom)", false, {}},
        {"DestruirIndex", "DESTRUIR INDEX t (IdxNom,Nom)", true, {" DROP INDEX t.IdxNom"}},
        {"DestruirClauPelNomDelCataleg", "DESTRUIR INDEX t (PRIMARY,Id)", true,
         {"ALTER TABLE t DROP CONSTRAINT PK__t__3214EC07"},
         {{"sysobjects", {{{"PK__t__3214EC07"}}}}}},
        {"DestruirClauQueNoHiEs", "DESTRUIR INDEX t (PRIMARY,Id)", false, {}},
        {"CrearCampEnter", "CREAR CAMP t (Num,INT,11,,,5,)", true, {"ALTER TABLE t ADD Num INT NOT NULL DEFAULT '5'"}},
        {"CrearCampEnterSenseDefecte", "CREAR CAMP t (Num,INT,11,,,,)", true,
         {"ALTER TABLE t ADD Num INT NOT NULL DEFAULT 0"}},
        {"CrearCampText", "CREAR CAMP t (Nom,VARCHAR,10,,,it's,)", true,
         {"ALTER TABLE t ADD Nom VARCHAR(10) NOT NULL DEFAULT 'it''s'"}},
        {"CrearCampBlob", "CREAR CAMP t (Foto,LONGBLOB,,YES,,,)", true, {"ALTER TABLE t ADD Foto IMAGE DEFAULT NULL"}},
        {"CrearCampEnum", "CREAR CAMP t (Est,ENUM,''S'';''N'',,,S,)", true,
         {"ALTER TABLE t ADD Est CHAR(1) NOT NULL DEFAULT 'S'"}},
        {"ModificarCamp", "MODIFICAR CAMP t (Nom,VARCHAR,80,,,x,)", true,
         {"ALTER TABLE t DROP CONSTRAINT DF__t__Nom__1A2B", "ALTER TABLE t ALTER COLUMN Nom VARCHAR(80) NOT NULL",
          "ALTER TABLE t ADD CONSTRAINT DF_t_Nom DEFAULT 'x' FOR Nom"},
         defecteNom},
        {"ModificarCampEnter", "MODIFICAR CAMP t (Num,INT,11,,,,)", true,
         {"ALTER TABLE t ALTER COLUMN Num INT NOT NULL", "ALTER TABLE t ADD CONSTRAINT DF_t_Num DEFAULT 0 FOR Num"}},
        {"ModificarCampNul", "MODIFICAR CAMP t (Nom,VARCHAR,80,YES,,,)", true,
         {"ALTER TABLE t DROP CONSTRAINT DF__t__Nom__1A2B", "ALTER TABLE t ALTER COLUMN Nom VARCHAR(80)"},
         defecteNom},
        {"DestruirCamp", "DESTRUIR CAMP t.Nom", true,
         {"ALTER TABLE t DROP CONSTRAINT DF__t__Nom__1A2B", "ALTER TABLE t DROP COLUMN Nom"}, defecteNom},
        {"DestruirTaula", "DESTRUIR TAULA t", true, {"DROP TABLE t"}},
        // Bad input runs nothing.
        {"NomDolent", "CREAR CAMP t (No-m,VARCHAR,80,,,,)", false, {}},
        {"TaulaDolenta", "DESTRUIR TAULA t;DROP", false, {}},
        {"LongitudDolenta", "CREAR CAMP t (Nom,VARCHAR,8x,,,,)", false, {}},
        {"CampsDeMenys", "CREAR CAMP t (Nom,VARCHAR,80,,,)", false, {}},
        {"ParaulesDeMes", "CREAR CAMP t (Nom,VARCHAR,80,,,,) x", false, {}},
        {"IndexDeLaTaulaDolent", "CREAR TAULA t CAMPS (a,INT,11,,,,) INDEXOS (N,IdxA,a-b)", false, {}},
    };
}

// AUTO_INCREMENT gives a separate sequence, S_t_Id, and an ENUM a CHECK constraint, C_t_Est. The
// zero date becomes 0001-01-01, as Oracle has no year 0. DestruirIndexPerColumnes drops IDXA by
// name and IDXB because its columns B and A are the ones asked for in another order; IDXA2 covers
// only A, and IDXC stays although it covers both.
inline QList<Cas> CasosOracle() {
    // The MODIFICAR cases hinge on the catalogue rows. In ModificarCampMenysPrecisio the column
    // has precision 19 and INT asks for NUMBER(10,0). Oracle does not lower the precision of a
    // column that holds values, so they move to Num_C, Num is emptied and modified, the values
    // return and Num_C goes. A change to CLOB drops and adds the column instead. The failure cases
    // break this chain at different steps and fix what must follow, so that the values survive in
    // the column or in its copy.
    return {
        {"CrearTaula", "CREAR TAULA t CAMPS (Id,INT,11,,,,AUTO_INCREMENT) (Nom,VARCHAR,30,YES,,,)", true,
         {"CREATE TABLE t (\nId NUMBER(10,0) NOT NULL\n,Nom VARCHAR2(30) DEFAULT NULL\n) TABLESPACE \"DADES\"",
          "CREATE SEQUENCE S_t_Id START WITH 1 INCREMENT BY 1 MINVALUE 1 CACHE 100 NOCYCLE NOORDER"},
         {}, {}, {}, "dades"},
        {"CrearTaulaSenseTablespace",
         "CREAR TAULA t CAMPS (Alta,DATETIME,,,,0000-00-00;00:00:00,) (Est,ENUM,''S'';''N'',,,S,) "
         "(Tipus,ENUM,''ALTA'';''BAIXA'',YES,,,) (Obs,TEXT,,yes,,it's,) INDEXOS (S,PRIMARY,Alta) (N,IdxEst,Est;Tipus)",
         true,
         {"CREATE TABLE t (\nAlta DATE DEFAULT TO_DATE('0001-01-01 00:00:00','YYYY-MM-DD HH24:MI:SS') NOT NULL\n"
          ",Est CHAR(1) DEFAULT 'S' NOT NULL CONSTRAINT C_t_Est CHECK (Est IN ('S','N'))\n"
          ",Tipus VARCHAR2(5) DEFAULT NULL CONSTRAINT C_t_Tipus CHECK (Tipus IN ('ALTA','BAIXA'))\n"
          ",Obs CLOB DEFAULT 'it''s' NOT NULL\n)",
          "ALTER TABLE t ADD CONSTRAINT t_PRI PRIMARY KEY (Alta)", "CREATE INDEX IdxEst ON t (Est,Tipus)"}},
        // The index is dropped first when it is there; a failed one fails the command, the sequence is made.
        {"CrearTaulaIndexFallit", "CREAR TAULA t CAMPS (Id,INT,11,,,,AUTO_INCREMENT) INDEXOS (S,IdxA,Id) (IdxB,Id)",
         false,
         {"CREATE TABLE t (\nId NUMBER(10,0) NOT NULL\n)", "DROP INDEX IDXA", "CREATE UNIQUE INDEX IdxA ON t (Id)",
          "CREATE SEQUENCE S_t_Id START WITH 1 INCREMENT BY 1 MINVALUE 1 CACHE 100 NOCYCLE NOORDER"},
         {{"USER_INDEXES", {{{"IDXA"}}}}},
         {"CREATE UNIQUE INDEX IdxA ON t (Id)"},
         {"    No hay suficientes parámetros para definir el índice: IdxB,Id"}},
        {"NomDeRestriccioAmbAlies", "CREAR TAULA taula_amb_nom_llarg CAMPS (columna_llarga,ENUM,''S'';''N'',,,S,)", true,
         {"CREATE TABLE taula_amb_nom_llarg (\ncolumna_llarga CHAR(1) DEFAULT 'S' NOT NULL CONSTRAINT C_TNL_CLL CHECK "
          "(columna_llarga IN ('S','N'))\n)"}},
        {"NomDeRestriccioMassaLlarg", "CREAR CAMP taula_amb_nom_molt_llarg (columna_sense_alies,ENUM,''S'';''N'',,,S,)",
         false, {}},
        // Only the table's own sequences go: S_T_X_ID belongs to table T_X.
        {"DestruirTaula", "DESTRUIR TAULA t", true, {"DROP TABLE t", "DROP SEQUENCE S_T_ID"},
         {{"USER_TAB_COLUMNS", {{{"ID"}, {"NOM"}}}}, {"CAT", {{{"S_T_ID"}, {"S_T_X_ID"}, {"S_T_NOM_X"}}}}}},
        {"DestruirIndexPerColumnes", "DESTRUIR INDEX t (IdxA,a;b)", true, {"DROP INDEX IDXA", "DROP INDEX IDXB"},
         {{"USER_INDEXES", {{{"IDXA"}}}},
          {"USER_IND_COLUMNS", {{{"IDXA2", "A"}, {"IDXB", "B"}, {"IDXB", "A"}, {"IDXC", "A"}, {"IDXC", "B"}}}}}},
        {"DestruirIndexQueNoHiEs", "DESTRUIR INDEX t (IdxA,a)", true, {}},
        {"DestruirClau", "DESTRUIR INDEX t (PRIMARY,Id)", true, {"ALTER TABLE t DROP PRIMARY KEY"},
         {{"USER_CONSTRAINTS", {{{"T_PRI"}}}}}},
        {"CrearIndexPrimari", "CREAR INDEX t (S,PRIMARY,Id)", true,
         {"ALTER TABLE t DROP PRIMARY KEY", "ALTER TABLE t ADD CONSTRAINT t_PRI PRIMARY KEY (Id)"},
         {{"USER_CONSTRAINTS", {{{"T_PRI"}}}}}},
        {"CrearIndexCampsDeMenys", "CREAR INDEX t (IdxA,a)", false, {}, {}, {},
         {"    No hay suficientes parámetros para definir el índice: IdxA,a"}},
        {"CrearCampNul", "CREAR CAMP t (Nom,VARCHAR,10,yes,,,)", true,
         {"ALTER TABLE t ADD  Nom VARCHAR2(10) NOT NULL", "ALTER TABLE t MODIFY (Nom NULL)"},
         {{"USER_TAB_COLUMNS", {{{"N"}}}}}},
        {"CrearCampEnum", "CREAR CAMP t (Est,ENUM,''S'';''N'',,,S,)", true,
         {"ALTER TABLE t DROP CONSTRAINT C_T_Est",
          "ALTER TABLE t ADD  Est CHAR(1) DEFAULT 'S' NOT NULL CONSTRAINT C_T_Est CHECK (Est IN ('S','N'))"},
         {{"ALL_CONSTRAINTS", {{{"C_T_EST"}}}}}},
        // A column that already rejects NULL is not declared NOT NULL again.
        {"ModificarCampNoNul", "MODIFICAR CAMP t (Nom,VARCHAR,10,,,,)", true, {"ALTER TABLE t MODIFY Nom VARCHAR2(10)"},
         {{"USER_TAB_COLUMNS", {{{"N"}}, {{"", "VARCHAR2"}}}}}},
        {"ModificarCampAClob", "MODIFICAR CAMP t (Nom,TEXT,,YES,,,)", true,
         {"ALTER TABLE t ADD  Nom_C CLOB", "UPDATE t SET Nom_C=Nom", "UPDATE t SET Nom=NULL",
          "ALTER TABLE t DROP COLUMN  Nom", "ALTER TABLE t ADD  Nom CLOB DEFAULT NULL", "UPDATE t SET Nom=Nom_C",
          "ALTER TABLE t DROP COLUMN  Nom_C"},
         {{"USER_TAB_COLUMNS", {{{"Y"}}, {{"", "VARCHAR2"}}, {{"Y"}}}}}},
        // A preparation that fails leaves the column as it was: a plain MODIFY.
        {"ModificarCampPreparacioFallida", "MODIFICAR CAMP t (Nom,TEXT,,YES,,,)", true,
         {"ALTER TABLE t ADD  Nom_C CLOB", "UPDATE t SET Nom_C=Nom", "ALTER TABLE t DROP COLUMN  Nom_C",
          "ALTER TABLE t MODIFY Nom CLOB DEFAULT NULL"},
         {{"USER_TAB_COLUMNS", {{{"Y"}}, {{"", "VARCHAR2"}}, {{"Y"}}}}},
         {"UPDATE t SET Nom_C=Nom"}},
        {"ModificarCampMenysPrecisio", "MODIFICAR CAMP t (Num,INT,11,YES,,,)", true,
         {"ALTER TABLE t ADD  Num_C NUMBER(10,0)", "UPDATE t SET Num_C=Num", "UPDATE t SET Num=NULL",
          "ALTER TABLE t MODIFY Num NUMBER(10,0) DEFAULT NULL", "UPDATE t SET Num=Num_C", "ALTER TABLE t DROP COLUMN  Num_C"},
         {{"USER_TAB_COLUMNS", {{{"Y"}}, {{"19", "NUMBER"}}, {{"Y"}}}}}},
        // A failed change of type brings the values back from the copy column before it fails.
        {"ModificarCampModifyFallit", "MODIFICAR CAMP t (Num,INT,11,YES,,,)", false,
         {"ALTER TABLE t ADD  Num_C NUMBER(10,0)", "UPDATE t SET Num_C=Num", "UPDATE t SET Num=NULL",
          "ALTER TABLE t MODIFY Num NUMBER(10,0) DEFAULT NULL", "UPDATE t SET Num=Num_C", "ALTER TABLE t DROP COLUMN  Num_C"},
         {{"USER_TAB_COLUMNS", {{{"Y"}}, {{"19", "NUMBER"}}, {{"Y"}}}}},
         {"ALTER TABLE t MODIFY Num NUMBER(10,0) DEFAULT NULL"}},
        {"ModificarCampNulFallit", "MODIFICAR CAMP t (Num,INT,11,YES,,,)", false,
         {"ALTER TABLE t ADD  Num_C NUMBER(10,0)", "UPDATE t SET Num_C=Num", "UPDATE t SET Num=NULL",
          "ALTER TABLE t MODIFY Num NUMBER(10,0) DEFAULT NULL", "ALTER TABLE t MODIFY (Num NULL)",
          "UPDATE t SET Num=Num_C", "ALTER TABLE t DROP COLUMN  Num_C"},
         {{"USER_TAB_COLUMNS", {{{"Y"}}, {{"19", "NUMBER"}}, {{"N"}}}}},
         {"ALTER TABLE t MODIFY (Num NULL)"}},
        {"ModificarCampDropFallit", "MODIFICAR CAMP t (Nom,TEXT,,YES,,,)", false,
         {"ALTER TABLE t ADD  Nom_C CLOB", "UPDATE t SET Nom_C=Nom", "UPDATE t SET Nom=NULL",
          "ALTER TABLE t DROP COLUMN  Nom", "UPDATE t SET Nom=Nom_C", "ALTER TABLE t DROP COLUMN  Nom_C"},
         {{"USER_TAB_COLUMNS", {{{"Y"}}, {{"", "VARCHAR2"}}, {{"Y"}}}}},
         {"ALTER TABLE t DROP COLUMN  Nom"}},
        // The column cannot be added again (NOT NULL on a filled table): the copy takes its name.
        {"ModificarCampAddFallit", "MODIFICAR CAMP t (Nom,TEXT,,,,,)", false,
         {"ALTER TABLE t ADD  Nom_C CLOB", "UPDATE t SET Nom_C=Nom", "UPDATE t SET Nom=NULL",
          "ALTER TABLE t DROP COLUMN  Nom", "ALTER TABLE t ADD  Nom CLOB NOT NULL", "ALTER TABLE t RENAME COLUMN Nom_C TO Nom"},
         {{"USER_TAB_COLUMNS", {{{"Y"}}, {{"", "VARCHAR2"}}, {{"Y"}}}}},
         {"ALTER TABLE t ADD  Nom CLOB NOT NULL"}},
        // Values that cannot go back stay in the copy column; the change fails.
        {"ModificarCampTornadaFallida", "MODIFICAR CAMP t (Num,INT,11,YES,,,)", false,
         {"ALTER TABLE t ADD  Num_C NUMBER(10,0)", "UPDATE t SET Num_C=Num", "UPDATE t SET Num=NULL",
          "ALTER TABLE t MODIFY Num NUMBER(10,0) DEFAULT NULL", "UPDATE t SET Num=Num_C"},
         {{"USER_TAB_COLUMNS", {{{"Y"}}, {{"19", "NUMBER"}}, {{"Y"}}}}},
         {"UPDATE t SET Num=Num_C"}},
        {"DestruirCamp", "DESTRUIR CAMP t.a", true, {"ALTER TABLE t DROP COLUMN a"}},
        // Each type of the script becomes Oracle's own.
        {"CrearTaulaTipus",
         "CREAR TAULA t CAMPS (Petit,TINYBLOB,,YES,,,) (Marca,TIMESTAMP,,,,2000-01-01;10:00:00,) (Sim,\"FLOAT(4)\",,YES,,,) "
         "(Doble,\"FLOAT(8)\",,YES,,,) (Flo,DOUBLE,,YES,,,) (Anys,YEAR,4,YES,,,) (Mig,MEDIUMINT,9,YES,,,) "
         "(Curt,TINYTEXT,,YES,,,) (Llarg,LONGTEXT,,YES,,,) (Foto,MEDIUMBLOB,,YES,,,)",
         true,
         {"CREATE TABLE t (\nPetit RAW(255) DEFAULT NULL\n"
          ",Marca DATE DEFAULT TO_DATE('2000-01-01 10:00:00','YYYY-MM-DD HH24:MI:SS') NOT NULL\n"
          ",Sim FLOAT DEFAULT NULL\n,Doble FLOAT DEFAULT NULL\n,Flo FLOAT DEFAULT NULL\n,Anys NUMBER DEFAULT NULL\n"
          ",Mig NUMBER(7,0) DEFAULT NULL\n,Curt VARCHAR2(256) DEFAULT NULL\n,Llarg CLOB DEFAULT NULL\n"
          ",Foto BLOB DEFAULT NULL\n)"}},
        {"TipusDesconegut", "CREAR CAMP t (a,GEOMETRY,,,,,)", false, {}},
        {"DefecteAmbCometa", "CREAR CAMP t (a,VARCHAR,5,YES,,x'y,)", true, {"ALTER TABLE t ADD  a VARCHAR2(5) DEFAULT 'x''y'"}},
        {"TablespaceDolent", "CREAR TAULA t CAMPS (a,INT,11,,,,)", false, {}, {}, {}, {}, "DADES\" x"},
    };
}

// Text columns stop at 255 characters, so VARCHAR 300 becomes TEXT(255) and the run log says so.
// BIGINT becomes DOUBLE. The primary key is an index of its own, PRIMARYKEY, made WITH PRIMARY
// after the table, and DESTRUIR INDEX drops it under that name.
inline QList<Cas> CasosAccess() {
    // Numeric defaults are written without quotes, DEFAULT 3, so a default that is not a number
    // has to be refused: 1;DROP runs nothing. Unlike on SQL Server, a NOT NULL number without a
    // default gets none. NO in the null field counts the same as leaving it empty.
    return {
        {"CrearTaula", "CREAR TAULA t CAMPS (Id,INT,11,,,,AUTO_INCREMENT) (Nom,VARCHAR,300,YES,,,) INDEXOS (S,PRIMARY,Id)",
         true, {"CREATE TABLE t (\nId AUTOINCREMENT\n,Nom TEXT(255) DEFAULT NULL) ", "CREATE \nINDEX PRIMARYKEY ON t (Id) WITH PRIMARY"},
         {}, {}, {"Inicio creación tabla ...  t", "Campo de texto acortado de 300 a 255"}},
        {"CrearTaulaTipus",
         "CREAR TAULA t CAMPS (Big,BIGINT,20,,,,) (Dia,DATE,,,,0000-00-00,) (Moment,DATETIME,,,,2000-01-01,) "
         "(Nota,TEXT,,,,'',) (Est,ENUM,''ALTA'';''BAIXA'',,,A,) (n,INT,11,,,3,) INDEXOS (S,IdxEst,Est;n) (N,IdxDia,Dia)",
         true,
         {"CREATE TABLE t (\nBig DOUBLE NOT NULL\n,Dia DATE NOT NULL DEFAULT 0\n,Moment DATETIME NOT NULL DEFAULT NULL\n"
          ",Nota MEMO NOT NULL\n,Est TEXT(5) NOT NULL DEFAULT 'A'\n,n INTEGER NOT NULL DEFAULT 3) ",
          "CREATE \nUNIQUE INDEX IdxEst ON t (Est,n)", "CREATE \nINDEX IdxDia ON t (Dia)"}},
        {"CrearCampBigint", "CREAR CAMP t (Big,BIGINT,20,,,,)", true, {"ALTER TABLE t ADD COLUMN Big DOUBLE NOT NULL"}},
        {"CrearCampFloat8", "CREAR CAMP t (x,\"FLOAT(8)\",,YES,,1.5,)", true,
         {"ALTER TABLE t ADD COLUMN x DOUBLE DEFAULT 1.5"}},
        {"CrearCampDecimal", "CREAR CAMP t (Preu,DECIMAL,10;2,,,0,)", true,
         {"ALTER TABLE t ADD COLUMN Preu DECIMAL(10,2) NOT NULL DEFAULT 0"}},
        {"CrearCampTinyint", "CREAR CAMP t (Min,TINYINT,4,YES,,-1,)", true,
         {"ALTER TABLE t ADD COLUMN Min SMALLINT DEFAULT -1"}},
        {"CrearCampAny", "CREAR CAMP t (Anys,YEAR,4,YES,,,)", true, {"ALTER TABLE t ADD COLUMN Anys SMALLINT DEFAULT NULL"}},
        {"CrearCampNo", "CREAR CAMP t (a,VARCHAR,5,NO,,x'y,)", true,
         {"ALTER TABLE t ADD COLUMN a TEXT(5) NOT NULL DEFAULT 'x''y'"}},
        {"CrearCampYes", "CREAR CAMP t (a,DATE,,YES,,,)", true, {"ALTER TABLE t ADD COLUMN a DATE DEFAULT NULL"}},
        {"DefecteNoNumeric", "CREAR CAMP t (n,INT,11,,,1;DROP,)", false, {}},
        {"TipusDesconegut", "CREAR CAMP t (n,GEOMETRY,,,,,)", false, {}},
        {"DestruirIndexPrimari", "DESTRUIR INDEX t (PRIMARY,Id)", true, {"DROP INDEX PRIMARYKEY  ON t"}},
        {"DestruirTaula", "DESTRUIR TAULA t", true, {"DROP TABLE t"}},
        {"ModificarAutoIncrement", "MODIFICAR CAMP t (Id,INT,11,,,,AUTO_INCREMENT)", false, {}},
    };
}

}  // namespace casos
