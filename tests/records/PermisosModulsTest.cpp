// Controls of modules that are not enabled: the container hides, the
// central panels stay, and names compare with their letter case.

#include "controls/Botons.h"
#include "controls/Contenidors.h"
#include "data/Context.h"
#include "data/MemoriaMetadades.h"
#include "records/PermisosModuls.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(PermisosModuls, HidesTheContainerOfADisabledModule) {
    TContextMarc context;
    context.memoria = std::make_unique<TMemoriaMetadades>();
    context.memoria->modulsHabilitats = {3028};
    TContextMarc* anterior = instalarMarc(&context);

    QWidget pagina;
    auto* dalt = new TPanel(&pagina);
    dalt->setObjectName("PanelCentreDalt");
    auto* botoDalt = new TBitBtn(dalt);
    botoDalt->setObjectName("BotoDalt");
    auto* grup = new TGroupBox(&pagina);
    grup->setObjectName("GrupUsuari");
    auto* botoGrup = new TBitBtn(grup);
    botoGrup->setObjectName("BotoUsr");
    auto* grupPermes = new TGroupBox(&pagina);
    auto* botoPermes = new TBitBtn(grupPermes);
    botoPermes->setObjectName("BotoDNI");
    pagina.show();
    const QList<QWidget*> components{dalt, botoDalt, grup, botoGrup, grupPermes, botoPermes};

    EXPECT_TRUE(ModulPermesPagina(0));
    EXPECT_TRUE(ModulPermesPagina(3028));
    EXPECT_FALSE(ModulPermesPagina(30));

    // A name differing only in case is not the control.
    EXPECT_TRUE(AmagarControlsNoPermesos(components, {{"botousr", 30}}).isEmpty());
    EXPECT_TRUE(grup->isVisible());
    // On a central panel the control stays; in its own group box the box hides.
    const QList<QWidget*> amagats = AmagarControlsNoPermesos(
        components, {{"BotoDalt", 30}, {"BotoUsr", 30}, {"BotoDNI", 3028}, {"BotoDNI", 0}});
    EXPECT_EQ(amagats, QList<QWidget*>{grup});
    EXPECT_TRUE(dalt->isVisible());
    EXPECT_FALSE(grup->isVisible());
    EXPECT_TRUE(grupPermes->isVisible());

    instalarMarc(anterior);
}

}  // namespace
