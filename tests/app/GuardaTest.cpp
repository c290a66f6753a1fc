// One instance per user: the guard in process, and the built program.
#include "app/GuardaInstancia.h"
#include "common/RegistreErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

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
        QFile lock(dir.filePath(TGuardaInstancia::NomUsuari() + ".lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("999999\nmorvalitren\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        QFile socket(dir.filePath(TGuardaInstancia::NomUsuari()));
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }
    TGuardaInstancia guarda(dir.path());
    EXPECT_TRUE(guarda.Prendre());
}

namespace {

struct RegistreProva : TRegistreErrors {
    QStringList informes;
    void RegistrarError(const QString& unitat, const QString&, const QString& codi, const QString& detall,
                        const QString& missatge) override {
        informes << unitat + " " + codi + " " + detall + " " + missatge;
    }
};

}  // namespace

TEST(GuardaInstancia, NomesUnBloqueigTingutEsUnaSegonaInstancia) {
    // The lock and socket carry the user id, whatever the folder.
    EXPECT_TRUE(TGuardaInstancia::NomUsuari().startsWith("Aplicacio_Morvalitren-"));
    EXPECT_TRUE(TGuardaInstancia::NomUsuari().endsWith("-" + QString::number(::getuid())));
    EXPECT_FALSE(TGuardaInstancia::CarpetaUsuari().isEmpty());
    QTemporaryDir dir;
    QFile fitxer(dir.filePath("fitxer"));
    ASSERT_TRUE(fitxer.open(QIODevice::WriteOnly));
    fitxer.close();
    RegistreProva registre;
    TRegistreErrors* anterior = instalarRegistreErrors(&registre);
    // A guard folder that cannot exist (under a file): the program starts,
    // unguarded, and the reason is logged.
    TGuardaInstancia sensCarpeta(dir.filePath("fitxer/guarda"));
    EXPECT_TRUE(sensCarpeta.Prendre());
    EXPECT_FALSE(sensCarpeta.primera());
    // A lock that is no lock file (a folder in its place): the same.
    ASSERT_TRUE(QDir(dir.path()).mkpath("altra/" + TGuardaInstancia::NomUsuari() + ".lock"));
    TGuardaInstancia sensFitxer(dir.filePath("altra"));
    EXPECT_TRUE(sensFitxer.Prendre());
    EXPECT_FALSE(sensFitxer.primera());
    instalarRegistreErrors(anterior);
    ASSERT_EQ(registre.informes.size(), 2) << registre.informes.join("\n").toStdString();
    EXPECT_TRUE(registre.informes[0].startsWith("TGuardaInstancia G00010")) << registre.informes[0].toStdString();
    EXPECT_TRUE(registre.informes[0].contains("fitxer/guarda"));
    EXPECT_TRUE(registre.informes[1].contains(".lock"));
}

namespace {

// Runs the built program with its runtime folder in dir; its exit code.
// pantalla: the display to use instead of the headless platform.
int executar(const QString& runtime, const QString& programa, QByteArray* sortida = nullptr,
             const QString& pantalla = QString()) {
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    if (pantalla.isEmpty()) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.remove("QT_QPA_PLATFORM");
        env.remove("WAYLAND_DISPLAY");
        env.insert("DISPLAY", pantalla);
    }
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

// A copy of the program in a folder of its own with the INI given, and a
// private runtime folder.
struct ProgramaCopiat {
    explicit ProgramaCopiat(const QByteArray& textIni) {
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        programa = prog.filePath("morvalitren");
        copiat = QFile::copy(MORV_MORVALITREN, programa);
        QFile ini(prog.filePath("carvmorvalitren.ini"));
        copiat = copiat && ini.open(QIODevice::WriteOnly) && ini.write(textIni) == textIni.size();
    }
    QTemporaryDir runtime, prog;
    QString programa;
    bool copiat = false;
};

TEST(GuardaInstancia, ProgramaConstruit) {
    // An INI naming an unknown database kind.
    ProgramaCopiat copia("[Ent]\nn1=Prova\nt1=BDDesconeguda\n");
    ASSERT_TRUE(copia.copiat);
    const QTemporaryDir& runtime = copia.runtime;
    const QString& programa = copia.programa;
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

TEST(GuardaInstancia, SensePantallaUnMissatgeISortida1) {
    ProgramaCopiat copia("[Config]\nIdioma=english\n");
    ASSERT_TRUE(copia.copiat);
    // A display that does not exist: one message in the user's language, exit 1, no abort.
    QByteArray sortida;
    EXPECT_EQ(executar(copia.runtime.path(), copia.programa, &sortida, ":4999"), 1);
    EXPECT_EQ(QString::fromLocal8Bit(sortida).trimmed(), "No display can be opened for the program's windows (DISPLAY=:4999)")
        << sortida.toStdString();
}
