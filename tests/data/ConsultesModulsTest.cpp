// The description of an opened record (copy and reset), and the record,
// module and table-descriptor lookups on the database built from the
// shipped script.
#include "BaseRegistres.h"

#include "data/Cmp.h"
#include "data/ConsultesModuls.h"
#include "data/DefElement.h"
#include "data/DescriptorsTaula.h"
#include "data/EstructModuls.h"
#include "data/Lit.h"
#include "data/MemoriaMetadades.h"
#include "data/Literals.h"
#include "data/Tau.h"

namespace {

// Gives each field a value that can be recognised again. The counter starts at 1 and rises after
// each use, so RegId gets 101, Modul 102 and the last one, RegAbansNou, 125. With distinct
// integers, a copy that skips or swaps two of them cannot pass.
TDefElement elementPle() {
    TDefElement e;
    int n = 1;
    for (int* c : {&e.RegId, &e.Modul, &e.RegPare, &e.RegAnt, &e.RegPos, &e.UsuMod, &e.Tancat, &e.NumPagina,
                   &e.IdElement, &e.IdElementPare, &e.Mode, &e.RegEnllac, &e.TipusVincle, &e.RegOrigen, &e.Invers,
                   &e.VincleNum, &e.VincleSel, &e.VincleHer, &e.VincleExc, &e.VincleRev, &e.VinclesFixats,
                   &e.BaseNum, &e.ModVis, &e.ModAcc, &e.RegAbansNou})
        *c = 100 + n++;
    e.DataMod = 45000.5;
    e.Estat = "D";
    e.ModEst = 'A', e.ModCan = 'S', e.ModEli = 'D', e.ModRep = 'N', e.ModNum = 'A', e.ModUni = 'T';
    e.Prefix = "P-", e.Sufix = "-S";
    e.ValorsInicials = QStringList{"EditNom=x"};
    return e;
}

// Lists the integer fields in the same order as elementPle, so whole descriptions compare in one
// step. The reset test relies on the position of IdElementPare, index 9, so a field added before
// it moves that index.
QList<int> enters(const TDefElement& e) {
    return {e.RegId,     e.Modul,     e.RegPare,   e.RegAnt,        e.RegPos,      e.UsuMod,    e.Tancat,
            e.NumPagina, e.IdElement, e.IdElementPare, e.Mode,      e.RegEnllac,   e.TipusVincle, e.RegOrigen,
            e.Invers,    e.VincleNum, e.VincleSel, e.VincleHer,     e.VincleExc,   e.VincleRev, e.VinclesFixats,
            e.BaseNum,   e.ModVis,    e.ModAcc,    e.RegAbansNou};
}

TEST(DefElement, CopyCarriesEveryFieldAndNeverSharesTheList) {
    const TDefElement origen = elementPle();
    TDefElement desti;
    CopiarDefElement(origen, desti);
    EXPECT_EQ(enters(desti), enters(origen));
    EXPECT_EQ(desti.DataMod, 45000.5);
    EXPECT_EQ(desti.Estat, "D");
    EXPECT_EQ(QString(desti.ModEst) + desti.ModCan + desti.ModEli + desti.ModRep + desti.ModNum + desti.ModUni,
              "ASDNAT");
    EXPECT_EQ(desti.Prefix + desti.Sufix, "P--S");
    ASSERT_TRUE(desti.ValorsInicials.has_value());
    // Growing the target's list must leave the source at one entry; a shared list would show two.
    desti.ValorsInicials->append("EditCodi=y");
    EXPECT_EQ(origen.ValorsInicials->size(), 1);

    // An empty but present list gives the target its own empty list; none gives none.
    TDefElement buit;
    buit.ValorsInicials = QStringList();
    // The target still holds two entries from the steps above, so this also shows that a copy
    // replaces the old list instead of adding to it.
    CopiarDefElement(buit, desti);
    EXPECT_TRUE(desti.ValorsInicials.has_value() && desti.ValorsInicials->isEmpty());
    CopiarDefElement(TDefElement(), desti);
    EXPECT_FALSE(desti.ValorsInicials.has_value());
}

// A reset is the description of no record, not a zeroed one.
TEST(DefElement, ResetGivesNoParentElementStateAAndLettersZ) {
    // Starts from a filled description, so a field that the reset forgets keeps its old value and
    // shows up.
    TDefElement e = elementPle();
    InicialitzarDefElement(e);
    QList<int> esperat(enters(e).size(), 0);
    esperat[9] = -1;  // IdElementPare
    EXPECT_EQ(enters(e), esperat);
    EXPECT_EQ(e.DataMod, 0);
    EXPECT_EQ(e.Estat, "A");
    EXPECT_EQ(QString(e.ModEst) + e.ModCan + e.ModEli + e.ModRep + e.ModNum + e.ModUni, "ZZZZZZ");
    EXPECT_TRUE(e.Prefix.isEmpty() && e.Sufix.isEmpty());
    EXPECT_FALSE(e.ValorsInicials.has_value());
}

class ConsultesModuls : public ProvaRegistres {};

TEST_P(ConsultesModuls, AnswerRecordQuestions) {
    // 70001 is a deactivated record of structure 3034. 70002 is not inserted and stands for a
    // missing record below.
    exec({"INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (70001, 3034, 'D', 'Estiu')"});
    EXPECT_EQ(EstatRegistre(70001), "D");
    EXPECT_EQ(EstatRegistre(0), "");
    EXPECT_EQ(EstatRegistre(70002), "");
    EXPECT_EQ(EstatRegistre(123456789, 9), "A");  // literals are not read
    EXPECT_TRUE(TeEstatRegistre(70001, "D"));
    EXPECT_FALSE(TeEstatRegistre(70001, "A", 3034));
    // A missing record has no state to match: the answer is false even for the empty letter,
    // although EstatRegistre gives "" for the same id.
    EXPECT_FALSE(TeEstatRegistre(70002, "", 0));
    EXPECT_TRUE(TeEstatRegistre(29459, "X", 9));   // an existing literal, whatever the letter
    EXPECT_FALSE(TeEstatRegistre(123456789, "A", 9));
    // The id and the letter would match, but a negative type still gives false.
    EXPECT_FALSE(TeEstatRegistre(70001, "D", -3));
    EXPECT_TRUE(ExisteixCodi(70001));
    EXPECT_TRUE(ExisteixCodi(29459, 9));
    EXPECT_FALSE(ExisteixCodi(70001, 12));
    EXPECT_EQ(NomRegistre(70001), "Estiu");
    EXPECT_EQ(NomRegistre(70002), "");
    EXPECT_EQ(ObtRegStr(70001), 3034);
    EXPECT_EQ(ObtRegStr(0), 0);
    // A record changed since it was cached is read again.
    EXPECT_EQ(RegistreRecarregat(70001)->RegEst, "D");
    // The update goes straight to the database, past the copy cached by the call above, which
    // still says D.
    exec({"UPDATE reg SET RegEst='A' WHERE RegId=70001"});
    EXPECT_TRUE(TeEstatRegistre(70001, "A"));
    EXPECT_FALSE(RegistreRecarregat(70002).has_value());
    // Asking for missing ids is a normal question and must not leave an error report.
    EXPECT_TRUE(informes().isEmpty()) << informes().join('\n').toStdString();
}

TEST_P(ConsultesModuls, AnswerModuleQuestions) {
    EXPECT_EQ(ValorStrEstModul(3030), "A");
    EXPECT_EQ(ValorStrEstModul(4444), "");
    // An unknown module does not answer the same to every question: its StrEst is empty, but its
    // StrCan is "S".
    EXPECT_EQ(ValorStrCanModul(4444), "S");
    EXPECT_EQ(EstructuraFinalModul(3034), 3034);
    EXPECT_EQ(EstructuraFinalModul(4444), 0);
    EXPECT_EQ(NomModul(1002), "Anotaciones");  // the literal of the language in use
    EXPECT_EQ(NomModul(4444), "");
    // The pointer leads into the installed context's own structure, so the changes made through it
    // are what the later calls see.
    TModul* m = marc().estructModuls->Modul(3034);
    m->StrLit = 3105123;  // no such literal: the stored name
    EXPECT_EQ(NomModul(3034), "Calendaris");
    m->StrEst = 'A', m->StrCan = 'S', m->StrEli = 'D', m->StrRep = 'N', m->StrNum = 'A', m->StrUni = 'T';
    // The profile is the six letters in the order set above, followed by the current year, as in
    // "ASDNAT2024".
    EXPECT_EQ(PerfilModul(3034), "ASDNAT" + QString::number(aQDate(DataHoraActual()).year()));
    EXPECT_EQ(PanellRecercaModul(3028), "TRecercaAgents");
    EXPECT_EQ(PanellRecercaModul(3034), "TRecercaCalendari");
    EXPECT_EQ(PanellRecercaModul(3030), "");
    // StrEst "B" looks at window 0 only.
    marc().estructModuls->Modul(3028)->StrEst = 'B';
    EXPECT_EQ(PanellRecercaModul(3028), "");
}

TEST_P(ConsultesModuls, FindTheTablesBehindAModulesPages) {
    // Stops the test here on a null, because the next line dereferences the result.
    ASSERT_NE(TauPerNom("DetCal"), nullptr);
    EXPECT_EQ(TauPerNom("DetCal")->TauId, 30021);
    EXPECT_EQ(ClauTaula("DETTOR"), "TorId");
    EXPECT_EQ(ClauTaula("nothing"), "");
    EXPECT_EQ(TauPerId(30015)->TauNom, "dethum");
    EXPECT_EQ(TauPerId(1), nullptr);

    TLlistaTau llista;
    ClassesPaginesModul(3034, llista);  // the links page has no record-form unit
    ASSERT_EQ(llista.size(), 1);
    EXPECT_EQ(llista[0]->TauNom, "detcal");
    AfegirClasseFormulari("wregcalendari01", llista);  // already there
    AfegirClasseFormulari("WRegTorn01", llista);
    AfegirClasseFormulari("WRegRes", llista);
    // Of the three calls only WRegTorn01 added a table: the first was a duplicate despite its
    // different case, and WRegRes brings none.
    ASSERT_EQ(llista.size(), 2);
    EXPECT_EQ(llista[1]->TauNom, "dettor");
    // The list is refilled, not extended: the two earlier entries give way to one.
    ClassesPaginesModul(3028, llista);  // only the first page has a record-form unit
    EXPECT_EQ(llista.size(), 1);
    EXPECT_EQ(llista[0]->TauNom, "detage");
    ClassesPaginesModul(4444, llista);
    EXPECT_TRUE(llista.isEmpty());

    for (int k : {7, 9, 11, 12, 0, -5}) EXPECT_FALSE(EsTipusRegistre(k)) << k;
    for (int k : {1, 31, 3034}) EXPECT_TRUE(EsTipusRegistre(k)) << k;
}

TEST_P(ConsultesModuls, FieldDefinitionsLinkedStructuresAndTheSpareModuleList) {
    for (int m : {0, 3028, 3034}) EXPECT_FALSE(ModulHabilitat(m)) << m;

    const QStringList ids = files("SELECT CmpId FROM cmp ORDER BY CmpId");
    ASSERT_GE(ids.size(), 3);
    const int a = ids[0].toInt(), b = ids[1].toInt(), c = ids[2].toInt();
    ASSERT_TRUE(marc().cmp->Definicio(a) && marc().cmp->Definicio(b) && marc().cmp->Definicio(c));
    // Kept before the update below, which has no WHERE and changes every row of cmp, including c.
    const QString colC = marc().cmp->Definicio(c)->CmpCol;
    exec({"UPDATE cmp SET CmpCol = 'ColNova', CmpLit = 36037"});
    // Set only in memory, to show that reloading a definition leaves its CmpWhe alone.
    marc().cmp->Definicio(a)->CmpWhe = "w";
    // Only a and b are reloaded; c is the control and must keep its old column name.
    ASSERT_TRUE(CarregarDefinicionsCamps({a, b}));
    EXPECT_EQ(marc().cmp->Definicio(a)->CmpCol, "ColNova");
    EXPECT_EQ(marc().cmp->Definicio(a)->CmpWhe, "w");
    EXPECT_EQ(marc().cmp->Definicio(b)->Titol, TextLiteral(36037));
    EXPECT_EQ(marc().cmp->Definicio(c)->CmpCol, colC);
    EXPECT_TRUE(CarregarDefinicionsCamps({}));

    TCBas desti;
    // These two values differ from the source on purpose: the copy takes the id, column and title
    // but must leave the order and class of the target.
    desti.CmpOrd = 9, desti.CmpCla = "TCla";
    CopiarDefinicioCamp(desti, *marc().cmp->Definicio(a));
    EXPECT_EQ(desti.CmpId, a);
    EXPECT_EQ(desti.CmpCol, "ColNova");
    EXPECT_EQ(desti.Titol, TextLiteral(36037));
    EXPECT_EQ(desti.CmpOrd, 9);
    EXPECT_EQ(desti.CmpCla, "TCla");

    exec({"INSERT INTO xfi (XfiId, XfiOst, XfiDst) VALUES (8301, 8300, 8300)",
          "INSERT INTO xfi (XfiId, XfiOst, XfiDst) VALUES (8302, 8300, 3034)",
          "INSERT INTO xfi (XfiId, XfiOst, XfiDst) VALUES (8303, 3028, 8300)"});
    // 'O' marks a link where 8300 is the XfiOst and gives the XfiDst; 'D' marks the reverse. Row
    // 8302 gives O with 3034 and row 8303 gives D with 3028. Row 8301 links 8300 to itself and
    // appears once, as O.
    EXPECT_EQ(EstructuresRelacionades(8300),
              (QList<QPair<QChar, int>>{{'O', 8300}, {'O', 3034}, {'D', 3028}}));
    EXPECT_TRUE(EstructuresRelacionades(8399).isEmpty());
    EXPECT_TRUE(informes().isEmpty()) << informes().join('\n').toStdString();
}

MORV_PROVA_REGISTRES(ConsultesModuls);

}  // namespace
