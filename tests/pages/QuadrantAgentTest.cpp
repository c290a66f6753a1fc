// The roster page of agents and groups: the view shapes, the year view's
// first month from "CAL", the new assignment's values read back by the cycle
// assignment page, and on real cards over the shipped database and its sample
// roster: the month and year views of an agent and of a group, a day's shift
// set directly (saved, in the model and the cache), a direct assignment that
// fails (nothing changes), the popup's values, the item model and the names.

#include "../controls/BaseControls.h"
#include "../records/AuditoriaNoms.h"
#include "../records/FitxaProva.h"
#include "ProvaPaginaQuadrant.h"
#include "../views/RevisorModel.h"
#include "support/UiRegistrada.h"

#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "pages/GraellaQuadrantAgent.h"
#include "pages/RegAgent04.h"
#include "pages/RegAgentCicle01.h"
#include "records/DetallRegistre.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"
#include "roster/QuaEfectius.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

int DiaQ(int a, int m, int d) { return int(DataHora(QDate(a, m, d))); }

TEST(QuadrantAgentFormes, FormesDeLesVistes) {
    const QStringList dies{"dl", "dt", "dc", "dj", "dv", "ds", "dg"};
    QStringList mesos;
    for (int m = 1; m <= 12; ++m) mesos << QStringLiteral("m%1").arg(m);
    struct Cas {
        const char* nom;
        TFormaVista forma;
        int files, columnes;
        int primer, darrer;        // first and last date held
        int fila, columna, dia;    // one cell and what it holds (0: empty)
        int mostrats;              // dates held
    };
    const Cas casos[] = {
        // February 2027 starts on a Monday and has 28 days: four weeks.
        {"febrer 2027", FormaMes(2027, 2, dies), 4, 7, DiaQ(2027, 2, 1), DiaQ(2027, 2, 28), 0, 0, DiaQ(2027, 2, 1), 28},
        // March 2026 starts on a Sunday: the first week holds one day of it.
        {"marc 2026", FormaMes(2026, 3, dies), 6, 7, DiaQ(2026, 3, 1), DiaQ(2026, 3, 31), 0, 5, 0, 31},
        {"marc 2026 dia 1", FormaMes(2026, 3, dies), 6, 7, DiaQ(2026, 3, 1), DiaQ(2026, 3, 31), 0, 6, DiaQ(2026, 3, 1), 31},
        // Four weeks from the Monday of a Wednesday's week.
        {"quatre setmanes", FormaVarisDies(DataHora(QDate(2026, 3, 4)), dies), 4, 7, DiaQ(2026, 3, 2),
         DiaQ(2026, 3, 29), 3, 6, DiaQ(2026, 3, 29), 28},
        // A leap February fills days 1 to 29; April leaves day 31 empty.
        {"2028 febrer", FormaAny(2028, 1, mesos), 12, 31, DiaQ(2028, 1, 1), DiaQ(2028, 12, 31), 1, 28, DiaQ(2028, 2, 29),
         366},
        {"2028 febrer 30", FormaAny(2028, 1, mesos), 12, 31, DiaQ(2028, 1, 1), DiaQ(2028, 12, 31), 1, 29, 0, 366},
        {"2028 abril 31", FormaAny(2028, 1, mesos), 12, 31, DiaQ(2028, 1, 1), DiaQ(2028, 12, 31), 3, 30, 0, 366},
        // From November: the rows cross into the next year.
        {"des de novembre", FormaAny(2026, 11, mesos), 12, 31, DiaQ(2026, 11, 1), DiaQ(2027, 10, 31), 2, 0,
         DiaQ(2027, 1, 1), 365},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.forma.files, c.files);
        EXPECT_EQ(c.forma.columnes, c.columnes);
        EXPECT_EQ(c.forma.dies.size(), c.files * c.columnes);
        EXPECT_EQ(c.forma.Primer(), c.primer);
        EXPECT_EQ(c.forma.Darrer(), c.darrer);
        EXPECT_EQ(c.forma.Dia(c.fila, c.columna), c.dia);
        const QList<int> mostrats = c.forma.DiesMostrats();
        EXPECT_EQ(mostrats.size(), c.mostrats);
        EXPECT_TRUE(std::is_sorted(mostrats.begin(), mostrats.end()));
    }
    EXPECT_EQ(FormaMes(2027, 2, dies).capcaleres, dies);
    const TFormaVista nov = FormaAny(2026, 11, mesos);
    EXPECT_EQ(nov.titolsFiles.first(), QStringLiteral("m11"));
    EXPECT_EQ(nov.titolsFiles.at(2), QStringLiteral("m1"));
    EXPECT_EQ(nov.capcaleres.last(), QStringLiteral("31"));
}

TEST(QuadrantAgentFormes, PrimerMesDeLAny) {
    struct Cas {
        const char* cal;
        int mesTreball;
        int any, mes;
    };
    for (const Cas& c : {Cas{"REL=3", 5, 2026, 3}, Cas{"REL=3", 1, 2025, 11}, Cas{"rel=12", 1, 2025, 2},
                         Cas{"REL=1", 7, 2026, 7}, Cas{"FIX=13", 5, 2026, 1}, Cas{"ABC=2", 5, 2026, 1},
                         Cas{"fix=5", 2, 2026, 5}, Cas{"FIX=0", 2, 2026, 1}, Cas{"FIX=", 2, 2026, 1},
                         Cas{"", 8, 2026, 1}, Cas{"REL=0000000003", 5, 2026, 1}, Cas{"REL=000000003", 5, 2026, 3},
                         Cas{"REL=x", 5, 2026, 1}}) {
        const QPair<int, int> r = TRegAgent04::IniciAny(QLatin1String(c.cal), 2026, c.mesTreball);
        EXPECT_EQ(r, qMakePair(c.any, c.mes)) << c.cal << " " << c.mesTreball;
    }
    EXPECT_EQ(RepartirMida(100, 3), (QList<int>{34, 33, 33}));
    EXPECT_EQ(RepartirMida(-5, 2), (QList<int>{0, 0}));
    EXPECT_TRUE(RepartirMida(10, 0).isEmpty());
}

class ProvaAgent04 : public ProvaPaginaQuadrant {
protected:
    void SetUp() override {
        ProvaFitxa::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The working day the pages start from.
        marc_.dataHoraActual = DataHora(QDate(2026, 3, 10));
        PrepararQuadrant({3028, 3030, 3219, 3105}, DataHora(QDate(2026, 3, 2)));
    }
    TGrups* grups() const { return quadrant_.Grups(); }
    int grup(const char* alt) const {
        return enter(QStringLiteral("SELECT GruId FROM detgru WHERE GruAlt='%1'").arg(QLatin1String(alt)));
    }
    int torn(const char* alt) const { return grups()->Torns()->TornPerAlt(QLatin1String(alt), 0)->TorId; }
    // The page of a card with its tab shown, as the user opens it.
    TRegAgent04* obrirPagina(int id, int modul, TDetallRegistre*& f) {
        f = obrir(id, modul);
        if (!f) return nullptr;
        auto* p = static_cast<TRegAgent04*>(pagina(f, "TRegAgent04"));
        if (!p) return nullptr;
        p->PaginesHoste->setCurrentWidget(p->FullaPagina);
        QCoreApplication::processEvents();
        return p;
    }
    // The shifts the roster model gives a target on a day, sorted.
    QList<int> tornsModel(int id, int tipus, int dia) const {
        QList<int> r = grups()->TornsObjectiuDies(id, tipus, false, ModulTorns, dia, dia).at(0);
        r.removeAll(SenseTorn);
        std::sort(r.begin(), r.end());
        return r;
    }
    static QList<int> ordenats(QList<int> l) {
        std::sort(l.begin(), l.end());
        return l;
    }
    static QModelIndex cella(TRegAgent04* p, int dia) {
        const TFormaVista& f = p->Model()->Forma();
        const int i = int(f.dies.indexOf(dia));
        return i < 0 ? QModelIndex() : p->Model()->index(i / f.columnes, i % f.columnes);
    }
    static QList<int> tornsCella(TRegAgent04* p, int dia) {
        return ordenats(cella(p, dia).data(TModelGraellaQuadrant::RolTorns).value<QList<int>>());
    }
    // Every date cell shows what the model gives, and the cache computed
    // only the days shown.
    void comprovarVista(TRegAgent04* p, int id, int tipus) {
        const TFormaVista& f = p->Model()->Forma();
        ASSERT_NE(p->Memoria(), nullptr);
        EXPECT_EQ(p->Memoria()->DiesCalculats(), f.DiesMostrats());
        int ambTorns = 0;
        for (int d : f.DiesMostrats()) {
            const QList<int> esperats = tornsModel(id, tipus, d);
            EXPECT_EQ(tornsCella(p, d), esperats) << aQDate(d).toString().toStdString();
            if (!esperats.isEmpty()) ++ambTorns;
        }
        EXPECT_GT(ambTorns, 0);
    }
    int assignacions() const { return enter(QStringLiteral("SELECT COUNT(*) FROM detagecic")); }
};

TEST_P(ProvaAgent04, CadaNomDeLaPaginaExisteix) {
    EXPECT_EQ(AuditarNomsClasse([] {
                  auto* p = new TRegAgent04;
                  p->FormCreate();
                  return static_cast<TReg*>(p);
              }),
              QStringList());
}

namespace {
// A line edit shows its whole text: the place its style gives the text is
// as wide as the text and the edit's own margins of 2 each side.
bool textSencer(const QLineEdit* e) {
    QStyleOptionFrame o;
    o.initFrom(e);
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).marginsRemoved(e->textMargins());
    return r.width() - 4 >= e->fontMetrics().horizontalAdvance(e->text());
}
}  // namespace

TEST_P(ProvaAgent04, VistesDUnAgent) {
    const int a = agent("MLOPEZ");
    TDetallRegistre* f = nullptr;
    TRegAgent04* p = obrirPagina(a, 3028, f);
    ASSERT_NE(p, nullptr);
    TRevisorModel revisor(p->Model());
    // Opened on the working month, with the month names of the field's list.
    EXPECT_EQ(p->VistaActual(), TVistaQuadrant::Mes);
    EXPECT_EQ(p->ComboAnyMes->count(), 12);
    EXPECT_EQ(p->ComboMesMes->itemText(0), TextLiteral(19004));
    EXPECT_EQ(p->ComboMesMes->currentIndex(), 2);
    EXPECT_EQ(p->EditMesAny->text(), QStringLiteral("2026"));
    EXPECT_EQ(p->Memoria(), quadrant_.Efectius());
    EXPECT_EQ(p->Model()->headerData(0, Qt::Horizontal).toString(), TextLiteral(54602));
    comprovarVista(p, a, 0);
    EXPECT_FALSE(p->Llibre->isTabVisible(p->Llibre->indexOf(p->FullAsg)));
    // The hint: the long date and the day's shift.
    const int dia = DiaQ(2026, 3, 3);
    const QList<int> torns = tornsModel(a, 0, dia);
    ASSERT_EQ(torns.size(), 1);
    EXPECT_TRUE(cella(p, dia).data(Qt::ToolTipRole).toString().endsWith(grups()->Torn(torns[0])->TorAlt));
    // Painted: the band carries the shift's colour.
    const QImage imatge = p->Graella->viewport()->grab().toImage();
    const QRect r = p->Graella->visualRect(cella(p, dia));
    EXPECT_EQ(QColor(imatge.pixel(r.center().x(), r.bottom() - 4)), aQColor(grups()->Torn(torns[0])->TorCol));
    DesarPantalla(f, QStringLiteral("agent04_mes"));

    // The previous month from January is December of the year before.
    p->MostrarMes(2026, 1);
    p->BotoMes(-1);
    EXPECT_EQ(p->ComboMesMes->currentIndex(), 11);
    EXPECT_EQ(p->EditMesAny->text(), QStringLiteral("2025"));

    // The year view: twelve months, every day as the model gives it; its
    // first month moves across the years as well.
    p->Llibre->setCurrentWidget(p->FullAny);
    for (int i = 0; i < 11; ++i) p->BotoAnyMes(1);
    EXPECT_EQ(p->ComboAnyMes->currentIndex(), 11);
    p->BotoAnyMes(1);
    EXPECT_EQ(p->ComboAnyMes->currentIndex(), 0);
    EXPECT_EQ(p->EditAnyAny->text(), QStringLiteral("2027"));
    p->BotoAnyAny(-1);
    EXPECT_EQ(p->EditAnyAny->text(), QStringLiteral("2026"));
    EXPECT_EQ(p->VistaActual(), TVistaQuadrant::Any);
    EXPECT_EQ(p->Model()->rowCount(), 12);
    EXPECT_EQ(p->Model()->columnCount(), 31);
    EXPECT_EQ(p->Model()->headerData(0, Qt::Vertical).toString(), TextLiteral(19004));
    comprovarVista(p, a, 0);
    DesarPantalla(f, QStringLiteral("agent04_any"));
    // A roster rebuild replaces the shared cache: the page takes the new one.
    quadrant_.RenovarEfectius();
    EXPECT_EQ(p->Model()->index(0, 0).data(TModelGraellaQuadrant::RolTeRegistre).toBool(), false);
    // Four weeks.
    p->Llibre->setCurrentWidget(p->FullMul);
    EXPECT_EQ(p->Memoria(), quadrant_.Efectius());
    EXPECT_EQ(p->Model()->rowCount(), 4);
    comprovarVista(p, a, 0);
    EXPECT_EQ(revisor.Faltes(), QString());

    // Totals of the period shown: the ordinary shifts' hours.
    QStringList linies = p->LiniesTotals();
    ASSERT_FALSE(linies.isEmpty());
    int minuts = 0;
    for (int d : p->Model()->Forma().DiesMostrats())
        for (int t : tornsModel(a, 0, d))
            if (grups()->Torn(t)->TeClasseIdf(3)) minuts += grups()->Torn(t)->TorNmi;
    const QString classe = grups()->Torns()->ClassePerIdf(3, 0)->Nom;
    EXPECT_TRUE(linies.contains(classe + QStringLiteral(": ") + QString::asprintf("%d:%.2d", minuts / 60, minuts % 60)))
        << linies.join('|').toStdString();
}

// The year boxes of the month and year views show their year whole, also
// with a font larger than the one the form was drawn with.
TEST_P(ProvaAgent04, LesCaixesDAnyMostrenTotLAny) {
    struct LletraGran {
        const QFont abans = QApplication::font();
        LletraGran() {
            QFont gran = abans;
            gran.setPointSizeF(abans.pointSizeF() * 2);
            QApplication::setFont(gran);
        }
        ~LletraGran() { QApplication::setFont(abans); }
    } lletra;
    TDetallRegistre* f = nullptr;
    TRegAgent04* p = obrirPagina(agent("MLOPEZ"), 3028, f);
    ASSERT_NE(p, nullptr);
    for (QWidget* full : {static_cast<QWidget*>(p->FullMes), static_cast<QWidget*>(p->FullAny)}) {
        p->Llibre->setCurrentWidget(full);
        QCoreApplication::processEvents();
        auto* any = full == p->FullMes ? p->EditMesAny : p->EditAnyAny;
        EXPECT_EQ(any->text(), QStringLiteral("2026"));
        EXPECT_TRUE(textSencer(any)) << any->objectName().toStdString() << " " << any->width();
    }
    DesarPantalla(f, QStringLiteral("agent04_any_lletra_gran"));
}

TEST_P(ProvaAgent04, VistaDUnGrupAmbElSeuPropiCalcul) {
    const int g = grup("OF");
    const int dia = DiaQ(2026, 3, 12);
    // The group's own shifts: a one-day assignment of the night shift to it.
    const TRotacio* nit = grups()->Cicles()->Rotacions(ModulTorns)->TrobarPerTorns({torn("N")});
    ASSERT_NE(nit, nullptr);
    ASSERT_NE(grups()->Assignacions()->NouMultiple(g, 1, ModulTorns, nit->RotId, dia), nullptr);
    grups()->MarcarCanvi();
    TDetallRegistre* f = nullptr;
    TRegAgent04* p = obrirPagina(g, 3030, f);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->Memoria(), nullptr);
    EXPECT_NE(p->Memoria(), quadrant_.Efectius());
    EXPECT_EQ(quadrant_.Efectius()->Agent(g), nullptr);
    EXPECT_EQ(tornsCella(p, dia), QList<int>{torn("N")});
    EXPECT_TRUE(tornsCella(p, dia + 1).isEmpty());
    comprovarVista(p, g, 1);
    DesarPantalla(f, QStringLiteral("grup04_mes"));
    p->Llibre->setCurrentWidget(p->FullAny);
    comprovarVista(p, g, 1);
    // The group's card saves with this page as its first one.
    const QStringList grupAbans = files(QStringLiteral("SELECT GruNom, GruAlt FROM detgru WHERE GruId=%1").arg(g));
    f->BotoCanviarClick();
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(files(QStringLiteral("SELECT GruNom, GruAlt FROM detgru WHERE GruId=%1").arg(g)), grupAbans);
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
}

TEST_P(ProvaAgent04, AssignacioDirectaDesadaIAlModel) {
    struct Cas {
        int modul, tipus, vincle;
        int id;
    };
    for (const Cas& c : {Cas{3028, 0, 3523, agent("JGARCIA")}, Cas{3030, 1, 3506, grup("GU")}}) {
        SCOPED_TRACE(c.modul);
        TDetallRegistre* f = nullptr;
        TRegAgent04* p = obrirPagina(c.id, c.modul, f);
        ASSERT_NE(p, nullptr);
        f->BotoCanviarClick();
        ASSERT_EQ(p->Element->Mode, 2);
        // The change read the server's clock: the month is chosen.
        p->MostrarMes(2026, 3);
        const int asg = p->Llibre->indexOf(p->FullAsg);
        ASSERT_TRUE(p->Llibre->isTabVisible(asg));
        p->Llibre->setCurrentWidget(p->FullAsg);
        const int t = torn("T");
        const int i = p->ComboMulAsg->findData(t);
        ASSERT_GE(i, 0);
        p->ComboMulAsg->setCurrentIndex(i);
        p->ComboMulAsgSelect();
        const int dia = DiaQ(2026, 3, 18);
        const int abans = assignacions();
        const quint64 revisio = grups()->Revisio();
        p->GraellaClickCell(cella(p, dia));
        // Saved: one assignment for the target, in the model and the cache.
        EXPECT_EQ(assignacions(), abans + 1) << ui_.missatges.join('\n').toStdString();
        EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoXfi=%1 AND XnoDst=%2 AND XnoOri IN "
                                       "(SELECT AgeCicId FROM detagecic WHERE AgeCicDat=AgeCicDfi)")
                            .arg(c.vincle)
                            .arg(c.id)),
                  1);
        EXPECT_EQ(tornsModel(c.id, c.tipus, dia), QList<int>{t});
        EXPECT_EQ(tornsCella(p, dia), QList<int>{t});
        EXPECT_GT(grups()->Revisio(), revisio);
        DesarPantalla(f, QStringLiteral("quadrant04_assignacio_%1").arg(c.modul));
        // The same shift again: nothing to save.
        p->GraellaClickCell(cella(p, dia));
        EXPECT_EQ(assignacions(), abans + 1);
        // Back in view mode the tab goes, the grid shows the month again.
        f->BotoCancelarClick();
        QCoreApplication::processEvents();
        EXPECT_FALSE(p->Llibre->isTabVisible(asg));
        EXPECT_EQ(p->Llibre->currentWidget(), p->FullMes);
        tancarFitxes();
    }
}

TEST_P(ProvaAgent04, AssignacioDirectaFallidaNoCanviaRes) {
    if (GetParam() == BD_SQLITE)
        exec({QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON detagecic BEGIN SELECT RAISE(ABORT,'provat'); END")});
    else
        exec({QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON detagecic FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'")});
    const int a = agent("PMARTINE");
    TDetallRegistre* f = nullptr;
    TRegAgent04* p = obrirPagina(a, 3028, f);
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    p->Llibre->setCurrentWidget(p->FullAsg);
    // A day of a morning shift gets the afternoon one as well: a new
    // two-shift rotation and its assignment, both refused with the change.
    int dia = 0;
    for (int d : p->Model()->Forma().DiesMostrats())
        if (tornsModel(a, 0, d) == QList<int>{torn("M")}) {
            dia = d;
            break;
        }
    ASSERT_GT(dia, 0);
    p->ComboMulAsg->setCurrentIndex(p->ComboMulAsg->findData(torn("T")));
    p->ComboMulAsgSelect();
    ASSERT_TRUE(p->CBDobleTorn->isVisibleTo(p));
    p->CBDobleTorn->setChecked(true);
    const QStringList rotacionsBd = files(QStringLiteral("SELECT COUNT(*) FROM detrot"));
    const int abans = assignacions();
    const int multiples = grups()->Assignacions()->NombreMultiples();
    const int rotacions = grups()->Cicles()->Rotacions(ModulTorns)->count();
    p->GraellaClickCell(cella(p, dia));
    EXPECT_EQ(assignacions(), abans);
    EXPECT_EQ(files(QStringLiteral("SELECT COUNT(*) FROM detrot")), rotacionsBd);
    EXPECT_EQ(grups()->Assignacions()->NombreMultiples(), multiples);
    EXPECT_EQ(grups()->Cicles()->Rotacions(ModulTorns)->count(), rotacions);
    EXPECT_EQ(grups()->Cicles()->Rotacions(ModulTorns)->TrobarPerTorns({torn("M"), torn("T")}), nullptr);
    EXPECT_EQ(tornsModel(a, 0, dia), QList<int>{torn("M")});
    EXPECT_EQ(tornsCella(p, dia), QList<int>{torn("M")});
    EXPECT_EQ(p->Element->Mode, 2);
    EXPECT_TRUE(ui_.missatges.contains(TextLiteral(37931))) << ui_.missatges.join('\n').toStdString();
    // Without the fault the same click stands.
    exec({QStringLiteral("DROP TRIGGER falla")});
    p->GraellaClickCell(cella(p, dia));
    EXPECT_EQ(assignacions(), abans + 1);
    EXPECT_EQ(tornsModel(a, 0, dia), ordenats({torn("M"), torn("T")}));
    EXPECT_EQ(tornsCella(p, dia), ordenats({torn("M"), torn("T")}));
}

TEST_P(ProvaAgent04, ValorsDelMenuLlegitsPerLaPaginaDAssignacio) {
    const int a = agent("ASANCHEZ");
    TDetallRegistre* f = nullptr;
    TRegAgent04* p = obrirPagina(a, 3028, f);
    ASSERT_NE(p, nullptr);
    std::optional<TObrirDetall> obert;
    p->ObrirFitxa = [&obert](const TObrirDetall& o) {
        obert = o;
        return 0;
    };
    const int dia = DiaQ(2026, 3, 17);
    // Only date cells in view mode have the popup.
    EXPECT_FALSE(p->MenuCella(QModelIndex(), false));
    ASSERT_TRUE(p->MenuCella(cella(p, dia), false));
    p->meqAssigClick(QStringLiteral("VAC"));
    ASSERT_TRUE(obert.has_value());
    EXPECT_EQ(obert->estructura, 3219);
    EXPECT_EQ(obert->registre, 0);
    EXPECT_EQ(obert->tipus, 2);
    EXPECT_EQ(obert->mode, 1);
    const QStringList valors = TRegAgent04::ValorsNovaAssignacio(a, 3028, dia, QStringLiteral("VAC"));
    EXPECT_EQ(obert->valorsInicials.value_or(QStringList()), valors);
    EXPECT_EQ(valors, (QStringList{QStringLiteral("Graella=%1").arg(a), "Vincle=3028", "Modul=3105",
                                   "Data=17/03/2026", "TipAsg=VAC"}));
    f->BotoCanviarClick();
    EXPECT_FALSE(p->MenuCella(cella(p, dia), false));
    tancarFitxes();

    // The cycle assignment page reads them: the day, the action, the agent.
    TObrirDetall o;
    o.estructura = 3219;
    o.mode = 1;
    o.tipus = 4;
    o.valorsInicials = valors;
    TDetallRegistre* nova = obrirFitxa(o);
    ASSERT_NE(nova, nullptr);
    auto* cicle = static_cast<TRegAgentCicle01*>(pagina(nova, "TRegAgentCicle01"));
    ASSERT_NE(cicle, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(DataDe(cicle->DataInici->valor()), dia);
    EXPECT_EQ(DataDe(cicle->DataFi->valor()), dia);
    EXPECT_EQ(cicle->Accio(), QStringLiteral("VAC"));
    EXPECT_EQ(cicle->LlistaVincles(3523), QList<int>{a});
}

MORV_PROVA_FITXA(ProvaAgent04);

}  // namespace
