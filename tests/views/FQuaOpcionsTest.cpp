// The options frame: what a pass through the frame keeps of stored options,
// the hidden controls' values, the lists following the period and the
// roster model, and bad stored values.
#include "ProvaMarcs.h"

#include "controls/Combos.h"
#include "data/TaulaCfg.h"
#include "controls/Dates.h"
#include "controls/Llistes.h"
#include "roster/Grups.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "views/FQuaOpcions.h"
#include "views/LlistesMarcables.h"

#include <QCoreApplication>
#include <QTest>

class FQuaOpcions : public ProvaMarcs {
protected:
    // Options loaded from a list, passed through a new frame (created, then
    // shown and saved once more, as leaving the tab does).
    QStringList passar(const QStringList& o) {
        novesOpcions(nullptr, &o);
        TFQuaOpcions f(nullptr, opcions_.get(), &model());
        f.Mostrar();
        f.DesarOpcions();
        return opcions_->Desar();
    }
    static QString valor(const QStringList& o, const QString& clau) {
        for (const QString& l : o)
            if (l.startsWith(clau + '=')) return l.mid(clau.size() + 1);
        return QString();
    }
};

TEST_P(FQuaOpcions, FreshOptionsComeOutNormalised) {
    TFQuaOpcions f(nullptr, opcions_.get(), &model());
    EXPECT_EQ(opcions_->ColumnesTotals(), (QList<int>{TQuaOpcions::TotalPrimer, TQuaOpcions::TotalSegon}));
    EXPECT_TRUE(opcions_->Totals('C'));
    EXPECT_TRUE(opcions_->Totals('T'));
    EXPECT_EQ(opcions_->AjuDim(), 0);
    EXPECT_TRUE(opcions_->FiltreActiu());
    // The shown panels only.
    EXPECT_FALSE(f.CBPerInfGru->isVisibleTo(&f));
    EXPECT_TRUE(f.CLEPerFilAge->isVisibleTo(&f));
    EXPECT_GT(f.CLEPerFilAge->count(), 0);
    EXPECT_GT(f.CLEPerFilTor->count(), 0);
    f.resize(800, 470);
    DesarPantalla(&f, "FQuaOpcions");
}

TEST_P(FQuaOpcions, RoundTripsOfStoredOptions) {
    struct Cas {
        const char* nom;
        QStringList opcions;
        QStringList esperat;  // key=value lines that must come out
        QStringList absents;  // keys that must not
    };
    const Cas casos[] = {
        {"group column, grouping by group", {"FILACT=1", "AGRACT=1", "AGRPER=-1004"}, {"AGRACT=1", "AGRPER=-1004"},
         {"COLGRU"}},
        {"grouping by group with the group column hidden", {"FILACT=1", "COLGRU=1", "AGRACT=1", "AGRPER=-1004"},
         {"AGRACT=1", "AGRPER=-1004", "COLGRU=1"}, {}},
        {"unknown grouping key", {"FILACT=1", "AGRACT=1", "AGRPER=-1003"}, {}, {"AGRPER"}},
        {"hidden filters kept", {"FILACT=1", "FILGRU=7,8", "FILCAR=5", "FILINC=9"},
         {"FILGRU=7,8", "FILCAR=5", "FILINC=9"}, {}},
        {"fit mode out of range", {"FILACT=1", "AJUDIM=7"}, {"AJUDIM=0"}, {}},
        {"day-change time", {"FILACT=1", "HORCAN=0730"}, {"HORCAN=0730"}, {}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const QStringList r = passar(c.opcions);
        for (const QString& e : c.esperat) EXPECT_TRUE(r.contains(e)) << e.toStdString() << " in " << r.join('#').toStdString();
        for (const QString& a : c.absents) EXPECT_TRUE(valor(r, a).isEmpty()) << a.toStdString();
    }
    // The group column shown and grouping on: all three kept.
    const QStringList r = passar({"FILACT=1", "AGRACT=1", "AGRPER=-1004"});
    EXPECT_FALSE(r.contains("COLGRU=1"));
    // The stored fit mode out of range was reported once.
    EXPECT_EQ(informes_.linies.filter("AJUDIM=7").size(), 1);
}

TEST_P(FQuaOpcions, FiltersFollowTheChecks) {
    const QList<int> tots = model().AgentsActiusDates(periode_->Primer(), periode_->Darrer());
    ASSERT_GE(tots.size(), 3);
    const QStringList o = {"FILACT=1", "FILAGE=" + QString::number(tots[0]) + "," + QString::number(tots[2])};
    novesOpcions(nullptr, &o);
    TFQuaOpcions f(nullptr, opcions_.get(), &model());
    EXPECT_EQ(IdsMarcats(f.CLEPerFilAge), (QList<int>{tots[0], tots[2]}));
    // Saving unchanged checks does not move the filter's counter.
    const quint64 abans = opcions_->Revisio(TQuaOpcions::SegFiltres);
    f.DesarOpcions();
    EXPECT_EQ(opcions_->Revisio(TQuaOpcions::SegFiltres), abans);
    // Clearing the list and saving clears the filter.
    f.BotoPerFilAgeClick();
    EXPECT_TRUE(opcions_->FiltreAgents()) << "nothing is written before saving";
    f.DesarOpcions();
    EXPECT_FALSE(opcions_->FiltreAgents());
    EXPECT_NE(opcions_->Revisio(TQuaOpcions::SegFiltres), abans);

    // A new period: its agents, with the checked ones still checked.
    MarcarIds(f.CLEPerFilAge, {tots[1]});
    periode_->Desplacar(1);
    f.Mostrar();
    EXPECT_EQ(IdsMarcats(f.CLEPerFilAge), QList<int>{tots[1]});
}

TEST_P(FQuaOpcions, ShiftListFollowsTheModel) {
    TFQuaOpcions f(nullptr, opcions_.get(), &model());
    const int abans = f.CLEPerFilTor->count();
    MarcarIds(f.CLEPerFilTor, {torn("M")});
    exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (990001,3105,'A','Nou torn')",
          "INSERT INTO dettor (TorId,TorNom,TorAlt,TorCol,TorOrd) VALUES (990001,'Nou torn','NT',255,99)"});
    ASSERT_TRUE(model().RecarregarTorn(990001));
    f.Mostrar();
    EXPECT_EQ(f.CLEPerFilTor->count(), abans + 1);
    EXPECT_EQ(IdsMarcats(f.CLEPerFilTor), QList<int>{torn("M")}) << "checks kept";
}

TEST_P(FQuaOpcions, ClosedDropDownSkipsOneRefreshOnly) {
    TFQuaOpcions f(nullptr, opcions_.get(), &model());
    f.CLEPerFilAge->hidePopup();
    EXPECT_TRUE(f.ConsumirDesplegableTancat());
    EXPECT_FALSE(f.ConsumirDesplegableTancat());
    // Not consumed: it does not outlive the closing's events.
    f.CLEPerFilTor->hidePopup();
    EXPECT_TRUE(f.DesplegableTancat());
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.DesplegableTancat());
}

TEST_P(FQuaOpcions, BadDayChangeSettingKeepsTheDefault) {
    struct Cas {
        const char* text;
        bool valida;
    };
    for (const Cas& c : {Cas{"0630", true}, Cas{"2400", false}, Cas{"6:30", false}, Cas{"0660", false}, Cas{"x", false}})
        EXPECT_EQ(TFQuaOpcions::HoraValida(c.text, nullptr), c.valida) << c.text;
    marc_.taulaCfg->PosarMemoria(3214, "Hora", "2500");
    TFQuaOpcions f(nullptr, opcions_.get(), &model());
    EXPECT_EQ(informes_.linies.filter("Hora=2500").size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Bd, FQuaOpcions, testing::Values(int(BD_SQLITE)), testdb::kindName);
