/*
 * Deletes records for good, switches them between states "A" and "D", and checks which links stand
 * in the way. SuprimirRegistre picks the path through EfecteSuprimir and runs its steps inside one
 * ferCanviRegistres, where a step that answers false makes the change fail. The name lists and the
 * record cache are changed through AlAcabarCanvi, when the outcome is known. The link check is
 * separate: no removal function here calls it.
 */
#include "data/SupressioRegistres.h"

#include <QSet>

#include "common/Consulta.h"
#include "data/ArbreRegistres.h"
#include "data/CanviRegistres.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/ElementsLlista.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/NumeracioRegistres.h"
#include "data/RegistreReg.h"
#include "data/Transaccio.h"
#include "common/RenderSQL.h"

namespace {

const QString xno = QStringLiteral("xno");

// The record and its earlier versions, newest first; nullopt when a read
// failed. A version line that loops ends where it comes back.
std::optional<QList<int>> cadenaVersions(int registre, TConnexioBD* c) {
    // With 30 following 20 and 20 following 10 through RegAnt, the list is 30, 20, 10. An id
    // without a row is still listed and ends the chain; record 0 gives an empty list.
    QList<int> versions;
    QSet<int> vistos;
    for (int v = registre; v != 0 && !vistos.contains(v);) {
        vistos.insert(v);
        TConsulta q(c);
        q.Param.Camps << QStringLiteral("RegAnt");
        q.Param.Taules << QStringLiteral("reg");
        q.Param.Condicions << QStringLiteral("RegId = %1").arg(v);
        if (!q.Executar() || !q.Resultat()) return std::nullopt;
        versions << v;
        v = q.Resultat()->Eof() ? 0 : q.Resultat()->Enter(QStringLiteral("RegAnt"));
    }
    return versions;
}

bool nomValid(const QString& nom) { return TRenderSQL::NomValid(nom); }

// The record's ids leave the name lists of the context once the change that
// deleted them is committed; a rollback keeps them.
void treureDeLlistesNoms(const QList<int>& ids, TConnexioBD* c) {
    AlAcabarCanvi(c, [ids](bool confirmat) {
        TMemoriaMetadades* m = marc().memoria.get();
        TLlistaReg* cache = marc().llistaReg.get();
        for (int id : ids) {
            if (m && confirmat) {
                m->persones.treureValor(id);
                m->noms3001.treureValor(id);
                m->noms3008.treureValor(id);
            }
            // Dropped after a rollback too, since a row loaded during the change may hold values
            // that were never stored.
            if (cache) cache->Invalidar(id);
        }
    });
}

// TreureRegistreArbre gets true here, where the row is to go, and false in the deactivation, where
// it must stay. The first failure stops the loop, and the callers' change then fails as a whole.
bool esborrarVersions(const QList<int>& versions, TConnexioBD* c) {
    for (int v : versions)
        if (!TreureRegistreArbre(v, true, c) || !EsborrarVinclesRegistre(v, c)) return false;
    return true;
}

}  // namespace

bool EsborrarVinclesRegistre(int registre, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    // esborrarVersions calls this inside a change already open, so this change is then nested in
    // that one.
    return ferCanviRegistres(c, false, [&] {
        TConsulta q(c);
        q.Param.Tipus = QLatin1Char('D');
        q.Param.Taules << xno;
        q.Param.Condicions << QStringLiteral("XnoOri=%1").arg(registre) << QStringLiteral("XnoDst=%1").arg(registre);
        // Either condition is enough; requiring both would match only links from the record to
        // itself.
        q.Param.Connectors = QStringLiteral("O");
        return q.Executar();
    }) == TResultatCanvi::Desat;
}

bool DesactivarVinclesRegistre(int registre, TConnexioBD* connexio) {
    // The outer parentheses matter: AND binds tighter than OR, so without them links leaving the
    // record would be updated whatever their XnoEst.
    return ferUpdate(xno, QStringLiteral("XnoEst=1"),
                     QStringLiteral("((XnoOri=%1) OR (XnoDst=%1)) AND XnoEst=0").arg(registre), connexioDe(connexio));
}

bool EsborrarVersionsRegistre(int registre, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    QList<int> versions;
    const bool ok = ferCanviRegistres(c, true, [&] {
        const auto cadena = cadenaVersions(registre, c);
        if (!cadena) return false;
        versions = *cadena;
        return esborrarVersions(versions, c);
    }) == TResultatCanvi::Desat;
    if (ok) treureDeLlistesNoms(versions, c);
    return ok;
}

EfecteSupressio EfecteSuprimir(const TDefElement& element) {
    if (element.ModEli == QLatin1Char('S')) return EfecteSupressio::Esborrar;
    if (element.ModEli != QLatin1Char('D')) return EfecteSupressio::Cap;
    if (element.Estat == QLatin1String("A")) return EfecteSupressio::Desactivar;
    if (element.Estat == QLatin1String("D")) return EfecteSupressio::Reactivar;
    return EfecteSupressio::Cap;
}

bool SuprimirRegistre(int llista, const QList<TTaulaSupressio>& taules, const TDefElement& element,
                      TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    const int registre = element.RegId;
    MarcarRegistreEscrit(c, registre);
    const EfecteSupressio efecte = EfecteSuprimir(element);
    if (efecte == EfecteSupressio::Desactivar || efecte == EfecteSupressio::Reactivar) {
        const QString nou = efecte == EfecteSupressio::Desactivar ? QStringLiteral("D") : QStringLiteral("A");
        // Both directions run the same steps, differing only in the letter written, so
        // reactivating also moves children up and withdraws links. The children move before the
        // record is taken out, while it still has a parent to give them.
        const bool ok = ferCanviRegistres(c, true, [&] {
            return ActualitzarMestre(registre, {QStringLiteral("RegEst = '%1'").arg(nou), QStringLiteral("RegMod = :Ara")},
                                     {}, c) &&
                   PujarFillsRegistre(registre, c) && TreureRegistreArbre(registre, false, c) &&
                   DesactivarVinclesRegistre(registre, c);
        }) == TResultatCanvi::Desat;
        // The cached row follows the committed state only.
        if (ok)
            AlAcabarCanvi(c, [registre](bool confirmat) {
                // A reload after the commit reads the new state; after a rollback the entry is
                // dropped, so the next use reads the row again.
                if (TLlistaReg* cache = marc().llistaReg.get()) {
                    if (confirmat) cache->Registre(registre, true);
                    else cache->Invalidar(registre);
                }
            });
        return ok;
    }
    if (efecte == EfecteSupressio::Cap) {
        // A state "D" does not handle is no removal letter to warn about.
        if (element.ModEli != QLatin1Char('D')) AvisarUsuari(TextLiteral(36037));
        return false;
    }
    // Table and column names go into the SQL as text, so all are checked before the first
    // statement; one bad name refuses the removal with nothing changed.
    for (const TTaulaSupressio& t : taules) {
        if (!nomValid(t.Taula) || !nomValid(t.Clau) || (!t.ColumnaLlista.isEmpty() && !nomValid(t.ColumnaLlista))) {
            InformarRegistres(QStringLiteral("SuprimirRegistre"), QStringLiteral("C00002"),
                              QStringLiteral("Taula de detall no vàlida: %1.%2").arg(t.Taula, t.Clau));
            return false;
        }
    }
    QList<int> versions;
    const bool ok = ferCanviRegistres(c, true, [&] {
        const auto cadena = cadenaVersions(registre, c);
        if (!cadena) return false;
        versions = *cadena;
        // List elements go first: their codes sit in the detail rows that the next loop deletes.
        // Only the current record's row is read, not those of earlier versions; no row or a NULL
        // code means nothing to remove.
        for (const TTaulaSupressio& t : taules) {
            if (t.ColumnaLlista.isEmpty()) continue;
            TConsulta q(c);
            q.Param.Camps << t.ColumnaLlista;
            q.Param.Taules << t.Taula;
            q.Param.Condicions << QStringLiteral("%1 = %2").arg(t.Clau).arg(registre);
            if (!q.Executar() || !q.Resultat()) return false;
            if (!q.Resultat()->Eof() && !q.Resultat()->EsNul(t.ColumnaLlista) &&
                !EsborrarElementLlistaAlt(llista, q.Resultat()->Text(t.ColumnaLlista), c))
                return false;
        }
        // Two tables and the chain 30, 20, 10 make six deletes.
        for (const TTaulaSupressio& t : taules)
            for (int v : versions)
                if (!ferDelete(t.Taula, QStringLiteral("%1 = %2").arg(t.Clau).arg(v), c)) return false;
        return PujarFillsRegistre(registre, c) && esborrarVersions(versions, c);
    }) == TResultatCanvi::Desat;
    if (ok) treureDeLlistesNoms(versions, c);
    return ok;
}

bool TipusVinclesDesti(int registre, int modul, TConnexioBD* connexio) {
    return ComprovarVinclesDesti(registre, modul, connexio) != VinclesDesti::Lliure;
}

VinclesDesti ComprovarVinclesDesti(int registre, int modul, TConnexioBD* connexio, const QString& nom) {
    TConnexioBD* c = connexioDe(connexio);
    // Active links to the record through blocking types, with their origin's
    // module, state and name (kinds kept outside "reg" count as active).
    TConsulta q(c);
    q.Param.Camps << QStringLiteral("XnoOri") << QStringLiteral("XfiOst") << QStringLiteral("RegEst")
                  << QStringLiteral("RegNom");
    q.Param.Taules << xno << QStringLiteral("xfi") << QStringLiteral("reg");
    q.Param.CampsUnio << QStringLiteral("XnoXfi") << QStringLiteral("XfiId") << QStringLiteral("XnoOri")
                      << QStringLiteral("RegId");
    // The join to "reg" has to keep links whose origin has no row there, or the origins treated as
    // fora below would never appear.
    q.Param.Unions << QStringLiteral("I0011") << QStringLiteral("L0223");
    q.Param.Condicions << QStringLiteral("XfiDst = %1").arg(modul) << QStringLiteral("XfiEsb = 1")
                       << QStringLiteral("XnoDst = %1").arg(registre) << QStringLiteral("XnoEst = 0");
    q.Param.Ordre << QStringLiteral("XnoXfi") << QStringLiteral("XnoOrd");
    if (!q.Executar() || !q.Resultat()) {
        // The server may be out of reach: the name the record cache holds
        // needs no read.
        const TRegistreReg* fila = marc().llistaReg ? marc().llistaReg->Guardat(registre) : nullptr;
        AvisarUsuari(TextLiteral(LiteralVinclesNoComprovats)
                         .arg(!nom.isEmpty() ? nom : fila ? fila->RegNom : NomRegistre(registre)));
        return VinclesDesti::NoComprovada;
    }
    QStringList noms;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const int ost = r->Enter(QStringLiteral("XfiOst"));
        const bool fora = ost == 7 || ost == 9 || ost == 11 || ost == 12;
        // Origins outside "reg" skip this test, as they have no RegEst to compare and would be
        // dropped.
        if (!fora && r->Text(QStringLiteral("RegEst")) != QLatin1String("A")) continue;
        // An origin kept outside "reg" has no record name: its module's
        // name and its id stand for it.
        if (fora) {
            // This modul is the origin's module name and hides the parameter. Origin 15 gives the
            // name and "15", or "9 15" when module 9 has no name.
            const QString modul = NomModul(ost);
            noms << (modul.isEmpty() ? QString::number(ost) : modul) + QLatin1Char(' ') +
                        QString::number(r->Enter(QStringLiteral("XnoOri")));
        } else {
            noms << r->Text(QStringLiteral("RegNom"));
        }
    }
    // Rows alone do not block: links whose origins are all inactive leave noms empty. An origin
    // linked through two blocking types is named twice.
    if (noms.isEmpty()) return VinclesDesti::Lliure;
    const QString salt = QStringLiteral("\n\r");
    AvisarUsuari(TextLiteral(33325) + QLatin1Char(' ') + NomRegistre(registre) + TextLiteral(33326) + salt +
                 noms.join(QLatin1Char(',')) + salt + TextLiteral(33327));
    return VinclesDesti::Bloquejada;
}
