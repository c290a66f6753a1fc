// A save that meets another workstation's long change (it holds the write
// turn): the program's wait window says so after the first try, the windows
// repaint and the timers run while it waits, and the save goes through once
// the other workstation lets go; stopping the wait saves nothing. The main
// program on MariaDB, offscreen.
#include "ProgramaProva.h"

#include "app/InterficiePrograma.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/Literals.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace {

const QString kTornEspera = QStringLiteral("CONCAT('morvalitren_num_', MD5(COALESCE(DATABASE(), '')))");

TEST(EsperaTorn, TheSaveWaitsInTheOpenAndGoesThroughOnceTheTurnIsFree) {
    MORV_REQUIRE_MARIADB();
    ProgramaProva p(BD_MYSQL);
    ASSERT_TRUE(p.ok()) << p.error().toStdString();
    p.preparar("BDZeos");
    TOpcionsMarc o = p.opcions();
    o.ui = nullptr;  // the program's own windows
    TMarc marc(o);
    ASSERT_TRUE(marc.Iniciat()) << p.ui.missatges.join('|').toStdString();
    marc.show();
    QApplication::setActiveWindow(&marc);
    QApplication::processEvents();
    // The wait window, while the program shows it.
    const auto formEspera = []() -> TFormEspera* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TFormEspera*>(w); f && f->isVisible()) return f;
        return nullptr;
    };
    auto propia = p.connectar();
    const auto calendaris = [&] {
        QSqlQuery q(propia->bd());
        return q.exec("SELECT COUNT(*) FROM detcal WHERE CalNom='Espera'") && q.next() ? q.value(0).toInt()
                                                                                                   : -1;
    };

    for (const bool aturar : {false, true}) {
        SCOPED_TRACE(aturar ? "stopped by the user" : "the turn let go");
        // The other workstation holds the turn until told to let it go.
        std::atomic<int> pres{0};
        std::atomic<bool> alliberar{false};
        std::unique_ptr<QThread> altra(QThread::create([&] {
            auto c = p.connectar();
            QSqlQuery q(c->bd());
            pres = q.exec("SELECT GET_LOCK(" + kTornEspera + ", 5)") && q.next() && q.value(0).toInt() == 1 ? 1 : -1;
            for (int i = 0; i < 3000 && pres == 1 && !alliberar; ++i) QThread::msleep(10);
            q.exec("SELECT RELEASE_LOCK(" + kTornEspera + ")");
        }));
        altra->start();
        while (pres == 0) QThread::msleep(5);
        ASSERT_EQ(pres, 1);

        // A timer of the program's: it keeps firing while the save waits.
        int tics = 0;
        QString text;
        QTimer rellotge;
        QObject::connect(&rellotge, &QTimer::timeout, [&] {
            TFormEspera* w = formEspera();
            if (!w) return;
            if (++tics == 1) {
                text = w->findChild<QLabel*>("EtiqEspera")->text();
                // The main window with the wait window where it shows.
                QPixmap pantalla = marc.grab();
                QPainter pintor(&pantalla);
                pintor.drawPixmap(marc.mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
                pintor.end();
                QDir().mkpath(MORV_SCREENS);
                pantalla.save(QStringLiteral(MORV_SCREENS "/espera_torn%1.png").arg(aturar ? "_aturar" : ""));
            }
            if (tics == 5) {
                if (aturar)
                    QTest::mouseClick(w->findChild<QPushButton*>("BotoAturar"), Qt::LeftButton);
                else
                    alliberar = true;
            }
        });
        rellotge.start(20);
        const int cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
        const int abans = calendaris();
        QStringList valors{"CalNom=Espera"};
        const int id = marc.context().detReg->CrearRegistreComplet(3034, valors, nullptr);
        rellotge.stop();
        alliberar = true;
        altra->wait();

        EXPECT_EQ(text.toStdString(), TextLiteral(37356).toStdString());
        EXPECT_FALSE(text.isEmpty());
        EXPECT_GE(tics, 5) << "the timer ran while the save waited";
        EXPECT_EQ(id > 0, !aturar);
        EXPECT_EQ(calendaris(), abans + (aturar ? 0 : 1));
        EXPECT_EQ(formEspera(), nullptr) << "the wait window is gone";
        EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1, cursor)
            << "the cursor as it was";
    }
}

// The wait window sits over the main window; when it goes before the wait
// ends (with its window), the end of the wait still gives the cursor back.
TEST(EsperaTorn, TheCursorComesBackWhenTheWaitWindowWentFirst) {
    auto* finestra = new QWidget;
    TInterficiePrograma ui(finestra);
    const int cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
    ui.espera(QStringLiteral("Esperant"));
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_TRUE(finestra->findChild<TFormEspera*>()) << "over the main window";
    delete finestra;
    ui.espera(QString());
    EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1, cursor);
}

}  // namespace
