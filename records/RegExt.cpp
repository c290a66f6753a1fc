#include "records/RegExt.h"

#include "data/Cmp.h"

#include <QByteArray>

struct TRegExt::Dades {};

TRegExt::TRegExt(const QString& classePagina, int) : ClassePagina(classePagina), d_(std::make_unique<Dades>()) {}
TRegExt::~TRegExt() = default;

void TRegExt::SetElement(TDefElement* element) { element_ = element; }
void TRegExt::SetCampsAComprovar(const QList<int>*) {}
TCBas* TRegExt::Definicio(int index) const { return index >= 0 && index < camps_.size() ? camps_[index] : nullptr; }
TCBas* TRegExt::Camp(const QString&) const { return nullptr; }
int TRegExt::IndexCamp(const QString&) const { return -1; }
int TRegExt::IndexDefinicio(const TCBas*) const { return -1; }
TCBas* TRegExt::CampPerId(int) const { return nullptr; }
int TRegExt::IndexCampPerId(int) const { return -1; }
int TRegExt::IndexCampPerColumna(const QString&) const { return -1; }
QList<int> TRegExt::IdsCamps() const { return {}; }
int TRegExt::AfegirCampPropi(std::unique_ptr<TCBas>) { return -1; }
void TRegExt::PosarValor(int, const QString&) {}
bool TRegExt::TeValor(int) const { return false; }
QString TRegExt::Valor(int) const { return {}; }
void TRegExt::SetValor(const QString&, const QString&) {}
void TRegExt::BuidarValors() {}
QString TRegExt::ValorPerMarca(const QString&) const { return {}; }
void TRegExt::PosarBinari(int, const QByteArray&) {}
bool TRegExt::TeBinari(int) const { return false; }
QByteArray TRegExt::Binari(int) const { return {}; }
void TRegExt::BuidarBinaris() {}
void TRegExt::AfegirDataHora(int) {}
void TRegExt::PosarDataHora(int, const QString&, int) {}
bool TRegExt::LlegirDataHora(const TCBas*, double&, bool) const { return false; }
int TRegExt::FormatDataHora(const QString&) const { return -1; }
int TRegExt::IndexDataHora(const QString&) const { return -1; }
int TRegExt::ParellsDataHora() const { return 0; }
bool TRegExt::ComprovarObligatoris(int& index, QString& missatge) const {
    index = -1;
    missatge.clear();
    return true;
}
bool TRegExt::NomRepetit(int) const { return false; }
bool TRegExt::EsObligatori(int) const { return false; }
