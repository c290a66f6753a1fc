/*
 * Builds TRegistreReg values from an open result, a lookup function or name=value lines, and keeps
 * rows read by id in a cache. perEnters pairs column names with integer fields, and the readers
 * and ValorEnter all walk it; text and date columns are handled by hand in LlegirValors and
 * CreateDeValors, so a new one goes in both. CreatePerId and TLlistaReg::Registre share llegirFila
 * for the query and posarLectura for telling the caller how it went.
 */
#include "data/RegistreReg.h"

#include "common/Consulta.h"

namespace {

// The names are literals: reading a row builds no text.
template <class F>
void perEnters(F&& f) {
    // A pair added here is read, parsed and found by name without further code.
    f(QStringLiteral("RegId"), &TRegistreReg::RegId);
    f(QStringLiteral("RegStr"), &TRegistreReg::RegStr);
    f(QStringLiteral("RegTip"), &TRegistreReg::RegTip);
    f(QStringLiteral("RegNum"), &TRegistreReg::RegNum);
    f(QStringLiteral("RegBase"), &TRegistreReg::RegBase);
    f(QStringLiteral("RegPare"), &TRegistreReg::RegPare);
    f(QStringLiteral("RegFill"), &TRegistreReg::RegFill);
    f(QStringLiteral("RegDarrer"), &TRegistreReg::RegDarrer);
    f(QStringLiteral("RegGran"), &TRegistreReg::RegGran);
    f(QStringLiteral("RegPetit"), &TRegistreReg::RegPetit);
    f(QStringLiteral("RegAnt"), &TRegistreReg::RegAnt);
    f(QStringLiteral("RegPos"), &TRegistreReg::RegPos);
    f(QStringLiteral("RegUlt"), &TRegistreReg::RegUlt);
    f(QStringLiteral("RegUMo"), &TRegistreReg::RegUMo);
    f(QStringLiteral("RegTan"), &TRegistreReg::RegTan);
}

// The name must match the text before the first "=" without case, and the rest is kept whole:
// "RegNom=a=b" gives "a=b". The first matching line wins; a name not found gives a null string,
// which the callers treat as empty.
QString valorDe(const QStringList& valors, const QString& nom) {
    for (const QString& l : valors) {
        const qsizetype i = l.indexOf(QLatin1Char('='));
        if (i >= 0 && QStringView(l).left(i).compare(nom, Qt::CaseInsensitive) == 0) return l.mid(i + 1);
    }
    return QString();
}

// Opens the row of an id on the query; what it found.
TLecturaFila llegirFila(TConsulta& q, int id) {
    // The result stays open on the caller's q, positioned for CreateDeDades, so q must outlive
    // that reading.
    q.Param.Taules << QStringLiteral("reg");
    q.Param.Condicions << QStringLiteral("RegId=%1").arg(id);
    if (!q.Executar() || !q.Resultat()) return TLecturaFila::Fallada;
    return q.Resultat()->Eof() ? TLecturaFila::NoHiEs : TLecturaFila::Trobada;
}

TLecturaFila posarLectura(TLecturaFila* on, TLecturaFila lectura) {
    if (on) *on = lectura;
    return lectura;
}

}  // namespace

TRegistreReg TRegistreReg::CreateDeDades(const TResultat* dades) {
    TRegistreReg r;
    if (dades) r.LlegirDades(*dades);
    return r;
}

void TRegistreReg::LlegirDades(const TResultat& d) {
    LlegirValors([&](const QString& nom) { return d.Valor(nom); });
}

// Overwrites every field, so no default survives: a null QVariant gives 0 or an empty string, and
// RegEst then ends empty rather than "A".
void TRegistreReg::LlegirValors(const std::function<QVariant(const QString&)>& valor) {
    perEnters([&](const QString& nom, int TRegistreReg::*camp) { this->*camp = valor(nom).toInt(); });
    RegEst = valor(QStringLiteral("RegEst")).toString();
    RegNom = valor(QStringLiteral("RegNom")).toString();
    RegCre = TResultat::DataHoraDe(valor(QStringLiteral("RegCre")));
    RegMod = TResultat::DataHoraDe(valor(QStringLiteral("RegMod")));
    RegBlo = valor(QStringLiteral("RegBlo")).toString();
    RegPrf = valor(QStringLiteral("RegPrf")).toString();
    RegSuf = valor(QStringLiteral("RegSuf")).toString();
}

TRegistreReg TRegistreReg::CreatePerId(int id, TConnexioBD* connexio, TLecturaFila* lectura) {
    TConsulta q(connexio);
    if (posarLectura(lectura, llegirFila(q, id)) != TLecturaFila::Trobada) return TRegistreReg();
    return CreateDeDades(q.Resultat());
}

TRegistreReg TRegistreReg::CreateDeValors(const QStringList* valors) {
    TRegistreReg r;
    if (!valors) return r;
    perEnters([&](const QString& nom, int TRegistreReg::*camp) {
        bool ok = false;
        // Spaces around the number are accepted, " 12 " giving 12; "12a", an empty text or a value
        // beyond int gives 0.
        const int n = valorDe(*valors, nom).trimmed().toInt(&ok);
        r.*camp = ok ? n : 0;
    });
    const QString est = valorDe(*valors, QStringLiteral("RegEst")).left(1);
    r.RegEst = est.isEmpty() ? QStringLiteral("A") : est;
    r.RegNom = valorDe(*valors, QStringLiteral("RegNom")).left(255);
    r.RegCre = TextADataHora(valorDe(*valors, QStringLiteral("RegCre")));
    r.RegMod = TextADataHora(valorDe(*valors, QStringLiteral("RegMod")));
    // Only an exact "B" counts: "b" or "B " becomes "D".
    const QString blo = valorDe(*valors, QStringLiteral("RegBlo"));
    r.RegBlo = blo == QLatin1String("B") ? blo : QStringLiteral("D");
    r.RegPrf = valorDe(*valors, QStringLiteral("RegPrf")).left(6);
    r.RegSuf = valorDe(*valors, QStringLiteral("RegSuf")).left(6);
    return r;
}

QString TRegistreReg::TextNumero() const {
    return RegBase > 0 ? QStringLiteral("%1/%2").arg(RegNum).arg(RegBase) : QString::number(RegNum);
}

// perEnters cannot stop early, so the !r test keeps the first match and skips the later
// comparisons.
std::optional<int> TRegistreReg::ValorEnter(const QString& columna) const {
    std::optional<int> r;
    perEnters([&](const QString& nom, int TRegistreReg::*camp) {
        if (!r && columna.compare(nom, Qt::CaseInsensitive) == 0) r = this->*camp;
    });
    return r;
}

// ---- cache -----------------------------------------------------------------

TLlistaReg::TLlistaReg(TConnexioBD* connexio) : connexio_(connexio) {}

const TRegistreReg* TLlistaReg::Registre(int id, bool recarregar, TLecturaFila* lectura) {
    if (id == 0) {
        posarLectura(lectura, TLecturaFila::NoHiEs);
        return nullptr;
    }
    // The old entry goes before the query, so a reload that fails or finds no row leaves the id
    // uncached instead of serving old values.
    if (recarregar) {
        Invalidar(id);
    } else if (const TRegistreReg* r = perId_.value(id)) {
        posarLectura(lectura, TLecturaFila::Trobada);
        return r;
    }
    TConsulta q(connexio_);
    if (posarLectura(lectura, llegirFila(q, id)) != TLecturaFila::Trobada) return nullptr;
    // Each row has its own allocation, so pointers already handed out stay valid when files_
    // grows.
    files_.push_back(std::make_unique<TRegistreReg>(TRegistreReg::CreateDeDades(q.Resultat())));
    const TRegistreReg* r = files_.back().get();
    perId_.insert(r->RegId, r);
    return r;
}

void TLlistaReg::Invalidar(int id) { perId_.remove(id); }

int TLlistaReg::ValorCamp(int id, const QString& columna) const {
    const TRegistreReg* r = perId_.value(id);
    return r ? r->ValorEnter(columna).value_or(0) : 0;
}
