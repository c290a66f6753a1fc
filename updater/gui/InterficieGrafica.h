#pragma once
// The update run's user interface on a display: the progress window, message
// boxes, the connection dialog and the script file dialog.

#include "updater/InterficieBarra.h"

#include <memory>

namespace ombrelix {

class TFinestraBarra;

class TInterficieGrafica : public TInterficieBarra {
public:
    TInterficieGrafica();
    ~TInterficieGrafica() override;

    bool hiHaPantalla() const override { return true; }
    void MostrarFinestra(const QString& titol) override;
    void AmagarFinestra() override;
    void EnCurs(bool enCurs) override;
    void PosarProgres(int posicio) override;
    void PosarFase(const QString& text) override;
    void PosarPas(const QString& text) override;
    void ProcessarMissatges() override;
    void MostrarMissatge(const QString& text) override;
    bool DemanarConnexio(QStringList& valors, const QString& missatge) override;
    QString DemanarNuc(const QString& carpeta, const QString& nom, const QString& filtre) override;

    TFinestraBarra* finestra() const { return finestra_.get(); }

private:
    std::unique_ptr<TFinestraBarra> finestra_;
};

}  // namespace ombrelix
