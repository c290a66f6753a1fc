// The address page on real cards: a place loaded and shown, the reference
// copy from another place of the same street (name bound, without case), the
// phone list edited in the dialog and saved into the row a person did not
// have yet, and a failing statement that leaves everything as it was.

#include "../controls/BaseControls.h"
#include "../records/AuditoriaNoms.h"
#include "ProvaLloc.h"
#include "support/UiRegistrada.h"

#include "data/DefElement.h"
#include "data/LlistaXfi.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "pages/RegLloc01.h"
#include "pages/RegistrePagines.h"
#include "pages/TelsEdit.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "records/RegDisseny.h"
#include "controls/Edicions.h"
#include "records/ChildForm.h"
#include "records/DetallRegistre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

// The caption depends on the module, and for module 3990 on the link key too: 3085 gives 50114,
// 3078 gives 42080 and no key gives 90040. A result of 0, as for 3014, means no caption of its
// own.
TEST(PaginaLlocRegles, TabCaptionByModuleAndLinkKey) {
    const struct {
        int modul, clau, literal;
    } casos[] = {{3002, 0, 7004}, {3046, 0, 7004}, {3014, 0, 0},     {5004, 0, 50114}, {3990, 3085, 50114},
                 {3990, 3078, 42080}, {3006, 0, 90417}, {3075, 0, 28536}, {3152, 0, 28990}, {3032, 0, 29569},
                 {3001, 0, 30047}, {3990, 0, 90040}};
    for (const auto& c : casos) EXPECT_EQ(TRegLloc01::LiteralPestanya(c.modul, c.clau), c.literal) << c.modul << "/" << c.clau;
    EXPECT_TRUE(TRegLloc01::ModulAdrecaLliure(3002));
    EXPECT_TRUE(TRegLloc01::ModulAdrecaLliure(3347));
    EXPECT_FALSE(TRegLloc01::ModulAdrecaLliure(3014));
}

// Checks whole rows of the module table, including the flags that must stay off, so that a flag
// switched on by mistake for a module is noticed.
TEST(PaginaLlocRegles, ModuleTableRows) {
    const TRegLloc01::TReglesModul persona = TRegLloc01::ReglesModul(3002);
    EXPECT_EQ(persona.literal, 7004);
    EXPECT_TRUE(persona.adrecaLliure);
    EXPECT_TRUE(persona.senseCruilla);
    // The flags are joined with or, so a single one that is on fails the check.
    EXPECT_FALSE(persona.senseModeFila || persona.senseNouCercarCopiar || persona.fillSegueixPare ||
                 persona.carrerODescripcio || persona.copiaSenseId);
    const TRegLloc01::TReglesModul lloc = TRegLloc01::ReglesModul(3014);
    EXPECT_EQ(lloc.literal, 0);
    EXPECT_TRUE(lloc.senseNouCercarCopiar);
    EXPECT_TRUE(lloc.fillSegueixPare);
    EXPECT_FALSE(lloc.adrecaLliure || lloc.senseCruilla || lloc.senseModeFila || lloc.carrerODescripcio ||
                 lloc.copiaSenseId);
    // 3258 and 3312 are checked as a pair because they differ in this flag.
    EXPECT_TRUE(TRegLloc01::ReglesModul(3258).senseModeFila);
    EXPECT_FALSE(TRegLloc01::ReglesModul(3312).senseModeFila);
    EXPECT_TRUE(TRegLloc01::ReglesModul(1001).copiaSenseId);
    // A child page in view mode follows its parent's New or Change; in any
    // other mode of its own it stays.
    const struct {
        int pare, pagina, accio;
    } fills[] = {{1, 0, 1}, {2, 0, 2}, {0, 0, 0}, {6, 0, 0}, {1, 2, 0}, {2, 1, 0}};
    // The parent's mode is passed on when it is 1 or 2 and the page itself is in mode 0: (2, 0)
    // gives 2. A parent in mode 6 gives 0, and so does (1, 2), where the page is already in a mode
    // of its own.
    for (const auto& c : fills)
        EXPECT_EQ(TRegLloc01::AccioFillSegonsPare(c.pare, c.pagina), c.accio) << c.pare << "/" << c.pagina;
}

// Both functions return an empty URL for text they refuse, so callers can tell by checking the
// result. Accepted text is tidied first: spaces around a mail address are dropped.
TEST(PaginaLlocRegles, MailAndWebAddresses) {
    const QUrl correu = TRegLloc01::UrlCorreu(QStringLiteral(" anna.puig@example.org "));
    EXPECT_EQ(correu.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(correu.path(), QStringLiteral("anna.puig@example.org"));
    EXPECT_FALSE(TRegLloc01::UrlCorreu(QString()).isValid());
    // In a mailto link the part after the question mark holds header fields and not the address,
    // so text that carries one is refused.
    EXPECT_FALSE(TRegLloc01::UrlCorreu(QStringLiteral("a@b.org?attach=/etc/passwd")).isValid());
    const struct {
        const char* text;
        const char* url;  // empty: refused
    } webs[] = {{"www.example.org", "http://www.example.org"},
                {"https://example.org/a b", "https://example.org/a%20b"},
                {"HTTP://Example.org", "http://example.org"},
                {"file:///etc/passwd", ""},
                {"javascript:alert(1)", ""},
                {"ftp://example.org", ""},
                {"", ""},
                {"http://", ""}};
    // Text without a scheme gets http, and scheme and host come out in lower case. Other schemes,
    // and http with no host, are refused. The fully encoded form is compared so that a space shows
    // as %20.
    for (const auto& w : webs)
        EXPECT_EQ(TRegLloc01::UrlWeb(QString::fromUtf8(w.text)).toString(QUrl::FullyEncoded), QString::fromUtf8(w.url)) << w.text;
}

// Fixture with four places in module 3014. Three share one street, spelled in different case, and
// the fourth has an address row with nothing filled in. Mail and web addresses are recorded
// instead of opened, and messages are collected in ui_.
class ProvaPaginaLloc : public ProvaLloc {
protected:
    // The order of the ids matters: the inactive place has a higher id than LlocVell, so a search
    // for the latest place must look at the state as well.
    static constexpr int Lloc = 9446101, LlocVell = 9446102, LlocInactiu = 9446103, LlocBuit = 9446104;

    void SetUp() override {
        ProvaLloc::SetUp();
        // A skip or a failure in the base SetUp ends just that function, so it has to be checked
        // here before the rest uses what the base prepares.
        if (IsSkipped() || HasFatalFailure()) return;
        // Both modules are needed here, the person's card and the place's. A module already
        // enabled is not added a second time.
        for (int m : {3002, 3014})
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        marc_.posarUi(&ui_);
        RegistrarPagines();
        // The hook is static and outlives the test, while the lambda points to this fixture.
        // TearDown must therefore take it away again.
        TRegLloc01::ObrirAdreca = [this](const QUrl& u) {
            obertes_ << u;
            return true;
        };
        const QString reg = QStringLiteral(
            "INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) VALUES (%1,3014,0,%2,0,'%3','%4')");
        // The first two arg calls fill the id and the number, and the last one fills state and
        // name together. State D marks the inactive place. In the SQL texts a doubled apostrophe
        // stands for one.
        exec({reg.arg(Lloc).arg(101).arg(QLatin1String("A"), QStringLiteral("Centre")),
              reg.arg(LlocVell).arg(102).arg(QLatin1String("A"), QStringLiteral("Vell")),
              reg.arg(LlocInactiu).arg(103).arg(QLatin1String("D"), QStringLiteral("Inactiu")),
              reg.arg(LlocBuit).arg(104).arg(QLatin1String("A"), QStringLiteral("Buit")),
              QStringLiteral("INSERT INTO detloc (LocId,LocAdrMun,LocAdrNom,LocAdrNum1,LocAdrPob,LocAdrCod,LocAdrTel,LocCel) "
                             "VALUES (%1,0,'Carrer d''Avall','12','Manresa','08241','1#TEL=938700000#MOB=600100200',"
                             "'centre@example.org')")
                  .arg(Lloc),
              QStringLiteral("INSERT INTO detloc (LocId,LocAdrMun,LocAdrNom,LocAdrPob,LocAdrCod) "
                             "VALUES (%1,0,'CARRER D''AVALL','Vic','08500')")
                  .arg(LlocVell),
              QStringLiteral("INSERT INTO detloc (LocId,LocAdrMun,LocAdrNom,LocAdrPob,LocAdrCod) "
                             "VALUES (%1,0,'carrer d''avall','Inactiva','00000')")
                  .arg(LlocInactiu),
              QStringLiteral("INSERT INTO detloc (LocId,LocAdrMun) VALUES (%1,0)").arg(LlocBuit)});
        recarregar();
    }
    // The cards are closed first, while the hooks and the interface they may use still exist. The
    // static hooks then get back their normal values, and the interface is detached before ui_ is
    // destroyed with the fixture.
    void TearDown() override {
        tancarFitxes();
        TRegLloc01::ObrirAdreca = {};
        // Tests replace this function to answer the phone dialog without a user. Left in place,
        // the replacement would also serve the tests that follow.
        TRegLloc01::ExecutarDialegTelefons = [](TTelsEdit& d) { return d.exec(); };
        marc_.posarUi(nullptr);
        ProvaLloc::TearDown();
    }
    static TRegLloc01* paginaLloc(TDetallRegistre* f) { return dynamic_cast<TRegLloc01*>(pagina(f, "TRegLloc01")); }
    // The card comes back through f and the page as the result, null if either is absent. Pending
    // events are processed after the resize so that the layout is settled before a test looks at
    // the controls.
    TRegLloc01* obrirLloc(int id, TDetallRegistre*& f) {
        f = obrir(id, 3014);
        if (!f) return nullptr;
        f->resize(820, 640);
        QCoreApplication::processEvents();
        return paginaLloc(f);
    }
    QString detloc(int id) const {
        return files(QStringLiteral("SELECT LocAdrNom, LocAdrPob, LocAdrTel FROM detloc WHERE LocId=%1").arg(id)).join(';');
    }

    testdb::UiRegistrada ui_{1};
    // The addresses the page asked to open, in order.
    QList<QUrl> obertes_;
};

TEST_P(ProvaPaginaLloc, EveryNameOfThePageExists) {
    const QStringList faltes = AuditarNomsClasse([] {
        auto* p = new TRegLloc01;
        // FormCreate is run by hand, as no card is opened here, so the audit sees the page after
        // that step.
        p->FormCreate();
        return static_cast<TReg*>(p);
    });
    EXPECT_TRUE(faltes.isEmpty()) << faltes.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ProvaPaginaLloc, LoadsThePlaceAndOpensItsMail) {
    TDetallRegistre* f = nullptr;
    TRegLloc01* p = obrirLloc(Lloc, f);
    ASSERT_NE(p, nullptr) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(control<QComboBox>(p, "ComboAdrNom")->currentText(), QStringLiteral("Carrer d'Avall"));
    EXPECT_EQ(control<QLineEdit>(p, "EditAdrPob")->text(), QStringLiteral("Manresa"));
    auto* tels = control<QComboBox>(p, "ComboTels");
    EXPECT_EQ(tels->count(), 2);
    // The number before the first # is the position of the current phone, counted from 0. In
    // 1#TEL=938700000#MOB=600100200 it is 1, so the second entry is the one shown.
    EXPECT_EQ(tels->currentText(), QStringLiteral("MOB=600100200"));
    EXPECT_EQ(p->TextTelefons(), QStringLiteral("1#TEL=938700000#MOB=600100200"));
    // isVisibleTo asks whether the control would show if the page did, so the answer does not
    // depend on the card being on screen.
    EXPECT_FALSE(control<QWidget>(p, "PanelAdrFora")->isVisibleTo(p));
    EXPECT_FALSE(control<QWidget>(p, "EditWeb")->isVisibleTo(p));
    DesarPantalla(f, QStringLiteral("lloc_vista"));
    // A place's card: no New, Search or Copy.
    for (QWidget* b : {static_cast<QWidget*>(f->BotoNou), static_cast<QWidget*>(f->BotoCercar), static_cast<QWidget*>(f->BotoCopiar)})
        if (b) EXPECT_FALSE(b->isVisibleTo(f)) << b->objectName().toStdString();
    // The click ends in the hook set by SetUp, so the address is recorded and no mail program
    // starts.
    p->BotoCelClick();
    ASSERT_EQ(obertes_.size(), 1);
    EXPECT_EQ(obertes_[0].toString(), QStringLiteral("mailto:centre@example.org"));
}

TEST_P(ProvaPaginaLloc, ReferenceCopyTakesTheLatestActivePlaceOfTheStreet) {
    TDetallRegistre* f = nullptr;
    TRegLloc01* p = obrirLloc(LlocBuit, f);
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    ASSERT_EQ(p->Element->Mode, 2);
    auto* carrer = control<QComboBox>(p, "ComboAdrNom");
    // Spaces around the name and a different case are typed on purpose: the search must still find
    // Carrer d'Avall.
    carrer->setEditText(QStringLiteral("  carrer D'avall "));
    // Filled in before the copy, to show that a field with content keeps it: the place found has
    // 08500.
    control<QLineEdit>(p, "EditAdrCod")->setText(QStringLiteral("08001"));
    p->BotoRefClick();
    // The latest active place (the inactive one is newer), only empty fields filled.
    EXPECT_EQ(control<QLineEdit>(p, "EditAdrPob")->text(), QStringLiteral("Vic"));
    EXPECT_EQ(control<QLineEdit>(p, "EditAdrCod")->text(), QStringLiteral("08001"));
    // A name that matches no other place changes nothing.
    control<QLineEdit>(p, "EditAdrPob")->clear();
    carrer->setEditText(QStringLiteral("Carrer d'Amunt"));
    p->BotoRefClick();
    // The field was emptied before this second copy, so a town left in it could only have come
    // from a wrong match.
    EXPECT_EQ(control<QLineEdit>(p, "EditAdrPob")->text(), QString());
    // The typed street saves.
    control<QLineEdit>(p, "EditAdrPob")->setText(QStringLiteral("Berga"));
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    // The street was typed and not chosen from the list, so its text is stored in LocAdrNom and
    // LocAdrMun stays 0.
    EXPECT_EQ(files(QStringLiteral("SELECT LocAdrMun, LocAdrNom, LocAdrPob, LocAdrCod FROM detloc WHERE LocId=%1").arg(LlocBuit)),
              QStringList{QStringLiteral("0|Carrer d'Amunt|Berga|08001")});
}

TEST_P(ProvaPaginaLloc, APersonWithoutAddressRowSavesThePhonesOfTheDialog) {
    const int h = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38007919M'"));
    // The test needs this person in the data. If the query finds none, it stops here before any
    // row is deleted.
    ASSERT_GT(h, 0);
    // With the row gone, saving has to insert a new one and cannot update. The failing trigger
    // below relies on that.
    exec({QStringLiteral("DELETE FROM detloc WHERE LocId=%1").arg(h)});
    recarregar();
    TObrirDetall o;
    o.registre = h;
    o.estructura = 3002;
    o.tipus = 4;
    TDetallRegistre* f = obrirFitxa(o);
    ASSERT_NE(f, nullptr);
    f->resize(820, 640);
    TRegLloc01* p = paginaLloc(f);
    ASSERT_NE(p, nullptr);
    // A person's address page: its own caption, free-text address, no crossing.
    ASSERT_NE(p->PaginesHoste, nullptr);
    // The position of the tab is looked up from the page's own sheet, so the check does not depend
    // on the order of the tabs.
    EXPECT_EQ(p->PaginesHoste->tabText(p->PaginesHoste->indexOf(p->FullaPagina)), TextLiteral(7004));
    // There is no row to load this from: the free-text address comes from the rules of module
    // 3002, and so does the hidden crossing.
    EXPECT_TRUE(control<QCheckBox>(p, "CheckAdrMun")->isChecked());
    EXPECT_FALSE(control<QWidget>(p, "PanelCruilla")->isVisibleTo(p));
    f->BotoCanviarClick();
    ASSERT_EQ(p->Element->Mode, 2);
    // Closing the dialog keeps the text; accepting it takes its entries.
    TRegLloc01::ExecutarDialegTelefons = DialegQueAfegeix(QStringLiteral("600'100"), TTelsEdit::Mob, QDialog::Rejected);
    p->BotoTelsClick();
    EXPECT_EQ(p->TextTelefons(), QString());
    TRegLloc01::ExecutarDialegTelefons =
        DialegQueAfegeix(QStringLiteral("600-100"), TTelsEdit::Mob, QDialog::Accepted, [](TTelsEdit& d) {
            d.resize(360, 220);
            DesarPantalla(&d, QStringLiteral("lloc_dialeg_telefons"));
        });
    p->BotoTelsClick();
    // The first phone added becomes the current one, so the text starts with position 0.
    EXPECT_EQ(p->TextTelefons(), QStringLiteral("0#MOB=600-100"));
    DesarPantalla(f, QStringLiteral("lloc_persona"));
    // A failing insert: nothing written, the card still editing.
    disparadorQueFalla(QStringLiteral("detloc"), QStringLiteral("INSERT"));
    ui_.missatges.clear();
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ui_.missatges.isEmpty());
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM detloc WHERE LocId=%1").arg(h)), 0);
    EXPECT_EQ(p->Element->Mode, 2);
    exec({QStringLiteral("DROP TRIGGER prova_falla")});
    ui_.missatges.clear();
    // The save is repeated without opening the dialog again, so the phone must have stayed on the
    // page after the failure.
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    // The 1 is the checked box of the free-text address, stored with the phones in the new row.
    EXPECT_EQ(files(QStringLiteral("SELECT LocAdrMun, LocAdrTel FROM detloc WHERE LocId=%1").arg(h)),
              QStringList{QStringLiteral("1|0#MOB=600-100")});
}

TEST_P(ProvaPaginaLloc, StreetKindLockAndProvinceHint) {
    TDetallRegistre* f = nullptr;
    TRegLloc01* p = obrirLloc(LlocBuit, f);
    ASSERT_NE(p, nullptr);
    auto* carrer = control<QComboBox>(p, "ComboAdrNom");
    auto* tipus = control<QComboBox>(p, "ComboAdrTip");
    // At least two kinds are needed, so that the choice of AV means something.
    ASSERT_GT(tipus->count(), 1);
    // The streets list: each street with the code of its kind.
    carrer->addItem(QStringLiteral("Rambla Nova"), QStringLiteral("AV"));
    carrer->addItem(QStringLiteral("Carrer Sense Tipus"), QString());
    carrer->addItem(QStringLiteral("Carrer Estrany"), QStringLiteral("ZZ"));
    // In view mode leaving the street changes nothing.
    carrer->setCurrentIndex(0);
    p->ComboAdrNomExit(carrer);
    // The street at index 0 has the kind AV, but the card is still in view mode, so no kind is
    // chosen.
    EXPECT_EQ(tipus->currentIndex(), -1);
    f->BotoCanviarClick();
    ASSERT_EQ(p->Element->Mode, 2);
    // The same call in change mode selects the kind of the street and locks the combo, as the
    // street already decides it.
    p->ComboAdrNomExit(carrer);
    EXPECT_EQ(altElement(static_cast<TComboBox*>(tipus)), QStringLiteral("AV"));
    EXPECT_FALSE(tipus->isEnabled());
    DesarPantalla(f, QStringLiteral("lloc_tipus_bloquejat"));
    // A street without a kind, with an unknown kind, or typed: the kind
    // combo editable again with its choice.
    for (int i : {1, 2, -1}) {
        // Locked by hand on each round, so that finding it enabled afterwards proves the handler
        // did it. The value -1 stands for a street typed by the user.
        tipus->setEnabled(false);
        if (i >= 0) carrer->setCurrentIndex(i);
        else carrer->setEditText(QStringLiteral("Carrer Nou"));
        p->ComboAdrNomExit(carrer);
        EXPECT_TRUE(tipus->isEnabled()) << i;
        EXPECT_EQ(altElement(static_cast<TComboBox*>(tipus)), QStringLiteral("AV")) << i;
    }
    // Change mode applies the lock again.
    carrer->setCurrentIndex(0);
    // The street is set in code and its exit handler is not called, so the lock must come from
    // ActualitzarEstat itself.
    p->ActualitzarEstat();
    EXPECT_FALSE(tipus->isEnabled());
    // The province chosen becomes its hint.
    auto* prov = static_cast<TComboBox*>(control<QComboBox>(p, "ComboAdrProv"));
    // The list of provinces may be empty with the test data, and one entry is enough for this
    // check.
    if (prov->count() == 0) prov->addItem(QStringLiteral("Barcelona"));
    prov->setCurrentIndex(prov->count() - 1);
    ASSERT_TRUE(prov->Events.alCanviar);
    // The handler is called directly after making sure that it is set. The hint shows the full
    // name of the chosen province.
    prov->Events.alCanviar(prov);
    EXPECT_FALSE(prov->currentText().isEmpty());
    EXPECT_EQ(prov->toolTip(), prov->currentText());
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(files(QStringLiteral("SELECT LocAdrNom FROM detloc WHERE LocId=%1").arg(LlocBuit)),
              QStringList{QStringLiteral("Rambla Nova")});
    // The combo of kinds was locked at the time of saving, and its value must be stored all the
    // same. With no row at all value(0) gives an empty text and the check fails.
    EXPECT_FALSE(files(QStringLiteral("SELECT LocAdrTip FROM detloc WHERE LocId=%1").arg(LlocBuit)).value(0).isEmpty());
}

TEST_P(ProvaPaginaLloc, AChildPlaceFollowsItsParentIntoChange) {
    // A person's card shows the place of a single link as a child element.
    const int h = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38007919M'"));
    ASSERT_GT(h, 0);
    // The first row defines a kind of link, 9446, from module 3002 to 3014. The second uses it to
    // tie the person to the place.
    exec({QStringLiteral("INSERT INTO xfi VALUES (9446,0,3002,0,3014,1,'TRegPersona01','',0,1,0,0,0,0,0,'Lloc',0,0,0,0,'','',0,'')"),
          QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoDst,XnoEst) VALUES (9446,%1,%2,0)").arg(h).arg(Lloc)});
    // The kinds of link are kept in a list in memory, so it is loaded again after the insert and
    // before the card opens.
    ASSERT_TRUE(CarregarLlistaXfi(*marc_.connexio, *marc_.llistaXfi));
    TDetallRegistre* f = obrir(h, 3002);
    ASSERT_NE(f, nullptr);
    f->resize(820, 640);
    QCoreApplication::processEvents();
    TRegLloc01* fill = nullptr;
    // The person's own address page is of the same class, so the child is recognised by its
    // module, 3014.
    for (TReg* r : f->Pagines())
        if (r->Element && r->Element->Modul == 3014) fill = dynamic_cast<TRegLloc01*>(r);
    ASSERT_NE(fill, nullptr) << "no child element page";
    ASSERT_GE(fill->Element->IdElementPare, 0);
    ASSERT_EQ(fill->Element->Mode, 0);
    f->BotoCanviarClick();
    // The parent is now in change mode. The child is checked after its tab has been brought to the
    // front, which is when it has to follow: parent 2 and page 0 give 2.
    ASSERT_EQ(f->ModeElement(fill->Element->IdElementPare), 2);
    fill->PaginesHoste->setCurrentWidget(fill->FullaPagina);
    QCoreApplication::processEvents();
    EXPECT_EQ(fill->Element->Mode, 2);
    DesarPantalla(f, QStringLiteral("lloc_fill"));
    // The change is cancelled so that the card is not left editing when TearDown closes it.
    f->BotoCancelarClick();
}

TEST_P(ProvaPaginaLloc, AnAlternativeCopyLoadsWithoutId) {
    TObrirDetall o;
    o.registre = Lloc;
    o.estructura = 3014;
    o.tipus = 4;
    o.valorsInicials = QStringList{QStringLiteral("ComboTscPrg=ALT#P")};
    TDetallRegistre* f = obrirFitxa(o);
    ASSERT_NE(f, nullptr);
    TRegLloc01* p = paginaLloc(f);
    ASSERT_NE(p, nullptr);
    // Only module 1001 makes the copy.
    EXPECT_EQ(p->Element->RegId, Lloc);
    // The module is changed on the open page and the record is loaded again, which sets off the
    // copiaSenseId rule of module 1001. The buttons are adjusted after the load because they
    // depend on the id it leaves.
    p->Element->Modul = 1001;
    p->CarregarRegistre();
    p->AjustarBotonsHoste();
    EXPECT_EQ(p->Element->RegId, 0);
    EXPECT_EQ(p->Dis->EditRegId->text(), QStringLiteral("(0)"));
    // The id is gone but the data is not: the copy still carries the address of the original
    // place.
    EXPECT_EQ(control<QLineEdit>(p, "EditAdrPob")->text(), QStringLiteral("Manresa"));
    // These three buttons work on a stored record, and a copy with id 0 has none yet.
    for (QWidget* b : {static_cast<QWidget*>(f->BotoNot), static_cast<QWidget*>(f->BotoFot), static_cast<QWidget*>(f->BotoDocs)})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

MORV_PROVA_FITXA(ProvaPaginaLloc);
