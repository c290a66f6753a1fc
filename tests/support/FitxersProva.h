#pragma once
// File checks for tests: permission bits (of the path itself, links not
// followed) and whole contents.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace testdb {

inline mode_t permisos(const QString& cami) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(cami).constData(), &st), 0) << cami.toStdString();
    return st.st_mode & 07777;
}

// The file's bytes; "" when it cannot be read.
inline QByteArray contingut(const QString& cami) {
    QFile f(cami);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace testdb
