/*
 * Drives the progress dialog through the widgets of the generated Ui::Barra form, at a fixed size.
 * The setters write straight into the form, while one running flag decides whether the window may
 * close.
 */
#include "updater/gui/FinestraBarra.h"

#include "ui_FinestraBarra.h"

#include <QCloseEvent>

namespace ombrelix {

TFinestraBarra::TFinestraBarra(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Barra>()) {
    ui_->setupUi(this);
    setFixedSize(361, 89);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

TFinestraBarra::~TFinestraBarra() = default;

void TFinestraBarra::PosarFase(const QString& text) { ui_->EtiqProgres->setText(text); }
void TFinestraBarra::PosarPas(const QString& text) { ui_->EtiqPas->setText(text); }
// Out-of-range positions are clamped: 130 shows as 100, -5 as 0.
void TFinestraBarra::PosarProgres(int posicio) { ui_->PB->setValue(qBound(0, posicio, 100)); }

QLabel* TFinestraBarra::etiqProgres() const { return ui_->EtiqProgres; }
QLabel* TFinestraBarra::etiqPas() const { return ui_->EtiqPas; }
QProgressBar* TFinestraBarra::barra() const { return ui_->PB; }

void TFinestraBarra::closeEvent(QCloseEvent* event) {
    // Closing under a running script would leave it half applied.
    if (enCurs_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so this path needs the flag test too.
void TFinestraBarra::reject() {
    if (!enCurs_) QDialog::reject();
}

}  // namespace ombrelix
