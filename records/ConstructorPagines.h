#pragma once
// The pages of a record card: one page per page row of the module's window
// (table "pag"), each a child form of the class the row names (page-class
// table, ChildForm.h); the hidden module-configuration page where a row asks
// for it; and, for the card's own record, one embedded record list for every
// link type that points at the module. The main window forwards to it.

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

class QTabWidget;
struct TDefElement;
struct TModul;

// Builds the pages of a description into the page control. The first page
// built takes the description itself (page index 0), each further page a
// copy with its running page index. Parameters are name=value lines; only
// "MOD" (a window number) is read: when absent or not a number the module's
// final structure is used, and a module with neither gets no pages. The
// description belongs to the first page built; when none takes it, the
// caller keeps it (the answer says whether one did).
bool ConstruirPaginesDetall(TDefElement* descripcio, QTabWidget* pagines, const QStringList* parametres = nullptr);

// The id for a new element of the card that holds the page control: one
// above every element id its sheets and its element-order list carry.
int SeguentIdElement(QTabWidget* pagines);

// The most characters of a record's name that the module's card shows
// whole: the shortest name field of its window's page classes, 0 when none
// limits it.
int LongitudNomFitxa(int modul);

// Adds one embedded record list per inverse link type of the description's
// module (through the record-list services; nothing opens while none are
// installed).
void AfegirPaginesVincles(const TDefElement& descripcio, QTabWidget* pagines);

// Opens the configuration page of a module with the caption and the
// description (whose ownership passes to the page) when the module has a
// configuration class; its tab shows only for a class index above 0. False
// (nothing added, the description still the caller's) otherwise.
bool AfegirPaginaConfiguracio(int modul, TDefElement* descripcio, QTabWidget* pagines, const QString& titol);

// The module letters, numbering base (for the program's date), affixes and
// the visibility and access values of a module definition.
void LletresModul(TDefElement& e, const TModul& modul);

// Module 0 and the enabled modules of the context.
bool ModulPermesFitxa(int modul);

// Links inherited along the record tree. Records are (id, parent) in the
// order read; direct links map a record to its attribute. A record's value
// is the largest attribute of itself and its linked ancestors, negative when
// an ancestor gave it; records with value 0 are left out. A parent chain that
// loops ends where it returns, and the answer's cicle is set.
struct TVinclesHeretats {
    QList<int> ids;
    QList<int> atributs;
    bool cicle = false;
};
TVinclesHeretats VinclesHeretats(const QList<QPair<int, int>>& registres, const QHash<int, int>& directes);
