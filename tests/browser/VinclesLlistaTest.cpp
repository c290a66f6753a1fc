// The links a record list takes as the record's truth, through the real
// list windows and cards: an embedded list hands its card every linked row,
// however many slices its fill takes, and the links its criteria hide, each
// with the attribute stored on its link; saving a card while its list fills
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
#include "data/Literals.h"
#include "data/RellotgeServidor.h"
#include "data/TaulaPag.h"
#include "data/VinclesRelacio.h"
#include "browser/ArbreSel.h"
#include "browser/PanellsRecerca.h"
#include "records/DetallRegistre.h"
#include "records/Reg.h"
#include "support/BaseProva.h"

#include <QCoreApplication>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

using namespace fitxa;

constexpr int VincleDatat = 39950;     // VinclesLlista.nuc
constexpr int VincleDatatLlista = 39951;  // VinclesLlista.nuc: dated, listed in a tab of its own
constexpr int VinclePersones = 3033;   // VinclesLlista.nuc: persons with an attribute of list 4007000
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

// A page of a class with only the name edit of its design, which shows the
// record's name: the other fields it binds have no controls here, so its
// check of mandatory fields has nothing to refuse.
class PaginaProvaNua : public PaginaDeClasse {
public:
    explicit PaginaProvaNua(const QString& classe = QStringLiteral("TRegProva01"))
        : PaginaDeClasse(classe), nom_(new TEdit(this)) {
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

// The page of module 3991, whose records have no detail table: its save
// writes nothing of its own.
class PaginaEnllacat : public PaginaProvaNua {
public:
    PaginaEnllacat() : PaginaProvaNua(QStringLiteral("TRegEnllacatProva")) {}
    bool DesarRegistre() override { return true; }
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
        for (const char* c : {"TRecercaAgents", "TRecercaPersones", "TRecercaCalendari"})
            TreureClassePanel(QLatin1String(c));
        ProvaLlistes::TearDown();
    }

    // The records of module 3991 open from their lists in cards of a page of their own.
    void enllacatsEnFitxes() {
        exec({QStringLiteral("UPDATE detstr SET StrEst = 'L' WHERE StrId = %1").arg(ModulEnllacats),
              QStringLiteral("INSERT INTO pag (PagId,PagFin,PagOrd,PagNom,PagCla,PagLit,PagVis,PagRel) "
                             "VALUES (9950,3991,1,'Enllacat','TRegEnllacatProva',0,1,0)")});
        ASSERT_TRUE(CarregarEstructModuls(*marc_.connexio, *marc_.estructModuls));
        ASSERT_TRUE(CarregarTaulaPag(*marc_.connexio, *marc_.taulaPag));
        registrarClasse(QStringLiteral("TRegEnllacatProva"), [](TFormSheet*) -> TChildForm* {
            auto* p = new PaginaEnllacat;
            p->FormCreate();
            return p;
        });
    }
    // Saves the linked record of a row of an embedded list in its card, opened
    // from the list with Enter; true when the save went through.
    static bool desarFitxaDeFila(TRegistre* incrustada, int id) {
        bool desada = false;
        quanFitxa([&desada](TDetallRegistre* d) {
            d->BotoCanviarClick();
            d->BotoSalvarClick();
            desada = d->ElementPrincipal() && d->ElementPrincipal()->Mode == 0;
            d->close();
        });
        incrustada->Arbre->PosarSeleccio({id});
        incrustada->Arbre->PosarFilaActual(incrustada->Arbre->TrobarId(id));
        QTest::keyClick(incrustada->Arbre, Qt::Key_Return);
        return desada;
    }
    // The active links of "Prova u" of a type as "linked record|start|end",
    // dates as yyyymmdd (an unset date as the kind stores it).
    QStringList vinclesAmbDates(int tipus) const {
        QStringList r;
        for (const QString& f : files(QStringLiteral("SELECT XnoDst, XnoDt1, XnoDt2 FROM xno WHERE XnoXfi = %1 AND "
                                                     "XnoOri = %2 AND XnoEst = 0")
                                          .arg(tipus)
                                          .arg(RegProvaU))) {
            const QStringList c = f.split(u'|');
            r << c.value(0) + u'|' + dia(c.value(1)) + u'|' + dia(c.value(2));
        }
        r.sort();
        return r;
    }
    // The active links of "Prova u" of a type as "linked record|attribute", by linked record.
    QStringList vinclesAmbAtribut(int tipus) const {
        return files(QStringLiteral("SELECT XnoDst, XnoAtr FROM xno WHERE XnoXfi = %1 AND XnoOri = %2 AND XnoEst = 0 "
                                    "ORDER BY XnoDst")
                         .arg(tipus)
                         .arg(RegProvaU));
    }
    // "Prova u" linked through a type to each record with its attribute, and nothing else.
    void vincular(int tipus, const QList<QPair<int, int>>& vincles) const {
        QStringList sql{QStringLiteral("DELETE FROM xno WHERE XnoXfi = %1 AND XnoOri = %2").arg(tipus).arg(RegProvaU)};
        for (qsizetype i = 0; i < vincles.size(); ++i)
            sql << QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (%1,%2,%3,%4,%5,0)")
                       .arg(tipus)
                       .arg(RegProvaU)
                       .arg(i + 1)
                       .arg(vincles[i].first)
                       .arg(vincles[i].second);
        exec(sql);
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
    // The test record's card, opened from its module's list as a user does.
    TDetallRegistre* fitxaDesDeLaLlista() {
        TRegistre* llista = obrirLlista(ModulProva);
        return llista ? obrirDesDeLlista(llista, RegProvaU) : nullptr;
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
    // Runs the action once a card not open now is up (a modal one).
    static void quanFitxa(std::function<void(TDetallRegistre*)> accio) {
        const QList<TDetallRegistre*> abans = FitxesObertes();
        auto* t = new QTimer;
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, [t, accio, abans] {
            for (TDetallRegistre* d : FitxesObertes())
                if (!abans.contains(d) && d->isVisible()) {
                    t->stop();
                    t->deleteLater();
                    accio(d);
                    return;
                }
        });
        t->start();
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

    TDetallRegistre* f = fitxaDesDeLaLlista();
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
    TDetallRegistre* f = fitxaDesDeLaLlista();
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

TEST_P(LlistesVincles, FilteredEmbeddedListHandsOverTheLinksItHides) {
    ASSERT_NO_FATAL_FAILURE(enllacatsEnFitxes());
    // What hands the list's rows to the card as the record's links: a linked
    // record's card, opened from the list and saved; the card's search on the
    // list's page, confirmed as it opens.
    enum class Lliurament { FitxaEnllacat, CercaFitxa };
    for (const Lliurament via : {Lliurament::FitxaEnllacat, Lliurament::CercaFitxa}) {
        const QString nom = via == Lliurament::FitxaEnllacat ? QStringLiteral("fitxa") : QStringLiteral("cerca");
        SCOPED_TRACE(nom.toStdString());
        // Each link keeps a value of its own on its row.
        vincular(VincleMultiple, {{RegEnllacatU, 41}, {RegEnllacatDos, 42}});
        const QStringList desats = vinclesAmbAtribut(VincleMultiple);
        ASSERT_EQ(desats.size(), 2);
        TDetallRegistre* f = fitxaDesDeLaLlista();
        ASSERT_TRUE(f);
        TRegistre* incrustada = llistaIncrustada(f, VincleMultiple);
        ASSERT_TRUE(incrustada && incrustada->Panel());
        TReg* p = pagina(f, "TRegProva01");
        ASSERT_TRUE(p);
        mostrarPagina(f, p);
        f->BotoCanviarClick();
        mostrarPagina(f, incrustada);
        // The user narrows the list to numbers from 2 on: "Enllaçat u" (number 1) is hidden.
        ASSERT_FALSE(incrustada->BotoFiltrar->isHidden());
        QTest::mouseClick(incrustada->BotoFiltrar, Qt::LeftButton);
        QTest::keyClicks(incrustada->Panel()->EditNumDe, QStringLiteral("2"));
        QTest::mouseClick(incrustada->BotoCercar, Qt::LeftButton);
        esperar(incrustada);
        ASSERT_EQ(ids(incrustada->Arbre), QList<int>{RegEnllacatDos});
        DesarPantalla(f, QStringLiteral("vincles-incrustada-filtrada"));
        if (via == Lliurament::FitxaEnllacat) {
            EXPECT_TRUE(desarFitxaDeFila(incrustada, RegEnllacatDos)) << informes_.linies.join(u'\n').toStdString()
                                                                     << ui_.missatges.join(u'\n').toStdString();
        } else {
            QList<int> triats;
            quanObert([&triats](TRegistre* pick) {
                triats = ids(pick->ArbreSel);
                DesarPantalla(pick, QStringLiteral("vincles-incrustada-filtrada-cerca"));
                pick->BotoSeleccionarClick();
            });
            f->BotoCercarClick();
            std::sort(triats.begin(), triats.end());
            EXPECT_EQ(triats, (QList<int>{RegEnllacatU, RegEnllacatDos})) << "the pick starts from every link";
        }
        mostrarPagina(f, p);
        f->BotoSalvarClick();
        EXPECT_EQ(p->Element->Mode, 0) << informes_.linies.join(u'\n').toStdString()
                                       << ui_.missatges.join(u'\n').toStdString();
        EXPECT_EQ(vinclesAmbAtribut(VincleMultiple).join(u' ').toStdString(), desats.join(u' ').toStdString());
        tancarFitxes();
        tancarLlistes();
    }
}

TEST_P(LlistesVincles, AttributedEmbeddedListKeepsEachLinksAttribute) {
    const auto persona = [this](const char* dni) {
        return files(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI = '%1'").arg(QLatin1String(dni))).value(0).toInt();
    };
    // The persons' list searches through its own panel.
    RegistrarPanellsRecerca();
    const int jordi = persona("38007919M"), marta = persona("38015838N");
    ASSERT_GT(jordi, 0);
    ASSERT_GT(marta, 0);
    // Jordi is linked as joint holder (4007002), Marta as authorised (4007003).
    vincular(VinclePersones, {{jordi, 4007002}, {marta, 4007003}});
    const QStringList desats = vinclesAmbAtribut(VinclePersones);
    ASSERT_EQ(desats.size(), 2);

    TDetallRegistre* f = fitxaDesDeLaLlista();
    ASSERT_TRUE(f);
    TRegistre* persones = llistaIncrustada(f, VinclePersones);
    ASSERT_TRUE(persones && persones->Panel());
    ASSERT_TRUE(persones->Panel()->LlistaAuxiliarActiva());
    esperar(persones);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_TRUE(p);
    mostrarPagina(f, p);
    f->BotoCanviarClick();
    mostrarPagina(f, persones);
    // Each row shows the attribute stored on its link.
    const int seccio = persones->Arbre->SeccioCombo();
    ASSERT_GT(seccio, 0);
    const auto atributs = [persones, seccio] {
        QStringList r;
        for (TFila fila : persones->Arbre->Files())
            r << QString::number(fila->Id) + u'=' +
                     persones->Arbre->model()->data(persones->Arbre->model()->indexDe(fila, seccio)).toString();
        r.sort();
        return r.join(u' ').toStdString();
    };
    QStringList esperats{QString::number(jordi) + u'=' + TextLiteral(700106),
                         QString::number(marta) + u'=' + TextLiteral(700107)};
    esperats.sort();
    EXPECT_EQ(atributs(), esperats.join(u' ').toStdString());
    persones->Arbre->scrollTo(persones->Arbre->model()->indexDe(persones->Arbre->Files().value(0), seccio));
    DesarPantalla(f, QStringLiteral("vincles-incrustada-atributs"));
    // The card's search on the list's page, confirmed as it opens, hands the
    // list's rows to the page; the card is saved.
    QList<int> triats;
    quanObert([&triats](TRegistre* pick) {
        triats = ids(pick->ArbreSel);
        pick->BotoSeleccionarClick();
    });
    f->BotoCercarClick();
    std::sort(triats.begin(), triats.end());
    EXPECT_EQ(triats, (QList<int>{std::min(jordi, marta), std::max(jordi, marta)}));
    EXPECT_EQ(atributs(), esperats.join(u' ').toStdString());
    mostrarPagina(f, p);
    f->BotoSalvarClick();
    EXPECT_EQ(p->Element->Mode, 0) << informes_.linies.join(u'\n').toStdString()
                                   << ui_.missatges.join(u'\n').toStdString();
    EXPECT_EQ(vinclesAmbAtribut(VinclePersones).join(u' ').toStdString(), desats.join(u' ').toStdString());
}

TEST_P(LlistesVincles, DatedEmbeddedListKeepsEachLinksDates) {
    ASSERT_NO_FATAL_FAILURE(enllacatsEnFitxes());
    // What may hand the list's rows to the card before it saves: nothing (the
    // card is changed and saved); a linked record's card, opened from the list
    // and saved; the card's search on the list's page, confirmed as it opens.
    enum class Lliurament { Cap, FitxaEnllacat, CercaFitxa };
    for (const Lliurament via : {Lliurament::Cap, Lliurament::FitxaEnllacat, Lliurament::CercaFitxa}) {
        const char* nom = via == Lliurament::Cap             ? "cap"
                          : via == Lliurament::FitxaEnllacat ? "fitxa"
                                                             : "cerca";
        SCOPED_TRACE(nom);
        // "Enllaçat u" twice (2025, and since 2026), "Enllaçat dos" for four months.
        QStringList sql{QStringLiteral("DELETE FROM xno WHERE XnoXfi = %1").arg(VincleDatatLlista)};
        for (const auto& [ordre, desti, inici, fi] :
             {std::tuple{1, RegEnllacatU, "2025-01-01", "2025-12-31"}, std::tuple{2, RegEnllacatU, "2026-01-01", "1899-12-30"},
              std::tuple{3, RegEnllacatDos, "2026-03-01", "2026-06-30"}})
            sql << QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst,XnoDat,XnoDt1,XnoDt2) "
                                  "VALUES (%1,%2,%3,%4,0,0,'%5 00:00:00','%5 00:00:00','%6 00:00:00')")
                       .arg(VincleDatatLlista)
                       .arg(RegProvaU)
                       .arg(ordre)
                       .arg(desti)
                       .arg(QLatin1String(inici), QLatin1String(fi));
        exec(sql);
        const QStringList desats = vinclesAmbDates(VincleDatatLlista);
        ASSERT_EQ(desats.size(), 3) << desats.join(u' ').toStdString();
        TDetallRegistre* f = fitxaDesDeLaLlista();
        ASSERT_TRUE(f);
        TRegistre* incrustada = llistaIncrustada(f, VincleDatatLlista);
        ASSERT_TRUE(incrustada && incrustada->Panel());
        esperar(incrustada);
        TReg* p = pagina(f, "TRegProva01");
        ASSERT_TRUE(p);
        mostrarPagina(f, p);
        f->BotoCanviarClick();
        mostrarPagina(f, incrustada);
        QList<int> mostrats = ids(incrustada->Arbre);
        std::sort(mostrats.begin(), mostrats.end());
        EXPECT_EQ(mostrats, (QList<int>{RegEnllacatU, RegEnllacatDos}));
        if (via == Lliurament::FitxaEnllacat) {
            EXPECT_TRUE(desarFitxaDeFila(incrustada, RegEnllacatDos)) << informes_.linies.join(u'\n').toStdString()
                                                                     << ui_.missatges.join(u'\n').toStdString();
        } else if (via == Lliurament::CercaFitxa) {
            quanObert([](TRegistre* pick) { pick->BotoSeleccionarClick(); });
            f->BotoCercarClick();
        }
        DesarPantalla(f, QStringLiteral("vincles-incrustada-datats-") + QLatin1String(nom));
        mostrarPagina(f, p);
        f->BotoSalvarClick();
        EXPECT_EQ(p->Element->Mode, 0) << informes_.linies.join(u'\n').toStdString()
                                       << ui_.missatges.join(u'\n').toStdString();
        EXPECT_EQ(vinclesAmbDates(VincleDatatLlista).join(u' ').toStdString(), desats.join(u' ').toStdString());
        tancarFitxes();
        tancarLlistes();
    }
}
