/*
 * Runs a search panel from its criteria to the rows of the list, and creates panels by class name.
 * ExecutarRecerca stops any fill, takes the criteria, builds the statement on consulta_ and reads
 * the first slice; a zero timer reads the others. Each admitted row becomes an item that waits in
 * pendents_ until lliurar hands the slice to the window, and acabarOmplir ends the fill.
 * RefrescarItem reloads one record through the same row methods, even during a fill, by setting
 * the fill's state aside and putting it back.
 */
#include "browser/PanelForm0.h"

#include "browser/Columnes.h"
#include "browser/EnllasMultiple.h"
#include "browser/PanellsModel.h"
#include "browser/Registre.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "common/ConnexioBD.h"
#include "data/ArbreRegistres.h"
#include "data/Context.h"
#include "data/ConsultesModuls.h"
#include "data/DefElement.h"
#include "data/ElementsLlistes.h"
#include "data/Literals.h"
#include "controls/Control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// Built at first use, so a class registered during static initialisation finds it ready whatever
// the order of the source units.
QHash<QString, TFabricaPanel>& registre() {
    static QHash<QString, TFabricaPanel> r;
    return r;
}

QString clau(const QString& classe) { return classe.trimmed().toLower(); }

}  // namespace

// ---- registry ---------------------------------------------------------------------------

void RegistrarClassePanel(const QString& classe, const TFabricaPanel& fabrica) {
    if (!classe.trimmed().isEmpty()) registre().insert(clau(classe), fabrica);
}

void TreureClassePanel(const QString& classe) { registre().remove(clau(classe)); }

// A registered class comes first, even under the name TRecercaReg. A blank name gives the plain
// panel, and an unknown one an empty function, for which CrearPanelRecerca returns nullptr.
TFabricaPanel ClassePanel(const QString& classe) {
    const QString k = clau(classe);
    if (const auto i = registre().constFind(k); i != registre().cend()) return *i;
    if (k.isEmpty() || k == QLatin1String("trecercareg"))
        return [](TRegistre* f, QWidget* amfitrio) -> TPanelForm0* { return new TRecercaReg(f, amfitrio); };
    return {};
}

TPanelForm0* CrearPanelRecerca(const QString& classe, TRegistre* finestra, QWidget* amfitrio) {
    const TFabricaPanel fabrica = ClassePanel(classe);
    if (!fabrica || !amfitrio) return nullptr;
    TPanelForm0* p = nullptr;
    try {
        p = fabrica(finestra, amfitrio);
        if (p) p->FormCreate();
    } catch (const std::exception&) {
        // If FormCreate threw, this frees the half-prepared panel; if the factory threw, p is
        // still null and delete does nothing.
        delete p;
        return nullptr;
    }
    if (!p) return nullptr;
    if (p->parentWidget() != amfitrio) p->setParent(amfitrio);
    auto* capa = qobject_cast<QVBoxLayout*>(amfitrio->layout());
    if (!capa) {
        capa = new QVBoxLayout(amfitrio);
        capa->setContentsMargins(0, 0, 0, 0);
    }
    capa->addWidget(p);
    // A child added to a parent already on screen stays hidden until it is shown.
    p->show();
    return p;
}

// ---- base panel -------------------------------------------------------------------------

TPanelForm0::TPanelForm0(TRegistre* finestra, QWidget* pare)
    : QWidget(pare), Finestra(finestra), consulta_(std::make_unique<TConsulta>(marc().connexio.get())) {
    setObjectName(QStringLiteral("PanelForm0"));
    if (finestra) Element = finestra->ElementFinestra();
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    LlibreRecerca = new QTabWidget(this);
    LlibreRecerca->setObjectName(QStringLiteral("LlibreRecerca"));
    capa->addWidget(LlibreRecerca);
    FullDades = AfegirPagina(QStringLiteral("FullDades"), QString());
    FullTemps = AfegirPagina(QStringLiteral("FullTemps"), QString());
    FullArbre = AfegirPagina(QStringLiteral("FullArbre"), QString());
    FullNotes = AfegirPagina(QStringLiteral("FullNotes"), QString());
    construirControlsBase();
    taulaDates_ = new TTaulaDates(this, FullTemps);
    HoraRecerca = DataHoraLocal();
}

void TPanelForm0::PosarDissenyDades(QWidget* disseny) {
    if (!disseny) return;
    disseny->setParent(FullDades);
    // The cast relies on AfegirPagina, which gives each page a QVBoxLayout. Position 0 puts the
    // design above what the page already holds.
    static_cast<QVBoxLayout*>(FullDades->layout())->insertWidget(0, disseny);
}

QWidget* TPanelForm0::AfegirPagina(const QString& nom, const QString& titol) {
    auto* w = new QWidget(LlibreRecerca);
    w->setObjectName(nom);
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(4, 4, 4, 4);
    LlibreRecerca->addTab(w, titol);
    return w;
}

TPanelForm0::~TPanelForm0() { AturarOmplir(); }

void TPanelForm0::closeEvent(QCloseEvent* e) {
    Tancant = true;
    AturarOmplir();
    QWidget::closeEvent(e);
}

void TPanelForm0::InicialitzarTipusLlista() {
    if (Element) LletraLlista = QString(Element->ModCan);
    else LletraLlista = ValorStrCanModul(TipusLlista);
}

// Finds the key only after PrepararConsulta has filled Camps. Ordering by it keeps the joined rows
// of a record together, which omplirTall and AfegirFila count on.
QStringList TPanelForm0::ColumnesClau() {
    for (const QString& c : consulta_->Param.Camps)
        if (c.startsWith(QLatin1String("R.RegId"))) return {QStringLiteral("R.RegId")};
    return {};
}

bool TPanelForm0::RegistreAdmes(int id) {
    if (!Finestra || !Finestra->RegPermes(id)) return false;
    return CarpetaTriada == 0 || Finestra->FillsCarpeta().contains(id);
}

void TPanelForm0::OmplirColumnesItem(const TResultat& fila) {
    TNouItem item;
    OmplirItem(item, fila);
    AfegirFila(std::move(item));
}

void TPanelForm0::PrepararConsulta() {
    TParamConsulta& p = consulta_->Param;
    p.Camps << QStringLiteral("R.RegId RRegId") << QStringLiteral("R.RegNom RRegNom")
            << QStringLiteral("R.RegPare RRegPare") << QStringLiteral("R.RegGran RRegGran")
            << QStringLiteral("R.RegAnt RRegAnt") << QStringLiteral("R.RegBase RRegBase")
            << QStringLiteral("R.RegNum RRegNum") << QStringLiteral("R.RegStr RRegStr")
            << QStringLiteral("R.RegMod RRegMod") << QStringLiteral("R.RegCre RRegCre")
            << QStringLiteral("R.RegTip RRegTip") << QStringLiteral("R.RegPrf RRegPrf")
            << QStringLiteral("R.RegSuf RRegSuf") << QStringLiteral("R.RegTan RRegTan")
            << QStringLiteral("R.RegUMo RRegUMo");
    // The list type goes first; every other condition is ANDed with it, so
    // an OR among the criteria never reaches past them.
    QStringList condicions{QStringLiteral("R.RegStr = ") + QString::number(TipusLlista)};
    // Conditions set earlier are folded into one with their own letters: [a, b] with "O" becomes
    // "(a) OR (b)". The letters are used up by that, so Connectors is emptied; left there, they
    // would join the new list.
    const QString anteriors = UnirCondicions(p.Condicions, p.Connectors);
    if (!anteriors.isEmpty()) condicions << anteriors;
    condicions << UnirCriteris(criteris_);
    const QString estatTanc = CondicioEstatTanc(CodiEstatTanc);
    if (!estatTanc.isEmpty()) condicions << estatTanc;
    p.Condicions = condicions;
    p.Connectors.clear();
    const auto afegir = [&p](const QString& c) { p.Condicions << c; };
    filtreRestriccio_.reset();
    const QList<int> restriccio = Finestra ? Finestra->Restriccio() : QList<int>{};
    if (!restriccio.isEmpty() && TipusLlista != 30 && TipusLlista != 31 && TipusLlista != 93) {
        // Beyond MaxIdsSentencia ids the statement does not carry the restriction; the rows are
        // read and filtered by this set. It is rebuilt for each statement from the window's
        // current restriction.
        if (restriccio.size() > MaxIdsSentencia)
            filtreRestriccio_ = QSet<int>(restriccio.cbegin(), restriccio.cend());
        else
            afegir(CondicioIds(*consulta_, QStringLiteral("R.RegId"), QStringLiteral("_Rst"), restriccio));
    }
}

// "@O" keeps RegTan 0 and "@T" RegTan 1. A blank code adds no condition, and neither does an
// unknown one, which is also reported.
QString TPanelForm0::CondicioEstatTanc(const QString& codi) {
    if (codi == QLatin1String("@O")) return QStringLiteral("R.RegTan=0");
    if (codi == QLatin1String("@T")) return QStringLiteral("R.RegTan=1");
    if (!codi.trimmed().isEmpty())
        RegistrarError(QStringLiteral("PanelForm0"), QStringLiteral("ComboEstatTanc"), QStringLiteral("CodiAlt"),
                       codi.left(30), QString());
    return {};
}

void TPanelForm0::AfegirCriteri(const QString& condicio, GrupCriteri grup) {
    // A blank condition is dropped together with its group mark; to close a group without a
    // condition there is TancarGrupCriteris.
    if (!condicio.trimmed().isEmpty()) criteris_.push_back({condicio, grup});
}

QString TPanelForm0::UnirCondicions(const QStringList& condicions, const QString& connectors) {
    QString r;
    for (qsizetype i = 0; i < condicions.size(); ++i) {
        // Letter i-1 joins condition i to what precedes it, and a missing letter means AND: [x, y,
        // z] with "O" gives "(x) OR (y) AND (z)", where SQL binds the AND first.
        const QChar lletra = i == 0 ? QLatin1Char('A') : (i - 1 < connectors.size() ? connectors.at(i - 1) : QLatin1Char('A'));
        QString unio;
        if (lletra == u'A' || lletra == u'B') unio = QStringLiteral(" AND ");
        else if (lletra == u'O') unio = QStringLiteral(" OR ");
        else continue;  // a letter that joins nothing leaves its condition out
        if (!r.isEmpty()) r += unio;
        r += QLatin1Char('(') + condicions[i] + QLatin1Char(')');
    }
    return r;
}

// Conditions from an Obre to a Tanca become one OR group: a (Obre), b, c (Tanca), then d give
// "((a) OR (b) OR (c))" and "d". An Obre inside an open group closes that one first, and a group
// still open at the end is closed there.
QStringList TPanelForm0::UnirCriteris(const std::vector<TCriteriCondicio>& criteris) {
    QStringList r;
    QStringList grup;
    bool obert = false;
    const auto tancar = [&] {
        if (!grup.isEmpty())
            r << (grup.size() == 1 ? grup.first() : QLatin1Char('(') + grup.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
        grup.clear();
        obert = false;
    };
    for (const TCriteriCondicio& c : criteris) {
        if (c.condicio.isEmpty()) {
            if (c.grup == GrupCriteri::Tanca) tancar();
            continue;
        }
        if (c.grup == GrupCriteri::Obre) {
            tancar();
            obert = true;
        }
        if (obert) {
            grup << QLatin1Char('(') + c.condicio + QLatin1Char(')');
            if (c.grup == GrupCriteri::Tanca) tancar();
        } else {
            r << c.condicio;
        }
    }
    tancar();
    return r;
}

void TPanelForm0::TancarGrupCriteris() { criteris_.push_back({QString(), GrupCriteri::Tanca}); }

// Splits the ids into IN lists of at most MaxIdsGrup. With groups of two, [5,6,7] and prefix
// "_Rst" give "(R.RegId IN (:_Rst0,:_Rst1)) OR (R.RegId IN (:_Rst2))". The number runs on across
// groups, so names do not repeat; two lists in one statement need different prefixes. No ids give
// an empty text.
QString TPanelForm0::CondicioIds(TConsulta& q, const QString& columna, const QString& prefix, const QList<int>& ids) {
    QStringList grups;
    for (qsizetype i = 0; i < ids.size(); i += MaxIdsGrup) {
        QStringList noms;
        for (qsizetype j = i; j < std::min(ids.size(), i + MaxIdsGrup); ++j) {
            const QString nom = prefix + QString::number(j);
            q.AfegirParametre(nom, QString::number(ids[j]), QLatin1Char('I'));
            noms << QLatin1Char(':') + nom;
        }
        grups << QLatin1Char('(') + columna + QStringLiteral(" IN (") + noms.join(QLatin1Char(',')) + QStringLiteral("))");
    }
    return grups.join(QStringLiteral(" OR "));
}

QString TPanelForm0::OmplirItem(TNouItem& item, const TResultat& fila) {
    item.Id = fila.Enter(QStringLiteral("RRegId"));
    item.Bloc.RegPare = fila.Enter(QStringLiteral("RRegPare"));
    item.Bloc.RegGran = fila.Enter(QStringLiteral("RRegGran"));
    // The row of a record linked in an embedded list carries its link's
    // attribute, which the list shows and hands back with the row.
    item.Bloc.Atribut = Finestra ? Finestra->AtributVincle(item.Id) : 0;
    // Kept for EstilItem, which must therefore run after this method and for the same row.
    anteriorVersio_ = fila.Enter(QStringLiteral("RRegAnt"));
    const QString base = fila.Text(QStringLiteral("RRegBase"));
    const QString numero = fila.Text(QStringLiteral("RRegNum"));
    // Number 12 with base 3 reads "12/3"; with the base empty or 0, just "12".
    const QString text = base.isEmpty() || base == QLatin1String("0") ? numero : numero + u'/' + base;
    ++comptador_;
    item.Textos.clear();
    item.Linia = TObjectesLinia{item.Id, fila.Enter(QStringLiteral("RRegTan"))};
    return text;
}

void TPanelForm0::AfegirFila(TNouItem fila) {
    // A further row of the same record replaces its waiting item, so the item built from the last
    // row stands. That works because a record's rows are adjacent and stay in one slice.
    if (!pendents_.empty() && pendents_.back().Id == fila.Id) pendents_.back() = std::move(fila);
    else pendents_.push_back(std::move(fila));
}

void TPanelForm0::AturarOmplir() {
    // A slice already queued on the timer carries the old number and does nothing when its turn
    // comes. Rows read but not handed over are lost; those in the list stay.
    ++generacio_;
    if (resultatObert_) consulta_->Buidar();
    resultatObert_ = false;
    pendents_.clear();
    refrescats_.clear();
}

// Reads the rest at once. The false keeps each slice from queueing another on the timer.
void TPanelForm0::CompletarOmplir() {
    while (resultatObert_) omplirTall(false);
}

void TPanelForm0::ExecutarRecerca() {
    // The order counts: the old fill ends before its query is reused, the controls' criteria are
    // read before PrepararConsulta merges them, and the key is looked up once the columns exist.
    AturarOmplir();
    PrepararEnllassos();
    consulta_->Buidar();
    consulta_->NovaConsulta();
    criteris_.clear();
    LlegirCriterisControls();
    comptador_ = 0;
    previ_ = -1;
    PrepararConsulta();
    const QStringList claus = ColumnesClau();
    CriteriNotes();
    InicialitzarTipusLlista();
    for (const QString& c : claus) {
        consulta_->Param.Ordre << c;
        consulta_->Param.Direccions += QLatin1Char('A');
    }
    // "No vinculats": the records with an active link are left out as the
    // rows come, in the same pass that fills the list.
    filtreVincles_.reset();
    if (Finestra && Finestra->CBNoVinc && Finestra->CBNoVinc->isChecked()) {
        const QList<int> vinculats = IdsAmbVincles();
        filtreVincles_ = QSet<int>(vinculats.cbegin(), vinculats.cend());
    }
    const bool primeraParella = Finestra && Finestra->EsSeleccioEnllas();
    bool omplint = false;
    if (!primeraParella && !consulta_->Param.Taules.isEmpty()) {
        // A forward cursor reads the rows once; MySQL's would hold the
        // connection until the last row, so it reads a buffered result.
        consulta_->TipusCursor(consulta_->TipusBD() == 5 ? QLatin1Char('F') : QLatin1Char('K'));
        // A read that failed found nothing out: the list keeps the rows it
        // showed (the failure was reported; a lost connection is told).
        if (!consulta_->Executar() || !consulta_->Resultat()) return;
        if (Finestra) Finestra->BuidarArbre();
        resultatObert_ = true;
        omplint = true;
        omplirTall();
    } else if (Finestra) {
        Finestra->BuidarArbre();
    }
    const QList<int> triats = Finestra && Finestra->Mode() == 2 ? Finestra->Preseleccio() : QList<int>{};
    if (!triats.isEmpty() && !consulta_->Param.Taules.isEmpty()) {
        // Every row first; then the records already chosen, which show even
        // when the criteria leave them out, in the same last hand-over.
        retenirFinal_ = true;
        while (resultatObert_) omplirTall();
        retenirFinal_ = false;
        // Same columns, joins and order as the search, with the criteria replaced by the chosen
        // ids. If these exceed MaxIdsSentencia, no condition is set and the rows are filtered by
        // the set instead.
        TConsulta q(marc().connexio.get());
        q.Param = consulta_->Param;
        q.Param.Condicions.clear();
        q.Param.Connectors.clear();
        std::optional<QSet<int>> filtreTriats;
        if (triats.size() > MaxIdsSentencia)
            filtreTriats = QSet<int>(triats.cbegin(), triats.cend());
        else
            q.Param.Condicions << CondicioIds(q, QStringLiteral("R.RegId"), QStringLiteral("_Pre"), triats);
        if (q.Executar() && q.Resultat())
            omplirFiles(*q.Resultat(), [&](int id, bool primera) {
                if (filtreTriats && !filtreTriats->contains(id)) return false;
                if (filtreVincles_ && filtreVincles_->contains(id)) return false;
                // Only a first row is tested against the list. A record already there is refused,
                // and since omplirFiles does not then remember it, its next rows count as first
                // rows and are refused too.
                return !(primera && Finestra->IndexItem(id) >= 0);
            });
        // Makes the block below do the one final hand-over, which retenirFinal_ held back during
        // the slices.
        omplint = false;
    }
    if (!omplint) {
        lliurar(true);
        acabarOmplir();
    }
    // The first search of a two-tree pick shows the chosen records, then the criteria.
    if (primeraParella && Finestra) Finestra->BotoFiltrarClick(nullptr);
    HoraRecerca = DataHoraLocal();
}

void TPanelForm0::omplirTall(bool programarSeguent) {
    TResultat* r = resultatObert_ ? consulta_->Resultat() : nullptr;
    if (!r) {
        resultatObert_ = false;
        lliurar(true);
        return;
    }
    // A slice ends before a new record once it holds its share; the rows of
    // one record (joined details or links) never straddle two slices.
    int n = 0;
    while (!r->Eof()) {
        const int id = r->Enter(QStringLiteral("RRegId"));
        // The row that stops the slice is not consumed. With MidaTall 3 and records 5,5,7,9,9,12,
        // both rows of 9 are taken and 12 opens the next slice. Refused records do not count
        // towards the share.
        if (id != previ_ && n >= MidaTall) break;
        if ((!filtreRestriccio_ || filtreRestriccio_->contains(id)) && (!filtreVincles_ || !filtreVincles_->contains(id)) &&
            !refrescats_.contains(id) && RegistreAdmes(id)) {
            if (id == previ_) {
                LlegirValorsFila(*r);
            } else {
                // What was kept for the previous record goes before the first row is read; later
                // rows of the same record come in without this reset.
                NetejarValorsFila();
                NovesLlistesEnllas();
                LlegirValorsFila(*r);
                ++n;
            }
            OmplirColumnesItem(*r);
            previ_ = id;
        }
        r->Next();
    }
    const bool darrer = r->Eof();
    if (darrer) {
        // The fill is closed and its result freed before the rows go out, so code that runs during
        // the hand-over finds no fill open.
        resultatObert_ = false;
        refrescats_.clear();
        consulta_->Buidar();
    }
    lliurar(darrer);
    if (darrer) {
        if (!retenirFinal_) acabarOmplir();
        return;
    }
    if (retenirFinal_ || !programarSeguent) return;
    // The zero timer lets waiting events run between slices. One of them may destroy the panel or
    // start another search: the QPointer covers the first, the generation number the second.
    const unsigned g = generacio_;
    QPointer<TPanelForm0> jo(this);
    QTimer::singleShot(0, this, [jo, g] {
        if (jo && jo->generacio_ == g && jo->resultatObert_) jo->omplirTall();
    });
}

void TPanelForm0::acabarOmplir() {
    // The column texts go in first; then the rows that fail a link criterion leave, once the
    // window has been handed them all.
    AplicarColumnesArbre();
    CarregarEnllassos();
}

void TPanelForm0::AplicarColumnesArbre() {
    if (!Finestra || !Finestra->Arbre || TextColumnes.isEmpty()) return;
    AplicarTextColumnes(*Finestra->Arbre, TextColumnes);
    ColumnesAplicades();
}

void TPanelForm0::lliurar(bool darrer) {
    std::vector<TNouItem> files = std::move(pendents_);
    pendents_.clear();
    // While retenirFinal_ is set, the last slice goes out as an ordinary one, because the chosen
    // records are still to come.
    if (Finestra) Finestra->RebreFiles(std::move(files), darrer && !retenirFinal_);
}

void TPanelForm0::omplirFiles(TResultat& r, const std::function<bool(int id, bool primera)>& admes) {
    // Local, unlike previ_, so a refresh does not disturb the place of a fill under way.
    int previ = -1;
    for (; !r.Eof(); r.Next()) {
        const int id = r.Enter(QStringLiteral("RRegId"));
        const bool primera = id != previ;
        if (!admes(id, primera)) continue;
        if (primera) {
            NetejarValorsFila();
            NovesLlistesEnllas();
        }
        LlegirValorsFila(r);
        OmplirColumnesItem(r);
        previ = id;
    }
}

// 'D' removes the row of idNou; 'M' reloads it and may put it in the place of idAntic; other
// letters do nothing.
void TPanelForm0::RefrescarItem(int idAntic, int idNou, QChar lletra) {
    if (!Finestra) return;
    // A fill under way goes on; the rows it has still to hand over leave out
    // a record whose row is removed or put in place here.
    const bool omplint = resultatObert_;
    if (lletra == QLatin1Char('D')) {
        if (omplint) refrescats_ << idNou;
        Finestra->EliminarFila(idNou);
        return;
    }
    if (lletra != QLatin1Char('M')) return;
    // The record's statement runs on a query of its own: the fill's result
    // stays open on the panel's query, with its rows still to hand over and
    // its counter, and comes back when the refresh ends, whatever way.
    std::unique_ptr<TConsulta> delFill = std::make_unique<TConsulta>(marc().connexio.get());
    // From here to the end of the method consulta_ is the refresh's query and delFill holds the
    // fill's, so PrepararConsulta and the row methods work unchanged. The guard below swaps them
    // back on each return and on an exception.
    std::swap(delFill, consulta_);
    std::vector<TNouItem> pendentsFill = std::exchange(pendents_, {});
    const int comptadorFill = comptador_;
    const auto restaurar = qScopeGuard([this, &delFill, &pendentsFill, comptadorFill] {
        consulta_->Buidar();
        std::swap(delFill, consulta_);
        pendents_ = std::move(pendentsFill);
        comptador_ = comptadorFill;
    });
    // The fill took its link criteria at its start: they stay as they are.
    if (!omplint) PrepararEnllassos();
    comptador_ = 0;
    // Comes before PrepararConsulta, which reads the window's restriction and builds its condition
    // or filter from it.
    Finestra->CanviarIdRestriccio(idAntic, idNou);
    // The criteria from the controls are left out, so a record that no longer meets them is still
    // refreshed; the list type, the RegTan state and the restriction go on applying.
    criteris_.clear();
    PrepararConsulta();
    consulta_->Param.Condicions << QStringLiteral("R.RegId=") + QString::number(idNou);
    if (consulta_->Param.Taules.isEmpty()) return;
    // The current version of the old record takes the old item's place.
    const bool reemplacar = idNou == RegistreVigent(idAntic, TipusLlista) && Finestra->IndexItem(idAntic) >= 0;
    consulta_->TipusCursor(QLatin1Char('F'));
    if (!consulta_->Executar() || !consulta_->Resultat()) return;
    TResultat* r = consulta_->Resultat();
    // The fill of a search, the admission test aside: each record's values
    // start afresh, and while its rows are read the item it replaces counts
    // as gone.
    idSubstituit_ = reemplacar ? idAntic : 0;
    const auto substituitRestaurat = qScopeGuard([this] { idSubstituit_ = 0; });
    omplirFiles(*r, [this](int id, bool) { return !filtreRestriccio_ || filtreRestriccio_->contains(id); });
    std::vector<TNouItem> files = std::exchange(pendents_, {});
    // Only the new record's own item may take the old one's place or join the list.
    if (files.empty() || files.back().Id != idNou) return;
    // Marked only now that a row was obtained: after a failed read the running fill can still
    // bring the record.
    if (omplint) refrescats_ << idAntic << idNou;
    Finestra->RefrescarFila(reemplacar ? idAntic : 0, std::move(files.back()));
}

QList<int> TPanelForm0::IdsAmbVincles() {
    QList<int> ids;
    // A link counts from either end: the record as XnoOri, then as XnoDst. "I0011" joins RegId,
    // column 0 of reg, to the xno column named by costat. Results [4,9] and [9,2] come out as
    // [2,4,9].
    for (const QString& costat : {QStringLiteral("XnoOri"), QStringLiteral("XnoDst")}) {
        TConsulta q(marc().connexio.get());
        q.Param.Camps << QStringLiteral("RegId");
        q.Param.Taules << QStringLiteral("reg") << QStringLiteral("xno");
        q.Param.CampsUnio << QStringLiteral("RegId") << costat;
        q.Param.Unions << QStringLiteral("I0011");
        q.Param.Condicions << QStringLiteral("RegStr=") + QString::number(TipusLlista) << QStringLiteral("XnoEst=0");
        if (!q.Executar() || !q.Resultat()) break;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) ids << r->Enter(QStringLiteral("RegId"));
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// ---- item helpers of the entity panels ---------------------------------------------------

bool TPanelForm0::ExisteixItem(int id) const {
    // The item a refresh rebuilds counts as gone until its new row is in.
    if (Finestra && (id != idSubstituit_ || id == 0) && Finestra->IndexItem(id) >= 0) return true;
    // The last waiting row is the record whose next row is being read.
    for (std::size_t i = 0; i + 1 < pendents_.size(); ++i)
        if (pendents_[i].Id == id) return true;
    return false;
}

void TPanelForm0::EstilItem(TNouItem& item) const {
    // Lists that keep earlier versions show a record that has one in red
    // (its cells of the columns flagged ColEsm; the tree draws them).
    if (LletraLlista == QLatin1String("H") && anteriorVersio_ != 0) item.Estil |= EstilFila::VersioAnterior;
    else item.Estil &= quint8(~EstilFila::VersioAnterior);
}

QString TPanelForm0::CercarElementCombo(QComboBox* combo, const QString& valor) {
    if (!combo || valor.trimmed().isEmpty()) return {};
    const int llista = LlistaDeTag(TagControl(combo));
    if (llista <= 0) return {};
    const QString lletra = TextDefinicioLlista(llista, "LisVal").trimmed().toUpper();
    if (lletra != QLatin1String("A") && lletra != QLatin1String("I") && lletra != QLatin1String("T")) return {};
    const int comIdt = valor.trimmed().toInt();
    for (int i = 0; i < combo->count(); ++i) {
        // Caught item by item: one whose data fails is reported, and the search goes on with the
        // next.
        try {
            const QVariant o = combo->itemData(i, RolsControl::Objecte);
            if (o.metaType() != QMetaType::fromType<TComboElem>()) continue;
            const TComboElem e = o.value<TComboElem>();
            if ((lletra == u'A' && e.alternatiu == valor) || (lletra == u'I' && e.id == comIdt) ||
                (lletra == u'T' && e.nom == valor))
                return combo->itemText(i);
        } catch (const std::exception& ex) {
            RegistrarError(QString::fromLatin1(metaObject()->className()),
                           QStringLiteral("ElementCombo ") + combo->objectName(), QStringLiteral("L00001"),
                           QString::fromUtf8(ex.what()), QString());
        }
    }
    // Only a positive id can be looked up outside the combo; another value not among its items
    // gives an empty result.
    if (lletra != u'I' || comIdt <= 0) return {};
    const std::optional<TComboElem> e = elementDeLlista(llista, comIdt);
    if (!e) return {};
    // The item joins the list without becoming the chosen one.
    const int triat = combo->currentIndex();
    // Signals are blocked because a first item added to an empty combo becomes the current one in
    // Qt; putting triat back, -1 included, undoes that without a listener taking it for a choice.
    const bool bloquejat = combo->blockSignals(true);
    combo->addItem(e->nom, QVariant());
    combo->setItemData(combo->count() - 1, QVariant::fromValue(*e), RolsControl::Objecte);
    combo->setCurrentIndex(triat);
    combo->blockSignals(bloquejat);
    return e->nom;
}

QString TPanelForm0::TextAdreca(QComboBox* comboProvincia, const TResultat& fila, QChar mode, QString* provincia) {
    const auto t = [&fila](const char* c) { return fila.Text(QLatin1String(c)); };
    QString r;
    if (fila.Enter(QStringLiteral("LocAdrMun")) == 1) {
        r = t("LocAdrTxt");
        // The pair goes first, or each "\r\n" would leave two spaces.
        r.replace(QLatin1String("\r\n"), QLatin1String(" "));
        r.replace(QLatin1Char('\n'), QLatin1Char(' '));
        r.replace(QLatin1Char('\r'), QLatin1Char(' '));
    } else {
        // After "C Major", LocAdrNum1 12, LocAdrNum2 14, LocAdrPis 2 and LocAdrPor 1 give "C Major
        // 12-14, 2-1". From LocAdrNum2 on, an empty part brings no separator, and LocKm "0" counts
        // as empty.
        r = (t("LocAdrTip") + u' ' + t("LocAdrNom") + u' ' + t("LocAdrNum1")).trimmed();
        if (!t("LocAdrNum2").isEmpty()) r += u'-' + t("LocAdrNum2");
        const QString km = t("LocKm").trimmed();
        if (!km.isEmpty() && km != QLatin1String("0")) r += QStringLiteral(", Km ") + t("LocKm");
        if (!t("LocAdrEsc").isEmpty()) r += QStringLiteral(", Esc. ") + t("LocAdrEsc");
        if (!t("LocAdrPis").isEmpty()) r += QStringLiteral(", ") + t("LocAdrPis");
        if (!t("LocAdrPor").isEmpty()) r += u'-' + t("LocAdrPor");
        if (t("LocCru").toUpper() == QLatin1String("S"))
            r = TextLiteral(90564) + u' ' + r + QStringLiteral(" - ") + t("LocAdrTip2") + u' ' + t("LocAdrNom2");
    }
    // LocAdrZona goes with modes A and B, LocAdrPob and LocAdrCod with A alone.
    if ((mode == u'A' || mode == u'B') && !t("LocAdrZona").isEmpty())
        r += QStringLiteral(" (") + t("LocAdrZona") + QStringLiteral(") ");
    if (mode == u'A') {
        if (!t("LocAdrPob").isEmpty()) r += QStringLiteral(", ") + t("LocAdrPob");
        if (!t("LocAdrCod").isEmpty()) r += u' ' + t("LocAdrCod");
    }
    // When given, provincia is overwritten in either case: without a combo, or without a matching
    // element, it is emptied.
    if (provincia) *provincia = comboProvincia ? CercarElementCombo(comboProvincia, t("LocAdrProv")) : QString();
    return r;
}

int TPanelForm0::SeccioColumna(const QString& columna) const {
    const int s = Finestra && Finestra->Arbre ? SeccioDeColumna(*Finestra->Arbre, columna) : -1;
    // Section 1 answers 999, section 2 gives 1, section 3 gives 2, and a column not shown, or
    // section 0, gives -1. PosarTextColumna and cellesDe turn 999 into 0, the first place in
    // Textos.
    return s < 0 ? -1 : s == 1 ? 999 : s - 1;
}

void TPanelForm0::PosarTextColumna(TNouItem& item, const QString& columna, const QString& text) const {
    int i = SeccioColumna(columna);
    if (i < 0) return;
    if (i == 999) i = 0;
    while (item.Textos.size() <= i) item.Textos << QString();
    item.Textos[i] = text;
}

// ---- plain panel ------------------------------------------------------------------------

void TRecercaReg::PrepararConsulta() {
    // The base adds no table, and ExecutarRecerca runs no statement without one; the alias R is
    // the one its columns and conditions use.
    TPanelForm0::PrepararConsulta();
    Consulta().Param.Taules << QStringLiteral("reg");
    Consulta().Param.Alies << QStringLiteral("R");
    // A new statement (a search, a record's refresh): the cells are worked
    // out again at its first row.
    celles_.reset();
}

std::vector<TRecercaReg::TCellaReg> TRecercaReg::cellesDe(const TResultat& fila) const {
    std::vector<TCellaReg> r;
    const TArbreLlista& arbre = *Finestra->Arbre;
    for (int s = 1; s < arbre.NombreSeccions(); ++s) {
        const QString col = arbre.Columna(s)->ColCam;
        if (col.isEmpty()) continue;
        TCellaReg c;
        // Follows the aliases given in PrepararConsulta: column RegNom is read as RRegNom.
        c.camp = QLatin1Char('R') + col;
        if (col.compare(QLatin1String("RegNum"), Qt::CaseInsensitive) == 0)
            c.tipus = TCellaReg::Numero;
        else if (col.compare(QLatin1String("RegCre"), Qt::CaseInsensitive) == 0 ||
                 col.compare(QLatin1String("RegMod"), Qt::CaseInsensitive) == 0)
            c.tipus = TCellaReg::DataHora;
        else if (fila.Posicio(c.camp) >= 0)
            c.tipus = TCellaReg::Text;
        else
            continue;
        // The cell of the first section that shows the column.
        c.index = SeccioColumna(col);
        if (c.index < 0) continue;
        if (c.index == 999) c.index = 0;
        r.push_back(std::move(c));
    }
    return r;
}

void TRecercaReg::OmplirColumnesItem(const TResultat& fila) {
    TNouItem item;
    const QString numero = OmplirItem(item, fila);
    // Each of the module's columns that names a column of "reg" shows the
    // record's value: the number as "number/base", dates as date and time.
    if (Finestra && Finestra->Arbre) {
        // Worked out once for each statement, at a row, since the result has to show which columns
        // it holds.
        if (!celles_) celles_ = cellesDe(fila);
        for (const TCellaReg& c : *celles_) {
            while (item.Textos.size() <= c.index) item.Textos << QString();
            item.Textos[c.index] = c.tipus == TCellaReg::Numero     ? numero
                                   : c.tipus == TCellaReg::DataHora ? TextDataHoraLlista(fila.DataHora(c.camp))
                                                                    : fila.Text(c.camp);
        }
    }
    // AfegirFila moves the item away, so texts and style have to be complete before it.
    EstilItem(item);
    AfegirFila(std::move(item));
}
