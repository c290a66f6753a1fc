#pragma once
// Kit buttons: push button, bit button (a push button with a glyph, and a
// button for every routine that serves buttons), speed button and glow
// button.

#include "controls/Control.h"

#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

class TButton : public QPushButton, public TControl {
    Q_OBJECT
    MORV_CONTROL(TButton, Boto)
public:
    explicit TButton(QWidget* parent = nullptr);
};

class TBitBtn : public TButton {
    Q_OBJECT
    MORV_CONTROL(TBitBtn, BotoBit)
public:
    explicit TBitBtn(QWidget* parent = nullptr) : TButton(parent) {}
    void setGlyph(const QPixmap& glyph);
    QPixmap glyph() const { return glyph_; }

private:
    QPixmap glyph_;
};

class TSpeedButton : public QToolButton, public TControl {
    Q_OBJECT
    MORV_CONTROL(TSpeedButton, BotoSpeed)
public:
    explicit TSpeedButton(QWidget* parent = nullptr);
    void setGlyph(const QPixmap& glyph);
    QPixmap glyph() const { return glyph_; }

private:
    QPixmap glyph_;
};

// A button with a picture that lights up under the mouse.
class TAdvGlowButton : public QToolButton, public TControl {
    Q_OBJECT
    MORV_CONTROL(TAdvGlowButton, BotoGlow)
public:
    explicit TAdvGlowButton(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return picture_; }

private:
    QPixmap picture_;
};
