#pragma once
// The list of the cycle assignments that concern a record, as the roster
// model holds them: on an agent's or a group's card the assignments that
// target it (one row per assignment, with its rotation), on a shift's card
// the assignments whose rotation uses the shift (one row per assignment,
// its agents' names joined by ","). A double click opens an assignment's
// card; the card's New opens a new one for the record; the popup entry
// brings an assignment to the top of its priority level by stamping its
// last change with the server's time.
//
// The list is refilled when the roster model has changed since it was last
// filled. Never created itself: the pages below name the module and the
// direction.

#include "records/Reg.h"

#include <QColor>

class QAction;
class TAdvStringGrid;
class TCicleAssigMul;
class TGrups;

class TRegQasAgent01 : public TReg {
    Q_OBJECT
public:
    explicit TRegQasAgent01(QWidget* pare = nullptr);

    static constexpr int ModulAgents = 3028;
    static constexpr int ModulGrupsAgents = 3030;
    static constexpr int Columnes = 10;
    static constexpr int ColTitol = 1, ColInici = 2, ColFi = 3, ColCalendari = 4, ColEstat = 5, ColPrioritat = 6,
                         ColDesplacament = 7, ColModificat = 8, ColCreat = 9;

    // The page's own creation steps (after the base's).
    void FormCreate();

    // ---- overridden operations ----
    void CarregarRegistre() override;
    void AjustarBotonsHoste() override;
    void ColocarBotonsHoste() override;
    void ActivarPagina() override;
    bool NouPropi() override;

    // ---- what the pages name ----
    // Module of the listed assignments.
    virtual int Modul() const = 0;
    // 0: the record's own assignments; 1: those using the record as a shift.
    virtual int Sentit() const = 0;
    // Column 1's text of a target in direction 1.
    virtual QString TextDesti(int objectiu, int tipus) const;
    virtual QString TitolColumna() const;

    // ---- the list ----
    void PrepararGraella();
    void OmplirGraella();
    void Ordenar();
    // The row holding the assignment, -1 when none does.
    int FilaAssignacio(int id) const;
    // The assignment id of a row (0 for an empty row).
    int IdFila(int fila) const;
    // The roster model changed since the list was filled.
    bool ModelCanviat() const;
    // The background of column 1 for an assignment: its rotation's origin
    // shift's colour; invalid when it has none.
    QColor ColorAssignacio(int id) const;
    // Stamps the picked assignment's last change with the server's time, as
    // one change, and reloads it into the roster model once it stands (or,
    // when its COMMIT got no reply, once it is read back). False when it
    // was not stamped (the user has been told) or may not have been.
    bool PosarDavant();

    // ---- handlers ----
    void GraellaDblClickCell(int fila, int columna);
    void GraellaClickCell(int fila, int columna);
    void GraellaMouseDown(const QPoint& posicio);

    TAdvStringGrid* Graella = nullptr;
    QAction* AccioDavant = nullptr;
    int ColumnaOrdre = ColModificat;
    int Triada = 0;  // the assignment the popup entry acts on

protected:
    TGrups* Grups() const;

private:
    int tipusObjectiu() const;
    void prendreModel();
    void obrirAssignacio(int id, int mode, int tipus);
    // One assignment read again into the roster model, as stored.
    static void rellegirAssignacio(int id);

    int modul_ = 0, sentit_ = 0;
    quint64 revisio_ = 0;
    bool omplerta_ = false;
};
