// Entry on the record cards as a user makes it: each card opened from its
// record list (New, or a double click on a row), typed into with real key
// events after a click into the field, its buttons and column titles
// clicked with the mouse. Times and dates typed into the pickers of a shift
// and a calendar, the sample calendar saved back unchanged, the file name
// typed on an agent's export page (and a folder refused), and the column
// titles of an assignment list and of a calendar's links that sort.

#include "ProvaLlistesQuadrant.h"
#include "../controls/BaseControls.h"

#include "browser/PanelForm0.h"
#include "browser/PanellsRecerca.h"
#include "controls/Botons.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/NumeracioRegistres.h"
#include "data/VinclesRelacio.h"
#include "pages/Reg3.h"
#include "pages/RegAgent01.h"
#include "pages/RegCalendari01.h"
#include "pages/RegQasAgent01.h"
#include "pages/RegTorn01.h"
#include "pages/RegVinclesCal01.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"
#include "roster/Calendari.h"
#include "roster/ContextQuadrant.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"
#include "roster/Torn.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

TDateTime DiaEntrada(int a, int m, int d) { return DataHora(QDate(a, m, d)); }

class EntradaFitxes : public ProvaLlistesQuadrant {
protected:
    // A third calendar that includes the two of the sample roster, the
    // weekends first.
    static constexpr int Festius = 9000100;

    void SetUp() override {
        ProvaLlistes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const int feiners = calendari("Dies laborables 2026-2027"), caps = calendari("Caps de setmana 2026-2027");
        exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegCre,RegMod,RegBlo,"
                             "RegPare) VALUES (%1,3034,0,90,0,'A','Festius','20260101000000','20260101000000','D',0)")
                  .arg(Festius),
              QStringLiteral("INSERT INTO detcal (CalId,CalNom,CalTot,CalSet) VALUES (%1,'Festius',1,0)").arg(Festius),
              QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (3058,%1,0,%2,0,0)")
                  .arg(Festius)
                  .arg(caps),
              QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (3058,%1,1,%2,0,0)")
                  .arg(Festius)
                  .arg(feiners)});
        PrepararQuadrant({3028, 3030, 3034, 3105, 3106, 3219, 3223, 3224}, DiaEntrada(2026, 3, 2), /*recerca=*/true,
                         /*model=*/false);
    }

    int calendari(const char* nom) const {
        return enter(QStringLiteral("SELECT CalId FROM detcal WHERE CalNom='%1'").arg(QLatin1String(nom)));
    }

    // The module's list as the program shows it, its first search done.
    TRegistre* llista(int modul) {
        TRegistre* r = obrirLlista(modul);
        if (!r) return nullptr;
        r->resize(1000, 500);
        r->show();
        activar(r);
        return r;
    }
    static void activar(QWidget* w) {
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static QList<TDetallRegistre*> fitxes() {
        QList<TDetallRegistre*> r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TDetallRegistre*>(w); f && f->isVisible()) r << f;
        return r;
    }
    // The card a click opened (shown, active and sized for its picture).
    static TDetallRegistre* novaFitxa(const QList<TDetallRegistre*>& abans) {
        QCoreApplication::processEvents();
        for (TDetallRegistre* f : fitxes())
            if (!abans.contains(f)) {
                f->resize(820, 620);
                activar(f);
                return f;
            }
        return nullptr;
    }
    // The list's New button.
    static TDetallRegistre* nova(TRegistre* r) {
        const QList<TDetallRegistre*> abans = fitxes();
        QTest::mouseClick(r->BotoNou, Qt::LeftButton);
        return novaFitxa(abans);
    }
    // A double click on the record's row.
    static TDetallRegistre* obrirFila(TRegistre* r, int id) {
        TFila fila = r->Arbre->TrobarId(id);
        if (!fila) {
            ADD_FAILURE() << "no row of " << id << " among " << r->Arbre->NombreFiles() << " rows";
            return nullptr;
        }
        const QPoint centre = r->Arbre->visualRect(r->Arbre->model()->indexDe(fila)).center();
        const QList<TDetallRegistre*> abans = fitxes();
        QTest::mouseClick(r->Arbre->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(r->Arbre->viewport(), Qt::LeftButton, {}, centre);
        TDetallRegistre* f = novaFitxa(abans);
        if (!f) ADD_FAILURE() << "no card; selected " << r->Arbre->IdSeleccionat() << " at " << centre.x() << "," << centre.y();
        return f;
    }
    // The card's tab of the page, chosen with the mouse.
    static void triarPestanya(TDetallRegistre* f, TReg* p) {
        QTabBar* barra = f->PageControlDetall->tabBar();
        const int i = f->PageControlDetall->indexOf(p->FullaPagina);
        ASSERT_GE(i, 0);
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(f->PageControlDetall->currentIndex(), i);
    }
    // The page of a record's card opened from the module's list, its tab
    // chosen; nullptr when any step failed.
    template <class Pagina>
    Pagina* paginaDeLlista(int modul, int id, const char* classe, TDetallRegistre*& f) {
        TRegistre* r = llista(modul);
        if (!r) ADD_FAILURE() << "no list of " << modul;
        f = r ? obrirFila(r, id) : nullptr;
        auto* p = f ? dynamic_cast<Pagina*>(pagina(f, classe)) : nullptr;
        if (f && !p) {
            QStringList classes;
            for (TReg* q : f->Pagines()) classes << q->NomClasse();
            ADD_FAILURE() << "no page " << classe << " on the card: " << classes.join(',').toStdString();
        }
        if (p) triarPestanya(f, p);
        return p;
    }
    // A click into the field (near its left end, or at a fraction of its
    // width), then the keys.
    static void teclejar(QWidget* w, const QString& text, double x = 0) {
        QWidget* diana = w;
        if (auto* s = dynamic_cast<TSelectorDataHora*>(w)) diana = s->findChild<QLineEdit*>();
        ASSERT_NE(diana, nullptr);
        QTest::mouseClick(diana, Qt::LeftButton, {}, QPoint(qMax(4, int(x * diana->width())), diana->height() / 2));
        QCoreApplication::processEvents();
        // An edit's own text is replaced (ctrl+A first).
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->text().isEmpty())
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
    }
    static void clicar(QWidget* boto) {
        QTest::mouseClick(boto, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // A click on a grid cell.
    static void clicarCella(TAdvStringGrid* g, int fila, int col) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, col)).center());
    }
    static QTime hora(TDateTime x) { return aQTime(HoraDe(x)); }
    // A new shift's card opened from the shift list, its name and
    // abbreviation typed; nullptr when any step failed.
    TRegTorn01* tornNou(TDetallRegistre*& f, const QString& nom, const QString& alt) {
        TRegistre* r = llista(3105);
        f = r ? nova(r) : nullptr;
        auto* p = f ? dynamic_cast<TRegTorn01*>(pagina(f, "TRegTorn01")) : nullptr;
        if (!p) {
            ADD_FAILURE() << "no new shift's card";
            return nullptr;
        }
        teclejar(control<QLineEdit>(p, "EditNom"), nom);
        teclejar(control<QLineEdit>(p, "EditAlt"), alt);
        return p;
    }

};

TEST_P(EntradaFitxes, TimesTypedOnANewShiftAreTakenAndSaved) {
    TDetallRegistre* f = nullptr;
    TRegTorn01* p = tornNou(f, QStringLiteral("Tarda llarga"), QStringLiteral("TL"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 1);
    // Both ways of typing a time, wherever the click put the cursor.
    teclejar(p->Selector(true, 1, true), QStringLiteral("1500"));
    teclejar(p->Selector(true, 1, false), QStringLiteral("22:30"));
    EXPECT_EQ(p->Selector(true, 1, true)->text(), QStringLiteral("15:00"));
    EXPECT_EQ(p->Selector(true, 1, false)->text(), QStringLiteral("22:30"));
    // Leaving the pickers counts the hours.
    clicar(control<QLineEdit>(p, "EditNom"));
    EXPECT_EQ(control<QLineEdit>(p, "EditNumHor")->text(), QStringLiteral("07"));
    EXPECT_EQ(control<QLineEdit>(p, "EditNumMin")->text(), QStringLiteral("30"));
    DesarPantalla(f, QStringLiteral("EntradaFitxes_TornNou"));
    clicar(f->BotoSalvar);
    ASSERT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    const TTorn* t = quadrant_.Grups()->Torn(id);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->horaris.size(), 1u);
    EXPECT_EQ(hora(t->HoraInici()), QTime(15, 0));
    EXPECT_EQ(hora(t->HoraFi()), QTime(22, 30));
    EXPECT_EQ(t->TorNmi, 450);
    EXPECT_EQ(t->Nom + QLatin1Char('|') + t->TorAlt, QStringLiteral("Tarda llarga|TL"));
}

// A time typed past the day's last minute is never read as another one: a
// slot's end takes 24:00 as the midnight that ends the day; any other time
// past 23:59 is refused with a word that names the times the field takes
// (to 24:00 for an end, to 23:59 for a start), and the field keeps its time.
TEST_P(EntradaFitxes, TimesPastTheDayAreTheDaysEndOrRefusedWithAWord) {
    TDetallRegistre* f = nullptr;
    TRegTorn01* p = tornNou(f, QStringLiteral("Tarda i vespre"), QStringLiteral("TV"));
    ASSERT_NE(p, nullptr);
    TSelectorDataHora* inici = p->Selector(true, 1, true);
    TSelectorDataHora* fi = p->Selector(true, 1, false);
    const QString refusada = TextLiteral(LitHoraNoValida), refusadaFi = TextLiteral(LitHoraFinalNoValida);
    ASSERT_TRUE(refusada.contains(QLatin1String("23:59"))) << refusada.toStdString();
    ASSERT_TRUE(refusadaFi.contains(QLatin1String("24:00"))) << refusadaFi.toStdString();
    const struct {
        const char* nom;
        bool final;
        const char* tecles;
        const char* text;  // the field's text and time once left
        bool refusat;
        const char* hores;  // the hours counted from 15:00 to the end
    } casos[] = {
        {"the end at 24:00", true, "2400", "00:00", false, "09:00"},
        {"the end at 24:00 with its colon", true, "24:00", "00:00", false, "09:00"},
        {"the end at 25:00", true, "2500", "22:30", true, "07:30"},
        {"the end at 12:75", true, "1275", "22:30", true, "07:30"},
        {"the start at 24:00", false, "2400", "15:00", true, "07:30"},
        {"the end at 23:59", true, "2359", "23:59", false, "08:59"},
        {"the end at 9:30", true, "930", "09:30", false, "18:30"},
        {"the end at 12:7", true, "127", "12:07", false, "21:07"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        inici->setValor(DataHora(QDate(1899, 12, 31), QTime(15, 0)));
        fi->setValor(DataHora(QDate(1899, 12, 31), QTime(22, 30)));
        p->CalcularHores();
        ui_.missatges.clear();
        TSelectorDataHora* s = c.final ? fi : inici;
        teclejar(s, QString::fromLatin1(c.tecles));
        QTest::keyClick(s, Qt::Key_Tab);
        EXPECT_EQ(s->text().toStdString(), c.text);
        EXPECT_EQ(aQTime(s->valor()).toString(QStringLiteral("HH:mm")).toStdString(), c.text);
        EXPECT_EQ(ui_.missatges.join('|').toStdString(),
                  c.refusat ? (c.final ? refusadaFi : refusada).toStdString() : std::string());
        EXPECT_EQ((control<QLineEdit>(p, "EditNumHor")->text() + QLatin1Char(':') +
                   control<QLineEdit>(p, "EditNumMin")->text()).toStdString(),
                  c.hores);
        if (c.refusat && c.final) DesarPantalla(f, QStringLiteral("EntradaFitxes_HoraNoValida"));
    }
    // A shift that ends at midnight, typed 24:00, is stored so.
    inici->setValor(DataHora(QDate(1899, 12, 31), QTime(15, 0)));
    teclejar(fi, QStringLiteral("2400"));
    clicar(f->BotoSalvar);
    ASSERT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    const TTorn* t = quadrant_.Grups()->Torn(p->Element->RegId);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(hora(t->HoraInici()), QTime(15, 0));
    EXPECT_EQ(hora(t->HoraFi()), QTime(0, 0));
    EXPECT_EQ(t->TorNmi, 540);
}

// Ctrl+Z in a card's text field undoes the typing there, as in a list's
// search field, also in a field whose own key filter turns what is typed
// into capitals (an agent's code); the filter still acts on typing.
TEST_P(EntradaFitxes, CtrlZUndoesTheTypingInACardsTextField) {
    const int id = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ASANCHEZ'"));
    TDetallRegistre* f = nullptr;
    auto* p = paginaDeLlista<TRegAgent01>(3028, id, "TRegAgent01", f);
    ASSERT_NE(p, nullptr);
    clicar(f->BotoCanviar);
    ASSERT_EQ(p->Element->Mode, 2);
    auto* codi = control<QLineEdit>(p, "EditCodi");
    ASSERT_NE(codi, nullptr);
    QTest::mouseClick(codi, Qt::LeftButton, {}, QPoint(codi->width() - 4, codi->height() / 2));
    QTest::keyClick(codi, Qt::Key_End);
    QTest::keyClick(codi, Qt::Key_Backspace);
    QTest::keyClick(codi, Qt::Key_Backspace);
    QTest::keyClicks(codi, QStringLiteral("xy"));
    EXPECT_EQ(codi->text().toStdString(), "ASANCHXY");
    // Ctrl+Z as the keyboard sends it: its text is the control character 26.
    const auto desfer = [codi] {
        QTest::sendKeyEvent(QTest::Click, codi, Qt::Key_Z, QString(QChar(0x1A)), Qt::ControlModifier);
    };
    desfer();
    EXPECT_EQ(codi->text().toStdString(), "ASANCH");
    DesarPantalla(f, QStringLiteral("EntradaFitxes_CtrlZ"));
    desfer();
    EXPECT_EQ(codi->text().toStdString(), "ASANCHEZ");
}

TEST_P(EntradaFitxes, DatesTypedOnANewCalendarAreTakenAndSaved) {
    TRegistre* r = llista(ModulCalendaris);
    ASSERT_NE(r, nullptr);
    TDetallRegistre* f = nova(r);
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegCalendari01*>(pagina(f, "TRegCalendari01"));
    ASSERT_NE(p, nullptr);
    teclejar(control<QLineEdit>(p, "EditNom"), QStringLiteral("Any 2027"));
    auto* ini = control<TDateTimePicker>(p, "DataIni");
    auto* fin = control<TDateTimePicker>(p, "DataFin");
    // The start is blank: a click anywhere in it starts at the day.
    ASSERT_TRUE(ini->enBlanc());
    teclejar(ini, QStringLiteral("01012027"), 0.6);
    teclejar(fin, QStringLiteral("31/12/2027"));
    // A date is taken when its editing ends (the start's when the click
    // went to the end, the end's with Tab).
    EXPECT_TRUE(fin->EdicioPendent());
    QTest::keyClick(fin, Qt::Key_Tab);
    EXPECT_EQ(aQDate(ini->valor()), QDate(2027, 1, 1));
    EXPECT_EQ(aQDate(fin->valor()), QDate(2027, 12, 31));
    EXPECT_FALSE(ini->enBlanc());
    DesarPantalla(f, QStringLiteral("EntradaFitxes_CalendariNou"));
    clicar(f->BotoSalvar);
    ASSERT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    const TCalendari* c = quadrant_.Grups()->Calendari(p->Element->RegId);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(aQDate(c->Inici()), QDate(2027, 1, 1));
    EXPECT_EQ(aQDate(c->Fi()), QDate(2027, 12, 31));
}

TEST_P(EntradaFitxes, TheSampleCalendarSavesBackUnchangedAndAnUnreadDateShowsEmpty) {
    const int id = calendari("Dies laborables 2026-2027");
    TDetallRegistre* f = nullptr;
    auto* p = paginaDeLlista<TRegCalendari01>(ModulCalendaris, id, "TRegCalendari01", f);
    ASSERT_NE(p, nullptr);
    auto* ini = control<TDateTimePicker>(p, "DataIni");
    auto* fin = control<TDateTimePicker>(p, "DataFin");
    // The dates the roster tables keep as "dd/mm/yyyy".
    EXPECT_EQ(ini->text(), QStringLiteral("01/01/2026"));
    EXPECT_EQ(fin->text(), QStringLiteral("31/12/2027"));
    clicar(f->BotoCanviar);
    ASSERT_EQ(p->Element->Mode, 2);
    clicar(f->BotoSalvar);
    ASSERT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    ASSERT_EQ(p->Element->Mode, 0);
    const TCalendari* c = quadrant_.Grups()->Calendari(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(aQDate(c->Inici()), QDate(2026, 1, 1));
    EXPECT_EQ(aQDate(c->Fi()), QDate(2027, 12, 31));
    EXPECT_EQ(c->CalSet(), 12345);
    EXPECT_EQ(files(QStringLiteral("SELECT CalInx, CalFix FROM detcal WHERE CalId=%1").arg(id)), QStringList{"1|1"});
    DesarPantalla(f, QStringLiteral("EntradaFitxes_CalendariDeMostra"));

    // Stored as the card saves, as the model writes, empty or unreadable.
    const struct {
        const char* desat;
        const char* mostrat;
    } casos[] = {{"2027-12-31 00:00:00", "31/12/2027"}, {"31/12/2027", "31/12/2027"}, {"", ""}, {"no date", ""}};
    for (const auto& cas : casos) {
        SCOPED_TRACE(cas.desat);
        tancarFitxes();
        tancarLlistes();
        exec({QStringLiteral("UPDATE detcal SET CalFin='%1', CalFix=1 WHERE CalId=%2").arg(QLatin1String(cas.desat)).arg(id)});
        p = paginaDeLlista<TRegCalendari01>(ModulCalendaris, id, "TRegCalendari01", f);
        ASSERT_NE(p, nullptr);
        fin = control<TDateTimePicker>(p, "DataFin");
        EXPECT_EQ(fin->enBlanc(), QString::fromLatin1(cas.mostrat).isEmpty());
        EXPECT_EQ(fin->text().trimmed(), QString::fromLatin1(cas.mostrat));
    }
}

TEST_P(EntradaFitxes, TheExportPageTakesATypedFileNameAndRefusesAFolder) {
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    TDetallRegistre* f = nullptr;
    auto* p = paginaDeLlista<TReg3>(3028, agent, "TReg3", f);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 0);
    // The card shows the agent: the page's own fields still take typing.
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString fitxer = carpeta.filePath(QStringLiteral("torns.ics"));
    teclejar(p->EditLocal, fitxer);
    EXPECT_EQ(p->EditLocal->text(), fitxer);
    EXPECT_FALSE(p->EditLocal->isReadOnly());
    teclejar(p->DataIni, QStringLiteral("02032026"));
    teclejar(p->DataFin, QStringLiteral("08032026"));
    // The end's editing ends (Return): the value is the date typed.
    QTest::keyClick(p->DataFin, Qt::Key_Return);
    EXPECT_EQ(p->DataIni->valor(), DiaEntrada(2026, 3, 2));
    EXPECT_EQ(p->DataFin->valor(), DiaEntrada(2026, 3, 8));
    EXPECT_TRUE(p->ComboTels->isEnabled());
    DesarPantalla(f, QStringLiteral("EntradaFitxes_Exportacio"));
    clicar(p->Button2);
    ASSERT_EQ(ui_.missatges.size(), 1);
    EXPECT_TRUE(ui_.missatges[0].startsWith(TextLiteral(37850))) << ui_.missatges[0].toStdString();
    EXPECT_TRUE(QFile::exists(fitxer));

    // A name that is a folder: said, nothing written.
    for (const QString& nom : {carpeta.path() + QStringLiteral("/sub/"), carpeta.path()}) {
        SCOPED_TRACE(nom.toStdString());
        QDir(carpeta.path()).mkpath(QStringLiteral("sub"));
        ui_.missatges.clear();
        teclejar(p->EditLocal, nom);
        clicar(p->Button2);
        ASSERT_EQ(ui_.missatges.size(), 1);
        EXPECT_TRUE(ui_.missatges[0].startsWith(TextLiteral(80700))) << ui_.missatges[0].toStdString();
        EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("sub/.ics"))));
        EXPECT_FALSE(QFile::exists(carpeta.path() + QStringLiteral(".ics")));
    }
}

TEST_P(EntradaFitxes, ClickedColumnTitlesSortTheAssignmentListAndTheLinks) {
    // JGARCIA also follows the office's calendar assignment: two rotations.
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    exec({QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (3523,%1,0,%2,0,0)")
              .arg(enter(QStringLiteral("SELECT AgeCicId FROM detagecic JOIN reg ON RegId=AgeCicId WHERE "
                                        "RegNom='Oficina en dies laborables 2026-2027'")))
              .arg(agent)});
    ASSERT_TRUE(quadrant_.Carregar(marc_, DiaEntrada(2026, 3, 2)));
    TDetallRegistre* f = nullptr;
    auto* p = paginaDeLlista<TRegQasAgent01>(3028, agent, "TRegQasAgeTor01", f);
    ASSERT_NE(p, nullptr);
    const auto columna = [p](int col) {
        QStringList t;
        for (int fila = 1; fila < p->Graella->rowCount(); ++fila) t << p->Graella->cell(col, fila);
        return t;
    };
    ASSERT_EQ(columna(1).size(), 2);
    ASSERT_NE(columna(1)[0], columna(1)[1]);
    QStringList ordenats = columna(1);
    std::sort(ordenats.begin(), ordenats.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    clicarCella(p->Graella, 0, 1);
    EXPECT_EQ(columna(1), ordenats);
    EXPECT_EQ(columna(0), (QStringList{"1", "2"}));
    clicarCella(p->Graella, 0, 1);
    std::reverse(ordenats.begin(), ordenats.end());
    EXPECT_EQ(columna(1), ordenats);
    DesarPantalla(f, QStringLiteral("EntradaFitxes_Assignacions"));

    // The links of a calendar: the code title of a block sorts its rows by
    // code, one way then the other.
    tancarFitxes();
    auto* v = paginaDeLlista<TRegVinclesCal01>(ModulCalendaris, Festius, "TRegVinclesCal01", f);
    ASSERT_NE(v, nullptr);
    DefRelacio* inclosos = nullptr;
    for (DefRelacio* d : v->Ordenats())
        if (d->XfiId == VincleCalendariInclos) inclosos = d;
    ASSERT_NE(inclosos, nullptr);
    const auto ids = [v, inclosos] {
        QList<int> r;
        const QList<int> files = v->FilesBloc(inclosos);
        for (int k = 1; k < files.size(); ++k) r << v->IdFila(files[k]);
        return r;
    };
    const int feiners = calendari("Dies laborables 2026-2027"), caps = calendari("Caps de setmana 2026-2027");
    ASSERT_EQ(ids(), (QList<int>{caps, feiners}));
    ASSERT_LT(TRegVincles01::CompararCodis(CodiRegistre(feiners, false), CodiRegistre(caps, false)), 0);
    const int titol = v->FilesBloc(inclosos).first();
    clicarCella(v->Graella, titol, v->ColumnaObjecte(TRegVincles01::ColCodi));
    EXPECT_EQ(ids(), (QList<int>{feiners, caps}));
    clicarCella(v->Graella, titol, v->ColumnaObjecte(TRegVincles01::ColCodi));
    EXPECT_EQ(ids(), (QList<int>{caps, feiners}));
    DesarPantalla(f, QStringLiteral("EntradaFitxes_VinclesCalendari"));
}

MORV_PROVA_FITXA(EntradaFitxes);

}  // namespace
