// The roster-side holder: built on the context's record service over the
// shipped database, the context's model pointer following it.
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/RegistreReg.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/ModelGrups.h"
#include "roster/QuaEfectius.h"
#include "roster/ServeiRegistres.h"
#include "support/BaseProva.h"

#include <gtest/gtest.h>

TEST(ContextQuadrant, FollowsTheContextAndLetsGo) {
    testdb::BaseProva base(BD_SQLITE);
    ASSERT_TRUE(base.ok()) << base.error().toStdString();
    TContextMarc context;
    context.connexio = base.connect();
    TContextQuadrant holder;
    // No record service yet: nothing is built.
    EXPECT_FALSE(holder.Carregar(context, DataHoraLocal()));
    EXPECT_EQ(holder.Grups(), nullptr);

    context.detReg = std::make_unique<TDetReg>(3, context.connexio.get(), TObjectesDetReg{});
    context.llistaReg = std::make_unique<TLlistaReg>(context.connexio.get());
    ASSERT_TRUE(holder.Carregar(context, DataHoraLocal()));
    ASSERT_NE(holder.Grups(), nullptr);
    EXPECT_EQ(context.grups, holder.Grups());
    EXPECT_EQ(holder.Servei()->DetReg(), context.detReg.get());
    EXPECT_EQ(holder.Servei()->Connexio(), context.connexio.get());
    EXPECT_FALSE(holder.Grups()->TextAgents(true).isEmpty()) << "the sample roster has agents";
    ASSERT_NE(holder.Efectius(), nullptr);
    EXPECT_EQ(static_cast<TModelGrups*>(holder.Efectius()->Model())->Grups(), holder.Grups());

    // A rebuild of the cache keeps the model; a reload replaces it and the
    // pointer follows.
    holder.RenovarEfectius();
    EXPECT_EQ(static_cast<TModelGrups*>(holder.Efectius()->Model())->Grups(), holder.Grups());
    ASSERT_TRUE(holder.Carregar(context, DataHoraLocal()));
    EXPECT_EQ(context.grups, holder.Grups());

    TContextQuadrant* abans = instalarQuadrant(&holder);
    EXPECT_EQ(&quadrant(), &holder);
    instalarQuadrant(abans);
    EXPECT_NE(&quadrant(), &holder);

    // The context's calendar reload (used after a calendar copy) is the held
    // model's while it holds one.
    EXPECT_TRUE(context.recarregarCalendari);

    holder.Buidar();
    EXPECT_EQ(context.grups, nullptr);
    EXPECT_FALSE(context.recarregarCalendari);
    EXPECT_EQ(holder.Servei(), nullptr);
}
