/*
 * Fills the grid of calendar links and decides which calendars may be linked. The base page builds
 * the grid and this one adds titles, widths and names, while RebuigVincle answers with the text of
 * a refusal, or an empty string to accept.
 */
#include "pages/RegVinclesCal01.h"

#include "controls/Graella.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/VinclesRelacio.h"
#include "roster/Calendari.h"
#include "roster/Grups.h"

namespace {
constexpr int LitVincle = 6001;
constexpr int LitCodi = 34001;
constexpr int LitNom = 9014;
constexpr int LitJaVinculat = 30311;
constexpr int LitInclouAquest = 30310;
}  // namespace

void TRegVinclesCal01::ConstruirGraella() {
    TRegVincles01::ConstruirGraella();
    Graella->setColumnCount(NombreColumnes);
    for (int c : {ColId, ColCodi, ColDescripcio}) Graella->setCell(c, 0, QString());
    // Tags the column with its own number, by which OmplirColumnesVincle later asks ColumnaObjecte
    // for its place.
    Graella->setObjecte(ColDescripcio, 0, ColDescripcio);
    const QStringList titols = {TextLiteral(LitVincle), TextLiteral(LitCodi), TextLiteral(LitNom)};
    OmplirFilaNova(VincleInclos, titols);
    OmplirFilaNova(VincleExclos, titols);
    // Runs after the titles are written, so their width counts too.
    for (int c = 0; c < Graella->columnCount(); ++c) {
        Graella->autoSizeCol(c);
        if (Graella->columnWidth(c) < AmpladaMinima) Graella->setColumnWidth(c, AmpladaMinima);
    }
}

void TRegVinclesCal01::OmplirColumnesVincle(const DefRelacio&, const DescripcioRelacio&, int idVinculat, int,
                                            int fila) {
    const TGrups* grups = marc().grups;
    const TCalendari* c = grups ? grups->Calendari(idVinculat) : nullptr;
    const int col = ColumnaObjecte(ColDescripcio);
    if (c && col >= 0) Graella->setCell(col, fila, c->Nom);
}

QString TRegVinclesCal01::RebuigVincle(int clau, int idVinculat) {
    int altra = 0;
    if (clau == VincleInclos) altra = VincleExclos;
    else if (clau == VincleExclos) altra = VincleInclos;
    else return {};
    if (const TReg* p = Principal())
        if (p->LlistaVincles(altra).contains(idVinculat)) return TextLiteral(LitJaVinculat);
    // A calendar not yet saved has no identifier, so no other calendar can include it and the loop
    // check is skipped.
    const int propi = Element ? Element->RegId : 0;
    if (propi > 0) {
        if (idVinculat == propi) return TextLiteral(LitInclouAquest);
        const TGrups* grups = marc().grups;
        const TCalendari* candidat = grups ? grups->Calendari(idVinculat) : nullptr;
        // Prevents a loop: if calendar 8 already leads to calendar 5, linking 8 into 5 would make
        // 5 depend on itself.
        if (candidat && candidat->IncloCalendari(propi)) return TextLiteral(LitInclouAquest);
    }
    return {};
}

TChildForm* CrearRegVinclesCal01(TFormSheet*) {
    auto* p = new TRegVinclesCal01;
    p->FormCreate();
    return p;
}
