// The update tool's connection dialog and progress window, driven offscreen.
#include "updater/LiniaOrdres.h"
#include "updater/gui/FinestraBarra.h"
#include "updater/gui/FinestraConnexio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

// Widgets cannot be created under a plain QCoreApplication, so these tests need a QApplication.
QCoreApplication* morvCreateTestApplication(int& argc, char** argv) { return new QApplication(argc, argv); }

using namespace ombrelix;

namespace {

template <class W>
W* Fill(QWidget& pare, const char* nom) {
    // A missing widget is reported by name, but null is still returned and the callers use it
    // directly, so a renamed widget shows up as this message just before a crash.
    W* w = pare.findChild<W*>(QLatin1String(nom));
    EXPECT_NE(w, nullptr) << nom;
    return w;
}

// Panels are folded by limiting their maximum height, 48 when open and 1 when folded, so
// visibility would not tell the two apart.
int Alcada(QWidget& f, const char* panell) { return Fill<QFrame>(f, panell)->maximumHeight(); }

}  // namespace

TEST(FinestraConnexio, DisposicioPerTipus) {
    const struct {
        const char* tipbd;
        int serv, cami, base, clau;
        // Expected heights of the server, path, base and password panels, then whether port and
        // user are visible and the accept button enabled. The file kinds A and L open the path
        // panel instead of server and base. With no kind chosen all four are folded and the dialog
        // cannot be accepted.
        bool port, usuari, acceptar;
    } casos[] = {
        {"A", 1, 48, 1, 48, true, false, true},
        {"M", 48, 1, 48, 48, true, true, true},
        {"Z", 48, 1, 48, 48, true, true, true},
        {"O", 1, 1, 48, 48, true, true, true},
        {"S", 48, 1, 48, 48, false, true, true},
        {"L", 1, 48, 1, 1, true, true, true},
        {"", 1, 1, 1, 1, true, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipbd);
        TFinestraConnexio f;
        QStringList valors = {QStringLiteral("TIPBD=") + QLatin1String(c.tipbd)};
        // The dialog receives a pointer and writes back through it on accept, so the list must
        // outlive the dialog.
        f.OmplirCamps(&valors);
        // Child widgets report themselves visible only once the window is shown, so this has to
        // come before the port and user checks.
        f.show();
        EXPECT_EQ(Alcada(f, "PanelServ"), c.serv);
        EXPECT_EQ(Alcada(f, "PanelCami"), c.cami);
        EXPECT_EQ(Alcada(f, "PanelBase"), c.base);
        EXPECT_EQ(Alcada(f, "PanelClau"), c.clau);
        EXPECT_EQ(Fill<QLineEdit>(f, "EditPort")->isVisible(), c.port);
        EXPECT_EQ(Fill<QLineEdit>(f, "EditUsr")->isVisible(), c.usuari);
        EXPECT_EQ(Fill<QPushButton>(f, "BotoAcceptar")->isEnabled(), c.acceptar);
        // The window is as high as its panels.
        EXPECT_EQ(f.height(), 57 + c.serv + c.cami + c.base + c.clau + 52 + 1);
    }
}

TEST(FinestraConnexio, OmpleIRetornaElsValors) {
    QStringList valors = {"IDI=CAT", "TIPBD=Z", "BASE=morv", "CODI=u", "CLAU=k", "SERV=db",
                          "PORT=3307", "AVER=1.0", "NVER=1.1"};
    TFinestraConnexio f;
    f.OmplirCamps(&valors);
    // Called after the fields are filled, because the language comes from the IDI line among the
    // values.
    f.CarregarTextos();
    EXPECT_EQ(f.windowTitle(), "Connexió a la base de dades");
    EXPECT_EQ(Fill<QLabel>(f, "EtiqClau")->text(), "Clau");
    // Kinds count from 1 in list order, with 0 for no choice; Z is third.
    EXPECT_EQ(f.ObtTipusSel(), 3);
    EXPECT_EQ(Fill<QLineEdit>(f, "EditServ")->text(), "db");
    EXPECT_EQ(Fill<QLineEdit>(f, "EditClau")->echoMode(), QLineEdit::Password);

    Fill<QLineEdit>(f, "EditBase")->setText("nova");
    Fill<QLineEdit>(f, "EditVersN")->clear();
    // Accepting writes the fields back to the list: the edited base replaces its line, and values
    // not touched, the password included, come back as they were.
    QTest::mouseClick(Fill<QPushButton>(f, "BotoAcceptar"), Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(ValorLlista(valors, "BASE"), "nova");
    EXPECT_EQ(ValorLlista(valors, "CLAU"), "k");
    EXPECT_EQ(ValorLlista(valors, "TIPBD"), "Z");
    EXPECT_EQ(ValorLlista(valors, "AVER"), "1.0");
    EXPECT_FALSE(valors.join(';').contains("NVER"));  // an emptied field drops its line
}

TEST(FinestraConnexio, FitxersDAccessISQLite) {
    const struct {
        const char* tipbd;
        const char* cami;
        const char* base;
    } casos[] = {{"L", "/dades/morv.crv", "morv.crv"}, {"A", "/dades/morv.mdb", "morv"}};
    for (const auto& c : casos) {
        QStringList valors = {QStringLiteral("TIPBD=") + QLatin1String(c.tipbd)};
        TFinestraConnexio f;
        f.OmplirCamps(&valors);
        QString filtreDemanat;
        // Replaces the system file dialog, which nobody could answer here, and records the filter
        // it would have been given.
        f.triarFitxer = [&](const QString&, const QString&, const QString& filtre) {
            filtreDemanat = filtre;
            return QString::fromLatin1(c.cami);
        };
        QTest::mouseClick(Fill<QPushButton>(f, "BotoCami"), Qt::LeftButton);
        EXPECT_EQ(Fill<QComboBox>(f, "ComboCami")->currentText(), QLatin1String(c.cami));
        EXPECT_TRUE(filtreDemanat.contains(QLatin1String(*c.tipbd == 'L' ? "*.crv" : "*.mdb")));
        QTest::mouseClick(Fill<QPushButton>(f, "BotoAcceptar"), Qt::LeftButton);
        // The chosen path is split on accept. A SQLite base keeps its extension, morv.crv, while
        // an Access one loses it, morv; the folder goes to CAMI with its final slash.
        EXPECT_EQ(ValorLlista(valors, "BASE"), QLatin1String(c.base));
        EXPECT_EQ(ValorLlista(valors, "CAMI"), "/dades/");
    }
}

TEST(FinestraConnexio, ElMissatgeEsQuedaFinsQueCanviaElTipus) {
    QStringList valors = {"TIPBD=L"};
    TFinestraConnexio f;
    // Set before the fields are filled: choosing the kind from the values must not clear the
    // message, whereas a later change of kind does.
    f.PosarMissatge("no connection");
    f.OmplirCamps(&valors);
    f.show();
    EXPECT_EQ(Alcada(f, "PanelMis"), 80);
    EXPECT_EQ(Fill<QPlainTextEdit>(f, "MemoMis")->toPlainText(), "no connection");
    // Delete on the kind list clears the choice and applies the layout.
    auto* combo = Fill<QComboBox>(f, "ComboTip");
    QTest::keyClick(combo, Qt::Key_Delete);
    // With the choice gone, the kind is 0, the message panel folds from 80 to 1 and accepting is
    // blocked again.
    EXPECT_EQ(f.ObtTipusSel(), 0);
    EXPECT_EQ(Alcada(f, "PanelMis"), 1);
    EXPECT_FALSE(Fill<QPushButton>(f, "BotoAcceptar")->isEnabled());
}

TEST(FinestraConnexio, TextosPerIdioma) {
    // An empty IDI gives the Spanish texts, the same as ESP.
    for (const auto& [idi, titol] : {std::pair{"ESP", "Conexión a la base de datos"},
                                     std::pair{"", "Conexión a la base de datos"},
                                     std::pair{"FRA", "Connexion à la base de données"}}) {
        QStringList valors = {QStringLiteral("IDI=") + QLatin1String(idi)};
        TFinestraConnexio f;
        f.OmplirCamps(&valors);
        f.CarregarTextos();
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(titol));
        // Text 15 exists and 16 does not; a number without a text gives empty text.
        EXPECT_EQ(f.Text(15).isEmpty(), false);
        EXPECT_TRUE(f.Text(16).isEmpty());
    }
    // The MySQL/MariaDB kinds say what they go through, in each language.
    for (const auto& [idi, natiu] : {std::pair{"CAT", "MySQL/MariaDB - controlador natiu"},
                                     std::pair{"ESP", "MySQL/MariaDB - controlador nativo"},
                                     std::pair{"FRA", "MySQL/MariaDB - pilote natif"}}) {
        QStringList valors = {QStringLiteral("IDI=") + QLatin1String(idi), QStringLiteral("TIPBD=Z")};
        TFinestraConnexio f;
        f.OmplirCamps(&valors);
        f.CarregarTextos();
        const auto* combo = f.findChild<QComboBox*>(QStringLiteral("ComboTip"));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->itemText(1), "MySQL/MariaDB - ODBC");
        EXPECT_EQ(combo->itemText(2), QString::fromUtf8(natiu));
        // The name of the access library must not reach the user in any entry of the list.
        for (int i = 0; i < combo->count(); ++i) EXPECT_FALSE(combo->itemText(i).contains("Zeos")) << i;
        f.show();
        const QString carpeta = QCoreApplication::applicationDirPath() + QStringLiteral("/../screens");
        QDir().mkpath(carpeta);
        f.grab().save(carpeta + QStringLiteral("/FinestraConnexio_") + QLatin1String(idi) + QStringLiteral(".png"));
    }
}

TEST(FinestraBarra, MostraElProgresINoEsTancaDurantLExecucio) {
    TFinestraBarra b;
    b.show();
    b.PosarFase("fase");
    b.PosarPas("pas");
    b.PosarProgres(42);
    EXPECT_EQ(b.etiqProgres()->text(), "fase");
    EXPECT_EQ(b.etiqPas()->text(), "pas");
    EXPECT_EQ(b.barra()->value(), 42);
    EXPECT_EQ(b.size(), QSize(361, 89));

    // While a run is in progress the window refuses to close, both through close(), which returns
    // false, and through Escape. Otherwise the user could lose sight of an update that is still
    // working.
    b.EnCurs(true);
    EXPECT_FALSE(b.close());
    EXPECT_TRUE(b.isVisible());
    QTest::keyClick(&b, Qt::Key_Escape);
    EXPECT_TRUE(b.isVisible());
    // The flag has to be cleared when the run ends, or the window could not be closed at all.
    b.EnCurs(false);
    EXPECT_TRUE(b.close());
    EXPECT_FALSE(b.isVisible());
}
