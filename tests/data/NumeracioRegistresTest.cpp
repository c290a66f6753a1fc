// Numbering (the numbering object, record numbers, master rows and codes)
// and record versions, on the database built from the shipped script.
#include "BaseRegistres.h"

#include "data/ArbreRegistres.h"
#include "data/EstructModuls.h"
#include "data/NumBase.h"
#include "data/NumeracioRegistres.h"
#include "data/RellotgeServidor.h"
#include "data/TaulaCfg.h"
#include "data/Transaccio.h"
#include "support/FilesSql.h"

namespace {

class Numeracio : public ProvaRegistres {
protected:
    int nse(const QString& taula, const QString& columna) {
        const QStringList f = files("SELECT NseVal FROM nse WHERE NseTau='" + taula + "' AND NseNum='" + columna + "'");
        return f.isEmpty() ? -1 : f[0].toInt();
    }
    std::unique_ptr<TNumBase> persones() {
        return std::make_unique<TNumBase>("dethum", "HumGen", "", "", 3002, 7, DataHoraActual(), QChar('G'));
    }
    // A master row with explicit columns.
    void fila(int id, int modul, int numero, int base, const QString& estat = "A", int tipus = 0, int ant = 0) {
        exec({QStringLiteral("INSERT INTO reg (RegId, RegStr, RegTip, RegNum, RegBase, RegEst, RegAnt) VALUES "
                             "(%1, %2, %3, %4, %5, '%6', %7)")
                  .arg(id).arg(modul).arg(tipus).arg(numero).arg(base).arg(estat).arg(ant)});
    }
};

TEST_P(Numeracio, GeneratedCodesComeFromNseAndGoBackWhenStillTheLast) {
    // Active persons up to 41; a deactivated one with 45 does not count.
    exec({"UPDATE dethum SET HumGen=41 WHERE HumId=100003", "UPDATE dethum SET HumGen=40 WHERE HumId=100005",
          "UPDATE dethum SET HumGen=45 WHERE HumId=100007", "UPDATE reg SET RegEst='D' WHERE RegId=100007"});
    auto a = persones();
    EXPECT_EQ(a->Numero(), 42);
    EXPECT_EQ(nse("dethum", "HumGen"), 42);
    EXPECT_EQ(a->Numero(), 42);  // the same object keeps its number
    EXPECT_FALSE(a->Bloquejat());
    auto b = persones();
    EXPECT_EQ(b->Numero(), 43);
    b->Retornar();  // nobody numbered since: 43 is given again
    EXPECT_EQ(b->UsuariBloqueig(), 7);  // the turn stays until the object goes
    b.reset();
    EXPECT_EQ(nse("dethum", "HumGen"), 42);

    auto c = persones(), d = persones();
    EXPECT_EQ(c->Numero(), 43);
    EXPECT_EQ(d->Numero(), 44);
    c->Retornar();  // 44 was handed out meanwhile
    c.reset();
    EXPECT_EQ(nse("dethum", "HumGen"), 44);
    EXPECT_EQ(d->UsuariBloqueig(), -1);

    // An existing person's code: nothing reserved, nse untouched.
    auto e = persones();
    e->SetNumero(17);
    EXPECT_EQ(e->Numero(), 17);
    e->Retornar();
    EXPECT_EQ(nse("dethum", "HumGen"), 44);
    // Rebuilt from the maximum.
    EXPECT_EQ(e->Inicialitzar(), 42);
    EXPECT_EQ(nse("dethum", "HumGen"), 42);
    EXPECT_TRUE(informes().isEmpty()) << informes().join('\n').toStdString();
}

TEST_P(Numeracio, ConfiguredNumberingReadsItsOptions) {
    marc().taulaCfg = std::make_unique<TTaulaCfg>(&connexio());
    marc().taulaCfg->PosarMemoria(3055, "NUMINC", "NUMPER=N#BASE=3#NUM=500");
    marc().taulaCfg->PosarMemoria(3213, "numcar", "NUMPER=A");
    marc().taulaCfg->PosarMemoria(3223, "NUMINT", "NUMPER=S#SEQ=500");
    const TDateTime avui = DataHora(QDate(2031, 5, 4));
    struct Cas {
        int modul;
        QString clau;
        int numero, base;
        bool sempre;
    };
    // The whole table is numbered: a series counts base 0 (below 500 there).
    for (const Cas& c : {Cas{3055, "NUMINC", 500, 3, false}, Cas{3213, "NUMCAR", 1, 2031, false},
                         Cas{3223, "NUMINT", 500, 0, true}}) {
        TNumBase n("reg", "RegNum", "RegBase", c.clau, c.modul, 7, avui, QChar('C'));
        int numero = 0, base = 0;
        n.MaximActual(numero, base);
        EXPECT_EQ(numero, c.numero) << c.modul;
        EXPECT_EQ(base, c.base) << c.modul;
        EXPECT_EQ(n.BaseSempre(), c.sempre) << c.modul;
    }
    // Without options the latest base goes on.
    fila(70001, 3055, 12, 2030);
    fila(70002, 3055, 4, 2031);
    TNumBase n("reg", "RegNum", "RegBase", "", 3055, 7, avui, QChar('C'));
    int numero = 0, base = 0;
    n.MaximActual(numero, base);
    EXPECT_EQ(numero, 5);
    EXPECT_EQ(base, 2031);

    // A name that is no identifier is refused: no turn, no statement.
    TNumBase dolent("reg; DROP TABLE reg", "RegNum", "", "", 3055, 7, avui, QChar('G'));
    EXPECT_FALSE(dolent.Bloquejar());
    EXPECT_EQ(dolent.Numero(), 0);
    EXPECT_FALSE(informes().isEmpty());
    EXPECT_EQ(enter("SELECT COUNT(*) FROM reg WHERE RegStr=3055"), 2);
}

TEST_P(Numeracio, RecordNumbersCountEveryStateByBaseSeriesAndType) {
    TModul* inc = marc().estructModuls->Modul(3055);
    struct Cas {
        const char* nom;
        QChar strUni, strNum;
        int tipus, base, esperat;
    };
    fila(70001, 3055, 730, 0);           // series "S"
    fila(70002, 3055, 7, 2030, "A", 2);  // per type, base 2030
    fila(70003, 3055, 9, 2030, "D", 2);  // deactivated: still counts
    fila(70004, 3055, 3, 2030, "X", 3);  // superseded: still counts
    for (const Cas& c : {Cas{"new year", 'N', 'A', 0, 2031, 1}, Cas{"series below its base", 'N', 'S', 0, 900, 900},
                         Cas{"series above its base", 'N', 'S', 0, 500, 731}, Cas{"type 2", 'T', 'A', 2, 2030, 10},
                         Cas{"type 3", 'T', 'A', 3, 2030, 4}, Cas{"no type", 'N', 'A', 3, 2030, 10}}) {
        TTitularNumeracio titular;
        EXPECT_EQ(SeguentRegNum(titular, 3055, c.tipus, c.strUni, c.strNum, c.base), c.esperat) << c.nom;
        ASSERT_TRUE(titular);
        EXPECT_TRUE(titular->Bloquejat()) << c.nom;
    }
    inc->StrUni = 'T';
    // A deactivated record's number is not given again, so it is found.
    TTitularNumeracio titular;
    const int n = SeguentRegNum(titular, 3055, 2, 'T', 'A', 2030);
    ASSERT_EQ(n, 10);
    ASSERT_TRUE(NouRegistre(3055, 2, n, 0, "", "", 0, 0, "Nova", 0, 2030));
    titular.reset();
    EXPECT_EQ(CercarRegPerNum(3055, 9, 2030, 2), 70003);
    EXPECT_EQ(CercarRegPerNum(3055, 10, 2030, 3), -1);  // numbers per type: type 3 has no 10
    inc->StrUni = 'N';
    EXPECT_GT(CercarRegPerNum(3055, 10, 2030, 3), 0);  // the type is ignored
    EXPECT_TRUE(informes().isEmpty()) << informes().join('\n').toStdString();
}

TEST_P(Numeracio, MasterRowsTakeTheirIdByModuleAndKeepEveryColumn) {
    const TDateTime creat = DataHora(QDate(2024, 3, 1), QTime(8, 30)), modificat = creat + 1;
    // Modules of 1000 and above: the database numbers (after the highest
    // record the database ships); below 1000 range 0; 30 and 32 range 1.
    const int seguent = files(QStringLiteral("SELECT MAX(RegId) FROM reg")).value(0).toInt() + 1;
    ASSERT_GT(seguent, 100000);
    ASSERT_TRUE(NouRegistre(3028, 0, 21, 1, "-B", "A-", modificat, creat, "Agent nou", 0, 1));
    ASSERT_TRUE(NouRegistre(31, 0, 22, 0, "", "", modificat, creat, "Mòdul nou", 0, 0));
    ASSERT_TRUE(NouRegistre(32, 0, 2, 0, "", "", modificat, creat, "Perfil", 0, 0));
    EXPECT_EQ(CercarRegPerNum(31, 22, 0, 0), 44008);
    EXPECT_EQ(CercarRegPerNum(32, 2, 0, 0), 90003);
    const int agent = CercarRegPerNum(3028, 21, 1, 0);
    EXPECT_EQ(agent, seguent);
    EXPECT_EQ(files(QStringLiteral("SELECT RegStr, RegNum, RegBase, RegEst, RegNom, RegBlo, RegUlt, RegUMo, RegPrf, "
                                   "RegSuf, RegTan, RegAnt, RegPare FROM reg WHERE RegId=%1").arg(agent)),
              QStringList("3028|21|1|A|Agent nou|D|7|7|A-|-B|1|0|0"));
    int numero = 0, base = 0, tipus = 0;
    QString sufix, prefix;
    TDateTime cre = 0;
    ASSERT_TRUE(DadesNumeracioRegistre(agent, numero, base, sufix, prefix, cre, tipus));
    EXPECT_EQ(QStringList({QString::number(numero), QString::number(base), sufix, prefix}),
              QStringList({"21", "1", "-B", "A-"}));
    EXPECT_NEAR(cre, creat, 1.0 / 86400);
    EXPECT_FALSE(DadesNumeracioRegistre(99999999, numero, base, sufix, prefix, cre, tipus));
    EXPECT_EQ(numero, 0);

    exec({"UPDATE reg SET RegNum=17, RegBase=2024 WHERE RegId=" + QString::number(agent)});
    EXPECT_EQ(CodiRegistre(agent, true), "A-17/2024-B");
    EXPECT_EQ(CodiRegistre(agent, false), "17/2024");
    exec({"UPDATE reg SET RegBase=0 WHERE RegId=" + QString::number(agent)});
    EXPECT_EQ(CodiRegistre(agent, false), "17");
    EXPECT_EQ(CodiRegistre(0, true), "");
    EXPECT_EQ(CodiRegistre(99999999, true), "");

    ASSERT_TRUE(CanviarNomRegistre(agent, 4, "L'agent \"nou\""));
    EXPECT_EQ(files(QStringLiteral("SELECT RegNom, RegTip, RegBlo FROM reg WHERE RegId=%1").arg(agent)),
              QStringList("L'agent \"nou\"|4|D"));
    // A change gives the stamp it is given, and it reads back as given.
    TDateTime llegit = 0;
    const TDateTime segell = TextADataHora("20300102030405");
    ASSERT_TRUE(CanviarNomRegistre(agent, 4, "Agent", nullptr, segell));
    ASSERT_TRUE(DadesNumeracioRegistre(agent, numero, base, sufix, prefix, cre, tipus, nullptr, &llegit));
    EXPECT_EQ(DataHoraAText('D', llegit), "20300102030405");
    EXPECT_EQ(UsuariBloqueigRegistre(agent, 3028, true), 0);
    EXPECT_TRUE(informes().isEmpty()) << informes().join('\n').toStdString();
}

TEST_P(Numeracio, VersionsSupersedeAndTheRecordInForceIsFound) {
    // Version 1 and its newer version 2, same number.
    fila(70001, 3034, 31, 2024);
    ASSERT_TRUE(NouRegistre(3034, 0, 31, 0, "", "", 0, 0, "v2", 70001, 2024));
    const int v2 = CercarRegPerNum(3034, 31, 2024, 0);
    ASSERT_GT(v2, 70001);  // both in force until the old one is flagged: the higher id wins
    ASSERT_TRUE(EliminarRegistre(v2, 70001));
    EXPECT_EQ(files("SELECT RegEst, RegPos, RegBlo FROM reg WHERE RegId=70001"),
              QStringList(QStringLiteral("X|%1|B").arg(v2)));
    EXPECT_EQ(RegistreVigent(70001, 3034), v2);
    EXPECT_EQ(RegistreVigent(v2, 3034), v2);
    exec({QStringLiteral("UPDATE reg SET RegEst='D' WHERE RegId=%1").arg(v2)});
    EXPECT_EQ(RegistreVigent(v2, 3034), v2);  // deactivated is in force
    EXPECT_EQ(RegistreVigent(70001, 3034), v2);
    EXPECT_EQ(RegistreVigent(99999999, 3034), -1);
    EXPECT_EQ(RegistreVigent(0, 3034), 0);
    EXPECT_EQ(RegistreVigent(99999999, 9), 99999999);  // literals are not in "reg"
    EXPECT_EQ(CercarRegPerNum(3034, 32, 2024, 0), -1);
}

// A record's stamp moved by a change that writes its rows outside its card
// (MoureSegells) goes past every stamp the records held and the clock, one
// stamp for them all; ids without a row are left out. The stamp a card's
// save checks is read with the record's closed flag, the row locked until
// the change ends: another workstation that would change the row meanwhile
// waits, and gives up.
TEST_P(Numeracio, MovedStampsPassTheStoredOnesAndACheckedStampStaysLocked) {
    fila(70011, 3034, 41, 2024);
    fila(70012, 3034, 42, 2024);
    exec({"UPDATE reg SET RegMod='2030-01-02 03:04:05' WHERE RegId=70011",
          "UPDATE reg SET RegMod='2020-05-06 07:08:09' WHERE RegId=70012"});
    const auto segell = [](int id) {
        TDateTime s = 0;
        return LlegirSegellPerCanviar(id, s) == TLecturaFila::Trobada ? DataHoraAText('D', s) : QString();
    };
    const std::optional<TSegellsMoguts> moguts = MoureSegells({70011, 70012, 99999999, 0, 70011});
    ASSERT_TRUE(moguts);
    EXPECT_EQ(DataHoraAText('D', moguts->segell), "20300102030406");
    EXPECT_EQ(moguts->abans.size(), 2);
    EXPECT_EQ(DataHoraAText('D', moguts->abans.value(70012)), "20200506070809");
    EXPECT_EQ(segell(70011), "20300102030406");
    EXPECT_EQ(segell(70012), "20300102030406");
    EXPECT_EQ(DataHoraAText('D', MoureSegells({70012})->segell), "20300102030407");
    EXPECT_EQ(MoureSegells({99999999})->segell, 0);
    TDateTime llegit = 0;
    EXPECT_EQ(LlegirSegellPerCanviar(99999999, llegit), TLecturaFila::NoHiEs);
    exec({"UPDATE reg SET RegTan=1 WHERE RegId=70012"});
    for (const auto& [id, tancat] : {std::pair{70011, 0}, std::pair{70012, 1}}) {
        int llegitTancat = -1;
        EXPECT_EQ(LlegirSegellPerCanviar(id, llegit, nullptr, &llegitTancat), TLecturaFila::Trobada);
        EXPECT_EQ(llegitTancat, tancat) << id;
    }

    const std::unique_ptr<TConnexioBD> altre = altraConnexio();
    ASSERT_TRUE(altre && altre->bd().isOpen());
    const QStringList canvi{"UPDATE reg SET RegNom='altre' WHERE RegId=70012"};
    {
        TTransaccio t(&connexio());
        ASSERT_TRUE(t.iniciada());
        EXPECT_EQ(segell(70012), "20300102030407");
        EXPECT_FALSE(testdb::CanviSenseEsperar(altre->bd(), canvi));
    }
    EXPECT_TRUE(testdb::CanviSenseEsperar(altre->bd(), canvi));
    EXPECT_EQ(files("SELECT RegNom FROM reg WHERE RegId=70012"), QStringList("altre"));
    EXPECT_TRUE(informes().isEmpty()) << informes().join('\n').toStdString();
}

MORV_PROVA_REGISTRES(Numeracio);

// Every change moves the stored stamp: the clock's time when it is in a
// later second, else the second after the stored one.
TEST(SegellModificacio, EveryChangeMovesTheStampPastTheStoredOne) {
    const struct {
        const char* ara;
        const char* anterior;
        const char* segell;
    } casos[] = {{"20260315101010", "20260101000000", "20260315101010"},
                 {"20260315101010", "20260315101010", "20260315101011"},
                 {"20260315101010", "20260315101012", "20260315101013"},
                 {"20260315235959", "20260315235959", "20260316000000"}};
    for (const auto& c : casos)
        EXPECT_EQ(DataHoraAText('D', SegellModificacio(TextADataHora(c.ara) + 0.4 / 86400, TextADataHora(c.anterior))),
                  c.segell)
            << c.ara << " " << c.anterior;
}

}  // namespace
