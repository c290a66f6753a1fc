// The record card over stand-in pages: the page builder and the page-class
// table, the card's opening kinds, page order, page events, the toolbar, the
// one-change save, delete and the close question.

#include "../controls/BaseControls.h"
#include "LlistesMudes.h"

#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/FinestraPrincipal.h"
#include "data/DefElement.h"
#include "data/EstructModuls.h"
#include "data/FitxesObertes.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/RegistreReg.h"
#include "data/TaulaPag.h"
#include "records/ChildForm.h"
#include "records/ConstructorPagines.h"
#include "records/DetallRegistre.h"
#include "records/EsborrarRegistre.h"
#include "records/Reg.h"
#include "records/ServeisLlistes.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <functional>

namespace {

// What the stand-in pages did, in order: "<page>:<event>".
QStringList registre;
// Behaviour of the stand-in pages by class name.
struct Comportament {
    bool desar = true;       // the answer of the save
    bool esborrar = true;    // the answer of the delete
    bool canvis = false;     // the answer of the change test
    bool valid = true;       // the answer of the validation
    QString escriure;        // a statement the save runs first ("%1": the record id)
    int fallaPer = -1;       // the save fails for this record
};
// A class without an entry gets the defaults of the struct: it saves, deletes and validates, and
// holds no change. Tests therefore set only what differs. The key is the exact class name, case
// included.
QHash<QString, Comportament> comportament;

// Writes down the events it receives and answers from comportament at the moment of the call, so a
// test can change a page's behaviour while its card is open. The numbers in the log are the event
// numbers that NotificarPagines takes, such as 6 for the validation.
class PaginaProva : public TReg {
public:
    explicit PaginaProva(const QString& classe) : classe_(classe) {
        setObjectName(classe);
        // The two widths differ so that a card sized from its widest page can be told from one
        // sized from its first.
        resize(classe == QLatin1String("TRegProvaB") ? 420 : 300, 200);
    }
    QString NomClasse() const override { return classe_; }
    QString nom() const {
        // A log entry starts like "TRegProvaA.0"; -9 marks a page that has no description.
        return classe_ + QLatin1Char('.') + QString::number(Element ? Element->IdElement : -9);
    }
    void CarregarRegistre() override { registre << nom() + ":2"; }
    bool DesarRegistre() override {
        registre << nom() + ":3";
        const Comportament c = comportament.value(classe_);
        if (!c.escriure.isEmpty()) {
            // The statement runs on the shared connection, inside whatever change the card has
            // open there. That is what lets a test see whether a failed save is undone.
            TConsulta q(marc().connexio.get());
            if (!q.ExecConsulta({c.escriure.arg(Element ? Element->RegId : 0)})) return false;
        }
        // The refusal comes after the write, so a page that fails has already left something to
        // roll back.
        return c.desar && !(Element && Element->RegId == c.fallaPer);
    }
    bool EsborrarFitxa() override {
        registre << nom() + ":4";
        const bool r = comportament.value(classe_).esborrar;
        // The row goes only when the page agrees, so the tests can tell a refused delete from a
        // done one by reading reg.
        if (r && Element) {
            TConsulta q(marc().connexio.get());
            q.ExecConsulta({QStringLiteral("DELETE FROM reg WHERE RegId = %1").arg(Element->RegId)});
        }
        return r;
    }
    bool ValidarRegistre() override {
        registre << nom() + ":6";
        // Validation marks the card's fields as changed, as a check that fills in a field would. A
        // save that finds no page with a change must still store nothing, whatever this flag says.
        // Outside a card the cast gives null and nothing is marked.
        if (auto* fitxa = qobject_cast<TDetallRegistre*>(window())) fitxa->CanvisCamps = true;
        return comportament.value(classe_).valid;
    }
    bool HiHaCanvis() override {
        registre << nom() + ":7";
        return comportament.value(classe_).canvis;
    }
    void IniciarEdicio() override { registre << nom() + ":11"; }
    void TancarPagina() override { registre << nom() + ":14"; }
    void ActualitzarDespresDesar() override { registre << nom() + ":19"; }

private:
    QString classe_;
};

TFabricaPagina fabrica(const QString& classe) {
    // The class name is captured by value because the factory is kept in the page-class table
    // after this function has returned. FormCreate runs before the form is handed over, so the
    // caller gets a finished page.
    return [classe](TFormSheet*) -> TChildForm* {
        auto* p = new PaginaProva(classe);
        p->FormCreate();
        return p;
    };
}

// Questions answered from a list (the last answer repeats); messages kept.
class UiProva : public TInterficieUsuari {
public:
    void cursorOcupat(bool) override {}
    int pregunta(const QString&, const QString& text, const QStringList&) override {
        preguntes << text;
        // With {2, 1} the first question gets 2 and later ones get 1. With no answers set it
        // returns 0.
        return respostes.isEmpty() ? 0 : (respostes.size() > 1 ? respostes.takeFirst() : respostes.first());
    }
    void missatge(const QString& text) override { missatges << text; }
    void progres(const QString&, int) override {}
    QList<int> respostes;
    QStringList preguntes, missatges;
};

// The main window's card registry, and the record routines' view of it.
class RegistreFitxes : public TFinestraPrincipal, public TFitxesObertes {
public:
    void AfegirFillMDI(QWidget*, int, const QString&, const QIcon&) override {}
    QWidget* BuscarFillMDI(int) const override { return nullptr; }
    bool MostrarFillMDI(int) override { return false; }
    void AfegirPestanya(const QString&, int, const QIcon&) override {}
    void TreurePestanya(int) override {}
    void SeleccionarPestanya(int) override {}
    bool TancamentPermes() const override { return true; }
    void Ocupat(int, QWidget*) override {}
    // The registry keeps plain pointers and owns no card, so a card has to take itself out before
    // it dies.
    void AfegirFitxaOberta(TFitxaRegistrada* f) override { fitxes << f; }
    void TitolFitxaCanviat(TFitxaRegistrada* f) override { titols << f->TitolFitxa(); }
    void TreureFitxaOberta(TFitxaRegistrada* f) override { fitxes.removeAll(f); }
    int count() const override { return int(fitxes.size()); }
    int RegistreFitxa(int i) const override { return fitxes[i]->RegistreFitxa(); }
    int ModulFitxa(int i) const override { return fitxes[i]->ModulFitxa(); }
    // The counter lets a test tell a card brought forward from one opened anew.
    void PortarDavant(int i) override { ++portades; fitxes[i]->FinestraFitxa()->raise(); }
    int ObrirDetallRegistre(int, int, const QStringList&, QObject*) override { return 0; }
    QList<TFitxaRegistrada*> fitxes;
    QStringList titols;
    int portades = 0;
};

// A record list that owns cards: its items and what the card told it.
class LlistesProva : public TLlistesMudes {
public:
    void RefrescarItem(QObject*, int antic, int nou, QChar lletra) override {
        // An entry reads old id, new id and letter: "-1 990101 D" follows the deletion of 990101.
        refrescos << QStringLiteral("%1 %2 %3").arg(antic).arg(nou).arg(lletra);
    }
    int MostrarLlistaErrors(QWidget*, const QStringList& e, const QList<int>&) override {
        errors << e;
        return 1;
    }
    // The null check matters: while a test has set no list, llista is null too, and a card without
    // an owner would otherwise pass as one opened from a list.
    bool EsLlista(const QObject* o) const override { return o && o == llista; }
    int NombreItems(const QObject*) const override { return int(items.size()); }
    // A position outside the list gives 0, not an error.
    int RegistreItem(const QObject*, int p) const override { return items.value(p); }
    int PosicioSeleccionada(const QObject*) const override { return seleccionat; }
    // The answer 2 is given only for the object a test names as the confirmation dialog; any other
    // owner gets -1.
    int TipusConfirmacio(const QObject* o) const override { return o && o == confirmacio ? 2 : -1; }
    QList<int> IdsConfirmacio(const QObject*) const override { return idsConfirmacio; }
    void AvancarProgres(QObject*, bool fallat) override { progres << fallat; }
    void TextEstatConfirmacio(QObject*, const QString& text) override { estat = text; }
    QObject* llista = nullptr;
    QObject* confirmacio = nullptr;
    QList<int> idsConfirmacio;
    QList<bool> progres;
    QString estat;
    QList<int> items;
    int seleccionat = -1;
    QStringList refrescos, errors;
};

// The same number is written out in the SQL of SetUp and in the order text of a later test, so
// they must change together.
constexpr int Modul = 9900;

}  // namespace

// Gives a test one module with two pages, three records and replacements for the user interface,
// the card registry and the record lists. A test opens a card with obrir, drives it through its
// buttons or events, and then compares the event log, the reg table and what the replacements
// noted.
class ProvaDetall : public ProvaControls {
protected:
    void SetUp() override {
        ProvaControls::SetUp();
        // A fatal failure or a skip in the base SetUp only leaves that function. Without this test
        // the code below would go on with no usable database.
        if (HasFatalFailure() || IsSkipped()) return;
        // A module of two pages after a row of a class nobody knows, and a
        // page-order text for it; three records.
        exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (9900,31,'A','Prova')",
              "INSERT INTO detstr (StrId,StrStr,StrFin,StrEst,StrNom,StrNum,StrCan,StrEli,StrRep,StrLit) "
              "VALUES (9900,9900,9900,'A','Prova','S','S','S','L',0)",
              "INSERT INTO pag (PagId,PagFin,PagOrd,PagNom,PagCla,PagLit,PagVis,PagRel) VALUES (990000,9900,1,'Cap','TDesconeguda',0,1,0)",
              "INSERT INTO pag (PagId,PagFin,PagOrd,PagNom,PagCla,PagLit,PagVis,PagRel) VALUES (990001,9900,2,'Primera','tregprovaa',0,1,0)",
              "INSERT INTO pag (PagId,PagFin,PagOrd,PagNom,PagCla,PagLit,PagVis,PagRel) VALUES (990002,9900,3,'Segona','TRegProvaB',0,1,0)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum) VALUES (990101,9900,'A','Un',1)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum) VALUES (990102,9900,'A','Dos',2)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum,RegPos) VALUES (990100,9900,'X','Un antic',1,990101)"});
        // Module structures and the page table are copies in memory. They are loaded again after
        // the inserts, or the card would not find module 9900 or its pages.
        ASSERT_TRUE(CarregarEstructModuls(*marc_.connexio, *marc_.estructModuls));
        ASSERT_TRUE(CarregarTaulaPag(*marc_.connexio, *marc_.taulaPag));
        // Cards of a module that is not in this list do not open.
        marc_.memoria->modulsHabilitats << Modul;
        if (!marc_.llistaReg) marc_.llistaReg = std::make_unique<TLlistaReg>(marc_.connexio.get());
        // The page row spells this class "tregprovaa", so finding it also proves that the look-up
        // ignores case.
        RegistrarClassePagina(QStringLiteral("TRegProvaA"), fabrica(QStringLiteral("TRegProvaA")));
        RegistrarClassePagina(QStringLiteral("TRegProvaB"), fabrica(QStringLiteral("TRegProvaB")));
        // The log and the behaviour table are globals of the file and would otherwise carry over
        // from the test before. They are emptied before a card exists, so that its load events are
        // kept.
        registre.clear();
        comportament.clear();
        marc_.posarUi(&ui_);
        // One object serves as main window and as the record routines' view of the open cards, so
        // both see the same list. The earlier window is kept to be put back in TearDown.
        finestraAnterior_ = posarFinestraPrincipal(&fitxes_);
        marc_.fitxesObertes = &fitxes_;
        llistesAnteriors_ = posarServeisLlistes(&llistes_);
    }
    void TearDown() override {
        // Cards are closed first, while the page classes, the registry and the lists they report
        // to are still installed. SetSenseConfirmar avoids the question about unsaved changes,
        // which could keep a card open.
        for (TDetallRegistre* f : FitxesObertes()) {
            f->SetSenseConfirmar(true);
            f->close();
        }
        // A closed card is deleted later through a posted event. No event loop runs here, so the
        // deletions are carried out by hand before the objects the cards use are taken away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TreureClassePagina(QStringLiteral("TRegProvaA"));
        TreureClassePagina(QStringLiteral("TRegProvaB"));
        posarServeisLlistes(llistesAnteriors_);
        posarFinestraPrincipal(finestraAnterior_);
        marc_.fitxesObertes = nullptr;
        marc_.posarUi(nullptr);
        ProvaControls::TearDown();
    }

    // A card built and kept hidden (kind 3), or shown (kind 4).
    TDetallRegistre* obrir(int registre, int tipus = 3, int mode = 0, QObject* propietari = nullptr) {
        TObrirDetall o;
        o.registre = registre;
        o.estructura = Modul;
        o.mode = mode;
        o.tipus = tipus;
        o.propietari = propietari;
        ObrirDetallRegistre(o);
        // The opening call returns a record id and not a card, so the card is taken from the open
        // ones: the last, or null when none opened. With a single card open, that is the one asked
        // for, new or brought forward.
        const QList<TDetallRegistre*> f = FitxesObertes();
        return f.isEmpty() ? nullptr : f.last();
    }
    QString nomRegistre(int id) const {
        const QStringList f = files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId = %1").arg(id));
        // A deleted record gives an empty text, which is how the tests recognise a deletion.
        return f.isEmpty() ? QString() : f.first();
    }
    // Runs f while a popup menu that opens is answered with the item of that caption.
    void triarMenu(const QString& text) {
        // Must be called before the click that opens the menu: the menu blocks its caller, and
        // only a timer set earlier can fire inside it. The caption is captured by value because
        // the timer runs after this function has returned. If no menu is open by then, nothing is
        // chosen.
        QTimer::singleShot(50, [text] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                for (QAction* a : menu->actions())
                    if (a->text() == text) {
                        a->trigger();
                        // Triggering from code does not dismiss the popup by itself; closing it
                        // lets the blocked click handler go on.
                        menu->close();
                    }
        });
    }

    UiProva ui_;
    RegistreFitxes fitxes_;
    LlistesProva llistes_;
    TFinestraPrincipal* finestraAnterior_ = nullptr;
    TServeisLlistes* llistesAnteriors_ = nullptr;
};

// ---- no database ------------------------------------------------------------------

TEST(ClassesPagina, FifteenNamesInOrderFoundWithoutCaseNeverTheBases) {
    // The order is part of what is checked, so a class added in the middle of the table breaks
    // this test on purpose of the comparison.
    const QStringList noms = ClassesPagina().mid(0, 15);
    EXPECT_EQ(noms, (QStringList{"TRegAgent01", "TRegLloc01", "TRegPersona01", "TRegTorn01", "TRegAgent04",
                                 "TRegAgentCicle01", "TRegIntervalTemps01", "TRegRotacio01", "TRegVincles01",
                                 "TRegTornCla01", "TRegCalendari01", "TRegVinclesCal01", "TRegQasAgeTor01",
                                 "TRegQasTorAge01", "TReg3"}));
    // A name can be known without being buildable: ClasseRegistrada tells whether the table lists
    // it, ClassePagina whether it has a factory.
    EXPECT_TRUE(ClasseRegistrada("tregtorn01"));
    EXPECT_FALSE(ClassePagina("tregtorn01"));  // no factory until the entity pages come
    EXPECT_FALSE(RegistrarClassePagina("TReg", fabrica("TReg")));
    EXPECT_FALSE(RegistrarClassePagina("tregqasagent01", fabrica("x")));
    EXPECT_FALSE(ClasseRegistrada("TReg"));
    // Registering a listed name gives it a factory and adds no entry; taking it out removes the
    // factory and leaves the name. The final count of 15 also shows that no other test left its
    // classes behind.
    ASSERT_TRUE(RegistrarClassePagina("TRegTorn01", fabrica("TRegTorn01")));
    EXPECT_TRUE(ClassePagina("TREGTORN01"));
    TreureClassePagina("TRegTorn01");
    EXPECT_FALSE(ClassePagina("TRegTorn01"));
    EXPECT_EQ(ClassesPagina().size(), 15);
}

TEST(ClassesPagina, SheetsNumberOnAndDockedFormsFillTheirPanel) {
    QTabWidget pagines;
    // The sheet counter runs on for the whole process, so the names are checked relative to its
    // value before the test: from 7, the new sheet is Sheet8 with SheetPanel8.
    const int abans = ComptadorFulls();
    auto* d = new TDefElement;
    TChildForm* f = ObrirFormulariFill(fabrica("TRegProvaA"), &pagines, QString(), d);
    ASSERT_NE(f, nullptr);
    auto* full = qobject_cast<TFormSheet*>(pagines.widget(0));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->objectName(), QStringLiteral("Sheet%1").arg(abans + 1));
    EXPECT_EQ(full->Panel->objectName(), QStringLiteral("SheetPanel%1").arg(abans + 1));
    EXPECT_EQ(pagines.tabText(0), full->objectName());  // empty caption: the sheet's own
    EXPECT_EQ(f->parentWidget(), full->Panel);
    // The page holds the very description passed in, through its smart pointer, so the caller must
    // not delete it.
    EXPECT_EQ(static_cast<TReg*>(f)->Element.get(), d);
    // The design width is the 300 the page gave itself, kept apart from the width it has once it
    // fills the panel.
    EXPECT_EQ(f->AmpladaDisseny, 300);
    // A failing factory leaves an empty sheet that keeps the description.
    EXPECT_EQ(ObrirFormulariFill([](TFormSheet*) -> TChildForm* { throw 1; }, &pagines, "x", new TDefElement), nullptr);
    EXPECT_EQ(pagines.count(), 2);
    // The sheet of the failed factory has used up a number as well.
    EXPECT_EQ(ComptadorFulls(), abans + 2);
    // Made on its own, a child form is a window of its own.
    TChildForm sola;
    EXPECT_TRUE(sola.isWindow());
    EXPECT_TRUE(sola.windowFlags() & Qt::WindowMinMaxButtonsHint);
}

TEST(DisposicioBarra, MiddleGroupCentredRightGroupFromExit) {
    QList<TBotoBarra> b;
    for (const char* n : {"BotoNou", "BotoCopiar", "BotoCercar", "BotoAnterior", "BotoSeguent", "BotoCanviar",
                          "BotoSalvar", "BotoEliminar", "BotoCancelar", "BotoImprimir", "BotoAgenda", "BotoSortir"})
        b.append({QString::fromLatin1(n), 25, true});
    // Buttons are 25 wide with a gap of 2, a step of 27 from the left margin of 4. BotoSeguent is
    // the fifth, at 4 + 4 * 27 = 112, although it and its neighbour are hidden.
    b[3].visible = b[4].visible = false;  // the left group keeps its places anyway
    b[10].visible = false;
    QHash<QString, int> x;
    for (const auto& [nom, pos] : DisposicioBarra(b, 538)) x.insert(nom, pos);
    EXPECT_EQ(x["BotoNou"], 4);
    EXPECT_EQ(x["BotoSeguent"], 4 + 4 * 27);
    EXPECT_EQ(x["BotoCanviar"], 176);
    EXPECT_EQ(x["BotoCancelar"], 176 + 3 * 27);
    EXPECT_EQ(x["BotoSortir"], 538 - 25 - 4);
    // On the right a hidden button gives up its place. BotoSortir stands at 538 - 25 - 4 = 509,
    // and BotoImprimir comes right before it at 482, with no gap for BotoAgenda, which is left out
    // of the result.
    EXPECT_EQ(x["BotoImprimir"], 538 - 25 - 4 - 27);
    EXPECT_FALSE(x.contains("BotoAgenda"));
    // A narrow toolbar never starts the middle group left of 4.
    for (const auto& [nom, pos] : DisposicioBarra(b, 100))
        if (nom == "BotoCanviar") EXPECT_EQ(pos, 4);
}

TEST(VinclesHeretats, AncestorsRaiseTheValueAndCyclesEnd) {
    // 1 <- 2 <- 3; 4 <- 5; 6 alone; 7 <- 8.
    const QList<QPair<int, int>> r = {{1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 4}, {6, 0}, {7, 0}, {8, 7}};
    // Pairs are record and parent, and a negative value is inherited. Records 2 and 3 have no link
    // of their own and take 3 from record 1 as -3. Record 5 has 2, but its parent's 5 is higher,
    // so it gets -5. Record 8 keeps its own 4 over its parent's 1. Record 6 has no link from
    // anywhere and is left out.
    const QHash<int, int> directes = {{1, 3}, {4, 5}, {5, 2}, {7, 1}, {8, 4}};
    const TVinclesHeretats h = VinclesHeretats(r, directes);
    EXPECT_EQ(h.ids, (QList<int>{1, 2, 3, 4, 5, 7, 8}));
    EXPECT_EQ(h.atributs, (QList<int>{3, -3, -3, 5, -5, 1, 4}));
    EXPECT_FALSE(h.cicle);
    // Records 1 and 2 are each other's parent, so a plain climb to the root would never end. The
    // loop is reported, and record 3 outside it is still worked out.
    const TVinclesHeretats c = VinclesHeretats({{1, 2}, {2, 1}, {3, 0}}, {{3, 2}});
    EXPECT_TRUE(c.cicle);
    EXPECT_EQ(c.ids, QList<int>{3});
}

// ---- the card -----------------------------------------------------------------------

TEST_P(ProvaDetall, BuildsKnownPagesInOrderOnePerClass) {
    TDetallRegistre* f = obrir(990101, 4);
    ASSERT_NE(f, nullptr);
    // The module has three page rows, but the first names a class without a factory. It is skipped
    // without leaving a tab or using up a page index.
    ASSERT_EQ(f->PageControlDetall->count(), 2);
    EXPECT_EQ(f->PageControlDetall->tabText(0), "Primera");
    EXPECT_EQ(f->PageControlDetall->tabText(1), "Segona");
    // The first known page has the caller's description with page index 0.
    EXPECT_EQ(f->DescripcioPagina(0)->NumPagina, 0);
    EXPECT_EQ(f->DescripcioPagina(1)->NumPagina, 1);
    EXPECT_EQ(f->ElementPrincipal(), f->DescripcioPagina(0));
    EXPECT_EQ(f->ElementPagina(0), 990101);
    EXPECT_EQ(f->IndexPaginaClasse("tregprovab"), 1);
    // Size from the widest designed page.
    EXPECT_GE(f->width(), 428);
    // On a small screen the card must still lie wholly inside the usable area, whatever width its
    // pages ask for.
    EXPECT_TRUE(f->screen()->availableGeometry().contains(f->geometry()));
    // Registered: the registry row carries the card's caption.
    EXPECT_EQ(fitxes_.fitxes.size(), 1);
    // Both pages have been loaded by the time the opening returns, in page order.
    EXPECT_EQ(registre.mid(0, 2), (QStringList{"TRegProvaA.0:2", "TRegProvaB.0:2"}));
    f->ActualitzarBotons();
    QApplication::processEvents();
    DesarPantalla(f, "DetallRegistre");
    // A second opening of the record brings the open card forward.
    EXPECT_EQ(obrir(990101, 0), f);
    EXPECT_EQ(fitxes_.portades, 1);
    EXPECT_EQ(FitxesObertes().size(), 1);
}

TEST_P(ProvaDetall, BadInputOpensNothing) {
    // A refused opening still returns the record it was asked for, so the return value alone
    // proves nothing. The empty list of open cards further down is the real check.
    const auto intent = [](int estructura, int enllac, std::optional<QStringList> par = std::nullopt) {
        TObrirDetall o;
        o.registre = 990101;
        o.estructura = estructura;
        o.registreEnllac = enllac;
        o.tipus = 4;
        o.parametres = par;
        return ObrirDetallRegistre(o);
    };
    EXPECT_EQ(intent(9901, 0), 990101);  // no definition
    EXPECT_EQ(intent(3028, 5), 990101);  // an agent with a link record
    marc_.memoria->modulsHabilitats.removeAll(Modul);
    EXPECT_EQ(intent(Modul, 0), 990101);  // disabled
    EXPECT_TRUE(FitxesObertes().isEmpty());
    // The module is enabled again so that the last case tests its parameters and is not refused
    // for the module.
    marc_.memoria->modulsHabilitats << Modul;
    // A window number that is no number falls back to the module's own window.
    EXPECT_EQ(intent(Modul, 0, QStringList{"MOD=x9", "ORIELE=abc", "ORIMOD=3010"}), 990101);
    ASSERT_EQ(FitxesObertes().size(), 1);
    EXPECT_EQ(FitxesObertes().first()->PageControlDetall->count(), 2);
    EXPECT_TRUE(FitxesObertes().first()->IdsCerca.isEmpty());
}

TEST_P(ProvaDetall, PageOrderTextMovesPagesEventsKeepCreationOrder) {
    // The text has to be in place before the card opens. Its parts are split at "#"; "Pzz" and
    // "Dxx" name no page and are passed over, which leaves 990002 before 990001.
    marc_.memoria->fitxes.afegir("Pzz#P990002#Dxx#P990001", Modul);
    TDetallRegistre* f = obrir(990101);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->PageControlDetall->tabText(0), "Segona");
    // Read by tab: the first tab holds the page created second, the second tab the one created
    // first. The main description stays with the page created first, wherever its tab ends up.
    EXPECT_EQ(f->OrdreCreacio, (QList<int>{1, 0}));
    EXPECT_EQ(f->ElementPrincipal()->NumPagina, 0);
    // Drops the load events of the opening, so that only the notification below is compared.
    registre.clear();
    f->NotificarPagines(0, 6);  // one element: tab order
    EXPECT_EQ(registre, (QStringList{"TRegProvaB.0:6", "TRegProvaA.0:6"}));
}

TEST_P(ProvaDetall, EventsGoDeepestElementFirstAndStopByTheirRules) {
    TDetallRegistre* f = obrir(990101);
    ASSERT_NE(f, nullptr);
    // Two child elements: 1 below 0, 2 below 1.
    for (int e : {1, 2}) {
        auto* d = new TDefElement;
        d->IdElement = e;
        // Gives the chain 0, 1, 2: element 1 hangs below 0 and element 2 below 1. Their tabs are 2
        // and 3, after the two pages of element 0.
        d->IdElementPare = e - 1;
        d->Modul = Modul;
        d->Mode = 2;
        ObrirFormulariFill(fabrica(e == 1 ? "TRegProvaA" : "TRegProvaB"), f->PageControlDetall, "E", d);
    }
    // Validation skips pages in view mode, so the main element's pages are put in change mode,
    // like the two child pages.
    for (int i = 0; i < 2; ++i) f->DescripcioPagina(i)->Mode = 2;
    registre.clear();
    EXPECT_TRUE(f->NotificarPaginesDependents(0, 6));
    EXPECT_EQ(registre, (QStringList{"TRegProvaB.2:6", "TRegProvaA.1:6", "TRegProvaA.0:6", "TRegProvaB.0:6"}));
    // 6 stops at the first refusal; a page in view mode is not validated.
    registre.clear();
    comportament["TRegProvaA"].valid = false;
    // Element 2 is the deepest and would be asked first, but in view mode it is passed over.
    // Element 1 then refuses, and the pages of element 0 are not reached.
    f->DescripcioPagina(3)->Mode = 0;
    EXPECT_FALSE(f->NotificarPaginesDependents(0, 6));
    EXPECT_EQ(registre, QStringList{"TRegProvaA.1:6"});
    // 7 stops at the first page with changes.
    registre.clear();
    comportament["TRegProvaA"].canvis = true;
    // For event 7 the result true means a change was found, and the search ends there. For event 6
    // true means that no page refused.
    EXPECT_TRUE(f->NotificarPaginesDependents(0, 7));
    EXPECT_EQ(registre, QStringList{"TRegProvaA.1:7"});
    // From a child page only it and what hangs below it.
    registre.clear();
    comportament["TRegProvaA"].valid = true;
    // Index 2 is the tab of element 1. Element 2 below it is in view mode, and element 0 above it
    // is not part of the call, so a single page is asked.
    EXPECT_TRUE(f->NotificarPaginesDependents(2, 6));
    EXPECT_EQ(registre, QStringList{"TRegProvaA.1:6"});
    // Change mode: a view-mode parent takes its child elements to view mode.
    f->CanviarMode(0, 0);
    EXPECT_EQ(f->ModeElement(1), 0);
    EXPECT_EQ(f->ModeElement(2), 0);
}

TEST_P(ProvaDetall, ToolbarFollowsTheMode) {
    TDetallRegistre* f = obrir(990101, 4);
    ASSERT_NE(f, nullptr);
    struct Cas {
        int mode;
        bool salvar, canviar, eliminar, nou, sortir;
    };
    // In view mode the record can be changed, deleted or followed by a new one, but there is
    // nothing to save or cancel. Modes 2 and 1 turn this round. Leaving is possible in the three
    // modes.
    for (const Cas& c : {Cas{0, false, true, true, true, true}, Cas{2, true, false, false, false, true},
                         Cas{1, true, false, false, false, true}}) {
        f->CanviarMode(0, c.mode);
        f->ActualitzarBotons();
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(f->BotoSalvar->isEnabled(), c.salvar);
        EXPECT_EQ(f->BotoCancelar->isEnabled(), c.salvar);
        EXPECT_EQ(f->BotoCanviar->isEnabled(), c.canviar);
        EXPECT_EQ(f->BotoEliminar->isEnabled(), c.eliminar);
        EXPECT_EQ(f->BotoNou->isEnabled(), c.nou);
        EXPECT_EQ(f->BotoSortir->isEnabled(), c.sortir);
    }
    // Module letters: no changes, no deletion, no creation buttons.
    f->CanviarMode(0, 0);
    // These letters hide the buttons, where the mode only disables them. The checks use isHidden
    // because a disabled button would still be on show.
    f->ElementActual->ModCan = 'N';
    f->ElementActual->ModEli = 'N';
    f->ElementActual->ModEst = 'F';
    f->ActualitzarBotons();
    EXPECT_TRUE(f->BotoCanviar->isHidden());
    EXPECT_TRUE(f->BotoEliminar->isHidden());
    EXPECT_TRUE(f->BotoNou->isHidden());
    EXPECT_TRUE(f->BotoCopiar->isHidden());
    EXPECT_TRUE(f->BotoAnterior->isHidden());  // not opened from a list
}

TEST_P(ProvaDetall, FailedPageSaveChangesNothingAndKeepsTheCardEditing) {
    TDetallRegistre* f = obrir(990101, 4);
    ASSERT_NE(f, nullptr);
    f->BotoCanviarClick();
    ASSERT_EQ(f->ElementActual->Mode, 2);
    // The first page writes and succeeds, and the second writes and then refuses. Both writes must
    // be gone afterwards, which holds only if the pages save within one database change.
    comportament["TRegProvaA"].escriure = "UPDATE reg SET RegNom = 'Canviat' WHERE RegId = 990101";
    comportament["TRegProvaB"].escriure = "UPDATE reg SET RegNom = 'Tambe' WHERE RegId = 990102";
    comportament["TRegProvaB"].desar = false;
    comportament["TRegProvaB"].canvis = true;  // something to save
    registre.clear();
    f->BotoSalvarClick();
    EXPECT_EQ(nomRegistre(990101), "Un");
    EXPECT_EQ(nomRegistre(990102), "Dos");
    // The card stays in change mode so that the user keeps what was typed and can save again.
    EXPECT_EQ(f->ModeElement(0), 2);
    // Event 19 tells pages that the save is done, so it may go out only once the whole change has
    // succeeded.
    EXPECT_FALSE(registre.join(' ').contains(":19"));
    ASSERT_FALSE(ui_.missatges.isEmpty());
    EXPECT_EQ(ui_.missatges.last(), TextLiteral(TDetallRegistre::LiteralDesarFallit));
    EXPECT_FALSE(ui_.missatges.last().isEmpty());
    // The same save once the page succeeds: both writes stand, view mode, event 19.
    comportament["TRegProvaB"].desar = true;
    registre.clear();
    f->BotoSalvarClick();
    EXPECT_EQ(nomRegistre(990101), "Canviat");
    EXPECT_EQ(nomRegistre(990102), "Tambe");
    EXPECT_EQ(f->ModeElement(0), 0);
    EXPECT_TRUE(registre.contains("TRegProvaA.0:19"));
}

TEST_P(ProvaDetall, RefusedDeleteKeepsCardAndItemDeleteClosesBoth) {
    QObject llista;
    llistes_.llista = &llista;
    llistes_.items = {990101, 990102};
    // The owner is a bare QObject, which the lists recognise by its address. The QPointer turns
    // null when the card is deleted, and this is how the test sees it go.
    QPointer<TDetallRegistre> f = obrir(990101, 3, 0, &llista);
    ASSERT_TRUE(f);
    comportament["TRegProvaA"].esborrar = false;
    comportament["TRegProvaB"].esborrar = false;
    f->BotoEliminarClick();  // hidden: no question
    // Carries out deletions already posted, so a card that had wrongly closed itself would be gone
    // before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->Tancant);
    EXPECT_TRUE(llistes_.refrescos.isEmpty());
    EXPECT_EQ(nomRegistre(990101), "Un");
    // The second page still refuses. It is enough that one page deletes the record for the card to
    // report it and close.
    comportament["TRegProvaA"].esborrar = true;
    f->BotoEliminarClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
    EXPECT_EQ(llistes_.refrescos, QStringList{"-1 990101 D"});
    EXPECT_TRUE(nomRegistre(990101).isEmpty());
}

TEST_P(ProvaDetall, ModalCardOnARecordDeletedMeanwhileReturnsZero) {
    comportament["TRegProvaA"].esborrar = true;
    // The opening call blocks until the modal card closes, so the click is queued beforehand and
    // runs inside the card's own event loop. The card is looked up at that moment, as it does not
    // exist yet here.
    QTimer::singleShot(0, [] {
        TDetallRegistre* f = FitxesObertes().value(0);
        if (f) f->BotoEliminarClick();
    });
    // A card on show asks before it deletes, unlike the hidden one in the test above; 1 is the
    // answer that goes ahead.
    ui_.respostes = {1};
    TObrirDetall o;
    o.registre = 990102;
    o.estructura = Modul;
    o.tipus = 2;
    // Zero tells the caller that the record it was editing no longer exists, so it must not go on
    // using the id.
    EXPECT_EQ(ObrirDetallRegistre(o), 0);
    // A modal card closed as it is returns its record.
    QTimer::singleShot(0, [] {
        if (TDetallRegistre* f = FitxesObertes().value(0)) f->BotoSortirClick();
    });
    o.registre = 990101;
    EXPECT_EQ(ObrirDetallRegistre(o), 990101);
}

TEST_P(ProvaDetall, SupersededVersionOpensTheCurrentOne) {
    // Record 990100 is in state X and its RegPos names 990101, so the card must follow it and show
    // that one.
    TDetallRegistre* f = obrir(990100);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ElementPagina(0), 990101);
}

TEST_P(ProvaDetall, CloseAsksFirstAndOnlyThenClosesThePages) {
    QPointer<TDetallRegistre> f = obrir(990101, 4);
    ASSERT_TRUE(f);
    f->BotoCanviarClick();
    comportament["TRegProvaB"].canvis = true;
    registre.clear();
    // Answer 2 keeps the card open, and answer 1 further down lets it close without saving.
    ui_.respostes = {2};
    EXPECT_FALSE(f->close());
    EXPECT_EQ(ui_.preguntes.size(), 1);
    EXPECT_FALSE(registre.join(' ').contains(":14"));  // nothing closed before the answer
    // After a refused close the card must be usable again, exit button included.
    EXPECT_TRUE(f->BotoSortir->isEnabled());
    ui_.respostes = {1};
    registre.clear();
    EXPECT_TRUE(f->close());
    // The list of questions is never emptied here: one from the refused close and one from this
    // one. It must still be two after the last close, which has no change to ask about.
    EXPECT_EQ(ui_.preguntes.size(), 2);
    EXPECT_TRUE(registre.contains("TRegProvaA.0:14"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
    EXPECT_TRUE(fitxes_.fitxes.isEmpty());
    // Without changes there is no question.
    comportament["TRegProvaB"].canvis = false;
    f = obrir(990101, 4);
    f->BotoCanviarClick();
    EXPECT_TRUE(f->close());
    EXPECT_EQ(ui_.preguntes.size(), 2);
}

TEST_P(ProvaDetall, NewCancelAndChildSaveThroughTheMenu) {
    TDetallRegistre* f = obrir(990101, 4);
    ASSERT_NE(f, nullptr);
    // New works on the same card: the mode becomes 1 and the record id 0. The card has to remember
    // 990101 itself, or Cancel would have nothing to go back to.
    f->BotoNouClick(f->BotoNou);
    EXPECT_EQ(f->ElementActual->Mode, 1);
    EXPECT_EQ(f->ElementActual->RegId, 0);
    EXPECT_TRUE(f->NouBoto);
    f->BotoCancelarClick();  // back to the record shown before New
    EXPECT_EQ(f->ElementActual->Mode, 0);
    EXPECT_EQ(f->ElementActual->RegId, 990101);
    // A child element's save asks for its target; the main record's item
    // saves every element, deepest first.
    auto* d = new TDefElement;
    d->IdElement = 1;
    d->IdElementPare = 0;
    d->Modul = Modul;
    ObrirFormulariFill(fabrica("TRegProvaB"), f->PageControlDetall, "Fill", d);
    f->CanviarMode(0, 2);
    f->CanviarMode(1, 2);
    // The new sheet is the third tab. Saving from a child's page is what brings up the menu with
    // the choice of target.
    f->PageControlDetall->setCurrentIndex(2);
    comportament["TRegProvaB"].canvis = true;  // something to save
    registre.clear();
    // Set up before the click, which does not return until the menu has been answered.
    triarMenu(TextLiteral(71007));
    f->BotoSalvarClick();
    const QStringList desats = registre.filter(":3");
    // The child goes first, then the pages of the main element in order. TRegProvaA reports no
    // change and is saved all the same: one page with a change makes the chosen elements save
    // whole.
    EXPECT_EQ(desats, (QStringList{"TRegProvaB.1:3", "TRegProvaA.0:3", "TRegProvaB.0:3"}));
}

// Change and Save with no page that holds a change: the pages' checks run,
// no page saves, nothing is written, and the card is in view mode again, as
// after a save. A check that refuses keeps the card in Change.
TEST_P(ProvaDetall, ASaveWithNothingChangedStoresNothing) {
    // The page would rename the record if it were asked to save, so the name "Un" at the end
    // proves that it was not.
    comportament["TRegProvaA"].escriure = "UPDATE reg SET RegNom = 'Canviat' WHERE RegId = %1";
    TDetallRegistre* f = obrir(990101, 4);
    ASSERT_NE(f, nullptr);
    f->BotoCanviarClick();
    ASSERT_EQ(f->ElementActual->Mode, 2);
    registre.clear();
    // The checks run before the card looks for changes, so a refusal counts even when there is
    // nothing to store.
    comportament["TRegProvaA"].valid = false;
    f->BotoSalvarClick();
    EXPECT_TRUE(registre.filter(":3").isEmpty()) << registre.join(' ').toStdString();
    EXPECT_EQ(f->ModeElement(0), 2);
    comportament["TRegProvaA"].valid = true;
    registre.clear();
    f->BotoSalvarClick();
    EXPECT_TRUE(registre.filter(":3").isEmpty()) << registre.join(' ').toStdString();
    // Events 6 and 7 must both be in the log: skipping the save may not skip the validation, and
    // the decision has to come from asking the pages.
    EXPECT_FALSE(registre.filter(":6").isEmpty()) << registre.join(' ').toStdString();
    EXPECT_FALSE(registre.filter(":7").isEmpty()) << registre.join(' ').toStdString();
    EXPECT_EQ(nomRegistre(990101), "Un");
    EXPECT_EQ(f->ModeElement(0), 0);
    EXPECT_TRUE(f->BotoCanviar->isEnabled());
    EXPECT_FALSE(f->BotoSalvar->isEnabled());
    // Having nothing to store is not a failure, so the user gets no message.
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    // A page that holds a change is saved.
    comportament["TRegProvaA"].canvis = true;
    f->BotoCanviarClick();
    registre.clear();
    f->BotoSalvarClick();
    EXPECT_FALSE(registre.filter(":3").isEmpty()) << registre.join(' ').toStdString();
    EXPECT_EQ(nomRegistre(990101), "Canviat");
    EXPECT_EQ(f->ModeElement(0), 0);
}

TEST_P(ProvaDetall, SilentKindsSaveDeleteOrCopyAndLeaveNoCard) {
    comportament["TRegProvaA"].escriure = "UPDATE reg SET RegNom = 'Silenci' WHERE RegId = %1";
    comportament["TRegProvaA"].canvis = true;  // the values handed in are a change
    struct Cas {
        int tipus;
        bool valors;
        int esperat;
        QString nom;
    };
    // The rows run in turn on the same record and depend on their order. Kind 1 saves and leaves
    // "Silenci", which is still there after the copy of kind 6. Kind 5 deletes the record and has
    // to be last; it returns the id although the record is gone, while the copy returns 0.
    for (const Cas& c : {Cas{1, true, 990101, "Silenci"}, Cas{6, false, 0, "Silenci"}, Cas{5, false, 990101, ""}}) {
        SCOPED_TRACE(c.tipus);
        registre.clear();
        TObrirDetall o;
        o.registre = 990101;
        o.estructura = Modul;
        o.tipus = c.tipus;
        // Only the first row hands in values; for the others the option stays unset, which is not
        // the same as an empty list.
        if (c.valors) o.valorsInicials = QStringList{"EditNom=x"};
        EXPECT_EQ(ObrirDetallRegistre(o), c.esperat);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(FitxesObertes().isEmpty());
        EXPECT_TRUE(fitxes_.fitxes.isEmpty());  // never registered
        EXPECT_EQ(nomRegistre(990101), c.nom);
        EXPECT_TRUE(registre.contains(c.tipus == 5 ? "TRegProvaA.0:4" : "TRegProvaA.0:3"));
    }
}

TEST_P(ProvaDetall, PreviousAndNextWalkTheOwningListAndStopAtItsEnd) {
    QObject llista;
    llistes_.llista = &llista;
    llistes_.items = {990101, 990102};
    // The card takes its place in the list from the selected row, so it starts at the first of two
    // records, with Previous disabled and Next enabled.
    llistes_.seleccionat = 0;
    TDetallRegistre* f = obrir(990101, 4, 0, &llista);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->BotoAnterior->isHidden());
    EXPECT_FALSE(f->BotoAnterior->isEnabled());
    EXPECT_TRUE(f->BotoSeguent->isEnabled());
    // One handler serves both buttons and tells the direction from the button passed to it.
    f->BotoAnteriorClick(f->BotoSeguent);
    EXPECT_EQ(f->ElementPagina(0), 990102);
    EXPECT_EQ(f->PosicioLlista, 1);
    EXPECT_FALSE(f->BotoSeguent->isEnabled());
    // Called directly, the handler runs although the button is disabled. At the end of the list it
    // must stay on 990102 and not read a position beyond it.
    f->BotoAnteriorClick(f->BotoSeguent);  // the end: the button goes off
    EXPECT_EQ(f->ElementPagina(0), 990102);
    f->BotoAnteriorClick(f->BotoAnterior);
    EXPECT_EQ(f->ElementPagina(0), 990101);
}

TEST_P(ProvaDetall, DeletionRoutineClosesTheRecordsOpenCardFirst) {
    // The closer is global, and InstalarFitxes replaces it. It is put back at the end so that
    // later tests do not close cards through this one.
    const auto anterior = tancadorFitxes();
    InstalarFitxes();
    QPointer<TDetallRegistre> f = obrir(990102, 4);
    ASSERT_TRUE(f);
    f->BotoCanviarClick();
    comportament["TRegProvaA"].canvis = true;
    ui_.respostes = {2};  // the card refuses: nothing may be deleted
    // False means that the card stayed open, and the deletion routine has to give up. True means
    // that no card holds the record any more.
    EXPECT_FALSE(tancadorFitxes()(990102));
    ui_.respostes = {1};
    EXPECT_TRUE(tancadorFitxes()(990102));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
    tancadorFitxes() = anterior;
}

TEST_P(ProvaDetall, BulkSaveIsOneChangePerRecordAndListsTheFailedOne) {
    QObject dialeg;
    llistes_.confirmacio = &dialeg;
    llistes_.idsConfirmacio = {990101, 990102};
    // Record 0 in change mode, owned by the confirmation dialog, opens a card for many records.
    // The ids to save come from the dialog and not from the card.
    QPointer<TDetallRegistre> f = obrir(0, 3, 2, &dialeg);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->ModeMultiple);
    comportament["TRegProvaA"].escriure = "UPDATE reg SET RegNom = 'Massiu' WHERE RegId = %1";
    // On 990102 the first page has already written when the second one fails. That record must
    // return to "Dos" while 990101, saved before it, keeps its new name.
    comportament["TRegProvaB"].fallaPer = 990102;
    f->BotoSalvarClick();
    EXPECT_EQ(nomRegistre(990101), "Massiu");
    EXPECT_EQ(nomRegistre(990102), "Dos");  // its change rolled back
    EXPECT_EQ(llistes_.errors.size(), 1);
    // The four entries fit two records of two pages. Only the last, the second page on 990102, is
    // marked as failed.
    EXPECT_EQ(llistes_.progres, (QList<bool>{false, false, false, true}));
    EXPECT_TRUE(llistes_.estat.endsWith(": 1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);  // the card closes after a bulk save
}

MORV_PROVA_CONTROLS(ProvaDetall);
