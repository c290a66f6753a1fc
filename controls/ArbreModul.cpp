/*
 * Loads one module's records from the database into a tree drop-down and keeps the selected
 * position while the list opens and closes. The constructor reads the current selection, then
 * carregar queries the records, lets OrdenarArbre turn the flat list into roots and children, and
 * adds the nodes recursively. Two hooks on the combo save the position on closing and put it back
 * on opening; they hold a pointer to the object, so the destructor detaches them. The combo is
 * reached through a guarded pointer that is null once its window is gone, which is why the methods
 * test it first.
 */
#include "controls/ArbreModul.h"

#include "common/Consulta.h"
#include "controls/Combos.h"
#include "data/Literals.h"

#include <QFontMetrics>
#include <QStandardItemModel>
#include <functional>

TArbreOrdenat OrdenarArbre(const QList<TNodeArbre>& nodes, bool ordenarGermans) {
    const int n = int(nodes.size());
    QHash<int, int> perId;
    perId.reserve(n);
    // Going backwards lets a later insert overwrite an earlier one, so the lowest index stays for
    // a repeated id.
    for (int i = n - 1; i >= 0; --i) perId.insert(nodes[i].id, i);  // the first of an id wins
    std::vector<int> pare(size_t(n), -1);
    // From here on parents are list indexes, with -1 for a root. A parent id that is not in the
    // list, commonly 0, gives -1.
    for (int i = 0; i < n; ++i) pare[size_t(i)] = perId.value(nodes[i].pare, -1);

    TArbreOrdenat r;
    // Loops of parents: every record on a loop becomes a root.
    std::vector<char> estat(size_t(n), 0);  // 0 unseen, 1 on the current walk, 2 done
    std::vector<int> cami;
    // Follows the parents up from each unseen record. Each record is marked 2 after its walk, so
    // none is walked twice and the cost stays linear.
    for (int i = 0; i < n; ++i) {
        if (estat[size_t(i)]) continue;
        cami.clear();
        int j = i;
        while (j >= 0 && estat[size_t(j)] == 0) {
            estat[size_t(j)] = 1;
            cami.push_back(j);
            j = pare[size_t(j)];
        }
        // Meeting a record of the current walk means a loop; meeting one marked 2 only joins an
        // earlier walk. Only the part of the path from j on is the loop: with parents 1 to 2, 2 to
        // 3 and 3 to 2, records 2 and 3 become roots and 1 stays under 2.
        if (j >= 0 && estat[size_t(j)] == 1) {
            bool dins = false;
            for (int k : cami) {
                dins = dins || k == j;
                if (dins) {
                    pare[size_t(k)] = -1;
                    r.cicles << nodes[k].id;
                }
            }
        }
        for (int k : cami) estat[size_t(k)] = 2;
    }

    r.fills.assign(size_t(n), {});
    for (int i = 0; i < n; ++i) {
        if (pare[size_t(i)] >= 0)
            r.fills[size_t(pare[size_t(i)])].push_back(i);
        else
            r.arrels.push_back(i);
    }
    if (!ordenarGermans) return r;

    // Orders one level by its sibling chain. With ids 5 (gran 7), 7 (gran 0) and 9 (gran 3) the
    // chain is 7, 5, and 9 goes before it: 9, 7, 5.
    auto ordenar = [&](std::vector<int>& nivell) {
        if (nivell.size() < 2) return;
        QHash<int, std::vector<int>> perGran;
        for (int i : nivell) perGran[nodes[i].gran].push_back(i);
        QHash<int, bool> mogut;
        std::vector<int> cadena;
        // Takes the first record not yet moved that names this older sibling. Skipping moved ones
        // ends the chain even when the sibling links form a loop.
        auto seguent = [&](int gran) -> int {
            const auto it = perGran.constFind(gran);
            if (it == perGran.constEnd()) return -1;
            for (int i : *it)
                if (!mogut.value(i)) return i;
            return -1;
        };
        for (int i = seguent(0); i >= 0; i = seguent(nodes[i].id)) {
            mogut.insert(i, true);
            cadena.push_back(i);
            // The follower of a record with id 0 would be looked up as gran 0, which is the start
            // of a chain, so a second chain would be appended.
            if (nodes[i].id == 0) break;
        }
        std::vector<int> resultat;
        resultat.reserve(nivell.size());
        for (int i : nivell)
            if (!mogut.value(i)) resultat.push_back(i);
        resultat.insert(resultat.end(), cadena.begin(), cadena.end());
        nivell.swap(resultat);
    };
    ordenar(r.arrels);
    for (std::vector<int>& f : r.fills) ordenar(f);
    return r;
}

TArbre::TArbre(TAdvTreeComboBox* combo, bool ambTots) : combo_(combo), ambTots_(ambTots) {
    if (combo_) seleccio_ = combo_->seleccio();
    carregar();
}

// The hooks capture this, so they must be off the combo before the object goes away.
TArbre::~TArbre() {
    buidar();
    Reiniciar();
}

void TArbre::buidar() {
    if (combo_) combo_->buidarArbre();
}

void TArbre::Reiniciar() {
    if (!combo_) return;
    if (hookDesplegar_) combo_->Events.alDesplegar = nullptr;
    if (hookTancar_) combo_->Events.alTancar = nullptr;
    hookDesplegar_ = hookTancar_ = false;
}

void TArbre::carregar() {
    if (!combo_) return;
    buidar();
    cicles_.clear();
    // A handler already set by the owner is left in place. The flag records that the hook is ours,
    // so Reiniciar clears just what was installed here.
    if (!combo_->Events.alDesplegar) {
        combo_->Events.alDesplegar = [this](QWidget*) { combo_->setSeleccio(seleccio_); };
        hookDesplegar_ = true;
    }
    if (!combo_->Events.alTancar) {
        combo_->Events.alTancar = [this](QWidget*) { seleccio_ = combo_->seleccio(); };
        hookTancar_ = true;
    }

    const int modul = int(combo_->Tag);
    TConsulta q;
    q.Param.Camps << QStringLiteral("RegId") << QStringLiteral("RegPare") << QStringLiteral("RegGran")
                  << QStringLiteral("RegNom");
    q.Param.Taules << QStringLiteral("reg");
    // Module 31 takes its names from the joined table; the others are filtered by state and by the
    // module number.
    if (modul == 31) {
        q.Param.Camps << QStringLiteral("StrNom") << QStringLiteral("StrLit");
        q.Param.Taules << QStringLiteral("detstr");
        q.Param.CampsUnio << QStringLiteral("RegId") << QStringLiteral("StrId");
        q.Param.Unions << QStringLiteral("I0011");
        q.Param.Condicions << QStringLiteral("StrStr<15000");
    } else {
        q.Param.Condicions << QStringLiteral("RegEst='A'") << QStringLiteral("RegStr=%1").arg(modul);
    }
    q.Param.Ordre << QStringLiteral("RegNom");
    QList<TNodeArbre> nodes;
    if (q.Executar() && q.Resultat()) {
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
            TNodeArbre n;
            n.id = r->Enter(QStringLiteral("RegId"));
            n.pare = r->Enter(QStringLiteral("RegPare"));
            n.gran = r->Enter(QStringLiteral("RegGran"));
            n.text = r->Text(QStringLiteral("RegNom"));
            if (modul == 31) {
                n.text = r->Text(QStringLiteral("StrNom"));
                // An empty name falls back to the literal numbered in StrLit; if that is not a
                // number the text stays empty.
                if (n.text.isEmpty()) {
                    bool ok = false;
                    const int literal = r->Text(QStringLiteral("StrLit")).trimmed().toInt(&ok);
                    n.text = ok ? TextLiteral(literal) : QString();
                }
            }
            nodes << n;
        }
    }
    // The records arrive sorted by name, so those outside a sibling chain keep name order within
    // their level.
    const TArbreOrdenat ordre = OrdenarArbre(nodes, modul != 3049);
    cicles_ = ordre.cicles;
    const QFontMetrics fm(combo_->font());
    int ample = 0;
    // The recursion ends because OrdenarArbre has already broken the parent loops.
    std::function<void(QStandardItem*, int)> afegir = [&](QStandardItem* pare, int i) {
        QStandardItem* item = combo_->afegirNode(pare, nodes[i].text, nodes[i].id);
        ample = std::max(ample, fm.horizontalAdvance(nodes[i].text));
        for (int f : ordre.fills[size_t(i)]) afegir(item, f);
    };
    for (int i : ordre.arrels) afegir(nullptr, i);
    combo_->setAmpleArbre(std::max(ample + 30, combo_->width()));

    if (ambTots_) {
        // This node gets no object, so IdNode answers -1 for it. It goes in after the records are
        // loaded, which puts it at position 0, the one selected below.
        auto* tots = new QStandardItem(TextLiteral(9008).toUpper());
        tots->setEditable(false);
        combo_->arbre()->insertRow(0, tots);
        combo_->setSeleccio(0);
        seleccio_ = 0;
    } else if (!nodes.isEmpty()) {
        // Only the combo is cleared: seleccio_ keeps what the constructor read, and the opening
        // hook applies it.
        combo_->setSeleccio(-1);
    }
}

int TArbre::IdNode(const QStandardItem* node) const {
    if (!node) return -1;
    const QVariant v = node->data(RolsControl::Objecte);
    return v.isValid() ? v.toInt() : -1;
}

QString TArbre::TextDeValor(int id) const {
    if (id == 0 || !combo_) return QString();
    for (QStandardItem* n : combo_->nodes()) {
        if (IdNode(n) != id) continue;
        QStringList textos;
        for (const QStandardItem* a = n; a; a = a->parent()) textos.prepend(a->text());
        return textos.join(QLatin1Char('.'));
    }
    return QString();
}

void TArbre::SeleccionarId(int id) {
    if (!combo_) return;
    // Both the combo and seleccio_ are cleared first, so an id that is not found cannot bring the
    // earlier choice back at the next opening.
    combo_->setSeleccio(-1);
    seleccio_ = -1;
    const QList<QStandardItem*> nodes = combo_->nodes();
    for (int i = 0; i < nodes.size(); ++i)
        if (IdNode(nodes[i]) == id) {
            combo_->setSeleccio(i);
            seleccio_ = i;
            return;
        }
}
