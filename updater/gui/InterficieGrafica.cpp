/*
 * Carries out the run's interface calls with real windows. Progress, phase and step texts go to
 * one TFinestraBarra that lives as long as this object, while questions and messages open modal
 * dialogs that block until answered.
 */
#include "updater/gui/InterficieGrafica.h"

#include "updater/Entorn.h"
#include "updater/gui/FinestraBarra.h"
#include "updater/gui/FinestraConnexio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ombrelix {

TInterficieGrafica::TInterficieGrafica() : finestra_(std::make_unique<TFinestraBarra>()) {}

TInterficieGrafica::~TInterficieGrafica() = default;

void TInterficieGrafica::MostrarFinestra(const QString& titol) {
    finestra_->setWindowTitle(titol);
    finestra_->show();
}

void TInterficieGrafica::AmagarFinestra() {
    // Hiding ends the run's hold on the window, so it can be closed normally if shown again.
    finestra_->EnCurs(false);
    finestra_->hide();
}

void TInterficieGrafica::EnCurs(bool enCurs) { finestra_->EnCurs(enCurs); }
void TInterficieGrafica::PosarProgres(int posicio) { finestra_->PosarProgres(posicio); }
void TInterficieGrafica::PosarFase(const QString& text) { finestra_->PosarFase(text); }
void TInterficieGrafica::PosarPas(const QString& text) { finestra_->PosarPas(text); }
// Lets the window repaint during a run. User input is delivered here as well, including attempts
// to close the window, which it refuses while the running flag is set.
void TInterficieGrafica::ProcessarMissatges() { QCoreApplication::processEvents(); }

void TInterficieGrafica::MostrarMissatge(const QString& text) {
    // Its button in the run's language, as every text of the tool.
    QMessageBox caixa(QMessageBox::Information, QStringLiteral("Ombrelix"), text, QMessageBox::Ok,
                      finestra_->isVisible() ? finestra_.get() : nullptr);
    // When the literal is empty the button keeps Qt's own caption.
    if (const QString acceptar = TextLiteralNucli(165); !acceptar.isEmpty())
        caixa.button(QMessageBox::Ok)->setText(acceptar);
    caixa.exec();
}

bool TInterficieGrafica::DemanarConnexio(QStringList& valors, const QString& missatge) {
    TFinestraConnexio dialeg;
    // The order matters: the message must be in place before OmplirCamps lays the dialog out, and
    // the captions need the language from the list that OmplirCamps attaches.
    dialeg.PosarMissatge(missatge);
    dialeg.OmplirCamps(&valors);
    dialeg.CarregarTextos();
    return dialeg.exec() == QDialog::Accepted;
}

QString TInterficieGrafica::DemanarNuc(const QString& carpeta, const QString& nom,
                                       const QString& filtre) {
    return QFileDialog::getOpenFileName(nullptr, QString(), QDir(carpeta).filePath(nom), filtre);
}

}  // namespace ombrelix
