/*
 * Executes the record part of an update script on the reg tree: new records with their detail
 * rows, copies of place rows, links between records, and positions under a parent. Each group of
 * lines has its own entry point, which takes the lines as text and carries on after a bad one; its
 * result is true only when no line failed. The database work of a line goes into a callback given
 * to punt, and the answer of punt decides whether the line counts. The steps share state in
 * TImpExp: element lines register script numbers and NOUREG lines register "@ID=" names. Copies,
 * links and placing look these up, so the lines that create records have to run before the lines
 * that refer to them.
 */
#include "updater/OrdresRegistre.h"

#include "common/Cadenes.h"
#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "updater/ComunsOmbrelix.h"
#include "updater/Data.h"
#include "updater/EsquemaMySql.h"
#include "updater/Entorn.h"
#include "updater/ImpExp.h"
#include "updater/OrdresSentencia.h"
#include "updater/ValorsScript.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace ombrelix {

namespace {

// The TConsulta objects below are built on this one connection, so a later query of a line sees
// the rows an earlier one wrote.
TConnexioBD* Connexio() { return Entorn().connexio; }
QString Num(qint64 n) { return QString::number(n); }
QString Text(int n) { return TextLiteralNucli(n); }
// Pads with zeros to three digits: 7 gives "007", while 1234 keeps its four digits.
QString Tres(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

bool EsReg(const QString& taula) { return taula.compare(QLatin1String("reg"), Qt::CaseInsensitive) == 0; }

// A number of a script text (blanks around it allowed); the default otherwise.
int Enter(const QString& text, int perDefecte = 0) {
    // The whole trimmed text must be a number in int range: " 12 " gives 12, while "12a", an empty
    // text and an overflow give the default. Callers choose a default that cannot pass for a real
    // value where 0 would be ambiguous.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : perDefecte;
}

// The numbering of a module: its base, the base the record takes, and its
// numbering letters. False when the module has no active detstr row or its
// base is not a number.
struct Numeracio {
    int baseStr = 0;
    int base = 0;
    QChar num, uni;
};
bool LlegirNumeracio(int modul, Numeracio& n) {
    // The text is read by position: characters 4 and 5 are the numbering letters and everything
    // from 6 on is the base. "xxxxSN100" gives num 'S', uni 'N' and baseStr 100. A text under 7
    // characters has no base to read.
    const QString flags = LlegirDetStr(modul);
    if (flags.size() < 7) return false;
    bool ok = false;
    n.baseStr = flags.mid(6).toInt(&ok);
    if (!ok) return false;
    n.num = flags.at(4);
    n.uni = flags.at(5);
    // With 'S' the record itself is stored with base 0, yet baseStr keeps the module's own base
    // because the search for the next number still needs it.
    n.base = n.num == u'S' ? 0 : n.baseStr;
    return true;
}

// Creates the record; its new RegId, or -1.
int CrearRegistre(int modul, int tipus, const Numeracio& n, const QString& nom, TDateTime cre, TDateTime mod) {
    // The next number is worked out from baseStr, but the record is written and then found again
    // with base. The lookup must use the same module, number, base and type as the insert, since
    // that is how the new RegId is learned.
    const int numero = SeguentRegNum(modul, tipus, n.baseStr, n.num, n.uni);
    if (!NouRegistre(modul, tipus, numero, n.base, 0, nom, cre, mod)) return -1;
    return CercarRegPerNum(modul, numero, n.base, tipus);
}

// One UPDATE of reg.
bool ActualitzarReg(int id, const QStringList& sets) {
    TConsulta q(Connexio());
    q.Param.Taules = {QStringLiteral("reg")};
    q.Param.Sets = sets;
    q.Param.Condicions = {QStringLiteral("RegId = ") + Num(id)};
    return q.Executar();
}

// One integer of the first row; the default when there is no row; false on failure.
bool LlegirEnter(const QString& columna, const QString& taula, const QStringList& condicions, int& valor,
                 int perDefecte = 0) {
    TConsulta q(Connexio());
    q.Param.Camps = {columna};
    q.Param.Taules = {taula};
    q.Param.Condicions = condicions;
    if (!q.Executar()) return false;
    TResultat* r = q.Resultat();
    // No row and a failed query are different outcomes: the first gives the default with a true
    // result, the second returns false. Callers pass -1 as the default when 0 is a value they
    // could really read.
    valor = r && !r->Eof() ? r->Valor(0).toInt() : perDefecte;
    return true;
}

// The first top-level record of the module other than the given one; 0 when none.
int PrimerRegistreArrel(int modul, int excepte) {
    int id = 0;
    // A record about to be placed can itself have no parent and no elder sibling, so it has to be
    // left out or it could be taken for the head of its own chain. RegGran = 0 is what marks a
    // head.
    LlegirEnter(QStringLiteral("RegId"), QStringLiteral("reg"),
                {QStringLiteral("RegId <> ") + Num(excepte), QStringLiteral("RegStr = ") + Num(modul),
                 QStringLiteral("RegEst = 'A'"), QStringLiteral("RegPare = 0"), QStringLiteral("RegGran = 0")},
                id);
    return id;
}

// The last active record of the sibling chain that starts at the record.
int DarrerGermaActiu(int inici) {
    int actual = inici;
    QSet<int> vistos;
    // Each turn moves to the next sibling by joining RegPetit to an active reg row. With 10 -> 11
    // -> 12 and nothing after 12, the query for 12 finds no row and 12 is returned. The set and
    // the limit of 200 steps end the walk on a chain that loops or is very long. A start of 0
    // gives 0 at once.
    for (int passos = 0; actual != 0 && passos < 200 && !vistos.contains(actual); ++passos) {
        vistos.insert(actual);
        TConsulta q(Connexio());
        q.Param.Camps = {QStringLiteral("r1.RegPetit")};
        q.Param.Taules = {QStringLiteral("reg"), QStringLiteral("reg")};
        q.Param.Alies = {QStringLiteral("r1"), QStringLiteral("r2")};
        q.Param.CampsUnio = {QStringLiteral("RegPetit"), QStringLiteral("RegId")};
        q.Param.Unions = {QStringLiteral("I0011")};
        q.Param.Condicions = {QStringLiteral("r1.RegId=") + Num(actual), QStringLiteral("r2.RegEst='A'")};
        if (!q.Executar() || !q.Resultat() || q.Resultat()->Eof()) break;
        actual = q.Resultat()->Valor(0).toInt();
    }
    return actual;
}

// The NOUREG items that fill the reg row rather than a detail column.
bool EsItemReg(const QString& nom) {
    // The match is by substring and ignores case, so a longer name holding one of these four also
    // counts. The NOUREG code therefore looks for a real column first and asks this only for names
    // the table lacks.
    for (const char* item : {"RegTip", "RegNom", "RegCre", "RegMod"})
        if (nom.contains(QLatin1String(item), Qt::CaseInsensitive)) return true;
    return false;
}

// Value of a NOUREG item: the first item whose name part contains the name.
QString ValorItem(const QStringList& items, const QString& nom, bool& trobat) {
    trobat = false;
    for (const QString& item : items) {
        QString nomItem, valor;
        LlegirAssignacio(item, nomItem, valor);
        // An item without "=" is passed over even if its text holds the name. The first match
        // wins, so a repeated item further on has no effect. The flag tells an item with an empty
        // value from an absent one.
        if (!item.contains(u'=') || !nomItem.contains(nom, Qt::CaseInsensitive)) continue;
        trobat = true;
        return valor;
    }
    return QString();
}

TDateTime DataItem(const QStringList& items, const QString& nom) {
    bool trobat = false;
    const QString valor = ValorItem(items, nom, trobat);
    // An absent date item gives 0, which goes on to NouRegistre as the date.
    return trobat ? ombrelix::TextADataHora(valor) : 0;
}

// The value of a copied column as a typed parameter.
void AfegirValorCopia(TConsulta& q, const QString& columna, const QVariant& valor, const QString& tipus,
                      QStringList& sets) {
    // The underscore makes the parameter name differ from the column name: column LocNom becomes
    // "LocNom=:_LocNom". NULL is written straight into the statement and needs no parameter.
    const QString nom = QStringLiteral("_") + columna;
    if (valor.isNull()) {
        sets << columna + QStringLiteral("=NULL");
        return;
    }
    sets << columna + QStringLiteral("=:") + nom;
    // The declared column type is tested along with the type of the value read, since a driver may
    // hand over a date or a number as plain text. The order matters: binary first, then dates,
    // then integers, and what is left goes as text.
    const QString t = tipus.toUpper();
    if (t.contains(u"BLOB") || t.contains(u"IMAGE") || valor.typeId() == QMetaType::QByteArray) {
        q.AfegirParametreBlob(nom, valor.toByteArray());
    } else if (t.contains(u"DATE") || t.contains(u"TIME") || valor.typeId() == QMetaType::QDateTime) {
        // A date that arrives as text is cut to 19 characters, which drops fractions of a second:
        // "2024-01-02 03:04:05.678" is read as "2024-01-02 03:04:05".
        const QDateTime d =
            valor.typeId() == QMetaType::QString
                ? QDateTime::fromString(valor.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                : valor.toDateTime();
        q.AfegirParametre(nom, DataHoraACompacte(u'D', DataHora(d)), u'D');
    } else if (t.contains(u"INT")) {
        q.AfegirParametre(nom, valor.toString(), u'I');
    } else if (valor.typeId() == QMetaType::Double) {
        // Seventeen significant digits are enough for a double to come back unchanged from its
        // text form.
        q.AfegirParametre(nom, QString::number(valor.toDouble(), 'g', 17), u'S');
    } else {
        q.AfegirParametre(nom, valor.toString(), u'S');
    }
}

// Writes a section title of the run log before the first line under it.
class TitolSeccio {
public:
    TitolSeccio(TImpExp& ie, int text) : ie_(ie), text_(text) {}
    void operator()() {
        // Later calls do nothing, so callers can invoke it before every error line and a run
        // without errors leaves no title in the log.
        if (escrit_) return;
        escrit_ = true;
        ie_.EscriureLog(QString());
        ie_.EscriureLog(QStringLiteral("# ") + Text(text_));
        ie_.EscriureLog(QString());
    }

private:
    TImpExp& ie_;
    int text_;
    bool escrit_ = false;
};

}  // namespace

// ---- element lines ----------------------------------------------------------

bool InserirElements(TImpExp& ie, const QStringList& linies, const TPuntLinia& punt) {
    ie.EscriureLog(QString());
    ie.EscriureLog(QStringLiteral("# ") + Text(62));
    ie.EscriureLog(QString());

    QStringList elements, detalls;
    // Word 3 of the line is the table: lines for reg create records, and the others are detail
    // rows to be attached to them.
    for (const QString& linia : linies) (EsReg(TImpExp::Paraules(linia).value(2)) ? elements : detalls) << linia;

    const QStringList noms = {QStringLiteral("RegId"),  QStringLiteral("RegStr"), QStringLiteral("RegTip"),
                              QStringLiteral("RegNom"), QStringLiteral("RegCre"), QStringLiteral("RegMod")};
    // The positions are looked up by column name, so the script's values are read in the order the
    // reg table really has. The loop does not stop at the first missing column, so the log names
    // them all before the function gives up with nothing inserted.
    QList<int> pos;
    bool falten = false;
    for (const QString& nom : noms) {
        pos << ie.PosicioColumna(QStringLiteral("reg"), nom);
        if (pos.last() >= 0) continue;
        ie.EscriureLog(QStringLiteral("     - 001.- ") + Text(78) + QStringLiteral(" reg. ") + Text(79) + u' ' + nom);
        falten = true;
    }
    if (falten) return false;

    // Module definitions (module 31) come first: other records may need them.
    QStringList ordenats;
    for (const QString& linia : elements) {
        // Prepending also reverses the module 31 lines among themselves: A (31), B, C (31) is
        // handled as C, A, B.
        if (ValorsLinia(linia).value(pos[1]).trimmed() == u"31")
            ordenats.prepend(linia);
        else
            ordenats.append(linia);
    }

    // The detail lines of each script number, in order.
    QHash<QString, QStringList> detallsPerNumero;
    // The first value of a detail line, less its leading character, is the script number of its
    // record: "@12" is filed under "12". The record's own number is cut the same way below, so the
    // two match.
    for (const QString& linia : detalls) detallsPerNumero[ValorsLinia(linia).value(0).trimmed().mid(1)] << linia;

    bool ok = true;
    int n = 1;
    for (const QString& linia : ordenats) {
        // The count starts at 002 because 001 is the code of the missing column message above.
        const QString num = Tres(++n);
        const QStringList valors = ValorsLinia(linia);
        const QString numero = valors.value(pos[0]).trimmed().mid(1);
        bool esNumero = false;
        numero.toInt(&esNumero);
        if (!esNumero) {
            ie.EscriureLog(QStringLiteral("     - ") + num + QStringLiteral(".-  ") + Text(82));
            ok = false;
            continue;
        }
        const int modul = Enter(valors.value(pos[1]));
        Numeracio numeracio;
        if (!LlegirNumeracio(modul, numeracio)) {
            ie.EscriureLog(QStringLiteral("     - ") + num + QStringLiteral(".- ") + Text(101) + u' ' + Num(modul));
            ok = false;
            continue;
        }
        const QStringList propis = detallsPerNumero.value(numero);
        // A record must have at least one detail row; without one the line fails before anything
        // is written.
        if (propis.isEmpty()) {
            ie.EscriureLog(QStringLiteral("     - ") + num + QStringLiteral(".- ") + Text(83) + u' ' + numero);
            ok = false;
            continue;
        }
        int id = -1;
        // The id is set inside the callback but may only be used if punt answers true: it can
        // already hold a RegId when a later detail row makes the line fail.
        const bool fet = punt([&] {
            id = CrearRegistre(modul, Enter(valors.value(pos[2])), numeracio, TextSenseEscapes(valors.value(pos[3])),
                               ombrelix::TextADataHora(valors.value(pos[4])),
                               ombrelix::TextADataHora(valors.value(pos[5])));
            ie.Avancar();
            if (id <= 0) {
                ie.EscriureLog(QStringLiteral("     - ") + num + QStringLiteral(".- ") + Text(84) + u':' + linia);
                return false;
            }
            // The record and all its detail rows stand or fall together.
            for (const QString& detall : propis) {
                QStringList fila = ValorsLinia(detall);
                // The script number in the first value gives way to the real RegId. The list
                // cannot be empty here, because the row was found through a number taken from that
                // same first value.
                fila[0] = Num(id);
                const bool filaOk = InserirFila(ie, TImpExp::Paraules(detall).value(2), fila);
                ie.Avancar();
                if (!filaOk) {
                    ie.EscriureLog(QStringLiteral("     - ") + num + QStringLiteral(".- ") + Text(84) + u':' + detall);
                    return false;
                }
            }
            return true;
        });
        // Registering the id only now means that placing and link lines cannot find an element
        // whose line failed.
        if (fet) ie.AssignarIdElement(numero, id);
        ok = ok && fet;
    }
    ie.EscriureLog(Text(ok ? 75 : 76));
    return ok;
}

// ---- NOUREG lines -------------------------------------------------------------

bool InserirElementsEspecifics(TImpExp& ie, const QStringList& linies, const TPuntLinia& punt) {
    ie.EscriureLog(QString());
    ie.EscriureLog(QStringLiteral("# ") + Text(98));
    ie.EscriureLog(QString());
    // Names from an earlier call are dropped here. Those collected below must last beyond this
    // function, as place copies and links resolve "@ID=" items through them.
    ie.IdsNoms().clear();
    bool ok = true;
    for (const QString& linia : linies) {
        auto error = [&](const char* codi, int text) {
            ie.EscriureLog(QStringLiteral("     - ") + QLatin1String(codi) + QStringLiteral(".- ") + Text(text) + u':' +
                           linia);
            ok = false;
        };
        const QString taula = TImpExp::Paraules(linia).value(1);
        const QStringList valors = ValorsLinia(linia);
        if (valors.size() < 2) {
            error("001", 99);
            continue;
        }
        const int modul = Enter(valors[0]);
        if (modul <= 0) {
            error("002", 100);
            continue;
        }
        Numeracio numeracio;
        if (!LlegirNumeracio(modul, numeracio)) {
            error("003", 101);
            continue;
        }
        // The first value is the module; what follows are items in any order, such as
        // "name=value", "->(type)=record" or an "@ID=" name.
        const QStringList items = valors.mid(1);
        QStringList noms;  // the named ids of this line, kept once it held
        const bool fet = punt([&] {
            bool trobat = false;
            const int tipus = Enter(ValorItem(items, QStringLiteral("RegTip"), trobat));
            const QString nom = TextSenseEscapes(ValorItem(items, QStringLiteral("RegNom"), trobat));
            const int id = CrearRegistre(modul, tipus, numeracio, nom, DataItem(items, QStringLiteral("RegCre")),
                                         DataItem(items, QStringLiteral("RegMod")));
            ie.Avancar();
            if (id <= 0) {
                error("003", 87);
                return false;
            }
            // The detail table and every column named must be there: a
            // record without its detail row is not written.
            const TColumnesTaula& cataleg = ie.LlegirColumnes(taula);
            if (cataleg.isEmpty()) {
                error("004", 78);
                return false;
            }
            TConsulta q(Connexio());
            q.Param.Taules = {taula};
            QString vincle;
            for (const QString& item : items) {
                QString nomItem, valor, text;
                LlegirAssignacio(item, nomItem, valor);
                const TColumnaCataleg* c = item.contains(u'=') ? cataleg.Columna(nomItem) : nullptr;
                // The order of the tests settles what an item is: a real column of the detail
                // table, then the link, then an id name, then a reg item already used above. Any
                // other item with "=" fails the line, so a misspelt column is reported; one
                // without "=" is ignored.
                if (c) {
                    if (!AfegirValor(q, c->nom, valor, c->tipus, UsValor::Insercio, text)) {
                        error("003", 87);
                        return false;
                    }
                    q.Param.Camps << c->nom;
                    q.Param.Valors << text;
                } else if (item.startsWith(QLatin1String("->("))) {
                    vincle = item;
                } else if (item.contains(QLatin1String("@ID="))) {
                    noms << item;
                } else if (item.contains(u'=') && !EsItemReg(nomItem)) {
                    error("005", 79);
                    return false;
                }
            }
            // The key is the whole item text, the same form ResoldreIds looks up. The names go in
            // before the detail row is written, so a failure after this point relies on the
            // removal that follows punt.
            for (const QString& nom : std::as_const(noms)) ie.IdsNoms().insert(nom, id);
            if (q.Param.Camps.isEmpty()) return true;
            // The detail row's key is the table's first column.
            const QString clau = cataleg.columnes().first().nom;
            // A key named in the line keeps its given value; otherwise the new RegId is put in
            // front of both lists, which must stay the same length and in the same order.
            if (!q.Param.Camps.contains(clau, Qt::CaseInsensitive)) {
                q.Param.Camps.prepend(clau);
                q.Param.Valors.prepend(Num(id));
            }
            if (!q.Executar()) {
                error("003", 87);
                return false;
            }
            if (vincle.isEmpty()) return true;
            // "->(type)=record": a link between the new record and that one,
            // in the direction the link type's modules allow.
            const qsizetype tanca = vincle.indexOf(QLatin1String(")="));
            // In "->(12)=345" the mark ")=" is at index 5, so the type is the two characters from
            // 3, "12", and the record starts at 7, "345". A missing mark leaves -1 and is caught
            // by the test below.
            const int tipusVincle = Enter(vincle.mid(3, tanca - 3));
            const int altre = Enter(vincle.mid(tanca + 2));
            // A link to a record or of a link type that is not there fails the line.
            DefRelacio relacio;
            if (tanca < 0 || !LlegirRelacio(relacio, tipusVincle)) {
                error("006", 58);
                return false;
            }
            const int modulAltre = ObtRegStr(altre);
            if (modulAltre == 0) {
                error("007", 61);
                return false;
            }
            int origen = 0, desti = 0;
            // The new record is the target if the modules fit that way round, and this is tried
            // first, so it also wins when both ends are the same module. XfiDst = 0 accepts any
            // target module: with XfiOst 5 and XfiDst 0, a new record of module 5 linked to one of
            // module 8 becomes the origin. Modules that do not fit give no link, and the line
            // still succeeds.
            if (modulAltre == relacio.XfiOst && modul == relacio.XfiDst) {
                origen = altre;
                desti = id;
            } else if (relacio.XfiDst != 0 && modulAltre != relacio.XfiDst) {
                return true;
            } else if (modul == relacio.XfiOst) {
                origen = id;
                desti = altre;
            } else {
                return true;
            }
            // The state of the link follows its origin: 0 when that record is active ('A'), 1
            // otherwise.
            const int estat = EstatRegistre(origen) == u"A" ? 0 : 1;
            if (InserirXno(tipusVincle, origen, 0, desti, 0, 0, DataHoraLocal(), estat, 0) < 0) {
                error("003", 87);
                return false;
            }
            return true;
        });
        if (!fet) {
            for (const QString& nom : std::as_const(noms)) ie.IdsNoms().remove(nom);
            ok = false;
        }
    }
    return ok;
}

// ---- place copies ---------------------------------------------------------------

QString ResoldreIds(TImpExp& ie, const QString& text) {
    QStringList items = text.split(u',');
    for (QString& item : items) {
        // Only a complete item that is a registered name is replaced; others stay as they are,
        // blanks included. With "@ID=A" registered as 120, "@ID=A,35" becomes "120,35".
        const auto it = ie.IdsNoms().constFind(item.trimmed());
        if (item.contains(QLatin1String("@ID=")) && it != ie.IdsNoms().cend()) item = Num(*it);
    }
    return items.join(u',');
}

bool CopiarFila(TImpExp& ie, const QString& taula, const QString& clau, int origen, int desti) {
    // Table and key names go into the SQL as text and cannot be parameters, so both must pass as
    // plain names first.
    if (!EsNomSql(taula) || !EsNomSql(clau)) return false;
    const QString condicioDesti = clau + QStringLiteral(" = ") + Num(desti);
    // A row copied onto itself is already there: replacing the target first
    // would wipe the source.
    if (origen == desti) {
        int trobat = 0;
        return desti > 0 && LlegirEnter(clau, taula, {condicioDesti}, trobat) && trobat == desti;
    }
    {
        // The target is deleted and recreated with just its key, and the columns are filled in by
        // the UPDATE at the end. A missing source is noticed only after this, so a caller has to
        // run the copy inside punt, as CopiarDadesLloc does.
        TConsulta q(Connexio());
        q.Param.Tipus = u'D';
        q.Param.Taules = {taula};
        q.Param.Condicions = {condicioDesti};
        if (!q.Executar()) return false;
        q.NovaConsulta();
        q.Param.Taules = {taula};
        q.Param.Camps = {clau};
        q.Param.Valors = {Num(desti)};
        if (!q.Executar()) return false;
    }
    TConsulta font(Connexio());
    font.Param.Taules = {taula};
    font.Param.Condicions = {clau + QStringLiteral(" = ") + Num(origen)};
    if (!font.Executar() || !font.Resultat() || font.Resultat()->Eof()) return false;
    TResultat& r = *font.Resultat();
    const TColumnesTaula& cataleg = ie.LlegirColumnes(taula);
    // The values still come from r, which belongs to font, so the update needs a query object of
    // its own.
    TConsulta q(Connexio());
    q.Param.Taules = {taula};
    q.Param.Condicions = {condicioDesti};
    for (int i = 0; i < r.NombreCamps(); ++i) {
        const QString columna = r.NomCamp(i);
        // The key must keep the target's number; copying it would turn the row into a second one
        // for the source.
        if (columna.compare(clau, Qt::CaseInsensitive) == 0) continue;
        const TColumnaCataleg* c = cataleg.Columna(columna);
        AfegirValorCopia(q, columna, r.Valor(i), c ? c->tipus : QString(), q.Param.Sets);
    }
    // A table with no column besides the key has nothing left to update and counts as copied.
    return q.Param.Sets.isEmpty() || q.Executar();
}

bool CopiarDadesLloc(TImpExp& ie, const QStringList& linies, const TPuntLinia& punt) {
    TitolSeccio titol(ie, 102);
    bool ok = true;
    for (const QString& linia : linies) {
        const qsizetype obre = linia.indexOf(u'(');
        const qsizetype tanca = obre < 0 ? -1 : linia.indexOf(QLatin1String(");"), obre);
        const QStringList ids =
            tanca < 0 ? QStringList() : ResoldreIds(ie, linia.mid(obre + 1, tanca - obre - 1)).split(u',');
        // A line without "(" or ");" gives -1 for both ids. CopiarFila then takes its equal ids
        // branch, which demands a positive target, and fails without touching a row.
        const int origen = Enter(ids.value(0), -1);
        const int desti = Enter(ids.value(1), -1);
        const bool fet =
            punt([&] { return CopiarFila(ie, QStringLiteral("detloc"), QStringLiteral("LocId"), origen, desti); });
        ie.Avancar();
        if (!fet) {
            titol();
            ie.EscriureLog(QStringLiteral("     - ") + Text(90) + u':' + linia);
            ok = false;
        }
    }
    return ok;
}

// ---- links -------------------------------------------------------------------------

int RegIdPerCondicions(TImpExp& ie, const QString& valor, const QString& taula) {
    QString clau, nom;
    LlegirDetTau(taula, clau, nom);
    if (clau.isEmpty() || nom.isEmpty() || !EsNomSql(taula) || !EsNomSql(clau) || valor.size() < 2) return 0;
    // The first and last characters are the brackets around the conditions. In
    // "{LocNom='x';LocId=@ID=A}", with that name registered as 120, the text from "@ID=" on is
    // resolved before the split, giving the conditions LocNom='x' and LocId=120. Replacing
    // afterwards would leave the name inside a condition.
    QString text = valor.mid(1, valor.size() - 2);
    const qsizetype id = text.indexOf(QLatin1String("@ID="));
    if (id >= 0) text = text.left(id) + ResoldreIds(ie, text.mid(id));
    TConsulta q(Connexio());
    q.Param.Camps = {QStringLiteral("reg.RegId")};
    q.Param.Taules = {taula, QStringLiteral("reg")};
    q.Param.CampsUnio = {clau, QStringLiteral("RegId")};
    q.Param.Unions = {QStringLiteral("I0011")};
    q.Param.Condicions = {QStringLiteral("reg.RegEst='A'")};
    // The parts are joined to the requirement that the record be active. The script's \' becomes
    // '', the standard SQL way to write a quote inside a literal. Several matches give the first
    // row, and 0 means none or a failed query.
    for (const QString& condicio : text.split(u';', Qt::SkipEmptyParts))
        if (!condicio.trimmed().isEmpty())
            q.Param.Condicions << QString(condicio.trimmed()).replace(QLatin1String("\\'"), QLatin1String("''"));
    if (!q.Executar() || !q.Resultat() || q.Resultat()->Eof()) return 0;
    return q.Resultat()->Valor(0).toInt();
}

bool CrearVincles(TImpExp& ie, const QStringList& linies, const TPuntLinia& punt) {
    ie.EscriureLog(QString());
    ie.EscriureLog(QStringLiteral("# ") + Text(55));
    ie.EscriureLog(QString());
    bool ok = true;
    for (const QString& linia : linies) {
        const qsizetype obre = linia.indexOf(u'(');
        // The field list ends at the first ")" and is split at every comma, so a condition inside
        // a field can hold neither; its parts are separated by ";".
        const qsizetype tanca = obre < 0 ? -1 : linia.indexOf(u')', obre);
        if (tanca < 0) {
            // An unclosed link line: a failed line, never a silent one.
            ie.EscriureLog(QStringLiteral("     - 1. ") + Text(56) + u':');
            ie.EscriureLog(QStringLiteral("     - ") + linia);
            ie.Avancar();
            ok = false;
            continue;
        }
        const QString text = linia.mid(obre + 1, tanca - obre - 1);
        const QStringList camps = text.split(u',');
        auto error = [&](int codi, int missatge) {
            ie.EscriureLog(QStringLiteral("     - ") + Num(codi) + QStringLiteral(". ") + Text(missatge) + u':');
            ie.EscriureLog((codi == 2 ? QString(10, u' ') : QStringLiteral("     - ")) + text);
            ok = false;
        };
        // Fields 0 to 7 are required. Dates, state and the last flag (8 to 11) are read with
        // value(), so a short line gives them empty texts or 0.
        if (camps.size() < 8) {
            error(2, 56);
            continue;
        }
        const QString sentit = camps[2].trimmed();
        if (sentit != u">" && sentit != u"<") {
            error(3, 57);
            continue;
        }
        const int tipus = Enter(camps[1]);
        if (tipus == 0) {
            error(4, 58);
            continue;
        }
        int existeix = 0;
        if (!LlegirEnter(QStringLiteral("XfiId"), QStringLiteral("xfi"), {QStringLiteral("XfiId = ") + Num(tipus)},
                         existeix)) {
            error(9, 90);  // the read failed: an error of this line, the run goes on
            continue;
        }
        if (existeix == 0) {
            error(5, 59);
            continue;
        }
        const bool directe = sentit == u">";
        // With "<" the ends swap together with their tables: "(12,5,<,34,0,a,b,1)" is a link of
        // type 5 from 34 (table b) to 12 (table a).
        const QString& campOrigen = directe ? camps[0] : camps[3];
        const QString& campDesti = directe ? camps[3] : camps[0];
        const QString& taulaOrigen = directe ? camps[5] : camps[6];
        const QString& taulaDesti = directe ? camps[6] : camps[5];
        int origen = Enter(campOrigen);
        if (origen < 1) origen = RegIdPerCondicions(ie, campOrigen, taulaOrigen.trimmed());
        if (origen < 1) {
            error(6, 60);
            continue;
        }
        int desti = Enter(campDesti);
        // A target may name an element of this script: "{RegId=@7}" asks for the RegId assigned to
        // script number 7. If that gives no id, the text is still tried as conditions.
        if (desti < 1 && campDesti.contains(QLatin1String("=@")) && campDesti.size() >= 2) {
            const QString interior = campDesti.mid(1, campDesti.size() - 2);
            desti = ie.IdAssignat(interior.mid(interior.indexOf(QLatin1String("=@")) + 2));
        }
        if (desti < 1) desti = RegIdPerCondicions(ie, campDesti, taulaDesti.trimmed());
        if (desti < 1) {
            error(7, 61);
            continue;
        }
        const int ordre = Enter(camps[7]);
        const int atribut = Enter(camps[4]);
        const TDateTime data1 = ombrelix::TextADataHora(camps.value(8).trimmed());
        const TDateTime data = ombrelix::TextADataHora(camps.value(9).trimmed());
        const int estat = Enter(camps.value(10));
        const int fix = Enter(camps.value(11));
        int present = 0;
        const bool fet = punt([&] {
            // A link with the same type, ends and state counts as done, so running the script
            // again adds no duplicate. The default of -1 means that none was found. The state is
            // part of the test, so the same link in another state is inserted.
            if (!LlegirEnter(QStringLiteral("XnoId"), QStringLiteral("xno"),
                             {QStringLiteral("XnoXfi = ") + Num(tipus), QStringLiteral("XnoOri = ") + Num(origen),
                              QStringLiteral("XnoDst = ") + Num(desti), QStringLiteral("XnoEst = ") + Num(estat)},
                             present, -1))
                return false;
            return present >= 0 || InserirXno(tipus, origen, ordre, desti, atribut, data1, data, estat, fix) >= 0;
        });
        ie.Avancar();
        if (!fet) error(9, 90);
    }
    ie.EscriureLog(Text(ok ? 75 : 76));
    return ok;
}

// ---- placing in the tree ------------------------------------------------------

bool PenjarDePare(int registre, int pare) {
    int gran = 0;
    if (pare != 0) {
        int existeix = 0;
        // The parent's existence is read apart from RegDarrer, because a missing row and a parent
        // without children would both read as 0 there.
        if (!LlegirEnter(QStringLiteral("RegId"), QStringLiteral("reg"), {QStringLiteral("RegId = ") + Num(pare)},
                         existeix) ||
            existeix == 0)
            return false;
        if (!LlegirEnter(QStringLiteral("RegDarrer"), QStringLiteral("reg"), {QStringLiteral("RegId = ") + Num(pare)},
                         gran))
            return false;
        // With parent 50 whose last child is 60, placing 70 sets RegDarrer of 50 to 70, RegPetit
        // of 60 to 70, and on 70 RegPare 50, RegGran 60 and RegPetit 0. A parent without children
        // also gets RegFill = 70, and RegGran stays 0.
        QStringList sets = {QStringLiteral("RegDarrer = ") + Num(registre)};
        if (gran == 0) sets << QStringLiteral("RegFill = ") + Num(registre);
        if (!ActualitzarReg(pare, sets)) return false;
    } else {
        const int modul = ObtRegStr(registre);
        // Only these modules keep their top-level records in a sibling chain; in the others a
        // record without a parent has RegGran 0.
        if (modul == 31 || modul == 32 || modul == 3030) gran = DarrerGermaActiu(PrimerRegistreArrel(modul, registre));
    }
    if (gran != 0 && !ActualitzarReg(gran, {QStringLiteral("RegPetit = ") + Num(registre)})) return false;
    // The record always becomes the end of its chain, hence RegPetit = 0. The updates depend on
    // one another, so the caller runs them inside a single punt.
    return ActualitzarReg(registre, {QStringLiteral("RegPare = ") + Num(pare), QStringLiteral("RegGran = ") + Num(gran),
                                     QStringLiteral("RegPetit = 0")});
}

bool UbicarElements(TImpExp& ie, const QStringList& linies, const TPuntLinia& punt) {
    TitolSeccio titol(ie, 91);
    bool ok = true;
    auto avis = [&](int text, const QString& segona) {
        titol();
        ie.EscriureLog(QStringLiteral("  .- ") + Text(93) + QStringLiteral(": ") + Text(text));
        ie.EscriureLog(segona);
    };
    for (const QString& linia : linies) {
        const QStringList paraules = TImpExp::Paraules(linia);
        if (paraules.size() != 3) {
            avis(56, QStringLiteral("     ") + linia);
            ok = false;
            continue;
        }
        // The third word holds the element, a table, a column and then the options, among which
        // the parent is looked for from the fourth part on.
        const QStringList parts = TrossejarTrim(paraules[2], QStringLiteral(","), true, true);
        if (parts.size() < 4) {
            avis(56, QStringLiteral("     ") + paraules[2]);
            ok = false;
            continue;
        }
        // One leading character is dropped and then the first "@" if there is one, which leaves
        // the bare number under which InserirElements registered the record.
        QString numero = parts[0].mid(1);
        numero.remove(numero.indexOf(u'@'), numero.contains(u'@') ? 1 : 0);
        const int element = ie.IdAssignat(numero);
        if (element < 0) {
            // An element the script did not define (or whose line failed).
            avis(94, QStringLiteral("     Id: ") + parts[0]);
            ok = false;
            continue;
        }
        QString pareItem;
        // The first part with "PARE{" is used. A line without one changes nothing in the tree and
        // is not an error.
        for (qsizetype i = 3; i < parts.size() && pareItem.isNull(); ++i)
            if (parts[i].contains(QLatin1String("PARE{"))) pareItem = parts[i];
        if (!pareItem.isNull()) {
            const qsizetype obre = pareItem.indexOf(u'{');
            const qsizetype tanca = pareItem.indexOf(u'}', obre);
            QStringList condicions;
            for (const QString& c : pareItem.mid(obre + 1, tanca < 0 ? -1 : tanca - obre - 1)
                                        .split(QRegularExpression(QStringLiteral("[;\\[\\]]")), Qt::SkipEmptyParts))
                if (!c.trimmed().isEmpty()) condicions << c.trimmed();
            const bool fet = punt([&] {
                int pare = 0;
                // "reg,RegId,PARE{RegNom='x';RegStr=31}" reads RegId from reg where both
                // conditions hold. An empty "PARE{}" skips the read and leaves 0, which places the
                // element at the top level. The default of -1 keeps a parent that was not found
                // apart from that case.
                if (!condicions.isEmpty() && (!EsNomSql(parts[1]) || !EsNomSql(parts[2]) ||
                                              !LlegirEnter(parts[2], parts[1], condicions, pare, -1) || pare < 0))
                    return false;  // the parent is not there: the element is not placed
                return PenjarDePare(element, pare);
            });
            if (!fet) {
                titol();
                ie.EscriureLog(QStringLiteral("  .- ") + Text(95) + QStringLiteral(": ") + linia);
                ok = false;
                continue;
            }
        }
        ie.Avancar();
    }
    return ok;
}

}  // namespace ombrelix
