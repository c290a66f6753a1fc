#pragma once
// The header sections of a record list's trees from the column table
// ("col"), the initial sort they ask for, and the tree buttons of the list
// window (which show, and where the bottom buttons go).
//
// Contract for the list window:
// - ColumnesLlista(structure, list type, excluded names): the sections from
//   section 1 (ConstruirColumnes): the window's rows of "col", or the
//   structure's rows for list type 0; a row whose field definition is
//   missing or whose module is disabled is left out; captions and hints
//   from the literals. Without rows: ColumnesTaula() (every field of "col"
//   for list type 11, "cmp" for 12, else "reg"). Hand them to
//   TArbreLlista::PosarColumnes on both trees.
// - OrdenacioInicial(tree): the sort the columns' ColIni ask for.
// - DisposicioBotonsBaix(): where each visible bottom button goes
//   (PanelBaixResize), a pure function of the widths.
// - AjustarBotonsArbre(): BotoArbre, BotoPlegar and BotoDesplegar show for
//   tree-structured modules (kind letter "A"); BotoAjust (the column
//   chooser) is enabled on every list.

#include "browser/Arbre.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class TConnexioBD;

QList<TColumnaArbre> ColumnesLlista(int estructura, int tipusLlista, const QStringList& exclosos);
QList<TColumnaArbre> ColumnesTaula(int tipusLlista, TConnexioBD* connexio = nullptr);

// The sort keys and direction of the initial sort, from the sections'
// ColIni (pure): walking the sections from the last to the first, each one
// whose ColIni is above every one seen so far joins the keys; the last to
// join goes first. Empty keys: no initial sort.
struct TOrdreInicial {
    QList<int> claus;
    bool descendent = false;
};
TOrdreInicial OrdreInicial(const QList<TColumnaArbre>& columnes);
// Sorts the tree so (nothing without keys).
void OrdenacioInicial(TArbreLlista& arbre);

// One bottom button: its width and whether it shows.
struct TBotoBaix {
    QString nom;
    int ample = 25;
    bool visible = true;
};
struct TDisposicioBaix {
    int esquerraArbre = 0;   // Arbre's left edge
    int ampleEsquerra = 0;   // PanelEsquerra's width
    int ampleBaix = 0;       // PanelBaix's width
    int ampleDret = 0;       // PanelDret's width
    QList<TBotoBaix> esquerra;  // BotoFiltrar, BotoVincle
    QList<TBotoBaix> centre;    // BotoSeleccionar, BotoVeure, BotoNou
    QList<TBotoBaix> dreta;     // BotoTancar, BotoPlegar, BotoDesplegar, BotoArbre, BotoOrdre, BotoAjust, BotoAmplada, BotoRefresc
};
// The left edge of every visible button, by name.
QList<QPair<QString, int>> DisposicioBotonsBaix(const TDisposicioBaix& d);

// The tree buttons of a window of that kind letter (any may be nullptr).
void AjustarBotonsArbre(const QString& lletraEstat, QWidget* botoArbre, QWidget* botoPlegar, QWidget* botoDesplegar,
                        QWidget* botoAjust);
