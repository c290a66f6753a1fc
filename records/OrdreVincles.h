#pragma once
// Order of the link entries of a record page.

#include <memory>
#include <vector>

struct DefVincle;

// Compares two entries by XnoOrd: negative, 0 or positive; a missing entry
// counts as equal to anything.
int CompararOrdreVincles(const DefVincle* a, const DefVincle* b);

// Sorts the entries by ascending XnoOrd when there is more than one; entries
// of equal XnoOrd keep their order.
void OrdenarLlista(std::vector<std::unique_ptr<DefVincle>>& vincles);

// Compares two items by identity (the order of their addresses).
int CompararIdentitat(const void* a, const void* b);
