// Record cards reached the way a user reaches them: the module's list window
// opened from the main window's toolbar, a row opened with a double click or
// the list's New button, and the card's buttons pressed with the mouse, on
// the shipped database (SQLite and MariaDB).
#include "AccionsUsuari.h"
#include "Pantalles.h"
#include "ProgramaObert.h"
#include "app/Aplicacio.h"
#include "app/FinestraMdi.h"
#include "app/MantenimentQuadrant.h"
#include "app/MenusMarc.h"
#include "browser/Arbre.h"
#include "browser/PanelForm0.h"
#include "browser/Registre.h"
#include "browser/ServeisRegistre.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/TaulaCfg.h"
#include "pages/PrevisioCicle.h"
#include "pages/RegAgentCicle01.h"
#include "records/DetallRegistre.h"
#include "records/Reg.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/LisQuaAssig.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

std::string aText(const QString& t) { return t.toStdString(); }

class FitxesDesDeLlistes : public ProgramaObert {
protected:
    QString valor(const QString& sql) const {
        QSqlQuery q(connexio_->bd());
        if (!q.exec(sql) || !q.next()) return QStringLiteral("<cap>");
        return q.value(0).toString();
    }

    static void bucle() { usuari::Bucle(); }

    // The records of a module in the master table.
    int registres(int modul) const { return valor(QString("SELECT COUNT(*) FROM reg WHERE RegStr=%1").arg(modul)).toInt(); }

    static void clicar(QWidget* w) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible() && w->isEnabled()) << aText(w->objectName());
        QTest::mouseClick(w, Qt::LeftButton);
        bucle();
    }

    static void escriure(QLineEdit* e, const QString& text) {
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }

    TRegistre* llista(int modul) { return usuari::Llista(*marc_, modul); }
    static TDetallRegistre* obrirFila(TRegistre* r, int id) { return usuari::ObrirFila(r, id); }

    // The list's New button: the card it opens for a new record.
    TDetallRegistre* nova(TRegistre* r) {
        const QList<TDetallRegistre*> oberts = FitxesObertes();
        QTest::mouseClick(r->BotoNou, Qt::LeftButton);
        return usuari::FitxaNova(oberts);
    }
    TDetallRegistre* nova(int modul) {
        TRegistre* r = llista(modul);
        return r ? nova(r) : nullptr;
    }

    static int mode(TDetallRegistre* f) { return f->ElementActual ? f->ElementActual->Mode : -1; }

    // The record's card opened from its module's list, its window the
    // active one; nullptr when it did not open.
    TDetallRegistre* obrirActiva(int modul, int id) {
        TRegistre* r = llista(modul);
        TDetallRegistre* f = r ? obrirFila(r, id) : nullptr;
        if (!f) return nullptr;
        QApplication::setActiveWindow(f->window());
        return QTest::qWaitForWindowActive(f->window()) ? f : nullptr;
    }

    // The first person of the shipped database, its card opened from the
    // persons list, and its birth date as stored (yyyy-MM-dd).
    int primeraPersona() const { return valor("SELECT MIN(RegId) FROM reg WHERE RegStr=3002 AND RegEst='A'").toInt(); }
    TDetallRegistre* obrirPrimeraPersona() {
        TRegistre* r = llista(3002);
        return r ? obrirFila(r, primeraPersona()) : nullptr;
    }
    QString dataNaixement(int id) const {
        return valor(QString("SELECT HumNaixDat FROM dethum WHERE HumId=%1").arg(id)).left(10);
    }
    // The first active group's card opened from the groups list, and the
    // index of its calendar page (after the name page).
    TDetallRegistre* obrirGrup(int& id, int& calendari) {
        TRegistre* r = llista(3030);
        id = valor("SELECT MIN(RegId) FROM reg WHERE RegStr=3030 AND RegEst='A'").toInt();
        TDetallRegistre* f = r ? obrirFila(r, id) : nullptr;
        calendari = -1;
        for (int i = 0; f && i < f->PageControlDetall->count() && calendari < 0; ++i)
            if (f->PaginaReg(i) && f->PaginaReg(i)->NomClasse() == "TRegAgent04") calendari = i;
        return f;
    }
    // A card's page shown by a click on its tab.
    static void mostrarPagina(TDetallRegistre* f, int i) {
        QTabBar* barra = f->PageControlDetall->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
        bucle();
        ASSERT_EQ(f->PageControlDetall->currentIndex(), i);
    }

};

// A person opened from the persons list is changed and saved: its address
// page drops the line edits of the combos it fills as closed lists, and the
// card's Change and Save walk every page's controls.
TEST_P(FitxesDesDeLlistes, PersonaDeLaLlistaCanviaIDesa) {
    TRegistre* r = llista(3002);
    ASSERT_NE(r, nullptr);
    const int id = valor("SELECT MIN(RegId) FROM reg WHERE RegStr=3002 AND RegEst='A'").toInt();
    TDetallRegistre* f = obrirFila(r, id);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->ElementPagina(0), id);
    DesarPantalla(*f, "fitxa-persona-llista");
    clicar(f->BotoCanviar);
    ASSERT_EQ(mode(f), 2);
    escriure(f->findChild<TEdit*>("EditCog"), "Provatura Canviada");
    DesarPantalla(*f, "fitxa-persona-llista-canvi");
    clicar(f->BotoSalvar);
    EXPECT_EQ(mode(f), 0) << aText(p_->ui.missatges.join('|'));
    EXPECT_EQ(valor(QString("SELECT HumCog FROM dethum WHERE HumId=%1").arg(id)), "Provatura Canviada");
    DesarPantalla(*f, "fitxa-persona-llista-desada");
    // The address page, changed and saved in its turn.
    f->PageControlDetall->setCurrentIndex(1);
    clicar(f->BotoCanviar);
    EXPECT_EQ(mode(f), 2);
    clicar(f->BotoSalvar);
    EXPECT_EQ(mode(f), 0) << aText(p_->ui.missatges.join('|'));
}

// A person opened from the persons list, Change, the unknown-document box
// clicked and a country and a birth province chosen with the keyboard, Save,
// the card closed and the person opened again from the list: the card shows
// what was chosen, and the columns hold the box's flag and the chosen
// elements' ids. Then the same with the box cleared and a document typed.
TEST_P(FitxesDesDeLlistes, PersonaDocumentDesconegutIPaisTornenComEsDesen) {
    TRegistre* r = llista(3002);
    ASSERT_NE(r, nullptr);
    const int id = valor("SELECT MIN(RegId) FROM reg WHERE RegStr=3002 AND RegEst='A'").toInt();
    const auto fila = [&](const char* col) { return valor(QString("SELECT %1 FROM dethum WHERE HumId=%2").arg(col).arg(id)); };
    // The element of a combo picked as a user does: Home, then Down to it.
    const auto triar = [](TComboBox* c, int element) {
        ASSERT_NE(c, nullptr);
        const int index = indexPerId(c, element);
        ASSERT_GE(index, 0) << element;
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(c, Qt::Key_Down);
        ASSERT_EQ(c->currentIndex(), index);
    };
    const auto clicarCasella = [](QCheckBox* b) {
        ASSERT_NE(b, nullptr);
        QStyleOptionButton o;
        o.initFrom(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, b).center());
        bucle();
    };
    struct Cas {
        bool desconegut;
        int pais, provincia;  // the elements chosen
        QString dni, lletra;  // typed when the box is cleared; shown after
        const char* pantalla;
    };
    const QString desconegut = TextLiteral(71019).toUpper();
    const Cas casos[] = {{true, 4001002, 3165002, desconegut, QString(), "fitxa-persona-desconegut"},
                         {false, 4001004, 3165007, "12345678", "Z", "fitxa-persona-document"}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.pantalla);
        QPointer<TDetallRegistre> f = obrirFila(r, id);
        ASSERT_TRUE(f);
        // The person's page (the address page has a country of its own).
        TReg* persona = f->PaginaReg(0);
        ASSERT_NE(persona, nullptr);
        auto* pais = persona->findChild<TComboBox*>("ComboPais");
        auto* provincia = persona->findChild<TComboBox*>("ComboNaixProv");
        auto* casella = persona->findChild<TCheckBox*>("CBDesco");
        ASSERT_TRUE(pais && provincia && casella);
        // The shipped person's country, stored as its element's id, shows on the card.
        if (c.desconegut) {
            EXPECT_EQ(fila("HumPais"), "4001001");
            EXPECT_EQ(idSeleccionat(pais, -1), 4001001);
        }
        clicar(f->BotoCanviar);
        ASSERT_EQ(mode(f), 2);
        clicarCasella(casella);
        ASSERT_EQ(casella->isChecked(), c.desconegut);
        if (!c.desconegut) {
            escriure(persona->findChild<TEdit*>("EditDNI"), c.dni);
            escriure(persona->findChild<TEdit*>("EditLletra"), c.lletra);
        }
        triar(pais, c.pais);
        triar(provincia, c.provincia);
        const QString textPais = pais->currentText(), textProvincia = provincia->currentText();
        clicar(f->BotoSalvar);
        ASSERT_EQ(mode(f), 0) << aText(p_->ui.missatges.join('|'));
        EXPECT_EQ(fila("HumDesco"), c.desconegut ? "1" : "0");
        EXPECT_EQ(fila("HumPais"), QString::number(c.pais));
        EXPECT_EQ(fila("HumNaixProv"), QString::number(c.provincia));
        EXPECT_EQ(fila("HumDNI"), c.dni + c.lletra);
        clicar(f->BotoSortir);
        EXPECT_FALSE(f);
        // Opened again from the list: what was saved is what shows.
        f = obrirFila(r, id);
        ASSERT_TRUE(f);
        persona = f->PaginaReg(0);
        ASSERT_NE(persona, nullptr);
        EXPECT_EQ(persona->findChild<TCheckBox*>("CBDesco")->isChecked(), c.desconegut);
        EXPECT_EQ(persona->findChild<TComboBox*>("ComboPais")->currentText(), textPais);
        EXPECT_EQ(persona->findChild<TComboBox*>("ComboNaixProv")->currentText(), textProvincia);
        EXPECT_EQ(persona->findChild<TEdit*>("EditDNI")->text(), c.desconegut ? desconegut : QStringLiteral("12.345.678"));
        EXPECT_EQ(persona->findChild<TEdit*>("EditLletra")->text(), c.lletra);
        DesarPantalla(*f, c.pantalla);
        clicar(f->BotoSortir);
    }
}

// A person's birth date typed on the card from the persons list, then only
// the last two digits of its year selected and typed over, and Tab: the year
// nearest today's ending so is taken, shown and stored (25/12/1982, "82"
// typed over with 79: 25/12/1979); a year of one digit is refused with a
// message and the date stays as it was.
TEST_P(FitxesDesDeLlistes, PersonaAnyDeNaixementDeDuesXifres) {
    const int id = primeraPersona();
    TDetallRegistre* f = obrirPrimeraPersona();
    ASSERT_NE(f, nullptr);
    clicar(f->BotoCanviar);
    ASSERT_EQ(mode(f), 2);
    auto* naix = f->PaginaReg(0)->findChild<TDateTimePicker*>("DataNaix");
    ASSERT_NE(naix, nullptr);
    QLineEdit* e = naix->findChild<QLineEdit*>();
    QApplication::setActiveWindow(f->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    // The year's digits selected (as a drag over them does), typed over, Tab.
    const auto teclejar = [&](int inici, int llarg, const QString& tecles) {
        naix->setFocus();
        bucle();
        ASSERT_TRUE(naix->hasFocus());
        e->setSelection(inici, llarg);
        QTest::keyClicks(naix, tecles);
        QTest::keyClick(naix, Qt::Key_Tab);
        bucle();
        EXPECT_FALSE(naix->hasFocus());
    };
    teclejar(0, e->text().size(), "25121982");
    ASSERT_EQ(naix->text(), "25/12/1982");
    p_->ui.missatges.clear();
    teclejar(8, 2, "79");
    EXPECT_EQ(naix->text(), "25/12/1979");
    EXPECT_TRUE(p_->ui.missatges.isEmpty()) << aText(p_->ui.missatges.join('|'));
    teclejar(6, 4, "7");
    EXPECT_EQ(naix->text(), "25/12/1979");
    EXPECT_EQ(p_->ui.missatges, QStringList{TextLiteral(31001)});
    DesarPantalla(*f, "fitxa-persona-naixement");
    // Save clicked while the year is still being typed: a year the picker
    // cannot take saves nothing; two digits are read as above and stored.
    const auto teclejarIDesar = [&](int inici, int llarg, const QString& tecles) {
        naix->setFocus();
        bucle();
        e->setSelection(inici, llarg);
        QTest::keyClicks(naix, tecles);
        clicar(f->BotoSalvar);
    };
    p_->ui.missatges.clear();
    teclejarIDesar(6, 4, "7");
    EXPECT_EQ(p_->ui.missatges, QStringList{TextLiteral(31001)});
    EXPECT_EQ(mode(f), 2) << "nothing saved";
    EXPECT_EQ(naix->text(), "25/12/1979");
    EXPECT_NE(dataNaixement(id), "1979-12-25");
    p_->ui.missatges.clear();
    teclejarIDesar(8, 2, "76");
    ASSERT_EQ(mode(f), 0) << aText(p_->ui.missatges.join('|'));
    EXPECT_EQ(naix->text(), "25/12/1976");
    EXPECT_EQ(dataNaixement(id), "1976-12-25");
}

// A birth date typed over the whole field, then Save without leaving it: a
// date no calendar has, or a year of three digits, is refused with a
// message, nothing is saved, the field shows the date it held and the next
// Save stores that date; a year of two digits is a birth year in the past.
TEST_P(FitxesDesDeLlistes, PersonaDataDeNaixementImpossibleNoEsDesa) {
    const int id = primeraPersona();
    TDetallRegistre* f = obrirPrimeraPersona();
    ASSERT_NE(f, nullptr);
    auto* naix = f->PaginaReg(0)->findChild<TDateTimePicker*>("DataNaix");
    ASSERT_NE(naix, nullptr);
    QApplication::setActiveWindow(f->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    const auto desada = [&] { return dataNaixement(id); };
    // Change, all the field's text selected and typed over, Save.
    const auto teclejarIDesar = [&](const QString& tecles) {
        if (mode(f) == 0) clicar(f->BotoCanviar);
        ASSERT_EQ(mode(f), 2);
        naix->setFocus();
        bucle();
        QTest::keyClick(naix, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(naix, tecles);
        clicar(f->BotoSalvar);
    };
    teclejarIDesar("01/02/1979");
    ASSERT_EQ(mode(f), 0) << aText(p_->ui.missatges.join('|'));
    ASSERT_EQ(desada(), "1979-02-01");
    struct Cas {
        const char* tecles;
        const char* desada;  // null: refused
    };
    for (const Cas& c : {Cas{"30/02/1980", nullptr}, Cas{"15/06/197", nullptr}, Cas{"25/12/68", "1968-12-25"}}) {
        SCOPED_TRACE(c.tecles);
        const QString abans = desada();
        p_->ui.missatges.clear();
        teclejarIDesar(QString::fromLatin1(c.tecles));
        if (c.desada) {
            EXPECT_EQ(mode(f), 0) << aText(p_->ui.missatges.join('|'));
            EXPECT_EQ(desada(), c.desada);
            EXPECT_EQ(naix->text(), QDate::fromString(c.desada, Qt::ISODate).toString("dd/MM/yyyy"));
            continue;
        }
        EXPECT_EQ(p_->ui.missatges, QStringList{TextLiteral(31001)});
        EXPECT_EQ(mode(f), 2) << "nothing saved";
        EXPECT_EQ(desada(), abans);
        EXPECT_EQ(naix->text(), QDate::fromString(abans, Qt::ISODate).toString("dd/MM/yyyy"));
        DesarPantalla(*f, "fitxa-persona-naixement-refusada");
        // The date shown is the one the next Save stores.
        clicar(f->BotoSalvar);
        EXPECT_EQ(mode(f), 0) << aText(p_->ui.missatges.join('|'));
        EXPECT_EQ(desada(), abans);
    }
}

// A date or a time typed on a card opened from its list, its field not
// left; then the program's EXIT from the main window (the card loses the
// focus to it), "Sí" to leaving the program. The check of unsaved changes
// ends the typing first: a time is taken (the shift's hours follow it) and
// the question comes; a text that is no date is a change too. "No" keeps the
// card, where the focus goes to another field while the card is not the
// active window. Save then stores the time; the date is refused with a word,
// nothing is stored and the field shows the date it held.
TEST_P(FitxesDesDeLlistes, UnValorEscritEsPreguntaEnSortirIElDesaElAcaba) {
    const struct {
        const char* nom;
        int modul;
        const char* registre;  // a query for the record's id
        const char* selector;
        bool hora;             // its hour clicked, else all its text selected
        const char* tecles;
        const char* hores;     // the shift's computed hours after the question, or none
        const char* mostrat;   // the field after Save
        const char* consulta;  // %1 the record
        const char* desat;     // stored after Save; none: as before
    } casos[] = {
        {"a birth date no calendar has", 3002, "SELECT HumId FROM dethum WHERE HumCog='Alvarez Riera'", "DataNaix",
         false, "30/02/1980", nullptr, "16/07/1981", "SELECT HumNaixDat FROM dethum WHERE HumId=%1", nullptr},
        {"an end date with three year digits", 3219,
         "SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Torns rotatius 2026-2027'", "DataFi", false, "15/06/202",
         nullptr, "31/12/2027", "SELECT AgeCicDfi FROM detagecic WHERE AgeCicId=%1", nullptr},
        {"a shift's end hour", 3105, "SELECT TorId FROM dettor WHERE TorNom='Matí'", "Hora1Fin", true, "18", "12",
         "18:00", "SELECT TorNmi FROM dettor WHERE TorId=%1", "720"},
    };
    const QString sortir = TextLiteral(29389), canvis = TextLiteral(23041);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const int id = valor(QString::fromUtf8(c.registre)).toInt();
        ASSERT_GT(id, 0);
        const QString consulta = QString::fromLatin1(c.consulta).arg(id);
        const QString abans = valor(consulta);
        QPointer<TDetallRegistre> f = obrirActiva(c.modul, id);
        ASSERT_TRUE(f);
        clicar(f->BotoCanviar);
        ASSERT_EQ(mode(f), 2);
        auto* s = f->findChild<TDateTimePicker*>(QLatin1String(c.selector));
        ASSERT_NE(s, nullptr);
        QLineEdit* e = s->findChild<QLineEdit*>();
        if (c.hora) {
            QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->contentsRect().left() + 6, e->height() / 2));
            bucle();
        } else {
            s->setFocus();
            bucle();
            QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
        }
        ASSERT_TRUE(s->hasFocus());
        QTest::keyClicks(s, QLatin1String(c.tecles));
        const QString escrit = s->text();
        auto* hores = f->findChild<TEdit*>("EditNumHor");
        const QString horesAbans = hores ? hores->text() : QString();

        // EXIT from the main window: "Sí" to leaving, "No" to closing the card.
        QApplication::setActiveWindow(marc_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(marc_));
        EXPECT_EQ(s->text(), escrit) << "the text stays as typed";
        p_->ui.preguntes = 0;
        p_->ui.textosPreguntes.clear();
        p_->ui.missatges.clear();
        p_->ui.respostes = {1, 2};
        clicar(marc_->Menus().Boto("BotoAcabarPetit"));
        EXPECT_EQ(p_->ui.textosPreguntes, (QStringList{sortir, canvis}));
        EXPECT_EQ(p_->ui.missatges, QStringList());
        ASSERT_TRUE(f) << "the card stays";
        ASSERT_TRUE(marc_->isVisible()) << "the program stays";
        EXPECT_EQ(mode(f), 2);
        if (c.hores) {
            EXPECT_EQ(s->text(), "18:00");
            EXPECT_EQ(hores->text(), c.hores) << "was " << aText(horesAbans);
        } else {
            EXPECT_EQ(s->text(), escrit);
        }
        // The focus goes to another field while the card is not active.
        auto* altre = f->findChild<TEdit*>("EditNom");
        ASSERT_NE(altre, nullptr);
        altre->setFocus();
        EXPECT_FALSE(s->hasFocus());
        DesarPantalla(*f, QStringLiteral("fitxa-escrit-en-sortir-%1").arg(c.modul));
        clicar(f->BotoSalvar);
        EXPECT_EQ(s->text(), c.mostrat);
        if (c.desat) {
            EXPECT_EQ(mode(f), 0) << aText(p_->ui.missatges.join('|'));
            EXPECT_EQ(valor(consulta), c.desat);
        } else {
            EXPECT_EQ(p_->ui.missatges, QStringList{TextLiteral(31001)});
            EXPECT_EQ(mode(f), 2) << "nothing saved";
            EXPECT_EQ(valor(consulta), abans);
            clicar(f->BotoCancelar);
        }
        p_->ui.respostes = {1};
        clicar(f->BotoSortir);
        EXPECT_FALSE(f);
        bucle();
    }
}

// A blank date that cannot be edited, clicked: the person's issue date in
// view mode, the inactive agent's "inactive since" while "Inactivo" is
// clear. It stays blank, and the Save that follows Change stores no date.
TEST_P(FitxesDesDeLlistes, UnaDataQueNoEsPotEditarNoCanviaAmbUnClic) {
    const struct {
        const char* nom;
        int modul;
        const char* registre;
        const char* selector;
        bool abansDeCanviar;  // clicked in view mode, else after Change
        const char* consulta;
    } casos[] = {
        {"person, view mode", 3002, "SELECT HumId FROM dethum WHERE HumCog='Castro Nadal'", "DataExp", true,
         "SELECT HumExpDat, HumExpDax FROM dethum WHERE HumId=%1"},
        {"agent, Inactivo clear", 3028, "SELECT AgeId FROM detage WHERE AgeCod='ATORRES'", "DataIna", false,
         "SELECT AgeIna, AgeDin, AgeDix FROM detage WHERE AgeId=%1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const int id = valor(QString::fromUtf8(c.registre)).toInt();
        ASSERT_GT(id, 0);
        const auto fila = [&] {
            QSqlQuery q(connexio_->bd());
            QStringList r;
            if (q.exec(QString::fromLatin1(c.consulta).arg(id)) && q.next())
                for (int i = 0; i < q.record().count(); ++i) r << q.value(i).toString();
            return r;
        };
        const QStringList abans = fila();
        ASSERT_FALSE(abans.isEmpty());
        QPointer<TDetallRegistre> f = obrirActiva(c.modul, id);
        ASSERT_TRUE(f);
        auto* s = f->findChild<TDateTimePicker*>(QLatin1String(c.selector));
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->enBlanc());
        // A click through the card's window, where the system sends it.
        const auto clicarData = [&] {
            EXPECT_FALSE(s->isEnabled());
            QLineEdit* e = s->findChild<QLineEdit*>();
            QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, e->mapTo(f->window(), e->rect().center()));
            bucle();
            EXPECT_TRUE(s->enBlanc());
            EXPECT_TRUE(s->text().trimmed().isEmpty());
        };
        if (c.abansDeCanviar) clicarData();
        clicar(f->BotoCanviar);
        ASSERT_EQ(mode(f), 2);
        if (!c.abansDeCanviar) clicarData();
        EXPECT_TRUE(s->enBlanc());
        DesarPantalla(*f, QStringLiteral("fitxa-data-inactiva-clicada-%1").arg(c.modul));
        clicar(f->BotoSalvar);
        EXPECT_EQ(mode(f), 0) << aText(p_->ui.missatges.join('|'));
        EXPECT_EQ(fila(), abans);
        clicar(f->BotoSortir);
        EXPECT_FALSE(f);
    }
}

// A blank date the user can edit: the issue date of "Castro Nadal", whose
// card is opened from the persons list, Change. Clicked, it shows today; a
// year of three digits typed over it is refused with a word and gives back
// the blank the field held before, as the same text typed after coming by
// Tab does. The Save that follows stores no date.
TEST_P(FitxesDesDeLlistes, UnaDataEnBlancRefusadaTornaAlBlanc) {
    const int id = valor("SELECT HumId FROM dethum WHERE HumCog='Castro Nadal'").toInt();
    ASSERT_GT(id, 0);
    const QString consulta = QStringLiteral("SELECT HumExpDat, HumExpDax FROM dethum WHERE HumId=%1").arg(id);
    const auto fila = [&] {
        QSqlQuery q(connexio_->bd());
        QStringList r;
        if (q.exec(consulta) && q.next())
            for (int i = 0; i < q.record().count(); ++i) r << q.value(i).toString();
        return r;
    };
    const QStringList abans = fila();
    ASSERT_EQ(abans.size(), 2);
    for (const bool clic : {true, false}) {
        SCOPED_TRACE(clic ? "clicked" : "by Tab");
        QPointer<TDetallRegistre> f = obrirActiva(3002, id);
        ASSERT_TRUE(f);
        clicar(f->BotoCanviar);
        ASSERT_EQ(mode(f), 2);
        auto* s = f->findChild<TDateTimePicker*>(QStringLiteral("DataExp"));
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->enBlanc());
        ASSERT_TRUE(s->isEnabled());
        QLineEdit* e = s->findChild<QLineEdit*>();
        if (clic) {
            QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
            bucle();
            EXPECT_FALSE(s->enBlanc());
            EXPECT_EQ(s->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        } else {
            s->setFocus(Qt::TabFocusReason);
            bucle();
            EXPECT_TRUE(s->enBlanc());
        }
        ASSERT_TRUE(s->hasFocus());
        QTest::keyClicks(s, QStringLiteral("15/06/202"));
        EXPECT_EQ(s->text(), QStringLiteral("15/06/202"));
        p_->ui.missatges.clear();
        clicar(f->BotoSalvar);
        EXPECT_EQ(p_->ui.missatges, QStringList{TextLiteral(31001)});
        EXPECT_EQ(mode(f), 2) << "nothing saved";
        EXPECT_TRUE(s->enBlanc());
        EXPECT_TRUE(s->text().trimmed().isEmpty());
        DesarPantalla(*f, QStringLiteral("fitxa-data-en-blanc-refusada-%1").arg(clic ? "clic" : "tab"));
        p_->ui.missatges.clear();
        clicar(f->BotoSalvar);
        EXPECT_EQ(mode(f), 0) << aText(p_->ui.missatges.join('|'));
        EXPECT_TRUE(s->enBlanc());
        EXPECT_EQ(fila(), abans);
        clicar(f->BotoSortir);
        EXPECT_FALSE(f);
    }
}

// New from the persons list, the names and a national identity document
// typed, then Save: the new person is stored with its document.
TEST_P(FitxesDesDeLlistes, PersonaNovaDesDeLaLlista) {
    const int abans = registres(3002);
    TDetallRegistre* f = nova(3002);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(mode(f), 1);
    escriure(f->findChild<TEdit*>("EditCog"), "Provatura Nova");
    escriure(f->findChild<TEdit*>("EditNom"), "Rita");
    escriure(f->findChild<TEdit*>("EditDNI"), "12345678");
    escriure(f->findChild<TEdit*>("EditLletra"), "Z");
    DesarPantalla(*f, "fitxa-persona-nova");
    clicar(f->BotoSalvar);
    EXPECT_EQ(mode(f), 0) << aText(p_->ui.missatges.join('|'));
    EXPECT_EQ(registres(3002), abans + 1);
    EXPECT_EQ(valor("SELECT HumDNI FROM dethum WHERE HumCog='Provatura Nova'"), "12345678Z");
    DesarPantalla(*f, "fitxa-persona-nova-desada");
}

// A new person saved with a mandatory field left empty: the message names
// the field by its caption (the field model's check and the page's own
// document check), and nothing is saved.
TEST_P(FitxesDesDeLlistes, CampObligatoriBuitEsNomena) {
    const int abans = registres(3002);
    TDetallRegistre* f = nova(3002);
    ASSERT_NE(f, nullptr);
    struct Cas {
        const char* control;  // the field typed before this save
        QString text;
        int etiqueta;         // the caption literal of the field named
    };
    for (const Cas& c : {Cas{"EditNom", "Rita", 50003}, Cas{"EditCog", "Provatura Buida", 200087}}) {
        SCOPED_TRACE(c.control);
        escriure(f->findChild<TEdit*>(c.control), c.text);
        p_->ui.missatges.clear();
        clicar(f->BotoSalvar);
        EXPECT_EQ(mode(f), 1);
        EXPECT_EQ(p_->ui.missatges, QStringList{TextLiteral(29038) + " " + TextLiteral(c.etiqueta)});
    }
    DesarPantalla(*f, "fitxa-persona-camp-buit");
    EXPECT_EQ(registres(3002), abans);
}

// New then Cancel on an agent's card and on a group's card goes back to
// the record shown before; a card the list opened for New closes on Cancel,
// and nothing is written.
TEST_P(FitxesDesDeLlistes, CancelarUnNouTornaAlRegistreAnterior) {
    struct Cas {
        int modul;
        const char* pantalla;
    };
    for (const Cas& c : {Cas{3028, "fitxa-agent-nou-cancelat"}, Cas{3030, "fitxa-grup-nou-cancelat"}}) {
        SCOPED_TRACE(c.modul);
        TRegistre* r = llista(c.modul);
        ASSERT_NE(r, nullptr);
        const int abans = registres(c.modul);
        const int id = valor(QString("SELECT MIN(RegId) FROM reg WHERE RegStr=%1 AND RegEst='A'").arg(c.modul)).toInt();
        QPointer<TDetallRegistre> f = obrirFila(r, id);
        ASSERT_TRUE(f);
        clicar(f->BotoNou);
        ASSERT_EQ(mode(f), 1);
        EXPECT_EQ(f->ElementPagina(0), 0);
        clicar(f->BotoCancelar);
        ASSERT_TRUE(f);
        EXPECT_EQ(mode(f), 0);
        EXPECT_EQ(f->ElementPagina(0), id);
        EXPECT_TRUE(f->BotoCanviar->isEnabled());
        EXPECT_FALSE(f->BotoSalvar->isEnabled());
        EXPECT_FALSE(f->BotoCancelar->isEnabled());
        DesarPantalla(*f, c.pantalla);
        // The card the list opens for New: Cancel closes it.
        QPointer<TDetallRegistre> perNou = nova(r);
        ASSERT_TRUE(perNou);
        ASSERT_EQ(mode(perNou), 1);
        clicar(perNou->BotoCancelar);
        EXPECT_FALSE(perNou);
        EXPECT_EQ(p_->ui.preguntes, 0);
        EXPECT_EQ(registres(c.modul), abans);
        f->close();
        bucle();
    }
}

// A group's card in Change mode keeps the group's name in its header, and
// its calendar page adds its direct-assignment tab under a caption of its
// own (not a second "assignments" beside the card's page of that name).
TEST_P(FitxesDesDeLlistes, GrupEnCanviConservaLaCapcalera) {
    int id = 0, pagina = -1;
    TDetallRegistre* f = obrirGrup(id, pagina);
    ASSERT_NE(f, nullptr);
    const QString nom = valor(QString("SELECT RegNom FROM reg WHERE RegId=%1").arg(id));
    // The calendar page follows the group's name page: its tab clicked.
    ASSERT_GT(pagina, 0);
    mostrarPagina(f, pagina);
    TReg* calendari = f->PaginaReg(pagina);
    ASSERT_NE(calendari, nullptr);
    auto* tipus = calendari->findChild<QLabel*>("EtiqTipus");
    auto* llibre = calendari->findChild<QTabWidget*>("Llibre");
    ASSERT_NE(tipus, nullptr);
    ASSERT_NE(llibre, nullptr);
    const auto pestanyes = [&] {
        QStringList t;
        for (int i = 0; i < llibre->count(); ++i)
            if (llibre->isTabVisible(i)) t << llibre->tabText(i);
        return t;
    };
    EXPECT_TRUE(tipus->isVisibleTo(calendari));
    EXPECT_EQ(tipus->text(), nom);
    const QStringList vista = pestanyes();
    DesarPantalla(*f, "fitxa-grup-vista");
    clicar(f->BotoCanviar);
    ASSERT_EQ(mode(f), 2);
    DesarPantalla(*f, "fitxa-grup-canvi");
    EXPECT_TRUE(tipus->isVisibleTo(calendari));
    EXPECT_EQ(tipus->text(), nom);
    // The direct-assignment tab, named apart from the card's assignments page.
    EXPECT_EQ(pestanyes(), vista + QStringList{TextLiteral(30380)});
    for (int i = 0; i < f->PageControlDetall->count(); ++i)
        EXPECT_FALSE(pestanyes().contains(f->PageControlDetall->tabText(i))) << aText(f->PageControlDetall->tabText(i));
    clicar(f->BotoCancelar);
    EXPECT_EQ(mode(f), 0);
    EXPECT_EQ(pestanyes(), vista);
    EXPECT_EQ(tipus->text(), nom);
}

// A group renamed on its name page and saved: its calendar page, shown
// before and after, heads itself with the new name.
TEST_P(FitxesDesDeLlistes, GrupReanomenatEncapcalaElCalendariAmbElNomNou) {
    int id = 0, pagina = -1;
    TDetallRegistre* f = obrirGrup(id, pagina);
    ASSERT_NE(f, nullptr);
    ASSERT_GT(pagina, 0);
    mostrarPagina(f, pagina);
    auto* tipus = f->PaginaReg(pagina)->findChild<QLabel*>("EtiqTipus");
    ASSERT_NE(tipus, nullptr);
    mostrarPagina(f, 0);
    clicar(f->BotoCanviar);
    ASSERT_EQ(mode(f), 2);
    escriure(f->findChild<TEdit*>("EditNom"), "Grup Reanomenat");
    clicar(f->BotoSalvar);
    ASSERT_EQ(mode(f), 0) << aText(p_->ui.missatges.join('|'));
    ASSERT_EQ(valor(QString("SELECT GruNom FROM detgru WHERE GruId=%1").arg(id)), "Grup Reanomenat");
    mostrarPagina(f, pagina);
    EXPECT_EQ(aText(tipus->text()), "Grup Reanomenat");
    DesarPantalla(*f, "fitxa-grup-reanomenat-calendari");
}

// "Eliminar el cuadrante" run on another workstation while the card of a
// planner's own assignment to a sample agent (a shift set by hand on the
// roster) is in Change here, its name typed: the deletion takes the agent
// with the assignment's link to it and leaves the assignment's record as it
// was. The card's Save stores nothing and says that it cannot link the
// agent, named by the code the card shows (as a target removed since it was
// added is named), keeping the name typed; Cancel shows what is stored, no
// target in the grid.
TEST_P(FitxesDesDeLlistes, EliminarElQuadrantEnUnAltreLlocEsVeuEnDesarLaFitxa) {
    const int jgarcia = valor("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'").toInt();
    const int tarda = valor("SELECT RotId FROM detrot WHERE RotNom='Tarda'").toInt();
    ASSERT_GT(jgarcia, 0);
    ASSERT_GT(tarda, 0);
    const TCicleAssigMul* m =
        quadrant().Grups()->Assignacions()->NouMultiple(jgarcia, 0, 3105, tarda, DataHora(QDate(2026, 3, 2)));
    ASSERT_NE(m, nullptr);
    const int id = m->AgeCicId;
    const QString nom = valor(QString("SELECT RegNom FROM reg WHERE RegId=%1").arg(id));
    const QString objectius = QString("SELECT COUNT(*) FROM xno WHERE XnoOri=%1 AND XnoXfi=3523").arg(id);
    ASSERT_EQ(valor(objectius), "1");
    TDetallRegistre* f = obrirActiva(3219, id);
    ASSERT_NE(f, nullptr);
    auto* p = f->findChild<TRegAgentCicle01*>();
    ASSERT_NE(p, nullptr);
    // The agents of the grid's rows.
    const auto files = [p] {
        QStringList r;
        for (int i = 0; i < p->Previsio()->NombreFiles(); ++i)
            if (p->Previsio()->Fila(i).id > 0) r << p->Previsio()->Fila(i).codi;
        return r;
    };
    ASSERT_EQ(files(), QStringList{"JGARCIA"});
    clicar(f->BotoCanviar);
    ASSERT_EQ(mode(f), 2);
    escriure(p->EditNom, "Tarda del planificador");
    const QString modificacio = QString("SELECT RegMod FROM reg WHERE RegId=%1").arg(id);
    const QString modificat = valor(modificacio);
    {
        TTaulaCfg cfg(connexio_.get());
        ASSERT_EQ(manteniment::EliminarQuadrantMostra(connexio_.get(), cfg, manteniment::ModulsMostra(quadrant().Grups())),
                  TResultatCanvi::Desat);
    }
    ASSERT_EQ(valor(objectius), "0");
    EXPECT_EQ(aText(valor(modificacio)), aText(modificat)) << "the deletion leaves the record as it was";
    p_->ui.missatges.clear();
    clicar(f->BotoSalvar);
    DesarPantalla(*f, "fitxa-assignacio-quadrant-eliminat-desar");
    EXPECT_EQ(aText(p_->ui.missatges.join('|')), aText(TextLiteral(TDetallRegistre::LiteralDesarFallit) + "\n" +
                                                         TextLiteral(29457) + "\nJGARCIA"));
    EXPECT_EQ(mode(f), 2);
    EXPECT_EQ(aText(p->EditNom->text()), "Tarda del planificador");
    EXPECT_EQ(aText(valor(QString("SELECT RegNom FROM reg WHERE RegId=%1").arg(id))), aText(nom));
    clicar(f->BotoCancelar);
    EXPECT_EQ(mode(f), 0);
    EXPECT_EQ(aText(p->EditNom->text()), aText(nom));
    EXPECT_EQ(files(), QStringList());
    DesarPantalla(*f, "fitxa-assignacio-quadrant-eliminat-cancelar");
}

INSTANTIATE_TEST_SUITE_P(Bases, FitxesDesDeLlistes, testing::Values(int(BD_SQLITE), int(BD_MYSQL)),
                         [](const testing::TestParamInfo<int>& i) { return i.param == BD_SQLITE ? "SQLite" : "MariaDB"; });

}  // namespace
