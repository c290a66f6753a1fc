/*
 * Registers the panels that list roster objects held in memory and gives them the steps they
 * share: reading combo choices, matching names, finding tree sections, delivering rows and
 * painting cells. A panel takes the model from GrupsPanells, builds its items and hands them to
 * LliurarItemsModel, which swaps the tree's content in one update. Colours travel apart from the
 * items: the panel fills the delegate's Colors by row id, and PosarDelegatColor picks the section
 * it paints.
 */
#include "browser/PanellsModel.h"

#include "browser/PanelForm0.h"
#include "browser/RecercaAgentCicle.h"
#include "browser/RecercaRotacions.h"
#include "browser/RecercaTorns.h"
#include "browser/Registre.h"
#include "common/Cadenes.h"
#include "controls/Combos.h"
#include "data/Context.h"
#include "data/EstructModuls.h"
#include "roster/ContextQuadrant.h"
#include "roster/Torn.h"

#include <QFont>
#include <QHeaderView>
#include <algorithm>

void RegistrarPanellsModel() {
    RegistrarClassePanel(QStringLiteral("TRecercaTorns"),
                         [](TRegistre* f, QWidget* amfitrio) -> TPanelForm0* { return new TRecercaTorns(f, amfitrio); });
    RegistrarClassePanel(QStringLiteral("TRecercaAgentCicle"), [](TRegistre* f, QWidget* amfitrio) -> TPanelForm0* {
        return new TRecercaAgentCicle(f, amfitrio);
    });
    RegistrarClassePanel(QStringLiteral("TRecercaRotacions"), [](TRegistre* f, QWidget* amfitrio) -> TPanelForm0* {
        return new TRecercaRotacions(f, amfitrio);
    });
}

TGrups* GrupsPanells() { return quadrant().Grups(); }

QString NomModulPanells(int modul) {
    const TModul* m = marc().estructModuls ? marc().estructModuls->Modul(modul) : nullptr;
    return m ? m->StrNom : QString();
}

void PosarComboModulTorns(TComboBox* combo) {
    combo->setEditable(false);
    combo->clear();
    combo->addItem(NomModulPanells(ModulTorns));
    combo->setItemData(0, ModulTorns, RolsControl::Objecte);
    // A combo selects the first item added to it when empty, so the choice is undone last; IdTriat
    // then gives 0.
    combo->setCurrentIndex(-1);
}

int IdTriat(const TComboBox* combo) { return combo->currentIndex() >= 0 ? IdObjecte(combo->objecte(combo->currentIndex())) : 0; }

int SeccioDeColumna(const TArbreLlista& arbre, const QString& columna) {
    // Section 0 is never searched, so a hit is 1 or more.
    for (int s = 1; s < arbre.NombreSeccions(); ++s)
        if (const TColumnaArbre* c = arbre.Columna(s); c && c->ColCam.compare(columna, Qt::CaseInsensitive) == 0)
            return s;
    return -1;
}

QString TextDataHoraLlista(TDateTime x) {
    return x == 0 ? QString() : aQDateTime(x).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

bool NomPassaFiltre(const QString& nom, const QString& filtre) {
    const QString f = filtre.trimmed();
    // The filter " Marti " finds "Martí Roca", as both sides are compared as "marti".
    return f.isEmpty() || TreureAccents(nom).toLower().contains(TreureAccents(f).toLower());
}

void LliurarItemsModel(TPanelForm0& panel, const QList<TNouItem>& items, const std::function<void()>& ordenar) {
    panel.AturarOmplir();
    TRegistre* f = panel.Finestra;
    if (f) {
        TArbreLlista& arbre = *f->Arbre;
        arbre.BeginUpdate();
        arbre.Buidar();
        arbre.AfegirItems(items);
        arbre.EndUpdate();
        panel.AplicarColumnesArbre();
        if (ordenar) ordenar();
        f->RebreFiles({}, true);
    }
    panel.HoraRecerca = DataHoraLocal();
}

void TDelegatColorCella::initStyleOption(QStyleOptionViewItem* opcio, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(opcio, index);
    const auto c = Colors.constFind(index.data(Qt::UserRole).toInt());
    if (c == Colors.cend()) return;
    // Set after the base call, which fills the option from the model and would otherwise overwrite
    // both.
    opcio->backgroundBrush = *c;
    opcio->font.setBold(true);
}

void PosarDelegatColor(TArbreLlista& arbre, TDelegatColorCella* delegat, int seccio, int& seccioAnterior) {
    // With seccioAnterior 5 and seccio 3, section 5 loses the delegate and 3 gets it; a later call
    // with 1 frees 3 and stores -1.
    if (seccioAnterior >= 2 && seccioAnterior != seccio) arbre.setItemDelegateForColumn(seccioAnterior, nullptr);
    seccioAnterior = seccio >= 2 ? seccio : -1;
    if (seccioAnterior >= 2) arbre.setItemDelegateForColumn(seccioAnterior, delegat);
}
