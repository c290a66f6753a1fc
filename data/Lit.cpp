#include "data/Lit.h"

#include "data/FilaPerNom.h"
#include "common/ConnexioBD.h"
#include "data/LectorSql.h"

namespace {
const CampsFila<TLitBas>& campsLit() {
    static const CampsFila<TLitBas> camps{
        MORV_CAMP(TLitBas, Num), MORV_CAMP(TLitBas, Idi), MORV_CAMP(TLitBas, Opc), MORV_CAMP(TLitBas, Mis)};
    return camps;
}
}  // namespace

QString ambEuro(QString text) {
    static const QString euro = QStringLiteral("&euro");
    if (text.contains(euro)) text.replace(euro, QString(QChar(0x20AC)));
    return text;
}

void TLit::Carregar(QSqlQuery& q) {
    textos_.clear();
    const auto lector = campsLit().lector(q.record());
    while (q.next()) {
        TLitBas fila;
        lector.omplir(fila, q);
        if (fila.Num < 0 || textos_.contains(fila.Num)) continue;
        textos_.insert(fila.Num, ambEuro(fila.Mis));
    }
}

void TLit::CanviarText(int numero, const QString& text) {
    if (numero < 0) return;
    const auto it = textos_.find(numero);
    if (it != textos_.end()) *it = ambEuro(text);
}

bool CarregarLiterals(const TConnexioBD& connexio, TLit& lit, bool nomesOpcio0, QString* error) {
    QString sql = QStringLiteral("SELECT Num,Mis,Idi,Opc FROM lit WHERE Idi=:idi");
    TValorsSql valors{{QStringLiteral(":idi"), lit.idioma()}};
    if (nomesOpcio0) {
        sql += QStringLiteral(" AND Opc=:opc");
        valors.append({QStringLiteral(":opc"), 0});
    }
    sql += QStringLiteral(" ORDER BY Num");
    QSqlQuery q(connexio.bd());
    if (!executarSql(q, sql, valors, error)) {
        lit = TLit(lit.idioma());
        return false;
    }
    lit.Carregar(q);
    return true;
}
