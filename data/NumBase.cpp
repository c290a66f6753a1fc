/*
 * Hands out consecutive numbers for a column of a table, using a counter row in nse keyed by table
 * and column whose NseVal is the last number taken. Numero is the full path: it opens a change
 * with Bloquejar, takes the number with Seguent, closes with Desbloquejar, and then keeps
 * returning the remembered number. When the counter row is missing, Inicialitzar rebuilds it from
 * the table's own maximum and the configured start. Previst only looks ahead, and Retornar gives a
 * number back if it is still the last one taken.
 */
#include "data/NumBase.h"

#include "common/Consulta.h"
#include "common/ConnexioBD.h"
#include "common/RenderSQL.h"
#include "data/CanviRegistres.h"
#include "data/Context.h"
#include "data/DescriptorsTaula.h"
#include "data/TaulaCfg.h"
#include "data/Transaccio.h"

namespace {
const QString nse = QStringLiteral("nse");

// Gives 0 both for an option that is missing and for one that is not a number, so callers cannot
// tell these from a real 0.
int enterDe(const QStringList& opcions, const QString& nom) {
    for (const QString& o : opcions) {
        const qsizetype i = o.indexOf(QLatin1Char('='));
        if (i >= 0 && o.left(i).trimmed().compare(nom, Qt::CaseInsensitive) == 0) return o.mid(i + 1).trimmed().toInt();
    }
    return 0;
}
QString textDe(const QStringList& opcions, const QString& nom) {
    for (const QString& o : opcions) {
        const qsizetype i = o.indexOf(QLatin1Char('='));
        if (i >= 0 && o.left(i).trimmed().compare(nom, Qt::CaseInsensitive) == 0) return o.mid(i + 1).trimmed();
    }
    return QString();
}
}  // namespace

TNumBase::TNumBase(const QString& taula, const QString& columna, const QString& columnaBase,
                   const QString& clauOpcions, int modul, int estacio, TDateTime avui, QChar mode,
                   TConnexioBD* connexio)
    : taula_(taula), columna_(columna), columnaBase_(columnaBase), mode_(mode), modul_(modul), estacio_(estacio),
      avui_(avui), connexio_(connexioDe(connexio)) {
    // The key joins the table to reg in MaximActual; reg itself needs no join, so its key is fixed
    // here.
    clau_ = taula_.compare(QLatin1String("reg"), Qt::CaseInsensitive) == 0 ? QStringLiteral("RegId")
                                                                            : ClauTaula(taula_);
    if (mode_ == QLatin1Char('C')) {
        CarregarOpcions(clauOpcions);
        LlegirConfiguracio();
    }
}

TNumBase::~TNumBase() { Desbloquejar(); }

// Table and column names are concatenated into the SQL text, so every path that builds a statement
// checks them first. An empty base column is accepted and means numbering without a base; clau_ is
// checked apart, in MaximActual.
bool TNumBase::nomsValids() const {
    const bool ok = TRenderSQL::NomValid(taula_) && TRenderSQL::NomValid(columna_) &&
                    (columnaBase_.isEmpty() || TRenderSQL::NomValid(columnaBase_));
    if (!ok)
        InformarRegistres(QStringLiteral("TNumBase"), QStringLiteral("C00002"),
                          QStringLiteral("Nom no vàlid: ") + taula_ + QLatin1Char('.') + columna_ + QLatin1Char('/') +
                              columnaBase_);
    return ok;
}

void TNumBase::CarregarOpcions(const QString& clau) {
    opcions_.reset();
    TTaulaCfg* cfg = marc().taulaCfg.get();
    if (!cfg || clau.isEmpty()) return;
    for (const QString& linia : cfg->Valors(modul_)) {
        const qsizetype i = linia.indexOf(QLatin1Char('='));
        if (i >= 0 && linia.left(i).compare(clau, Qt::CaseInsensitive) == 0) {
            // Only the first equals sign separates the key, so the options keep their own: with
            // key X, "X=NUMPER=N#BASE=5#NUM=100" yields NUMPER=N, BASE=5 and NUM=100.
            opcions_ = linia.mid(i + 1).split(QLatin1Char('#'));
            return;
        }
    }
}

// NUMPER chooses the numbering: A uses the year of avui_ as base, N takes a fixed base and first
// number, S takes only a first number. Without options, or with another value, base and first
// number stay 0.
void TNumBase::LlegirConfiguracio() {
    primer_ = 0, base_ = 0, baseSempre_ = false;
    if (!opcions_) return;
    const QString per = textDe(*opcions_, QStringLiteral("NUMPER"));
    if (per == QLatin1String("A")) {
        base_ = aQDate(avui_).year();
    } else if (per == QLatin1String("N")) {
        base_ = enterDe(*opcions_, QStringLiteral("BASE"));
        primer_ = enterDe(*opcions_, QStringLiteral("NUM"));
    } else if (per == QLatin1String("S")) {
        primer_ = enterDe(*opcions_, QStringLiteral("SEQ"));
        // A base of 0 normally means no filter by base; this flag makes MaximActual filter on base
        // 0 as well.
        baseSempre_ = true;
    }
}

// Calling it again while the change is held does nothing and succeeds. On failure both objects are
// released, so canvi_ being set always means a started transaction.
bool TNumBase::Bloquejar() {
    if (canvi_) return true;
    if (!nomsValids() || !connexio_) return false;
    obert_ = std::make_unique<TCanviObert>();
    canvi_ = std::make_unique<TTransaccio>(connexio_, true);
    if (canvi_->iniciada()) return true;
    canvi_.reset();
    obert_.reset();
    return false;
}

// Confirms the held change and reports how it ended; with nothing held it answers Desat. The
// destructor also comes through here, so a change still open is confirmed when the object goes,
// and its result is lost.
TResultatCanvi TNumBase::Desbloquejar() {
    if (!canvi_) return TResultatCanvi::Desat;
    const TResultatCanvi ok = canvi_->Confirmar();
    canvi_.reset();
    obert_.reset();  // messages told during the change are shown now
    return ok;
}

void TNumBase::Fallar() {
    if (canvi_) canvi_->Fallar();
}

// Knows only about this object's own hold: -1 does not mean that no one else is holding the
// counter.
int TNumBase::UsuariBloqueig() const { return canvi_ ? estacio_ : -1; }

// Computes the first free number from the rows with RegEst 'A', never below the configured start:
// with primer_ 100, a maximum of 57 gives 100 and one of 240 gives 241. With no rows, no start or
// a failed query, the result is at least 1 when primer_ is not negative.
void TNumBase::MaximActual(int& numero, int& base) {
    numero = primer_;
    base = base_;
    if (nomsValids() && TRenderSQL::NomValid(clau_)) {
        TConsulta q(connexio_);
        const bool ambBase = !columnaBase_.isEmpty();
        const bool unio = taula_.compare(QLatin1String("reg"), Qt::CaseInsensitive) != 0;
        if (ambBase) q.Param.Camps << columnaBase_;
        q.Param.Camps << QStringLiteral("MAX(") + columna_ + QStringLiteral(") AS Max_Num");
        q.Param.Taules << taula_;
        if (unio) {
            q.Param.Taules << QStringLiteral("reg");
            q.Param.CampsUnio << clau_ << QStringLiteral("RegId");
            q.Param.Unions << QStringLiteral("I0011");
        }
        q.Param.Condicions << QStringLiteral("RegEst='A'");
        if (ambBase) {
            if (base_ != 0 || baseSempre_) q.Param.Condicions << columnaBase_ + QLatin1Char('=') + QString::number(base_);
            q.Param.Grup << columnaBase_;
            q.Param.Ordre << columnaBase_;
            q.Param.Direccions = QStringLiteral("D");
        }
        // Only the first row is read, so when no base is filtered the order by base decides which
        // base's maximum counts.
        if (q.Executar() && q.Resultat() && !q.Resultat()->Eof()) {
            const QVariant max = q.Resultat()->Valor(QStringLiteral("Max_Num"));
            // MAX without grouping returns one row holding null when nothing matches, so reaching
            // a row does not prove there is a maximum.
            if (!max.isNull()) {
                numero = std::max(numero, max.toInt() + 1);
                if (ambBase) base = q.Resultat()->Valor(0).toInt();
            }
        }
    } else if (!TRenderSQL::NomValid(clau_)) {
        InformarRegistres(QStringLiteral("MaximActual"), QStringLiteral("C00002"),
                          QStringLiteral("Taula sense descriptor: ") + taula_);
    }
    if (numero == 0) numero = 1;
}

// An empty result has two meanings that callers must separate through fallada: the read failed, or
// there is no counter row yet. Taking a failure for a missing row would make Seguent delete and
// rebuild the counter.
std::optional<int> TNumBase::llegirSeguent(bool& fallada) {
    fallada = false;
    TConsulta q(connexio_);
    q.Param.Camps << QStringLiteral("NseVal");
    q.Param.Taules << nse;
    q.Param.Condicions << QStringLiteral("NseTau ='") + taula_ + QLatin1Char('\'')
                       << QStringLiteral("NseNum='") + columna_ + QLatin1Char('\'');
    if (!q.Executar() || !q.Resultat()) {
        fallada = true;
        return std::nullopt;
    }
    if (q.Resultat()->Eof()) return std::nullopt;
    return q.Resultat()->Enter(QStringLiteral("NseVal")) + 1;
}

bool TNumBase::desarSeguent(int valor) {
    return ferUpdate(nse, QStringLiteral("NseVal=") + QString::number(valor),
                     QStringLiteral("(NseTau ='") + taula_ + QStringLiteral("') AND (NseNum='") + columna_ +
                         QStringLiteral("')"),
                     connexio_);
}

int TNumBase::Seguent(bool desar) {
    if (!nomsValids()) return 0;
    int resultat = 0;
    const bool ok = ferCanviRegistres(connexio_, true, [&] {
        bool fallada = false;
        const std::optional<int> v = llegirSeguent(fallada);
        if (fallada) return false;
        if (!v) {
            // Inicialitzar already stores the number it returns as taken, so desarSeguent is not
            // needed on this path, and the row is written even when desar is false.
            resultat = Inicialitzar();
            return resultat > 0;
        }
        resultat = *v;
        return !desar || desarSeguent(resultat);
    }) == TResultatCanvi::Desat;
    if (!ok || resultat <= 0) return 0;
    numero_ = resultat;
    reservat_ = true;
    return resultat;
}

int TNumBase::Inicialitzar(TResultatCanvi* resultat) {
    if (resultat) *resultat = TResultatCanvi::NoDesat;
    if (!nomsValids()) return 0;
    int numero = 0;
    const TResultatCanvi r = ferCanviRegistres(connexio_, true, [&] {
        const QString condicio = QStringLiteral("(NseTau ='") + taula_ + QStringLiteral("') AND (NseNum='") +
                                 columna_ + QStringLiteral("')");
        // Deleting first leaves a single row for this table and column; being in the same change
        // as the insert, both stand or fall together.
        if (!ferDelete(nse, condicio, connexio_)) return false;
        int base = 0;
        MaximActual(numero, base);
        TConsulta q(connexio_);
        q.Param.Tipus = QLatin1Char('I');
        q.Param.Taules << nse;
        q.Param.Camps << QStringLiteral("NseTau") << QStringLiteral("NseNum") << QStringLiteral("NseVal");
        q.Param.Valors << QLatin1Char('\'') + taula_ + QLatin1Char('\'') << QLatin1Char('\'') + columna_ + QLatin1Char('\'')
                       << QString::number(numero);
        return q.Executar();
    });
    if (resultat) *resultat = r;
    if (r != TResultatCanvi::Desat) return 0;
    numero_ = numero;
    return numero;
}

int TNumBase::Numero(TResultatCanvi* resultat) {
    if (resultat) *resultat = TResultatCanvi::Desat;
    if (numero_ > 0) return numero_;
    if (!Bloquejar()) {
        if (resultat) *resultat = TResultatCanvi::NoDesat;
        return 0;
    }
    Seguent(true);
    // The number counts only once the outer change is confirmed, so a failed confirmation discards
    // what Seguent had remembered.
    const TResultatCanvi r = Desbloquejar();
    if (resultat) *resultat = r;
    if (r != TResultatCanvi::Desat) {
        numero_ = 0;
        reservat_ = false;
    }
    return numero_;
}

// Reserves nothing: another user may take the number before this object does.
int TNumBase::Previst() {
    if (!nomsValids()) return 0;
    bool fallada = false;
    const std::optional<int> v = llegirSeguent(fallada);
    if (fallada) return 0;
    if (v) return *v;
    // No row yet: the first take rebuilds it from the table's maximum.
    int numero = 0, base = 0;
    MaximActual(numero, base);
    return numero;
}

// A number set from outside was not taken from the counter, so clearing reservat_ keeps Retornar
// from lowering it.
void TNumBase::SetNumero(int numero) {
    numero_ = numero;
    reservat_ = false;
}

void TNumBase::Retornar() {
    if (!reservat_) return;
    const int r = numero_;
    if (!Bloquejar()) return;
    bool fallada = false;
    const std::optional<int> v = llegirSeguent(fallada);
    // The counter goes back only if nobody has taken a later number. After taking 41, NseVal 41
    // reads as 42 and drops to 40; if someone has since taken 42, it reads as 43 and is left
    // alone, leaving 41 as a gap.
    if (v && *v == r + 1) {
        if (!ferUpdate(nse, QStringLiteral("NseVal=NseVal-1"),
                       QStringLiteral("(NseTau ='") + taula_ + QStringLiteral("') AND (NseNum='") + columna_ +
                           QStringLiteral("')"),
                       connexio_))
            Fallar();
        else
            reservat_ = false;
    }
    // The turn stays held until the object is released.
}
