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
    const bool informar = q.InformarErrors(false);
    const QString text = q.TextSQL().join(u'\n');
    q.InformarErrors(informar);
    if (text.isEmpty()) return false;
    auto it = formes_.find(text);
    if (it == formes_.end()) {
        const int tipus = connexio->tipus();
        const bool natiu = tipus == BD_MYSQL || tipus == BD_SQLITE;
        if (natiu && !connexio->teZeos()) connexio->CrearConnexioZeos();
        Forma forma;
        forma.q = std::make_shared<QSqlQuery>(natiu ? connexio->bdZeos() : connexio->bd());
        forma.q->setForwardOnly(true);
        if (!forma.q->prepare(text)) return false;
        forma.marques = Marques(text);
        it = formes_.insert(text, std::move(forma));
    }
    QSqlQuery& sentencia = *it->q;
    const Array2& parametres = q.Parametres();
    for (const QString& marca : std::as_const(it->marques)) {
        const QStringView nom = QStringView(marca).mid(1);
        const QStringList* trobat = nullptr;
        for (const QStringList& p : parametres)
            if (nom.compare(p.value(0), Qt::CaseInsensitive) == 0) {
                trobat = &p;
                break;
            }
        if (!trobat || trobat->value(2).isEmpty()) return false;
        const QVariant valor = ValorLligat(connexio->tipus(), trobat->value(1), trobat->value(2).at(0));
        if (!valor.isValid()) return false;
        sentencia.bindValue(marca, valor);
    }
    const bool ok = sentencia.exec();
    sentencia.finish();
    return ok;
}

}  // namespace ombrelix
