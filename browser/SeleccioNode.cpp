/*
 * Runs a modal tree dialog that either picks a node from a module's record hierarchy, shows the
 * records linked to one record under group headings, or lists a given set of records. A loader
 * must run before exec: it sets us_, the use, and fills the tree with top-level items that carry
 * an id and a parent key in their data roles. The two tree-shaped uses then nest those items in
 * construirJerarquia, while the plain list stays flat. The same us_ later decides whether
 * accepting ends the dialog with a choice or opens the current record's card. The entry routines
 * at the end wrap this sequence and copy the outcome to the caller. CercarRegIdPerNom stands apart
 * and queries by name without the dialog.
 */
#include "browser/SeleccioNode.h"

#include "common/Consulta.h"
#include "common/ConnexioBD.h"
#include "controls/Arbres.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Contenidors.h"
#include "controls/Control.h"
#include "controls/Recursos.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/FitxesObertes.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/NumeracioRegistres.h"
#include "records/DetallRegistre.h"
#include "records/PermisosModuls.h"

#include <QDateTime>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QCollator>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

// Item roles: the parent key (the parent's id, or the group key in use 3)
// and RegGran of the item's record.
constexpr int RolPare = Qt::UserRole + 21;
constexpr int RolGran = Qt::UserRole + 22;

// Links of this type never show in the links view.
constexpr int VincleAmagat = 3105;

// A hint of 0 or a null glyph is skipped. The size is the button's own hint but at least 90 by 25,
// so a caller that wants a smaller button has to resize it afterwards.
TBitBtn* boto(QWidget* pare, const char* nom, const QString& text, int hint, const char* glyph) {
    auto* b = new TBitBtn(pare);
    b->setObjectName(QString::fromLatin1(nom));
    b->setText(text);
    if (hint) PosarHint(b, TextLiteral(hint), true);
    if (glyph) PosarGlyphBoto(b, QString::fromLatin1(glyph));
    b->resize(b->sizeHint().expandedTo(QSize(90, 25)));
    return b;
}

// An item of the chooser's tree: the header's sort compares its texts
// without regard to case, in the locale's order.
class TItemNode : public QTreeWidgetItem {
public:
    // Passing the tree to the base constructor appends the item as its last top-level row at once.
    explicit TItemNode(QTreeWidget* arbre, const QStringList& textos) : QTreeWidgetItem(arbre, textos) {}
    bool operator<(const QTreeWidgetItem& altre) const override {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        // Built on first use and kept for each thread, because a sort calls this operator many
        // times and building a collator per comparison would be costly.
        static thread_local const QCollator collador = [] {
            QCollator r;
            r.setCaseSensitivity(Qt::CaseInsensitive);
            return r;
        }();
        return collador.compare(text(c), altre.text(c)) < 0;
    }
};

// The item always starts at the top level and only records its parent key, since the parent's row
// may be read later than the child's. Nesting is left to construirJerarquia.
QTreeWidgetItem* nouItem(TElTree* arbre, const QStringList& textos, int id, int pare, int gran = 0) {
    QTreeWidgetItem* item = new TItemNode(arbre, textos);
    item->setData(0, RolsControl::Objecte, QVariant(id));
    item->setData(0, RolPare, pare);
    item->setData(0, RolGran, gran);
    return item;
}

// The walk starts at the item itself, so an item counts as its own descendant. That also stops a
// record whose parent key is its own id.
bool esDescendent(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestre) {
    for (const QTreeWidgetItem* i = item; i; i = i->parent())
        if (i == ancestre) return true;
    return false;
}

}  // namespace

TSeleccioNode::TSeleccioNode(QWidget* pare)
    : QDialog(pare), consulta_(std::make_unique<TConsulta>(marc().connexio.get())) {
    setObjectName(QStringLiteral("SeleccioNode"));
    setWindowTitle(TextLiteral(17000));
    resize(420, 480);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    Arbre = new TElTree(this);
    Arbre->setObjectName(QStringLiteral("Arbre"));
    Arbre->setSelectionMode(QAbstractItemView::SingleSelection);
    Arbre->setHeaderHidden(true);
    Arbre->setColumnCount(1);
    Arbre->setUniformRowHeights(true);
    Arbre->setStyleSheet(QStringLiteral("QTreeView::item { height: 18px; }"));
    PosarColorFons(Arbre, aQColor(ColorVista()));
    capa->addWidget(Arbre, 1);
    connect(Arbre, &QTreeWidget::itemDoubleClicked, this, [this] { BotoAcceptarClick(); });
    // A click on a header section sorts by it.
    Arbre->header()->setSectionsClickable(true);
    // Automatic sorting is not switched on, so rows keep the order in which they were loaded until
    // a section is clicked.
    connect(Arbre->header(), &QHeaderView::sectionClicked, this, [this](int s) { ArbreHeaderColumnClick(s); });

    Graella = new QWidget(this);
    Graella->setObjectName(QStringLiteral("Graella"));
    Graella->hide();

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(65);
    capa->addWidget(Panel1);
    BotoNetejar = boto(Panel1, "BotoNetejar", TextLiteral(1016), 9023, "ESB-16");
    BotoAcceptar = boto(Panel1, "BotoAcceptar", TextLiteral(1006), 17000, "ACCEPT-16");
    BotoCancelar = boto(Panel1, "BotoCancelar", TextLiteral(1007), 17002, "CANCEL-16");
    BotoImprimir = boto(Panel1, "BotoImprimir", QString(), 71035, "IMP-16");
    BotoDesplegar = boto(Panel1, "BotoDesplegar", QStringLiteral("+"), 71029, nullptr);
    BotoPlegar = boto(Panel1, "BotoPlegar", QStringLiteral("-"), 71024, nullptr);
    // Undoes the minimum width of 90 that boto gives, to make these three square.
    for (TBitBtn* b : {BotoImprimir, BotoDesplegar, BotoPlegar}) b->resize(25, 25);
    BotoImprimir->hide();
    // A result code of its own, so that SeleccionarNode can tell clearing the value from accepting
    // and from cancelling.
    connect(BotoNetejar, &QPushButton::clicked, this, [this] { done(ResultatNetejar); });
    connect(BotoAcceptar, &QPushButton::clicked, this, [this] { BotoAcceptarClick(); });
    connect(BotoCancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(BotoDesplegar, &QPushButton::clicked, this, [this] { BotoDesplegarClick(); });
    connect(BotoPlegar, &QPushButton::clicked, this, [this] { BotoPlegarClick(); });
    // The panel has no layout; its buttons are placed by Panel1Resize, which this filter triggers.
    Panel1->installEventFilter(this);
}

TSeleccioNode::~TSeleccioNode() { consulta_->Buidar(); }

// Gives 0 for no item, but also for the hierarchy's root and the notice row of an empty links
// view. Group headings carry negative keys, so only an id above 0 stands for a record.
int TSeleccioNode::IdItem(const QTreeWidgetItem* item) {
    return item ? item->data(0, RolsControl::Objecte).toInt() : 0;
}

// Show is handled as well as Resize, because the loaders hide or show buttons before the dialog
// appears. The event is still passed on to the base class.
bool TSeleccioNode::eventFilter(QObject* o, QEvent* e) {
    if (o == Panel1 && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) Panel1Resize();
    return QDialog::eventFilter(o, e);
}

// Clear sits at the left edge, and the collapse, expand and print buttons are chained leftwards
// from the right edge. The group in between is centred: with a panel 420 wide and two buttons of
// 90, ample is 184, so they start at x 118 and 212.
void TSeleccioNode::Panel1Resize() {
    const int w = Panel1->width();
    const auto y = [this](QWidget* b) { return (Panel1->height() - b->height()) / 2; };
    BotoNetejar->move(16, y(BotoNetejar));
    BotoPlegar->move(w - 16 - BotoPlegar->width(), y(BotoPlegar));
    BotoDesplegar->move(BotoPlegar->x() - 1 - BotoDesplegar->width(), y(BotoDesplegar));
    BotoImprimir->move(BotoDesplegar->x() - 1 - BotoImprimir->width(), y(BotoImprimir));
    // The visible ones of "Seleccionar" and "Cancel·lar", centred as one group.
    QList<TBitBtn*> centre;
    // isHidden tells only whether the button itself was hidden. isVisible would also be false
    // while the dialog is not on screen yet.
    for (TBitBtn* b : {BotoAcceptar, BotoCancelar})
        if (!b->isHidden()) centre << b;
    int ample = 0;
    for (TBitBtn* b : centre) ample += b->width();
    // One gap of 4 between neighbours; the lower bound keeps an empty group from getting a
    // negative gap.
    ample += 4 * int(std::max<qsizetype>(0, centre.size() - 1));
    int x = (w - ample) / 2;
    for (TBitBtn* b : centre) {
        b->move(x, y(b));
        x += b->width() + 4;
    }
}

void TSeleccioNode::expandirTot() {
    Arbre->expandAll();
    if (QTreeWidgetItem* primer = Arbre->topLevelItem(0)) primer->setExpanded(true);
}

void TSeleccioNode::construirJerarquia(QTreeWidgetItem* arrel) {
    // Each item goes under the item whose data is its parent key; parent key
    // 0 goes under the root when there is one; a parent that is not listed,
    // or that would make a loop, leaves the item at the top level.
    QList<QTreeWidgetItem*> items;
    // The items are collected before anything moves, because taking a top-level item shifts the
    // indexes of those after it.
    QHash<int, QTreeWidgetItem*> perId;
    for (int i = 0; i < Arbre->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Arbre->topLevelItem(i);
        if (item == arrel) continue;
        items << item;
        // When an id occurs twice, the first item becomes the parent for that key; the second is
        // still placed as an item of its own.
        if (!perId.contains(IdItem(item))) perId.insert(IdItem(item), item);
    }
    for (QTreeWidgetItem* item : items) {
        const int clau = item->data(0, RolPare).toInt();
        QTreeWidgetItem* pare = clau == 0 ? arrel : perId.value(clau);
        // Keeps the tree free of loops. If 5 has parent 6 and 6 has parent 5, item 5 goes under 6
        // first; on 6's turn its parent 5 is already below it, so 6 stays at the top level.
        if (!pare || esDescendent(pare, item)) continue;
        // The item must leave the top level first, as addChild ignores an item that already
        // belongs to a tree.
        Arbre->takeTopLevelItem(Arbre->indexOfTopLevelItem(item));
        pare->addChild(item);
    }
}

// Loads use 0, the pick. If the query fails, the tree holds just the root named after the module.
void TSeleccioNode::CarregarJerarquia(int modul) {
    us_ = 0;
    modul_ = modul;
    nomModul_ = NomModul(modul);
    Arbre->setUpdatesEnabled(false);
    Arbre->clear();
    TConsulta& q = *consulta_;
    q.Buidar();
    q.NovaConsulta();
    q.Param.Camps << QStringLiteral("RegId") << QStringLiteral("RegNom") << QStringLiteral("RegPare")
                  << QStringLiteral("RegGran");
    q.Param.Taules << QStringLiteral("reg");
    // Only records in state 'A' are read. One whose parent is in another state finds no parent
    // item and ends up beside the root.
    q.Param.Condicions << QStringLiteral("RegStr=") + QString::number(modul) << QStringLiteral("RegEst = 'A'");
    q.Param.Ordre << QStringLiteral("RegId");
    if (q.Executar() && q.Resultat())
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
            nouItem(Arbre, {r->Text(QStringLiteral("RegNom"))}, r->Enter(QStringLiteral("RegId")),
                    r->Enter(QStringLiteral("RegPare")), r->Enter(QStringLiteral("RegGran")));
    q.Buidar();
    // Created after the rows, so it lands last and has to be moved to index 0, where expandirTot
    // and the user expect the root.
    QTreeWidgetItem* arrel = nouItem(Arbre, {nomModul_}, 0, 0);
    Arbre->takeTopLevelItem(Arbre->indexOfTopLevelItem(arrel));
    Arbre->insertTopLevelItem(0, arrel);
    construirJerarquia(arrel);
    expandirTot();
    // Accepting without touching the tree therefore yields id 0 and the module's name.
    Arbre->setCurrentItem(arrel);
    Arbre->setUpdatesEnabled(true);
}

// Loads use 3. The element is kept by pointer, so it must outlive the dialog; the entry routine
// ensures this by running modally within the caller's call.
void TSeleccioNode::CarregarVincles(const TDefElement& element) {
    us_ = 3;
    element_ = &element;
    setWindowTitle(TextLiteral(28123));
    BotoNetejar->hide();
    BotoImprimir->show();
    Arbre->setUpdatesEnabled(false);
    Arbre->clear();
    Arbre->setColumnCount(3);
    Arbre->setHeaderLabels({TextLiteral(28121), TextLiteral(28122), TextLiteral(9013)});
    Arbre->setColumnWidth(0, 150);
    Arbre->setColumnWidth(1, 150);
    Arbre->setColumnWidth(2, 90);
    Arbre->setHeaderHidden(false);
    QSet<int> amagats;
    QSet<int> grups;
    const TLlistaXfi* xfi = marc().llistaXfi.get();
    // The first pass takes the links that start at the record and lists their destinations; the
    // second takes those that end at it and lists their origins.
    for (int pas = 1; pas <= 2; ++pas) {
        const QString propi = pas == 1 ? QStringLiteral("XnoOri") : QStringLiteral("XnoDst");
        const QString altre = pas == 1 ? QStringLiteral("XnoDst") : QStringLiteral("XnoOri");
        TConsulta& q = *consulta_;
        q.Buidar();
        q.NovaConsulta();
        q.Param.Camps << QStringLiteral("XnoXfi") << QStringLiteral("XnoDt1") << QStringLiteral("RegId")
                      << QStringLiteral("RegNum") << QStringLiteral("RegBase") << QStringLiteral("RegNom")
                      << QStringLiteral("RegStr");
        q.Param.Taules << QStringLiteral("xno") << QStringLiteral("reg");
        q.Param.CampsUnio << altre << QStringLiteral("RegId");
        q.Param.Unions << QStringLiteral("I0011");
        q.Param.Condicions << propi + QStringLiteral("=:IdReg") << QStringLiteral("XnoEst=0")
                           << QStringLiteral("RegEst='A'");
        q.AfegirParametre(QStringLiteral("IdReg"), QString::number(element.RegId), QLatin1Char('I'));
        q.Param.Ordre << QStringLiteral("RegStr") << QStringLiteral("RegCre");
        q.Param.Direccions = QStringLiteral("AD");
        // A failed query ends both passes, but the rows already read stay and the tree is
        // completed below.
        if (!q.Executar() || !q.Resultat()) break;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
            const int tipus = r->Enter(QStringLiteral("XnoXfi"));
            const int id = r->Enter(QStringLiteral("RegId"));
            const int modul = r->Enter(QStringLiteral("RegStr"));
            // One link of this type hides the record altogether, under other link types too. Its
            // id is only noted here because rows of the same record may already have been added or
            // may come in the second pass.
            if (tipus == VincleAmagat) {
                amagats.insert(id);
                continue;
            }
            // Checked before the group is made, so a link skipped here does not create a heading.
            if (!ModulPermesPagina(modul)) continue;
            const int base = r->Enter(QStringLiteral("RegBase"));
            // Number 12 with base 2024 reads "12/2024"; with base 0 it is just "12".
            const QString numero = r->Text(QStringLiteral("RegNum")) + (base != 0 ? u'/' + QString::number(base) : QString());
            QString nom = r->Text(QStringLiteral("RegNom"));
            // The pair goes first so that it becomes one space and not two; the name has to fit on
            // a single line because row heights are uniform.
            nom.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
            // The group key joins link type and direction and is negative for types from 1 up, so
            // it cannot clash with a record id. Type 12 gives -119 for the first pass and -118 for
            // the second.
            const int clau = pas - tipus * 10;
            if (!grups.contains(clau)) {
                grups.insert(clau);
                // The heading's literal depends on the direction. Without one, the heading is the
                // module name of the first record met in the group.
                const int lit = xfi ? xfi->ValorEnter(tipus, pas == 1 ? QStringLiteral("XfiLit") : QStringLiteral("XfiLit2")) : 0;
                QString titol = lit ? TextLiteral(lit) : QString();
                if (titol.isEmpty()) titol = NomModul(modul);
                nouItem(Arbre, {titol, QString()}, clau, 0);
            }
            // The date column is filled only when the link type has a date and this link carries
            // one.
            const bool ambData = xfi && xfi->ValorEnter(tipus, QStringLiteral("XfiDt1")) > 0;
            const TDateTime data = r->DataHora(QStringLiteral("XnoDt1"));
            nouItem(Arbre, {numero, nom, ambData && data > 0 ? aQDateTime(data).toString(QStringLiteral("dd/MM/yyyy")) : QString()},
                    id, clau);
        }
        q.Buidar();
    }
    // Runs backwards because each removal shifts the later indexes, and before the nesting, while
    // the rows are still all at the top level. Taking an item hands over its ownership, hence the
    // delete.
    for (int i = Arbre->topLevelItemCount() - 1; i >= 0; --i)
        if (amagats.contains(IdItem(Arbre->topLevelItem(i))) && IdItem(Arbre->topLevelItem(i)) > 0)
            delete Arbre->takeTopLevelItem(i);
    // The notice row has id 0, so accepting it or double-clicking it does nothing.
    if (Arbre->topLevelItemCount() == 0) nouItem(Arbre, {TextLiteral(28107), QString()}, 0, 0);
    // There is no root here: headings have parent key 0 and stay at the top level, and the records
    // move under them.
    construirJerarquia(nullptr);
    expandirTot();
    // Done after expanding, since the width is measured on the rows that are laid out, not on
    // those inside collapsed branches.
    for (int s = 0; s < Arbre->columnCount(); ++s) Arbre->resizeColumnToContents(s);
    Arbre->setUpdatesEnabled(true);
}

// Loads use 4. Rows keep the order of ids, with code and name looked up one id at a time, and a
// repeated id gives a repeated row.
void TSeleccioNode::CarregarLlista(int modul, const QList<int>& ids) {
    us_ = 4;
    modul_ = modul;
    nomModul_ = NomModul(modul);
    setWindowTitle(nomModul_);
    BotoNetejar->hide();
    Arbre->clear();
    Arbre->setColumnCount(2);
    Arbre->setHeaderLabels({TextLiteral(28121), TextLiteral(28122)});
    Arbre->setHeaderHidden(false);
    for (int id : ids) nouItem(Arbre, {CodiRegistre(id, false), NomRegistre(id)}, id, 0);
    for (int s = 0; s < Arbre->columnCount(); ++s) Arbre->resizeColumnToContents(s);
}

// Also runs on a double click. In use 0 it closes the dialog with the choice; in the other uses it
// opens the current record's card and the dialog stays open.
void TSeleccioNode::BotoAcceptarClick() {
    if (us_ == 0) {
        accept();
        return;
    }
    const QTreeWidgetItem* item = Arbre->currentItem();
    const int id = IdItem(item);
    // Headings have negative keys and the notice row has 0, so neither goes on to open a card.
    if (!item || id <= 0) return;
    // A card already open for the record is reported instead of opening a second one.
    if (BuscarFitxaOberta(id, false, QChar(), false, 0) >= 0) {
        marc().ui().missatge(TextLiteral(29450));
        return;
    }
    // The links view mixes records of several modules, so the module is looked up per record; in a
    // list it is the one given to the loader.
    const int modul = us_ == 3 ? ObtRegStr(id) : modul_;
    // The record is looked up again because it may have gone since the tree was filled. A failed
    // read stops without a message here, while a missing row is reported.
    const TLecturaFila lectura = TrobarCodi(id, modul);
    if (lectura == TLecturaFila::Fallada) return;
    if (lectura == TLecturaFila::NoHiEs) {
        marc().ui().missatge(TextLiteral(90013));
        return;
    }
    TObrirDetall o;
    o.registre = id;
    o.estructura = modul;
    o.tipus = 0;
    o.propietari = this;
    ObrirDetallRegistre(o);
}

// Updates are suspended so that a large tree repaints once and not for every branch;
// BotoPlegarClick does the same.
void TSeleccioNode::BotoDesplegarClick() {
    if (Arbre->topLevelItemCount() == 0) return;
    Arbre->setUpdatesEnabled(false);
    Arbre->expandAll();
    Arbre->setUpdatesEnabled(true);
}

void TSeleccioNode::BotoPlegarClick() {
    if (Arbre->topLevelItemCount() == 0) return;
    Arbre->setUpdatesEnabled(false);
    Arbre->collapseAll();
    Arbre->setUpdatesEnabled(true);
}

// The first click sorts descending and each later one flips the order. The order is shared by the
// sections: after a descending sort on one column, a click on another sorts ascending.
void TSeleccioNode::ArbreHeaderColumnClick(int seccio) {
    ordre_ = ordenat_ && ordre_ == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    ordenat_ = true;
    // Sorts the children at every level, so in the links view records stay under their heading.
    Arbre->sortItems(seccio, ordre_);
}

// ---- entry routines ----------------------------------------------------------------------

void SeleccionarNode(int modul, int inicial, int& id, QString& text) {
    (void)inicial;
    // The caller's id and text are changed only by clearing or by accepting a selected item;
    // cancelling leaves them as they were.
    TSeleccioNode d;
    d.CarregarJerarquia(modul);
    const int r = d.exec();
    if (r == TSeleccioNode::ResultatNetejar) {
        id = 0;
        text.clear();
    } else if (r == QDialog::Accepted) {
        // The current item can be deselected and still be current, so the selection is checked
        // too. Choosing the root gives id 0 like clearing does, but with the module's name as
        // text.
        if (const QTreeWidgetItem* item = d.Arbre->currentItem(); item && item->isSelected()) {
            id = TSeleccioNode::IdItem(item);
            text = item->text(0);
        }
    }
}

void MostrarVinclesRegistre(const TDefElement& element) {
    TSeleccioNode d;
    d.CarregarVincles(element);
    d.exec();
}

void MostrarNodesLlista(int modul, const QList<int>& ids) {
    TSeleccioNode d;
    d.CarregarLlista(modul, ids);
    d.exec();
}

// Gives -1 when nothing matches or the query fails. Unlike the hierarchy it sets no condition on
// the record's state, and if several records share the name it takes the first row returned, in no
// set order.
void CercarRegIdPerNom(int modul, const QString& nom, int& id) {
    id = -1;
    TConsulta q(marc().connexio.get());
    q.Param.Camps << QStringLiteral("RegId");
    q.Param.Taules << QStringLiteral("reg");
    q.Param.Condicions << QStringLiteral("RegStr=") + QString::number(modul) << QStringLiteral("RegNom=:Nom");
    // The name is bound as a parameter, so quotes in it cannot break the statement.
    q.AfegirParametre(QStringLiteral("Nom"), nom, QLatin1Char('S'));
    if (q.Executar() && q.Resultat() && !q.Resultat()->Eof()) id = q.Resultat()->Enter(QStringLiteral("RegId"));
    q.Buidar();
}
