/*
 * Shows rows in a grid and lets the user reorder them, so the row order on accept is the answer,
 * read through IdFila. A caller goes through SetColumnes, OmplirColumna once per column and
 * AssignarIds, in that order, as each step checks its input against the grid the one before left.
 * Redimensionar follows, because it measures filled columns. Methods that write to the grid block
 * its signals, since itemChanged is wired to the rule that keeps a single row ticked.
 */
#include "records/SeleccioOrdre.h"

#include "controls/Contenidors.h"
#include "controls/Graella.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/FitxesObertes.h"
#include "data/Literals.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button belongs to its parent and joins no layout; disposar gives it its position.
QToolButton* boto(QWidget* pare, const QString& nom, int pista, QStyle::StandardPixmap icona) {
    auto* b = new QToolButton(pare);
    b->setObjectName(nom);
    b->setFixedSize(25, 25);
    b->setIcon(pare->style()->standardIcon(icona));
    b->setToolTip(TextLiteral(pista));
    return b;
}

}  // namespace

TSeleccioOrdre::TSeleccioOrdre(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SeleccioOrdre"));
    resize(272, 194);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    pDalt_ = new TPanel(this);
    pDalt_->setObjectName(QStringLiteral("PDalt"));
    pDalt_->setFixedHeight(41);
    etiqTitol_ = new QLabel(pDalt_);
    etiqTitol_->setObjectName(QStringLiteral("EtiqTitol"));
    etiqTitol_->setWordWrap(true);
    QFont f = etiqTitol_->font();
    f.setBold(true);
    etiqTitol_->setFont(f);
    botoPujar_ = boto(pDalt_, QStringLiteral("BotoPujar"), 24002, QStyle::SP_ArrowUp);
    botoBaixar_ = boto(pDalt_, QStringLiteral("BotoBaixar"), 24003, QStyle::SP_ArrowDown);
    botoCancelar_ = boto(pDalt_, QStringLiteral("BotoCancelar"), 17002, QStyle::SP_DialogCancelButton);
    // Stays hidden until MostrarCancelar shows it; Escape still rejects the dialog, as in any
    // QDialog.
    botoCancelar_->hide();
    botoTancar_ = boto(pDalt_, QStringLiteral("BotoTancar"), 54651, QStyle::SP_DialogOkButton);
    v->addWidget(pDalt_);
    auto* centre = new TPanel(this);
    centre->setObjectName(QStringLiteral("PCentre"));
    auto* vc = new QVBoxLayout(centre);
    vc->setContentsMargins(0, 0, 0, 0);
    graella_ = new TAdvStringGrid(centre);
    graella_->setObjectName(QStringLiteral("Graella"));
    graella_->setColumnCount(1);
    graella_->setRowCount(1);
    // Row 0 holds the headings, so data rows run from 1 to rowCount() - 1 throughout.
    graella_->setFixedRows(1);
    graella_->setFixedCols(0);
    // The width codes give narrow columns (the tick column is 20 wide).
    graella_->horizontalHeader()->setMinimumSectionSize(8);
    vc->addWidget(graella_);
    v->addWidget(centre, 1);

    // The card manager is looked up at each call, so a double click does nothing while there is
    // none. A caller may assign another function.
    obrirRegistre = [this](int registre, int modul) {
        if (TFitxesObertes* f = marc().fitxesObertes) f->ObrirDetallRegistre(registre, modul, {}, this);
    };
    connect(botoPujar_, &QToolButton::clicked, this, [this] { BotoPujarClick(true); });
    connect(botoBaixar_, &QToolButton::clicked, this, [this] { BotoPujarClick(false); });
    connect(botoTancar_, &QToolButton::clicked, this, &QDialog::accept);
    connect(botoCancelar_, &QToolButton::clicked, this, &QDialog::reject);
    connect(graella_, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { GraellaDblClick(fila); });
    connect(graella_, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* i) { marcaCanviada(i->row(), i->column()); });
}

void TSeleccioOrdre::SetTitol(const QString& text) { etiqTitol_->setText(text); }

void TSeleccioOrdre::SetColumnes(const QStringList& titols) {
    QSignalBlocker b(graella_);
    // Two titles give three columns, with titols[0] in column 1. setCell takes the column before
    // the row, the reverse of Qt's item(row, column).
    graella_->setColumnCount(int(titols.size()) + 1);
    graella_->setCell(0, 0, QString());
    for (int i = 0; i < titols.size(); ++i) graella_->setCell(i + 1, 0, titols[i]);
}

bool TSeleccioOrdre::OmplirColumna(int columna, const QStringList& valors, int codiAmple) {
    if (columna <= 0 || columna >= graella_->columnCount()) return false;
    // Once rows exist every later column must match them: after a first column of 4 values, a list
    // of 3 is refused.
    if (ambFiles_ && valors.size() != graella_->rowCount() - 1) return false;
    QSignalBlocker b(graella_);
    // Flag B must be set before the first fill, as it decides here whether column 0 gets tick
    // boxes; later it just shows or hides that column.
    if (!ambFiles_) {
        graella_->setRowCount(int(valors.size()) + 1);
        for (int f = 1; f <= valors.size(); ++f) {
            if (marcaB_) graella_->afegirCheckBox(0, f, false);
            else graella_->setCell(0, f, QString());
        }
        // Set even when the first list is empty, after which a column with values is refused.
        ambFiles_ = true;
    }
    for (int f = 1; f <= valors.size(); ++f) {
        graella_->setCell(columna, f, valors[f - 1]);
        QTableWidgetItem* i = graella_->item(f, columna);
        // Leaving out the editable flag keeps the user from typing over the texts.
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        i->setToolTip(valors[f - 1]);
    }
    // The width is only noted here; Redimensionar applies the codes in the order the columns were
    // filled.
    amples_.append({columna, codiAmple});
    return true;
}

bool TSeleccioOrdre::AssignarIds(const QList<int>& ids) {
    const int files = graella_->rowCount() - 1;
    if (!ambFiles_ || files <= 0 || ids.size() != files) return false;
    QSignalBlocker b(graella_);
    for (int f = 1; f <= files; ++f) graella_->setObjecte(0, f, ids[f - 1]);
    return true;
}

// Gives 0 when the row's object holds no number, which GraellaDblClick takes as no record.
int TSeleccioOrdre::IdFila(int fila) const { return graella_->objecte(0, fila).toInt(); }

void TSeleccioOrdre::MostrarCancelar(bool visible) { botoCancelar_->setVisible(visible); }

void TSeleccioOrdre::SetPistaCancelar(const QString& pista) { botoCancelar_->setToolTip(pista); }

// Flags A and B take effect on the buttons and the tick column here, so they can be set up to the
// moment of showing. Placing comes last because it depends on which buttons are hidden.
void TSeleccioOrdre::showEvent(QShowEvent* event) {
    botoPujar_->setVisible(marcaA_);
    botoBaixar_->setVisible(marcaA_);
    graella_->setColumnHidden(0, !marcaB_);
    QDialog::showEvent(event);
    disposar();
}

void TSeleccioOrdre::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    disposar();
}

// Places the buttons from right to left and leaves the rest to the title. With a strip 272 wide
// and Cancel hidden, accept lands at 245, down at 195, up at 168, and the title gets 168 - 25 - 4
// = 139.
void TSeleccioOrdre::disposar() {
    int esquerra = pDalt_->width();
    const int dalt = (pDalt_->height() - 25) / 2;
    // isHidden tells whether the button itself was hidden; isVisible would be false for all of
    // them before the dialog is on screen, and nothing would be placed.
    if (!botoTancar_->isHidden()) {
        esquerra -= botoTancar_->width() + 2;
        botoTancar_->move(esquerra, dalt);
    }
    if (!botoCancelar_->isHidden()) {
        esquerra -= botoCancelar_->width() + 2;
        botoCancelar_->move(esquerra, dalt);
    }
    if (!botoBaixar_->isHidden()) {
        esquerra -= 2 * botoBaixar_->width();
        botoBaixar_->move(esquerra, dalt);
        esquerra -= botoPujar_->width() + 2;
        botoPujar_->move(esquerra, dalt);
    }
    etiqTitol_->setGeometry(4, 2, std::max(0, esquerra - botoPujar_->width() - 4), pDalt_->height() - 4);
}

void TSeleccioOrdre::Redimensionar() {
    graella_->setUpdatesEnabled(false);
    // Done before measuring, because Qt reports width 0 for a hidden column.
    graella_->setColumnHidden(0, !marcaB_);
    int total = 0;
    for (const auto& [col, codi] : amples_) {
        if (col >= graella_->columnCount()) continue;
        if (codi == 0) {
            graella_->resizeColumnToContents(col);
        } else if (codi == 1) {
            int altres = 0;
            for (int c = 0; c < graella_->columnCount(); ++c)
                if (c != col) altres += graella_->columnWidth(c);
            // Uses the other columns' widths as they are now, so a column sized later in the loop
            // counts with its old width. With a viewport of 260 and others of 20 and 80, this one
            // gets 260 - 10 - 100 = 150.
            graella_->setColumnWidth(col, std::max(20, graella_->viewport()->width() - 10 - altres));
        } else {
            graella_->setColumnWidth(col, codi);
        }
        if (col != 0 || marcaB_) total += graella_->columnWidth(col);
    }
    graella_->setUpdatesEnabled(true);
    resize(total + 5, height());
    // Called directly because resize sends no event when the size stays the same.
    disposar();
}

void TSeleccioOrdre::BotoPujarClick(bool amunt) {
    int fila = -1;
    // Acts on the first ticked row, not on the selected one; with no tick the click does nothing.
    for (int f = 1; f < graella_->rowCount() && fila < 0; ++f)
        if (graella_->checkBoxMarcat(0, f)) fila = f;
    if (fila < 0) return;
    const int desti = amunt ? fila - 1 : fila + 1;
    // Row 1 cannot go up nor the last row down; there is no wrapping round, and the heading row is
    // never swapped.
    if (desti < 1 || desti >= graella_->rowCount()) return;
    QSignalBlocker b(graella_);
    for (int c = 0; c < graella_->columnCount(); ++c) {
        // takeItem hands over ownership, so both items survive; setItem alone would delete the one
        // it replaces. Starting at column 0 moves the tick too, so repeated clicks keep moving the
        // same row.
        QTableWidgetItem* a = graella_->takeItem(fila, c);
        QTableWidgetItem* d = graella_->takeItem(desti, c);
        graella_->setItem(fila, c, d);
        graella_->setItem(desti, c, a);
    }
    // Column 1 is preferred because column 0 may be hidden.
    graella_->setCurrentCell(desti, graella_->columnCount() > 1 ? 1 : 0);
    graella_->setFocus();
}

void TSeleccioOrdre::marcaCanviada(int fila, int col) {
    // Only a fresh tick under flag A goes on: ticking row 4 clears row 2, while unticking a row
    // may leave none ticked. Without flag A several ticks can stand together.
    if (col != 0 || fila < 1 || !marcaA_ || !graella_->checkBoxMarcat(0, fila)) return;
    QSignalBlocker b(graella_);
    for (int f = 1; f < graella_->rowCount(); ++f)
        if (f != fila) graella_->setCheckBox(0, f, false);
}

void TSeleccioOrdre::GraellaDblClick(int fila) {
    if (!marcaC_ || fila < 1 || fila >= graella_->rowCount()) return;
    const int registre = IdFila(fila);
    if (registre <= 0 || !obrirRegistre) return;
    obrirRegistre(registre, ObtRegStr(registre));
}
