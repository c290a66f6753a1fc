#pragma once
// The width of a combo box's drop-down list, from its widest item.

class TComboBox;

// Sets and returns the width of the dropped-down list. When the given width
// is at least the combo's width, that width is set. Otherwise the items 0 to
// 300 (at most 301) are measured in the combo's font at normal weight: with
// element records (TComboElem objects), the widest alternative code and the
// widest name (an item without a record counts its text as a name), else the
// widest item text; the width is code + 8 + name + the scroll bar's width
// + 8. With records shown by code ("A", "S" or "C"), the combo's Tag becomes
// its list id + code width + 8, the offset at which names are drawn.
int ajustarAmpleCombo(TComboBox* combo, bool ambElements, int ample);
