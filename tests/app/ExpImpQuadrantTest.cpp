// The main window's roster export and import commands, offscreen, with the
// file dialog scripted and the messages recorded.
#include "Pantalles.h"
#include "app/ExpImpQuadrant.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "roster/BdQuadrant.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Keeps the messages and cursor changes the commands make, in order, so that a test can compare
// them; progress is dropped and a question gets the answer 0.
class UiRegistre : public TInterficieUsuari {
public:
    void cursorOcupat(bool ocupat) override { cursors << ocupat; }
    int pregunta(const QString&, const QString&, const QStringList&) override { return 0; }
    void missatge(const QString& text) override { missatges << text; }
    void progres(const QString&, int) override {}
    QStringList missatges;
    QList<bool> cursors;
};

class ComandesQuadrant : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bd_.Obrir());
        bd_.marc.posarUi(&ui_);
        entorn_.model = bd_.grups();
        entorn_.meta = bd_.marc.taulaMeta.get();
        entorn_.horaInici = DataHoraLocal();
        // The commands read and write the folder through this pointer: the dialog starts in it,
        // and after an export it holds the folder of the chosen file.
        entorn_.darreraCarpeta = &carpeta_;
        // The model is fetched again after the reload, so that entorn_ does not go on with the
        // pointer taken before it.
        entorn_.refrescar = [this] {
            ++refrescos_;
            bd_.Recarregar();
            entorn_.model = bd_.grups();
        };
    }
    // The scripted dialog captures this fixture, and ui_ is destroyed before bd_ because it is
    // declared after it; both are unhooked here while they still exist.
    void TearDown() override {
        PosarDialegFitxerQuadrant({});
        bd_.marc.posarUi(nullptr);
    }
    // The dialog answers with this path and records what it was asked.
    void Respondre(const QString& cami) {
        PosarDialegFitxerQuadrant([this, cami](QWidget*, bool desar, const QString& titol, const QString& filtre,
                                               const QString& extensio, const QString& carpeta) {
            // Saving is recorded as 1 and opening as 0. The filter has bars of its own, so the
            // tests compare the whole text or its start and do not split it.
            preguntes_ << QStringLiteral("%1|%2|%3|%4|%5").arg(desar).arg(titol, filtre, extensio, carpeta);
            return cami;
        });
    }

    BdQuadrant bd_{BD_SQLITE};
    UiRegistre ui_;
    TEntornExpImp entorn_;
    QString carpeta_ = QStringLiteral("/inici");
    QStringList preguntes_;
    int refrescos_ = 0;
};

TEST_F(ComandesQuadrant, ExportThenImportTheFile) {
    QTemporaryDir dir;
    const QString cami = dir.filePath("quadrant.xml");
    Respondre(cami);
    ASSERT_TRUE(OpcioExpQuadrant(nullptr, entorn_));
    EXPECT_EQ(ui_.missatges, QStringList({TextLiteral(28706)}));
    EXPECT_EQ(preguntes_.value(0), QStringLiteral("1|%1|XML (*.xml)|*.xml|%2 (*.*)|*.*|xml|/inici")
                                       .arg(TextLiteral(90378), TextLiteral(9008)));
    EXPECT_EQ(carpeta_, dir.path());
    EXPECT_TRUE(QFile::exists(cami));
    // The busy cursor is set once and given back once.
    EXPECT_EQ(ui_.cursors, QList<bool>({true, false}));

    // Counted before the import, because refrescar reloads the roster and the next count sees the
    // new agents.
    const int agents = bd_.grups()->Agents()->count();
    ASSERT_TRUE(OpcioImpQuadrant(nullptr, entorn_));
    EXPECT_EQ(ui_.missatges.last(), TextLiteral(28706));
    EXPECT_EQ(refrescos_, 1);
    EXPECT_EQ(bd_.grups()->Agents()->count(), 2 * agents) << "every agent again, under a new code";
    EXPECT_TRUE(preguntes_.value(1).startsWith("0|" + TextLiteral(30302)));
}

TEST_F(ComandesQuadrant, NoFileBadFileAndPackedFile) {
    // An empty path is a dialog closed without a choice: each command returns false with its own
    // message, and nothing is refreshed.
    Respondre(QString());
    EXPECT_FALSE(OpcioExpQuadrant(nullptr, entorn_));
    EXPECT_FALSE(OpcioImpQuadrant(nullptr, entorn_));
    EXPECT_EQ(ui_.missatges, QStringList({TextLiteral(30295), TextLiteral(30303)}));
    EXPECT_EQ(refrescos_, 0);

    QTemporaryDir dir;
    QFile dolent(dir.filePath("dolent.xml"));
    ASSERT_TRUE(dolent.open(QIODevice::WriteOnly));
    // Both elements are left open, so the file is not well-formed XML.
    dolent.write("<quadrant><llista_agents>");
    dolent.close();
    const int registres = bd_.enter("SELECT COUNT(*) FROM reg");
    Respondre(dolent.fileName());
    EXPECT_FALSE(OpcioImpQuadrant(nullptr, entorn_));
    EXPECT_EQ(ui_.missatges.last(), TextLiteral(30296));
    // The refresh runs after a failed import too, while the count of reg below shows that no
    // record was left behind.
    EXPECT_EQ(refrescos_, 1);
    EXPECT_EQ(bd_.enter("SELECT COUNT(*) FROM reg"), registres);

    // No file of this name is created, so the refusal does not depend on its contents.
    Respondre(dir.filePath("empaquetat.crv"));
    EXPECT_FALSE(OpcioImpQuadrant(nullptr, entorn_));
    EXPECT_EQ(ui_.missatges.last(), TextLiteral(30304));
    // Without this, an empty literal could match an empty message above.
    EXPECT_FALSE(TextLiteral(30304).isEmpty());
    EXPECT_EQ(bd_.enter("SELECT COUNT(*) FROM reg"), registres);

    // A folder that cannot be written: the export fails and says so.
    Respondre("/proc/no/quadrant.xml");
    EXPECT_FALSE(OpcioExpQuadrant(nullptr, entorn_));
    EXPECT_EQ(ui_.missatges.last(), TextLiteral(30296));
}

// The program's own file dialog, as the export opens it.
TEST_F(ComandesQuadrant, TheStandardDialog) {
    QString titol;
    // Set before the export, because the dialog blocks the call in its own event loop, where the
    // timer fires. Had no dialog come up, titol would stay empty and the comparison below would
    // fail.
    QTimer::singleShot(300, [&] {
        if (auto* dialeg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            titol = dialeg->windowTitle();
            DesarPantalla(*dialeg, "ExpImpQuadrant_dialeg");
            dialeg->reject();
        }
    });
    // Respondre is not called here, so the real dialog opens; rejecting it ends like the empty
    // path, with false and literal 30295.
    EXPECT_FALSE(OpcioExpQuadrant(nullptr, entorn_));
    EXPECT_EQ(titol, TextLiteral(90378));
    EXPECT_EQ(ui_.missatges, QStringList({TextLiteral(30295)}));
}

}  // namespace
