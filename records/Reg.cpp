#include "records/Reg.h"

#include "data/DefElement.h"
#include "data/VinclesRelacio.h"
#include "records/DetallRegistre.h"
#include "records/RegExt.h"

#include <QCloseEvent>
#include <QShowEvent>

TReg::TReg(QWidget* pare) : TChildForm(pare) {}

TReg::~TReg() = default;

QString TReg::NomClasse() const { return QStringLiteral("TReg"); }

DefRelacio* TReg::RelacioPerTag(qint64 tag) const {
    if (tag / 1000000 != 5) return nullptr;
    const qint64 index = tag - BaseTagVincle;
    if (index < 0 || index >= qint64(Relacions.size())) return nullptr;
    return Relacions[size_t(index)].get();
}

int TReg::IndexComponent(const QWidget* control) const {
    return int(Components.indexOf(const_cast<QWidget*>(control)));
}

// The page events of the card: each answers by one operation.
bool TReg::Esdeveniment(int codi, QStringList* dades) {
    const QString primer = dades && !dades->isEmpty() ? dades->first() : QString();
    switch (codi) {
    case 0: NetejarControls(false, true); return true;
    case 1: AplicarModeControls(); return true;
    case 2: CarregarRegistre(); return true;
    case 3: return DesarRegistre();
    case 4: return EsborrarFitxa();
    case 5: Imprimir(primer); return true;
    case 6: return ValidarRegistre();
    case 7: return HiHaCanvis();
    case 9: LlistarVinclesCanviats(dades); return true;
    case 10: PrepararValidacio(); return true;
    case 11: IniciarEdicio(); return true;
    case 12: EnviarCorreu(); return true;
    case 13: CancelarEdicio(); return true;
    case 14: TancarPagina(); return true;
    case 15: PrepararValorsRelacionat(); return true;
    case 16: SincronitzarCombosVincle(primer.toInt()); return true;
    case 17: return DesarValorsDefecte();
    case 18: SetDesant(primer == QLatin1String("1")); return true;
    case 19: ActualitzarDespresDesar(); return true;
    case 20: DespresCercar(primer.toInt()); return true;
    case 21: PrepararLlistesDependents(); return true;
    case 22: DespresActualitzarBotons(); return true;
    default: return true;
    }
}

// Operations that stay empty in the base page (entity pages fill them).
void TReg::OmplirControlsPropis() {}
void TReg::VincleCanviat(QWidget*) {}
void TReg::AbansPrepararControls() {}
void TReg::DespresDesarTot() {}
void TReg::ColocarBotonsHoste() {}
void TReg::Imprimir(const QString&) {}
void TReg::EnviarCorreu() {}
void TReg::ActivarPagina() {}
void TReg::CanvisPropis() {}
void TReg::PrepararValorsRelacionat() {}
void TReg::CancelarEdicio() {}
void TReg::TancarPagina() {}
QList<int> TReg::LlistaIdsCerca() { return {}; }
void TReg::DespresCercar(int) {}
void TReg::DespresActualitzarBotons() {}
void TReg::VinclesModificats(int, const QList<int>&, const QList<int>&) {}
void TReg::DespresNou() {}
bool TReg::NouPropi() { return false; }



// ==== [i28a] creation, binding, load/header/state, validate/save/delete ====

void TReg::FormCreate() {
    TChildForm::FormCreate();
    if (auto* full = qobject_cast<TFormSheet*>(parentWidget() ? parentWidget()->parentWidget() : nullptr)) {
        FullaPagina = full;
        PaginesHoste = full->Pagines;
        if (full->Descripcio) Element.reset(full->Descripcio);
    }
    if (!Element) Element = std::make_unique<TDefElement>();
}

void TReg::showEvent(QShowEvent* event) { TChildForm::showEvent(event); }
void TReg::closeEvent(QCloseEvent* event) { TChildForm::closeEvent(event); }

void TReg::PrepararControls() {}
bool TReg::ControlKeyDown(QWidget*, QKeyEvent*) { return false; }
void TReg::CarregarRegistre() {}
void TReg::ActualitzarDespresDesar() {}
bool TReg::EsborrarFitxa() { return false; }
void TReg::ActualitzarEstat() {}
void TReg::AjustarBotonsHoste() {}
void TReg::NetejarControls(bool, bool) {}
void TReg::AplicarModeControls() {}
bool TReg::DesarRegistre() { return true; }
bool TReg::ValidarRegistre() { return true; }
bool TReg::HiHaCanvis() { return false; }
bool TReg::ComprovarDades(int& indexCamp, QString& missatge) {
    indexCamp = -1;
    missatge.clear();
    return true;
}
void TReg::LlegirValors() {}

// ==== end [i28a] ====



// ==== [i28b] link descriptors, filling, detail row, change detection, initial values ====

void TReg::SortirSensePreguntar() {}
void TReg::TancarConsultesMemo() {}
void TReg::SetDesant(bool) {}
void TReg::IniciarEdicio() {}
void TReg::PrepararCopia() {}
void TReg::AplicarValorsInicials() {}
void TReg::AplicarVinclesInicials() {}
void TReg::EnfocarPrimerCamp() {}
void TReg::LlistarVinclesCanviats(QStringList*) {}
void TReg::PrepararValidacio() {}

// ==== end [i28b] ====



// ==== [i29a] defaults and fixed fields, disabled modules, links, dependent lists ====

void TReg::AplicarPermisos() {}
QList<int> TReg::LlistaIdsVincle(QWidget*) { return {}; }
QStringList TReg::DadesNouVincle(int) { return {}; }
void TReg::AplicarValorsDefecte() {}
TValorsDefecte* TReg::ValorsDefecteVincle(qint64) { return nullptr; }
QStringList TReg::ParametresVincle(QWidget*) { return {}; }
void TReg::PrepararLlistesDependents() {}
void TReg::SincronitzarCombosVincle(int) {}
bool TReg::DesarValorsDefecte() { return true; }

// ==== end [i29a] ====



// ==== [i29b] combos and buttons, closing, memo and notes, checks, pickers, main table ====

void TReg::FormatDataHora(QWidget*) {}
void TReg::GestionarLlistaCamp(QWidget*) {}
void TReg::DataEsborrada(int) {}

// ==== end [i29b] ====
