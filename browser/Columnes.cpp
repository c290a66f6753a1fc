#include "browser/Columnes.h"

#include "browser/Arbre.h"
#include "browser/PanelForm0.h"
#include "browser/Registre.h"
#include "common/TextNumeros.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "data/Cmp.h"
#include "data/Col.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/TaulaCfg.h"
#include "data/Transaccio.h"
#include "data/ValorsTaula.h"
#include "records/ConstructorPagines.h"
#include "records/EdicionsRelectura.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int LitTitol = 10010;
constexpr int LitNoVisible = 28300;
constexpr int LitAmpleFora = 700580;  // the width runs from %1 to %2
const QString ClauColumnes = QStringLiteral("Cols%");

// The width column's editor: a spin box from 1 to 400.
class TEditorAmple : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* pare, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* spin = new TCaixaEnter(pare);
        spin->setRange(TColumnes::AmpleMinim, TColumnes::AmpleMaxim);
        return spin;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QSpinBox*>(editor)->setValue(index.data().toInt());
    }
    // Never narrower than the widest width needs, so that what is typed
    // shows whole rather than scrolled and cut.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opcio, const QModelIndex&) const override {
        QRect r = opcio.rect;
        r.setWidth(std::max(r.width(), editor->sizeHint().width()));
        editor->setGeometry(r);
    }
    // The width typed: one from 1 to 400 is taken; any other text (0,
    // nothing, a lone "+") is refused with a word, and the cell keeps its
    // width. The editor closed as it opened changes nothing.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* spin = static_cast<TCaixaEnter*>(editor);
        const QString text = spin->TextEscrit();
        if (text == index.data().toString()) return;
        bool ok = false;
        const int ample = EnterEscrit(text, &ok);
        if (!ok || ample < TColumnes::AmpleMinim || ample > TColumnes::AmpleMaxim) {
            marc().ui().missatge(TextLiteral(LitAmpleFora)
                                     .replace(QLatin1String("%1"), QString::number(TColumnes::AmpleMinim))
                                     .replace(QLatin1String("%2"), QString::number(TColumnes::AmpleMaxim)));
            return;
        }
        model->setData(index, QString::number(ample));
    }
};

// The groups of a layout as the list applies it: each "(" id "," shown ","
// order "," width ")" right after the one before, four whole numbers (text
// after a fourth "," is ignored); the first group that is not so ends the
// reading.
QList<TEntradaColumna> llegirDisposicio(const QString& text) {
    QList<TEntradaColumna> r;
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u'(') {
        const qsizetype tanca = text.indexOf(u')', i + 1);
        if (tanca < 0) break;
        const QStringList parts = text.mid(i + 1, tanca - i - 1).split(u',');
        if (parts.size() < 4) break;
        int v[4];
        bool bo = true;
        for (int k = 0; k < 4 && bo; ++k) v[k] = parts[k].trimmed().toInt(&bo);
        if (!bo) break;
        r << TEntradaColumna{v[0], v[1], v[2], v[3]};
        i = tanca + 1;
    }
    return r;
}

int enterEntrada(const QString& t) {
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : -1;
}

}  // namespace

// ---------------------------------------------------------------- layout text

QList<TEntradaColumna> LlegirTextColumnes(const QString& text) {
    QList<TEntradaColumna> r;
    QString resta = text;
    while (!resta.isEmpty()) {
        const qsizetype obre = resta.indexOf(QLatin1Char('('));
        const qsizetype tanca = obre < 0 ? -1 : resta.indexOf(QLatin1Char(')'), obre);
        if (tanca < 0) break;
        // id, visible and order up to the first three commas; the width is the rest.
        QStringList parts = resta.mid(obre + 1, tanca - obre - 1).split(QLatin1Char(','));
        if (parts.size() < 4) break;
        parts[3] = parts.mid(3).join(QLatin1Char(','));
        const TEntradaColumna e{enterEntrada(parts[0]), enterEntrada(parts[1]), enterEntrada(parts[2]), enterEntrada(parts[3])};
        if (e.id == -1 || e.visible == -1 || e.ordre == -1 || e.ample == -1) break;
        r << e;
        resta = resta.mid(tanca + 1);
    }
    return r;
}

QString EscriureTextColumnes(const QList<TEntradaColumna>& entrades) {
    QString t;
    for (const TEntradaColumna& e : entrades)
        t += QStringLiteral("(%1,%2,%3,%4)").arg(e.id).arg(e.visible).arg(e.ordre).arg(e.ample);
    return t;
}

QString TextColumnesArbre(const TArbreLlista& arbre) {
    QList<std::pair<int, TEntradaColumna>> seccions;
    for (int s = 1; s < arbre.NombreSeccions(); ++s) {
        const TColumnaArbre* c = arbre.Columna(s);
        // A column without an id in the column table cannot be named in a layout.
        if (!c || c->ColId <= 0 || c->ColCmb == 1 || c->ColDis == 1) continue;
        const int posicio = arbre.header()->visualIndex(s);
        // A hidden column keeps the width it takes back when shown again.
        seccions.append({posicio, {c->ColId, arbre.isColumnHidden(s) ? 0 : 1, posicio, arbre.AmpleSeccio(s)}});
    }
    // Rows in the order the sections show.
    std::stable_sort(seccions.begin(), seccions.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TEntradaColumna> r;
    for (const auto& s : std::as_const(seccions)) r << s.second;
    return EscriureTextColumnes(r);
}

void AplicarTextColumnes(TArbreLlista& arbre, const QString& text) {
    // The sections (from the main column on) of the groups read, keyed by
    // (order, column id): the k-th key goes to position k.
    QList<QPair<QString, int>> claus;
    for (const TEntradaColumna& e : llegirDisposicio(text)) {
        for (int s = 1; s < arbre.NombreSeccions(); ++s) {
            const TColumnaArbre* c = arbre.Columna(s);
            if (!c || c->ColId != e.id) continue;
            const bool oculta = e.visible != 1;
            arbre.setColumnHidden(s, oculta);
            // A width of 1 or less stored for a hidden column is none: the
            // column keeps the width it takes back when shown. A shown
            // column at width 0 (a sort key) stays out of sight.
            if (e.ample > 1 || (e.ample >= 0 && !oculta)) arbre.PosarAmpleSeccio(s, e.ample);
            claus << qMakePair(QString::asprintf("%.6d%.6d", e.ordre, e.id), s);
            break;
        }
    }
    std::stable_sort(claus.begin(), claus.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QHeaderView* capcalera = arbre.header();
    const int darrera = arbre.NombreSeccions() - 1;
    for (qsizetype k = 0; k < claus.size(); ++k)
        capcalera->moveSection(capcalera->visualIndex(claus[k].second), std::min(int(k) + 1, darrera));
}

// ---------------------------------------------------------------- the dialog

TColumnes::TColumnes(TRegistre* finestra) : QDialog(finestra), finestra_(finestra) {
    setObjectName(QStringLiteral("Columnes"));
    setWindowTitle(TextLiteral(LitTitol));
    auto* capa = new QVBoxLayout(this);
    auto* dalt = new QHBoxLayout;
    const auto boto = [this, dalt](QToolButton*& b, const char* nom, QStyle::StandardPixmap icona, int consell) {
        b = new QToolButton(this);
        b->setObjectName(QLatin1String(nom));
        b->setIcon(style()->standardIcon(icona));
        b->setToolTip(TextLiteral(consell));
        dalt->addWidget(b);
    };
    boto(BotoPujar, "BotoPujar", QStyle::SP_ArrowUp, 24002);
    boto(BotoBaixar, "BotoBaixar", QStyle::SP_ArrowDown, 24003);
    boto(BotoOrdre, "BotoOrdre", QStyle::SP_FileDialogListView, 24048);
    boto(BotoDefecte, "BotoDefecte", QStyle::SP_DialogResetButton, 28303);
    boto(BotoAjust, "BotoAjust", QStyle::SP_FileDialogDetailedView, 28302);
    dalt->addStretch(1);
    capa->addLayout(dalt);

    Graella = new TAdvStringGrid(this);
    Graella->setObjectName(QStringLiteral("Graella"));
    QFont lletra(QStringLiteral("Tahoma"));
    lletra.setPointSize(8);
    Graella->setFont(lletra);
    Graella->setColumnCount(6);
    Graella->setRowCount(2);
    Graella->setFixedRows(1);
    Graella->setFixedCols(0);
    Graella->horizontalHeader()->hide();
    Graella->verticalHeader()->hide();
    Graella->setSelectionBehavior(QAbstractItemView::SelectRows);
    Graella->setSelectionMode(QAbstractItemView::SingleSelection);
    Graella->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    Graella->setItemDelegateForColumn(ColAmple, new TEditorAmple(Graella));
    const int titols[] = {28172, 28173, 31003, 34008, 28301, 33105};
    for (int c = 0; c < 6; ++c) Graella->setCell(c, 0, TextLiteral(titols[c]));
    Graella->afegirCheckBox(ColVisible, 0, false);
    capa->addWidget(Graella, 1);

    auto* baix = new QHBoxLayout;
    CheckSalvar = new QCheckBox(TextLiteral(28304), this);
    CheckSalvar->setObjectName(QStringLiteral("CheckSalvar"));
    CheckEliminar = new QCheckBox(TextLiteral(28350), this);
    CheckEliminar->setObjectName(QStringLiteral("CheckEliminar"));
    BotoAcceptar = new QPushButton(TextLiteral(200602), this);
    BotoAcceptar->setObjectName(QStringLiteral("BotoAcceptar"));
    BotoCancelar = new QPushButton(TextLiteral(1036), this);
    BotoCancelar->setObjectName(QStringLiteral("BotoCancelar"));
    baix->addWidget(CheckSalvar);
    baix->addWidget(CheckEliminar);
    baix->addStretch(1);
    baix->addWidget(BotoAcceptar);
    baix->addWidget(BotoCancelar);
    capa->addLayout(baix);
    resize(420, 360);

    connect(BotoPujar, &QToolButton::clicked, this, [this] { BotoPujarClick(); });
    connect(BotoBaixar, &QToolButton::clicked, this, [this] { BotoBaixarClick(); });
    connect(BotoOrdre, &QToolButton::clicked, this, [this] { BotoOrdreClick(); });
    connect(BotoDefecte, &QToolButton::clicked, this, [this] { BotoDefecteClick(); });
    connect(BotoAjust, &QToolButton::clicked, this, [this] { BotoAjustClick(); });
    connect(BotoAcceptar, &QPushButton::clicked, this, [this] { BotoAcceptarClick(); });
    connect(BotoCancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(CheckEliminar, &QCheckBox::toggled, this, [this](bool marcat) {
        if (marcat) CheckSalvar->setChecked(false);
    });
    connect(Graella, &QTableWidget::itemSelectionChanged, this, [this] { ActivarMoviments(); });
    connect(Graella, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // The header's check box sets every row.
        if (!it || it->row() != 0 || it->column() != ColVisible) return;
        const bool marcat = Graella->checkBoxMarcat(ColVisible, 0);
        for (int f = 1; f <= NombreFiles(); ++f) Graella->setCheckBox(ColVisible, f, marcat);
    });
}

TColumnes::~TColumnes() = default;

int TColumnes::NombreFiles() const {
    int n = 0;
    for (int f = 1; f < Graella->rowCount(); ++f)
        if (!Graella->cell(ColId, f).isEmpty()) n = f;
    return n;
}

int TColumnes::filaActual() const {
    const QList<QTableWidgetSelectionRange> sel = Graella->selectedRanges();
    return sel.isEmpty() ? Graella->currentRow() : sel.first().topRow();
}

void TColumnes::afegirFila(const TEntradaColumna& e) {
    const int f = NombreFiles() + 1;
    if (f >= Graella->rowCount()) Graella->setRowCount(f + 1);
    QSignalBlocker b(Graella);
    Graella->afegirCheckBox(ColVisible, f, e.visible == 1);
    const int cap = ValorEnterTaula(QStringLiteral("col"), QStringLiteral("ColCap"),
                                    TCondicio(QStringLiteral("ColId=:_Id"), {{QStringLiteral("_Id"), e.id}}));
    Graella->setCell(ColTitol, f, TextLiteral(cap));
    Graella->setCell(ColOrdre, f, QString::number(e.ordre));
    Graella->setCell(ColAmple, f, QString::number(e.ample));
    Graella->setCell(ColId, f, QString::number(e.id));
    for (int c : {ColVisible, ColTitol, ColBoto, ColId})
        if (QTableWidgetItem* it = Graella->item(f, c)) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    // The 15-pixel button sits in the middle of its cell; its holder, not of
    // a fixed size, lets the column take the width of its header's caption.
    auto* cella = new QWidget;
    auto* capaCella = new QHBoxLayout(cella);
    capaCella->setContentsMargins(0, 0, 0, 0);
    auto* boto = new QToolButton(cella);
    boto->setFixedSize(15, 15);
    capaCella->addWidget(boto, 0, Qt::AlignCenter);
    connect(boto, &QToolButton::clicked, this, [this, cella] {
        for (int r = 1; r < Graella->rowCount(); ++r)
            if (Graella->cellWidget(r, ColBoto) == cella) AjustarColumna(r);
    });
    Graella->setCellWidget(f, ColBoto, cella);
}

void TColumnes::OmplirGraella(const QString& text) {
    Graella->clearSelection();
    for (int f = 1; f < Graella->rowCount(); ++f) Graella->removeCellWidget(f, ColBoto);
    Graella->setRowCount(2);
    Graella->buidarCelles();
    for (const TEntradaColumna& e : LlegirTextColumnes(text)) afegirFila(e);
    for (int c = 0; c < Graella->columnCount(); ++c) Graella->autoSizeCol(c);
    Graella->amagarColumna(ColId);
    Graella->setCurrentCell(1, ColTitol);
    Graella->selectRow(1);
    ActivarMoviments();
}

QString TColumnes::TextGraella() const {
    QList<TEntradaColumna> r;
    for (int f = 1; f <= NombreFiles(); ++f) {
        // A column at width 0 (a sort key) is kept out of sight: it stays so.
        const int ample = Graella->cell(ColAmple, f).toInt();
        r << TEntradaColumna{Graella->cell(ColId, f).toInt(), Graella->checkBoxMarcat(ColVisible, f) ? 1 : 0,
                             Graella->cell(ColOrdre, f).toInt(),
                             ample == 0 ? 0 : std::clamp(ample, AmpleMinim, AmpleMaxim)};
    }
    return EscriureTextColumnes(r);
}

void TColumnes::ActivarMoviments() {
    const int f = filaActual();
    BotoPujar->setEnabled(f > 1 && f <= NombreFiles());
    BotoBaixar->setEnabled(f >= 1 && f < NombreFiles());
}

void TColumnes::intercanviarFiles(int a, int b) {
    QSignalBlocker bloc(Graella);
    const bool marcatA = Graella->checkBoxMarcat(ColVisible, a);
    Graella->setCheckBox(ColVisible, a, Graella->checkBoxMarcat(ColVisible, b));
    Graella->setCheckBox(ColVisible, b, marcatA);
    for (int c : {ColTitol, ColOrdre, ColAmple, ColId}) {
        const QString t = Graella->cell(c, a);
        Graella->setCell(c, a, Graella->cell(c, b));
        Graella->setCell(c, b, t);
    }
}

void TColumnes::BotoPujarClick() {
    const int f = filaActual();
    if (f <= 1 || f > NombreFiles()) return;
    intercanviarFiles(f, f - 1);
    Graella->selectRow(f - 1);
    ActivarMoviments();
}

void TColumnes::BotoBaixarClick() {
    const int f = filaActual();
    if (f < 1 || f >= NombreFiles()) return;
    intercanviarFiles(f, f + 1);
    Graella->selectRow(f + 1);
    ActivarMoviments();
}

void TColumnes::BotoOrdreClick() {
    for (int f = 1; f <= NombreFiles(); ++f) Graella->setCell(ColOrdre, f, QString::number(f));
    Text = TextGraella();
}

void TColumnes::BotoDefecteClick() {
    const TCol* col = marc().col.get();
    if (!col) return;
    const int estructura = EstructuraFinalModul(TipusLlista);
    QList<const TColBas*> files = col->ColumnesFinestra(estructura, -2);
    if (files.isEmpty()) files = col->ColumnesFinestra(estructura, 0);
    // The columns the list's search panel cannot fill are not the list's:
    // the window built its tree without them, so they could be neither
    // shown nor sized.
    QStringList excloses;
    if (finestra_ && finestra_->Panel()) excloses = finestra_->Panel()->RegistrarColumnes();
    QList<TEntradaColumna> r;
    for (const TColBas* c : std::as_const(files)) {
        if (c->ColCmb == 1 || c->ColDis == 1 || excloses.contains(c->ColCam)) continue;
        const TCBas* def = marc().cmp ? marc().cmp->Definicio(c->ColCmp) : nullptr;
        if (!def) continue;
        if (def->CmpMod != 0 && !ModulPermesFitxa(def->CmpMod)) continue;
        r << TEntradaColumna{c->ColId, 1, int(r.size()) + 1, c->ColAmp};
    }
    OmplirGraella(EscriureTextColumnes(r));
}

void TColumnes::AjustarColumna(int fila) {
    if (!finestra_ || !finestra_->Arbre) return;
    const int id = Graella->cell(ColId, fila).toInt();
    TArbreLlista* arbre = finestra_->Arbre;
    for (int s = 1; s < arbre->NombreSeccions(); ++s)
        if (const TColumnaArbre* c = arbre->Columna(s); c && c->ColId == id) {
            arbre->resizeColumnToContents(s);
            break;
        }
}

void TColumnes::BotoAjustClick() {
    marc().Ocupat(1);
    if (finestra_ && finestra_->Arbre)
        for (int s = 0; s < finestra_->Arbre->NombreSeccions(); ++s)
            if (!finestra_->Arbre->isColumnHidden(s)) finestra_->Arbre->resizeColumnToContents(s);
    marc().Ocupat(-1);
    reject();
}

TResultatCanvi TColumnes::desar() {
    const bool eliminar = CheckEliminar->isChecked();
    if (!eliminar && !CheckSalvar->isChecked()) return TResultatCanvi::Desat;
    // Should the COMMIT get no reply, the stored row is read back: as asked
    // (the layout stored, or no row left), the dialog ends as after a store,
    // unless the user changed it since; otherwise it says that nothing was
    // stored and stays open.
    const auto edicions = std::make_shared<TEdicionsRelectura>(editor());
    TRelectura relectura(
        [dialeg = QPointer<TColumnes>(this), tipus = TipusLlista, eliminar, text = Text, edicions] {
            const std::optional<QString> desat = ConfUsuariDesada(tipus, ClauColumnes, QString());
            if (!desat) return TResultatCanvi::Incert;
            const TResultatCanvi r =
                (eliminar ? desat->isNull() : *desat == text) ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
            // A dialog the user has left meanwhile asks for nothing more.
            if (dialeg && dialeg->isVisible()) dialeg->acabarDesat(r, eliminar, edicions.get());
            return r;
        },
        TextLiteral(eliminar ? LiteralNoEliminat : LiteralNoDesat));
    TEdicionsRelectura::AmbEdicions(relectura, edicions);
    const TResultatCanvi r =
        eliminar ? EsborrarConfUsuari(TipusLlista, ClauColumnes, QString(), nullptr, relectura)
                 : DesarConfUsuari(TipusLlista, ClauColumnes, QString(), QString(), Text, nullptr, relectura);
    // The user has been told that it may have been stored: what the dialog
    // shows now is what it asked for.
    if (r == TResultatCanvi::Incert) edicions->Prendre();
    return r;
}

void TColumnes::acabarDesat(TResultatCanvi resultat, bool eliminar, TEdicionsRelectura* rellegit) {
    switch (resultat) {
    case TResultatCanvi::Desat:
        break;
    case TResultatCanvi::NoDesat:
        // Nothing was stored: the user sees it and may try again or cancel.
        // Found so on being read back, the user hears it from the read-back.
        if (!rellegit) marc().ui().missatge(TextLiteral(eliminar ? LiteralNoEliminat : LiteralNoDesat));
        return;
    case TResultatCanvi::Incert:
        // The user has been told that it may have been stored; the read-back
        // ends the dialog or says that it was not.
        return;
    }
    const auto mostrar = [this] {
        // The column table read again; a failed read keeps the columns
        // loaded before.
        if (marc().connexio) {
            auto nova = std::make_unique<TCol>();
            if (CarregarCol(*marc().connexio, *nova)) marc().col = std::move(nova);
        }
        // The list shows the columns at once, before anything is told.
        AplicarColumnes(finestra_, Text);
    };
    if (!rellegit) {
        mostrar();
        accept();
        return;
    }
    // Read back: the grid as stored, with what the user changed since.
    rellegit->Rellegir([&] {
        mostrar();
        OmplirGraella(Text);
    });
    if (!rellegit->Pendents()) accept();
}

TEditorEstat TColumnes::editor() {
    const QPointer<TColumnes> dialeg(this);
    TEditorEstat editor;
    // One item per row, "col:" and its column id: its entry as a layout
    // text; and the ids in row order.
    editor.estat = [dialeg] {
        TEditorEstat::TEstat estat;
        if (!dialeg) return estat;
        QStringList ids;
        for (const TEntradaColumna& e : LlegirTextColumnes(dialeg->TextGraella())) {
            ids << QString::number(e.id);
            estat.insert(QStringLiteral("col:") + ids.last(), EscriureTextColumnes({e}));
        }
        estat.insert(QStringLiteral("ordre"), ids.join(QLatin1Char(',')));
        estat.insert(QStringLiteral("salvar"), QString::number(dialeg->CheckSalvar->isChecked()));
        estat.insert(QStringLiteral("eliminar"), QString::number(dialeg->CheckEliminar->isChecked()));
        return estat;
    };
    editor.posar = [dialeg](const TEditorEstat::TEstat& items) {
        if (!dialeg) return;
        QList<TEntradaColumna> files = LlegirTextColumnes(dialeg->TextGraella());
        bool graella = items.contains(QStringLiteral("ordre"));
        for (auto c = items.cbegin(); c != items.cend(); ++c) {
            if (!c.key().startsWith(QLatin1String("col:"))) continue;
            graella = true;
            const QList<TEntradaColumna> entrada = LlegirTextColumnes(c.value());
            if (entrada.isEmpty()) continue;
            const auto fila = std::find_if(files.begin(), files.end(),
                                           [&](const TEntradaColumna& e) { return e.id == entrada.first().id; });
            if (fila != files.end())
                *fila = entrada.first();
            else
                files << entrada.first();
        }
        // The rows in the user's order: those the user had, and only those.
        if (items.contains(QStringLiteral("ordre"))) {
            QList<TEntradaColumna> ordenades;
            for (const QString& id : items.value(QStringLiteral("ordre")).split(QLatin1Char(','), Qt::SkipEmptyParts))
                for (const TEntradaColumna& e : std::as_const(files))
                    if (e.id == id.toInt()) ordenades << e;
            files = ordenades;
        }
        if (graella) dialeg->OmplirGraella(EscriureTextColumnes(files));
        // Removing the stored layout unticks storing it: the removal first.
        if (items.contains(QStringLiteral("eliminar")))
            dialeg->CheckEliminar->setChecked(items.value(QStringLiteral("eliminar")) == QLatin1String("1"));
        if (items.contains(QStringLiteral("salvar")))
            dialeg->CheckSalvar->setChecked(items.value(QStringLiteral("salvar")) == QLatin1String("1"));
    };
    return editor;
}

void TColumnes::BotoAcceptarClick() {
    // A store or removal whose COMMIT got no reply is read back before
    // anything else is written; found as asked, it has ended the dialog.
    if (!SeguirDespresRelectura(marc().connexio.get(), [this] { return result() != QDialog::Accepted; })) return;
    bool algunaVisible = false;
    for (int f = 1; f <= NombreFiles(); ++f) algunaVisible = algunaVisible || Graella->checkBoxMarcat(ColVisible, f);
    if (!algunaVisible) {
        marc().ui().missatge(TextLiteral(LitNoVisible));
        return;
    }
    BotoOrdreClick();
    const bool eliminar = CheckEliminar->isChecked();
    acabarDesat(desar(), eliminar);
}

// ---------------------------------------------------------------- entry

bool ConfigurarColumnes(int tipusLlista, QWidget* finestra) {
    if (!finestra || qstrcmp(finestra->metaObject()->className(), "TRegistre") != 0) return false;
    auto* registre = static_cast<TRegistre*>(finestra);
    TColumnes dialeg(registre);
    dialeg.TipusLlista = tipusLlista;
    if (registre->Arbre) dialeg.OmplirGraella(TextColumnesArbre(*registre->Arbre));
    return dialeg.exec() == QDialog::Accepted;
}

void AplicarColumnes(TRegistre* registre, const QString& text) {
    if (!registre) return;
    if (TPanelForm0* panel = registre->Panel()) {
        panel->TextColumnes = text;
        panel->AplicarColumnesArbre();
    }
}
