#pragma once
// The program's common actions: a millisecond clock started when the program
// entry creates it, right after the main window; the record numbering lock
// measures with it how long another workstation has held the lock row.

#include <QtGlobal>

class TAccionsComuns {
public:
    TAccionsComuns();
    // Whole milliseconds since creation (monotonic).
    qint64 Milisegons() const;

private:
    qint64 inici_;
};

// The one instance of the run (created by the program entry); nullptr before.
TAccionsComuns* AccionsComuns();
void InstalarAccionsComuns(TAccionsComuns* accions);
