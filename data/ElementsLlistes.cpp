/*
 * Serves the elements of value lists from an in-memory cache that is filled from the "lid" table
 * one list at a time. A look-up reduces an id to its list, finds or loads that list's entry and
 * scans its elements; ids of 0 or below carry no list, so they are answered at once or read from
 * the table by id. The shared state is the elementsLlistes array of marc(), and the list
 * definitions decide how an element is shown, stored and sorted. Loading appends an entry, so a
 * list that must be read afresh has to be dropped first. Typed texts become new rows inside one
 * transaction, which looks for the same name before it inserts.
 */
#include "data/ElementsLlistes.h"

#include "common/Consulta.h"
#include "data/CanviRegistres.h"
#include "data/Context.h"
#include "data/ElementsLlista.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "data/Transaccio.h"
#include "data/ValorsTaula.h"

#include <algorithm>

namespace {

const QString lid = QStringLiteral("lid");

// True when LisAlf is 1 or the list shows code and name (LisVeu "C"). For such a list the sort by
// text replaces the LidOrd order that the rows were read in.
bool llistaOrdenada(int llista) {
    return EnterDefinicioLlista(llista, "LisAlf") == 1 || TextDefinicioLlista(llista, "LisVeu") == QLatin1String("C");
}

// Compares the display text character by character without case, so "10 B" comes before "9 A". The
// sort is stable: elements with equal texts keep the order they had.
void ordenar(QList<TElementsLlista::Element>& elements) {
    std::stable_sort(elements.begin(), elements.end(),
                     [](const TElementsLlista::Element& a, const TElementsLlista::Element& b) {
                         return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
                     });
}

struct FilaLid {
    int id = 0;
    QString alt;
    QString nom;
    int literal = 0;
};

// The list's rows in their order, read on the connection given (the
// program's own when none).
std::optional<QList<FilaLid>> llegirFiles(int llista, TConnexioBD* connexio = nullptr) {
    // Rows are read through the caller's connection so that a check made inside a transaction runs
    // on the same connection as its insert.
    TConsulta q(connexio);
    q.Param.Camps << QStringLiteral("LidLis") << QStringLiteral("LidId") << QStringLiteral("LidNom")
                  << QStringLiteral("LidLit") << QStringLiteral("LidAlt");
    q.Param.Taules << lid;
    q.Param.Condicions << QStringLiteral("LidLis = %1").arg(llista);
    q.Param.Ordre << QStringLiteral("LidOrd");
    // A failed read gives nullopt, while a list without rows gives an empty QList. Callers depend
    // on the difference: the first must not be cached, the second is a valid empty list.
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    QList<FilaLid> files;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
        files.append({r->Enter(QStringLiteral("LidId")), r->Text(QStringLiteral("LidAlt")),
                      r->Text(QStringLiteral("LidNom")), r->Enter(QStringLiteral("LidLit"))});
    return files;
}

// List 19000 keeps its "XX" elements first: when the first row is not one,
// the "XX" rows go to the front (each in front of those met before) and the
// list is numbered again; nullopt when the first row is one.
std::optional<QList<FilaLid>> ordreXX(const QList<FilaLid>& files) {
    // Only the first row is tested. Once the "XX" rows have been stored in front, later loads stop
    // here and write nothing.
    if (files.isEmpty() || files.first().alt.compare(QLatin1String("XX"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // Rows B, XX(1), C, XX(2) come out as XX(2), XX(1), B, C: the "XX" rows end up reversed among
    // themselves, the others keep their order.
    QList<FilaLid> ordenades;
    for (const FilaLid& f : files) {
        if (f.alt.compare(QLatin1String("XX"), Qt::CaseInsensitive) == 0)
            ordenades.prepend(f);
        else
            ordenades.append(f);
    }
    return ordenades;
}

// LidOrd rewritten 1..n in that order, as one change. A housekeeping write
// of a load: whatever its outcome, the list shows the rows in that order
// (stored, or stored at the next load that finds them otherwise); should
// its COMMIT get no reply there is nothing else to read back.
TResultatCanvi reordenarLlistaXX(const QList<FilaLid>& ordenades) {
    // Positions start at 1, so the row at index 0 gets LidOrd 1. The first update that fails ends
    // the change with false.
    return ferTransaccio(marc().connexio.get(), false, [&] {
        for (int k = 0; k < ordenades.size(); ++k)
            if (!ferUpdate(lid, QStringLiteral("LidOrd = %1").arg(k + 1),
                           QStringLiteral("LidId = %1").arg(ordenades[k].id)))
                return false;
        return true;
    });
}

// The row's own name wins. Only when it is empty is the name taken from the literal and the
// literal's number kept in the element, so the rest of the code can read nom without looking at
// literals.
TComboElem elementDeFila(const FilaLid& f, const QString& lletra) {
    TComboElem e;
    e.id = f.id;
    e.alternatiu = f.alt;
    e.nom = f.nom;
    e.lletra = lletra;
    if (e.nom.isEmpty()) {
        e.literal = f.literal;
        e.nom = TextLiteral(f.literal);
    }
    return e;
}

// Finds the first element that meets the condition, loading the list when it is not cached. The
// pointer leads into the cache entry, so use or copy the element before anything loads, drops or
// changes a list.
const TComboElem* cercar(int llista, const std::function<bool(const TComboElem&)>& cond) {
    const TElementsLlista* e = elementsLlista(llista);
    if (!e) return nullptr;
    for (const TElementsLlista::Element& el : e->elements)
        if (cond(el.elem)) return &el.elem;
    return nullptr;
}

// Needs a definition whose LisLis is not 0. Before the definitions are loaded every list counts as
// unknown, and callers return their empty result without trying to read "lid".
bool llistaExisteix(int llista) { return llista > 0 && EnterDefinicioLlista(llista, "LisLis") != 0; }

// Name of an element of id 0 or below read from "lid".
QString nomDeFila(int element) {
    const TCondicio c(QStringLiteral("LidId = %1").arg(element));
    // The literal is looked up only when LidNom is empty, the same precedence as in elementDeFila.
    const QString nom = ValorTextTaula(lid, QStringLiteral("LidNom"), c);
    if (!nom.isEmpty()) return nom;
    return TextLiteral(ValorEnterTaula(lid, QStringLiteral("LidLit"), c));
}

// The id of the list's element whose name (or literal's text) is the text
// without case, read in the change; 0 when none, nullopt when the read
// failed.
std::optional<int> idPerNomBD(int llista, const QString& text, TConnexioBD* c) {
    // Reads the table and not the cache, which may lack an element stored since the list was
    // loaded.
    const auto files = llegirFiles(llista, c);
    if (!files) return std::nullopt;
    for (const FilaLid& f : *files)
        if (elementDeFila(f, {}).nom.compare(text, Qt::CaseInsensitive) == 0) return f.id;
    // 0 can stand for "none" because element ids start at list + 1 or are negative.
    return 0;
}

// The cached element of the list whose name is the text without case.
std::optional<TComboElem> elementPerNom(int llista, const QString& text) {
    // Looks only at the entry already in the cache and never loads one; the caller has to reload
    // the list first to get the stored state.
    if (const TElementsLlista* e = entradaLlista(llista))
        for (const TElementsLlista::Element& el : e->elements)
            if (el.elem.nom.compare(text, Qt::CaseInsensitive) == 0) return el.elem;
    return std::nullopt;
}

}  // namespace

QString TextDefinicioLlista(int llista, const char* columna) {
    // The definitions may not be loaded yet; the null test turns that into an empty text, which
    // callers treat like an unknown list.
    const TLlistesDesp* l = marc().llistesDesp.get();
    return l ? l->ValorText(llista, QString::fromLatin1(columna)) : QString();
}

int EnterDefinicioLlista(int llista, const char* columna) {
    const TLlistesDesp* l = marc().llistesDesp.get();
    return l ? l->ValorEnter(llista, QString::fromLatin1(columna)) : 0;
}

// Integer division drops the element part: 19042 / 1000 = 19, times 1000 = 19000. Anything below
// 1000, negative ids included, gives 0, so the list of a negative element cannot be derived from
// its id.
int LlistaDeTag(qint64 tag) { return tag < 1000 ? 0 : int(tag / 1000 * 1000); }

// With code "A1" and name "Foo", letter "A" gives "A1", "C" gives "A1 Foo" and any other letter
// "Foo". With an empty code, "C" leaves a leading blank.
QString TextElementLlista(const TComboElem& e) {
    if (e.lletra == QLatin1String("A")) return e.alternatiu;
    if (e.lletra == QLatin1String("C")) return e.alternatiu + QLatin1Char(' ') + e.nom;
    return e.nom;
}

QString ValorPerLletra(const TComboElem& e, const QString& lisVal) {
    if (lisVal == QLatin1String("I")) return QString::number(e.id);
    if (lisVal == QLatin1String("T")) return e.nom;
    if (lisVal == QLatin1String("A")) return e.alternatiu;
    return QString();
}

// Builds the entry completely before appending it, so a failed read leaves the cache as it was. It
// does not look for an existing entry, and entradaLlista returns the first match: without
// descarregarLlista beforehand the older entry would go on being used. The append can move the
// array, which invalidates pointers to entries obtained earlier.
int recarregarLlista(qint64 id) {
    const int llista = LlistaDeTag(id);
    TMemoriaMetadades* m = marc().memoria.get();
    if (llista <= 0 || !m) return -1;
    auto files = llegirFiles(llista);
    if (!files) return -1;
    if (llista == 19000) {
        if (const auto ordenades = ordreXX(*files)) {
            // Stored, the rows are read again. Not stored, or maybe stored,
            // the list shows them in the order the write stores (a failed
            // housekeeping write never empties the list the user sees).
            switch (reordenarLlistaXX(*ordenades)) {
            case TResultatCanvi::Desat:
                // A failed second read leaves files empty (nullopt). The fall-through then fills
                // it from ordenades, a separate copy, so the loop further down always has rows to
                // work on.
                if ((files = llegirFiles(llista))) break;
                [[fallthrough]];
            case TResultatCanvi::NoDesat:
            case TResultatCanvi::Incert:
                files = *ordenades;
                break;
            }
        }
    }
    const QString lletra = TextDefinicioLlista(llista, "LisVeu");
    const int defecte = EnterDefinicioLlista(llista, "LisDef");
    TElementsLlista nova;
    nova.llista = llista;
    for (const FilaLid& f : *files) {
        const TComboElem e = elementDeFila(f, lletra);
        // nomDefecte stays empty when no row has the LisDef id, for example when LisDef is 0.
        if (e.id == defecte) nova.nomDefecte = e.nom;
        nova.elements.append({TextElementLlista(e), e});
    }
    // Sorting comes last because it compares the display texts, which exist only once every row
    // has been turned into an element.
    if (llistaOrdenada(llista)) ordenar(nova.elements);
    m->elementsLlistes.append(nova);
    return int(m->elementsLlistes.size()) - 1;
}

void descarregarLlista(qint64 id) {
    TMemoriaMetadades* m = marc().memoria.get();
    const int llista = LlistaDeTag(id);
    if (!m || llista <= 0) return;
    // Stops at the first match, as entradaLlista does, so the entry removed is the one the
    // look-ups were using.
    for (qsizetype i = 0; i < m->elementsLlistes.size(); ++i)
        if (m->elementsLlistes[i].llista == llista) {
            m->elementsLlistes.removeAt(i);
            return;
        }
}

TElementsLlista* entradaLlista(int llista) {
    TMemoriaMetadades* m = marc().memoria.get();
    if (!m || llista <= 0) return nullptr;
    for (TElementsLlista& e : m->elementsLlistes)
        if (e.llista == llista) return &e;
    return nullptr;
}

// Pass the list itself, not an element id. The search compares exactly while the load reduces the
// id: 19005 would never match the entry 19000 and would append another one at each call.
TElementsLlista* elementsLlista(int llista) {
    if (TElementsLlista* e = entradaLlista(llista)) return e;
    const int i = recarregarLlista(llista);
    // The entry is addressed by index after the append, because the array may have been moved by
    // it.
    return i < 0 ? nullptr : &marc().memoria->elementsLlistes[i];
}

bool afegirElementCache(int llista, const TComboElem& e) {
    TElementsLlista* entradaLl = entradaLlista(llista);
    if (!entradaLl) return false;
    // An element already present also gives true: the result says that the list is cached, not
    // that something was added.
    for (const TElementsLlista::Element& el : entradaLl->elements)
        if (el.elem.id == e.id) return true;
    entradaLl->elements.append({e.nom, e});
    if (EnterDefinicioLlista(llista, "LisAlf") == 1) ordenar(entradaLl->elements);
    return true;
}

bool canviarElementCache(int llista, int id, const QString& nom, const QString& alternatiu) {
    TElementsLlista* e = entradaLlista(llista);
    if (!e) return false;
    bool trobat = false;
    for (TElementsLlista::Element& el : e->elements)
        if (el.elem.id == id) {
            el.elem.nom = nom;
            el.elem.alternatiu = alternatiu;
            // The new name replaces any text that came from a literal, so the link to the literal
            // is cut.
            el.elem.literal = 0;
            // Rebuilt after name and code are set, since the display text can be made from both.
            el.text = TextElementLlista(el.elem);
            trobat = true;
        }
    return trobat;
}

void treureElementCache(int llista, int id) {
    if (TElementsLlista* e = entradaLlista(llista))
        e->elements.removeIf([id](const TElementsLlista::Element& el) { return el.elem.id == id; });
}

QString valorElement(int element, int llista) {
    // With -1 the list comes from the element's id, which works only above 0. An element with a
    // negative id is found only when the caller names its list; otherwise the list is 0 and the
    // result is empty.
    const int l = llista == -1 ? (element > 0 ? LlistaDeTag(element) : 0) : LlistaDeTag(llista);
    if (!llistaExisteix(l)) return QString();
    const TComboElem* e = cercar(l, [element](const TComboElem& x) { return x.id == element; });
    return e ? ValorPerLletra(*e, TextDefinicioLlista(l, "LisVal")) : QString();
}

QString valorBuit(qint64 tagOLlista) {
    // In a list that stores ids, "no element" is the id 0 written as text; lists that store names
    // or codes use the empty text.
    return TextDefinicioLlista(LlistaDeTag(tagOLlista), "LisVal") == QLatin1String("I") ? QStringLiteral("0") : QString();
}

QString nomLiteralElement(int element) {
    if (element == 0) return QString();
    // A negative id does not tell its list, so there is no cache entry to search and the row is
    // read by its id.
    if (element < 0) return nomDeFila(element);
    const TComboElem* e = cercar(LlistaDeTag(element), [element](const TComboElem& x) { return x.id == element; });
    return e ? e->nom : QString();
}

QString nomElementBD(int element) {
    if (element <= 0) return nomLiteralElement(element);
    const TComboElem* e = cercar(LlistaDeTag(element), [element](const TComboElem& x) { return x.id == element; });
    // Trimming removes the leading blank that view letter "C" produces for an element with an
    // empty code.
    return e ? TextElementLlista(*e).trimmed() : QString();
}

QString altElementBD(int element) {
    if (element == 0) return QString();
    if (element < 0) return ValorTextTaula(lid, QStringLiteral("LidAlt"), TCondicio(QStringLiteral("LidId = %1").arg(element)));
    const TComboElem* e = cercar(LlistaDeTag(element), [element](const TComboElem& x) { return x.id == element; });
    return e ? e->alternatiu : QString();
}

QString textPerAlt(qint64 llista, const QString& alternatiu) {
    // The code must match exactly, case included, unlike the look-ups by name. When several
    // elements share a code, the first in the entry's order wins.
    const TComboElem* e = cercar(LlistaDeTag(llista), [&](const TComboElem& x) { return x.alternatiu == alternatiu; });
    return e ? TextElementLlista(*e) : QString();
}

int idPerAlt(qint64 llista, const QString& alternatiu) {
    const int l = LlistaDeTag(llista);
    if (!llistaExisteix(l)) return -1;
    const TComboElem* e = cercar(l, [&](const TComboElem& x) { return x.alternatiu == alternatiu; });
    return e ? e->id : -1;
}

int idPerNom(qint64 llista, const QString& nom) {
    const int l = LlistaDeTag(llista);
    if (!llistaExisteix(l)) return -1;
    const TComboElem* e = cercar(l, [&](const TComboElem& x) { return x.nom.compare(nom, Qt::CaseInsensitive) == 0; });
    return e ? e->id : -1;
}

// An empty result can mean that the name was not found or that the element has no code, as is the
// case for elements inserted from typed text.
QString altPerNom(qint64 llista, const QString& nom) {
    const int l = LlistaDeTag(llista);
    if (!llistaExisteix(l)) return QString();
    const TComboElem* e = cercar(l, [&](const TComboElem& x) { return x.nom.compare(nom, Qt::CaseInsensitive) == 0; });
    return e ? e->alternatiu : QString();
}

int elementPerDefecte(qint64 tagOLlista) { return EnterDefinicioLlista(LlistaDeTag(tagOLlista), "LisDef"); }

// The cache is tried first, loading the list if needed. The fallback reads by LidId alone, so it
// also finds an element filed under another list.
std::optional<TComboElem> elementDeLlista(int llista, int element) {
    if (const TComboElem* e = cercar(llista, [element](const TComboElem& x) { return x.id == element; })) return *e;
    TConsulta q;
    q.Param.Camps << QStringLiteral("LidId") << QStringLiteral("LidLis") << QStringLiteral("LidNom")
                  << QStringLiteral("LidAlt") << QStringLiteral("LidLit");
    q.Param.Taules << lid;
    q.Param.Condicions << QStringLiteral("LidId = %1").arg(element);
    if (!q.Executar() || !q.Resultat() || q.Resultat()->Eof()) return std::nullopt;
    TResultat* r = q.Resultat();
    const FilaLid f{r->Enter(QStringLiteral("LidId")), r->Text(QStringLiteral("LidAlt")),
                    r->Text(QStringLiteral("LidNom")), r->Enter(QStringLiteral("LidLit"))};
    // The view letter comes from the list in the row's LidLis and not from the llista argument,
    // which may be a different list.
    return elementDeFila(f, TextDefinicioLlista(r->Enter(QStringLiteral("LidLis")), "LisVeu"));
}

std::optional<TComboElem> comboElemBD(int element) {
    if (element == 0) return std::nullopt;
    // Searches only an entry that is already cached; a list not loaded yet goes through the table
    // read below. Negative ids go straight there, because only the row tells their list.
    if (element > 0)
        if (const TElementsLlista* e = entradaLlista(LlistaDeTag(element)))
            for (const TElementsLlista::Element& el : e->elements)
                if (el.elem.id == element) return el.elem;
    const int llista = ValorEnterTaula(lid, QStringLiteral("LidLis"), TCondicio(QStringLiteral("LidId = %1").arg(element)));
    // List 0 means that no row gave a list for this id, so there is nothing to look up.
    if (llista == 0) return std::nullopt;
    return elementDeLlista(llista, element);
}

// Checks for the name, numbers and inserts in one transaction on one connection. A newly inserted
// element is returned but not put into the cache here; afegirElementCache does that. When the
// outcome is not Desat, element stays empty.
TElementTeclejat InserirElementTeclejat(int llista, const QString& text, int ordre, TConnexioBD* connexio,
                                        std::function<void(std::optional<TComboElem>)> rellegit,
                                        const QString& noDesat) {
    TElementTeclejat r;
    // Only lists whose LisMod is "I" accept typed elements. A blank text or another kind of list
    // returns the default result, NoDesat, before any connection is used.
    if (TextDefinicioLlista(llista, "LisMod") != QLatin1String("I") || text.trimmed().isEmpty()) return r;
    TConnexioBD* c = connexioDe(connexio);
    // Should the COMMIT get no reply: the list read again, and the element
    // of that name as stored.
    const TRelectura relectura(
        [llista, text, rellegit] {
            // The old entry has to go before the reload, since recarregarLlista only appends and
            // elementPerNom would otherwise search the outdated one.
            descarregarLlista(llista);
            // If the list cannot be read, it is still unknown whether the row was stored, so the
            // outcome stays Incert and rellegit is not called.
            if (recarregarLlista(llista) < 0) return TResultatCanvi::Incert;
            const std::optional<TComboElem> element = elementPerNom(llista, text);
            if (rellegit) rellegit(element);
            return element ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
        },
        noDesat);
    int id = 0;
    bool nou = false;
    r.resultat = ferTransaccio(
        c, true,
        [&] {
            // An element of that name stored by an earlier insert whose
            // outcome was never learnt is that element: never a second one.
            const auto desat = idPerNomBD(llista, text, c);
            // When the check for the name cannot be read, the change is given up; inserting anyway
            // could store the text twice.
            if (!desat) return false;
            if (*desat != 0) {
                id = *desat;
                return true;
            }
            // Remembers that this call made the row, which decides below whether the element is
            // built from the typed text or looked up.
            nou = true;
            id = NouIdElementLlista(llista, c);
            TConsulta q(c);
            q.Param.Tipus = QLatin1Char('I');
            q.Param.Taules << lid;
            q.Param.Camps << QStringLiteral("LidId") << QStringLiteral("LidLis") << QStringLiteral("LidOrd")
                          << QStringLiteral("LidNom") << QStringLiteral("LidAlt") << QStringLiteral("LidLit")
                          << QStringLiteral("LidMod");
            // The values follow the order of Camps exactly. The typed name goes in as the bound
            // parameter _Text, so quotes in it cannot break the statement.
            q.Param.Valors << QString::number(id) << QString::number(llista) << QString::number(ordre)
                           << QStringLiteral(":_Text") << QStringLiteral("''") << QStringLiteral("0")
                           << QStringLiteral("0");
            q.AfegirParametre(QStringLiteral("_Text"), text, QLatin1Char('S'));
            return q.Executar();
        },
        {}, relectura);
    if (r.resultat != TResultatCanvi::Desat) return r;
    if (nou) {
        TComboElem e;
        e.id = id;
        e.nom = text;
        e.lletra = QStringLiteral("T");
        r.element = e;
    } else {
        // The element existed already, so its stored name, code and view letter are returned; its
        // name may differ from the typed text in case.
        r.element = elementDeLlista(llista, id);
    }
    return r;
}
