// The base record page on the test module: binding of the test page's
// controls, and saves (new, in place, as a new version, refused), with a
// failing statement or a rolled-back card change leaving every table and
// the page as they were.

#include "data/RegistreReg.h"
#include "support/UiRegistrada.h"
#include "AuditoriaNoms.h"
#include "FitxaProva.h"
#include "RegProva01.h"

#include "common/ConnexioBD.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Edicions.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/InterficieUsuari.h"
#include "data/Transaccio.h"
#include "data/VinclesRelacio.h"
#include "records/DesarPagina.h"
#include "records/EnllacControls.h"
#include "records/RelacionsPagina.h"
#include "records/VinclesPagina.h"
#include "common/Consulta.h"
#include "controls/Dates.h"
#include "controls/EsborrarDates.h"
#include "controls/Llistes.h"
#include "controls/Recursos.h"
#include "records/RegDisseny.h"
#include "records/RegExt.h"
#include "../controls/BaseControls.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The card's fixture and the page's own fields.
QStringList ScriptsPagina() {
    return testdb::fixtureScripts() << testdb::testsPath(QStringLiteral("records/EnllacPagina.nuc"));
}

class PaginaRegBd : public ProvaFitxa {
protected:
    QStringList scripts() const override { return ScriptsPagina(); }
    void SetUp() override {
        ProvaFitxa::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        marc_.posarUi(&avisos_);
    }
    void TearDown() override {
        marc_.posarUi(nullptr);
        pagina_ = nullptr;
        hoste_.reset();
        ProvaFitxa::TearDown();
    }
    // A page of the test module. The page builds its link descriptors from the class's link types and
    // reads the record's links as a load does.
    TRegProva01* obrir(int id, int mode, QChar politica = QLatin1Char('S')) {
        auto* e = new TDefElement;
        e->RegId = id;
        e->Modul = fitxa::ModulProva;
        e->Mode = mode;
        e->ModNum = QLatin1Char('S');
        e->ModUni = QLatin1Char('N');
        e->ModCan = politica;
        e->ModEst = QLatin1Char('N');
        e->BaseNum = 1;
        hoste_ = std::make_unique<HostePagines>();
        TRegProva01* p = nullptr;
        ObrirFormulariFill(
            [&](TFormSheet* full) {
                p = new TRegProva01(full->Panel);
                return p;
            },
            hoste_->pagines(), QStringLiteral("Prova"), e);
        p->FormCreate();
        if (id > 0) p->RefrescarRelacions();
        pagina_ = p;
        return p;
    }
    template <class T = QLineEdit>
    T* control(const char* nom) const { return pagina_->findChild<T*>(QLatin1String(nom)); }
    bool lligat(const char* nom) const {
        return pagina_->CampDeComponent(pagina_->IndexComponent(control<QWidget>(nom))) >= 0;
    }
    int compta(const QString& sql) const { return files(sql).value(0).toInt(); }

    testdb::UiRegistrada avisos_;
    std::unique_ptr<HostePagines> hoste_;
    TRegProva01* pagina_ = nullptr;
};

TEST_P(PaginaRegBd, MapaDEnllacos) {
    TRegProva01* p = obrir(fitxa::RegProvaU, 0);
    ASSERT_TRUE(p->Ext);
    // Bound by name, whatever the kind; "X", plain Qt widgets and unknown names are not.
    for (const char* nom : {"EditNom", "EditCodi", "EditImport", "ComboLlista", "DataAlta", "HoraAlta", "CBActiu",
                            "SpinOrdre", "MemoNotes", "RichDescripcio", "ImatgeFoto", "RGOpcio", "ColorFons",
                            "CLEMarques", "RGLlista", "EditAlfa", "EditHores", "EditBotoVincle", "ArbreLlista",
                            "CheckAgents", "RadioSi", "MaskCodi", "LlistaValors", "OfficeLlista", "MemoVincle"})
        EXPECT_TRUE(lligat(nom)) << nom;
    for (const char* nom : {"EditX", "EditPla", "EditMinuts", "BotoVincle1"}) EXPECT_FALSE(lligat(nom)) << nom;
    // The memo named like the link type's control is a note field.
    const TCBas* nota = p->Ext->Definicio(p->CampDeComponent(p->IndexComponent(control<QWidget>("MemoVincle"))));
    ASSERT_TRUE(nota);
    EXPECT_EQ(nota->CmpAct, 13);
    EXPECT_EQ(nota->CmpT01, QStringLiteral("NHF"));
    EXPECT_EQ(nota->CmpMod, fitxa::ModulEnllacats);
    // Typing limits: the column's size, none for kind 26 and computed columns, 4 and 2 for hours.
    struct Limit {
        const char* nom;
        int limit;
    };
    for (const Limit& l : {Limit{"EditCodi", 20}, Limit{"EditLliure", 0}, Limit{"EditCalc", 0}, Limit{"EditHores", 4},
                           Limit{"EditMinuts", 2}, Limit{"EditX", 0}})
        EXPECT_EQ(LimitTeclejat(control(l.nom)), l.limit) << l.nom;
    for (const char* nom : {"EditQuantitat", "EditAlfa", "EditImport", "EditHores", "EditMinuts"})
        EXPECT_TRUE(TeFiltreTecles(control(nom))) << nom;
    EXPECT_FALSE(TeFiltreTecles(control("EditCodi")));
    EXPECT_EQ(TagControl(control<QWidget>("ComboLlista")), fitxa::LlistaProva);
    EXPECT_EQ(p->BotonsVincle.value(QStringLiteral("botovincle1"), -1), p->IndexComponent(control<QWidget>("BotoVincle1")));
    EXPECT_TRUE(p->ControlsAgents.contains(control<QWidget>("CheckAgents")));
    EXPECT_EQ(p->Arbres.size(), 1);
    EXPECT_EQ(p->AjudesEdicio.size(), 1);
    EXPECT_GE(p->Ext->IndexDataHora(QStringLiteral("DataAlta")), 0);
    // Check-list edits report changes; key handlers on the kinds that take them.
    EXPECT_TRUE(ControlKit(control<QWidget>("CLEMarques"))->Events.alCanviar);
    EXPECT_TRUE(ControlKit(control<QWidget>("SpinOrdre"))->Events.alTecla);
    EXPECT_FALSE(ControlKit(control<QWidget>("MemoNotes"))->Events.alTecla);  // a memo wants its returns
    hoste_->finestra()->show();
    // Each date picker has its erase panel beside it, shown with it.
    for (const char* nom : {"DataAlta", "DataFi"}) {
        auto* picker = control<TDateTimePicker>(nom);
        TPanel* panell = PanellEsborrarData(picker);
        ASSERT_TRUE(panell) << nom;
        EXPECT_TRUE(panell->isVisible()) << nom;
        EXPECT_EQ(panell->y(), picker->y()) << nom;
        EXPECT_GE(panell->x(), picker->x() + picker->width() - 2) << nom;
        EXPECT_EQ(panell->height(), picker->height()) << nom;
    }
    DesarPantalla(PanellEsborrarData(control<TDateTimePicker>("DataAlta"))->parentWidget(),
                  QStringLiteral("PaginaRegProva01_EsborrarData"));
    DesarPantalla(hoste_->finestra(), QStringLiteral("PaginaRegProva01Lligada"));
}

TEST_P(PaginaRegBd, DesaUnaFitxaNovaNumerada) {
    TRegProva01* p = obrir(0, 1);
    control("EditNom")->setText(QStringLiteral("Nova"));
    control("EditCodi")->setText(QStringLiteral("N1"));
    control("EditCodi2")->setText(QStringLiteral("ALTRE"));  // a second field on the column: not written
    control("EditImport")->setText(QStringLiteral("1.234,5"));
    control("EditAlfa")->setText(QStringLiteral("noes"));    // "N": not written
    p->LlegirValors();
    const int abans = compta("SELECT MAX(RegNum) FROM reg WHERE RegStr = 3990 AND RegBase = 0");
    ASSERT_TRUE(p->DesarRegistre()) << p->ErrorDesat.toStdString();
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(files(QStringLiteral("SELECT RegNom, RegBase, RegEst FROM reg WHERE RegId = %1").arg(id)),
              QStringList{QStringLiteral("Nova|0|A")});
    EXPECT_EQ(compta(QStringLiteral("SELECT RegNum FROM reg WHERE RegId = %1").arg(id)), qMax(abans + 1, 1));
    EXPECT_EQ(files(QStringLiteral("SELECT PrvCod, PrvImp, PrvAux FROM detprv WHERE PrvId = %1").arg(id)),
              QStringList{QStringLiteral("N1|1234.5|")});
    EXPECT_EQ(p->Dis->EtiqNum->text(), QString::number(qMax(abans + 1, 1)));  // series: no "/" and base
    EXPECT_EQ(p->Dis->EditRegId->text(), QStringLiteral("(%1)").arg(id));
}

TEST_P(PaginaRegBd, CanviSegonsLaPolitica) {
    struct Cas {
        QChar politica;
        bool desat;
    };
    for (const Cas& cas : {Cas{QLatin1Char('S'), true}, Cas{QLatin1Char('H'), true}, Cas{QLatin1Char('M'), false}}) {
        avisos_.missatges.clear();
        TRegProva01* p = obrir(fitxa::RegProvaU, 2, cas.politica);
        const int antic = p->Element->RegId;
        const QStringList abans = files(QStringLiteral("SELECT RegNom, RegEst, PrvCod FROM reg, detprv WHERE RegId = PrvId ORDER BY RegId"));
        control("EditNom")->setText(QStringLiteral("Canviat"));
        control("EditCodi")->setText(QStringLiteral("C2"));
        p->LlegirValors();
        EXPECT_EQ(p->DesarRegistre(), cas.desat) << cas.politica.toLatin1() << p->ErrorDesat.toStdString() << informes_.linies.join(QLatin1Char(10)).toStdString();
        const int id = p->Element->RegId;
        if (cas.politica == QLatin1Char('S')) {
            EXPECT_EQ(id, antic);
            EXPECT_EQ(files(QStringLiteral("SELECT PrvCod FROM detprv WHERE PrvId = %1").arg(id)), QStringList{"C2"});
            EXPECT_EQ(files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId = %1").arg(id)), QStringList{"Canviat"});
        } else if (cas.politica == QLatin1Char('H')) {
            ASSERT_NE(id, antic);
            EXPECT_EQ(files(QStringLiteral("SELECT RegEst FROM reg WHERE RegId = %1").arg(antic)), QStringList{"X"});
            EXPECT_EQ(files(QStringLiteral("SELECT RegAnt, RegNum FROM reg WHERE RegId = %1").arg(id)),
                      QStringList{QStringLiteral("%1|1").arg(antic)});
            EXPECT_EQ(files(QStringLiteral("SELECT PrvCod FROM detprv WHERE PrvId = %1").arg(id)), QStringList{"C2"});
            // Links of the page and links pointing to the record follow the new version.
            EXPECT_EQ(compta(QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoXfi = %1 AND XnoOri = %2 AND XnoEst = 0")
                                 .arg(fitxa::VincleMultiple).arg(id)),
                      2);
            EXPECT_EQ(compta(QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoOri = %1 AND XnoEst = 0").arg(antic)), 0);
            EXPECT_EQ(compta(QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoXfi = %1 AND XnoDst = %2 AND XnoEst = 0")
                                 .arg(fitxa::VincleArbre).arg(id)),
                      2);
        } else {
            EXPECT_EQ(id, antic);
            EXPECT_EQ(avisos_.missatges.size(), 1);
            EXPECT_EQ(files(QStringLiteral("SELECT RegNom, RegEst, PrvCod FROM reg, detprv WHERE RegId = PrvId ORDER BY RegId")), abans);
        }
    }
}

TEST_P(PaginaRegBd, UnaFallidaDeixaTaulesIPaginaComEren) {
    // A statement that fails: the detail insert of the new record.
    if (GetParam() == BD_SQLITE)
        exec({QStringLiteral("CREATE TRIGGER no_prv BEFORE INSERT ON detprv BEGIN SELECT RAISE(ABORT, 'no'); END")});
    else
        exec({QStringLiteral("CREATE TRIGGER no_prv BEFORE INSERT ON detprv FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'")});
    const int regs = compta(QStringLiteral("SELECT COUNT(*) FROM reg"));
    TRegProva01* p = obrir(0, 1);
    control("EditNom")->setText(QStringLiteral("Mai"));
    p->LlegirValors();
    p->Dis->EtiqNum->setText(QStringLiteral("abans"));
    EXPECT_FALSE(p->DesarRegistre());
    EXPECT_EQ(compta(QStringLiteral("SELECT COUNT(*) FROM reg")), regs);
    EXPECT_EQ(p->Element->RegId, 0);
    EXPECT_EQ(p->Dis->EtiqNum->text(), QStringLiteral("abans"));
    EXPECT_EQ(p->Dis->EditRegId->text(), QStringLiteral("(0)"));
    exec({QStringLiteral("DROP TRIGGER no_prv")});
    // The card's change rolled back after the page saved: the page goes back too.
    {
        TTransaccio canvi(marc_.connexio.get(), true);
        ASSERT_TRUE(p->DesarRegistre());
        EXPECT_GT(p->Element->RegId, 0);  // the other pages of the card need it meanwhile
        canvi.Fallar();
    }
    EXPECT_EQ(compta(QStringLiteral("SELECT COUNT(*) FROM reg")), regs);
    EXPECT_EQ(p->Element->RegId, 0);
    EXPECT_EQ(p->Dis->EtiqNum->text(), QStringLiteral("abans"));
}

TEST_P(PaginaRegBd, CanviSenseFilaDeDetallFallaAmbMissatge) {
    exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) VALUES (9102001,3990,0,9,2026,'A','Sense detall')")});
    TRegProva01* p = obrir(9102001, 2);
    control("EditCodi")->setText(QStringLiteral("Z"));
    p->LlegirValors();
    EXPECT_FALSE(p->DesarRegistre());
    EXPECT_FALSE(p->ErrorDesat.isEmpty());
    EXPECT_EQ(avisos_.missatges.size(), 1);
    EXPECT_EQ(compta(QStringLiteral("SELECT COUNT(*) FROM detprv WHERE PrvId = 9102001")), 0);
}

TEST_P(PaginaRegBd, EsborraNomesLaPrimeraPagina) {
    TRegProva01* p = obrir(fitxa::RegProvaDos, 0);
    p->Element->NumPagina = 1;
    EXPECT_FALSE(p->EsborrarFitxa());
    EXPECT_EQ(files(QStringLiteral("SELECT RegEst FROM reg WHERE RegId = %1").arg(fitxa::RegProvaDos)),
              QStringList{"A"});
}

// What a save writes, a load of the saved record gives back: every field
// kind of the test page and its links, read into the field model.
TEST_P(PaginaRegBd, DesarICarregarRetornaElQueEsVaDesar) {
    TRegProva01* p = obrir(0, 1);
    control("EditNom")->setText(QStringLiteral("Anada i tornada"));
    control("EditCodi")->setText(QStringLiteral("AT1"));
    control("EditImport")->setText(QStringLiteral("1.234,50"));
    control("EditQuantitat")->setText(QStringLiteral("42"));
    control("EditRef")->setText(QStringLiteral("R-7"));
    control("EditObs")->setText(QStringLiteral("observació"));
    control<TComboBox>("ComboLlista")->setCurrentIndex(control<TComboBox>("ComboLlista")->findText("Verd"));
    auto* data = control<TDateTimePicker>("DataAlta");
    auto* hora = control<TDateTimePicker>("HoraAlta");
    data->setValor(TDateTime(46148));  // 2026-05-06
    data->setFormat(QString());
    hora->setValor(1 + 8.5 / 24);      // 08:30
    hora->setFormat(QStringLiteral("HH:mm"));
    control<TCheckBox>("CBActiu")->setChecked(true);
    control<TSpinEdit>("SpinOrdre")->setValue(7);
    control<TMemo>("MemoNotes")->setPlainText(QStringLiteral("primera línia\nsegona"));
    control<TRadioGroup>("RGOpcio")->setItemIndex(1);
    auto* marques = control<TCheckListEdit>("CLEMarques");
    ASSERT_GE(marques->count(), 2);
    marques->marcar(0, true);
    marques->marcar(1, true);
    auto* rg = control<TRadioGroup>("RGLlista");
    ASSERT_GE(rg->items().size(), 3);
    rg->setItemIndex(2);
    DefRelacio* unic = p->DescriptorVincle(fitxa::VincleUnic);
    DefRelacio* multiple = p->DescriptorVincle(fitxa::VincleMultiple);
    ASSERT_TRUE(unic && multiple);
    ModificarVincleControl(*unic, 0, fitxa::RegEnllacatU, 0, 0, 0);
    ModificarVincleControl(*multiple, 0, fitxa::RegEnllacatU, 0, 0, 0);
    ModificarVincleControl(*multiple, 0, fitxa::RegEnllacatDos, 0, 0, 0);
    unic->Canviat = multiple->Canviat = true;
    p->LlegirValors();
    ASSERT_TRUE(p->DesarRegistre()) << p->ErrorDesat.toStdString();
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    // What the page holds after the save, by control name.
    const auto valors = [](TReg* pg) {
        QMap<QString, QString> v;
        const TRegExt& ext = *pg->Ext;
        for (int i = 0; i < ext.count(); ++i) {
            const TCBas* c = ext.Definicio(i);
            if (!c || c->CmpAct == 2 || c->CmpAct == 7 || TeMarca(*c, QLatin1Char('N'))) continue;
            if (pg->ControlDeCamp(i) && (ext.TeValor(i) || ext.TeBinari(i)))
                v.insert(c->CmpCtr, ext.TeBinari(i) ? QString::fromUtf8(ext.Binari(i).toHex()) : ext.Valor(i));
        }
        for (int i = 0; i < ext.ParellsDataHora(); ++i)
            v.insert(QStringLiteral("parell%1").arg(i), ext.ValorParell(i) + QLatin1Char('/') + QString::number(ext.CodiParell(i)));
        return v;
    };
    const QMap<QString, QString> desat = valors(p);
    EXPECT_EQ(desat.value("parell0"), QStringLiteral("20260506083000/3"));

    TRegProva01* q = obrir(id, 0);
    TConsulta fila;
    fila.Param.Camps << QStringLiteral("*");
    fila.Param.Taules << QStringLiteral("detprv");
    fila.Param.Condicions << QStringLiteral("PrvId = %1").arg(id);
    ASSERT_TRUE(fila.Executar());
    for (const char* nom : {"EditCodi", "EditImport", "EditQuantitat", "EditRef", "EditObs", "ComboLlista", "CBActiu",
                            "SpinOrdre", "MemoNotes", "RGOpcio", "CLEMarques", "RGLlista", "ComboText", "EditFix",
                            "EditExt", "EditAux", "ComboCodi", "RichDescripcio", "ImatgeFoto", "ColorFons"})
        q->OmplirCampConsulta(&fila, QLatin1String(nom));
    q->OmplirCampConsulta(&fila, QStringLiteral("DataAlta"), QStringLiteral("HoraAlta"));
    q->OmplirCampConsulta(&fila, QStringLiteral("DataFi"));
    q->FinalitzarCarrega();
    q->LlegirValors();
    QMap<QString, QString> carregat = valors(q);
    QMap<QString, QString> esperat = desat;
    esperat.remove(QStringLiteral("EditNom"));  // the name lives in reg, shown by the header
    carregat.remove(QStringLiteral("EditNom"));
    for (auto it = esperat.cbegin(); it != esperat.cend(); ++it)
        EXPECT_EQ(carregat.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId = %1").arg(id)), QStringList{"Anada i tornada"});
    // The links come back in their descriptors.
    EXPECT_EQ(IdsEntrades(*q->DescriptorVincle(fitxa::VincleUnic)), QList<int>{fitxa::RegEnllacatU});
    EXPECT_EQ(IdsEntrades(*q->DescriptorVincle(fitxa::VincleMultiple)),
              (QList<int>{fitxa::RegEnllacatU, fitxa::RegEnllacatDos}));
}

// Moving to another record keeps each record's closed state: the load takes
// the flag from the record's own row, so the icon refresh writes nothing.
TEST_P(PaginaRegBd, CarregarNoCanviaElTancamentDUnaAltraFitxa) {
    exec({QStringLiteral("UPDATE reg SET RegTan = 1 WHERE RegId = %1").arg(fitxa::RegProvaDos)});
    marc_.llistaReg->Registre(fitxa::RegProvaDos, true);
    TRegProva01* p = obrir(fitxa::RegProvaU, 0);
    p->Element->ModEst = QLatin1Char('A');
    p->CarregarRegistre();
    EXPECT_EQ(p->Element->Tancat, 0);
    p->Element->RegId = fitxa::RegProvaDos;  // as the version buttons and the search do
    p->CarregarRegistre();
    EXPECT_EQ(p->Element->Tancat, 1);
    EXPECT_EQ(compta(QStringLiteral("SELECT RegTan FROM reg WHERE RegId = %1").arg(fitxa::RegProvaDos)), 1);
    EXPECT_EQ(compta(QStringLiteral("SELECT RegTan FROM reg WHERE RegId = %1").arg(fitxa::RegProvaU)), 0);
}

// The page state follows the mode: the arrow of an edit with a drop-down
// list is active only while the record can be edited, the closing icon
// shows only in view mode, and in multiple
// modification the fields excluded from it (flag "E"; in CmpT02 for a date)
// stay disabled in change mode, a rich text read-only.
TEST_P(PaginaRegBd, EstatDeLaPaginaSegueixElMode) {
    TRegProva01* p = obrir(fitxa::RegProvaU, 0);
    p->CarregarRegistre();
    auto* edit = control<TAdvEditBtn>("EditBotoVincle");
    const auto fletxa = [&](const char* recurs) {
        return edit->glyph().toImage() == CarregarBitmapRecurs(QLatin1String(recurs)).toImage();
    };
    const auto canviarMode = [&](int mode) {
        p->Element->Mode = mode;  // as the card's mode change does
        p->AplicarModeControls();
        p->ActualitzarEstat();
    };
    auto* tancament = control<QWidget>("ImgTan");
    canviarMode(2);
    EXPECT_TRUE(fletxa("FLEAVALLACT-10"));
    EXPECT_TRUE(control("EditNom")->isEnabled());
    EXPECT_FALSE(tancament->isVisibleTo(p));  // no closing while the record is edited
    canviarMode(0);
    EXPECT_TRUE(fletxa("FLEAVALLINACT-10"));
    EXPECT_TRUE(tancament->isVisibleTo(p));
    // Multiple modification with three fields excluded from it.
    p->ModeMultiple = true;
    p->Ext->Camp(QStringLiteral("EditNom"))->CmpT01 += QLatin1Char('E');
    p->Ext->Camp(QStringLiteral("DataFi"))->CmpT02 += QLatin1Char('E');
    p->Ext->Camp(QStringLiteral("RichDescripcio"))->CmpT01 += QLatin1Char('E');
    canviarMode(2);
    auto* dataFi = control<TDateTimePicker>("DataFi");
    auto* rich = control<TRichEdit>("RichDescripcio");
    EXPECT_FALSE(control("EditNom")->isEnabled());
    EXPECT_FALSE(dataFi->isEnabled());
    EXPECT_FALSE(rich->isEnabled());
    EXPECT_TRUE(rich->isReadOnly());
    EXPECT_EQ(rich->palette().color(QPalette::Base), aQColor(ColorVista()));
    EXPECT_TRUE(control("EditCodi")->isEnabled());
    EXPECT_TRUE(control<TDateTimePicker>("DataAlta")->isEnabled());
    hoste_->finestra()->show();
    DesarPantalla(hoste_->finestra(), QStringLiteral("pagina-multiple-exclosos"));
}

// A widget of the page destroyed while the page lives (as the line edit a
// combo drops when the binding makes it a closed list) leaves an empty place
// in the component order: the other components keep their indices, and
// Change, the save's check, the save and the return to view mode walk past
// the empty place.
TEST_P(PaginaRegBd, UnComponentDestruitDeixaElSeuLlocBuit) {
    TRegProva01* p = obrir(fitxa::RegProvaU, 0);
    p->CarregarRegistre();
    const qsizetype n = p->Components.size();
    const int nom = p->IndexComponent(control<QWidget>("EditNom"));
    QList<int> llocs;
    for (const char* destruit : {"EditX", "EditPla"}) {
        QWidget* w = control<QWidget>(destruit);
        llocs << p->IndexComponent(w);
        ASSERT_GE(llocs.last(), 0) << destruit;
        delete w;
    }
    EXPECT_EQ(p->Components.size(), n);
    for (int lloc : llocs) EXPECT_EQ(p->Components.at(lloc), nullptr);
    EXPECT_EQ(p->IndexComponent(nullptr), -1);
    EXPECT_EQ(p->IndexComponent(control<QWidget>("EditNom")), nom);
    const auto canviarMode = [&](int mode) {
        p->Element->Mode = mode;  // as the card's mode change does
        p->AplicarModeControls();
        p->ActualitzarEstat();
    };
    canviarMode(2);
    EXPECT_TRUE(control("EditNom")->isEnabled());
    control("EditNom")->setText(QStringLiteral("Sense buits"));
    control("EditQuantitat")->setText(QStringLiteral("3"));  // "Z": not zero
    auto* llista = control<TComboBox>("ComboLlista");        // mandatory
    llista->setCurrentIndex(llista->findText(QStringLiteral("Verd")));
    control<TCheckListEdit>("CLEMarques")->marcar(0, true);    // mandatory for the module
    auto* dataFi = control<TDateTimePicker>("DataFi");         // "D"
    dataFi->setValor(TDateTime(46148));
    dataFi->setFormat(QString());
    p->LlegirValors();
    EXPECT_TRUE(ValidarRegistrePagina(*p)) << avisos_.missatges.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p->DesarRegistre()) << p->ErrorDesat.toStdString();
    EXPECT_EQ(files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId = %1").arg(p->Element->RegId)),
              QStringList{QStringLiteral("Sense buits")});
    canviarMode(0);
    EXPECT_TRUE(control<QWidget>("ImgTan")->isVisibleTo(p));
}

MORV_PROVA_FITXA(PaginaRegBd);

}  // namespace

namespace {

class AuditoriaPagina : public ProvaFitxa {
protected:
    QStringList scripts() const override { return ScriptsPagina(); }
};

TEST_P(AuditoriaPagina, LaPaginaDeProvaTeCadaNom) {
    // Built outside a card: the names are those of its design.
    const auto fabrica = [] { return static_cast<TReg*>(new TRegProva01); };
    EXPECT_EQ(AuditarNomsClasse(fabrica), QStringList());
    // A missing control, a second control of a name, a control of the wrong kind.
    std::unique_ptr<TReg> p(fabrica());
    delete p->findChild<QWidget*>(QStringLiteral("EditMinuts"));
    delete p->findChild<QWidget*>(QStringLiteral("MemoVincle"));
    (new TEdit(p.get()))->setObjectName(QStringLiteral("editcodi"));
    p->findChild<QWidget*>(QStringLiteral("SpinOrdre"))->setObjectName(QStringLiteral("Amagat"));
    (new TEdit(p.get()))->setObjectName(QStringLiteral("SpinOrdre"));
    const QStringList faltes = AuditarNomsPagina(*p);
    EXPECT_EQ(faltes.size(), 4) << faltes.join(QLatin1Char('\n')).toStdString();
    for (const char* nom : {"EditMinuts", "MemoVincle", "EditCodi", "SpinOrdre"})
        EXPECT_TRUE(faltes.join(QLatin1Char('\n')).contains(QLatin1String(nom))) << nom;
}

MORV_PROVA_FITXA(AuditoriaPagina);

}  // namespace
