// The four analysis views over a small roster in a real database, through
// the real staffing cache, rendered offscreen.
#include "VistesProva.h"
#include "RevisorModel.h"

#include "controls/Arbres.h"
#include "roster/QuaDisponibilitat.h"
#include "views/FQuaOpcHoresDia.h"
#include "views/QuaHores.h"
#include "views/QuaResum.h"
#include "views/QuaTorns.h"
#include "views/QuaTotals2.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimeEdit>

namespace {

using VistaResum = ProvaVistes;
using VistaTorns = ProvaVistes;
using VistaTotals = ProvaVistes;
using VistaHores = ProvaVistes;

// The texts of a column's top-level rows.
QStringList columna(TModelVista* m, int c, const QModelIndex& pare = {}) {
    QStringList r;
    for (int i = 0; i < m->rowCount(pare); ++i) r << m->index(i, c, pare).data().toString();
    return r;
}

int columnaDia(TAuxVArbre& aux, int d) { return aux.ColumnaPerTag(d); }

void mostrar(QWidget* w) {
    w->resize(1100, 420);
    w->show();
    QApplication::processEvents();
}

TEST_P(VistaResum, OwnPeriodListsItsOwnAgentsWithTheirCounts) {
    const QStringList feb{"DATINI=01/02/2026", "DATFIN=28/02/2026"};
    TFQuaResum v(entorn_, &feb, *periode_);
    v.Actualitzar(cache_.get());
    mostrar(&v);
    desar(&v, "resum");
    TAuxVArbre& aux = v.Aux();
    const int codi = aux.ColumnaPerTag(TagsVista::Agent);
    // A5 left on 1 March: the window's period does not show it, this one does.
    EXPECT_FALSE(opcions_->AgentsVisibles().contains(A5));
    EXPECT_EQ(columna(v.Model(), codi), QStringList({"A1", "A2", "A3", "A4", "A5", "A6", "A7"}));
    EXPECT_EQ(columna(v.Model(), 0), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    // Columns: the three classes, then the total-class shifts worked (G3 is not).
    QStringList titols;
    for (const TColumnaVista& c : v.Model()->Columnes())
        if (c.tag > 0) titols << c.titol;
    EXPECT_EQ(titols, QStringList({"C201", "C202", "C203", "G1", "G2"}));
    const auto cella = [&](int fila, const QString& titol) {
        for (int c = 0; c < v.Model()->NombreColumnes(); ++c)
            if (v.Model()->Columna(c).titol == titol && v.Model()->Columna(c).tag > 0) return v.TextCella(fila, c);
        return QStringLiteral("?");
    };
    struct Cas {
        int fila;
        const char* columna;
        const char* hores;
        const char* comptes;
    } casos[] = {
        {4, "C202", "28", "28"},      // A5: M every day of February
        {2, "C201", "336:00", "28"},  // A3: the total class in hours
        {2, "G1", "224:00", "28"},    {2, "G2", "112:00", "28"},
        {1, "C203", "14", "14"},      // A2: N every other day, a count in both modes
        {3, "G1", "0", "0"},          // A4: nothing
    };
    for (const Cas& c : casos) EXPECT_EQ(cella(c.fila, c.columna), c.hores) << c.fila << c.columna;
    v.RBNom()->setChecked(true);
    for (const Cas& c : casos) EXPECT_EQ(cella(c.fila, c.columna), c.comptes) << c.fila << c.columna;
    // Colours: the shift's in its column, the fixed columns' own.
    const int g1 = [&] {
        for (int c = 0; c < v.Model()->NombreColumnes(); ++c)
            if (v.Model()->Columna(c).titol == "G1") return c;
        return -1;
    }();
    EXPECT_EQ(v.FonsCella(0, g1), aQColor(0x40C0FF));
    EXPECT_EQ(v.FonsCella(0, codi), aQColor(0x00FAFAFA));
    // Double clicks: only the agent column opens a card.
    QList<int> oberts;
    TEntornVistes e = entorn_;
    e.obrirAgent = [&](int a, QWidget*) { oberts << a; };
    TFQuaResum v2(e, &feb, *periode_);
    v2.Actualitzar(cache_.get());
    v2.DobleClic(4, aux.ColumnaPerTag(TagsVista::Nom));
    v2.DobleClic(4, g1);
    v2.DobleClic(4, codi);
    EXPECT_EQ(oberts, QList<int>{A5});
    EXPECT_EQ(v.OpcionsPeriode().filter("DATINI").value(0), "DATINI=01/02/2026");
}

TEST_P(VistaResum, ShiftFilterSortingAndRebuildOnlyOnChange) {
    const QStringList setmana{"DATINI=01/02/2026", "DATFIN=06/02/2026"};
    TFQuaResum v(entorn_, &setmana, *periode_);
    TRevisorModel revisor(v.Model());
    v.Actualitzar(cache_.get());
    v.Actualitzar(cache_.get());
    EXPECT_EQ(v.Reconstruccions(), 1);
    // Sort by code: descending on the second click, then the name column.
    const int codi = v.Aux().ColumnaPerTag(TagsVista::Agent);
    v.Aux().CanviarOrdre(codi);
    v.Aux().CanviarOrdre(codi);
    EXPECT_EQ(columna(v.Model(), codi).first(), "A7");
    // Hiding the name column needs no rebuild.
    opcions_->SetColumnaVisible(false, QChar('N'));
    v.Actualitzar(cache_.get());
    EXPECT_EQ(v.Reconstruccions(), 1);
    EXPECT_TRUE(v.VArbre()->header()->isSectionHidden(v.Aux().ColumnaPerTag(TagsVista::Nom)));
    // The shift filter: only N's class and N; only A2 works it.
    opcions_->SetFiltre({N}, QChar('T'));
    v.Actualitzar(cache_.get());
    EXPECT_EQ(v.Reconstruccions(), 2);
    QStringList titols;
    for (const TColumnaVista& c : v.Model()->Columnes())
        if (c.tag > 0) titols << c.titol;
    EXPECT_EQ(titols, QStringList({"C203", "N"}));
    EXPECT_EQ(columna(v.Model(), codi), QStringList({"A2"}));
    EXPECT_EQ(v.TextCella(0, v.Model()->NombreColumnes() - 2), "24:00");
    v.RBNom()->setChecked(true);
    EXPECT_EQ(v.TextCella(0, v.Model()->NombreColumnes() - 2), "3");
    EXPECT_TRUE(revisor.Faltes().isEmpty()) << revisor.Faltes().toStdString();
}

TEST_P(VistaTorns, RowsPerShiftAndAgentsPerDay) {
    const QStringList feb{"DATINI=01/02/2026", "DATFIN=28/02/2026"};
    TFQuaTorns v(entorn_, &feb);
    v.Actualitzar(cache_.get());
    mostrar(&v);
    desar(&v, "torns");
    TModelVista* m = v.Model();
    EXPECT_EQ(columna(m, 0), QStringList({"M", "N", "G1", "G2", ""}));
    const QModelIndex fM = m->index(0, 0);
    const int d5 = columnaDia(v.Aux(), dia(2026, 2, 5)), d15 = columnaDia(v.Aux(), dia(2026, 2, 15));
    EXPECT_EQ(m->index(0, d5).data().toString(), "2");
    EXPECT_EQ(m->index(0, d15).data().toString(), "4");
    EXPECT_EQ(m->rowCount(fM), 4);
    EXPECT_EQ(columna(m, d5, fM), QStringList({"A1", "A5", "", ""}));
    EXPECT_EQ(columna(m, d15, fM), QStringList({"A1", "A5", "A6", "A7"}));
    EXPECT_TRUE(v.VArbre()->isExpanded(fM));
    // Colours: the shift's, lighter on child rows; the no-shift row white.
    EXPECT_EQ(m->index(0, d5).data(Qt::BackgroundRole).value<QColor>(), aQColor(0x80FF80));
    EXPECT_EQ(m->index(0, d5, fM).data(Qt::BackgroundRole).value<QColor>(), aQColor(0xA0FFA0));
    const auto pixel = [&](const QModelIndex& i) {
        const QImage img = v.VArbre()->viewport()->grab().toImage();
        const QRect r = v.VArbre()->visualRect(i);
        return img.pixelColor(r.left() + 3, r.top() + 3);
    };
    EXPECT_EQ(pixel(m->index(0, d5)), aQColor(0x80FF80));
    EXPECT_EQ(pixel(m->index(0, d5, fM)), aQColor(0xA0FFA0));
    const QModelIndex sense = m->index(4, 0);
    EXPECT_EQ(m->index(4, d5).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(m->rowCount(sense), 4);  // A4; A2 on its free days; A6 and A7 before 10 February
    // The header: the month ends are separated and captioned.
    EXPECT_EQ(v.FinsMes(), QList<int>({dia(2026, 2, 28)}));
}

// Answers as the roster model does and counts the agents it resolves.
class ModelComptat final : public TModelQuadrant {
public:
    explicit ModelComptat(TModelQuadrant* m) : m_(m) {}
    const TLlistaTorns* Torns() const override { return m_->Torns(); }
    TDateTime DarrerCanvi() const override { return m_->DarrerCanvi(); }
    quint64 Revisio() const override { return m_->Revisio(); }
    QList<int> AgentsActiusDates(TDateTime a, TDateTime b) override { return m_->AgentsActiusDates(a, b); }
    QList<int> AgentsActiusDies(const QList<int>& d) override { return m_->AgentsActiusDies(d); }
    QList<int> DiesCalendari(int c, TDateTime a, TDateTime b) override { return m_->DiesCalendari(c, a, b); }
    TDiesTorns TornsAgentPeriodes(int agent, bool buits, const QList<int>& dies, int modul) override {
        ++resolts;
        return m_->TornsAgentPeriodes(agent, buits, dies, modul);
    }
    int resolts = 0;

private:
    TModelQuadrant* m_;
};

TEST_P(VistaTorns, AViewFindingTheCacheFilledForItDoesNotFillItAgain) {
    ModelComptat comptat(entorn_.model);
    TQuaEfectius cache(&comptat);
    TEntornVistes e = entorn_;
    e.efectius = &cache;
    const QStringList feb{"DATINI=01/02/2026", "DATFIN=28/02/2026"};
    TFQuaTorns primera(e, &feb);
    primera.Actualitzar(&cache);
    const int resolts = comptat.resolts;
    EXPECT_GT(resolts, 0);
    const int d15 = columnaDia(primera.Aux(), dia(2026, 2, 15));
    const QStringList agentsM = columna(primera.Model(), d15, primera.Model()->index(0, 0));
    EXPECT_EQ(agentsM, QStringList({"A1", "A5", "A6", "A7"}));
    TFQuaTorns segona(e, &feb);
    segona.Actualitzar(&cache);
    EXPECT_EQ(comptat.resolts, resolts);
    EXPECT_EQ(columna(segona.Model(), d15, segona.Model()->index(0, 0)), agentsM);
    // A change of the roster: filled again.
    EstablirAra(dia(2026, 3, 20));
    grups_->MarcarCanvi();
    TFQuaTorns tercera(e, &feb);
    tercera.Actualitzar(&cache);
    EXPECT_GT(comptat.resolts, resolts);
}

TEST_P(VistaTorns, AViewKeepsItsShiftsWhenAnotherRebuildsOnTheSameCache) {
    TQuaEfectius cache(entorn_.model);
    TEntornVistes e = entorn_;
    e.efectius = &cache;
    const QStringList feb{"DATINI=01/02/2026", "DATFIN=28/02/2026"};
    TFQuaTorns primera(e, &feb);
    primera.Actualitzar(&cache);
    const int d15 = columnaDia(primera.Aux(), dia(2026, 2, 15));
    const QModelIndex torn = primera.Model()->index(0, 0);
    const QString compte = primera.Model()->index(0, d15).data().toString();
    const QStringList agents = columna(primera.Model(), d15, torn);
    ASSERT_EQ(agents, QStringList({"A1", "A5", "A6", "A7"}));
    {
        TFQuaTorns segona(e, &feb);
        segona.Actualitzar(&cache);
        EXPECT_EQ(columna(segona.Model(), d15, segona.Model()->index(0, 0)), agents);
        EXPECT_EQ(primera.Model()->index(0, d15).data().toString(), compte);
        EXPECT_EQ(columna(primera.Model(), d15, torn), agents);
        primera.grab().save(QStringLiteral(MORV_SCREENS "/torns_dues_vistes.png"));
    }
    // The first view rebuilt after the second went: the same again.
    primera.Actualitzar(&cache);
    EXPECT_EQ(columna(primera.Model(), d15, primera.Model()->index(0, 0)), agents);
}

TEST_P(VistaTorns, AFilterChangeCountsOnlyWhatItShows) {
    const QStringList feb{"DATINI=01/02/2026", "DATFIN=28/02/2026"};
    TFQuaTorns v(entorn_, &feb);
    TRevisorModel revisor(v.Model());
    v.Actualitzar(cache_.get());
    opcions_->SetFiltre({A1}, QChar('A'));
    v.Actualitzar(cache_.get());
    TModelVista* m = v.Model();
    EXPECT_EQ(columna(m, 0), QStringList({"M", ""}));
    EXPECT_EQ(m->rowCount(m->index(0, 0)), 1);
    EXPECT_EQ(m->index(0, columnaDia(v.Aux(), dia(2026, 2, 15))).data().toString(), "1");
    // Another period: the rows follow its days only; collapsed mode holds.
    opcions_->SetFiltre({}, QChar('A'));
    v.BotoPlegar()->click();
    const QStringList marc{"DATINI=01/03/2026", "DATFIN=07/03/2026"};
    v.Periode()->LlegirOpcions(&marc);
    v.CanviPeriode();
    EXPECT_EQ(m->rowCount(m->index(0, 0)), 3);  // A1, A6, A7 (A5 has left)
    EXPECT_FALSE(v.VArbre()->isExpanded(m->index(0, 0)));
    v.BotoDesplegar()->click();
    EXPECT_TRUE(v.VArbre()->isExpanded(m->index(0, 0)));
    EXPECT_TRUE(revisor.Faltes().isEmpty()) << revisor.Faltes().toStdString();
}

TEST_P(VistaTorns, DayHeaderOverAMonthBoundary) {
    const QStringList p{"DATINI=31/01/2026", "DATFIN=12/02/2026"};
    TFQuaTorns v(entorn_, &p);
    v.Actualitzar(cache_.get());
    mostrar(&v);
    QHeaderView* h = v.VArbre()->header();
    const QImage img = h->grab().toImage();
    h->grab().save(QStringLiteral(MORV_SCREENS "/torns_capcalera.png"));
    desar(&v, "torns_mes");
    EXPECT_EQ(v.FinsMes(), QList<int>({dia(2026, 1, 31), dia(2026, 2, 12)}));
    ASSERT_EQ(v.Aux().Mesos().size(), 2);
    // January has one day: its caption does not fit; February's does.
    EXPECT_TRUE(v.Aux().Mesos().value("202601")->TextNoHiCap());
    EXPECT_FALSE(v.Aux().Mesos().value("202602")->TextNoHiCap());
    const auto seccio = [&](int d) {
        const int c = v.Aux().ColumnaPerTag(d);
        return QRect(h->sectionViewportPosition(c), 0, h->sectionSize(c), h->height());
    };
    const auto vermell = [&](const QRect& r) {
        for (int y = r.top() + 23; y < r.bottom(); ++y)
            for (int x = r.left() + 1; x < r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
            }
        return false;
    };
    EXPECT_TRUE(vermell(seccio(dia(2026, 2, 7))));   // Saturday
    EXPECT_TRUE(vermell(seccio(dia(2026, 2, 8))));   // Sunday
    EXPECT_FALSE(vermell(seccio(dia(2026, 2, 9))));  // Monday
    // The month separator runs up to the top after 31 January only.
    const auto negre = [&](int x, int y) { return img.pixelColor(x, y).lightness() < 60; };
    EXPECT_TRUE(negre(seccio(dia(2026, 1, 31)).right(), 5));
    EXPECT_FALSE(negre(seccio(dia(2026, 2, 3)).right(), 5));
}

TEST_P(VistaTotals, KindsShiftRowsAndTheSharedPeriod) {
    int avisos = 0;
    TFQuaTotals2 v(entorn_, *periode_, [&] { ++avisos; });
    TRevisorModel revisor(v.Model());
    v.Actualitzar(cache_.get());
    mostrar(&v);
    desar(&v, "totals");
    TModelVista* m = v.Model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->rowCount(m->index(0, 0)), 2);  // G1, G2 (G3 nobody works)
    EXPECT_EQ(m->rowCount(m->index(1, 0)), 2);  // E1, E2
    EXPECT_EQ(m->rowCount(m->index(2, 0)), 0);
    EXPECT_EQ(columna(m, 0, m->index(0, 0)), QStringList({"G1", "G2"}));
    EXPECT_EQ(columna(m, 0, m->index(1, 0)), QStringList({"E1", "E2"}));
    const int d1 = columnaDia(v.Aux(), dia(2026, 3, 1)), d2 = columnaDia(v.Aux(), dia(2026, 3, 2));
    // 2 March: A3 G1 and G2; A1, A6, A7 M; A2 and A4 nothing.
    EXPECT_EQ(m->index(0, d2).data().toString(), "2");
    EXPECT_EQ(m->index(1, d2).data().toString(), "3");
    EXPECT_EQ(m->index(2, d2).data().toString(), "2");
    EXPECT_EQ(m->index(2, d1).data().toString(), "1");
    EXPECT_EQ(m->index(0, d2, m->index(0, 0)).data().toString(), "1");
    EXPECT_EQ(m->index(0, d2, m->index(1, 0)).data().toString(), "0");
    EXPECT_EQ(m->index(0, d2).data(Qt::BackgroundRole).value<QColor>(), aQColor(Colors::clInfoBk));
    EXPECT_EQ(m->index(0, d2, m->index(0, 0)).data(Qt::BackgroundRole).value<QColor>(), aQColor(0x40C0FF));
    // Unchanged: no rebuild. Empty shifts shown: G3 with 0 every day.
    v.Actualitzar(cache_.get());
    EXPECT_EQ(v.Reconstruccions(), 1);
    opcions_->SetTornsBuits(true);
    v.Actualitzar(cache_.get());
    EXPECT_EQ(columna(m, 0, m->index(0, 0)), QStringList({"G1", "G2", "G3"}));
    EXPECT_EQ(m->index(2, d2, m->index(0, 0)).data().toString(), "0");
    // A filter of the first special shift alone: the kind-2 row and its two rows.
    opcions_->SetFiltre({E1}, QChar('T'));
    v.Actualitzar(cache_.get());
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->rowCount(m->index(0, 0)), 2);
    EXPECT_EQ(avisos, 0);
    // Moving the period here moves the window's and tells it.
    periode_->Desplacar(1);
    v.CanviPeriode();
    EXPECT_EQ(avisos, 1);
    EXPECT_GE(v.Aux().ColumnaPerTag(dia(2026, 4, 30)), 0);
    EXPECT_TRUE(revisor.Faltes().isEmpty()) << revisor.Faltes().toStdString();
}

TEST_P(VistaHores, SlotsShiftsAtTheirFirstMinuteAndColours) {
    const QStringList o{"DATHOR=02/03/2026", "HORINI=0000", "HORFIN=0000", "INT1=60"};
    TFQuaHores v(entorn_, &o);
    v.Actualitzar(cache_.get());
    mostrar(&v);
    desar(&v, "hores");
    TModelVista* m = v.Model();
    QList<int> franges;
    for (int h = 0; h < 24; ++h) franges << h * 60;
    EXPECT_EQ(v.Franges(), franges);
    const int codi = v.Aux().ColumnaPerTag(TagsVista::Agent);
    const QStringList agents = columna(m, codi);
    const int a1 = int(agents.indexOf("A1")), a2 = int(agents.indexOf("A2"));
    const auto cella = [&](int fila, int minuts) { return m->index(fila, v.Aux().ColumnaPerTag(10000 + minuts)); };
    // A2's night shift of 1 March runs into the early slots; A1's M from 08:00.
    EXPECT_EQ(cella(a2, 0).data().toString(), "N");
    EXPECT_EQ(cella(a2, 300).data().toString(), "N");
    EXPECT_EQ(cella(a2, 360).data().toString(), "");
    EXPECT_EQ(cella(a1, 420).data().toString(), "");
    EXPECT_EQ(cella(a1, 480).data().toString(), "M");
    EXPECT_EQ(cella(a2, 0).data(Qt::BackgroundRole).value<QColor>(), aQColor(0xFFA0A0));
    EXPECT_EQ(cella(a2, 600).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    // As painted: the shift's colour, white when free; the fixed columns stay
    // at the left edge when the slots scroll sideways.
    const auto pixel = [&](const QModelIndex& i) {
        const QImage img = v.VArbre()->viewport()->grab().toImage();
        const QRect r = v.VArbre()->visualRect(i);
        return img.pixelColor(r.left() + 3, r.top() + 3);
    };
    EXPECT_EQ(pixel(cella(a2, 0)), aQColor(0xFFA0A0));
    EXPECT_EQ(pixel(cella(a2, 600)), QColor(Qt::white));
    EXPECT_EQ(pixel(cella(a1, 480)), aQColor(0x80FF80));
    v.VArbre()->horizontalScrollBar()->setValue(v.VArbre()->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    desar(&v, "hores_desplacat");
    const QImage desplacat = v.grab().toImage();
    const QPoint agent = v.VArbre()->mapTo(&v, QPoint(v.VArbre()->frameWidth() + 1, v.VArbre()->frameWidth() + v.VArbre()->header()->height() + 21));
    EXPECT_EQ(desplacat.pixelColor(agent), aQColor(Colors::clBtnFace));
    v.VArbre()->horizontalScrollBar()->setValue(0);
    // A slot shows what holds at its first minute.
    v.FrameOpcions()->HoraIni->setTime(QTime(7, 30));
    EXPECT_EQ(v.Franges().first(), 450);
    EXPECT_EQ(cella(a1, 450).data().toString(), "");
    EXPECT_EQ(cella(a1, 510).data().toString(), "M");
    EXPECT_EQ(v.OpcionsHores().filter("HORINI").value(0), "HORINI=0730");
}

TEST_P(VistaHores, WindowPastMidnightAndMovedBackADay) {
    const QStringList o{"DATHOR=01/03/2026", "HORINI=2200", "HORFIN=0600", "INT1=120"};
    TFQuaHores v(entorn_, &o);
    TRevisorModel revisor(v.Model());
    v.Actualitzar(cache_.get());
    // The day changes at 00:00: a separator before the next day's slots.
    EXPECT_EQ(v.Franges(), QList<int>({1320, -1, 1440, 1560, 1680}));
    const int a2 = int(columna(v.Model(), v.Aux().ColumnaPerTag(TagsVista::Agent)).indexOf("A2"));
    EXPECT_EQ(v.Model()->index(a2, v.Aux().ColumnaPerTag(10000 + 1320)).data().toString(), "N");
    EXPECT_EQ(v.Model()->index(a2, v.Aux().ColumnaPerTag(10000 + 1560)).data().toString(), "N");
    // 00:00 to 06:00 moved back by a slot: the previous day, filled around it.
    v.FrameOpcions()->HoraIni->setTime(QTime(0, 0));
    v.FrameOpcions()->BotoHoraRetClick(true);
    EXPECT_EQ(v.FrameOpcions()->Opcions().Dia(), dia(2026, 2, 28));
    EXPECT_EQ(v.Franges().first(), 1320);
    ASSERT_NE(cache_->Agent(A1), nullptr);
    EXPECT_NE(cache_->Agent(A1)->Dia(dia(2026, 2, 27)), nullptr);
    EXPECT_TRUE(revisor.Faltes().isEmpty()) << revisor.Faltes().toStdString();
    // A stored slot length of 0 gives 60.
    const QStringList zero{"DATHOR=01/03/2026", "INT1=0"};
    TFQuaHores z(entorn_, &zero);
    z.Actualitzar(cache_.get());
    EXPECT_EQ(z.Franges().size(), 24);
}

MORV_PROVA_ROSTER(VistaResum);
MORV_PROVA_ROSTER(VistaTorns);
MORV_PROVA_ROSTER(VistaTotals);
MORV_PROVA_ROSTER(VistaHores);

}  // namespace
