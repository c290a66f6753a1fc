#include "data/EscripturaVincles.h"

#include <QSet>
#include <QStringList>

#include "common/Consulta.h"
#include "common/ConnexioBD.h"
#include "common/RenderSQL.h"
#include "data/CanviRegistres.h"
#include "data/Context.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/RellotgeServidor.h"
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
    static const QString condicionsReg[] = {QStringLiteral("(RegId < 90000)"),
                                            QStringLiteral("(RegId > 90000) and (RegId < 100000)"),
                                            QStringLiteral("(RegId > 100000)")};
    static const QString condicionsXno[] = {QStringLiteral("XnoId < 90000"),
                                            QStringLiteral("(XnoId > 90000) and (XnoId < 100000)"),
                                            QStringLiteral("XnoId > 100000")};
    if (rang < 0 || rang > 2) rang = 2;
    const bool reg = taula == QLatin1String("reg");
    const auto v = llegirUn(c, QStringLiteral("MAX(") + camp + QStringLiteral(") AS MaxId"), taula,
                            {reg ? condicionsReg[rang] : condicionsXno[rang]});
    if (!v) return -1;
    if (!v->isValid() || v->isNull()) return rang == 0 ? 1 : rang == 1 ? 90001 : 100001;
    const int n = v->toInt() + 1;
    switch (rang) {
        case 0: return n >= 90000 ? 0 : n;
        case 1: return n <= 90000 ? 90001 : n >= 100000 ? 0 : n;
        default: return n <= 100000 ? 100001 : n;
    }
}

// States (RegEst) of the two records of a link; nullopt when the read fails.
struct Estats {
    QString origen, desti;
};
std::optional<Estats> llegirEstats(TConnexioBD* c, int origen, int desti) {
    TConsulta q(c);
    q.Param.Camps << QStringLiteral("RegId") << QStringLiteral("RegEst");
    q.Param.Taules << QStringLiteral("reg");
    q.Param.Condicions << QStringLiteral("RegId IN (%1,%2)").arg(origen).arg(desti);
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    Estats e;
    bool teOrigen = false, teDesti = false;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const int id = r->Enter(QStringLiteral("RegId"));
        const QString est = r->Text(QStringLiteral("RegEst"));
        if (id == origen && !teOrigen) e.origen = est, teOrigen = true;
        if (id == desti && !teDesti) e.desti = est, teDesti = true;
    }
    return e;
}

QString textData(TDateTime x) { return DataHoraAText(QLatin1Char('D'), x); }

}  // namespace

int DesarVincles(const TDadesVincle& v, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    int resultat = 0;
    ferCanviRegistres(c, true, [&] {
        // The records first: a refusal writes nothing.
        if (v.Tipus != 1013 && v.Estat == 0) {
            const auto e = llegirEstats(c, v.Origen, v.Desti);
            if (!e) return false;
            const QString eo = e->origen, ed = e->desti;
            const auto refusar = [&](std::initializer_list<int> literals) {
                if (!v.Silenci) AvisarUsuari(linies(literals));
                return true;
            };
            const QString A = QStringLiteral("A"), D = QStringLiteral("D"), X = QStringLiteral("X");
            if (!(eo == A && ed == A)) {
                if (eo.isEmpty() || ed.isEmpty()) return refusar({90249, 29457, 29458});
                if (eo == D || ed == D) return refusar({90249, 29459});
                if (eo != X && ed != X) return true;
                TDadesVincle nou = v;
                if (eo == X) {
                    nou.Origen = VersioActivaSeguent(v.Origen, c);
                    if (nou.Origen <= 0) return refusar({90249, 29457, 29458});
                    if (!v.Silenci) AvisarUsuari(linies({90249, 29460, 29461}));
                    resultat = DesarVincles(nou, c);
                } else {
                    nou.Desti = VersioActivaSeguent(v.Desti, c);
                    if (nou.Desti <= 0) return refusar({90249, 29457, 29458});
                    resultat = DesarVincles(nou, c);
                    if (!v.Silenci) AvisarUsuari(linies({90249, 29460, 29461}));
                }
                return true;
            }
        }

        // The id, in the turn held by this change.
        TTitularNumeracio titular;
        int id = 0;
        bool reservat = false;
        if (v.Tipus < 1000 && v.Tipus != 10 && v.Tipus != 11 && v.Tipus != 12 && v.Tipus != 14 && v.Tipus != 16) {
            id = SeguentXnoId(0, titular, c), reservat = true;
        } else if (c->tipus() == BD_ACCESS) {
            id = SeguentXnoId(2, titular, c), reservat = true;
        } else if (c->tipus() == BD_ORACLE) {
            id = SeguentValorSequencia(QStringLiteral("XNO"), QString(), c), reservat = true;
        }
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
        const TLlistaXfi* xfi = marc().llistaXfi.get();
        if (xfi && xfi->ValorEnter(v.Tipus, QStringLiteral("XfiDt1")) > 0) {
            q.Param.Condicions << QStringLiteral("XnoDt1=:_XnoDt1");
            q.AfegirParametre(QStringLiteral("_XnoDt1"), textData(v.DataInici), QLatin1Char('D'));
        }
        if (!q.Executar()) return false;

        TConsulta ins(c);
        ins.Param.Tipus = QLatin1Char('I');
        ins.Param.Taules << xno;
        if (reservat) {
            ins.Param.Camps << QStringLiteral("XnoId");
            ins.Param.Valors << QString::number(id);
        }
        ins.Param.Camps << QStringLiteral("XnoXfi") << QStringLiteral("XnoOri") << QStringLiteral("XnoOrd")
                        << QStringLiteral("XnoDst") << QStringLiteral("XnoAtr") << QStringLiteral("XnoEst")
                        << QStringLiteral("XnoDat") << QStringLiteral("XnoDt1") << QStringLiteral("XnoDt2")
                        << QStringLiteral("XnoFix");
        for (int n : {v.Tipus, v.Origen, v.Ordre, v.Desti, v.Atribut, v.Estat}) ins.Param.Valors << QString::number(n);
        ins.Param.Valors << QStringLiteral(":_XnoDat") << QStringLiteral(":_XnoDt1") << QStringLiteral(":_XnoDt2")
                         << QString::number(v.Fix);
        ins.AfegirParametre(QStringLiteral("_XnoDat"), textData(v.DataVincle != 0 ? v.DataVincle : DataHoraActual()),
                            QLatin1Char('D'));
        ins.AfegirParametre(QStringLiteral("_XnoDt1"), textData(v.DataInici), QLatin1Char('D'));
        ins.AfegirParametre(QStringLiteral("_XnoDt2"), textData(v.DataFi), QLatin1Char('D'));
        if (!ins.Executar()) return false;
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
    }) || (resultat = 0);
    return resultat;
}

bool TreureVincle(int tipus, int origen, int desti, bool esborrar, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    return ferCanviRegistres(c, false, [&] {
        TConsulta q(c);
        q.Param.Tipus = esborrar ? QLatin1Char('D') : QLatin1Char('U');
        q.Param.Taules << xno;
        if (!esborrar) q.Param.Sets << QStringLiteral("XnoEst=1");
        q.Param.Condicions << QStringLiteral("XnoXfi=%1").arg(tipus) << QStringLiteral("XnoOri=%1").arg(origen)
                           << QStringLiteral("XnoDst=%1").arg(desti) << QStringLiteral("XnoEst=0");
        return q.Executar();
    });
}

int SeguentXnoId(int rang, TTitularNumeracio& titular, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    titular.reset();
    titular = std::make_unique<TNumBase>(xno, QStringLiteral("XnoId"), QString(), QString(), 0, marc().numeroSessio,
                                         DataHoraActual(), QLatin1Char('G'), c);
    if (!titular->Bloquejar()) return -1;
    const int n = seguentDelRang(c, xno, QStringLiteral("XnoId"), rang);
    if (n == 0) return SeguentXnoId(2, titular, c);
    if (n < 0) titular->Fallar();
    return n;
}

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
    const QString col = columna.isEmpty() ? n + QStringLiteral("ID") : columna.toUpper();
    const QString usuari = c ? c->CODI : QString();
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

int VersioActivaSeguent(int registre, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    QSet<int> visitats;
    int id = registre;
    QString estat;
    while (id > 0 && estat != QLatin1String("A")) {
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
        if (!q.Executar() || !q.Resultat()) break;
        if (q.Resultat()->Eof()) break;
        id = q.Resultat()->Enter(QStringLiteral("RegId"));
        estat = q.Resultat()->Text(QStringLiteral("RegEst"));
    }
    return id > 0 && estat == QLatin1String("A") ? id : 0;
}
