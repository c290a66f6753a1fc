#pragma once
// The roster tables of the assignment model on top of the roster test
// database: rotations and cycle assignments, with fixture helpers for their
// rows, and a model built in memory over the shifts of the database.

#include "BdRoster.h"

#include "data/Lit.h"
#include "roster/Calendari.h"
#include "roster/QuaAssig.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <memory>

inline int dia(int a, int m, int d) { return int(DataHora(QDate(a, m, d))); }

// One stored multiple assignment.
struct FilaAssig {
    int id = 0;
    int rotacio = 0;
    QString inici;           // "yyyy-mm-dd"
    QString fi;              // empty: no fixed end
    int pri = 0;
    int dsp = 0;
    QList<QPair<int, int>> agents;  // target, displacement
    QList<QPair<int, int>> grups;
    int ina = 0, uni = 0, calendari = 0, bui = 0, acu = 0;
    int dir = 0;  // 1: the one-day row of a direct edit of a roster cell
    QString regMod = QStringLiteral("2024-01-01 00:00:00");
    QString estat = QStringLiteral("A");
    QString nom;  // the record's name; empty: "A" and the id
};

class ProvaModel : public ProvaRoster {
protected:
    void SetUp() override;

    void classe(int id, int idf);
    void torn(int id, const QString& alt, int classeId = 0, int ordre = 0);
    // Stored rotation of a cycle text over items; its duration is the text's day count.
    void rotacio(int id, const QString& text, const QList<int>& items, int modul = ModulTorns);
    void assignacio(const FilaAssig& f);
    void agent(int id, const QString& codi);
    void vincleAtr(int tipus, int origen, int desti, int atr);
    // Shifts 301..306, their class 201 (TclIdf 3) for 304..306.
    void tornsBasics();
    std::unique_ptr<TLlistaTorns> carregarTorns();

    TLit lit_{2};
    std::unique_ptr<TLlistaCalendaris> calendarisTorns_;
};

// Rotations, calendars and assignments of one module held in memory, over
// a shift list.
struct ModelMemoria {
    explicit ModelMemoria(const TLlistaTorns* torns);
    TRotacio* rotacio(int id, const QString& text, const QList<int>& items);
    TCalendari* calendari(int id, const QStringList& opcions, const QList<int>& dies = {});
    TCicleAssig* assignacio(int objectiu, int rotacio, int inici, int fi, int pri = 0, int dsp = 0, int tipus = 0);

    const TLlistaTorns* torns;
    TLlistaCalendaris calendaris{nullptr, nullptr};
    TCiclesModuls cicles;
    std::unique_ptr<TQuaAssig> assig;
    int seguentId = 1;
};

// "301+302,-,303": the items of each day, "-" for a day without.
QString textDies(const TDiesTorns& dies);
