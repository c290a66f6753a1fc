// The person page on real cards over the shipped database: check letters,
// document values and formats as tables, the save through the card's change
// and the persons list, a save that fails, the duplicates warning and the
// generated numbers.

#include "../controls/BaseControls.h"
#include "../records/AuditoriaNoms.h"
#include "../records/FitxaProva.h"
#include "support/UiRegistrada.h"

#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "data/DefElement.h"
#include "data/EstructModuls.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/TaulaCfg.h"
#include "pages/DialegDuplicats.h"
#include "pages/RegPersona01.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The expected letters follow the Spanish NIF rule: the number modulo 23 picks the letter. For
// 12345678 the rest is 14, which gives Z. 22 and 23 sit on both sides of the wrap: the rest goes
// from 22 back to 0, so 23 has the same T as 0.
TEST(PersonaRegles, LletresDeControl) {
    struct Cas {
        qint64 numero;
        char prefix;
        char lletra;
    };
    // A prefix counts as a leading digit, X as 0, Y as 1 and Z as 2. So Y with 1234567 is computed
    // as 11234567, whose rest is 10 and letter X, while X with the same digits leaves 19 and gives
    // L.
    for (const Cas& c : {Cas{12345678, 0, 'Z'}, Cas{1234567, 'Z', 'R'}, Cas{1234567, 'Y', 'X'}, Cas{1234567, 'X', 'L'},
                         Cas{0, 0, 'T'}, Cas{38007919, 0, 'M'}, Cas{22, 0, 'E'}, Cas{23, 0, 'T'}}) {
        // A char of 0 in the table stands for no prefix and must become a null QChar, not a QChar
        // built from the character 0 by way of Latin-1.
        const QChar p = c.prefix ? QChar(QLatin1Char(c.prefix)) : QChar();
        EXPECT_EQ(TRegPersona01::LletraControl(c.numero, p), QChar(QLatin1Char(c.lletra))) << c.numero << c.prefix;
    }
}

TEST(PersonaRegles, ValorsDeDocument) {
    struct Cas {
        const char* valor;
        char tipus, prefix;
        const char* numero;
        char lletra;
    };
    // Eight digits make kind D, and X, Y or Z before seven digits makes kind X; the rest falls to
    // kind A, as seven bare digits and W1234567 do. Dots, dashes, outer spaces and case do not
    // count. A missing letter stays null: the recogniser splits the text and does not work the
    // letter out.
    for (const Cas& c : {Cas{"12.345.678-z", 'D', 0, "12345678", 'Z'}, Cas{"Y1234567X", 'X', 'Y', "1234567", 'X'},
                         Cas{"1234567", 'A', 0, "1234567", 0}, Cas{"12345678", 'D', 0, "12345678", 0},
                         Cas{" z-7654321 ", 'X', 'Z', "7654321", 0}, Cas{"AB123", 'A', 0, "AB123", 0},
                         Cas{"W1234567", 'A', 0, "W1234567", 0}}) {
        const auto d = TRegPersona01::ReconeixerDocument(QLatin1String(c.valor));
        EXPECT_EQ(d.tipus, QChar(QLatin1Char(c.tipus))) << c.valor;
        EXPECT_EQ(d.prefix, c.prefix ? QChar(QLatin1Char(c.prefix)) : QChar()) << c.valor;
        EXPECT_EQ(d.numero, QLatin1String(c.numero)) << c.valor;
        EXPECT_EQ(d.lletra, c.lletra ? QChar(QLatin1Char(c.lletra)) : QChar()) << c.valor;
    }
}

TEST(PersonaRegles, FormatsIDocumentsDesats) {
    struct Format {
        qint64 numero;
        bool estranger;
        const char* text;
    };
    // Numbers are filled with zeros to eight digits, or to seven for a foreigner, and then dotted
    // from the right: 12345 becomes 00.012.345. The width is a minimum, so the nine digits of
    // 123456789 are all kept.
    for (const Format& f : {Format{12345678, false, "12.345.678"}, Format{12345, false, "00.012.345"},
                            Format{1234567, true, "1.234.567"}, Format{5, true, "0.000.005"},
                            Format{123456789, false, "123.456.789"}})
        EXPECT_EQ(TRegPersona01::FormatNumero(f.numero, f.estranger), QLatin1String(f.text)) << f.numero;
    // The generated number is added to 10,000,000 before formatting, so 5 reads 10.000.005 and
    // 1234567 reads 11.234.567.
    EXPECT_EQ(TRegPersona01::TextAutomatic(5), QStringLiteral("10.000.005-AUT"));
    EXPECT_EQ(TRegPersona01::TextAutomatic(1234567), QStringLiteral("11.234.567-AUT"));
    struct Desat {
        const char* tipus;
        char prefix;
        const char* numero;
        const char* lletra;
        const char* document;
    };
    // Kinds D and X are stored compact: dots removed, prefix in front, letter in upper case at the
    // end. Kinds A and G are stored as shown, with their dots and spaces, so AB 12.3 must not
    // become AB123.
    for (const Desat& d : {Desat{"D", 0, "12.345.678", "z", "12345678Z"}, Desat{"X", 'Y', "1.234.567", "X", "Y1234567X"},
                           Desat{"A", 0, "AB 12.3", "", "AB 12.3"}, Desat{"G", 0, "10.000.005-AUT", "", "10.000.005-AUT"}})
        EXPECT_EQ(TRegPersona01::DocumentDesat(QLatin1String(d.tipus), d.prefix ? QChar(QLatin1Char(d.prefix)) : QChar(),
                                               QLatin1String(d.numero), QLatin1String(d.lletra)),
                  QLatin1String(d.document))
            << d.document;
    // The cleaned text keeps plain capitals and digits: the accented a counts as A, while the last
    // character leaves nothing behind.
    EXPECT_EQ(TRegPersona01::NetejarDocument(QStringLiteral("àb-12.3 ñ")), QStringLiteral("AB123"));
}

// Fixture for the tests on real cards. It adds to ProvaFitxa the person module, the registered
// pages and an interface that records messages, so that a test can open a person, act on the page
// and compare the result with the database and the persons list in memory.
class ProvaPersona : public ProvaFitxa {
protected:
    void SetUp() override {
        ProvaFitxa::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before marc_ is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The module is added only when it is not there yet, which keeps the list free of
        // duplicates.
        if (!marc_.memoria->modulsHabilitats.contains(3002)) marc_.memoria->modulsHabilitats << 3002;
        marc_.posarUi(&ui_);
        RegistrarPagines();
    }
    // The order matters: the cards close while ui_ is still attached, then ui_ is detached because
    // it dies with the fixture, and only then does the base take down the rest. GoogleTest also
    // runs this after a SetUp that skipped or failed.
    void TearDown() override {
        tancarFitxes();
        marc_.posarUi(nullptr);
        ProvaFitxa::TearDown();
    }
    // Takes the first value of the first row. No row, or a text that is no number, gives 0, which
    // is why callers check that an id is greater than 0. The query should select one column, since
    // files() joins several with a bar.
    int enter(const QString& sql) const { return files(sql).value(0).toInt(); }
    // Compares the stored text exactly: 38007919M and 38.007.919-M are different documents here,
    // and a document nobody has gives 0.
    int persona(const char* dni) const {
        return enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='%1'").arg(QLatin1String(dni)));
    }
    // Opens a person's card and returns its page, with the card itself left in f; null means the
    // card did not open. The tests use id 0 with mode 1 for a new person, mode 0 to view and mode
    // 2 to edit. The initial values are texts of the form control=value.
    TRegPersona01* obrirPersona(int id, TDetallRegistre*& f, int mode = 0,
                                std::optional<QStringList> inicials = std::nullopt) {
        TObrirDetall o;
        o.registre = id;
        o.estructura = TRegPersona01::Modul;
        o.mode = mode;
        o.tipus = 4;
        o.valorsInicials = inicials;
        f = obrirFitxa(o);
        if (!f) return nullptr;
        f->resize(820, 620);
        // The cast is not checked at run time, so the class name given to pagina() has to match
        // the type.
        auto* p = static_cast<TRegPersona01*>(pagina(f, "TRegPersona01"));
        // Events queued by the opening are handled before a test reads the page.
        QCoreApplication::processEvents();
        return p;
    }
    // A reference to the list in memory, not a copy: what a test adds or removes here is what the
    // page will find.
    TLlistaNoms& persones() const { return marc_.memoria->persones; }
    // The list's entries of a person.
    QStringList documentsDe(int id) const {
        // Collects every entry with this id instead of stopping at the first, so an old number
        // left beside the new one shows up as a second element.
        QStringList r;
        for (const auto& e : persones().entrades())
            if (e.valor == id) r << e.text;
        return r;
    }
    // Sets the index and then runs the selection handler itself, as a user's choice would. The
    // tests depend on what the handler does, such as showing a generated number for kind G.
    void posarTipus(TRegPersona01* p, const char* alt) {
        p->ComboTipDNI->setCurrentIndex(indexPerAlt(p->ComboTipDNI, QLatin1String(alt)));
        p->ComboTipDNISelect();
    }

    // Messages pile up in missatges, so a test that compares them exactly clears the list just
    // before the step it looks at.
    testdb::UiRegistrada ui_{1};
};

TEST_P(ProvaPersona, CadaNomDeLaPaginaExisteix) {
    // The audit takes a function that builds the page. No card is involved, so FormCreate is
    // called by hand before the page is handed over. An empty list means that no name was
    // reported.
    EXPECT_EQ(AuditarNomsClasse([] {
                  auto* p = new TRegPersona01;
                  p->FormCreate();
                  return static_cast<TReg*>(p);
              }),
              QStringList());
}

// Follows one person through view, change, save and reopening. The saved values are checked in the
// database, in the persons list and on a card opened afresh, so a value that only stayed on the
// screen would be noticed.
TEST_P(ProvaPersona, DesaITornaACarregarPelModel) {
    const int h = persona("38007919M");
    ASSERT_GT(h, 0);
    TDetallRegistre* f = nullptr;
    TRegPersona01* p = obrirPersona(h, f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->TipusDocument(), QStringLiteral("D"));
    EXPECT_EQ(p->EditDNI->text(), QStringLiteral("38.007.919"));
    EXPECT_EQ(p->EditLletra->text(), QStringLiteral("M"));
    EXPECT_EQ(p->EditCog->text(), QStringLiteral("Garcia Puig"));
    EXPECT_TRUE(p->EditDNI->isReadOnly());
    DesarPantalla(f, QStringLiteral("persona_vista"));
    // What a new linked record of type 2140 starts with: number, names, age.
    const QDate avui = aQDate(DataHoraActual());
    // Full years since 15 January 1980, less one while this year's birthday is still to come: on
    // 10 January 2025 it gives 44, and on 15 January 2025 it gives 45.
    const int edat = avui.year() - 1980 - (avui < QDate(avui.year(), 1, 15) ? 1 : 0);
    EXPECT_EQ(p->DadesNouVincle(2140), (QStringList{QStringLiteral("ComboDNI=38007919M"),
                                                    QStringLiteral("EditHumNom=Garcia Puig,Jordi"),
                                                    QStringLiteral("EditEda=%1").arg(edat)}));
    EXPECT_TRUE(p->DadesNouVincle(3029).isEmpty());
    // A new number: the database and the persons list once committed.
    f->BotoCanviarClick();
    p->EditDNI->setText(QStringLiteral("12345678"));
    // The letter is emptied so that leaving the number has to supply it, instead of the old M
    // staying.
    p->EditLletra->clear();
    p->EditDNIExit(false);
    EXPECT_EQ(p->EditDNI->text(), QStringLiteral("12.345.678"));
    EXPECT_EQ(p->EditLletra->text(), QStringLiteral("Z"));
    p->EditNom->setText(QStringLiteral("Jordi Maria"));
    p->MemoAnot->setPlainText(QStringLiteral("Nota de prova"));
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    // Mode 0 means the card went back to viewing, that is, the save went through. The recorded
    // messages are printed if it did not.
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(files(QStringLiteral("SELECT HumDNI, HumNom FROM dethum WHERE HumId=%1").arg(h)),
              QStringList{QStringLiteral("12345678Z|Jordi Maria")});
    // Exactly one entry is expected: the save replaces the old document in the list and does not
    // add a second one.
    EXPECT_EQ(documentsDe(h), QStringList{QStringLiteral("12345678Z")});
    ASSERT_NE(persones().Numeros(), nullptr);
    // The index goes by the digits alone, without the letter, and the old number must no longer
    // lead to anybody.
    EXPECT_EQ(persones().Numeros()->Persones(12345678), QList<int>{h});
    EXPECT_TRUE(persones().Numeros()->Persones(38007919).isEmpty());
    // Closing the card ends the use of p and f, and both are set again by the next opening.
    tancarFitxes();
    p = obrirPersona(h, f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->EditDNI->text(), QStringLiteral("12.345.678"));
    EXPECT_EQ(p->EditNom->text(), QStringLiteral("Jordi Maria"));
    EXPECT_TRUE(p->MemoAnot->toPlainText().contains(QStringLiteral("Nota de prova")))
        << files(QStringLiteral("SELECT NotId, NotTip, NotNot FROM detnot")).join(';').toStdString() << " / "
        << files(QStringLiteral("SELECT XnoXfi, XnoOri, XnoDst, XnoEst FROM xno WHERE XnoOri=%1 OR XnoDst=%1").arg(h)).join(';').toStdString();
}

TEST_P(ProvaPersona, EntrarISortirDelNumeroAmbTecles) {
    // Entering the number (a click) shows it without dots; leaving it (Tab)
    // formats it again and asks before putting the right letter, also into
    // an empty letter.
    struct UiComptada : testdb::UiRegistrada {
        int preguntes = 0;
        // Counts the question and lets the base class answer it, so the button is still the one
        // set in resposta.
        int pregunta(const QString& t, const QString& p, const QStringList& b) override {
            ++preguntes;
            return UiRegistrada::pregunta(t, p, b);
        }
    };
    const int h = persona("38007919M");
    ASSERT_GT(h, 0);
    TDetallRegistre* f = nullptr;
    TRegPersona01* p = obrirPersona(h, f);
    ASSERT_NE(p, nullptr);
    f->show();
    f->activateWindow();
    // Qt gives keyboard focus only inside an active window, so without this wait the click and the
    // Tab key would not produce the entering and leaving under test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->BotoCanviarClick();
    ASSERT_EQ(p->TipusDocument(), QStringLiteral("D"));
    // Button 1 accepts the right letter and button 2 keeps what was there, whether that was empty
    // or wrong. With Z already in place for 12345678 no question may appear.
    const struct {
        const char* lletra;  // before leaving
        int resposta;        // the question's button
        int preguntes;
        const char* despres;
    } casos[] = {{"", 1, 1, "Z"}, {"", 2, 1, ""}, {"A", 1, 1, "Z"}, {"A", 2, 1, "A"}, {"Z", 1, 0, "Z"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.lletra) + "/" + std::to_string(c.resposta));
        // The focus is moved away first, otherwise the click on the number would not count as
        // entering it in the second and later passes.
        p->EditNom->setFocus();
        p->EditDNI->setText(QStringLiteral("12.345.678"));
        p->EditLletra->setText(QLatin1String(c.lletra));
        UiComptada ui;
        ui.resposta = c.resposta;
        marc_.posarUi(&ui);
        QTest::mouseClick(p->EditDNI, Qt::LeftButton);
        ASSERT_TRUE(p->EditDNI->hasFocus());
        EXPECT_EQ(p->EditDNI->text(), QStringLiteral("12345678"));
        DesarPantalla(f, QStringLiteral("persona_numero_entrat"));
        QTest::keyClick(p->EditDNI, Qt::Key_Tab);
        EXPECT_FALSE(p->EditDNI->hasFocus());
        EXPECT_EQ(ui.preguntes, c.preguntes);
        EXPECT_EQ(p->EditLletra->text(), QLatin1String(c.despres));
        EXPECT_EQ(p->EditDNI->text(), QStringLiteral("12.345.678"));
        // The counting interface is local to this pass, so the fixture's own is put back before it
        // goes out of scope.
        marc_.posarUi(&ui_);
    }
    // Other kinds keep what was typed.
    posarTipus(p, "A");
    p->EditNom->setFocus();
    p->EditDNI->setText(QStringLiteral("AB.12"));
    QTest::mouseClick(p->EditDNI, Qt::LeftButton);
    EXPECT_EQ(p->EditDNI->text(), QStringLiteral("AB.12"));
    f->BotoCancelarClick();
}

TEST_P(ProvaPersona, NovaAmbDocumentInicialDEstranger) {
    TDetallRegistre* f = nullptr;
    // The initial text goes through the same recognition as a typed document: lower case y1234567x
    // is split into kind, prefix, formatted number and letter over four controls.
    TRegPersona01* p = obrirPersona(0, f, 1, QStringList{QStringLiteral("EditDNI=y1234567x")});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->TipusDocument(), QStringLiteral("X"));
    EXPECT_EQ(p->ComboPreNIE->currentText(), QStringLiteral("Y"));
    EXPECT_EQ(p->EditLletra->text(), QStringLiteral("X"));
    EXPECT_EQ(p->EditDNI->text(), QStringLiteral("1.234.567"));
    p->EditCog->setText(QStringLiteral("Nova"));
    p->EditNom->setText(QStringLiteral("Persona"));
    DesarPantalla(f, QStringLiteral("persona_nova_estranger"));
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    // The card was opened with id 0, so a positive id here shows that the save created the record.
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(files(QStringLiteral("SELECT HumDNI FROM dethum WHERE HumId=%1").arg(id)), QStringList{QStringLiteral("Y1234567X")});
    EXPECT_EQ(documentsDe(id), QStringList{QStringLiteral("Y1234567X")});
}

TEST_P(ProvaPersona, ValidacioDeLletraIPrefix) {
    marc_.taulaCfg->PosarMemoria(3002, QStringLiteral("NIFVAL"), QStringLiteral("1"));
    TDetallRegistre* f = nullptr;
    TRegPersona01* p = obrirPersona(0, f, 1);
    ASSERT_NE(p, nullptr);
    posarTipus(p, "D");
    p->EditDNI->setText(QStringLiteral("12345678"));
    p->EditLletra->setText(QStringLiteral("A"));
    int camp = -2;
    QString missatge;
    // The right letter for 12345678 is Z, so A is refused. The lower case z that follows is
    // accepted.
    EXPECT_FALSE(p->ComprovarDades(camp, missatge));
    EXPECT_EQ(missatge, TextLiteral(29705));
    p->EditLletra->setText(QStringLiteral("z"));
    EXPECT_TRUE(p->ComprovarDades(camp, missatge));
    posarTipus(p, "X");
    // L is the right letter for 1234567 with prefix X, so the missing prefix is the one thing left
    // to complain about.
    p->ComboPreNIE->setCurrentIndex(-1);
    p->EditDNI->setText(QStringLiteral("1234567"));
    p->EditLletra->setText(QStringLiteral("L"));
    EXPECT_FALSE(p->ComprovarDades(camp, missatge));
    EXPECT_EQ(missatge, TextLiteral(5016));
    // The prefix is still missing at this point, yet the message changes: the empty number is
    // reported ahead of it.
    p->EditDNI->clear();
    EXPECT_FALSE(p->ComprovarDades(camp, missatge));
    EXPECT_EQ(missatge, TextLiteral(29038) + " " + TextLiteral(200087));  // names the field
    marc_.taulaCfg->TreureMemoria(3002, QStringLiteral("NIFVAL"));
}

TEST_P(ProvaPersona, DesatFallitConservaLaLlista) {
    // The trigger makes the server refuse the update of the person, so the failure comes in the
    // middle of a real save. SQLite and the other engine need different syntax for raising the
    // error.
    if (GetParam() == BD_SQLITE)
        exec({QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON dethum BEGIN SELECT RAISE(ABORT,'provat'); END")});
    else
        exec({QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON dethum FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'")});
    const int h = persona("38015838N");
    const QStringList abans = files(QStringLiteral("SELECT HumDNI, HumNom FROM dethum WHERE HumId=%1").arg(h));
    // Counts the rows of reg before the save. The note typed below must not leave a new row there
    // once the save has failed.
    const int notes = enter(QStringLiteral("SELECT COUNT(*) FROM reg"));
    TDetallRegistre* f = nullptr;
    TRegPersona01* p = obrirPersona(h, f);
    ASSERT_NE(p, nullptr);
    const QList<TLlistaNoms::Entrada> llista = persones().entrades();
    f->BotoCanviarClick();
    p->EditDNI->setText(QStringLiteral("87654321"));
    // X is the right letter for 87654321, whose rest is 10, so the save is stopped by the trigger
    // and not by the letter.
    p->EditLletra->setText(QStringLiteral("X"));
    p->MemoAnot->setPlainText(QStringLiteral("No s'ha de desar"));
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    // The card stays in edit mode with the typed values, which lets the second save below succeed
    // without typing them again.
    EXPECT_EQ(p->Element->Mode, 2);
    EXPECT_FALSE(ui_.missatges.isEmpty());
    EXPECT_EQ(files(QStringLiteral("SELECT HumDNI, HumNom FROM dethum WHERE HumId=%1").arg(h)), abans);
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM reg")), notes);
    ASSERT_EQ(persones().entrades().size(), llista.size());
    EXPECT_EQ(documentsDe(h), QStringList{QStringLiteral("38015838N")});
    exec({QStringLiteral("DROP TRIGGER falla")});
    ui_.missatges.clear();
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(documentsDe(h), QStringList{QStringLiteral("87654321X")});
}

TEST_P(ProvaPersona, DuplicatsEnUnDialeg) {
    const int h = persona("38007919M");
    // A second person with the same number and a name that is no markup.
    exec({QStringLiteral("UPDATE dethum SET HumCog='<b>Soler</b> & fills', HumNom='Pau', HumDNI='38.007.919-M' "
                         "WHERE HumDNI='38031676A'")});
    const int h2 = persona("38.007.919-M");
    // The update above went straight to the database, so the list in memory is brought into line
    // by hand: the old entry out, the new one in, and then the sort.
    persones().treureValor(h2);
    persones().afegir(QStringLiteral("38.007.919-M"), h2);
    persones().ordenar();
    TDetallRegistre* f = nullptr;
    TRegPersona01* p = obrirPersona(0, f, 1);
    ASSERT_NE(p, nullptr);
    posarTipus(p, "D");
    QString text;
    int vegades = 0;
    // Takes the place of the dialog's own run, so no one has to press a button. Returning true
    // goes on with the record and false gives it up.
    p->MostrarDuplicats = [&](TDialegDuplicats& d) {
        ++vegades;
        text = d.Text->text();
        d.show();
        QCoreApplication::processEvents();
        DesarPantalla(&d, QStringLiteral("persona_duplicats"));
        return true;
    };
    // The bare digits have to find both 38007919M and 38.007.919-M, so the search cannot be
    // comparing the stored texts as they are.
    p->EditDNI->setText(QStringLiteral("38007919"));
    p->EditDNIExit(true);
    EXPECT_EQ(vegades, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"%1\">Garcia Puig, Jordi</a>").arg(h))) << text.toStdString();
    // The name goes into rich text, so its angle brackets and ampersand must arrive escaped.
    // Otherwise they would be read as markup and the name would be shown wrongly.
    EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"%1\">&lt;b&gt;Soler&lt;/b&gt; &amp; fills, Pau</a>").arg(h2)))
        << text.toStdString();
    EXPECT_EQ(p->EditLletra->text(), QStringLiteral("M"));
    // Cancel gives the record up: the card closes without asking.
    p->MostrarDuplicats = [](TDialegDuplicats&) { return false; };
    p->EditDNIExit(true);
    EXPECT_TRUE(f->SenseConfirmar);
    tancarFitxes();
    // The record itself is no duplicate; the unknown-document box skips the search.
    vegades = 0;
    TRegPersona01* q = obrirPersona(h, f);
    f->BotoCanviarClick();
    q->MostrarDuplicats = [&](TDialegDuplicats&) { return ++vegades, true; };
    // Two people carry this number, but the one on the card is left out, which leaves one.
    EXPECT_EQ(q->Duplicats().size(), 1);
    q->CBDesco->setChecked(true);
    q->CBDescoClick();
    q->EditDNIExit(true);
    EXPECT_EQ(vegades, 0);
}

TEST_P(ProvaPersona, DocumentsUnicsNomesDelMateixTipus) {
    TModul* modul = marc_.estructModuls->Modul(3002);
    ASSERT_NE(modul, nullptr);
    const QChar abans = modul->StrRep;
    // The module's structure is shared with the pages, so the value is set before a card opens and
    // the old one is put back at the end.
    modul->StrRep = QLatin1Char('U');
    int vegades = 0;
    QString text;
    // Each call opens a new card, types the same digits under the given kind and closes it. The
    // counter and the text live outside, because the hook dies with the page.
    const auto provar = [&](const char* tipus) {
        TDetallRegistre* f = nullptr;
        TRegPersona01* p = obrirPersona(0, f, 1);
        EXPECT_TRUE(p->CapcaleraDuplicats.contains(TextLiteral(29390).toHtmlEscaped()));
        posarTipus(p, tipus);
        p->MostrarDuplicats = [&](TDialegDuplicats& d) { return ++vegades, text = d.Text->text(), true; };
        p->EditDNI->setText(QStringLiteral("38007919"));
        p->EditDNIExit(true);
        tancarFitxes();
    };
    // The person carrying the number has kind D: a kind X number of the same digits passes.
    provar("X");
    EXPECT_EQ(vegades, 0);
    provar("D");
    EXPECT_EQ(vegades, 1);
    modul->StrRep = abans;
}

TEST_P(ProvaPersona, NumeroGeneratBloquejaElDocument) {
    const QString nse = QStringLiteral("SELECT NseVal FROM nse WHERE NseTau='dethum' AND NseNum='HumGen'");
    const QStringList abans = files(nse);
    TDetallRegistre* f = nullptr;
    TRegPersona01* p = obrirPersona(0, f, 1);
    ASSERT_NE(p, nullptr);
    posarTipus(p, "G");
    // The number is shown as soon as the kind is chosen, and the document becomes read-only until
    // the kind is removed.
    const int n = p->NumeroAutomaticActual();
    ASSERT_GT(n, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(p->EditDNI->text(), TRegPersona01::TextAutomatic(n));
    EXPECT_TRUE(p->EditDNI->isReadOnly());
    p->ComboTipDNITreure();
    EXPECT_EQ(p->NumeroAutomaticActual(), 0);
    EXPECT_TRUE(p->EditDNI->text().isEmpty());
    EXPECT_FALSE(p->EditDNI->isReadOnly());
    // A number shown is not taken: a card closed unsaved leaves the numbering as it was.
    tancarFitxes();
    EXPECT_EQ(files(nse), abans);
    p = obrirPersona(0, f, 1);
    ASSERT_NE(p, nullptr);
    posarTipus(p, "G");
    // The same number is offered again because the first card never used it up.
    EXPECT_EQ(p->NumeroAutomaticActual(), n);
    p->EditCog->setText(QStringLiteral("Generat"));
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(p->NumeroAutomaticActual(), n);
    // The save writes both forms: the formatted text in HumDNI and the plain number in HumGen.
    EXPECT_EQ(files(QStringLiteral("SELECT HumDNI, HumGen FROM dethum WHERE HumId=%1").arg(id)),
              QStringList{QStringLiteral("%1|%2").arg(TRegPersona01::TextAutomatic(n)).arg(n)});
    EXPECT_EQ(files(nse), QStringList{QString::number(n)}) << "taken by the save";
}

// A generated number that cannot be read leaves the kind and the document as
// they were, never a number 0, and the user is told. One that cannot be
// taken when the card is saved (its taking refused, or the numbering
// rebuilt for a number already in use refused) stores nothing: the card
// says so and keeps what it shows.
TEST_P(ProvaPersona, NumeroGeneratQueNoEsPotTenirHoDiu) {
    const QString nse = QStringLiteral("SELECT NseVal FROM nse WHERE NseTau='dethum' AND NseNum='HumGen'");
    // Deleting first gives one known row whether or not there was one before. With 5 as the last
    // number taken, the next one shown is 6, as 10.000.006-AUT.
    exec({QStringLiteral("DELETE FROM nse WHERE NseTau='dethum' AND NseNum='HumGen'"),
          QStringLiteral("INSERT INTO nse (NseTau, NseNum, NseVal) VALUES ('dethum', 'HumGen', 5)")});
    {
        SCOPED_TRACE("lectura");
        TDetallRegistre* f = nullptr;
        TRegPersona01* p = obrirPersona(persona("38007919M"), f, 2);
        ASSERT_NE(p, nullptr);
        // With the table renamed, reading the next number fails. The name is put back right after
        // the choice, before the checks, so the rest of the test finds the table again.
        exec({QStringLiteral("ALTER TABLE nse RENAME TO nse_fora")});
        ui_.missatges.clear();
        posarTipus(p, "G");
        exec({QStringLiteral("ALTER TABLE nse_fora RENAME TO nse")});
        EXPECT_EQ(p->TipusDocument(), QStringLiteral("D"));
        EXPECT_EQ(p->NumeroAutomaticActual(), 0);
        EXPECT_EQ(p->EditDNI->text(), QStringLiteral("38.007.919"));
        EXPECT_EQ(p->EditLletra->text(), QStringLiteral("M"));
        EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(700403)});
        DesarPantalla(f, QStringLiteral("Persona_SenseNumero_lectura"));
        tancarFitxes();
    }
    const struct {
        const char* nom;
        const char* sentencia;  // the statement on nse the server refuses
        bool enUs;              // the next number's text is already someone's
    } casos[] = {{"reserva", "UPDATE", false}, {"renumeracio", "INSERT", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const QStringList abans = files(nse);
        const int persones0 = enter(QStringLiteral("SELECT COUNT(*) FROM dethum"));
        // Puts the text of the next number in the persons list under id 1, so the save finds it in
        // use and has to rebuild the numbering, which is where the refused INSERT comes in.
        if (c.enUs) persones().afegir(TRegPersona01::TextAutomatic(abans.value(0).toInt() + 1), 1);
        TDetallRegistre* f = nullptr;
        TRegPersona01* p = obrirPersona(0, f, 1);
        ASSERT_NE(p, nullptr);
        posarTipus(p, "G");
        const QString mostrat = p->EditDNI->text();
        ASSERT_TRUE(mostrat.endsWith(QLatin1String("-AUT")));
        p->EditCog->setText(QStringLiteral("Sense numero"));
        // The trigger is created after the number has been read and shown, so only the save runs
        // into it.
        if (GetParam() == BD_SQLITE)
            exec({QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON nse BEGIN SELECT RAISE(ABORT,'provat'); END")
                      .arg(QLatin1String(c.sentencia))});
        else
            exec({QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON nse FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'").arg(QLatin1String(c.sentencia))});
        ui_.missatges.clear();
        f->BotoSalvarClick();
        QCoreApplication::processEvents();
        // Dropped before the checks, so the second pass can create a trigger with the same name.
        exec({QStringLiteral("DROP TRIGGER falla")});
        EXPECT_EQ(p->Element->Mode, 1);
        // Compares the whole list: the user gets this one message and no other beside it.
        EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(TDetallRegistre::LiteralDesarFallit)});
        EXPECT_EQ(p->TipusDocument(), QStringLiteral("G"));
        EXPECT_TRUE(p->NumeroProvisional());
        EXPECT_EQ(files(nse), abans);
        EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM dethum")), persones0);
        DesarPantalla(f, QStringLiteral("Persona_SenseNumero_%1").arg(QLatin1String(c.nom)));
        tancarFitxes();
        // Checked again after closing, since giving up the card must not use the number either.
        EXPECT_EQ(files(nse), abans);
    }
}

// Tests written with TEST_P run only for the parameters a fixture is instantiated with. Here the
// parameter is the database engine, which the tests read through GetParam() to choose the trigger
// syntax.
MORV_PROVA_FITXA(ProvaPersona);

}  // namespace
