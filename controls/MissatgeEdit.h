#pragma once
// The program's small general-purpose modal dialog: a one-line text entry
// with a clear button and two buttons (OK, the default, and close), into
// which the caller adds further controls by a one-letter kind code at given
// positions, hides the built-in ones by name and sizes the window.
//
// Kind codes: C combo box, D date picker, E edit, G grid (filling the rest of
// the client panel), H rich-text list box, K check box, L label, P colour
// box, R radio button, X check-list edit. Any other code adds nothing.
// The entry refuses the character "#". The clear button empties the entry,
// and with the clear-all flag every combo box, edit, check box and radio
// button of the dialog as well.

#include <QDialog>
#include <QList>
#include <QPointer>

class QPushButton;
class QToolButton;
class QWidget;
class TEdit;
class TPanel;

class TMissatgeEdit : public QDialog {
    Q_OBJECT
public:
    explicit TMissatgeEdit(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const;
    void SetTitol(const QString& titol);
    void SetMida(int ample, int alt);
    // Hides the first control of the dialog with that name (any case); an
    // unknown name does nothing.
    void AmagarControl(const QString& nom);
    // A new control of the kind, named, at left and top of the client panel;
    // nullptr for an unknown code.
    QWidget* AfegirControl(const QString& nom, int esquerra, int dalt, QChar tipus);
    void SetNetejarTot(bool netejarTot) { netejarTot_ = netejarTot; }

    TEdit* EditText() const { return editText_; }
    QToolButton* BotoNetejar() const { return botoNetejar_; }
    QPushButton* BotoSel() const { return botoSel_; }
    QPushButton* BotoTancar() const { return botoTancar_; }
    QWidget* Panel2() const { return panel2_; }

    void BotoNetejarClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Panel1Resize();
    void disposar();
    void omplirPanel(QWidget* graella);

    QWidget* panel2_ = nullptr;
    QWidget* panel1_ = nullptr;
    TEdit* editText_ = nullptr;
    QToolButton* botoNetejar_ = nullptr;
    QPushButton* botoSel_ = nullptr;
    QPushButton* botoTancar_ = nullptr;
    bool netejarTot_ = false;
    // The "G" grids, sized from the laid-out panel.
    QList<QPointer<QWidget>> graelles_;
};
