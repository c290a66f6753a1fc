/*
 * Relays each client connection to the server on a thread of its own, splitting both directions
 * into protocol packets so that it can tell which SQL statement goes by. One acceptor thread
 * starts the connection threads, and these ask the shared state, before a statement is sent on,
 * whether the armed trap fires. The public methods that arm a trap or refuse connections only
 * change that state. At the end a byte in a pipe wakes the threads, and the destructor joins them
 * before it closes what they use.
 */
#include "support/ReleServidor.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

namespace testdb {

namespace {

enum class Parany { Cap, PerdreResposta, TallarAbans };

const QRegularExpression kCommit(QStringLiteral("^\\s*(/\\*.*?\\*/\\s*)*COMMIT\\b"),
                                 QRegularExpression::CaseInsensitiveOption |
                                     QRegularExpression::DotMatchesEverythingOption);
const QRegularExpression kFi(QStringLiteral("^\\s*(COMMIT|ROLLBACK)\\b"), QRegularExpression::CaseInsensitiveOption);

// send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL turns a
// closed peer into a false return, where SIGPIPE would by default end the test program.
bool EnviarTot(int fd, const char* dades, qsizetype n) {
    while (n > 0) {
        const ssize_t e = ::send(fd, dades, size_t(n), MSG_NOSIGNAL);
        if (e <= 0) return false;
        dades += e;
        n -= e;
    }
    return true;
}

// The complete packets at the front of a buffer: 3 bytes of length, 1 of
// sequence, the payload.
struct Paquet {
    QByteArray cru;
    int seq;
    QByteArray dades;
};
QList<Paquet> Paquets(QByteArray& buffer) {
    QList<Paquet> paquets;
    for (;;) {
        if (buffer.size() < 4) break;
        const auto* b = reinterpret_cast<const unsigned char*>(buffer.constData());
        // The length is little-endian: bytes 5, 1, 0 give 5 + 256 = 261, a packet of 265 bytes
        // with its header. One that is not yet whole stays in the buffer for the next recv.
        const qsizetype n = b[0] | (b[1] << 8) | (b[2] << 16);
        if (buffer.size() < 4 + n) break;
        paquets.append({buffer.left(4 + n), int(b[3]), buffer.mid(4, n)});
        buffer.remove(0, 4 + n);
    }
    return paquets;
}

}  // namespace

// State shared by the threads, which hold plain pointers to it and so must be joined before it
// goes. The ports and descriptors are set before the acceptor starts, the two flags read without
// the lock are atomic, and the mutex guards the trap's fields and fils.
struct ReleServidor::Estat {
    int portServidor = 0;
    int escolta = -1;
    int port = 0;
    int despertar[2] = {-1, -1};  // written once to stop every thread
    std::atomic<bool> aturat{false};
    std::atomic<bool> bloquejat{false};

    std::mutex mutex;
    Parany parany = Parany::Cap;
    QRegularExpression patro;
    bool disparat = false;
    bool bloquejarDespres = false;  // the server goes out of reach once the trap fires
    std::list<std::thread> fils;

    // Takes the trap for a statement of a connection (with the statements
    // of its transaction so far); Cap when none fires.
    Parany Disparar(const QString& sql, const QStringList& transaccio) {
        // Matching and disarming happen under one lock, so two connections cannot both fire the
        // same trap.
        std::lock_guard<std::mutex> l(mutex);
        if (parany == Parany::TallarAbans && patro.match(sql).hasMatch()) {
            parany = Parany::Cap;
            disparat = true;
            return Parany::TallarAbans;
        }
        if (parany == Parany::PerdreResposta && kCommit.match(sql).hasMatch()) {
            for (const QString& s : transaccio)
                if (patro.match(s).hasMatch()) {
                    parany = Parany::Cap;
                    disparat = true;
                    // Set before the COMMIT is sent on, so a program that reconnects after losing
                    // the answer is already refused.
                    if (bloquejarDespres) bloquejat = true;
                    return Parany::PerdreResposta;
                }
        }
        return Parany::Cap;
    }

    // Serves one connection until a side closes, a send fails, a trap ends it or the relay stops.
    // It owns the client socket and closes it on every way out.
    void Connexio(int client) {
        int servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in adr{};
        adr.sin_family = AF_INET;
        adr.sin_port = htons(quint16(portServidor));
        adr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (servidor < 0 || ::connect(servidor, reinterpret_cast<sockaddr*>(&adr), sizeof adr) != 0) {
            if (servidor >= 0) ::close(servidor);
            ::close(client);
            return;
        }
        QByteArray deClient, deServidor;
        QStringList transaccio;                 // statements since the last COMMIT or ROLLBACK
        QStringList preparacions;               // prepared texts waiting for their ids
        QHash<quint32, QString> preparades;     // statement id -> text
        QString darreraPreparada;
        bool perdreResposta = false;
        char b[65536];
        for (;;) {
            pollfd fds[3] = {{client, POLLIN, 0}, {servidor, POLLIN, 0}, {despertar[0], POLLIN, 0}};
            if (::poll(fds, 3, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            // The wake-up byte is never read, so the pipe stays readable for the other threads
            // too.
            if (fds[2].revents) break;
            if (fds[1].revents) {
                const ssize_t n = ::recv(servidor, b, sizeof b, 0);
                if (n <= 0) break;
                // The answer to the COMMIT: the server has committed, and the
                // program never hears it.
                if (perdreResposta) break;
                deServidor.append(b, n);
                for (const Paquet& p : Paquets(deServidor)) {
                    // Answers to prepares are paired with their texts in the order sent. An
                    // accepted one brings its id in bytes 1 to 4; a refused one must drop its
                    // text, or the next id would get the wrong statement.
                    if (!preparacions.isEmpty() && p.seq == 1 && !p.dades.isEmpty()) {
                        if (quint8(p.dades[0]) == 0x00 && p.dades.size() == 12) {
                            quint32 id;
                            memcpy(&id, p.dades.constData() + 1, 4);
                            preparades.insert(id, preparacions.takeFirst());
                        } else if (quint8(p.dades[0]) == 0xff) {
                            preparacions.removeFirst();
                        }
                    }
                    if (!EnviarTot(client, p.cru.constData(), p.cru.size())) goto fi;
                }
            }
            if (fds[0].revents) {
                const ssize_t n = ::recv(client, b, sizeof b, 0);
                if (n <= 0) break;
                deClient.append(b, n);
                for (const Paquet& p : Paquets(deClient)) {
                    QString sql;
                    bool sentencia = false;
                    // Sequence 0 starts a command; packets with another number, such as the login
                    // reply, are only passed on.
                    if (p.seq == 0 && !p.dades.isEmpty()) {
                        const quint8 ordre = quint8(p.dades[0]);
                        if (ordre == 0x03) {
                            sql = QString::fromUtf8(p.dades.mid(1));
                            sentencia = true;
                        } else if (ordre == 0x16) {
                            darreraPreparada = QString::fromUtf8(p.dades.mid(1));
                            preparacions << darreraPreparada;
                        } else if (ordre == 0x17 && p.dades.size() >= 5) {
                            quint32 id;
                            memcpy(&id, p.dades.constData() + 1, 4);
                            // With this id a MariaDB client executes the statement it prepared
                            // last, without naming the real id. An unknown id gives an empty text.
                            sql = id == 0xffffffffu ? darreraPreparada : preparades.value(id);
                            sentencia = true;
                        }
                    }
                    if (sentencia) {
                        // Asked before the packet is sent and before the list changes: for an
                        // UPDATE and then a COMMIT, the COMMIT is judged with the UPDATE still in
                        // the list.
                        const Parany parany = Disparar(sql, transaccio);
                        if (parany == Parany::TallarAbans) goto fi;
                        if (parany == Parany::PerdreResposta) perdreResposta = true;
                        if (kFi.match(sql).hasMatch())
                            transaccio.clear();
                        else
                            transaccio << sql;
                    }
                    if (!EnviarTot(servidor, p.cru.constData(), p.cru.size())) goto fi;
                    // Nothing after the COMMIT goes on: only its answer is awaited.
                    if (perdreResposta) break;
                }
            }
        }
    fi:
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(servidor, SHUT_RDWR);
        ::close(client);
        ::close(servidor);
    }

    void Acceptar() {
        for (;;) {
            pollfd fds[2] = {{escolta, POLLIN, 0}, {despertar[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents || aturat) return;
            const int client = ::accept4(escolta, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (bloquejat) {
                ::close(client);
                continue;
            }
            std::lock_guard<std::mutex> l(mutex);
            fils.emplace_back([this, client] { Connexio(client); });
        }
    }
};

// On a failure port stays 0 and no thread starts, which is what ok() reports. Binding to port 0
// lets the system pick a free one, read back with getsockname.
ReleServidor::ReleServidor(int portServidor) : estat_(std::make_shared<Estat>()) {
    Estat& e = *estat_;
    e.portServidor = portServidor;
    if (::pipe2(e.despertar, O_CLOEXEC) != 0) return;
    e.escolta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adr{};
    adr.sin_family = AF_INET;
    adr.sin_port = 0;
    adr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t mida = sizeof adr;
    if (e.escolta < 0 || ::bind(e.escolta, reinterpret_cast<sockaddr*>(&adr), sizeof adr) != 0 ||
        ::listen(e.escolta, 64) != 0 || ::getsockname(e.escolta, reinterpret_cast<sockaddr*>(&adr), &mida) != 0)
        return;
    e.port = ntohs(adr.sin_port);
    std::lock_guard<std::mutex> l(e.mutex);
    e.fils.emplace_back([&e] { e.Acceptar(); });
}

ReleServidor::~ReleServidor() {
    Estat& e = *estat_;
    e.aturat = true;
    if (e.despertar[1] >= 0) {
        const char c = 0;
        (void)!::write(e.despertar[1], &c, 1);
    }
    // The acceptor adds no thread once it has seen the stop.
    for (;;) {
        std::thread fil;
        {
            // The thread is taken out under the lock but joined outside it, because the acceptor
            // may be waiting for this mutex to add a connection. The acceptor is first in the
            // list, so after its join no more are added.
            std::lock_guard<std::mutex> l(e.mutex);
            if (e.fils.empty()) break;
            fil = std::move(e.fils.front());
            e.fils.pop_front();
        }
        if (fil.joinable()) fil.join();
    }
    if (e.escolta >= 0) ::close(e.escolta);
    for (int fd : e.despertar)
        if (fd >= 0) ::close(fd);
}

bool ReleServidor::ok() const { return estat_->port > 0; }
int ReleServidor::port() const { return estat_->port; }

// Replaces a trap still armed. Statements already sent in an open transaction count too, since a
// connection keeps its list whether or not a trap is set.
void ReleServidor::PerdreResposta(const QString& patro, bool bloquejar) {
    std::lock_guard<std::mutex> l(estat_->mutex);
    estat_->parany = Parany::PerdreResposta;
    estat_->bloquejarDespres = bloquejar;
    estat_->patro = QRegularExpression(patro, QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    estat_->disparat = false;
}

// A prepared statement is tested when it is executed, so its preparation still reaches the server.
void ReleServidor::TallarAbans(const QString& patro) {
    std::lock_guard<std::mutex> l(estat_->mutex);
    estat_->parany = Parany::TallarAbans;
    estat_->patro = QRegularExpression(patro, QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    estat_->disparat = false;
}

// Turns true when the statement is read from the program, so a COMMIT whose answer will be lost
// may not have reached the server yet.
bool ReleServidor::disparat() const {
    std::lock_guard<std::mutex> l(estat_->mutex);
    return estat_->disparat;
}

// Only the acceptor reads this flag, so connections already open go on.
void ReleServidor::Bloquejar(bool bloquejar) { estat_->bloquejat = bloquejar; }

}  // namespace testdb
