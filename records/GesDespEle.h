#pragma once
// The value-list element editor: one element of a list viewed (mode 0),
// created (1) or changed (2), with its dependencies on the related lists,
// and deleted after the user has seen where records use it.

#include "records/OperacionsLlista.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>

class QCheckBox;
class TAdvStringGrid;
class TBitBtn;
class TEdit;
class TLabel;
class TPanel;
class TGesDesp;

// Picks records of a module in the record list's two-list selection mode,
// starting from the given ids; nullopt when the user cancelled. Installed
// by the record list windows; empty until then (the literal chooser button
// stays disabled).
std::function<std::optional<QList<int>>(int modul, const QList<int>& inicials)>& seleccionarRegistres();

class TGesDespEle : public QDialog {
    Q_OBJECT
public:
    TGesDespEle(int element, int llista, int mode, TGesDesp* gestor, QWidget* parent = nullptr);

    int Mode() const { return mode_; }
    int Element() const { return element_; }
    // The element's row could not be read (not: it is missing); the window
    // shows nothing of it and is not opened.
    bool LecturaFallada() const { return lecturaFallada_; }
    TAdvStringGrid* Graella() const { return graella_; }
    // The chosen elements of a grid row's related list.
    QList<int> ElementsFila(int fila) const { return elementsFila_.value(fila); }
    void PosarElementsFila(int fila, const QList<int>& elements);

    void BotoCanviarClick();
    // Validates and saves; false (window open, message shown) on failure.
    bool BotoSalvarClick();
    void BotoEliminarClick();
    void EditLitExit();
    void BotoLitClick();
    void GraellaDblClick(int fila, int col);

private:
    void carregar();
    // After a save whose COMMIT got no reply, once it has been read back:
    // stored, the window shows the element as stored, in view mode, or in
    // change mode with what the user changed since (edicions); not stored,
    // it keeps what was typed, in its mode, and says so.
    void rellegirDesat(bool desat, int id, TEdicionsRelectura& edicions);
    // The window's edits, as every window that edits gives them
    // (TEditorEstat): name, code, literal, flags and the chosen elements of
    // each related list, while it creates or changes the element.
    TEditorEstat editor();
    void aplicarMode();
    int relacioFila(int fila) const;
    bool flagA(int fila) const;
    void omplirDependencies();

    int element_;
    int llista_;
    int mode_;
    QString titolGestor_;
    QString codiAlt_;
    bool ambCodiAlt_ = false;
    int literal_ = 0;
    bool lecturaFallada_ = false;

    TPanel* panelPri_;
    TLabel* etiqId_;
    TEdit* editNom_;
    TEdit* editAlt_;
    TLabel* etiqAlt_;
    QCheckBox* checkSistema_;
    QCheckBox* checkExport_;
    TLabel* etiqLit_;
    TEdit* editLit_;
    TBitBtn* botoLit_;
    TPanel* panelDep_;
    TAdvStringGrid* graella_;
    TBitBtn* botoCanviar_;
    TBitBtn* botoEliminar_;
    TBitBtn* botoSalvar_;
    TBitBtn* botoCancelar_;
    QList<int> relacions_;          // related list of each data row (row 1 = index 0)
    QHash<int, QList<int>> elementsFila_;
};

// Opens the editor modally for the manager (element 0 and mode 1: a new one).
void obrirElementDesp(int element, int llista, int mode, TGesDesp* gestor);
