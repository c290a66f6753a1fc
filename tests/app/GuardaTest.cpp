// One instance per user: the guard in process, and the built program.
#include "app/GuardaInstancia.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(GuardaInstancia, DuesGuardesEnUnProces) {
    QTemporaryDir dir;
    TGuardaInstancia primera(dir.path());
    ASSERT_TRUE(primera.Prendre());
    int despertars = 0;
    QObject::connect(&primera, &TGuardaInstancia::despertar, [&] { ++despertars; });
    {
        TGuardaInstancia segona(dir.path());
        EXPECT_FALSE(segona.Prendre());
        EXPECT_FALSE(segona.primera());
    }
    for (int i = 0; i < 100 && despertars == 0; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(despertars, 1);
}

TEST(GuardaInstancia, RestesDUnaInstanciaMorta) {
    QTemporaryDir dir;
    // A lock file of a process that no longer exists, and its socket file.
    {
        QFile lock(dir.filePath("Aplicacio_Morvalitren.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("999999\nmorvalitren\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        QFile socket(dir.filePath("Aplicacio_Morvalitren"));
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }
    TGuardaInstancia guarda(dir.path());
    EXPECT_TRUE(guarda.Prendre());
}

namespace {

// Runs the built program with its runtime folder in dir; its exit code.
int executar(const QString& runtime, const QString& programa, QByteArray* sortida = nullptr) {
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(programa, {});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return -1000;
    }
    if (sortida) *sortida = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -999;
}

}  // namespace

TEST(GuardaInstancia, ProgramaConstruit) {
    QTemporaryDir runtime, prog;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A copy of the program in a folder of its own, with an INI naming an unknown database kind.
    const QString programa = prog.filePath("morvalitren");
    ASSERT_TRUE(QFile::copy(MORV_MORVALITREN, programa));
    {
        QFile ini(prog.filePath("carvmorvalitren.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Ent]\nn1=Prova\nt1=BDDesconeguda\n");
    }
    // A failed start-up exits non-zero after its message.
    QByteArray sortida;
    EXPECT_EQ(executar(runtime.path(), programa, &sortida), 1);
    EXPECT_TRUE(sortida.contains("Tipo de base de datos no v")) << sortida.toStdString();
    // While another instance holds the guard the program exits 0 at once, without a message.
    TGuardaInstancia guarda(runtime.path());
    ASSERT_TRUE(guarda.Prendre());
    EXPECT_EQ(executar(runtime.path(), programa, &sortida), 0);
    EXPECT_FALSE(sortida.contains("Tipo de base de datos")) << sortida.toStdString();
}
