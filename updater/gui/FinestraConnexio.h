#pragma once
// The update tool's connection dialog: database kind, server and port,
// file location, database and versions, user and password, and a message
// area. Only the fields the chosen kind needs are shown.

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ombrelix {

class TFinestraConnexio : public QDialog {
    Q_OBJECT
public:
    // Kind items, by number: 1 Access, 2 MySQL/MariaDB through ODBC,
    // 3 MySQL/MariaDB through the native driver, 4 Oracle, 5 SQL Server, 6 SQLite.
    explicit TFinestraConnexio(QWidget* parent = nullptr);

    // Shows the message until the kind is first changed.
    void PosarMissatge(const QString& missatge);
    // Copies the values into the fields and selects the kind of TIPBD.
    void OmplirCamps(QStringList* valors);
    // Captions in the language of IDI: "CAT" Catalan, "FRA" French, else Spanish.
    void CarregarTextos();
    // Text n (1 to 15) of the dialog's table; empty when absent.
    QString Text(int n) const;
    // The selected kind item's number; 0 when none.
    int ObtTipusSel() const;
    // Selects the kind item with that number (0: none) and applies its layout.
    void SeleccionarTipus(int numero);

    // Chooses a database file (folder, proposed name, filter); empty when
    // cancelled. A file dialog unless replaced.
    std::function<QString(const QString&, const QString&, const QString&)> triarFitxer;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void ComboTipSelect();
    void BotoCamiClick();
    void BotoAcceptarClick();
    QFrame* Panell(const char* nom, int alcada);

    QStringList* valors_ = nullptr;
    QHash<int, QString> textos_;
    bool mantenirMissatge_ = false;

    QFrame *PanelTip, *PanelServ, *PanelCami, *PanelBase, *PanelClau, *PanelMis, *PanelBotons;
    QLabel *EtiqTip, *EtiqServ, *EtiqPort, *EtiqCami, *EtiqBase, *EtiqVers, *EtiqVersN, *EtiqUsr,
        *EtiqClau;
    QComboBox *ComboTip, *ComboCami;
    QLineEdit *EditServ, *EditPort, *EditBase, *EditVers, *EditVersN, *EditUsr, *EditClau;
    QPushButton *BotoCami, *BotoAcceptar, *BotoCancelar;
    QPlainTextEdit* MemoMis;
};

}  // namespace ombrelix
