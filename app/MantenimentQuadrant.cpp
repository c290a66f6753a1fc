#include "app/MantenimentQuadrant.h"

#include "common/Consulta.h"
#include "common/RenderSQL.h"
#include "data/ElementsLlista.h"
#include "data/TaulaCfg.h"
#include "data/Transaccio.h"
#include "roster/Calendari.h"
#include "roster/Grups.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"

namespace manteniment {

bool HiHaDadesMostra(const TTaulaCfg& cfg) { return cfg.Valor(92, QStringLiteral("NODEMO")).trimmed() != QLatin1String("1"); }

QList<QPair<int, QList<int>>> ModulsMostra(const TGrups* grups) {
    QList<int> torns, rotacions, calendaris;
    if (grups) {
        if (grups->Torns()) torns = grups->Torns()->TornsEspecials();
        if (grups->Cicles())
            if (TLlistaRotacions* r = grups->Cicles()->Rotacions(3105))
                for (int torn : torns)
                    if (const int id = r->IdRotacioDeTorn(torn); id > 0 && !rotacions.contains(id)) rotacions << id;
        if (grups->Calendaris()) calendaris = grups->Calendaris()->Ids(true);
    }
    return {{3028, {}}, {3219, {}}, {3223, {}}, {3105, torns}, {3224, rotacions}, {3034, calendaris}};
}

namespace {

// "RegStr=:_Mod" and, with kept ids, "RegId NOT IN (:_K0, ...)", bound.
QString condicioRegistres(TConsulta& q, int modul, const QList<int>& conservats) {
    q.AfegirParametre(QStringLiteral("_Mod"), QString::number(modul), QLatin1Char('I'));
    QString c = QStringLiteral("RegStr=:_Mod");
    if (conservats.isEmpty()) return c;
    QStringList noms;
    for (int i = 0; i < conservats.size(); ++i) {
        noms << QStringLiteral(":_K%1").arg(i);
        q.AfegirParametre(QStringLiteral("_K%1").arg(i), QString::number(conservats[i]), QLatin1Char('I'));
    }
    return c + QStringLiteral(" AND RegId NOT IN (") + noms.join(QLatin1Char(',')) + QLatin1Char(')');
}

// DELETE FROM taula WHERE columna IN (the module's records to delete).
bool esborrar(TConnexioBD* connexio, const QString& taula, const QString& columna, int modul,
              const QList<int>& conservats) {
    TConsulta q(connexio);
    q.Param.Tipus = QLatin1Char('D');
    q.Param.Taules = {taula};
    const QString registres = condicioRegistres(q, modul, conservats);
    if (taula == QLatin1String("reg"))
        q.Param.Condicions = {registres};
    else
        q.Param.Condicions = {columna + QStringLiteral(" IN (SELECT RegId FROM reg WHERE ") + registres +
                              QLatin1Char(')')};
    return q.Executar();
}

}  // namespace

bool EliminarDadesMostra(TConnexioBD* connexio, int modul, const QList<int>& conservats) {
    QString taula, clau, text;
    DadesLlistaDesplegable(modul, taula, clau, text);
    if (taula.isEmpty() || clau.isEmpty()) return true;
    if (!TRenderSQL::NomValid(taula) || !TRenderSQL::NomValid(clau)) return false;
    return ferTransaccio(connexio, false, [&] {
        // Links and address rows first, then the detail rows of the records
        // that go (only theirs), then the records themselves.
        return esborrar(connexio, QStringLiteral("xno"), QStringLiteral("XnoOri"), modul, conservats) &&
               esborrar(connexio, QStringLiteral("xno"), QStringLiteral("XnoDst"), modul, conservats) &&
               esborrar(connexio, QStringLiteral("detloc"), QStringLiteral("LocId"), modul, conservats) &&
               (taula.compare(QLatin1String("reg"), Qt::CaseInsensitive) == 0 ||
                esborrar(connexio, taula, clau, modul, conservats)) &&
               esborrar(connexio, QStringLiteral("reg"), QStringLiteral("RegId"), modul, conservats);
    });
}

bool EliminarQuadrantMostra(TConnexioBD* connexio, TTaulaCfg& cfg, const QList<QPair<int, QList<int>>>& moduls) {
    const QString anterior = cfg.Valor(92, QStringLiteral("NODEMO"));
    const bool fet = ferTransaccio(connexio, false, [&] {
        for (const auto& [modul, conservats] : moduls)
            if (!EliminarDadesMostra(connexio, modul, conservats)) return false;
        return cfg.PosarValor(92, QStringLiteral("NODEMO"), QStringLiteral("1"));
    });
    // A failed change leaves the mark in memory as it was.
    if (!fet) cfg.PosarMemoria(92, QStringLiteral("NODEMO"), anterior);
    return fet;
}

}  // namespace manteniment
