#pragma once
// The database server's clock and the program's current date-time.
//
// The server is read at most once a minute; in between, the time is the
// local clock moved by the difference that the last server read found, so
// "now" keeps moving between reads. Access and SQLite have no server clock:
// there the local clock is the time.

#include "common/DataHora.h"

#include <functional>

class TConnexioBD;
class TContextMarc;

// One server clock: the local clock moved by the difference between the
// server and the local time that its last server read found. It reads the
// server again when 60 seconds or more have passed since that read (or it
// was never read); a failed read, Access and SQLite give the local clock.
// The program's clock (DataHoraServidor) is one; the record service keeps
// its own.
class TRellotgeServidor {
public:
    TDateTime Ara(TConnexioBD* connexio);
    void Oblidar();

private:
    TDateTime lectura_ = 0;  // local time of the last server read (0: never)
    TDateTime desfas_ = 0;   // server time minus local time at that read
};

// The server's current date-time (on the connection, or the context's main
// one). Reads the server when 60 seconds or more have passed since its last
// read (or it was never read); a failed read gives the local clock. Every
// call also sets the program's current date-time to the result.
TDateTime DataHoraServidor(TConnexioBD* connexio = nullptr);
// The same on a given context (its clock and current date-time).
TDateTime DataHoraServidor(TContextMarc& context, TConnexioBD* connexio);

// The program's current date-time: the local time at start-up, then the
// result of the last DataHoraServidor call.
TDateTime DataHoraActual();

// Forgets the last server read, so that the next call reads the server.
void OblidarLecturaServidor();

// The local clock the server clock counts with (tests give their own;
// empty: the system clock).
void EstablirRellotgeLocal(std::function<TDateTime()> rellotge);
