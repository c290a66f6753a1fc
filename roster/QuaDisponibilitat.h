#pragma once
// Availability counters: for each date, how many agent-days of the
// effective-staffing cache fall on each shift, on each kind of shift and on
// no shift, split by group and position. Categories: 1 a shift of the total
// class, 2 any other shift the shift list holds, 3 the no-shift id. The
// totals view makes a new model for each refresh and has the cache fill it.

#include <QHash>
#include <QMap>
#include <memory>
#include <vector>

struct TEntradaDis {
    int categoria = 0;
    int torn = 0;  // 0 for category 3
    int grup = 0;
    int carrec = 0;
    int compte = 0;
};

struct TLiniaDis {
    int tipusId = 0;  // 1 a shift, 0 no shift
    int id = 0;
    int compte = 0;
    int minuts = 0;   // stays 0
};

class TQuaDisDatTip {
public:
    explicit TQuaDisDatTip(int categoria) : categoria_(categoria) {}
    int Categoria() const { return categoria_; }
    const std::vector<TLiniaDis>& Linies() const { return linies_; }
    TLiniaDis& Linia(int tipusId, int id);

private:
    int categoria_;
    std::vector<TLiniaDis> linies_;
};

class TQuaDisDat {
public:
    explicit TQuaDisDat(int dia) : dia_(dia) {}
    int Dia() const { return dia_; }
    const std::vector<TEntradaDis>& Entrades() const { return entrades_; }
    const TQuaDisDatTip* Categoria(int categoria) const;
    // One more agent-day (or `vegades` more) of a shift (0 with category 3)
    // under a group and position.
    void Comptar(int categoria, int torn, int grup, int carrec, int vegades = 1);

private:
    int dia_;
    std::vector<TEntradaDis> entrades_;
    QMap<int, TQuaDisDatTip> categories_;
};

class TQuaDis {
public:
    TQuaDisDat* Data(int dia) const { return perDia_.value(dia); }
    TQuaDisDat* AfegirData(int dia);
    int NombreDates() const { return int(dates_.size()); }
    // Sum of the date's counts whose category, shift, group and position
    // each equal the argument or the argument is 0.
    int Comptador(int dia, int categoria, int torn, int grup, int carrec) const;
    // In the date's lines of a category: all of them with id kind and id
    // both 0, else the line of that kind and id; counts, or minutes.
    int Comptador2(int dia, int categoria, int tipusId, int id, bool minuts) const;

private:
    std::vector<std::unique_ptr<TQuaDisDat>> dates_;
    QHash<int, TQuaDisDat*> perDia_;
};
