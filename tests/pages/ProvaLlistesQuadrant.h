#pragma once
// A record list fixture with the roster model in place, for cards opened from
// their lists: the modules enabled, the page classes and the search panels
// registered as the program registers them, a model of the sample roster
// installed for the test, and all of it put back afterwards.

#include "../browser/ProvaLlistes.h"

#include "browser/Arbre.h"
#include "browser/PanelForm0.h"
#include "browser/PanellsModel.h"
#include "browser/PanellsRecerca.h"
#include "common/DataHora.h"
#include "data/MemoriaMetadades.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"
#include "records/GesDesp.h"
#include "roster/ContextQuadrant.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <initializer_list>

class ProvaLlistesQuadrant : public ProvaLlistes {
protected:
    // Call from SetUp after ProvaLlistes::SetUp. The lists get the search
    // panels of agents, persons and calendars (recerca) and those read from
    // the roster model, shifts, cycle assignments and rotations (model).
    void PrepararQuadrant(std::initializer_list<int> moduls, TDateTime dia, bool recerca = true, bool model = true) {
        for (int m : moduls)
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        RegistrarPagines();
        recerca_ = recerca;
        model_ = model;
        if (recerca) RegistrarPanellsRecerca();
        if (model) RegistrarPanellsModel();
        ASSERT_TRUE(quadrant_.Carregar(marc_, dia));
        anteriorQuadrant_ = instalarQuadrant(&quadrant_);
    }
    void TearDown() override {
        tancarFitxes();
        tancarLlistes();
        instalarQuadrant(anteriorQuadrant_);
        quadrant_.Buidar();
        if (recerca_)
            for (const char* c : {"TRecercaAgents", "TRecercaPersones", "TRecercaCalendari"}) TreureClassePanel(QLatin1String(c));
        if (model_)
            for (const char* c : {"TRecercaTorns", "TRecercaAgentCicle", "TRecercaRotacions"}) TreureClassePanel(QLatin1String(c));
        ProvaLlistes::TearDown();
    }

    // The module's list window, shown, its first search done.
    TRegistre* llista(int modul) {
        TRegistre* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500000000 + modul));
        if (!r) r = obrirLlista(modul);
        if (!r) return nullptr;
        r->resize(900, 600);
        r->show();
        QApplication::processEvents();
        return r;
    }
    // The card that a double click on the record's row of its list opens.
    TDetallRegistre* obrirDesDeLlista(int modul, int id) {
        TRegistre* r = llista(modul);
        if (!r) return nullptr;
        const TFila fila = r->Arbre->TrobarId(id);
        if (!fila) return nullptr;
        const QModelIndex index = r->Arbre->model()->indexDe(fila);
        r->Arbre->scrollTo(index);
        const QPoint punt = r->Arbre->visualRect(index).center();
        const QList<TDetallRegistre*> abans = FitxesObertes();
        QTest::mouseClick(r->Arbre->viewport(), Qt::LeftButton, {}, punt);
        QTest::mouseDClick(r->Arbre->viewport(), Qt::LeftButton, {}, punt);
        return novaFitxa(abans);
    }
    // The card opened since the cards listed were, sized for its pictures.
    static TDetallRegistre* novaFitxa(const QList<TDetallRegistre*>& abans) {
        QApplication::processEvents();
        for (TDetallRegistre* f : FitxesObertes())
            if (!abans.contains(f)) {
                f->resize(1100, 720);
                QApplication::processEvents();
                return f;
            }
        return nullptr;
    }
    // A mouse click on a button that is shown and enabled.
    static void clicar(QWidget* boto) {
        ASSERT_NE(boto, nullptr);
        ASSERT_TRUE(boto->isVisible() && boto->isEnabled()) << boto->objectName().toStdString();
        QTest::mouseClick(boto, Qt::LeftButton, {}, boto->rect().center());
        QApplication::processEvents();
    }

    // The value-list manager a card's list button opens: accio runs in it
    // once it is up (it closes it); another modal window is closed, so that
    // the test goes on to fail. Whether the manager opened.
    static bool alGestor(QWidget* boto, const std::function<void(TGesDesp*)>& accio) {
        bool obert = false;
        QTimer t;
        t.setSingleShot(true);
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (auto* w = qobject_cast<TGesDesp*>(QApplication::activeModalWidget())) {
                obert = true;
                accio(w);
            } else if (QWidget* m = QApplication::activeModalWidget()) {
                m->close();
            }
        });
        t.start(0);
        clicar(boto);
        return obert;
    }

    // A page's edit of that name: its text selected, erased and typed over, as
    // a user types it.
    static void teclejar(TReg* p, const char* nom, const QString& text) {
        auto* e = control<QLineEdit>(p, nom);
        ASSERT_NE(e, nullptr) << nom;
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }

    // The first column of the first row a query answers, as a whole number.
    int enter(const QString& sql) const { return files(sql).value(0).toInt(); }

    TContextQuadrant quadrant_;
    TContextQuadrant* anteriorQuadrant_ = nullptr;

private:
    bool recerca_ = false, model_ = false;
};
