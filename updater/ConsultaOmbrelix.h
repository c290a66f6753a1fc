#pragma once
// How the update tool's query objects differ from the roster program's:
// SQLite inserts are plain inserts (an existing key fails instead of being
// replaced), there is no "T" statement kind and no column width check, a
// named parameter added twice keeps its first value, and a failing statement
// is written to the run log of the update run in progress (nowhere else).

namespace ombrelix {

// Installs the tool's query variant and its error sink; the previous ones
// come back when the returned guard is destroyed.
class TConsultesOmbrelix {
public:
    TConsultesOmbrelix();
    ~TConsultesOmbrelix();
    TConsultesOmbrelix(const TConsultesOmbrelix&) = delete;
    TConsultesOmbrelix& operator=(const TConsultesOmbrelix&) = delete;

private:
    struct Estat;
    Estat* estat_;
};

}  // namespace ombrelix
