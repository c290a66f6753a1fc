/*
 * Edits one shift: its name, abbreviation, colour and classes, and its work and rest times as
 * numbered pairs of hour pickers. The pickers are found by object name, so their names are the
 * list of pairs that the arithmetic, the state and the save read. A load resets the page and fills
 * the row's fields, and the links then fill the pairs; a copy keeps what is shown. A save writes
 * the intervals first, then the record, then a one-day rotation that needs the record's id. The
 * roster model is touched after the change is confirmed, and a rollback restores the interval
 * links.
 */
#include "pages/RegTorn01.h"

#include "pages/NomLiteral.h"

#include "common/Consulta.h"
#include "common/ConnexioBD.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/DesferEdicio.h"
#include "controls/EsborrarDates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "common/RegistreErrors.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/TextConsulta.h"
#include "data/ValorsTaula.h"
#include "data/VinclesRelacio.h"
#include "records/DetallRegistre.h"
#include "records/OmplirCamps.h"
#include "records/OrdreVincles.h"
#include "records/RegExt.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"
#include "roster/ServeiRegistres.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

#include "ui_RegTorn01.h"

namespace {

// The most pairs a list may hold; AfegirSlot refuses to go beyond it and PosarEstatPropi clamps a
// stored state to it.
constexpr int MaxParells = 8;
// Vertical distance in pixels from one pair of pickers to the next; the box height and the place
// of the add and remove buttons follow from it.
constexpr int PasParell = 24;
constexpr int MinutsDia = 1440;
// Link types kept behind CheckAvan: when the record has a link of one of them,
// OmplirControlsPropis opens the advanced panels so that it is not hidden from the user.
constexpr int VinclesAvancats[] = {1101, 1103, 1104};
constexpr int LlistaUnitats = 15000;
constexpr int LlistaPrimerDia = 2011000;
constexpr int IdfClasseTotal = 3;

// Minute of the day, from 0 to 1439. The date and the seconds are dropped, so comparisons made
// through it work to the minute.
int minutsDia(TDateTime hora) {
    const QTime t = aQTime(hora);
    return t.hour() * 60 + t.minute();
}

// The date is day zero of TDateTime, so the value is a bare time. The hour wraps at 24: 1440
// minutes give 00:00 again.
TDateTime horaDeMinuts(int minuts) {
    return DataHora(QDate(1899, 12, 30), QTime((minuts / 60) % 24, minuts % 60));
}

// Start and end of a pair in minutes, the end moved to the next day when it
// is not after the start.
QPair<int, int> extrems(const TParellHorari& p) {
    // With 22:00 to 06:00, a is 1320 and b goes from 360 to 1800, so b - a is the true 480
    // minutes. Equal times other than midnight give a full 1440 minutes.
    const int a = minutsDia(p.inici);
    int b = minutsDia(p.fi);
    if (b <= a) b += MinutsDia;
    return {a, b};
}

// First part of the pickers' object names and of their buttons' names; Selector adds the pair
// number and the end to it.
QString prefix(bool treball) { return treball ? QStringLiteral("Hora") : QStringLiteral("Desc"); }

// Text that is not a whole number counts as 0, which the callers treat as "no value".
int enter(const QString& text) { return text.trimmed().toInt(); }

// Null while there is no roster model; DesarRegistre then makes a service of its own for the save.
TServeiRegistres* serveiModel() {
    TGrups* g = marc().grups;
    return g ? g->Servei() : nullptr;
}

}  // namespace

// Midnight to midnight means an unused pair, not 24 hours: the sums, the checks and the save skip
// it. A whole-day shift is expressed by RBHorTot instead.
bool TParellHorari::Buit() const { return minutsDia(inici) == 0 && minutsDia(fi) == 0; }

// Compares by minute of the day, so two pairs that differ in date or seconds alone are equal.
bool TParellHorari::operator==(const TParellHorari& altre) const {
    return minutsDia(inici) == minutsDia(altre.inici) && minutsDia(fi) == minutsDia(altre.fi);
}

// ---- arithmetic ------------------------------------------------------------------

double TRegTorn01::TotalHores(const QList<TParellHorari>& parells, bool ambBuits) {
    // Counts in whole minutes and divides once at the end, so no rounding builds up. For
    // 08:00-12:00 and 14:00-18:00 the result is 8, or 10 with ambBuits, which adds the two hours
    // between the pairs and so gives the span from first start to last end.
    int total = 0;
    bool primer = true;
    int finalAnterior = 0;
    for (const TParellHorari& p : parells) {
        if (p.Buit()) continue;
        const auto [a, b] = extrems(p);
        total += b - a;
        if (ambBuits && !primer) {
            // The previous end may lie past 1440, so it is brought back to clock time first: after
            // 22:00-02:00 (end 1560, clock 120) a pair starting at 03:00 leaves a gap of 60. A
            // start not after the previous end is taken as the next day's. Thus 08:00-12:00
            // followed by 10:00-14:00 gets a gap of 1320 and a span of 30 hours, which
            // ComprovarHorari refuses.
            int buit = a - finalAnterior % MinutsDia;
            if (buit <= 0) buit += MinutsDia;
            total += buit;
        }
        // Updated for non-empty pairs alone, so an empty pair in the middle does not break the gap
        // between its neighbours.
        finalAnterior = b;
        primer = false;
    }
    return total / 60.0;
}

// Splits hours into texts of at least two digits. Whole days are taken off before the split and
// put back into the hours: 32.5 gives d = 1, x = 8.5 and so "32" and "30".
QPair<QString, QString> TRegTorn01::HoresMinuts(double v) {
    const double d = std::trunc(v / 24);
    const double x = v - 24 * d;
    // The small addition keeps a sum such as 7.9999999 from being cut to 7 hours; the minutes are
    // then rounded from what is left, here to 00.
    const int h = int(std::trunc(x + 0.00001));
    int m = int(std::lround((x - h) * 60));
    return {QString::asprintf("%.2d", h + int(24 * d)), QString::asprintf("%.2d", m)};
}

// Returns the number of the literal to show, or 0 when the times pass. The work pairs are judged
// first, so their error hides one in the rest pairs. Empty pairs are ignored.
int TRegTorn01::ComprovarHorari(const QList<TParellHorari>& treball, const QList<TParellHorari>& descans) {
    const double spanTreball = TotalHores(treball, true);
    // A span of 0 means that no work pair is filled in; rest pairs by themselves are not enough.
    if (spanTreball <= 0) return 29871;
    if (spanTreball > 24) return 29872;
    const double spanDescans = TotalHores(descans, true);
    if (spanDescans > 24) return 29872;
    // A rest has to fit inside a single work pair. With work 08:00-12:00 and 14:00-18:00, a rest
    // 11:00-15:00 (660 to 900) ends after 720 and starts before 840, so neither pair holds it and
    // 29900 is returned.
    if (spanDescans > 0)
        for (const TParellHorari& d : descans) {
            if (d.Buit()) continue;
            const auto [di, df] = extrems(d);
            bool dins = false;
            for (const TParellHorari& t : treball) {
                if (t.Buit()) continue;
                const auto [ti, tf] = extrems(t);
                if (di >= ti && df <= tf) dins = true;
            }
            if (!dins) return 29900;
        }
    return 0;
}

// The unsigned cast keeps a negative int from being written with a minus sign. The digits are
// lower case and not padded: 255 gives "$ff".
QString TRegTorn01::TextColor(int color) { return QStringLiteral("$") + QString::number(quint32(color), 16); }

// Inverse of TextColor that also takes plain decimal text. It parses in 64 bits so that values up
// to $FFFFFFFF fit; blank, malformed, negative or larger text gives 0.
int TRegTorn01::ValorColor(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 v = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
    return ok && v >= 0 && v <= 0xFFFFFFFFLL ? int(quint32(v)) : 0;
}

// ---- creation ----------------------------------------------------------------------

TRegTorn01::TRegTorn01(QWidget* pare) : TReg(pare) {
    // The design is built on a widget without a parent, its handlers are attached by object name,
    // and InstallarDisseny then takes it into the page. Names that the design lacks are passed
    // over.
    auto* disseny = new QWidget;
    Ui::RegTorn01 ui;
    ui.setupUi(disseny);
    for (auto* s : disseny->findChildren<TSelectorDataHora*>()) {
        s->setTipus(TSelectorDataHora::Tipus::Hora);
        s->setFormat(QStringLiteral("HH:mm"));
        // A slot may end at midnight: 24:00 typed is its end.
        s->setFinalDelDia(s->objectName().endsWith(QLatin1String("Fin")));
        s->Events.alSortir = [this](QWidget*) { CalcularHores(); };
    }
    // Qt emits clicked for a user's click but not for setChecked, so the load code can set the
    // boxes and radios without running these handlers; it has to update the dependent controls
    // itself.
    auto clic = [disseny](const char* nom, const std::function<void()>& f) {
        if (auto* b = disseny->findChild<QAbstractButton*>(QLatin1String(nom)))
            QObject::connect(b, &QAbstractButton::clicked, b, [f] { f(); });
    };
    clic("CheckAvan", [this] { CheckAvanClick(); });
    for (const char* rb : {"RBHorTot", "RBHorCon", "RBHorPar"}) clic(rb, [this] { RBHorTotClick(); });
    for (const char* rb : {"RBTot", "RBTre", "RBAlt"}) clic(rb, [this] { RBTotClick(); });
    clic("BotoHoraMes", [this] { AfegirSlot(true); });
    clic("BotoDescMes", [this] { AfegirSlot(false); });
    clic("BotoHoraTreu", [this] { TreureSlot(true); });
    clic("BotoDescTreu", [this] { TreureSlot(false); });
    clic("BotoColor", [this] { BotoColorClick(); });
    clic("CheckInact", [this] { ActualitzarEstat(); });
    clic("BotoLit", [this] { BotoLitClick(); });
    clic("BotoClaHor", [this] { BotoClaHorClick(); });
    // textChanged fires for text set by code too, which is why EditNomChange needs the omplintNom_
    // flag.
    if (auto* e = disseny->findChild<TEdit*>(QStringLiteral("EditNom")))
        QObject::connect(e, &QLineEdit::textChanged, e, [this] { EditNomChange(); });
    if (auto* e = disseny->findChild<TEdit*>(QStringLiteral("EditLit"))) e->Events.alSortir = [this](QWidget*) { EditLitExit(); };
    if (auto* e = disseny->findChild<TEdit*>(QStringLiteral("EditUni"))) e->Events.alSortir = [this](QWidget*) { ActualitzarEstat(); };
    if (auto* c = disseny->findChild<TCheckListEdit*>(QStringLiteral("CLEClaHor"))) c->Events.alSortir = [this](QWidget*) { CLEClaHorExit(); };
    InstallarDisseny(disseny);
}

TRegTorn01::~TRegTorn01() = default;

void TRegTorn01::FormCreate() {
    TReg::FormCreate();
    // Sets the caption of a label or, failing that, of a button with the given name; a name that
    // is neither is ignored.
    auto etiqueta = [this](const char* nom, const QString& text) {
        if (auto* w = findChild<QLabel*>(QLatin1String(nom))) w->setText(text);
        else if (auto* b = findChild<QAbstractButton*>(QLatin1String(nom))) b->setText(text);
    };
    auto lit = [](int n) { return TextLiteral(n); };
    if (auto* w = findChild<QWidget*>(QStringLiteral("CheckInact"))) w->hide();
    if (auto* w = findChild<QWidget*>(QStringLiteral("PanelClaTorn"))) w->hide();
    setWindowTitle(lit(90127));
    static const QList<QPair<const char*, int>> etiquetes = {
        {"EtiqNom", 7001},       {"EtiqHorDes", 54631}, {"EtiqHorCom", 90204}, {"EtiqMinCom", 90205},
        {"EtiqHoraris", 42154},  {"EtiqDis", 29911},    {"RBTot", 29902},      {"RBAlt", 29903},
        {"CheckAvan", 29910},    {"EtiqTipHor", 30290}, {"RBHorCon", 30291},   {"RBHorPar", 30292},
        {"RBHorTot", 29898},     {"EtiqHorIni", 50564}, {"EtiqDesIni", 50564}, {"EtiqHorFin", 55154},
        {"EtiqDesFin", 55154}};
    for (const auto& [nom, literal] : etiquetes) etiqueta(nom, lit(literal));
    // The caption is put together from two literals, the second in brackets, so it can't go in the
    // table above.
    etiqueta("RBTre", lit(29902) + QStringLiteral(" (") + lit(29904) + QLatin1Char(')'));
    if (auto* e = findChild<TEdit*>(QStringLiteral("EditAlt"))) e->setMaxLength(10);
    if (auto* c = findChild<QCheckBox*>(QStringLiteral("CheckInact"))) c->setText(TextLiteral(530002));
    if (auto* c = findChild<QCheckBox*>(QStringLiteral("CheckNoCal"))) c->setText(TextLiteral(530021));
    if (auto* e = findChild<TEdit*>(QStringLiteral("EditNom"))) e->setMaxLength(LongitudNom);
    if (auto* w = findChild<QWidget*>(QStringLiteral("EditColor"))) w->hide();
    if (auto* w = findChild<QWidget*>(QStringLiteral("PanelDisseny"))) w->hide();
    if (auto* s = findChild<TSpinEdit*>(QStringLiteral("SpinPri"))) s->setRange(0, 100);
    if (auto* s = findChild<TSpinEdit*>(QStringLiteral("SpinTorOrd"))) s->setRange(0, 999);
    // The list is emptied before it is filled, so that creating the page again does not double the
    // classes. It has to hold its entries before MarcarIdsCheckList can tick them.
    if (auto* c = findChild<TCheckListEdit*>(QStringLiteral("CLEClaHor"))) {
        c->buidar();
        for (const TNomId& e : LlistaNomsIds(QStringLiteral("dettcl"), QStringLiteral("TclNom"), QStringLiteral("TclId"), nullptr,
                                             {}, QStringLiteral("TclLit")))
            c->afegir(e.nom, e.id);
    }
    // The design has two work pairs and one rest pair; the buttons' Tag starts at that count and
    // moureBotons keeps it current. The pickers start at 00:00, which marks the pair as empty.
    for (bool treball : {true, false}) {
        const int n = treball ? 2 : 1;
        for (const QString& nom : {QStringLiteral("Mes"), QStringLiteral("Treu")})
            if (auto* b = findChild<TBitBtn*>(QStringLiteral("Boto") + prefix(treball) + nom)) b->Tag = n;
        for (int i = 1; i <= n; ++i)
            for (bool inici : {true, false})
                if (TSelectorDataHora* s = Selector(treball, i, inici)) s->setValor(horaDeMinuts(0));
    }
    // A slot's pickers are a pair of times, never blank: no erase buttons.
    for (auto* s : findChildren<TSelectorDataHora*>())
        if (QWidget* panell = PanellEsborrarData(s)) {
            // Hidden and also shrunk to nothing, so that the panel takes up no room beside the
            // picker.
            panell->hide();
            panell->setFixedSize(0, 0);
        }
    // These are plain pointers to the widgets that CheckAvan shows or hides; clearing first keeps
    // a second creation from listing them twice.
    avancats_.clear();
    for (const char* nom : {"PanelAvan", "PanelDescans", "EtiqHorDes"})
        if (auto* w = findChild<QWidget*>(QLatin1String(nom))) avancats_ << w;
}

// The pointers in avancats_ are dropped on closing, so that mostrarAvancats can't reach widgets of
// a closed form.
void TRegTorn01::FormClose() {
    TReg::FormClose();
    avancats_.clear();
}

// ---- the slot lists --------------------------------------------------------------------

TSelectorDataHora* TRegTorn01::Selector(bool treball, int n, bool inici) const {
    // Builds names such as "Hora2Fin" or "Desc1Ini" and looks them up; null when there is no such
    // pair. Any picker added at run time has to follow the same naming or the page won't see it.
    return findChild<TSelectorDataHora*>(prefix(treball) + QString::number(n) +
                                         (inici ? QStringLiteral("Ini") : QStringLiteral("Fin")));
}

// Counts up from 1 to the first number that lacks a picker. This needs the numbers to run without
// holes, which holds because pairs are added and removed at the end of the list.
int TRegTorn01::NombreParells(bool treball) const {
    int n = 0;
    while (Selector(treball, n + 1, true) && Selector(treball, n + 1, false)) ++n;
    return n;
}

// Returns the pairs in number order, empty and hidden ones included; callers that want the work
// pairs in force use ParellsTreball.
QList<TParellHorari> TRegTorn01::Parells(bool treball) const {
    QList<TParellHorari> r;
    for (int n = 1;; ++n) {
        TSelectorDataHora* a = Selector(treball, n, true);
        TSelectorDataHora* b = Selector(treball, n, false);
        if (!a || !b) break;
        r.append({HoraDe(a->valor()), HoraDe(b->valor())});
    }
    return r;
}

// With RBHorCon checked just the first pair counts. The others stay in their hidden pickers, so
// switching back to RBHorPar brings them back. The whole-day case is not treated here: callers
// test RBHorTot themselves.
QList<TParellHorari> TRegTorn01::ParellsTreball() const {
    QList<TParellHorari> r = Parells(true);
    auto* con = findChild<QRadioButton*>(QStringLiteral("RBHorCon"));
    if (con && con->isChecked() && r.size() > 1) r = r.mid(0, 1);
    return r;
}

// Puts the add and remove buttons beside the last pair and sizes the box to the list: with three
// pairs the buttons stand at y 48 and the box is 76 high. It has to run after each change in the
// number of pairs.
void TRegTorn01::moureBotons(bool treball) {
    const int n = NombreParells(treball);
    const QString p = treball ? QStringLiteral("BotoHora") : QStringLiteral("BotoDesc");
    for (const QString& nom : {p + QStringLiteral("Mes"), p + QStringLiteral("Treu")})
        if (auto* b = findChild<TBitBtn*>(nom)) {
            b->move(b->x(), (n - 1) * PasParell);
            b->Tag = n;
        }
    if (QWidget* primer = Selector(treball, 1, true))
        if (QWidget* caixa = primer->parentWidget()) {
            // The minimum height is set as well as the size, so that a layout or scroll area can't
            // squeeze the lower pairs out of view.
            caixa->setMinimumHeight(n * PasParell + 4);
            caixa->resize(caixa->width(), n * PasParell + 4);
        }
}

// Appends a pair below the last one, with both pickers set to an hour after the last end. Without
// a previous end picker there is no box to put it in and nothing happens.
void TRegTorn01::AfegirSlot(bool treball) {
    const int n = NombreParells(treball);
    if (n >= MaxParells) return;
    TSelectorDataHora* anterior = Selector(treball, n, false);
    QWidget* caixa = anterior ? anterior->parentWidget() : nullptr;
    if (!caixa) return;
    // Wraps past midnight: after an end at 23:30 (1410) the new time is 1470 modulo 1440, that is
    // 00:30.
    const TDateTime hora = horaDeMinuts(anterior ? (minutsDia(anterior->valor()) + 60) % MinutsDia : 60);
    for (bool inici : {true, false}) {
        auto* s = new TDateTimePicker(TSelectorDataHora::Tipus::Hora, caixa);
        s->setObjectName(prefix(treball) + QString::number(n + 1) + (inici ? QStringLiteral("Ini") : QStringLiteral("Fin")));
        s->setGeometry(inici ? 0 : 72, n * PasParell, 57, 21);
        s->setFormat(QStringLiteral("HH:mm"));
        // Just the end picker accepts 24:00, as the constructor does for the pickers of the
        // design.
        s->setFinalDelDia(!inici);
        s->setValor(hora);
        // Pickers made here missed the constructor's loop, so the recalculation on leaving has to
        // be attached again.
        s->Events.alSortir = [this](QWidget*) { CalcularHores(); };
        // Takes over the state of its neighbour, so a pair added while the page is filled for
        // viewing is not left editable.
        s->setEnabled(anterior->isEnabled());
        s->show();
        // Registers the picker among the page's components, as the pickers of the design are.
        AfegirComponent(s);
    }
    // The box has to grow before the scroll below, or the new pair would lie outside the area that
    // can be scrolled to.
    moureBotons(treball);
    // In a QScrollArea the content's parent is the viewport and the viewport's parent is the area,
    // hence the two steps up.
    if (auto* sa = qobject_cast<QScrollArea*>(caixa->parentWidget() ? caixa->parentWidget()->parentWidget() : nullptr))
        sa->ensureWidgetVisible(Selector(treball, n + 1, true));
    CalcularHores();
}

// Removes the last pair but leaves the design's own two work pairs or one rest pair. The pickers
// are deleted at once and not later: loops that call this until NombreParells has dropped would
// not end if the old names could still be found.
void TRegTorn01::TreureSlot(bool treball) {
    const int n = NombreParells(treball);
    if (n <= (treball ? 2 : 1)) return;
    // Each picker's place in the component order empties itself; later
    // component indices stay as they are.
    for (bool inici : {true, false}) delete Selector(treball, n, inici);
    moureBotons(treball);
    CalcularHores();
}

// Fills the hours and minutes fields from the pairs. Gaps between pairs don't count, and rests are
// taken off just with RBTre: work 08:00-16:00 with a rest 12:00-12:30 gives 8 - 0.5 = 7.5, shown
// as 07 and 30.
void TRegTorn01::CalcularHores() {
    auto* hores = findChild<TEdit*>(QStringLiteral("EditNumHor"));
    auto* minuts = findChild<TEdit*>(QStringLiteral("EditNumMin"));
    if (!hores || !minuts) return;
    auto marcat = [this](const char* nom) {
        auto* b = findChild<QAbstractButton*>(QLatin1String(nom));
        return b && b->isChecked();
    };
    // With RBAlt the hours are typed by hand, so they must not be overwritten.
    if (marcat("RBAlt")) return;
    if (marcat("RBHorTot")) {
        hores->setText(QStringLiteral("24"));
        minuts->setText(QStringLiteral("00"));
        return;
    }
    hores->setText(QStringLiteral("00"));
    minuts->setText(QStringLiteral("00"));
    double v = TotalHores(ParellsTreball(), false);
    if (marcat("RBTre")) v -= TotalHores(Parells(false), false);
    const auto [h, m] = HoresMinuts(v);
    hores->setText(h);
    minuts->setText(m);
}

int TRegTorn01::ComprovarHorari() const { return ComprovarHorari(ParellsTreball(), Parells(false)); }

// Fills a list's pickers from the interval records linked by the given type and returns how many
// links had a readable start and end. Extra pairs go first, since they belong to what was shown
// before; a record not yet saved has nothing to read and gives 0.
int TRegTorn01::SlotsDeVincles(bool treball, int tipusVincle) {
    while (NombreParells(treball) > (treball ? 2 : 1)) TreureSlot(treball);
    if (!Element || Element->RegId <= 0) return 0;
    DefRelacio* r = DescriptorVincle(tipusVincle);
    if (!r) return 0;
    std::vector<const DefVincle*> entrades;
    for (const auto& v : r->Vincles) entrades.push_back(v.get());
    // Sorts pointers and leaves the relation's own list as it is; the stable sort keeps that
    // list's order for links that compare equal.
    std::stable_sort(entrades.begin(), entrades.end(),
                     [](const DefVincle* a, const DefVincle* b) { return CompararOrdreVincles(a, b) < 0; });
    int i = 0;
    for (const DefVincle* v : entrades) {
        QStringList fila;
        ValorsFila(v->Altre, QStringLiteral("dethor"), QStringLiteral("HorId"), fila, false);
        const std::optional<TDateTime> ini = LlegirDataHora(ValorDeLlista(fila, QStringLiteral("HorIni")));
        const std::optional<TDateTime> fi = LlegirDataHora(ValorDeLlista(fila, QStringLiteral("HorFin")));
        // A row without both times is skipped before i grows, so it leaves no blank pair in the
        // list.
        if (!ini || !fi) continue;
        ++i;
        // The design's pairs are used first and further ones are added as needed. At MaxParells
        // AfegirSlot adds nothing, the lookups below give null and the loop stops.
        if (!Selector(treball, i, true)) AfegirSlot(treball);
        TSelectorDataHora* a = Selector(treball, i, true);
        TSelectorDataHora* b = Selector(treball, i, false);
        if (!a || !b) break;
        a->setValor(HoraDe(*ini));
        b->setValor(HoraDe(*fi));
        // The pickers remember the id of their interval record; 0 stands for none, as reiniciar
        // and PrepararCopia set it.
        a->Tag = b->Tag = v->Altre;
    }
    return i;
}

// ---- handlers --------------------------------------------------------------------------

void TRegTorn01::mostrarAvancats(bool visibles) {
    for (QWidget* w : avancats_) w->setVisible(visibles);
}

void TRegTorn01::CheckAvanClick() {
    auto* c = findChild<QCheckBox*>(QStringLiteral("CheckAvan"));
    mostrarAvancats(c && c->isChecked());
}

// Ignored outside modes 1 and 2, the two in which the page can be edited. The visibility is
// settled first and the hours follow.
void TRegTorn01::RBHorTotClick() {
    if (!Element || (Element->Mode != 1 && Element->Mode != 2)) return;
    ActualitzarEstat();
    CalcularHores();
}

void TRegTorn01::RBTotClick() {
    CalcularHores();
    ActualitzarEstat();
}

// A widget paints its Window colour by itself just when autoFillBackground is on. CarregarRegistre
// reads the colour back from this palette when a record is copied.
void TRegTorn01::PintarPanellColor(QWidget* panell, int color) {
    if (!panell) return;
    QPalette pal = panell->palette();
    pal.setColor(QPalette::Window, aQColor(color));
    panell->setPalette(pal);
    panell->setAutoFillBackground(true);
}

// Asks through DemanarColor when that hook is set, which allows a choice without a dialog, and
// through Qt's dialog otherwise. A cancelled choice gives nullopt, so callers can tell it from the
// colour 0.
std::optional<int> TRegTorn01::TriarColor(QWidget* pare, int actual) {
    const QColor inicial = aQColor(actual);
    std::optional<QColor> triat;
    if (DemanarColor) {
        triat = DemanarColor(inicial);
    } else {
        const QColor c = QColorDialog::getColor(inicial, pare);
        if (c.isValid()) triat = c;
    }
    if (!triat) return std::nullopt;
    return deQColor(*triat);
}

void TRegTorn01::posarColor(int color) { PintarPanellColor(findChild<TPanel*>(QStringLiteral("PanelColor")), color); }

void TRegTorn01::BotoColorClick() {
    auto* edit = findChild<TEdit*>(QStringLiteral("EditColor"));
    const QString actual = edit ? edit->text() : QString();
    // An empty field starts the dialog at white; ValorColor would give 0 for it.
    const std::optional<int> nou = TriarColor(this, actual.trimmed().isEmpty() ? 0xFFFFFF : ValorColor(actual));
    if (!nou) return;
    posarColor(*nou);
    if (edit) edit->setText(TextColor(*nou));
}

// A name typed by hand no longer matches the chosen literal, so the literal is cleared. While
// omplintNom_ is set the name is being written by code and the literal has to stay.
void TRegTorn01::EditNomChange() {
    if (omplintNom_ || !Element || (Element->Mode != 1 && Element->Mode != 2)) return;
    if (auto* e = findChild<TEdit*>(QStringLiteral("EditLit"))) e->clear();
}

// Brings the name in line with the literal number just typed. omplintNom_ is handed over because a
// change to the name would otherwise reach EditNomChange and clear that number.
void TRegTorn01::EditLitExit() {
    NomDeLiteral(findChild<QLineEdit*>(QStringLiteral("EditLit")), findChild<QLineEdit*>(QStringLiteral("EditNom")), omplintNom_);
    ActualitzarEstat();
}

void TRegTorn01::BotoLitClick() {
    TriarLiteral(*this, findChild<QLineEdit*>(QStringLiteral("EditLit")), findChild<QLineEdit*>(QStringLiteral("EditNom")),
                 omplintNom_);
    ActualitzarEstat();
}

// The link button may change the class links, so the ticks are set again from them afterwards;
// CLEClaHorExit goes the other way, from ticks to links.
void TRegTorn01::BotoClaHorClick() {
    BotoEnllacClick(findChild<QWidget*>(QStringLiteral("BotoClaHor")));
    MarcarIdsCheckList(findChild<QWidget*>(QStringLiteral("CLEClaHor")), LlistaVincles(VincleTornClasse));
}

// Rewrites the class links from the ticked entries. The ids come as one text separated by "#", and
// empty pieces are skipped.
void TRegTorn01::CLEClaHorExit() {
    ActualitzarVinclesClau(VincleTornClasse);
    const QString marcats = IdsMarcatsCheckList(findChild<QWidget*>(QStringLiteral("CLEClaHor")));
    for (const QString& id : marcats.split(QLatin1Char('#'), Qt::SkipEmptyParts)) AfegirVincle(VincleTornClasse, id.toInt());
}

// Filters what is typed in EditAlt. Printable characters and backspace (8) go through
// FiltrarTeclaCodi: a null result swallows the key, a different character is inserted in its
// place, and an unchanged one goes on to the base. Returning true ends the key's handling here.
bool TRegTorn01::ControlKeyDown(QWidget* control, QKeyEvent* tecla) {
    if (control && control->objectName() == QLatin1String("EditAlt") && tecla && !tecla->text().isEmpty()) {
        const QChar c = tecla->text().at(0);
        if (c.isPrint() || c == QChar(8)) {
            const TTeclaFiltrada f = FiltrarTeclaCodi(c);
            if (f.tecla.isNull()) return true;
            if (f.tecla != c) {
                InserirTeclejat(qobject_cast<QLineEdit*>(control), QString(f.tecla));
                return true;
            }
        }
    }
    return TReg::ControlKeyDown(control, tecla);
}

// ---- load ------------------------------------------------------------------------------

void TRegTorn01::CarregarRegistre() {
    // The base loads first. An existing record then goes through carregarFila; its pairs are
    // filled by OmplirControlsPropis, not here. A new or copied one gets its defaults below.
    TReg::CarregarRegistre();
    // A copy keeps what the page shows: only the new record's steps.
    const bool copiant = Hoste && Hoste->Copiant && Element && Element->RegId <= 0;
    if (!copiant) reiniciar();
    if (!Element) return;
    if (Element->RegId > 0) {
        carregarFila();
        return;
    }
    // A new record: the total class, white unless copied.
    const TGrups* g = marc().grups;
    // The class is looked up by its fixed number, not its id; without a loaded roster model none
    // is ticked.
    const TClaTorn* total = g && g->Torns() ? g->Torns()->ClassePerIdf(IdfClasseTotal, 0) : nullptr;
    MarcarIdsCheckList(findChild<QWidget*>(QStringLiteral("CLEClaHor")), total ? QList<int>{total->TclId} : QList<int>{});
    // Ticking by code does not run the list's exit handler, so it is called here to turn the tick
    // into a link.
    CLEClaHorExit();
    auto* edit = findChild<TEdit*>(QStringLiteral("EditColor"));
    if (copiant) {
        const auto* p = findChild<TPanel*>(QStringLiteral("PanelColor"));
        // The panel still shows the source's colour, so the field is rebuilt from the palette that
        // PintarPanellColor set.
        if (edit && p) edit->setText(TextColor(deQColor(p->palette().color(QPalette::Window))));
    } else {
        if (edit) edit->setText(QStringLiteral("$FFFFFF"));
        posarColor(0xFFFFFF);
    }
    ActualitzarEstat();
    FinalitzarCarrega();
}

// Puts back the page's defaults: consecutive times, plain total, no pairs, nothing advanced.
// CarregarRegistre calls it before filling, except for a copy.
void TRegTorn01::reiniciar() {
    auto posar = [this](const char* nom, bool marcat) {
        if (auto* b = findChild<QAbstractButton*>(QLatin1String(nom))) b->setChecked(marcat);
    };
    posar("CheckAvan", false);
    mostrarAvancats(false);
    posar("CheckInact", false);
    // The wanted radio is set first: Qt does not uncheck the checked button of an exclusive group,
    // but checking another one releases it.
    posar("RBHorCon", true);
    posar("RBHorPar", false);
    posar("RBHorTot", false);
    posar("RBTot", true);
    posar("RBTre", false);
    posar("RBAlt", false);
    posar("CheckNoCal", false);
    if (auto* w = findChild<QWidget*>(QStringLiteral("CheckNoCal"))) w->hide();
    if (auto* s = findChild<TSpinEdit*>(QStringLiteral("SpinPri"))) s->setValue(0);
    if (auto* s = findChild<TSpinEdit*>(QStringLiteral("SpinTorOrd"))) s->setValue(0);
    if (auto* e = findChild<TEdit*>(QStringLiteral("EditUni"))) e->clear();
    // Every pair empty, the run-time ones gone: a hidden pair of the shift
    // shown before must not reach the next one's save.
    for (bool treball : {true, false}) {
        while (NombreParells(treball) > (treball ? 2 : 1)) TreureSlot(treball);
        // After the loop above just the design's pairs are left; their times go to 00:00, which
        // reads as empty, and the Tag drops the former interval record.
        for (int i = 1; i <= NombreParells(treball); ++i)
            for (bool inici : {true, false})
                if (TSelectorDataHora* s = Selector(treball, i, inici)) {
                    s->setValor(horaDeMinuts(0));
                    s->Tag = 0;
                }
    }
}

// Fills the fields from the record's row; when the row can't be opened the page stays as reiniciar
// left it.
void TRegTorn01::carregarFila() {
    auto posar = [this](const char* nom, bool marcat) {
        if (auto* b = findChild<QAbstractButton*>(QLatin1String(nom))) b->setChecked(marcat);
    };
    {
        TConsulta* q = ObrirFilaRegistre();
        if (!q) return;
        TResultat* r = q->Resultat();
        // Set while the name is written from the row, so that EditNomChange does not clear the
        // literal.
        omplintNom_ = true;
        for (const char* nom : {"EditNom", "EditAlt", "SpinTorOrd", "HorDI", "HorDF"})
            OmplirCampConsulta(q, QLatin1String(nom));
        const int color = r->Enter(QStringLiteral("TorCol"));
        posarColor(color);
        if (auto* e = findChild<TEdit*>(QStringLiteral("EditColor"))) e->setText(TextColor(color));
        for (const char* nom : {"CheckInact", "CheckNoCal", "EditNumHor"}) OmplirCampConsulta(q, QLatin1String(nom));
        // One column holds the choice of three radios: 1 is RBTre, 2 is RBAlt, and other values
        // fall back to RBTot. LlegirValors writes the same coding.
        const int com = r->Enter(QStringLiteral("TorCom"));
        posar("RBTre", com == 1);
        posar("RBAlt", com == 2);
        posar("RBTot", com != 1 && com != 2);
        posar("RBHorTot", r->Enter(QStringLiteral("TorTot")) == 1);
        if (r->Enter(QStringLiteral("TorTot")) == 1) posar("RBHorCon", false);
        for (const char* nom : {"SpinPri", "EditUni", "EditLit"}) OmplirCampConsulta(q, QLatin1String(nom));
        omplintNom_ = false;
        // Comes after both the name and the literal are filled, so that the name can follow from
        // the literal.
        NomDeLiteral(findChild<QLineEdit*>(QStringLiteral("EditLit")), findChild<QLineEdit*>(QStringLiteral("EditNom")), omplintNom_);
        // Hours typed by hand count as an advanced setting, so the panels are opened to show it.
        if (com == 2) {
            posar("CheckAvan", true);
            mostrarAvancats(true);
        }
        ActualitzarEstat();
        FinalitzarCarrega();
    }
}

// Fills what comes from the links, not from the row: the pairs, the classes and the advanced
// panels. A copy stops early because its pairs are already on the page.
void TRegTorn01::OmplirControlsPropis() {
    TReg::OmplirControlsPropis();
    if (Hoste && Hoste->Copiant) return;
    const int treball = SlotsDeVincles(true, VincleHorariTreball);
    SlotsDeVincles(false, VincleHorariDescans);
    // A shift with more than one work interval can't be shown as consecutive: ActualitzarEstat
    // would hide the second pair and ParellsTreball would drop it at the save.
    if (treball > 1)
        if (auto* b = findChild<QRadioButton*>(QStringLiteral("RBHorPar"))) b->setChecked(true);
    CalcularHores();
    for (int clau : VinclesAvancats)
        if (!LlistaVincles(clau).isEmpty())
            if (auto* c = findChild<QCheckBox*>(QStringLiteral("CheckAvan"))) {
                c->setChecked(true);
                mostrarAvancats(true);
            }
    MarcarIdsCheckList(findChild<QWidget*>(QStringLiteral("CLEClaHor")), LlistaVincles(VincleTornClasse));
    ActualitzarEstat();
}

// ---- state -----------------------------------------------------------------------------

void TRegTorn01::ActualitzarEstat() {
    // Brings the controls in line with the mode and the chosen options. It is called after loads,
    // clicks and field exits, so it has to give the same result when run again.
    TReg::ActualitzarEstat();
    const bool edicio = Element && (Element->Mode == 1 || Element->Mode == 2);
    auto trobar = [this](const char* nom) { return findChild<QWidget*>(QLatin1String(nom)); };
    auto marcat = [this](const char* nom) {
        auto* b = findChild<QAbstractButton*>(QLatin1String(nom));
        return b && b->isChecked();
    };
    for (const char* nom : {"BotoColor", "BotoLit"})
        if (QWidget* w = trobar(nom)) w->setEnabled(edicio);
    for (const char* nom : {"PanelHoraris", "PanelDescansSlots"})
        if (QWidget* w = trobar(nom)) ActivarControlsGrup(w, edicio);
    if (edicio) {
        // The hours can be typed just with RBAlt; otherwise they are computed from the pairs and
        // locked.
        const bool calculades = !marcat("RBAlt");
        for (const char* nom : {"EditNumHor", "EditNumMin"})
            if (auto* e = findChild<QLineEdit*>(QLatin1String(nom))) e->setReadOnly(calculades);
        if (calculades) CalcularHores();
    }
    const bool tot = marcat("RBHorTot");
    for (const char* nom : {"ScrollBoxHoraris", "EtiqHoraris", "EtiqHorIni", "EtiqHorFin", "PanelTreball"})
        if (QWidget* w = trobar(nom)) w->setVisible(!tot);
    // A whole-day shift has no work pairs to show. Its option of taking off the rests is hidden
    // too, so a checked RBTre moves to RBTot and no hidden choice stays in force.
    if (tot) {
        if (marcat("RBTre"))
            if (auto* b = findChild<QAbstractButton*>(QStringLiteral("RBTot"))) b->setChecked(true);
        if (QWidget* w = trobar("RBTre")) w->hide();
    } else {
        // Without RBHorPar just the first pair is visible; the hidden ones keep their values but
        // ParellsTreball leaves them out.
        const bool partit = marcat("RBHorPar");
        const int n = NombreParells(true);
        for (int i = 1; i <= n; ++i)
            for (bool inici : {true, false})
                if (TSelectorDataHora* s = Selector(true, i, inici)) s->setVisible(i == 1 || partit);
        for (const char* nom : {"BotoHoraMes", "BotoHoraTreu"})
            if (QWidget* w = trobar(nom)) w->setVisible(partit);
        for (const auto& [treball, parells] : {std::pair{true, 2}, std::pair{false, 1}})
            for (int i = 1; i <= parells; ++i)
                for (bool inici : {true, false})
                    if (TSelectorDataHora* s = Selector(treball, i, inici)) s->setFormat(QStringLiteral("HH:mm"));
        if (QWidget* w = trobar("RBTre")) w->show();
    }
    // Opening the advanced panels changes no data, so the box works when the page is just being
    // viewed as well.
    if (QWidget* w = trobar("CheckAvan")) w->setEnabled(true);
    auto* uni = findChild<TEdit*>(QStringLiteral("EditUni"));
    // A shift with a number in EditUni can't be made inactive, and if its name comes from a
    // literal the name can't be typed over. AjustarBotonsHoste tests the same number.
    if (uni && enter(uni->text()) != 0) {
        if (auto* c = findChild<QCheckBox*>(QStringLiteral("CheckInact"))) {
            c->setChecked(false);
            c->setEnabled(false);
        }
        auto* lit = findChild<TEdit*>(QStringLiteral("EditLit"));
        if (lit && enter(lit->text()) != 0)
            if (auto* nom = findChild<TEdit*>(QStringLiteral("EditNom"))) nom->setReadOnly(true);
    }
}

// Runs after the base, so that hiding the buttons has the last word.
void TRegTorn01::AjustarBotonsHoste() {
    TReg::AjustarBotonsHoste();
    auto* uni = findChild<TEdit*>(QStringLiteral("EditUni"));
    if (uni && enter(uni->text()) != 0) AmagarBotonsFixos(Hoste);
}

// Takes away delete, new and copy for a shift with a fixed number. A null host or a missing button
// is passed over.
void TRegTorn01::AmagarBotonsFixos(TDetallRegistre* hoste) {
    if (!hoste) return;
    for (QWidget* b : {static_cast<QWidget*>(hoste->BotoEliminar), static_cast<QWidget*>(hoste->BotoNou),
                       static_cast<QWidget*>(hoste->BotoCopiar)})
        if (b) b->hide();
}

// ---- validation ------------------------------------------------------------------------

bool TRegTorn01::ComprovarDades(int& indexCamp, QString& missatge) {
    // Stops at the first failure. indexCamp names the field at fault, or stays -1 when the error
    // concerns the times as a whole or the field is unknown.
    indexCamp = -1;
    missatge.clear();
    auto fallar = [&](int literal, const QString& camp) {
        missatge = TextLiteral(literal);
        indexCamp = camp.isEmpty() || !Ext ? -1 : Ext->IndexCamp(camp);
        return false;
    };
    auto* tot = findChild<QAbstractButton*>(QStringLiteral("RBHorTot"));
    // A whole-day shift has no work pairs, and ComprovarHorari would refuse it for that.
    if (!(tot && tot->isChecked()))
        if (const int error = ComprovarHorari(); error != 0) return fallar(error, {});
    const TGrups* g = marc().grups;
    const TLlistaTorns* torns = g ? g->Torns() : nullptr;
    // The shift's own id is left out of the searches for duplicates, or an unchanged name would
    // clash with itself; a new record passes 0.
    const int propi = Element ? Element->RegId : 0;
    auto text = [this](const char* nom) {
        auto* e = findChild<QLineEdit*>(QLatin1String(nom));
        return e ? e->text().trimmed() : QString();
    };
    // Name, abbreviation and number have to be unique among the roster's shifts. Blank texts and
    // numbers not above 0 are not compared, and without the model's list this check is left out.
    if (torns) {
        if (!text("EditNom").isEmpty() && torns->TornPerNom(text("EditNom"), propi))
            return fallar(29962, QStringLiteral("EditNom"));
        if (!text("EditAlt").isEmpty() && torns->TornPerAlt(text("EditAlt"), propi))
            return fallar(28369, QStringLiteral("EditAlt"));
        if (enter(text("EditUni")) > 0 && torns->TornPerIdf(enter(text("EditUni")), propi))
            return fallar(29912, QStringLiteral("EditUni"));
    }
    return true;
}

void TRegTorn01::LlegirValors() {
    TReg::LlegirValors();
    if (!Ext) return;
    auto marcat = [this](const char* nom) {
        auto* b = findChild<QAbstractButton*>(QLatin1String(nom));
        return b && b->isChecked();
    };
    // The three radios share one column, stored under RBTot: 0 is the plain total, 1 takes the
    // rests off, 2 is typed by hand. The base has read the radio as an ordinary control, so the
    // value is replaced here.
    const int camp = Ext->IndexCamp(QStringLiteral("RBTot"));
    if (camp >= 0)
        Ext->PosarValor(camp, marcat("RBTre") ? QStringLiteral("1") : marcat("RBAlt") ? QStringLiteral("2") : QStringLiteral("0"));
    // The colour column is a number: "$" and hexadecimal on the page.
    const int color = Ext->IndexCamp(QStringLiteral("EditColor"));
    // Turns the page's text into decimal: "$FFFFFF" is stored as 16777215.
    if (auto* e = findChild<QLineEdit*>(QStringLiteral("EditColor")); e && color >= 0)
        Ext->PosarValor(color, QString::number(ValorColor(e->text())));
}

void TRegTorn01::PrepararCopia() {
    TReg::PrepararCopia();
    // The interval records and the one-day rotation are the source shift's
    // own: the copy's save makes its own of each.
    ActualitzarVinclesClau(VincleHorariTreball);
    ActualitzarVinclesClau(VincleHorariDescans);
    ActualitzarVinclesClau(TipusVincleOrigenModul(ModulTorns));
    // The pickers keep their times but forget the source's interval records.
    for (bool treball : {true, false})
        for (int i = 1; i <= NombreParells(treball); ++i)
            for (bool inici : {true, false})
                if (TSelectorDataHora* s = Selector(treball, i, inici)) s->Tag = 0;
}

// ---- the page's own state --------------------------------------------------------------

void TRegTorn01::EstatPropi(QMap<QString, QString>& estat) {
    // Each list's pickers in order, start and end of each pair.
    QStringList llistes;
    // The text has the form "start;end;start;end|start;end", with work before the bar and rest
    // after it. PosarEstatPropi relies on that order.
    for (bool treball : {true, false}) {
        QStringList selectors;
        // A picker without a state leaves an empty piece, so that the places of those after it do
        // not shift.
        for (int i = 1; i <= NombreParells(treball); ++i)
            for (bool inici : {true, false}) selectors << EstatControl(Selector(treball, i, inici)).value_or(QString());
        llistes << selectors.join(QLatin1Char(';'));
    }
    estat.insert(QStringLiteral("tor:horari"), llistes.join(QLatin1Char('|')));
}

// Rebuilds the pairs from the text of EstatPropi; keys of other controls are ignored. The number
// of pairs is settled before the values, since the pickers have to exist to receive them.
void TRegTorn01::PosarEstatPropi(const QString& clau, const QString& valor) {
    if (clau != QLatin1String("tor:horari")) return;
    const QStringList llistes = valor.split(QLatin1Char('|'));
    for (bool treball : {true, false}) {
        const QStringList selectors = llistes.value(treball ? 0 : 1).split(QLatin1Char(';'));
        // Six pieces make three pairs. A missing or empty list splits into one piece, gives 0
        // pairs and is raised to the design's minimum.
        const int parells = std::clamp(int(selectors.size()) / 2, treball ? 2 : 1, MaxParells);
        for (int n = NombreParells(treball); n > parells; --n) TreureSlot(treball);
        for (int n = NombreParells(treball); n < parells; ++n) AfegirSlot(treball);
        for (int i = 1; i <= NombreParells(treball); ++i)
            for (bool inici : {true, false}) {
                // Position of the picker in the flat list: the end of pair 2 is at 2 * 1 + 1 = 3.
                const int k = 2 * (i - 1) + (inici ? 0 : 1);
                if (k < selectors.size()) PosarEstatControl(Selector(treball, i, inici), selectors[k]);
            }
    }
}

// ---- save ------------------------------------------------------------------------------

bool TRegTorn01::desarSlots(TServeiRegistres* servei, QList<int>& antics) {
    // Read before the links are replaced below; the caller uses this list to decide whether old
    // interval records have to go.
    antics = LlistaVincles(VincleHorariTreball) + LlistaVincles(VincleHorariDescans);
    // A shift object that serves just to write the intervals through the given service; it is not
    // the record being saved and does not enter the roster model.
    TTorn auxiliar(nullptr, marc().literals.get(), nullptr, servei);
    // The slot records are named after the shift's abbreviation.
    if (auto* alt = findChild<QLineEdit*>(QStringLiteral("EditAlt"))) auxiliar.TorAlt = alt->text().trimmed();
    auto* tot = findChild<QAbstractButton*>(QStringLiteral("RBHorTot"));
    // Work slots (none for a whole-day shift), then rest slots; empty pairs
    // save nothing.
    std::vector<TInterval> horaris;
    // Counts the work intervals actually put in the list, so that the ids can be divided again
    // after the save.
    int treball = 0;
    for (int l = 0; l < 2; ++l) {
        const bool deTreball = l == 0;
        // Rests are still saved for a whole-day shift; just the work pairs are left out.
        if (deTreball && tot && tot->isChecked()) continue;
        for (const TParellHorari& p : deTreball ? ParellsTreball() : Parells(false)) {
            if (p.Buit()) continue;
            TInterval h;
            h.inici = p.inici;
            h.fi = p.fi;
            horaris.push_back(h);
            if (deTreball) ++treball;
        }
    }
    const std::optional<QList<int>> ids = auxiliar.DesarHoraris(horaris);
    // The links have not been touched yet, so a failed write leaves them as they were.
    if (!ids) return false;
    // The ids come back in the order of the intervals, work first: with two work pairs and one
    // rest, the first two ids are work and the third is rest.
    const QList<int> nous[2] = {ids->mid(0, treball), ids->mid(treball)};
    ActualitzarVinclesClau(VincleHorariTreball);
    ActualitzarVinclesClau(VincleHorariDescans);
    for (int id : nous[0]) AfegirVincle(VincleHorariTreball, id);
    for (int id : nous[1]) AfegirVincle(VincleHorariDescans, id);
    return true;
}

// Saves the one-day rotation that stands for the shift alone in the ModulTorns list. It gives back
// the unsaved-to-model rotation and the id of the one it replaces, 0 if there was none, for the
// caller to hand on once the change is confirmed.
bool TRegTorn01::desarRotacio(int idTorn, std::unique_ptr<TRotacio>& rotacio, int& anterior) {
    TGrups* g = marc().grups;
    TLlistaRotacions* rotacions = g && g->Cicles() ? g->Cicles()->Rotacions(ModulTorns) : nullptr;
    // Without a loaded roster model there is no list to build on; this counts as success and
    // leaves rotacio null, which DesarRegistre tests.
    if (!rotacions) return true;
    rotacio = rotacions->NovaRotacio();
    const TRotacio* propia = rotacions->RotacioDeTorn(idTorn);
    anterior = propia ? propia->RotId : 0;
    // Reusing the id of the shift's present rotation updates that one; 0 marks a new rotation.
    rotacio->RotId = anterior;
    auto text = [this](const char* nom) {
        auto* e = findChild<QLineEdit*>(QLatin1String(nom));
        return e ? e->text().trimmed() : QString();
    };
    rotacio->RotNom = text("EditNom");
    rotacio->RotLit = enter(text("EditLit"));
    rotacio->RotDur = 1;
    const int unitat = g->Llistes() ? g->Llistes()->IdPerAlt(LlistaUnitats, QStringLiteral("D")) : 0;
    const int primerDia = g->Llistes() ? g->Llistes()->IdPerAlt(LlistaPrimerDia, QStringLiteral("1")) : 0;
    // UnitatDiaria stands in when the units list is not loaded or has no "D" entry.
    rotacio->RotUni = unitat > 0 ? unitat : UnitatDiaria;
    rotacio->RotDir = std::max(primerDia, 0);
    rotacio->dataReferencia = 0;
    rotacio->RotDax = 0;
    rotacio->RotMod = ModulTorns;
    rotacio->RotRot = QStringLiteral("0");
    rotacio->origen = idTorn;
    rotacio->items = {idTorn};
    return rotacio->Desar();
}

// Each step depends on the one before: the intervals give the ids to link, the base saves the
// record with those links, and the rotation needs the record's id. A step that fails returns false
// at once, and the callback registered below restores the links on a rollback.
bool TRegTorn01::DesarRegistre() {
    if (!Element) return false;
    TServeiRegistres* model = serveiModel();
    // The roster model writes on the card's connection, so that its writes
    // join the card's change: on another one they could not be undone with it.
    if (model && model->Connexio() != marc().connexio.get()) {
        RegistrarError(QStringLiteral("TRegTorn01"), QStringLiteral("DesarRegistre"), QStringLiteral("R03105"), QString(),
                       QStringLiteral("The roster model does not write on the card's connection"));
        return false;
    }
    // Owns the service made when there is no model; declared at this level so that it lives until
    // the save ends, as servei is a plain pointer.
    std::unique_ptr<TServeiRegistres> propi;
    TServeiRegistres* servei = model;
    if (!servei) {
        propi = std::make_unique<TServeiRegistres>(marc().detReg.get(), marc().connexio.get());
        servei = propi.get();
    }
    // Taken before the base save, where a new record gets its id; a value of 0 or less means that
    // there are no old intervals to delete.
    const int idAnterior = Element->RegId;
    // A change rolled back gives the page back the slot links it had.
    const QList<int> treballAbans = LlistaVincles(VincleHorariTreball);
    const QList<int> descansAbans = LlistaVincles(VincleHorariDescans);
    // Registered before desarSlots changes the links, so that a failure in a later step is covered
    // too. The two lists are captured by copy because the page's own lists will have changed by
    // then.
    DespresTransaccio([this, treballAbans, descansAbans](bool confirmat) {
        if (confirmat) return;
        ActualitzarVinclesClau(VincleHorariTreball);
        ActualitzarVinclesClau(VincleHorariDescans);
        for (int id : treballAbans) AfegirVincle(VincleHorariTreball, id);
        for (int id : descansAbans) AfegirVincle(VincleHorariDescans, id);
    });
    QList<int> antics;
    if (!desarSlots(servei, antics)) return false;
    // The interval records only this shift links to go with its old links.
    if (idAnterior > 0 && !antics.isEmpty()) {
        // Runs before the base save writes the new links, while the stored ones still lead to the
        // old interval records.
        TTorn auxiliar(nullptr, marc().literals.get(), nullptr, servei);
        auxiliar.TorId = idAnterior;
        if (!auxiliar.EsborrarHoraris()) return false;
    }
    if (!TReg::DesarRegistre()) return false;
    const int id = Element->RegId;
    if (id <= 0) return false;
    // The rotation has to outlive this method until the transaction ends. The shared pointer lets
    // the callback, whose captures are constant, still move the rotation out.
    auto rotacio = std::make_shared<std::unique_ptr<TRotacio>>();
    int anterior = 0;
    if (!desarRotacio(id, *rotacio, anterior)) return false;
    // The model changes just after the confirmation, so a rollback leaves it as it was. The shift
    // is reloaded first, because the rotation added next refers to it.
    DespresTransaccio([id, rotacio, anterior](bool confirmat) {
        TGrups* g = marc().grups;
        if (!confirmat || !g) return;
        g->RecarregarTorn(id);
        if (*rotacio) {
            (*rotacio)->LlegirText();
            // Ownership passes to the roster model; anterior tells it which rotation this one
            // replaces, 0 for none.
            g->AfegirRotacio(std::move(*rotacio), anterior, ModulTorns);
        }
    });
    // The writes succeeded, but the change may still be rolled back; the two callbacks deal with
    // either outcome.
    return true;
}
