#pragma once
// Kit containers: panel, panel with a caption bar, group box, page control
// with its pages (each carries the description of the record it shows), tab
// control, the status bar with rich-text panels, and the base of the
// link-editing control.

#include "controls/Control.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

struct TDefElement;

// A panel with a caption drawn in its middle.
class TPanel : public QFrame, public TControl {
    Q_OBJECT
    MORV_CONTROL(TPanel, Panel)
public:
    explicit TPanel(QWidget* parent = nullptr);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

// A panel under a caption bar.
class TAdvPanel : public QFrame, public TControl {
    Q_OBJECT
    MORV_CONTROL(TAdvPanel, AdvPanel)
public:
    explicit TAdvPanel(QWidget* parent = nullptr);
    QString captionText() const { return barra_->text(); }
    void setCaptionText(const QString& text);
    // The area under the bar, where the panel's controls go.
    QWidget* client() const { return client_; }

private:
    QLabel* barra_;
    QWidget* client_;
};

class TGroupBox : public QGroupBox, public TControl {
    Q_OBJECT
    MORV_CONTROL(TGroupBox, GroupBox)
public:
    explicit TGroupBox(QWidget* parent = nullptr);
};

// A page of a page control; it carries the description of the record that
// its page shows (not owned: the page frees it).
class TTabSheet : public QWidget, public TControl {
    Q_OBJECT
    MORV_CONTROL(TTabSheet, Full)
public:
    explicit TTabSheet(QWidget* parent = nullptr);
    TDefElement* element = nullptr;
};

class TPageControl : public QTabWidget, public TControl {
    Q_OBJECT
    MORV_CONTROL(TPageControl, Llibre)
public:
    explicit TPageControl(QWidget* parent = nullptr);
    // Adds a page with its caption.
    TTabSheet* afegirFull(const QString& caption);
    int pageCount() const { return count(); }
    // The page at an index; nullptr when it is not a TTabSheet.
    TTabSheet* full(int index) const;
};

class TTabControl : public QTabBar, public TControl {
    Q_OBJECT
    MORV_CONTROL(TTabControl, TabControl)
public:
    explicit TTabControl(QWidget* parent = nullptr);
};

// A status bar of panels whose texts are rich text.
class THTMLStatusBar : public QStatusBar, public TControl {
    Q_OBJECT
    MORV_CONTROL(THTMLStatusBar, BarraEstat)
public:
    explicit THTMLStatusBar(QWidget* parent = nullptr);
    // Appends a panel of that width (0: it stretches).
    int afegirPanell(int ample = 0);
    int nombrePanells() const { return int(panells_.size()); }
    QString textPanell(int index) const;
    void setTextPanell(int index, const QString& html);
    QLabel* panell(int index) const { return panells_.value(index); }

private:
    QList<QLabel*> panells_;
};

// The base of the link-editing control: a group box that the record pages
// empty and colour when they change mode.
class TControlVincle : public QGroupBox, public TControl {
    Q_OBJECT
public:
    explicit TControlVincle(QWidget* parent = nullptr);
    TipusControl kind() const override { return TipusControl::Vincle; }
    // Every class derived from it is a link-editing control.
    bool classeExacta() const override { return true; }
    // Empties the candidates and the linked records.
    virtual void Buidar() = 0;
    // Colours the control and its parts.
    virtual void setColorFons(const QColor& color);
};
