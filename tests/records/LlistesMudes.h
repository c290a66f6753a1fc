#pragma once
// The record-list services of a test, answering as if no list were there:
// embedded lists (mode 3) take their description and drop it, modal lists
// pick nothing, the bulk error list lets the run go on. Tests derive from it
// and answer what they look at; TLlistesIncrustades also embeds the lists a
// card asks for in sheets of its own.

#include "data/DefElement.h"
#include "records/ChildForm.h"
#include "records/ServeisLlistes.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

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

// A list embedded in a card: it keeps its description.
class LlistaIncrustada : public TChildForm {
public:
    std::unique_ptr<TDefElement> element;
};

// Embeds each list a card asks for (mode 3) in a sheet of the card's page
// control, as the record lists do; other requests pick nothing.
class TLlistesIncrustades : public TLlistesMudes {
public:
    int ObrirRegistre(const TPeticioLlista& p) override {
        if (p.mode == 3) incrustar(p);
        return 0;
    }
    void incrustar(const TPeticioLlista& p) {
        auto* e = const_cast<TDefElement*>(p.element);
        LlistaIncrustada* l = nullptr;
        ObrirFormulariFill([&](TFormSheet*) { return l = new LlistaIncrustada; }, p.pagines,
                           p.titol.isEmpty() ? QStringLiteral("Llista") : p.titol, e);
        l->element.reset(e);
        incrustades << l;
    }
    LlistaIncrustada* llista(const QObject* o) const {
        for (const auto& l : incrustades)
            if (l && l == o) return l;
        return nullptr;
    }
    LlistaIncrustada* llistaDeTipus(int tipus) const {
        for (const auto& l : incrustades)
            if (l && l->element && l->element->TipusVincle == tipus) return l;
        return nullptr;
    }
    QList<QPointer<LlistaIncrustada>> incrustades;
};
