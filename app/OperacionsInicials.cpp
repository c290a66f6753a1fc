/*
 * Puts one label and one progress bar in a small fixed-size window and passes the caller's values
 * straight to them. The window keeps no copy of text or position: the getters read back what the
 * label and the bar hold at that moment.
 */
#include "app/OperacionsInicials.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TOperacionsInicials::TOperacionsInicials(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("OperacionsInicials"));
    setFixedSize(309, 98);
    setStyleSheet(QStringLiteral("#OperacionsInicials { background: black; }"
                                 "#PanelInici { background: #ff9900; }"
                                 "#EtiqInici { color: #006400; font-weight: bold; }"));
    auto* exterior = new QVBoxLayout(this);
    // The 2-pixel margin lets the black background show as a frame: the panel gets 305 by 94 of
    // the 309 by 98 pixels.
    exterior->setContentsMargins(2, 2, 2, 2);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelInici"));
    panel->setAttribute(Qt::WA_StyledBackground);
    exterior->addWidget(panel);
    auto* capa = new QVBoxLayout(panel);
    etiqInici_ = new QLabel(panel);
    etiqInici_->setObjectName(QStringLiteral("EtiqInici"));
    etiqInici_->setAlignment(Qt::AlignCenter);
    barra_ = new QProgressBar(panel);
    barra_->setObjectName(QStringLiteral("ProgressBar1"));
    barra_->setTextVisible(false);
    capa->addWidget(etiqInici_);
    capa->addWidget(barra_);
    // Centre minus half the window gives the top left corner: on a 1920 by 1080 screen at the
    // origin, (959,539) - (154,48) = (805,491). Without a screen the position is left alone.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void TOperacionsInicials::PosarText(const QString& text) { etiqInici_->setText(text); }

void TOperacionsInicials::PosarRang(int minim, int maxim, int, int posicio) {
    barra_->setValue(posicio);
    barra_->setRange(minim, maxim);
}

void TOperacionsInicials::PosarPosicio(int posicio) { barra_->setValue(posicio); }

QString TOperacionsInicials::text() const { return etiqInici_->text(); }
int TOperacionsInicials::posicio() const { return barra_->value(); }
int TOperacionsInicials::maxim() const { return barra_->maximum(); }
