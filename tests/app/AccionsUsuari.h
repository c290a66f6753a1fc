#pragma once
// What a user does with the running program, for the window tests: a
// module's list opened from its toolbar button, a row opened with a double
// click, the card a list opens.
#include "app/FinestraMdi.h"
#include "app/Marc.h"
#include "app/MenusMarc.h"
#include "browser/Arbre.h"
#include "browser/ConfirmarLlista.h"
#include "browser/PanelForm0.h"
#include "browser/Registre.h"
#include "records/DetallRegistre.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace usuari {

// What the program's event loop does between two user actions: the posted
// events, and the objects whose deletion was deferred.
inline void Bucle() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The module's list from its toolbar button, once its search has filled it.
inline TRegistre* Llista(TMarc& marc, int modul) {
    QWidget* boto = marc.Menus().Boto(QStringLiteral("BotoRapid_%1").arg(modul));
    if (!boto) return nullptr;
    QTest::mouseClick(boto, Qt::LeftButton);
    TRegistre* r = nullptr;
    QTest::qWaitFor([&] {
        r = qobject_cast<TRegistre*>(marc.Mdi().BuscarFillMDI(500000000 + modul));
        return r && r->Arbre->NombreFiles() > 0 && !(r->Panel() && r->Panel()->Omplint());
    });
    return r;
}

// The card opened since the given ones were.
inline TDetallRegistre* FitxaNova(const QList<TDetallRegistre*>& abans) {
    TDetallRegistre* nova = nullptr;
    QTest::qWaitFor([&] {
        for (TDetallRegistre* f : FitxesObertes())
            if (!abans.contains(f) && f->isVisible()) nova = f;
        return nova != nullptr;
    });
    Bucle();
    return nova;
}

// Double click on the row of the record: the card the list opens.
inline TDetallRegistre* ObrirFila(TRegistre* r, int id) {
    TFila fila = r->Arbre->TrobarId(id);
    if (!fila) return nullptr;
    const QModelIndex index = r->Arbre->model()->indexDe(fila);
    r->Arbre->scrollTo(index);
    const QPoint punt = r->Arbre->visualRect(index).center();
    const QList<TDetallRegistre*> oberts = FitxesObertes();
    QTest::mouseClick(r->Arbre->viewport(), Qt::LeftButton, {}, punt);
    QTest::mouseDClick(r->Arbre->viewport(), Qt::LeftButton, {}, punt);
    return FitxaNova(oberts);
}

// A click on the record's row, its popup (a right click) and the popup's
// entry; in the dialog that opens, Select, and once the action has ended
// the dialog closed when it stays. False when no dialog opened or the
// action did not end.
inline bool AccioFila(TRegistre* r, int id, QAction* entrada) {
    TFila fila = r->Arbre->TrobarId(id);
    if (!fila || !entrada) return false;
    const QModelIndex index = r->Arbre->model()->indexDe(fila);
    r->Arbre->scrollTo(index);
    const QPoint punt = r->Arbre->visualRect(index).center();
    QWidget* vp = r->Arbre->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, punt);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, punt, vp->mapToGlobal(punt));
    QApplication::sendEvent(vp, &menu);
    if (!r->PopupMenu1->isVisible() || !entrada->isVisible()) return false;
    bool acabada = false;
    QTimer rellotge;
    rellotge.setInterval(5);
    QObject::connect(&rellotge, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<TConfirmarLlista*>(w);
            if (!d || !d->isVisible()) continue;
            rellotge.stop();
            QSignalSpy fi(d, &TConfirmarLlista::accioAcabada);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BotoSel")), Qt::LeftButton);
            acabada = fi.count() > 0 || fi.wait(60000);
            if (d->isVisible()) QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BotoTancar")), Qt::LeftButton);
            return;
        }
    });
    rellotge.start();
    QTest::mouseClick(r->PopupMenu1, Qt::LeftButton, {}, r->PopupMenu1->actionGeometry(entrada).center());
    rellotge.stop();
    Bucle();
    return acabada;
}

}  // namespace usuari
