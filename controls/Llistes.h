#pragma once
// Kit list controls: list box, check list box, list box of rich-text items,
// the list box with mouse enter and leave events, the two radio groups, the
// radio button and the check box. List items keep their object in the data
// role RolsControl::Objecte.

#include "controls/Control.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>
#include <QVariant>

class QVBoxLayout;

class TListBox : public QListWidget, public TControl {
    Q_OBJECT
    MORV_CONTROL(TListBox, ListBox)
public:
    explicit TListBox(QWidget* parent = nullptr);
    void afegir(const QString& text, const QVariant& objecte);
    QVariant objecte(int index) const;
};

class TCheckListBox : public QListWidget, public TControl {
    Q_OBJECT
    MORV_CONTROL(TCheckListBox, CheckListBox)
public:
    explicit TCheckListBox(QWidget* parent = nullptr);
    // Adds an unticked item.
    void afegir(const QString& text, const QVariant& objecte);
    QVariant objecte(int index) const;
    bool marcat(int index) const;
    void marcar(int index, bool marcat);
};

// Items are rich text (a small HTML subset: b, i, u, font colour, br).
class THTMListBox : public QListWidget, public TControl {
    Q_OBJECT
    MORV_CONTROL(THTMListBox, ListBoxRic)
public:
    explicit THTMListBox(QWidget* parent = nullptr);
    void afegir(const QString& html, const QVariant& objecte);
};

// A list box that tells when the mouse enters and leaves it.
class TEditListBoxExt : public QListWidget, public TControl {
    Q_OBJECT
    MORV_CONTROL(TEditListBoxExt, EditListBox)
public:
    explicit TEditListBoxExt(QWidget* parent = nullptr);
    void afegir(const QString& text, const QVariant& objecte);
    // Appends many items in one insertion.
    void afegirTots(const QStringList& textos, const QList<QVariant>& objectes);
    QVariant objecte(int index) const;
    std::function<void(QWidget*)> alEntrarRatoli;
    std::function<void(QWidget*)> alSortirRatoli;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// A group box of radio buttons, one per item; the item index is the checked
// button's position, -1 for none. The buttons fill the box in columns, top
// to bottom then left to right, each in a cell of its own: at least the
// columns asked for, more when the rows do not fit in the box's height.
class TRadioGroupBase : public QGroupBox, public TControl {
    Q_OBJECT
public:
    explicit TRadioGroupBase(QWidget* parent = nullptr);
    // The items, each with its object (none when the list is shorter).
    void setItems(const QStringList& items, const QList<QVariant>& objectes = {});
    QStringList items() const { return items_; }
    QVariant objecte(int index) const { return objectes_.value(index); }
    void buidar() { setItems({}); }
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* boto(int index) const;
    // The fewest columns (1 at least).
    int columnes() const { return columnes_; }
    void setColumnes(int columnes);
    // The columns and rows the buttons take at the present size.
    QSize graella() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Height of one button row.
    int altItem() const;
    void disposar();

    QStringList items_;
    QList<QVariant> objectes_;
    QButtonGroup* grup_;
    int columnes_ = 1;
};

class TRadioGroup : public TRadioGroupBase {
    Q_OBJECT
    MORV_CONTROL(TRadioGroup, RadioGroup)
public:
    explicit TRadioGroup(QWidget* parent = nullptr) : TRadioGroupBase(parent) {}
};

class TAdvOfficeRadioGroup : public TRadioGroupBase {
    Q_OBJECT
    MORV_CONTROL(TAdvOfficeRadioGroup, RadioGroupOffice)
public:
    explicit TAdvOfficeRadioGroup(QWidget* parent = nullptr);
};

class TRadioButton : public QRadioButton, public TControl {
    Q_OBJECT
    MORV_CONTROL(TRadioButton, RadioButton)
public:
    explicit TRadioButton(QWidget* parent = nullptr);
};

class TCheckBox : public QCheckBox, public TControl {
    Q_OBJECT
    MORV_CONTROL(TCheckBox, CheckBox)
public:
    explicit TCheckBox(QWidget* parent = nullptr);
};
