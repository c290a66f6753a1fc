// Saving a record of the record tests' page (TRegProva01) with 1,000 entries
// in one link descriptor: master row, detail row and the links, one change;
// on SQLite and, when the MORV_TEST_MYSQL_* variables name a server, on
// MariaDB. The first save in this process is measured apart (cold).
#include "common/ConnexioBD.h"
#include "controls/Contenidors.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/RegistreReg.h"
#include "data/TaulaCfg.h"
#include "data/VinclesRelacio.h"
#include "records/ChildForm.h"
#include "records/RegExt.h"
#include "records/RegProva01.h"
#include "support/BaseProva.h"
#include "DuesBases.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int Enllacats = 1000;

// Destroyed from the bottom up: the page host first, then the context with its connection, then
// the database.
struct Base {
    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
    std::unique_ptr<HostePagines> hoste;
};

std::unique_ptr<Base> preparar(int tipus) {
    auto b = std::make_unique<Base>();
    b->base = std::make_unique<testdb::BaseProva>(
        tipus, testdb::fixtureScripts() << testdb::testsPath(QStringLiteral("records/EnllacPagina.nuc")));
    if (!b->base->ok()) return nullptr;
    b->marc.connexio = b->base->connect();
    b->marc.numeroSessio = 1;
    b->marc.taulaCfg = std::make_unique<TTaulaCfg>(b->marc.connexio.get());
    {
        // The block ends the loader's life once its tables are in, before the record list is
        // created and the linked records are inserted.
        TMemoriaTaules carregador(b->marc);
        carregador.start();
        if (!carregador.Esperar()) return nullptr;
    }
    b->marc.llistaReg = std::make_unique<TLlistaReg>(b->marc.connexio.get());
    QSqlQuery q(b->marc.connexio->bd());
    b->marc.connexio->bd().transaction();
    // Creates the link targets, 9200000 to 9200999; pagina points its links at the same range, so
    // both must change together.
    for (int i = 0; i < Enllacats; ++i)
        q.exec(QStringLiteral("INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (%1, 3991, 'A', 'E%1')")
                   .arg(9200000 + i));
    b->marc.connexio->bd().commit();
    instalarMarc(&b->marc);
    return b;
}

// A new record of the test page with 1,000 links of the multiple link type.
TRegProva01* pagina(Base& b) {
    // Replacing the host destroys the one of the previous iteration, so a page pointer obtained
    // earlier must not be used after this call.
    b.hoste = std::make_unique<HostePagines>();
    auto* e = new TDefElement;
    e->Modul = 3990;
    e->Mode = 1;
    e->ModNum = QLatin1Char('S');
    e->ModUni = QLatin1Char('N');
    e->ModCan = QLatin1Char('S');
    e->ModEst = QLatin1Char('N');
    e->BaseNum = 1;
    TRegProva01* p = b.hoste->obrir(e);
    auto r = std::make_unique<DefRelacio>();
    OmplirDefRelacio(*r, 39902);
    for (int i = 0; i < Enllacats; ++i) {
        // Link i goes to record 9200000 + i with order i + 1, so orders run from 1 to 1000. XnoXfi
        // repeats the type the descriptor was filled for.
        auto v = std::make_unique<DefVincle>();
        v->Altre = 9200000 + i;
        v->XnoOrd = i + 1;
        v->XnoXfi = 39902;
        r->Vincles.push_back(std::move(v));
    }
    // The links were put straight into the vector, so the descriptor is marked as changed by hand
    // before the page takes it over; r is empty after the move.
    r->Canviat = true;
    p->Relacions.push_back(std::move(r));
    // The editors are found by object name, and findChild gives null for a name the page does not
    // have. The texts must be set before LlegirValors is called.
    p->findChild<QLineEdit*>(QStringLiteral("EditNom"))->setText(QStringLiteral("Amb enllaços"));
    p->findChild<QLineEdit*>(QStringLiteral("EditCodi"))->setText(QStringLiteral("B1"));
    p->LlegirValors();
    return p;
}

void desar(benchmark::State& estat, Base* b) {
    if (!b) {
        estat.SkipWithError("no database");
        return;
    }
    // Both databases are measured in one process, so each run installs the context of its own base
    // first.
    instalarMarc(&b->marc);
    for (auto _ : estat) {
        // Building the page and its 1,000 links is kept out of the timing. Each iteration gets a
        // new page, so what is timed is saving a new record and not saving the same one again.
        estat.PauseTiming();
        TRegProva01* p = pagina(*b);
        estat.ResumeTiming();
        if (!p->DesarRegistre()) estat.SkipWithError("save failed");
    }
}

void registrar(const char* base, Base* b) {
    banc::RegistrarFredICalent<Base>(base, b, {{"DesarPagina1000Vincles", desar, 5}});
}

std::unique_ptr<Base> sqlite, mariadb;

}  // namespace

int main(int argc, char** argv) {
    // Set before the QApplication is built, which is when Qt chooses its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return banc::ExecutarSobreBases(argc, argv, sqlite, mariadb, preparar, registrar);
}
