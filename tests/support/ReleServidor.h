#pragma once
// A relay between a program under test and the MariaDB test server, on a
// free loopback port of its own, that reads the MySQL protocol both ways and
// can do there what a network or a server that goes down does to a program
// run as a process (a program in the test's own process has
// ConfirmacioSenseResposta, support/SessioTallada.h):
//   - lose the answer to a COMMIT: the COMMIT reaches the server, which
//     commits, and its answer is not handed on: both sides are closed;
//   - cut the connection just before a statement: it never reaches the server;
//   - refuse new connections, as a server out of reach.
// A trap fires once, on any connection through the relay.

#include <QString>
#include <memory>

namespace testdb {

class ReleServidor {
public:
    // Relays to the server on 127.0.0.1 at that port; ok() says whether it
    // listens.
    explicit ReleServidor(int portServidor);
    // Closes every connection and stops.
    ~ReleServidor();
    ReleServidor(const ReleServidor&) = delete;
    ReleServidor& operator=(const ReleServidor&) = delete;

    bool ok() const;
    int port() const;

    // The next COMMIT of a transaction one of whose statements (COM_QUERY
    // text, or the text of a prepared statement it executed) matches the
    // pattern (case ignored, "." matching line ends too) goes to the server
    // and its answer is lost: both sides are closed once it comes. With
    // bloquejar, new connections are refused from then on (Bloquejar).
    void PerdreResposta(const QString& patro, bool bloquejar = false);
    // The next statement that matches the pattern is not sent: both sides
    // are closed instead.
    void TallarAbans(const QString& patro);
    // Whether the trap armed last has fired.
    bool disparat() const;
    // While on, a new connection is closed as soon as it is accepted.
    void Bloquejar(bool bloquejar);

private:
    struct Estat;
    std::shared_ptr<Estat> estat_;
};

}  // namespace testdb
