// The search panel's criteria: the definitions of "cmp" that bind its
// controls, the conditions the controls give, their validation, clearing and
// initialisation, the keyboard, the folder and the notes criteria. Part of
// TPanelForm0 (browser/PanelForm0.h).
//
// Nothing typed reaches the statement as SQL text: words, numbers, codes,
// names and ids are bound parameters; LIKE values are escaped
// (common/PatroLike); columns come from the metadata and are checked when
// the definitions load.
#include "browser/PanelForm0.h"

#include "browser/Registre.h"
#include "browser/SeleccioNode.h"
#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/PatroLike.h"
#include "common/RegistreErrors.h"
#include "common/RenderSQL.h"
#include "common/TextNumeros.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/AmpleCombo.h"
#include "controls/OmplirControls.h"
#include "controls/RutinesControl.h"
#include "data/ArbreRegistres.h"
#include "data/Cmp.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/LectorSql.h"
#include "data/Literals.h"
#include "records/PermisosModuls.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMutex>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

using namespace Colors;

namespace {

const QString Unitat = QStringLiteral("PanelForm0");

// The colour of a control the user cannot change (read-only fields).
QColor colorNomesLectura() { return aQColor(clBtnFace); }
QColor colorFinestra() { return aQColor(clWindow); }

bool conte(const QString& text, char lletra) { return text.contains(QLatin1Char(lletra)); }

// The definitions already reported as refused (each is reported once).
QSet<int>& rebutjatsInformats() {
    // The set is a function-local static, so every panel in the process shares it: a definition
    // refused while one panel loads is not logged again when another panel, or a later reload,
    // meets it. It holds CmpId values and stays filled until OblidarRefusades empties it.
    static QSet<int> s;
    return s;
}

// A whole number as typed in a number field (sign allowed, blanks around).
std::optional<qlonglong> enterText(const QString& text) {
    bool ok = false;
    const qlonglong v = EnterLlargEscrit(text, &ok);
    // An empty result, rather than 0, lets callers tell text that is no number from a typed zero.
    // ValidarCriteris relies on this to refuse the one and to give its own defaults to an empty
    // end of the number range.
    if (!ok) return std::nullopt;
    return v;
}

// The user's own LIKE pattern: a text that starts and ends with "%", which
// "%" alone does too (it matches every value).
bool esPatroUsuari(const QString& text) {
    // Both ends are needed: in a text field "50%" or "%50" is an ordinary word, and TermesText
    // escapes its percent sign before searching for it.
    return text.startsWith(QLatin1Char('%')) && text.endsWith(QLatin1Char('%'));
}

// 31/12/2099, the open end of date criteria.
TDateTime finalObert() { return DataHora(QDate(2099, 12, 31)); }

// "Column op value" pieces of a CmpWhe joined by AND: columns checked,
// values bound (whole numbers as integers, quoted or bare text as text).
bool condicioWhe(const QString& whe, TCondicio* sortida) {
    // The condition is built in a local and handed over on success alone, so a refused text leaves
    // sortida untouched. sortida may be null: MotiuRebuig calls it that way just to learn whether
    // the text can be read. A blank text is accepted and gives an empty condition.
    TCondicio c;
    if (whe.trimmed().isEmpty()) {
        if (sortida) *sortida = c;
        return true;
    }
    // The text is cut at each AND before quotes are looked at. A quoted value that itself holds
    // AND between blanks is therefore cut in two, and its first half, left with an unpaired quote,
    // makes the whole CmpWhe refused.
    static const QRegularExpression separador(QStringLiteral("\\s+AND\\s+"), QRegularExpression::CaseInsensitiveOption);
    // The two-character operators stand before the one-character ones because alternatives are
    // tried from left to right: with "<" first, "N<=5" would be read as operator "<" and value
    // "=5". The lazy value group leaves trailing blanks out.
    static const QRegularExpression peca(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_.]*)\\s*(<>|<=|>=|=|<|>)\\s*(.*?)\\s*$"));
    QStringList sql;
    int n = 0;
    for (const QString& part : whe.split(separador)) {
        const QRegularExpressionMatch m = peca.match(part);
        if (!m.hasMatch() || !TRenderSQL::NomColumnaValid(m.captured(1))) return false;
        QString valor = m.captured(3);
        QVariant v;
        // The outer quotes go first, then what remains may hold quotes in pairs only. 'd''any'
        // becomes d''any, passes, and is bound as d'any; 'a'b' leaves a lone quote and is refused.
        if (valor.size() >= 2 && valor.startsWith(QLatin1Char('\'')) && valor.endsWith(QLatin1Char('\''))) {
            valor = valor.mid(1, valor.size() - 2);
            if (QString(valor).remove(QStringLiteral("''")).contains(QLatin1Char('\''))) return false;
            v = valor.replace(QStringLiteral("''"), QStringLiteral("'"));
        } else if (const auto e = enterText(valor)) {
            v = int(*e);
        } else {
            return false;
        }
        // Numbers restart at 0 on each call, so two of these conditions in one statement would
        // share names. "Tipus=3 AND Codi='X'" gives "Tipus=:_Whe0 AND Codi=:_Whe1" with the
        // integer 3 and the text X. The prefix keeps these names apart from the _E1 and _E2 names
        // of the criteria.
        const QString nom = QStringLiteral("_Whe") + QString::number(n++);
        sql << m.captured(1) + m.captured(2) + QLatin1Char(':') + nom;
        c.valors.append({nom, v});
    }
    c.sql = sql.join(QStringLiteral(" AND "));
    if (sortida) *sortida = c;
    return true;
}

bool esEdit(QWidget* w) { return TipusExacte(w) == TipusControl::Edit; }
bool esCombo(QWidget* w) { return TipusExacte(w) == TipusControl::Combo; }
// Callers cast a control accepted here to TSelectorDataHora without a further check, so a control
// type added to this test must derive from that class.
bool esSelectorData(QWidget* w) {
    const TipusControl t = TipusExacte(w);
    return t == TipusControl::DataHora || t == TipusControl::PlannerData;
}

// The container of a control is painted in that colour.
bool contenidorPintat(QWidget* w, TColor color) {
    // The container's colour works as a flag. Cream keeps a check box out of the conditions and
    // protects the fields, dates, combos and check boxes inside from NetejarCriteris; money green
    // makes that method pass over the control altogether. Repainting a container therefore changes
    // how the search behaves.
    QWidget* pare = w ? w->parentWidget() : nullptr;
    return pare && EsContenidor(pare) && ColorFons(pare) == aQColor(color);
}

}  // namespace

// ---- the base's own controls ------------------------------------------------------------

void TPanelForm0::construirControlsBase() {
    // The object names given below are keys, not decoration: IndexDefinicio and IndexComponent
    // find a control by its name, so renaming one cuts it off from its definitions. The pages must
    // already have a QVBoxLayout when this runs, because their layouts are cast without a check.
    // Each widget belongs to the parent passed to its constructor.
    auto etiqueta = [](QWidget* pare, const char* nom, const QString& text = QString()) {
        auto* l = new QLabel(text, pare);
        l->setObjectName(QLatin1String(nom));
        return l;
    };
    auto edit = [](QWidget* pare, const char* nom, int ample) {
        auto* e = new TEdit(pare);
        e->setObjectName(QLatin1String(nom));
        if (ample > 0) e->setMaximumWidth(ample);
        return e;
    };
    auto combo = [](QWidget* pare, const char* nom) {
        auto* c = new TComboBox(pare);
        c->setObjectName(QLatin1String(nom));
        return c;
    };
    // Data page: the entity panel's design goes on top, the number range,
    // base and states along the bottom.
    auto* capaDades = static_cast<QVBoxLayout*>(FullDades->layout());
    ComboPeriode = combo(FullDades, "ComboPeriode");
    ComboPeriode->hide();
    capaDades->addStretch(1);
    Bevel2 = new QFrame(FullDades);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameShape(QFrame::HLine);
    Bevel2->setFrameShadow(QFrame::Sunken);
    capaDades->addWidget(Bevel2);
    PanelInf = new QWidget(FullDades);
    PanelInf->setObjectName(QStringLiteral("PanelInf"));
    auto* inf = new QHBoxLayout(PanelInf);
    inf->setContentsMargins(0, 0, 0, 0);
    EtiqNum = etiqueta(PanelInf, "EtiqNum", QStringLiteral("Num."));
    EtiqNumDe = etiqueta(PanelInf, "EtiqNumDe", QStringLiteral("De"));
    EditNumDe = edit(PanelInf, "EditNumDe", 90);
    EtiqNumA = etiqueta(PanelInf, "EtiqNumA", QStringLiteral("A"));
    EditNumA = edit(PanelInf, "EditNumA", 90);
    EtiqSep = etiqueta(PanelInf, "EtiqSep", QStringLiteral("/"));
    EtiqBase = etiqueta(PanelInf, "EtiqBase", QStringLiteral("Base"));
    EditBase = edit(PanelInf, "EditBase", 60);
    EtiqEstat = etiqueta(PanelInf, "EtiqEstat", QStringLiteral("Estat"));
    ComboEstat = combo(PanelInf, "ComboEstat");
    EtiqEstatTanc = etiqueta(PanelInf, "EtiqEstatTanc", QStringLiteral("Tancament"));
    ComboEstatTanc = combo(PanelInf, "ComboEstatTanc");
    EtiqRegId = etiqueta(PanelInf, "EtiqRegId", QStringLiteral("RegId"));
    EditRegId = edit(PanelInf, "EditRegId", 90);
    for (QWidget* w : std::initializer_list<QWidget*>{EtiqNum, EtiqNumDe, EditNumDe, EtiqNumA, EditNumA, EtiqSep, EtiqBase,
                                                      EditBase, EtiqEstat, ComboEstat, EtiqEstatTanc, ComboEstatTanc,
                                                      EtiqRegId, EditRegId})
        inf->addWidget(w);
    inf->addStretch(1);
    capaDades->addWidget(PanelInf);
    // Being hidden does not take these out of the search: CodiEstat and LlegirCriterisControls
    // read the two state combos whether or not they can be seen.
    for (QWidget* w : std::initializer_list<QWidget*>{EtiqEstat, ComboEstat, EtiqEstatTanc, ComboEstatTanc, EtiqRegId, EditRegId})
        w->hide();
    EditNumDe->Events.alSortir = [this](QWidget*) { EditNumDeExit(); };

    // Folder page.
    auto* arbre = new QGridLayout;
    static_cast<QVBoxLayout*>(FullArbre->layout())->addLayout(arbre);
    static_cast<QVBoxLayout*>(FullArbre->layout())->addStretch(1);
    EtiqCercarA = etiqueta(FullArbre, "EtiqCercarA");
    EditCercarA = edit(FullArbre, "EditCercarA", 0);
    EditCercarA->setMaxLength(50);
    BotoCercarArbre = new TBitBtn(FullArbre);
    BotoCercarArbre->setObjectName(QStringLiteral("BotoCercarArbre"));
    BotoCercarArbre->setText(QStringLiteral("..."));
    CheckSubcarpetes = new TCheckBox(FullArbre);
    CheckSubcarpetes->setObjectName(QStringLiteral("CheckSubcarpetes"));
    CheckSubcarpetes->setChecked(true);
    CBArrel = new TCheckBox(FullArbre);
    CBArrel->setObjectName(QStringLiteral("CBArrel"));
    CBArrel->setChecked(true);
    arbre->addWidget(EtiqCercarA, 0, 0);
    arbre->addWidget(EditCercarA, 0, 1);
    arbre->addWidget(BotoCercarArbre, 0, 2);
    arbre->addWidget(CheckSubcarpetes, 1, 1);
    arbre->addWidget(CBArrel, 2, 1);
    arbre->setColumnStretch(1, 1);
    EditCercarA->Events.alSortir = [this](QWidget*) { EditCercarAExit(); };
    BotoCercarArbre->Events.alClicar = [this](QWidget*) { BotoCercarArbreClick(); };

    // Notes page (never shown: the field takes text from an opener).
    auto* notes = new QHBoxLayout;
    static_cast<QVBoxLayout*>(FullNotes->layout())->addLayout(notes);
    static_cast<QVBoxLayout*>(FullNotes->layout())->addStretch(1);
    EtiqAnot = etiqueta(FullNotes, "EtiqAnot");
    EditAnot = edit(FullNotes, "EditAnot", 0);
    EditAnot->setMaxLength(50);
    notes->addWidget(EtiqAnot);
    notes->addWidget(EditAnot, 1);
}

// The meta-object gives the run-time class, and this name selects which definitions are loaded. A
// derived panel needs its own Q_OBJECT macro; without it the name of its nearest base that has one
// comes back and the panel's own definitions are not found.
QString TPanelForm0::NomClasse() const { return QString::fromLatin1(metaObject()->className()); }

// The order of the steps at the end matters. Definitions are loaded first, LligarControls then
// matches them to the controls, and hiding by module, keys and labels all read the lists it fills.
// EtiquetesDefinicions comes after the fixed literals, so a definition's own title replaces them.
// The controls must exist before this runs, since binding works on those present at that moment.
void TPanelForm0::FormCreate() {
    const auto titol = [](QWidget* w, int literal) {
        const QString t = TextLiteral(literal);
        // A literal with no text leaves the caption given when the control was built, so a gap in
        // the literals does not blank a label.
        if (t.isEmpty()) return;
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    };
    const auto pagina = [this](QWidget* full, int literal) {
        const QString t = TextLiteral(literal);
        if (!t.isEmpty()) LlibreRecerca->setTabText(LlibreRecerca->indexOf(full), t);
    };
    pagina(FullDades, 28250);
    pagina(FullTemps, 90041);
    pagina(FullArbre, 29002);
    pagina(FullNotes, 8008);
    titol(EtiqNum, 50350);
    titol(EtiqNumDe, 50352);
    titol(EtiqNumA, 50353);
    titol(EtiqBase, 50351);
    titol(EtiqEstat, 50502);
    titol(EtiqEstatTanc, 91352);
    titol(EtiqCercarA, 26004);
    titol(CheckSubcarpetes, 26005);
    titol(CBArrel, 91210);
    titol(EtiqAnot, 71175);
    PosarHint(BotoCercarArbre, TextLiteral(29036), true);
    LlibreRecerca->setTabVisible(LlibreRecerca->indexOf(FullNotes), false);
    ComboEstatTanc->hide();
    EtiqEstatTanc->hide();
    CarregarDefinicionsCriteris();
    LligarControls();
    AmagarControlsModul();
    AssignarTecles();
    PrepararTaulaDates();
    EtiquetesDefinicions();
    LlibreRecerca->setCurrentIndex(0);
}

// ---- loading the definitions ------------------------------------------------------------

QStringList TPanelForm0::ColumnesCriteri(const QString& cmpCol) {
    // Blank pieces are dropped and the rest trimmed: "Nom| Mis |" gives Nom and Mis. A blank
    // CmpCol gives an empty list, not one empty column.
    QStringList r;
    for (const QString& c : cmpCol.split(QLatin1Char('|')))
        if (!c.trimmed().isEmpty()) r << c.trimmed();
    return r;
}

// Gives the name of the field at fault, or an empty string when the definition can be used. The
// builders join CmpCol into the statement as plain text, so this check is what they rest on; a
// builder that starts to use another field as a column needs a matching check here. A blank CmpCol
// passes, and the builders skip such a definition.
QString TPanelForm0::MotiuRebuig(const TCBas& def) {
    const QString col = def.CmpCol.trimmed();
    // Several columns only for a plain text search: each word in any of them.
    const QStringList columnes = ColumnesCriteri(col);
    const QString tipusText = def.CmpT02.toUpper();
    const bool variesPermeses = def.CmpAct == 5003 && !conte(tipusText, 'D') && !conte(tipusText, 'A') &&
                                !conte(tipusText, 'I') && !conte(tipusText, 'L') && !conte(tipusText, 'M');
    if (columnes.size() > 1 && !variesPermeses) return QStringLiteral("CmpCol");
    for (const QString& c : columnes)
        if (!TRenderSQL::NomColumnaValid(c)) return QStringLiteral("CmpCol");
    // With this CmpAct, CmpT01 is a comma-separated list of columns instead of flag letters, so
    // each entry is checked as a column; empty entries are passed over.
    if (def.CmpAct == 2) {
        for (const QString& c : def.CmpT01.split(QLatin1Char(',')))
            if (!c.trimmed().isEmpty() && !TRenderSQL::NomColumnaValid(c.trimmed())) return QStringLiteral("CmpT01");
    }
    // For a combo with flag S, LligarControls passes CmpT03 as a column to
    // OmplirControlLlistaFiltrat. Elsewhere the same field names a control, as in CriteriText, so
    // the check is limited to this case.
    if (def.CmpAct == 5001 && def.CmpT01.contains(QLatin1Char('S')) && !def.CmpT03.trimmed().isEmpty() &&
        !TRenderSQL::NomColumnaValid(def.CmpT03.trimmed()))
        return QStringLiteral("CmpT03");
    if (!condicioWhe(def.CmpWhe, nullptr)) return QStringLiteral("CmpWhe");
    return {};
}

// After this, a definition that is still refused is logged once more at the next load.
void TPanelForm0::OblidarRefusades() { rebutjatsInformats().clear(); }

// Appends to definicions_ and does not clear it, so it can run once for the panel's class and once
// for the base. The list keeps pointers, not copies, and parellsDates_ keeps them too: the
// definitions must live as long as the panel uses them. A refused one is left out, so it binds no
// control and gives no condition.
void TPanelForm0::afegirDefinicions(const QString& classe, bool base) {
    for (TCBas* def : marc().cmp->DefinicionsClasse(classe, -1)) {
        const QString motiu = MotiuRebuig(*def);
        if (!motiu.isEmpty()) {
            if (!rebutjatsInformats().contains(def->CmpId)) {
                rebutjatsInformats().insert(def->CmpId);
                RegistrarError(Unitat, QStringLiteral("CarregarDefinicionsCriteris"), QStringLiteral("C00005"),
                               classe + QLatin1Char(' ') + QString::number(def->CmpId) + QLatin1Char(' ') + motiu,
                               QString());
            }
            continue;
        }
        definicions_ << def;
        // In mode 3 the icons are not loaded for the panel's own definitions, but they still are
        // for the base's; the base argument exists for this distinction.
        if (def->CmpAct == 5001 && conte(def->CmpT01, 'I') && Finestra && (base || Finestra->Mode() != 3))
            Finestra->CarregarIconesLlista(def->CmpN01);
        // Flag Y marks the field as numeric through a property that AssignarTecles reads later.
        // The widgets are searched afresh because components_ is not filled until LligarControls
        // runs. The first edit with the right name is taken and the search stops.
        if (def->CmpAct == 5003 && conte(def->CmpT01.toUpper(), 'Y')) {
            for (QWidget* w : findChildren<QWidget*>()) {
                if (!esEdit(w) || w->objectName().compare(def->CmpCtr.trimmed(), Qt::CaseInsensitive) != 0) continue;
                w->setProperty("EditNumeric", true);
                if (conte(def->CmpT01.toUpper(), 'B')) {
                    const int t = Consulta().TipusBD();
                    w->setVisible(t == 0 || t == 2 || t == 4 || t == 5);
                }
                break;
            }
        }
    }
}

// The panel's own class is loaded before the base. IndexDefinicio returns the first match, so when
// both define the same control the panel's definition wins. The name test keeps the base class
// from loading its own definitions twice. With no marc().cmp the list stays empty and no control
// is bound.
void TPanelForm0::CarregarDefinicionsCriteris() {
    definicions_.clear();
    if (!marc().cmp) return;
    const QString classe = NomClasse();
    afegirDefinicions(classe, false);
    if (classe.compare(QLatin1String("TPanelForm0"), Qt::CaseInsensitive) != 0)
        afegirDefinicions(QStringLiteral("TPanelForm0"), true);
}

// ---- binding ---------------------------------------------------------------------------

void TPanelForm0::registrarLletra(qint64 tag, const QString& informe) {
    // The first letter of the fill report says which part of an item is to be compared;
    // CriteriCombo and CriteriLlistaMarcada look it up by the control's Tag. The first letter
    // registered for a tag stays, so lists with the same CmpN01 share it. An empty report gives a
    // blank, which matches none of the letter cases.
    const QChar lletra = informe.isEmpty() ? QLatin1Char(' ') : informe.at(0);
    if (!lletresLlista_.contains(tag)) lletresLlista_.insert(tag, lletra);
}

// Joins the start and the end of a period, in whichever order they turn up. A selector with CmpT02
// "D" opens an entry with an empty end, and a later one with the same CmpTau and CmpLit and
// another letter fills it. If the matching entry is already complete, a new one is begun. An entry
// may stay half filled, so readers must expect a null on either side.
void TPanelForm0::registrarParellDates(QWidget* selector, const TCBas* def) {
    const bool de = def->CmpT02.trimmed().toUpper() == QLatin1String("D");
    for (TParellDates& p : parellsDates_) {
        if (p.def->CmpTau.compare(def->CmpTau, Qt::CaseInsensitive) != 0 || p.def->CmpLit != def->CmpLit) continue;
        if (de && !p.de && p.a) {
            p.de = selector;
            return;
        }
        if (!de && !p.a && p.de) {
            p.a = selector;
            return;
        }
    }
    parellsDates_.append(de ? TParellDates{selector, nullptr, def} : TParellDates{nullptr, selector, def});
}

// Takes a snapshot of the child widgets and matches each to a definition by name.
// definicioComponent_ maps an index in components_ to an index in definicions_, so neither list
// may be reordered or refilled without binding again, and a control created later is not known
// here. Most handlers are set where none exists yet, which keeps those a panel has put on its
// controls beforehand.
void TPanelForm0::LligarControls() {
    components_ = findChildren<QWidget*>();
    definicioComponent_.clear();
    lletresLlista_.clear();
    tipusVincleBoto_.clear();
    parellsDates_.clear();
    arbres_.clear();
    const auto botoNom = [this](const QString& nom) -> TBitBtn* {
        if (nom.trimmed().isEmpty()) return nullptr;
        const int i = IndexComponent(nom.trimmed());
        // The exact type is tested before the cast. A name that matches no control, or one of
        // another type, just leaves the list without a link button.
        return i >= 0 && TipusExacte(components_[i]) == TipusControl::BotoBit ? static_cast<TBitBtn*>(components_[i])
                                                                               : nullptr;
    };
    try {
        for (int i = 0; i < components_.size(); ++i) {
            QWidget* w = components_[i];
            if (esCombo(w)) {
                auto* c = static_cast<TComboBox*>(w);
                // This comes before the definition is looked up, so a combo without a definition
                // gets the width adjustment as well.
                if (!c->Events.alDesplegar) c->Events.alDesplegar = [this](QWidget* x) { AjustarDesplegable(x); };
            }
            const int d = IndexDefinicio(w->objectName());
            if (d < 0) continue;
            const TCBas& def = *definicions_[d];
            switch (TipusExacte(w)) {
            case TipusControl::Edit:
                definicioComponent_.insert(i, d);
                // On Oracle, TermesText looks into long text for the word exactly as typed,
                // without the LIKE pattern used on other databases; the hint is added for that
                // case alone.
                if (conte(def.CmpT01.toUpper(), 'B') && Consulta().TipusBD() == BD_ORACLE)
                    PosarHint(w, TextLiteral(71176), true);
                break;
            case TipusControl::Combo: {
                auto* c = static_cast<TComboBox*>(w);
                definicioComponent_.insert(i, d);
                bool omplert = true;
                // The first flag found decides how the combo is filled, in the order C, B, S. A
                // combo with both C and S is therefore filled by OmplirControlLlista, and
                // AplicarCriterisExterns selects in it by id. With none of the three, omplirCombo
                // fills it further down.
                if (conte(def.CmpT01, 'C')) {
                    OmplirControlLlista(c, def.CmpN01, true);
                } else if (conte(def.CmpT01, 'B')) {
                    OmplirControlNumeros(c, def.CmpN01);
                } else if (conte(def.CmpT01, 'S')) {
                    TCondicio extra;
                    // The result can be ignored: MotiuRebuig has already refused any definition
                    // whose CmpWhe cannot be read, so extra is filled, or empty for a blank text.
                    condicioWhe(def.CmpWhe, &extra);
                    OmplirControlLlistaFiltrat(c, def.CmpN01, def.CmpT03.trimmed(), true, {}, def.CmpT01, extra);
                } else {
                    omplert = false;
                }
                if (omplert) {
                    if (!c->Events.alSortir) c->Events.alSortir = [this](QWidget* x) { CanviControlEnllas(x); };
                    if (TBitBtn* b = botoNom(def.CmpT02); b && !b->Events.alClicar)
                        b->Events.alClicar = [this](QWidget* x) { BotoEnllasClick(x); };
                } else if (def.CmpT01 == QLatin1String("X")) {
                    // A combo with X alone leaves here without Tag, letter or change handler. It
                    // stays bound to its definition, though, so AplicarCriterisExterns can still
                    // give it a value.
                    break;
                }
                if (def.CmpT01 == QLatin1String("N")) c->hide();
                c->Tag = def.CmpN01;
                if (!c->Events.alCanviar) c->Events.alCanviar = [this](QWidget* x) { ComboEstatChange(x); };
                if (omplert) {
                    // The letter C makes CriteriCombo compare the column with the text shown in
                    // the combo, unless flag A asks for the item's alternatiu instead.
                    registrarLletra(c->Tag, QStringLiteral("C"));
                } else {
                    const QString informe = omplirCombo(c);
                    // The report is read by position: its first character goes to registrarLletra,
                    // and an S in third place switches the combo to drawing its own items. The
                    // length is tested first because a report may be shorter than that.
                    if (informe.size() >= 3 && informe.at(2) == u'S')
                        c->Events.alDibuixar = [](QWidget* x, QPainter* p, int index, const QRect& r, int) {
                            dibuixarElementCombo(static_cast<TComboBox*>(x), p, index, r);
                        };
                    registrarLletra(c->Tag, informe);
                }
                break;
            }
            case TipusControl::CheckListEdit: {
                auto* l = static_cast<TCheckListEdit*>(w);
                definicioComponent_.insert(i, d);
                CrearEnllas(l, def);
                // For these lists CmpT01 is read in capitals, so flags count in either case; for
                // combos the letters are tested as written. With C and X together the list is not
                // filled here, but it still gets its link handlers and the letter C.
                const QString f = def.CmpT01.toUpper();
                if (conte(f, 'C')) {
                    if (!conte(f, 'X')) OmplirControlLlista(l, def.CmpN01, true);
                    if (!l->Events.alSortir) l->Events.alSortir = [this](QWidget* x) { CanviControlEnllas(x); };
                    if (TBitBtn* b = botoNom(def.CmpT02); b && !b->Events.alClicar)
                        b->Events.alClicar = [this](QWidget* x) { BotoEnllasClick(x); };
                } else if (f == QLatin1String("X")) {
                    break;
                }
                if (f == QLatin1String("N")) l->hide();
                l->Tag = def.CmpN01;
                if (!l->Events.alCanviar) l->Events.alCanviar = [this](QWidget* x) { ComboEstatChange(x); };
                registrarLletra(l->Tag, conte(f, 'C') ? QStringLiteral("C") : omplirCheckList(l));
                break;
            }
            case TipusControl::ComboArbre: {
                auto* a = static_cast<TAdvTreeComboBox*>(w);
                definicioComponent_.insert(i, d);
                a->Tag = def.CmpN01;
                if (!a->Events.alCanviar) a->Events.alCanviar = [this](QWidget* x) { ComboEstatChange(x); };
                // arbres_ owns the tree object and is keyed by the index of the definition, not by
                // that of the control. Binding again empties it first, which destroys the earlier
                // trees.
                arbres_[d] = std::make_unique<TArbre>(a, false);
                break;
            }
            case TipusControl::BotoBit:
                definicioComponent_.insert(i, d);
                // No value means that nothing has been chosen with the button, which is not the
                // same as an empty list: LlegirCriterisControls passes over the first but hands
                // the second to CriteriIds, where flag B can still turn it into a condition.
                PosarIdsTriatsBoto(w, std::nullopt);
                tipusVincleBoto_.insert(w->objectName().toLower(), def.CmpN01);
                break;
            case TipusControl::DataHora:
            case TipusControl::PlannerData:
                definicioComponent_.insert(i, d);
                registrarParellDates(w, &def);
                break;
            case TipusControl::RadioButton:
            case TipusControl::RadioGroup:
            case TipusControl::RadioGroupOffice:
            case TipusControl::CheckBox:
                definicioComponent_.insert(i, d);
                break;
            default:
                break;
            }
        }
    } catch (...) {
        // A binding that fails ends the binding; the controls bound so far keep theirs.
    }
}

// For a module the user may not use, the control's container is hidden, so that its label and
// neighbours go with it. That is why a control placed straight on the panel or on a tab page is
// left alone: hiding its parent would take the whole page away. A CmpMod of 0 ties the control to
// no module.
void TPanelForm0::AmagarControlsModul() {
    for (auto it = definicioComponent_.cbegin(); it != definicioComponent_.cend(); ++it) {
        const TCBas* def = definicions_[it.value()];
        if (def->CmpMod == 0 || ModulPermesPagina(def->CmpMod)) continue;
        QWidget* pare = components_[it.key()]->parentWidget();
        if (!pare || pare == this || LlibreRecerca->indexOf(pare) >= 0) continue;
        pare->hide();
    }
}

// The numeric mark is read once and captured by value, so EditNumeric must be set before this
// runs; changing the property afterwards has no effect on the keys. Any key handler already on one
// of these controls is replaced.
void TPanelForm0::AssignarTecles() {
    for (QWidget* w : components_) {
        const TipusControl t = TipusExacte(w);
        if (t != TipusControl::Edit && t != TipusControl::Combo && t != TipusControl::ComboArbre &&
            t != TipusControl::CheckListEdit && t != TipusControl::BotoBit && t != TipusControl::Boto &&
            t != TipusControl::DataHora && t != TipusControl::PlannerData && t != TipusControl::CheckBox)
            continue;
        const bool numeric = w->property("EditNumeric").toBool();
        ControlKit(w)->Events.alTecla = [this, numeric](QWidget* x, QKeyEvent* e) {
            // Enter and Delete are dealt with first, so the numeric filter does not see an Enter,
            // whose text is not a digit. A true result means the key has been used up.
            if (EditNumDeKeyDown(x, e)) return true;
            return numeric && EditNumDeKeyPress(x, e);
        };
    }
}

// CmpEti may name a label or a check box; other widgets of that name are passed over. A definition
// without a title leaves the caption as it was.
void TPanelForm0::EtiquetesDefinicions() {
    for (const TCBas* def : definicions_) {
        if (def->CmpEti.trimmed().isEmpty() || def->Titol.isEmpty()) continue;
        for (QWidget* w : components_) {
            if (w->objectName().compare(def->CmpEti.trimmed(), Qt::CaseInsensitive) != 0) continue;
            if (auto* l = qobject_cast<QLabel*>(w)) l->setText(def->Titol);
            else if (auto* c = qobject_cast<QCheckBox*>(w)) c->setText(def->Titol);
        }
    }
}

// ---- look-ups ---------------------------------------------------------------------------

const TCBas* TPanelForm0::DefinicioControl(const QString& nom) const {
    const int i = IndexDefinicio(nom);
    return i < 0 ? nullptr : definicions_[i];
}

// The first match wins, which gives a panel's definition priority over the base's. An empty name
// is turned away at once, because otherwise a widget without a name would be bound to any
// definition whose CmpCtr is blank.
int TPanelForm0::IndexDefinicio(const QString& nom) const {
    if (nom.isEmpty()) return -1;
    for (int i = 0; i < definicions_.size(); ++i)
        if (definicions_[i]->CmpCtr.trimmed().compare(nom, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Callers pass optional names such as CmpT03 without testing them. The empty case must give -1, or
// it would match the first widget that has no name. The index is valid until LligarControls runs
// again.
int TPanelForm0::IndexComponent(const QString& nom) const {
    if (nom.isEmpty()) return -1;
    for (int i = 0; i < components_.size(); ++i)
        if (components_[i]->objectName().compare(nom, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The map runs from control to definition, so the way back needs a scan. -1 means that the
// definition was loaded but no control of a supported type carries its name.
int TPanelForm0::ComponentDefinicio(int definicio) const {
    for (auto it = definicioComponent_.cbegin(); it != definicioComponent_.cend(); ++it)
        if (it.value() == definicio) return it.key();
    return -1;
}

// ---- condition builders -----------------------------------------------------------------

QStringList TPanelForm0::ParaulesText(const QString& text) {
    // Splits the text into words at blanks, commas and semicolons, keeping quoted phrases whole:
    // vidre "porta gran";clau gives vidre, porta gran and clau. Text outside quotes gathers in
    // fora, and tallar cuts it up before each phrase is added, so that the pieces keep the order
    // in which they were typed.
    QStringList paraules;
    QString fora;
    const auto tallar = [&] {
        for (const QString& p : fora.split(QRegularExpression(QStringLiteral("[\\s;,]+"))))
            if (!p.isEmpty()) paraules << p;
        fora.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'"') {
            // A quote with no partner gives j = -1 and stays in the word as an ordinary character.
            // An empty pair adds no phrase but still ends the word before it. Setting i to j makes
            // the loop go on after the closing quote.
            const qsizetype j = text.indexOf(QLatin1Char('"'), i + 1);
            if (j > i) {
                tallar();
                const QString frase = text.mid(i + 1, j - i - 1);
                if (!frase.isEmpty()) paraules << frase;
                i = j;
                continue;
            }
        }
        fora += text[i];
    }
    tallar();
    return paraules;
}

// Words are joined by unio and the columns of one word by OR. Columns "Nom|Descr" with the text
// porta gran and AND give (Nom or Descr holds porta) AND (Nom or Descr holds gran). With exacte
// the whole text, blanks included, counts as one word. The result is empty when the text holds
// nothing but separators, so callers must test for that before putting it between parentheses.
QString TPanelForm0::TermesText(const QString& columna, const QString& text, bool exacte, bool textLlarg,
                                const QString& unio) {
    const int tipus = tipusBDCriteris();
    const QStringList paraules = exacte ? QStringList{text} : ParaulesText(text);
    const QStringList columnes = ColumnesCriteri(columna);
    // Both sides in capitals without accents: "sanchez" finds "Sánchez".
    const QString u = TConnexioBD::SqlMajusculesCerca(tipus);
    QString r;
    for (const QString& paraula : paraules) {
        // Long text on Oracle and exact matching compare the word itself;
        // the others look for it anywhere, its LIKE characters escaped.
        const bool patro = !(textLlarg && tipus == BD_ORACLE) && (textLlarg || !exacte);
        // The choice of pattern or bare word has to agree with the branches below: a value wrapped
        // as a pattern suits LIKE, a bare word suits INSTR and equality. Long text outside Oracle
        // goes through LIKE even when exacte is set. The word is bound once and the same parameter
        // serves all the columns.
        const QString par = parametreCriteri(patro ? PatroConte(tipus, paraula) : paraula, QLatin1Char('S'));
        QStringList termes;
        for (const QString& c : columnes) {
            // The last branch alone wraps both sides in u. Exact and long-text searches compare
            // the column as it is stored, so capitals and accents are left to the database's own
            // rules there.
            if (textLlarg && tipus == BD_ORACLE)
                termes << QStringLiteral("(DBMS_LOB.INSTR(") + c + QLatin1Char(',') + par + QStringLiteral(")>0)");
            else if (textLlarg)
                termes << QLatin1Char('(') + CondicioLike(tipus, c, QLatin1Char('(') + par + QLatin1Char(')')) + QLatin1Char(')');
            else if (exacte)
                termes << QLatin1Char('(') + c + QLatin1Char('=') + par + QLatin1Char(')');
            else
                termes << QLatin1Char('(') +
                              CondicioLike(tipus, u + QLatin1Char('(') + c + QLatin1Char(')'),
                                           u + QLatin1Char('(') + par + QLatin1Char(')')) +
                              QLatin1Char(')');
        }
        // A word of a criterion over several columns matches in any of them.
        const QString terme = termes.size() == 1 ? termes.first()
                                                 : QLatin1Char('(') + termes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        // No blank is needed after unio, since each term begins with a parenthesis: "(a) AND(b)".
        if (!r.isEmpty()) r += QLatin1Char(' ') + unio;
        r += terme;
    }
    return r;
}

namespace {
// A parenthesis among the flags ties the criterion to a group with its neighbours. If both are
// present, the opening one counts.
TPanelForm0::GrupCriteri grupDe(const QString& flags) {
    if (flags.contains(QLatin1Char('('))) return TPanelForm0::GrupCriteri::Obre;
    if (flags.contains(QLatin1Char(')'))) return TPanelForm0::GrupCriteri::Tanca;
    return TPanelForm0::GrupCriteri::Cap;
}
}  // namespace

void TPanelForm0::CriteriText(const TCBas& def, const QString& text) {
    const QString col = def.CmpCol.trimmed();
    if (text.trimmed().isEmpty() || col.isEmpty()) return;
    const QString f = def.CmpT01.toUpper();
    const QString t = def.CmpT02.toUpper();
    const GrupCriteri grup = grupDe(f);
    const int tipus = tipusBDCriteris();
    // The user's own pattern, as typed.
    if (esPatroUsuari(text)) {
        // The text is bound unescaped, so that the user's own wildcards work, and without the step
        // that ignores capitals and accents. One parameter serves all the columns: two of them
        // give "(A like it) OR (B like it)". This comes before the number cases, which is why
        // ValidarCriteris lets such a pattern through in a number field.
        const QString par = parametreCriteri(text, QLatin1Char('S'));
        QStringList termes;
        for (const QString& c : ColumnesCriteri(col)) termes << CondicioLike(tipus, c, par);
        AfegirCriteri(termes.size() == 1 ? termes.first()
                                         : QLatin1Char('(') + termes.join(QStringLiteral(") OR (")) + QLatin1Char(')'),
                      grup);
        return;
    }
    // The value goes in as an integer parameter. With the counter at 0, the text 120 and CmpT02
    // "D", the condition is the column followed by ">= :_E10".
    const auto numero = [&](const char* op) {
        const auto n = enterText(text);
        if (!n) return;  // refused by ValidarCriteris; nothing is compared
        AfegirCriteri(col + QLatin1String(op) + parametreCriteri(QString::number(*n), QLatin1Char('I')), grup);
    };
    if (conte(t, 'D')) return numero(">= ");
    if (conte(t, 'A')) return numero("<= ");
    if (conte(t, 'I')) return numero("= ");
    const QString unio = conte(f, 'O') ? QStringLiteral("OR") : QStringLiteral("AND");
    // The counter is kept so that the end of the method can tell whether any word was bound. A
    // text such as ";" gives no words, and the criterion is then dropped instead of adding an
    // empty condition.
    const int inici = ComptadorParametres;
    QString condicio;
    // With L, a record whose Mis is filled is searched by Mis, and the definition's column counts
    // only when Mis is blank; M is the mirror image, with the column first and Mis as the
    // fallback. Each form calls TermesText twice, so the words are bound twice. The early return
    // when there are no words prevents an empty pair of parentheses.
    if (conte(t, 'L')) {
        const QString mis = TermesText(QStringLiteral("Mis"), text, false, false, unio);
        if (mis.isEmpty()) return;
        condicio = QStringLiteral("((") + TConnexioBD::SqlNoBuit(tipus, QStringLiteral("Mis")) + QStringLiteral(") AND (") + mis +
                   QStringLiteral(")) OR (((Mis='') OR (Mis is NULL)) AND (") + TermesText(col, text, false, false, unio) +
                   QStringLiteral("))");
    } else if (!conte(t, 'M')) {
        bool exacte = conte(f, 'F');
        // With flag F, CmpT03 may name a check box that lets the user choose between exact and
        // word search. If it names none, F stands; without F the check box is not consulted.
        if (exacte && !def.CmpT03.trimmed().isEmpty()) {
            const int i = IndexComponent(def.CmpT03.trimmed());
            if (i >= 0)
                if (auto* caixa = qobject_cast<QCheckBox*>(components_[i])) exacte = caixa->isChecked();
        }
        condicio = TermesText(col, text, exacte, conte(f, 'B'), unio);
    } else {
        const QString propis = TermesText(col, text, false, false, unio);
        if (propis.isEmpty()) return;
        condicio = QStringLiteral("((") + TConnexioBD::SqlNoBuit(tipus, col) + QStringLiteral(") AND (") + propis +
                   QStringLiteral(")) OR ((") + TConnexioBD::SqlBuit(tipus, col) + QStringLiteral(") AND (") +
                   TermesText(QStringLiteral("Mis"), text, false, false, unio) + QStringLiteral("))");
    }
    if (condicio.isEmpty() || ComptadorParametres == inici) return;
    AfegirCriteri(condicio, grup);
}

void TPanelForm0::CriteriCombo(const TCBas& def, QWidget* control) {
    auto* combo = qobject_cast<TComboBox*>(control);
    const QString col = def.CmpCol.trimmed();
    if (!combo || col.isEmpty() || !lletresLlista_.contains(combo->Tag) || conte(def.CmpT01, 'B')) return;
    const int index = combo->currentIndex();
    if (index < 0) return;
    const QChar lletra = lletresLlista_.value(combo->Tag);
    const QString op = conte(def.CmpT01, 'D') ? QStringLiteral("<>") : QStringLiteral("=");
    const int tipus = tipusBDCriteris();
    const QVariant objecte = combo->objecte(index);
    // An item that carries no object, or one of another type, is read as a default element instead
    // of being converted.
    const TComboElem e = objecte.metaType() == QMetaType::fromType<TComboElem>() ? objecte.value<TComboElem>() : TComboElem{};
    QString condicio;
    // Flag A goes before the letter. For ids, flag T must be tested before the plain case: it
    // looks for the id as text inside the column, so the operator chosen by flag D does not apply
    // there.
    if (conte(def.CmpT01, 'A') || lletra == u'A')
        condicio = col + op + parametreCriteri(e.alternatiu, QLatin1Char('S'));
    else if (lletra == u'I' && conte(def.CmpT01, 'T'))
        condicio = CondicioLike(tipus, col, parametreCriteri(PatroConte(tipus, QString::number(e.id)), QLatin1Char('S')));
    else if (lletra == u'I')
        condicio = col + op + parametreCriteri(QString::number(e.id), QLatin1Char('I'));
    else if (lletra == u'T')
        condicio = col + op + parametreCriteri(e.nom, QLatin1Char('S'));
    else if (lletra == u'C')
        condicio = col + op + parametreCriteri(combo->itemText(index), QLatin1Char('S'));
    AfegirCriteri(condicio);
}

void TPanelForm0::CriteriLlistaMarcada(const TCBas& def, QWidget* control) {
    auto* llista = qobject_cast<TCheckListEdit*>(control);
    const QString f = def.CmpT01.toUpper();
    const QString col = def.CmpCol.trimmed();
    if (!llista || conte(f, 'M') || col.isEmpty() || !lletresLlista_.contains(llista->Tag)) return;
    const QChar lletra = lletresLlista_.value(llista->Tag);
    QString unio = conte(f, 'O') ? QStringLiteral("OR") : QStringLiteral("AND");
    if (const int i = IndexComponent(def.CmpT03.trimmed()); i >= 0 && esCombo(components_[i])) {
        const QString alt = altElement(static_cast<TComboBox*>(components_[i]));
        if (alt == QLatin1String("@O")) unio = QStringLiteral("OR");
        else if (alt == QLatin1String("@I")) unio = QStringLiteral("AND");
    }
    const int tipus = tipusBDCriteris();
    const auto conteText = [&](const QString& text) {
        return CondicioLike(tipus, col, parametreCriteri(PatroConte(tipus, text), QLatin1Char('S')));
    };
    QStringList termes;
    for (int i = 0; i < llista->count(); ++i) {
        if (!llista->marcat(i)) continue;
        const QVariant objecte = llista->objecte(i);
        const TComboElem e =
            objecte.metaType() == QMetaType::fromType<TComboElem>() ? objecte.value<TComboElem>() : TComboElem{};
        QString terme;
        if (conte(f, 'A') || lletra == u'A') terme = conteText(e.alternatiu);
        else if (lletra == u'I' && conte(f, 'I')) terme = col + QLatin1Char('=') + parametreCriteri(QString::number(e.id), QLatin1Char('I'));
        else if (lletra == u'I') terme = conteText(QString::number(e.id));
        else if (lletra == u'T') terme = conteText(e.nom);
        else if (lletra == u'C') terme = conteText(llista->itemText(i));
        else continue;
        termes << QLatin1Char('(') + terme + QLatin1Char(')');
    }
    if (termes.isEmpty()) return;
    QString condicio = termes.join(QLatin1Char(' ') + unio + QLatin1Char(' '));
    // Reached only with at least one tick, so flag B alone adds nothing. AND binds tighter than
    // OR, so "(a) AND (b)OR(blank)" brings in the rows with a blank column whichever way the ticks
    // are joined.
    if (conte(def.CmpT02.toUpper(), 'B'))
        condicio += QStringLiteral("OR(") + TConnexioBD::SqlBuit(tipus, col) + QLatin1Char(')');
    AfegirCriteri(condicio, grupDe(f));
}

// Ids of 0 or less are dropped before the condition is built. The prefix passed to CondicioIds
// carries the counter and ends in an underscore, as in _E23_, which keeps the names of one
// button's ids apart from those of the next.
void TPanelForm0::CriteriIds(const TCBas& def, const QList<int>& ids) {
    const QString col = def.CmpCol.trimmed();
    if (col.isEmpty() || conte(def.CmpT01, 'M')) return;
    QList<int> positius;
    for (int id : ids)
        if (id > 0) positius << id;
    QString condicio;
    if (!positius.isEmpty())
        condicio = CondicioIds(Consulta(), col, QStringLiteral("_E2") + QString::number(ComptadorParametres++) + QLatin1Char('_'),
                               positius);
    // Flag B also admits rows where the column is NULL. It works without ids too: an empty list
    // with B gives "(col is NULL )" by itself, while an empty list without B gives no criterion.
    if (conte(def.CmpT02, 'B'))
        condicio += (condicio.isEmpty() ? QString() : QStringLiteral(" OR ")) + QLatin1Char('(') + col + QStringLiteral(" is NULL )");
    if (!condicio.isEmpty()) AfegirCriteri(condicio, grupDe(def.CmpT01));
}

// A CmpCol of "-" lets a check box be bound without adding a condition of its own. Radio buttons
// go straight to CriteriOpcio and do not get this test.
void TPanelForm0::CriteriMarca(const TCBas& def) {
    if (def.CmpCol.trimmed() == QLatin1String("-")) return;
    CriteriOpcio(def);
}

// The value compared is fixed by the definition, not typed: with CmpN01 at 2 the column must equal
// 2. Callers come here for a ticked control; an unticked one adds nothing, not the opposite
// condition.
void TPanelForm0::CriteriOpcio(const TCBas& def) {
    const QString col = def.CmpCol.trimmed();
    if (col.isEmpty()) return;
    AfegirCriteri(col + QStringLiteral("= ") + parametreCriteri(QString::number(def.CmpN01), QLatin1Char('I')));
}

QString TPanelForm0::parametreCriteri(const QString& valor, QChar tipus) {
    // The counter follows the prefix, so the names run _E10, _E11 and so on, and stay distinct
    // until LlegirCriterisControls sets it back to 0. The value is registered in the query at
    // once, so this should be called just for a value whose returned ":name" goes into the
    // condition.
    const QString nom = QStringLiteral("_E1") + QString::number(ComptadorParametres++);
    Consulta().AfegirParametre(nom, valor, tipus);
    return QLatin1Char(':') + nom;
}

// A TipusBDCriteris of 0 or more takes the place of the connection's own database type; a negative
// one means that the query is asked.
int TPanelForm0::tipusBDCriteris() { return TipusBDCriteris >= 0 ? TipusBDCriteris : Consulta().TipusBD(); }

// ---- reading, validating, clearing ----------------------------------------------------

void TPanelForm0::LlegirCriterisControls() {
    // Walks the controls in the order of components_, and that order matters for groups: the
    // control flagged "(" must come before the one flagged ")". Setting the counter back to 0
    // makes the parameter names start again, so criteria from an earlier reading must be gone from
    // the query by then. ValidarCriteris should have run before, as it trims the fields and
    // refuses numbers that would be skipped here without a word.
    ComptadorParametres = 0;
    const QColor nomesLectura = colorNomesLectura();
    // A combo or list painted in the read-only colour gives no criterion. Where the system uses
    // the same colour for windows, that test would rule out every one of them, so it is switched
    // off.
    const bool lecturaEsFinestra = nomesLectura == colorFinestra();
    for (int i = 0; i < components_.size(); ++i) {
        const int d = definicioComponent_.value(i, -1);
        if (d < 0) continue;
        QWidget* w = components_[i];
        const TCBas& def = *definicions_[d];
        const QString fMaj = def.CmpT01.toUpper();
        switch (TipusExacte(w)) {
        case TipusControl::Edit: {
            auto* e = static_cast<TEdit*>(w);
            if (!e->text().isEmpty() && !e->isReadOnly() && !conte(fMaj, 'X')) CriteriText(def, e->text());
            break;
        }
        case TipusControl::Combo: {
            auto* c = static_cast<TComboBox*>(w);
            if (c->currentIndex() < 0) break;
            if (!lecturaEsFinestra && ColorFons(c) == nomesLectura) break;
            // A combo with CmpAct 5010 is no condition in itself: its default is @O, one of the
            // codes by which CriteriLlistaMarcada chooses between AND and OR.
            if (conte(def.CmpT01, 'N') || conte(def.CmpT01, 'X') || conte(def.CmpT01, 'V') || def.CmpAct == 5010 ||
                conte(def.CmpT01, 'P'))
                break;
            CriteriCombo(def, c);
            break;
        }
        case TipusControl::CheckListEdit: {
            auto* l = static_cast<TCheckListEdit*>(w);
            bool algun = false;
            for (int k = 0; k < l->count() && !algun; ++k) algun = l->marcat(k);
            if (!algun || (!lecturaEsFinestra && ColorFons(l) == nomesLectura)) break;
            if (conte(fMaj, 'N') || conte(fMaj, 'X') || conte(fMaj, 'V')) break;
            CriteriLlistaMarcada(def, l);
            break;
        }
        case TipusControl::BotoBit:
            if (const auto ids = IdsTriatsBoto(w); ids && !conte(def.CmpT01, 'X')) CriteriIds(def, *ids);
            break;
        case TipusControl::CheckBox:
            if (!conte(def.CmpT01, 'X') && static_cast<QCheckBox*>(w)->isChecked() && !contenidorPintat(w, clCream))
                CriteriMarca(def);
            break;
        case TipusControl::RadioButton:
            if (static_cast<QAbstractButton*>(w)->isChecked()) CriteriOpcio(def);
            break;
        default:
            break;
        }
    }
    // What follows the controls is ANDed with them, never ORed into a group
    // whose closing control was left empty.
    TancarGrupCriteris();
    CriterisTemps();  // the date grid adds its own condition
    // Folder lists: top-level records only.
    if (LletraTipus == QLatin1String("A") && CBArrel && CBArrel->isChecked()) AfegirCriteri(QStringLiteral("R.RegPare=0"));
    CodiEstatTanc = ComboEstatTanc && ComboEstatTanc->currentIndex() >= 0 ? altElement(ComboEstatTanc) : QString();
    // The chosen folder does not become a condition here: its id and the subfolder tick are handed
    // to Finestra. With CarpetaTriada at 0 nothing is asked of it.
    if (Finestra && CarpetaTriada != 0) Finestra->CarregarFills(CarpetaTriada, CheckSubcarpetes && CheckSubcarpetes->isChecked());
}

QString TPanelForm0::CodiEstat() const {
    return ComboEstat && ComboEstat->currentIndex() >= 0 ? altElement(ComboEstat) : QString();
}

// Falls back to "A" both when no state is selected and when the selected one has no code, whereas
// CodiEstat gives an empty string in those cases.
QString TPanelForm0::EstatMostrat() const {
    const QString codi = CodiEstat();
    return codi.isEmpty() ? QStringLiteral("A") : codi;
}

// Trims all the edits first, because the checks below and the later reading work on the trimmed
// text. The checks then stop at the first refusal, which beeps, shows a message and tries to put
// the focus on the field. The date grid is tested last.
bool TPanelForm0::ValidarCriteris() {
    for (QWidget* w : components_)
        if (esEdit(w)) {
            auto* e = static_cast<TEdit*>(w);
            if (e->text() != e->text().trimmed()) e->setText(e->text().trimmed());
        }
    const auto refusar = [](QWidget* focus, int literal) {
        QApplication::beep();
        marc().ui().missatge(TextLiteral(literal));
        // A field on a tab that is not in front is not visible, so the focus stays where it was
        // and the message alone reports the refusal.
        if (focus && focus->isVisible() && focus->isEnabled() && focus->focusPolicy() != Qt::NoFocus) focus->setFocus();
        return false;
    };
    // A number field takes a whole number (or the user's own "%...%" pattern).
    for (int i = 0; i < components_.size(); ++i) {
        const int d = definicioComponent_.value(i, -1);
        if (d < 0 || !esEdit(components_[i])) continue;
        const TCBas& def = *definicions_[d];
        auto* e = static_cast<TEdit*>(components_[i]);
        const QString t = def.CmpT02.toUpper();
        // These exceptions follow the ones in LlegirCriterisControls and CriteriText, so a field
        // is tested when it would give a condition. If they drift apart, either an unused field
        // blocks the search or a wrong number is dropped silently.
        if (e->text().isEmpty() || e->isReadOnly() || conte(def.CmpT01.toUpper(), 'X') || def.CmpCol.trimmed().isEmpty())
            continue;
        if (!conte(t, 'D') && !conte(t, 'A') && !conte(t, 'I')) continue;
        if (!esPatroUsuari(e->text()) && !enterText(e->text())) return refusar(e, 37500);
    }
    const auto de = EditNumDe ? enterText(EditNumDe->text()) : std::nullopt;
    const auto a = EditNumA ? enterText(EditNumA->text()) : std::nullopt;
    // An end that is empty or not a number counts as open: 0 below and INT_MAX above. From 50 with
    // nothing in the other field passes, 50 to 50 passes, and 50 to 20 is refused.
    const qlonglong numDe = de.value_or(0);
    const qlonglong numA = a.value_or(INT_MAX);
    if (numA < numDe) return refusar(EditNumDe, 11015);
    for (const TParellDates& p : parellsDates_) {
        auto* sde = qobject_cast<TSelectorDataHora*>(p.de);
        auto* sa = qobject_cast<TSelectorDataHora*>(p.a);
        if (!sde || !sa || sde->enBlanc() || sa->enBlanc()) continue;
        // The whole part of the value is the day, so the time does not count: 45000.9 to 45000.1
        // is the same day and passes. Half pairs and blank selectors were skipped just before, and
        // the open end is exempt.
        if (std::floor(sa->valor()) != std::floor(finalObert()) && std::floor(sa->valor()) < std::floor(sde->valor()))
            return refusar(sa, 11013);
    }
    if (!ValidarTaulaDates()) return false;
    return true;
}

// Looks at the controls themselves, whether or not a definition binds them. ComboEstat is left out
// because clearing and initialising both select its first item, so it would nearly always count as
// filled.
bool TPanelForm0::HiHaCriteris() {
    if (CarpetaTriada != 0) return true;
    for (QWidget* w : components_) {
        switch (TipusExacte(w)) {
        case TipusControl::Edit:
            if (!static_cast<TEdit*>(w)->text().isEmpty()) return true;
            break;
        case TipusControl::Combo:
            if (w != ComboEstat && static_cast<TComboBox*>(w)->currentIndex() >= 0) return true;
            break;
        case TipusControl::ComboArbre:
            if (static_cast<TAdvTreeComboBox*>(w)->seleccio() >= 0) return true;
            break;
        case TipusControl::CheckBox:
            if (static_cast<QCheckBox*>(w)->isChecked()) return true;
            break;
        case TipusControl::DataHora:
        case TipusControl::PlannerData: {
            auto* s = static_cast<TSelectorDataHora*>(w);
            // A whole part of 1 is the blank start that NetejarCriteris sets and the 2099 day is
            // the open end, so neither counts as something the user has chosen.
            if (!s->enBlanc() && std::floor(s->valor()) > 1 && std::floor(s->valor()) != std::floor(finalObert())) return true;
            break;
        }
        default:
            break;
        }
    }
    return HiHaCriterisTemps();
}

void TPanelForm0::NetejarCriteris() {
    const QColor finestra = colorFinestra();
    for (int i = 0; i < components_.size(); ++i) {
        QWidget* w = components_[i];
        if (contenidorPintat(w, clMoneyGreen)) continue;
        // Cream on the control or on its container marks a locked value. Edits, dates, combos and
        // check boxes respect it; trees, id buttons and tick lists are cleared all the same.
        const bool bloquejat = ColorFons(w) == aQColor(clCream) || contenidorPintat(w, clCream);
        const int d = definicioComponent_.value(i, -1);
        const TCBas* def = d >= 0 ? definicions_[d] : nullptr;
        switch (TipusExacte(w)) {
        case TipusControl::Edit: {
            if (bloquejat) break;
            auto* e = static_cast<TEdit*>(w);
            e->clear();
            PosarColorFons(e, finestra);
            e->setReadOnly(false);
            break;
        }
        case TipusControl::DataHora:
        case TipusControl::PlannerData: {
            if (bloquejat) break;
            auto* s = static_cast<TSelectorDataHora*>(w);
            const bool fins = def && def->CmpT02.trimmed().toUpper() == QLatin1String("A");
            // The added 0.99999 of a day puts the end within a second of midnight, so that the
            // last day is included whole. It also explains why the other methods compare this
            // value with floor.
            s->setValor(fins ? finalObert() + 0.99999 : 1.0);
            break;
        }
        case TipusControl::Combo: {
            if (bloquejat) break;
            auto* c = static_cast<TComboBox*>(w);
            c->setCurrentIndex(-1);
            if (c->isEditable()) c->setEditText(QString());
            ActualitzarHint(c);
            // The colour must go back along with the value, since LlegirCriterisControls passes
            // over a combo painted as read-only. Enabling it undoes the lock that
            // AplicarCriterisExterns sets for an "@@" entry.
            PosarColorFons(c, finestra);
            c->setEnabled(true);
            // This combo must not stay empty, as it holds the choice between AND and OR; clearing
            // puts it back to the OR code.
            if (def && def->CmpAct == 5010) seleccionarPerAlt(c, QStringLiteral("@O"));
            break;
        }
        case TipusControl::ComboArbre: {
            auto* a = static_cast<TAdvTreeComboBox*>(w);
            a->setSeleccio(-1);
            ActualitzarHint(a);
            PosarColorFons(a, finestra);
            a->setArbreNomesLectura(false);
            break;
        }
        case TipusControl::BotoBit:
            PosarIdsTriatsBoto(w, std::nullopt);
            break;
        case TipusControl::CheckBox:
            if (!bloquejat) static_cast<QCheckBox*>(w)->setChecked(false);
            break;
        case TipusControl::CheckListEdit: {
            auto* l = static_cast<TCheckListEdit*>(w);
            for (int k = 0; k < l->count(); ++k) l->marcar(k, false);
            PosarColorFons(l, finestra);
            break;
        }
        default:
            break;
        }
    }
    // Has to come after the loop, which sets the combos it clears to no selection, ComboEstat
    // among them; done earlier, this choice would be lost.
    if (ComboEstat && ComboEstat->count() > 0) ComboEstat->setCurrentIndex(0);
    NetejarTaulaDates();
}

// Puts the starting values in place but does not empty text fields, ticks or the other combos;
// NetejarCriteris does that. LletraTipus, TipusLlista and CarpetaTriada must be set beforehand,
// since they decide whether the folder page shows and what its field says.
void TPanelForm0::InicialitzarCriteris() {
    if (ComboEstat && ComboEstat->count() > 0) ComboEstat->setCurrentIndex(0);
    for (int i = 0; i < components_.size(); ++i) {
        QWidget* w = components_[i];
        if (TipusExacte(w) == TipusControl::BotoBit) PosarIdsTriatsBoto(w, std::nullopt);
        if (esSelectorData(w)) {
            const int d = definicioComponent_.value(i, -1);
            const bool fins = d >= 0 && definicions_[d]->CmpT02.trimmed().toUpper() == QLatin1String("A");
            static_cast<TSelectorDataHora*>(w)->setValor(fins ? finalObert() + 0.99999 : 1.0);
        }
    }
    EditRegId->hide();
    EtiqRegId->hide();
    // The folder page belongs to folder lists only; elsewhere its field
    // stays empty, so that it counts as no criterion.
    const bool carpetes = LletraTipus == QLatin1String("A");
    LlibreRecerca->setTabVisible(LlibreRecerca->indexOf(FullArbre), carpetes);
    if (carpetes) {
        EditCercarA->setReadOnly(true);
        PosarColorFons(EditCercarA, colorNomesLectura());
        EditCercarA->setText(CarpetaTriada != 0 ? NomRegistre(CarpetaTriada) : NomModul(TipusLlista));
    }
    EtiqEstat->hide();
    ComboEstat->hide();
    EtiqEstatTanc->hide();
    ComboEstatTanc->hide();
}

// ---- keys and control events ------------------------------------------------------------

bool TPanelForm0::EditNumDeKeyDown(QWidget* control, QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The focus chain is a ring that runs through the whole window, so the walk ends when it
        // returns to the starting control and skips widgets outside this panel. Buttons and check
        // boxes are not stops. Enter is used up even when no field can take the focus.
        for (QWidget* w = control->nextInFocusChain(); w && w != control; w = w->nextInFocusChain()) {
            if (!isAncestorOf(w)) continue;
            const TipusControl t = TipusExacte(w);
            if (t != TipusControl::Edit && t != TipusControl::Combo && t != TipusControl::ComboArbre &&
                t != TipusControl::DataHora && t != TipusControl::PlannerData)
                continue;
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        return true;
    }
    if (e->key() == Qt::Key_Delete) {
        // Delete takes away the selection of a combo or tree, which otherwise offers no key for
        // going back to none. In an edit it is not handled here and keeps its usual effect.
        if (esCombo(control)) {
            static_cast<TComboBox*>(control)->setCurrentIndex(-1);
            return true;
        }
        if (TipusExacte(control) == TipusControl::ComboArbre) {
            static_cast<TAdvTreeComboBox*>(control)->setSeleccio(-1);
            return true;
        }
    }
    return false;
}

bool TPanelForm0::EditNumDeKeyPress(QWidget* control, QKeyEvent* e) {
    (void)control;
    const QString t = e->text();
    // Keys without text, such as the arrows, must pass or the field could not be moved through.
    // Pasted text does not come as typed characters, so ValidarCriteris still tests the whole text
    // of a number field.
    if (t.isEmpty()) return false;
    return !EsTeclaNumerica(t.at(0));  // true: the key is dropped
}

// Typing 120 and leaving the field searches for the single number 120, as both ends become equal.
// An end already filled is kept: if the start is then changed to 150, the end stays at 120 and
// ValidarCriteris refuses the range.
void TPanelForm0::EditNumDeExit() {
    if (EditNumA && EditNumDe && EditNumA->text().isEmpty()) EditNumA->setText(EditNumDe->text());
}

// The folder is forgotten before the name is looked up, so an emptied or unknown name leaves no
// folder instead of the former one. id starts at -1 and is taken only when the search gives a
// positive value.
void TPanelForm0::EditCercarAExit() {
    CarpetaTriada = 0;
    const QString text = EditCercarA->text().trimmed();
    if (text.isEmpty()) return;
    int id = -1;
    CercarRegIdPerNom(TipusLlista, text, id);
    if (id > 0) CarpetaTriada = id;
}

void TPanelForm0::BotoCercarArbreClick() {
    int id = -1;
    QString text;
    SeleccionarNode(TipusLlista, 0, id, text);
    // An id still at its starting -1 means that nothing was picked; the former folder and its text
    // then stay together unchanged.
    if (id == -1) return;
    CarpetaTriada = id;
    EditCercarA->setText(text);
}

// Serves the combos, tick lists and trees bound by LligarControls as well, not just ComboEstat.
void TPanelForm0::ComboEstatChange(QWidget* control) { ActualitzarHint(control); }

void TPanelForm0::AjustarDesplegable(QWidget* control) {
    if (esCombo(control)) ajustarAmpleCombo(static_cast<TComboBox*>(control), true, control->width());
}

// ---- notes criterion --------------------------------------------------------------------

void TPanelForm0::CriteriNotes() {
    // Adds two tables to the query description by position, so that description must already hold
    // the alias R and the column RegId; without either the note text is ignored. It therefore has
    // to run after the main tables are set. Two list types are excluded.
    if (!EditAnot || EditAnot->text().trimmed().isEmpty() || TipusLlista == 1002 || TipusLlista == 1004) return;
    TParamConsulta& p = Consulta().Param;
    const qsizetype r = p.Alies.indexOf(QStringLiteral("R"));
    const qsizetype c = p.CampsUnio.indexOf(QStringLiteral("RegId"));
    if (r < 0 || c < 0) return;
    // The note text filters: records with a note (link 1008) whose text
    // holds the words typed.
    const QString termes = TermesText(QStringLiteral("NotNot"), EditAnot->text().trimmed(), false, false, QStringLiteral("AND"));
    // Tested before the query description is touched, so a text with no words leaves no joins
    // behind.
    if (termes.isEmpty()) return;
    while (p.Alies.size() < p.Taules.size()) p.Alies << QString();
    // Taules and Alies are parallel lists. They have just been brought to equal length so that
    // XNTS falls on the same index as xno; detnot gets an empty alias to keep them level.
    p.Taules << QStringLiteral("xno") << QStringLiteral("detnot");
    p.Alies << QStringLiteral("XNTS") << QString();
    // These columns may already be in the list, so they are added if absent and their positions
    // are looked up below. NotId is appended in any case, which is why its index can be taken as k
    // - 1.
    for (const char* col : {"XnoOri", "XnoDst", "XnoXfi"})
        if (!p.CampsUnio.contains(QLatin1String(col))) p.CampsUnio << QLatin1String(col);
    p.CampsUnio << QStringLiteral("NotId");
    const qsizetype t = p.Taules.size();
    const qsizetype k = p.CampsUnio.size();
    const auto n = [](qsizetype x) { return QString::number(x); };
    p.Unions << QLatin1Char('I') + n(r) + u'.' + n(c) + u'.' + n(t - 2) + u'.' + n(p.CampsUnio.indexOf(QStringLiteral("XnoDst"))) +
                    QStringLiteral(" & (") + n(t - 2) + u'.' + n(p.CampsUnio.indexOf(QStringLiteral("XnoXfi"))) +
                    QStringLiteral("=#1008)");
    p.Unions << QLatin1Char('I') + n(t - 2) + u'.' + n(p.CampsUnio.indexOf(QStringLiteral("XnoOri"))) + u'.' + n(t - 1) + u'.' +
                    n(k - 1);
    p.Condicions << termes;
}

// ---- criteria handed over by an opener ------------------------------------------------

void TPanelForm0::AplicarCriterisExterns(const QStringList& criteris) {
    // The flag stays true through the whole loop, during which button handlers may run. Entries
    // that do not apply are left with continue, not return, so that the reset at the end is
    // reached; keep it so when adding cases.
    AplicantCriteris = true;
    for (const QString& entrada : criteris) {
        // An entry is "id=text", cut at the first equals sign so that the text may hold others.
        // "410=@@25" gives definition 410, the text 25 and a lock. An entry without the sign or
        // with an id that is no number is passed over.
        const qsizetype igual = entrada.indexOf(QLatin1Char('='));
        bool ok = false;
        const int cmpId = entrada.left(igual).trimmed().toInt(&ok);
        if (igual < 0 || !ok) continue;
        QString text = entrada.mid(igual + 1);
        int d = -1;
        for (int i = 0; i < definicions_.size() && d < 0; ++i)
            if (definicions_[i]->CmpId == cmpId) d = i;
        if (d < 0) continue;  // no definition of that id on this panel: the entry is passed over
        // The time criteria are given the text with any "@@" still on it, and before the control
        // is looked up, so this also runs for a definition that has no bound control.
        AplicarCriteriTemps(cmpId, text);
        const int ci = ComponentDefinicio(d);
        if (ci < 0) continue;
        QWidget* w = components_[ci];
        const TCBas& def = *definicions_[d];
        // The mark is removed for all kinds of control, but only combos and check boxes act on it,
        // by being disabled.
        const bool bloquejat = text.startsWith(QStringLiteral("@@"));
        if (bloquejat) text = text.mid(2);
        switch (def.CmpAct) {
        case 21:
            if (auto* l = qobject_cast<TCheckListEdit*>(w))
                marcarCheckList(l, text, QStringLiteral(","), lletresLlista_.value(l->Tag) == u'A');
            break;
        case 5001:
            if (auto* c = qobject_cast<TComboBox*>(w)) {
                // A combo with both C and S is set by id, and a text that is no number becomes -1;
                // the others look for the item by its value.
                if (conte(def.CmpT01, 'C') && conte(def.CmpT01, 'S')) {
                    bool esNum = false;
                    const int id = text.trimmed().toInt(&esNum);
                    SeleccionarComboPerId(c, esNum ? id : -1);
                } else {
                    c->setCurrentIndex(indexPerValor(c, text));
                }
                if (bloquejat) c->setEnabled(false);
            }
            break;
        case 5002: {
            // The ids must be in place before click(), which runs the button's handler at once.
            // Each id goes through RegistreVigent first, and pieces that are not numbers are
            // dropped: "12,x,15" leaves two entries.
            SeleccioExterna.clear();
            for (const QString& peca : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool esNum = false;
                const int id = peca.trimmed().toInt(&esNum);
                if (esNum) SeleccioExterna << RegistreVigent(id, TipusLlista);
            }
            if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
            break;
        }
        case 5003:
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
            break;
        case 5004:
        case 10009:
            if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(true);
            break;
        case 5005:
            if (auto* g = qobject_cast<TRadioGroupBase*>(w)) g->setItemIndex(text.trimmed().toInt());
            break;
        case 5006:
            if (auto* b = qobject_cast<QCheckBox*>(w)) {
                // "1" and an empty text both tick the box, so "410=" is enough to set it; any
                // other text, such as "0", unticks it.
                b->setChecked(text == QLatin1String("1") || text.isEmpty());
                b->setEnabled(!bloquejat);
            }
            break;
        default:
            break;
        }
    }
    AplicantCriteris = false;
}
