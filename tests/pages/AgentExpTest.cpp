// The shift export page on real agent cards over the shipped database and
// its sample roster: the period, the file name from the save dialog, the
// file written from the roster model's days, and the refusals that leave an
// existing file as it was.

#include "../controls/BaseControls.h"
#include "../records/AuditoriaNoms.h"
#include "../records/FitxaProva.h"
#include "ProvaPaginaQuadrant.h"
#include "support/UiRegistrada.h"

#include "controls/Botons.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "pages/Reg3.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"
#include "roster/ContextQuadrant.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

TDateTime DiaExp(int a, int m, int d) { return DataHora(QDate(a, m, d)); }

TEST(AgentExpRegles, NomFitxerIcs) {
    for (const auto& [nom, esperat] : std::initializer_list<std::pair<const char*, const char*>>{
             {"torns", "torns.ics"}, {"torns.ics", "torns.ics"}, {"torns.ICS", "torns.ICS"},
             {"torns.icl", "torns.icl.ics"}, {"", ""}})
        EXPECT_EQ(TReg3::NomFitxerIcs(QString::fromUtf8(nom)), QString::fromUtf8(esperat)) << nom;
}

class ProvaAgentExp : public ProvaPaginaQuadrant {
protected:
    void SetUp() override {
        ProvaFitxa::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        PrepararQuadrant({3028, 3002}, DiaExp(2026, 3, 2));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(carpeta_.isValid());
    }
    // An agent of the sample roster with shifts in the first week of March
    // 2026, and how many.
    std::pair<int, int> agentAmbTorns() const {
        const TGrups* g = quadrant_.Grups();
        for (const auto& [nom, a] : g->AgentsActius(DiaExp(2026, 3, 2))) {
            int n = 0;
            for (const QList<int>& d : g->TornsAgentDies(a->AgeId, false, ModulTorns, DiaExp(2026, 3, 2), DiaExp(2026, 3, 8)))
                for (int t : d)
                    if (t != SenseTorn && g->Torn(t)) ++n;
            if (n > 0) return {a->AgeId, n};
        }
        return {0, 0};
    }
    TReg3* obrirExp(int id, TDetallRegistre*& f) {
        f = obrir(id, TReg3::Modul);
        if (!f) return nullptr;
        auto* p = static_cast<TReg3*>(pagina(f, "TReg3"));
        QCoreApplication::processEvents();
        if (p) p->Rellotge = [] { return QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC); };
        return p;
    }
    QByteArray llegir(const QString& fitxer) const {
        QFile f(fitxer);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir carpeta_;
};

TEST_P(ProvaAgentExp, CadaNomDeLaPaginaExisteix) {
    EXPECT_EQ(AuditarNomsClasse([] {
                  auto* p = new TReg3;
                  p->FormCreate();
                  return static_cast<TReg*>(p);
              }),
              QStringList());
}

TEST_P(ProvaAgentExp, ExportaElsTornsDelPeriode) {
    const auto [agent, torns] = agentAmbTorns();
    ASSERT_GT(agent, 0) << "no agent of the sample roster has shifts in the week";
    TDetallRegistre* f = nullptr;
    TReg3* p = obrirExp(agent, f);
    ASSERT_NE(p, nullptr);
    // The period starts as today to today.
    EXPECT_EQ(p->DataIni->valor(), DataDe(DataHoraActual()));
    EXPECT_EQ(p->DataFin->valor(), p->DataIni->valor());

    // A start after the end carries the end along; an end before the start
    // is put back to the start's date.
    p->DataIni->setValor(DiaExp(2026, 3, 10));
    p->DataFin->setValor(DiaExp(2026, 3, 2));
    p->DataIniChange();
    EXPECT_EQ(p->DataFin->valor(), DiaExp(2026, 3, 10));
    p->DataFin->setValor(DiaExp(2026, 3, 2));
    p->DataIniExit();
    EXPECT_EQ(p->DataFin->valor(), DiaExp(2026, 3, 10));

    // The dialog's name gets its extension once.
    const QString fitxer = carpeta_.filePath(QStringLiteral("torns.ics"));
    p->TriarFitxer = [this] { return carpeta_.filePath(QStringLiteral("torns")); };
    p->BotoDirClick();
    EXPECT_EQ(p->EditLocal->text(), fitxer);

    p->DataIni->setValor(DiaExp(2026, 3, 2));
    p->DataFin->setValor(DiaExp(2026, 3, 8));
    ASSERT_TRUE(p->Button2Click());
    const QByteArray text = llegir(fitxer);
    EXPECT_EQ(text, TiCalPackage::Text(*p->DiesExportacio(), TiCalPackage::CodiIdioma(marc_.idioma),
                                       QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC)));
    // Each shift of the seven days an event, the last day included.
    EXPECT_EQ(text.count("BEGIN:VEVENT"), torns);
    EXPECT_EQ(text.count("DTSTAMP:20260302T093000Z"), torns);
    ASSERT_FALSE(ui_.missatges.isEmpty());
    EXPECT_TRUE(ui_.missatges.last().startsWith(TextLiteral(37850) + QLatin1Char(' '))) << ui_.missatges.last().toStdString();
    if (p->PaginesHoste && p->FullaPagina) p->PaginesHoste->setCurrentWidget(p->FullaPagina);
    QCoreApplication::processEvents();
    DesarPantalla(f, QStringLiteral("agent_exportacio"));

    // Refusals leave the file as it was: the end before the start, a
    // replacement not confirmed, a folder that does not exist.
    ui_.missatges.clear();
    p->DataFin->setValor(DiaExp(2026, 3, 1));
    EXPECT_FALSE(p->Button2Click());
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(20)});
    p->DataFin->setValor(DiaExp(2026, 3, 2));
    ui_.resposta = 2;
    EXPECT_FALSE(p->Button2Click());
    EXPECT_EQ(llegir(fitxer), text);
    ui_.resposta = 1;
    ui_.missatges.clear();
    p->EditLocal->setText(carpeta_.filePath(QStringLiteral("no/such/torns.ics")));
    EXPECT_FALSE(p->Button2Click());
    ASSERT_EQ(ui_.missatges.size(), 1);
    EXPECT_TRUE(ui_.missatges.first().startsWith(TextLiteral(37854)));
    // One day, today to today, is a period.
    p->EditLocal->setText(fitxer);
    EXPECT_TRUE(p->Button2Click());
    EXPECT_NE(llegir(fitxer), text);
}

MORV_PROVA_FITXA(ProvaAgentExp);

}  // namespace
