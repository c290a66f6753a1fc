/*
 * Carries out the export and import of the roster from the file question to the closing message.
 * Both commands ask for a path, remember its folder through the caller's pointer and hand the work
 * to a TQuaExpImp made for that one run. The busy count is held by a scoped object that ends
 * before the result is shown. Import has more steps: it refuses packed files, waits for an earlier
 * uncertain change to be read back, and leaves the final message to the read-back when its own
 * commit got no reply.
 */
#include "app/ExpImpQuadrant.h"

#include "common/RegistreErrors.h"
#include "controls/FinestraPrincipal.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/RellotgeServidor.h"
#include "data/Transaccio.h"
#include "roster/Grups.h"
#include "roster/ServeiRegistres.h"
#include "roster/QuaExpImp.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Literal numbers: two dialog titles, the filter's words for all files, and then the messages
// shown to the user.
constexpr int LitFitxer = 90378;
constexpr int LitTriarQuadrant = 30302;
constexpr int LitTotsFitxers = 9008;
constexpr int LitSenseFitxerExp = 30295;
constexpr int LitSenseFitxerImp = 30303;
constexpr int LitCorrecte = 28706;
constexpr int LitErrors = 30296;
constexpr int LitCrv = 30304;

// "XML (*.xml)|*.xml|All files (*.*)|*.*" as a Qt filter list.
QString FiltreQt(const QString& filtre) {
    const QStringList parts = filtre.split(u'|', Qt::SkipEmptyParts);
    QStringList filtres;
    // Takes the parts in pairs of name and pattern; a name left over without its pattern is
    // dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString nom = parts[i];
        // Qt reads the pattern from the parentheses, so a name without them gets its pattern
        // added: "XML|*.xml" becomes "XML (*.xml)".
        filtres << (nom.contains(u'(') ? nom : nom + QStringLiteral(" (") + parts[i + 1] + u')');
    }
    return filtres.join(QStringLiteral(";;"));
}

QString DialegPerDefecte(QWidget* pare, bool desar, const QString& titol, const QString& filtre, const QString& extensio,
                         const QString& carpeta) {
    QFileDialog dialeg(pare, titol, carpeta, FiltreQt(filtre));
    dialeg.setAcceptMode(desar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening must pick one that does.
    dialeg.setFileMode(desar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without an extension gets this one: "maig" becomes "maig.xml".
    dialeg.setDefaultSuffix(extensio);
    if (dialeg.exec() != QDialog::Accepted || dialeg.selectedFiles().isEmpty()) return {};
    return dialeg.selectedFiles().first();
}

TDialegFitxerQuadrant& Dialeg() {
    // One function object for the whole program, made on first use and empty until
    // PosarDialegFitxerQuadrant fills it; while it is empty, DemanarFitxer uses the standard
    // dialog.
    static TDialegFitxerQuadrant dialeg;
    return dialeg;
}

QString DemanarFitxer(QWidget* pare, bool desar, const QString& titol, const QString& filtre, const QString& carpeta) {
    const QString extensio = QStringLiteral("xml");
    return Dialeg() ? Dialeg()(pare, desar, titol, filtre, extensio, carpeta)
                    : DialegPerDefecte(pare, desar, titol, filtre, extensio, carpeta);
}

QString Filtre() {
    return QStringLiteral("XML (*.xml)|*.xml|") + TextLiteral(LitTotsFitxers) + QStringLiteral(" (*.*)|*.*");
}

void Missatge(int literal) { marc().ui().missatge(TextLiteral(literal)); }

// The busy count of the main window (or of the context without one), held
// for the life of the object.
class TOcupat {
public:
    explicit TOcupat(QWidget* pare) : pare_(pare) { canviar(1); }
    ~TOcupat() { canviar(-1); }
    // A copy would lower the count a second time when it is destroyed, so copying is ruled out.
    TOcupat(const TOcupat&) = delete;
    TOcupat& operator=(const TOcupat&) = delete;

private:
    void canviar(int n) {
        // The main window is looked up on each change and not kept, so the object holds no pointer
        // to it while the work runs.
        if (TFinestraPrincipal* f = finestraPrincipal())
            f->Ocupat(n, pare_);
        else
            marc().Ocupat(n);
    }
    QWidget* pare_;
};

void RecordarCarpeta(TEntornExpImp& entorn, const QString& cami) {
    // A caller that passes no pointer simply has no folder remembered.
    if (entorn.darreraCarpeta) *entorn.darreraCarpeta = QFileInfo(cami).absolutePath();
}

}  // namespace

void PosarDialegFitxerQuadrant(TDialegFitxerQuadrant dialeg) { Dialeg() = std::move(dialeg); }

bool ExportarQuadrant(QWidget* pare, TEntornExpImp& entorn, const QString& cami, bool ambMissatges) {
    bool ok = false;
    {
        // The inner block ends the busy state before the message appears; otherwise the user would
        // have to answer it under the busy cursor.
        TOcupat ocupat(pare);
        // Without a model nothing is written or logged, and the result is a failure.
        if (entorn.model) {
            TQuaExpImp exportador(entorn.model, entorn.meta, entorn.horaInici);
            ok = exportador.ExportarFitxer(cami, TQuaExpImp::ExportTot, nullptr, 0, FiObert);
            // The path and the exporter's own error go to the log; the user sees only the general
            // message.
            if (!ok) RegistrarError(QStringLiteral("WMarc"), QStringLiteral("ExportarQuadrant"), QStringLiteral("X03219"),
                                    cami, exportador.Error());
        }
    }
    if (ambMissatges) Missatge(ok ? LitCorrecte : LitErrors);
    return ok;
}

bool OpcioExpQuadrant(QWidget* pare, TEntornExpImp& entorn) {
    const QString cami = DemanarFitxer(pare, true, TextLiteral(LitFitxer), Filtre(),
                                       entorn.darreraCarpeta ? *entorn.darreraCarpeta : QString());
    if (cami.isEmpty()) {
        Missatge(LitSenseFitxerExp);
        return false;
    }
    RecordarCarpeta(entorn, cami);
    return ExportarQuadrant(pare, entorn, cami, true);
}

bool OpcioImpQuadrant(QWidget* pare, TEntornExpImp& entorn) {
    const QString cami = DemanarFitxer(pare, false, TextLiteral(LitTriarQuadrant), Filtre(),
                                       entorn.darreraCarpeta ? *entorn.darreraCarpeta : QString());
    if (cami.isEmpty()) {
        Missatge(LitSenseFitxerImp);
        return false;
    }
    // Remembered before the checks below, so the folder moves even when the file is then refused.
    RecordarCarpeta(entorn, cami);
    // A packed file would only bring the current roster back into itself.
    if (QFileInfo(cami).suffix().compare(QLatin1String("crv"), Qt::CaseInsensitive) == 0) {
        Missatge(LitCrv);
        return false;
    }
    // An earlier change that may have been stored is read back first; while
    // the server is out of reach (the user has been told) nothing is read.
    if (entorn.model && entorn.model->Servei() && !SeguirDespresRelectura(entorn.model->Servei()->Connexio()))
        return false;
    bool ok = false;
    // The value that stands when there is no model: it leads to the failure message, not to the
    // uncertain exit.
    TResultatCanvi resultat = TResultatCanvi::NoDesat;
    {
        TOcupat ocupat(pare);
        if (entorn.model) {
            const TDateTime referencia = DataHoraServidor();
            TQuaExpImp importador(entorn.model, entorn.meta, referencia);
            // Should its COMMIT get no reply: once read back, the roster is
            // rebuilt from what is stored, and the one message says what
            // was found.
            importador.PosarRelectura(
                [refrescar = entorn.refrescar](bool) {
                    if (refrescar) refrescar();
                },
                TextLiteral(LitErrors));
            ok = importador.ImportarFitxer(cami);
            // Taken out here because the importer ends with this block, while the result decides
            // what follows.
            resultat = importador.Resultat();
            if (!ok) RegistrarError(QStringLiteral("WMarc"), QStringLiteral("opcioImpQuadrantClick"),
                                    QStringLiteral("X03219"), cami, importador.Error());
        }
    }
    // Told that it may have been stored, and read back.
    if (resultat == TResultatCanvi::Incert) return false;
    // Runs after a failed import as well, and before the message, so the roster behind the message
    // is already rebuilt.
    if (entorn.refrescar) entorn.refrescar();
    Missatge(ok ? LitCorrecte : LitErrors);
    return ok;
}
