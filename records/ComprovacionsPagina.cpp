/*
 * Makes the last checks before a record is saved. For inherited links, CalcularVinclesHeretats
 * parses the "[F]" rules, compares the links each record has with the ids the card gives and
 * answers rows; ConfirmarVinclesHeretats shows such rows, once turned into texts, in a chooser and
 * answers whether the save must stop. The other functions collect the ids of visible fields and
 * find, name or remove agents that are inactive on a date.
 */
#include "records/ComprovacionsPagina.h"

#include "controls/Combos.h"
#include "controls/Llistes.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "records/SeleccioOrdre.h"
#include "roster/Grups.h"

namespace {

// Zero and negative numbers are accepted too; only text that is not an integer is refused, and
// valor is then 0.
bool enterPositiu(const QString& text, int& valor) {
    bool ok = false;
    valor = text.trimmed().toInt(&ok);
    return ok;
}

bool agentConegut(int id, const TGrups& grups) { return grups.Agents() && grups.Agents()->Agent(id); }

}  // namespace

QList<TVincleHeretat> VinclesHeretatsFixos(const QString& xfiEDe) {
    QList<TVincleHeretat> r;
    // "[F]12=5;0;7" gives type 12, origins 5 and 7, and the text "5;0;7". "[F]12" is kept with no
    // origins, while "[F]12=5;x" is dropped whole because one origin cannot be read.
    for (const QString& entrada : xfiEDe.split(QLatin1Char('#'))) {
        if (!entrada.startsWith(QLatin1String("[F]"))) continue;
        const QString resta = entrada.mid(3);
        const qsizetype igual = resta.indexOf(QLatin1Char('='));
        TVincleHeretat v;
        if (!enterPositiu(igual < 0 ? resta : resta.left(igual), v.tipus)) continue;
        bool bo = true;
        if (igual >= 0) {
            v.textOrigens = resta.mid(igual + 1);
            for (const QString& o : v.textOrigens.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                int c = 0;
                if (!enterPositiu(o, c)) {
                    bo = false;
                    break;
                }
                if (c != 0) v.origens << c;
            }
        }
        if (bo) r << v;
    }
    return r;
}

QList<TFilaVincleHeretat> CalcularVinclesHeretats(const QString& xfiEDe, const QList<int>& vinculats,
                                                  const TFontsVinclesHeretats& fonts) {
    QList<TFilaVincleHeretat> r;
    for (const TVincleHeretat& v : VinclesHeretatsFixos(xfiEDe)) {
        if (v.tipus == 0) continue;
        // Without the nombreVincles callback no type can be shown to be single, so no row is made.
        if (!fonts.nombreVincles || fonts.nombreVincles(v.tipus) != 1) continue;
        QList<int> a;
        if (fonts.idsOrigen)
            for (int c : v.origens)
                for (int id : fonts.idsOrigen(c))
                    if (!a.contains(id)) a << id;
        for (int s : vinculats) {
            const QList<int> cur = fonts.vinclesDesti ? fonts.vinclesDesti(v.tipus, s) : QList<int>();
            // With ids {5, 7}, a record linked to 5 gives no row, while one linked to 9 or to
            // nothing does. With no ids, only a record that has a link gives a row. Just the first
            // current link is compared.
            if ((cur.isEmpty() && !a.isEmpty()) || (!cur.isEmpty() && !a.contains(cur.first())))
                r << TFilaVincleHeretat{s, cur.value(0), v.tipus, a, v.textOrigens};
        }
    }
    return r;
}

bool OmplirSeleccioHeretats(TSeleccioOrdre& s, const QList<TFilaTextosHeretat>& files) {
    s.SetCaption(TextLiteral(71563));
    s.SetTitol(TextLiteral(71564));
    s.SetColumnes({TextLiteral(28736), TextLiteral(71565), TextLiteral(200087), TextLiteral(71566),
                   TextLiteral(200087)});
    s.SetMarcaA(false);
    s.MostrarCancelar(true);
    s.SetMarcaC(true);
    s.SetMarcaB(false);
    s.SetPosicio(0, 0);
    s.SetPistaCancelar(TextLiteral(71567));
    QStringList c1, c2, c3, c4, c5;
    QList<int> ids;
    for (const TFilaTextosHeretat& f : files) {
        c1 << f.descriptor;
        c2 << f.tipus;
        c3 << f.actual;
        c4 << f.origens;
        c5 << f.ids;
        ids << f.registre;
    }
    // The first call that fails stops the chain, so the chooser may be partly filled when the
    // answer is false; ConfirmarVinclesHeretats then does not show it.
    const bool ok = s.OmplirColumna(1, c1, 150) && s.OmplirColumna(2, c2, 150) && s.OmplirColumna(3, c3, 50) &&
                    s.OmplirColumna(4, c4, 150) && s.OmplirColumna(5, c5, 50) && s.AssignarIds(ids);
    if (ok) s.Redimensionar();
    return ok;
}

bool ConfirmarVinclesHeretats(const QList<TFilaTextosHeretat>& files, QWidget* pare,
                              const std::function<int(TSeleccioOrdre&)>& mostrar) {
    if (files.isEmpty()) return false;
    TSeleccioOrdre s(pare);
    if (!OmplirSeleccioHeretats(s, files)) {
        marc().ui().missatge(TextLiteral(71042));
        return false;
    }
    const int resposta = mostrar ? mostrar(s) : s.exec();
    return resposta != QDialog::Accepted;
}

QList<int> IdsCampsVisibles(const QWidget* panelCentre, const QList<QPair<QWidget*, int>>& controls) {
    QList<int> r;
    if (!panelCentre) return r;
    // isVisibleTo looks no higher than the panel, so the result is the same while the panel itself
    // is hidden.
    for (const auto& [control, id] : controls)
        if (control && panelCentre->isAncestorOf(control) && control->isVisibleTo(panelCentre)) r << id;
    return r;
}

int PrimerAgentInactiu(const QList<int>& ids, TDateTime data, const TGrups& grups) {
    for (int id : ids)
        if (agentConegut(id, grups) && grups.AgentInactiu(id, data)) return id;
    return 0;
}

QString MissatgeAgentInactiu(int agent, const TGrups& grups) {
    const QString nom = grups.Agents() ? grups.Agents()->Nom(agent) : QString();
    return TextLiteral(29796) + QLatin1Char(' ') + nom + QLatin1Char(' ') + TextLiteral(29797) + QLatin1Char('.');
}

int TreureAgentsInactius(QWidget* control, TDateTime data, const TGrups& grups) {
    int trets = 0;
    const auto inactiu = [&](const QVariant& objecte) {
        const int id = IdObjecte(objecte);
        return id != 0 && agentConegut(id, grups) && grups.AgentInactiu(id, data);
    };
    switch (TipusExacte(control)) {
    case TipusControl::Combo:
    case TipusControl::CheckListEdit: {
        auto* c = static_cast<QComboBox*>(control);
        // Going backwards keeps the positions still to visit unchanged after a removal; going
        // forwards would skip the item after each one removed.
        for (int i = c->count() - 1; i >= 0; --i)
            if (inactiu(c->itemData(i, RolsControl::Objecte))) {
                c->removeItem(i);
                ++trets;
            }
        break;
    }
    case TipusControl::ListBox: {
        auto* l = static_cast<QListWidget*>(control);
        for (int i = l->count() - 1; i >= 0; --i)
            if (inactiu(l->item(i)->data(RolsControl::Objecte))) {
                // takeItem hands the item over to the caller, so it has to be deleted here.
                delete l->takeItem(i);
                ++trets;
            }
        break;
    }
    default: break;
    }
    return trets;
}
