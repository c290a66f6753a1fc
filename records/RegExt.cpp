/*
 * Keeps the field definitions of one page class together with the values, binary data and
 * date/time pairs set for them. The constructor loads the class's definitions and, given a
 * structure, adds its user fields, sorts the list and rebuilds the name index. From then on a
 * field is known by its position in camps_, and values, binaries and pairs are stored under that
 * number, so the list may grow at its end but must not be reordered once data is set. The checks
 * walk the same list; those that depend on the record need SetElement and SetCampsAComprovar
 * called first.
 */
#include "records/RegExt.h"

#include "common/CondicionsLot.h"
#include "common/Consulta.h"
#include "common/DataHora.h"
#include "common/TextNumeros.h"
#include "data/CampsOblig.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/ArbreRegistres.h"
#include "data/DefElement.h"
#include "data/ElementsLlistes.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/RegistreReg.h"
#include "data/ConsultesModuls.h"
#include "data/VinclesRelacio.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QPair>
#include <algorithm>
#include <cmath>

namespace {

constexpr int KLlistaTipusCamp = 3238000;   // kinds of user fields (alternative codes "@T" ...)
constexpr int KLlistaCampsUsuari = 3239000; // values of list-like user fields
constexpr int KEstructuraCamps = 3048;      // structure of the user field records

bool esDataHora(const TCBas* d) { return d && (d->CmpAct == 2 || d->CmpAct == 7); }
bool esText(int tipus) { return tipus == 0 || tipus == 8 || tipus == 11 || tipus == 13 || tipus == 37; }

// The packed value of a pair as a day serial: "yyyymmdd" (1), "hhnnss" (2),
// "yyyymmddhhnnss" (3); 0 for kind 0 or digits that make no date.
double desempaquetar(const QString& v, int codi) {
    // A slice past the end of the text comes out empty and converts to 0, so a short value leads
    // to an invalid date or to zero time parts instead of an error.
    auto num = [&](int inici, int mida) { return v.mid(inici, mida).toInt(); };
    double data = 0, hora = 0;
    if (codi == 1 || codi == 3) {
        const QDate d(num(0, 4), num(4, 2), num(6, 2));
        if (d.isValid()) data = DataHora(d);
    }
    if (codi == 2 || codi == 3) {
        // In kind 3 the time follows the eight date digits. "20240315143000" gives 14 * 3600 + 30
        // * 60 = 52200 seconds, which is about 0.604 of a day.
        const int o = codi == 3 ? 8 : 0;
        const int segons = num(o, 2) * 3600 + num(o + 2, 2) * 60 + num(o + 4, 2);
        hora = segons / 86400.0;
    }
    // The time is added to the size of the serial, away from zero: day -2 at 06:00 is -2.25, not
    // -1.75. LlegirDataHora relies on this when it splits the number with trunc and fabs.
    return data < 0 ? data - hora : data + hora;
}

}  // namespace

// Private state behind TRegExt. The int in valors and binaris, and data and hora in a pair, are
// positions in camps_, with -1 for a missing half of a pair.
struct TRegExt::Dades {
    QHash<QString, int> index;  // control name without case -> first definition index
    // These two vectors own the definitions created here or handed over, while camps_ holds plain
    // pointers to them. The objects sit behind unique_ptr, so the pointers stay good when a vector
    // grows.
    std::vector<std::unique_ptr<TCBas>> extres;
    std::vector<std::unique_ptr<TCBas>> propis;
    QList<QPair<int, QString>> valors;  // (definition index, value), in the order set
    QList<QPair<int, QByteArray>> binaris;
    struct Parell {
        int data = -1;
        int hora = -1;
        QString valor;
        int codi = 0;
    };
    QList<Parell> parells;
    QList<CampExtra> campsExtra;
    QList<NomExtra> nomsExtra;
    // Borrowed from the caller, whose list must stay alive while the checks can run.
    const QList<int>* aComprovar = nullptr;

    // Answers the place in valors, not the value; -1 means that nothing was set for the field,
    // which differs from a stored empty text.
    int posValor(int i) const {
        for (int k = 0; k < valors.size(); ++k)
            if (valors[k].first == i) return k;
        return -1;
    }
    int posBinari(int i) const {
        for (int k = 0; k < binaris.size(); ++k)
            if (binaris[k].first == i) return k;
        return -1;
    }
};

TRegExt::TRegExt(const QString& classePagina, int estructura)
    : ClassePagina(classePagina), d_(std::make_unique<Dades>()) {
    // The definitions come first because the user fields are appended to camps_ and numbered after
    // the highest CmpOrd found there.
    CarregarDefinicions();
    if (estructura > 0) CarregarCampsExtra(estructura);
}

TRegExt::~TRegExt() = default;

// The definitions made by CarregarCampsExtra meet both conditions: Dinamic is set and CmpId counts
// down from -1.
bool TRegExt::EsExtra(const TCBas* definicio) { return definicio && definicio->Dinamic && definicio->CmpId < 0; }

void TRegExt::CarregarDefinicions() {
    camps_.clear();
    // Without a catalogue the page simply has no definitions, and the lookups answer -1 or null.
    if (const TCmp* cmp = marc().cmp.get()) camps_ = cmp->DefinicionsClasse(ClassePagina, 0);
    Reindexar();
}

void TRegExt::Reindexar() {
    d_->index.clear();
    for (int i = 0; i < camps_.size(); ++i) {
        const QString clau = camps_[i]->CmpCtr.toLower();
        // The first definition with a given control name wins; later ones with that name, and
        // nameless ones, can be reached only by position or id.
        if (!clau.isEmpty() && !d_->index.contains(clau)) d_->index.insert(clau, i);
    }
}

// Turns the user field records linked to the structure into definitions. It finds the link type,
// reads the linked records, creates one definition for each recognised field (two for "@F"), then
// sorts and reindexes. The early returns leave camps_ as it was and both extra lists empty.
void TRegExt::CarregarCampsExtra(int estructura) {
    d_->campsExtra.clear();
    d_->nomsExtra.clear();
    // Kinds of user fields by element id.
    const TElementsLlista* tipus = elementsLlista(KLlistaTipusCamp);
    if (!tipus) return;
    QHash<int, QString> codis;
    for (const auto& e : tipus->elements) codis.insert(e.elem.id, e.elem.alternatiu);
    // The link type of the class that reaches the user field records.
    const TLlistaXfi* xfi = marc().llistaXfi.get();
    const QList<TEntradaXfi>* tipusVincle = xfi ? xfi->LlistaClasse(ClassePagina) : nullptr;
    if (!tipusVincle) return;
    int vincle = 0;
    for (const TEntradaXfi& t : *tipusVincle) {
        const TRegistreXfi* x = xfi->Registre(t.XfiId);
        // The first link type of the class that leads to the user field structure is taken;
        // further ones are not looked at.
        if (x && x->XfiDst == KEstructuraCamps) {
            vincle = t.XfiId;
            break;
        }
    }
    if (vincle == 0) return;
    const QList<int> ids = LlistaVinclesDesti(vincle, estructura, true);
    if (ids.isEmpty()) return;

    int ordreBase = 0;
    for (const TCBas* d : camps_) ordreBase = std::max(ordreBase, d->CmpOrd);
    // User fields go after the existing ones: if the highest CmpOrd is 12, the links at positions
    // 0, 1 and 2 get 13, 14 and 15.
    ++ordreBase;

    TConsulta q;
    q.Param.Camps << QStringLiteral("RegNum") << QStringLiteral("RegBase") << QStringLiteral("detepc.*");
    q.Param.Taules << QStringLiteral("detepc") << QStringLiteral("reg");
    q.Param.CampsUnio << QStringLiteral("EpcId") << QStringLiteral("RegId");
    q.Param.Unions << QStringLiteral("I0011 & $(RegEst='A')");
    q.Param.Condicions << CondicioInLligada(q, QStringLiteral("EpcId"), ids, QStringLiteral("_Epc"));
    if (!q.Executar() || !q.Resultat()) return;

    int numDef = 0, nEdit = 0, nMemo = 0, nCombo = 0, nData = 0, nHora = 0, nNom = 0;
    const QString classe = QLatin1Char('T') + ClassePagina;
    // Creates one definition, keeps it in extres, appends its pointer to camps_ and notes which
    // user field record it came from. The counters captured by reference run through the whole
    // load, which keeps ids and control names distinct among the new definitions.
    auto nova = [&](int epc, const QString& codi, int tipusCamp, const QString& columna, const QString& t01,
                    int n01, const QString& control, const QString& titol, int ordre) {
        auto d = std::make_unique<TCBas>();
        d->CmpId = -(++numDef);
        d->CmpOpt = 0;
        d->CmpCla = classe;
        d->CmpLit = 0;
        d->CmpOrd = ordre;
        d->CmpTau = QStringLiteral("cps");
        d->CmpCol = columna;
        d->CmpAct = tipusCamp;
        d->CmpN01 = n01;
        d->CmpT01 = t01;
        d->CmpCtr = control;
        d->CmpGrd = 1;
        d->Titol = titol;
        d->Dinamic = true;
        // The date kinds all use the same columns, so the record id kept here is what tells one
        // user field's date/time pair from another's, both in the sort below and in
        // AfegirDataHora.
        d->ValorDinamic = (codi == QLatin1String("@D") || codi == QLatin1String("@H") || codi == QLatin1String("@F"))
                              ? epc
                              : 0;
        TCBas* p = d.get();
        d_->extres.push_back(std::move(d));
        camps_.append(p);
        d_->campsExtra.append({epc, p->CmpId});
        return p;
    };
    // The rows by user field, taken in the order of the links, so that the
    // controls are numbered in page order.
    struct Fila {
        int tipus = 0;
        QString nom, numero;
        int base = 0;
    };
    // The query sets no order, so its rows are looked up by id while the loop below follows ids.
    QHash<int, Fila> files;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
        files.insert(r->Enter(QStringLiteral("EpcId")),
                     {r->Enter(QStringLiteral("EpcTip")), r->Text(QStringLiteral("EpcNom")),
                      r->Text(QStringLiteral("RegNum")), r->Enter(QStringLiteral("RegBase"))});
    for (int posicio = 0; posicio < ids.size(); ++posicio) {
        const int epc = ids[posicio];
        const auto fila = files.constFind(epc);
        // A linked record that the query did not return is skipped, yet its position still counts;
        // the gap in CmpOrd closes in the renumbering.
        if (fila == files.cend()) continue;
        const auto codi = codis.constFind(fila->tipus);
        // A kind with no entry in the list creates no field. A code that matches none of the
        // branches below does the same, since d then stays null.
        if (codi == codis.cend()) continue;
        const QString& nom = fila->nom;
        const int ordre = ordreBase + posicio;
        const QString& c = *codi;
        TCBas* d = nullptr;
        // "@T", "@I" and "@E" share the Edit counter, so a text field followed by an integer field
        // become Edit1 and Edit2.
        if (c == QLatin1String("@T"))
            d = nova(epc, c, 0, QStringLiteral("CpsTxt"), {}, 0, QStringLiteral("Edit%1").arg(++nEdit), nom, ordre);
        else if (c == QLatin1String("@L"))
            d = nova(epc, c, 13, QStringLiteral("CpsMem"), {}, 0, QStringLiteral("Memo%1").arg(++nMemo), nom, ordre);
        else if (c == QLatin1String("@I"))
            d = nova(epc, c, 0, QStringLiteral("CpsInt"), QStringLiteral("I"), 0, QStringLiteral("Edit%1").arg(++nEdit),
                     nom, ordre);
        else if (c == QLatin1String("@E"))
            d = nova(epc, c, 0, QStringLiteral("CpsFlo"), QStringLiteral("Y"), 0, QStringLiteral("Edit%1").arg(++nEdit),
                     nom, ordre);
        else if (c == QLatin1String("@C")) {
            d = nova(epc, c, 1, QStringLiteral("CpsInt"), {}, KLlistaCampsUsuari, QStringLiteral("Combo%1").arg(++nCombo),
                     nom, ordre);
            // The record number, with the base after a slash unless it is 0: number "125" with
            // base 2 gives "125/2", and with base 0 just "125".
            d->CmpT02 = fila->numero + (fila->base != 0 ? QLatin1Char('/') + QString::number(fila->base) : QString());
        } else if (c == QLatin1String("@D"))
            d = nova(epc, c, 2, QStringLiteral("CpsDat"), QStringLiteral("CpsDax"), 0,
                     QStringLiteral("Data%1").arg(++nData), nom, ordre);
        else if (c == QLatin1String("@H"))
            d = nova(epc, c, 2, QStringLiteral("CpsDat"), QStringLiteral("CpsDax"), 1,
                     QStringLiteral("Hora%1").arg(++nHora), nom, ordre);
        else if (c == QLatin1String("@F")) {
            // One "@F" field becomes two definitions with the same order and record id: CmpN01 0
            // for the date and 1 for the time. The suffix in the title tells them apart in
            // messages.
            nova(epc, c, 2, QStringLiteral("CpsDat"), QStringLiteral("CpsDax"), 0, QStringLiteral("Data%1").arg(++nData),
                 nom + QStringLiteral(" (") + TextLiteral(18001) + QLatin1Char(')'), ordre);
            nova(epc, c, 2, QStringLiteral("CpsDat"), QStringLiteral("CpsDax"), 1, QStringLiteral("Hora%1").arg(++nHora),
                 nom + QStringLiteral(" (") + TextLiteral(55021).toLower() + QLatin1Char(')'), ordre);
            continue;  // no name line for a date-and-time field
        }
        if (d) d_->nomsExtra.append({nom, ++nNom});
    }

    // Page order: by CmpOrd, the date part of a user field before its time
    // part; then renumbered 1, 2, 3 ...
    std::stable_sort(camps_.begin(), camps_.end(), [](const TCBas* a, const TCBas* b) {
        // The sort is stable, so definitions that tie on CmpOrd and are not parts of one user
        // field keep the order they were loaded in.
        if (a->CmpOrd != b->CmpOrd) return a->CmpOrd < b->CmpOrd;
        if (EsExtra(a) && EsExtra(b) && a->ValorDinamic == b->ValorDinamic && a->ValorDinamic != 0)
            return a->CmpN01 < b->CmpN01;
        return false;
    });
    // Orders such as 3, 7, 13 and 15 become 1, 2, 3 and 4.
    for (int i = 0; i < camps_.size(); ++i) camps_[i]->CmpOrd = i + 1;

    // Extra field lines in the order of the structure's links.
    QList<CampExtra> ordenats;
    for (int id : ids)
        for (const CampExtra& c : d_->campsExtra)
            if (c.registre == id) ordenats.append(c);
    d_->campsExtra = ordenats;
    // The sort has moved the definitions, so positions indexed earlier no longer hold.
    Reindexar();
}

const QList<TRegExt::CampExtra>& TRegExt::CampsExtra() const { return d_->campsExtra; }
const QList<TRegExt::NomExtra>& TRegExt::NomsExtra() const { return d_->nomsExtra; }

// The pointer is only borrowed. While it is null, EsObligatori and NomRepetit answer false.
void TRegExt::SetElement(TDefElement* element) { element_ = element; }
void TRegExt::SetCampsAComprovar(const QList<int>* ids) { d_->aComprovar = ids; }

// Null for a position out of range, including the -1 of a failed search, so the lookups below can
// be chained without a test in between.
TCBas* TRegExt::Definicio(int index) const { return index >= 0 && index < camps_.size() ? camps_[index] : nullptr; }

TCBas* TRegExt::Camp(const QString& control) const { return Definicio(IndexCamp(control)); }

int TRegExt::IndexCamp(const QString& control) const {
    if (control.isEmpty()) return -1;
    return d_->index.value(control.toLower(), -1);
}

// Goes through the control name, not the pointer: a definition without a name gives -1, and one
// whose name is already taken gives the position of the first holder.
int TRegExt::IndexDefinicio(const TCBas* definicio) const { return definicio ? IndexCamp(definicio->CmpCtr) : -1; }

TCBas* TRegExt::CampPerId(int id) const { return Definicio(IndexCampPerId(id)); }

int TRegExt::IndexCampPerId(int id) const {
    for (int i = 0; i < camps_.size(); ++i)
        if (camps_[i]->CmpId == id) return i;
    return -1;
}

// The text is compared with CmpT02, ignoring case and in full, and the first match wins. An empty
// text finds the first definition whose CmpT02 is empty.
int TRegExt::IndexCampPerColumna(const QString& text) const {
    for (int i = 0; i < camps_.size(); ++i)
        if (camps_[i]->CmpT02.compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QList<int> TRegExt::IdsCamps() const {
    QList<int> ids;
    ids.reserve(camps_.size());
    for (const TCBas* d : camps_) ids << d->CmpId;
    return ids;
}

// Takes ownership of the definition and answers its position, or -1 for null. It is added at the
// end and nothing is sorted, so positions already used by values and pairs stay valid.
int TRegExt::AfegirCampPropi(std::unique_ptr<TCBas> definicio) {
    if (!definicio) return -1;
    TCBas* d = definicio.get();
    d_->propis.push_back(std::move(definicio));
    camps_.append(d);
    const int i = int(camps_.size()) - 1;
    const QString clau = d->CmpCtr.toLower();
    // As in Reindexar, a name already indexed keeps pointing to its first definition.
    if (!clau.isEmpty() && !d_->index.contains(clau)) d_->index.insert(clau, i);
    return i;
}

// ---- values ----

void TRegExt::PosarValor(int index, const QString& valor) {
    // Positions without a definition are ignored. Replacing a value keeps its place in the list,
    // which matters to ValorPerMarca because it searches in that order.
    if (!Definicio(index)) return;
    const int k = d_->posValor(index);
    if (k >= 0)
        d_->valors[k].second = valor;
    else
        d_->valors.append({index, valor});
}

// Tells a field that was never given a value from one holding an empty text; Valor answers an
// empty text for both.
bool TRegExt::TeValor(int index) const { return d_->posValor(index) >= 0; }

QString TRegExt::Valor(int index) const {
    const int k = d_->posValor(index);
    return k >= 0 ? d_->valors[k].second : QString();
}

// Unlike PosarValor, this changes only a value that is already there; an unknown control or a
// field without a value is left alone.
void TRegExt::SetValor(const QString& control, const QString& valor) {
    const int k = d_->posValor(IndexCamp(control));
    if (k >= 0) d_->valors[k].second = valor;
}

void TRegExt::BuidarValors() { d_->valors.clear(); }

// Answers the first value, in the order set, of a text field or a field of kind 1 whose CmpT01
// holds these letters as one run, with case: "AB" is found in "XAB" but not in "AXB".
QString TRegExt::ValorPerMarca(const QString& lletres) const {
    for (const auto& v : d_->valors) {
        const TCBas* d = Definicio(v.first);
        if (d && (d->CmpAct == 1 || esText(d->CmpAct)) && d->CmpT01.contains(lletres)) return v.second;
    }
    return {};
}

void TRegExt::PosarBinari(int index, const QByteArray& dades) {
    // Same rules as PosarValor, in a separate list: a field can hold a value and binary data at
    // once.
    if (!Definicio(index)) return;
    const int k = d_->posBinari(index);
    if (k >= 0)
        d_->binaris[k].second = dades;
    else
        d_->binaris.append({index, dades});
}

bool TRegExt::TeBinari(int index) const { return d_->posBinari(index) >= 0; }

QByteArray TRegExt::Binari(int index) const {
    const int k = d_->posBinari(index);
    return k >= 0 ? d_->binaris[k].second : QByteArray();
}

void TRegExt::BuidarBinaris() { d_->binaris.clear(); }

// ---- date/time pairs ----

void TRegExt::AfegirDataHora(int index) {
    const TCBas* p = Definicio(index);
    if (!p) return;
    // Two parts belong together when table, column and CmpT01 agree; user fields must also come
    // from the same record, as they share their columns.
    auto mateixaColumna = [&](const TCBas* q) {
        return q && q->CmpTau == p->CmpTau && q->CmpCol == p->CmpCol && q->CmpT01 == p->CmpT01 &&
               (!EsExtra(p) || q->ValorDinamic == p->ValorDinamic);
    };
    // A date part joins the first pair whose time part names the same
    // column, and a time part the first pair with such a date part.
    const bool esData = p->CmpN01 == 0;
    // CmpN01 is 0 for a date part and 1 for a time part; other values form no pair.
    if (!esData && p->CmpN01 != 1) return;
    for (auto& parell : d_->parells) {
        const int altre = esData ? parell.hora : parell.data;
        const TCBas* q = Definicio(altre);
        if (q && q->CmpN01 == (esData ? 1 : 0) && mateixaColumna(q)) {
            (esData ? parell.data : parell.hora) = index;
            return;
        }
    }
    // The missing half stays -1, and remains so for a field that has only a date or only a time.
    d_->parells.append(esData ? Dades::Parell{index, -1, {}, 0} : Dades::Parell{-1, index, {}, 0});
}

// The value belongs to the whole pair, so both halves read the same packed text; codi must say how
// it is packed, as desempaquetar expects.
void TRegExt::PosarDataHora(int parell, const QString& valor, int codi) {
    if (parell < 0 || parell >= d_->parells.size()) return;
    d_->parells[parell].valor = valor;
    d_->parells[parell].codi = codi;
}

// Reads the number behind a date or time field. False means that the field is of another kind.
// True does not promise a value: when no pair holds the field, valor is left untouched, so callers
// must set it beforehand.
bool TRegExt::LlegirDataHora(const TCBas* p, double& valor, bool sencer) const {
    if (!esDataHora(p) || (p->CmpN01 != 0 && p->CmpN01 != 1)) return false;
    const int i = IndexDefinicio(p);
    for (const auto& parell : d_->parells) {
        if ((p->CmpN01 == 0 && parell.data == i) || (p->CmpN01 == 1 && parell.hora == i)) {
            double v = desempaquetar(parell.valor, parell.codi);
            if (!sencer) {
                // For 45000.75 the date part gets 45000 and the time part 0.75. With -2.25, trunc
                // gives -2 and fabs 0.25, undoing the way desempaquetar joined them.
                const double dia = std::trunc(v);
                v = p->CmpN01 == 0 ? dia : std::fabs(v - dia);
            }
            valor = v;
            break;
        }
    }
    return true;
}

int TRegExt::FormatDataHora(const QString& control) const {
    const int i = IndexCamp(control);
    // This test also stops an unknown control, whose -1 would otherwise match a pair with a
    // missing half. The result -1 means no such field or pair, while 0 is a pair with no value.
    if (!esDataHora(Definicio(i))) return -1;
    for (const auto& parell : d_->parells)
        if (parell.data == i || parell.hora == i) return parell.codi;
    return -1;
}

int TRegExt::IndexDataHora(const QString& control) const {
    const int i = IndexCamp(control);
    const TCBas* d = Definicio(i);
    // Only kind 2 is accepted here, whereas FormatDataHora and LlegirDataHora also take kind 7.
    if (!d || d->CmpAct != 2) return -1;
    for (int k = 0; k < d_->parells.size(); ++k)
        if (d_->parells[k].data == i || d_->parells[k].hora == i) return k;
    return -1;
}

int TRegExt::ParellsDataHora() const { return int(d_->parells.size()); }
int TRegExt::IndexDataParell(int k) const { return k >= 0 && k < d_->parells.size() ? d_->parells[k].data : -1; }
int TRegExt::IndexHoraParell(int k) const { return k >= 0 && k < d_->parells.size() ? d_->parells[k].hora : -1; }
QString TRegExt::ValorParell(int k) const { return k >= 0 && k < d_->parells.size() ? d_->parells[k].valor : QString(); }
int TRegExt::CodiParell(int k) const { return k >= 0 && k < d_->parells.size() ? d_->parells[k].codi : 0; }

void TRegExt::BuidarDatesHores() {
    // The pairs themselves stay, so the fields need not be registered again; with code 0 they read
    // as 0.
    for (auto& p : d_->parells) p.valor.clear(), p.codi = 0;
}

// ---- checks ----

bool TRegExt::EsObligatori(int id) const {
    // A field is compulsory by configuration only if its id is in the list given to
    // SetCampsAComprovar, an element is set and the settings name it for that element's Modul.
    if (!d_->aComprovar || !d_->aComprovar->contains(id) || !element_) return false;
    const TCampsOblig* oblig = marc().campsOblig.get();
    return oblig && oblig->EsObligatori(element_->Modul, id);
}

// Checks the fields in camps_ order and stops at the first that fails, answering its position and
// a message. When it returns true, index is -1 and the message is empty.
bool TRegExt::ComprovarObligatoris(int& index, QString& missatge) const {
    index = -1;
    missatge.clear();
    for (int i = 0; i < camps_.size(); ++i) {
        const TCBas* d = camps_[i];
        const bool dataHora = esDataHora(d);
        // In date and time fields CmpT01 takes part in the column matching, as with "CpsDax", so
        // their marks are read from CmpT02.
        const QString& marques = dataHora ? d->CmpT02 : d->CmpT01;
        // The mark F takes a field out of every test here, even if it also carries D.
        if (marques.contains(QLatin1Char('F'))) continue;
        const bool teValor = TeValor(i);
        const QString v = Valor(i).trimmed();
        const bool obligatori = marques.contains(QLatin1Char('D')) || EsObligatori(d->CmpId);
        bool falla = false;
        if (d->CmpAct == 1 || d->CmpAct == 21) {
            if (!teValor || !obligatori) continue;
            // Kind 1 has its own empty value, which depends on the list in CmpN01; kind 21 is
            // empty when its text is.
            falla = d->CmpAct == 1 ? v == valorBuit(d->CmpN01) : v.isEmpty();
        } else if (esText(d->CmpAct)) {
            // Text fields go through three tests in turn: compulsory but empty, repeated name, and
            // zero under the mark Z. The last two also apply to fields that are not compulsory and
            // bring their own message.
            if (!teValor) continue;
            if (obligatori && v.isEmpty()) {
                falla = true;
            } else if (!ComprovarNom(i, missatge)) {
                falla = true;
            } else if (d->CmpT01.contains(QLatin1Char('Z')) && ValorNumeric(v) == 0) {
                falla = true;
                missatge = TextLiteral(28521);
            }
        } else if (dataHora) {
            if (!obligatori) continue;
            // The date portion of a date part, the time portion of a time part
            // (0 as well when no pair holds the field).
            double x = 0;
            // x starts at 0 because LlegirDataHora leaves it alone when no pair holds the field; a
            // compulsory field without a pair therefore fails.
            falla = LlegirDataHora(d, x, false) && x == 0;
        } else if (d->CmpAct == 17 || d->CmpAct == 23) {
            if (!teValor) continue;
            // For these two kinds "-1" is the value that counts as not filled in.
            falla = obligatori && v == QLatin1String("-1");
        }
        if (!falla) continue;
        index = i;
        // A more specific message from the name or zero test is kept; the general one only fills
        // the gap.
        if (missatge.isEmpty()) missatge = MissatgeCampBuit(i);
        return false;
    }
    return true;
}

bool TRegExt::ComprovarNom(int index, QString& missatge) const {
    const TCBas* d = Definicio(index);
    // Only fields with the mark O are tested for repeated names. The message is written on failure
    // alone, so the caller can tell from an empty one that nothing was reported.
    if (!d || !d->CmpT01.contains(QLatin1Char('O')) || !NomRepetit(index)) return true;
    missatge = TextLiteral(23037);
    return false;
}

QString TRegExt::MissatgeCampBuit(int index) const {
    const TCBas* d = Definicio(index);
    QString etiqueta = d ? TextLiteral(d->CmpLit).trimmed() : QString();
    // User fields are created with CmpLit 0 and carry their name in Titol, which serves when the
    // literal gives no label.
    if (etiqueta.isEmpty() && d) etiqueta = d->Titol.trimmed();
    return TextLiteral(29038) + QLatin1Char(' ') + etiqueta;
}

// Tells whether another active record already has the name held in this field. ModRep decides the
// scope: L skips the test, A looks only among records with the same RegPare, and other values
// cover the whole Modul.
bool TRegExt::NomRepetit(int index) const {
    const int k = d_->posValor(index);
    if (k < 0 || !element_) return false;
    if (element_->ModRep == QLatin1Char('L')) return false;
    const QString nom = d_->valors[k].second;
    // An empty name names nothing: it never stands for another record's.
    if (nom.trimmed().isEmpty()) return false;
    if (element_->RegId > 0) {
        // The stored name from the record cache: an unchanged name asks the database nothing.
        QString desat;
        if (TLlistaReg* cache = marc().llistaReg.get()) {
            const TRegistreReg* r = cache->Registre(element_->RegId);
            desat = r ? r->RegNom : QString();
        } else {
            desat = NomRegistre(element_->RegId);
        }
        // Case is ignored, so changing "Box" to "BOX" counts as unchanged and ends here without a
        // query.
        if (nom.toUpper() == desat.toUpper()) return false;
    }
    TConsulta q;
    q.Param.Camps << QStringLiteral("RegId");
    q.Param.Taules << QStringLiteral("reg");
    q.Param.Condicions << QStringLiteral("RegId <> :_RegId") << QStringLiteral("RegStr = :_RegStr")
                       << QStringLiteral("RegEst='A'") << QStringLiteral("RegNom = :_Nom");
    // The name travels as a bound parameter, so quotes in it cannot alter the query.
    q.AfegirParametre(QStringLiteral("_RegId"), QString::number(element_->RegId), QLatin1Char('I'));
    q.AfegirParametre(QStringLiteral("_RegStr"), QString::number(element_->Modul), QLatin1Char('I'));
    q.AfegirParametre(QStringLiteral("_Nom"), nom, QLatin1Char('S'));
    if (element_->ModRep == QLatin1Char('A')) {
        q.Param.Condicions << QStringLiteral("RegPare = :_RegPare");
        q.AfegirParametre(QStringLiteral("_RegPare"), QString::number(element_->RegPare), QLatin1Char('I'));
    }
    // A failed query counts as no repetition, so the check lets the name pass.
    if (!q.Executar() || !q.Resultat()) return false;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const int altre = r->Enter(QStringLiteral("RegId"));
        // A row that RegistreVigent resolves to this same record is not a repetition; the first
        // one resolving to another record settles the answer.
        if (RegistreVigent(altre, element_->Modul) != element_->RegId) return true;
    }
    return false;
}
