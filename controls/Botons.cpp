/*
 * Connects the kit's buttons to their Events handlers and turns their pictures into icons. The
 * pixmap is stored next to the icon so that the getters give back what was set.
 */
#include "controls/Botons.h"

#include <QIcon>

namespace {
// A null pixmap becomes an empty icon, so setting one removes the picture.
QIcon icona(const QPixmap& p) { return p.isNull() ? QIcon() : QIcon(p); }
}  // namespace

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    enllacarEvents(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The handler is looked up at each click, so it can be assigned, replaced or cleared after
        // construction.
        if (Events.alClicar) Events.alClicar(this);
    });
}

void TBitBtn::setGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    setIcon(icona(glyph));
}

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    enllacarEvents(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (Events.alClicar) Events.alClicar(this);
    });
}

void TSpeedButton::setGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    setIcon(icona(glyph));
}

TAdvGlowButton::TAdvGlowButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    enllacarEvents(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (Events.alClicar) Events.alClicar(this);
    });
}

void TAdvGlowButton::setPicture(const QPixmap& picture) {
    picture_ = picture;
    setIcon(icona(picture));
}
