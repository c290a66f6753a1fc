#include "data/InterficieUsuari.h"

#include <QThread>

TInterficieUsuari::~TInterficieUsuari() = default;

void TInterficieUsuari::espera(const QString&) {}

bool TInterficieUsuari::continuarEspera(int milisegons) {
    QThread::msleep(milisegons > 0 ? milisegons : 0);
    return true;
}

void TInterficieMuda::cursorOcupat(bool) {}

int TInterficieMuda::pregunta(const QString&, const QString&, const QStringList&) { return 0; }

void TInterficieMuda::missatge(const QString&) {}

void TInterficieMuda::progres(const QString&, int) {}
