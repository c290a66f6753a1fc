/*
 * Turns an agent's resolved shifts over a day range into either an iCalendar file or a
 * percent-encoded form post, both starting from the same two date pickers and the same roster
 * call. Loading a record refills the phone combo from the stored address row; the page then keeps
 * the phone text and the person id in members, which the post, the undo state and the saving of
 * phones share. Refusals are shown as messages before anything is written or sent. The post runs a
 * nested event loop, so a busy flag and guarded pointers protect the page while it waits. Controls
 * are enabled again after each base-class step that applies the card's mode.
 */
#include "pages/Reg3.h"

#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/EsborrarDates.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Control.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/ParametresPrograma.h"
#include "data/RellotgeServidor.h"
#include "data/Transaccio.h"
#include "common/RegistreErrors.h"
#include "pages/PestanyaPagina.h"
#include "pages/RegLloc01.h"
#include "pages/TelsEdit.h"
#include "records/DetallRegistre.h"
#include "records/EdicionsRelectura.h"
#include "records/RegDisseny.h"
#include "roster/ContextQuadrant.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"
#include "roster/Torn.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>

#include "ui_RegAgentExp.h"

namespace {

constexpr int LitPagina = 30294, LitHintTels = 90074, LitAdrTel = 50007, LitDataIni = 18204, LitDataFin = 18206,
              LitEnviar = 10, LitFitxerCal = 19, LitPeriode = 18, LitEnviarTorns = 23, LitFitxer = 90378,
              LitCreat = 37850, LitExportar = 37851, LitJaExisteix = 37852, LitSubstituir = 37853,
              LitNoEscrit = 37854, LitSenseNom = 37855, LitCancelar = 1036, LitSenseTelefon = 22,
              LitNoEnviat = 21, LitEnviat = 28706, LitTelefonNoValid = 37650, LitSenseServei = 37960,
              LitServeiNoValid = 37961, LitSenseResposta = 37962, LitSensePersona = 37963,
              LitTelefonsNoDesats = 37964, LitBotiga = 37965, LitNomCarpeta = 80700;
// A request's failure by kind, in the program's language.
constexpr int LitConnexioRefusada = 80900, LitConnexioTancada = 80901, LitServidorNoTrobat = 80902,
              LitConnexioSegura = 80903, LitXarxaNoDisponible = 80904, LitRedireccio = 80905, LitProxy = 80906,
              LitErrorXarxa = 80907;

// A text about a request with the address's user info taken out.
QString senseCredencials(QString text, const QUrl& adreca) {
    if (!adreca.userInfo().isEmpty()) {
        const QUrl neta = adreca.adjusted(QUrl::RemoveUserInfo);
        text.replace(adreca.toString(QUrl::FullyEncoded), neta.toString(QUrl::FullyEncoded));
        text.replace(adreca.toString(QUrl::PrettyDecoded), neta.toString(QUrl::PrettyDecoded));
        text.replace(adreca.toString(QUrl::FullyDecoded), neta.toString(QUrl::FullyDecoded));
    }
    // Catches credentials quoted apart from the whole address. Empty values are skipped because
    // replacing an empty string in a QString would insert the mask between all its characters.
    for (const QString& secret : {adreca.password(QUrl::FullyDecoded), adreca.password(QUrl::FullyEncoded),
                                  adreca.userInfo(QUrl::FullyDecoded), adreca.userInfo(QUrl::FullyEncoded)})
        if (!secret.isEmpty()) text.replace(secret, QStringLiteral("***"));
    return text;
}

}  // namespace

// Shared by all pages of this class, since it is static; the default runs the dialog modally and
// returns its exec code.
std::function<int(TTelsEdit&)> TReg3::ExecutarDialegTelefons = [](TTelsEdit& d) { return d.exec(); };

// The Ui object is a local that only builds the widgets, so their pointers are copied into members
// before it goes out of scope. The widgets belong to disseny, which is handed to the base at the
// very end, once every handler is in place.
TReg3::TReg3(QWidget* pare) : TReg(pare) {
    auto* disseny = new QWidget;
    Ui::RegAgentExp ui;
    ui.setupUi(disseny);
    PanelDies = ui.PanelDies;
    Panel2 = ui.Panel2;
    Panel1 = ui.Panel1;
    Label1 = ui.Label1;
    Label2 = ui.Label2;
    Label3 = ui.Label3;
    EtiqDataIni = ui.EtiqDataIni;
    EtiqDataFin = ui.EtiqDataFin;
    EtiqLocal = ui.EtiqLocal;
    EtiqAdrTel = ui.EtiqAdrTel;
    DataIni = ui.DataIni;
    DataFin = ui.DataFin;
    EditLocal = ui.EditLocal;
    BotoDir = ui.BotoDir;
    BotoTels = ui.BotoTels;
    GPBtn = ui.GPBtn;
    Button1 = ui.Button1;
    Button2 = ui.Button2;
    ComboTels = ui.ComboTels;

    // The dialog does not ask about overwriting: ".ics" may still be added to the chosen name, so
    // Button2Click asks once the final name is known.
    TriarFitxer = [this] {
        return QFileDialog::getSaveFileName(this, TextLiteral(LitFitxerCal), QString(),
                                            QStringLiteral("iCalendar (*.ics)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    Rellotge = [] { return aQDateTime(DataHoraActual()).toUTC(); };
    ObrirAdreca = [](const QUrl& u) { return QDesktopServices::openUrl(u); };

    // Own handlers, set before the binding.
    DataIni->Events.alCanviar = [this](QWidget*) { DataIniChange(); };
    // Both pickers share the leave handler, but only the start has a change handler, so an end
    // before the start is tolerated while it is being entered and corrected when the picker is
    // left.
    DataIni->Events.alSortir = [this](QWidget*) { DataIniExit(); };
    DataFin->Events.alSortir = [this](QWidget*) { DataIniExit(); };
    BotoDir->Events.alClicar = [this](QWidget*) { BotoDirClick(); };
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    GPBtn->Events.alClicar = [this](QWidget*) { GPBtnClick(); };
    BotoTels->Events.alClicar = [this](QWidget*) { BotoTelsClick(); };
    ComboTels->Events.alSortir = [this](QWidget*) { ComboTelsExit(); };
    // Whatever the settings: digits, '-', backspace and Enter only.
    ComboTels->Events.alTecla = [this](QWidget*, QKeyEvent* k) { return TTelsEdit::TeclaCombo(ComboTels, k, true); };
    InstallarDisseny(disseny);
}

// Runs after the constructor has bound the widgets: the base step comes first, then the texts in
// the program's language, then a period of one day, today to today.
void TReg3::FormCreate() {
    TReg::FormCreate();
    setWindowTitle(TextLiteral(LitPagina));
    PosarTitolPestanya(*this, LitPagina);
    BotoTels->setToolTip(TextLiteral(LitHintTels));
    EtiqAdrTel->setText(TextLiteral(LitAdrTel));
    EtiqDataIni->setText(TextLiteral(LitDataIni));
    EtiqDataFin->setText(TextLiteral(LitDataFin));
    Button1->setText(TextLiteral(LitEnviar));
    Label1->setText(TextLiteral(LitFitxerCal));
    Label2->setText(TextLiteral(LitPeriode));
    Label3->setText(TextLiteral(LitEnviarTorns));
    EtiqLocal->setText(TextLiteral(LitFitxer));
    Button2->setText(TextLiteral(LitExportar));
    BotoDir->setText(QStringLiteral("..."));
    BotoTels->setText(QStringLiteral("..."));
    GPBtn->setText(TextLiteral(LitBotiga));
    GPBtn->setToolTip(TextLiteral(LitBotiga));
    ComboTels->setEditable(true);
    const TDateTime avui = DataDe(DataHoraActual());
    DataIni->setValor(avui);
    DataFin->setValor(avui);
    mostrarDates();
    // The page has no record fields above its panels.
    if (Dis && Dis->PanelCentreDalt) Dis->PanelCentreDalt->hide();
}

// Zero stands for no agent; callers test for a value above zero before they query anything.
int TReg3::idAgent() const { return Element ? Element->RegId : 0; }

// ---- rules ----

QString TReg3::NomFitxerIcs(const QString& nom) {
    // "torns" becomes "torns.ics" and "torns.ICS" stays as it is. An empty name stays empty, which
    // is how Button2Click recognises that no name was given.
    if (nom.isEmpty() || nom.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive)) return nom;
    return nom + QStringLiteral(".ics");
}

bool TReg3::NomEsCarpeta(const QString& nom) {
    // Both separators are tested because the native one may differ from '/', as on Windows, where
    // a name ending in a backslash is a folder too.
    if (nom.endsWith(QLatin1Char('/')) || nom.endsWith(QDir::separator())) return true;
    return QFileInfo(nom).isDir() || QFileInfo(NomFitxerIcs(nom)).isDir();
}

// The two empty outcomes differ: nullopt means that the dates were refused and the user told, so
// the caller must stop, while an empty list is a valid result.
std::optional<QList<riCalItem>> TReg3::DiesExportacio() {
    const TRangDies rang = TiCalPackage::RangDies(DataIni->valor(), DataFin->valor());
    // A literal other than zero is the refusal's message id; only when it is zero are primer and
    // darrer used.
    if (rang.literal) {
        marc().ui().missatge(TextLiteral(rang.literal));
        return std::nullopt;
    }
    const TGrups* g = quadrant().Grups();
    const int agent = idAgent();
    // Without a roster model or an agent the list is empty rather than refused, so Button2Click
    // still goes on to write a file.
    if (!g || agent <= 0) return QList<riCalItem>();
    const TDiesTorns dies = g->TornsAgentDies(agent, false, ModulTorns, rang.primer, rang.darrer);
    return TiCalPackage::Esdeveniments(agent, rang.primer, dies, [g](int id) -> const TTorn* { return g->Torn(id); });
}

// ---- overridden operations ----

void TReg3::mostrarDates() {
    // The period is no record field: a load leaves it as it was, shown.
    const TDateTime avui = DataDe(DataHoraActual());
    // A picker value of 0 counts as no date and becomes today; any other value is kept, so the
    // period survives moving from one record to another.
    for (TDateTimePicker* d : {DataIni, DataFin}) {
        if (d->valor() == 0) d->setValor(avui);
        d->setFormat(QString());
    }
}

void TReg3::CarregarRegistre() {
    TReg::CarregarRegistre();
    mostrarDates();
    // Cleared before the read, because mostrarTelefons sets it only from a successful one. After a
    // failed read it stays 0, and the phones still held from the previous record cannot be written
    // to anybody's row.
    persona_ = 0;
    mostrarTelefons(telefonsDesats());
    ActualitzarEstat();
    if (!ModeMultiple) FinalitzarCarrega();
}

// Three outcomes: nothing when the read fails, a default value when there is no agent (the
// database is then not asked), and the stored person and phones otherwise.
std::optional<TTelsEdit::TelefonsAgent> TReg3::telefonsDesats() const {
    TTelsEdit::TelefonsAgent t;
    if (idAgent() > 0 && !TTelsEdit::LlegirTelefonsAgent(marc().connexio.get(), idAgent(), t)) return std::nullopt;
    return t;
}

// A failed read leaves telefons_ and persona_ alone and only refills the combo from the text held.
// Without an agent the phones are taken over but the person is not.
void TReg3::mostrarTelefons(const std::optional<TTelsEdit::TelefonsAgent>& desats) {
    if (desats) {
        if (idAgent() > 0) persona_ = desats->persona;
        telefons_ = desats->text;
    }
    TTelsEdit::OmplirComboText(ComboTels, telefons_);
    ComboTels->setToolTip(ComboTels->currentText());
}

// Callers must have checked that persona_ is above zero, as both CanvisPropis and BotoTelsClick
// do; there is no check here.
void TReg3::desarTelefons() {
    // Should the COMMIT get no reply: found stored, the phones read back and
    // shown, with the phone list the user changed since, still to be saved;
    // not stored, the page keeps what it shows (the phones written and what
    // the user did since) and the user is told that they were not stored.
    const QPointer<TReg3> viva(this);
    // Hands the page's own undo state to the read-back, through EstatPropi and PosarEstatPropi.
    // The callbacks can run after the page has closed, so each one tests the guarded pointer
    // instead of relying on this.
    TEditorEstat editor;
    editor.estat = [viva] {
        TEditorEstat::TEstat estat;
        if (viva) viva->EstatPropi(estat);
        return estat;
    };
    editor.posar = [viva](const TEditorEstat::TEstat& items) {
        if (!viva) return;
        for (auto c = items.cbegin(); c != items.cend(); ++c) viva->PosarEstatPropi(c.key(), c.value());
    };
    // Shared ownership, because the read-back callback and the switch below both use it, and the
    // callback keeps its own copy.
    const auto edicions = std::make_shared<TEdicionsRelectura>(std::move(editor));
    // The text written is captured by value: telefons_ may have moved on by the time of the
    // read-back, and the stored phones must be compared with what was sent. Equal texts mean
    // stored, different ones not stored, and a failed read leaves the outcome uncertain.
    TRelectura relectura(
        [viva, escrits = telefons_, edicions] {
            // The card closed meanwhile: nothing shows the phones.
            if (!viva) return TResultatCanvi::Incert;
            const std::optional<TTelsEdit::TelefonsAgent> desats = viva->telefonsDesats();
            if (!desats) return TResultatCanvi::Incert;
            if (desats->text != escrits) return TResultatCanvi::NoDesat;
            edicions->Rellegir([&] { viva->mostrarTelefons(desats); });
            return TResultatCanvi::Desat;
        },
        TextLiteral(LitTelefonsNoDesats));
    TEdicionsRelectura::AmbEdicions(relectura, edicions);
    switch (TTelsEdit::DesarTelefonsLloc(marc().connexio.get(), persona_, telefons_, relectura)) {
    case TResultatCanvi::Desat:
        break;
    case TResultatCanvi::NoDesat:
        marc().ui().missatge(TextLiteral(LitTelefonsNoDesats));
        break;
    case TResultatCanvi::Incert:
        // Told; the page shows what is read back. What it shows now is
        // what was written.
        edicions->Prendre();
        break;
    }
}

// Must run after the base has applied the card's mode, since it undoes that locking for the export
// controls. The casts give the list a single element type, which the loop needs.
void TReg3::activarControlsPropis() {
    for (QWidget* w : {static_cast<QWidget*>(EditLocal), static_cast<QWidget*>(BotoDir),
                       static_cast<QWidget*>(Button2), static_cast<QWidget*>(ComboTels),
                       static_cast<QWidget*>(BotoTels), static_cast<QWidget*>(GPBtn)})
        w->setEnabled(true);
    // The mode of the card made the edit read-only and coloured it.
    EditLocal->setReadOnly(false);
    PosarColorFons(EditLocal, aQColor(Colors::clWindow));
    PosarColorFons(ComboTels, aQColor(Colors::clWindow));
    for (TDateTimePicker* d : {DataIni, DataFin}) ::SetDataHoraNomesLectura(d, false, false, QColor());
    // State refreshes can arrive while a post waits in its event loop; testing the flag keeps them
    // from enabling the send button again halfway.
    Button1->setEnabled(!enviant_);
}

void TReg3::ActualitzarEstat() {
    // The store page only when it is set.
    GPBtn->setVisible(paginaBotiga().isValid());
    // The base goes first: it may lock the controls, and activarControlsPropis then has the last
    // word.
    TReg::ActualitzarEstat();
    activarControlsPropis();
}

void TReg3::AplicarModeControls() {
    TReg::AplicarModeControls();
    activarControlsPropis();
}

void TReg3::ActivarPagina() {
    TReg::ActivarPagina();
    ActualitzarEstat();
    const TGrups* g = quadrant().Grups();
    // The agent's name replaces the header text only when the header, the roster model and an
    // agent all exist; the label is then resized to fit the new text.
    if (Dis && Dis->EtiqTipus && g && g->Agents() && idAgent() > 0)
    {
        Dis->EtiqTipus->setText(g->Agents()->Nom(idAgent()));
        Dis->EtiqTipus->adjustSize();
    }
}

void TReg3::AjustarBotonsHoste() {
    TReg::AjustarBotonsHoste();
    if (Hoste) Hoste->MostrarBotonsEdicio(false);
}

void TReg3::CanvisPropis() {
    TReg::CanvisPropis();
    // An empty list or a missing person ends here, so saving a card without phones does not blank
    // the stored ones. BotoTelsClick has no such test for an empty list: clearing it in the dialog
    // is written.
    if (telefons_.isEmpty() || persona_ <= 0) return;
    desarTelefons();
}

// ---- the post ----

QUrl TReg3::AdrecaServei(const QString& adreca) {
    const QString a = adreca.trimmed();
    if (a.isEmpty()) return {};
    QUrl u(a, QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    if (!u.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")) || u.host().isEmpty() ||
        u.hasQuery() || u.hasFragment())
        return {};
    u.setScheme(esquema);
    // Trailing slashes go because CamiServei starts with one: a path of "/app//" becomes "/app"
    // followed by the service path, and a bare "/" leaves the service path alone.
    QString cami = u.path();
    while (cami.endsWith(QLatin1Char('/'))) cami.chop(1);
    u.setPath(cami + QLatin1String(CamiServei));
    return u.isValid() ? u : QUrl();
}

int TReg3::SegonsEspera(const QString& text) {
    bool ok = false;
    const int s = text.trimmed().toInt(&ok);
    // "20" gives 20, while "0", "601", "1.5" and an empty text give EsperaDefecte. The upper limit
    // also keeps the later conversion to milliseconds well within an int.
    return ok && s >= 1 && s <= 600 ? s : EsperaDefecte;
}

// A shift named "A*B" would otherwise read as two parts of its entry; with the full-width sign it
// stays one.
QString TReg3::TextEnviament(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('*'), QChar(0xFF0A));
    t.replace(QLatin1Char('#'), QChar(0xFF03));
    return t;
}

// Element i of dies holds the shift ids of day primer + i. With days {5}, {5, 7} and {SenseTorn},
// num is 2, dat has three entries and tor has two, for 5 and 7.
QList<QPair<QString, QString>> TReg3::CampsEnviament(int primer, const TDiesTorns& dies,
                                                      const std::function<const TTorn*(int)>& torn,
                                                      const QString& telefon) {
    QStringList dat, tor;
    QList<int> vistos;
    int num = 0;
    for (size_t i = 0; i < dies.size(); ++i) {
        const int dia = primer + int(i);
        bool ambTorn = false;
        for (int id : dies[i]) {
            // The no-shift mark and ids that the lookup does not know are skipped alike; a day
            // holding nothing else does not count in num.
            const TTorn* t = id == SenseTorn || !torn ? nullptr : torn(id);
            if (!t) continue;
            ambTorn = true;
            // Added before the test for repeats, so a shift seen on an earlier day still gets an
            // entry for this day and only its description in tor is left out.
            dat << aQDate(dia).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('*') + QString::number(id);
            if (vistos.contains(id)) continue;
            vistos << id;
            tor << QStringList{QString::number(id), TextEnviament(t->Nom), TextEnviament(t->TorAlt),
                               TiCalPackage::ColorRGB(t->TorCol)}
                       .join(QLatin1Char('*'));
        }
        if (ambTorn) ++num;
    }
    // All four fields are present even without shifts: num is then "0", and dat and tor are empty.
    return {{QStringLiteral("num"), QString::number(num)},
            {QStringLiteral("dat"), dat.join(QLatin1Char('#'))},
            {QStringLiteral("tor"), tor.join(QLatin1Char('#'))},
            {QStringLiteral("tlf"), telefon}};
}

// The separators inside a value are encoded too, so a tor value of "7*A" travels as tor=7%2AA and
// only the "&" and "=" added here structure the body.
QByteArray TReg3::CosFormulari(const QList<QPair<QString, QString>>& camps) {
    QByteArray cos;
    for (const auto& [nom, valor] : camps) {
        if (!cos.isEmpty()) cos += '&';
        cos += QUrl::toPercentEncoding(nom) + '=' + QUrl::toPercentEncoding(valor);
    }
    return cos;
}

// Blocks its caller but keeps handling events, so timers, repaints and the closing of objects can
// happen before it returns. Callers must check afterwards that they still exist.
bool TReg3::EnviarFormulari(const QUrl& adreca, const QByteArray& cos, int milisegons, QString* motiu) {
    QNetworkAccessManager xarxa;
    QNetworkRequest peticio(adreca);
    peticio.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    // Redirects are followed except from https to http, which ends the request with an error.
    peticio.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* resposta = xarxa.post(peticio, cos);
    // The window keeps painting while the request runs; the whole request
    // has its time.
    QEventLoop bucle;
    QTimer limit;
    limit.setSingleShot(true);
    bool esgotat = false;
    QObject::connect(resposta, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    // The flag is set before abort(), which makes the reply finish with a cancellation error; the
    // flag is what lets the reason be given as a timeout with its length.
    QObject::connect(&limit, &QTimer::timeout, &bucle, [&] {
        esgotat = true;
        resposta->abort();
        bucle.quit();
    });
    limit.start(milisegons);
    // If the reply had already finished, its signal would be past and the loop would run until the
    // time limit. User input is held back meanwhile, so clicks and keys do not reach the page
    // during the wait.
    if (!resposta->isFinished()) bucle.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();
    // Without an HTTP answer the attribute is missing and reads as 0, which separates network
    // failures from refusals by the server.
    const int estat = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !esgotat && resposta->error() == QNetworkReply::NoError && estat >= 200 && estat < 300;
    if (!ok && motiu) {
        QString text;
        // The most specific cause wins: first the page's own time limit (15000 ms shows as "15
        // s"), then the HTTP status, and the network error only when no status came.
        if (esgotat)
            text = TextLiteral(LitSenseResposta) + QStringLiteral(" (%1 s)").arg(milisegons / 1000.0);
        else if (estat > 0)
            text = QStringLiteral("HTTP %1 %2")
                       .arg(estat)
                       .arg(resposta->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                       .trimmed();
        else
            text = TextErrorXarxa(resposta->error());
        *motiu = senseCredencials(text, adreca);
    }
    // The reply is deleted while its manager, a local of this method, still exists.
    delete resposta;
    return ok;
}

int TReg3::LiteralErrorXarxa(int error) {
    switch (error) {
    case QNetworkReply::NoError:
        return 0;
    case QNetworkReply::ConnectionRefusedError:
        return LitConnexioRefusada;
    case QNetworkReply::RemoteHostClosedError:
        return LitConnexioTancada;
    case QNetworkReply::HostNotFoundError:
        return LitServidorNoTrobat;
    // Qt's own timeout and a cancelled request get the same text as the time limit of
    // EnviarFormulari: to the user, no answer came.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return LitSenseResposta;
    case QNetworkReply::SslHandshakeFailedError:
        return LitConnexioSegura;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return LitXarxaNoDisponible;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return LitRedireccio;
    default:
        // Proxy errors are recognised by range, so those between the two ends, such as
        // ProxyNotFoundError, also give LitProxy; the rest fall to the general literal.
        return error >= QNetworkReply::ProxyConnectionRefusedError && error <= QNetworkReply::UnknownProxyError
                   ? LitProxy
                   : LitErrorXarxa;
    }
}

// No error gives an empty text. Qt's UnknownNetworkError, 99, gives the general text followed by "
// (99)", while a refused connection gives just its own text.
QString TReg3::TextErrorXarxa(int error) {
    const int literal = LiteralErrorXarxa(error);
    if (literal == 0) return QString();
    // A failure without a literal of its own keeps Qt's code for the log and
    // the technician.
    return literal == LitErrorXarxa ? TextLiteral(literal) + QStringLiteral(" (%1)").arg(error) : TextLiteral(literal);
}

// The setting is read at each call, so a changed address takes effect at the next state refresh or
// click.
QUrl TReg3::paginaBotiga() const { return TRegLloc01::UrlWeb(LlegirCfg(Modul, QLatin1String(ClauBotiga))); }

// ---- handlers ----

// An end before the start moves to the start; a save stops there, so that
// the user sees the end it now has.
void TReg3::DataIniChange() {
    // Compares the full values, time included, whereas DataIniExit compares only the dates. Moving
    // the start from day 5 to day 10 with the end at day 7 puts the end at day 10.
    if (DataIni->valor() <= DataFin->valor()) return;
    DataFin->setValor(DataIni->valor());
    AturarDesament();
}

void TReg3::DataIniExit() {
    // Two times on the same day count as equal here, so an end earlier in the day than the start
    // is left alone.
    if (DataDe(DataFin->valor()) >= DataDe(DataIni->valor())) return;
    DataFin->setValor(DataDe(DataIni->valor()));
    AturarDesament();
}

void TReg3::BotoDirClick() {
    // A cancelled dialog gives an empty name, and the name already in the edit stays.
    const QString nom = TriarFitxer ? TriarFitxer() : QString();
    if (!nom.isEmpty()) EditLocal->setText(NomFitxerIcs(nom));
}

// The checks run from cheap to costly, and the overwrite question comes last, so the user is not
// asked to replace a file for an export that would then be refused.
bool TReg3::Button2Click() {
    const QString nom = EditLocal->text().trimmed();
    const QString fitxer = NomFitxerIcs(nom);
    if (fitxer.isEmpty()) {
        marc().ui().missatge(TextLiteral(LitSenseNom));
        return false;
    }
    // "dir/" would become the hidden file "dir/.ics".
    if (NomEsCarpeta(nom)) {
        marc().ui().missatge(TextLiteral(LitNomCarpeta) + QStringLiteral(": ") + QDir::toNativeSeparators(nom));
        return false;
    }
    // A date refused: nothing written, an existing file untouched.
    const std::optional<QList<riCalItem>> items = DiesExportacio();
    if (!items) return false;
    if (QFileInfo::exists(fitxer) &&
        marc().ui().pregunta(TextLiteral(LitExportar), TextLiteral(LitJaExisteix) + QStringLiteral("\n") + fitxer,
                             {TextLiteral(LitSubstituir), TextLiteral(LitCancelar)}) != 1)
        return false;
    QString error;
    if (!TiCalPackage::WriteCalendarFile(*items, fitxer, TiCalPackage::CodiIdioma(marc().idioma), Rellotge(),
                                         &error)) {
        marc().ui().missatge(TextLiteral(LitNoEscrit) + QStringLiteral(": ") + fitxer + QStringLiteral("\n") + error);
        return false;
    }
    // The folder is shown as an absolute path, so a name typed without one still tells the user
    // where the file went.
    marc().ui().missatge(TextLiteral(LitCreat) + QLatin1Char(' ') +
                         QDir::toNativeSeparators(QFileInfo(fitxer).absolutePath() + QLatin1Char('/')));
    return true;
}

bool TReg3::Button1Click() {
    // The event loop of a running post can bring another call here; it is dropped instead of
    // starting a second request.
    if (enviant_) return false;
    // Takes in a number still being typed, as if the combo had been left, before the number is
    // read.
    ComboTelsExit();
    const QString numero = TTelsEdit::NumeroEntrada(ComboTels->currentText());
    if (numero.isEmpty()) {
        marc().ui().missatge(TextLiteral(LitSenseTelefon));
        return false;
    }
    if (!TTelsEdit::NumeroAcceptat(numero, false)) {
        marc().ui().missatge(TextLiteral(LitTelefonNoValid));
        return false;
    }
    // Every refusal returns before enviant_ and the busy cursor are set, so none of these exits
    // has anything to restore.
    const QString servei = LlegirCfg(Modul, QLatin1String(ClauServei)).trimmed();
    if (servei.isEmpty()) {
        marc().ui().missatge(TextLiteral(LitSenseServei));
        return false;
    }
    const QUrl adreca = AdrecaServei(servei);
    if (!adreca.isValid()) {
        marc().ui().missatge(TextLiteral(LitServeiNoValid));
        return false;
    }
    const TRangDies rang = TiCalPackage::RangDies(DataIni->valor(), DataFin->valor());
    if (rang.literal) {
        marc().ui().missatge(TextLiteral(rang.literal));
        return false;
    }
    const TGrups* g = quadrant().Grups();
    const int agent = idAgent();
    // No model or no agent gives an empty day list, and the post still goes out with num at 0.
    const TDiesTorns dies = g && agent > 0 ? g->TornsAgentDies(agent, false, ModulTorns, rang.primer, rang.darrer)
                                           : TDiesTorns();
    const QByteArray cos = CosFormulari(
        CampsEnviament(rang.primer, dies, [g](int id) -> const TTorn* { return g ? g->Torn(id) : nullptr; }, numero));

    // Set before the event loop starts, because activarControlsPropis reads it whenever the state
    // is refreshed during the wait.
    enviant_ = true;
    Button1->setEnabled(false);
    marc().ui().cursorOcupat(true);
    // The page can be destroyed while EnviarFormulari runs its event loop; this pointer then turns
    // null, and the method leaves without touching enviant_ or Button1.
    QPointer<TReg3> viva(this);
    QString motiu;
    const bool ok = EnviarFormulari(adreca, cos, SegonsEspera(LlegirCfg(Modul, QLatin1String(ClauEspera))) * 1000, &motiu);
    marc().ui().cursorOcupat(false);
    if (!viva) return false;
    enviant_ = false;
    Button1->setEnabled(true);
    if (!ok) {
        // The log line gets the address without its user info; motiu has already had it removed by
        // EnviarFormulari.
        RegistrarError(QStringLiteral("TReg3"), QStringLiteral("Button1Click"), QStringLiteral("H00001"),
                       adreca.adjusted(QUrl::RemoveUserInfo).toString() + QStringLiteral(" : ") + motiu);
        marc().ui().missatge(TextLiteral(LitNoEnviat) + QLatin1Char('\n') + motiu);
        return false;
    }
    marc().ui().missatge(TextLiteral(LitEnviat));
    return true;
}

void TReg3::GPBtnClick() {
    const QUrl u = paginaBotiga();
    if (u.isValid() && ObrirAdreca) ObrirAdreca(u);
}

void TReg3::EstatPropi(QMap<QString, QString>& estat) {
    estat.insert(QStringLiteral("exp:telefons"), telefons_);
}

// Keys other than the page's own are ignored, so the caller may pass a whole state map through
// here entry by entry.
void TReg3::PosarEstatPropi(const QString& clau, const QString& valor) {
    if (clau != QLatin1String("exp:telefons")) return;
    telefons_ = valor;
    // Keeps the refill from sending out the combo's signals, which would look like a change made
    // by the user.
    const QSignalBlocker bloqueig(ComboTels);
    TTelsEdit::OmplirComboText(ComboTels, telefons_);
    ComboTels->setToolTip(ComboTels->currentText());
}

void TReg3::ComboTelsExit() {
    // With the record in mode 0, or without a record, the held list stays as it was and only the
    // tooltip follows what the combo shows.
    if (Element && Element->Mode != 0) telefons_ = TTelsEdit::SortirCombo(ComboTels, true);
    ComboTels->setToolTip(ComboTels->currentText());
}

void TReg3::BotoTelsClick() {
    // Outside a bulk change the accepted list is stored at once in the
    // person's address row (in a bulk change, with the change): a change
    // that may have been stored is read back first, so that the dialog
    // starts from the phones stored.
    if (!ModeMultiple && !SeguirDespresRelectura(marc().connexio.get())) return;
    const bool acceptat = TTelsEdit::DialegCombo(ComboTels, telefons_, this, ExecutarDialegTelefons);
    ComboTels->setToolTip(ComboTels->currentText());
    // In a bulk change the accepted list waits in the page until CanvisPropis writes it.
    if (!acceptat || ModeMultiple) return;
    // The row to write is found by person, so without one the user is told and nothing is stored.
    if (persona_ <= 0) {
        marc().ui().missatge(TextLiteral(LitSensePersona));
        return;
    }
    desarTelefons();
}
