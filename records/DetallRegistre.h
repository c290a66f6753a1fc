#pragma once
// The record card: one record shown in tabs of pages built from the page
// metadata, a toolbar that follows the record's state, and the pages driven
// through numbered page events.

#include "common/DataHora.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class QObject;
class QTabWidget;
class QTimer;
class TConsulta;
class TReg;
class TValorsDefecte;
struct DefRelacio;
struct TDefElement;

// How a card is opened (one field per argument of the opening).
struct TObrirDetall {
    int registre = 0;        // 0 for a new record
    int estructura = 0;      // the record's module
    int pare = 0;            // the new record's parent in the record tree
    int registreEnllac = 0;  // the record a new record is linked to when first saved
    int mode = 0;            // 0 view, 1 new, 2 change, 5 default-values editing
    QObject* propietari = nullptr;
    std::optional<QStringList> valorsInicials;  // "control=value" lines
    int tipus = 0;           // 0 show, 1 silent save, 2 modal, 3 build only, 4 show, 5 delete, 6 copy
    TValorsDefecte* valorsDefecte = nullptr;
    std::optional<QStringList> parametres;  // name=value ("ORIELE", "ORIMOD", "MOD", ...)
};

// Opens a card (or brings forward the open one); the record id the card
// ended on.
int ObrirDetallRegistre(const TObrirDetall& obertura);

class TDetallRegistre : public QWidget {
    Q_OBJECT
public:
    explicit TDetallRegistre(QWidget* pare = nullptr);
    ~TDetallRegistre() override;

    QTabWidget* PageControlDetall = nullptr;
    QTimer* TimerSortir = nullptr;
    TDefElement* ElementActual = nullptr;
    TDateTime DataReferencia = 0;
    bool Copiant = false;
    bool NouBoto = false;
    bool ModeMultiple = false;
    bool CanvisCamps = false;
    bool CanvisVincles = false;
    QList<int> ErrorsIds;
    QStringList ErrorsText;

    // The pages of the card in page order (TReg pages only).
    QList<TReg*> Pagines() const;
    int ElementPagina(int posicio) const;
    TDefElement* ElementPrincipal() const;
    int IndexPaginaClasse(const QString& classe) const;
    int IndexPaginaRegistre(int tipusVincle) const;
    QList<DefRelacio*> LlistaElementsPagina(int element) const;
    int ModeElement(int element) const;
    int GetPosicioLlista() const;
    TValorsDefecte* GetValorsDefecte() const;
    void SetValorsDefecte(TValorsDefecte* valors);
    void SetSenseConfirmar(bool sense);
    void TreureTabStops();

    // The card's query cache.
    TConsulta* ObrirConsultaMemo(const QString& taula, const QString& columnes, const QString& condicio);
    void TancarConsultaMemo(const QString& taula, const QString& columnes, const QString& condicio);

    // Page events and toolbar.
    void ActualitzarBotons();
    // Sends event codi to every page of the element; the event's answer.
    bool NotificarPagines(int element, int codi, QStringList* dades = nullptr);
    // Sends event codi to one page and the pages of the elements below it.
    bool NotificarPaginesDependents(int pagina, int codi, QStringList* dades = nullptr);
    void CanviarMode(int mode);
};
