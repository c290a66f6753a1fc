#pragma once
// Puts the roster window's frames and views in its hooks: the period frame,
// the totals, shifts, hours and summary views, the options and assignment
// frames and the agent's record card; and gives the analysis views their
// period frame. The program calls it once at start-up.

void InstalarVistesQuadrant();
