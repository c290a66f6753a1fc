/*
 * Gives the view calls their do-nothing defaults and holds the single hook table, built on the
 * first call to ganxosQuadrant() and shared by reference from then on.
 */
#include "views/GanxosQuadrant.h"

TVistaQuadrant::~TVistaQuadrant() = default;
void TVistaQuadrant::Actualitzar(TQuaEfectius*) {}
void TVistaQuadrant::Mostrar() {}
void TVistaQuadrant::DesarOpcions() {}
bool TVistaQuadrant::DesplegableTancat() { return false; }
QStringList TVistaQuadrant::OpcionsPeriode() const { return {}; }
QStringList TVistaQuadrant::OpcionsHores() const { return {}; }
void TVistaQuadrant::PrepararAssignacio(const QString&, const TQuaSel&) {}

TFramePeriode::~TFramePeriode() = default;

TGanxosQuadrant& ganxosQuadrant() {
    static TGanxosQuadrant ganxos;
    return ganxos;
}
