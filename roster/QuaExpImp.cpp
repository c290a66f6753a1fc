/*
 * Turns a roster into XML text and reads such XML back into the roster model and its database.
 * Export builds a list of lines from the model's agents, calendars, assignments, rotations, shifts
 * and classes. Import runs inside one transaction and reads its input twice: the first pass stores
 * agents and keeps the other records, the second stores assignments. Maps from file ids to new ids
 * tie the steps together, so records must be imported before those that refer to them. Lists of
 * what was added let a failed import be taken out of the model again.
 */
#include "roster/QuaExpImp.h"

#include "common/Cadenes.h"
#include "common/ConnexioBD.h"
#include "common/RegistreErrors.h"
#include "data/Lit.h"
#include "data/RegistreReg.h"
#include "data/TaulaMeta.h"
#include "data/RelecturaRegistre.h"
#include "data/Transaccio.h"
#include "roster/Grups.h"
#include "roster/Llistes.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QXmlStreamReader>
#include <QSaveFile>
#include <algorithm>

namespace {

const QString Unitat = QStringLiteral("PQuadrantExpImp");

// An integer value: 0 when it is not one.
int Enter(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// An id attribute that is not a number reads as 0, which the importers treat the same as having no
// id.
int Id(const TElementXml& e) { return Enter(e.Atribut(QStringLiteral("id"))); }

// The value elements of a record, by exact name; a repeated one overwrites.
class TValors {
public:
    explicit TValors(const TElementXml& e) {
        // The hash borrows pointers to child elements that e owns, so a TValors must not outlive
        // the element it was built from.
        for (const auto& f : e.fills) valors_.insert(f->nom, f.get());
    }
    bool Te(const char* nom) const { return valors_.contains(QLatin1String(nom)); }
    // An absent name gives a null pointer, the default value of the hash; callers have to test it
    // before use.
    const TElementXml* Element(const char* nom) const { return valors_.value(QLatin1String(nom)); }
    QString Text(const char* nom) const {
        const TElementXml* e = Element(nom);
        return e ? e->Text() : QString();
    }
    // Only when present: the value as an integer, a flag, a date.
    void Enter(const char* nom, int& desti) const {
        // An absent element leaves desti at the default its record was built with, while one that
        // is present but not a number overwrites it with 0. The :: is needed because this member
        // hides the free function of the same name.
        if (Te(nom)) desti = ::Enter(Text(nom));
    }
    void Flag(const char* nom, bool& desti) const {
        // The comparison is exact and untrimmed: "1" sets the flag, whereas "0", "true" or " 1"
        // clears it.
        if (Te(nom)) desti = Text(nom) == u"1";
    }
    void Text(const char* nom, QString& desti) const {
        if (Te(nom)) desti = Text(nom);
    }

private:
    QHash<QString, const TElementXml*> valors_;
};

// A short date in the roster's fixed form (or the other forms it reads); 0
// when unreadable.
TDateTime DataCurta(const QString& text) { return LlegirDataHora(text.trimmed()).value_or(0); }

// "dd/mm/yyyy[ hh:nn:ss]" by character position; none when not a valid date.
std::optional<TDateTime> DataFixa(const QString& text, bool ambHora) {
    // For "05/03/2024" the pieces are 2024, 03 and 05. The separators are not looked at, and a
    // piece that is not a number becomes 0, which makes the date invalid.
    const QDate data(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.mid(0, 2).toInt());
    if (!data.isValid()) return std::nullopt;
    QTime hora(0, 0);
    // Sixteen characters are needed to reach the minutes and nineteen to reach the seconds; with
    // 16 to 18 characters the seconds count as 0. An impossible time falls back to midnight and
    // the date is still accepted.
    if (ambHora && text.size() >= 16) {
        hora = QTime(text.mid(11, 2).toInt(), text.mid(14, 2).toInt(), text.size() >= 19 ? text.mid(17, 2).toInt() : 0);
        if (!hora.isValid()) hora = QTime(0, 0);
    }
    return DataHora(data, hora);
}

// "hh:nn" by position (a time of day); -1 when unreadable.
TDateTime Hora(const QString& text) {
    const QString t = text.trimmed();
    bool okh = false, okm = false;
    const int h = t.mid(0, 2).toInt(&okh);
    const int m = t.mid(3, 2).toInt(&okm);
    // Both halves need two digits: "7:30" has four characters and is refused, and "24:00" fails on
    // the hour. Since -1 is no possible time of day, callers can tell it from midnight, which is
    // 0.
    if (!okh || !okm || t.size() < 5 || h < 0 || h > 23 || m < 0 || m > 59) return -1;
    // The result is a fraction of a day: "07:30" is 450 minutes, and 450 / 1440 gives 0.3125.
    return (h * 60 + m) / 1440.0;
}

// The records of every list of that name: every child element (for
// calendars only those named "calendari").
QList<const TElementXml*> Registres(const TElementXml& arrel, const QString& llista, const QString& nomesNom = {}) {
    // The returned pointers belong to the tree under arrel and are valid for as long as it lives.
    // With nomesNom empty, children are taken whatever their name.
    QList<const TElementXml*> llistes;
    arrel.Cercar(llista, llistes);
    QList<const TElementXml*> registres;
    for (const TElementXml* l : llistes)
        for (const auto& f : l->fills)
            if (nomesNom.isEmpty() || f->nom == nomesNom) registres << f.get();
    return registres;
}

// An empty list writes nothing at all, so the file has no empty element for it. The module number
// goes into the opening tag as lis_mod.
void Afegir(QStringList& linies, const QString& llista, int modul, const QStringList& elements) {
    if (elements.isEmpty()) return;
    linies << QStringLiteral("<%1 lis_mod=\"%2\">").arg(llista).arg(modul) << elements
           << QStringLiteral("</%1>").arg(llista);
}

}  // namespace

TQuaExpImp::TQuaExpImp(TGrups* model, const TTaulaMeta* meta, TDateTime dataExport)
    : model_(model), meta_(meta), dataExport_(dataExport) {}

TQuaExpImp::~TQuaExpImp() = default;

// ---- export ----------------------------------------------------------------------------

std::optional<QStringList> TQuaExpImp::Exportar(int tipus, const QList<int>* ids, TDateTime primer, TDateTime darrer) {
    // Builds the whole document in memory. Writers that meet a problem note it in errors and the
    // work goes on; the outcome is decided at the end, so a caller gets either the full text or
    // none.
    error_.clear();
    avisos_.clear();
    tot_ = tipus == ExportTot;
    TErrorsXml errors;
    QStringList linies{QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), QStringLiteral("<quadrant>"),
                       QString(), QStringLiteral("<param_export>")};
    // The value is written without escaping, so this helper suits text that cannot contain markup
    // characters, such as the dates, numbers and comma lists passed to it here.
    auto simple = [&](const QString& nom, const QString& valor) {
        linies << u'<' + nom + u'>' + valor + QStringLiteral("</") + nom + u'>';
    };
    simple(QStringLiteral("data_export"), xmlquadrant::DataHoraCurta(dataExport_));
    simple(QStringLiteral("data_refresc"), xmlquadrant::DataHoraCurta(model_->DarrerCanvi()));
    simple(QStringLiteral("data_local"), xmlquadrant::DataHoraCurta(DataHoraLocal()));
    simple(QStringLiteral("tipus_export"), QString::number(tipus));
    simple(QStringLiteral("data_ini"), xmlquadrant::DataCurta(primer));
    simple(QStringLiteral("data_fin"), xmlquadrant::DataCurta(darrer));
    if (ids && !ids->isEmpty()) {
        QStringList textos;
        for (int id : *ids) textos << QString::number(id);
        simple(QStringLiteral("llista_export"), textos.join(u','));
    }
    linies << QStringLiteral("</param_export>") << QString();
    // Adding 0.5 before cutting to an integer rounds to the nearest minute. A time of 06:30 may
    // come out of the multiplication as 389.9999; it becomes 390 and is written "06:30" instead of
    // "06:29".
    const qint64 minuts = qint64(HoraDe(TGrups::HoraCanviDia()) * 1440.0 + 0.5);
    simple(QStringLiteral("hora_dia"),
           QStringLiteral("%1:%2").arg(minuts / 60, 2, 10, QLatin1Char('0')).arg(minuts % 60, 2, 10, QLatin1Char('0')));
    linies << QString();

    // Agents.
    if (tipus == ExportAgents || tot_) {
        // A null pointer and an empty list mean the same here: take the agents active at
        // dataExport_. Ids the model does not know are passed over in the loop below.
        agents_ = ids && !ids->isEmpty() ? *ids : model_->AgentsActiusDates(dataExport_, 0);
        QStringList elements;
        for (int id : agents_)
            if (const TAgent* a = model_->Agents()->Agent(id)) xmlquadrant::Agent(*a, elements, errors);
        if (!elements.isEmpty()) {
            Afegir(linies, QStringLiteral("llista_agents"), ModulAgents, elements);
            linies << QString();
        }
    }
    // Calendars, assignments, rotations.
    TLlistaCalendaris* calendaris = model_->Calendaris();
    // A full export replaces calendaris_ with the model's ids. Otherwise the loop works on the ids
    // the member already holds, and the same goes for cicles_ further down.
    if (tot_) calendaris_ = calendaris->Ids(false);
    QStringList elements;
    for (int id : calendaris_)
        if (const TCalendari* c = calendaris->Calendari(id)) {
            QList<int> cami;
            xmlquadrant::Calendari(*c, *calendaris, elements, errors, cami);
        }
    Afegir(linies, QStringLiteral("llista_calendaris"), ModulCalendaris, elements);
    elements.clear();
    TLisQuaAssig* assignacions = model_->Assignacions();
    assignacions_.clear();
    // Assignments are written whatever the export type is; tot_ decides merely whether their ids
    // are noted in assignacions_.
    for (int i = 0; i < assignacions->NombreMultiples(); ++i) {
        const TCicleAssigMul* m = assignacions->Multiple(i);
        if (tot_) assignacions_ << m->AgeCicId;
        xmlquadrant::Assignacio(*m, elements);
    }
    Afegir(linies, QStringLiteral("llista_assig_quadrant"), ModulAssignacions, elements);
    elements.clear();
    if (tot_) cicles_ = model_->Cicles()->Ids(true);
    for (int id : cicles_)
        if (const TRotacio* r = model_->Cicles()->Rotacio(id)) xmlquadrant::Cicle(*r, elements, errors);
    Afegir(linies, QStringLiteral("llista_cicles"), ModulRotacions, elements);

    // Shifts and classes.
    TLlistaTorns* torns = model_->Torns();
    // Outside a full export the shifts are those used by the rotations just written, which is why
    // this step comes after cicles_ is settled.
    if (tot_)
        torns_.clear();
    else if (const TLlistaRotacions* r = model_->Cicles()->Rotacions(ModulTorns))
        torns_ = r->TornsDeRotacions(cicles_);
    QList<const TTorn*> escollits;
    // An empty torns_ stands for no restriction, so the shifts with a positive id are all taken.
    // This covers the full export, and also a partial one whose rotations yield no shift.
    if (torns_.isEmpty()) {
        for (int i = 0; i < torns->count(); ++i)
            if (torns->at(i)->TorId > 0) escollits << torns->at(i);
    } else {
        for (int id : torns_)
            if (const TTorn* t = torns->Torn(id)) escollits << t;
    }
    // The tags are written by hand, not through Afegir, because a blank line follows each shift.
    // Unlike the lists above, this one appears in the file even when it has no records.
    linies << QStringLiteral("<llista_torns lis_mod=\"%1\">").arg(ModulTorns);
    for (const TTorn* t : escollits) {
        xmlquadrant::Torn(*t, linies, errors);
        linies << QString();
    }
    linies << QStringLiteral("</llista_torns>") << QString();
    if (torns->nombreClasses() > 0) {
        linies << QStringLiteral("<llista_classif_torns lis_mod=\"%1\">").arg(ModulClassesTorn);
        for (int i = 0; i < torns->nombreClasses(); ++i) {
            xmlquadrant::Classe(*torns->classe(i), linies, errors);
            linies << QString();
        }
        linies << QStringLiteral("</llista_classif_torns>") << QString();
    }
    linies << QStringLiteral("</quadrant>");
    // Warnings are handed over on failure too, so the caller can show them next to the error. A
    // single error discards all the lines.
    avisos_ = errors.avisos;
    if (!errors.error.isEmpty()) {
        error_ = errors.error;
        return std::nullopt;
    }
    return linies;
}

// The text is produced before the target is opened, so a failed export does not touch the file;
// error_ then already holds the reason Exportar gave.
bool TQuaExpImp::ExportarFitxer(const QString& cami, int tipus, const QList<int>* ids, TDateTime primer,
                                TDateTime darrer) {
    const std::optional<QStringList> linies = Exportar(tipus, ids, primer, darrer);
    if (!linies) return false;
    // QSaveFile writes to a temporary file and puts it in place at commit. After a short write
    // commit is not reached, and a file that was already at cami keeps its old contents.
    QSaveFile fitxer(cami);
    if (!fitxer.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("%1: %2").arg(cami, fitxer.errorString());
        return false;
    }
    const QByteArray dades = xmlquadrant::Codificar(*linies);
    if (fitxer.write(dades) != dades.size() || !fitxer.commit()) {
        error_ = QStringLiteral("%1: %2").arg(cami, fitxer.errorString());
        return false;
    }
    return true;
}

// ---- unique names ------------------------------------------------------------------------

bool TQuaExpImp::clash(int modulRegistre, const QString& columna, int modul, const QString& nom) const {
    switch (modulRegistre) {
        case ModulAgents:
            // During an import the set of case-folded codes answers instead of the model, because
            // agents waiting in agentsPendents_ are not in the model yet. Two agents with the same
            // code in one batch would otherwise not be seen to clash.
            return codisAgents_.isEmpty() ? model_->Agents()->AgentPerCodi(nom) != nullptr
                                          : codisAgents_.contains(nom.toCaseFolded());
        case ModulCalendaris: return model_->Calendaris()->CalendariPerNom(nom) != nullptr;
        case ModulClassesTorn:
            return columna == u"TclNom" ? model_->Torns()->ClassePerNom(nom, 0) != nullptr
                                        : model_->Torns()->ClassePerAlt(nom, 0) != nullptr;
        case ModulTorns:
            return columna == u"TorNom" ? model_->Torns()->TornPerNom(nom, 0) != nullptr
                                        : model_->Torns()->TornPerAlt(nom, 0) != nullptr;
        case ModulRotacions: {
            // Rotation names are compared within one module, so the same name may stand in two
            // modules. A module without a rotation list has no clashes.
            const TLlistaRotacions* r = model_->Cicles()->Rotacions(modul);
            return r && r->RotacioPerNom(nom);
        }
        // For other record types there is nothing to compare with, so NomUnic returns their text
        // unchanged.
        default: return false;
    }
}

// Tries the text as it is, then with _1, _2 and so on until nothing clashes. The suffix is put on
// the original text each time, so "Nit" goes to "Nit_1" and then "Nit_2", not "Nit_1_2". The width
// is not checked when there is no clash, so callers cut the text with Retallar first.
std::optional<QString> TQuaExpImp::NomUnic(const QString& text, const QString& taula, int modul, int modulRegistre,
                                           const QString& columna) const {
    const int amplada = meta_ ? meta_->MidaCamp(taula, columna) : 0;
    QString resultat = text;
    for (int n = 1; clash(modulRegistre, columna, modul, resultat); ++n) {
        const QString sufix = u'_' + QString::number(n);
        if (amplada <= 0) {
            resultat = text + sufix;
        } else {
            // The suffix must leave room for at least one character of the name. With a width of
            // 5, "Torns" becomes "Tor_1" and, from the tenth try, "To_10"; with a width of 2 no
            // suffix fits and there is no result.
            if (amplada <= sufix.size()) return std::nullopt;
            resultat = text.left(amplada - sufix.size()) + sufix;
        }
    }
    return resultat;
}

// ---- import ----------------------------------------------------------------------------------

bool TQuaExpImp::Importar(const QStringList& linies) {
    // The lines are joined once and the text is shared by both passes; each pass gets a reader of
    // its own, which starts at the beginning.
    QString text;
    for (const QString& l : linies) text += l + QStringLiteral("\r\n");
    return importar([&](const TPassada& passada) {
        QXmlStreamReader xml(text);
        return passada(xml);
    });
}

bool TQuaExpImp::ImportarDades(const QByteArray& dades) {
    return importar([&](const TPassada& passada) {
        // Buffer, filter and reader are built anew for each pass so that reading restarts at the
        // first byte. They are declared in this order because each one reads from the one before
        // it and must be destroyed first.
        QBuffer buffer;
        buffer.setData(dades);
        buffer.open(QIODevice::ReadOnly);
        TEntradaXml entrada(&buffer);
        QXmlStreamReader xml(&entrada);
        return passada(xml);
    });
}

bool TQuaExpImp::ImportarFitxer(const QString& cami) {
    {
        // This trial open reports an unreadable path with the system's own message before a
        // transaction is begun or any import state is reset. The warnings of an earlier import are
        // cleared here because importar, which normally does it, is not reached.
        QFile prova(cami);
        if (!prova.open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("%1: %2").arg(cami, prova.errorString());
            avisos_.clear();
            return false;
        }
    }
    return importar([&](const TPassada& passada) {
        // The file is opened again for each pass. Should it have gone away before the second one,
        // error_ is set here and importar rolls back what the first pass stored.
        QFile fitxer(cami);
        if (!fitxer.open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("%1: %2").arg(cami, fitxer.errorString());
            return false;
        }
        TEntradaXml entrada(&fitxer);
        QXmlStreamReader xml(&entrada);
        return passada(xml);
    });
}

QString TQuaExpImp::Retallar(const QString& text, const QString& taula, const QString& columna) {
    // Without table metadata, or for a column with no known width, the text passes uncut.
    const int amplada = meta_ ? meta_->MidaCamp(taula, columna) : 0;
    if (amplada <= 0 || text.size() <= amplada) return text;
    const QString camp = taula + u'.' + columna;
    // The warning is given once per column and import, however many texts are cut; tallats_
    // remembers the columns as "dettor.TorNom".
    if (!tallats_.contains(camp)) {
        tallats_.insert(camp);
        avis(QStringLiteral("Texts longer than the %1 characters of %2 were cut to that width").arg(amplada).arg(camp));
    }
    return TallarCaracters(text, amplada);  // never half a character
}

// Runs the whole import. The llegir callback is called up to twice and must offer the same
// contents from the start each time. Each step is chained with ok, so after the first failure the
// remaining ones are passed over and control falls through to the rollback.
bool TQuaExpImp::importar(const std::function<bool(const TPassada&)>& llegir) {
    // Set before anything can fail, so that an early return reports nothing stored. The maps below
    // must start empty as well: their keys are ids of one particular file and mean other records
    // in the next.
    resultat_ = TResultatCanvi::NoDesat;
    error_.clear();
    avisos_.clear();
    tallats_.clear();
    comptes_ = {};
    mapaAgents_.clear();
    mapaCalendaris_.clear();
    mapaClasses_.clear();
    mapaTorns_.clear();
    mapaCicles_.clear();
    ordreTorns_.clear();
    rotacionsNoves_.clear();
    automatiquesFitxer_.clear();
    afegitsAgents_.clear();
    afegitsCalendaris_.clear();
    afegitsClasses_.clear();
    afegitsTorns_.clear();
    afegitsAssignacions_.clear();
    afegitsRotacions_.clear();
    agentsPendents_.clear();
    assignacionsPendents_.clear();
    codisAgents_.clear();
    // The codes taken, for the clash test of the agents.
    const TLisAgents* agents = model_->Agents();
    codisAgents_.insert(QString());  // never empty while the import runs
    // Codes are case-folded on the way in, as clash does with the code it looks up, so "AB1" and
    // "ab1" count as the same.
    for (int i = 0; agents && i < agents->count(); ++i) codisAgents_.insert(agents->at(i)->AgeCod.toCaseFolded());
    TServeiRegistres* servei = model_->Servei();
    if (!servei || !servei->Connexio()) {
        error_ = QStringLiteral("no database to import into");
        return false;
    }
    TTransaccio transaccio(servei->Connexio(), true);
    bool ok = transaccio.iniciada();
    if (!ok) error_ = QStringLiteral("the import's transaction could not begin");
    // The file is read twice as a stream: first the agents, stored as they
    // come, and the rest but the assignments, kept; then the assignments,
    // once every record they refer to is there.
    // Records are written a run at a time (RegistresPerLot).
    const QString llistaAgents = QStringLiteral("llista_agents"), assignacions = QStringLiteral("llista_assig_quadrant");
    std::unique_ptr<TElementXml> arrel;
    // The assignments get an empty handler in this pass. Their agents, calendars and rotations are
    // given as file ids, which cannot be translated until the maps are filled.
    ok = ok && llegir([&](QXmlStreamReader& xml) {
        return RecorrerXml(xml,
                           {{llistaAgents, [this](const TElementXml& e) { return importarAgent(e); }},
                            {assignacions, TFerRegistreXml()}},
                           &arrel, error_);
    });
    // importarAgent saves when a batch is full; this call stores the last, partly filled batch.
    ok = ok && desarAgents();
    // Classes come before shifts and shifts before rotations, because each step looks up ids that
    // the one before put in its map. The tree is dereferenced just when the first pass went well,
    // thanks to the short-circuit.
    ok = ok && importarCalendaris(*arrel) && importarClasses(*arrel) && importarTorns(*arrel) &&
         importarRotacions(*arrel);
    // Needs both the shifts and the rotations done: it pairs the lists they leave in
    // rotacionsNoves_, ordreTorns_ and automatiquesFitxer_.
    if (ok) ciclesAutomatics();
    // From here on the maps are enough, so the tree is released before the file is read a second
    // time.
    arrel.reset();
    ok = ok && llegir([&](QXmlStreamReader& xml) {
        return RecorrerXml(xml, {{assignacions, [this](const TElementXml& e) { return importarAssignacio(e); }}},
                           nullptr, error_);
    });
    // Stores the last partial batch of assignments; it has to happen before the commit below.
    ok = ok && desarAssignacions();
    // After a failure, records can still be waiting here that were never stored; they are dropped.
    // Emptying codisAgents_ sends the clash test back to the model.
    agentsPendents_.clear();
    assignacionsPendents_.clear();
    codisAgents_.clear();
    if (ok) {
        // Should the COMMIT get no reply: a record the import created tells
        // whether it stands (none created: nothing to tell apart).
        int testimoni = 0;
        for (const QList<int>* l : {&afegitsAgents_, &afegitsCalendaris_, &afegitsClasses_, &afegitsTorns_,
                                    &afegitsAssignacions_})
            if (!testimoni && !l->isEmpty()) testimoni = l->first();
        if (!testimoni && !afegitsRotacions_.isEmpty()) testimoni = afegitsRotacions_.first().second;
        // Set up before Confirmar, which is the call whose reply may get lost. The closure holds
        // copies and does not capture this, so it does not depend on the importer still being
        // there when it runs.
        RellegirSiIncert(servei->Connexio(),
                         TRelectura(
                             [connexio = servei->Connexio(), testimoni, rellegit = rellegit_] {
                                 const TResultatCanvi r = RellegirRegistre(
                                     testimoni, [](const std::optional<TRegistreReg>& fila) { return fila.has_value(); },
                                     [] { return true; }, connexio);
                                 // Read (or nothing to read): the roster follows what is stored.
                                 if (rellegit && (r != TResultatCanvi::Incert || testimoni <= 0))
                                     rellegit(r == TResultatCanvi::Desat);
                                 return r;
                             },
                             noDesat_));
        resultat_ = transaccio.Confirmar();
        // An unanswered commit counts as a failure here, so the model is undone although the
        // records may be in the database. The reread set up above then tells rellegit_ which of
        // the two is the case.
        ok = resultat_ == TResultatCanvi::Desat;
        if (resultat_ == TResultatCanvi::NoDesat) error_ = QStringLiteral("the import could not be committed");
        if (resultat_ == TResultatCanvi::Incert) error_ = QStringLiteral("the import's commit got no reply: read back");
    } else {
        transaccio.Fallar();
    }
    if (!ok) {
        // Catches a step that returned false without leaving a message, so the log and the caller
        // do not get an empty one.
        if (error_.isEmpty()) error_ = QStringLiteral("a record could not be saved");
        RegistrarError(Unitat, QStringLiteral("Importar"), QStringLiteral("R03219"), QString(), error_);
        desferModel();
    }
    return ok;
}

// Takes what the import added out of the model again (its records are gone
// with the rolled-back transaction).
void TQuaExpImp::desferModel() {
    // Goes backwards through the import: assignments refer to rotations, calendars and agents, and
    // rotations refer to shifts, so what refers goes before what is referred to. Shifts and
    // classes matched with existing ones are not in these lists and stay.
    for (int id : afegitsAssignacions_) model_->Assignacions()->TreureMultiple(id);
    for (const auto& [modul, id] : afegitsRotacions_)
        if (TLlistaRotacions* r = model_->Cicles()->Rotacions(modul)) r->Treure(id);
    for (int id : afegitsTorns_) model_->Torns()->Treure(id, false);
    for (int id : afegitsClasses_) model_->Torns()->TreureClasse(id);
    for (int id : afegitsCalendaris_) model_->Calendaris()->Treure(id);
    for (int id : afegitsAgents_) model_->Agents()->Treure(id);
    TCalendari::Canviat();
}

// Queues one agent and saves when the batch is full. An agent that cannot be used gives a warning
// and true, because false stops the whole import and is kept for failed saves.
bool TQuaExpImp::importarAgent(const TElementXml& e) {
    {
        const TValors v(e);
        const int id = Id(e);
        const QString codi = Retallar(v.Text("codi"), QStringLiteral("detage"), QStringLiteral("AgeCod"));
        if (codi.isEmpty() || id <= 0) {
            avis(QStringLiteral("Agent %1 skipped: no id or no code").arg(id));
            return true;
        }
        const std::optional<QString> unic =
            NomUnic(codi, QStringLiteral("detage"), ModulAgents, ModulAgents, QStringLiteral("AgeCod"));
        if (!unic) {
            avis(QStringLiteral("Agent %1 (%2) skipped: no unique code fits the column").arg(id).arg(codi));
            return true;
        }
        auto agent = std::make_unique<TAgent>(model_->Servei());
        agent->AgeCod = *unic;
        agent->AgeOrd = Enter(v.Text("ordre"));
        // The code is taken as soon as the agent is queued, not when it is saved, so the next
        // agent in the file already sees it.
        codisAgents_.insert(unic->toCaseFolded());
        agentsPendents_.push_back({id, std::move(agent)});
        if (agentsPendents_.size() >= RegistresPerLot) return desarAgents();
    }
    return true;
}

// Saves the queued agents in one call and then moves them into the model. The queue is emptied
// here on success; after a failure importar does it.
bool TQuaExpImp::desarAgents() {
    if (agentsPendents_.empty()) return true;
    QList<QStringList> valors;
    for (const auto& [id, agent] : agentsPendents_) valors << agent->Valors();
    // The result is matched by position: entry i holds the new id and the registration data of
    // queued agent i. A result of another length cannot be matched and is treated as a failure.
    const auto creats = model_->Servei()->CrearRegistres(ModulAgents, valors);
    if (!creats || creats->size() != qsizetype(agentsPendents_.size())) {
        error_ = QStringLiteral("Agent %1 (%2), or one of the %3 saved with it, could not be saved")
                     .arg(agentsPendents_.front().first)
                     .arg(agentsPendents_.front().second->AgeCod)
                     .arg(agentsPendents_.size() - 1);
        return false;
    }
    for (size_t i = 0; i < agentsPendents_.size(); ++i) {
        auto& [id, agent] = agentsPendents_[i];
        // The id is copied out because agent is moved into the model a few lines below and must
        // not be read after that.
        const int nou = (*creats)[qsizetype(i)].first;
        agent->AgeId = nou;
        agent->nou = false;
        agent->reg = (*creats)[qsizetype(i)].second;
        model_->Agents()->Afegir(std::move(agent));
        afegitsAgents_ << nou;
        // If the file repeats an id, both agents are created but the first keeps the mapping, so
        // assignments go to the first one.
        if (!mapaAgents_.contains(id)) mapaAgents_.insert(id, nou);
        ++comptes_.agents;
    }
    agentsPendents_.clear();
    return true;
}

bool TQuaExpImp::importarCalendaris(const TElementXml& arrel) {
    // Takes just the calendars directly under the list; those nested inside another calendar are
    // reached by the recursion in importarCalendari.
    for (const TElementXml* e : Registres(arrel, QStringLiteral("llista_calendaris"), QStringLiteral("calendari")))
        if (!importarCalendari(*e)) return false;
    return true;
}

// Reads one calendar, importing the calendars nested in it first so that their new ids exist when
// this one refers to them. If calendar 5 includes calendar 8 and 8 is stored as 41, then 5 is
// given 41.
bool TQuaExpImp::importarCalendari(const TElementXml& e) {
    TLlistaCalendaris* llista = model_->Calendaris();
    const int id = Id(e);
    TCalendari c(llista, model_->Lit(), nullptr, model_->Servei());
    const TValors v(e);
    v.Enter("cal_idf", c.CalIdf);
    v.Text("cal_nom", c.Nom);
    c.Nom = Retallar(c.Nom, QStringLiteral("detcal"), QStringLiteral("CalNom"));
    v.Enter("cal_lit", c.CalLit);
    v.Enter("cal_tot", c.CalTot);
    // Both ends start from the calendar's defaults and are set in one call, so a file that gives
    // just one of them leaves the other alone.
    TDateTime inici = c.Inici(), fi = c.Fi();
    if (v.Te("cal_data_ini")) inici = DataCurta(v.Text("cal_data_ini"));
    if (v.Te("cal_data_fin")) fi = DataCurta(v.Text("cal_data_fin"));
    c.PosarRang(inici, fi);
    v.Enter("cal_aux_ini", c.CalInx);
    v.Enter("cal_aux_fin", c.CalFix);
    int set = c.CalSet();
    v.Enter("cal_set", set);
    c.PosarCalSet(set);
    v.Enter("cal_tip", c.CalTip);
    v.Enter("cal_ord", c.CalOrd);
    v.Enter("cal_vis", c.CalVis);
    v.Enter("cal_rpi", c.CalRpi);
    v.Enter("cal_rni", c.CalRni);
    v.Enter("cal_rpn", c.CalRpn);
    v.Enter("cal_rnn", c.CalRnn);
    v.Enter("cal_rel", c.CalRel);
    v.Enter("cal_lis", c.CalLis);
    // Days that are 0, negative or not a number are left out. An empty cal_dies still sets an
    // explicit, empty list, which an absent one does not.
    if (const TElementXml* dies = v.Element("cal_dies")) {
        QList<int> llistaDies;
        for (const auto& d : dies->fills)
            if (d->nom == u"cal_dia" && Enter(d->Text()) > 0) llistaDies << Enter(d->Text());
        c.PosarDiesExplicits(llistaDies);
    }
    // Walks the children directly because TValors would keep just the last of several cal_incs or
    // cal_excs elements.
    for (const auto& f : e.fills) {
        const bool inclosos = f->nom == u"cal_incs";
        if (!inclosos && f->nom != u"cal_excs") continue;
        for (const auto& n : f->fills) {
            if (n->nom != u"calendari") continue;
            if (!importarCalendari(*n)) return false;
            const int idFill = Id(*n);
            // Included calendars are added with 1 and excluded ones with -1. A nested calendar
            // that was skipped has no entry in the map, and this one is stored without it.
            if (mapaCalendaris_.contains(idFill)) c.AfegirCalendaris({mapaCalendaris_.value(idFill)}, inclosos ? 1 : -1);
        }
    }
    // Tested after the nested calendars, so those are imported even when the one around them is
    // skipped.
    if (id <= 0 || c.Nom.isEmpty()) {
        avis(QStringLiteral("Calendar %1 skipped: no id or no name").arg(id));
        return true;
    }
    // A calendar may occur several times in the file, nested or at the top. The first one stored
    // is used for all of them, and later contents are not compared.
    if (mapaCalendaris_.contains(id)) return true;
    const TLit* lit = model_->Lit();
    // The literal number comes from the file, and here it may belong to another text. It is kept
    // just when this database's literal reads the same as the name; without a literal table it is
    // dropped.
    if (c.CalLit > 0 && (lit ? lit->Text(c.CalLit) : QString()) != c.Nom) c.CalLit = 0;
    const std::optional<QString> unic =
        NomUnic(c.Nom, QStringLiteral("detcal"), ModulCalendaris, ModulCalendaris, QStringLiteral("CalNom"));
    if (!unic) {
        avis(QStringLiteral("Calendar %1 (%2) skipped: no unique name fits the column").arg(id).arg(c.Nom));
        return true;
    }
    // A renamed calendar no longer matches its literal, so the literal goes and the new name
    // stands alone.
    if (*unic != c.Nom) {
        c.Nom = *unic;
        c.CalLit = 0;
    }
    if (!c.Desar()) {
        error_ = QStringLiteral("Calendar %1 (%2) could not be saved").arg(id).arg(c.Nom);
        return false;
    }
    llista->Afegir(c);
    afegitsCalendaris_ << c.CalId;
    mapaCalendaris_.insert(id, c.CalId);
    ++comptes_.calendaris;
    return true;
}

bool TQuaExpImp::importarClasses(const TElementXml& arrel) {
    TLlistaTorns* torns = model_->Torns();
    for (const TElementXml* e : Registres(arrel, QStringLiteral("llista_classif_torns"))) {
        const int id = Id(*e);
        const TValors v(*e);
        TClaTorn c(torns, model_->Lit(), model_->Servei());
        v.Text("nom", c.Nom);
        v.Text("alt", c.TclAlt);
        c.Nom = Retallar(c.Nom, QStringLiteral("dettcl"), QStringLiteral("TclNom"));
        c.TclAlt = Retallar(c.TclAlt, QStringLiteral("dettcl"), QStringLiteral("TclAlt"));
        v.Enter("color", c.TclCol);
        v.Flag("inactiu", c.TclIna);
        v.Enter("literal", c.TclLit);
        v.Enter("ident_fix", c.TclIdf);
        v.Enter("ordre", c.TclOrd);
        if (id <= 0 || c.Nom.isEmpty() || c.TclAlt.isEmpty()) {
            avis(QStringLiteral("Shift class %1 skipped: no id, name or abbreviation").arg(id));
            continue;
        }
        // When the roster already has an equal class, the file's id is pointed at it and nothing
        // is created. It is not noted in afegitsClasses_, so undoing the import leaves it in
        // place.
        if (const int igual = torns->ClasseDuplicada(c); igual > 0) {
            if (!mapaClasses_.contains(id)) mapaClasses_.insert(id, igual);
            continue;
        }
        const TLit* lit = model_->Lit();
        if (c.TclLit > 0 && (lit ? lit->Text(c.TclLit) : QString()) != c.Nom) c.TclLit = 0;
        const auto nom = NomUnic(c.Nom, QStringLiteral("dettcl"), ModulClassesTorn, ModulClassesTorn, QStringLiteral("TclNom"));
        const auto alt = NomUnic(c.TclAlt, QStringLiteral("dettcl"), ModulClassesTorn, ModulClassesTorn, QStringLiteral("TclAlt"));
        // Name and abbreviation are made unique separately, and the class needs both; if either
        // has no form that fits its column, the class is skipped.
        if (!nom || !alt) {
            avis(QStringLiteral("Shift class %1 (%2) skipped: no unique name fits the column").arg(id).arg(c.Nom));
            continue;
        }
        // Only the name is tied to the literal: a changed abbreviation does not affect it.
        if (*nom != c.Nom) c.TclLit = 0;
        c.Nom = *nom;
        c.TclAlt = *alt;
        if (!c.Desar()) {
            error_ = QStringLiteral("Shift class %1 (%2) could not be saved").arg(id).arg(c.Nom);
            return false;
        }
        // The clash and duplicate tests ask the model's list, so the new class goes in before the
        // next record is looked at.
        torns->CarregarUn(c.TclId);
        afegitsClasses_ << c.TclId;
        if (!mapaClasses_.contains(id)) mapaClasses_.insert(id, c.TclId);
        ++comptes_.classes;
    }
    return true;
}

namespace {

// The slots of a "horari_treball" or "horari_descans" element.
std::vector<TInterval> Horaris(const TElementXml* e) {
    // Turns times of day into times that run on from day 0, where base is the day the previous
    // slot ended on. For 22:00-06:00 followed by 07:00-08:00, the first slot is 0.9167 to 1.25,
    // base becomes 1, and the second is 1.2917 to 1.3333.
    std::vector<TInterval> horaris;
    if (!e) return horaris;
    TDateTime base = 0;
    for (const auto& interval : e->fills) {
        if (interval->nom != u"interval") continue;
        const TElementXml* i = interval->Fill(QStringLiteral("inici"));
        const TElementXml* f = interval->Fill(QStringLiteral("fi"));
        const TDateTime inici = i ? Hora(i->Text()) : -1;
        const TDateTime fi = f ? Hora(f->Text()) : -1;
        // A slot lacking a readable start or end is left out and does not move base.
        if (inici < 0 || fi < 0) continue;
        TInterval h{base + inici, base + fi};
        // An end before the start lies on the next day. Equal times count as a full day, not as
        // nothing: 08:00-08:00 runs from 0.3333 to 1.3333.
        if (h.fi < h.inici || MateixaHora(h.fi, h.inici)) h.fi += 1;
        base = DataDe(h.fi);
        horaris.push_back(h);
    }
    return horaris;
}

}  // namespace

bool TQuaExpImp::importarTorns(const TElementXml& arrel) {
    TLlistaTorns* torns = model_->Torns();
    for (const TElementXml* e : Registres(arrel, QStringLiteral("llista_torns"))) {
        const int id = Id(*e);
        const TValors v(*e);
        TTorn t(torns, model_->Lit(), model_->Calendaris(), model_->Servei());
        v.Text("torn_nom", t.Nom);
        v.Enter("torn_lit", t.TorLit);
        v.Enter("torn_color", t.TorCol);
        v.Enter("torn_ordre", t.TorOrd);
        v.Text("torn_alt", t.TorAlt);
        t.Nom = Retallar(t.Nom, QStringLiteral("dettor"), QStringLiteral("TorNom"));
        t.TorAlt = Retallar(t.TorAlt, QStringLiteral("dettor"), QStringLiteral("TorAlt"));
        v.Enter("torn_minuts", t.TorNmi);
        v.Flag("torn_tipus_horari", t.TorTot);
        v.Enter("torn_prioritat", t.TorPri);
        v.Enter("torn_fix", t.TorIdf);
        v.Flag("torn_no_mostrar", t.TorNca);
        v.Enter("torn_compta", t.TorCom);
        t.horaris = Horaris(v.Element("horari_treball"));
        t.descansos = Horaris(v.Element("horari_descans"));
        // Class ids are translated through the map left by importarClasses. One that is not there,
        // such as a skipped class, is left out and the shift is still imported.
        if (const TElementXml* classes = v.Element("llista_id_clatorns"))
            for (const auto& c : classes->fills)
                if (c->nom == u"id_classificacio" && mapaClasses_.contains(Enter(c->Text())))
                    t.classes << mapaClasses_.value(Enter(c->Text()));
        if (id <= 0 || t.Nom.isEmpty() || t.TorAlt.isEmpty()) {
            avis(QStringLiteral("Shift %1 skipped: no id, name or abbreviation").arg(id));
            continue;
        }
        // Asked once hours, breaks and classes are filled in, so the whole shift is there to
        // compare. A match is reused, and it gets no new rotation because ciclesAutomatics looks
        // up the one it has.
        if (const int igual = torns->TornDuplicat(t); igual > 0) {
            if (!mapaTorns_.contains(id)) {
                mapaTorns_.insert(id, igual);
                ordreTorns_ << qMakePair(id, igual);
            }
            continue;
        }
        const TLit* lit = model_->Lit();
        if (t.TorLit > 0 && (lit ? lit->Text(t.TorLit) : QString()) != t.Nom) t.TorLit = 0;
        const auto nom = NomUnic(t.Nom, QStringLiteral("dettor"), ModulTorns, ModulTorns, QStringLiteral("TorNom"));
        const auto alt = NomUnic(t.TorAlt, QStringLiteral("dettor"), ModulTorns, ModulTorns, QStringLiteral("TorAlt"));
        if (!nom || !alt) {
            avis(QStringLiteral("Shift %1 (%2) skipped: no unique name fits the column").arg(id).arg(t.Nom));
            continue;
        }
        // As with classes, the literal is given up when the name had to change.
        if (*nom != t.Nom) t.TorLit = 0;
        t.Nom = *nom;
        t.TorAlt = *alt;
        if (!t.Desar()) {
            error_ = QStringLiteral("Shift %1 (%2) could not be saved").arg(id).arg(t.Nom);
            return false;
        }
        const int nou = t.TorId;
        // The list takes the shift from the database, not from t, so the model shows what was
        // stored. crearRotacioTorn below relies on finding it there.
        if (!torns->Recarregar(nou)) {
            error_ = QStringLiteral("Shift %1 (%2) could not be read back").arg(id).arg(t.Nom);
            return false;
        }
        afegitsTorns_ << nou;
        if (!mapaTorns_.contains(id)) {
            mapaTorns_.insert(id, nou);
            // Holds the same pairs as the map but in file order. Several file ids can lead to one
            // shift, and ciclesAutomatics takes the first of them.
            ordreTorns_ << qMakePair(id, nou);
        }
        ++comptes_.torns;
        if (!crearRotacioTorn(nou)) return false;
    }
    return true;
}

// Creates the rotation that consists of this shift alone, with a duration of 1 and the shift as
// its only item. If there is no rotation list or the shift is not found, it does nothing and lets
// the import go on.
bool TQuaExpImp::crearRotacioTorn(int idTorn) {
    TLlistaRotacions* llista = model_->Cicles()->Rotacions(ModulTorns);
    const TTorn* torn = model_->Torns()->Torn(idTorn);
    if (!llista || !torn) return true;
    std::unique_ptr<TRotacio> r = llista->NovaRotacio();
    r->RotNom = torn->Nom;
    r->RotLit = torn->TorLit;
    r->RotDur = 1;
    TLlistes* llistes = model_->Llistes();
    r->RotUni = llistes ? llistes->IdPerAlt(15000, QStringLiteral("D")) : -1;
    r->RotDir = llistes ? llistes->IdPerAlt(2011000, QStringLiteral("1")) : -1;
    r->dataReferencia = 0;
    r->RotDax = 0;
    r->RotMod = ModulTorns;
    r->RotRot = QStringLiteral("0");
    // Marks the rotation as derived from the shift. In the file the same link is torn_origen, by
    // which importarRotacions tells such rotations from the others.
    r->origen = idTorn;
    r->RotAut = 0;
    r->items = {idTorn};
    // Called once RotRot and items are both set, and before saving; importarRotacions keeps the
    // same order.
    r->LlegirText();
    if (!r->Desar()) {
        error_ = QStringLiteral("The automatic rotation of shift %1 could not be saved").arg(idTorn);
        return false;
    }
    // Read before the rotation is moved into the list, as r is empty afterwards.
    const int id = r->RotId;
    llista->AfegirRotacio(std::move(r), 0);
    afegitsRotacions_ << qMakePair(ModulTorns, id);
    rotacionsNoves_ << qMakePair(idTorn, id);
    return true;
}

bool TQuaExpImp::importarRotacions(const TElementXml& arrel) {
    for (const TElementXml* e : Registres(arrel, QStringLiteral("llista_cicles"))) {
        const int id = Id(*e);
        const TValors v(*e);
        int modul = 0;
        v.Enter("modul", modul);
        TLlistaRotacions* llista = modul > 0 ? model_->Cicles()->Rotacions(modul) : nullptr;
        // With no list for the module the rotation is built on its own, so that its fields can
        // still be read and named in the warnings below.
        std::unique_ptr<TRotacio> r = llista ? llista->NovaRotacio()
                                             : std::make_unique<TRotacio>(model_->Torns(), model_->Lit(), model_->Servei());
        r->RotMod = modul;
        v.Text("nom", r->RotNom);
        r->RotNom = Retallar(r->RotNom, QStringLiteral("detrot"), QStringLiteral("RotNom"));
        v.Enter("durada", r->RotDur);
        v.Enter("unitats", r->RotUni);
        v.Text("cicle_text", r->RotRot);
        v.Enter("dia_ref", r->RotDir);
        if (v.Te("data_ref")) r->dataReferencia = DataCurta(v.Text("data_ref"));
        v.Enter("aux_data_ref", r->RotDax);
        v.Enter("nom_lit", r->RotLit);
        v.Enter("cicle_aut", r->RotAut);
        int origen = 0;
        v.Enter("torn_origen", origen);
        QList<QPair<int, int>> ordenats;  // ord, file shift id
        if (const TElementXml* items = v.Element("llista_id_torns"))
            for (const auto& t : items->fills)
                if (t->nom == u"torn_id" && Enter(t->Text()) > 0)
                    ordenats << qMakePair(Enter(t->Atribut(QStringLiteral("ord"))), Enter(t->Text()));
        // Items are placed by their ord attribute, not by their place in the file: shift 7 with
        // ord 2 and shift 9 with ord 1 give 9, 7. The sort is stable, so items with equal or
        // missing ord keep the file's order.
        std::stable_sort(ordenats.begin(), ordenats.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<int> perduts;
        // Missing shifts are collected instead of just left out: without one, the later items
        // would move up and the cycle would be a different one. The rotation is refused as a whole
        // and the warning lists them all.
        for (const auto& [ord, item] : ordenats) {
            if (mapaTorns_.contains(item))
                r->items << mapaTorns_.value(item);
            else
                perduts << item;
        }
        if (id <= 0 || origen > 0 || r->RotNom.isEmpty() || r->RotMod <= 0 || r->RotDur <= 0 || r->RotRot.isEmpty() ||
            r->items.isEmpty() || !perduts.isEmpty()) {
            // A rotation derived from a shift is not imported, since new shifts got theirs from
            // crearRotacioTorn. The pair of file shift and file rotation is kept for
            // ciclesAutomatics, and no warning is given.
            if (id > 0 && origen > 0)
                automatiquesFitxer_ << qMakePair(origen, id);
            else if (!perduts.isEmpty())
                avis(QStringLiteral("Rotation %1 (%2) refused: items %3 are not in the file's shifts")
                         .arg(id)
                         .arg(r->RotNom)
                         .arg([&] {
                             QStringList t;
                             for (int p : perduts) t << QString::number(p);
                             return t.join(u',');
                         }()));
            else
                avis(QStringLiteral("Rotation %1 (%2) skipped: incomplete").arg(id).arg(r->RotNom));
            continue;
        }
        const TLit* lit = model_->Lit();
        if (r->RotLit > 0 && (lit ? lit->Text(r->RotLit) : QString()) != r->RotNom) r->RotLit = 0;
        // The rotation's own module is passed along, because the name has to be unique just within
        // it.
        const auto nom = NomUnic(r->RotNom, QStringLiteral("detrot"), r->RotMod, ModulRotacions, QStringLiteral("RotNom"));
        if (!nom) {
            avis(QStringLiteral("Rotation %1 (%2) skipped: no unique name fits the column").arg(id).arg(r->RotNom));
            continue;
        }
        if (*nom != r->RotNom) r->RotLit = 0;
        r->RotNom = *nom;
        r->LlegirText();
        if (!r->Desar()) {
            error_ = QStringLiteral("Rotation %1 (%2) could not be saved").arg(id).arg(r->RotNom);
            return false;
        }
        const int nou = r->RotId;
        if (llista) {
            llista->AfegirRotacio(std::move(r), 0);
            afegitsRotacions_ << qMakePair(modul, nou);
        }
        if (!mapaCicles_.contains(id)) mapaCicles_.insert(id, nou);
        ++comptes_.rotacions;
    }
    return true;
}

void TQuaExpImp::ciclesAutomatics() {
    // First round, for shifts this import created. If file shift 12 became 340 with new rotation
    // 77, and the file's rotation 5 has origin 12, then 5 is mapped to 77.
    for (const auto& [tornNou, rotacioNova] : rotacionsNoves_) {
        // Zero matches nothing below, because importarRotacions notes just origins above 0.
        int tornFitxer = 0;
        for (const auto& [fitxer, nou] : ordreTorns_)
            if (nou == tornNou) {
                tornFitxer = fitxer;
                break;
            }
        for (const auto& [origen, rotacio] : automatiquesFitxer_)
            if (origen == tornFitxer) {
                if (!mapaCicles_.contains(rotacio)) mapaCicles_.insert(rotacio, rotacioNova);
                break;
            }
    }
    const TLlistaRotacions* torns = model_->Cicles()->Rotacions(ModulTorns);
    // Second round, for the pairs still unmapped, such as those whose shift was matched with an
    // existing one: the model is asked for that shift's rotation. What remains unmapped shows up
    // later as a warning on the assignments that use it.
    for (const auto& [origen, rotacio] : automatiquesFitxer_) {
        if (mapaCicles_.contains(rotacio) || !torns) continue;
        const int torn = mapaTorns_.value(origen, 0);
        if (torn <= 0) continue;
        if (const int id = torns->IdRotacioDeTorn(torn); id > 0) mapaCicles_.insert(rotacio, id);
    }
}

// Reads one assignment, replaces its file ids with the new ones and queues it. A refused entry
// returns true so the import goes on; false comes just from a batch that could not be saved.
bool TQuaExpImp::importarAssignacio(const TElementXml& e) {
    TLisQuaAssig* llista = model_->Assignacions();
    {
        const int id = Id(e);
        const TValors v(e);
        std::unique_ptr<TCicleAssigMul> m = llista->NouBuit(0);
        int modul = 0;
        // For now this is the rotation's id in the file, and so is the calendar read further down;
        // both are replaced once the entry has passed its checks.
        v.Enter("cicle_id", m->rotacio);
        v.Enter("modul", modul);
        const QString que = QStringLiteral("Assignment %1").arg(id);
        // A fixed date that is no date refuses the entry (it would stand
        // for 30/12/1899).
        for (const auto& [nom, desti] : {std::pair{"data_ini", &m->inici}, std::pair{"data_fin", &m->fi}}) {
            if (!v.Te(nom)) continue;
            const std::optional<TDateTime> data = DataFixa(v.Text(nom), false);
            // A date such as "31/02/2024" is refused here. An absent element is different: it
            // leaves the default of the empty assignment.
            if (!data) {
                avis(que + QStringLiteral(" not stored: %1 \"%2\" is not a date").arg(QLatin1String(nom), v.Text(nom)));
                return true;
            }
            *desti = *data;
        }
        v.Enter("aux_data_fin", m->AgeCicDfx);
        v.Enter("qas_despl", m->desplacament);
        v.Enter("qas_pri", m->AgeCicPri);
        v.Enter("qas_ina", m->AgeCicIna);
        v.Enter("qas_uni", m->AgeCicUni);
        v.Enter("qas_dir", m->AgeCicDir);
        if (v.Te("qas_par")) m->ambHores = Enter(v.Text("qas_par")) == 1;
        // FixarHores takes both hours, so each line passes the other one back as it stands. An
        // unreadable hour comes as -1 and is raised to 0, which is midnight.
        if (v.Te("hora_ini")) m->FixarHores(std::max<TDateTime>(0, Hora(v.Text("hora_ini"))), m->HoraFi());
        if (v.Te("hora_fin")) m->FixarHores(m->HoraInici(), std::max<TDateTime>(0, Hora(v.Text("hora_fin"))));
        if (v.Te("qas_tecal")) m->perCalendari = Enter(v.Text("qas_tecal")) == 1;
        v.Enter("qas_cal", m->calendari);
        if (v.Te("qas_bui")) m->ambBuits = Enter(v.Text("qas_bui")) == 1;
        if (v.Te("qas_acu")) m->acumula = Enter(v.Text("qas_acu")) == 1;
        // The file's creation stamp is not taken: the record is new here and
        // carries the moment it was imported, as every record the import
        // writes does (a stamp of the sample roster would have it taken for
        // sample data). Its last change orders it among assignments of the
        // same priority, so that stamp comes along.
        const TDateTime modificat = v.Te("reg_mod") ? DataFixa(v.Text("reg_mod"), true).value_or(0) : 0;
        QList<QPair<int, QString>> objectius;
        if (const TElementXml* agents = v.Element("qas_age_lis"))
            for (const auto& a : agents->fills) {
                // Anything else in the agent list, or an agent without an id, ends the whole
                // assignment and not merely that agent.
                if (a->nom != u"qas_age" || Id(*a) <= 0) return true;
                // The agent's offset is read from its first child element; when that is something
                // else or there is none, it counts as "0".
                const bool ambText = !a->fills.empty() && a->fills.front()->nom == u"qas_ind_despl";
                objectius << qMakePair(Id(*a), ambText ? a->fills.front()->Text() : QStringLiteral("0"));
            }
        if (id < 1 || m->rotacio < 1 || modul < 1) {
            avis(que + QStringLiteral(" skipped: no id, rotation or module"));
            return true;
        }
        if (m->ambHores) m->PosarHores(m->HoraInici(), m->HoraFi());
        m->PosarModul(modul);
        for (const auto& [agent, text] : objectius)
            if (mapaAgents_.contains(agent)) {
                // The two lists run in parallel, so an agent and its offset are added together.
                // Agents that were not imported are left out, and the assignment stands as long as
                // one remains.
                m->agents << mapaAgents_.value(agent);
                m->desplacamentsAgents << qMakePair(text, 0);
            }
        if (m->perCalendari) {
            // A calendar id missing from the map turns into 0 and refuses the entry; stored
            // without its calendar it would apply to other days.
            m->calendari = m->calendari > 0 ? mapaCalendaris_.value(m->calendari, 0) : 0;
            if (m->calendari <= 0) {
                avis(que + QStringLiteral(" not stored: its calendar is not in the file"));
                return true;
            }
        } else {
            // Cleared so that an id belonging to the file's numbering is not stored when no
            // calendar is used.
            m->calendari = 0;
        }
        m->rotacio = mapaCicles_.value(m->rotacio, 0);
        if (m->rotacio <= 0) {
            avis(que + QStringLiteral(" not stored: its rotation is not in the file"));
            return true;
        }
        if (m->agents.isEmpty()) {
            avis(que + QStringLiteral(" not stored: none of its agents is in the file"));
            return true;
        }
        QStringList extres;
        // An absent or unreadable change stamp is 0 and adds nothing to the record.
        if (modificat > 0) extres << QStringLiteral("RegMod=") + DataHoraAText(u'D', modificat);
        assignacionsPendents_.push_back({id, std::move(m), extres});
        if (assignacionsPendents_.size() >= RegistresPerLot) return desarAssignacions();
    }
    return true;
}

// Saves the queued assignments in one call. The lists valors, vincles and propis are filled in
// step, so that index i means the same assignment in each of them and in the ids that come back.
bool TQuaExpImp::desarAssignacions() {
    if (assignacionsPendents_.empty()) return true;
    QList<QStringList> valors;
    QList<TLlistaVincles> vincles;
    QList<bool> propis;
    for (const TAssignacioPendent& p : assignacionsPendents_) {
        QStringList v;
        TLlistaVincles l;
        bool propi = false;
        p.assignacio->ValorsNous(&p.extres, v, l, propi);
        valors << v;
        vincles << l;
        propis << propi;
    }
    // The links go along in the same call as the records, so the database service gets each
    // assignment together with what it is linked to.
    const auto creats = model_->Servei()->CrearRegistres(ModulAssignacions, valors, &vincles);
    if (!creats || creats->size() != qsizetype(assignacionsPendents_.size())) {
        error_ = QStringLiteral("Assignment %1, or one of the %2 saved with it, could not be saved")
                     .arg(assignacionsPendents_.front().id)
                     .arg(assignacionsPendents_.size() - 1);
        return false;
    }
    TLisQuaAssig* llista = model_->Assignacions();
    for (size_t i = 0; i < assignacionsPendents_.size(); ++i) {
        const int nou = (*creats)[qsizetype(i)].first;
        std::unique_ptr<TCicleAssigMul>& m = assignacionsPendents_[i].assignacio;
        // The new id and stamp are set while m still owns the assignment; after the move into the
        // list it can be reached just by its id, which is how the reload below finds it.
        m->Creat(nou, propis[qsizetype(i)], (*creats)[qsizetype(i)].second);
        llista->AfegirMultiple(std::move(m));
        llista->RecarregarMultiple(nou);
        afegitsAssignacions_ << nou;
        ++comptes_.assignacions;
    }
    assignacionsPendents_.clear();
    return true;
}
