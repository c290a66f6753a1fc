// What the value-list windows write: import and export of element files,
// the manager's order, default, deletion and search, and the element
// editor's validation, save, deletion and usage report.

#include "BaseLlistes.h"

#include "common/Codificacio.h"
#include "data/ConsultesModuls.h"
#include "data/ElementsLlistes.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "records/OperacionsLlista.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

class OperacionsLlistaTest : public ProvaLlistes {
protected:
    // List 904000, closed, with the given seed rows ("id|name|code|fixed").
    void llistaBuida(const QStringList& llavors = {}) {
        // Negative ids go too: an import hands them out once the list's range is used up, and
        // leftovers would change the ids the next case expects.
        exec({"DELETE FROM lid WHERE LidLis=904000 OR LidId<0"});
        // Tests call this several times, so the list's definition is inserted only when it is not
        // there yet.
        if (files("SELECT COUNT(*) FROM detlis WHERE LisLis=904000") == QStringList{"0"}) {
            exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (90400,5,'A','PROVA_B')",
                  "INSERT INTO detlis VALUES (90400,0,0,'F','I','N','',0,904000,'PROVA_B',0)"});
            // Definitions are held in memory, so a list inserted directly needs this reload to be
            // known.
            recarregarDefinicions();
        }
        int ordre = 1;
        for (const QString& l : llavors) {
            const QStringList p = l.split('|');
            // The first arg call fills id, name and code in one pass. Only the code has its quotes
            // doubled, so a seed's name must not contain one.
            exec({QString("INSERT INTO lid VALUES (%1,904000,'%2',0,'%3',%4,NULL,%5,0)")
                      .arg(p[0], p[1], QString(p[2]).replace("'", "''"))
                      .arg(ordre++)
                      .arg(p[3])});
        }
        // Drops the list held in memory, so that the next read takes the seeds just written.
        descarregarLlista(904000);
    }
    // Rows come back as id|name|code|order, sorted by order, so comparing the list checks the
    // sequence as well.
    QStringList elements904() {
        return files("SELECT LidId, LidNom, LidAlt, LidOrd FROM lid WHERE LidLis=904000 ORDER BY LidOrd");
    }
    // Builds the log entry expected for a refused line. The number n counts refusals and is not
    // the line in the file: with two equal lines, the second is refused under number 1.
    static QByteArray refus(int n, int literal, const QByteArray& segona) {
        QByteArray t;
        AWindows1252(QString("%1 : %2").arg(n).arg(TextLiteral(literal)), t);
        return t + "\r\n      - " + segona + "\r\n\r\n";
    }
};

TEST_P(OperacionsLlistaTest, ImportsFilesAsTheRowsAndLogSay) {
    // Longer than the columns take: the 100 characters of the name are cut to 80 and the 40 of the
    // code to 30.
    const QByteArray cent = QByteArray(100, 'n');
    const QByteArray quaranta = QByteArray(40, 'c');
    // Each case gives seeds, file, rows and log. Blanks around a name go, a run of tabs separates
    // only once, and a third piece is dropped. A refused line uses up no id: after Cel is refused
    // for its code, Mar gets 904002. New ids follow the highest in use, so after 904998 come
    // 904999 and then -1 and -2, although lower ids are free.
    struct Cas {
        const char* nom;
        QStringList llavors;
        QByteArray fitxer;
        QStringList files;
        QByteArray log;
    } casos[] = {
        {"two equal lines", {}, "Vermell\tR\r\nVermell\tR\r\n", {"904001|Vermell|R|1"}, refus(1, 23037, "Vermell")},
        {"blanks and no tab", {}, "  Verd  \n", {"904001|Verd||1"}, {}},
        {"leading tab", {}, "\tX\r", {"904001|X||1"}, {}},
        {"two tabs and a third piece", {}, "Nom\t\tCodi\tM\xE9s", {"904001|Nom|Codi|1"}, {}},
        {"lengths", {}, cent + "\t" + quaranta,
         {"904001|" + QString(80, 'n') + "|" + QString(30, 'c') + "|1"}, {}},
        {"name without case", {"904001|Blau|B|0"}, "BLAU\tZ\r\n", {"904001|Blau|B|1"}, refus(1, 23037, "BLAU")},
        {"fixed code", {"904001|Blau|B|1"}, "Cel\tB\r\nMar\r\n", {"904001|Blau|B|1", "904002|Mar||2"},
         refus(1, 28369, "Cel\t(B)")},
        {"range full", {"904998|Ple|P|0"}, "A\nB\nC\n", {"904998|Ple|P|1", "904999|A||2", "-1|B||3", "-2|C||4"}, {}},
        {"empty lines skipped", {}, "\r\n \t \r\nU\r\n", {"904001|U||1"}, {}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        llistaBuida(c.llavors);
        const TResultatImportacio r = ImportarElementsLlista(904000, c.fitxer);
        // Refused lines do not make the import fail; they go to the log and the other lines are
        // saved.
        EXPECT_EQ(r.resultat, TResultatCanvi::Desat) << r.error.toStdString();
        EXPECT_EQ(elements904(), c.files);
        EXPECT_EQ(r.log, c.log);
    }
}

TEST_P(OperacionsLlistaTest, AnUndecodableOrFailingLineImportsNothing) {
    llistaBuida({"904001|Blau|B|0"});
    // Loads the list into memory first, so that the last check of the test can tell whether the
    // failed import altered it.
    ASSERT_TRUE(elementsLlista(904000));
    struct Cas {
        const char* nom;
        QByteArray fitxer;
        // The line at which the import stopped, counted from 1.
        int linia;
    } casos[] = {
        {"UTF-8", "U\nC\xC3\xA0rrec\n", 2},
        {"BOM", "\xEF\xBB\xBFU\n", 1},
        {"NUL", QByteArray("U\nD\nT\0s", 7), 3},
        {"byte the code page lacks", "A\x81\n", 1},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const TResultatImportacio r = ImportarElementsLlista(904000, c.fitxer);
        EXPECT_EQ(r.resultat, TResultatCanvi::NoDesat);
        EXPECT_EQ(r.linia, c.linia);
        EXPECT_TRUE(r.log.isEmpty());
        // The seed alone remains in every case, even where a good line such as U came before the
        // bad one. The list is not reset between cases, so each must leave it untouched.
        EXPECT_EQ(elements904(), QStringList{"904001|Blau|B|1"});
    }
    // A statement made to fail on line 3 after a refused line: nothing stays,
    // no log, the cache as it was.
    if (GetParam() == BD_SQLITE)
        exec({"CREATE TRIGGER falla BEFORE INSERT ON lid WHEN NEW.LidNom='Tres' BEGIN SELECT RAISE(ABORT,'provat'); END"});
    else
        exec({"CREATE TRIGGER falla BEFORE INSERT ON lid FOR EACH ROW BEGIN IF NEW.LidNom='Tres' THEN "
              "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'; END IF; END"});
    QTemporaryDir dir;
    const QString fitxer = dir.filePath("llista.txt");
    {
        // The inner block closes the file, so its content is written out before the import opens
        // it.
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Blau repeats the seed's name and is refused, Dos could be added, and Tres sets off the
        // trigger. Dos must then be undone, and the refusal of Blau must not leave a log file.
        f.write("Blau\nDos\nTres\nQuatre\n");
    }
    const TResultatImportacio r = ImportarFitxerElements(904000, fitxer);
    EXPECT_EQ(r.resultat, TResultatCanvi::NoDesat);
    EXPECT_EQ(r.linia, 3);
    EXPECT_EQ(elements904(), QStringList{"904001|Blau|B|1"});
    EXPECT_FALSE(QFile::exists(fitxer + ".log"));
    ASSERT_TRUE(elementsLlista(904000));
    EXPECT_EQ(elementsLlista(904000)->elements.size(), 1);
}

TEST_P(OperacionsLlistaTest, FilesRoundTripWithTheirLog) {
    llistaBuida({"904001|Blau|B|0"});
    QTemporaryDir dir;
    const QString fitxer = dir.filePath("llista.txt");
    {
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One line to refuse and one to add; 0xE8 is the e with grave accent in Windows-1252.
        f.write("Blau\r\nCaf\xE8\tK\r\n");
    }
    const TResultatImportacio r = ImportarFitxerElements(904000, fitxer);
    EXPECT_EQ(r.resultat, TResultatCanvi::Desat);
    QFile log(fitxer + ".log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), refus(1, 23037, "Blau"));
    // The cache was reloaded: the export writes both, the literal name too.
    exec({"INSERT INTO lid VALUES (904003,904000,'',24035,'L',3,NULL,0,0)"});
    // The row was inserted behind the cache's back, so the list must be dropped for the export to
    // see it.
    descarregarLlista(904000);
    const QString sortida = dir.filePath("sortida.txt");
    QString error;
    ASSERT_TRUE(ExportarFitxerElements(904000, sortida, &error)) << error.toStdString();
    QFile s(sortida);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    // Each element is name, tab, code and CRLF, in list order. The third row has no name of its
    // own, so the text of literal 24035 is written.
    EXPECT_EQ(s.readAll(), QByteArray("Blau\tB\r\nCaf\xE8\tK\r\nB\xFAsqueda\tL\r\n"));
    s.close();
    // A name Windows-1252 cannot hold refuses the export and keeps the file.
    exec({QString::fromUtf8("UPDATE lid SET LidNom='Ωmega' WHERE LidId=904001")});
    descarregarLlista(904000);
    EXPECT_FALSE(ExportarFitxerElements(904000, sortida, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8("Ωmega")));
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    // The file still holds the first export, so a refused one does not empty or shorten it.
    EXPECT_TRUE(s.readAll().startsWith("Blau\tB"));
    s.close();
    // A name with a tab, CR or LF inside (written before the editor refused
    // them) would come back as other fields: refused, naming the character.
    for (const auto& [nom, literal] : {std::pair{"Bl\tau", 37352}, {"Bl\rau", 37353}, {"Bl\nau", 37354}}) {
        // The name is bound as a value, which avoids writing control characters into the text of
        // the statement.
        QSqlQuery q(bd());
        ASSERT_TRUE(q.prepare("UPDATE lid SET LidNom=? WHERE LidId=904001"));
        q.addBindValue(QString(nom));
        ASSERT_TRUE(q.exec());
        descarregarLlista(904000);
        EXPECT_FALSE(ExportarFitxerElements(904000, sortida, &error));
        // Each character has its own literal, so the message tells the user which one to remove.
        EXPECT_TRUE(error.contains(TextLiteral(literal))) << error.toStdString();
        ASSERT_TRUE(s.open(QIODevice::ReadOnly));
        EXPECT_TRUE(s.readAll().startsWith("Blau\tB"));
        s.close();
    }
    // A list that cannot be loaded: refused, the file untouched.
    error.clear();
    // No list 987000 was defined. The error text was cleared just above, so the message compared
    // is the one of this call.
    EXPECT_FALSE(ExportarFitxerElements(987000, sortida, &error));
    EXPECT_EQ(error, TextLiteral(37350));
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_TRUE(s.readAll().startsWith("Blau\tB"));
}

TEST_P(OperacionsLlistaTest, ManagerWritesOrderDefaultAndDeletions) {
    llistaBuida({"904001|U|A|0", "904002|D|B|1", "904003|T|C|0"});
    // One relation has an element of this list as the dependent and the other has one as the
    // master, so the deletion below has to clean both sides.
    exec({"INSERT INTO lisdep VALUES (901000,901001,904000,904001)",
          "INSERT INTO lisdep VALUES (904000,904003,901000,901002)"});
    recarregarDefinicions();
    // The position in the list given becomes the order, starting at 1.
    EXPECT_EQ(DesarOrdreElements({904003, 904001, 904002}), TResultatCanvi::Desat);
    EXPECT_EQ(elements904(), (QStringList{"904003|T|C|1", "904001|U|A|2", "904002|D|B|3"}));
    // A filtered list shows 904003 and 904002 only: they swap places, the
    // hidden 904001 keeps its own, the whole list numbered once.
    QHash<int, int> ordres;
    // The two shown elements hold places 3 and 1. They share out just those places in the sequence
    // given, 904002 taking 1 and 904003 taking 3, while 904001 stays at 2.
    ASSERT_EQ(DesarOrdreElementsLlista(904000, {904002, 904003}, &ordres), TResultatCanvi::Desat);
    EXPECT_EQ(elements904(), (QStringList{"904002|D|B|1", "904001|U|A|2", "904003|T|C|3"}));
    EXPECT_EQ(ordres.value(904002), 1);
    EXPECT_EQ(ordres.value(904003), 3);
    // Puts the first sequence back, so that 904002 is at place 3 for the deletion checks.
    ASSERT_EQ(DesarOrdreElements({904003, 904001, 904002}), TResultatCanvi::Desat);
    EXPECT_EQ(DesarElementPerDefecte(904000, 904001), TResultatCanvi::Desat);
    EXPECT_EQ(files("SELECT LisDef FROM detlis WHERE LisLis=904000"), QStringList{"904001"});
    // The definition in memory has the new default without a reload.
    EXPECT_EQ(marc_.llistesDesp->ValorEnter(904000, "LisDef"), 904001);
    // The fixed one stays; the dependencies of the deleted go with them.
    QList<int> esborrats;
    ASSERT_EQ(EsborrarElementsLlista(904000, {904001, 904002, 904003}, {}, &esborrats), TResultatCanvi::Desat);
    // The call succeeds although 904002, seeded as fixed, was skipped; this list tells which ones
    // really went.
    EXPECT_EQ(esborrats, (QList<int>{904001, 904003}));
    // The element left keeps its order 3: deleting several does not renumber, unlike deleting one
    // with EsborrarElementLlista.
    EXPECT_EQ(elements904(), QStringList{"904002|D|B|3"});
    EXPECT_EQ(files("SELECT COUNT(*) FROM lisdep WHERE LisDepEl2=904001 OR LisDepEle=904003"), QStringList{"0"});
    EXPECT_FALSE(marc_.llistesDesp->Dependencies(904001));
    // A new element given a deleted id does not inherit its dependencies.
    TDadesElement d;
    d.llista = 904000;
    d.nom = "Nou";
    // 0 means accepted; other results are the number of the literal to show.
    ASSERT_EQ(ValidarElementLlista(d, {}), 0);
    ASSERT_EQ(DesarElementLlista(d, {}), TResultatCanvi::Desat);
    // The save writes the new id into d. It follows the highest in use, 904002, so the free 904001
    // is passed over.
    EXPECT_EQ(d.id, 904003);
    // The relation seeded for the old 904003 must be gone from memory too, or the new element
    // would take it over.
    EXPECT_FALSE(marc_.llistesDesp->ElementsDependents(904003, 901000));
}

TEST_P(OperacionsLlistaTest, SearchTakesTypedTextLiterally) {
    // Only the first code holds the typed text. The second would also match if % and _ worked as
    // wildcards, and the third has a b where the quote stands.
    llistaBuida({"904001|U|a'%_|0", "904002|D|a'xy|0", "904003|T|ab%_|0"});
    TConsulta q;
    q.Param.Camps << "LidId";
    q.Param.Taules << "lid";
    q.Param.Condicions << "LidLis = 904000";
    // The typed text has a quote as well, so a condition that did not treat it would break the
    // statement or change its meaning.
    afegirCondicio(q, CondicioCercaAlt("a'%_"));
    ASSERT_TRUE(q.Executar() && q.Resultat());
    QStringList ids;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) ids << r->Text("LidId");
    EXPECT_EQ(ids, QStringList{"904001"});
}

TEST_P(OperacionsLlistaTest, EditorValidatesAsTheListsAsk) {
    // The seed is fixed, so its code B is reserved; Cel with code b is refused for it, without
    // regard to case.
    llistaBuida({"904001|Blau|B|1"});
    // Gives the three lists with rules of their own an element each, for the cases to clash with.
    exec({"INSERT INTO lid VALUES (3113901,3113000,'Mu',0,'AB',1,NULL,0,0)",
          "INSERT INTO lid VALUES (3003901,3003000,'Pere',0,'P1',1,NULL,0,0)",
          "INSERT INTO lid VALUES (3239901,3239000,'Joan',0,'J1',1,NULL,0,0)"});
    struct Cas {
        // In 3113000 the code decides, and ab clashes with the stored AB. In 3003000 and 3239000 a
        // name may repeat as long as the code differs: pere with P2 passes, PERE with p1 does not.
        // In 904000 the name alone is enough to clash.
        int llista;
        const char* nom;
        const char* alt;
        // With this set, an empty code is refused with 71427; the other cases of 904000 with an
        // empty code are not refused for that.
        bool sistema;
        int literal;
    } casos[] = {
        {3113000, "x", "mu9", false, 35112}, {3113000, "x", "I", false, 35112}, {3113000, "x", "IX", false, 0},
        {3113000, "x", "ab", false, 35112},  {3003000, "pere", "P2", false, 0},  {3003000, "PERE", "p1", false, 23037},
        {3239000, "Joan", "J2", false, 0},   {3239000, "joan", "J1", false, 23037}, {904000, "x", "", true, 71427},
        {904000, " ", "", false, 29038},     {904000, "BLAU", "", false, 23037}, {904000, "Cel", "b", false, 28369},
        {904000, "C\tel", "", false, 37352}, {904000, "Cel", "b\rc", false, 37353}, {904000, "C\nel", "", false, 37354},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.llista).arg(c.nom, c.alt).toStdString());
        TDadesElement d;
        d.llista = c.llista;
        d.nom = c.nom;
        d.alternatiu = c.alt;
        d.sistema = c.sistema;
        EXPECT_EQ(ValidarElementLlista(d, {}), c.literal);
    }
    // Two empty codes clash in list 3113000.
    exec({"UPDATE lid SET LidAlt='' WHERE LidId=3113901"});
    TDadesElement buit;
    buit.llista = 3113000;
    // The code is left empty, as the stored element's now is, and the two count as equal.
    buit.nom = "y";
    EXPECT_EQ(ValidarElementLlista(buit, {}), 35112);
    // A related list that must be chosen.
    TDadesElement dep;
    dep.llista = 904000;
    dep.nom = "Cel";
    // The second argument names the related lists in which something must be chosen. Without a
    // choice for 901000 the element is refused; one chosen element, as below, is enough.
    EXPECT_EQ(ValidarElementLlista(dep, {901000}), 29732);
    dep.dependencies = {{901000, {901001}}};
    EXPECT_EQ(ValidarElementLlista(dep, {901000}), 0);
}

TEST_P(OperacionsLlistaTest, EditorSavesDeletesAndReportsUses) {
    llistaBuida({"904001|U|A|0", "904002|D|B|0", "904003|T|C|0", "904004|Q|D|0", "904005|C|E|0"});
    exec({"UPDATE lid SET LidNom='', LidLit=24035 WHERE LidId=904002",
          "UPDATE lid SET LidIco=X'0102' WHERE LidId=904002"});
    // Loads the list now, so that the later reads check that the save and the deletion also update
    // what is in memory.
    ASSERT_TRUE(elementsLlista(904000));
    // A change keeps the literal while the name is its text, and the icon.
    TDadesElement d;
    d.id = 904002;
    d.llista = 904000;
    // The name given equals the text of the literal, so the row keeps its empty name and the
    // literal's number instead of storing the text.
    d.nom = TextLiteral(24035);
    d.literal = 24035;
    d.alternatiu = "BB";
    d.dependencies = {{901000, {901001, 901003}}};
    ASSERT_EQ(ValidarElementLlista(d, {}), 0);
    EXPECT_EQ(DesarElementLlista(d, {901000}), TResultatCanvi::Desat);
    EXPECT_EQ(d.id, 904002);
    // The icon still has its two bytes, although nothing in d mentions it.
    EXPECT_EQ(files("SELECT LidNom, LidLit, LidAlt, LENGTH(LidIco) FROM lid WHERE LidId=904002"),
              QStringList{"|24035|BB|2"});
    // One row is stored for each master element chosen.
    EXPECT_EQ(files("SELECT LisDepEle FROM lisdep WHERE LisDepEl2=904002 ORDER BY LisDepEle"),
              (QStringList{"901001", "901003"}));
    EXPECT_EQ(altElementBD(904002), "BB");
    ASSERT_TRUE(marc_.llistesDesp->ElementsOrigen(904002, 901000));
    // A save that fails changes nothing, cache included.
    if (GetParam() == BD_SQLITE)
        exec({"CREATE TRIGGER falla BEFORE INSERT ON lisdep BEGIN SELECT RAISE(ABORT,'provat'); END"});
    else
        exec({"CREATE TRIGGER falla BEFORE INSERT ON lisdep FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
              "MESSAGE_TEXT='provat'"});
    // The trigger fails on the insert into lisdep, a different table from the one that holds the
    // name, so the save must undo both tables together.
    d.nom = "Canviat";
    d.dependencies = {{901000, {901002}}};
    EXPECT_EQ(DesarElementLlista(d, {901000}), TResultatCanvi::NoDesat);
    EXPECT_EQ(files("SELECT LidNom, LidLit FROM lid WHERE LidId=904002"), QStringList{"|24035"});
    // The two old relations are still there, though the new choice had only one.
    EXPECT_EQ(files("SELECT COUNT(*) FROM lisdep WHERE LisDepEl2=904002"), QStringList{"2"});
    EXPECT_EQ(nomLiteralElement(904002), TextLiteral(24035));
    // Must go before the next statement, which inserts into lisdep itself and would be stopped.
    exec({"DROP TRIGGER falla"});
    // Deleting the third of five renumbers and clears its dependencies.
    exec({"INSERT INTO lisdep VALUES (901000,901001,904000,904003)"});
    EXPECT_EQ(EsborrarElementLlista(904000, 904003), TResultatCanvi::Desat);
    // Orders 1, 2, 4 and 5 were left and are closed up to 1 to 4.
    EXPECT_EQ(files("SELECT LidOrd FROM lid WHERE LidLis=904000 ORDER BY LidOrd"),
              (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(files("SELECT COUNT(*) FROM lisdep WHERE LisDepEl2=904003"), QStringList{"0"});
    EXPECT_EQ(nomLiteralElement(904003), "");
    // A vanished element changes nothing.
    EXPECT_EQ(EsborrarElementLlista(904000, 904003), TResultatCanvi::NoDesat);
    EXPECT_EQ(files("SELECT COUNT(*) FROM lid WHERE LidLis=904000"), QStringList{"4"});
}

TEST_P(OperacionsLlistaTest, UsageCountsRecordsByModuleAndStateWithTheValueBound) {
    // List 902000 stores names; a group page binds it to GruNom.
    exec({"INSERT INTO cmp (CmpCla,CmpTau,CmpCol,CmpN01,CmpCtr) VALUES ('TRegGrupProva','detgru','GruNom',902000,"
          "'ComboNom')",
          "UPDATE lid SET LidNom='D''Or' WHERE LidId=902001",
          "UPDATE detgru SET GruNom='D''Or' WHERE GruAlt IN ('ET','OF')",
          "UPDATE reg SET RegEst='D' WHERE RegId IN (SELECT GruId FROM detgru WHERE GruAlt='OF')"});
    // The element was renamed directly in the table, so the list must be read again for the search
    // to use the new name.
    descarregarLlista(902000);
    // Uses are found by the stored name, which here contains a quote and so has to reach the query
    // as a value.
    const QStringList linies = UsosElementLlista(902000, 902001, "Llista");
    // Both groups hold the name, but one record was set to state D. Uses are counted by module and
    // state, which gives two lines of one record each.
    ASSERT_EQ(linies.size(), 2);
    const QString grups = NomModul(3030);
    // Both lines name the same module; the literals checked next tell the two states apart.
    EXPECT_EQ(linies.join('\n').count(grups), 2);
    EXPECT_TRUE(linies.join('\n').contains(TextLiteral(100091)));
    EXPECT_TRUE(linies.join('\n').contains(TextLiteral(100092)));
    EXPECT_TRUE(linies.first().startsWith(TextLiteral(28325) + " 1 "));
    // The third argument closes the line, followed by a full stop.
    EXPECT_TRUE(linies.first().endsWith(" Llista."));
    // An element that nothing uses gives no lines at all, not one with a zero.
    EXPECT_TRUE(UsosElementLlista(902000, 902002, "x").isEmpty());
}

MORV_PROVA_LLISTES(OperacionsLlistaTest);

}  // namespace
