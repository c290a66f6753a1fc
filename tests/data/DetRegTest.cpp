// The record service on real databases: whole records created, saved, read
// and deleted with their links, one transaction per record, and records
// created at the same time on two connections.
#include "BdProva.h"
#include "EsquemaRegistres.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QVariant>
#include <functional>
#include <set>

#include "data/DetReg.h"
#include "data/RegistreReg.h"
#include "data/RellotgeServidor.h"
#include "data/Transaccio.h"

namespace {

class DetRegProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const QString error = esquemareg::crear(bd());
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(meta_.carregar(connexio()));
        servei_ = std::make_unique<TDetReg>(7, &connexio(), meta_.objectes());
    }

    // The rows of a statement, each as its values joined by "|".
    QStringList files(const QString& sql) {
        QSqlQuery q(bd());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList r;
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < q.record().count(); ++i) f << q.value(i).toString();
            r << f.join('|');
        }
        return r;
    }
    int comptar(const QString& taula) { return files("SELECT COUNT(*) FROM " + taula).value(0).toInt(); }
    QStringList vincles() { return files("SELECT XnoOri, XnoDst, XnoXfi, XnoOrd, XnoAtr FROM xno ORDER BY XnoId"); }

    // A calendar with a name and two links: to record 12 (type 3057, ordered)
    // and from record 13 (type 3058).
    int nouCalendari(const QString& nom) {
        QStringList valors{"RegNom=" + nom, "CalNom=" + nom, "CalSet=12345", "CalId=0"};
        const TLlistaVincles v{{"D3057=12", {"XnoOrd=1", "XnoAtr=4"}}, {"I3058=13", {}}};
        return servei_->CrearRegistreComplet(3034, valors, &v);
    }

    esquemareg::Metadades meta_;
    std::unique_ptr<TDetReg> servei_;
};

TEST_P(DetRegProva, CreatesWholeRecordsAndReadsThemBack) {
    QStringList valors{"RegNom=Festius", "CalNom=Festius", "CalSet=12345", "CalIni=01/02/2024", "CalId=0",
                       "RegStr=999", "CalSenseTipus=x"};
    const TLlistaVincles v{{"D3057=12", {"XnoOrd=1", "XnoAtr=4", "XnoDt1=20240101000000"}}, {"I3058=13", {}}};
    const int id = servei_->CrearRegistreComplet(3034, valors, &v);
    ASSERT_GT(id, 3105);
    // The caller's list lost its master lines and carries the new key.
    EXPECT_EQ(valors, QStringList({"CalNom=Festius", "CalSet=12345", "CalIni=01/02/2024",
                                   QStringLiteral("CalId=%1").arg(id), "CalSenseTipus=x"}));
    const int any = aQDate(DataHoraLocal()).year();
    EXPECT_EQ(files(QStringLiteral("SELECT RegStr, RegTip, RegNum, RegBase, RegEst, RegNom, RegBlo, RegUlt, RegUMo, "
                                   "RegPos FROM reg WHERE RegId=%1").arg(id)),
              QStringList(QStringLiteral("3034|0|1|%1|A|Festius|D|7|7|0").arg(any)));
    const TRegistreReg r = TRegistreReg::CreatePerId(id, &connexio());
    EXPECT_NEAR(r.RegCre, DataHoraLocal(), 1.0);
    EXPECT_EQ(r.RegCre, r.RegMod);
    EXPECT_EQ(vincles(), QStringList({QStringLiteral("%1|12|3057|1|4").arg(id), QStringLiteral("13|%1|3058|0|0").arg(id)}));
    EXPECT_EQ(files("SELECT XnoDt1 FROM xno WHERE XnoXfi=3057").value(0).left(10), "2024-01-01");

    const auto llegit = servei_->LlegirDetall(3034, id, true);
    ASSERT_TRUE(llegit.has_value());
    EXPECT_EQ(*llegit, QStringList({QStringLiteral("CalId=%1").arg(id), "CalNom=Festius", "CalIni=01/02/2024",
                                    "CalSet=12345", "CalOrd="}));
    EXPECT_FALSE(servei_->LlegirDetall(3034, id + 1, false).has_value());
    EXPECT_FALSE(servei_->LlegirDetall(4444, id, false).has_value());
}

TEST_P(DetRegProva, NumbersByModuleAndBase) {
    // 3034 numbers by year, 3105 in its fixed base 7, 3219 (not in the
    // module structure) by year.
    for (int i = 0; i < 2; ++i) {
        QStringList cal{"CalNom=c"}, tor{"TorNom=t"}, ass{"AgeCicMod=3105"};
        ASSERT_GT(servei_->CrearRegistreComplet(3034, cal), 0);
        ASSERT_GT(servei_->CrearRegistreComplet(3105, tor), 0);
        ASSERT_GT(servei_->CrearRegistreComplet(3219, ass), 0);
    }
    const int any = aQDate(DataHoraLocal()).year();
    EXPECT_EQ(files("SELECT RegStr, RegNum, RegBase FROM reg WHERE RegStr > 3000 ORDER BY RegStr, RegNum"),
              QStringList({QStringLiteral("3034|1|%1").arg(any), QStringLiteral("3034|2|%1").arg(any), "3105|1|7",
                           "3105|2|7", QStringLiteral("3219|1|%1").arg(any), QStringLiteral("3219|2|%1").arg(any)}));
    // Rows of every state count: 7 rows in base 2024, the fifth deactivated.
    for (int n = 1; n <= 7; ++n)
        exec({QStringLiteral("INSERT INTO reg (RegId, RegStr, RegNum, RegBase, RegEst) VALUES (%1, 3034, %2, 2024, '%3')")
                  .arg(5000 + n).arg(n).arg(n == 5 ? "D" : "A")});
    EXPECT_EQ(servei_->SeguentNumero(3034, 2024), 8);
    EXPECT_EQ(servei_->SeguentNumero(3034, 2023), 1);
    EXPECT_EQ(servei_->IdPerNumero(3034, 5, 2024), 5005);
    EXPECT_EQ(servei_->SeguentIdMax(), 5008);
    EXPECT_TRUE(servei_->IdRegistre(5005));
    EXPECT_FALSE(servei_->IdRegistre(0));
    EXPECT_EQ(servei_->ValorCamp("reg", "RegNum", "RegId=5006"), 6);
    EXPECT_EQ(servei_->ValorCamp("reg", "RegNom", "RegId=3034"), 0);
}

TEST_P(DetRegProva, WritesEveryColumnWithItsType) {
    // Names as the column types give them: BIGINT beyond 32 bits, REAL,
    // NUMBER and BLOB are written and read back; GEOMETRY is not written.
    QStringList valors{"TorNom=Matí", "TorHor=7,5", "TorIni=20240315063000", "TorBig=12345678901",
                       "TorPes=2,25", "TorImp=1234,75", QString("TorDad=bytes é\x01"), "TorFla=1", "TorGeo=x"};
    const int id = servei_->CrearRegistreComplet(3105, valors);
    ASSERT_GT(id, 0);
    EXPECT_EQ(files(QStringLiteral("SELECT TorGeo FROM dettor WHERE TorId=%1").arg(id)), QStringList(""));
    const auto llegit = servei_->LlegirDetall(3105, id, false);
    ASSERT_TRUE(llegit.has_value());
    EXPECT_EQ(*llegit, QStringList({QStringLiteral("TorId=%1").arg(id), "TorNom=Matí", "TorHor=7,5",
                                    "TorIni=20240315063000", "TorBig=12345678901", "TorPes=2,25", "TorImp=1234,75",
                                    QString("TorDad=bytes é\x01"), "TorFla=1"}));
}

TEST_P(DetRegProva, BinaryBlobsSurviveAReadAndASave) {
    // An icon's bytes, not a text in any encoding: read through the service
    // and saved back, they stay byte for byte.
    QStringList valors{"TorNom=Icona"};
    const int id = servei_->CrearRegistreComplet(3105, valors);
    ASSERT_GT(id, 0);
    const QByteArray icona("\x89PNG\r\n\x1a\n\x00\xff\x80\xc3\x28\xfe", 14);
    QSqlQuery q(bd());
    ASSERT_TRUE(q.prepare("UPDATE dettor SET TorDad=:d WHERE TorId=:id"));
    q.bindValue(":d", icona);
    q.bindValue(":id", id);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();

    const auto llegit = servei_->LlegirDetall(3105, id, false);
    ASSERT_TRUE(llegit.has_value());
    QStringList desar = *llegit;
    ASSERT_EQ(servei_->DesarRegistre(3105, id, nullptr, nullptr, desar), id);
    QSqlQuery r(bd());
    ASSERT_TRUE(r.exec(QStringLiteral("SELECT TorDad FROM dettor WHERE TorId=%1").arg(id)) && r.next());
    EXPECT_EQ(r.value(0).toByteArray().toHex(), icona.toHex());
}

TEST_P(DetRegProva, NumbersSurviveAReadAndASave) {
    // Very small and very large numbers are read without an exponent, which
    // the program's number format does not know, and saved back unchanged.
    QStringList valors{"TorNom=Petit"};
    const int id = servei_->CrearRegistreComplet(3105, valors);
    ASSERT_GT(id, 0);
    exec({QStringLiteral("UPDATE dettor SET TorHor=0.00001, TorPes=-0.000025, TorBig=5000000000 WHERE TorId=%1")
              .arg(id)});
    const auto llegit = servei_->LlegirDetall(3105, id, false);
    ASSERT_TRUE(llegit.has_value());
    EXPECT_TRUE(llegit->contains("TorHor=0,00001")) << llegit->join(' ').toStdString();
    EXPECT_TRUE(llegit->contains("TorPes=-0,000025")) << llegit->join(' ').toStdString();
    QStringList desar = *llegit;
    ASSERT_EQ(servei_->DesarRegistre(3105, id, nullptr, nullptr, desar), id);
    QSqlQuery r(bd());
    ASSERT_TRUE(r.exec(QStringLiteral("SELECT TorHor, TorPes, TorBig FROM dettor WHERE TorId=%1").arg(id)) && r.next());
    EXPECT_DOUBLE_EQ(r.value(0).toDouble(), 0.00001);
    EXPECT_DOUBLE_EQ(r.value(1).toDouble(), -0.000025);
    EXPECT_EQ(r.value(2).toLongLong(), 5000000000LL);
}

TEST_P(DetRegProva, ClassifiesColumnTypes) {
    const QList<std::pair<const char*, const char*>> casos{
        {"VARCHAR(40)", "S"}, {"longtext", "S"}, {"enum('a','b')", "S"}, {"CLOB", "S"}, {"DATETIME", "D"},
        {"timestamp", "D"},   {"TINYINT", "I"},  {"int(11)", "I"},       {"BIGINT", "Y"}, {"DOUBLE", "Y"},
        {"DECIMAL(9,2)", "Y"}, {"FLOAT", "Y"},   {"REAL", "Y"},          {"NUMBER(10)", "Y"},
        {"NUMERIC", "Y"},     {"BLOB", "B"},     {"LONGBLOB", "B"},      {"VARBINARY(8)", "B"},
        {"GEOMETRY", ""},     {"", ""}};
    for (const auto& [tipus, lletra] : casos) EXPECT_EQ(TDetReg::LletraTipus(tipus), lletra) << tipus;
    EXPECT_EQ(servei_->TipusCamp("DETTOR", "torbig"), "Y");
    EXPECT_EQ(servei_->TipusCamp("dettor", "TorNoExisteix"), "");
    EXPECT_EQ(servei_->TaulaDetall(3105).taula, "dettor");
    EXPECT_TRUE(servei_->TaulaDetall(4444).buida());
}

TEST_P(DetRegProva, SavesAnExistingRecordAndReplacesItsLinksOfTheGivenTypes) {
    const int id = nouCalendari("Estiu");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(servei_->CrearVinclesLlista(id, {{"D3106=14", {}}}, 0));
    const QStringList abans = files(QStringLiteral("SELECT RegMod, RegNum FROM reg WHERE RegId=%1").arg(id));

    // CalId=0 does not move the key; an empty link list of types 3057 and
    // 3058 removes those links in both directions and leaves the 3106 link.
    QStringList valors{"RegNom=Estiu 2", "CalNom=Estiu 2", "CalId=0", "CalOrd=3"};
    const QList<int> tipus{3057, 3058};
    const TLlistaVincles cap;
    EXPECT_EQ(servei_->DesarRegistre(3034, id, &tipus, &cap, valors), id);
    EXPECT_EQ(valors, QStringList({"CalNom=Estiu 2", "CalId=0", "CalOrd=3"}));
    EXPECT_EQ(files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId=%1").arg(id)), QStringList("Estiu 2"));
    EXPECT_EQ(files(QStringLiteral("SELECT RegMod, RegNum FROM reg WHERE RegId=%1").arg(id)), abans);
    EXPECT_EQ(files(QStringLiteral("SELECT CalId, CalNom, CalSet, CalOrd FROM detcal")),
              QStringList(QStringLiteral("%1|Estiu 2|12345|3").arg(id)));
    EXPECT_EQ(vincles(), QStringList(QStringLiteral("%1|14|3106|0|0").arg(id)));

    // Replacing by a list: only entries of the listed types are written;
    // malformed entries are skipped.
    const TLlistaVincles nous{{"D3057=20", {"XnoOrd=2"}}, {"X3057=12", {}}, {"D0=12", {}},
                              {"D3057=abc", {}}, {"I3057=21", {}}, {"D3999=22", {}}};
    const QList<int> nomes{3057};
    EXPECT_EQ(servei_->DesarRegistre(3034, id, &nomes, &nous, valors), id);
    EXPECT_EQ(vincles(), QStringList({QStringLiteral("%1|14|3106|0|0").arg(id),
                                      QStringLiteral("%1|20|3057|2|0").arg(id),
                                      QStringLiteral("21|%1|3057|0|0").arg(id)}));

    // Saving an unknown id creates the record.
    QStringList nou{"RegNom=Nou", "CalNom=Nou"};
    const int creat = servei_->DesarRegistre(3034, 0, nullptr, nullptr, nou);
    EXPECT_GT(creat, id);
    EXPECT_EQ(nou, QStringList({"CalNom=Nou", QStringLiteral("CalId=%1").arg(creat)}));
}

TEST_P(DetRegProva, AFailedWriteLeavesTheDatabaseAsItWas) {
    const int id = nouCalendari("Hivern");
    ASSERT_GT(id, 0);
    // The column types name a column that the table lacks: the detail
    // statement fails.
    exec({"INSERT INTO detmeta VALUES ('CalFalta', 'detcal', '0', 'varchar(10)', 0, 99)"});
    ASSERT_TRUE(CarregarTaulaMeta(connexio(), meta_.meta));
    const QStringList regAbans = files("SELECT * FROM reg ORDER BY RegId");
    const QStringList xnoAbans = files("SELECT * FROM xno ORDER BY XnoId");
    const QStringList calAbans = files("SELECT * FROM detcal ORDER BY CalId");

    // A creation: no master row, no links, the caller's list unchanged.
    QStringList valors{"RegNom=Nou", "CalNom=Nou", "CalFalta=x"};
    const QStringList copia = valors;
    const TLlistaVincles v{{"D3057=12", {}}};
    EXPECT_EQ(servei_->CrearRegistreComplet(3034, valors, &v), 0);
    EXPECT_EQ(valors, copia);
    // A save: the master update and the link replacement are undone.
    QStringList canvis{"RegNom=Canviat", "CalNom=Canviat", "CalFalta=x"};
    const QList<int> tipus{3057};
    const TLlistaVincles cap;
    EXPECT_EQ(servei_->DesarRegistre(3034, id, &tipus, &cap, canvis), 0);

    EXPECT_EQ(files("SELECT * FROM reg ORDER BY RegId"), regAbans);
    EXPECT_EQ(files("SELECT * FROM xno ORDER BY XnoId"), xnoAbans);
    EXPECT_EQ(files("SELECT * FROM detcal ORDER BY CalId"), calAbans);
    EXPECT_FALSE(errors_.informes.isEmpty());
}

TEST_P(DetRegProva, DeletesARecordWithItsDetailAndLinks) {
    const int id = nouCalendari("Tardor");
    const int altre = nouCalendari("Primavera");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(servei_->CrearVincle({QStringLiteral("XnoXfi=3106"), QStringLiteral("XnoOri=%1").arg(altre),
                                      QStringLiteral("XnoDst=%1").arg(id)}));
    EXPECT_FALSE(servei_->CrearVincle({"XnoXfi=3106", "XnoOri=0", "XnoDst=5"}));
    ASSERT_EQ(comptar("xno"), 5);

    EXPECT_TRUE(servei_->EsborrarRegistre(3034, id));
    EXPECT_FALSE(servei_->IdRegistre(id));
    EXPECT_EQ(files("SELECT CalId FROM detcal"), QStringList(QString::number(altre)));
    EXPECT_EQ(vincles(), QStringList({QStringLiteral("%1|12|3057|1|4").arg(altre),
                                      QStringLiteral("13|%1|3058|0|0").arg(altre)}));

    // When the detail delete fails the master row stays too.
    exec({"DROP TABLE detcal"});
    EXPECT_FALSE(servei_->EsborrarRegistre(3034, altre));
    EXPECT_TRUE(servei_->IdRegistre(altre));
    EXPECT_EQ(comptar("xno"), 2);
}

TEST_P(DetRegProva, MasterValuesOnCreation) {
    // The first record ever is id 1, number 1. RegStr cannot be given; an
    // empty RegNom stays empty; RegTan and RegPrf can be given.
    exec({"DELETE FROM reg"});
    const int id = servei_->NouRegistre(3034, {"RegStr=1", "RegNom=", "RegTan=1", "RegPrf=AB"});
    ASSERT_EQ(id, 1);
    EXPECT_EQ(files("SELECT RegNum FROM reg WHERE RegId=1"), QStringList("1"));
    EXPECT_EQ(files(QStringLiteral("SELECT RegStr, RegNom, RegTan, RegPrf FROM reg WHERE RegId=%1").arg(id)),
              QStringList("3034||1|AB"));
    EXPECT_TRUE(servei_->ActualitzarCamps(id, {"RegNom=Reanomenat", "RegNoExisteix=1", "RegId=1"}));
    EXPECT_EQ(files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId=%1").arg(id)), QStringList("Reanomenat"));
}

TEST_P(DetRegProva, TwoConnectionsCreateRecordsAtTheSameTime) {
    constexpr int perFil = 60;
    const QStringList parametres = base_->parameters();
    const int tipus = connexio().tipus();
    QList<int> ids[2];
    const auto crear = [&](int fil) {
        TLlistaErrors errors;
        TConnexioBD c(tipus, &parametres, &errors);
        if (!errors.isEmpty()) return;
        TDetReg servei(fil + 1, &c, meta_.objectes());
        for (int i = 0; i < perFil; ++i) {
            QStringList valors{QStringLiteral("RegNom=c%1_%2").arg(fil).arg(i), "CalNom=c"};
            const TLlistaVincles v{{"D3057=12", {}}, {"I3058=13", {}}};
            ids[fil] << servei.CrearRegistreComplet(3034, valors, &v);
        }
    };
    std::unique_ptr<QThread> fils[2] = {std::unique_ptr<QThread>(QThread::create(crear, 0)),
                                        std::unique_ptr<QThread>(QThread::create(crear, 1))};
    for (auto& f : fils) f->start();
    for (auto& f : fils) f->wait();

    std::set<int> totes;
    for (const QList<int>& l : ids) {
        ASSERT_EQ(l.size(), perFil);
        for (int id : l) {
            EXPECT_GT(id, 0);
            totes.insert(id);
        }
    }
    EXPECT_EQ(totes.size(), size_t(2 * perFil));
    // Every number once, every record with its detail row and both links.
    const QStringList nums = files("SELECT RegNum FROM reg WHERE RegStr=3034 ORDER BY RegNum");
    QStringList esperats;
    for (int n = 1; n <= 2 * perFil; ++n) esperats << QString::number(n);
    EXPECT_EQ(nums, esperats);
    EXPECT_EQ(comptar("detcal"), 2 * perFil);
    EXPECT_EQ(comptar("xno"), 4 * perFil);
}

// Records created in runs (two runs in one change, the statements of the
// first kept for the second) give the rows, ids, numbers and links that
// creating them one by one gives, and the master rows handed back are those
// the database then reads.
TEST_P(DetRegProva, RunsWriteWhatOneByOneWrites) {
    const TDateTime ara = DataHora(QDate(2026, 3, 14), QTime(9, 26, 53, 589));
    EstablirRellotgeLocal([ara] { return ara; });
    struct Cas {
        QStringList valors;
        TLlistaVincles vincles;
    };
    const QList<Cas> casos{
        {{"TorNom=Matí", "TorHor=7,5", "TorIni=20240315063000", "TorBig=12345678901", "TorPes=2,25",
          "TorImp=1234,75", QString("TorDad=bytes é\x01"), "TorFla=1", "TorGeo=x", "RegNom=Primer"},
         {{"D3057=12", {"XnoOrd=1", "XnoAtr=4", "XnoDt1=20240101000000"}}, {"I3058=13", {}}}},
        {{"TorNom=Tarda", "TorHor=", "TorIni=", "TorFla=no", "TorId=99", "RegCre=20250102030405",
          "RegPrf=P", "RegEst="},
         {{"X3057=12", {}}, {"D3057", {}}, {"D0=12", {}}}},
        {{"TorNom=Nit", "tornom=Duplicat", "sense igual", "TorIni=20240316220000", "RegStr=999"}, {}},
        {{"TorNom=Matí", "TorHor=7,5", "TorIni=20240315063000", "TorBig=12345678901", "TorPes=2,25",
          "TorImp=1234,75", QString("TorDad=\xff"), "TorFla=1", "TorGeo=x", "RegNom=Segon"},
         {{"D3106=14", {"XnoDt2=20301231000000"}}}},
    };
    QList<QStringList> valors;
    QList<TLlistaVincles> vincles;
    for (const Cas& c : casos) valors << c.valors, vincles << c.vincles;
    const auto bolcat = [&] {
        return files("SELECT * FROM reg WHERE RegId > 3105 ORDER BY RegId") + files("SELECT * FROM dettor ORDER BY TorId") +
               files("SELECT XnoId, XnoXfi, XnoOri, XnoOrd, XnoDst, XnoAtr, XnoEst, XnoDat, XnoDt1, XnoDt2, XnoFix FROM xno "
                     "ORDER BY XnoId");
    };

    QList<QStringList> unaUna;
    for (int volta = 0; volta < 2; ++volta)
        for (qsizetype i = 0; i < casos.size(); ++i) {
            QStringList v = valors[i];
            ASSERT_GT(servei_->CrearRegistreComplet(3105, v, &vincles[i]), 0);
            unaUna << v;
        }
    const QStringList esperat = bolcat();
    ASSERT_EQ(esperat.size(), 8 + 8 + 6);  // rows of reg, dettor and the well-formed links
    exec({"DELETE FROM reg WHERE RegId > 3105", "DELETE FROM dettor", "DELETE FROM xno"});

    QList<int> ids;
    QList<TRegistreReg> escrits;
    QList<QStringList> enLot;
    {
        TTransaccio canvi(&connexio(), true);
        for (int volta = 0; volta < 2; ++volta) {
            QList<QStringList> v = valors;
            QList<int> idsVolta;
            QList<TRegistreReg> escritsVolta;
            ASSERT_TRUE(servei_->CrearRegistresLot(3105, v, &vincles, idsVolta, &escritsVolta))
                << (errors_.informes.isEmpty() ? QString() : errors_.informes.last().detall + u' ' + errors_.informes.last().missatge)
                       .toStdString();
            ids << idsVolta, escrits << escritsVolta, enLot << v;
        }
        ASSERT_EQ(canvi.Confirmar(), TResultatCanvi::Desat);
    }
    EXPECT_EQ(bolcat(), esperat);
    EXPECT_EQ(enLot, unaUna);
    ASSERT_EQ(escrits.size(), ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const TRegistreReg llegit = TRegistreReg::CreatePerId(ids[i], &connexio());
        const TRegistreReg& e = escrits[i];
        EXPECT_EQ(e.RegId, ids[i]);
        for (const char* c : {"RegId", "RegStr", "RegTip", "RegNum", "RegBase", "RegPare", "RegFill", "RegDarrer",
                              "RegGran", "RegPetit", "RegAnt", "RegPos", "RegUlt", "RegUMo", "RegTan"})
            EXPECT_EQ(e.ValorEnter(c), llegit.ValorEnter(c)) << c;
        EXPECT_EQ(QStringList({e.RegEst, e.RegNom, e.RegBlo, e.RegPrf, e.RegSuf}),
                  QStringList({llegit.RegEst, llegit.RegNom, llegit.RegBlo, llegit.RegPrf, llegit.RegSuf}));
        EXPECT_EQ(e.RegCre, llegit.RegCre);
        EXPECT_EQ(e.RegMod, llegit.RegMod);
    }
    EstablirRellotgeLocal({});
}

MORV_PROVA_BD(DetRegProva);

}  // namespace

// A date read as NULL and saved unchanged stays NULL; a date cleared by the
// user is stored as NULL (the column takes it).
TEST_P(DetRegProva, EmptyDatesAreStoredAsNull) {
    QStringList valors{"TorNom=Nit"};
    const int id = servei_->CrearRegistreComplet(3105, valors);
    ASSERT_GT(id, 0);
    const QString nul = QStringLiteral("SELECT COUNT(*) FROM dettor WHERE TorId=%1 AND TorIni IS NULL").arg(id);
    ASSERT_EQ(files(nul), QStringList("1"));
    auto llegit = servei_->LlegirDetall(3105, id, false);
    ASSERT_TRUE(llegit.has_value());
    ASSERT_TRUE(llegit->contains("TorIni="));
    EXPECT_EQ(servei_->DesarRegistre(3105, id, nullptr, nullptr, *llegit), id);
    EXPECT_EQ(files(nul), QStringList("1"));

    // A date given, then cleared.
    QStringList amb{"TorIni=20240315063000"};
    ASSERT_EQ(servei_->DesarRegistre(3105, id, nullptr, nullptr, amb), id);
    EXPECT_EQ(files(nul), QStringList("0"));
    QStringList buidat{"TorIni="};
    ASSERT_EQ(servei_->DesarRegistre(3105, id, nullptr, nullptr, buidat), id);
    EXPECT_EQ(files(nul), QStringList("1"));
    // A new record with an empty date too.
    QStringList nou{"TorNom=Tarda", "TorIni="};
    const int altre = servei_->CrearRegistreComplet(3105, nou);
    ASSERT_GT(altre, 0);
    EXPECT_EQ(files(QStringLiteral("SELECT COUNT(*) FROM dettor WHERE TorId=%1 AND TorIni IS NULL").arg(altre)),
              QStringList("1"));
}

// A save whose master or detail row is gone (another workstation removed
// it) fails, writes nothing and reports.
TEST_P(DetRegProva, ASaveWhoseRowsAreGoneFailsAndWritesNothing) {
    const int id = nouCalendari("Primavera");
    const int altre = nouCalendari("Estiu");
    const int tercer = nouCalendari("Hivern");
    ASSERT_TRUE(id > 0 && altre > 0 && tercer > 0);
    // The master row gone: its update changes nothing and says so.
    exec({QStringLiteral("DELETE FROM reg WHERE RegId=%1").arg(id)});
    errors_.informes.clear();
    EXPECT_FALSE(servei_->ActualitzarCamps(id, {"RegNom=Canviat"}));
    ASSERT_FALSE(errors_.informes.isEmpty());
    EXPECT_TRUE(errors_.informes.last().detall.contains(QStringLiteral("RegId=%1").arg(id)));

    // The detail row gone under an existing master row: with detail values
    // or without, the save fails and the master row and links stay as they were.
    exec({QStringLiteral("DELETE FROM detcal WHERE CalId=%1").arg(altre)});
    const QStringList regAbans = files("SELECT * FROM reg ORDER BY RegId");
    const QStringList xnoAbans = files("SELECT * FROM xno ORDER BY XnoId");
    const QList<int> tipus{3057};
    const TLlistaVincles nous{{"D3057=30", {}}};
    for (QStringList valors : {QStringList{"RegNom=Canviat", "CalNom=Canviat"}, QStringList{"RegNom=Canviat"}}) {
        errors_.informes.clear();
        EXPECT_EQ(servei_->DesarRegistre(3034, altre, &tipus, &nous, valors), 0) << valors.join(',').toStdString();
        EXPECT_FALSE(errors_.informes.isEmpty());
        EXPECT_EQ(files("SELECT * FROM reg ORDER BY RegId"), regAbans);
        EXPECT_EQ(files("SELECT * FROM xno ORDER BY XnoId"), xnoAbans);
    }
    // An unchanged save of a whole record still succeeds (MySQL counts no changed row).
    QStringList igual{"RegNom=Hivern", "CalNom=Hivern"};
    EXPECT_EQ(servei_->DesarRegistre(3034, tercer, nullptr, nullptr, igual), tercer);
}
