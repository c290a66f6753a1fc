#include "data/DuplicacioRegistre.h"

#include <QHash>
#include <QLocale>

#include "common/Cadenes.h"
#include "common/Consulta.h"
#include "common/ConnexioBD.h"
#include "common/EntornPrograma.h"
#include "common/RenderSQL.h"
#include "data/ArbreRegistres.h"
#include "data/CanviRegistres.h"
#include "data/Context.h"
#include "data/EscripturaVincles.h"
#include "data/EstructModuls.h"
#include "data/NumeracioRegistres.h"
#include "data/RegistreReg.h"
#include "data/RellotgeServidor.h"
#include "data/Transaccio.h"
#include "data/Tau.h"
#include "data/TaulaMeta.h"
#include "data/ValorsTaula.h"
#include "data/VinclesRelacio.h"

namespace {

bool nomValid(const QString& nom, const QString& rutina) {
    if (TRenderSQL::NomValid(nom)) return true;
    InformarRegistres(rutina, QStringLiteral("C00002"), QStringLiteral("Nom no vàlid: ") + nom);
    return false;
}

// Binds a read value under its own type: texts stay texts ("0012"),
// numbers numbers, date-times date-times, binary values binary.
void lligarValor(TConsulta& q, const QString& param, const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QByteArray: q.AfegirParametreBlob(param, v.toByteArray()); return;
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: q.AfegirParametre(param, QString::number(v.toLongLong()), QLatin1Char('I')); return;
        case QMetaType::Float:
        case QMetaType::Double: {
            QString t = QLocale::c().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
            q.AfegirParametre(param, t.replace(QLatin1Char('.'), FormatsPrograma::SeparadorDecimal), QLatin1Char('Y'));
            return;
        }
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime: {
            const QDateTime d = v.typeId() == QMetaType::QDate   ? QDateTime(v.toDate(), QTime(0, 0))
                                : v.typeId() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), v.toTime())
                                                                 : v.toDateTime();
            q.AfegirParametre(param, DataHoraAText(QLatin1Char('D'), DataHora(d)), QLatin1Char('D'));
            return;
        }
        default: q.AfegirParametre(param, v.toString(), QLatin1Char('S')); return;
    }
}

const TValorCopia* valorCopia(const QList<TValorCopia>& valors, const QString& taula, const QString& columna) {
    for (const TValorCopia& v : valors)
        if (v.Taula.compare(taula, Qt::CaseInsensitive) == 0 && v.Columna.compare(columna, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

struct VincleLlegit {
    int tipus, origen, desti, atribut, fix, xfiNum;
    TDateTime inici;
};

// Module of the item (shifts, groups, positions, incidences) and type of
// the link to its own rotation.
struct VincleRotacioPropia {
    int modul, tipus;
};
constexpr VincleRotacioPropia vinclesRotacioPropia[] = {{3105, 3105}, {3030, 3227}, {3213, 3228}, {3055, 3229}};

constexpr int ModulAssignacionsCicle = 3219;

// The tables a copy copies: those whose name holds "det", and "crk".
bool esCopiada(const TTau* t) {
    return t && (t->TauNom.contains(QLatin1String("det")) || t->TauNom == QLatin1String("crk"));
}

const TTau* taulaCopiada(const TLlistaTau& taules, const QString& nom) {
    for (const TTau* t : taules)
        if (esCopiada(t) && t->TauNom.compare(nom, Qt::CaseInsensitive) == 0) return t;
    return nullptr;
}

// The characters a column takes, from the column metadata (0: not known).
int midaColumna(const QString& taula, const QString& columna) {
    const TTaulaMeta* meta = marc().taulaMeta.get();
    return meta ? meta->MidaCamp(taula, columna) : 0;
}

// The smaller of two lengths, 0 standing for no limit.
int menor(int a, int b) { return a <= 0 ? b : b <= 0 ? a : std::min(a, b); }

// What a copy's name may take: the card's field, reg.RegNom and the name
// column of each table copied.
int longitudNom(const TDadesDuplicacio& d) {
    int n = menor(d.LongitudNom, midaColumna(QStringLiteral("reg"), QStringLiteral("RegNom")));
    for (const TTau* t : d.Taules)
        if (esCopiada(t) && !t->TauRegNom.isEmpty()) n = menor(n, midaColumna(t->TauNom, t->TauRegNom));
    return n;
}

// The text cut on whole characters to the length (none: whole), without the
// blanks the cut may leave at its end: a card stores a name or code without
// them, so a save of another field would change it.
QString tallarText(const QString& text, qsizetype longitud) {
    if (longitud <= 0) return text;
    QString t = TallarCaracters(text, longitud);
    if (t.size() == text.size()) return t;
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t;
}

// "C", the counter and "-" (always whole, so that the texts tried keep
// differing), then the text cut on whole characters to the length.
QString textCopia(int comptador, const QString& text, int longitud) {
    const QString prefix = QLatin1Char('C') + QString::number(comptador) + QLatin1Char('-');
    if (longitud <= 0) return prefix + text;
    const qsizetype resta = longitud - prefix.size();
    return resta > 0 ? prefix + tallarText(text, resta) : prefix;
}

// A column whose value the record's card wants unique among the module's
// records. A copy makes a code of its own, free as its name is; a fixed
// identifier (a number by which the program finds the one record that
// stands for something: the holiday and vacation shifts, the class whose
// shifts the roster totals) stays its source's, and the copy has none.
struct CodiUnic {
    int modul;
    const char* taula;
    const char* columna;
    bool identificador;
};
constexpr CodiUnic codisUnics[] = {
    {3105, "dettor", "TorAlt", false},
    {3105, "dettor", "TorIdf", true},
    {3106, "dettcl", "TclIdf", true},
};

// The person's document: its kind (an element of a value list) and the
// generated number it may hold. A renamed document ("C1-" and the source's)
// is no number with its check letter: it takes the kind whose code is "A".
constexpr const char* TaulaPersones = "dethum";
constexpr const char* CodiAltresDocuments = "A";

// A cycle assignment's copy is the planner's record, never the one-day row
// that a direct edit of a roster cell stores (its mark, 1 in this column):
// the start-up removal of stored duplicates never takes it.
constexpr const char* TaulaAssignacionsCicle = "detagecic";
constexpr const char* ColumnaAssignacioDirecta = "AgeCicDir";

// The values the copy's detail rows take instead of their source's; false
// when a statement failed.
bool valorsPropis(int origen, int modul, const TDadesDuplicacio& d, int comptador, QList<TValorCopia>& valors,
                  TConnexioBD* c) {
    const QString rutina = QStringLiteral("DuplicarRegistre");
    if (modul == ModulAssignacionsCicle)
        valors << TValorCopia{QLatin1String(TaulaAssignacionsCicle), QLatin1String(ColumnaAssignacioDirecta), 0};
    for (const CodiUnic& k : codisUnics) {
        if (k.modul != modul) continue;
        const QString taula = QLatin1String(k.taula), columna = QLatin1String(k.columna);
        const TTau* t = taulaCopiada(d.Taules, taula);
        if (!t) continue;
        if (k.identificador) {
            valors << TValorCopia{taula, columna, 0};
            continue;
        }
        if (!nomValid(t->TauCla, rutina)) return false;
        const QString codi =
            ValorTextTaula(taula, columna, TCondicio(t->TauCla + QStringLiteral(" = :_Id"), {{QStringLiteral("_Id"), origen}}), c);
        if (codi.trimmed().isEmpty()) continue;
        const int longitud = midaColumna(taula, columna);
        QString lliure;
        for (int n = std::max(comptador, 1);; ++n) {
            lliure = textCopia(n, codi, longitud);
            if (LlistaIdsTaula(taula, t->TauCla,
                               TCondicio(columna + QStringLiteral(" = :_Codi"), {{QStringLiteral("_Codi"), lliure}}), c)
                    .isEmpty())
                break;
        }
        valors << TValorCopia{taula, columna, lliure};
    }
    if (d.Reanomenar)
        if (const TTau* t = taulaCopiada(d.Taules, QLatin1String(TaulaPersones))) {
            if (!nomValid(t->TauCla, rutina)) return false;
            const QString taula = QLatin1String(TaulaPersones);
            const int tipus = ValorEnterTaula(
                taula, QStringLiteral("HumTipDNI"),
                TCondicio(t->TauCla + QStringLiteral(" = :_Id"), {{QStringLiteral("_Id"), origen}}), c);
            if (tipus > 0) {
                // The elements of a value list run from its id + 1.
                const QList<int> altres = LlistaIdsTaula(
                    QStringLiteral("lid"), QStringLiteral("LidId"),
                    TCondicio(QStringLiteral("LidLis = :_Lis AND LidAlt = :_Alt"),
                              {{QStringLiteral("_Lis"), tipus - tipus % 1000},
                               {QStringLiteral("_Alt"), QLatin1String(CodiAltresDocuments)}}),
                    c);
                if (!altres.isEmpty()) valors << TValorCopia{taula, QStringLiteral("HumTipDNI"), altres.first()};
            }
            valors << TValorCopia{taula, QStringLiteral("HumGen"), 0};
        }
    return true;
}

}  // namespace

int TipusVincleRotacioPropia(int modul) {
    for (const VincleRotacioPropia& v : vinclesRotacioPropia)
        if (v.modul == modul) return v.tipus;
    return 0;
}

bool EsVincleRotacioPropia(int tipus) {
    for (const VincleRotacioPropia& v : vinclesRotacioPropia)
        if (v.tipus == tipus) return true;
    return false;
}

bool CopiarDetallsRegistre(int origen, int nou, const QString& nouNom, const TLlistaTau& taules,
                           TConnexioBD* connexio, const QList<TValorCopia>& valors) {
    TConnexioBD* c = connexioDe(connexio);
    const QString rutina = QStringLiteral("CopiarDetallsRegistre");
    return ferCanviRegistres(c, false, [&] {
        for (const TTau* t : taules) {
            if (!esCopiada(t)) continue;
            if (!nomValid(t->TauNom, rutina) || !nomValid(t->TauCla, rutina)) return false;
            const QString clau = t->TauCla.toUpper(), nomCol = t->TauRegNom.toUpper();
            TConsulta lectura(c);
            lectura.Param.Camps << QStringLiteral("*");
            lectura.Param.Taules << t->TauNom;
            lectura.Param.Condicions << t->TauCla + QStringLiteral(" = ") + QString::number(origen);
            if (!lectura.Executar() || !lectura.Resultat()) return false;
            // Every row with its own non-null columns.
            for (TResultat* r = lectura.Resultat(); !r->Eof(); r->Next()) {
                TConsulta escriptura(c);
                escriptura.Param.Tipus = QLatin1Char('I');
                escriptura.Param.Taules << t->TauNom;
                for (int i = 0; i < r->NombreCamps(); ++i) {
                    const QVariant v = r->Valor(i);
                    if (v.isNull()) continue;
                    const QString col = r->NomCamp(i);
                    if (!nomValid(col, rutina)) return false;
                    const QString param = QLatin1Char('_') + col;
                    escriptura.Param.Camps << col;
                    escriptura.Param.Valors << QLatin1Char(':') + param;
                    const QString maj = col.toUpper();
                    if (maj == clau)
                        escriptura.AfegirParametre(param, QString::number(nou), QLatin1Char('I'));
                    else if (!nomCol.isEmpty() && maj == nomCol)
                        escriptura.AfegirParametre(param, nouNom, QLatin1Char('S'));
                    else if (const TValorCopia* propi = valorCopia(valors, t->TauNom, col))
                        lligarValor(escriptura, param, propi->Valor);
                    else
                        lligarValor(escriptura, param, v);
                }
                if (escriptura.Param.Camps.isEmpty()) continue;
                if (!escriptura.Executar()) return false;
            }
        }
        return true;
    }) == TResultatCanvi::Desat;
}

bool CopiarVinclesRegistre(int origen, int nou, bool comOrigen, bool comDesti, TConnexioBD* connexio) {
    if (!comOrigen && !comDesti) return true;
    TConnexioBD* c = connexioDe(connexio);
    return ferCanviRegistres(c, false, [&] {
        QList<VincleLlegit> vincles;
        {
            TConsulta q(c);
            q.Param.Camps << QStringLiteral("xno.*") << QStringLiteral("xfi.*");
            q.Param.Taules << QStringLiteral("xno") << QStringLiteral("xfi");
            q.Param.CampsUnio << QStringLiteral("XnoXfi") << QStringLiteral("XfiId");
            q.Param.Unions << QStringLiteral("I0011");
            q.Param.Condicions << QStringLiteral("(XnoOri=%1) OR (XnoDst=%1)").arg(origen) << QStringLiteral("XnoEst=0");
            for (int t : {1008, 1015, 3443, 3458}) q.Param.Condicions << QStringLiteral("XnoXfi<>%1").arg(t);
            q.Param.Ordre << QStringLiteral("XnoId");
            if (!q.Executar() || !q.Resultat()) return false;
            for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
                vincles << VincleLlegit{r->Enter(QStringLiteral("XnoXfi")), r->Enter(QStringLiteral("XnoOri")),
                                        r->Enter(QStringLiteral("XnoDst")), r->Enter(QStringLiteral("XnoAtr")),
                                        r->Enter(QStringLiteral("XnoFix")), r->Enter(QStringLiteral("XfiNum")),
                                        r->DataHora(QStringLiteral("XnoDt1"))};
        }
        // The next order of each type: read once, then counted here (no other
        // writer numbers links while this change holds the turn).
        QHash<int, int> ordres;
        for (const VincleLlegit& v : std::as_const(vincles)) {
            if (!ordres.contains(v.tipus))
                ordres.insert(v.tipus, std::max(0, MaxCamp(QStringLiteral("xno"), QStringLiteral("XnoOrd"),
                                                           QStringLiteral("XnoXfi=%1 AND XnoEst=0").arg(v.tipus), c)));
            TDadesVincle nouVincle;
            nouVincle.Tipus = v.tipus;
            nouVincle.LlegirId = false;
            nouVincle.Atribut = v.atribut;
            nouVincle.DataInici = v.inici;
            nouVincle.Fix = v.fix;
            if (v.origen == origen && comOrigen) {
                // The rotation belongs to the item alone: a copy does not
                // take it (a second origin would take it from the item).
                if (EsVincleRotacioPropia(v.tipus)) continue;
                nouVincle.Origen = nou, nouVincle.Desti = v.desti;
            } else if (v.desti == origen && comDesti && v.xfiNum != 1) {
                nouVincle.Origen = v.origen, nouVincle.Desti = nou;
            } else {
                continue;
            }
            nouVincle.Ordre = ordres.value(v.tipus) + 1;
            // A refusal is told and skipped; a failed statement fails the copy.
            if (DesarVincles(nouVincle, c) > 0) ordres[v.tipus] = nouVincle.Ordre;
        }
        return true;
    }) == TResultatCanvi::Desat;
}

QList<int> RegistresAmbNom(const QString& nom, int modul, TConnexioBD* connexio) {
    return LlistaIdsTaula(QStringLiteral("reg"), QStringLiteral("RegId"),
                          TCondicio(QStringLiteral("RegStr = %1 AND RegEst = 'A' AND RegNom = :nom").arg(modul),
                                    {{QStringLiteral("nom"), nom}}),
                          connexioDe(connexio));
}

void TipusINomRegistre(int registre, int& tipus, QString& nom, TConnexioBD* connexio) {
    tipus = -1;
    nom.clear();
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("RegTip") << QStringLiteral("RegNom");
    q.Param.Taules << QStringLiteral("reg");
    q.Param.Condicions << QStringLiteral("RegId=%1").arg(registre);
    if (!q.Executar() || !q.Resultat() || q.Resultat()->Eof()) return;
    tipus = q.Resultat()->Enter(QStringLiteral("RegTip"));
    nom = q.Resultat()->Text(QStringLiteral("RegNom"));
}

namespace {
bool netejarLiteral(int calendari, TConnexioBD* c) {
    return ferUpdate(QStringLiteral("detcal"), QStringLiteral("CalLit=0"), QStringLiteral("CalId=%1").arg(calendari), c);
}
// The roster model reads the calendar again once the change that wrote it
// is committed (at once without a change open), and never from a change
// that was rolled back.
void recarregarCalendari(int calendari, TConnexioBD* c) {
    AlAcabarCanvi(c, [calendari](bool confirmat) {
        if (confirmat && marc().recarregarCalendari) marc().recarregarCalendari(calendari);
    });
}
}  // namespace

bool NetejarLiteralCalendari(const TDefElement& element, TConnexioBD* connexio) {
    if (element.Modul != 3034) return true;
    TConnexioBD* c = connexioDe(connexio);
    if (!netejarLiteral(element.RegId, c)) return false;
    recarregarCalendari(element.RegId, c);
    return true;
}

int DuplicarRegistre(TDefElement& e, const TDadesDuplicacio& d, int& comptador, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    const int origen = e.RegId, modul = e.Modul;
    int nou = 0;
    const bool ok = ferCanviRegistres(c, true, [&] {
        const int tipusOrigen = ValorEnterTaula(QStringLiteral("reg"), QStringLiteral("RegTip"),
                                                QStringLiteral("RegId=%1").arg(origen), c);
        TTitularNumeracio titular;
        const int numero = SeguentRegNum(titular, modul, d.TipusNumeracio, e.ModUni, e.ModNum, e.BaseNum, c);
        if (numero <= 0) return false;
        const int base = e.ModNum == QLatin1Char('S') ? 0 : e.BaseNum;
        const TDateTime ara = DataHoraServidor(c);
        // A cycle assignment's copy ranks as its source does (priority, then
        // modification stamp) until the user changes and saves it.
        TDateTime modificat = ara;
        if (modul == ModulAssignacionsCicle) {
            const TRegistreReg r = TRegistreReg::CreatePerId(origen, c);
            if (r.RegId == origen && r.RegMod > 0) modificat = r.RegMod;
        }
        // Cut on whole characters to what the card shows and the columns take.
        const int longitud = longitudNom(d);
        QString nom = tallarText(d.Nom, longitud);
        if (d.Reanomenar) {
            do
                nom = textCopia(++comptador, d.Nom, longitud);
            while (!RegistresAmbNom(nom, modul, c).isEmpty());
        }
        QList<TValorCopia> valors;
        if (!valorsPropis(origen, modul, d, comptador, valors, c)) return false;
        if (!NouRegistre(modul, tipusOrigen, numero, 0, e.Sufix, e.Prefix, modificat, ara, nom, 0, base, c))
            return false;
        if (titular->Desbloquejar() != TResultatCanvi::Desat) return false;
        titular.reset();
        nou = CercarRegPerNum(modul, numero, base, tipusOrigen, c);
        if (nou <= 0) return false;
        if (!CopiarDetallsRegistre(origen, nou, nom, d.Taules, c, valors)) return false;
        if (modul != 1002) {
            const TEstructModuls* estructura = marc().estructModuls.get();
            const TModul* m = estructura ? estructura->Modul(1002) : nullptr;
            TLlistaTau taules1002;
            ClassesPaginesModul(1002, taules1002);
            for (int sub : LlistaVinclesOrigen(1008, origen, QStringLiteral("RegEst='A'"), {}, c)) {
                TDefElement el;
                el.RegId = sub;
                el.Modul = 1002;
                if (m) {
                    el.ModNum = m->StrNum, el.ModUni = m->StrUni;
                    el.BaseNum = BaseNumeracio(*m, DataHoraActual());
                    el.Prefix = m->StrPrf, el.Sufix = m->StrSuf, el.ModVis = m->StrVis, el.ModAcc = m->StrAcc;
                }
                TDadesDuplicacio ds;
                TipusINomRegistre(sub, ds.TipusNumeracio, ds.Nom, c);
                ds.Taules = taules1002;
                int zero = 0;
                if (DuplicarRegistre(el, ds, zero, c) <= 0) return false;
                TDadesVincle v;
                v.Tipus = 1008, v.Origen = el.RegId, v.Desti = nou, v.LlegirId = false;
                DesarVincles(v, c);
            }
            if (!CopiarVinclesRegistre(origen, nou, d.VinclesOrigen, d.VinclesDesti, c)) return false;
        }
        return modul != 3034 || netejarLiteral(nou, c);
    }) == TResultatCanvi::Desat;
    if (!ok || nou <= 0) return 0;
    e.RegId = nou;
    if (modul == 3034) recarregarCalendari(nou, c);
    return nou;
}
