// Menus and toolbar: quick buttons and "Veure" entries of the enabled
// modules, the fixed buttons per language, module commands through the list
// opener, the module icons read from the database, web and mail addresses.
#include "app/FinestraMdi.h"
#include "app/MenusMarc.h"
#include "app/Splash.h"
#include "Pantalles.h"
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "support/BaseProva.h"

#include <QAction>
#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Stands in for the browser and the mail program: QDesktopServices finds the slot by its name,
// "obrir", so it must stay a slot in a Q_OBJECT class, with the moc file included at the end. The
// addresses are kept in the order they were opened.
class Captura : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void obrir(const QUrl& u) { urls << u; }
};

// A window with the menus and toolbar for the modules and language given. The service lambdas hold
// this, and the context installed is the member context_, so an object must stay where it was
// built and not be copied.
struct Finestra {
    explicit Finestra(QList<int> permesos, int idioma = 2) : permesos_(std::move(permesos)), idioma_(idioma) {
        anterior_ = instalarMarc(&context_);
        mdi_ = new TFinestraMdi(finestra_, [](int, QWidget*) {}, [](const QString&) {});
        TMenusMarc::TServeis s;
        // Module 0 is allowed whatever the list holds; any other number must be in permesos_, so
        // Finestra({3028}) refuses 3105.
        s.modulPermes = [this](int m) { return m == 0 || permesos_.contains(m); };
        s.idioma = [this] { return idioma_; };
        menus_ = new TMenusMarc(finestra_, *mdi_, s);
        // Sized and shown before the toolbar is built, because the tests read button positions
        // measured from the right end of the bar.
        finestra_.resize(1000, 600);
        finestra_.show();
        menus_->ConstruirBarraEines(nullptr);
        menus_->PosarTextos();
        menus_->AmagarFinals();
    }
    // Puts back the context found on construction. With two of these alive in one test, the later
    // one is destroyed first and restores the earlier one's context, which then restores the
    // original.
    ~Finestra() { instalarMarc(anterior_); }
    // The visible toolbar buttons from the left.
    QStringList ordre() const {
        QList<QWidget*> botons;
        // Direct children only, so the inner parts of a button are not counted. isHidden() asks
        // about the button itself, whatever the state of its window.
        for (QWidget* w : menus_->BarraEines()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isHidden()) botons << w;
        // findChildren gives the children in their stacking order, not by position, so they are
        // sorted on x.
        std::sort(botons.begin(), botons.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        QStringList r;
        for (QWidget* w : botons) r << w->objectName();
        return r;
    }
    QList<int> permesos_;
    int idioma_;
    TContextMarc context_;
    TContextMarc* anterior_ = nullptr;
    QMainWindow finestra_;
    TFinestraMdi* mdi_ = nullptr;
    TMenusMarc* menus_ = nullptr;
};

// Joined with spaces so that a failed comparison prints both lists as readable text.
std::string s(const QStringList& l) { return l.join(' ').toStdString(); }

}  // namespace

TEST(MenusMarc, BotonsRapidsIVeure) {
    Finestra f({3028, 3105});
    EXPECT_EQ(s(f.ordre()), "BotoRapid_3028 BotoRapid_3105 BotoCP_Demo BotoYoutube BotoSmartphone BotoManual "
                            "BotoSugerencies BotoAcabarPetit");
    QWidget* acabar = f.menus_->Boto("BotoAcabarPetit");
    // The exit button ends 5 pixels before the right edge of the bar.
    EXPECT_EQ(acabar->x() + acabar->width() + 5, f.menus_->BarraEines()->width());
    EXPECT_EQ(f.menus_->Boto("BotoRapid_3028")->x(), 5);
    // Quick buttons start at 5 and follow one pixel apart: 5 + 60 + 1 = 66.
    EXPECT_EQ(f.menus_->Boto("BotoRapid_3105")->x(), 66);
    EXPECT_EQ(f.menus_->BarraEines()->height(), 68);
    QStringList veure;
    for (QAction* a : f.menus_->Menu("opcEfe")->actions()) veure << a->objectName();
    // Module 3028 has a quick button but no opcEfe_3028 entry, while 3105 gets both. Its entry
    // comes after the fixed ones.
    EXPECT_EQ(s(veure), "opcEfeSenseLlistes opcEfeAge opcEfe_3105");
    // Until the list opener exists the menu's first line (greyed) says why.
    EXPECT_TRUE(f.menus_->Accio("opcEfeSenseLlistes")->isVisible());
    EXPECT_FALSE(f.menus_->Accio("opcEfeSenseLlistes")->isEnabled());
    // Hidden entries and menus.
    for (const char* nom : {"OpcioImprimir", "OpcioHelp", "opcioExpQuadrant", "opcioImpQuadrant", "OpcioEstilLlistes",
                            "OpcioColorsFons", "OpcioEstilNavegador", "OpcioGesTorn", "OpcioDades"})
        EXPECT_FALSE(f.menus_->Accio(nom)->isVisible()) << nom;
    for (const char* nom : {"OpcioArxiu", "OpcioSortir", "opcEfe", "OpcioTasques", "OpcioFinestra", "OpcioCascada",
                            "OpcioFitxes", "Veurefitxes1", "OpcioAjuda", "OpcioWeb", "OpcioVideos", "Contact1"})
        EXPECT_TRUE(f.menus_->Accio(nom)->isVisible()) << nom;
    // Module commands wait for the list window's opener.
    EXPECT_FALSE(f.menus_->Accio("opcEfe_3105")->isEnabled());
    EXPECT_FALSE(f.menus_->Boto("BotoRapid_3028")->isEnabled());
    // Made visible for this check so that the greyed state comes from the missing export handler
    // and not from the entry being hidden. It is hidden again straight after.
    f.menus_->Accio("opcioExpQuadrant")->setVisible(true);
    EXPECT_FALSE(f.menus_->Accio("opcioExpQuadrant")->isEnabled());
    f.menus_->Accio("opcioExpQuadrant")->setVisible(false);
    QList<QPair<int, int>> obertes;
    // The opener adds the card itself, as the program's own would. The second trigger below must
    // find that card open under the number 500000000 + module, here 500003105.
    f.menus_->PosarObridorLlista([&](int m, int id) {
        obertes.append({m, id});
        auto* llista = new QLabel("Torns");
        f.mdi_->AfegirFillMDI(llista, 500000000 + m, "Torns");
    });
    // Setting the opener is enough: the existing entries and buttons become enabled and the notice
    // goes, with no rebuilding of the menu.
    EXPECT_TRUE(f.menus_->Accio("opcEfe_3105")->isEnabled());
    EXPECT_TRUE(f.menus_->Boto("BotoRapid_3028")->isEnabled());
    EXPECT_FALSE(f.menus_->Accio("opcEfeSenseLlistes")->isVisible());
    f.menus_->Accio("opcEfe_3105")->trigger();
    // From the menu the list opens without a starting record, so the id passed is -1.
    EXPECT_EQ(obertes, (QList<QPair<int, int>>{{3105, -1}}));
    // An open list comes forward instead of a second one.
    f.mdi_->SeleccionarPestanya(0);
    f.menus_->Accio("opcEfe_3105")->trigger();
    // The opener was not called again, and the window still holds a single child.
    EXPECT_EQ(obertes.size(), 1);
    EXPECT_EQ(f.mdi_->FillsMdi().size(), 1);
    int exportacions = 0;
    f.menus_->PosarExportacioQuadrant([&] { ++exportacions; });
    // Shown for the test only: a hidden entry cannot be triggered.
    f.menus_->Accio("opcioExpQuadrant")->setVisible(true);
    EXPECT_TRUE(f.menus_->Accio("opcioExpQuadrant")->isEnabled());
    EXPECT_FALSE(f.menus_->Accio("opcioImpQuadrant")->isEnabled());
    f.menus_->Accio("opcioExpQuadrant")->trigger();
    EXPECT_EQ(exportacions, 1);
    DesarPantalla(f.finestra_, "marc-barra-eines");
}

TEST(MenusMarc, IdiomesIAdreces) {
    Finestra frances({3028}, 3);
    EXPECT_TRUE(frances.menus_->Boto("BotoManual")->isHidden());
    QWidget* smart = frances.menus_->Boto("BotoSmartphone");
    // The hidden manual button leaves no gap: the smartphone button moves up to 2 pixels from the
    // suggestions button.
    EXPECT_EQ(smart->x() + smart->width() + 2, frances.menus_->Boto("BotoSugerencies")->x());
    DesarPantalla(frances.finestra_, "marc-barra-eines-frances");

    Captura captura;
    // Handlers are set per scheme for the whole process, so one object collects the addresses
    // opened by both windows below.
    QDesktopServices::setUrlHandler("https", &captura, "obrir");
    QDesktopServices::setUrlHandler("mailto", &captura, "obrir");
    frances.menus_->OpcioWebClick();
    frances.menus_->BotoSmartphoneClick();
    frances.menus_->BotoSugerenciesClick();
    // Built while the French window is still alive; each keeps its own language through its own
    // service lambda.
    Finestra catala({3028}, 1);
    EXPECT_FALSE(catala.menus_->Boto("BotoManual")->isHidden());
    catala.menus_->OpcioWebClick();
    catala.menus_->BotoSmartphoneClick();
    catala.menus_->Accio("OpcioVideos")->trigger();
    catala.menus_->BotoYoutubeClick();
    catala.menus_->BotoManualClick();
    // Removed before the test ends, or later tests in the same process would still have their
    // addresses sent here.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("mailto");
    // The first three come from the French window: the two addresses for other languages and the
    // mail one. The other five come from the Catalan window, where the videos entry and the
    // Youtube button open different pages.
    const QList<QUrl> esperades{QUrl(AdrecesProducte::WebAltres),    QUrl(AdrecesProducte::SmartphoneAltres),
                                QUrl("mailto:" + AdrecesProducte::Correu), QUrl(AdrecesProducte::Web),
                                QUrl(AdrecesProducte::Smartphone),   QUrl(AdrecesProducte::Videos),
                                QUrl(AdrecesProducte::Tutorial),     QUrl(AdrecesProducte::Manual)};
    EXPECT_EQ(captura.urls, esperades);
}

// Each menu title its own keyboard accelerator.
TEST(MenusMarc, Acceleradors) {
    // Titles are taken in order and each gets its first letter still free. "Fitxes" finds F used
    // by "Finestra" and takes i; "Ajuda" finds A used by "Arxiu" and takes j. Case does not count:
    // "ab" finds both its letters used by "Ab" and "Ba".
    const struct {
        QStringList titols, esperats;
    } casos[] = {
        {{"Arxiu", "Veure", "Tasques", "Finestra", "Fitxes", "Ajuda"},
         {"&Arxiu", "&Veure", "&Tasques", "&Finestra", "F&itxes", "A&juda"}},
        {{"Archivo", "Ver", "Tareas", "Ventana", "Fichas", "Ayuda"},
         {"&Archivo", "&Ver", "&Tareas", "V&entana", "&Fichas", "A&yuda"}},
        // A title given with its own mark is placed again; one whose every
        // letter is taken keeps its first.
        {{"&File", "Fi", "&Edit"}, {"&File", "F&i", "&Edit"}},
        {{"Ab", "Ba", "ab"}, {"&Ab", "&Ba", "&ab"}},
    };
    for (const auto& c : casos) EXPECT_EQ(menus::Acceleradors(c.titols), c.esperats) << s(c.titols);
}

// The layout as a pure computation: glow buttons from x = 5, the exit
// button at the right end, the fixed ones before it.
TEST(MenusMarc, DisposicioBarra) {
    using menus::TBotoBarra;
    // The first number is the left position going in, the second the width. The 300 and the 9000s
    // are there to be overwritten by the layout; the 400 of the last button counts for the width
    // of the bar.
    QList<TBotoBarra> b{{"BotoRapid_3028", 300, 60}, {"BotoAcabarPetit", 0, 60}, {"BotoSugerencies", 9000, 60},
                        {"BotoManual", 9000, 60},    {"BotoSmartphone", 9000, 60}, {"BotoYoutube", 9000, 60},
                        {"BotoAturar", 0, 25, false}, {"BotoGesTornPetit", 400, 30, true, false}};
    menus::DisposarBarraEines(b, 800, 2);
    EXPECT_EQ(b[0].esquerra, 5);
    EXPECT_EQ(b[1].esquerra, 800 - 60 - 5);
    // Each fixed button stands 60 + 2 pixels left of the one before: 735, 673, 611, 549, 487.
    EXPECT_EQ(b[2].esquerra, 735 - 62);
    EXPECT_EQ(b[3].esquerra, 673 - 62);
    EXPECT_EQ(b[4].esquerra, 611 - 62);
    EXPECT_EQ(b[5].esquerra, 549 - 62);
    // Measured from the exit button too, 735 - 25 - 2 = 708, but it takes no room: the suggestions
    // button stands at 673 all the same.
    EXPECT_EQ(b[6].esquerra, 735 - 27);
    // A toolbar narrower than its bit buttons: the exit button follows them.
    EXPECT_EQ(menus::AmpladaBarraEines(b), 430 + 60 + 7);
    // The 300 given is less than the 497 needed, so 497 is used. The exit button lands at 432, 2
    // pixels after the last bit button, which ends at 400 + 30.
    menus::DisposarBarraEines(b, 300, 2);
    EXPECT_EQ(b[1].esquerra, 497 - 65);
    EXPECT_TRUE(b[0].cap);
    // Too narrow: the quick buttons that would run under the fixed ones do not show.
    QList<TBotoBarra> estreta{{"BotoRapid_1", 1, 60},         {"BotoRapid_2", 2, 60},  {"BotoRapid_3", 3, 60},
                              {"BotoAcabarPetit", 0, 60},     {"BotoSugerencies", 0, 60}, {"BotoManual", 0, 60, false},
                              {"BotoSmartphone", 0, 60},      {"BotoYoutube", 0, 60}};
    // The exit button goes to 335, suggestions to 273, smartphone to 211 and Youtube to 149, with
    // nothing left free for the manual. Quick buttons would start at 5, 66 and 127; the second
    // ends at 126 and fits, the third would end at 187, past 149.
    menus::DisposarBarraEines(estreta, 400, 3);
    EXPECT_EQ(estreta[7].esquerra, 149);
    EXPECT_TRUE(estreta[0].cap);
    EXPECT_TRUE(estreta[1].cap);
    EXPECT_FALSE(estreta[2].cap);
    const auto rapids = menus::BotonsRapids([](int m) { return m == 3028 || m == 3105; }, true);
    // The check accepts just the two modules, so the -998 pair is there although the check would
    // refuse it.
    EXPECT_EQ(rapids, (QList<QPair<int, int>>{{3028, 90}, {3105, 86}, {-998, 75}}));
}

TEST(MenusMarc, IconesDelsModuls) {
    testdb::BaseProva base(BD_SQLITE);
    ASSERT_TRUE(base.ok()) << base.error().toStdString();
    auto connexio = base.connect();
    QImage imatge(32, 32, QImage::Format_ARGB32);
    imatge.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    imatge.save(&b, "PNG");
    // The picture must be over the 100-byte limit, or it would be left out for its size.
    ASSERT_GT(png.size(), 100);
    const struct {
        int modul;
        // One real picture, one entry exactly on the limit, and one long enough but not an image.
        QByteArray icona;
    } files[] = {{3028, png}, {3105, QByteArray(100, 'x')}, {3034, QByteArray(150, 'x')}};
    for (const auto& f : files) {
        QSqlQuery q(connexio->bd());
        q.prepare("UPDATE detstr SET StrIco=? WHERE StrId=?");
        q.addBindValue(f.icona);
        q.addBindValue(f.modul);
        ASSERT_TRUE(q.exec());
    }
    // The two lists run in parallel: icones[i] belongs to moduls[i]. That is why undecodable bytes
    // still get an entry, with an empty icon.
    QList<TIconaModul> moduls;
    QList<QIcon> icones;
    ASSERT_TRUE(TMenusMarc::LlegirIconesModuls(connexio.get(), moduls, icones));
    ASSERT_EQ(moduls.size(), 2) << "an icon of 100 bytes or less is no icon";
    EXPECT_EQ(moduls[0].modul, 3028);
    EXPECT_EQ(moduls[0].nom.toStdString(), "Agents") << "no literal table: the stored name";
    EXPECT_EQ(moduls[1].modul, 3034);
    EXPECT_EQ(icones[0].pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(icones[1].pixmap(32, 32).toImage().pixelColor(5, 5).alpha(), 0) << "undecodable: the empty icon";
}

#include "MenusMarcTest.moc"
