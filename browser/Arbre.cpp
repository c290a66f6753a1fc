/*
 * Keeps a tree of text rows and shows it through its own item model, with sorting by column keys,
 * nesting by parent ids, filling in slices and dragging. Between BeginUpdate and EndUpdate new
 * rows wait in a list and enter the model in runs. Big trees sort on a worker thread: changes to
 * ids, texts or structure stop it first and move a generation counter on, against which a finished
 * result is checked. Each row stores its place on two sides; the tree reads one while a sort
 * writes the other, and applying the sort flips them.
 */
#include "browser/Arbre.h"

#include "browser/JerarquiaRegistres.h"
#include "common/RegistreErrors.h"
#include "controls/Colors.h"
#include "controls/IdiomaQt.h"
#include "data/Context.h"
#include "data/Literals.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace {

// Marks drags that come from this kind of tree; dragEnterEvent turns away those without it.
const QString TipusMime = QStringLiteral("application/x-morvalitren-fila");
// Trees with more rows than this sort off the user-interface thread.
constexpr int LlindarOrdreFons = 4000;
// The widest, in pixels, that AjustarAmplades leaves a column.
constexpr int AmpleMaxim = 400;
// Width in pixels of the strip at the right of a combo cell where a click opens the editor.
constexpr int ZonaCombo = 20;

QString textLiteral(int numero) { return TextLiteral(numero); }

// A number of the program's formats: "." thousands, "," decimals; 0 when not one.
double numeroDecimal(QString text) {
    text = text.trimmed();
    // The dots go before the comma turns into one, or the decimal point would be removed too:
    // "1.234,5" becomes "1234,5" and then 1234.5.
    text.remove(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0;
}

// The whole trimmed text must be an integer; an empty text or "12a" gives 0 and sorts among the
// zeros.
double enter(const QString& text) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? double(v) : 0;
}

// Digits from a position up to a separator; -1 when there are none or a
// character is neither.
int digits(QStringView t, qsizetype& i, QChar separador) {
    int v = 0, n = 0;
    while (i < t.size() && t[i] != separador) {
        // A seventh digit is refused, which keeps the sum well inside an int. The position moves
        // past the separator on the way out, so successive calls read successive fields of the
        // same text.
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9' || n >= 6) return -1;
        v = v * 10 + (c - u'0');
        ++n;
        ++i;
    }
    if (i < t.size()) ++i;  // the separator
    return n ? v : -1;
}

// A date "d/m/yyyy", a time "h:mm[:ss]", or a date and a time, as the lists
// show them; 0 when unreadable.
double dataHora(const QString& text) {
    const QStringView t = QStringView(text).trimmed();
    // The first space parts the date from the time. Without a space, a slash tells that the text
    // is a date; otherwise it is read as a time.
    const qsizetype espai = t.indexOf(QLatin1Char(' '));
    const QStringView data = espai < 0 ? (t.contains(QLatin1Char('/')) ? t : QStringView()) : t.left(espai);
    const QStringView hora = espai < 0 ? (t.contains(QLatin1Char('/')) ? QStringView() : t) : t.mid(espai + 1).trimmed();
    double r = 0;
    if (!data.isEmpty()) {
        qsizetype i = 0;
        const int d = digits(data, i, QLatin1Char('/'));
        const int m = digits(data, i, QLatin1Char('/'));
        const int a = digits(data, i, QLatin1Char('/'));
        const QDate q(a, m, d);
        // Text left over after the third field makes the date unreadable, as does a day that is
        // not in the calendar: "31/2/2026" gives 0.
        if (d < 0 || m < 0 || a < 0 || i < data.size() || !q.isValid()) return 0;
        r = DataHora(q);
    }
    if (!hora.isEmpty()) {
        qsizetype i = 0;
        const int h = digits(hora, i, QLatin1Char(':'));
        const int mi = digits(hora, i, QLatin1Char(':'));
        // Seconds are read if text is left after the minutes, and count as 0 otherwise.
        const int se = i < hora.size() ? digits(hora, i, QLatin1Char(':')) : 0;
        if (h < 0 || mi < 0 || se < 0 || i < hora.size() || !QTime::isValid(h, mi, se)) return 0;
        // The time is added as a fraction of a day: "7:30" is 27000 seconds, 0.3125.
        r += (h * 3600 + mi * 60 + se) / 86400.0;
    }
    return r;
}

int signe(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Texts compare in the program's language (the user's choice), whatever the
// system's locale.
QLocale localeLlista() { return LocaleIdioma(marc().idioma); }

QCollator collatorLlista(const QLocale& locale) {
    QCollator c(locale);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// The keys of one row for each sort section, computed once.
// The sort sections of a sort, with their kinds.
struct SeccionsOrdre {
    // The three lists run in parallel: entry i of each describes the same sort key, the most
    // important key first.
    std::vector<int> seccions;
    std::vector<int> tipus;
    std::vector<bool> dataHores;
};

std::vector<TClauOrdre> clausFila(const QCollator& collator, const SeccionsOrdre& so, const QStringList& textos) {
    const std::vector<int>& tipus = so.tipus;
    const std::vector<bool>& dataHores = so.dataHores;
    std::vector<TClauOrdre> r;
    r.reserve(tipus.size());
    for (size_t i = 0; i < tipus.size(); ++i) {
        const int s = so.seccions[i];
        // Section 0 is the row number, so the text of section s is at s - 1. A row with fewer
        // texts counts as having an empty one.
        const QString t = s >= 1 ? textos.value(s - 1) : QString();
        // Text keys come from the collator handed in, not from ClauDeText, which would build a
        // collator for each cell and read the program's language from the context, here possibly
        // on the worker thread.
        if (tipus[i] == 1) {
            TClauOrdre c;
            c.Text = collator.sortKey(t.toCaseFolded());
            r.push_back(std::move(c));
        } else {
            r.push_back(TArbreLlista::ClauDeText(tipus[i], t, dataHores[i]));
        }
    }
    return r;
}

int compararClausFila(const std::vector<int>& tipus, const std::vector<TClauOrdre>& a,
                      const std::vector<TClauOrdre>& b) {
    // The first key that differs decides; the later ones break ties.
    for (size_t i = 0; i < tipus.size(); ++i)
        if (const int c = TArbreLlista::CompararClaus(tipus[i], a[i], b[i])) return c;
    return 0;
}

// A sort asked to stop.
struct Aturada {};

// The new order of each group of siblings, and every row's new place
// written on the side the tree does not read (costat). Reads the rows: the
// interface thread changes none of them while this runs (every change stops
// it first). Throws Aturada when cancel is set.
struct ResultatOrdre {
    std::vector<std::pair<TFila, std::vector<TFila>>> grups;  // parent (nullptr: top level), new children
};

void ordenarArbre(const std::vector<TFila>& arrel, const SeccionsOrdre& so, bool descendent, const QLocale& locale,
                  int costat, const std::atomic<bool>* cancel, ResultatOrdre& r) {
    const QCollator collator = collatorLlista(locale);
    long comptador = 0;
    auto comprovar = [&] {
        // The flag is looked at on every 4096th call, to keep the cost off the comparisons. An
        // exception is the way out because std::stable_sort has no other means of being stopped
        // halfway.
        if (cancel && (++comptador & 4095) == 0 && cancel->load(std::memory_order_relaxed)) throw Aturada{};
    };
    std::vector<std::pair<TFila, const std::vector<TFila>*>> pila{{nullptr, &arrel}};
    while (!pila.empty()) {
        auto [pare, v] = pila.back();
        pila.pop_back();
        // The new order is built in a copy, since the tree goes on showing the present list until
        // the result is applied.
        std::vector<TFila> nou = *v;
        if (v->size() > 1) {
            // Rows with an id change places among themselves; the others keep theirs.
            std::vector<int> llocs;
            std::vector<TFila> files;
            llocs.reserve(v->size());
            files.reserve(v->size());
            // llocs holds the places open to the sort. With ids 7, 0, 3 it is {0, 2}: if 3 sorts
            // before 7 the result is 3, 0, 7, and the row without id stays in the middle.
            for (size_t i = 0; i < v->size(); ++i)
                if ((*v)[i]->Id != 0) llocs.push_back(int(i)), files.push_back((*v)[i]);
            std::vector<std::vector<TClauOrdre>> claus;
            claus.reserve(files.size());
            for (TFila f : files) {
                comprovar();
                claus.push_back(clausFila(collator, so, f->Textos));
            }
            std::vector<int> ordre(files.size());
            for (size_t i = 0; i < ordre.size(); ++i) ordre[i] = int(i);
            // Ties keep their present order in both directions, because descending turns the
            // comparison round and does not reverse the finished list.
            std::stable_sort(ordre.begin(), ordre.end(), [&](int x, int y) {
                comprovar();
                if (files[size_t(x)]->Id == files[size_t(y)]->Id) return false;
                const int c = compararClausFila(so.tipus, claus[size_t(x)], claus[size_t(y)]);
                return descendent ? c > 0 : c < 0;
            });
            for (size_t k = 0; k < ordre.size(); ++k) nou[size_t(llocs[k])] = files[size_t(ordre[k])];
        }
        for (size_t k = 0; k < nou.size(); ++k) {
            // Groups of a single row get their place written too: the flip of sides applies to the
            // whole tree, and a row left out would then show an old place.
            nou[k]->Posicions[costat] = int(k);
            if (!nou[k]->Fills.empty()) pila.emplace_back(nou[k], &nou[k]->Fills);
        }
        comprovar();
        r.grups.emplace_back(pare, std::move(nou));
    }
}

}  // namespace

namespace {
// Every row, in tree order.
std::vector<TFila> filesEnOrdre(const std::vector<TFila>& arrel) {
    std::vector<TFila> totes;
    // Children are pushed last to first, so the first is taken next: a parent comes before its
    // children, and siblings keep their order.
    std::vector<TFila> pila(arrel.rbegin(), arrel.rend());
    while (!pila.empty()) {
        TFila f = pila.back();
        pila.pop_back();
        totes.push_back(f);
        for (auto it = f->Fills.rbegin(); it != f->Fills.rend(); ++it) pila.push_back(*it);
    }
    return totes;
}
}  // namespace

// Returns a reference to the function itself, so the program can put its own in place of this
// default, which has the stripes off.
std::function<TZebraArbre()>& preferenciesZebra() {
    static std::function<TZebraArbre()> f = [] {
        return TZebraArbre{false, aQColor(Colors::clBtnHighlight), aQColor(Colors::clBtnShadow)};
    };
    return f;
}

// ---------------------------------------------------------------------------

class TDelegatArbre : public QStyledItemDelegate {
public:
    explicit TDelegatArbre(TArbreLlista* arbre) : QStyledItemDelegate(arbre), arbre_(arbre) {}

    // Ordinary cells go to the base class. For icon and combo cells the style draws the cell
    // without content, and the content is painted over it here.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const TColumnaArbre* c = arbre_->Columna(index.column());
        const bool icona = c && c->ColSty == 1;
        const bool combo = c && c->ColCmb == 1;
        if (!icona && !combo) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With text and icon emptied the style draws the background and the selection only;
        // otherwise the raw value would show under the image or the item name. The text was saved
        // first for use below.
        opt.text.clear();
        opt.icon = QIcon();
        const QWidget* w = opt.widget;
        QStyle* estil = w ? w->style() : QApplication::style();
        estil->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        const QRect r = option.rect;
        painter->save();
        const bool seleccionat = option.state & QStyle::State_Selected;
        const QColor colorText = seleccionat ? option.palette.color(QPalette::HighlightedText)
                                             : option.palette.color(QPalette::WindowText);
        painter->setPen(colorText);
        if (icona) {
            // The cell's text is a value id; its image at the top left and its name beside it.
            bool ok = false;
            int valor = text.toInt(&ok);
            if (!ok) valor = -1;
            const TIconaValor* iv = nullptr;
            // A value without an entry draws nothing beyond the background.
            auto it = arbre_->IconesValor().constFind(valor);
            if (it != arbre_->IconesValor().constEnd()) iv = &it.value();
            QSize mida(16, 16);
            if (iv && !iv->Icona.isNull()) {
                const QList<QSize> mides = iv->Icona.availableSizes();
                // The first available size is cut to at most twice the row height wide and one row
                // height tall: in an 18-pixel row a 48x16 image is given 36x16.
                if (!mides.isEmpty()) mida = mides.first().boundedTo(QSize(r.height() * 2, r.height()));
                iv->Icona.paint(painter, QRect(r.topLeft(), mida));
            }
            if (iv && !iv->Nom.isEmpty()) {
                const QRect rt(r.left() + mida.width() + 4, r.top() + 2, r.width() - mida.width() - 4, r.height() - 2);
                painter->drawText(rt, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                                  opt.fontMetrics.elidedText(iv->Nom, Qt::ElideRight, rt.width()));
            }
        } else {
            // The combo item of the row's attribute, with a drop arrow in the last pixels.
            const int fletxa = 10;
            const QRect rt(r.left() + 2, r.top(), r.width() - fletxa - 2, r.height());
            painter->drawText(rt, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              opt.fontMetrics.elidedText(text, Qt::ElideRight, rt.width()));
            QStyleOption o;
            o.rect = QRect(r.right() - fletxa, r.top() + (r.height() - fletxa) / 2, fletxa, fletxa);
            o.palette = option.palette;
            o.palette.setColor(QPalette::ButtonText, option.palette.color(QPalette::WindowText));
            o.state = QStyle::State_Enabled;
            estil->drawPrimitive(QStyle::PE_IndicatorArrowDown, &o, painter, w);
        }
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const TColumnaArbre* c = arbre_->Columna(index.column());
        // Without an editor the view does not start the edit, so cells outside the combo column,
        // or with editing off, stay read-only.
        if (!c || c->ColCmb != 1 || !arbre_->ComboEditable()) return nullptr;
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("InplaceCombo"));
        for (const TItemCombo& item : arbre_->ItemsCombo()) combo->addItem(item.Text, item.Valor);
        // A choice ends the edit.
        connect(combo, &QComboBox::activated, combo, [this, combo] {
            // createEditor is const and the signals are not, hence the cast. The data is committed
            // before the editor closes, since closing alone would drop the choice.
            auto* self = const_cast<TDelegatArbre*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = qobject_cast<QComboBox*>(editor);
        const TFila f = arbre_->model()->filaDe(index);
        if (!combo || !f) return;
        // An attribute that is not among the items gives -1 and leaves the combo without a choice;
        // setModelData then writes nothing, so the stored value is kept.
        combo->setCurrentIndex(combo->findData(f->Bloc.Atribut));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (!combo || combo->currentIndex() < 0 || !arbre_->ComboEditable()) return;
        model->setData(index, combo->currentData(), Qt::EditRole);
    }

private:
    TArbreLlista* arbre_;
};

// ---------------------------------------------------------------------------

struct TArbreLlista::Intern {
    std::vector<TFila> arrel;  // top-level rows
    // Several rows can share an id. Rows still waiting in pendents are registered here as well.
    std::unordered_multimap<int, TFila> perId;
    // Counts the waiting rows too.
    int total = 0;
    // How many BeginUpdate calls are open.
    int nivell = 0;
    std::vector<std::pair<TFila, TFila>> pendents;  // (parent, row), in order
    QList<TColumnaArbre> columnes;                  // section 1 onwards
    quint64 generacio = 0;                          // moves on with every change of the rows
    TDelegatArbre* delegat = nullptr;
    // filling in slices
    std::function<bool(QList<TNouItem>&)> font;
    // Number of the present filling; a step that carries an older one does nothing.
    quint64 tornOmplir = 0;
    bool omplint = false;
    // sorting off the user-interface thread
    std::thread fil;
    // Shared by the worker and its queued result. Besides carrying the stop request, the pointer
    // itself tells whether a result belongs to the sort now running.
    std::shared_ptr<std::atomic<bool>> cancel;
    bool ordenant = false;
    // The generation when the sort began; a different one at the end means the result is out of
    // date.
    quint64 generacioOrdre = 0;
    bool reiniciant = false;  // inside a model reset: no other signals
    int niuades = 0;          // rows under another row
    // Numbers come from the rows' places and not from their stored Numero.
    bool numeracioPlana = false;

    bool reprendre = false;   // a stopped sort starts again at the next turn
    bool canviPla = false;    // a flat tree's rows changed places

    // Stops a sort running on the worker (it looks at the flag often, so
    // the wait is short); true when one was running.
    bool aturarOrdre() {
        const bool corria = ordenant;
        // The flag is set before the join, or the join would wait for the whole sort. A worker
        // that has finished but whose result is still queued counts as running too: the raised
        // flag makes that queued call do nothing.
        if (cancel) cancel->store(true);
        if (fil.joinable()) fil.join();
        cancel.reset();
        ordenant = false;
        return corria;
    }
};

// ---------------------------------------------------------------------------

TModelArbre::TModelArbre(TArbreLlista* arbre) : QAbstractItemModel(arbre), arbre_(arbre) {}
TModelArbre::~TModelArbre() = default;

// An index carries its parent row (nullptr at the top level) and its
// position: a row is found by its place, so a flat tree can be sorted
// without the view laying out every row again.
QModelIndex TModelArbre::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount(parent)) return {};
    // Children hang from column 0 alone, as is usual in Qt models; rowCount keeps the same rule.
    if (parent.isValid() && parent.column() != 0) return {};
    const TFila pare = parent.isValid() ? filaDe(parent) : nullptr;
    if (parent.isValid() && !pare) return {};
    const std::vector<TFila>& v = pare ? pare->Fills : arbre_->d_->arrel;
    if (row >= int(v.size())) return {};
    return createIndex(row, column, pare);
}

QModelIndex TModelArbre::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    const TFila pare = static_cast<TFila>(child.internalPointer());
    if (!pare) return {};
    // The index of the parent row must in turn carry that row's own parent, so that filaDe looks
    // in the right list. It is made at column 0, like the indexes that children are asked for
    // under.
    return createIndex(arbre_->Posicio(pare), 0, pare->Pare);
}

int TModelArbre::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(arbre_->d_->arrel.size());
    if (parent.column() != 0) return 0;
    const TFila f = filaDe(parent);
    return f ? int(f->Fills.size()) : 0;
}

// Section 0, the row number, comes before the defined columns.
int TModelArbre::columnCount(const QModelIndex&) const { return int(arbre_->d_->columnes.size()) + 1; }

TFila TModelArbre::filaDe(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    const TFila pare = static_cast<TFila>(index.internalPointer());
    const std::vector<TFila>& v = pare ? pare->Fills : arbre_->d_->arrel;
    // An index kept from before a removal may point past the end; it gives null instead of reading
    // outside the list.
    return index.row() < int(v.size()) ? v[size_t(index.row())] : nullptr;
}

QModelIndex TModelArbre::indexDe(TFila fila, int columna) const {
    // A row waiting for the end of a batch has no index yet: the views have not been told of it.
    if (!fila || !fila->EnModel) return {};
    return createIndex(arbre_->Posicio(fila), columna, fila->Pare);
}

void TModelArbre::canviarAmbPersistents(const std::function<void()>& canvi) {
    const QModelIndexList antics = persistentIndexList();
    std::vector<std::pair<TFila, int>> persistents;
    persistents.reserve(size_t(antics.size()));
    // Indexes are resolved by place, so their rows have to be looked up before the change;
    // afterwards the same index would name another row.
    for (const QModelIndex& i : antics) persistents.emplace_back(filaDe(i), i.column());
    canvi();
    QModelIndexList nous;
    nous.reserve(antics.size());
    for (auto& [f, c] : persistents) nous << indexDe(f, c);
    changePersistentIndexList(antics, nous);
}

void TModelArbre::Reordenar(const std::function<void()>& canvi) {
    if (arbre_->d_->niuades == 0 && arbre_->selectionModel()) {
        // A flat tree: the rows change places under the view's rows, which
        // keep their layout; the selection, the current row and the other
        // persistent indexes follow their rows, and the rows are repainted.
        QItemSelectionModel* sel = arbre_->selectionModel();
        const QList<TFila> seleccionades = arbre_->Seleccionats();
        const TFila actual = arbre_->FilaActual();
        {
            // The listeners hear nothing of the emptied selection, as the same rows are selected
            // again a few steps below.
            QSignalBlocker b(sel);
            sel->clearSelection();
        }
        canviarAmbPersistents(canvi);
        // The selection again, as runs of places.
        std::vector<int> llocs;
        llocs.reserve(size_t(seleccionades.size()));
        for (TFila f : seleccionades) llocs.push_back(arbre_->Posicio(f));
        std::sort(llocs.begin(), llocs.end());
        QItemSelection nova;
        const int darreraColumna = columnCount() - 1;
        // Consecutive places become one range: 2, 3, 4, 8 gives 2 to 4 and 8 alone. A large
        // selection thus stays a few ranges instead of one for each row.
        for (size_t i = 0; i < llocs.size();) {
            size_t j = i;
            while (j + 1 < llocs.size() && llocs[j + 1] == llocs[j] + 1) ++j;
            nova.select(createIndex(llocs[i], 0, nullptr), createIndex(llocs[j], darreraColumna, nullptr));
            i = j + 1;
        }
        {
            QSignalBlocker b(sel);
            sel->select(nova, QItemSelectionModel::Select);
            if (actual) sel->setCurrentIndex(indexDe(actual, 1), QItemSelectionModel::NoUpdate);
        }
        // Every row's data changed but the row numbers, which go by place.
        const int n = rowCount();
        // Set just around the signal: the view's dataChanged sees it and settles for a repaint.
        // Any other change of data must find it off.
        arbre_->d_->canviPla = true;
        if (n > 0 && darreraColumna >= 1) emit dataChanged(index(0, 1), index(n - 1, darreraColumna));
        arbre_->d_->canviPla = false;
        return;
    }
    // The announcement comes first because the selection model answers it by saving its state as
    // persistent indexes, which canviarAmbPersistents must then find in its list.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    canviarAmbPersistents(canvi);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QVariant TModelArbre::data(const QModelIndex& index, int role) const {
    const TFila f = filaDe(index);
    if (!f) return {};
    const int s = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (s == 0) {
            const int n = arbre_->NumeroFila(f);
            return n > 0 ? QString::number(n) : QString();
        }
        const TColumnaArbre* c = arbre_->Columna(s);
        if (c && c->ColCmb == 1 && role == Qt::DisplayRole) {
            // Shown as the item whose value equals the row's attribute, or empty when none
            // matches. The edit role goes on to the stored text.
            for (const TItemCombo& item : arbre_->ItemsCombo())
                if (item.Valor == f->Bloc.Atribut) return item.Text;
            return QString();
        }
        return arbre_->Text(f, s);
    }
    case Qt::DecorationRole:
        // The image belongs to section 1, and an image number outside the list shows nothing.
        if (s == 1 && f->Imatge >= 0 && f->Imatge < arbre_->Imatges().size()) return arbre_->Imatges().at(f->Imatge);
        return {};
    case Qt::FontRole:
        if (f->Estil & (EstilFila::Negreta | EstilFila::Cursiva)) {
            QFont font = arbre_->font();
            font.setBold(f->Estil & EstilFila::Negreta);
            font.setItalic(f->Estil & EstilFila::Cursiva);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        // The red of an older version goes before the grey, but just in columns with ColEsm at 1;
        // the other cells of such a row fall through to the grey test.
        if (f->Estil & EstilFila::VersioAnterior)
            if (const TColumnaArbre* c = arbre_->Columna(s); c && c->ColEsm == 1) return QColor(Qt::red);
        if (f->Estil & EstilFila::Gris) return arbre_->palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::UserRole:
        return f->Id;
    default:
        return {};
    }
}

bool TModelArbre::setData(const QModelIndex& index, const QVariant& value, int role) {
    const TFila f = filaDe(index);
    const TColumnaArbre* c = arbre_->Columna(index.column());
    if (!f || role != Qt::EditRole || !c || c->ColCmb != 1 || !arbre_->ComboEditable()) return false;
    bool ok = false;
    const int valor = value.toInt(&ok);
    if (!ok) return false;
    f->Bloc.Atribut = valor;
    // The attribute is kept twice: as a number for the combo, and as the section's text, which is
    // what sorting reads. PosarText also stops a running sort and tells the views; the callback
    // comes last and sees the finished row.
    arbre_->PosarText(f, index.column(), QString::number(valor));
    if (arbre_->alAtributCanviat) arbre_->alAtributCanviat(f);
    return true;
}

QVariant TModelArbre::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (section == 0) {
        if (role == Qt::DisplayRole) return textLiteral(21002);
        return {};
    }
    const TColumnaArbre* c = arbre_->Columna(section);
    if (!c) return {};
    if (role == Qt::DisplayRole) return c->Titol;
    if (role == Qt::ToolTipRole && !c->Consell.isEmpty()) return c->Consell;
    return {};
}

Qt::ItemFlags TModelArbre::flags(const QModelIndex& index) const {
    // Empty space takes drops as far as the model is concerned; the view's drag handlers then turn
    // them away, as there is no target row.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    const TColumnaArbre* c = arbre_->Columna(index.column());
    if (c && c->ColCmb == 1 && arbre_->ComboEditable()) f |= Qt::ItemIsEditable;
    return f;
}

Qt::DropActions TModelArbre::supportedDropActions() const { return Qt::MoveAction; }

QStringList TModelArbre::mimeTypes() const { return {TipusMime}; }

QMimeData* TModelArbre::mimeData(const QModelIndexList& indexes) const {
    auto* m = new QMimeData;
    // A selected row brings one index for each column; keeping column 1 writes its id once. Rows
    // 12 and 7 give "12 7 ". Column 0 would not do, as it is usually hidden.
    QByteArray ids;
    for (const QModelIndex& i : indexes)
        if (i.column() == 1)
            if (const TFila f = filaDe(i)) ids += QByteArray::number(f->Id) + ' ';
    m->setData(TipusMime, ids);
    return m;
}

// ---------------------------------------------------------------------------

TArbreLlista::TArbreLlista(QWidget* parent) : TVirtualStringTree(parent), d_(std::make_unique<Intern>()) {
    model_ = new TModelArbre(this);
    setModel(model_);
    d_->delegat = new TDelegatArbre(this);
    setItemDelegate(d_->delegat);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view measures one row and uses its height for the others, which matters with thousands
    // of rows.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Stays off until a mouse press asks potArrossegar.
    setDragEnabled(false);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int s) { ClicCapcalera(s); });
    // A section hidden goes to width 0 first: its width before is the one
    // it takes back when shown again.
    connect(header(), &QHeaderView::sectionResized, this, [this](int s, int abans, int ara) {
        if (ara == 0 && abans > 0) amplesOcults_.insert(s, abans);
    });
    // Sets the starting state, with the number section alone and hidden, so the other methods work
    // before columns are given.
    PosarColumnes({});
}

TArbreLlista::~TArbreLlista() {
    // The worker reads the rows, so it must have ended before they are freed.
    d_->aturarOrdre();
    d_->omplint = false;
    for (TFila f : d_->arrel) {
        std::vector<TFila> pila{f};
        while (!pila.empty()) {
            TFila g = pila.back();
            pila.pop_back();
            for (TFila h : g->Fills) pila.push_back(h);
            delete g;
        }
    }
    for (auto& [pare, fila] : d_->pendents)
        if (!pare || pare->EnModel) delete fila;  // children of pending rows went with them above
}

// ---- sections ----

void TArbreLlista::PosarColumnes(const QList<TColumnaArbre>& columnes) {
    d_->aturarOrdre();
    model_->beginResetModel();
    d_->columnes = columnes;
    model_->endResetModel();
    // The old keys name sections of the former columns, so they are dropped; with no key left, a
    // sort that was stopped has nothing to resume.
    claus_.clear();
    seccioOrdre_ = -1;
    for (int s = 0; s < NombreSeccions(); ++s) {
        const TColumnaArbre* c = Columna(s);
        // A column defined without width (a sort key) is kept at width 0.
        if (c) setColumnWidth(s, qMax(0, c->Ample));
    }
    // The branches are drawn in section 1, since section 0 holds the numbers and is hidden just
    // below.
    setTreePosition(NombreSeccions() > 1 ? 1 : 0);
    setColumnHidden(0, true);
    // Cleared last, because hiding section 0 has just made the resize handler note a width.
    amplesOcults_.clear();
}

int TArbreLlista::AmpleSeccio(int seccio) const {
    if (!isColumnHidden(seccio)) return columnWidth(seccio);
    // A hidden section answers with the width noted when it was hidden, or else with the one its
    // column was defined with.
    if (const auto i = amplesOcults_.constFind(seccio); i != amplesOcults_.cend()) return *i;
    const TColumnaArbre* c = Columna(seccio);
    return c ? qMax(0, c->Ample) : 0;
}

void TArbreLlista::PosarAmpleSeccio(int seccio, int ample) {
    if (seccio < 0 || seccio >= NombreSeccions() || ample < 0) return;
    // A hidden section keeps the width for when it is shown again.
    if (isColumnHidden(seccio)) amplesOcults_.insert(seccio, ample);
    setColumnWidth(seccio, ample);
}

int TArbreLlista::NombreSeccions() const { return int(d_->columnes.size()) + 1; }

const TColumnaArbre* TArbreLlista::Columna(int seccio) const {
    // Section n is columnes[n - 1]. Section 0 and sections out of range give null, which callers
    // must test.
    return seccio >= 1 && seccio <= d_->columnes.size() ? &d_->columnes[seccio - 1] : nullptr;
}
TColumnaArbre* TArbreLlista::Columna(int seccio) {
    return seccio >= 1 && seccio <= d_->columnes.size() ? &d_->columnes[seccio - 1] : nullptr;
}

int TArbreLlista::SeccioCombo() const {
    for (int s = 1; s <= d_->columnes.size(); ++s)
        if (d_->columnes[s - 1].ColCmb == 1) return s;
    return -1;
}

void TArbreLlista::MostrarNumeros(bool mostrar) { setColumnHidden(0, !mostrar); }
bool TArbreLlista::NumerosVisibles() const { return !isColumnHidden(0); }

// ---- rows ----

void TArbreLlista::Buidar() {
    // The filling stops first, so no later slice puts rows into the emptied tree.
    AturarOmplir();
    d_->aturarOrdre();
    model_->beginResetModel();
    std::vector<TFila> tots;
    // Rows are gathered before the first one is freed, because the test on the waiting ones reads
    // their parent. Children are reached through Fills, so only the heads of subtrees are listed.
    for (TFila f : d_->arrel) tots.push_back(f);
    for (auto& [pare, fila] : d_->pendents)
        if (!pare || pare->EnModel) tots.push_back(fila);
    d_->pendents.clear();
    while (!tots.empty()) {
        TFila g = tots.back();
        tots.pop_back();
        for (TFila h : g->Fills) tots.push_back(h);
        delete g;
    }
    d_->arrel.clear();
    d_->perId.clear();
    d_->total = 0;
    d_->niuades = 0;
    ++d_->generacio;
    model_->endResetModel();
}

TFila TArbreLlista::AfegirItem(const TNouItem& item) { return InserirItem(item, nullptr); }

QList<TFila> TArbreLlista::AfegirItems(const QList<TNouItem>& items) {
    QList<TFila> r;
    r.reserve(items.size());
    // As one batch, the rows enter the model in a single insertion for each run with the same
    // parent.
    BeginUpdate();
    for (const TNouItem& i : items) r << AfegirItem(i);
    EndUpdate();
    return r;
}

// A new row goes in by one of three ways: straight into the children of a parent that is itself
// not shown yet, into the waiting list during a batch, or at once into the model when abans is
// given or no batch is open.
TFila TArbreLlista::InserirItem(const TNouItem& item, TFila abans) {
    aturarPerCanvi();
    auto* f = new TFilaArbre;
    f->Id = item.Id;
    f->Bloc = item.Bloc;
    f->Linia = item.Linia;
    f->Textos = item.Textos;
    f->Imatge = item.Imatge;
    f->Estil = EstilAmbLinia(item.Estil, f->Linia);
    f->Pare = item.Pare;
    // Registered and counted at once, even if the row then waits for the end of a batch.
    d_->perId.emplace(f->Id, f);
    ++d_->total;
    if (item.Pare) ++d_->niuades;
    ++d_->generacio;
    TFila pare = item.Pare;
    if (pare && !pare->EnModel) {
        // Under a row that is not shown yet: it goes in with it.
        posar(f, int(pare->Fills.size()));
        pare->Fills.push_back(f);
        return f;
    }
    if (d_->nivell > 0 && !abans) {
        d_->pendents.emplace_back(pare, f);
        return f;
    }
    if (d_->nivell > 0) EndUpdate(), BeginUpdate();  // keep the order: the waiting rows first
    std::vector<TFila>& v = pare ? pare->Fills : d_->arrel;
    // An abans that hangs from another parent is ignored, and the row goes to the end.
    const int pos = abans && abans->Pare == pare ? Posicio(abans) : int(v.size());
    model_->beginInsertRows(model_->indexDe(pare, 0), pos, pos);
    v.insert(v.begin() + pos, f);
    // The rows from the new one onwards move down one place. Places and EnModel must be right
    // before endInsertRows, as the views ask for indexes in answer to it.
    for (size_t i = size_t(pos); i < v.size(); ++i) posar(v[i], int(i));
    f->EnModel = true;
    model_->endInsertRows();
    return f;
}

void TArbreLlista::BeginUpdate() {
    // Calls nest; the outermost one freezes the painting, and the matching EndUpdate thaws it.
    if (d_->nivell++ == 0) setUpdatesEnabled(false);
}

void TArbreLlista::EndUpdate() {
    if (d_->nivell == 0) return;
    if (--d_->nivell > 0) return;
    aturarPerCanvi();
    // The waiting rows go in as one insertion per run of one parent.
    auto pendents = std::move(d_->pendents);
    // The list is taken over and emptied before the insertions, so a listener that batches more
    // rows meanwhile starts a new one.
    d_->pendents.clear();
    size_t i = 0;
    while (i < pendents.size()) {
        TFila pare = pendents[i].first;
        size_t j = i;
        while (j < pendents.size() && pendents[j].first == pare) ++j;
        std::vector<TFila>& v = pare ? pare->Fills : d_->arrel;
        const int inici = int(v.size());
        // Waiting rows for A, A and B make two insertions: if A has 4 children, places 4 to 5
        // under A, then one under B. The interval is announced before the lists change, as Qt
        // requires.
        model_->beginInsertRows(model_->indexDe(pare, 0), inici, inici + int(j - i) - 1);
        for (size_t k = i; k < j; ++k) {
            TFila f = pendents[k].second;
            posar(f, int(v.size()));
            v.push_back(f);
            std::vector<TFila> pila{f};
            // Rows added under a waiting row went directly into its Fills, so the whole subtree is
            // marked as shown along with it.
            while (!pila.empty()) {
                TFila g = pila.back();
                pila.pop_back();
                g->EnModel = true;
                for (TFila h : g->Fills) pila.push_back(h);
            }
        }
        model_->endInsertRows();
        i = j;
    }
    setUpdatesEnabled(true);
}

void TArbreLlista::TreureFila(TFila fila) {
    aturarPerCanvi();
    if (!fila) return;
    // Closing and reopening a batch one level deep puts the waiting rows in, so the row has a
    // place in its parent's list before it is looked up.
    if (d_->nivell > 0) EndUpdate(), BeginUpdate();
    ++d_->generacio;
    std::vector<TFila>& v = fila->Pare ? fila->Pare->Fills : d_->arrel;
    const int pos = Posicio(fila);
    if (fila->EnModel) model_->beginRemoveRows(model_->indexDe(fila->Pare, 0), pos, pos);
    // The list and the later places change between the two signals; the rows themselves are freed
    // after them, when the views have let go of the subtree.
    v.erase(v.begin() + pos);
    for (size_t i = size_t(pos); i < v.size(); ++i) posar(v[i], int(i));
    if (fila->EnModel) model_->endRemoveRows();
    std::vector<TFila> pila{fila};
    while (!pila.empty()) {
        TFila g = pila.back();
        pila.pop_back();
        for (TFila h : g->Fills) pila.push_back(h);
        // The id alone is not enough to unregister a row, as others may share it: the entry with
        // this very row is looked for.
        auto [a, b] = d_->perId.equal_range(g->Id);
        for (auto it = a; it != b; ++it)
            if (it->second == g) {
                d_->perId.erase(it);
                break;
            }
        --d_->total;
        if (g->Pare) --d_->niuades;
        delete g;
    }
}

int TArbreLlista::TreureId(int id) {
    int n = 0;
    // The search starts anew each time, because removing a row takes its descendants with it, and
    // some of those may have had the same id.
    while (TFila f = TrobarId(id)) {
        TreureFila(f);
        ++n;
    }
    return n;
}

namespace {
// The path of positions from the top level: tree order is their order.
std::vector<int> cami(TFila f, int costat) {
    std::vector<int> c;
    // The third child of the first top-level row gives {0, 2}. Compared as lists, a parent's path
    // comes before its children's.
    for (; f; f = f->Pare) c.push_back(f->Posicions[costat]);
    std::reverse(c.begin(), c.end());
    return c;
}
}  // namespace

// Gives the first row in tree order among those with the id, or null. Paths are worked out once a
// second row with the id turns up, so the usual lookup costs no more than the map.
TFila TArbreLlista::TrobarId(int id) const {
    if (d_->nivell > 0) const_cast<TArbreLlista*>(this)->EndUpdate(), const_cast<TArbreLlista*>(this)->BeginUpdate();
    auto [a, b] = d_->perId.equal_range(id);
    TFila millor = nullptr;
    std::vector<int> cm;
    for (auto it = a; it != b; ++it) {
        if (!millor) {
            millor = it->second;
            continue;
        }
        if (cm.empty()) cm = cami(millor, costat_);
        std::vector<int> c = cami(it->second, costat_);
        if (c < cm) millor = it->second, cm = std::move(c);
    }
    return millor;
}

TFila TArbreLlista::TrobarIdDesDelFinal(int id) const {
    auto [a, b] = d_->perId.equal_range(id);
    TFila millor = nullptr;
    std::vector<int> cm;
    for (auto it = a; it != b; ++it) {
        std::vector<int> c = cami(it->second, costat_);
        // The greater path is the later row, so the last in tree order wins.
        if (!millor || c > cm) millor = it->second, cm = std::move(c);
    }
    return millor;
}

void TArbreLlista::PosarId(TFila fila, int id) {
    aturarPerCanvi();
    if (!fila || fila->Id == id) return;
    // The entry is found under the old id, so it is erased before the row takes the new one.
    auto [a, b] = d_->perId.equal_range(fila->Id);
    for (auto it = a; it != b; ++it)
        if (it->second == fila) {
            d_->perId.erase(it);
            break;
        }
    fila->Id = id;
    d_->perId.emplace(id, fila);
    ++d_->generacio;
}

QString TArbreLlista::Text(TFila fila, int seccio) const {
    if (!fila || seccio < 1) return {};
    return fila->Textos.value(seccio - 1);
}

// The worker reads the texts, so a running sort stops before the write. A short row is padded with
// empty texts: setting section 4 of a row with one text leaves it with four.
void TArbreLlista::PosarText(TFila fila, int seccio, const QString& text) {
    aturarPerCanvi();
    if (!fila || seccio < 1) return;
    while (fila->Textos.size() < seccio) fila->Textos << QString();
    fila->Textos[seccio - 1] = text;
    ++d_->generacio;
    if (fila->EnModel) {
        const QModelIndex i = model_->indexDe(fila, seccio);
        emit model_->dataChanged(i, i);
    }
}

void TArbreLlista::PosarImatge(TFila fila, int imatge) {
    if (!fila) return;
    // Sorting does not read images or styles, so neither setter stops a sort or moves the
    // generation on.
    fila->Imatge = imatge;
    if (fila->EnModel) emit model_->dataChanged(model_->indexDe(fila, 1), model_->indexDe(fila, 1));
}

void TArbreLlista::PosarEstil(TFila fila, quint8 estil) {
    if (!fila) return;
    fila->Estil = estil;
    if (fila->EnModel)
        emit model_->dataChanged(model_->indexDe(fila, 0), model_->indexDe(fila, NombreSeccions() - 1));
}

void TArbreLlista::PosarTancat(TFila fila, int tancat) {
    if (!fila || !fila->Linia) return;
    fila->Linia->Tancat = tancat;
    // Grey is taken off first, so that EstilAmbLinia starts without the one left by the former
    // state.
    PosarEstil(fila, EstilAmbLinia(quint8(fila->Estil & ~EstilFila::Gris), fila->Linia));
}

void TArbreLlista::MoureFila(TFila fila, TFila nouPare, TFila abans) {
    aturarPerCanvi();
    // Moving a row under itself or one of its descendants would cut the subtree off in a loop.
    if (!fila || fila == nouPare || EsAvantpassat(fila, nouPare)) return;
    if (d_->nivell > 0) EndUpdate(), BeginUpdate();
    ++d_->generacio;
    std::vector<TFila>& origen = fila->Pare ? fila->Pare->Fills : d_->arrel;
    std::vector<TFila>& desti = nouPare ? nouPare->Fills : d_->arrel;
    const int de = Posicio(fila);
    // The target place is counted with the row still in its old place, which is how beginMoveRows
    // wants it.
    int a = abans && abans->Pare == nouPare ? Posicio(abans) : int(desti.size());
    // The row's own place and the one after it both mean staying where it is; Qt refuses such
    // moves.
    if (&origen == &desti && (a == de || a == de + 1)) return;
    if (!model_->beginMoveRows(model_->indexDe(fila->Pare, 0), de, de, model_->indexDe(nouPare, 0), a)) return;
    origen.erase(origen.begin() + de);
    // Taking the row out shifts the later places by one: moving A before D in A B C D has de 0 and
    // a 3, which becomes 2 and gives B C A D.
    if (&origen == &desti && a > de) --a;
    for (size_t i = size_t(de); i < origen.size(); ++i) posar(origen[i], int(i));
    desti.insert(desti.begin() + a, fila);
    // The moved row alone may change between top level and nested; its descendants were nested
    // before and still are.
    d_->niuades += (nouPare ? 1 : 0) - (fila->Pare ? 1 : 0);
    fila->Pare = nouPare;
    for (size_t i = 0; i < desti.size(); ++i) posar(desti[i], int(i));
    model_->endMoveRows();
}

int TArbreLlista::NombreFiles() const { return d_->total; }
int TArbreLlista::NombreArrel() const { return int(d_->arrel.size()); }
TFila TArbreLlista::FilaArrel(int posicio) const {
    return posicio >= 0 && posicio < int(d_->arrel.size()) ? d_->arrel[size_t(posicio)] : nullptr;
}

QList<TFila> TArbreLlista::Files() const {
    if (d_->nivell > 0) const_cast<TArbreLlista*>(this)->EndUpdate(), const_cast<TArbreLlista*>(this)->BeginUpdate();
    const std::vector<TFila> totes = filesEnOrdre(d_->arrel);
    return QList<TFila>(totes.begin(), totes.end());
}

const std::vector<TFila>& TArbreLlista::Germans(TFila fila) const {
    return fila && fila->Pare ? fila->Pare->Fills : d_->arrel;
}

TFila TArbreLlista::GermaSeguent(TFila fila) const {
    if (!fila) return nullptr;
    const std::vector<TFila>& v = Germans(fila);
    return Posicio(fila) + 1 < int(v.size()) ? v[size_t(Posicio(fila) + 1)] : nullptr;
}

// The next row in tree order: the first child, or else the next sibling of the row or of its
// nearest ancestor that has one; null after the last row.
TFila TArbreLlista::Seguent(TFila fila) const {
    if (!fila) return nullptr;
    if (!fila->Fills.empty()) return fila->Fills.front();
    for (TFila f = fila; f; f = f->Pare)
        if (TFila g = GermaSeguent(f)) return g;
    return nullptr;
}

bool TArbreLlista::EsAvantpassat(TFila avantpassat, TFila fila) const {
    if (!avantpassat) return false;
    // Starts at the parent, so a row does not count as its own ancestor.
    for (TFila f = fila ? fila->Pare : nullptr; f; f = f->Pare)
        if (f == avantpassat) return true;
    return false;
}

// ---- selection ----

QList<TFila> TArbreLlista::Seleccionats() const {
    QList<TFila> r;
    if (!selectionModel()) return r;
    if (d_->niuades == 0) {
        // A flat tree: tree order is the rows' places.
        std::vector<TFila> v;
        for (const QItemSelectionRange& rang : selectionModel()->selection())
            for (int fila = rang.top(); fila <= rang.bottom(); ++fila)
                if (fila < int(d_->arrel.size())) v.push_back(d_->arrel[size_t(fila)]);
        std::sort(v.begin(), v.end(), [this](TFila a, TFila b) { return Posicio(a) < Posicio(b); });
        // Selection ranges may repeat a row; once sorted, repeats are neighbours and are dropped
        // here. The nested case below does the same by remembering the previous row.
        v.erase(std::unique(v.begin(), v.end()), v.end());
        r.reserve(qsizetype(v.size()));
        for (TFila f : v) r << f;
        return r;
    }
    std::vector<std::pair<std::vector<int>, TFila>> v;
    for (const QItemSelectionRange& rang : selectionModel()->selection()) {
        for (int fila = rang.top(); fila <= rang.bottom(); ++fila) {
            const TFila f = model_->filaDe(model_->index(fila, 0, rang.parent()));
            // In a nested tree a place alone says nothing between groups, so rows are sorted by
            // their path from the top level.
            if (f) v.emplace_back(cami(f, costat_), f);
        }
    }
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    TFila anterior = nullptr;
    for (auto& [c, f] : v)
        if (f != anterior) r << f, anterior = f;
    return r;
}

int TArbreLlista::NombreSeleccionats() const { return int(Seleccionats().size()); }

TFila TArbreLlista::FilaActual() const { return model_->filaDe(currentIndex()); }

int TArbreLlista::IdSeleccionat() const {
    const TFila f = FilaActual();
    return f ? f->Id : 0;
}

void TArbreLlista::PosarFilaActual(TFila fila) {
    if (!fila) {
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        return;
    }
    if (d_->nivell > 0) EndUpdate(), BeginUpdate();
    const QModelIndex i = model_->indexDe(fila, 1);
    // NoUpdate moves the current row and leaves the selection alone.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    scrollTo(i);
}

void TArbreLlista::Seleccionar(TFila fila, bool seleccionat) {
    if (!fila) return;
    if (d_->nivell > 0) EndUpdate(), BeginUpdate();
    selectionModel()->select(model_->indexDe(fila, 1),
                             (seleccionat ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

void TArbreLlista::PosarSeleccio(const QList<int>& ids) {
    if (d_->nivell > 0) EndUpdate(), BeginUpdate();
    QItemSelection sel;
    TFila primera = nullptr;
    for (int id : ids) {
        auto [a, b] = d_->perId.equal_range(id);
        for (auto it = a; it != b; ++it) {
            const QModelIndex i = model_->indexDe(it->second, 0);
            sel.select(i, i);
            if (!primera) primera = it->second;
        }
    }
    // All ranges are selected in one call, replacing the former selection. Each row with a given
    // id is included, and ids without rows add nothing.
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (primera) selectionModel()->setCurrentIndex(model_->indexDe(primera, 1), QItemSelectionModel::NoUpdate);
}

void TArbreLlista::SeleccioMultiple(bool multiple) {
    setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// ---- numbering, sorting ----

int TArbreLlista::NumeroFila(TFila fila) const {
    if (!fila || fila->Textos.isEmpty()) return 0;
    // 0 stands for no number, which data shows as an empty cell.
    return d_->numeracioPlana ? Posicio(fila) + 1 : fila->Numero;
}

void TArbreLlista::NumerarFiles() {
    // A flat tree numbers its rows by their places when they are shown.
    d_->numeracioPlana = d_->niuades == 0;
    if (d_->numeracioPlana) {
        if (NumerosVisibles()) viewport()->update();
        return;
    }
    int n = 0;
    for (TFila f = FilaArrel(0); f; f = Seguent(f)) {
        ++n;
        // Rows without texts are counted but get no number: if the second of three has none, the
        // others are 1 and 3.
        if (!f->Textos.isEmpty()) f->Numero = n;
    }
    if (NumerosVisibles()) viewport()->update();
}

TClauOrdre TArbreLlista::ClauDeText(int tipus, const QString& text, bool ambDataHora) {
    TClauOrdre c;
    switch (tipus) {
    case 1: {
        const QCollator collator = collatorLlista(localeLlista());
        c.Text = collator.sortKey(text.toCaseFolded());
        break;
    }
    case 2:
        c.Primer = dataHora(text);
        Q_UNUSED(ambDataHora);
        break;
    case 3: {
        const int barra = int(text.indexOf(QLatin1Char('/')));
        if (barra < 0) {
            c.Segon = enter(text);
        } else {
            // The part after the bar is the main key and the part before it the second: "12/2025"
            // has Segon 12 and Primer 2025, so it sorts after "3/2025" and before "1/2026".
            c.Segon = enter(text.left(barra));
            c.Primer = enter(text.mid(barra + 1, 999));
        }
        break;
    }
    case 4:
        c.Primer = enter(text);
        break;
    case 5:
        c.Primer = numeroDecimal(text);
        break;
    default:
        break;
    }
    return c;
}

int TArbreLlista::CompararClaus(int tipus, const TClauOrdre& a, const TClauOrdre& b) {
    switch (tipus) {
    case 1:
        // A key without text counts as equal to the other.
        if (!a.Text || !b.Text) return 0;
        return a.Text->compare(*b.Text) < 0 ? -1 : (a.Text->compare(*b.Text) > 0 ? 1 : 0);
    case 2:
    case 4:
    case 5:
        return signe(a.Primer, b.Primer);
    case 3:
        if (const int c = signe(a.Primer, b.Primer)) return c;
        return signe(a.Segon, b.Segon);
    default:
        return 0;
    }
}

int TArbreLlista::CompararTextos(int tipus, const QString& a, const QString& b) {
    return CompararClaus(tipus, ClauDeText(tipus, a), ClauDeText(tipus, b));
}

// Compares two rows by the keys a sort would use, in ascending sense whatever the direction. The
// keys are built anew on each call, unlike in a sort.
int TArbreLlista::CompararFiles(TFila a, TFila b) const {
    if (!a || !b || a->Id == 0 || b->Id == 0 || a->Id == b->Id) return 0;
    const QList<int> seccions = modeSeleccio_ ? QList<int>{seccioOrdre_} : claus_;
    for (int s : seccions) {
        const TColumnaArbre* c = Columna(s);
        if (!c) continue;
        if (const int r = CompararTextos(c->ColSor, Text(a, s), Text(b, s))) return r;
    }
    return 0;
}

bool TArbreLlista::Ordenant() const { return d_->ordenant; }

void TArbreLlista::ClicCapcalera(int seccio) {
    if (seccio < 0 || seccio >= NombreSeccions()) return;
    seccioOrdre_ = seccio;
    if (!modeSeleccio_) {
        // The clicked section becomes the first key and the earlier ones stay as tie-breakers:
        // clicks on 2, 5 and 2 leave 2, 5.
        claus_.removeAll(seccio);
        claus_.prepend(seccio);
    }
    if (TColumnaArbre* c = Columna(seccio)) {
        // Each column remembers its own direction and a click turns it, but the direction of the
        // last click applies to the sort as a whole, tie-breakers included.
        if (c->Direccio == 1) {
            c->Direccio = -1;
            direccio_ = Qt::DescendingOrder;
        } else {
            c->Direccio = 1;
            direccio_ = Qt::AscendingOrder;
        }
    }
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(seccio, direccio_);
    Ordenar();
}

namespace {
SeccionsOrdre seccionsOrdre(const TArbreLlista& a, const QList<int>& claus) {
    SeccionsOrdre so;
    const bool modeSeleccio = a.ModeSeleccio();
    for (int s : modeSeleccio ? QList<int>{a.SeccioOrdre()} : claus) {
        const TColumnaArbre* c = a.Columna(s);
        // Section 0 has no column, so it adds no key; with no key at all the sorts return without
        // touching the rows.
        if (!c) continue;
        so.seccions.push_back(s);
        so.tipus.push_back(c->ColSor);
        so.dataHores.push_back(modeSeleccio);
    }
    return so;
}
}  // namespace

void TArbreLlista::aturarPerCanvi() {
    // The rows are about to change: a running sort stops and starts again
    // (once) at the next turn of the event loop.
    if (!d_->aturarOrdre() || d_->reprendre) return;
    // However many changes come in one turn, the flag lets a single timer be set. A sort started
    // directly clears it, and the timer then finds nothing to do.
    d_->reprendre = true;
    QTimer::singleShot(0, this, [this] {
        if (!d_->reprendre) return;
        d_->reprendre = false;
        Ordenar();
    });
}

void TArbreLlista::Ordenar() {
    if (d_->nivell > 0) EndUpdate(), BeginUpdate();
    d_->aturarOrdre();
    d_->reprendre = false;
    if (d_->total <= LlindarOrdreFons) {
        OrdenarAra();
        return;
    }
    const SeccionsOrdre so = seccionsOrdre(*this, claus_);
    if (so.seccions.empty()) return;
    // The worker reads the rows, computes each row's keys once and the new
    // order, and writes the new places on the side the tree does not read;
    // here the order is applied in one step.
    auto resultat = std::make_shared<ResultatOrdre>();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    d_->cancel = cancel;
    d_->ordenant = true;
    d_->generacioOrdre = d_->generacio;
    const bool descendent = direccio_ == Qt::DescendingOrder;
    const QLocale locale = localeLlista();
    // The side the tree is not reading. The worker writes places there while the views go on
    // asking for the present ones.
    const int costat = 1 - costat_;
    d_->fil = std::thread([this, arrel = d_->arrel, resultat, so, cancel, descendent, locale, costat] {
        try {
            ordenarArbre(arrel, so, descendent, locale, costat, cancel.get(), *resultat);
        } catch (const Aturada&) {
            return;
        }
        if (cancel->load()) return;
        // The result travels back through the event loop, so the tree is changed on the interface
        // thread alone.
        QMetaObject::invokeMethod(
            this,
            [this, resultat, cancel, costat] {
                // A queued call may arrive after its sort was stopped or another one started; it
                // must not touch the new sort's thread or flag.
                if (cancel->load() || d_->cancel != cancel) return;
                // The thread has finished its work but still needs joining: assigning a new
                // std::thread over a joinable one ends the program.
                if (d_->fil.joinable()) d_->fil.join();
                d_->cancel.reset();
                d_->ordenant = false;
                if (d_->generacio != d_->generacioOrdre || costat != 1 - costat_) {
                    Ordenar();  // the rows changed meanwhile
                    return;
                }
                aplicarOrdre(resultat.get());
            },
            Qt::QueuedConnection);
    });
}

void TArbreLlista::aplicarOrdre(void* resultat) {
    auto* r = static_cast<ResultatOrdre*>(resultat);
    model_->Reordenar([&] {
        // The child lists and the side are switched in the same step: between the two, the stored
        // places would not match the lists.
        for (auto& [pare, nou] : r->grups) (pare ? pare->Fills : d_->arrel).swap(nou);
        costat_ = 1 - costat_;
    });
    ++d_->generacio;
    NumerarFiles();
    emit ordenat();
}

void TArbreLlista::OrdenarAra() {
    if (d_->nivell > 0) EndUpdate(), BeginUpdate();
    d_->aturarOrdre();
    d_->reprendre = false;
    const SeccionsOrdre so = seccionsOrdre(*this, claus_);
    if (so.seccions.empty()) return;
    ResultatOrdre r;
    // Sorts on the calling thread. Without a cancel flag nothing is thrown, and the order is in
    // place on return.
    ordenarArbre(d_->arrel, so, direccio_ == Qt::DescendingOrder, localeLlista(), 1 - costat_, nullptr, r);
    aplicarOrdre(&r);
}

// ---- hierarchy ----

namespace {

// The order of a group of siblings by their elder-sibling chain: the head is
// the last child whose elder sibling is 0, then the child naming the
// previous one, and so on; the others keep their order after them. Each
// child joins the chain once, so a loop of elder siblings cannot hang it.
std::vector<int> ordreCadena(const std::vector<std::pair<int, int>>& idGerma) {
    // With (id, elder) pairs (7,3), (3,0), (9,7), (5,42) the head is 3, followed by 7 and 9; 5
    // names no sibling and goes last. The result is the old positions 1, 0, 2, 3.
    const int n = int(idGerma.size());
    int cap = -1;
    for (int i = 0; i < n; ++i)
        if (idGerma[size_t(i)].second == 0) cap = i;
    std::vector<int> r;
    // Without a head there is no chain to follow, and the order stays as it is.
    if (cap < 0) {
        for (int i = 0; i < n; ++i) r.push_back(i);
        return r;
    }
    std::unordered_map<int, std::vector<int>> perGerma;
    for (int i = 0; i < n; ++i) perGerma[idGerma[size_t(i)].second].push_back(i);
    std::vector<bool> posat(size_t(n), false);
    r.push_back(cap);
    posat[size_t(cap)] = true;
    for (int actual = idGerma[size_t(cap)].first;;) {
        int seguent = -1;
        auto it = perGerma.find(actual);
        if (it != perGerma.end())
            for (int i : it->second)
                if (!posat[size_t(i)]) {
                    seguent = i;
                    break;
                }
        // A row with id 0 ends the chain: going on from it would draw in siblings whose elder is
        // 0, which means having none.
        if (seguent < 0 || actual == 0) break;
        r.push_back(seguent);
        posat[size_t(seguent)] = true;
        actual = idGerma[size_t(seguent)].first;
    }
    for (int i = 0; i < n; ++i)
        if (!posat[size_t(i)]) r.push_back(i);
    return r;
}

}  // namespace

void TArbreLlista::OrdenarGermans(TFila fila) {
    if (!d_->reiniciant) aturarPerCanvi();
    std::vector<TFila>& v = fila ? fila->Fills : d_->arrel;
    if (v.size() < 2) return;
    std::vector<std::pair<int, int>> ids;
    for (TFila f : v) ids.emplace_back(f->Id, f->Bloc.RegGran);
    const std::vector<int> ordre = ordreCadena(ids);
    bool igual = true;
    for (size_t i = 0; i < ordre.size(); ++i) igual = igual && ordre[i] == int(i);
    // Rows already in order cause no signals and no new generation.
    if (igual) return;
    auto canvi = [&] {
        std::vector<TFila> nou;
        nou.reserve(v.size());
        for (int i : ordre) nou.push_back(v[size_t(i)]);
        v = std::move(nou);
        for (size_t k = 0; k < v.size(); ++k) posar(v[k], int(k));
    };
    // Within a model reset, or for rows not shown yet, the order changes silently; otherwise the
    // views must hear of it through Reordenar.
    if (v.front()->EnModel && !d_->reiniciant)
        model_->Reordenar(canvi);
    else
        canvi();
    ++d_->generacio;
}

// Rebuilds the nesting from scratch: flattens the rows, finds or makes the root with id 0, gives
// each row a parent, breaks loops, refills the child lists and orders siblings by their chain. It
// happens within one model reset, so the selection and the current row are saved before and put
// back after.
void TArbreLlista::ConstruirJerarquia(const QString& titolArrel) {
    if (d_->nivell > 0) EndUpdate(), BeginUpdate();
    d_->aturarOrdre();
    const QList<TFila> seleccio = Seleccionats();
    const TFila actual = FilaActual();
    jerarquia_ = true;
    model_->beginResetModel();
    // Every row, flat, in tree order.
    std::vector<TFila> totes = filesEnOrdre(d_->arrel);
    TFila arrel = nullptr;
    for (TFila f : totes)
        if (f->Id == 0 && !arrel) arrel = f;
    if (!arrel) {
        arrel = new TFilaArbre;
        arrel->Textos << titolArrel;
        arrel->Imatge = 0;
        d_->perId.emplace(0, arrel);
        ++d_->total;
        totes.insert(totes.begin(), arrel);
    }
    // The first row of each id is the parent its children hang from.
    std::unordered_map<int, TFila> perId;
    for (TFila f : totes)
        if (f->Id != 0) perId.emplace(f->Id, f);
    std::unordered_map<TFila, TFila> pare;
    for (TFila f : totes) {
        if (f == arrel) continue;
        // The root is the parent unless a better one is found: rows with id 0, without RegPare,
        // with an unknown one or naming themselves hang from it.
        TFila p = arrel;
        if (f->Id != 0 && f->Bloc.RegPare != 0) {
            auto it = perId.find(f->Bloc.RegPare);
            if (it != perId.end() && it->second != f) p = it->second;
        }
        pare[f] = p;
    }
    // A RegPare cycle: its rows go to the root, and it is reported once.
    std::unordered_map<TFila, int> estat;  // 1 on the walk, 2 done
    QList<int> cicle;
    // Each walk goes up until it meets the root or a row seen before, so a row is walked once.
    // With 4 under 5, 5 under 4 and 6 under 5, the walk from 4 sends 4 and 5 to the root, and 6
    // stays under 5.
    for (TFila f : totes) {
        if (f == arrel || estat[f] == 2) continue;
        std::vector<TFila> cami;
        TFila g = f;
        while (g != arrel && estat[g] == 0) {
            estat[g] = 1;
            cami.push_back(g);
            g = pare[g];
        }
        if (g != arrel && estat[g] == 1) {
            // g closes a loop: every row from g on the walk is in it.
            auto it = std::find(cami.begin(), cami.end(), g);
            for (auto k = it; k != cami.end(); ++k) {
                cicle << (*k)->Id;
                pare[*k] = arrel;
            }
        }
        for (TFila h : cami) estat[h] = 2;
    }
    if (!cicle.isEmpty()) {
        QStringList ids;
        for (int id : cicle) ids << QString::number(id);
        RegistrarError(QStringLiteral("Arbre"), QStringLiteral("ConstruirJerarquia"), QStringLiteral("RegPare"),
                       ids.join(QLatin1Char(',')), QString());
    }
    // The rows still carry their former children, so the lists are emptied before being refilled;
    // otherwise rows would be listed twice.
    for (TFila f : totes) f->Fills.clear();
    d_->arrel.clear();
    arrel->Pare = nullptr;
    d_->arrel.push_back(arrel);
    for (TFila f : totes) {
        if (f == arrel) continue;
        TFila p = pare[f];
        f->Pare = p;
        p->Fills.push_back(f);
    }
    for (TFila f : totes) {
        f->EnModel = true;
        for (size_t k = 0; k < f->Fills.size(); ++k) posar(f->Fills[k], int(k));
    }
    posar(arrel, 0);
    // OrdenarGermans must send no layout signals while the reset is open.
    d_->reiniciant = true;
    for (TFila f : totes)
        if (f->Fills.size() > 1) OrdenarGermans(f);
    d_->reiniciant = false;
    d_->niuades = d_->total - 1;  // all but the root
    ++d_->generacio;
    model_->endResetModel();
    // The reset folded the view, so unfolding comes after it.
    expandAll();
    for (TFila f : seleccio) Seleccionar(f, true);
    if (actual) selectionModel()->setCurrentIndex(model_->indexDe(actual, 1), QItemSelectionModel::NoUpdate);
}

TFila TArbreLlista::AfegirAJerarquia(const TNouItem& item) {
    TFila pare = item.Id != 0 && item.Bloc.RegPare != 0 ? TrobarId(item.Bloc.RegPare) : nullptr;
    // An unknown parent falls back to the root row; without one either, the row goes to the top
    // level.
    if (!pare) pare = TrobarId(0);
    TNouItem fill = item;
    fill.Pare = pare;
    TFila f = AfegirItem(fill);
    // The row was added at the end, but its elder sibling may place it in the middle of the chain.
    if (pare && pare->Fills.size() > 1) OrdenarGermans(pare);
    return f;
}

// Flattens the tree in its present order and frees the rows with id 0, the root among them. The
// whole list is gathered beforehand, so emptying the child lists on the way loses no row.
void TArbreLlista::DesferJerarquia() {
    if (d_->nivell > 0) EndUpdate(), BeginUpdate();
    d_->aturarOrdre();
    const QList<TFila> seleccio = Seleccionats();
    jerarquia_ = false;
    model_->beginResetModel();
    std::vector<TFila> totes = filesEnOrdre(d_->arrel);
    d_->arrel.clear();
    QList<TFila> seleccioViva;
    for (TFila f : totes) {
        f->Fills.clear();
        if (f->Id == 0) {
            auto [a, b] = d_->perId.equal_range(0);
            for (auto it = a; it != b; ++it)
                if (it->second == f) {
                    d_->perId.erase(it);
                    break;
                }
            --d_->total;
            delete f;
            continue;
        }
        f->Pare = nullptr;
        posar(f, int(d_->arrel.size()));
        d_->arrel.push_back(f);
        // Just the surviving rows are selected again; the saved list may still hold pointers to
        // rows freed here.
        if (seleccio.contains(f)) seleccioViva << f;
    }
    d_->niuades = 0;
    ++d_->generacio;
    model_->endResetModel();
    for (TFila f : seleccioViva) Seleccionar(f, true);
}

void TArbreLlista::DesplegarTot() {
    const TFila f = FilaArrel(0);
    if (!f) return;
    setUpdatesEnabled(false);
    // Acts on the first top-level row and what lies below it, which is the whole tree once the
    // hierarchy is built.
    expandRecursively(model_->indexDe(f, 0));
    setUpdatesEnabled(true);
}

void TArbreLlista::PlegarTot() {
    const TFila f = FilaArrel(0);
    if (!f) return;
    setUpdatesEnabled(false);
    // The first top-level row stays open; each row below it is folded, including those inside
    // folded ones, so opening one later shows a single level.
    std::vector<TFila> pila(f->Fills.begin(), f->Fills.end());
    while (!pila.empty()) {
        TFila g = pila.back();
        pila.pop_back();
        collapse(model_->indexDe(g, 0));
        for (TFila h : g->Fills) pila.push_back(h);
    }
    setUpdatesEnabled(true);
}

// ---- drawing ----

void TArbreLlista::PosarImatges(const QList<QIcon>& imatges) {
    imatges_ = imatges;
    viewport()->update();
}

void TArbreLlista::PosarIconesValor(const QHash<int, TIconaValor>& icones) {
    iconesValor_ = icones;
    viewport()->update();
}

void TArbreLlista::PosarItemsCombo(const QList<TItemCombo>& items) {
    itemsCombo_ = items;
    viewport()->update();
}

void TArbreLlista::AplicarZebra(const TZebraArbre& zebra) {
    zebra_ = zebra;
    QPalette p = palette();
    if (zebra.Actiu && zebra.Parell.isValid() && zebra.Senar.isValid()) {
        p.setColor(QPalette::Base, zebra.Parell);
        p.setColor(QPalette::AlternateBase, zebra.Senar);
        setAlternatingRowColors(true);
    } else {
        // Only the two stripe colours go back to the application's; the rest of the palette is
        // kept.
        const QPalette defecte = QApplication::palette(this);
        p.setColor(QPalette::Base, defecte.color(QPalette::Base));
        p.setColor(QPalette::AlternateBase, defecte.color(QPalette::AlternateBase));
        setAlternatingRowColors(false);
    }
    setPalette(p);
}

void TArbreLlista::AjustarAmplades() {
    for (int s = 0; s < NombreSeccions(); ++s) {
        const TColumnaArbre* c = Columna(s);
        // Hidden sections and sort-key columns of zero width are skipped: fitting them to their
        // contents would make the latter visible.
        if (isColumnHidden(s) || (c && c->Ample <= 0 && columnWidth(s) == 0)) continue;
        resizeColumnToContents(s);
        if (columnWidth(s) > AmpleMaxim) setColumnWidth(s, AmpleMaxim);
    }
}

// ---- filling in slices ----

void TArbreLlista::OmplirPerTrams(std::function<bool(QList<TNouItem>&)> font) {
    AturarOmplir();
    d_->font = std::move(font);
    d_->omplint = true;
    // The number tells the steps of this filling from those of one stopped earlier whose timer is
    // still to fire.
    const quint64 torn = ++d_->tornOmplir;
    // Each step holds the next one until it runs (or the list goes), never
    // itself: a step that owned itself would never be freed.
    auto pas = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> feble = pas;
    *pas = [this, torn, feble] {
        if (!d_->omplint || d_->tornOmplir != torn) return;
        QList<TNouItem> tram;
        const bool mes = d_->font(tram);
        AfegirItems(tram);
        // Asked again because the source, or a listener to the insertions, may have stopped the
        // filling or begun another.
        if (mes && d_->omplint && d_->tornOmplir == torn) {
            if (auto seguent = feble.lock()) QTimer::singleShot(0, this, [seguent] { (*seguent)(); });
        } else if (d_->tornOmplir == torn) {
            d_->omplint = false;
            // The state is cleared before the signal, so that a listener can start a new filling
            // from it.
            d_->font = nullptr;
            emit omplertAcabat();
        }
    };
    (*pas)();
}

void TArbreLlista::AturarOmplir() {
    if (!d_->omplint) return;
    d_->omplint = false;
    // Moving the number on makes steps already queued do nothing. A stopped filling does not emit
    // omplertAcabat.
    ++d_->tornOmplir;
    d_->font = nullptr;
}

bool TArbreLlista::Omplint() const { return d_->omplint; }

// ---- events ----

void TArbreLlista::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    // Rows of a flat tree that changed places keep the view's row heights
    // and have no children: a repaint is all they need, not the views' walk
    // over every row of the range (heights, children, the dirty rectangle).
    if (d_->canviPla) {
        viewport()->update();
        return;
    }
    TVirtualStringTree::dataChanged(topLeft, bottomRight, roles);
}

void TArbreLlista::mousePressEvent(QMouseEvent* event) {
    // Asked at each press, before the base class handles it, so the answer applies to the drag
    // this press may begin.
    setDragEnabled(potArrossegar && potArrossegar());
    TVirtualStringTree::mousePressEvent(event);
    // A click in the rightmost pixels of the combo column edits the attribute.
    const QModelIndex i = indexAt(event->position().toPoint());
    const TColumnaArbre* c = Columna(i.column());
    if (event->button() == Qt::LeftButton && c && c->ColCmb == 1 && comboEditable_) {
        const QRect r = visualRect(i);
        if (event->position().toPoint().x() >= r.right() - ZonaCombo) edit(i);
    }
}

QModelIndexList TArbreLlista::selectedIndexes() const {
    QModelIndexList r;
    if (!selectionModel()) return r;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (!isColumnHidden(i.column())) r << i;
    return r;
}

void TArbreLlista::startDrag(Qt::DropActions accions) {
    if (!potArrossegar || !potArrossegar() || !FilaActual()) return;
    TVirtualStringTree::startDrag(accions);
}

bool TArbreLlista::PotDeixar(TFila desti) const {
    const TFila actual = FilaActual();
    // The target must be another row and must not lie under the dragged one, or the move would
    // close a loop.
    return actual && desti && desti != actual && !EsAvantpassat(actual, desti);
}

void TArbreLlista::Deixar(TFila desti) {
    const TFila actual = FilaActual();
    if (!PotDeixar(desti)) return;
    // A handler set by the owner replaces the default treatment of the drop.
    if (alDeixar)
        alDeixar(actual, desti);
    else
        DeixarFila(*this, actual, desti);
}

void TArbreLlista::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags begun in this same tree are taken; ids from another one would mean nothing here.
    if (event->source() == this && event->mimeData()->hasFormat(TipusMime))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TArbreLlista::dragMoveEvent(QDragMoveEvent* event) {
    const TFila desti = model_->filaDe(indexAt(event->position().toPoint()));
    if (event->source() == this && PotDeixar(desti)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TArbreLlista::dropEvent(QDropEvent* event) {
    const TFila desti = model_->filaDe(indexAt(event->position().toPoint()));
    if (event->source() != this || !PotDeixar(desti)) {
        event->ignore();
        return;
    }
    // The model is not asked to move anything: the rows follow the stored tree.
    event->setDropAction(Qt::IgnoreAction);
    // With a move action, the view that began the drag would remove the dragged rows itself once
    // the drag ended.
    event->accept();
    Deixar(desti);
}
