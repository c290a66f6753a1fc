#pragma once
// Forms that live inside the tabs of a page control: the pages of a record
// card and the lists embedded in one. A child form docks into the panel of
// the form sheet that holds it, or else becomes a window of its own; the
// sheet's description (the record the page shows) is handed to the form.
// The page-class table makes the record pages by class name.

#include <QString>
#include <QWidget>
#include <functional>

class QTabWidget;
class TPanel;
struct TDefElement;
class TReg;

class TChildForm : public QWidget {
    Q_OBJECT
public:
    explicit TChildForm(QWidget* pare = nullptr);
    ~TChildForm() override;

    // The form's designed size, taken before docking changes it.
    int AmpladaDisseny = 146;
    int AlcadaDisseny = 74;

    // Records the designed size; derived forms call it once their design
    // (setupUi) is in place.
    void FormCreate();
};

// The tab of a page control that holds one child form in its panel. The
// record description in Descripcio is handed to the form, which owns it.
class TFormSheet : public QWidget {
    Q_OBJECT
public:
    TFormSheet(QTabWidget* pagines, const QString& titol, TDefElement* descripcio);
    TPanel* Panel = nullptr;
    TChildForm* Form = nullptr;
    TDefElement* Descripcio = nullptr;  // the sheet's Tag
    QTabWidget* Pagines = nullptr;
};

// Makes a page of a record card: the factory builds the form (its own
// creation steps included) once the sheet is in place.
using TFabricaPagina = std::function<TChildForm*(TFormSheet* full)>;

// Creates a sheet in the page control (caption unless empty) holding a form
// made by the factory; the sheet becomes the active page. nullptr when the
// form could not be made (the sheet stays).
TChildForm* ObrirFormulariFill(const TFabricaPagina& fabrica, QTabWidget* pagines, const QString& titol,
                               TDefElement* descripcio);

// The page-class table: page class name -> factory, found without case.
// Holds the entity page classes in their fixed order; tests may register more.
void RegistrarClassePagina(const QString& classe, const TFabricaPagina& fabrica);
TFabricaPagina ClassePagina(const QString& classe);
QStringList ClassesPagina();
