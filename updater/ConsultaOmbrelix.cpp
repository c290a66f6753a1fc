#include "updater/ConsultaOmbrelix.h"

#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "updater/Entorn.h"

namespace ombrelix {

namespace {

TFalladesConsulta* g_fallades = nullptr;

// A failing statement: an empty line, then the statement with its
// parameters and the database's message, in the run log while a run is in
// progress; nothing otherwise.
class TRegistreRun : public TRegistreErrors {
public:
    void RegistrarError(const QString&, const QString&, const QString&, const QString& detall,
                        const QString& missatge) override {
        if (g_fallades) g_fallades->Afegir(missatge.trimmed().isEmpty() ? detall : missatge.trimmed());
        TRegistreExecucio& r = Entorn().registre;
        if (!r.obert()) return;
        r.EscriureLog(QString());
        r.EscriureLog(missatge.isEmpty() ? detall : detall + QLatin1Char('\n') + missatge);
    }
};

TVariantConsulta VariantOmbrelix() {
    TVariantConsulta v;
    v.insercioSubstitueix = false;
    v.comprovarAmplades = false;
    v.tipusT = false;
    v.parametresPrimerValor = true;
    v.detallAmbMarques = false;
    return v;
}

}  // namespace

struct TConsultesOmbrelix::Estat {
    TRegistreRun registre;
    TRegistreErrors* anterior = nullptr;
    TVariantConsulta variantAnterior;
};

TConsultesOmbrelix::TConsultesOmbrelix() : estat_(new Estat) {
    estat_->variantAnterior = TConsulta::variantPerDefecte();
    TConsulta::establirVariant(VariantOmbrelix());
    estat_->anterior = instalarRegistreErrors(&estat_->registre);
}

TConsultesOmbrelix::~TConsultesOmbrelix() {
    instalarRegistreErrors(estat_->anterior);
    TConsulta::establirVariant(estat_->variantAnterior);
    delete estat_;
}

TFalladesConsulta::TFalladesConsulta() : anterior_(g_fallades) { g_fallades = this; }

TFalladesConsulta::~TFalladesConsulta() { g_fallades = anterior_; }

}  // namespace ombrelix
