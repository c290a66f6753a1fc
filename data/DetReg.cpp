/*
 * Creates, changes, deletes and reads records, each made of a master row in "reg", a detail row in
 * its module's own table and link rows in "xno". Values travel as name=value lines: those
 * beginning with "reg" go to the master, the rest to the detail, and the metadata gives each
 * column the type letter it is bound with. The writes run inside escriure, which nests, so a whole
 * record is one change. A body may run more than once, so it first resets what it collects, and
 * the caller's lists are replaced only after success.
 */
#include "data/DetReg.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>
#include <cmath>
#include <memory>

#include "common/Consulta.h"
#include "common/ConnexioBD.h"
#include "common/EntornPrograma.h"
#include "common/InsercioLot.h"
#include "common/RegistreErrors.h"
#include "common/RenderSQL.h"
#include "data/EstructModuls.h"
#include "data/RegistreReg.h"
#include "data/Tau.h"
#include "data/TaulaMeta.h"
#include "data/Transaccio.h"

namespace {

const QString reg = QStringLiteral("reg");
const QString xno = QStringLiteral("xno");

// The name and value of a name=value line (a line without "=" has no name).
QStringView nomVista(const QString& linia) {
    // The view points into the line, so it may be used only while that line lives. It spares
    // buscar a new string for each comparison.
    const qsizetype i = linia.indexOf(QLatin1Char('='));
    return i < 0 ? QStringView() : QStringView(linia).left(i);
}
QString nom(const QString& linia) { return nomVista(linia).toString(); }
QString valor(const QString& linia) {
    // The split is at the first "=", so a value may hold more of them: "Nom=a=b" gives "a=b".
    const qsizetype i = linia.indexOf(QLatin1Char('='));
    return i < 0 ? QString() : linia.mid(i + 1);
}
// The position of the first line with that name, in any case, or -1. When a name is repeated the
// later lines are not seen, and posarValor and valorDe inherit that.
qsizetype buscar(const QStringList& valors, const QString& n) {
    for (qsizetype i = 0; i < valors.size(); ++i)
        if (nomVista(valors[i]).compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}
QString valorDe(const QStringList& valors, const QString& n) {
    const qsizetype i = buscar(valors, n);
    return i < 0 ? QString() : valor(valors[i]);
}
// Replaces the value of the first line with that name, keeping its place and spelling, or appends
// a new line. With "fitid=3" in the list, setting FitId to 12 gives "fitid=12".
void posarValor(QStringList& valors, const QString& n, const QString& v) {
    const qsizetype i = buscar(valors, n);
    if (i < 0)
        valors << n + QLatin1Char('=') + v;
    else
        valors[i] = nom(valors[i]) + QLatin1Char('=') + v;
}
// Text that is not a whole number within int range gives 0: " 12 " gives 12, "3,5" and "" give 0.
// Callers treat 0 as no id or no type.
int enter(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Moves the master lines (whose text begins with "reg", any case) out of
// the list into the answer.
QStringList separarMestre(QStringList& valors) {
    // Only the prefix is tested, not whether "reg" has such a column; an unknown name is dropped
    // later, when it gets no type letter. Both lists keep the order of the lines.
    QStringList mestre, detall;
    for (const QString& l : valors)
        (l.startsWith(reg, Qt::CaseInsensitive) ? mestre : detall) << l;
    valors = detall;
    return mestre;
}

// The type letter and text a value is bound with: an empty date (a NULL
// read back, or a date the user cleared) goes as NULL when the column takes
// it, else as the zero date the column always got.
std::pair<QChar, QString> perLligar(const QString& v, const QString& lletra, bool dataNula) {
    if (lletra == QLatin1String("D") && v.trimmed().isEmpty())
        return dataNula ? std::pair{QLatin1Char('N'), QString()}
                        : std::pair{QLatin1Char('D'), DataHoraAText(QLatin1Char('D'), 0)};
    return {lletra.isEmpty() ? QChar() : lletra.at(0), v};
}

// Binds a value under "_" + column with its type letter. A binary value
// travels in the value list one character per byte (see LlegirDetall).
void lligar(TConsulta& q, const QString& columna, const QString& v, const QString& lletra, bool dataNula = false,
            const QString& sufix = {}) {
    // The statements name this parameter as ":_" plus the column, so the name built here has to
    // follow the same pattern, without the colon.
    const QString param = QLatin1Char('_') + columna + sufix;
    const auto [l, text] = perLligar(v, lletra, dataNula);
    // Latin-1 turns each character back into the one byte it stood for, the reverse of the
    // fromLatin1 in LlegirDetall; another encoding would change bytes above 127.
    if (l == QLatin1Char('B'))
        q.AfegirParametreBlob(param, text.toLatin1());
    else
        q.AfegirParametre(param, text, l);
}

// The same value as a batch writer binds it.
TValorLot valorLot(TInsercioLot& lot, const QString& v, const QString& lletra, bool dataNula) {
    const auto [l, text] = perLligar(v, lletra, dataNula);
    return lot.Valor(l, text);
}

// Gives a number as the text the program reads back. Integers keep all their digits, since passing
// them through a double would round those beyond 2^53.
QString textNumero(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return v.toString();
        default: break;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return v.toString();
    // Fifteen significant digits drop the noise of binary fractions: 0.1 + 0.2 comes out as 0.3
    // and not as 0.30000000000000004.
    QString t = QLocale::c().toString(d, 'g', 15);
    // The program's number format has no exponent ("1e-05" would be read
    // back as 1): such a number is written out in full.
    if (t.contains(QLatin1Char('e'))) t = QLocale::c().toString(d, 'f', QLocale::FloatingPointShortest);
    return t.replace(QLatin1Char('.'), FormatsPrograma::SeparadorDecimal);
}

}  // namespace

TDetReg::TDetReg(int estacio, TConnexioBD* connexio, const TObjectesDetReg& objectes)
    : estacio_(estacio), connexio_(connexio), obj_(objectes) {}

// Tells whether an empty date may be stored as NULL in the column. The answers are kept per table
// under its lower-case name, so the catalogue is asked once; a table for which it lists no fields
// counts as taking NULL everywhere, and that is remembered too.
bool TDetReg::admetNul(const QString& taula, const QString& columna) {
    const QString clau = taula.toLower();
    auto it = obligatories_.find(clau);
    if (it == obligatories_.end()) {
        // The columns declared NOT NULL, from the driver's catalogue (once per table).
        QStringList noNul;
        const QSqlRecord r = connexio_ ? connexio_->bd().record(taula) : QSqlRecord();
        // Only a column the driver reports as Required is noted; one whose status the driver does
        // not know counts as taking NULL.
        for (int i = 0; i < r.count(); ++i)
            if (r.field(i).requiredStatus() == QSqlField::Required) noNul << r.fieldName(i).toLower();
        it = obligatories_.insert(clau, noNul);
    }
    return !it->contains(columna.toLower());
}

// After an UPDATE of one row by its key: the row must have been there. A
// count of 0 can also mean "nothing changed" (MySQL counts changed rows), so
// the row is then looked for, with a locking read where a plain one could
// see an older snapshot.
bool TDetReg::filaActualitzada(const TConsulta& q, const QString& taula, const QString& clau, int id,
                               const QString& rutina) {
    // A positive count settles it without a second statement, which is the usual case.
    if (q.FilesAfectades() > 0) return true;
    TConsulta l(connexio_);
    l.Param.Tipus = QLatin1Char('O');
    l.Param.TextInicial = QStringLiteral("SELECT ") + clau + QStringLiteral(" FROM ") + taula;
    l.Param.Condicions << clau + QStringLiteral("=%1").arg(id);
    const int tipus = connexio_->tipus();
    if (tipus == BD_MYSQL || tipus == BD_MYSQL_ODBC) l.Param.TextFinal = QStringLiteral("FOR UPDATE");
    if (l.Executar() && l.Resultat() && !l.Resultat()->Eof()) return true;
    // The row is gone, for instance deleted from another workstation since it was read. Returning
    // false makes the whole change fail, so the caller does not take values that were stored
    // nowhere as saved.
    RegistrarError(QStringLiteral("PDetReg"), rutina, QStringLiteral("C00001"),
                   QStringLiteral("Registre inexistent: ") + taula + QLatin1Char('.') + clau +
                       QStringLiteral("=%1").arg(id));
    return false;
}

// ---- metadata --------------------------------------------------------------

QString TDetReg::LletraTipus(const QString& tipusSql) {
    // Finds the type letter by looking for parts of the SQL type's name, so lengths and qualifiers
    // do not matter: "varchar(40)" gives S and "DECIMAL(10,2)" gives Y. The first match wins,
    // which makes the order of the tests part of the result.
    const QString t = tipusSql.toUpper();
    const auto te = [&](std::initializer_list<const char*> parts) {
        for (const char* p : parts)
            if (t.contains(QLatin1String(p))) return true;
        return false;
    };
    if (te({"CHAR", "TEXT", "CLOB", "MEMO"})) return QStringLiteral("S");
    // Has to come before the date test: an ENUM's text can list its values, and
    // "ENUM('DATE','NAME')" would otherwise be taken for a date.
    if (te({"ENUM"})) return QStringLiteral("S");
    if (te({"DATE", "TIME"})) return QStringLiteral("D");
    // Wider than the 32-bit integer parameter: sent as a number.
    if (te({"BIGINT"})) return QStringLiteral("Y");
    // "BIGINT" contains "INT" too, so this test must stay below the one for BIGINT.
    if (te({"INT", "COUNTER", "BIT", "BOOL"})) return QStringLiteral("I");
    if (te({"DOUBLE"})) return QStringLiteral("Y");
    if (te({"DECIMAL", "FLOAT", "REAL", "NUMBER", "NUMERIC", "MONEY", "CURRENCY"})) return QStringLiteral("Y");
    if (te({"BLOB", "BINARY", "IMAGE", "BYTEA"})) return QStringLiteral("B");
    // No letter means the column is left out of both reads and writes.
    return QString();
}

// The gate for column names. The writers put the names found in the value lines straight into the
// statement text and skip a line for which this is empty: a name NomValid refuses, one the
// metadata does not have, or one of a type LletraTipus does not know. Without metadata every line
// is skipped.
QString TDetReg::TipusCamp(const QString& taula, const QString& columna) const {
    if (!obj_.META || !TRenderSQL::NomValid(columna)) return QString();
    const TElemDetMeta* e = obj_.META->ElementCamp(taula, columna);
    return e ? LletraTipus(e->MetaTip) : QString();
}

const TTau* TDetReg::DescriptorTaula(const QString& taula) const {
    return obj_.TAU ? obj_.TAU->Descriptor(taula) : nullptr;
}

// Goes from the module to its table name, and from there to the descriptor with the key column.
// Both names end up in statement text, so both must be valid names. An empty answer, which callers
// test with buida(), means that the module has no detail table to work on.
TTaulaDetall TDetReg::TaulaDetall(int modul) const {
    if (!obj_.TAUMOD) return {};
    const TTau* t = DescriptorTaula(obj_.TAUMOD->TaulaModul(modul));
    if (!t || !TRenderSQL::NomValid(t->TauNom) || !TRenderSQL::NomValid(t->TauCla)) return {};
    return {t->TauNom, t->TauCla};
}

// ---- ids, numbers and the clock --------------------------------------------

namespace {
// The first column of the first row of a one-row select; nullopt when the
// statement fails, an invalid value when no row comes back.
std::optional<QVariant> llegirUn(TConnexioBD* c, const QString& camp, const QString& taula,
                                 const QStringList& condicions = {}) {
    TConsulta q(c);
    q.Param.Camps << camp;
    if (!taula.isEmpty()) q.Param.Taules << taula;
    q.Param.Condicions = condicions;
    // The failure is kept apart from an empty answer because maxMesU must not take a failed read
    // for an empty table and hand out id 1.
    if (!q.Executar()) return std::nullopt;
    TResultat* r = q.Resultat();
    return r && !r->Eof() ? r->Valor(0) : QVariant();
}
// The next id after the highest: 41 gives 42, and an empty table gives 1, as a NULL maximum
// converts to 0. A failed read gives 0, which callers take as no id.
int maxMesU(const std::optional<QVariant>& v) {
    if (!v) return 0;
    return v->isValid() ? v->toInt() + 1 : 1;
}
}  // namespace

int TDetReg::SeguentIdMax() { return maxMesU(llegirUn(connexio_, QStringLiteral("MAX(RegId) AS MaxId"), reg)); }

int TDetReg::SeguentIdVincle() {
    return maxMesU(llegirUn(connexio_, QStringLiteral("MAX(XnoId) AS MaxId"), xno));
}

int TDetReg::SeguentIdSequencia() {
    // The connection's code is written into the statement as the schema of the sequence, so it has
    // to be a valid name; otherwise there is no id.
    if (!TRenderSQL::NomValid(connexio_->CODI)) return 0;
    TConsulta q(connexio_);
    q.Param.Camps << connexio_->CODI + QStringLiteral(".S_REG_REGID.NextVal");
    q.Param.Taules << QStringLiteral("dual");
    if (!q.Executar() || q.Resultat()->Eof()) return 0;
    int id = 0;
    // Reads to the end of the result, keeping the value of the last row.
    do id = q.Resultat()->Valor(0).toInt();
    while (q.Resultat()->Next());
    return id;
}

int TDetReg::SeguentIdVincleSequencia() {
    if (!TRenderSQL::NomValid(connexio_->CODI)) return 0;
    const auto v = llegirUn(connexio_, connexio_->CODI + QStringLiteral(".S_XNO_XNOID.NextVal"),
                            QStringLiteral("dual"));
    return v && v->isValid() ? v->toInt() : 0;
}

// Finds a record by module, number and numbering base. NouRegistre uses it on SQL Server, where
// the id comes from the server and is known only after the insert.
int TDetReg::IdPerNumero(int modul, int numero, int base) {
    const auto v = llegirUn(connexio_, QStringLiteral("RegId"), reg,
                            {QStringLiteral("RegStr=%1").arg(modul), QStringLiteral("RegNum=%1").arg(numero),
                             QStringLiteral("RegBase=%1").arg(base)});
    return v && v->isValid() ? v->toInt() : 0;
}

// Numbers run separately for each module and base: if the highest of module 5 in base 2024 is 17
// the next is 18, while base 2025 starts again at 1.
int TDetReg::SeguentNumero(int modul, int base) {
    const auto v = llegirUn(connexio_, QStringLiteral("MAX(RegNum) AS MaxNum"), reg,
                            {QStringLiteral("RegStr=%1").arg(modul), QStringLiteral("RegBase=%1").arg(base)});
    return v && v->isValid() ? v->toInt() + 1 : 1;
}

// Chooses the source of a new id by database. On SQL Server 0 means that the server assigns it,
// and callers then leave the id column out; on the others 0 or less is a failure. The highest id
// plus one can be read by two workstations at once, which is why the ids taken are noted for
// conflicte.
int TDetReg::nouId(bool vincle) {
    switch (connexio_->tipus()) {
        case BD_ORACLE: return vincle ? SeguentIdVincleSequencia() : SeguentIdSequencia();
        case BD_SQLSERVER: return 0;
        default: return vincle ? SeguentIdVincle() : SeguentIdMax();
    }
}

// Runs a write as a change through ferTransaccio. Writes call each other, as CrearRegistreComplet
// calls NouRegistre, and nivell_ tells the outermost from those inside it: only the outermost
// clears the lists of ids taken, so conflicte, asked about the whole change, sees the ids of every
// inner step.
bool TDetReg::escriure(const std::function<bool()>& cos, bool torn) {
    const bool principal = nivell_ == 0;
    const auto netejar = [&] {
        if (principal) regIds_.clear(), xnoIds_.clear();
    };
    ++nivell_;
    // Whether the write stands. Run as a change of its own, a COMMIT that
    // got no reply answers false as well (told and read back by the commit
    // path): a writer that must know runs it inside a change of its own.
    const bool ok = ferTransaccio(
                        connexio_, torn,
                        [&] {
                            // Cleared at the start of each run as well, so that ids taken by a run
                            // that was given up are not checked together with those of the next
                            // one.
                            netejar();
                            return cos();
                        },
                        [&] { return conflicte(); }) == TResultatCanvi::Desat;
    --nivell_;
    netejar();
    return ok;
}

// After a failed write: was an id that it took meanwhile written by another?
bool TDetReg::conflicte() {
    // The answer holds only once this writer's own rows have been undone: a row found under an id
    // it took must then be someone else's. Links are compared by value because ValorCamp gives 0
    // for a missing row, and the ids noted are above 0.
    for (int id : std::as_const(regIds_))
        if (IdRegistre(id)) return true;
    for (int id : std::as_const(xnoIds_))
        if (ValorCamp(xno, QStringLiteral("XnoId"), QStringLiteral("XnoId=%1").arg(id)) == id) return true;
    return false;
}

// ---- master rows -----------------------------------------------------------

QList<TDetReg::TColumnaMestre> TDetReg::columnesMestre(int modul, int numero, int base,
                                                      const QStringList& valorsMestre) const {
    // The kind of default decides how the column is written: a number goes into the statement as
    // it is, a text between quotes, and an invalid QVariant stands for the server's time. The
    // empty text therefore has to be a valid QVariant holding a QString.
    const QVariant zero(0), buit(QString{});
    QList<TColumnaMestre> cols;
    cols.reserve(21);
    const auto afegir = [&](const QString& nom, const QVariant& defecte) { cols.emplaceBack(nom, defecte); };
    afegir(QStringLiteral("RegStr"), modul);
    afegir(QStringLiteral("RegTip"), zero);
    afegir(QStringLiteral("RegNum"), numero);
    afegir(QStringLiteral("RegBase"), base);
    afegir(QStringLiteral("RegEst"), QStringLiteral("A"));
    afegir(QStringLiteral("RegNom"), buit);
    afegir(QStringLiteral("RegCre"), QVariant());
    afegir(QStringLiteral("RegMod"), QVariant());
    for (const char* c : {"RegPare", "RegFill", "RegDarrer", "RegGran", "RegPetit", "RegAnt", "RegPos"})
        afegir(QLatin1String(c), zero);
    afegir(QStringLiteral("RegBlo"), QStringLiteral("D"));
    afegir(QStringLiteral("RegUlt"), estacio_);
    afegir(QStringLiteral("RegUMo"), estacio_);
    afegir(QStringLiteral("RegPrf"), buit);
    afegir(QStringLiteral("RegSuf"), buit);
    afegir(QStringLiteral("RegTan"), zero);
    // Starts at 1 so that no line can change RegStr, the module. A given value replaces the
    // default only when it is not empty and the column's type is known: "RegEst=" leaves "A",
    // "RegEst=B" is bound as B. A filled type letter marks the columns replaced.
    for (qsizetype i = 1; i < cols.size() && !valorsMestre.isEmpty(); ++i) {
        const qsizetype j = buscar(valorsMestre, cols[i].nom);
        if (j < 0) continue;
        QString v = valor(valorsMestre[j]);
        QString lletra = TipusCamp(reg, cols[i].nom);
        if (v.isEmpty() || lletra.isEmpty()) continue;
        cols[i].valor = std::move(v);
        cols[i].lletra = std::move(lletra);
    }
    return cols;
}

// Inserts the master row alone and returns its id, or 0 on failure. The id and the number are read
// inside the change, just before the insert. The detail row and the links are the caller's part,
// as in CrearRegistreComplet.
int TDetReg::NouRegistre(int modul, const QStringList& valorsMestre) {
    if (!connexio_) return 0;
    int resultat = 0;
    const auto cos = [&] {
        resultat = 0;
        const bool sqlServer = connexio_->tipus() == BD_SQLSERVER;
        const int id = nouId(false);
        if (id <= 0 && !sqlServer) return false;
        const TDateTime ara = AraServidor();
        const TModul* m = obj_.MOD ? obj_.MOD->Modul(modul) : nullptr;
        // Without the module's structure the numbering base is the year on the server's clock.
        const int base = m ? BaseNumeracio(*m, AraServidor()) : aQDate(ara).year();
        const int numero = SeguentNumero(modul, base);
        TConsulta q(connexio_);
        const QString textAra = DataHoraAText(QLatin1Char('D'), ara);
        q.Param.Tipus = QLatin1Char('I');
        q.Param.Taules << reg;
        // On SQL Server the id is 0 here, and the column is left out for the server to fill.
        if (id > 0) {
            q.Param.Camps << QStringLiteral("RegId");
            q.Param.Valors << QString::number(id);
        }
        for (const TColumnaMestre& c : columnesMestre(modul, numero, base, valorsMestre)) {
            q.Param.Camps << c.nom;
            if (!c.lletra.isEmpty() || !c.defecte.isValid()) {
                // A value given, or a time stamp: bound.
                if (!c.lletra.isEmpty())
                    lligar(q, c.nom, c.valor, c.lletra);
                else
                    q.AfegirParametre(QLatin1Char('_') + c.nom, textAra, QLatin1Char('D'));
                q.Param.Valors << QStringLiteral(":_") + c.nom;
            } else if (c.defecte.typeId() == QMetaType::QString) {
                // Only the fixed texts of columnesMestre reach this point ("A", "D" and the empty
                // one), so the quotes need no escaping. A caller's value has a type letter and is
                // bound above.
                q.Param.Valors << QLatin1Char('\'') + c.defecte.toString() + QLatin1Char('\'');
            } else {
                q.Param.Valors << c.defecte.toString();
            }
        }
        // Noted before the insert runs, because it is after a failed insert that conflicte needs
        // it.
        if (id > 0) regIds_ << id;
        if (!q.Executar()) return false;
        resultat = sqlServer ? IdPerNumero(modul, numero, base) : id;
        MarcarRegistreEscrit(connexio_, resultat);
        return resultat > 0;
    };
    return escriure(cos) ? resultat : 0;
}

// Changes the master columns named in the lines. Having nothing to change counts as success, so
// DesarRegistre can pass the master part of its lines even when it is empty.
bool TDetReg::ActualitzarCamps(int id, const QStringList& valorsMestre) {
    if (id <= 0 || valorsMestre.isEmpty() || !connexio_) return true;
    TConsulta q(connexio_);
    for (const QString& l : valorsMestre) {
        const QString n = nom(l), lletra = TipusCamp(reg, n);
        // RegId is skipped because it is the key the row is found by, and it must not change.
        if (lletra.isEmpty() || n.compare(QLatin1String("RegId"), Qt::CaseInsensitive) == 0) continue;
        q.Param.Sets << n + QStringLiteral("=:_") + n;
        lligar(q, n, valor(l), lletra, lletra == QLatin1String("D") && admetNul(reg, n));
    }
    // Every line was skipped; no statement is sent, and the row is not looked for.
    if (q.Param.Sets.isEmpty()) return true;
    q.Param.Tipus = QLatin1Char('U');
    q.Param.Taules << reg;
    q.Param.Condicions << QStringLiteral("RegId=%1").arg(id);
    return escriure(
        [&] {
            MarcarRegistreEscrit(connexio_, id);
            return q.Executar() && filaActualitzada(q, reg, QStringLiteral("RegId"), id, QStringLiteral("ActualitzarCamps"));
        },
        false);
}

// ---- whole records ---------------------------------------------------------

bool TDetReg::actualitzarDetall(const TTaulaDetall& d, int id, const QStringList& valors) {
    // Updates the detail row from the lines left after separarMestre. Master and detail each check
    // that their row exists, so a record with only one of the two makes DesarRegistre fail.
    TConsulta q(connexio_);
    QStringList fets;
    for (const QString& l : valors) {
        const QString n = nom(l), lletra = TipusCamp(d.taula, n);
        // Besides unknown columns and the key, a repeated name is skipped, since one UPDATE cannot
        // set a column twice. The first line wins.
        if (lletra.isEmpty() || n.compare(d.clau, Qt::CaseInsensitive) == 0 ||
            fets.contains(n, Qt::CaseInsensitive))
            continue;
        fets << n;
        q.Param.Sets << n + QStringLiteral("=:_") + n;
        lligar(q, n, valor(l), lletra, lletra == QLatin1String("D") && admetNul(d.taula, n));
    }
    // With nothing to set, the detail row must still be there.
    if (q.Param.Sets.isEmpty()) q.Param.Sets << d.clau + QStringLiteral("=%1").arg(id);
    q.Param.Tipus = QLatin1Char('U');
    q.Param.Taules << d.taula;
    q.Param.Condicions << d.clau + QStringLiteral("=%1").arg(id);
    // When the key was only set to itself, MySQL can count 0 rows; the select in filaActualitzada
    // then decides whether the row is there.
    return q.Executar() && filaActualitzada(q, d.taula, d.clau, id, QStringLiteral("DesarRegistre"));
}

// Creates master, detail and links as one change and returns the new id, or 0 with nothing stored
// and valors as it was. On success valors holds the detail lines only, with the new key among
// them.
int TDetReg::CrearRegistreComplet(int modul, QStringList& valors, const TLlistaVincles* vincles) {
    const TTaulaDetall d = TaulaDetall(modul);
    if (d.buida() || !connexio_) return 0;
    QStringList detall;
    int id = 0;
    const auto cos = [&] {
        detall = valors;
        const QStringList mestre = separarMestre(detall);
        // The master goes first because its id is the key of the detail row and one end of each
        // link.
        id = NouRegistre(modul, mestre);
        if (id <= 0) return false;
        // Overrides a key line the caller may have sent, as happens when the lines were copied
        // from another record. It replaces the first such line, and the loop below keeps the first
        // of a repeated name, so the new id is the one written.
        posarValor(detall, d.clau, QString::number(id));
        TConsulta q(connexio_);
        q.Param.Tipus = QLatin1Char('I');
        q.Param.Taules << d.taula;
        for (const QString& l : std::as_const(detall)) {
            const QString n = nom(l), lletra = TipusCamp(d.taula, n);
            if (lletra.isEmpty() || q.Param.Camps.contains(n, Qt::CaseInsensitive)) continue;
            q.Param.Camps << n;
            q.Param.Valors << QStringLiteral(":_") + n;
            lligar(q, n, valor(l), lletra, lletra == QLatin1String("D") && admetNul(d.taula, n));
        }
        if (!q.Executar()) return false;
        return !vincles || CrearVinclesLlista(id, *vincles, 0);
    };
    if (!escriure(cos)) return 0;
    valors = detall;
    return id;
}

namespace {

// What the lines of a detail value list become: the columns written, in
// order, with their type letters and whether an empty date goes as NULL,
// and for each line its column (-1: not written). Made for the names of one
// list and used for every list of the same names.
struct TPlaDetall {
    QList<QString> noms;  // the name of each line, as spelled
    // For the lines Nom, Zzz and nom, with Zzz unknown to the metadata, this holds 0, -1, -1: the
    // unknown name and the repeated one are not written.
    QList<int> columna;
    QStringList columnes;
    QStringList lletres;
    QList<bool> nul;
    // The names must agree in number, order and spelling, as columna is read by line position. A
    // difference in case only costs a new plan.
    bool serveix(const QStringList& linies) const {
        if (linies.size() != noms.size()) return false;
        for (qsizetype i = 0; i < linies.size(); ++i)
            if (nomVista(linies[i]) != noms[i]) return false;
        return true;
    }
};

}  // namespace

TInsercioLot& TDetReg::insercions() {
    // The writer sits behind a shared holder so that the callback below can keep a weak reference
    // to it: if this object is gone when the change ends, the callback finds nothing and does
    // nothing.
    if (!insercions_) insercions_ = std::make_shared<std::unique_ptr<TInsercioLot>>();
    if (!*insercions_) {
        // The writer is dropped when the change ends, however it ends, and the next change makes a
        // new one; rows left in it cannot pass from one change into another.
        AlAcabarCanvi(connexio_, [lloc = std::weak_ptr(insercions_)](bool) {
            if (const auto l = lloc.lock()) l->reset();
        });
        *insercions_ = std::make_unique<TInsercioLot>(connexio_);
    }
    return **insercions_;
}

bool TDetReg::CrearRegistresLot(int modul, QList<QStringList>& valors, const QList<TLlistaVincles>* vincles,
                                QList<int>& ids, QList<TRegistreReg>* registres) {
    ids.clear();
    if (registres) registres->clear();
    if (!connexio_) return false;
    // The batch path needs the ids before anything is written, since detail rows and links refer
    // to them. Only the databases where ids are the highest plus one allow that.
    const int tipusBd = connexio_->tipus();
    if (tipusBd != BD_SQLITE && tipusBd != BD_MYSQL && tipusBd != BD_MYSQL_ODBC) {
        // Ids from sequences or the server: one record at a time.
        return escriure([&] {
            ids.clear();
            for (qsizetype i = 0; i < valors.size(); ++i) {
                QStringList v = valors[i];
                const int id = CrearRegistreComplet(modul, v, vincles ? &(*vincles)[i] : nullptr);
                if (id <= 0) return false;
                ids << id;
            }
            return true;
        });
    }
    const TTaulaDetall d = TaulaDetall(modul);
    if (d.buida()) return false;
    QList<QStringList> detalls;
    const auto cos = [&] {
        ids.clear();
        detalls.clear();
        if (registres) registres->clear();
        TInsercioLot& lot = insercions();
        // Within one change the writer is kept between calls, so it is emptied before this run
        // queues its own rows.
        lot.Descartar();
        // The highest id is read once and the rest follow by counting: with 101 here, three
        // records get 101, 102 and 103. The numbers advance in the same way through numero++.
        // Asking again for each record would not count the rows still waiting in the batch.
        const int primer = SeguentIdMax();
        if (primer <= 0) return false;
        const TDateTime ara = AraServidor();
        const TModul* m = obj_.MOD ? obj_.MOD->Modul(modul) : nullptr;
        const int base = m ? BaseNumeracio(*m, ara) : aQDate(ara).year();
        int numero = SeguentNumero(modul, base);
        // One time for the whole batch: all its records carry the same RegCre and RegMod unless
        // their lines give others.
        const TValorLot valorAra = lot.Valor(QLatin1Char('D'), DataHoraAText(QLatin1Char('D'), ara));
        QStringList columnesReg;
        QHash<QString, int> posicionsReg;
        TPlaDetall pla;
        bool ambPla = false;
        for (qsizetype i = 0; i < valors.size(); ++i) {
            const int id = primer + int(i);
            QStringList detall = valors[i];
            const QStringList mestre = separarMestre(detall);
            posarValor(detall, d.clau, QString::number(id));
            // The master row, as NouRegistre writes it.
            const QList<TColumnaMestre> cols = columnesMestre(modul, numero++, base, mestre);
            // Taken from the first record only; columnesMestre gives the same columns in the same
            // order each time. RegId is put in front, so column k of cols is at k + 1 in the row.
            if (columnesReg.isEmpty()) {
                columnesReg << QStringLiteral("RegId");
                for (const TColumnaMestre& c : cols) columnesReg << c.nom;
                for (qsizetype k = 0; k < columnesReg.size(); ++k) posicionsReg.insert(columnesReg[k], int(k));
            }
            std::vector<TValorLot> fila;
            fila.reserve(size_t(cols.size()) + 1);
            fila.push_back({id});
            for (const TColumnaMestre& c : cols) {
                if (!c.lletra.isEmpty())
                    fila.push_back(valorLot(lot, c.valor, c.lletra, false));
                else if (!c.defecte.isValid())
                    fila.push_back(valorAra);
                else if (c.defecte.typeId() == QMetaType::QString)
                    fila.push_back(lot.Valor(QLatin1Char('S'), c.defecte.toString()));
                else
                    fila.push_back({c.defecte});
            }
            if (registres) {
                // Built from the very values about to be inserted, which spares reading the rows
                // back. It has to be done before the row is moved into the batch. A name that is
                // not among the columns gives an invalid value.
                TRegistreReg r;
                r.LlegirValors([&](const QString& n) {
                    const int k = posicionsReg.value(n, -1);
                    return k < 0 ? QVariant() : fila[size_t(k)].valor;
                });
                registres->append(r);
            }
            if (!lot.Afegir(reg, columnesReg, std::move(fila))) return false;
            regIds_ << id;
            // The detail row, as CrearRegistreComplet writes it.
            if (!ambPla || !pla.serveix(detall)) {
                pla = {};
                for (const QString& l : std::as_const(detall)) {
                    const QString n = nom(l), lletra = TipusCamp(d.taula, n);
                    pla.noms << n;
                    if (lletra.isEmpty() || pla.columnes.contains(n, Qt::CaseInsensitive)) {
                        pla.columna << -1;
                        continue;
                    }
                    pla.columna << int(pla.columnes.size());
                    pla.columnes << n;
                    pla.lletres << lletra;
                    pla.nul << (lletra == QLatin1String("D") && admetNul(d.taula, n));
                }
                ambPla = true;
            }
            // (A row without columns is refused, as a single insert of it is.)
            fila.assign(size_t(pla.columnes.size()), TValorLot{});
            // Each value goes to the position its column has in the plan. The row was refilled
            // with assign just before because the master row had been moved out of it.
            for (qsizetype k = 0; k < detall.size(); ++k) {
                const int c = pla.columna[k];
                if (c >= 0) fila[size_t(c)] = valorLot(lot, valor(detall[k]), pla.lletres[c], pla.nul[c]);
            }
            if (!lot.Afegir(d.taula, pla.columnes, std::move(fila))) return false;
            MarcarRegistreEscrit(connexio_, id);
            ids << id;
            detalls << detall;
        }
        if (vincles) {
            // The links, as CrearVinclesLlista writes them (new records hold
            // no link to replace), their ids following on from the highest.
            int seguentXno = 0;
            // The order of these names is that of the values pushed below: seven integers from
            // XnoId to XnoEst, three dates, then XnoFix. A change to one needs the same change to
            // the other.
            const QStringList columnesXno{QStringLiteral("XnoId"), QStringLiteral("XnoXfi"), QStringLiteral("XnoOri"), QStringLiteral("XnoOrd"),
                                          QStringLiteral("XnoDst"), QStringLiteral("XnoAtr"), QStringLiteral("XnoEst"),
                                          QStringLiteral("XnoDat"), QStringLiteral("XnoDt1"), QStringLiteral("XnoDt2"),
                                          QStringLiteral("XnoFix")};
            const auto data = [&](TDateTime x) { return lot.Valor(QLatin1Char('D'), DataHoraAText(QLatin1Char('D'), x)); };
            // Runs after the loop over the records, when ids is complete: entry i of vincles
            // belongs to ids[i].
            for (qsizetype i = 0; i < ids.size() && i < vincles->size(); ++i)
                for (const TEntradaVincle& e : (*vincles)[i]) {
                    const QChar direccio = e.text.isEmpty() ? QChar() : e.text.at(0);
                    const qsizetype igual = e.text.indexOf(QLatin1Char('='));
                    if (igual < 0) continue;
                    const int tipus = enter(e.text.mid(1, igual - 1));
                    const int altre = enter(e.text.mid(igual + 1));
                    if ((direccio != QLatin1Char('D') && direccio != QLatin1Char('I')) || tipus < 1 || altre < 1)
                        continue;
                    const bool directe = direccio == QLatin1Char('D');
                    // The highest link id is read at the first usable link and then counted on, so
                    // a batch whose entries are all skipped reads nothing. As with the records,
                    // links still waiting in the batch would not show in a second read.
                    if (seguentXno <= 0 && (seguentXno = SeguentIdVincle()) <= 0) return false;
                    xnoIds_ << seguentXno;
                    std::vector<TValorLot> fila;
                    fila.reserve(size_t(columnesXno.size()));
                    for (int x : {seguentXno++, tipus, directe ? ids[i] : altre, enter(valorDe(e.columnes, QStringLiteral("XnoOrd"))),
                                  directe ? altre : ids[i], enter(valorDe(e.columnes, QStringLiteral("XnoAtr"))), 0})
                        fila.push_back({x});
                    fila.push_back(data(ara));
                    fila.push_back(data(TextADataHora(valorDe(e.columnes, QStringLiteral("XnoDt1")))));
                    fila.push_back(data(TextADataHora(valorDe(e.columnes, QStringLiteral("XnoDt2")))));
                    fila.push_back({0});
                    if (!lot.Afegir(xno, columnesXno, std::move(fila))) return false;
                }
        }
        // Sends the rows still queued. It must come before the change ends, and a failure here
        // fails the whole batch.
        return lot.Buidar();
    };
    if (!escriure(cos)) {
        ids.clear();
        if (registres) registres->clear();
        return false;
    }
    // Each list now holds its record's detail lines with the new key, as CrearRegistreComplet
    // leaves them.
    valors = detalls;
    return true;
}

int TDetReg::DesarRegistre(int modul, int id, const QList<int>* tipusVincles, const TLlistaVincles* vincles,
                           QStringList& valors) {
    if (!connexio_) return 0;
    QStringList copia;
    int resultat = 0;
    const auto cos = [&] {
        // Each run works on a fresh copy, because separarMestre takes the master lines out of it;
        // a second run on the same list would find none.
        copia = valors;
        // An id of 0, or one whose master row is missing, creates a new record with all the links
        // given. The id returned is then the new one, so callers must go on with the result and
        // not with the id they passed.
        if (!IdRegistre(id)) {
            resultat = CrearRegistreComplet(modul, copia, vincles);
            return resultat > 0;
        }
        resultat = 0;
        const TTaulaDetall d = TaulaDetall(modul);
        if (d.buida()) return false;
        MarcarRegistreEscrit(connexio_, id);
        const QStringList mestre = separarMestre(copia);
        if (!ActualitzarCamps(id, mestre) || !actualitzarDetall(d, id, copia)) return false;
        // A null list leaves the stored links alone, while an empty one removes them. With
        // tipusVincles only the types it names are replaced, and entries of other types in the
        // list are ignored; without it the links of every type are replaced.
        if (vincles) {
            if (tipusVincles) {
                for (int tipus : *tipusVincles)
                    if (!ReferVincles(id, *vincles, tipus)) return false;
            } else if (!ReferVincles(id, *vincles, 0)) {
                return false;
            }
        }
        resultat = id;
        return true;
    };
    if (!escriure(cos)) return 0;
    // After an update the caller's list has lost its master lines; only the detail lines remain.
    valors = copia;
    return resultat;
}

bool TDetReg::EsborrarRegistre(int modul, int id) {
    const TTaulaDetall d = TaulaDetall(modul);
    if (modul <= 0 || id <= 0 || d.buida() || !connexio_) return false;
    return escriure(
        [&] {
            MarcarRegistreEscrit(connexio_, id);
            // The three deletes are one change: the first that fails stops the chain and the
            // record is not left half deleted. Type 0 removes the links of every type, whichever
            // end the record is at.
            return ferDelete(reg, QStringLiteral("RegId=%1").arg(id), connexio_) &&
                   ferDelete(d.taula, d.clau + QStringLiteral("=%1").arg(id), connexio_) && EsborrarVincles(id, 0);
        },
        false);
}

// ---- links -----------------------------------------------------------------

bool TDetReg::EsborrarVincles(int id, int tipus) {
    if (id <= 0 || !connexio_) return false;
    // For record 50 and type 12 the conditions are "XnoOri=50 AND XnoXfi=12" and "XnoDst=50 AND
    // XnoXfi=12"; type 0 leaves the second part out. Two deletes are needed because a record can
    // be the origin of some links and the destination of others.
    const QString perTipus = tipus > 0 ? QStringLiteral(" AND XnoXfi=%1").arg(tipus) : QString();
    return escriure(
        [&] {
            MarcarRegistreEscrit(connexio_, id);
            return ferDelete(xno, QStringLiteral("XnoOri=%1").arg(id) + perTipus, connexio_) &&
                   ferDelete(xno, QStringLiteral("XnoDst=%1").arg(id) + perTipus, connexio_);
        },
        false);
}

bool TDetReg::CrearVinclesLlista(int id, const TLlistaVincles& vincles, int filtre) {
    QList<QStringList> files;
    for (const TEntradaVincle& e : vincles) {
        // An entry reads as direction, type, "=", other record. For record 101, "D12=345" makes a
        // link of type 12 from 101 to 345, and "I12=345" one from 345 to 101.
        const QChar direccio = e.text.isEmpty() ? QChar() : e.text.at(0);
        const qsizetype igual = e.text.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        const int tipus = enter(e.text.mid(1, igual - 1));
        const int altre = enter(e.text.mid(igual + 1));
        // An entry that cannot be read, or of a type other than the filter, is passed over and
        // does not fail the write. Filter 0 takes every type.
        if ((direccio != QLatin1Char('D') && direccio != QLatin1Char('I')) || tipus < 1 || altre < 1 ||
            (filtre > 0 && filtre != tipus))
            continue;
        const bool d = direccio == QLatin1Char('D');
        QStringList fila{QStringLiteral("XnoOri=%1").arg(d ? id : altre),
                         QStringLiteral("XnoDst=%1").arg(d ? altre : id), QStringLiteral("XnoXfi=%1").arg(tipus)};
        // The three lines built here go first because valorDe takes the first line of a name: the
        // entry's own columns can add order, attribute and dates but not redirect the link.
        files << fila + e.columnes;
    }
    // Nothing to create is a success, so a record without links can still be saved.
    if (files.isEmpty()) return true;
    return escriure([&] {
        for (const QStringList& f : std::as_const(files))
            if (!CrearVincle(f)) return false;
        return true;
    });
}

bool TDetReg::ReferVincles(int id, const TLlistaVincles& vincles, int tipus) {
    // The delete has to come first, as it would also take away links just created. Both steps get
    // the same type, so links of other types are neither removed nor added again.
    return escriure([&] { return EsborrarVincles(id, tipus) && CrearVinclesLlista(id, vincles, tipus); });
}

bool TDetReg::CrearVincle(const QStringList& valors) {
    const int tipus = enter(valorDe(valors, QStringLiteral("XnoXfi")));
    const int origen = enter(valorDe(valors, QStringLiteral("XnoOri")));
    const int desti = enter(valorDe(valors, QStringLiteral("XnoDst")));
    // A link needs its type and both ends; without one of them no change is begun.
    if (tipus <= 0 || origen <= 0 || desti <= 0 || !connexio_) return false;
    return escriure([&] {
        MarcarRegistreEscrit(connexio_, origen);
        const int id = nouId(true);
        if (id <= 0 && connexio_->tipus() != BD_SQLSERVER) return false;
        const TDateTime ara = AraServidor();
        TConsulta q(connexio_);
        q.Param.Tipus = QLatin1Char('I');
        q.Param.Taules << xno;
        q.Param.Camps << QStringLiteral("XnoXfi") << QStringLiteral("XnoOri") << QStringLiteral("XnoOrd")
                      << QStringLiteral("XnoDst") << QStringLiteral("XnoAtr") << QStringLiteral("XnoEst")
                      << QStringLiteral("XnoDat") << QStringLiteral("XnoDt1") << QStringLiteral("XnoDt2")
                      << QStringLiteral("XnoFix");
        // These follow the order of the columns above. The ids were converted to integers and go
        // in as text; order, attribute and dates are bound.
        q.Param.Valors << QString::number(tipus) << QString::number(origen) << QStringLiteral(":_XnoOrd")
                       << QString::number(desti) << QStringLiteral(":_XnoAtr") << QStringLiteral("0")
                       << QStringLiteral(":_XnoDat") << QStringLiteral(":_XnoDt1") << QStringLiteral(":_XnoDt2")
                       << QStringLiteral("0");
        // The id goes to the front of both lists together, so that columns and values stay paired.
        // Without an id, on SQL Server, neither is added.
        if (id > 0) {
            q.Param.Camps.prepend(QStringLiteral("XnoId"));
            q.Param.Valors.prepend(QString::number(id));
            xnoIds_ << id;
        }
        // An order or attribute that is missing or not a number is stored as 0.
        for (const char* c : {"XnoOrd", "XnoAtr"})
            q.AfegirParametre(QStringLiteral("_") + QLatin1String(c),
                              QString::number(enter(valorDe(valors, QLatin1String(c)))), QLatin1Char('I'));
        q.AfegirParametre(QStringLiteral("_XnoDat"), DataHoraAText(QLatin1Char('D'), ara), QLatin1Char('D'));
        for (const char* c : {"XnoDt1", "XnoDt2"}) {
            const TDateTime t = TextADataHora(valorDe(valors, QLatin1String(c)));
            q.AfegirParametre(QStringLiteral("_") + QLatin1String(c), DataHoraAText(QLatin1Char('D'), t),
                              QLatin1Char('D'));
        }
        return q.Executar();
    });
}

// ---- reads -----------------------------------------------------------------

bool TDetReg::IdRegistre(int id) {
    if (id <= 0 || !connexio_) return false;
    const auto v = llegirUn(connexio_, QStringLiteral("RegId"), reg, {QStringLiteral("RegId=%1").arg(id)});
    return v && v->isValid();
}

// Reads one column as an integer from the first row that meets the condition. A missing row, a
// failed read and a value that is no whole number all give 0, so it suits only columns in which 0
// is not a value to be told apart.
int TDetReg::ValorCamp(const QString& taula, const QString& columna, const QString& condicio) {
    const QString t = taula.trimmed(), c = columna.trimmed(), cond = condicio.trimmed();
    if (t.isEmpty() || c.isEmpty() || !TRenderSQL::NomValid(c) || !connexio_) return 0;
    TConsulta q(connexio_);
    q.Param.Esquema = connexio_->CODI;
    q.Param.Camps << c;
    q.Param.Taules << t;
    if (!cond.isEmpty()) q.Param.Condicions << cond;
    if (!q.Executar() || q.Resultat()->Eof()) return 0;
    return enter(q.Resultat()->Valor(0).toString());
}

// Reads a detail row as the name=value lines the save methods take. There is no value when the
// record is missing or the read failed.
std::optional<QStringList> TDetReg::LlegirDetall(int modul, int id, bool ambMestre) {
    const TTaulaDetall d = TaulaDetall(modul);
    if (modul <= 0 || id <= 0 || d.buida() || !connexio_) return std::nullopt;
    TConsulta q(connexio_);
    q.Param.Taules << d.taula;
    q.Param.Condicions << d.taula + QLatin1Char('.') + d.clau + QStringLiteral("=%1").arg(id);
    if (ambMestre) {
        // Only the detail table's columns are asked for, so joining the master adds none of its
        // columns to the answer.
        q.Param.Camps << d.taula + QStringLiteral(".*");
        q.Param.Taules << reg;
        q.Param.CampsUnio << d.clau << QStringLiteral("RegId");
        q.Param.Unions << QStringLiteral("I0011");
    }
    if (!q.Executar() || q.Resultat()->Eof()) return std::nullopt;
    TResultat& r = *q.Resultat();
    QStringList fila;
    for (int i = 0; i < r.NombreCamps(); ++i) {
        const QString n = r.NomCamp(i), lletra = TipusCamp(d.taula, n);
        // The same rule as when writing: a column without a type letter is left out, so the lines
        // returned hold only columns that can be saved again.
        if (lletra.isEmpty()) continue;
        const QVariant v = r.Valor(i);
        QString text;
        // A NULL gives a line with nothing after the "=". For a date, perLligar turns that back
        // into NULL on saving when the column takes it.
        if (v.isNull())
            text = QString();
        else if (lletra == QLatin1String("D"))
            text = DataHoraAText(QLatin1Char('D'), r.DataHora(n));
        else if (lletra == QLatin1String("Y"))
            text = textNumero(v);
        else if (lletra == QLatin1String("B"))
            text = QString::fromLatin1(v.toByteArray());  // any bytes, back unchanged when saved
        else
            text = v.toString();
        fila << n + QLatin1Char('=') + text;
    }
    return fila;
}
