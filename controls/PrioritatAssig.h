#pragma once
// The priority of an assignment as the user types it into an edit beside
// its arrows, on the assignment's card and on the roster's assignment tab
// alike: one rule for both. A priority is a whole number from 0 to a
// maximum. What is typed is corrected key by key: a text that is no whole
// number, or a negative one, becomes 0, and one above the maximum the
// maximum. A minus sign typed alone (any that EsSigneMenys takes) is a
// negative number on its way: it waits for the key that completes the
// number, which brings it to 0 (correcting the sign alone would turn a
// typed "-3" into 3); a lone minus sign left in the edit becomes 0. The
// arrow keys and the mouse wheel over the edit step the number as its
// arrows do.

#include <QString>
#include <optional>

class QAbstractSpinBox;
class QLineEdit;

// The highest priority that can be typed.
inline constexpr int PrioritatMaxima = 10;

// The priority a typed text gives (above). The priority a record was
// loaded with (carregada; none for a new record) stands as it is, beyond
// those bounds too (a direct edit of the roster takes the day's highest
// priority plus one).
QString PrioritatCorregida(const QString& text, int maxim = PrioritatMaxima, std::optional<int> carregada = std::nullopt);
// The text is a minus sign alone (blanks around it aside): a negative
// number being typed.
bool SigneMenysSol(const QString& text);
// The Up and Down keys pressed in the edit, and the mouse wheel turned over
// it, step its arrows (one step a key or a notch), as a click on them does,
// so that the step commits the value as theirs does; nothing while the edit
// is read-only or either of them is disabled.
void FletxesDesDeLEdicio(QLineEdit* edicio, QAbstractSpinBox* fletxes);
