/*
 * Answers short questions about one record or one module. Module questions go through modulDe to
 * the structure held in the context. Record questions read a single column through llegirValor,
 * from the table taulaTipus picks for the kind, or the master row through RegistreRecarregat and
 * the record cache. Those two tell a missing row from a failed read; the functions that return a
 * plain text, number or bool without a lectura argument merge both into one empty answer.
 */
#include "data/ConsultesModuls.h"

#include "common/Consulta.h"
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/DescriptorsTaula.h"
#include "data/EstructModuls.h"
#include "data/LectorSql.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/Rec.h"
#include "data/RegistreReg.h"
#include "data/RellotgeServidor.h"

namespace {

// Null both when the context has no structure and when the structure lacks the module, so callers
// need a single test.
const TModul* modulDe(int modul) {
    const TEstructModuls* e = marc().estructModuls.get();
    return e ? e->Modul(modul) : nullptr;
}

// A null QChar turned straight into a QString would give a text of one null character, not an
// empty one.
QString lletra(QChar c) { return c.isNull() ? QString() : QString(c); }

// Table and key column of a record kind kept outside "reg"; "reg" otherwise.
void taulaTipus(int tipus, QString& taula, QString& clau) {
    // A kind without a case of its own is looked up in "reg" by RegId, so an unknown kind raises
    // no error.
    switch (tipus) {
        case 9: taula = QStringLiteral("lit"), clau = QStringLiteral("Num"); return;
        case 11: taula = QStringLiteral("col"), clau = QStringLiteral("ColId"); return;
        case 7: taula = QStringLiteral("xfi"), clau = QStringLiteral("XfiId"); return;
        case 12: taula = QStringLiteral("cmp"), clau = QStringLiteral("CmpId"); return;
        default: taula = QStringLiteral("reg"), clau = QStringLiteral("RegId"); return;
    }
}

// One column of the row whose key is the id, read with the signed-in user as
// the schema into valor when there is a row; what the read found.
TLecturaFila llegirValor(const QString& taula, const QString& clau, const QString& columna, int id, QVariant& valor) {
    TConnexioBD* c = connexioDe(nullptr);
    TConsulta q(c);
    // The schema is set only when there is a connection to take it from; the query is still run
    // without one, and its failure comes back as Fallada.
    if (c) q.Param.Esquema = c->CODI;
    q.Param.Camps << columna;
    q.Param.Taules << taula;
    q.Param.Condicions << clau + QStringLiteral(" = ") + QString::number(id);
    if (!q.Executar() || !q.Resultat()) return TLecturaFila::Fallada;
    if (q.Resultat()->Eof()) return TLecturaFila::NoHiEs;
    valor = q.Resultat()->Valor(0);
    return TLecturaFila::Trobada;
}

// The same; nullopt when there is no row or the read fails.
std::optional<QVariant> llegirColumna(const QString& taula, const QString& clau, const QString& columna, int id) {
    QVariant valor;
    if (llegirValor(taula, clau, columna, id, valor) != TLecturaFila::Trobada) return std::nullopt;
    return valor;
}

// These must be the kinds with their own case in taulaTipus. A kind added there but not here would
// have its state read from "reg", under an id that belongs to another table.
bool foraDeReg(int tipus) { return tipus == 7 || tipus == 9 || tipus == 11 || tipus == 12; }

}  // namespace

std::optional<TRegistreReg> RegistreRecarregat(int registre, TLecturaFila* lectura) {
    if (registre <= 0) {
        if (lectura) *lectura = TLecturaFila::NoHiEs;
        return std::nullopt;
    }
    if (TLlistaReg* cache = marc().llistaReg.get()) {
        // The row is copied out, so the caller's result does not depend on how long the cache
        // keeps its own.
        const TRegistreReg* r = cache->Registre(registre, true, lectura);
        return r ? std::optional<TRegistreReg>(*r) : std::nullopt;
    }
    const TRegistreReg r = TRegistreReg::CreatePerId(registre, marc().connexio.get(), lectura);
    // A row that does not carry the id asked for counts as no record; lectura holds the reason.
    if (r.RegId != registre) return std::nullopt;
    return r;
}

void ActualitzarPersonaDocument(int persona, std::optional<QString> document) {
    TMemoriaMetadades* m = marc().memoria.get();
    if (!m) return;
    if (!document) {
        TConsulta q(connexioDe(nullptr));
        q.Param.Camps << QStringLiteral("HumDNI");
        q.Param.Taules << QStringLiteral("dethum");
        afegirCondicio(q, TCondicio(QStringLiteral("HumId=:_HumId"), {{QStringLiteral("_HumId"), persona}}));
        // A failed read leaves before the list is touched, while a missing row goes on with a
        // blank document and so removes the person's entries.
        if (!obrirLectura(q)) return;
        document = q.Resultat()->Eof() ? QString() : q.Resultat()->Text(QStringLiteral("HumDNI"));
    }
    const QString text = document->trimmed();
    // Entries run from document to person and the old document is not known here, so they are
    // removed by person. Removal comes before the addition, which would otherwise be removed too,
    // and sorting comes last to take in the new entry.
    m->persones.treureValor(persona);
    if (!text.isEmpty()) m->persones.afegir(text, persona);
    m->persones.ordenar();
}

QString EstatRegistre(int registre, int tipus) {
    if (registre == 0) return QString();
    if (foraDeReg(tipus)) return QStringLiteral("A");
    const auto v = llegirColumna(QStringLiteral("reg"), QStringLiteral("RegId"), QStringLiteral("RegEst"), registre);
    return v ? v->toString() : QString();
}

bool TeEstatRegistre(int registre, const QString& lletra, int tipus, TLecturaFila* lectura) {
    // Stays NoHiEs for a kind that neither branch handles, so lectura gets a definite value
    // without any read.
    TLecturaFila llegida = TLecturaFila::NoHiEs;
    bool te = false;
    if (tipus == 0 || EsTipusRegistre(tipus)) {
        const auto r = RegistreRecarregat(registre, &llegida);
        te = r && r->RegEst == lletra;
    } else if (foraDeReg(tipus)) {
        llegida = TrobarCodi(registre, tipus);
        te = llegida == TLecturaFila::Trobada;
    }
    if (lectura) *lectura = llegida;
    return te;
}

TLecturaFila TrobarCodi(int id, int tipus) {
    QString taula, clau;
    taulaTipus(tipus, taula, clau);
    QVariant valor;
    // The key column is read as the value too: only whether a row came back matters, and the value
    // is dropped.
    return llegirValor(taula, clau, clau, id, valor);
}

bool ExisteixCodi(int id, int tipus) { return TrobarCodi(id, tipus) == TLecturaFila::Trobada; }

QString NomRegistre(int registre) {
    const auto v = llegirColumna(QStringLiteral("reg"), QStringLiteral("RegId"), QStringLiteral("RegNom"), registre);
    return v ? v->toString() : QString();
}

int ObtRegStr(int registre) {
    if (registre == 0) return 0;
    const auto v = llegirColumna(QStringLiteral("reg"), QStringLiteral("RegId"), QStringLiteral("RegStr"), registre);
    return v ? v->toInt() : 0;
}

QString ValorStrEstModul(int modul) {
    const TModul* m = modulDe(modul);
    return m ? lletra(m->StrEst) : QString();
}

QString ValorStrCanModul(int modul) {
    const TModul* m = modulDe(modul);
    return m && !m->StrCan.isNull() ? QString(m->StrCan) : QStringLiteral("S");
}

int EstructuraFinalModul(int modul) {
    const TModul* m = modulDe(modul);
    return m ? m->StrFin : 0;
}

QString NomModul(int modul) {
    const TModul* m = modulDe(modul);
    if (!m) return QString();
    const QString text = m->StrLit != 0 ? TextLiteral(m->StrLit) : QString();
    return text.isEmpty() ? m->StrNom : text;
}

QString PerfilModul(int modul) {
    const TModul* m = modulDe(modul);
    if (!m) return QString();
    // An unset letter adds nothing, so the text before the number can be shorter than six letters
    // and a letter's position is not fixed.
    return lletra(m->StrEst) + lletra(m->StrCan) + lletra(m->StrEli) + lletra(m->StrRep) + lletra(m->StrNum) +
           lletra(m->StrUni) + QString::number(BaseNumeracio(*m, DataHoraActual()));
}

QString PanellRecercaModul(int modul) {
    const TRec* rec = marc().rec.get();
    if (!rec) return QString();
    // With StrFin 12, a module whose StrEst is "B" looks in window 0 and one with another letter
    // in window 12. A missing module also ends in window 0, since EstructuraFinalModul gives 0 for
    // it.
    const int finestra = ValorStrEstModul(modul) == QLatin1String("B") ? 0 : EstructuraFinalModul(modul);
    const QList<const TRecBas*> files = rec->Registres(finestra, modul);
    return files.isEmpty() ? QString() : files.last()->RecNom;
}
