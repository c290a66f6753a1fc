// Default values of a new record: collected from a source page's field
// model and controls, applied to a page of the fixture's class TRegProva01
// (built here with the controls its field definitions name).
#include "FitxaProva.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "data/DefElement.h"
#include "data/VinclesRelacio.h"
#include "records/Reg.h"
#include "records/RegExt.h"
#include "records/ValorsDefecte.h"

#include <QTextEdit>

namespace {

// A page of class TRegProva01 with one control per field the tests use.
class PaginaProva : public TReg {
public:
    // A non-zero element gives the page of a linked element, on which Aplicar must change nothing;
    // the default 0 gives a page that takes values. Element is made before Ext because SetElement
    // receives its raw pointer. The controls are children of the page, so Qt deletes them with it.
    explicit PaginaProva(int element = 0) {
        Element = std::make_unique<TDefElement>();
        Element->IdElement = element;
        Ext = std::make_unique<TRegExt>(QStringLiteral("TRegProva01"));
        Ext->SetElement(Element.get());
        afegir(new TEdit(this), "EditCodi");
        afegir(new TEdit(this), "EditRef");
        afegir(new TEdit(this), "EditObs");
        afegir(new TMemo(this), "MemoNotes");
        for (const char* nom : {"ComboLlista", "ComboCodi"}) {
            auto* c = new TComboBox(this);
            // The Tag must be set before the fill: omplirCombo gets only the control, so the Tag
            // is what tells it which list to load.
            c->Tag = fitxa::LlistaProva;
            omplirCombo(c);
            afegir(c, nom);
        }
        // ComboText stays without a Tag and without items, because the value applied to it brings
        // its own item list.
        afegir(new TComboBox(this), "ComboText");
        afegir(new TCheckBox(this), "CBActiu");
        afegir(new TSpinEdit(this), "SpinOrdre");
        // The two radio groups test different readings of a value. RGOpcio has fixed items, so "1"
        // is an index; RGLlista is filled from the list, so "3990002" is an id that has to be
        // found and ends up as index 1.
        auto* opcio = new TRadioGroup(this);
        opcio->setItems({"u", "dos"});
        afegir(opcio, "RGOpcio");
        auto* llista = new TRadioGroup(this);
        llista->Tag = fitxa::LlistaProva;
        omplirRadioGroup(llista);
        afegir(llista, "RGLlista");
        auto* marques = new TCheckListEdit(this);
        marques->Tag = fitxa::LlistaProva;
        omplirCheckList(marques);
        afegir(marques, "CLEMarques");
        afegir(new TDateTimePicker(TSelectorDataHora::Tipus::Data, this), "DataAlta");
        afegir(new TDateTimePicker(TSelectorDataHora::Tipus::Hora, this), "HoraAlta");
        afegir(new TRichEdit(this), "RichDescripcio");
    }
    QString NomClasse() const override { return QStringLiteral("TRegProva01"); }
    template <class T>
    T* c(const char* nom) const {
        // Gives null when the name is missing or the control has another type. estat() uses the
        // result unchecked, so each name it reads needs a control of exactly that type in the
        // constructor.
        return dynamic_cast<T*>(ControlDePagina(this, QString::fromLatin1(nom)));
    }
    // What the controls show, one line per control.
    QStringList estat() const {
        auto* data = c<TDateTimePicker>("DataAlta");
        auto* hora = c<TDateTimePicker>("HoraAlta");
        // The order is fixed: the tests compare the whole list by position, and one takes the date
        // and the time with mid(12, 2). A control added in the middle shifts those places.
        // Suffixes carry what the text alone can't show: " (fixed)" for a disabled combo, the item
        // count after ComboText, " blank" for a picker that shows nothing but still holds a value.
        return {c<TEdit>("EditCodi")->text(),
                c<TEdit>("EditRef")->text(),
                c<TEdit>("EditObs")->text(),
                c<TMemo>("MemoNotes")->toPlainText(),
                c<TComboBox>("ComboLlista")->currentText(),
                c<TComboBox>("ComboCodi")->currentText() + (c<TComboBox>("ComboCodi")->isEnabled() ? "" : " (fixed)"),
                c<TComboBox>("ComboText")->currentText() + QString::number(c<TComboBox>("ComboText")->count()),
                c<TCheckBox>("CBActiu")->isChecked() ? "checked" : "unchecked",
                QString::number(c<TSpinEdit>("SpinOrdre")->value()),
                QString::number(c<TRadioGroup>("RGOpcio")->itemIndex()),
                QString::number(c<TRadioGroup>("RGLlista")->itemIndex()),
                valorCheckList(c<TCheckListEdit>("CLEMarques")),
                DataHoraAText('A', data->valor()) + (data->enBlanc() ? " blank" : ""),
                DataHoraAText('T', hora->valor()) + (hora->enBlanc() ? " blank" : ""),
                c<TRichEdit>("RichDescripcio")->toPlainText()};
    }

private:
    void afegir(QWidget* w, const char* nom) {
        // The object name is what field names are matched with, and the place in Components is the
        // index that an erase button's Tag refers to.
        w->setObjectName(QString::fromLatin1(nom));
        Components << w;
    }
};

class ValorsDefecteProva : public ProvaFitxa {};

// Fills the three separate stores of the object: plain values, date/time parts and streams. A
// destination may carry a page class before the dot, which limits it to pages of that class.
void omplir(TValorsDefecte& v) {
    const QList<QPair<QString, QString>> valors = {
        {"EditCodi", "C-1"},                  // kind 0
        {"TRegProva01.EditRef", "R9"},        // kind 8, for this class
        {"TRegAltra01.EditObs", "no"},        // another class: not applied
        {"MemoNotes", "notes"},               // kind 13
        {"ComboLlista", "[T=Verd]"},          // by text
        {"ComboCodi", "[ALTF#B]"},            // by code, then locked
        {"ComboText", "1#a#b#c"},             // kind 10: items, second selected
        {"CBActiu", "1"},                     // "G": 1 ticks
        {"SpinOrdre", "12"},
        {"RGOpcio", "1"},
        {"RGLlista", "3990002"},              // the stored value (an id)
        {"CLEMarques", "3990001#3990003"},
        {"NoExisteix", "x"},                  // names nothing: skipped
        {"EditFora", "x"},                    // a field outside the model: skipped
    };
    // Both lists grow in the same step, since a destination and its value are tied only by having
    // the same index.
    for (const auto& [d, x] : valors) v.Destins << d, v.ValorsDesti << x;
    v.DestinsDataHora << "DataAlta" << "TRegProva01.HoraAlta";
    // The number beside each part is the format code. With 3 the date is shown; with 1 the time is
    // set but its picker stays blank, hence "093000 blank" in the expected state.
    v.ValorsDataHora << qMakePair(QStringLiteral("20260105"), 3) << qMakePair(QStringLiteral("093000"), 1);
    v.FluxosDesti << qMakePair(QStringLiteral("RichDescripcio"), QByteArray("<b>Hola</b>"));
}

// Every kind is applied, and applying the same object again (to the same
// page or to another) gives the same result and leaves the object as it was.
TEST_P(ValorsDefecteProva, AppliesEachKindTheSameEveryTime) {
    TValorsDefecte v;
    omplir(v);
    // Kept to prove that Aplicar only reads the object. Values such as "1#a#b#c" are taken apart
    // while being applied, and a change to the stored text would spoil the next page.
    const QStringList valorsAbans = v.ValorsDesti;
    PaginaProva p;
    v.Aplicar(&p);
    // EditObs stays empty because its value names another class. "1#a#b#c" selects index 1 of
    // three items, so the combo gives "b" and the count 3.
    const QStringList esperat = {"C-1", "R9", "", "notes", "Verd", "Blau (fixed)", "b3", "checked", "12", "1", "1",
                                 "3990001#3990003", "20260105", "093000 blank", "Hola"};
    EXPECT_EQ(p.estat(), esperat);
    EXPECT_EQ(v.ValorsDesti, valorsAbans);

    // The second pass over a filled page must not add up: ComboText still has 3 items, not 6.
    v.Aplicar(&p);
    EXPECT_EQ(p.estat(), esperat);
    PaginaProva segona;
    v.Aplicar(&segona);
    EXPECT_EQ(segona.estat(), esperat);
    EXPECT_EQ(v.ValorsDesti, valorsAbans);
}

TEST_P(ValorsDefecteProva, AppliesNothingToALinkedElementsPageAndAnEmptyCodeSelectsNothing) {
    TValorsDefecte v;
    omplir(v);
    // IdElement is 1 here, so even the values that name this page's class are left out.
    PaginaProva filla(1);
    const QStringList abans = filla.estat();
    v.Aplicar(&filla);
    EXPECT_EQ(filla.estat(), abans);

    PaginaProva p;
    // An item is selected first, so that the -1 below can only come from the empty code clearing
    // the selection.
    p.c<TComboBox>("ComboLlista")->setCurrentIndex(0);
    TValorsDefecte buit;
    buit.Destins << "ComboLlista";
    buit.ValorsDesti << "[A=]";
    buit.Aplicar(&p);
    EXPECT_EQ(p.c<TComboBox>("ComboLlista")->currentIndex(), -1);
}

// Values taken from a source page: plain, converted by kind and constant,
// literal, streams and date/time parts; names that are no field are skipped.
TEST_P(ValorsDefecteProva, CollectsNamedValuesOfASourcePage) {
    PaginaProva font;
    TRegExt& m = *font.Ext;
    auto* combo = font.c<TComboBox>("ComboLlista");
    combo->setCurrentIndex(indexPerValor(combo, "3990002"));
    // The control and the field model are set to the same id: the plain value is an id, while the
    // text and code forms need the item that goes with it.
    m.PosarValor(m.IndexCamp("ComboLlista"), "3990002");
    m.PosarValor(m.IndexCamp("EditCodi"), "C-7");
    m.PosarBinari(m.IndexCamp("RichDescripcio"), "rich");
    m.AfegirDataHora(m.IndexCamp("DataAlta"));
    m.AfegirDataHora(m.IndexCamp("HoraAlta"));
    // The pair has to be registered before it gets a value. Both halves are later read from this
    // one text: "20260105" for DataAlta and "093000" for HoraAlta, each with code 3.
    m.PosarDataHora(0, "20260105093000", 3);

    TValorsDefecte v;
    // The four lists run in parallel, eight places each, and empty places count. ComboLlista goes
    // through "I" to its id, "T" to "[T=Verd]", "A" to "[A=V]" and "TC" to the constant,
    // "[T=Blau]". "Q" here, and "T" on the plain edit, still add their destination, with an empty
    // value. Only NoExisteix drops out, together with its destination F.
    v.AfegirValors("ComboLlista,ComboLlista,ComboLlista,ComboLlista,ComboLlista,EditCodi,NoExisteix,[T=Blau]",
                   "A,B,C,D,H,E,F,G", ",,,Blau,,,,", "I,T,A,TC,Q,T,,", &font);
    EXPECT_EQ(v.Destins, (QStringList{"A", "B", "C", "D", "H", "E", "G"}));
    EXPECT_EQ(v.ValorsDesti, (QStringList{"3990002", "[T=Verd]", "[A=V]", "[T=Blau]", "", "", "[T=Blau]"}));
    // Kinds not given for every source are not used.
    TValorsDefecte sense;
    // One kind for two sources: the list is ignored as a whole, so even the first source keeps its
    // plain id instead of becoming "[T=Verd]".
    sense.AfegirValors("ComboLlista,EditCodi", "A,B", "", "T", &font);
    EXPECT_EQ(sense.ValorsDesti, (QStringList{"3990002", "C-7"}));

    TValorsDefecte d;
    // The type of the source field decides the store, and the destination name is kept as given,
    // prefix included. Only EditCodi ends up among the plain values.
    d.AfegirValors("RichDescripcio,DataAlta,HoraAlta,EditCodi", "TRegProva01.RichDescripcio,X.DataAlta,X.HoraAlta,Y",
                   "", "", &font);
    ASSERT_EQ(d.FluxosDesti.size(), 1);
    EXPECT_EQ(d.FluxosDesti[0].second, "rich");
    EXPECT_EQ(d.DestinsDataHora, (QStringList{"X.DataAlta", "X.HoraAlta"}));
    EXPECT_EQ(d.ValorsDataHora, (QList<QPair<QString, int>>{{"20260105", 3}, {"093000", 3}}));
    EXPECT_EQ(d.ValorsDesti, (QStringList{"C-7"}));

    // Every value of the page under its class name, then applied to a new page of that class.
    TValorsDefecte tots;
    tots.AfegirTotsElsValors("TRegProva01", m);
    // Fields without a value are left out. The order isn't the one in which they were set:
    // ComboLlista got its value first but comes second.
    EXPECT_EQ(tots.Destins, (QStringList{"TRegProva01.EditCodi", "TRegProva01.ComboLlista"}));
    PaginaProva nova;
    tots.Aplicar(&nova);
    // With code 3 on both halves the time is shown as well, so neither text ends in " blank".
    EXPECT_EQ(nova.estat().mid(12, 2), (QStringList{"20260105", "093000"}));
    EXPECT_EQ(nova.c<TComboBox>("ComboLlista")->currentText(), "Verd");
}

// Covers locking by field number and page class, then links added in groups and applied by
// relation key.
TEST_P(ValorsDefecteProva, LocksTheFieldsThatKeepTheirValueAndAddsTheLinksOfAKey) {
    PaginaProva p;
    TValorsDefecte v;
    // The class is written in lower case on purpose: the match ignores case.
    v.AfegirCampSenseCanvi(990002, "tregprova01");  // EditCodi
    v.AfegirCampSenseCanvi(990020, "TRegAltra01");  // EditRef, of another class
    v.AfegirCampSenseCanvi(990019, "TRegProva01");  // DataFi, with its erase button
    auto* fi = new TDateTimePicker(TSelectorDataHora::Tipus::Data, &p);
    fi->setObjectName("DataFi");
    fi->setValor(46000);
    auto* esborrar = new TButton(&p);
    // Taken before the append, the size is the index the picker is about to get. Appending first,
    // or putting the button before the picker, would break the tie between the two.
    esborrar->Tag = int(p.Components.size());  // the picker's component index
    p.Components << fi << esborrar;
    v.FixarCampsSenseCanvi(&p);
    EXPECT_TRUE(p.c<TEdit>("EditCodi")->isReadOnly());
    EXPECT_FALSE(p.c<TEdit>("EditRef")->isReadOnly());
    EXPECT_FALSE(fi->isEnabled());
    EXPECT_EQ(fi->valor(), 46000);
    EXPECT_FALSE(esborrar->isEnabled());

    // The order matters below: Relacions[0] is the single relation and Relacions[1] the multiple
    // one.
    for (const int tipus : {fitxa::VincleUnic, fitxa::VincleMultiple}) {
        auto r = std::make_unique<DefRelacio>();
        ASSERT_TRUE(OmplirDefRelacio(*r, tipus));
        p.Relacions.push_back(std::move(r));
    }
    const QList<int> ids{fitxa::RegEnllacatU, fitxa::RegEnllacatDos};
    // The optional last argument holds one fixed flag per group. Without it the flag is stored as
    // 0, which gives {1, 0} after both calls.
    v.AfegirVincles({ids}, {{"TRegProva01", fitxa::VincleMultiple}}, QList<int>{1});
    v.AfegirVincles({ids}, {{"TRegProva01", fitxa::VincleUnic}}, std::nullopt);
    EXPECT_EQ(v.VinclesFixos, (QList<int>{1, 0}));
    // A second pass must replace the links or leave them alone; adding them again would give four
    // in the multiple relation.
    for (int pas = 0; pas < 2; ++pas) {  // twice: the same links
        v.AplicarVincles(&p, fitxa::VincleMultiple);
        v.AplicarVincles(&p, fitxa::VincleUnic);
    }
    const DefRelacio& unic = *p.Relacions[0];
    const DefRelacio& multiple = *p.Relacions[1];
    // Two ids were offered, but a single relation takes just the first. The group's fixed flag
    // reaches each link as XnoFix.
    ASSERT_EQ(unic.Vincles.size(), 1u);
    EXPECT_EQ(unic.Vincles[0]->Altre, fitxa::RegEnllacatU);
    EXPECT_EQ(unic.Vincles[0]->XnoFix, 0);
    ASSERT_EQ(multiple.Vincles.size(), 2u);
    EXPECT_EQ(multiple.Vincles[1]->Altre, fitxa::RegEnllacatDos);
    EXPECT_EQ(multiple.Vincles[1]->XnoFix, 1);
    EXPECT_TRUE(multiple.Canviat);
    // Text that is no number gives -1, which keeps it apart from a real 0.
    EXPECT_EQ(v.ValorEnter("x"), -1);
}

INSTANTIATE_TEST_SUITE_P(Bd, ValorsDefecteProva, testing::Values(int(BD_SQLITE)), testdb::kindName);

}  // namespace
