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
#include <algorithm>
#include <functional>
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
    // The chooser from the list's column button: the action runs once it is
    // up; whether it came up.
    static bool ambSelector(TRegistre* r, const std::function<void(TColumnes*)>& accio) {
        bool vist = false;
        auto* t = new QTimer;
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, [&vist, &accio, t] {
            auto* d = qobject_cast<TColumnes*>(QApplication::activeModalWidget());
            if (!d) return;
            t->stop();
            t->deleteLater();
            vist = true;
            accio(d);
        });
        t->start();
        QTest::mouseClick(r->BotoAjust, Qt::LeftButton);
        usuari::Bucle();
        return vist;
    }
};

// Every list the toolbar opens: its chooser lists the columns the list
// shows; the default layout lists the list's shipped columns, all shown, in
// their order and widths, and Aceptar gives them to the list's tree.
TEST_P(ColumnesDesDeLlistes, ElDissenyPerDefecteSonLesColumnesDeLaLlista) {
    QList<int> moduls;
    for (int m : QList<int>{3028} + menus::ModulsBotonsRapids(true))
        if (marc_->Menus().Boto(QStringLiteral("BotoRapid_%1").arg(m))) moduls << m;
    ASSERT_TRUE(moduls.contains(30));
    for (const int modul : moduls) {
        SCOPED_TRACE(modul);
        TRegistre* r = usuari::Llista(*marc_, modul);
        ASSERT_NE(r, nullptr);
        const QList<Columna> esperades = columnesDesades(modul, *r->Arbre);
        ASSERT_GE(esperades.size(), 3);
        const QList<TEntradaColumna> mostrades = LlegirTextColumnes(TextColumnesArbre(*r->Arbre));

        // The chooser, once it is up: the columns it lists, the default
        // layout, then Aceptar.
        QStringList titols;
        QList<TEntradaColumna> obertes, files;
        p_->ui.missatges.clear();
        ASSERT_TRUE(ambSelector(r, [&](TColumnes* d) {
            obertes = LlegirTextColumnes(d->TextGraella());
            for (int f = 1; f <= d->NombreFiles(); ++f)
                EXPECT_FALSE(d->Graella->cell(TColumnes::ColTitol, f).isEmpty()) << f;
            QTest::mouseClick(d->BotoDefecte, Qt::LeftButton);
            files = LlegirTextColumnes(d->TextGraella());
            for (int f = 1; f <= d->NombreFiles(); ++f) titols << d->Graella->cell(TColumnes::ColTitol, f);
            DesarPantalla(*d, QStringLiteral("columnes-defecte-%1").arg(modul));
            QTest::mouseClick(d->BotoAcceptar, Qt::LeftButton);
            // Refused (no column shown): the test goes on without it.
            if (d->isVisible()) d->reject();
        }));
        EXPECT_TRUE(p_->ui.missatges.isEmpty()) << enText(p_->ui.missatges.join('|'));

        EXPECT_GE(obertes.size(), esperades.size());
        EXPECT_EQ(obertes, mostrades);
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

// A column kept out of sight at width 0 (the shifts' sort key) stays so
// when the chooser stores the layout ("Guardar la disposición") and the
// program, started again, reads it back.
TEST_P(ColumnesDesDeLlistes, UnaColumnaAmagadaDesadaSegueixAmagada) {
    const auto seccioClau = [](const TArbreLlista& arbre, int id) {
        for (int s = 1; s < arbre.NombreSeccions(); ++s)
            if (const TColumnaArbre* c = arbre.Columna(s); c && c->ColId > 0 && (id ? c->ColId == id : c->Ample == 0))
                return s;
        return -1;
    };
    TRegistre* r = usuari::Llista(*marc_, 3105);
    ASSERT_NE(r, nullptr);
    const int seccio = seccioClau(*r->Arbre, 0);
    ASSERT_GT(seccio, 0);
    const int id = r->Arbre->Columna(seccio)->ColId;
    ASSERT_EQ(r->Arbre->columnWidth(seccio), 0);

    ASSERT_TRUE(ambSelector(r, [](TColumnes* d) {
        QTest::mouseClick(d->CheckSalvar, Qt::LeftButton);
        DesarPantalla(*d, QStringLiteral("columnes-clau-desar"));
        QTest::mouseClick(d->BotoAcceptar, Qt::LeftButton);
        if (d->isVisible()) d->reject();
    }));
    QSqlQuery q(connexio_->bd());
    ASSERT_TRUE(q.exec("SELECT CfgExtTxt FROM cfgext WHERE CfgExtId = 3105 AND CfgExtAcc = 'Cols%'"));
    ASSERT_TRUE(q.next());
    const QList<TEntradaColumna> desades = LlegirTextColumnes(q.value(0).toString());
    const auto e = std::find_if(desades.cbegin(), desades.cend(), [id](const TEntradaColumna& c) { return c.id == id; });
    ASSERT_NE(e, desades.cend()) << enText(q.value(0).toString());
    EXPECT_EQ(e->ample, 0) << enText(q.value(0).toString());

    // Started again: the list takes the stored layout.
    programa_.reset();
    programa_ = std::make_unique<ProgramaEnMarxa>(p_->opcions());
    marc_ = programa_->marc.get();
    ASSERT_TRUE(marc_->Iniciat());
    marc_->show();
    QApplication::processEvents();
    r = usuari::Llista(*marc_, 3105);
    ASSERT_NE(r, nullptr);
    const int despres = seccioClau(*r->Arbre, id);
    ASSERT_GT(despres, 0);
    EXPECT_EQ(r->Arbre->columnWidth(despres), 0);
    DesarPantalla(*r, QStringLiteral("columnes-clau-rellegida"));
}

INSTANTIATE_TEST_SUITE_P(Bd, ColumnesDesDeLlistes, testing::Values(int(BD_SQLITE), int(BD_MYSQL)),
                         testdb::kindName);

}  // namespace
