// The cycle assignment page on real cards over the shipped database and its
// sample roster: the action and displacement rules, the preview that shows
// what the roster model computes for each target, the save through the
// card's change and the model, a save that fails, bad opening parameters
// and the opening from an agent's roster page.

#include "../controls/BaseControls.h"
#include "../records/AuditoriaNoms.h"
#include "../records/FitxaProva.h"
#include "ProvaPaginaQuadrant.h"
#include "../views/RevisorModel.h"
#include "support/FilesSql.h"
#include "support/UiRegistrada.h"

#include "controls/Arbres.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/DesplacamentAssig.h"
#include "controls/PrioritatAssig.h"
#include "controls/Edicions.h"
#include "controls/IdiomaQt.h"
#include "controls/Llistes.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "pages/PrevisioCicle.h"
#include "pages/RegAgentCicle01.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"
#include "roster/Calendari.h"
#include "roster/ContextQuadrant.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"

#include <QCoreApplication>
#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTreeWidgetItem>

namespace {

// Serves as both the reg id and the detcal id of the calendar inserted in SetUp, and as the value
// searched for in the calendar combo. Other tests insert 991901 and 991902 by hand, so a new
// record needs a number outside these.
constexpr int CalendariLlista = 991900;  // a calendar of listed days, some before its start

// The tests cast the result to int and use it as a whole day number: consecutive dates differ by
// 1, so a loop can step through days with ++ and aQDate turns the number back into a date.
TDateTime Dia(int a, int m, int d) { return DataHora(QDate(a, m, d)); }

// ---- rules as tables ----

TEST(AgentCicleRegles, AccionsIModuls) {
    struct Cas {
        const char* accio;
        int modul;
        bool cicle, incidencia;
    };
    // Modules 3030, 3213 and 3055 each have a plain action and a cycle one, while 3105 has three
    // plain actions and CTO. CIN is the one row with both flags set, so the two tests must stay
    // independent. CAN and the empty action belong to no module and give 0.
    for (const Cas& c : {Cas{"TOR", 3105, false, false}, Cas{"FES", 3105, false, false}, Cas{"VAC", 3105, false, false},
                         Cas{"CTO", 3105, true, false}, Cas{"GRU", 3030, false, false}, Cas{"CGR", 3030, true, false},
                         Cas{"CAR", 3213, false, false}, Cas{"CCA", 3213, true, false}, Cas{"INC", 3055, false, true},
                         Cas{"CIN", 3055, true, true}, Cas{"CAN", 0, false, false}, Cas{"", 0, false, false}}) {
        const QString a = QLatin1String(c.accio);
        EXPECT_EQ(TRegAgentCicle01::ModulAccio(a), c.modul) << c.accio;
        EXPECT_EQ(TRegAgentCicle01::EsCicle(a), c.cicle) << c.accio;
        EXPECT_EQ(TRegAgentCicle01::EsIncidencia(a), c.incidencia) << c.accio;
    }
}

TEST(AgentCicleRegles, PrioritatIUnitats) {
    // The card's and the roster tab's one rule. None loaded (a new record, a
    // bulk change, the tab): "-1" is below 0 as any other, whatever its
    // minus sign.
    const QString menys(QChar(0x2212));
    // Text that is not a number counts as 0, as does empty text. Numbers are held within 0 and 10,
    // so "15" gives "10", and blanks around a number are dropped, so " 3 " gives "3".
    for (const auto& [text, esperat] :
         {std::pair{QStringLiteral("x"), "0"}, std::pair{QStringLiteral("15"), "10"}, std::pair{QStringLiteral("12"), "10"},
          std::pair{QStringLiteral("-2"), "0"}, std::pair{QStringLiteral("-1"), "0"}, std::pair{menys + "3", "0"},
          std::pair{QStringLiteral(""), "0"}, std::pair{QStringLiteral("7"), "7"}, std::pair{QStringLiteral(" 3 "), "3"},
          std::pair{QStringLiteral("10"), "10"}})
        EXPECT_EQ(PrioritatCorregida(text), QLatin1String(esperat)) << text.toStdString();
    // The priority loaded stands, beyond the bound too; other values typed keep to it.
    for (const auto& [text, esperat] : {std::pair{"11", "11"}, std::pair{"12", "10"}, std::pair{"9", "9"}})
        EXPECT_EQ(PrioritatCorregida(QLatin1String(text), 10, 11), QLatin1String(esperat)) << text;
    // A minus sign alone is a negative number on its way.
    for (const auto& [text, sol] : {std::pair{QStringLiteral("-"), true}, std::pair{menys, true}, std::pair{QStringLiteral(" - "), true},
                                    std::pair{QStringLiteral("-3"), false}, std::pair{QStringLiteral(""), false},
                                    std::pair{QStringLiteral("--"), false}, std::pair{QStringLiteral("0"), false}})
        EXPECT_EQ(SigneMenysSol(text), sol) << text.toStdString();
    // A stored displacement loads in weeks only when length and value are multiples of 7.
    struct Cas {
        int longitud, desplacament;
        bool setmanes;
    };
    // 14 with 9 stays in days because 9 is no multiple of 7, and 10 with 0 because 10 is not one.
    // 7 with -7 shows that the sign does not matter. Length 0 would pass a bare remainder test,
    // yet it must give days.
    for (const Cas& c : {Cas{14, 9, false}, Cas{28, 14, true}, Cas{10, 0, false}, Cas{7, -7, true}, Cas{0, 0, false}})
        EXPECT_EQ(TRegAgentCicle01::UnitatSetmanes(c.longitud, c.desplacament), c.setmanes)
            << c.longitud << " " << c.desplacament;
}

TEST(AgentCicleRegles, CellesICapcaleres) {
    struct Cas {
        int W, H, n, r, w, h;
        int minim = 0;  // the width the day headers need
    };
    // The expected sizes keep a ratio of 7 to 6: 1000 over 10 gives a width of 100, and 100*6/7
    // gives 85. They stop at 112 by 96 and at 28 by 24. A height of 30 for two rows forces the
    // smallest size although the width would allow 100, and n = 0 gives the smallest size as well.
    for (const Cas& c : {Cas{1000, 500, 10, 2, 100, 85}, Cas{3000, 1000, 10, 2, 112, 96}, Cas{100, 100, 10, 2, 28, 24},
                         Cas{1000, 500, 0, 2, 28, 24}, Cas{1000, 30, 10, 2, 28, 24},
                         // Headers wider than the cells widen them only: the grid scrolls.
                         Cas{100, 100, 10, 2, 41, 24, 41}, Cas{1000, 500, 10, 2, 100, 85, 41},
                         Cas{1000, 500, 50, 2, 41, 24, 41}})
        EXPECT_EQ(MidaCelles(c.W, c.H, c.n, c.r, c.minim), QSize(c.w, c.h))
            << c.W << "x" << c.H << " " << c.n << "/" << c.r << " " << c.minim;
    // The font shrinks while the text does not fit, and stops below 4.
    const auto mesura = [](int punts) { return QSize(3 * punts, punts + 2); };
    // Ample room does not enlarge the text: 10 is where the search starts and the largest size it
    // returns.
    EXPECT_EQ(MidaLletraBanda(mesura, 200, 100), 10);
    // At 5 points the text measures 15 by 7 and is refused in 30 by 10, while 4 points, 12 by 6,
    // is accepted. Some height is therefore kept free around the text.
    EXPECT_EQ(MidaLletraBanda(mesura, 30, 10), 4);
    // Here the width decides. 9 points measure 27 by 11 and are refused in a width of 30, while 8
    // points, 24 by 10, are accepted, so a margin is kept at the sides too.
    EXPECT_EQ(MidaLletraBanda(mesura, 30, 40), 8);
    // Even 4 points, 12 by 6, are too large for 5 by 5, so the search steps to 3 and ends there,
    // although 9 by 5 is still too wide. A result of 3 thus means that no size from 4 to 10 fits.
    EXPECT_EQ(MidaLletraBanda(mesura, 5, 5), 3);
    // Weekday numbers: Monday 1 ... Sunday 7; the weekend is 6 and 7.
    for (int d = 0; d < 14; ++d) {
        // 1 March 2026 is a Sunday, so fourteen days from it meet each weekday twice and cross two
        // week boundaries.
        const int dia = int(Dia(2026, 3, 1)) + d;
        EXPECT_EQ(TModelPrevisioCicle::CapDeSetmana(dia), aQDate(dia).dayOfWeek() >= 6) << d;
    }
    EXPECT_TRUE(TModelPrevisioCicle::CapDeSetmana(int(Dia(2026, 3, 7))));
    EXPECT_TRUE(TModelPrevisioCicle::CapDeSetmana(int(Dia(2026, 3, 1))));
    EXPECT_FALSE(TModelPrevisioCicle::CapDeSetmana(int(Dia(2026, 3, 2))));
    // Day headers in each language: the month's own name, never the form a
    // date puts after its day (Catalan "de gen.", "d'ag.").
    const struct {
        // One language per row, with the January and August headers in the short form and in the
        // calendar form. The texts are UTF-8 because of "aoû", hence fromUtf8 below, and the
        // capitals of "Xan" and "Ago" are part of what is expected.
        int idioma;
        const char *gener, *generCalendari, *agost, *agostCalendari;
    } idiomes[] = {
        {1, "1 G", "1 gen", "12 A", "12 ago"},   {2, "1 E", "1 ene", "12 A", "12 ago"},
        {3, "1 J", "1 jan", "12 A", "12 aoû"},   {4, "1 X", "1 Xan", "12 A", "12 Ago"},
        {9, "1 J", "1 Jan", "12 A", "12 Aug"},
    };
    for (const auto& i : idiomes) {
        // The header text depends on the language in force when it is asked for, so this object
        // has to be alive during the four calls. Its scope is one pass of the loop.
        TIdiomaQt idioma(i.idioma);
        const int gener = int(Dia(2026, 1, 1)), agost = int(Dia(2026, 8, 12));
        // The second argument chooses the form: false gives the day with the month's initial, "1
        // G", and true gives the day with the short month name, "1 gen".
        EXPECT_EQ(TModelPrevisioCicle::TextCapcaleraDia(gener, false), QString::fromUtf8(i.gener)) << i.idioma;
        EXPECT_EQ(TModelPrevisioCicle::TextCapcaleraDia(gener, true), QString::fromUtf8(i.generCalendari)) << i.idioma;
        EXPECT_EQ(TModelPrevisioCicle::TextCapcaleraDia(agost, false), QString::fromUtf8(i.agost)) << i.idioma;
        EXPECT_EQ(TModelPrevisioCicle::TextCapcaleraDia(agost, true), QString::fromUtf8(i.agostCalendari)) << i.idioma;
    }
}

// ---- the page on cards ----

class ProvaAgentCicle : public ProvaPaginaQuadrant {
protected:
    // Runs the card fixture's own SetUp, adds the calendar and only then prepares the roster. That
    // order matters: the roster model must find the calendar's rows when it loads, and a test that
    // inserts a calendar later has to call quadrant_.Carregar again.
    void SetUp() override {
        ProvaFitxa::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function only. Without
        // this check the inserts below would still run on a database that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        // Listed days from 20/02 to 10/03/2026; the calendar starts on 01/03.
        QStringList dies;
        // This makes 19 day numbers: nine in February, before the calendar's start of 1 March, and
        // ten in March. The nine early ones let the preview test check that the period begins on
        // the first listed day and not on the start date.
        for (int d = int(Dia(2026, 2, 20)); d <= int(Dia(2026, 3, 10)); ++d) dies << QString::number(d);
        // The calendar needs two rows with the same id, the general one in reg under structure
        // 3034 and its detail in detcal. The day list goes into CalDia as day numbers joined by
        // commas.
        exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) "
                             "VALUES (%1,3034,0,991900,0,'A','Llista de prova')").arg(CalendariLlista),
              QStringLiteral("INSERT INTO detcal (CalId,CalNom,CalIni,CalFin,CalFix,CalInx,CalLis,CalDia,CalSet) "
                             "VALUES (%1,'Llista de prova','01/03/2026','31/03/2026',1,1,1,'%2',0)")
                  .arg(CalendariLlista)
                  .arg(dies.join(QLatin1Char(',')))});
        PrepararQuadrant({3219, 3028, 3030, 3034}, Dia(2026, 3, 2));
    }

    // The name goes into the SQL between single quotes as it stands, so it must hold no
    // apostrophe. Rotations are looked up by name because their ids belong to the sample data.
    int rotacio(const QString& nom) const {
        return enter(QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='%1'").arg(nom));
    }
    TGrups* grups() const { return quadrant_.Grups(); }

    // A new assignment's card and its page.
    TRegAgentCicle01* nova(TDetallRegistre*& f, std::optional<QStringList> inicials = std::nullopt) {
        // Opens a card in mode 1, the mode of a record not yet saved, which a successful save
        // turns into 0. The card is handed back through f, and when it does not open both f and
        // the result are null. Leaving inicials out is not the same as passing an empty list: the
        // optional then stays without a value.
        TObrirDetall o;
        o.estructura = TRegAgentCicle01::Modul;
        o.mode = 1;
        o.tipus = 4;
        o.valorsInicials = inicials;
        f = obrirFitxa(o);
        if (!f) return nullptr;
        f->resize(1100, 720);
        auto* p = static_cast<TRegAgentCicle01*>(pagina(f, "TRegAgentCicle01"));
        // Lets the work queued while opening run before a test touches the page, so that a late
        // refresh does not mix with the test's own steps.
        QCoreApplication::processEvents();
        return p;
    }
    // Action, rotation, dates (end 0: none) and priority 5.
    static void triar(TRegAgentCicle01* p, const char* accio, int rot, TDateTime inici, TDateTime fi,
                      int prioritat = 5) {
        // Choosing an index from code does not emit the signal Qt sends for a user's choice, so
        // each change here is followed by a direct call to the page's handler. A test that sets a
        // control and leaves out that call may see the page in its former state.
        p->ComboAccio->setCurrentIndex(indexPerAlt(p->ComboAccio, QLatin1String(accio)));
        p->ComboAccioSelect();
        p->ComboRot->setCurrentIndex(p->ComboRot->findData(rot));
        p->ComboRotSelect();
        p->DataInici->setValor(inici);
        // A format of a single space is how the date field shows that it is blank, and here that
        // means no end date. The normal format has to be restored when a date is given, or the
        // field would still count as blank.
        p->DataFi->setFormat(fi > 0 ? QString() : QStringLiteral(" "));
        if (fi > 0) p->DataFi->setValor(fi);
        p->EditPri->setText(QString::number(prioritat));
        p->EditPriChange();
    }
    // Checks the agents on the tree and adds them.
    static void afegir(TRegAgentCicle01* p, const QList<int>& ids) {
        // Matches the agents by the id kept in each top-level item's Objecte role. An id that is
        // not on the tree is passed over in silence, which is why tests that depend on the rows
        // check NombreFiles afterwards.
        for (int i = 0; i < p->ArbreAge->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = p->ArbreAge->topLevelItem(i);
            if (ids.contains(item->data(0, RolsControl::Objecte).toInt())) item->setCheckState(0, Qt::Checked);
        }
        p->BotoAfegirClick();
    }
    // Every day cell of the preview equals the saved assignment's expansion
    // in the roster model.
    void compararAmbModel(TRegAgentCicle01* p, int id) {
        // Rebuilds the grid at once in place of waiting for the queued refresh, so that the
        // columns read below belong to the page's present state.
        p->FerRefrescGraella();
        const TModelPrevisioCicle* m = p->Previsio();
        ASSERT_GT(m->Dies().size(), 0);
        const TQuaAssig* q = grups()->Assignacions()->ModulPerId(ModulTorns);
        ASSERT_NE(q, nullptr);
        // Counts the day cells that hold shifts. Two empty lists compare as equal, so without the
        // final check on this count a preview and a model that were both empty would pass.
        int ambTorns = 0;
        for (int r = 0; r < m->NombreFiles(); ++r) {
            const TCicleAssig* a = q->Assignacio(m->Fila(r).id, 0, id);
            ASSERT_NE(a, nullptr) << m->Fila(r).codi.toStdString();
            // The columns before PrimeraColumnaDia hold no days, so the comparison starts after
            // them.
            for (int c = TModelPrevisioCicle::PrimeraColumnaDia; c < m->columnCount(); ++c) {
                const int dia = m->DiaColumna(c);
                // A range from one day to the same day yields a single list, taken with front().
                // The comparison below is between lists, so the order of the shifts within a day
                // counts as well as their ids.
                const QList<int> model = a->TornsPerDia(dia, dia).front();
                EXPECT_EQ(m->TornsCella(r, c), model) << m->Fila(r).codi.toStdString() << " " << aQDate(dia).toString(Qt::ISODate).toStdString();
                if (!model.isEmpty()) ++ambTorns;
            }
        }
        EXPECT_GT(ambTorns, 0);
    }
    // Returns the saved record's id, or 0 when there is no element or the save was refused and the
    // new record has no id yet. Callers use the 0 to check refusals, so it must not be confused
    // with an id.
    int desar(TDetallRegistre* f, TRegAgentCicle01* p) {
        f->BotoSalvarClick();
        QCoreApplication::processEvents();
        return p->Element ? p->Element->RegId : 0;
    }
};

// Creates the page outside any card and runs just FormCreate, which is enough for the audit to
// look at its names. The audit returns the names it objects to, so an empty list is the pass.
TEST_P(ProvaAgentCicle, CadaNomDeLaPaginaExisteix) {
    EXPECT_EQ(AuditarNomsClasse([] {
                  auto* p = new TRegAgentCicle01;
                  p->FormCreate();
                  return static_cast<TReg*>(p);
              }),
              QStringList());
}

// One case per way the phase is found: displacement common or per target,
// both signs, the largest one, the reference date, a calendar with days
// before its start.
struct CasPrevisio {
    const char* nom;
    int comu;              // common displacement (days), when not per target
    // Entry r goes to row r, so the order must be that of the rows in the grid. Any entry here
    // makes the test tick the per-target box and leave comu unused.
    QList<int> perFila;    // per-target displacements (days), in code order; empty: common
    // Works on the days of CalendariLlista in place of the plain dates.
    bool calendari = false;
    // Fills the reference date with 12 March 2026, ten days after the assignment's start.
    bool referencia = false;
    bool senseFi = false;
};

// Adds nothing to its base. It exists to give the preview cases a suite of their own, which needs
// its own registration at the end.
class PrevisioAgentCicle : public ProvaAgentCicle {};

// For each case the preview is filled in, photographed and saved, and then its cells are compared
// with what the roster model expands from the saved record. The two results come by different
// paths, so a phase error in either one shows up as a differing cell.
TEST_P(PrevisioAgentCicle, CadaCellaEsLaDelModel) {
    const QList<CasPrevisio> casos = {
        {"comu positiu", 3, {}},
        {"comu negatiu", -4, {}},
        {"comu maxim", 9, {}},
        {"per fila", 0, {9, -9}},
        {"referencia", 2, {}, false, true},
        {"calendari", -3, {}, true, false, true},
        {"sense fi", 1, {}, false, false, true},
    };
    const int rot = rotacio(QStringLiteral("Rotació de tres torns"));
    const int a1 = agent("JGARCIA"), a2 = agent("MLOPEZ");
    ASSERT_GT(rot, 0);
    for (const CasPrevisio& cas : casos) {
        SCOPED_TRACE(cas.nom);
        TDetallRegistre* f = nullptr;
        TRegAgentCicle01* p = nova(f);
        ASSERT_NE(p, nullptr);
        // Has to be attached before rows and columns start to change, since it gathers faults in
        // the model's behaviour along the way and is read at the end of the case.
        TRevisorModel revisor(p->Previsio());
        // Each case gets its own priority, from 2 for the first to 8 for the seventh, because the
        // same agents on the same days with the same priority would be refused as a repeat.
        // Priorities stop at 10, so this scheme has room for nine cases. The calendar case starts
        // on 1 February, before the first listed day.
        triar(p, "CTO", rot, cas.calendari ? Dia(2026, 2, 1) : Dia(2026, 3, 2), cas.senseFi ? 0 : Dia(2026, 4, 30),
              2 + int(&cas - casos.data()));
        afegir(p, {a1, a2});
        ASSERT_EQ(p->Previsio()->NombreFiles(), 2);
        if (cas.calendari) {
            p->CBCal->setChecked(true);
            p->CBCalClick();
            p->ComboCal->setCurrentIndex(p->ComboCal->findData(CalendariLlista));
            p->ComboCalSelect();
        }
        if (cas.referencia) {
            // The empty format takes the field out of its blank state. It comes before the value,
            // as with the end date in triar.
            p->DataAplic->setFormat(QString());
            p->DataAplic->setValor(Dia(2026, 3, 12));
            p->DataAplicChange();
        }
        if (cas.perFila.isEmpty()) {
            // The common displacement is read through the unit combo's handler, so the text is set
            // first and the handler called after it.
            p->EditDespl->setText(QString::number(cas.comu));
            p->ComboUniSelect();
        } else {
            p->CBDesp->setChecked(true);
            p->CBDespClick();
            for (int r = 0; r < cas.perFila.size(); ++r)
                p->Previsio()->setData(p->Previsio()->index(r, TModelPrevisioCicle::ColDesplacament),
                                       QString::number(cas.perFila[r]));
        }
        // Changes to the page only queue a rebuild of the day columns. Without this call
        // DiaColumna could still answer for the columns of an earlier state.
        p->FerRefrescGraella();
        // The period begins on the reference date, or on the calendar's first listed day.
        const int primer = cas.referencia ? int(Dia(2026, 3, 12)) : cas.calendari ? int(Dia(2026, 2, 20)) : 0;
        if (primer > 0) {
            EXPECT_EQ(p->Previsio()->DiaColumna(TModelPrevisioCicle::PrimeraColumnaDia), primer);
        }
        if (!cas.perFila.isEmpty()) {
            EXPECT_EQ(p->Previsio()->DesplacamentFila(0), cas.perFila[0]);
            EXPECT_EQ(p->Previsio()->DesplacamentFila(1), cas.perFila[1]);
        } else {
            EXPECT_EQ(p->DesplasamentComu(), cas.comu);
        }
        DesarPantalla(f, QStringLiteral("agent_cicle_%1").arg(QString::fromLatin1(cas.nom).replace(' ', '_')));
        const int id = desar(f, p);
        ASSERT_GT(id, 0) << ui_.missatges.join('\n').toStdString();
        // Mode 0 shows that the card has left the new state, so what follows is compared with a
        // stored record.
        EXPECT_EQ(p->Element->Mode, 0);
        compararAmbModel(p, id);
        // Read before the cards are closed, while the page and its preview model still exist.
        EXPECT_EQ(revisor.Faltes(), QString());
        tancarFitxes();
    }
}

// Follows one assignment through its whole life: the page, the database rows, the roster model,
// the page opened again, and finally a second assignment that collides with it.
TEST_P(ProvaAgentCicle, DesaITornaACarregarPelModel) {
    const int rot = rotacio(QStringLiteral("Rotació de tres torns"));
    const int a1 = agent("JGARCIA"), a2 = agent("PMARTINE");
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = nova(f);
    ASSERT_NE(p, nullptr);
    triar(p, "CTO", rot, Dia(2026, 3, 2), Dia(2026, 6, 30));
    afegir(p, {a1, a2});
    // The tree hides the agents in the grid.
    int amagats = 0;
    // Agents added to the grid stay on the tree as hidden items and are not removed, so they can
    // be counted through isHidden, each one adding 1.
    for (int i = 0; i < p->ArbreAge->topLevelItemCount(); ++i) amagats += p->ArbreAge->topLevelItem(i)->isHidden();
    EXPECT_EQ(amagats, 2);
    p->CBDesp->setChecked(true);
    p->CBDespClick();
    p->Previsio()->setData(p->Previsio()->index(0, TModelPrevisioCicle::ColDesplacament), QStringLiteral("4"));
    p->Previsio()->setData(p->Previsio()->index(1, TModelPrevisioCicle::ColDesplacament), QStringLiteral("-2"));
    // Beyond the largest displacement (9 days): refused with a word, the row
    // keeps what it held.
    ui_.missatges.clear();
    // setData must return false here, which tells the view that the edit was not taken. The row
    // still holds the -2 set above and the message names the bound, 9, in the unit shown.
    EXPECT_FALSE(p->Previsio()->setData(p->Previsio()->index(1, TModelPrevisioCicle::ColDesplacament), QStringLiteral("12")));
    EXPECT_EQ(p->Previsio()->Fila(1).desplacament, -2);
    EXPECT_EQ(ui_.missatges, QStringList{TextDesplacamentFora(9, p->Previsio()->TextUnitat(false))});
    p->Previsio()->setData(p->Previsio()->index(1, TModelPrevisioCicle::ColDesplacament), QStringLiteral("-2"));
    // The model's revision is taken just before the save, so that its growth can be put down to
    // the save alone.
    const quint64 revisio = grups()->Revisio();
    const int id = desar(f, p);
    ASSERT_GT(id, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_GT(grups()->Revisio(), revisio);
    // files joins the columns of a row with bars. 3105 is the module of the CTO action and 5 the
    // priority triar sets when none is given.
    EXPECT_EQ(files(QStringLiteral("SELECT AgeCicMod, AgeCicPri, AgeCicDsi, AgeCicDfx, AgeCicUni FROM detagecic WHERE AgeCicId=%1").arg(id)),
              QStringList{QStringLiteral("3105|5|1|1|15001")});
    // Each target is one link of type 3523, whose XnoDst is the agent and whose XnoAtr is the
    // displacement. The query sorts by agent id, so the expected order relies on JGARCIA having a
    // lower id than PMARTINE.
    EXPECT_EQ(files(QStringLiteral("SELECT XnoDst, XnoAtr FROM xno WHERE XnoOri=%1 AND XnoXfi=3523 ORDER BY XnoDst").arg(id)),
              (QStringList{QStringLiteral("%1|4").arg(a1), QStringLiteral("%1|-2").arg(a2)}));
    EXPECT_EQ(enter(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3531").arg(id)), rot);
    const TCicleAssigMul* m = grups()->Assignacions()->MultiplePerId(id);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->rotacio, rot);
    // The model addresses a target by its position in its own list of agents, which need not be
    // the order of the grid, hence the indexOf.
    EXPECT_EQ(m->DesplacamentObjectiu(0, m->agents.indexOf(a1)), 4);
    EXPECT_EQ(m->DesplacamentObjectiu(0, m->agents.indexOf(a2)), -2);
    compararAmbModel(p, id);
    tancarFitxes();

    // Opened again: the page shows what was saved.
    f = obrir(id, TRegAgentCicle01::Modul);
    ASSERT_NE(f, nullptr);
    p = static_cast<TRegAgentCicle01*>(pagina(f, "TRegAgentCicle01"));
    QCoreApplication::processEvents();
    EXPECT_EQ(p->Accio(), QStringLiteral("CTO"));
    EXPECT_EQ(p->ComboRot->currentData().toInt(), rot);
    EXPECT_TRUE(p->CBDesp->isChecked());
    EXPECT_EQ(DataDe(p->DataInici->valor()), Dia(2026, 3, 2));
    EXPECT_EQ(DataDe(p->DataFi->valor()), Dia(2026, 6, 30));
    EXPECT_EQ(p->EditPri->text(), QStringLiteral("5"));
    ASSERT_EQ(p->Previsio()->NombreFiles(), 2);
    // Rows are found by agent id, so the check does not depend on the order in which the saved
    // links are read back.
    EXPECT_EQ(p->Previsio()->Fila(p->Previsio()->FilaDeId(0, a1)).desplacament, 4);
    EXPECT_EQ(p->Previsio()->Fila(p->Previsio()->FilaDeId(0, a2)).desplacament, -2);
    DesarPantalla(f, QStringLiteral("agent_cicle_recarregat"));
    // A second new assignment of the same agent, priority and days is refused.
    tancarFitxes();
    TRegAgentCicle01* q = nova(f);
    // 1 to 10 April lies within the saved period, 2 March to 30 June, and triar gives the same
    // priority 5. The overlap alone must cause the refusal, as the two sets of dates differ.
    triar(q, "CTO", rot, Dia(2026, 4, 1), Dia(2026, 4, 10));
    afegir(q, {a1});
    ui_.missatges.clear();
    EXPECT_EQ(desar(f, q), 0);
    EXPECT_TRUE(ui_.missatges.join('\n').contains(TextLiteral(36041))) << ui_.missatges.join('\n').toStdString();
}

// Several changes made within one turn of the event loop must cost a single rebuild of the day
// columns. FerRefrescGraella rebuilds at once, whereas RefrescarGraella and the handlers leave the
// work for the next turn.
TEST_P(ProvaAgentCicle, RefrescsDUnTornEnUnaSolaReconstruccio) {
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = nova(f);
    ASSERT_NE(p, nullptr);
    triar(p, "CTO", rotacio(QStringLiteral("Rotació de tres torns")), Dia(2026, 3, 2), Dia(2026, 3, 31));
    afegir(p, {agent("JGARCIA")});
    // Clears the refresh left pending by triar and afegir. Otherwise it would be counted along
    // with those requested below.
    QCoreApplication::processEvents();
    int reconstruccions = 0;
    // A rebuild is recognised by a change of the horizontal headers that begins at a day column.
    // Header changes that begin at an earlier column are left out of the count.
    QObject::connect(p->Previsio(), &QAbstractItemModel::headerDataChanged, p,
                     [&](Qt::Orientation o, int primera) {
                         if (o == Qt::Horizontal && primera >= TModelPrevisioCicle::PrimeraColumnaDia) ++reconstruccions;
                     });
    for (int d = 1; d <= 5; ++d) {
        p->EditDespl->setText(QString::number(d));
        p->ComboUniSelect();
        p->RefrescarGraella();
    }
    // The cells already follow the last displacement; the columns wait for the turn.
    EXPECT_EQ(p->Previsio()->DesplacamentFila(0), 5);
    EXPECT_EQ(reconstruccions, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(reconstruccions, 1);
}

// The colour painted at the middle of each band of a day cell.
QList<QColor> ColorsBandes(TRegAgentCicle01* p, int fila, int columna, int bandes) {
    // Paints one cell through the grid's own delegate onto an image, so the colours can be read
    // without showing the window or depending on where the cell lies.
    const QModelIndex i = p->Previsio()->index(fila, columna);
    QStyleOptionViewItem opcio;
    opcio.rect = QRect(0, 0, 40, 60);
    opcio.font = p->font();
    QImage imatge(40, 60, QImage::Format_ARGB32);
    // The image starts black so that a free cell, expected to be white, passes only if the
    // delegate really painted it.
    imatge.fill(Qt::black);
    QPainter pintor(&imatge);
    p->Graella->itemDelegate()->paint(&pintor, opcio, i);
    pintor.end();
    QList<QColor> colors;
    // Samples the middle height of each band: with one band at 30 of the 60 pixels, with two at 15
    // and 45.
    for (int b = 0; b < bandes; ++b) colors << imatge.pixelColor(2, 60 * b / bandes + 60 / bandes / 2);
    return colors;
}

TEST_P(ProvaAgentCicle, CellesDeTornsEnBandesIAltresEnBlanc) {
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = nova(f);
    ASSERT_NE(p, nullptr);
    // 2 to 15 March gives fourteen day columns with two weekends, enough for the header check
    // further down.
    triar(p, "CTO", rotacio(QStringLiteral("Rotació de tres torns")), Dia(2026, 3, 2), Dia(2026, 3, 15));
    afegir(p, {agent("JGARCIA")});
    p->FerRefrescGraella();
    const int c0 = TModelPrevisioCicle::PrimeraColumnaDia;
    // Day 0 of the rotation is the morning shift; day 6 is free.
    const QList<int> mati = p->Previsio()->TornsCella(0, c0);
    // Must be a fatal check, since first() below needs an element. One shift also means a single
    // band, which is what the call to ColorsBandes asks for.
    ASSERT_EQ(mati.size(), 1);
    const QColor color = aQColor(grups()->Torn(mati.first())->TorCol);
    EXPECT_EQ(ColorsBandes(p, 0, c0, 1), QList<QColor>{color});
    EXPECT_TRUE(p->Previsio()->TornsCella(0, c0 + 6).isEmpty());
    EXPECT_EQ(ColorsBandes(p, 0, c0 + 6, 1), QList<QColor>{QColor(Qt::white)});
    // The tooltip names the day, the agent and the shift.
    const QString pista = p->Previsio()->data(p->Previsio()->index(0, c0), Qt::ToolTipRole).toString();
    EXPECT_TRUE(pista.contains(QStringLiteral("JGARCIA")) && pista.endsWith(grups()->Torn(mati.first())->TorAlt))
        << pista.toStdString();
    // The weekend's headers are red.
    for (int c = c0; c < p->Previsio()->columnCount(); ++c)
        EXPECT_EQ(p->Previsio()->headerData(c, Qt::Horizontal, Qt::ForegroundRole).isValid(),
                  aQDate(p->Previsio()->DiaColumna(c)).dayOfWeek() >= 6);
    // Items of another module are not drawn: the cell stays white.
    p->Previsio()->PosarFase(rotacio(QStringLiteral("Rotació de tres torns")), 3030, Dia(2026, 3, 2), Dia(2026, 3, 15), 0);
    EXPECT_EQ(ColorsBandes(p, 0, c0, 1), QList<QColor>{QColor(Qt::white)});
}

// Makes the insert into the detail table fail and checks that the save leaves no trace in the
// general table, the links or the roster model.
TEST_P(ProvaAgentCicle, UnaSentenciaFallidaNoCanviaRes) {
    // Both engines raise the error from a trigger, each in its own syntax. The trigger stays in
    // force for later inserts until it is dropped near the end of the test.
    if (GetParam() == BD_SQLITE)
        exec({QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON detagecic BEGIN SELECT RAISE(ABORT,'provat'); END")});
    else
        exec({QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON detagecic FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'")});
    const int rot = rotacio(QStringLiteral("Rotació de tres torns"));
    const int abansReg = enter(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=3219"));
    const int abansXno = enter(QStringLiteral("SELECT COUNT(*) FROM xno"));
    // The model is measured as well as the tables: after the failure it must keep the same number
    // of multiple assignments and the same revision, or it would be showing something the database
    // does not hold.
    const int multiples = grups()->Assignacions()->NombreMultiples();
    const quint64 revisio = grups()->Revisio();
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = nova(f);
    ASSERT_NE(p, nullptr);
    triar(p, "CTO", rot, Dia(2026, 3, 2), Dia(2026, 3, 31));
    afegir(p, {agent("JGARCIA")});
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=3219")), abansReg);
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM xno")), abansXno);
    EXPECT_EQ(grups()->Assignacions()->NombreMultiples(), multiples);
    EXPECT_EQ(grups()->Revisio(), revisio);
    // The card stays in the new state and keeps its target row, which is what allows the second
    // attempt below to save without entering anything again.
    EXPECT_EQ(p->Element->Mode, 1);
    EXPECT_EQ(p->Previsio()->NombreFiles(), 1);
    EXPECT_FALSE(ui_.missatges.isEmpty());
    exec({QStringLiteral("DROP TRIGGER falla")});
    // The same card saves once the database is in order.
    ui_.missatges.clear();
    EXPECT_GT(desar(f, p), 0) << ui_.missatges.join('\n').toStdString();
}

// Opens the page with the agent, day and action already given. The target is then fixed, so the
// list and the arrows that would change it are hidden, as are the card's new and copy buttons.
TEST_P(ProvaAgentCicle, ObertaDesDelQuadrantDUnAgent) {
    const int a = agent("MLOPEZ");
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = nova(f, QStringList{QStringLiteral("Graella=%1").arg(a), QStringLiteral("Vincle=3028"),
                                              QStringLiteral("Modul=3105"), QStringLiteral("Data=02/03/2026"),
                                              QStringLiteral("TipAsg=TOR")});
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Previsio()->NombreFiles(), 1);
    EXPECT_EQ(p->Previsio()->Fila(0).id, a);
    EXPECT_TRUE(p->ObjectiuFixat);
    EXPECT_EQ(p->Accio(), QStringLiteral("TOR"));
    EXPECT_EQ(DataDe(p->DataInici->valor()), Dia(2026, 3, 2));
    // The single date given fills both ends, making an assignment of one day, and the end field
    // must not be left blank.
    EXPECT_EQ(DataDe(p->DataFi->valor()), Dia(2026, 3, 2));
    EXPECT_FALSE(p->DataFi->enBlanc());
    EXPECT_FALSE(p->PanelLlista->isVisible());
    EXPECT_FALSE(p->PFletxes->isVisible());
    EXPECT_FALSE(f->BotoNou->isVisible());
    EXPECT_FALSE(f->BotoCopiar->isVisible());
    EXPECT_GT(p->ComboRot->count(), 0);
    DesarPantalla(f, QStringLiteral("agent_cicle_des_del_quadrant"));
    // Closing before saving asks nothing.
    p->TancarPagina();
    EXPECT_TRUE(f->SenseConfirmar);
}

// Covers two kinds of bad input: opening parameters that cannot be read, which leave an ordinary
// empty page, and a stored record without its detail row, which is reported.
TEST_P(ProvaAgentCicle, ParametresDolentsIFilaQueFalta) {
    const int abans = enter(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=3219"));
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = nova(f, QStringList{QStringLiteral("Graella=abc"), QStringLiteral("Vincle=x"),
                                              QStringLiteral("Data=zz/13/2026"), QStringLiteral("TipAsg=NOPE")});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Previsio()->NombreFiles(), 0);
    EXPECT_FALSE(p->ObjectiuFixat);
    EXPECT_EQ(p->Accio(), QString());
    // Nothing to save: no target, no rotation.
    f->BotoSalvarClick();
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=3219")), abans);
    tancarFitxes();
    // A record whose detail row is missing: said, nothing written.
    exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) "
                         "VALUES (991901,3219,0,991901,0,'A','Sense fila')")});
    ui_.missatges.clear();
    f = obrir(991901, TRegAgentCicle01::Modul);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(ui_.missatges.join('\n').contains(QStringLiteral("[1002] : ") + TextLiteral(28013)))
        << ui_.missatges.join('\n').toStdString();
    // Opening the incomplete record must not make up the missing row.
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM detagecic WHERE AgeCicId=991901")), 0);
}

TEST_P(ProvaAgentCicle, AccioDeCadaRotacio) {
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = nova(f);
    ASSERT_NE(p, nullptr);
    // Goes from a shift's short code to its id and from there to the rotation that stands for that
    // shift alone among the rotations of the shift module.
    const auto rotacioDeTorn = [this](const char* alt) {
        return grups()->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(
            enter(QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='%1'").arg(QLatin1String(alt))));
    };
    // Set by hand because no action has been chosen on this new card, and the lookups below
    // concern rotations of the shift module.
    p->ModulCicle = ModulTorns;
    struct Cas {
        int rotacio;
        const char* accio;
    };
    // A rotation of several shifts gives CTO, while a rotation of one shift takes the action of
    // that shift: TOR, FES or VAC. 999999 stands for an id that is not found and must give the
    // empty action.
    for (const Cas& c : {Cas{rotacio(QStringLiteral("Rotació de tres torns")), "CTO"}, Cas{rotacioDeTorn("M"), "TOR"},
                         Cas{rotacioDeTorn("F"), "FES"}, Cas{rotacioDeTorn("V"), "VAC"}, Cas{999999, ""}}) {
        // Catches a rotation missing from the sample data, so that such a case is not mistaken for
        // a wrong action.
        EXPECT_GT(c.rotacio, 0) << c.accio;
        EXPECT_EQ(p->AccioDeRotacio(c.rotacio), QLatin1String(c.accio)) << c.rotacio;
    }
    tancarFitxes();

    // Opened from a holiday shift's list: its own rotation and "FES", both locked.
    const int festiu = enter(QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='F'"));
    const QStringList llista{QStringLiteral("Graella=%1").arg(festiu), QStringLiteral("Vincle=3105"),
                             QStringLiteral("Modul=3105"), QStringLiteral("Sentit=1")};
    p = nova(f, llista);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Accio(), QStringLiteral("FES"));
    EXPECT_EQ(p->ComboRot->currentData().toInt(), rotacioDeTorn("F"));
    // The rotation must be present as a link of type 3531 and not just shown in the combo, since
    // the links are what is compared after the save.
    EXPECT_EQ(p->PrimerIdVincle(3531), rotacioDeTorn("F"));
    EXPECT_TRUE(p->AccioBloquejada);
    EXPECT_FALSE(p->ComboAccio->isEnabled());
    // From a shift's list the agents are still to be chosen, so the list of agents stays in view,
    // unlike when the page is opened from an agent.
    EXPECT_TRUE(p->PanelLlista->isVisible());
    DesarPantalla(f, QStringLiteral("agent_cicle_des_d_un_festiu"));
    // Saved for an agent, then opened again from another shift's list: the
    // stored rotation stays, no link changes.
    afegir(p, {agent("JGARCIA")});
    p->DataFi->setValor(Dia(2026, 3, 3));
    // Above the sample roster's assignment of these dates (priority 0).
    p->EditPri->setText(QStringLiteral("1"));
    p->EditPriChange();
    const int id = desar(f, p);
    ASSERT_GT(id, 0) << ui_.missatges.join('\n').toStdString();
    tancarFitxes();
    // Taken in the order of XnoId, so that links written again in another order would show up as
    // well as changed values.
    const QStringList abans = files(QStringLiteral("SELECT XnoXfi, XnoDst, XnoAtr FROM xno WHERE XnoOri=%1 ORDER BY XnoId").arg(id));
    TObrirDetall o;
    o.registre = id;
    o.estructura = TRegAgentCicle01::Modul;
    o.tipus = 4;
    // These parameters speak of shift M, while the stored record belongs to F. For a record that
    // already exists, the stored rotation and action must win.
    o.valorsInicials = QStringList{QStringLiteral("Graella=%1").arg(enter(QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='M'"))),
                                   QStringLiteral("Vincle=3105"), QStringLiteral("Modul=3105"), QStringLiteral("Sentit=1")};
    f = obrirFitxa(o);
    ASSERT_NE(f, nullptr);
    p = static_cast<TRegAgentCicle01*>(pagina(f, "TRegAgentCicle01"));
    EXPECT_EQ(p->PrimerIdVincle(3531), rotacioDeTorn("F"));
    EXPECT_EQ(p->Accio(), QStringLiteral("FES"));
    // Goes through change and save without editing anything, so that the parameters have a chance
    // to reach the database if the page had taken them in.
    f->BotoCanviarClick();
    f->BotoSalvarClick();
    EXPECT_EQ(files(QStringLiteral("SELECT XnoXfi, XnoDst, XnoAtr FROM xno WHERE XnoOri=%1 ORDER BY XnoId").arg(id)), abans);
}

// A relative calendar can be stored as plain dates when it covers its whole range, as a month of
// every weekday does. When it leaves days out, two dates would add days to it, and the save is
// refused.
TEST_P(ProvaAgentCicle, CalendariRelatiuNomesSiNoPerdDies) {
    const int rot = rotacio(QStringLiteral("Rotació de tres torns"));
    // "Mes actual": every weekday, no links: stored as this month's dates.
    const int mes = enter(QStringLiteral("SELECT CalId FROM detcal WHERE CalNom='Mes actual'"));
    ASSERT_GT(mes, 0);
    // The range is worked out on a copy, so the calendar held by the roster model is not altered
    // by the test.
    std::unique_ptr<TCalendari> avui = grups()->Calendari(mes)->Copia();
    avui->CalcularRangRelatiu();
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = nova(f);
    triar(p, "CTO", rot, Dia(2026, 3, 2), 0, 6);
    afegir(p, {agent("JPEREZ")});
    p->CBCal->setChecked(true);
    p->CBCalClick();
    p->ComboCal->setCurrentIndex(p->ComboCal->findData(mes));
    p->ComboCalSelect();
    const int id = desar(f, p);
    ASSERT_GT(id, 0) << ui_.missatges.join('\n').toStdString();
    const TCicleAssigMul* m = grups()->Assignacions()->MultiplePerId(id);
    ASSERT_NE(m, nullptr);
    // The record must hold the two dates in place of a calendar. With 1 and 30 April as the
    // month's range, for instance, those would be its start and end. No link of type 3538 may
    // remain either.
    EXPECT_FALSE(m->perCalendari);
    EXPECT_EQ(m->inici, DataDe(avui->Inici()));
    EXPECT_EQ(m->fi, DataDe(avui->Fi()));
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoOri=%1 AND XnoXfi=3538").arg(id)), 0);
    tancarFitxes();

    // Weekdays only: refused, naming the calendar; nothing written.
    exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) "
                         "VALUES (991902,3034,0,991902,0,'A','Setmana laboral')"),
          QStringLiteral("INSERT INTO detcal (CalId,CalNom,CalIni,CalFin,CalSet,CalRel,CalRpi,CalRpn) "
                         "VALUES (991902,'Setmana laboral','0','0',12345,1,1,1)")});
    // The calendar was inserted after the roster had been loaded, so the model is loaded again
    // before a page is opened that must offer it.
    ASSERT_TRUE(quadrant_.Carregar(marc_, Dia(2026, 3, 2)));
    const int abans = enter(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=3219"));
    p = nova(f);
    triar(p, "CTO", rot, Dia(2026, 3, 2), 0, 6);
    afegir(p, {agent("JPEREZ")});
    p->CBCal->setChecked(true);
    p->CBCalClick();
    p->ComboCal->setCurrentIndex(p->ComboCal->findData(991902));
    p->ComboCalSelect();
    ui_.missatges.clear();
    EXPECT_EQ(desar(f, p), 0);
    EXPECT_TRUE(ui_.missatges.join('\n').contains(QStringLiteral("Setmana laboral"))) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=3219")), abans);
    // After the refusal the page keeps the user's choice and the card stays new, so another
    // calendar can be picked and the save tried again.
    EXPECT_TRUE(p->CBCal->isChecked());
    EXPECT_EQ(p->Element->Mode, 1);
}

// A parameterised suite runs only once it is instantiated, and the derived fixture forms a suite
// of its own, so each needs its line here. The parameter is the database engine, as the trigger
// test reads it through GetParam.
MORV_PROVA_FITXA(ProvaAgentCicle);
MORV_PROVA_FITXA(PrevisioAgentCicle);

}  // namespace
