// The search panel's base statement: the criteria's conditions and their
// groups, always ANDed with the list type and the restriction, written for
// every database kind and run on SQLite and MariaDB.
#include "ProvaLlistes.h"
#include "../controls/BaseControls.h"
#include "browser/PanelForm0.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "common/RenderSQL.h"


namespace {

using G = TPanelForm0::GrupCriteri;

// The plain panel with criteria given by the test, values bound.
struct CriteriProva {
    QString condicio;
    G grup;
    // An empty parametre marks a condition that carries no bound value; the name is given without
    // the colon that the condition text uses.
    QString parametre, valor;
};
// Shared between the tests and the panel, which reads it when its criteria are read; a test fills
// it before the search and empties it at its end, so the next one starts without criteria.
std::vector<CriteriProva> criterisProva;

class PanelCriteris : public TRecercaReg {
public:
    using TRecercaReg::TRecercaReg;
    // Takes the place of reading the controls: each entry goes through the same AfegirCriteri as a
    // real criterion, so the grouping under test is the panel's own.
    void LlegirCriterisControls() override {
        for (const CriteriProva& c : criterisProva) {
            AfegirCriteri(c.condicio, c.grup);
            // Every value is bound as type 'S', even the numeric ones such as "5".
            if (!c.parametre.isEmpty()) Consulta().AfegirParametre(c.parametre, c.valor, QLatin1Char('S'));
        }
    }
};

}  // namespace

// UnirCriteris returns one text per part to be ANDed. A group collects conditions from Obre to
// Tanca, Cap ones between them included, and comes out as a single ORed part with its own outer
// parentheses; a group of one condition keeps a single pair, as "(a)".
TEST(PanelForm0, CriteriaGroups) {
    struct Cas {
        std::vector<TPanelForm0::TCriteriCondicio> criteris;
        QStringList esperat;
    };
    const std::vector<Cas> casos = {
        {{}, {}},
        {{{"a", G::Cap}, {"b", G::Cap}}, {"a", "b"}},
        {{{"a", G::Obre}, {"b", G::Cap}, {"c", G::Tanca}, {"d", G::Cap}}, {"((a) OR (b) OR (c))", "d"}},
        {{{"a", G::Cap}, {"b", G::Obre}, {"c", G::Cap}}, {"a", "((b) OR (c))"}},      // left open: closed at the end
        {{{"a", G::Tanca}, {"b", G::Obre}, {"c", G::Tanca}}, {"a", "((b) OR (c))"}},  // a close without an open
        {{{"a", G::Obre}, {"b", G::Obre}, {"c", G::Tanca}}, {"(a)", "((b) OR (c))"}},  // a second open starts a new group
    };
    for (size_t i = 0; i < casos.size(); ++i) EXPECT_EQ(TPanelForm0::UnirCriteris(casos[i].criteris), casos[i].esperat) << i;
}

// Letter i joins condition i+1 to what stands before it, so the first condition has no letter.
// With "PA", P drops b and A joins c, giving "(a) AND (c)". No brackets are added around the
// whole, so in "AO" SQL's own precedence binds the AND first.
TEST(PanelForm0, ConnectorLetters) {
    struct Cas {
        QStringList condicions;
        QString connectors, esperat;
    };
    const Cas casos[] = {
        {{}, "", ""},
        {{"a"}, "", "(a)"},
        {{"a", "b", "c"}, "AO", "(a) AND (b) OR (c)"},
        {{"a", "b", "c"}, "B", "(a) AND (b) AND (c)"},   // a missing letter joins with AND
        {{"a", "b", "c"}, "PA", "(a) AND (c)"},          // another letter leaves its condition out
    };
    for (const Cas& c : casos) EXPECT_EQ(TPanelForm0::UnirCondicions(c.condicions, c.connectors), c.esperat);
}

class PanelForm0Bd : public ProvaLlistes {};
MORV_PROVA_FITXA(PanelForm0Bd);

TEST_P(PanelForm0Bd, BaseStatementPerKind) {
    criterisProva = {{"R.RegNom = :_C1", G::Obre, "_C1", "x"}, {"R.RegNom = :_C2", G::Tanca, "_C2", "y"},
                     {"R.RegNum < :_C3", G::Cap, "_C3", "5"}};
    PanelCriteris panel(nullptr);
    panel.TipusLlista = 3219;
    // Called by hand because no window runs a search here; the criteria are in place before the
    // statement is prepared.
    panel.LlegirCriterisControls();
    panel.PrepararConsulta();
    const QString campsAs = QStringLiteral(
        "SELECT R.RegId AS RRegId,R.RegNom AS RRegNom,R.RegPare AS RRegPare,R.RegGran AS RRegGran,R.RegAnt AS RRegAnt,"
        "R.RegBase AS RRegBase,R.RegNum AS RRegNum,R.RegStr AS RRegStr,R.RegMod AS RRegMod,R.RegCre AS RRegCre,"
        "R.RegTip AS RRegTip,R.RegPrf AS RRegPrf,R.RegSuf AS RRegSuf,R.RegTan AS RRegTan,R.RegUMo AS RRegUMo\n"
        "FROM reg AS R\n");
    QString camps = campsAs;
    // Only Access keeps the AS; for the other kinds it goes from the column aliases and from the
    // table's, so "reg AS R" becomes "reg R".
    camps.replace(QStringLiteral(" AS "), QStringLiteral(" "));
    // The OR group stands in parentheses of its own inside its ANDed part; without them the OR
    // would split the WHERE and let rows past the list type.
    const QString on = QStringLiteral("WHERE (R.RegStr = 3219)\n AND (((R.RegNom = :_C1) OR (R.RegNom = :_C2)))\n"
                                      " AND (R.RegNum < :_C3)");
    // Rendering needs no connection of that kind, so all six are compared as text whatever
    // database the test runs on.
    for (int tipus = 0; tipus <= 5; ++tipus) {
        TParamConsulta p = panel.Consulta().Param;
        TRenderSQL r(tipus, p);
        EXPECT_EQ(r.TextSQL().join('\n'), (tipus == BD_ACCESS ? campsAs : camps) + on) << tipus;
    }
    // It runs, values bound.
    ASSERT_TRUE(panel.Consulta().Executar());
    criterisProva.clear();
}

TEST_P(PanelForm0Bd, TheListTypeHoldsBesideAnOrGroup) {
    afegirRegistres(3219, 9600000, 3, QStringLiteral("20200101000000"));
    // A record of another list type that is given the name R600001 below: it meets the OR group
    // and the RegId limit, so only the list type's condition can keep it out.
    afegirRegistres(fitxa::ModulEnllacats, 9600100, 1, QStringLiteral("20200101000000"));
    exec({QStringLiteral("UPDATE reg SET RegNom = 'R600001' WHERE RegId = 9600100")});
    RegistrarClassePanel(QStringLiteral("TRecercaAgentCicle"),
                         [](TRegistre* f, QWidget* h) -> TPanelForm0* { return new PanelCriteris(f, h); });
    criterisProva = {{"R.RegNom = :_C1", G::Obre, "_C1", "R600000"}, {"R.RegNom = :_C2", G::Tanca, "_C2", "R600001"},
                     {"R.RegId >= :_C3", G::Cap, "_C3", "9600000"}};
    ui_.resposta = 1;  // the large-list question goes on
    TObrirRegistre o;
    o.tipusLlista = 3219;
    o.mode = 1;
    ASSERT_TRUE(ObrirRegistre(o));
    // The window's number is 500000000 plus the list type.
    auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500003219));
    ASSERT_TRUE(r);
    esperar(r);
    // 9600002 has the right type but neither name; 9600100 has the name but not the type.
    EXPECT_EQ(ids(r->Arbre), (QList<int>{9600000, 9600001}));
    DesarPantalla(r, QStringLiteral("registre-criteris-grup"));
    criterisProva.clear();
    // Puts TRecercaReg under the name, so windows opened later don't build the test's panel.
    RegistrarClassePanel(QStringLiteral("TRecercaAgentCicle"),
                         [](TRegistre* f, QWidget* h) -> TPanelForm0* { return new TRecercaReg(f, h); });
}

TEST_P(PanelForm0Bd, ClosedStateCodes) {
    afegirRegistres(3219, 9600200, 2, QStringLiteral("20200101000000"));
    exec({QStringLiteral("UPDATE reg SET RegTan = 1 WHERE RegId = 9600201"),
          QStringLiteral("UPDATE reg SET RegTan = 0 WHERE RegId = 9600200")});
    // Collects error reports while it lives; the destructor puts the previous register back, also
    // when an ASSERT leaves the test early.
    struct Informes : TRegistreErrors {
        QStringList detalls;
        TRegistreErrors* anterior = instalarRegistreErrors(this);
        ~Informes() override { instalarRegistreErrors(anterior); }
        void RegistrarError(const QString&, const QString& r, const QString&, const QString& d, const QString&) override {
            // Reports from other routines are left out, so the count covers the closed-state code
            // alone.
            if (r == QLatin1String("ComboEstatTanc")) detalls << d;
        }
    } informes;
    struct Cas {
        const char* codi;
        QList<int> esperat;
        int informes;
    };
    // An empty code sets no filter, "@O" keeps RegTan 0 and "@T" RegTan 1. A code that isn't known
    // filters nothing either, but leaves one report.
    const Cas casos[] = {
        {"", {9600200, 9600201}, 0},
        {"@O", {9600200}, 0},
        {"@T", {9600201}, 0},
        {"R.RegTan=1 OR 1=1", {9600200, 9600201}, 1},  // a user's code is no SQL
    };
    for (const Cas& c : casos) {
        informes.detalls.clear();
        TRecercaReg panel(nullptr);
        panel.TipusLlista = 3219;
        panel.CodiEstatTanc = QString::fromUtf8(c.codi);
        panel.PrepararConsulta();
        // Keeps other records of the same type out of the result; the order added next makes the
        // comparison of ids stable.
        panel.Consulta().Param.Condicions << QStringLiteral("R.RegId >= 9600200");
        panel.Consulta().Param.Ordre << QStringLiteral("R.RegId");
        ASSERT_TRUE(panel.Consulta().Executar() && panel.Consulta().Resultat()) << c.codi;
        QList<int> trobats;
        for (TResultat* r = panel.Consulta().Resultat(); !r->Eof(); r->Next()) trobats << r->Enter(QStringLiteral("RRegId"));
        EXPECT_EQ(trobats, c.esperat) << c.codi;
        EXPECT_EQ(informes.detalls.size(), c.informes) << c.codi;
    }
}
