/*
 * Moves picked rows from an available tree to a chosen one, or turns them into dated link rows of
 * a grid, and reads the result back. The grid shows dates as text, while each link record sits in
 * a map under a key kept in column 0, so code that moves a row must move its key too.
 * TSeleccioArbres drives picks, removals and preselections; an ended edit returns to it through
 * alAcabarEdicio, which chains date kind 1 again. The grid has to be prepared and the settings
 * filled before rows are picked, because the branches depend on them.
 */
#include "browser/ArbreSel.h"

#include "controls/Colors.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/RellotgeServidor.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QTimeEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

const QString FormatData = QStringLiteral("dd/MM/yyyy");
const QString FormatHora = QStringLiteral("HH:mm");

// Text that does not fit the format gives an invalid QDate, which callers test with isValid()
// instead of handling an error.
QDate llegirData(const QString& text) { return QDate::fromString(text.trimmed(), FormatData); }

// Today and now (to the minute): the server's date and time as last read.
TDateTime avui() { return std::floor(DataHoraActual()); }
QString araText() { return aQTime(DataHoraActual()).toString(FormatHora); }

}  // namespace

// ---------------------------------------------------------------------------

void EncadenarDates(QList<TFilaDates>& files, bool perRegistre) {
    // Newest first (by record first in the per-record case); unreadable dates last.
    std::stable_sort(files.begin(), files.end(), [perRegistre](const TFilaDates& a, const TFilaDates& b) {
        if (perRegistre) {
            // Names only group the rows; the chaining below compares Registre, so two records with
            // the same name never chain to each other.
            const int c = QString::localeAwareCompare(a.Nom, b.Nom);
            if (c != 0) return c < 0;
        }
        const QDate da = llegirData(a.Inici), db = llegirData(b.Inici);
        // Readable dates go first, so that an unreadable row cannot stand between two dated rows
        // and break their chain. Two unreadable dates compare equal and keep their order.
        if (da.isValid() != db.isValid()) return da.isValid();
        return da > db;
    });
    for (int i = int(files.size()) - 1; i >= 1; --i) {
        const QDate inici = llegirData(files[i].Inici);
        const QDate seguent = llegirData(files[i - 1].Inici);
        // A skipped row keeps the end text it came with.
        if (!inici.isValid() || !seguent.isValid()) continue;
        if (perRegistre && files[i].Registre != files[i - 1].Registre) continue;
        // With starts 10/03 and 01/03, the lower row ends on 09/03, so the periods touch without
        // overlapping.
        files[i].Fi = seguent.addDays(-1).toString(FormatData);
    }
    if (!files.isEmpty()) files[0].Fi.clear();
}

// ---------------------------------------------------------------------------

class TDelegatGraellaSel : public QStyledItemDelegate {
public:
    explicit TDelegatGraellaSel(TGraellaSel* graella) : QStyledItemDelegate(graella), graella_(graella) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // Returning no editor is what keeps a cell read-only, since the grid's edit triggers apply
        // to every cell.
        if (!graella_->PotEditar(index.column(), index.row())) return nullptr;
        // PotEditar() lets through only columns 1 and 2, and column 2 only for date kind 2, so
        // whatever is not column 1 here is a time.
        if (index.column() == 1) {
            auto* e = new QDateEdit(parent);
            e->setDisplayFormat(FormatData);
            e->setCalendarPopup(true);
            return e;
        }
        auto* e = new QTimeEdit(parent);
        e->setDisplayFormat(FormatHora);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString t = index.data().toString();
        if (auto* d = qobject_cast<QDateEdit*>(editor)) {
            const QDate data = llegirData(t);
            // An empty or unreadable cell opens on the server's today, so the user does not start
            // from the editor's own default date.
            d->setDate(data.isValid() ? data : aQDate(DataHoraActual()));
        } else if (auto* h = qobject_cast<QTimeEdit*>(editor)) {
            const QTime hora = QTime::fromString(t, FormatHora);
            h->setTime(hora.isValid() ? hora : QTime(0, 0));
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* d = qobject_cast<QDateEdit*>(editor))
            model->setData(index, d->date().toString(FormatData));
        else if (auto* h = qobject_cast<QTimeEdit*>(editor))
            model->setData(index, h->time().toString(FormatHora));
        // The edit has ended: the dates follow once the editor is gone.
        QTimer::singleShot(0, graella_, [g = graella_] {
            // The callback is optional: a grid used without a TSeleccioArbres has none. The timer
            // has the grid as its context, so nothing runs if the grid is destroyed first.
            if (g->alAcabarEdicio) g->alAcabarEdicio();
        });
    }

private:
    TGraellaSel* graella_;
};

TGraellaSel::TGraellaSel(QWidget* parent) : TAdvStringGrid(parent) {
    setObjectName(QStringLiteral("GraellaSel"));
    setItemDelegate(new TDelegatGraellaSel(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on the header row sorts by that column, the other way each time.
    connect(this, &QTableWidget::cellClicked, this, [this](int fila, int col) {
        // Only the header row sorts; a click on a data row is left to selection and editing.
        if (fila >= fixedRows()) return;
        const Qt::SortOrder d = direccioOrdre(col) == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        setDireccioOrdre(col, d);
        OrdenarFiles({{col, d}});
    });
}

void TGraellaSel::Preparar(int tipusData) {
    tipusData_ = tipusData;
    setColumnCount(3);
    // The one data row starts without a record. Afegir() and PreseleccionarVincles() fill such a
    // blank row before they insert another, and Treure() leaves one behind when the grid empties.
    setRowCount(2);
    setFixedRows(1);
    setFixedCols(0);
    setCell(0, 0, TextLiteral(9014));
    setCell(1, 0, TextLiteral(23000));
    setCell(2, 0, TextLiteral(tipusData == 2 ? 55021 : 11003));
    setColumnWidth(0, 150);
    setColumnWidth(1, 90);
    setColumnWidth(2, tipusData == 2 ? 60 : 90);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Every cell is read-only for the view's own editing but the two date cells.
    for (int f = 1; f < rowCount(); ++f)
        for (int c = 0; c < 3; ++c) setCell(c, f, QString());
}

// Follows the key in column 0 to the map. The header, an index out of range and a blank row all
// give nullptr. The pointer stays good while other records come and go, but PosarVincle() on the
// same row erases what it points to.
TVincleSel* TGraellaSel::Vincle(int fila) const {
    if (fila < fixedRows() || fila >= rowCount()) return nullptr;
    const QVariant v = objecte(0, fila);
    if (!v.isValid()) return nullptr;
    auto it = vincles_.find(v.toInt());
    return it == vincles_.end() ? nullptr : const_cast<TVincleSel*>(&it->second);
}

void TGraellaSel::PosarVincle(int fila, std::optional<TVincleSel> vincle) {
    if (fila < fixedRows() || fila >= rowCount()) return;
    const QVariant v = objecte(0, fila);
    // The old record goes first, because its key is known only through this row and is about to be
    // overwritten.
    if (v.isValid()) vincles_.erase(v.toInt());
    if (!vincle) {
        setObjecte(0, fila, QVariant());
    } else {
        // Keys count upwards and are not reused after a removal, so a key still names the same
        // record wherever sorting puts its row.
        const int clau = seguent_++;
        vincles_[clau] = *vincle;
        setObjecte(0, fila, clau);
    }
    PintarFila(fila);
}

void TGraellaSel::PintarFila(int fila) {
    // The view-mode background for what cannot be edited, the grid's own elsewhere.
    for (int c = 0; c < columnCount(); ++c) {
        if (CellaVista(c, fila)) {
            setColorCella(c, fila, aQColor(ColorVista()));
        } else if (QTableWidgetItem* i = item(fila, c)) {
            // An empty brush takes away the view-mode colour left by an earlier record or by
            // another row's content.
            i->setBackground(QBrush());
        }
    }
}

bool TGraellaSel::PotEditar(int col, int fila) const {
    const TVincleSel* v = Vincle(fila);
    if (!v || !v->Editable) return false;
    if (col == 1) return true;
    return col == 2 && tipusData_ == 2;
}

// Not the exact opposite of PotEditar(): the name column of an editable row and the cells of a
// blank row refuse editing too, yet they keep the normal background, except the end column of date
// kind 1.
bool TGraellaSel::CellaVista(int col, int fila) const {
    const TVincleSel* v = Vincle(fila);
    if (v && !v->Editable) return true;
    return tipusData_ == 1 && col == 2;
}

// Copies texts and keys out, sorts the copies and writes them back from the first data row. The
// records in vincles_ stay where they are, since only their keys travel.
void TGraellaSel::OrdenarFiles(const QList<QPair<int, Qt::SortOrder>>& claus) {
    struct Fila {
        QStringList textos;
        QVariant objecte;
    };
    std::vector<Fila> files;
    for (int f = fixedRows(); f < rowCount(); ++f) {
        Fila r;
        for (int c = 0; c < columnCount(); ++c) r.textos << cell(c, f);
        r.objecte = objecte(0, f);
        files.push_back(std::move(r));
    }
    std::stable_sort(files.begin(), files.end(), [&claus](const Fila& a, const Fila& b) {
        for (const auto& [col, dir] : claus) {
            const QString& ta = a.textos.value(col);
            const QString& tb = b.textos.value(col);
            int c;
            const QDate da = llegirData(ta), db = llegirData(tb);
            // Dates compare as dates: as text, 09/03 would come before 10/01 of the same year.
            // Times do not parse as dates and fall to the text comparison, which suits zero-padded
            // "HH:mm". Unreadable dates come last ascending and first descending. Column 0 is
            // compared as text even if a name looks like a date.
            if (col >= 1 && (da.isValid() || db.isValid()))
                c = da.isValid() != db.isValid() ? (da.isValid() ? -1 : 1) : (da < db ? -1 : (da > db ? 1 : 0));
            else
                c = QString::localeAwareCompare(ta, tb);
            if (c != 0) return dir == Qt::AscendingOrder ? c < 0 : c > 0;
        }
        return false;
    });
    for (size_t i = 0; i < files.size(); ++i) {
        const int f = fixedRows() + int(i);
        for (int c = 0; c < columnCount(); ++c) setCell(c, f, files[i].textos.value(c));
        // The key goes in before the painting, which looks up the record through it.
        setObjecte(0, f, files[i].objecte);
        PintarFila(f);
    }
}

// ---------------------------------------------------------------------------

TSeleccioArbres::TSeleccioArbres(TArbreLlista* arbre, TArbreLlista* arbreSel, TGraellaSel* graella, QObject* parent)
    : QObject(parent), arbre_(arbre), arbreSel_(arbreSel), graella_(graella) {
    if (graella_) graella_->alAcabarEdicio = [this] {
        // TipusData is tested when the edit ends, because the owner sets it after construction.
        if (TipusData == 1) EncadenarDatesGraella();
    };
}

// When true, picked rows stay in the available tree, so nothing is taken out of it on a pick and
// nothing is put back on a removal.
bool TSeleccioArbres::jerarquiaMode1() const { return arbre_->VistaJerarquia() && ModeJerarquia == 1; }

namespace {
// Takes the row's own fields only; its children in Fills are not copied.
TNouItem copia(const TArbreLlista& arbre, TFila f) {
    Q_UNUSED(arbre);
    TNouItem n;
    n.Id = f->Id;
    n.Textos = f->Textos;
    n.Bloc = f->Bloc;
    n.Linia = f->Linia;  // a line object of its own
    n.Imatge = f->Imatge;
    n.Estil = f->Estil;
    return n;
}
}  // namespace

void TSeleccioArbres::copiarFila(TFila fila) { arbreSel_->AfegirItem(copia(*arbre_, fila)); }

bool TSeleccioArbres::Afegir() {
    // Nothing to pick counts as success, since false is kept for a refused row.
    if (!arbre_->FilaActual()) return true;
    const QList<TFila> seleccio = arbre_->Seleccionats();
    // Only the first selected row is tested for children, and the whole pick is dropped without a
    // warning.
    if (arbre_->VistaJerarquia() && ModeJerarquia == 0 && !seleccio.isEmpty() && !seleccio.first()->Fills.empty())
        return true;
    const bool perRegistre = (TipusVincle == 5210 || TipusVincle == 5212) && TipusLlista == 5206;
    // Date and time are read once, so all rows of one pick are checked and stamped with the same
    // minute.
    const QString avuiText = aQDate(avui()).toString(FormatData);
    const QString ara = araText();
    bool rebutjat = false;
    QList<TFila> afegides;
    for (TFila f : seleccio) {
        if (f->Id <= 0) continue;
        if (AmbGraella()) {
            // A link that starts today (now, with times) refuses the row.
            for (int g = graella_->fixedRows(); g < graella_->rowCount() && !rebutjat; ++g) {
                const TVincleSel* v = graella_->Vincle(g);
                if (!v || graella_->cell(1, g) != avuiText) continue;
                // Date kind 1 allows one start per day, or one per day and record when perRegistre
                // holds; date kind 2 allows one per minute. Rows just added count too: picking
                // three rows with plain dates adds the first and refuses the second.
                if (TipusData == 1)
                    rebutjat = !perRegistre || v->Desti == f->Id;
                else
                    rebutjat = graella_->cell(2, g) == ara;
            }
            // The rest of the selection is not tried, but rows already added stay and are still
            // handled below.
            if (rebutjat) break;
            int fila = graella_->fixedRows();
            // New links go on top, the newest-first order that EncadenarDates() also gives.
            if (graella_->Vincle(fila)) {
                graella_->insertRow(fila);
            }
            graella_->setCell(0, fila, arbre_->TextPrincipal(f));
            TVincleSel v;
            v.Desti = f->Id;
            // A TDateTime counts days, so the time is added as a fraction: 06:00 is 21,600,000 ms,
            // and divided by 86,400,000 that is 0.25.
            v.Inici = avui() + QTime::fromString(ara, FormatHora).msecsSinceStartOfDay() / 86400000.0;
            v.Segell = DataHoraActual();
            v.Editable = true;
            graella_->setCell(1, fila, avuiText);
            graella_->setCell(2, fila, TipusData == 2 ? ara.left(5) : QString());
            graella_->PosarVincle(fila, v);
        } else {
            copiarFila(f);
        }
        // Rows are only noted here and leave the tree after the loop, so a refused or untried row
        // remains available.
        afegides << f;
    }
    if (!AmbGraella()) {
        if (LimitEleccio > 0) {
            // A single choice (or a limit): the oldest chosen rows go back.
            while (arbreSel_->NombreArrel() > LimitEleccio) {
                TFila primera = arbreSel_->FilaArrel(0);
                // The copy is made before TreureFila() takes the row away, and only if the id is
                // not already available, so it is not listed twice.
                if (!jerarquiaMode1() && !arbre_->TrobarId(primera->Id)) arbre_->AfegirItem(copia(*arbreSel_, primera));
                arbreSel_->TreureFila(primera);
            }
        } else if (LimitEleccio == -1 && BotoAfegir) {
            BotoAfegir->setEnabled(false);
        }
    }
    // Only the rows that went over leave the available tree.
    if (!jerarquiaMode1())
        for (TFila f : afegides) arbre_->TreureFila(f);
    // The new row starts today, so chaining gives the row below it yesterday as its end.
    if (AmbGraella() && TipusData == 1) EncadenarDatesGraella();
    if (rebutjat) {
        if (AvisarRebuig)
            AvisarRebuig();
        else
            marc().ui().missatge(TextLiteral(36039));
    }
    arbre_->NumerarFiles();
    arbreSel_->NumerarFiles();
    return !rebutjat;
}

void TSeleccioArbres::Treure() {
    if (AmbGraella()) {
        QList<int> files;
        for (const QModelIndex& i : graella_->selectionModel()->selectedRows()) files << i.row();
        if (files.isEmpty() && graella_->currentRow() >= graella_->fixedRows()) files << graella_->currentRow();
        // Removal runs from the bottom up: with rows 2 and 4 selected, taking out 4 first leaves
        // row 2 at its index.
        std::sort(files.begin(), files.end(), std::greater<int>());
        files.erase(std::unique(files.begin(), files.end()), files.end());
        for (int f : files) {
            if (f < graella_->fixedRows() || !graella_->Vincle(f)) continue;
            // The record is dropped while the row still holds its key; after removeRow() the key
            // would be gone and the record would stay in the map.
            graella_->PosarVincle(f, std::nullopt);
            if (graella_->rowCount() - graella_->fixedRows() > 1) {
                graella_->removeRow(f);
            } else {
                for (int c = 0; c < graella_->columnCount(); ++c) graella_->setCell(c, f, QString());
            }
        }
        // Closes the gap a removal leaves. With starts on days 10, 5 and 1, the last row ends on
        // day 4; without the middle one it ends on day 9.
        if (TipusData == 1) EncadenarDatesGraella();
    } else {
        for (TFila f : arbreSel_->Seleccionats()) {
            if (!jerarquiaMode1() && !arbre_->TrobarId(f->Id)) arbre_->AfegirItem(copia(*arbreSel_, f));
            arbreSel_->TreureFila(f);
        }
        // Under limit -1 the add button comes back only once the chosen tree is empty.
        if (LimitEleccio == -1 && arbreSel_->NombreFiles() == 0 && BotoAfegir) BotoAfegir->setEnabled(true);
    }
    arbre_->NumerarFiles();
    arbreSel_->NumerarFiles();
}

void TSeleccioArbres::EncadenarDatesGraella() {
    if (!graella_) return;
    const bool perRegistre = (TipusVincle == 5210 || TipusVincle == 5212) && TipusLlista == 5206;
    QList<TFilaDates> files;
    QList<QVariant> objectes;
    for (int f = graella_->fixedRows(); f < graella_->rowCount(); ++f) {
        TFilaDates d;
        d.Nom = graella_->cell(0, f);
        d.Inici = graella_->cell(1, f);
        d.Fi = graella_->cell(2, f);
        const TVincleSel* v = graella_->Vincle(f);
        // A blank row gets record 0 and an empty start, so it sorts after the dated rows.
        d.Registre = v ? v->Desti : 0;
        d.Original = int(objectes.size());
        objectes << graella_->objecte(0, f);
        files << d;
    }
    EncadenarDates(files, perRegistre);
    for (int i = 0; i < files.size(); ++i) {
        const int f = graella_->fixedRows() + i;
        graella_->setCell(0, f, files[i].Nom);
        graella_->setCell(1, f, files[i].Inici);
        graella_->setCell(2, f, files[i].Fi);
        // Original leads from the sorted position back to the key read with that row, so each
        // record follows its own dates.
        graella_->setObjecte(0, f, objectes[files[i].Original]);
        graella_->PintarFila(f);
    }
}

void TSeleccioArbres::Preseleccionar(const QList<int>& ids, bool primeraRecerca) {
    Q_UNUSED(primeraRecerca);
    for (int id : ids) {
        TFila f = arbre_->TrobarId(id);
        if (!f) continue;
        // An id chosen before an earlier search is not copied again, though its row still leaves
        // the available tree below.
        if (!arbreSel_->TrobarId(id)) copiarFila(f);
        // The same record is not offered in both trees.
        if (!jerarquiaMode1()) arbre_->TreureFila(f);
    }
    if (LimitEleccio == -1 && arbreSel_->NombreFiles() > 0 && BotoAfegir) BotoAfegir->setEnabled(false);
    arbre_->NumerarFiles();
    arbreSel_->NumerarFiles();
}

void TSeleccioArbres::PreseleccionarVincles(const QList<TVincleSel>& vincles, bool primeraRecerca) {
    if (!AmbGraella()) return;
    for (const TVincleSel& v : vincles) {
        TFila f = arbre_->TrobarIdDesDelFinal(v.Desti);
        if (!f) continue;
        bool hiEs = false;
        // One record may have several links, so only the same record with the same start counts as
        // already present. This keeps a repeated search from doubling rows.
        for (int g = graella_->fixedRows(); g < graella_->rowCount() && !hiEs; ++g)
            if (const TVincleSel* w = graella_->Vincle(g)) hiEs = w->Desti == v.Desti && MateixaDataHora(w->Inici, v.Inici);
        if (hiEs) continue;
        // Links are appended at the bottom in the order given, unlike a pick, which goes on top; a
        // blank last row is filled first.
        int fila = graella_->rowCount() - 1;
        if (graella_->Vincle(fila)) {
            graella_->insertRow(++fila);
        }
        graella_->setCell(0, fila, arbre_->TextPrincipal(f));
        graella_->setCell(1, fila, aQDate(v.Inici).toString(FormatData));
        // For dates, an end of 100 or less leaves the cell empty; that covers the 0 which
        // RecollirVincles() writes for no end.
        if (TipusData == 2)
            graella_->setCell(2, fila, aQTime(v.Inici).toString(FormatHora));
        else if (v.Fi > 100)
            graella_->setCell(2, fila, aQDate(v.Fi).toString(FormatData));
        graella_->PosarVincle(fila, v);
    }
    if (primeraRecerca) {
        // Done after the loop above, which needs the tree to find each name: removing a record at
        // its first link would make its later links be skipped.
        for (const TVincleSel& v : vincles) arbre_->TreureId(v.Desti);
        if (TipusData != 2) EncadenarDatesGraella();
    }
    arbre_->NumerarFiles();
}

QList<int> TSeleccioArbres::IdsSeleccionats() const {
    QList<int> r;
    for (TFila f : arbreSel_->Files())
        if (f->Id > 0) r << f->Id;
    return r;
}

QList<TVincleSel> TSeleccioArbres::RecollirVincles() const {
    QList<TVincleSel> r;
    if (!AmbGraella()) return r;
    for (int f = graella_->fixedRows(); f < graella_->rowCount(); ++f) {
        const TVincleSel* v = graella_->Vincle(f);
        if (!v) continue;
        // Works on a copy, so fields without a cell of their own, such as Desti and Segell, carry
        // over and the grid's record stays as it was.
        TVincleSel n = *v;
        const QDate data = llegirData(graella_->cell(1, f));
        if (!data.isValid()) {
            n.Inici = DataHoraActual();
            n.Fi = 0;
        } else if (TipusData == 1) {
            n.Inici = DataHora(data);
            const QString fi = graella_->cell(2, f).trimmed();
            const QDate dataFi = llegirData(fi);
            // An empty or unreadable end both mean no end, stored as 0.
            n.Fi = fi.isEmpty() || !dataFi.isValid() ? 0 : DataHora(dataFi);
        } else {
            const QTime hora = QTime::fromString(graella_->cell(2, f).trimmed(), FormatHora);
            // An unreadable time does not discard a good date: the link then starts at midnight.
            n.Inici = DataHora(data, hora.isValid() ? hora : QTime(0, 0));
            n.Fi = 0;
        }
        r << n;
    }
    return r;
}
