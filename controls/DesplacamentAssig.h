#pragma once
// The displacement of a cycle assignment as the user types it, in a field
// or in a target's cell, on the assignment's card and on the roster's
// assignment tab alike: one bound and one word for all of them. A
// displacement is counted in its unit (days, or whole weeks) and its
// magnitude is at most the rotation's length - 1 days. What is typed is
// judged when its edit ends; a bound the program changes (another rotation
// or unit chosen) puts a displacement beyond it back to 0 instead. A
// displacement stored beyond the bound (its rotation was shortened since)
// is shown and kept whole, as the roster model applies it, until the user
// changes it or its rotation.

#include <QString>
#include <optional>

// The limit of a displacement in its unit: the largest magnitude in days
// (the rotation's length - 1), or the whole weeks within it.
int LimitDesplacamentUnitat(int maximDies, bool setmanes);
// A displacement of the given magnitude in its unit is taken when within the
// limit; beyond it, the user is told as AvisarDesplacamentFora does.
bool DesplacamentDinsLimit(int valor, int limit, const QString& unitat);
// A displacement typed, in its unit, is taken when it is a whole number
// whose magnitude is within the limit; an empty text stands for 0.
bool DesplacamentAdmes(const QString& text, int limit);
// What the user is told of a displacement beyond the limit (literal 700370:
// from -limit to limit, in the unit named).
QString TextDesplacamentFora(int limit, const QString& unitat);
// A displacement typed into a target's cell, in its unit: nothing typed
// stands for 0, as in the common field; a text that is no number (a lone
// "-") is refused as a value beyond the limit is (AvisarDesplacamentFora),
// and the answer is none: the cell keeps what it held. Whether the number
// is within the limit is the caller's to judge.
std::optional<int> DesplacamentCella(const QString& text, int limit, const QString& unitat);
// A displacement typed beyond the limit is refused: the user is told
// (TextDesplacamentFora) and a save that ended the edit stops
// (AturarDesament). The field or cell then gives back the displacement it
// held.
void AvisarDesplacamentFora(int limit, const QString& unitat);
