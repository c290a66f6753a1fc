/*
 * Works out which days a roster view shows and keeps the first day, last day, calendar and
 * combining flag consistent with one another. Reading the options sets defaults first, then the
 * stored values, and passes the calendar through the same setter that later changes use. That
 * setter and the date setter call Dies() to test whether a combination still has days, so the
 * fields it reads must be set beforehand. Moving the range by hand drops a calendar that is not
 * combined, because such a calendar chooses the days by itself.
 */
#include "roster/QuaOpcDates.h"

#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "roster/Calendari.h"
#include "roster/FormatData.h"
#include "roster/ModelQuadrant.h"
#include "roster/ServeiRegistres.h"

#include <QSet>
#include <algorithm>

namespace {

// One counter serves every object, so two objects stamped separately get different numbers; 0 is
// never handed out.
quint64 seguentRevisio() {
    static quint64 revisio = 0;
    return ++revisio;
}

// addMonths falls back to the month's last day when the day does not exist: 31 January plus 1
// gives 28 or 29 February.
TDateTime mesos(TDateTime data, int n) { return DataHora(aQDate(data).addMonths(n)); }

bool darrerDelMes(TDateTime data) {
    const QDate d = aQDate(data);
    return d.day() == d.daysInMonth();
}

TDateTime darrerDiaMes(TDateTime data) {
    const QDate d = aQDate(data);
    return DataHora(QDate(d.year(), d.month(), d.daysInMonth()));
}

QSet<int> conjunt(const QList<int>& dies) { return QSet<int>(dies.begin(), dies.end()); }

}

TQuaOpcDat::TQuaOpcDat(TServeiRegistres* servei, const QStringList* opcions, TLlistaCalendaris* calendaris,
                       TDateTime referencia)
    : servei_(servei), referencia_(referencia), calendaris_(calendaris) {
    // Runs after the initialisers because looking up the calendar needs servei_ and calendaris_.
    LlegirOpcions(opcions);
}

void TQuaOpcDat::marcar() {
    segell_ = Ara();
    revisio_ = seguentRevisio();
}

// The calendar's id for a fixed identifier, the identifier bound as an integer.
int TQuaOpcDat::idPerFix(int fix) const {
    if (!servei_) return 0;
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("CalId")};
    q.Param.Taules = {QStringLiteral("detcal")};
    q.Param.Condicions = {QStringLiteral("CalIdf=:_CalIdf")};
    q.AfegirParametre(QStringLiteral("_CalIdf"), QString::number(fix), QLatin1Char('I'));
    TResultat* r = q.Executar() ? q.Resultat() : nullptr;
    return r && !r->Eof() ? r->Enter(QStringLiteral("CalId")) : 0;
}

void TQuaOpcDat::LlegirOpcions(const QStringList* opcions) {
    const TDateTime ref = DataDe(referencia_);
    // Subtracting the day number lands on the previous month's last day, hence the + 1: 17 March
    // less 17 is the end of February, plus 1 is 1 March.
    primer_ = ref - aQDate(ref).day() + 1;
    darrer_ = darrerDiaMes(ref);
    pas_ = PasMes;
    limit_ = 3;
    idCalendari_ = 0;
    combinar_ = false;
    // Needed here too, since without options the method returns just below.
    marcar();
    if (!opcions) return;
    for (auto [clau, camp] : {std::pair{"DATINI", &primer_}, {"DATFIN", &darrer_}}) {
        const TDateTime d = DataDe(LlegirDataHora(ValorDeLlista(*opcions, QLatin1String(clau))).value_or(0));
        if (d != 0) *camp = d;
    }
    const int pas = EnterDeLlista(*opcions, QStringLiteral("DATINC"));
    if (pas >= PasMes && pas <= PasDia) pas_ = pas;
    const int limit = EnterDeLlista(*opcions, QStringLiteral("DATLIM"));
    if (limit > 0) limit_ = limit;
    // A stored value out of range keeps the default; the log says so.
    for (auto [clau, usat] : {std::pair{"DATINC", pas_}, {"DATLIM", limit_}}) {
        const QString text = ValorDeLlista(*opcions, QLatin1String(clau)).trimmed();
        if (!text.isEmpty() && text != QString::number(usat))
            RegistrarError(QStringLiteral("QuaOpcDates"), QStringLiteral("LlegirOpcions"), QStringLiteral("OPC003"),
                           QStringLiteral("%1=%2; default %3").arg(QLatin1String(clau), text).arg(usat));
    }
    // Combining is known before the calendar is chosen, so that a combined
    // calendar keeps the stored range instead of taking its own.
    const bool combinar = ValorDeLlista(*opcions, QStringLiteral("COMBIN")) == QLatin1String("1");
    combinar_ = combinar;
    const int fix = EnterDeLlista(*opcions, QStringLiteral("CALFIX"));
    // The fixed identifier goes first; the plain id is the fallback when it is absent or finds
    // nothing.
    int id = fix > 0 ? idPerFix(fix) : 0;
    if (id <= 0) id = EnterDeLlista(*opcions, QStringLiteral("DATCAL"));
    PosarCalendari(id > 0 && calendaris_ ? calendaris_->Calendari(id) : nullptr);
    // PosarCalendari may switch combining on or off by itself; the stored choice is put back over
    // that.
    combinar_ = combinar;
    marcar();
}

QStringList TQuaOpcDat::EscriureOpcions() const {
    QStringList r = {QStringLiteral("DATINI=") + TextData(primer_), QStringLiteral("DATFIN=") + TextData(darrer_),
                     QStringLiteral("DATINC=%1").arg(pas_), QStringLiteral("DATCAL=%1").arg(idCalendari_),
                     QStringLiteral("DATLIM=%1").arg(limit_)};
    // Written only when on, as reading takes a missing COMBIN for off.
    if (combinar_) r << QStringLiteral("COMBIN=1");
    return r;
}

TCalendari* TQuaOpcDat::Calendari() const {
    return idCalendari_ > 0 && calendaris_ ? calendaris_->Calendari(idCalendari_) : nullptr;
}

QList<int> TQuaOpcDat::Dies() const {
    const TCalendari* c = Calendari();
    if (!c) return DiesEntreDates(primer_, darrer_);
    return combinar_ ? c->DiesEntre(primer_, darrer_) : c->DiesMarcats(100, referencia_);
}

void TQuaOpcDat::PosarCalendari(TCalendari* c) {
    // A null calendar still goes on when an id is held that no longer resolves, so that the stale
    // id is cleared.
    if (c == Calendari() && (c || idCalendari_ == 0)) return;
    if (c) {
        // Set before the calls to Dies(), which finds the calendar through this id.
        idCalendari_ = c->CalId;
        if (c->EsTotElRang()) combinar_ = true;
        if (combinar_) {
            // The calendar has no day in the range: combining is dropped, so the second Dies()
            // gives the calendar's own days, and the range is moved to span them. If there are
            // none either, the range stays as it was.
            if (Dies().isEmpty()) {
                combinar_ = false;
                const QList<int> propis = Dies();
                if (!propis.isEmpty()) {
                    primer_ = propis.first();
                    darrer_ = propis.last();
                }
            }
        } else {
            primer_ = DataDe(c->Inici());
            darrer_ = DataDe(c->Fi());
        }
    } else {
        idCalendari_ = 0;
    }
    marcar();
}

void TQuaOpcDat::PosarData(const QString& tipus, TDateTime data) {
    TDateTime* camp = tipus == QLatin1String("I") ? &primer_ : tipus == QLatin1String("F") ? &darrer_ : nullptr;
    if (!camp) return;
    const TDateTime d = DataDe(data);
    if (d != *camp) {
        *camp = d;
        marcar();
        if (!combinar_) PosarCalendari(nullptr);
    }
    // A combination left without days gives up both the flag and the calendar, and the plain range
    // is shown.
    if (combinar_ && Calendari() && Dies().isEmpty()) {
        combinar_ = false;
        PosarCalendari(nullptr);
    }
    // Whichever end was set, a crossed range is rebuilt from the first day: 10 May gives 9 June as
    // the last.
    if (primer_ > darrer_) {
        darrer_ = mesos(primer_, 1) - 1;
    } else if (!combinar_) {
        // With a limit of 3, a range starting on 1 January ends on 1 April at the latest.
        darrer_ = std::min(darrer_, mesos(primer_, limit_));
    }
}

void TQuaOpcDat::Desplacar(int n) {
    if (n == 0) return;
    switch (pas_) {
    case PasDia:
    case PasSetmana: {
        const int dies = pas_ == PasDia ? n : 7 * n;
        primer_ += dies;
        darrer_ += dies;
        break;
    }
    // The last day is first taken back to day 1, so that adding months cannot shorten it: 30 April
    // moved by 1 becomes 31 May, not 30 May.
    case PasMes:
        // A last day that ends its month keeps ending its month.
        darrer_ = darrerDelMes(darrer_) ? darrerDiaMes(mesos(darrer_ - aQDate(darrer_).day() + 1, n))
                                        : mesos(darrer_, n);
        primer_ = mesos(primer_, n);
        break;
    // PosarPas stores any number unchecked; an unknown step moves nothing and leaves the stamp
    // alone.
    default:
        return;
    }
    if (!combinar_) PosarCalendari(nullptr);
    marcar();
}

void TQuaOpcDat::Setmana(TDateTime data) {
    // The difference between the ends is one less than the days shown, so 6 to 34 means 7 to 35
    // days.
    const int llargada = std::clamp(int(darrer_ - primer_), 6, 34);
    const TDateTime d = DataDe(data);
    // dayOfWeek counts Monday as 1: a Wednesday goes back 2 days.
    primer_ = d - (aQDate(d).dayOfWeek() - 1);
    darrer_ = primer_ + llargada;
    marcar();
}

void TQuaOpcDat::PosarCombinar(bool combinar) {
    if (combinar == combinar_) return;
    const QList<int> abans = Dies();
    combinar_ = combinar;
    // Compared as sets, so order and repeats do not count; views are not made to rebuild for the
    // same days.
    if (conjunt(abans) != conjunt(Dies())) marcar();
}

std::unique_ptr<TQuaOpcDat> TQuaOpcDat::Copia() const {
    // The copy keeps the stamp and revision until either object changes, and shares the service
    // and calendar list, which neither owns.
    return std::make_unique<TQuaOpcDat>(*this);
}
