// The value-list writers and the phone list, reached as a user reaches
// them on the shipped database (a person's card and an agent's card opened
// from their lists), whose COMMIT gets no reply: the server stored the
// change and its answer was lost, or the connection was cut just before
// the COMMIT left, through the native driver and through the ODBC data
// source. Each time the user is told once that the change may have been
// stored and, once it has been read back, that it was not when it was not;
// the windows show what is stored (the same as the window opened anew), a
// window whose change was not stored keeping it to store again; and the
// same action done again stores nothing twice.

#include "ProvaLlistesQuadrant.h"
#include "../controls/BaseControls.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Graella.h"
#include "data/ElementsLlistes.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "data/Transaccio.h"
#include "pages/Reg3.h"
#include "pages/TelsEdit.h"
#include "records/GesDesp.h"
#include "support/SessioTallada.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

constexpr int Nacionalitats = 3044000;
constexpr int Islandesa = 3044901, Noruega = 3044902;

class CanvisIncertsLlistes : public ProvaLlistesQuadrant {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        PrepararQuadrant({3002, 3028, 3014}, DataHora(QDate(2026, 3, 2)));
        if (HasFatalFailure()) return;
        marc_.connexio->PosarRestabliment(true);
        altra_ = base_->connect(BD_MYSQL);
        gestioAnterior_ = gestioLlistes();
        InstalarGestorLlistes();
        dialegAnterior_ = dialegFitxer();
        dialegFitxer() = [this](const QStringList&, bool) { return fitxer(); };
        ui_.resposta = 1;
        persona_ = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38095028J'"));
        veina_ = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38007919M'"));
        ASSERT_GT(persona_, 0);
        ASSERT_GT(veina_, 0);
        // The first agent the agents list shows whose person is linked.
        TRegistre* agents = llista(3028);
        ASSERT_TRUE(agents);
        for (int id : ids(agents->Arbre)) {
            telefonsDe_ = enter(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoXfi=3029 AND XnoEst=0 AND XnoOri=%1").arg(id));
            if (telefonsDe_ > 0) {
                agent_ = id;
                break;
            }
        }
        ASSERT_GT(agent_, 0);
        // Nationalities take typed text as new elements, and two that are
        // not fixed: the person's and another.
        exec({QStringLiteral("UPDATE detlis SET LisMod='I' WHERE LisLis=%1").arg(Nacionalitats)});
        recarregar();
    }
    void TearDown() override {
        TReg3::ExecutarDialegTelefons = [](TTelsEdit& d) { return d.exec(); };
        if (dialegAnterior_) dialegFitxer() = dialegAnterior_;
        gestioLlistes() = gestioAnterior_;
        ProvaLlistesQuadrant::TearDown();
    }

    // The element file the import reads.
    QString fitxer() const { return carpeta_.filePath(QStringLiteral("nacionalitats.txt")); }

    // The starting point of every case: the two elements in their places,
    // the person's nationality one of them, the phones given, no element of
    // the file or typed, no card open.
    void comencar(const QString& telefons) {
        tancarFitxes();
        exec({QStringLiteral("DELETE FROM lid WHERE LidLis=%1 AND LidMod=0").arg(Nacionalitats),
              QStringLiteral("INSERT INTO lid VALUES (%1,%2,'Islandesa',0,'IS',90,'',0,0)").arg(Islandesa).arg(Nacionalitats),
              QStringLiteral("INSERT INTO lid VALUES (%1,%2,'Noruega',0,'NO',91,'',0,0)").arg(Noruega).arg(Nacionalitats),
              QStringLiteral("UPDATE dethum SET HumNacio=%1 WHERE HumId IN (%2,%3)").arg(Islandesa).arg(persona_).arg(veina_),
              QStringLiteral("DELETE FROM detloc WHERE LocId=%1").arg(telefonsDe_)});
        if (!telefons.isEmpty())
            exec({QStringLiteral("INSERT INTO detloc (LocId, LocAdrTel) VALUES (%1, '%2')").arg(telefonsDe_).arg(telefons)});
        descarregarLlista(Nacionalitats);
        QFile::remove(fitxer() + QStringLiteral(".log"));
        QFile f(fitxer());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Su\xE8""cia\tSE\r\nDinamarca\tDK\r\n");
    }

    // What the user was told since the last call, once the action in
    // progress has ended.
    QStringList missatges() {
        QCoreApplication::sendPostedEvents();
        return std::exchange(ui_.missatges, {});
    }
    // Runs accio with the next COMMIT cut: its reply lost, or the
    // connection cut before it leaves. "" once cut, else what failed.
    std::string ambTall(bool arriba, const std::function<void()>& accio) {
        testdb::ConfirmacioSenseResposta tall(
            [this](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra_->bd()); }, arriba);
        accio();
        return tall.feta() ? tall.error().toStdString() : "not cut";
    }

    // A person's card opened from the persons list (any other card closed
    // first, unless asked), and its page.
    TReg* paginaPersona(int persona, bool tancar = true) {
        if (tancar) tancarFitxes();
        TDetallRegistre* f = obrirDesDeLlista(3002, persona);
        return f ? pagina(f, "TRegPersona01") : nullptr;
    }
    TReg* paginaPersona() { return paginaPersona(persona_); }
    // The agent's card opened from the agents list (any other card closed
    // first), on its shift export page.
    TReg3* paginaExportacio() {
        tancarFitxes();
        // An agent's card takes a while longer to show up.
        const QList<TDetallRegistre*> abans = FitxesObertes();

        TDetallRegistre* f = obrirDesDeLlista(3028, agent_);
        for (int i = 0; !f && i < 500; ++i) {
            QTest::qWait(10);
            f = novaFitxa(abans);
        }
        auto* p = f ? static_cast<TReg3*>(pagina(f, "TReg3")) : nullptr;
        if (p) {
            p->PaginesHoste->setCurrentWidget(p->FullaPagina);
            QApplication::processEvents();
        }
        return p;
    }
    // The manager of the person's nationalities, opened from the card's
    // list button; accio runs in it while it is up, then it is closed.
    void alGestorNacionalitats(TReg* p, const std::function<void(TGesDesp*)>& accio) {
        EXPECT_TRUE(alGestor(control<QWidget>(p, "BotoNacio"), [&](TGesDesp* w) {
            accio(w);
            w->findChild<QPushButton*>(QStringLiteral("BotoTancar"))->click();
        })) << "the manager opened";
    }
    static int fila(const TGesDesp* w, const QString& nom) {
        for (int f = 1; f < w->Graella()->rowCount(); ++f)
            if (!w->Graella()->cell(1, f).isEmpty() && w->Graella()->cell(2, f) == nom) return f;
        return -1;
    }
    // A manager's rows: order and name.
    static std::string filesGestor(const TGesDesp* w) {
        QStringList r;
        for (int f = 1; f < w->Graella()->rowCount(); ++f)
            if (!w->Graella()->cell(1, f).isEmpty())
                r << w->Graella()->cell(1, f).trimmed() + u' ' + w->Graella()->cell(2, f);
        return r.join(u'|').toStdString();
    }
    static std::string filesAnoves() {
        TGesDesp nou;
        nou.Preparar(Nacionalitats, false, 0);
        return filesGestor(&nou);
    }
    // What a combo shows: its items and, last, the text chosen.
    static std::string mostra(const QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
        return (r << QStringLiteral("=") + c->currentText()).join(u'|').toStdString();
    }
    std::string nacionalitatsAnoves(int persona) {
        TReg* p = paginaPersona(persona);
        return p ? mostra(control<TComboBox>(p, "ComboNacio")) : "no card";
    }
    std::string telefonsAnous() {
        TReg3* p = paginaExportacio();
        return p ? mostra(p->ComboTels) : "no card";
    }
    QString telefonsDesats() {
        return ProvaFitxa::files(QStringLiteral("SELECT LocAdrTel FROM detloc WHERE LocId=%1").arg(telefonsDe_)).join(u'|');
    }
    int compta(const QString& condicio) {
        return enter(QStringLiteral("SELECT COUNT(*) FROM lid WHERE LidLis=%1 AND %2").arg(Nacionalitats).arg(condicio));
    }

    // The phone list dialog of the export page, driven by its buttons: op
    // changes the entries, the dialog is accepted.
    void alDialegTelefons(TReg3* p, const QString& pantalla, const std::function<void(TTelsEdit&)>& op) {
        TReg3::ExecutarDialegTelefons = [op, pantalla](TTelsEdit& d) {
            d.show();
            op(d);
            DesarPantalla(&d, pantalla);
            return int(QDialog::Accepted);
        };
        clicar(p->BotoTels);
    }
    // The entry's row in the dialog (-1: none).
    static int entrada(TTelsEdit& d, const QString& text) {
        auto* l = d.findChild<QListWidget*>(QStringLiteral("LlistaTels"));
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == text) return i;
        return -1;
    }
    static void seleccionar(TTelsEdit& d, int fila) {
        auto* l = d.findChild<QListWidget*>(QStringLiteral("LlistaTels"));
        l->setCurrentRow(fila);
        l->item(fila)->setSelected(true);
    }
    static void boto(TTelsEdit& d, const char* nom) { d.findChild<QPushButton*>(QLatin1String(nom))->click(); }

    std::unique_ptr<TConnexioBD> altra_;
    TGestioLlistes gestioAnterior_;
    std::function<QString(const QStringList&, bool)> dialegAnterior_;
    QTemporaryDir carpeta_;
    int persona_ = 0;
    int veina_ = 0;  // another person of that nationality, whose card is open meanwhile
    int agent_ = 0;
    int telefonsDe_ = 0;  // the agent's person, who keeps the phones
};

// One row per writer: what it starts from, the user's action (done from
// what the windows show, so that doing it again redoes only what is not
// stored), what is stored once it stands, the "not stored" message, and
// what the windows show against the same windows opened anew.
TEST_P(CanvisIncertsLlistes, AChangeWhoseCommitGetsNoReplyIsToldOnceShownAsStoredAndNeverStoredTwice) {
    struct Cas {
        const char* nom;
        QString telefons;                       // the phones stored at the start
        std::function<void(const QString& pantalla)> fer;
        std::function<bool()> desat;            // the change stands, once
        QString noDesat;
        std::function<void(const QString& pantalla)> comparar;
        // Done again: what is then stored, and told.
        std::function<bool()> acabat = {};
        std::function<QStringList(bool arriba)> ditAltre = {};
    };
    QPointer<TReg> persona, veina;
    QPointer<TReg3> exportacio;
    // The manager's rows after the action, and the window opened anew.
    std::string vistes, anoves;
    const auto alGestorPersona = [&](const QString& pantalla, const std::function<void(TGesDesp*)>& accio) {
        veina = paginaPersona(veina_);
        persona = paginaPersona(persona_, false);
        ASSERT_TRUE(veina && persona);
        // The list button works while the card changes.
        clicar(persona->Hoste->BotoCanviar);
        alGestorNacionalitats(persona, [&](TGesDesp* w) {
            accio(w);
            QCoreApplication::sendPostedEvents();
            vistes = filesGestor(w);
            anoves = filesAnoves();
            DesarPantalla(w, pantalla);
        });
    };
    // The manager against itself opened anew, and the cards of both
    // persons (the one the manager was opened from, and the other one open
    // meanwhile) against themselves opened anew.
    const auto compararFitxes = [&](const QString& pantalla) {
        ASSERT_TRUE(persona && veina);
        DesarPantalla(persona->window(), pantalla);
        DesarPantalla(veina->window(), pantalla + QStringLiteral("_Veina"));
        const std::string combo = mostra(control<TComboBox>(persona, "ComboNacio"));
        const std::string comboVeina = mostra(control<TComboBox>(veina, "ComboNacio"));
        EXPECT_EQ(combo, nacionalitatsAnoves(persona_)) << "the card's combo offers what is stored";
        EXPECT_EQ(comboVeina, nacionalitatsAnoves(veina_)) << "so does every other combo of the list";
    };
    const auto compararGestor = [&](const QString& pantalla) {
        EXPECT_EQ(vistes, anoves) << "the manager shows what is stored";
        compararFitxes(pantalla);
    };
    // Whether the COMMIT of the case being run reached the server.
    bool arribaCas = true;
    const auto telefons = [&](const std::function<void(TTelsEdit&)>& op) {
        return [&, op](const QString& pantalla) {
            exportacio = paginaExportacio();
            ASSERT_TRUE(exportacio);
            alDialegTelefons(exportacio, pantalla + QStringLiteral("_Dialeg"), op);
        };
    };
    // Stored, the page shows the phones stored; not stored, it keeps those
    // the user accepted (escrits), to store again.
    const auto compararTelefons = [&](const QString& escrits) {
        return [&, escrits](const QString& pantalla) {
            ASSERT_TRUE(exportacio);
            DesarPantalla(exportacio->window(), pantalla);
            if (!arribaCas) {
                EXPECT_EQ(exportacio->TextTelefons().toStdString(), escrits.toStdString())
                    << "the page keeps the phones the user accepted";
                return;
            }
            const std::string vist = mostra(exportacio->ComboTels);
            EXPECT_EQ(vist, telefonsAnous()) << "the page shows the phones stored";
        };
    };
    const QString mobil = QStringLiteral("MOB=600100200"), fix = QStringLiteral("TEL=931112233");
    const Cas casos[] = {
        {"phone added", {},
         telefons([&](TTelsEdit& d) {
             if (entrada(d, mobil) >= 0) return;
             d.Demanar = [](QString& n, TTelsEdit::Tipus& t) {
                 n = QStringLiteral("600100200");
                 t = TTelsEdit::Mob;
                 return true;
             };
             boto(d, "BotoAfe");
         }),
         [&] { return telefonsDesats() == QStringLiteral("0#") + mobil; }, TextLiteral(37964),
         compararTelefons(QStringLiteral("0#") + mobil)},
        {"phone changed", QStringLiteral("0#") + fix,
         telefons([&](TTelsEdit& d) {
             const int f = entrada(d, fix);
             if (f < 0) return;
             seleccionar(d, f);
             d.Demanar = [](QString& n, TTelsEdit::Tipus&) {
                 n = QStringLiteral("931112234");
                 return true;
             };
             boto(d, "BotoEdit");
         }),
         [&] { return telefonsDesats() == QStringLiteral("0#TEL=931112234"); }, TextLiteral(37964),
         compararTelefons(QStringLiteral("0#TEL=931112234"))},
        {"phone removed", QStringLiteral("0#") + fix + u'#' + mobil,
         telefons([&](TTelsEdit& d) {
             const int f = entrada(d, mobil);
             if (f < 0) return;
             seleccionar(d, f);
             boto(d, "BotoEsb");
         }),
         [&] { return telefonsDesats() == QStringLiteral("0#") + fix; }, TextLiteral(37964),
         compararTelefons(QStringLiteral("0#") + fix)},
        {"elements deleted",
         {},
         [&](const QString& pantalla) {
             alGestorPersona(pantalla + QStringLiteral("_Gestor"), [](TGesDesp* w) {
                 const int f = fila(w, QStringLiteral("Islandesa"));
                 if (f < 0) return;
                 w->Graella()->setCheckBox(0, f, true);
                 w->findChild<QPushButton*>(QStringLiteral("BotoEliminar"))->click();
             });
         },
         [&] { return compta(QStringLiteral("LidNom='Islandesa'")) == 0 && compta(QStringLiteral("LidNom='Noruega'")) == 1; },
         TextLiteral(700359), compararGestor},
        {"order stored",
         {},
         [&](const QString& pantalla) {
             alGestorPersona(pantalla + QStringLiteral("_Gestor"), [](TGesDesp* w) {
                 const int f = fila(w, QStringLiteral("Noruega"));
                 if (f < 0 || fila(w, QStringLiteral("Islandesa")) > f) return;
                 w->Graella()->setCurrentCell(f, 2);
                 w->findChild<QPushButton*>(QStringLiteral("BotoPujar"))->click();
                 w->findChild<QPushButton*>(QStringLiteral("BotoOrdre"))->click();
             });
         },
         [&] {
             const QStringList ordres = ProvaFitxa::files(
                 QStringLiteral("SELECT LidOrd FROM lid WHERE LidLis=%1 ORDER BY LidOrd").arg(Nacionalitats));
             QStringList seguits;
             for (int i = 1; i <= ordres.size(); ++i) seguits << QString::number(i);
             return ordres == seguits &&
                    enter(QStringLiteral("SELECT LidOrd FROM lid WHERE LidId=%1").arg(Noruega)) + 1 ==
                        enter(QStringLiteral("SELECT LidOrd FROM lid WHERE LidId=%1").arg(Islandesa));
         },
         TextLiteral(700360),
         // Not stored, the manager keeps the rows as the user moved them,
         // to store again; the cards offer what is stored.
         [&](const QString& pantalla) {
             if (arribaCas) {
                 compararGestor(pantalla);
                 return;
             }
             EXPECT_NE(vistes, anoves);
             EXPECT_LT(vistes.find("Noruega"), vistes.find("Islandesa")) << "the user's order stays";
             compararFitxes(pantalla);
         }},
        {"file imported",
         {},
         [&](const QString& pantalla) {
             alGestorPersona(pantalla + QStringLiteral("_Gestor"), [](TGesDesp* w) {
                 w->findChild<QPushButton*>(QStringLiteral("BotoImportar"))->click();
             });
         },
         [&] { return compta(QStringLiteral("LidAlt='SE'")) == 1 && compta(QStringLiteral("LidAlt='DK'")) == 1; },
         TextLiteral(700358), compararGestor, {},
         // Imported again, stored: both lines refused, and logged.
         [&](bool arriba) {
             return arriba ? QStringList{TextLiteral(28585) + u'\n' + fitxer() + QStringLiteral(".log")} : QStringList();
         }},
        {"typed element",
         {},
         [&](const QString& pantalla) {
             if (!persona || !persona->window()->isVisible()) {
                 persona = paginaPersona();
                 ASSERT_TRUE(persona);
                 clicar(persona->Hoste->BotoCanviar);
                 auto* c = control<TComboBox>(persona, "ComboNacio");
                 ASSERT_TRUE(c->lineEdit()) << "the list takes typed text";
                 c->setFocus();
                 c->lineEdit()->selectAll();
                 QTest::keyClicks(c->lineEdit(), QStringLiteral("Suissa"));
             }
             DesarPantalla(persona->window(), pantalla + QStringLiteral("_Fitxa"));
             clicar(persona->Hoste->BotoSalvar);
         },
         [&] { return compta(QStringLiteral("LidNom='Suissa'")) == 1; },
         TextLiteral(700361).arg(QStringLiteral("Suissa")),
         [&](const QString& pantalla) {
             // The card keeps what was typed, its combo offers what the
             // list stores (the element too, once stored).
             ASSERT_TRUE(persona);
             DesarPantalla(persona->window(), pantalla);
             auto* c = control<TComboBox>(persona, "ComboNacio");
             QStringList ofertes, desats;
             for (int i = 0; i < c->count(); ++i) ofertes << QString::number(idElement(c, i));
             desats = ProvaFitxa::files(QStringLiteral("SELECT LidId FROM lid WHERE LidLis=%1").arg(Nacionalitats));
             ofertes.sort();
             desats.sort();
             EXPECT_EQ(ofertes, desats);
             EXPECT_EQ(c->currentText(), QStringLiteral("Suissa"));
         },
         // Saved again: the element once, the person's nationality, and the
         // card as it opens anew.
         [&] {
             if (compta(QStringLiteral("LidNom='Suissa'")) != 1 ||
                 enter(QStringLiteral("SELECT HumNacio FROM dethum WHERE HumId=%1").arg(persona_)) !=
                     enter(QStringLiteral("SELECT LidId FROM lid WHERE LidNom='Suissa'")) ||
                 !persona)
                 return false;
             DesarPantalla(persona->window(), QStringLiteral("CanviIncert_typed_element_desada"));
             const std::string vist = mostra(control<TComboBox>(persona, "ComboNacio"));
             return vist == nacionalitatsAnoves(persona_);
         }},
    };
    for (const Cas& c : casos) {
        for (const bool arriba : {true, false}) {
            SCOPED_TRACE(std::string(c.nom) + (arriba ? ", reply lost" : ", cut before"));
            const QString pantalla = QStringLiteral("CanviIncert_%1_%2_%3")
                                         .arg(QString::fromLatin1(c.nom).replace(u' ', u'_'))
                                         .arg(arriba ? 1 : 0)
                                         .arg(GetParam() == BD_MYSQL ? QStringLiteral("natiu") : QStringLiteral("odbc"));
            arribaCas = arriba;
            comencar(c.telefons);
            if (HasFatalFailure()) return;
            persona = nullptr;
            missatges();
            ASSERT_EQ(ambTall(arriba, [&] { c.fer(pantalla); }), "");
            // Told once, by what the read-back found: that what is shown is
            // what is stored, or the writer's own "not stored" words alone.
            const QStringList esperat{arriba ? TextLiteral(LiteralCanviRellegit) : c.noDesat};
            EXPECT_EQ(missatges().join(u'\n').toStdString(), esperat.join(u'\n').toStdString());
            EXPECT_EQ(c.desat(), arriba);
            c.comparar(pantalla);
            // The same action again: stored once, whatever happened before.
            c.fer(pantalla + QStringLiteral("_Altre"));
            EXPECT_EQ(missatges().join(u'\n').toStdString(),
                      (c.ditAltre ? c.ditAltre(arriba) : QStringList()).join(u'\n').toStdString());
            EXPECT_TRUE(c.acabat ? c.acabat() : c.desat());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MariaDb, CanvisIncertsLlistes, testing::Values(int(BD_MYSQL), int(BD_MYSQL_ODBC)),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::string(i.param == BD_MYSQL ? "Natiu" : "Odbc");
                         });

}  // namespace
