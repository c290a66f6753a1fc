// The node chooser: a module's record hierarchy picked, cleared or
// cancelled; the records linked to a record by link type; a list of
// records; and the look-up of a record by its name.
#include "ProvaLlistes.h"

#include "browser/SeleccioNode.h"
#include "controls/Arbres.h"
#include "controls/Botons.h"
#include "data/DefElement.h"
#include "records/DetallRegistre.h"
#include "records/Reg.h"
#include "data/ConsultesModuls.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

using namespace fitxa;

namespace {

// Runs the action once the next node chooser is up.
void quanDialeg(std::function<void(TSeleccioNode*)> accio) {
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, accio] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TSeleccioNode*>(w); d && d->isVisible()) {
                t->stop();
                t->deleteLater();
                accio(d);
                return;
            }
    });
    t->start();
}

// The items of a tree as "text>child" paths with their record ids, in walk order.
QStringList camins(const QTreeWidget* arbre) {
    QStringList r;
    std::function<void(const QTreeWidgetItem*, const QString&)> recorrer = [&](const QTreeWidgetItem* i,
                                                                               const QString& pare) {
        const QString cami = pare.isEmpty() ? i->text(0) : pare + u'>' + i->text(0);
        r << cami + u'=' + QString::number(TSeleccioNode::IdItem(i));
        for (int k = 0; k < i->childCount(); ++k) recorrer(i->child(k), cami);
    };
    for (int k = 0; k < arbre->topLevelItemCount(); ++k) recorrer(arbre->topLevelItem(k), QString());
    return r;
}

QTreeWidgetItem* buscar(const QTreeWidget* arbre, const QString& text) {
    const QList<QTreeWidgetItem*> l = arbre->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return l.value(0);
}

}  // namespace

class SeleccioNodeBd : public ProvaLlistes {};
MORV_PROVA_FITXA(SeleccioNodeBd);

TEST_P(SeleccioNodeBd, PickFromTheModuleHierarchy) {
    // A record whose parent is inactive and one whose parent is of another
    // module: both at the top level, beside the root.
    exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegCre,RegMod,RegBlo,RegPare) "
                         "VALUES (9100040,3992,0,5,0,'D','Retirat','20260101000000','20260101000000','D',0)"),
          QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegCre,RegMod,RegBlo,RegPare) "
                         "VALUES (9100041,3992,0,6,0,'A','Orfe','20260101000000','20260101000000','D',9100040)"),
          QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegCre,RegMod,RegBlo,RegPare) "
                         "VALUES (9100042,3992,0,7,0,'A','Estranger','20260101000000','20260101000000','D',%1)")
              .arg(RegProvaU)});
    const QString arrel = NomModul(ModulArbre);
    QStringList vist;
    int id = 77;
    QString text = QStringLiteral("abans");
    quanDialeg([&](TSeleccioNode* d) {
        vist = camins(d->Arbre);
        EXPECT_EQ(d->windowTitle(), TextLiteral(17000));
        EXPECT_FALSE(d->BotoNetejar->isHidden());
        EXPECT_TRUE(d->BotoImprimir->isHidden());
        d->Arbre->setCurrentItem(buscar(d->Arbre, QStringLiteral("Fulla")));
        DesarPantalla(d, QStringLiteral("seleccio-node-jerarquia"));
        d->BotoAcceptar->click();
    });
    SeleccionarNode(ModulArbre, 0, id, text);
    EXPECT_EQ(vist, (QStringList{arrel + "=0", arrel + ">Arrel=9100030", arrel + ">Arrel>Branca=9100031",
                                 arrel + ">Arrel>Branca>Fulla=9100032", arrel + ">Apart=9100033", "Orfe=9100041",
                                 "Estranger=9100042"}));
    EXPECT_EQ(id, RegFulla);
    EXPECT_EQ(text, QStringLiteral("Fulla"));

    // The root item: id 0 and the module's caption.
    quanDialeg([](TSeleccioNode* d) {
        d->Arbre->setCurrentItem(d->Arbre->topLevelItem(0));
        emit d->Arbre->itemDoubleClicked(d->Arbre->topLevelItem(0), 0);
    });
    SeleccionarNode(ModulArbre, 0, id, text);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(text, arrel);

    // "Netejar": 0 and no text; cancelled: the caller's values stay.
    id = 5;
    quanDialeg([](TSeleccioNode* d) { d->BotoNetejar->click(); });
    SeleccionarNode(ModulArbre, 0, id, text);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(text, QString());
    id = 5;
    text = QStringLiteral("meu");
    quanDialeg([](TSeleccioNode* d) {
        d->Arbre->setCurrentItem(buscar(d->Arbre, QStringLiteral("Branca")));
        d->BotoCancelar->click();
    });
    SeleccionarNode(ModulArbre, 0, id, text);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(text, QStringLiteral("meu"));
}

TEST_P(SeleccioNodeBd, RecordIdByName) {
    struct Cas {
        int modul;
        const char* nom;
        int esperat;
    };
    const Cas casos[] = {
        {ModulArbre, "Branca", RegBranca},
        {ModulArbre, "branca x", -1},
        {ModulProva, "Branca", -1},        // another module's name
        {ModulArbre, "Branca' OR '1'='1", -1},
        {ModulArbre, "%", -1},
        {ModulProva, "Prova u", RegProvaU},
    };
    for (const Cas& c : casos) {
        int id = 99;
        CercarRegIdPerNom(c.modul, QString::fromUtf8(c.nom), id);
        EXPECT_EQ(id, c.esperat) << c.nom;
    }
}

TEST_P(SeleccioNodeBd, RecordsLinkedToARecordAndAList) {
    // "Prova u": two destinations by two link types (groups and records in
    // module order, the later created first), two origins from the tree module, and a link to a record of a
    // module that is not enabled (module 1), which never shows.
    exec({QStringLiteral("DELETE FROM xno WHERE XnoXfi = %1").arg(VincleCampsUsuari),
          QStringLiteral("UPDATE reg SET RegCre = '2026-02-01 00:00:00' WHERE RegId IN (%1,%2)").arg(RegEnllacatDos).arg(RegFulla),
          QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoEst) VALUES (%1,%2,3,9100960,0)")
              .arg(VincleMultiple)
              .arg(RegProvaU)});
    TDefElement e;
    e.RegId = RegProvaU;
    e.Modul = ModulProva;
    QStringList vist;
    const auto veure = [&] {
        quanDialeg([&](TSeleccioNode* d) {
            vist = camins(d->Arbre);
            EXPECT_EQ(d->windowTitle(), TextLiteral(28123));
            EXPECT_TRUE(d->BotoNetejar->isHidden());
            EXPECT_FALSE(d->BotoImprimir->isHidden());
            DesarPantalla(d, QStringLiteral("seleccio-node-vincles"));
            d->BotoCancelar->click();
        });
        MostrarVinclesRegistre(e);
    };
    veure();
    const auto lit = [](int tipus, const char* columna) {
        return TextLiteral(marc().llistaXfi->ValorEnter(tipus, QString::fromLatin1(columna)));
    };
    const QString unic = lit(VincleUnic, "XfiLit"), multiple = lit(VincleMultiple, "XfiLit"),
                  arbre = NomModul(ModulArbre);
    ASSERT_TRUE(lit(VincleArbre, "XfiLit2").isEmpty());  // the other direction's caption: the module's
    EXPECT_EQ(vist.join(u'|').toStdString(), QStringList({multiple + "=-399019", multiple + ">2=9100021", multiple + ">1=9100020",
                                            unic + "=-399009", unic + ">1=9100020", arbre + "=-399028",
                                            arbre + ">3=9100032", arbre + ">1=9100030"})
                                   .join(u'|').toStdString());
    // A record also linked by type 3105 does not show, by any link (its
    // group stays).
    exec({QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoEst) VALUES (3105,%1,1,%2,0)")
              .arg(RegProvaU)
              .arg(RegEnllacatU)});
    veure();
    EXPECT_EQ(vist.join(u'|').toStdString(), QStringList({multiple + "=-399019", multiple + ">2=9100021", unic + "=-399009", arbre + "=-399028",
                                            arbre + ">3=9100032", arbre + ">1=9100030"})
                                   .join(u'|').toStdString());

    // No links: the single "none" item; accepting it opens nothing.
    e.RegId = RegProvaDos;
    quanDialeg([&](TSeleccioNode* d) {
        vist = camins(d->Arbre);
        d->Arbre->setCurrentItem(d->Arbre->topLevelItem(0));
        d->BotoAcceptar->click();
        EXPECT_TRUE(d->isVisible());
        d->BotoCancelar->click();
    });
    ui_.missatges.clear();
    MostrarVinclesRegistre(e);
    EXPECT_EQ(vist, QStringList{TextLiteral(28107) + "=0"});
    EXPECT_TRUE(ui_.missatges.isEmpty());

    // A list of records; a record gone since is reported (literal 90013).
    quanDialeg([&](TSeleccioNode* d) {
        vist = camins(d->Arbre);
        EXPECT_EQ(d->windowTitle(), NomModul(ModulArbre));
        DesarPantalla(d, QStringLiteral("seleccio-node-llista"));
        // A header click sorts descending, the next one ascending.
        d->ArbreHeaderColumnClick(1);
        EXPECT_EQ(d->Arbre->topLevelItem(0)->text(1), QStringLiteral("Branca"));
        d->ArbreHeaderColumnClick(1);
        EXPECT_EQ(d->Arbre->topLevelItem(0)->text(1), QStringLiteral("Apart"));
        exec({QStringLiteral("DELETE FROM reg WHERE RegId = %1").arg(RegApart)});
        d->Arbre->setCurrentItem(d->Arbre->topLevelItem(0));
        d->BotoAcceptar->click();
        d->BotoCancelar->click();
    });
    MostrarNodesLlista(ModulArbre, {RegBranca, RegApart});
    EXPECT_EQ(vist, (QStringList{"2=9100031", "4=9100033"}));
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(90013)});
}

TEST_P(SeleccioNodeBd, HeaderSortIgnoresCase) {
    exec({QStringLiteral("UPDATE reg SET RegNom = 'apart' WHERE RegId = %1").arg(RegApart)});
    QStringList primers;
    quanDialeg([&](TSeleccioNode* d) {
        // Clicks on the name's header: descending, then ascending.
        QHeaderView* h = d->Arbre->header();
        const QPoint lloc(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2);
        for (int i = 0; i < 2; ++i) {
            // Apart, as two clicks (not one double click).
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, lloc, QApplication::doubleClickInterval() + 10);
            primers << d->Arbre->topLevelItem(0)->text(1);
        }
        DesarPantalla(d, QStringLiteral("seleccio-node-ordre"));
        d->BotoCancelar->click();
    });
    MostrarNodesLlista(ModulArbre, {RegBranca, RegApart});
    EXPECT_EQ(primers, (QStringList{"Branca", "apart"}));
}

TEST_P(SeleccioNodeBd, TheCardIconsOpenTheChooser) {
    registrarClasse(QStringLiteral("TRegProva01"), [](TFormSheet*) -> TChildForm* {
        auto* p = new PaginaDeClasse(QStringLiteral("TRegProva01"));
        p->FormCreate();
        return p;
    });
    TDetallRegistre* f = obrir(RegProvaU, ModulProva);
    ASSERT_TRUE(f);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_TRUE(p);
    // Several requirements: the list of them, in the requirements module.
    p->Requisits = {RegBranca, RegApart};
    QString titol;
    int files = 0;
    quanDialeg([&](TSeleccioNode* d) {
        titol = d->windowTitle();
        files = d->Arbre->topLevelItemCount();
        d->BotoCancelar->click();
    });
    p->ImgReqClick();
    EXPECT_EQ(titol, NomModul(3022));
    EXPECT_EQ(files, 2);
    // The links icon: the records linked to the card's record.
    quanDialeg([&](TSeleccioNode* d) {
        titol = d->windowTitle();
        EXPECT_EQ(d->Us(), 3);
        d->BotoCancelar->click();
    });
    p->ImgVinclesClick();
    EXPECT_EQ(titol, TextLiteral(28123));
    tancarFitxes();
    restaurarClasses();
}
