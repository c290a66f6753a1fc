/*
 * Lists the roster model's multiple cycle assignments in the window's tree, working from memory
 * without a query. ExecutarRecerca reads the controls, walks the assignments in id order, drops
 * those that fail a criterion and builds one row for each that is left, noting cell colours by row
 * id. It then records which model it listed, with its revision and last change, and hands the rows
 * to LliurarItemsModel. ComprovarCanvis compares that record with the current model and searches
 * again when they differ. The time criteria arrive as text, which LlegirCriterisTemps turns into
 * ranges and PassaCriteriTemps tests.
 */
#include "browser/RecercaAgentCicle.h"

#include "browser/PanellsModel.h"
#include "browser/Registre.h"
#include "controls/AuxCheckListEdit.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/OmplirControls.h"
#include "data/Literals.h"
#include "roster/Grups.h"
#include "ui_RecercaAgentCicle.h"

#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>

namespace {

// A date-time of the text form: the program's fixed texts; 0 when it does
// not read.
TDateTime DataHoraCriteriTemps(const QString& text) {
    // When the plain reading gives 0, a text of 10 characters such as "05/03/2024" is tried as a
    // date alone, and one of 16 such as "05/03/2024 08:30" with its seconds added.
    const QString t = text.trimmed();
    TDateTime x = TextADataHora(t);
    if (x == 0 && t.size() == 10) x = TextADataHora(t, QStringLiteral("dd/mm/yyyy"));
    if (x == 0 && t.size() == 16) x = TextADataHora(t + QStringLiteral(":00"));
    return x;
}

}  // namespace

TRecercaAgentCicle::TRecercaAgentCicle(TRegistre* finestra, QWidget* pare)
    : TPanelForm0(finestra, pare), ui_(std::make_unique<Ui::RecercaAgentCicle>()) {
    setObjectName(QStringLiteral("RecercaAgentCicle"));
    auto* disseny = new QWidget;
    ui_->setupUi(disseny);
    EtiqAge = ui_->EtiqAge;
    EtiqGru = ui_->EtiqGru;
    EtiqModul = ui_->EtiqModul;
    EtiqCicle = ui_->EtiqCicle;
    CLEAgents = ui_->CLEAgents;
    ComboGru = ui_->ComboGru;
    ComboModul = ui_->ComboModul;
    ComboCicle = ui_->ComboCicle;
    CBAct = ui_->CBAct;
    CBInact = ui_->CBInact;
    PosarDissenyDades(disseny);
    colors_ = new TDelegatColorCella(this);
    // The state boxes exclude each other.
    connect(CBAct, &QCheckBox::toggled, this, [this](bool marcat) {
        // Clearing the other box makes it emit toggled(false), which does nothing here, so the two
        // handlers cannot call each other in a loop. Both boxes may be off, and the search then
        // lists both states.
        if (marcat) CBInact->setChecked(false);
    });
    connect(CBInact, &QCheckBox::toggled, this, [this](bool marcat) {
        if (marcat) CBAct->setChecked(false);
    });
    // The activated signal comes only from a choice by the user, so code that sets the module must
    // refill the cycles itself, as InicialitzarCriteris does.
    connect(ComboModul, &QComboBox::activated, this, [this] { OmplirComboCicle(); });
    ComboModul->installEventFilter(this);
}

// Defined here because deleting through unique_ptr needs the complete Ui class, which the header
// only declares.
TRecercaAgentCicle::~TRecercaAgentCicle() = default;

void TRecercaAgentCicle::FormCreate() {
    TPanelForm0::FormCreate();
    EtiqAge->setText(TextLiteral(530042));
    EtiqModul->setText(TextLiteral(10073));
    EtiqCicle->setText(TextLiteral(90044));
    CBAct->setText(TextLiteral(30315));
    CBInact->setText(TextLiteral(30316));
    LlibreRecerca->setTabText(LlibreRecerca->indexOf(FullDades), TextLiteral(37581));
    EtiqGru->hide();
    ComboGru->hide();
    PosarComboModulTorns(ComboModul);
    // The cycle is typed or chosen: a text that is no item's chooses none.
    ComboCicle->setEditable(true);
    ComboCicle->setInsertPolicy(QComboBox::NoInsert);
    // The names and ids are copied once, from the model present at this moment, and each refill of
    // the combo uses this copy. Without a model the list stays empty.
    cicles_.clear();
    if (const TGrups* g = GrupsPanells())
        if (const TLlistaRotacions* l = g->Cicles()->Rotacions(ModulTorns)) cicles_ = l->Noms(0);
}

void TRecercaAgentCicle::InicialitzarCriteris() {
    TPanelForm0::InicialitzarCriteris();
    CBInact->setChecked(false);
    CBAct->setChecked(true);
    if (ComboModul->count() == 1) {
        ComboModul->setCurrentIndex(0);
        EtiqModul->hide();
        ComboModul->hide();
        // The one module is fixed: locked, it keeps its choice when the criteria are cleared.
        PosarColorFons(ComboModul, aQColor(Colors::clCream));
    }
    // Comes after the module is set, since the fill reads it; it also drops any cycle chosen
    // before.
    OmplirComboCicle();
    // The agents come with the criteria's lists; while nothing filled them,
    // the roster model's agents.
    if (CLEAgents->count() == 0) OmplirControlLlista(CLEAgents, ModulAgents, true, GrupsPanells());
}

QStringList TRecercaAgentCicle::RegistrarColumnes() {
    return TPanelForm0::RegistrarColumnes() << QStringLiteral("CicleVal") << QStringLiteral("GruNom")
                                            << QStringLiteral("AgeCicMod");
}

void TRecercaAgentCicle::OmplirComboCicle() {
    ComboCicle->clear();
    const int modul = IdTriat(ComboModul);
    // The copied cycles belong to the shift module, so another module leaves the combo empty,
    // while no module chosen still offers them.
    if (modul == 0 || modul == ModulTorns)
        for (const auto& [nom, id] : cicles_) {
            ComboCicle->addItem(nom);
            ComboCicle->setItemData(ComboCicle->count() - 1, id, RolsControl::Objecte);
        }
    ComboCicle->setCurrentIndex(-1);
    ComboCicle->setEditText(QString());
}

bool TRecercaAgentCicle::eventFilter(QObject* objecte, QEvent* event) {
    // On the release the key press has already been dealt with, so the refill sees the module as
    // the press left it.
    if (objecte == ComboModul && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        OmplirComboCicle();
    return TPanelForm0::eventFilter(objecte, event);
}

TDateTime TRecercaAgentCicle::FiObertRecerca() { return DataHora(QDate(2099, 12, 31)); }

QList<TCriteriTemps> TRecercaAgentCicle::LlegirCriterisTemps(const QString& text) {
    QList<TCriteriTemps> r;
    // Splitting an empty text would give one empty piece, and so a criterion where there is none.
    if (text.isEmpty()) return r;
    for (const QString& peca : text.split(u'#')) {
        TCriteriTemps c;
        c.fins = FiObertRecerca();
        const qsizetype igual = peca.indexOf(u'=');
        // "R.RegCre=0#UniCicDat=01/01/2024,x" gives two criteria: creation within 0 to 0, and a
        // start from 1 January 2024 to the open end, because "x" does not read as a date.
        if (igual >= 1) {
            const QString valor = peca.mid(igual + 1);
            c.columna = peca.left(igual).trimmed();
            if (valor == QLatin1String("0")) {
                // With des still 0, only a date that is not set passes.
                c.fins = 0;
            } else if (valor == QLatin1String("1")) {
            } else if (const qsizetype coma = valor.indexOf(u','); coma >= 0) {
                c.des = DataHoraCriteriTemps(valor.left(coma));
                c.fins = DataHoraCriteriTemps(valor.mid(coma + 1));
                // An upper bound that does not read opens the range; left at 0 it would shut out
                // every real date.
                if (c.fins == 0) c.fins = FiObertRecerca();
            } else {
                // Without a column the criterion passes, so a value in none of the known forms
                // narrows nothing.
                c.columna.clear();
            }
        }
        r << c;
    }
    return r;
}

bool TRecercaAgentCicle::PassaCriteriTemps(const TCriteriTemps& c, TDateTime creacio, TDateTime modificacio,
                                           TDateTime inici, TDateTime fi) {
    TDateTime data = 0;
    const auto es = [&c](const char* nom) { return c.columna.compare(QLatin1String(nom), Qt::CaseInsensitive) == 0; };
    if (es("R.RegCre")) data = creacio;
    else if (es("R.RegMod")) data = modificacio;
    else if (es("UniCicDat")) data = inici;
    else if (es("AgeCicDfi")) data = fi;
    else return true;
    // Both ends belong to the range and count with their time of day: an upper bound of 08:30
    // admits a start at 08:30 that day but not one at 09:00.
    return c.des <= data && data <= c.fins;
}

QString TRecercaAgentCicle::TextCriterisTemps() {
    // The date grid of the times page hands its criteria here, as text
    // ("column=value" pieces separated by "#"), when it has any.
    return HiHaCriterisTemps() ? CriterisTemps() : QString();
}

void TRecercaAgentCicle::ExecutarRecerca() {
    QList<TNouItem> items;
    colors_->Colors.clear();
    const TGrups* g = GrupsPanells();
    const int seccioRot = Finestra ? SeccioDeColumna(*Finestra->Arbre, QStringLiteral("RotNom")) : -1;
    if (g) {
        // The index can still point to an item after its text was edited. Only an exact match of
        // text and item counts as a choice; otherwise the id is 0 and the cycle does not narrow
        // the list.
        const int cicle = ComboCicle->currentIndex() >= 0 && ComboCicle->currentText() == ComboCicle->itemText(ComboCicle->currentIndex())
                              ? IdObjecte(ComboCicle->objecte(ComboCicle->currentIndex()))
                              : 0;
        const int modul = IdTriat(ComboModul);
        QList<int> marcats;
        for (const QVariant& o : CLEObjectesMarcats(CLEAgents)) marcats << IdObjecte(o);
        const QList<TCriteriTemps> temps = LlegirCriterisTemps(TextCriterisTemps());
        // In the order the model loads them (by id), whatever the order a
        // reload of some left them in: a list filled again shows the rows
        // as it showed them first.
        const TLisQuaAssig* assignacions = g->Assignacions();
        QList<const TCicleAssigMul*> multiples;
        for (int i = 0; assignacions && i < assignacions->NombreMultiples(); ++i)
            if (const TCicleAssigMul* m = assignacions->Multiple(i)) multiples << m;
        // Only this local list of pointers is sorted; the model keeps its own order.
        std::stable_sort(multiples.begin(), multiples.end(),
                         [](const TCicleAssigMul* a, const TCicleAssigMul* b) { return a->AgeCicId < b->AgeCicId; });
        for (const TCicleAssigMul* m : std::as_const(multiples)) {
            // Each box shuts out the opposite state, so with neither checked both pass.
            if ((m->AgeCicIna == 0 && CBInact->isChecked()) || (m->AgeCicIna == 1 && CBAct->isChecked())) continue;
            if ((modul > 0 && m->AgeCicMod != modul) || (cicle > 0 && m->rotacio != cicle)) continue;
            QList<int> agents;
            if (marcats.isEmpty()) {
                // One left without targets (its agents were removed) is
                // listed too, so that it can still be opened: its card
                // asks for a target on Save.
                agents = m->agents;
            } else {
                // The row names only the checked agents among the targets: with 4 and 9 checked,
                // an assignment to 4 and 7 shows agent 4 alone, and one to 7 is dropped.
                for (int a : m->agents)
                    if (marcats.contains(a)) agents << a;
                if (agents.isEmpty()) continue;
            }
            // Without a record both dates are 0, so a range on them that starts later leaves the
            // assignment out.
            const TDateTime creacio = m->reg ? m->reg->RegCre : 0, modificacio = m->reg ? m->reg->RegMod : 0;
            // Without an end date the assignment runs to the open end.
            const TDateTime fi = m->AgeCicDfx == 1 ? TDateTime(m->fi) : FiObertRecerca();
            bool passa = true;
            for (const TCriteriTemps& c : temps) passa = passa && PassaCriteriTemps(c, creacio, modificacio, m->inici, fi);
            if (!passa || !RegistreAdmes(m->AgeCicId)) continue;

            const TRotacio* r = g->Rotacio(m->rotacio, m->AgeCicMod);
            TNouItem item;
            item.Id = m->AgeCicId;
            // Texts are added by position, with an empty one holding the place of a cell that
            // shows nothing. A rotation that is not found leaves its cell empty, and one with
            // RotAut 1 shows the text of its shifts instead of its name.
            item.Textos << g->Agents()->Noms(agents) << QString()
                        << (!r ? QString() : r->RotAut == 1 ? g->TextTorns(r->items, r->RotMod) : r->RotNom);
            // Both branches must add three texts (start, end, calendar), or the ones after them
            // would land in the wrong columns.
            if (m->perCalendari) {
                const TCalendari* cal = g->Calendari(m->calendari);
                item.Textos << QString() << QString() << (cal ? cal->Nom : QString());
            } else {
                item.Textos << TextDataHoraLlista(m->inici) << (m->AgeCicDfx == 1 ? TextDataHoraLlista(m->fi) : QString())
                            << QString();
            }
            item.Textos << TextLiteral(m->AgeCicIna == 1 ? 29026 : 29025) << QString::number(m->AgeCicPri)
                        << (m->AgeCicDsi == 1 ? QString() : QString::number(m->desplacament))
                        << (m->reg ? m->reg->TextNumero() : QString()) << TextDataHoraLlista(modificacio)
                        << TextDataHoraLlista(creacio);
            item.Linia = TObjectesLinia{m->AgeCicId, m->reg ? m->reg->RegTan : 0};
            // The cycle cell takes the colour of the shift whose own rotation it follows.
            if (r && r->RotMod == ModulTorns && r->origen != 0)
                if (const TTorn* t = g->Torn(r->origen); t && t->TorCol != 0) colors_->Colors.insert(item.Id, aQColor(t->TorCol));
            items << item;
        }
    }
    // Noted even when there is no model, so that ComprovarCanvis also notices one being loaded
    // later.
    llistat_ = true;
    grupsLlistat_ = g;
    revisioLlistada_ = g ? g->Revisio() : 0;
    canviLlistat_ = g ? g->DarrerCanvi() : 0;
    // When the tree has no RotNom column the section is -1, which only takes the painter off the
    // section it had.
    if (Finestra) PosarDelegatColor(*Finestra->Arbre, colors_, seccioRot, seccioPintada_);
    LliurarItemsModel(*this, items, [this] {
        TArbreLlista& arbre = *Finestra->Arbre;
        // Without sort keys the rows stay in id order. The window needs no check, as
        // LliurarItemsModel runs this only when there is one.
        if (!arbre.ClausOrdre().isEmpty()) arbre.OrdenarAra();
    });
}

void TRecercaAgentCicle::RefrescarItem(int idAntic, int idNou, QChar lletra) {
    TPanelForm0::RefrescarItem(idAntic, idNou, lletra);
    // The whole list is built again, not just one row, which also renews the noted revision.
    ExecutarRecerca();
}

void TRecercaAgentCicle::ComprovarCanvis() {
    TPanelForm0::ComprovarCanvis();
    // Before the first search there is no listing to renew, so a change in the model does not
    // start one.
    if (Tancant || !llistat_) return;
    const TGrups* g = GrupsPanells();
    // The pointers are compared first: a model that was replaced, loaded or dropped counts as a
    // change whatever its revision.
    if (g != grupsLlistat_ || (g && (g->Revisio() != revisioLlistada_ || g->DarrerCanvi() != canviLlistat_)))
        ExecutarRecerca();
}
