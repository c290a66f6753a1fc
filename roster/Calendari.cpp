/*
 * Decides which days belong to a calendar, from its excluded and included calendars, its explicit
 * days, or a date range with a set of weekdays. The answers are kept in a bitset per calendar,
 * stamped with a generation number shared by all calendars; a change calls Canviat, and the next
 * ConteDia on a calendar rebuilds its bitset. TLlistaCalendaris owns the calendars and reads them
 * before their links, because a link is accepted only when the list holds its target. Calendars
 * refer to each other by id and are resolved through that list.
 */
#include "roster/Calendari.h"

#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "data/Lit.h"
#include "roster/FormatData.h"

#include <QCollator>
#include <QSet>
#include <algorithm>
#include <bit>
#include <tuple>

namespace {

// One counter serves all calendars, because a change in one can alter the days of any other that
// includes or excludes it.
quint64 generacioGlobal = 1;
// The generation in which a cycle was last logged; it starts below generacioGlobal so that the
// first cycle is logged.
quint64 cicleInformat = 0;

// Bounds of the days a membership bitset covers: 30/12/1899 and 31/12/2099.
constexpr int DiaMinim = 0;
constexpr int DiaMaxim = 73415;

// Weekday of a day number, 1 Monday ... 7 Sunday (day 0 was a Saturday).
int diaSetmana(int dia) { return ((dia % 7 + 7 + 5) % 7) + 1; }

// The set is a decimal number whose digits are weekdays: 135 holds Monday, Wednesday and Friday,
// so diaSet 3 is found in it and 2 is not. The order of the digits does not matter.
bool teDigit(int calSet, int diaSet) {
    return QString::number(calSet).contains(QChar(u'0' + diaSet));
}

int enterDe(const QStringList& columnes, const char* nom) { return EnterDeLlista(columnes, QLatin1String(nom)); }
bool esU(const QStringList& columnes, const char* nom) {
    return ValorDeLlista(columnes, QLatin1String(nom)).trimmed() == QLatin1String("1");
}
// Turns a byte stored without sign into a signed one: 255 gives -1 and 127 stays 127. Values
// already negative pass unchanged, so converting twice does no harm.
int byteAmbSigne(int valor) { return valor > 127 ? valor - 256 : valor; }

// t moved by n units (0 day, 1 week, 2 month, 3 year); other units leave it.
TDateTime moure(TDateTime t, int unitat, int n) {
    if (n == 0) return t;
    switch (unitat) {
        case 0: return t + n;
        case 1: return t + 7.0 * n;
        // addMonths and addYears work on the date alone, so the time of day is added back. A day
        // the target month lacks becomes its last day: 31 January plus one month gives the end of
        // February.
        case 2: return DataHora(aQDate(t).addMonths(n)) + HoraDe(t);
        case 3: return DataHora(aQDate(t).addYears(n)) + HoraDe(t);
        default: return t;
    }
}

// A select on the connection, returning its open result (null on failure).
TResultat* obrir(TConsulta& q) { return q.Executar() ? q.Resultat() : nullptr; }

}  // namespace

// Makes the bitsets of all calendars stale at once; nothing is recomputed until a calendar is next
// asked for a day.
void TCalendari::Canviat() { ++generacioGlobal; }

TCalendari::TCalendari(TLlistaCalendaris* llista, const TLit* lit, const TOpcionsCalendari* opcions,
                       TServeiRegistres* servei)
    : llista_(llista), servei_(servei), lit_(lit) {
    if (!opcions) return;
    const QStringList& o = opcions->valors;
    if (ValorDeLlista(o, QStringLiteral("TOT")) == QLatin1String("1")) {
        inici_ = IniciRang;
        fi_ = FiRang;
        CalTot = 1;
    }
    auto data = [&](const char* nom) {
        const QString text = ValorDeLlista(o, QLatin1String(nom));
        // -1 stands for a date that is missing or cannot be read, which the tests below take as
        // not given.
        return text.trimmed().isEmpty() ? -1.0 : LlegirDataHora(text).value_or(-1.0);
    };
    const TDateTime ini = data("INI"), fin = data("FIN");
    // One date is enough to set both ends: a missing INI, or one before the range, starts at
    // IniciRang, and a missing FIN, or one past the range, ends at FiRang. CalInx and CalFix are
    // set only for an end that really comes from the options.
    if (ini >= 0 || fin >= 0) {
        if (ini >= IniciRang) {
            inici_ = DataDe(ini);
            CalInx = 1;
        } else {
            inici_ = IniciRang;
        }
        if (fin < 0 || fin > FiRang) {
            fi_ = FiRang;
        } else {
            fi_ = DataDe(fin);
            CalFix = 1;
        }
    }
    calSet_ = EnterDeLlista(o, QStringLiteral("SET"));
    for (int id : opcions->BUC)
        if (!idsEscollits.contains(id)) idsEscollits.append(id);
    const int cal = EnterDeLlista(o, QStringLiteral("CAL"));
    if (cal > 0) {
        if (!idsEscollits.contains(cal)) idsEscollits.append(cal);
        // Comes after the range and SET options, so a record that is read replaces them, while INC
        // and EXC below add to the links it brings. If the record cannot be read, the options
        // stand.
        CarregarCalendari(cal);
    }
    AfegirCalendaris(opcions->INC, 1);
    AfegirCalendaris(opcions->EXC, -1);
}

// ---- membership -------------------------------------------------------------------

QList<TCalendari*> TCalendari::resoldre(const QList<int>& ids) const {
    // Ids are turned into pointers at the moment of asking, so a calendar no longer held by the
    // list drops out instead of leaving a stale pointer behind.
    QList<TCalendari*> r;
    if (!llista_) return r;
    for (int id : ids)
        if (TCalendari* c = llista_->Calendari(id)) r.append(c);
    return r;
}

// Entering the membership test of this calendar while it is already being
// answered means that its included and excluded calendars lead back to it.
bool TCalendari::entra() const {
    if (!enCurs_) return true;
    // The false returned below counts as "day not held" for the calendar met again, which is what
    // ends the recursion.
    cicle_ = true;
    // The same cycle would be met again for day after day of a rebuild, so it is logged once per
    // generation.
    if (cicleInformat != generacioGlobal) {
        cicleInformat = generacioGlobal;
        RegistrarError(QStringLiteral("PCalendari"), QStringLiteral("ConteDia"), QStringLiteral("R03034"),
                       QStringLiteral("CalId=%1").arg(CalId),
                       QStringLiteral("The calendar includes or excludes itself through other calendars: %1")
                                  .arg(Nom));
    }
    return false;
}

// The order of the tests is the rule: an exclusion beats an inclusion, and both beat the
// calendar's own days. Explicit days, when there are any, replace the range and the weekday set.
// With range 100 to 106 and calSet_ 15 (Monday and Friday), days 100 and 104 are members.
// construir applies the same rules in its loop, and the two must stay in step.
bool TCalendari::conteCalculat(int dia) const {
    for (const TCalendari* e : Exclosos())
        if (e->ConteDia(dia)) return false;
    for (const TCalendari* i : Inclosos())
        if (i->ConteDia(dia)) return true;
    if (!dies_.isEmpty()) return dies_.contains(dia);
    if (dia < inici_ || dia > fi_) return false;
    return calSet_ <= 0 || teDigit(calSet_, diaSetmana(dia));
}

// Answers one day without the bitset, for days outside its span. enCurs_ is set meanwhile so that
// a cycle leading back here is caught by entra.
bool TCalendari::conteLent(int dia) const {
    if (!entra()) return false;
    enCurs_ = true;
    const bool r = conteCalculat(dia);
    enCurs_ = false;
    return r;
}

// Widens lo and hi to cover the calendar's own days and those of its included calendars. Excluded
// calendars are left out, as they can only take days away. vistos stops the walk at a calendar
// already met, which also ends cycles; an empty range (start after end) adds nothing.
void TCalendari::abast(int& lo, int& hi, QList<const TCalendari*>& vistos) const {
    if (vistos.contains(this)) return;
    vistos.append(this);
    if (!dies_.isEmpty()) {
        for (int d : dies_) {
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
    } else if (inici_ <= fi_) {
        lo = std::min(lo, DiaDe(inici_));
        hi = std::max(hi, DiaDe(fi_));
    }
    for (const TCalendari* c : Inclosos()) c->abast(lo, hi, vistos);
}

void TCalendari::construir() const {
    if (!entra()) return;
    enCurs_ = true;
    cicle_ = false;
    // The span starts as the standard range and abast can only widen it.
    int lo = IniciRang, hi = FiRang;
    QList<const TCalendari*> vistos;
    abast(lo, hi, vistos);
    // Set when days may lie beyond the fixed bounds; ConteDia and membresAbans then test those
    // days one by one, outside the bitset.
    retallat_ = lo < DiaMinim || hi > DiaMaxim;
    primer_ = std::max(lo, DiaMinim);
    darrer_ = std::min(hi, DiaMaxim);
    const int mida = darrer_ - primer_ + 1;
    // Rounds up to whole words of 64 days: 100 days take 163 / 64 = 2 words.
    const size_t paraules = size_t(mida + 63) / 64;
    bits_.assign(paraules, 0);
    abans_.assign(paraules, 0);
    // The explicit days as a set for the span of the rebuild.
    const QSet<int> dies(dies_.begin(), dies_.end());
    // The lists are resolved once here, not for each day. Asking one of these calendars for a day
    // may build its own bitset first, so a rebuild can run down through the whole chain of links.
    const QList<TCalendari*> exclosos = Exclosos(), inclosos = Inclosos();
    int compte = 0;
    for (int i = 0; i < mida; ++i) {
        const int dia = primer_ + i;
        bool membre;
        if (std::any_of(exclosos.begin(), exclosos.end(), [&](const TCalendari* c) { return c->ConteDia(dia); }))
            membre = false;
        else if (std::any_of(inclosos.begin(), inclosos.end(), [&](const TCalendari* c) { return c->ConteDia(dia); }))
            membre = true;
        else if (!dies.isEmpty())
            membre = dies.contains(dia);
        else
            membre = dia >= inici_ && dia <= fi_ && (calSet_ <= 0 || teDigit(calSet_, diaSetmana(dia)));
        // Taken at the first day of a word, before that day is counted: the number of members in
        // the earlier words. With 40 members in word 0, abans_[1] is 40. membresAbans relies on
        // this.
        if (i % 64 == 0) abans_[size_t(i / 64)] = compte;
        if (membre) {
            bits_[size_t(i / 64)] |= quint64(1) << (i % 64);
            ++compte;
        }
    }
    // The stamp comes after the last bit. Until then the calendar is stale with enCurs_ set, so a
    // question that comes back to it goes to entra and not to half-filled bits.
    generacio_ = generacioGlobal;
    enCurs_ = false;
}

bool TCalendari::ConteDia(TDateTime x) const {
    const int dia = DiaDe(x);
    if (generacio_ != generacioGlobal || bits_.empty()) {
        if (enCurs_) return entra();
        construir();
        if (bits_.empty()) return false;
    }
    // The bitset can be current while conteLent is testing a day outside it; a cycle that comes
    // back during that test is stopped here.
    if (enCurs_) return entra();
    // Outside the bitset only a calendar whose days reach past its bounds
    // can hold a day.
    if (dia < primer_ || dia > darrer_) return retallat_ && conteLent(dia);
    // For a day 70 places after primer_, the bit is number 6 of word 1.
    const int i = dia - primer_;
    return (bits_[size_t(i / 64)] >> (i % 64)) & 1;
}

// Counts the members from primer_ up to but not including k; for a k before primer_ it is minus
// the members from k to primer_. The difference of two results is therefore the number of members
// between the two days. The bitset must be current: IndexDia calls ConteDia first for that.
int TCalendari::membresAbans(int k) const {
    if (k < primer_) {
        int n = 0;
        if (retallat_)
            for (int d = k; d < primer_; ++d) n += conteLent(d);
        return -n;
    }
    const int i = std::min(k, darrer_ + 1) - primer_;
    const size_t w = size_t(i / 64);
    // For i = 70 it adds abans_[1] and the lowest 6 bits of word 1. When the span fills its words
    // exactly and k lies past the end, w is one beyond the last word, so that last word is counted
    // whole.
    int n = w < abans_.size() ? abans_[w] + std::popcount(bits_[w] & ((quint64(1) << (i % 64)) - 1))
                              : abans_.back() + std::popcount(bits_.back());
    if (retallat_)
        for (int d = darrer_ + 1; d < k; ++d) n += conteLent(d);
    return n;
}

int TCalendari::IndexDia(TDateTime x) const {
    if (!ConteDia(x)) return SenseIndex;
    // Counts from inici_, starting at 0. With inici_ 100 and members on Mondays and Fridays, day
    // 107 has 100 and 104 before it and gets index 2. A day that an included calendar adds before
    // inici_ gets a negative index.
    return membresAbans(DiaDe(x)) - membresAbans(DiaDe(inici_));
}

QList<int> TCalendari::DiesEntre(TDateTime des, TDateTime fins) const {
    QList<int> dies;
    // Both ends are included and their times ignored; the list is empty when des falls on a later
    // day than fins.
    for (int d = DiaDe(des); d <= DiaDe(fins); ++d)
        if (ConteDia(d)) dies.append(d);
    return dies;
}

TPeriodes TCalendari::Periodes(TDateTime des, TDateTime fins) const {
    TPeriodes p;
    for (int d : DiesEntre(des, fins)) p.AfegirPeriode(d, d);
    return p;
}

QList<int> TCalendari::DiesMarcats(int n, TDateTime x) const {
    QList<int> dies;
    if (columnes_ && esU(*columnes_, "CalLis")) {
        for (int d : dies_)
            if (ConteDia(d)) dies.append(d);
        return dies;
    }
    if (CalTot == 0 && inici_ > IniciRang && fi_ < FiRang) return DiesEntre(inici_, fi_);
    const int dx = DiaDe(x);
    // Takes up to n + 1 members from x on. Only when fewer than n were found does the second loop
    // go back, until there are n in all: with n = 5 and two members from x on, three earlier ones
    // are put in front, which keeps the days in rising order.
    for (int d = std::max(int(inici_), dx); d <= fi_ && dies.size() < n + 1; ++d)
        if (ConteDia(d)) dies.append(d);
    for (int d = dx - 1; d >= inici_ && dies.size() < n; --d)
        if (ConteDia(d)) dies.prepend(d);
    return dies;
}

// One end on the limit is enough, so a calendar with a start date but no end counts too.
bool TCalendari::EsTotElRang() const { return CalTot == 1 || inici_ == IniciRang || fi_ == FiRang; }

bool TCalendari::DuraMesDe(int mesos) const {
    // The months are cut to a whole number: ends 100 days apart give 3, so the calendar lasts more
    // than 2 months but not more than 3. Calendars with explicit days or an open end give false
    // whatever their length, and Noms keeps them.
    return mesos >= 1 && dies_.isEmpty() && !EsTotElRang() && mesos < int((fi_ - inici_) / 30.4375);
}

void TCalendari::PosarRang(TDateTime inici, TDateTime fi) {
    inici_ = DataDe(inici);
    fi_ = DataDe(fi);
    Canviat();
}

void TCalendari::PosarCalSet(int dies) {
    calSet_ = dies;
    Canviat();
}

void TCalendari::PosarDiesExplicits(const QList<int>& dies) {
    dies_ = dies;
    Canviat();
}

// Works out fixed dates from the present moment: it moves by rni units of rpi, takes the whole
// day, week, month or year it lands in, then pushes the end on by rnn units of rpn. On 15 May with
// rpi 2 and rni 255 (-1) the range is 1 to 30 April; rpn 2 and rnn 1 then move the end to 30 May.
// An rpi outside 0 to 3 keeps the current range, so only its end can move.
void TCalendari::CalcularRangRelatiu(const QStringList* columnes) {
    CalInx = 1;
    CalFix = 1;
    const QStringList propia = columnes_.value_or(QStringList());
    // The values come from the columns passed in, else from those last read, else from the fields.
    const QStringList* c = columnes ? columnes : (columnes_ ? &propia : nullptr);
    const int rpi = c ? enterDe(*c, "CalRpi") : CalRpi;
    const int rni = byteAmbSigne(c ? enterDe(*c, "CalRni") : CalRni);
    const int rpn = c ? enterDe(*c, "CalRpn") : CalRpn;
    const int rnn = c ? enterDe(*c, "CalRnn") : CalRnn;
    TDateTime t = Ara();
    TDateTime inici = inici_, fi = fi_;
    if (rpi >= 0 && rpi <= 3) {
        t = moure(t, rpi, rni);
        const QDate d = aQDate(t);
        switch (rpi) {
            case 0: inici = fi = t; break;
            case 1:
                inici = DataDe(t) - (d.dayOfWeek() - 1);
                fi = inici + 6;
                break;
            case 2:
                inici = DataHora(QDate(d.year(), d.month(), 1));
                fi = DataHora(QDate(d.year(), d.month(), d.daysInMonth()));
                break;
            case 3:
                inici = DataHora(QDate(d.year(), 1, 1));
                fi = DataHora(QDate(d.year(), 12, 31));
                break;
        }
    }
    if (rnn > 0) fi = moure(fi, rpn, rnn);
    PosarRang(inici, fi);
}

// ---- loading --------------------------------------------------------------------------

bool TCalendari::LlegirFila(const TResultat& r) {
    columnes_.reset();
    if (r.Eof()) return false;
    QStringList columnes;
    for (int i = 0; i < r.NombreCamps(); ++i) {
        const QVariant v = r.Valor(i);
        // Dates are written as text that LlegirDataHora can read back in Carregar, which takes the
        // same "name=value" list from here and from LlegirRegistre.
        const bool data = v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
        columnes << r.NomCamp(i) + QLatin1Char('=') + (data ? TextDataHora(DataHoraDeValor(v).value_or(0)) : v.toString());
    }
    columnes_ = columnes;
    Carregar(columnes);
    return true;
}

void TCalendari::Carregar(const QStringList& c) {
    reg_ = TRegistreReg::CreateDeValors(&c);
    CalId = enterDe(c, "CalId");
    CalIdf = enterDe(c, "CalIdf");
    CalLit = enterDe(c, "CalLit");
    Nom = CalLit != 0 && lit_ ? lit_->Text(CalLit) : QString();
    // A missing literal, or one with an empty text, falls back to the stored name.
    if (Nom.isEmpty()) Nom = ValorDeLlista(c, QStringLiteral("CalNom"));
    // Without CalTot, an end whose flag is not set is open and takes the limit of the range, and
    // so does a flagged date that cannot be read.
    if (!esU(c, "CalTot")) {
        inici_ = IniciRang;
        fi_ = IniciRang - 1;
        if (esU(c, "CalInx")) {
            inici_ = DataDe(LlegirDataHora(ValorDeLlista(c, QStringLiteral("CalIni"))).value_or(IniciRang));
            CalInx = 1;
        }
        if (!esU(c, "CalFix")) {
            fi_ = FiRang;
        } else {
            fi_ = DataDe(LlegirDataHora(ValorDeLlista(c, QStringLiteral("CalFin"))).value_or(FiRang));
            CalFix = 1;
        }
    } else {
        inici_ = IniciRang;
        fi_ = FiRang;
        CalTot = 1;
        CalInx = 0;
        CalFix = 0;
    }
    calSet_ = enterDe(c, "CalSet");
    if (esU(c, "CalLis")) {
        CalLis = 1;
        for (const QString& d : ValorDeLlista(c, QStringLiteral("CalDia")).split(QLatin1Char(','))) {
            const int dia = d.trimmed().toInt();
            // An empty CalDia splits into one empty piece, which toInt makes 0; this test drops it
            // along with unreadable items.
            if (dia > 0) dies_.append(dia);
        }
    }
    CalTip = enterDe(c, "CalTip");
    CalOrd = enterDe(c, "CalOrd");
    CalVis = enterDe(c, "CalVis");
    CalRpi = enterDe(c, "CalRpi");
    CalRni = byteAmbSigne(enterDe(c, "CalRni"));
    CalRpn = enterDe(c, "CalRpn");
    CalRnn = enterDe(c, "CalRnn");
    CalRel = enterDe(c, "CalRel");
    // A relative calendar gets its dates anew at each load, replacing the stored ones. It has to
    // come after the range is set above, since the calculation starts from that range.
    if (CalRel == 1) CalcularRangRelatiu(&c);
    Canviat();
}

bool TCalendari::LlegirRegistre(int id) {
    columnes_.reset();
    if (!servei_) return false;
    const auto valors = servei_->LlegirDetall(ModulCalendaris, id);
    if (!valors) return false;
    columnes_ = *valors;
    Carregar(*valors);
    return true;
}

void TCalendari::LlegirVincles(int id, QList<int>& inclosos, QList<int>& exclosos) const {
    inclosos.clear();
    exclosos.clear();
    if (!servei_) return;
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("XnoXfi"), QStringLiteral("XnoDst")};
    q.Param.Taules = {QStringLiteral("xno")};
    q.Param.Condicions = {QStringLiteral("XnoOri=:_XnoOri"), QStringLiteral("XnoEst=0")};
    q.Param.Ordre = {QStringLiteral("XnoOrd"), QStringLiteral("XnoId")};
    q.AfegirParametre(QStringLiteral("_XnoOri"), QString::number(id), QLatin1Char('I'));
    TResultat* r = obrir(q);
    for (; r && !r->Eof(); r->Next()) {
        const int tipus = r->Enter(QStringLiteral("XnoXfi")), desti = r->Enter(QStringLiteral("XnoDst"));
        if (tipus == VincleCalendariExclos) {
            if (!exclosos.contains(desti)) exclosos.append(desti);
        } else if (tipus == VincleCalendariInclos && !inclosos.contains(desti)) {
            inclosos.append(desti);
        }
    }
}

void TCalendari::CarregarCalendari(int id) {
    if (id <= 0) return;
    LlegirRegistre(id);
    QList<int> inclosos, exclosos;
    LlegirVincles(id, inclosos, exclosos);
    AfegirCalendaris(inclosos, 1);
    AfegirCalendaris(exclosos, -1);
}

void TCalendari::AfegirCalendaris(const QList<int>& ids, int tipus) {
    if ((tipus != 1 && tipus != -1) || !llista_) return;
    QList<int>& desti = tipus == 1 ? inclosos_ : exclosos_;
    // Only calendars held by the list are accepted, each once, so links must be added after the
    // calendars they point at are loaded.
    for (int id : ids)
        if (llista_->Calendari(id) && !desti.contains(id)) desti.append(id);
    Canviat();
}

void TCalendari::TreureCalendaris(const QList<int>& ids, int tipus) {
    if (tipus != 1 && tipus != -1) return;
    QList<int>& desti = tipus == 1 ? inclosos_ : exclosos_;
    for (int id : ids) desti.removeAll(id);
    Canviat();
}

void TCalendari::arbre(QList<int>& ids) const {
    for (const QList<TCalendari*>& fills : {Inclosos(), Exclosos()})
        for (const TCalendari* c : fills) {
            if (ids.contains(c->CalId)) continue;
            // ids is both the result and the record of what was visited; adding the id before
            // going down is what ends the walk when calendars lead back to each other.
            ids.append(c->CalId);
            c->arbre(ids);
        }
}

QList<int> TCalendari::IdsArbre() const {
    QList<int> ids{CalId};
    arbre(ids);
    return ids;
}

// The tree follows excluded calendars as well as included ones, so this is also true for an id
// that is only excluded somewhere below.
bool TCalendari::IncloCalendari(int id) const { return id == CalId || IdsArbre().contains(id); }

// ---- saving and copying -------------------------------------------------------------

bool TCalendari::Desar() {
    if (!servei_) return false;
    auto n = [](int v) { return QString::number(v); };
    QStringList dies;
    for (int d : dies_) dies << n(d);
    // A date is written only when its flag is set, otherwise 0. A calculated relative calendar
    // writes its dates too, since CalcularRangRelatiu sets both flags.
    const QStringList valors = {
        QStringLiteral("CalId=") + n(CalId), QStringLiteral("CalIdf=") + n(CalIdf),
        QStringLiteral("CalNom=") + Nom, QStringLiteral("RegNom=") + Nom,
        QStringLiteral("CalTip=") + n(CalTip), QStringLiteral("CalOrd=") + n(CalOrd),
        QStringLiteral("CalVis=") + n(CalVis), QStringLiteral("CalRpi=") + n(CalRpi),
        QStringLiteral("CalRni=") + n(CalRni), QStringLiteral("CalRpn=") + n(CalRpn),
        QStringLiteral("CalRnn=") + n(CalRnn), QStringLiteral("CalRel=") + n(CalRel),
        QStringLiteral("CalInx=") + n(CalInx),
        QStringLiteral("CalIni=") + (CalInx == 1 ? TextData(inici_) : QStringLiteral("0")),
        QStringLiteral("CalFix=") + n(CalFix),
        QStringLiteral("CalFin=") + (CalFix == 1 ? TextData(fi_) : QStringLiteral("0")),
        QStringLiteral("CalTot=") + n(CalTot), QStringLiteral("CalSet=") + n(calSet_),
        QStringLiteral("CalLis=") + n(CalLis), QStringLiteral("CalDia=") + dies.join(QLatin1Char(',')),
        QStringLiteral("CalLit=") + n(CalLit)};
    QStringList vincles;
    for (int id : exclosos_) vincles << QStringLiteral("D%1=%2").arg(VincleCalendariExclos).arg(id);
    for (int id : inclosos_) vincles << QStringLiteral("D%1=%2").arg(VincleCalendariInclos).arg(id);
    const int id = servei_->DesarRegistre(ModulCalendaris, CalId, {VincleCalendariExclos, VincleCalendariInclos},
                                          vincles, valors);
    if (id <= 0) return false;
    CalId = id;
    reg_ = RegistrePerId(id, servei_->Connexio());
    return true;
}

std::unique_ptr<TCalendari> TCalendari::Copia() const {
    auto c = std::make_unique<TCalendari>(llista_, lit_, nullptr, servei_);
    c->CopiarDe(*this);
    return c;
}

// Copies the content but keeps the calendar's own list, service and reg_. The bitset is not
// copied; Canviat makes it stale so that it is built again from the new content.
void TCalendari::CopiarDe(const TCalendari& a) {
    if (&a == this) return;
    lit_ = a.lit_;
    CalId = a.CalId;
    CalIdf = a.CalIdf;
    inici_ = a.inici_;
    fi_ = a.fi_;
    calSet_ = a.calSet_;
    CalLit = a.CalLit;
    Nom = a.Nom;
    std::tie(CalTot, CalInx, CalFix, CalLis, CalTip, CalOrd, CalVis, CalRpi, CalRni, CalRpn, CalRnn, CalRel) =
        std::tie(a.CalTot, a.CalInx, a.CalFix, a.CalLis, a.CalTip, a.CalOrd, a.CalVis, a.CalRpi, a.CalRni, a.CalRpn,
                 a.CalRnn, a.CalRel);
    columnes_ = a.columnes_;
    inclosos_ = a.inclosos_;
    exclosos_ = a.exclosos_;
    idsEscollits = a.idsEscollits;
    dies_ = a.dies_;
    Canviat();
}

// ---- calendar list ------------------------------------------------------------------

TLlistaCalendaris::TLlistaCalendaris(TServeiRegistres* servei, const TLit* lit) : servei_(servei), lit_(lit) {
    Carregar(0);
}

bool TLlistaCalendaris::Carregar(int id) {
    if (!servei_) return false;
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("detcal.*"), QStringLiteral("reg.*")};
    q.Param.Taules = {QStringLiteral("detcal"), QStringLiteral("reg")};
    q.Param.CampsUnio = {QStringLiteral("CalId"), QStringLiteral("RegId")};
    q.Param.Unions = {QStringLiteral("I0011")};
    if (id > 0) {
        q.Param.Condicions = {QStringLiteral("CalId=:_CalId")};
        q.AfegirParametre(QStringLiteral("_CalId"), QString::number(id), QLatin1Char('I'));
    }
    TResultat* r = obrir(q);
    for (; r && !r->Eof(); r->Next()) {
        auto c = std::make_unique<TCalendari>(this, lit_, nullptr, servei_);
        c->LlegirFila(*r);
        // A held calendar is updated in place, so pointers to it stay valid. The copy also
        // replaces its links with the empty ones of the new object, and llegirVincles fills them
        // again below, so links gone from the database disappear.
        if (TCalendari* tingut = perId_.value(c->CalId)) {
            tingut->CopiarDe(*c);
            // CopiarDe leaves reg_ alone, so the one just read is handed over here.
            tingut->reg_ = c->reg_;
        } else {
            perId_.insert(c->CalId, c.get());
            calendaris_.push_back(std::move(c));
        }
    }
    const bool ok = r != nullptr && llegirVincles(id);
    Ordenar();
    return ok;
}

bool TLlistaCalendaris::llegirVincles(int id) {
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("XnoXfi"), QStringLiteral("XnoOri"), QStringLiteral("XnoDst")};
    q.Param.Taules = {QStringLiteral("xno")};
    if (id > 0) {
        q.Param.Condicions << QStringLiteral("XnoOri=:_XnoOri");
        q.AfegirParametre(QStringLiteral("_XnoOri"), QString::number(id), QLatin1Char('I'));
    }
    q.Param.Condicions << QStringLiteral("XnoXfi IN (%1,%2)").arg(VincleCalendariExclos).arg(VincleCalendariInclos)
                       << QStringLiteral("XnoEst=0");
    q.Param.Ordre = {QStringLiteral("XnoOri"), QStringLiteral("XnoOrd"), QStringLiteral("XnoId")};
    TResultat* r = obrir(q);
    for (; r && !r->Eof(); r->Next()) {
        TCalendari* origen = Calendari(r->Enter(QStringLiteral("XnoOri")));
        const int desti = r->Enter(QStringLiteral("XnoDst"));
        // A link counts only when both its ends are held by the list.
        if (!origen || !Calendari(desti)) continue;
        origen->AfegirCalendaris({desti}, r->Enter(QStringLiteral("XnoXfi")) == VincleCalendariExclos ? -1 : 1);
    }
    return r != nullptr;
}

void TLlistaCalendaris::Treure(int id) {
    if (id <= 0) {
        perId_.clear();
        while (!calendaris_.empty()) calendaris_.pop_back();
    } else if (TCalendari* c = perId_.take(id)) {
        calendaris_.erase(std::find_if(calendaris_.begin(), calendaris_.end(),
                                       [c](const auto& p) { return p.get() == c; }));
    }
    // Calendars that included or excluded the removed one still have its effect in their bitsets,
    // so these must be rebuilt.
    TCalendari::Canviat();
}

// The list stores its own copy, tied to this list for resolving links; the caller keeps the object
// passed in. A held calendar with the same id is updated in place.
void TLlistaCalendaris::Afegir(const TCalendari& calendari) {
    if (TCalendari* tingut = perId_.value(calendari.CalId)) {
        tingut->CopiarDe(calendari);
    } else {
        auto c = std::make_unique<TCalendari>(this, calendari.lit_, nullptr, calendari.servei_);
        c->CopiarDe(calendari);
        perId_.insert(c->CalId, c.get());
        calendaris_.push_back(std::move(c));
    }
    Ordenar();
}

TCalendari* TLlistaCalendaris::CalendariPerNom(const QString& nom) const {
    if (nom.isEmpty()) return nullptr;
    for (const auto& c : calendaris_)
        if (c->Nom == nom) return c.get();
    return nullptr;
}

QList<int> TLlistaCalendaris::Ids(bool relatius) const {
    QList<int> ids;
    for (const auto& c : calendaris_)
        if (c->CalRel == (relatius ? 1 : 0)) ids.append(c->CalId);
    return ids;
}

QList<QPair<QString, TCalendari*>> TLlistaCalendaris::Noms(int mesos) const {
    QList<QPair<QString, TCalendari*>> noms;
    for (const auto& c : calendaris_)
        if (mesos < 1 || !c->DuraMesDe(mesos)) noms.append({c->Nom, c.get()});
    return noms;
}

void TLlistaCalendaris::Ordenar() {
    // Taken once, so that a calendar cannot change group while the sort is running.
    const TDateTime avui = DataDe(Ara());
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One key per calendar, so the order is total.
    auto grup = [avui](const TCalendari& c) { return c.CalOrd > 0 ? 0 : (c.Fi() > avui ? 1 : 2); };
    std::stable_sort(calendaris_.begin(), calendaris_.end(), [&](const auto& pa, const auto& pb) {
        const TCalendari &a = *pa, &b = *pb;
        if ((a.CalIdf != 0) != (b.CalIdf != 0)) return a.CalIdf != 0;
        if (grup(a) != grup(b)) return grup(a) < grup(b);
        if (grup(a) == 0 && a.CalOrd != b.CalOrd) return a.CalOrd > b.CalOrd;
        if (const int c = collator.compare(a.Nom, b.Nom); c != 0) return c < 0;
        return a.CalId < b.CalId;
    });
}
