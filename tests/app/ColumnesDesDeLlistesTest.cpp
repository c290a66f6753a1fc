// The column chooser of a module's list reached as a user reaches it: the
// list from the main window's toolbar, the column button of its bottom bar,
// the default-layout button, Aceptar; on the shipped database (SQLite and
// MariaDB).
#include "AccionsUsuari.h"
#include "Pantalles.h"
#include "ProgramaObert.h"
#include "browser/Columnes.h"
#include "controls/Graella.h"
#include "data/Literals.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

std::string enText(const QString& t) { return t.toStdString(); }

class ColumnesDesDeLlistes : public ProgramaObert {
protected:
    // The shipped columns of a module's list that its window has (not those
    // its search panel cannot fill, nor the sort keys, width 0, which are no
    // column to choose): id, caption and width, in their order.
    struct Columna {
        int id;
        QString titol;
        int ample;
    };
    QList<Columna> columnesDesades(int modul, const TArbreLlista& arbre) const {
        QList<int> seccions;
        for (int s = 1; s < arbre.NombreSeccions(); ++s)
            if (const TColumnaArbre* c = arbre.Columna(s)) seccions << c->ColId;
        QList<Columna> r;
        QSqlQuery q(connexio_->bd());
        q.prepare("SELECT ColId, ColCap, ColAmp FROM col WHERE ColFin = ? AND ColStr = ? AND ColAmp > 0 "
                  "ORDER BY ColOrd");
        q.addBindValue(modul);
        q.addBindValue(modul);
        if (!q.exec()) return r;
        while (q.next())
            if (seccions.contains(q.value(0).toInt()))
                r << Columna{q.value(0).toInt(), TextLiteral(q.value(1).toInt()), q.value(2).toInt()};
        return r;
    }

};

// The default layout lists the list's shipped columns, all shown, in their
// order and widths, and Aceptar gives them to the list's tree.
TEST_P(ColumnesDesDeLlistes, ElDissenyPerDefecteSonLesColumnesDeLaLlista) {
    for (const int modul : {3028, 3002, 3105, 3219, 3224}) {
        SCOPED_TRACE(modul);
        TRegistre* r = usuari::Llista(*marc_, modul);
        ASSERT_NE(r, nullptr);
        const QList<Columna> esperades = columnesDesades(modul, *r->Arbre);
        ASSERT_GE(esperades.size(), 3);

        // The chooser, once it is up: the default layout, then Aceptar.
        QStringList titols;
        QList<TEntradaColumna> files;
        bool vist = false;
        auto* t = new QTimer;
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, [&, t] {
            auto* d = qobject_cast<TColumnes*>(QApplication::activeModalWidget());
            if (!d) return;
            t->stop();
            t->deleteLater();
            vist = true;
            QTest::mouseClick(d->BotoDefecte, Qt::LeftButton);
            files = LlegirTextColumnes(d->TextGraella());
            for (int f = 1; f <= d->NombreFiles(); ++f) titols << d->Graella->cell(TColumnes::ColTitol, f);
            DesarPantalla(*d, QStringLiteral("columnes-defecte-%1").arg(modul));
            QTest::mouseClick(d->BotoAcceptar, Qt::LeftButton);
            // Refused (no column shown): the test goes on without it.
            if (d->isVisible()) d->reject();
        });
        t->start();
        p_->ui.missatges.clear();
        QTest::mouseClick(r->BotoAjust, Qt::LeftButton);
        usuari::Bucle();
        ASSERT_TRUE(vist);
        EXPECT_TRUE(p_->ui.missatges.isEmpty()) << enText(p_->ui.missatges.join('|'));

        ASSERT_EQ(files.size(), esperades.size());
        for (int i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i], (TEntradaColumna{esperades[i].id, 1, i + 1, esperades[i].ample})) << i;
            EXPECT_EQ(titols.value(i), esperades[i].titol) << i;
        }
        // The tree shows them so, in front of any sort key.
        const QList<TEntradaColumna> arbre = LlegirTextColumnes(TextColumnesArbre(*r->Arbre));
        ASSERT_GE(arbre.size(), files.size());
        EXPECT_EQ(arbre.mid(0, files.size()), files);
        DesarPantalla(*r, QStringLiteral("columnes-defecte-llista-%1").arg(modul));
    }
}

INSTANTIATE_TEST_SUITE_P(Bd, ColumnesDesDeLlistes, testing::Values(int(BD_SQLITE), int(BD_MYSQL)),
                         testdb::kindName);

}  // namespace
