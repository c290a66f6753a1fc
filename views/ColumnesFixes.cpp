/*
 * Lays a second tree over the left edge of the main one and keeps the two in step. Signals joined
 * in both directions carry scrolling and expansion between them, while Actualitzar copies the
 * model, the look, the shown columns and the expanded rows from the main tree. The placing in
 * situar follows from the column widths and the main viewport's height, so it runs after an
 * update, after a column resize and when the viewport changes size.
 */
#include "views/ColumnesFixes.h"

#include "controls/Arbres.h"
#include "views/ModelVista.h"

#include <QEvent>
#include <QScrollBar>

TColumnesFixes::TColumnesFixes(TVirtualStringTree* arbre) : QObject(arbre), arbre_(arbre) {
    fixa_ = new TVirtualStringTree(arbre);
    fixa_->setObjectName(QStringLiteral("VArbreFix"));
    fixa_->setFocusPolicy(Qt::NoFocus);
    fixa_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixa_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixa_->setFrameShape(QFrame::NoFrame);
    fixa_->hide();
    // The two scroll bars drive each other without looping, because setValue emits valueChanged
    // only when the value really changes. The pairs for expand and collapse end the same way: a
    // row already in that state emits nothing.
    connect(fixa_->verticalScrollBar(), &QScrollBar::valueChanged, arbre_->verticalScrollBar(), &QScrollBar::setValue);
    connect(arbre_->verticalScrollBar(), &QScrollBar::valueChanged, fixa_->verticalScrollBar(), &QScrollBar::setValue);
    connect(arbre_, &QTreeView::expanded, fixa_, &QTreeView::expand);
    connect(arbre_, &QTreeView::collapsed, fixa_, &QTreeView::collapse);
    connect(fixa_, &QTreeView::expanded, arbre_, &QTreeView::expand);
    connect(fixa_, &QTreeView::collapsed, arbre_, &QTreeView::collapse);
    // Signal joined to signal: whoever listens to the main header gets the clicks made on the
    // fixed one.
    connect(fixa_->header(), &QHeaderView::sectionClicked, arbre_->header(), &QHeaderView::sectionClicked);
    connect(fixa_, &QAbstractItemView::doubleClicked, arbre_, &QAbstractItemView::doubleClicked);
    connect(arbre_->header(), &QHeaderView::sectionResized, this, [this](int i, int, int ample) {
        // Before the first Actualitzar the fixed tree has no model and its header no sections,
        // hence the test on the count.
        if (i < fixa_->header()->count()) fixa_->header()->resizeSection(i, ample);
        situar();
    });
    viewport_ = arbre_->viewport();
    viewport_->installEventFilter(this);
}

TColumnesFixes::~TColumnesFixes() { Desmuntar(); }

void TColumnesFixes::Desmuntar() {
    if (viewport_) viewport_->removeEventFilter(this);
    viewport_ = nullptr;
}

void TColumnesFixes::Actualitzar() {
    auto* model = qobject_cast<TModelVista*>(arbre_->model());
    if (!model) return;
    if (fixa_->model() != model) {
        // The order matters: setModel gives the view a selection model of its own, and
        // setSelectionModel takes only one that belongs to the view's present model.
        fixa_->setModel(model);
        fixa_->setSelectionModel(arbre_->selectionModel());
    }
    fixa_->setItemDelegate(arbre_->itemDelegate());
    fixa_->setFont(arbre_->font());
    fixa_->setIndentation(arbre_->indentation());
    fixa_->setRootIsDecorated(arbre_->rootIsDecorated());
    fixa_->setUniformRowHeights(true);
    fixa_->setExpandsOnDoubleClick(arbre_->expandsOnDoubleClick());
    fixa_->header()->setFixedHeight(arbre_->header()->height());
    fixa_->header()->setMinimumSectionSize(1);
    fixa_->header()->setStretchLastSection(false);
    fixa_->header()->setSectionsClickable(true);
    fixa_->capcalera()->pintarSeccio = arbre_->capcalera()->pintarSeccio;
    bool alguna = false;
    for (int i = 0; i < model->NombreColumnes(); ++i) {
        const TColumnaVista& c = model->Columna(i);
        // A fixed column hidden in the main tree is hidden here too; the model's other columns
        // stay in this tree but hidden, so column numbers match in both.
        const bool mostrar = c.fixa && !arbre_->header()->isSectionHidden(i);
        fixa_->setColumnHidden(i, !mostrar);
        if (mostrar) {
            fixa_->header()->resizeSection(i, arbre_->header()->sectionSize(i));
            fixa_->header()->setSectionResizeMode(i, QHeaderView::Fixed);
            alguna = true;
        }
    }
    // The expanded rows as in the main tree.
    if (model->Arbre())
        for (int i = 0; i < model->rowCount(); ++i) {
            const QModelIndex x = model->index(i, 0);
            if (model->hasChildren(x)) fixa_->setExpanded(x, arbre_->isExpanded(x));
        }
    // Shown before it is placed, since situar returns at once while the tree is hidden.
    fixa_->setVisible(alguna);
    situar();
    fixa_->verticalScrollBar()->setValue(arbre_->verticalScrollBar()->value());
}

void TColumnesFixes::situar() {
    if (!fixa_->isVisibleTo(arbre_)) return;
    int ample = 0;
    for (int i = 0; i < fixa_->header()->count(); ++i)
        if (!fixa_->isColumnHidden(i)) ample += fixa_->header()->sectionSize(i);
    const int f = arbre_->frameWidth();
    // Starts inside the main tree's frame and covers header and rows: a header of 20 over a
    // viewport of 300 gives a height of 320.
    fixa_->setGeometry(f, f, ample, arbre_->viewport()->height() + arbre_->header()->height());
}

bool TColumnesFixes::eventFilter(QObject* objecte, QEvent* event) {
    // Only the viewport's resizes, which a tree being destroyed no longer
    // lays out: every other event (those the viewport gets as the tree
    // deletes it) passes without touching the tree.
    if (event->type() == QEvent::Resize && objecte == viewport_) situar();
    return QObject::eventFilter(objecte, event);
}
