// The roster XML export and import over the shipped database: a round trip
// into a database without the sample roster, the import cases, and an
// import that fails part-way.
#include "BdQuadrant.h"
#include "common/Consulta.h"
#include "data/RellotgeServidor.h"
#include "roster/QuaExpImp.h"
#include "roster/XmlQuadrant.h"

#include <QBuffer>
#include <QDate>
#include <QHash>
#include <QXmlStreamReader>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Days are whole numbers here and both ends count: 46112 - 46023 + 1 = 90 days, the 31 + 28 + 31
// of the first quarter.
constexpr int Primer = 46023;  // 01/01/2026
constexpr int Darrer = 46112;  // 31/03/2026

// The name holds one character of each difficulty: é fits in ISO-8859-1, € and ł do not, the
// quotes and the ampersand need escaping, and the literal "&amp;" shows text that is escaped or
// unescaped once too often.
const QString NomEspecial = QString::fromUtf8("Festius é€ł &amp; \"x\" 'y'");

// Adds nested calendars (a list of holidays excluded from the working days)
// and a by-calendar assignment on them, to the sample roster.
void AfegirCalendarisNiuats(BdQuadrant& bd) {
    // The ASSERT_ macros below return from the function they stand in, so this helper has to stay
    // void.
    TGrups* g = bd.grups();
    TLlistaCalendaris* llista = g->Calendaris();
    const TCalendari* laborables = llista->CalendariPerNom(QString::fromUtf8("Dies laborables 2026-2027"));
    ASSERT_NE(laborables, nullptr);
    TCalendari festius(llista, g->Lit(), nullptr, g->Servei());
    festius.Nom = NomEspecial;
    festius.CalLis = 1;
    festius.PosarRang(Primer, Darrer);
    // Offsets from 1 January: 5 is 6 January and 40 is 10 February. Both are Tuesdays, so taking
    // them out of the working days changes the result.
    festius.PosarDiesExplicits({Primer + 5, Primer + 40});
    // The holidays are saved before the second calendar is built, because that one refers to them
    // by CalId.
    ASSERT_TRUE(festius.Desar());
    llista->Afegir(festius);
    TCalendari feiners(llista, g->Lit(), nullptr, g->Servei());
    feiners.Nom = QStringLiteral("Feiners sense festius");
    feiners.PosarRang(Primer, Darrer);
    // The second argument is the sign: 1 brings in the days of the listed calendars, -1 takes
    // theirs out.
    feiners.AfegirCalendaris({laborables->CalId}, 1);
    feiners.AfegirCalendaris({festius.CalId}, -1);
    ASSERT_TRUE(feiners.Desar());
    llista->Afegir(feiners);

    const TLlistaRotacions* rotacions = g->Cicles()->Rotacions(ModulTorns);
    const TRotacio* tarda = nullptr;
    // There is no break, so with several rotations of this name the last one would be used. The
    // name has to match the sample data exactly, or the assertion below ends the helper.
    for (int i = 0; i < rotacions->count(); ++i)
        if (rotacions->at(i)->RotNom == QString::fromUtf8("Rotació de tres torns")) tarda = rotacions->at(i);
    ASSERT_NE(tarda, nullptr);
    auto m = g->Assignacions()->NouBuit(ModulTorns);
    m->rotacio = tarda->RotId;
    m->perCalendari = true;
    m->calendari = feiners.CalId;
    m->AgeCicPri = 80;
    m->desplacament = 2;
    m->inici = Primer;
    m->fi = Darrer;
    m->agents = {g->Agents()->AgentPerCodi(QStringLiteral("CMUNOZ"))->AgeId};
    // These entries go with the agents list by position: the first pair belongs to the first
    // agent. The displacement is held as text.
    m->desplacamentsAgents = {{QStringLiteral("1"), 0}};
    ASSERT_GT(m->Desar(), 0);
    // Reloaded so that what is exported later comes from the saved rows and not from the objects
    // built here.
    bd.Recarregar();
}

// Every agent's shifts per day of the first quarter, by code and shift abbreviation.
QStringList TornsPerAgent(TGrups* g) {
    // Gives one line per agent, such as "CODE:M,M,N" with one item per day. Ids are left out
    // because the import gives records new ones, so two databases can be compared by this text
    // alone.
    QStringList text;
    for (const auto& [codi, agent] : g->AgentsActius(0)) {
        const TDiesTorns dies = g->TornsAgentDies(agent->AgeId, false, ModulTorns, Primer, Darrer);
        QStringList d;
        for (const QList<int>& dia : dies) d << g->Torns()->Abreviatures(dia);
        text << codi + u':' + d.join(u',');
    }
    // The order in which agents are listed may differ between two databases; sorting makes the
    // lists comparable as a whole.
    text.sort();
    return text;
}

// Names of calendars, shifts and rotations, sorted. The prefix letter keeps apart things of
// different kinds that share a name.
QStringList Noms(TGrups* g) {
    QStringList noms;
    // Calendars with a CalRel other than 0 are passed over: TreureMostra leaves them in place, so
    // they say nothing about the import.
    for (int i = 0; i < g->Calendaris()->count(); ++i)
        if (g->Calendaris()->at(i)->CalRel == 0) noms << "C " + g->Calendaris()->at(i)->Nom;
    for (int i = 0; i < g->Torns()->count(); ++i) noms << "T " + g->Torns()->at(i)->Nom;
    const TLlistaRotacions* r = g->Cicles()->Rotacions(ModulTorns);
    // A shift's own one-day rotation is made with the shift where it is missing.
    for (int i = 0; i < r->count(); ++i)
        if (r->at(i)->origen == 0) noms << "R " + r->at(i)->RotNom;
    noms.sort();
    return noms;
}

// Removes the sample roster as a new installation's deletion does (the
// relative calendars and the shift classes stay).
void TreureMostra(BdQuadrant& bd) {
    // Module 3034, the calendars, is kept out of this list because part of its records stays; the
    // last statement below deals with them.
    const QString moduls = QStringLiteral("3028,3219,3223,3105,3224");
    // The order matters. The links in xno are found through reg, so they go before the reg rows.
    // The calendar records go last, because the ones to delete are those whose detcal row is
    // already gone.
    bd.exec({"DELETE FROM xno WHERE XnoOri IN (SELECT RegId FROM reg WHERE RegStr IN (" + moduls + ",3034))",
             "DELETE FROM xno WHERE XnoDst IN (SELECT RegId FROM reg WHERE RegStr IN (" + moduls + ",3034))",
             "DELETE FROM reg WHERE RegStr IN (" + moduls + ")", "DELETE FROM detage", "DELETE FROM detagecic",
             "DELETE FROM dethor", "DELETE FROM dettor", "DELETE FROM detrot", "DELETE FROM detcal WHERE CalRel = 0",
             "DELETE FROM reg WHERE RegStr = 3034 AND RegId NOT IN (SELECT CalId FROM detcal)"});
}

// The parameter is the database kind, so each TEST_P of this suite runs once per kind given at the
// end of the file.
class ExpImpQuadrant : public ::testing::TestWithParam<int> {
protected:
    // The server is asked for here, before a test body opens its database; SQLite needs none.
    void SetUp() override {
        if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
    }
};

// Database a exports, database b is stripped of the sample and imports, and then both are compared
// by names and by the shifts of each agent and day. Comparing the computed shifts also covers the
// rotations, assignments and nested calendars behind them.
TEST_P(ExpImpQuadrant, RoundTripIntoADatabaseWithoutTheSample) {
    BdQuadrant a(GetParam());
    ASSERT_TRUE(a.Obrir());
    AfegirCalendarisNiuats(a);
    QTemporaryDir dir;
    const QString cami = dir.filePath("quadrant.xml");
    // The exporter gets a fixed moment in place of the clock, so the run does not depend on the
    // day it is made.
    TQuaExpImp exportador(a.grups(), a.marc.taulaMeta.get(), DataHora(QDate(2026, 1, 15)));
    ASSERT_TRUE(exportador.ExportarFitxer(cami, TQuaExpImp::ExportTot, nullptr, 0, FiObert))
        << exportador.Error().toStdString();
    // The export has to be free of warnings, while the import further down is expected to give
    // some.
    EXPECT_TRUE(exportador.Avisos().isEmpty()) << exportador.Avisos().join('\n').toStdString();

    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dades = f.readAll();
    // Compared byte by byte: the declared encoding, the CR LF line ends and the blank line before
    // the first section are all part of the format.
    EXPECT_TRUE(dades.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<quadrant>\r\n\r\n<param_export>"));
    // é is the single byte E9. € (U+20AC) and ł (U+0142) have no place in ISO-8859-1 and become
    // the decimal references 8364 and 322. The "&amp;" already in the name is escaped again to
    // "&amp;amp;".
    EXPECT_TRUE(dades.contains("<cal_nom>Festius \xE9&#8364;&#322; &amp;amp; &quot;x&quot; &apos;y&apos;</cal_nom>"));
    EXPECT_TRUE(dades.contains("<cal_incs>\r\n<calendari id=")) << "nested calendars";
    // A separate parser checks that the file is well formed. The xmllint program has to be
    // installed: if it cannot start, waitForFinished answers false and the test ends here.
    QProcess xmllint;
    xmllint.start("xmllint", {"--noout", cami});
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();

    BdQuadrant b(GetParam());
    ASSERT_TRUE(b.Obrir());
    TreureMostra(b);
    b.Recarregar();
    ASSERT_EQ(b.grups()->Agents()->count(), 0);
    // The highest id before the import. Records above it are the ones the import wrote, which is
    // how the query further down picks them out.
    const int darrer = b.enter("SELECT MAX(RegId) FROM reg");
    // Read through b's own connection before the import starts, as the lower limit for the
    // creation stamps.
    const TDateTime abans = DataHoraServidor(b.marc.connexio.get());
    TQuaExpImp importador(b.grups(), b.marc.taulaMeta.get(), DataHoraLocal());
    ASSERT_TRUE(importador.ImportarDades(dades)) << importador.Error().toStdString();
    // Every record the import wrote carries the moment it was imported as
    // its creation stamp, the assignments too, whose file gives the sample's
    // (01/01/2026 00:00, so the sample removal would take them); an
    // assignment keeps the file's last change, which orders it among its
    // equals.
    {
        // The last-change stamps of the source assignments. Those without a record have no stamp
        // and are passed over.
        QList<TDateTime> canvisFitxer;
        for (int i = 0; i < a.grups()->Assignacions()->NombreMultiples(); ++i)
            if (const TCicleAssigMul* m = a.grups()->Assignacions()->Multiple(i); m->reg)
                canvisFitxer << m->reg->RegMod;
        TConsulta q(b.marc.connexio.get());
        q.Param.Tipus = u'O';
        q.Param.TextInicial =
            QStringLiteral("SELECT RegId, RegStr, RegCre, RegMod FROM reg WHERE RegId > %1").arg(darrer);
        ASSERT_TRUE(q.Executar() && q.Resultat());
        QHash<int, int> perModul;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
            const int modul = r->Enter(QStringLiteral("RegStr")), id = r->Enter(QStringLiteral("RegId"));
            ++perModul[modul];
            // The slack is 1/86400 of a day, one second: a stamp stored without its fraction of a
            // second could otherwise fall just before the starting moment.
            EXPECT_GE(r->DataHora(QStringLiteral("RegCre")), abans - 1.0 / 86400) << modul << " " << id;
            // Ids differ between the two databases, so an imported assignment cannot be paired
            // with its source. It is enough that its stamp equals one of the source's.
            if (modul == ModulAssignacions)
                EXPECT_TRUE(std::any_of(canvisFitxer.cbegin(), canvisFitxer.cend(), [&](TDateTime d) {
                    return MateixaDataHora(r->DataHora(QStringLiteral("RegMod")), d);
                })) << id;
        }
        // Without this the loop above would also pass with no rows at all. It asks for at least
        // one new record in each of the modules listed.
        for (int modul : {3028, 3034, 3105, 3224, ModulAssignacions}) EXPECT_GT(perModul.value(modul), 0) << modul;
    }
    // The group rotations (module 3030) carry no shifts: refused, and their
    // assignments are not stored; each is reported.
    EXPECT_FALSE(importador.Avisos().isEmpty());
    b.Recarregar();

    // The texts of a are taken while a is installed and kept as plain string lists, so they remain
    // usable once b takes its place. Keep the order of install, read, install, read.
    a.Instalar();
    const QStringList nomsA = Noms(a.grups()), tornsA = TornsPerAgent(a.grups());
    b.Instalar();
    EXPECT_EQ(Noms(b.grups()), nomsA);
    EXPECT_EQ(TornsPerAgent(b.grups()), tornsA);
    EXPECT_NE(b.grups()->Calendaris()->CalendariPerNom(NomEspecial), nullptr);
    // Counted in the table of b and not in its model, so the agents are known to have been stored.
    EXPECT_EQ(b.enter("SELECT COUNT(*) FROM detage"), a.grups()->Agents()->count());
}

// Several small files read into the sample roster.
TEST_P(ExpImpQuadrant, ImportCases) {
    BdQuadrant bd(GetParam());
    ASSERT_TRUE(bd.Obrir());
    TGrups* g = bd.grups();
    // Starting counts: the refused texts must leave the first as it is, and the good file must add
    // exactly two to the second.
    const int registres = bd.enter("SELECT COUNT(*) FROM reg");
    const int agents = g->Agents()->count();
    const QString cap = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<quadrant>\n";
    const QString peu = "</quadrant>\n";

    // Texts that do not parse change nothing.
    QString profund = cap;
    // The 70 levels are all closed again, so this text is well formed and its depth is what gets
    // it refused.
    for (int i = 0; i < 70; ++i) profund += "<a>";
    for (int i = 0; i < 70; ++i) profund += "</a>";
    profund += peu;
    for (const QString& dolent :
         {QString(), QStringLiteral("no xml"), cap + "<llista_agents>" + peu,
          QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE quadrant [<!ENTITY e \"x\">]>\n<quadrant/>\n"), profund}) {
        // A new importer for each text, so that the error found is that text's own and not left
        // over from the one before.
        TQuaExpImp imp(g, bd.marc.taulaMeta.get(), DataHoraLocal());
        EXPECT_FALSE(imp.Importar(dolent.split('\n'))) << dolent.left(60).toStdString();
        EXPECT_FALSE(imp.Error().isEmpty());
    }
    EXPECT_EQ(bd.enter("SELECT COUNT(*) FROM reg"), registres);

    const TTorn* m = g->Torns()->TornPerAlt("M", 0);
    ASSERT_NE(m, nullptr);
    // The ids in this text are the file's own and get mapped to new ones. The shifts come last,
    // after the rotations and assignments that use them, so the import may not rely on the order
    // of the lists. Agent 6, shift 999 and calendar 77 are named but not defined, to leave
    // references without a target.
    const QString fitxer =
        cap +
        "<llista_agents lis_mod=\"3028\">\n"
        "<agent id=\"5\" modul=\"3028\"><codi>CINC</codi><ordre>1</ordre></agent>\n"
        "<agent id=\"7\" modul=\"3028\"><codi>JGARCIA</codi><ordre>2</ordre></agent>\n"
        "<agent id=\"8\" modul=\"3028\"><ordre>3</ordre></agent>\n"
        "<agent id=\"0\" modul=\"3028\"><codi>ZERO</codi></agent>\n"
        "</llista_agents>\n"
        "<llista_cicles lis_mod=\"3224\">\n"
        "<cicle id=\"40\" mod=\"3224\"><nom>Nits</nom><durada>2</durada><unitats>15001</unitats>"
        "<cicle_text>0.L</cicle_text><modul>3105</modul>"
        "<llista_id_torns><torn_id ord=\"0\">90</torn_id></llista_id_torns></cicle>\n"
        "<cicle id=\"41\" mod=\"3224\"><nom>Mig</nom><durada>2</durada><unitats>15001</unitats>"
        "<cicle_text>0.1</cicle_text><modul>3105</modul>"
        "<llista_id_torns><torn_id ord=\"0\">90</torn_id><torn_id ord=\"1\">999</torn_id></llista_id_torns></cicle>\n"
        "</llista_cicles>\n"
        "<llista_assig_quadrant lis_mod=\"3219\">\n"
        "<assig_mult_quadrant id=\"60\" mod=\"3219\"><cicle_id>40</cicle_id><modul>3105</modul>"
        "<data_ini>01/02/2026</data_ini><data_fin>28/02/2026</data_fin>"
        "<qas_age_lis><qas_age id=\"5\" mod=\"3028\"><qas_ind_despl>2</qas_ind_despl></qas_age>"
        "<qas_age id=\"6\" mod=\"3028\"><qas_ind_despl>3</qas_ind_despl></qas_age>"
        "<qas_age id=\"7\" mod=\"3028\"><qas_ind_despl>4</qas_ind_despl></qas_age></qas_age_lis>"
        "</assig_mult_quadrant>\n"
        "<assig_mult_quadrant id=\"61\" mod=\"3219\"><cicle_id>41</cicle_id><modul>3105</modul>"
        "<qas_age_lis><qas_age id=\"5\" mod=\"3028\"/></qas_age_lis></assig_mult_quadrant>\n"
        "<assig_mult_quadrant id=\"62\" mod=\"3219\"><cicle_id>40</cicle_id><modul>3105</modul>"
        "<qas_tecal>1</qas_tecal><qas_cal>77</qas_cal>"
        "<qas_age_lis><qas_age id=\"5\" mod=\"3028\"/></qas_age_lis></assig_mult_quadrant>\n"
        "</llista_assig_quadrant>\n"
        "<llista_torns lis_mod=\"3105\">\n"
        "<torn id=\"90\" modul=\"3105\"><torn_nom>Nit llarga</torn_nom><torn_alt>NITLLARGA1</torn_alt>"
        "<torn_minuts>600</torn_minuts>"
        "<horari_treball><interval><inici>22:00</inici><fi>06:00</fi></interval>"
        "<interval><inici>07:00</inici><fi>09:00</fi></interval></horari_treball></torn>\n"
        "<torn id=\"91\" modul=\"3105\"><torn_nom>Altra</torn_nom><torn_alt>NITLLARGA1</torn_alt></torn>\n"
        "<torn id=\"92\" modul=\"3105\"><torn_nom>" +
        m->Nom + "</torn_nom><torn_alt>M</torn_alt><torn_minuts>" + QString::number(m->TorNmi) +
        "</torn_minuts></torn>\n"
        "</llista_torns>\n" +
        peu;
    TQuaExpImp imp(g, bd.marc.taulaMeta.get(), DataHoraLocal());
    ASSERT_TRUE(imp.Importar(fitxer.split('\n'))) << imp.Error().toStdString();
    // Joined into one text so that the checks below can look for a record's name without knowing
    // which warning holds it.
    const QString avisos = imp.Avisos().join('\n');

    // Agents: the ones without code or id skipped, a taken code made unique.
    EXPECT_EQ(g->Agents()->count(), agents + 2);
    ASSERT_NE(g->Agents()->AgentPerCodi("CINC"), nullptr);
    // The sample roster already has a JGARCIA, so the imported one gets the suffix "_1" and the
    // existing agent keeps its code.
    ASSERT_NE(g->Agents()->AgentPerCodi("JGARCIA_1"), nullptr);
    EXPECT_EQ(g->Agents()->AgentPerCodi("ZERO"), nullptr);
    // Shifts: an equal one reused; a taken ten-letter abbreviation cut to fit.
    const TTorn* nit = g->Torns()->TornPerNom("Nit llarga", 0);
    ASSERT_NE(nit, nullptr);
    ASSERT_EQ(nit->horaris.size(), 2u);
    // Times are fractions of a day counted from the day the shift starts: 22:00 is about 0.917.
    EXPECT_TRUE(MateixaDataHora(nit->horaris[0].inici, 22 / 24.0));
    // An end earlier than its start falls on the next day, so 06:00 becomes 1.25.
    EXPECT_TRUE(MateixaDataHora(nit->horaris[0].fi, 1 + 6 / 24.0));
    // 07:00 comes after the 1.25 where the first interval ended, so it also belongs to the next
    // day: about 1.292, with its end at 1.375.
    EXPECT_TRUE(MateixaDataHora(nit->horaris[1].inici, 1 + 7 / 24.0));
    EXPECT_TRUE(MateixaDataHora(nit->horaris[1].fi, 1 + 9 / 24.0));
    const TTorn* altra = g->Torns()->TornPerNom("Altra", 0);
    ASSERT_NE(altra, nullptr);
    // NITLLARGA1 already fills ten letters and is taken by shift 90. Eight letters are kept and
    // "_1" brings it back to ten.
    EXPECT_EQ(altra->TorAlt, "NITLLARG_1");
    // Shift 92 has the name, abbreviation and minutes of the existing M, so that one stands in for
    // it and no second row appears.
    EXPECT_EQ(bd.enter("SELECT COUNT(*) FROM dettor WHERE TorAlt = 'M'"), 1);
    EXPECT_GT(g->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(nit->TorId), 0) << "its automatic rotation";
    // Rotations: one whose items do not all map is refused.
    EXPECT_NE(g->Cicles()->Rotacions(ModulTorns)->RotacioPerNom("Nits"), nullptr);
    // Its first shift, 90, can be mapped but 999 cannot. The rotation is refused as a whole, not
    // stored with a gap.
    EXPECT_EQ(g->Cicles()->Rotacions(ModulTorns)->RotacioPerNom("Mig"), nullptr);
    EXPECT_TRUE(avisos.contains("Rotation 41")) << avisos.toStdString();
    // Assignments: only the mapped targets, with their own displacements;
    // those left without rotation or calendar are not stored.
    const int idCinc = g->Agents()->AgentPerCodi("CINC")->AgeId;
    const TCicleAssigMul* mul = nullptr;
    // Found through its agent, because the id 60 from the file is not the one it has in the
    // database.
    for (int i = 0; i < g->Assignacions()->NombreMultiples(); ++i)
        if (g->Assignacions()->Multiple(i)->agents.contains(idCinc)) mul = g->Assignacions()->Multiple(i);
    ASSERT_NE(mul, nullptr);
    EXPECT_EQ(mul->rotacio, g->Cicles()->Rotacions(ModulTorns)->RotacioPerNom("Nits")->RotId);
    // Agent 6 is not in the file's agent list, so it drops out and agent 7 moves up to the second
    // place.
    EXPECT_EQ(mul->agents, QList<int>({g->Agents()->AgentPerCodi("CINC")->AgeId,
                                        g->Agents()->AgentPerCodi("JGARCIA_1")->AgeId}));
    // Position 1 is now agent 7, whose displacement is 4. A 3 here would mean that agent 6's
    // displacement had stayed behind and shifted the pairs.
    EXPECT_EQ(mul->desplacamentsAgents.value(1).first, "4");
    // Assignment 61 uses the refused rotation 41, and 62 a calendar 77 that the file does not
    // hold. Of the three, 60 alone is stored.
    EXPECT_TRUE(avisos.contains("Assignment 61")) << avisos.toStdString();
    EXPECT_TRUE(avisos.contains("Assignment 62")) << avisos.toStdString();
    EXPECT_EQ(imp.Comptes().assignacions, 1);

    // Unique names: width unknown cuts nothing; too narrow for the suffix skips.
    TQuaExpImp senseMeta(g, nullptr, DataHoraLocal());
    // With no column table the width is not known, so the suffix is simply added.
    EXPECT_EQ(senseMeta.NomUnic("CINC", "detage", 3028, 3028, "AgeCod").value_or("-"), "CINC_1");
    TTaulaMeta estreta;
    TConsulta q(bd.marc.connexio.get());
    q.Param.Tipus = u'O';
    // One made-up row in the shape of the column table, giving AgeCod a width of 2, so that narrow
    // columns can be tried without changing the database.
    q.Param.TextInicial =
        "SELECT 'AgeCod' AS MetaCol, 'detage' AS MetaTau, '2' AS MetaMid, 'VARCHAR' AS MetaTip, 0 AS MetaDic";
    ASSERT_TRUE(q.Executar());
    estreta.Carregar(*q.Resultat());
    TQuaExpImp ambMeta(g, &estreta, DataHoraLocal());
    // The suffix "_1" would take up both letters and leave nothing of the name, so there is no
    // value to return.
    EXPECT_FALSE(ambMeta.NomUnic("CINC", "detage", 3028, 3028, "AgeCod").has_value());
    // NOU is longer than 2 but not taken, so it needs no suffix and comes back whole.
    EXPECT_EQ(ambMeta.NomUnic("NOU", "detage", 3028, 3028, "AgeCod").value_or("-"), "NOU");
}

// A save that fails part-way leaves the tables and the model as they were.
TEST_P(ExpImpQuadrant, AFailedSaveRollsEverythingBack) {
    BdQuadrant bd(GetParam());
    ASSERT_TRUE(bd.Obrir());
    TGrups* g = bd.grups();
    TQuaExpImp exportador(g, bd.marc.taulaMeta.get(), DataHoraLocal());
    const auto linies = exportador.Exportar(TQuaExpImp::ExportTot, nullptr, 0, FiObert);
    ASSERT_TRUE(linies.has_value());
    // The insert of an assignment is made to fail, at a point where other records of the import
    // may already be written. In both databases such an error undoes just the failing statement,
    // so going back further is up to the import's own rollback.
    bd.exec({GetParam() == BD_SQLITE
                 ? "CREATE TRIGGER prova_falla BEFORE INSERT ON detagecic BEGIN SELECT RAISE(ABORT, 'prova'); END"
                 : "CREATE TRIGGER prova_falla BEFORE INSERT ON detagecic FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'prova'"});
    // The count together with the highest id: a row added, or one removed and another added in its
    // place, changes at least one of the two.
    const QStringList abans = bd.files("SELECT COUNT(*), MAX(RegId) FROM reg");
    const int agents = g->Agents()->count(), calendaris = g->Calendaris()->count(), torns = g->Torns()->count(),
              multiples = g->Assignacions()->NombreMultiples();
    TQuaExpImp importador(g, bd.marc.taulaMeta.get(), DataHoraLocal());
    EXPECT_FALSE(importador.Importar(*linies));
    EXPECT_FALSE(importador.Error().isEmpty());
    EXPECT_EQ(bd.files("SELECT COUNT(*), MAX(RegId) FROM reg"), abans);
    // Links are kept in a table of their own; one that starts from an id above the last record
    // would be left over from the failed import.
    EXPECT_EQ(bd.enter("SELECT COUNT(*) FROM xno WHERE XnoOri > (SELECT MAX(RegId) FROM reg)"), 0);
    // The tables are as before, and now the same is asked of the lists in memory: objects added
    // during the import must be gone too.
    EXPECT_EQ(g->Agents()->count(), agents);
    EXPECT_EQ(g->Calendaris()->count(), calendaris);
    EXPECT_EQ(g->Torns()->count(), torns);
    EXPECT_EQ(g->Assignacions()->NombreMultiples(), multiples);
}

// A file of an older version read from disk: ISO-8859-1 labelled but
// Windows-1252 in fact, texts longer than their columns, a fixed date that
// is no date.
TEST_P(ExpImpQuadrant, OldFilesLongTextsAndBadDates) {
    BdQuadrant bd(GetParam());
    ASSERT_TRUE(bd.Obrir());
    TGrups* g = bd.grups();
    const TTorn* m = g->Torns()->TornPerAlt("M", 0);
    ASSERT_NE(m, nullptr);
    // Far longer than the column, to show that the length of a text in the file does not stop the
    // import.
    const QByteArray llarg(200000, 'L');
    // Bytes 80, 93 and 94 are €, “ and ” in Windows-1252 but control characters in true
    // ISO-8859-1. The letter after \x93 must not be a hexadecimal digit, or C++ would read it as
    // part of the escape; X is fine.
    QByteArray dades = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<quadrant>\r\n"
                       "<llista_agents lis_mod=\"3028\">\r\n"
                       "<agent id=\"1\" modul=\"3028\"><codi>E\x80\x93X\x94</codi></agent>\r\n"
                       "<agent id=\"2\" modul=\"3028\"><codi>" + llarg + "</codi></agent>\r\n"
                       "<agent id=\"3\" modul=\"3028\"><codi>" + QByteArray(30, 'K') + "</codi></agent>\r\n"
                       "</llista_agents>\r\n<llista_assig_quadrant lis_mod=\"3219\">\r\n";
    // 70 has a day that February lacks, 72 has letters in place of the day, and 71 between them is
    // good, which shows that a refused entry does not stop the ones after it.
    for (const auto& [id, inici] : {std::pair{70, "31/02/2026"}, {71, "01/02/2026"}, {72, "xx/02/2026"}})
        dades += QStringLiteral("<assig_mult_quadrant id=\"%1\" mod=\"3219\"><cicle_id>7</cicle_id><modul>3105</modul>"
                                "<data_ini>%2</data_ini><data_fin>28/02/2026</data_fin>"
                                "<qas_age_lis><qas_age id=\"1\" mod=\"3028\"/></qas_age_lis></assig_mult_quadrant>\r\n")
                     .arg(id)
                     .arg(QLatin1String(inici))
                     .toLatin1();
    // The name has 120 letters for a column of 100. Shift 9 repeats the existing M, so the
    // rotation maps to that one.
    dades += "</llista_assig_quadrant>\r\n<llista_cicles lis_mod=\"3224\"><cicle id=\"7\" mod=\"3224\">"
             "<nom>" + QByteArray(120, 'R') + "</nom><durada>2</durada><unitats>15001</unitats>"
             "<cicle_text>0.L</cicle_text><modul>3105</modul>"
             "<llista_id_torns><torn_id ord=\"0\">9</torn_id></llista_id_torns></cicle></llista_cicles>\r\n"
             "<llista_torns lis_mod=\"3105\"><torn id=\"9\" modul=\"3105\"><torn_nom>" + m->Nom.toLatin1() +
             "</torn_nom><torn_alt>M</torn_alt><torn_minuts>" + QByteArray::number(m->TorNmi) +
             "</torn_minuts></torn></llista_torns>\r\n</quadrant>\r\n";
    QTemporaryDir dir;
    const QString cami = dir.filePath("antic.xml");
    {
        // The inner block closes the file, and so writes out what is buffered, before the import
        // opens it.
        QFile f(cami);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dades);
    }
    TQuaExpImp imp(g, bd.marc.taulaMeta.get(), DataHoraLocal());
    ASSERT_TRUE(imp.ImportarFitxer(cami)) << imp.Error().toStdString();
    const QString avisos = imp.Avisos().join('\n');
    // Bytes 0x80-0x9F are the code page's characters.
    EXPECT_NE(g->Agents()->AgentPerCodi(QString::fromUtf8("E€“X”")), nullptr);
    // Every text cut to its column's width, said once per column.
    EXPECT_EQ(bd.files("SELECT AgeCod FROM detage WHERE AgeCod LIKE 'LLL%' OR AgeCod LIKE 'KKK%' ORDER BY AgeCod"),
              QStringList({QString(20, 'K'), QString(20, 'L')}));
    // Two codes were cut, the 30 letters K and the 200000 letters L, yet there is one warning,
    // since it is given per column.
    EXPECT_EQ(imp.Avisos().filter("detage.AgeCod").size(), 1) << avisos.toStdString();
    EXPECT_EQ(bd.enter("SELECT COUNT(*) FROM detrot WHERE RotNom = '" + QString(100, 'R') + "'"), 1);
    EXPECT_EQ(imp.Avisos().filter("detrot.RotNom").size(), 1) << avisos.toStdString();
    // The dates that are none refuse their entries, each said.
    EXPECT_EQ(imp.Comptes().assignacions, 1);
    EXPECT_TRUE(avisos.contains("Assignment 70") && avisos.contains("31/02/2026")) << avisos.toStdString();
    EXPECT_TRUE(avisos.contains("Assignment 72")) << avisos.toStdString();
    EXPECT_FALSE(avisos.contains("Assignment 71")) << avisos.toStdString();
    // A date that could not be read must not be stored as day 0, which in this day count lies in
    // 1899.
    EXPECT_EQ(bd.enter("SELECT COUNT(*) FROM detagecic WHERE AgeCicDat < '2000-01-01'"), 0);
    // A file that cannot be read changes nothing and says why.
    EXPECT_FALSE(imp.ImportarFitxer(dir.filePath("no_hi_es.xml")));
    // The same importer is used again, so its error has to be that of this last call.
    EXPECT_TRUE(imp.Error().contains("no_hi_es.xml"));
}

// A document read as a stream: the records of the named lists come one at a
// time, in order, and are not kept in the rest of the tree.
TEST(XmlQuadrant, RecordsOfAListComeOneAtATime) {
    // The list a appears twice with b in between, so the records of both must reach the function,
    // in document order.
    const QByteArray dades = "<?xml version=\"1.0\"?><q><a><r id=\"1\"><x>u</x></r>"
                             "<r id=\"2\"/></a><b><s>t</s></b><a><r id=\"3\"/></a></q>";
    QStringList vistos;
    std::unique_ptr<TElementXml> arrel;
    QString error;
    QXmlStreamReader xml(dades);
    // The map gives, per list name, the function that receives its records; answering true asks
    // for the next one.
    ASSERT_TRUE(RecorrerXml(xml,
                            {{"a",
                              [&](const TElementXml& r) {
                                  vistos << r.nom + r.Atribut("id") + r.Text();
                                  return true;
                              }}},
                            &arrel, error))
        << error.toStdString();
    EXPECT_EQ(vistos, QStringList({"r1u", "r2", "r3"}));
    ASSERT_NE(arrel, nullptr);
    // The elements a, b and a are still in the tree, but the first a is empty because its records
    // went to the function. The element b has no function and keeps its content.
    EXPECT_EQ(arrel->fills.size(), 3u);
    EXPECT_TRUE(arrel->fills[0]->fills.empty());
    EXPECT_EQ(arrel->Fill("b")->Text(), "t");
    // A function that answers false stops the reading.
    QXmlStreamReader xml2(dades);
    int n = 0;
    // The first record gives 1 < 2 and goes on, the second gives 2 < 2 and stops, so the third is
    // not read and n stays at 2. A null root is allowed when the tree is not wanted.
    EXPECT_FALSE(RecorrerXml(xml2, {{"a", [&](const TElementXml&) { return ++n < 2; }}}, nullptr, error));
    EXPECT_EQ(n, 2);
    // An ISO-8859-1 declaration reads the bytes as Windows-1252.
    QByteArray latin = "<?xml version='1.0' encoding='iso-8859-1'?><q>\x80\x9C\xE9</q>";
    QBuffer buffer(&latin);
    buffer.open(QIODevice::ReadOnly);
    TEntradaXml entrada(&buffer);
    // Asked before the reader has taken anything from it, so the declaration must already be known
    // at this point.
    EXPECT_TRUE(entrada.Windows1252());
    QXmlStreamReader xml3(&entrada);
    std::unique_ptr<TElementXml> q;
    // With no list named, nothing is handed out and the whole document ends up in the tree.
    ASSERT_TRUE(RecorrerXml(xml3, {}, &q, error)) << error.toStdString();
    EXPECT_EQ(q->Text(), QString::fromUtf8("€œé"));
}

// Characters: one XML cannot carry refuses the export, naming the record;
// text comes back exactly once unescaped.
TEST(XmlQuadrant, TextsAndEncoding) {
    TErrorsXml errors;
    // A carriage return is written as &#13; because an XML parser turns a bare one into a line
    // feed, and the text would come back changed.
    EXPECT_EQ(xmlquadrant::Text("a&amp;<b>\"'\r", "x", errors), "a&amp;amp;&lt;b&gt;&quot;&apos;&#13;");
    EXPECT_TRUE(errors.error.isEmpty());
    // U+0001 is not allowed in XML 1.0, not even as a reference, so it cannot be escaped. The
    // second argument is what the error names as the place.
    xmlquadrant::Text(QString("a") + QChar(1), "Agent 3 (A)", errors);
    EXPECT_TRUE(errors.error.startsWith("Agent 3 (A)")) << errors.error.toStdString();
    const QByteArray dades =
        xmlquadrant::Codificar({"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
                                "<a>" + QString::fromUtf8("é€😀") + "&amp;amp;&#13;</a>"});
    // The emoji is two UTF-16 units but has to become one reference, 128512 (U+1F600); a reference
    // to either half would not be valid XML. The last line ends in CR LF too.
    EXPECT_EQ(dades, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\xE9&#8364;&#128512;&amp;amp;&#13;</a>\r\n"));
    QString error;
    const auto arrel = LlegirXml(dades, error);
    ASSERT_NE(arrel, nullptr) << error.toStdString();
    // One level of escaping is undone: "&amp;amp;" comes back as "&amp;" and not as "&".
    EXPECT_EQ(arrel->Text(), QString::fromUtf8("é€😀&amp;\r"));
}

// Calendars that include each other: the nesting stops where it would run
// into itself, and says so.
TEST(XmlQuadrant, CalendarNestingStopsOnACycle) {
    TLlistaCalendaris llista(nullptr, nullptr);
    for (int id : {1, 2}) {
        TCalendari c(&llista, nullptr, nullptr, nullptr);
        c.CalId = id;
        c.Nom = QStringLiteral("C%1").arg(id);
        llista.Afegir(c);
    }
    // Both calendars are in the list before they are linked. Calendar 1 includes 2, and 2 excludes
    // 1, which closes the circle.
    llista.Calendari(1)->AfegirCalendaris({2}, 1);
    llista.Calendari(2)->AfegirCalendaris({1}, -1);
    QStringList linies;
    TErrorsXml errors;
    QList<int> cami;
    // The last argument starts empty, as no calendar has been entered yet.
    xmlquadrant::Calendari(*llista.Calendari(1), llista, linies, errors, cami);
    // Calendar 1 is written with 2 inside it, and the second visit to 1 is left out, so there are
    // two openings and two closings.
    EXPECT_EQ(linies.filter("<calendari id=").size(), 2);
    EXPECT_EQ(linies.filter("</calendari>").size(), 2);
    ASSERT_EQ(errors.avisos.size(), 1);
    EXPECT_TRUE(errors.avisos.first().startsWith("Calendar 1 (C1)")) << errors.avisos.first().toStdString();
    // The cycle is a warning and not an error, so it does not refuse the export.
    EXPECT_TRUE(errors.error.isEmpty());
}

// Covers the tests of the fixture above; the XmlQuadrant ones use no database and run once.
INSTANTIATE_TEST_SUITE_P(Bd, ExpImpQuadrant, ::testing::Values(int(BD_SQLITE), int(BD_MYSQL)), testdb::kindName);

}  // namespace
