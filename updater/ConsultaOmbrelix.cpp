#include "updater/ConsultaOmbrelix.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "updater/ComunsOmbrelix.h"
#include "updater/Entorn.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QtGlobal>
#include <cstdio>

namespace ombrelix {

namespace {

TFalladesConsulta* g_fallades = nullptr;

// The connection whose loss the run has told (once for each connection),
// and the one whose loss the run log has told.
const TConnexioBD* g_perduaDita = nullptr;
const TConnexioBD* g_perduaAlLog = nullptr;

// What the query objects say of a statement that never reached the server
// because the connection was lost before it (in the roster program's words).
const QString kPerduaConsulta = QStringLiteral("Connexió perduda amb el servidor");

// Qt's words after the database's in a failure's text ("QMYSQL: Unable to
// execute query", "QODBC: Unable to ...", SQLite's "Unable to fetch row"),
// and the ODBC driver's tags before them ("[ma-3.1.15]", "[unixODBC]").
const QRegularExpression kParaulesQt(
    QStringLiteral("\\s+(?:Q(?:MYSQL|ODBC)3?: .*|Unable to [a-z ]+|No query)$"));
const QRegularExpression kEtiquetesOdbc(QStringLiteral("^\\s*(?:\\[[^\\]\\n]*\\]\\s*)+"));

// Whether a failure's text (or a warning of Qt's SQL drivers) says that the
// run's connection is lost, or it is known to be; then the connection is
// known lost from here on (the query objects run nothing more on it), and
// the run says so once, in one line of the standard error. A connection
// that opens itself again is never the run's.
bool ConnexioPerduda(const QString& text) {
    TConnexioBD* connexio = Entorn().connexio;
    if (!connexio || connexio->restabliment() ||
        (!connexio->perduda() && !TConnexioBD::ErrorDeConnexio(QString(), QString(), text)))
        return false;
    connexio->TractarPerdua(false);
    if (g_perduaDita != connexio) {
        g_perduaDita = connexio;
        std::fputs(TextLiteralNucli(TEXT_CONNEXIO_PERDUDA).toLocal8Bit().constData(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    return true;
}

// A failure's reason as the tool tells it (MotiuBaseDades), from its text;
// with the tool's own words when it says that the connection was lost.
QString Motiu(const QString& text, bool perduda) {
    QString motiu = text.trimmed();
    if (motiu.startsWith(kPerduaConsulta)) motiu = motiu.mid(kPerduaConsulta.size()).remove(0, 2);
    motiu = MotiuBaseDades(motiu);
    if (!perduda) return motiu;
    const QString perdua = TextLiteralNucli(TEXT_CONNEXIO_PERDUDA);
    return motiu.isEmpty() ? perdua : perdua + QStringLiteral(": ") + motiu;
}

// Once the connection is lost, Qt's ODBC driver warns of every statement
// that the run still sends on it ("Unable to allocate statement handle"),
// and the native one of the statements it frees: those warnings are left
// out; the run has said that the connection was lost. So is the ODBC
// driver's warning of each statement that fails (a lock wait that ran
// out, a refused row): the failure and the database's reason are the
// statement's own, which the run log tells or the caller says.
QtMessageHandler g_gestorAnterior = nullptr;
int g_gestorsInstallats = 0;

void GestorMissatges(QtMsgType tipus, const QMessageLogContext& context, const QString& missatge) {
    // A warning that this very routine would raise goes its normal way.
    static thread_local bool dins = false;
    const QStringView text = QStringView(missatge).mid(missatge.startsWith(u'"') ? 1 : 0);
    if (!dins && tipus == QtWarningMsg && (text.startsWith(u"QODBC") || text.startsWith(u"QMYSQL"))) {
        dins = true;
        const bool perduda = ConnexioPerduda(missatge);
        dins = false;
        if (perduda || TConsulta::AvisSentenciaFallida(text)) return;
    }
    if (g_gestorAnterior) g_gestorAnterior(tipus, context, missatge);
}

// A failing statement: an empty line, then the statement with its
// parameters and the database's message, in the run log while a run is in
// progress; nothing otherwise.
class TRegistreRun : public TRegistreErrors {
public:
    void RegistrarError(const QString&, const QString&, const QString&, const QString& detall,
                        const QString& missatge) override {
        const bool perduda = ConnexioPerduda(missatge);
        const QString motiu = Motiu(missatge, perduda);
        if (g_fallades) g_fallades->Afegir(motiu.isEmpty() ? detall : motiu);
        TRegistreExecucio& r = Entorn().registre;
        if (!r.obert()) return;
        // The loss is told once; the statements after it never reached the
        // server, and their lines say that they failed.
        if (perduda) {
            if (g_perduaAlLog == Entorn().connexio) return;
            g_perduaAlLog = Entorn().connexio;
        }
        r.EscriureLog(QString());
        r.EscriureLog(motiu.isEmpty() ? detall : detall + QLatin1Char('\n') + motiu);
    }
};

TVariantConsulta VariantOmbrelix() {
    TVariantConsulta v;
    v.insercioSubstitueix = false;
    v.comprovarAmplades = false;
    v.tipusT = false;
    v.parametresPrimerValor = true;
    v.detallAmbMarques = false;
    return v;
}

}  // namespace

struct TConsultesOmbrelix::Estat {
    TRegistreRun registre;
    TRegistreErrors* anterior = nullptr;
    TVariantConsulta variantAnterior;
};

TConsultesOmbrelix::TConsultesOmbrelix() : estat_(new Estat) {
    estat_->variantAnterior = TConsulta::variantPerDefecte();
    TConsulta::establirVariant(VariantOmbrelix());
    estat_->anterior = instalarRegistreErrors(&estat_->registre);
    if (g_gestorsInstallats++ == 0) {
        g_perduaDita = g_perduaAlLog = nullptr;
        g_gestorAnterior = qInstallMessageHandler(&GestorMissatges);
    }
}

TConsultesOmbrelix::~TConsultesOmbrelix() {
    if (--g_gestorsInstallats == 0) qInstallMessageHandler(g_gestorAnterior);
    instalarRegistreErrors(estat_->anterior);
    TConsulta::establirVariant(estat_->variantAnterior);
    delete estat_;
}

TFalladesConsulta::TFalladesConsulta() : anterior_(g_fallades) { g_fallades = this; }

TFalladesConsulta::~TFalladesConsulta() { g_fallades = anterior_; }

QString MotiuFallada(const QString& missatge) { return Motiu(missatge, ConnexioPerduda(missatge)); }

void AnotarFallada(const QString& missatge) {
    if (missatge.contains(QLatin1String("Lock wait timeout exceeded"), Qt::CaseInsensitive)) AnotarProvaEsgotada();
    const QString motiu = MotiuFallada(missatge);
    if (g_fallades) g_fallades->Afegir(motiu);
}

QString MotiuBaseDades(const QString& text) {
    QString motiu = text.trimmed();
    motiu.remove(kEtiquetesOdbc);
    const QString senseQt = QString(motiu).remove(kParaulesQt).trimmed();
    return senseQt.isEmpty() ? motiu : senseQt;
}

QString MotiuBaseDades(const QSqlError& error) {
    const QString motiu = MotiuBaseDades(error.databaseText());
    return motiu.isEmpty() ? MotiuBaseDades(error.text()) : motiu;
}

bool AvisarPerdua(const QString& missatge) { return ConnexioPerduda(missatge); }

}  // namespace ombrelix
