/*
 * Orders, edits, deletes, imports and exports the elements of value lists, kept in the tables lid
 * (elements), lisdep (dependencies between elements) and detlis (the lists' defaults). Most writes
 * run in ferTransaccio and end as stored, not stored or uncertain. For the uncertain case they
 * hand over a read-back that asks the tables what stands, reads the list again and tells the
 * window. After a stored change the memory copies and the controls showing the list are brought in
 * line, except by DesarOrdreElementsLlista and DesarOrdreElements, which leave that to their
 * caller. ValidarElementLlista belongs before DesarElementLlista, which does not repeat its
 * checks.
 */
#include "records/OperacionsLlista.h"

#include "common/Codificacio.h"
#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/PatroLike.h"
#include "common/RenderSQL.h"
#include "controls/ControlsLlista.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DescriptorsTaula.h"
#include "data/ElementsLlista.h"
#include "data/ElementsLlistes.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "data/Transaccio.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace {

const QString lid = QStringLiteral("lid");
const QString lisdep = QStringLiteral("lisdep");

// An empty list would give "IN ()", which standard SQL rejects, so callers test for an empty list
// before they build the condition.
QString idsText(const QList<int>& ids) {
    QStringList t;
    for (int id : ids) t << QString::number(id);
    return t.join(QLatin1Char(','));
}

bool executar(TConsulta& q) { return q.Executar(); }

// One integer of a one-row read in the change; nullopt on failure.
std::optional<int> enter(TConnexioBD* c, const QString& expr, const QString& condicio, const QString& taula = lid) {
    TConsulta q(c);
    q.Param.Camps << expr + QStringLiteral(" Valor");
    q.Param.Taules << taula;
    q.Param.Condicions << condicio;
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    // No row counts as 0, while a failed read is nullopt, so callers can tell "none" from
    // "unknown" and stop the change in the second case.
    return q.Resultat()->Eof() ? 0 : q.Resultat()->Enter(QStringLiteral("Valor"));
}

struct FilaNom {
    int id;
    QString nom;  // LidNom, or the literal's text when LidNom is empty
    QString alt;
    // 1 for a system element: its code is reserved against other elements of the list, and
    // EsborrarElementsLlista passes it over.
    int mod;
};

// Reads the table, not the cache, so that duplicate checks see what is stored now. The extra
// condition goes into the SQL as it stands and must be built from numbers or fixed text.
std::optional<QList<FilaNom>> filesLlista(TConnexioBD* c, int llista, const QString& extra = {}) {
    TConsulta q(c);
    q.Param.Camps << QStringLiteral("LidId") << QStringLiteral("LidNom") << QStringLiteral("LidLit")
                  << QStringLiteral("LidAlt") << QStringLiteral("LidMod");
    q.Param.Taules << lid;
    q.Param.Condicions << QStringLiteral("LidLis = %1").arg(llista);
    if (!extra.isEmpty()) q.Param.Condicions << extra;
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    QList<FilaNom> r;
    for (TResultat* f = q.Resultat(); !f->Eof(); f->Next()) {
        QString nom = f->Text(QStringLiteral("LidNom"));
        // An element that keeps a literal is stored with an empty name; using the literal's text
        // lets duplicates be compared by what the user sees.
        if (nom.isEmpty()) nom = TextLiteral(f->Enter(QStringLiteral("LidLit")));
        r.append({f->Enter(QStringLiteral("LidId")), nom, f->Text(QStringLiteral("LidAlt")),
                  f->Enter(QStringLiteral("LidMod"))});
    }
    return r;
}

// The key two elements may not share. Case is ignored, and in list 3003000 the code is part of the
// key: "Nord" with code "A" gives "nord#a", so the same name may return with another code.
QString clauNom(int llista, const QString& nom, const QString& alt) {
    return (llista == 3003000 ? nom + QLatin1Char('#') + alt : nom).toCaseFolded();
}

// Needs an id the caller has already obtained inside the same change. A literal other than 0 goes
// with an empty name.
bool inserirElement(TConnexioBD* c, int id, int llista, int ordre, const QString& nom, int literal, const QString& alt,
                    int acc, int mod) {
    TConsulta q(c);
    q.Param.Tipus = QLatin1Char('I');
    q.Param.Taules << lid;
    q.Param.Camps << QStringLiteral("LidId") << QStringLiteral("LidLis") << QStringLiteral("LidOrd")
                  << QStringLiteral("LidNom") << QStringLiteral("LidLit") << QStringLiteral("LidAlt")
                  << QStringLiteral("LidAcc") << QStringLiteral("LidMod");
    q.Param.Valors << QString::number(id) << QString::number(llista) << QString::number(ordre)
                   << QStringLiteral(":_LidNom") << QString::number(literal) << QStringLiteral(":_LidAlt")
                   << QString::number(acc) << QString::number(mod);
    // Name and code are free text typed by users or read from a file, so they are bound as
    // parameters; quotes in them cannot break the statement.
    q.AfegirParametre(QStringLiteral("_LidNom"), nom, QLatin1Char('S'));
    q.AfegirParametre(QStringLiteral("_LidAlt"), alt, QLatin1Char('S'));
    return q.Executar();
}

// The ids the list's cache entry holds (none when it is not loaded).
QList<int> idsCache(int llista) {
    // Callers that go on to change the cache must ask for this first, because the old ids cannot
    // be read from it afterwards.
    QList<int> ids;
    if (const TElementsLlista* e = entradaLlista(llista))
        for (const TElementsLlista::Element& el : e->elements) ids << el.elem.id;
    return ids;
}

// User texts of the import and export.
constexpr int LitLiniaNoImportada = 700350, LitLlistaIllegible = 700351, LitLiniaNoAnsi = 700352,
              LitFitxerIllegible = 700353, LitLogNoEscrit = 700354, LitFitxerNoEscrit = 700355,
              LitElementNoExportable = 700356, LitImportacioNoDesada = 700358;

// Characters outside Windows-1252 are lost in the Latin-1 fallback. That is acceptable for the
// import log it serves; the export refuses such text instead.
QByteArray ansi(const QString& text) {
    QByteArray b;
    if (AWindows1252(text, b)) return b;
    return text.toLatin1();
}

}  // namespace

// ---- Manager ----------------------------------------------------------------------

bool RellegirLlista(int llista, bool dependencies) {
    // Taken before the unload, since the controls' refresh needs the ids the list had until now.
    const QList<int> abans = idsCache(llista);
    descarregarLlista(llista);
    const bool llegida = recarregarLlista(llista) >= 0;
    if (dependencies && marc().connexio && marc().llistesDesp)
        CarregarLlistesDesp(*marc().connexio, *marc().llistesDesp);
    // After a failed read the controls keep what they show rather than being refreshed from a list
    // that is not loaded.
    if (llegida) RefrescarControlsLlista(llista, abans);
    return llegida;
}

namespace {

// The read-back of a change of the list: whether it stands (desat, nullopt
// when that cannot be read), the list read again, then the window's own.
TRelectura relecturaLlista(int llista, bool dependencies, std::function<std::optional<bool>()> desat,
                           std::function<void(bool desat)> rellegit, const QString& noDesat,
                           const std::shared_ptr<const TEdicionsRelectura>& edicions) {
    // Everything is captured by value, because the read-back can run after the function that made
    // the change has returned.
    TRelectura r(
        [llista, dependencies, desat, rellegit] {
            const std::optional<bool> fet = desat();
            // The window's callback comes last, when the cache already holds the stored list. If
            // either read fails the outcome stays uncertain and the window is not told anything.
            if (!fet || !RellegirLlista(llista, dependencies)) return TResultatCanvi::Incert;
            if (rellegit) rellegit(*fet);
            return *fet ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
        },
        noDesat);
    return TEdicionsRelectura::AmbEdicions(r, edicions);
}

// Whether every element of the list holds the order written; nullopt when
// it cannot be read.
std::optional<bool> ordreDesat(int llista, const QHash<int, int>& ordres) {
    // The connection is asked for when the read-back runs, not remembered from the change.
    TConsulta q(marc().connexio.get());
    q.Param.Camps << QStringLiteral("LidId") << QStringLiteral("LidOrd");
    q.Param.Taules << lid;
    q.Param.Condicions << QStringLiteral("LidLis = %1").arg(llista);
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    for (TResultat* f = q.Resultat(); !f->Eof(); f->Next()) {
        const int id = f->Enter(QStringLiteral("LidId"));
        // An element added by somebody else is not in ordres and does not count against the
        // change; one deleted meanwhile has no row to compare.
        if (ordres.contains(id) && ordres.value(id) != f->Enter(QStringLiteral("LidOrd"))) return false;
    }
    return true;
}

}  // namespace

// Reads the stored order inside the change, merges the shown rows into it and numbers the whole
// list again from 1. The caller's ordres is filled on a confirmed write and otherwise left alone.
TResultatCanvi DesarOrdreElementsLlista(int llista, const QList<int>& mostrats, QHash<int, int>* ordres,
                                        std::function<void(bool desat)> rellegit, const QString& noDesat,
                                        std::shared_ptr<const TEdicionsRelectura> edicions) {
    TConnexioBD* c = marc().connexio.get();
    QHash<int, int> nous;
    const TResultatCanvi r = ferTransaccio(
        c, false,
        [&] {
            // Cleared on entry so that a repeated run of the change would start from nothing.
            nous.clear();
            const auto llegits = IdsElementsPerOrdre(llista, c);
            if (!llegits) return false;
            QList<int> tots = *llegits;
            // The shown rows take, in their new order, the places the shown
            // rows held among the hidden ones.
            const QSet<int> setMostrats(mostrats.begin(), mostrats.end());
            qsizetype seguent = 0;
            // Hidden rows keep their places. With 10, 20, 30, 40 stored, 20 hidden and the shown
            // rows now 40, 10, 30, the result is 40, 20, 10, 30. The loop overwrites ids in place,
            // which works because each position is tested before it is replaced.
            for (int& id : tots)
                if (setMostrats.contains(id)) id = mostrats.value(seguent++);
            // Appending what is left keeps the shown order even when an id was not found: with 10,
            // 20 stored and 99, 10, 20 shown, the places take 99 and 10, and 20 follows.
            for (qsizetype i = seguent; i < mostrats.size(); ++i) tots << mostrats[i];  // not in the list (any more)
            for (qsizetype i = 0; i < tots.size(); ++i) {
                if (!ferUpdate(lid, QStringLiteral("LidOrd = %1").arg(i + 1), QStringLiteral("LidId = %1").arg(tots[i])))
                    return false;
                nous.insert(tots[i], int(i + 1));
            }
            // Registered before the COMMIT, because once its reply is lost it is too late. The
            // order is copied in, as this function's own variables may be gone by then.
            RellegirSiIncert(c, relecturaLlista(
                                    llista, false, [llista, nous] { return ordreDesat(llista, nous); }, rellegit,
                                    noDesat, edicions));
            return true;
        });
    if (r == TResultatCanvi::Desat && ordres) *ordres = nous;
    return r;
}

// Numbers exactly the given ids from 1 and looks at no others, so rows left out of ids could end
// up sharing a place with them. It registers no read-back, so an uncertain outcome goes to the
// caller as it is.
TResultatCanvi DesarOrdreElements(const QList<int>& ids) {
    return ferTransaccio(marc().connexio.get(), false, [&] {
        for (int i = 0; i < ids.size(); ++i)
            if (!ferUpdate(lid, QStringLiteral("LidOrd = %1").arg(i + 1), QStringLiteral("LidId = %1").arg(ids[i])))
                return false;
        return true;
    });
}

// Writes the list's default in detlis and then in the definitions held in memory. The read-back is
// passed to ferTransaccio directly, since it needs nothing computed inside the change.
TResultatCanvi DesarElementPerDefecte(int llista, int element, std::function<void(int desat)> rellegit,
                                      const QString& noDesat, std::shared_ptr<const TEdicionsRelectura> edicions) {
    // Should the COMMIT get no reply: the stored default, read back.
    TRelectura relectura(
        [llista, element, rellegit] {
            const auto desat = enter(marc().connexio.get(), QStringLiteral("MAX(LisDef)"),
                                     QStringLiteral("LisLis = %1").arg(llista), QStringLiteral("detlis"));
            if (!desat) return TResultatCanvi::Incert;
            // Memory takes whatever is found stored, even when it is not the element asked for, so
            // that it agrees with the table in both outcomes.
            if (marc().llistesDesp) marc().llistesDesp->CanviarValor(llista, QStringLiteral("LisDef"), *desat);
            if (rellegit) rellegit(*desat);
            return *desat == element ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
        },
        noDesat);
    TEdicionsRelectura::AmbEdicions(relectura, edicions);
    // A change of its own: a connection the server cut meanwhile is opened
    // again before the write, instead of failing it.
    const TResultatCanvi r = ferTransaccio(
        marc().connexio.get(), false,
        [&] {
            return ferUpdate(QStringLiteral("detlis"), QStringLiteral("LisDef = %1").arg(element),
                             QStringLiteral("LisLis = %1").arg(llista));
        },
        {}, relectura);
    // On an uncertain outcome memory is left alone here; the read-back above sets it once the
    // stored value is known.
    if (r == TResultatCanvi::Desat && marc().llistesDesp)
        marc().llistesDesp->CanviarValor(llista, QStringLiteral("LisDef"), element);
    return r;
}

// Deletes those of the ids that are not system elements and, when codi is given, that carry that
// code. The others are skipped without an error, so callers must look at esborrats to know what
// went. The places of the remaining elements are not closed up.
TResultatCanvi EsborrarElementsLlista(int llista, const QList<int>& ids, const QString& codi, QList<int>* esborrats,
                                      std::function<void(bool desat)> rellegit, const QString& noDesat,
                                      std::shared_ptr<const TEdicionsRelectura> edicions) {
    if (esborrats) esborrats->clear();
    if (ids.isEmpty()) return TResultatCanvi::Desat;
    TConnexioBD* c = marc().connexio.get();
    QList<int> fets;
    const TResultatCanvi r = ferTransaccio(
        c, false,
        [&] {
            fets.clear();
            TConsulta q(c);
            q.Param.Camps << QStringLiteral("LidId");
            q.Param.Taules << lid;
            // The ids are read first because the same set is needed for the two deletes, the
            // read-back and the answer. A NULL LidMod does not satisfy "<> 1" in SQL, so such a
            // row is kept.
            q.Param.Condicions << QStringLiteral("LidMod <> 1") << QStringLiteral("LidId IN (%1)").arg(idsText(ids));
            if (!codi.isEmpty()) {
                q.Param.Condicions << QStringLiteral("LidAlt = :_LidAlt");
                q.AfegirParametre(QStringLiteral("_LidAlt"), codi, QLatin1Char('S'));
            }
            if (!q.Executar() || !q.Resultat()) return false;
            for (TResultat* f = q.Resultat(); !f->Eof(); f->Next()) fets << f->Enter(QStringLiteral("LidId"));
            // Nothing qualifies: the change ends well with nothing deleted, and an empty id list
            // never reaches the SQL below.
            if (fets.isEmpty()) return true;
            const QString llistaIds = idsText(fets);
            // Stored when none of them is left.
            RellegirSiIncert(c, relecturaLlista(
                                    llista, true,
                                    [llistaIds]() -> std::optional<bool> {
                                        const auto queden = enter(marc().connexio.get(), QStringLiteral("COUNT(*)"),
                                                                  QStringLiteral("LidId IN (%1)").arg(llistaIds));
                                        if (!queden) return std::nullopt;
                                        return *queden == 0;
                                    },
                                    rellegit, noDesat, edicions));
            // An element can stand on either side of a dependency, as LisDepEl2 or as LisDepEle.
            // Both kinds of row go in the same change, or they would be left pointing at elements
            // that no longer exist.
            return ferDelete(lid, QStringLiteral("LidId IN (%1)").arg(llistaIds), c) &&
                   ferDelete(lisdep,
                             QStringLiteral("(LisDepLi2 = %1 AND LisDepEl2 IN (%2)) OR (LisDepLis = %1 AND "
                                            "LisDepEle IN (%2))")
                                 .arg(llista)
                                 .arg(llistaIds),
                             c);
        });
    if (r != TResultatCanvi::Desat) return r;
    // The dependencies are read again too, because rows of lisdep went with the elements.
    if (!fets.isEmpty()) RellegirLlista(llista, true);
    if (esborrats) *esborrats = fets;
    return r;
}

TCondicio CondicioCercaAlt(const QString& text) {
    // An empty search gives an empty condition instead of a pattern that matches anything.
    if (text.isEmpty()) return {};
    const TConnexioBD* c = TConsulta::connexioPerDefecte();
    // The form of LIKE and its pattern depend on the database type; without a default connection
    // the SQLite form is used.
    const int tipus = c ? c->tipus() : int(BD_SQLITE);
    return TCondicio(CondicioLike(tipus, QStringLiteral("LidAlt"), QStringLiteral(":_CercaAlt")),
                     {{QStringLiteral(":_CercaAlt"), PatroConte(tipus, text)}});
}

// ---- Text files -------------------------------------------------------------------

TLiniaElement PartirLiniaElement(const QString& linia) {
    // Cuts everything up to and including the space character, so control characters go as well,
    // while a no-break space stays, which QString's trimmed would remove.
    auto retallar = [](const QString& s) {
        qsizetype a = 0, b = s.size();
        while (a < b && s.at(a) <= QLatin1Char(' ')) ++a;
        while (b > a && s.at(b - 1) <= QLatin1Char(' ')) --b;
        return s.mid(a, b - a);
    };
    QStringList peces;
    // Empty pieces are skipped, so repeated tabs count as one: "Nord", two tabs, "N1" gives name
    // "Nord" and code "N1". The first piece with text is the name, even if tabs come before it.
    for (const QString& p : retallar(linia).split(QLatin1Char('\t'))) {
        const QString t = retallar(p);
        if (!t.isEmpty()) peces << t;
    }
    TLiniaElement r;
    // Cut here, before the import's duplicate checks, so two long names that agree in their first
    // 80 characters count as the same. Pieces after the second are ignored.
    if (!peces.isEmpty()) r.nom = peces.at(0).left(80);
    if (peces.size() > 1) r.alternatiu = peces.at(1).left(30);
    return r;
}

// Accepts CR, LF and CR LF as line ends. Empty lines inside the data are kept, so that an index
// plus 1 is the line's number in the file, as the error messages use it.
QList<QByteArray> LiniesBytes(const QByteArray& dades) {
    QList<QByteArray> linies;
    qsizetype inici = 0;
    for (qsizetype i = 0; i < dades.size(); ++i) {
        const char ch = dades.at(i);
        if (ch != '\r' && ch != '\n') continue;
        linies << dades.mid(inici, i - inici);
        // Steps over the LF of a CR LF pair; counted on its own it would add an empty line and
        // shift the numbers after it.
        if (ch == '\r' && i + 1 < dades.size() && dades.at(i + 1) == '\n') ++i;
        inici = i + 1;
    }
    // Adds a last line without a line end. Data that does end in one gets no extra empty line.
    if (inici < dades.size()) linies << dades.mid(inici);
    return linies;
}

std::optional<QString> DescodificarLiniaAnsi(const QByteArray& linia) {
    bool alta = false;
    for (char ch : linia) {
        const auto b = static_cast<unsigned char>(ch);
        // A zero byte does not belong in a text line, and the other five have no character
        // assigned in Windows-1252.
        if (b == 0 || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) return std::nullopt;
        alta = alta || b >= 0x80;
    }
    // Bytes below 0x80 mean the same in both encodings, so only a line with higher ones needs the
    // test. A UTF-8 "é" is the two bytes C3 A9, which would otherwise be stored as two wrong
    // characters.
    if (alta) {
        bool esUtf8 = false;
        DescodificarText(linia, &esUtf8);
        if (esUtf8) return std::nullopt;
    }
    return DesdeWindows1252(linia);
}

namespace {

// Should the COMMIT of an import get no reply: whether its rows stand, the
// list read again, and the import's outcome as read back (escrit: as it
// would be stored).
TRelectura relecturaImportacio(int llista, TResultatImportacio escrit, QList<int> nousIds,
                               std::function<void(const TResultatImportacio&)> rellegit,
                               const std::shared_ptr<const TEdicionsRelectura>& edicions) {
    TRelectura r([llista, escrit, nousIds, rellegit] {
        // An import that inserted nothing has no rows to look for: the count is taken as 0, equals
        // the number of ids and passes as stored.
        const auto hiSon = nousIds.isEmpty() ? std::optional<int>(0)
                                             : enter(marc().connexio.get(), QStringLiteral("COUNT(*)"),
                                                     QStringLiteral("LidLis = %1 AND LidId IN (%2)")
                                                         .arg(llista)
                                                         .arg(idsText(nousIds)));
        if (!hiSon || !RellegirLlista(llista)) return TResultatCanvi::Incert;
        TResultatImportacio llegit = escrit;
        // The rows were written in one transaction, so finding all of them means the COMMIT took
        // effect; any other count is treated as not stored.
        if (*hiSon == nousIds.size()) {
            llegit.resultat = TResultatCanvi::Desat;
        } else {
            llegit.resultat = TResultatCanvi::NoDesat;
            // The counts and the log describe rows that are not there, so they are withdrawn
            // before the window sees the outcome.
            llegit.inserits = 0;
            llegit.log.clear();
            llegit.error = TextLiteral(LitImportacioNoDesada);
        }
        // The window shows what is stored; found not stored, the user hears
        // that nothing was imported.
        if (rellegit) rellegit(llegit);
        return llegit.resultat;
    }, TextLiteral(LitImportacioNoDesada));
    return TEdicionsRelectura::AmbEdicions(r, edicions);
}

}  // namespace

// Decodes all the lines, then inserts the accepted ones in a single change: a refused line is
// logged and skipped, while a database failure undoes the whole import. The cache is not reloaded
// here; ImportarFitxerElements does that, or the read-back.
TResultatImportacio ImportarElementsLlista(int llista, const QByteArray& dades, TConnexioBD* connexio,
                                           std::function<void(const TResultatImportacio&)> rellegit,
                                           std::shared_ptr<const TEdicionsRelectura> edicions) {
    TResultatImportacio r;
    const QList<QByteArray> bytes = LiniesBytes(dades);
    QStringList linies;
    // Done before the transaction begins, so one unreadable line stops the import with its number
    // and nothing written.
    for (int i = 0; i < bytes.size(); ++i) {
        const auto t = DescodificarLiniaAnsi(bytes[i]);
        if (!t) {
            r.linia = i + 1;
            r.error = TextLiteral(LitLiniaNoAnsi).arg(i + 1);
            return r;
        }
        linies << *t;
    }
    TConnexioBD* c = connexioDe(connexio);
    QStringList log;
    int refusats = 0;
    // A log entry is the reason, the element on an indented line and a blank line. The number
    // counts refusals, not lines of the file.
    auto refusar = [&](int literal, const QString& segona) {
        ++refusats;
        log << QStringLiteral("%1 : %2").arg(refusats).arg(TextLiteral(literal)) << QStringLiteral("      - ") + segona
            << QString();
    };
    // How far the change went: -1 not begun, 0 reading the list, then the
    // line being imported; the rows it inserted.
    int etapa = -1;
    QList<int> nousIds;
    // The changes that take new element ids pass true here, and those that take none pass false.
    r.resultat = ferTransaccio(
        c, true,
        [&] {
            etapa = 0;
            const auto existents = filesLlista(c, llista);
            const auto maxOrd = enter(c, QStringLiteral("MAX(LidOrd)"), QStringLiteral("LidLis = %1").arg(llista));
            if (!existents || !maxOrd) return false;
            // Both sets are keyed without case. The names also gain each imported line below, so a
            // name repeated within the file is refused the second time; of the codes, those of
            // system elements alone are reserved.
            QSet<QString> noms;
            QSet<QString> codisFixos;
            for (const FilaNom& f : *existents) {
                noms.insert(clauNom(llista, f.nom, f.alt));
                if (f.mod == 1) codisFixos.insert(f.alt.toCaseFolded());
            }
            // New elements go after the last one. The place advances with an insert, so refused
            // lines leave no gap.
            int ordre = *maxOrd + 1;
            // The first id from the list's numbering; the next ones follow
            // its rule here (the numbering turn is held, nobody else writes
            // ids): one more within the list's range, then one below the
            // smallest negative id of the table.
            int id = 0;
            int minNegatiu = 0;
            // For list 3003000, a first id of 3003998 is followed by 3003999, the last of the
            // range. Then, if the smallest negative id in the table is -12, come -13 and -14; with
            // no negative id they start at -1.
            auto seguentId = [&]() -> std::optional<int> {
                if (id == 0) {
                    id = NouIdElementLlista(llista, c);
                    const auto minim = enter(c, QStringLiteral("MIN(LidId)"), QStringLiteral("LidId < 0"));
                    if (!minim) return std::nullopt;
                    minNegatiu = *minim;
                } else if (id > 0 && id - llista < 999) {
                    ++id;
                } else {
                    id = minNegatiu < 0 ? minNegatiu - 1 : -1;
                }
                // Also covers a first id that was already negative, so that the next one goes
                // below it.
                if (id < 0) minNegatiu = std::min(minNegatiu, id);
                return id;
            };
            for (int i = 0; i < linies.size(); ++i) {
                etapa = i + 1;
                const TLiniaElement e = PartirLiniaElement(linies[i]);
                // Lines without text are passed over and are not logged as refusals.
                if (e.nom.isEmpty()) continue;
                if (noms.contains(clauNom(llista, e.nom, e.alternatiu))) {
                    refusar(23037, e.nom);
                    continue;
                }
                if (!e.alternatiu.isEmpty() && codisFixos.contains(e.alternatiu.toCaseFolded())) {
                    refusar(28369, e.nom + QStringLiteral("\t(") + e.alternatiu + QLatin1Char(')'));
                    continue;
                }
                const auto nouId = seguentId();
                // Returning false gives up the whole change, including the lines already inserted;
                // etapa still holds this line's number for the message.
                if (!nouId || !inserirElement(c, *nouId, llista, ordre++, e.nom, 0, e.alternatiu, 0, 0)) return false;
                noms.insert(clauNom(llista, e.nom, e.alternatiu));
                nousIds << *nouId;
                ++r.inserits;
            }
            // One past the last line, so a failure from here on is not blamed on a line.
            etapa = int(linies.size()) + 1;
            if (refusats > 0) r.log = ansi(log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
            // The read-back receives a copy of r, so the log and the count must be complete before
            // this call.
            RellegirSiIncert(c, relecturaImportacio(llista, r, nousIds, rellegit, edicions));
            return true;
        });
    switch (r.resultat) {
    case TResultatCanvi::Desat:
        break;
    case TResultatCanvi::NoDesat:
        r.inserits = 0;
        r.log.clear();
        // With 10 lines, stages 1 to 10 name the line that failed. Stage 0 means the list could
        // not be read, and -1 or 11 give the general message.
        r.linia = etapa > 0 && etapa <= linies.size() ? etapa : 0;
        r.error = etapa == 0 ? TextLiteral(LitLlistaIllegible)
                  : r.linia > 0 ? TextLiteral(LitLiniaNoImportada).arg(r.linia)
                                : TextLiteral(LitImportacioNoDesada);
        break;
    case TResultatCanvi::Incert:
        // The count and the log stay as they would be if stored; the final word comes through
        // rellegit.
        break;
    }
    return r;
}

namespace {

// A stored import's log written beside the file; the error told when it
// cannot be.
void escriureLog(TResultatImportacio& r, const QString& fitxer) {
    // The log stands beside the file with ".log" added: "llista.txt" gives "llista.txt.log".
    // Failing to write it sets the error text but leaves the result as stored, because the
    // elements are in the table.
    if (r.resultat != TResultatCanvi::Desat || r.log.isEmpty()) return;
    QSaveFile log(fitxer + QStringLiteral(".log"));
    if (!log.open(QIODevice::WriteOnly) || log.write(r.log) != r.log.size() || !log.commit())
        r.error = TextLiteral(LitLogNoEscrit).arg(fitxer);
}

}  // namespace

TResultatImportacio ImportarFitxerElements(int llista, const QString& fitxer,
                                           std::function<void(const TResultatImportacio&)> rellegit,
                                           std::shared_ptr<const TEdicionsRelectura> edicions) {
    TResultatImportacio r;
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = TextLiteral(LitFitxerIllegible).arg(fitxer);
        return r;
    }
    const QByteArray dades = f.readAll();
    f.close();
    // A file without lines counts as imported, with no transaction and no reading of the list.
    if (LiniesBytes(dades).isEmpty()) {
        r.resultat = TResultatCanvi::Desat;
        return r;
    }
    // The callback wraps the window's so that a late confirmation also writes the log, before the
    // window is told. The file name is copied in because the caller's may be gone by then.
    r = ImportarElementsLlista(llista, dades, nullptr, [fitxer, rellegit](const TResultatImportacio& llegit) {
        TResultatImportacio acabat = llegit;
        escriureLog(acabat, fitxer);
        if (rellegit) rellegit(acabat);
    }, edicions);
    switch (r.resultat) {
    case TResultatCanvi::Desat:
        escriureLog(r, fitxer);
        // The import wrote to the table alone, so the cache and the controls follow here.
        RellegirLlista(llista);
        break;
    case TResultatCanvi::NoDesat:
        // Nothing changed; the list is read again all the same.
        RellegirLlista(llista);
        break;
    case TResultatCanvi::Incert:
        break;  // read back once the connection is open
    }
    return r;
}

// Answers the number of the message text for the first character found, or 0 if there is none.
// Tab, CR and LF are what PartirLiniaElement and LiniesBytes split on.
int CaracterProhibitElement(const QString& text) {
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\t')) return 37352;
        if (ch == QLatin1Char('\r')) return 37353;
        if (ch == QLatin1Char('\n')) return 37354;
    }
    return 0;
}

bool ExportarFitxerElements(int llista, const QString& fitxer, QString* error) {
    QByteArray dades;
    // A list the definitions do not know is not one: its empty read would
    // write an empty file.
    const TLlistesDesp* definicions = marc().llistesDesp.get();
    // When the definitions are not loaded or are empty there is nothing to check against, and the
    // list is taken as known.
    const bool coneguda = !definicions || definicions->count() == 0 || definicions->IdLlista(llista) != 0;
    const TElementsLlista* e = coneguda ? elementsLlista(llista) : nullptr;
    if (!e) {
        if (error) *error = TextLiteral(37350);
        return false;
    }
    // The whole content is built and checked in memory before the file is opened, so a refused
    // element leaves an existing file as it was.
    for (const TElementsLlista::Element& el : e->elements) {
        int prohibit = CaracterProhibitElement(el.elem.nom);
        if (prohibit == 0) prohibit = CaracterProhibitElement(el.elem.alternatiu);
        if (prohibit != 0) {
            // Written as it stands, it would come back as other fields or as
            // two elements.
            if (error) *error = TextLiteral(37355).arg(el.elem.nom) + QLatin1Char('\n') + TextLiteral(prohibit);
            return false;
        }
        QByteArray linia;
        // An element the encoding cannot hold stops the export instead of being written with
        // replaced characters, which an import would take for another name.
        if (!AWindows1252(el.elem.nom + QLatin1Char('\t') + el.elem.alternatiu, linia)) {
            if (error) *error = TextLiteral(LitElementNoExportable).arg(el.elem.nom);
            return false;
        }
        dades += linia + "\r\n";
    }
    QSaveFile f(fitxer);
    // QSaveFile puts the new content in place at commit, so a failed write does not leave half a
    // file under the name.
    if (!f.open(QIODevice::WriteOnly) || f.write(dades) != dades.size() || !f.commit()) {
        if (error) *error = TextLiteral(LitFitxerNoEscrit).arg(fitxer);
        return false;
    }
    return true;
}

// ---- Element editor ------------------------------------------------------------------

int ValidarElementLlista(TDadesElement& d, const QList<int>& llistesObligatories) {
    // Trimmed in the caller's own data, so that what is checked is also what gets saved. The
    // answer is 0 when valid, the number of the message to show, or ElementNoValidat when the
    // stored elements could not be read.
    d.nom = d.nom.trimmed();
    d.alternatiu = d.alternatiu.trimmed();
    TConnexioBD* c = marc().connexio.get();
    // Keeps an element from colliding with its own stored row.
    const QString altreId = QStringLiteral("LidId <> %1").arg(d.id);
    if (d.llista == 3113000) {
        // "mu12" gives "MU" and is refused. "I" is refused when it stands alone or before a space,
        // as in "i 5", but not in "IB".
        const QString prefix = d.alternatiu.left(2).toUpper().trimmed();
        if (prefix == QLatin1String("MU") || prefix == QLatin1String("XX") || prefix == QLatin1String("I"))
            return 35112;
        const auto altres = filesLlista(c, d.llista, altreId);
        if (!altres) return ElementNoValidat;
        // In this list the first two characters of the code must be unique: with "AB1" stored,
        // "ab7" is refused.
        for (const FilaNom& f : *altres)
            if (f.alt.left(2).toUpper() == prefix) return 35112;
    }
    if (d.sistema && d.alternatiu.isEmpty()) return 71427;
    if (d.nom.isEmpty()) return 29038;
    // The text file holds one element a line, name and code parted by a tab.
    if (const int prohibit = CaracterProhibitElement(d.nom)) return prohibit;
    if (const int prohibit = CaracterProhibitElement(d.alternatiu)) return prohibit;
    for (int obligatoria : llistesObligatories) {
        // An entry for the required list is not enough; it must hold at least one element.
        bool te = false;
        for (const auto& [llista, elements] : d.dependencies) te = te || (llista == obligatoria && !elements.isEmpty());
        if (!te) return 29732;
    }
    const auto altres = filesLlista(c, d.llista, altreId);
    if (!altres) return ElementNoValidat;
    const QString clau = clauNom(d.llista, d.nom, d.alternatiu);
    for (const FilaNom& f : *altres) {
        // In this list a name may repeat under another code, so rows with a different code are
        // left out of the name check.
        if (d.llista == 3239000 && f.alt != d.alternatiu) continue;
        if (clauNom(d.llista, f.nom, f.alt) == clau) return 23037;
    }
    // Reserves the codes of system elements alone; ordinary elements may share a code.
    if (!d.alternatiu.isEmpty())
        for (const FilaNom& f : *altres)
            if (f.mod == 1 && f.alt.compare(d.alternatiu, Qt::CaseInsensitive) == 0) return 28369;
    return 0;
}

// Inserts or updates the element and replaces its dependencies in one change, then edits the
// cached list in place instead of reading it again. For a new element (id 0) d receives its id
// once the write is confirmed, not before.
TResultatCanvi DesarElementLlista(TDadesElement& d, const QList<int>& llistesRelacionades,
                                  std::function<void(bool desat, const TDadesElement& escrit)> rellegit,
                                  const QString& noDesat, std::shared_ptr<const TEdicionsRelectura> edicions) {
    TConnexioBD* c = marc().connexio.get();
    const bool nou = d.id == 0;
    // A name still the literal's text keeps the literal.
    const bool ambLiteral = d.literal != 0 && !TextLiteral(d.literal).isEmpty() && TextLiteral(d.literal) == d.nom;
    // With the literal kept, the name is stored empty and read through the literal. Once the user
    // changes the text the literal becomes 0 and the typed name is stored.
    const int literal = ambLiteral ? d.literal : 0;
    const QString nomDesat = ambLiteral ? QString() : d.nom;
    int id = d.id;
    const TResultatCanvi resultat = ferTransaccio(c, true, [&] {
        if (nou) {
            id = NouIdElementLlista(d.llista, c);
            // A new element goes to the end of the list. The update branch does not write LidOrd,
            // so an edited one keeps its place.
            const auto maxOrd = enter(c, QStringLiteral("MAX(LidOrd)"), QStringLiteral("LidLis = %1").arg(d.llista));
            if (!maxOrd) return false;
            if (!inserirElement(c, id, d.llista, *maxOrd + 1, nomDesat, literal, d.alternatiu, d.exportar ? 1 : 0,
                                d.sistema ? 1 : 0))
                return false;
        } else {
            TConsulta q(c);
            q.Param.Tipus = QLatin1Char('U');
            q.Param.Taules << lid;
            q.Param.Sets << QStringLiteral("LidLis = %1").arg(d.llista) << QStringLiteral("LidNom = :_LidNom")
                         << QStringLiteral("LidLit = %1").arg(literal) << QStringLiteral("LidAlt = :_LidAlt")
                         << QStringLiteral("LidAcc = %1").arg(d.exportar ? 1 : 0)
                         << QStringLiteral("LidMod = %1").arg(d.sistema ? 1 : 0);
            q.AfegirParametre(QStringLiteral("_LidNom"), nomDesat, QLatin1Char('S'));
            q.AfegirParametre(QStringLiteral("_LidAlt"), d.alternatiu, QLatin1Char('S'));
            q.Param.Condicions << QStringLiteral("LidId = %1").arg(id);
            if (!executar(q)) return false;
        }
        // The element's rows are removed for the lists being edited and written again from
        // d.dependencies, which makes the second loop a replacement; other lists' rows are not
        // touched.
        for (int r : llistesRelacionades)
            if (!ferDelete(lisdep,
                           QStringLiteral("LisDepLis = %1 AND LisDepLi2 = %2 AND LisDepEl2 = %3").arg(r).arg(d.llista).arg(id),
                           c))
                return false;
        for (const auto& [r, elements] : d.dependencies) {
            // Rows of this list were not removed above, so inserting them here could store them
            // twice.
            if (!llistesRelacionades.contains(r)) continue;
            for (int e : elements) {
                TConsulta q(c);
                q.Param.Tipus = QLatin1Char('I');
                q.Param.Taules << lisdep;
                q.Param.Camps << QStringLiteral("LisDepLis") << QStringLiteral("LisDepEle") << QStringLiteral("LisDepLi2")
                              << QStringLiteral("LisDepEl2");
                q.Param.Valors << QString::number(r) << QString::number(e) << QString::number(d.llista)
                               << QString::number(id);
                if (!executar(q)) return false;
            }
        }
        // Should the COMMIT get no reply: what is stored, read back.
        TDadesElement escrit = d;
        // The copy takes the values as written, with the new id and the possibly empty name, since
        // RellegirElementLlista compares it with the row column by column.
        escrit.id = id;
        escrit.nom = nomDesat;
        escrit.literal = literal;
        TRelectura relectura(
            [escrit, rellegit] {
                const std::optional<bool> desat = RellegirElementLlista(escrit);
                if (!desat) return TResultatCanvi::Incert;
                if (rellegit) rellegit(*desat, escrit);
                return *desat ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
            },
            noDesat);
        RellegirSiIncert(c, TEdicionsRelectura::AmbEdicions(relectura, edicions));
        return true;
    });
    // When the outcome is uncertain the cache is not edited; the read-back loads the list from the
    // table.
    if (resultat != TResultatCanvi::Desat) return resultat;
    d.id = id;
    // Must come before the cache is changed below, for the controls' refresh to know the earlier
    // ids.
    const QList<int> abans = idsCache(d.llista);
    if (nou) {
        TComboElem e;
        e.id = id;
        e.alternatiu = d.alternatiu;
        // The cache holds the text to show, so it gets d.nom and not nomDesat, which is empty for
        // an element with a literal.
        e.nom = d.nom;
        e.lletra = TextDefinicioLlista(d.llista, "LisVeu");
        e.literal = literal;
        afegirElementCache(d.llista, e);
    } else {
        canviarElementCache(d.llista, id, d.nom, d.alternatiu);
    }
    if (TLlistesDesp* l = marc().llistesDesp.get()) {
        // Repeats in memory what was done in lisdep, in the same order: first remove, then add.
        // Adding first would lose the new entries.
        for (int r : llistesRelacionades) l->TreureDependencies(d.llista, id, r);
        for (const auto& [r, elements] : d.dependencies)
            if (llistesRelacionades.contains(r))
                for (int e : elements) l->AfegirDependencia(r, e, d.llista, id);
    }
    RefrescarControlsLlista(d.llista, abans);
    return resultat;
}

// Answers whether the row holds exactly what was written, and reloads the list as a side effect. A
// vanished row counts as not stored, and nullopt means that a read failed.
std::optional<bool> RellegirElementLlista(const TDadesElement& escrit) {
    TConsulta q(marc().connexio.get());
    q.Param.Camps << QStringLiteral("LidLis") << QStringLiteral("LidNom") << QStringLiteral("LidLit")
                  << QStringLiteral("LidAlt") << QStringLiteral("LidAcc") << QStringLiteral("LidMod");
    q.Param.Taules << lid;
    q.Param.Condicions << QStringLiteral("LidId = :_LidId");
    q.AfegirParametre(QStringLiteral("_LidId"), QString::number(escrit.id), QLatin1Char('I'));
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    const TResultat& r = *q.Resultat();
    // Stored when the row holds what the change wrote (a rename whose
    // COMMIT never ran still holds the old name).
    const bool desat = !r.Eof() && r.Enter(QStringLiteral("LidLis")) == escrit.llista &&
                       r.Text(QStringLiteral("LidNom")) == escrit.nom &&
                       r.Enter(QStringLiteral("LidLit")) == escrit.literal &&
                       r.Text(QStringLiteral("LidAlt")) == escrit.alternatiu &&
                       r.Enter(QStringLiteral("LidAcc")) == (escrit.exportar ? 1 : 0) &&
                       r.Enter(QStringLiteral("LidMod")) == (escrit.sistema ? 1 : 0);
    // Read again whichever way the comparison went, so that the callback, called afterwards, finds
    // the stored list in the cache.
    if (!RellegirLlista(escrit.llista, true)) return std::nullopt;
    return desat;
}

// Deletes one element, clears its dependencies and closes the gap it leaves in the order. LidMod
// is not looked at here, so sparing system elements is up to the caller.
TResultatCanvi EsborrarElementLlista(int llista, int element, std::function<void(bool esborrat)> esborrat,
                                     const QString& noDesat) {
    TConnexioBD* c = marc().connexio.get();
    // Should the COMMIT get no reply: whether the element is still there.
    const TRelectura relectura(
        [llista, element, esborrat] {
            const auto hiEs =
                enter(marc().connexio.get(), QStringLiteral("COUNT(*)"), QStringLiteral("LidId = %1").arg(element));
            if (!hiEs || !RellegirLlista(llista, true)) return TResultatCanvi::Incert;
            if (esborrat) esborrat(*hiEs == 0);
            return *hiEs == 0 ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
        },
        noDesat);
    const TResultatCanvi r = ferTransaccio(c, false, [&] {
        // A vanished element changes nothing.
        const auto hiEs = enter(c, QStringLiteral("COUNT(*)"), QStringLiteral("LidId = %1").arg(element));
        // Read before the delete, because the place goes with the row and the last update needs
        // it.
        const auto ordre = enter(c, QStringLiteral("MAX(LidOrd)"), QStringLiteral("LidId = %1").arg(element));
        if (!hiEs || !ordre || *hiEs == 0) return false;
        // With places 1 to 5 and the third deleted, 4 and 5 become 3 and 4. The three statements
        // stand or fall together, so no gap or stray dependency remains if one fails.
        return ferDelete(lid, QStringLiteral("LidId = %1").arg(element), c) &&
               ferDelete(lisdep, QStringLiteral("(LisDepLi2 = %1 AND LisDepEl2 = %2) OR (LisDepLis = %1 AND LisDepEle = %2)")
                                     .arg(llista)
                                     .arg(element),
                         c) &&
               ferUpdate(lid, QStringLiteral("LidOrd = LidOrd - 1"),
                         QStringLiteral("LidLis = %1 AND LidOrd > %2").arg(llista).arg(*ordre), c);
    }, {}, relectura);
    if (r == TResultatCanvi::Desat) RellegirLlista(llista, true);
    return r;
}

// Builds one sentence for each module and record state that uses the element. It finds the columns
// fed by the list from the field definitions in cmp and then counts the matching records in each.
// An empty answer can also mean that the definitions could not be read.
QStringList UsosElementLlista(int llista, int element, const QString& titolGestor) {
    QStringList linies;
    const QString lisVal = TextDefinicioLlista(llista, "LisVal");
    // A list that stores nothing for its elements cannot be used by a record.
    if (lisVal != QLatin1String("I") && lisVal != QLatin1String("T") && lisVal != QLatin1String("A")) return linies;
    const auto elem = elementDeLlista(llista, element);
    if (!elem) return linies;
    // Records keep what the list's LisVal letter selects from the element, so the search must use
    // that same form.
    const QString valor = ValorPerLletra(*elem, lisVal);
    TConsulta q;
    q.Param.Camps << QStringLiteral("CmpTau") << QStringLiteral("CmpCol");
    q.Param.Taules << QStringLiteral("cmp");
    q.Param.Condicions << QStringLiteral("CmpN01 = %1").arg(llista) << QStringLiteral("CmpCtr LIKE 'Combo%'")
                       << QStringLiteral("CmpCla LIKE 'TReg%'");
    if (!q.Executar() || !q.Resultat()) return linies;
    QList<QPair<QString, QString>> parells;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        // Several fields can be bound to the same column; without this check its records would be
        // reported more than once. The column is upper-cased so that spelling does not hide a
        // repeat.
        const QPair<QString, QString> p{r->Text(QStringLiteral("CmpTau")), r->Text(QStringLiteral("CmpCol")).toUpper()};
        if (!parells.contains(p)) parells << p;
    }
    for (const auto& [taula, columna] : parells) {
        // Table, column and key go into the SQL as names, which cannot be bound as parameters, so
        // anything that is not a valid name is skipped. Without a key the table cannot be joined
        // to reg.
        const QString clau = ClauTaula(taula);
        if (clau.isEmpty() || !TRenderSQL::NomValid(taula) || !TRenderSQL::NomValid(columna) ||
            !TRenderSQL::NomValid(clau))
            continue;
        TConsulta u;
        u.Param.Camps << QStringLiteral("RegStr") << QStringLiteral("RegEst") << QStringLiteral("COUNT(*) AS cnt");
        u.Param.Taules << taula << QStringLiteral("reg");
        u.Param.CampsUnio << clau << QStringLiteral("RegId");
        u.Param.Unions << QStringLiteral("I0011");
        // The column name was checked above and the value is bound. Records in state "X" are left
        // out of the count.
        u.Param.Condicions << QStringLiteral("RegEst<>'X'") << columna + QStringLiteral(" = :_Valor");
        u.AfegirParametre(QStringLiteral("_Valor"), valor, QLatin1Char('S'));
        u.Param.Grup << QStringLiteral("RegStr") << QStringLiteral("RegEst");
        // A table that cannot be queried is passed over and the others are still reported.
        if (!u.Executar() || !u.Resultat()) continue;
        // State "A" takes text 100091, and the other states all take 100092, so a module with
        // several of those gets a line for each with the same state text.
        for (TResultat* r = u.Resultat(); !r->Eof(); r->Next())
            linies << TextLiteral(28325) + QLatin1Char(' ') + r->Text(QStringLiteral("cnt")) + QLatin1Char(' ') +
                          TextLiteral(28326) + QLatin1Char(' ') + NomModul(r->Enter(QStringLiteral("RegStr"))) +
                          QLatin1Char(' ') + TextLiteral(28327) + QLatin1Char(' ') +
                          TextLiteral(r->Text(QStringLiteral("RegEst")) == QLatin1String("A") ? 100091 : 100092) +
                          QLatin1Char(' ') + TextLiteral(28328) + QLatin1Char(' ') + titolGestor + QLatin1Char('.');
    }
    return linies;
}
