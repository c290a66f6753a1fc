// The lists the toolbar opens, driven as a user drives them on the shipped
// database (SQLite and MariaDB): the order of their rows after F5, and the
// records a copy made from their row popup writes and shows.
#include "AccionsUsuari.h"
#include "Pantalles.h"
#include "ProgramaObert.h"
#include "browser/ConfirmarLlista.h"
#include "data/Literals.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

class LlistesDeLaBarra : public ProgramaObert {
protected:
    // The modules whose list has a toolbar button.
    QList<int> modulsBarra() const {
        QList<int> r;
        for (int m : QList<int>{3028} + menus::ModulsBotonsRapids(true))
            if (marc_->Menus().Boto(QStringLiteral("BotoRapid_%1").arg(m))) r << m;
        return r;
    }
    QList<int> enters(const QString& sql) const {
        QList<int> r;
        QSqlQuery q(connexio_->bd());
        if (!q.exec(sql)) ADD_FAILURE() << q.lastError().text().toStdString();
        while (q.next()) r << q.value(0).toInt();
        return r;
    }
    int registre(int modul, const QString& nom) const {
        return enters(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=%1 AND RegNom='%2'").arg(modul).arg(nom)).value(0);
    }
    // The record ids of the list in the order its rows show.
    static QList<int> ordre(TRegistre* r) {
        QList<int> ids;
        for (TFila f : r->Arbre->Files()) ids << f->Id;
        return ids;
    }
    static void esperar(TRegistre* r) {
        QTest::qWaitFor([r] { return !(r->Panel() && r->Panel()->Omplint()); });
        usuari::Bucle();
    }
    static QPoint puntFila(TRegistre* r, int id) {
        const TFila f = r->Arbre->TrobarId(id);
        return f ? r->Arbre->visualRect(r->Arbre->model()->indexDe(f)).center() : QPoint(-1, -1);
    }
    // The rows chosen by mouse (a click, then control-clicks), the row popup
    // opened over the last one and its entry clicked; back once the list has
    // its rows again.
    static void popup(TRegistre* r, const QList<int>& ids, QAction* entrada) {
        QWidget* vp = r->Arbre->viewport();
        for (int i = 0; i < ids.size(); ++i) {
            const QPoint p = puntFila(r, ids[i]);
            ASSERT_GE(p.y(), 0) << "no row of " << ids[i];
            QTest::mouseClick(vp, Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier, p);
        }
        const QPoint p = puntFila(r, ids.last());
        QContextMenuEvent menu(QContextMenuEvent::Mouse, p, vp->mapToGlobal(p));
        QApplication::sendEvent(vp, &menu);
        ASSERT_TRUE(r->PopupMenu1->isVisible());
        ASSERT_TRUE(entrada->isVisible());
        QTest::mouseClick(r->PopupMenu1, Qt::LeftButton, Qt::NoModifier, r->PopupMenu1->actionGeometry(entrada).center());
        esperar(r);
    }
    // Copiar from the popup, and "Seleccionar" in its dialog.
    static void copiar(TRegistre* r, const QList<int>& ids, const QString& pantalla) {
        bool dialeg = false;
        auto* t = new QTimer;
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, [t, &dialeg, pantalla] {
            auto* d = qobject_cast<TConfirmarLlista*>(QApplication::activeModalWidget());
            if (!d) return;
            t->stop();
            t->deleteLater();
            dialeg = true;
            QSignalSpy acabada(d, &TConfirmarLlista::accioAcabada);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BotoSel")), Qt::LeftButton);
            EXPECT_TRUE(acabada.count() > 0 || acabada.wait(60000));
            DesarPantalla(*d, pantalla);
            if (d->isVisible()) QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BotoTancar")), Qt::LeftButton);
        });
        t->start();
        popup(r, ids, r->Copiar);
        ASSERT_TRUE(dialeg);
    }
};

// F5 lists the rows again in the order the list first showed them.
TEST_P(LlistesDeLaBarra, F5KeepsTheOrderOfTheFirstOpening) {
    const QList<int> moduls = modulsBarra();
    ASSERT_GE(moduls.size(), 10);
    for (const int modul : moduls) {
        SCOPED_TRACE(modul);
        TRegistre* r = usuari::Llista(*marc_, modul);
        ASSERT_NE(r, nullptr);
        esperar(r);
        const QList<int> abans = ordre(r);
        QTest::keyClick(r->Arbre, Qt::Key_F5);
        esperar(r);
        EXPECT_EQ(ordre(r), abans);
    }
}

// A bulk action that reads a cycle assignment again (its modification date
// changed from the popup) lists the rows in the order the list first showed.
TEST_P(LlistesDeLaBarra, ABulkActionKeepsTheOrderOfTheCycleAssignments) {
    TRegistre* r = usuari::Llista(*marc_, 3219);
    ASSERT_NE(r, nullptr);
    const QList<int> abans = ordre(r);
    ASSERT_GE(abans.size(), 2);
    popup(r, {abans.first()}, r->CanviarDataMod);
    EXPECT_EQ(ordre(r), abans);
}

// A group copied from its list has its name row, as the group it copies.
TEST_P(LlistesDeLaBarra, AGroupCopiedFromItsListHasItsNameRow) {
    const int guardies = registre(3030, QStringLiteral("Guàrdies"));
    ASSERT_GT(guardies, 0);
    const QList<int> abans = enters(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3030"));
    TRegistre* r = usuari::Llista(*marc_, 3030);
    ASSERT_NE(r, nullptr);
    copiar(r, {guardies}, QStringLiteral("llista-grups-copia"));
    QList<int> copies = enters(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3030"));
    for (int id : abans) copies.removeAll(id);
    ASSERT_EQ(copies.size(), 1);
    QSqlQuery q(connexio_->bd());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT GruNom, GruAlt FROM detgru WHERE GruId=%1").arg(copies.first())));
    ASSERT_TRUE(q.next()) << "the copy's name row is written";
    EXPECT_FALSE(q.value(0).toString().isEmpty());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("GU"));
}

// Shifts copied from their list are rows of it at once, and after F5.
TEST_P(LlistesDeLaBarra, ShiftCopiesAreListedAtOnceAndAfterF5) {
    const int tarda = registre(3105, QStringLiteral("Tarda")), nit = registre(3105, QStringLiteral("Nit"));
    ASSERT_GT(tarda, 0);
    ASSERT_GT(nit, 0);
    TRegistre* r = usuari::Llista(*marc_, 3105);
    ASSERT_NE(r, nullptr);
    const int abans = r->NombreFilesReals();
    copiar(r, {tarda, nit}, QStringLiteral("llista-torns-copia"));
    EXPECT_EQ(r->NombreFilesReals(), abans + 2);
    EXPECT_EQ(r->TextEstat(), TextLiteral(26007) + QStringLiteral(" : ") + QString::number(abans + 2));
    QTest::keyClick(r->Arbre, Qt::Key_F5);
    esperar(r);
    EXPECT_EQ(r->NombreFilesReals(), abans + 2);
    DesarPantalla(*r, QStringLiteral("llista-torns-copies"));
}

INSTANTIATE_TEST_SUITE_P(Bd, LlistesDeLaBarra, testing::Values(int(BD_SQLITE), int(BD_MYSQL)), testdb::kindName);

}  // namespace
