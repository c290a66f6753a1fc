/*
 * Turns agents and their group and position keys into grid rows, and days into columns after the
 * fixed ones. Omplir builds files_ and dies_; the cell methods look a row's key up with Clau and a
 * column's day with DiaColumna, then ask the staffing data for that day. Sorting and grouping only
 * rearrange files_, where grouping adds header rows that carry no key. Both vectors hold at least
 * one entry at all times, a blank one when there is nothing to show. The free functions derive
 * rows, row order and selected periods from the same keys.
 */
#include "views/ModelGraella.h"

#include "common/EntornPrograma.h"
#include "roster/Agents.h"
#include "roster/QuaSeleccio.h"
#include "roster/Torn.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QItemSelection>
#include <QLocale>
#include <QSet>
#include <algorithm>

namespace {
// The agent is not compared, because the list holds the rows of a single agent.
bool teClau(const QList<TClauEfe>& files, int grup, int carrec) {
    return std::any_of(files.begin(), files.end(),
                       [&](const TClauEfe& c) { return c.grup == grup && c.carrec == carrec; });
}

// The first shift of a day that names a shift (ids of 0 and below, the
// no-shift id among them, name none); 0 when there is none.
int primerTorn(const TQuaEfeAgeDia* d) {
    if (!d) return 0;
    for (int id : d->Torns())
        if (id > 0) return id;
    return 0;
}
}  // namespace

// Folds an agent's keys into rows: a field that has neither a column nor a filter becomes 0, and
// keys that then look alike share a row. Keys (1,5), (1,6) and (2,5) give (1,0) and (2,0) with the
// group column alone, three rows with both columns, and a single (0,0) with no column and no
// filter.
QList<TClauEfe> ClausFila(int agent, const std::vector<TClauEfe>& claus, const TCriterisFiles& c) {
    QList<TClauEfe> files;
    for (const TClauEfe& k : claus) {
        if (c.filtreGrups && !c.grups.contains(k.grup)) continue;
        if (c.filtreCarrecs && !c.carrecs.contains(k.carrec)) continue;
        // A filtered field keeps its value even without its column, so a filter on groups 1 and 2
        // still gives one row for each of them.
        const int g = c.filtreGrups ? k.grup : 0;
        const int p = c.filtreCarrecs ? k.carrec : 0;
        int grup = g, carrec = p;
        if (c.columnaGrup && c.columnaCarrec) {
            // With both columns shown the key is kept whole, so there is nothing to fold and no
            // search for duplicates.
            files.append(TClauEfe{agent, k.grup, k.carrec});
            continue;
        }
        if (c.columnaCarrec) carrec = k.carrec;
        if (c.columnaGrup) grup = k.grup;
        if (!teClau(files, grup, carrec)) files.append(TClauEfe{agent, grup, carrec});
    }
    return files;
}

// Negative puts f1 first. Rows are ranked in steps: one with a key before one without, then one
// with that day before one without, then one with a shift before one without, and only then by the
// order of the shift list.
int CompararFiles(TQuaEfectius* efectius, const TLlistaTorns* torns, const TClauEfe* f1, const TClauEfe* f2,
                  int dia) {
    if (!f1 || !f2) return f1 ? -1 : (f2 ? 1 : 0);
    const TQuaEfeAgeDia* d1 = efectius ? efectius->DiaDeClau(*f1, dia) : nullptr;
    const TQuaEfeAgeDia* d2 = efectius ? efectius->DiaDeClau(*f2, dia) : nullptr;
    if (!d1 || !d2) return d1 ? -1 : (d2 ? 1 : 0);
    const int t1 = primerTorn(d1), t2 = primerTorn(d2);
    if (t1 == t2) return 0;
    if (t1 == 0 || t2 == 0) return t1 ? -1 : 1;
    QList<int> parell{t1, t2};
    if (torns) torns->Ordenar(parell);
    if (parell.size() < 2) {
        // A shift the list does not hold comes after one it holds.
        if (parell.isEmpty()) return 0;
        // Only one of the two came back from Ordenar, and that one goes first.
        return parell.first() == t1 ? -1 : 1;
    }
    return parell.first() == t1 ? -1 : 1;
}

QList<int> DiesAmbTorns(TQuaEfectius* efectius, const QList<int>& dies, const QList<int>& agents,
                        const QList<int>& filtre) {
    QList<int> r;
    if (!efectius) return r;
    const QSet<int> filtrat(filtre.begin(), filtre.end());
    for (int d : dies) {
        const QList<int> torns = efectius->TornsDelDia(d, agents);
        const bool algun = std::any_of(torns.begin(), torns.end(), [&](int t) {
            // An empty filter accepts every shift with an id above 0.
            return t > 0 && (filtrat.isEmpty() || filtrat.contains(t));
        });
        if (algun) r.append(d);
    }
    return r;
}

// Turns selected rectangles into periods of consecutive days per agent. If days 10, 11, 12 and 14
// are selected and the row's key has no day 12, the agent gets 10 to 11 and 14 to 14. Without
// staffing data the result is an empty selection.
std::unique_ptr<TQuaSel> SeleccioDeRangs(const TModelGraella& model, const QItemSelection& seleccio) {
    auto sel = std::make_unique<TQuaSel>(0);
    TQuaEfectius* efectius = model.Efectius();
    if (!efectius) return sel;
    for (const QItemSelectionRange& r : seleccio) {
        QList<int> dies;
        // Fixed columns and the column without a day give 0 and drop out.
        for (int c = r.left(); c <= r.right(); ++c)
            if (const int d = model.DiaColumna(c); d > 0) dies.append(d);
        if (dies.isEmpty()) continue;
        // The test for a following day, d == fi + 1, needs ascending days.
        std::sort(dies.begin(), dies.end());
        for (int f = r.top(); f <= r.bottom(); ++f) {
            const TClauEfe* k = model.Clau(f);
            // Group headers and the blank row have no agent to select.
            if (!k) continue;
            int inici = 0, fi = 0;
            for (int d : dies) {
                const bool hiEs = efectius->DiaDeClau(*k, d) != nullptr;
                // inici is 0 while no period is open; a day that is present and follows fi extends
                // the open one.
                if (hiEs && inici && d == fi + 1) {
                    fi = d;
                    continue;
                }
                if (inici) sel->AfegirPeriode(k->agent, inici, fi);
                // A day that is present starts the next period; one that is missing leaves none
                // open.
                inici = fi = hiEs ? d : 0;
            }
            // The last period has no later day to close it, so it is added after the loop.
            if (inici) sel->AfegirPeriode(k->agent, inici, fi);
        }
    }
    return sel;
}

TModelGraella::TModelGraella(TQuaEfectius* efectius, const TLlistaTorns* torns, const TLisAgents* agents,
                             QObject* pare)
    : QAbstractTableModel(pare), efectius_(efectius), torns_(torns), agents_(agents) {
    titolsFixes_ = {QStringLiteral("#"), QString(), QString(), QString(), QString()};
    // A blank row and a column without a day keep the grid from being empty before the first
    // Omplir.
    files_.push_back(TFila{});
    dies_.push_back(TDiaColumna{});
}

void TModelGraella::PosarTitols(const QStringList& titols, const QStringList& mesos) {
    titolsFixes_ = titols;
    while (titolsFixes_.size() < ColGraella::Fixes) titolsFixes_.append(QString());
    mesos_ = mesos;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Replaces all rows and columns in one reset and drops any grouping. Days must come in ascending
// order, since ColumnaDeDia searches them by halves. Rows follow the order of the agents given; no
// sort is applied here.
void TModelGraella::Omplir(const QList<int>& dies, const QList<int>& agents, const TCriterisFiles& criteris) {
    beginResetModel();
    agrupacio_ = 0;
    dies_.clear();
    for (int d : dies) {
        if (d <= 0) continue;
        const QDate q = aQDate(d);
        TDiaColumna c;
        c.dia = d;
        // Qt numbers Monday 1 to Sunday 7, so 6 and 7 are the weekend.
        c.capDeSetmana = q.dayOfWeek() >= 6;
        c.mes = q.month();
        // Shifts Qt's numbering to one that starts on Sunday: Sunday 7 becomes 1, Monday 1 becomes
        // 2 and Saturday 6 becomes 7.
        c.diaSetmana = NomDiaCurt(q.dayOfWeek() % 7 + 1);
        dies_.push_back(std::move(c));
    }
    if (dies_.empty()) dies_.push_back(TDiaColumna{});
    files_.clear();
    files_.reserve(size_t(agents.size()));
    for (int id : agents) {
        const TQuaEfeAgent* a = efectius_ ? efectius_->Agent(id) : nullptr;
        // An agent needs an entry in both the staffing data and the agent list; otherwise it gets
        // no row.
        if (!a || !agents_ || !agents_->Agent(id)) continue;
        for (const TClauEfe& k : ClausFila(id, a->Claus(), criteris)) files_.push_back(TFila{k, false, 0});
    }
    if (files_.empty()) files_.push_back(TFila{});
    endResetModel();
}

void TModelGraella::PosarPintura(bool ombrejar, bool veureIncidencies, bool veureTorns) {
    ombrejar_ = ombrejar;
    veureIncidencies_ = veureIncidencies;
    veureTorns_ = veureTorns;
    // Only the day columns are announced as changed, so the fixed ones are not repainted for this.
    if (rowCount() > 0)
        emit dataChanged(index(0, ColGraella::Fixes), index(rowCount() - 1, columnCount() - 1));
}

// Returns 0 for a fixed column, a column out of range or the column without a day, so callers need
// a single test for "no day here".
int TModelGraella::DiaColumna(int columna) const {
    const int i = columna - ColGraella::Fixes;
    return i >= 0 && i < int(dies_.size()) ? dies_[size_t(i)].dia : 0;
}

bool TModelGraella::CapDeSetmana(int columna) const {
    const int i = columna - ColGraella::Fixes;
    return i >= 0 && i < int(dies_.size()) && dies_[size_t(i)].dia > 0 && dies_[size_t(i)].capDeSetmana;
}

int TModelGraella::Identificador(int columna) const {
    // Fixed columns count down from Numero: column 0 is Numero itself, column 1 is Numero - 1, and
    // so on.
    if (columna >= 0 && columna < ColGraella::Fixes) return ColGraella::Numero - columna;
    // The column without a day still counts as the first day column.
    const int d = DiaColumna(columna);
    return d > 0 ? d : (columna == ColGraella::Fixes ? 1 : 0);
}

// Null for a row out of range, a group header or the blank row. The pointer leads into files_, so
// it must not be kept across a fill, a sort or a change of grouping.
const TClauEfe* TModelGraella::Clau(int fila) const {
    if (fila < 0 || fila >= int(files_.size())) return nullptr;
    const TFila& f = files_[size_t(fila)];
    return f.capcalera || f.clau.agent == 0 ? nullptr : &f.clau;
}

TQuaEfeAgeDia* TModelGraella::DiaCella(int fila, int columna) const {
    const int d = DiaColumna(columna);
    const TClauEfe* k = Clau(fila);
    if (d <= 0 || !k || !efectius_) return nullptr;
    return efectius_->DiaDeClau(*k, d);
}

// True when the agent is in the staffing data but this row's key has no entry for the day;
// DiaCella alone cannot tell that from a row without a key.
bool TModelGraella::AltraClau(int fila, int columna) const {
    const int d = DiaColumna(columna);
    const TClauEfe* k = Clau(fila);
    if (d <= 0 || !k || !efectius_ || !efectius_->Agent(k->agent)) return false;
    return efectius_->DiaDeClau(*k, d) == nullptr;
}

bool TModelGraella::EsCapcaleraGrup(int fila) const {
    return fila >= 0 && fila < int(files_.size()) && files_[size_t(fila)].capcalera;
}

// A table has no child rows, so a valid parent gives 0, as Qt expects of a flat model.
int TModelGraella::rowCount(const QModelIndex& pare) const { return pare.isValid() ? 0 : int(files_.size()); }

int TModelGraella::columnCount(const QModelIndex& pare) const {
    return pare.isValid() ? 0 : ColGraella::Fixes + int(dies_.size());
}

QString TModelGraella::textCodi(const TFila& f) const {
    const TAgent* a = agents_ ? agents_->Agent(f.clau.agent) : nullptr;
    return a ? a->AgeCod : QString();
}

QString TModelGraella::textNom(const TFila& f) const {
    const TAgent* a = agents_ ? agents_->Agent(f.clau.agent) : nullptr;
    return a ? a->nomPersona : QString();
}

QString TModelGraella::textHint(int fila, int columna) const {
    const int d = DiaColumna(columna);
    if (d <= 0) return {};
    QString text = QLocale().toString(aQDate(d), QLocale::LongFormat);
    const TClauEfe* k = Clau(fila);
    if (!k) return text;
    // The agent by its name, as the name column shows it (its code when it has none).
    const TAgent* a = agents_ ? agents_->Agent(k->agent) : nullptr;
    text += QStringLiteral("\r\n") + (!a ? QString() : a->nomPersona.isEmpty() ? a->AgeCod : a->nomPersona);
    // Asks for the agent's day and not for the key's, unlike DiaCella.
    if (const TQuaEfeAgeDia* dia = efectius_ ? efectius_->Dia(k->agent, d) : nullptr)
        for (int id : dia->Torns()) {
            // The schedule text comes from an optional callback; without it, or when it returns
            // nothing, the shift gets no line.
            const QString linia = textHorari_ ? textHorari_(id) : QString();
            if (!linia.isEmpty()) text += QStringLiteral("\r\n") + linia;
        }
    return text;
}

QVariant TModelGraella::data(const QModelIndex& index, int rol) const {
    if (!index.isValid()) return {};
    const int fila = index.row(), columna = index.column();
    if (fila >= int(files_.size())) return {};
    const TFila& f = files_[size_t(fila)];
    switch (rol) {
    case Qt::DisplayRole:
        if (f.capcalera) {
            // A group header writes only in the code column: the title of the grouped column and
            // the value, so group 3 reads as that title followed by " 3". A value of 0 reads "-".
            if (columna != ColGraella::PosCodi) return {};
            return f.valorGrup > 0 ? titolsFixes_.value(agrupacio_ == ColGraella::Grup ? ColGraella::PosGrup
                                                                                       : ColGraella::PosCarrec) +
                                         QStringLiteral(" ") + QString::number(f.valorGrup)
                                   : QStringLiteral("-");
        }
        if (f.clau.agent == 0) return {};
        switch (columna) {
        case ColGraella::PosNumero: {
            // The number is the row's position and not a property of the agent, so it is
            // renumbered by a sort; it stays blank while grouped, when header rows take up
            // positions too.
            if (agrupacio_ != 0) return {};
            return QString::number(fila + 1);
        }
        case ColGraella::PosCodi: return textCodi(f);
        case ColGraella::PosNom: return textNom(f);
        default: return {};
        }
    case Qt::ToolTipRole:
        return EsColumnaDia(columna) ? QVariant(textHint(fila, columna)) : QVariant();
    case Qt::TextAlignmentRole:
        if (columna == ColGraella::PosNumero || EsColumnaDia(columna)) return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant TModelGraella::headerData(int seccio, Qt::Orientation orientacio, int rol) const {
    if (orientacio != Qt::Horizontal || seccio < 0 || seccio >= columnCount()) return {};
    const bool dia = EsColumnaDia(seccio);
    // The range check above guarantees that this entry exists, even if it is the one without a
    // day.
    const TDiaColumna* c = dia ? &dies_[size_t(seccio - ColGraella::Fixes)] : nullptr;
    switch (rol) {
    case Qt::DisplayRole:
        if (!dia) {
            if (seccio == ColGraella::PosNumero && agrupacio_ != 0) return QString();
            return titolsFixes_.value(seccio);
        }
        return c->dia > 0 ? QString::number(aQDate(c->dia).day()) : QString();
    case RolDia: return dia ? c->dia : 0;
    case RolDiaSetmana: return dia && c->dia > 0 ? c->diaSetmana : QString();
    // Month 1 is at index 0 of the titles; a month the titles do not cover falls back to
    // NomMesLlarg.
    case RolMes: return dia && c->dia > 0 ? mesos_.value(c->mes - 1, NomMesLlarg(c->mes)) : QString();
    case RolIdentificador: return Identificador(seccio);
    case Qt::ForegroundRole:
        return dia && c->dia > 0 && c->capDeSetmana ? QVariant(QColor(Qt::red)) : QVariant(QColor(Qt::black));
    default: return {};
    }
}

Qt::ItemFlags TModelGraella::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TModelGraella::CellaCanviada(int fila, int columna) {
    const QModelIndex i = index(fila, columna);
    // index() is invalid outside the table, so a row or column that has gone is ignored.
    if (i.isValid()) emit dataChanged(i, i);
}

// A linear search that returns the first row with the key, or -1. Header rows are passed over, as
// their key means nothing.
int TModelGraella::FilaDeClau(const TClauEfe& clau) const {
    for (size_t i = 0; i < files_.size(); ++i)
        if (!files_[i].capcalera && files_[i].clau == clau) return int(i);
    return -1;
}

int TModelGraella::ColumnaDeDia(int dia) const {
    if (dia <= 0) return -1;
    // The days are ascending.
    const auto it = std::lower_bound(dies_.begin(), dies_.end(), dia,
                                     [](const TDiaColumna& c, int d) { return c.dia < d; });
    return it != dies_.end() && it->dia == dia ? ColGraella::Fixes + int(it - dies_.begin()) : -1;
}

int TModelGraella::AmpleMaxim(int columna, const std::function<int(const QString&)>& mesura) const {
    // Measuring every text of a big roster costs more than the rest of a
    // fill: the longest texts (by characters) are measured, which in a
    // proportional font are the widest but for a few pixels.
    constexpr size_t Mesurats = 64;
    std::vector<QString> textos;
    textos.reserve(files_.size());
    int anterior = 0;
    for (const TFila& f : files_) {
        // Each agent once (its rows follow each other when not grouped).
        if (f.capcalera || f.clau.agent == 0 || f.clau.agent == anterior) continue;
        anterior = f.clau.agent;
        textos.push_back(columna == ColGraella::PosNom ? textNom(f) : textCodi(f));
    }
    const auto mesLlarg = [](const QString& a, const QString& b) { return a.size() > b.size(); };
    if (textos.size() > Mesurats) {
        // Moves the 64 longest texts to the front without sorting them, which takes linear time on
        // average; resize then drops the rest.
        std::nth_element(textos.begin(), textos.begin() + Mesurats, textos.end(), mesLlarg);
        textos.resize(Mesurats);
    }
    // The title is measured too, so the column is not narrower than its heading even without rows.
    int ample = mesura(titolsFixes_.value(columna));
    for (const QString& t : textos) ample = std::max(ample, mesura(t));
    return ample;
}

// Reorders the given rows only, which lets sort pass the whole grid or a single group. Text
// columns compare names or codes, day columns compare ranks, and rows that tie keep their earlier
// order.
void TModelGraella::ordenarFiles(std::vector<TFila>& files, int columna, Qt::SortOrder ordre) const {
    const bool desc = ordre == Qt::DescendingOrder;
    const auto perText = [&files](bool nom, bool descendent, const auto& text) {
        // The texts once per row, compared as the locale does.
        std::vector<std::pair<QString, size_t>> claus;
        claus.reserve(files.size());
        for (size_t i = 0; i < files.size(); ++i) claus.emplace_back(text(files[i], nom), i);
        std::stable_sort(claus.begin(), claus.end(), [descendent](const auto& a, const auto& b) {
            const int c = QString::localeAwareCompare(a.first, b.first);
            // Descending swaps the comparison instead of reversing the result, so equal texts keep
            // their order in both directions.
            return descendent ? c > 0 : c < 0;
        });
        std::vector<TFila> r;
        r.reserve(files.size());
        for (const auto& c : claus) r.push_back(files[c.second]);
        files = std::move(r);
    };
    const auto text = [this](const TFila& f, bool nom) {
        return f.clau.agent == 0 ? QString() : nom ? textNom(f) : textCodi(f);
    };
    if (columna == ColGraella::PosNom || columna == ColGraella::PosCodi) {
        perText(columna == ColGraella::PosNom, desc, text);
        return;
    }
    if (!EsColumnaDia(columna) || DiaColumna(columna) <= 0) {
        // The group and position columns hold no text: by code ascending.
        perText(false, false, text);
        return;
    }
    // A day: each row's rank once (the same order CompararFiles gives),
    // then a stable sort on the ranks.
    const int dia = DiaColumna(columna);
    QList<int> primers;
    QSet<int> vistos;
    std::vector<int> torn(files.size(), 0);
    std::vector<int> classe(files.size(), 0);  // 0 shift, 1 no shift, 2 no day, 3 no key
    for (size_t i = 0; i < files.size(); ++i) {
        const TFila& f = files[i];
        // Ungrouped, this is the blank row.
        if (f.capcalera || f.clau.agent == 0) {
            classe[i] = 3;
            continue;
        }
        const TQuaEfeAgeDia* d = efectius_ ? efectius_->DiaDeClau(f.clau, dia) : nullptr;
        if (!d) {
            classe[i] = 2;
            continue;
        }
        torn[i] = primerTorn(d);
        if (torn[i] == 0) {
            classe[i] = 1;
            continue;
        }
        // Each shift goes into the list once, so Ordenar works on the distinct shifts and not on
        // one entry per row.
        if (!vistos.contains(torn[i])) {
            vistos.insert(torn[i]);
            primers.append(torn[i]);
        }
    }
    QList<int> ordenats = primers;
    // Shifts the list does not hold may be missing from the result, so the ranks come from what is
    // left.
    if (torns_) torns_->Ordenar(ordenats);
    QHash<int, int> rang;
    for (qsizetype i = 0; i < ordenats.size(); ++i) rang.insert(ordenats[i], int(i));
    // Shifts the list does not hold after the others.
    std::vector<std::pair<qint64, size_t>> claus;
    claus.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        // A shift without a rank gets the number of ranked ones: with three ranked as 0, 1 and 2,
        // all the unranked ones tie at 3.
        const qint64 r = classe[i] == 0 ? rang.value(torn[i], int(ordenats.size())) : 0;
        // The class outweighs any rank, because 2^40 is larger than any int. Rank 3 gives 3, a day
        // without a shift gives 2^40 and a missing day twice that. Descending order turns the
        // classes round too, so rows without a key come first.
        claus.emplace_back(qint64(classe[i]) * (qint64(1) << 40) + r, i);
    }
    std::stable_sort(claus.begin(), claus.end(),
                     [desc](const auto& a, const auto& b) { return desc ? a.first > b.first : a.first < b.first; });
    std::vector<TFila> r;
    r.reserve(files.size());
    for (const auto& c : claus) r.push_back(files[c.second]);
    files = std::move(r);
}

void TModelGraella::sort(int columna, Qt::SortOrder ordre) {
    // The number column shows positions, so sorting by it would mean nothing.
    if (columna < 0 || columna >= columnCount() || columna == ColGraella::PosNumero) return;
    // Remembered so that Desagrupar can sort the rows the same way once the groups are gone.
    columnaOrdre_ = columna;
    ordre_ = ordre;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    if (agrupacio_ != 0) {
        // Grouped: each group's rows are sorted in place.
        std::vector<TFila> r;
        r.reserve(files_.size());
        size_t i = 0;
        while (i < files_.size()) {
            // While grouped, files_ starts with a header and each group has one, as reagrupar
            // builds it, so the row at i is a header here.
            r.push_back(files_[i++]);  // the header row
            std::vector<TFila> grup;
            while (i < files_.size() && !files_[i].capcalera) grup.push_back(files_[i++]);
            ordenarFiles(grup, columna, ordre);
            r.insert(r.end(), grup.begin(), grup.end());
        }
        files_ = std::move(r);
    } else {
        ordenarFiles(files_, columna, ordre);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TModelGraella::Agrupar(int identificador) {
    if (identificador != ColGraella::Grup && identificador != ColGraella::Carrec) {
        Desagrupar();
        return;
    }
    if (agrupacio_ == identificador) return;
    // Finishes its own reset before the next begins, so resets are not nested when changing from
    // one grouping to the other.
    if (agrupacio_ != 0) Desagrupar();
    beginResetModel();
    agrupacio_ = identificador;
    // Inside the groups the rows start by code, so a later Desagrupar also sorts by code unless
    // sort has been called in between.
    ordre_ = Qt::AscendingOrder;
    columnaOrdre_ = ColGraella::PosCodi;
    reagrupar();
    endResetModel();
}

// Rebuilds files_ with a header before each run of equal values. It sends no signals of its own,
// so it has to run inside the caller's reset, after agrupacio_ is set.
void TModelGraella::reagrupar() {
    std::vector<TFila> claus;
    for (const TFila& f : files_)
        if (!f.capcalera) claus.push_back(f);
    // Sorted by code first; the stable sort by value below keeps that order inside each group.
    ordenarFiles(claus, ColGraella::PosCodi, Qt::AscendingOrder);
    const bool grup = agrupacio_ == ColGraella::Grup;
    auto valor = [grup](const TFila& f) {
        const int v = grup ? f.clau.grup : f.clau.carrec;
        // An empty key counts as 0 and joins the rows whose value is 0, under the "-" header.
        return v == ClauBuida ? 0 : v;
    };
    std::stable_sort(claus.begin(), claus.end(), [&](const TFila& a, const TFila& b) { return valor(a) < valor(b); });
    files_.clear();
    for (size_t i = 0; i < claus.size(); ++i) {
        // Values 0, 0 and 3 give a header for 0, two rows, a header for 3 and one row.
        if (i == 0 || valor(claus[i]) != valor(claus[i - 1])) {
            TFila cap;
            cap.capcalera = true;
            cap.valorGrup = valor(claus[i]);
            files_.push_back(cap);
        }
        files_.push_back(claus[i]);
    }
}

void TModelGraella::Desagrupar() {
    if (agrupacio_ == 0) return;
    beginResetModel();
    agrupacio_ = 0;
    std::erase_if(files_, [](const TFila& f) { return f.capcalera; });
    if (files_.empty()) files_.push_back(TFila{});
    // The rows are still in group order here, so the last chosen order is applied to the whole
    // list.
    ordenarFiles(files_, columnaOrdre_, ordre_);
    endResetModel();
}
