/*
 * Builds the column descriptions a record list's tree is set up with, sorts the tree the first
 * time, and works out where the buttons below it go. Descriptions come either from the column
 * table's rows or, for lists that show a raw table, from that table's own fields. The first sort
 * reads the columns back from the tree, picks the sort keys by their ColIni, and then sets keys
 * and direction before sorting. The button placement is plain arithmetic that returns names with x
 * positions and touches no widget.
 */
#include "browser/ColumnesArbre.h"

#include "common/Consulta.h"
#include "data/Cmp.h"
#include "data/Col.h"
#include "data/Context.h"
#include "data/Literals.h"
#include "records/ConstructorPagines.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QWidget>
#include <algorithm>

namespace {

TColumnaArbre deFila(const TColBas& c) {
    TColumnaArbre r;
    r.ColSor = c.ColSor;
    r.ColSty = c.ColSty;
    r.ColEsm = c.ColEsm;
    r.ColInv = c.ColInv;
    r.ColChk = c.ColChk;
    r.ColBot = c.ColBot;
    r.ColCmb = c.ColCmb;
    r.ColDis = c.ColDis;
    r.ColId = c.ColId;
    r.ColCmp = c.ColCmp;
    r.ColIni = c.ColIni;
    r.ColCam = c.ColCam;
    r.Titol = TextLiteral(c.ColCap);
    // Needs Titol already set: a title X gives the literal followed by 'X' in quotes.
    r.Consell = TextLiteral(28394) + QStringLiteral(" '") + r.Titol + QLatin1Char('\'');
    r.Ample = c.ColAmp;
    return r;
}

}  // namespace

QList<TColumnaArbre> ColumnesLlista(int estructura, int tipusLlista, const QStringList& exclosos) {
    QList<TColumnaArbre> r;
    const TCol* col = marc().col.get();
    if (!col) return r;
    QList<const TColBas*> files = col->ColumnesFinestra(estructura, tipusLlista);
    // Type 0 serves as the default set. The test comes before the filters below, so a type whose
    // own columns are all filtered out gives an empty list, not the default one.
    if (files.isEmpty()) files = col->ColumnesFinestra(estructura, 0);
    for (const TColBas* f : files) {
        if (exclosos.contains(f->ColCam)) continue;
        if (f->ColCmp > 0) {
            // Its field must exist, and its module be enabled.
            const TCBas* def = marc().cmp ? marc().cmp->Definicio(f->ColCmp) : nullptr;
            if (!def) continue;
            if (def->CmpMod > 0 && !ModulPermesFitxa(def->CmpMod)) continue;
        }
        r << deFila(*f);
    }
    return r;
}

QList<TColumnaArbre> ColumnesTaula(int tipusLlista, TConnexioBD* connexio) {
    QList<TColumnaArbre> r;
    const QString taula = tipusLlista == 11 ? QStringLiteral("col") : tipusLlista == 12 ? QStringLiteral("cmp")
                                                                                        : QStringLiteral("reg");
    TConsulta q(connexio);
    q.Param.Camps << QStringLiteral("*");
    q.Param.Taules << taula;
    // No row can match, so the query brings back just the field names and types. If it fails the
    // list is empty.
    q.Param.Condicions << QStringLiteral("1=0");
    if (!q.Executar() || !q.Resultat()) return r;
    const QSqlRecord& reg = q.Resultat()->Registre();
    for (int i = 0; i < reg.count(); ++i) {
        const QSqlField camp = reg.field(i);
        TColumnaArbre c;
        c.Titol = camp.name();
        c.ColCam = camp.name();
        c.Ample = 100;
        switch (camp.metaType().id()) {
        case QMetaType::QString:
            c.ColSor = 1;
            break;
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QDateTime:
            c.ColSor = 2;
            break;
        case QMetaType::Bool:
        case QMetaType::QByteArray:
            c.ColSor = 0;
            break;
        default:
            // Whatever is left, numbers above all, gets 4, but an auto-value field gets 0 like the
            // booleans and byte arrays.
            c.ColSor = camp.isAutoValue() ? 0 : 4;
            break;
        }
        r << c;
        // The extra column follows its number directly and carries no ColCam, since no field of
        // the table holds that text.
        if (taula == QLatin1String("col") && camp.name().compare(QLatin1String("ColCap"), Qt::CaseInsensitive) == 0) {
            // The caption's text beside its literal number.
            TColumnaArbre t;
            t.Titol = TextLiteral(34007);
            t.ColSor = 1;
            t.Ample = 200;
            r << t;
        }
    }
    return r;
}

// Goes from the last column to the first, taking a column when its ColIni is positive and above
// those taken so far; on equal values the rightmost wins. Keys are positions plus one, because
// section 0 is not in the list. With ColIni 30, 20, 10 the keys are gathered as 3, 2, 1 and
// returned as 1, 3, 2.
TOrdreInicial OrdreInicial(const QList<TColumnaArbre>& columnes) {
    TOrdreInicial r;
    int maxim = -1;
    for (int i = int(columnes.size()) - 1; i >= 0; --i) {
        const int ini = columnes[i].ColIni;
        if (ini != 0 && ini > maxim) {
            r.claus << i + 1;
            maxim = ini;
        }
    }
    if (r.claus.isEmpty()) return r;
    // The header click on the last key: it goes first.
    r.claus.prepend(r.claus.takeLast());
    // The last digit of the highest ColIni gives the direction: 30 sorts ascending, 31 descending.
    r.descendent = maxim % 10 != 0;
    return r;
}

void OrdenacioInicial(TArbreLlista& arbre) {
    QList<TColumnaArbre> columnes;
    for (int s = 1; s < arbre.NombreSeccions(); ++s) columnes << *arbre.Columna(s);
    const TOrdreInicial o = OrdreInicial(columnes);
    if (o.claus.isEmpty()) return;
    arbre.ClausOrdre() = o.claus;
    if (TColumnaArbre* c = arbre.Columna(o.claus.first())) c->Direccio = 1;
    arbre.PosarDireccioOrdre(o.descendent ? Qt::DescendingOrder : Qt::AscendingOrder);
    arbre.Ordenar();
}

QList<QPair<QString, int>> DisposicioBotonsBaix(const TDisposicioBaix& d) {
    QList<QPair<QString, int>> r;
    // Left group.
    int x = d.esquerraArbre + d.ampleEsquerra;
    int fiEsquerra = x;
    for (const TBotoBaix& b : d.esquerra) {
        if (!b.visible) continue;
        r.append({b.nom, x});
        fiEsquerra = x + b.ample;
        x = fiEsquerra + 4;
    }
    // Centre group, near the middle (three button widths to its left), never
    // over the left group.
    int w = 0;
    for (const TBotoBaix& b : d.centre)
        if (b.visible) w += (w ? 4 : 0) + b.ample;
    // Left edge of an exactly centred group. With width 800, w 200 and the left group ending at
    // 100, a is 300 and the group starts at 225; ending at 260, the maximum below moves it to 264.
    const int a = (d.ampleBaix - w) / 2;
    int inici = fiEsquerra < a ? a - 75 : fiEsquerra + 4;
    inici = std::max(inici, fiEsquerra + 4);
    x = inici;
    int fiCentre = inici;
    for (const TBotoBaix& b : d.centre) {
        if (!b.visible) continue;
        r.append({b.nom, x});
        fiCentre = x + b.ample;
        x = fiCentre + 4;
    }
    // Right group, from the right edge leftwards, 1 pixel apart; moved right
    // when it would overlap the centre group.
    QList<QPair<QString, int>> dreta;
    int dret = d.ampleBaix - d.ampleDret;
    for (const TBotoBaix& b : d.dreta) {
        if (!b.visible) continue;
        const int esquerra = dret - b.ample;
        dreta.append({b.nom, esquerra});
        dret = esquerra - 1;
    }
    if (!dreta.isEmpty()) {
        // The buttons were placed right to left, so the last one holds the group's left edge. The
        // whole group shifts by one amount to keep its spacing: edge 480 against a centre end of
        // 500 moves it 21, to 501.
        const int vora = dreta.last().second;
        if (vora < fiCentre) {
            const int desplacament = fiCentre - vora + 1;
            for (auto& p : dreta) p.second += desplacament;
        }
    }
    r += dreta;
    return r;
}

void AjustarBotonsArbre(const QString& lletraEstat, QWidget* botoArbre, QWidget* botoPlegar, QWidget* botoDesplegar,
                        QWidget* botoAjust) {
    const bool arbre = lletraEstat == QLatin1String("A");
    for (QWidget* w : {botoArbre, botoPlegar, botoDesplegar})
        if (w) w->setVisible(arbre);
    // The column chooser serves every list.
    if (botoAjust) botoAjust->setEnabled(true);
}
