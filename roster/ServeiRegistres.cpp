/*
 * Writes and reads records of a given module through detReg_, and runs saves and creations with
 * their links inside a transaction. Values and links travel as "name=value" texts, which the two
 * list helpers at the top take apart. A save writes the record first, because its id is needed for
 * the links, then clears the link types it was given and creates the new links. Without a detReg_,
 * the operations report failure and do nothing.
 */
#include "roster/ServeiRegistres.h"

#include "common/CondicionsLot.h"
#include "common/Consulta.h"
#include "data/DetReg.h"
#include "data/Transaccio.h"

#include <QHash>

// The first match wins, ignoring case and blanks around the name. The value is returned untrimmed
// from the first "=", so "Nom=a=b" gives "a=b". A missing name reads the same as an empty value.
QString ValorDeLlista(const QStringList& valors, const QString& nom) {
    for (const QString& l : valors) {
        const qsizetype igual = l.indexOf(QLatin1Char('='));
        if (igual >= 0 && l.left(igual).trimmed().compare(nom, Qt::CaseInsensitive) == 0) return l.mid(igual + 1);
    }
    return {};
}

// A missing name, text that is no number and a number too large for int give 0.
int EnterDeLlista(const QStringList& valors, const QString& nom) {
    bool ok = false;
    const int n = ValorDeLlista(valors, nom).trimmed().toInt(&ok);
    return ok ? n : 0;
}

std::optional<TRegistreReg> RegistrePerId(int id, TConnexioBD* connexio) {
    TRegistreReg r = TRegistreReg::CreatePerId(id, connexio);
    if (r.RegId == 0) return std::nullopt;
    return r;
}

// The types in tipus lose their present outgoing links, so one without an entry in vincles ends up
// with none. Links of a type not listed there are added to those that exist.
int TServeiRegistres::DesarRegistre(int modul, int id, const QList<int>& tipus, const QStringList& vincles,
                                    QStringList valors) {
    if (!detReg_) return 0;
    int desat = 0;
    const bool ok = ferTransaccio(connexio_, true, [&] {
        QStringList v = valors;
        desat = detReg_->DesarRegistre(modul, id, nullptr, nullptr, v);
        if (desat <= 0) return false;
        for (int t : tipus) {
            TConsulta q(connexio_);
            q.Param.Tipus = QLatin1Char('D');
            q.Param.Taules = {QStringLiteral("xno")};
            q.Param.Condicions = {QStringLiteral("XnoOri=:_XnoOri"), QStringLiteral("XnoXfi=:_XnoXfi")};
            q.AfegirParametre(QStringLiteral("_XnoOri"), QString::number(desat), QLatin1Char('I'));
            q.AfegirParametre(QStringLiteral("_XnoXfi"), QString::number(t), QLatin1Char('I'));
            if (!q.Executar()) return false;
        }
        TLlistaVincles llista;
        QHash<QString, int> ordre;
        // The counter runs per key before the "=": D3224=40, D3224=52, I3225=7 get XnoOrd 1, 2 and
        // 1. Readers that sort by XnoOrd get the caller's order back.
        for (const QString& e : vincles)
            llista.append({e, {QStringLiteral("XnoOrd=%1").arg(++ordre[e.section(QLatin1Char('='), 0, 0)])}});
        return llista.isEmpty() || detReg_->CrearVinclesLlista(desat, llista, 0);
    }) == TResultatCanvi::Desat;
    // desat may already hold an id when a later step failed, so the outcome decides.
    return ok ? desat : 0;
}

// Pairs come in the order of the ids created, whichever way the rows were obtained.
std::optional<QList<std::pair<int, std::optional<TRegistreReg>>>> TServeiRegistres::CrearRegistres(
    int modul, QList<QStringList> valors, const QList<TLlistaVincles>* vincles) {
    if (!detReg_) return std::nullopt;
    QList<int> ids;
    QList<TRegistreReg> escrits;
    if (ferTransaccio(connexio_, true,
                      [&] { return detReg_->CrearRegistresLot(modul, valors, vincles, ids, &escrits); }) !=
        TResultatCanvi::Desat)
        return std::nullopt;
    QList<std::pair<int, std::optional<TRegistreReg>>> resultat;
    resultat.reserve(ids.size());
    if (escrits.size() == ids.size()) {
        // The master rows as written: nothing to read back.
        for (qsizetype i = 0; i < ids.size(); ++i) resultat.append({ids[i], escrits[i]});
        return resultat;
    }
    QHash<int, TRegistreReg> llegits;
    for (const QString& condicio : CondicionsInPerLots(QStringLiteral("RegId"), ids, 500)) {
        TConsulta q(connexio_);
        q.Param.Taules << QStringLiteral("reg");
        q.Param.Condicions << condicio;
        // The records are already stored at this point, so no value here means that they could not
        // be read back.
        if (!q.Executar() || !q.Resultat()) return std::nullopt;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
            TRegistreReg fila = TRegistreReg::CreateDeDades(r);
            llegits.insert(fila.RegId, fila);
        }
    }
    // The query promises no order and may miss an id, so the result is built from ids, with an
    // empty row for one not found.
    for (int id : ids) {
        const auto it = llegits.constFind(id);
        resultat.append({id, it == llegits.constEnd() ? std::nullopt : std::optional<TRegistreReg>(*it)});
    }
    return resultat;
}

bool TServeiRegistres::EsborrarRegistre(int modul, int id) { return detReg_ && detReg_->EsborrarRegistre(modul, id); }

std::optional<QStringList> TServeiRegistres::LlegirDetall(int modul, int id) {
    return detReg_ ? detReg_->LlegirDetall(modul, id, true) : std::nullopt;
}
