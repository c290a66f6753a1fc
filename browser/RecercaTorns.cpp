/*
 * Lists the shifts of one class from the roster model and sorts them by a computed key.
 * ExecutarRecerca filters the shifts, builds their items and fills the colour table by shift id,
 * which the delegate uses for the abbreviation cells. Once the items are in, CompletarArbre writes
 * the ClauOrdre key into section 2 and sorts by it, unless the list is already sorted on another
 * column.
 */
#include "browser/RecercaTorns.h"

#include "browser/PanellsModel.h"
#include "browser/Registre.h"
#include "controls/Colors.h"
#include "controls/Edicions.h"
#include "data/Literals.h"
#include "roster/Grups.h"
#include "ui_RecercaTorns.h"

#include <QTabWidget>
#include <QTime>

namespace {

// Shifts of the class with this fixed identifier are listed: the ordinary
// shifts, which may share a day.
constexpr int ClasseTornsLlistats = 3;
// The sort key's section: the first column after the main one.
constexpr int SeccioClauTorns = 2;
// The whole-day column ("TorTot") answers yes or no.
constexpr int LitSi = 1034, LitNo = 1035;

QString TextHoraTorn(TDateTime x) { return aQDateTime(x).time().toString(QStringLiteral("hh:mm")); }

}  // namespace

TRecercaTorns::TRecercaTorns(TRegistre* finestra, QWidget* pare)
    : TPanelForm0(finestra, pare), ui_(std::make_unique<Ui::RecercaTorns>()) {
    setObjectName(QStringLiteral("RecercaTorns"));
    auto* disseny = new QWidget;
    ui_->setupUi(disseny);
    EtiqNom = ui_->EtiqNom;
    EditNom = ui_->EditNom;
    PosarDissenyDades(disseny);
    colors_ = new TDelegatColorCella(this);
}

TRecercaTorns::~TRecercaTorns() = default;

void TRecercaTorns::FormCreate() {
    TPanelForm0::FormCreate();
    EtiqNom->setText(TextLiteral(7001));
    LlibreRecerca->setTabText(LlibreRecerca->indexOf(FullDades), TextLiteral(37580));
}

void TRecercaTorns::InicialitzarCriteris() {
    TPanelForm0::InicialitzarCriteris();
    seccioColor_ = Finestra ? SeccioDeColumna(*Finestra->Arbre, QStringLiteral("TorAlt")) : -1;
}

QStringList TRecercaTorns::RegistrarColumnes() {
    return TPanelForm0::RegistrarColumnes() << QStringLiteral("TclNom");
}

qint64 TRecercaTorns::ClauOrdre(int ordre, bool totDia, TDateTime inici) {
    const QTime h = aQDateTime(inici).time();
    // Whole-day shifts come after the timed ones of the same order, as a start time gives at most
    // 2359. Order 3 starting at 07:30 gives 30730, order 3 for the whole day 39999, and no order
    // at 07:30 gives 99990730.
    return qint64(ordre > 0 ? ordre : 9999) * 10000 + (totDia ? 9999 : h.hour() * 100 + h.minute());
}

void TRecercaTorns::ExecutarRecerca() {
    QList<TNouItem> items;
    // The colours are keyed by shift id and rebuilt with the list, so a shift that lost its colour
    // keeps no old entry.
    colors_->Colors.clear();
    if (const TGrups* g = GrupsPanells()) {
        const TLlistaTorns* torns = g->Torns();
        const QString filtre = EditNom->text();
        for (const auto& [nom, id] : torns->TornsDeClasse(ClasseTornsLlistats)) {
            const TTorn* t = torns->Torn(id);
            if (!t || !RegistreAdmes(id) || !NomPassaFiltre(nom, filtre)) continue;
            TNouItem item;
            item.Id = id;
            // The empty second text is the place of section 2, which CompletarArbre fills with the
            // key later. TorNmi is split into hours and minutes: 450 gives 07:30.
            item.Textos << nom << QString() << t->TorAlt << (t->TorOrd > 0 ? QString::number(t->TorOrd) : QString())
                        << TextLiteral(t->TorTot ? LitSi : LitNo) << TextHoraTorn(t->HoraInici()) << TextHoraTorn(t->HoraFi())
                        << QString::asprintf("%.2d:%.2d", t->TorNmi / 60, t->TorNmi % 60) << QString::number(t->TorPri)
                        << (t->reg ? t->reg->TextNumero() : QString())
                        << (t->reg ? TextDataHoraLlista(t->reg->RegCre) : QString());
            item.Linia = TObjectesLinia{id, t->reg ? t->reg->RegTan : 0};
            if (t->TorCol != 0) colors_->Colors.insert(id, aQColor(t->TorCol));
            items << item;
        }
    }
    if (Finestra) PosarDelegatColor(*Finestra->Arbre, colors_, seccioColor_, seccioPintada_);
    LliurarItemsModel(*this, items, [this] {
        TArbreLlista& arbre = *Finestra->Arbre;
        const int seccio = arbre.SeccioOrdre();
        // A sort on another column is kept and applied to the new rows; with none, or with the key
        // column, the keys are written first and then sorted.
        if (seccio >= 0 && seccio != SeccioClauTorns) {
            arbre.OrdenarAra();
            arbre.NumerarFiles();
        } else {
            CompletarArbre();
        }
    });
}

void TRecercaTorns::RefrescarItem(int idAntic, int idNou, QChar lletra) {
    TPanelForm0::RefrescarItem(idAntic, idNou, lletra);
    ExecutarRecerca();
}

// Returns true to tell TRegistre::OrdenacioInicial that the order is settled and its default sort
// must not run.
bool TRecercaTorns::CompletarArbre() {
    if (!Finestra) return true;
    TArbreLlista& arbre = *Finestra->Arbre;
    const TGrups* g = GrupsPanells();
    for (TFila f : arbre.Files()) {
        // Rows without a positive id or without a shift in the model get no key.
        const TTorn* t = f->Id > 0 && g ? g->Torn(f->Id) : nullptr;
        if (t) arbre.PosarText(f, SeccioClauTorns, QString::number(ClauOrdre(t->TorOrd, t->TorTot, t->HoraInici())));
    }
    if (arbre.NombreSeccions() > SeccioClauTorns) {
        arbre.ClausOrdre() = {SeccioClauTorns};
        if (TColumnaArbre* c = arbre.Columna(SeccioClauTorns)) c->Direccio = 1;
        arbre.PosarDireccioOrdre(Qt::AscendingOrder);
        arbre.OrdenarAra();
    }
    arbre.NumerarFiles();
    return true;
}
