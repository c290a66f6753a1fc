#pragma once
// The roster model, or part of it, written as a roster XML file, and such a
// file read into the model and its database.
//
// Import never changes what is there: every agent, calendar and assignment
// of the file, and every rotation that is not a shift's own automatic one,
// becomes a new record; shift classes and shifts become new records unless
// an equal one is there already, and the automatic rotations follow the
// matching shifts. Names that would clash get "_1", "_2" ... The file's ids
// are translated into the new ids as the import goes. The whole import is
// one transaction: any failure rolls it back, takes what it had added out of
// the model again, and answers false (so does one whose outcome is unknown:
// Resultat).

#include "common/DataHora.h"
#include "data/Transaccio.h"
#include "roster/XmlQuadrant.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QXmlStreamReader;
class TGrups;
class TTaulaMeta;
class TElementXml;
class TCalendari;
class TAgent;
class TCicleAssigMul;

class TQuaExpImp {
public:
    // Export type: -1 everything, 0 agents (no calendars, no rotations).
    static constexpr int ExportTot = -1;
    static constexpr int ExportAgents = 0;

    // On the model, the column metadata (column widths of the unique names;
    // none: widths unknown) and the export date (written, and the day the
    // exported agents must be active on).
    TQuaExpImp(TGrups* model, const TTaulaMeta* meta, TDateTime dataExport);
    ~TQuaExpImp();

    // The file's lines; none, with Error() naming the record, when a text
    // holds a character that an XML file cannot carry.
    std::optional<QStringList> Exportar(int tipus, const QList<int>* ids, TDateTime primer, TDateTime darrer);
    // Exportar, encoded and saved (the file is replaced only when whole).
    bool ExportarFitxer(const QString& cami, int tipus, const QList<int>* ids, TDateTime primer, TDateTime darrer);

    // Reads a file's text (lines, or the file's bytes). False, with nothing
    // changed, for a text that does not parse (empty, malformed, a DOCTYPE,
    // nested too deep) or an import that failed part-way (rolled back).
    bool Importar(const QStringList& linies);
    bool ImportarDades(const QByteArray& dades);
    // Reads the file as it goes (it is never held whole in memory).
    bool ImportarFitxer(const QString& cami);
    // How the last import's change ended. One whose COMMIT got no reply
    // (Incert) answered false and took what it added out of the model, as a
    // failed one; the commit path has told the user, and once the connection
    // is open again it reads back whether the import stands and runs what
    // PosarRelectura gave, with the answer (the caller rebuilds the roster
    // from what is stored and tells the user the outcome).
    TResultatCanvi Resultat() const { return resultat_; }
    // Found not stored, the user hears noDesat.
    void PosarRelectura(std::function<void(bool desada)> rellegit, const QString& noDesat = {}) {
        rellegit_ = std::move(rellegit);
        noDesat_ = noDesat;
    }

    // Unique name: the text, or, while the clash test finds it taken, the
    // text cut to the column's width less the suffix, with "_" + n. A width
    // of 0 (unknown) cuts nothing; none when the width cannot hold a
    // character and the suffix.
    std::optional<QString> NomUnic(const QString& text, const QString& taula, int modul, int modulRegistre,
                                   const QString& columna) const;

    // Why the last export or import failed; and what it skipped or stopped
    // short of (records skipped, rotations refused, nesting cut), one line each.
    const QString& Error() const { return error_; }
    const QStringList& Avisos() const { return avisos_; }

    // Counts of the last import: records stored per kind.
    struct TComptes {
        int agents = 0, calendaris = 0, classes = 0, torns = 0, rotacions = 0, assignacions = 0;
    };
    const TComptes& Comptes() const { return comptes_; }

private:
    // One reading of the file: given the reader, over the file from its start.
    using TPassada = std::function<bool(QXmlStreamReader& xml)>;
    bool importar(const std::function<bool(const TPassada&)>& llegir);
    // The text cut to its column's width (detmeta), said once per column.
    QString Retallar(const QString& text, const QString& taula, const QString& columna);
    bool importarAgent(const TElementXml& e);
    // Writes the agents or assignments waiting, as one run, and takes them
    // into the model.
    bool desarAgents();
    bool desarAssignacions();
    bool importarCalendaris(const TElementXml& arrel);
    bool importarCalendari(const TElementXml& e);
    bool importarClasses(const TElementXml& arrel);
    bool importarTorns(const TElementXml& arrel);
    bool crearRotacioTorn(int idTorn);
    bool importarRotacions(const TElementXml& arrel);
    void ciclesAutomatics();
    bool importarAssignacio(const TElementXml& e);
    void desferModel();
    bool clash(int modulRegistre, const QString& columna, int modul, const QString& nom) const;
    void avis(const QString& text) { avisos_ << text; }

    TGrups* model_;
    const TTaulaMeta* meta_;
    TResultatCanvi resultat_ = TResultatCanvi::NoDesat;
    std::function<void(bool desada)> rellegit_;
    QString noDesat_;
    TDateTime dataExport_;
    bool tot_ = false;
    QList<int> agents_, cicles_, torns_, assignacions_, calendaris_;

    // Id maps of an import: file id -> new id (first entry wins).
    QHash<int, int> mapaAgents_, mapaCalendaris_, mapaClasses_, mapaTorns_, mapaCicles_;
    // Shift ids in the order they were mapped (the first file id of a new id).
    QList<QPair<int, int>> ordreTorns_;
    // New shift id -> its new automatic rotation, in order.
    QList<QPair<int, int>> rotacionsNoves_;
    // File origin shift id -> file rotation id, set aside.
    QList<QPair<int, int>> automatiquesFitxer_;
    // What the import added to the model, taken out again on failure.
    QList<int> afegitsAgents_, afegitsCalendaris_, afegitsClasses_, afegitsTorns_, afegitsAssignacions_;
    QList<QPair<int, int>> afegitsRotacions_;  // module, id

    // Records waiting to be written, a run at a time: agents with their
    // file id; assignments with their file id and extra values.
    static constexpr size_t RegistresPerLot = 500;
    std::vector<std::pair<int, std::unique_ptr<TAgent>>> agentsPendents_;
    struct TAssignacioPendent {
        int id;
        std::unique_ptr<TCicleAssigMul> assignacio;
        QStringList extres;
    };
    std::vector<TAssignacioPendent> assignacionsPendents_;
    // The agent codes taken (case folded), those waiting included.
    QSet<QString> codisAgents_;

    QString error_;
    QStringList avisos_;
    QSet<QString> tallats_;  // table.column of the texts cut
    TComptes comptes_;
};
