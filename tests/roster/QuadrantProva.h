#pragma once
// A small roster in a real database, for the view options and the
// effective-staffing cache: shift classes, shifts with their slots and
// minutes, four agents and their assignments, and the roster model over it.

#include "ModelProva.h"

#include "roster/Grups.h"

#include <memory>

class ProvaQuadrant : public ProvaModel {
protected:
    // Classes 201 (the total class, TclIdf 3), 202 and 203. Shifts:
    //   311 M 08:00-15:00, class 202, 480 minutes
    //   312 T 15:00-19:00, classes 202 and 203, 240 minutes
    //   313 N 22:00-06:00, class 203, 480 minutes
    //   314 G1, total class and 202, 480 minutes
    //   315 G2, total class and 203, 240 minutes (after G1 in shift order)
    // Agents from 1 February 2026: 1001 (A1) M every day; 1002 (A2) N and a
    // free day in turn; 1003 (A3) G1 and G2 every day; 1004 (A4) nothing.
    void mostra();
    std::unique_ptr<TGrups> model();

    void slot(int torn, int id, const QString& inici, const QString& fi);

    static constexpr int M = 311, T = 312, N = 313, G1 = 314, G2 = 315;
    static constexpr int A1 = 1001, A2 = 1002, A3 = 1003, A4 = 1004;
};
