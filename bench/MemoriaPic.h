#pragma once
// The peak resident size of this process so far, in MB (getrusage), printed
// beside the roster benchmarks' figures; and the resident size now and its
// peak since the last reset (Linux), for the growth of one job.
#include <sys/resource.h>

#include <fstream>
#include <string>

namespace banc {

inline double PicResidentMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // kB on Linux
}

// A field of /proc/self/status in kB: "VmRSS:" now, "VmHWM:" the peak since
// the last ReiniciarPic.
inline double EstatKB(const char* camp) {
    std::ifstream status("/proc/self/status");
    std::string linia;
    while (std::getline(status, linia))
        if (linia.rfind(camp, 0) == 0) return std::stod(linia.substr(std::string(camp).size()));
    return 0;
}

// The peak resident size starts again from the resident size now.
inline void ReiniciarPic() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The peak resident growth from its making to Octets(), in bytes.
class CreixementResident {
public:
    CreixementResident() {
        ReiniciarPic();
        inici_ = EstatKB("VmRSS:");
    }
    double Octets() const { return (EstatKB("VmHWM:") - inici_) * 1024.0; }

private:
    double inici_ = 0;
};

}  // namespace banc
