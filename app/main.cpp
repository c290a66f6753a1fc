// Morvalitren: staff roster program.
// Until the full start-up is in place, the window only says which SQLite
// database the INI file beside the program names and which version it holds.
// INI file: "carv" + program base name + ".ini", section [Config], keys
// CamiBDSQLite (folder; default the program folder) and NomBDSQLite (file
// name; default the program base name).
#include "common/ConnexioBD.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QSqlQuery>

namespace {

// The value of a key of [Config] in an INI file (section and key without case); "" when absent.
QString ValorConfig(const QString& ini, const QString& clau) {
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    bool seccio = false;
    while (!f.atEnd()) {
        const QString linia = QString::fromUtf8(f.readLine()).trimmed();
        if (linia.startsWith(u'[')) {
            seccio = linia.compare(QLatin1String("[Config]"), Qt::CaseInsensitive) == 0;
        } else if (seccio) {
            const qsizetype igual = linia.indexOf(u'=');
            if (igual > 0 && linia.left(igual).trimmed().compare(clau, Qt::CaseInsensitive) == 0)
                return linia.mid(igual + 1).trimmed();
        }
    }
    return {};
}

// The stored database version (cfg group 92, key "Versio"); "" when the file
// is missing or holds none. A missing file is not created.
QString VersioBD(const QString& carpeta, const QString& nom) {
    if (!QFileInfo::exists(QDir(carpeta).filePath(nom))) return {};
    const QStringList parametres{QStringLiteral("BASE=") + nom, QStringLiteral("CAMI=") + carpeta};
    TConnexioBD connexio(BD_SQLITE, &parametres);
    if (!connexio.connectada() || !connexio.errors().isEmpty()) return {};
    QSqlQuery q(connexio.bd());
    q.prepare(QStringLiteral("SELECT CfgVal FROM cfg WHERE CfgId = ? AND CfgAcc = ?"));
    q.addBindValue(92);
    q.addBindValue(QStringLiteral("Versio"));
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvalitren"));

    const QFileInfo programa(QApplication::applicationFilePath());
    const QString ini = programa.absolutePath() + QStringLiteral("/carv") + programa.completeBaseName() +
                        QStringLiteral(".ini");
    QString carpeta = ValorConfig(ini, QStringLiteral("CamiBDSQLite"));
    if (carpeta.isEmpty()) carpeta = programa.absolutePath();
    QString nom = ValorConfig(ini, QStringLiteral("NomBDSQLite"));
    if (nom.isEmpty()) nom = programa.completeBaseName();
    const QString versio = VersioBD(carpeta, nom);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Morvalitren"));
    const QString cami = QDir::toNativeSeparators(QDir(carpeta).absoluteFilePath(nom));
    const QString text = versio.isEmpty()
                             ? QObject::tr("The database is not set up yet.") + u'\n' + cami
                             : QObject::tr("Database %1\nversion %2").arg(cami, versio);
    auto* label = new QLabel(text, &window);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    window.setCentralWidget(label);
    window.resize(800, 500);
    window.show();
    return app.exec();
}
