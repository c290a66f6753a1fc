/*
 * Keeps the link criteria of a search panel: ids chosen through a pick button, tested against the
 * ids linked to each record of the list. The chosen ids live in a dynamic property of the button,
 * written by the picker or by a change in the linked control. When a search starts,
 * PrepararEnllassos copies them into each criterion; LlegirValorsFila then gathers linked ids row
 * by row, and CarregarEnllassos drops the rows that fail an "@I" criterion. AfegirJoinsEnllas
 * stands apart and builds the table joins of a statement.
 */
#include "browser/EnllasMultiple.h"

#include "browser/PanelForm0.h"
#include "browser/Registre.h"
#include "common/Consulta.h"
#include "common/ParamConsulta.h"
#include "common/RenderSQL.h"
#include "controls/Combos.h"
#include "controls/Control.h"
#include "controls/ControlsLlista.h"
#include "controls/ObjectesControl.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/LlistaXfi.h"

#include <exception>

namespace {

// The dynamic property of a pick button that holds its chosen ids.
constexpr const char* PropietatIdsTriats = "IdsTriats";

QList<int> idsDeObjectes(const QList<QVariant>& objectes) {
    QList<int> ids;
    for (const QVariant& o : objectes) ids << IdObjecte(o);
    return ids;
}

// A blank first name matches nothing, so a definition without a name never picks up a control that
// has none. Otherwise " cmbClient" and "CMBCLIENT" are the same name.
bool mateixNom(const QString& a, const QString& b) {
    return !a.trimmed().isEmpty() && a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---- the link criterion ------------------------------------------------------------------

void TEnllasMultiple::Buidar() {
    perRegistre_.clear();
    actual_ = 0;
    nova_ = true;
}

void TEnllasMultiple::LlegirFila(int registre, const QVariant& enllasat) {
    // Rows of one record must come together: (5,10), (5,11), (7,20) give 5 the list [10,11] and 7
    // the list [20]. A record that comes back after another one, or after NovaLlista, starts from
    // an empty list, so a second reading replaces the first.
    if (nova_ || registre != actual_ || !perRegistre_.contains(registre)) perRegistre_[registre].clear();
    nova_ = false;
    actual_ = registre;
    // By now the record has its list, so a row without a link leaves an empty list, not a missing
    // one; CarregarEnllassos treats the two differently.
    if (!enllasat.isValid() || enllasat.isNull()) return;
    bool ok = false;
    const int id = enllasat.toString().trimmed().toInt(&ok);
    if (ok) perRegistre_[registre] << id;
}

// The pointer leads into the hash itself, so use it before the next LlegirFila or Buidar, which
// may move or drop the list.
const QList<int>* TEnllasMultiple::Llista(int registre) const {
    const auto i = perRegistre_.constFind(registre);
    return i == perRegistre_.cend() ? nullptr : &*i;
}

bool TEnllasMultiple::EnllasatATots(int registre) const {
    const QList<int>* l = Llista(registre);
    // A record without a list passes only when nothing was chosen. With [3,8] chosen, the list
    // [8,9,3] passes and [3] does not.
    if (!l) return IdsTriats.isEmpty();
    for (int id : IdsTriats)
        if (!l->contains(id)) return false;
    return true;
}

// ---- the panel's link criteria -------------------------------------------------------------

std::optional<QList<int>> TPanelForm0::IdsTriatsBoto(const QObject* boto) {
    if (!boto) return std::nullopt;
    const QVariant v = boto->property(PropietatIdsTriats);
    // nullopt means that the button holds no list of ids; an empty list is a different answer,
    // left by BotoEnllasClick after a pick of nothing.
    if (!v.isValid() || !v.canConvert<QList<int>>()) return std::nullopt;
    return v.value<QList<int>>();
}

void TPanelForm0::PosarIdsTriatsBoto(QObject* boto, std::optional<QList<int>> ids) {
    if (!boto) return;
    boto->setProperty(PropietatIdsTriats, ids ? QVariant::fromValue(*ids) : QVariant());
}

QList<const TCBas*> TPanelForm0::definicionsEnllas() const {
    // The panel's own class first, then the base class's rows.
    QList<const TCBas*> r;
    if (!marc().cmp) return r;
    // The lookups stop at the first match, so a row of the panel's own class wins over one of the
    // base class.
    for (const QString& classe : {QString::fromLatin1(metaObject()->className()), QStringLiteral("TPanelForm0")})
        for (const TCBas* d : marc().cmp->DefinicionsClasse(classe, -1)) r << d;
    return r;
}

const TCBas* TPanelForm0::definicioEnllas(const QString& control) const {
    for (const TCBas* d : definicionsEnllas())
        if (mateixNom(d->CmpCtr, control)) return d;
    return nullptr;
}

QWidget* TPanelForm0::controlEnllas(const QString& nom) const {
    if (nom.trimmed().isEmpty()) return nullptr;
    for (QWidget* w : findChildren<QWidget*>())
        if (mateixNom(w->objectName(), nom)) return w;
    return nullptr;
}

void TPanelForm0::CrearEnllas(QWidget* checkList, const TCBas& definicio) {
    if (!checkList) return;
    // A control is one link criterion, however often it is bound.
    for (const auto& e : enllassos_)
        if (e->Control == checkList) return;
    QWidget* boto = controlEnllas(definicio.CmpT02);
    if (!boto || !EsBoto(boto)) return;
    auto e = std::make_unique<TEnllasMultiple>();
    e->NomControl = definicio.CmpCtr;
    e->Control = checkList;
    e->Boto = boto;
    e->ComboMode = controlEnllas(definicio.CmpT03);
    e->ColumnaResultat = definicio.CmpCol.trimmed();
    enllassos_.push_back(std::move(e));
}

// The fills call this at the first row of a record, before LlegirValorsFila. It matters when the
// record just read is read again, as in a refresh: without the mark its new ids would be added to
// the old list.
void TPanelForm0::NovesLlistesEnllas() {
    for (const auto& e : enllassos_) e->NovaLlista();
}

void TPanelForm0::LlegirValorsFila(const TResultat& fila) {
    if (enllassos_.empty()) return;
    const int registre = fila.Enter(QStringLiteral("RRegId"));
    for (const auto& e : enllassos_) {
        if (!e->Actiu || e->ColumnaResultat.isEmpty()) continue;
        // A result without the column counts as a row without a link: the record still gets its
        // list, and under "@I" it is removed as linked to nothing.
        const int pos = fila.Posicio(e->ColumnaResultat);
        e->LlegirFila(registre, pos >= 0 ? fila.Valor(pos) : QVariant());
    }
}

// Works on a copy of the button's ids, so picking others while rows are still arriving does not
// change the search under way. [4,9] makes the criterion active; an empty list or none leaves it
// inactive.
void TPanelForm0::PrepararEnllassos() {
    for (const auto& e : enllassos_) {
        e->IdsTriats.clear();
        e->Buidar();
        const std::optional<QList<int>> ids = IdsTriatsBoto(e->Boto);
        e->Actiu = ids && !ids->isEmpty();
        if (ids) e->IdsTriats = *ids;
    }
}

void TPanelForm0::CarregarEnllassos() {
    if (!Finestra || !Finestra->Arbre) return;
    for (const auto& e : enllassos_) {
        auto* combo = qobject_cast<TComboBox*>(e->ComboMode.data());
        if (!e->Actiu || !combo) continue;
        // "@O": the condition on the button's column already keeps the
        // records linked to any chosen one.
        if (altElement(combo) != QLatin1String("@I")) continue;
        // "@I": a record read by the fill that is not linked to every chosen
        // record leaves the list. Rows the fill did not read stay.
        QList<int> fora;
        for (TFila f : Finestra->Arbre->Files())
            if (f->Id != 0 && e->Llista(f->Id) && !e->EnllasatATots(f->Id)) fora << f->Id;
        Finestra->EliminarFiles(fora);
    }
}

QWidget* TPanelForm0::BotoDeControlEnllas(const QString& control) const {
    for (const auto& e : enllassos_)
        if (mateixNom(e->NomControl, control)) return e->Boto;
    return nullptr;
}

int TPanelForm0::IndexDefinicioBoto(const QString& boto) const {
    const QList<const TCBas*> defs = definicionsEnllas();
    for (qsizetype i = 0; i < defs.size(); ++i)
        if (mateixNom(defs[i]->CmpT02, boto)) return int(i);
    return -1;
}

// Copies the selection of a changed control to its button, where the next search reads it. A check
// list finds its button through the criteria, a combo through its definition's CmpT02.
void TPanelForm0::CanviControlEnllas(QObject* emissor) {
    try {
        auto* w = qobject_cast<QWidget*>(emissor);
        if (!w) return;
        QWidget* boto = nullptr;
        QList<int> ids;
        if (TipusExacte(w) == TipusControl::CheckListEdit) {
            boto = BotoDeControlEnllas(w->objectName());
            ids = idsDeObjectes(objectesMarcats(static_cast<TCheckListEdit*>(w)));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const TCBas* d = definicioEnllas(w->objectName());
            if (d && !d->CmpT02.trimmed().isEmpty()) boto = controlEnllas(d->CmpT02);
            ids = idsDeObjectes(objecteActual(combo));
        }
        if (!boto) return;
        PosarIdsTriatsBoto(boto, ids.isEmpty() ? std::nullopt : std::optional<QList<int>>(ids));
    } catch (const std::exception&) {
    }
}

void TPanelForm0::BotoEnllasClick(QObject* emissor) {
    try {
        if (!EsBoto(emissor)) return;
        const QString nom = emissor->objectName();
        const int index = IndexDefinicioBoto(nom);
        if (index < 0) return;
        QWidget* control = controlEnllas(definicionsEnllas().at(index)->CmpCtr);
        if (!control) return;
        const bool checkList = TipusExacte(control) == TipusControl::CheckListEdit;
        auto* combo = checkList ? nullptr : qobject_cast<QComboBox*>(control);
        if (!checkList && !combo) return;
        TriarEnllas(emissor, checkList ? 0 : 1, QLatin1Char('D'));
        QList<int> ids = IdsTriatsBoto(emissor).value_or(QList<int>{});
        // TriarEnllas writes [0] when nothing is chosen. Left like that, 0 would count as a chosen
        // id and make the criterion active.
        if (ids == QList<int>{0}) {
            ids.clear();
            PosarIdsTriatsBoto(emissor, ids);
        }
        if (checkList) {
            QList<QVariant> objectes;
            for (int id : ids) objectes << QVariant(id);
            marcarObjectes(static_cast<TCheckListEdit*>(control), objectes);
        } else if (ids.isEmpty()) {
            combo->setCurrentIndex(-1);
        } else {
            SeleccionarObjecteCombo(combo, ids.first());
        }
    } catch (const std::exception&) {
    }
}

void TPanelForm0::TriarEnllas(QObject* boto, int limit, QChar direccio) {
    QList<int> triats;
    // The selection handed to the picker starts with the limit, followed by the ids already
    // chosen: limit 1 and id 7 give [1,7]. The picker answers in this same list, which therefore
    // has to outlive the call.
    QList<int> sel{limit};
    try {
        if (AplicantCriteris) {
            triats = SeleccioExterna;
        } else {
            if (const std::optional<QList<int>> ids = IdsTriatsBoto(boto)) {
                sel << *ids;
                triats = *ids;
            }
            const TCBas* d = boto ? definicioEnllas(boto->objectName()) : nullptr;
            const int tipusVincle = d ? d->CmpN01 : 0;
            const int llista = marc().llistaXfi
                                   ? marc().llistaXfi->ValorEnter(tipusVincle, direccio == QLatin1Char('D')
                                                                                   ? QStringLiteral("XfiDst")
                                                                                   : QStringLiteral("XfiOst"))
                                   : 0;
            TObrirRegistre o;
            o.tipusLlista = llista;
            o.mode = 2;
            o.criteris = CriterisEnllas(boto);
            o.valorInicial = -1;
            o.resultat = &sel;
            // Without a list type, or when ObrirRegistre returns false, the earlier ids stand.
            if (llista > 0 && ObrirRegistre(o)) triats = sel;
            if (Finestra) {
                Finestra->raise();
                Finestra->activateWindow();
            }
        }
    } catch (const std::exception&) {
    }
    if (triats.isEmpty()) triats << 0;
    PosarIdsTriatsBoto(boto, triats);
}

// ---- joins -------------------------------------------------------------------------------

bool TPanelForm0::AfegirJoinsEnllas(TParamConsulta& p, const QStringList& taules, const QStringList& claus,
                                   const QStringList& alies, const QList<int>& tipus, const QList<int>& inclosos,
                                   const QList<int>& tipusVincle, int primer) {
    const qsizetype n = taules.size();
    const auto mida = [n](qsizetype m, bool potFaltar) { return m == n || (potFaltar && m == 0); };
    if (n == 0 || !mida(claus.size(), false) || !mida(tipus.size(), false) || !mida(alies.size(), true) ||
        !mida(inclosos.size(), true) || !mida(tipusVincle.size(), true))
        return false;
    // Join specifications count tables and columns from the first.
    if (!p.Taules.isEmpty() || !p.CampsUnio.isEmpty()) return false;

    QStringList t, c, a;
    QList<int> k, v;
    int lider = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (!inclosos.isEmpty() && inclosos[i] == 0) continue;
        if (!TRenderSQL::NomValid(taules[i]) || !TRenderSQL::NomColumnaValid(claus[i]) ||
            (!alies.isEmpty() && !alies[i].isEmpty() && !TRenderSQL::NomValid(alies[i])))
            return false;
        // Tables left out shift the positions, so the leading one is noted by its place among
        // those kept: primer 2 with inclosos [1,0,1] gives 1. If it is itself left out, the method
        // returns false before p has been touched.
        if (i == primer) lider = int(t.size());
        t << taules[i];
        c << claus[i];
        a << (alies.isEmpty() ? QString() : alies[i]);
        k << tipus[i];
        v << (tipusVincle.isEmpty() ? 0 : tipusVincle[i]);
    }
    if (lider < 0) return false;
    const bool ambTipusVincle = !tipusVincle.isEmpty();
    const bool ambVincles = k.contains(2);
    const auto inserir = [&](qsizetype pos, const QString& taula, const QString& al) {
        t.insert(pos, taula);
        a.insert(pos, al);
        k.insert(pos, 0);
        v.insert(pos, 0);
    };
    const auto num = [](qsizetype x) { return QString::number(x); };
    QStringList unions;
    // The other tables start at table pt and their key columns at pc.
    qsizetype pt = 0, pc = 0;
    // A left join of each other table of a kind: the known side, then the
    // table and its key, and its link type when given and not 0.
    const auto unionsTipus = [&](int tipusTaula, const QString& conegut, const QString& termeVincle) {
        for (qsizetype i = pt; i < t.size(); ++i) {
            if (k[i] != tipusTaula) continue;
            QString u = conegut + num(i) + u'.' + num(pc + i - pt);
            if (!termeVincle.isEmpty() && ambTipusVincle && v[i] != 0) u += termeVincle + num(v[i]);
            unions << u;
        }
    };
    // The first kept table leads: its key meets R.RegId. With links the tables are leader, reg,
    // xno, others from 3, and the columns leader's key, RegId, four of xno, others from 6. Kind 1
    // hangs from the leader's key, kind 2 from XnoDst of an xno row with XnoEst 0.
    if (lider == 0) {
        inserir(1, QStringLiteral("reg"), QStringLiteral("R"));
        c.insert(1, QStringLiteral("RegId"));
        if (ambVincles) {
            inserir(2, QStringLiteral("xno"), QString());
            c.insert(2, QStringLiteral("XnoOri"));
            c.insert(3, QStringLiteral("XnoDst"));
            c.insert(4, QStringLiteral("XnoXfi"));
            c.insert(5, QStringLiteral("XnoEst"));
        }
        pt = ambVincles ? 3 : 2;
        pc = ambVincles ? 6 : 2;
        unions << QStringLiteral("I0011");
        unionsTipus(1, QStringLiteral("L0.0."), QString());
        if (ambVincles) {
            unions << QStringLiteral("L0022 & 25=#0");
            unionsTipus(2, QStringLiteral("L2.3."), QStringLiteral(" & 24=#"));
        }
    } else {
        // Another table leads: it moves to 0, the first kept table falls to 1, then come X1 and R.
        // "I0022" joins the leader's key to XnoDst of X1, "I2311" XnoOri of X1 to table 1, and
        // "I1134" table 1 to RegId. Kind 2 tables go through a second xno, X2, because X1 is tied
        // to the leader.
        t.move(lider, 0);
        c.move(lider, 0);
        a.move(lider, 0);
        k.move(lider, 0);
        v.move(lider, 0);
        inserir(2, QStringLiteral("xno"), QStringLiteral("X1"));
        inserir(3, QStringLiteral("reg"), QStringLiteral("R"));
        c.insert(2, QStringLiteral("XnoDst"));
        c.insert(3, QStringLiteral("XnoOri"));
        c.insert(4, QStringLiteral("RegId"));
        c.insert(5, QStringLiteral("XnoXfi"));
        c.insert(6, QStringLiteral("XnoEst"));
        if (ambVincles) inserir(4, QStringLiteral("xno"), QStringLiteral("X2"));
        pt = ambVincles ? 5 : 4;
        // Two table keys and five inserted columns come first, with X2 or without it, since X2
        // uses the same column names again.
        pc = 7;
        QString primera = QStringLiteral("I0022 & 26=#0");
        if (ambTipusVincle && v[0] != 0) primera += QStringLiteral(" & 25=#") + num(v[0]);
        unions << primera << QStringLiteral("I2311") << QStringLiteral("I1134");
        unionsTipus(1, QStringLiteral("L1.1."), QString());
        if (ambVincles && t.size() > pt) {
            unions << QStringLiteral("L1143 & 46=#0");
            unionsTipus(2, QStringLiteral("L4.2."), QStringLiteral(" & 45=#"));
        }
    }
    p.Taules = t;
    p.CampsUnio = c;
    p.Alies = a;
    p.Unions << unions;
    return true;
}
