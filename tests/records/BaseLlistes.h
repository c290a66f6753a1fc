#pragma once
// The controls' database fixture with a few value lists of our own:
//  901000 closed ("F"), stores ids, shown by name, default 901002:
//         901001 Vermell/R, 901002 Verd/V, 901003 literal 24035/B
//  902000 free text ("L"), stores names, shown code + name, unsorted:
//         902001 Zeta/Z, 902002 Alfa/A
//  903000 typed text becomes an element ("I"), stores codes, shown by code,
//         default 903001: 903001 X/X, 903002 Nom/N
// and the list definitions reloaded.

#include "../controls/BaseControls.h"

#include <QStringList>

class ProvaLlistes : public ProvaControls {
protected:
    void SetUp() override;
    // Reloads the list definitions and dependencies after direct changes.
    void recarregarDefinicions();
};

#define MORV_PROVA_LLISTES(Fixture)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Bd, Fixture, testing::Values(int(BD_SQLITE), int(BD_MYSQL)), testdb::kindName)
