#include "data/MemoriaTaules.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/EntornPrograma.h"
#include "common/RegistreErrors.h"
#include "data/CampsOblig.h"
#include "data/Cmp.h"
#include "data/Col.h"
#include "data/Context.h"
#include "data/EstructModuls.h"
#include "data/FactoriesConsulta.h"
#include "data/InterficieUsuari.h"
#include "data/Lit.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaMetadades.h"
#include "data/Rec.h"
#include "data/RellotgeServidor.h"
#include "data/TaulaMeta.h"
#include "data/TaulaPag.h"
#include "data/Transaccio.h"

#include <QHash>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <exception>

// What the thread builds before the hand-over.
struct TCarregaMetadades {
    std::unique_ptr<TEstructModuls> estructModuls = std::make_unique<TEstructModuls>();
    std::unique_ptr<TLlistesDesp> llistesDesp = std::make_unique<TLlistesDesp>();
    std::unique_ptr<TTaulaPag> taulaPag = std::make_unique<TTaulaPag>();
    std::unique_ptr<TLlistaXfi> llistaXfi = std::make_unique<TLlistaXfi>();
    std::unique_ptr<TTaulaMeta> taulaMeta = std::make_unique<TTaulaMeta>();
    std::unique_ptr<TCmp> cmp = std::make_unique<TCmp>();
    std::unique_ptr<TCol> col = std::make_unique<TCol>();
    std::unique_ptr<TRec> rec = std::make_unique<TRec>();
    std::unique_ptr<TCampsOblig> campsOblig = std::make_unique<TCampsOblig>();
    std::unique_ptr<TVinclesOblig> vinclesOblig = std::make_unique<TVinclesOblig>();
    std::unique_ptr<TMemoriaMetadades> memoria = std::make_unique<TMemoriaMetadades>();
};

namespace {

// The value lists whose elements are read at start-up, in this order.
constexpr int LlistesPrecarregades[] = {2019000, 13000,   33000,   38000,   37000,   3005000, 3044000,
                                        3006000, 3001000, 3207000, 2004000, 3165000, 3166000, 4001000,
                                        3303000, 4007000, 2001000, 3045000, 3170000, 2003000, 3003000,
                                        3326000, 3009000, 3002000, 3004000, 3000000};

// The loader thread's capture of its own reports (reports go on to the
// installed sink, and so to the error log, as ever).
thread_local TCapturaErrorsFil* captura = nullptr;

// The reported detail of the failed statement.
QString errorConsulta() {
    const QString e = captura ? captura->treure() : QString();
    return e.isEmpty() ? QStringLiteral("the statement failed") : e;
}

QStringList parametresDe(const TConnexioBD& c) {
    return {QStringLiteral("BASE=") + c.BASE, QStringLiteral("CODI=") + c.CODI, QStringLiteral("CLAU=") + c.CLAU,
            QStringLiteral("SERV=") + c.SERV, QStringLiteral("CAMI=") + c.CAMI, QStringLiteral("ALIAS=") + c.ALIAS,
            QStringLiteral("PORT=") + c.PORT};
}

}  // namespace

// The loader thread's user interface for its waits for another
// connection's lock (TEsperesInici). It opens no window on the thread: the
// notice goes to the main thread (TMemoriaTaules::espera), and the user's
// stop there comes back through a flag, read between tries.
class TInterficieCarrega final : public TInterficieUsuari {
public:
    explicit TInterficieCarrega(TMemoriaTaules& carregador) : carregador_(carregador) {}
    void cursorOcupat(bool) override {}
    int pregunta(const QString&, const QString&, const QStringList&) override { return 0; }
    void missatge(const QString&) override {}
    void progres(const QString&, int) override {}
    void espera(const QString& text) override {
        carregador_.esperant_ = !text.isEmpty();
        if (!text.isEmpty()) emit carregador_.espera(text);
    }
    bool continuarEspera(int milisegons) override {
        QThread::msleep(std::max(0, milisegons));
        return !carregador_.aturada_ && !carregador_.isInterruptionRequested();
    }

private:
    TMemoriaTaules& carregador_;
};

namespace {
// Between two looks at the user's answer while the main thread shows the
// notice of the thread's wait.
constexpr int msEntreMirades = 100;

// The live loader of each context (main thread only).
QHash<const TContextMarc*, TMemoriaTaules*>& carregadorsEnCurs() {
    static QHash<const TContextMarc*, TMemoriaTaules*> c;
    return c;
}
}  // namespace

TMemoriaTaules* TMemoriaTaules::EnCurs(const TContextMarc& context) { return carregadorsEnCurs().value(&context); }

TMemoriaTaules::TMemoriaTaules(TContextMarc& context, QObject* parent)
    : QThread(parent),
      context_(context),
      tipus_(context.connexio ? context.connexio->tipus() : BD_CAP),
      parametres_(context.connexio ? parametresDe(*context.connexio) : QStringList()),
      controladors_(context.connexio ? context.connexio->controladors() : TControladorsODBC()),
      tempsEspera_(context.connexio ? context.connexio->tempsEspera() : TTempsEspera()),
      exclosos_(context.modulsExclosos),
      idioma_(context.idioma),
      nomesOpcio0_(NomBasePrograma().toUpper() == QLatin1String("NUCLI")),
      carrega_(std::make_unique<TCarregaMetadades>()) {
    context_.carregat = false;
    carregadorsEnCurs().insert(&context_, this);
    connect(this, &TMemoriaTaules::progres, this,
            [this](const QString& text, int posicio) { context_.ui().progres(text, posicio); });
    connect(this, &TMemoriaTaules::espera, this, &TMemoriaTaules::mostrarEspera);
    connect(this, &QThread::finished, this, &TMemoriaTaules::alTerminar);
}

TMemoriaTaules::~TMemoriaTaules() {
    if (carregadorsEnCurs().value(&context_) == this) carregadorsEnCurs().remove(&context_);
    if (isRunning()) {
        requestInterruption();
        // The thread may be waiting for the main thread to take the literals.
        while (!wait(QDeadlineTimer(10))) QCoreApplication::processEvents();
    }
}

bool TMemoriaTaules::Esperar() {
    // A thread that was never started has nothing to wait for.
    if (!acabat_ && (isRunning() || isFinished())) {
        QEventLoop bucle;
        connect(this, &TMemoriaTaules::acabat, &bucle, &QEventLoop::quit);
        if (!acabat_) bucle.exec();
    }
    return complet_;
}

QString TMemoriaTaules::MissatgeError() const {
    if (!missatgeEspera_.isEmpty()) return missatgeEspera_;
    QString inici = TextLiteralNucli(context_, 35000);
    if (inici.isEmpty()) inici = QStringLiteral("The program's data could not be loaded");
    if (literalsFallats_) inici += QStringLiteral(" LIT");
    if (pasFallat_.isEmpty()) return inici;
    // The step by name; its statement and the driver's words are in the error log.
    return inici + QLatin1Char('\n') + pasFallat_;
}

void TMemoriaTaules::informar(const QString& text, int posicio) {
    emit progres(text, std::clamp(posicio, 0, PosicioMaxima));
}

// On the main thread, for as long as the thread's wait lasts: its notice
// through the context's user interface, whose answer between tries (the
// wait's Cancelar) reaches the thread.
void TMemoriaTaules::mostrarEspera(const QString& text) {
    // The wait may have ended before its notice came.
    if (!esperant_) return;
    TInterficieUsuari& ui = context_.ui();
    ui.espera(text);
    // A notice that comes while the loop below runs, further up the stack,
    // only changes its text.
    if (avisMostrat_) return;
    avisMostrat_ = true;
    while (esperant_ && !aturada_)
        if (!ui.continuarEspera(msEntreMirades)) aturada_ = true;
    avisMostrat_ = false;
    ui.espera(QString());
}

void TMemoriaTaules::run() {
    // The connection is opened, used and closed on this thread.
    TLlistaErrors errors;
    auto connexio = std::make_unique<TConnexioBD>(tipus_, &parametres_, &errors, controladors_, tempsEspera_);
    if (!errors.isEmpty() || !connexio->connectada()) {
        pasFallat_ = QStringLiteral("connection");
        errorFallada_ = errors.texts().join(QLatin1Char(' '));
        RegistrarError(QStringLiteral("PMemoriaTaules"), QStringLiteral("run"), QStringLiteral("C00001"),
                       pasFallat_ + QStringLiteral(": ") + errorFallada_);
        return;
    }
    // A connection cut while loading is opened again and the read repeated.
    connexio->PosarRestabliment(true);
    connexio_ = connexio.get();
    esquema_ = connexio->CODI;
    TCapturaErrorsFil capturador;
    captura = &capturador;
    // Its waits for another connection's lock, told in the start-up's words.
    TInterficieCarrega ui(*this);
    TEsperesInici esperes(*connexio, ui, [this](int numero) { return TextLiteralNucli(context_, numero); });
    esperes_ = &esperes;
    try {
        CarregarTot();
    } catch (const std::exception& e) {
        pasFallat_ = QStringLiteral("?");
        errorFallada_ = QString::fromLocal8Bit(e.what());
        complet_ = false;
    }
    esperes_ = nullptr;
    captura = nullptr;
    connexio_ = nullptr;
}

// Runs one step unless a stop was asked: reports its caption (the start-up
// literal, or the tables it reads when that literal has no text) and
// position first; a failure keeps the caption and the error and ends the run.
bool TMemoriaTaules::pas(int posicio, int literal, const char* taules, const std::function<bool(QString&)>& feina,
                         const QString& sufix) {
    if (isInterruptionRequested()) return false;
    const QString noms = QString::fromLatin1(taules);
    QString titol = TextLiteralNucli(context_, literal);
    titol = titol.isEmpty() ? noms : titol + sufix;
    informar(titol, posicio);
    if (captura) captura->treure();
    QString error;
    const bool fet = feina(error);
    // A wait for another connection's lock that the user stopped or that
    // ran out ends the run, whatever the step made of the read it failed.
    const bool esperaAcabada = esperes_ && esperes_->final() != TEsperesInici::Final::Cap;
    if (fet && !esperaAcabada) return !isInterruptionRequested();
    // The query object's report carries the driver's message too.
    if (const QString informat = captura ? captura->treure() : QString(); !informat.isEmpty()) error = informat;
    pasFallat_ = titol == noms ? noms : titol + QStringLiteral(" [") + noms + QLatin1Char(']');
    if (esperaAcabada) {
        esperaAcabada_ = true;
        // Named by its tables, without the notes that tell steps apart.
        missatgeEspera_ = esperes_->Missatge(noms.section(QStringLiteral(" ("), 0, 0));
        error = missatgeEspera_;
    }
    errorFallada_ = error.isEmpty() ? QStringLiteral("the statement failed") : error;
    // The detail (statement, driver message) goes to the error log only.
    RegistrarError(QStringLiteral("PMemoriaTaules"), QStringLiteral("CarregarTot"), QStringLiteral("C00001"),
                   pasFallat_ + QStringLiteral(": ") + errorFallada_);
    return false;
}

void TMemoriaTaules::CarregarTot() {
    TCarregaMetadades& c = *carrega_;
    TMemoriaMetadades& m = *c.memoria;
    TConnexioBD& bd = *connexio_;
    if (isInterruptionRequested()) return;
    const auto titol = [this](int literal, const char* siNo) {
        const QString t = TextLiteralNucli(context_, literal);
        return t.isEmpty() ? QString::fromLatin1(siNo) : t;
    };
    informar(titol(3000, "..."), 0);
    const bool ok =
        pas(1, 3001, "lit", [&](QString& e) { return pasLiterals(e); }) &&
        pas(2, 3002, "detstr", [&](QString& e) { return pasModuls(e); }) &&
        pas(3, 3022, "detlis, xno, lisdep", [&](QString& e) { return CarregarLlistesDesp(bd, *c.llistesDesp, &e); }) &&
        pas(4, 3003, "lid", [&](QString& e) { return pasElementsLlistes(e); }) &&
        pas(5, 3006, "pag", [&](QString& e) { return CarregarTaulaPag(bd, *c.taulaPag, &e); }) &&
        pas(6, 3007, "xfi", [&](QString& e) { return CarregarLlistaXfi(bd, *c.llistaXfi, &e); }) &&
        pas(7, 3008, "xfi (XfiInv)", [&](QString& e) { return pasXfiInverses(e); }) &&
        pas(8, 3010, "deterr", [&](QString& e) { return pasErrors(e); }) &&
        (!m.ModulHabilitat(3002) ||
         pas(9, 3011, "dethum", [&](QString& e) { return pasPersones(e); })) &&
        (!m.ModulHabilitat(3001) ||
         pas(10, 3012, "reg (3001)", [&](QString& e) { return pasNoms3001(e); })) &&
        pas(11, 3014, "detmeta", [&](QString& e) { return CarregarTaulaMeta(bd, *c.taulaMeta, &e); }) &&
        pas(12, 3017, "cmp", [&](QString& e) { return CarregarCmp(bd, *c.cmp, &e, context_.literals.get()); }) &&
        pas(13, 3018, "dettau", [&](QString& e) { return pasDescriptors(e); }) &&
        pas(14, 3020, "detlis (LisCst)", [&](QString& e) { return pasConstants(e); }) &&
        pas(15, 3021, "col", [&](QString& e) { return CarregarCol(bd, *c.col, &e); }) &&
        pas(16, 3019, "rec", [&](QString& e) { return CarregarRec(bd, *c.rec, &e); }) &&
        pas(17, 3023, "detfit", [&](QString& e) { return pasFitxes(e); }) &&
        (!m.ModulHabilitat(3008) ||
         pas(18, 3010, "detcom", [&](QString& e) { return pasNoms3008(e); }, QStringLiteral(" (3)"))) &&
        pas(19, 3025, "detfit, xno, detstr", [&](QString& e) { return pasTaulesModuls(e); }) &&
        pas(20, 3025, "detuni", [&](QString& e) { return pasUnitats(e); }) &&
        pas(21, 3026, "cmpext (0)", [&](QString& e) { return CarregarObligatoris(bd, *c.campsOblig, &e); }) &&
        pas(22, 3027, "cmpext (1)", [&](QString& e) { return CarregarObligatoris(bd, *c.vinclesOblig, &e); });
    if (!ok) return;
    informar(titol(3024, "OK"), PosicioMaxima);
    complet_ = true;
}

// ---- steps -----------------------------------------------------------------

bool TMemoriaTaules::pasLiterals(QString& error) {
    auto lit = std::make_unique<TLit>(idioma_);
    literalsFallats_ = true;
    if (!CarregarLiterals(*connexio_, *lit, nomesOpcio0_, &error)) return false;
    if (lit->count() == 0) {
        error = QStringLiteral("table lit has no literals of language %1").arg(idioma_);
        return false;
    }
    literalsFallats_ = false;
    lit->CanviarText(10004, lit->Text(36364));
    // Handed over at once, on the main thread: the later steps name things
    // through it.
    TLit* donat = lit.release();
    const bool lliurat = QMetaObject::invokeMethod(
        this, [this, donat] { context_.literals.reset(donat); }, Qt::BlockingQueuedConnection);
    if (!lliurat) {
        delete donat;
        error = QStringLiteral("the literal table could not be handed over");
        return false;
    }
    return true;
}

bool TMemoriaTaules::pasModuls(QString& error) {
    TEstructModuls& e = *carrega_->estructModuls;
    if (!CarregarEstructModuls(*connexio_, e, &error)) return false;
    QList<int>& habilitats = carrega_->memoria->modulsHabilitats;
    for (int i = 0; i < e.NombreModuls(); ++i) {
        const int modul = e.ModulIndex(i)->StrStr;
        if (!habilitats.contains(modul) && !exclosos_.contains(modul)) habilitats << modul;
    }
    // A module whose parent module is absent or not enabled keeps no parent record.
    for (int modul : habilitats) {
        TModul* m = e.Modul(modul);
        if (!m) continue;
        if (m->StrPare == 0 || (m->StrPare > 0 && !habilitats.contains(m->StrPare))) m->RegPare = 0;
    }
    return true;
}

namespace {
// A select on the thread's connection, in the connection's schema.
std::unique_ptr<TConsulta> seleccio(TConnexioBD* connexio, const QString& esquema, const QStringList& camps,
                                    const QStringList& taules, const QStringList& condicions,
                                    const QStringList& ordre = {}) {
    auto q = std::make_unique<TConsulta>(connexio);
    q->Param.Esquema = esquema;
    q->Param.Camps = camps;
    q->Param.Taules = taules;
    q->Param.Condicions = condicions;
    q->Param.Ordre = ordre;
    return q;
}

// A detail table joined to its "reg" row: the first two tables on the first
// two join columns.
void unirReg(TConsulta& q, const QString& clau) {
    q.Param.CampsUnio = {clau, QStringLiteral("RegId")};
    q.Param.Unions = {QStringLiteral("I0011")};
}

bool executar(TConsulta& q, QString& error) {
    if (q.Executar()) return true;
    error = errorConsulta();
    return false;
}
}  // namespace

// Reads the rows of an opened query until the end or a stop request.
template <class F>
static void recorrer(TConsulta& q, const QThread& fil, F&& fila) {
    for (TResultat* r = q.Resultat(); r && !r->Eof() && !fil.isInterruptionRequested(); r->Next()) fila(*r);
}

bool TMemoriaTaules::pasElementsLlistes(QString& error) {
    QStringList numeros;
    for (int l : LlistesPrecarregades) numeros << QString::number(l);
    auto q = seleccio(connexio_, esquema_,
                      {QStringLiteral("LidLis"), QStringLiteral("LidId"), QStringLiteral("LidNom"),
                       QStringLiteral("LidLit"), QStringLiteral("LidAlt")},
                      {QStringLiteral("lid")},
                      {QStringLiteral("LidLis IN (") + numeros.join(QLatin1Char(',')) + QLatin1Char(')')},
                      {QStringLiteral("LidLis"), QStringLiteral("LidOrd")});
    if (!executar(*q, error)) return false;
    const TLlistesDesp& llistes = *carrega_->llistesDesp;
    QList<TElementsLlista>& cache = carrega_->memoria->elementsLlistes;
    TElementsLlista* actual = nullptr;
    auto acabar = [&] {
        if (!actual) return;
        if (llistes.ValorEnter(actual->llista, QStringLiteral("LisAlf")) == 1 ||
            llistes.ValorText(actual->llista, QStringLiteral("LisVeu")) == QLatin1String("C"))
            std::stable_sort(actual->elements.begin(), actual->elements.end(),
                             [](const TElementsLlista::Element& a, const TElementsLlista::Element& b) {
                                 return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
                             });
    };
    recorrer(*q, *this, [&](const TResultat& r) {
        bool esEnter = false;
        const int llista = r.Valor(QStringLiteral("LidLis")).toString().trimmed().toInt(&esEnter);
        if (!esEnter) return;
        if (!actual || actual->llista != llista) {
            acabar();
            cache.append({llista, QString(), {}});
            actual = &cache.last();
        }
        TComboElem e;
        e.id = r.Enter(QStringLiteral("LidId"));
        e.alternatiu = r.Text(QStringLiteral("LidAlt"));
        e.nom = r.Text(QStringLiteral("LidNom"));
        e.lletra = llistes.ValorText(llista, QStringLiteral("LisVeu"));
        if (e.nom.isEmpty()) {
            e.literal = r.Enter(QStringLiteral("LidLit"));
            e.nom = TextLiteral(context_, e.literal);
        }
        if (e.id == llistes.ValorEnter(llista, QStringLiteral("LisDef"))) actual->nomDefecte = e.nom;
        QString text = e.nom;
        if (e.lletra == QLatin1String("A"))
            text = e.alternatiu;
        else if (e.lletra == QLatin1String("C"))
            text = e.alternatiu + QLatin1Char(' ') + e.nom;
        actual->elements.append({text, e});
    });
    acabar();
    return true;
}

bool TMemoriaTaules::pasXfiInverses(QString& error) {
    auto q = seleccio(connexio_, esquema_, {QStringLiteral("XfiId"), QStringLiteral("XfiDst")},
                      {QStringLiteral("xfi")}, {QStringLiteral("XfiInv=1")},
                      {QStringLiteral("XfiDst"), QStringLiteral("XfiId")});
    if (!executar(*q, error)) return false;
    QString desti;
    int n = 1;
    recorrer(*q, *this, [&](const TResultat& r) {
        const QString d = r.Text(QStringLiteral("XfiDst"));
        if (d != desti) n = 1;
        desti = d;
        carrega_->memoria->xfiInverses << d + QLatin1Char('#') + QString::number(n++) + QLatin1Char('=') +
                                               r.Text(QStringLiteral("XfiId"));
    });
    return true;
}

bool TMemoriaTaules::pasErrors(QString& error) {
    auto q = seleccio(connexio_, esquema_, {}, {QStringLiteral("deterr"), QStringLiteral("reg")},
                      {QStringLiteral("RegEst='A'"), QStringLiteral("RegStr=18")}, {QStringLiteral("ErrId")});
    unirReg(*q, QStringLiteral("ErrId"));
    q->Param.Condicions << q->CondicioNoBuit(QStringLiteral("RegNom"));
    if (!executar(*q, error)) return false;
    recorrer(*q, *this, [&](const TResultat& r) {
        const QString nom = r.Text(QStringLiteral("ErrNom"));
        for (int i = 0; i < r.NombreCamps(); ++i)
            carrega_->memoria->definicionsErrors << nom + r.NomCamp(i) + QLatin1Char('=') + r.Valor(i).toString();
    });
    return true;
}

// Texts and integers of a name list from an opened query; sorted at the end.
bool TMemoriaTaules::llegirNoms(TConsulta& q, const QString& text, const QString& valor, TLlistaNoms& llista,
                                TDateTime& refresc, QString& error) {
    const bool ok = executar(q, error);
    if (ok)
        recorrer(q, *this, [&](const TResultat& r) { llista.afegir(r.Text(text), r.Enter(valor)); });
    llista.ordenar();
    refresc = DataHoraServidor(context_, connexio_);
    return ok;
}

bool TMemoriaTaules::pasPersones(QString& error) {
    auto q = seleccio(connexio_, esquema_, {QStringLiteral("HumDNI"), QStringLiteral("HumId")},
                      {QStringLiteral("dethum"), QStringLiteral("reg")}, {QStringLiteral("RegEst = 'A'")});
    unirReg(*q, QStringLiteral("HumId"));
    TMemoriaMetadades& m = *carrega_->memoria;
    return llegirNoms(*q, QStringLiteral("HumDNI"), QStringLiteral("HumId"), m.persones, m.refrescPersones, error);
}

bool TMemoriaTaules::pasNoms3001(QString& error) {
    auto q = seleccio(connexio_, esquema_, {QStringLiteral("RegId"), QStringLiteral("RegNom")},
                      {QStringLiteral("reg")}, {QStringLiteral("RegEst='A'"), QStringLiteral("RegStr=3001")});
    q->Param.Condicions << q->CondicioNoBuit(QStringLiteral("RegNom"));
    TMemoriaMetadades& m = *carrega_->memoria;
    return llegirNoms(*q, QStringLiteral("RegNom"), QStringLiteral("RegId"), m.noms3001, m.refresc3001, error);
}

bool TMemoriaTaules::pasNoms3008(QString& error) {
    auto q = seleccio(connexio_, esquema_, {QStringLiteral("ComId"), QStringLiteral("ComNom")},
                      {QStringLiteral("detcom"), QStringLiteral("reg")}, {QStringLiteral("RegEst='A'")});
    unirReg(*q, QStringLiteral("ComId"));
    TMemoriaMetadades& m = *carrega_->memoria;
    return llegirNoms(*q, QStringLiteral("ComNom"), QStringLiteral("ComId"), m.noms3008, m.refresc3008, error);
}

bool TMemoriaTaules::pasDescriptors(QString& error) {
    auto q = obrirDetall(QStringLiteral("dettau"),
                         QStringLiteral("TauId,TauNom,TauCla,TauLidAlt,TauRegNom,TauColAct,TauReg,TauDat"),
                         QStringLiteral("TauId"), QString(), esquema_, QString(), true, connexio_);
    if (!q) {
        error = errorConsulta();
        return false;
    }
    recorrer(*q, *this, [&](const TResultat& r) {
        TTau t;
        t.TauId = r.Enter(QStringLiteral("TauId"));
        t.TauNom = r.Text(QStringLiteral("TauNom"));
        t.TauCla = r.Text(QStringLiteral("TauCla"));
        t.TauRegNom = r.Text(QStringLiteral("TauRegNom"));
        t.TauColAct = r.Text(QStringLiteral("TauColAct"));
        t.TauLidAlt = r.Text(QStringLiteral("TauLidAlt"));
        t.TauReg = r.Enter(QStringLiteral("TauReg"));
        t.TauDat = r.Text(QStringLiteral("TauDat"));
        carrega_->memoria->taules.Afegir(t);
    });
    return true;
}

bool TMemoriaTaules::pasConstants(QString& error) {
    auto q = obrirDetall(QStringLiteral("detlis"), QStringLiteral("LisCst,LisLis"), QStringLiteral("LisId"),
                         QStringLiteral("LisNom<>0"), esquema_, QString(), true, connexio_);
    if (!q) {
        error = errorConsulta();
        return false;
    }
    recorrer(*q, *this, [&](const TResultat& r) {
        carrega_->memoria->constantsLlistes.afegir(r.Text(QStringLiteral("LisCst")), r.Enter(QStringLiteral("LisLis")));
    });
    return true;
}

bool TMemoriaTaules::pasFitxes(QString& error) {
    auto q = seleccio(connexio_, esquema_, {QStringLiteral("FitFit"), QStringLiteral("FitOrd")},
                      {QStringLiteral("detfit"), QStringLiteral("reg")}, {QStringLiteral("RegEst='A'")},
                      {QStringLiteral("FitFit")});
    unirReg(*q, QStringLiteral("FitId"));
    q->Param.Condicions << q->CondicioNoBuit(QStringLiteral("FitOrd"));
    if (!executar(*q, error)) return false;
    recorrer(*q, *this, [&](const TResultat& r) {
        carrega_->memoria->fitxes.afegir(r.Text(QStringLiteral("FitOrd")), r.Enter(QStringLiteral("FitFit")));
    });
    return true;
}

// Each module linked by type 31 to a record form, with the table descriptor
// that the form links to by type 94.
bool TMemoriaTaules::pasTaulesModuls(QString& error) {
    auto q = seleccio(connexio_, esquema_, {QStringLiteral("StrStr"), QStringLiteral("x1.XnoDst")},
                      {QStringLiteral("detfit"), QStringLiteral("xno"), QStringLiteral("xno"),
                       QStringLiteral("detstr")},
                      {QStringLiteral("x1.XnoXfi=94"), QStringLiteral("x1.XnoEst=0"), QStringLiteral("x2.XnoXfi=31"),
                       QStringLiteral("x2.XnoEst=0")});
    q->Param.Alies = {QString(), QStringLiteral("x1"), QStringLiteral("x2"), QString()};
    q->Param.CampsUnio = {QStringLiteral("FitId"), QStringLiteral("XnoOri"), QStringLiteral("XnoDst"),
                          QStringLiteral("StrId")};
    q->Param.Unions = {QStringLiteral("I0011"), QStringLiteral("I0022"), QStringLiteral("I2133")};
    TMemoriaMetadades& m = *carrega_->memoria;
    const bool ok = executar(*q, error);
    if (ok)
        recorrer(*q, *this, [&](const TResultat& r) {
            if (const TTau* t = m.taules.DescriptorPerId(r.Valor(1).toInt()))
                m.taulesModuls.Afegir(t->TauNom, r.Valor(0).toInt());
        });
    return ok;
}

bool TMemoriaTaules::pasUnitats(QString& error) {
    auto q = seleccio(connexio_, esquema_, {QStringLiteral("UniNom"), QStringLiteral("XnoDst")},
                      {QStringLiteral("detuni"), QStringLiteral("xno")},
                      {QStringLiteral("XnoXfi=91"), QStringLiteral("XnoEst=0"), QStringLiteral("UniNom LIKE 'WReg%'")});
    q->Param.CampsUnio = {QStringLiteral("UniId"), QStringLiteral("XnoOri")};
    q->Param.Unions = {QStringLiteral("I0011")};
    if (!executar(*q, error)) return false;
    recorrer(*q, *this, [&](const TResultat& r) {
        const QString nom = r.Text(QStringLiteral("UniNom"));
        if (nom == QLatin1String("WReg") || nom == QLatin1String("WRegistre")) return;
        carrega_->memoria->unitatsFitxa.afegir(nom.toUpper(), r.Enter(QStringLiteral("XnoDst")));
    });
    return true;
}

// ---- end -------------------------------------------------------------------

// On the main thread, once the thread has ended: a complete run hands every
// cache over and sets the loaded flag; otherwise what was built is freed with
// this object (the literal table, already handed over, stays).
void TMemoriaTaules::alTerminar() {
    if (complet_) Publicar();
    acabat_ = true;
    emit acabat(complet_);
}

void TMemoriaTaules::Publicar() {
    TCarregaMetadades& c = *carrega_;
    TContextMarc& m = context_;
    m.memoria = std::move(c.memoria);
    m.estructModuls = std::move(c.estructModuls);
    m.col = std::move(c.col);
    m.rec = std::move(c.rec);
    m.llistaXfi = std::move(c.llistaXfi);
    m.cmp = std::move(c.cmp);
    m.llistesDesp = std::move(c.llistesDesp);
    m.campsOblig = std::move(c.campsOblig);
    m.vinclesOblig = std::move(c.vinclesOblig);
    m.taulaPag = std::move(c.taulaPag);
    m.taulaMeta = std::move(c.taulaMeta);
    // INSERTs on Oracle refuse text wider than its column from now on.
    establirFontColumnes(FontColumnes(*m.taulaMeta));
    m.carregat = true;
}

bool CarregarMetadadesInici(TContextMarc& context, const TEsperaCarrega& espera) {
    TMemoriaTaules carregador(context);
    // A run that a wait for another connection ended ends the start-up: the
    // welcome window does not wait to be closed.
    if (espera.tancarBenvinguda)
        QObject::connect(&carregador, &TMemoriaTaules::acabat, &carregador, [&carregador, &espera](bool carregat) {
            if (!carregat && carregador.esperaAcabada()) espera.tancarBenvinguda();
        });
    carregador.start();
    // The welcome window is modal while the thread runs: its event loop
    // carries the thread's progress and end to this thread.
    if (espera.benvinguda) espera.benvinguda();
    // The progress window only when there is still something to wait for.
    const bool progres = !carregador.Acabat() && espera.obrirProgres;
    if (progres) espera.obrirProgres();
    const bool ok = carregador.Esperar();
    if (progres && espera.tancarProgres) espera.tancarProgres();
    if (ok) return true;
    context.ui().missatge(carregador.MissatgeError());
    return false;
}
