/*
 * Reads literals and value lists from the database and answers lookups from memory. The literals
 * of one language are read whole on construction, before any list, because a list element without
 * its own name takes its text from them. A lookup by code or by id first loads its list when the
 * hash lacks it, then scans the elements in ascending LidId order.
 */
#include "roster/Llistes.h"

#include "common/Consulta.h"
#include "data/Lit.h"

TLiterals::TLiterals(int idioma, TConnexioBD* connexio) : idioma_(idioma) {
    TConsulta q(connexio);
    q.Param.Camps = {QStringLiteral("Num"), QStringLiteral("Mis")};
    q.Param.Taules = {QStringLiteral("lit")};
    q.Param.Condicions = {QStringLiteral("Idi=:_Idi")};
    q.Param.Ordre = {QStringLiteral("Num")};
    q.AfegirParametre(QStringLiteral("_Idi"), QString::number(idioma), QLatin1Char('I'));
    TResultat* r = q.Executar() ? q.Resultat() : nullptr;
    for (; r && !r->Eof(); r->Next()) {
        const int numero = r->Enter(QStringLiteral("Num"));
        // Of rows sharing a number, the first one read is kept.
        if (!textos_.contains(numero)) textos_.insert(numero, ambEuro(r->Text(QStringLiteral("Mis"))));
    }
}

TLlistes::TLlistes(int idioma, TConnexioBD* connexio) : connexio_(connexio), literals_(idioma, connexio) {}

void TLlistes::Carregar(const QList<int>& ids) {
    QStringList refs;
    TConsulta q(connexio_);
    for (int id : ids) {
        // Loading a list again would append its elements a second time. Parameter names count only
        // the lists still to load: ids 4, 7, 9 with 7 loaded give :_L0,:_L1.
        if (llistes_.contains(id)) continue;
        const QString nom = QStringLiteral("_L%1").arg(refs.size());
        refs << QLatin1Char(':') + nom;
        q.AfegirParametre(nom, QString::number(id), QLatin1Char('I'));
    }
    // With nothing to load the condition would be an empty IN (), so no statement is run.
    if (refs.isEmpty()) return;
    q.Param.Camps = {QStringLiteral("LidLis"), QStringLiteral("LidId"), QStringLiteral("LidNom"),
                     QStringLiteral("LidLit"), QStringLiteral("LidAlt")};
    q.Param.Taules = {QStringLiteral("lid")};
    q.Param.Condicions = {QStringLiteral("LidLis IN (%1)").arg(refs.join(QLatin1Char(',')))};
    q.Param.Ordre = {QStringLiteral("LidLis"), QStringLiteral("LidId")};
    TResultat* r = q.Executar() ? q.Resultat() : nullptr;
    for (; r && !r->Eof(); r->Next()) {
        TComboElem e;
        e.id = r->Enter(QStringLiteral("LidId"));
        e.alternatiu = r->Text(QStringLiteral("LidAlt"));
        e.nom = r->Text(QStringLiteral("LidNom"));
        if (e.nom.isEmpty()) {
            e.literal = r->Enter(QStringLiteral("LidLit"));
            e.nom = literals_.Text(e.literal);
        }
        llistes_[r->Enter(QStringLiteral("LidLis"))].append(e);
    }
}

int TLlistes::IdPerAlt(int llista, const QString& alt) {
    if (!llistes_.contains(llista)) Carregar({llista});
    // Null when the load failed or gave no rows; the result is then -1.
    if (const QList<TComboElem>* elements = Elements(llista))
        for (const TComboElem& e : *elements)
            if (e.alternatiu == alt) return e.id;
    return -1;
}

QString TLlistes::TextElement(int llista, int element) {
    if (!llistes_.contains(llista)) Carregar({llista});
    if (const QList<TComboElem>* elements = Elements(llista))
        for (const TComboElem& e : *elements)
            if (e.id == element) return e.alternatiu;
    return {};
}
