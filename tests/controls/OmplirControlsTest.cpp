// Filling list controls on the database built from the shipped script, on
// SQLite and on MariaDB; the linked-record ids.
#include "BaseControls.h"

#include "controls/Combos.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/ObjectesControl.h"
#include "controls/OmplirControls.h"
#include "data/Lit.h"
#include "data/LlistaXfi.h"
#include "data/MemoriaMetadades.h"
#include "data/RegistresVinculats.h"
#include "data/DetReg.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"

#include <QLineEdit>

namespace {

QStringList textos(const QComboBox& c) {
    QStringList r;
    for (int i = 0; i < c.count(); ++i) r << c.itemText(i);
    return r;
}

QList<int> ids(const QComboBox& c) {
    QList<int> r;
    for (int i = 0; i < c.count(); ++i) r << IdObjecte(c.itemData(i, RolsControl::Objecte));
    return r;
}

using OmplirControls = ProvaControls;

TEST_P(OmplirControls, ModulsDelCarregadorIGeneral) {
    // 3001 from the loader's list: active names, sorted, each with its id.
    TComboBox c;
    OmplirControlLlista(&c, 3001, true);
    EXPECT_EQ(textos(c), (QStringList{"Agar", "Gar", "Garcia Pons", "Garcia Pons", "garriga"}));
    EXPECT_TRUE(ids(c).contains(700001) && ids(c).contains(700005));
    EXPECT_GT(c.ampleDesplegat(), 0);  // widened to the widest item

    // Persons by document number, 3008 by its own name column, 3029 empty.
    TListBox persones;
    OmplirControlLlista(&persones, 3002, false);
    ASSERT_EQ(persones.count(), 20);
    EXPECT_EQ(persones.item(0)->text(), "38007919M");
    TCheckListBox comarques;
    OmplirControlLlista(&comarques, 3008, false);
    ASSERT_EQ(comarques.count(), 2);
    EXPECT_EQ(comarques.item(0)->text(), "Alt Camp");
    TRadioGroup buit;
    buit.setItems({"x"});
    OmplirControlLlista(&buit, 3029, false);
    EXPECT_TRUE(buit.items().isEmpty());

    // Any other module read from "reg": groups.
    TCheckListEdit grups;
    OmplirControlLlista(&grups, 3030, true);
    EXPECT_EQ(grups.count(), 3);
    EXPECT_EQ(grups.text(), "");

    // A kind no fill serves, and a plain Qt widget: left alone.
    TEdit edit;
    edit.setText("queda");
    OmplirControlLlista(&edit, 3030, true);
    EXPECT_EQ(edit.text(), "queda");
    QComboBox plain;
    plain.addItem("queda");
    OmplirControlLlista(&plain, 3030, true);
    EXPECT_EQ(plain.count(), 1);
    EXPECT_TRUE(informes_.linies.isEmpty()) << informes_.linies.join('\n').toStdString();
}

TEST_P(OmplirControls, RefrescDespresDeCanviarINomAiDesactivar) {
    // A refresh is due a minute after the last one; records changed since then
    // are renamed or taken out, and the persons list keeps document numbers.
    TMemoriaMetadades& m = *marc_.memoria;
    const TDateTime ara = DataHoraServidor();
    exec({"UPDATE reg SET RegNom='Zeta' WHERE RegId=700003", "UPDATE reg SET RegEst='D' WHERE RegId=700004",
          "UPDATE dethum SET HumDNI='00000001R' WHERE HumId=(SELECT MIN(HumId) FROM dethum)",
          "UPDATE detcom SET ComNom='Priorat' WHERE ComId=700202"});
    modificat("RegId IN (700003,700004,700202) OR RegId=(SELECT MIN(HumId) FROM dethum)", ara - 1.0 / 24);
    m.refresc3001 = m.refrescPersones = m.refresc3008 = ara - 1;

    TComboBox c;
    OmplirControlLlista(&c, 3001, true);
    EXPECT_EQ(textos(c), (QStringList{"Garcia Pons", "Garcia Pons", "garriga", "Zeta"}));
    TListBox p;
    OmplirControlLlista(&p, 3002, false);
    ASSERT_EQ(p.count(), 20);
    EXPECT_EQ(p.item(0)->text(), "00000001R");  // the document number, not RegNom
    TListBox com;
    OmplirControlLlista(&com, 3008, false);
    ASSERT_EQ(com.count(), 2);
    EXPECT_EQ(com.item(1)->text(), "Priorat");

    // Within the minute no statement runs: a further rename is not seen.
    exec({"UPDATE reg SET RegNom='Alfa' WHERE RegId=700003"});
    modificat("RegId=700003", ara);
    OmplirControlLlista(&c, 3001, true);
    EXPECT_TRUE(textos(c).contains("Zeta"));
}

TEST_P(OmplirControls, FiltratPerNumerosILiterals) {
    // Agents' order numbers 10..200: "I" sorts numerically ascending without
    // leading zeros, "1" descending.
    TComboBox c;
    OmplirControlLlistaFiltrat(&c, 3028, "AgeOrd", true, {}, "I");
    ASSERT_EQ(c.count(), 20);
    EXPECT_EQ(c.itemText(0), "10");
    EXPECT_EQ(c.itemText(8), "90");
    EXPECT_EQ(c.itemText(9), "100");
    OmplirControlLlistaFiltrat(&c, 3028, "AgeOrd", true, {}, "1");
    EXPECT_EQ(c.itemText(0), "200");
    EXPECT_EQ(c.itemText(19), "10");

    // Ids and a bound extra condition narrow the rows.
    const QStringList agents = files("SELECT AgeId FROM detage ORDER BY AgeOrd");
    const QList<int> tres = {agents[0].toInt(), agents[1].toInt(), agents[2].toInt()};
    TListBox l;
    OmplirControlLlistaFiltrat(&l, 3028, "AgeCod", true, tres, "",
                               TCondicio("AgeOrd>:_Ord", {{"_Ord", 10}}));
    ASSERT_EQ(l.count(), 2);
    EXPECT_EQ(l.item(0)->text(), "MLOPEZ");
    EXPECT_EQ(l.objecte(0).toInt(), tres[1]);
    // Typed text in the extra condition travels bound: it matches nothing.
    OmplirControlLlistaFiltrat(&l, 3028, "AgeCod", true, {}, "",
                               TCondicio("AgeCod=:_Cod", {{"_Cod", "x' OR '1'='1"}}));
    EXPECT_EQ(l.count(), 0);

    // "G": the column holds literal numbers.
    exec({QString("UPDATE detage SET AgeOrd=19004 WHERE AgeId=%1").arg(tres[0]),
          QString("UPDATE detage SET AgeOrd=19005 WHERE AgeId=%1").arg(tres[1])});
    OmplirControlLlistaFiltrat(&l, 3028, "AgeOrd", false, tres.mid(0, 2), "G");
    ASSERT_EQ(l.count(), 2);
    EXPECT_EQ(l.item(0)->text(), marc_.literals->Text(19004));
    EXPECT_FALSE(l.item(0)->text().isEmpty());

    // A module without a detail table, or a column name that is no name: the
    // control stays as it was.
    l.clear();
    l.afegir("queda", 1);
    OmplirControlLlistaFiltrat(&l, 999999, "X", true, {}, "");
    OmplirControlLlistaFiltrat(&l, 3028, "AgeCod;DROP", true, {}, "");
    ASSERT_EQ(l.count(), 1);
    // A column the table lacks: the statement fails, reported; control unchanged.
    informes_.linies.clear();
    OmplirControlLlistaFiltrat(&l, 3028, "NoHiEs", true, {}, "");
    EXPECT_EQ(l.count(), 1);
    EXPECT_FALSE(informes_.linies.isEmpty());
}

TEST_P(OmplirControls, NumerosEstructuresAgentsITorns) {
    TComboBox n;
    OmplirControlNumeros(&n, 3001);
    EXPECT_EQ(textos(n), (QStringList{"3/2021", "12/2020", "7/2020", "1/2019", "12"}));

    TComboBox e;
    OmplirComboEstructures(&e, "M");
    EXPECT_GT(e.count(), 5);
    const int agents = e.findData(3028, RolsControl::Objecte);
    ASSERT_GE(agents, 0);
    EXPECT_FALSE(e.itemText(agents).isEmpty());
    TComboBox e31;
    OmplirControlLlista(&e31, 31, false);
    EXPECT_EQ(textos(e31), textos(e));

    // Agents and shifts of the loaded roster model.
    TListBox a;
    OmplirControlAgents(&a, &grups());
    ASSERT_EQ(a.count(), 20);
    EXPECT_EQ(a.item(0)->text(), "ASANCHEZ");
    TComboBox ag;
    OmplirControlLlista(&ag, 3028, false, &grups());
    EXPECT_EQ(ag.count(), 20);
    TComboBox t;
    OmplirComboTorns(&t, true, DataHoraLocal(), DataHoraLocal() - 10, &grups());
    EXPECT_GT(t.count(), 0);
    TEntrades llista;
    OmplirComboTorns(llista, true, DataHoraLocal(), DataHoraLocal(), &grups());
    EXPECT_EQ(llista.size(), t.count());
    EXPECT_EQ(llista.value(0).text, t.itemText(0));

    // Without a model given: the program's, through its roster-side holder;
    // with none loaded the control stays as it was.
    TListBox sense;
    sense.afegir("queda", 1);
    OmplirControlAgents(&sense);
    EXPECT_EQ(sense.count(), 1);
    marc_.detReg = std::make_unique<TDetReg>(3, marc_.connexio.get(), TObjectesDetReg{});
    TContextQuadrant holder;
    ASSERT_TRUE(holder.Carregar(marc_, DataHoraLocal()));
    TContextQuadrant* abans = instalarQuadrant(&holder);
    OmplirControlAgents(&sense);
    EXPECT_EQ(sense.count(), 20);
    TComboBox t2;
    OmplirComboTorns(&t2, true, DataHoraLocal(), DataHoraLocal());
    EXPECT_EQ(t2.count(), t.count());
    instalarQuadrant(abans);
}

TEST_P(OmplirControls, SeleccioPerIdTextIOrdenada) {
    TComboBox c;
    OmplirControlLlista(&c, 3030, true);
    const int n = c.count();
    // A record missing from the items is added at the end and selected.
    SeleccionarComboPerId(&c, 700001);
    EXPECT_EQ(c.count(), n + 1);
    EXPECT_EQ(c.currentIndex(), n);
    EXPECT_EQ(ObjecteSeleccionat(&c), 700001);
    EXPECT_EQ(c.toolTip(), "Garcia Pons");
    SeleccionarComboPerId(&c, 0);
    EXPECT_EQ(c.currentIndex(), -1);
    EXPECT_EQ(AfegirRegistreCombo(700006, &c), -1);  // inactive

    SeleccionarComboPerText(&c, "garcia pons");
    EXPECT_EQ(c.currentIndex(), n);
    AfegirItemComboOrdenat(&c, 5, "AAA");
    EXPECT_EQ(c.itemText(0), "AAA");
    EXPECT_EQ(c.currentIndex(), 0);
    EXPECT_EQ(ObjecteSeleccionat(&c), 5);

    QComboBox t;
    OmplirComboText(&t, "2#a#b#c");
    EXPECT_EQ(t.count(), 3);
    EXPECT_EQ(t.currentText(), "c");
    OmplirComboText(&t, "x#a#b");  // no index: items, nothing selected
    EXPECT_EQ(t.count(), 2);
    EXPECT_EQ(t.currentIndex(), -1);
    OmplirComboText(&t, "1");
    EXPECT_EQ(t.count(), 0);
}

TEST_P(OmplirControls, IdsVinculatsNomesElsVinculatsActius) {
    // Agent 1 is linked to its person (type 3029). A second link to another
    // person, a withdrawn link and a link to an inactive person add nothing
    // unlinked: only active persons with active links, once each.
    const QStringList a = files("SELECT AgeId FROM detage ORDER BY AgeOrd");
    const int agent = a[0].toInt();
    const QStringList persones = files("SELECT HumId FROM dethum ORDER BY HumId");
    const QList<int> abans = idsVinculats(3029, agent);
    ASSERT_EQ(abans.size(), 1);
    const int altra = persones[5].toInt(), retirada = persones[6].toInt(), inactiva = persones[7].toInt();
    exec({QString("INSERT INTO xno (XnoId,XnoOri,XnoDst,XnoXfi,XnoEst) VALUES (990001,%1,%2,3029,0)").arg(agent).arg(altra),
          QString("INSERT INTO xno (XnoId,XnoOri,XnoDst,XnoXfi,XnoEst) VALUES (990002,%1,%2,3029,0)").arg(agent).arg(altra),
          QString("INSERT INTO xno (XnoId,XnoOri,XnoDst,XnoXfi,XnoEst) VALUES (990003,%1,%2,3029,1)").arg(agent).arg(retirada),
          QString("INSERT INTO xno (XnoId,XnoOri,XnoDst,XnoXfi,XnoEst) VALUES (990004,%1,%2,3029,0)").arg(agent).arg(inactiva),
          QString("UPDATE reg SET RegEst='D' WHERE RegId=%1").arg(inactiva)});
    QList<int> esperat = {abans[0], altra};
    std::sort(esperat.begin(), esperat.end());
    EXPECT_EQ(idsVinculats(3029, agent), esperat);
    // Record 0: every active person with an active link of the type, once.
    EXPECT_EQ(idsVinculats(3029, 0).size(), 20 - 1);  // the inactive one is left out
    // Read the other way: a type whose reverse is 3029 gives the agents.
    exec({"INSERT INTO xfi (XfiId,XfiOst,XfiDst,XfiRev) VALUES (9902,3002,3028,3029)"});
    CarregarLlistaXfi(*marc_.connexio, *marc_.llistaXfi);
    QList<int> origens;
    for (const QString& f : files(QString("SELECT DISTINCT XnoOri FROM xno WHERE XnoXfi=3029 AND XnoEst=0 AND XnoDst=%1 "
                                          "ORDER BY XnoOri").arg(altra)))
        origens << f.toInt();
    EXPECT_TRUE(origens.contains(agent));
    EXPECT_EQ(idsVinculats(9902, altra), origens);
    EXPECT_TRUE(idsVinculats(123456, agent).isEmpty());  // unknown type
}

MORV_PROVA_CONTROLS(OmplirControls);

}  // namespace
