#pragma once
// A watch over the run's session on a MySQL/MariaDB server while a statement
// of it may wait there, on the server, for another connection's lock longer
// than a moment (a COMMIT behind a backup's global read lock; on a server
// that undoes the whole transaction when a row's wait runs out, each
// statement of a phase behind a row): the run's own thread is inside the
// driver's call meanwhile and can say nothing. From a thread and a
// connection of its own it asks the server, a few times a second, whether
// the session waits for a lock (its state, "Waiting for ... lock"; for a
// row, the server's list of transactions, which a user with the PROCESS
// right may read), takes the time waited from the run's bound (AnotarEspera)
// and says the wait once it has lasted a moment (DirEsperaVigilada). It
// opens its connection only when it first has something to watch, and asks
// nothing while there is nothing to watch; where it cannot ask, nothing is
// said.

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

class TConnexioBD;

namespace ombrelix {

class TVigiaEspera {
public:
    // What may wait on the server: none, a row, a table or the whole server
    // (a metadata lock), or both.
    enum Que : int { Res = 0, Files = 1, Taules = 2 };

    // Over the session of the connection as it is now (MySQL/MariaDB).
    explicit TVigiaEspera(TConnexioBD* connexio);
    ~TVigiaEspera();
    TVigiaEspera(const TVigiaEspera&) = delete;
    TVigiaEspera& operator=(const TVigiaEspera&) = delete;

    // What to watch from now on (a combination of Que); a wait watched
    // before is over.
    void Vigilar(int que);

private:
    void Fil();

    QString nomConnexio_;  // the run's connection, cloned by the thread
    qint64 sessio_ = -1;
    QString que_;           // what the run says it waits for

    std::mutex mutex_;
    std::condition_variable canvi_;
    int vigilar_ = Res;
    quint64 generacio_ = 0;  // one more at each Vigilar
    bool aturar_ = false;
    std::thread fil_;
};

}  // namespace ombrelix
