/*
 * Lists a record's cycle assignments in a grid filled from the roster model, and opens or
 * re-stamps them. FormCreate must run first, since it reads the module and direction that the fill
 * and the assignment cards use. Loading a record marks the list stale; activating the page refills
 * it when it is stale or the model's revision has moved. Each row carries its assignment id as the
 * object of column 0, and clicks, sorting and the popup entry find assignments through that id,
 * not the row number.
 */
#include "pages/RegQasAgent01.h"

#include "common/Consulta.h"
#include "controls/AuxGraella.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Contenidors.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "data/CanviRegistres.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/NumeracioRegistres.h"
#include "data/RelecturaRegistre.h"
#include "data/Transaccio.h"
#include "records/DetallRegistre.h"
#include "records/RegDisseny.h"
#include "roster/Agents.h"
#include "roster/Calendari.h"
#include "roster/ContextQuadrant.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"
#include "roster/LisQuaAssig.h"
#include "roster/QuaAssig.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int LitTitol = 35023, LitInici = 35051, LitFi = 29175, LitCalendari = 28571, LitEstat = 30288,
              LitPrioritat = 18103, LitDesplacament = 35024, LitModificat = 28033, LitCreat = 28022,
              LitInactiva = 29026, LitActiva = 29025, LitDavant = 30405;
// New literals of this page.
constexpr int LitDavantFallit = 37700;

// The right button on the grid's cells reaches the page.
class TFiltreBoto : public QObject {
public:
    explicit TFiltreBoto(TRegQasAgent01* pagina) : QObject(pagina), pagina_(pagina) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // The press is consumed even when the page ignores it, so the grid does not select on a
        // right click; GraellaMouseDown sets the current cell itself.
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            pagina_->GraellaMouseDown(static_cast<QMouseEvent*>(e)->position().toPoint());
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    TRegQasAgent01* pagina_;
};

}  // namespace

TRegQasAgent01::TRegQasAgent01(QWidget* pare) : TReg(pare) {
    Graella = InstallarGraella();
    connect(Graella, &QTableWidget::cellDoubleClicked, this,
            [this](int fila, int columna) { GraellaDblClickCell(fila, columna); });
    // The column titles are the grid's first row.
    connect(Graella, &TAdvStringGrid::titolClicat, this, [this](int columna, int fila) { GraellaClickCell(fila, columna); });
    // Installed on the viewport, which receives the mouse events of the cells; the positions are
    // therefore already in the coordinates rowAt and columnAt expect.
    Graella->viewport()->installEventFilter(new TFiltreBoto(this));
}

TGrups* TRegQasAgent01::Grups() const { return quadrant().Grups(); }

QString TRegQasAgent01::TextDesti(int, int) const { return {}; }

QString TRegQasAgent01::TitolColumna() const { return TextLiteral(LitTitol); }

void TRegQasAgent01::FormCreate() {
    TReg::FormCreate();
    // Both are pure virtual, so they cannot be read in the constructor; they are kept here before
    // anything is filled.
    modul_ = Modul();
    sentit_ = Sentit();
    if (Dis && Dis->EtiqTipus) Dis->EtiqTipus->clear();
    PrepararGraella();
    // For other modules AccioDavant stays null, which makes GraellaMouseDown return at once.
    if (modul_ == ModulTorns && Dis && Dis->PopupCorrector) {
        AccioDavant = Dis->PopupCorrector->addAction(TextLiteral(LitDavant));
        AccioDavant->setObjectName(QStringLiteral("AccioDavant"));
        connect(AccioDavant, &QAction::triggered, this, [this] { PosarDavant(); });
    }
}

void TRegQasAgent01::PrepararGraella() {
    Graella->setColumnCount(Columnes);
    Graella->setRowCount(2);
    Graella->setFixedRows(1);
    Graella->setFixedCols(2);
    Graella->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Graella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Graella->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Indexed by column: the two zeros hold the places of column 0, which has no title, and of
    // column 1, whose title comes from TitolColumna.
    const QList<int> titols = {0, 0, LitInici, LitFi, LitCalendari, LitEstat, LitPrioritat, LitDesplacament,
                               LitModificat, LitCreat};
    for (int c = 2; c < Columnes; ++c) Graella->setCell(c, 0, TextLiteral(titols[c]));
    Graella->setCell(ColTitol, 0, TitolColumna());
    using F = TAdvStringGrid::FormatOrdre;
    for (int c : {ColInici, ColFi, ColModificat, ColCreat}) Graella->setFormatOrdre(c, F::Data);
    for (int c : {0, ColPrioritat, ColDesplacament}) Graella->setFormatOrdre(c, F::Numeric);
    for (int c : {ColTitol, ColCalendari, ColEstat}) Graella->setFormatOrdre(c, F::AlfabeticSenseCas);
    // Every column starts descending, so the first fill, sorted by ColModificat, has the latest
    // change on top. GraellaClickCell relies on all columns sharing one direction.
    for (int c = 0; c < Columnes; ++c) Graella->setDireccioOrdre(c, Qt::DescendingOrder);
}

// The target kind as AssignacionsAgent takes it: 0 for an agent, 1 for a group, -1 for a record
// that can be neither.
int TRegQasAgent01::tipusObjectiu() const {
    const int m = Element ? Element->Modul : 0;
    return m == ModulAgents ? 0 : m == ModulGrupsAgents ? 1 : -1;
}

// The id must not be 0, as that would match an empty row.
int TRegQasAgent01::FilaAssignacio(int id) const {
    for (int f = 1; f < Graella->rowCount(); ++f)
        if (IdFila(f) == id) return f;
    return -1;
}

// The header and rows out of range also give 0, so the -1 of a click below the last row needs no
// check of its own.
int TRegQasAgent01::IdFila(int fila) const {
    return fila >= 1 && fila < Graella->rowCount() ? Graella->objecte(0, fila).toInt() : 0;
}

// Without a model there is nothing to fill from, so the answer is false. Clearing omplerta_ forces
// a refill even at the same revision.
bool TRegQasAgent01::ModelCanviat() const {
    const TGrups* g = Grups();
    return g && (!omplerta_ || g->Revisio() != revisio_);
}

void TRegQasAgent01::prendreModel() {
    if (const TGrups* g = Grups()) revisio_ = g->Revisio();
    omplerta_ = true;
}

// Goes from the assignment to its rotation and on to the origin shift; a missing link gives an
// invalid colour and the cell is left unpainted. A shift whose colour is 0 gets white instead of
// black.
QColor TRegQasAgent01::ColorAssignacio(int id) const {
    const TGrups* g = Grups();
    const TCicleAssigMul* m = g && g->Assignacions() ? g->Assignacions()->MultiplePerId(id) : nullptr;
    const TRotacio* r = m ? g->Rotacio(m->rotacio, modul_) : nullptr;
    const TTorn* t = r && r->origen > 0 ? g->Torn(r->origen) : nullptr;
    return t ? aQColor(t->TorCol == 0 ? TColor(0xFFFFFF) : t->TorCol) : QColor();
}

void TRegQasAgent01::OmplirGraella() {
    // The header and one empty data row (its cells made anew).
    Graella->setRowCount(1);
    Graella->setRowCount(2);
    TGrups* g = Grups();
    const int id = Element ? Element->RegId : 0;
    const TQuaAssig* q = g && g->Assignacions() ? g->Assignacions()->ModulPerId(modul_) : nullptr;
    int tipus = tipusObjectiu();
    // In direction 0 the record must be an agent or a group; in direction 1 its id is taken as a
    // shift's, whatever the target kind.
    if (!q || id == 0 || (sentit_ == 0 && tipus < 0)) {
        Ordenar();
        return;
    }
    if (tipus < 0) tipus = 0;
    const QList<TCicleAssig*> llista = sentit_ == 1 ? q->AmbTorn(id) : q->AssignacionsAgent(id, tipus);
    int n = 0;
    for (const TCicleAssig* a : llista) {
        // Displacement and both stamps come from the owner when there is one; dates, state and
        // priority come from the assignment itself.
        const TCicleAssig* mestre = a->propietari ? a->propietari : a;
        // Entries sharing an id share a row. With ids 12, 12, 15 the first takes the empty row 1,
        // the second only adds its text there, and 15 opens row 2.
        int fila = FilaAssignacio(a->AgeCicId);
        const TRotacio* r = g->Rotacio(a->rotacio, modul_);
        const QString text = !r ? QString() : sentit_ == 1 ? TextDesti(a->objectiu, a->tipus) : r->RotNom;
        if (fila > 0) {
            // One row per stored assignment: its further targets join column 1.
            const QString abans = Graella->cell(ColTitol, fila);
            if (!text.isEmpty())
                Graella->setCell(ColTitol, fila, abans.isEmpty() ? text : abans + QLatin1Char(',') + text);
            continue;
        }
        // The empty row left by the reset is used up before any row is added, so no blank line
        // stays above the data.
        if (IdFila(Graella->rowCount() - 1) == 0 && Graella->cell(0, Graella->rowCount() - 1).isEmpty())
            fila = Graella->rowCount() - 1;
        else {
            fila = Graella->rowCount();
            Graella->setRowCount(fila + 1);
        }
        ++n;
        Graella->setCell(0, fila, QString::number(n));
        Graella->setObjecte(0, fila, a->AgeCicId);
        Graella->setCell(ColTitol, fila, text);
        // An assignment that follows a calendar shows the calendar's name and no dates; otherwise
        // the end appears only when AgeCicDfx is 1.
        const bool perCalendari = a->calendari > 0;
        Graella->setCell(ColInici, fila, perCalendari ? QString() : TextDataHora(DataDe(a->inici)));
        Graella->setCell(ColFi, fila, perCalendari || a->AgeCicDfx != 1 ? QString() : TextDataHora(DataDe(a->fi)));
        const TCalendari* cal = perCalendari ? g->Calendari(a->calendari) : nullptr;
        Graella->setCell(ColCalendari, fila, cal ? cal->Nom : QString());
        Graella->setCell(ColEstat, fila, TextLiteral(a->AgeCicIna == 1 ? LitInactiva : LitActiva));
        Graella->setCell(ColPrioritat, fila, QString::number(a->AgeCicPri));
        Graella->setCell(ColDesplacament, fila, QString::number(mestre->desplacament));
        Graella->setCell(ColModificat, fila, mestre->reg ? TextDataHora(mestre->reg->RegMod) : QString());
        Graella->setCell(ColCreat, fila, mestre->reg ? TextDataHora(mestre->reg->RegCre) : QString());
        // The row's own assignment gives the colour.
        if (const QColor color = ColorAssignacio(a->AgeCicId); color.isValid())
            Graella->setColorCella(ColTitol, fila, color);
    }
    Ordenar();
    AjustarAmpladesColumnes(Graella, 30, 0, true);
}

// Numbers the rows again from the top after sorting, since the numbers written during the fill
// follow the list's order; a row without an assignment gets none.
void TRegQasAgent01::Ordenar() {
    Graella->ordenarPerColumna(ColumnaOrdre);
    int n = 0;
    for (int f = 1; f < Graella->rowCount(); ++f)
        Graella->setCell(0, f, IdFila(f) != 0 ? QString::number(++n) : QString());
}

void TRegQasAgent01::CarregarRegistre() {
    TReg::CarregarRegistre();
    const int id = Element ? Element->RegId : 0;
    if (id == 0) return;
    if (id > 0 && Dis && Dis->EtiqTipus)
        if (const TGrups* g = Grups(); g && g->Agents()) Dis->EtiqTipus->setText(g->Agents()->Nom(id));
    // The next activation refills.
    omplerta_ = false;
    // A page already in front is refilled now instead of waiting for an activation; the ancestor
    // test covers a page nested inside the tab's widget.
    if (const QWidget* actiu = PaginesHoste ? PaginesHoste->currentWidget() : nullptr;
        actiu && (actiu == this || actiu->isAncestorOf(this)))
        ActivarPagina();
}

void TRegQasAgent01::ActivarPagina() {
    TReg::ActivarPagina();
    if (!ModelCanviat()) return;
    OmplirGraella();
    prendreModel();
}

// Placing comes last, once New is visible, to centre it as the only one of these buttons left.
void TRegQasAgent01::AjustarBotonsHoste() {
    TReg::AjustarBotonsHoste();
    if (!Hoste) return;
    Hoste->MostrarBotonsEdicio(false);
    if (Hoste->BotoMapa) Hoste->BotoMapa->hide();
    if (Hoste->BotoImprimir) Hoste->BotoImprimir->hide();
    if (Hoste->BotoNou) Hoste->BotoNou->show();
    ColocarBotonsHoste();
}

void TRegQasAgent01::ColocarBotonsHoste() {
    TReg::ColocarBotonsHoste();
    // Centred horizontally at its own height: a panel 600 wide and a button 80 wide give x = 300 -
    // 40 = 260.
    if (Hoste && Hoste->BotoNou && Hoste->PanelBaix)
        Hoste->BotoNou->move(Hoste->PanelBaix->width() / 2 - Hoste->BotoNou->width() / 2, Hoste->BotoNou->y());
}

// The card learns where it was opened from through "name=value" texts: for agent 12, "Graella=12"
// and "Vincle=3028". Id 0 goes with mode 1 for a new assignment, an existing id with mode 0.
void TRegQasAgent01::obrirAssignacio(int id, int mode, int tipus) {
    TObrirDetall o;
    o.registre = id;
    o.estructura = ModulAssignacions;
    o.mode = mode;
    o.tipus = tipus;
    o.valorsInicials = QStringList{QStringLiteral("Graella=") + QString::number(Element ? Element->RegId : 0),
                                   QStringLiteral("Vincle=") + QString::number(Element ? Element->Modul : 0),
                                   QStringLiteral("Modul=") + QString::number(modul_),
                                   QStringLiteral("Sentit=") + QString::number(sentit_)};
    ObrirDetallRegistre(o);
}

bool TRegQasAgent01::NouPropi() {
    obrirAssignacio(0, 1, 2);
    // Checked once the card's call returns; if the model has not moved, the rows stay as they are.
    if (ModelCanviat()) {
        OmplirGraella();
        prendreModel();
    }
    return true;
}

void TRegQasAgent01::GraellaDblClickCell(int fila, int) {
    if (!Element || Element->Mode != 0) return;
    const int id = IdFila(fila);
    if (id <= 0) return;
    obrirAssignacio(id, 0, 0);
    ActivarPagina();
}

// Flips the shared direction on every title click, even on another column: from the initial
// descending order, a click on column 1 sorts it ascending, and a following click on column 2
// sorts that one descending.
void TRegQasAgent01::GraellaClickCell(int fila, int columna) {
    if (fila != 0 || columna < 0 || columna >= Columnes) return;
    const Qt::SortOrder abans = Graella->direccioOrdre(ColumnaOrdre);
    const Qt::SortOrder ara = abans == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    ColumnaOrdre = columna;
    for (int c = 0; c < Columnes; ++c) Graella->setDireccioOrdre(c, ara);
    Ordenar();
}

void TRegQasAgent01::GraellaMouseDown(const QPoint& posicio) {
    if (!AccioDavant || !Element || Element->Mode != 0) return;
    const int fila = Graella->rowAt(posicio.y()), columna = Graella->columnAt(posicio.x());
    const int id = IdFila(fila);
    if (id <= 0 || columna < 0) return;
    // The id is kept, not the row, because the list may be sorted or refilled between the popup's
    // opening and the choice of its entry.
    Triada = id;
    Graella->setCurrentCell(fila, columna);
    if (Dis && Dis->PopupCorrector)
        Dis->PopupCorrector->popup(Graella->viewport()->mapToGlobal(posicio + QPoint(5, 5)));
}

// Static, so it can run after the page is gone. The change is marked after the reload because
// ActivarPagina refills only when the revision has moved.
void TRegQasAgent01::rellegirAssignacio(int id) {
    if (TGrups* g = quadrant().Grups()) {
        g->Assignacions()->CarregarMultiples(id);
        g->MarcarCanvi();
    }
}

// Works on a copy of the picked id, as Triada is cleared along the way. The stamp is shared
// between the change that writes it and the reread that compares it.
bool TRegQasAgent01::PosarDavant() {
    const int id = Triada;
    if (id <= 0) return false;
    TConnexioBD* connexio = connexioDe(nullptr);
    // An earlier change that may have been stored is read back first: the
    // list then shows what is stored, and the picked assignment is stamped
    // only while it is still there.
    if (!SeguirDespresRelectura(connexio, [&] {
            if (Grups() && Grups()->Assignacions()->MultiplePerId(id)) return true;
            Triada = 0;
            ActivarPagina();
            return false;
        }))
        return false;
    // The stamp it takes is past the server's time and the one it held
    // (MoureSegells), given in the change.
    const auto segell = std::make_shared<TDateTime>(0);
    // Should the COMMIT get no reply: the stamp the record holds tells
    // whether it was stored; the assignment is read into the model as it is
    // stored and the list refills, and the user is told when it was not.
    const TRelectura relectura(
        [pagina = QPointer<TRegQasAgent01>(this), id, segell] {
            return RellegirRegistre(
                id, [segell](const std::optional<TRegistreReg>& r) { return r && MateixSegell(r->RegMod, *segell); },
                [&] {
                    rellegirAssignacio(id);
                    // The page may have been destroyed by then; the model is reread all the same.
                    if (pagina) pagina->ActivarPagina();
                    return true;
                });
        },
        TextLiteral(LitDavantFallit));
    // One change of its own; the model follows only once it stands.
    const TResultatCanvi resultat = ferTransaccio(
        connexio, false,
        [&] {
            const std::optional<TSegellsMoguts> moguts = MoureSegells({id}, connexio);
            // Noted before the COMMIT, so that the reread has a value to compare if no reply
            // comes. Without a stamp the callback returns false and nothing is stored.
            if (moguts) *segell = moguts->segell;
            return moguts.has_value();
        },
        {}, relectura);
    switch (resultat) {
    // Nothing was stored, so the model is left alone and Triada keeps its assignment.
    case TResultatCanvi::NoDesat:
        AvisarUsuari(TextLiteral(LitDavantFallit));
        return false;
    case TResultatCanvi::Incert:  // told, and read back
        Triada = 0;
        return false;
    case TResultatCanvi::Desat: break;
    }
    rellegirAssignacio(id);
    Triada = 0;
    ActivarPagina();
    return true;
}
