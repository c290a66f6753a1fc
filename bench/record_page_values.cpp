// A record page's stored values, on the database built from the shipped
// script with the person page's field model (20 fields of "dethum"):
// "Reposar" puts back the stored values of a record in multiple
// modification (one read of the stored row), "PerValor" the same by one
// read per value as a reference; "Sentencia" builds and runs the detail
// row's update; "Vincles" writes 1,000 link entries of one descriptor
// through the link writer. On SQLite and, when the MORV_TEST_MYSQL_*
// variables name a server, on MariaDB. The first run of each in this
// process is measured apart (cold).
#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "data/Transaccio.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/EscripturaVincles.h"
#include "data/LlistaXfi.h"
#include "data/MemoriaTaules.h"
#include "data/ValorsTaula.h"
#include "records/CanvisPagina.h"
#include "records/RegExt.h"
#include "records/RelacionsPagina.h"
#include "records/SentenciaDetall.h"
#include "support/BaseProva.h"
#include "DuesBases.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

struct Base {
    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
    std::unique_ptr<TRegExt> ext;
};

std::unique_ptr<Base> preparar(int tipus) {
    auto b = std::make_unique<Base>();
    b->base = std::make_unique<testdb::BaseProva>(tipus);
    if (!b->base->ok()) return nullptr;
    b->marc.connexio = b->base->connect();
    {
        TMemoriaTaules carregador(b->marc);
        carregador.start();
        if (!carregador.Esperar()) return nullptr;
    }
    QSqlQuery q(b->marc.connexio->bd());
    for (const char* s : {"INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (86001, 3001, 'A', 'Persona')",
                          "INSERT INTO dethum (HumId, HumCog, HumNom, HumDNI, HumSexe, HumNaixDat, HumNaixDax) "
                          "VALUES (86001, 'Puig', 'Anna', '123', 2, '1980-02-03 00:00:00', 1)"})
        if (!q.exec(QString::fromLatin1(s))) return nullptr;
    for (int i = 0; i < 1000; ++i)
        if (!q.exec(QStringLiteral("INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (%1, 3008, 'A', 'D')").arg(87000 + i)))
            return nullptr;
    instalarMarc(&b->marc);
    b->ext = std::make_unique<TRegExt>(QStringLiteral("TRegPersona01"));
    for (int i = 0; i < b->ext->count(); ++i) {
        b->ext->PosarValor(i, QStringLiteral("x"));
        if (b->ext->Definicio(i)->CmpAct == 2) b->ext->AfegirDataHora(i);
    }
    return b;
}

std::unique_ptr<Base> sqlite, mariadb;

void reposar(benchmark::State& state, Base* b) {
    instalarMarc(&b->marc);
    for (auto _ : state)
        if (!ReposarValorsNoMarcats(*b->ext, QStringLiteral("dethum"), QStringLiteral("HumId"), 86001, {}))
            state.SkipWithError("the stored row was not read");
    state.SetItemsProcessed(state.iterations());
}

void perValor(benchmark::State& state, Base* b) {
    instalarMarc(&b->marc);
    for (auto _ : state)
        for (int i = 0; i < b->ext->count(); ++i) {
            const TCBas* c = b->ext->Definicio(i);
            if (c->CmpTau == QLatin1String("dethum"))
                b->ext->PosarValor(i, ValorTextTaula(QStringLiteral("dethum"), c->CmpCol, TCondicio("HumId = 86001")));
        }
    state.SetItemsProcessed(state.iterations());
}

void sentencia(benchmark::State& state, Base* b) {
    instalarMarc(&b->marc);
    ReposarValorsNoMarcats(*b->ext, QStringLiteral("dethum"), QStringLiteral("HumId"), 86001, {});
    for (auto _ : state) {
        TConsulta q;
        if (!ConstruirSentenciaDetall(q, QStringLiteral("dethum"), QStringLiteral("HumId"), 86001, true,
                                      DadesDetallDeValors(ValorsDeModel(*b->ext), *b->ext)) ||
            !q.Executar())
            state.SkipWithError("the update failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void vincles(benchmark::State& state, Base* b) {
    instalarMarc(&b->marc);
    TRegistreXfi fila;
    fila.XfiId = 3058, fila.XfiOst = 3001, fila.XfiDst = 3008;
    auto rel = DescriptorDeTipus(fila, 3058, *b->marc.llistaXfi);
    QList<int> ids;
    for (int i = 0; i < 1000; ++i) ids << 87000 + i;
    for (auto _ : state) {
        AplicarEleccio(*rel, 86001, ids, {});
        TTransaccio t(b->marc.connexio.get());
        int posicio = 0;
        for (const auto& v : rel->Vincles)
            if (DesarVincles(DadesEscripturaVincle(*rel, *v, 86001, ++posicio, 0)) <= 0) {
                state.SkipWithError("a link was not written");
                break;
            }
        t.Confirmar();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void registrar(const char* base, Base* b) {
    if (!b) return;
    banc::RegistrarFredICalent<Base>(base, b, {{"Reposar", reposar, 300}, {"PerValor", perValor, 30},
                                               {"Sentencia", sentencia, 300}, {"Vincles", vincles, 3}});
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return banc::ExecutarSobreBases(argc, argv, sqlite, mariadb, preparar, registrar);
}
