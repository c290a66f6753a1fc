/*
 * Builds the data that the assignment model's tests run on, in two ways. The fixture creates the
 * rotation and assignment tables, describes them in the metadata and then writes rows through
 * small helpers, each adding a record, its detail row and its links. ModelMemoria instead fills
 * calendars, rotations and assignments directly in memory, over a shift list given to it. SetUp
 * must have finished before a row helper is called, and rows must be written before the model that
 * reads them is loaded.
 */
#include "ModelProva.h"

#include "data/LectorSql.h"

namespace {
// The columns are "name type" pairs separated by '|', and the first one is the primary key. The
// same text produces both the CREATE TABLE and the metadata rows, so the two can't drift apart.
struct Taula {
    const char* nom;
    int modul;
    const char* columnes;
};
const Taula taules[] = {
    {"detrot", ModulRotacions,
     "RotId INT|RotNom VARCHAR(100)|RotDur INT|RotUni INT|RotRot TEXT|RotDir INT|RotDar VARCHAR(20)|RotDax INT|"
     "RotLit INT|RotMod INT|RotAut INT"},
    {"detagecic", ModulAssignacions,
     "AgeCicId INT|AgeCicMod INT|AgeCicDat DATETIME|AgeCicDfi DATETIME|AgeCicDfx INT|AgeCicDsp INT|AgeCicDsi INT|"
     "AgeCicPri INT|AgeCicIna INT|AgeCicUni INT|AgeCicDir INT|AgeCicPar INT|AgeCicHin DATETIME|AgeCicHfi DATETIME|"
     "AgeCicCal INT|AgeCicBui INT|AgeCicAcu INT"},
};
}  // namespace

void ProvaModel::SetUp() {
    ProvaRoster::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Runs on across both tables, so no order number repeats: the 11 columns of detrot get 1001 to
    // 1011 and detagecic starts at 1012.
    int ordre = 1000;
    for (const Taula& t : taules) {
        QStringList columnes;
        for (const QString& c : QString(t.columnes).split('|')) {
            const QString nom = c.section(' ', 0, 0), tipus = c.section(' ', 1);
            // Numbers and short texts default to 0 and '', so the helpers can name only the
            // columns they need. Dates and long texts may be NULL, which an assignment without a
            // fixed end relies on.
            const QString def = tipus == "INT"                ? "INT NOT NULL DEFAULT 0"
                                : tipus.startsWith("VARCHAR") ? tipus + " NOT NULL DEFAULT ''"
                                                              : tipus + " NULL";
            columnes << nom + ' ' + def;
            exec({QString("INSERT INTO detmeta VALUES ('%1','%2','0','%3',0,%4)").arg(nom, t.nom, tipus).arg(++ordre)});
        }
        exec({QString("CREATE TABLE %1 (%2, PRIMARY KEY (%3))")
                  .arg(t.nom, columnes.join(", "), columnes.first().section(' ', 0, 0))});
        TTau tau;
        // Only the last two digits of the module number count (a module 3028 would give 978), so a
        // table added here needs a module whose digits don't clash.
        tau.TauId = 950 + t.modul % 100;
        tau.TauNom = t.nom;
        tau.TauCla = columnes.first().section(' ', 0, 0);
        taulesDesc_.Afegir(tau);
        taulesModul_.Afegir(tau.TauNom, t.modul);
    }
    // Read once all the metadata rows are in. A failure here is fatal, which derived fixtures
    // detect with HasFatalFailure().
    ASSERT_TRUE(CarregarTaulaMeta(*connexio(), meta_));
}

void ProvaModel::classe(int id, int idf) {
    registre(id, ModulClassesTorn, QString("Classe %1").arg(id));
    exec({QString("INSERT INTO dettcl (TclId,TclNom,TclAlt,TclIdf,TclOrd) VALUES (%1,'C%1','C%1',%2,1)").arg(id).arg(idf)});
}

void ProvaModel::torn(int id, const QString& alt, int classeId, int ordre) {
    registre(id, ModulTorns, alt);
    exec({QString("INSERT INTO dettor (TorId,TorNom,TorAlt,TorOrd) VALUES (%1,'%2','%2',%3)").arg(id).arg(alt).arg(ordre)});
    // Class 0 means a shift without a class, and no link is written.
    if (classeId) vincle(VincleTornClasse, id, classeId);
}

// The duration is the number of parts between dots: "0.L" lasts 2 days. Empty parts aren't
// counted. Items are linked in order from 1, while the text numbers them from 0.
void ProvaModel::rotacio(int id, const QString& text, const QList<int>& items, int modul) {
    registre(id, ModulRotacions, "Rot " + text);
    exec({QString("INSERT INTO detrot (RotId,RotNom,RotDur,RotUni,RotRot,RotMod) VALUES (%1,'Rot %2',%3,15002,'%2',%4)")
              .arg(id)
              .arg(text)
              .arg(text.split('.', Qt::SkipEmptyParts).size())
              .arg(modul)});
    for (int i = 0; i < items.size(); ++i) vincle(TipusVincleDiesModul(modul), id, items[i], i + 1);
}

void ProvaModel::vincleAtr(int tipus, int origen, int desti, int atr) {
    // Takes the next id after the highest one, or 1 when the table is empty.
    const int id = valor(QStringLiteral("SELECT COALESCE(MAX(XnoId),0)+1 FROM xno"));
    exec({QString("INSERT INTO xno (XnoId,XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (%1,%2,%3,0,%4,%5,0)")
              .arg(id).arg(tipus).arg(origen).arg(desti).arg(atr)});
}

void ProvaModel::assignacio(const FilaAssig& f) {
    exec({QString("INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegMod) VALUES (%1,%2,'%3','%4','%5')")
              .arg(f.id)
              .arg(ModulAssignacions)
              .arg(f.estat, f.nom.isEmpty() ? QString("A%1").arg(f.id) : f.nom, f.regMod)});
    // Each arg() fills the lowest placeholder left, so the calls must keep the order of the
    // numbers. An empty end is stored as NULL with AgeCicDfx 0; a given end sets it to 1.
    exec({QString("INSERT INTO detagecic (AgeCicId,AgeCicMod,AgeCicDat,AgeCicDfi,AgeCicDfx,AgeCicDsp,AgeCicPri,"
                  "AgeCicIna,AgeCicUni,AgeCicCal,AgeCicBui,AgeCicAcu,AgeCicDir) VALUES (%1,3105,'%2 00:00:00',%3,%4,%5,"
                  "%6,%7,%8,%9,%10,%11,%12)")
              .arg(f.id)
              .arg(f.inici)
              .arg(f.fi.isEmpty() ? QString("NULL") : "'" + f.fi + " 00:00:00'")
              .arg(f.fi.isEmpty() ? 0 : 1)
              .arg(f.dsp)
              .arg(f.pri)
              .arg(f.ina)
              .arg(f.uni)
              .arg(f.calendari ? 1 : 0)
              .arg(f.bui)
              .arg(f.acu)
              .arg(f.dir)});
    vincle(VincleAssigRotacio, f.id, f.rotacio);
    if (f.calendari) vincle(VincleAssigCalendari, f.id, f.calendari);
    // Each target's own displacement travels in the link's XnoAtr, apart from the assignment's
    // general one in AgeCicDsp.
    for (const auto& [a, d] : f.agents) vincleAtr(VincleAssigAgent, f.id, a, d);
    for (const auto& [g, d] : f.grups) vincleAtr(VincleAssigGrup, f.id, g, d);
}

void ProvaModel::agent(int id, const QString& codi) {
    registre(id, 3028, codi);
    exec({QString("INSERT INTO detage (AgeId,AgeCod) VALUES (%1,'%2')").arg(id).arg(codi)});
}

void ProvaModel::tornsBasics() {
    classe(201, 3);
    // The order is the remainder by 3, so 303 and 306 get 0 and come before the others: shift
    // order differs from id order.
    for (int id = 301; id <= 306; ++id) torn(id, QString("T%1").arg(id - 300), id >= 304 ? 201 : 0, id % 3);
}

// The calendars are held by the fixture because the list only receives a pointer to them. A second
// call replaces them, so a list from an earlier call shouldn't be used after it.
std::unique_ptr<TLlistaTorns> ProvaModel::carregarTorns() {
    calendarisTorns_ = std::make_unique<TLlistaCalendaris>(servei_.get(), &lit_);
    return std::make_unique<TLlistaTorns>(servei_.get(), 0, &lit_, calendarisTorns_.get());
}

// The assignments receive the addresses of calendaris and cicles, so the struct must stay where it
// was built. The shift list isn't owned and must outlive it.
ModelMemoria::ModelMemoria(const TLlistaTorns* t) : torns(t) {
    cicles.Posar(ModulTorns, std::make_unique<TLlistaRotacions>(torns, nullptr, nullptr, ModulTorns));
    assig = std::make_unique<TQuaAssig>(ModulTorns, &calendaris, &cicles, nullptr, nullptr);
}

TRotacio* ModelMemoria::rotacio(int id, const QString& text, const QList<int>& items) {
    return cicles.Rotacions(ModulTorns)->AfegirRotacioText(id, text, items);
}

TCalendari* ModelMemoria::calendari(int id, const QStringList& opcions, const QList<int>& dies) {
    TOpcionsCalendari o;
    o.valors = opcions;
    TCalendari c(&calendaris, nullptr, &o, nullptr);
    c.CalId = id;
    if (!dies.isEmpty()) c.PosarDiesExplicits(dies);
    calendaris.Afegir(c);
    // Looked up again by id, because c is a local that ends with this call.
    return calendaris.Calendari(id);
}

TCicleAssig* ModelMemoria::assignacio(int objectiu, int rotacio, int inici, int fi, int pri, int dsp, int tipus) {
    auto a = std::make_unique<TCicleAssig>(nullptr, &calendaris, ModulTorns, &cicles, nullptr);
    a->AgeCicId = seguentId++;
    a->objectiu = objectiu;
    a->tipus = tipus;
    a->rotacio = rotacio;
    a->inici = inici;
    a->fi = fi;
    // The end is marked as fixed for every assignment built here, so fi must be a real date.
    a->AgeCicDfx = 1;
    a->AgeCicPri = pri;
    a->desplacament = dsp;
    TRegistreReg fila;
    // The same modification time for all, so it can't rank one above another.
    fila.RegMod = 45000;
    a->reg = fila;
    // The ownership passes to assig; the returned pointer is only for looking at or adjusting the
    // assignment.
    return assig->Afegir(std::move(a));
}

// An empty list of days gives an empty text, whereas one day without shifts gives "-".
QString textDies(const TDiesTorns& dies) {
    QStringList t;
    for (const QList<int>& d : dies) {
        QStringList items;
        for (int i : d) items << QString::number(i);
        t << (items.isEmpty() ? QStringLiteral("-") : items.join('+'));
    }
    return t.join(',');
}
