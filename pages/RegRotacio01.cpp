/*
 * Shows a rotation as a grid of days, 28 to a line, lets the user paint shifts on those days and
 * stores the result. The painted days live in the page's own rotacio_; ConstruirGraella lays out
 * the grid from mode_, dataRef_, primerDia_ and a day count, and the delegate paints the shift
 * cells straight from rotacio_. The length field drives diesGraella_ alone, so grid and painted
 * days can differ in length until DesarRegistre cuts or extends the days. A save writes the
 * record, then the composed day text, and a confirmed commit puts a fresh copy into the roster
 * model. Loading must choose the module before copying the model's days, because choosing it
 * empties them.
 */
#include "pages/RegRotacio01.h"

#include "common/Consulta.h"
#include "common/DataHora.h"
#include "common/TextNumeros.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Control.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "controls/Llistes.h"
#include "controls/ValorsControls.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/EstructModuls.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/RellotgeServidor.h"
#include "data/Transaccio.h"
#include "pages/NomLiteral.h"
#include "records/DetallRegistre.h"
#include "records/RegExt.h"
#include "roster/Grups.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <limits>

#include "ui_RegRotacio01.h"

namespace {

constexpr int DiesMaxims = 366;
// 53: the weeks that hold 366 days; 53 weeks keep the model's 366 days.
constexpr int SetmanesMaximes = (DiesMaxims + 6) / 7;
// A multiple of 7, so a column falls on the same weekday in every line; CapDeSetmana depends on
// this when it shades by column alone.
constexpr int ColumnesLinia = 28;
// LitGener and LitDilluns start runs of consecutive literals: the twelve months are read as
// LitGener + 0 to 11, and the weekdays as LitDilluns + 0 to 6, Monday first.
constexpr int LitNom = 9014, LitDur = 29883, LitDis = 29911, LitOcup = 29472, LitRef = 29888, LitData = 9013,
              LitDobleTorn = 30376, LitTorn = 30377, LitDurNul = 29885, LitGener = 19004,
              LitDilluns = 28741;

// A whole number typed. One of more digits than a whole number holds is a
// length beyond every bound (the largest, or the smallest, whole number),
// which the bounds bring down as any other, never no number.
bool esNombre(const QString& text, int* valor = nullptr) {
    bool ok = false;
    int v = EnterEscrit(text, &ok);
    if (!ok) {
        const QString t = MenysComuns(text).trimmed();
        const bool signe = t.startsWith(u'-') || t.startsWith(u'+');
        ok = NomesDigits(t.mid(signe ? 1 : 0));
        if (ok) v = t.startsWith(u'-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    // A text that is no number gives 0, so callers that ignore the result still get a defined
    // value: DiesDe turns it into its default and ComprovarDades refuses it.
    if (valor) *valor = ok ? v : 0;
    return ok;
}

}  // namespace

// The constructor fills this struct by position, so its list must keep the order of these fields.
// Two fields of the same type swapped here would still compile and would exchange two controls.
struct TRegRotacio01::Controls {
    TEdit *EditNom, *EditDur, *EditLit;
    TComboBox *ComboUniDur, *ComboRotMod, *ComboTor, *ComboDia, *ComboCar, *ComboGru, *ComboQmi;
    TPanel *PanelRotMod, *PanelTor, *PanelCar, *PanelGru, *PanelQmi, *PanelSep, *PanelRef, *PanelDisseny;
    TCheckBox *CBDobleTorn, *CBRef;
    TButton *BotoOcup, *BotoLit;
    TLabel *EtiqNom, *EtiqDur, *EtiqDis, *EtiqData, *EtiqTor;
    TDateTimePicker* DataRef;
    TAdvStringGrid* Graella;
};

// Draws a shift cell: the day's shifts in equal bands, each in its shift's
// colour with its abbreviation, the font shrunk until it fits.
class TRegRotacio01::DelegatTorns : public QStyledItemDelegate {
public:
    // The page is the delegate's parent and so deletes it; the grid does not take ownership of an
    // item delegate.
    explicit DelegatTorns(TRegRotacio01* pagina) : QStyledItemDelegate(pagina), p_(pagina) {}
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcio, const QModelIndex& index) const override {
        const int mode = p_->mode_;
        // Cells other than shift cells keep the standard drawing, with the text and background
        // that ConstruirGraella and PintarGraella gave their items. A shift cell has no text of
        // its own, so a change in rotacio_ needs a repaint and no rebuild.
        const TipusCella tipus = TipusDeCella(index.column(), index.row(), mode, p_->diesGraella_);
        if (tipus != TipusCella::Torn) {
            QStyledItemDelegate::paint(pintor, opcio, index);
            return;
        }
        const QRect r = opcio.rect;
        pintor->save();
        pintor->fillRect(r, Qt::white);
        // A null or empty day leaves the cell plain white, which is how a free day shows.
        const QList<int>* dia = p_->rotacio_->Dia(DiaCella(index.column(), index.row(), mode));
        TGrups* grups = marc().grups;
        if (dia && !dia->isEmpty() && p_->rotacio_->RotMod == ModulTorns && grups) {
            QList<const TTorn*> torns;
            for (int id : *dia)
                if (const TTorn* t = grups->Torn(id)) torns << t;
            // The bands are counted from the day's ids, not from the shifts found. With three ids
            // of which one is unknown to the model, two bands are painted and the last third stays
            // white.
            const int bandes = std::max(1, int(dia->size()));
            const int alt = r.height() / bandes;
            for (int i = 0; i < torns.size(); ++i) {
                const TTorn* t = torns[i];
                // The last band takes the pixels that the division leaves over: a cell 25 high
                // with three shifts gets bands of 8, 8 and 9, so no white strip remains at the
                // bottom.
                const QRect banda(r.left(), r.top() + i * alt, r.width(), i == bandes - 1 ? r.bottom() - (r.top() + i * alt) + 1 : alt);
                pintor->fillRect(banda, t->TorCol == 0 ? QColor(Qt::white) : aQColor(t->TorCol));
                QFont lletra = pintor->font();
                // The size starts at 10 again for each band, since the painter still holds the
                // font shrunk for the band before. It goes down to 3 at the least; an abbreviation
                // too wide even then is drawn as it is.
                int mida = 10;
                lletra.setPointSize(mida);
                while (mida >= 4 && QFontMetrics(lletra).horizontalAdvance(t->TorAlt) > r.width() - 6)
                    lletra.setPointSize(--mida);
                pintor->setFont(lletra);
                pintor->setPen(Qt::black);
                pintor->drawText(banda, Qt::AlignCenter, t->TorAlt);
            }
        }
        pintor->restore();
    }

private:
    TRegRotacio01* p_;
};

// Only builds and wires the controls and creates the working rotation; texts and starting values
// come in PrepararControls.
TRegRotacio01::TRegRotacio01(QWidget* pare) : TReg(pare), c_(std::make_unique<Controls>()) {
    auto* disseny = new QWidget;
    Ui::RegRotacio01 ui;
    ui.setupUi(disseny);
    *c_ = Controls{ui.EditNom,     ui.EditDur,     ui.EditLit,      ui.ComboUniDur, ui.ComboRotMod, ui.ComboTor,
                   ui.ComboDia,    ui.ComboCar,    ui.ComboGru,     ui.ComboQmi,    ui.PanelRotMod, ui.PanelTor,
                   ui.PanelCar,    ui.PanelGru,    ui.PanelQmi,     ui.PanelSep,    ui.PanelRef,    ui.PanelDisseny,
                   ui.CBDobleTorn, ui.CBRef,       ui.BotoOcup,     ui.BotoLit,     ui.EtiqNom,     ui.EtiqDur,
                   ui.EtiqDis,     ui.EtiqData,    ui.EtiqTor,      ui.DataRef,     ui.Graella};
    InstallarDisseny(disseny);
    // The page's own handlers, before the binding gives the controls its own.
    Controls& c = *c_;
    c.EditDur->Events.alSortir = [this](QWidget*) { EditDurExit(); };
    c.ComboUniDur->Events.alSeleccionar = [this](QWidget*) { ComboUniDurSelect(); };
    // Leaving the unit also runs the length check, because a new unit can put the same number out
    // of range: 100 is a valid length in days, but in weeks it comes down to 53.
    c.ComboUniDur->Events.alSortir = [this](QWidget*) { EditDurExit(); };
    c.ComboUniDur->Events.alTecla = [](QWidget*, QKeyEvent*) { return false; };
    c.ComboRotMod->Events.alSeleccionar = [this](QWidget*) { ComboRotModSelect(); };
    c.ComboTor->Events.alSeleccionar = [this](QWidget*) { ComboTorSelect(); };
    c.ComboTor->Events.alTecla = [](QWidget*, QKeyEvent*) { return false; };
    c.ComboGru->Events.alDesplegar = [](QWidget*) {};
    c.CBRef->Events.alClicar = [this](QWidget*) { CBRefClick(); };
    c.ComboDia->Events.alSeleccionar = [this](QWidget*) { ComboDiaSelect(); };
    c.DataRef->Events.alCanviar = [this](QWidget*) { DataRefChange(); };
    // A click, or a key in a blank picker, formats the date and calls DataRefChange directly
    // instead of waiting for the picker to report a change of value.
    c.DataRef->Events.alClicar = [this](QWidget*) {
        FormatDataHora(c_->DataRef);
        DataRefChange();
    };
    c.DataRef->Events.alTecla = [this](QWidget*, QKeyEvent*) {
        if (c_->DataRef->enBlanc()) {
            FormatDataHora(c_->DataRef);
            DataRefChange();
        }
        return false;
    };
    c.EditNom->Events.alCanviar = [this](QWidget*) { EditNomChange(); };
    c.EditLit->Events.alSortir = [this](QWidget*) { EditLitExit(); };
    c.BotoLit->Events.alClicar = [this](QWidget*) { BotoLitClick(); };
    c.BotoOcup->Events.alClicar = [](QWidget*) {};
    connect(c.Graella, &QTableWidget::cellClicked, this, [this](int fila, int col) { GraellaClickCell(fila, col); });
    c.Graella->setItemDelegate(new DelegatTorns(this));
    c.Graella->setTextElideMode(Qt::ElideNone);
    c.Graella->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cells take the sizes the page gives them, not the least the
    // hidden headers would ask.
    c.Graella->horizontalHeader()->setMinimumSectionSize(1);
    c.Graella->verticalHeader()->setMinimumSectionSize(1);
    // The grid's resize events reach eventFilter, which fits the cells to the new size.
    c.Graella->installEventFilter(this);

    TGrups* grups = marc().grups;
    // The page works on a rotation of its own, never on the model's, so an abandoned edit leaves
    // the roster untouched. Without a roster model it is still created, with null lists, and the
    // rest of the page can use rotacio_ without testing it.
    rotacio_ = std::make_unique<TRotacio>(grups ? grups->Torns() : nullptr, grups ? grups->Lit() : nullptr,
                                          grups ? grups->Servei() : nullptr);
    rotacio_->RotMod = ModulTorns;
}

// Defined here, where Controls is a complete type, as the unique_ptr that holds it needs in order
// to delete it.
TRegRotacio01::~TRegRotacio01() = default;

// ---------------------------------------------------------------- creation

void TRegRotacio01::PrepararControls() {
    TReg::PrepararControls();
    Controls& c = *c_;
    c.EtiqNom->setText(TextLiteral(LitNom));
    c.EtiqDur->setText(TextLiteral(LitDur));
    c.EtiqDis->setText(TextLiteral(LitDis));
    c.BotoOcup->setText(TextLiteral(LitOcup));
    c.BotoOcup->setVisible(false);
    c.CBRef->setText(TextLiteral(LitRef));
    c.CBRef->setChecked(false);
    c.EtiqData->setText(TextLiteral(LitData));
    c.CBDobleTorn->setText(TextLiteral(LitDobleTorn));
    c.CBDobleTorn->setVisible(false);
    c.PanelRef->setVisible(false);
    c.Graella->setEnabled(false);
    // No fixed rows or columns: the day calculations count cells from row 0 and column 0.
    c.Graella->setFixedRows(0);
    c.Graella->setFixedCols(0);
    c.Graella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.Graella->setSelectionMode(QAbstractItemView::NoSelection);
    // Module 3105 alone: the panel stays hidden.
    c.ComboRotMod->clear();
    const TModul* m = marc().estructModuls ? marc().estructModuls->Modul(ModulTorns) : nullptr;
    c.ComboRotMod->addItem(m ? m->StrNom : QString::number(ModulTorns));
    c.ComboRotMod->setItemData(0, ModulTorns, RolsControl::Objecte);
    c.ComboRotMod->setCurrentIndex(0);
    c.PanelRotMod->setVisible(c.ComboRotMod->count() > 1);
    // DiesDe takes any unit other than "D" as weeks, so units it cannot convert must not be on
    // offer.
    for (const char* u : {"M", "T", "A", "W"}) treureElementPerAlt(c.ComboUniDur, QLatin1String(u));
    c.PanelCar->setVisible(false);
    c.PanelGru->setVisible(false);
    c.PanelQmi->setVisible(false);
    // mode_ is the number of grid rows that a line of days takes. 2 is day number and shifts; 4 is
    // month, weekday, day of the month and shifts, and goes with a reference date.
    mode_ = 2;
    dataRef_ = QDate();
    mesos_.clear();
    for (int i = 0; i < 12; ++i) mesos_ << TextLiteral(LitGener + i);
    c.PanelDisseny->setVisible(false);
    // The grid is never too narrow for a line of days whose texts show
    // whole beside its scroll bar.
    c.Graella->setMinimumWidth(ColumnesLinia * CellaMinima().width() + 2 * c.Graella->frameWidth() +
                               c.Graella->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, c.Graella));
}

// ---------------------------------------------------------------- length and cells

int TRegRotacio01::DiesDe(const QString& nombre, const QString& unitat) {
    // Turns the typed length into days, from 1 to 366. "3" weeks gives 21, "60" weeks is held at
    // 53, makes 371 and comes down to 366, and "400" days gives 366. Zero, negative, empty or
    // unreadable text gives 28, so a caller that must refuse such a length has to test the text
    // itself, as ComprovarDades does.
    int n = 0;
    esNombre(nombre, &n);
    const bool dies = unitat == QLatin1String("D");
    // The weeks are bounded before the multiplication, since esNombre can return the largest whole
    // number and seven times that would overflow.
    if (!dies) n = std::clamp(n, 0, SetmanesMaximes) * 7;
    if (n <= 0) return 28;
    return std::min(n, DiesMaxims);
}

// Other lengths round down to whole weeks: 30 days gives 4 and 364 gives 52, while 365 and 366
// give 53.
int TRegRotacio01::SetmanesDeDies(int dies) {
    // The days past 52 whole weeks are those of 53 weeks, which the length
    // brought down to 366: they show as the 53 weeks that give them again.
    return dies > DiesMaxims - DiesMaxims % 7 ? SetmanesMaximes : dies / 7;
}

int TRegRotacio01::Dies() const { return DiesDe(c_->EditDur->text(), altElement(c_->ComboUniDur)); }

// The last row of each group of mode rows holds the shifts. With mode 4, row 6 has remainder 2 and
// is a day of the month, and row 7 has remainder 3 and is a shift row. Cells after the last day
// are Fora in all their rows: with 40 days, the second line ends at column 11.
TRegRotacio01::TipusCella TRegRotacio01::TipusDeCella(int columna, int fila, int mode, int dies) {
    if (DiaCella(columna, fila, mode) > dies) return TipusCella::Fora;
    const int r = fila % mode;
    if (r == mode - 1) return TipusCella::Torn;
    if (mode == 2) return TipusCella::NumeroDia;
    return r == 0 ? TipusCella::Mes : r == 1 ? TipusCella::DiaSetmana : TipusCella::DiaMes;
}

bool TRegRotacio01::CapDeSetmana(int columna, int mode, int primerDia, const QDate& data) {
    // With real dates the weekday comes from the date. Without them it comes from the column and
    // the first weekday: when primerDia is 3 (Wednesday), columns 3 and 4 give 5 and 6, Saturday
    // and Sunday.
    if (mode == 4) return data.isValid() && data.dayOfWeek() > 5;
    const int d = (columna + primerDia - 1) % 7;
    return d == 5 || d == 6;
}

// Rebuilds the whole grid for n days and makes n the grid's length. It reads mode_, dataRef_ and
// primerDia_, so a handler that changes one of these for the new layout sets it first. The painted
// days in rotacio_ are not touched.
void TRegRotacio01::ConstruirGraella(int n) {
    TAdvStringGrid* g = c_->Graella;
    QSignalBlocker bloqueig(g);
    // Month names leave merged cells behind, and these must go before the new layout, where they
    // would cover other cells.
    g->clearSpans();
    g->clear();
    n = std::max(n, 1);
    diesGraella_ = n;
    g->setColumnCount(std::min(n, ColumnesLinia));
    // A started line counts as a whole one: 28 days give one line, 29 give two, which is 4 rows in
    // mode 2 and 8 in mode 4.
    g->setRowCount(((n - 1) / ColumnesLinia + 1) * mode_);
    for (int i = 1; i <= n; ++i) {
        const int col = (i - 1) % ColumnesLinia;
        const int fila = (i - 1) / ColumnesLinia * mode_;
        if (mode_ == 2) {
            g->setCell(col, fila, QString::number(i));
            continue;
        }
        // Day 1 is the reference date itself.
        const QDate d = dataRef_.addDays(i - 1);
        if (col == 0 || d.day() == 1) {
            // The month's name over its days within the line.
            g->setCell(col, fila, mesos_.value(d.month() - 1));
            // The name spans up to the nearest of three ends: the line, the month, the rotation.
            // Starting on the 20th of a 31-day month, the first name covers 12 columns. The next
            // month starts at column 12 with 16 columns left, but in a rotation of 14 days its
            // name covers just 2.
            const int resta = std::min(ColumnesLinia - col, d.daysInMonth() - d.day() + 1);
            const int ample = std::min(resta, n - i + 1);
            if (ample > 1) g->mergeCells(col, fila, ample, 1);
        }
        g->setCell(col, fila + 1, TextLiteral(LitDilluns + d.dayOfWeek() - 1).left(3));
        g->setObjecte(col, fila + 1, d);
        g->setCell(col, fila + 2, QString::number(d.day()));
        g->setObjecte(col, fila + 2, d);
    }
    PintarGraella();
    GraellaResize();
}

// Sets the colours of every cell except the shift cells, whose background the delegate paints. It
// needs diesGraella_, mode_ and dataRef_ to match the grid as built.
void TRegRotacio01::PintarGraella() {
    TAdvStringGrid* g = c_->Graella;
    const int dies = diesGraella_;
    const QDate primer = dataRef_;
    for (int f = 0; f < g->rowCount(); ++f)
        for (int col = 0; col < g->columnCount(); ++col) {
            const int dia = DiaCella(col, f, mode_);
            const TipusCella t = TipusDeCella(col, f, mode_, dies);
            QTableWidgetItem* it = g->item(f, col);
            // Cells that were given no text, such as shift cells and those under a merged month
            // name, have no item yet, and one is needed to carry the colours.
            if (!it) {
                g->setCell(col, f, QString());
                it = g->item(f, col);
            }
            it->setTextAlignment(Qt::AlignCenter);
            it->setForeground(Qt::black);
            switch (t) {
            case TipusCella::Fora: it->setBackground(aQColor(Colors::clBtnFace)); break;
            case TipusCella::Torn: break;
            case TipusCella::Mes: {
                const QDate d = primer.addDays(dia - 1);
                int distancia = (d.month() - primer.month());
                // Months alternate between two colours by their distance from the first one. The
                // 12 carries the count over the year's end: from November, December is 1 and
                // January is 1 - 11 + 12 = 2, so it has November's colour again.
                if (distancia < 0) distancia += 12;
                it->setBackground(aQColor(distancia % 2 ? 49407 : 33023));
                break;
            }
            default: {
                // In mode 2 there is no date to pass, and CapDeSetmana goes by column and
                // primerDia_.
                const QDate d = mode_ == 4 ? primer.addDays(dia - 1) : QDate();
                if (CapDeSetmana(col, mode_, primerDia_, d)) {
                    it->setBackground(QColor(160, 160, 160));
                    it->setForeground(Qt::red);
                } else {
                    it->setBackground(QColor(208, 208, 208));
                }
            }
            }
        }
    g->viewport()->update();
}

// Works out near-square cells that fill the width, unless the height is too short for them. For
// 570 by 200 pixels, 28 columns and 4 rows, with a least size of 20 by 21: the width is 20 with 10
// pixels over, of which 9 go to the first columns, and the row height is 21. The least sizes come
// last and win, so the result can be larger than the space given.
TRegRotacio01::TMidesCelles TRegRotacio01::MidesCelles(int W, int H, int columnes, int files, int ampleMinim,
                                                        int altMinim) {
    TMidesCelles m;
    if (columnes <= 0 || files <= 0) return m;
    int a = W / columnes;
    const int r = H / files - 2;
    int extra = W % columnes - 1;
    int alt = a + 1;
    // When the height is the tighter side, the rows take r and the columns are narrowed to match:
    // 1400 by 100 pixels with 28 columns and 4 rows gives 50 by width but 23 by height, so the
    // cells are 23 by 23 and no column gets an extra pixel.
    if (!(a + 1 < r)) {
        alt = r;
        if (r < a) {
            a = r;
            extra = 0;
        }
    }
    m.ample = std::max(ampleMinim, a);
    // Columns brought up to the least width take no pixel more.
    m.mesAmples = a >= ampleMinim ? std::max(0, extra) : 0;
    m.alt = std::max(altMinim, alt);
    return m;
}

QSize TRegRotacio01::CellaMinima() const {
    const TAdvStringGrid* g = c_->Graella;
    const QFontMetrics fm = g->fontMetrics();
    // The day numbers go up to 366; the weekdays show three letters.
    int text = fm.horizontalAdvance(QString::number(DiesMaxims));
    for (int d = 0; d < 7; ++d) text = std::max(text, fm.horizontalAdvance(TextLiteral(LitDilluns + d).left(3)));
    // The item's text margin on each side, as the grid's delegate leaves it.
    const int marge = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    // The 20 by 21 floor holds for small fonts: a text 12 wide with margins of 3 needs 18 and gets
    // 20.
    return {std::max(20, text + 2 * marge), std::max(21, fm.height() + 2 * marge)};
}

void TRegRotacio01::GraellaResize() {
    TAdvStringGrid* g = c_->Graella;
    const int columnes = g->columnCount(), files = g->rowCount();
    if (columnes <= 0 || files <= 0) return;
    // The columns fill what the grid shows of them: its width less its
    // frame, and less the vertical scroll bar when the rows are higher
    // than the grid (there is no horizontal one); the cells show their
    // texts whole.
    const QSize vista = g->maximumViewportSize(), minima = CellaMinima();
    TMidesCelles m = MidesCelles(vista.width(), g->height(), columnes, files, minima.width(), minima.height());
    // Whether the scroll bar shows depends on the row height, so the sizes are first worked out
    // without it and again, with less width, if the rows turn out too high.
    if (m.alt * files > vista.height())
        m = MidesCelles(vista.width() - g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g), g->height(),
                        columnes, files, minima.width(), minima.height());
    // The spare pixels go one each to the leftmost columns, so the widths differ by one at most.
    for (int col = 0; col < columnes; ++col) g->setColumnWidth(col, m.ample + (col < m.mesAmples ? 1 : 0));
    for (int f = 0; f < files; ++f) g->setRowHeight(f, m.alt);
}

bool TRegRotacio01::eventFilter(QObject* objecte, QEvent* event) {
    // The event is only watched, never consumed: the base still receives it.
    if (objecte == c_->Graella && event->type() == QEvent::Resize) GraellaResize();
    return TReg::eventFilter(objecte, event);
}

// ---------------------------------------------------------------- handlers

void TRegRotacio01::AjustarDies(int n) {
    // The model cuts a rotation; a longer one grows by free days.
    if (rotacio_->NombreDies() < n) rotacio_->PosarDia(0, n, false);
    else rotacio_->Escurcar(n);
}

// Modes 1 and 2 are the editing ones; mode 0 is the view, where ActualitzarEstat disables the
// grid. Without an element nothing is being edited.
bool TRegRotacio01::Editant() const { return Element && (Element->Mode == 1 || Element->Mode == 2); }

// Since the days stay, going from 4 weeks to 2 and back to 4 before saving brings days 15 to 28
// back as they were painted.
void TRegRotacio01::AplicarDurada() {
    // Only the grid changes: the working rotation keeps the days beyond a
    // shorter length until the save cuts it.
    if (Editant() && Dies() != diesGraella_) ConstruirGraella(Dies());
}

void TRegRotacio01::ComboUniDurSelect() {
    if (EnModeEdicio) return;
    // DiesDe reads an empty field as 28 days, so without this test the grid would jump to a length
    // that was not typed.
    if (c_->EditDur->text().isEmpty()) return;
    AplicarDurada();
}

void TRegRotacio01::EditDurExit() {
    if (EnModeEdicio) return;
    const bool dies = altElement(c_->ComboUniDur) == QLatin1String("D");
    // The field left shows a length the grid shows, written as a number is
    // ("007" is 7): nothing typed, or no number (a lone "-"), gives back the
    // length the grid shows; a length beyond the bound is brought down to
    // it, and one below 1 (0, -3) up to 1. A length typed that the field
    // so replaces by another stops a save that ended its edit, with
    // nothing stored: the user sees the length that a save would store.
    // A save under way that finds such a length put in without the field
    // left leaves it to the save's check, which refuses it.
    const QString text = c_->EditDur->text();
    int n = 0;
    const bool nombre = esNombre(text, &n);
    // True for "0", "-3" and "-", which are no usable length. False for "007" and "500", which are
    // merely rewritten as 7 and as the bound, and for an empty field, which gets the grid's length
    // back without stopping a save.
    const bool cap = !text.trimmed().isEmpty() && (!nombre || n < 1);
    if (cap && Desant) return;
    const int mostrat = !nombre ? (dies ? diesGraella_ : SetmanesDeDies(diesGraella_))
                                : std::clamp(n, 1, dies ? DiesMaxims : SetmanesMaximes);
    if (QString::number(mostrat) != text) {
        c_->EditDur->setText(QString::number(mostrat));
        if (cap) AturarDesament();
    }
    AplicarDurada();
}

// Fills the shift list once in the page's life, with the shifts active in the current week. The
// first entry is blank with id 0, and painting with it sets a free day.
void TRegRotacio01::OmplirTorns() {
    if (tornsFets_) return;
    tornsFets_ = true;
    TComboBox* combo = c_->ComboTor;
    combo->clear();
    combo->addItem(QString());
    combo->setItemData(0, 0, RolsControl::Objecte);
    TGrups* grups = marc().grups;
    if (!grups) return;
    const QDate avui = aQDate(DataHoraActual());
    // Qt numbers weekdays from Monday as 1, so this goes back to the week's Monday: on a
    // Wednesday, 1 - 3 is two days back.
    const QDate dilluns = avui.addDays(1 - avui.dayOfWeek());
    auto torns = grups->TornsActius(DataHora(dilluns), DataHora(dilluns.addDays(6)));
    grups->OrdenarTorns(torns);
    for (const auto& [nom, torn] : torns) {
        combo->addItem(nom);
        combo->setItemData(combo->count() - 1, torn->TorId, RolsControl::Objecte);
    }
}

// Ids belong to one module, so a new choice empties the painted days. CarregarRegistre therefore
// calls this before it copies the days in, never after.
void TRegRotacio01::ComboRotModSelect() {
    rotacio_->BuidarDies();
    const int modul = c_->ComboRotMod->currentIndex() >= 0 ? c_->ComboRotMod->objecte(c_->ComboRotMod->currentIndex()).toInt() : ModulTorns;
    rotacio_->RotMod = modul > 0 ? modul : ModulTorns;
    c_->CBDobleTorn->setChecked(false);
    c_->CBDobleTorn->setVisible(false);
    if (rotacio_->RotMod == ModulTorns) {
        OmplirTorns();
        c_->EtiqTor->setText(TextLiteral(LitTorn));
        ComboTorSelect();
        c_->PanelTor->raise();
    }
    c_->Graella->viewport()->update();
}

void TRegRotacio01::ComboTorSelect() {
    const int id = c_->ComboTor->currentIndex() >= 0 ? c_->ComboTor->objecte(c_->ComboTor->currentIndex()).toInt() : 0;
    const TTorn* t = id > 0 && marc().grups ? marc().grups->Torn(id) : nullptr;
    const bool total = t && t->EsDeClasseTotal();
    c_->CBDobleTorn->setVisible(total);
    // GraellaClickCell reads the box even while it is hidden, so a tick left from an earlier shift
    // would still count.
    if (!total) c_->CBDobleTorn->setChecked(false);
}

// Paints the chosen shift on the clicked day. Clicks count only while editing and on shift cells
// within the length; the grid's signal gives the row first, while the cell functions take the
// column first.
void TRegRotacio01::GraellaClickCell(int fila, int columna) {
    if (!Editant() || rotacio_->RotMod != ModulTorns) return;
    if (TipusDeCella(columna, fila, mode_, diesGraella_) != TipusCella::Torn) return;
    const int i = c_->ComboTor->currentIndex();
    const int torn = i >= 0 ? c_->ComboTor->objecte(i).toInt() : 0;
    rotacio_->PosarDia(torn, DiaCella(columna, fila, mode_), c_->CBDobleTorn->isChecked());
    c_->Graella->viewport()->update();
}

// Ticking the box just shows the panel. Unticking drops the reference altogether: no date, Monday
// as first weekday and the two-row layout.
void TRegRotacio01::CBRefClick() {
    c_->PanelRef->setVisible(c_->CBRef->isChecked());
    if (c_->CBRef->isChecked()) return;
    // The page's state is reset before the picker is emptied, so that DataRefChange, should the
    // picker call it, finds mode 2 and no date and does nothing.
    mode_ = 2;
    primerDia_ = 1;
    dataRef_ = QDate();
    c_->ComboDia->setCurrentIndex(0);
    c_->DataRef->setValor(0);
    c_->DataRef->setFormat(QStringLiteral(" "));
    MarcarControlEdicio(c_->ComboDia, !Editant(), false);
    ConstruirGraella(diesGraella_);
}

void TRegRotacio01::ComboDiaSelect() {
    int dia = 0;
    if (!esNombre(altElement(c_->ComboDia), &dia)) dia = 1;
    if (dia == primerDia_) return;
    primerDia_ = dia;
    ConstruirGraella(diesGraella_);
}

// Keeps layout, first weekday and reference date in step with the picker. A first date switches to
// the dated layout, another date moves it, and an emptied picker goes back to numbered days,
// shaded from the weekday last set.
void TRegRotacio01::DataRefChange() {
    const bool te = !c_->DataRef->enBlanc() && c_->DataRef->valor() > 0;
    const QDate d = te ? aQDate(c_->DataRef->valor()) : QDate();
    // The test is on mode_, not on a changed date, so choosing the same date again after emptying
    // the picker still brings the dated layout back.
    if (te && mode_ == 2) {
        mode_ = 4;
        dataRef_ = d;
        ConstruirGraella(diesGraella_);
        primerDia_ = d.dayOfWeek();
        seleccionarPerAlt(c_->ComboDia, QString::number(primerDia_));
        ValorsControlsDinamics(c_->ComboDia, c_->ComboDia->currentText(), c_->ComboDia->currentIndex());
    } else if (te && d != dataRef_) {
        primerDia_ = d.dayOfWeek();
        seleccionarPerAlt(c_->ComboDia, QString::number(primerDia_));
        dataRef_ = d;
        ConstruirGraella(diesGraella_);
    } else if (!te && mode_ == 4) {
        mode_ = 2;
        ConstruirGraella(diesGraella_);
    }
}

void TRegRotacio01::EstatPropi(QMap<QString, QString>& estat) {
    estat.insert(QStringLiteral("rot:mode"), QString::number(mode_));
    estat.insert(QStringLiteral("rot:primerDia"), QString::number(primerDia_));
    estat.insert(QStringLiteral("rot:dataRef"), dataRef_.toString(Qt::ISODate));
    // The days painted, the ones kept beyond a shorter length included: each
    // day's items by id ("L" a free day), with the module they are of.
    QStringList dies;
    for (const QList<int>& dia : rotacio_->Dies()) {
        QStringList items;
        for (int item : dia) items << QString::number(item);
        // A free day needs its "L": empty parts are skipped on reading back, so without it the
        // later days would move forward. Three days holding shifts 12 and 15, nothing, and 12
        // again are written as "12#15.L.12", after the module number and a colon.
        dies << (items.isEmpty() ? QStringLiteral("L") : items.join(QLatin1Char('#')));
    }
    estat.insert(QStringLiteral("rot:dies"), QString::number(rotacio_->RotMod) + QLatin1Char(':') + dies.join(QLatin1Char('.')));
}

// Only puts the values back; the grid is rebuilt later, by DespresDesfer, when all of them are in
// place and their order no longer matters.
void TRegRotacio01::PosarEstatPropi(const QString& clau, const QString& valor) {
    if (clau == QLatin1String("rot:mode")) mode_ = valor.toInt();
    else if (clau == QLatin1String("rot:primerDia")) primerDia_ = valor.toInt();
    else if (clau == QLatin1String("rot:dataRef")) dataRef_ = QDate::fromString(valor, Qt::ISODate);
    else if (clau == QLatin1String("rot:dies")) {
        std::vector<QList<int>> dies;
        for (const QString& dia : valor.section(QLatin1Char(':'), 1).split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
            QList<int> items;
            if (dia != QLatin1String("L"))
                for (const QString& item : dia.split(QLatin1Char('#'), Qt::SkipEmptyParts)) items << item.toInt();
            dies.push_back(items);
        }
        rotacio_->RotMod = valor.section(QLatin1Char(':'), 0, 0).toInt();
        rotacio_->PosarDies(std::move(dies));
    }
}

void TRegRotacio01::DespresDesfer(const QStringList& claus) {
    // A length put back (committed when it was taken) shows as many days:
    // the grid's length follows the committed length, never a text being
    // typed, so it is no item of the state.
    const auto posat = [&](const QWidget* w) { return claus.contains(QStringLiteral("c%1").arg(IndexComponent(w))); };
    // The keys name controls by their component index. If neither the length nor its unit was put
    // back, the grid keeps its present length.
    if (Editant() && (posat(c_->EditDur) || posat(c_->ComboUniDur))) diesGraella_ = Dies();
    ConstruirGraella(diesGraella_);
    TReg::DespresDesfer(claus);
}

void TRegRotacio01::DataEsborrada(int index) {
    // The base goes first, and the picker is then read as that call leaves it.
    TReg::DataEsborrada(index);
    if (!c_->DataRef->enBlanc() && c_->DataRef->valor() > 0) {
        mode_ = 4;
    } else {
        mode_ = 2;
        dataRef_ = QDate();
        MarcarControlEdicio(c_->ComboDia, false, false);
        // Without a date the first weekday is free to choose again; with one it follows the date.
        c_->ComboDia->setEnabled(true);
    }
    ConstruirGraella(diesGraella_);
}

void TRegRotacio01::EditNomChange() {
    // A name typed by hand no longer goes with the literal number, so the number is cleared.
    // guarda_, which is handed to the literal helpers, holds this off while set, so that a name
    // they write need not wipe the number it came from.
    if (Editant() && !guarda_ && !EnModeEdicio) c_->EditLit->clear();
}

void TRegRotacio01::EditLitExit() {
    NomDeLiteral(c_->EditLit, c_->EditNom, guarda_);
    ActualitzarEstat();
}

void TRegRotacio01::BotoLitClick() {
    TriarLiteral(*this, c_->EditLit, c_->EditNom, guarda_);
    ActualitzarEstat();
}

// ---------------------------------------------------------------- operations

void TRegRotacio01::CarregarRegistre() {
    TReg::CarregarRegistre();
    Controls& c = *c_;
    if (!Element) return;
    // New records and multiple editing have no single stored row to read, so they start from one
    // week, Monday first, with free days.
    if (Element->RegId < 1 || ModeMultiple) {
        // A copy keeps what the card shows: the source's length and unit,
        // its first weekday and reference date, its module and its days.
        if (!(Hoste && Hoste->Copiant && !ModeMultiple)) {
            rotacio_->BuidarDies();
            c.EditDur->setText(QStringLiteral("1"));
            seleccionarPerAlt(c.ComboUniDur, QStringLiteral("S"));
            seleccionarPerAlt(c.ComboDia, QStringLiteral("1"));
            primerDia_ = 1;
            c.ComboRotMod->setCurrentIndex(0);
            ComboRotModSelect();
            // Comes after ComboRotModSelect, which empties the days; here they are filled up to
            // the 7 that "1" week gives.
            AjustarDies(Dies());
        }
        ConstruirGraella(Dies());
        if (!ModeMultiple) FinalitzarCarrega();
        ActualitzarEstat();
        return;
    }
    TConsulta* q = ObrirFilaRegistre();
    if (!q) return;
    TResultat* r = q->Resultat();
    OmplirCampConsulta(q, QStringLiteral("EditNom"));
    OmplirCampConsulta(q, QStringLiteral("ComboDia"));
    // esNombre writes 0 into primerDia_ when it fails, so the fallback to Monday must follow it.
    if (!esNombre(altElement(c.ComboDia), &primerDia_)) primerDia_ = 1;
    c.CBRef->setChecked(primerDia_ > 1);
    // Back to the undated state before the picker is filled, so that no date of the record shown
    // before takes part in DataRefChange.
    mode_ = 2;
    dataRef_ = QDate();
    OmplirCampConsulta(q, QStringLiteral("DataRef"));
    if (!c.DataRef->enBlanc() && c.DataRef->valor() > 0) {
        c.CBRef->setChecked(true);
        DataRefChange();
    }
    c.PanelRef->setVisible(c.CBRef->isChecked());
    OmplirCampConsulta(q, QStringLiteral("ComboUniDur"));
    const QString unitat = altElement(c.ComboUniDur);
    // A stored unit other than days or weeks is shown as weeks, in line with DiesDe.
    if (unitat != QLatin1String("D") && unitat != QLatin1String("S")) seleccionarPerAlt(c.ComboUniDur, QStringLiteral("S"));
    const int durada = r->Enter(QStringLiteral("RotDur"));
    {
        QSignalBlocker b(c.EditDur);
        const bool setmanes = altElement(c.ComboUniDur) == QLatin1String("S");
        // The record keeps the length in days, so 21 shows as "3" when the unit is weeks. The unit
        // must already be set at this point.
        c.EditDur->setText(QString::number(setmanes ? SetmanesDeDies(durada) : durada));
    }
    const int modul = r->Enter(QStringLiteral("RotMod"));
    // A module missing from the list gives -1, which is raised to the first entry.
    c.ComboRotMod->setCurrentIndex(std::max(0, c.ComboRotMod->findData(modul > 0 ? modul : ModulTorns, RolsControl::Objecte)));
    // Must stay ahead of the copy below, since it empties rotacio_. If the model does not have the
    // rotation, the days stay empty.
    ComboRotModSelect();
    if (TGrups* grups = marc().grups)
        if (const TRotacio* model = grups->Rotacio(Element->RegId, rotacio_->RotMod)) rotacio_->Copiar(*model);
    OmplirCampConsulta(q, QStringLiteral("EditLit"));
    EditLitExit();
    // Takes the stored days themselves, not the field's text, and replaces the grid that
    // DataRefChange may have built with the previous length.
    ConstruirGraella(durada);
    FinalitzarCarrega();
    ActualitzarEstat();
}

void TRegRotacio01::ActualitzarEstat() {
    // The base sets the controls for the mode first; what follows makes this page's exceptions and
    // would be lost if it came before.
    TReg::ActualitzarEstat();
    if (!Element) return;
    Controls& c = *c_;
    if (Element->Mode == 0) {
        c.Graella->setEnabled(false);
        // The view can be shown against any reference date without editing.
        PosarValorControl(c.DataRef, QString(), 0);
        c.DataRef->setEnabled(true);
        ActivarControlsGrup(c.PanelRef, true);
        if (c.DataRef->enBlanc()) {
            MarcarControlEdicio(c.ComboDia, false, false);
            c.ComboDia->setEnabled(true);
        }
    } else {
        c.Graella->setEnabled(true);
        if (mode_ == 4) ValorsControlsDinamics(c.ComboDia, c.ComboDia->currentText(), c.ComboDia->currentIndex());
    }
    c.CBRef->setEnabled(true);
    // The module of a saved rotation is fixed: choosing another would empty its days.
    if (Element->RegId > 0) {
        c.ComboRotMod->setEnabled(false);
        MarcarControlEdicio(c.ComboRotMod, true, false);
    }
}

void TRegRotacio01::AjustarBotonsHoste() {
    TReg::AjustarBotonsHoste();
    if (!Element || !Hoste || Element->Mode != 0) return;
    if (ClauMarcada(TipusVincleOrigenModul(rotacio_->RotMod))) Hoste->MostrarBotonsEdicio(false);
}

void TRegRotacio01::SetDesant(bool desant) {
    // The base goes first so that EditDurExit finds the save under way: it brings "500" down to
    // the bound, but leaves "0" in the field for ComprovarDades to refuse.
    TReg::SetDesant(desant);
    if (desant && Editant() && !ModeMultiple) EditDurExit();
}

// Has to look at the typed number itself, because Dies() would turn 0 or an empty field into 28
// and a length the user never gave would be stored.
bool TRegRotacio01::ComprovarDades(int& indexCamp, QString& missatge) {
    int n = 0;
    esNombre(c_->EditDur->text(), &n);
    if (n > 0) return TReg::ComprovarDades(indexCamp, missatge);
    indexCamp = Ext ? Ext->IndexCamp(QStringLiteral("EditDur")) : -1;
    missatge = TextLiteral(LitDurNul);
    return false;
}

void TRegRotacio01::LlegirValors() {
    // The base goes first, and its values for these two fields are then replaced: "3" weeks
    // becomes 21.
    TReg::LlegirValors();
    if (!Ext) return;
    // The length is stored in days, the module of the days' elements as its number.
    Ext->PosarValor(Ext->IndexCamp(QStringLiteral("EditDur")), QString::number(Dies()));
    Ext->PosarValor(Ext->IndexCamp(QStringLiteral("ComboRotMod")), QString::number(rotacio_->RotMod));
}

int TRegRotacio01::UnitatId(const QString& alt) const {
    const int i = indexPerAlt(c_->ComboUniDur, alt);
    return i >= 0 ? idElement(c_->ComboUniDur, i) : 0;
}

// Writes the composed days into a row that already exists, so it runs after the base has saved the
// record and its id is known.
bool TRegRotacio01::DesarText(int id, const QString& text) {
    TConsulta q(marc().connexio.get());
    q.Param.Tipus = QLatin1Char('U');
    q.Param.Taules = {QStringLiteral("detrot")};
    q.Param.Sets = {QStringLiteral("RotRot = :_RotRot")};
    q.Param.Condicions = {QStringLiteral("RotId = :_RotId")};
    q.AfegirParametre(QStringLiteral("_RotRot"), text, QLatin1Char('S'));
    // Without a reference date the rotation is stored as every rotation the
    // roster model writes (a shift's own one included).
    if (c_->DataRef->enBlanc() || c_->DataRef->valor() <= 0) {
        q.Param.Sets << QStringLiteral("RotDar = :_RotDar");
        q.AfegirParametre(QStringLiteral("_RotDar"), TRotacio::TextDataReferencia(0), QLatin1Char('S'));
    }
    q.AfegirParametre(QStringLiteral("_RotId"), QString::number(id), QLatin1Char('I'));
    return q.Executar();
}

bool TRegRotacio01::DesarRegistre() {
    if (!Element) return TReg::DesarRegistre();
    // The roster model reads and writes on the card's connection, inside its change.
    Q_ASSERT(!marc().grups || !marc().grups->Servei() || marc().grups->Servei()->Connexio() == marc().connexio.get());
    // Taken before the save, which can give a new record its id; the model needs the earlier one
    // to find the entry to replace.
    const int anterior = Element->RegId;
    // The day links follow the shift list of the composed text, in order.
    const int tipus = TipusVincleDiesModul(rotacio_->RotMod);
    // Here the days are finally brought to the length: 28 painted days with a length of 2 weeks
    // lose the last 14, and a longer length adds free days. It must precede the composing, or the
    // text would hold the wrong number of days.
    AjustarDies(Dies());
    ActualitzarVinclesClau(tipus);
    // Composed before the loop, which links the items in the order of this text.
    const QString text = rotacio_->ComposarText();
    for (int item : rotacio_->items) AfegirVincle(tipus, item);
    // The base saves the record first; if it fails, the day text is not written.
    if (!TReg::DesarRegistre()) return false;
    if (!DesarText(Element->RegId, text)) {
        if (ErrorDesat.isEmpty()) ErrorDesat = QStringLiteral("RotRot");
        return false;
    }
    rotacio_->RotRot = text;
    // The model changes only after a confirmed commit, so a change rolled back leaves the roster
    // as it was.
    DespresTransaccio([this, anterior](bool confirmat) {
        if (confirmat) ActualitzarModel(anterior);
    });
    return true;
}

// Puts the saved rotation into the in-memory roster. It reads the controls again, so they must
// still show what was saved. Without a roster model or a list for the module there is nothing to
// update.
void TRegRotacio01::ActualitzarModel(int anterior) {
    TGrups* grups = marc().grups;
    TLlistaRotacions* llista = grups && grups->Cicles() ? grups->Cicles()->Rotacions(rotacio_->RotMod) : nullptr;
    if (!llista || !Element) return;
    // The model's rotation is replaced by a new one: those holding the old
    // one keep it valid until the list goes.
    std::unique_ptr<TRotacio> r = llista->NovaRotacio();
    // The copy brings the days over first; the fields set below then replace whatever it brought
    // for them.
    r->Copiar(*rotacio_);
    int lit = 0;
    // An empty or unreadable literal field leaves 0.
    esNombre(c_->EditLit->text(), &lit);
    r->RotId = Element->RegId;
    r->RotNom = c_->EditNom->text();
    r->RotLit = lit;
    r->RotDur = Dies();
    r->RotMod = rotacio_->RotMod;
    const int uni = c_->ComboUniDur->currentIndex() >= 0 ? idElement(c_->ComboUniDur) : 0;
    // Falls back to weeks when the unit has no id, as loading does for a unit it does not offer.
    r->RotUni = uni > 0 ? uni : UnitatId(QStringLiteral("S"));
    r->RotDir = c_->ComboDia->currentIndex() >= 0 ? idElement(c_->ComboDia) : 0;
    const bool ref = !c_->DataRef->enBlanc() && c_->DataRef->valor() > 0;
    r->dataReferencia = ref ? DataDe(c_->DataRef->valor()) : 0;
    r->RotDax = ref ? 1 : 0;
    r->reg = RegistrePerId(Element->RegId, grups->Servei() ? grups->Servei()->Connexio() : marc().connexio.get());
    // Ownership passes to the roster here, and r is empty afterwards.
    grups->AfegirRotacio(std::move(r), anterior, rotacio_->RotMod);
}

TChildForm* CrearRegRotacio01(TFormSheet*) {
    auto* p = new TRegRotacio01;
    // Runs once the object is fully built, because virtual calls made inside a constructor do not
    // reach the overrides of a derived class.
    p->FormCreate();
    return p;
}
