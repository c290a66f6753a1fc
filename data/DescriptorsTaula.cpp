#include "data/DescriptorsTaula.h"

#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/MemoriaMetadades.h"
#include "data/TaulaPag.h"

namespace {
const TMemoriaMetadades* memoria() { return marc().memoria.get(); }
}  // namespace

const TTau* TauPerNom(const QString& taula) {
    const TMemoriaMetadades* m = memoria();
    return m ? m->taules.Descriptor(taula) : nullptr;
}

QString ClauTaula(const QString& taula) {
    const TTau* t = TauPerNom(taula);
    return t ? t->TauCla : QString();
}

const TTau* TauPerId(int id) {
    const TMemoriaMetadades* m = memoria();
    return m ? m->taules.DescriptorPerId(id) : nullptr;
}

void AfegirClasseFormulari(const QString& unitat, TLlistaTau& llista) {
    const TMemoriaMetadades* m = memoria();
    if (!m) return;
    const int i = m->unitatsFitxa.index(unitat.toUpper());
    if (i < 0) return;
    const TTau* t = TauPerId(m->unitatsFitxa.entrades().at(i).valor);
    if (t && !llista.contains(t)) llista.append(t);
}

void ClassesPaginesModul(int modul, TLlistaTau& llista) {
    llista.clear();
    const int finestra = EstructuraFinalModul(modul);
    const TTaulaPag* pag = marc().taulaPag.get();
    if (finestra <= 0 || !pag) return;
    for (const TRegistrePag* p : pag->PaginesFinestra(finestra))
        AfegirClasseFormulari(QLatin1Char('W') + p->PagNom.mid(1, 99), llista);
}

bool EsTipusRegistre(int modul) { return modul >= 1 && modul != 7 && modul != 9 && modul != 11 && modul != 12; }
