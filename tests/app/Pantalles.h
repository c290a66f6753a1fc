#pragma once
// Window tests save a picture of each window they drive under the build
// folder's screens/.
#include <QDir>
#include <QString>
#include <QWidget>

inline void DesarPantalla(QWidget& w, const QString& nom) {
    const QString carpeta = QStringLiteral(MORV_SCREENS);
    QDir().mkpath(carpeta);
    w.grab().save(carpeta + u'/' + nom + QStringLiteral(".png"));
}
