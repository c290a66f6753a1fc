#include "updater/ComunsOmbrelix.h"

#include "common/Cadenes.h"
#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/RenderSQL.h"
#include "updater/Cataleg.h"
#include "updater/ConsultaOmbrelix.h"
#include "updater/Data.h"
#include "updater/Entorn.h"
#include "updater/IdentityInsert.h"
#include "updater/MarcaExecucio.h"
#include "updater/Transaccio.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include <sqlite3.h>

namespace ombrelix {

// ---- Text ---------------------------------------------------------------

QStringList Trossejar(const QString& text, const QString& separadors, bool retallar,
                      bool mantenirBuits) {
    constexpr qsizetype kLimit = 9999;  // separators from position 10000 on are not seen
    QStringList parts;
    QString resta = Retallar(text);
    while (!resta.isEmpty()) {
        qsizetype pos = -1;
        for (QChar s : separadors) {
            const qsizetype p = resta.indexOf(s);
            if (p >= 0 && p < kLimit && (pos < 0 || p < pos)) pos = p;
        }
        if (pos < 0) {
            parts.append(retallar ? Retallar(resta) : resta);
            break;
        }
        QString part = resta.left(pos);
        if (retallar) part = Retallar(part);
        if (!part.isEmpty() || mantenirBuits) parts.append(part);
        resta = resta.mid(pos + 1);
        if (resta.isEmpty() && mantenirBuits) parts.append(QString(""));
    }
    return parts;
}

void DescartarEscapats(QList<int>& cometes, const QString& text) {
    for (qsizetype i = cometes.size() - 1; i >= 1; --i) {
        int barres = 0;
        for (int p = cometes[i] - 2; p >= 0 && text[p] == QLatin1Char('\\'); --p) ++barres;
        if (barres % 2 != 0) cometes.removeAt(i);
    }
}

QList<int> PosicionsComes(const QString& text) {
    QList<int> comes, cometes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char(',')) comes.append(int(i + 1));
        if (text[i] == QLatin1Char('\'')) cometes.append(int(i + 1));
    }
    DescartarEscapats(cometes, text);

    // From the end: a comma separates values when an even number of quotes
    // (0 or 2) lies between it and the last separating comma.
    QList<int> separadores;
    qsizetype i = comes.size() - 1, j = cometes.size() - 1;
    int comptador = 0;
    while (i >= 0 && j >= 0) {
        if (cometes[j] > comes[i]) {
            ++comptador;
            --j;
        } else {
            if (comptador == 0 || comptador == 2) {
                separadores.prepend(comes[i]);
                comptador = 0;
            }
            --i;
        }
    }
    for (; i >= 0; --i) separadores.prepend(comes[i]);
    return separadores;
}

namespace {

bool EntreCometes(const QString& v) {
    return v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''));
}

// The raw value at an index of the inner text (without "(" and ");").
QString ValorCru(const QString& text, int index) {
    if (text.size() < 3) return {};
    const QString interior = text.mid(1, text.size() - 3);
    const QList<int> comes = PosicionsComes(interior);
    const int n = int(comes.size());
    if (index < 0 || index > n) return {};
    const int inici = index == 0 ? 0 : comes[index - 1];          // 0-based start
    const int fi = index == n ? int(interior.size()) : comes[index] - 1;
    return interior.mid(inici, fi - inici);
}

}  // namespace

QString ValorPosicio(const QString& text, int index) {
    QString v = ValorCru(text, index);
    if (EntreCometes(v)) v = v.mid(1, v.size() - 2);
    return v;
}

QStringList SepararValors(const QString& linia) {
    const qsizetype obre = linia.indexOf(QLatin1Char('('));
    const qsizetype tanca = linia.lastIndexOf(QStringLiteral(");"));
    if (obre < 0 || tanca < 0 || tanca < obre) return {};
    const QString text = linia.mid(obre, tanca + 2 - obre);
    const qsizetype nombre = PosicionsComes(text).size() + 1;

    QStringList valors;
    for (int i = 0; i < nombre; ++i) {
        // As written, then trimmed: each form loses its outer quotes.
        QString v = ValorCru(text, i);
        bool cometes = false;
        if (EntreCometes(v)) {
            v = v.mid(1, v.size() - 2);
            cometes = true;
        }
        v = Retallar(v);
        if (EntreCometes(v)) {
            v = v.mid(1, v.size() - 2);
            cometes = true;
        }
        if (!cometes && v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
            valors.append(QString());
            continue;
        }
        v.replace(QLatin1String("\\'"), QLatin1String("'"));
        v.replace(QLatin1String("\\\""), QLatin1String("\""));
        v.replace(QLatin1String("\\\\"), QLatin1String("\\"));
        v.replace(QLatin1String("\\%"), QLatin1String("%"));
        if (v.isNull()) v = QString("");
        valors.append(v);
    }
    return valors;
}

// ---- Database routines ----------------------------------------------------

namespace {

TConnexioBD* Connexio() { return Entorn().connexio; }
int TipusBD() { return Connexio() ? Connexio()->tipus() : BD_CAP; }
QString Num(qint64 n) { return QString::number(n); }

// Runs a select; the result (positioned on its first row) or nullptr on failure.
TResultat* Obrir(TConsulta& q) {
    if (!q.Executar()) return nullptr;
    return q.Resultat();
}

// A simple select of one column list from one table under conditions.
TResultat* Llegir(TConsulta& q, const QStringList& camps, const QString& taula,
                  const QStringList& condicions) {
    q.Param.Camps = camps;
    q.Param.Taules = {taula};
    q.Param.Condicions = condicions;
    return Obrir(q);
}

// The identity-insert switch for a write into the table on SQL Server: on for
// an explicit id, off otherwise. False (logged) when the switch failed.
bool PrepararIdentitat(const QString& taula, bool ambId) {
    TIdentityInsert* ii = Entorn().identitat;
    if (TipusBD() != BD_SQLSERVER || !ii) return true;
    if (ambId ? ii->ActivarTaula(taula) : ii->DesactivarTaula(taula)) return true;
    EscriureLog(QString());
    EscriureLog(ii->error());
    return false;
}

int SeguentId(bool reg, int banda) {
    static const char* const condicionsReg[] = {"(RegId < 90000)", "(RegId > 90000) and (RegId < 100000)",
                                                "(RegId > 100000)"};
    static const char* const condicionsXno[] = {"XnoId < 90000", "(XnoId > 90000) and (XnoId < 100000)",
                                                "XnoId > 100000"};
    static const int primer[] = {1, 90001, 100001};
    if (banda < BANDA_0 || banda > BANDA_2) return -1;
    TConsulta q(Connexio());
    TResultat* r = Llegir(q, {reg ? QStringLiteral("MAX(RegId) AS MaxId") : QStringLiteral("MAX(XnoId) MaxId")},
                          reg ? QStringLiteral("reg") : QStringLiteral("xno"),
                          {QLatin1String(reg ? condicionsReg[banda] : condicionsXno[banda])});
    if (!r) return -1;
    if (r->Eof()) return primer[banda];
    int id = r->Enter(QStringLiteral("MaxId")) + 1;  // an empty band reads a null maximum: 1
    if ((banda == BANDA_0 && id > 89999) || (banda == BANDA_1 && id > 99999)) return SeguentId(reg, BANDA_2);
    return std::max(id, primer[banda]);
}

// The id a new row takes: a band's next id, an Oracle sequence's value, or 0
// when the database assigns it; -1 on failure.
int IdNou(bool reg, int banda, bool perBanda) {
    if (perBanda) return SeguentId(reg, banda);
    switch (TipusBD()) {
    case BD_ACCESS: return SeguentId(reg, BANDA_2);
    case BD_ORACLE:
        return reg ? SeguentValorSequencia(QStringLiteral("REG"), QStringLiteral("RegId"))
                   : SeguentValorSequencia(QStringLiteral("XNO"), QString());
    default: return 0;
    }
}

// Reads the xno rows of a select into link entries.
bool LlegirVincles(TConsulta& q, const std::function<void(TResultat&)>& fila) {
    TResultat* r = Obrir(q);
    if (!r) return false;
    for (; !r->Eof(); r->Next()) fila(*r);
    return true;
}

}  // namespace

int SeguentRegId(int banda) { return SeguentId(true, banda); }
int SeguentXnoId(int banda) { return SeguentId(false, banda); }

int SeguentValorSequencia(const QString& taula, const QString& columna) {
    TConnexioBD* c = Connexio();
    if (!c) return -1;
    const QString t = taula.toUpper();
    const QString col = columna.isEmpty() ? t + QStringLiteral("ID") : columna.toUpper();
    if (!TRenderSQL::NomValid(c->CODI) || !TRenderSQL::NomValid(t) || !TRenderSQL::NomValid(col)) return -1;
    TConsulta q(c);
    TResultat* r = Llegir(q, {c->CODI + QStringLiteral(".S_") + t + QLatin1Char('_') + col + QStringLiteral(".NextVal")},
                          QStringLiteral("dual"), {});
    if (!r || r->Eof()) return -1;
    int valor = -1;
    for (; !r->Eof(); r->Next()) valor = r->Enter(QStringLiteral("NextVal"));
    return valor;
}

bool NouRegistre(int modul, int tipus, int numero, int base, int anterior, const QString& nom,
                 TDateTime creacio, TDateTime modificacio) {
    const bool perBanda = modul <= 999;
    const int banda = (modul == 30 || modul == 32) ? BANDA_1 : BANDA_0;
    // A new id is read inside the transaction; a key taken meanwhile by
    // another workstation makes the insert fail once, and it is tried again.
    for (int intent = 0; intent < 2; ++intent) {
        TTransaccio t;
        if (!t.iniciada()) return false;
        const int id = IdNou(true, banda, perBanda);
        if (id < 0) return false;
        if (!PrepararIdentitat(QStringLiteral("reg"), id > 0)) return false;

        TConsulta q(Connexio());
        QStringList camps = {"RegStr", "RegTip", "RegNum", "RegBase", "RegEst", "RegNom", "RegCre", "RegMod",
                             "RegPare", "RegFill", "RegDarrer", "RegGran", "RegPetit", "RegAnt", "RegPos",
                             "RegBlo", "RegUlt", "RegUMo"};
        QStringList valors = {Num(modul), Num(tipus), Num(numero), Num(base), "'A'", ":_Nom", ":_RegCre",
                              ":_RegMod", "0", "0", "0", "0", "0", Num(anterior), "0", "'D'", "0", "0"};
        if (id > 0) {
            camps.prepend(QStringLiteral("RegId"));
            valors.prepend(Num(id));
        }
        q.Param.Tipus = QLatin1Char('I');
        q.Param.Taules = {QStringLiteral("reg")};
        q.Param.Camps = camps;
        q.Param.Valors = valors;
        q.AfegirParametre(QStringLiteral("_Nom"), nom, QLatin1Char('S'));
        q.AfegirParametre(QStringLiteral("_RegCre"), DataHoraACompacte('D', creacio), QLatin1Char('D'));
        q.AfegirParametre(QStringLiteral("_RegMod"), DataHoraACompacte('D', modificacio), QLatin1Char('D'));
        if (q.Executar() && t.Confirmar() == TResultatCanvi::Desat) return true;
        // Tried again only where the savepoint held: a transaction that the
        // database has undone around it (a deadlock) is not written again.
        if (id == 0 || !t.Desfer()) return false;
    }
    return false;
}

int SeguentRegNum(int modul, int tipus, int base, QChar numeracio, QChar perTipus) {
    const bool serie = numeracio == QLatin1Char('S');
    QStringList condicions = {QStringLiteral("RegStr = ") + Num(modul),
                              QStringLiteral("RegBase = ") + Num(serie ? 0 : base)};
    if (perTipus == QLatin1Char('T')) condicions << QStringLiteral("RegTip = ") + Num(tipus);
    TConsulta q(Connexio());
    TResultat* r = Llegir(q, {QStringLiteral("MAX(RegNum) MaxNum")}, QStringLiteral("reg"), condicions);
    int seguent = (r && !r->Eof()) ? r->Enter(QStringLiteral("MaxNum")) + 1 : 1;
    if (serie && seguent < base) seguent = base;
    return seguent;
}

int CercarRegPerNum(int modul, int numero, int base, int tipus) {
    const bool ambTipus =
        tipus != 0 &&
        ValorTextTaula(QStringLiteral("detstr"), QStringLiteral("StrUni"), QStringLiteral("StrStr=") + Num(modul)) ==
            QLatin1String("T");
    TConsulta q(Connexio());
    q.Param.Camps = {QStringLiteral("RegId")};
    q.Param.Taules = {QStringLiteral("reg")};
    q.Param.Condicions = {QStringLiteral("RegStr  = ") + Num(modul), QStringLiteral("RegNum  = ") + Num(numero),
                          QStringLiteral("RegBase = ") + Num(base), QStringLiteral("RegEst  <> 'X'")};
    if (ambTipus) q.Param.Condicions << QStringLiteral("RegTip=") + Num(tipus);
    q.Param.Ordre = {QStringLiteral("RegId")};
    q.Param.Direccions = QStringLiteral("D");
    TResultat* r = Obrir(q);
    return (r && !r->Eof()) ? r->Enter(QStringLiteral("RegId")) : -1;
}

QString LlegirDetStr(int modul) {
    TConsulta q(Connexio());
    q.Param.Camps = {QStringLiteral("*")};
    q.Param.Taules = {QStringLiteral("detstr"), QStringLiteral("reg")};
    q.Param.CampsUnio = {QStringLiteral("StrId"), QStringLiteral("RegId")};
    q.Param.Unions = {QStringLiteral("I0011")};
    q.Param.Condicions = {QStringLiteral("StrStr = ") + Num(modul), QStringLiteral("RegEst='A'")};
    TResultat* r = Obrir(q);
    if (!r || r->Eof()) return {};
    int base = r->Enter(QStringLiteral("StrBas"));
    const QString numeracio = r->Text(QStringLiteral("StrNum"));
    // One character per flag, a blank for an empty one: the readers take the
    // numbering letter and the base by position.
    QString flags;
    for (const char* c : {"StrEst", "StrCan", "StrEli", "StrRep", "StrNum", "StrUni"})
        flags += r->Text(QLatin1String(c)).leftJustified(1, u' ', true);
    q.Buidar();
    if (numeracio == QLatin1String("A")) base = aQDate(DataServidor()).year();
    return flags + Num(base);
}

int RegIdPerNom(const QString& nom, int modul) {
    TConsulta q(Connexio());
    if (Connexio()) q.Param.Esquema = Connexio()->CODI;
    q.Param.Camps = {QStringLiteral("RegId")};
    q.Param.Taules = {QStringLiteral("reg")};
    // The name is a bound value: a quote in it cannot end the text.
    q.Param.Condicions = {QStringLiteral("RegStr=") + Num(modul), QStringLiteral("RegEst = 'A'"),
                          QStringLiteral("RegNom = :_Nom")};
    q.AfegirParametre(QStringLiteral("_Nom"), nom, QLatin1Char('S'));
    TResultat* r = Obrir(q);
    return (r && !r->Eof()) ? r->Enter(QStringLiteral("RegId")) : -1;
}

int InserirXno(int tipus, int origen, int ordre, int desti, int atribut, TDateTime data1, TDateTime data,
               int estat, int fix) {
    if (data == 0) data = DataHoraLocal();
    const bool datat = ValorEnterTaula(QStringLiteral("xfi"), QStringLiteral("XfiDt1"),
                                       QStringLiteral("XfiId=") + Num(tipus)) > 0;
    const bool perBanda = tipus < 1000 && tipus != 10 && tipus != 11 && tipus != 12;
    // The link it replaces and the new one go together: a failed insert keeps the old link.
    for (int intent = 0; intent < 2; ++intent) {
        TTransaccio t;
        if (!t.iniciada()) return -1;
        const int id = IdNou(false, BANDA_0, perBanda);
        if (id < 0) return -1;

        TConsulta q(Connexio());
        q.Param.Tipus = QLatin1Char('D');
        q.Param.Taules = {QStringLiteral("xno")};
        q.Param.Condicions = {QStringLiteral("XnoXfi=") + Num(tipus), QStringLiteral("XnoOri=") + Num(origen),
                              QStringLiteral("XnoDst=") + Num(desti), QStringLiteral("XnoEst=0")};
        if (datat) {
            q.Param.Condicions << QStringLiteral("XnoDt1=:_XnoDt1");
            q.AfegirParametre(QStringLiteral("_XnoDt1"), DataHoraACompacte('D', data1), QLatin1Char('D'));
        }
        if (!q.Executar()) return -1;

        q.NovaConsulta();
        QStringList camps = {"XnoXfi", "XnoOri", "XnoOrd", "XnoDst", "XnoAtr", "XnoEst", "XnoDat", "XnoDt1", "XnoFix"};
        QStringList valors = {Num(tipus), Num(origen), Num(ordre), Num(desti), Num(atribut), Num(estat),
                              ":_XnoDat", ":_XnoDt1", Num(fix)};
        if (id > 0) {
            camps.prepend(QStringLiteral("XnoId"));
            valors.prepend(Num(id));
        }
        q.Param.Tipus = QLatin1Char('I');
        q.Param.Taules = {QStringLiteral("xno")};
        q.Param.Camps = camps;
        q.Param.Valors = valors;
        q.AfegirParametre(QStringLiteral("_XnoDat"), DataHoraACompacte('D', data), QLatin1Char('D'));
        q.AfegirParametre(QStringLiteral("_XnoDt1"), DataHoraACompacte('D', data1), QLatin1Char('D'));
        if (!PrepararIdentitat(QStringLiteral("xno"), id > 0)) return -1;
        if (q.Executar() && t.Confirmar() == TResultatCanvi::Desat) return id;
        // Tried again only where the savepoint held (as NouRegistre).
        if (id == 0 || !t.Desfer()) return -1;
    }
    return -1;
}

void AssignarModulAdministrador(int element) {
    const struct {
        QString nom;
        int modul;
        const char* classe;
    } titulars[] = {{TextLiteralNucli(8), 32, "TRegPerfils01"}, {QStringLiteral("super"), 30, "TRegUsuaris01"}};
    for (const auto& titular : titulars) {
        const int origen = RegIdPerNom(titular.nom, titular.modul);
        if (origen < 0) continue;
        DefRelacio relacio;
        if (!LlegirRelacioPerClasse(relacio, QLatin1String(titular.classe), titular.modul, 31)) {
            EscriureLog(TextLiteralNucli(59) + QStringLiteral(": ") + QLatin1String(titular.classe));
            continue;
        }
        if (!LlegirVinclesRelacio(relacio, origen)) continue;
        bool present = false;
        int ordre = -1;
        for (const TEntradaVincle& v : relacio.vincles) {
            present = present || v.llunya == element;
            ordre = std::max(ordre, v.XnoOrd);
        }
        if (!present) InserirXno(relacio.XfiId, origen, ordre + 1, element, 2, 0, DataHoraLocal(), 0, 0);
    }
}

namespace {

bool LlegirRelacioAmb(DefRelacio& relacio, const QStringList& condicions, const QString& classe) {
    TConsulta q(Connexio());
    q.Param.Camps = {QStringLiteral("*")};
    q.Param.Taules = {QStringLiteral("xfi")};
    q.Param.Condicions = condicions;
    if (!classe.isNull()) q.AfegirParametre(QStringLiteral("_Cla"), classe, QLatin1Char('S'));
    TResultat* r = Obrir(q);
    if (!r || r->Eof()) return false;
    auto e = [r](const char* camp) { return r->Enter(QLatin1String(camp)); };
    relacio.XfiId = e("XfiId");
    relacio.XfiOtn = e("XfiOtn");
    relacio.XfiOst = e("XfiOst");
    relacio.XfiDtn = e("XfiDtn");
    relacio.XfiDst = e("XfiDst");
    relacio.XfiOrd = e("XfiOrd");
    relacio.XfiCla = r->Text(QStringLiteral("XfiCla"));
    relacio.XfiCon = r->Text(QStringLiteral("XfiCon"));
    relacio.XfiSel = e("XfiSel");
    relacio.XfiNum = e("XfiNum");
    relacio.XfiInv = e("XfiInv");
    relacio.XfiHer = e("XfiHer");
    relacio.XfiRev = e("XfiRev");
    relacio.vincles.clear();
    relacio.flag = 0;
    relacio.llegida = true;
    return true;
}

}  // namespace

bool LlegirRelacioPerClasse(DefRelacio& relacio, const QString& classe, int origen, int desti) {
    return LlegirRelacioAmb(relacio,
                            {QStringLiteral("XfiCla = :_Cla"), QStringLiteral("XfiOst = ") + Num(origen),
                             QStringLiteral("XfiDst = ") + Num(desti)},
                            classe);
}

bool LlegirRelacio(DefRelacio& relacio, int id) {
    return LlegirRelacioAmb(relacio, {QStringLiteral("XfiId = ") + Num(id)}, QString());
}

bool LlegirVinclesRelacio(DefRelacio& relacio, int registre, const TElementArbre* element) {
    if (!relacio.llegida) return false;
    const bool invers = relacio.XfiRev != 0;
    int darrerOrdre = 0;
    bool propis = false;
    {
        TConsulta q(Connexio());
        q.Param.Camps = {QStringLiteral("*")};
        q.Param.Taules = {QStringLiteral("xno"), QStringLiteral("reg"), QStringLiteral("reg")};
        q.Param.Alies = {QString(), QStringLiteral("R1"), QStringLiteral("R2")};
        q.Param.CampsUnio = {QStringLiteral("XnoDst"), QStringLiteral("XnoOri"), QStringLiteral("RegId")};
        q.Param.Unions = {QStringLiteral("I0012"), QStringLiteral("I0122")};
        q.Param.Condicions = {QStringLiteral("XnoXfi = ") + Num(relacio.XfiId),
                              (invers ? QStringLiteral("XnoDst = ") : QStringLiteral("XnoOri = ")) + Num(registre)};
        q.Param.Ordre = {QStringLiteral("XnoOrd")};
        const bool ok = LlegirVincles(q, [&](TResultat& r) {
            TEntradaVincle v;
            v.XnoId = r.Enter(QStringLiteral("XnoId"));
            v.proper = registre;
            v.llunya = r.Enter(invers ? QStringLiteral("XnoOri") : QStringLiteral("XnoDst"));
            v.XnoOrd = r.Enter(QStringLiteral("XnoOrd"));
            v.atribut = r.Enter(QStringLiteral("XnoAtr"));
            darrerOrdre = v.XnoOrd;
            propis = true;
            relacio.vincles.push_back(v);
        });
        if (!ok) return false;
    }
    if (relacio.XfiHer != 1) return true;

    int avantpassat = 0;
    if (element)
        avantpassat = element->flag == 1 ? element->pare : ObtRegPare(element->id);
    else if (propis)
        avantpassat = ObtRegPare(registre);
    if (avantpassat == -1) avantpassat = 0;

    // The chain of ancestors ends at 0; a missing row (its parent reads as
    // itself) or a chain that comes back ends it with an error.
    QSet<int> vistos = {registre};
    if (element) vistos.insert(element->id);
    int anterior = element ? element->id : registre;
    while (avantpassat != 0) {
        if (vistos.contains(avantpassat)) {
            EscriureLog(TextLiteralNucli(92) + QStringLiteral(": reg %1 -> RegPare %2").arg(anterior).arg(avantpassat));
            return false;
        }
        vistos.insert(avantpassat);
        TConsulta q(Connexio());
        q.Param.Camps = {QStringLiteral("*")};
        q.Param.Taules = {QStringLiteral("xno")};
        q.Param.Condicions = {QStringLiteral("XnoXfi = ") + Num(relacio.XfiId),
                              QStringLiteral("XnoOri = ") + Num(avantpassat)};
        q.Param.Ordre = {QStringLiteral("XnoOrd")};
        const bool ok = LlegirVincles(q, [&](TResultat& r) {
            const int desti = r.Enter(QStringLiteral("XnoDst"));
            const int atribut = r.Enter(QStringLiteral("XnoAtr"));
            auto existent = std::find_if(relacio.vincles.begin(), relacio.vincles.end(),
                                         [desti](const TEntradaVincle& v) { return v.llunya == desti; });
            if (existent != relacio.vincles.end() && atribut < existent->atribut) return;
            if (atribut != 1 && atribut != 2) return;
            if (existent != relacio.vincles.end()) {
                existent->atribut = -atribut;
                return;
            }
            TEntradaVincle v;
            v.XnoOrd = ++darrerOrdre;
            v.XnoId = r.Enter(QStringLiteral("XnoId"));
            v.proper = propis ? registre : 0;
            v.llunya = desti;
            v.atribut = -atribut;
            relacio.vincles.push_back(v);
        });
        if (!ok) return false;
        anterior = avantpassat;
        avantpassat = ObtRegPare(avantpassat);
    }
    return true;
}

int ObtRegPare(int id) {
    TConsulta q(Connexio());
    TResultat* r = Llegir(q, {QStringLiteral("RegPare")}, QStringLiteral("reg"), {QStringLiteral("RegId = ") + Num(id)});
    return (r && !r->Eof()) ? r->Enter(QStringLiteral("RegPare")) : id;
}

int ObtRegStr(int id) {
    TConsulta q(Connexio());
    TResultat* r = Llegir(q, {QStringLiteral("RegStr")}, QStringLiteral("reg"), {QStringLiteral("RegId = ") + Num(id)});
    return (r && !r->Eof()) ? r->Enter(QStringLiteral("RegStr")) : 0;
}

QString EstatRegistre(int id) {
    TConsulta q(Connexio());
    TResultat* r = Llegir(q, {QStringLiteral("RegEst")}, QStringLiteral("reg"), {QStringLiteral("RegId = ") + Num(id)});
    return (r && !r->Eof()) ? r->Text(QStringLiteral("RegEst")) : QString();
}

QString ValorTextTaula(const QString& taula, const QString& columna, const QString& condicio) {
    const QString t = Retallar(taula), c = Retallar(columna), w = Retallar(condicio);
    if (t.isEmpty() || c.isEmpty() || w.isEmpty() || !TRenderSQL::NomValid(t) || !TRenderSQL::NomValid(c)) return {};
    TConsulta q(Connexio());
    TResultat* r = Llegir(q, {c}, t, {w});
    return (r && !r->Eof()) ? r->Text(c) : QString();
}

int ValorEnterTaula(const QString& taula, const QString& columna, const QString& condicio) {
    bool ok = false;
    const int n = ValorTextTaula(taula, columna, condicio).toInt(&ok);
    return ok ? n : 0;
}

qint64 MaxCamp(const QString& taula, const QString& columna, const QString& condicio) {
    const QString t = Retallar(taula), c = Retallar(columna), w = Retallar(condicio);
    if (!TRenderSQL::NomValid(t) || !TRenderSQL::NomValid(c)) return -1;
    TConsulta q(Connexio());
    TResultat* r = Llegir(q, {QStringLiteral("MAX(") + c + QStringLiteral(") CampMax"),
                              QStringLiteral("COUNT(") + c + QStringLiteral(") CampCount")},
                          t, w.isEmpty() ? QStringList() : QStringList{w});
    if (!r || r->Eof() || r->Valor(QStringLiteral("CampCount")).toLongLong() <= 0) return -1;
    bool ok = false;
    const qint64 maxim = r->Valor(QStringLiteral("CampMax")).toLongLong(&ok);
    return ok ? maxim : -1;
}

void LlegirDetTau(const QString& taula, QString& clau, QString& nom) {
    TConsulta q(Connexio());
    q.Param.Camps = {QStringLiteral("TauCla"), QStringLiteral("TauRegNom"), QStringLiteral("TauColAct")};
    q.Param.Taules = {QStringLiteral("dettau")};
    q.Param.Condicions = {QStringLiteral("TauNom = :_Nom")};
    q.AfegirParametre(QStringLiteral("_Nom"), taula, QLatin1Char('S'));
    TResultat* r = Obrir(q);
    if (!r) return;
    if (r->Eof()) {
        clau.clear();
        nom.clear();
        return;
    }
    clau = r->Text(QStringLiteral("TauCla"));
    nom = r->Text(QStringLiteral("TauColAct"));
    if (nom.isEmpty()) nom = r->Text(QStringLiteral("TauRegNom"));
    if (nom.isEmpty()) nom = clau;
}

TDateTime DataHoraServidor() {
    const int tipus = TipusBD();
    if (tipus == BD_ACCESS || tipus == BD_SQLITE || !Connexio()) return DataHoraLocal();
    const QString ara = tipus == BD_SQLSERVER ? QStringLiteral("GETDATE()")
                        : tipus == BD_ORACLE  ? QStringLiteral("SysDate")
                                              : QStringLiteral("NOW()");
    TConsulta q(Connexio());
    q.Param.Tipus = QLatin1Char('O');
    q.Param.Camps = {QStringLiteral("SELECT ") + SqlFormatData(ara, 4, tipus) + QStringLiteral(" AS Ara") +
                     (tipus == BD_ORACLE ? QStringLiteral(" FROM dual") : QString())};
    TResultat* r = Obrir(q);
    TDateTime x = 0;
    // SQL Server gives the date alone, padded with blanks: read as midnight.
    if (r && !r->Eof() && CompacteADataHora(Retallar(r->Text(QStringLiteral("Ara"))), x) && x != 0) return x;
    return DataHoraLocal();
}

TDateTime DataServidor() { return std::floor(DataHoraServidor()); }

// ---- Waits for the locks others hold ----------------------------------------

namespace {

// A wait shorter than this is not told.
constexpr qint64 kMsMoment = 500;
// Between two tries of a statement while another connection holds its lock.
constexpr qint64 kMsEntreProves = 100;
// Between two looks at a SQLite file's lock.
constexpr qint64 kMsSqlite = 20;

// The connections whose statements wait in short tries here, and the wait
// that was installed before (the roster program's, in a program that has
// both).
QList<const TConnexioBD*> g_provesCurtes;
TConsulta::EsperaBloqueig g_esperaAnterior = nullptr;
// How long each try waits on the server (ms).
qint64 g_msProva = 0;
// The connections a TEsperaBloqueig stands for (the outermost one).
QList<const TConnexioBD*> g_ambEspera;

bool EsMySql(const TConnexioBD* c) { return c->tipus() == BD_MYSQL || c->tipus() == BD_MYSQL_ODBC; }

// A statement of the run whose wait of a moment for another connection's
// lock ran out: tried again while the lock is held and the run's bound
// lasts, said once it has lasted more than a moment.
bool EsperarBloqueig(TConnexioBD& connexio, const std::function<TIntentBloqueig()>& provar) {
    if (!g_provesCurtes.contains(&connexio)) return g_esperaAnterior ? g_esperaAnterior(connexio, provar) : false;
    TProgres* progres = Entorn().progres;
    const QString que = TextLiteralNucli(160);
    // The try that failed has waited on the server already.
    bool dita = g_msProva >= kMsMoment;
    if (dita) DirEspera(que);
    AnotarEspera(g_msProva);
    const qint64 resta = MsEsperaRestant();
    QElapsedTimer rellotge;
    rellotge.start();
    TIntentBloqueig intent = TIntentBloqueig::Ocupat;
    while (intent == TIntentBloqueig::Ocupat && (resta < 0 || rellotge.elapsed() < resta)) {
        if (g_msProva + rellotge.elapsed() >= kMsMoment) {
            if (!dita) DirEspera(que, g_msProva);
            dita = true;
            // The window stays alive, saying what the run waits for.
            if (progres) progres->MostrarPas(TextLiteralNucli(146) + QStringLiteral(": ") + que);
        }
        QThread::msleep(ulong(resta < 0 ? kMsEntreProves
                                        : std::clamp<qint64>(resta - rellotge.elapsed(), 1, kMsEntreProves)));
        intent = provar();
    }
    AnotarEspera(rellotge.elapsed());
    if (dita && progres) progres->MostrarPas(QString());
    // The bound used up, a lock met afterwards fails at once (where the
    // server takes 0; MySQL waits a second).
    if (intent == TIntentBloqueig::Ocupat && MsEsperaRestant() == 0 && g_msProva > 0) {
        QSqlQuery q(TConsulta::BaseDades(&connexio));
        if (q.exec(QStringLiteral("SET SESSION lock_wait_timeout = 0, innodb_lock_wait_timeout = 0"))) g_msProva = 0;
    }
    return intent == TIntentBloqueig::Fet;
}

int EsperaSqlite(void* espera, int vegades) {
    return static_cast<TEsperaBloqueig*>(espera)->Ocupada(vegades) ? 1 : 0;
}

}  // namespace

qint64 MsEsperaRestant() {
    const TEntorn& e = Entorn();
    if (e.segonsBloqueig <= 0) return -1;
    return std::max<qint64>(0, qint64(e.segonsBloqueig) * 1000 - e.msEsperats);
}

void AnotarEspera(qint64 ms) {
    if (ms > 0) Entorn().msEsperats += ms;
}

void AnotarProvaEsgotada() {
    if (!g_provesCurtes.contains(Entorn().connexio)) return;
    if (g_msProva >= kMsMoment) DirEspera(TextLiteralNucli(160));
    AnotarEspera(g_msProva);
}

namespace {

void DirEsperaA(const QString& que, qint64 jaEsperat, bool finestra) {
    TEntorn& e = Entorn();
    if (e.esperesDites.contains(que)) return;
    e.esperesDites << que;
    // For how long at most, from the wait's start.
    const qint64 resta = MsEsperaRestant() < 0 ? -1 : MsEsperaRestant() + jaEsperat;
    const QString limit = resta < 0 ? TextLiteralNucli(159) + QStringLiteral(", OMBRELIX_LOCK_TIMEOUT=0")
                                    : TextLiteralNucli(158) + QStringLiteral(" %1 s, OMBRELIX_LOCK_TIMEOUT")
                                                                  .arg((resta + 999) / 1000);
    const QString text = TextLiteralNucli(146) + QStringLiteral(": ") + que + QStringLiteral(" (") + limit +
                         QLatin1Char(')');
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (finestra && e.progres) e.progres->MostrarPas(text);
}

}  // namespace

void DirEspera(const QString& que, qint64 jaEsperat) { DirEsperaA(que, jaEsperat, true); }

TEsperaBloqueig::TEsperaBloqueig(TConnexioBD* connexio) {
    if (!connexio || g_ambEspera.contains(connexio)) return;
    if (connexio->tipus() == BD_SQLITE) {
        // SQLite waits for a lock in the connection's busy handler, for
        // every statement, BEGIN and COMMIT, prepared or not: this one.
        sqlite3* handle = HandleSqlite(connexio->bd());
        if (!handle) return;
        QSqlQuery q(connexio->bd());
        busyAnterior_ = q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next() ? q.value(0).toInt() : 0;
        sqlite3_busy_handler(handle, &EsperaSqlite, this);
        sqlite_ = handle;
    } else if (EsMySql(connexio)) {
        // A table's lock (LOCK TABLES, a schema change) and a row's lock:
        // each try of a statement waits a second on the server (where the
        // server sees a deadlock it may form), none when a second is the
        // connection's read timeout, which must not cut it; then the
        // statement is tried again by the run (EsperarBloqueig), where a
        // wait that runs out undoes the statement alone. Where it undoes the
        // whole transaction, the statement waits on the server.
        constexpr qint64 kMaximTaula = 31536000;    // a year, the longest MySQL waits
        constexpr qint64 kMaximFila = 1073741824;   // the longest InnoDB waits
        provesCurtes_ = connexio->BloqueigDesfaSentencia();
        const int lectura = connexio->tempsEspera().lectura;
        const qint64 prova = lectura == 0 || lectura > 1 ? 1 : 0;
        const qint64 resta = MsEsperaRestant();
        const auto segons = [&](qint64 maxim) {
            if (provesCurtes_) return prova;
            return resta < 0 ? maxim : std::min(maxim, (resta + 999) / 1000);
        };
        esperes_ = {{QStringLiteral("SELECT @@SESSION.lock_wait_timeout"),
                     QStringLiteral("SET SESSION lock_wait_timeout = %1"), segons(kMaximTaula), 0},
                    {QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout"),
                     QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1"), segons(kMaximFila), 0}};
        bd_ = TConsulta::BaseDades(connexio);
        for (Espera& e : esperes_) {
            QSqlQuery q(bd_);
            if (!q.exec(e.llegir) || !q.next()) continue;
            e.anterior = q.value(0).toLongLong();
            e.posada = q.exec(e.posar.arg(e.valor));
        }
        if (provesCurtes_) {
            if (g_provesCurtes.isEmpty()) {
                g_msProva = prova * 1000;
                g_esperaAnterior = TConsulta::esperaBloqueigInstallada();
                TConsulta::establirEsperaBloqueig(&EsperarBloqueig);
            }
            g_provesCurtes << connexio;
        }
    } else {
        return;
    }
    connexio_ = connexio;
    g_ambEspera << connexio;
}

TEsperaBloqueig::~TEsperaBloqueig() {
    if (!connexio_) return;
    if (sqlite_) sqlite3_busy_timeout(static_cast<sqlite3*>(sqlite_), busyAnterior_);
    for (const Espera& e : std::as_const(esperes_))
        if (e.posada) QSqlQuery(bd_).exec(e.posar.arg(e.anterior));
    if (provesCurtes_) {
        g_provesCurtes.removeOne(connexio_);
        if (g_provesCurtes.isEmpty()) TConsulta::establirEsperaBloqueig(g_esperaAnterior);
    }
    g_ambEspera.removeOne(connexio_);
}

bool TEsperaBloqueig::Ocupada(int vegades) {
    // A new wait begins at its first call; the time waited is taken from
    // the run's bound as it goes.
    if (vegades == 0 || !rellotge_.isValid()) {
        rellotge_.start();
        anotats_ = 0;
    }
    const qint64 ms = rellotge_.elapsed();
    AnotarEspera(ms - anotats_);
    anotats_ = ms;
    const qint64 resta = MsEsperaRestant();
    if (resta == 0) return false;
    // Inside the driver's call: the standard error only.
    if (ms >= kMsMoment) DirEsperaA(TextLiteralNucli(161), ms, false);
    QThread::msleep(ulong(resta < 0 ? kMsSqlite : std::clamp<qint64>(resta, 1, kMsSqlite)));
    return true;
}

QString TextEsperaEsgotada() {
    return TextLiteralNucli(145) + QStringLiteral(" %1 s (OMBRELIX_LOCK_TIMEOUT)").arg(Entorn().segonsBloqueig);
}

TBloqueigNom::TBloqueigNom(TConnexioBD* connexio, const QString& nom, const QString& descripcio)
    : descripcio_(descripcio) {
    if (!connexio || nom.isEmpty() || (connexio->tipus() != BD_MYSQL && connexio->tipus() != BD_MYSQL_ODBC)) return;
    bd_ = TConsulta::BaseDades(connexio);
    nom_ = nom;
}

TBloqueigNom::~TBloqueigNom() {
    if (pres_) QSqlQuery(bd_).exec(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(nom_));
}

namespace {
// One try for a named lock waits this long on the server: less than the
// shortest read timeout (a second), which therefore never cuts it.
constexpr qint64 kMsIntent = 500;
}  // namespace

bool TBloqueigNom::Prendre() {
    if (nom_.isEmpty() || pres_) return true;
    const qint64 maxim = MsEsperaRestant();  // -1: for ever
    TProgres* progres = Entorn().progres;
    QElapsedTimer rellotge;
    rellotge.start();
    bool esperant = false;
    for (;;) {
        // GET_LOCK answers 1 when had, 0 when its wait ran out.
        const qint64 ms = maxim >= 0 ? std::clamp<qint64>(maxim - rellotge.elapsed(), 0, kMsIntent) : kMsIntent;
        QSqlQuery q(bd_);
        if (!q.exec(QStringLiteral("SELECT GET_LOCK(%1, %2)").arg(nom_, QString::number(ms / 1000.0, 'f', 3))) ||
            !q.next() || q.value(0).isNull()) {
            if (q.lastError().isValid()) AvisarPerdua(q.lastError().text());
            error_ = descripcio_ + QStringLiteral(": ") +
                     (q.lastError().isValid() ? MotiuBaseDades(q.lastError()) : QStringLiteral("GET_LOCK NULL"));
            break;
        }
        if (q.value(0).toInt() == 1) {
            pres_ = true;
            break;
        }
        if (maxim >= 0 && rellotge.elapsed() >= maxim) {
            error_ = descripcio_ + QStringLiteral(": ") + TextEsperaEsgotada();
            break;
        }
        // Said once; the window stays alive, saying what the run waits for.
        if (!esperant) DirEspera(descripcio_);
        if (progres) progres->MostrarPas(TextLiteralNucli(146) + QStringLiteral(": ") + descripcio_);
        esperant = true;
    }
    AnotarEspera(rellotge.elapsed());
    if (esperant && progres) progres->MostrarPas(QString());
    return pres_;
}

namespace {

// The statement that reads the stored version.
const QString kLecturaVersio = QStringLiteral("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'");

// A server's answer that the table read is not there (MySQL's 1146, SQL
// Server's 208, Oracle's 942), as opposed to any other failure: no rights
// on it, a lock, a lost connection.
bool TaulaQueNoHiEs(int tipus, const QSqlError& error) {
    return TConnexioBD::FalladaTaula(tipus, error) == TFalladaTaula::TaulaAbsent;
}

// Whether the database holds any table; nullopt, the reason said through
// the failed statement, when that could not be read.
std::optional<bool> HiHaTaules() {
    TConnexioBD* c = Connexio();
    QString sql;
    switch (c->tipus()) {
    case BD_SQLITE: sql = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"); break;
    case BD_MYSQL:
    case BD_MYSQL_ODBC:
        sql = QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()");
        break;
    default: return !TConsulta::BaseDades(c).tables(QSql::Tables).isEmpty();
    }
    TConsulta q(c);
    q.Param.Tipus = QLatin1Char('O');
    q.Param.TextInicial = sql;
    TResultat* r = Obrir(q);
    if (!r || r->Eof()) return std::nullopt;
    return r->Valor(0).toLongLong() > 0;
}

}  // namespace

TVersioBD LlegirVersioBD() {
    TFalladesConsulta fallades;
    TEsperaBloqueig espera(Connexio());
    const auto fallada = [&fallades](const QString& motiu = QString()) {
        return TVersioBD{false, QString(),
                         !motiu.isEmpty() ? motiu : fallades.buida() ? TextLiteralNucli(90) : fallades.primera(),
                         false, std::nullopt};
    };
    if (!Connexio()) return fallada();
    bool senseTaula = LlegirCataleg(Connexio(), QStringLiteral("cfg")).isEmpty();
    if (!fallades.buida()) return fallada();
    // A file database's catalogue shows every table it holds; a server's
    // shows only those the user has some right on. There a table missing
    // from it is read all the same, and only the server's answer that it is
    // not there makes a database without the table.
    const int tipus = Connexio()->tipus();
    if (senseTaula && tipus != BD_SQLITE && tipus != BD_ACCESS) {
        QSqlQuery q(TConsulta::BaseDades(Connexio()));
        if (q.exec(kLecturaVersio))
            senseTaula = false;
        else if (!TaulaQueNoHiEs(tipus, q.lastError()))
            return fallada(MotiuBaseDades(q.lastError()));
    }
    // A database without the table (a new one) holds no version.
    if (senseTaula) {
        const std::optional<bool> taules = HiHaTaules();
        if (!taules) return fallada();
        return TVersioBD{true, QString(), QString(), *taules, std::nullopt};
    }
    TConsulta q(Connexio());
    TResultat* r = Llegir(q, {QStringLiteral("CfgAcc"), QStringLiteral("CfgVal")}, QStringLiteral("cfg"),
                          {QStringLiteral("CfgId = 92"),
                           QStringLiteral("(CfgAcc = 'Versio' OR CfgAcc = '%1')").arg(QLatin1String(kClauMarca))});
    if (!r) return fallada();
    TVersioBD llegida{true, QString(), QString(), true, std::nullopt};
    for (; !r->Eof(); r->Next()) {
        if (r->Text(QStringLiteral("CfgAcc")) == QLatin1String("Versio"))
            llegida.versio = r->Text(QStringLiteral("CfgVal"));
        else
            llegida.marca = r->Text(QStringLiteral("CfgVal"));
    }
    return llegida;
}

namespace {

// Deletes the row (92, clau) of cfg and, with a value, writes it again, in
// one transaction (a savepoint within the phase of a run).
bool GravarCfg92(const QString& clau, const std::optional<QString>& valor) {
    TTransaccio t;
    if (!t.iniciada()) return false;
    TConsulta q(Connexio());
    q.Param.Tipus = QLatin1Char('D');
    q.Param.Taules = {QStringLiteral("cfg")};
    q.Param.Condicions = {QStringLiteral("CfgId = 92"), QStringLiteral("CfgAcc = '%1'").arg(clau)};
    if (!q.Executar()) return false;
    if (valor) {
        q.NovaConsulta();
        q.Param.Tipus = QLatin1Char('I');
        q.Param.Taules = {QStringLiteral("cfg")};
        q.Param.Camps = {QStringLiteral("CfgId"), QStringLiteral("CfgAcc"), QStringLiteral("CfgVal")};
        q.Param.Valors = {QStringLiteral("92"), QStringLiteral(":_Acc"), QStringLiteral(":_Val")};
        q.AfegirParametre(QStringLiteral("_Acc"), clau, QLatin1Char('S'));
        q.AfegirParametre(QStringLiteral("_Val"), *valor, QLatin1Char('S'));
        if (!q.Executar()) return false;
    }
    return t.Confirmar() == TResultatCanvi::Desat;
}

}  // namespace

bool GravarMarcaBD(const std::optional<QString>& marca) { return GravarCfg92(QLatin1String(kClauMarca), marca); }

bool GravarVersioBD(const QString& versio) { return GravarCfg92(QStringLiteral("Versio"), versio); }

}  // namespace ombrelix
