// A record card's writers whose COMMIT gets no reply, on cards opened from
// their lists as a user opens them, on MariaDB through the native driver and
// through the ODBC data source: the session is cut as the COMMIT goes, after
// the server ran it (its reply lost) or before it was sent (nothing stored),
// and the connection is opened again. The user is told once that the change
// may have been stored and, when it was not, that it was not; the card and
// its list then show what is stored, as they show it opened anew; and doing
// the same again stores nothing twice. A rotation and a shift copied on
// their cards, a group removed with the card's bin, a shift closed with the
// card's padlock, a person given a generated document (the number is taken
// by that save: the card shows the one stored, or none until a Save stores
// one). And a second card's Save while the first one's read-back
// waits for the server runs that read-back first and goes on; what the
// user changes on a card while its save waits to be read back (a
// rotation's days, a shift's slots, a calendar's days, a person's address
// and phones, an assignment's targets and displacements) is kept and
// stored by the next Save, which the verdict tells as still to be saved.

#include "ProvaLlistesQuadrant.h"
#include "support/UiRegistrada.h"
#include "support/FilesSql.h"
#include "support/SessioTallada.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/Transaccio.h"
#include "controls/ControlsLlista.h"
#include "pages/PrevisioCicle.h"
#include "pages/RegAgentCicle01.h"
#include "pages/RegCalendari01.h"
#include "pages/RegLloc01.h"
#include "pages/RegPersona01.h"
#include "pages/RegRotacio01.h"
#include "pages/RegTorn01.h"
#include "records/EsborrarRegistre.h"
#include "roster/Rotacions.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <functional>

namespace {

constexpr int ModulRotacions = 3224, ModulTornsFitxa = 3105, ModulPersones = TRegPersona01::Modul,
              ModulGrups = 3030, ModulCalendaris = 3034;
// Two rotations nothing uses (the rotations list shows the roster model's).
constexpr int RotacioLliure = 9100001;

class FitxaCanviIncert : public ProvaLlistesQuadrant {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        marc_.connexio->PosarRestabliment(true);
        ui_.resposta = 1;
        afegirRegistres(ModulRotacions, RotacioLliure, 2, QStringLiteral("20260101000000"));
        for (int i : {0, 1})
            exec({QStringLiteral("INSERT INTO detrot (RotId, RotNom, RotDur, RotUni, RotRot, RotDir, RotDar, RotDax, "
                                 "RotLit, RotMod, RotAut) VALUES (%1, 'Sobrera %2', 1, 15001, 'L', 2011001, '0', 0, 0, "
                                 "3105, 0)").arg(RotacioLliure + i).arg(i + 1)});
        PrepararQuadrant({3028, 3030, 3034, ModulTornsFitxa, 3106, 3219, 3223, ModulRotacions, ModulPersones},
                         DataHoraLocal());
        relecturaAnterior_ = RelecturaRegistres();
        tancadorAnterior_ = tancadorFitxes();
        InstalarFitxes();
        altra_ = base_->connect(BD_MYSQL);
    }
    void TearDown() override {
        RelecturaRegistres() = relecturaAnterior_;
        if (tancadorAnterior_) tancadorFitxes() = tancadorAnterior_;
        altra_.reset();
        ProvaLlistesQuadrant::TearDown();
    }

    // The action with the program's next COMMIT cut off: after the server
    // ran it (arriba: its reply is lost) or just before it was sent. The
    // connection is opened again and what waits to be read back is read.
    void ambTall(bool arriba, const std::function<void()>& accio) {
        testdb::ConfirmacioSenseResposta tall(
            [this](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra_->bd()); }, arriba);
        accio();
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        ASSERT_TRUE(tall.feta()) << missatges();
        ASSERT_EQ(tall.error().toStdString(), "");
    }
    std::string missatges() const { return ui_.missatges.join(u'\n').toStdString(); }
    // Rows as another workstation reads them.
    QStringList guardat(const QString& sql) const { return testdb::FilesSql(altra_->bd(), sql); }

    // What a card shows: of each record page, its class, mode, record and
    // closed flag, and the value of each named control it shows (the text of
    // edits, labels, pickers and spin boxes, a combo's item, a box's tick,
    // an icon's hint); a rotation's days by their shifts (abbreviations and
    // ids), a calendar's list of days, an address's phones, an assignment's
    // targets in its grid (with their displacements) and the agents its list
    // still offers. A control the page hides (a person's check letter while
    // the document has none) shows nothing. The shift a rotation's click
    // paints with is no part of the record.
    static QStringList mostrat(TDetallRegistre* f) {
        QStringList r;
        for (TReg* p : f->Pagines()) {
            r << QStringLiteral("%1 mode %2 tancat %3").arg(p->NomClasse()).arg(p->Element->Mode).arg(p->Element->Tancat);
            const bool rotacio = dynamic_cast<TRegRotacio01*>(p);
            for (QWidget* w : p->findChildren<QWidget*>()) {
                const QString nom = w->objectName();
                if (nom.isEmpty() || nom.startsWith(QLatin1String("qt_"))) continue;
                if (rotacio && (nom == QLatin1String("ComboTor") || nom == QLatin1String("CBDobleTorn"))) continue;
                QString v;
                if (!w->isVisibleTo(p)) {
                    r << nom + QStringLiteral(" hidden");
                    continue;
                }
                if (auto* e = qobject_cast<QLineEdit*>(w)) v = e->text();
                else if (auto* c = qobject_cast<QComboBox*>(w)) v = c->currentText();
                else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) v = s->text();
                else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) v = b->isChecked() ? "x" : "-";
                else if (auto* l = qobject_cast<QLabel*>(w)) v = l->text() + QLatin1Char('|') + l->toolTip();
                else continue;
                r << nom + QLatin1Char('=') + v;
            }
            if (auto* rotacio = dynamic_cast<TRegRotacio01*>(p)) {
                r << QStringLiteral("dies=") + rotacio->Rotacio()->TextAbreviatures();
                QStringList torns;
                for (int d = 1; d <= rotacio->Rotacio()->NombreDies(); ++d) {
                    QStringList dia;
                    for (int t : *rotacio->Rotacio()->Dia(d)) dia << QString::number(t);
                    torns << dia.join(u'#');
                }
                r << QStringLiteral("torns=") + torns.join(u'.');
            }
            if (auto* calendari = dynamic_cast<TRegCalendari01*>(p)) {
                QStringList dies;
                for (int d : calendari->DiesDeGraella()) dies << QString::number(d);
                r << QStringLiteral("dies=") + dies.join(u',');
            }
            if (auto* lloc = dynamic_cast<TRegLloc01*>(p)) r << QStringLiteral("telefons=") + lloc->TextTelefons();
            if (auto* cicle = dynamic_cast<TRegAgentCicle01*>(p)) {
                QStringList objectius, oferts;
                const TModelPrevisioCicle* m = cicle->Previsio();
                for (int i = 0; i < m->NombreFiles(); ++i)
                    objectius << QStringLiteral("%1:%2").arg(m->Fila(i).codi).arg(m->Fila(i).desplacament);
                for (int i = 0; i < cicle->ArbreAge->topLevelItemCount(); ++i)
                    if (!cicle->ArbreAge->topLevelItem(i)->isHidden()) oferts << cicle->ArbreAge->topLevelItem(i)->text(0);
                r << QStringLiteral("objectius=") + objectius.join(u',') << QStringLiteral("oferts=") + oferts.join(u',');
            }
        }
        return r;
    }
    // What the card showed (mostrat, by default what it shows) equals what
    // the record's card opened anew from its list shows; the first one is
    // closed.
    void comoObertaDeNou(QPointer<TDetallRegistre> f, int modul, const QString& pantalla, QStringList abans = {}) {
        ASSERT_TRUE(f);
        const int id = f->ElementPagina(0);
        if (abans.isEmpty()) abans = mostrat(f);
        DesarPantalla(f, pantalla);
        f->close();
        QApplication::processEvents();
        TDetallRegistre* nova = obrirDesDeLlista(modul, id);
        ASSERT_NE(nova, nullptr);
        const QStringList ara = mostrat(nova);
        for (qsizetype i = 0; i < std::max(ara.size(), abans.size()); ++i)
            EXPECT_EQ(ara.value(i).toStdString(), abans.value(i).toStdString()) << "line " << i;
        nova->close();
        QApplication::processEvents();
    }
    // The card of a record of that name, opened from its list.
    TDetallRegistre* obrirPerNom(int modul, const QString& taula, const QString& id, const QString& nom) {
        const int registre = enter(QStringLiteral("SELECT %1 FROM %2 WHERE %3='%4'")
                                       .arg(id, taula, id == QLatin1String("RotId") ? QStringLiteral("RotNom")
                                                                                   : QStringLiteral("TorNom"),
                                            nom));
        return registre > 0 ? obrirDesDeLlista(modul, registre) : nullptr;
    }
    // Change clicked, then Save with nothing touched.
    static void canviarIDesar(TDetallRegistre* f) {
        clicar(f->BotoCanviar);
        clicar(f->BotoSalvar);
    }
    // A card's page in Change, saved twice: primer changes it and Save runs
    // while the server refuses new connections, the COMMIT cut (arriba:
    // after the server ran it, its reply lost); the one message says that it
    // will be read back, the card stays in Change, and entremig sees what is
    // stored. The server is back: segon changes the card again and Save
    // runs; the one message is the verdict on the first attempt, naming it
    // (found stored, that the changes made since are still to be saved; not
    // stored, the card's own words), and the card is stored, in view mode.
    void desarDuesVegades(QPointer<TDetallRegistre> f, TReg* p, bool arriba, const std::function<void()>& primer,
                          const std::function<void()>& segon, const std::function<void()>& entremig = {}) {
        ASSERT_NO_FATAL_FAILURE(primer());
        QApplication::processEvents();
        ui_.missatges.clear();
        const QString clau = marc_.connexio->CLAU;
        marc_.connexio->CLAU = QStringLiteral("no-es-la-clau");
        ASSERT_NO_FATAL_FAILURE(ambTall(arriba, [&] { clicar(f->BotoSalvar); }));
        marc_.connexio->CLAU = clau;
        EXPECT_EQ(missatges(), TextLiteral(700330).toStdString());
        ASSERT_TRUE(f);
        EXPECT_EQ(p->Element->Mode, 2) << "not read back yet";
        if (entremig) entremig();

        // The server is back; the user changes the card again and saves.
        ui_.missatges.clear();
        ASSERT_NO_FATAL_FAILURE(segon());
        clicar(f->BotoSalvar);
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        ASSERT_EQ(ui_.missatges.size(), 1) << missatges();
        EXPECT_TRUE(testdb::EsVeredicteIntent(ui_.missatges[0], arriba ? TextLiteral(LiteralIntentPendent)
                                                                       : TextLiteral(TDetallRegistre::LiteralDesarFallit)))
            << missatges();
        ASSERT_TRUE(f);
        EXPECT_EQ(p->Element->Mode, 0) << "stored";
    }

    std::unique_ptr<TConnexioBD> altra_;
    std::function<bool(const QList<int>&)> relecturaAnterior_;
    std::function<bool(int)> tancadorAnterior_;
};

// Each writer, with its COMMIT's reply lost and with the COMMIT cut before it
// was sent (each on a record, or a copy name, of its own).
TEST_P(FitxaCanviIncert, AWriteWhoseCommitGetsNoReplyShowsWhatIsStoredAndIsNotRepeated) {
    const auto sufix = [](bool arriba) { return arriba ? QStringLiteral("1") : QStringLiteral("2"); };
    const auto copiaRot = [&](bool arriba) {
        return QStringLiteral("SELECT d.RotRot, d.RotDur, x.XnoDst FROM detrot d JOIN xno x ON x.XnoOri=d.RotId AND "
                              "x.XnoXfi=3224 AND x.XnoEst=0 WHERE d.RotNom='Copia rot %1'").arg(sufix(arriba));
    };
    const auto copiaTorn = [&](bool arriba) {
        return QStringLiteral("SELECT t.TorAlt, h.HorIni, h.HorFin FROM dettor t JOIN xno x ON x.XnoOri=t.TorId AND "
                              "x.XnoXfi=3530 AND x.XnoEst=0 JOIN dethor h ON h.HorId=x.XnoDst "
                              "WHERE t.TorNom='Copia M %1'").arg(sufix(arriba));
    };
    const auto copiaGrup = [&](bool arriba) {
        return QStringLiteral("SELECT GruNom, GruAlt FROM detgru WHERE GruNom='Copia grup %1'").arg(sufix(arriba));
    };
    const auto sobrera = [](bool arriba) { return RotacioLliure + (arriba ? 0 : 1); };
    const auto torn = [this](bool arriba) {
        return enter(QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='%1'").arg(arriba ? "N" : "T"));
    };
    struct Escriptor {
        const char* nom;
        int modul;
        // The card opened from its list and made ready for the writing click.
        std::function<TDetallRegistre*(bool arriba)> preparar;
        std::function<void(TDetallRegistre*)> escriure;
        std::function<QString(bool arriba)> desat;  // what tells the write, as another workstation reads it
        int noDesat;  // what the user is told when it was not stored
        // The card once it shows what is stored (opened anew it shows the
        // same), and what the user does again: nothing is stored twice.
        std::function<void(QPointer<TDetallRegistre>, bool arriba, const QString& pantalla)> despres;
    };
    const auto copiar = [this](TDetallRegistre* f, const QString& nom, const QString& alt) -> TDetallRegistre* {
        if (!f) return nullptr;
        clicar(f->BotoCopiar);
        TReg* p = f->Pagines().value(0);
        if (!p || p->Element->Mode != 1) return nullptr;
        teclejar(p, "EditNom", nom);
        if (!alt.isEmpty()) teclejar(p, "EditAlt", alt);
        return f;
    };
    // A copy stored is shown and kept through Change and Save; a copy not
    // stored is still on its card, in new mode, and Save stores it once.
    const auto copiaDesada = [this](int modul, std::function<QString(bool)> desat) {
        return [this, modul, desat](QPointer<TDetallRegistre> f, bool arriba, const QString& pantalla) {
            ASSERT_TRUE(f);
            TReg* p = f->Pagines().value(0);
            if (arriba) {
                EXPECT_EQ(p->Element->Mode, 0);
                TRegistre* r = llista(modul);
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(ids(r->Arbre).count(p->Element->RegId), 1) << "its list shows it once";
                const QStringList mostrada = mostrat(f);
                const QStringList abans = guardat(desat(arriba));
                DesarPantalla(f, pantalla + QStringLiteral("_Rellegida"));
                canviarIDesar(f);
                EXPECT_EQ(p->Element->Mode, 0) << missatges();
                EXPECT_EQ(guardat(desat(arriba)), abans) << "a plain Save keeps the copy as stored";
                comoObertaDeNou(f, modul, pantalla, mostrada);
            } else {
                EXPECT_EQ(p->Element->Mode, 1) << "the copy stays on its card";
                DesarPantalla(f, pantalla);
                clicar(f->BotoSalvar);
                EXPECT_EQ(p->Element->Mode, 0) << missatges();
                const QStringList desada = guardat(desat(arriba));
                EXPECT_FALSE(desada.isEmpty());
                EXPECT_EQ(desada.size(), guardat(desat(true)).size()) << "stored once, as the copy whose reply was lost";
                TRegistre* r = llista(modul);
                EXPECT_TRUE(r && r->Arbre->TrobarId(p->Element->RegId)) << "its list shows it";
            }
        };
    };
    // A person (one for each cut) in Change, its document's kind moved with
    // the arrows to the generated one, which shows the number the Save takes
    // (the counter set to the one before it).
    const auto persona = [this](bool arriba) {
        return enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumCog='%1'")
                         .arg(arriba ? QLatin1String("Diaz Pons") : QLatin1String("Gil Coll")));
    };
    const auto documentPersona = [&](bool arriba) {
        return QStringLiteral("SELECT d.HumTipDNI, d.HumDNI, d.HumGen, n.NseVal FROM dethum d JOIN nse n ON "
                              "n.NseTau='dethum' AND n.NseNum='HumGen' WHERE d.HumId=%1").arg(persona(arriba));
    };
    const auto generat = [](TReg* p) { return static_cast<TRegPersona01*>(p); };
    const auto numero = [](bool arriba) { return arriba ? 42 : 51; };
    const auto documentGenerat = [&](bool arriba) {
        return QStringList{QStringLiteral("3006003|%1|%2|%2").arg(TRegPersona01::TextAutomatic(numero(arriba))).arg(numero(arriba))};
    };
    const Escriptor escriptors[] = {
        {"rotacio", ModulRotacions,
         [&](bool arriba) {
             return copiar(obrirPerNom(ModulRotacions, QStringLiteral("detrot"), QStringLiteral("RotId"),
                                       QStringLiteral("Guàrdies de 24 hores")),
                           QStringLiteral("Copia rot ") + sufix(arriba), QString());
         },
         [](TDetallRegistre* f) { clicar(f->BotoSalvar); }, copiaRot, TDetallRegistre::LiteralDesarFallit,
         copiaDesada(ModulRotacions, copiaRot)},
        {"torn", ModulTornsFitxa,
         [&](bool arriba) {
             return copiar(obrirPerNom(ModulTornsFitxa, QStringLiteral("dettor"), QStringLiteral("TorId"),
                                       QStringLiteral("Matí")),
                           QStringLiteral("Copia M ") + sufix(arriba), QStringLiteral("CM") + sufix(arriba));
         },
         [](TDetallRegistre* f) { clicar(f->BotoSalvar); }, copiaTorn, TDetallRegistre::LiteralDesarFallit,
         copiaDesada(ModulTornsFitxa, copiaTorn)},
        // A list of groups in its hierarchy: a copy read back as stored has
        // one row, as the list read again shows it.
        {"grup", ModulGrups,
         [&](bool arriba) {
             return copiar(obrirDesDeLlista(ModulGrups, enter(QStringLiteral("SELECT GruId FROM detgru WHERE GruNom='Oficina'"))),
                           QStringLiteral("Copia grup ") + sufix(arriba), QString());
         },
         [](TDetallRegistre* f) { clicar(f->BotoSalvar); }, copiaGrup, TDetallRegistre::LiteralDesarFallit,
         copiaDesada(ModulGrups, copiaGrup)},
        // Removed, the card closes and the list drops the row, as the list
        // read again shows it; not removed, the card stays and a second
        // removal goes through once.
        {"paperera", ModulRotacions, [&](bool arriba) { return obrirDesDeLlista(ModulRotacions, sobrera(arriba)); },
         [](TDetallRegistre* f) { clicar(f->BotoEliminar); },
         [&](bool arriba) {
             return QStringLiteral("SELECT r.RegEst, d.RotNom FROM reg r LEFT JOIN detrot d ON d.RotId=r.RegId "
                                   "WHERE r.RegId=%1").arg(sobrera(arriba));
         },
         TDetallRegistre::LiteralEsborratNoDesat,
         [&](QPointer<TDetallRegistre> f, bool arriba, const QString& pantalla) {
             TRegistre* r = llista(ModulRotacions);
             ASSERT_NE(r, nullptr);
             if (!arriba) {
                 ASSERT_TRUE(f) << "the card stays";
                 EXPECT_TRUE(r->Arbre->TrobarId(sobrera(arriba)));
                 DesarPantalla(f, pantalla);
                 clicar(f->BotoEliminar);
                 QApplication::processEvents();
             }
             EXPECT_FALSE(f) << "the card closes once the record is removed";
             EXPECT_EQ(guardat(QStringLiteral("SELECT COUNT(*) FROM detrot WHERE RotId=%1").arg(sobrera(arriba))),
                       QStringList{QStringLiteral("0")});
             const QList<int> mostrades = ids(r->Arbre);
             EXPECT_FALSE(mostrades.contains(sobrera(arriba)));
             DesarPantalla(r, pantalla + QStringLiteral("_Llista"));
             clicar(r->BotoRefresc);
             esperar(r);
             EXPECT_EQ(ids(r->Arbre), mostrades) << "the list shows what it shows read again";
         }},
        // Closed, the padlock and the list's line show it closed; not
        // closed, they show it open and a second click closes it once.
        {"cadenat", ModulTornsFitxa, [&](bool arriba) { return obrirDesDeLlista(ModulTornsFitxa, torn(arriba)); },
         [](TDetallRegistre* f) {
             QWidget* icona = f->Pagines().value(0)->findChild<QWidget*>(QStringLiteral("ImgTan"));
             ASSERT_TRUE(icona && icona->isVisible());
             QTest::mouseClick(icona, Qt::LeftButton);
         },
         [&](bool arriba) { return QStringLiteral("SELECT RegTan FROM reg WHERE RegId=%1").arg(torn(arriba)); },
         TReg::LiteralTancamentNoDesat,
         [&](QPointer<TDetallRegistre> f, bool arriba, const QString& pantalla) {
             ASSERT_TRUE(f);
             TReg* p = f->Pagines().value(0);
             const int posicio = f->GetPosicioLlista();
             TRegistre* r = llista(ModulTornsFitxa);
             EXPECT_EQ(p->Element->Tancat, arriba ? 1 : 0);
             EXPECT_EQ(serveis_.TancatItem(r, posicio), std::optional<int>(arriba ? 1 : 0)) << "the list's line";
             if (!arriba) {
                 QTest::mouseClick(p->findChild<QWidget*>(QStringLiteral("ImgTan")), Qt::LeftButton);
                 EXPECT_EQ(p->Element->Tancat, 1);
                 EXPECT_EQ(serveis_.TancatItem(r, posicio), std::optional<int>(1));
             }
             EXPECT_EQ(guardat(QStringLiteral("SELECT RegTan FROM reg WHERE RegId=%1").arg(torn(arriba))),
                       QStringList{QStringLiteral("1")});
             comoObertaDeNou(f, ModulTornsFitxa, pantalla);
         }},
        {"persona", ModulPersones,
         [&](bool arriba) -> TDetallRegistre* {
             exec({QStringLiteral("DELETE FROM nse WHERE NseTau='dethum' AND NseNum='HumGen'"),
                   QStringLiteral("INSERT INTO nse (NseTau, NseNum, NseVal) VALUES ('dethum', 'HumGen', %1)")
                       .arg(numero(arriba) - 1)});
             TDetallRegistre* f = obrirDesDeLlista(ModulPersones, persona(arriba));
             if (!f) return nullptr;
             clicar(f->BotoCanviar);
             TRegPersona01* q = generat(f->Pagines().value(0));
             const int g = indexPerAlt(q->ComboTipDNI, QStringLiteral("G"));
             q->ComboTipDNI->setFocus();
             while (q->ComboTipDNI->currentIndex() < g) QTest::keyClick(q->ComboTipDNI, Qt::Key_Down);
             QApplication::processEvents();
             if (q->EditDNI->text() != TRegPersona01::TextAutomatic(numero(arriba))) return nullptr;
             return f;
         },
         [](TDetallRegistre* f) { clicar(f->BotoSalvar); }, documentPersona, TDetallRegistre::LiteralDesarFallit,
         [&](QPointer<TDetallRegistre> f, bool arriba, const QString& pantalla) {
             ASSERT_TRUE(f);
             TRegPersona01* q = generat(f->Pagines().value(0));
             EXPECT_EQ(q->TipusDocument(), QStringLiteral("G"));
             if (arriba) {
                 // The stored number, as stored; a plain Save keeps it.
                 EXPECT_EQ(q->Element->Mode, 0);
                 EXPECT_EQ(guardat(documentPersona(arriba)), documentGenerat(arriba));
                 EXPECT_EQ(q->EditDNI->text(), TRegPersona01::TextAutomatic(numero(arriba)));
                 EXPECT_FALSE(q->NumeroProvisional());
                 const QStringList mostrada = mostrat(f);
                 DesarPantalla(f, pantalla + QStringLiteral("_Rellegida"));
                 canviarIDesar(f);
                 EXPECT_EQ(q->Element->Mode, 0) << missatges();
                 EXPECT_EQ(guardat(documentPersona(arriba)), documentGenerat(arriba));
                 comoObertaDeNou(f, ModulPersones, pantalla, mostrada);
             } else {
                 // Nothing taken: the card still shows the number its Save
                 // takes, which stores it once.
                 EXPECT_EQ(q->Element->Mode, 2);
                 EXPECT_TRUE(q->NumeroProvisional());
                 EXPECT_TRUE(q->EditDNI->text().endsWith(QLatin1String("-AUT")));
                 DesarPantalla(f, pantalla);
                 clicar(f->BotoSalvar);
                 EXPECT_EQ(q->Element->Mode, 0) << missatges();
                 EXPECT_EQ(guardat(documentPersona(arriba)), documentGenerat(arriba));
                 EXPECT_EQ(q->EditDNI->text(), TRegPersona01::TextAutomatic(numero(arriba)));
                 comoObertaDeNou(f, ModulPersones, pantalla);
             }
         }},
    };
    for (const Escriptor& e : escriptors) {
        for (const bool arriba : {true, false}) {
            const QString pantalla = QStringLiteral("FitxaCanviIncert_%1_%2").arg(QLatin1String(e.nom),
                                                                                 arriba ? "respostaPerduda" : "tallAbans");
            SCOPED_TRACE(pantalla.toStdString());
            ui_.missatges.clear();
            QPointer<TDetallRegistre> f = e.preparar(arriba);
            ASSERT_TRUE(f);
            const QStringList abans = guardat(e.desat(arriba));
            ASSERT_NO_FATAL_FAILURE(ambTall(arriba, [&] { e.escriure(f); }));
            // Told once, by what the read-back found (the data read again by
            // then): that what is shown is what is stored, or the writer's
            // own "not stored" words alone.
            const QStringList dit{arriba ? TextLiteral(LiteralCanviRellegit) : TextLiteral(e.noDesat)};
            EXPECT_EQ(missatges(), dit.join(u'\n').toStdString());
            if (arriba) EXPECT_NE(guardat(e.desat(arriba)), abans);
            else EXPECT_EQ(guardat(e.desat(arriba)), abans);
            e.despres(f, arriba, pantalla);
            EXPECT_EQ(missatges(), dit.join(u'\n').toStdString()) << "nothing more to tell";
            tancarFitxes();
        }
    }
}

// Card A's save loses its COMMIT's reply and the connection cannot be opened
// again; once the server answers again, card B's Save reads A's save back
// first (A shows it as stored) and stores B's change.
TEST_P(FitxaCanviIncert, ASecondCardsSaveReadsTheFirstOneBackAndGoesOn) {
    QPointer<TDetallRegistre> a = obrirPerNom(ModulRotacions, QStringLiteral("detrot"), QStringLiteral("RotId"),
                                              QStringLiteral("Guàrdies de 24 hores"));
    QPointer<TDetallRegistre> b = obrirPerNom(ModulTornsFitxa, QStringLiteral("dettor"), QStringLiteral("TorId"),
                                              QStringLiteral("Nit"));
    ASSERT_TRUE(a && b);
    TReg* pa = a->Pagines().value(0);
    TReg* pb = b->Pagines().value(0);
    const int rotacio = pa->Element->RegId, torn = pb->Element->RegId;
    QApplication::setActiveWindow(a);
    clicar(a->BotoCanviar);
    teclejar(pa, "EditNom", QStringLiteral("Guardies A"));
    const QString clau = marc_.connexio->CLAU;
    marc_.connexio->CLAU = QStringLiteral("no-es-la-clau");
    ASSERT_NO_FATAL_FAILURE(ambTall(true, [&] { clicar(a->BotoSalvar); }));
    marc_.connexio->CLAU = clau;
    // One message: it will be read back once the server is back.
    const std::string dit = TextLiteral(700330).toStdString();
    EXPECT_EQ(missatges(), dit);
    EXPECT_EQ(guardat(QStringLiteral("SELECT RotNom FROM detrot WHERE RotId=%1").arg(rotacio)),
              QStringList{QStringLiteral("Guardies A")});
    ASSERT_TRUE(a);
    EXPECT_EQ(pa->Element->Mode, 2) << "not read back yet";

    // The server answers again.
    QApplication::setActiveWindow(b);
    clicar(b->BotoCanviar);
    teclejar(pb, "EditNom", QStringLiteral("Nit B"));
    clicar(b->BotoSalvar);
    // A's verdict, naming A's attempt: never an answer to B's click.
    const QStringList dits = ui_.missatges;
    ASSERT_EQ(dits.size(), 2) << missatges();
    EXPECT_EQ(dits[0].toStdString(), dit);
    EXPECT_TRUE(testdb::EsVeredicteIntent(dits[1], TextLiteral(LiteralIntentDesat))) << dits[1].toStdString();
    EXPECT_EQ(pb->Element->Mode, 0);
    EXPECT_EQ(guardat(QStringLiteral("SELECT TorNom FROM dettor WHERE TorId=%1").arg(torn)),
              QStringList{QStringLiteral("Nit B")});
    ASSERT_TRUE(a);
    EXPECT_EQ(pa->Element->Mode, 0) << "A shows its save as stored";
    EXPECT_EQ(control<QLineEdit>(pa, "EditNom")->text(), QStringLiteral("Guardies A"));
    DesarPantalla(a, QStringLiteral("FitxaCanviIncert_SegonaFitxa_A"));
    DesarPantalla(b, QStringLiteral("FitxaCanviIncert_SegonaFitxa_B"));
    EXPECT_EQ(guardat(QStringLiteral("SELECT COUNT(*) FROM detrot WHERE RotNom='Guardies A'")), QStringList{"1"});
}

// An agent's "Orden" saved while the server is out of reach, its COMMIT's
// reply lost or the COMMIT cut before it was sent; once the server is back,
// the user types another value on the same card, still in Change, and
// saves: the one message is the verdict on the first attempt, naming it
// (found stored, that the value typed since is still to be saved), and the
// Save then stores what the card shows, once; nothing the user typed is
// lost.
TEST_P(FitxaCanviIncert, ASecondSaveAfterTheVerdictStoresWhatTheCardShows) {
    for (const bool arriba : {true, false}) {
        SCOPED_TRACE(arriba ? "reply lost" : "cut before");
        const QString codi = arriba ? QStringLiteral("ASANCHEZ") : QStringLiteral("ATORRES");
        const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='%1'").arg(codi));
        const QString ordre = QStringLiteral("SELECT AgeOrd FROM detage WHERE AgeId=%1").arg(agent);
        QPointer<TDetallRegistre> f = obrirDesDeLlista(3028, agent);
        ASSERT_TRUE(f);
        TReg* p = f->Pagines().value(0);
        auto* spin = control<QAbstractSpinBox>(p, "SpinAgeOrd");
        ASSERT_TRUE(spin);
        const auto teclejarOrdre = [&](const QString& valor) {
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, valor);
            QTest::keyClick(spin, Qt::Key_Tab);
        };
        const QStringList abans = guardat(ordre);
        clicar(f->BotoCanviar);
        ASSERT_NO_FATAL_FAILURE(desarDuesVegades(
            f, p, arriba, [&] { teclejarOrdre(QStringLiteral("151")); }, [&] { teclejarOrdre(QStringLiteral("152")); },
            [&] { EXPECT_EQ(guardat(ordre), arriba ? QStringList{QStringLiteral("151")} : abans); }));
        EXPECT_EQ(guardat(ordre), QStringList{QStringLiteral("152")});
        EXPECT_EQ(spin->text(), QStringLiteral("152"));
        DesarPantalla(f, QStringLiteral("FitxaCanviIncert_SegonDesat_%1").arg(arriba ? "respostaPerduda" : "tallAbans"));
        comoObertaDeNou(f, 3028, QStringLiteral("FitxaCanviIncert_SegonDesat_Oberta"));
        tancarFitxes();
    }
}

// A card of each kind whose pages keep a state of their own, changed and
// saved while the server is out of reach, its COMMIT's reply lost (for the
// rotation also cut before it was sent). Once the server is back the user
// changes the card again, still in Change, and saves: the one message is
// the verdict on the first attempt, which, found stored, says that the
// changes made since are still to be saved (the card does not show what is
// stored yet); the Save then stores both changes, once (a link the first
// one stored keeps its date), and the card shows what is stored, every grid
// included, as the card opened anew shows it.
TEST_P(FitxaCanviIncert, WhatTheUserChangesWhileASaveWaitsToBeReadBackIsStoredByTheNextSave) {
    const auto agent = [this](const char* codi) {
        return enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='%1'").arg(QLatin1String(codi)));
    };
    const int jgarcia = agent("JGARCIA"), pmartine = agent("PMARTINE"), cmunoz = agent("CMUNOZ"),
              malvarez = agent("MALVAREZ"), rgil = agent("RGIL");
    const int guardies = enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Guàrdies 2026-2027'"));
    const auto assignacio =
        enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Torns rotatius 2026-2027'"));
    const int persona = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumCog='Garcia Puig'"));
    // A rotation's day painted with a shift, as a user clicks its cell.
    const auto pintarDia = [](TReg* p, int dia, const char* torn) {
        auto* r = static_cast<TRegRotacio01*>(p);
        auto* combo = control<TComboBox>(p, "ComboTor");
        combo->setCurrentIndex(combo->findText(QString::fromUtf8(torn)));
        r->ComboTorSelect();
        auto* g = control<TAdvStringGrid>(p, "Graella");
        const int fila = (dia - 1) / 28 * r->ModeGraella() + r->ModeGraella() - 1;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, (dia - 1) % 28)).center());
    };
    const auto clicarDia = [](TReg* p, const QDate& dia) {
        auto* planner = control<TPlannerCalendar>(p, "FullMes");
        planner->setCurrentPage(dia.year(), dia.month());
        planner->setSelectedDate(dia);
        emit planner->clicked(dia);
    };
    const auto desplacament = [](TReg* p, int agent, int dies) {
        TModelPrevisioCicle* m = static_cast<TRegAgentCicle01*>(p)->Previsio();
        ASSERT_TRUE(m->setData(m->index(m->FilaDeId(0, agent), TModelPrevisioCicle::ColDesplacament), QString::number(dies)));
    };
    // An agent ticked in the tree and added with ">".
    const auto afegir = [](TReg* p, const char* codi, int agent) {
        auto* c = static_cast<TRegAgentCicle01*>(p);
        for (int i = 0; i < c->ArbreAge->topLevelItemCount(); ++i)
            if (c->ArbreAge->topLevelItem(i)->text(0) == QLatin1String(codi))
                c->ArbreAge->topLevelItem(i)->setCheckState(0, Qt::Checked);
        clicar(c->BotoAfegir);
        ASSERT_GE(c->Previsio()->FilaDeId(0, agent), 0);
    };
    // An assignment's agent targets with their displacements, by code.
    const QString objectius = QStringLiteral("SELECT a.AgeCod, x.XnoAtr FROM xno x JOIN detage a ON a.AgeId=x.XnoDst WHERE "
                                             "x.XnoOri=%1 AND x.XnoXfi=3523 AND x.XnoEst=0 ORDER BY a.AgeCod");
    struct Cas {
        const char* nom;
        int modul;
        std::function<int()> registre;
        const char* classe;  // the page the user changes
        std::function<void(TReg*)> primer, segon;
        QString desat;        // what is stored, as another workstation reads it (%1: the record)
        QStringList esperat;  // what the two changes store
        bool tallAbans;       // also with the COMMIT cut before it was sent
        QString fix = {};     // what the first change stored that the second one keeps (%1: the record)
    };
    const Cas casos[] = {
        {"rotacio", ModulRotacions,
         [&] { return enter(QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='Guàrdies de 24 hores'")); },
         "TRegRotacio01", [&](TReg* p) { pintarDia(p, 2, "Matí"); }, [&](TReg* p) { pintarDia(p, 3, "Matí"); },
         QStringLiteral("SELECT d.RotRot, t.TorAlt FROM detrot d JOIN xno x ON x.XnoOri=d.RotId AND x.XnoXfi=3224 AND "
                        "x.XnoEst=0 JOIN dettor t ON t.TorId=x.XnoDst WHERE d.RotId=%1 ORDER BY x.XnoOrd"),
         {QStringLiteral("0.1.1|G"), QStringLiteral("0.1.1|M")}, true},
        // A split shift: an end moved, then a third pair added (its pickers
        // made at run time).
        {"torn", ModulTornsFitxa,
         [&] { return enter(QStringLiteral("SELECT TorId FROM dettor WHERE TorNom='Jornada partida'")); }, "TRegTorn01",
         [](TReg* p) { static_cast<TRegTorn01*>(p)->Selector(true, 2, false)->setValor(DataHora(QDate(1899, 12, 30), QTime(19, 30))); },
         [](TReg* p) {
             auto* t = static_cast<TRegTorn01*>(p);
             clicar(control<QWidget>(p, "BotoHoraMes"));
             ASSERT_EQ(t->NombreParells(true), 3);
             t->Selector(true, 3, false)->setValor(DataHora(QDate(1899, 12, 30), QTime(21, 0)));
         },
         QStringLiteral("SELECT DATE_FORMAT(h.HorIni, '%H:%i'), DATE_FORMAT(h.HorFin, '%H:%i') FROM xno x JOIN dethor h ON "
                        "h.HorId=x.XnoDst WHERE x.XnoOri=%1 AND x.XnoXfi=3530 AND x.XnoEst=0 ORDER BY x.XnoOrd"),
         {QStringLiteral("09:00|13:00"), QStringLiteral("15:00|19:30"), QStringLiteral("20:30|21:00")}, false},
        // Turned into a list of days: a day clicked, then another.
        {"calendari", ModulCalendaris,
         [&] { return enter(QStringLiteral("SELECT CalId FROM detcal WHERE CalNom='Caps de setmana 2026-2027'")); },
         "TRegCalendari01",
         [&](TReg* p) {
             auto* llista = control<QAbstractButton>(p, "CBLisDia");
             QTest::mouseClick(llista, Qt::LeftButton, {}, QPoint(6, llista->height() / 2));
             ASSERT_TRUE(llista->isChecked());
             clicarDia(p, QDate(2026, 3, 2));
         },
         [&](TReg* p) { clicarDia(p, QDate(2026, 3, 4)); },
         QStringLiteral("SELECT CalLis, CalDia FROM detcal WHERE CalId=%1"), {QStringLiteral("1|46083,46085")}, false},
        // The address's town typed, then a phone typed into its list.
        {"adreca", ModulPersones, [&] { return persona; }, "TRegLloc01",
         [](TReg* p) { teclejar(p, "EditAdrPob", QStringLiteral("Lleida")); },
         [](TReg* p) {
             auto* tels = control<QComboBox>(p, "ComboTels");
             tels->setFocus();
             tels->setEditText(QStringLiteral("600111222"));
         },
         QStringLiteral("SELECT LocAdrPob, LocAdrTel FROM detloc WHERE LocId=%1"), {QStringLiteral("Lleida|0#600111222")}, false},
        // A target's displacement, then a target added with ">" and another
        // one's displacement.
        {"assignacio", TRegAgentCicle01::Modul, [&] { return assignacio; }, "TRegAgentCicle01",
         [&](TReg* p) { desplacament(p, jgarcia, 2); },
         [&](TReg* p) {
             ASSERT_NO_FATAL_FAILURE(afegir(p, "CMUNOZ", cmunoz));
             desplacament(p, pmartine, 6);
         },
         objectius,
         {QStringLiteral("ASANCHEZ|3"), QStringLiteral("CMUNOZ|0"), QStringLiteral("DGOMEZ|6"), QStringLiteral("JGARCIA|2"),
          QStringLiteral("JPEREZ|4"), QStringLiteral("LFERNAND|5"), QStringLiteral("LMORENO|9"), QStringLiteral("MDIAZ|8"),
          QStringLiteral("MLOPEZ|1"), QStringLiteral("NRUIZ|7"), QStringLiteral("PMARTINE|6")},
         false},
        // A target added with ">", then another one's displacement: the
        // added target's link keeps the date the first save gave it.
        {"assignacio_objectiu_nou", TRegAgentCicle01::Modul,
         [&] { return guardies; },
         "TRegAgentCicle01",
         [&](TReg* p) { afegir(p, "MALVAREZ", malvarez); },
         [&](TReg* p) { desplacament(p, rgil, 1); },
         objectius,
         {QStringLiteral("GRAMOS|1"), QStringLiteral("MALVAREZ|0"), QStringLiteral("OVAZQUEZ|0"), QStringLiteral("RGIL|1"),
          QStringLiteral("TCASTRO|0")},
         false,
         QStringLiteral("SELECT x.XnoDat FROM xno x JOIN detage a ON a.AgeId=x.XnoDst WHERE x.XnoOri=%1 AND x.XnoXfi=3523 "
                        "AND x.XnoEst=0 AND a.AgeCod='MALVAREZ'")},
    };
    for (const Cas& c : casos) {
        for (const bool arriba : {true, false}) {
            if (!arriba && !c.tallAbans) continue;
            const QString pantalla = QStringLiteral("FitxaCanviIncert_Pendents_%1_%2").arg(QLatin1String(c.nom),
                                                                                      arriba ? "respostaPerduda" : "tallAbans");
            SCOPED_TRACE(pantalla.toStdString());
            const int id = c.registre();
            ASSERT_GT(id, 0);
            const QString desat = c.desat.arg(id);
            QPointer<TDetallRegistre> f = obrirDesDeLlista(c.modul, id);
            ASSERT_TRUE(f);
            clicar(f->BotoCanviar);
            TReg* p = pagina(f, c.classe);
            ASSERT_NE(p, nullptr);
            f->PageControlDetall->setCurrentIndex(f->IndexPaginaClasse(QLatin1String(c.classe)));
            QApplication::processEvents();
            // What the first change stored, read while the card waits for
            // its read-back; then a second passes, so that a date the next
            // save wrote anew would differ.
            QStringList fixos;
            const auto entremig = [&] {
                if (c.fix.isEmpty()) return;
                fixos = guardat(c.fix.arg(id));
                ASSERT_EQ(fixos.size(), 1);
                QTest::qSleep(1100);
            };
            ASSERT_NO_FATAL_FAILURE(desarDuesVegades(f, p, arriba, [&] { c.primer(p); }, [&] { c.segon(p); }, entremig));
            EXPECT_EQ(guardat(desat), c.esperat);
            if (!c.fix.isEmpty()) EXPECT_EQ(guardat(c.fix.arg(id)), fixos);
            DesarPantalla(f, pantalla);
            comoObertaDeNou(f, c.modul, pantalla + QStringLiteral("_Oberta"));
            tancarFitxes();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MariaDb, FitxaCanviIncert, testing::Values(int(BD_MYSQL), int(BD_MYSQL_ODBC)),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::string(i.param == BD_MYSQL ? "Natiu" : "Odbc");
                         });

}  // namespace
