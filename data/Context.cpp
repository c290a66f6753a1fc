#include "data/Context.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "data/CampsOblig.h"
#include "data/Cmp.h"
#include "data/Col.h"
#include "data/EstructModuls.h"
#include "data/InterficieUsuari.h"
#include "data/Lit.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaMetadades.h"
#include "data/Rec.h"
#include "data/TaulaCfg.h"
#include "data/TaulaMeta.h"
#include "data/TaulaPag.h"

namespace {
TContextMarc* instalat = nullptr;

TInterficieUsuari& interficieMuda() {
    static TInterficieMuda muda;
    return muda;
}
}  // namespace

TContextMarc::TContextMarc() : literalsNucli(std::make_unique<TLiteralsNucli>()) {}

TContextMarc::~TContextMarc() = default;

TInterficieUsuari& TContextMarc::ui() const { return ui_ ? *ui_ : interficieMuda(); }

void TContextMarc::Ocupat(int canvi) {
    const bool abans = ocupat_ > 0;
    ocupat_ += canvi;
    if (ocupat_ <= 0) ocupat_ = 0;
    const bool ara = ocupat_ > 0;
    if (abans != ara) ui().cursorOcupat(ara);
}

TContextMarc& marc() {
    static TContextMarc propi;
    return instalat ? *instalat : propi;
}

TConnexioBD* connexioDe(TConnexioBD* connexio) { return connexio ? connexio : marc().connexio.get(); }

namespace {
// A query object or direct write given no connection uses the installed
// context's main connection, as connexioDe does.
const bool proveidorInstalat =
    (TConsulta::establirProveidorConnexio([]() -> TConnexioBD* { return marc().connexio.get(); }), true);
}  // namespace

TContextMarc* instalarMarc(TContextMarc* context) {
    TContextMarc* abans = instalat;
    instalat = context;
    return abans;
}
