// The links a record list takes as the record's truth, through the real
// list windows and cards: an embedded list hands its card every linked row,
// however many slices its fill takes; saving a card while its list fills
// leaves the fill going and every record listed once; "Link" on a filtered
// list withdraws only what the user took out of the pick; a dated two-tree
// pick opened from a record page hands the chosen links to the page, which
// saves them.

#include "ProvaLlistes.h"

#include "common/DataHora.h"
#include "controls/Botons.h"
#include "controls/Edicions.h"
#include "data/ConsultesModuls.h"
#include "data/DefElement.h"
#include "data/EstructModuls.h"
#include "data/RellotgeServidor.h"
#include "data/VinclesRelacio.h"
#include "browser/ArbreSel.h"
#include "records/DetallRegistre.h"
#include "records/Reg.h"
#include "support/BaseProva.h"

#include <QCoreApplication>
#include <QSet>
#include <QTest>

namespace {

using namespace fitxa;

constexpr int VincleDatat = 39950;  // VinclesLlista.nuc
const QString FormatGraella = QStringLiteral("dd/MM/yyyy");  // the date grid's dates

QList<int> enters(const QStringList& files) {
    QList<int> r;
    for (const QString& f : files) r << f.toInt();
    return r;
}

// A date of the database as yyyyMMdd, whatever the kind writes it as.
QString dia(const QString& text) {
    QString xifres;
    for (QChar c : text)
        if (c.isDigit()) xifres += c;
    return xifres.left(8);
}

QString dia(TDateTime d) { return aQDate(d).toString(QStringLiteral("yyyyMMdd")); }

// The test module's first page with only its name edit of its design, which
// shows the record's name: the other fields it binds have no controls here,
// so its check of mandatory fields has nothing to refuse.
class PaginaProvaNua : public PaginaDeClasse {
public:
    PaginaProvaNua() : PaginaDeClasse(QStringLiteral("TRegProva01")), nom_(new TEdit(this)) {
        nom_->setObjectName(QStringLiteral("EditNom"));
    }
    void CarregarRegistre() override {
        PaginaDeClasse::CarregarRegistre();
        nom_->setText(Element ? NomRegistre(Element->RegId) : QString());
    }
    bool ValidarRegistre() override { return true; }

private:
    TEdit* nom_;
};

}  // namespace

class LlistesVincles : public ProvaLlistes {
protected:
    QStringList scripts() const override {
        return testdb::fixtureScripts() << testdb::testsPath(QStringLiteral("browser/VinclesLlista.nuc"));
    }
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The test module's list opens its records in cards, as the roster's record lists do.
        exec({QStringLiteral("UPDATE detstr SET StrEst = 'L' WHERE StrId = %1").arg(ModulProva)});
        ASSERT_TRUE(CarregarEstructModuls(*marc_.connexio, *marc_.estructModuls));
        registrarClasse(QStringLiteral("TRegProva01"), [](TFormSheet*) -> TChildForm* {
            auto* p = new PaginaProvaNua;
            p->FormCreate();
            return p;
        });
        ui_.resposta = 1;  // the large-list question goes on
    }
    void TearDown() override {
        tancarFitxes();
        restaurarClasses();
        ProvaLlistes::TearDown();
    }

    // The active links of "Prova u" of a type, by linked record.
    QList<int> vinculats(int tipus) const {
        return enters(files(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoXfi = %1 AND XnoOri = %2 AND XnoEst = 0 "
                                           "ORDER BY XnoDst")
                                .arg(tipus)
                                .arg(RegProvaU)));
    }
    // The card of a row, opened from its list with Enter as a user does.
    static TDetallRegistre* obrirDesDeLlista(TRegistre* llista, int id) {
        const QList<TDetallRegistre*> abans = FitxesObertes();
        TFila f = llista->Arbre->TrobarId(id);
        if (!f) return nullptr;
        llista->Arbre->PosarSeleccio({id});
        llista->Arbre->PosarFilaActual(f);
        QTest::keyClick(llista->Arbre, Qt::Key_Return);
        for (TDetallRegistre* d : FitxesObertes())
            if (!abans.contains(d)) return d;
        return nullptr;
    }
    // The card's list embedded for a link type.
    static TRegistre* llistaIncrustada(TDetallRegistre* f, int tipus) {
        for (int i = 0; i < f->PageControlDetall->count(); ++i)
            if (auto* r = qobject_cast<TRegistre*>(f->LlistaPagina(i));
                r && r->ElementFinestra() && r->ElementFinestra()->TipusVincle == tipus)
                return r;
        return nullptr;
    }
    static void mostrarPagina(TDetallRegistre* f, QWidget* dins) {
        for (int i = 0; i < f->PageControlDetall->count(); ++i)
            if (f->PageControlDetall->widget(i)->isAncestorOf(dins)) f->PageControlDetall->setCurrentIndex(i);
    }
};
MORV_PROVA_FITXA(LlistesVincles);

TEST_P(LlistesVincles, EmbeddedListHandsEveryLinkedRowToTheCard) {
    // 602 more records linked to "Prova u": the embedded list fills in three slices.
    afegirRegistres(ModulEnllacats, 9700000, 602, QStringLiteral("20260101000000"));
    QStringList sql;
    for (int i = 0; i < 602; ++i)
        sql << QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (%1,%2,%3,%4,0,0)")
                   .arg(VincleMultiple)
                   .arg(RegProvaU)
                   .arg(i + 3)
                   .arg(9700000 + i);
    exec(sql);
    const QList<int> enllacats = vinculats(VincleMultiple);
    ASSERT_EQ(enllacats.size(), 604);

    TRegistre* llista = obrirLlista(ModulProva);
    ASSERT_TRUE(llista);
    TDetallRegistre* f = obrirDesDeLlista(llista, RegProvaU);
    ASSERT_TRUE(f);
    TRegistre* incrustada = llistaIncrustada(f, VincleMultiple);
    ASSERT_TRUE(incrustada && incrustada->Panel());
    esperar(incrustada);
    ASSERT_EQ(incrustada->Arbre->NombreFiles(), 604);
    f->BotoCanviarClick();
    // The card's search on the list's page: every linked record is chosen in
    // the pick, which is confirmed as it is; the list reloads with them and
    // hands them to the page at once, while its rows are still coming.
    mostrarPagina(f, incrustada);
    int triats = 0;
    quanObert([&triats](TRegistre* pick) {
        triats = pick->ArbreSel->NombreFiles();
        pick->BotoSeleccionarClick();
    });
    f->BotoCercarClick();
    EXPECT_EQ(triats, 604);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_TRUE(p);
    const DefRelacio* d = p->DescriptorVincle(VincleMultiple);
    ASSERT_TRUE(d);
    EXPECT_EQ(int(d->Vincles.size()), 604);
    DesarPantalla(f, QStringLiteral("vincles-incrustada-604"));
    mostrarPagina(f, p);
    f->BotoSalvarClick();
    EXPECT_EQ(p->Element->Mode, 0) << informes_.linies.join(u'\n').toStdString() << ui_.missatges.join(u'\n').toStdString();
    EXPECT_EQ(vinculats(VincleMultiple), enllacats);
}

TEST_P(LlistesVincles, SavingCardsWhileTheirListFillsKeepsEveryRowOnce) {
    afegirRegistres(ModulProva, 9600000, 1004, QStringLiteral("20260101000000"));
    exec({QStringLiteral("INSERT INTO detprv (PrvId) VALUES (9601003)")});
    TRegistre* llista = obrirLlista(ModulProva);
    ASSERT_TRUE(llista && llista->Panel());
    const int nombre = llista->Arbre->NombreFiles();
    ASSERT_GE(nombre, 1004);
    // Cards of the first and the last record, opened from the list.
    TDetallRegistre* primera = obrirDesDeLlista(llista, RegProvaU);
    TDetallRegistre* darrera = obrirDesDeLlista(llista, 9601003);
    ASSERT_TRUE(primera && darrera);
    // A new search, a few rows a turn: both are saved while it fills.
    llista->Panel()->MidaTall = 20;
    QTest::mouseClick(llista->BotoRefresc, Qt::LeftButton);
    ASSERT_TRUE(llista->Panel()->Omplint());
    for (TDetallRegistre* f : {primera, darrera}) {
        f->BotoCanviarClick();
        f->BotoSalvarClick();
        EXPECT_EQ(f->ElementPrincipal()->Mode, 0) << informes_.linies.join(u'\n').toStdString() << ui_.missatges.join(u'\n').toStdString();
        EXPECT_TRUE(llista->Panel()->Omplint()) << "a one-row refresh ended the fill";
    }
    esperar(llista);
    const QList<int> vistos = ids(llista->Arbre);
    EXPECT_EQ(vistos.size(), nombre);
    EXPECT_EQ(QSet<int>(vistos.cbegin(), vistos.cend()).size(), nombre);
    EXPECT_TRUE(vistos.contains(RegProvaU));
    EXPECT_TRUE(vistos.contains(9601003));
    DesarPantalla(llista, QStringLiteral("vincles-refresc-omplint"));
}

TEST_P(LlistesVincles, LinkOnAFilteredListKeepsTheLinksItHides) {
    afegirRegistres(ModulEnllacats, 9400000, 1, QStringLiteral("20260101000000"));
    ASSERT_EQ(vinculats(VincleMultiple), (QList<int>{RegEnllacatU, RegEnllacatDos}));
    TDefElement e;
    e.Modul = ModulEnllacats;
    e.TipusVincle = VincleMultiple;
    e.RegOrigen = RegProvaU;
    QList<int> mostrats, despres;
    quanObert([&](TRegistre* r) {
        // Numbers from 2 on: "Enllaçat u" (number 1) is hidden.
        if (r->PanelRecerca->isHidden()) QTest::mouseClick(r->BotoFiltrar, Qt::LeftButton);
        QTest::keyClicks(r->Panel()->EditNumDe, QStringLiteral("2"));
        QTest::mouseClick(r->BotoCercar, Qt::LeftButton);
        esperar(r);
        mostrats = ids(r->Arbre);
        // In the pick the new record joins the shown one.
        quanObert([](TRegistre* pick) {
            pick->BotoCercarClick(pick->BotoCercar);
            esperar(pick);
            pick->Arbre->PosarSeleccio({9400000});
            pick->Arbre->PosarFilaActual(pick->Arbre->TrobarId(9400000));
            QTest::mouseClick(pick->BotoAfegir, Qt::LeftButton);
            DesarPantalla(pick, QStringLiteral("vincles-filtrat-pick"));
            pick->BotoSeleccionarClick();
        });
        r->BotoVincleClick();
        esperar(r);
        despres = ids(r->Arbre);
        DesarPantalla(r, QStringLiteral("vincles-filtrat"));
        r->BotoTancarClick();
    });
    QList<int> res{0};
    TObrirRegistre o;
    o.tipusLlista = ModulEnllacats;
    o.element = &e;
    o.mode = 0;
    o.resultat = &res;
    ObrirRegistre(o);
    EXPECT_EQ(mostrats, QList<int>{RegEnllacatDos});
    std::sort(despres.begin(), despres.end());
    EXPECT_EQ(despres, (QList<int>{RegEnllacatDos, 9400000}));
    EXPECT_EQ(vinculats(VincleMultiple), (QList<int>{RegEnllacatU, RegEnllacatDos, 9400000}));
}

TEST_P(LlistesVincles, DatedPickFromARecordPageHandsTheChosenLinksToThePage) {
    TRegistre* llista = obrirLlista(ModulProva);
    ASSERT_TRUE(llista);
    TDetallRegistre* f = obrirDesDeLlista(llista, RegProvaU);
    ASSERT_TRUE(f);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_TRUE(p);
    const int index = p->IndexDescriptorVincle(VincleDatat);
    ASSERT_GE(index, 0);
    f->BotoCanviarClick();
    const QString avui = aQDate(std::floor(DataHoraActual())).toString(FormatGraella);
    QStringList graella;
    quanObert([&](TRegistre* pick) {
        // The stored link is in the grid; "Enllaçat dos" is added today.
        const auto files = [pick] {
            QStringList r;
            for (int i = pick->GraellaSel->fixedRows(); i < pick->GraellaSel->rowCount(); ++i)
                r << pick->GraellaSel->cell(0, i) + u'|' + pick->GraellaSel->cell(1, i) + u'|' +
                         pick->GraellaSel->cell(2, i);
            return r;
        };
        graella = files();
        pick->BotoCercarClick(pick->BotoCercar);
        esperar(pick);
        pick->Arbre->PosarSeleccio({RegEnllacatDos});
        pick->Arbre->PosarFilaActual(pick->Arbre->TrobarId(RegEnllacatDos));
        QTest::mouseClick(pick->BotoAfegir, Qt::LeftButton);
        graella << files();
        DesarPantalla(pick, QStringLiteral("vincles-datats-pick"));
        pick->BotoSeleccionarClick();
    });
    EXPECT_TRUE(p->ObrirVincle(TReg::BaseTagVincle + index, {}));
    const QString ahir = aQDate(std::floor(DataHoraActual()) - 1).toString(FormatGraella);
    EXPECT_EQ(graella.join(u'\n').toStdString(),
              (QStringList{QStringLiteral("Enllaçat u|01/01/2026|"), QStringLiteral("Enllaçat dos|") + avui + u'|',
                           QStringLiteral("Enllaçat u|01/01/2026|") + ahir})
                  .join(u'\n')
                  .toStdString());
    const DefRelacio* d = p->DescriptorVincle(VincleDatat);
    ASSERT_TRUE(d);
    ASSERT_EQ(int(d->Vincles.size()), 2);
    f->BotoSalvarClick();
    EXPECT_EQ(p->Element->Mode, 0) << informes_.linies.join(u'\n').toStdString() << ui_.missatges.join(u'\n').toStdString();
    const QStringList desats = files(QStringLiteral("SELECT XnoDst, XnoDt1, XnoDt2 FROM xno WHERE XnoXfi = %1 AND "
                                                    "XnoOri = %2 AND XnoEst = 0 ORDER BY XnoDst")
                                         .arg(VincleDatat)
                                         .arg(RegProvaU));
    ASSERT_EQ(desats.size(), 2) << desats.join(u'\n').toStdString();
    const TDateTime hui = std::floor(DataHoraActual());
    const QStringList u = desats[0].split(u'|'), dos = desats[1].split(u'|');
    EXPECT_EQ(u.value(0).toInt(), RegEnllacatU);
    EXPECT_EQ(dia(u.value(1)), QStringLiteral("20260101"));
    EXPECT_EQ(dia(u.value(2)), dia(hui - 1));
    EXPECT_EQ(dos.value(0).toInt(), RegEnllacatDos);
    EXPECT_EQ(dia(dos.value(1)), dia(hui));
}
