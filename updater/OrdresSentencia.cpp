/*
 * Turns single script lines into database statements and reports a failure as one log entry per
 * line. ExecutarSentencia chooses by the line's first word and hands the parts to ExecutarDelete,
 * ExecutarUpdate, InserirFila or ExecutarText, which only answer true or false. Where a query
 * object is built for script values, AfegirValor binds each one and gives the SQL text that stands
 * for it. Inside a batch InserirFila can instead use the prepared statements held by the TImpExp,
 * and it sends the rows waiting there before it falls back to a query object. The connection and
 * the script's folder come from the shared Entorn().
 */
#include "updater/OrdresSentencia.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/EntornPrograma.h"
#include "updater/ComunsOmbrelix.h"
#include "updater/EsquemaMySql.h"
#include "updater/Entorn.h"
#include "updater/IdentityInsert.h"
#include "updater/ImpExp.h"
#include "updater/SentenciesPreparades.h"
#include "updater/ValorsScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ombrelix {

namespace {

// Only the "@" is dropped to get the file name, so "@stream_12" reads the file "stream_12".
const QString kStream = QStringLiteral("@stream_");

TConnexioBD* Connexio() { return Entorn().connexio; }

QString Num(qint64 n) { return QString::number(n); }

QString Error(int text, const QString& linia) { return TextLiteralNucli(text) + QStringLiteral(": ") + linia; }

// Before a write with explicit ids on SQL Server.
void PermetreIdentitat(const QString& taula) {
    // SQL Server refuses an explicit value in an identity column until IDENTITY_INSERT is on for
    // that table, so this has to run before the INSERT does.
    if (Connexio() && Connexio()->tipus() == BD_SQLSERVER && Entorn().identitat)
        Entorn().identitat->ActivarTaula(taula);
}

// The condition without blanks and ";" at its end.
QString NetejarCondicio(QString condicio) {
    // "LidId = 7 ; ;" becomes "LidId = 7". A text of nothing but blanks and ";" comes out empty,
    // which the callers take as no condition.
    condicio = condicio.trimmed();
    while (condicio.endsWith(u';')) condicio = condicio.chopped(1).trimmed();
    return condicio;
}

// The bytes of a "@stream_" file of the script's folder: empty when it is not
// there; false for a name that would leave the folder.
bool LlegirStream(const QString& valor, QByteArray& dades) {
    // Cleared first, so a file that cannot be opened leaves empty bytes and the answer is still
    // true; the row then gets an empty value.
    dades.clear();
    const QString nom = valor.mid(1);
    // Both separators are tested whatever the platform, since the name comes from the script and
    // is joined to the folder's path.
    if (nom.contains(u'/') || nom.contains(u'\\') || nom == u"." || nom == u"..") return false;
    QFile fitxer(QDir(Entorn().carpetaNuc).filePath(nom));
    if (fitxer.open(QIODevice::ReadOnly)) dades = fitxer.readAll();
    return true;
}

// Placeholder name of a column.
QString Marcador(const QString& columna) { return QStringLiteral("_") + columna; }

}  // namespace

bool AfegirValor(TConsulta& q, const QString& columna, const QString& valor, const QString& tipus, UsValor us,
                 QString& text) {
    // The same name has to serve for the bound parameter and, after a colon, for the SQL text;
    // otherwise the value would not reach its column.
    const QString nom = Marcador(columna);
    text = u':' + nom;
    // Tests for a null string, not an empty one: an empty value goes on and is bound like the
    // others. For null no parameter is added, since the text holds no placeholder.
    if (valor.isNull()) {
        text = QStringLiteral("NULL");
        return true;
    }
    const bool insercio = us == UsValor::Insercio;
    // The prepared statements classify with this same function, so a column is treated alike on
    // both paths of InserirFila.
    switch (ClassificarValor(tipus, insercio)) {
    case ClasseValor::Enter: q.AfegirParametre(nom, valor, u'I'); break;
    case ClasseValor::Text: q.AfegirParametre(nom, TextSenseEscapes(valor), u'S'); break;
    // TextData turns "2020-01-31 10:20" into "20200131102000"; text in a form it does not know
    // passes unchanged.
    case ClasseValor::Data: q.AfegirParametre(nom, TextData(valor), u'D'); break;
    case ClasseValor::Real: q.AfegirParametre(nom, valor, u'Y'); break;
    case ClasseValor::Binari: {
        QByteArray dades;
        // Only inserted rows load files. In an UPDATE, or in a row of col or lid, a value
        // beginning with "@stream_" goes through FluxDeText like other binary text.
        if (insercio && valor.startsWith(kStream)) {
            if (!LlegirStream(valor, dades)) return false;
        } else {
            dades = FluxDeText(valor);
        }
        q.AfegirParametreBlob(nom, dades);
        break;
    }
    }
    return true;
}

// No values are bound here: the text goes whole into the query, less the closing ";" and the
// blanks at its ends.
bool ExecutarText(const QString& text) {
    TConsulta q(Connexio());
    q.Param.Tipus = u'E';
    q.Param.TextInicial = NetejarCondicio(text);
    return q.Executar();
}

namespace {

// Looks at the type name itself because ClassificarValor tests INT, CHAR and DATE first: a name
// holding both CHAR and BLOB would be classed as text there, yet it counts as binary here.
bool EsBinari(const QString& tipus) {
    return tipus.contains(u"BLOB", Qt::CaseInsensitive) || tipus.contains(u"IMAGE", Qt::CaseInsensitive);
}

// The INSERT lines of a table: its COLSTAU columns typed by the catalogue.
TPlaInsercio PlaInsercio(TImpExp& ie, const QString& taula) {
    TPlaInsercio pla;
    const TColumnesTaula& cataleg = ie.LlegirColumnes(taula);
    pla.columnes = ie.ColumnesInsert(taula);
    // Kept so that InserirFila can compare the number of values with the catalogue without reading
    // it again for each row.
    pla.columnesCataleg = cataleg.size();
    QStringList noms;
    for (const QString& columna : std::as_const(pla.columnes)) {
        const TColumnaCataleg* c = cataleg.Columna(columna);
        // A column the catalogue does not know has an empty type, which is classed as text.
        const QString tipus = c ? c->tipus : QString();
        pla.classes << ClassificarValor(tipus, true);
        const QString nom = columna.toLower();
        // Once set, the flag stays for the whole table. Binary values have no form among the
        // prepared ones, and two columns with the same name, ignoring case, would share one
        // placeholder.
        pla.perConsulta = pla.perConsulta || pla.classes.last() == ClasseValor::Binari || EsBinari(tipus) ||
                          noms.contains(nom);
        noms << nom;
    }
    return pla;
}

// A detstr row of a new module: the module is given to the administrator.
void ModulNou(const QStringList& columnes, const QStringList& valors) {
    // Both columns are looked up by name, as their place depends on the table's column list. One
    // that is missing or not a number stays 0, and then no link is made.
    int strId = 0, strStr = 0;
    for (qsizetype i = 0; i < columnes.size(); ++i) {
        if (columnes[i].compare(QLatin1String("StrId"), Qt::CaseInsensitive) == 0) strId = valors[i].toInt();
        if (columnes[i].compare(QLatin1String("StrStr"), Qt::CaseInsensitive) == 0) strStr = valors[i].toInt();
    }
    if (strId > 0 && strStr > 0) AssignarModulAdministrador(strId);
}

}  // namespace

// With rows being held, true may only mean that the row was accepted: it is written when its group
// is sent, and a database error can show up in a later call.
bool InserirFila(TImpExp& ie, const QString& taula, const QStringList& valors) {
    const bool detstr = taula.compare(QLatin1String("detstr"), Qt::CaseInsensitive) == 0;
    // Inside a batch, rows go on the prepared statements of their shape;
    // rows of INSERT lines are held and sent several at a time.
    TSentenciesPreparades& preparades = ie.preparades();
    if (ie.optimista() && Connexio() && Connexio()->tipus() != BD_SQLSERVER) {
        // The plan is made at the first row of the table and reused, so the lambda does not run
        // for each row.
        const TPlaInsercio& pla = preparades.Pla(taula, [&] { return PlaInsercio(ie, taula); });
        if (!pla.perConsulta) {
            // The catalogue may have more columns than the row has values, but the insert columns
            // must match one to one: 5 in the catalogue, 4 insert columns and 4 values pass; 3
            // values do not.
            if (pla.columnesCataleg < valors.size() || pla.columnes.size() != valors.size() || valors.isEmpty())
                return false;
            // A new module's row is written at once: the administrator's links read it.
            if (!preparades.Afegir(Connexio(), taula, pla, valors, ie.retenirFiles() && !detstr)) return false;
            if (detstr) ModulNou(pla.columnes, valors);
            return true;
        }
        // The rows held go first.
        if (!preparades.Enviar()) return false;
    }
    const TColumnesTaula& cataleg = ie.LlegirColumnes(taula);
    const QStringList columnes = ie.ColumnesInsert(taula);
    if (cataleg.size() < valors.size() || columnes.size() != valors.size() || valors.isEmpty()) return false;
    TConsulta q(Connexio());
    q.Param.Taules = {taula};
    q.Param.Camps = columnes;
    // Valors is filled in the order of Camps, one text per column. A refused file name leaves
    // before anything is sent.
    for (qsizetype i = 0; i < columnes.size(); ++i) {
        const TColumnaCataleg* c = cataleg.Columna(columnes[i]);
        QString text;
        if (!AfegirValor(q, columnes[i], valors[i], c ? c->tipus : QString(), UsValor::Insercio, text)) return false;
        q.Param.Valors << text;
    }
    PermetreIdentitat(taula);
    if (!q.Executar()) return false;
    if (detstr) ModulNou(columnes, valors);
    return true;
}

bool ExecutarDelete(TImpExp& ie, const QString& taula, const QString& condicio) {
    if (taula.isEmpty() || !EsNomSql(taula)) return false;
    const QString cond = NetejarCondicio(condicio);
    // An empty list, not a list with an empty text, is what stands for every row.
    const QStringList condicions = cond.isEmpty() ? QStringList() : QStringList{cond};
    // Without a dettau table there is no telling which tables hold records, so only the table's
    // own rows are deleted.
    if (ie.ExisteixTaula(QStringLiteral("dettau"))) {
        const QString nomTaula = QStringLiteral("TauNom='") + taula + u'\'';
        const int tauReg = ValorEnterTaula(QStringLiteral("dettau"), QStringLiteral("TauReg"), nomTaula);
        const QString clau = ValorTextTaula(QStringLiteral("dettau"), QStringLiteral("TauCla"), nomTaula);
        if (tauReg == 1) {
            // The key's name is read from the database and goes into the SQL as an identifier, so
            // it is checked like a name from the script.
            if (!EsNomSql(clau)) return false;
            // The ids must be gathered before the table's rows go, because afterwards the
            // condition would no longer find them. The inner block ends the reading query before
            // the deletes begin.
            QList<int> ids;
            {
                TConsulta q(Connexio());
                q.Param.Camps = {clau};
                q.Param.Taules = {taula};
                q.Param.Condicions = condicions;
                if (!q.Executar()) return false;
                for (TResultat* r = q.Resultat(); r && !r->Eof(); r->Next())
                    if (r->Valor(0).toInt() > 0) ids << r->Valor(0).toInt();
            }
            for (int id : ids) {
                TConsulta q(Connexio());
                q.Param.Tipus = u'D';
                q.Param.Taules = {QStringLiteral("reg")};
                q.Param.Condicions = {QStringLiteral("RegId = ") + Num(id)};
                if (!q.Executar()) return false;
                q.NovaConsulta();
                q.Param.Tipus = u'D';
                q.Param.Taules = {QStringLiteral("xno")};
                // A link is removed whichever end the record is on, so none is left pointing to a
                // deleted id.
                q.Param.Condicions = {QStringLiteral("XnoOri = ") + Num(id) + QStringLiteral(" OR XnoDst = ") +
                                      Num(id)};
                if (!q.Executar()) return false;
            }
        }
    }
    TConsulta q(Connexio());
    q.Param.Tipus = u'D';
    q.Param.Taules = {taula};
    q.Param.Condicions = condicions;
    return q.Executar();
}

bool ExecutarUpdate(TImpExp& ie, const QString& taula, const QString& assignacions, const QString& condicio) {
    if (taula.isEmpty() || !EsNomSql(taula) || assignacions.trimmed().isEmpty()) return false;
    const TColumnesTaula& cataleg = ie.LlegirColumnes(taula);
    TConsulta q(Connexio());
    q.Param.Taules = {taula};
    const QString cond = NetejarCondicio(condicio);
    // With no condition the UPDATE covers every row of the table.
    if (!cond.isEmpty()) q.Param.Condicions = {cond};
    // Commas inside quotes do not split: "A=1,B='x,y'" gives two assignments.
    for (const QString& assignacio : TallarForaCometes(assignacions, u',')) {
        QString nom, valor, text;
        LlegirAssignacio(assignacio, nom, valor);
        if (!EsNomSql(nom)) return false;
        const TColumnaCataleg* c = cataleg.Columna(nom);
        // With Basic, a NUMBER column is bound as text, not as an integer as it is for inserted
        // rows.
        if (!AfegirValor(q, nom, valor, c ? c->tipus : QString(), UsValor::Basic, text)) return false;
        // Gives "LidOrd=:_LidOrd", or "LidOrd=NULL" for a null value.
        q.Param.Sets << nom + u'=' + text;
    }
    return q.Executar();
}

void ExecutarSentencia(TImpExp& ie, const QString& linia, QString& error) {
    error.clear();
    QStringView paraules[3];
    const int n = TImpExp::PrimeresParaules(linia, paraules, 3);
    const QStringView p1 = n > 0 ? paraules[0] : QStringView();
    // The table is the third word in "DELETE FROM lid" and "INSERT INTO lid", but the second in
    // "UPDATE lid".
    const int posTaula = p1 == u"DELETE" || p1 == u"INSERT" ? 2 : 1;
    const QString taula = posTaula < n ? paraules[posTaula].toString() : QString();
    // The first word is compared with its case. A line that begins with none of the four words
    // does nothing and leaves the error empty.
    if (p1 == u"DELETE") {
        const QStringList totes = TImpExp::Paraules(linia);
        // Words 0 to 3 are DELETE, FROM, the table and WHERE; the condition starts at word 4.
        // "DELETE FROM lid" has three words, so it has no condition and empties the table.
        const QString condicio = totes.size() > 3 ? totes.mid(4).join(u' ') : QString();
        // A WHERE with nothing after it is a mistake, never "every row".
        const bool senseCondicio = totes.size() > 3 &&
                                   totes[3].compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0 &&
                                   NetejarCondicio(condicio).isEmpty();
        if (senseCondicio || !ExecutarDelete(ie, taula, condicio)) error = Error(85, linia);
    } else if (p1 == u"UPDATE") {
        // The text after " SET " up to " WHERE ", and the condition after it;
        // a closing ";" and the line's trailing blanks are not part of them.
        const QString text = NetejarCondicio(linia);
        // In "UPDATE lid SET LidOrd=2 WHERE LidId=7", " SET " is at 10 and " WHERE " at 23: the
        // assignments are the 23 - 10 - 5 = 8 characters from 15, and the condition starts at 23 +
        // 7 = 30. Without " SET " the assignments stay empty and ExecutarUpdate refuses the line.
        const qsizetype set = text.indexOf(QLatin1String(" SET "));
        const qsizetype where = set < 0 ? -1 : text.indexOf(QLatin1String(" WHERE "), set);
        QString assignacions, condicio;
        if (set >= 0) {
            assignacions = where < 0 ? text.mid(set + 5) : text.mid(set + 5, where - set - 5);
            if (where >= 0) condicio = text.mid(where + 7);
        }
        if (!ExecutarUpdate(ie, taula, assignacions, condicio)) error = Error(86, linia);
    } else if (p1 == u"INSERT") {
        // The table's name is checked here because InserirFila does not check it.
        if (!EsNomSql(taula) || !InserirFila(ie, taula, ValorsLinia(linia))) error = Error(87, linia);
    } else if (p1 == u"GRANT") {
        if (!ExecutarText(linia)) error = Error(105, linia);
    }
}

void InserirCol(TImpExp& ie, const QString& linia, QString& error) {
    error.clear();
    const QString taula = QStringLiteral("col");
    const QStringList valors = ValorsLinia(linia);
    const TColumnesTaula& cataleg = ie.LlegirColumnes(taula);
    const QStringList columnes = ie.ColumnesInsert(taula);
    // Stricter than InserirFila: there must be a value for every column of the catalogue, not just
    // for the insert columns.
    bool ok = !valors.isEmpty() && valors.size() == cataleg.size() && valors.size() == columnes.size();
    if (ok) {
        PermetreIdentitat(taula);
        const int id = ie.SeguentColId();
        TConsulta q(Connexio());
        q.Param.Taules = {taula};
        q.Param.Camps = columnes;
        for (qsizetype i = 0; i < columnes.size() && ok; ++i) {
            const TColumnaCataleg* c = cataleg.Columna(columnes[i]);
            QString text;
            // The ColId written in the script is dropped for the fresh id, bound as INT whatever
            // type the catalogue gives.
            if (c && c->nom.compare(QLatin1String("ColId"), Qt::CaseInsensitive) == 0) {
                ok = AfegirValor(q, columnes[i], Num(id), QStringLiteral("INT"), UsValor::Basic, text);
            } else {
                ok = AfegirValor(q, columnes[i], valors[i], c ? c->tipus : QString(), UsValor::Basic, text);
            }
            q.Param.Valors << text;
        }
        ok = ok && q.Executar();
    }
    if (!ok) error = Error(90, linia);
}

void InserirLid(TImpExp& ie, const QString& linia, QString& error) {
    error.clear();
    const QString taula = QStringLiteral("lid");
    const int posLis = ie.PosicioColumna(taula, QStringLiteral("LidLis"));
    if (posLis < 0) {
        // The fault lies in the table and not in the line, so the entry carries a second text
        // instead of the line.
        error = TextLiteralNucli(90) + QStringLiteral(": ") + TextLiteralNucli(104);
        return;
    }
    const QStringList valors = ValorsLinia(linia);
    bool lisNumero = false;
    // A row too short to reach LidLis gives a null text here, which is no number, so the line
    // fails further down.
    const int llista = valors.value(posLis).trimmed().toInt(&lisNumero);
    const QString lisMod = lisNumero ? ValorTextTaula(QStringLiteral("detlis"), QStringLiteral("LisMod"),
                                                      QStringLiteral("LisLis=") + Num(llista))
                                     : QString();
    // Rows of a list with mode "D" keep the id and order written in the script and follow the path
    // of ordinary INSERT lines.
    if (lisMod == u"D") {
        if (!InserirFila(ie, taula, valors)) error = Error(87, linia);
        return;
    }
    const TColumnesTaula& cataleg = ie.LlegirColumnes(taula);
    const QStringList columnes = ie.ColumnesInsert(taula);
    bool ok = lisNumero && !valors.isEmpty() && valors.size() == cataleg.size() && valors.size() == columnes.size();
    if (ok) {
        TConsulta q(Connexio());
        q.Param.Taules = {taula};
        q.Param.Camps = columnes;
        for (qsizetype i = 0; i < columnes.size() && ok; ++i) {
            const TColumnaCataleg* c = cataleg.Columna(columnes[i]);
            const QString nom = c ? c->nom.toUpper() : QString();
            QString valor = valors[i];
            QString tipus = c ? c->tipus : QString();
            if (nom == u"LIDID") {
                bool numero = false;
                int id = valor.trimmed().toInt(&numero);
                if (!numero) id = -1;
                // For list 5000 the ids run from 5001 to 5999. If the script's 5003 is taken and
                // the largest is 5007, the row gets 5008. A free id outside the range, such as
                // 6000, is not renumbered: the line fails. So does text that is no number, through
                // -1.
                if (ExisteixLidId(id)) id = SeguentLidId(llista);
                // An element id stays inside its list's range.
                ok = id > llista && id < llista + 1000;
                valor = Num(id);
                tipus = QStringLiteral("INT");
            } else if (nom == u"LIDORD") {
                // The script's own order is ignored: the row goes to the end of its list.
                valor = Num(SeguentLidOrd(llista));
                tipus = QStringLiteral("INT");
            }
            QString text;
            // Testing ok first keeps a failed range check from being overwritten by a value that
            // binds well.
            ok = ok && AfegirValor(q, columnes[i], valor, tipus, UsValor::Basic, text);
            q.Param.Valors << text;
        }
        PermetreIdentitat(taula);
        ok = ok && q.Executar();
    }
    if (!ok) error = Error(90, linia);
}

int SeguentLidId(int llista) {
    const qint64 maxim =
        MaxCamp(QStringLiteral("lid"), QStringLiteral("LidId"), QStringLiteral("LidLis=") + Num(llista));
    // The list id + 1 is the floor, so an empty list 5000 starts at 5001. A largest id of 5999
    // gives 6000, outside the range, and the answer is -1.
    const qint64 candidat = std::max<qint64>(maxim + 1, llista + 1);
    return candidat < qint64(llista) + 1000 ? int(candidat) : -1;
}

int SeguentLidOrd(int llista) {
    // A largest order below 0 counts as 0, so numbering starts at 1.
    return int(
        std::max<qint64>(
            MaxCamp(QStringLiteral("lid"), QStringLiteral("LidOrd"), QStringLiteral("LidLis=") + Num(llista)), 0) +
        1);
}

// Searches the whole table, not one list, so an id used by another list counts as taken. The value
// is read as text so that an id of 0 is told apart from no row.
bool ExisteixLidId(int id) {
    return !ValorTextTaula(QStringLiteral("lid"), QStringLiteral("LidId"), QStringLiteral("LidId=") + Num(id))
                .isEmpty();
}

bool CarregarIcona(TImpExp& ie, const QString& fitxer, const QString& taula, const QString& columna,
                   const QString& condicio, QString& error) {
    (void)ie;
    error.clear();
    // The line is put together again from its parts only for the log entry.
    const QString linia = QStringList{QStringLiteral("ICONA"), fitxer, taula, columna, condicio}.join(u' ');
    // The icon is a file of the program's own folder, never one elsewhere.
    const bool nomPla = !fitxer.isEmpty() && QFileInfo(fitxer).fileName() == fitxer && fitxer != u"." &&
                        fitxer != u".." && !fitxer.contains(u'\\');
    QFile f(QDir(CarpetaPrograma()).filePath(fitxer));
    // The file is opened last, once the names and the condition have passed, so a refused name is
    // never opened.
    if (!nomPla || !EsNomSql(taula) || !EsNomSql(columna) || condicio.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        error = Error(90, linia);
        return false;
    }
    TConsulta q(Connexio());
    q.Param.Taules = {taula};
    // The placeholder has a fixed name, whatever the column; it must match the one given to
    // AfegirParametreBlob.
    q.Param.Sets = {columna + QStringLiteral("=:_StrIco")};
    q.Param.Condicions = {NetejarCondicio(condicio)};
    q.AfegirParametreBlob(QStringLiteral("_StrIco"), f.readAll());
    if (q.Executar()) return true;
    error = Error(90, linia);
    return false;
}

}  // namespace ombrelix
