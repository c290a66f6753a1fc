#include "records/DetallRegistre.h"

#include "records/Reg.h"

#include <QTabWidget>
#include <QTimer>

int ObrirDetallRegistre(const TObrirDetall& obertura) { return obertura.registre; }

TDetallRegistre::TDetallRegistre(QWidget* pare) : QWidget(pare) {
    setObjectName(QStringLiteral("DetallRegistre"));
    PageControlDetall = new QTabWidget(this);
    PageControlDetall->setObjectName(QStringLiteral("PageControlDetall"));
    TimerSortir = new QTimer(this);
    TimerSortir->setSingleShot(true);
    TimerSortir->setInterval(200);
}

TDetallRegistre::~TDetallRegistre() = default;

QList<TReg*> TDetallRegistre::Pagines() const { return {}; }
int TDetallRegistre::ElementPagina(int) const { return 0; }
TDefElement* TDetallRegistre::ElementPrincipal() const { return nullptr; }
int TDetallRegistre::IndexPaginaClasse(const QString&) const { return -1; }
int TDetallRegistre::IndexPaginaRegistre(int) const { return -1; }
QList<DefRelacio*> TDetallRegistre::LlistaElementsPagina(int) const { return {}; }
int TDetallRegistre::ModeElement(int) const { return 6; }
int TDetallRegistre::GetPosicioLlista() const { return -1; }
TValorsDefecte* TDetallRegistre::GetValorsDefecte() const { return nullptr; }
void TDetallRegistre::SetValorsDefecte(TValorsDefecte*) {}
void TDetallRegistre::SetSenseConfirmar(bool) {}
void TDetallRegistre::TreureTabStops() {}
TConsulta* TDetallRegistre::ObrirConsultaMemo(const QString&, const QString&, const QString&) { return nullptr; }
void TDetallRegistre::TancarConsultaMemo(const QString&, const QString&, const QString&) {}
void TDetallRegistre::ActualitzarBotons() {}
bool TDetallRegistre::NotificarPagines(int, int, QStringList*) { return true; }
bool TDetallRegistre::NotificarPaginesDependents(int, int, QStringList*) { return true; }
void TDetallRegistre::CanviarMode(int) {}
