#include "updater/SentenciesPreparades.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/DataHora.h"
#include "common/TextNumeros.h"

#include <QDateTime>

namespace ombrelix {

namespace {

// The placeholders ":name" of an SQL text, outside quoted literals.
QStringList Marques(const QString& sql) {
    QStringList r;
    QChar cometa;
    auto esNom = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!cometa.isNull()) {
            if (ch == cometa) cometa = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            cometa = ch;
        } else if (ch == u':' && (i == 0 || sql[i - 1] != u':') && i + 1 < sql.size() && esNom(sql[i + 1])) {
            qsizetype fi = i + 1;
            while (fi < sql.size() && esNom(sql[fi])) ++fi;
            r << sql.mid(i, fi - i);
            i = fi - 1;
        }
    }
    return r;
}

// A parameter's value as the query object binds it (Consulta.h: "S" text,
// never NULL, UTF-8 bytes on kind 0; "I" 32 or 64-bit integer, 0 when not a
// number; "D" a date-time by its parts, SQLite's text form on SQLite; "Y" a
// number). An invalid QVariant for a letter that is not bound.
QVariant ValorLligat(int tipusBD, const QString& valor, QChar tipus) {
    switch (tipus.unicode()) {
    case 'S':
        if (tipusBD == BD_MYSQL_ODBC) {
            const QByteArray b = valor.toUtf8();
            return b.isNull() ? QByteArray("", 0) : b;
        }
        return valor.isNull() ? QStringLiteral("") : valor;
    case 'I': {
        bool ok = false;
        const qlonglong n = valor.trimmed().toLongLong(&ok);
        if (!ok) return 0;
        return n == int(n) ? QVariant(int(n)) : QVariant(n);
    }
    case 'D': {
        const TDateTime x = TextADataHora(valor);
        const QDateTime d(aQDate(x), aQTime(x), Qt::UTC);
        return tipusBD == BD_SQLITE ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(d);
    }
    case 'Y': return ValorNumeric(valor);
    default: return {};
    }
}

}  // namespace

TSentenciesPreparades::~TSentenciesPreparades() = default;

void TSentenciesPreparades::Buidar() { formes_.clear(); }

bool TSentenciesPreparades::Executar(TConsulta& q) {
    TConnexioBD* connexio = q.Connexio();
    if (!connexio) return false;
    // The shape: everything of the description but the parameter values.
    const TParamConsulta& p = q.Param;
    const QChar separador(0x1F);
    const QString forma = QString(p.Tipus) + separador + p.Esquema + separador + p.Taules.join(separador) +
                          separador + p.Camps.join(separador) + separador + p.Valors.join(separador) + separador +
                          p.Sets.join(separador) + separador + p.Condicions.join(separador);
    auto it = formes_.find(forma);
    if (it == formes_.end()) {
        const bool informar = q.InformarErrors(false);
        const QString text = q.TextSQL().join(u'\n');
        q.InformarErrors(informar);
        if (text.isEmpty()) return false;
        const int tipus = connexio->tipus();
        const bool natiu = tipus == BD_MYSQL || tipus == BD_SQLITE;
        if (natiu && !connexio->teZeos()) connexio->CrearConnexioZeos();
        Forma nova;
        nova.q = std::make_shared<QSqlQuery>(natiu ? connexio->bdZeos() : connexio->bd());
        nova.q->setForwardOnly(true);
        if (!nova.q->prepare(text)) return false;
        nova.marques = Marques(text);
        nova.posicions = QList<int>(nova.marques.size(), -1);
        it = formes_.insert(forma, std::move(nova));
    }
    QSqlQuery& sentencia = *it->q;
    const Array2& parametres = q.Parametres();
    for (qsizetype m = 0; m < it->marques.size(); ++m) {
        const QStringView nom = QStringView(it->marques[m]).mid(1);
        // The parameters come in the same order for the same shape: the
        // place found last time is tried first.
        int& posicio = it->posicions[m];
        if (posicio < 0 || posicio >= parametres.size() ||
            nom.compare(parametres[posicio].value(0), Qt::CaseInsensitive) != 0) {
            posicio = -1;
            for (int i = 0; i < parametres.size() && posicio < 0; ++i)
                if (nom.compare(parametres[i].value(0), Qt::CaseInsensitive) == 0) posicio = i;
        }
        if (posicio < 0 || parametres[posicio].value(2).isEmpty()) return false;
        const QStringList& parametre = parametres[posicio];
        const QVariant valor = ValorLligat(connexio->tipus(), parametre.value(1), parametre.value(2).at(0));
        if (!valor.isValid()) return false;
        sentencia.bindValue(it->marques[m], valor);
    }
    const bool ok = sentencia.exec();
    sentencia.finish();
    return ok;
}

}  // namespace ombrelix
