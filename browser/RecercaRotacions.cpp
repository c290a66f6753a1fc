/*
 * Lists rotations straight from the roster model in memory, with no database query of its own.
 * ExecutarRecerca walks the modules, filters their rotations and hands the items over in one go;
 * RefrescarItem repeats that walk, since a change to one rotation can alter which ones pass the
 * filters. IdsNoEsborrables walks the same model to name the rotations that the window must refuse
 * to delete.
 */
#include "browser/RecercaRotacions.h"

#include "browser/PanellsModel.h"
#include "browser/Registre.h"
#include "controls/Combos.h"
#include "controls/Edicions.h"
#include "data/Literals.h"
#include "roster/Grups.h"
#include "ui_RecercaRotacions.h"

#include <QTabWidget>

TRecercaRotacions::TRecercaRotacions(TRegistre* finestra, QWidget* pare)
    : TPanelForm0(finestra, pare), ui_(std::make_unique<Ui::RecercaRotacions>()) {
    setObjectName(QStringLiteral("RecercaRotacions"));
    auto* disseny = new QWidget;
    ui_->setupUi(disseny);
    EtiqNom = ui_->EtiqNom;
    EtiqRotMod = ui_->EtiqRotMod;
    EditNom = ui_->EditNom;
    ComboRotMod = ui_->ComboRotMod;
    PosarDissenyDades(disseny);
}

TRecercaRotacions::~TRecercaRotacions() = default;

void TRecercaRotacions::FormCreate() {
    TPanelForm0::FormCreate();
    EtiqNom->setText(TextLiteral(9014));
    EtiqRotMod->setText(TextLiteral(10073));
    LlibreRecerca->setTabText(LlibreRecerca->indexOf(FullDades), TextLiteral(37582));
    // A drop-down list of the modules whose rotations are listed.
    PosarComboModulTorns(ComboRotMod);
}

QStringList TRecercaRotacions::RegistrarColumnes() {
    return TPanelForm0::RegistrarColumnes() << QStringLiteral("RotMod");
}

void TRecercaRotacions::ExecutarRecerca() {
    QList<TNouItem> items;
    if (const TGrups* g = GrupsPanells()) {
        const int triat = IdTriat(ComboRotMod);
        const QString filtre = EditNom->text();
        for (int m : g->Cicles()->Moduls()) {
            const TLlistaRotacions* llista = g->Cicles()->Rotacions(m);
            // An id of 0 or below counts as no module chosen and lets each module through.
            if (!llista || (triat > 0 && m != triat)) continue;
            for (int i = 0; i < llista->count(); ++i) {
                const TRotacio* r = llista->at(i);
                if (!NomPassaFiltre(r->RotNom, filtre) || r->origen != 0 || r->RotAut != 0 || !RegistreAdmes(r->RotId))
                    continue;
                TNouItem item;
                item.Id = r->RotId;
                // The texts follow the tree's sections from 1 on; the empty second one keeps its
                // place so that number and creation land under their own headings. A rotation
                // without a record leaves both blank.
                item.Textos << r->RotNom << QString() << (r->reg ? r->reg->TextNumero() : QString())
                            << (r->reg ? TextDataHoraLlista(r->reg->RegCre) : QString());
                item.Linia = TObjectesLinia{r->RotId, r->reg ? r->reg->RegTan : 0};
                items << item;
            }
        }
    }
    // An absent roster model still delivers, with an empty list of items.
    LliurarItemsModel(*this, items);
}

void TRecercaRotacions::RefrescarItem(int idAntic, int idNou, QChar lletra) {
    TPanelForm0::RefrescarItem(idAntic, idNou, lletra);
    ExecutarRecerca();
}

QList<int> TRecercaRotacions::IdsNoEsborrables() {
    QList<int> ids;
    if (const TGrups* g = GrupsPanells())
        for (int m : g->Cicles()->Moduls())
            if (const TLlistaRotacions* llista = g->Cicles()->Rotacions(m))
                for (int i = 0; i < llista->count(); ++i)
                    if (llista->at(i)->origen != 0) ids << llista->at(i)->RotId;
    return ids;
}
