/*
 * Loads work shifts and shift classes from the database into memory, answers questions about their
 * hours, classes, calendars and order, and saves or deletes them through the record service. The
 * list loads classes before shifts; each shift reads its own slots, and the list then attaches
 * class links and indexes the shift under a calendar entry. The list owns its shifts and classes,
 * while its hashes and index hold plain pointers to them, so reloading or removing an entry ends
 * the life of pointers obtained earlier. A failed slot read is remembered in the shift and later
 * blocks its saving.
 */
#include "roster/Torn.h"

#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "data/Lit.h"
#include "data/Transaccio.h"
#include "roster/FormatData.h"

#include <algorithm>
#include <tuple>

namespace {

// Null means that the statement failed. A result already at Eof means that it ran and found
// nothing, and callers must keep the two apart.
TResultat* obrir(TConsulta& q) { return q.Executar() ? q.Resultat() : nullptr; }

void parametre(TConsulta& q, const QString& nom, int valor) {
    q.AfegirParametre(nom, QString::number(valor), QLatin1Char('I'));
}

// "(:_p0,:_p1,...)" with each id bound.
QString llistaLligada(TConsulta& q, const QList<int>& ids, const QString& prefix) {
    QStringList refs;
    for (int i = 0; i < ids.size(); ++i) {
        // The parameter is bound under its name without the colon, which only the SQL text
        // carries. The prefix keeps names apart if one statement binds more than one list: ids 4
        // and 9 with prefix c give "(:_c0,:_c1)".
        const QString nom = QStringLiteral("_%1%2").arg(prefix).arg(i);
        refs << QLatin1Char(':') + nom;
        parametre(q, nom, ids[i]);
    }
    return QLatin1Char('(') + refs.join(QLatin1Char(',')) + QLatin1Char(')');
}

// A literal's text takes precedence over the name stored in the row. The stored name is used when
// the number is 0, there is no literal table, or the text is empty.
QString nomAmbLiteral(const TLit* lit, int numero, const QString& nom) {
    const QString text = numero != 0 && lit ? lit->Text(numero) : QString();
    return text.isEmpty() ? nom : text;
}

// Exactly 1 counts as true; another non-zero number reads as false.
bool teLletra(const TResultat& r, const char* camp) { return r.Enter(QLatin1String(camp)) == 1; }

// Hours and minutes of a slot column (seconds dropped).
TDateTime horaMinuts(const QVariant& valor) {
    // A value that is not a date counts as 0. All slot times are put on one fixed date, so that
    // they compare by time of day and whole days can then be added to them.
    const QTime t = aQTime(HoraDe(DataHoraDeValor(valor).value_or(0)));
    return DataHora(QDate(1899, 12, 30), QTime(t.hour(), t.minute()));
}

}  // namespace

// ---- shift ------------------------------------------------------------------------

TTorn::TTorn(TLlistaTorns* llista, const TLit* lit, TLlistaCalendaris* calendaris, TServeiRegistres* servei)
    : llista_(llista), servei_(servei), lit_(lit), horaDefecte_(llista ? llista->HoraCanvi() : 0),
      calendaris_(calendaris),
      calendari_(std::make_unique<TCalendari>(calendaris, lit, nullptr, servei)) {}

// Fills the shift in dependency order: TorId must be set before the slots are read, because the
// slot query binds it, and TorLit before the name is resolved. The class links and the master row
// are not read here; the list adds them afterwards.
void TTorn::Carregar(const TResultat& r) {
    TorId = r.Enter(QStringLiteral("TorId"));
    TorAlt = r.Text(QStringLiteral("TorAlt"));
    TorCol = r.Enter(QStringLiteral("TorCol"));
    TorOrd = r.Enter(QStringLiteral("TorOrd"));
    TorPri = r.Enter(QStringLiteral("TorPri"));
    TorIna = teLletra(r, "TorIna");
    TorNca = teLletra(r, "TorNca");
    TorNmi = r.Enter(QStringLiteral("TorNmi"));
    TorTot = teLletra(r, "TorTot");
    TorCom = r.Enter(QStringLiteral("TorCom"));
    TorLit = r.Enter(QStringLiteral("TorLit"));
    TorIdf = r.Enter(QStringLiteral("TorIdf"));
    Nom = nomAmbLiteral(lit_, TorLit, r.Text(QStringLiteral("TorNom")));
    // Starts as true so that a whole-day shift, which skips the slot queries, can be saved.
    horarisLlegits_ = true;
    if (!TorTot) {
        // Both reads run before their results are combined. Joining the calls themselves with &&
        // would leave the rest slots unread when the work slots fail.
        const bool treball = LlegirHoraris(horaris, VincleHorariTreball);
        const bool descans = LlegirHoraris(descansos, VincleHorariDescans);
        horarisLlegits_ = treball && descans;
    }
    CalendariTotal();
}

bool TTorn::LlegirHoraris(std::vector<TInterval>& llista, int tipus) {
    llista.clear();
    if (!servei_) return true;
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("dethor.*")};
    q.Param.Taules = {QStringLiteral("xno"), QStringLiteral("dethor")};
    q.Param.CampsUnio = {QStringLiteral("XnoDst"), QStringLiteral("HorId")};
    q.Param.Unions = {QStringLiteral("I0011")};
    q.Param.Condicions = {QStringLiteral("XnoXfi=:_XnoXfi"), QStringLiteral("XnoOri=:_XnoOri"),
                          QStringLiteral("XnoEst=0")};
    // The order decides the times as well as the sequence, since the day counter below moves on
    // according to the slots that came before.
    q.Param.Ordre = {QStringLiteral("XnoOrd"), QStringLiteral("XnoId")};
    parametre(q, QStringLiteral("_XnoXfi"), tipus);
    parametre(q, QStringLiteral("_XnoOri"), TorId);
    TResultat* r = obrir(q);
    if (!r) {
        // An empty list here would let a later save drop the shift's slots.
        horarisLlegits_ = false;
        RegistrarError(QStringLiteral("PTorn"), QStringLiteral("LlegirHoraris"), QStringLiteral("R03105"),
                       QStringLiteral("TorId=%1 XnoXfi=%2").arg(TorId).arg(tipus),
                       QStringLiteral("The time slots of the shift could not be read: %1").arg(Nom));
        return false;
    }
    // Slots 22:00-02:00 and 03:00-06:00 show the counter at work. The first ends before it starts,
    // so its end moves to day 1 and the counter becomes 1; the second is then placed at
    // 03:00-06:00 of day 1, after the first.
    int dia = 0;
    for (; !r->Eof(); r->Next()) {
        TInterval h;
        h.inici = dia + horaMinuts(r->Valor(QStringLiteral("HorIni")));
        h.fi = dia + horaMinuts(r->Valor(QStringLiteral("HorFin")));
        // A slot that ends at its own start time is taken as 24 hours long. The second test adds
        // the case where the end is slightly larger than the start but still counts as the same
        // moment.
        if (h.fi <= h.inici || MateixaDataHora(h.fi, h.inici)) {
            h.fi += 1;
            ++dia;
        }
        llista.push_back(h);
    }
    return true;
}

// Only the time of day is returned; the day that the slot's position added is dropped. Without
// work slots both ends are the list's day-change hour, taken when the shift was constructed.
TDateTime TTorn::HoraInici() const { return horaris.empty() ? horaDefecte_ : HoraDe(horaris.front().inici); }
TDateTime TTorn::HoraFi() const { return horaris.empty() ? horaDefecte_ : HoraDe(horaris.back().fi); }

bool TTorn::ConteHora(TDateTime hora) const {
    return TorTot || std::any_of(horaris.begin(), horaris.end(), [hora](const TInterval& h) { return h.Conte(hora); });
}

// For slots that run from 22:00 to 06:00, the end is smaller than the start, so the interval goes
// from 22:00 on the given date to 06:00 on the next. The time part of the argument is ignored.
TInterval TTorn::IntervalDia(TDateTime data) const {
    const TDateTime dia = DataDe(data);
    if (horaris.empty()) return {dia, dia};
    const TDateTime inici = HoraInici(), fi = HoraFi();
    const bool seguent = fi < inici || MateixaHora(fi, inici);
    return {dia + inici, dia + (seguent ? 1 : 0) + fi};
}

// Two slots give "De x a y/<BR>De z a w", so the text carries markup. A whole-day shift uses its
// literal instead, or nothing when there is no literal table.
QString TTorn::TextHorari() const {
    if (TorTot) return lit_ ? lit_->Text(LiteralTornTot) : QString();
    QString text;
    for (size_t i = 0; i < horaris.size(); ++i)
        text += (i == 0 ? QStringLiteral("De ") : QStringLiteral("/<BR>De ")) +
                DataHoraAText(QLatin1Char('U'), HoraDe(horaris[i].inici)) + QStringLiteral(" a ") +
                DataHoraAText(QLatin1Char('U'), HoraDe(horaris[i].fi));
    return text;
}

// The identifier is resolved among the classes the list holds, so the answer is false when that
// class is not loaded, even if the shift has links to it.
bool TTorn::TeClasseIdf(int idf) const {
    const TClaTorn* c = llista_ ? llista_->ClassePerIdf(idf, 0) : nullptr;
    return c && TeClasse(c->TclId);
}

// An id of 0 means that the list found no such class, and it must not be compared with the shift's
// links.
bool TTorn::EsDeClasseTotal() const { return llista_ && llista_->IdClasseTotal() != 0 && TeClasse(llista_->IdClasseTotal()); }

void TTorn::CalendariTotal() { PosarCalendariOpcions({QStringLiteral("TOT=1")}); }

// Replaces the calendar object, so a pointer taken earlier from Calendari() is no longer valid.
void TTorn::PosarCalendariOpcions(const QStringList& opcions) {
    TOpcionsCalendari o;
    o.valors = opcions;
    calendari_ = std::make_unique<TCalendari>(calendaris_, nullptr, &o, servei_);
}

// The shift keeps its own copy and does not depend on how long the caller's calendar lives.
void TTorn::PosarCalendari(const TCalendari& calendari) { calendari_ = calendari.Copia(); }

void TTorn::ReferCalendari() {
    // One entry with id 0 outweighs all others, because the whole range already covers them.
    const bool total = entradesCalendari.isEmpty() ||
                       std::any_of(entradesCalendari.begin(), entradesCalendari.end(),
                                   [](const auto& e) { return e.second == 0; });
    std::unique_ptr<TCalendari> nou;
    if (!total && calendaris_)
        for (const auto& [clau, id] : entradesCalendari) {
            // Ids that the calendar list does not hold are skipped. With entries for calendars 5
            // and 7, the shift gets a copy of 5 into which 7 is added; if 5 is not held, it gets a
            // copy of 7. The copy is what keeps the shared calendar 5 unchanged. When none is
            // held, the shift falls back to the whole range.
            const TCalendari* c = calendaris_->Calendari(id);
            if (!c) continue;
            if (!nou)
                nou = c->Copia();
            else
                nou->AfegirCalendaris({id}, 1);
        }
    if (nou)
        calendari_ = std::move(nou);
    else
        CalendariTotal();
}

// An empty list means there is nothing to delete, as for a shift without an id yet; no value means
// that a query failed and the caller must stop. Links are taken whatever their XnoEst, unlike in
// LlegirHoraris.
std::optional<QList<int>> TTorn::horarisPropis() {
    QList<int> propis;
    if (!servei_ || TorId <= 0) return propis;
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("XnoDst")};
    q.Param.Taules = {QStringLiteral("xno")};
    q.Param.Condicions = {QStringLiteral("XnoOri=:_XnoOri"),
                          QStringLiteral("XnoXfi IN (%1,%2)").arg(VincleHorariTreball).arg(VincleHorariDescans)};
    parametre(q, QStringLiteral("_XnoOri"), TorId);
    TResultat* r = obrir(q);
    if (!r) return std::nullopt;
    // The same record can be linked both as a work slot and as a rest slot. Keeping each id once
    // avoids deleting it twice.
    QList<int> destins;
    for (; !r->Eof(); r->Next())
        if (!destins.contains(r->Enter(QStringLiteral("XnoDst")))) destins.append(r->Enter(QStringLiteral("XnoDst")));
    // A slot record that another record links to is not this shift's alone.
    for (int desti : destins) {
        TConsulta c(servei_->Connexio());
        c.Param.Camps = {QStringLiteral("COUNT(*) AS N")};
        c.Param.Taules = {QStringLiteral("xno")};
        c.Param.Condicions = {QStringLiteral("XnoDst=:_XnoDst"), QStringLiteral("XnoOri<>:_XnoOri")};
        parametre(c, QStringLiteral("_XnoDst"), desti);
        parametre(c, QStringLiteral("_XnoOri"), TorId);
        TResultat* n = obrir(c);
        if (!n) return std::nullopt;
        if (!n->Eof() && n->Enter(QStringLiteral("N")) == 0) propis.append(desti);
    }
    return propis;
}

bool TTorn::EsborrarHoraris() {
    if (!servei_ || TorId <= 0) return false;
    TTransaccio t(servei_->Connexio(), true);
    if (!t.iniciada()) return false;
    const std::optional<QList<int>> propis = horarisPropis();
    if (!propis) return false;
    // Leaving at the first failed delete skips Confirmar, so the deletes already made in this
    // transaction are not kept.
    for (int id : *propis)
        if (!servei_->EsborrarRegistre(ModulHoraris, id)) return false;
    return t.Confirmar() == TResultatCanvi::Desat;
}

namespace {
// The values of a new slot record.
// A slot record's values: its times, and its name after the shift's abbreviation.
QStringList valorsHorari(const TInterval& horari, const QString& abreviatura) {
    // HorId=0 asks for a new record. The times can lie on a later day of the counter, but
    // LlegirHoraris takes back only hours and minutes and works out the day again from the order.
    return {QStringLiteral("HorId=0"), QStringLiteral("HorIni=") + TextDataHora(horari.inici),
            QStringLiteral("HorFin=") + TextDataHora(horari.fi), QStringLiteral("RegNom=") + horari.Nom(abreviatura)};
}
}  // namespace

// Returns the new record's id, or 0 on failure. It does not link the record to the shift; Desar
// does that.
int TTorn::DesarHorari(const TInterval& horari) {
    if (!servei_) return 0;
    return servei_->DesarRegistre(ModulHoraris, 0, {}, {}, valorsHorari(horari, TorAlt));
}

// An empty input gives an empty list, which is a success and not the same as no value. The shift's
// abbreviation goes into the record names, so it must be set beforehand.
std::optional<QList<int>> TTorn::DesarHoraris(const std::vector<TInterval>& horaris) {
    if (!servei_) return std::nullopt;
    QList<int> ids;
    if (horaris.empty()) return ids;
    QList<QStringList> valors;
    for (const TInterval& h : horaris) valors << valorsHorari(h, TorAlt);
    const auto creats = servei_->CrearRegistres(ModulHoraris, valors);
    // Callers match ids to slots by position, so a result of another length is refused as a whole.
    if (!creats || creats->size() != valors.size()) return std::nullopt;
    for (const auto& [id, reg] : *creats) {
        if (id <= 0) return std::nullopt;
        ids << id;
    }
    return ids;
}

// Slot records are never updated in place: each save creates new ones, points the shift at them
// and then removes the old ones. The transaction spans all steps, and each early return leaves it
// without Confirmar.
bool TTorn::Desar() {
    if (!servei_) return false;
    if (!horarisLlegits_) {
        RegistrarError(QStringLiteral("PTorn"), QStringLiteral("Desar"), QStringLiteral("R03105"),
                       QStringLiteral("TorId=%1").arg(TorId),
                       QStringLiteral("The shift is not saved: its time slots were not read: %1").arg(Nom));
        return false;
    }
    TTransaccio t(servei_->Connexio(), true);
    if (!t.iniciada()) return false;
    // The old slots must be found before the shift is saved. Saving replaces the links, and
    // afterwards nothing would lead from the shift to them.
    const std::optional<QList<int>> propis = horarisPropis();
    if (!propis) return false;
    const QList<int>& antics = *propis;
    auto n = [](int v) { return QString::number(v); };
    auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    const QStringList valors = {
        QStringLiteral("TorId=") + n(TorId), QStringLiteral("TorNom=") + Nom, QStringLiteral("RegNom=") + Nom,
        QStringLiteral("TorAlt=") + TorAlt, QStringLiteral("TorCol=") + n(TorCol), QStringLiteral("TorOrd=") + n(TorOrd),
        QStringLiteral("TorCom=") + n(TorCom), QStringLiteral("TorLit=") + n(TorLit), QStringLiteral("TorIdf=") + n(TorIdf),
        QStringLiteral("TorNmi=") + n(TorNmi), QStringLiteral("TorPri=") + n(TorPri), QStringLiteral("TorIna=") + b(TorIna),
        QStringLiteral("TorNca=") + b(TorNca), QStringLiteral("TorTot=") + b(TorTot)};
    QStringList vincles;
    // Class 12 gives "D3106=12". Links are numbered in list order, so the first class here stays
    // first when the links are read again, which the shift order relies on.
    for (int c : classes) vincles << QStringLiteral("D%1=%2").arg(VincleTornClasse).arg(c);
    // Slots are saved in list order for the same reason: reading them back in another order would
    // place them on other days.
    for (const auto& [llista, tipus] : {std::pair{&horaris, VincleHorariTreball}, std::pair{&descansos, VincleHorariDescans}})
        for (const TInterval& h : *llista) {
            const int id = DesarHorari(h);
            if (id <= 0) return false;
            vincles << QStringLiteral("D%1=%2").arg(tipus).arg(id);
        }
    // All three link types are named even when a list is empty, so that removing the last class or
    // slot also removes its stored link.
    const int id = servei_->DesarRegistre(ModulTorns, TorId, {VincleTornClasse, VincleHorariTreball, VincleHorariDescans},
                                          vincles, valors);
    if (id <= 0) return false;
    // Deleting comes after the save, when the shift no longer links to these records.
    for (int antic : antics)
        if (!servei_->EsborrarRegistre(ModulHoraris, antic)) return false;
    // Members change only after the commit, so a failed save leaves a new shift with id 0 and it
    // can be saved again. The master row is then read back; if that read finds none, the save
    // still counts as done.
    if (t.Confirmar() != TResultatCanvi::Desat) return false;
    TorId = id;
    reg = RegistrePerId(id, servei_->Connexio());
    return true;
}

// ---- shift class -------------------------------------------------------------------

void TClaTorn::Carregar(const TResultat& r) {
    TclId = r.Enter(QStringLiteral("TclId"));
    TclAlt = r.Text(QStringLiteral("TclAlt"));
    TclCol = r.Enter(QStringLiteral("TclCol"));
    TclIna = teLletra(r, "TclIna");
    TclLit = r.Enter(QStringLiteral("TclLit"));
    TclIdf = r.Enter(QStringLiteral("TclIdf"));
    TclOrd = r.Enter(QStringLiteral("TclOrd"));
    Nom = nomAmbLiteral(lit_, TclLit, r.Text(QStringLiteral("TclNom")));
    // The master columns come from the same row, so the query must select "reg.*" along with the
    // class columns.
    reg = TRegistreReg::CreateDeDades(&r);
}

// No link types are named, so the links the class holds are left as they are. As with a shift, the
// new id is taken over only after the save succeeds.
bool TClaTorn::Desar() {
    if (!servei_) return false;
    auto n = [](int v) { return QString::number(v); };
    const int id = servei_->DesarRegistre(
        ModulClassesTorn, TclId, {}, {},
        {QStringLiteral("TclId=") + n(TclId), QStringLiteral("TclNom=") + Nom, QStringLiteral("TclAlt=") + TclAlt,
         QStringLiteral("TclCol=") + n(TclCol), QStringLiteral("TclIna=") + (TclIna ? QStringLiteral("1") : QStringLiteral("0")),
         QStringLiteral("TclLit=") + n(TclLit), QStringLiteral("TclIdf=") + n(TclIdf), QStringLiteral("TclExp=0"),
         QStringLiteral("TclOrd=") + n(TclOrd)});
    if (id <= 0) return false;
    TclId = id;
    reg = RegistrePerId(id, servei_->Connexio());
    return true;
}

// ---- shift list ----------------------------------------------------------------------

TLlistaTorns::TLlistaTorns(TServeiRegistres* servei, TDateTime canviDia, const TLit* lit, TLlistaCalendaris* calendaris)
    : servei_(servei), lit_(lit), horaCanvi_(HoraDe(canviDia)), calendaris_(calendaris) {
    // The order matters: the whole-day class is looked up among the loaded classes, and indexing
    // needs the loaded shifts. Identifier 3 marks that class, and its id is kept as 0 when it is
    // not found.
    CarregarClasses();
    const TClaTorn* total = ClassePerIdf(3, 0);
    classeTotal_ = total ? total->TclId : 0;
    CarregarTorns(0);
    for (const auto& t : torns_) IndexarClasse(t->TorId, t->Calendari() ? t->Calendari()->CalId : 0, 0);
}

bool TLlistaTorns::CarregarTorns(int id) {
    if (id == 0) {
        // The lookup structures are emptied before the shifts they point to are freed.
        index_.clear();
        indexats_.clear();
        perId_.clear();
        torns_.clear();
    } else {
        // The held copy goes first; otherwise the duplicate test in the loop would skip the row
        // just read. The fresh copy is appended, so a reloaded shift moves to the end of the list.
        Treure(id, false);
    }
    if (!servei_) return false;
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("dettor.*"), QStringLiteral("reg.*")};
    q.Param.Taules = {QStringLiteral("dettor"), QStringLiteral("reg")};
    q.Param.CampsUnio = {QStringLiteral("TorId"), QStringLiteral("RegId")};
    q.Param.Unions = {QStringLiteral("I0011")};
    q.Param.Condicions = {QStringLiteral("RegEst='A'")};
    if (id > 0) {
        q.Param.Condicions << QStringLiteral("TorId=:_TorId");
        parametre(q, QStringLiteral("_TorId"), id);
    }
    q.Param.Ordre = {QStringLiteral("TorNom")};
    TResultat* r = obrir(q);
    bool llegit = false, horaris = true;
    for (; r && !r->Eof(); r->Next()) {
        const int torId = r->Enter(QStringLiteral("TorId"));
        // Keeps one object per id: a row for a shift already held does not replace it.
        if (perId_.contains(torId)) continue;
        auto t = std::make_unique<TTorn>(this, lit_, calendaris_, servei_);
        t->Carregar(*r);
        horaris = horaris && t->HorarisLlegits();
        t->reg = TRegistreReg::CreateDeDades(r);
        // The pointer has to be stored before the move, which leaves t empty.
        perId_.insert(torId, t.get());
        torns_.push_back(std::move(t));
        llegit = llegit || torId == id;
    }
    if (!torns_.empty()) LlegirClassesDeTorns(id);
    // For a full load, a statement that returns no rows is still a success. For a single shift,
    // its row must have been seen. In both cases one shift with unread slots makes the result
    // false, although the shift is held.
    return horaris && (id == 0 ? r != nullptr : llegit);
}

// Appends without looking for duplicates, so the shifts concerned must have an empty class list,
// as they do just after loading. Links of shifts that are not held are passed over.
void TLlistaTorns::LlegirClassesDeTorns(int id) {
    if (!servei_) return;
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("XnoOri"), QStringLiteral("XnoDst")};
    q.Param.Taules = {QStringLiteral("xno")};
    q.Param.Condicions = {QStringLiteral("XnoXfi=%1").arg(VincleTornClasse), QStringLiteral("XnoEst=0")};
    // Link order, so that a shift's first class is always the same one.
    q.Param.Ordre = {QStringLiteral("XnoOri"), QStringLiteral("XnoOrd"), QStringLiteral("XnoId")};
    if (id > 0) {
        q.Param.Condicions << QStringLiteral("XnoOri=:_XnoOri");
        parametre(q, QStringLiteral("_XnoOri"), id);
    }
    TResultat* r = obrir(q);
    for (; r && !r->Eof(); r->Next())
        if (TTorn* t = Torn(r->Enter(QStringLiteral("XnoOri")))) t->classes.append(r->Enter(QStringLiteral("XnoDst")));
}

bool TLlistaTorns::Recarregar(int id) {
    if (id < 1) return false;
    const bool ok = CarregarTorns(id);
    // The reloaded shift is a new object without calendar entries, so it is indexed again under
    // key 0. Entries that the old object had under other keys are not carried over. This happens
    // even when the slots could not be read, as long as the shift is held.
    if (const TTorn* t = Torn(id)) IndexarClasse(id, t->Calendari() ? t->Calendari()->CalId : 0, 0);
    return ok;
}

bool TLlistaTorns::Treure(int id, bool esborrarHoraris) {
    TTorn* t = Torn(id);
    if (!t) return false;
    // The shift stays held when its slots could not be deleted.
    if (esborrarHoraris && !t->EsborrarHoraris()) return false;
    // All references are dropped before the erase, which frees the shift; t must not be used after
    // it.
    perId_.remove(id);
    indexats_.remove(id);
    index_.removeAll(t);
    torns_.erase(std::find_if(torns_.begin(), torns_.end(), [t](const auto& p) { return p.get() == t; }));
    return true;
}

namespace {
// Gives the first match in list order, or null. The pointer stays owned by the list.
template <class Llista, class Pred>
auto primer(const Llista& llista, Pred pred) -> decltype(llista.front().get()) {
    for (const auto& e : llista)
        if (pred(*e)) return e.get();
    return nullptr;
}
}  // namespace

// The excluded id lets a shift be compared with the others without finding itself. Passing 0
// excludes no stored shift.
TTorn* TLlistaTorns::TornPerIdf(int idf, int exclos) const {
    return primer(torns_, [&](const TTorn& t) { return t.TorIdf == idf && t.TorId != exclos; });
}
TTorn* TLlistaTorns::TornPerNom(const QString& nom, int exclos) const {
    return primer(torns_, [&](const TTorn& t) { return t.Nom == nom && t.TorId != exclos; });
}
TTorn* TLlistaTorns::TornPerAlt(const QString& alt, int exclos) const {
    return primer(torns_, [&](const TTorn& t) { return t.TorAlt == alt && t.TorId != exclos; });
}
TClaTorn* TLlistaTorns::ClassePerIdf(int idf, int exclos) const {
    return primer(classes_, [&](const TClaTorn& c) { return c.TclIdf == idf && c.TclId != exclos; });
}
TClaTorn* TLlistaTorns::ClassePerNom(const QString& nom, int exclos) const {
    return primer(classes_, [&](const TClaTorn& c) { return c.Nom == nom && c.TclId != exclos; });
}
TClaTorn* TLlistaTorns::ClassePerAlt(const QString& alt, int exclos) const {
    return primer(classes_, [&](const TClaTorn& c) { return c.TclAlt == alt && c.TclId != exclos; });
}

// No ids, or an empty list, means a full reload. Otherwise only the named classes are freed and
// read again, and the other held objects keep their addresses.
void TLlistaTorns::CarregarClasses(const QList<int>* ids) {
    const bool alguns = ids && !ids->isEmpty();
    if (!alguns) {
        classesPerId_.clear();
        classes_.clear();
    } else {
        for (int id : *ids) TreureClasse(id);
    }
    if (servei_) {
        TConsulta q(servei_->Connexio());
        q.Param.Camps = {QStringLiteral("dettcl.*"), QStringLiteral("reg.*")};
        q.Param.Taules = {QStringLiteral("dettcl"), QStringLiteral("reg")};
        q.Param.CampsUnio = {QStringLiteral("TclId"), QStringLiteral("RegId")};
        q.Param.Unions = {QStringLiteral("I0011")};
        q.Param.Condicions = {QStringLiteral("RegEst='A'"), QStringLiteral("TclIna=0")};
        if (alguns)
            q.Param.Condicions << QStringLiteral("(TclId IN %1) OR (TclIdf<>0)").arg(llistaLligada(q, *ids, QStringLiteral("c")));
        q.Param.Ordre = {QStringLiteral("TclNom")};
        TResultat* r = obrir(q);
        for (; r && !r->Eof(); r->Next()) {
            // On a partial load the query can also return classes that are still held; these stay
            // as they are.
            if (classesPerId_.contains(r->Enter(QStringLiteral("TclId")))) continue;
            auto c = std::make_unique<TClaTorn>(this, lit_, servei_);
            c->Carregar(*r);
            classesPerId_.insert(c->TclId, c.get());
            classes_.push_back(std::move(c));
        }
    }
    // The sort is stable, so after a full load classes with equal TclOrd remain in name order.
    std::stable_sort(classes_.begin(), classes_.end(), [](const auto& a, const auto& b) { return a->TclOrd < b->TclOrd; });
}

bool TLlistaTorns::CarregarUn(int idClasse) {
    if (idClasse > 0) {
        const QList<int> ids{idClasse};
        CarregarClasses(&ids);
    }
    return false;
}

// Shifts keep the id of a removed class in their own lists; Ordenar then treats it as a class that
// is not held.
bool TLlistaTorns::TreureClasse(int idClasse) {
    TClaTorn* c = classesPerId_.take(idClasse);
    if (!c) return false;
    classes_.erase(std::find_if(classes_.begin(), classes_.end(), [c](const auto& p) { return p.get() == c; }));
    return true;
}

// Each key has one entry: setting key 2 to calendar 7 and later to 9 leaves only 9. The shift
// enters the index once, at its first call, and its calendar is rebuilt on each call.
bool TLlistaTorns::IndexarClasse(int idTorn, int idCalendari, int clau) {
    TTorn* t = Torn(idTorn);
    if (!t) return false;
    if (!indexats_.contains(idTorn)) {
        indexats_.insert(idTorn);
        index_.append(t);
    }
    auto it = std::find_if(t->entradesCalendari.begin(), t->entradesCalendari.end(),
                           [clau](const auto& e) { return e.first == clau; });
    if (it != t->entradesCalendari.end())
        it->second = idCalendari;
    else
        t->entradesCalendari.append({clau, idCalendari});
    t->ReferCalendari();
    return true;
}

QList<int> TLlistaTorns::Ids(bool index) const {
    QList<int> ids;
    if (index)
        for (const TTorn* t : index_) ids.append(t->TorId);
    else
        for (const auto& t : torns_) ids.append(t->TorId);
    return ids;
}

void TLlistaTorns::Ordenar(QList<int>& ids) const {
    using Clau = std::tuple<int, int, int, int>;  // no-shift last, order, class order, whole-day
    // Keys are worked out once, before sorting. A shift with TorOrd 2 and class order 3 gets
    // (0,2,3,0), one with TorOrd 0 and no class gets (0,10000,5,0), and the no-shift id gets
    // (1,0,0,0), which its first number puts last. A held class with order 7 therefore sorts after
    // having no class at all.
    QList<QPair<Clau, int>> claus;
    for (int id : ids) {
        if (id == SenseTorn) {
            claus.append({{1, 0, 0, 0}, id});
            continue;
        }
        const TTorn* t = Torn(id);
        if (!t) continue;
        int ordreClasse = 5;
        if (!t->classes.isEmpty()) {
            const TClaTorn* c = Classe(t->classes.first());
            ordreClasse = c ? c->TclOrd : 4;
        }
        claus.append({{0, t->TorOrd == 0 ? 10000 : t->TorOrd, ordreClasse, t->TorTot ? 1 : 0}, id});
    }
    std::stable_sort(claus.begin(), claus.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ids.clear();
    for (const auto& c : claus) ids.append(c.second);
}

// Looks only at indexed shifts. An unknown class identifier gives an empty list, the same as a
// class without shifts.
QList<QPair<QString, int>> TLlistaTorns::TornsDeClasse(int idf) const {
    QList<QPair<QString, int>> r;
    const TClaTorn* c = ClassePerIdf(idf, 0);
    if (!c) return r;
    QList<int> ids;
    for (const TTorn* t : index_)
        if (t->TeClasse(c->TclId)) ids.append(t->TorId);
    Ordenar(ids);
    // Ordenar keeps only ids of held shifts here, so the lookup cannot give null.
    for (int id : ids) r.append({Torn(id)->Nom, id});
    return r;
}

QList<int> TLlistaTorns::TornsEspecials() const {
    QList<int> ids;
    // The result follows this order, identifier 1 before 2, and skips one that is not held, so a
    // position in the list does not tell which shift it is.
    for (int idf : {1, 2})
        if (const TTorn* t = TornPerIdf(idf, 0)) ids.append(t->TorId);
    return ids;
}

// Ids that are not held, the no-shift id among them, do not count against the result, and an empty
// list gives true.
bool TLlistaTorns::TotsTotals(const QList<int>& ids) const {
    return std::all_of(ids.begin(), ids.end(), [this](int id) {
        const TTorn* t = Torn(id);
        return !t || t->EsDeClasseTotal();
    });
}

QString TLlistaTorns::Nom(int id) const {
    const TTorn* t = Torn(id);
    return t ? t->Nom : QString();
}

QString TLlistaTorns::Abreviatura(int id) const {
    const TTorn* t = Torn(id);
    return t ? t->TorAlt : QString();
}

namespace {
// Empty texts are left out, so ids that are not held leave no stray separators.
template <class F>
QString ajuntar(const QList<int>& ids, F text) {
    QStringList parts;
    for (int id : ids)
        if (const QString t = text(id); !t.isEmpty()) parts << t;
    return parts.join(QStringLiteral(", "));
}
}  // namespace

QString TLlistaTorns::Noms(const QList<int>& ids) const {
    return ajuntar(ids, [this](int id) { return Nom(id); });
}
QString TLlistaTorns::Abreviatures(const QList<int>& ids) const {
    return ajuntar(ids, [this](int id) { return Abreviatura(id); });
}

// Classes come in the order they are first met, each once, even if they are no longer held.
QList<int> TLlistaTorns::ClassesDeTorns(const QList<int>& ids) const {
    QList<int> classes;
    for (int id : ids)
        if (const TTorn* t = Torn(id))
            for (int c : t->classes)
                if (!classes.contains(c)) classes.append(c);
    return classes;
}

// A positive identifier decides alone. Without one, the abbreviation must match together with the
// literal number, or with the name when there is no literal. No id is excluded, so a class already
// in the list can be matched with itself.
int TLlistaTorns::ClasseDuplicada(const TClaTorn& c) const {
    const TClaTorn* d =
        c.TclIdf > 0 ? ClassePerIdf(c.TclIdf, 0)
                     : primer(classes_, [&](const TClaTorn& h) {
                           return h.TclAlt == c.TclAlt && (c.TclLit > 0 ? h.TclLit == c.TclLit : h.Nom == c.Nom);
                       });
    return d ? d->TclId : 0;
}

// Works as for classes, but also compares minutes, the whole-day flag and TorCom. Slots and
// classes are not compared: two shifts with the same name, abbreviation and 480 minutes match even
// if their hours differ.
int TLlistaTorns::TornDuplicat(const TTorn& t) const {
    const TTorn* d = t.TorIdf > 0 ? TornPerIdf(t.TorIdf, 0)
                                  : primer(torns_, [&](const TTorn& h) {
                                        return h.TorAlt == t.TorAlt && h.TorNmi == t.TorNmi && h.TorTot == t.TorTot &&
                                               h.TorCom == t.TorCom &&
                                               (t.TorLit > 0 ? h.TorLit == t.TorLit : h.Nom == t.Nom);
                                    });
    return d ? d->TorId : 0;
}
