#pragma once
// Records the update tool's record and link routines fill: one link type
// read from xfi together with the links of one record.

#include <QString>
#include <vector>

namespace ombrelix {

// One link of a record, own or inherited from an ancestor.
struct TEntradaVincle {
    int XnoId = 0;
    int proper = 0;    // the record whose links were read
    int llunya = 0;    // the other end of the link
    int XnoOrd = 0;    // inherited entries get consecutive numbers after the own links
    int atribut = 0;   // XnoAtr; -1 or -2 for an entry from an ancestor whose link has 1 or 2
};

// A link type of xfi and the links of one record.
struct DefRelacio {
    int XfiId = 0;
    int XfiOtn = 0;
    int XfiOst = 0;    // origin module
    int XfiDtn = 0;
    int XfiDst = 0;    // destination module
    int XfiOrd = 0;
    QString XfiCla;    // class name
    QString XfiCon;
    int XfiSel = 0;
    int XfiNum = 0;
    int XfiInv = 0;
    int XfiHer = 0;    // 1: links are inherited from the record's ancestors
    int XfiRev = 0;    // non-zero: the record is the destination of the links
    bool llegida = false;             // the type was found in xfi
    std::vector<TEntradaVincle> vincles;
    unsigned char flag = 0;
};

// An element of the record tree as the script commands hold it: its record
// id, its parent and whether that parent is already known (flag 1).
struct TElementArbre {
    int id = 0;
    int pare = 0;
    int flag = 0;
};

}  // namespace ombrelix
