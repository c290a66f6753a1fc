// Change detection against the values kept at a load, and the fields
// flagged in multiple modification.

#include "data/Cmp.h"
#include "records/CanvisPagina.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks which differences between two sets of page values count as a change, and which fields get
// flagged in multiple modification. Camps holds the field definitions, and the index of a field
// there is its key in the values, streams and date pairs of TValorsPagina. The functions under
// test reach the definitions through the lookup that fn() returns.
struct Camps {
    std::vector<TCBas> defs;
    // Returns the position of the new field. Fields are only appended, so an index handed out
    // earlier stays valid.
    int afegir(int act, const char* t01 = "", const char* t02 = "") {
        TCBas c;
        c.CmpAct = act, c.CmpT01 = t01, c.CmpT02 = t02, c.CmpCol = "Col";
        defs.push_back(c);
        return int(defs.size()) - 1;
    }
    // The lookup captures this and returns pointers into the vector: the Camps object must outlive
    // it, and a later afegir may move the elements. An index out of range, such as the -1 of a
    // pair without a date control, gives null.
    TDefinicions fn() const {
        return [this](int i) -> const TCBas* { return i >= 0 && i < int(defs.size()) ? &defs[size_t(i)] : nullptr; };
    }
};

TEST(CanvisPagina, WhatCountsAsAChange) {
    Camps c;
    // An H hides a field in either option text here, T01 for amagat and T02 for horaAmagada, yet
    // the memo with "NHF" still counts as a change.
    const int text = c.afegir(0), amagat = c.afegir(0, "H"), memo = c.afegir(13, "NHF"), ric = c.afegir(15),
              data = c.afegir(2, "ColDax"), hora = c.afegir(2, "ColDax"), horaSola = c.afegir(2, "X"),
              horaAmagada = c.afegir(2, "X", "H");
    TValorsPagina ref;
    ref.valors = {{text, "a"}, {amagat, "h"}, {memo, "nota"}};
    ref.binaris = {{ric, "{rtf}"}};
    // Each pair holds value, code, date index and time index. Code 1 goes with a date, 2 with a
    // time and 3 with both.
    ref.datesHores = {{"20240101", 1, data, hora}, {"101500", 2, -1, horaSola}, {"080000", 2, -1, horaAmagada}};
    struct Cas {
        const char* nom;
        std::function<void(TValorsPagina&)> canvi;
        bool canviat;
    } casos[] = {
        {"nothing", [](TValorsPagina&) {}, false},
        {"a text", [&](TValorsPagina& v) { v.valors[text] = "b"; }, true},
        {"a hidden field", [&](TValorsPagina& v) { v.valors[amagat] = "x"; }, false},
        {"a memo note", [&](TValorsPagina& v) { v.valors[memo] = "nota llarga"; }, true},
        {"a stream", [&](TValorsPagina& v) { v.binaris[ric] = "{rtf2}"; }, true},
        {"a stream emptied", [&](TValorsPagina& v) { v.binaris.remove(ric); }, true},
        {"a date", [](TValorsPagina& v) { v.datesHores[0] = {"20240102", 1, v.datesHores[0].data, v.datesHores[0].hora}; }, true},
        {"the time of a date pair", [](TValorsPagina& v) { v.datesHores[0].valor = "20240101120000", v.datesHores[0].codi = 3; }, true},
        {"a time-only pair", [](TValorsPagina& v) { v.datesHores[1].valor = "111500"; }, true},
        {"a hidden time-only pair", [](TValorsPagina& v) { v.datesHores[2].valor = "090000"; }, false},
    };
    for (const auto& cas : casos) {
        // Each case alters a new copy of the reference, so one change cannot leak into the next
        // case.
        TValorsPagina act = ref;
        cas.canvi(act);
        EXPECT_EQ(HiHaCanvisCarregats(ref, act, c.fn()), cas.canviat) << cas.nom;
    }
    // Before any load every value that is not hidden counts.
    EXPECT_TRUE(HiHaCanvisCarregats({}, ref, c.fn()));
    TValorsPagina nomesAmagat;
    nomesAmagat.valors = {{amagat, "h"}};
    EXPECT_FALSE(HiHaCanvisCarregats({}, nomesAmagat, c.fn()));
}

TEST(CanvisPagina, FlaggedFieldsInMultipleModification) {
    Camps c;
    const int text = c.afegir(0), exclos = c.afegir(0, "E"), buit = c.afegir(0), chk = c.afegir(3), chkN = c.afegir(3),
              spin = c.afegir(14), spin0 = c.afegir(14), ric = c.afegir(15), ricE = c.afegir(16, "E"),
              data = c.afegir(2, "D"), hora = c.afegir(2, "D"), altre = c.afegir(99);
    TValorsPagina v;
    v.valors = {{text, "x"}, {exclos, "x"}, {buit, ""}, {chk, "S"}, {chkN, "N"}, {spin, "3"}, {spin0, "0"}, {altre, "z"}};
    v.binaris = {{ric, "abc"}, {ricE, "abc"}};
    v.datesHores = {{"101500", 2, data, hora}};
    // Left out are the E fields, the empty text, the check box at "N", the spin at "0" and the
    // unhandled kind 99. The pair has code 2, a time only, so hora is flagged and data is not.
    EXPECT_EQ(CalcularCampsMarcats(v, c.fn(), {}), (QList<int>{text, chk, spin, ric, hora}));
}

}  // namespace
