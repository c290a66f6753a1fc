/*
 * Writes a small roster into the test database, row by row and link by link, and builds the TGrups
 * model over it with the date 15 March 2026. The shift and agent ids are constants of the class,
 * so a test can name them. Slots and classes are joined to a shift through vincle() links, not
 * through columns of its row.
 */
#include "QuadrantProva.h"

void ProvaQuadrant::slot(int torn, int id, const QString& inici, const QString& fi) {
    registre(id, ModulHoraris, inici + "-" + fi);
    exec({QString("INSERT INTO dethor (HorId,HorIni,HorFin) VALUES (%1,'1899-12-30 %2:00','1899-12-30 %3:00')")
              .arg(id)
              .arg(inici, fi)});
    vincle(VincleHorariTreball, torn, id, 1);
}

void ProvaQuadrant::mostra() {
    classe(201, 3);
    classe(202, 0);
    classe(203, 0);
    torn(M, "M", 202, 1);
    torn(T, "T", 202, 2);
    vincle(VincleTornClasse, T, 203, 1);
    vincle(VincleTornClasse, G1, 202, 1);
    vincle(VincleTornClasse, G2, 203, 1);
    torn(N, "N", 203, 3);
    torn(G1, "G1", 201, 4);
    torn(G2, "G2", 201, 5);
    // Minutes are set apart from the slots: M runs from 08:00 to 15:00, seven hours, yet counts
    // 480, and G1 has no slot at all.
    for (const auto& [id, minuts] : {std::pair{M, 480}, {T, 240}, {N, 480}, {G1, 480}, {G2, 240}})
        exec({QString("UPDATE dettor SET TorNmi=%1 WHERE TorId=%2").arg(minuts).arg(id)});
    slot(M, 411, "08:00", "15:00");
    slot(T, 412, "15:00", "19:00");
    slot(N, 413, "22:00", "06:00");
    rotacio(501, "0", {M});
    rotacio(502, "0.L", {N});
    rotacio(503, "0#1", {G1, G2});
    for (const auto& [agent, codi] : {std::pair{A1, "A1"}, {A2, "A2"}, {A3, "A3"}, {A4, "A4"}}) this->agent(agent, codi);
    int id = 601;
    for (const auto& [agent, rot] : {std::pair{A1, 501}, {A2, 502}, {A3, 503}}) {
        FilaAssig f;
        f.id = id++;
        f.rotacio = rot;
        f.inici = "2026-02-01";
        f.agents = {{agent, 0}};
        assignacio(f);
    }
}

std::unique_ptr<TGrups> ProvaQuadrant::model() {
    return std::make_unique<TGrups>(2, QString(), dia(2026, 3, 15), &lit_, servei_.get());
}
