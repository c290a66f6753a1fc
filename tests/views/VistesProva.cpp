/*
 * Extends the roster sample with agents, shifts and colours, then builds the analysis views'
 * environment over it. SetUp writes its rows first and calls carregar() last, because the model is
 * built from them; a case that changes rows calls carregar() again. The model comes first, then
 * the cache, period and options, and they are released backwards.
 */
#include "VistesProva.h"

#include "roster/FormatData.h"

#include <QDir>

void ProvaVistes::SetUp() {
    ProvaQuadrant::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Half a day past the date: noon on 15 March.
    EstablirAra(dia(2026, 3, 15) + 0.5);
    mostra();
    torn(G3, "G3", 201, 6);
    torn(E1, "E1", 0, 7);
    torn(E2, "E2", 0, 8);
    exec({QString("UPDATE dettor SET TorIdf=1 WHERE TorId=%1").arg(E1),
          QString("UPDATE dettor SET TorIdf=2 WHERE TorId=%1").arg(E2)});
    for (const auto& [id, color] : {std::pair{M, 0x80FF80}, {T, 0x80FFFF}, {N, 0xFFA0A0}, {G1, 0x40C0FF}, {G2, 0xFF80FF},
                                    {G3, 0xC0C0C0}, {E1, 0x8080FF}, {E2, 0xFFFF80}})
        exec({QString("UPDATE dettor SET TorCol=%1 WHERE TorId=%2").arg(color).arg(id)});
    for (const auto& [id, color] : {std::pair{201, 0xE0E0FF}, {202, 0xD0FFD0}, {203, 0xFFE0D0}})
        exec({QString("UPDATE dettcl SET TclCol=%1 WHERE TclId=%2").arg(color).arg(id)});
    for (const auto& [agent, codi] : {std::pair{A5, "A5"}, {A6, "A6"}, {A7, "A7"}}) this->agent(agent, codi);
    exec({QString("UPDATE detage SET AgeIna=1, AgeDix=1, AgeDin='2026-03-01 00:00:00' WHERE AgeId=%1").arg(A5)});
    // Assignment ids run on from here: A5 gets 701, A6 702 and A7 703, each on rotation 501.
    int id = 701;
    for (const auto& [agent, inici] : {std::pair{A5, "2026-02-01"}, {A6, "2026-02-10"}, {A7, "2026-02-10"}}) {
        FilaAssig f;
        f.id = id++;
        f.rotacio = 501;
        f.inici = inici;
        f.agents = {{agent, 0}};
        assignacio(f);
    }
    carregar();
}

void ProvaVistes::TearDown() {
    opcions_.reset();
    periode_.reset();
    cache_.reset();
    grups_.reset();
    EstablirAra(0);
    ProvaQuadrant::TearDown();
}

void ProvaVistes::carregar() {
    opcions_.reset();
    periode_.reset();
    cache_.reset();
    // Replaced only now that the cache, period and options built on the old model are gone.
    grups_ = model();
    cache_ = std::make_unique<TQuaEfectius>(grups_.get());
    const QStringList mar{"DATINI=01/03/2026", "DATFIN=31/03/2026"};
    periode_ = std::make_unique<TQuaOpcDat>(servei_.get(), &mar, grups_->Calendaris(), dia(2026, 3, 15));
    opcions_ = std::make_unique<TQuaOpcions>(periode_.get(), nullptr, grups_.get());
    // Holds plain pointers to the objects just made, so it is filled afresh whenever they are
    // replaced.
    entorn_ = TEntornVistes();
    entorn_.model = cache_->Model();
    entorn_.agents = grups_->Agents();
    entorn_.efectius = cache_.get();
    entorn_.opcions = opcions_.get();
    entorn_.servei = servei_.get();
    entorn_.calendaris = grups_->Calendaris();
    entorn_.referencia = dia(2026, 3, 15);
}

void ProvaVistes::desar(QWidget* w, const QString& nom) {
    // save() does not create folders; mkpath() does, and it also succeeds when the folder is
    // already there.
    QDir().mkpath(MORV_SCREENS);
    w->grab().save(QStringLiteral(MORV_SCREENS "/") + nom + QStringLiteral(".png"));
}
