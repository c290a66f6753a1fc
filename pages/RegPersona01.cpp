/*
 * Runs the person card, whose centre is one document field read differently by kind: D is a number
 * with a control letter, X adds a prefix, G is a generated number and A is free text. The kind
 * combo drives this through aplicarTipus, whose flags the key filters, exit handlers, loading and
 * checks consult, so the flags must be refreshed whenever the combo moves. Leaving the number
 * looks for duplicates, then proposes the letter and formats the text. A generated number is only
 * previewed while editing; the save takes it, writes the record and updates the persons list after
 * the commit. FormCreate must run before the options and the numbering are available.
 */
#include "pages/RegPersona01.h"

#include "common/Cadenes.h"
#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Colors.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/RutinesControl.h"
#include "data/Cmp.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/EstructModuls.h"
#include "data/IndexDocuments.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/NumBase.h"
#include "data/TaulaCfg.h"
#include "data/ValorsTaula.h"
#include "pages/DialegDuplicats.h"
#include "pages/PestanyaPagina.h"
#include "records/DetallRegistre.h"
#include "records/RegDisseny.h"
#include "records/RegExt.h"
#include "roster/FormatData.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

#include "ui_RegPersona01.h"

namespace {

constexpr int LitPagina = 50001, LitTitolDuplicats = 90249, LitCapcalera = 90258, LitRepeticio = 29390,
              LitDuplicats = 71802, LitLletraErronia = 71398, LitSi = 1034, LitNo = 1035,
              LitSenseDocument = 29038, LitLletraNoValida = 29705, LitPrefix = 5016, LitDesconegut = 71019,
              LitSenseNumero = 700403;
constexpr int GrupOpcions = 3002;
// The position in this table is the number modulo 23, so the order of the 23 letters is the rule
// itself.
const QString TaulaLletres = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");

struct TEtiqueta {
    const char* nom;
    int literal;
};
// The names are looked up with findChild, so each must equal the object name of a label in the
// form; one that is not found is skipped and keeps the form's own text.
constexpr TEtiqueta Etiquetes[] = {
    {"EtiqNom", 50002},     {"EtiqCognom", 50003},  {"EtiqDNI", 200087},  {"EtiqSexe", 50005},
    {"EtiqNaixDat", 50051}, {"EtiqNaixLloc", 50052}, {"EtiqNaixProv", 50017}, {"EtiqNomPare", 50054},
    {"EtiqNomMare", 50055}, {"EtiqSitu", 90147},    {"EtiqOrigen", 50021}, {"EtiqTipDNI", 91003},
    {"EtiqNacio", 42062},   {"EtiqProf", 28620},    {"EtiqTipPer", 28621}, {"EtiqLletra", 90444},
    {"EtiqPais", 50303},    {"EtiqNIE", 71619},     {"EtiqAnot", 8008},
};

// The digits of a text (the dots, dashes and blanks of a typed number go).
QString digits(const QString& text) {
    // Compares with ASCII 0 to 9 rather than calling isDigit, which would also let in the digits
    // of other scripts.
    QString r;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

QString senseSeparadors(const QString& text) {
    QString r;
    for (const QChar c : text)
        if (c != u'.' && c != u'-' && !c.isSpace()) r += c;
    return r;
}

// A whole number (at least one digit, digits only).
bool esEnter(const QString& text, qint64* valor = nullptr) {
    // Eighteen digits fit in a qint64 whatever they are, so the conversion below cannot overflow.
    // On failure valor is left untouched, and callers give it a starting value.
    if (text.isEmpty() || text.size() > 18) return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    if (valor) *valor = text.toLongLong();
    return true;
}

// The persons whose document is the text (compared without case), from the
// sorted persons list.
QList<int> personesDocument(const TLlistaNoms& persones, const QString& text) {
    QList<int> ids;
    const auto& e = persones.entrades();
    // Relies on the sorted order: index gives the starting entry and equal texts follow it, so the
    // walk ends at the first different one. A negative index yields an empty list.
    for (int i = persones.index(text); i >= 0 && i < e.size() && e[i].text.compare(text, Qt::CaseInsensitive) == 0; ++i)
        ids << e[i].valor;
    return ids;
}

}  // namespace

// ---- rules ----

QChar TRegPersona01::LletraControl(qint64 numero, QChar prefix) {
    // A negative number gives a null character. Y and Z stand for a leading 1 and 2 before the
    // seven digits, while X or no prefix adds nothing. So 12345678 leaves 14, which is Z, and Y
    // with 1234567 becomes 11234567, which leaves 10, which is X.
    if (numero < 0) return {};
    if (prefix == u'Y') numero += 10000000;
    else if (prefix == u'Z') numero += 20000000;
    return TaulaLletres.at(int(numero % 23));
}

int TRegPersona01::LiteralPestanya(int clauVincle) {
    switch (clauVincle) {
    case 3003:
        return 50106;
    case 3080:
        return 50309;
    case 3078:
        return 28110;
    default:
        // Zero is the answer for every other link key, and also what FormCreate gets when there is
        // no Element, since it then passes 0.
        return 0;
    }
}

QString TRegPersona01::FormatNumero(qint64 numero, bool estranger) {
    // Pads to seven digits for a foreigner and eight otherwise, then places the dots from the
    // right so that earlier insertions do not shift later ones. 1234567 gives 01.234.567, or
    // 1.234.567 for a foreigner. Stopping at i > 0 avoids a leading dot.
    QString t = QString::number(numero).rightJustified(estranger ? 7 : 8, QLatin1Char('0'));
    for (int i = int(t.size()) - 3; i > 0; i -= 3) t.insert(i, QLatin1Char('.'));
    return t;
}

QString TRegPersona01::TextAutomatic(int numero) {
    // The sum is made in 64 bits so that a large int cannot overflow. Number 25 reads
    // 10.000.025-AUT; the -AUT ending is what loading and ComboTipDNISelect look for to recognise
    // a generated document.
    QString t = QString::number(qint64(numero) + 10000000);
    for (int i = int(t.size()) - 3; i > 0; i -= 3) t.insert(i, QLatin1Char('.'));
    return t + QStringLiteral("-AUT");
}

QString TRegPersona01::NetejarDocument(const QString& text) {
    QString r;
    // Filters what MajusculesSenseAccents returns, so separators and any remaining symbol
    // disappear and only digits and plain capitals stay.
    for (const QChar c : MajusculesSenseAccents(text))
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')) r += c;
    return r;
}

TRegPersona01::TDocument TRegPersona01::ReconeixerDocument(const QString& valor) {
    TDocument d;
    // Works on a copy in capitals without separators, leaving valor intact for the free-text case.
    // 12.345.678-z becomes 12345678Z, then letter Z and eight digits, so kind D. X1234567L gives
    // letter L, prefix X and number 1234567, so kind X.
    QString text = senseSeparadors(valor.toUpper());
    if (text.size() == 9 && text.back() >= u'A' && text.back() <= u'Z') {
        d.lletra = text.back();
        text.chop(1);
    }
    // Reached with or without a letter: eight bare digits are also kind D, with lletra left null
    // so that the caller can tell a missing letter from a wrong one.
    if (text.size() == 8 && esEnter(text)) {
        d.tipus = QLatin1Char('D');
        d.numero = text;
    } else if (text.size() == 8 && (text[0] == u'X' || text[0] == u'Y' || text[0] == u'Z') && esEnter(text.mid(1))) {
        d.tipus = QLatin1Char('X');
        d.prefix = text[0];
        d.numero = text.mid(1);
    } else {
        // Anything else is free text and keeps the value exactly as given. The letter is reset
        // because a nine-character text ending in a letter had it split off above, although it
        // belongs to the text.
        d.tipus = QLatin1Char('A');
        d.numero = valor;
        d.lletra = QChar();
    }
    return d;
}

QString TRegPersona01::DocumentDesat(const QString& tipus, QChar prefix, const QString& numero, const QString& lletra) {
    // Kinds D and X are stored compact: prefix Y, number 1.234.567 and letter x give Y1234567X.
    // CarregarRegistre takes this form apart again, so the two must change together. Other kinds
    // are stored as typed.
    if (tipus == QLatin1String("D") || tipus == QLatin1String("X")) {
        QString r = senseSeparadors(numero);
        if (tipus == QLatin1String("X") && !prefix.isNull()) r.prepend(prefix);
        return r + lletra.trimmed().toUpper();
    }
    return numero;
}

// ---- page ----

TRegPersona01::TRegPersona01(QWidget* pare) : TReg(pare) {
    auto* disseny = new QWidget;
    Ui::RegPersona01 ui;
    ui.setupUi(disseny);
    // The ui object lives only as long as this constructor, so the control pointers used later are
    // copied into members here.
    EditCog = ui.EditCog;
    EditNom = ui.EditNom;
    EditDNI = ui.EditDNI;
    EditLletra = ui.EditLletra;
    EditNaixLloc = ui.EditNaixLloc;
    EditNomPare = ui.EditNomPare;
    EditNomMare = ui.EditNomMare;
    EditLocExp = ui.EditLocExp;
    NumGen = ui.NumGen;
    ComboTipDNI = ui.ComboTipDNI;
    ComboPreNIE = ui.ComboPreNIE;
    ComboSexe = ui.ComboSexe;
    ComboNacio = ui.ComboNacio;
    ComboOrigen = ui.ComboOrigen;
    ComboTipPer = ui.ComboTipPer;
    ComboNaixProv = ui.ComboNaixProv;
    ComboPais = ui.ComboPais;
    ComboSitu = ui.ComboSitu;
    ComboProf = ui.ComboProf;
    CBDesco = ui.CBDesco;
    CBCarnet = ui.CBCarnet;
    CBRelacions = ui.CBRelacions;
    DataNaix = ui.DataNaix;
    // A date of birth is never in the future.
    DataNaix->setDataPassada(true);
    DataExp = ui.DataExp;
    MemoAnot = ui.MemoAnot;
    EtiqLletra = ui.EtiqLletra;
    EtiqNIE = ui.EtiqNIE;
    EtiqDNI = ui.EtiqDNI;
    PFeso = ui.PFeso;

    // Own handlers, set before the binding.
    connect(ComboTipDNI, &QComboBox::activated, this, [this] { ComboTipDNISelect(); });
    // Delete on the kind combo gives up a generated number, which is the way to make the document
    // writable again without changing the kind. The key itself is passed on.
    ComboTipDNI->Events.alTecla = [this](QWidget*, QKeyEvent* e) {
        if (e->key() == Qt::Key_Delete && numeroAutomatic_ > 0) ComboTipDNITreure();
        return false;
    };
    EditDNI->Events.alEntrar = [this](QWidget*) { EditDNIEnter(); };
    EditDNI->Events.alSortir = [this](QWidget*) { EditDNIExit(true); };
    EditLletra->Events.alSortir = [this](QWidget*) { EditLletraExit(); };
    connect(CBDesco, &QCheckBox::clicked, this, [this] { CBDescoClick(); });
    // The key filters judge typed characters only: Tab and the other
    // control keys move the focus as everywhere.
    EditDNI->Events.alTecla = [this](QWidget*, QKeyEvent* e) {
        if (e->text().size() != 1 || !e->text().at(0).isPrint()) return false;
        QChar c = e->text().at(0);
        if (Opcio(QStringLiteral("NIFCAR"))) {
            // Only characters above code 64 are converted, so digits and punctuation reach the
            // test below unchanged; the dash and any other symbol are then refused.
            if (c.unicode() > 64) c = MajusculesSenseAccents(QString(c)).at(0);
            if (c == u'-' || !((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))) return true;
        }
        if (tipusD_ || tipusX_) {
            // Digits only, up to 8 characters (dots of a shown number aside).
            if (c < u'0' || c > u'9') return true;
            // Counts digits and not characters, so 12.345.678 is already full at eight. A
            // selection lets the key through because the typed digit replaces it.
            if (digits(EditDNI->text()).size() >= 8 && !EditDNI->hasSelectedText()) return true;
        }
        // When the conversion changed the character, the converted one is inserted by hand and the
        // key is consumed, otherwise the original would be typed as well.
        if (c != e->text().at(0)) {
            InserirTeclejat(EditDNI, QString(c));
            return true;
        }
        return false;
    };
    EditLletra->Events.alTecla = [](QWidget*, QKeyEvent* e) {
        if (e->text().size() != 1 || !e->text().at(0).isPrint()) return false;
        const QChar c = e->text().at(0);
        return !((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'));
    };
    for (TEdit* e : {EditCog, EditNom})
        e->Events.alTecla = [this, e](QWidget*, QKeyEvent* k) {
            if (k->text().size() != 1 || !Opcio(QStringLiteral("NOMS")) || k->text().at(0).unicode() <= 64) return false;
            InserirTeclejat(e, MajusculesSenseAccents(k->text()));
            return true;
        };
    // Held in a replaceable function so that the way of asking can be swapped; ComprovarDuplicats
    // takes an empty one as permission to go on.
    MostrarDuplicats = [](TDialegDuplicats& d) { return d.exec() == QDialog::Accepted; };
    InstallarDisseny(disseny);
}

TRegPersona01::~TRegPersona01() = default;

bool TRegPersona01::Opcio(const QString& clau) const {
    // Options are lines such as NIFCAR=1. The equals sign belongs to the searched prefix, so a
    // longer key with the same beginning does not match. The first matching line decides, and a
    // missing key counts as off, as does every key before FormCreate fills opcions_.
    const QString prefix = clau + QLatin1Char('=');
    for (const QString& l : opcions_)
        if (l.startsWith(prefix, Qt::CaseInsensitive)) return l.mid(prefix.size()).trimmed() == QLatin1String("1");
    return false;
}

void TRegPersona01::FormCreate() {
    TReg::FormCreate();
    // Country and birth province keep the chosen element's id in their integer columns.
    OmplirCombosElements();
    if (Dis && Dis->EtiqTipus) Dis->EtiqTipus->hide();
    if (Dis && Dis->ImatgeTipus) Dis->ImatgeTipus->hide();
    EditDNI->setMaxLength(LongitudDocument);
    ComboPreNIE->clear();
    ComboPreNIE->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    ComboPreNIE->setCurrentIndex(-1);
    setWindowTitle(TextLiteral(LitPagina));
    PosarTitolPestanya(*this, LiteralPestanya(Element ? Element->TipusVincle : 0));
    for (const TEtiqueta& e : Etiquetes)
        if (auto* l = findChild<TLabel*>(QLatin1String(e.nom))) l->setText(TextLiteral(e.literal));
    CBRelacions->setText(TextLiteral(30275));
    for (QWidget* w : {static_cast<QWidget*>(CBCarnet), static_cast<QWidget*>(CBRelacions), PFeso,
                       static_cast<QWidget*>(NumGen)})
        w->hide();
    // The unknown-document box and the labels of the date and place show their field's caption.
    const auto titolCamp = [this](const char* control) {
        // The caption comes from the field bound to the control; without descriptors, a definition
        // or a positive literal it is empty. CBDesco then keeps its form text, while the two
        // labels below are set empty.
        const TCBas* camp = Ext ? Ext->Definicio(Ext->IndexCamp(QLatin1String(control))) : nullptr;
        return camp && camp->CmpLit > 0 ? TextLiteral(camp->CmpLit) : QString();
    };
    if (const QString t = titolCamp("CBDesco"); !t.isEmpty()) CBDesco->setText(t);
    if (auto* l = findChild<TLabel*>(QStringLiteral("EtiqExp"))) l->setText(titolCamp("DataExp"));
    if (auto* l = findChild<TLabel*>(QStringLiteral("EtiqLocExp"))) l->setText(titolCamp("EditLocExp"));
    // Until this object exists NumeroAutomatic changes nothing, so the numbering has to be built
    // before a card is loaded.
    numeracio_ = std::make_unique<TNumBase>(QStringLiteral("dethum"), QStringLiteral("HumGen"), QString(), QString(),
                                            Modul, marc().numeroSessio, DataHoraActual(), QLatin1Char('G'));
    opcions_ = marc().taulaCfg ? marc().taulaCfg->Valors(GrupOpcions) : QStringList();
    // The heading is HTML, hence the escaping of each literal before the tags are joined to it.
    // The middle sentence appears only when the module demands unique documents.
    CapcaleraDuplicats = TextLiteral(LitCapcalera).toHtmlEscaped() + QStringLiteral("<br><br>");
    if (repeticioUnica()) CapcaleraDuplicats += TextLiteral(LitRepeticio).toHtmlEscaped() + QStringLiteral("<br><br>");
    CapcaleraDuplicats += QStringLiteral("<b>") + TextLiteral(LitDuplicats).toHtmlEscaped() + QStringLiteral(":</b><br><br> ");
    mantenirAmpladaDocument();
}

void TRegPersona01::mantenirAmpladaDocument() {
    // The page's columns do not move with the document kind: the letter and
    // the foreigner-number label keep their room while hidden, and the
    // number takes the prefix's room, the row never being narrower than
    // with the prefix shown. The letter's field is one character wide; the
    // kind's combo shows any kind whole.
    EditLletra->setMaximumWidth(EditLletra->minimumSizeHint().width());
    ComboTipDNI->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboTipDNI->setMinimumWidth(ComboTipDNI->sizeHint().width());
    const auto guardarLloc = [](QWidget* w, bool guardar) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(guardar);
        w->setSizePolicy(p);
    };
    for (QWidget* w : {static_cast<QWidget*>(EtiqLletra), static_cast<QWidget*>(EditLletra), static_cast<QWidget*>(EtiqNIE)})
        guardarLloc(w, true);
    QWidget* fila = EditDNI->parentWidget();
    auto* disseny = fila ? qobject_cast<QBoxLayout*>(fila->layout()) : nullptr;
    if (!disseny) return;
    disseny->setStretchFactor(EditDNI, 1);
    // The prefix combo is made to keep its room just long enough to measure the row. The
    // invalidate drops the layout's cached sizes so that minimumSize counts the combo; afterwards
    // the policy goes back, so that a hidden prefix gives its room to the number.
    guardarLloc(ComboPreNIE, true);
    disseny->invalidate();
    fila->setMinimumWidth(disseny->minimumSize().width());
    guardarLloc(ComboPreNIE, false);
}

QString TRegPersona01::TipusDocument() const {
    // Reads the kind from the alternative code of the chosen element. D and X match in either
    // case, G only as a capital, and anything else, an empty code included, counts as A.
    const QString alt = altElement(ComboTipDNI).trimmed();
    if (alt.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) return QStringLiteral("D");
    if (alt.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0) return QStringLiteral("X");
    if (alt == QLatin1String("G")) return QStringLiteral("G");
    return QStringLiteral("A");
}

void TRegPersona01::posarTipus(const QString& alternatiu) {
    // An alternative the combo does not hold leaves the current selection as it was.
    const int i = indexPerAlt(ComboTipDNI, alternatiu);
    if (i >= 0) ComboTipDNI->setCurrentIndex(i);
}

QString TRegPersona01::digitsDNI() const { return digits(EditDNI->text()); }

QString TRegPersona01::DocumentActual() const {
    const QString tipus = TipusDocument();
    // With the unknown box ticked the field holds a word instead of a number, so it goes out as
    // shown, without prefix or letter.
    if (CBDesco->isChecked()) return EditDNI->text();
    if (tipus == QLatin1String("D") || tipus == QLatin1String("X"))
        return DocumentDesat(tipus, prefixTriat(), EditDNI->text(), EditLletra->text());
    return EditDNI->text();
}

// ---- kind, number, letter ----

QString TRegPersona01::aplicarTipus() {
    // Remembers the applied index so that ComboTipDNISelect can go back to it, then sets the flags
    // and the visible controls. It has to be called after setCurrentIndex from code, because the
    // activated signal is emitted only for a choice made by the user.
    tipusAplicat_ = ComboTipDNI->currentIndex();
    const QString tipus = TipusDocument();
    tipusD_ = tipus == QLatin1String("D");
    tipusX_ = tipus == QLatin1String("X");
    EtiqLletra->setVisible(tipusD_ || tipusX_);
    EditLletra->setVisible(tipusD_ || tipusX_);
    EtiqNIE->setVisible(tipusX_);
    ComboPreNIE->setVisible(tipusX_);
    return tipus;
}

QChar TRegPersona01::prefixTriat() const {
    // Null for any kind but X and while no prefix is chosen; LletraControl treats null like X and
    // adds nothing.
    return tipusX_ && !ComboPreNIE->currentText().isEmpty() ? ComboPreNIE->currentText().at(0) : QChar();
}

void TRegPersona01::ComboTipDNISelect() {
    // Must be read before aplicarTipus, which overwrites tipusAplicat_ with the new index.
    const int anterior = tipusAplicat_;
    const QString tipus = aplicarTipus();
    if (tipus == QLatin1String("G")) {
        if (!NumeroAutomatic()) {
            // No number to show: the kind chosen before comes back, with
            // the document it showed, which nothing has touched.
            ComboTipDNI->setCurrentIndex(anterior);
            aplicarTipus();
            ActualitzarEstat();
            return;
        }
    } else {
        // Leaving the generated kind clears the field only if it still shows a generated text. The
        // test needs the old number, so it comes before the reset; a document typed by hand
        // survives the change of kind.
        if (numeroAutomatic_ > 0 && EditDNI->text().endsWith(QLatin1String("-AUT"))) EditDNI->clear();
        numeroAutomatic_ = 0;
        numeroProvisional_ = false;
    }
    if (tipusD_ || tipusX_) {
        // Reduces the text to its digits, as these kinds require, and lets the exit handler set
        // the letter without asking, since the user chose a kind and did not type a wrong letter.
        EditDNI->setText(digitsDNI());
        EditDNIExit(false);
    }
    ActualitzarEstat();
}

bool TRegPersona01::NumeroAutomatic() {
    if (EnModeEdicio || !numeracio_) return true;
    // The record's own number comes back as stored. Another one is only
    // read: nothing is reserved while the card is edited, so a kind chosen
    // and left again, or a card cancelled, leaves the numbering untouched;
    // the Save takes it (prendreNumeroGenerat).
    int n = numeroDesat_;
    if (n <= 0) n = numeroGenerat(false);
    if (n <= 0) {
        QApplication::beep();
        marc().ui().missatge(TextLiteral(LitSenseNumero));
        return false;
    }
    numeroAutomatic_ = n;
    // Marks a number that is only a preview. The mark is what makes prendreNumeroGenerat take a
    // real one at the save; a number already stored with the record is not taken again.
    numeroProvisional_ = numeroDesat_ <= 0;
    EditDNI->setText(TextAutomatic(n));
    ActualitzarEstat();
    return true;
}

bool TRegPersona01::documentEnUs(const QString& text) const {
    const TMemoriaMetadades* m = marc().memoria.get();
    if (!m) return false;
    // The record's own document does not count as taken. A new record has no id to leave out, so
    // any holder counts.
    const int propi = Element ? Element->RegId : 0;
    for (int id : personesDocument(m->persones, text))
        if (id != propi || propi <= 0) return true;
    return false;
}

int TRegPersona01::numeroGenerat(bool prendre) {
    // Taking and previewing follow the same path, so the number shown is normally the one saved.
    // If the persons list already holds its text, for instance 10.000.025-AUT for 25, the number
    // is worked out anew: by Inicialitzar when taking, by MaximActual when only reading.
    int n = prendre ? numeracio_->Seguent(true) : numeracio_->Previst();
    if (n > 0 && documentEnUs(TextAutomatic(n))) {
        if (prendre) {
            n = numeracio_->Inicialitzar();
        } else {
            int base = 0;
            numeracio_->MaximActual(n, base);
        }
    }
    return n;
}

bool TRegPersona01::prendreNumeroGenerat() {
    // Returning true here means there is nothing to take and the save may go on: the number is
    // already the record's, the kind is not G, or several records are edited at once.
    if (!numeroProvisional_ || numeroAutomatic_ <= 0 || ModeMultiple || !numeracio_ ||
        TipusDocument() != QLatin1String("G"))
        return true;
    const int n = numeroGenerat(true);
    // Once the change has ended the numbering holds no reservation: the
    // number taken is the record's when the change stands, and went back
    // with it when it was rolled back. A change whose outcome is unknown
    // reloads the card from what is stored.
    QPointer<TRegPersona01> pagina(this);
    // Registered before n is checked, so a failed attempt also gets the numbering set back when
    // the change ends. After a rollback numeroDesat_ is unchanged and the number stays
    // provisional, so the next save takes one again. The QPointer covers a page destroyed before
    // then.
    DespresTransaccio([pagina, n](bool confirmat) {
        if (!pagina || !pagina->numeracio_) return;
        if (confirmat) {
            pagina->numeroDesat_ = n;
            pagina->numeroProvisional_ = false;
        }
        pagina->numeracio_->SetNumero(pagina->numeroDesat_);
    });
    if (n <= 0) return false;
    // The document stored is the number taken, which another workstation's
    // save may have moved past the one shown.
    numeroAutomatic_ = n;
    EditDNI->setText(TextAutomatic(n));
    // The field values may have been read with the previewed number, so they are read again for
    // the record to be written with the number taken.
    LlegirValors();
    return true;
}

void TRegPersona01::ComboTipDNITreure() {
    // The kind stays and numeroDesat_ is kept, so choosing the generated kind again brings back
    // the record's stored number. With numeroAutomatic_ at zero the refresh makes the field
    // writable.
    numeroAutomatic_ = 0;
    numeroProvisional_ = false;
    EditDNI->clear();
    ActualitzarEstat();
}

bool TRegPersona01::preguntarLletra() {
    return PreguntaBotons(TextLiteral(LitTitolDuplicats), TextLiteral(LitLletraErronia),
                          {TextLiteral(LitSi), TextLiteral(LitNo)}) == 1;
}

void TRegPersona01::EditDNIExit(bool ambEmissor) {
    // A refused duplicate closes the card. SenseConfirmar is set first because ComprovarDuplicats
    // lets everything pass once it is on, which avoids a second question while closing. The zero
    // timer waits for the event loop, so the card is not closed from inside the field's own exit
    // event.
    if (!CBDesco->isChecked() && !ComprovarDuplicats()) {
        if (Hoste) {
            Hoste->SetSenseConfirmar(true);
            if (Hoste->TimerSortir) Hoste->TimerSortir->start(0);
        }
        return;
    }
    if (!(tipusD_ || tipusX_)) return;
    const QString numero = senseSeparadors(EditDNI->text()).left(8);
    qint64 n = 0;
    // A text that is no whole number is left as typed. NIFSUG turns off both the proposed letter
    // and the dotted format, since both come after this return.
    if (!esEnter(numero, &n) || Opcio(QStringLiteral("NIFSUG"))) return;
    const QChar prefix = prefixTriat();
    const QChar correcta = LletraControl(n, prefix);
    if (EditLletra->text().compare(QString(correcta), Qt::CaseInsensitive) != 0) {
        // With ambEmissor the user left the field and is asked first; otherwise the letter is set
        // silently. For 12345678 with letter A the proposal is Z. The number is formatted
        // afterwards whatever the answer.
        if (!ambEmissor || preguntarLletra()) EditLletra->setText(QString(correcta));
    }
    EditDNI->setText(FormatNumero(n, tipusX_));
}

void TRegPersona01::EditDNIEnter() {
    if (!(tipusD_ || tipusX_)) return;
    // Takes the dots off so that the number is edited plain, 12.345.678 becoming 12345678;
    // EditDNIExit puts them back. A text with anything besides digits and dots is not touched.
    const QString senseDots = EditDNI->text().remove(QLatin1Char('.'));
    if (esEnter(senseDots) && senseDots != EditDNI->text()) EditDNI->setText(senseDots);
}

void TRegPersona01::EditLletraExit() {
    // An empty letter is not questioned here, so passing through the field raises nothing;
    // EditDNIExit is where a missing letter is proposed.
    if (!(tipusD_ || tipusX_) || EditLletra->text().isEmpty() || Opcio(QStringLiteral("NIFSUG"))) return;
    qint64 n = 0;
    if (!esEnter(digitsDNI(), &n)) return;
    const QChar prefix = prefixTriat();
    const QChar correcta = LletraControl(n, prefix);
    if (EditLletra->text().compare(QString(correcta), Qt::CaseInsensitive) != 0 && preguntarLletra())
        EditLletra->setText(QString(correcta));
}

void TRegPersona01::CBDescoClick() {
    // Ticked, the document reads unknown. Cleared again within the same
    // edit, the undo gives back the document the tick replaced (unless it
    // was typed over meanwhile).
    if (!CBDesco->isChecked()) return;
    EditDNI->setText(TextLiteral(LitDesconegut).toUpper());
    EditLletra->clear();
    ComboPreNIE->setCurrentIndex(-1);
}

// ---- duplicates ----

QList<QPair<int, QString>> TRegPersona01::Duplicats() const {
    QList<QPair<int, QString>> r;
    const TMemoriaMetadades* m = marc().memoria.get();
    if (!m) return r;
    const int propi = Element ? Element->RegId : 0;
    QList<int> ids;
    if (tipusD_ || tipusX_) {
        // Kinds D and X are matched by number alone, so 12.345.678 finds 12345678 whatever its
        // letter or prefix. A negative result means no usable number and therefore no duplicates.
        // The other kinds compare the whole trimmed text without case.
        const int n = TIndexDocuments::NumeroDocument(digitsDNI());
        if (n < 0) return r;
        if (const TIndexDocuments* index = m->persones.Numeros()) ids = index->Persones(n);
    } else {
        ids = personesDocument(m->persones, EditDNI->text().trimmed());
    }
    for (int id : ids) {
        if (id == propi || id <= 0) continue;
        r << qMakePair(id, NomCompletPersona(id, QString(), QString()));
    }
    return r;
}

bool TRegPersona01::repeticioUnica() const {
    const TModul* m = marc().estructModuls ? marc().estructModuls->Modul(Modul) : nullptr;
    return m && m->StrRep == u'U';
}

bool TRegPersona01::ComprovarDuplicats() {
    const int mode = Element ? Element->Mode : 0;
    // True means the caller may go on. An empty document, a card outside modes 1 and 2, and a host
    // already closing without confirmation are not checked.
    if (EditDNI->text().trimmed().isEmpty() || (mode != 1 && mode != 2) || (Hoste && Hoste->SenseConfirmar))
        return true;
    const QList<QPair<int, QString>> persones = Duplicats();
    if (persones.isEmpty()) return true;
    if ((tipusD_ || tipusX_) && repeticioUnica()) {
        // Unique documents: only a duplicate of the same kind counts (the last one found).
        const int tipus = ValorEnterTaula(QStringLiteral("dethum"), QStringLiteral("HumTipDNI"),
                                          TCondicio(QStringLiteral("HumId=:_HumId"),
                                                    {{QStringLiteral("_HumId"), persones.last().first}}));
        if (tipus != idSeleccionat(ComboTipDNI)) return true;
    }
    TDialegDuplicats d(this);
    d.Mostrar(CapcaleraDuplicats, persones);
    // Set before the dialog runs, because MostrarDuplicats blocks until the user has answered and
    // the persons can be opened from the list meanwhile.
    d.obrirPersona = [this](int id) {
        TObrirDetall o;
        o.registre = id;
        o.estructura = Modul;
        o.tipus = 0;
        o.mode = 0;
        o.propietari = this;
        ObrirDetallRegistre(o);
    };
    return MostrarDuplicats ? MostrarDuplicats(d) : true;
}

// ---- overridden operations ----

QStringList TRegPersona01::DadesNouVincle(int clau) {
    QStringList r;
    // Only link key 2140 receives data; the result is a list of control=value lines, the same form
    // AplicarValorsInicials reads. Without a document the name is left out too.
    if (clau != 2140) return r;
    const QString numero = (senseSeparadors(EditDNI->text()) + EditLletra->text()).trimmed();
    if (!numero.isEmpty()) {
        r << QStringLiteral("ComboDNI=") + numero;
        r << QStringLiteral("EditHumNom=") + EditCog->text() + QLatin1Char(',') + EditNom->text();
    }
    if (!DataNaix->enBlanc() && DataNaix->valor() > 0) {
        const QDate naix = aQDate(DataNaix->valor());
        const QDate avui = aQDate(DataHoraActual());
        int anys = avui.year() - naix.year();
        // One year less while this year's birthday is still to come: born on 20 May 1990, on 10
        // May 2024 the difference of 34 becomes 33.
        if (avui.month() < naix.month() || (avui.month() == naix.month() && avui.day() < naix.day())) --anys;
        r << QStringLiteral("EditEda=") + QString::number(anys);
    }
    return r;
}

void TRegPersona01::CarregarRegistre() {
    TReg::CarregarRegistre();
    Carregat = false;
    EditDNI->setReadOnly(false);
    // Cleared before anything is read, so a number from the record shown before cannot pass to
    // this one, not even when the query below fails.
    numeroAutomatic_ = 0;
    numeroProvisional_ = false;
    numeroDesat_ = 0;
    if (numeracio_) numeracio_->SetNumero(0);
    const int id = Element ? Element->RegId : 0;
    if (id > 0) {
        TConsulta* q = ObrirFilaRegistre();
        if (!q) return;
        TResultat* r = q->Resultat();
        silenci_ = true;
        // The kind is loaded in this first group because the flags derived from it decide how the
        // stored document is split further down.
        for (const char* c : {"EditNom", "EditCog", "ComboSexe", "ComboOrigen", "ComboSitu", "ComboTipDNI", "ComboNacio",
                              "ComboProf", "ComboTipPer", "ComboPais"})
            OmplirCampConsulta(q, QLatin1String(c));
        if (Opcio(QStringLiteral("NOMS"))) {
            EditNom->setText(MajusculesSenseAccents(EditNom->text()));
            EditCog->setText(MajusculesSenseAccents(EditCog->text()));
        }
        QString dni = r->Text(QStringLiteral("HumDNI"));
        // A row without a kind gets one from its document: G when the text contains -AUT,
        // otherwise A.
        if (ComboTipDNI->currentIndex() < 0)
            posarTipus(dni.contains(QLatin1String("-AUT")) ? QStringLiteral("G") : QStringLiteral("A"));
        // The kind without a reservation: a stored generated number replaces it below.
        aplicarTipus();
        for (const char* c : {"CBDesco", "EditNaixLloc", "EditNomPare", "EditNomMare", "DataExp", "EditLocExp"})
            OmplirCampConsulta(q, QLatin1String(c));
        EditLletra->clear();
        ComboPreNIE->setCurrentIndex(-1);
        // Undoes DocumentDesat. Y1234567X gives prefix Y here, then letter X, and the field shows
        // 1.234.567. A document ending in a digit has no letter to split off and is shown as
        // stored.
        if (tipusX_ && !dni.isEmpty()) {
            ComboPreNIE->setCurrentIndex(ComboPreNIE->findText(dni.left(1).toUpper()));
            dni = dni.mid(1);
        }
        if (CBDesco->isChecked() || !(tipusD_ || tipusX_)) {
            EditDNI->setText(dni);
        } else {
            const QString net = senseSeparadors(dni);
            if (net.isEmpty() || net.back().isDigit()) {
                EditDNI->setText(dni);
            } else {
                EditLletra->setText(net.right(1).toUpper());
                qint64 n = 0;
                EditDNI->setText(esEnter(net.chopped(1), &n) ? FormatNumero(n, tipusX_) : net.chopped(1));
            }
        }
        const QString gen = r->Text(QStringLiteral("HumGen")).trimmed();
        if (!gen.isEmpty() && gen.toInt() > 0) {
            // Both members take the stored number while numeroProvisional_ stays false, so the
            // field is locked and the save does not take another number.
            numeroDesat_ = numeroAutomatic_ = gen.toInt();
            if (numeracio_) numeracio_->SetNumero(numeroDesat_);
        }
        OmplirCampConsulta(q, QStringLiteral("ComboNaixProv"));
        OmplirCampConsulta(q, QStringLiteral("DataNaix"));
        // The note hangs from the record by an incoming link: a page without
        // link descriptors has not read them.
        if (Relacions.empty()) CarregarVincles();
        QString notes;
        CarregarAnotacions(notes);
        MemoAnot->setPlainText(notes);
        silenci_ = false;
        ActualitzarEstat();
        FinalitzarCarrega();
        Carregat = true;
        return;
    }
    if (Hoste && Hoste->Copiant) {
        EditDNI->clear();
    } else {
        // A new record starts on today's date with a display format of one blank, so the field
        // looks empty although it holds a value.
        DataNaix->setValor(DataDe(DataHoraActual()));
        DataNaix->setFormat(QStringLiteral(" "));
    }
    silenci_ = true;
    // Applies the preselected kind as if the user had chosen it, which also previews a number when
    // that kind is the generated one.
    ComboTipDNISelect();
    silenci_ = false;
    ActualitzarEstat();
    if (!ModeMultiple) FinalitzarCarrega();
}

void TRegPersona01::ActualitzarEstat() {
    TReg::ActualitzarEstat();
    const int mode = Element ? Element->Mode : 0;
    const bool edicio = mode == 1 || mode == 2;
    for (const char* b : {"BotoOrig", "BotoSit", "BotoTipDNI", "BotoNacio"})
        if (auto* w = findChild<QWidget*>(QLatin1String(b))) w->setEnabled(edicio);
    // A generated number cannot be typed over; choosing another kind or pressing Delete on the
    // combo releases the field.
    const bool nomesLectura = !edicio || numeroAutomatic_ > 0;
    EditDNI->setReadOnly(nomesLectura);
    PosarColorFons(EditDNI, nomesLectura ? aQColor(ColorVista()) : QColor(Qt::white));
    if (Dis && Dis->EtiqTipus) Dis->EtiqTipus->hide();
    if (Dis && Dis->ImatgeTipus) Dis->ImatgeTipus->hide();
    // One document cannot belong to several persons, so in a multiple edit the field is emptied
    // and disabled.
    if (ModeMultiple) {
        EditDNI->clear();
        EditDNI->setEnabled(false);
    }
}

void TRegPersona01::AplicarValorsInicials() {
    TReg::AplicarValorsInicials();
    if (!Element || !Element->ValorsInicials) return;
    QString valor;
    bool ambTipus = false;
    for (const QString& l : *Element->ValorsInicials) {
        // The eight characters skipped are the length of EditDNI=. If the line appears more than
        // once the last one counts.
        if (l.startsWith(QLatin1String("EditDNI="), Qt::CaseInsensitive)) valor = l.mid(8);
        if (l.startsWith(QLatin1String("ComboTipDNI="), Qt::CaseInsensitive)) ambTipus = true;
    }
    if (valor.isEmpty()) return;
    // Emptied first so that the change of kind below finds no text to check for duplicates or to
    // give a letter; the document is put in afterwards and checked once by EditDNIExit.
    EditDNI->clear();
    tipusD_ = tipusX_ = false;
    CBDesco->setChecked(false);
    const TDocument d = ReconeixerDocument(valor);
    posarTipus(QString(d.tipus));
    if (d.tipus == u'X') ComboPreNIE->setCurrentIndex(ComboPreNIE->findText(QString(d.prefix)));
    silenci_ = true;
    ComboTipDNISelect();
    silenci_ = false;
    if (tipusD_ || tipusX_) {
        EditDNI->setText(d.numero);
        EditLletra->setText(d.lletra.isNull() ? QString() : QString(d.lletra));
        qint64 n = 0;
        if (!Opcio(QStringLiteral("NIFSUG")) && esEnter(d.numero, &n)) {
            const QChar correcta = LletraControl(n, d.prefix);
            // A missing letter is filled in without asking, while a wrong one is changed only if
            // the user agrees: 12345678 gets Z, 12345678A raises the question.
            if (d.lletra.isNull()) EditLletra->setText(QString(correcta));
            else if (d.lletra != correcta && preguntarLletra()) EditLletra->setText(QString(correcta));
        }
    } else {
        EditDNI->setText(Opcio(QStringLiteral("NIFCAR")) ? NetejarDocument(valor) : valor);
    }
    EditDNIExit(true);
    if (ambTipus) ComboTipDNISelect();
}

void TRegPersona01::LlegirValors() {
    TReg::LlegirValors();
    if (!Ext) return;
    // Runs after the base has read the controls, replacing what the field shows with what is
    // stored: 12.345.678 with letter Z goes out as 12345678Z. NumGen is written only while there
    // is a generated number.
    if (numeroAutomatic_ > 0) Ext->SetValor(QStringLiteral("NumGen"), QString::number(numeroAutomatic_));
    Ext->SetValor(QStringLiteral("EditDNI"), DocumentActual());
}

bool TRegPersona01::ComprovarDades(int& indexCamp, QString& missatge) {
    indexCamp = -1;
    missatge.clear();
    // A card about to close unsaved never gets here: its save stops first
    // (TDetallRegistre::BotoSalvarClick), so a save always checks.
    if (ModeMultiple) return true;
    if (EditDNI->text().trimmed().isEmpty()) {
        indexCamp = Ext ? Ext->IndexCamp(QStringLiteral("EditDNI")) : -1;
        // The message names the field by its caption.
        missatge = indexCamp >= 0 ? Ext->MissatgeCampBuit(indexCamp) : TextLiteral(LitSenseDocument);
        return false;
    }
    if ((tipusD_ || tipusX_) && Opcio(QStringLiteral("NIFVAL"))) {
        // A document of these kinds is a number with its letter; only the
        // unknown-document box stands for none. A number whose letter is
        // wrong and a text that is no number are refused alike.
        qint64 n = 0;
        const bool numero = esEnter(senseSeparadors(EditDNI->text()), &n);
        // For a number, the letter must be the computed one unless the number is 0, which is let
        // through. For a text that is no number, the ticked unknown box is the only excuse. The
        // error then points at the letter in the first case and at the document in the second.
        const bool dolent =
            numero ? n > 0 && EditLletra->text().left(1).compare(QString(LletraControl(n, prefixTriat())),
                                                                  Qt::CaseInsensitive) != 0
                   : !CBDesco->isChecked();
        if (dolent) {
            indexCamp = Ext ? Ext->IndexCamp(QLatin1String(numero ? "EditLletra" : "EditDNI")) : -1;
            missatge = TextLiteral(LitLletraNoValida);
            return false;
        }
    }
    if (tipusX_) {
        const QString p = ComboPreNIE->currentText();
        if (p != QLatin1String("X") && p != QLatin1String("Y") && p != QLatin1String("Z")) {
            indexCamp = Ext ? Ext->IndexCamp(QStringLiteral("ComboPreNIE")) : -1;
            missatge = TextLiteral(LitPrefix);
            return false;
        }
    }
    return true;
}

bool TRegPersona01::DesarRegistre() {
    // The number has to be taken before the base writes, because taking it rereads the values to
    // be stored. Any step that fails ends the save with false.
    if (!prendreNumeroGenerat()) return false;
    if (!TReg::DesarRegistre()) return false;
    if (!NovaAnotacio(MemoAnot)) return false;
    // Copied now, after the number was taken, so the list gets the document actually saved. The id
    // is read later, inside the callback, because a new record has none before it is written.
    const QString document = DocumentActual().trimmed();
    QPointer<TRegPersona01> pagina(this);
    DespresTransaccio([pagina, document](bool confirmat) {
        // The persons list follows the committed record only.
        if (!pagina || !confirmat) return;
        const int id = pagina->Element ? pagina->Element->RegId : 0;
        if (id <= 0) return;
        ActualitzarPersonaDocument(id, document);
    });
    return true;
}

void TRegPersona01::EstatPropi(QMap<QString, QString>& estat) {
    // The number shown, and whether the Save would take it ("?").
    estat.insert(QStringLiteral("per:numeroAutomatic"),
                 QString::number(numeroAutomatic_) + (numeroProvisional_ ? QStringLiteral("?") : QString()));
}

void TRegPersona01::PosarEstatPropi(const QString& clau, const QString& valor) {
    // Nothing was taken on the way: the number shown goes back with the document.
    if (clau != QLatin1String("per:numeroAutomatic")) return;
    numeroProvisional_ = valor.endsWith(QLatin1Char('?'));
    numeroAutomatic_ = (numeroProvisional_ ? valor.chopped(1) : valor).toInt();
}

void TRegPersona01::DespresDesfer(const QStringList& claus) {
    // An undo puts the combo back without a user choice, so the flags and visible controls are
    // brought into line first. ComboTipDNISelect would not do here: it could preview another
    // number or rewrite the restored document.
    aplicarTipus();
    TReg::DespresDesfer(claus);
}

void TRegPersona01::TancarPagina() {
    // Numbers are taken only by a save's change, which leaves none reserved
    // once it has ended; a reservation still held goes back.
    const int mode = Element ? Element->Mode : 0;
    // Done before the base closes the page, and skipped in mode 0.
    if (mode != 0 && numeracio_) numeracio_->Retornar();
    TReg::TancarPagina();
}
