/*
 * Shows the link entries of a main page's descriptors as blocks of grid rows and keeps both in
 * step by comparing them. CarregarRegistre finds the main page first, then ConstruirGraella lays
 * out a title row and an empty link row per shown descriptor, and SincronitzarVincle fills them;
 * edits and restores later go through SincronitzarVincle without a rebuild. The grid carries the
 * state: header cells hold column ids, and block rows hold their descriptor's address and linked
 * id as cell objects. Inserting or removing rows shifts the row numbers, so blocks and buttons are
 * located again when needed.
 */
#include "records/RegVincles01.h"

#include "controls/Colors.h"
#include "controls/Contenidors.h"
#include "controls/Graella.h"
#include "data/Col.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/ElementsLlista.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/NumeracioRegistres.h"
#include "data/TaulaMeta.h"
#include "data/TextConsulta.h"
#include "data/VinclesRelacio.h"
#include "records/DetallRegistre.h"
#include "records/RegDisseny.h"
#include "records/RelacionsPagina.h"

#include <QApplication>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

constexpr int LitVincle = 6001;
constexpr int LitCodi = 34001;
constexpr int LitDescripcio = 28250;
// The column kind of a table whose value is a literal number.
constexpr int TipusLiteral = 3001;

// The address is kept as a plain number, so a row can outlive its descriptor: DescriptorFila
// compares the number and never follows it.
QVariant objecteDescriptor(const DefRelacio* r) { return QVariant::fromValue(quintptr(r)); }

// The number before and after the first "/" of a code (non-numbers 0).
std::pair<qint64, qint64> partsCodi(const QString& codi) {
    // Only the first "/" splits: "12/3" gives 12 and 3, "12" gives 12 and 0, and "12/3/4" gives 12
    // and 0 because "3/4" is not a number.
    const qsizetype barra = codi.indexOf(QLatin1Char('/'));
    const auto numero = [](const QString& t) {
        bool ok = false;
        const qint64 v = t.trimmed().toLongLong(&ok);
        return ok ? v : 0;
    };
    if (barra < 0) return {numero(codi), 0};
    return {numero(codi.left(barra)), numero(codi.mid(barra + 1))};
}

}  // namespace

TRegVincles01::TRegVincles01(QWidget* pare) : TReg(pare) {
    Graella = InstallarGraella();
    QFont lletra(QStringLiteral("Tahoma"));
    lletra.setPointSize(8);
    Graella->setFont(lletra);
    Graella->verticalHeader()->setDefaultSectionSize(21);
    // Cells change through code alone; links are edited with the row buttons.
    Graella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Graella->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid is the whole page: the base's upper panel holds nothing here.
    if (Dis && Dis->PanelCentreDalt) Dis->PanelCentreDalt->hide();
    connect(Graella, &QTableWidget::cellDoubleClicked, this,
            [this](int fila, int columna) { GraellaDblClickCell(fila, columna); });
    // The column titles are the grid's first row and, where a page writes
    // them there, each block's title row.
    connect(Graella, &QTableWidget::cellClicked, this, [this](int fila, int columna) {
        if (fila < Graella->fixedRows() || IdFila(fila) == -1) GraellaClickTitol(columna);
    });
}

TRegVincles01::~TRegVincles01() = default;

// ---------------------------------------------------------------- blocks

bool TRegVincles01::Amagat(const DefRelacio& r) {
    // A negative module is hidden and 0 is shown. A positive one needs the metadata memory to
    // report it enabled, so without that memory it is hidden too.
    if (r.XfiDst < 0) return true;
    if (r.XfiDst == 0) return false;
    const TMemoriaMetadades* m = marc().memoria.get();
    return !m || !m->ModulHabilitat(r.XfiDst);
}

QString TRegVincles01::TextBloc(int numero, int nombre, const QString& nom) {
    // As many digits as the count has: 9 blocks 1..9, 25 blocks 01..25.
    const int xifres = int(QString::number(qMax(nombre, 1)).size());
    // Block 3 of 12 named "Clients" becomes "03 Clients". The name goes in last, so a "%1" inside
    // it stays as it is.
    return QStringLiteral("%1 %2").arg(numero, xifres, 10, QLatin1Char('0')).arg(nom);
}

int TRegVincles01::ColumnaObjecte(int id) const {
    // The grid's own calls (objecte, cell, setCell) take column then row, while the QTableWidget
    // ones (item, cellWidget) take row then column. The isValid test matters for id 0, since an
    // unset object would also convert to 0.
    for (int c = 0; c < Graella->columnCount(); ++c)
        if (Graella->objecte(c, 0).isValid() && Graella->objecte(c, 0).toInt() == id) return c;
    return -1;
}

DefRelacio* TRegVincles01::DescriptorFila(int fila) const {
    const QVariant v = Graella->objecte(ColumnaObjecte(ColDescriptor), fila);
    if (!v.isValid() || !principal_) return nullptr;
    // Only a descriptor the main page still holds: it may have built new ones since.
    const quintptr adreca = v.value<quintptr>();
    for (const auto& r : principal_->Relacions)
        if (quintptr(r.get()) == adreca) return r.get();
    return nullptr;
}

int TRegVincles01::IdFila(int fila) const {
    // The header row keeps column ids in its objects, so row 0 would answer 3 here, like a real
    // link. Callers therefore start at fixedRows() or check the row's descriptor as well.
    const QVariant v = Graella->objecte(ColumnaObjecte(ColId), fila);
    return v.isValid() ? v.toInt() : 0;
}

QList<int> TRegVincles01::FilesBloc(const DefRelacio* relacio) const {
    QList<int> files;
    // Relies on a block's rows being adjacent: the scan stops at the first foreign row after the
    // block. The result goes stale as soon as a row is inserted or removed.
    for (int f = Graella->fixedRows(); f < Graella->rowCount(); ++f) {
        if (DescriptorFila(f) == relacio) files << f;
        else if (!files.isEmpty()) break;
    }
    return files;
}

void TRegVincles01::ConstruirGraella() {
    // ordenats_ borrows its pointers from the main page's Relacions, so the list is emptied and
    // refilled with each rebuild and nothing in it is deleted here.
    ordenats_.clear();
    Graella->clearSpans();
    Graella->clear();
    Graella->setColumnCount(NombreColumnes);
    Graella->setRowCount(1);
    Graella->setFixedRows(1);
    Graella->setFixedCols(0);
    Graella->horizontalHeader()->hide();
    Graella->verticalHeader()->hide();
    // These objects are what ColumnaObjecte searches, so they must be set before anything below
    // looks up a column.
    for (int c = 0; c < NombreColumnes; ++c) Graella->setObjecte(c, 0, c);
    Graella->setCell(ColId, 0, TextLiteral(LitVincle));
    Graella->setCell(ColCodi, 0, TextLiteral(LitCodi));
    Graella->setCell(ColDescripcio, 0, TextLiteral(LitDescripcio));
    if (principal_)
        for (const auto& r : principal_->Relacions)
            if (r && !Amagat(*r)) ordenats_ << r.get();
    // Order numbers compare as numbers; equal ones keep the descriptors' order.
    std::stable_sort(ordenats_.begin(), ordenats_.end(),
                     [](const DefRelacio* a, const DefRelacio* b) { return a->XfiOrd < b->XfiOrd; });
    const int nombre = int(ordenats_.size());
    for (int i = 0; i < nombre; ++i) {
        DefRelacio* r = ordenats_[i];
        const QString text = TextBloc(i + 1, nombre, r->Titol);
        const int titol = Graella->rowCount();
        // Two rows per block: with two descriptors the header is row 0, the first block takes rows
        // 1 and 2, and the second takes rows 3 and 4.
        Graella->setRowCount(titol + 2);
        for (int f : {titol, titol + 1}) {
            Graella->setCell(ColBloc, f, text);
            Graella->setObjecte(ColDescriptor, f, objecteDescriptor(r));
        }
        // The id -1 marks the title row. The link row below gets no id, which IdFila reads as 0,
        // an empty row waiting for its first link.
        Graella->setObjecte(ColId, titol, -1);
        Graella->setCell(ColDescriptor, titol + 1, QStringLiteral("1"));
        afegirBoto(titol + 1);
        pintarFila(titol);
        pintarFila(titol + 1);
    }
    ajustarAmplades();
}

void TRegVincles01::afegirBoto(int fila) {
    auto* boto = new QToolButton;
    boto->setText(QStringLiteral("..."));
    boto->setFixedSize(20, 20);
    // The click looks up the button's current row instead of capturing fila, because rows inserted
    // or removed above it would make the captured number wrong.
    connect(boto, &QToolButton::clicked, this, [this, boto] {
        const int f = filaBoto(boto);
        if (f >= 0) GraellaButtonClick(f);
    });
    Graella->setCellWidget(fila, ColumnaObjecte(ColId), boto);
}

int TRegVincles01::filaBoto(const QObject* boto) const {
    const int col = ColumnaObjecte(ColId);
    for (int f = Graella->fixedRows(); f < Graella->rowCount(); ++f)
        if (Graella->cellWidget(f, col) == boto) return f;
    return -1;
}

void TRegVincles01::pintarFila(int fila) {
    const bool titol = IdFila(fila) == -1;
    // Without an Element the row is painted white, as in the edit modes.
    const TColor fons = Element && Element->Mode == 0 ? ColorVista() : Colors::clWhite;
    const int boto = ColumnaObjecte(ColId);
    for (int c = 0; c < Graella->columnCount(); ++c) {
        if (titol) {
            Graella->setColorCella(c, fila, QApplication::palette().color(QPalette::Button));
        } else if (c == 0 || c == boto) {
            Graella->setColorCella(c, fila, aQColor(fons));
        } else {
            // The grid's own colours.
            Graella->setCell(c, fila, Graella->cell(c, fila));
            // An empty brush drops the cell's own colour, so the background set on the whole grid
            // shows through.
            if (QTableWidgetItem* it = Graella->item(fila, c)) it->setBackground(QBrush());
        }
        if (c == ColumnaObjecte(ColBloc))
            if (QTableWidgetItem* it = Graella->item(fila, c)) {
                QFont f = it->font();
                f.setBold(true);
                it->setFont(f);
            }
    }
}

void TRegVincles01::ajustarAmplades() {
    for (int c = 0; c < Graella->columnCount(); ++c) {
        Graella->autoSizeCol(c);
        // The minimum of 30 pixels leaves room for the 20-pixel row button.
        if (Graella->columnWidth(c) < AmpladaMinima) Graella->setColumnWidth(c, AmpladaMinima);
    }
}

void TRegVincles01::OmplirFilaNova(int clau, const QStringList& textos) {
    for (int f = Graella->fixedRows(); f < Graella->rowCount(); ++f) {
        const DefRelacio* r = DescriptorFila(f);
        if (!r || r->XfiId != clau || IdFila(f) != -1) continue;
        int c = ColumnaObjecte(ColId);
        for (const QString& t : textos) {
            // Texts past the last column are dropped: with the standard six columns and the button
            // in column 3, at most three texts fit.
            if (c < 0 || c >= Graella->columnCount()) break;
            Graella->setCell(c++, f, t);
        }
        return;
    }
}

// ---------------------------------------------------------------- loading

void TRegVincles01::CarregarRegistre() {
    TReg::CarregarRegistre();
    principal_ = EditorPrincipal();
    // The page must not act as its own main page; with none, the grid keeps just its header row.
    if (principal_.data() == this) principal_ = nullptr;
    ConstruirGraella();
    if (!principal_) return;
    rebuig_.clear();
    // The main page is not told, since loading changes nothing it needs to hear about. An entry
    // refused here still leaves its descriptor; only the refusal text is discarded afterwards.
    for (DefRelacio* r : std::as_const(ordenats_)) SincronitzarVincle(r, false);
    rebuig_.clear();
    ajustarAmplades();
    ActualitzarEstat();
}

bool TRegVincles01::DesarRegistre() { return TReg::DesarRegistre(); }

void TRegVincles01::DespresDesfer(const QStringList& claus) {
    if (principal_) {
        rebuig_.clear();
        // The existing blocks are adjusted in place, so rows whose links are still present keep
        // their position.
        for (DefRelacio* r : std::as_const(ordenats_)) SincronitzarVincle(r, false);
        rebuig_.clear();
        ajustarAmplades();
    }
    TReg::DespresDesfer(claus);
}

void TRegVincles01::ActualitzarEstat() {
    TReg::ActualitzarEstat();
    const int mode = Element ? Element->Mode : -1;
    // The grid's background goes first, then the rows are repainted, because title rows and the
    // button column carry colours of their own. In a mode other than 0, 1 or 2 the colours stay as
    // they were.
    if (mode == 0) PosarColorFons(Graella, aQColor(ColorVista()));
    else if (mode == 1 || mode == 2) PosarColorFons(Graella, Qt::white);
    else return;
    for (int f = Graella->fixedRows(); f < Graella->rowCount(); ++f) pintarFila(f);
}

// ---------------------------------------------------------------- in step

void TRegVincles01::SincronitzarVincle(DefRelacio* relacio, bool avisar) {
    if (!relacio) return;
    // A descriptor the main page no longer holds matches no row, so the method returns before
    // reading anything through the pointer.
    QList<int> bloc = FilesBloc(relacio);
    if (bloc.isEmpty()) return;
    const int colId = ColumnaObjecte(ColId);
    const int colDesc = ColumnaObjecte(ColDescriptor);
    const int colBloc = ColumnaObjecte(ColBloc);
    const int colCodi = ColumnaObjecte(ColCodi);
    const QString textBloc = Graella->cell(colBloc, bloc.first());

    // The block's ids are compared with the entries. With 5 and 7 shown and 7 and 9 in the
    // descriptor, 5 is removed, 9 is added and the row of 7 is left alone.
    QList<int> enBloc;
    for (int f : std::as_const(bloc))
        if (IdFila(f) > 0) enBloc << IdFila(f);
    QList<int> entrades;
    QList<int> atributs;
    // Entries with a nonzero XnoEst do not count as links, and a repeated record is taken once,
    // with the attribute of its first entry. Working on copied ids also keeps the loop below off
    // Vincles while EliminarVincle is called.
    for (const auto& v : relacio->Vincles)
        if (v && v->XnoEst == 0 && !entrades.contains(v->Altre)) {
            entrades << v->Altre;
            atributs << v->XnoAtr;
        }
    QList<int> trets;
    for (int id : std::as_const(enBloc))
        if (!entrades.contains(id)) trets << id;
    QList<int> afegits, atributsAfegits;
    for (int i = 0; i < entrades.size(); ++i) {
        const int id = entrades[i];
        if (enBloc.contains(id)) continue;
        const QString rebuig = RebuigVincle(relacio->XfiId, id);
        if (!rebuig.isEmpty()) {
            // A refused entry leaves the descriptor; its text is shown once.
            if (principal_) principal_->EliminarVincle(relacio->XfiId, id);
            rebuig_ = rebuig;
            continue;
        }
        afegits << id;
        atributsAfegits << atributs[i];
    }
    // Told after the refusals are sorted out, so afegits names accepted links only, and before the
    // grid's rows change.
    if (avisar && principal_ && (!trets.isEmpty() || !afegits.isEmpty()))
        principal_->VinclesModificats(relacio->XfiId, trets, afegits);

    for (int id : std::as_const(trets)) {
        // The block is read again for each id because the previous removal may have shifted its
        // rows. The title row, at position 0, is not counted as a link.
        bloc = FilesBloc(relacio);
        const int enllacos = int(bloc.size()) - 1;
        for (int k = int(bloc.size()) - 1; k >= 1; --k) {
            const int f = bloc[k];
            if (IdFila(f) != id) continue;
            if (enllacos > 1) {
                Graella->removeRow(f);
            } else {
                // The block keeps one link row, emptied.
                Graella->setObjecte(colId, f, QVariant());
                for (int c = colCodi; c < Graella->columnCount(); ++c) Graella->setCell(c, f, QString());
            }
            break;
        }
    }
    // What describes a linked record depends on the descriptor only.
    const DescripcioRelacio descripcio = afegits.isEmpty() ? DescripcioRelacio() : DescripcioDe(*relacio);
    for (int i = 0; i < afegits.size(); ++i) {
        bloc = FilesBloc(relacio);
        // The last row is either the block's single empty row, filled in place, or a link, after
        // which a new row is inserted. That row starts bare, so it needs block text, descriptor
        // and button; without the descriptor, FilesBloc would end the block before it.
        int f = bloc.last();
        if (IdFila(f) > 0) {
            ++f;
            Graella->insertRow(f);
            Graella->setCell(colBloc, f, textBloc);
            Graella->setObjecte(colDesc, f, objecteDescriptor(relacio));
            afegirBoto(f);
        }
        Graella->setObjecte(colDesc, f, objecteDescriptor(relacio));
        Graella->setObjecte(colId, f, afegits[i]);
        Graella->setCell(colCodi, f, CodiRegistre(afegits[i], false));
        OmplirColumnesVincle(*relacio, descripcio, afegits[i], atributsAfegits[i], f);
        pintarFila(f);
    }
    bloc = FilesBloc(relacio);
    // Numbering starts below the title row and closes the gaps left by removals.
    for (int k = 1; k < bloc.size(); ++k) Graella->setCell(colDesc, bloc[k], QString::number(k));
}

// ---------------------------------------------------------------- columns

TRegVincles01::DescripcioRelacio TRegVincles01::DescripcioDe(const DefRelacio& relacio) {
    DescripcioRelacio r;
    DadesLlistaDesplegable(relacio.XfiDst, r.taula, r.clau, r.text);
    // Without a table or key there is nothing to read the records from, so the result keeps no
    // columns and OmplirColumnesVincle writes nothing.
    if (r.taula.isEmpty() || r.clau.isEmpty()) return r;
    if (const TTaulaMeta* meta = marc().taulaMeta.get())
        if (const TCampsTaulaMeta* camps = meta->CampsTaula(r.taula))
            for (const TElemDetMeta* c : camps->camps())
                if (c && c->MetaDic == TipusLiteral) {
                    r.columnaLiteral = c->MetaCol;
                    break;
                }
    // The first column the linked module's list window shows describes a
    // record without a literal.
    if (marc().col) {
        const QList<const TColBas*> columnes = marc().col->ColumnesFinestra(EstructuraFinalModul(relacio.XfiDst), -2);
        // The column object is borrowed, not owned by the result.
        if (!columnes.isEmpty()) r.primera = columnes.first();
    }
    return r;
}

void TRegVincles01::OmplirColumnesVincle(const DefRelacio&, const DescripcioRelacio& d, int idVinculat, int,
                                         int fila) {
    if (d.taula.isEmpty() || d.clau.isEmpty()) return;
    if (d.columnaLiteral.isEmpty() && !d.primera) return;
    // The row joined with its "reg" row: the columns every record has there
    // (its name, number...) come with the linked table's.
    QStringList valors;
    ValorsFila(idVinculat, d.taula, d.clau, valors, true);
    if (valors.isEmpty()) return;
    // The values are searched as "column=value" texts, ignoring case in the name. Only the first
    // "=" separates, so "NOM=a=b" yields "a=b"; the first matching column wins.
    const auto valor = [&valors](const QString& columna) -> std::optional<QString> {
        for (const QString& v : std::as_const(valors)) {
            const qsizetype igual = v.indexOf(QLatin1Char('='));
            if (igual > 0 && v.left(igual).compare(columna, Qt::CaseInsensitive) == 0) return v.mid(igual + 1);
        }
        return std::nullopt;
    };
    QString descripcio;
    // A literal column that is missing, not a number or not above 0 falls through to the list
    // window's first column. If that gives nothing either, the description is written empty.
    if (!d.columnaLiteral.isEmpty() && valor(d.columnaLiteral).value_or(QString()).toInt() > 0)
        descripcio = TextLiteral(valor(d.columnaLiteral)->toInt());
    else if (d.primera && !d.primera->ColCam.isEmpty())
        descripcio = valor(d.primera->ColCam).value_or(QString());
    if (Graella->columnCount() <= ColDescripcio) Graella->setColumnCount(ColDescripcio + 1);
    Graella->setCell(ColDescripcio, fila, descripcio);
}

// The base page accepts every link. An override returning text makes SincronitzarVincle drop the
// entry from the descriptor; it is asked only about entries not yet in the block.
QString TRegVincles01::RebuigVincle(int, int) { return {}; }

// ---------------------------------------------------------------- sorting

int TRegVincles01::CompararCodis(const QString& a, const QString& b) {
    const auto [numA, baseA] = partsCodi(a);
    const auto [numB, baseB] = partsCodi(b);
    // The part after the "/" decides first: "12/3" comes before "5/4" because 3 is below 4, and
    // "7" comes before "1/2" because its missing base counts as 0.
    if (baseA != baseB) return baseA < baseB ? -1 : 1;
    if (numA != numB) return numA < numB ? -1 : 1;
    return 0;
}

void TRegVincles01::OrdenarCodis(Qt::SortOrder direccio) {
    const int colCodi = ColumnaObjecte(ColCodi);
    const int colDesc = ColumnaObjecte(ColDescriptor);
    for (DefRelacio* r : std::as_const(ordenats_)) {
        QList<int> bloc = FilesBloc(r);
        bloc.removeFirst();
        QList<int> enllacos;
        for (int f : std::as_const(bloc))
            if (IdFila(f) > 0) enllacos << f;
        // Fewer than two links leave nothing to sort.
        if (enllacos.size() < 2) continue;
        // The rows' linked ids in code order, then written back in place.
        struct Fila {
            int id;
            QStringList textos;
        };
        QList<Fila> files;
        for (int f : std::as_const(enllacos)) {
            Fila x{IdFila(f), {}};
            // Texts are taken from the code column onwards, so the first one is the code the
            // comparison below uses.
            for (int c = colCodi; c < Graella->columnCount(); ++c) x.textos << Graella->cell(c, f);
            files << x;
        }
        // Codes "10/2", "3/2" and "8/1" come out ascending as "8/1", "3/2", "10/2". Equal codes
        // keep their present order in both directions.
        std::stable_sort(files.begin(), files.end(), [&](const Fila& x, const Fila& y) {
            const int c = CompararCodis(x.textos.value(0), y.textos.value(0));
            return direccio == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        // Only ids and texts move between rows; the buttons and descriptors stay put. The order is
        // the grid's alone, as the descriptor's entries are not touched.
        for (int k = 0; k < enllacos.size(); ++k) {
            Graella->setObjecte(ColumnaObjecte(ColId), enllacos[k], files[k].id);
            for (int c = 0; c < files[k].textos.size(); ++c) Graella->setCell(colCodi + c, enllacos[k], files[k].textos[c]);
        }
        for (int k = 1; k < FilesBloc(r).size(); ++k) Graella->setCell(colDesc, FilesBloc(r)[k], QString::number(k));
    }
}

// ---------------------------------------------------------------- handlers

void TRegVincles01::GraellaClickTitol(int columna) {
    // The test for a negative column keeps a missing code column, also -1, from matching.
    if (columna < 0 || columna != ColumnaObjecte(ColCodi)) return;
    // The stored direction starts as descending, so the first flip gives ascending. Links added
    // later go to the end of their block until the next sort.
    ordreCodis_ = ordreCodis_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    OrdenarCodis(ordreCodis_);
}

void TRegVincles01::GraellaButtonClick(int fila) {
    // Without an Element the page behaves as in view mode, where the button does the same as a
    // double click.
    const int mode = Element ? Element->Mode : 0;
    if (mode != 1 && mode != 2) {
        GraellaDblClickCell(fila, ColumnaObjecte(ColId));
        return;
    }
    DefRelacio* r = DescriptorFila(fila);
    if (!r || IdFila(fila) == -1 || !principal_) return;
    // Cleared before the chooser runs, so a message shown at the end belongs to this edit. If
    // several links are refused, the last text is the one kept.
    rebuig_.clear();
    // A false answer leaves the grid untouched; otherwise the descriptor's entries are compared
    // with the block and the main page is told of the difference.
    if (!principal_->EditarVincle(*r)) return;
    SincronitzarVincle(r, true);
    ajustarAmplades();
    if (!rebuig_.isEmpty()) marc().ui().missatge(rebuig_);
}

void TRegVincles01::GraellaDblClickCell(int fila, int) {
    const int mode = Element ? Element->Mode : 0;
    if (mode == 1 || mode == 2) return;
    const DefRelacio* r = DescriptorFila(fila);
    const int id = IdFila(fila);
    // Leaves out the header row, which has no descriptor, title rows with id -1 and empty rows
    // with id 0.
    if (!r || id < 1) return;
    TObrirDetall o;
    o.registre = id;
    o.estructura = r->XfiDst;
    o.tipus = 2;
    ObrirDetallRegistre(o);
    // window() is the window holding this page, so that one is raised once the call above returns.
    if (QWidget* fitxa = window()) {
        fitxa->raise();
        fitxa->activateWindow();
    }
}
