// The roster-assignment list pages on real cards over the shipped database
// and its sample roster: the rows against the stored assignments, the
// bringing forward of an assignment (its stamp, the model and the order),
// the colours of column 1, and a stamp the database refuses.

#include "../controls/BaseControls.h"
#include "../records/AuditoriaNoms.h"
#include "../records/FitxaProva.h"
#include "ProvaPaginaQuadrant.h"
#include "../views/RevisorModel.h"
#include "support/UiRegistrada.h"

#include "common/Consulta.h"
#include "controls/Colors.h"
#include "controls/Graella.h"
#include "data/DefElement.h"
#include "data/MemoriaMetadades.h"
#include "data/RellotgeServidor.h"
#include "pages/RegQasAgeTor01.h"
#include "pages/RegQasTorAge01.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"
#include "roster/ContextQuadrant.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"
#include "roster/LisQuaAssig.h"
#include "roster/Torn.h"

#include <QCoreApplication>
#include <QAction>
#include <QDate>
#include <QMenu>
#include <QSet>
#include <QTabWidget>

namespace {

TDateTime Dia(int a, int m, int d) { return DataHora(QDate(a, m, d)); }

class ProvaQasAgent : public ProvaPaginaQuadrant {
protected:
    void SetUp() override {
        ProvaFitxa::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // "Rotació de tres torns" is the own rotation of the night shift.
        exec({QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (3105,%1,0,%2,0,0)")
                  .arg(torn("N"))
                  .arg(enter(QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='Rotació de tres torns'"))),
              // The sample's rotating shifts also for a group.
              QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (3506,%1,0,%2,0,0)")
                  .arg(assignacio("Torns rotatius 2026-2027"))
                  .arg(grup()),
              // JGARCIA also follows the office's calendar assignment.
              QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (3523,%1,0,%2,0,0)")
                  .arg(assignacio("Oficina en dies laborables 2026-2027"))
                  .arg(enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'")))});
        PrepararQuadrant({3219, 3028, 3030, 3105}, Dia(2026, 3, 2));
    }
    void TearDown() override {
        EstablirRellotgeLocal({});
        ProvaPaginaQuadrant::TearDown();
    }

    int torn(const char* alt) const {
        return enter(QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='%1'").arg(QLatin1String(alt)));
    }
    int assignacio(const char* nom) const {
        return enter(QStringLiteral("SELECT AgeCicId FROM detagecic JOIN reg ON RegId=AgeCicId WHERE RegNom='%1'")
                         .arg(QString::fromUtf8(nom)));
    }
    int grup() const { return enter(QStringLiteral("SELECT MIN(RegId) FROM reg WHERE RegStr=3030 AND RegEst='A'")); }
    TGrups* grups() const { return quadrant_.Grups(); }

    // The list page of a record's card, shown and filled.
    TRegQasAgent01* llista(int registre, int modul, const char* classe, TDetallRegistre*& f) {
        f = obrir(registre, modul);
        if (!f) return nullptr;
        f->resize(1000, 560);
        auto* p = static_cast<TRegQasAgent01*>(pagina(f, classe));
        if (!p) return nullptr;
        // Its tab made current, as a click on it does.
        if (QTabWidget* t = p->PaginesHoste)
            for (int i = 0; i < t->count(); ++i)
                if (t->widget(i)->isAncestorOf(p)) t->setCurrentIndex(i);
        p->ActivarPagina();
        QCoreApplication::processEvents();
        return p;
    }
    // Row id -> column 1's text, and the ids in row order.
    static QMap<int, QString> textos(const TRegQasAgent01* p, QList<int>* ordre = nullptr) {
        QMap<int, QString> m;
        for (int f = 1; f < p->Graella->rowCount(); ++f)
            if (const int id = p->IdFila(f); id != 0) {
                m.insert(id, p->Graella->cell(TRegQasAgent01::ColTitol, f));
                if (ordre) *ordre << id;
            }
        // Every data row holds an assignment, or the one row is empty.
        EXPECT_EQ(p->Graella->rowCount() - 1, std::max<qsizetype>(m.size(), 1));
        return m;
    }
};

// A page of the class as the card builds it, for the name audit.
template <class Pagina>
TReg* NovaPagina() {
    auto* p = new Pagina;
    p->FormCreate();
    return p;
}

TEST_P(ProvaQasAgent, CadaNomDeLesPaginesExisteix) {
    EXPECT_EQ(AuditarNomsClasse(NovaPagina<TRegQasAgeTor01>), QStringList());
    EXPECT_EQ(AuditarNomsClasse(NovaPagina<TRegQasTorAge01>), QStringList());
}

// A click on a header sorts by that column, a second one the other way;
// column 0 is numbered again each time. The grid's model keeps the item
// model rules throughout.
TEST_P(ProvaQasAgent, OrdreDeLaCapcalera) {
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    const int rotatius = assignacio("Torns rotatius 2026-2027"), oficina = assignacio("Oficina en dies laborables 2026-2027");
    ASSERT_TRUE(ferUpdate(QStringLiteral("detagecic"), QStringLiteral("AgeCicPri=4"),
                          QStringLiteral("(AgeCicId=%1)").arg(oficina)));
    grups()->Assignacions()->CarregarMultiples(oficina);
    grups()->MarcarCanvi();
    TDetallRegistre* f = nullptr;
    TRegQasAgent01* p = llista(agent, 3028, "TRegQasAgeTor01", f);
    ASSERT_NE(p, nullptr);
    TRevisorModel revisor(p->Graella->model());
    for (const auto& esperat : {QList<int>{rotatius, oficina}, QList<int>{oficina, rotatius}}) {
        p->GraellaClickCell(0, TRegQasAgent01::ColPrioritat);
        QList<int> ordre;
        textos(p, &ordre);
        EXPECT_EQ(ordre, esperat);
        EXPECT_EQ(p->Graella->cell(0, 1), QStringLiteral("1"));
        EXPECT_EQ(p->Graella->cell(0, 2), QStringLiteral("2"));
    }
    // The popup entry acts only in view mode, on a row with an assignment.
    const QPoint buida(5, p->Graella->rowViewportPosition(2) + p->Graella->rowHeight(2) + 20);
    p->GraellaMouseDown(buida);
    EXPECT_EQ(p->Triada, 0);
    p->Element->Mode = 2;
    p->GraellaMouseDown(QPoint(5, p->Graella->rowViewportPosition(1) + 2));
    EXPECT_EQ(p->Triada, 0);
    p->Element->Mode = 0;
    p->GraellaMouseDown(QPoint(5, p->Graella->rowViewportPosition(1) + 2));
    EXPECT_EQ(p->Triada, p->IdFila(1));
    if (p->AccioDavant) {
        if (auto* menu = qobject_cast<QMenu*>(p->AccioDavant->parent())) menu->close();
    }
    EXPECT_EQ(revisor.Faltes(), QString());
}

// One row per stored assignment, column 1 as the database gives it: the
// rotation for an agent or a group, the agents (joined by ",") for a shift.
TEST_P(ProvaQasAgent, FilesINomsComALaBase) {
    struct Cas {
        const char* nom;
        QString registre;  // SQL giving the card's record
        int modul;
        const char* classe;
        QString esperat;  // SQL: assignment id | text of column 1 (one row per text)
    };
    const QString perRotacio = QStringLiteral(
        "SELECT a.XnoOri, r.RotNom FROM xno a JOIN xno ar ON ar.XnoOri=a.XnoOri AND ar.XnoXfi=3531 "
        "JOIN detrot r ON r.RotId=ar.XnoDst JOIN detagecic c ON c.AgeCicId=a.XnoOri "
        "WHERE a.XnoXfi=%1 AND a.XnoDst=(%2) AND c.AgeCicMod=3105");
    const QString agent = QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'");
    const QString grup = QStringLiteral("SELECT MIN(RegId) FROM reg WHERE RegStr=3030 AND RegEst='A'");
    const QString matí = QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='M'");
    const QList<Cas> casos = {
        {"agent", agent, 3028, "TRegQasAgeTor01", perRotacio.arg(3523).arg(agent)},
        {"grup", grup, 3030, "TRegQasAgeTor01", perRotacio.arg(3506).arg(grup)},
        {"torn", matí, 3105, "TRegQasTorAge01",
         QStringLiteral("SELECT DISTINCT ar.XnoOri, g.AgeCod FROM xno ar JOIN xno rt ON rt.XnoOri=ar.XnoDst AND rt.XnoXfi=3224 "
                        "JOIN xno aa ON aa.XnoOri=ar.XnoOri AND aa.XnoXfi=3523 JOIN detage g ON g.AgeId=aa.XnoDst "
                        "JOIN detagecic c ON c.AgeCicId=ar.XnoOri "
                        "WHERE ar.XnoXfi=3531 AND rt.XnoDst=(%1) AND c.AgeCicMod=3105")
             .arg(matí)},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const int registre = enter(c.registre);
        ASSERT_GT(registre, 0);
        QMap<int, QSet<QString>> esperat;
        for (const QString& fila : files(c.esperat)) {
            const QStringList camps = fila.split(QLatin1Char('|'));
            esperat[camps[0].toInt()].insert(camps[1]);
        }
        ASSERT_FALSE(esperat.isEmpty());
        TDetallRegistre* f = nullptr;
        TRegQasAgent01* p = llista(registre, c.modul, c.classe, f);
        ASSERT_NE(p, nullptr);
        QMap<int, QSet<QString>> vist;
        for (auto [id, text] : textos(p).asKeyValueRange()) {
            const QStringList parts = text.split(QLatin1Char(','));
            vist[id] = QSet<QString>(parts.begin(), parts.end());
            EXPECT_EQ(parts.size(), vist[id].size()) << text.toStdString();
        }
        EXPECT_EQ(vist, esperat);
        // Column 8 is the stored last change.
        for (int r = 1; r < p->Graella->rowCount(); ++r)
            if (const int id = p->IdFila(r); id > 0) {
                EXPECT_EQ(p->Graella->cell(TRegQasAgent01::ColModificat, r),
                          TextDataHora(grups()->Assignacions()->MultiplePerId(id)->reg->RegMod));
            }
        DesarPantalla(f, QStringLiteral("qas_agent_%1").arg(QLatin1String(c.nom)));
        tancarFitxes();
    }
}

// Column 1 takes the colour of the row's own assignment's origin shift, on
// the shift's card as well as on the agent's.
TEST_P(ProvaQasAgent, ColorDeLaPropiaAssignacio) {
    const QColor nit = aQColor(grups()->Torn(torn("N"))->TorCol);
    const int ambNit = enter(QStringLiteral(
        "SELECT ar.XnoOri FROM xno ar JOIN detrot r ON r.RotId=ar.XnoDst JOIN detagecic c ON c.AgeCicId=ar.XnoOri "
        "WHERE ar.XnoXfi=3531 AND r.RotNom='Rotació de tres torns' AND c.AgeCicMod=3105"));
    ASSERT_GT(ambNit, 0);
    for (const char* alt : {"M", "N"}) {
        SCOPED_TRACE(alt);
        TDetallRegistre* f = nullptr;
        TRegQasAgent01* p = llista(torn(alt), 3105, "TRegQasTorAge01", f);
        ASSERT_NE(p, nullptr);
        const int fila = p->FilaAssignacio(ambNit);
        ASSERT_GT(fila, 0);
        EXPECT_EQ(p->Graella->colorCella(TRegQasAgent01::ColTitol, fila), nit);
        for (int r = 1; r < p->Graella->rowCount(); ++r)
            if (const QColor c = p->ColorAssignacio(p->IdFila(r)); c.isValid()) {
                EXPECT_EQ(p->Graella->colorCella(TRegQasAgent01::ColTitol, r), c);
            }
        tancarFitxes();
    }
}

// The picked assignment's last change becomes the server's now (written,
// then the model reloaded), and it moves to the top of the list sorted by
// the last change.
TEST_P(ProvaQasAgent, PosarDavantSegellaIOrdena) {
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    // The office's assignment changed last: it leads the list.
    const int rotatius = assignacio("Torns rotatius 2026-2027"), oficina = assignacio("Oficina en dies laborables 2026-2027");
    for (const auto& [id, dia] : {std::pair{rotatius, Dia(2026, 1, 5)}, std::pair{oficina, Dia(2026, 1, 10)}})
        ASSERT_TRUE(ferUpdateData(QStringLiteral("reg"), QStringLiteral("RegMod"), QString(), dia, 0,
                                  QStringLiteral("(RegId=%1)").arg(id)));
    grups()->Assignacions()->CarregarMultiples(0);
    grups()->MarcarCanvi();
    TDetallRegistre* f = nullptr;
    TRegQasAgent01* p = llista(agent, 3028, "TRegQasAgeTor01", f);
    ASSERT_NE(p, nullptr);
    QList<int> ordre;
    textos(p, &ordre);
    ASSERT_EQ(ordre, (QList<int>{oficina, rotatius}));
    // The calendar assignment: no start or end, the calendar's name.
    const int filaOficina = p->FilaAssignacio(oficina);
    EXPECT_EQ(p->Graella->cell(TRegQasAgent01::ColInici, filaOficina), QString());
    EXPECT_EQ(p->Graella->cell(TRegQasAgent01::ColFi, filaOficina), QString());
    EXPECT_FALSE(p->Graella->cell(TRegQasAgent01::ColCalendari, filaOficina).isEmpty());
    const int id = rotatius;
    const TDateTime ara = DataHora(QDate(2026, 3, 4), QTime(10, 11, 12));
    EstablirRellotgeLocal([ara] { return ara; });
    OblidarLecturaServidor();
    const quint64 revisio = grups()->Revisio();
    p->Triada = id;
    ASSERT_TRUE(p->PosarDavant()) << ui_.missatges.join('\n').toStdString();
    const TDateTime servidor = DataHoraActual();
    const QString segell = files(QStringLiteral("SELECT RegMod FROM reg WHERE RegId=%1").arg(id)).value(0);
    const TDateTime model = grups()->Assignacions()->MultiplePerId(id)->reg->RegMod;
    EXPECT_EQ(TextDataHora(model), TextDataHora(servidor));
    EXPECT_TRUE(segell.contains(aQDate(servidor).toString(QStringLiteral("yyyy")))) << segell.toStdString();
    if (GetParam() == BD_SQLITE) {
        EXPECT_EQ(TextDataHora(model), TextDataHora(ara));
    }
    EXPECT_GT(grups()->Revisio(), revisio);
    EXPECT_EQ(p->Triada, 0);
    ordre.clear();
    textos(p, &ordre);
    EXPECT_EQ(ordre, (QList<int>{rotatius, oficina}));
    EXPECT_EQ(p->Graella->cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(p->Graella->cell(0, 2), QStringLiteral("2"));
    EXPECT_EQ(p->Graella->cell(TRegQasAgent01::ColModificat, 1), TextDataHora(servidor));
    DesarPantalla(f, QStringLiteral("qas_agent_davant"));
}

// A stamp the database refuses leaves the table, the model and the list as
// they were.
TEST_P(ProvaQasAgent, SegellRefusatNoCanviaRes) {
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    TDetallRegistre* f = nullptr;
    TRegQasAgent01* p = llista(agent, 3028, "TRegQasAgeTor01", f);
    ASSERT_NE(p, nullptr);
    const int id = p->IdFila(1);
    ASSERT_GT(id, 0);
    if (GetParam() == BD_SQLITE)
        exec({QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON reg BEGIN SELECT RAISE(ABORT,'provat'); END")});
    else
        exec({QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON reg FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'")});
    const QStringList abans = files(QStringLiteral("SELECT RegMod FROM reg WHERE RegId=%1").arg(id));
    const TDateTime modelAbans = grups()->Assignacions()->MultiplePerId(id)->reg->RegMod;
    const quint64 revisio = grups()->Revisio();
    const QMap<int, QString> llistaAbans = textos(p);
    p->Triada = id;
    EXPECT_FALSE(p->PosarDavant());
    EXPECT_EQ(files(QStringLiteral("SELECT RegMod FROM reg WHERE RegId=%1").arg(id)), abans);
    ASSERT_NE(grups()->Assignacions()->MultiplePerId(id), nullptr);
    EXPECT_EQ(grups()->Assignacions()->MultiplePerId(id)->reg->RegMod, modelAbans);
    EXPECT_EQ(grups()->Revisio(), revisio);
    EXPECT_EQ(textos(p), llistaAbans);
    EXPECT_FALSE(ui_.missatges.isEmpty());
    exec({QStringLiteral("DROP TRIGGER falla")});
}

}  // namespace

MORV_PROVA_FITXA(ProvaQasAgent);
