/*
 * Keeps a grid of date criteria, one row per date field, and turns the filled rows into an SQL
 * condition with bound values. A row is edited through the delegate, which hands each choice back
 * to TTaulaDates so that cells that no longer apply are cleared. Operator and value cells store an
 * index into two hidden combos, and the codes behind those indices drive everything else.
 * ResoldrePeriode turns codes and cells into a from-to period, which CriterisTemps passes to the
 * condition builders. PrepararTaulaDates must run first, since it fills the combos and the rows;
 * TPanelForm0's methods at the end only forward to the table.
 */
#include "browser/TaulaDates.h"

#include "browser/PanelForm0.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "common/RenderSQL.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Graella.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/RellotgeServidor.h"
#include "records/PermisosModuls.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/Torn.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A TDateTime counts days, with the time of day as the fraction, so one minute is 1/1440.
constexpr TDateTime UnMinut = 1.0 / 1440.0;

bool esCodi(const QString& codi, std::initializer_list<const char*> codis) {
    for (const char* c : codis)
        if (codi == QLatin1String(c)) return true;
    return false;
}

// The minute of the day of a time (0 to 1439).
int minutDia(TDateTime x) {
    // The fraction is rounded rather than cut, because most minutes are not exact in binary: 08:20
    // is 500/1440 and could come out just below 500. The modulo brings a time that rounds up to
    // 1440 back to 0, which keeps the result in range.
    const double f = x - std::floor(x);
    return int(std::lround(f * 1440.0)) % 1440;
}

// Four digits padded with zeros, so 485 gives "0805". The fixed width lets the SQL compare times
// as text and still get them in time order.
QString textMinut(int m) {
    return QStringLiteral("%1%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

// The first moment of the day (or minute) of x, and the first moment after it.
TDateTime limitInferior(TDateTime x, bool minuts) {
    // The two limits make a half-open range, from the first moment included to the next one
    // excluded. For 45000.5 without minutes it is 45000 to 45001, the whole day; with minutes it
    // is the single minute of 12:00. Times with seconds in the last minute or day are therefore
    // still found.
    if (!minuts) return std::floor(x);
    return std::floor(x) + minutDia(x) * UnMinut;
}
TDateTime limitSuperior(TDateTime x, bool minuts) { return limitInferior(x, minuts) + (minuts ? UnMinut : 1.0); }

// Binds a date-time parameter and answers its reference.
QString lligarData(TConsulta& q, int& n, TDateTime x) {
    // The counter n is shared by the whole statement, so the names run _Dat0, _Dat1 and so on
    // without repeating. A caller that started again at 0 within one query would reuse a name.
    const QString nom = QStringLiteral("_Dat") + QString::number(n++);
    q.AfegirParametre(nom, DataHoraAText(u'D', x), QLatin1Char('D'));
    return QLatin1Char(':') + nom;
}
QString lligarText(TConsulta& q, int& n, const QString& valor) {
    const QString nom = QStringLiteral("_Dat") + QString::number(n++);
    q.AfegirParametre(nom, valor, QLatin1Char('S'));
    return QLatin1Char(':') + nom;
}

// The column within [de, fins] (or outside it), compared with bound limits.
QString dinsRang(TConsulta& q, int& n, const QString& c, const TPeriodeDates& p, TDateTime desplacament, bool negat) {
    const QString a = lligarData(q, n, limitInferior(p.de + desplacament, p.deMinuts));
    const QString b = lligarData(q, n, limitSuperior(p.fins + desplacament, p.finsMinuts));
    // The negated form is the exact opposite of the range: before the first limit or from the
    // second one on. A NULL column satisfies neither form, as in any SQL comparison. The outer
    // brackets let callers append AND to the whole.
    if (negat) return QStringLiteral("((") + c + QStringLiteral(" < ") + a + QStringLiteral(") OR (") + c + QStringLiteral(" >= ") + b + QStringLiteral("))");
    return QStringLiteral("((") + c + QStringLiteral(" >= ") + a + QStringLiteral(") AND (") + c + QStringLiteral(" < ") + b + QStringLiteral("))");
}

// The grid's editors: the lists' drop-downs, date and time editors; none
// where the rules allow no edit.
class EditorsTaula : public QStyledItemDelegate {
public:
    // The grid owns the delegate, which keeps only a plain pointer to the table for its rules and
    // lists.
    explicit EditorsTaula(TTaulaDates* taula) : QStyledItemDelegate(taula->Graella()), taula_(taula) {}

    QWidget* createEditor(QWidget* pare, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int col = index.column(), fila = index.row();
        // Returning no editor is how a cell is made read-only; CellaEditable holds the rules.
        if (!taula_->CellaEditable(col, fila)) return nullptr;
        switch (col) {
            case TTaulaDates::ColOperador:
            case TTaulaDates::ColValor: {
                // Opening the value list on a row without a value first picks the list's first
                // value, through TriarValor so that the dependent cells follow. With an empty list
                // the empty code leaves the row without a value.
                if (col == TTaulaDates::ColValor && taula_->IndexValor(fila) < 0) taula_->TriarValor(fila, taula_->ComboValors()->count() > 0 ? altElement(taula_->ComboValors(), 0) : QString());
                auto* c = new QComboBox(pare);
                const TComboBox* font = col == TTaulaDates::ColOperador ? taula_->ComboOperadors() : taula_->ComboValors();
                // The editor gets a blank entry ahead of the copied texts, so an editor position
                // is the combo index plus 1. setEditorData adds that 1 and setModelData takes it
                // off again.
                c->addItem(QString());
                for (int i = 0; i < font->count(); ++i) c->addItem(font->itemText(i));
                return c;
            }
            case TTaulaDates::ColTorn: {
                auto* c = new QComboBox(pare);
                c->addItem(QString());
                // Each entry carries its whole shift as data, so setModelData can store the hours
                // without looking the name up again.
                for (const THorariTorn& t : taula_->TornsFila(fila)) c->addItem(t.nom, QVariant::fromValue(t));
                return c;
            }
            case TTaulaDates::ColDataDe:
            case TTaulaDates::ColDataFins: {
                auto* e = new QDateEdit(pare);
                e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
                e->setCalendarPopup(true);
                return e;
            }
            default: {
                auto* e = new QTimeEdit(pare);
                e->setDisplayFormat(QStringLiteral("HH:mm"));
                return e;
            }
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const int col = index.column(), fila = index.row();
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            // Operator and value come from the stored index, the shift from its name. findText
            // counts the blank entry, so 1 is taken off here and added back below: a shift at
            // position 3 gives 2 and then 3 again, and an empty cell finds the blank at 0.
            const int i = col == TTaulaDates::ColOperador ? taula_->IndexOperador(fila)
                          : col == TTaulaDates::ColValor  ? taula_->IndexValor(fila)
                                                          : c->findText(index.data().toString()) - 1;
            c->setCurrentIndex(i + 1);
        } else if (auto* d = qobject_cast<QDateEdit*>(editor)) {
            TDateTime x = 0;
            // An empty or unreadable cell opens on today's date; the time editor opens on
            // midnight.
            d->setDate(TTaulaDates::LlegirData(index.data().toString(), x) ? aQDate(x) : aQDate(DataHoraActual()));
        } else if (auto* t = qobject_cast<QTimeEdit*>(editor)) {
            TDateTime x = 0;
            t->setTime(TTaulaDates::LlegirHora(index.data().toString(), x) ? aQTime(x) : QTime(0, 0));
        }
    }

    // Nothing is written through the model: the choice goes to the table's own methods, which also
    // clear the cells it excludes. Writing the text alone would leave the stored index or shift
    // out of step with the cell.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        const int col = index.column(), fila = index.row();
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            // The blank entry becomes -1 and is passed on as an empty code or no shift, which
            // clears the choice.
            const int i = c->currentIndex() - 1;
            if (col == TTaulaDates::ColOperador)
                taula_->TriarOperador(fila, i < 0 ? QString() : altElement(taula_->ComboOperadors(), i));
            else if (col == TTaulaDates::ColValor)
                taula_->TriarValor(fila, i < 0 ? QString() : altElement(taula_->ComboValors(), i));
            else
                taula_->TriarTorn(fila, i < 0 ? std::nullopt : std::optional(c->currentData().value<THorariTorn>()));
        } else if (auto* d = qobject_cast<QDateEdit*>(editor)) {
            taula_->EscriureCella(col, fila, TTaulaDates::TextData(DataHora(d->date())));
        } else if (auto* t = qobject_cast<QTimeEdit*>(editor)) {
            // 30/12/1899 is day zero of TDateTime, so the value holds the time of day alone.
            taula_->EscriureCella(col, fila, TTaulaDates::TextHora(DataHora(QDate(1899, 12, 30), t->time())));
        }
    }

    // The hint of a cell is its text.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* vista, const QStyleOptionViewItem&, const QModelIndex& index) override {
        if (!e || e->type() != QEvent::ToolTip) return false;
        const QString text = index.data().toString();
        // Moving to an empty cell takes away the hint of the cell before it.
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(e->globalPos(), text, vista);
        return true;
    }

private:
    TTaulaDates* taula_;
};

}  // namespace

// ---- building -----------------------------------------------------------------------------

TTaulaDates::TTaulaDates(QWidget* panel, QWidget* pagina) : QObject(panel), panel_(panel) {
    graella_ = new TAdvStringGrid(pagina);
    graella_->setObjectName(QStringLiteral("TaulaDates"));
    if (pagina) {
        // A page that already has a layout keeps it and the grid is appended.
        if (!pagina->layout()) new QVBoxLayout(pagina);
        pagina->layout()->addWidget(graella_);
    }
    graella_->setItemDelegate(new EditorsTaula(this));
    graella_->verticalHeader()->setDefaultSectionSize(21);
    graella_->horizontalHeader()->setSectionsMovable(false);
    graella_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    graella_->installEventFilter(this);
    // These two combos stay hidden and serve as the tables of texts and codes. The cells store
    // positions in them, so their contents must not be reordered once rows are filled.
    operadors_ = new TComboBox(panel);
    operadors_->setObjectName(QStringLiteral("ComboOperadorsDates"));
    operadors_->hide();
    valors_ = new TComboBox(panel);
    valors_->setObjectName(QStringLiteral("ComboValorsDates"));
    valors_->hide();
}

TTaulaDates::~TTaulaDates() = default;

bool TTaulaDates::eventFilter(QObject* objecte, QEvent* e) {
    // Delete on the grid clears the current cell by the table's rules, and the event stops there.
    if (objecte == graella_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        EsborrarCella(graella_->currentColumn(), graella_->currentRow());
        return true;
    }
    return QObject::eventFilter(objecte, e);
}

void TTaulaDates::PrepararTaulaDates(const QList<TCBas*>& definicions) {
    operadors_->Tag = LlistaOperadors;
    omplirCombo(operadors_);
    valors_->Tag = LlistaValors;
    omplirCombo(valors_);
    // ResoldrePeriode has no case for these six codes, so they are not offered. They are taken out
    // before any row is set up, because removing an entry shifts the indices after it.
    for (const char* codi : {"@TC", "@TI", "@TW", "@TJ", "@TK", "@TB"})
        if (const int i = indexPerAlt(valors_, QLatin1String(codi)); i >= 0) treureIndex(valors_, i);

    // The panel's own date pickers keep their criteria.
    QStringList selectors;
    for (const QDateTimeEdit* s : panel_->findChildren<QDateTimeEdit*>()) selectors << s->objectName().toLower();

    files_.clear();
    for (const TCBas* d : definicions) {
        // Two kinds of definition give a row. With CmpN01 1 the field is one column and CmpT01
        // names its flag column, if any; with 3 the field is a pair of columns and CmpT01 holds
        // "end,flag". So "B" with 1 gives the flag B, while "A,B" with 3 gives the end column A
        // and the flag B. CriterisTemps splits CmpT01 the same way, and the two must stay in step.
        if (!d || d->CmpAct != 2 || (d->CmpN01 != 1 && d->CmpN01 != 3) || d->CmpT02.trimmed() != QLatin1String("D")) continue;
        if (!ModulPermesPagina(d->CmpMod)) continue;
        if (!d->CmpCtr.isEmpty() && selectors.contains(d->CmpCtr.toLower())) continue;
        // Column names come from metadata: a row naming anything else is left out.
        const QStringList parts = d->CmpT01.split(QLatin1Char(','));
        QStringList columnes{d->CmpCol.trimmed()};
        if (d->CmpN01 == 3) columnes << parts.value(0).trimmed();
        const QString bandera = (d->CmpN01 == 3 ? parts.value(1) : d->CmpT01).trimmed();
        if (!bandera.isEmpty()) columnes << bandera;
        bool valid = true;
        // Column names cannot be bound as parameters and go into the SQL text as they are, so each
        // of them has to pass this check before the row exists.
        for (const QString& c : columnes) valid = valid && TRenderSQL::NomColumnaValid(c);
        if (!valid) {
            RegistrarError(QStringLiteral("TaulaDates"), QStringLiteral("PrepararTaulaDates"), QStringLiteral("CmpCol"),
                           QString::number(d->CmpId), QString());
            continue;
        }
        files_ << d;
    }

    graella_->setColumnCount(9);
    // At least one row stays under the header even without fields. DefinicioFila gives null for
    // it, so it cannot be edited.
    graella_->setRowCount(std::max<qsizetype>(2, files_.size() + 1));
    graella_->setFixedRows(1);
    graella_->setFixedCols(1);
    graella_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    const int titols[] = {23000, 28338, 28900, 11002, 55021, 11003, 55021, 29386, 10063};
    for (int c = 0; c < 9; ++c) graella_->setCell(c, 0, TextLiteral(titols[c]));
    for (qsizetype i = 0; i < files_.size(); ++i) {
        const int fila = int(i) + 1;
        graella_->setCell(ColCamp, fila, files_[i]->Titol.isEmpty() ? TextLiteral(files_[i]->CmpLit) : files_[i]->Titol);
        graella_->setObjecte(ColCamp, fila, files_[i]->CmpId);
        // -1 stands for "nothing chosen" in the three columns that keep an object beside their
        // text.
        for (int c : {ColOperador, ColValor, ColTorn}) graella_->setObjecte(c, fila, -1);
    }
    for (int c = 0; c < 9; ++c) graella_->autoSizeCol(c);
    // The designed widths, widened where the lists' texts (or the header)
    // would not fit in the font in use.
    const int amples[] = {0, 70, 110, 82, 70, 82, 70, 70, 120};
    const QFontMetrics fm(graella_->font());
    const auto mesAmple = [&fm](const TComboBox* combo) {
        int m = 0;
        for (int i = 0; i < combo->count(); ++i) m = std::max(m, fm.horizontalAdvance(combo->itemText(i)));
        return m + 16;
    };
    for (int c = 1; c < 9; ++c) {
        int ample = std::max(amples[c], graella_->columnWidth(c));
        if (c == ColOperador) ample = std::max(ample, mesAmple(operadors_));
        if (c == ColValor) ample = std::max(ample, mesAmple(valors_));
        graella_->setColumnWidth(c, ample);
    }
    // The two columns are hidden, not removed: AplicarCriteriTemps can still fill them, and their
    // contents still count when the period and the SQL are worked out.
    graella_->amagarColumna(ColHoraDia);
    graella_->amagarColumna(ColTorn);
}

int TTaulaDates::NombreFiles() const { return int(files_.size()); }

// Grid rows count from 1, as row 0 is the header, so row 1 is files_[0]. Any row outside the list
// gives null, which the callers use as their range check.
const TCBas* TTaulaDates::DefinicioFila(int fila) const { return fila >= 1 && fila <= files_.size() ? files_[fila - 1] : nullptr; }

int TTaulaDates::FilaControl(const QString& control) const {
    for (qsizetype i = 0; i < files_.size(); ++i)
        if (files_[i]->CmpCtr.compare(control, Qt::CaseInsensitive) == 0) return int(i) + 1;
    return -1;
}

// ---- a row's values -----------------------------------------------------------------------

int TTaulaDates::indexFila(int col, int fila) const {
    const QVariant v = graella_->objecte(col, fila);
    bool ok = false;
    // A cell whose object is missing or is no number counts as nothing chosen.
    const int i = v.toInt(&ok);
    return ok ? i : -1;
}

// Translates the stored index into the combo's code. An index of -1 or past the end gives an empty
// code, which matches no operator or value.
QString TTaulaDates::altFila(const TComboBox* combo, int col, int fila) const {
    const int i = indexFila(col, fila);
    return i >= 0 && i < combo->count() ? altElement(const_cast<TComboBox*>(combo), i) : QString();
}

int TTaulaDates::IndexOperador(int fila) const { return indexFila(ColOperador, fila); }
int TTaulaDates::IndexValor(int fila) const { return indexFila(ColValor, fila); }
QString TTaulaDates::CodiOperador(int fila) const { return altFila(operadors_, ColOperador, fila); }
QString TTaulaDates::CodiValor(int fila) const { return altFila(valors_, ColValor, fila); }

std::optional<THorariTorn> TTaulaDates::Torn(int fila) const {
    const QVariant v = graella_->objecte(ColTorn, fila);
    // The exact type is compared as well, so that the -1 of an empty shift cell is not taken for a
    // shift.
    if (v.canConvert<THorariTorn>() && v.metaType() == QMetaType::fromType<THorariTorn>()) return v.value<THorariTorn>();
    return std::nullopt;
}

// Text and index are written together, so that the cell shows what the index says. A code not
// found in the combo arrives as -1 and empties the cell.
void TTaulaDates::posarIndex(int col, int fila, int index, const TComboBox* combo) {
    graella_->setCell(col, fila, index >= 0 && index < combo->count() ? combo->itemText(index) : QString());
    graella_->setObjecte(col, fila, index);
}

void TTaulaDates::buidarColumnes(int fila, std::initializer_list<int> cols) {
    for (int c : cols) {
        graella_->setCell(c, fila, QString());
        // These columns keep an object as well as a text; clearing the text alone would leave the
        // old choice active in the SQL.
        if (c == ColValor || c == ColTorn || c == ColOperador) graella_->setObjecte(c, fila, -1);
    }
}

void TTaulaDates::TriarOperador(int fila, const QString& codi) {
    posarIndex(ColOperador, fila, codi.isEmpty() ? -1 : indexPerAlt(operadors_, codi), operadors_);
    despresOperador(fila);
}

// Brings the row into line with its operator. No operator clears the whole row; XX, NU and NN take
// no value or dates. EN and NE fix the value at "@", meaning explicit dates, and every other
// operator loses the to date and time. Changing EN to GI, for instance, keeps "@" and the from
// date and drops the end.
void TTaulaDates::despresOperador(int fila) {
    if (IndexOperador(fila) < 0) {
        buidarColumnes(fila, {ColValor, ColDataDe, ColHoraDe, ColDataFins, ColHoraFins, ColHoraDia, ColTorn});
        return;
    }
    const QString codi = CodiOperador(fila);
    const bool entre = esCodi(codi, {"EN", "NE"});
    if (!entre) buidarColumnes(fila, {ColDataFins, ColHoraFins});
    if (entre) {
        posarIndex(ColValor, fila, indexPerAlt(valors_, QStringLiteral("@")), valors_);
        buidarColumnes(fila, {ColHoraDia});
    }
    if (esCodi(codi, {"XX", "NU", "NN"})) buidarColumnes(fila, {ColValor, ColDataDe, ColHoraDe, ColHoraDia, ColTorn});
}

void TTaulaDates::TriarValor(int fila, const QString& codi) {
    posarIndex(ColValor, fila, codi.isEmpty() ? -1 : indexPerAlt(valors_, codi), valors_);
    despresValor(fila);
}

void TTaulaDates::despresValor(int fila) {
    // Without a value, nothing that depends on it may stay. A relative value such as @TM sets its
    // own dates, so only the from date and time go, while a time of day or a shift still applies.
    if (IndexValor(fila) < 0) buidarColumnes(fila, {ColDataDe, ColHoraDe, ColHoraDia, ColTorn});
    else if (CodiValor(fila) != QLatin1String("@")) buidarColumnes(fila, {ColDataDe, ColHoraDe});
}

void TTaulaDates::TriarTorn(int fila, const std::optional<THorariTorn>& torn) {
    // A shift brings its own hours, so the three time columns are emptied first, also when the
    // shift is being removed.
    buidarColumnes(fila, {ColHoraDe, ColHoraFins, ColHoraDia});
    graella_->setCell(ColTorn, fila, torn ? torn->nom : QString());
    graella_->setObjecte(ColTorn, fila, torn ? QVariant::fromValue(*torn) : QVariant(-1));
}

void TTaulaDates::EscriureCella(int col, int fila, const QString& text) {
    graella_->setCell(col, fila, text);
    // Emptying a cell affects no other cell; only a new text pushes out the alternatives.
    if (text.isEmpty()) return;
    // A time of day, the from and to times and a shift exclude each other.
    if (col == ColHoraDia) buidarColumnes(fila, {ColHoraDe, ColHoraFins, ColTorn});
    else if (col == ColHoraDe || col == ColHoraFins) buidarColumnes(fila, {ColHoraDia, ColTorn});
}

bool TTaulaDates::CellaEditable(int col, int fila) const {
    // With no operators loaded nothing can be edited, nor can the header, the field column or a
    // row without a definition.
    if (operadors_->count() == 0 || fila < 1 || col < 1 || !DefinicioFila(fila)) return false;
    if (col == ColOperador) return true;
    if (IndexOperador(fila) < 0) return false;
    const QString codi = CodiOperador(fila);
    if (esCodi(codi, {"XX", "NU", "NN"})) return false;
    // Between-operators open all the columns except the value, which despresOperador has fixed at
    // "@". The to date and time can be edited only here.
    if (esCodi(codi, {"EN", "NE"})) return col != ColValor;
    switch (col) {
        case ColValor: return true;
        case ColDataDe:
        // The from cells take input only for explicit dates, since a relative value would have
        // them cleared.
        case ColHoraDe: return CodiValor(fila) == QLatin1String("@");
        case ColHoraDia:
        case ColTorn: return IndexValor(fila) >= 0;
        default: return false;
    }
}

void TTaulaDates::EsborrarCella(int col, int fila) {
    if (!DefinicioFila(fila)) return;
    // The range test relies on the date and time columns lying next to each other in the column
    // order. Operator, value and shift go through their own methods instead, so that the cells
    // depending on them are cleared too.
    if (col >= ColDataDe && col <= ColHoraDia) graella_->setCell(col, fila, QString());
    else if (col == ColOperador) TriarOperador(fila, QString());
    else if (col == ColValor) TriarValor(fila, QString());
    else if (col == ColTorn) TriarTorn(fila, std::nullopt);
}

// ---- texts --------------------------------------------------------------------------------

QString TTaulaDates::TextData(TDateTime x) { return DataHoraAText(u'F', x); }

QString TTaulaDates::TextHora(TDateTime x) { return aQTime(x).toString(QStringLiteral("HH:mm")); }

bool TTaulaDates::LlegirData(const QString& text, TDateTime& x) {
    x = TextADataHora(text.trimmed(), QStringLiteral("dd/mm/yyyy"));
    // Zero is also what an unreadable text gives, so the one real date with the value 0 is
    // recognised by its text.
    return x != 0 || text.trimmed() == QLatin1String("30/12/1899");
}

bool TTaulaDates::LlegirHora(const QString& text, TDateTime& x) {
    x = 0;
    const QTime t = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm"));
    if (!t.isValid()) return false;
    // "08:30" gives 510 minutes, or 510/1440 of a day. A text that does not parse leaves x at 0
    // and returns false.
    x = (t.hour() * 60 + t.minute()) * UnMinut;
    return true;
}

// Writes the period with an inclusive end, one second before the excluded limit: a single whole
// day runs from its midnight to 23:59:59.
QString TTaulaDates::TextPeriode(const TPeriodeDates& p) {
    const TDateTime darrerSegon = 1.0 / 86400.0;
    return DataHoraAText(u'G', limitInferior(p.de, p.deMinuts)) + QLatin1Char(',') +
           DataHoraAText(u'G', limitSuperior(p.fins, p.finsMinuts) - darrerSegon);
}

// ---- the period of a row ------------------------------------------------------------------

TPeriodeDates TTaulaDates::ResoldrePeriode(int fila, const QString& operador, const QString& valor) const {
    TCellesDates c;
    c.dataDe = graella_->cell(ColDataDe, fila);
    c.horaDe = graella_->cell(ColHoraDe, fila);
    c.dataFins = graella_->cell(ColDataFins, fila);
    c.horaFins = graella_->cell(ColHoraFins, fila);
    c.horaDia = graella_->cell(ColHoraDia, fila);
    // The cells are read here and the clock is passed in, so the static version depends on its
    // arguments alone.
    return ResoldrePeriode(c, operador, valor, DataHoraActual());
}

TPeriodeDates TTaulaDates::ResoldrePeriode(const TCellesDates& c, const QString& operador, const QString& valor,
                                           TDateTime referencia) {
    TPeriodeDates p;
    // The period starts open at the end; the branches below narrow it as far as the cells allow.
    p.fins = FiObert;
    const TDateTime r = std::floor(referencia);
    const QDate d = aQDate(r);
    // A date and, when given, a time (the first time given of the two).
    const auto llegir = [](const QString& data, const QString& hora, const QString& horaDia, TDateTime& x, bool& minuts) {
        TDateTime dia = 0, h = 0;
        if (!LlegirData(data, dia)) return false;
        minuts = false;
        x = dia;
        // The cell's own time wins, and the time of day is used only when that is blank. A blank
        // time makes the limit a whole day, a given one a single minute.
        const QString t = !hora.trimmed().isEmpty() ? hora : horaDia;
        if (!t.trimmed().isEmpty()) {
            if (!LlegirHora(t, h)) return false;
            x += h;
            minuts = true;
        }
        return true;
    };
    if (valor == QLatin1String("@")) {
        if (!c.dataDe.trimmed().isEmpty()) {
            if (llegir(c.dataDe, c.horaDe, c.horaDia, p.de, p.deMinuts)) {
                // A from date alone means just that day or minute: 05/03/2024 gives from and to
                // 05/03/2024. A to date, read next, replaces this end.
                p.fins = p.de;
                p.finsMinuts = p.deMinuts;
            } else {
                // The reader may already have stored the day when it fails on the time, so the
                // start is reset in full. The to date below is reset for the same reason.
                p.de = 0;
                p.deMinuts = false;
            }
        }
        if (!c.dataFins.trimmed().isEmpty() && !llegir(c.dataFins, c.horaFins, c.horaDia, p.fins, p.finsMinuts)) {
            p.fins = FiObert;
            p.finsMinuts = false;
        }
    } else {
        // Periods of whole days, weeks (Monday to Sunday), months, quarters
        // and years: the one holding today, or the one so many before or after.
        enum class Unitat { Dia, Setmana, Mes, Trimestre, Any };
        struct TRelatiu {
            const char* codi;
            Unitat unitat;
            int desplacament;
        };
        // The number is how many units to move from the one holding today: 0 is the current one,
        // -1 the one before, 1 the one after.
        static const TRelatiu relatius[] = {
            {"@TA", Unitat::Dia, 0},       {"@TH", Unitat::Dia, -1},      {"@TD", Unitat::Dia, 1},
            {"@TS", Unitat::Setmana, 0},   {"@TR", Unitat::Setmana, -1},  {"@TP", Unitat::Setmana, 1},
            {"@TM", Unitat::Mes, 0},       {"@TN", Unitat::Mes, -1},      {"@TL", Unitat::Mes, 1},
            {"@TT", Unitat::Trimestre, 0}, {"@TU", Unitat::Trimestre, -1}, {"@TV", Unitat::Trimestre, 1},
            {"@TY", Unitat::Any, 0},       {"@TZ", Unitat::Any, -1},      {"@TX", Unitat::Any, 1},
        };
        const TRelatiu* rel = nullptr;
        for (const TRelatiu& x : relatius)
            if (valor == QLatin1String(x.codi)) rel = &x;
        if (rel) {
            QDate inici, fi;
            const int k = rel->desplacament;
            switch (rel->unitat) {
                case Unitat::Dia: inici = fi = d.addDays(k); break;
                case Unitat::Setmana:
                    // Goes back to Monday, then moves by whole weeks. On a Wednesday (3) the
                    // current week adds 1 - 3 = -2 days, and the week before adds -9.
                    inici = d.addDays(1 - d.dayOfWeek() + 7 * k);
                    fi = inici.addDays(6);
                    break;
                case Unitat::Mes:
                    // Months are added to the first of the month, so a short month cannot cut the
                    // date. The last day is the day before the next month begins, which gives 28
                    // or 29 February without a special case.
                    inici = QDate(d.year(), d.month(), 1).addMonths(k);
                    fi = inici.addMonths(1).addDays(-1);
                    break;
                case Unitat::Trimestre:
                    // The whole-number division finds the quarter's first month: for August (8 -
                    // 1) / 3 * 3 + 1 = 7, so the quarter runs from 1 July to 30 September.
                    inici = QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1).addMonths(3 * k);
                    fi = inici.addMonths(3).addDays(-1);
                    break;
                case Unitat::Any:
                    inici = QDate(d.year() + k, 1, 1);
                    fi = inici.addYears(1).addDays(-1);
                    break;
            }
            p.de = DataHora(inici);
            p.fins = DataHora(fi);
        } else if (valor.size() == 3 && valor.startsWith(QLatin1String("@T")) && valor[2] >= u'2' && valor[2] <= u'7') {
            // The digit is the number of days, today included: @T3 starts at today minus 2 and
            // ends today.
            p.de = r - (valor[2].unicode() - u'0' - 1);
            p.fins = r;
        } else if (valor == QLatin1String("@TF")) {
            // The weekend before: the last Sunday before today and the day before it.
            const int enrere = d.dayOfWeek() % 7 == 0 ? 7 : d.dayOfWeek();
            // On a Wednesday (3) the end is the Sunday three days back and the start the Saturday
            // before it. On a Sunday the count is 7, so the weekend in progress is not taken.
            p.fins = r - enrere;
            p.de = p.fins - 1;
        }
        // A time of day is added to both ends and narrows them to minutes. @TA with 08:30 becomes
        // the single minute of 08:30 today.
        TDateTime h = 0;
        if (!c.horaDia.trimmed().isEmpty() && LlegirHora(c.horaDia, h)) {
            p.de += h;
            p.fins += h;
            p.deMinuts = p.finsMinuts = true;
        }
    }
    // The operator now opens one side of the period. GR starts just after its end and MR ends just
    // before its start, by a day or by a minute depending on the precision: GR with @TA starts
    // tomorrow, and MR with 10:00 ends with the minute 09:59. GI keeps the start and MI keeps the
    // end. Other operators leave the period as it is, and CriterisTemps handles the negated ones.
    if (operador == QLatin1String("GR")) {
        p.de = p.fins + (p.finsMinuts ? UnMinut : 1.0);
        p.deMinuts = p.finsMinuts;
        p.fins = FiObert;
        p.finsMinuts = false;
    } else if (operador == QLatin1String("MR")) {
        p.fins = p.de - (p.deMinuts ? UnMinut : 1.0);
        p.finsMinuts = p.deMinuts;
        p.de = 0;
        p.deMinuts = false;
    } else if (operador == QLatin1String("GI")) {
        p.fins = FiObert;
        p.finsMinuts = false;
    } else if (operador == QLatin1String("MI")) {
        p.de = 0;
        p.deMinuts = false;
    }
    return p;
}

// ---- the SQL of a row ---------------------------------------------------------------------

QString TTaulaDates::CondicioEntreDates(TConsulta& q, int tipusBD, int& n, const QString& c, const TPeriodeDates& p,
                                        bool negat, const std::optional<THorariTorn>& torn) {
    if (!torn) return dinsRang(q, n, c, p, 0, negat);
    const QString t = SqlFormatData(c, 1, tipusBD);
    // BETWEEN includes both ends, so the last minute of the shift is the one before its end: 06:00
    // to 14:00 gives s = 360, e = 840 and e1 = 839, compared as 0600 to 1359.
    const int s = minutDia(torn->inici), e = minutDia(torn->fi), e1 = (e + 1439) % 1440;
    // Values are bound in the order they appear in the text.
    const auto part = [&](TDateTime desplacament, const QString& de, const QString& fins) {
        QString r = dinsRang(q, n, c, p, desplacament, negat) + QStringLiteral(" AND (") + t + QStringLiteral(" BETWEEN ");
        // One value is bound per statement, because the order in which the operands of a + are
        // evaluated is not fixed and the parameters could otherwise be numbered out of order.
        r += lligarText(q, n, de) + QStringLiteral(" AND ");
        r += lligarText(q, n, fins) + QStringLiteral(")");
        return r;
    };
    // A shift within one day: the period's days at the shift's hours.
    if (e > s) return part(0, textMinut(s), textMinut(e1));
    // A shift across midnight: its evening on the period's days and its
    // morning on the days after them. Outside the period means the shift's
    // hours off those occurrences, so each part takes the negated range and
    // the parts stay alternatives.
    const QString tarda = part(0, textMinut(s), QStringLiteral("2359"));
    const QString mati = part(1, QStringLiteral("0000"), textMinut(e1));
    return QStringLiteral("(") + tarda + QStringLiteral(") OR (") + mati + QStringLiteral(")");
}

QString TTaulaDates::CondicioSolapament(TConsulta& q, int tipusBD, int& n, const QString& c, const QString& e,
                                        const TPeriodeDates& p, const std::optional<THorariTorn>& torn) {
    // Two spans overlap when the record starts before the period is over and ends at or after its
    // beginning. A record from 1 to 10 March therefore matches a period of 5 March, although
    // neither of its ends lies in it.
    const auto solapa = [&](TDateTime desplacament) {
        QString r = QStringLiteral("((") + c + QStringLiteral(" < ");
        r += lligarData(q, n, limitSuperior(p.fins + desplacament, p.finsMinuts)) + QStringLiteral(") AND (") + e + QStringLiteral(" >= ");
        r += lligarData(q, n, limitInferior(p.de + desplacament, p.deMinuts)) + QStringLiteral("))");
        return r;
    };
    if (!torn) return solapa(0);
    const QString tc = SqlFormatData(c, 1, tipusBD), te = SqlFormatData(e, 1, tipusBD);
    const int s = minutDia(torn->inici), f = minutDia(torn->fi);
    QString r = solapa(0);
    // Within one day the same overlap test is made on the hours: the record starts before the
    // shift ends and ends at or after the shift's start.
    if (f > s) {
        r += QStringLiteral(" AND ((") + tc + QStringLiteral("<") + lligarText(q, n, textMinut(f));
        r += QStringLiteral(") AND (") + te + QStringLiteral(">=") + lligarText(q, n, textMinut(s)) + QStringLiteral("))");
        return r;
    }
    r += QStringLiteral(" AND ((") + tc + QStringLiteral("<=") + lligarText(q, n, QStringLiteral("2359"));
    // The evening part takes a record that ends after the shift begins or that itself runs past
    // midnight, seen by an end time below its start time. With a shift from 22:00, a record from
    // 21:00 to 03:00 fails the first test (0300 against 2200) and passes the second.
    r += QStringLiteral(") AND ((") + te + QStringLiteral(">=") + lligarText(q, n, textMinut(s));
    r += QStringLiteral(") OR (") + te + QStringLiteral("<") + tc + QStringLiteral(")))");
    // The morning part is built only now, after the evening text is complete, so its parameters
    // get the later numbers. It moves the period one day on and asks for a start before the
    // shift's end.
    QString r2 = solapa(1);
    r2 += QStringLiteral(" AND ((") + tc + QStringLiteral("<") + lligarText(q, n, textMinut(f)) + QStringLiteral("))");
    return QStringLiteral("(") + r + QStringLiteral(") OR (") + r2 + QStringLiteral(")");
}

// ---- the panel's operations ---------------------------------------------------------------

QString TTaulaDates::CriterisTemps(TConsulta& q, const std::function<void(const QString&)>& afegir) const {
    QStringList textos, condicions;
    int n = 0;
    for (int fila = 1; fila <= NombreFiles(); ++fila) {
        // Index 0, the first operator of the list, is passed over like no choice at all.
        if (IndexOperador(fila) <= 0) continue;
        const TCBas* d = DefinicioFila(fila);
        const QString c = d->CmpCol.trimmed();
        const QStringList parts = d->CmpT01.split(QLatin1Char(','));
        const QString fi = d->CmpN01 == 3 ? parts.value(0).trimmed() : QString();
        const QString f = (d->CmpN01 == 3 ? parts.value(1) : d->CmpT01).trimmed();
        const QString op = CodiOperador(fila);
        QString condicio;
        if (op == QLatin1String("NU")) {
            textos << c + QStringLiteral("=0");
            condicio = QStringLiteral("(") + c + QStringLiteral(" IS NULL)");
            // The flag column counts along with the date: a flag of 0 makes the field empty
            // whatever the date holds, and NN asks for both a date and a flag other than 0.
            if (!f.isEmpty()) condicio = QStringLiteral("(") + condicio + QStringLiteral(" OR (") + f + QStringLiteral("=0))");
        } else if (op == QLatin1String("NN")) {
            textos << c + QStringLiteral("=1");
            condicio = QStringLiteral("(") + c + QStringLiteral(" IS NOT NULL)");
            if (!f.isEmpty()) condicio = QStringLiteral("(") + condicio + QStringLiteral(" AND (") + f + QStringLiteral("<>0))");
        } else {
            // A row with an operator but no value adds nothing; ValidarTaulaDates is what reports
            // it to the user.
            if (IndexValor(fila) < 0) continue;
            const TPeriodeDates p = ResoldrePeriode(fila, op, CodiValor(fila));
            textos << c + QLatin1Char('=') + TextPeriode(p);
            const bool negat = esCodi(op, {"NE", "NI"});
            condicio = fi.isEmpty() ? CondicioEntreDates(q, q.TipusBD(), n, c, p, negat, Torn(fila))
                                    : CondicioSolapament(q, q.TipusBD(), n, c, fi, p, Torn(fila));
            if (!f.isEmpty()) condicio = QStringLiteral("(") + condicio + QStringLiteral(" AND (") + f + QStringLiteral(" IN (1, 3)))");
        }
        condicions << condicio;
    }
    if (!condicions.isEmpty() && afegir) afegir(condicions.join(QStringLiteral(" AND ")));
    return textos.join(QLatin1Char('#'));
}

bool TTaulaDates::HiHaCriterisTemps() const {
    // The operator cell is enough to look at, since a row edited in the grid loses its other cells
    // along with its operator.
    for (int fila = 1; fila <= NombreFiles(); ++fila)
        if (!graella_->cell(ColOperador, fila).isEmpty()) return true;
    return false;
}

void TTaulaDates::NetejarTaulaDates() {
    // The field column is left out, because it holds the row's title and definition id.
    for (int fila = 1; fila <= NombreFiles(); ++fila)
        buidarColumnes(fila, {ColOperador, ColValor, ColDataDe, ColHoraDe, ColDataFins, ColHoraFins, ColHoraDia, ColTorn});
}

// Returns the first cell at fault with the literal to show, or nothing when the rows pass. It is
// not a pure check: a to date may be moved on by one day in the grid.
std::optional<TTaulaDates::TFallada> TTaulaDates::ValidarTaulaDates() {
    for (int fila = 1; fila <= NombreFiles(); ++fila) {
        const QString op = CodiOperador(fila), valor = CodiValor(fila);
        TDateTime de = 0, h = 0;
        // Explicit dates need a readable from date; its time may be blank but not wrong.
        if (valor == QLatin1String("@")) {
            if (!LlegirData(graella_->cell(ColDataDe, fila), de)) return TFallada{ColDataDe, fila, 31001};
            const QString hora = graella_->cell(ColHoraDe, fila);
            if (!hora.trimmed().isEmpty()) {
                if (!LlegirHora(hora, h)) return TFallada{ColHoraDe, fila, 31001};
                de += h;
            }
        }
        if (IndexOperador(fila) >= 0 && !esCodi(op, {"XX", "NU", "NN"}) && IndexValor(fila) < 0)
            return TFallada{ColValor, fila, 31001};
        if (!esCodi(op, {"EN", "NE"})) continue;
        // Within or outside a period needs its end: an empty to date is
        // before any from date.
        const QString textFins = graella_->cell(ColDataFins, fila);
        if (textFins.trimmed().isEmpty()) return TFallada{ColDataFins, fila, 11013};
        TDateTime fins = 0;
        if (!LlegirData(textFins, fins)) return TFallada{ColDataFins, fila, 31001};
        const QString horaFins = graella_->cell(ColHoraFins, fila);
        if (!horaFins.trimmed().isEmpty()) {
            if (!LlegirHora(horaFins, h)) return TFallada{ColHoraFins, fila, 31001};
            // A to time before the from time on the same day ends on the next day.
            if (de > fins + h) {
                // From 05/03 22:00 to 05/03 06:00 is taken as ending on 06/03, and the cell is
                // rewritten so that the search uses that date. A from date beyond the start of
                // that next day cannot be put right in this way and is refused.
                const TDateTime seguent = std::floor(fins) + 1;
                if (de > seguent) return TFallada{ColDataFins, fila, 11013};
                graella_->setCell(ColDataFins, fila, TextData(seguent));
                fins = seguent;
            } else {
                fins += h;
            }
        }
        if (de > fins) return TFallada{ColDataFins, fila, 11013};
    }
    return std::nullopt;
}

// ---- presets ------------------------------------------------------------------------------

QList<THorariTorn> TTaulaDates::TornsFila(int fila) const {
    QList<THorariTorn> r;
    const TGrups* g = quadrant().Grups();
    if (!g || IndexOperador(fila) <= 0 || IndexValor(fila) < 0) return r;
    const TPeriodeDates p = ResoldrePeriode(fila, CodiOperador(fila), CodiValor(fila));
    for (const auto& [nom, torn] : g->TornsActius(std::floor(p.de), std::floor(p.fins)))
        if (torn) r << THorariTorn{nom, torn->HoraInici(), torn->HoraFi()};
    return r;
}

// Fills the rows of a definition from a saved text of words separated by spaces: operator, value,
// from date and to date by position, with C= and T= words in between that do not count as
// positions. The cells are set directly, without the clearing done by the Triar methods, so
// whatever the text does not mention stays as it was.
void TTaulaDates::AplicarCriteriTemps(int idDefinicio, const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int fila = 1; fila <= NombreFiles(); ++fila) {
        if (DefinicioFila(fila)->CmpId != idDefinicio) continue;
        int posicio = 0;
        for (const QString& part : parts) {
            if (part.startsWith(QLatin1String("C="), Qt::CaseInsensitive)) {
                const QString h = part.mid(2);
                TDateTime x = 0;
                // C= takes four digits, as in C=0830. Midnight is ignored, so C=0000 leaves the
                // cell unchanged.
                if (h.size() == 4 && LlegirHora(h.left(2) + u':' + h.mid(2), x) && minutDia(x) != 0)
                    graella_->setCell(ColHoraDia, fila, TextHora(x));
                continue;
            }
            if (part.startsWith(QLatin1String("T="), Qt::CaseInsensitive)) {
                const QString alt = part.mid(2);
                const TGrups* g = quadrant().Grups();
                // Words are applied from left to right, so T= works only after the operator, the
                // value and any dates it depends on. Earlier in the text it finds no operator or
                // value and is skipped.
                if (!g || IndexOperador(fila) <= 0 || IndexValor(fila) < 0) continue;
                const TPeriodeDates p = ResoldrePeriode(fila, CodiOperador(fila), CodiValor(fila));
                for (const auto& [nom, torn] : g->TornsActius(std::floor(p.de), std::floor(p.fins)))
                    if (torn && torn->TorAlt == alt) {
                        graella_->setCell(ColTorn, fila, nom);
                        graella_->setObjecte(ColTorn, fila, QVariant::fromValue(THorariTorn{nom, torn->HoraInici(), torn->HoraFi()}));
                        break;
                    }
                continue;
            }
            ++posicio;
            if (posicio == 1) posarIndex(ColOperador, fila, indexPerAlt(operadors_, part), operadors_);
            else if (posicio == 2) posarIndex(ColValor, fila, indexPerAlt(valors_, part), valors_);
            else if (posicio == 3 || posicio == 4) {
                // The first eight characters are the date, and characters 9 to 12, when present,
                // are hours and minutes. An unreadable date is skipped but still uses up its
                // position, so the next word is read as the to date.
                const TDateTime dia = part.size() >= 8 ? TextADataHora(part.left(8)) : 0;
                if (dia == 0) continue;
                graella_->setCell(posicio == 3 ? ColDataDe : ColDataFins, fila, TextData(dia));
                if (part.size() >= 12) {
                    TDateTime h = 0;
                    if (LlegirHora(part.mid(8, 2) + u':' + part.mid(10, 2), h))
                        graella_->setCell(posicio == 3 ? ColHoraDe : ColHoraFins, fila, TextHora(h));
                }
            }
        }
    }
}

void TTaulaDates::AjustarDataModifDe(QChar lletra) {
    // The row is recognised by class and control name, whatever the case; without such a row
    // nothing changes.
    int fila = -1;
    for (int i = 1; i <= NombreFiles(); ++i) {
        const TCBas* d = DefinicioFila(i);
        if (d->CmpCla.trimmed().compare(QLatin1String("TPanelForm0"), Qt::CaseInsensitive) == 0 &&
            d->CmpCtr.compare(QLatin1String("DataModifDe"), Qt::CaseInsensitive) == 0) {
            fila = i;
            break;
        }
    }
    if (fila < 0) return;
    // GI with "@" means from an explicit date on, so only the from date is left to fill in.
    posarIndex(ColOperador, fila, indexPerAlt(operadors_, QStringLiteral("GI")), operadors_);
    posarIndex(ColValor, fila, indexPerAlt(valors_, QStringLiteral("@")), valors_);
    const QDate avui = aQDate(std::floor(DataHoraActual()));
    QDate de;
    // The letter sets how far back to go: A today, H yesterday, S seven days, M a month, Y a year.
    // Qt shortens a day the target month lacks, so M on 31 March gives the last day of February.
    // Another letter leaves the date cell as it is.
    switch (lletra.toUpper().unicode()) {
        case 'A': de = avui; break;
        case 'H': de = avui.addDays(-1); break;
        case 'M': de = avui.addMonths(-1); break;
        case 'S': de = avui.addDays(-7); break;
        case 'Y': de = avui.addYears(-1); break;
        default: return;
    }
    graella_->setCell(ColDataDe, fila, TextData(DataHora(de)));
}

// ---- the panel's date criteria ------------------------------------------------------------

void TPanelForm0::PrepararTaulaDates() {
    QList<TCBas*> definicions;
    if (const TCmp* cmp = marc().cmp.get()) {
        const QString classe = QString::fromLatin1(metaObject()->className());
        definicions = cmp->DefinicionsClasse(classe, -1);
        // A derived panel shows its own date fields first and then those of TPanelForm0. The test
        // keeps a plain TPanelForm0 from listing its fields twice.
        if (classe.compare(QLatin1String("TPanelForm0"), Qt::CaseInsensitive) != 0)
            definicions += cmp->DefinicionsClasse(QStringLiteral("TPanelForm0"), -1);
    }
    taulaDates_->PrepararTaulaDates(definicions);
    if (const int i = LlibreRecerca->indexOf(FullTemps); i >= 0) LlibreRecerca->setTabText(i, TextLiteral(90041));
}

QString TPanelForm0::CriterisTemps() {
    // The values are bound to the panel's own query, the one its other criteria belong to, and the
    // joined condition is added as one criterion.
    return taulaDates_->CriterisTemps(Consulta(), [this](const QString& c) { AfegirCriteri(c); });
}

bool TPanelForm0::HiHaCriterisTemps() { return taulaDates_->HiHaCriterisTemps(); }

void TPanelForm0::NetejarTaulaDates() { taulaDates_->NetejarTaulaDates(); }

bool TPanelForm0::ValidarTaulaDates() {
    const auto fallada = taulaDates_->ValidarTaulaDates();
    if (!fallada) return true;
    QApplication::beep();
    // The page is brought to the front before the cell is selected, so the user sees the cell the
    // message is about. setCurrentCell takes the row first, unlike the table's own methods.
    LlibreRecerca->setCurrentWidget(FullTemps);
    taulaDates_->Graella()->setCurrentCell(fallada->fila, fallada->col);
    marc().ui().missatge(TextLiteral(fallada->literal));
    return false;
}

TPeriodeDates TPanelForm0::ResoldrePeriode(int fila, const QString& operador, const QString& valor) const {
    return taulaDates_->ResoldrePeriode(fila, operador, valor);
}

void TPanelForm0::AplicarCriteriTemps(int idDefinicio, const QString& text) {
    taulaDates_->AplicarCriteriTemps(idDefinicio, text);
}

void AjustarDataModifDe(TPanelForm0* panel, QChar lletra) {
    // Does nothing for a null panel or one without a date table.
    if (panel && panel->TaulaDatesPanel()) panel->TaulaDatesPanel()->AjustarDataModifDe(lletra);
}
