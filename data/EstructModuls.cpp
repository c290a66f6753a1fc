/*
 * Loads the modules, rows of detstr joined to their records in reg, and answers lookups by module
 * number, record id and position. CarregarEstructModuls runs the query and passes the rows to
 * Carregar, which creates one TModul per number and then derives parent numbers, forced StrCan
 * values and the id index, in steps that need the rows already loaded. The objects belong to
 * moduls_, while the two hashes only point at them, so pointers handed out last until the next
 * load or Buidar.
 */
#include "data/EstructModuls.h"

#include "common/ConnexioBD.h"
#include "data/FilaPerNom.h"
#include "data/LectorSql.h"

#include <algorithm>

namespace {
using M = TModul;

// Pairs column names with members for loading. A column added here alone is filled but not
// reachable by name: ValorEnter and ValorText use the two shorter lists below, and StrBas, for
// one, is in neither.
const CampsFila<M>& campsModul() {
    static const CampsFila<M> camps{
        MORV_CAMP(M, StrId),     MORV_CAMP(M, StrStr),   MORV_CAMP(M, StrFin),
        MORV_CAMP(M, StrEst),   MORV_CAMP(M, StrNom),   MORV_CAMP(M, StrNum),
        MORV_CAMP(M, StrBas),   MORV_CAMP(M, StrPrf),   MORV_CAMP(M, StrSuf),
        MORV_CAMP(M, StrUni),   MORV_CAMP(M, StrEli),   MORV_CAMP(M, StrCan),
        MORV_CAMP(M, StrRep),   MORV_CAMP(M, StrLit),   MORV_CAMP(M, StrPer),
        MORV_CAMP(M, StrNot),   MORV_CAMP(M, StrAss),   MORV_CAMP(M, StrNVI),
        MORV_CAMP(M, StrCod),   MORV_CAMP(M, StrOpc),   MORV_CAMP(M, StrGIS),
        MORV_CAMP(M, StrPare), MORV_CAMP(M, StrCop),   MORV_CAMP(M, StrBui),
        MORV_CAMP(M, RegTip),   MORV_CAMP(M, RegNom),   MORV_CAMP(M, RegPare),
        MORV_CAMP(M, RegGran), MORV_CAMP(M, RegPetit), MORV_CAMP(M, RegFill),
        MORV_CAMP(M, StrVis),   MORV_CAMP(M, StrAcc),   MORV_CAMP(M, StrOri)};
    return camps;
}

const CampsFila<M>& campsEnter() {
    static const CampsFila<M> camps{
        MORV_CAMP(M, StrStr), MORV_CAMP(M, StrFin),   MORV_CAMP(M, StrGIS),
        MORV_CAMP(M, StrNot), MORV_CAMP(M, StrAss),   MORV_CAMP(M, StrLit),
        MORV_CAMP(M, StrPer), MORV_CAMP(M, StrId),     MORV_CAMP(M, StrPare),
        MORV_CAMP(M, RegTip), MORV_CAMP(M, StrVis),   MORV_CAMP(M, StrAcc),
        MORV_CAMP(M, RegPare), MORV_CAMP(M, RegGran), MORV_CAMP(M, RegPetit),
        MORV_CAMP(M, RegFill)};
    return camps;
}

const CampsFila<M>& campsText() {
    static const CampsFila<M> camps{
        MORV_CAMP(M, StrCan), MORV_CAMP(M, StrEst), MORV_CAMP(M, StrNum),
        MORV_CAMP(M, StrUni), MORV_CAMP(M, StrEli), MORV_CAMP(M, StrNom),
        MORV_CAMP(M, StrPrf), MORV_CAMP(M, StrSuf), MORV_CAMP(M, StrOri),
        MORV_CAMP(M, RegNom)};
    return camps;
}

// Modules whose records are changed in place, whatever their StrCan says.
constexpr int modulsCanviEnLloc[] = {3105, 3106, 3028, 3030, 3223, 3224, 3218,
                                     3219, 3033, 3034, 3054, 3055, 3202};
constexpr int calaixos = 99;  // the lookup by id keeps the scan order of 99 buckets
}  // namespace

// The containers must be emptied together, since perNumero_ and perId_ would otherwise keep
// pointers to destroyed modules.
void TEstructModuls::Buidar() {
    moduls_.clear();
    perNumero_.clear();
    perId_.clear();
    ordre_.clear();
}

void TEstructModuls::Carregar(TResultat& r) {
    Buidar();

    const auto lector = campsModul().lector(r.Registre());
    const int colStr = r.Registre().indexOf(QStringLiteral("StrStr"));
    const int colId = r.Registre().indexOf(QStringLiteral("StrId"));
    for (; !r.Eof(); r.Next()) {
        // A result without a StrStr column gives number 0 to each row, so they would all share one
        // module. Negative numbers are skipped.
        const int numero = colStr >= 0 ? enterDeValor(r.Valor(colStr)) : 0;
        if (numero < 0) continue;
        // m refers to the slot inside perNumero_, so nothing else may be inserted into that hash
        // while the row is handled. Later rows with the same number fill the same module again,
        // but its entry in ordre_ is made once, with the StrId of the first row.
        TModul*& m = perNumero_[numero];
        if (!m) {
            moduls_.push_back(std::make_unique<TModul>());
            m = moduls_.back().get();
            m->StrStr = numero;
            ordre_.append({clauSisXifres(numero), numero, colId >= 0 ? enterDeValor(r.Valor(colId)) : 0});
        }
        lector.omplir(*m, r);
    }
    std::sort(ordre_.begin(), ordre_.end(),
              [](const Entrada& a, const Entrada& b) { return a.clau < b.clau; });

    // Parent module: the module whose record is the parent record.
    QHash<int, int> numeroPerId;
    // When several modules share a StrId, the first in the sorted order stands for it.
    for (const Entrada& e : ordre_)
        if (!numeroPerId.contains(e.strId)) numeroPerId.insert(e.strId, e.numero);
    for (const Entrada& e : ordre_) {
        TModul* m = perNumero_.value(e.numero);
        const auto pare = numeroPerId.constFind(m->RegPare);
        // If module 3000 has StrId 40 and another module has RegPare 40, that module gets StrPare
        // 3000. Without a match, StrPare stays as loaded.
        if (pare != numeroPerId.cend()) m->StrPare = *pare;
    }

    // This has to follow the loading loop, which would otherwise overwrite the forced value with
    // the stored one. Numbers that were not loaded are passed over.
    for (int numero : modulsCanviEnLloc)
        if (TModul* m = perNumero_.value(numero)) m->StrCan = QLatin1Char('S');

    // By id: the first module found scanning the buckets of number mod 99 in
    // order, each in load order.
    std::vector<TModul*> perCalaix;
    for (const auto& m : moduls_) perCalaix.push_back(m.get());
    // Number 100 falls in bucket 1 and number 2 in bucket 2, so if both have the same StrId,
    // ModulPerId finds 100. The stable sort keeps load order inside a bucket.
    std::stable_sort(perCalaix.begin(), perCalaix.end(), [](const TModul* a, const TModul* b) {
        return a->StrStr % calaixos < b->StrStr % calaixos;
    });
    for (TModul* m : perCalaix)
        if (!perId_.contains(m->StrId)) perId_.insert(m->StrId, m);
}

// Carregar accepts number 0, but this lookup does not return it. ModulIndex goes through here, so
// the position of such a module gives nullptr, although ModulPerId can still find it.
const TModul* TEstructModuls::Modul(int numero) const {
    return numero > 0 ? perNumero_.value(numero) : nullptr;
}

TModul* TEstructModuls::Modul(int numero) { return numero > 0 ? perNumero_.value(numero) : nullptr; }

const TModul* TEstructModuls::ModulPerId(int id) const { return perId_.value(id); }

const TModul* TEstructModuls::ModulIndex(int posicio) const {
    if (posicio < 0 || posicio >= ordre_.size()) return nullptr;
    return Modul(ordre_.at(posicio).numero);
}

TModul* TEstructModuls::ModulIndex(int posicio) {
    if (posicio < 0 || posicio >= ordre_.size()) return nullptr;
    return Modul(ordre_.at(posicio).numero);
}

// An unknown module gives 0, which a caller cannot tell from a stored 0.
int TEstructModuls::ValorEnter(int numero, const QString& columna) const {
    const TModul* m = Modul(numero);
    return m ? campsEnter().enter(*m, columna) : 0;
}

QString TEstructModuls::ValorText(int numero, const QString& columna) const {
    const TModul* m = Modul(numero);
    return m ? campsText().text(*m, columna) : QString();
}

// With StrNum "A" the base is the year of the date, so a day in 2024 gives 2024; otherwise it is
// the fixed StrBas.
int BaseNumeracio(const TModul& modul, TDateTime data) {
    return modul.StrNum == QLatin1Char('A') ? aQDate(data).year() : modul.StrBas;
}

bool CarregarEstructModuls(TConnexioBD& connexio, TEstructModuls& moduls, QString* error) {
    // Cleared before the query, so a failed read leaves no modules rather than those of an earlier
    // load.
    moduls.Buidar();
    TConsulta q(&connexio);
    TParamConsulta& p = q.Param;
    p.Esquema = connexio.CODI;
    p.Camps = QStringList{QStringLiteral("s1.*"),       QStringLiteral("r1.RegTip"),   QStringLiteral("r1.RegNom"),
                          QStringLiteral("r1.RegPare"), QStringLiteral("r1.RegGran"), QStringLiteral("r1.RegPetit"),
                          QStringLiteral("r1.RegFill")};
    p.Taules = QStringList{QStringLiteral("detstr"), QStringLiteral("reg")};
    p.Alies = QStringList{QStringLiteral("s1"), QStringLiteral("r1")};
    p.CampsUnio = QStringList{QStringLiteral("StrId"), QStringLiteral("RegId")};
    p.Unions = QStringList{QStringLiteral("I0011")};
    // StrId breaks ties between rows of one module number, so that every
    // database fills such a module in the same order.
    p.Ordre = QStringList{QStringLiteral("s1.StrStr"), QStringLiteral("s1.StrId")};
    // Only modules whose record is in state A are loaded, so a module with a record in another
    // state is unknown to the lookups.
    afegirCondicio(q, {QStringLiteral("r1.RegEst=:_RegEst"), {{QStringLiteral("_RegEst"), QStringLiteral("A")}}});
    if (!obrirLectura(q, error)) return false;
    moduls.Carregar(*q.Resultat());
    return true;
}
