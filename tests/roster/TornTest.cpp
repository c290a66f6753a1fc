/*
 * Checks shifts, their slots and their classes against a real database. In each test mostra()
 * writes the rows with plain SQL, carregar() reads them into a TLlistaTorns, and the list, or the
 * rows after a change, are compared with values worked out by hand. Times are fractions of a day,
 * so a slot that runs past midnight ends above 1. Saving an object made outside the list does not
 * put it there: the tests call Recarregar() or CarregarUn() for that.
 */
#include "BdRoster.h"

#include "data/Lit.h"
#include "data/Transaccio.h"
#include "roster/FormatData.h"
#include "roster/Torn.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// For example, h(6) is 360 / 1440 = 0.25 and h(11, 30) is 690 / 1440, about 0.479. Adding a day
// number gives a full date and time.
TDateTime h(int hora, int minut = 0) { return (hora * 60 + minut) / 1440.0; }
int dia(int a, int m, int d) { return int(DataHora(QDate(a, m, d))); }

class Torns : public ProvaRoster {
protected:
    void classe(int id, const QString& nom, int idf, int ordre, int inactiva = 0) {
        registre(id, ModulClassesTorn, nom);
        exec({QString("INSERT INTO dettcl (TclId,TclNom,TclAlt,TclIdf,TclOrd,TclIna) VALUES (%1,'%2','%3',%4,%5,%6)")
                  .arg(id).arg(nom, nom.left(3)).arg(idf).arg(ordre).arg(inactiva)});
    }
    // Writes the registry row, which carries the state, then the shift row with 480 minutes. A
    // classeId of 0 leaves the shift without a class link.
    void torn(int id, const QString& nom, const QString& alt, int ordre, int classeId, int tot = 0, int idf = 0,
              const QString& estat = "A") {
        registre(id, ModulTorns, nom, estat);
        exec({QString("INSERT INTO dettor (TorId,TorNom,TorAlt,TorOrd,TorTot,TorIdf,TorNmi) VALUES (%1,'%2','%3',%4,%5,%6,480)")
                  .arg(id).arg(nom, alt).arg(ordre).arg(tot).arg(idf)});
        if (classeId) vincle(VincleTornClasse, id, classeId);
    }
    // A slot record linked to a shift, in link order.
    void horari(int torn, int id, const QString& inici, const QString& fi, int tipus = VincleHorariTreball) {
        registre(id, ModulHoraris, inici + "-" + fi);
        // Both times are stored on the same base date, so a slot from 22:00 to 02:00 has an end
        // before its start in the table, and the load has to find the day change.
        exec({QString("INSERT INTO dethor (HorId,HorIni,HorFin) VALUES (%1,'1899-12-30 %2:00','1899-12-30 %3:00')")
                  .arg(id).arg(inici, fi)});
        // The order comes from the last two digits of the id: 401 is linked first, 402 second.
        vincle(tipus, torn, id, id % 100);
    }
    // Each shift stands for a case: 301 works round midnight with a break, 302 has a second slot
    // early in the morning, 303 and 304 have no slots, 307 is deactivated and 308 lasts 24 hours.
    // Classes 204 and 205 have orders, 12 and -3, that sort differently as text.
    void mostra() {
        classe(201, "Torns", 3, 1);
        classe(202, "Festius", 1, 2);
        classe(203, "Inactiva", 0, 0, 1);
        classe(204, "Dotze", 0, 12);
        classe(205, "Negativa", 0, -3);
        torn(301, "Nit partida", "NP", 3, 201);
        horari(301, 401, "22:00", "02:00");
        horari(301, 402, "03:00", "06:00");
        horari(301, 403, "02:00", "03:00", VincleHorariDescans);
        torn(302, "Vespre", "V", 0, 0);
        horari(302, 404, "20:00", "23:00");
        horari(302, 405, "01:00", "05:00");
        torn(303, "Festiu", "F", 0, 202, 1, 1);
        torn(304, "Sense classe activa", "SC", 0, 203);
        torn(305, "Classe dotze", "C12", 0, 204);
        torn(306, "Negatiu", "NEG", -1, 205);
        torn(307, "Desactivat", "X", 0, 201, 0, 0, "D");
        torn(308, "Guàrdia", "G", 0, 201);
        horari(308, 406, "08:00", "08:00");
        exec({"INSERT INTO lit (Num,Idi,Mis) VALUES (29898,2,'Tot el dia')"});
    }
    std::unique_ptr<TLlistaTorns> carregar() {
        CarregarLiterals(*connexio(), lit_, false);
        // The shift list gets a plain pointer to the calendars, so the fixture keeps them alive
        // while a test uses the list.
        calendaris_ = std::make_unique<TLlistaCalendaris>(servei_.get(), &lit_);
        return std::make_unique<TLlistaTorns>(servei_.get(), 40000 + h(6), &lit_, calendaris_.get());
    }
    TLit lit_{2};
    std::unique_ptr<TLlistaCalendaris> calendaris_;
};

TEST_P(Torns, SlotsAcrossMidnightAndTimetables) {
    mostra();
    const auto llista = carregar();
    ASSERT_EQ(llista->count(), 7);  // the deactivated shift is not loaded
    const TTorn* np = llista->Torn(301);
    ASSERT_EQ(np->horaris.size(), 2u);
    EXPECT_NEAR(np->horaris[0].inici, h(22), 1e-9);
    EXPECT_NEAR(np->horaris[0].fi, 1 + h(2), 1e-9);
    // The first slot ended past midnight, so this one is moved to the next day as well: 03:00
    // becomes 1.125.
    EXPECT_NEAR(np->horaris[1].inici, 1 + h(3), 1e-9);
    EXPECT_NEAR(np->horaris[1].fi, 1 + h(6), 1e-9);
    ASSERT_EQ(np->descansos.size(), 1u);
    EXPECT_TRUE(np->CreuaMitjanit());
    EXPECT_EQ(np->TextHorari(), QStringLiteral("De 22:00:00 a 02:00:00/<BR>De 03:00:00 a 06:00:00"));
    // 01:59 lies in the first slot only as a time of the next day, so hours after midnight must be
    // found too. 02:00 is outside, because the end is not part of the slot.
    for (const auto& [hora, dins] : {std::pair{h(23, 30), true}, {h(1, 59), true}, {h(2), false}, {h(12), false}})
        EXPECT_EQ(np->ConteHora(hora), dins) << hora;
    // The interval goes from the start of the first slot to the end of the last, across the break.
    const TInterval nit = np->IntervalDia(dia(2026, 3, 3));
    EXPECT_TRUE(MateixaDataHora(nit.inici, dia(2026, 3, 3) + h(22)));
    EXPECT_TRUE(MateixaDataHora(nit.fi, dia(2026, 3, 4) + h(6)));

    const TTorn* vespre = llista->Torn(302);
    EXPECT_NEAR(vespre->horaris[1].inici, h(1), 1e-9);  // not moved: only a slot past midnight moves the next
    // The shift as a whole crosses midnight although neither slot does: it starts at 20:00 and
    // ends at 05:00.
    EXPECT_TRUE(vespre->CreuaMitjanit());

    const TInterval guardia = llista->Torn(308)->IntervalDia(dia(2026, 3, 3));
    EXPECT_TRUE(MateixaDataHora(guardia.fi, dia(2026, 3, 4) + h(8)));  // 24 hours

    const TTorn* festiu = llista->Torn(303);
    EXPECT_TRUE(festiu->horaris.empty());
    // A shift marked as total and without slots covers every hour, and its text is the literal
    // that mostra() inserts.
    EXPECT_TRUE(festiu->ConteHora(h(3)));
    EXPECT_EQ(festiu->TextHorari(), QStringLiteral("Tot el dia"));

    const TTorn* sense = llista->Torn(304);
    EXPECT_TRUE(MateixaHora(sense->HoraInici(), h(6)));  // the day-change time
    // Without slots the interval is empty, and the time of day in the argument, 0.7, is dropped.
    const TInterval nu = sense->IntervalDia(dia(2026, 3, 3) + 0.7);
    EXPECT_EQ(nu.inici, dia(2026, 3, 3));
    EXPECT_EQ(nu.fi, dia(2026, 3, 3));
    EXPECT_TRUE(np->Calendari()->EsTotElRang());
}

TEST_P(Torns, ShiftOrderComparesNumbers) {
    mostra();
    const auto llista = carregar();
    QList<int> ids{SenseTorn, 305, 302, 301, 306, 999, 304, 303, 308};
    llista->Ordenar(ids);
    // The unknown 999 is dropped and SenseTorn goes last, though it was given first. Class orders
    // compare as numbers: -3 (306) comes first, 1 (301 and 308) before 2 (303), and 12 (305) after
    // 2, where text would put "12" before "2".
    EXPECT_EQ(ids, (QList<int>{306, 301, 308, 303, 304, 302, 305, SenseTorn}));

    EXPECT_EQ(llista->IdClasseTotal(), 201);
    EXPECT_EQ(llista->Classe(203), nullptr);
    // The argument is the fixed identifier TclIdf, not the class id: 3 stands for class 201. Its
    // shift 307 is missing because it was not loaded.
    const auto deClasse = llista->TornsDeClasse(3);
    ASSERT_EQ(deClasse.size(), 2);
    EXPECT_EQ(deClasse[0].second, 301);
    EXPECT_EQ(deClasse[1].first, QStringLiteral("Guàrdia"));
    EXPECT_TRUE(llista->TornsDeClasse(9).isEmpty());
    EXPECT_EQ(llista->TornsEspecials(), QList<int>{303});
    // An empty list counts as all total, and in the next check the unknown 999 is passed over and
    // does not make the answer false.
    EXPECT_TRUE(llista->TotsTotals({}));
    EXPECT_TRUE(llista->TotsTotals({301, 308, 999}));
    EXPECT_FALSE(llista->TotsTotals({301, 302}));
    EXPECT_EQ(llista->Abreviatures({301, 999, 302}), QStringLiteral("NP, V"));
    EXPECT_EQ(llista->Abreviatura(303), QStringLiteral("F"));
    EXPECT_EQ(llista->Noms({303, 308}), QStringLiteral("Festiu, Guàrdia"));
    EXPECT_EQ(llista->TornPerAlt("G", 0)->TorId, 308);
    // The second argument is an id to leave out, so a shift does not find itself when its own
    // abbreviation is looked up.
    EXPECT_EQ(llista->TornPerAlt("G", 308), nullptr);
    // Names compare with their case: the shift is called "Festiu".
    EXPECT_EQ(llista->TornPerNom("festiu", 0), nullptr);
    EXPECT_EQ(llista->ClassesDeTorns({301, 303, 308}), (QList<int>{201, 202}));
    EXPECT_TRUE(llista->Torn(303)->TeClasseIdf(1));
    EXPECT_EQ(llista->Ids(true).size(), 7);
}

TEST_P(Torns, ReloadTakesActiveShiftsOnly) {
    mostra();
    const auto llista = carregar();
    EXPECT_FALSE(llista->Recarregar(307));
    EXPECT_EQ(llista->Torn(307), nullptr);
    exec({"UPDATE reg SET RegEst='D' WHERE RegId=302"});
    // Shift 302 was in the list. Once it is deactivated, a reload answers false and also takes it
    // out.
    EXPECT_FALSE(llista->Recarregar(302));
    EXPECT_EQ(llista->Torn(302), nullptr);
    exec({"UPDATE dettor SET TorAlt='NP2' WHERE TorId=301"});
    EXPECT_TRUE(llista->Recarregar(301));
    EXPECT_EQ(llista->Torn(301)->TorAlt, QStringLiteral("NP2"));
    EXPECT_EQ(llista->Torn(301)->classes, QList<int>{201});
    EXPECT_TRUE(llista->EsIndexat(301));
}

TEST_P(Torns, SavingReplacesSlotsAndOnlyItsOwnLinks) {
    mostra();
    vincle(3531, 900, 301);     // another record's link to the shift
    vincle(VincleHorariTreball, 302, 402, 9);  // a slot that another shift shares
    const auto llista = carregar();
    TTorn* np = llista->Torn(301);
    np->horaris = {{h(7), h(15)}};
    np->descansos = {{h(11), h(11, 30)}};
    np->classes = {201, 204};
    ASSERT_TRUE(np->Desar());
    // Slots 401 and 403 belonged to this shift alone, so their rows and their registry rows both
    // go.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM dethor WHERE HorId IN (401,403)"), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM reg WHERE RegId IN (401,403)"), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM dethor WHERE HorId=402"), 1);  // shared: kept
    EXPECT_EQ(valor("SELECT COUNT(*) FROM xno WHERE XnoOri=900 AND XnoDst=301"), 1);
    // One new work slot and one new break make two links.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM xno WHERE XnoOri=301 AND XnoXfi IN (3530,3532)"), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM dethor"), 6);  // 402, 404, 405, 406 and the two new ones

    ASSERT_TRUE(llista->Recarregar(301));
    // The shift is looked up again after the reload, and the old pointer is not used any more.
    np = llista->Torn(301);
    ASSERT_EQ(np->horaris.size(), 1u);
    EXPECT_TRUE(MateixaHora(np->HoraInici(), h(7)));
    EXPECT_TRUE(MateixaHora(np->HoraFi(), h(15)));
    ASSERT_EQ(np->descansos.size(), 1u);
    EXPECT_EQ(np->classes, (QList<int>{201, 204}));

    TTorn nou(llista.get(), nullptr, nullptr, servei_.get());
    nou.Nom = "Nou";
    nou.TorAlt = "NOU";
    nou.horaris = {{h(22), 1 + h(6)}};
    ASSERT_TRUE(nou.Desar());
    // The new shift had no id; saving gives it one above those already there.
    EXPECT_GT(nou.TorId, 308);
    ASSERT_TRUE(llista->Recarregar(nou.TorId));
    EXPECT_TRUE(llista->Torn(nou.TorId)->CreuaMitjanit());
    EXPECT_EQ(llista->TornDuplicat(nou), nou.TorId);
    EXPECT_TRUE(llista->Treure(nou.TorId, true));
    // The new shift had brought the count to seven; removing it with true deletes its slot row as
    // well.
    EXPECT_EQ(valor(QString("SELECT COUNT(*) FROM dethor")), 6);
}

TEST_P(Torns, SlotRecordsCreatedInOneGoKeepTheirOrderAndTimes) {
    mostra();
    const auto llista = carregar();
    TTorn t(llista.get(), nullptr, nullptr, servei_.get());
    const int abans = valor("SELECT COUNT(*) FROM dethor");
    const std::optional<QList<int>> ids = t.DesarHoraris({{h(8), h(12)}, {h(16), h(20)}, {h(22), h(6)}});
    ASSERT_TRUE(ids.has_value());
    ASSERT_EQ(ids->size(), 3);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM dethor"), abans + 3);
    const int hores[3][2] = {{8, 12}, {16, 20}, {22, 6}};
    for (int i = 0; i < 3; ++i) {
        QSqlQuery q(connexio()->bd());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT HorIni, HorFin FROM dethor WHERE HorId=%1").arg(ids->at(i))) && q.next());
        // An unreadable time would count as 0 and show hour 0, which is none of the expected
        // hours.
        EXPECT_EQ(aQTime(DataHoraDeValor(q.value(0)).value_or(0)).hour(), hores[i][0]);
        EXPECT_EQ(aQTime(DataHoraDeValor(q.value(1)).value_or(0)).hour(), hores[i][1]);
    }
    // No slots is a success with an empty list of ids, which is not the same as an empty optional.
    EXPECT_EQ(t.DesarHoraris({}), std::optional<QList<int>>(QList<int>{}));
}

// Every slot record of the sample with its master row and its links, as one
// count per table; the same before and after a failed change means nothing
// was lost.
QString estatHoraris(QSqlDatabase bd) {
    QStringList t;
    for (const char* sql : {"SELECT COUNT(*) FROM dethor", "SELECT COUNT(*) FROM reg WHERE RegStr=3223",
                            "SELECT COUNT(*) FROM xno WHERE XnoXfi IN (3530,3532)"}) {
        QSqlQuery q(bd);
        // A query that fails gives "?", so it cannot be mistaken for a count.
        t << (q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("?"));
    }
    return t.join('/');
}

TEST_P(Torns, ShiftWhoseSlotsWereNotReadRefusesToSave) {
    mostra();
    const QString abans = estatHoraris(connexio()->bd());
    // Slots 401 to 406 give six rows, six registry rows and six links.
    ASSERT_EQ(abans, "6/6/6");
    // With the table renamed, the shifts can still be read but their slots cannot.
    exec({"ALTER TABLE dethor RENAME TO dethor_amagada"});
    const auto llista = carregar();
    EXPECT_FALSE(llista->CarregarTorns(0)) << "a failed slot read fails the load";
    exec({"ALTER TABLE dethor_amagada RENAME TO dethor"});
    TTorn* np = llista->Torn(301);
    ASSERT_NE(np, nullptr);
    // An empty slot list alone does not tell a shift without slots from one whose slots were not
    // read. Desar() replaces the stored slots with those held, so saving in this state would lose
    // the real ones.
    EXPECT_FALSE(np->HorarisLlegits());
    EXPECT_TRUE(np->horaris.empty());
    np->TorAlt = "NP2";
    EXPECT_FALSE(np->Desar());
    EXPECT_EQ(estatHoraris(connexio()->bd()), abans);
    // The refusal covers the whole shift: the new abbreviation is not written either.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM dettor WHERE TorAlt='NP2'"), 0);
    // Read again, the shift saves as usual.
    ASSERT_TRUE(llista->Recarregar(301));
    EXPECT_TRUE(llista->Torn(301)->HorarisLlegits());
    EXPECT_EQ(llista->Torn(301)->horaris.size(), 2u);
}

TEST_P(Torns, SlotDeleteWhoseTransactionCannotStartDeletesNothing) {
    mostra();
    const auto llista = carregar();
    const auto altra = base_->connectar();
    QSqlQuery q(altra->bd());
    // The program's bound on a wait for another workstation, lowered to a second.
    const int segons = SegonsEsperaBloqueig();
    SegonsEsperaBloqueig() = 1;
    if (GetParam() == TipusBdRoster::Sqlite) {
        // Another workstation holds the write lock; this one waits briefly.
        ASSERT_TRUE(q.exec("BEGIN IMMEDIATE")) << q.lastError().text().toStdString();
    } else {
        // The server dropped this workstation's session.
        const int sessio = valor("SELECT CONNECTION_ID()");
        ASSERT_TRUE(q.exec(QString("KILL %1").arg(sessio))) << q.lastError().text().toStdString();
    }
    EXPECT_FALSE(llista->Torn(301)->EsborrarHoraris());
    EXPECT_FALSE(llista->Treure(301, true)) << "the caller hears the failure";
    EXPECT_NE(llista->Torn(301), nullptr) << "the shift stays held";
    SegonsEsperaBloqueig() = segons;
    if (GetParam() == TipusBdRoster::Sqlite) {
        ASSERT_TRUE(q.exec("ROLLBACK"));
    }
    // The rows are read through the second connection, since on the server the first one's session
    // was ended.
    EXPECT_EQ(estatHoraris(altra->bd()), "6/6/6");
}

TEST_P(Torns, ClassesSaveAndReload) {
    mostra();
    const auto llista = carregar();
    TClaTorn c(llista.get(), nullptr, servei_.get());
    c.Nom = "Nova";
    c.TclAlt = "NOV";
    c.TclOrd = 7;
    ASSERT_TRUE(c.Desar());
    // The class is in the database but not yet in the list, and the search for a duplicate looks
    // only at the list. After CarregarUn() the same call finds it.
    EXPECT_EQ(llista->ClasseDuplicada(c), 0);
    llista->CarregarUn(c.TclId);
    ASSERT_NE(llista->Classe(c.TclId), nullptr);
    EXPECT_EQ(llista->ClasseDuplicada(c), c.TclId);
    EXPECT_EQ(llista->ClassePerAlt("NOV", 0)->TclOrd, 7);
    EXPECT_NE(llista->Classe(202), nullptr);  // classes with a fixed identifier stay
    EXPECT_TRUE(llista->TreureClasse(c.TclId));
    // The second removal finds nothing to remove and says so.
    EXPECT_FALSE(llista->TreureClasse(c.TclId));
}

MORV_PROVA_ROSTER(Torns);

}  // namespace
