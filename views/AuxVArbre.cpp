/*
 * Ties a tree, its model and its header together for the views. TAuxVArbre finds columns through
 * the tree's current model and keeps minimum widths, sort directions and month bands between
 * calls. The layout functions append columns to the model, copy them to the header and fit their
 * widths. Painting feeds back into this state: agent captions record minimum widths, and day
 * sections build the month bands that are drawn after them and may trigger a refit of the columns.
 */
#include "views/AuxVArbre.h"

#include "common/DataHora.h"
#include "common/EntornPrograma.h"
#include "data/Literals.h"
#include "controls/Arbres.h"
#include "views/ColumnesFixes.h"

#include <QApplication>
#include <QPainter>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

TAuxVArbre::TAuxVArbre(TVirtualStringTree* arbre) : arbre_(arbre) {}

TAuxVArbre::~TAuxVArbre() { BuidarMesos(); }

// Looked up on each call, so it follows a model change and gives null once the tree has none.
TModelVista* TAuxVArbre::Model() const { return arbre_ ? qobject_cast<TModelVista*>(arbre_->model()) : nullptr; }

void TAuxVArbre::FixarAmpladaMinima(int ample, int tag) { minims_.insert(tag, ample); }

void TAuxVArbre::AfegirColumnaSeparador(int ample, const QColor& color) {
    TModelVista* m = Model();
    if (!m) return;
    TColumnaVista c;
    c.tag = TagsVista::Separador;
    c.ample = ample;
    c.minim = 1;
    c.redimensionable = false;
    c.separador = true;
    c.colorSeparador = color;
    m->AfegirColumna(c);
}

// Bands grow by union: each day section painted widens the rectangle of its month. BuidarMesos has
// to run before a new pass, or old rectangles and repeated days would remain.
void TAuxVArbre::RegistrarMes(const QRect& rect, int dia) {
    const QDate d = aQDate(dia);
    if (!d.isValid()) return;
    // Zero padding makes the map's key order chronological: March 2024 gives "202403", before
    // "202411".
    const QString nom = QString::asprintf("%.4d%.2d", d.year(), d.month());
    TMesVArbre*& m = mesos_[nom];
    if (!m) {
        m = new TMesVArbre(d.year(), d.month());
        m->rect = rect;
    } else {
        m->rect = m->rect.united(rect);
    }
    m->dies.append(dia);
}

// Measures with both the normal and the bold font, since cells may use either. The 4 pixels are
// added before `minim` is applied: a text of 20 gives 24, raised to 40 when `minim` is 40, while a
// text of 50 gives 54.
int TAuxVArbre::AmpladaAjustada(int columna, int minim) const {
    TModelVista* m = Model();
    if (!m || columna < 0 || columna >= m->NombreColumnes()) return 0;
    QFont normal = arbre_->font();
    QFont negreta = normal;
    negreta.setBold(true);
    const int text = m->Celles() ? m->Celles()->AmpladaMaxima(columna, QFontMetrics(normal), QFontMetrics(negreta)) : 0;
    int ample = std::max(text, AmpladaMinima(m->Columna(columna).tag)) + 4;
    if (minim > 0 && ample < minim) ample = minim;
    return ample;
}

void TAuxVArbre::AjustarColumna(int tag, int minim) {
    const int c = ColumnaPerTag(tag);
    if (c < 0) return;
    const int ample = AmpladaAjustada(c, minim);
    // The width goes to both the model and the header, so a later AplicarColumnes does not undo
    // the fit. The model is known to exist here because the tag was found.
    Model()->Columna(c).ample = ample;
    arbre_->header()->resizeSection(c, ample);
}

int TAuxVArbre::CompararText(const QString& a, const QString& b) {
    if (a == b) return 0;
    if (a.isEmpty()) return 1;
    if (b.isEmpty()) return -1;
    // Compares UTF-8 bytes, not locale order: "Z" sorts before "a", and accented letters come
    // after "z".
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return x < y ? -1 : 1;
}

void TAuxVArbre::BuidarMesos() {
    // qDeleteAll frees the bands but leaves their pointers in the map, so the clear must follow.
    qDeleteAll(mesos_);
    mesos_.clear();
}

int TAuxVArbre::ColumnaPerTag(int tag) const {
    const TModelVista* m = Model();
    if (!m) return -1;
    for (int i = 0; i < m->NombreColumnes(); ++i)
        if (m->Columna(i).tag == tag) return i;
    return -1;
}

int TAuxVArbre::TagColumna(int index) const {
    const TModelVista* m = Model();
    if (!m || index < 0 || index >= m->NombreColumnes()) return 0;
    return m->Columna(index).tag;
}

int TAuxVArbre::CanviarOrdre(int columna, int direccio) {
    const TModelVista* m = Model();
    if (!m || columna < 0 || columna >= m->NombreColumnes()) return 0;
    if (direccio == 0) {
        // take gives 0 for a column not sorted yet, so repeated calls with 0 yield 1, -1, 1 and so
        // on. Each column remembers its own direction.
        const int abans = direccions_.take(columna);
        direccio = abans == 1 ? -1 : 1;
    } else {
        direccio = direccio == -1 ? -1 : 1;
    }
    direccions_.insert(columna, direccio);
    arbre_->sortByColumn(columna, direccio == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    return direccio;
}

namespace DisposicioVistes {

namespace {
QColor colorBoto() { return QApplication::palette().color(QPalette::Button); }
}

// The model is set on the tree before the helper is used, because the helper reaches the model
// only through the tree. The caller receives ownership of `aux` and must keep it alive as long as
// any header hook refers to it.
TPecesArbreVista CrearArbreVista(QWidget* vista, TCellesVista* celles, QVBoxLayout* vbox, bool columnesAgent) {
    TPecesArbreVista v;
    v.arbre = new TVirtualStringTree(vista);
    v.arbre->setObjectName(QStringLiteral("VArbre"));
    v.model = new TModelVista(celles, vista);
    v.arbre->setModel(v.model);
    vbox->addWidget(v.arbre, 1);
    v.aux = std::make_unique<TAuxVArbre>(v.arbre);
    AplicarArbre(v.arbre, columnesAgent);
    v.fixes = new TColumnesFixes(v.arbre);
    return v;
}

// The order matters: the fixed columns are detached first, then both trees lose the model, and
// only then does the model let go of its node tree. Afterwards the helper's Model() is null and
// its column lookups give -1.
void DesmuntarArbreVista(TColumnesFixes* fixes, TVirtualStringTree* arbre, TModelVista* model) {
    fixes->Desmuntar();
    fixes->Fixa()->setModel(nullptr);
    arbre->setModel(nullptr);
    model->PosarArbre(nullptr);
}

void AplicarArbre(TVirtualStringTree* arbre, bool columnesAgent) {
    QFont f(QStringLiteral("Tahoma"));
    // pointSize() is -1 for a font set in pixels, so 9 is used then.
    f.setPointSize(arbre->font().pointSize() > 0 ? arbre->font().pointSize() : 9);
    arbre->setFont(f);
    arbre->setUniformRowHeights(true);
    arbre->setRootIsDecorated(!columnesAgent);
    arbre->setItemsExpandable(true);
    // Agent views hide the root's expand marks, so a double click expands there instead.
    arbre->setExpandsOnDoubleClick(columnesAgent);
    arbre->setSelectionBehavior(QAbstractItemView::SelectItems);
    arbre->setSelectionMode(QAbstractItemView::SingleSelection);
    arbre->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    arbre->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    arbre->setAllColumnsShowFocus(false);
    // Header clicks do not sort by themselves; CanviarOrdre sorts explicitly.
    arbre->setSortingEnabled(false);
    arbre->header()->setVisible(true);
    arbre->header()->setFixedHeight(columnesAgent ? 40 : 63);
    arbre->header()->setStretchLastSection(false);
    arbre->header()->setSectionsMovable(false);
    // Without this, the style's own minimum would widen the one-pixel separator columns.
    arbre->header()->setMinimumSectionSize(1);
    arbre->header()->setDefaultAlignment(Qt::AlignCenter);
    auto* delegat = new TDelegatVista(arbre);
    delegat->alcada = 25;
    delegat->colorLinies = aQColor(0x00FF0000);
    arbre->setItemDelegate(delegat);
    arbre->setIndentation(columnesAgent ? 0 : 14);
}

// One column record is reused for all three columns, so a field not set again carries over: the
// name column takes its width of 40, its left alignment and `fixa` from those before it.
void AfegirColumnesAgent(TAuxVArbre& aux, bool ambNom) {
    TModelVista* m = aux.Model();
    if (!m) return;
    TColumnaVista c;
    c.fixa = true;
    c.titol = QStringLiteral("#");
    c.minim = 10;
    c.ample = 10;
    c.tag = TagsVista::Numero;
    c.alineacio = Qt::AlignRight | Qt::AlignVCenter;
    m->AfegirColumna(c);
    c.titol = TextLiteral(23045);
    c.minim = c.ample = 40;
    c.tag = TagsVista::Agent;
    c.alineacio = Qt::AlignLeft | Qt::AlignVCenter;
    m->AfegirColumna(c);
    c.titol = TextLiteral(29570);
    c.tag = TagsVista::Nom;
    // The name column is added even when hidden, which lets VisibilitatNom show it later without a
    // rebuild.
    c.visible = ambNom;
    m->AfegirColumna(c);
    aux.AfegirColumnaSeparador(1, aQColor(Colors::clBlue));
}

void VisibilitatNom(TAuxVArbre& aux, bool visible) {
    const int c = aux.ColumnaPerTag(TagsVista::Nom);
    if (c < 0) return;
    // The model is updated along with the header, so the next AplicarColumnes keeps the choice.
    aux.Model()->Columna(c).visible = visible;
    aux.Arbre()->header()->setSectionHidden(c, !visible);
}

// Needs the tree to have its model, with header sections numbered as the model's columns. A hidden
// section remembers the size given here and takes it when shown.
void AplicarColumnes(TAuxVArbre& aux) {
    TModelVista* m = aux.Model();
    QHeaderView* h = aux.Arbre()->header();
    for (int i = 0; i < m->NombreColumnes(); ++i) {
        const TColumnaVista& c = m->Columna(i);
        h->setSectionResizeMode(i, c.redimensionable ? QHeaderView::Interactive : QHeaderView::Fixed);
        h->resizeSection(i, c.ample);
        h->setSectionHidden(i, !c.visible);
    }
}

// Caption widths enter through the minimums PintarCapcaleraAgents records, so a column whose
// header has not been painted yet may be fitted to its cells alone.
void AjustarColumnesAgent(TAuxVArbre& aux) {
    for (int tag : {TagsVista::Numero, TagsVista::Agent, TagsVista::Nom}) aux.AjustarColumna(tag);
}

// A day column's tag is the day number itself. Day numbers must be above 0, because 0 marks the
// first column and the separators, and the fixed tags are negative.
QList<int> AfegirColumnesDies(TAuxVArbre& aux, const QString& primera, const QList<int>& dies,
                              const std::function<int(int)>& indexDia) {
    TModelVista* m = aux.Model();
    QList<int> finsMes;
    if (!m) return finsMes;
    TColumnaVista c;
    c.titol = primera;
    c.minim = c.ample = 200;
    c.tag = 0;
    c.fixa = true;
    m->AfegirColumna(c);
    for (qsizetype i = 0; i < dies.size(); ++i) {
        const QDate d = aQDate(dies[i]);
        TColumnaVista dc;
        dc.titol = QString::number(d.day());
        dc.ample = 40;
        dc.minim = 10;
        dc.tag = dies[i];
        dc.alineacio = Qt::AlignRight | Qt::AlignVCenter;
        // Without a lookup function the column gets index -1.
        dc.indexDia = indexDia ? indexDia(dies[i]) : -1;
        m->AfegirColumna(dc);
        const bool darrer = i + 1 == dies.size();
        if (darrer) {
            finsMes.append(dies[i]);
        } else {
            const QDate n = aQDate(dies[i + 1]);
            // A day ends its month when the next listed day falls in another one: for 30 January,
            // 31 January and 1 February the result is 31 January and 1 February, the last day
            // always counting. The year is compared too, so a jump to the same month of another
            // year also splits.
            if (n.month() != d.month() || n.year() != d.year()) finsMes.append(dies[i]);
        }
    }
    return finsMes;
}

void AjustarColumnesDies(TAuxVArbre& aux) {
    TModelVista* m = aux.Model();
    if (!m) return;
    QHeaderView* h = aux.Arbre()->header();
    for (int i = 0; i < m->NombreColumnes(); ++i) {
        if (m->Columna(i).tag <= 0) continue;
        const int ample = aux.AmpladaAjustada(i, 40);
        m->Columna(i).ample = ample;
        // The header is resized only on a real change, which spares needless relayouts and
        // repaints.
        if (h->sectionSize(i) != ample) h->resizeSection(i, ample);
    }
}

void PintarCapcaleraAgents(TAuxVArbre& aux, QPainter* p, const QRect& r, int columna) {
    TModelVista* m = aux.Model();
    if (!m || columna < 0 || columna >= m->NombreColumnes()) return;
    const TColumnaVista& c = m->Columna(columna);
    p->fillRect(r, colorBoto());
    p->setPen(Qt::black);
    p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p->drawLine(r.right(), r.top(), r.right(), r.bottom());
    QFont f = aux.Arbre()->font();
    f.setBold(true);
    p->setFont(f);
    const QFontMetrics fm(f);
    const int ample = fm.horizontalAdvance(c.titol);
    // The tags are negative, so the range runs from Grup (-1004) up to Numero (-1000). Separators,
    // with tag 0, record no minimum.
    if (c.tag <= TagsVista::Numero && c.tag >= TagsVista::Grup) aux.FixarAmpladaMinima(ample + 12, c.tag);
    const int x = r.left() + r.width() / 2 - ample / 2;
    // The point is the text's baseline; adding half the ascent roughly centres the caption 20
    // pixels above the bottom, the middle of a 40-pixel header.
    p->drawText(QPoint(x, r.bottom() - 20 + fm.ascent() / 2), c.titol);
}

void PintarCapcaleraDies(TAuxVArbre& aux, const QList<int>& finsMes, QPainter* p, const QRect& r, int columna) {
    TModelVista* m = aux.Model();
    if (!m || columna < 0 || columna >= m->NombreColumnes()) return;
    const TColumnaVista& c = m->Columna(columna);
    QFont f = aux.Arbre()->font();
    f.setBold(true);
    p->setFont(f);
    const QFontMetrics fm(f);
    p->fillRect(r, colorBoto());
    p->setPen(Qt::black);
    // The top 22 pixels are kept for the month captions; the day name and number go below this
    // line.
    const int banda = r.top() + 22;
    p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p->drawLine(r.right(), r.bottom(), r.right(), banda);
    const bool primera = columna == 0;
    if (!primera) p->drawLine(r.right(), banda, r.left(), banda);
    const bool darrera = columna == m->NombreColumnes() - 1;
    // The right border continues through the month band only at the first column, the last one and
    // month ends, so the days of one month share an undivided band.
    if (primera || darrera || finsMes.contains(c.tag)) p->drawLine(r.right(), banda, r.right(), r.top());
    if (primera) {
        p->drawText(QPoint(r.left() + 4, r.bottom() - 20 + fm.ascent() / 2), c.titol);
        return;
    }
    if (c.tag <= 0) return;
    // Registered while painting because the section's rectangle is known here; PintarMesos centres
    // its captions on the result.
    aux.RegistrarMes(r, c.tag);
    const QDate d = aQDate(c.tag);
    const int dow = d.dayOfWeek();
    p->setPen(dow >= 6 ? Qt::red : Qt::black);
    // Qt counts Monday as 1 to Sunday as 7, while the name lookup is given Sunday as 1: 7 becomes
    // 1, 1 becomes 2 and 6 becomes 7.
    const QString nomDia = NomDiaCurt(dow % 7 + 1);
    const auto centrat = [&](const QString& t, int sobreBaix) {
        const int w = fm.horizontalAdvance(t);
        p->drawText(QPoint(r.left() + r.width() / 2 - w / 2, r.bottom() - sobreBaix + fm.ascent() / 2), t);
    };
    centrat(nomDia, 32);
    centrat(QString::number(d.day()), 16);
}

// Works on the bands gathered since the last BuidarMesos, so it must follow the sections of the
// same paint.
bool PintarMesos(TAuxVArbre& aux, QPainter* p) {
    bool massaEstret = false;
    QFont f = aux.Arbre()->font();
    f.setBold(true);
    p->setFont(f);
    p->setPen(Qt::black);
    const QFontMetrics fm(f);
    for (TMesVArbre* m : aux.Mesos()) {
        if (m->any <= 0 || m->mes < 1 || m->mes > 12) continue;
        const QString nom = NomMesLlarg(m->mes);
        m->ampladaText = fm.horizontalAdvance(nom);
        // With a margin of 8, a band 60 wide leaves 52, so a caption of 55 is skipped. The loop
        // goes on, and other months still get theirs.
        if (m->TextNoHiCap()) {
            massaEstret = true;
            continue;
        }
        const int x = m->rect.left() + m->rect.width() / 2 - m->ampladaText / 2;
        p->drawText(QPoint(x, m->rect.top() + 4 + fm.ascent()), nom);
    }
    return massaEstret;
}

// The hooks form one cycle per paint: clear the bands, register them section by section, then draw
// the captions. They keep plain pointers, so the helper, the list and the flag must outlive them.
// The list is read at each paint, so new contents show without installing the hooks again.
void EnllacarCapcaleraDies(TAuxVArbre& aux, const QList<int>* finsMes, const bool* destruint) {
    auto* cap = aux.Arbre()->capcalera();
    TAuxVArbre* a = &aux;
    cap->abansPintar = [a, destruint](QPainter*, const QRect&) {
        if (!*destruint) a->BuidarMesos();
    };
    cap->pintarSeccio = [a, finsMes, destruint](QPainter* p, const QRect& r, int columna) {
        if (*destruint) return true;
        PintarCapcaleraDies(*a, *finsMes, p, r, columna);
        return true;
    };
    cap->despresPintar = [a, destruint](QPainter* p, const QRect&) {
        if (*destruint) return;
        // PintarMesos stands first because it does the drawing and must run on every paint. The
        // property stops a band that stays too narrow from queuing a refit at each repaint.
        if (PintarMesos(*a, p) && !a->Arbre()->property("diesAjustats").toBool()) {
            // Widened once per rebuild: the fit is the same until the next one.
            a->Arbre()->setProperty("diesAjustats", true);
            // Deferred to the event loop so that sections are not resized in the middle of
            // painting. With the tree as context, the call is dropped if the tree is destroyed
            // first.
            QTimer::singleShot(0, a->Arbre(), [a] { AjustarColumnesDies(*a); });
        }
    };
}

void EnllacarCapcaleraAgents(TAuxVArbre& aux, const bool* destruint) {
    TAuxVArbre* a = &aux;
    aux.Arbre()->capcalera()->pintarSeccio = [a, destruint](QPainter* p, const QRect& r, int columna) {
        if (*destruint) return true;
        PintarCapcaleraAgents(*a, p, r, columna);
        return true;
    };
}

// The panel belongs to `pare` and the buttons to the panel, so the caller must not delete them.
// Both are handed back unconnected, for the caller to wire up.
QWidget* PanelPlegar(QWidget* pare, QPushButton** desplegar, QPushButton** plegar) {
    auto* panel = new QWidget(pare);
    panel->setObjectName(QStringLiteral("PanelPlegar"));
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(2, 2, 2, 2);
    *desplegar = new QPushButton(QStringLiteral("+"), panel);
    (*desplegar)->setObjectName(QStringLiteral("BotoDesplegar"));
    *plegar = new QPushButton(QStringLiteral("-"), panel);
    (*plegar)->setObjectName(QStringLiteral("BotoPlegar"));
    for (QPushButton* b : {*desplegar, *plegar}) {
        b->setFixedSize(28, 24);
        l->addWidget(b);
    }
    return panel;
}

// Minutes are padded to two digits: 125 gives "2:05".
QString TextMinuts(int minuts) { return QString::asprintf("%d:%.2d", minuts / 60, minuts % 60); }

// A part that is 0 or below is left out: 3 and 0 give "3", 0 and 125 give "2:05", 3 and 125 give
// "3 + 2:05". With both at 0 the text is "0", not empty.
QString TextXifra(int compte, int minuts) {
    if (minuts <= 0) return QString::number(compte);
    if (compte <= 0) return TextMinuts(minuts);
    return QString::asprintf("%d + %d:%.2d", compte, minuts / 60, minuts % 60);
}

}  // namespace DisposicioVistes
