#pragma once
// Forms that live inside the tabs of a page control: the pages of a record
// card and the lists embedded in one. A child form docks into the panel of
// the form sheet that holds it, or else becomes a window of its own (sizeable,
// with system menu, minimise and maximise); the sheet's description (the
// record the page shows) is handed to the form, which owns it.
//
// The page-class table makes the record pages by class name: the fifteen
// entity page classes in their fixed order (their factories are registered
// by the entity pages), found without regard to case. The base page and the
// roster-assignment list base can never be chosen by name. Beside it, the
// one-entry configuration-page table: module 0, the base page.

#include "controls/Contenidors.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QTabWidget;
class TPanel;
struct TDefElement;
class TReg;

class TChildForm : public QWidget {
    Q_OBJECT
public:
    // Without a parent the form docks into the panel of the sheet being
    // opened (ObrirFormulariFill), or else becomes a window of its own.
    explicit TChildForm(QWidget* pare = nullptr);
    ~TChildForm() override;

    // The form's designed size, taken before docking changes it.
    int AmpladaDisseny = 146;
    int AlcadaDisseny = 74;

    // Records the designed size; derived forms call it once their design
    // (setupUi) is in place.
    void FormCreate();
    // True when the form was docked into a sheet's panel at creation.
    bool Acoblat() const { return acoblat_; }

private:
    bool acoblat_ = false;
};

// The tab of a page control that holds one child form in its panel. The
// record description in Descripcio (also the page's element, which the
// page-control routines read) is handed to the form, which owns it; the
// sheet keeps it only while no form took it.
class TFormSheet : public TTabSheet {
    Q_OBJECT
public:
    TFormSheet(QTabWidget* pagines, const QString& titol, TDefElement* descripcio);
    ~TFormSheet() override;
    TPanel* Panel = nullptr;
    TChildForm* Form = nullptr;
    TDefElement* Descripcio = nullptr;  // the sheet's Tag
    QTabWidget* Pagines = nullptr;
    // The sheet's number (ComptadorFulls when it was made).
    int Numero = 0;
    // Takes the description over when no form took it (a form that failed).
    void ConservarDescripcio();

private:
    std::unique_ptr<TDefElement> propia_;
};

// Makes a page of a record card: the factory builds the form (its own
// creation steps included) once the sheet is in place. A form made without
// a parent inside the factory docks into the sheet's panel.
using TFabricaPagina = std::function<TChildForm*(TFormSheet* full)>;

// Sheets made so far by this process (never lowered).
int ComptadorFulls();

// Creates a sheet in the page control (caption unless empty) holding a form
// made by the factory; the sheet becomes the active page. nullptr when the
// form could not be made (the sheet stays, empty).
TChildForm* ObrirFormulariFill(const TFabricaPagina& fabrica, QTabWidget* pagines, const QString& titol,
                               TDefElement* descripcio);

// The page-class table: page class name -> factory, found without case.
// RegistrarClassePagina gives a listed class its factory or appends a new
// one (tests); the base page and the roster-assignment list base are refused
// (false). ClassePagina answers an empty factory for an unknown class or a
// listed one whose factory is not registered yet; ClasseRegistrada says
// whether the name is in the table at all.
bool RegistrarClassePagina(const QString& classe, const TFabricaPagina& fabrica);
TFabricaPagina ClassePagina(const QString& classe);
bool ClasseRegistrada(const QString& classe);
// True the first time it is asked about a listed class that has no factory
// (since the class's entry last changed): its absence is reported once.
bool AvisarClasseSenseFabrica(const QString& classe);
QStringList ClassesPagina();
// Takes a registered name (and its factory) out again; the fixed names keep
// their place with no factory.
void TreureClassePagina(const QString& classe);
// The most characters of its record's name that the page's field shows,
// for a page whose name field holds fewer than any name may have (0: no
// such limit, or no such class). Posar answers false for an unknown class.
bool PosarLongitudNomClasse(const QString& classe, int longitud);
int LongitudNomClasse(const QString& classe);

// The configuration-page table: the index of a module's configuration class
// (-1 when it has none), and the factory of an index.
int IndexClasseConfiguracio(int modul);
TFabricaPagina ClasseConfiguracio(int index);
