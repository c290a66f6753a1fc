#include "data/DefElement.h"

namespace {

// The fields that neither the copy nor the reset touch.
struct Conservats {
    int Propi, XfiHer, Conservat2, Conservat3, Conservat4, StrVis, StrAcc;

    explicit Conservats(const TDefElement& e)
        : Propi(e.Propi), XfiHer(e.XfiHer), Conservat2(e.Conservat2), Conservat3(e.Conservat3),
          Conservat4(e.Conservat4), StrVis(e.StrVis), StrAcc(e.StrAcc) {}
    void tornar(TDefElement& e) const {
        e.Propi = Propi;
        e.XfiHer = XfiHer;
        e.Conservat2 = Conservat2;
        e.Conservat3 = Conservat3;
        e.Conservat4 = Conservat4;
        e.StrVis = StrVis;
        e.StrAcc = StrAcc;
    }
};

}  // namespace

void CopiarDefElement(const TDefElement& origen, TDefElement& desti) {
    if (&origen == &desti) return;
    const Conservats c(desti);
    desti = origen;  // the optional list is copied by value: never shared
    c.tornar(desti);
}

void InicialitzarDefElement(TDefElement& element) {
    const Conservats c(element);
    element = TDefElement();
    c.tornar(element);
}
