/*
 * Loads the field definitions of table cmp and serves them by class or by id. defs_ owns the
 * objects, while perClasse_ and perId_ hold plain pointers to them, so each removal must clear the
 * indexes as well. Carregar builds everything anew; Refrescar updates the existing objects in
 * place, which keeps pointers held by callers usable.
 */
#include "data/Cmp.h"

#include "common/ConnexioBD.h"
#include "data/FilaPerNom.h"
#include "data/LectorSql.h"
#include "data/Lit.h"
#include "data/Literals.h"

#include <algorithm>

namespace {
using C = TCBas;

const CampsFila<C>& campsCmp() {
    static const CampsFila<C> camps{
        MORV_CAMP(C, CmpId),   MORV_CAMP(C, CmpOpt), MORV_CAMP(C, CmpCla),   MORV_CAMP(C, CmpLit),
        MORV_CAMP(C, CmpOrd), MORV_CAMP(C, CmpTau), MORV_CAMP(C, CmpCol),   MORV_CAMP(C, CmpAct),
        MORV_CAMP(C, CmpN01), MORV_CAMP(C, CmpT01), MORV_CAMP(C, CmpT02),   MORV_CAMP(C, CmpT03),
        MORV_CAMP(C, CmpCtr), MORV_CAMP(C, CmpXfi), MORV_CAMP(C, CmpMod),   MORV_CAMP(C, CmpDex),
        MORV_CAMP(C, CmpDef), MORV_CAMP(C, CmpPare), MORV_CAMP(C, CmpGrd), MORV_CAMP(C, CmpApE),
        MORV_CAMP(C, CmpWhe), MORV_CAMP(C, CmpEti)};
    return camps;
}
}  // namespace

void TCmp::Buidar() {
    defs_.clear();
    perClasse_.clear();
    perId_.clear();
    classePerId_.clear();
}

void TCmp::Carregar(TResultat& r, const TLit* literals) {
    Buidar();
    const auto lector = campsCmp().lector(r.Registre());
    for (; !r.Eof(); r.Next()) {
        auto def = std::make_unique<C>();
        lector.omplir(*def, r);
        def->Titol = literals ? (def->CmpLit > 0 ? literals->Text(def->CmpLit) : QString()) : TextLiteral(def->CmpLit);
        const QString clau = clauNom(def->CmpCla);
        // The first row with an id decides: it alone is entered by id, and only if it has a class.
        // Later rows with the same id are still listed under their own class.
        if (!classePerId_.contains(def->CmpId)) {
            classePerId_.insert(def->CmpId, clau);
            if (!clau.isEmpty()) perId_.insert(def->CmpId, def.get());
        }
        perClasse_[clau].append(def.get());
        // Moving the owner does not move the object, so the pointers stored just before stay good.
        defs_.push_back(std::move(def));
    }
}

void TCmp::Refrescar(TResultat& r) {
    const auto lector = campsCmp().lector(r.Registre());
    for (; !r.Eof(); r.Next()) {
        C fila;
        lector.omplir(fila, r);
        C* def = Definicio(fila.CmpId);
        if (!def) continue;
        // These texts and the dynamic values belong to the loaded definition, so they are set
        // aside before the whole row is overwritten and then put back.
        const QString apE = def->CmpApE, whe = def->CmpWhe, eti = def->CmpEti;
        const bool dinamic = def->Dinamic;
        const int v1 = def->ValorDinamic, v2 = def->ValorDinamic2;
        *def = fila;
        def->CmpApE = apE, def->CmpWhe = whe, def->CmpEti = eti;
        def->Dinamic = dinamic, def->ValorDinamic = v1, def->ValorDinamic2 = v2;
        def->Titol = TextLiteral(def->CmpLit);
    }
}

// Class, order and the other columns of the target stay as they were; the title is rebuilt from
// the copied literal.
void CopiarDefinicioCamp(TCBas& desti, const TCBas& origen) {
    desti.CmpId = origen.CmpId;
    desti.CmpTau = origen.CmpTau;
    desti.CmpLit = origen.CmpLit;
    desti.CmpCol = origen.CmpCol;
    desti.CmpAct = origen.CmpAct;
    desti.CmpN01 = origen.CmpN01;
    desti.CmpT01 = origen.CmpT01;
    desti.CmpT02 = origen.CmpT02;
    desti.CmpT03 = origen.CmpT03;
    desti.CmpCtr = origen.CmpCtr;
    desti.CmpPare = origen.CmpPare;
    desti.Titol = TextLiteral(desti.CmpLit);
}

// The list is a copy, so sorting it leaves the class index alone, but the definitions remain owned
// by this object. Mode -1 also returns those with CmpOpt 3. The stable sort keeps load order among
// equal CmpOrd values.
QList<TCBas*> TCmp::DefinicionsClasse(const QString& classe, int mode) const {
    QList<TCBas*> llista;
    const QString nom = classe.trimmed();
    if (nom.isEmpty()) return llista;
    const auto it = perClasse_.constFind(clauNom(nom));
    if (it == perClasse_.cend()) return llista;
    llista.reserve(it->size());
    for (TCBas* def : *it)
        if (mode == -1 || def->CmpOpt != 3) llista.append(def);
    // Usually already in order (loaded by class and order); record pages may
    // renumber CmpOrd afterwards, so the order is checked on every call.
    const auto perOrdre = [](const TCBas* a, const TCBas* b) { return a->CmpOrd < b->CmpOrd; };
    if (!std::is_sorted(llista.begin(), llista.end(), perOrdre))
        std::stable_sort(llista.begin(), llista.end(), perOrdre);
    return llista;
}

// If two definitions in a class share id 14, removing 14 drops the one found by id and puts the
// next in its place; a second call removes that one. The object is destroyed last, once no index
// points to it.
void TCmp::TreureDefinicio(int id) {
    TCBas* def = perId_.value(id);
    if (!def) return;
    QList<TCBas*>& classe = perClasse_[classePerId_.value(id)];
    classe.removeOne(def);
    const auto seguent = std::find_if(classe.begin(), classe.end(), [id](const TCBas* d) { return d->CmpId == id; });
    if (seguent != classe.end())
        perId_.insert(id, *seguent);
    else
        perId_.remove(id);
    std::erase_if(defs_, [def](const auto& d) { return d.get() == def; });
}

// Emptying comes first, so a failed read leaves no definitions from an earlier load.
bool CarregarCmp(TConnexioBD& connexio, TCmp& cmp, QString* error, const TLit* literals) {
    cmp.Buidar();
    TConsulta q(&connexio);
    // CmpId orders definitions that share a class and position alike on every database.
    llegirTaula(q, connexio, QStringLiteral("cmp"),
                {QStringLiteral("CmpCla"), QStringLiteral("CmpOrd"), QStringLiteral("CmpId")});
    if (!obrirLectura(q, error)) return false;
    cmp.Carregar(*q.Resultat(), literals);
    return true;
}
