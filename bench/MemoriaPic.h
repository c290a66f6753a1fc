#pragma once
// The peak resident size of this process so far, in MB (getrusage), printed
// beside the roster benchmarks' figures.
#include <sys/resource.h>

namespace banc {

inline double PicResidentMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // kB on Linux
}

}  // namespace banc
