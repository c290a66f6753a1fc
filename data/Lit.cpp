/*
 * Reads the texts of one language from table "lit" and keeps them by number. CarregarLiterals
 * builds the statement from the language the table already holds, and Carregar turns the rows into
 * entries. Texts pass through ambEuro on their way in, so a look up returns them ready to show.
 */
#include "data/Lit.h"

#include "common/ConnexioBD.h"
#include "data/FilaPerNom.h"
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
    // Just the five characters are replaced: "5 &euro" becomes "5 €", and a semicolon after them
    // would stay.
    if (text.contains(euro)) text.replace(euro, QString(QChar(0x20AC)));
    return text;
}

void TLit::Carregar(TResultat& r) {
    textos_.clear();
    const auto lector = campsLit().lector(r.Registre());
    for (; !r.Eof(); r.Next()) {
        TLitBas fila;
        lector.omplir(fila, r);
        // Row 0 is kept and counted, although Text answers "" for it.
        if (fila.Num < 0 || textos_.contains(fila.Num)) continue;
        textos_.insert(fila.Num, ambEuro(fila.Mis));
    }
}

void TLit::CanviarText(int numero, const QString& text) {
    if (numero < 0) return;
    const auto it = textos_.find(numero);
    if (it != textos_.end()) *it = ambEuro(text);
}

bool CarregarLiterals(TConnexioBD& connexio, TLit& lit, bool nomesOpcio0, QString* error) {
    // Starts from an empty table of the same language, so a failed read leaves no old texts
    // behind.
    lit = TLit(lit.idioma());
    TConsulta q(&connexio);
    q.Param.Esquema = connexio.CODI;
    q.Param.Camps = QStringList{QStringLiteral("Num"), QStringLiteral("Mis"), QStringLiteral("Idi"), QStringLiteral("Opc")};
    q.Param.Taules = QStringList{QStringLiteral("lit")};
    q.Param.Ordre = QStringList{QStringLiteral("Num")};
    afegirCondicio(q, {QStringLiteral("Idi=:_Idi"), {{QStringLiteral("_Idi"), lit.idioma()}}});
    if (nomesOpcio0) afegirCondicio(q, {QStringLiteral("Opc=:_Opc"), {{QStringLiteral("_Opc"), 0}}});
    if (!obrirLectura(q, error)) return false;
    lit.Carregar(*q.Resultat());
    return true;
}
