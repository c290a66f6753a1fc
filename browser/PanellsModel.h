#pragma once
// The search panels that list the roster model instead of querying the
// database (shifts, cycle assignments, rotations): their registration by
// class name, and what the three share. They read the objects the roster
// model holds in memory, filter them by their own controls and the window's
// restriction list, and fill the window's tree themselves.

#include "browser/Arbre.h"
#include "common/DataHora.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStyledItemDelegate>
#include <functional>

class TComboBox;
class TGrups;
class TPanelForm0;

// Registers TRecercaTorns, TRecercaAgentCicle and TRecercaRotacions.
void RegistrarPanellsModel();

// The roster model the panels list; nullptr while none is loaded.
TGrups* GrupsPanells();

// The name (StrNom) of a module; empty when the structure lacks it.
QString NomModulPanells(int modul);

// Makes the combo a drop-down list of the module of shifts alone (its name,
// the module as object), nothing chosen.
void PosarComboModulTorns(TComboBox* combo);
// The id of the object of the combo's chosen item; 0 when none is chosen.
int IdTriat(const TComboBox* combo);

// The tree's section whose column definition names the column (ColCam,
// without case); -1 when none does.
int SeccioDeColumna(const TArbreLlista& arbre, const QString& columna);

// The text of a date-time in the lists ("dd/MM/yyyy hh:mm"); empty for 0.
QString TextDataHoraLlista(TDateTime x);

// Whether a name passes a typed name filter: the filter, trimmed, is empty,
// or the name contains it, both in lower case and without accents.
bool NomPassaFiltre(const QString& nom, const QString& filtre);

// Fills the window's tree with the listed items (replacing what it showed),
// applies the panel's column layout, runs ordenar (the panel's own sort,
// when given) and ends the search the way the window ends any other; the
// panel's search time becomes now.
void LliurarItemsModel(TPanelForm0& panel, const QList<TNouItem>& items, const std::function<void()>& ordenar = {});

// Paints the cells of the sections it is set on with a colour per row id,
// as cell and text background, in bold; rows without a colour are drawn as
// usual.
class TDelegatColorCella : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QHash<int, QColor> Colors;

protected:
    void initStyleOption(QStyleOptionViewItem* opcio, const QModelIndex& index) const override;
};

// Puts the colour painter on one section of the tree (none for a section
// below 2, the main column or the row numbers); the sections it painted
// before go back to the tree's own drawing.
void PosarDelegatColor(TArbreLlista& arbre, TDelegatColorCella* delegat, int seccio, int& seccioAnterior);
