/*
 * Sets up a complete roster environment for a test in one call and takes it down again. Obrir goes
 * in order of need: connection, metadata, record service, installed context and last the roster
 * model, and it stops at the first step that fails, so its result must be checked before the rest
 * is used. The query helpers work on the connection that Obrir leaves in marc, and Recarregar
 * reads the model again after a test has changed rows.
 */
#pragma once
// A database built from the shipped script, with its metadata loaded, a
// record service and the roster model over it, installed while in use.

#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/RegistreReg.h"
#include "data/TaulaMeta.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "support/BaseProva.h"
#include "support/FilesSql.h"

#include <gtest/gtest.h>
#include <memory>

// A database from the shipped script with its metadata and roster model.
class BdQuadrant {
public:
    explicit BdQuadrant(int tipus) : base(std::make_unique<testdb::BaseProva>(tipus)) {}
    // The model is emptied first, while the context and the connection it was loaded from still
    // exist. A context is put back only if one was replaced.
    ~BdQuadrant() {
        holder.Buidar();
        if (instalat_) instalarMarc(anterior_);
    }

    ::testing::AssertionResult Obrir() {
        if (!base->ok()) return ::testing::AssertionFailure() << base->error().toStdString();
        marc.connexio = base->connect();
        marc.numeroSessio = 7;
        marc.modulsExclosos = {91, 92, 1, 4, 93, 6};
        {
            TMemoriaTaules carregador(marc);
            carregador.start();
            if (!carregador.Esperar()) return ::testing::AssertionFailure() << carregador.MissatgeError().toStdString();
        }
        TObjectesDetReg objectes;
        objectes.META = marc.taulaMeta.get();
        objectes.TAU = &marc.memoria->taules;
        objectes.TAUMOD = &marc.memoria->taulesModuls;
        objectes.MOD = marc.estructModuls.get();
        marc.detReg = std::make_unique<TDetReg>(7, marc.connexio.get(), objectes);
        marc.llistaReg = std::make_unique<TLlistaReg>(marc.connexio.get());
        Instalar();
        if (!holder.Carregar(marc, DataHoraLocal())) return ::testing::AssertionFailure() << "roster model";
        return ::testing::AssertionSuccess();
    }
    void Instalar() {
        TContextMarc* abans = instalarMarc(&marc);
        // Only the first call keeps the earlier context. A repeated call may get this object's own
        // context back, and storing that would lose the one to restore.
        if (!instalat_) anterior_ = abans;
        instalat_ = true;
    }
    void Recarregar() {
        Instalar();
        ASSERT_TRUE(holder.Carregar(marc, DataHoraLocal()));
    }
    TGrups* grups() const { return holder.Grups(); }
    QStringList files(const QString& sql) const { return testdb::FilesSql(marc.connexio->bd(), sql); }
    // No row and a value that is not a number both give 0.
    int enter(const QString& sql) const { return files(sql).value(0).toInt(); }
    void exec(const QStringList& sql) const { testdb::ExecutarSql(marc.connexio->bd(), sql); }

    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
    TContextQuadrant holder;

private:
    TContextMarc* anterior_ = nullptr;
    bool instalat_ = false;
};

