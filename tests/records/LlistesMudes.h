#pragma once
// The record-list services of a test, answering as if no list were there:
// embedded lists (mode 3) take their description and drop it, modal lists
// pick nothing, the bulk error list lets the run go on. Tests derive from it
// and answer what they look at.

#include "data/DefElement.h"
#include "records/ServeisLlistes.h"

class TLlistesMudes : public TServeisLlistes {
public:
    int ObrirRegistre(const TPeticioLlista& p) override {
        if (p.mode == 3) delete p.element;
        return 0;
    }
    int SeleccionarRegistre(int, int) override { return -1; }
    void RefrescarItem(QObject*, int, int, QChar) override {}
    void Recarregar(QWidget*) override {}
    void AplicarModeEdicio(QWidget*) override {}
    int MostrarLlistaErrors(QWidget*, const QStringList&, const QList<int>&) override { return 1; }
};
