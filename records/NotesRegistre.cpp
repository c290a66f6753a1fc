/*
 * Reads, saves and creates notes of the principal type, and turns edited memo texts into such
 * notes. Writes run inside ferTransaccio, and a result counts only when that reports Desat.
 * DesarNotaPrincipal stores a new note together with its link to the record. DesarMemosNota
 * instead creates notes through CrearNota and adds the links to the relation objects in memory,
 * marking them changed without writing them.
 */
#include "records/NotesRegistre.h"

#include "common/Consulta.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/ElementsLlistes.h"
#include "data/Transaccio.h"
#include "data/VinclesRelacio.h"

namespace {

QStringList valorsNota(const QString& text, int tipus) {
    return {QStringLiteral("NotNot=") + text, QStringLiteral("NotTip=%1").arg(tipus)};
}

// The positive ids, formatted from integers, comma-separated.
QString llistaIds(const QList<int>& ids) {
    // Ids 5, 0, 5, -2 and 8 give "5,8".
    QStringList t;
    for (int id : ids)
        if (id > 0 && !t.contains(QString::number(id))) t << QString::number(id);
    return t.join(QLatin1Char(','));
}

}  // namespace

int TipusNotaPrincipal() { return idPerAlt(notes::LlistaTipus, QStringLiteral("P")); }

TNotaPrincipal LlegirNotaPrincipal(int registre, const QString& estat, const QList<int>& origensNotes,
                                   TConnexioBD* connexio) {
    TNotaPrincipal r;
    // State A looks the note up among origensNotes and ignores registre; other states follow the
    // links stored for registre and ignore origensNotes.
    const bool actiu = estat == QLatin1String("A");
    const QString ids = llistaIds(origensNotes);
    // An empty list would produce "IN ()", which is not valid SQL.
    if (actiu && ids.isEmpty()) return r;
    const int tipus = TipusNotaPrincipal();
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("NotId") << QStringLiteral("NotNot");
    if (actiu) {
        q.Param.Taules << QStringLiteral("detnot");
        q.Param.Condicions << QStringLiteral("NotId IN (") + ids + QLatin1Char(')') << QStringLiteral("NotTip=:_NotTip");
    } else {
        if (registre <= 0) return r;
        q.Param.Taules << QStringLiteral("xno") << QStringLiteral("detnot");
        q.Param.CampsUnio << QStringLiteral("XnoOri") << QStringLiteral("NotId");
        q.Param.Unions << QStringLiteral("I0011");
        q.Param.Condicions << QStringLiteral("XnoXfi=:_XnoXfi") << QStringLiteral("XnoDst=:_XnoDst")
                           << QStringLiteral("NotTip=:_NotTip");
        q.AfegirParametre(QStringLiteral("_XnoXfi"), QString::number(notes::VincleNota), QLatin1Char('I'));
        q.AfegirParametre(QStringLiteral("_XnoDst"), QString::number(registre), QLatin1Char('I'));
    }
    q.AfegirParametre(QStringLiteral("_NotTip"), QString::number(tipus), QLatin1Char('I'));
    // Several notes may match and one row is read, so a fixed order makes the choice repeatable.
    q.Param.Ordre << QStringLiteral("NotId");
    if (!q.Executar() || !q.Resultat() || q.Resultat()->Eof()) return r;
    r.id = q.Resultat()->Enter(QStringLiteral("NotId"));
    r.text = q.Resultat()->Text(QStringLiteral("NotNot"));
    return r;
}

// Answers -1 on failure or without a record, 0 when no note remains, and otherwise the positive
// number the service returned.
int DesarNotaPrincipal(TDetReg& servei, int registre, int nota, const QString& text, TConnexioBD* connexio) {
    if (registre <= 0) return -1;
    const bool buit = text.trimmed().isEmpty();
    if (buit && nota <= 0) return 0;
    int resultat = -1;
    const TResultatCanvi ok = ferTransaccio(connexioDe(connexio), true, [&] {
        if (buit) {
            // Set before the deletion is known to work; the final test on ok turns it into -1 if
            // the transaction does not end as stored.
            resultat = 0;
            return servei.EsborrarRegistre(notes::ModulNotes, nota);
        }
        const int tipus = TipusNotaPrincipal();
        if (tipus <= 0) return false;
        QStringList valors = valorsNota(text, tipus);
        // A note that IdRegistre does not confirm falls through to creation, so the text is still
        // stored. The caller must therefore take the returned id and not keep the old one.
        if (nota > 0 && servei.IdRegistre(nota)) {
            resultat = servei.DesarRegistre(notes::ModulNotes, nota, nullptr, nullptr, valors);
            return resultat > 0;
        }
        // Uses the same link type and record id that LlegirNotaPrincipal filters on, so the new
        // note can be found again.
        const TLlistaVincles vincle{{QStringLiteral("D%1=%2").arg(notes::VincleNota).arg(registre), {}}};
        resultat = servei.CrearRegistreComplet(notes::ModulNotes, valors, &vincle);
        return resultat > 0;
    });
    return ok == TResultatCanvi::Desat ? resultat : -1;
}

// The note is created without a link, which is left to the caller. Blank text and failure both
// answer 0, so a caller that must tell them apart tests the text first.
int CrearNota(TDetReg& servei, const QString& text, TConnexioBD* connexio) {
    if (text.trimmed().isEmpty()) return 0;
    int id = 0;
    const TResultatCanvi ok = ferTransaccio(connexioDe(connexio), true, [&] {
        const int tipus = TipusNotaPrincipal();
        if (tipus <= 0) return false;
        QStringList valors = valorsNota(text, tipus);
        id = servei.CrearRegistreComplet(notes::ModulNotes, valors);
        return id > 0;
    });
    return ok == TResultatCanvi::Desat ? id : 0;
}

bool DesarMemosNota(TDetReg& servei, int registre, const QList<TMemoNota>& memos, double dataVincle,
                    TConnexioBD* connexio) {
    bool ok = true;
    for (const TMemoNota& m : memos) {
        if (!m.relacio || !m.canviat) continue;
        DefRelacio& r = *m.relacio;
        if (m.text.trimmed().isEmpty()) {
            // Emptying a memo drops the links held in memory and does not delete the note. A
            // relation that had none is not marked as changed.
            if (!r.Vincles.empty()) {
                r.Vincles.clear();
                r.Canviat = true;
            }
            continue;
        }
        const int nota = CrearNota(servei, m.text.trimmed(), connexio);
        if (nota <= 0) {
            // One failure does not stop the others: this relation stays as it was, the remaining
            // memos are still handled, and the final answer is false.
            ok = false;
            continue;
        }
        auto v = std::make_unique<DefVincle>();
        v->Propi = registre;
        v->Altre = nota;
        // Taken before the link is added, so positions count from 0: with two links present the
        // new one gets 2.
        v->XnoOrd = int(r.Vincles.size());
        v->XnoXfi = r.XfiId;
        v->XnoDat = dataVincle;
        v->EstatEdicio = 1;
        r.Vincles.push_back(std::move(v));
        r.Canviat = true;
    }
    return ok;
}
