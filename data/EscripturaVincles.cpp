/*
 * Writes and withdraws the rows of xno that link two records of reg, and hands out the ids those
 * rows and new records need. A single link goes through one change in DesarVincles: the states of
 * both records are checked, a superseded record is swapped for its active version, an id is
 * reserved where the type or database asks for one, and the old active row is deleted before the
 * new one is inserted. DesarVinclesLot reads the states up front, gathers plain links into runs
 * written by two statements each, and sends the others to DesarVincles after writing the run
 * before them, so the order of the list holds.
 */
#include "data/EscripturaVincles.h"

#include "common/CondicionsLot.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <optional>
#include <set>
#include <tuple>

#include "common/Consulta.h"
#include "common/ConnexioBD.h"
#include "common/RenderSQL.h"
#include "data/CanviRegistres.h"
#include "data/Context.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/RellotgeServidor.h"
#include "data/Transaccio.h"
#include "data/ValorsTaula.h"

namespace {

const QString xno = QStringLiteral("xno");
const QString crlf = QStringLiteral("\r\n");

QString linies(std::initializer_list<int> literals) {
    QStringList t;
    for (int l : literals) t << TextLiteral(l);
    return t.join(crlf);
}

// The first column of the first row; nullopt when the statement fails, an
// invalid value when no row comes back.
std::optional<QVariant> llegirUn(TConnexioBD* c, const QString& camp, const QString& taula,
                                 const QStringList& condicions) {
    TConsulta q(c);
    q.Param.Camps << camp;
    q.Param.Taules << taula;
    q.Param.Condicions = condicions;
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    return q.Resultat()->Eof() ? QVariant() : q.Resultat()->Valor(0);
}

// MAX + 1 of an id column under a range's arithmetic; -1 on failure, 0 when
// range 0 is full (the caller goes on in range 2).
int seguentDelRang(TConnexioBD* c, const QString& taula, const QString& camp, int rang) {
    // The bounds are strict on both sides, so ids 90000 and 100000 belong to no range and never
    // count towards a MAX. A table other than reg is read with the XnoId conditions.
    static const QString condicionsReg[] = {QStringLiteral("(RegId < 90000)"),
                                            QStringLiteral("(RegId > 90000) and (RegId < 100000)"),
                                            QStringLiteral("(RegId > 100000)")};
    static const QString condicionsXno[] = {QStringLiteral("XnoId < 90000"),
                                            QStringLiteral("(XnoId > 90000) and (XnoId < 100000)"),
                                            QStringLiteral("XnoId > 100000")};
    // A range number outside 0 to 2 is treated as range 2, which also keeps the index into the
    // arrays valid.
    if (rang < 0 || rang > 2) rang = 2;
    const bool reg = taula == QLatin1String("reg");
    const auto v = llegirUn(c, QStringLiteral("MAX(") + camp + QStringLiteral(") AS MaxId"), taula,
                            {reg ? condicionsReg[rang] : condicionsXno[rang]});
    if (!v) return -1;
    // MAX over no rows still returns one row, holding NULL, so an empty range shows up here and
    // starts at its first id: 1, 90001 or 100001.
    if (!v->isValid() || v->isNull()) return rang == 0 ? 1 : rang == 1 ? 90001 : 100001;
    const int n = v->toInt() + 1;
    // With 89999 as the highest id of range 0, n is 90000 and the answer is 0. Range 1 answers 0
    // in the same way once 99999 is taken. Range 2 has no upper bound here and does not answer 0.
    switch (rang) {
        case 0: return n >= 90000 ? 0 : n;
        case 1: return n <= 90000 ? 90001 : n >= 100000 ? 0 : n;
        default: return n <= 100000 ? 100001 : n;
    }
}

// States (RegEst) and names of the two records of a link; nullopt when the
// read fails.
struct Estats {
    QString origen, desti;
    QString nomOrigen, nomDesti;
};
// One query reads both records. A record with no row leaves its strings empty, and DesarVincles
// takes the empty state as "not found".
std::optional<Estats> llegirEstats(TConnexioBD* c, int origen, int desti) {
    TConsulta q(c);
    q.Param.Camps << QStringLiteral("RegId") << QStringLiteral("RegEst") << QStringLiteral("RegNom");
    q.Param.Taules << QStringLiteral("reg");
    q.Param.Condicions << QStringLiteral("RegId IN (%1,%2)").arg(origen).arg(desti);
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    Estats e;
    bool teOrigen = false, teDesti = false;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const int id = r->Enter(QStringLiteral("RegId"));
        const QString est = r->Text(QStringLiteral("RegEst"));
        // The two tests are independent rather than if/else, so a link from a record to itself
        // fills both sides from the same row. The flags keep the first row when an id comes back
        // more than once.
        if (id == origen && !teOrigen) e.origen = est, e.nomOrigen = r->Text(QStringLiteral("RegNom")), teOrigen = true;
        if (id == desti && !teDesti) e.desti = est, e.nomDesti = r->Text(QStringLiteral("RegNom")), teDesti = true;
    }
    return e;
}

QString textData(TDateTime x) { return DataHoraAText(QLatin1Char('D'), x); }

// The range 0 types take an id from their range; every type on Access, and
// on Oracle from the sequence. The database assigns the others.
bool tipusRang0(int tipus) {
    // Types below 1000 qualify except the five listed: 13 and 15 take a range 0 id, while 14 and
    // 1013 do not.
    return tipus < 1000 && tipus != 10 && tipus != 11 && tipus != 12 && tipus != 14 && tipus != 16;
}
bool idReservat(int tipus, int tipusBd) {
    return tipusRang0(tipus) || tipusBd == BD_ACCESS || tipusBd == BD_ORACLE;
}

// Links of a type whose XfiDt1 is above 0 are told apart by their start date too.
bool ambDataInici(int tipus) {
    // When no list is loaded the answer is false, and links are then matched by type and records
    // alone.
    const TLlistaXfi* xfi = marc().llistaXfi.get();
    return xfi && xfi->ValorEnter(tipus, QStringLiteral("XfiDt1")) > 0;
}

// Both writers build their values by position in this order, so a column added or moved here must
// be added or moved in DesarVincles and in escriureFiles too. XnoId is absent because only
// reserved ids are written explicitly.
const QStringList& columnesVincle() {
    static const QStringList c = {QStringLiteral("XnoXfi"), QStringLiteral("XnoOri"), QStringLiteral("XnoOrd"),
                                  QStringLiteral("XnoDst"), QStringLiteral("XnoAtr"), QStringLiteral("XnoEst"),
                                  QStringLiteral("XnoDat"), QStringLiteral("XnoDt1"), QStringLiteral("XnoDt2"),
                                  QStringLiteral("XnoFix")};
    return c;
}

// Rows written by one statement, and records whose state one statement reads;
// the bound dates of a statement stay far below the parameter limits of
// SQLite (999 on old builds), MariaDB and SQL Server (2100).
constexpr int VinclesPerSentencia = 200;
// A full run of 200 links binds at most 600 dates in its insert, three per link when no two are
// equal.
constexpr int RegistresPerLectura = 500;

// The states (RegEst) of records, by id, and, when noms is given, their
// names (RegNom); a missing record has none.
std::optional<QHash<int, QString>> llegirEstatsLot(TConnexioBD* c, const QList<int>& ids,
                                                  QHash<int, QString>* noms = nullptr) {
    // The records are read in batches, and one failed batch gives up the whole answer. In that
    // case noms may already hold names from the earlier batches.
    QHash<int, QString> estats;
    for (const QString& condicio : CondicionsInPerLots(QStringLiteral("RegId"), ids, RegistresPerLectura)) {
        TConsulta q(c);
        q.Param.Camps << QStringLiteral("RegId") << QStringLiteral("RegEst");
        if (noms) q.Param.Camps << QStringLiteral("RegNom");
        q.Param.Taules << QStringLiteral("reg");
        q.Param.Condicions << condicio;
        if (!q.Executar() || !q.Resultat()) return std::nullopt;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
            const int id = r->Enter(QStringLiteral("RegId"));
            if (estats.contains(id)) continue;
            estats.insert(id, r->Text(QStringLiteral("RegEst")));
            if (noms) noms->insert(id, r->Text(QStringLiteral("RegNom")));
        }
    }
    return estats;
}

// The date parameters of one statement, bound once per value.
class DatesLligades {
public:
    explicit DatesLligades(TConsulta& q) : q_(q) {}
    // Gives the placeholder to put in the SQL text and binds the date the first time it is seen.
    // Dates d1, d1, d2 give :_XnoD0, :_XnoD0, :_XnoD1. The names are bound on q_ alone, so each
    // statement needs an object of its own.
    QString operator()(TDateTime x) {
        const auto it = noms_.constFind(x);
        if (it != noms_.constEnd()) return *it;
        const QString nom = QStringLiteral("_XnoD%1").arg(noms_.size());
        q_.AfegirParametre(nom, textData(x), QLatin1Char('D'));
        return *noms_.insert(x, QLatin1Char(':') + nom);
    }

private:
    TConsulta& q_;
    QHash<TDateTime, QString> noms_;
};

// Writes links of which no two share their key (type, records and, where it
// counts, start date): the active links they replace go in one statement,
// then the links in another, in their order.
bool escriureFiles(TConnexioBD* c, const QList<const TDadesVincle*>& tirada, const QHash<int, bool>& ambData) {
    {
        // Grouped by type and origin, or by type and destination when that
        // makes fewer groups (links to the record).
        QSet<QPair<int, int>> perOrigen, perDesti;
        // Links told apart by start date are left out of the count, since each of them gets its
        // own term. For 50 links of one type from record 7 to 50 others there is one group by
        // origin against 50 by destination, so the origin becomes the fixed column.
        for (const TDadesVincle* v : tirada)
            if (!ambData.value(v->Tipus)) perOrigen.insert({v->Tipus, v->Origen}), perDesti.insert({v->Tipus, v->Desti});
        const bool perOri = perOrigen.size() <= perDesti.size();
        const QString fixa = perOri ? QStringLiteral("XnoOri") : QStringLiteral("XnoDst");
        const QString llista = perOri ? QStringLiteral("XnoDst") : QStringLiteral("XnoOri");
        TConsulta q(c);
        DatesLligades data(q);
        QStringList termes;
        QMap<QPair<int, int>, QStringList> grups;
        // The run must not be empty, or the delete would have no terms to pick its rows by.
        // DesarVinclesLot checks this before it writes, and escriureTirada only splits runs of two
        // or more.
        for (const TDadesVincle* v : tirada) {
            if (ambData.value(v->Tipus))
                termes << QStringLiteral("(XnoXfi=%1 AND XnoOri=%2 AND XnoDst=%3 AND XnoDt1=")
                                  .arg(v->Tipus).arg(v->Origen).arg(v->Desti) +
                              data(v->DataInici) + QLatin1Char(')');
            else
                grups[{v->Tipus, perOri ? v->Origen : v->Desti}] << QString::number(perOri ? v->Desti : v->Origen);
        }
        // Each group becomes one term, such as (XnoXfi=1200 AND XnoOri=7 AND XnoDst IN (8,9)). The
        // ids are integers turned to text, so they can stand in the statement unbound.
        for (auto it = grups.cbegin(); it != grups.cend(); ++it)
            termes << QStringLiteral("(XnoXfi=%1 AND ").arg(it.key().first) + fixa +
                          QStringLiteral("=%1 AND ").arg(it.key().second) + llista + QStringLiteral(" IN (") +
                          it.value().join(QLatin1Char(',')) + QStringLiteral("))");
        q.Param.Tipus = QLatin1Char('D');
        q.Param.Taules << xno;
        q.Param.Condicions << QStringLiteral("XnoEst=0") << termes.join(QStringLiteral(" OR "));
        if (!q.Executar()) return false;
    }
    TConsulta q(c);
    DatesLligades data(q);
    q.Param.Tipus = QLatin1Char('E');
    // With INSERT OR REPLACE, SQLite removes an existing row that clashes on a unique key instead
    // of failing the statement.
    q.Param.TextInicial = (c->tipus() == BD_SQLITE && q.Variant().insercioSubstitueix ? QStringLiteral("INSERT OR REPLACE INTO ")
                                                                                      : QStringLiteral("INSERT INTO ")) +
                          xno + QStringLiteral(" (") + columnesVincle().join(QLatin1Char(',')) +
                          QStringLiteral(") VALUES");
    // Each link adds one parenthesised group of values in the order of columnesVincle: six
    // integers, three dates and XnoFix. A DataVincle of 0 is replaced by the current date-time.
    for (const TDadesVincle* v : tirada) {
        QStringList valors;
        for (int n : {v->Tipus, v->Origen, v->Ordre, v->Desti, v->Atribut, v->Estat}) valors << QString::number(n);
        valors << data(v->DataVincle != 0 ? v->DataVincle : DataHoraActual()) << data(v->DataInici)
               << data(v->DataFi) << QString::number(v->Fix);
        q.Param.Camps << QLatin1Char('(') + valors.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return q.Executar();
}

// SQLite gives the highest id again once its row is gone: the first link of
// a run goes alone, so that each link takes the id it takes written by itself.
bool escriureTirada(TConnexioBD* c, const QList<const TDadesVincle*>& tirada, const QHash<int, bool>& ambData) {
    // Say 500 is the highest id and belongs to the old row of the second link. Written alone, the
    // first link takes 501, and the second takes 502 after 500 is deleted. If all the old rows
    // were deleted first, the first link could take 500 again.
    if (c->tipus() == BD_SQLITE && tirada.size() > 1)
        return escriureFiles(c, tirada.mid(0, 1), ambData) && escriureFiles(c, tirada.mid(1), ambData);
    return escriureFiles(c, tirada, ambData);
}

}  // namespace

// The answer is built in resultat while the change runs. A refusal ends the change with true and
// leaves resultat at 0; a failed statement or a missing id ends it with false. Callers see 0 in
// both cases, and only refus tells a missing or deactivated record apart from the rest.
int DesarVincles(const TDadesVincle& v, TConnexioBD* connexio, TRefusVincle* refus) {
    TConnexioBD* c = connexioDe(connexio);
    int resultat = 0;
    const TResultatCanvi fet = ferCanviRegistres(c, true, [&] {
        MarcarRegistreEscrit(c, v.Origen);
        // The records first: a refusal writes nothing.
        if (v.Tipus != 1013 && v.Estat == 0) {
            const auto e = llegirEstats(c, v.Origen, v.Desti);
            if (!e) return false;
            const QString eo = e->origen, ed = e->desti;
            // Told by its lines, unless silent; the record that refuses the
            // link (origen: the origin) and the line that says why go to refus.
            const auto refusar = [&](std::initializer_list<int> literals, bool origen) {
                // The lists passed here start with a common first line followed by the reason. The
                // reason is read as the second element, so a list needs at least two literals.
                if (!v.Silenci) AvisarUsuari(linies(literals));
                if (refus) {
                    refus->Registre = origen ? v.Origen : v.Desti;
                    refus->Nom = origen ? e->nomOrigen : e->nomDesti;
                    refus->Literal = *(literals.begin() + 1);
                }
                return true;
            };
            const QString A = QStringLiteral("A"), D = QStringLiteral("D"), X = QStringLiteral("X");
            // The order of these tests decides which refusal is given: a missing record comes
            // before a deactivated one, and the origin is named when both are at fault. Any other
            // state is refused without a word, unless one of the records is in state X.
            if (!(eo == A && ed == A)) {
                if (eo.isEmpty() || ed.isEmpty()) return refusar({90249, 29457, 29458}, eo.isEmpty());
                if (eo == D || ed == D) return refusar({90249, 29459}, eo == D);
                if (eo != X && ed != X) return true;
                // The copy keeps the dates, Silenci and LlegirId of the request; only one end
                // changes. If both records are superseded, the origin is followed first, and the
                // nested call then finds an active origin and follows the destination.
                TDadesVincle nou = v;
                if (eo == X) {
                    nou.Origen = VersioActivaSeguent(v.Origen, c);
                    if (nou.Origen <= 0) return refusar({90249, 29457, 29458}, true);
                    if (!v.Silenci) AvisarUsuari(linies({90249, 29460, 29461}));
                    // The nested call checks the new pair from the start, then reserves its own id
                    // and writes the row. This level only passes its answer on.
                    resultat = DesarVincles(nou, c, refus);
                } else {
                    nou.Desti = VersioActivaSeguent(v.Desti, c);
                    if (nou.Desti <= 0) return refusar({90249, 29457, 29458}, false);
                    resultat = DesarVincles(nou, c, refus);
                    if (!v.Silenci) AvisarUsuari(linies({90249, 29460, 29461}));
                }
                return true;
            }
        }

        // The id, in the turn held by this change.
        TTitularNumeracio titular;
        // The holder is declared outside the branches so that the numbering turn lasts until the
        // insert is done. If it ended inside SeguentXnoId, another writer could compute the same
        // MAX + 1 before this row exists.
        int id = 0;
        bool reservat = false;
        // The type is tested before the database, so a range 0 type takes its id from range 0 on
        // Access and Oracle as well.
        if (tipusRang0(v.Tipus)) {
            id = SeguentXnoId(0, titular, c), reservat = true;
        } else if (c->tipus() == BD_ACCESS) {
            id = SeguentXnoId(2, titular, c), reservat = true;
        } else if (c->tipus() == BD_ORACLE) {
            id = SeguentValorSequencia(QStringLiteral("XNO"), QString(), c), reservat = true;
        }
        // This comes before the delete, so a link left without an id has not touched the old row.
        if (reservat && id <= 0) {
            InformarRegistres(QStringLiteral("DesarVincles"), QStringLiteral("C00001"),
                              QStringLiteral("Sense identificador per al vincle %1 de %2 a %3")
                                  .arg(v.Tipus).arg(v.Origen).arg(v.Desti));
            return false;
        }

        // The same active link is replaced.
        TConsulta q(c);
        q.Param.Tipus = QLatin1Char('D');
        q.Param.Taules << xno;
        q.Param.Condicions << QStringLiteral("XnoXfi=%1").arg(v.Tipus) << QStringLiteral("XnoOri=%1").arg(v.Origen)
                           << QStringLiteral("XnoDst=%1").arg(v.Desti) << QStringLiteral("XnoEst=0");
        // For these types a link with another start date is a different link and stays; only the
        // one with the same XnoDt1 is replaced.
        if (ambDataInici(v.Tipus)) {
            q.Param.Condicions << QStringLiteral("XnoDt1=:_XnoDt1");
            q.AfegirParametre(QStringLiteral("_XnoDt1"), textData(v.DataInici), QLatin1Char('D'));
        }
        if (!q.Executar()) return false;

        TConsulta ins(c);
        ins.Param.Tipus = QLatin1Char('I');
        ins.Param.Taules << xno;
        // XnoId goes first in both lists, ahead of the shared columns, which keeps names and
        // values aligned whether or not an id was reserved.
        if (reservat) {
            ins.Param.Camps << QStringLiteral("XnoId");
            ins.Param.Valors << QString::number(id);
        }
        ins.Param.Camps << columnesVincle();
        for (int n : {v.Tipus, v.Origen, v.Ordre, v.Desti, v.Atribut, v.Estat}) ins.Param.Valors << QString::number(n);
        ins.Param.Valors << QStringLiteral(":_XnoDat") << QStringLiteral(":_XnoDt1") << QStringLiteral(":_XnoDt2")
                         << QString::number(v.Fix);
        ins.AfegirParametre(QStringLiteral("_XnoDat"), textData(v.DataVincle != 0 ? v.DataVincle : DataHoraActual()),
                            QLatin1Char('D'));
        ins.AfegirParametre(QStringLiteral("_XnoDt1"), textData(v.DataInici), QLatin1Char('D'));
        ins.AfegirParametre(QStringLiteral("_XnoDt2"), textData(v.DataFi), QLatin1Char('D'));
        if (!ins.Executar()) return false;
        // Three answers are possible: the reserved id, a plain 1 that only says the row was
        // written, or the id read back. The 1 must not be used as an XnoId.
        if (reservat) {
            resultat = id;
        } else if (!v.LlegirId) {
            resultat = 1;
        } else {
            // The newest row of the link: ours, written in this turn.
            resultat = std::max(0, MaxCamp(xno, QStringLiteral("XnoId"),
                                           QStringLiteral("(XnoXfi=%1) AND (XnoOri=%2) AND (XnoDst=%3) AND "
                                                          "(XnoOrd=%4) AND (XnoEst=%5)")
                                               .arg(v.Tipus).arg(v.Origen).arg(v.Desti).arg(v.Ordre).arg(v.Estat),
                                           c));
        }
        return true;
    });
    // The id may have been set before the change failed to complete, so it is dropped here rather
    // than handed out for a row that was not kept.
    if (fet != TResultatCanvi::Desat) resultat = 0;
    return resultat;
}

// Two flags carry the outcome: ok says the change completed, and escrits turns false when
// DesarVincles did not write a link. Stopping at such a link still ends the change with true,
// which keeps the links already written.
bool DesarVinclesLot(const QList<TDadesVincle>& vincles, TConnexioBD* connexio, TRefusVincle* refus) {
    TConnexioBD* c = connexioDe(connexio);
    const int tipusBd = c ? c->tipus() : -1;
    bool escrits = true;
    const bool ok = ferCanviRegistres(c, true, [&] {
        QHash<int, bool> ambData;
        QList<int> ids;
        QSet<int> vistos;
        // This is the same condition DesarVincles uses to check the records. The two must stay
        // alike, or a link would go into a run with its records unchecked.
        const auto comprovar = [&](const TDadesVincle& v) {
            return v.Tipus != 1013 && v.Estat == 0;
        };
        for (const TDadesVincle& v : vincles) {
            MarcarRegistreEscrit(c, v.Origen);
            if (!ambData.contains(v.Tipus)) ambData.insert(v.Tipus, ambDataInici(v.Tipus));
            // Only links that could join a run need their states here, because DesarVincles reads
            // the states for the others itself. Each record id is asked for once, however many
            // links share it.
            if (comprovar(v) && !idReservat(v.Tipus, tipusBd) && !v.LlegirId)
                for (int id : {v.Origen, v.Desti})
                    if (!vistos.contains(id)) vistos.insert(id), ids << id;
        }
        // One read serves the whole list. The code that writes the runs touches xno and not reg,
        // so it does not make these states out of date.
        const auto estats = llegirEstatsLot(c, ids);
        if (!estats) return false;
        const QString A = QStringLiteral("A");
        QList<const TDadesVincle*> tirada;
        std::set<std::tuple<int, int, int, TDateTime>> claus;
        // Writes the pending run, if there is one, and empties it together with its keys. An empty
        // run counts as written.
        const auto buidar = [&] {
            const bool b = tirada.isEmpty() || escriureTirada(c, tirada, ambData);
            tirada.clear();
            claus.clear();
            return b;
        };
        for (const TDadesVincle& v : vincles) {
            // A record without a row has an empty state here, which differs from A. Such a link
            // goes to DesarVincles, which works out the refusal and fills refus.
            const bool unPerUn = idReservat(v.Tipus, tipusBd) || v.LlegirId ||
                                 (comprovar(v) && !(estats->value(v.Origen) == A && estats->value(v.Desti) == A));
            if (unPerUn) {
                // The pending run is written first so that links reach the table in list order and
                // the earlier ones are in place if this one is refused.
                if (!buidar()) return false;
                if (DesarVincles(v, c, refus) <= 0) {
                    escrits = false;
                    return true;
                }
                continue;
            }
            // A link that replaces one of the run waits until the run is written.
            const auto clau = std::make_tuple(v.Tipus, v.Origen, v.Desti, ambData.value(v.Tipus) ? v.DataInici : 0.0);
            // Take two links of type 1200 from 7 to 9. One after another, the second deletes the
            // first. Within one run, the delete would come before both inserts and two active rows
            // would remain.
            if (claus.count(clau) && !buidar()) return false;
            claus.insert(clau);
            // The run holds pointers into vincles, which stays unchanged for the whole call; a
            // temporary copy of a link must not be added here.
            tirada << &v;
            if (tirada.size() >= VinclesPerSentencia && !buidar()) return false;
        }
        // Writes what is left over: 450 plain links with distinct keys go as two full runs in the
        // loop and 50 here.
        return buidar();
    }) == TResultatCanvi::Desat;
    return ok && escrits;
}

std::optional<QList<TRefusVincle>> RegistresNoVinculables(const QList<int>& ids, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    if (!c) return std::nullopt;
    QHash<int, QString> noms;
    const auto estats = llegirEstatsLot(c, ids, &noms);
    if (!estats) return std::nullopt;
    QList<TRefusVincle> refusos;
    for (int id : ids) {
        // An empty state covers an id with no row and a row with an empty RegEst alike, as in
        // DesarVincles. An id given twice is listed twice.
        const QString estat = estats->value(id);
        if (estat.isEmpty()) refusos.append({id, QString(), 29457});
        else if (estat == QLatin1String("D")) refusos.append({id, noms.value(id), 29459});
    }
    return refusos;
}

std::optional<QStringList> LlegirVinclesPerCanviar(int origen, const QList<int>& tipus, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    if (!c) return std::nullopt;
    QStringList vincles;
    // No types means no links, answered without a query, so nothing is locked. The empty list
    // differs from nullopt, which stands for a failure.
    if (tipus.isEmpty()) return vincles;
    TConsulta q(c);
    LecturaBloquejada(q, c->tipus(), QStringLiteral("XnoXfi, XnoDst, XnoAtr"), xno);
    q.Param.Condicions << QStringLiteral("XnoOri = :_Ori") << QStringLiteral("XnoEst = 0")
                       << CondicioInLligada(q, QStringLiteral("XnoXfi"), tipus, QStringLiteral("_Xfi"));
    q.AfegirParametre(QStringLiteral("_Ori"), QString::number(origen), QLatin1Char('I'));
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
        vincles << QStringLiteral("%1|%2|%3")
                       .arg(r->Enter(QStringLiteral("XnoXfi")))
                       .arg(r->Enter(QStringLiteral("XnoDst")))
                       .arg(r->Enter(QStringLiteral("XnoAtr")));
    // The sort compares text, so "10|5|0" comes before "9|1|0". The order carries no meaning, but
    // it lets two readings be compared whatever order the rows came in.
    vincles.sort();
    return vincles;
}

bool TreureVincle(int tipus, int origen, int desti, bool esborrar, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    return ferCanviRegistres(c, false, [&] {
        MarcarRegistreEscrit(c, origen);
        TConsulta q(c);
        q.Param.Tipus = esborrar ? QLatin1Char('D') : QLatin1Char('U');
        q.Param.Taules << xno;
        if (!esborrar) q.Param.Sets << QStringLiteral("XnoEst=1");
        // The start date is not part of the condition, so for types that keep several active links
        // between two records, all of them are withdrawn or deleted together. Rows already
        // withdrawn are left as they are.
        q.Param.Condicions << QStringLiteral("XnoXfi=%1").arg(tipus) << QStringLiteral("XnoOri=%1").arg(origen)
                           << QStringLiteral("XnoDst=%1").arg(desti) << QStringLiteral("XnoEst=0");
        return q.Executar();
    }) == TResultatCanvi::Desat;
}

int SeguentXnoId(int rang, TTitularNumeracio& titular, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    // The earlier holder has to go first. The assignment alone would build the new holder while
    // the old one still existed, and the call for range 2 below arrives with a holder that has the
    // turn.
    titular.reset();
    titular = std::make_unique<TNumBase>(xno, QStringLiteral("XnoId"), QString(), QString(), 0, marc().numeroSessio,
                                         DataHoraActual(), QLatin1Char('G'), c);
    if (!titular->Bloquejar()) return -1;
    const int n = seguentDelRang(c, xno, QStringLiteral("XnoId"), rang);
    // Range 2 does not answer 0, so this goes at most one level deep.
    if (n == 0) return SeguentXnoId(2, titular, c);
    if (n < 0) titular->Fallar();
    return n;
}

// Computes the id without writing a row, so the number is only taken once the caller inserts the
// record. The result stays -1 if the change never gets to run the read.
int SeguentRegId(int rang, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    int n = -1;
    ferCanviRegistres(c, true, [&] {
        n = seguentDelRang(c, QStringLiteral("reg"), QStringLiteral("RegId"), rang);
        if (n == 0) n = seguentDelRang(c, QStringLiteral("reg"), QStringLiteral("RegId"), 2);
        return n > 0;
    });
    return n;
}

int SeguentValorSequencia(const QString& nom, const QString& columna, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    const QString n = nom.toUpper();
    // A name "xno" with no column becomes XNO and XNOID, and the sequence read is S_XNO_XNOID
    // under the user's CODI.
    const QString col = columna.isEmpty() ? n + QStringLiteral("ID") : columna.toUpper();
    const QString usuari = c ? c->CODI : QString();
    // These names become part of the SQL text, where an identifier cannot be bound as a parameter,
    // so each must pass NomValid first. A null connection is caught here too.
    if (!c || !TRenderSQL::NomValid(n) || !TRenderSQL::NomValid(col) || !TRenderSQL::NomValid(usuari)) {
        InformarRegistres(QStringLiteral("SeguentValorSequencia"), QStringLiteral("C00002"),
                          QStringLiteral("Nom no vàlid: ") + usuari + QStringLiteral(".S_") + n + QLatin1Char('_') + col);
        return -1;
    }
    TConsulta q(c);
    q.Param.Camps << usuari + QStringLiteral(".S_") + n + QLatin1Char('_') + col + QStringLiteral(".NextVal");
    q.Param.Taules << QStringLiteral("dual");
    if (!q.Executar() || !q.Resultat()) return -1;
    int valor = -1;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) valor = r->Valor(0).toInt();
    return valor;
}

// Walks from each record to the one whose RegAnt points at it. If 8 replaced 5 and 12 replaced 8,
// and only 12 is active, the answer for 5 is 12. The state of the starting record is not looked
// at, so an active one is not returned as its own successor.
int VersioActivaSeguent(int registre, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    QSet<int> visitats;
    int id = registre;
    QString estat;
    while (id > 0 && estat != QLatin1String("A")) {
        // An id seen before means the RegAnt links form a ring, in which the loop would never end.
        if (visitats.contains(id)) {
            InformarRegistres(QStringLiteral("VersioActivaSeguent"), QStringLiteral("C00002"),
                              QStringLiteral("Cicle de versions (RegAnt) a partir de %1").arg(registre));
            return 0;
        }
        visitats.insert(id);
        TConsulta q(c);
        q.Param.Camps << QStringLiteral("RegId") << QStringLiteral("RegEst");
        q.Param.Taules << QStringLiteral("reg");
        q.Param.Condicions << QStringLiteral("RegAnt=%1").arg(id);
        // A failed read and the end of the chain both leave the loop with a state other than A, so
        // both give 0.
        if (!q.Executar() || !q.Resultat()) break;
        if (q.Resultat()->Eof()) break;
        id = q.Resultat()->Enter(QStringLiteral("RegId"));
        estat = q.Resultat()->Text(QStringLiteral("RegEst"));
    }
    return id > 0 && estat == QLatin1String("A") ? id : 0;
}
