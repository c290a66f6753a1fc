// A record page's link descriptors: built from the link types of a page
// class (mapped types, reverse types, generic types), the in-memory link
// operations, and what the write of one entry stores.

#include "../controls/BaseControls.h"

#include "common/Consulta.h"
#include "data/DefElement.h"
#include "data/EscripturaVincles.h"
#include "data/EstructModuls.h"
#include "data/LlistaXfi.h"
#include "records/RelacionsPagina.h"

#include <QDate>
#include <tuple>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class RelacionsPaginaTest : public ProvaControls {
protected:
    void SetUp() override {
        ProvaControls::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The link types of tests/records/VinclesPagina.nuc.
        QDir arrel = QFileInfo(testdb::baseScriptPath()).dir();
        arrel.cdUp();
        QFile f(arrel.filePath("tests/records/VinclesPagina.nuc"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList files;
        for (const QString& l : QString::fromUtf8(f.readAll()).split('\n'))
            if (l.startsWith("INSERT INTO xfi")) files << l.trimmed().chopped(1);
        exec(files);
        ASSERT_TRUE(CarregarLlistaXfi(*marc_.connexio, *marc_.llistaXfi));
    }
    TRelacions construir() {
        TRelacions r;
        AfegirRelacionsClasse(r, "TRegProvaVin", 3001, *marc_.llistaXfi);
        return r;
    }
};

TEST_P(RelacionsPaginaTest, BuildsTheClassDescriptorsWithMappedAndReverseTypes) {
    const TRelacions r = construir();
    ASSERT_EQ(r.size(), 3u);  // 39922 (other structure) and 6111 left out
    // In XfiOrd order: 39920 (reverse of 39921), 3275 used as 3075, 39923.
    const DefRelacio& inv = *r[0];
    EXPECT_EQ(inv.XfiId, 39921);
    EXPECT_EQ(inv.XfiRev, 39921);
    EXPECT_EQ(inv.XfiDtn, 5);       // the reverse type's origin option
    EXPECT_EQ(inv.XfiDst, 3008);    // the reverse type's origin structure
    EXPECT_EQ(inv.XfiNum, 7);       // reversed with a control: the reverse type's count
    EXPECT_EQ(inv.XfiSel, 1);
    EXPECT_EQ(XfiObl(inv), 1);
    EXPECT_EQ(XfiEsb(inv), 1);
    EXPECT_EQ(inv.XfiDt1, 4);
    EXPECT_EQ(NombrePropi(inv), 1);
    EXPECT_EQ(TipusPropi(inv), 39920);
    EXPECT_EQ(inv.Titol, "Inversa");
    EXPECT_TRUE(EsUnic(inv));

    const DefRelacio& mapat = *r[1];
    EXPECT_EQ(mapat.XfiId, 3075);
    EXPECT_EQ(TipusPropi(mapat), 3075);
    EXPECT_EQ(mapat.XfiCon, "BotoA");  // the listed row's own settings
    EXPECT_EQ(mapat.XfiNum, 1);
    EXPECT_EQ(XfiObl(mapat), 1);
    // The shared cache keeps its rows as they are.
    ASSERT_NE(marc_.llistaXfi->Registre(3275), nullptr);
    EXPECT_EQ(marc_.llistaXfi->Registre(3275)->XfiId, 3275);
    EXPECT_EQ(r[2]->XfiId, 39923);

    EXPECT_EQ(IndexRelacioInversa(r, 39921), 0);
    EXPECT_EQ(IndexRelacioInversa(r, 3075), -1);

    // A reverse type whose row is missing has no linked structure.
    TRegistreXfi sola;
    sola.XfiId = 3999, sola.XfiRev = 4999, sola.XfiOst = 3001;
    const auto orfe = DescriptorDeTipus(sola, 3999, *marc_.llistaXfi);
    EXPECT_EQ(orfe->XfiDst, -1);
    EXPECT_EQ(orfe->XfiDtn, -1);
}

TEST_P(RelacionsPaginaTest, GenericDescriptorsGoToRecordsOfModulesWithNotes) {
    TRelacions r;
    AfegirRelacionsGeneriques(r, *marc_.llistaXfi);
    QList<int> tipus;
    for (const auto& d : r) tipus << d->XfiId;
    EXPECT_TRUE(tipus.contains(39924));
    EXPECT_FALSE(tipus.contains(1014));
    EXPECT_FALSE(tipus.contains(1008));  // its origin structure is 1002

    TDefElement e;
    e.Modul = 3001;
    exec({"UPDATE detstr SET StrNot=1 WHERE StrId=3001"});
    marc_.estructModuls->Modul(3001)->StrNot = 1;
    EXPECT_TRUE(TeRelacionsGeneriques(e, 0));
    EXPECT_FALSE(TeRelacionsGeneriques(e, 1));
    e.TipusVincle = 3075;
    EXPECT_FALSE(TeRelacionsGeneriques(e, 0));
    e.TipusVincle = 0;
    marc_.estructModuls->Modul(3001)->StrNot = 0;
    EXPECT_FALSE(TeRelacionsGeneriques(e, 0));
}

// The three descriptors the page class builds, made by hand: a reverse type,
// a single undated type, a single dated type.
TRelacions tresRelacions() {
    TRelacions r;
    for (auto [tipus, rev, dt1] : {std::tuple{39921, 39921, 4}, std::tuple{3075, 0, 0}, std::tuple{39923, 0, 1}}) {
        auto d = std::make_unique<DefRelacio>();
        d->XfiId = tipus, d->XfiRev = rev, d->XfiDt1 = dt1, d->XfiNum = 1;
        r.push_back(std::move(d));
    }
    return r;
}

TEST(RelacionsPagina, TagsAddressOnlyTheDescriptorsOfTheList) {
    const TRelacions r = tresRelacions();
    struct {
        qint64 tag;
        int index;
    } casos[] = {{5000000, 0}, {5000002, 2}, {5000003, -1}, {4999999, -1}, {6000000, -1}, {2, -1}, {-5000000, -1}};
    for (const auto& c : casos) EXPECT_EQ(IndexPerTag(r, c.tag), c.index) << c.tag;
}

TEST(RelacionsPagina, OperationsFlagOnlyWhenTheyChangeSomething) {
    TRelacions r = tresRelacions();
    DefRelacio& unic = *r[1];  // 3075, single, undated
    // Removing what is not there leaves the flag as it was.
    EliminarVincle(r, 3075, 700201);
    EliminarVincleControl(unic, 700201);
    NetejarEnllasos(unic, false);
    EXPECT_FALSE(unic.Canviat);

    ModificarVincleControl(unic, 700001, 700201, 0, 0, 0);
    ModificarVincleControl(unic, 700001, 700202, 0, 0, 0);  // single: replaces
    ASSERT_EQ(unic.Vincles.size(), 1u);
    EXPECT_EQ(PrimerIdVincle(r, 3075), 700202);
    EXPECT_EQ(unic.Vincles[0]->XnoOrd, 0);
    EXPECT_EQ(unic.Vincles[0]->EstatEdicio, 1);
    EXPECT_TRUE(unic.Canviat);

    // An unchanged exit of a single-link control leaves the descriptor unflagged.
    unic.Canviat = false;
    EXPECT_FALSE(CanviarVincleControl(unic, 700001, 700202));
    EXPECT_FALSE(unic.Canviat);
    EXPECT_TRUE(CanviarVincleControl(unic, 700001, 0));
    EXPECT_TRUE(unic.Vincles.empty());
    EXPECT_TRUE(unic.Canviat);
    unic.Canviat = false;
    EXPECT_FALSE(CanviarVincleControl(unic, 700001, -1));  // "none" against no link

    CopiarVincles(r, 3075, 700001, {2}, {700201, 700202, 700201});
    EXPECT_EQ(LlistaVincles(r, 3075), (QList<int>{700201, 700202, 700201}));
    EXPECT_EQ(unic.Vincles[0]->XnoAtr, 2);
    EXPECT_EQ(unic.Vincles[2]->XnoAtr, 0);
    EXPECT_EQ(unic.Vincles[2]->XnoOrd, 3);
    EliminarVincle(r, 3075, 700201);
    EXPECT_EQ(LlistaVincles(r, 3075), QList<int>{700202});

    FixarVincle(r, 3075, 700001, 700201);
    ASSERT_EQ(unic.Vincles.size(), 1u);
    EXPECT_EQ(unic.Vincles[0]->XnoOrd, 1);
    AfegirVincleComplet(r, 3075, 700001, 700202, 8, 1, 0, 0);
    EXPECT_EQ(unic.Vincles[1]->XnoOrd, 8);
    ActualitzarVinclesClau(r, 3075);
    EXPECT_TRUE(unic.Vincles.empty());

    // Unknown keys and tags change nothing.
    EXPECT_EQ(AfegirVincle(r, 123456, 1, 2, 0, 0, 0), nullptr);
    FixarVincle(r, 123456, 1, 2);
    EXPECT_EQ(PrimerIdVincle(r, 123456), 0);
    EXPECT_TRUE(LlistaVincles(r, 123456).isEmpty());
}

TEST(RelacionsPagina, DatedTypesKeepTheirHistory) {
    TRelacions r = tresRelacions();
    DefRelacio& datat = *r[2];  // 39923, dated
    const TDateTime gener = DataHora(QDate(2024, 1, 1)), marc = DataHora(QDate(2024, 3, 1));
    // Two stored entries (history) read from the database.
    for (auto [id, dt1] : {std::pair{700201, gener}, std::pair{700202, marc}}) {
        auto v = std::make_unique<DefVincle>();
        v->XnoId = id - 700000, v->Altre = id, v->XnoDt1 = dt1, v->XnoDat = gener;
        datat.Vincles.push_back(std::move(v));
    }
    EXPECT_EQ(ValorVincle(datat), 700202);
    EXPECT_EQ(ValorVincle(datat, true), 700201);
    // An end-of-time start is left out of the earliest value.
    datat.Vincles[0]->XnoDt1 = DataHora(QDate(2099, 12, 31));
    EXPECT_EQ(ValorVincle(datat, true), 700202);
    datat.Vincles[0]->XnoDt1 = gener;

    // Choosing another record keeps the stored history and replaces only the unsaved entry.
    EXPECT_TRUE(CanviarVincleControl(datat, 700001, 700003));
    EXPECT_TRUE(CanviarVincleControl(datat, 700001, 700004));
    QList<int> ids;
    for (const auto& v : datat.Vincles) ids << v->Altre;
    EXPECT_EQ(ids, (QList<int>{700201, 700202, 700004}));

    // AfegirVincle updates the entry of the same record and start, else appends.
    AfegirVincle(r, 39923, 700001, 700201, 0, gener, 5);
    EXPECT_EQ(datat.Vincles.size(), 3u);
    EXPECT_EQ(datat.Vincles[0]->XnoAtr, 5);
    AfegirVincle(r, 39923, 700001, 700201, 0, marc, 0);
    EXPECT_EQ(datat.Vincles.size(), 4u);
    EXPECT_EQ(datat.Vincles[3]->XnoOrd, 4);

    // An undated descriptor's value is its first entry.
    DefRelacio simple;
    EXPECT_EQ(ValorVincle(simple), 0);
    simple.Vincles.push_back(std::make_unique<DefVincle>());
    simple.Vincles[0]->Altre = 9;
    EXPECT_EQ(ValorVincle(simple), 9);
}

TEST(RelacionsPagina, HandedOverRecordsKeepTheirStoredLinks) {
    TRelacions r = tresRelacions();
    DefRelacio& datat = *r[2];  // 39923, dated
    const TDateTime gener = DataHora(QDate(2024, 1, 1)), marc = DataHora(QDate(2024, 3, 1));
    // Stored: 700201 twice (January, attribute 3; March, attribute 4), 700202 since January.
    for (auto [id, dt1, atr] : {std::tuple{700201, gener, 3}, std::tuple{700201, marc, 4}, std::tuple{700202, gener, 0}}) {
        auto v = std::make_unique<DefVincle>();
        v->XnoId = int(datat.Vincles.size()) + 1, v->Altre = id, v->XnoDt1 = dt1, v->XnoAtr = atr, v->XnoDat = gener;
        datat.Vincles.push_back(std::move(v));
    }
    const auto entrades = [&datat] {
        QStringList e;
        for (const auto& v : datat.Vincles)
            e << QStringLiteral("%1:%2 %3 %4 #%5")
                     .arg(v->Altre)
                     .arg(v->XnoDt1 > 0 ? aQDate(v->XnoDt1).toString(QStringLiteral("MMdd")) : QStringLiteral("-"))
                     .arg(v->XnoAtr)
                     .arg(v->XnoOrd)
                     .arg(v->XnoId);
        return e.join(QStringLiteral(", ")).toStdString();
    };
    // A list shows each record once, with the attribute of its first link:
    // the records it had keep every stored link as it was; a new one comes undated.
    CopiarVincles(r, 39923, 700001, {0, 3, 7}, {700202, 700201, 700203});
    EXPECT_EQ(entrades(), "700202:0101 0 1 #3, 700201:0101 3 2 #1, 700201:0301 4 2 #2, 700203:- 7 3 #0");
    EXPECT_TRUE(datat.Canviat);
    // Another attribute for a record is the user's: all its links take it. A
    // record may go to its version in force, or out (0).
    LliurarVincles(datat, 700001, {700201, 700202, 700203}, {9, 0, 7}, false,
                   [](int id) { return id == 700202 ? 700212 : id == 700203 ? 0 : id; });
    EXPECT_EQ(entrades(), "700201:0101 9 0 #1, 700201:0301 9 1 #2, 700212:0101 0 2 #3");
}

TEST_P(RelacionsPaginaTest, EntriesWrittenKeepTheirOwnDateAndNewOnesTakeTheWriteTime) {
    TRelacions r = construir();
    DefRelacio& inv = *r[0];
    DefRelacio& mapat = *r[1];
    ValorFix(mapat) = 1;
    const TDateTime antic = DataHora(QDate(2020, 5, 6), QTime(7, 8, 9));
    const TDateTime ara = DataHora(QDate(2026, 1, 2), QTime(3, 4, 5));
    auto llegit = std::make_unique<DefVincle>();
    llegit->XnoId = 55, llegit->Altre = 700201, llegit->XnoOrd = 7, llegit->XnoDat = antic, llegit->XnoAtr = 2;
    mapat.Vincles.push_back(std::move(llegit));
    ModificarVincleControl(inv, 700001, 700202, 0, 0, 0);

    const TDadesVincle d1 = DadesEscripturaVincle(mapat, *mapat.Vincles[0], 700001, 1, ara);
    EXPECT_EQ(d1.Tipus, 3075);
    EXPECT_EQ(d1.Origen, 700001);
    EXPECT_EQ(d1.Desti, 700201);
    EXPECT_EQ(d1.Ordre, 1);
    EXPECT_EQ(d1.Fix, 1);
    EXPECT_EQ(d1.Atribut, 2);
    EXPECT_DOUBLE_EQ(d1.DataVincle, antic);

    const TDadesVincle d2 = DadesEscripturaVincle(inv, *inv.Vincles[0], 700001, 1, ara);
    EXPECT_EQ(d2.Tipus, 39921);
    EXPECT_EQ(d2.Origen, 700202);  // reverse: the linked record is the origin
    EXPECT_EQ(d2.Desti, 700001);
    EXPECT_DOUBLE_EQ(d2.DataVincle, ara);

    // 1009 is written as 1008 from the linked record; 1051 keeps its own order.
    DefRelacio nota;
    nota.XfiId = 1009;
    DefVincle v;
    v.Altre = 9, v.XnoOrd = 4;
    const TDadesVincle d3 = DadesEscripturaVincle(nota, v, 1, 2, ara);
    EXPECT_EQ(d3.Tipus, 1008);
    EXPECT_EQ(d3.Origen, 9);
    EXPECT_EQ(d3.Ordre, 2);
    nota.XfiId = 1051;
    EXPECT_EQ(DadesEscripturaVincle(nota, v, 1, 2, ara).Ordre, 4);

    // Written and read back, the stored entry keeps its date.
    exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (700301,3008,'A','Destí')"});
    TDadesVincle d = DadesEscripturaVincle(mapat, *mapat.Vincles[0], 700001, 1, ara);
    d.Desti = 700301;
    ASSERT_GT(DesarVincles(d), 0);
    EXPECT_EQ(files("SELECT XnoDat FROM xno WHERE XnoOri=700001 AND XnoDst=700301").value(0).left(19).replace('T', ' '),
              "2020-05-06 07:08:09");
}

MORV_PROVA_CONTROLS(RelacionsPaginaTest);

}  // namespace
