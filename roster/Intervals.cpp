/*
 * Tests a time of day against a slot and builds the slot's name.
 */
#include "roster/Intervals.h"

#include "roster/FormatData.h"

bool TInterval::Conte(TDateTime t) const {
    const TDateTime s = HoraDe(inici);
    TDateTime e = HoraDe(fi);
    // 22:00-06:00 gets its end at 30:00, so 05:00 is tested as 29:00 and lies inside.
    if (MateixaHora(e, s) || e < s) {
        e += 1;
        if (!MateixaHora(t, s) && t < s) t += 1;
    }
    // Keeps a time fractionally below the end, yet equal to it, outside.
    if (MateixaHora(t, e) && e > t) t += 1;
    return MateixaHora(t, s) || (s <= t && t < e);
}

QString TInterval::Nom(const QString& abreviatura) const {
    const QString format = QStringLiteral("HH:mm");
    const QString hores = aQTime(inici).toString(format) + QLatin1Char('-') + aQTime(fi).toString(format);
    const QString a = abreviatura.trimmed();
    return a.isEmpty() ? hores : a + QLatin1Char(' ') + hores;
}
