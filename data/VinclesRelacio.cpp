/*
 * Reads the link rows of table xno, either as plain id lists or into the DefVincle entries of a
 * relation. For a relation OmplirDefRelacio has to run first: LlegirVinclesRelacio takes the link
 * type, the direction and the inheritance switch from the fields it fills, and appends to Vincles
 * without emptying it. The record's own links are read before the RegPare chain is climbed,
 * because each ancestor's rows are matched against the entries gathered so far. A failed read ends
 * the work and leaves what was already collected.
 */
#include "data/VinclesRelacio.h"

#include <QSet>
#include <functional>

#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "data/ArbreRegistres.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"

QList<int> LlistaVinclesOrigen(int tipus, int desti, const QString& condicio, const QString& ordre,
                               TConnexioBD* connexio) {
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("RegId") << QStringLiteral("XnoEst");
    q.Param.Taules << QStringLiteral("xno") << QStringLiteral("reg");
    q.Param.CampsUnio << QStringLiteral("XnoOri") << QStringLiteral("RegId");
    q.Param.Unions << QStringLiteral("I0011");
    q.Param.Condicions << QStringLiteral("XnoXfi = %1").arg(tipus) << QStringLiteral("XnoDst = %1").arg(desti);
    if (!condicio.trimmed().isEmpty()) q.Param.Condicions << condicio;
    // The text is compared exactly, so the same condition written with other spacing or inside a
    // longer one does not add the XnoEst filter.
    if (condicio == QLatin1String("RegEst='A'")) q.Param.Condicions << QStringLiteral("XnoEst=0");
    // XnoEst has to stay the first sort key: the loop below relies on meeting the active rows (0)
    // before the withdrawn ones.
    q.Param.Ordre << QStringLiteral("XnoEst");
    if (!ordre.trimmed().isEmpty()) q.Param.Ordre << ordre;
    QList<int> resultat;
    if (!q.Executar() || !q.Resultat()) return resultat;
    bool actiu = false;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const int est = r->Enter(QStringLiteral("XnoEst"));
        // Rows with states 0, 0, 1 give two ids; rows with 1, 1 give both, since no active link
        // was met before them.
        if (actiu && est != 0) continue;
        if (est == 0) actiu = true;
        resultat << r->Enter(QStringLiteral("RegId"));
    }
    return resultat;
}

namespace {

// Every column of the type's links under the conditions, by XnoOrd; false when the read failed.
bool llegirVincles(TConnexioBD* c, const QStringList& condicions, const std::function<void(TResultat&)>& fila) {
    TConsulta q(c);
    q.Param.Camps << QStringLiteral("*");
    q.Param.Taules << QStringLiteral("xno");
    q.Param.Condicions = condicions;
    q.Param.Ordre << QStringLiteral("XnoOrd");
    if (!q.Executar() || !q.Resultat()) return false;
    // The callback gets a reference to the live result, which moves on after each call, so it must
    // copy what it wants to keep.
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) fila(*r);
    return true;
}

// Fills only what own and inherited entries take from the row alike; the two ends, order,
// attribute and type are set by the caller, which treats them differently.
void omplirDeFila(DefVincle& v, const TResultat& r) {
    v.XnoId = r.Enter(QStringLiteral("XnoId"));
    v.XnoEst = r.Enter(QStringLiteral("XnoEst"));
    v.XnoDat = r.DataHora(QStringLiteral("XnoDat"));
    v.XnoDt1 = r.DataHora(QStringLiteral("XnoDt1"));
    v.XnoDt2 = r.DataHora(QStringLiteral("XnoDt2"));
    v.XnoFix = r.Enter(QStringLiteral("XnoFix"));
    v.EstatEdicio = 0;
}

}  // namespace

bool OmplirDefRelacio(DefRelacio& rel, int tipus) {
    const TLlistaXfi* xfi = marc().llistaXfi.get();
    const TRegistreXfi* x = xfi ? xfi->Registre(tipus) : nullptr;
    if (!x) return false;
    rel.XfiId = x->XfiId, rel.XfiOtn = x->XfiOtn, rel.XfiOst = x->XfiOst, rel.XfiDtn = x->XfiDtn;
    rel.XfiDst = x->XfiDst, rel.XfiOrd = x->XfiOrd, rel.XfiCla = x->XfiCla, rel.XfiCon = x->XfiCon;
    rel.XfiSel = x->XfiSel, rel.XfiNum = x->XfiNum, rel.XfiInv = x->XfiInv, rel.XfiHer = x->XfiHer;
    rel.XfiRev = x->XfiRev, rel.XfiLit = x->XfiLit, rel.XfiExc = x->XfiExc, rel.XfiNum2 = x->XfiNum2;
    rel.XfiLit2 = x->XfiLit2, rel.XfiEDe = x->XfiEDe, rel.XfiCDe = x->XfiCDe, rel.XfiDt1 = x->XfiDt1;
    rel.XfiPDe = x->XfiPDe;
    rel.Titol = TextLiteral(x->XfiLit);
    if (rel.Titol.isEmpty()) rel.Titol = x->XfiNom;
    // Destroys the entries of an earlier use, so no pointer to a DefVincle of this relation may be
    // kept across this call.
    rel.Vincles.clear();
    rel.Canviat = rel.Marca2 = false;
    rel.Comptador = 0;
    return true;
}

void LlegirVinclesRelacio(DefRelacio& rel, int registre, const TDefElement& e, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    // The state comes from the element, not from the record number passed in, and decides the
    // filter for own and ancestors' rows alike.
    const bool actiu = e.Estat == QLatin1String("A");
    const QString estat = QStringLiteral("XnoEst=0");
    // Both carry over from the own rows to the inherited entries, and stay 0 when the record has
    // no own links.
    int darrerOrdre = 0, propi = 0;
    if (registre != 0) {
        QStringList cond{QStringLiteral("XnoXfi=%1").arg(rel.XfiId)};
        if (actiu) cond << estat;
        cond << (rel.XfiRev != 0 ? QStringLiteral("XnoDst=%1") : QStringLiteral("XnoOri=%1")).arg(registre);
        const bool ok = llegirVincles(c, cond, [&](TResultat& r) {
            auto v = std::make_unique<DefVincle>();
            omplirDeFila(*v, r);
            const int ori = r.Enter(QStringLiteral("XnoOri")), dst = r.Enter(QStringLiteral("XnoDst"));
            // Propi is the side that matched the record in the condition above, whichever
            // direction the relation is read in.
            v->Propi = rel.XfiRev != 0 ? dst : ori;
            v->Altre = rel.XfiRev != 0 ? ori : dst;
            v->XnoOrd = r.Enter(QStringLiteral("XnoOrd"));
            v->XnoAtr = r.Enter(QStringLiteral("XnoAtr"));
            v->XnoXfi = rel.XfiId;
            v->LlegitPropi = true;
            // Rows come by XnoOrd, so after the last one this holds the highest own order.
            darrerOrdre = v->XnoOrd;
            propi = v->Propi;
            rel.Vincles.push_back(std::move(v));
        });
        if (!ok) return;
    }
    if (rel.XfiHer != 1) return;
    // In mode 1 the parent is taken from the element itself; otherwise it is looked up from the
    // element's id.
    int a = e.Mode == 1 ? e.RegPare : ObtRegPare(e.RegId, c);
    // A parent chain that comes back to a record already walked (RegPare
    // cycle) ends there, reported once.
    QSet<int> vistos;
    // The starting record counts as walked, so a chain that leads back to it is caught as well.
    if (e.Mode != 1 && e.RegId > 0) vistos.insert(e.RegId);
    while (a > 0) {
        if (vistos.contains(a)) {
            RegistrarError(QStringLiteral("VinclesRelacio"), QStringLiteral("LlegirVinclesRelacio"),
                           QStringLiteral("G00009"),
                           QStringLiteral("RegPare cycle at record %1 (link type %2)").arg(a).arg(rel.XfiId));
            return;
        }
        vistos.insert(a);
        // Ancestors are always read as origin, also when XfiRev made the own links be read by
        // destination.
        QStringList cond{QStringLiteral("XnoXfi = %1").arg(rel.XfiId), QStringLiteral("XnoOri = %1").arg(a)};
        if (actiu) cond << estat;
        const bool ok = llegirVincles(c, cond, [&](TResultat& r) {
            const int dst = r.Enter(QStringLiteral("XnoDst")), atr = r.Enter(QStringLiteral("XnoAtr"));
            DefVincle* objectiu = nullptr;
            for (const auto& v : rel.Vincles)
                if (v->Altre == dst) {
                    objectiu = v.get();
                    break;
                }
            // An own link with attribute 2 is kept against an ancestor's 1, while one with
            // attribute 0 goes on and becomes -1.
            if (objectiu && atr < objectiu->XnoAtr) return;
            const int heretat = atr == 1 ? -1 : atr == 2 ? -2 : 0;
            if (objectiu) {
                if (heretat != 0) objectiu->XnoAtr = heretat;
                return;
            }
            // An ancestor's link with an attribute other than 1 or 2 is not inherited and adds no
            // entry.
            if (heretat == 0) return;
            auto v = std::make_unique<DefVincle>();
            omplirDeFila(*v, r);
            // Inherited entries are numbered on after the own ones: with a last own order of 5
            // they get 6, 7 and so on.
            v->XnoOrd = ++darrerOrdre;
            v->Altre = dst;
            v->XnoXfi = rel.XfiId;
            v->Propi = propi;
            v->XnoAtr = heretat;
            rel.Vincles.push_back(std::move(v));
        });
        if (!ok) return;
        a = ObtRegPare(a, c);
    }
}

QList<int> LlistaVinclesDesti(int tipus, int origen, bool actius, const QString& condicio, TConnexioBD* connexio) {
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("XnoDst") << QStringLiteral("XnoEst");
    q.Param.Taules << QStringLiteral("xno");
    q.Param.Condicions << QStringLiteral("XnoXfi=%1").arg(tipus) << QStringLiteral("XnoOri=%1").arg(origen)
                       << (actius ? QStringLiteral("XnoEst=0") : QStringLiteral("XnoEst=1"));
    if (!condicio.trimmed().isEmpty()) q.Param.Condicions << condicio;
    q.Param.Ordre << QStringLiteral("XnoEst") << QStringLiteral("XnoOrd");
    QList<int> r;
    if (!q.Executar() || !q.Resultat()) return r;
    for (TResultat* f = q.Resultat(); !f->Eof(); f->Next()) r << f->Enter(QStringLiteral("XnoDst"));
    return r;
}
