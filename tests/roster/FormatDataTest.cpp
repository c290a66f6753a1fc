#include "roster/FormatData.h"
#include "support/ZonaHoraria.h"

#include <QByteArray>
#include <ctime>
#include <gtest/gtest.h>

namespace {

using testdb::ZonaHoraria;

struct CasZona {
    const char* zona;
    QDate data;
    QTime hora;
    const char* text;
};

// Date-times that the local clock skips when summer time starts are still
// real values of the roster tables: they are written and read back unchanged.
TEST(FormatData, DateTimesSkippedBySummerTimeKeepTheirText) {
    const CasZona casos[] = {
        {"Europe/Madrid", QDate(2026, 3, 29), QTime(2, 30), "29/03/2026 02:30:00"},
        {"America/Sao_Paulo", QDate(2018, 11, 4), QTime(0, 0), "04/11/2018 00:00:00"},
        {"UTC", QDate(2026, 3, 29), QTime(2, 30, 15), "29/03/2026 02:30:15"},
    };
    for (const CasZona& c : casos) {
        const ZonaHoraria zona(c.zona);
        const TDateTime x = DataHora(c.data, c.hora);
        EXPECT_EQ(TextDataHora(x), QLatin1String(c.text)) << c.zona;
        EXPECT_EQ(LlegirDataHora(TextDataHora(x)), std::optional<TDateTime>(x)) << c.zona;
        EXPECT_EQ(TextData(x), QLatin1String(c.text).left(10)) << c.zona;
    }
}

}  // namespace
