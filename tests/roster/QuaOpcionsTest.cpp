/*
 * Checks the options that decide what a roster grid shows: how they are read from and written to a
 * list of KEY=value texts, which stamps a setter moves, and which agents and shifts result. The
 * plain tests pass null dates and a null model, so they exercise the options alone. The fixture
 * adds a model and a ten-day period, both of which the options read through pointers, so later
 * changes to either reach them. Results are kept between calls, so the tests set the clock by hand
 * and mark model changes to control when they are computed again.
 */
#include "QuadrantProva.h"

#include "roster/QuaEfectius.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"

namespace {

using S = TQuaOpcions::TSegell;

// An absent list and an absent key mean different things. Without a list the filter is on and
// columns G and C are hidden; with a list that lacks their keys the filter is off and the three
// columns show. Changing a default in one path therefore doesn't change the other.
TEST(QuaOpcions, DefaultsWithoutAndWithAList) {
    const TQuaOpcions sense(nullptr, nullptr, static_cast<TModelQuadrant*>(nullptr));
    EXPECT_TRUE(sense.FiltreActiu());
    EXPECT_TRUE(sense.ColumnaVisible('N'));
    EXPECT_FALSE(sense.ColumnaVisible('G'));
    EXPECT_FALSE(sense.ColumnaVisible('C'));
    EXPECT_TRUE(sense.VeureIncidencies() && sense.VeureTorns());
    EXPECT_TRUE(sense.Totals('C') && sense.Totals('T') && !sense.Totals('I'));
    EXPECT_EQ(sense.ColumnesTotals(), (QList<int>{-2001, -2002}));
    EXPECT_EQ(sense.HoraCanviText(), "0000");

    const QStringList o = {"RECEST=1"};
    const TQuaOpcions amb(nullptr, &o, static_cast<TModelQuadrant*>(nullptr));
    EXPECT_TRUE(amb.RECEST);
    EXPECT_FALSE(amb.FiltreActiu());
    EXPECT_TRUE(amb.ColumnaVisible('N') && amb.ColumnaVisible('G') && amb.ColumnaVisible('C'));
    EXPECT_TRUE(amb.Totals('C'));  // all three missing: per class
    EXPECT_FALSE(amb.Totals('T'));
    EXPECT_EQ(amb.ColumnesTotals(), QList<int>{-2002});
}

// Invalid input falls back instead of failing. The hour needs four digits and a real time of day,
// so 630 and 2400 both give 0000. Number lists drop zeros, text and empty items but keep their
// order, and a blank before a number is accepted: "3,0,abc,, 9" gives 3 and 9. The total columns
// get -2002 appended when it is missing.
TEST(QuaOpcions, ValuesReadFromAList) {
    struct {
        QString opcio;
        QString hora;
        QList<int> totals;
        QList<int> agents;
    } casos[] = {
        {"HORCAN=0630", "0630", {-2002}, {}},
        {"HORCAN=630", "0000", {-2002}, {}},
        {"HORCAN=2400", "0000", {-2002}, {}},
        {"HORCAN=2460", "0000", {-2002}, {}},
        {"HORCAN=06a0", "0000", {-2002}, {}},
        {"TOTCOL=5,-2001", "0000", {5, -2001, -2002}, {}},
        {"TOTCOL=-2002,0,x,7", "0000", {-2002, 7}, {}},
        {"FILAGE=3,0,abc,, 9", "0000", {-2002}, {3, 9}},
    };
    for (const auto& c : casos) {
        const QStringList o = {c.opcio};
        const TQuaOpcions op(nullptr, &o, static_cast<TModelQuadrant*>(nullptr));
        EXPECT_EQ(op.HoraCanviText(), c.hora) << c.opcio.toStdString();
        EXPECT_EQ(op.ColumnesTotals(), c.totals) << c.opcio.toStdString();
        EXPECT_EQ(op.Filtre('A'), c.agents) << c.opcio.toStdString();
    }
}

TEST(QuaOpcions, SavedListReadsBackTheSameOptions) {
    TQuaOpcions op(nullptr, nullptr, static_cast<TModelQuadrant*>(nullptr));
    op.RECEST = true;
    op.SetFiltre({4, 2}, 'A');
    op.SetFiltre({7}, 'T');
    op.SetFiltre({11}, 'I');
    op.SetColumnaVisible(false, 'N');
    op.SetAgrupar(true);
    op.SetAgrupacio(TQuaOpcions::AgruparCarrec);
    op.SetOmbrejarColumnes(true);
    op.SetVeureTorns(false);
    op.SetColumnesTotals({-2002, 9});
    op.SetTotals(true, 'I');
    op.SetTotals(false, 'C');
    op.SetAgentsBuits(true);
    op.SetAjuDim(2);
    // Just the time of day counts: 7.5 / 24 of a day is 07:30, saved as 0730, and the whole days
    // are dropped.
    op.SetHoraCanvi(45000 + 7.5 / 24);
    const QStringList desades = op.Desar();
    // Column and shift keys are saved when the item is hidden: COLNOM=1 follows from making N
    // invisible, and VISTOR=1 from switching the shifts off. The setter also put -2001 in front of
    // the given -2002 and 9, whereas reading a list leaves -2001 where it stands.
    EXPECT_EQ(desades, (QStringList{"RECEST=1", "FILACT=1", "FILAGE=4,2", "FILINC=11", "FILTOR=7", "COLNOM=1",
                                     "COLGRU=1", "COLCAR=1", "AGRACT=1", "AGRPER=-1002", "OMBCOL=1", "VISTOR=1",
                                     "TOTCOL=-2001,-2002,9", "TOTTOR=1", "TOTINC=1", "AGEBUI=1", "AJUDIM=2",
                                     "HORCAN=0730"}));
    const TQuaOpcions llegides(nullptr, &desades, static_cast<TModelQuadrant*>(nullptr));
    // Saving again what was read compares the whole state at once, so a key written with one
    // meaning and read with another shows up here.
    EXPECT_EQ(llegides.Desar(), desades);
    EXPECT_TRUE(llegides.CarrecEnVigor());
    EXPECT_FALSE(llegides.GrupEnVigor());
}

// The cases run in order on one object, so a row named "same ..." relies on the value left by an
// earlier row. Reordering or removing rows can change what later ones expect.
TEST(QuaOpcions, EachChangeMovesItsOwnStamps) {
    EstablirAra(45000);
    TQuaOpcions op(nullptr, nullptr, static_cast<TModelQuadrant*>(nullptr));
    for (int s = 0; s < TQuaOpcions::NombreSegells; ++s)
        EXPECT_EQ(op.Segell(S(s)), s == TQuaOpcions::SegTotals ? 0 : 45000) << s;
    // Gives the first case a filter to repeat as {2, 1}; a filter holding the same ids in another
    // order is no change.
    op.SetFiltre({1, 2}, 'A');
    struct {
        const char* nom;
        std::function<void(TQuaOpcions&)> canvi;
        QList<S> segells;
    } casos[] = {
        {"same filter, other order", [](TQuaOpcions& o) { o.SetFiltre({2, 1}, 'A'); }, {}},
        {"other filter", [](TQuaOpcions& o) { o.SetFiltre({3}, 'G'); }, {S::SegFiltres}},
        {"emptied filter", [](TQuaOpcions& o) { o.SetFiltre({}, 'G'); }, {S::SegFiltres}},
        {"unknown letter", [](TQuaOpcions& o) { o.SetFiltre({3}, 'Z'); }, {}},
        {"filters off", [](TQuaOpcions& o) { o.SetFiltreActiu(false); }, {S::SegFiltreActiu}},
        {"empty days", [](TQuaOpcions& o) { o.SetDiesBuits(true); }, {S::SegFiltreActiu, S::SegDiesBuits}},
        {"empty agents", [](TQuaOpcions& o) { o.SetAgentsBuits(true); }, {S::SegFiltres, S::SegAgentsBuits}},
        {"empty shifts", [](TQuaOpcions& o) { o.SetTornsBuits(true); }, {S::SegFiltres, S::SegTornsBuits}},
        {"same empty shifts", [](TQuaOpcions& o) { o.SetTornsBuits(true); }, {}},
        {"column", [](TQuaOpcions& o) { o.SetColumnaVisible(true, 'G'); }, {S::SegColumnes}},
        {"derived columns", [](TQuaOpcions& o) { o.ActualitzarColumnes(); }, {S::SegColumnesDerivades}},
        {"grouping", [](TQuaOpcions& o) { o.SetAgrupacio(-1004); }, {S::SegAgrupacio}},
        {"shading", [](TQuaOpcions& o) { o.SetOmbrejarColumnes(true); }, {S::SegOmbreig}},
        {"incidences", [](TQuaOpcions& o) { o.SetVeureIncidencies(false); }, {S::SegIncidencies}},
        {"shifts", [](TQuaOpcions& o) { o.SetVeureTorns(false); }, {S::SegTorns}},
        {"day change", [](TQuaOpcions& o) { o.SetHoraCanvi(0.25); }, {S::SegIncidencies, S::SegTorns}},
        {"same day change", [](TQuaOpcions& o) { o.SetHoraCanvi(45000.25); }, {}},
        {"totals", [](TQuaOpcions& o) { o.SetTotals(true, 'I'); }, {S::SegTotals}},
        {"total columns moved", [](TQuaOpcions& o) { o.SetColumnesTotals({5, -2001}); }, {S::SegTotals}},
        {"same total columns", [](TQuaOpcions& o) { o.SetColumnesTotals({-2001, 5}); }, {}},
        {"no total columns given", [](TQuaOpcions& o) { o.SetColumnesTotals({}); }, {}},
        {"fit", [](TQuaOpcions& o) { o.SetAjuDim(3); }, {}},
    };
    TDateTime ara = 45000;
    for (const auto& c : casos) {
        // Moving the clock before each change gives the case a moment of its own, so a stamp equal
        // to it can only have been set by this change and not by an earlier one.
        EstablirAra(++ara);
        c.canvi(op);
        // Compares both ways: a listed stamp must move and an unlisted one must stay. Some setters
        // move two, as the day change does for incidences and shifts, because both depend on it.
        for (int s = 0; s < TQuaOpcions::NombreSegells; ++s)
            EXPECT_EQ(op.Segell(S(s)) == ara, c.segells.contains(S(s))) << c.nom << " stamp " << s;
    }
    // {5, -2001} was stored as {-2001, 5}, which is why giving that order afterwards moved no
    // stamp. The empty list given last was ignored and did not clear the columns.
    EXPECT_EQ(op.ColumnesTotals(), (QList<int>{-2001, 5}));
    EXPECT_EQ(op.AjuDim(), 3);
}

class OpcionsModel : public ProvaQuadrant {
protected:
    void SetUp() override {
        ProvaQuadrant::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it is
        // tested here before the model is built.
        if (IsSkipped() || HasFatalFailure()) return;
        mostra();
        grups_ = model();
        const QStringList o = {"DATINI=01/03/2026", "DATFIN=10/03/2026"};
        dates_ = std::make_unique<TQuaOpcDat>(servei_.get(), &o, grups_->Calendaris(), dia(2026, 3, 15));
    }
    // Declared before the dates because members are destroyed in reverse order: the dates use the
    // calendar list that belongs to this model and must go first.
    std::unique_ptr<TGrups> grups_;
    std::unique_ptr<TQuaOpcDat> dates_;
};

// The two switches for empty items work in opposite directions: AGEBUI=1 hides agents without
// work, here A4, while TORBUI=1 shows unused shifts. A shift filter also narrows the agents, and
// an unknown id such as 999 is dropped from the result. Agents come back in model order, so
// 1003,1001 gives A1, A3. Filters count only with FILACT=1.
TEST_P(OpcionsModel, AgentsAndShiftsToShow) {
    struct {
        const char* nom;
        QStringList opcions;
        QList<int> agents, torns;
    } casos[] = {
        {"defaults", {"FILACT=1"}, {A1, A2, A3, A4}, {G1, G2}},
        {"empty agents hidden", {"AGEBUI=1"}, {A1, A2, A3}, {G1, G2}},
        {"shift filter", {"FILACT=1", "FILTOR=313,999,311"}, {A1, A2}, {N, M}},
        {"shift filter switched off", {"FILTOR=313"}, {A1, A2, A3, A4}, {G1, G2}},
        {"agent filter", {"FILACT=1", "FILAGE=1003,1001"}, {A1, A3}, {G1, G2}},
        {"agent filter, unused shifts hidden", {"FILACT=1", "FILAGE=1001"}, {A1}, {}},
        {"agent filter, unused shifts shown", {"FILACT=1", "FILAGE=1001", "TORBUI=1"}, {A1}, {G1, G2}},
    };
    for (const auto& c : casos) {
        TQuaOpcions op(dates_.get(), &c.opcions, grups_.get());
        EXPECT_EQ(op.AgentsVisibles(), c.agents) << c.nom;
        EXPECT_EQ(op.TornsVisibles(), c.torns) << c.nom;
    }
}

// The shifts to show read from a staffing cache that holds the agents and
// days give what the model gives, with the cache filled with the options'
// shift filter, without it, or with another filter (then the model answers).
TEST_P(OpcionsModel, ShiftsToShowFromAFilledCacheAsFromTheModel) {
    struct {
        const char* nom;
        QStringList opcions;
        QList<int> filtreCache;
        bool deLaCache;
    } casos[] = {
        {"defaults", {"FILACT=1"}, {}, true},
        {"shift filter, cache filled with it", {"FILACT=1", "FILTOR=313,999,311"}, {311, 313, 999}, true},
        {"shift filter, cache filled without", {"FILACT=1", "FILTOR=313,999,311"}, {}, true},
        {"no filter, cache filled with one", {}, {N}, false},
        {"agent filter", {"FILACT=1", "FILAGE=1003,1001"}, {}, true},
        {"agent filter, unused shifts hidden", {"FILACT=1", "FILAGE=1001"}, {}, true},
    };
    for (const auto& c : casos) {
        // Two separate objects, because one keeps its computed results: asking the same object
        // twice could return the first answer and prove nothing about the cache.
        TQuaOpcions model(dates_.get(), &c.opcions, grups_.get());
        TQuaOpcions op(dates_.get(), &c.opcions, grups_.get());
        TQuaEfectius cache(grups_.get());
        const QList<int> agents = op.AgentsVisibles();
        cache.Calcular(agents, dates_->Dies(), c.filtreCache);
        const QList<int> filtre = op.FiltreTorns() ? op.Filtre(QChar('T')) : QList<int>();
        // A cache serves if it was filled with the same shift filter or with none. One filled with
        // N alone covers neither question when the options have no filter, so that case expects
        // false.
        EXPECT_EQ(cache.Cobreix(agents, dates_->Dies(), filtre) || cache.Cobreix(agents, dates_->Dies()), c.deLaCache)
            << c.nom;
        EXPECT_EQ(op.TornsVisibles(*dates_, &cache), model.TornsVisibles()) << c.nom;
    }
}

// The cache knows what its last computation filed, until the model changes,
// an agent is dropped or a cell edited.
TEST_P(OpcionsModel, CacheCoverageOfAgentsAndDays) {
    EstablirAra(dia(2026, 3, 20));
    TQuaEfectius cache(grups_.get());
    const QList<int> dies = dates_->Dies();
    cache.Calcular({A1, A2, A3}, dies);
    // Coverage holds for a subset in another order: here two of the three agents and 3 to 5 March.
    EXPECT_TRUE(cache.Cobreix({A3, A1}, dies.mid(2, 3)));
    EXPECT_FALSE(cache.Cobreix({A1, A4}, dies));
    EXPECT_FALSE(cache.Cobreix({A1}, {dies.first() - 1}));
    // An unfiltered computation does not count as covering a filtered question; the filters must
    // match, apart from order and repeats, as N, M, N and M, N show below.
    EXPECT_FALSE(cache.Cobreix({A1}, dies, {N}));
    // Editing one cell ends the coverage of that agent for the period but leaves the other agents
    // covered.
    cache.PosarTornsDia(A2, dies.first(), {N});
    EXPECT_FALSE(cache.Cobreix({A2}, dies));
    EXPECT_TRUE(cache.Cobreix({A1, A3}, dies));
    cache.Esborrar(A3);
    EXPECT_FALSE(cache.Cobreix({A3}, dies));
    EstablirAra(dia(2026, 3, 20) + 0.1);
    grups_->MarcarCanvi();
    EXPECT_FALSE(cache.Cobreix({A1}, dies));
    cache.Calcular({A1}, dies, {N, M, N});
    EXPECT_TRUE(cache.Cobreix({A1}, dies, {M, N}));
    // A computation made with the last argument true is not reported as coverage, even for the
    // same agent and days.
    cache.Calcular({A1}, dies, {}, true);
    EXPECT_FALSE(cache.Cobreix({A1}, dies));
}

TEST_P(OpcionsModel, ResultsKeptUntilOptionsDaysOrModelChange) {
    EstablirAra(dia(2026, 3, 20));
    TQuaOpcions op(dates_.get(), nullptr, grups_.get());
    EXPECT_EQ(op.AgentsVisibles(), (QList<int>{A1, A2, A3, A4}));
    // Computed once per change: a change that does not move the model's
    // stamp is not seen until it moves.
    grups_->Agents()->Treure(A4);
    EXPECT_EQ(op.AgentsVisibles(), (QList<int>{A1, A2, A3, A4}));
    EstablirAra(dia(2026, 3, 20) + 0.1);
    grups_->MarcarCanvi();
    EXPECT_EQ(op.AgentsVisibles(), (QList<int>{A1, A2, A3}));
    op.SetAgentsBuits(true);
    EXPECT_EQ(op.AgentsVisibles(), (QList<int>{A1, A2, A3}));
    EstablirAra(dia(2026, 3, 21));
    // Removing the agent through the model is seen without a call to MarcarCanvi, unlike the
    // removal through the agent list above.
    grups_->TreureAgent(A1);
    EXPECT_EQ(op.AgentsVisibles(), (QList<int>{A2, A3}));
    EXPECT_EQ(op.TornsVisibles(), (QList<int>{G1, G2}));
    // Days before every assignment.
    dates_->PosarData("I", dia(2026, 1, 20));
    // The first day has to be moved before the last. With the period still starting on 1 March, a
    // last day of 31 January would lie before it and be replaced by 31 March, one month on less a
    // day.
    dates_->PosarData("F", dia(2026, 1, 31));
    EXPECT_TRUE(op.AgentsVisibles().isEmpty());
    EXPECT_TRUE(op.TornsVisibles().isEmpty());
}

TEST_P(OpcionsModel, TwoChangesWithinOneClockTickAreBothSeen) {
    EstablirAra(dia(2026, 3, 20));
    TQuaOpcions op(dates_.get(), nullptr, grups_.get());
    grups_->Agents()->Treure(A4);
    grups_->MarcarCanvi();
    // This read is needed between the two changes: it leaves a kept result that the second change
    // must make stale.
    EXPECT_EQ(op.AgentsVisibles(), (QList<int>{A1, A2, A3}));
    // Same moment: the stamp stays, the revision moves.
    grups_->Agents()->Treure(A3);
    grups_->MarcarCanvi();
    EXPECT_EQ(op.AgentsVisibles(), (QList<int>{A1, A2}));
}

}  // namespace

MORV_PROVA_ROSTER(OpcionsModel);
