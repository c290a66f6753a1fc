#pragma once
// The caption of the card's tab that holds a page.

class TReg;

// The tab of the page takes the text of the literal; a literal of 0 or less,
// or a page outside a card, changes nothing.
void PosarTitolPestanya(const TReg& pagina, int literal);
