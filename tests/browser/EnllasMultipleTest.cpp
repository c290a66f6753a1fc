// Link criteria of the search panel: the join builder's statements for
// every database kind (run on SQLite and MariaDB), the pick of linked
// records, the linked controls and the any/all link modes of a fill.
#include "ProvaLlistes.h"

#include "browser/EnllasMultiple.h"
#include "browser/PanelForm0.h"
#include "common/Consulta.h"
#include "common/RenderSQL.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "data/Cmp.h"
#include "data/Rec.h"

#include <QVBoxLayout>
#include <algorithm>

using namespace fitxa;

namespace {

// Agents (3028) linked to persons (3002) by link type 3029.
constexpr int AgentU = 9700001, AgentDos = 9700002, AgentTres = 9700003;
// The persons' ids lie outside the agents' run 9700001 to 9700003, so the range filter of the join
// test can't take a person for an agent.
constexpr int PersonaU = 9700101, PersonaDos = 9700102;

// One input for AfegirJoinsEnllas with its expected output. taules, claus, alies and tipus run in
// parallel, one entry per table; primer is the index of the entry that leads the FROM. In the
// cases, an entry of tipus 1 joins on the agent's own key and one of tipus 2 is reached through
// xno.
struct CasJoin {
    const char* nom;
    QStringList taules, claus, alies;
    // Both alies and inclosos may be empty: tables then go by their own names and every entry
    // takes part. A non-zero tipusVincle narrows the link to that type through XnoXfi.
    QList<int> tipus, inclosos, tipusVincle;
    int primer;
    QStringList unions;   // the join specifications written
    // The FROM lines written for every kind but Access (Oracle writes an
    // alias without the blank before it), and for Access.
    QString from, fromAccess;
};

// The agents panel's case (a third table passed with its include flag
// off), with a detail table on the same key and a link type.
const std::vector<CasJoin>& casosJoin() {
    static const std::vector<CasJoin> casos = {
        {"agent leads",
         {"detage", "dethum", "detusr"}, {"AgeId", "HumId", "UsrId"}, {}, {0, 2, 0}, {1, 1, 0}, {}, 0,
         {"I0011", "L0022 & 25=#0", "L2.3.3.6"},
         "FROM (((detage\n"
         " INNER JOIN reg R ON (detage.AgeId =  R.RegId))\n"
         " LEFT JOIN xno ON (detage.AgeId = xno.XnoOri AND xno.XnoEst=0))\n"
         " LEFT JOIN dethum ON (xno.XnoDst = dethum.HumId))",
         "FROM (((detage\n"
         " INNER JOIN reg AS R ON (detage.AgeId =  R.RegId))\n"
         " LEFT JOIN xno ON (detage.AgeId = xno.XnoOri AND xno.XnoEst=0))\n"
         " LEFT JOIN dethum ON (xno.XnoDst = dethum.HumId))"},
        {"person leads",
         {"detage", "dethum", "detusr"}, {"AgeId", "HumId", "UsrId"}, {}, {0, 2, 0}, {1, 1, 0}, {}, 1,
         {"I0022 & 26=#0", "I2311", "I1134"},
         "FROM (((dethum\n"
         " INNER JOIN xno X1 ON (dethum.HumId =  X1.XnoDst AND  X1.XnoEst=0))\n"
         " INNER JOIN detage ON ( X1.XnoOri = detage.AgeId))\n"
         " INNER JOIN reg R ON (detage.AgeId =  R.RegId))",
         "FROM (((dethum\n"
         " INNER JOIN xno AS X1 ON (dethum.HumId =  X1.XnoDst AND  X1.XnoEst=0))\n"
         " INNER JOIN detage ON ( X1.XnoOri = detage.AgeId))\n"
         " INNER JOIN reg AS R ON (detage.AgeId =  R.RegId))"},
        {"agent leads, same-key detail, link type",
         {"detage", "detage", "dethum"}, {"AgeId", "AgeId", "HumId"}, {"A", "A2", "H"}, {0, 1, 2}, {}, {0, 0, 3029}, 0,
         {"I0011", "L0.0.3.6", "L0022 & 25=#0", "L2.3.4.7 & 24=#3029"},
         "FROM ((((detage A\n"
         " INNER JOIN reg R ON ( A.AgeId =  R.RegId))\n"
         " LEFT JOIN detage A2 ON ( A.AgeId =  A2.AgeId))\n"
         " LEFT JOIN xno ON ( A.AgeId = xno.XnoOri AND xno.XnoEst=0))\n"
         " LEFT JOIN dethum H ON (xno.XnoDst =  H.HumId AND xno.XnoXfi=3029))",
         "FROM ((((detage AS A\n"
         " INNER JOIN reg AS R ON ( A.AgeId =  R.RegId))\n"
         " LEFT JOIN detage AS A2 ON ( A.AgeId =  A2.AgeId))\n"
         " LEFT JOIN xno ON ( A.AgeId = xno.XnoOri AND xno.XnoEst=0))\n"
         " LEFT JOIN dethum AS H ON (xno.XnoDst =  H.HumId AND xno.XnoXfi=3029))"},
        {"person leads by link type, agent detail and a further link",
         {"detage", "dethum", "detage", "dethum"}, {"AgeId", "HumId", "AgeId", "HumId"}, {"A", "H", "A2", "H2"},
         {0, 2, 1, 2}, {}, {0, 3029, 0, 3029}, 1,
         {"I0022 & 26=#0 & 25=#3029", "I2311", "I1134", "L1.1.5.7", "L1143 & 46=#0", "L4.2.6.8 & 45=#3029"},
         "FROM ((((((dethum H\n"
         " INNER JOIN xno X1 ON ( H.HumId =  X1.XnoDst AND  X1.XnoEst=0 AND  X1.XnoXfi=3029))\n"
         " INNER JOIN detage A ON ( X1.XnoOri =  A.AgeId))\n"
         " INNER JOIN reg R ON ( A.AgeId =  R.RegId))\n"
         " LEFT JOIN detage A2 ON ( A.AgeId =  A2.AgeId))\n"
         " LEFT JOIN xno X2 ON ( A.AgeId =  X2.XnoOri AND  X2.XnoEst=0))\n"
         " LEFT JOIN dethum H2 ON ( X2.XnoDst =  H2.HumId AND  X2.XnoXfi=3029))",
         "FROM ((((((dethum AS H\n"
         " INNER JOIN xno AS X1 ON ( H.HumId =  X1.XnoDst AND  X1.XnoEst=0 AND  X1.XnoXfi=3029))\n"
         " INNER JOIN detage AS A ON ( X1.XnoOri =  A.AgeId))\n"
         " INNER JOIN reg AS R ON ( A.AgeId =  R.RegId))\n"
         " LEFT JOIN detage AS A2 ON ( A.AgeId =  A2.AgeId))\n"
         " LEFT JOIN xno AS X2 ON ( A.AgeId =  X2.XnoOri AND  X2.XnoEst=0))\n"
         " LEFT JOIN dethum AS H2 ON ( X2.XnoDst =  H2.HumId AND  X2.XnoXfi=3029))"},
    };
    // The order of the cases matters: JoinsPerKindRunTheSameRows pairs them by position with its
    // own list of expected rows.
    return casos;
}

// Builds the whole statement of a case: the joins plus a column, a condition and an order. The
// alias R is not among the inputs; the builder gives it to the reg table that it adds itself.
TParamConsulta statementJoin(const CasJoin& c) {
    TParamConsulta p;
    p.Camps << QStringLiteral("R.RegId RRegId");
    // EXPECT and not ASSERT, because the fatal macros return without a value and can't be used in
    // a function that returns one.
    EXPECT_TRUE(TPanelForm0::AfegirJoinsEnllas(p, c.taules, c.claus, c.alies, c.tipus, c.inclosos, c.tipusVincle,
                                               c.primer))
        << c.nom;
    // Keeps the rows to agents and, with the order by RegId, makes their sequence fixed, so that
    // the rows can be compared as a plain list.
    p.Condicions << QStringLiteral("R.RegStr = 3028");
    p.Ordre << QStringLiteral("R.RegId");
    return p;
}

// A panel with a linked check-list, its pick button and a link mode combo,
// and a combo linked to a second button. Its statement lists each record of
// the module once per active link of type 39902 to a chosen record.
class PanelEnllas : public TRecercaReg {
    Q_OBJECT
public:
    // Builds the controls under the object names that the cmp rows of EnllasMultipleBd give in
    // CmpCtr, CmpT02 and CmpT03. A name changed here must be changed there too.
    PanelEnllas(TRegistre* f, QWidget* h) : TRecercaReg(f, h) {
        auto* disseny = new QWidget;
        auto* capa = new QVBoxLayout(disseny);
        CLE = new TCheckListEdit(disseny);
        CLE->setObjectName(QStringLiteral("CLEEnllas"));
        Boto = new TBitBtn(disseny);
        Boto->setObjectName(QStringLiteral("BotoEnllas"));
        Boto->setText(QStringLiteral("..."));
        ModeEnllas = new TComboBox(disseny);
        ModeEnllas->setObjectName(QStringLiteral("ComboModeEnllas"));
        // Set before omplirCombo, which gets nothing but the combo and so has to find its list
        // through the Tag.
        ModeEnllas->Tag = 2003000;  // the link mode list: "@O", "@I"
        omplirCombo(ModeEnllas);
        Combo = new TComboBox(disseny);
        Combo->setObjectName(QStringLiteral("ComboEnllas"));
        BotoCombo = new TBitBtn(disseny);
        BotoCombo->setObjectName(QStringLiteral("BotoComboEnllas"));
        for (QWidget* w : {static_cast<QWidget*>(CLE), static_cast<QWidget*>(Boto), static_cast<QWidget*>(ModeEnllas),
                           static_cast<QWidget*>(Combo), static_cast<QWidget*>(BotoCombo)})
            capa->addWidget(w);
        // Check-list and combo get the same records in the same order: index 0 is RegEnllacatU and
        // index 1 RegEnllacatDos. The tests tick and read by these positions.
        for (const auto& [id, nom] : {std::pair{RegEnllacatU, "Enllaçat u"}, std::pair{RegEnllacatDos, "Enllaçat dos"}}) {
            CLE->afegir(QString::fromUtf8(nom), QVariant(id));
            Combo->addItem(QString::fromUtf8(nom));
            // The combo keeps the record id as item data under the Objecte role, apart from the
            // text shown.
            Combo->setItemData(Combo->count() - 1, QVariant(id), RolsControl::Objecte);
        }
        PosarDissenyDades(disseny);
    }
    void FormCreate() override {
        TRecercaReg::FormCreate();
        // Only the check-list gets a multiple link here, from definition 1181, so Enllassos()
        // holds a single entry. Without that definition no link is created, and tests that take
        // Enllassos().front() need it to exist.
        if (const TCBas* d = marc().cmp->Definicio(1181)) CrearEnllas(CLE, *d);
        // Leaving either control hands its choice over to its button. The tests call
        // CanviControlEnllas directly, so they don't depend on real focus changes.
        CLE->Events.alSortir = [this](QWidget* w) { CanviControlEnllas(w); };
        Combo->Events.alSortir = [this](QWidget* w) { CanviControlEnllas(w); };
        QObject::connect(Boto, &QPushButton::clicked, this, [this] { BotoEnllasClick(Boto); });
        QObject::connect(BotoCombo, &QPushButton::clicked, this, [this] { BotoEnllasClick(BotoCombo); });
    }
    // Adds the link table to the statement of the base class. A record with two matching links
    // comes back as two rows that differ in XDst, the column the multiple link collects its ids
    // from.
    void PrepararConsulta() override {
        TRecercaReg::PrepararConsulta();
        TParamConsulta& p = Consulta().Param;
        p.Camps << QStringLiteral("X.XnoDst XDst");
        p.Taules << QStringLiteral("xno");
        p.Alies << QStringLiteral("X");
        // The specification below counts on these positions: RegId 0, XnoOri 1, XnoEst 2, XnoXfi
        // 3. It also takes the base statement to have one table, at index 0, and no join fields of
        // its own.
        p.CampsUnio << QStringLiteral("RegId") << QStringLiteral("XnoOri") << QStringLiteral("XnoEst")
                    << QStringLiteral("XnoXfi");
        // Reads as reg.RegId = X.XnoOri and X.XnoEst = 0 and X.XnoXfi = 39902. The state and type
        // tests belong to the LEFT join; as WHERE conditions they would drop the records that have
        // no such link.
        p.Unions << QStringLiteral("L0011 & 12=#0 & 13=#39902");
        // A button without a choice (nullopt) and one with an empty list are treated alike: no
        // condition is added. With ids, the WHERE condition on X.XnoDst also removes records
        // linked to none of them, since their XnoDst is null.
        const QList<int> ids = IdsTriatsBoto(Boto).value_or(QList<int>{});
        if (!ids.isEmpty()) p.Condicions << CondicioIds(Consulta(), QStringLiteral("X.XnoDst"), QStringLiteral("_Enl"), ids);
    }
    TCheckListEdit* CLE = nullptr;
    TBitBtn* Boto = nullptr;
    TComboBox* ModeEnllas = nullptr;
    TComboBox* Combo = nullptr;
    TBitBtn* BotoCombo = nullptr;
};

}  // namespace

TEST(EnllasMultiple, JoinSpecifications) {
    for (const CasJoin& c : casosJoin()) {
        const TParamConsulta p = statementJoin(c);
        EXPECT_EQ(p.Unions, c.unions) << c.nom;
        // Holds for the cases without aliases too: the builder must still add one alias entry per
        // table to keep both lists in step.
        EXPECT_EQ(p.Alies.size(), p.Taules.size()) << c.nom;
        EXPECT_EQ(p.Taules.value(0), c.taules.value(c.primer)) << c.nom;
    }
}

// Table, key and alias names end up in the SQL text itself, not in parameters, so anything but an
// identifier has to be refused.
TEST(EnllasMultiple, JoinsRefuseBadInput) {
    struct Cas {
        const char* nom;
        QStringList taules, claus, alies;
        QList<int> tipus, inclosos;
        int primer;
    };
    const Cas casos[] = {
        {"table not an identifier", {"detage", "dethum;DROP"}, {"AgeId", "HumId"}, {}, {0, 2}, {}, 0},
        {"key not an identifier", {"detage", "dethum"}, {"AgeId", "HumId)"}, {}, {0, 2}, {}, 0},
        {"alias not an identifier", {"detage", "dethum"}, {"AgeId", "HumId"}, {"A", "H H"}, {0, 2}, {}, 0},
        {"arrays apart", {"detage", "dethum"}, {"AgeId"}, {}, {0, 2}, {}, 0},
        {"leading entry left out", {"detage", "dethum"}, {"AgeId", "HumId"}, {}, {0, 2}, {1, 0}, 1},
        {"first index outside", {"detage", "dethum"}, {"AgeId", "HumId"}, {}, {0, 2}, {}, 2},
    };
    for (const Cas& c : casos) {
        TParamConsulta p;
        EXPECT_FALSE(TPanelForm0::AfegirJoinsEnllas(p, c.taules, c.claus, c.alies, c.tipus, c.inclosos, {}, c.primer))
            << c.nom;
        // A refusal must leave the statement untouched; a half-written one would carry joins to
        // tables that are not there.
        EXPECT_TRUE(p.Taules.isEmpty() && p.Unions.isEmpty() && p.CampsUnio.isEmpty()) << c.nom;
    }
    // A statement that already holds a table would shift every index: refused.
    TParamConsulta p;
    p.Taules << QStringLiteral("reg");
    EXPECT_FALSE(TPanelForm0::AfegirJoinsEnllas(p, {"detage"}, {"AgeId"}, {}, {0}, {}, {}, 0));
    // The table that was there before the refused call is still the only one.
    EXPECT_EQ(p.Taules, QStringList{"reg"});
}

// Fixture for the panel tests. The cmp rows tie the controls together: 1180 and 1183 are the two
// pick buttons, 1181 links the check-list to BotoEnllas and to the mode combo, 1182 describes that
// combo, and 1184 links the other combo to BotoComboEnllas.
class EnllasMultipleBd : public ProvaLlistes {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Definitions of the test panel: the pick button (link type 39902),
        // the check-list it fills and the combo linked to a second button.
        exec({QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,"
                             "CmpT02,CmpT03,CmpCtr) VALUES (1180,0,'PanelEnllas',0,1,'xno','X.XnoDst',5002,39902,'','',"
                             "'','BotoEnllas')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,"
                             "CmpT02,CmpT03,CmpCtr) VALUES (1181,0,'PanelEnllas',0,2,'xno','XDst',21,0,'M',"
                             "'BotoEnllas','ComboModeEnllas','CLEEnllas')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,"
                             "CmpT02,CmpT03,CmpCtr) VALUES (1182,0,'PanelEnllas',0,3,'xno','',5010,2003000,'',"
                             "'','','ComboModeEnllas')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,"
                             "CmpT02,CmpT03,CmpCtr) VALUES (1183,0,'PanelEnllas',0,4,'xno','X.XnoDst',5002,39902,'','',"
                             "'','BotoComboEnllas')"),
              QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,"
                             "CmpT02,CmpT03,CmpCtr) VALUES (1184,0,'PanelEnllas',0,5,'xno','',5001,0,'V',"
                             "'BotoComboEnllas','','ComboEnllas')"),
              // "Prova dos" is linked to the first linked record only.
              QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoEst) VALUES (39902,%1,1,%2,0)")
                  .arg(RegProvaDos)
                  .arg(RegEnllacatU)});
        recarregar();
        // Registered before any list is opened, so that the class name in the rec row below leads
        // to PanelEnllas.
        RegistrarClassePanel(QStringLiteral("TRecercaProves"),
                             [](TRegistre* f, QWidget* h) -> TPanelForm0* { return new PanelEnllas(f, h); });
        // A single arg call fills both places of %1, so RecFin and RecStr both get ModulProva. The
        // row has to be in the table before CarregarRec reads it.
        exec({QStringLiteral("INSERT INTO rec (RecId,RecFin,RecStr,RecNom) VALUES (9990,%1,%1,'TRecercaProves')")
                  .arg(ModulProva)});
        QString error;
        ASSERT_TRUE(CarregarRec(*marc_.connexio, *marc_.rec, &error)) << error.toStdString();
    }
    // Google Test runs TearDown even after a skipped or failed SetUp, so this may run without the
    // class having been registered. The class comes out here so that it doesn't stay registered
    // for later tests.
    void TearDown() override {
        TreureClassePanel(QStringLiteral("TRecercaProves"));
        tancarLlistes();
        ProvaLlistes::TearDown();
    }
    // The list window of the test module, its panel and a search done.
    TRegistre* obrirLlista() {
        TObrirRegistre o;
        o.tipusLlista = ModulProva;
        o.mode = 1;
        if (!ObrirRegistre(o)) return nullptr;
        // The list window is looked up by 500000000 plus the module number. The result is null if
        // opening failed, no such window is found or it isn't a TRegistre, so callers check it
        // first.
        return qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500000000 + ModulProva));
    }
    // Inserts the three link situations the join cases tell apart. The ids double as record
    // numbers and as part of the codes, which keeps those values distinct.
    void afegirAgents() {
        QStringList sql;
        for (const auto& [id, modul, nom] : {std::tuple{AgentU, 3028, "A1"}, std::tuple{AgentDos, 3028, "A2"},
                                             std::tuple{AgentTres, 3028, "A3"}, std::tuple{PersonaU, 3002, "P1"},
                                             std::tuple{PersonaDos, 3002, "P2"}})
            sql << QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegCre,RegMod,RegBlo,"
                                  "RegPare) VALUES (%1,%2,0,%1,0,'A','%3','20260101000000','20260101000000','D',0)")
                       .arg(id)
                       .arg(modul)
                       .arg(QString::fromLatin1(nom));
        for (int id : {AgentU, AgentDos, AgentTres})
            sql << QStringLiteral("INSERT INTO detage (AgeId,AgeCod) VALUES (%1,'A%1')").arg(id);
        for (int id : {PersonaU, PersonaDos})
            sql << QStringLiteral("INSERT INTO dethum (HumId,HumCog) VALUES (%1,'P%1')").arg(id);
        // A1 -> P1 active, A2 -> P2 inactive, A3 alone.
        sql << QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoEst) VALUES (3029,%1,1,%2,0)")
                   .arg(AgentU)
                   .arg(PersonaU)
            << QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoEst) VALUES (3029,%1,1,%2,1)")
                   .arg(AgentDos)
                   .arg(PersonaDos);
        exec(sql);
    }
};
MORV_PROVA_FITXA(EnllasMultipleBd);

// Checks the FROM text for each database kind, then runs the statement on the connection of the
// current parameter and compares the rows. With LEFT joins, A2 stays with person 0 because its
// link has XnoEst 1 and fails the join; with INNER joins from the person, only A1 is left.
TEST_P(EnllasMultipleBd, JoinsPerKindRunTheSameRows) {
    afegirAgents();
    // The rows each case gives: agent id and the linked person's id (0: none).
    const QList<QList<int>> files = {
        {AgentU, PersonaU, AgentDos, 0, AgentTres, 0},
        {AgentU},
        {AgentU, PersonaU, AgentDos, 0, AgentTres, 0},
        {AgentU},
    };
    size_t n = 0;
    for (const CasJoin& c : casosJoin()) {
        TParamConsulta p = statementJoin(c);
        // The person column depends on the case: dethum without aliases, H when the agent leads,
        // and H2, the further link, when the person leads.
        const QString persona = c.primer == 0 ? (c.alies.isEmpty() ? QStringLiteral("dethum") : QStringLiteral("H"))
                                              : (c.alies.isEmpty() ? QStringLiteral("dethum") : QStringLiteral("H2"));
        p.Camps << persona + QStringLiteral(".HumId PHumId");
        for (int tipus = 0; tipus <= 5; ++tipus) {
            // A fresh statement for each kind, so that nothing done while rendering one can affect
            // the next.
            TParamConsulta q = statementJoin(c);
            const QString text = TRenderSQL(tipus, q).TextSQL().join(u'\n');
            const qsizetype from = text.indexOf(QStringLiteral("FROM "));
            const qsizetype where = text.indexOf(QStringLiteral("\nWHERE"));
            QString esperat = tipus == BD_ACCESS ? c.fromAccess : c.from;
            // Derives the Oracle text from the common one: "=  R.RegId" becomes "= R.RegId" and "(
            // A.AgeId" becomes "(A.AgeId". Double blanks go first, then the blank after a
            // parenthesis.
            if (tipus == BD_ORACLE) esperat.replace(QStringLiteral("  "), QStringLiteral(" ")).replace(QStringLiteral("( "), QStringLiteral("("));
            EXPECT_EQ(text.mid(from, where - from), esperat) << c.nom << " kind " << tipus;
        }
        TConsulta q(marc_.connexio.get());
        q.Param = p;
        ASSERT_TRUE(q.Executar() && q.Resultat()) << c.nom;
        QList<int> trobat;
        // Flattens the rows into pairs of agent id and person id, passing over agents outside the
        // test's own range. Where the person leads, only the agent is compared and the second
        // value is put as 0.
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
            if (r->Enter(QStringLiteral("RRegId")) >= AgentU && r->Enter(QStringLiteral("RRegId")) <= AgentTres)
                trobat << r->Enter(QStringLiteral("RRegId")) << (c.primer == 0 ? r->Enter(QStringLiteral("PHumId")) : 0);
        QList<int> esperat = files[n];
        if (c.primer != 0)
            for (qsizetype i = esperat.size(); i > 0; --i) esperat.insert(i, 0);
        EXPECT_EQ(trobat, esperat) << c.nom;
        ++n;
    }
}

TEST_P(EnllasMultipleBd, AnyOrAllChosenRecords) {
    TRegistre* r = obrirLlista();
    ASSERT_TRUE(r && r->Panel());
    auto* panel = dynamic_cast<PanelEnllas*>(r->Panel());
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->Enllassos().size(), 1u);
    // The reference is kept across all the searches below, so that Actiu and Llista show the state
    // after the latest fill.
    const TEnllasMultiple& e = *panel->Enllassos().front();
    EXPECT_EQ(e.ColumnaResultat, QStringLiteral("XDst"));
    // Control names are matched without regard to case. The combo gives no button here, although
    // definition 1184 names one for it.
    EXPECT_EQ(panel->BotoDeControlEnllas(QStringLiteral("cleenllas")), panel->Boto);
    EXPECT_EQ(panel->BotoDeControlEnllas(QStringLiteral("ComboEnllas")), nullptr);
    // Sets the link mode, searches, waits for the fill to end and returns the ids in the order
    // shown, cut down to the two records under test so that others in the module don't matter.
    const auto cercar = [&](const char* mode) {
        seleccionarPerAlt(panel->ModeEnllas, QString::fromLatin1(mode));
        r->BotoCercarClick(r->BotoCercar);
        esperar(r);
        QList<int> l = ids(r->Arbre);
        l.erase(std::remove_if(l.begin(), l.end(), [](int id) { return id != RegProvaU && id != RegProvaDos; }), l.end());
        return l;
    };
    TPanelForm0::PosarIdsTriatsBoto(panel->Boto, QList<int>{RegEnllacatU, RegEnllacatDos});
    const QList<int> tots = cercar("@O");
    // Compared as sets, because no sort order has been chosen yet.
    EXPECT_EQ(QSet<int>(tots.cbegin(), tots.cend()), (QSet<int>{RegProvaU, RegProvaDos}));
    EXPECT_TRUE(e.Actiu);
    // One item linked to both chosen records through two rows: both ids in its list.
    ASSERT_TRUE(e.Llista(RegProvaU));
    // The search gives three rows: two for RegProvaU, one per chosen record, and one for
    // RegProvaDos. They fold into two items, each with the list of its own links.
    EXPECT_EQ(*e.Llista(RegProvaU), (QList<int>{RegEnllacatU, RegEnllacatDos}));
    EXPECT_EQ(*e.Llista(RegProvaDos), QList<int>{RegEnllacatU});
    // All of them: the record linked to one only leaves the list.
    EXPECT_EQ(cercar("@I"), QList<int>{RegProvaU});
    DesarPantalla(r, QStringLiteral("enllassos-tots"));
    // Sorted by name, "Prova dos" comes first while the fill reads the
    // records by id: the links follow each record, so the same one goes.
    r->Arbre->ClicCapcalera(1);
    // The exact order counts from here on, since it shows that the sort is in force while the
    // links are matched.
    EXPECT_EQ(cercar("@O"), (QList<int>{RegProvaDos, RegProvaU}));
    EXPECT_EQ(cercar("@I"), QList<int>{RegProvaU});
    // One chosen record: both are linked to it, both stay.
    TPanelForm0::PosarIdsTriatsBoto(panel->Boto, QList<int>{RegEnllacatU});
    const QList<int> un = cercar("@I");
    EXPECT_EQ(QSet<int>(un.cbegin(), un.cend()), (QSet<int>{RegProvaU, RegProvaDos}));
    // No chosen record: not active, nothing removed.
    TPanelForm0::PosarIdsTriatsBoto(panel->Boto, QList<int>{});
    // The mode is still "@I", but an empty choice adds no condition to the statement and gives the
    // fill nothing to require.
    EXPECT_GE(cercar("@I").size(), 2);
    EXPECT_FALSE(e.Actiu);
}

TEST_P(EnllasMultipleBd, PickButtonsAndLinkedControls) {
    TRegistre* r = obrirLlista();
    ASSERT_TRUE(r && r->Panel());
    auto* panel = dynamic_cast<PanelEnllas*>(r->Panel());
    ASSERT_TRUE(panel);
    // Found whatever the case of the name; a name without a definition gives -1.
    EXPECT_EQ(panel->IndexDefinicioBoto(QStringLiteral("botoenllas")), 1);
    EXPECT_EQ(panel->IndexDefinicioBoto(QStringLiteral("Cap")), -1);

    // Leaving the check-list: its ticked records become the button's choice.
    panel->CLE->marcar(1, true);
    panel->CanviControlEnllas(panel->CLE);
    EXPECT_EQ(TPanelForm0::IdsTriatsBoto(panel->Boto), QList<int>{RegEnllacatDos});
    panel->CLE->marcar(1, false);
    panel->CanviControlEnllas(panel->CLE);
    // Unticking everything takes the choice away (nullopt). This differs from a pick confirmed
    // with nothing chosen, which leaves an empty list.
    EXPECT_EQ(TPanelForm0::IdsTriatsBoto(panel->Boto), std::nullopt);
    // Leaving the combo: its chosen record goes to its own button.
    panel->Combo->setCurrentIndex(0);
    panel->CanviControlEnllas(panel->Combo);
    EXPECT_EQ(TPanelForm0::IdsTriatsBoto(panel->BotoCombo), QList<int>{RegEnllacatU});

    // The check-list's pick: several records of the linked module, those
    // chosen already show as chosen.
    TPanelForm0::PosarIdsTriatsBoto(panel->Boto, QList<int>{RegEnllacatU});
    // Starts at -1 so that a limit of 0 read from the window can't be mistaken for a value that
    // was never set.
    int modul = 0, limit = -1;
    QList<int> mostrats;
    // Must be set before the click: the handler works the pick window while it is open, and the
    // checks after the click rely on it having finished.
    quanObert([&](TRegistre* tria) {
        modul = tria->TipusLlista();
        limit = tria->LimitEleccio();
        mostrats = ids(tria->ArbreSel);
        tria->BotoCercarClick(tria->BotoCercar);
        esperar(tria);
        tria->Arbre->PosarSeleccio({RegEnllacatDos});
        tria->Arbre->PosarFilaActual(tria->Arbre->TrobarId(RegEnllacatDos));
        // Adds the record found to the ones already chosen; without this step the confirmation
        // would return RegEnllacatU alone.
        tria->BotoAfegir->click();
        DesarPantalla(tria, QStringLiteral("enllassos-tria"));
        tria->BotoSeleccionarClick();
    });
    panel->Boto->click();
    EXPECT_EQ(modul, ModulEnllacats);
    EXPECT_EQ(limit, 0);
    EXPECT_EQ(mostrats, QList<int>{RegEnllacatU});
    QList<int> triats = TPanelForm0::IdsTriatsBoto(panel->Boto).value_or(QList<int>{});
    // Sorted first, because the order in which the window returns the ids is not what is tested.
    std::sort(triats.begin(), triats.end());
    EXPECT_EQ(triats, (QList<int>{RegEnllacatU, RegEnllacatDos}));
    // The pick also flows back into the check-list, so button and control show the same records.
    EXPECT_TRUE(panel->CLE->marcat(0) && panel->CLE->marcat(1));

    // Cancelled: the choice stays.
    quanObert([](TRegistre* tria) { tria->BotoTancarClick(); });
    panel->Boto->click();
    EXPECT_EQ(TPanelForm0::IdsTriatsBoto(panel->Boto).value_or(QList<int>{}).size(), 2);

    // Confirmed with nothing chosen: an empty list, nothing ticked, no link condition.
    TPanelForm0::PosarIdsTriatsBoto(panel->Boto, std::nullopt);
    quanObert([](TRegistre* tria) { tria->BotoSeleccionarClick(); });
    panel->Boto->click();
    const std::optional<QList<int>> buida = TPanelForm0::IdsTriatsBoto(panel->Boto);
    ASSERT_TRUE(buida.has_value());
    EXPECT_TRUE(buida->isEmpty());
    EXPECT_FALSE(panel->CLE->marcat(0) || panel->CLE->marcat(1));
    // Works out again from the button's choice whether the link is active; with an empty list it
    // is not.
    panel->PrepararEnllassos();
    EXPECT_FALSE(panel->Enllassos().front()->Actiu);

    // The combo's pick allows one record; the combo shows it.
    limit = -1;
    quanObert([&](TRegistre* tria) {
        limit = tria->LimitEleccio();
        tria->BotoCercarClick(tria->BotoCercar);
        esperar(tria);
        tria->Arbre->PosarSeleccio({RegEnllacatDos});
        tria->Arbre->PosarFilaActual(tria->Arbre->TrobarId(RegEnllacatDos));
        tria->BotoAfegir->click();
        tria->BotoSeleccionarClick();
    });
    panel->BotoCombo->click();
    // A combo can show one record only, so its pick is limited to 1, whereas the check-list's
    // limit of 0 let two be chosen.
    EXPECT_EQ(limit, 1);
    EXPECT_EQ(TPanelForm0::IdsTriatsBoto(panel->BotoCombo), QList<int>{RegEnllacatDos});
    EXPECT_EQ(panel->Combo->currentIndex(), 1);

    // Criteria handed over by an opener: their ids, no window.
    panel->AplicantCriteris = true;
    panel->SeleccioExterna = {RegEnllacatU};
    panel->TriarEnllas(panel->Boto, 0, QLatin1Char('D'));
    panel->AplicantCriteris = false;
    EXPECT_EQ(TPanelForm0::IdsTriatsBoto(panel->Boto), QList<int>{RegEnllacatU});
    // A button no definition names: nothing happens.
    TBitBtn altre(panel);
    altre.setObjectName(QStringLiteral("BotoAltre"));
    panel->BotoEnllasClick(&altre);
    EXPECT_EQ(TPanelForm0::IdsTriatsBoto(&altre), std::nullopt);
}

#include "EnllasMultipleTest.moc"
