/*
 * Turns the stored cycle text of a rotation into day lists and back, and keeps the rotations of
 * one item module in memory in step with the database. Reading goes from joined rows to TRotacio
 * objects, then LlegirText builds the days from RotRot and items, and a second query fills in
 * origen, so that order has to hold. An edited rotation goes the other way: ComposarText renumbers
 * items and gives the text to put in RotRot before Desar writes both. A list owns its rotations
 * and also indexes them by id, so the vector and perId_ change together, and replaced objects move
 * to retirades_ because raw pointers to them are handed out.
 */
#include "roster/Rotacions.h"

#include "common/Consulta.h"
#include "data/DuplicacioRegistre.h"
#include "data/Lit.h"
#include "data/Transaccio.h"
#include "roster/FormatData.h"
#include "roster/Torn.h"

#include <algorithm>

namespace {

// A failed query gives nullptr, which the callers tell apart from a result without rows. They keep
// q alive while they read the result.
TResultat* obrir(TConsulta& q) { return q.Executar() ? q.Resultat() : nullptr; }

// The sort is stable, so names that differ only in case stay in list order.
void ordenarPerNom(QList<QPair<QString, int>>& noms) {
    std::stable_sort(noms.begin(), noms.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
}

}  // namespace

// These are link types, matched against XnoXfi, and not module numbers: the 3224 returned for
// shifts is a link type although ModulRotacions has the same value.
int TipusVincleDiesModul(int modul) {
    switch (modul) {
        case ModulTorns: return 3224;
        case ModulGrups: return 3225;
        case ModulLlocs: return 3226;
        case ModulIncidencies: return 3230;
        default: return 0;
    }
}

int TipusVincleOrigenModul(int modul) { return TipusVincleRotacioPropia(modul); }

// ---- rotation ----------------------------------------------------------------------

TRotacio::TRotacio(const TLlistaTorns* torns, const TLit* lit, TServeiRegistres* servei)
    : torns_(torns), lit_(lit), servei_(servei) {}

// Needs RotRot, items and RotMod set beforehand, and leaves all three as they are. With shift
// items {40, 52}, "0.L.0#1" gives three days but four codis entries: 40, L, 40 and 52. An index
// into codis is therefore not a day number once a day holds several items.
void TRotacio::LlegirText() {
    codis.clear();
    const QStringList parts = RotRot.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // The days are sized from the text first, so a free day, which never reaches PosarDia, still
    // has its empty list.
    dies_.assign(size_t(parts.size()), QList<int>());
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i] == QLatin1String("L")) {
            codis.append({QStringLiteral("L"), 0});
            continue;
        }
        const QStringList peces = parts[i].split(QLatin1Char('#'), Qt::SkipEmptyParts);
        for (int j = 0; j < peces.size(); ++j) {
            bool ok = false;
            int k = peces[j].trimmed().toInt(&ok);
            // Text that is not a number becomes -1, which fails the range test below and ends as a
            // free entry.
            if (!ok) k = -1;
            const TTorn* torn = nullptr;
            if (k >= 0 && k < items.size() && RotMod == ModulTorns && torns_) torn = torns_->Torn(items[k]);
            if (!torn) {
                codis.append({QStringLiteral("L"), 0});
                continue;
            }
            codis.append({torn->TorAlt, items[k]});
            // The first piece of a day replaces and the later ones add. Where the shifts may not
            // share a day, the last piece is the one left in the day, while codis keeps an entry
            // for each.
            PosarDia(items[k], i + 1, j > 0);
        }
    }
}

// Numbers the items by first appearance: days {52}, {}, {52, 40} give "0.L.0#1" and items {52,
// 40}. Items that are on no day drop out. RotRot and codis are not touched, so the caller stores
// the text itself, and it must go with the new items because the old indexes no longer fit.
QString TRotacio::ComposarText() {
    items.clear();
    QStringList dies;
    for (const QList<int>& dia : dies_) {
        if (dia.isEmpty()) {
            dies << QStringLiteral("L");
            continue;
        }
        QStringList posicions;
        for (int item : dia) {
            qsizetype p = items.indexOf(item);
            if (p < 0) {
                items.append(item);
                p = items.size() - 1;
            }
            posicions << QString::number(p);
        }
        dies << posicions.join(QLatin1Char('#'));
    }
    return dies.join(QLatin1Char('.'));
}

// A day past the end lengthens the rotation, with free days in between. An item of 0 or less adds
// nothing, but the day has been emptied by then unless it could be shared, so PosarDia(0, n,
// false) makes day n free.
void TRotacio::PosarDia(int item, int n, bool afegint) {
    if (n < 1) return;
    if (size_t(n) > dies_.size()) dies_.resize(size_t(n));
    QList<int>& dia = dies_[size_t(n - 1)];
    // The test looks at the shifts already on the day, not at the one coming in. Without a shift
    // list, or in another module, a day thus holds one item at most.
    if (!dia.isEmpty() && !(RotMod == ModulTorns && afegint && torns_ && torns_->TotsTotals(dia))) dia.clear();
    if (item <= 0 || dia.contains(item)) return;
    dia.append(item);
    if (RotMod == ModulTorns && dia.size() > 1 && torns_) {
        // Shift order; items the shift list does not hold keep their place at the end.
        QList<int> ordenats = dia;
        // Ordering works on a copy, so that whatever is missing from the ordered list can be found
        // in dia and put back after it.
        torns_->Ordenar(ordenats);
        for (int i : dia)
            if (!ordenats.contains(i)) ordenats.append(i);
        dia = ordenats;
    }
}

// Shortens and never lengthens: a count beyond the present one, or a negative one, changes
// nothing. RotRot and items still describe the old days until ComposarText is used.
void TRotacio::Escurcar(int n) {
    if (n >= 0 && size_t(n) < dies_.size()) dies_.resize(size_t(n));
}

// The pointer leads into dies_, so it must not be kept across a call that changes the number of
// days.
const QList<int>* TRotacio::Dia(int n) const {
    return n >= 1 && size_t(n) <= dies_.size() ? &dies_[size_t(n - 1)] : nullptr;
}

// The day count stays; the days just become free.
void TRotacio::BuidarDies() {
    for (QList<int>& dia : dies_) dia.clear();
}

// reg and the pointers given to the constructor stay this object's own. RotId is copied too, so a
// Desar on the copy writes to the same record as the source.
void TRotacio::Copiar(const TRotacio& a) {
    RotId = a.RotId;
    RotNom = a.RotNom;
    RotDur = a.RotDur;
    RotUni = a.RotUni;
    RotRot = a.RotRot;
    RotDir = a.RotDir;
    dataReferencia = a.dataReferencia;
    RotDax = a.RotDax;
    origen = a.origen;
    RotLit = a.RotLit;
    RotMod = a.RotMod;
    RotAut = a.RotAut;
    codis = a.codis;
    items = a.items;
    dies_ = a.dies_;
}

// One letter for each codis entry, not for each day. An entry without a known shift, "L" included,
// gives T.
QString TRotacio::TextTorns() const {
    QString t;
    for (const auto& c : codis) {
        const TTorn* torn = torns_ && c.second ? torns_->Torn(c.second) : nullptr;
        t += torn && torn->TorIdf == 1 ? QLatin1Char('F') : QLatin1Char('T');
    }
    return t;
}

QString TRotacio::TextAbreviatures() const {
    QString t;
    for (const auto& c : codis) {
        const TTorn* torn = torns_ && c.second ? torns_->Torn(c.second) : nullptr;
        QString dues = QStringLiteral("??");
        if (torn && torn->TorIdf != 1) {
            dues = (c.first + QStringLiteral("  ")).left(2);
            if (dues == QLatin1String("  ")) dues = QStringLiteral("??");
        }
        t += dues;
    }
    return t;
}

// The entry that falls on the first position once the cycle is moved by n, counted over codis.
// With 5 entries and n = 2, -2 % 5 is -2 in C++, and adding 5 gives entry 3. The widening to 64
// bits comes before the negation, so the lowest int does not overflow.
QString TRotacio::TextDesplacat(int n) const {
    const qint64 compte = codis.size();
    if (compte == 0) return {};
    qint64 p = (-qint64(n)) % compte;
    if (p < 0) p += compte;
    const int id = codis[p].second;
    return id && torns_ && torns_->Torn(id) ? QString::number(id) : QString();
}

// Desar applies the same bound when it sets RotDax, so a stored "0" goes with RotDax 0 and a date
// text with RotDax 1.
QString TRotacio::TextDataReferencia(TDateTime data) {
    return data > 1000 ? TextData(data) : QStringLiteral("0");
}

// Writes RotRot and items as they stand, so after a change of days both must have been renewed
// through ComposarText. RotDax is worked out from dataReferencia and the member is not consulted.
bool TRotacio::Desar() {
    if (!servei_) return false;
    QStringList valors{QStringLiteral("RotId=%1").arg(RotId),   QStringLiteral("RotNom=") + RotNom,
                       QStringLiteral("RegNom=") + RotNom,      QStringLiteral("RotDur=%1").arg(RotDur),
                       QStringLiteral("RotUni=%1").arg(RotUni), QStringLiteral("RotRot=") + RotRot,
                       QStringLiteral("RotDir=%1").arg(RotDir), QStringLiteral("RotLit=%1").arg(RotLit),
                       QStringLiteral("RotMod=%1").arg(RotMod), QStringLiteral("RotAut=%1").arg(RotAut)};
    valors << QStringLiteral("RotDar=") + TextDataReferencia(dataReferencia)
           << QStringLiteral("RotDax=%1").arg(dataReferencia > 1000 ? 1 : 0);
    // The order of items matters: the service numbers links of one type in the order given, and
    // the indexes in RotRot count on reading them back in that order.
    QStringList vincles;
    for (int item : items) vincles << QStringLiteral("D%1=%2").arg(TipusVincleDies()).arg(item);
    if (origen > 0) vincles << QStringLiteral("I%1=%2").arg(TipusVincleOrigen()).arg(origen);
    int id = 0;
    TConnexioBD* connexio = servei_->Connexio();
    // The origin link points at the rotation: replaced here, as the record's
    // own outgoing links are by the save.
    const bool ok = ferTransaccio(connexio, true, [&] {
        // A new rotation has no id yet, and so no earlier origin link to remove. The delete shares
        // the transaction with the save, so a failed save does not take the old link away by
        // itself.
        if (RotId > 0 && TipusVincleOrigen() > 0) {
            TConsulta q(connexio);
            q.Param.Tipus = QLatin1Char('D');
            q.Param.Taules = {QStringLiteral("xno")};
            q.Param.Condicions = {QStringLiteral("XnoDst=:_XnoDst"), QStringLiteral("XnoXfi=%1").arg(TipusVincleOrigen())};
            q.AfegirParametre(QStringLiteral("_XnoDst"), QString::number(RotId), QLatin1Char('I'));
            if (!q.Executar()) return false;
        }
        id = servei_->DesarRegistre(ModulRotacions, RotId, {TipusVincleDies(), TipusVincleOrigen()}, vincles, valors);
        return id > 0;
    }) == TResultatCanvi::Desat;
    if (!ok || id <= 0) return false;
    // The id is taken over after the transaction has succeeded, so a failed save leaves a new
    // rotation with RotId 0. The master row is then read back to hold what was stored.
    RotId = id;
    reg = RegistrePerId(id, connexio);
    return true;
}

bool TRotacio::Esborrar() { return servei_ && servei_->EsborrarRegistre(ModulRotacions, RotId); }

// ---- rotations of a module ------------------------------------------------------------

TLlistaRotacions::TLlistaRotacions(const TLlistaTorns* torns, const TLit* lit, TServeiRegistres* servei, int modul)
    : torns_(torns), lit_(lit), servei_(servei), modul_(modul) {
    Carregar();
}

std::unique_ptr<TRotacio> TLlistaRotacions::NovaRotacio() const {
    auto r = std::make_unique<TRotacio>(torns_, lit_, servei_);
    r->RotMod = modul_;
    return r;
}

// The result is not ready for use: the caller still has to run LlegirText, register the rotations
// and read their origins. No value means the read failed, while an empty vector means that nothing
// matched.
std::optional<std::vector<std::unique_ptr<TRotacio>>> TLlistaRotacions::llegir(int id) const {
    if (!servei_) return std::nullopt;
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("detrot.*"), QStringLiteral("reg.*"), QStringLiteral("xno.XnoDst")};
    q.Param.Taules = {QStringLiteral("detrot"), QStringLiteral("reg"), QStringLiteral("xno")};
    q.Param.CampsUnio = {QStringLiteral("RotId"), QStringLiteral("RegId"), QStringLiteral("XnoOri"),
                         QStringLiteral("XnoXfi"), QStringLiteral("XnoEst")};
    q.Param.Unions = {QStringLiteral("I0011"),
                      QStringLiteral("L0022 & 23=#%1 & 24=#0").arg(TipusVincleDies())};
    q.Param.Condicions = {QStringLiteral("RegEst='A'"), QStringLiteral("RotMod=%1").arg(modul_)};
    if (id > 0) q.Param.Condicions << QStringLiteral("RotId=%1").arg(id);
    // The loop below needs this order. RotId keeps the rows of one rotation together, and XnoOrd
    // puts the items where the indexes of the cycle text expect them.
    q.Param.Ordre = {QStringLiteral("RotId"), QStringLiteral("XnoOrd")};
    TResultat* r = obrir(q);
    if (!r) return std::nullopt;
    std::vector<std::unique_ptr<TRotacio>> llegides;
    TRotacio* actual = nullptr;
    for (; !r->Eof(); r->Next()) {
        const int rotId = r->Enter(QStringLiteral("RotId"));
        // One row comes per linked item, so a change of id starts a new rotation: rows (7, 40),
        // (7, 52), (9, 40) give rotation 7 with {40, 52} and rotation 9 with {40}.
        if (!actual || actual->RotId != rotId) {
            auto rot = NovaRotacio();
            rot->RotId = rotId;
            rot->RotLit = r->Enter(QStringLiteral("RotLit"));
            // A text found for RotLit takes precedence over the stored name, so RotacioPerNom and
            // the sorted lists work with that text.
            const QString literal = lit_ && rot->RotLit ? lit_->Text(rot->RotLit) : QString();
            rot->RotNom = literal.isEmpty() ? r->Text(QStringLiteral("RotNom")) : literal;
            rot->RotDur = r->Enter(QStringLiteral("RotDur"));
            rot->RotUni = r->Enter(QStringLiteral("RotUni"));
            rot->RotRot = r->Text(QStringLiteral("RotRot"));
            rot->RotDir = r->Enter(QStringLiteral("RotDir"));
            rot->RotMod = r->Enter(QStringLiteral("RotMod"));
            rot->RotAut = r->Enter(QStringLiteral("RotAut"));
            rot->RotDax = r->Enter(QStringLiteral("RotDax"));
            rot->dataReferencia =
                rot->RotDax == 1 ? DataHoraDeValor(r->Valor(QStringLiteral("RotDar"))).value_or(0) : 0;
            rot->reg = TRegistreReg::CreateDeDades(r);
            actual = rot.get();
            llegides.push_back(std::move(rot));
        }
        // A row without a linked item adds nothing, so a rotation can come out with an empty item
        // list.
        const int desti = r->Enter(QStringLiteral("XnoDst"));
        if (desti > 0) actual->items.append(desti);
    }
    return llegides;
}

// The registered objects are destroyed here, not retired as in Treure, so pointers taken from the
// list before this call must not be used after it. If the read fails the list stays empty.
bool TLlistaRotacions::Carregar() {
    rotacions_.clear();
    perId_.clear();
    std::optional<std::vector<std::unique_ptr<TRotacio>>> llegides = llegir(0);
    if (llegides) {
        for (auto& rot : *llegides) {
            perId_.insert(rot->RotId, rot.get());
            rotacions_.push_back(std::move(rot));
        }
    }
    for (const auto& r : rotacions_) r->LlegirText();
    // The origins come first in the test so that they are read whatever the outcome of the first
    // query.
    return CarregarOrigens() && llegides.has_value();
}

// An id of 0 or less has nothing to read and counts as success. A failed first query leaves the
// list as it was.
bool TLlistaRotacions::Recarregar(int id) {
    if (id <= 0) return true;
    std::optional<std::vector<std::unique_ptr<TRotacio>>> llegides = llegir(id);
    if (!llegides) return false;
    if (llegides->empty()) {
        Treure(id);
        return true;
    }
    std::unique_ptr<TRotacio> rot = std::move(llegides->front());
    rot->LlegirText();
    AfegirRotacio(std::move(rot), 0);
    // The fresh object starts with origen 0 and is looked up by id there, so this has to follow
    // the registration.
    return llegirOrigens(id);
}

bool TLlistaRotacions::CarregarOrigens() { return llegirOrigens(0); }

// Sets origen where a link is found and does not reset it elsewhere; both loading paths call it on
// new objects, where it is 0. Links to rotations outside this list are skipped.
bool TLlistaRotacions::llegirOrigens(int id) {
    if (!servei_) return false;
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("XnoOri"), QStringLiteral("XnoDst")};
    q.Param.Taules = {QStringLiteral("xno")};
    q.Param.Condicions = {QStringLiteral("XnoXfi=%1").arg(TipusVincleOrigen()), QStringLiteral("XnoEst=0")};
    if (id > 0) q.Param.Condicions << QStringLiteral("XnoDst=%1").arg(id);
    TResultat* r = obrir(q);
    for (; r && !r->Eof(); r->Next())
        if (TRotacio* rot = Rotacio(r->Enter(QStringLiteral("XnoDst")))) rot->origen = r->Enter(QStringLiteral("XnoOri"));
    return r != nullptr;
}

// Moving the owner does not move the object, so raw pointers to it keep working. perId_ is left to
// the caller: Treure removes the id first.
void TLlistaRotacions::retirar(TRotacio* r) {
    const auto it = std::find_if(rotacions_.begin(), rotacions_.end(), [r](const auto& p) { return p.get() == r; });
    if (it == rotacions_.end()) return;
    retirades_.push_back(std::move(*it));
    rotacions_.erase(it);
}

void TLlistaRotacions::Treure(int id) {
    TRotacio* r = perId_.value(id);
    if (!r) return;
    perId_.remove(id);
    retirar(r);
}

// An item of 0 finds the first rotation that has no origin.
TRotacio* TLlistaRotacions::RotacioDeTorn(int item) const {
    for (const auto& r : rotacions_)
        if (r->origen == item) return r.get();
    return nullptr;
}

int TLlistaRotacions::IdRotacioDeTorn(int item) const {
    const TRotacio* r = RotacioDeTorn(item);
    return r ? r->RotId : 0;
}

// Compares with case, unlike the sorting of names, and the first match in list order wins.
TRotacio* TLlistaRotacions::RotacioPerNom(const QString& nom) const {
    for (const auto& r : rotacions_)
        if (r->RotNom == nom) return r.get();
    return nullptr;
}

QList<QPair<QString, int>> TLlistaRotacions::Noms(int tipus) const {
    QList<QPair<QString, int>> noms;
    if (tipus < 0 || tipus > 2) return noms;
    for (const auto& r : rotacions_) {
        if (r->RotAut != 0) continue;
        if ((tipus == 1 && r->origen == 0) || (tipus == 2 && r->origen != 0)) continue;
        noms.append({r->RotNom, r->RotId});
    }
    ordenarPerNom(noms);
    return noms;
}

// Goes by the shift whose own rotation it is, not by the shifts in its days, and does not leave
// out automatic rotations as Noms does.
QList<QPair<QString, int>> TLlistaRotacions::RotacionsDeClasse(int idfClasse) const {
    QList<QPair<QString, int>> noms;
    const TClaTorn* classe = torns_ ? torns_->ClassePerIdf(idfClasse, 0) : nullptr;
    if (!classe) return noms;
    for (const auto& r : rotacions_) {
        const TTorn* t = r->origen ? torns_->Torn(r->origen) : nullptr;
        if (t && t->TeClasse(classe->TclId)) noms.append({r->RotNom, r->RotId});
    }
    ordenarPerNom(noms);
    return noms;
}

// Without propies, the rotation whose origin is this very item is left out.
QList<int> TLlistaRotacions::AmbTorn(int item, bool propies) const {
    QList<int> ids;
    for (const auto& r : rotacions_)
        if (r->TeTorn(item) && (propies || r->origen != item)) ids.append(r->RotId);
    return ids;
}

QList<int> TLlistaRotacions::Ids(bool totes) const {
    QList<int> ids;
    for (const auto& r : rotacions_)
        if (totes || r->origen == 0) ids.append(r->RotId);
    return ids;
}

// Items come once, in the order first met; ids that are not in the list are skipped.
QList<int> TLlistaRotacions::TornsDeRotacions(const QList<int>& ids) const {
    QList<int> torns;
    for (int id : ids)
        if (const TRotacio* r = Rotacio(id))
            for (int t : r->items)
                if (!torns.contains(t)) torns.append(t);
    return torns;
}

bool TLlistaRotacions::TotsTotals(const QList<int>& torns) const { return torns_ && torns_->TotsTotals(torns); }

// Both sides are sorted copies, so {52, 40} finds a rotation with {40, 52}. Repeats count: {40,
// 40} does not match {40}.
TRotacio* TLlistaRotacions::TrobarPerTorns(const QList<int>& torns) const {
    QList<int> buscats = torns;
    std::sort(buscats.begin(), buscats.end());
    for (const auto& r : rotacions_) {
        if (r->RotDur != 1) continue;
        QList<int> items = r->items;
        std::sort(items.begin(), items.end());
        if (items == buscats) return r.get();
    }
    return nullptr;
}

// Shifts {40, 52} with codes M and T give text "0#1" and name "CIC_M_T". A shift the model does
// not know is skipped and takes no index.
TRotacio* TLlistaRotacions::CrearPerTorns(const QList<int>& torns, int automatic) {
    auto r = NovaRotacio();
    r->RotDur = 1;
    r->RotUni = UnitatDiaria;
    r->RotMod = ModulTorns;
    r->RotAut = automatic;
    QString nom = QStringLiteral("CIC"), text;
    for (int id : torns) {
        const TTorn* t = torns_ ? torns_->Torn(id) : nullptr;
        if (!t) continue;
        if (!r->items.isEmpty()) text += QLatin1Char('#');
        // The size before the append is the index the shift is about to get.
        text += QString::number(r->items.size());
        r->items.append(id);
        nom += QLatin1Char('_') + t->TorAlt;
    }
    r->RotNom = nom;
    r->RotRot = text;
    r->LlegirText();
    if (!r->Desar()) return nullptr;
    // Registered after the save, since the list goes by RotId and a new rotation gets it there.
    return AfegirRotacio(std::move(r), 0);
}

TRotacio* TLlistaRotacions::AfegirRotacioText(int id, const QString& text, const QList<int>& items) {
    auto r = NovaRotacio();
    r->RotId = id;
    r->RotRot = text;
    r->items = items;
    // Splits by the same rule as LlegirText, so RotDur agrees with the number of days built below.
    r->RotDur = int(text.split(QLatin1Char('.'), Qt::SkipEmptyParts).size());
    r->LlegirText();
    return AfegirRotacio(std::move(r), 0);
}

// The list takes ownership and the pointer returned is the registered object. Without a previous
// entry it goes to the end, even when it replaces one with the same id. With anterior 5 and a new
// id 9, it takes the position of 5, and a separate entry 9 is retired.
TRotacio* TLlistaRotacions::AfegirRotacio(std::unique_ptr<TRotacio> rotacio, int anterior) {
    TRotacio* r = rotacio.get();
    TRotacio* antiga = anterior != 0 ? perId_.value(anterior) : nullptr;
    if (!antiga) {
        if (TRotacio* mateixa = perId_.value(r->RotId)) Treure(mateixa->RotId);
        perId_.insert(r->RotId, r);
        rotacions_.push_back(std::move(rotacio));
        return r;
    }
    perId_.remove(anterior);
    // Done before the loop, because Treure erases from rotacions_ and would upset an iteration
    // under way.
    if (TRotacio* mateixa = perId_.value(r->RotId); mateixa && mateixa != antiga) Treure(mateixa->RotId);
    for (auto& p : rotacions_)
        if (p.get() == antiga) {
            // The old owner is moved out before the slot is reused; assigning over it would
            // destroy the object.
            retirades_.push_back(std::move(p));
            p = std::move(rotacio);
            break;
        }
    perId_.insert(r->RotId, r);
    return r;
}

// ---- rotation lists of every module --------------------------------------------------------

void TCiclesModuls::Posar(int modul, std::unique_ptr<TLlistaRotacions> llista) {
    for (auto& e : llistes_)
        if (e.first == modul) {
            e.second = std::move(llista);
            return;
        }
    llistes_.emplace_back(modul, std::move(llista));
}

TLlistaRotacions* TCiclesModuls::Rotacions(int modul) const {
    for (const auto& e : llistes_)
        if (e.first == modul) return e.second.get();
    return nullptr;
}

// The lists are searched in the order their modules were first put. An entry may hold no list,
// hence the test here and in Ids.
TRotacio* TCiclesModuls::Rotacio(int id) const {
    for (const auto& e : llistes_)
        if (TRotacio* r = e.second ? e.second->Rotacio(id) : nullptr) return r;
    return nullptr;
}

QList<int> TCiclesModuls::Ids(bool totes) const {
    QList<int> ids;
    for (const auto& e : llistes_)
        if (e.second)
            for (int id : e.second->Ids(totes))
                if (!ids.contains(id)) ids.append(id);
    return ids;
}

QList<int> TCiclesModuls::Moduls() const {
    QList<int> m;
    for (const auto& e : llistes_) m.append(e.first);
    return m;
}
