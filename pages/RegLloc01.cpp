/*
 * Edits an address that is either a street with its number and kind or a free text. The
 * CheckAdrMun box alone holds that mode: loading, checking, saving and display ask foraMunicipi
 * and empty the controls of the other mode. ReglesModul gives the differences between modules from
 * one table. The phone list is kept in telefons_ and the combo only shows it, so code that changes
 * the combo must bring telefons_ up to date, because LlegirValors stores that text.
 * ActualitzarEstat derives what is visible and enabled from the current controls and can be called
 * again at any time after a change.
 */
#include "pages/RegLloc01.h"

#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/ControlsLlista.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/Recursos.h"
#include "controls/RutinesControl.h"
#include "data/CanviRegistres.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/ParametresPrograma.h"
#include "pages/PestanyaPagina.h"
#include "pages/TelsEdit.h"
#include "records/DetallRegistre.h"
#include "records/RegDisseny.h"
#include "records/RegExt.h"
#include "records/ValorsInicials.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "ui_RegLloc01.h"

std::function<bool(const QUrl&)> TRegLloc01::ObrirAdreca = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
std::function<int(TTelsEdit&)> TRegLloc01::ExecutarDialegTelefons = [](TTelsEdit& d) { return d.exec(); };

namespace {

// The street controls, emptied in free-text mode.
const char* const ControlsCarrer[] = {"ComboAdrTip", "ComboAdrNom", "EditAdrNum1", "EditAdrNum2", "EditAdrEsc", "EditAdrPis",
                                      "EditAdrPor",  "EditKm",      "ComboAdrZona", "ComboAdrNom2", "ComboAdrTip2"};

// The bound controls filled from the row in both modes and in street mode.
const char* const ControlsComuns[] = {"ComboAdrProv", "ComboOrigen", "ComboComunitats", "ComboPais", "ComboComarques",
                                      "EditAdrPob",   "EditAdrCod",  "MemoDsc",         "EditCel",   "EditWeb"};
// The street names and the second kind are left out on purpose: CarregarRegistre sets the names
// through seleccionarCarrer, which needs the kind too, and the second kind only when the row is a
// crossing.
const char* const ControlsCarrerFila[] = {"ComboAdrTip", "ComboAdrZona", "EditAdrNum1", "EditAdrNum2", "EditAdrEsc",
                                          "EditAdrPis",  "EditAdrPor",   "EditKm"};

// Empties a control according to its type. A null pointer matches none of the casts, so callers
// can pass the result of findChild directly. A combo may hold typed text without a chosen item,
// hence index and text are both reset.
void buidar(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(QString());
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->clear();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->clear();
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setChecked(false);
    }
}

// A combo is empty only with no item chosen and no text typed. Controls of other types count as
// filled, so BotoRefClick never writes over them.
bool buit(const QWidget* w) {
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentIndex() < 0 && c->currentText().trimmed().isEmpty();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text().trimmed().isEmpty();
    return false;
}

}  // namespace

TRegLloc01::TRegLloc01(QWidget* pare) : TReg(pare) {
    auto* disseny = new QWidget;
    Ui::RegLloc01 ui;
    ui.setupUi(disseny);
    // Own handlers, set before the binding.
    QObject::connect(ui.CheckAdrMun, &QAbstractButton::clicked, this, [this] { CheckAdrMunClick(); });
    QObject::connect(ui.CheckBoxCru, &QAbstractButton::clicked, this, [this] { ActualitzarEstat(); });
    QObject::connect(ui.BotoTels, &QAbstractButton::clicked, this, [this] { BotoTelsClick(); });
    QObject::connect(ui.BotoCel, &QAbstractButton::clicked, this, [this] { BotoCelClick(); });
    QObject::connect(ui.BotoWeb, &QAbstractButton::clicked, this, [this] { BotoWebClick(); });
    QObject::connect(ui.BotoRef, &QAbstractButton::clicked, this, [this] { BotoRefClick(); });
    // Typing in the mail box refreshes the page at each change, which enables BotoCel as soon as
    // there is some text.
    QObject::connect(ui.EditCel, &QLineEdit::textChanged, this, [this] { ActualitzarEstat(); });
    ui.ComboTels->Events.alSortir = [this](QWidget*) { ComboTelsExit(); };
    // Both street combos share one handler; the widget passed in tells it which of them was left.
    for (TComboBox* c : {ui.ComboAdrNom, ui.ComboAdrNom2}) c->Events.alSortir = [this](QWidget* w) { ComboAdrNomExit(w); };
    for (TComboBox* c : {ui.ComboAdrProv, ui.ComboComarques}) {
        c->Events.alCanviar = [this](QWidget* w) { ComboAdrProvChange(w); };
        c->Events.alSeleccionar = [this](QWidget* w) { ComboAdrProvChange(w); };
    }
    InstallarDisseny(disseny);
}

// Needs Element to be set beforehand for the caption, since the module and the link key come from
// it; without it both count as 0.
void TRegLloc01::FormCreate() {
    TReg::FormCreate();
    PosarTitolPestanya(*this, LiteralPestanya(modul(), Element ? Element->TipusVincle : 0));
    const struct {
        const char* nom;
        int literal;
    } textos[] = {{"EtiqAdrTip", 50008}, {"EtiqAdrTip2", 50008}, {"EtiqAdrNom", 7001},  {"EtiqAdrNom2", 7001},
                  {"EtiqKm", 71218},     {"EtiqAdrNum1", 50011}, {"EtiqAdrNum2", 50012}, {"EtiqAdrPis", 50013},
                  {"EtiqAdrPor", 50014}, {"EtiqAdrZona", 90080}, {"EtiqAdrPob", 50015}, {"EtiqAdrCod", 50016},
                  {"EtiqAdrProv", 50017}, {"EtiqAdrTel", 50007}, {"EtiqAdrEsc", 50010}, {"EtiqOrigen", 50021},
                  {"EtiqDsc", 71393},    {"EtiqPais", 50303},    {"EtiqComun", 28855},  {"EtiqComarques", 30504},
                  {"CheckBoxCru", 90564}, {"CheckAdrMun", 28878}, {"EtiqAdrFora", 7004}, {"EtiqCel", 29327},
                  {"EtiqWeb", 7013}};
    // Labels and buttons share the table. A name not found in the form, or a control of another
    // type, is passed over.
    for (const auto& t : textos) {
        QWidget* w = findChild<QWidget*>(QLatin1String(t.nom));
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(TextLiteral(t.literal));
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(TextLiteral(t.literal));
    }
    const struct {
        const char* nom;
        int literal;
    } pistes[] = {{"BotoTels", 90074}, {"BotoOrigen", 15016}, {"BotoRef", 71782},
                  {"CheckBoxCru", 90566}, {"BotoCel", 28048}, {"BotoWeb", 29557}};
    for (const auto& p : pistes)
        if (auto* w = findChild<QWidget*>(QLatin1String(p.nom))) w->setToolTip(TextLiteral(p.literal));
    // Read once here and then passed to the phone combo's key and exit handling, in ControlKeyDown
    // and ComboTelsExit.
    nomesDigits_ = LlegirCfg(3002, QStringLiteral("TELS")) == QLatin1String("1");
    PosarGlyphBoto(findChild<QWidget*>(QStringLiteral("BotoRef")), QStringLiteral("FLETXA-16"));
    PosarGlyphBoto(findChild<QWidget*>(QStringLiteral("BotoTels")), QStringLiteral("AVIS-16"));
    // These controls are hidden, not removed: ComboOrigen, ComboComarques and EditWeb are still
    // filled from the row by CarregarRegistre.
    for (const char* nom : {"EtiqComarques", "ComboComarques", "BotoComarques", "EtiqOrigen", "ComboOrigen", "BotoOrigen",
                            "EtiqWeb", "EditWeb", "BotoWeb", "BotoMapa", "PanelImatge"})
        if (auto* w = findChild<QWidget*>(QLatin1String(nom))) w->hide();
    if (auto* c = findChild<QComboBox*>(QStringLiteral("ComboTels"))) c->setEditable(true);
}

// Rows are filled by position, so their values follow the field order of TReglesModul and a new
// field belongs at its end. Values left out keep the defaults: {3002, 7004, true, false, true}
// means caption 7004, free-text address, mode read from the row and no crossing.
TRegLloc01::TReglesModul TRegLloc01::ReglesModul(int modul) {
    // modul, caption, free-text address, no mode from the row, no crossing,
    // street or description, no New/Search/Copy, child follows parent, copy
    // without id.
    static const TReglesModul taula[] = {
        {5004, 50114},
        {3002, 7004, true, false, true},
        {3046, 7004},
        {3006, 90417},
        {3075, 28536},
        {3152, 28990},
        {3032, 29569},
        {3001, 30047, false, false, true},
        {3014, 0, false, false, false, false, true, true},
        {3042, 90040, false, false, false, true},
        {1001, 90040, false, false, false, false, false, false, true},
        {3257, 90040, true, true}, {3258, 90040, true, true}, {3259, 90040, true, true},
        {3302, 90040, true, true}, {3303, 90040, true, true}, {3304, 90040, true, true},
        {3312, 90040, true}, {3313, 90040, true}, {3314, 90040, true}, {3341, 90040, true},
        {3342, 90040, true}, {3345, 90040, true}, {3346, 90040, true}, {3347, 90040, true},
    };
    for (const TReglesModul& r : taula)
        if (r.modul == modul) return r;
    // A module without a row gets the defaults under its own number, so callers need no check for
    // an unknown module. Module 0, used when there is no Element, ends here too.
    TReglesModul altre;
    altre.modul = modul;
    return altre;
}

// The link key goes before the module: module 3002 with key 3085 gives 50114, while with key 0 it
// gives its table caption, 7004.
int TRegLloc01::LiteralPestanya(int modul, int clauVincle) {
    if (clauVincle == 3085 || clauVincle == 3003 || clauVincle == 3080) return 50114;
    if (clauVincle == 3078) return 42080;
    return ReglesModul(modul).literal;
}

bool TRegLloc01::ModulAdrecaLliure(int modul) { return ReglesModul(modul).adrecaLliure; }

// Acts only while the page itself is in mode 0. A parent in mode 1 gives 1, but once the page has
// also entered mode 1 the result is 0, so showing the page again does not press New a second time.
int TRegLloc01::AccioFillSegonsPare(int modePare, int modePagina) {
    if (modePagina != 0) return 0;
    return modePare == 1 ? 1 : modePare == 2 ? 2 : 0;
}

// Control names are compared without case and the first match wins. No value at all differs from
// an empty one; compared with a string such as "0", a missing value is simply unequal.
std::optional<QString> TRegLloc01::valorInicial(const QString& control) const {
    if (!Element || !Element->ValorsInicials) return std::nullopt;
    for (const TValorInicial& v : ValorsControlsInicials(*Element->ValorsInicials, NomClasse()))
        if (v.control.compare(control, Qt::CaseInsensitive) == 0) return v.valor;
    return std::nullopt;
}

QUrl TRegLloc01::UrlCorreu(const QString& adreca) {
    const QString a = adreca.trimmed();
    // In a mailto address a "?" begins header fields such as a subject or a copy, so text holding
    // one, or a line break, gives an empty URL instead of a message with extra fields.
    if (a.isEmpty() || a.contains(QLatin1Char('?')) || a.contains(QLatin1Char('\n'))) return {};
    QUrl u;
    u.setScheme(QStringLiteral("mailto"));
    u.setPath(a);
    return u.isValid() ? u : QUrl();
}

QUrl TRegLloc01::UrlWeb(const QString& adreca) {
    const QString a = adreca.trimmed();
    if (a.isEmpty()) return {};
    // fromUserInput guesses a scheme when none is typed, so the guess is checked against the text
    // below. A host beginning with "ftp." is guessed as ftp, but as the text does not start with
    // "ftp:" it is rebuilt with http.
    QUrl u = QUrl::fromUserInput(a);
    const QString esquema = u.scheme().toLower();
    // Only web addresses: a typed "file:", "javascript:" and the like open nothing.
    const bool ambEsquema = a.contains(QStringLiteral("://")) || a.startsWith(esquema + QLatin1Char(':'), Qt::CaseInsensitive);
    if (!ambEsquema) u = QUrl(QStringLiteral("http://") + a, QUrl::StrictMode);
    // The host is required as well, so a scheme followed by nothing, or a bare local path, is
    // refused.
    if (!u.isValid() || u.host().isEmpty()) return {};
    if (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")) return {};
    return u;
}

int TRegLloc01::modul() const { return Element ? Element->Modul : 0; }

// Reads the box even when it is hidden, as it is for the modules with a free-text address. Without
// the box the page works in street mode.
bool TRegLloc01::foraMunicipi() const {
    auto* c = findChild<QCheckBox*>(QStringLiteral("CheckAdrMun"));
    return c && c->isChecked();
}

void TRegLloc01::CarregarRegistre() {
    TReg::CarregarRegistre();
    auto* mun = findChild<QCheckBox*>(QStringLiteral("CheckAdrMun"));
    // The mode is forced before anything is read, so a new record, which returns early below,
    // already has it. setChecked does not emit clicked, hence the direct call of the handler.
    if (mun && ModulAdrecaLliure(modul())) {
        mun->setChecked(true);
        CheckAdrMunClick();
        mun->hide();
    }
    // Cleared before the early returns, so that the phones of the record shown before cannot stay
    // behind and be stored with this one.
    telefons_.clear();
    auto* tels = findChild<QComboBox*>(QStringLiteral("ComboTels"));
    if (!Element) return;
    // A new record has no row to read; it keeps the mode set above and starts with an empty phone
    // list.
    if (Element->RegId <= 0) {
        if (tels) tels->clear();
        ActualitzarEstat();
        FinalitzarCarrega();
        return;
    }
    TConsulta* q = ObrirConsultaRegistre();
    // A read that failed says nothing of the record's row: nothing is shown of it.
    if (LecturaRegistre == TLecturaFila::Fallada) return;
    TResultat* r = q ? q->Resultat() : nullptr;
    if (!r || r->Eof()) {
        // Modules that do not take the mode from the row keep their controls as they are when the
        // row is missing.
        if (!regles().senseModeFila) NetejarControls(false, false);
        // The hidden outside flag of these modules stays set: the record has
        // no address yet and takes a free-text one.
        if (mun && ModulAdrecaLliure(modul()) && !mun->isChecked()) {
            mun->setChecked(true);
            CheckAdrMunClick();
        }
        if (tels) tels->clear();
        ActualitzarEstat();
        // Only the first page of the host reports the missing row; as a later page, an address not
        // yet written is no cause for a message.
        if (PaginesHoste && FullaPagina && PaginesHoste->indexOf(FullaPagina) == 0)
            AvisarUsuari(QStringLiteral("[1002] : ") + TextLiteral(28013) + QLatin1Char(' ') + QString::number(Element->RegId));
        return;
    }
    // The mode first, then the address of that mode.
    if (!regles().senseModeFila) {
        OmplirCampConsulta(q, QStringLiteral("CheckAdrMun"));
        // Ticking the box from code does not run CheckAdrMunClick, so field defaults are not
        // emptied during the load. The panels follow in ActualitzarEstat at the end.
        if (mun) mun->setChecked(r->Enter(QStringLiteral("LocAdrMun")) == 1);
    }
    if (foraMunicipi()) {
        OmplirCampConsulta(q, QStringLiteral("MemoAdrFora"));
        buidarCarrer();
    } else {
        if (auto* m = findChild<QPlainTextEdit*>(QStringLiteral("MemoAdrFora"))) m->clear();
        for (const char* nom : ControlsCarrerFila) OmplirCampConsulta(q, QLatin1String(nom));
        // The kind goes along with the name because two streets may share a name and differ only
        // in kind.
        seleccionarCarrer(findChild<QComboBox*>(QStringLiteral("ComboAdrNom")), r->Text(QStringLiteral("LocAdrNom")),
                          r->Text(QStringLiteral("LocAdrTip")));
        const bool cruilla = r->Text(QStringLiteral("LocCru")).toUpper() == QLatin1String("S");
        if (auto* c = findChild<QCheckBox*>(QStringLiteral("CheckBoxCru"))) c->setChecked(cruilla);
        if (cruilla) {
            OmplirCampConsulta(q, QStringLiteral("ComboAdrTip2"));
            seleccionarCarrer(findChild<QComboBox*>(QStringLiteral("ComboAdrNom2")), r->Text(QStringLiteral("LocAdrNom2")),
                              r->Text(QStringLiteral("LocAdrTip2")));
        }
    }
    for (const char* nom : ControlsComuns) OmplirCampConsulta(q, QLatin1String(nom));
    // The whole list text is kept as stored and the combo is built from it, the reverse of what
    // happens when the user leaves the combo.
    telefons_ = r->Text(QStringLiteral("LocAdrTel"));
    TTelsEdit::OmplirComboText(tels, telefons_);
    if (tels) tels->setToolTip(tels->currentText());
    // A copy of the place without its id.
    if (regles().copiaSenseId && valorInicial(QStringLiteral("ComboTscPrg")) == QLatin1String("ALT#P")) {
        // Done after the fill: the data of the row stay on the page while the element now counts
        // as one without a record.
        Element->RegId = 0;
        if (Dis && Dis->EditRegId) Dis->EditRegId->setText(QStringLiteral("(0)"));
    }
    ActualitzarEstat();
    FinalitzarCarrega();
}

// Finds the street by name without case and uses the kind to choose among equal names. With
// "Major" of kind A at 0 and "Major" of kind B at 1, asking for kind B takes 0 first and then
// moves to 1. If no later item has the kind, the first match stays.
void TRegLloc01::seleccionarCarrer(QComboBox* combo, const QString& nom, const QString& tipus) {
    if (!combo) return;
    int tria = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(nom, Qt::CaseInsensitive) != 0) continue;
        if (tria < 0) tria = i;
        else if (combo->itemData(i).toString().compare(tipus, Qt::CaseInsensitive) == 0) {
            tria = i;
            break;
        }
    }
    combo->setCurrentIndex(tria);
    // A street that is no longer in the list is shown as typed text, so the stored name is not
    // lost when the record is saved again.
    if (tria < 0 && combo->isEditable()) combo->setEditText(nom);
}

// The crossing box is unticked too; left ticked, it would go on showing the controls of a second
// street that has just been emptied.
void TRegLloc01::buidarCarrer() {
    for (const char* nom : ControlsCarrer) buidar(findChild<QWidget*>(QLatin1String(nom)));
    buidar(findChild<QWidget*>(QStringLiteral("CheckBoxCru")));
}

void TRegLloc01::ActualitzarEstat() {
    const int mode = Element ? Element->Mode : 0;
    const char* const botons[] = {"BotoTels", "BotoOrigen", "BotoPais", "BotoAdrZona", "BotoAdrTip", "BotoAdrNom", "CheckBoxCru", "BotoRef"};
    if (mode == 0 || mode == 1 || mode == 2)
        for (const char* nom : botons)
            if (auto* w = findChild<QWidget*>(QLatin1String(nom))) w->setEnabled(mode != 0);
    // While viewing, the phone combo stays enabled so that the list can be opened; ComboTelsExit
    // leaves the text alone in that mode.
    if (mode == 0)
        if (auto* c = findChild<QWidget*>(QStringLiteral("ComboTels"))) c->setEnabled(true);
    // A loaded street raises no exit event, so in mode 2 the lock of each kind combo is worked out
    // here from the street already chosen.
    if (mode == 2)
        for (const char* nom : {"ComboAdrNom", "ComboAdrNom2"}) ComboAdrNomExit(findChild<QWidget*>(QLatin1String(nom)));
    const bool fora = foraMunicipi();
    if (auto* p = findChild<QWidget*>(QStringLiteral("PanelAdrFora"))) p->setVisible(fora);
    if (auto* p = findChild<QWidget*>(QStringLiteral("PanelAdrMun"))) p->setVisible(!fora);
    auto* cel = findChild<QLineEdit*>(QStringLiteral("EditCel"));
    // Blanks count as no address, the same test that BotoCelClick makes before opening.
    if (auto* b = findChild<QWidget*>(QStringLiteral("BotoCel"))) b->setEnabled(cel && !cel->text().trimmed().isEmpty());
    auto* web = findChild<QLineEdit*>(QStringLiteral("EditWeb"));
    if (auto* b = findChild<QWidget*>(QStringLiteral("BotoWeb"))) b->setEnabled(web && !web->text().trimmed().isEmpty());
    TReg::ActualitzarEstat();
    // Runs after the base so that the visibility of the crossing controls is decided last.
    mostrarCruilla();
}

// Two separate decisions: the panel depends on the module and on the address mode, the controls of
// the second street only on the crossing box.
void TRegLloc01::mostrarCruilla() {
    const bool amagar = regles().senseCruilla || foraMunicipi();
    if (auto* p = findChild<QWidget*>(QStringLiteral("PanelCruilla"))) p->setVisible(!amagar);
    auto* cru = findChild<QCheckBox*>(QStringLiteral("CheckBoxCru"));
    const bool segon = cru && cru->isChecked();
    for (const char* nom : {"ComboAdrTip2", "ComboAdrNom2", "BotoAdrNom2", "EtiqAdrTip2", "EtiqAdrNom2", "EtiqCruilla"})
        if (auto* w = findChild<QWidget*>(QLatin1String(nom))) w->setVisible(segon);
}

void TRegLloc01::AjustarBotonsHoste() {
    TReg::AjustarBotonsHoste();
    if (!Hoste) return;
    // The record definition can make the page read-only: an initial MODIFICABLE of "0" takes the
    // edit buttons away. A missing value changes nothing.
    if (valorInicial(QStringLiteral("MODIFICABLE")) == QLatin1String("0")) Hoste->MostrarBotonsEdicio(false);
    const TReglesModul r = regles();
    // The same condition under which CarregarRegistre sets the id to 0. The casts give the list
    // one element type, and buttons that are null are passed over.
    if (r.copiaSenseId && valorInicial(QStringLiteral("ComboTscPrg")) == QLatin1String("ALT#P"))
        for (QWidget* b : {static_cast<QWidget*>(Hoste->BotoNot), static_cast<QWidget*>(Hoste->BotoFot),
                           static_cast<QWidget*>(Hoste->BotoDocs)})
            if (b) b->setEnabled(false);
    if (r.senseNouCercarCopiar)
        for (QWidget* b : {static_cast<QWidget*>(Hoste->BotoNou), static_cast<QWidget*>(Hoste->BotoCercar),
                           static_cast<QWidget*>(Hoste->BotoCopiar)})
            if (b) b->hide();
}

void TRegLloc01::ActivarPagina() {
    TReg::ActivarPagina();
    // A child element follows the element it hangs from into New or Change.
    if (!Hoste || !Element || !regles().fillSegueixPare || Element->IdElementPare < 0) return;
    switch (AccioFillSegonsPare(Hoste->ModeElement(Element->IdElementPare), Element->Mode)) {
        case 1: Hoste->BotoNouClick(Hoste->BotoNou); break;
        case 2: Hoste->BotoCanviarClick(); break;
        default: break;
    }
}

// The colour changes with the state so that a locked kind can be told from an editable one. The
// combo must not be null; ComboAdrNomExit checks it before calling.
void TRegLloc01::bloquejarTipus(QComboBox* tipus, bool bloquejat) {
    tipus->setEnabled(!bloquejat);
    PosarColorFons(tipus, aQColor(bloquejat ? ColorVista() : TColor(Colors::clWindow)));
}

void TRegLloc01::ComboAdrNomExit(QWidget* emissor) {
    const int mode = Element ? Element->Mode : 0;
    auto* carrer = qobject_cast<QComboBox*>(emissor);
    if ((mode != 1 && mode != 2) || !carrer) return;
    // The street that was left decides which kind combo is handled, so the two streets of a
    // crossing lock independently.
    const bool segon = carrer->objectName() == QLatin1String("ComboAdrNom2");
    auto* tipus = findChild<TComboBox*>(segon ? QStringLiteral("ComboAdrTip2") : QStringLiteral("ComboAdrTip"));
    if (!tipus) return;
    // The chosen item (not a typed text) and the kind code it carries.
    const int i = carrer->currentIndex();
    // An editable combo can keep its index while the text is being changed. If item "Major" is
    // chosen and the text now reads "Major 2", the two differ, the code stays empty and the kind
    // is unlocked.
    const QString codi = i >= 0 && carrer->itemText(i) == carrer->currentText() ? carrer->itemData(i).toString().trimmed() : QString();
    // The lock also needs the code to exist in the kind combo; otherwise the user would be held to
    // a kind that does not match and could not correct it.
    const bool bloquejat = !codi.isEmpty() && indexPerAlt(tipus, codi) >= 0;
    if (bloquejat) seleccionarPerAlt(tipus, codi);
    bloquejarTipus(tipus, bloquejat);
}

void TRegLloc01::ComboAdrProvChange(QWidget* emissor) {
    const int mode = Element ? Element->Mode : 0;
    // Changes made while the record is only viewed, such as those of a load, are ignored.
    if (mode != 1 && mode != 2) return;
    ActualitzarHint(emissor);
    ActualitzarEstat();
}

// Going to free text drops the values that are still defaults and keeps what differs from them.
// Unticking the box does not bring the defaults back.
void TRegLloc01::CheckAdrMunClick() {
    const bool fora = foraMunicipi();
    if (fora && marc().cmp) {
        // Town, province and postal code still at their field defaults are emptied.
        const struct {
            const char* nom;
            int definicio;
        } camps[] = {{"EditAdrPob", 400}, {"ComboAdrProv", 401}, {"EditAdrCod", 402}};
        for (const auto& c : camps) {
            QWidget* w = findChild<QWidget*>(QLatin1String(c.nom));
            const TCBas* def = marc().cmp->Definicio(c.definicio);
            // With no default defined there is nothing to compare, and an empty default would only
            // match a control that is already empty.
            if (!w || !def || def->CmpDef.isEmpty()) continue;
            QString actual;
            if (auto* combo = qobject_cast<QComboBox*>(w))
                actual = combo->currentData().isValid() ? combo->currentData().toString() : combo->currentText();
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                actual = e->text();
            // A combo default may be written as the stored value of an item or as its visible
            // text, so both are compared.
            if (actual == def->CmpDef || (qobject_cast<QComboBox*>(w) && qobject_cast<QComboBox*>(w)->currentText() == def->CmpDef))
                buidar(w);
        }
    }
    // The reference copy searches by street name, which the free-text address does not have.
    if (auto* b = findChild<QWidget*>(QStringLiteral("BotoRef"))) b->setVisible(!fora);
    ActualitzarEstat();
}

// Besides checking, it removes values that do not belong to the chosen mode: all street fields for
// a free-text address, or the second street when the crossing box is not ticked.
bool TRegLloc01::ComprovarDades(int& indexCamp, QString& missatge) {
    indexCamp = -1;
    missatge.clear();
    const char* const segon[] = {"ComboAdrNom2", "ComboAdrTip2"};
    auto* cru = findChild<QCheckBox*>(QStringLiteral("CheckBoxCru"));
    auto buidarCamp = [this](const char* nom) {
        buidar(findChild<QWidget*>(QLatin1String(nom)));
        // The value in Ext is emptied along with the control; clearing only the control would
        // leave the old value in the field to be stored. An index of -1 means the control has no
        // field.
        const int camp = Ext ? Ext->IndexCamp(QLatin1String(nom)) : -1;
        if (camp >= 0) Ext->PosarValor(camp, QString());
    };
    if (foraMunicipi())
        for (const char* nom : ControlsCarrer) buidarCamp(nom);
    else if (!cru || !cru->isChecked())
        for (const char* nom : segon) buidarCamp(nom);
    // The street combo was emptied just above in free-text mode, so there only a description meets
    // this rule. Blanks do not count as either.
    if (regles().carrerODescripcio) {
        auto* carrer = findChild<QComboBox*>(QStringLiteral("ComboAdrNom"));
        auto* dsc = findChild<QPlainTextEdit*>(QStringLiteral("MemoDsc"));
        if ((!carrer || carrer->currentText().trimmed().isEmpty()) && (!dsc || dsc->toPlainText().trimmed().isEmpty())) {
            // Points the caller at the street combo as the field in error, or at none when it has
            // no field.
            indexCamp = Ext ? Ext->IndexCamp(QStringLiteral("ComboAdrNom")) : -1;
            missatge = TextLiteral(210087);
            return false;
        }
    }
    return true;
}

bool TRegLloc01::DesarRegistre() {
    // The controls of the mode not in use are emptied before the base writes, so the page does not
    // go on showing two addresses after saving.
    if (foraMunicipi()) {
        buidarCarrer();
    } else if (auto* m = findChild<QPlainTextEdit*>(QStringLiteral("MemoAdrFora"))) {
        m->clear();
    }
    // The base writes the row, inserting it when the record has none yet.
    return TReg::DesarRegistre();
}

void TRegLloc01::LlegirValors() {
    // The base goes first, because the values set below replace what it read from the same
    // controls.
    TReg::LlegirValors();
    // Street names are an item of the streets list or typed text.
    for (const char* nom : {"ComboAdrNom", "ComboAdrNom2"}) {
        const int camp = Ext ? Ext->IndexCamp(QLatin1String(nom)) : -1;
        if (auto* c = findChild<QComboBox*>(QLatin1String(nom)); c && camp >= 0) Ext->PosarValor(camp, c->currentText().trimmed());
    }
    const int camp = Ext ? Ext->IndexCamp(QStringLiteral("ComboTels")) : -1;
    // The combo shows only one entry at a time, so the field takes the full list text and not the
    // text of the control.
    if (camp >= 0) Ext->PosarValor(camp, telefons_);
}

void TRegLloc01::CanvisPropis() {
    TReg::CanvisPropis();
    // telefons_ is kept apart from the controls, so the field is marked here whenever the list has
    // some text.
    if (!telefons_.isEmpty()) MarcarCamp(QStringLiteral("ComboTels"));
}

void TRegLloc01::AplicarValorsInicials() {
    TReg::AplicarValorsInicials();
    if (!Element || !Element->ValorsInicials) return;
    auto* tels = findChild<QComboBox*>(QStringLiteral("ComboTels"));
    for (const TValorInicial& v : ValorsControlsInicials(*Element->ValorsInicials, NomClasse()))
        if (v.control.compare(QLatin1String("ComboTels"), Qt::CaseInsensitive) == 0 && tels &&
            TTelsEdit::NumeroAcceptat(v.valor, false)) {
            tels->clear();
            tels->addItem(v.valor);
            tels->setCurrentIndex(0);
            // The list text is set together with the combo; without it the number would be seen
            // but not stored. An initial value of 123 becomes "0#123".
            telefons_ = QStringLiteral("0#") + v.valor;
        }
}

void TRegLloc01::AplicarValorsDefecte() {
    TReg::AplicarValorsDefecte();
    // The base may have put default numbers in the combo, so here the text is built from the
    // combo, and only when the host is applying defaults.
    if (Hoste && Hoste->GetValorsDefecte())
        telefons_ = TTelsEdit::TextDeCombo(findChild<QComboBox*>(QStringLiteral("ComboTels")));
}

// The phone combo gets its keys first. A key that TeclaCombo handles stops here; the others, and
// those of other controls, go on to the base.
bool TRegLloc01::ControlKeyDown(QWidget* control, QKeyEvent* tecla) {
    if (control && control->objectName() == QLatin1String("ComboTels") &&
        TTelsEdit::TeclaCombo(qobject_cast<QComboBox*>(control), tecla, nomesDigits_))
        return true;
    return TReg::ControlKeyDown(control, tecla);
}

void TRegLloc01::ComboTelsExit() {
    auto* tels = findChild<QComboBox*>(QStringLiteral("ComboTels"));
    if (!tels) return;
    // In mode 0 leaving the combo must not touch the stored text. Otherwise the list text becomes
    // what SortirCombo returns.
    if (Element && Element->Mode != 0) telefons_ = TTelsEdit::SortirCombo(tels, nomesDigits_);
    tels->setToolTip(tels->currentText());
}

void TRegLloc01::EstatPropi(QMap<QString, QString>& estat) {
    // This key must stay equal to the one PosarEstatPropi tests, or an undo would not give the
    // phones back.
    estat.insert(QStringLiteral("lloc:telefons"), telefons_);
}

void TRegLloc01::PosarEstatPropi(const QString& clau, const QString& valor) {
    if (clau != QLatin1String("lloc:telefons")) return;
    telefons_ = valor;
    auto* tels = findChild<QComboBox*>(QStringLiteral("ComboTels"));
    // Refilling the combo from an undo is kept from emitting signals, so it is not taken for a
    // change by the user. The blocker accepts a null combo.
    const QSignalBlocker bloqueig(tels);
    TTelsEdit::OmplirComboText(tels, telefons_);
}

void TRegLloc01::BotoTelsClick() {
    auto* tels = findChild<QComboBox*>(QStringLiteral("ComboTels"));
    TTelsEdit::DialegCombo(tels, telefons_, this, ExecutarDialegTelefons);
    // The dialog may have changed the text shown, so the hint is taken again from the combo.
    if (tels) tels->setToolTip(tels->currentText());
}

void TRegLloc01::BotoCelClick() {
    auto* e = findChild<QLineEdit*>(QStringLiteral("EditCel"));
    if (!e || e->text().trimmed().isEmpty()) return;
    const QUrl u = UrlCorreu(e->text());
    // The opener is called only with a valid address. An invalid address, no opener set, or an
    // opener that returns false all lead to the same message with the typed text.
    if (!u.isValid() || !ObrirAdreca || !ObrirAdreca(u)) AvisarUsuari(TextLiteral(37651) + QLatin1Char(' ') + e->text().trimmed());
}

void TRegLloc01::BotoWebClick() {
    auto* e = findChild<QLineEdit*>(QStringLiteral("EditWeb"));
    if (!e || e->text().trimmed().isEmpty()) return;
    // Text that UrlWeb refuses, for example with another scheme, comes back as an empty URL and so
    // gives the message instead of opening.
    const QUrl u = UrlWeb(e->text());
    if (!u.isValid() || !ObrirAdreca || !ObrirAdreca(u)) AvisarUsuari(TextLiteral(37651) + QLatin1Char(' ') + e->text().trimmed());
}

// Fills the gaps of this address from another active place in the same street. It does nothing
// without a street name, which is the only search key.
void TRegLloc01::BotoRefClick() {
    auto* carrer = findChild<QComboBox*>(QStringLiteral("ComboAdrNom"));
    const QString nom = carrer ? carrer->currentText().trimmed() : QString();
    if (nom.isEmpty()) return;
    TConsulta q(marc().connexio.get());
    q.AfegirParametre(QStringLiteral("_Nom"), nom, QLatin1Char('S'));
    // Leaves the record itself out of the search, since it would otherwise be found as its own
    // reference. A new record passes 0.
    q.AfegirParametre(QStringLiteral("_Id"), QString::number(Element ? Element->RegId : 0), QLatin1Char('I'));
    // The street name without case on every engine; the latest place first.
    const QStringList sql{QStringLiteral("SELECT detloc.* FROM detloc INNER JOIN reg ON detloc.LocId = reg.RegId "
                                         "WHERE UPPER(detloc.LocAdrNom) = UPPER(:_Nom) AND reg.RegEst = 'A' "
                                         "AND detloc.LocId <> :_Id ORDER BY detloc.LocId DESC")};
    // Only the first row is used, which the descending order makes the one with the highest id. No
    // match, or a failed query, leaves the page unchanged.
    if (!q.ObrirConsulta(&sql) || !q.Resultat() || q.Resultat()->Eof()) return;
    TResultat* r = q.Resultat();
    // Only what neighbours in a street can share is copied. Number, floor, door, phones and mail
    // belong to one place and are left out.
    const struct {
        const char* control;
        const char* columna;
    } copia[] = {{"ComboAdrTip", "LocAdrTip"}, {"ComboAdrZona", "LocAdrZona"}, {"ComboAdrProv", "LocAdrProv"},
                 {"ComboComunitats", "LocCom"}, {"ComboPais", "LocPais"},       {"EditAdrPob", "LocAdrPob"},
                 {"EditAdrCod", "LocAdrCod"}};
    for (const auto& c : copia) {
        QWidget* w = findChild<QWidget*>(QLatin1String(c.control));
        const QString valor = r->Text(QLatin1String(c.columna));
        // What the user has already filled in is kept, and an empty column of the reference does
        // not touch the control.
        if (!w || valor.isEmpty() || !buit(w)) continue;
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // The stored value of an item, else its text, else typed.
            int i = combo->findData(valor);
            if (i < 0) i = combo->findText(valor, Qt::MatchFixedString);
            if (i >= 0) combo->setCurrentIndex(i);
            else if (combo->isEditable()) combo->setEditText(valor);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(valor);
        }
    }
    // Values set from code do not pass through the exit handlers, so the page state is worked out
    // again once, after the whole copy.
    ActualitzarEstat();
}
