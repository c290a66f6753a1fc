/*
 * Loads agents from rows written by SQL and checks what the list answers by id, by code and by
 * date, along with the value lists that turn an element id into its text. Each test inserts the
 * shared sample first and builds the list afterwards, so the rows are there whenever it reads
 * them. The value lists are optional: two tests pass null and leave the figure that comes from
 * them unread. A change travels by the agent saving itself and the list then reloading that id.
 */
#include "BdRoster.h"

#include "roster/Agents.h"
#include "roster/FormatData.h"
#include "roster/Llistes.h"

#include <QDate>


namespace {

TDateTime dia(int a, int m, int d) { return DataHora(QDate(a, m, d)); }

class Agents : public ProvaRoster {
protected:
    // The id doubles as the agent's order, since both use the first marker. The date goes into the
    // statement as it comes, so NULL stays a real null and a caller giving a date brings its own
    // quotes.
    void agent(int id, const QString& codi, int crc = 0, int ina = 0, int dix = 0, const QString& din = "NULL",
               const QString& estat = "A") {
        registre(id, ModulAgents, codi, estat);
        exec({QString("INSERT INTO detage (AgeId,AgeCod,AgeOrd,AgeCrc,AgeIna,AgeDix,AgeDin) VALUES (%1,'%2',%1,%3,%4,%5,%6)")
                  .arg(id).arg(codi).arg(crc).arg(ina).arg(dix).arg(din)});
    }
    // HumDNI is made from the id, so person 601 reads back as D601.
    void persona(int agent, int id, const QString& cognom, const QString& nom) {
        registre(id, 3002, cognom);
        exec({QString("INSERT INTO dethum (HumId,HumCog,HumNom,HumDNI) VALUES (%1,'%2','%3','D%1')").arg(id).arg(cognom, nom)});
        vincle(VincleAgentPersona, agent, id);
    }
    // One agent for each case: 501 has a numeric code and a full name; 502 a code that is not a
    // number, a surname only and a date to be inactive from; 503 is inactive whatever the date;
    // 504 is deactivated. Element 3029003 has no name of its own, only literal 700.
    void mostra() {
        exec({"INSERT INTO lid (LidId,LidLis,LidNom,LidAlt) VALUES (3029001,3029000,'A','7')",
              "INSERT INTO lid (LidId,LidLis,LidNom,LidAlt) VALUES (3029002,3029000,'B','sense')",
              "INSERT INTO lid (LidId,LidLis,LidNom,LidLit,LidAlt) VALUES (3029003,3029000,'',700,'')",
              "INSERT INTO lit (Num,Idi,Mis) VALUES (700,2,'Preu &euro')"});
        agent(501, "JGARCIA", 3029001);
        persona(501, 601, "Garcia Puig", "Jordi");
        agent(502, "mlopez", 3029002, 1, 1, "'2026-03-10 00:00:00'");
        persona(502, 602, "Lopez", "");
        agent(503, "APEREZ", 0, 1, 2, "'2026-03-10 00:00:00'");
        agent(504, "BAIXA", 0, 0, 0, "NULL", "D");
        vincle(VincleAgentPersona, 503, 603, 0, 1);  // withdrawn link
    }
};

TEST_P(Agents, LoadedWithTheirPersonByIdAndCode) {
    mostra();
    TLlistes llistes(2, connexio());
    TLisAgents agents(servei_.get(), &llistes);
    ASSERT_EQ(agents.count(), 3);  // the deactivated one is not loaded
    const TAgent* j = agents.Agent(501);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->nomPersona, QStringLiteral("Garcia Puig, Jordi"));
    EXPECT_EQ(j->HumDNI, QStringLiteral("D601"));
    EXPECT_EQ(j->valorCrc, 7);
    EXPECT_FALSE(j->nou);
    EXPECT_EQ(agents.Agent(502)->nomPersona, QStringLiteral("Lopez"));  // surname only: no separator
    EXPECT_EQ(agents.Agent(502)->valorCrc, 9999);                       // not a number
    EXPECT_EQ(agents.Agent(503)->nomPersona, QString());
    // Stored as mlopez: the look-up by code ignores case.
    EXPECT_EQ(agents.AgentPerCodi("MLOPEZ")->AgeId, 502);
    EXPECT_EQ(agents.AgentPerCodi("ningu"), nullptr);
    EXPECT_EQ(agents.Nom(501), QStringLiteral("JGARCIA"));
    // The unknown id 999 leaves no gap and no extra comma.
    EXPECT_EQ(agents.Noms({503, 999, 501}), QStringLiteral("APEREZ,JGARCIA"));
    QList<int> ids{501, 999, 502, 503};
    // Sorting also drops the id that has no agent: four go in, three come out.
    agents.OrdenarPerCodi(ids);
    EXPECT_EQ(ids, (QList<int>{503, 501, 502}));
}

TEST_P(Agents, InactiveFromADate) {
    mostra();
    TLisAgents agents(servei_.get(), nullptr);
    const TAgent* desde = agents.Agent(502);
    const TAgent* sempre = agents.Agent(503);
    // Agent 502 is still active at 21:36 on the 9th (0.9 of a day) and inactive from the start of
    // the 10th. Agent 503 holds the same date, but with AgeDix at 2 it does not count, so it is
    // inactive in 2000 too.
    struct Cas {
        const TAgent* agent;
        TDateTime data;
        bool inactiu;
    } casos[] = {{desde, dia(2026, 3, 9) + 0.9, false}, {desde, dia(2026, 3, 10), true}, {desde, dia(2027, 1, 1), true},
                 {sempre, dia(2000, 1, 1), true},       {agents.Agent(501), dia(2026, 3, 10), false}};
    for (const Cas& c : casos) EXPECT_EQ(c.agent->EsInactiu(c.data), c.inactiu) << c.agent->AgeCod.toStdString();
    // A date of 0 asks for all the loaded agents, inactive ones included; on the 9th only 503
    // drops out.
    EXPECT_EQ(agents.Actius(0).size(), 3);
    const auto actius = agents.Actius(dia(2026, 3, 9));
    ASSERT_EQ(actius.size(), 2);
    EXPECT_EQ(actius[0].first, QStringLiteral("JGARCIA"));
    EXPECT_EQ(actius[1].first, QStringLiteral("mlopez"));
}

TEST_P(Agents, ReloadTakesActiveRecordsOnlyAndSavingRoundTrips) {
    mostra();
    TLisAgents agents(servei_.get(), nullptr);
    EXPECT_FALSE(agents.Recarregar(504));
    EXPECT_EQ(agents.Agent(504), nullptr);
    EXPECT_TRUE(agents.Treure(501));
    EXPECT_FALSE(agents.Treure(501));
    // Reloading also brings in an id the list does not hold, with its person.
    EXPECT_TRUE(agents.Recarregar(501));
    EXPECT_EQ(agents.Agent(501)->nomPersona, QStringLiteral("Garcia Puig, Jordi"));

    auto nou = std::make_unique<TAgent>(servei_.get());
    nou->AgeCod = "NOU";
    nou->AgeOrd = 5;
    ASSERT_TRUE(nou->Desar());
    EXPECT_FALSE(nou->nou);
    ASSERT_TRUE(nou->reg.has_value());
    EXPECT_EQ(nou->reg->RegNom, QStringLiteral("NOU"));
    const int id = nou->AgeId;
    EXPECT_TRUE(agents.Recarregar(id));
    EXPECT_EQ(agents.Agent(id)->AgeOrd, 5);
    agents.Agent(id)->AgeCod = "NOU2";
    ASSERT_TRUE(agents.Agent(id)->Desar());
    // The second save updates: same id, and still a single row.
    EXPECT_EQ(agents.Agent(id)->AgeId, id);
    EXPECT_EQ(valor(QString("SELECT COUNT(*) FROM detage WHERE AgeCod='NOU2' AND AgeId=%1").arg(id)), 1);
}

TEST_P(Agents, ValueListElementsLoadOnceByList) {
    mostra();
    TLlistes llistes(2, connexio());
    EXPECT_EQ(llistes.TextElement(3029000, 3029001), QStringLiteral("7"));
    EXPECT_EQ(llistes.TextElement(3029000, 3029003), QString());  // no alternative code
    EXPECT_EQ(llistes.TextElement(3029000, 3029999), QString());
    ASSERT_NE(llistes.Elements(3029000), nullptr);
    // The name comes from literal 700 in language 2, with its entity turned into the character.
    EXPECT_EQ(llistes.Elements(3029000)->at(2).nom, QString("Preu \u20AC"));
    EXPECT_EQ(llistes.Elements(3029000)->at(2).literal, 700);
    EXPECT_EQ(llistes.TextElement(1001000, 1), QString());
    EXPECT_EQ(llistes.Elements(1001000), nullptr);  // a list without elements stays unloaded
    // Loaded lists answer without the table.
    exec({"DROP TABLE lid"});
    EXPECT_EQ(llistes.TextElement(3029000, 3029002), QStringLiteral("sense"));
}

MORV_PROVA_ROSTER(Agents);

}  // namespace
