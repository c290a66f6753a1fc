#pragma once
// The update run: reads the command line (or asks for the connection),
// connects, writes the version file or locates the script, checks the stored
// version, runs the script, stores the new version and leaves the result file
// "Resultat.log" and the exit code.

#include "common/ConnexioBD.h"
#include "updater/ConsultaOmbrelix.h"
#include "updater/Entorn.h"
#include "updater/InterficieBarra.h"
#include "updater/LiniaOrdres.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>


namespace ombrelix {

class TEsperaBloqueig;
class TIdentityInsert;
class TInterpret;

// The process exit codes.
enum CodiSortida : int {
    SORTIDA_OK = 0,  // script applied (or, with -z, version file written)
    SORTIDA_KO = 1,  // a phase failed or the run broke off: "KO;"
    SORTIDA_NP = 2,  // stopped before running: "NP;"
};

// What "Resultat.log" says.
enum class Resultat { OK, KO, NP };

// The contents of the result file and of the version file.
QByteArray TextResultat(Resultat r);
QByteArray TextFitxerVersio(const QString& versio);

class TBarra : public TProgres {
public:
    struct Camins {
        QString carpetaPrograma;  // where the program is (default script folder, CAMI)
        QString ini;              // the INI file beside the program
        QString carpetaTemporal;  // parent of the default log folder
        QString carpetaActual;    // where the version file goes (and the result file when no log folder)
    };

    TBarra(TInterficieBarra& ui, const QStringList& arguments, const Camins& camins,
           const QString& clauEntorn = QString());
    ~TBarra() override;
    TBarra(const TBarra&) = delete;
    TBarra& operator=(const TBarra&) = delete;

    // The whole life of the tool; answers the process exit code.
    int Executar();

    // Progress operations.
    void IniciarBarra(int posicio, int passos, int total) override;
    void Avancar() override;
    void MostrarFase(const QString& text) override;
    void MostrarPas(const QString& text) override;

    // State, for the caller and tests.
    Resultat resultat() const { return resultat_; }
    int codiSortida() const { return codi_; }
    const QString& carpetaLog() const { return entorn_.carpetaLog; }
    const QString& camiNuc() const { return camiNuc_; }
    int posicioBarra() const { return posicio_; }
    const QStringList& valors() const { return valors_; }

    // Position of the bar after step n (from 0) of total: (n*100 + 100) / total,
    // rounded half to even.
    static int PosicioPas(int n, int total);

private:
    bool ProvarConnexio();
    bool DemanarConnexioInteractiva();
    bool LocalitzarNuc();
    // The stored version against the versions the run requires; false, the
    // tool stopped saying why, when it does not hold. previa: the check
    // made before the run holds the database, which leaves a database with
    // tables but no version to the run's own check. The run's own check
    // also reads the mark of a run under way (updater/MarcaExecucio.h): one
    // of this very command that can go on is handed to the interpreter
    // with what was read; any other refuses the run.
    bool ComprovarVersio(bool previa, TInterpret* interpret);
    bool EscriureFitxerVersio(const QString& versio);
    // The stored version, whether the database holds any table and the mark
    // of a run under way; false, the tool stopped with the reason, when it
    // could not be read.
    bool LlegirVersio(QString& versio, bool* ambTaules = nullptr, std::optional<QString>* marca = nullptr);
    // Stores the new version; false, said, when it was not stored.
    bool GravarVersio();
    void ExecutarNuc();
    int Tancar();
    void PrepararCarpetaLog();
    // Takes the log folder for this run, waiting for a run that uses it (as
    // long as the run's lock wait says); false when that wait ran out.
    bool PrendreCarpeta(const QString& carpeta);
    void AlliberarCarpeta();
    void Aturar(const QString& motiu);
    void Avisar(const QString& text);
    QString CamiResultat() const;

    TInterficieBarra& ui_;
    TConsultesOmbrelix consultes_;  // the tool's query variant and run-log sink
    QStringList arguments_;
    Camins camins_;
    QString clauEntorn_;

    TOpcions opcions_;
    QStringList valors_;        // connection values (name=value lines)
    int tipus_ = 6;
    TConnexioBD::TempsEspera tempsEspera_;  // OMBRELIX_CONNECT_TIMEOUT and OMBRELIX_READ_TIMEOUT
    QString versioRequerida_, versioNova_;
    QString missatge_;          // for the connection dialog
    QString camiNuc_;
    QStringList versionsNuc_;   // the versions the script requires ("VERSIO REQUERIDA")
    QStringList liniesNuc_;     // the script's lines, read when it was located
    bool interactiu_ = false;   // a person answered the connection dialog
    bool aturat_ = false;       // the tool does not proceed
    Resultat resultat_ = Resultat::NP;
    int codi_ = SORTIDA_NP;

    int passos_ = 1, total_ = 0, comptador_ = 0, posicio_ = 0;

    int carpetaPresa_ = -1;         // the log folder this run holds (its descriptor)
    bool carpetaEsperada_ = false;  // another run used the log folder when this one started
    bool carpetaAliena_ = false;    // the folder's result and log stay another run's: this run writes neither

    TEntorn entorn_;
    std::unique_ptr<TEntornActiu> actiu_;
    std::unique_ptr<TConnexioBD> connexio_;
    std::unique_ptr<TIdentityInsert> identitat_;
    std::unique_ptr<TEsperaBloqueig> espera_;  // the run's lock wait on the connection
};

}  // namespace ombrelix
