// The welcome window: version text, page by language, links and closing.
#include "app/Nucli.h"
#include "app/Splash.h"
#include "Pantalles.h"
#include "data/Context.h"
#include "data/Literals.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Qt calls the slot by its name, so the class needs Q_OBJECT and a public slot that takes a QUrl;
// being declared in a .cpp, it also needs the .moc include at the end.
class Captura : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void obrir(const QUrl& u) { urls << u; }
};

class Benvinguda : public testing::Test {
protected:
    // Keeps the context installed before, so that TearDown can put it back before context_ is
    // destroyed with the fixture.
    void SetUp() override { anterior_ = instalarMarc(&context_); }
    void TearDown() override { instalarMarc(anterior_); }
    // Each test calls this before it builds its TSplash, so the context's literals are already in
    // the language under test.
    void idioma(int i) { TNucli::Carregar(*context_.literalsNucli, i, 2026); }
    TContextMarc context_;
    TContextMarc* anterior_ = nullptr;
};

}  // namespace

TEST_F(Benvinguda, VersioIPaginaPerIdioma) {
    const struct {
        int idioma;
        const char* versioBD;
        const char* pagina;
        const char* etiqueta;
        const char* continuar;  // both buttons, in the user's language
    } casos[] = {{2, "", "es", "Versión 5.3.2", "Continuar"},
                 {1, "5.3.2", "es", "Versió 5.3.2 (BD:5.3.2)", "Continuar"},
                 {9, "", "en", "Version 5.3.2", "Continue"},
                 {3, "", "en", "Version 5.3.2", "Continuer"}};
    for (const auto& c : casos) {
        idioma(c.idioma);
        TSplash splash(c.idioma, c.versioBD);
        // Page and captions are chosen apart: language 1 gets the "es" page with a Catalan label,
        // and language 3 the "en" page with the French "Continuer".
        EXPECT_EQ(splash.pagina(), c.pagina);
        EXPECT_EQ(splash.findChild<QLabel*>("EtiqVersio")->text().toStdString(), c.etiqueta);
        for (const char* boto : {"BotoEntrar", "BotoTancar"})
            EXPECT_EQ(splash.findChild<QPushButton*>(boto)->text().toStdString(), c.continuar) << boto;
        // isHidden() is asked here because isVisible() is false for any child of a window not yet
        // shown.
        EXPECT_TRUE(splash.findChild<QPushButton*>("BotoTancar")->isHidden());
        splash.ActualitzarBotons();
        splash.show();
        EXPECT_TRUE(splash.findChild<QPushButton*>("BotoTancar")->isVisible());
        DesarPantalla(splash, QStringLiteral("benvinguda-idioma%1").arg(c.idioma));
    }
}

TEST_F(Benvinguda, EnllacosPelGestor) {
    idioma(2);
    Captura captura;
    // Sends both schemes to captura instead of the desktop. The handlers are removed before the
    // ASSERT, which could leave the test early, and before captura is destroyed.
    QDesktopServices::setUrlHandler("https", &captura, "obrir");
    QDesktopServices::setUrlHandler("mailto", &captura, "obrir");
    TSplash splash(2, "");
    emit splash.findChild<QLabel*>("EtiqWeb")->linkActivated("#");
    emit splash.findChild<QLabel*>("EtiqEMail")->linkActivated("#");
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("mailto");
    ASSERT_EQ(captura.urls.size(), 2);
    EXPECT_EQ(captura.urls[0], QUrl(AdrecesProducte::Web));
    EXPECT_EQ(captura.urls[1], QUrl("mailto:" + AdrecesProducte::Correu));
    EXPECT_EQ(captura.urls[0].host(), "www.example.org");
}

TEST_F(Benvinguda, TancarElMarcContinua) {
    idioma(2);
    // Both the frame's close and "Continuar" end the modal showing.
    for (const char* com : {"marc", "BotoEntrar", "BotoTancar"}) {
        TSplash splash(2, "");
        splash.ActualitzarBotons();
        // Set before exec(), which returns only once the window has closed; the shot fires inside
        // its modal loop.
        QTimer::singleShot(50, &splash, [&] {
            if (QString(com) == "marc")
                splash.close();
            else
                splash.findChild<QPushButton*>(com)->click();
        });
        splash.exec();
        EXPECT_FALSE(splash.isVisible()) << com;
    }
}

#include "SplashTest.moc"
