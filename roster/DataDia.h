#pragma once
// A date held in 32 bits as its day number (the whole days of a TDateTime,
// as DataDe takes them): every day from the year 1 to 9999 and far beyond
// fits, and reads back exactly. It reads as a TDateTime; a date-time given
// to it loses its time of day. Values past the 32-bit range stop at its
// ends, and a value that is not a number holds day 0.

#include "common/DataHora.h"

#include <cstdint>
#include <limits>

class TDataDia {
public:
    constexpr TDataDia() = default;
    constexpr TDataDia(TDateTime x) : dia_(pacar(x)) {}
    constexpr operator TDateTime() const { return dia_; }
    constexpr std::int32_t Dia() const { return dia_; }

private:
    static constexpr std::int32_t pacar(TDateTime x) {
        constexpr auto minim = std::numeric_limits<std::int32_t>::min();
        constexpr auto maxim = std::numeric_limits<std::int32_t>::max();
        if (!(x == x)) return 0;
        if (x <= TDateTime(minim)) return minim;
        if (x >= TDateTime(maxim)) return maxim;
        return std::int32_t(x);  // towards zero, as DataDe
    }

    std::int32_t dia_ = 0;
};
