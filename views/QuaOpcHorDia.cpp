/*
 * Keeps a day, a time window and two slot lengths, and converts them from and to key=value text.
 * The constructor loads the list and then marks the object; later changes go through the setters,
 * which compare first and mark when a value differs. Loading and shifting the window both reuse
 * FixarHora, so the rule that the end lies after the start is kept in one place.
 */
#include "views/QuaOpcHorDia.h"

#include "common/RegistreErrors.h"
#include "roster/FormatData.h"

#include <algorithm>
#include <cmath>

namespace {
// The counter is shared by all the settings objects, so two of them never carry the same number; 0
// is left for one not yet marked.
quint64 seguentRevisio() {
    static quint64 revisio = 0;
    return ++revisio;
}

// Whole minutes of the time of day.
int minutsDia(TDateTime x) {
    // Rounding keeps 08:30 at 510 even if its day fraction lands just below; 23:59:40 rounds to
    // 1440 and wraps to 0.
    const int m = int(std::llround(HoraDe(x) * 1440.0));
    return m >= 1440 ? 0 : m;
}

TDateTime deMinuts(int minuts) { return minuts / 1440.0; }

void informar(const QString& clau, const QString& valor, const QString& defecte) {
    RegistrarError(QStringLiteral("QuaOpcHorDia"), QStringLiteral("Carregar"), QStringLiteral("X00010"),
                   QStringLiteral("%1=%2").arg(clau, valor), QStringLiteral("default used: %1").arg(defecte));
}

QString valor(const QStringList& opcions, const QString& clau, bool* hiEs) {
    // hiEs tells a missing key, which keeps its default silently, from an empty value, which the
    // caller reports.
    const QString prefix = clau + QLatin1Char('=');
    for (const QString& o : opcions)
        if (o.startsWith(prefix)) {
            *hiEs = true;
            return o.mid(prefix.size()).trimmed();
        }
    *hiEs = false;
    return QString();
}
}  // namespace

TQuaOpcHorDia::TQuaOpcHorDia(const QStringList* opcions) {
    Carregar(opcions);
    marcar();
}

void TQuaOpcHorDia::marcar() {
    segell_ = Ara();
    revisio_ = seguentRevisio();
}

void TQuaOpcHorDia::Carregar(const QStringList* opcions) {
    dia_ = DataDe(Ara());
    FixarHora(QStringLiteral("I"), 0);
    FixarHora(QStringLiteral("F"), 1);
    int1_ = IntervalDefecte;
    int2_ = 0;
    if (!opcions) return;
    bool hiEs = false;
    const QString dat = valor(*opcions, QStringLiteral("DATHOR"), &hiEs);
    if (hiEs) {
        const std::optional<TDateTime> d = LlegirDataHora(dat);
        if (d && *d > 1) dia_ = DataDe(*d);
        else informar(QStringLiteral("DATHOR"), dat, TextData(dia_));
    }
    // With 2200 and 0600 the end is first 0.25, which is before the start, so FixarHora makes it
    // 1.25.
    for (const auto& [clau, tipus] : {std::pair{"HORINI", "I"}, {"HORFIN", "F"}}) {
        const QString text = valor(*opcions, QLatin1String(clau), &hiEs);
        if (!hiEs) continue;
        bool ok = false;
        const int h = text.toInt(&ok);
        if (ok && h >= 0 && h / 100 <= 23 && h % 100 < 60) FixarHora(QLatin1String(tipus), deMinuts(h / 100 * 60 + h % 100));
        else informar(QLatin1String(clau), text, QStringLiteral("0000"));
    }
    const QString i1 = valor(*opcions, QStringLiteral("INT1"), &hiEs);
    if (hiEs) {
        bool ok = false;
        const int v = i1.toInt(&ok);
        if (ok && v >= IntervalMinim && v <= IntervalMaxim) int1_ = v;
        else informar(QStringLiteral("INT1"), i1, QString::number(IntervalDefecte));
    }
    // Read after INT1, which is its upper limit: INT1=30 with INT2=45 gives 30 and a report.
    const QString i2 = valor(*opcions, QStringLiteral("INT2"), &hiEs);
    if (hiEs) {
        bool ok = false;
        const int v = i2.toInt(&ok);
        if (!ok) {
            informar(QStringLiteral("INT2"), i2, QStringLiteral("0"));
        } else if (v < 0 || v > int1_) {
            int2_ = std::clamp(v, 0, int1_);
            informar(QStringLiteral("INT2"), i2, QString::number(int2_));
        } else {
            int2_ = v;
        }
    }
}

void TQuaOpcHorDia::FixarData(TDateTime data) {
    const TDateTime d = DataDe(data);
    if (MateixaDataHora(d, dia_)) return;
    dia_ = d;
    marcar();
}

void TQuaOpcHorDia::FixarHora(const QString& tipus, TDateTime hora) {
    const bool inici = tipus == QLatin1String("I");
    if (!inici && tipus != QLatin1String("F")) return;
    // Both ends go back to a bare time of day, so a day added by an earlier call is not added
    // twice; the last line adds it again where needed.
    inici_ = deMinuts(minutsDia(inici_));
    fi_ = deMinuts(minutsDia(fi_));
    const TDateTime nou = deMinuts(minutsDia(hora));
    TDateTime& camp = inici ? inici_ : fi_;
    if (!MateixaDataHora(nou, camp)) {
        camp = nou;
        marcar();
    }
    if (fi_ < inici_ || MateixaDataHora(fi_, inici_)) fi_ += 1;
}

void TQuaOpcHorDia::FixarInterval(int minuts, int quin) {
    if (quin == 1) {
        const int v = std::clamp(minuts, int(IntervalMinim), int(IntervalMaxim));
        if (v != int1_) {
            int1_ = v;
            marcar();
        }
    } else if (quin == 2) {
        const int v = std::max(minuts, 0);
        if (v != int2_) {
            int2_ = v;
            marcar();
        }
    } else {
        return;
    }
    if (int2_ > int1_) int2_ = int1_;
}

void TQuaOpcHorDia::Desplacar(int minuts) {
    // The extra day keeps the sums positive when moving back within a day: 00:00 moved by -60
    // gives m = 0.958, below 1, so the day steps back and the start becomes 23:00.
    const TDateTime m = inici_ + 1 + deMinuts(minuts);
    const TDateTime f = fi_ + 1 + deMinuts(minuts);
    if (m < 1 && !MateixaDataHora(m, 1)) FixarData(dia_ - 1);
    else if (m >= 2 || MateixaDataHora(m, 2)) FixarData(dia_ + 1);
    FixarHora(QStringLiteral("I"), m);
    FixarHora(QStringLiteral("F"), f);
}

QStringList TQuaOpcHorDia::ComALlista() const {
    const int i = minutsDia(inici_), f = minutsDia(fi_);
    return {QStringLiteral("DATHOR=") + TextData(dia_), QString::asprintf("HORINI=%.2d%.2d", i / 60, i % 60),
            QString::asprintf("HORFIN=%.2d%.2d", f / 60, f % 60), QStringLiteral("INT1=%1").arg(int1_),
            QStringLiteral("INT2=%1").arg(int2_)};
}
