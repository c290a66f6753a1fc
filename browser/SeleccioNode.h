#pragma once
// The node chooser ("SeleccioNode"): one modal dialog with three uses, each
// entered through its own routine and freed by it.
//   0 SeleccionarNode: picks a record of a module from its record hierarchy
//     (reg.RegPare) under a root item captioned with the module's name.
//   3 MostrarVinclesRegistre: every record linked to a record through an
//     active link, grouped by link type and direction; accepting opens the
//     selected record's card and leaves the dialog open.
//   4 MostrarNodesLlista: the records of an id list; accepting opens the
//     selected record's card in the module given.
// CercarRegIdPerNom finds a record of a module by its exact name, no dialog.

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class QTreeWidgetItem;
class TBitBtn;
class TConsulta;
class TElTree;
class TPanel;
struct TDefElement;

class TSeleccioNode : public QDialog {
    Q_OBJECT
public:
    // The dialog's result of "Netejar" (the choice is cleared).
    static constexpr int ResultatNetejar = 6;

    explicit TSeleccioNode(QWidget* pare = nullptr);
    ~TSeleccioNode() override;

    // ---- designed controls ----
    TElTree* Arbre = nullptr;
    TPanel* Panel1 = nullptr;
    TBitBtn *BotoNetejar = nullptr, *BotoAcceptar = nullptr, *BotoCancelar = nullptr, *BotoImprimir = nullptr,
            *BotoDesplegar = nullptr, *BotoPlegar = nullptr;
    QWidget* Graella = nullptr;

    // ---- state ----
    int Us() const { return us_; }
    int Modul() const { return modul_; }

    // Fills the tree for each use.
    void CarregarJerarquia(int modul);
    void CarregarVincles(const TDefElement& element);
    void CarregarLlista(int modul, const QList<int>& ids);

    // ---- commands ----
    void BotoAcceptarClick();
    void BotoDesplegarClick();
    void BotoPlegarClick();
    void ArbreHeaderColumnClick(int seccio);
    // The record id of an item (0 for the root, group keys below 0 in use 3).
    static int IdItem(const QTreeWidgetItem* item);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Panel1Resize();
    void construirJerarquia(QTreeWidgetItem* arrel);
    void expandirTot();

    int us_ = 0;
    Qt::SortOrder ordre_ = Qt::AscendingOrder;
    bool ordenat_ = false;
    int modul_ = 0;
    QString nomModul_;
    const TDefElement* element_ = nullptr;
    std::unique_ptr<TConsulta> consulta_;
};

// Use 0: the module's hierarchy. Chosen with "Seleccionar" (or a double
// click) while an item is selected: id := its record id (0 for the root),
// text := its text; "Netejar": id := 0, text := ""; cancelled: both stay.
// The second argument is not used.
void SeleccionarNode(int modul, int inicial, int& id, QString& text);
// Use 3: the records linked to the element's record.
void MostrarVinclesRegistre(const TDefElement& element);
// Use 4: the records of the list (the caller keeps the list).
void MostrarNodesLlista(int modul, const QList<int>& ids);
// A record of the module with exactly that name (RegNom, bound): id := the
// first row's RegId, or -1 when there is none or the statement fails.
void CercarRegIdPerNom(int modul, const QString& nom, int& id);
