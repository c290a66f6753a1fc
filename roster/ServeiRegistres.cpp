#include "roster/ServeiRegistres.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "data/LectorSql.h"
#include "roster/FormatData.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// One statement with bound values on a connection.
class TSentencia {
public:
    explicit TSentencia(TConnexioBD* c) : q_(c) {}
    TSentencia& valor(const QString& nom, const QString& v, QChar tipus) {
        q_.AfegirParametre(nom, v, tipus);
        return *this;
    }
    TSentencia& enter(const QString& nom, int v) { return valor(nom, QString::number(v), QLatin1Char('I')); }
    bool executar(const QString& sql) { return q_.ExecConsulta({sql}); }
    TResultat* obrir(const QString& sql) {
        const QStringList linies{sql};
        return q_.ObrirConsulta(&linies) ? q_.Resultat() : nullptr;
    }

private:
    TConsulta q_;
};

bool esMestre(const QString& nom) { return nom.startsWith(QLatin1String("reg"), Qt::CaseInsensitive); }

QPair<QString, QString> separar(const QString& linia) {
    const qsizetype igual = linia.indexOf(QLatin1Char('='));
    if (igual < 0) return {linia.trimmed(), QString()};
    return {linia.left(igual).trimmed(), linia.mid(igual + 1)};
}

// The value as the type letter binds it ("D" takes yyyymmddhhnnss).
QString valorPerTipus(const QString& valor, QChar tipus) {
    if (tipus != QLatin1Char('D')) return valor;
    const auto x = LlegirDataHora(valor);
    return DataHoraAText(QLatin1Char('D'), x.value_or(0));
}

}  // namespace


// ---- master row --------------------------------------------------------------

TRegistreReg TRegistreReg::DeResultat(const TResultat& r) {
    TRegistreReg f;
    f.RegId = r.Enter(QStringLiteral("RegId"));
    f.RegStr = r.Enter(QStringLiteral("RegStr"));
    f.RegTip = r.Enter(QStringLiteral("RegTip"));
    f.RegNum = r.Enter(QStringLiteral("RegNum"));
    f.RegBase = r.Enter(QStringLiteral("RegBase"));
    f.RegEst = r.Text(QStringLiteral("RegEst"));
    f.RegNom = r.Text(QStringLiteral("RegNom"));
    f.RegCre = DataHoraDeValor(r.Valor(QStringLiteral("RegCre"))).value_or(0);
    f.RegMod = DataHoraDeValor(r.Valor(QStringLiteral("RegMod"))).value_or(0);
    f.RegAnt = r.Enter(QStringLiteral("RegAnt"));
    f.RegPos = r.Enter(QStringLiteral("RegPos"));
    return f;
}

TRegistreReg TRegistreReg::DeValors(const QStringList& v) {
    TRegistreReg f;
    f.RegId = EnterDeLlista(v, QStringLiteral("RegId"));
    f.RegStr = EnterDeLlista(v, QStringLiteral("RegStr"));
    f.RegTip = EnterDeLlista(v, QStringLiteral("RegTip"));
    f.RegNum = EnterDeLlista(v, QStringLiteral("RegNum"));
    f.RegBase = EnterDeLlista(v, QStringLiteral("RegBase"));
    const QString est = ValorDeLlista(v, QStringLiteral("RegEst"));
    if (!est.isEmpty()) f.RegEst = est;
    f.RegNom = ValorDeLlista(v, QStringLiteral("RegNom"));
    f.RegCre = LlegirDataHora(ValorDeLlista(v, QStringLiteral("RegCre"))).value_or(0);
    f.RegMod = LlegirDataHora(ValorDeLlista(v, QStringLiteral("RegMod"))).value_or(0);
    f.RegAnt = EnterDeLlista(v, QStringLiteral("RegAnt"));
    f.RegPos = EnterDeLlista(v, QStringLiteral("RegPos"));
    return f;
}

std::optional<TRegistreReg> TRegistreReg::PerId(int id, TConnexioBD* connexio) {
    TSentencia s(connexio);
    TResultat* r = s.enter(QStringLiteral("_RegId"), id).obrir(QStringLiteral("SELECT * FROM reg WHERE RegId=:_RegId"));
    if (!r || r->Eof()) return std::nullopt;
    return DeResultat(*r);
}

QString ValorDeLlista(const QStringList& valors, const QString& nom) {
    for (const QString& l : valors) {
        const auto [n, v] = separar(l);
        if (n.compare(nom, Qt::CaseInsensitive) == 0) return v;
    }
    return {};
}

int EnterDeLlista(const QStringList& valors, const QString& nom) {
    bool ok = false;
    const int n = ValorDeLlista(valors, nom).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// ---- service on the query object ------------------------------------------------

TServeiRegistresSql::TTaules TServeiRegistresSql::TaulesRoster() {
    return {{3002, {QStringLiteral("dethum"), QStringLiteral("HumId")}},
            {3028, {QStringLiteral("detage"), QStringLiteral("AgeId")}},
            {3034, {QStringLiteral("detcal"), QStringLiteral("CalId")}},
            {3105, {QStringLiteral("dettor"), QStringLiteral("TorId")}},
            {3106, {QStringLiteral("dettcl"), QStringLiteral("TclId")}},
            {3223, {QStringLiteral("dethor"), QStringLiteral("HorId")}}};
}

TServeiRegistresSql::TServeiRegistresSql(TConnexioBD* connexio, int estacio, TTaules taules)
    : connexio_(connexio), estacio_(estacio), taules_(std::move(taules)) {}

bool TServeiRegistresSql::IniciarTransaccio() {
    if (nivell_ == 0) {
        if (!connexio_ || !connexio_->bd().transaction()) return false;
        fallada_ = false;
    }
    ++nivell_;
    return true;
}

bool TServeiRegistresSql::AcabarTransaccio(bool confirmar) {
    if (nivell_ <= 0) return false;
    if (!confirmar) fallada_ = true;
    if (--nivell_ > 0) return confirmar;
    QSqlDatabase bd = connexio_->bd();
    if (fallada_) {
        bd.rollback();
        return false;
    }
    return bd.commit();
}

const QHash<QString, QString>& TServeiRegistresSql::tipusTaula(const QString& taula) {
    const QString clau = taula.toLower();
    auto it = tipus_.find(clau);
    if (it != tipus_.end()) return *it;
    QHash<QString, QString> tipus;
    if (esIdentificadorSql(taula)) {
        const QSqlRecord reg = connexio_->bd().record(taula);
        for (int i = 0; i < reg.count(); ++i) {
            const QSqlField f = reg.field(i);
            QString lletra = QStringLiteral("S");
            switch (f.metaType().id()) {
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Short:
                case QMetaType::Bool: lletra = QStringLiteral("I"); break;
                case QMetaType::Double:
                case QMetaType::Float: lletra = QStringLiteral("Y"); break;
                case QMetaType::QDate:
                case QMetaType::QTime:
                case QMetaType::QDateTime: lletra = QStringLiteral("D"); break;
                case QMetaType::QByteArray: lletra.clear(); break;
                default: break;
            }
            if (!lletra.isEmpty()) tipus.insert(f.name().toLower(), lletra);
        }
        // SQLite reports its declared date-time columns as text.
        if (connexio_->tipus() == BD_SQLITE) {
            QSqlQuery q(connexio_->bd());
            if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(taula)))
                while (q.next()) {
                    const QString decl = q.value(2).toString().toUpper();
                    if (decl.contains(QLatin1String("DATE")) || decl.contains(QLatin1String("TIME")))
                        tipus.insert(q.value(1).toString().toLower(), QStringLiteral("D"));
                }
        }
    }
    return *tipus_.insert(clau, tipus);
}

QString TServeiRegistresSql::TipusCamp(const QString& taula, const QString& camp) {
    return tipusTaula(taula).value(camp.toLower());
}

int TServeiRegistresSql::nouId(const QString& taula, const QString& clau) {
    TSentencia s(connexio_);
    TResultat* r = s.obrir(QStringLiteral("SELECT MAX(%1) AS M FROM %2").arg(clau, taula));
    if (!r) return 0;
    return (r->Eof() ? 0 : r->Enter(QStringLiteral("M"))) + 1;
}

bool TServeiRegistresSql::existeix(int id) {
    if (id <= 0) return false;
    TSentencia s(connexio_);
    TResultat* r = s.enter(QStringLiteral("_RegId"), id).obrir(QStringLiteral("SELECT RegId FROM reg WHERE RegId=:_RegId"));
    return r && !r->Eof();
}

int TServeiRegistresSql::DesarRegistre(int modul, int id, const QList<int>& tipus, const QStringList& vincles,
                                       const QStringList& valors) {
    if (!taules_.contains(modul) || !IniciarTransaccio()) return 0;
    const bool ok = desar(modul, id, tipus, vincles, valors);
    return AcabarTransaccio(ok) && ok ? id : 0;
}

bool TServeiRegistresSql::desar(int modul, int& id, const QList<int>& tipus, const QStringList& vincles,
                                const QStringList& valors) {
    const auto [taula, clau] = taules_.value(modul);
    if (!esIdentificadorSql(taula) || !esIdentificadorSql(clau)) return false;
    QList<QPair<QString, QString>> mestre, detall;
    for (const QString& l : valors) {
        const auto parell = separar(l);
        if (parell.first.compare(clau, Qt::CaseInsensitive) == 0) continue;
        (esMestre(parell.first) ? mestre : detall).append(parell);
    }
    const bool nou = !existeix(id);
    const TDateTime ara = DataHoraLocal();
    if (nou) {
        id = nouId(QStringLiteral("reg"), QStringLiteral("RegId"));
        if (id <= 0) return false;
        TSentencia s(connexio_);
        s.enter(QStringLiteral("_RegId"), id).enter(QStringLiteral("_RegStr"), modul)
            .enter(QStringLiteral("_RegUlt"), estacio_)
            .valor(QStringLiteral("_RegCre"), DataHoraAText(QLatin1Char('D'), ara), QLatin1Char('D'));
        if (!s.executar(QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegCre,RegMod,"
                                       "RegPare,RegFill,RegDarrer,RegGran,RegPetit,RegAnt,RegPos,RegBlo,RegUlt,RegUMo,"
                                       "RegPrf,RegSuf,RegTan) VALUES (:_RegId,:_RegStr,0,0,0,'A','',:_RegCre,:_RegCre,"
                                       "0,0,0,0,0,0,0,'D',:_RegUlt,:_RegUlt,'','',0)")))
            return false;
        TSentencia d(connexio_);
        if (!d.enter(QStringLiteral("_Id"), id).executar(QStringLiteral("INSERT INTO %1 (%2) VALUES (:_Id)").arg(taula, clau)))
            return false;
    }
    // Master and detail columns that the tables have.
    auto actualitzar = [&](const QString& t, const QString& k, const QList<QPair<QString, QString>>& camps) {
        QStringList sets;
        TSentencia s(connexio_);
        for (const auto& [nom, valor] : camps) {
            const QString lletra = TipusCamp(t, nom);
            if (lletra.isEmpty() || !esIdentificadorSql(nom) || nom.compare(QLatin1String("RegStr"), Qt::CaseInsensitive) == 0)
                continue;
            sets << nom + QStringLiteral("=:_") + nom;
            s.valor(QStringLiteral("_") + nom, valorPerTipus(valor, lletra[0]), lletra[0]);
        }
        if (sets.isEmpty()) return true;
        s.enter(QStringLiteral("_Clau"), id);
        return s.executar(QStringLiteral("UPDATE %1 SET %2 WHERE %3=:_Clau").arg(t, sets.join(QLatin1Char(',')), k));
    };
    if (!actualitzar(QStringLiteral("reg"), QStringLiteral("RegId"), mestre) || !actualitzar(taula, clau, detall))
        return false;
    // The record's own outgoing links of the types written.
    for (int t : tipus) {
        TSentencia s(connexio_);
        if (!s.enter(QStringLiteral("_Ori"), id).enter(QStringLiteral("_Xfi"), t)
                 .executar(QStringLiteral("DELETE FROM xno WHERE XnoOri=:_Ori AND XnoXfi=:_Xfi")))
            return false;
    }
    QHash<int, int> ordre;
    int xnoId = 0;
    for (const QString& v : vincles) {
        const auto [cap, altre] = separar(v);
        const QChar dir = cap.isEmpty() ? QChar() : cap[0].toUpper();
        bool okT = false, okA = false;
        const int t = cap.mid(1).toInt(&okT);
        const int desti = altre.trimmed().toInt(&okA);
        if ((dir != QLatin1Char('D') && dir != QLatin1Char('I')) || !okT || !okA || t < 1 || desti < 1) continue;
        if (xnoId == 0) xnoId = nouId(QStringLiteral("xno"), QStringLiteral("XnoId"));
        if (xnoId <= 0) return false;
        const bool surt = dir == QLatin1Char('D');
        TSentencia s(connexio_);
        s.enter(QStringLiteral("_Id"), xnoId++).enter(QStringLiteral("_Xfi"), t)
            .enter(QStringLiteral("_Ori"), surt ? id : desti).enter(QStringLiteral("_Dst"), surt ? desti : id)
            .enter(QStringLiteral("_Ord"), ++ordre[t])
            .valor(QStringLiteral("_Dat"), DataHoraAText(QLatin1Char('D'), ara), QLatin1Char('D'));
        if (!s.executar(QStringLiteral("INSERT INTO xno (XnoId,XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst,XnoDat,XnoFix) "
                                       "VALUES (:_Id,:_Xfi,:_Ori,:_Ord,:_Dst,0,0,:_Dat,0)")))
            return false;
    }
    return true;
}

bool TServeiRegistresSql::EsborrarRegistre(int modul, int id) {
    if (id <= 0 || !taules_.contains(modul) || !IniciarTransaccio()) return false;
    const auto [taula, clau] = taules_.value(modul);
    bool ok = esIdentificadorSql(taula) && esIdentificadorSql(clau);
    const QStringList sentencies = {QStringLiteral("DELETE FROM reg WHERE RegId=:_Id"),
                                    QStringLiteral("DELETE FROM %1 WHERE %2=:_Id").arg(taula, clau),
                                    QStringLiteral("DELETE FROM xno WHERE XnoOri=:_Id"),
                                    QStringLiteral("DELETE FROM xno WHERE XnoDst=:_Id")};
    for (const QString& sql : sentencies) {
        if (!ok) break;
        TSentencia s(connexio_);
        ok = s.enter(QStringLiteral("_Id"), id).executar(sql);
    }
    return AcabarTransaccio(ok) && ok;
}

std::optional<QStringList> TServeiRegistresSql::LlegirDetall(int modul, int id) {
    if (id <= 0 || !taules_.contains(modul)) return std::nullopt;
    const auto [taula, clau] = taules_.value(modul);
    if (!esIdentificadorSql(taula) || !esIdentificadorSql(clau)) return std::nullopt;
    TSentencia s(connexio_);
    TResultat* r = s.enter(QStringLiteral("_Id"), id)
                       .obrir(QStringLiteral("SELECT * FROM %1 INNER JOIN reg ON %1.%2=reg.RegId WHERE %1.%2=:_Id").arg(taula, clau));
    if (!r || r->Eof()) return std::nullopt;
    QStringList valors;
    for (int i = 0; i < r->NombreCamps(); ++i) {
        const QVariant v = r->Valor(i);
        QString text = v.toString();
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            text = TextDataHora(DataHoraDeValor(v).value_or(0));
        valors << r->NomCamp(i) + QLatin1Char('=') + text;
    }
    return valors;
}
