// The value-list buttons of the shipped pages: the button laid out beside a
// combo of a value-list field is the one that field's "BotoMant" entry names,
// and every such entry names a button beside its own field. On a person card
// opened from the persons list, each list button opens the manager on its
// field's list, and the element chosen there is the one the card saves; an
// element of the system ticked there for deletion is said to stay.

#include "ProvaLlistesQuadrant.h"
#include "../controls/BaseControls.h"

#include "browser/Arbre.h"
#include "browser/Registre.h"
#include "controls/Combos.h"
#include "controls/Control.h"
#include "controls/ControlsLlista.h"
#include "controls/Graella.h"
#include "data/Cmp.h"
#include "data/ElementsLlista.h"
#include "data/Literals.h"
#include "pages/RegistrePagines.h"
#include "records/ChildForm.h"
#include "records/CombosPagina.h"
#include "records/DetallRegistre.h"
#include "records/GesDesp.h"

#include <QApplication>
#include <QGridLayout>
#include <QHash>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// A combo of this field is filled from its value list (no record, history,
// number, filtered or object-held list, not left unfilled).
bool comboDeLlista(const TCBas& c) {
    for (char lletra : {'X', 'C', 'K', 'B', 'S', 'G'})
        if (c.CmpT01.contains(QLatin1Char(lletra))) return false;
    return c.CmpN01 > 0;
}

bool esBoto(const QWidget* w) {
    const TipusControl t = TipusExacte(w);
    return t == TipusControl::Boto || t == TipusControl::BotoBit || t == TipusControl::BotoSpeed;
}

QLayout* layoutAmb(QLayout* l, QWidget* w) {
    if (!l) return nullptr;
    if (l->indexOf(w) >= 0) return l;
    for (int i = 0; i < l->count(); ++i)
        if (QLayout* dins = layoutAmb(l->itemAt(i)->layout(), w)) return dins;
    return nullptr;
}

// The widget laid out just left of w: the previous widget of its box layout,
// or the nearest one to its left in the same row of its grid.
QWidget* veiEsquerre(QWidget* w) {
    QLayout* l = w && w->parentWidget() ? layoutAmb(w->parentWidget()->layout(), w) : nullptr;
    if (!l) return nullptr;
    const int index = l->indexOf(w);
    if (auto* g = qobject_cast<QGridLayout*>(l)) {
        int fila, columna, files, columnes;
        g->getItemPosition(index, &fila, &columna, &files, &columnes);
        QWidget* vei = nullptr;
        int millor = -1;
        for (int i = 0; i < g->count(); ++i) {
            int f, c, fs, cs;
            g->getItemPosition(i, &f, &c, &fs, &cs);
            if (f == fila && c < columna && c > millor && g->itemAt(i)->widget()) {
                vei = g->itemAt(i)->widget();
                millor = c;
            }
        }
        return vei;
    }
    for (int i = index - 1; i >= 0; --i)
        if (QWidget* vei = l->itemAt(i)->widget()) return vei;
    return nullptr;
}

class ProvaBotonsLlista : public ProvaLlistesQuadrant {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        PrepararQuadrant({3002, 3014}, DataHora(QDate(2026, 3, 2)));
        anterior_ = gestioLlistes();
        // The program's manager, as its start-up installs it.
        InstalarGestorLlistes();
    }
    void TearDown() override {
        gestioLlistes() = anterior_;
        ProvaLlistesQuadrant::TearDown();
    }

    // The element rows a manager shows.
    static int elementsMostrats(const TGesDesp* w) {
        int n = 0;
        for (int r = 1; r < w->Graella()->rowCount(); ++r) n += !w->Graella()->cell(1, r).isEmpty();
        return n;
    }
    static QString baseDades() { return QLatin1String(GetParam() == BD_SQLITE ? "sqlite" : "mariadb"); }

    TGestioLlistes anterior_;
};

TEST_P(ProvaBotonsLlista, EveryListButtonIsNamedByTheFieldBesideIt) {
    int botons = 0;
    for (const QString& classe : files(QStringLiteral("SELECT DISTINCT PagCla FROM pag ORDER BY PagCla"))) {
        const TFabricaPagina fabrica = ClassePagina(classe);
        if (!fabrica) continue;
        SCOPED_TRACE(classe.toStdString());
        std::unique_ptr<TReg> p(qobject_cast<TReg*>(fabrica(nullptr)));
        ASSERT_NE(p, nullptr);
        QHash<QString, const TCBas*> camps;  // control name (lower case) -> field
        for (const TCBas* c : marc().cmp->DefinicionsClasse(classe, 0))
            if (!c->CmpCtr.isEmpty()) camps.insert(c->CmpCtr.toLower(), c);
        // A button beside a value-list combo is its list button.
        for (QWidget* w : p->findChildren<QWidget*>()) {
            if (!esBoto(w)) continue;
            QWidget* vei = veiEsquerre(w);
            const TCBas* c = vei ? camps.value(vei->objectName().toLower()) : nullptr;
            if (!c || TipusExacte(vei) != TipusControl::Combo || !comboDeLlista(*c)) continue;
            ++botons;
            EXPECT_EQ(NomBotoManteniment(c->CmpT02, false), w->objectName())
                << c->CmpId << " " << c->CmpCtr.toStdString();
        }
        // Every entry names one button, beside the entry's own value-list combo.
        for (const TCBas* c : camps) {
            const QString nom = NomBotoManteniment(c->CmpT02, false);
            if (nom.isEmpty()) continue;
            QList<QWidget*> mateix;
            for (QWidget* w : p->findChildren<QWidget*>())
                if (w->objectName().compare(nom, Qt::CaseInsensitive) == 0) mateix << w;
            ASSERT_EQ(mateix.size(), 1) << c->CmpId << " " << nom.toStdString();
            EXPECT_TRUE(esBoto(mateix.first())) << nom.toStdString();
            QWidget* vei = veiEsquerre(mateix.first());
            EXPECT_EQ(vei ? vei->objectName() : QString(), c->CmpCtr) << c->CmpId;
            EXPECT_TRUE(comboDeLlista(*c)) << c->CmpId;
        }
    }
    EXPECT_GE(botons, 10);
}

TEST_P(ProvaBotonsLlista, PersonCardListButtonsOpenTheManagerOnTheirLists) {
    const int persona = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38095028J'"));
    ASSERT_GT(persona, 0);
    TDetallRegistre* f = obrirDesDeLlista(3002, persona);
    ASSERT_NE(f, nullptr);
    clicar(f->BotoCanviar);
    const struct {
        const char* classe;
        const char* boto;
        const char* combo;
        int llista;
        const char* tria;  // the element picked and selected; nullptr: closed without a choice
    } casos[] = {{"TRegPersona01", "BotoTipDNI", "ComboTipDNI", 3006000, nullptr},
                 {"TRegPersona01", "BotoNacio", "ComboNacio", 3044000, "FR"},
                 {"TRegPersona01", "BotoOrig", "ComboOrigen", 3045000, nullptr},
                 {"TRegPersona01", "BotoSit", "ComboSitu", 3002000, nullptr},
                 {"TRegLloc01", "BotoPais", "ComboPais", 4001000, nullptr}};
    int triat = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boto);
        TReg* p = pagina(f, c.classe);
        ASSERT_NE(p, nullptr);
        p->PaginesHoste->setCurrentWidget(p->FullaPagina);
        QApplication::processEvents();
        auto* combo = control<TComboBox>(p, c.combo);
        ASSERT_NE(combo, nullptr);
        const int abans = idSeleccionatCombo(combo);
        const int elements = enter(QStringLiteral("SELECT COUNT(*) FROM lid WHERE LidLis=%1").arg(c.llista));
        const int element = c.tria ? enter(QStringLiteral("SELECT LidId FROM lid WHERE LidLis=%1 AND LidAlt='%2'")
                                               .arg(c.llista)
                                               .arg(QLatin1String(c.tria)))
                                   : -1;
        int llista = 0, mostrats = 0;
        QString titol;
        alGestor(control<QWidget>(p, c.boto), [&](TGesDesp* w) {
            llista = w->Llista();
            titol = w->windowTitle();
            mostrats = elementsMostrats(w);
            DesarPantalla(w, QStringLiteral("BotoLlista_%1_%2").arg(QLatin1String(c.boto), baseDades()));
            for (int r = 1; r < w->Graella()->rowCount(); ++r)
                if (w->Graella()->cell(7, r).toInt() == element) w->Graella()->setCurrentCell(r, 2);
            w->findChild<QPushButton*>(QLatin1String(element > 0 ? "BotoSel" : "BotoTancar"))->click();
        });
        EXPECT_EQ(llista, c.llista);
        EXPECT_TRUE(titol.contains(NomLlistaDesplegable(c.llista))) << titol.toStdString();
        EXPECT_EQ(mostrats, elements);
        EXPECT_EQ(idSeleccionatCombo(combo), element > 0 ? element : abans);
        if (element > 0) triat = element;
    }
    ASSERT_GT(triat, 0);
    clicar(f->BotoSalvar);
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(enter(QStringLiteral("SELECT HumNacio FROM dethum WHERE HumId=%1").arg(persona)), triat);
}

// The document type's manager opened from a person card opened from the
// persons list: "DNI", an element of the system, ticked and the bin clicked.
// The user is told in the card's language that it cannot be deleted, is
// not asked whether to go on, and the element stays in the list and in the
// manager.
TEST_P(ProvaBotonsLlista, AnElementOfTheSystemTickedForDeletionIsSaidToStay) {
    struct UiPreguntes : testdb::UiRegistrada {
        QStringList preguntes;
        int pregunta(const QString& t, const QString& text, const QStringList& b) override {
            preguntes << text;
            return UiRegistrada::pregunta(t, text, b);
        }
    } ui;
    ui.resposta = 1;  // Yes, were it asked
    marc_.posarUi(&ui);
    const auto restaurar = qScopeGuard([this] { marc_.posarUi(&ui_); });
    constexpr int Dni = 3006001;
    const int persona = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38095028J'"));
    ASSERT_GT(persona, 0);
    const QString elements = QStringLiteral("SELECT LidId FROM lid WHERE LidLis=3006000 ORDER BY LidId");
    const QStringList abans = files(elements);
    ASSERT_TRUE(abans.contains(QString::number(Dni)));
    TDetallRegistre* f = obrirDesDeLlista(3002, persona);
    ASSERT_NE(f, nullptr);
    clicar(f->BotoCanviar);
    TReg* p = pagina(f, "TRegPersona01");
    ASSERT_NE(p, nullptr);
    QString nom;
    int mostrades = -1, mostradesDespres = -1;
    alGestor(control<QWidget>(p, "BotoTipDNI"), [&](TGesDesp* w) {
        mostrades = elementsMostrats(w);
        for (int r = 1; r < w->Graella()->rowCount(); ++r)
            if (w->Graella()->cell(7, r).toInt() == Dni) {
                nom = w->Graella()->cell(2, r);
                w->Graella()->setCheckBox(0, r, true);
            }
        auto* paperera = w->findChild<QPushButton*>(QStringLiteral("BotoEliminar"));
        if (paperera && paperera->isVisible() && paperera->isEnabled())
            QTest::mouseClick(paperera, Qt::LeftButton, {}, paperera->rect().center());
        mostradesDespres = elementsMostrats(w);
        DesarPantalla(w, QStringLiteral("BotoLlista_BotoTipDNI_paperera_%1").arg(baseDades()));
        w->findChild<QPushButton*>(QStringLiteral("BotoTancar"))->click();
    });
    ASSERT_EQ(nom, QStringLiteral("DNI"));
    EXPECT_EQ(ui.missatges, QStringList{TextLiteral(700424).replace(QLatin1String("%1"), nom)});
    EXPECT_FALSE(ui.missatges.value(0).contains(QLatin1String("%1")));
    EXPECT_TRUE(ui.preguntes.isEmpty()) << ui.preguntes.join('\n').toStdString();
    EXPECT_EQ(mostradesDespres, mostrades);
    EXPECT_EQ(files(elements), abans);
}

MORV_PROVA_FITXA(ProvaBotonsLlista);

}  // namespace
