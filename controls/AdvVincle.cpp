/*
 * Lets the user link records by moving them from a list of candidates on the left to a grid on the
 * right, and back. The grid is the source of truth: after links are added or removed, sincronitzar
 * rebuilds lstVin_ from its rows and refills the list with the candidates not linked, and avisar
 * then reports the ids. Grid row 0 holds the titles and the last row is an empty spare; the linked
 * records lie between, each with its check box and id in column 0. Candidats must be filled before
 * anything can be linked.
 */
#include "controls/AdvVincle.h"

#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Graella.h"
#include "controls/Recursos.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int MidaBoto = 20;

// The id is the first field of a candidate row. A missing or non-numeric one becomes -1, which
// AfegirSeleccionats refuses to link.
int idCandidat(const QStringList& fila) {
    bool ok = false;
    const int id = fila.value(0).toInt(&ok);
    return ok ? id : -1;
}

TPanel* panell(QWidget* pare, const QString& nom) {
    auto* p = new TPanel(pare);
    p->setObjectName(nom);
    p->setFrameShape(QFrame::NoFrame);
    PosarColorContenidor(p, aQColor(Colors::clInfoBk));
    return p;
}

}  // namespace

TAdvVincle::TAdvVincle(QWidget* pagina) : TControlVincle(pagina) {
    resize(315, 135);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(2, 2, 2, 2);
    h->setSpacing(0);
    esq_ = panell(this, QStringLiteral("FPEsq"));
    esq_->setFixedWidth(80);
    centre_ = panell(this, QStringLiteral("FPCentre"));
    centre_->setFixedWidth(8);
    dret_ = panell(this, QStringLiteral("FPDret"));
    h->addWidget(esq_);
    h->addWidget(centre_);
    h->addWidget(dret_, 1);

    auto* ve = new QVBoxLayout(esq_);
    ve->setContentsMargins(0, 0, 0, 0);
    ve->setSpacing(0);
    esqDalt_ = panell(esq_, QStringLiteral("FPEsqDalt"));
    esqSota_ = panell(esq_, QStringLiteral("FPEsqSota"));
    esqSota_->setFixedHeight(25);
    ve->addWidget(esqDalt_, 1);
    ve->addWidget(esqSota_);
    auto* vd = new QVBoxLayout(esqDalt_);
    vd->setContentsMargins(0, 0, 0, 0);
    llista_ = new QListWidget(esqDalt_);
    llista_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vd->addWidget(llista_);

    // Glyphs and actions are paired by position, so both arrays must keep the same order and
    // length. Four buttons of 20 pixels fill the 80 of the left panel exactly.
    const char* glifs[] = {"Fletxa1.bmp", "Fletxa1F.bmp", "Fletxa2.bmp", "Fletxa2F.bmp"};
    const std::function<void()> accions[] = {[this] { AfegirSeleccionats(); }, [this] { AfegirTots(); },
                                             [this] { TreureMarcats(); }, [this] { TreureTots(); }};
    for (int i = 0; i < 4; ++i) {
        auto* b = new TSpeedButton(esqSota_);
        b->setObjectName(QStringLiteral("BotoVincle%1").arg(i + 1));
        b->setGeometry(i * MidaBoto, 4, MidaBoto, MidaBoto);
        PosarGlyphBoto(b, QString::fromLatin1(glifs[i]));
        connect(b, &QAbstractButton::clicked, this, accions[i]);
    }

    auto* vg = new QVBoxLayout(dret_);
    vg->setContentsMargins(0, 0, 0, 0);
    graella_ = new TAdvStringGrid(dret_);
    graella_->setColumnCount(1);
    graella_->setRowCount(2);
    graella_->setFixedRows(1);
    graella_->setFixedCols(0);
    graella_->setMouseTracking(true);
    vg->addWidget(graella_);
    // Needs graella_ to exist already; with no titles the grid keeps just column 0 for the check
    // boxes.
    setTitols({});
    PosarColorFons(this, aQColor(Colors::clInfoBk));
}

// Column 0 is reserved for check box and id, so title i heads column i + 1. That matches the
// candidate rows, whose field 0 is the id and whose field 1 goes to column 1.
void TAdvVincle::setTitols(const QStringList& titols) {
    titols_ = titols;
    graella_->setColumnCount(int(titols.size()) + 1);
    graella_->setCell(0, 0, QString());
    for (int i = 0; i < titols.size(); ++i) graella_->setCell(i + 1, 0, titols[i]);
}

// Takes off the title row and the spare one: 2 rows mean no links, 5 rows mean 3.
int TAdvVincle::filesVinculades() const { return std::max(0, graella_->rowCount() - 2); }

void TAdvVincle::OmplirCandidats() {
    llista_->clear();
    // A first row with nothing beyond its id has no name to show, so the list stays empty.
    if (Candidats.isEmpty() || Candidats.first().size() <= 1) return;
    for (const QStringList& fila : Candidats) {
        auto* item = new QListWidgetItem(fila.value(ColumnaNom), llista_);
        item->setData(Qt::UserRole, idCandidat(fila));
    }
}

// Replaces the user's selection and then follows the same path as the add button. Ids that aren't
// in the list, such as those already linked, are ignored.
void TAdvVincle::SeleccionarIds(const QList<int>& ids) {
    const QSet<int> conjunt(ids.begin(), ids.end());
    for (int i = 0; i < llista_->count(); ++i)
        llista_->item(i)->setSelected(conjunt.contains(llista_->item(i)->data(Qt::UserRole).toInt()));
    AfegirSeleccionats();
}

void TAdvVincle::BuidarGraella() {
    graella_->setRowCount(graella_->rowCount() + 1);
    graella_->setRowCount(2);
    // Row 1 survives the shrinking to two rows, so its texts, id and check box are cleared by hand
    // to make it the empty spare row.
    for (int c = 0; c < graella_->columnCount(); ++c) graella_->setCell(c, 1, QString());
    graella_->setObjecte(0, 1, QVariant());
    if (QTableWidgetItem* i = graella_->item(1, 0)) i->setData(Qt::CheckStateRole, QVariant());
}

// Empties what is on screen only: Candidats and lstVin_ keep their contents and OnCanviarVincles
// isn't called.
void TAdvVincle::Buidar() {
    BuidarGraella();
    llista_->clear();
}

void TAdvVincle::setColorFons(const QColor& color) {
    PosarColorFons(this, color);
    for (TPanel* p : {esqSota_, esqDalt_, centre_, dret_}) PosarColorContenidor(p, color);
    PosarColorFons(graella_, color);
    PosarColorFons(llista_, color);
}

void TAdvVincle::AfegirSeleccionats() {
    if (Candidats.isEmpty() || llista_->selectedItems().isEmpty()) return;
    // Ids are collected before any change, because TreureTots refills the list and destroys the
    // items that carry the selection.
    QList<int> seleccionats;
    for (int i = 0; i < llista_->count(); ++i)
        if (llista_->item(i)->isSelected()) seleccionats << llista_->item(i)->data(Qt::UserRole).toInt();
    // With Unic the new link replaces the old one. TreureTots puts the old record back among the
    // candidates and already notifies once, with no links; the selection is then restored by id on
    // the new items.
    if (Unic) {
        TreureTots();
        for (int i = 0; i < llista_->count(); ++i)
            llista_->item(i)->setSelected(seleccionats.contains(llista_->item(i)->data(Qt::UserRole).toInt()));
    }
    for (int id : seleccionats) {
        bool hiEs = false;
        for (int f = 1; f <= filesVinculades() && !hiEs; ++f) hiEs = graella_->objecte(0, f).toInt() == id;
        if (hiEs || id < 0) continue;  // an id that is no number is never linked
        // Once row 1 holds a positive id, the rest of the selection is dropped: with 7 and 9
        // selected in that order, only 7 is linked.
        if (Unic && graella_->objecte(0, 1).toInt() > 0) break;
        const QStringList* fila = nullptr;
        for (const QStringList& c : Candidats)
            if (c.value(0) == QString::number(id)) {
                fila = &c;
                break;
            }
        if (!fila) continue;
        // The spare last row receives the record, and setRowCount below adds a new spare. From 2
        // rows, f is 1 and the grid ends with 3, which filesVinculades counts as one link.
        const int f = graella_->rowCount() - 1;
        graella_->setObjecte(0, f, id);
        graella_->afegirCheckBox(0, f, false);
        // Stops at the shorter of titles and fields: three titles and a row of id plus two fields
        // fill columns 1 and 2 and leave the third blank.
        const int n = std::min(int(titols_.size()), int(fila->size()) - 1);
        for (int c = 1; c <= n; ++c) {
            graella_->setCell(c, f, fila->at(c));
            // Only the check box may be edited; the hint is the cell's text.
            graella_->item(f, c)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            graella_->item(f, c)->setToolTip(fila->at(c));
        }
        graella_->setRowCount(f + 2);
    }
    if (graella_->columnCount() > 1) graella_->autoSizeCol(1);
    // Must come before avisar, which passes on the lstVin_ rebuilt here.
    sincronitzar();
    avisar();
}

void TAdvVincle::AfegirTots() {
    llista_->selectAll();
    AfegirSeleccionats();
}

void TAdvVincle::TreureMarcats() {
    // Goes from the bottom up because removing a row shifts those below it. With rows 2 and 3
    // marked, removing 3 first leaves row 2 in place.
    for (int f = filesVinculades(); f >= 1; --f)
        if (graella_->checkBoxMarcat(0, f)) graella_->removeRow(f);
    sincronitzar();
    avisar();
}

// Marks every linked row and lets TreureMarcats do the removal, so the list refill and the notice
// happen once.
void TAdvVincle::TreureTots() {
    for (int f = 1; f <= filesVinculades(); ++f)
        if (graella_->teCheckBox(0, f)) graella_->setCheckBox(0, f, true);
    TreureMarcats();
}

// Starts again from all of Candidats, so a record just unlinked reappears in its original place.
void TAdvVincle::sincronitzar() {
    lstVin_.clear();
    for (int f = 1; f <= filesVinculades(); ++f) lstVin_ << graella_->objecte(0, f).toInt();
    OmplirCandidats();
    const QSet<int> vinculats(lstVin_.begin(), lstVin_.end());
    // takeItem hands over ownership of the item, hence the delete; counting down keeps the
    // remaining positions valid.
    for (int i = llista_->count() - 1; i >= 0; --i)
        if (vinculats.contains(llista_->item(i)->data(Qt::UserRole).toInt())) delete llista_->takeItem(i);
}

void TAdvVincle::avisar() {
    if (OnCanviarVincles) OnCanviarVincles(this, lstVin_);
}
