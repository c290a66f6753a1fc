// The links page on a calendar's card: one numbered block per link type of
// the main page, blocks in the order numbers' numeric order, block numbers
// as wide as the count's digits, the page and the main page's entries kept
// in step (rows filled, added, emptied and renumbered; the main page told of
// every change), refusals of the calendar links page, the row's button
// (chooser in change mode), and the codes' order.

#include "RotacioCalendariProva.h"

#include "../records/LlistesMudes.h"

#include "controls/Graella.h"
#include "data/Col.h"
#include "data/Literals.h"
#include "data/NumeracioRegistres.h"
#include "data/VinclesRelacio.h"
#include "pages/RegCalendari01.h"
#include "pages/RegVinclesCal01.h"
#include "records/DetallRegistre.h"
#include "records/ServeisLlistes.h"
#include "roster/Calendari.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

TEST(VinclesBlocs, NumbersAsWideAsTheCountsDigits) {
    struct Cas {
        int numero, nombre;
        const char* text;
    } casos[] = {
        {1, 1, "1 A"}, {9, 9, "9 A"}, {1, 10, "01 A"}, {10, 10, "10 A"}, {7, 25, "07 A"},
        {25, 25, "25 A"}, {3, 99, "03 A"}, {3, 100, "003 A"}, {120, 120, "120 A"},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(TRegVincles01::TextBloc(c.numero, c.nombre, QStringLiteral("A")), QString::fromLatin1(c.text))
            << c.numero << "/" << c.nombre;
}

TEST(VinclesBlocs, CodesSortByBaseThenNumber) {
    struct Cas {
        const char *a, *b;
        int signe;
    } casos[] = {
        {"12/2022", "7/2023", -1}, {"3/2023", "7/2023", -1}, {"7/2023", "7/2023", 0}, {"10", "9", 1},
        {"7", "7/0", 0},           {"x/2023", "1/2023", -1}, {"5/y", "1/1", -1},     {"", "1", -1},
    };
    for (const Cas& c : casos) {
        const int r = TRegVincles01::CompararCodis(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.signe) << c.a << " " << c.b;
    }
}

// The calendar page, keeping what the links page tells it.
class CalendariEspia : public TRegCalendari01 {
public:
    using TRegCalendari01::TRegCalendari01;
    void VinclesModificats(int clau, const QList<int>& trets, const QList<int>& afegits) override {
        avisos << Avis{clau, trets, afegits};
        TRegCalendari01::VinclesModificats(clau, trets, afegits);
    }
    struct Avis {
        int clau;
        QList<int> trets, afegits;
        bool operator==(const Avis&) const = default;
    };
    QList<Avis> avisos;
};

// The record lists as far as a chooser goes: it answers the ids given.
class TriaFixa : public TLlistesMudes {
public:
    int ObrirRegistre(const TPeticioLlista& p) override {
        ++obertures;
        if (p.ids) *p.ids = tria;
        return 1;
    }
    QList<int> tria;
    int obertures = 0;
};

class PaginaVincles : public ProvaRotacioCalendari {
protected:
    void SetUp() override {
        ProvaRotacioCalendari::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        registrarClasse(QStringLiteral("TRegCalendari01"), [](TFormSheet*) -> TChildForm* {
            auto* p = new CalendariEspia;
            p->FormCreate();
            return p;
        });
        anteriors_ = posarServeisLlistes(&tria_);
    }
    void TearDown() override {
        posarServeisLlistes(anteriors_);
        ProvaRotacioCalendari::TearDown();
    }
    TRegVinclesCal01* obrirVincles(TDetallRegistre*& f, int id, int mode = 0) {
        f = obrir(id, ModulCalendaris, mode);
        if (!f) return nullptr;
        espia_ = dynamic_cast<CalendariEspia*>(pagina(f, "TRegCalendari01"));
        auto* p = dynamic_cast<TRegVinclesCal01*>(pagina(f, "TRegVinclesCal01"));
        if (p && p->Ordenats().isEmpty()) p->CarregarRegistre();
        return p;
    }
    static DefRelacio* descriptor(TRegVincles01* p, int clau) {
        for (DefRelacio* r : p->Ordenats())
            if (r->XfiId == clau) return r;
        return nullptr;
    }
    // The block's link rows: linked id (0 empty), number text, code, name.
    static QStringList bloc(TRegVincles01* p, int clau) {
        QStringList r;
        const QList<int> files = p->FilesBloc(descriptor(p, clau));
        for (int k = 1; k < files.size(); ++k) {
            const int f = files[k];
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(p->IdFila(f))
                     .arg(p->Graella->cell(TRegVincles01::ColDescriptor, f), p->Graella->cell(TRegVincles01::ColCodi, f),
                          p->Graella->cell(TRegVincles01::ColDescripcio, f));
        }
        return r;
    }
    static QString fila(int id, int n, const QString& nom) {
        return QStringLiteral("%1|%2|%3|%4").arg(id).arg(n).arg(CodiRegistre(id, false), nom);
    }

    TriaFixa tria_;
    TServeisLlistes* anteriors_ = nullptr;
    CalendariEspia* espia_ = nullptr;
};
MORV_PROVA_FITXA(PaginaVincles);

TEST_P(PaginaVincles, OneNumberedBlockPerLinkTypeWithTheLinkedCalendars) {
    TDetallRegistre* f = nullptr;
    TRegVinclesCal01* p = obrirVincles(f, rotcal::AmbFestes);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(espia_, nullptr);
    EXPECT_EQ(f->Pagines().size(), 2);
    // The links are the main page's descriptors, not copies.
    ASSERT_NE(descriptor(p, VincleCalendariInclos), nullptr);
    EXPECT_EQ(descriptor(p, VincleCalendariInclos), espia_->DescriptorVincle(VincleCalendariInclos));
    ASSERT_NE(descriptor(p, VincleCalendariExclos), nullptr);
    const int nombre = int(p->Ordenats().size());
    for (int i = 0; i < nombre; ++i) {
        const QList<int> files = p->FilesBloc(p->Ordenats()[i]);
        ASSERT_GE(files.size(), 2);
        EXPECT_EQ(p->IdFila(files[0]), -1);
        EXPECT_EQ(p->Graella->cell(TRegVincles01::ColBloc, files[0]),
                  TRegVincles01::TextBloc(i + 1, nombre, p->Ordenats()[i]->Titol));
        // Only link rows carry the button.
        EXPECT_EQ(p->Graella->cellWidget(files[0], TRegVincles01::ColId), nullptr);
        EXPECT_NE(p->Graella->cellWidget(files[1], TRegVincles01::ColId), nullptr);
        if (i > 0) EXPECT_LE(p->Ordenats()[i - 1]->XfiOrd, p->Ordenats()[i]->XfiOrd);
    }
    // The title rows carry the column titles of the calendar page.
    const int titol = p->FilesBloc(descriptor(p, VincleCalendariInclos)).first();
    EXPECT_EQ(p->Graella->cell(TRegVincles01::ColId, titol), TextLiteral(6001));
    EXPECT_EQ(p->Graella->cell(TRegVincles01::ColCodi, titol), TextLiteral(34001));
    EXPECT_EQ(p->Graella->cell(TRegVincles01::ColDescripcio, titol), TextLiteral(9014));
    EXPECT_EQ(bloc(p, VincleCalendariInclos), QStringList{fila(rotcal::Festes, 1, QStringLiteral("Festes"))});
    EXPECT_EQ(bloc(p, VincleCalendariExclos), QStringList{QStringLiteral("0|1||")});
    f->show();
    if (auto* pagines = p->PaginesHoste) pagines->setCurrentWidget(p->FullaPagina);
    DesarPantalla(f, QStringLiteral("PaginaVinclesCal"));

    // Order numbers compare as numbers: 100000 after 99999, -5 before 3.
    descriptor(p, VincleCalendariInclos)->XfiOrd = 100000;
    descriptor(p, VincleCalendariExclos)->XfiOrd = 99999;
    p->CarregarRegistre();
    QList<int> claus;
    for (const DefRelacio* r : p->Ordenats()) claus << r->XfiId;
    EXPECT_LT(claus.indexOf(VincleCalendariExclos), claus.indexOf(VincleCalendariInclos));
    descriptor(p, VincleCalendariInclos)->XfiOrd = -5;
    descriptor(p, VincleCalendariExclos)->XfiOrd = 3;
    p->CarregarRegistre();
    claus.clear();
    for (const DefRelacio* r : p->Ordenats()) claus << r->XfiId;
    EXPECT_LT(claus.indexOf(VincleCalendariInclos), claus.indexOf(VincleCalendariExclos));
    EXPECT_EQ(bloc(p, VincleCalendariInclos), QStringList{fila(rotcal::Festes, 1, QStringLiteral("Festes"))});
}

TEST_P(PaginaVincles, TheBasePageDescribesEachLinkFromItsTable) {
    // The base links page in the calendar links page's place.
    registrarClasse(QStringLiteral("TRegVinclesCal01"), [](TFormSheet*) -> TChildForm* {
        auto* p = new TRegVincles01;
        p->FormCreate();
        return p;
    });
    TDetallRegistre* f = obrir(rotcal::AmbFestes, ModulCalendaris);
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegVincles01*>(pagina(f, "TRegVincles01"));
    ASSERT_NE(p, nullptr);
    if (p->Ordenats().isEmpty()) p->CarregarRegistre();
    EXPECT_EQ(p->Graella->cell(TRegVincles01::ColId, 0), TextLiteral(6001));
    EXPECT_EQ(p->Graella->cell(TRegVincles01::ColCodi, 0), TextLiteral(34001));
    EXPECT_EQ(p->Graella->cell(TRegVincles01::ColDescripcio, 0), TextLiteral(28250));
    // The title rows hold no column titles here; the linked calendar's name
    // comes from its own row.
    const QList<int> files = p->FilesBloc(descriptor(p, VincleCalendariInclos));
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(p->Graella->cell(TRegVincles01::ColCodi, files[0]).isEmpty());
    EXPECT_EQ(bloc(p, VincleCalendariInclos), QStringList{fila(rotcal::Festes, 1, QStringLiteral("Festes"))});
    EXPECT_TRUE(p->RebuigVincle(VincleCalendariExclos, rotcal::Festes).isEmpty());
    // Without a literal, the first column of the calendars' list window
    // describes the record, whatever column that is: here its number.
    exec({QStringLiteral("UPDATE col SET ColOrd = 0 WHERE ColFin = %1 AND ColCam = 'RegNum'").arg(ModulCalendaris)});
    auto col = std::make_unique<TCol>();
    ASSERT_TRUE(CarregarCol(*marc_.connexio, *col));
    marc_.col = std::move(col);
    p->CarregarRegistre();
    const QString numero = this->files(QStringLiteral("SELECT RegNum FROM reg WHERE RegId = %1").arg(rotcal::Festes)).value(0);
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(bloc(p, VincleCalendariInclos), QStringList{fila(rotcal::Festes, 1, numero)});
}

TEST_P(PaginaVincles, ThePageAndTheMainPageStayInStep) {
    TDetallRegistre* f = nullptr;
    TRegVinclesCal01* p = obrirVincles(f, rotcal::AmbFestes);
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    ASSERT_EQ(p->Element->Mode, 2);
    DefRelacio* exclosos = descriptor(p, VincleCalendariExclos);
    DefRelacio* inclosos = descriptor(p, VincleCalendariInclos);
    espia_->avisos.clear();

    // Added to an empty block: its empty row is filled.
    espia_->AfegirVincle(VincleCalendariExclos, rotcal::Feiners);
    p->SincronitzarVincle(exclosos, true);
    EXPECT_EQ(bloc(p, VincleCalendariExclos), QStringList{fila(rotcal::Feiners, 1, QStringLiteral("Feiners"))});
    ASSERT_EQ(espia_->avisos.size(), 1);
    EXPECT_EQ(espia_->avisos[0], (CalendariEspia::Avis{VincleCalendariExclos, {}, {rotcal::Feiners}}));

    // A second link gets a row of its own below, numbered 2.
    espia_->AfegirVincle(VincleCalendariInclos, rotcal::Mati);  // not a calendar: no name, still a row
    p->SincronitzarVincle(inclosos, true);
    const QStringList dos = bloc(p, VincleCalendariInclos);
    ASSERT_EQ(dos.size(), 2);
    EXPECT_EQ(dos[0], fila(rotcal::Festes, 1, QStringLiteral("Festes")));
    EXPECT_TRUE(dos[1].startsWith(QStringLiteral("%1|2|").arg(rotcal::Mati))) << dos[1].toStdString();
    EXPECT_NE(p->Graella->cellWidget(p->FilesBloc(inclosos).last(), TRegVincles01::ColId), nullptr);

    // Removing the first renumbers the other.
    espia_->EliminarVincle(VincleCalendariInclos, rotcal::Festes);
    p->SincronitzarVincle(inclosos, true);
    ASSERT_EQ(bloc(p, VincleCalendariInclos).size(), 1);
    EXPECT_TRUE(bloc(p, VincleCalendariInclos)[0].startsWith(QStringLiteral("%1|1|").arg(rotcal::Mati)));
    EXPECT_EQ(espia_->avisos.last(), (CalendariEspia::Avis{VincleCalendariInclos, {rotcal::Festes}, {}}));

    // Removing the only link leaves one empty row.
    espia_->EliminarVincle(VincleCalendariInclos, rotcal::Mati);
    p->SincronitzarVincle(inclosos, true);
    EXPECT_EQ(bloc(p, VincleCalendariInclos), QStringList{QStringLiteral("0|1||")});
    // Nothing changed: the main page hears nothing.
    const qsizetype avisos = espia_->avisos.size();
    p->SincronitzarVincle(inclosos, true);
    EXPECT_EQ(espia_->avisos.size(), avisos);

    // The row's button in change mode: the chooser's answer reaches both pages.
    tria_.tria = {rotcal::Festes};
    const int filaBoto = p->FilesBloc(inclosos).last();
    qobject_cast<QToolButton*>(p->Graella->cellWidget(filaBoto, TRegVincles01::ColId))->click();
    EXPECT_EQ(tria_.obertures, 1);
    EXPECT_EQ(bloc(p, VincleCalendariInclos), QStringList{fila(rotcal::Festes, 1, QStringLiteral("Festes"))});
    EXPECT_EQ(espia_->LlistaVincles(VincleCalendariInclos), QList<int>{rotcal::Festes});
    EXPECT_EQ(espia_->avisos.last(), (CalendariEspia::Avis{VincleCalendariInclos, {}, {rotcal::Festes}}));
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();

    // Saved: the links written are the ones shown.
    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(files(QStringLiteral("SELECT XnoXfi, XnoDst FROM xno WHERE XnoOri = %1 AND XnoEst = 0 AND XnoXfi IN "
                                   "(3057, 3058) ORDER BY XnoXfi")
                        .arg(rotcal::AmbFestes)),
              (QStringList{QStringLiteral("3057|%1").arg(rotcal::Feiners), QStringLiteral("3058|%1").arg(rotcal::Festes)}));
}

TEST_P(PaginaVincles, RefusedCalendarsNeverReachTheGrid) {
    TDetallRegistre* f = nullptr;
    TRegVinclesCal01* p = obrirVincles(f, rotcal::AmbFestes);
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    // Festes is included already: excluding it is refused, and so is this calendar itself.
    tria_.tria = {rotcal::Festes};
    DefRelacio* exclosos = descriptor(p, VincleCalendariExclos);
    ui_.missatges.clear();
    p->GraellaButtonClick(p->FilesBloc(exclosos).last());
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(30311)});
    EXPECT_EQ(bloc(p, VincleCalendariExclos), QStringList{QStringLiteral("0|1||")});
    EXPECT_TRUE(espia_->LlistaVincles(VincleCalendariExclos).isEmpty());
    ui_.missatges.clear();
    tria_.tria = {rotcal::AmbFestes, rotcal::Feiners};
    p->GraellaButtonClick(p->FilesBloc(exclosos).last());
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(30310)});
    EXPECT_EQ(bloc(p, VincleCalendariExclos), QStringList{fila(rotcal::Feiners, 1, QStringLiteral("Feiners"))});
    EXPECT_EQ(espia_->LlistaVincles(VincleCalendariExclos), QList<int>{rotcal::Feiners});
    tancarFitxes();

    // On Festes' card: Amb festes includes Festes, so Festes may not include it.
    p = obrirVincles(f, rotcal::Festes);
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    tria_.tria = {rotcal::AmbFestes};
    ui_.missatges.clear();
    p->GraellaButtonClick(p->FilesBloc(descriptor(p, VincleCalendariInclos)).last());
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(30310)});
    EXPECT_EQ(bloc(p, VincleCalendariInclos), QStringList{QStringLiteral("0|1||")});
}

TEST_P(PaginaVincles, InViewModeTheButtonOpensTheLinkedRecord) {
    TDetallRegistre* f = nullptr;
    TRegVinclesCal01* p = obrirVincles(f, rotcal::AmbFestes);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 0);
    // No chooser: the linked calendar opens in a card of its own (modal,
    // closed as soon as it shows).
    int obertes = 0;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&t, &obertes] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TDetallRegistre*>(w); d && d->isModal() && d->isVisible()) {
                ++obertes;
                t.stop();
                d->close();
                return;
            }
    });
    t.start();
    const int fila = p->FilesBloc(descriptor(p, VincleCalendariInclos)).last();
    p->GraellaButtonClick(fila);
    t.stop();
    EXPECT_EQ(obertes, 1);
    EXPECT_EQ(tria_.obertures, 0);
}

}  // namespace
