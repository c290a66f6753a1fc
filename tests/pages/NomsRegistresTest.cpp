// The name every kind of record keeps in reg.RegNom when it is saved through
// its card, reached the way a user does: the module's list, New (or a row and
// Enter), the page's fields typed, Save. Then the readers of that name: the
// node chooser's search by name, the same-name check of a copied agent, a
// group's name refused when empty; the metadata that names one field per
// module; and the agent's inactive date.

#include "ProvaLlistesQuadrant.h"
#include "../controls/BaseControls.h"
#include "../records/AuditoriaNoms.h"

#include "browser/Arbre.h"
#include "browser/PanelForm0.h"
#include "browser/PanellsModel.h"
#include "browser/PanellsRecerca.h"
#include "browser/Registre.h"
#include "browser/SeleccioNode.h"
#include "controls/Combos.h"
#include "controls/Control.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "data/Cmp.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "pages/RegAgent01.h"
#include "pages/RegAgentCicle01.h"
#include "pages/RegNomGrup01.h"
#include "pages/RegPersona01.h"
#include "pages/RegistrePagines.h"
#include "records/ChildForm.h"
#include "records/DetallRegistre.h"
#include "roster/ContextQuadrant.h"
#include "roster/FormatData.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidgetItem>
#include <functional>

namespace {

TDateTime DiaNoms(int a, int m, int d) { return DataHora(QDate(a, m, d)); }
TDateTime HoraNoms(int h) { return DataHora(QDate(1899, 12, 30), QTime(h, 0)); }

// Modules whose cards carry no name of the record: a place's card shows its
// address; module 31 has no record page.
const QList<int> ModulsSenseNom = {31, 3014};

class ProvaNoms : public ProvaLlistesQuadrant {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        PrepararQuadrant({3002, 3028, 3030, 3034, 3105, 3106, 3219, 3223, 3224}, DiaNoms(2026, 3, 2));
    }

    QString nom(int id) const { return files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId=%1").arg(id)).value(0); }
    int perNom(int modul, const QString& n) const {
        return enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=%1 AND RegEst='A' AND RegNom='%2'").arg(modul).arg(n));
    }

    static QList<TDetallRegistre*> fitxes() {
        QList<TDetallRegistre*> r;
        for (TDetallRegistre* f : FitxesObertes()) r << f;
        return r;
    }
    // Runs the action and answers the card it opened (nullptr when none did).
    static TDetallRegistre* fitxaOberta(const std::function<void()>& accio) {
        const QList<TDetallRegistre*> abans = fitxes();
        accio();
        QCoreApplication::processEvents();
        for (TDetallRegistre* f : fitxes())
            if (!abans.contains(f)) {
                f->resize(1100, 720);
                return f;
            }
        return nullptr;
    }
    // The list's New button.
    static TDetallRegistre* nouDesDeLlista(TRegistre* r) {
        return fitxaOberta([r] { QTest::mouseClick(r->BotoNou, Qt::LeftButton); });
    }
    // The record's row of the list, then Enter.
    static TDetallRegistre* obrirDesDeLlista(TRegistre* r, int id) {
        TFila fila = r->Arbre->TrobarId(id);
        if (!fila) return nullptr;
        r->Arbre->PosarFilaActual(fila);
        return fitxaOberta([r] { QTest::keyClick(r->Arbre, Qt::Key_Return); });
    }
    // The agents list, the agent's row and Enter: the agent's page (nullptr
    // when no card opened).
    TRegAgent01* agentDesDeLlista(int id, TRegistre*& llista, TDetallRegistre*& f) {
        llista = obrirLlista(3028);
        f = llista ? obrirDesDeLlista(llista, id) : nullptr;
        return f ? static_cast<TRegAgent01*>(pagina(f, "TRegAgent01")) : nullptr;
    }
    static void escriure(TReg* p, const char* control, const QString& text) {
        auto* e = p->findChild<QLineEdit*>(QLatin1String(control));
        ASSERT_NE(e, nullptr) << control;
        e->clear();
        QTest::keyClicks(e, text);
    }
    static void hora(TReg* p, const char* control, int h) {
        auto* s = p->findChild<TSelectorDataHora*>(QLatin1String(control));
        ASSERT_NE(s, nullptr) << control;
        s->setFormat(QStringLiteral("HH:mm"));
        s->setValor(HoraNoms(h));
    }
    // A click on a check box's square.
    static void marcar(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    static void desar(TDetallRegistre* f) {
        QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

};

// A kind of record: its module, its main page, the name its page gives
// (typed into the name field, or made of the values typed), how a new one is
// filled, and a sample record whose name a change must keep.
struct CasModul {
    int modul;
    const char* classe;
    QString nom;
    std::function<void(TReg*)> omplir;
    QString mostra;
};

TEST_P(ProvaNoms, CadaFitxaDesaElNomDelRegistre) {
    const int jgarcia = perNom(3028, QStringLiteral("JGARCIA"));
    const int mati = perNom(3224, QStringLiteral("Matí"));
    ASSERT_GT(jgarcia, 0);
    ASSERT_GT(mati, 0);
    const QList<CasModul> casos = {
        {3028, "TRegAgent01", QStringLiteral("NOUAGENT"),
         [](TReg* p) { escriure(p, "EditCodi", QStringLiteral("nouagent")); }, QStringLiteral("JGARCIA")},
        {3002, "TRegPersona01", QStringLiteral("87654321X"),
         [](TReg* p) {
             auto* h = static_cast<TRegPersona01*>(p);
             escriure(p, "EditCog", QStringLiteral("Nova Prova"));
             escriure(p, "EditNom", QStringLiteral("Pia"));
             seleccionarPerAlt(h->ComboTipDNI, QStringLiteral("D"));
             h->ComboTipDNISelect();
             escriure(p, "EditDNI", QStringLiteral("87654321"));
             h->EditDNIExit(false);
         },
         QStringLiteral("38007919M")},
        {3105, "TRegTorn01", QStringLiteral("Torn de prova"),
         [](TReg* p) {
             escriure(p, "EditNom", QStringLiteral("Torn de prova"));
             escriure(p, "EditAlt", QStringLiteral("X"));
             hora(p, "Hora1Ini", 7);
             hora(p, "Hora1Fin", 15);
         },
         QStringLiteral("Matí")},
        {3030, "TRegNomGrup01", QStringLiteral("Grup de prova"),
         [](TReg* p) { escriure(p, "EditNom", QStringLiteral("Grup de prova")); }, QStringLiteral("Oficina")},
        {3106, "TRegTornCla01", QStringLiteral("Classe de prova"),
         [](TReg* p) { escriure(p, "EditTclNom", QStringLiteral("Classe de prova")); }, QStringLiteral("Torns")},
        {3223, "TRegIntervalTemps01", QStringLiteral("Interval de prova"),
         [](TReg* p) { escriure(p, "EditNom", QStringLiteral("Interval de prova")); },
         QStringLiteral("M 06:00-14:00")},
        {3224, "TRegRotacio01", QStringLiteral("Rotacio de prova"),
         [](TReg* p) { escriure(p, "EditNom", QStringLiteral("Rotacio de prova")); },
         QStringLiteral("Rotació de tres torns")},
        {3034, "TRegCalendari01", QStringLiteral("Calendari de prova"),
         [](TReg* p) {
             escriure(p, "EditNom", QStringLiteral("Calendari de prova"));
             marcar(p->findChild<QCheckBox*>(QStringLiteral("CBSempre")));
         },
         QStringLiteral("Mes actual")},
        {3219, "TRegAgentCicle01", QStringLiteral("Assignacio de prova"),
         [jgarcia, mati](TReg* p) {
             auto* a = static_cast<TRegAgentCicle01*>(p);
             escriure(p, "EditNom", QStringLiteral("Assignacio de prova"));
             // Above the sample roster's assignment of these dates (priority 0).
             escriure(p, "EditPri", QStringLiteral("1"));
             a->ComboAccio->setCurrentIndex(indexPerAlt(a->ComboAccio, QStringLiteral("TOR")));
             a->ComboAccioSelect();
             a->ComboRot->setCurrentIndex(a->ComboRot->findData(mati));
             a->ComboRotSelect();
             for (int i = 0; i < a->ArbreAge->topLevelItemCount(); ++i)
                 if (a->ArbreAge->topLevelItem(i)->data(0, RolsControl::Objecte).toInt() == jgarcia)
                     a->ArbreAge->topLevelItem(i)->setCheckState(0, Qt::Checked);
             a->BotoAfegirClick();
         },
         QStringLiteral("Torns rotatius 2026-2027")},
    };
    for (const CasModul& cas : casos) {
        SCOPED_TRACE(cas.classe);
        ui_.missatges.clear();
        TRegistre* llista = obrirLlista(cas.modul);
        ASSERT_NE(llista, nullptr);
        // New, filled, saved: the record's name is the page's.
        TDetallRegistre* f = nouDesDeLlista(llista);
        ASSERT_NE(f, nullptr) << ui_.missatges.join('\n').toStdString();
        TReg* p = pagina(f, cas.classe);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Element->Mode, 1);
        cas.omplir(p);
        DesarPantalla(f, QStringLiteral("nom_%1_nou").arg(QLatin1String(cas.classe)));
        desar(f);
        const int id = p->Element->RegId;
        ASSERT_GT(id, 0) << ui_.missatges.join('\n').toStdString();
        EXPECT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(nom(id), cas.nom);
        // The node chooser finds it by that name.
        int trobat = 0;
        CercarRegIdPerNom(cas.modul, cas.nom, trobat);
        EXPECT_EQ(trobat, id);
        tancarFitxes();
        // A sample record opened from its row, changed and saved keeps its name.
        const int mostra = perNom(cas.modul, cas.mostra);
        ASSERT_GT(mostra, 0);
        llista->BotoCercarClick(nullptr);
        esperar(llista);
        f = obrirDesDeLlista(llista, mostra);
        ASSERT_NE(f, nullptr);
        p = pagina(f, cas.classe);
        ASSERT_NE(p, nullptr);
        QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
        ASSERT_EQ(p->Element->Mode, 2);
        desar(f);
        EXPECT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
        EXPECT_EQ(nom(p->Element->RegId), cas.mostra);
        tancarFitxes();
        tancarLlistes();
    }
    // The shift's slots are named after its abbreviation and times.
    const int torn = perNom(3105, QStringLiteral("Torn de prova"));
    EXPECT_EQ(files(QStringLiteral("SELECT r.RegNom FROM xno x JOIN reg r ON r.RegId = x.XnoDst "
                                   "WHERE x.XnoOri=%1 AND x.XnoXfi=3530 AND x.XnoEst=0").arg(torn)),
              QStringList{QStringLiteral("X 07:00-15:00")});
}

// A group named on its card from the groups list: the name typed is the
// record's and the list's; a group left unnamed is refused like any card
// whose name is mandatory, and nothing is stored.
TEST_P(ProvaNoms, GrupNouAmbElNomTeclejat) {
    EXPECT_EQ(AuditarNomsClasse([] { return static_cast<TReg*>(new TRegNomGrup01); }), QStringList());
    const QString grups = QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=3030");
    const int abans = enter(grups);
    TRegistre* llista = obrirLlista(3030);
    ASSERT_NE(llista, nullptr);
    TDetallRegistre* f = nouDesDeLlista(llista);
    ASSERT_NE(f, nullptr);
    // The name is the card's first page.
    EXPECT_EQ(f->PageControlDetall->currentIndex(), 0);
    TReg* p = pagina(f, "TRegNomGrup01");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 1);
    desar(f);
    EXPECT_EQ(p->Element->Mode, 1);
    EXPECT_EQ(ui_.missatges.value(0), TextLiteral(29038) + QLatin1Char(' ') + TextLiteral(9014));
    EXPECT_EQ(enter(grups), abans);
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM detgru")), abans);
    ui_.missatges.clear();
    escriure(p, "EditNom", QStringLiteral("Reforc de nit"));
    DesarPantalla(f, QStringLiteral("nom_grup_nou"));
    desar(f);
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(files(QStringLiteral("SELECT r.RegNom, g.GruNom FROM reg r JOIN detgru g ON g.GruId = r.RegId "
                                   "WHERE r.RegId=%1").arg(id)),
              QStringList{QStringLiteral("Reforc de nit|Reforc de nit")});
    const TFila fila = llista->Arbre->TrobarId(id);
    ASSERT_NE(fila, nullptr);
    EXPECT_EQ(llista->Arbre->TextPrincipal(fila), QStringLiteral("Reforc de nit"));
    DesarPantalla(llista, QStringLiteral("nom_grup_llista"));
    tancarFitxes();
    // A group whose detail row is gone: the missing row is told, nothing is shown.
    exec({QStringLiteral("DELETE FROM detgru WHERE GruId=%1").arg(id)});
    ui_.missatges.clear();
    f = obrirDesDeLlista(llista, id);
    ASSERT_NE(f, nullptr);
    p = pagina(f, "TRegNomGrup01");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ui_.missatges, QStringList{QStringLiteral("[1002] : ") + TextLiteral(28013) + QLatin1Char(' ') +
                                         QString::number(id)});
    EXPECT_EQ(p->findChild<QLineEdit*>(QStringLiteral("EditNom"))->text(), QString());
}

// A name left empty: the record keeps the name it has, and a new interval or
// assignment is named by what it holds.
TEST_P(ProvaNoms, UnNomBuitNoEsborraElNom) {
    // An interval whose name was emptied, or a new one left unnamed, is named by its times.
    const int interval = perNom(3223, QStringLiteral("T 14:00-22:00"));
    TRegistre* llista = obrirLlista(3223);
    ASSERT_NE(llista, nullptr);
    TDetallRegistre* f = obrirDesDeLlista(llista, interval);
    ASSERT_NE(f, nullptr);
    TReg* p = pagina(f, "TRegIntervalTemps01");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->findChild<QLineEdit*>(QStringLiteral("EditNom"))->text(), QStringLiteral("T 14:00-22:00"));
    f->BotoCanviarClick();
    p->findChild<QLineEdit*>(QStringLiteral("EditNom"))->clear();
    desar(f);
    EXPECT_EQ(nom(interval), QStringLiteral("14:00-22:00")) << ui_.missatges.join('\n').toStdString();
    tancarFitxes();
    f = nouDesDeLlista(llista);
    ASSERT_NE(f, nullptr);
    p = pagina(f, "TRegIntervalTemps01");
    hora(p, "HoraIni", 9);
    hora(p, "HoraFin", 17);
    desar(f);
    ASSERT_GT(p->Element->RegId, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(nom(p->Element->RegId), QStringLiteral("09:00-17:00"));
}

// A copied agent keeps the source's code, which names it: the save is
// refused with the same-name message and nothing is written; a new code saves.
TEST_P(ProvaNoms, AgentCopiatNoRepeteixElCodi) {
    const int jgarcia = perNom(3028, QStringLiteral("JGARCIA"));
    const int agents = enter(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=3028"));
    TRegistre* llista = nullptr;
    TDetallRegistre* f = nullptr;
    TRegAgent01* p = agentDesDeLlista(jgarcia, llista, f);
    ASSERT_NE(p, nullptr);
    QTest::mouseClick(f->BotoCopiar, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(p->Element->Mode, 1);
    EXPECT_EQ(p->EditCodi->text(), QStringLiteral("JGARCIA"));
    desar(f);
    EXPECT_EQ(p->Element->Mode, 1);
    EXPECT_EQ(ui_.missatges.value(0), TextLiteral(23037));
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=3028")), agents);
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM detage WHERE AgeCod='JGARCIA'")), 1);
    DesarPantalla(f, QStringLiteral("nom_agent_copiat"));
    // A code of its own saves the copy.
    ui_.missatges.clear();
    escriure(p, "EditCodi", QStringLiteral("JGARCIA2"));
    desar(f);
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_NE(p->Element->RegId, jgarcia);
    EXPECT_EQ(nom(p->Element->RegId), QStringLiteral("JGARCIA2"));
}

// Inactive ticked on an agent with no inactive date: the field shows the
// working date, and the first save stores the flag with that date.
TEST_P(ProvaNoms, PrimerDesatInactiuAmbData) {
    const int mlopez = perNom(3028, QStringLiteral("MLOPEZ"));
    TRegistre* llista = nullptr;
    TDetallRegistre* f = nullptr;
    TRegAgent01* p = agentDesDeLlista(mlopez, llista, f);
    ASSERT_NE(p, nullptr);
    f->show();
    QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
    ASSERT_TRUE(p->DataIna->enBlanc());
    marcar(p->CBInact);
    ASSERT_TRUE(p->CBInact->isChecked());
    const TDateTime avui = DataDe(DataHoraActual());
    EXPECT_FALSE(p->DataIna->enBlanc());
    EXPECT_EQ(p->DataIna->text(), aQDate(avui).toString(QStringLiteral("dd/MM/yyyy")));
    DesarPantalla(f, QStringLiteral("nom_agent_inactiu"));
    desar(f);
    EXPECT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(files(QStringLiteral("SELECT AgeIna, AgeDix FROM detage WHERE AgeId=%1").arg(mlopez)),
              QStringList{QStringLiteral("1|1")});
    tancarFitxes();
    // Opened again: inactive from that date.
    f = obrirDesDeLlista(llista, mlopez);
    ASSERT_NE(f, nullptr);
    p = static_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    EXPECT_TRUE(p->CBInact->isChecked());
    EXPECT_EQ(DataDe(p->DataIna->valor()), avui);
}

// Every module with a card names its records by exactly one field, and that
// field is an edit on one of the module's pages.
TEST_P(ProvaNoms, CadaModulTeUnCampNomALaSevaPagina) {
    int moduls = 0;
    for (const QString& fila : files(QStringLiteral("SELECT DISTINCT s.StrStr FROM detstr s JOIN pag p ON p.PagFin = s.StrFin"))) {
        const int modul = fila.toInt();
        if (ModulsSenseNom.contains(modul)) continue;
        const QStringList classes =
            files(QStringLiteral("SELECT p.PagCla FROM pag p JOIN detstr s ON s.StrFin = p.PagFin WHERE s.StrStr=%1").arg(modul));
        // Modules of the program's pages only (not the record tests' own).
        if (std::any_of(classes.begin(), classes.end(), [](const QString& c) { return !ClassePagina(c); })) continue;
        ++moduls;
        QList<const TCBas*> noms;
        for (const QString& c : classes)
            for (const TCBas* camp : marc_.cmp->DefinicionsClasse(c, -1))
                if (camp->CmpOpt != 3 && camp->CmpT01.contains(QLatin1Char('O'))) noms << camp;
        ASSERT_EQ(noms.size(), 1) << modul;
        const TCBas* camp = noms.first();
        std::unique_ptr<TChildForm> pagina(ClassePagina(camp->CmpCla)(nullptr));
        QList<QWidget*> controls;
        for (QWidget* w : pagina->findChildren<QWidget*>())
            if (w->objectName().compare(camp->CmpCtr, Qt::CaseInsensitive) == 0) controls << w;
        ASSERT_EQ(controls.size(), 1) << modul << " " << camp->CmpCtr.toStdString();
        EXPECT_EQ(TipusExacte(controls.first()), TipusControl::Edit) << modul;
    }
    EXPECT_EQ(moduls, 9);
}

MORV_PROVA_FITXA(ProvaNoms);

}  // namespace
