/*
 * Computes the preview of a cycle assignment and takes the edits of its displacements. PosarGrups
 * binds a roster model and drops the assignment and days given before, so PosarFase and PosarDies
 * must follow it: one builds a private TCicleAssig, the other sets the day columns. From then on
 * TornsCella works out a cell on request from that assignment, the rotation found by id and
 * DesplacamentFila; painting and hints both read it. Edits travel the other way, from the editor
 * through setModelData and setData to PosarDesplacamentFila and the DesplacamentEditat callback.
 * Two free functions pick the band font and the cell size.
 */
#include "pages/PrevisioCicle.h"

#include "common/TextNumeros.h"
#include "controls/Colors.h"
#include "controls/DesplacamentAssig.h"
#include "controls/Edicions.h"
#include "data/Context.h"
#include "data/Literals.h"
#include "roster/Calendari.h"
#include "roster/CiclesAssig.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"

#include <QComboBox>
#include <QDate>
#include <QSet>
#include <QLocale>
#include <QPainter>
#include <QSpinBox>
#include <algorithm>

TModelPrevisioCicle::TModelPrevisioCicle(QObject* pare) : QAbstractTableModel(pare) {}

// Defined here because the header only forward-declares TCicleAssig, and the unique_ptr member
// needs the complete type to delete it.
TModelPrevisioCicle::~TModelPrevisioCicle() = default;

// The assignment is dropped with the old model because it was built on that model's calendars and
// cycles. The target rows stay; until PosarFase runs again Rotacio answers nullptr and the cells
// are empty.
void TModelPrevisioCicle::PosarGrups(const TGrups* grups) {
    beginResetModel();
    grups_ = grups;
    fase_.reset();
    revisioModel_ = grups_ ? grups_->Revisio() : 0;
    dies_.clear();
    endResetModel();
}

void TModelPrevisioCicle::PosarFase(int rotacio, int modul, TDateTime inici, TDateTime fi, int calendari) {
    modul_ = modul;
    fase_.reset();
    if (grups_) {
        // The revision is noted at the moment the assignment is built, so ModelCanviat answers
        // false until the roster model's revision moves again.
        revisioModel_ = grups_->Revisio();
        // The assignment as the model expands it, for its day index.
        fase_ = std::make_unique<TCicleAssig>(nullptr, grups_->Calendaris(), modul > 0 ? modul : ModulTorns,
                                              grups_->Cicles(), grups_->Servei());
        fase_->rotacio = rotacio;
        fase_->inici = DataDe(inici);
        fase_->fi = DataDe(fi);
        fase_->perCalendari = calendari > 0;
        fase_->calendari = calendari;
    }
    // Kept apart from the assignment because the day headers need it even when no model is bound
    // and no assignment exists.
    perCalendari_ = calendari > 0;
    if (!files_.isEmpty() && !dies_.isEmpty())
        emit dataChanged(index(0, ColDesplacament), index(int(files_.size()) - 1, columnCount() - 1));
}

// Columns are added or removed at the right end only, so the view keeps its state for the others.
// Going from 30 days to 28 removes columns 33 and 34; going back inserts the same two. The list is
// replaced between the begin and end calls because columnCount is derived from its size.
void TModelPrevisioCicle::PosarDies(const QList<int>& dies) {
    const int abans = int(dies_.size());
    const int despres = int(dies.size());
    if (despres < abans) {
        beginRemoveColumns({}, PrimeraColumnaDia + despres, PrimeraColumnaDia + abans - 1);
        dies_ = dies;
        endRemoveColumns();
    } else if (despres > abans) {
        beginInsertColumns({}, PrimeraColumnaDia + abans, PrimeraColumnaDia + despres - 1);
        dies_ = dies;
        endInsertColumns();
    } else {
        dies_ = dies;
    }
    const int n = std::min(abans, despres);
    if (n > 0 && !files_.isEmpty())
        emit dataChanged(index(0, PrimeraColumnaDia), index(int(files_.size()) - 1, PrimeraColumnaDia + n - 1));
    // The columns that stay may now stand for other days, and PosarFase may have switched the
    // header format without announcing it, so their headers are refreshed as well as their cells.
    if (n > 0) emit headerDataChanged(Qt::Horizontal, PrimeraColumnaDia, PrimeraColumnaDia + n - 1);
}

// The range announced runs from the displacement column to the last day, since a new displacement
// changes both the number shown and the shifts of each day cell.
void TModelPrevisioCicle::PosarDesplacamentComu(int dies, bool perFila) {
    if (dies == desplacamentComu_ && perFila == perFila_) return;
    desplacamentComu_ = dies;
    perFila_ = perFila;
    if (!files_.isEmpty())
        emit dataChanged(index(0, ColDesplacament), index(int(files_.size()) - 1, columnCount() - 1));
}

// With a common displacement in force this flag has no effect on the cells (DesplacamentFila
// answers before reading it), so a repaint is asked for only in per-row mode.
void TModelPrevisioCicle::PosarDesplacamentsDesats(bool desats) {
    if (desats == desats_) return;
    desats_ = desats;
    if (perFila_ && !files_.isEmpty())
        emit dataChanged(index(0, ColDesplacament), index(int(files_.size()) - 1, columnCount() - 1));
}

// The texts are more than labels: setData recognises weeks by comparing the editor's text with the
// second one, so the two must differ. No change is announced to the views.
void TModelPrevisioCicle::PosarTextsUnitats(const QString& dies, const QString& setmanes) {
    textDies_ = dies;
    textSetmanes_ = setmanes;
}

void TModelPrevisioCicle::PosarTitols(const QString& codi, const QString& desplacament) {
    titolCodi_ = codi;
    titolDesplacament_ = desplacament;
    emit headerDataChanged(Qt::Horizontal, 0, ColUnitat);
}

const TRotacio* TModelPrevisioCicle::Rotacio() const {
    return fase_ && fase_->rotacio > 0 && fase_->Rotacions() ? fase_->Rotacions()->Rotacio(fase_->rotacio) : nullptr;
}

bool TModelPrevisioCicle::ModelCanviat() const { return grups_ && grups_->Revisio() != revisioModel_; }

int TModelPrevisioCicle::Longitud() const {
    const TRotacio* r = Rotacio();
    return r ? r->NombreDies() : 0;
}

// A rotation of 28 days allows 27. Without a rotation the length is 0 and the bound is held at 0
// instead of -1.
int TModelPrevisioCicle::DesplacamentMaxim() const { return std::max(0, Longitud() - 1); }

int TModelPrevisioCicle::FilaDeId(int tipus, int id) const {
    for (int i = 0; i < files_.size(); ++i)
        if (files_[i].tipus == tipus && files_[i].id == id) return i;
    return -1;
}

// Kind and id are packed into one 64-bit key, the kind in the upper half, so agent 7 and group 7
// are different targets. Rows with an id of 0 or less are left out, and so are repeats within the
// given list, because each accepted key joins the set at once.
int TModelPrevisioCicle::AfegirFiles(const QList<TFilaPrevisio>& files) {
    QSet<qint64> presents;
    for (const TFilaPrevisio& f : files_) presents.insert((qint64(f.tipus) << 32) | quint32(f.id));
    QList<TFilaPrevisio> noves;
    for (const TFilaPrevisio& f : files) {
        const qint64 clau = (qint64(f.tipus) << 32) | quint32(f.id);
        if (f.id <= 0 || presents.contains(clau)) continue;
        presents.insert(clau);
        noves.append(f);
    }
    // Leaving here matters: with nothing to add, the range passed to beginInsertRows would end
    // before it starts.
    if (noves.isEmpty()) return 0;
    const int primera = int(files_.size());
    beginInsertRows({}, primera, primera + int(noves.size()) - 1);
    files_.append(noves);
    endInsertRows();
    return int(noves.size());
}

void TModelPrevisioCicle::TreureFila(int fila) {
    if (fila < 0 || fila >= files_.size()) return;
    beginRemoveRows({}, fila, fila);
    files_.removeAt(fila);
    endRemoveRows();
}

// Goes from the last row to the first, so that a removal shifts only rows already examined.
void TModelPrevisioCicle::TreureFiles(int tipus) {
    for (int i = int(files_.size()) - 1; i >= 0; --i)
        if (files_[i].tipus == tipus) TreureFila(i);
}

// Case is ignored, and rows with equal codes keep their relative order. Nothing is inserted or
// removed, so the views are told of a layout change and their persistent indexes (selection,
// current cell) are moved along with the rows.
void TModelPrevisioCicle::OrdenarPerCodi() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after layoutAboutToBeChanged, since a view or proxy may create persistent indexes in
    // answer to that signal.
    const QModelIndexList abans = persistentIndexList();
    QList<int> ordre(files_.size());
    for (int i = 0; i < ordre.size(); ++i) ordre[i] = i;
    std::stable_sort(ordre.begin(), ordre.end(),
                     [this](int a, int b) { return files_[a].codi.compare(files_[b].codi, Qt::CaseInsensitive) < 0; });
    QList<TFilaPrevisio> noves;
    // The inverse of the sorted order: old row to new row. Codes C, a, B give the order 1, 2, 0
    // and the new places 2, 0, 1, so an index on C moves from row 0 to row 2.
    QList<int> nouLloc(files_.size());
    for (int i = 0; i < ordre.size(); ++i) {
        noves.append(files_[ordre[i]]);
        nouLloc[ordre[i]] = i;
    }
    files_ = noves;
    QModelIndexList despres;
    for (const QModelIndex& i : abans) despres.append(index(nouLloc.value(i.row(), i.row()), i.column()));
    changePersistentIndexList(abans, despres);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Does not call MarcaCanviada; only setData does, so marking rows from code does not set off the
// handler.
void TModelPrevisioCicle::PosarMarcat(int fila, bool marcat) {
    if (fila < 0 || fila >= files_.size() || files_[fila].marcat == marcat) return;
    files_[fila].marcat = marcat;
    emit dataChanged(index(fila, ColMarca), index(fila, ColMarca), {Qt::CheckStateRole});
}

// The value is in days whatever the unit; the unit only changes how it is shown. With a rotation
// of 14 days the bound is 13: -13 is kept and 14 becomes 0.
void TModelPrevisioCicle::PosarDesplacamentFila(int fila, int dies, bool setmanes) {
    if (fila < 0 || fila >= files_.size()) return;
    // One bound for both displacements: |d| <= length - 1 (a stored one
    // stays whole).
    if (!desats_ && std::abs(dies) > DesplacamentMaxim()) dies = 0;
    files_[fila].desplacament = dies;
    files_[fila].setmanes = setmanes;
    emit dataChanged(index(fila, ColDesplacament), index(fila, columnCount() - 1));
}

// The bound is tested again at each reading, because the rotation may have changed since the value
// was set. A row holding 20 uses the common displacement while the rotation has 14 days, and its
// own again once the rotation has 21 or more; the held value is not touched.
int TModelPrevisioCicle::DesplacamentFila(int fila) const {
    if (!perFila_ || fila < 0 || fila >= files_.size()) return desplacamentComu_;
    const TFilaPrevisio& f = files_[fila];
    if (f.tipus < 0 || f.id <= 0 || (!desats_ && std::abs(f.desplacament) > DesplacamentMaxim()))
        return desplacamentComu_;
    return f.desplacament;
}

int TModelPrevisioCicle::DiaColumna(int columna) const {
    const int k = columna - PrimeraColumnaDia;
    return k >= 0 && k < dies_.size() ? dies_[k] : 0;
}

QList<int> TModelPrevisioCicle::TornsCella(int fila, int columna) const {
    const int dia = DiaColumna(columna);
    const TRotacio* rotacio = Rotacio();
    if (!rotacio || dia <= 0 || fila < 0 || fila >= files_.size() || files_[fila].id <= 0) return {};
    // The model expands an assignment only between its start and its end,
    // also when it follows a calendar.
    if (dia < DiaDe(fase_->inici) || dia > DiaDe(fase_->fi)) return {};
    // The index is the day's position before displacement; a day without one shows as empty. The
    // row's displacement is applied afterwards by DiaDesplacat, whose null answer also becomes an
    // empty list.
    const int i = fase_->IndexDia(dia);
    if (i == TCalendari::SenseIndex) return {};
    const QList<int>* torns = rotacio->DiaDesplacat(i, DesplacamentFila(fila));
    return torns ? *torns : QList<int>();
}

bool TModelPrevisioCicle::CapDeSetmana(int dia) { return aQDate(dia).dayOfWeek() >= 6; }

// Both forms begin with the day number: 5 January in Catalan reads "5 G" by range and "5 gen" by
// calendar.
QString TModelPrevisioCicle::TextCapcaleraDia(int dia, bool calendari) {
    const QDate d = aQDate(dia);
    const QString mes = QLocale().standaloneMonthName(d.month(), QLocale::LongFormat);
    return QString::number(d.day()) + QLatin1Char(' ') + (calendari ? mes.left(3) : mes.left(1).toUpper());
}

int TModelPrevisioCicle::rowCount(const QModelIndex& pare) const { return pare.isValid() ? 0 : int(files_.size()); }

int TModelPrevisioCicle::columnCount(const QModelIndex& pare) const {
    return pare.isValid() ? 0 : PrimeraColumnaDia + int(dies_.size());
}

// The row is indexed without a check, so callers must pass a valid one, as data does. The line of
// abbreviations appears only under ModulTorns, the same condition paint sets for drawing bands.
QString TModelPrevisioCicle::pista(int fila, int columna) const {
    const int dia = DiaColumna(columna);
    if (dia <= 0) return {};
    QString text = dataLlarga(dia, [](int n) { return TextLiteral(n); }, marc().idioma) + QLatin1Char('\n') +
                   files_[fila].codi;
    const QList<int> torns = TornsCella(fila, columna);
    if (!torns.isEmpty() && modul_ == ModulTorns && grups_)
        text += QLatin1Char('\n') + grups_->Torns()->Abreviatures(torns);
    return text;
}

QVariant TModelPrevisioCicle::data(const QModelIndex& index, int rol) const {
    if (!index.isValid() || index.row() >= files_.size() || index.column() >= columnCount()) return {};
    const TFilaPrevisio& f = files_[index.row()];
    const int c = index.column();
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (c == ColCodi) return f.codi;
        if (c == ColDesplacament) {
            // DesplacamentFila answers in days, so a row shown in weeks divides by 7: 21 days read
            // as 3. In common mode the number is always in days, whatever unit the row holds.
            const int d = DesplacamentFila(index.row());
            const bool s = perFila_ ? f.setmanes : false;
            return QString::number(s ? d / 7 : d);
        }
        if (c == ColUnitat) return TextUnitat(perFila_ && f.setmanes);
        return {};
    case Qt::CheckStateRole:
        if (c == ColMarca) return f.marcat ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (c == ColMarca || c >= PrimeraColumnaDia) return int(Qt::AlignCenter);
        return {};
    case Qt::ToolTipRole: return c >= PrimeraColumnaDia ? QVariant(pista(index.row(), c)) : QVariant();
    case RolTorns:
        if (c >= PrimeraColumnaDia) return QVariant::fromValue(TornsCella(index.row(), c));
        return {};
    case RolDia: return DiaColumna(c);
    case RolTipus: return f.tipus;
    case RolId: return f.id;
    default: return {};
    }
}

QVariant TModelPrevisioCicle::headerData(int seccio, Qt::Orientation orientacio, int rol) const {
    if (orientacio != Qt::Horizontal) return QAbstractTableModel::headerData(seccio, orientacio, rol);
    if (seccio < 0 || seccio >= columnCount()) return {};
    // This is 0 for the fixed columns, so the tests on it below also keep them out of the day
    // texts and the weekend colour.
    const int dia = DiaColumna(seccio);
    switch (rol) {
    case Qt::DisplayRole:
        if (seccio == ColCodi) return titolCodi_;
        if (seccio == ColDesplacament) return titolDesplacament_;
        if (dia > 0) return TextCapcaleraDia(dia, perCalendari_);
        return QString();
    case Qt::ForegroundRole:
        if (dia > 0 && CapDeSetmana(dia)) return QColor(Qt::red);
        return {};
    case Qt::ToolTipRole:
        if (dia > 0) return dataLlarga(dia, [](int n) { return TextLiteral(n); }, marc().idioma);
        return {};
    case RolDia: return dia;
    default: return {};
    }
}

Qt::ItemFlags TModelPrevisioCicle::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int c = index.column();
    const TFilaPrevisio& fila = files_[index.row()];
    // Rows of any kind other than 0 and 1 are read-only. The check box needs just this condition,
    // while displacement and unit also need per-row mode.
    const bool editable = editable_ && (fila.tipus == 0 || fila.tipus == 1);
    if (c == ColMarca && editable) f |= Qt::ItemIsUserCheckable;
    if (editable && perFila_ && (c == ColDesplacament || c == ColUnitat)) f |= Qt::ItemIsEditable;
    return f;
}

bool TModelPrevisioCicle::setData(const QModelIndex& index, const QVariant& valor, int rol) {
    if (!index.isValid() || index.row() >= files_.size()) return false;
    const int fila = index.row(), c = index.column();
    if (c == ColMarca && rol == Qt::CheckStateRole) {
        PosarMarcat(fila, valor.toInt() == Qt::Checked);
        // Called once the row holds the new state, and also when the state given equals the old
        // one.
        if (MarcaCanviada) MarcaCanviada(fila);
        return true;
    }
    if (rol != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    // The text the cell shows, given back (an editor closed as it opened), is no edit.
    if (valor.toString().trimmed() == data(index, Qt::EditRole).toString()) return true;
    TFilaPrevisio f = files_[fila];
    // The number is taken in the row's present unit, and a change of unit keeps the number, not
    // the days: 2 days switched to weeks become 2 weeks, stored as 14 days.
    int valorUnitat = f.setmanes ? f.desplacament / 7 : f.desplacament;
    bool setmanes = f.setmanes;
    if (c == ColDesplacament) {
        // A text that is no number (a lone "-") is refused with a word.
        const std::optional<int> v = DesplacamentCella(
            valor.toString(), LimitDesplacamentUnitat(DesplacamentMaxim(), setmanes), TextUnitat(setmanes));
        if (!v) return false;
        valorUnitat = *v;
    } else {
        setmanes = valor.toString() == textSetmanes_;
    }
    const int dies = setmanes ? valorUnitat * 7 : valorUnitat;
    // A displacement the edit makes beyond the rotation's bound (a value
    // typed, or a unit chosen for it) is refused with a word: the row keeps
    // what it held. The one stored with the rotation shown, given back, is
    // taken whole, as the roster model applies it.
    const bool desat = desats_ && f.desat && *f.desat == dies;
    if (!desat && !DesplacamentDinsLimit(valorUnitat, LimitDesplacamentUnitat(DesplacamentMaxim(), setmanes),
                                         TextUnitat(setmanes)))
        return false;
    // A stored displacement beyond the bound survives this call, because it is accepted only while
    // desats_ is set, and that also turns off the reset to 0. The callback comes last so that it
    // reads the new value.
    PosarDesplacamentFila(fila, dies, setmanes);
    if (DesplacamentEditat) DesplacamentEditat(fila);
    return true;
}

// ---- header ----

TCapcaleraPrevisio::TCapcaleraPrevisio(QWidget* pare) : QHeaderView(Qt::Horizontal, pare) {
    setSectionsClickable(false);
    setHighlightSections(false);
}

int TCapcaleraPrevisio::AmpleTextos(int des) const {
    int ample = 0;
    for (int c = des; c < count(); ++c) ample = std::max(ample, sectionSizeFromContents(c).width());
    return ample;
}

// The title is painted over both widths (sections of 50 and 20 pixels give a rectangle of 70), and
// the unit section paints nothing, since its own background would cover the end of the title.
void TCapcaleraPrevisio::paintSection(QPainter* pintor, const QRect& rect, int seccio) const {
    if (seccio == TModelPrevisioCicle::ColUnitat) return;  // painted with the displacement title
    QRect r = rect;
    if (seccio == TModelPrevisioCicle::ColDesplacament)
        r.setWidth(sectionSize(TModelPrevisioCicle::ColDesplacament) + sectionSize(TModelPrevisioCicle::ColUnitat));
    QHeaderView::paintSection(pintor, r, seccio);
}

// ---- view ----

TTaulaPrevisio::TTaulaPrevisio(QWidget* pare) : QTableView(pare) {
    // The header is replaced before anything is set on it; settings made earlier would go to the
    // header being discarded.
    setHorizontalHeader(new TCapcaleraPrevisio(this));
    setItemDelegate(new TDelegatPrevisioCicle(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without a minimum of 0 the style's own smallest section size could stop PosarMidaDies from
    // making the day columns as narrow as asked.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void TTaulaPrevisio::PosarMidaDies(int amplada) {
    QHeaderView* h = horizontalHeader();
    const int n = model() ? model()->columnCount() : 0;
    // The fixed columns keep their widths; the day columns all take one.
    QList<int> fixes;
    for (int c = 0; c < TModelPrevisioCicle::PrimeraColumnaDia && c < n; ++c) fixes << h->sectionSize(c);
    // A new default size also resizes visible columns already present, the fixed ones included,
    // which is why their widths are read before and written back at the end. Day columns inserted
    // later start at this width.
    h->setDefaultSectionSize(amplada);
    for (int c = TModelPrevisioCicle::PrimeraColumnaDia; c < n; ++c)
        if (h->sectionSize(c) != amplada) h->resizeSection(c, amplada);
    for (int c = 0; c < fixes.size(); ++c) h->resizeSection(c, fixes[c]);
}

void TTaulaPrevisio::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (alRedimensionar) alRedimensionar();
}

// ---- delegate ----

int MidaLletraBanda(const std::function<QSize(int)>& mesura, int ampleCella, int altBanda, int primera) {
    // A cell 28 wide with a band 24 high leaves 22 by 20 for the text. When even 4 points is too
    // large the answer from the usual start is 3, a size that was not measured.
    int mida = primera;
    for (;;) {
        const QSize s = mesura(mida);
        if (s.width() <= ampleCella - 6 && s.height() <= altBanda - 4) break;
        --mida;
        if (mida < 4) break;
    }
    return mida;
}

// Cells grow only if the smallest ones leave room to spare both ways; the tests on n and r also
// protect the divisions. For W 1000, H 200, n 20 and r 4 the shares are 50 by 50, and the height
// is cut to 42 to keep the proportion. For W 3000, H 120, n 30 and r 4 they are 100 by 30, and the
// width is cut to 35.
QSize MidaCelles(int W, int H, int n, int r, int ampleMinim) {
    constexpr int amplada = 28, alcada = 24;
    QSize mida(amplada, alcada);
    if (n >= 1 && r >= 1 && amplada * n < W && alcada * r < H) {
        int w = std::min(W / n, amplada * 4), h = std::min(H / r, alcada * 4);
        if (double(w) / h > double(amplada) / alcada) w = int(h * amplada / double(alcada));
        else h = int(w * alcada / double(amplada));
        mida = {w, h};
    }
    // Applied last and to the width alone, so wide day headers may take the cell out of its
    // proportion.
    mida.setWidth(std::max(mida.width(), ampleMinim));
    return mida;
}

TDelegatPrevisioCicle::TDelegatPrevisioCicle(QObject* pare) : QStyledItemDelegate(pare) {}

void TDelegatPrevisioCicle::paint(QPainter* pintor, const QStyleOptionViewItem& opcio, const QModelIndex& index) const {
    const auto* model = qobject_cast<const TModelPrevisioCicle*>(index.model());
    if (!model || index.column() < TModelPrevisioCicle::PrimeraColumnaDia) {
        QStyledItemDelegate::paint(pintor, opcio, index);
        return;
    }
    const QList<int> torns = model->TornsCella(index.row(), index.column());
    const QRect r = opcio.rect;
    pintor->fillRect(r, Qt::white);
    // For another item module, or without a roster model, the cell stays plain white.
    if (torns.isEmpty() || model->Modul() != ModulTorns || !model->Grups()) return;
    const int n = int(torns.size());
    // Kept fractional, with each band's edges rounded from it, so the bands meet without gaps: a
    // cell 25 high with two shifts gets bands of 12 and 13.
    const double altBanda = r.height() / double(n);
    int banda = 0;
    pintor->save();
    for (int id : torns) {
        const TTorn* t = model->Grups()->Torn(id);
        if (!t) continue;  // the next shift takes its band
        const QRect rb(r.left(), r.top() + int(banda * altBanda), r.width(),
                       int((banda + 1) * altBanda) - int(banda * altBanda));
        // Counted only for shifts that were found. The height was divided by the full list, so the
        // share of a missing shift is left white at the bottom.
        ++banda;
        pintor->fillRect(rb, t->TorCol == 0 ? QColor(Qt::white) : aQColor(t->TorCol));
        QFont lletra = opcio.font;
        const int mida = MidaLletraBanda(
            [&](int punts) {
                QFont f = lletra;
                f.setPointSize(punts);
                return QFontMetrics(f).size(Qt::TextSingleLine, t->TorAlt);
            },
            r.width(), rb.height());
        // Qt does not accept a point size of 0 or less, hence the floor of 1.
        lletra.setPointSize(std::max(1, mida));
        pintor->setFont(lletra);
        pintor->setPen(Qt::black);
        pintor->drawText(rb, Qt::AlignCenter, t->TorAlt);
    }
    pintor->restore();
}

QWidget* TDelegatPrevisioCicle::createEditor(QWidget* pare, const QStyleOptionViewItem& opcio,
                                             const QModelIndex& index) const {
    const auto* model = qobject_cast<const TModelPrevisioCicle*>(index.model());
    if (model && index.column() == TModelPrevisioCicle::ColDesplacament) {
        auto* e = new TCaixaEnter(pare);
        // The range is far wider than a usual rotation so that the box does not clamp what is
        // typed; setData judges the value, knowing the row's unit and the bound.
        e->setRange(-99999, 99999);
        return e;
    }
    if (model && index.column() == TModelPrevisioCicle::ColUnitat) {
        auto* c = new QComboBox(pare);
        c->addItems({model->TextUnitat(false), model->TextUnitat(true)});
        return c;
    }
    return QStyledItemDelegate::createEditor(pare, opcio, index);
}

// The editor receives the text shown in the cell, hence the number in the row's unit: 14 days held
// in weeks open as 2.
void TDelegatPrevisioCicle::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* e = qobject_cast<QSpinBox*>(editor)) e->setValue(index.data(Qt::EditRole).toString().toInt());
    else if (auto* c = qobject_cast<QComboBox*>(editor)) c->setCurrentText(index.data(Qt::EditRole).toString());
    else QStyledItemDelegate::setEditorData(editor, index);
}

void TDelegatPrevisioCicle::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opcio,
                                                 const QModelIndex& index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, opcio, index);
    if (auto* e = qobject_cast<QSpinBox*>(editor)) {
        QRect r = e->geometry();
        // Only the right edge moves, and a cell already wider than the editor needs keeps its
        // width.
        r.setWidth(std::max(r.width(), e->sizeHint().width()));
        e->setGeometry(r);
    }
}

// The result of setData is not looked at: on a refusal the model has changed nothing, and the cell
// goes on showing its former value.
void TDelegatPrevisioCicle::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // What was typed is judged, a text that is no number included.
    if (auto* e = qobject_cast<TCaixaEnter*>(editor)) model->setData(index, e->TextEscrit());
    else if (auto* e = qobject_cast<QSpinBox*>(editor)) model->setData(index, QString::number(e->value()));
    else if (auto* c = qobject_cast<QComboBox*>(editor)) model->setData(index, c->currentText());
    else QStyledItemDelegate::setModelData(editor, model, index);
}
