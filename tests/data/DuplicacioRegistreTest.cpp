// Copies of whole records: master row, detail rows of several tables, the
// annotation sub-records and the links, as one change, on the database
// built from the shipped script.
#include "BaseRegistres.h"

#include "data/DuplicacioRegistre.h"
#include "data/EstructModuls.h"
#include "data/MemoriaMetadades.h"
#include "data/Tau.h"

namespace {

class Duplicacio : public ProvaRegistres {
protected:
    void SetUp() override {
        ProvaRegistres::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const bool sqlite = GetParam() == BD_SQLITE;
        // A calendar with its detail row, two rows in a second detail table
        // (different null columns, a blob each), a "crk" row, an annotation
        // and five links.
        exec({"INSERT INTO reg (RegId, RegStr, RegEst, RegNom, RegTip) VALUES (82001, 3034, 'A', 'Estiu', 0)",
              "INSERT INTO detcal (CalId, CalNom, CalLit, CalDia, CalSet) VALUES (82001, 'Estiu', 5, '0012', 3)",
              QString("CREATE TABLE detprova (ProId INTEGER NOT NULL, ProNom VARCHAR(50) NULL, ProTxt VARCHAR(20) NULL, "
                      "ProNum INTEGER NULL, ProReal DOUBLE NULL, ProBlo %1 NULL)").arg(sqlite ? "BLOB" : "LONGBLOB"),
              "INSERT INTO detprova (ProId, ProNom, ProTxt, ProNum, ProBlo) VALUES (82001, 'Estiu', '0012', 7, "
              + QString(sqlite ? "X'00FF41'" : "0x00FF41") + ")",
              "INSERT INTO detprova (ProId, ProTxt, ProReal, ProBlo) VALUES (82001, 'b', 2.5, "
              + QString(sqlite ? "X'0102'" : "0x0102") + ")",
              "INSERT INTO crk (CrkId, CrkVal) VALUES (82001, 'clau')",
              "INSERT INTO crk (CrkId, CrkVal) VALUES (82002, 'altra')",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegNom, RegTip) VALUES (82101, 1002, 'A', 'Nota', 3)",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82102, 3034, 'A', 'Altre')",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82103, 3219, 'A', 'Assignació')",
              "INSERT INTO xfi (XfiId, XfiOst, XfiDst) VALUES (1015, 3034, 3034)",
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (1008, 82101, 82001, 0)",
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst, XnoAtr, XnoFix, XnoDt1) VALUES "
              "(3057, 82001, 82102, 0, 4, 1, '2024-02-01 00:00:00')",
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (3058, 82102, 82001, 0)",
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (3538, 82103, 82001, 0)",
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (1015, 82001, 82102, 0)"});
        prova_.TauId = 99001, prova_.TauNom = "detprova", prova_.TauCla = "ProId", prova_.TauRegNom = "ProNom";
        crk_.TauId = 99002, crk_.TauNom = "crk", crk_.TauCla = "CrkId";
        altra_.TauId = 99003, altra_.TauNom = "lit", altra_.TauCla = "Num";
        dades_.Nom = "Estiu";
        dades_.Taules = TLlistaTau{marc().memoria->taules.Descriptor("detcal"), &prova_, &altra_, &crk_};
        dades_.VinclesOrigen = dades_.VinclesDesti = true;
        element_.RegId = 82001, element_.Modul = 3034;
        const TModul* m = marc().estructModuls->Modul(3034);
        element_.ModNum = m->StrNum, element_.ModUni = m->StrUni, element_.BaseNum = m->StrBas;
        element_.Prefix = "P", element_.Sufix = "S";
        marc().recarregarCalendari = [this](int id) { recarregats_ << id; };
    }
    // What a copy writes, counted.
    QString recompte() {
        return files("SELECT (SELECT COUNT(*) FROM reg), (SELECT COUNT(*) FROM detcal), (SELECT COUNT(*) FROM detprova), "
                     "(SELECT COUNT(*) FROM crk), (SELECT COUNT(*) FROM xno)").join(';');
    }

    TTau prova_, crk_, altra_;
    TDadesDuplicacio dades_;
    TDefElement element_;
    QList<int> recarregats_;
};

TEST_P(Duplicacio, CopiesTheWholeRecordInOneChange) {
    exec({"INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82200, 3034, 'A', 'C1-Estiu')"});
    dades_.Reanomenar = true;
    int comptador = 0;
    const int nou = DuplicarRegistre(element_, dades_, comptador);
    ASSERT_GT(nou, 82200);
    EXPECT_EQ(element_.RegId, nou);
    EXPECT_EQ(comptador, 2);  // "C1-Estiu" was taken
    EXPECT_EQ(recarregats_, QList<int>{nou});
    EXPECT_EQ(files(QString("SELECT RegStr, RegNum, RegBase, RegNom, RegPrf, RegSuf, RegEst FROM reg WHERE RegId=%1").arg(nou)),
              QStringList("3034|5|0|C2-Estiu|P|S|A"));
    // Detail rows: the key and name columns new, the literal cleared, text stays text.
    EXPECT_EQ(files(QString("SELECT CalNom, CalLit, CalDia, CalSet FROM detcal WHERE CalId=%1").arg(nou)),
              QStringList("C2-Estiu|0|0012|3"));
    EXPECT_EQ(files(QString("SELECT ProNom IS NULL, ProNom, ProTxt, ProNum IS NULL, ProReal IS NULL, HEX(ProBlo) "
                            "FROM detprova WHERE ProId=%1 ORDER BY ProTxt").arg(nou)),
              QStringList({"0|C2-Estiu|0012|0|1|00FF41", "1||b|1|0|0102"}));
    EXPECT_EQ(files(QString("SELECT SUM(ProNum), SUM(ProReal) * 10 FROM detprova WHERE ProId=%1").arg(nou)),
              QStringList("7|25"));
    if (GetParam() == BD_SQLITE) {
        EXPECT_EQ(files(QString("SELECT typeof(ProTxt) FROM detprova WHERE ProId=%1").arg(nou)),
                  QStringList({"text", "text"}));
    }
    EXPECT_EQ(files(QString("SELECT CrkVal FROM crk WHERE CrkId=%1").arg(nou)), QStringList("clau"));
    // The annotation is copied and linked to the copy.
    const QStringList nota = files(QString("SELECT XnoOri FROM xno WHERE XnoXfi=1008 AND XnoDst=%1").arg(nou));
    ASSERT_EQ(nota.size(), 1);
    EXPECT_EQ(files("SELECT RegStr, RegNom, RegTip FROM reg WHERE RegId=" + nota[0]), QStringList("1002|Nota|3"));
    // Links: as origin and destination; not 1015, not 3538 (XfiNum 1) as destination.
    EXPECT_EQ(files(QString("SELECT XnoXfi, XnoOri, XnoDst, XnoAtr, XnoFix FROM xno WHERE (XnoOri=%1 OR XnoDst=%1) "
                            "AND XnoXfi<>1008 ORDER BY XnoXfi").arg(nou)),
              QStringList({QString("3057|%1|82102|4|1").arg(nou), QString("3058|82102|%1|0|0").arg(nou)}));
    EXPECT_EQ(files(QString("SELECT XnoDt1, XnoOrd FROM xno WHERE XnoXfi=3057 AND XnoOri=%1").arg(nou)).value(0).left(10),
              "2024-02-01");
    EXPECT_EQ(files(QString("SELECT XnoDat FROM xno WHERE XnoXfi=3057 AND XnoOri=%1").arg(nou)).value(0).left(10),
              aQDate(DataHoraActual()).toString("yyyy-MM-dd"));
    EXPECT_TRUE(informes().isEmpty()) << informes().join('\n').toStdString();

    // The element names the copy: copying again copies the copy.
    dades_.Reanomenar = false;
    dades_.Nom = "Tardor";
    const int copia2 = DuplicarRegistre(element_, dades_, comptador);
    ASSERT_GT(copia2, nou);
    EXPECT_EQ(files(QString("SELECT CalNom FROM detcal WHERE CalId=%1").arg(copia2)), QStringList("Tardor"));
    EXPECT_EQ(enter(QString("SELECT COUNT(*) FROM detprova WHERE ProId=%1").arg(copia2)), 2);
}

TEST_P(Duplicacio, AFailureInTheSecondTableLeavesNoTrace) {
    exec({GetParam() == BD_SQLITE
              ? "CREATE TRIGGER falla BEFORE INSERT ON crk BEGIN SELECT RAISE(ABORT, 'prova'); END"
              : "CREATE TRIGGER falla BEFORE INSERT ON crk FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='prova'"});
    const QString abans = recompte();
    int comptador = 0;
    EXPECT_EQ(DuplicarRegistre(element_, dades_, comptador), 0);
    EXPECT_EQ(element_.RegId, 82001);
    EXPECT_EQ(recompte(), abans);
    EXPECT_TRUE(recarregats_.isEmpty());
    // A table name from the metadata that is no identifier is refused.
    exec({"DROP TRIGGER falla"});
    altra_.TauNom = "det x; DROP TABLE reg";
    EXPECT_EQ(DuplicarRegistre(element_, dades_, comptador), 0);
    EXPECT_EQ(recompte(), abans);
    EXPECT_FALSE(informes().isEmpty());

    // Helpers: names bound, type and name of a row.
    EXPECT_EQ(RegistresAmbNom("Estiu", 3034), QList<int>{82001});
    EXPECT_TRUE(RegistresAmbNom("Estiu' OR '1'='1", 3034).isEmpty());
    int tipus = 0;
    QString nom;
    TipusINomRegistre(82101, tipus, nom);
    EXPECT_EQ(tipus, 3);
    EXPECT_EQ(nom, "Nota");
    TipusINomRegistre(99999999, tipus, nom);
    EXPECT_EQ(tipus, -1);
    EXPECT_EQ(nom, "");
}

// A renamed copy is cut to the characters its card shows, "C", the counter
// and the hyphen first, and is free as cut: with "C1-Est" taken the first
// copy cut to 6 is "C2-Est". The counter stays whole when it alone fills
// the length, and no length keeps the whole name.
TEST_P(Duplicacio, ARenamedCopyIsCutToWhatItsCardShows) {
    exec({"INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82200, 3034, 'A', 'C1-Est')"});
    dades_.Reanomenar = true;
    const struct {
        int longitud;
        const char* nom;
    } casos[] = {{6, "C2-Est"}, {6, "C3-Est"}, {2, "C4-"}, {0, "C5-Estiu"}};
    int comptador = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        dades_.LongitudNom = c.longitud;
        element_.RegId = 82001;
        const int nou = DuplicarRegistre(element_, dades_, comptador);
        ASSERT_GT(nou, 0);
        EXPECT_EQ(files(QString("SELECT r.RegNom, c.CalNom FROM reg r JOIN detcal c ON c.CalId=r.RegId WHERE r.RegId=%1")
                            .arg(nou)),
                  QStringList(QString("%1|%1").arg(c.nom)));
    }
}

// A copy's name fits every column that holds it and the field of its card,
// cut on whole characters: an emoji is never cut in half, a letter never
// loses its combining accent, and a calendar's name of 48 characters gives a
// copy that fits the 50 of its name column (on MariaDB as on SQLite).
TEST_P(Duplicacio, ACopysNameIsCutOnWholeCharactersToItsColumnsAndField) {
    dades_.Reanomenar = true;
    const QString quaranta8 = QString("Calendari de dies laborables de l'any 2026-2027").leftJustified(48, u'x');
    const struct {
        int longitud;  // the card's field
        QString nom, copia;
    } casos[] = {
        // The blank the cut leaves at the end goes: the card would drop it.
        {8, QString::fromUtf8("Nit \xF0\x9F\x8C\x99 llarga"), "C1-Nit"},
        {9, QString::fromUtf8("Nit \xF0\x9F\x8C\x99 llarga"), QString::fromUtf8("C1-Nit \xF0\x9F\x8C\x99")},
        {8, QString::fromUtf8("Tarde\xCC\x81s"), "C1-Tard"},
        {9, QString::fromUtf8("Tarde\xCC\x81s"), QString::fromUtf8("C1-Tarde\xCC\x81")},
        {0, quaranta8, "C1-" + quaranta8.left(47)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.copia.toStdString());
        dades_.Nom = c.nom;
        dades_.LongitudNom = c.longitud;
        element_.RegId = 82001;
        int comptador = 0;
        const int nou = DuplicarRegistre(element_, dades_, comptador);
        ASSERT_GT(nou, 0);
        EXPECT_EQ(files(QString("SELECT r.RegNom, c.CalNom FROM reg r JOIN detcal c ON c.CalId=r.RegId WHERE r.RegId=%1")
                            .arg(nou)),
                  QStringList(c.copia + "|" + c.copia));
        exec({QString("UPDATE reg SET RegEst='D' WHERE RegId=%1").arg(nou)});
    }
    EXPECT_TRUE(informes().isEmpty()) << informes().join('\n').toStdString();
}

// A copy's card saves it as it is: a shift's abbreviation is made free as
// its name is ("C1-M" taken, "C2-M"), and neither the shift nor the class
// takes its source's fixed identifier; a person's renamed document is of the
// kind "other" and holds no generated number; a cycle assignment keeps its
// source's modification stamp, its creation stamp being now.
TEST_P(Duplicacio, ACopysCodesDocumentAndStampAreItsOwn) {
    exec({"INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82401, 3105, 'A', 'Festa')",
          "INSERT INTO dettor (TorId, TorNom, TorAlt, TorIdf) VALUES (82401, 'Festa', 'F', 1)",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82402, 3105, 'A', 'Altre')",
          "INSERT INTO dettor (TorId, TorNom, TorAlt) VALUES (82402, 'Altre', 'C1-F')",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82403, 3106, 'A', 'Totals')",
          "INSERT INTO dettcl (TclId, TclNom, TclAlt, TclIdf) VALUES (82403, 'Totals', 'TOT', 3)",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82404, 3002, 'A', '38095028J')",
          "INSERT INTO dethum (HumId, HumCog, HumDNI, HumTipDNI, HumGen) VALUES (82404, 'Alvarez', '38095028J', "
          "3006001, 12)",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom, RegCre, RegMod) VALUES (82405, 3219, 'A', 'Guardies', "
          "'2026-01-01 00:00:00', '2026-01-02 03:04:05')",
          "INSERT INTO detagecic (AgeCicId, AgeCicMod, AgeCicPri) VALUES (82405, 3105, 0)"});
    const struct {
        int id, modul;
        const char* taula;
        QString consulta;  // of the copy, "%1" its id
        QString copia;
    } casos[] = {
        {82401, 3105, "dettor", "SELECT TorNom, TorAlt, TorIdf FROM dettor WHERE TorId=%1", "C1-Festa|C2-F|0"},
        {82403, 3106, "dettcl", "SELECT TclNom, TclAlt, TclIdf FROM dettcl WHERE TclId=%1", "C1-Totals|TOT|0"},
        {82404, 3002, "dethum", "SELECT HumDNI, HumTipDNI, HumGen, HumCog FROM dethum WHERE HumId=%1",
         "C1-38095028J|3006004|0|Alvarez"},
        {82405, 3219, "detagecic",
         "SELECT r.RegMod, r.RegCre > '2026-01-02 03:04:05' FROM reg r JOIN detagecic d ON d.AgeCicId=r.RegId "
         "WHERE r.RegId=%1",
         "2026-01-02 03:04:05|1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.taula);
        TDefElement e;
        e.RegId = c.id, e.Modul = c.modul;
        const TModul* m = marc().estructModuls->Modul(c.modul);
        ASSERT_NE(m, nullptr);
        e.ModNum = m->StrNum, e.ModUni = m->StrUni, e.BaseNum = m->StrBas;
        TDadesDuplicacio dades;
        int tipus = 0;
        TipusINomRegistre(c.id, tipus, dades.Nom);
        dades.Taules = TLlistaTau{marc().memoria->taules.Descriptor(c.taula)};
        dades.Reanomenar = true;
        int comptador = 0;
        const int nou = DuplicarRegistre(e, dades, comptador);
        ASSERT_GT(nou, 0);
        QString fila = files(c.consulta.arg(nou)).value(0);
        if (c.modul == 3219) {
            // The stamp to the second, as either database writes it.
            QStringList valors = fila.split('|');
            valors[0] = valors[0].replace('T', ' ').left(19);
            fila = valors.join('|');
        }
        EXPECT_EQ(fila, c.copia);
    }
    EXPECT_TRUE(informes().isEmpty()) << informes().join('\n').toStdString();
}

// A shift's one-day rotation is the shift's own: a copy with its links as
// origin takes the shift's class, not that rotation, which keeps the shift
// as its only origin.
TEST_P(Duplicacio, TheCopyOfAShiftTakesNotItsOwnRotation) {
    exec({"INSERT INTO reg (RegId, RegStr, RegEst, RegNom, RegTip) VALUES (82301, 3105, 'A', 'Mati', 0)",
          "INSERT INTO dettor (TorId, TorNom, TorAlt) VALUES (82301, 'Mati', 'M')",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82302, 3224, 'A', 'Mati')",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82303, 3106, 'A', 'Torns')",
          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (3105, 82301, 82302, 0)",
          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (3106, 82301, 82303, 0)"});
    TDefElement torn;
    torn.RegId = 82301, torn.Modul = 3105;
    const TModul* m = marc().estructModuls->Modul(3105);
    ASSERT_NE(m, nullptr);
    torn.ModNum = m->StrNum, torn.ModUni = m->StrUni, torn.BaseNum = m->StrBas;
    TDadesDuplicacio dades;
    dades.Nom = "Mati";
    dades.Taules = TLlistaTau{marc().memoria->taules.Descriptor("dettor")};
    dades.VinclesOrigen = true;
    int comptador = 0;
    const int nou = DuplicarRegistre(torn, dades, comptador);
    ASSERT_GT(nou, 82303);
    EXPECT_EQ(files(QString("SELECT XnoXfi, XnoDst FROM xno WHERE XnoOri=%1 AND XnoEst=0 ORDER BY XnoXfi").arg(nou)),
              QStringList("3106|82303"));
    EXPECT_EQ(files("SELECT XnoOri FROM xno WHERE XnoXfi=3105 AND XnoDst=82302 AND XnoEst=0"), QStringList("82301"));
}

MORV_PROVA_REGISTRES(Duplicacio);

}  // namespace
