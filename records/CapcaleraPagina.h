#pragma once
// The header of a record page: record id, type, number and creation texts,
// the amendment text and version buttons, the header icons and their
// layout, and the page state that follows the card's mode.

#include <QList>

class TDetallRegistre;
class TReg;

// Labels and icons shown for the page's mode (creation and state).
void MostrarCapcaleraMode(TReg& pagina);
// The base part of a record load (header, links, new-record clearing).
void CarregarCapcalera(TReg& pagina);
// Header and controls for the mode (see TReg::ActualitzarEstat).
void ActualitzarEstatPagina(TReg& pagina);
// The card's toolbar in default-values editing.
void AjustarBotonsValorsDefecte(TDetallRegistre& fitxa);
// Places the right-aligned header items.
void ColocarCapcalera(TReg& pagina);
// Shows the previous (or next) version of the record.
void CanviarVersio(TReg& pagina, bool anterior);
// The requirement records in force for the page's record.
QList<int> RequisitsVigents(TReg& pagina);
// Opens the requirement in force in a record card; several go to the
// record lists' dialog over their ids (module 3022).
void ObrirRequisits(TReg& pagina);
// The record lists' dialog of every record linked to the page's record.
void ObrirVinclesRegistre(TReg& pagina);
// The refresh after a save (see TReg::ActualitzarDespresDesar).
void RefrescarDespresDesar(TReg& pagina);
