/*
 * Adapts the open list windows to the record-list service interface and opens lists for the main
 * window. Callers hand over plain QObject or QWidget pointers; each call casts its pointer to
 * TRegistre or TConfirmarLlista and forwards to it, and a pointer of another class gives a neutral
 * answer or does nothing. Opening goes the other way: a request is copied into a TObrirRegistre
 * and moved to the global ObrirRegistre. InstalarLlistes has to run before the rest of the program
 * can reach these services or the value-list pick.
 */
#include "browser/ServeisRegistre.h"
#include "browser/SeleccioNode.h"

#include "browser/ConfirmarLlista.h"
#include "browser/Registre.h"
#include "controls/FinestraPrincipal.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/ElementsLlistes.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "records/GesDespEle.h"

#include <QApplication>
#include <QDate>
#include <QPair>

namespace {

// qobject_cast gives null for a null pointer as well as for another class, so the callers below
// need only one test.
TRegistre* llista(QObject* o) { return qobject_cast<TRegistre*>(o); }
const TRegistre* llista(const QObject* o) { return qobject_cast<const TRegistre*>(o); }

// Turns a position in the tree's Files() order into its row. A null list, a negative position or
// one past the end gives nullptr, so callers test only the row.
TFila filaA(const TRegistre* r, int posicio) {
    if (!r || posicio < 0) return nullptr;
    const QList<TFila> files = r->Arbre->Files();
    return posicio < files.size() ? files[posicio] : nullptr;
}

}  // namespace

int TServeisRegistre::ObrirRegistre(const TPeticioLlista& p) {
    TObrirRegistre o;
    o.tipusLlista = p.tipusLlista;
    o.element = p.element;
    o.mode = p.mode;
    o.parametres = p.parametres;
    o.valorsDefecte = p.valorsDefecte;
    // The pair is stored in reverse: {5, 9} becomes the filter {9, 5}. A list that does not hold
    // exactly two numbers sets no filter.
    if (p.parella.size() == 2) o.filtreVincle = {p.parella[1], p.parella[0]};
    // Title and criteria are copied only when given, so that an empty one does not overwrite what
    // TObrirRegistre starts with.
    if (!p.titol.isEmpty()) o.titol = p.titol;
    if (!p.criteris.isEmpty()) o.criteris = p.criteris;
    o.valorInicial = p.valor;
    o.pagines = p.pagines;
    o.atributs = p.atributs;
    o.resultat = p.ids;
    o.vinclesSel = p.vinclesSel;
    o.fitxa = p.fitxa;
    return ::ObrirRegistre(std::move(o)) ? 1 : 0;
}

int TServeisRegistre::SeleccionarRegistre(int modul, int preseleccionat) {
    // The leading :: matters here and in the two methods below: without it the name would resolve
    // to the method itself, which would call itself without end.
    return ::SeleccionarRegistre(modul, preseleccionat);
}

void TServeisRegistre::MostrarVinclesRegistre(const TDefElement& element) { ::MostrarVinclesRegistre(element); }

void TServeisRegistre::MostrarNodesLlista(int modul, const QList<int>& ids) { ::MostrarNodesLlista(modul, ids); }

void TServeisRegistre::RefrescarItem(QObject* l, int idAntic, int idNou, QChar lletra) {
    if (TRegistre* r = llista(l); r && r->Panel()) r->Panel()->RefrescarItem(idAntic, idNou, lletra);
}

void TServeisRegistre::Recarregar(QWidget* l) {
    if (TRegistre* r = llista(l)) r->Recarregar();
}

void TServeisRegistre::AplicarModeEdicio(QWidget* l) {
    if (TRegistre* r = llista(l)) r->AplicarModeEdicio();
}

int TServeisRegistre::MostrarLlistaErrors(QWidget*, const QStringList&, const QList<int>&) {
    // No window lists the errors of a multiple modification: nothing stops the save.
    return 0;
}

bool TServeisRegistre::EsLlista(const QObject* o) const { return llista(o) != nullptr; }

// -1 tells "not a list" apart from mode 0, which a list can have.
int TServeisRegistre::ModeLlista(const QObject* l) const {
    const TRegistre* r = llista(l);
    return r ? r->Mode() : -1;
}

const TDefElement* TServeisRegistre::ElementLlista(const QObject* l) const {
    const TRegistre* r = llista(l);
    return r ? r->ElementFinestra() : nullptr;
}

// The position counts in Files() order, the same order filaA reads, so it can be passed on to
// RegistreItem or TancatItem. -1 means no list or no current row.
int TServeisRegistre::PosicioSeleccionada(const QObject* l) const {
    const TRegistre* r = llista(l);
    if (!r) return -1;
    const TFila actual = r->Arbre->FilaActual();
    return actual ? int(r->Arbre->Files().indexOf(actual)) : -1;
}

int TServeisRegistre::NombreItems(const QObject* l) const {
    const TRegistre* r = llista(l);
    return r ? r->Arbre->NombreFiles() : 0;
}

int TServeisRegistre::RegistreItem(const QObject* l, int posicio) const {
    const TFila f = filaA(llista(l), posicio);
    return f ? f->Id : 0;
}

// An empty result means no such row or a row without a Linia; it is not the same as a Tancat of 0.
std::optional<int> TServeisRegistre::TancatItem(const QObject* l, int posicio) const {
    const TFila f = filaA(llista(l), posicio);
    if (!f || !f->Linia) return std::nullopt;
    return f->Linia->Tancat;
}

void TServeisRegistre::PosarTancatItem(QObject* l, int posicio, int tancat) {
    TRegistre* r = llista(l);
    // A row is found only when r is a list, so r needs no test of its own.
    if (TFila f = filaA(r, posicio)) r->Arbre->PosarTancat(f, tancat);
}

QList<int> TServeisRegistre::IdsArbre(QObject* l, QList<int>* atributs) {
    TRegistre* r = llista(l);
    return r ? r->IdsArbre(atributs) : QList<int>{};
}

QList<int> TServeisRegistre::IdsVinculats(const QObject* l) const {
    const TRegistre* r = llista(l);
    return r ? r->Restriccio() : QList<int>{};
}

void TServeisRegistre::PosarIdsVinculats(QObject* l, const QList<int>& ids) {
    if (TRegistre* r = llista(l)) r->PosarRestriccio(ids);
}

void TServeisRegistre::Actualitzar(QObject* l) {
    if (TRegistre* r = llista(l)) r->Actualitzar();
}

void TServeisRegistre::PassarLlistesEditor(QObject* l) {
    // The ids returned are dropped here; a caller that wants them uses IdsArbre.
    if (TRegistre* r = llista(l)) r->IdsArbre();
}

void TServeisRegistre::PosarModePare(QObject* l, int mode) {
    if (TRegistre* r = llista(l)) r->PosarModePare(mode);
}

void TServeisRegistre::ActivarNou(QObject* l, bool actiu) {
    if (TRegistre* r = llista(l)) r->ActivarNou(actiu);
}

void TServeisRegistre::RegistresRellegits(const QList<QPair<int, int>>& modulsIRegistres) {
    QList<TRegistre*> llistes;
    // findChildren returns descendants only, so a list that is itself a top-level window is added
    // by the cast. The lists are gathered before the first reload, so no reload runs during the
    // walk.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* r = qobject_cast<TRegistre*>(w)) llistes << r;
        llistes << w->findChildren<TRegistre*>();
    }
    for (TRegistre* r : std::as_const(llistes)) {
        // One match is enough, and a list reloads once however many pairs match. A pair {0, 25}
        // names no module and so touches only lists whose tree holds id 25.
        bool afectada = false;
        for (const auto& [modul, id] : modulsIRegistres)
            afectada = afectada || (modul != 0 && modul == r->TipusLlista()) || r->Arbre->TrobarId(id);
        if (afectada) r->Recarregar();
    }
}

int TServeisRegistre::TipusConfirmacio(const QObject* d) const {
    const auto* c = qobject_cast<const TConfirmarLlista*>(d);
    return c ? c->Tipus() : -1;
}

QList<int> TServeisRegistre::IdsConfirmacio(const QObject* d) const {
    const auto* c = qobject_cast<const TConfirmarLlista*>(d);
    return c ? c->Ids() : QList<int>{};
}

void TServeisRegistre::IniciarProgres(QObject* d, int minim, int maxim, int pas) {
    if (auto* c = qobject_cast<TConfirmarLlista*>(d)) c->IniciarProgres(minim, maxim, pas);
}

void TServeisRegistre::TextEstatConfirmacio(QObject*, const QString&) {}

void TServeisRegistre::TancarConfirmacio(QObject* d) {
    if (auto* c = qobject_cast<TConfirmarLlista*>(d)) c->close();
}

// ---- installation ---------------------------------------------------------------------------

void InstalarLlistes(TServeisRegistre* serveis) {
    posarServeisLlistes(serveis);
    if (!serveis) {
        seleccionarRegistres() = nullptr;
        return;
    }
    // The value-list manager's record pick: a modal pick that hands back the chosen ids.
    seleccionarRegistres() = [](int modul, const QList<int>& inicials) -> std::optional<QList<int>> {
        // The pick works on a local copy, so a cancelled one leaves the caller's ids alone. With
        // no initial ids it starts from {1}.
        QList<int> resultat = inicials.isEmpty() ? QList<int>{1} : inicials;
        TObrirRegistre o;
        o.tipusLlista = modul;
        o.mode = 0;
        o.resultat = &resultat;
        if (!::ObrirRegistre(std::move(o))) return std::nullopt;
        return resultat;
    };
}

void ObrirLlistaModul(int modul, int idInicial) {
    TObrirRegistre o;
    o.tipusLlista = modul;
    o.mode = 1;
    o.valorInicial = idInicial;
    ::ObrirRegistre(std::move(o));
}

void ObrirModulInicial() {
    if (!marc().memoria || !marc().memoria->ModulHabilitat(1006)) return;
    // Qt counts Monday as 1 and Sunday as 7; the number serves below as the code to look up.
    const int dia = QDate::currentDate().dayOfWeek();
    TObrirRegistre o;
    o.tipusLlista = 1006;
    o.mode = 1;
    o.titol = TextLiteral(36784);
    // The text has the operator-then-value form that TTaulaDates::AplicarCriteriTemps reads: MI
    // with @TA covers the dates up to and including today.
    o.criteris = QStringList{QStringLiteral("9709=MI @TA "),
                             QStringLiteral("9703=%1").arg(idPerAlt(3409000, QStringLiteral("AC"))),
                             QStringLiteral("9704=%1").arg(idPerAlt(2011000, QString::number(dia)))};
    o.valorInicial = -1;
    ::ObrirRegistre(std::move(o));
    // The row count is read only after the list has been opened, and a window with no real rows is
    // closed at once.
    if (TFinestraPrincipal* f = finestraPrincipal())
        if (auto* r = qobject_cast<TRegistre*>(f->BuscarFillMDI(500001006)); r && r->NombreFilesReals() == 0)
            r->BotoTancarClick();
}

void RepintarLlistes() {
    // allWidgets also reaches lists embedded in other windows, which a walk over top-level windows
    // alone would miss.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* r = qobject_cast<TRegistre*>(w)) {
            r->AplicarZebra();
            r->Arbre->viewport()->update();
        }
}
