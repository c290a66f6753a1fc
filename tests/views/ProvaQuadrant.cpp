/*
 * Opens the roster window on a fresh database, inside a small main window that records its
 * children by tag. SetUp fills a context, loads the roster holder and installs context, holder and
 * main window as the current ones. TearDown closes the window and puts the previous ones back. The
 * SQL helpers let a case change and check stored rows.
 */
#include "ProvaQuadrant.h"

#include "common/ConnexioBD.h"
#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/EstructModuls.h"
#include "data/MemoriaTaules.h"
#include "data/TaulaMeta.h"
#include "data/RegistreReg.h"
#include "data/TaulaCfg.h"
#include "roster/QuaOpcDates.h"
#include "views/Efectius2.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

void FinestraPrincipalProva::AfegirFillMDI(QWidget* fill, int tag, const QString& titol, const QIcon&) {
    fill->setProperty("Tag", tag);
    fill->setWindowTitle(titol);
    fills.insert(tag, fill);
    fill->resize(1200, 700);
    fill->show();
}

// The map holds QPointers, so a tag never added and one whose window is gone both read null and
// give false.
bool FinestraPrincipalProva::MostrarFillMDI(int tag) {
    if (!fills.value(tag)) return false;
    ++mostrats;
    fills.value(tag)->show();
    return true;
}

void ProvaFinestraQuadrant::SetUp() {
    if (tipus() == BD_MYSQL) MORV_REQUIRE_MARIADB();
    base_ = std::make_unique<testdb::BaseProva>(tipus());
    ASSERT_TRUE(base_->ok()) << base_->error().toStdString();
    context_.connexio = base_->connect();
    context_.nomMaquina = QStringLiteral("ESTACIO1");
    context_.numeroSessio = 3;
    {
        // The metadata caches, the literals among them, as the program loads them.
        TMemoriaTaules carregador(context_);
        carregador.start();
        // The record service below takes plain pointers into these caches, so loading has to end
        // first.
        ASSERT_TRUE(carregador.Esperar());
    }
    context_.llistaReg = std::make_unique<TLlistaReg>(context_.connexio.get());
    context_.detReg = std::make_unique<TDetReg>(
        3, context_.connexio.get(),
        TObjectesDetReg{context_.taulaMeta.get(), &context_.memoria->taules, &context_.memoria->taulesModuls,
                        context_.estructModuls.get()});
    anteriorContext_ = instalarMarc(&context_);
    ASSERT_TRUE(quadrant_.Carregar(context_, DataHora(QDate(2026, 3, 16), QTime(9, 0))));
    anteriorQuadrant_ = instalarQuadrant(&quadrant_);
    anteriorPrincipal_ = posarFinestraPrincipal(&principal_);
}

void ProvaFinestraQuadrant::TearDown() {
    // No database object means SetUp left before installing anything, so nothing needs putting
    // back.
    if (!base_) return;
    // The window goes while the context and holder it works on are still installed.
    tancar();
    posarFinestraPrincipal(anteriorPrincipal_);
    instalarQuadrant(anteriorQuadrant_);
    quadrant_.Buidar();
    instalarMarc(anteriorContext_);
}

TEfectius2* ProvaFinestraQuadrant::obrir() {
    ObrirQuadrant();
    finestra_ = qobject_cast<TEfectius2*>(principal_.BuscarFillMDI(TagQuadrant));
    return finestra_;
}

TEfectius2* ProvaFinestraQuadrant::obrirMarc() {
    TEfectius2* w = obrir();
    if (!w) return nullptr;
    w->Periode()->PosarCalendari(nullptr);
    w->Periode()->PosarData(QStringLiteral("I"), DataHora(QDate(2026, 3, 1)));
    w->Periode()->PosarData(QStringLiteral("F"), DataHora(QDate(2026, 3, 31)));
    // Called once both dates are set, so the window meets the whole of March, not a half-changed
    // period.
    w->PeriodeCanviat();
    return w;
}

void ProvaFinestraQuadrant::tancar() {
    if (!finestra_) return;
    // Lets this close through. close() need not delete the window, hence the delete after it; if
    // the window is already gone, the QPointer gives null and the delete does nothing.
    principal_.permes = true;
    finestra_->close();
    delete finestra_.data();
    principal_.permes = false;
}

void ProvaFinestraQuadrant::exec(const QString& sql) {
    QSqlQuery q(connexio()->bd());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// -1 marks a failed query or no row, which keeps either apart from a count of 0.
int ProvaFinestraQuadrant::comptar(const QString& sql) {
    QSqlQuery q(connexio()->bd());
    if (!q.exec(sql) || !q.next()) return -1;
    return q.value(0).toInt();
}

QString ProvaFinestraQuadrant::estat(const QString& clau) {
    return LlegirConfUsuari(ConfQuadrant, clau, QStringLiteral("ESTACIO1"));
}

// Tells a row holding an empty value from no row, which estat() cannot; a failed count (-1) also
// reads as no row.
bool ProvaFinestraQuadrant::teEstat(const QString& clau) {
    return comptar(QStringLiteral("SELECT COUNT(*) FROM cfgext WHERE CfgExtId=%1 AND CfgExtAcc='%2' AND CfgExtUsr='ESTACIO1'")
                       .arg(ConfQuadrant)
                       .arg(clau)) > 0;
}

std::string nomTipus(const testing::TestParamInfo<int>& info) { return info.param == BD_MYSQL ? "MariaDB" : "SQLite"; }
