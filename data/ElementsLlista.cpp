/*
 * Keeps two kinds of stored choices: the elements of value lists, in table lid, and the recent
 * texts of a control, in table cmb under an owner class and a control name. Plain reads answer
 * nullopt when the query fails, so that an empty result still means there are no rows. The writes
 * that take several statements run inside ferCanviRegistres and stop at the first failure, which
 * makes them answer false. Saving a text trims the same history that the combo readers return, and
 * deleting an element renumbers the order that IdsElementsPerOrdre reads. List names and table
 * descriptors come from the shared context, and their lookups give empty texts when it lacks them.
 */
#include "data/ElementsLlista.h"

#include <QSet>
#include <algorithm>

#include "common/Consulta.h"
#include "data/CanviRegistres.h"
#include "data/Context.h"
#include "data/DescriptorsTaula.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaMetadades.h"
#include "data/Literals.h"
#include "data/RellotgeServidor.h"

namespace {

const QString lid = QStringLiteral("lid");
const QString cmb = QStringLiteral("cmb");

// One integer of a one-row select; nullopt on failure, 0 for no row or NULL.
std::optional<int> enterUnic(TConnexioBD* c, const QString& expr, const QString& taula, const QStringList& condicions) {
    TConsulta q(c);
    // The alias lets an aggregate such as MAX or COUNT be read back by a fixed column name.
    q.Param.Camps << expr + QStringLiteral(" Valor");
    q.Param.Taules << taula;
    q.Param.Condicions = condicions;
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    return q.Resultat()->Eof() ? 0 : q.Resultat()->Enter(QStringLiteral("Valor"));
}

// The next id of the list's own range, else the next negative id. With
// totes, the range's ids of every list count (an id of the range may have
// been given to an element of another list).
std::optional<int> candidat(int llista, bool totes, TConnexioBD* c) {
    // A list owns the 999 ids after its own: list 5000 has 5001 to 5999.
    QStringList condicions{QStringLiteral("LidId BETWEEN %1 AND %2").arg(llista + 1).arg(llista + 999)};
    if (!totes) condicions << QStringLiteral("LidLis = %1").arg(llista);
    const auto max = enterUnic(c, QStringLiteral("MAX(LidId)"), lid, condicions);
    if (!max) return std::nullopt;
    if (*max == 0) return llista + 1;
    // Gaps left by deleted elements are not refilled: with 5012 as the highest id the answer is
    // 5013, even if 5004 is free. Once 5999 is taken the range counts as full.
    if (*max - llista < 999) return *max + 1;
    // The negative ids are shared by all lists, so this minimum has no list condition. With -3 as
    // the lowest the answer is -4, and with none it is -1.
    const auto min = enterUnic(c, QStringLiteral("MIN(LidId)"), lid, {QStringLiteral("LidId < 0")});
    if (!min) return std::nullopt;
    return *min < 0 ? *min - 1 : -1;
}

// The owner and control conditions of the history, with their values bound.
void condicionsHistoric(TConsulta& q, const QString& classe, const QString& control) {
    q.Param.Condicions << QStringLiteral("CmbCla = :_CmbCla") << QStringLiteral("CmbCmb = :_CmbCmb");
    q.AfegirParametre(QStringLiteral("_CmbCla"), classe, QLatin1Char('S'));
    q.AfegirParametre(QStringLiteral("_CmbCmb"), control, QLatin1Char('S'));
}

// Highest id first, an order DesarComboHistoric relies on to find where the history must be cut.
std::optional<QList<int>> idsHistoric(const QString& classe, const QString& control, TConnexioBD* c) {
    TConsulta q(c);
    q.Param.Camps << QStringLiteral("CmbId");
    q.Param.Taules << cmb;
    condicionsHistoric(q, classe, control);
    q.Param.Ordre << QStringLiteral("CmbId");
    q.Param.Direccions = QStringLiteral("D");
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    QList<int> ids;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) ids << r->Enter(QStringLiteral("CmbId"));
    return ids;
}

}  // namespace

// Only chooses the id; the row is not inserted here. Until a candidate has been worked out, the
// answer stands at the first id of the range.
int NouIdElementLlista(int llista, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    int resultat = llista + 1;
    ferCanviRegistres(c, true, [&] {
        // The first try looks at the list's own elements, the second at every element in the
        // range. If list 5000 ends at 5012 but another list holds 5013 and 5040, the first try
        // gives 5013, which is taken, and the second gives 5041.
        for (int intent = 0; intent < 2; ++intent) {
            const auto id = candidat(llista, intent > 0, c);
            if (!id) return false;
            resultat = *id;
            // Counts over the whole table, without a list condition, because the id may belong to
            // an element of another list.
            const auto pres = enterUnic(c, QStringLiteral("COUNT(*)"), lid, {QStringLiteral("LidId = %1").arg(*id)});
            if (!pres) return false;
            if (*pres == 0) return true;
        }
        return true;
    });
    return resultat;
}

bool DesarElementLlista(int element, int literal, const std::optional<QByteArray>& icona, const QString& nom,
                        TConnexioBD* connexio) {
    TConsulta q(connexioDe(connexio));
    q.Param.Tipus = QLatin1Char('U');
    q.Param.Taules << lid;
    q.Param.Sets << QStringLiteral("LidNom = :_Nom") << QStringLiteral("LidLit = %1").arg(literal);
    // The name is stored only when the literal has no text of its own; otherwise an empty text
    // replaces whatever name the row had.
    q.AfegirParametre(QStringLiteral("_Nom"), TextLiteral(literal).isEmpty() ? nom : QString(), QLatin1Char('S'));
    // Without a value the stored icon stays untouched, while an empty byte array is still written
    // over it.
    if (icona) {
        q.Param.Sets << QStringLiteral("LidIco = :_Icona");
        q.AfegirParametreBlob(QStringLiteral("_Icona"), *icona);
    }
    q.Param.Condicions << QStringLiteral("LidId = %1").arg(element);
    return q.Executar();
}

bool EsborrarElementLlistaAlt(int llista, const QString& codi, TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    return ferCanviRegistres(c, false, [&] {
        {
            TConsulta q(c);
            q.Param.Tipus = QLatin1Char('D');
            q.Param.Taules << lid;
            q.Param.Condicions << QStringLiteral("LidLis = %1").arg(llista) << QStringLiteral("LidAlt = :_LidAlt");
            q.AfegirParametre(QStringLiteral("_LidAlt"), codi, QLatin1Char('S'));
            if (!q.Executar()) return false;
        }
        // Closes the gap the deletion leaves: orders 1, 2, 3, 4 without the second become 1, 2, 3.
        // The read must follow the delete and use the same connection, or the removed row would
        // still be counted.
        const auto ids = IdsElementsPerOrdre(llista, c);
        if (!ids) return false;
        for (int i = 0; i < ids->size(); ++i)
            if (!ferUpdate(lid, QStringLiteral("LidOrd = %1").arg(i + 1), QStringLiteral("LidId = %1").arg((*ids)[i]), c))
                return false;
        return true;
    }) == TResultatCanvi::Desat;
}

std::optional<QList<int>> IdsElementsPerOrdre(int llista, TConnexioBD* connexio) {
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("LidId");
    q.Param.Taules << lid;
    q.Param.Condicions << QStringLiteral("LidLis = %1").arg(llista);
    // The id settles equal orders, so that renumbering gives the same sequence each time.
    q.Param.Ordre << QStringLiteral("LidOrd") << QStringLiteral("LidId");
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    QList<int> ids;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) ids << r->Enter(QStringLiteral("LidId"));
    return ids;
}

QString NomLlistaDesplegable(int llista) {
    const TLlistesDesp* l = marc().llistesDesp.get();
    return l ? l->NomLlista(llista) : QString();
}

std::optional<QStringList> LlegirComboHistoric(const QString& classe, const QString& control, TConnexioBD* connexio) {
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("CmbTxt");
    q.Param.Taules << cmb;
    condicionsHistoric(q, classe, control);
    q.Param.Ordre << QStringLiteral("CmbDat") << QStringLiteral("CmbId");
    // One direction letter for each order column: newest date first, then highest id.
    q.Param.Direccions = QStringLiteral("DD");
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    QStringList textos;
    QSet<QString> vistos;
    const bool codi = control == QLatin1String("ComboCodi");
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const QString t = r->Text(QStringLiteral("CmbTxt"));
        // This one text is left out of the list for ComboCodi only; other controls would show it.
        if (codi && t == QLatin1String("idxpo")) continue;
        // Texts that differ only in case count as one, and the newest spelling wins because rows
        // arrive newest first: "Anna" saved after "ANNA" hides the older one.
        if (vistos.contains(t.toLower())) continue;
        vistos.insert(t.toLower());
        textos << t;
    }
    return textos;
}

bool DesarComboHistoric(const QString& classe, const QString& control, const QString& text, TConnexioBD* connexio) {
    const QString t = text.trimmed();
    // A blank text counts as saved and leaves the history as it is.
    if (t.isEmpty()) return true;
    TConnexioBD* c = connexioDe(connexio);
    return ferCanviRegistres(c, true, [&] {
        {
            TConsulta q(c);
            q.Param.Camps << QStringLiteral("CmbTxt");
            q.Param.Taules << cmb;
            condicionsHistoric(q, classe, control);
            q.Param.Ordre << QStringLiteral("CmbId");
            q.Param.Direccions = QStringLiteral("D");
            q.Param.Limit = 1;
            if (!q.Executar() || !q.Resultat()) return false;
            // The text is already the latest entry, so the change ends well without a write. The
            // comparison is case-sensitive, so a new spelling goes on to be stored.
            if (!q.Resultat()->Eof() && q.Resultat()->Text(QStringLiteral("CmbTxt")) == t) return true;
        }
        {
            // Removing the earlier row first makes a reused text move to the top instead of
            // appearing twice: saving A over A, B, C leaves B, C, A.
            TConsulta q(c);
            q.Param.Tipus = QLatin1Char('D');
            q.Param.Taules << cmb;
            condicionsHistoric(q, classe, control);
            q.Param.Condicions << QStringLiteral("CmbTxt = :_CmbTxt");
            q.AfegirParametre(QStringLiteral("_CmbTxt"), t, QLatin1Char('S'));
            if (!q.Executar()) return false;
        }
        // Ids are numbered across the histories of all controls, so the maximum is taken over the
        // whole table. An empty table gives 0, and the first row gets id 1.
        const auto max = enterUnic(c, QStringLiteral("MAX(CmbId)"), cmb, {});
        if (!max) return false;
        {
            TConsulta q(c);
            q.Param.Tipus = QLatin1Char('I');
            q.Param.Taules << cmb;
            q.Param.Camps << QStringLiteral("CmbId") << QStringLiteral("CmbCla") << QStringLiteral("CmbCmb")
                          << QStringLiteral("CmbTxt") << QStringLiteral("CmbDat");
            q.Param.Valors << QString::number(std::max(*max, 0) + 1) << QStringLiteral(":_CmbCla")
                           << QStringLiteral(":_CmbCmb") << QStringLiteral(":_CmbTxt") << QStringLiteral(":_CmbDat");
            q.AfegirParametre(QStringLiteral("_CmbCla"), classe, QLatin1Char('S'));
            q.AfegirParametre(QStringLiteral("_CmbCmb"), control, QLatin1Char('S'));
            q.AfegirParametre(QStringLiteral("_CmbTxt"), t, QLatin1Char('S'));
            // LlegirComboHistoric sorts by this stamp first, so it is taken from the server's
            // clock.
            q.AfegirParametre(QStringLiteral("_CmbDat"), DataHoraAText(QLatin1Char('D'), DataHoraServidor(c)),
                              QLatin1Char('D'));
            if (!q.Executar()) return false;
        }
        const auto ids = idsHistoric(classe, control, c);
        if (!ids) return false;
        if (ids->size() <= 10) return true;
        TConsulta q(c);
        q.Param.Tipus = QLatin1Char('D');
        q.Param.Taules << cmb;
        condicionsHistoric(q, classe, control);
        // Keeps the ten highest ids. Index 10 is the eleventh: with ids 40 down to 29 it is 30, so
        // 30 and 29 go and 40 to 31 stay.
        q.Param.Condicions << QStringLiteral("CmbId <= %1").arg(ids->at(10));
        return q.Executar();
    }) == TResultatCanvi::Desat;
}

QStringList IdsComboHistoric(const QString& classe, const QString& control, TConnexioBD* connexio) {
    QStringList r;
    // Padding to six digits makes the text sort below follow the numbers, so 42 becomes "000042"
    // and comes before "000107". A failed read gives an empty list.
    for (int id : idsHistoric(classe, control, connexioDe(connexio)).value_or(QList<int>{}))
        r << QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'));
    r.sort();
    return r;
}

void DadesLlistaDesplegable(int modul, QString& taula, QString& clau, QString& text) {
    // Cleared first, so that each early return leaves all three empty and a caller can test the
    // table name.
    taula.clear();
    clau.clear();
    text.clear();
    const TMemoriaMetadades* m = marc().memoria.get();
    if (!m) return;
    const QString nom = m->taulesModuls.TaulaModul(modul);
    if (nom.isEmpty()) return;
    const TTau* tau = TauPerNom(nom);
    if (!tau) return;
    taula = tau->TauNom;
    clau = tau->TauCla;
    text = tau->TauColAct;
    // The text column falls back to the record name column and then to the key, so a described
    // table with a key always has something to show.
    if (text.isEmpty()) text = tau->TauRegNom;
    if (text.isEmpty()) text = clau;
}
