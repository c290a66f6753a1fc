/*
 * Turns a page's field values into one INSERT or UPDATE with named parameters. Plain values,
 * binaries and date/time pairs pass CampDesat and the key check in that order, then go to
 * Columnes, which binds the parameter and notes the column. The statement's parts are written from
 * those noted names at the end, so each named column has its parameter. Names become part of the
 * SQL text and must therefore be plain identifiers, while values travel only as parameters.
 */
#include "records/SentenciaDetall.h"

#include "common/Consulta.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/TaulaMeta.h"
#include "records/RegExt.h"

#include <QRegularExpression>
#include <QSet>

namespace {

bool esDataHora(const TCBas& c) { return c.CmpAct == 2 || c.CmpAct == 7; }

// The option letters of a field: a date/time field's CmpT01 is a column name.
const QString& lletres(const TCBas& c) { return esDataHora(c) ? c.CmpT02 : c.CmpT01; }

bool columnaEscrivible(const QString& columna) {
    return IdentificadorValid(columna) && !columna.contains(QLatin1String("#C"));
}

// Used when the caller supplies no type function. The order matters: "I" in CmpT01 means an
// integer only together with "X" in CmpT02, otherwise it falls through to "Y".
QChar tipusValor(const TCBas& c) {
    if (esDataHora(c)) return QLatin1Char('D');
    if (c.CmpT01.contains(QLatin1Char('I')) && c.CmpT02.contains(QLatin1Char('X'))) return QLatin1Char('I');
    if (c.CmpT01.contains(QLatin1Char('Y')) || c.CmpT01.contains(QLatin1Char('I')) || c.CmpAct == 34 ||
        c.CmpAct == 42)
        return QLatin1Char('Y');
    return QLatin1Char('S');
}

// The columns and parameters in the order they are found; a column already
// taken keeps its first value.
class Columnes {
public:
    explicit Columnes(TConsulta& q) : q_(q) {}
    void text(const QString& col, const QString& valor, QChar tipus) {
        if (!prendre(col)) return;
        // A blank date is bound as a null date, not as empty text.
        if (tipus == QLatin1Char('D') && valor.trimmed().isEmpty())
            q_.AfegirParametreDataNula(QLatin1Char('_') + col);
        else
            q_.AfegirParametre(QLatin1Char('_') + col, valor, tipus);
    }
    void blob(const QString& col, const QByteArray& dades) {
        if (prendre(col)) q_.AfegirParametreBlob(QLatin1Char('_') + col, dades);
    }
    const QStringList& noms() const { return noms_; }

private:
    // Claims a column, true only the first time. Case is ignored, so "Nom" and "nom" are one
    // column. "Id" is refused because its parameter would clash with the "_Id" of the record.
    bool prendre(const QString& col) {
        if (!columnaEscrivible(col) || col.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0) return false;
        if (vistes_.contains(col.toLower())) return false;
        vistes_.insert(col.toLower());
        noms_ << col;
        return true;
    }
    TConsulta& q_;
    QSet<QString> vistes_;
    QStringList noms_;
};

}  // namespace

QChar TipusParametreColumna(const QString& taula, const TCBas& c) {
    const TElemDetMeta* m = marc().taulaMeta ? marc().taulaMeta->ElementCamp(taula, c.CmpCol) : nullptr;
    const QString t = m ? m->MetaTip.toUpper() : QString();
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"))) return QLatin1Char('D');
    if (t.contains(QLatin1String("INT")) || t == QLatin1String("BIT")) return QLatin1Char('I');
    if (t.contains(QLatin1String("DEC")) || t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("FLOAT")) ||
        t.contains(QLatin1String("DOUBLE")) || t.contains(QLatin1String("REAL")))
        return QLatin1Char('Y');
    // Reached without metadata and also for column types not matched above: a VARCHAR column with
    // a field of kind 14 is bound as "I".
    switch (c.CmpAct) {
    case 14: case 17: case 18: case 42: return QLatin1Char('I');
    case 34: return QLatin1Char('Y');
    default: return QLatin1Char('S');
    }
}

// An empty name fails, and so does a dotted one such as "a.b".
bool IdentificadorValid(const QString& nom) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nom).hasMatch();
}

bool CampDesat(const TCBas& c) {
    if (TRegExt::EsExtra(&c)) return false;
    if (lletres(c).contains(QLatin1Char('N'))) return false;
    return columnaEscrivible(c.CmpCol.trimmed());
}

// With mode 2, policy "S" and a missing place row, page 0 gives an INSERT but page 1 still an
// UPDATE.
bool DetallPerActualitzar(int mode, QChar politicaCanvis, int numPagina, bool llocSenseFila) {
    if (mode == 2 && politicaCanvis == QLatin1Char('S') && !llocSenseFila) return true;
    return numPagina > 0;
}

bool ConstruirSentenciaDetall(TConsulta& q, const QString& taula, const QString& clau, int registre,
                              bool actualitzar, const TDadesDetall& d,
                              const std::function<QChar(const TCBas&)>& tipusDe) {
    // Clearing first means that a refused name leaves nothing of an earlier statement in the
    // query.
    q.Param.Netejar();
    q.BuidarParametres();
    if (!IdentificadorValid(taula) || !IdentificadorValid(clau)) return false;
    const bool senseClau = taula.compare(QLatin1String("xfi"), Qt::CaseInsensitive) == 0 ||
                           taula.compare(QLatin1String("cmp"), Qt::CaseInsensitive) == 0;
    // An UPDATE needs the id for its condition even on the tables that insert without a key.
    if (actualitzar || !senseClau) q.AfegirParametre(QStringLiteral("_Id"), QString::number(registre), QLatin1Char('I'));
    Columnes cols(q);
    // Plain values, binary values, then date/time pairs.
    for (const auto& v : d.valors) {
        if (!v.camp || !CampDesat(*v.camp)) continue;
        const QString col = v.camp->CmpCol.trimmed();
        // The key is written only through "_Id"; a field on the same column would name it twice.
        if (col.compare(clau, Qt::CaseInsensitive) == 0) continue;
        const QChar tipus = tipusDe ? tipusDe(*v.camp) : tipusValor(*v.camp);
        cols.text(col, v.text, tipus);
        if (tipus == QLatin1Char('D') && IdentificadorValid(v.camp->CmpT01.trimmed()))
            cols.text(v.camp->CmpT01.trimmed(), v.text, QLatin1Char('I'));
    }
    for (const auto& b : d.binaris) {
        if (!b.camp || !CampDesat(*b.camp)) continue;
        const QString col = b.camp->CmpCol.trimmed();
        if (col.compare(clau, Qt::CaseInsensitive) != 0) cols.blob(col, b.dades);
    }
    for (const auto& p : d.datesHores) {
        // The date field decides the column when both are present; the time field stands in only
        // when there is no date field.
        const TCBas* camp = p.data ? p.data : p.hora;
        if (!camp || !CampDesat(*camp)) continue;
        const QString col = camp->CmpCol.trimmed();
        if (col.compare(clau, Qt::CaseInsensitive) == 0) continue;
        // Code 0 empties the value, so a null date is stored whatever the pair held, while the
        // code column still receives 0.
        cols.text(col, p.codi == 0 ? QString() : p.valor, QLatin1Char('D'));
        const QString colCodi = camp->CmpT01.trimmed();
        if (IdentificadorValid(colCodi)) cols.text(colCodi, QString::number(p.codi), QLatin1Char('I'));
    }
    if (cols.noms().isEmpty()) {
        // "_Id" may already be bound at this point, so the parameters are emptied again.
        q.BuidarParametres();
        return false;
    }
    q.Param.Taules << taula;
    if (actualitzar) {
        q.Param.Tipus = QLatin1Char('U');
        q.Param.Condicions << clau + QStringLiteral(" = :_Id");
        // A column Nom gives "Nom = :_Nom", matching the name Columnes bound.
        for (const QString& c : cols.noms()) q.Param.Sets << c + QStringLiteral(" = :_") + c;
    } else {
        q.Param.Tipus = QLatin1Char('I');
        if (!senseClau) {
            q.Param.Camps << clau;
            q.Param.Valors << QStringLiteral(":_Id");
        }
        // Camps and Valors are parallel lists, so each column and its parameter are added
        // together.
        for (const QString& c : cols.noms()) {
            q.Param.Camps << c;
            q.Param.Valors << QStringLiteral(":_") + c;
        }
    }
    return true;
}
