#pragma once
// The update tool's progress window: the phase text, the bar and the step
// text. While a run is in progress it refuses to close.

#include <QDialog>
#include <memory>

namespace Ui {
class Barra;
}
class QLabel;
class QProgressBar;

namespace ombrelix {

class TFinestraBarra : public QDialog {
    Q_OBJECT
public:
    explicit TFinestraBarra(QWidget* parent = nullptr);
    ~TFinestraBarra() override;

    void PosarFase(const QString& text);
    void PosarPas(const QString& text);
    void PosarProgres(int posicio);
    void EnCurs(bool enCurs) { enCurs_ = enCurs; }
    bool enCurs() const { return enCurs_; }

    QLabel* etiqProgres() const;
    QLabel* etiqPas() const;
    QProgressBar* barra() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    std::unique_ptr<Ui::Barra> ui_;
    bool enCurs_ = false;
};

}  // namespace ombrelix
