#include "data/InterficieUsuari.h"

TInterficieUsuari::~TInterficieUsuari() = default;

void TInterficieUsuari::espera(const QString&) {}

void TInterficieMuda::cursorOcupat(bool) {}

int TInterficieMuda::pregunta(const QString&, const QString&, const QStringList&) { return 0; }

void TInterficieMuda::missatge(const QString&) {}

void TInterficieMuda::progres(const QString&, int) {}
