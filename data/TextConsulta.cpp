/*
 * Turns a compact text of lettered sections into a query, and writes a table's columns or one
 * row's values as text. A null connection stands for the default one in every routine. The column
 * routines take names and types from LlegirCataleg; ValorsFila sets those types beside the values
 * of the row it reads, to decide which columns to leave out and which to format as dates.
 */
#include "data/TextConsulta.h"

#include "common/Cadenes.h"
#include "common/Cataleg.h"
#include "common/Consulta.h"
#include "common/DataHora.h"
#include "common/EntornPrograma.h"
#include "common/RenderSQL.h"

namespace {

TConnexioBD* Connexio(TConnexioBD* connexio) { return connexio ? connexio : TConsulta::connexioPerDefecte(); }

// Only these capital letters have a list; for another letter the null result makes the caller pass
// over the section.
QStringList* LlistaDeLletra(TParamConsulta& p, QChar lletra) {
    switch (lletra.unicode()) {
        case u'S': return &p.Camps;
        case u'T': return &p.Taules;
        case u'A': return &p.Alies;
        case u'C': return &p.CampsUnio;
        case u'J': return &p.Unions;
        case u'W': return &p.Condicions;
        case u'O': return &p.Ordre;
        default: return nullptr;
    }
}

}  // namespace

// Fills the query's parameters but does not execute it. A letter that appears twice adds to its
// list, and l stays -1 unless an L section starts with a whole number.
std::unique_ptr<TConsulta> ConsultaDesDeText(const QString& text, int& l, TConnexioBD* connexio) {
    auto q = std::make_unique<TConsulta>(Connexio(connexio));
    l = -1;
    QList<qsizetype> arroves;
    // A section runs up to the next '@', so its content cannot hold one. In "@S(a,b)@T(art)@L(5)"
    // the marks are at 0, 7 and 14; the first section is the five characters "(a,b)", and "a,b"
    // goes to Trossejar.
    for (qsizetype i = text.indexOf(u'@'); i >= 0; i = text.indexOf(u'@', i + 1)) arroves << i;
    for (qsizetype k = 0; k < arroves.size(); ++k) {
        const qsizetype inici = arroves[k];
        if (inici + 1 >= text.size()) break;
        const QChar lletra = text.at(inici + 1);
        const qsizetype fi = k + 1 < arroves.size() ? arroves[k + 1] : text.size();
        const QString seccio = text.mid(inici + 2, fi - inici - 2);
        const qsizetype obre = seccio.indexOf(u'(');
        // Taking the last ')' keeps inner parentheses, as in "(MAX(x))", within the content.
        const qsizetype tanca = seccio.lastIndexOf(u')');
        // A section without its parentheses ends the reading, and what earlier sections added
        // stays. An empty pair, by contrast, is merely skipped below.
        if (obre < 0 || tanca < 0 || tanca < obre) break;
        QStringList items = Trossejar(seccio.mid(obre + 1, tanca - obre - 1), QStringLiteral(","), true, false);
        items.removeIf([](const QString& item) { return item.isEmpty(); });
        if (items.isEmpty()) continue;
        if (lletra == u'L') {
            bool ok = false;
            const int n = items.first().toInt(&ok);
            l = ok ? n : -1;
        } else if (QStringList* llista = LlistaDeLletra(q->Param, lletra)) {
            *llista << items;
        }
    }
    return q;
}

void ColumnesTaula(const QString& taula, TConnexioBD* connexio, Array2& columnes) {
    columnes.clear();
    const TColumnesTaula cataleg = LlegirCataleg(Connexio(connexio), taula.trimmed());
    for (const TColumnaCataleg& c : cataleg.columnes())
        columnes << QStringList{c.nom, c.tipus, c.mida, c.nul, c.clau, c.defecte, c.extra};
}

QString TextColumnesTaula(const QString& taula, TConnexioBD* connexio) {
    const TColumnesTaula cataleg = LlegirCataleg(Connexio(connexio), taula.trimmed());
    // No columns in the catalogue gives an empty text; otherwise the result looks like "COLSTAU
    // art (a,b)".
    if (cataleg.isEmpty()) return {};
    QStringList noms;
    for (const TColumnaCataleg& c : cataleg.columnes()) noms << c.nom;
    return QStringLiteral("COLSTAU ") + taula.trimmed() + QStringLiteral(" (") + noms.join(u',') + u')';
}

void ValorsFila(int id, const QString& taulaDonada, const QString& clauDonada, QStringList& llista, bool nomesActius,
                TConnexioBD* connexio) {
    const QString taula = taulaDonada.trimmed();
    const QString clau = clauDonada.trimmed();
    llista.clear();
    // Table and key names are joined into the statement text, unlike the id, which is bound; a
    // name that NomValid refuses therefore ends here with the list already emptied.
    if (id < 1 || !TRenderSQL::NomValid(taula) || !TRenderSQL::NomValid(clau)) return;
    TConnexioBD* c = Connexio(connexio);
    const TColumnesTaula cataleg = LlegirCataleg(c, taula);
    TConsulta q(c);
    q.Param.Camps = {QStringLiteral("*")};
    q.Param.Taules = {taula};
    q.Param.Condicions = {taula + u'.' + clau + QStringLiteral(" = :_Id")};
    // Joins the key to reg.RegId, so the row is found only when its reg row has RegEst 'A';
    // otherwise the list stays empty.
    if (nomesActius) {
        q.Param.Taules << QStringLiteral("reg");
        q.Param.CampsUnio = {clau, QStringLiteral("RegId")};
        q.Param.Unions = {QStringLiteral("I0011")};
        q.Param.Condicions << QStringLiteral("reg.RegEst = 'A'");
    }
    q.AfegirParametre(QStringLiteral("_Id"), QString::number(id), u'I');
    if (!q.Executar()) return;
    TResultat* r = q.Resultat();
    if (!r || r->Eof()) return;
    const QString format = QStringLiteral("dd") + SeparadorData() + QStringLiteral("MM") + SeparadorData() +
                           QStringLiteral("yyyy hh:mm:ss");
    for (int i = 0; i < r->NombreCamps(); ++i) {
        const QString nom = r->NomCamp(i);
        // For a column the catalogue does not list the type is empty, and only the value's own
        // type can then mark it as binary.
        const TColumnaCataleg* col = cataleg.Columna(nom);
        const QString tipus = col ? col->tipus.toUpper() : QString();
        const QVariant valor = r->Valor(i);
        // Binary content is left out altogether, without even a "name=" line. The test is by
        // substring, so VARBINARY is caught by BINARY.
        if (tipus.contains(u"BLOB") || tipus.contains(u"IMAGE") || tipus.contains(u"BINARY") ||
            valor.metaType().id() == QMetaType::QByteArray)
            continue;
        if (tipus.contains(u"DATETIME") || tipus.contains(u"TIMESTAMP")) {
            const TDateTime x = r->DataHora(nom);
            // A null date still gives its line, with nothing after the equals sign.
            llista << nom + u'=' + (valor.isNull() ? QString() : aQDateTime(x).toString(format));
        } else {
            llista << nom + u'=' + valor.toString();
        }
    }
}
