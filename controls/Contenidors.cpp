/*
 * Builds the containers on top of Qt's frames, group boxes, tabs and status bar, giving the panels
 * and the group box their own background and passing tab changes on to the alCanviar hook.
 * Captions and status texts are kept by the containers themselves and reached by setter or panel
 * index.
 */
#include "controls/Contenidors.h"

#include "controls/Colors.h"

#include <QPainter>
#include <QVBoxLayout>

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    // A panel keeps its own colour, whatever its parent's.
    PosarColorContenidor(this, aQColor(Colors::clBtnFace));
    enllacarEvents(this);
}

void TPanel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    // The frame is painted first so that the caption lies on top of it.
    QFrame::paintEvent(event);
    if (caption_.isEmpty()) return;
    QPainter p(this);
    p.drawText(rect(), Qt::AlignCenter, caption_);
}

TAdvPanel::TAdvPanel(QWidget* parent) : QFrame(parent), barra_(new QLabel(this)), client_(new QWidget(this)) {
    setFrameShape(QFrame::StyledPanel);
    PosarColorContenidor(this, aQColor(Colors::clBtnFace));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    barra_->setAutoFillBackground(true);
    QPalette pb = barra_->palette();
    pb.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    pb.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    barra_->setPalette(pb);
    barra_->setContentsMargins(4, 2, 4, 2);
    // The bar starts hidden and takes no room in the layout until setCaptionText gives it a text;
    // an empty text hides it again.
    barra_->hide();
    l->addWidget(barra_);
    l->addWidget(client_, 1);
    enllacarEvents(this);
}

void TAdvPanel::setCaptionText(const QString& text) {
    barra_->setText(text);
    barra_->setVisible(!text.isEmpty());
}

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent) {
    PosarColorContenidor(this, aQColor(Colors::clBtnFace));
    enllacarEvents(this);
}

TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent) {}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    enllacarEvents(this);
    // Unlike a combo box's activated signal, currentChanged also fires when code switches the
    // page, so the hook cannot take a call as the user's action.
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (Events.alCanviar) Events.alCanviar(this);
    });
}

TTabSheet* TPageControl::afegirFull(const QString& caption) {
    auto* full = new TTabSheet(this);
    // The first page added becomes current at once, so an alCanviar hook already set runs inside
    // this call, before the caller can fill in the page's element.
    addTab(full, caption);
    return full;
}

// An index outside the pages gives a null widget, and the cast passes it on as nullptr.
TTabSheet* TPageControl::full(int index) const { return dynamic_cast<TTabSheet*>(widget(index)); }

TTabControl::TTabControl(QWidget* parent) : QTabBar(parent) {
    enllacarEvents(this);
    connect(this, &QTabBar::currentChanged, this, [this] {
        if (Events.alCanviar) Events.alCanviar(this);
    });
}

THTMLStatusBar::THTMLStatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

int THTMLStatusBar::afegirPanell(int ample) {
    auto* l = new QLabel(this);
    l->setTextFormat(Qt::RichText);
    l->setFrameShape(QFrame::StyledPanel);
    if (ample > 0) l->setFixedWidth(ample);
    // A panel of width 80 keeps it, with stretch 0; one of width 0 gets stretch 1 and shares the
    // remaining room. Permanent widgets are not covered by temporary messages.
    addPermanentWidget(l, ample > 0 ? 0 : 1);
    panells_ << l;
    return int(panells_.size()) - 1;
}

QString THTMLStatusBar::textPanell(int index) const {
    const QLabel* l = panells_.value(index);
    return l ? l->text() : QString();
}

void THTMLStatusBar::setTextPanell(int index, const QString& html) {
    // value() gives nullptr for an index outside the panels, so such a call changes nothing.
    if (QLabel* l = panells_.value(index)) l->setText(html);
}

TControlVincle::TControlVincle(QWidget* parent) : QGroupBox(parent) { enllacarEvents(this); }

void TControlVincle::setColorFons(const QColor& color) { PosarColorFons(this, color); }
