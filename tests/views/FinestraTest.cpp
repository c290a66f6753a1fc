// The roster window on the shipped database: opening, closing and its saved
// state, when the grid rebuilds, the filter bar, the grid's days, rows,
// sorting, grouping and painting, the selection, and direct assignment.
#include "ProvaQuadrant.h"

#include "common/ConnexioBD.h"
#include "controls/Colors.h"
#include "data/Literals.h"
#include "data/TaulaCfg.h"
#include "roster/Agents.h"
#include "roster/Grups.h"
#include "roster/QuaAsg.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "roster/QuaSeleccio.h"
#include "views/CapcaleraGraella.h"
#include "views/DelegatGraella.h"
#include "views/Efectius2.h"
#include "views/GraellaQuadrant.h"
#include "views/ModelGraella.h"
#include "RevisorModel.h"
#include "support/UiRegistrada.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

namespace {
// Turns a calendar date into the whole day number that the grid's columns and the assignment calls
// work with; the cast drops any time of day.
int dia(int a, int m, int d) { return int(DataHora(QDate(a, m, d))); }

// Returns the id of the first shift with this abbreviation, or 0 when there is none. The tests use
// the result without checking it, so the shipped roster must hold the abbreviations they ask for.
int tornPerAlt(TGrups* g, const QString& alt) {
    for (int i = 0; i < g->Torns()->count(); ++i)
        if (g->Torns()->at(i)->TorAlt == alt) return g->Torns()->at(i)->TorId;
    return 0;
}

int filaAgent(TModelGraella* m, int agent) {
    for (int f = 0; f < m->rowCount(); ++f)
        if (m->Clau(f) && m->Clau(f)->agent == agent) return f;
    return -1;
}

// The colour at a point of a cell of the grid's picture.
QColor punt(TGraellaQuadrant* g, const QImage& img, int fila, int columna, int dx, double fraccio) {
    // visualRect answers in viewport coordinates, while the picture comes from grabbing the whole
    // grid with its frame and headers. The point is therefore mapped to the grid before the pixel
    // is read. The height is given as a fraction, so it does not depend on the row height.
    const QRect r = g->visualRect(g->model()->index(fila, columna));
    const QPoint p = g->viewport()->mapTo(g, QPoint(r.left() + dx, r.top() + int(r.height() * fraccio)));
    return img.pixelColor(p);
}
}  // namespace

using FinestraQuadrant = ProvaFinestraQuadrant;

// The parameter is the database type, handed to the base fixture through tipus. The base is a
// fixture without parameters, which the TEST_F cases use as it is, so the parameter interface is
// added here.
class AssignacioDirecta : public ProvaFinestraQuadrant, public testing::WithParamInterface<int> {
protected:
    int tipus() const override { return GetParam(); }
};

// The numbering turn is a server lock: on MariaDB only.
class TornAssignacioDirecta : public ProvaFinestraQuadrant {
protected:
    int tipus() const override { return BD_MYSQL; }
};

TEST_F(FinestraQuadrant, OpensOnceAndClosesOnlyWhenAllowed) {
    TEfectius2* w = obrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->property("Tag").toInt(), TagQuadrant);
    EXPECT_EQ(principal_.ocupat, 0);
    // The window is found by its Tag, so opening again must leave the same object in place and
    // mostrats at 1.
    ObrirQuadrant();
    EXPECT_EQ(principal_.BuscarFillMDI(TagQuadrant), w) << "a second call only raises";
    EXPECT_EQ(principal_.mostrats, 1);
    EXPECT_EQ(w->VistaActual(), TEfectius2::VistaGraella);
    DesarPantalla(w, QStringLiteral("quadrant_obert"));

    // close returns false when the window refuses the close event, and the window then stays
    // visible. Setting permes is the one thing changed before the second attempt, which succeeds
    // and takes the tab away.
    EXPECT_FALSE(w->close()) << "refused while the main window does not allow it";
    EXPECT_TRUE(w->isVisible());
    principal_.permes = true;
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(principal_.pestanyesTretes.contains(TagQuadrant));
    // The user's name is replaced by the host for "super" and empty names.
    EXPECT_EQ(UsuariEstat(QStringLiteral("super")), QStringLiteral("ESTACIO1"));
    EXPECT_EQ(UsuariEstat(QString()), QStringLiteral("ESTACIO1"));
    EXPECT_EQ(UsuariEstat(QStringLiteral("anna")), QStringLiteral("anna"));
}

// Walks the stored rows through four openings: with ESTAT2 present, after a close that keeps it,
// after a close that removes it, and with damaged contents. The rows are kept under ESTACIO1, the
// name UsuariEstat gives for "super" and for an empty user.
TEST_F(FinestraQuadrant, SavedState) {
    // RECEST off at closing removes ESTAT2; the other rows stay but are not read.
    ASSERT_EQ(DesarConfUsuari(ConfQuadrant, QStringLiteral("ESTAT2"), QStringLiteral("ESTACIO1"), {}, QStringLiteral("1")),
              TResultatCanvi::Desat);
    // The options are one text with # between the entries. COLNOM=1 means that the name column is
    // hidden, as the ColumnaVisible check below shows.
    ASSERT_EQ(DesarConfUsuari(ConfQuadrant, QStringLiteral("OPCIONS"), QStringLiteral("ESTACIO1"), {},
                              QStringLiteral("COLNOM=1#AJUDIM=3")), TResultatCanvi::Desat);
    ASSERT_EQ(DesarConfUsuari(ConfQuadrant, QStringLiteral("OPCTORNS"), QStringLiteral("ESTACIO1"), {}, QStringLiteral("X=1")),
              TResultatCanvi::Desat);
    TEfectius2* w = obrir();
    EXPECT_TRUE(w->RecordarEstat());
    EXPECT_TRUE(w->Opcions()->RECEST);
    EXPECT_EQ(w->Opcions()->AjuDim(), 3);
    EXPECT_FALSE(w->Opcions()->ColumnaVisible(QLatin1Char('N')));
    // RECEST on: written again; the never-opened shifts view keeps what it stored.
    tancar();
    EXPECT_EQ(estat(QStringLiteral("ESTAT2")), QStringLiteral("1"));
    EXPECT_EQ(estat(QStringLiteral("OPCTORNS")), QStringLiteral("X=1"));
    EXPECT_TRUE(estat(QStringLiteral("OPCIONS")).contains(QStringLiteral("AJUDIM=3")));
    EXPECT_TRUE(estat(QStringLiteral("OPCPERIODE")).contains(QStringLiteral("DATINI=")));

    w = obrir();
    // Turning the option off changes nothing stored yet; the row goes when the window closes. The
    // OPCIONS row stays behind with its AJUDIM=3, which makes the 0 read after the next opening a
    // proof that the row was ignored.
    w->Opcions()->RECEST = false;
    tancar();
    EXPECT_FALSE(teEstat(QStringLiteral("ESTAT2")));
    EXPECT_TRUE(teEstat(QStringLiteral("OPCIONS")));
    w = obrir();
    EXPECT_FALSE(w->RecordarEstat());
    EXPECT_EQ(w->Opcions()->AjuDim(), 0) << "defaults while ESTAT2 is absent";
    tancar();

    // Damaged stored options and periods give the defaults.
    ASSERT_EQ(DesarConfUsuari(ConfQuadrant, QStringLiteral("ESTAT2"), QStringLiteral("ESTACIO1"), {}, QStringLiteral("1")),
              TResultatCanvi::Desat);
    // ESTAT2 is back, so these rows are read this time. The text mixes empty entries, an entry
    // with no key, a fit mode that is no number and an agent list that is no list of ids; the fit
    // mode must come out as 0.
    ASSERT_EQ(DesarConfUsuari(ConfQuadrant, QStringLiteral("OPCIONS"), QStringLiteral("ESTACIO1"), {},
                              QStringLiteral("###=#AJUDIM=x#FILAGE=a;b")), TResultatCanvi::Desat);
    // Neither date can be read, 7 is no step and -4 is no limit. The period then comes out as 1 to
    // 31 March 2026 with the month step, which gives the grid its 31 days.
    ASSERT_EQ(DesarConfUsuari(ConfQuadrant, QStringLiteral("OPCPERIODE"), QStringLiteral("ESTACIO1"), {},
                              QStringLiteral("DATINI=xx#DATFIN=99/99/9999#DATINC=7#DATLIM=-4")), TResultatCanvi::Desat);
    w = obrir();
    EXPECT_EQ(aQDate(w->Periode()->Primer()), QDate(2026, 3, 1));
    EXPECT_EQ(aQDate(w->Periode()->Darrer()), QDate(2026, 3, 31));
    EXPECT_EQ(w->Periode()->Pas(), TQuaOpcDat::PasMes);
    EXPECT_EQ(w->Opcions()->AjuDim(), 0);
    EXPECT_EQ(w->ModelGraella()->NombreDies(), 31);
}

// Reconstruccions counts the grid's rebuilds and serves as the measure all through: 1 from
// opening, 2 after the model's stamp moves, 3 after the agent filter. Activations and view changes
// in between must not add to it.
TEST_F(FinestraQuadrant, RebuildsOnlyOnChangeAndShowsTheFilterBar) {
    TEfectius2* w = obrir();
    ASSERT_EQ(w->Reconstruccions(), 1);
    w->FormActivate();
    w->SeleccionarVista(TEfectius2::VistaTotals);
    EXPECT_EQ(w->VistaActual(), TEfectius2::VistaTotals);
    w->SeleccionarVista(TEfectius2::VistaGraella);
    EXPECT_EQ(w->Reconstruccions(), 1) << "nothing changed";
    // A view id outside 1 to 7 changes nothing.
    w->MostrarVista(9);
    EXPECT_EQ(w->VistaActual(), TEfectius2::VistaGraella);
    // A record save moves the model's stamp: the next activation rebuilds.
    quadrant_.Grups()->MarcarCanvi();
    w->FormActivate();
    EXPECT_EQ(w->Reconstruccions(), 2);
    // The rebuild took up the new stamp, so a second activation finds nothing to do.
    w->FormActivate();
    EXPECT_EQ(w->Reconstruccions(), 2);

    QWidget* barra = w->findChild<QWidget*>(QStringLiteral("PanelControls"));
    ASSERT_TRUE(barra);
    EXPECT_EQ(barra->height(), 0);
    // Taking the agent from the first row makes sure that the filter leaves a row to show.
    const int agent = w->ModelGraella()->Clau(0)->agent;
    // Setting the filter on the options does not touch the window by itself. The bar appears with
    // the next change of view, and the grid rebuilds when it is shown again.
    w->Opcions()->SetFiltre({agent}, QLatin1Char('A'));
    w->SeleccionarVista(TEfectius2::VistaTotals);
    // The maximum height is read because the window sets it directly; the real height grows only
    // once the layout has run.
    EXPECT_EQ(barra->maximumHeight(), 17);
    w->SeleccionarVista(TEfectius2::VistaGraella);
    EXPECT_EQ(barra->maximumHeight(), 17);
    EXPECT_EQ(w->Reconstruccions(), 3);
    EXPECT_EQ(w->ModelGraella()->rowCount(), 1) << "the agent filter leaves one row";
    DesarPantalla(w, QStringLiteral("quadrant_filtre"));
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("EtiqFiltreAct")), Qt::LeftButton);
    EXPECT_EQ(w->VistaActual(), TEfectius2::VistaOpcions);
    EXPECT_EQ(barra->maximumHeight(), 0) << "not on the options view";
}

TEST_F(FinestraQuadrant, DaysMonthsAndSorting) {
    TEfectius2* w = obrirMarc();
    TModelGraella* m = w->ModelGraella();
    ASSERT_EQ(m->columnCount(), 5 + 31);
    // Nobody works on the first ten days: with DIABUI only 21 columns.
    const QList<int> agents = w->Opcions()->AgentsVisibles();
    ASSERT_FALSE(agents.isEmpty());
    // A day column goes away only if no visible agent has a shift on it, so each agent's first ten
    // days are emptied. That leaves 31 - 10 = 21 day columns after the 5 fixed ones, and column 5
    // becomes 11 March.
    for (int a : agents)
        for (int d = 1; d <= 10; ++d) quadrant_.Efectius()->PosarTornsDia(a, dia(2026, 3, d), {});
    w->Opcions()->SetDiesBuits(true);
    w->OmplirGraella(false);
    EXPECT_EQ(m->columnCount(), 5 + 21);
    EXPECT_EQ(m->DiaColumna(5), dia(2026, 3, 11));
    w->Opcions()->SetDiesBuits(false);

    // Two months: two month cells, weekends red.
    w->Periode()->PosarData(QStringLiteral("I"), dia(2026, 3, 20));
    w->Periode()->PosarData(QStringLiteral("F"), dia(2026, 4, 10));
    w->PeriodeCanviat();
    // 20 to 31 March are 12 days and 1 to 10 April are 10, so 22 in all.
    ASSERT_EQ(m->NombreDies(), 22);
    int trams = 0;
    QString anterior;
    // Counts the runs of equal month names along the day columns. The comparison starts from an
    // empty text, so the first column opens a run too: one for March and one for April.
    for (int c = 5; c < m->columnCount(); ++c) {
        const QString mes = m->headerData(c, Qt::Horizontal, TModelGraella::RolMes).toString();
        if (mes != anterior) ++trams;
        anterior = mes;
    }
    EXPECT_EQ(trams, 2);
    const int dissabte = m->ColumnaDeDia(dia(2026, 3, 21));
    // 21 March 2026 is a Saturday, and the column before it is a Friday, which stays black.
    EXPECT_EQ(m->headerData(dissabte, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->headerData(dissabte - 1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(m->headerData(dissabte, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("21"));
    DesarPantalla(w->Graella(), QStringLiteral("graella_dos_mesos"));

    // Sorting by a day: shift order, the days without a shift after.
    TGrups* g = quadrant_.Grups();
    const int M = tornPerAlt(g, QStringLiteral("M")), T = tornPerAlt(g, QStringLiteral("T"));
    const int d = dia(2026, 3, 24), c = m->ColumnaDeDia(d);
    const int a0 = m->Clau(0)->agent, a1 = m->Clau(1)->agent, a2 = m->Clau(2)->agent;
    // The day is emptied for all the agents first, so the order below depends only on the three
    // that get shifts back. Row 0 gets T, row 2 gets M and row 1 gets T and M.
    for (int a : agents) quadrant_.Efectius()->PosarTornsDia(a, d, {});
    quadrant_.Efectius()->PosarTornsDia(a0, d, {T});
    quadrant_.Efectius()->PosarTornsDia(a2, d, {M});
    quadrant_.Efectius()->PosarTornsDia(a1, d, {T, M});
    // The keys are copied because sorting moves the rows, and Clau(0) would then give another
    // agent.
    const TClauEfe k0 = *m->Clau(0), k2 = *m->Clau(2), k3 = *m->Clau(3);
    // The four comparisons fix the order within a day: M comes before T, a shift comes before no
    // shift, a missing key comes after even an empty day, and two missing keys are equal.
    EXPECT_LT(CompararFiles(quadrant_.Efectius(), g->Torns(), &k2, &k0, d), 0);
    EXPECT_LT(CompararFiles(quadrant_.Efectius(), g->Torns(), &k0, &k3, d), 0);
    EXPECT_GT(CompararFiles(quadrant_.Efectius(), g->Torns(), nullptr, &k3, d), 0);
    EXPECT_EQ(CompararFiles(quadrant_.Efectius(), g->Torns(), nullptr, nullptr, d), 0);
    // Emitting the header's signal stands in for a click on the day's band. Only the first shift
    // of a day counts, so T and M together rank as T: the M row leads, then the two T rows in
    // their old order.
    emit w->Graella()->Capcalera()->ClicBandaDia(c);
    EXPECT_EQ(m->Clau(0)->agent, a2);
    EXPECT_EQ(m->Clau(1)->agent, a0) << "equal first shifts keep their order";
    EXPECT_EQ(m->Clau(2)->agent, a1);
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("1")) << "numbers follow the order";
    // A second click on the same day turns the order round. The M row ends up last of all, so the
    // agents without a shift now come before those with one.
    emit w->Graella()->Capcalera()->ClicBandaDia(c);
    EXPECT_EQ(m->Ordre(), Qt::DescendingOrder);
    EXPECT_EQ(m->Clau(m->rowCount() - 1)->agent, a2);
}

TEST_F(FinestraQuadrant, GroupingOnAndOff) {
    TEfectius2* w = obrir();
    TModelGraella* m = w->ModelGraella();
    const int files = m->rowCount();
    w->Opcions()->SetAgrupacio(TQuaOpcions::AgruparGrup);
    w->Opcions()->SetAgrupar(true);
    w->Opcions()->ActualitzarColumnes();
    // Going to the options view and back is how the window takes up changed options; the grid is
    // checked only after its return.
    w->SeleccionarVista(TEfectius2::VistaOpcions);
    w->SeleccionarVista(TEfectius2::VistaGraella);
    EXPECT_EQ(m->Agrupacio(), ColGraella::Grup);
    // Grouped, the grid keeps one fixed column, 20 wide, instead of the usual five. Row 0 is then
    // a group header, and the first agent is on row 1.
    EXPECT_EQ(w->Graella()->ColumnesFixes(), 1);
    EXPECT_EQ(w->Graella()->columnWidth(0), 20);
    EXPECT_TRUE(m->EsCapcaleraGrup(0));
    // Keys without a group (the cache's -999) match the days filed with
    // group 0: the days are painted, not greyed.
    ASSERT_TRUE(m->Clau(1));
    EXPECT_EQ(m->Clau(1)->grup, ClauBuida);
    EXPECT_FALSE(m->AltraClau(1, ColGraella::Fixes));
    EXPECT_NE(m->DiaCella(1, ColGraella::Fixes), nullptr);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(m->data(m->index(1, 0)).toString(), QString()) << "no numbers while grouped";
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("PanelPlegar"))->isVisibleTo(w));
    DesarPantalla(w->Graella(), QStringLiteral("graella_agrupada"));

    w->Opcions()->SetAgrupar(false);
    w->Opcions()->ActualitzarColumnes();
    w->SeleccionarVista(TEfectius2::VistaOpcions);
    w->SeleccionarVista(TEfectius2::VistaGraella);
    EXPECT_EQ(m->Agrupacio(), 0);
    EXPECT_EQ(w->Graella()->ColumnesFixes(), 5);
    // The same number of rows as before grouping shows that the group headers are gone and no
    // agent was lost.
    EXPECT_EQ(m->rowCount(), files);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("1"));
}

TEST_F(FinestraQuadrant, PaintsBandsShadesWeekendsAndShrinksAbbreviations) {
    TEfectius2* w = obrirMarc();
    TModelGraella* m = w->ModelGraella();
    TGrups* g = quadrant_.Grups();
    const int M = tornPerAlt(g, QStringLiteral("M")), T = tornPerAlt(g, QStringLiteral("T")),
              N = tornPerAlt(g, QStringLiteral("N")), D = tornPerAlt(g, QStringLiteral("D"));
    const int a = m->Clau(0)->agent;
    const int dimarts = dia(2026, 3, 17), dissabte = dia(2026, 3, 21), dilluns = dia(2026, 3, 16);
    // The days and colours are set before the grid is rebuilt and grabbed, since the picture shows
    // the state at that moment. T turns white for the Saturday check and so is white in Tuesday's
    // middle band too; the band is compared with the shift's current colour and still matches.
    quadrant_.Efectius()->PosarTornsDia(a, dimarts, {M, T, N});
    g->Torn(D)->TorCol = 0;
    quadrant_.Efectius()->PosarTornsDia(a, dilluns, {D});
    g->Torn(T)->TorCol = Colors::clWhite;
    quadrant_.Efectius()->PosarTornsDia(a, dissabte, {T});
    w->Opcions()->SetOmbrejarColumnes(true);
    w->SeleccionarVista(TEfectius2::VistaOpcions);
    w->SeleccionarVista(TEfectius2::VistaGraella);
    TGraellaQuadrant* graella = w->Graella();
    const QImage img = graella->grab().toImage();
    img.save(QCoreApplication::applicationDirPath() + QStringLiteral("/../screens/graella_bandes.png"));
    const int cDimarts = m->ColumnaDeDia(dimarts);
    // Three bands of a third each, in the day's order.
    EXPECT_EQ(punt(graella, img, 0, cDimarts, 3, 1.0 / 6), aQColor(g->Torn(M)->TorCol));
    EXPECT_EQ(punt(graella, img, 0, cDimarts, 3, 0.5), aQColor(g->Torn(T)->TorCol));
    EXPECT_EQ(punt(graella, img, 0, cDimarts, 3, 5.0 / 6), aQColor(g->Torn(N)->TorCol));
    // Colour 0 is white; a white Saturday is shaded to $BFBFBF.
    EXPECT_EQ(punt(graella, img, 0, m->ColumnaDeDia(dilluns), 3, 0.3), QColor(Qt::white));
    EXPECT_EQ(punt(graella, img, 0, m->ColumnaDeDia(dissabte), 3, 0.3), QColor(0xBF, 0xBF, 0xBF));
    // The abbreviation shrinks, never below 4 points.
    EXPECT_EQ(graella->Delegat()->MidaAbreviatura(QStringLiteral("M"), 60, 40), 10);
    EXPECT_EQ(graella->Delegat()->MidaAbreviatura(QStringLiteral("MMMMMMMMMM"), 20, 8), 4);
    const int mitja = graella->Delegat()->MidaAbreviatura(QStringLiteral("MMM"), 28, 24);
    EXPECT_GE(mitja, 4);
    EXPECT_LE(mitja, 10);
    // Hints: the date, the agent and its shifts.
    const QString hint = m->data(m->index(0, cDimarts), Qt::ToolTipRole).toString();
    // Three shifts on that day give 1 + 1 + 3 = 5 lines.
    EXPECT_EQ(hint.split(QStringLiteral("\r\n")).size(), 5) << hint.toStdString();
}

TEST_F(FinestraQuadrant, SelectionAndPopup) {
    TEfectius2* w = obrirMarc();
    TModelGraella* m = w->ModelGraella();
    QItemSelectionModel* s = w->Graella()->selectionModel();
    // Day columns start at 5, so column 5 is 1 March and the day is the column minus 4. Row 0 gets
    // 1 to 3 March and, after a cell of another row, 5 March; row 2 gets 6 March.
    s->select(QItemSelection(m->index(0, 5), m->index(0, 7)), QItemSelectionModel::Select);
    s->select(QItemSelection(m->index(2, 10), m->index(2, 10)), QItemSelectionModel::Select);
    s->select(QItemSelection(m->index(0, 9), m->index(0, 9)), QItemSelectionModel::Select);
    std::unique_ptr<TQuaSel> sel = w->Seleccio();
    ASSERT_EQ(sel->NumAgents(), 2);
    const TPeriodes* p0 = sel->PeriodesAgent(m->Clau(0)->agent);
    ASSERT_TRUE(p0);
    // The selected cells of one agent are joined into runs of days. 4 March, in column 8, is not
    // selected, so 1 to 3 March and 5 March stay two periods.
    ASSERT_EQ(p0->count(), 2);
    EXPECT_EQ(p0->at(0).inici, dia(2026, 3, 1));
    EXPECT_EQ(p0->at(0).fi, dia(2026, 3, 3));
    EXPECT_EQ(p0->at(1).inici, dia(2026, 3, 5));
    EXPECT_TRUE(sel->EsSeleccionat(m->Clau(2)->agent, dia(2026, 3, 6)));

    // The popup: four entries, disabled until the assignment frame exists.
    int visibles = 0;
    for (QAction* a : w->MenuQua()->actions())
        if (a->isVisible()) {
            ++visibles;
            EXPECT_FALSE(a->isEnabled());
        }
    EXPECT_EQ(visibles, 4);
    // Only fixed cells selected: nothing, and no change of tab.
    s->clearSelection();
    // Columns 1 to 3 are fixed ones and stand for no day, so the selection holds no agent and the
    // TOR order leaves the view as it is.
    s->select(QItemSelection(m->index(0, 1), m->index(3, 3)), QItemSelectionModel::Select);
    EXPECT_EQ(w->Seleccio()->NumAgents(), 0);
    w->ExecutarOrdre(QStringLiteral("TOR"));
    EXPECT_EQ(w->VistaActual(), TEfectius2::VistaGraella);
}

TEST_F(FinestraQuadrant, FixedColumnsStayAtTheLeftWhenAFarDayIsClicked) {
    TEfectius2* w = obrirMarc();
    // The default window size: the days do not all fit.
    w->resize(900, 700);
    QApplication::processEvents();
    TGraellaQuadrant* g = w->Graella();
    TModelGraella* m = w->ModelGraella();
    // The fixed columns are drawn by a table view of their own with its own scroll bar, which is
    // why its position is checked apart from the grid's.
    QTableView* fixa = g->VistaFixa();
    ASSERT_GT(g->horizontalScrollBar()->maximum(), 0) << "the days overflow";
    ASSERT_GE(m->rowCount(), 4);
    const QRect zonaFixa(0, 0, g->AmpleFixes(), g->viewport()->height());
    // The area is measured from inside the frame, while grab counts from the widget's outer
    // corner, so it is shifted by the frame's width both ways.
    const auto fixes = [&] { return g->grab(zonaFixa.translated(g->frameWidth(), g->frameWidth())).toImage(); };
    // Cuts one row out of the picture. visualRect counts from the fixed view's viewport, so the
    // top is mapped to the view itself to take in the height of its header.
    const auto filaFixa = [&](const QImage& img, int fila) {
        const QRect r = fixa->visualRect(m->index(fila, ColGraella::PosCodi));
        const int dalt = fixa->viewport()->mapTo(fixa, r.topLeft()).y();
        return img.copy(0, dalt, zonaFixa.width(), r.height());
    };
    // Taken before any scrolling or clicking, as the reference for the comparison at the end.
    const QImage abans = fixes();

    // The user scrolls to the last days and clicks the last day of the first
    // row, then one more far day: the mouse on the grid's viewport.
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    const int darrera = m->columnCount() - 1;
    for (const int columna : {darrera, darrera - 3}) {
        // The cell's place is asked for again on each pass, since the click before may have
        // scrolled the grid. A centre outside the viewport would send the click to no cell.
        const QRect cella = g->visualRect(m->index(0, columna));
        ASSERT_TRUE(g->viewport()->rect().contains(cella.center()));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cella.center());
        QApplication::processEvents();
        EXPECT_EQ(g->currentIndex(), m->index(0, columna));
        EXPECT_EQ(fixa->horizontalScrollBar()->value(), 0) << "the fixed columns never scroll sideways";
        // The code column starts exactly where the number column ends, which holds only while the
        // fixed view is not shifted.
        EXPECT_EQ(fixa->columnViewportPosition(ColGraella::PosCodi), fixa->columnWidth(ColGraella::PosNumero));
    }
    DesarPantalla(w, QStringLiteral("quadrant_columnes_fixes"));
    // On the picture: number, code and name as before, in every row not clicked.
    const QImage despres = fixes();
    // Row 0 is left out because it was clicked and may be painted differently. Rows 1 to 3 are
    // compared, hence the demand for at least 4 rows above.
    for (int fila = 1; fila < 4; ++fila) EXPECT_EQ(filaFixa(despres, fila), filaFixa(abans, fila)) << "row " << fila;
    EXPECT_EQ(fixa->indexAt(QPoint(fixa->columnViewportPosition(ColGraella::PosNom) + 2, 2)).column(),
              ColGraella::PosNom);
}

TEST_F(FinestraQuadrant, HintNamesTheAgentByName) {
    TEfectius2* w = obrirMarc();
    TModelGraella* m = w->ModelGraella();
    const TAgent* a = quadrant_.Grups()->Agents()->Agent(m->Clau(0)->agent);
    ASSERT_TRUE(a);
    // The name must exist and differ from the code; otherwise a hint showing the code could pass
    // the check below.
    ASSERT_FALSE(a->nomPersona.isEmpty());
    ASSERT_NE(a->nomPersona, a->AgeCod);
    const QStringList linies =
        m->data(m->index(0, m->ColumnaDeDia(dia(2026, 3, 17))), Qt::ToolTipRole).toString().split(QStringLiteral("\r\n"));
    ASSERT_GE(linies.size(), 2);
    EXPECT_EQ(linies.at(1), a->nomPersona);
    EXPECT_EQ(linies.at(1), m->data(m->index(0, ColGraella::PosNom)).toString()) << "as the name column shows it";
}

TEST_F(FinestraQuadrant, GridModelKeepsTheItemModelRules) {
    TEfectius2* w = obrirMarc();
    TModelGraella* m = w->ModelGraella();
    // The checker is tied to the model before the first change, so that it sees each one. It
    // gathers what breaks the rules, and the single check at the end covers the whole sequence.
    TRevisorModel revisor(m);
    // Rebuilds, sorting, grouping and a cell change, as the window does them.
    w->Periode()->PosarData(QStringLiteral("F"), dia(2026, 4, 10));
    w->PeriodeCanviat();
    emit w->Graella()->Capcalera()->ClicBandaDia(m->ColumnaDeDia(dia(2026, 3, 24)));
    emit w->Graella()->Capcalera()->ClicBandaDia(ColGraella::PosNom);
    w->Opcions()->SetAgrupacio(TQuaOpcions::AgruparGrup);
    w->Opcions()->SetAgrupar(true);
    w->Opcions()->ActualitzarColumnes();
    w->SeleccionarVista(TEfectius2::VistaOpcions);
    w->SeleccionarVista(TEfectius2::VistaGraella);
    // Makes sure that grouping really took effect, as switching it off would otherwise try
    // nothing.
    ASSERT_NE(m->Agrupacio(), 0);
    w->Opcions()->SetAgrupar(false);
    w->Opcions()->ActualitzarColumnes();
    w->SeleccionarVista(TEfectius2::VistaOpcions);
    w->SeleccionarVista(TEfectius2::VistaGraella);
    m->CellaCanviada(0, ColGraella::Fixes);
    quadrant_.Grups()->MarcarCanvi();
    w->FormActivate();
    EXPECT_TRUE(revisor.Faltes().isEmpty()) << revisor.Faltes().toStdString();
}

// ---- direct assignment, on both databases ----

TEST_P(AssignacioDirecta, SavesOneDayAssignments) {
    TEfectius2* w = obrirMarc();
    TModelGraella* m = w->ModelGraella();
    TGrups* g = quadrant_.Grups();
    TQuaEfectius* e = quadrant_.Efectius();
    auto* mode = w->findChild<QCheckBox*>(QStringLiteral("CBEfeAsg"));
    auto* combo = w->findChild<QComboBox*>(QStringLiteral("ComboEfeAsg"));
    auto* doble = w->findChild<QCheckBox*>(QStringLiteral("CBDobleTorn"));
    mode->setChecked(true);
    ASSERT_GT(combo->count(), 0);
    // The sample's shifts of the week may all share a day: P may not here.
    const int M = tornPerAlt(g, QStringLiteral("M")), T = tornPerAlt(g, QStringLiteral("T")),
              N = tornPerAlt(g, QStringLiteral("N")), P = tornPerAlt(g, QStringLiteral("P"));
    g->Torn(P)->classes.clear();
    // Chooses a shift as the user would. Setting the index from code does not emit activated, so
    // the signal is invoked by hand, with the argument picking its int form. The double check is
    // set last, for the shift just chosen.
    const auto triar = [&](int torn, bool dobleTorn) {
        combo->setCurrentIndex(combo->findData(torn));
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, combo->currentIndex()));
        doble->setChecked(dobleTorn);
    };
    const auto assignacions = [&] { return comptar(QStringLiteral("SELECT COUNT(*) FROM detagecic")); };
    const auto rotacions = [&](const QString& nom) {
        return comptar(QStringLiteral("SELECT COUNT(*) FROM detrot WHERE RotNom='%1'").arg(nom));
    };
    const int a1 = m->Clau(0)->agent, a2 = m->Clau(1)->agent;
    const int d1 = dia(2026, 3, 18), d2 = dia(2026, 3, 19);
    const int f1 = 0, f2 = 1, c1 = m->ColumnaDeDia(d1), c2 = m->ColumnaDeDia(d2);
    const int inicials = assignacions();
    const int reconstruccions = w->Reconstruccions();

    // P gives the day {P}; M without double replaces it, giving {M}; T with double joins it,
    // giving {M, T}. Three clicks, three new rows.
    triar(P, false);
    w->GraellaClickCell(f1, c1);
    EXPECT_EQ(e->Dia(a1, d1)->LlistaTorns(), QList<int>{P});
    triar(M, false);
    w->GraellaClickCell(f1, c1);
    triar(T, true);
    EXPECT_TRUE(doble->isVisibleTo(w)) << "T may share a day";
    w->GraellaClickCell(f1, c1);
    EXPECT_EQ(e->Dia(a1, d1)->LlistaTorns(), (QList<int>{M, T})) << "a sharing shift with double adds";
    EXPECT_EQ(assignacions(), inicials + 3);
    // Two shifts replaced by one; a repeated click saves nothing.
    triar(P, false);
    EXPECT_FALSE(doble->isVisibleTo(w)) << "P may not share a day";
    w->GraellaClickCell(f1, c1);
    EXPECT_EQ(e->Dia(a1, d1)->LlistaTorns(), QList<int>{P});
    EXPECT_EQ(assignacions(), inicials + 4);
    w->GraellaClickCell(f1, c1);
    EXPECT_EQ(assignacions(), inicials + 4);
    // Two agents share one rotation.
    triar(P, false);
    w->GraellaClickCell(f2, c2);
    triar(M, false);
    w->GraellaClickCell(f2, c2);
    triar(T, true);
    // A cell is selected on purpose before the click, so that the empty selection checked further
    // down is the click's doing.
    w->Graella()->selectionModel()->select(m->index(3, 8), QItemSelectionModel::Select);
    w->GraellaClickCell(f2, c2);
    EXPECT_EQ(e->Dia(a2, d2)->LlistaTorns(), (QList<int>{M, T}));
    const QString nomMT = QStringLiteral("CIC_") + g->Torn(M)->TorAlt + QStringLiteral("_") + g->Torn(T)->TorAlt;
    // The first agent's day already needed a rotation of M and T, so the second agent's must find
    // that one instead of storing another of the same name.
    EXPECT_EQ(rotacions(nomMT), 1);
    // Our own saves refill nothing.
    w->FormActivate();
    EXPECT_EQ(w->Reconstruccions(), reconstruccions);

    // After a click the focus is on the code cell and nothing is selected.
    // The refocus waits 100 ms; a busy machine may take longer to get there.
    const auto enfocat = [&] {
        return w->Graella()->selectionModel()->selectedIndexes().isEmpty() &&
               w->Graella()->currentIndex() == m->index(f2, ColGraella::PosCodi);
    };
    // Polls up to 100 times with 50 ms between, about 5 seconds, and stops as soon as the focus
    // has arrived. The checks after the loop then say which half failed.
    for (int i = 0; i < 100 && !enfocat(); ++i) QTest::qWait(50);
    EXPECT_TRUE(w->Graella()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(w->Graella()->currentIndex(), m->index(f2, ColGraella::PosCodi));
    DesarPantalla(w, QStringLiteral("quadrant_assignacio_directa"));

    // The cell survives a reload of the model's cache from the stored assignments.
    g->MarcarCanvi();
    w->FormActivate();
    EXPECT_EQ(w->Reconstruccions(), reconstruccions + 1);
    EXPECT_EQ(e->Dia(a1, d1)->LlistaTorns(), QList<int>{P});
    EXPECT_EQ(e->Dia(a2, d2)->LlistaTorns(), (QList<int>{M, T}));

    // A save made to fail leaves database, model and cell as they were.
    if (tipus() == BD_SQLITE)
        exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON detagecic BEGIN SELECT RAISE(ABORT, 'prova'); END"));
    else
        exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON detagecic FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'prova'"));
    // Counted with the trigger in place and before the failing click, so any row left behind by a
    // half-done save would show.
    const int abans = assignacions();
    const QString nomN = QStringLiteral("CIC_") + g->Torn(N)->TorAlt;
    ASSERT_EQ(rotacions(nomN), 0);
    // The sample gives every shift its own rotation: forget N's here, so the
    // click has to make one.
    if (TRotacio* propia = g->Cicles()->Rotacions(ModulTorns)->TrobarPerTorns({N}))
        g->Cicles()->Rotacions(ModulTorns)->Treure(propia->RotId);
    ASSERT_EQ(g->Cicles()->Rotacions(ModulTorns)->TrobarPerTorns({N}), nullptr);
    triar(N, false);
    // When the user is told that the day stays as it was, the cell shows it so.
    struct UiCella : testdb::UiRegistrada {
        std::function<void()> alMissatge;
        void missatge(const QString& text) override {
            UiRegistrada::missatge(text);
            if (alMissatge) alMissatge();
        }
    } ui;
    QList<QList<int>> alMissatge;
    ui.alMissatge = [&] {
        alMissatge << e->Dia(a1, d1)->LlistaTorns();
        DesarPantalla(w, QStringLiteral("quadrant_assignacio_no_desada"));
    };
    context_.posarUi(&ui);
    w->GraellaClickCell(f1, c1);
    // The replacement lives on the test's stack, so it is taken out of the context as soon as the
    // click is over.
    context_.posarUi(nullptr);
    EXPECT_EQ(ui.missatges, QStringList{TextLiteral(LiteralAssignacioNoDesada)});
    EXPECT_EQ(alMissatge, QList<QList<int>>{QList<int>{P}});
    EXPECT_EQ(assignacions(), abans);
    EXPECT_EQ(rotacions(nomN), 0);
    EXPECT_EQ(g->Cicles()->Rotacions(ModulTorns)->TrobarPerTorns({N}), nullptr) << "the rotation left the model";
    EXPECT_EQ(e->Dia(a1, d1)->LlistaTorns(), QList<int>{P});
    // The next click starts from the day as it stands.
    exec(QStringLiteral("DROP TRIGGER falla"));
    // N is still the chosen shift, so the same click is simply repeated. It makes the rotation
    // again, stores one assignment and replaces P.
    w->GraellaClickCell(f1, c1);
    EXPECT_EQ(e->Dia(a1, d1)->LlistaTorns(), QList<int>{N});
    EXPECT_EQ(assignacions(), abans + 1);
    EXPECT_EQ(rotacions(nomN), 1);
}

INSTANTIATE_TEST_SUITE_P(Bd, AssignacioDirecta, testing::Values(int(BD_SQLITE), int(BD_MYSQL)), nomTipus);

// A second connection holds the server lock while the window's click runs on the main thread. The
// click must block until the lock is released and then save normally.
TEST_F(TornAssignacioDirecta, TakesTheNumberingTurnBeforeItsChange) {
    TEfectius2* w = obrirMarc();
    TModelGraella* m = w->ModelGraella();
    TGrups* g = quadrant_.Grups();
    auto* combo = w->findChild<QComboBox*>(QStringLiteral("ComboEfeAsg"));
    w->findChild<QCheckBox*>(QStringLiteral("CBEfeAsg"))->setChecked(true);
    const int P = tornPerAlt(g, QStringLiteral("P"));
    g->Torn(P)->classes.clear();  // a shift that replaces the day's
    combo->setCurrentIndex(combo->findData(P));
    QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, combo->currentIndex()));
    const int d = dia(2026, 3, 18), c = m->ColumnaDeDia(d), a = m->Clau(0)->agent;
    // If the day already held just P, the click would save nothing and never ask for the turn.
    ASSERT_NE(quadrant_.Efectius()->Dia(a, d)->LlistaTorns(), QList<int>{P});
    const int abans = comptar(QStringLiteral("SELECT COUNT(*) FROM detagecic"));
    // The id lets the other thread find this connection in the server's process list, so comptar
    // has to run on the same connection as the window's saves.
    const int nostra = comptar(QStringLiteral("SELECT CONNECTION_ID()"));

    // Another workstation holds the turn while it saves; it lets go once it
    // sees this window's connection waiting for it (or after half a minute).
    const QString torn = QStringLiteral("CONCAT('morvalitren_num_', MD5(COALESCE(DATABASE(), '')))");
    // Both values cross the threads. pres is 0 while undecided, 1 once the lock is held and -1 if
    // it could not be had.
    std::atomic<int> pres{0};
    std::atomic<bool> esperava{false};
    std::unique_ptr<QThread> altra(QThread::create([&] {
        // A lock belongs to one connection and Qt allows a connection to be used only in the
        // thread that made it, so the thread opens its own.
        auto connexio = base_->connect();
        QSqlQuery q(connexio->bd());
        pres = q.exec(QStringLiteral("SELECT GET_LOCK(%1, 5)").arg(torn)) && q.next() && q.value(0).toInt() == 1 ? 1 : -1;
        if (pres < 0) return;
        // 600 turns of 50 ms make the half minute. The limit lets the lock go even if the click
        // never waits, so the test then fails instead of hanging.
        for (int i = 0; i < 600 && !esperava; ++i) {
            QSqlQuery p(connexio->bd());
            // The statement a connection is running appears in INFO, so a match means that the
            // window is at its own GET_LOCK. QString::arg replaces only %1 and leaves both percent
            // signs, which LIKE reads like a single one.
            if (p.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                      "WHERE ID=%1 AND INFO LIKE 'SELECT GET_LOCK(%%'")
                           .arg(nostra)) &&
                p.next() && p.value(0).toInt() > 0)
                esperava = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        q.exec(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(torn));
    }));
    altra->start();
    while (pres == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The click may start only once the lock is surely held; earlier it could take the turn first
    // and never wait.
    ASSERT_EQ(pres, 1);
    w->GraellaClickCell(0, c);
    // The thread is joined before esperava is read, so its result is final and its connection is
    // no longer in use.
    altra->wait();
    EXPECT_TRUE(esperava) << "the click waited for the turn before its change";
    EXPECT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM detagecic")), abans + 1) << "and then saved";
    EXPECT_EQ(quadrant_.Efectius()->Dia(a, d)->LlistaTorns(), QList<int>{P});
}
