// The run's progress steps and the exact bytes of its result and version files.
#include "updater/Barra.h"
#include "updater/LiniaOrdres.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrelix;

TEST(Barra, PosicioDelPasArrodonidaAlParell) {
    const struct {
        int n, total, posicio;
    } casos[] = {
        {0, 1, 100}, {0, 2, 50}, {1, 2, 100}, {0, 3, 33}, {1, 3, 67}, {2, 3, 100},
        {0, 8, 12},    // 12.5 -> 12
        {2, 8, 38},    // 37.5 -> 38
        {0, 40, 2},    // 2.5 -> 2
        {0, 200, 0},   // 0.5 -> 0
        {2, 200, 2},   // 1.5 -> 2
        {5, 0, 100},   // no total
    };
    for (const auto& c : casos) EXPECT_EQ(TBarra::PosicioPas(c.n, c.total), c.posicio) << c.n << "/" << c.total;
}

TEST(Barra, BytesDelResultatIDelFitxerDeVersio) {
    EXPECT_EQ(TextResultat(Resultat::OK), QByteArray("OK;"));
    EXPECT_EQ(TextResultat(Resultat::KO), QByteArray("KO;"));
    EXPECT_EQ(TextResultat(Resultat::NP), QByteArray("NP;"));
    EXPECT_EQ(TextFitxerVersio("2.4.1"), QByteArray("[Morvalitren]\nVer=2.4.1\n"));
    EXPECT_EQ(TextFitxerVersio(""), QByteArray("[Morvalitren]\nVer=\n"));
}

namespace {

// A person at the connection dialog who accepts the values as they come
// once, then cancels; it keeps the messages the dialog showed.
class DialegAcceptaUnCop : public TInterficieBarra {
public:
    bool hiHaPantalla() const override { return true; }
    bool DemanarConnexio(QStringList& valors, const QString& missatge) override {
        missatges << missatge;
        valorsMostrats << valors;
        return missatges.size() == 1;
    }
    QStringList missatges;
    QList<QStringList> valorsMostrats;
};

}  // namespace

// A port of the INI file beside the tool (or typed in its dialog) that is
// not a port opens nothing: the dialog comes back saying so, and it is
// never read as 3306.
TEST(Barra, PortDeLIniQueNoEsUnPort) {
    QTemporaryDir dir;
    TBarra::Camins camins;
    camins.carpetaPrograma = camins.carpetaTemporal = camins.carpetaActual = dir.path();
    camins.ini = dir.filePath("ombrelix.ini");
    for (const char* tipus : {"Z", "M"}) {
        for (const char* port : {"abc", "99999", "33322x", "0"}) {
            SCOPED_TRACE(std::string(tipus) + " PORT=" + port);
            ASSERT_TRUE(DesarIni(camins.ini, {QStringLiteral("TIPBD=") + tipus, "BASE=morv", "CODI=morv",
                                              "SERV=127.0.0.1", QStringLiteral("PORT=") + port}));
            DialegAcceptaUnCop ui;
            TBarra barra(ui, {"-l" + dir.filePath("log")}, camins);
            EXPECT_EQ(barra.Executar(), SORTIDA_NP);
            ASSERT_EQ(ui.missatges.size(), 2);
            EXPECT_EQ(ValorLlista(ui.valorsMostrats[0], "PORT"), port);
            EXPECT_EQ(ui.missatges[1].toStdString(),
                      (TNucli::LiteralsCastella()[106] + "\n" + TNucli::LiteralsCastella()[157] + ": " + port)
                          .toStdString());
        }
    }
}
