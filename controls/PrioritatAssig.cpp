/*
 * Corrects typed priority text and lets a line edit drive a separate spin box. The text functions
 * keep no state. FletxesDesDeLEdicio puts an event filter on the edit, which turns keys and wheel
 * turns into stepBy calls on the arrows and swallows what it handled; it never writes to the edit.
 */
#include "controls/PrioritatAssig.h"

#include "common/TextNumeros.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWheelEvent>

QString PrioritatCorregida(const QString& text, int maxim, std::optional<int> carregada) {
    bool ok = false;
    const int v = EnterEscrit(text, &ok);
    // Tested before the bounds, so a loaded 11 stays 11 with a maximum of 10; an empty optional
    // equals no number.
    if (ok && v == carregada) return QString::number(v);
    if (!ok || v < 0) return QStringLiteral("0");
    if (v > maxim) return QString::number(maxim);
    return QString::number(v);
}

bool SigneMenysSol(const QString& text) {
    const QString t = text.trimmed();
    return t.size() == 1 && EsSigneMenys(t.at(0));
}

namespace {

// Steps the arrows for the keys and the wheel of the edit it watches.
class FletxesEdicio : public QObject {
public:
    FletxesEdicio(QLineEdit* edicio, QAbstractSpinBox* fletxes) : QObject(edicio), edicio_(edicio), fletxes_(fletxes) {}

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override {
        if (objecte != edicio_ || !fletxes_) return false;
        int passos = 0;
        if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            // Arrows on the numeric keypad carry KeypadModifier, so that one alone is let through.
            if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
            if (k->key() == Qt::Key_Up) passos = 1;
            else if (k->key() == Qt::Key_Down) passos = -1;
            else return false;
        } else if (event->type() == QEvent::Wheel) {
            // A notch is 120; a finer wheel steps once its turns make one.
            roda_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
            passos = roda_ / 120;
            // The remainder keeps its sign: turns of 80 and 80 give no step, then one, with 40
            // left over.
            roda_ %= 120;
        } else {
            return false;
        }
        if (edicio_->isReadOnly() || !edicio_->isEnabled() || !fletxes_->isEnabled()) {
            roda_ = 0;
            return false;
        }
        if (passos != 0) fletxes_->stepBy(passos);
        return true;
    }

private:
    QLineEdit* edicio_;
    // The edit owns this filter, so the arrows may be destroyed first; the pointer then reads
    // null.
    QPointer<QAbstractSpinBox> fletxes_;
    int roda_ = 0;
};

}  // namespace

void FletxesDesDeLEdicio(QLineEdit* edicio, QAbstractSpinBox* fletxes) {
    if (!edicio || !fletxes) return;
    edicio->installEventFilter(new FletxesEdicio(edicio, fletxes));
}
