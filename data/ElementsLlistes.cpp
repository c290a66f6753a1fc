#include "data/ElementsLlistes.h"

#include "data/Context.h"
#include "data/DescriptorsTaula.h"
#include "data/MemoriaMetadades.h"

void DadesLlistaDesplegable(int modul, QString& taula, QString& clau, QString& text) {
    taula.clear();
    clau.clear();
    text.clear();
    const TMemoriaMetadades* m = marc().memoria.get();
    if (!m) return;
    const QString nom = m->taulesModuls.TaulaModul(modul);
    if (nom.isEmpty()) return;
    const TTau* tau = TauPerNom(nom);
    if (!tau) return;
    taula = tau->TauNom;
    clau = tau->TauCla;
    text = tau->TauColAct;
    if (text.isEmpty()) text = tau->TauRegNom;
    if (text.isEmpty()) text = clau;
}
