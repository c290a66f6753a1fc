#pragma once
// Kit drop-down controls: combo box, extended combo box, colour box, the
// drop-down list with check boxes and the drop-down tree. Every item keeps
// its object (a record id or a value-list element, TComboElem) in the data
// role RolsControl::Objecte.

#include "controls/Colors.h"
#include "controls/Control.h"

#include <QComboBox>
#include <QList>
#include <QStandardItemModel>
#include <QVariant>

class QStandardItem;
class QTreeView;

// The object of an item as an id: the int itself, or the id of a
// TComboElem; 0 for any other value.
int IdObjecte(const QVariant& objecte);
// True when two item objects are the same object (same id and kind).
bool MateixObjecte(const QVariant& a, const QVariant& b);

// A combo box whose drop-down list may be wider than the box.
class TComboBox : public QComboBox, public TControl {
    Q_OBJECT
    MORV_CONTROL(TComboBox, Combo)
public:
    explicit TComboBox(QWidget* parent = nullptr);
    // Width of the dropped-down list (0: the box's width).
    void setAmpleDesplegat(int ample);
    int ampleDesplegat() const { return ampleDesplegat_; }
    // The object of an item; an invalid value outside the items.
    QVariant objecte(int index) const { return itemData(index, RolsControl::Objecte); }
    void showPopup() override;
    void hidePopup() override;

protected:
    // With an owner-drawing hook (Events.alDibuixar) the closed box's
    // current item and the dropped-down items are drawn by it.
    void paintEvent(QPaintEvent* event) override;

private:
    int ampleDesplegat_ = 0;
};

// A combo box whose items may carry images.
class TComboBoxEx : public TComboBox {
    Q_OBJECT
    MORV_CONTROL(TComboBoxEx, ComboEx)
public:
    explicit TComboBoxEx(QWidget* parent = nullptr);
};

// The standard colour names, each with a swatch; the item's object is the
// colour number.
class TColorBox : public QComboBox, public TControl {
    Q_OBJECT
    MORV_CONTROL(TColorBox, ColorBox)
public:
    explicit TColorBox(QWidget* parent = nullptr);
    // The colour selected; clBlack when none is.
    TColor colorSeleccionat() const;
    // Selects the colour's name; none when it has no name in the box.
    void seleccionarColor(TColor color);
};

// A drop-down list whose items have check boxes; its text is the ticked
// items' texts joined by "," inside "[" and "]", and empty when none is
// ticked. The list stays open while items are ticked.
class TCheckListEdit : public QComboBox, public TControl {
    Q_OBJECT
    MORV_CONTROL(TCheckListEdit, CheckListEdit)
public:
    explicit TCheckListEdit(QWidget* parent = nullptr);
    void afegir(const QString& text, const QVariant& objecte);
    void buidar();
    bool marcat(int index) const;
    void marcar(int index, bool marcat);
    QVariant objecte(int index) const { return itemData(index, RolsControl::Objecte); }
    // "[" + ticked texts joined by "," + "]"; empty when none is ticked.
    QString text() const;
    void showPopup() override;
    void hidePopup() override;

private:
    void actualitzarText();
    QStandardItemModel* model_;
};

// A drop-down tree. Its selection is the index of a node in the walk of the
// tree (parents before their children, in order); -1 for none.
class TAdvTreeComboBox : public QComboBox, public TControl {
    Q_OBJECT
    MORV_CONTROL(TAdvTreeComboBox, ComboArbre)
public:
    explicit TAdvTreeComboBox(QWidget* parent = nullptr);
    // Adds a node under a parent (nullptr: at the top) with its object.
    QStandardItem* afegirNode(QStandardItem* pare, const QString& text, const QVariant& objecte);
    void buidarArbre();
    // Every node in walk order.
    QList<QStandardItem*> nodes() const;
    int nombreNodes() const { return int(nodes().size()); }
    int seleccio() const { return seleccio_; }
    void setSeleccio(int index);
    QString textSeleccio() const;
    // A read-only tree shows but does not change its selection.
    void setArbreNomesLectura(bool nomesLectura) { nomesLectura_ = nomesLectura; }
    bool arbreNomesLectura() const { return nomesLectura_; }
    QStandardItemModel* arbre() const { return model_; }
    // Width of the dropped-down tree (never below the box's width).
    void setAmpleArbre(int ample) { ampleArbre_ = ample; }
    int ampleArbre() const { return ampleArbre_; }
    void showPopup() override;

private:
    QStandardItemModel* model_;
    QTreeView* vista_;
    int ampleArbre_ = 0;
    int seleccio_ = -1;
    bool nomesLectura_ = false;
};
