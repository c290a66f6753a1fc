// The shift export page on real agent cards over the shipped database and
// its sample roster: the period, the file name from the save dialog, the
// file written from the roster model's days, and the refusals that leave an
// existing file as it was; the post to the phone service, received by a
// small local server, its failures, and the person's phones kept.

#include "../controls/BaseControls.h"
#include "../records/AuditoriaNoms.h"
#include "../records/FitxaProva.h"
#include "ProvaLloc.h"
#include "ProvaPaginaQuadrant.h"
#include "support/UiRegistrada.h"

#include "controls/Botons.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "common/RegistreErrors.h"
#include "data/TaulaCfg.h"
#include "pages/Reg3.h"
#include "pages/TelsEdit.h"
#include "roster/Torn.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"
#include "roster/ContextQuadrant.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTabWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Drives the export page through its public fields and click handlers and judges it by what ends
// up outside it: the calendar file on disk, the form a local server receives, the stored phone
// list and the messages collected in ui_. ProvaAgentExp supplies the roster, a temporary folder
// and an opened page with a fixed clock; ProvaAgentEnviament adds renamed shifts, a person with
// phones and the service settings. Expected values come largely from the same roster model the
// page reads, so the cases depend on no particular agent. Each case needs the roster prepared
// first, then the card opened, then the period set, then the button's handler called.
TDateTime DiaExp(int a, int m, int d) { return DataHora(QDate(a, m, d)); }

// The extension is recognised in either case and left as typed, so "torns.ICS" stays as it is. A
// different ending counts as part of the name, which turns "torns.icl" into "torns.icl.ics", and
// an empty name stays empty instead of becoming ".ics".
TEST(AgentExpRegles, NomFitxerIcs) {
    for (const auto& [nom, esperat] : std::initializer_list<std::pair<const char*, const char*>>{
             {"torns", "torns.ics"}, {"torns.ics", "torns.ics"}, {"torns.ICS", "torns.ICS"},
             {"torns.icl", "torns.icl.ics"}, {"", ""}})
        EXPECT_EQ(TReg3::NomFitxerIcs(QString::fromUtf8(nom)), QString::fromUtf8(esperat)) << nom;
}

// Opens the export page on a card of the sample roster. The week of 2 to 8 March 2026 is fixed in
// the helpers and in the cases alike, so a change of week has to be made in all of them.
class ProvaAgentExp : public ProvaPaginaQuadrant {
protected:
    void SetUp() override {
        ProvaFitxa::SetUp();
        // A skip or a failed ASSERT inside a called function leaves just that function, so the
        // state has to be asked here before going on. The same holds after PrepararQuadrant.
        if (IsSkipped() || HasFatalFailure()) return;
        PrepararQuadrant({3028, 3002}, DiaExp(2026, 3, 2));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(carpeta_.isValid());
    }
    // An agent of the sample roster with shifts in the first week of March
    // 2026, and how many.
    std::pair<int, int> agentAmbTorns() const {
        // Walks the active agents and stops at the first with a count above zero. The count adds
        // up shifts, not days: a day with two shifts adds two, while SenseTorn and ids the model
        // has no shift for add nothing. With no such agent the result is {0, 0}, and callers must
        // test the id before opening a card.
        const TGrups* g = quadrant_.Grups();
        for (const auto& [nom, a] : g->AgentsActius(DiaExp(2026, 3, 2))) {
            int n = 0;
            for (const QList<int>& d : g->TornsAgentDies(a->AgeId, false, ModulTorns, DiaExp(2026, 3, 2), DiaExp(2026, 3, 8)))
                for (int t : d)
                    if (t != SenseTorn && g->Torn(t)) ++n;
            if (n > 0) return {a->AgeId, n};
        }
        return {0, 0};
    }
    // Hands back the card through f and the page as the result; either may be null, so callers
    // assert on the page before using it.
    TReg3* obrirExp(int id, TDetallRegistre*& f) {
        f = obrir(id, TReg3::Modul);
        if (!f) return nullptr;
        auto* p = static_cast<TReg3*>(pagina(f, "TReg3"));
        QCoreApplication::processEvents();
        // The page takes its time stamp from this hook. Fixing it at 09:30 UTC on 2 March 2026
        // makes the file repeatable, down to DTSTAMP:20260302T093000Z in each event.
        if (p) p->Rellotge = [] { return QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC); };
        return p;
    }
    // A file that cannot be opened reads as empty, the same as an empty file, so a comparison with
    // known non-empty text also proves that the file exists.
    QByteArray llegir(const QString& fitxer) const {
        QFile f(fitxer);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Deleted with its contents when the fixture is destroyed, so no case finds a file exported by
    // another.
    QTemporaryDir carpeta_;
};

TEST_P(ProvaAgentExp, CadaNomDeLaPaginaExisteix) {
    // The audit receives a factory, not a page: it gets a new page that has run FormCreate without
    // any card around it. An empty list means there was nothing to report, and a failure prints
    // the names in question.
    EXPECT_EQ(AuditarNomsClasse([] {
                  auto* p = new TReg3;
                  p->FormCreate();
                  return static_cast<TReg*>(p);
              }),
              QStringList());
}

TEST_P(ProvaAgentExp, ExportaElsTornsDelPeriode) {
    // The count of shifts comes from the model and is later compared with the events in the file,
    // so the export is measured against a figure the page did not produce.
    const auto [agent, torns] = agentAmbTorns();
    ASSERT_GT(agent, 0) << "no agent of the sample roster has shifts in the week";
    TDetallRegistre* f = nullptr;
    TReg3* p = obrirExp(agent, f);
    ASSERT_NE(p, nullptr);
    // The period starts as today to today.
    EXPECT_EQ(p->DataIni->valor(), DataDe(DataHoraActual()));
    EXPECT_EQ(p->DataFin->valor(), p->DataIni->valor());

    // A start after the end carries the end along; an end before the start
    // is put back to the start's date.
    p->DataIni->setValor(DiaExp(2026, 3, 10));
    p->DataFin->setValor(DiaExp(2026, 3, 2));
    // The handler is called directly, so the check does not depend on setValor announcing the
    // change. The end goes from 2 to 10 March, the new start.
    p->DataIniChange();
    EXPECT_EQ(p->DataFin->valor(), DiaExp(2026, 3, 10));
    p->DataFin->setValor(DiaExp(2026, 3, 2));
    p->DataIniExit();
    EXPECT_EQ(p->DataFin->valor(), DiaExp(2026, 3, 10));

    // The dialog's name gets its extension once.
    const QString fitxer = carpeta_.filePath(QStringLiteral("torns.ics"));
    // Replaces the save dialog, which would otherwise wait for a user. It answers without an
    // extension, so the ".ics" found in EditLocal must have been added by BotoDirClick.
    p->TriarFitxer = [this] { return carpeta_.filePath(QStringLiteral("torns")); };
    p->BotoDirClick();
    EXPECT_EQ(p->EditLocal->text(), fitxer);

    p->DataIni->setValor(DiaExp(2026, 3, 2));
    p->DataFin->setValor(DiaExp(2026, 3, 8));
    ASSERT_TRUE(p->Button2Click());
    const QByteArray text = llegir(fitxer);
    // A byte for byte comparison with a text built from the page's own days, the fixture's
    // language and the fixed clock. With the real clock the two stamps could differ by the seconds
    // between the calls.
    EXPECT_EQ(text, TiCalPackage::Text(*p->DiesExportacio(), TiCalPackage::CodiIdioma(marc_.idioma),
                                       QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC)));
    // Each shift of the seven days an event, the last day included.
    EXPECT_EQ(text.count("BEGIN:VEVENT"), torns);
    EXPECT_EQ(text.count("DTSTAMP:20260302T093000Z"), torns);
    ASSERT_FALSE(ui_.missatges.isEmpty());
    // Just the literal and the blank after it are compared; whatever the message adds behind them
    // is left open.
    EXPECT_TRUE(ui_.missatges.last().startsWith(TextLiteral(37850) + QLatin1Char(' '))) << ui_.missatges.last().toStdString();
    // The page has to be the current tab before the screen is saved, or the picture would show
    // another one.
    if (p->PaginesHoste && p->FullaPagina) p->PaginesHoste->setCurrentWidget(p->FullaPagina);
    QCoreApplication::processEvents();
    // The export page shows no editing buttons.
    EXPECT_TRUE(f->BotoCanviar->isHidden());
    DesarPantalla(f, QStringLiteral("agent_exportacio"));

    // Refusals leave the file as it was: the end before the start, a
    // replacement not confirmed, a folder that does not exist.
    ui_.missatges.clear();
    // The end is set without calling a leave handler, so the reversed period stays in the fields
    // and the refusal has to come from Button2Click itself.
    p->DataFin->setValor(DiaExp(2026, 3, 1));
    EXPECT_FALSE(p->Button2Click());
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(20)});
    p->DataFin->setValor(DiaExp(2026, 3, 2));
    // The first export left a file under this name, so writing again needs a confirmation. 2 is
    // the answer that declines and 1 the one that accepts. The comparison below covers this
    // refusal and the one before it, as the file was not read in between.
    ui_.resposta = 2;
    EXPECT_FALSE(p->Button2Click());
    EXPECT_EQ(llegir(fitxer), text);
    ui_.resposta = 1;
    ui_.missatges.clear();
    // The answer is back at 1, so the missing folder is what stops the export. Exactly one message
    // is expected, beginning with literal 37854.
    p->EditLocal->setText(carpeta_.filePath(QStringLiteral("no/such/torns.ics")));
    EXPECT_FALSE(p->Button2Click());
    ASSERT_EQ(ui_.missatges.size(), 1);
    EXPECT_TRUE(ui_.missatges.first().startsWith(TextLiteral(37854)));
    // One day, today to today, is a period.
    p->EditLocal->setText(fitxer);
    EXPECT_TRUE(p->Button2Click());
    EXPECT_NE(llegir(fitxer), text);
}

MORV_PROVA_FITXA(ProvaAgentExp);

// ---- the post to the phone service -------------------------------------------------------

TEST(AgentExpRegles, ServiceAddressAndWait) {
    // Accepted are http and https with a host; blanks around the address are trimmed, the scheme
    // is lowered and a closing slash is not doubled, so ".../base/" gives ".../base/pralvek/...".
    // A query or a fragment is refused, since the service path is appended to the address and
    // would end up behind it.
    const struct {
        const char* adreca;
        const char* url;  // empty: refused
    } casos[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/pralvek/morvalitren/ins/w2a.php"},
        {" HTTPS://u:p@svc.example.org/base/ ", "https://u:p@svc.example.org/base/pralvek/morvalitren/ins/w2a.php"},
        {"ftp://svc.example.org", ""},
        {"file:///etc/passwd", ""},
        {"svc.example.org", ""},
        {"http://svc.example.org/?a=1", ""},
        {"http://svc.example.org/#x", ""},
        {"http://", ""},
        {"", ""},
    };
    // A refused address comes back as a URL whose text is empty, so one comparison serves both the
    // accepted and the refused rows.
    for (const auto& c : casos)
        EXPECT_EQ(TReg3::AdrecaServei(QString::fromUtf8(c.adreca)).toString(QUrl::FullyEncoded), QString::fromUtf8(c.url))
            << c.adreca;
    // Whatever is not a usable number of seconds gives the default of 15. A value out of range is
    // not moved to the nearest limit: 601 gives 15, as do 0 and -4.
    for (const auto& [text, segons] : std::initializer_list<std::pair<const char*, int>>{
             {"", 15}, {"1", 1}, {" 30 ", 30}, {"0", 15}, {"-4", 15}, {"601", 15}, {"x", 15}})
        EXPECT_EQ(TReg3::SegonsEspera(QString::fromUtf8(text)), segons) << text;
    // Values go UTF-8 percent-encoded, "+" included; names and order kept.
    EXPECT_EQ(TReg3::CosFormulari({{"num", "2"}, {"tor", QStringLiteral("1*Nit+ \u00e0#*")}, {"tlf", "+34 600"}}),
              QByteArray("num=2&tor=1%2ANit%2B%20%C3%A0%23%2A&tlf=%2B34%20600"));
}

// Every report of the error entry and every Qt message while it lives.
class CapturaRegistre : public TRegistreErrors {
public:
    // Installs itself as the receiver of error reports and keeps the former one for the
    // destructor. Both kinds of output end in one list, so a single search covers them.
    CapturaRegistre() : anterior_(instalarRegistreErrors(this)) {
        actual_ = this;
        // Qt takes a plain function pointer here, so the lambda can capture nothing and reaches
        // the object through the static actual_. For that reason one capture at a time may be
        // alive.
        anteriorMissatges_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (actual_) actual_->text << m;
        });
    }
    ~CapturaRegistre() override {
        // Qt's handler is put back before actual_ is cleared and the object goes away, so no later
        // message is added to a destroyed list.
        qInstallMessageHandler(anteriorMissatges_);
        actual_ = nullptr;
        instalarRegistreErrors(anterior_);
    }
    void RegistrarError(const QString& u, const QString& r, const QString& c, const QString& d, const QString& m) override {
        // The five parts go into one line, so a search of text finds a word whichever part carried
        // it.
        text << u + QLatin1Char(' ') + r + QLatin1Char(' ') + c + QLatin1Char(' ') + d + QLatin1Char(' ') + m;
    }
    QStringList text;

private:
    // Borrowed, not owned: it is handed back on destruction and must outlive this object.
    TRegistreErrors* anterior_;
    QtMessageHandler anteriorMissatges_;
    static inline CapturaRegistre* actual_ = nullptr;
};

// A form server on 127.0.0.1 (Python's standard library) for one mode:
// "ok" answers 200, "500" answers 500, "lent" answers after 3 seconds,
// "tls" speaks https with the given certificate. It keeps the raw request
// and the fields parse_qsl reads, and ends by itself after 30 seconds.
const char* const ScriptServei = R"PY(
import http.server, json, os, ssl, sys, time, urllib.parse
mode, carpeta = sys.argv[1], sys.argv[2]
class Gestor(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        cos = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        with open(os.path.join(carpeta, 'peticio.bin'), 'wb') as f:
            f.write((self.requestline + chr(13) + chr(10) + str(self.headers)).encode('latin-1') + cos)
        camps = urllib.parse.parse_qsl(cos.decode('utf-8'), keep_blank_values=True, strict_parsing=True)
        with open(os.path.join(carpeta, 'camps.json'), 'w', encoding='utf-8') as f:
            json.dump({'cami': self.path, 'tipus': self.headers.get('Content-Type'), 'camps': camps}, f)
        if mode == 'lent':
            time.sleep(3)
        self.send_response(500 if mode == '500' else 200)
        self.send_header('Content-Length', '2')
        self.end_headers()
        self.wfile.write(b'ok')
    def log_message(self, *args):
        pass
servidor = http.server.HTTPServer(('127.0.0.1', 0), Gestor)
if mode == 'tls':
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    servidor.socket = context.wrap_socket(servidor.socket, server_side=True)
servidor.timeout = 0.5
print(servidor.server_address[1], flush=True)
limit = time.time() + 30
while time.time() < limit:
    servidor.handle_request()
)PY";

// Runs the script as a child process, one at a time, and reads what it received from files in the
// shared folder. One object serves several modes in turn, as each start first stops the server
// before it.
class ServeiProva {
public:
    explicit ServeiProva(const QString& carpeta) : carpeta_(carpeta) {}
    ~ServeiProva() { aturar(); }
    // The port, 0 when the server did not start.
    int iniciar(const QString& mode, const QStringList& certificat = {}) {
        aturar();
        // Without this, a run that received no request would show the fields of the run before it.
        QFile::remove(carpeta_ + QStringLiteral("/camps.json"));
        QFile script(carpeta_ + QStringLiteral("/servei.py"));
        if (!script.open(QIODevice::WriteOnly)) return 0;
        script.write(ScriptServei);
        script.close();
        // The script takes its arguments by position: mode, folder, then certificate and key,
        // which are present just for "tls". A new argument has to go after these or be changed in
        // the script too.
        proces_.start(QStringLiteral("python3"), QStringList{script.fileName(), mode, carpeta_} + certificat);
        // The script prints its port once the socket is bound and listening, so the first output
        // also means that a client can connect. The system picks the port, which avoids clashes
        // with other programs.
        if (!proces_.waitForStarted(10000) || !proces_.waitForReadyRead(10000)) return 0;
        return proces_.readLine().trimmed().toInt();
    }
    // The script would go on serving until its 30 seconds are over, so it is killed, then waited
    // for, because QProcess cannot be started again while the old process runs.
    void aturar() {
        if (proces_.state() == QProcess::NotRunning) return;
        proces_.kill();
        proces_.waitForFinished(5000);
    }
    // The script closes both files before it sends its answer. Once the client has that answer the
    // files are complete, and they can still be read after the server was killed.
    QJsonObject rebut() const {
        QFile f(carpeta_ + QStringLiteral("/camps.json"));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    QByteArray peticio() const {
        QFile f(carpeta_ + QStringLiteral("/peticio.bin"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString carpeta_;
    QProcess proces_;
};

// The sample roster with every shift named with characters a form must
// carry: "+", accents, and the service's own separators "*" and "#".
class ProvaAgentEnviament : public ProvaAgentExp {
protected:
    static constexpr int Persona = 9446201;
    // Goes into the service address as its password. It is an unusual word so that finding it in a
    // message, a log line or the raw request can have just one cause.
    static inline const QString Secret = QStringLiteral("S3cretP4ss");

    void SetUp() override {
        // Calls the card fixture's SetUp, not that of ProvaAgentExp, because the shifts must be
        // renamed between opening the database and preparing the roster. Otherwise the model would
        // hold the old names.
        ProvaFitxa::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) GTEST_SKIP() << "python3 is missing";
        exec({QStringLiteral("UPDATE dettor SET TorNom = 'Nit*2#B+ \u00e0\u00e9', TorAlt = 'N#', TorLit = 0")});
        PrepararQuadrant({3028, 3002}, DiaExp(2026, 3, 2));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(carpeta_.isValid());
        // The hook is static and shared by all pages. Answering Rejected keeps a case from waiting
        // on a modal dialog; a case that needs another answer sets its own, and TearDown puts the
        // real dialog back.
        TReg3::ExecutarDialegTelefons = [](TTelsEdit&) { return int(QDialog::Rejected); };
    }
    void TearDown() override {
        TReg3::ExecutarDialegTelefons = [](TTelsEdit& d) { return d.exec(); };
        // A skipped case (no MariaDB server) has no settings table.
        if (marc_.taulaCfg)
            for (const char* clau : {TReg3::ClauServei, TReg3::ClauBotiga, TReg3::ClauEspera})
                marc_.taulaCfg->TreureMemoria(TReg3::Modul, QLatin1String(clau));
        ProvaAgentExp::TearDown();
    }
    // The agent's person, with its phones.
    void donarTelefons(int agent, const QString& telefons) {
        // The person is new and is tied to the agent by a link row, so the page can reach the
        // phones from the agent's card.
        exec({QStringLiteral("INSERT INTO dethum (HumId,HumNom) VALUES (%1,'Mobil')").arg(Persona),
              QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoDst,XnoEst) VALUES (3029,%1,%2,0)").arg(agent).arg(Persona)});
        // A failed ASSERT here returns to the caller and no further, which is why obrirAmbTelefons
        // asks HasFatalFailure before it opens the card.
        ASSERT_EQ(TTelsEdit::DesarTelefonsLloc(marc_.connexio.get(), Persona, telefons), TResultatCanvi::Desat);
    }
    void posarCfg(const char* clau, const QString& valor) {
        marc_.taulaCfg->PosarMemoria(TReg3::Modul, QLatin1String(clau), valor);
    }
    // The card of an agent with shifts in the first week of March, its
    // person given these phones; nullptr on failure.
    TReg3* obrirAmbTelefons(const QString& telefons, TDetallRegistre*& f, int* torns = nullptr) {
        const auto [agent, n] = agentAmbTorns();
        if (torns) *torns = n;
        if (agent <= 0) return nullptr;
        // The phones are stored before the card opens, so the page finds them when it loads.
        donarTelefons(agent, telefons);
        return HasFatalFailure() ? nullptr : obrirExp(agent, f);
    }
    // The address carries a user, a password and a base path with a closing slash, so one
    // successful post also tests how the path is joined.
    QString servei(int port) const {
        return QStringLiteral("http://usuari:%1@127.0.0.1:%2/base/").arg(Secret).arg(port);
    }
};

TEST_P(ProvaAgentEnviament, PostsTheShiftsInOrderAndTellsFailures) {
    TDetallRegistre* f = nullptr;
    int torns = 0;
    TReg3* p = obrirAmbTelefons(QStringLiteral("1#TEL=931112233#MOB=+34 600-100"), f, &torns);
    ASSERT_NE(p, nullptr);
    // The id is taken from the opened card, so the model is asked below about the very agent the
    // page shows.
    const int agent = p->Element->RegId;
    if (p->PaginesHoste && p->FullaPagina) p->PaginesHoste->setCurrentWidget(p->FullaPagina);
    QCoreApplication::processEvents();
    EXPECT_EQ(p->Persona(), Persona);
    // The 1 at the head of the stored list picks the entry, counted from zero: 0 would be
    // TEL=931112233, 1 is the mobile.
    EXPECT_EQ(p->ComboTels->currentText(), QStringLiteral("MOB=+34 600-100"));
    p->DataIni->setValor(DiaExp(2026, 3, 2));
    p->DataFin->setValor(DiaExp(2026, 3, 8));

    // Unset settings: no store button; Send says so and sends nothing.
    EXPECT_FALSE(p->GPBtn->isVisibleTo(p));
    ui_.missatges.clear();
    EXPECT_FALSE(p->Button1Click());
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(37960)});
    // A setting that is present but refused has its own message, 37961, apart from 37960 for a
    // missing one.
    posarCfg(TReg3::ClauServei, QStringLiteral("ftp://127.0.0.1/"));
    ui_.missatges.clear();
    EXPECT_FALSE(p->Button1Click());
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(37961)});

    posarCfg(TReg3::ClauBotiga, QStringLiteral("https://store.example.org/app"));
    QList<QUrl> obertes;
    // Records the address instead of opening a browser. The lambda holds a reference to obertes,
    // so the page must not call it after this test has returned.
    p->ObrirAdreca = [&](const QUrl& u) { obertes << u; return true; };
    // The store setting was put after the card was opened, so the page has to be told to look at
    // it again. isVisibleTo asks about the button itself and does not depend on the window being
    // shown.
    p->ActualitzarEstat();
    EXPECT_TRUE(p->GPBtn->isVisibleTo(p));
    p->GPBtnClick();
    EXPECT_EQ(obertes, QList<QUrl>{QUrl(QStringLiteral("https://store.example.org/app"))});
    DesarPantalla(f, QStringLiteral("agent_enviament"));

    // Installed before the first post, so the search for the password at the end covers the
    // success and all the failures.
    CapturaRegistre registre;
    ServeiProva servidor(carpeta_.path());
    const int port = servidor.iniciar(QStringLiteral("ok"));
    ASSERT_GT(port, 0) << "the local server did not start";
    posarCfg(TReg3::ClauServei, servei(port));
    ui_.missatges.clear();
    ASSERT_TRUE(p->Button1Click()) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(28706)});
    servidor.aturar();

    // What the server read: the path, the form, the fields in order with
    // their values intact.
    const QJsonObject rebut = servidor.rebut();
    EXPECT_EQ(rebut.value("cami").toString(), QStringLiteral("/base/pralvek/morvalitren/ins/w2a.php"));
    EXPECT_TRUE(rebut.value("tipus").toString().startsWith(QStringLiteral("application/x-www-form-urlencoded")));
    // The script stores each field as a pair of name and value. A list keeps their order and any
    // repeated name, both of which a map would lose.
    QList<QPair<QString, QString>> camps;
    for (const QJsonValue& c : rebut.value("camps").toArray())
        camps.append({c.toArray().at(0).toString(), c.toArray().at(1).toString()});
    const TGrups* g = quadrant_.Grups();
    const TDiesTorns dies = g->TornsAgentDies(agent, false, ModulTorns, DiaExp(2026, 3, 2), DiaExp(2026, 3, 8));
    int diesAmbTorn = 0;
    // "num" counts days with at least one shift and "dat" has one entry per shift. A day with two
    // shifts therefore adds one here and two to the dates.
    for (const QList<int>& d : dies)
        diesAmbTorn += std::any_of(d.begin(), d.end(), [g](int t) { return t != SenseTorn && g->Torn(t); });
    ASSERT_EQ(camps.size(), 4);
    EXPECT_EQ(camps[0], (QPair<QString, QString>{"num", QString::number(diesAmbTorn)}));
    EXPECT_EQ(camps[1].first, QStringLiteral("dat"));
    EXPECT_EQ(camps[1].second.split('#').size(), torns);
    EXPECT_TRUE(camps[1].second.startsWith(QStringLiteral("2026-03-0"))) << camps[1].second.toStdString();
    EXPECT_EQ(camps[2].first, QStringLiteral("tor"));
    // One entry per shift of four parts: a separator in a name or an
    // abbreviation goes as its full-width look-alike.
    QSet<int> distints;
    // Gathers the different shifts of the week, since "tor" describes each of them once: a shift
    // worked on three days gives three dates but one entry here.
    for (const QList<int>& d : dies)
        for (int t : d)
            if (t != SenseTorn && g->Torn(t)) distints << t;
    const QStringList entrades = camps[2].second.split('#');
    EXPECT_EQ(entrades.size(), distints.size()) << camps[2].second.toStdString();
    for (const QString& e : entrades) {
        // Splitting gives four parts just because the star inside the name was replaced:
        // "Nit*2#B+" travels with U+FF0A and U+FF03, and the plus and the accents stay as they
        // are.
        const QStringList parts = e.split('*');
        ASSERT_EQ(parts.size(), 4) << e.toStdString();
        EXPECT_EQ(parts[1], QStringLiteral("Nit\uff0a2\uff03B+ \u00e0\u00e9"));
        EXPECT_EQ(parts[2], QStringLiteral("N\uff03"));
    }
    // The label before the equals sign is dropped: "MOB=+34 600-100" is sent as the number alone.
    EXPECT_EQ(camps[3], (QPair<QString, QString>{"tlf", QStringLiteral("+34 600-100")}));
    EXPECT_EQ(camps, TReg3::CampsEnviament(DiaDe(DiaExp(2026, 3, 2)), dies, [g](int id) { return g->Torn(id); },
                                           QStringLiteral("+34 600-100")));
    const QByteArray cruda = servidor.peticio();
    EXPECT_TRUE(cruda.startsWith("POST /base/pralvek/morvalitren/ins/w2a.php HTTP/1.1"));
    EXPECT_TRUE(cruda.contains("tlf=%2B34%20600-100"));
    EXPECT_FALSE(cruda.contains(Secret.toUtf8()));

    // Failures: the service's error, a closed port, no answer in time, a
    // certificate nobody vouches for. Message 21 and the reason.
    posarCfg(TReg3::ClauEspera, QStringLiteral("1"));
    // Listening for a moment yields a port that was free, and closing it again leaves nobody
    // behind it, so the connection is refused at once.
    QTcpServer tancat;
    ASSERT_TRUE(tancat.listen(QHostAddress::LocalHost));
    const int portTancat = tancat.serverPort();
    tancat.close();
    QStringList certificat;
    // Holds the key and certificate files and must live until the loop is over, because the "tls"
    // server reads them when it starts.
    QTemporaryDir claus;
    if (!QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
                       "-subj", "/CN=127.0.0.1", "-keyout", claus.filePath("clau.pem"), "-out", claus.filePath("cert.pem")});
        // On any failure the list stays empty, which the loop takes as the sign to pass over the
        // https case and say so.
        if (openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0)
            certificat = QStringList{claus.filePath("cert.pem"), claus.filePath("clau.pem")};
    }
    // The reason is the status, or the failure's kind in the user's language.
    const struct {
        const char* mode;
        const char* motiu;  // part of the reason
        int literal;        // the reason's literal, 0 for none
    } fallades[] = {{"500", "500", 0}, {"tancat", "", 80900}, {"lent", "", 37962}, {"tls", "", 80903}};
    for (const auto& c : fallades) {
        SCOPED_TRACE(c.mode);
        const QString mode = QString::fromLatin1(c.mode);
        // Starts at the closed port, which "tancat" keeps; the other modes replace it with the
        // port of a fresh server.
        int port = portTancat;
        QString adreca;
        if (mode == QLatin1String("tls")) {
            if (certificat.isEmpty()) {
                std::cout << "[ SKIPPED CASE ] self-signed https: openssl could not make a certificate\n";
                continue;
            }
            port = servidor.iniciar(mode, certificat);
            adreca = QStringLiteral("https://usuari:%1@127.0.0.1:%2").arg(Secret).arg(port);
        } else {
            if (mode != QLatin1String("tancat")) port = servidor.iniciar(mode);
            adreca = servei(port);
        }
        ASSERT_GT(port, 0);
        posarCfg(TReg3::ClauServei, adreca);
        ui_.missatges.clear();
        EXPECT_FALSE(p->Button1Click());
        ASSERT_EQ(ui_.missatges.size(), 1);
        // The message is literal 21, a line break and then the reason. The size check that follows
        // makes sure that something stands after the break.
        EXPECT_TRUE(ui_.missatges[0].startsWith(TextLiteral(21) + QLatin1Char('\n'))) << ui_.missatges[0].toStdString();
        EXPECT_GT(ui_.missatges[0].size(), TextLiteral(21).size() + 1) << "no reason";
        EXPECT_TRUE(ui_.missatges[0].contains(QString::fromLatin1(c.motiu)));
        if (c.literal) {
            // Every text contains an empty one, so a missing literal would let the next check pass
            // without testing anything. The rows with an empty motiu rely on this literal instead.
            ASSERT_FALSE(TextLiteral(c.literal).isEmpty());
            EXPECT_TRUE(ui_.missatges[0].contains(TextLiteral(c.literal))) << ui_.missatges[0].toStdString();
        }
        EXPECT_FALSE(ui_.missatges[0].contains(Secret));
        servidor.aturar();
    }
    // After four failures in a row the button must be usable, so that the user can try again.
    EXPECT_TRUE(p->Button1->isEnabled());
    // The address's password appears nowhere.
    EXPECT_FALSE(registre.text.isEmpty());
    // That the capture is not empty was checked first; with nothing captured, this search would
    // succeed without proving anything. The phone number is looked for as well, by its last part.
    EXPECT_FALSE(registre.text.join('\n').contains(Secret)) << registre.text.join('\n').toStdString();
    EXPECT_FALSE(registre.text.join('\n').contains(QStringLiteral("600-100")));
}

TEST(AgentEnviament, FailureKindsHaveTextsOfTheirOwn) {
    const struct {
        QNetworkReply::NetworkError error;
        int literal;
    } casos[] = {{QNetworkReply::NoError, 0},
                 {QNetworkReply::ConnectionRefusedError, 80900},
                 {QNetworkReply::RemoteHostClosedError, 80901},
                 {QNetworkReply::HostNotFoundError, 80902},
                 {QNetworkReply::TimeoutError, 37962},
                 {QNetworkReply::OperationCanceledError, 37962},
                 {QNetworkReply::SslHandshakeFailedError, 80903},
                 {QNetworkReply::TemporaryNetworkFailureError, 80904},
                 {QNetworkReply::NetworkSessionFailedError, 80904},
                 {QNetworkReply::TooManyRedirectsError, 80905},
                 {QNetworkReply::InsecureRedirectError, 80905},
                 {QNetworkReply::ProxyConnectionRefusedError, 80906},
                 {QNetworkReply::ProxyAuthenticationRequiredError, 80906},
                 {QNetworkReply::ContentNotFoundError, 80907},
                 {QNetworkReply::ProtocolFailure, 80907},
                 {QNetworkReply::UnknownNetworkError, 80907}};
    // Kinds that mean the same to a user share a text. A cancelled request counts as a timeout,
    // since Qt reports a transfer that ran out of time as cancelled, and kinds without a text of
    // their own fall to 80907.
    for (const auto& c : casos) EXPECT_EQ(TReg3::LiteralErrorXarxa(c.error), c.literal) << int(c.error);
}

TEST_P(ProvaAgentEnviament, TheAcceptedPhoneListIsStoredForThePerson) {
    TDetallRegistre* f = nullptr;
    TReg3* p = obrirAmbTelefons(QStringLiteral("0#TEL=931112233"), f);
    ASSERT_NE(p, nullptr);
    // Reads the stored list from the database on each call, so the checks see what was saved and
    // not what the page holds.
    const auto telefons = [this] {
        return files(QStringLiteral("SELECT LocAdrTel FROM detloc WHERE LocId=%1").arg(Persona)).value(0);
    };
    // Takes the place of the dialog: it adds a mobile number to the list it is given and reports
    // it as accepted.
    TReg3::ExecutarDialegTelefons = DialegQueAfegeix(QStringLiteral("600100200"), TTelsEdit::Mob, QDialog::Accepted);
    // A failing statement: the message, the row as it was.
    exec({SqlDisparadorQueFalla(GetParam(), QStringLiteral("detloc"), QStringLiteral("UPDATE"))});
    ui_.missatges.clear();
    p->BotoTelsClick();
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(37964)});
    EXPECT_EQ(telefons(), QStringLiteral("0#TEL=931112233"));
    exec({QStringLiteral("DROP TRIGGER prova_falla")});
    // Outside a bulk change the accepted list is stored at once.
    ui_.missatges.clear();
    // The number added before the failed save was kept in the page, and this click adds it once
    // more. That is why the stored list has it twice and the combo counts three entries.
    p->BotoTelsClick();
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(telefons(), QStringLiteral("0#TEL=931112233#MOB=600100200#MOB=600100200"));
    EXPECT_EQ(p->ComboTels->count(), 3);
    // A bulk change stores it with the change.
    exec({QStringLiteral("UPDATE detloc SET LocAdrTel = '' WHERE LocId=%1").arg(Persona)});
    // The row was emptied by hand just before, so finding the page's list in it again proves that
    // CanvisPropis wrote it.
    p->ModeMultiple = true;
    p->CanvisPropis();
    p->ModeMultiple = false;
    EXPECT_EQ(telefons(), p->TextTelefons());
}

MORV_PROVA_FITXA(ProvaAgentEnviament);

}  // namespace
