// Saving a new shift with 8 work and 8 rest slots through its card: the
// shift's row, 16 interval records, their links, the class link and the
// shift's own rotation as one change, then the roster model's reload of the
// shift. Goal: under 100 ms. On SQLite and, when the MORV_TEST_MYSQL_*
// variables name a server, on MariaDB; the first save in this process is
// measured apart (cold).
#include "common/ConnexioBD.h"
#include "controls/Dates.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/TaulaCfg.h"
#include "pages/RegTorn01.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"
#include "roster/Grups.h"
#include "roster/ServeiRegistres.h"
#include "support/BaseProva.h"
#include "support/UiRegistrada.h"
#include "DuesBases.h"
#include "MarcFitxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <benchmark/benchmark.h>

namespace {

// The setup for one database, kept alive across all the saves measured on it. Members are
// destroyed in reverse order, so grups goes before the servei it was given, and both go before
// marc and base.
struct Base {
    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
    std::unique_ptr<TServeiRegistres> servei;
    std::unique_ptr<TGrups> grups;
    testdb::UiRegistrada ui{1};
    // Grows by one for each card filled in, so every shift saved gets a name and short name of its
    // own: "Banc 1" and "B1", then "Banc 2" and "B2".
    int comptador = 0;
};

std::unique_ptr<Base> preparar(int tipus) {
    auto b = std::make_unique<Base>();
    b->base = std::make_unique<testdb::BaseProva>(tipus, QStringList());
    // A null result stands for a database that can't be used; desar turns it into a skipped case.
    if (!b->base->ok()) return nullptr;
    if (!banc::PrepararMarcFitxes(b->marc, *b->base)) return nullptr;
    b->servei = std::make_unique<TServeiRegistres>(b->marc.detReg.get(), b->marc.connexio.get());
    b->grups = std::make_unique<TGrups>(2, QString(), DataHoraLocal(), b->marc.literals.get(), b->servei.get());
    b->marc.grups = b->grups.get();
    for (int m : {3105, 3106, 3223, 3224})
        if (!b->marc.memoria->modulsHabilitats.contains(m)) b->marc.memoria->modulsHabilitats << m;
    // The context keeps company with a plain pointer into the Base, which stays valid when the
    // unique_ptr is moved because the Base itself is on the heap.
    b->marc.posarUi(&b->ui);
    return b;
}

// The day is the zero date of Delphi's TDateTime, so only the time of day counts. minuts must stay
// within 0 to 1439, or QTime is invalid.
TDateTime hora(int minuts) { return DataHora(QDate(1899, 12, 30), QTime(minuts / 60, minuts % 60)); }

// A new shift's card with 8 work slots of an hour, half an hour apart from
// 06:00, each with a 10-minute break.
TDetallRegistre* nouTorn(Base& b) {
    TObrirDetall o;
    o.estructura = 3105;
    o.mode = 1;
    o.tipus = 4;
    // The cards already open are noted first, so that the new one can be told apart afterwards as
    // the one not in this list.
    const QList<TDetallRegistre*> abans = FitxesObertes();
    ObrirDetallRegistre(o);
    TDetallRegistre* f = nullptr;
    for (TDetallRegistre* g : FitxesObertes())
        if (!abans.contains(g)) f = g;
    if (!f) return nullptr;
    TRegTorn01* p = nullptr;
    for (TReg* r : f->Pagines())
        if (auto* t = dynamic_cast<TRegTorn01*>(r)) p = t;
    if (!p) return nullptr;
    const int n = ++b.comptador;
    p->findChild<QLineEdit*>(QStringLiteral("EditNom"))->setText(QStringLiteral("Banc %1").arg(n));
    p->findChild<QLineEdit*>(QStringLiteral("EditAlt"))->setText(QStringLiteral("B%1").arg(n));
    for (const char* nom : {"RBHorPar", "CheckAvan", "RBTre"}) {
        auto* boto = p->findChild<QAbstractButton*>(QLatin1String(nom));
        boto->setChecked(true);
        // setChecked() doesn't emit clicked(), so it is emitted by hand for whatever listens to
        // the click.
        emit boto->clicked(true);
    }
    // Slots 1 to 8 of both kinds are filled below, so two work slots and one rest slot must
    // already be there at this point.
    for (int i = 0; i < 6; ++i) p->AfegirSlot(true);
    for (int i = 0; i < 7; ++i) p->AfegirSlot(false);
    for (int i = 1; i <= 8; ++i) {
        // Slot 1 starts at 360, giving work 06:00-07:00 and rest 06:20-06:30; slot 8 starts at
        // 990, giving 16:30-17:30 and 16:50-17:00, so none crosses midnight.
        const int inici = 6 * 60 + (i - 1) * 90;
        p->Selector(true, i, true)->setValor(hora(inici));
        p->Selector(true, i, false)->setValor(hora(inici + 60));
        p->Selector(false, i, true)->setValor(hora(inici + 20));
        p->Selector(false, i, false)->setValor(hora(inici + 30));
    }
    p->CalcularHores();
    return f;
}

void tancar(TDetallRegistre* f) {
    QPointer<TDetallRegistre> g(f);
    f->SetSenseConfirmar(true);
    f->close();
    // No event loop runs between saves, so pending deleteLater() deletions are carried out here; f
    // must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void desar(benchmark::State& estat, Base* b) {
    if (!b) {
        estat.SkipWithError("no database");
        return;
    }
    instalarMarc(&b->marc);
    for (auto _ : estat) {
        // Only the save click is timed; opening, filling and closing the card are left out.
        estat.PauseTiming();
        TDetallRegistre* f = nouTorn(*b);
        if (!f) {
            estat.SkipWithError("no card");
            return;
        }
        // Messages from opening the card are dropped, because any message present after the click
        // counts as a failed save.
        b->ui.missatges.clear();
        estat.ResumeTiming();
        f->BotoSalvarClick();
        estat.PauseTiming();
        const bool desat = b->ui.missatges.isEmpty();
        tancar(f);
        // The clock must be running again before the next pass, which begins by pausing it.
        estat.ResumeTiming();
        if (!desat) {
            estat.SkipWithError(b->ui.missatges.join(QLatin1Char('\n')).toStdString().c_str());
            return;
        }
    }
    estat.SetLabel("goal < 100 ms");
}

void registrar(const char* base, Base* b) {
    banc::RegistrarFredICalent<Base>(base, b, {{"DesarTorn8Mes8Intervals", desar, 10}});
}

std::unique_ptr<Base> sqlite, mariadb;

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is built, since that is when Qt picks its platform plugin; no
    // display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegistrarPagines();
    InstalarFitxes();
    return banc::ExecutarSobreBases(argc, argv, sqlite, mariadb, preparar, registrar);
}
