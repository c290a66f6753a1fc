#pragma once
// The value-list manager: a modal window that lists the elements of one
// list, lets the user pick one for the control that opened it and, when the
// list may be managed (LisMod not "D"), open, create, delete, reorder,
// import and export elements and choose the default one.

#include "data/LectorSql.h"
#include "data/Transaccio.h"
#include "records/EdicionsRelectura.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class QTabWidget;
class TAdvStringGrid;
class TBitBtn;
class TDesferEdicio;
class TEdit;
class TLabel;
class TPanel;

// Left edges of buttons of those widths laid side by side 4 pixels apart,
// centred in a panel of that width, the first at least 4 from the left.
QList<int> DisposarBotonsCentrats(const QList<int>& amples, int amplePanel);

// The file dialog: options EXT, FIL ("text|pattern|text|pattern"), DIR,
// OPCSES ("1": ask before overwriting) and TIT; open or save. The chosen
// path, "" when cancelled. Tests replace it.
std::function<QString(const QStringList& opcions, bool obrir)>& dialegFitxer();
// The last folder of the file dialogs: where the value lists' import and
// export start and what they leave; the main window seeds it from the
// workstation's stored last folder and stores it back at shut-down, and the
// roster export and import share it.
QString& darreraCarpeta();

class TGesDesp : public QDialog {
    Q_OBJECT
public:
    explicit TGesDesp(QWidget* parent = nullptr);
    ~TGesDesp() override;

    // Normal mode (Select button shown when asked; master element 0: none).
    void Preparar(qint64 tag, bool ambSeleccio, int mestre);
    // Only the elements whose LidAlt is the code; the caption given, else
    // the list's display name.
    void PrepararAlt(qint64 tag, const QString& codi, bool ambSeleccio, const QString& titol);

    // The element chosen when closed with the Select button; -1 otherwise.
    int Resultat() const;
    int Llista() const { return llista_; }
    bool PotGestionar() const { return potGestionar_; }
    bool ModeAlt() const { return modeAlt_; }
    QString CodiAlt() const { return codiAlt_; }
    TAdvStringGrid* Graella() const { return graella_; }

    // Refills the grid from the database (search and mode conditions).
    void OmplirGraella();
    // Handlers, public so that the buttons and tests run the same steps.
    void BotoFiltrarClick();
    void BotoCercarClick();
    void BotoNetejarClick();
    void BotoNouClick(bool nou);
    void BotoPujarClick(bool amunt);
    void BotoOrdreClick();
    void BotoEliminarClick();
    void BotoImportarClick();
    void BotoExportarClick();
    void GraellaDblClick(int fila, int col);
    // Stores the default element when it differs from the window's
    // starting point (the default it loaded, or stored since) and its row is
    // not filtered out of the grid (Desat when there is nothing to store).
    // Stored, the starting point is then the stored one; should its COMMIT
    // get no reply, the window takes what is read back.
    TResultatCanvi DesarPerDefecte();
    // The default element the list holds as stored (0: none; a read-back):
    // its row ticked, the others not, and the window's starting point.
    void PosarDefecteDesat(int element);
    int DefecteInicial() const { return defecteInicial_; }

    // The element editor the new, view and double-click steps open; the
    // editor of this library by default.
    std::function<void(int element, int llista, int mode, TGesDesp* gestor)> obrirElement;

    void done(int r) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void prepararTextos();
    void prepararGraella();
    void disposarBotons();
    void mostrarFila(int fila);
    void checkCanviat(int fila, int col);
    void intercanviarFiles(int a, int b);
    int idFila(int fila) const;
    bool filaElement(int fila) const;
    bool filaFixa(int fila, int col) const;
    void recarregarCache();
    // What a change's read-back runs for this window: found stored, the
    // grid loaded anew, with the edits the user made since (edicions);
    // found not stored, the rows kept as the user left them (the writer's
    // words tell it).
    std::function<void(bool desat)> omplirEnRellegir(const std::shared_ptr<TEdicionsRelectura>& edicions);
    // The window's edits, as every window that edits gives them
    // (TEditorEstat): the rows' order and the default ticked. The user may
    // go on moving rows and ticking while a change waits to be read back.
    TEditorEstat editor();
    // The window's edits through the read-back of a change begun now.
    std::shared_ptr<TEdicionsRelectura> edicionsCanvi() { return std::make_shared<TEdicionsRelectura>(editor()); }
    // The element rows in that order of ids, in the places those rows hold
    // (rows of other ids stay where they are; ids without a row are left out).
    void posarOrdre(const QList<int>& ids);
    // The ids of the element rows, top to bottom.
    QList<int> idsFiles() const;
    // The rows are not in their stored order (moved, or sorted by a column).
    bool ordreCanviat() const;
    // The rows as stored (OmplirGraella keeps the user's default tick).
    void omplirFiles();
    // The default the user chose and the window stores when it closes;
    // none when there is nothing to store.
    std::optional<int> defectePerDesar() const;

    qint64 tag_ = 0;
    int llista_ = 0;
    QString nomLlista_;
    TCondicio cerca_;
    bool potGestionar_ = true;
    int mestre_ = 0;
    QString codiAlt_;
    bool modeAlt_ = false;
    bool ambSeleccio_ = false;
    bool omplint_ = false;
    bool defecteVisible_ = false;
    // The default the window started from; the element whose tick shows it.
    int defecteInicial_ = 0;
    int filaDeId(int id) const;
    // Ticks or clears the default boxes of the element rows as marca says
    // (none: that row stays), without the grid's change handlers.
    void marcarDefectes(const std::function<std::optional<bool>(int fila)>& marca);
    // The element whose default box is ticked (the first from the top), 0
    // when none is; and the box of that element's row alone ticked (0: none).
    int defecteMarcat() const;
    void marcarDefecte(int element);
    // A default ticked and cleared again gives back the tick it took
    // (controls/DesferEdicio.h).
    TDesferEdicio* desfer_ = nullptr;
    void prepararDesfer();

    TPanel* panelRecerca_;
    QTabWidget* fullRecerca_;
    TLabel* etiqNom_;
    TLabel* etiqDsc_;
    TEdit* editNom_;
    TEdit* editDsc_;
    TAdvStringGrid* graella_;
    TPanel* panelBaix_;
    TBitBtn* botoCercar_;
    TBitBtn* botoNetejar_;
    TBitBtn* botoFiltrar_;
    TBitBtn* botoPujar_;
    TBitBtn* botoBaixar_;
    TBitBtn* botoOrdre_;
    TBitBtn* botoSel_;
    TBitBtn* botoVeure_;
    TBitBtn* botoNou_;
    TBitBtn* botoImportar_;
    TBitBtn* botoExportar_;
    TBitBtn* botoEliminar_;
    TBitBtn* botoTancar_;
    QList<TBitBtn*> botonsBaix_;
};

// Opens the manager modally; the element chosen or -1.
int gestionarLlista(qint64 tag, bool ambSeleccio, int mestre);
int gestionarLlistaAlt(qint64 tag, const QString& codi, bool ambSeleccio, const QString& titol);
// Makes the list controls open this manager.
void InstalarGestorLlistes();
