#pragma once
// The messages Qt writes (its SQL drivers' warnings among them) while one
// of these lives, each passed on as before as well.

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace testdb {

class AvisosQt {
public:
    AvisosQt() {
        actual() = this;
        anterior_ = qInstallMessageHandler(&AvisosQt::desar);
    }
    ~AvisosQt() {
        qInstallMessageHandler(anterior_);
        actual() = nullptr;
    }
    AvisosQt(const AvisosQt&) = delete;
    AvisosQt& operator=(const AvisosQt&) = delete;

    // Those that hold that text, in the order written.
    QStringList amb(const QString& text) const {
        const QMutexLocker bloqueig(&mutex_);
        return avisos_.filter(text);
    }

private:
    static AvisosQt*& actual() {
        static AvisosQt* a = nullptr;
        return a;
    }
    static void desar(QtMsgType tipus, const QMessageLogContext& context, const QString& text) {
        AvisosQt* a = actual();
        if (!a) return;
        {
            const QMutexLocker bloqueig(&a->mutex_);
            a->avisos_ << text;
        }
        if (a->anterior_) a->anterior_(tipus, context, text);
    }

    QtMessageHandler anterior_ = nullptr;
    mutable QMutex mutex_;
    QStringList avisos_;
};

}  // namespace testdb
