// The combo history of a form's combo boxes and radio groups, records and
// persons created from typed text through a registry of fake record cards,
// and the search for an open card, offscreen on the database built from the
// shipped script.
#include "BaseControls.h"

#include "controls/ComboHistoric.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Edicions.h"
#include "controls/FinestraPrincipal.h"
#include "controls/Llistes.h"
#include "controls/OmplirControls.h"
#include "controls/RegistresDesDeText.h"
#include "data/FitxesObertes.h"
#include "data/InterficieUsuari.h"
#include "data/LlistaXfi.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"

#include <QCoreApplication>
#include <QDialog>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// A form of the program's own class, as record pages and dialogs are.
class TFormHistoric : public QWidget {
    Q_OBJECT
public:
    TFormHistoric() {
        auto* capa = new QVBoxLayout(this);
        auto* panell = new TPanel(this);  // kit containers are not the form
        auto* capaPanell = new QVBoxLayout(panell);
        combo = new TComboBox(panell);
        // The object name is half of the history's key: it is stored in CmbCmb beside the form's
        // class in CmbCla, so the queries below depend on these names.
        combo->setObjectName("ComboPoblacio");
        combo->setEditable(true);
        grup = new TRadioGroup(panell);
        grup->setObjectName("RGTipus");
        grup->setTitle("Tipus");
        edit = new TAdvEditBtn(panell);
        edit->setObjectName("EditBtnNom");
        capaPanell->addWidget(combo);
        capaPanell->addWidget(grup);
        capaPanell->addWidget(edit);
        capa->addWidget(panell);
        resize(320, 240);
    }
    TComboBox* combo;
    TRadioGroup* grup;
    TAdvEditBtn* edit;
};

// A record card: an edit per initial value, named after its control.
class TFitxaProva : public QDialog, public TFitxaRegistrada {
    Q_OBJECT
public:
    // The values arrive as "control=text" lines. The record and module ids are only kept, to be
    // reported back through the TFitxaRegistrada methods.
    TFitxaProva(int registre, int modul, const QStringList& valors, QWidget* propietari)
        : QDialog(propietari), registre_(registre), modul_(modul) {
        auto* capa = new QVBoxLayout(this);
        for (const QString& linia : valors) {
            // Only the first equals sign separates, so "EditNom=a=b" becomes the control EditNom
            // holding "a=b".
            const int igual = int(linia.indexOf('='));
            auto* e = new TEdit(this);
            e->setObjectName(linia.left(igual));
            e->setText(linia.mid(igual + 1));
            capa->addWidget(e);
        }
        setWindowTitle(QStringLiteral("Fitxa %1").arg(modul));
        resize(300, 120);
    }
    QWidget* FinestraFitxa() override { return this; }
    int RegistreFitxa() const override { return registre_; }
    int ModulFitxa() const override { return modul_; }
    QString TitolFitxa() const override { return windowTitle(); }
    bool TancarFitxa() override { return close(); }
    QString valor(const QString& control) const {
        auto* e = findChild<TEdit*>(control);
        return e ? e->text() : QString("<none>");
    }
    int registre_, modul_;
};

// The main window's card registry as the record routines see it: the same
// rows serve the registry and the open-card search.
class RegistreFitxesProva : public TFinestraPrincipal, public TFitxesObertes {
public:
    explicit RegistreFitxesProva(QSqlDatabase bd) : bd_(bd) {}
    // TFinestraPrincipal: only the card registry matters here.
    void AfegirFillMDI(QWidget*, int, const QString&, const QIcon&) override {}
    QWidget* BuscarFillMDI(int) const override { return nullptr; }
    bool MostrarFillMDI(int) override { return false; }
    void AfegirPestanya(const QString&, int, const QIcon&) override {}
    void TreurePestanya(int) override {}
    void SeleccionarPestanya(int) override {}
    bool TancamentPermes() const override { return true; }
    void Ocupat(int, QWidget*) override {}
    // The list holds plain pointers and owns nothing: a card must be taken out with
    // TreureFitxaOberta before it is destroyed. The position in the list is the index that the
    // open-card search works with.
    void AfegirFitxaOberta(TFitxaRegistrada* f) override { fitxes << f; }
    void TitolFitxaCanviat(TFitxaRegistrada*) override {}
    // Taking a card out moves the later ones down by one, so an index found earlier is no longer
    // valid afterwards.
    void TreureFitxaOberta(TFitxaRegistrada* f) override { fitxes.removeAll(f); }
    // TFitxesObertes over the same rows.
    int count() const override { return int(fitxes.size()); }
    int RegistreFitxa(int i) const override { return fitxes[i]->RegistreFitxa(); }
    int ModulFitxa(int i) const override { return fitxes[i]->ModulFitxa(); }
    // Besides showing the window it notes it in davant, which lets a test check which card was
    // brought forward, or that none was.
    void PortarDavant(int i) override {
        QWidget* w = fitxes[i]->FinestraFitxa();
        w->show();
        w->raise();
        davant << w;
    }
    // Opens a card preset with the values; "saving" it writes the record
    // (its name, and a person's document number, bound as values).
    int ObrirDetallRegistre(int registre, int modul, const QStringList& valors, QObject* propietari) override {
        // One line per opened card, as record/module/values: a new person with a document number
        // gives "0/3002/EditDNI=12345678Z".
        obertes << QStringLiteral("%1/%2/%3").arg(registre).arg(modul).arg(valors.join('|'));
        propietaris << propietari;
        auto* pare = qobject_cast<QWidget*>(propietari);
        // The card lives on the stack and is never run as a modal dialog, so the test does not
        // wait for a user. Its pointer must leave the registry before this method returns.
        TFitxaProva fitxa(registre, modul, valors, pare);
        AfegirFitxaOberta(&fitxa);
        DesarPantalla(&fitxa, QStringLiteral("registre_des_de_text_fitxa_%1").arg(modul));
        // Read back from the card's control and not from the argument, so the checks see what the
        // first value became once it was split and shown.
        ultimValor = valors.isEmpty() ? QString() : fitxa.valor(valors[0].left(valors[0].indexOf('=')));
        // 0 is what the caller gets when the card is closed without saving.
        int id = 0;
        if (desar) {
            // Incremented before use, so idNou is the id of the last record written and the tests
            // can compare against it; the first one is 88001.
            id = ++idNou;
            QSqlQuery q(bd_);
            q.prepare("INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (?, ?, 'A', ?)");
            q.addBindValue(id);
            q.addBindValue(modul);
            q.addBindValue(ultimValor);
            EXPECT_TRUE(q.exec());
            // A person needs its detail row as well, since the persons are listed by document
            // number and that number is in dethum, not in reg.
            if (modul == 3002) {
                QSqlQuery h(bd_);
                h.prepare("INSERT INTO dethum (HumId, HumDNI) VALUES (?, ?)");
                h.addBindValue(id);
                h.addBindValue(fitxa.valor("EditDNI"));
                EXPECT_TRUE(h.exec());
            }
        }
        TreureFitxaOberta(&fitxa);
        return id;
    }
    QList<TFitxaRegistrada*> fitxes;
    QList<QWidget*> davant;
    QStringList obertes;
    QList<QObject*> propietaris;
    QString ultimValor;
    // Set to false, the card closes without writing a record, as if the user had cancelled it.
    bool desar = true;
    int idNou = 88000;

private:
    QSqlDatabase bd_;
};

// Answers questions at once with a preset button number and keeps what was asked. Buttons count
// from 1, and 0 stands for a question closed without choosing.
class UiResposta : public TInterficieUsuari {
public:
    void cursorOcupat(bool) override {}
    int pregunta(const QString& titol, const QString& text, const QStringList& botons) override {
        // Title, text and buttons go into one string, so a single comparison covers the whole
        // question.
        preguntes << titol + '|' + text + '|' + botons.join(',');
        return resposta;
    }
    void missatge(const QString& text) override { missatges << text; }
    void progres(const QString&, int) override {}
    int resposta = 1;
    QStringList preguntes, missatges;
};

// Puts one registry object in two places, as the open-card list and as the main window, so that a
// card registered through one is found through the other. The interface with preset answers
// replaces real dialogs.
class RegistresDesDeText : public ProvaControls {
protected:
    void SetUp() override {
        ProvaControls::SetUp();
        // When the base set-up skipped or failed there may be no database to work on. Leaving
        // fitxes_ null tells TearDown that nothing was installed.
        if (IsSkipped() || HasFatalFailure()) return;
        fitxes_ = std::make_unique<RegistreFitxesProva>(bd());
        marc_.fitxesObertes = fitxes_.get();
        // The previous main window is kept because it is set outside the fixture and has to be
        // there again for whatever runs next.
        anteriorFinestra_ = posarFinestraPrincipal(fitxes_.get());
        marc_.posarUi(&ui_);
    }
    void TearDown() override {
        // Both pointers to the registry are withdrawn before the base tears down, while the object
        // is still alive; it is destroyed only with the fixture.
        if (fitxes_) {
            posarFinestraPrincipal(anteriorFinestra_);
            marc_.fitxesObertes = nullptr;
        }
        ProvaControls::TearDown();
    }
    std::unique_ptr<RegistreFitxesProva> fitxes_;
    TFinestraPrincipal* anteriorFinestra_ = nullptr;
    UiResposta ui_;
};

TEST_P(RegistresDesDeText, HistoryOfCombosAndRadioGroupsPerFormClass) {
    {
        TFormHistoric form;
        EXPECT_EQ(ClasseFormulari(form.combo), "TFormHistoric");
        EXPECT_EQ(FormulariControl(form.combo), &form);
        // The texts cover surrounding spaces, a repeat in another case and a blank. The blank also
        // returns true but stores no row, which is why Reus is the newest one below.
        for (const char* t : {"  Girona ", "Lleida", "GIRONA", "Reus", ""}) {
            form.combo->setEditText(t);
            EXPECT_TRUE(DesarComboHistoric(form.combo)) << t;
        }
        form.grup->setItems({"Fix", "Temporal"});
        // For a group only the caption of the chosen button is stored: "Temporal" gets a row and
        // "Fix" gets none.
        form.grup->setItemIndex(1);
        EXPECT_TRUE(DesarComboHistoric(form.grup));
        form.edit->setText("no history for edits");
        // An edit has no history, yet the call succeeds: true does not mean that a row was
        // written.
        EXPECT_TRUE(DesarComboHistoric(form.edit));
    }
    // Newest first; the older "Girona" stays only where the database compares
    // texts with case (the read offers one of them either way).
    EXPECT_EQ(files("SELECT CmbCla, CmbTxt FROM cmb WHERE CmbCmb='ComboPoblacio' ORDER BY CmbId DESC").mid(0, 3),
              QStringList({"TFormHistoric|Reus", "TFormHistoric|GIRONA", "TFormHistoric|Lleida"}));
    EXPECT_EQ(files("SELECT CmbCla, CmbCmb, CmbTxt FROM cmb WHERE CmbCmb IN ('RGTipus','EditBtnNom')"),
              QStringList("TFormHistoric|RGTipus|Temporal"));

    // The next form of the class offers the texts, newest first, case-blind repeats once.
    TFormHistoric form;
    form.show();
    OmplirComboHistoric(form.combo);
    OmplirComboHistoric(form.grup);
    OmplirComboHistoric(form.edit);
    QStringList items;
    // Five saves end as three entries: the blank was not stored, and "Girona" and "GIRONA" count
    // as one, shown in its newest spelling.
    for (int i = 0; i < form.combo->count(); ++i) items << form.combo->itemText(i);
    EXPECT_EQ(items, QStringList({"Reus", "GIRONA", "Lleida"}));
    EXPECT_EQ(form.combo->currentIndex(), 0);
    EXPECT_EQ(form.grup->items(), QStringList("Temporal"));
    EXPECT_EQ(form.grup->itemIndex(), 0);
    EXPECT_EQ(form.edit->text(), "");
    QCoreApplication::processEvents();  // the group shows its new buttons
    DesarPantalla(&form, "combo_historic");

    // A form named for its stored class reads that class's history; a
    // control in no form reads and stores nothing.
    PosarClasseFormulari(&form, "TRegPersona01");
    EXPECT_EQ(ClasseFormulari(form.combo), "TRegPersona01");
    OmplirComboHistoric(form.combo);
    // The combo held three items until now, so a fill that finds no history has to empty it and
    // not just add nothing.
    EXPECT_EQ(form.combo->count(), 0);
    TComboBox sol;
    sol.setObjectName("ComboSol");
    sol.setEditable(true);
    sol.setEditText("x");
    // The combo has no parent, so there is no form class to file its text under.
    EXPECT_EQ(FormulariControl(&sol), nullptr);
    EXPECT_TRUE(DesarComboHistoric(&sol));
    EXPECT_EQ(files("SELECT COUNT(*) FROM cmb WHERE CmbCmb='ComboSol'"), QStringList("0"));
}

TEST_P(RegistresDesDeText, RecordsFromTypedTextInACombo) {
    const int tipus = 3058;
    // The link type decides the module of the new record: XfiDst for direction 'D' and XfiOst for
    // 'R'.
    const TRegistreXfi* xfi = marc_.llistaXfi->Registre(tipus);
    ASSERT_NE(xfi, nullptr);
    TFormHistoric form;
    form.show();
    // An entry of the same text already there: the new record is the one selected.
    AfegirItemComboOrdenat(form.combo, 88900, "Nadal");
    // Built in the same title|text|buttons form that the preset interface records; the two middle
    // literals are one text on two lines.
    const QString pregunta = TextLiteral(90249) + '|' + TextLiteral(71189) + '\n' + TextLiteral(71190) + '|' +
                             TextLiteral(1034) + ',' + TextLiteral(1035);
    struct Cas {
        const char* nom;
        QString text;
        int resposta;
        bool desar;
        bool creat;
        QString valor;  // what the card's control shows
        int preguntes;
    } casos[] = {
        {"quotes stay text", "  O'Brien \"x\"; DROP TABLE reg; ", 1, true, true, "O'Brien \"x\"; DROP TABLE reg;", 1},
        {"an equals sign stays in the value", "a=b", 1, true, true, "a=b", 1},
        {"same text as another entry", "Nadal", 1, true, true, "Nadal", 1},
        {"second button", "Pasqua", 2, true, false, {}, 1},
        {"question closed", "Pasqua", 0, true, false, {}, 1},
        {"card closed unsaved", "Pasqua", 1, false, false, {}, 1},
        {"blank asks nothing", "   ", 1, true, false, {}, 0},
    };
    // The logs are emptied on each round because the checks below count their entries.
    for (const Cas& c : casos) {
        ui_.preguntes.clear();
        fitxes_->obertes.clear();
        ui_.resposta = c.resposta;
        fitxes_->desar = c.desar;
        form.combo->setEditText(c.text);
        const int abans = form.combo->count();
        const int id = CrearRegistreDesDeText("EditNom", tipus, form.combo, 'D');
        EXPECT_EQ(ui_.preguntes.size(), c.preguntes) << c.nom;
        if (c.preguntes) {
            EXPECT_EQ(ui_.preguntes.value(0), pregunta) << c.nom;
        }
        // A card opens only if the question was asked and answered with the first button. It can
        // still be closed unsaved, so an opened card does not imply a record.
        const bool obert = c.preguntes && c.resposta == 1;
        EXPECT_EQ(fitxes_->obertes.size(), obert ? 1 : 0) << c.nom;
        // Whatever the reason for not creating, the result is 0 and the combo gains no entry.
        if (!c.creat) {
            EXPECT_EQ(id, 0) << c.nom;
            EXPECT_EQ(form.combo->count(), abans) << c.nom;
            continue;
        }
        EXPECT_EQ(id, fitxes_->idNou) << c.nom;
        // Record 0 asks for a new one. The typed text arrives trimmed but otherwise intact, so
        // "a=b" is sent as "EditNom=a=b".
        EXPECT_EQ(fitxes_->obertes.value(0), QStringLiteral("0/%1/EditNom=%2").arg(xfi->XfiDst).arg(c.valor)) << c.nom;
        EXPECT_EQ(fitxes_->ultimValor, c.valor) << c.nom;
        // The card's owner is the form around the combo, not the combo or the panel it sits in.
        EXPECT_EQ(fitxes_->propietaris.last(), &form) << c.nom;
        // An entry is added even when the text is already listed. "Nadal" then stands twice, and
        // only the id in the next check tells the new one from 88900.
        EXPECT_EQ(form.combo->count(), abans + 1) << c.nom;
        EXPECT_EQ(IdObjecte(form.combo->currentData(RolsControl::Objecte)), id) << c.nom;
        EXPECT_EQ(form.combo->currentText(), c.valor) << c.nom;
        // The stored name equals the typed one, quotes and semicolons included: the text was
        // handled as a value and not as part of the statement.
        EXPECT_EQ(files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId=%1").arg(id)), QStringList(c.valor));
    }
    DesarPantalla(&form, "registre_des_de_text_combo");

    // The reverse direction creates a record of the origin's module.
    ui_.resposta = 1;
    fitxes_->desar = true;
    fitxes_->obertes.clear();
    form.combo->setEditText("Origen");
    // Only the direction letter differs from the calls above; the same link type now leads to the
    // module on its other side.
    EXPECT_GT(CrearRegistreDesDeText("EditNom", tipus, form.combo, 'R'), 0);
    EXPECT_EQ(fitxes_->obertes, QStringList(QStringLiteral("0/%1/EditNom=Origen").arg(xfi->XfiOst)));
}

TEST_P(RegistresDesDeText, OtherControlsLinkTypesAndLineBreaks) {
    TFormHistoric form;
    ui_.resposta = 1;
    // An edit with a button: the record is created, the control left as it was.
    form.edit->setText(" Estiu ");
    const int id = CrearRegistreDesDeText("EditNom", 3058, form.edit, 'D');
    EXPECT_GT(id, 0);
    EXPECT_EQ(form.edit->text(), " Estiu ");
    // The new record is not taken as the edit's choice, so a caller has to use the returned id.
    EXPECT_EQ(form.edit->idTriat(), 0);
    // Nothing is asked for a plain edit, an unknown link type, no control name
    // or a line break.
    TEdit pla(&form);
    pla.setText("x");
    form.combo->setEditText("x");
    ui_.preguntes.clear();
    fitxes_->obertes.clear();
    // These calls are refused before the question, so nothing is asked and no card opens; each
    // returns 0 like a cancelled creation.
    EXPECT_EQ(CrearRegistreDesDeText("EditNom", 3058, &pla, 'D'), 0);
    EXPECT_EQ(CrearRegistreDesDeText("EditNom", 999999, form.combo, 'D'), 0);
    EXPECT_EQ(CrearRegistreDesDeText(" ", 3058, form.combo, 'D'), 0);
    EXPECT_EQ(CrearRegistreDesDeText("EditNom", 3058, nullptr, 'D'), 0);
    form.edit->setText("a\nb");
    // The values travel as lines of "control=text", and a line break inside the text would not fit
    // that form. This is the one refusal here that tells the user.
    EXPECT_EQ(CrearRegistreDesDeText("EditNom", 3058, form.edit, 'D'), 0);
    EXPECT_TRUE(ui_.preguntes.isEmpty());
    EXPECT_TRUE(fitxes_->obertes.isEmpty());
    EXPECT_EQ(ui_.missatges.size(), 1);  // the refused line break is said
    // Without a card registry nothing opens.
    marc_.fitxesObertes = nullptr;
    form.combo->setEditText("y");
    EXPECT_EQ(CrearRegistreDesDeText("EditNom", 3058, form.combo, 'D'), 0);
    // Put back so that the rest of the fixture's life sees the registry that SetUp installed.
    marc_.fitxesObertes = fitxes_.get();
}

TEST_P(RegistresDesDeText, PersonsFromADocumentNumber) {
    TFormHistoric form;
    form.show();
    ui_.resposta = 1;
    form.combo->setEditText("   ");
    // Spaces alone count as no document number, so not even the question is asked.
    EXPECT_EQ(CrearPersonaDesDeDNI(form.combo), 0);
    EXPECT_TRUE(ui_.preguntes.isEmpty());

    form.combo->setEditText(" 12345678Z ");
    const int id = CrearPersonaDesDeDNI(form.combo);
    EXPECT_EQ(id, fitxes_->idNou);
    EXPECT_EQ(ui_.preguntes, QStringList(TextLiteral(90249) + '|' + TextLiteral(LiteralCrearPersona) + '|' +
                                         TextLiteral(1034) + ',' + TextLiteral(1035)));
    // The number reaches the card without its spaces, for a new record of the persons module 3002.
    EXPECT_EQ(fitxes_->obertes, QStringList("0/3002/EditDNI=12345678Z"));
    // The combo lists the persons by document, the new one selected.
    EXPECT_EQ(form.combo->count(), marc_.memoria->persones.count());
    EXPECT_EQ(IdObjecte(form.combo->currentData(RolsControl::Objecte)), id);
    EXPECT_EQ(form.combo->currentText(), "12345678Z");
    // The shared list of persons already knows the new document number, so other controls filled
    // from it can offer the person too.
    EXPECT_EQ(marc_.memoria->persones.valor("12345678Z"), id);
    DesarPantalla(&form, "persona_des_de_dni");

    // The second button opens no card and leaves the combo as it was.
    ui_.resposta = 2;
    fitxes_->obertes.clear();
    form.combo->setEditText("87654321X");
    const int n = form.combo->count();
    EXPECT_EQ(CrearPersonaDesDeDNI(form.combo), 0);
    EXPECT_TRUE(fitxes_->obertes.isEmpty());
    // The typed number stays unlisted: a refused creation must not leave an entry without a record
    // behind it.
    EXPECT_EQ(form.combo->count(), n);
    EXPECT_EQ(CrearPersonaDesDeDNI(nullptr), 0);
}

TEST_P(RegistresDesDeText, FindingAnOpenCard) {
    // 88502 is the version in force of 88501.
    exec({"INSERT INTO reg (RegId, RegStr, RegEst, RegNum, RegBase) VALUES (88501, 3034, 'X', 5, 1)",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNum, RegBase, RegAnt) VALUES (88502, 3034, 'A', 5, 1, 88501)",
          "UPDATE reg SET RegPos = 88502 WHERE RegId = 88501"});
    // Owns the cards for the whole test, because the registry only points to them. It keeps the
    // original positions even after a card leaves the registry.
    std::vector<std::unique_ptr<TFitxaProva>> cartes;
    // The positions matter: 88502 stands at 2 and again at 4, and the new card of module 3034 at
    // 3, behind a new card of module 3028 at 1.
    for (auto [registre, modul] : {std::pair{88100, 3028}, {0, 3028}, {88502, 3034}, {0, 3034}, {88502, 3034}}) {
        cartes.push_back(std::make_unique<TFitxaProva>(registre, modul, QStringList(), nullptr));
        fitxes_->AfegirFitxaOberta(cartes.back().get());
    }
    struct Cas {
        const char* nom;
        int registre;
        bool davant;
        char lletra;
        bool versions;
        int modul;
        int index;
    } casos[] = {
        {"by id", 88502, false, 'Z', false, 3034, 2},
        {"an older version without following", 88501, true, 'Z', false, 3034, -1},
        {"an older version followed to the one in force", 88501, true, 'Z', true, 3034, 2},
        {"a new card of the module", 0, true, 'F', false, 3034, 3},
        {"id 0 needs the letter F", 0, true, 'A', false, 3034, -1},
        {"no card shows it", 88999, true, 'Z', false, 3034, -1},
    };
    // The id search returns the first match, so 88502 gives 2 and not 4. With versions followed,
    // 88501 leads through RegPos to 88502 and gives 2 as well; without that it gives -1.
    for (const Cas& c : casos) {
        fitxes_->davant.clear();
        EXPECT_EQ(BuscarFitxaOberta(c.registre, c.davant, QChar(c.lletra), c.versions, c.modul), c.index) << c.nom;
        // A card comes to the front only when it was found and davant asked for it. The first row
        // finds one without asking, so the list must stay empty.
        if (c.index >= 0 && c.davant) {
            EXPECT_EQ(fitxes_->davant, QList<QWidget*>{cartes[c.index].get()}) << c.nom;
            EXPECT_TRUE(cartes[c.index]->isVisible()) << c.nom;
        } else {
            EXPECT_TRUE(fitxes_->davant.isEmpty()) << c.nom;
        }
    }
    DesarPantalla(cartes[3].get(), "fitxa_oberta_nova");
    // A closed card leaves the registry, and the search with it.
    fitxes_->TreureFitxaOberta(cartes[2].get());
    // With the card at 2 gone, the second one for 88502 moves from 4 to 3 and is the one found.
    EXPECT_EQ(BuscarFitxaOberta(88502, false, 'Z', false, 3034), 3);
    EXPECT_EQ(marc_.ocupat(), 0);
}

MORV_PROVA_CONTROLS(RegistresDesDeText);

}  // namespace

#include "RegistresDesDeTextTest.moc"
