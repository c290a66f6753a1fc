#pragma once
// The edit buffer of a roster grid: for each agent and day, the shifts placed
// there by clicks since the grid opened. With the grid's double-shift box
// set, a second click adds a shift to the day instead of replacing it, as
// long as every shift of the day may share it (the class with fixed
// identifier 3). The grid compares a day's buffered shifts with the
// effective ones and saves a one-day assignment when they differ.

#include "data/Transaccio.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

// What a grid tells the user when a day's shifts set directly were not
// stored: the day is left as it was.
inline constexpr int LiteralAssignacioNoDesada = 37931;

class TCicleAssigMul;
class TGrups;
class TLlistaTorns;

class TQuaAsgAgeDia {
public:
    TQuaAsgAgeDia(int torn, const TLlistaTorns* torns, int dia) : torn_(torn), dia_(dia), llista_(torns) {}

    // Places a shift the shift list holds: the day's shifts are emptied first
    // unless adding a total-class shift to total-class shifts; the shift is
    // appended when not there yet, and the day kept in shift order.
    void AfegirTorn(int torn, bool afegir);

    int TornInicial() const { return torn_; }
    int Dia() const { return dia_; }
    const QList<int>& Torns() const { return torns_; }

private:
    int torn_;
    int dia_;
    QList<int> torns_;
    const TLlistaTorns* llista_;
};

class TQuaAsgAge {
public:
    TQuaAsgAge(int agent, const TLlistaTorns* torns) : agent_(agent), llista_(torns) {}

    TQuaAsgAgeDia* NouDia(int torn, int dia);
    TQuaAsgAgeDia* Dia(int dia) const { return perDia_.value(dia); }
    // The day's shifts when it holds any; nullptr otherwise.
    const QList<int>* TornsDia(int dia) const;
    void AfegirTorn(int torn, int dia, bool afegir);

    int Agent() const { return agent_; }

private:
    int agent_;
    std::vector<std::unique_ptr<TQuaAsgAgeDia>> dies_;
    QHash<int, TQuaAsgAgeDia*> perDia_;  // the first entry of each day
    const TLlistaTorns* llista_;
};

class TQuaAsg {
public:
    explicit TQuaAsg(const TLlistaTorns* torns) : llista_(torns) {}

    TQuaAsgAge* NouAgent(int agent);
    TQuaAsgAge* Agent(int agent) const { return perAgent_.value(agent); }
    const QList<int>* TornsDia(int agent, int dia) const;
    void AfegirTorn(int torn, int agent, bool afegir, int dia);
    // A click that puts a shift on a cell. With the double-shift box set, a
    // day without buffered shifts is first seeded with its effective shifts,
    // each added; then the shift is added (box set) or replaces the day's
    // shifts (box clear). Answers the day's buffered shifts.
    QList<int> Clicar(int torn, int agent, int dia, bool doble, const QList<int>& efectius);
    // The day's buffered shifts differ from the effective ones (as sets; the
    // no-shift id counts as nothing). False when the day holds none.
    bool Canviat(int agent, int dia, const QList<int>& efectius) const;
    // Makes the day's buffered shifts real: the automatic one-day rotation
    // of that shift set (found, or created and saved), a one-day assignment
    // of it for the target (kind 0 an agent, 1 a group) on that day, and the
    // model's last-change stamp. Answers the new assignment; nullptr when the
    // day holds no shift or a save failed (nothing is stamped then).
    TCicleAssigMul* Desar(TGrups& grups, int agent, int dia, int tipus = 0) const;
    // Desar as one change of its own on the model's connection, with the
    // numbering turn; the answer is how it ended. When the change does not
    // stand, the rotation made for it and the assignment leave the model
    // again; the buffer is left as it is. Not stored, the user is told that
    // the day is left as it was. When its COMMIT gets no reply it may stand
    // (the commit path has told the user): once the connection is open again
    // the roster model in use reads the rotation and the assignment back,
    // rellegit runs (the caller shows what is stored), and the user is told
    // as above when it was not stored after all.
    TResultatCanvi DesarCanvi(TGrups& grups, int agent, int dia, int tipus = 0,
                              std::function<void()> rellegit = {}) const;

private:
    std::vector<std::unique_ptr<TQuaAsgAge>> agents_;
    QHash<int, TQuaAsgAge*> perAgent_;  // the first entry of each agent
    const TLlistaTorns* llista_;
};
