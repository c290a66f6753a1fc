/*
 * Builds the link descriptors of a record page from the cached link type rows, edits their entries
 * in memory and derives the values to write for one entry. Descriptors are appended first; later
 * calls find one by XfiId through RelacioPerClau, or receive it directly from a control. They all
 * work on the descriptor's Vincles and its Canviat flag, which only PosarTextRelacio can lower
 * again. The dated picker goes through VinclesSeleccio, then EntradesTriades, then AplicarEleccio.
 * Nothing here writes to the database.
 */
#include "records/RelacionsPagina.h"

#include "data/Context.h"
#include "data/DefElement.h"
#include "data/EstructModuls.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"

#include <QDate>
#include <algorithm>

namespace {

// XnoDt1 before this day counts for the earliest value of a dated type.
const TDateTime limitPrimer = DataHora(QDate(2099, 12, 31));

// The caller picks the order number, because the operations count differently: some from 0, some
// from 1. Dates come start first here, while ModificarVincleControl and AfegirVincle take dt2
// before dt1. EstatEdicio 1 is what lets NetejarEnllasos tell these entries from stored ones.
std::unique_ptr<DefVincle> nouVincle(const DefRelacio& r, int propi, int altre, int ordre, int atribut,
                                     TDateTime dt1, TDateTime dt2) {
    auto v = std::make_unique<DefVincle>();
    v->Propi = propi;
    v->Altre = altre;
    v->XnoOrd = ordre;
    v->XnoAtr = atribut;
    v->XnoXfi = r.XfiId;
    v->XnoEst = 0;
    // Stamped by the write with the time it is written (an entry made on
    // the page has no date of its own).
    v->XnoDat = 0;
    v->XnoDt1 = dt1;
    v->XnoDt2 = dt2;
    v->EstatEdicio = 1;
    return v;
}

// Leaves XfiId, NombrePropi and TipusPropi unset, so each caller must fill them in. The title
// falls back to XfiNom when the literal has no text.
void copiarFila(DefRelacio& r, const TRegistreXfi& x) {
    r.XfiOtn = x.XfiOtn, r.XfiOst = x.XfiOst, r.XfiDtn = x.XfiDtn, r.XfiDst = x.XfiDst, r.XfiOrd = x.XfiOrd;
    r.XfiCla = x.XfiCla, r.XfiCon = x.XfiCon, r.XfiSel = x.XfiSel, r.XfiNum = x.XfiNum, r.XfiInv = x.XfiInv;
    XfiObl(r) = x.XfiObl, XfiEsb(r) = x.XfiEsb, r.XfiHer = x.XfiHer, r.XfiRev = x.XfiRev;
    r.XfiLit = x.XfiLit, r.XfiExc = x.XfiExc, r.XfiNum2 = x.XfiNum2, r.XfiLit2 = x.XfiLit2;
    r.XfiEDe = x.XfiEDe, r.XfiCDe = x.XfiCDe, r.XfiDt1 = x.XfiDt1, r.XfiPDe = x.XfiPDe;
    r.Titol = TextLiteral(x.XfiLit);
    if (r.Titol.isEmpty()) r.Titol = x.XfiNom;
}

}  // namespace

int IndexPerTag(const TRelacions& relacions, qint64 tag) {
    // With three descriptors, tag 5000002 gives index 2 and tag 5000003 gives -1. The range is
    // checked in 64 bits before narrowing to int.
    if (tag / 1000000 != 5) return -1;
    const qint64 i = tag - BaseTagRelacio;
    return i >= 0 && i < qint64(relacions.size()) ? int(i) : -1;
}

int TipusEnPagina(int tipus) {
    switch (tipus) {
    case 3275: return 3075;
    case 3276: return 3076;
    case 3277: return 3077;
    case 3278: return 3078;
    case 3279: return 3346;
    default: return tipus;
    }
}

std::unique_ptr<DefRelacio> DescriptorDeTipus(const TRegistreXfi& fila, int tipus, const TLlistaXfi& xfi) {
    auto r = std::make_unique<DefRelacio>();
    copiarFila(*r, fila);
    r->XfiId = tipus;
    // Kept before the reverse type replaces XfiId and perhaps XfiNum; EsUnic needs the listed
    // type's own count afterwards.
    NombrePropi(*r) = fila.XfiNum;
    TipusPropi(*r) = tipus;
    // From here the descriptor's key is the reverse type, so look-ups by the listed type no longer
    // find it; IndexRelacioInversa searches by XfiRev instead.
    if (fila.XfiRev != 0) {
        r->XfiId = fila.XfiRev;
        const TRegistreXfi* inv = xfi.Registre(fila.XfiRev);
        // Seen from the reverse side, the origin of the reverse type is the structure linked to.
        // Without its row the other fields keep the listed type's values.
        r->XfiDtn = inv ? inv->XfiOtn : -1;
        r->XfiDst = inv ? inv->XfiOst : -1;
        if (inv) {
            r->XfiSel = inv->XfiSel;
            // The reverse count applies only when the listed row has XfiCon text; otherwise the
            // listed type's count stays.
            if (!fila.XfiCon.isEmpty()) r->XfiNum = inv->XfiNum;
            r->XfiInv = inv->XfiInv;
            XfiObl(*r) = inv->XfiObl;
            XfiEsb(*r) = inv->XfiEsb;
            r->XfiHer = inv->XfiHer;
            r->XfiDt1 = inv->XfiDt1;
        }
    }
    return r;
}

void AfegirRelacionsClasse(TRelacions& relacions, const QString& classe, int estructura, const TLlistaXfi& xfi) {
    const QList<TEntradaXfi>* llista = xfi.LlistaClasse(classe);
    if (!llista) return;
    for (const TEntradaXfi& e : *llista) {
        if (e.XfiId == 6111) continue;
        const TRegistreXfi* fila = xfi.Registre(e.XfiId);
        // The structure is compared on the row as listed, before DescriptorDeTipus swaps in the
        // reverse type. An entry whose row is not in the cache is skipped.
        if (!fila || fila->XfiOst != estructura) continue;
        relacions.push_back(DescriptorDeTipus(*fila, TipusEnPagina(fila->XfiId), xfi));
    }
}

void AfegirRelacionsGeneriques(TRelacions& relacions, const TLlistaXfi& xfi) {
    const QList<TEntradaXfi>* llista = xfi.LlistaClasse(QStringLiteral("TReg"));
    if (!llista) return;
    for (const TEntradaXfi& e : *llista) {
        if (e.XfiId == 1014 || e.XfiId == 1016) continue;
        const TRegistreXfi* fila = xfi.Registre(e.XfiId);
        if (!fila || fila->XfiOtn != 0 || fila->XfiOst != 0) continue;
        auto r = std::make_unique<DefRelacio>();
        copiarFila(*r, *fila);
        // The key stays the listed type even when XfiRev is set. XfiRev itself is still copied, so
        // DadesEscripturaVincle reverses the direction for such a type.
        r->XfiId = fila->XfiId;
        NombrePropi(*r) = fila->XfiNum;
        TipusPropi(*r) = fila->XfiId;
        relacions.push_back(std::move(r));
    }
}

bool TeRelacionsGeneriques(const TDefElement& element, int numPagina) {
    if (element.Modul == 1002 || element.TipusVincle != 0 || numPagina != 0) return false;
    const TEstructModuls* moduls = marc().estructModuls.get();
    const TModul* m = moduls ? moduls->Modul(element.Modul) : nullptr;
    return m && m->StrNot != 0;
}

// The list keeps ownership. The pointer survives further appends, since the vector holds pointers,
// and lasts until that descriptor is removed. When two descriptors share a key, only the first is
// reached.
DefRelacio* RelacioPerClau(const TRelacions& relacions, int clau) {
    for (const auto& r : relacions)
        if (r->XfiId == clau) return r.get();
    return nullptr;
}

int PrimerIdVincle(const TRelacions& relacions, int clau) {
    const DefRelacio* r = RelacioPerClau(relacions, clau);
    return r && !r->Vincles.empty() ? r->Vincles.front()->Altre : 0;
}

// For starts in 2015, 2099 (31 December) and 2020, the default picks the second entry and primer
// picks the first. Comparisons are strict, so among equal dates the entry nearer the front wins.
// With primer, a list holding only dates from the limit on gives 0.
int ValorVincle(const DefRelacio& r, bool primer) {
    if (r.Vincles.empty()) return 0;
    if (!EsDatat(r)) return r.Vincles.front()->Altre;
    const DefVincle* millor = nullptr;
    for (const auto& v : r.Vincles) {
        if (primer) {
            if (v->XnoDt1 >= limitPrimer) continue;
            if (!millor || v->XnoDt1 < millor->XnoDt1) millor = v.get();
        } else if (!millor || v->XnoDt1 > millor->XnoDt1) {
            millor = v.get();
        }
    }
    return millor ? millor->Altre : 0;
}

QList<int> LlistaVincles(const TRelacions& relacions, int clau) {
    QList<int> ids;
    if (const DefRelacio* r = RelacioPerClau(relacions, clau))
        for (const auto& v : r->Vincles) ids << v->Altre;
    return ids;
}

int IndexRelacioInversa(const TRelacions& relacions, int tipus) {
    for (int i = int(relacions.size()) - 1; i >= 0; --i)
        if (relacions[size_t(i)]->XfiRev == tipus) return i;
    return -1;
}

// The order is taken after the clearing, so a single undated link gets 0. On a multiple type with
// two entries the new one gets 2, where AfegirVincle would give 3. The id is not checked against
// existing entries. The returned entry still belongs to the descriptor.
DefVincle* ModificarVincleControl(DefRelacio& r, int propi, int altre, TDateTime dt2, TDateTime dt1, int atribut) {
    if (r.XfiNum == 1 && !EsDatat(r)) r.Vincles.clear();
    r.Vincles.push_back(nouVincle(r, propi, altre, int(r.Vincles.size()), atribut, dt1, dt2));
    r.Canviat = true;
    return r.Vincles.back().get();
}

DefVincle* AfegirVincle(TRelacions& relacions, int clau, int propi, int altre, TDateTime dt2, TDateTime dt1,
                        int atribut) {
    DefRelacio* r = RelacioPerClau(relacions, clau);
    if (!r) return nullptr;
    // Raised before the search, so updating an entry to the values it already had also flags the
    // descriptor.
    r->Canviat = true;
    for (const auto& v : r->Vincles) {
        // For a dated type the same record with another start is a separate link, so it falls
        // through to the append. A matched entry keeps its XnoId, XnoDat and XnoOrd.
        if (v->Altre != altre || (EsDatat(*r) && v->XnoDt1 != dt1)) continue;
        v->Propi = propi;
        v->XnoAtr = atribut;
        v->XnoEst = 0;
        v->XnoDt1 = dt1;
        v->XnoDt2 = dt2;
        v->EstatEdicio = 1;
        return v.get();
    }
    r->Vincles.push_back(nouVincle(*r, propi, altre, int(r->Vincles.size()) + 1, atribut, dt1, dt2));
    return r->Vincles.back().get();
}

void FixarVincle(TRelacions& relacions, int clau, int propi, int altre) {
    DefRelacio* r = RelacioPerClau(relacions, clau);
    if (!r) return;
    r->Vincles.clear();
    r->Vincles.push_back(nouVincle(*r, propi, altre, 1, 0, 0, 0));
    r->Canviat = true;
}

void AfegirVincleComplet(TRelacions& relacions, int clau, int propi, int altre, int ordre, int atribut,
                         TDateTime dt1, TDateTime dt2) {
    DefRelacio* r = RelacioPerClau(relacions, clau);
    if (!r) return;
    r->Vincles.push_back(nouVincle(*r, propi, altre, ordre, atribut, dt1, dt2));
    r->Canviat = true;
}

void LliurarVincles(DefRelacio& r, int propi, const QList<int>& ids, const QList<int>& atributs, bool perPosicio,
                    const std::function<int(int)>& desti) {
    // The old entries are set aside so that matches can be moved back with their ids and dates.
    // Those left over are destroyed on return, which is how unlisted links disappear.
    std::vector<std::unique_ptr<DefVincle>> anteriors = std::move(r.Vincles);
    r.Vincles.clear();
    bool canviat = !anteriors.empty();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // Old entries are matched by the listed id, not by the mapped one, so a link to an earlier
        // version is kept and redirected to the new record.
        const int altre = desti ? desti(ids[i]) : ids[i];
        if (altre <= 0) continue;
        const int atribut = atributs.value(i);
        // By position, a left-out record leaves a gap: if the second of three is dropped, the
        // orders are 1 and 3.
        const int ordre = perPosicio ? int(i) + 1 : int(r.Vincles.size());
        // The record's entries as loaded: the list shows the attribute of
        // the first, so only another one is the user's change.
        bool teniaEntrades = false, atributCanviat = false;
        for (auto& v : anteriors) {
            // Entries already moved out are null. An id listed twice therefore finds nothing the
            // second time and gets a new entry.
            if (!v || v->Altre != ids[i]) continue;
            // Decided once, on the first entry. With stored attributes 2 and 4, a listed 2 leaves
            // both alone, while a listed 3 sets both to 3.
            if (!teniaEntrades) atributCanviat = v->XnoAtr != atribut;
            teniaEntrades = true;
            v->Propi = propi;
            v->Altre = altre;
            // If the first record has two dated entries and the second is new, the orders are 1,
            // 1, 2 by position and 0, 1, 2 otherwise.
            v->XnoOrd = perPosicio ? ordre : int(r.Vincles.size());
            if (atributCanviat) v->XnoAtr = atribut;
            r.Vincles.push_back(std::move(v));
        }
        if (!teniaEntrades) r.Vincles.push_back(nouVincle(r, propi, altre, ordre, atribut, 0, 0));
        canviat = true;
    }
    // Only an empty descriptor that receives no record stays unflagged.
    if (canviat) r.Canviat = true;
}

void CopiarVincles(TRelacions& relacions, int clau, int propi, const QList<int>& atributs, const QList<int>& ids) {
    if (DefRelacio* r = RelacioPerClau(relacions, clau)) LliurarVincles(*r, propi, ids, atributs, true);
}

// Visits every descriptor with the key, unlike the operations that go through RelacioPerClau and
// stop at the first.
void EliminarVincle(TRelacions& relacions, int clau, int altre) {
    for (const auto& r : relacions) {
        if (r->XfiId != clau) continue;
        const auto abans = r->Vincles.size();
        std::erase_if(r->Vincles, [altre](const auto& v) { return v->Altre == altre; });
        if (r->Vincles.size() != abans) r->Canviat = true;
    }
}

void EliminarVincleControl(DefRelacio& r, int altre) {
    const auto it = std::find_if(r.Vincles.begin(), r.Vincles.end(), [altre](const auto& v) { return v->Altre == altre; });
    if (it == r.Vincles.end()) return;
    r.Vincles.erase(it);
    r.Canviat = true;
}

void NetejarEnllasos(DefRelacio& r, bool nomesNoDesats) {
    bool tret = false;
    // Going backwards keeps the indexes still to be visited valid after each erase.
    for (int i = int(r.Vincles.size()) - 1; i >= 0; --i) {
        if (nomesNoDesats && r.Vincles[size_t(i)]->EstatEdicio != 1) continue;
        r.Vincles.erase(r.Vincles.begin() + i);
        tret = true;
    }
    if (tret) r.Canviat = true;
}

void ActualitzarVinclesClau(TRelacions& relacions, int clau) {
    if (DefRelacio* r = RelacioPerClau(relacions, clau)) NetejarEnllasos(*r, false);
}

bool CanviarVincleControl(DefRelacio& r, int propi, int id) {
    const int actual = r.Vincles.empty() ? 0 : r.Vincles.front()->Altre;
    // A negative id on an empty descriptor counts as no choice.
    if (id == actual || (id <= 0 && actual == 0)) return false;
    // Must come before the add: a dated type keeps its stored entries and the new one goes after
    // them.
    NetejarEnllasos(r, EsDatat(r));
    if (id > 0) ModificarVincleControl(r, propi, id, 0, 0, 0);
    r.Canviat = true;
    return true;
}

bool ReemplacarVinclesControl(DefRelacio& r, int propi, const QList<int>& ids) {
    // The same records ticked as linked: the stored entries keep their ids
    // and dates, and the flag stays as it was.
    QList<int> actuals, triats = ids;
    for (const auto& v : r.Vincles) actuals << v->Altre;
    // Sorting copies makes the comparison ignore order, so 3, 9 equals 9, 3; ids itself keeps the
    // order in which entries are added.
    std::sort(actuals.begin(), actuals.end());
    std::sort(triats.begin(), triats.end());
    if (actuals == triats) return false;
    NetejarEnllasos(r, EsDatat(r));
    // On a single undated type each call clears the previous entry, so only the last id remains.
    for (int id : ids) ModificarVincleControl(r, propi, id, 0, 0, 0);
    r.Canviat = true;
    return true;
}

void AplicarEleccio(DefRelacio& r, int propi, const QList<int>& ids, const QList<int>& atributs,
                    std::vector<std::unique_ptr<DefVincle>>* copiesDatades) {
    // Cleared first, so copiesDatades must be a separate vector; its entries are moved out of it.
    r.Vincles.clear();
    if (EsDatat(r) && copiesDatades) {
        r.Vincles = std::move(*copiesDatades);
    } else {
        for (int i = 0; i < ids.size(); ++i)
            r.Vincles.push_back(nouVincle(r, propi, ids[i], i + 1, i < atributs.size() ? atributs[i] : 0, 0, 0));
    }
    r.Canviat = true;
}

QList<TVincleSel> VinclesSeleccio(const std::vector<std::unique_ptr<DefVincle>>& entrades) {
    QList<TVincleSel> r;
    for (size_t i = 0; i < entrades.size(); ++i) {
        const DefVincle& v = *entrades[i];
        TVincleSel s;
        s.Desti = v.Altre;
        s.Inici = v.XnoDt1;
        s.Fi = v.XnoDt2;
        s.Segell = v.XnoDat;
        s.Editable = v.XnoId == 0;
        // EntradesTriades uses this index to find the entry again, so both calls must get the same
        // vector in the same order.
        s.Entrada = int(i);
        r << s;
    }
    return r;
}

std::vector<std::unique_ptr<DefVincle>> EntradesTriades(const DefRelacio& r, int propi, const QList<TVincleSel>& triats,
                                                        const std::vector<std::unique_ptr<DefVincle>>& entrades) {
    std::vector<std::unique_ptr<DefVincle>> n;
    for (const TVincleSel& s : triats) {
        // An index out of range, or one whose entry links to another record, counts as a link made
        // in the pick.
        const bool propia = s.Entrada >= 0 && size_t(s.Entrada) < entrades.size() &&
                            entrades[size_t(s.Entrada)]->Altre == s.Desti;
        // A copy keeps the entry's XnoId, XnoDat and attribute, and leaves entrades untouched.
        std::unique_ptr<DefVincle> v = propia ? std::make_unique<DefVincle>(*entrades[size_t(s.Entrada)])
                                              : nouVincle(r, propi, s.Desti, 0, 0, 0, 0);
        v->XnoOrd = int(n.size()) + 1;
        v->XnoDt1 = s.Inici;
        v->XnoDt2 = s.Fi;
        n.push_back(std::move(v));
    }
    return n;
}

TDadesVincle DadesEscripturaVincle(const DefRelacio& r, const DefVincle& v, int registre, int posicio,
                                   TDateTime ara) {
    TDadesVincle d;
    // Done before the direction is chosen, so 1009 is reversed as 1008 is. For record 40 and
    // linked record 7, a plain type writes 40 to 7 and a reversed one 7 to 40.
    d.Tipus = r.XfiId == 1009 ? 1008 : r.XfiId;
    const bool desDelVinculat = r.XfiRev != 0 || d.Tipus == 1008 || d.Tipus == 1015;
    d.Origen = desDelVinculat ? v.Altre : registre;
    d.Desti = desDelVinculat ? registre : v.Altre;
    static const QList<int> ordrePropi{1051, 1052, 1053, 1054, 4043};
    d.Ordre = ordrePropi.contains(d.Tipus) ? v.XnoOrd : posicio;
    d.Atribut = v.XnoAtr;
    d.DataInici = v.XnoDt1;
    d.DataFi = v.XnoDt2;
    d.Fix = ValorFix(r);
    d.DataVincle = v.XnoId != 0 && v.XnoDat != 0 ? v.XnoDat : ara;
    return d;
}

// ---- the descriptor as a text ----

namespace {

// An entry's values in the text's order: the whole numbers (the linked
// record third), the dates, then whether it was read as the record's own.
constexpr int DefVincle::*EntersEntrada[] = {&DefVincle::XnoId,  &DefVincle::Propi,  &DefVincle::Altre,
                                             &DefVincle::XnoOrd, &DefVincle::XnoAtr, &DefVincle::XnoXfi,
                                             &DefVincle::XnoEst, &DefVincle::XnoFix, &DefVincle::EstatEdicio};
// TextEntrada and LlegirEntrada walk the same two arrays, so their order is the text format.
// PosarTextRelacio also reads field 2 as Altre, which must stay third among the whole numbers.
constexpr TDateTime DefVincle::*DatesEntrada[] = {&DefVincle::XnoDat, &DefVincle::XnoDt1, &DefVincle::XnoDt2};

QString TextEntrada(const DefVincle& v) {
    QStringList c;
    for (auto m : EntersEntrada) c << QString::number(v.*m);
    // Seventeen significant digits bring a double back exactly. QString::number writes a decimal
    // point in every locale, so a date cannot add a comma.
    for (auto m : DatesEntrada) c << QString::number(v.*m, 'g', 17);
    c << QString::number(v.LlegitPropi ? 1 : 0);
    return c.join(QLatin1Char(','));
}

// Fields absent from the text read as 0.
void LlegirEntrada(DefVincle& v, const QStringList& c) {
    int i = 0;
    for (auto m : EntersEntrada) v.*m = c.value(i++).toInt();
    for (auto m : DatesEntrada) v.*m = c.value(i++).toDouble();
    v.LlegitPropi = c.value(i).toInt() != 0;
}

}  // namespace

// The flags come first, then one part per entry; a descriptor with Canviat raised and no entries
// gives "1,0,0" when the rest is zero.
QString TextRelacio(const DefRelacio& r) {
    QStringList parts{QStringLiteral("%1,%2,%3").arg(r.Canviat ? 1 : 0).arg(r.Marca2 ? 1 : 0).arg(r.Comptador)};
    for (const auto& v : r.Vincles) parts << TextEntrada(*v);
    return parts.join(QLatin1Char(';'));
}

void PosarTextRelacio(DefRelacio& r, const QString& text) {
    // The links the descriptor holds as stored (a read-back has just loaded
    // them): an entry put back that was not stored yet when the text was
    // taken is the link that a save whose answer was lost stored, and keeps
    // its id and its date.
    struct Desat {
        int altre;
        TDateTime inici;
        int id;
        TDateTime data;
    };
    // Collected before anything is overwritten, because LlegirEntrada replaces XnoId and XnoDat.
    QList<Desat> desats;
    for (const auto& v : r.Vincles)
        if (v && v->XnoId != 0) desats.append({v->Altre, v->XnoDt1, v->XnoId, v->XnoDat});
    const QStringList parts = text.split(QLatin1Char(';'));
    // An empty text reads as flags of 0 and no entries, which empties the descriptor.
    const QStringList flags = parts.value(0).split(QLatin1Char(','));
    r.Canviat = flags.value(0).toInt() != 0;
    r.Marca2 = flags.value(1).toInt() != 0;
    r.Comptador = flags.value(2).toInt();
    QList<QStringList> entrades;
    for (int i = 1; i < parts.size(); ++i) entrades << parts[i].split(QLatin1Char(','));
    // When the linked records match in number and order, the entry objects are reused, so pointers
    // to them stay valid.
    bool mateixes = entrades.size() == int(r.Vincles.size());
    for (int i = 0; mateixes && i < entrades.size(); ++i)
        mateixes = r.Vincles[size_t(i)] && r.Vincles[size_t(i)]->Altre == entrades[i].value(2).toInt();
    if (!mateixes) {
        r.Vincles.clear();
        for (int i = 0; i < entrades.size(); ++i) r.Vincles.push_back(std::make_unique<DefVincle>());
    }
    for (int i = 0; i < entrades.size(); ++i) {
        DefVincle& v = *r.Vincles[size_t(i)];
        LlegirEntrada(v, entrades[i]);
        if (v.XnoId != 0) continue;
        // If the text holds an unstored link to 25 and the descriptor held it stored as 310, the
        // entry takes id 310 and that link's date. The start date counts only for dated types.
        for (const Desat& d : std::as_const(desats))
            if (d.altre == v.Altre && (r.XfiDt1 <= 0 || MateixaDataHora(d.inici, v.XnoDt1))) {
                v.XnoId = d.id;
                v.XnoDat = d.data;
                break;
            }
    }
}
