// A run whose command line is incomplete, with a person at the display: the
// connection dialog (with the INI file beside the program), the message
// boxes and the progress window, answered offscreen.
#include "updater/EsquemaProva.h"

#include "updater/Barra.h"
#include "updater/LiniaOrdres.h"
#include "updater/gui/FinestraBarra.h"
#include "updater/gui/FinestraConnexio.h"
#include "updater/gui/InterficieGrafica.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace ombrelix;

namespace {

// Answers each modal window in turn as it opens.
class Respostes {
public:
    explicit Respostes(std::vector<std::function<void(QWidget*)>> respostes) : respostes_(std::move(respostes)) {
        temporitzador_.setInterval(10);
        // A modal window runs its own event loop inside Executar, so the test code after that call
        // cannot run until the window closes. The timer still fires in that inner loop, which is
        // what lets the answers reach the window.
        QObject::connect(&temporitzador_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // An answered window can stay active for several ticks until it closes. The mark
            // prevents it from consuming the next answer as well; it also means that a dialog
            // shown again gets an answer only if it is a new object.
            if (!modal || modal->property("respost").isValid()) return;
            modal->setProperty("respost", true);
            if (seguent_ < respostes_.size()) {
                // The index moves on before the answer runs, so a window opened from within an
                // answer would get the following one.
                respostes_[seguent_++](modal);
            } else {
                ++sobrants_;  // not expected: closed so that the test cannot hang
                if (auto* d = qobject_cast<QDialog*>(modal)) QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
            }
        });
        temporitzador_.start();
    }
    // Unexpected windows are counted too, so comparing this with the number of planned answers
    // detects both a missing window and an extra one.
    size_t respostes() const { return seguent_ + sobrants_; }

private:
    std::vector<std::function<void(QWidget*)>> respostes_;
    size_t seguent_ = 0;
    size_t sobrants_ = 0;
    // Declared last and so destroyed first: the timer stops before the answers that its callback
    // uses are gone.
    QTimer temporitzador_;
};

template <class W>
W* Fill(QWidget* pare, const char* nom) {
    return pare->findChild<W*>(QLatin1String(nom));
}

void Clicar(QWidget* dialeg, const char* boto) {
    // The click is queued so that the answer returns before the dialog starts to close; what
    // follows the click, such as another window, then does not run inside the answer.
    QMetaObject::invokeMethod(Fill<QPushButton>(dialeg, boto), "click", Qt::QueuedConnection);
}

class ExecucioInteractiva : public ::testing::Test {
protected:
    void SetUp() override {
        // The stored version 1.0 is the one the tests give as current version, in the dialog or
        // with -v. An empty text from CrearSqlite means success.
        ASSERT_EQ(esquema::CrearSqlite(bd_.path(), {"INSERT INTO cfg VALUES (92, 'Versio', '1.0')"}), "");
        QFile nuc(nuc_);
        ASSERT_TRUE(nuc.open(QIODevice::WriteOnly));
        camins_.carpetaPrograma = dir_.path();
        camins_.ini = dir_.filePath("ombrelix.ini");
        camins_.carpetaTemporal = dir_.path();
        camins_.carpetaActual = dir_.path();
    }
    QStringList Ini() {
        QStringList l;
        LlegirIni(camins_.ini, l);
        return l;
    }

    QTemporaryDir dir_;
    testdb::SqliteFile bd_;
    // Uses dir_, so it must stay declared after it: members are initialized in declaration order.
    QString nuc_ = dir_.filePath("canvis.nuc");
    TBarra::Camins camins_;
    TInterficieGrafica ui_;
};

}  // namespace

// The message that the run was cancelled, and its button, in the run's
// language.
TEST_F(ExecucioInteractiva, LaCaixaDeMissatgeEnLIdiomaDeLExecucio) {
    const struct {
        const char* idioma;  // -i ("": none)
        TTextosNucli textos;
    } casos[] = {{"", TNucli::LiteralsCastella()}, {"-iC", TNucli::LiteralsCatala()}, {"-iF", TNucli::LiteralsFrances()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        QString text, boto;
        // The answers write to text and boto by reference, and both are read after Executar has
        // returned. The first answer cancels the connection dialog; the second handles the message
        // box that follows.
        Respostes r({[&](QWidget* w) { Clicar(w, "BotoCancelar"); },
                     [&](QWidget* w) {
                         auto* box = qobject_cast<QMessageBox*>(w);
                         ASSERT_NE(box, nullptr);
                         text = box->text();
                         boto = box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text() : QString();
                         const QString carpeta = QCoreApplication::applicationDirPath() + QStringLiteral("/../screens");
                         QDir().mkpath(carpeta);
                         box->grab().save(carpeta + QStringLiteral("/MissatgeCancellada") + c.idioma + ".png");
                         box->accept();
                     }});
        // No connection is given and no INI file exists in this test, so the connection dialog has
        // to open.
        QStringList arguments = {"-v1.0", "-l" + dir_.filePath("log")};
        if (*c.idioma) arguments << c.idioma;
        TBarra barra(ui_, arguments, camins_);
        EXPECT_EQ(barra.Executar(), SORTIDA_NP);
        EXPECT_EQ(r.respostes(), 2u);
        // The same numbered texts are expected from the table of the chosen language; without an
        // -i argument that is Spanish.
        EXPECT_EQ(text, c.textos[114]);
        EXPECT_EQ(boto, c.textos[165]);
        EXPECT_FALSE(boto.isEmpty());
    }
}

TEST_F(ExecucioInteractiva, ElDialegCompletaLaConnexio) {
    // Leftovers of an earlier run, each with a part in the test: the kind and base are replaced in
    // the dialog, 1.5 loses to -n2.0, and IDI=CAT makes the dialog appear in Catalan although no
    // -i is given.
    ASSERT_TRUE(DesarIni(camins_.ini, {"TIPBD=Z", "BASE=vella", "AVER=9.9", "NVER=1.5", "IDI=CAT"}));
    QString versioNovaMostrada;
    Respostes r({[&](QWidget* w) {
        auto* f = qobject_cast<TFinestraConnexio*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "Connexió a la base de dades");
        // Read before any field is changed, so it shows what the dialog was filled with.
        versioNovaMostrada = Fill<QLineEdit>(f, "EditVersN")->text();
        f->SeleccionarTipus(6);
        Fill<QComboBox>(f, "ComboCami")->setEditText(bd_.path());
        Fill<QLineEdit>(f, "EditVers")->setText("1.0");
        Fill<QLineEdit>(f, "EditClau")->setText("not-saved");
        Clicar(f, "BotoAcceptar");
    }});
    TBarra barra(ui_, {"-f" + nuc_, "-l" + dir_.filePath("log"), "-n2.0"}, camins_);
    EXPECT_EQ(barra.Executar(), SORTIDA_OK);
    EXPECT_EQ(r.respostes(), 1u);
    EXPECT_EQ(versioNovaMostrada, "2.0");  // the command line wins over the INI file
    EXPECT_EQ(barra.resultat(), Resultat::OK);
    const QStringList ini = Ini();
    // A successful run rewrites the INI file with what was finally used: kind 6 is stored as L,
    // the base as a bare file name without its folder, and the new version as 2.0. The password
    // typed above must not appear under any key.
    EXPECT_EQ(ValorLlista(ini, "TIPBD"), "L");
    EXPECT_EQ(ValorLlista(ini, "BASE"), bd_.fileName());
    EXPECT_EQ(ValorLlista(ini, "NVER"), "2.0");
    EXPECT_FALSE(ini.join(';').contains("CLAU"));
    EXPECT_FALSE(ui_.finestra()->isVisible());
}

TEST_F(ExecucioInteractiva, UnaConnexioFallidaTornaAlDialegFinsQueEsCancella) {
    QString missatge, avis;
    // The three answers follow the order of the windows: a dialog that fails to connect, the
    // dialog again with the error in its message field, then the notice that the run was
    // cancelled. Since the type and path are wrong just once, cancelling is what ends the loop.
    Respostes r({[&](QWidget* w) {
                     auto* f = qobject_cast<TFinestraConnexio*>(w);
                     ASSERT_NE(f, nullptr);
                     f->SeleccionarTipus(6);
                     Fill<QComboBox>(f, "ComboCami")->setEditText(dir_.filePath("mistyped.db3"));
                     Clicar(f, "BotoAcceptar");
                 },
                 [&](QWidget* w) {
                     missatge = Fill<QPlainTextEdit>(w, "MemoMis")->toPlainText();
                     Clicar(w, "BotoCancelar");
                 },
                 [&](QWidget* w) {
                     auto* box = qobject_cast<QMessageBox*>(w);
                     ASSERT_NE(box, nullptr);
                     avis = box->text();
                     box->accept();
                 }});
    TBarra barra(ui_, {"-v1.0", "-l" + dir_.filePath("log")}, camins_);
    EXPECT_EQ(barra.Executar(), SORTIDA_NP);
    EXPECT_EQ(r.respostes(), 3u);
    // Only the start is compared, because the text may go on with the details of the failure.
    EXPECT_TRUE(missatge.startsWith(TNucli::LiteralsCastella()[106])) << missatge.toStdString();
    EXPECT_EQ(avis, TNucli::LiteralsCastella()[114]);
    EXPECT_EQ(barra.resultat(), Resultat::NP);
    // SQLite creates a missing file when it opens one in its default mode, so a mistyped path
    // could leave an empty database behind. The failed attempt must not do that.
    EXPECT_FALSE(QFile::exists(dir_.filePath("mistyped.db3")));
}
