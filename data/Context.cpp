#include "data/Context.h"

#include "common/AccioSencera.h"
#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "data/CampsOblig.h"
#include "data/Cmp.h"
#include "data/Col.h"
#include "data/DetReg.h"
#include "data/EstructModuls.h"
#include "data/InterficieUsuari.h"
#include "data/Lit.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaMetadades.h"
#include "data/Rec.h"
#include "data/RegistreReg.h"
#include "data/TaulaCfg.h"
#include "data/TaulaMeta.h"
#include "data/TaulaPag.h"
#include "data/Transaccio.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>

namespace {
TContextMarc* instalat = nullptr;

TInterficieUsuari& interficieMuda() {
    static TInterficieMuda muda;
    return muda;
}
}  // namespace

TContextMarc::TContextMarc()
    : literalsNucli(std::make_unique<TLiteralsNucli>()),
      ordenada_(std::make_unique<TInterficieOrdenada>([this]() -> TInterficieUsuari& {
          return ui_ ? *ui_ : interficieMuda();
      })) {}

TContextMarc::~TContextMarc() = default;

TInterficieUsuari& TContextMarc::ui() const { return *ordenada_; }

void TContextMarc::Ocupat(int canvi) {
    const bool abans = ocupat_ > 0;
    ocupat_ += canvi;
    if (ocupat_ <= 0) ocupat_ = 0;
    const bool ara = ocupat_ > 0;
    if (abans != ara) ui().cursorOcupat(ara);
}

TContextMarc& marc() {
    static TContextMarc propi;
    return instalat ? *instalat : propi;
}

TConnexioBD* connexioDe(TConnexioBD* connexio) { return connexio ? connexio : marc().connexio.get(); }

namespace {
// A query object or direct write given no connection uses the installed
// context's main connection, as connexioDe does.
const bool proveidorInstalat =
    (TConsulta::establirProveidorConnexio([]() -> TConnexioBD* { return marc().connexio.get(); }), true);
}  // namespace

namespace {
constexpr int LiteralSenseServidor = 80400;
// The action in progress has told the user that the server is out of reach
// (SenseServidorDit).
bool senseServidorDit = false;

// What a lost connection meant, told to the user once the action in
// progress has ended, on the main thread (the loader's connection reports
// from its own); a text already waiting to be shown is not queued twice.
void avisarPerdua(TConnexioBD& connexio, TPerduaConnexio que) {
    int literal = 0;
    switch (que) {
    case TPerduaConnexio::LecturaRepetida: return;  // the read went through: nothing to tell
    case TPerduaConnexio::EscripturaTallada: literal = 80402; break;
    case TPerduaConnexio::CanviDesfet: literal = 80401; break;
    case TPerduaConnexio::CanviIncert: literal = 700330; break;  // it may have been stored
    case TPerduaConnexio::SenseServidor: literal = LiteralSenseServidor; break;
    }
    static QMutex mutex;
    static QSet<int> pendents;
    {
        QMutexLocker bloqueig(&mutex);
        if (pendents.contains(literal)) return;
        // A change that may have been stored has its one message, which
        // says that it will be read back once the server is back: a server
        // out of reach in the same action adds nothing to it.
        if (literal == LiteralSenseServidor && pendents.contains(700330)) return;
        pendents.insert(literal);
    }
    // Its place among the messages is now: those asked for before it is
    // shown wait for it. The place is known by its literal, for the words
    // that are to show with it (AvisarNoDesat).
    const int lloc = marc().uiOrdenada().Reservar(literal);
    if (literal == LiteralSenseServidor && senseServidorDit) marc().uiOrdenada().Callar(literal);
    const auto mostrar = [literal, lloc, que, c = &connexio] {
        // During a whole action (the shut-down closing its windows) a text
        // is told once, however often the action's steps meet the loss.
        TAccioSencera::AlFinal([literal] {
            QMutexLocker bloqueig(&mutex);
            pendents.remove(literal);
        });
        // A change that may have been stored is read back before the user
        // is told, when the connection is open again, so that the windows
        // show what is stored before the one message says what was found:
        // the writer's own "not stored" words, that what is shown is what
        // is stored, or that it will be read back once the connection is
        // back. Only the program's own connection is known to be alive by
        // now.
        // Before the literals are loaded (the start-up's loader) the
        // start-up says what failed in its own words.
        if (que == TPerduaConnexio::CanviIncert) {
            marc().uiOrdenada().Omplir(lloc, AvisCanviIncert(c, c == marc().connexio.get()));
            return;
        }
        const auto omplir = [literal, lloc] { marc().uiOrdenada().Omplir(lloc, TextLiteral(literal)); };
        // A server out of reach met during a whole action is told once the
        // action has ended, with the "not stored" words of its steps
        // (AvisarNoDesat): one action, one message.
        if (que == TPerduaConnexio::SenseServidor)
            TAccioSencera::AlFinal(omplir);
        else
            omplir();
    };
    // After the action in progress; shown one after the other in the order
    // they came (the context's user interface sees to that).
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, mostrar, Qt::QueuedConnection);
    else
        mostrar();
}

const bool avisInstalat = (TConnexioBD::establirAvisPerdua(avisarPerdua), true);
}  // namespace

void AvisarNoDesat(const QString& paraules) {
    if (paraules.isEmpty()) return;
    // After the notice of a server out of reach, or of a wait for another
    // workstation that ran out, that waits for the action to end, in its
    // message.
    for (const int avis : {LiteralSenseServidor, LiteralEsperaEsgotada, LiteralCanviDesfetEspera})
        if (marc().uiOrdenada().Afegir(avis, paraules)) return;
    marc().ui().missatge(paraules);
}

void SenseServidorDit() {
    if (senseServidorDit) return;
    senseServidorDit = true;
    marc().uiOrdenada().Callar(LiteralSenseServidor);
    TAccioSencera::AlFinal([] { senseServidorDit = false; });
}

bool ConnexioPerduda(TConnexioBD* connexio) {
    const TConnexioBD* c = connexioDe(connexio);
    return c && c->perduda();
}

bool ServidorRespon(TConnexioBD* connexio) {
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("RegId");
    q.Param.Taules << QStringLiteral("reg");
    q.Param.Condicions << QStringLiteral("RegId = 0");
    return q.Executar() && q.Resultat();
}

void AlTornarConnexio(QObject* receptor, std::function<void()> accio) {
    TConnexioBD* connexio = marc().connexio.get();
    if (!receptor || !accio || !connexio) return;
    connexio->EnObrir([receptor = QPointer<QObject>(receptor), accio = std::move(accio)] {
        if (receptor) accio();
    });
}

TContextMarc* instalarMarc(TContextMarc* context) {
    TContextMarc* abans = instalat;
    instalat = context;
    return abans;
}
