/*
 * Fills list controls with pairs of text and id, and keeps the loader's name lists up to date. A
 * fill gathers TEntrades from a statement, the loader's lists or the roster model, then passes
 * them to omplir, which clears the control and writes the entries the way its exact type needs.
 * The gathering helpers return false on failure so that the caller can stop before omplir. Combo
 * items carry their id under RolsControl::Objecte, and the routines that select by id depend on
 * finding it there.
 */
#include "controls/OmplirControls.h"

#include "common/Cadenes.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "common/RenderSQL.h"
#include "controls/AmpleCombo.h"
#include "controls/Combos.h"
#include "controls/Llistes.h"
#include "controls/RutinesControl.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/ElementsLlista.h"
#include "data/FactoriesConsulta.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/RellotgeServidor.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"

#include <QStandardItemModel>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
const QString Unitat = QStringLiteral("OmplirControls");

// The roster model of the program when the caller gives none.
const TGrups* grupsDe(const TGrups* grups) { return grups ? grups : quadrant().Grups(); }

// The kinds a routine serves.
enum Servei : unsigned {
    // Each kind is one bit, so a routine states what it serves as an OR of kinds: TotsSis is 31,
    // and 1+2+4+8 = 15 shuts out CheckListEdit.
    Combo = 1,
    ListBox = 2,
    RadioGroup = 4,
    CheckListBox = 8,
    CheckListEdit = 16,
    TotsSis = Combo | ListBox | RadioGroup | CheckListBox | CheckListEdit,
};

// Any type without a case gives 0, which shares no bit with a mask, so serveix refuses it whatever
// the mask.
unsigned servei(const QWidget* w) {
    switch (TipusExacte(w)) {
    case TipusControl::Combo: return Combo;
    case TipusControl::ListBox: return ListBox;
    case TipusControl::RadioGroup: return RadioGroup;
    case TipusControl::CheckListBox: return CheckListBox;
    case TipusControl::CheckListEdit: return CheckListEdit;
    default: return 0;
    }
}

bool serveix(const QWidget* w, unsigned kinds) { return (servei(w) & kinds) != 0; }

// Writes the entries in the order given; sorting is the caller's task. Only a combo looks at
// ajustar. A type without a case is ignored silently, so callers check the type first.
void omplir(QWidget* w, const TEntrades& e, bool ajustar) {
    switch (TipusExacte(w)) {
    case TipusControl::Combo: {
        auto* c = static_cast<TComboBox*>(w);
        QSignalBlocker b(c);
        c->clear();
        // Handed over in one insertion.
        QList<QStandardItem*> items;
        items.reserve(e.size());
        for (const TEntrada& x : e) {
            auto* item = new QStandardItem(x.text);
            item->setData(x.id, RolsControl::Objecte);
            items << item;
        }
        if (auto* m = qobject_cast<QStandardItemModel*>(c->model()))
            m->invisibleRootItem()->appendRows(items);
        // Qt can make row 0 current when rows enter an empty combo, so the selection is taken back
        // explicitly.
        c->setCurrentIndex(-1);
        if (ajustar) ajustarAmpleCombo(c, false, -1);
        break;
    }
    case TipusControl::ListBox: {
        auto* l = static_cast<TListBox*>(w);
        l->clear();
        for (const TEntrada& x : e) l->afegir(x.text, x.id);
        break;
    }
    case TipusControl::RadioGroup: {
        QStringList textos;
        QList<QVariant> objectes;
        for (const TEntrada& x : e) {
            textos << x.text;
            objectes << x.id;
        }
        static_cast<TRadioGroup*>(w)->setItems(textos, objectes);
        break;
    }
    case TipusControl::CheckListBox: {
        auto* l = static_cast<TCheckListBox*>(w);
        l->clear();
        for (const TEntrada& x : e) l->afegir(x.text, x.id);
        break;
    }
    case TipusControl::CheckListEdit: {
        auto* l = static_cast<TCheckListEdit*>(w);
        l->buidar();
        for (const TEntrada& x : e) l->afegir(x.text, x.id);
        break;
    }
    default:
        break;
    }
}

TEntrades deLlistaNoms(const TLlistaNoms& l) {
    TEntrades r;
    r.reserve(l.count());
    for (const TLlistaNoms::Entrada& e : l.entrades()) r.append({e.text, e.valor});
    return r;
}

// Waits for the start-up loader when its lists are not handed over yet.
// False (reported) when it ended, or there is none, without handing them over.
bool esperarCarregador(const QString& rutina) {
    TContextMarc& m = marc();
    if (!m.carregat) {
        if (TMemoriaTaules* c = TMemoriaTaules::EnCurs(m)) c->Esperar();
    }
    // Tested again after the wait, since the loader can end without delivering. The memoria
    // pointer is checked too because entradesModul dereferences it straight after a true result.
    if (m.carregat && m.memoria) return true;
    RegistrarError(Unitat, rutina, QStringLiteral("C00005"),
                   QStringLiteral("the start-up loader has not handed its name lists over"));
    return false;
}

// The statement of active records of a module, by name.
bool llegirRegistres(TEntrades& r, int modul) {
    TConsulta q(connexioDe(nullptr));
    q.Param.Camps = {QStringLiteral("RegId"), QStringLiteral("RegNom")};
    q.Param.Taules = {QStringLiteral("reg")};
    q.Param.Condicions << QStringLiteral("RegEst='A'") << q.CondicioNoBuit(q.ExprTrim(QStringLiteral("RegNom")));
    afegirCondicio(q, TCondicio(QStringLiteral("RegStr=:_RegStr"), {{QStringLiteral("_RegStr"), modul}}));
    q.Param.Ordre = {QStringLiteral("RegNom")};
    if (!obrirLectura(q)) return false;
    for (TResultat* x = q.Resultat(); !x->Eof(); x->Next())
        r.append({x->Text(QStringLiteral("RegNom")), x->Enter(QStringLiteral("RegId"))});
    return true;
}

// Picks the source for a module number. For 3002, 3001 and 3008 the loader's list is refreshed
// first and copied in its own order, so ordenar has no effect there. Callers must divert 3028
// earlier, since here it would be read as an ordinary RegStr value.
bool entradesModul(TEntrades& r, int modul, bool ordenar, const TGrups* grups, const QString& rutina) {
    switch (modul) {
    case 3002:
    case 3001:
    case 3008: {
        if (!esperarCarregador(rutina)) return false;
        TMemoriaMetadades& m = *marc().memoria;
        if (modul == 3002) {
            RefrescarNomsPersones();
            r = deLlistaNoms(m.persones);
        } else if (modul == 3001) {
            RefrescarNoms3001();
            r = deLlistaNoms(m.noms3001);
        } else {
            RefrescarNoms3008();
            r = deLlistaNoms(m.noms3008);
        }
        return true;
    }
    case 3029:
        RefrescarNoms3008();
        return true;
    default:
        if (!llegirRegistres(r, modul)) return false;
        if (ordenar) OrdenarEntrades(r);
        return true;
    }
    (void)grups;
}

// Parses each agent line as pairs split by #, in any order: AgeId=12#AgeCod=AB gives id 12 and
// text AB. A missing or non-numeric AgeId leaves id at 0 and the line is dropped.
void entradesAgents(TEntrades& r, const TGrups& grups) {
    for (const QString& linia : grups.TextAgents(false)) {
        int id = 0;
        QString codi;
        for (const QString& parell : linia.split(QLatin1Char('#'))) {
            const int igual = int(parell.indexOf(QLatin1Char('=')));
            if (igual < 0) continue;
            const QString nom = parell.left(igual);
            if (nom == QLatin1String("AgeId")) id = parell.mid(igual + 1).toInt();
            if (nom == QLatin1String("AgeCod")) codi = parell.mid(igual + 1);
        }
        if (id > 0) r.append({codi, id});
    }
    OrdenarEntrades(r);
}

bool entradesTorns(TEntrades& r, bool tots, TDateTime des, TDateTime fins, const TGrups* grups) {
    grups = grupsDe(grups);
    if (!grups) return false;
    // A reversed range shrinks to the day des: with des 10 and fins 7, both become 10.
    if (fins < des) fins = des;
    for (const auto& [nom, torn] : grups->TornsActius(des, fins)) {
        if (!torn) continue;
        // Two ranges overlap when each starts no later than the other ends. For days 10 to 20, a
        // calendar of 5 to 12 passes (5<=20, 12>=10) and one of 1 to 9 fails (9<10). With tots,
        // whatever TornsActius returned is kept.
        if (tots || (torn->DataIniciCalendari() <= fins && torn->DataFiCalendari() >= des))
            r.append({torn->Nom, torn->TorId});
    }
    OrdenarEntrades(r);
    return true;
}
}  // namespace

void OrdenarEntrades(TEntrades& entrades) {
    std::stable_sort(entrades.begin(), entrades.end(), [](const TEntrada& a, const TEntrada& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
}

bool OmplirControl(QWidget* control, const TEntrades& entrades, bool ajustar) {
    if (!serveix(control, TotsSis)) return false;
    omplir(control, entrades, ajustar);
    return true;
}

// ---- OmplirControlLlista -----------------------------------------------------

void OmplirControlLlista(QWidget* control, int modul, bool ordenar, const TGrups* grups) {
    if (!serveix(control, TotsSis)) return;
    if (modul == 3028) {
        OmplirControlAgents(control, grups);
        return;
    }
    if (modul == 31 && TipusExacte(control) == TipusControl::Combo) {
        OmplirComboEstructures(control, QStringLiteral("M"));
        return;
    }
    // The entries are complete before omplir clears the control, so a failed read keeps the old
    // items.
    TEntrades e;
    if (!entradesModul(e, modul, ordenar, grups, QStringLiteral("OmplirControlLlista"))) return;
    omplir(control, e, true);
}

// Works on a local list and assigns it at the end, so a false result leaves the caller's list as
// it was.
bool OmplirControlLlista(TEntrades& llista, int modul, bool ordenar, const TGrups* grups) {
    TEntrades e;
    if (modul == 3028) {
        grups = grupsDe(grups);
        if (!grups) return false;
        entradesAgents(e, *grups);
    } else if (modul == 31) {
        OmplirComboEstructures(e, QStringLiteral("M"));
    } else if (!entradesModul(e, modul, ordenar, grups, QStringLiteral("OmplirControlLlista"))) {
        return false;
    }
    llista = e;
    return true;
}

// ---- OmplirControlLlistaFiltrat ----------------------------------------------

void OmplirControlLlistaFiltrat(QWidget* control, int modul, const QString& columnaText, bool ordenar,
                                const QList<int>& ids, const QString& flags, const TCondicio& extra) {
    if (!serveix(control, TotsSis)) return;
    QString taula, clau, text;
    DadesLlistaDesplegable(modul, taula, clau, text);
    if (taula.isEmpty()) return;
    const QString rutina = QStringLiteral("OmplirControlLlistaFiltrat");
    // Both names are joined into the statement text, where a bound value cannot stand for a
    // column, so each must pass NomValid first.
    if (!TRenderSQL::NomValid(columnaText) || !TRenderSQL::NomValid(clau)) {
        RegistrarError(Unitat, rutina, QStringLiteral("C00005"),
                       QStringLiteral("column name refused: ") + columnaText + QLatin1Char(',') + clau);
        return;
    }
    const bool numAsc = flags.contains(QLatin1Char('I'));
    const bool numDesc = flags.contains(QLatin1Char('1'));
    const bool literal = flags.contains(QLatin1Char('G'));

    // With key ComId, ids 3 and 7 give ComId IN (3,7); an extra condition makes it (ComId IN
    // (3,7)) AND (extra). The parentheses keep an OR inside the extra condition from widening the
    // id filter. Only the extra part brings bound values.
    TCondicio condicio;
    if (!ids.isEmpty()) condicio.sql = clau + QStringLiteral(" IN (") + AjuntarEnters(ids, QStringLiteral(",")) + QLatin1Char(')');
    if (!extra.buida()) {
        condicio.sql = condicio.sql.isEmpty() ? extra.sql
                                              : QLatin1Char('(') + condicio.sql + QStringLiteral(") AND (") + extra.sql +
                                                    QLatin1Char(')');
        condicio.valors = extra.valors;
    }
    // Column order matters: the display column is read below as Valor(0) and the key as Valor(1).
    // The statement is opened only after the conditions have been added.
    std::unique_ptr<TConsulta> q =
        obrirDetall(taula, columnaText + QLatin1Char(',') + clau, clau, QString(), QString(), QString(), false);
    if (!q) {
        RegistrarError(Unitat, rutina, QStringLiteral("C00005"), QStringLiteral("no statement for table ") + taula);
        return;
    }
    afegirCondicio(*q, condicio);
    if (!obrirLectura(*q)) return;  // reported by the query object
    TEntrades e;
    for (TResultat* r = q->Resultat(); !r->Eof(); r->Next()) {
        const QVariant camp = r->Valor(0);
        QString t;
        // Padding to nine digits makes text order equal numeric order for values from 0 to
        // 999999999: 5 and 12 become 000000005 and 000000012. For descending order the complement
        // is sorted instead, 999999994 and 999999987, so 12 comes first.
        if (numAsc && ordenar)
            t = QString::asprintf("%.9d", camp.toInt());
        else if (numDesc && ordenar)
            t = QString::asprintf("%.9d", 999999999 - camp.toInt());
        else if (literal)
            t = TextLiteral(camp.toInt());
        else
            t = camp.toString().trimmed();
        e.append({t, r->Valor(1).toInt()});
    }
    if (ordenar) {
        OrdenarEntrades(e);
        // Undoes the sort form: 000000005 shows as 5, and 999999987 as 999999999 - 999999987 = 12.
        for (TEntrada& x : e) {
            if (numAsc)
                x.text = QString::number(x.text.toInt());
            else if (numDesc)
                x.text = QString::number(999999999 - x.text.toInt());
        }
    }
    omplir(control, e, true);
}

// ---- Shifts, numbers, structures, agents, text ---------------------------------

void OmplirComboTorns(QWidget* combo, bool tots, TDateTime des, TDateTime fins, const TGrups* grups) {
    if (TipusExacte(combo) != TipusControl::Combo) return;
    TEntrades e;
    if (!entradesTorns(e, tots, des, fins, grups)) return;
    omplir(combo, e, true);
}

void OmplirComboTorns(TEntrades& llista, bool tots, TDateTime des, TDateTime fins, const TGrups* grups) {
    TEntrades e;
    if (entradesTorns(e, tots, des, fins, grups)) llista = e;
}

void OmplirControlNumeros(QWidget* control, int modul) {
    if (!serveix(control, Combo | ListBox | RadioGroup | CheckListBox)) return;
    TConsulta q(connexioDe(nullptr));
    q.Param.Camps = {QStringLiteral("RegId"), QStringLiteral("RegNum"), QStringLiteral("RegBase")};
    q.Param.Taules = {QStringLiteral("reg")};
    q.Param.Condicions << QStringLiteral("RegEst='A'");
    afegirCondicio(q, TCondicio(QStringLiteral("RegStr=:_RegStr"), {{QStringLiteral("_RegStr"), modul}}));
    // These two modules show only records whose RegMod is at most one month back. Qt shortens the
    // day where needed, so 31 March goes back to the last day of February.
    if (modul == 3031 || modul == 3035) {
        q.Param.Condicions << QStringLiteral("RegMod>=:_RegMod");
        const QDateTime mesAbans = aQDateTime(DataHoraActual()).addMonths(-1);
        q.AfegirParametre(QStringLiteral("_RegMod"), DataHoraAText(QLatin1Char('D'), DataHora(mesAbans)),
                          QLatin1Char('D'));
    }
    q.Param.Ordre = {QStringLiteral("RegBase"), QStringLiteral("RegNum")};
    q.Param.Direccions = QStringLiteral("DD");
    if (!obrirLectura(q)) return;
    TEntrades e;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const int base = r->Enter(QStringLiteral("RegBase"));
        QString t = r->Text(QStringLiteral("RegNum"));
        if (base != 0) t += QLatin1Char('/') + QString::number(base);
        e.append({t, r->Enter(QStringLiteral("RegId"))});
    }
    // OrdenarEntrades is not called, since its ascending text order would undo the descending
    // order of the statement.
    omplir(control, e, false);
}

namespace {
bool entradesEstructures(TEntrades& r, const QString& lletra) {
    TConsulta q(connexioDe(nullptr));
    q.Param.Camps = {lletra == QLatin1String("I") ? QStringLiteral("StrId") : QStringLiteral("StrStr")};
    q.Param.Taules = {QStringLiteral("detstr"), QStringLiteral("reg")};
    q.Param.CampsUnio = {QStringLiteral("StrId"), QStringLiteral("RegId")};
    q.Param.Unions = {QStringLiteral("I0011")};
    q.Param.Condicions << QStringLiteral("RegEst='A'") << QStringLiteral("StrEst<>'G'") << QStringLiteral("StrEst<>'S'")
                       << QStringLiteral("StrStr>1000");
    if (!obrirLectura(q)) return false;
    for (TResultat* x = q.Resultat(); !x->Eof(); x->Next()) {
        const int id = x->Valor(0).toInt();
        const QString nom = NomModul(id).trimmed();
        if (!nom.isEmpty()) r.append({nom, id});
    }
    OrdenarEntrades(r);
    return true;
}
}  // namespace

void OmplirComboEstructures(QWidget* combo, const QString& lletra) {
    if (TipusExacte(combo) != TipusControl::Combo) return;
    TEntrades e;
    static_cast<TComboBox*>(combo)->clear();
    if (entradesEstructures(e, lletra)) omplir(combo, e, false);
}

void OmplirComboEstructures(TEntrades& llista, const QString& lletra) {
    // entradesEstructures appends to its list and sorts the whole of it, so earlier entries have
    // to go first.
    llista.clear();
    entradesEstructures(llista, lletra);
}

void OmplirControlAgents(QWidget* control, const TGrups* grups) {
    if (!serveix(control, TotsSis)) return;
    grups = grupsDe(grups);
    if (!grups) return;
    TEntrades e;
    entradesAgents(e, *grups);
    omplir(control, e, true);
}

void OmplirComboText(QComboBox* combo, const QString& text) {
    if (!combo) return;
    combo->clear();
    QStringList parts;
    // Empty pieces are dropped before the index is read: 1##a#b leaves 1, a and b, so the items
    // are a and b, with b selected.
    for (const QString& p : text.split(QLatin1Char('#')))
        if (!p.isEmpty()) parts << p;
    if (parts.size() < 2) return;
    combo->addItems(parts.mid(1));
    bool ok = false;
    const int index = parts[0].toInt(&ok);
    combo->setCurrentIndex(ok && index >= 0 && index < combo->count() ? index : -1);
}

// ---- Selecting and adding ------------------------------------------------------

int AfegirRegistreCombo(int id, QComboBox* combo) {
    if (!combo) return -1;
    TConsulta q(connexioDe(nullptr));
    q.Param.Camps = {QStringLiteral("RegId"), QStringLiteral("RegNom")};
    q.Param.Taules = {QStringLiteral("reg")};
    q.Param.Condicions << QStringLiteral("RegEst='A'") << q.CondicioNoBuit(q.ExprTrim(QStringLiteral("RegNom")));
    afegirCondicio(q, TCondicio(QStringLiteral("RegId=:_RegId"), {{QStringLiteral("_RegId"), id}}));
    q.Param.Ordre = {QStringLiteral("RegNom")};
    if (!obrirLectura(q) || q.Resultat()->Eof()) return -1;
    combo->addItem(q.Resultat()->Text(QStringLiteral("RegNom")));
    // addItem appends, so the new item is the last one. The combo is not searched for the id here;
    // SeleccionarComboPerId does that beforehand.
    const int i = combo->count() - 1;
    combo->setItemData(i, q.Resultat()->Enter(QStringLiteral("RegId")), RolsControl::Objecte);
    return i;
}

void SeleccionarComboPerId(TComboBox* combo, int id) {
    if (!combo) return;
    if (id > 0) {
        // An id found neither among the items nor among the active records leaves index at -1, so
        // the combo ends with no selection.
        int index = combo->findData(id, RolsControl::Objecte);
        if (index < 0) index = AfegirRegistreCombo(id, combo);
        combo->setCurrentIndex(index);
        ActualitzarHint(combo);
    } else {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->clearEditText();
    }
}

void SeleccionarComboPerText(QComboBox* combo, const QString& text) {
    if (!combo) return;
    // An empty argument stands for the combo's own text, so what was typed into an editable combo
    // is matched to its item.
    const QString t = text.isEmpty() ? combo->currentText().trimmed() : text;
    combo->setCurrentIndex(combo->findText(t, Qt::MatchFixedString));
}

void AfegirItemComboOrdenat(QComboBox* combo, int id, const QString& text) {
    if (!combo) return;
    // The items are copied out before clear and written back sorted: adding Marc to Ana and Pere
    // gives Ana, Marc, Pere with index 1 selected. Only text and id make the round trip.
    TEntrades e;
    for (int i = 0; i < combo->count(); ++i)
        e.append({combo->itemText(i), IdObjecte(combo->itemData(i, RolsControl::Objecte))});
    e.append({text, id});
    OrdenarEntrades(e);
    // Keeps listeners from seeing the half-built list; it is lifted before the final
    // setCurrentIndex so that this selection can be signalled.
    QSignalBlocker b(combo);
    combo->clear();
    for (int i = 0; i < e.size(); ++i) {
        combo->addItem(e[i].text);
        combo->setItemData(i, e[i].id, RolsControl::Objecte);
    }
    b.unblock();
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
}

// ---- Refreshing the loader's name lists ------------------------------------------

namespace {
// Reads the records of the module changed since the list's last refresh
// (the list's own name column) and brings the list up to date.
void refrescar(TLlistaNoms& llista, TDateTime& refresc, int modul, const QString& taula, const QString& clau,
               const QString& columnaNom) {
    // TDateTime counts days, so 86400 turns the difference into seconds. Both directions are
    // tested: a mark 30 seconds old or 30 seconds ahead skips the read, while one 90 seconds ahead
    // does not block it.
    if (std::llround((DataHoraActual() - refresc) * 86400.0) < 60 &&
        std::llround((refresc - DataHoraActual()) * 86400.0) < 60)
        return;
    TConsulta q(connexioDe(nullptr));
    q.Param.Camps = {clau, columnaNom, QStringLiteral("RegEst")};
    // reg holds RegEst, RegStr and RegMod, so another table has to be joined to it on its key.
    if (taula == QLatin1String("reg")) {
        q.Param.Taules = {QStringLiteral("reg")};
    } else {
        q.Param.Taules = {taula, QStringLiteral("reg")};
        q.Param.CampsUnio = {clau, QStringLiteral("RegId")};
        q.Param.Unions = {QStringLiteral("I0011")};
    }
    afegirCondicio(q, TCondicio(QStringLiteral("RegStr=:_RegStr"), {{QStringLiteral("_RegStr"), modul}}));
    q.Param.Condicions << QStringLiteral("RegMod>:_RegMod");
    q.AfegirParametre(QStringLiteral("_RegMod"), DataHoraAText(QLatin1Char('D'), refresc), QLatin1Char('D'));
    // On failure the mark keeps its old value, so the next call tries again from the same point.
    if (!obrirLectura(q)) return;
    refresc = DataHoraServidor();
    QHash<int, QString> canvis;  // id -> new name; "" with a null string: removed
    QList<int> ordre;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const int id = r->Valor(0).toInt();
        if (!canvis.contains(id)) ordre << id;
        canvis.insert(id, r->Text(QStringLiteral("RegEst")) == QLatin1String("A") ? r->Valor(1).toString()
                                                                                : QString());
    }
    if (canvis.isEmpty()) return;
    // Changed ids are left out of the copy and added again with their new names, so a rename makes
    // no duplicate. From 4 Ana and 7 Pere, with 4 removed, 7 renamed Pau and 9 Eva new, Eva and
    // Pau remain.
    TLlistaNoms nova;
    for (const TLlistaNoms::Entrada& e : llista.entrades())
        if (!canvis.contains(e.valor)) nova.afegir(e.text, e.valor);
    for (int id : ordre) {
        const QString& nom = canvis[id];
        if (!nom.isNull()) nova.afegir(nom, id);
    }
    nova.ordenar();
    llista = nova;
}
}  // namespace

// Does nothing while memoria is null. Each list has its own refresh mark, so the one-minute limit
// runs separately for persons, 3001 and 3008.
void RefrescarNomsPersones() {
    if (TMemoriaMetadades* m = marc().memoria.get())
        refrescar(m->persones, m->refrescPersones, 3002, QStringLiteral("dethum"), QStringLiteral("HumId"),
                  QStringLiteral("HumDNI"));
}

void RefrescarNoms3001() {
    if (TMemoriaMetadades* m = marc().memoria.get())
        refrescar(m->noms3001, m->refresc3001, 3001, QStringLiteral("reg"), QStringLiteral("RegId"),
                  QStringLiteral("RegNom"));
}

void RefrescarNoms3008() {
    if (TMemoriaMetadades* m = marc().memoria.get())
        refrescar(m->noms3008, m->refresc3008, 3008, QStringLiteral("detcom"), QStringLiteral("ComId"),
                  QStringLiteral("ComNom"));
}

void AssignarDesplegarCombos(QWidget* formulari) {
    if (!formulari) return;
    for (TComboBox* c : formulari->findChildren<TComboBox*>()) {
        // A hook set earlier is kept, so the routine can run again on the same form. The exact
        // type test also makes the cast inside the hook valid.
        if (TipusExacte(c) != TipusControl::Combo || c->Events.alDesplegar) continue;
        c->Events.alDesplegar = [](QWidget* w) { ajustarAmpleCombo(static_cast<TComboBox*>(w), false, -1); };
    }
}
