#pragma once
// The record tests' database: the shipped script, then the fixture scripts of
// tests/records (FitxaProva.nuc first, then those of the page tests), every
// metadata cache loaded into an installed context, the record service and
// the record cache: run once on SQLite and once on MariaDB. Error reports
// are captured. The ids FitxaProva.nuc writes are named in namespace fitxa.

#include "../controls/BaseControls.h"

#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "records/ChildForm.h"
#include "records/Reg.h"
#include "support/BaseProva.h"

#include <QPair>
#include <QSqlDatabase>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TDetallRegistre;
class TValorsDefecte;
struct TObrirDetall;

namespace fitxa {
// Modules.
constexpr int ModulCampsUsuari = 3048;
constexpr int ModulProva = 3990;        // window 3990: pages TRegProva01 (9901), TRegProva02 (9902)
constexpr int ModulEnllacats = 3991;
constexpr int ModulArbre = 3992;
// Pages, link types, value list.
constexpr int PaginaProva01 = 9901;
constexpr int PaginaProva02 = 9902;
constexpr int VincleUnic = 39901;       // TRegProva01 -> 3991, XfiNum 1, no control
constexpr int VincleMultiple = 39902;   // TRegProva01 -> 3991, XfiNum 0, no control
constexpr int VincleArbre = 39903;      // 3992 -> 3990, inverse and hierarchical
constexpr int VincleCampsUsuari = 39905;  // TRegProva02 -> 3048
constexpr int LlistaProva = 3990000;    // 3990001 Vermell/R, 3990002 Verd/V, 3990003 Blau/B
// Records of the test module: 9100010 "Prova u" (linked, with user fields),
// 9100011 "Prova dos", 9100012 "Fill" (child of 9100011), 9100013 "Prova retirada" deactivated.
constexpr int RegProvaU = 9100010;
constexpr int RegProvaDos = 9100011;
constexpr int RegFill = 9100012;
constexpr int RegProvaDosInactiu = 9100013;
constexpr int RegEnllacatU = 9100020;
constexpr int RegEnllacatDos = 9100021;
// Record tree of 3992: 9100030 > 9100031 > 9100032, 9100033 apart.
constexpr int RegArrel = 9100030, RegBranca = 9100031, RegFulla = 9100032, RegApart = 9100033;
// Page order text of window 3990.
inline constexpr const char* FitOrd = "P9902#D39902#U39901;9901";
}  // namespace fitxa

// A record page of a named class with no design of its own.
class PaginaDeClasse : public TReg {
public:
    explicit PaginaDeClasse(const QString& classe) : classe_(classe) {}
    QString NomClasse() const override { return classe_; }

private:
    QString classe_;
};

class ProvaFitxa : public testing::TestWithParam<int> {
protected:
    ProvaFitxa();
    ~ProvaFitxa() override;
    void SetUp() override;
    void TearDown() override;

    // The scripts applied after the base (testdb::fixtureScripts()).
    virtual QStringList scripts() const;
    // The MariaDB server of the database (nullptr: the test server). The
    // parameter's kind may also be BD_MYSQL_ODBC: the database is then
    // opened through its ODBC data source.
    virtual const testdb::MariaDbServer* servidorMariaDb() const { return nullptr; }

    // Record cards as the program opens them: the card a call opened
    // (nullptr when none did); every open card closed without asking and
    // deleted, a card opened from another one's list with it.
    static TDetallRegistre* obrirFitxa(const TObrirDetall& o);
    static void tancarFitxes();
    // Page classes registered for a test (by factory), put back by restaurarClasses.
    void registrarClasse(const QString& classe, const TFabricaPagina& fabrica);
    // Each class named registered as a page with no design of its own.
    void registrarPaginesDeClasse(const QStringList& classes);
    void restaurarClasses();

    // Caches the card reads, after direct changes to their tables (pages,
    // fields, dependent lists).
    void recarregar();
    // A card of the record opened to be shown (kind 4), sized for its pictures.
    static TDetallRegistre* obrir(int registre, int modul, int mode = 0, TValorsDefecte* valors = nullptr,
                                  QObject* propietari = nullptr);
    // The card's first page of a class, and a page's control by name.
    static TReg* pagina(const TDetallRegistre* f, const char* classe);
    template <class T>
    static T* control(TReg* p, const char* nom) {
        return p->findChild<T*>(QLatin1String(nom));
    }

    QSqlDatabase bd() const;
    QStringList files(const QString& sql) const;
    void exec(const QStringList& sentencies) const;

    InformesProva informes_;
    std::unique_ptr<testdb::BaseProva> base_;
    TContextMarc marc_;
    TContextMarc* anterior_ = nullptr;
    QList<QPair<QString, TFabricaPagina>> classesAnteriors_;
};

#define MORV_PROVA_FITXA(Fixture)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Bd, Fixture, testing::Values(int(BD_SQLITE), int(BD_MYSQL)), testdb::kindName)
