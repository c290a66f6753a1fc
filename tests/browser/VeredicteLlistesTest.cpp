// A list window's own change whose COMMIT reply is lost, on MariaDB through
// the native driver and through the ODBC data source: the copy of an agent
// made from the agents list's popup, an agent removed from it, and a column
// layout stored from the persons list's column button. Once read back, the
// list shows what is stored before the user is told that what is shown is
// what is stored: at the moment that message shows, the list already holds
// the copy's row, no longer holds the removed one (nor counts it), or shows
// the new columns.
#include "ProvaLlistes.h"

#include "browser/Columnes.h"
#include "browser/ConfirmarLlista.h"
#include "browser/PanellsRecerca.h"
#include "controls/Botons.h"
#include "controls/Graella.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/Transaccio.h"
#include "pages/RegistrePagines.h"
#include "roster/ContextQuadrant.h"
#include "support/FilesSql.h"
#include "support/SessioTallada.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace {

// The test's user interface that, as each message shows, notes what the
// window being watched shows at that moment.
struct UiQueMira : testdb::UiRegistrada {
    void missatge(const QString& text) override {
        UiRegistrada::missatge(text);
        if (mirar) vist << text + QStringLiteral(" | ") + mirar().join(u',');
    }
    std::function<QStringList()> mirar;
    QStringList vist;
};

class VeredicteLlistes : public ProvaLlistes {
protected:
    static constexpr int ModulAgents = 3028, ModulPersones = 3002;

    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        marc_.connexio->PosarRestabliment(true);
        marc_.posarUi(&usuari_);
        usuari_.resposta = 1;
        RegistrarPanellsRecerca();
        RegistrarPagines();
        for (int modul : {ModulAgents, ModulPersones})
            if (!marc_.memoria->modulsHabilitats.contains(modul)) marc_.memoria->modulsHabilitats << modul;
        // The copies join the roster model of the sample.
        ASSERT_TRUE(quadrant_.Carregar(marc_, DataHora(QDate(2026, 3, 2))));
        anteriorQuadrant_ = instalarQuadrant(&quadrant_);
        quadrantInstalat_ = true;
        altra_ = base_->connect(BD_MYSQL);
    }
    void TearDown() override {
        usuari_.mirar = nullptr;
        tancarLlistes();
        if (quadrantInstalat_) {
            instalarQuadrant(anteriorQuadrant_);
            quadrant_.Buidar();
        }
        altra_.reset();
        ProvaLlistes::TearDown();
        for (const char* c : {"TRecercaAgents", "TRecercaPersones", "TRecercaCalendari"}) TreureClassePanel(QLatin1String(c));
    }

    // The module's list window, shown, its first search done.
    TRegistre* llista(int modul) {
        TRegistre* r = obrirLlista(modul);
        if (!r) return nullptr;
        r->resize(900, 560);
        r->show();
        QApplication::processEvents();
        return r;
    }
    // Rows as another workstation reads them.
    QStringList guardat(const QString& sql) const { return testdb::FilesSql(altra_->bd(), sql); }

    UiQueMira usuari_;
    std::unique_ptr<TConnexioBD> altra_;
    TContextQuadrant quadrant_;
    TContextQuadrant* anteriorQuadrant_ = nullptr;
    bool quadrantInstalat_ = false;
};

TEST_P(VeredicteLlistes, TheListShowsWhatIsStoredWhenTheUserIsToldSo) {
    // The records of the agents list as stored, and those the list holds.
    const auto agentsDesats = [this] {
        return guardat(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=%1 ORDER BY RegId").arg(ModulAgents));
    };
    const auto agentsMostrats = [](TRegistre* r) {
        QList<int> l = ids(r->Arbre);
        std::sort(l.begin(), l.end());
        QStringList t;
        for (int id : std::as_const(l)) t << QString::number(id);
        return t;
    };
    struct Escriptor {
        const char* nom;
        int modul;
        // The user's action on the list, its COMMIT cut as it is sent.
        std::function<void(TRegistre*, const std::function<void(const std::function<void()>&)>& tall)> fer;
        std::function<QStringList(TRegistre*)> mostra;  // what the list shows of it
        std::function<QStringList()> desat;             // the same, as stored (known once done)
    };
    // An agent that nothing holds, which the list can remove.
    constexpr int Lliure = 9200001;
    afegirRegistres(ModulAgents, Lliure, 1, QStringLiteral("20260101000000"));
    exec({QStringLiteral("INSERT INTO detage (AgeId, AgeCod) VALUES (%1, 'ALLIURE')").arg(Lliure)});
    const auto agentsActius = [this] {
        return guardat(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=%1 AND RegEst='A' ORDER BY RegId").arg(ModulAgents));
    };
    QStringList columnesDesades;
    const Escriptor escriptors[] = {
        {"Copiar", ModulAgents,
         [&](TRegistre* r, const auto& tall) {
             const int agent = ids(r->Arbre).value(1);
             ASSERT_GT(agent, 0);
             tall([&] { accioPopup(r, {agent}, r->Copiar, QStringLiteral("VeredicteLlistes_Copiar")); });
         },
         agentsMostrats, agentsDesats},
        {"Eliminar", ModulAgents,
         [&](TRegistre* r, const auto& tall) {
             ASSERT_TRUE(r->Arbre->TrobarId(Lliure));
             tall([&] { accioPopup(r, {Lliure}, r->Esborrar, QStringLiteral("VeredicteLlistes_Eliminar")); });
         },
         [&](TRegistre* r) { return agentsMostrats(r) << r->TextEstat(); },
         [&] {
             const QStringList actius = agentsActius();
             return QStringList(actius) << TextLiteral(26007) + QStringLiteral(" : ") + QString::number(actius.size());
         }},
        {"Columnes", ModulPersones,
         [&](TRegistre* r, const auto& tall) {
             exec({QStringLiteral("DELETE FROM cfgext WHERE CfgExtId=%1").arg(ModulPersones)});
             columnesDesades = columnesMostrades(r);
             // The second column hidden, the layout stored, from the
             // column button's dialog.
             alSelectorColumnes(r, QStringLiteral("VeredicteLlistes_Columnes_Dialeg"), [&](TColumnes* d) {
                 d->Graella->setCheckBox(TColumnes::ColVisible, 2, false);
                 columnesDesades.removeAll(d->Graella->cell(TColumnes::ColId, 2));
                 QTest::mouseClick(d->CheckSalvar, Qt::LeftButton);
                 tall([&] { QTest::mouseClick(d->BotoAcceptar, Qt::LeftButton); });
             });
         },
         columnesMostrades, [&] { return columnesDesades; }},
    };
    for (const Escriptor& e : escriptors) {
        SCOPED_TRACE(e.nom);
        TRegistre* r = llista(e.modul);
        ASSERT_TRUE(r);
        usuari_.missatges.clear();
        usuari_.vist.clear();
        usuari_.mirar = [r, &e] { return e.mostra(r); };
        std::string tallat = "not cut";
        e.fer(r, [&](const std::function<void()>& clic) {
            testdb::ConfirmacioSenseResposta t(
                [this](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra_->bd()); }, true);
            clic();
            if (t.feta()) tallat = t.error().toStdString();
        });
        QCoreApplication::sendPostedEvents();
        esperar(r);
        usuari_.mirar = nullptr;
        ASSERT_EQ(tallat, "") << usuari_.missatges.join(u'\n').toStdString();
        EXPECT_EQ(usuari_.vist.join(u'\n').toStdString(),
                  (TextLiteral(LiteralCanviRellegit) + QStringLiteral(" | ") + e.desat().join(u',')).toStdString())
            << "when told, the list shows what is stored";
        EXPECT_EQ(e.mostra(r).join(u',').toStdString(), e.desat().join(u',').toStdString());
        DesarPantalla(r, QStringLiteral("VeredicteLlistes_%1_%2")
                             .arg(QLatin1String(e.nom), GetParam() == BD_MYSQL ? "natiu" : "odbc"));
        tancarLlistes();
    }
}

INSTANTIATE_TEST_SUITE_P(MariaDb, VeredicteLlistes, testing::Values(int(BD_MYSQL), int(BD_MYSQL_ODBC)),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::string(i.param == BD_MYSQL ? "Natiu" : "Odbc");
                         });

}  // namespace
