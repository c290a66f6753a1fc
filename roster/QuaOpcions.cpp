/*
 * Keeps the roster view options and works out from them which agents and shifts to show. A setter
 * compares first and, when something really changes, moves the time stamp and revision of the
 * aspects it touches. The visible lists are remembered with the revisions they were computed from:
 * vigent checks those, and guardar renews them after a new computation. Unless empty shifts are
 * shown, the shift list is built from the visible agents, so that computation runs first. The
 * column and grouping setters leave the derived columns alone until ActualitzarColumnes is called.
 */
#include "roster/QuaOpcions.h"

#include "roster/FormatData.h"
#include "roster/QuaEfectius.h"
#include "roster/ModelGrups.h"
#include "roster/QuaOpcDates.h"
#include "roster/ServeiRegistres.h"
#include "roster/Torn.h"

#include <QSet>

namespace {

// One counter serves every object and every stamp, so different aspects do not share a revision
// number. It starts at 1, which leaves the zeros of a fresh TMemoria matching none.
quint64 seguentRevisio() {
    static quint64 revisio = 0;
    return ++revisio;
}

// The change hour is kept as this day plus a fraction, so two hours compare without a date
// interfering: 06:30 is 36526 + 390 / 1440, about 36526.2708.
const TDateTime Dia2000 = 36526;  // 1 January 2000

// Order and repeats are lost: 3, 1, 3 and 1, 3 give equal sets.
QSet<int> conjunt(const QList<int>& ids) { return QSet<int>(ids.begin(), ids.end()); }

// Ids separated by ",", zeros and non-numbers skipped.
QList<int> llegirIds(const QString& text) {
    QList<int> ids;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // toInt also fails on numbers that do not fit an int. The text "4, x,0, 7" gives 4 and 7.
        const int id = part.trimmed().toInt(&ok);
        if (ok && id != 0) ids.append(id);
    }
    return ids;
}

// Writes what llegirIds reads. A 0 in the list would be written here but dropped on reading.
QString textIds(const QList<int>& ids) {
    QStringList parts;
    for (int id : ids) parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// "hhnn", both parts digits and a real time of day.
bool llegirHora(const QString& text, TDateTime& hora) {
    // The length test must stay: all_of is true for an empty text. On failure hora is untouched,
    // so the caller's value stands.
    if (text.size() != 4 || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    const int h = QStringView(text).left(2).toInt(), m = QStringView(text).right(2).toInt();
    if (h > 23 || m > 59) return false;
    hora = Dia2000 + (h * 60 + m) / 1440.0;
    return true;
}

}

// The other constructor runs first, with a null model, which works because loading the options
// does not use the model. propi_ owns the new model and model_ only points to it.
TQuaOpcions::TQuaOpcions(TQuaOpcDat* dates, const QStringList* opcions, TGrups* grups)
    : TQuaOpcions(dates, opcions, static_cast<TModelQuadrant*>(nullptr)) {
    propi_ = std::make_unique<TModelGrups>(grups);
    model_ = propi_.get();
}

// Defined here because destroying the unique_ptr needs the complete model type, which the header
// only declares by name.
TQuaOpcions::~TQuaOpcions() = default;

TQuaOpcions::TQuaOpcions(TQuaOpcDat* dates, const QStringList* opcions, TModelQuadrant* model)
    : model_(model), dates_(dates) {
    Carregar(opcions);
    // Loading does not touch the stamps, so this is still the initial 0: the totals stamp starts
    // at 0 and the others at the present time. The revisions all start at new numbers, the totals
    // one included.
    const TDateTime abans = segells_[SegFiltres];
    segells_.fill(Ara());
    segells_[SegTotals] = abans;
    for (quint64& r : revisions_) r = seguentRevisio();
}

void TQuaOpcions::Carregar(const QStringList* opcions) {
    const QStringList o = opcions ? *opcions : QStringList();
    const bool amb = opcions != nullptr;
    // Exactly "1" counts as set; another text, even "true", counts as not set.
    const auto u = [&](const char* clau) { return ValorDeLlista(o, QLatin1String(clau)) == QLatin1String("1"); };
    // Without options each flag takes its default; with options, a flag
    // named "on" is on when "1", one named "hides" is shown unless "1".
    const auto actiu = [&](const char* clau, bool defecte) { return amb ? u(clau) : defecte; };
    // The stored flag means hidden, so a given list without the key shows the item. The group
    // column is therefore hidden with no options at all, but visible when a list is given that
    // lacks COLGRU.
    const auto visible = [&](const char* clau, bool defecte) { return amb ? !u(clau) : defecte; };

    RECEST = actiu("RECEST", false);
    filtreActiu_ = actiu("FILACT", true);
    filtreAgents_ = llegirIds(ValorDeLlista(o, QStringLiteral("FILAGE")));
    filtreGrups_ = llegirIds(ValorDeLlista(o, QStringLiteral("FILGRU")));
    filtreCarrecs_ = llegirIds(ValorDeLlista(o, QStringLiteral("FILCAR")));
    filtreTorns_ = llegirIds(ValorDeLlista(o, QStringLiteral("FILTOR")));
    filtreIncidencies_ = llegirIds(ValorDeLlista(o, QStringLiteral("FILINC")));
    colNom_ = visible("COLNOM", true);
    colGrup_ = visible("COLGRU", false);
    colCarrec_ = visible("COLCAR", false);
    agrupar_ = actiu("AGRACT", false);
    agrupacio_ = EnterDeLlista(o, QStringLiteral("AGRPER"));
    ombrejar_ = actiu("OMBCOL", false);
    veureIncidencies_ = visible("VISINC", true);
    veureTorns_ = visible("VISTOR", true);
    if (amb) {
        columnesTotals_ = llegirIds(ValorDeLlista(o, QStringLiteral("TOTCOL")));
        // A given list without the second total column gets it at the end: "5,7" becomes 5, 7,
        // -2002.
        if (!columnesTotals_.contains(TotalSegon)) columnesTotals_.append(TotalSegon);
    } else {
        columnesTotals_ = {TotalPrimer, TotalSegon};
    }
    totCla_ = actiu("TOTCLA", true);
    totTor_ = actiu("TOTTOR", true);
    totInc_ = actiu("TOTINC", false);
    // After loading a given list at least one kind of total is on; with all three off, the totals
    // per class are switched on.
    if (amb && !totCla_ && !totTor_ && !totInc_) totCla_ = true;
    diesBuits_ = actiu("DIABUI", false);
    agentsBuits_ = actiu("AGEBUI", false);
    tornsBuits_ = actiu("TORBUI", false);
    ajuDim_ = EnterDeLlista(o, QStringLiteral("AJUDIM"));
    // Midnight is set first because llegirHora leaves the value alone when the text is missing or
    // malformed; its result can then be ignored.
    horaCanvi_ = Dia2000;
    llegirHora(ValorDeLlista(o, QStringLiteral("HORCAN")), horaCanvi_);
    // Must follow the columns and the grouping, from which both are derived. The first
    // ActualitzarColumnes then finds no difference and moves no stamp.
    grupEnVigor_ = MostrarGrup();
    carrecEnVigor_ = MostrarCarrec();
    agents_.valida = torns_.valida = false;
}

// The counterpart of Carregar: a new option needs the same key and the same sense in both. Flags
// are written only when their stored value is "1", since a missing key reads back as off; the
// column and VIS keys store the opposite of their field.
QStringList TQuaOpcions::Desar() const {
    QStringList r = {QStringLiteral("RECEST=") + (RECEST ? QLatin1Char('1') : QLatin1Char('0'))};
    const auto u = [&r](const char* clau, bool posar) {
        if (posar) r << QLatin1String(clau) + QStringLiteral("=1");
    };
    const auto ids = [&r](const char* clau, const QList<int>& llista) {
        if (!llista.isEmpty()) r << QLatin1String(clau) + QLatin1Char('=') + textIds(llista);
    };
    u("FILACT", filtreActiu_);
    ids("FILAGE", filtreAgents_);
    ids("FILGRU", filtreGrups_);
    ids("FILCAR", filtreCarrecs_);
    ids("FILINC", filtreIncidencies_);
    ids("FILTOR", filtreTorns_);
    u("COLNOM", !colNom_);
    u("COLGRU", !colGrup_);
    u("COLCAR", !colCarrec_);
    u("AGRACT", agrupar_);
    if (agrupacio_ != 0) r << QStringLiteral("AGRPER=%1").arg(agrupacio_);
    u("OMBCOL", ombrejar_);
    u("VISINC", !veureIncidencies_);
    u("VISTOR", !veureTorns_);
    ids("TOTCOL", columnesTotals_);
    u("TOTCLA", totCla_);
    u("TOTTOR", totTor_);
    u("TOTINC", totInc_);
    u("DIABUI", diesBuits_);
    u("AGEBUI", agentsBuits_);
    u("TORBUI", tornsBuits_);
    r << QStringLiteral("AJUDIM=%1").arg(ajuDim_) << QStringLiteral("HORCAN=") + HoraCanviText();
    return r;
}

// The time is read once, so stamps moved together carry the same time, while each gets a revision
// of its own.
void TQuaOpcions::moure(std::initializer_list<TSegell> segells) {
    const TDateTime ara = Ara();
    for (TSegell s : segells) {
        segells_[s] = ara;
        revisions_[s] = seguentRevisio();
    }
}

void TQuaOpcions::posar(bool& camp, bool valor, std::initializer_list<TSegell> segells) {
    if (camp == valor) return;
    camp = valor;
    moure(segells);
}

void TQuaOpcions::SetFiltreActiu(bool actiu) { posar(filtreActiu_, actiu, {SegFiltreActiu}); }

// The one mapping from letter to list, shared by the setter and the const reader, which casts
// const away but only reads. Another letter gives nullptr, which SetFiltre ignores.
QList<int>* TQuaOpcions::filtre(QChar lletra) {
    switch (lletra.unicode()) {
    case 'A': return &filtreAgents_;
    case 'G': return &filtreGrups_;
    case 'C': return &filtreCarrecs_;
    case 'T': return &filtreTorns_;
    case 'I': return &filtreIncidencies_;
    default: return nullptr;
    }
}

const QList<int>& TQuaOpcions::Filtre(QChar lletra) const {
    // Static, because the function returns a reference that must outlive the call.
    static const QList<int> buida;
    const QList<int>* f = const_cast<TQuaOpcions*>(this)->filtre(lletra);
    return f ? *f : buida;
}

void TQuaOpcions::SetFiltre(const QList<int>& ids, QChar lletra) {
    QList<int>* f = filtre(lletra);
    // Comparing as sets means a mere reordering is ignored: with 3, 5 held, giving 5, 3 keeps the
    // held order, which is also the order in which TornsVisibles lists filtered shifts.
    if (!f || conjunt(*f) == conjunt(ids)) return;
    *f = ids;
    moure({SegFiltres});
}

// With nullptr for another letter, SetColumnaVisible does nothing and ColumnaVisible answers
// false.
bool* TQuaOpcions::columna(QChar lletra) {
    switch (lletra.unicode()) {
    case 'N': return &colNom_;
    case 'G': return &colGrup_;
    case 'C': return &colCarrec_;
    default: return nullptr;
    }
}

void TQuaOpcions::SetColumnaVisible(bool visible, QChar lletra) {
    if (bool* c = columna(lletra)) posar(*c, visible, {SegColumnes});
}

bool TQuaOpcions::ColumnaVisible(QChar lletra) const {
    const bool* c = const_cast<TQuaOpcions*>(this)->columna(lletra);
    return c && *c;
}

void TQuaOpcions::SetAgrupar(bool agrupar) { posar(agrupar_, agrupar, {SegAgrupacio}); }

// The key is stored, and the stamp moves, even while grouping is off; Agrupacio() reports 0 until
// it is switched on.
void TQuaOpcions::SetAgrupacio(int clau) {
    if (clau == agrupacio_) return;
    agrupacio_ = clau;
    moure({SegAgrupacio});
}

// Grouping by group needs the group even when its own column is off; the position below follows
// the same rule.
bool TQuaOpcions::MostrarGrup() const { return colGrup_ || (agrupar_ && agrupacio_ == AgruparGrup); }
bool TQuaOpcions::MostrarCarrec() const { return colCarrec_ || (agrupar_ && agrupacio_ == AgruparCarrec); }

void TQuaOpcions::ActualitzarColumnes() {
    const bool grup = MostrarGrup(), carrec = MostrarCarrec();
    // Only a different outcome counts. With the group column on, switching on grouping by group
    // leaves MostrarGrup true, so the derived stamp stays.
    if (grup == grupEnVigor_ && carrec == carrecEnVigor_) return;
    grupEnVigor_ = grup;
    carrecEnVigor_ = carrec;
    moure({SegColumnesDerivades});
}

void TQuaOpcions::SetOmbrejarColumnes(bool ombrejar) { posar(ombrejar_, ombrejar, {SegOmbreig}); }
void TQuaOpcions::SetVeureIncidencies(bool veure) { posar(veureIncidencies_, veure, {SegIncidencies}); }
void TQuaOpcions::SetVeureTorns(bool veure) { posar(veureTorns_, veure, {SegTorns}); }

void TQuaOpcions::SetColumnesTotals(QList<int> ids) {
    if (ids.isEmpty()) return;  // none given: the held columns stay
    // Removing every copy before prepending leaves -2001 exactly once: 5, -2001, 7 becomes -2001,
    // 5, 7. This happens before the comparison, so a list that differs only in this does not move
    // the stamp.
    ids.removeAll(TotalPrimer);
    ids.prepend(TotalPrimer);
    if (ids == columnesTotals_) return;
    columnesTotals_ = ids;
    moure({SegTotals});
}

bool* TQuaOpcions::total(QChar lletra) {
    switch (lletra.unicode()) {
    case 'C': return &totCla_;
    case 'T': return &totTor_;
    case 'I': return &totInc_;
    default: return nullptr;
    }
}

void TQuaOpcions::SetTotals(bool actiu, QChar lletra) {
    if (bool* t = total(lletra)) posar(*t, actiu, {SegTotals});
}

bool TQuaOpcions::Totals(QChar lletra) const {
    const bool* t = const_cast<TQuaOpcions*>(this)->total(lletra);
    return t && *t;
}

// SegFiltreActiu is one of the revisions vigent compares, so this change also makes the remembered
// agents and shifts stale.
void TQuaOpcions::SetDiesBuits(bool ocultar) { posar(diesBuits_, ocultar, {SegFiltreActiu, SegDiesBuits}); }
// agentsBuits_ decides who stays in agentsVisibles, so SegFiltres must move too, or the remembered
// list would be returned unchanged.
void TQuaOpcions::SetAgentsBuits(bool ocultar) { posar(agentsBuits_, ocultar, {SegFiltres, SegAgentsBuits}); }
// The sense is the reverse of the two above: true shows the shifts nobody works. SegFiltres moves
// because tornsVisibles depends on the flag.
void TQuaOpcions::SetTornsBuits(bool mostrar) { posar(tornsBuits_, mostrar, {SegFiltres, SegTornsBuits}); }

// Only hour and minute are kept, on the fixed day, so 06:30:45 of whatever date becomes 06:30 and
// a change of date or seconds moves no stamp.
void TQuaOpcions::SetHoraCanvi(TDateTime hora) {
    const QTime t = aQTime(HoraDe(hora));
    const TDateTime nova = Dia2000 + (t.hour() * 60 + t.minute()) / 1440.0;
    if (MateixaDataHora(nova, horaCanvi_)) return;
    horaCanvi_ = nova;
    moure({SegIncidencies, SegTorns});
}

QString TQuaOpcions::HoraCanviText() const {
    const QTime t = aQTime(horaCanvi_);
    // Both parts are padded to two digits, as llegirHora requires: 6:05 gives "0605".
    return QString::asprintf("%.2d%.2d", t.hour(), t.minute());
}

// A remembered list holds only while everything it was computed from is the same. The period is
// matched by address and by revision, as the same object can change its days. Without a model or
// period, 0 stands in, as in guardar.
bool TQuaOpcions::vigent(const TMemoria& m, const TQuaOpcDat* periode) const {
    return m.valida && m.filtres == revisions_[SegFiltres] && m.filtreActiu == revisions_[SegFiltreActiu] &&
           m.objecteDates == periode && (!periode || m.dates == periode->Revisio()) &&
           m.model == (model_ ? model_->DarrerCanvi() : 0) && m.revisioModel == (model_ ? model_->Revisio() : 0);
}

void TQuaOpcions::guardar(TMemoria& m, QList<int> ids, const TQuaOpcDat* periode) const {
    // The values follow the declaration order of TMemoria. Whatever new input the lists come to
    // depend on must be added there, here and in vigent.
    m = {true, revisions_[SegFiltres], revisions_[SegFiltreActiu], periode ? periode->Revisio() : 0, periode,
         model_ ? model_->DarrerCanvi() : 0, model_ ? model_->Revisio() : 0, std::move(ids)};
}

QList<int> TQuaOpcions::AgentsVisibles() { return agentsVisibles(dates_, agents_); }

QList<int> TQuaOpcions::AgentsVisibles(const TQuaOpcDat& dates) {
    if (&dates == dates_) return AgentsVisibles();
    // The first use of a period inserts an entry whose valida is false, which forces the
    // computation.
    return agentsVisibles(&dates, altres_[&dates].first);
}

QList<int> TQuaOpcions::agentsVisibles(const TQuaOpcDat* periode, TMemoria& memoria) {
    if (vigent(memoria, periode)) return memoria.ids;
    QList<int> agents;
    if (model_ && periode) {
        const bool ambCalendari = periode->Calendari() != nullptr;
        QList<int> dies;
        if (ambCalendari) {
            // The period's first and last day limit the calendar's days only when the two are
            // combined; otherwise 0 and 0 are passed in their place.
            dies = periode->Combinar()
                       ? model_->DiesCalendari(periode->IdCalendari(), periode->Primer(), periode->Darrer())
                       : model_->DiesCalendari(periode->IdCalendari(), 0, 0);
            agents = model_->AgentsActiusDies(dies);
        } else {
            agents = model_->AgentsActiusDates(periode->Primer(), periode->Darrer());
        }
        if (FiltreAgents()) {
            const QSet<int> filtre = conjunt(filtreAgents_);
            agents.removeIf([&](int id) { return !filtre.contains(id); });
        }
        // With a shift filter, agents left with none of its shifts go, whatever agentsBuits_ says:
        // for filter 4, an agent with shifts 2 and 4 stays and one with 2 and 3 goes. Without a
        // filter, only agents with no shifts at all go.
        if (FiltreTorns() || agentsBuits_) {
            const QSet<int> torns = conjunt(filtreTorns_);
            const bool filtrar = FiltreTorns();
            // Runs backwards so that removeAt does not shift the positions still to be visited.
            for (qsizetype i = agents.size() - 1; i >= 0; --i) {
                QList<int> propis =
                    ambCalendari ? model_->TotsTornsAgentPeriodes(agents[i], false, dies, ModulTorns)
                                 : model_->TotsTornsAgent(agents[i], false, ModulTorns, periode->Primer(), periode->Darrer());
                if (filtrar) propis.removeIf([&](int id) { return !torns.contains(id); });
                if (propis.isEmpty()) agents.removeAt(i);
            }
        }
    }
    // The empty answer for a missing model or period is remembered as well.
    guardar(memoria, agents, periode);
    return agents;
}

QList<int> TQuaOpcions::TornsVisibles() { return tornsVisibles(dates_, torns_); }

QList<int> TQuaOpcions::TornsVisibles(const TQuaOpcDat& dates) {
    if (&dates == dates_) return TornsVisibles();
    return tornsVisibles(&dates, altres_[&dates].second);
}

// The staffing cache is not among the things vigent compares, so a list computed without it is
// also returned here, and the reverse.
QList<int> TQuaOpcions::TornsVisibles(const TQuaOpcDat& dates, const TQuaEfectius* efectius) {
    if (&dates == dates_) return tornsVisibles(dates_, torns_, efectius);
    return tornsVisibles(&dates, altres_[&dates].second, efectius);
}

QList<int> TQuaOpcions::tornsVisibles(const TQuaOpcDat* periode, TMemoria& memoria, const TQuaEfectius* efectius) {
    if (vigent(memoria, periode)) return memoria.ids;
    QList<int> torns;
    const TLlistaTorns* llista = model_ ? model_->Torns() : nullptr;
    if (llista && periode) {
        QSet<int> usats;
        // When empty shifts are shown nobody's shifts are looked up: usats stays empty and mostrar
        // accepts every id.
        if (!tornsBuits_) {
            // Goes through the remembered agents. For another period the entry in altres_ already
            // exists by now, so this call inserts nothing while memoria refers into it.
            const QList<int> agents = periode == dates_ ? AgentsVisibles() : AgentsVisibles(*periode);
            const QList<int> dies = periode->Dies();
            // The cache filed every shift, or only the filter's: the filter's
            // shifts are all that is asked of it then.
            const bool deLaCache =
                efectius && (efectius->Cobreix(agents, dies) || (FiltreTorns() && efectius->Cobreix(agents, dies, filtreTorns_)));
            usats = conjunt(deLaCache ? efectius->TornsUsats(agents, dies)
                                      : model_->TornsAgentsPeriodes(agents, false, dies, ModulTorns));
        }
        const auto mostrar = [&](int id) { return tornsBuits_ || usats.contains(id); };
        // With a filter, the result follows the filter's order and skips ids the model's shift
        // list does not know; otherwise it follows the order of the shift list.
        if (FiltreTorns()) {
            for (int id : filtreTorns_)
                if (llista->Torn(id) && mostrar(id)) torns.append(id);
        } else {
            for (const auto& t : llista->TornsDeClasse(3))
                if (mostrar(t.second)) torns.append(t.second);
        }
    }
    guardar(memoria, torns, periode);
    return torns;
}
