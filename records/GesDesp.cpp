/*
 * Shows the elements of one drop-down list in a grid window, to choose, order, create, delete,
 * import or export them and to set the list's default. Preparar or PrepararAlt must run before the
 * window is shown; both end up in OmplirGraella, which refills the rows from the database. An
 * element's id travels on its ColSel cell, so rows can move or be sorted without losing it. Moved
 * rows wait for BotoOrdreClick, and a new default waits for done(). Writes whose outcome is
 * uncertain are settled by callbacks that refill the grid.
 */
#include "records/GesDesp.h"

#include "common/Consulta.h"
#include "controls/AuxGraella.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Contenidors.h"
#include "controls/DesferEdicio.h"
#include "controls/ControlsLlista.h"
#include "controls/Edicions.h"
#include "controls/FinestraPrincipal.h"
#include "controls/Graella.h"
#include "data/Context.h"
#include "data/ElementsLlista.h"
#include "data/ElementsLlistes.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "data/Transaccio.h"
#include "data/ValorsTaula.h"
#include "records/GesDespEle.h"
#include "records/OperacionsLlista.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Column positions in the grid. The title array in prepararGraella and the loops up to 8 follow
// this order, so a new column means changing them together.
enum Col { ColSel = 0, ColOrd = 1, ColNom = 2, ColDef = 3, ColAlt = 4, ColMestres = 5, ColLit = 6, ColId = 7 };

// The default element chosen could not be stored: the window stays open.
constexpr int LitDefecteNoDesat = 700341;
// The rows' order, or the deletion of the ticked rows, not stored.
constexpr int LitOrdreNoDesat = 700360, LitEsborratNoDesat = 700359;
// Elements of the system ticked for deletion stay: %1 their names.
constexpr int LitElementsSistema = 700424;

QString lit(int n) { return TextLiteral(n); }

// More than decoration: omplirFiles paints fixed rows with this colour and filaFixa recognises
// them by comparing against it.
QColor colorFons() { return aQColor(ColorVista()); }

// Adds canvi to the main window's busy state, so a call with 1 has to be matched by one with -1.
// Without a main window it does nothing.
void ocupat(int canvi, QWidget* w) {
    if (TFinestraPrincipal* f = finestraPrincipal()) f->Ocupat(canvi, w);
}

// SP_CustomBase stands for no icon, and a pista of 0 or less for no tooltip.
TBitBtn* boto(QWidget* pare, const QString& nom, const QString& text, int pista, QStyle::StandardPixmap icona) {
    auto* b = new TBitBtn(pare);
    b->setObjectName(nom);
    b->setText(text);
    if (icona != QStyle::SP_CustomBase) b->setIcon(pare->style()->standardIcon(icona));
    if (pista > 0) b->setToolTip(lit(pista));
    b->setMinimumHeight(25);
    // In a dialog, a focused autoDefault button takes over the Enter key. With it off here, Enter
    // stays with the button set as default, BotoCercar.
    b->setAutoDefault(false);
    return b;
}

QString filtreDialeg(const QString& fil) {
    // "text|pattern|text|pattern" as the dialog's ";;" list.
    const QStringList p = fil.split(QLatin1Char('|'));
    QStringList r;
    // Keeps the even pieces, the texts, and drops the patterns, because Qt reads the pattern from
    // the parentheses in the text. "Text (*.txt)|*.txt|Tot (*.*)|*.*" becomes "Text (*.txt);;Tot
    // (*.*)". A last text without its pattern is left out.
    for (int i = 0; i + 1 < p.size(); i += 2) r << p[i];
    return r.join(QStringLiteral(";;"));
}

// Finds the value in a list of "KEY=value" strings: with EXT, "EXT=txt" gives "txt". The first
// match wins, and a missing key gives an empty string, which callers treat like an empty value.
QString opcio(const QStringList& opcions, const QString& clau) {
    for (const QString& o : opcions)
        if (o.startsWith(clau + QLatin1Char('='))) return o.mid(clau.size() + 1);
    return QString();
}

// The element file of an import or export: the dialog starts in the last
// folder (else the program's), and the folder chosen becomes the last one.
QString triarFitxer(int titol, bool obrir) {
    const QString fitxer = dialegFitxer()(
        {QStringLiteral("EXT=txt"),
         QStringLiteral("FIL=") + lit(28588) + QStringLiteral(" (*.txt)|*.txt|") + lit(9008) + QStringLiteral(" (*.*)|*.*"),
         QStringLiteral("DIR=") + (darreraCarpeta().isEmpty() ? QCoreApplication::applicationDirPath() : darreraCarpeta()),
         QStringLiteral("TIT=") + lit(titol)},
        obrir);
    // A cancelled dialog returns an empty name and leaves the remembered folder as it was.
    if (!fitxer.isEmpty()) darreraCarpeta() = QFileInfo(fitxer).absolutePath();
    return fitxer;
}

// What an import ended in, told: what went wrong, or the log of the lines
// it refused.
void dirImportacio(const TResultatImportacio& r, const QString& fitxer) {
    // An error takes precedence over the log. A stored import with an empty log, or an outcome
    // without error text that was not stored, shows nothing.
    if (!r.error.isEmpty())
        marc().ui().missatge(r.error);
    else if (r.resultat == TResultatCanvi::Desat && !r.log.isEmpty())
        marc().ui().missatge(lit(28585) + QLatin1Char('\n') + fitxer + QStringLiteral(".log"));
}

}  // namespace

// Left positions for buttons placed in a row with gaps of 4, centred on the panel. Widths 75, 75
// and 50 add up to 208 with two gaps; in a panel of 400 the row starts at 200 - 104 = 96, giving
// 96, 175 and 254. When the row is wider than the panel it starts at 4 and runs past the right
// edge. An empty list gives an empty result.
QList<int> DisposarBotonsCentrats(const QList<int>& amples, int amplePanel) {
    int total = 0;
    for (int a : amples) total += a;
    total += 4 * std::max(0, int(amples.size()) - 1);
    int esquerra = std::max(4, amplePanel / 2 - total / 2);
    QList<int> r;
    for (int a : amples) {
        r << esquerra;
        esquerra += a + 4;
    }
    return r;
}

// Returns a reference to the function that asks for a file, so assigning to it replaces the dialog
// for triarFitxer. Being a local static, it is built at the first call. The options come as
// "KEY=value" strings, and an empty result means that no file was chosen.
std::function<QString(const QStringList&, bool)>& dialegFitxer() {
    static std::function<QString(const QStringList&, bool)> dialeg = [](const QStringList& o, bool obrir) {
        QString dir = opcio(o, QStringLiteral("DIR"));
        if (dir.isEmpty()) dir = QStringLiteral(".");
        QFileDialog d(QApplication::activeWindow(), opcio(o, QStringLiteral("TIT")), dir,
                      filtreDialeg(opcio(o, QStringLiteral("FIL"))));
        d.setAcceptMode(obrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.setDefaultSuffix(opcio(o, QStringLiteral("EXT")));
        // Qt asks before overwriting unless this option is set, so the question appears when the
        // caller passes OPCSES=1.
        if (opcio(o, QStringLiteral("OPCSES")) != QLatin1String("1")) d.setOption(QFileDialog::DontConfirmOverwrite);
        // The OK button takes the dialog's title.
        if (!opcio(o, QStringLiteral("TIT")).isEmpty()) d.setLabelText(QFileDialog::Accept, opcio(o, QStringLiteral("TIT")));
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
        return d.selectedFiles().first();
    };
    return dialeg;
}

// Kept for the life of the program and shared by imports and exports of whatever list is open.
QString& darreraCarpeta() {
    static QString carpeta;
    return carpeta;
}

// Builds the widgets and connections once; the texts and data that depend on the list come later,
// from Preparar or PrepararAlt. The bottom panel gets no layout, because disposarBotons places its
// buttons by hand.
TGesDesp::TGesDesp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GesDesp"));
    setMinimumWidth(200);
    resize(692, 422);
    // The element editor is reached through this member, so it can be replaced without touching
    // the click handlers, which also accept it being empty.
    obrirElement = [](int element, int llista, int mode, TGesDesp* gestor) {
        obrirElementDesp(element, llista, mode, gestor);
    };

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 9, 8, 0);
    v->setSpacing(4);

    panelRecerca_ = new TPanel(this);
    panelRecerca_->setObjectName(QStringLiteral("PanelRecerca"));
    panelRecerca_->setFixedHeight(136);
    auto* hr = new QHBoxLayout(panelRecerca_);
    fullRecerca_ = new QTabWidget(panelRecerca_);
    auto* full = new QWidget;
    full->setObjectName(QStringLiteral("FullRecerca"));
    auto* g = new QGridLayout(full);
    etiqNom_ = new TLabel(full);
    etiqNom_->setObjectName(QStringLiteral("EtiqNom"));
    editNom_ = new TEdit(full);
    editNom_->setObjectName(QStringLiteral("EditNom"));
    etiqDsc_ = new TLabel(full);
    etiqDsc_->setObjectName(QStringLiteral("EtiqDsc"));
    editDsc_ = new TEdit(full);
    editDsc_->setObjectName(QStringLiteral("EditDsc"));
    g->addWidget(etiqNom_, 0, 0);
    g->addWidget(editNom_, 0, 1);
    g->addWidget(etiqDsc_, 1, 0);
    g->addWidget(editDsc_, 1, 1);
    fullRecerca_->addTab(full, QString());
    hr->addWidget(fullRecerca_, 1);
    auto* vb = new QVBoxLayout;
    botoCercar_ = boto(panelRecerca_, QStringLiteral("BotoCercar"), lit(1005), 9020, QStyle::SP_FileDialogContentsView);
    botoCercar_->setDefault(true);
    botoNetejar_ = boto(panelRecerca_, QStringLiteral("BotoNetejar"), lit(1016), 9023, QStyle::SP_DialogResetButton);
    vb->addWidget(botoCercar_);
    vb->addWidget(botoNetejar_);
    vb->addStretch();
    hr->addLayout(vb);
    v->addWidget(panelRecerca_);

    graella_ = new TAdvStringGrid(this);
    graella_->setObjectName(QStringLiteral("GraellaElements"));
    graella_->verticalHeader()->setDefaultSectionSize(21);
    v->addWidget(graella_, 1);

    panelBaix_ = new TPanel(this);
    panelBaix_->setObjectName(QStringLiteral("PanelBaix"));
    panelBaix_->setFixedHeight(41);
    v->addWidget(panelBaix_);
    botoFiltrar_ = boto(panelBaix_, QStringLiteral("BotoFiltrar"), lit(1019), 9019, QStyle::SP_CustomBase);
    {
        QPalette p = botoFiltrar_->palette();
        p.setColor(QPalette::ButtonText, Qt::blue);
        botoFiltrar_->setPalette(p);
    }
    botoPujar_ = boto(panelBaix_, QStringLiteral("BotoPujar"), QString(), 24002, QStyle::SP_ArrowUp);
    botoBaixar_ = boto(panelBaix_, QStringLiteral("BotoBaixar"), QString(), 24003, QStyle::SP_ArrowDown);
    botoOrdre_ = boto(panelBaix_, QStringLiteral("BotoOrdre"), QString(), 24048, QStyle::SP_DialogSaveButton);
    botoSel_ = boto(panelBaix_, QStringLiteral("BotoSel"), lit(1006), 17000, QStyle::SP_DialogApplyButton);
    botoVeure_ = boto(panelBaix_, QStringLiteral("BotoVeure"), lit(24050), 24033, QStyle::SP_FileDialogDetailedView);
    botoNou_ = boto(panelBaix_, QStringLiteral("BotoNou"), lit(1002), 30501, QStyle::SP_FileIcon);
    botoImportar_ = boto(panelBaix_, QStringLiteral("BotoImportar"), QString(), 28584, QStyle::SP_ArrowLeft);
    botoExportar_ = boto(panelBaix_, QStringLiteral("BotoExportar"), QString(), 71523, QStyle::SP_ArrowRight);
    botoEliminar_ = boto(panelBaix_, QStringLiteral("BotoEliminar"), QString(), 30505, QStyle::SP_TrashIcon);
    botoTancar_ = boto(panelBaix_, QStringLiteral("BotoTancar"), QString(), 29012, QStyle::SP_DialogCloseButton);
    botonsBaix_ = {botoFiltrar_, botoPujar_, botoBaixar_, botoOrdre_, botoSel_, botoVeure_,
                   botoNou_, botoImportar_, botoExportar_, botoEliminar_, botoTancar_};
    // disposarBotons reads the buttons' current widths, so they must have their final size before
    // the first placement.
    for (TBitBtn* b : botonsBaix_) b->adjustSize();

    connect(botoFiltrar_, &QPushButton::clicked, this, [this] { BotoFiltrarClick(); });
    connect(botoCercar_, &QPushButton::clicked, this, [this] { BotoCercarClick(); });
    connect(botoNetejar_, &QPushButton::clicked, this, [this] { BotoNetejarClick(); });
    connect(botoNou_, &QPushButton::clicked, this, [this] { BotoNouClick(true); });
    connect(botoVeure_, &QPushButton::clicked, this, [this] { BotoNouClick(false); });
    connect(botoPujar_, &QPushButton::clicked, this, [this] { BotoPujarClick(true); });
    connect(botoBaixar_, &QPushButton::clicked, this, [this] { BotoPujarClick(false); });
    connect(botoOrdre_, &QPushButton::clicked, this, [this] { BotoOrdreClick(); });
    connect(botoEliminar_, &QPushButton::clicked, this, [this] { BotoEliminarClick(); });
    connect(botoImportar_, &QPushButton::clicked, this, [this] { BotoImportarClick(); });
    connect(botoExportar_, &QPushButton::clicked, this, [this] { BotoExportarClick(); });
    connect(botoSel_, &QPushButton::clicked, this, [this] { accept(); });
    connect(botoTancar_, &QPushButton::clicked, this, [this] { reject(); });
    connect(graella_, &QTableWidget::cellDoubleClicked, this, [this](int f, int c) { GraellaDblClick(f, c); });
    // itemChanged also fires for changes made by code. Methods that write cells therefore block
    // the grid's signals, or checkCanviat would take their writes for the user's ticks.
    connect(graella_, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* i) { checkCanviat(i->row(), i->column()); });
    connect(graella_, &QTableWidget::cellClicked, this, [this](int fila, int col) {
        // The titles are ordinary cells of row 0, so a click there sorts. ColSel is left out
        // because its title cell holds the tick-all box, and ColDef because it holds check boxes
        // without a sort format.
        if (fila != 0 || col == ColSel || col == ColDef) return;
        const Qt::SortOrder d = graella_->direccioOrdre(col) == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                     : Qt::AscendingOrder;
        graella_->setDireccioOrdre(col, d);
        OrdenarMantenintOcultes(graella_, col);
    });

    // Created with the search panel hidden and the window that much shorter.
    panelRecerca_->hide();
    // The panel has a fixed height of 136, so the height asked for goes from 422 to 286.
    resize(width(), height() - panelRecerca_->height());
}

TGesDesp::~TGesDesp() {
    // The undo follows the grid no more while the window's widgets go.
    delete desfer_;
    desfer_ = nullptr;
}

// Sets the window up for a list, where mestre, if not 0, limits the rows to those that fit that
// master element. The order of the steps matters: the fill needs the list and the right to manage,
// the button layout needs to know which are hidden, and the starting default is read from the
// filled grid before the undo takes its first state.
void TGesDesp::Preparar(qint64 tag, bool ambSeleccio, int mestre) {
    tag_ = tag;
    llista_ = LlistaDeTag(tag);
    nomLlista_ = NomLlistaDesplegable(llista_);
    ambSeleccio_ = ambSeleccio;
    mestre_ = mestre;
    prepararTextos();
    // Known before the fill: the check boxes follow the right to manage.
    potGestionar_ = TextDefinicioLlista(llista_, "LisMod") != QLatin1String("D");
    OmplirGraella();
    if (!potGestionar_)
        for (TBitBtn* b : {botoVeure_, botoNou_, botoPujar_, botoBaixar_, botoOrdre_, botoImportar_, botoExportar_,
                           botoEliminar_})
            b->hide();
    // Runs after the hiding above, so that the buttons left are centred without gaps.
    disposarBotons();
    // The default shown is the starting point (the stored one when its row
    // is filtered out).
    const int defecte = defecteMarcat();
    defecteInicial_ = defecte > 0 ? defecte : EnterDefinicioLlista(llista_, "LisDef");
    prepararDesfer();
}

// Connects the undo to the default ticks. The object is created on the first call; later calls
// just restart it from the ticks then in the grid.
void TGesDesp::prepararDesfer() {
    if (!desfer_) {
        TDesferEdicio::TFonts fonts;
        fonts.estat = [this] {
            TDesferEdicio::TEstat estat;
            // The state is keyed by element id and not by row, as in "def:24017" with value "1" or
            // "0", so it still fits after rows have been sorted, moved or reloaded.
            for (int f = 1; f < graella_->rowCount() && filaElement(f); ++f)
                estat.insert(QStringLiteral("def:%1").arg(idFila(f)),
                             graella_->checkBoxMarcat(ColDef, f) ? QStringLiteral("1") : QStringLiteral("0"));
            return estat;
        };
        fonts.posar = [this](const QString& clau, const QString& valor) {
            // From "def:24017" the part after the colon gives the id 24017. If a filter has taken
            // that row out of the grid, there is nothing to put back.
            const int f = filaDeId(clau.section(QLatin1Char(':'), 1).toInt());
            if (f < 1) return;
            // Touches the tick of the named row alone; nullopt leaves the others, whose values
            // come under their own keys. Going through marcarDefectes keeps checkCanviat from
            // clearing them meanwhile.
            marcarDefectes([&](int fila) {
                return fila == f ? std::optional<bool>(valor == QLatin1String("1")) : std::nullopt;
            });
        };
        // A click or a key on a row's default box acts on that row's tick.
        fonts.objectiu = [this](QObject* objecte, QEvent* event) {
            QModelIndex i;
            const QEvent::Type t = event->type();
            if (objecte == graella_->viewport() && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                                                    t == QEvent::MouseButtonDblClick))
                i = graella_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            else if (objecte == graella_ && (t == QEvent::KeyPress || t == QEvent::KeyRelease))
                i = graella_->currentIndex();
            // Clicks and keys outside the default column, or on a row without an element, belong
            // to no tick.
            if (!i.isValid() || i.column() != ColDef || !filaElement(i.row())) return QStringLiteral("");
            return QStringLiteral("def:%1").arg(idFila(i.row()));
        };
        fonts.actiu = [this] { return potGestionar_; };
        desfer_ = new TDesferEdicio(this, std::move(fonts));
    }
    desfer_->Iniciar();
}

// Row of an element, or -1 when it is not loaded. Like the other row loops it stops at the first
// row without an element, because omplirFiles leaves no gaps between elements.
int TGesDesp::filaDeId(int id) const {
    for (int f = 1; f < graella_->rowCount() && filaElement(f); ++f)
        if (idFila(f) == id) return f;
    return -1;
}

// Sets default ticks row by row from what marca returns: true or false is written, nullopt leaves
// the tick alone. Signals are blocked and omplint_ is set so that checkCanviat does not apply its
// one-tick rule halfway through.
void TGesDesp::marcarDefectes(const std::function<std::optional<bool>(int fila)>& marca) {
    omplint_ = true;
    {
        QSignalBlocker b(graella_);
        for (int f = 1; f < graella_->rowCount() && filaElement(f); ++f)
            if (const std::optional<bool> m = marca(f)) graella_->setCheckBox(ColDef, f, *m);
    }
    omplint_ = false;
    graella_->viewport()->update();
}

// Id of the first row ticked as default, or 0 when none is. That 0 can mean that there is no
// default, or that its row is filtered out; defecteVisible_ tells the two apart.
int TGesDesp::defecteMarcat() const {
    for (int f = 1; f < graella_->rowCount() && filaElement(f); ++f)
        if (graella_->checkBoxMarcat(ColDef, f)) return idFila(f);
    return 0;
}

// Ticks the given element and unticks the other rows; 0 unticks them all.
void TGesDesp::marcarDefecte(int element) {
    marcarDefectes([&](int f) { return std::optional<bool>(element > 0 && idFila(f) == element); });
}

// Takes element as what the database now holds. With it as the starting point, defectePerDesar
// finds nothing left to store, so closing does not write it again. The undo restarts, since its
// earlier states belong to the former default.
void TGesDesp::PosarDefecteDesat(int element) {
    marcarDefecte(element);
    defecteVisible_ = element > 0 && filaDeId(element) >= 1;
    defecteInicial_ = element;
    if (desfer_) desfer_->Iniciar();
}

// Opens the list narrowed to the elements whose LidAlt equals codi. With potGestionar_ false, the
// check boxes are not user-checkable, a double click opens nothing, editor() reports an empty
// state and done() skips storing the default. The undo is not prepared here, which is why its
// users test desfer_ first.
void TGesDesp::PrepararAlt(qint64 tag, const QString& codi, bool ambSeleccio, const QString& titol) {
    tag_ = tag;
    llista_ = LlistaDeTag(tag);
    codiAlt_ = codi;
    modeAlt_ = true;
    nomLlista_ = titol.isEmpty() ? NomLlistaDesplegable(llista_) : titol;
    ambSeleccio_ = ambSeleccio;
    // Every button stays shown; nothing may be changed in this mode.
    potGestionar_ = false;
    prepararTextos();
    etiqDsc_->hide();
    editDsc_->hide();
    OmplirGraella();
    disposarBotons();
}

void TGesDesp::prepararTextos() {
    setWindowTitle(lit(24046) + QStringLiteral(" '") + nomLlista_ + QLatin1Char('\''));
    fullRecerca_->setTabText(0, lit(24035));
    etiqNom_->setText(lit(200600));
    etiqDsc_->setText(lit(24047));
    editNom_->clear();
    editDsc_->clear();
    editDsc_->setFixedWidth(editNom_->sizeHint().width());
    botoSel_->setVisible(ambSeleccio_);
    // Comes last and empties the grid, so the rows must be filled after this method, not before.
    prepararGraella();
}

// Leaves row 0 with the titles and row 1 blank. The blank row has no order text, so filaElement(1)
// is false and OmplirGraella knows that this is a first fill with no pending default to carry
// over.
void TGesDesp::prepararGraella() {
    QSignalBlocker b(graella_);
    graella_->setColumnCount(8);
    graella_->setRowCount(2);
    graella_->setFixedRows(1);
    graella_->setFixedCols(0);
    graella_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    const int titols[] = {36022, 21002, 200600, 28563, 24047, 29731, 90003, 33105};
    for (int c = 0; c < 8; ++c) graella_->setCell(c, 0, lit(titols[c]));
    graella_->afegirCheckBox(ColSel, 0, false);
    using F = TAdvStringGrid::FormatOrdre;
    // Compared as numbers, 9 comes before 10; compared as text it would come after.
    for (int c : {ColOrd, ColLit, ColId}) graella_->setFormatOrdre(c, F::Numeric);
    for (int c : {ColNom, ColAlt, ColMestres}) graella_->setFormatOrdre(c, F::AlfabeticSenseCas);
    AjustarAmpladesColumnes(graella_, 0, 0, true);
}

void TGesDesp::OmplirGraella() {
    // The user's default tick waits for the window to close before it is
    // stored: loaded again (a read-back, a filter), the grid keeps it.
    const std::optional<int> pendent = filaElement(1) ? defectePerDesar() : std::nullopt;
    omplirFiles();
    // A pending 0, meaning that the user took the default away, needs no row; another id is put
    // back if its row was loaded.
    if (pendent && (*pendent == 0 || filaDeId(*pendent) >= 1)) {
        marcarDefecte(*pendent);
        // Without this, a removed default whose stored row is now filtered out would look like a
        // default merely out of sight, and defectePerDesar would drop the change.
        defecteVisible_ = true;
    }
}

// The default that closing must write, or nullopt for no write; a value of 0 means storing that
// there is no default. Starting from 24017, ticking 24020 gives 24020, and unticking 24017 gives
// 0. Ticking 24017 again gives nullopt.
std::optional<int> TGesDesp::defectePerDesar() const {
    const int defecte = defecteMarcat();
    // With the stored default filtered out of the grid and no other row
    // chosen, the stored default stays; the default the window started
    // from needs no write.
    if ((defecte == 0 && !defecteVisible_) || defecte == defecteInicial_) return std::nullopt;
    return defecte;
}

// Reads the list and rebuilds the rows, filtering partly in the query (list, description,
// alternative code) and partly in the loop (name, dependencies). It loses default ticks that are
// not stored yet, so callers go through OmplirGraella, which saves and restores them.
void TGesDesp::omplirFiles() {
    omplint_ = true;
    QSignalBlocker bloc(graella_);

    // Dependency filter.
    QList<int> permesos;
    QList<int> exclosos;
    int llistaMestra = 0;
    const TLlistesDesp* ld = marc().llistesDesp.get();
    // With a master element there are two cases. If it has dependents in this list, those alone
    // are shown. If it has none, the ids that ElementsLlista gives for the master's list and this
    // one are left out, so that the remaining elements still show.
    if (mestre_ != 0 && ld) {
        if (const QList<int>* p = ld->ElementsDependents(mestre_, llista_)) permesos = *p;
        if (permesos.isEmpty()) {
            // A positive element id carries its list in the thousands: 24017 / 1000 * 1000 is
            // 24000 in integer arithmetic. A negative id has no such form, so its list is looked
            // up in the table.
            llistaMestra = mestre_ > 0 ? mestre_ / 1000 * 1000
                                       : ValorEnterTaula(QStringLiteral("lid"), QStringLiteral("LidLis"),
                                                         TCondicio(QStringLiteral("LidId = %1").arg(mestre_)));
            if (llistaMestra > 0) exclosos = ld->ElementsLlista(llistaMestra, llista_);
        }
    }
    const QSet<int> setPermesos(permesos.begin(), permesos.end());
    const QSet<int> setExclosos(exclosos.begin(), exclosos.end());

    TConsulta q;
    q.Param.Camps << QStringLiteral("detlis.LisDef") << QStringLiteral("lid.*");
    q.Param.Taules << QStringLiteral("detlis") << QStringLiteral("reg") << QStringLiteral("lid");
    q.Param.CampsUnio << QStringLiteral("LisId") << QStringLiteral("RegId") << QStringLiteral("LisLis")
                      << QStringLiteral("LidLis");
    q.Param.Unions << QStringLiteral("I0011") << QStringLiteral("I0223");
    q.Param.Condicions << QStringLiteral("LidLis = %1").arg(llista_) << QStringLiteral("RegEst='A'");
    afegirCondicio(q, cerca_);
    // The code goes as a parameter, so its characters are not read as part of the condition.
    if (modeAlt_) afegirCondicio(q, TCondicio(QStringLiteral("LidAlt = :_CodiAlt"), {{QStringLiteral(":_CodiAlt"), codiAlt_}}));
    q.Param.Ordre << QStringLiteral("LidOrd");
    // The name is compared in the loop and not in the query, because an element without its own
    // LidNom shows a literal that is resolved only here. Both sides are put in upper case.
    const QString filtreNom = editNom_->text().toUpper();
    const Qt::ItemFlags flagsCheck = potGestionar_ ? (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable) : Qt::ItemIsEnabled;
    // A read that failed (a lost connection is told to the user by the
    // connection) keeps the rows shown.
    const bool llegit = q.Executar() && q.Resultat();
    if (!llegit) {
        omplint_ = false;
        return;
    }
    for (int c = 0; c < 8; ++c) graella_->mostrarColumna(c);
    // Going down to the title row first discards the old cells with their ticks, ids and colours;
    // the second call adds one blank row for the first element.
    graella_->setRowCount(1);
    graella_->setRowCount(2);
    graella_->setCurrentCell(1, 0);
    defecteVisible_ = false;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const int id = r->Enter(QStringLiteral("LidId"));
        QString nom = r->Text(QStringLiteral("LidNom"));
        if (nom.isEmpty()) nom = TextLiteral(r->Enter(QStringLiteral("LidLit")));
        if (!filtreNom.isEmpty() && !nom.toUpper().contains(filtreNom)) continue;
        if (!setPermesos.isEmpty()) {
            if (!setPermesos.contains(id)) continue;
        } else if (setExclosos.contains(id)) {
            continue;
        }
        int fila = graella_->rowCount() - 1;
        // The first element uses the blank row and later ones add their own. With 2 rows, row 1 is
        // blank and gets filled; for the next element row 1 has text, so the grid grows to 3 rows
        // and row 2 is used. An empty result keeps the blank row.
        if (!graella_->cell(ColOrd, fila).isEmpty()) {
            graella_->setRowCount(fila + 2);
            ++fila;
        }
        const bool defecte = id == r->Enter(QStringLiteral("LisDef"));
        defecteVisible_ = defecteVisible_ || defecte;
        // The id is attached to the ColSel cell, where idFila reads it back. Whatever moves that
        // cell moves the identity of the row.
        graella_->setObjecte(ColSel, fila, id);
        graella_->afegirCheckBox(ColSel, fila, false);
        graella_->afegirCheckBox(ColDef, fila, defecte);
        for (int c : {ColSel, ColDef}) {
            QTableWidgetItem* it = graella_->item(fila, c);
            it->setFlags(flagsCheck);
            it->setTextAlignment(Qt::AlignCenter);
        }
        // The leading spaces also keep the cell from being empty when LidOrd has no value, and
        // filaElement takes an empty order cell for a row without an element.
        graella_->setCell(ColOrd, fila, QStringLiteral("   ") + r->Text(QStringLiteral("LidOrd")));
        graella_->setCell(ColNom, fila, nom);
        graella_->setCell(ColAlt, fila, r->Text(QStringLiteral("LidAlt")));
        QStringList mestres;
        if (ld) {
            // Without a master list the column names the masters from all the element's
            // dependencies. With one, it names just the origins that belong to that list.
            if (llistaMestra == 0) {
                if (const TDependenciesElement* deps = ld->Dependencies(id))
                    for (const auto& entrada : deps->entrades())
                        for (int e : entrada.second) mestres << nomElementBD(e);
            } else if (const QList<int>* o = ld->ElementsOrigen(id, llistaMestra)) {
                for (int e : *o) mestres << nomElementBD(e);
            }
        }
        graella_->setCell(ColMestres, fila, mestres.join(QLatin1Char(',')));
        graella_->setCell(ColLit, fila, r->Text(QStringLiteral("LidLit")));
        graella_->setCell(ColId, fila, QString::number(id));
        for (int c = 1; c < 8; ++c)
            if (c != ColDef) graella_->item(fila, c)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // This colour is the only mark of a fixed element in the grid. filaFixa reads it to refuse
        // opening or deleting the row, so colouring other rows the same way would lock them too.
        if (r->Enter(QStringLiteral("LidMod")) == 1)
            for (int c = 0; c < 8; ++c) graella_->setColorCella(c, fila, colorFons());
        // The literal and id columns are hidden but stay filled; in alternative-code mode the code
        // and master columns are hidden as well.
        for (int c = modeAlt_ ? ColAlt : ColLit; c < 8; ++c) graella_->amagarColumna(c);
    }
    AjustarAmpladesColumnes(graella_, 0, 0, true);
    omplint_ = false;
}

int TGesDesp::idFila(int fila) const { return graella_->objecte(ColSel, fila).toInt(); }

// True for rows that hold an element. It rejects the title row, the blank row of an empty list and
// out-of-range numbers such as the -1 of a grid without a current row, so callers can pass
// currentRow() directly.
bool TGesDesp::filaElement(int fila) const {
    return fila >= 1 && fila < graella_->rowCount() && !graella_->cell(ColOrd, fila).isEmpty();
}

bool TGesDesp::filaFixa(int fila, int col) const { return graella_->colorCella(col, fila) == colorFons(); }

// The chosen element's id once the window has been accepted, else -1. The first ticked row with a
// positive id goes before the current row, so a tick wins over the cursor; with several ticks, the
// topmost counts.
int TGesDesp::Resultat() const {
    if (result() != QDialog::Accepted) return -1;
    for (int f = 1; f < graella_->rowCount() && filaElement(f); ++f)
        if (graella_->checkBoxMarcat(ColSel, f) && idFila(f) > 0) return idFila(f);
    const int sel = graella_->currentRow();
    return filaElement(sel) ? idFila(sel) : -1;
}

// Reacts to the user's ticks: the box in the title row sets the selection of all rows, and a
// default tick clears the others, so at most one remains. Unticking the default clears nothing
// else, which leaves the list without one.
void TGesDesp::checkCanviat(int fila, int col) {
    if (omplint_) return;
    // The ticks set below would otherwise fire itemChanged and enter this method again.
    QSignalBlocker b(graella_);
    if (fila == 0 && col == ColSel) {
        const bool marcat = graella_->checkBoxMarcat(ColSel, 0);
        for (int f = 1; f < graella_->rowCount(); ++f) graella_->setCheckBox(ColSel, f, marcat);
    } else if (fila >= 1 && col == ColDef && graella_->checkBoxMarcat(ColDef, fila)) {
        for (int f = 1; f < graella_->rowCount(); ++f)
            if (f != fila) graella_->setCheckBox(ColDef, f, false);
        // From here on the column shows the user's own choice, so taking this tick away counts as
        // wanting no default.
        defecteVisible_ = true;
    }
}

// The window grows or shrinks by the panel's height, so that the grid keeps its size.
void TGesDesp::BotoFiltrarClick() {
    if (panelRecerca_->isVisible()) {
        panelRecerca_->hide();
        resize(width(), height() - panelRecerca_->height());
    } else {
        panelRecerca_->show();
        resize(width(), height() + panelRecerca_->height());
    }
}

void TGesDesp::BotoCercarClick() {
    // The description condition is kept and applies to later refills until the next search,
    // whereas the name box is read afresh at each fill.
    cerca_ = CondicioCercaAlt(editDsc_->text());
    setUpdatesEnabled(false);
    OmplirGraella();
    setUpdatesEnabled(true);
}

// Clears the boxes without refilling, so the rows shown do not change at this moment.
void TGesDesp::BotoNetejarClick() {
    editNom_->clear();
    editDsc_->clear();
}

void TGesDesp::recarregarCache() { RellegirLlista(llista_); }

// Opens the editor on a new element (id 0, mode 1) or on the current row's (mode 0). Viewing needs
// a row with an element that is not fixed. The grid is refilled afterwards, whether or not the
// editor changed anything.
void TGesDesp::BotoNouClick(bool nou) {
    int element = 0;
    if (!nou) {
        const int fila = graella_->currentRow();
        if (!filaElement(fila) || filaFixa(fila, ColOrd)) return;
        element = idFila(fila);
    }
    if (obrirElement) obrirElement(element, llista_, nou ? 1 : 0, this);
    // Painting is held back so that the emptied grid and the jump to the row do not flicker.
    setUpdatesEnabled(false);
    OmplirGraella();
    if (element != 0) mostrarFila(-element);
    setUpdatesEnabled(true);
}

// Does what BotoVeure does for the clicked row, but tests the right to manage itself, since no
// hidden button stands in the way of a double click. It also rereads the cached list.
void TGesDesp::GraellaDblClick(int fila, int col) {
    if (!potGestionar_ || !filaElement(fila) || filaFixa(fila, col)) return;
    const int element = idFila(fila);
    if (obrirElement) obrirElement(element, llista_, 0, this);
    setUpdatesEnabled(false);
    OmplirGraella();
    recarregarCache();
    mostrarFila(-element);
    setUpdatesEnabled(true);
}

// A negative argument names the element whose row is shown.
void TGesDesp::mostrarFila(int fila) {
    if (fila < 0) {
        const int element = -fila;
        fila = -1;
        for (int f = 1; f < graella_->rowCount() && fila < 0; ++f)
            if (filaElement(f) && idFila(f) == element) fila = f;
        if (fila < 0) return;
        graella_->setFocus();
    }
    graella_->setCurrentCell(fila, ColNom);
    graella_->scrollToItem(graella_->item(fila, ColNom));
}

// Exchanges the cell objects and not their texts, so that the ids, ticks and flags they hold go
// along. Both are taken out first because QTableWidget deletes the item that setItem replaces and
// refuses one that it still owns.
void TGesDesp::intercanviarFiles(int a, int b) {
    QSignalBlocker bloc(graella_);
    for (int c = 0; c < graella_->columnCount(); ++c) {
        QTableWidgetItem* ia = graella_->takeItem(a, c);
        QTableWidgetItem* ib = graella_->takeItem(b, c);
        graella_->setItem(a, c, ib);
        graella_->setItem(b, c, ia);
    }
}

// Moves the current row one place and keeps it current, so that repeated clicks carry it further.
// The first row cannot go up, nor the last element down. Nothing is stored, and the order number
// travels with its row, which is how ordreCanviat notices the move.
void TGesDesp::BotoPujarClick(bool amunt) {
    const int fila = graella_->currentRow();
    if (!filaElement(fila)) return;
    const int desti = amunt ? fila - 1 : fila + 1;
    if (amunt ? fila <= 1 : !filaElement(desti)) return;
    intercanviarFiles(fila, desti);
    mostrarFila(desti);
}

void TGesDesp::BotoOrdreClick() {
    // A change that may have been stored is read back first (the grid then
    // shows the stored order, which storing again changes nothing of).
    if (!SeguirDespresRelectura(marc().connexio.get())) return;
    // The ids from top to bottom are the order to store.
    const QList<int> ids = idsFiles();
    QHash<int, int> ordres;
    const auto edicions = edicionsCanvi();
    switch (DesarOrdreElementsLlista(llista_, ids, &ordres, omplirEnRellegir(edicions), lit(LitOrdreNoDesat),
                                     edicions)) {
    case TResultatCanvi::Desat: {
        // ids was read from row 1 downwards, so ids[i] is in row i + 1. Just the order cells are
        // rewritten, which keeps the ticks and the current row.
        QSignalBlocker b(graella_);
        for (int i = 0; i < ids.size(); ++i)
            graella_->setCell(ColOrd, i + 1, QStringLiteral("   %1").arg(ordres.value(ids[i])));
        break;
    }
    case TResultatCanvi::NoDesat:
        // The rows stay as the user moved them, to store again.
        marc().ui().missatge(lit(LitOrdreNoDesat));
        break;
    case TResultatCanvi::Incert:
        edicions->Prendre();
        break;  // told; the grid shows what is read back
    }
}

void TGesDesp::BotoEliminarClick() {
    // A change that may have been stored is read back first: the rows are
    // then those stored, none ticked.
    if (!SeguirDespresRelectura(marc().connexio.get())) return;
    // Elements of the system (fixed) are never deleted: the user is told
    // which of those ticked stay, then asked about the others.
    QList<int> ids;
    QStringList noms, sistema;
    for (int f = 1; f < graella_->rowCount() && filaElement(f); ++f) {
        if (!graella_->checkBoxMarcat(ColSel, f)) continue;
        if (filaFixa(f, ColSel)) {
            sistema << graella_->cell(ColNom, f);
        } else {
            ids << idFila(f);
            noms << graella_->cell(ColNom, f);
        }
    }
    if (!sistema.isEmpty())
        marc().ui().missatge(lit(LitElementsSistema).replace(QLatin1String("%1"), sistema.join(QLatin1Char(','))));
    if (ids.isEmpty()) return;
    const QString text = lit(23053) + QLatin1Char('\n') + lit(71902) + QStringLiteral(": ") + noms.join(QLatin1Char(',')) +
                         QStringLiteral("\n\n") + lit(28586);
    // Any answer but 1 leaves the elements and their ticks untouched.
    if (PreguntaBotons(lit(4032), text, {lit(1034), lit(1035)}) != 1) return;
    // In alternative-code mode the deletion is told which code the rows were listed under;
    // otherwise the code is empty.
    const QString codi = modeAlt_ ? codiAlt_ : QString();
    const auto edicions = edicionsCanvi();
    switch (EsborrarElementsLlista(llista_, ids, codi, nullptr, omplirEnRellegir(edicions), lit(LitEsborratNoDesat),
                                   edicions)) {
    case TResultatCanvi::Desat:
        OmplirGraella();
        break;
    case TResultatCanvi::NoDesat:
        // The rows stay, still ticked.
        marc().ui().missatge(lit(LitEsborratNoDesat));
        break;
    case TResultatCanvi::Incert:
        edicions->Prendre();
        break;  // told; the grid shows what is read back
    }
}

void TGesDesp::BotoImportarClick() {
    if (!SeguirDespresRelectura(marc().connexio.get())) return;
    const QString fitxer = triarFitxer(42118, true);
    if (fitxer.isEmpty()) return;
    // Each of the three outcomes below takes this busy mark back once, and a new way out of the
    // method has to do so too.
    ocupat(1, this);
    const auto edicions = edicionsCanvi();
    // The callback may run after this method has returned, so it holds its own copies of the file
    // name and of the refill function.
    const auto rellegit = [omplir = omplirEnRellegir(edicions), fitxer](const TResultatImportacio& llegit) {
        omplir(llegit.resultat == TResultatCanvi::Desat);
        // Found not stored, the read-back's own words say so.
        if (llegit.resultat == TResultatCanvi::Desat) dirImportacio(llegit, fitxer);
    };
    const TResultatImportacio r = ImportarFitxerElements(llista_, fitxer, rellegit, edicions);
    switch (r.resultat) {
    case TResultatCanvi::Desat:
    case TResultatCanvi::NoDesat:
        // Refilled on failure as well, and before the message, so that the user reads it with the
        // current rows behind it.
        OmplirGraella();
        ocupat(-1, this);
        dirImportacio(r, fitxer);
        break;
    case TResultatCanvi::Incert:
        edicions->Prendre();
        ocupat(-1, this);  // told; the grid and the outcome follow the read-back
        break;
    }
}

// Builds the callback for a change whose outcome is learnt later. The QPointer turns null if the
// window is destroyed meanwhile, and the callback then does nothing.
std::function<void(bool)> TGesDesp::omplirEnRellegir(const std::shared_ptr<TEdicionsRelectura>& edicions) {
    // Found not stored, the rows stay as the user left them (moved,
    // ticked), to store again, as when the change fails at once.
    return [finestra = QPointer<TGesDesp>(this), edicions](bool desat) {
        if (finestra && desat) edicions->Rellegir([&] { finestra->OmplirGraella(); });
    };
}

// Gives outside code a way to take and put back what the window holds unsaved. The state has two
// texts: "ordre", the ids from top to bottom such as "24003,24001", and "def", the ticked default
// or 0. The functions hold a QPointer, so they may outlive the window.
TEditorEstat TGesDesp::editor() {
    const QPointer<TGesDesp> finestra(this);
    TEditorEstat editor;
    editor.estat = [finestra] {
        TEditorEstat::TEstat estat;
        if (!finestra || !finestra->potGestionar_) return estat;
        QStringList ids;
        for (int id : finestra->idsFiles()) ids << QString::number(id);
        estat.insert(QStringLiteral("ordre"), ids.join(QLatin1Char(',')));
        estat.insert(QStringLiteral("def"), QString::number(finestra->defecteMarcat()));
        return estat;
    };
    editor.posar = [finestra](const TEditorEstat::TEstat& items) {
        if (!finestra) return;
        // A key that is missing leaves that part of the window alone.
        if (items.contains(QStringLiteral("ordre"))) {
            QList<int> ids;
            for (const QString& id : items.value(QStringLiteral("ordre")).split(QLatin1Char(','), Qt::SkipEmptyParts))
                ids << id.toInt();
            finestra->posarOrdre(ids);
        }
        if (items.contains(QStringLiteral("def"))) {
            const int defecte = items.value(QStringLiteral("def")).toInt();
            finestra->marcarDefecte(defecte);
            // The default now has its row in the grid, so unticking it later counts as a change.
            if (defecte > 0 && finestra->filaDeId(defecte) >= 1) finestra->defecteVisible_ = true;
        }
    };
    // Loaded, the window still holds what it stores only when asked: rows
    // moved, or a default it stores when it closes.
    editor.difereix = [finestra] {
        return finestra && (finestra->ordreCanviat() || finestra->defectePerDesar().has_value());
    };
    return editor;
}

QList<int> TGesDesp::idsFiles() const {
    QList<int> ids;
    for (int f = 1; f < graella_->rowCount() && filaElement(f); ++f) ids << idFila(f);
    return ids;
}

// Puts the rows named in ids in that order, using just the places they already occupy; rows not
// named stay put. With rows A, B, X, C and ids C, A, B, the places are 1, 2 and 4, and the result
// is C, A, X, B.
void TGesDesp::posarOrdre(const QList<int>& ids) {
    QList<int> files;
    QList<int> ordre;
    QHash<int, QList<QTableWidgetItem*>> items;
    for (int f = 1; f < graella_->rowCount() && filaElement(f); ++f)
        if (ids.contains(idFila(f))) files << f;
    QSignalBlocker bloc(graella_);
    for (int f : std::as_const(files)) {
        // Read before the cells are taken, because the id lives on one of them. All the rows are
        // lifted out before any is put back, since setItem would delete an item still in its
        // place.
        const int id = idFila(f);
        QList<QTableWidgetItem*>& fila = items[id];
        for (int c = 0; c < graella_->columnCount(); ++c) fila << graella_->takeItem(f, c);
    }
    // Ids without a row and repeated ids are skipped, so that ordre has one entry for each place
    // in files and the indexing below stays in range.
    for (int id : ids)
        if (items.contains(id) && !ordre.contains(id)) ordre << id;
    for (qsizetype i = 0; i < files.size(); ++i)
        for (int c = 0; c < graella_->columnCount(); ++c) graella_->setItem(files[i], c, items.value(ordre[i]).value(c));
    graella_->viewport()->update();
}

// Detects moved rows without keeping the old order: the order numbers travel with the rows, so one
// lower than the number above it means a change. 10, 30, 20 gives true; equal neighbours do not
// count. Sorting by another column can give true as well.
bool TGesDesp::ordreCanviat() const {
    int anterior = 0;
    for (int f = 1; f < graella_->rowCount() && filaElement(f); ++f) {
        const int n = graella_->cell(ColOrd, f).trimmed().toInt();
        if (f > 1 && n < anterior) return true;
        anterior = n;
    }
    return false;
}

void TGesDesp::BotoExportarClick() {
    const QString fitxer = triarFitxer(28097, false);
    if (fitxer.isEmpty()) return;
    QString error;
    // The export gets the list and the file, not the grid, so filters and moved rows are not
    // passed on to it.
    if (!ExportarFitxerElements(llista_, fitxer, &error)) marc().ui().missatge(error);
}

// Stores the pending default, for done(). Desat also covers having nothing to store, so that the
// window can close; the other two results keep it open.
TResultatCanvi TGesDesp::DesarPerDefecte() {
    // The default to store, none when there is nothing to store.
    std::optional<int> defecte = defectePerDesar();
    if (!defecte) return TResultatCanvi::Desat;
    // A change that may have been stored is read back first (a default it
    // stored becomes the window's starting point).
    switch (EsperaRelectura(marc().connexio.get())) {
    case TRelecturaPrevia::Cap:
        break;
    case TRelecturaPrevia::Rellegida:
        // The read-back may have changed both the ticks and the starting point, so the pending
        // default is worked out again before writing.
        defecte = defectePerDesar();
        if (!defecte) return TResultatCanvi::Desat;
        break;
    case TRelecturaPrevia::Pendent:
        // With the earlier change still unsettled nothing is written, and done() tells the user
        // that the default was not stored.
        return TResultatCanvi::NoDesat;
    }
    // Should the COMMIT get no reply, the default is read back: stored, the
    // window takes it as stored (its new starting point); not stored, the
    // window keeps the change and the user hears that it was not stored,
    // as after any default it could not store.
    const auto edicions = edicionsCanvi();
    const TResultatCanvi r = DesarElementPerDefecte(
        llista_, *defecte,
        [finestra = QPointer<TGesDesp>(this), d = *defecte, edicions](int desat) {
            // Acts if the value read back is the one sent; another value leaves the tick pending.
            if (finestra && desat == d) edicions->Rellegir([&] { finestra->PosarDefecteDesat(desat); });
        },
        lit(LitDefecteNoDesat), edicions);
    // Moves the starting point, so that another attempt to close does not write the same default
    // again.
    if (r == TResultatCanvi::Desat) defecteInicial_ = *defecte;
    if (r == TResultatCanvi::Incert) edicions->Prendre();
    return r;
}

// accept() and reject() both end here, so the default is stored whichever way the window is
// closed. Returning before QDialog::done is what keeps the window open.
void TGesDesp::done(int r) {
    // A default that could not be stored keeps the window open with the
    // change, as the element editor stays open on a save that failed; the
    // user closes it again, or takes the tick back, to leave. The user's
    // last tick is taken in first (an undo it makes included).
    if (desfer_) desfer_->Actualitzar();
    if (potGestionar_) {
        switch (DesarPerDefecte()) {
        case TResultatCanvi::Desat:
            break;
        case TResultatCanvi::NoDesat:
            marc().ui().missatge(lit(LitDefecteNoDesat));
            return;
        case TResultatCanvi::Incert:
            return;  // told; the window shows what is read back
        }
    }
    for (int c = 0; c < 8; ++c) graella_->mostrarColumna(c);
    QDialog::done(r);
}

void TGesDesp::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    disposarBotons();
}

// Centres the bottom buttons that are not hidden. It tests isHidden() and not isVisible() because
// it also runs before the window is shown, when isVisible() is still false for all of them.
// Vertically, a button 25 high in the panel of 41 goes at 8.
void TGesDesp::disposarBotons() {
    QList<TBitBtn*> visibles;
    QList<int> amples;
    for (TBitBtn* b : botonsBaix_)
        if (!b->isHidden()) {
            visibles << b;
            amples << b->width();
        }
    const QList<int> esquerres = DisposarBotonsCentrats(amples, panelBaix_->width());
    for (int i = 0; i < visibles.size(); ++i)
        visibles[i]->move(esquerres[i], (panelBaix_->height() - visibles[i]->height()) / 2);
}

// Runs the window modally and returns the chosen element's id, or -1 if it was closed without
// accepting.
int gestionarLlista(qint64 tag, bool ambSeleccio, int mestre) {
    TGesDesp w(QApplication::activeWindow());
    w.Preparar(tag, ambSeleccio, mestre);
    w.exec();
    return w.Resultat();
}

int gestionarLlistaAlt(qint64 tag, const QString& codi, bool ambSeleccio, const QString& titol) {
    TGesDesp w(QApplication::activeWindow());
    w.PrepararAlt(tag, codi, ambSeleccio, titol);
    w.exec();
    return w.Resultat();
}

// Until this has run, code that opens lists through gestioLlistes() does not reach this window.
void InstalarGestorLlistes() {
    gestioLlistes().gestionarLlista = gestionarLlista;
    gestioLlistes().gestionarLlistaAlt = gestionarLlistaAlt;
}
