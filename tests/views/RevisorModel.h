#pragma once
// Watches an item model with Qt's model tester for as long as it lives and
// keeps every breach the tester reports (its warnings), so a case can check
// at its end that the model kept the item-model rules through everything
// the case did to it.

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <memory>

class TRevisorModel {
public:
    explicit TRevisorModel(QAbstractItemModel* model) {
        actiu_ = this;
        anterior_ = qInstallMessageHandler(&TRevisorModel::missatge);
        tester_ = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~TRevisorModel() {
        tester_.reset();
        qInstallMessageHandler(anterior_);
        actiu_ = nullptr;
    }
    TRevisorModel(const TRevisorModel&) = delete;
    TRevisorModel& operator=(const TRevisorModel&) = delete;

    // The breaches reported so far, one a line.
    QString Faltes() const {
        QMutexLocker bloqueig(&mutex_);
        return faltes_.join(QLatin1Char('\n'));
    }

private:
    static void missatge(QtMsgType tipus, const QMessageLogContext& context, const QString& text) {
        TRevisorModel* r = actiu_;
        if (r && context.category && QLatin1String(context.category) == QLatin1String("qt.modeltest") &&
            tipus >= QtWarningMsg) {
            QMutexLocker bloqueig(&r->mutex_);
            r->faltes_ << text;
            return;
        }
        if (r && r->anterior_) r->anterior_(tipus, context, text);
    }

    static inline TRevisorModel* actiu_ = nullptr;
    QtMessageHandler anterior_ = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    mutable QMutex mutex_;
    QStringList faltes_;
};
