#include "records/EdicionsRelectura.h"

void TEdicionsRelectura::Prendre() {
    abans_ = editor_.estat ? editor_.estat() : TEditorEstat::TEstat();
    pendents_ = false;
}

TEditorEstat::TEstat TEdicionsRelectura::canvis() const {
    TEditorEstat::TEstat r;
    const TEditorEstat::TEstat ara = editor_.estat ? editor_.estat() : TEditorEstat::TEstat();
    for (auto c = ara.cbegin(); c != ara.cend(); ++c)
        if (!abans_.contains(c.key()) || abans_.value(c.key()) != c.value()) r.insert(c.key(), c.value());
    return r;
}

bool TEdicionsRelectura::Canviades() const { return !canvis().isEmpty(); }

void TEdicionsRelectura::Rellegir(const std::function<void()>& carregar) {
    // The items of the window's state that changed since, and only those:
    // what the change itself made of the others (a number it took, the ids
    // it gave) is what is stored.
    const TEditorEstat::TEstat items = canvis();
    if (carregar) carregar();
    if (!items.isEmpty() && editor_.posar) editor_.posar(items);
    pendents_ = !items.isEmpty() || (editor_.difereix && editor_.difereix());
}

TRelectura& TEdicionsRelectura::AmbEdicions(TRelectura& relectura,
                                            const std::shared_ptr<const TEdicionsRelectura>& edicions) {
    return relectura.AmbEdicionsPendents([edicions] { return edicions && edicions->Pendents(); });
}
