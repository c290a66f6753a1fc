/*
 * Answers questions about tables, modules and link types from the metadata the context holds, and
 * from "cmp" and "xfi" when the database must be read. The lookups go through memoria(), so before
 * the loader has handed its lists over they find nothing and do not fail. A module leads to its
 * tables in steps: module, final window, pages, form units, then descriptors through TauPerId. The
 * pointers given out stay owned by the context.
 */
#include "data/DescriptorsTaula.h"

#include "common/Consulta.h"
#include "data/Cmp.h"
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
    // The units are looked up by their name in capitals, which is what lets a caller spell a unit
    // in any case.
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
    // A page's unit is its name with the first character replaced by W: "Pabc" gives "Wabc". Two
    // pages over one table add its descriptor once.
    for (const TRegistrePag* p : pag->PaginesFinestra(finestra))
        AfegirClasseFormulari(QLatin1Char('W') + p->PagNom.mid(1, 99), llista);
}

bool EsTipusRegistre(int modul) { return modul >= 1 && modul != 7 && modul != 9 && modul != 11 && modul != 12; }

bool ModulHabilitat(int modul) {
    const TMemoriaMetadades* m = marc().memoria.get();
    return m && m->modulsInformes.contains(modul);
}

bool CarregarDefinicionsCamps(const QList<int>& ids, TConnexioBD* connexio) {
    if (ids.isEmpty()) return true;
    QStringList termes;
    // Ids 3 and 8 become the single condition "(CmpId=3) OR (CmpId=8)".
    for (int id : ids) termes << QStringLiteral("(CmpId=%1)").arg(id);
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("*");
    q.Param.Taules << QStringLiteral("cmp");
    q.Param.Condicions << termes.join(QStringLiteral(" OR "));
    q.Param.Ordre << QStringLiteral("CmpCla") << QStringLiteral("CmpOrd");
    if (!q.Executar() || !q.Resultat()) return false;
    if (marc().cmp) marc().cmp->Refrescar(*q.Resultat());
    return true;
}

QList<QPair<QChar, int>> EstructuresRelacionades(int estructura, TConnexioBD* connexio) {
    QList<QPair<QChar, int>> r;
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("XfiOst") << QStringLiteral("XfiDst");
    q.Param.Taules << QStringLiteral("xfi");
    q.Param.Condicions << QStringLiteral("XfiOst = %1").arg(estructura) << QStringLiteral("XfiDst = %1").arg(estructura);
    q.Param.Connectors = QStringLiteral("O");
    q.Param.Ordre << QStringLiteral("XfiId");
    if (!q.Executar() || !q.Resultat()) return r;
    for (TResultat* f = q.Resultat(); !f->Eof(); f->Next()) {
        const int ost = f->Enter(QStringLiteral("XfiOst")), dst = f->Enter(QStringLiteral("XfiDst"));
        // The origin is tested first, so a type that joins a structure to itself gives one 'O'
        // entry and no 'D'.
        if (ost == estructura) r.append({QLatin1Char('O'), dst});
        else if (dst == estructura) r.append({QLatin1Char('D'), ost});
    }
    return r;
}
