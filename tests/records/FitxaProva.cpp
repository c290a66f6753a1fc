/*
 * Builds the database and context the record tests run in, and opens, finds and closes record
 * cards for them. SetUp creates the database, fills marc_ over a single connection and then
 * installs marc_ as the current context; TearDown puts back the context kept in anterior_. The SQL
 * helpers use that same connection. Page factories replaced during a test are kept in
 * classesAnteriors_ until restaurarClasses runs. TearDown neither closes cards nor restores
 * factories, so a fixture that uses them calls tancarFitxes and restaurarClasses before it.
 */
#include "FitxaProva.h"
#include "support/FilesSql.h"

#include "data/Cmp.h"
#include "data/DetReg.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/RegistreReg.h"
#include "data/TaulaCfg.h"
#include "data/TaulaPag.h"
#include "records/DetallRegistre.h"

#include <QCoreApplication>
#include <QPointer>

ProvaFitxa::ProvaFitxa() = default;
ProvaFitxa::~ProvaFitxa() = default;

QStringList ProvaFitxa::scripts() const { return testdb::fixtureScripts(); }

void ProvaFitxa::SetUp() {
    const testdb::MariaDbServer* servidor = servidorMariaDb();
    if (GetParam() != BD_SQLITE && !servidor) MORV_REQUIRE_MARIADB();
    base_ = std::make_unique<testdb::BaseProva>(GetParam() == BD_SQLITE ? BD_SQLITE : BD_MYSQL, scripts(), servidor);
    ASSERT_TRUE(base_->ok()) << base_->error().toStdString();
    marc_.connexio = base_->connect(GetParam());
    ASSERT_TRUE(marc_.connexio->errors().isEmpty());
    marc_.modulsExclosos = {91, 92, 1, 4, 93, 6};
    marc_.taulaCfg = std::make_unique<TTaulaCfg>(marc_.connexio.get());
    {
        // The loader fills marc_ itself, so it is waited for before the pointers below are taken
        // from marc_.
        TMemoriaTaules carregador(marc_);
        carregador.start();
        ASSERT_TRUE(carregador.Esperar()) << carregador.MissatgeError().toStdString();
    }
    TObjectesDetReg objectes;
    objectes.META = marc_.taulaMeta.get();
    // A load that left no memoria passes null pointers on here; the last ASSERT of SetUp then
    // fails the test.
    objectes.TAU = marc_.memoria ? &marc_.memoria->taules : nullptr;
    objectes.TAUMOD = marc_.memoria ? &marc_.memoria->taulesModuls : nullptr;
    objectes.MOD = marc_.estructModuls.get();
    marc_.detReg = std::make_unique<TDetReg>(3, marc_.connexio.get(), objectes);
    marc_.llistaReg = std::make_unique<TLlistaReg>(marc_.connexio.get());
    anterior_ = instalarMarc(&marc_);
    ASSERT_TRUE(marc_.estructModuls && marc_.memoria && marc_.llistaXfi && marc_.literals && marc_.cmp);
}

// The context is taken out first. llistaReg and detReg were given the raw connection pointer, so
// they go before the connection does.
void ProvaFitxa::TearDown() {
    instalarMarc(anterior_);
    marc_.llistaReg.reset();
    marc_.detReg.reset();
    marc_.connexio.reset();
}

// Refills the existing tables in place. A failed ASSERT leaves only this function, so the calling
// test goes on unless it checks HasFatalFailure.
void ProvaFitxa::recarregar() {
    QString error;
    ASSERT_TRUE(CarregarTaulaPag(*marc_.connexio, *marc_.taulaPag, &error)) << error.toStdString();
    ASSERT_TRUE(CarregarCmp(*marc_.connexio, *marc_.cmp, &error)) << error.toStdString();
    ASSERT_TRUE(CarregarLlistesDesp(*marc_.connexio, *marc_.llistesDesp, &error)) << error.toStdString();
}

TDetallRegistre* ProvaFitxa::obrir(int registre, int modul, int mode, TValorsDefecte* valors, QObject* propietari) {
    TObrirDetall o;
    o.registre = registre;
    o.estructura = modul;
    o.mode = mode;
    o.tipus = 4;
    o.valorsDefecte = valors;
    o.propietari = propietari;
    TDetallRegistre* f = obrirFitxa(o);
    if (f) f->resize(760, 720);
    return f;
}

TReg* ProvaFitxa::pagina(const TDetallRegistre* f, const char* classe) {
    for (TReg* p : f->Pagines())
        if (p->NomClasse() == QLatin1String(classe)) return p;
    return nullptr;
}

QSqlDatabase ProvaFitxa::bd() const { return marc_.connexio->bd(); }

QStringList ProvaFitxa::files(const QString& sql) const { return testdb::FilesSql(bd(), sql); }

void ProvaFitxa::exec(const QStringList& sentencies) const { testdb::ExecutarSql(bd(), sentencies); }

// The new card is the open one that was not in the list taken before the call.
TDetallRegistre* ProvaFitxa::obrirFitxa(const TObrirDetall& o) {
    const QList<TDetallRegistre*> abans = FitxesObertes();
    ObrirDetallRegistre(o);
    for (TDetallRegistre* f : FitxesObertes())
        if (!abans.contains(f)) return f;
    return nullptr;
}

void ProvaFitxa::tancarFitxes() {
    // Closing one card can delete another, so each is held by a QPointer and tested before use.
    QList<QPointer<TDetallRegistre>> fitxes;
    for (TDetallRegistre* f : FitxesObertes()) fitxes << f;
    for (const auto& f : fitxes)
        if (f) {
            f->SetSenseConfirmar(true);
            f->close();
        }
    // Deferred deletions wait for an event loop; sending them here removes the cards before the
    // test goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The factory in force is saved before it is replaced; an empty one tells restaurarClasses to
// remove the class.
void ProvaFitxa::registrarClasse(const QString& classe, const TFabricaPagina& fabrica) {
    classesAnteriors_ << qMakePair(classe, ClassePagina(classe));
    RegistrarClassePagina(classe, fabrica);
}

void ProvaFitxa::registrarPaginesDeClasse(const QStringList& classes) {
    for (const QString& c : classes)
        registrarClasse(c, [c](TFormSheet*) -> TChildForm* {
            // The name is captured by value because the factory runs after the loop has ended.
            auto* p = new PaginaDeClasse(c);
            p->FormCreate();
            return p;
        });
}

void ProvaFitxa::restaurarClasses() {
    // Latest first, so that a class registered twice gets its first factory back.
    for (auto it = classesAnteriors_.crbegin(); it != classesAnteriors_.crend(); ++it)
        if (it->second) RegistrarClassePagina(it->first, it->second);
        else TreureClassePagina(it->first);
    classesAnteriors_.clear();
}
