// Consistency of the search panels' metadata with their forms and their
// statements, over the database built from the shipped script: each field
// definition of a panel class names a designed control of its form (read
// from the form's .ui file) of a kind that fits its control kind, and a
// column that the panel's statement joins (the model panels: a name their
// listing compares); a person's name criterion searches both the surname
// and the first name; the grid columns of a query panel's module are columns
// it fills; value lists, modules and link types exist.
#include "FilesBd.h"
#include "common/ConnexioBD.h"
#include "support/BaseProva.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A panel class: its form, the tables its statement joins (query panels),
// or the column names its listing compares (model panels); the names it
// fills beside its tables' columns and those it leaves out of the grid.
struct Panell {
    const char* classe;
    QStringList taules;
    QStringList noms;
    QStringList omplerts;
    QStringList exclosos;
    int modul = 0;
};

const QList<Panell>& panells() {
    static const QList<Panell> p = {
        {"TRecercaAgents", {"detage", "reg", "dethum"}, {}, {"Pers", "TorNom", "UsrCod"}, {"GruNom", "CagNom"}, 3028},
        {"TRecercaPersones", {"dethum", "reg", "detloc"}, {}, {}, {"LocAdrZona", "LocOrig"}, 3002},
        {"TRecercaCalendari", {"detcal", "reg"}, {}, {}, {}, 3034},
        {"TRecercaTorns", {}, {"TorNom"}, {}, {}, 0},
        {"TRecercaAgentCicle", {}, {"R.RegCre", "R.RegMod", "UniCicDat", "AgeCicDfi"}, {}, {}, 0},
        {"TRecercaRotacions", {}, {"RotNom"}, {}, {}, 0},
    };
    return p;
}

// The classes of the designed controls that fit each control kind.
QStringList classesDeTipus(int cmpAct) {
    switch (cmpAct) {
        case 5001:
        case 5010: return {"TComboBox", "TComboBoxEx", "TAdvTreeComboBox", "QComboBox"};
        case 21: return {"TCheckListEdit"};
        case 5002: return {"TBitBtn", "TButton", "TSpeedButton", "QPushButton", "QToolButton"};
        case 5003: return {"TEdit", "QLineEdit"};
        case 5004:
        case 10009: return {"TCheckBox", "TRadioButton", "QCheckBox", "QRadioButton"};
        case 5005: return {"TRadioGroup", "TAdvOfficeRadioGroup"};
        case 5006: return {"TCheckBox", "QCheckBox"};
        default: return {};
    }
}

QDir arrelFonts() {
    QDir d = QFileInfo(testdb::baseScriptPath()).absoluteDir();
    d.cdUp();
    return d;
}

// Control name (lower case) -> class, of every widget of a .ui file; empty
// when the file is missing.
std::optional<QHash<QString, QString>> controlsForm(const QString& cami) {
    QFile f(cami);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QHash<QString, QString> r;
    QXmlStreamReader x(&f);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("widget"))
            r.insert(x.attributes().value(QLatin1String("name")).toString().toLower(),
                     x.attributes().value(QLatin1String("class")).toString());
    }
    return r;
}

// "table|column" of every described column, lower case.
QSet<QString> columnesDescrites(const QSqlDatabase& bd) {
    QSet<QString> r;
    for (const QString& f : provabase::Files(bd, QStringLiteral("SELECT MetaTau, MetaCol FROM detmeta")))
        r.insert(f.toLower());
    return r;
}

// Whether a column (optionally "alias." or "table.") is one of the tables'.
bool columnaUnida(const QString& columna, const QStringList& taules, const QSet<QString>& descrites) {
    QString nom = columna.trimmed();
    QStringList on = taules;
    if (const qsizetype punt = nom.indexOf(u'.'); punt >= 0) {
        const QString prefix = nom.left(punt);
        nom = nom.mid(punt + 1);
        on = {prefix.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0 ? QStringLiteral("reg") : prefix};
        if (!taules.contains(on.first(), Qt::CaseInsensitive)) return false;
    }
    for (const QString& t : on)
        if (descrites.contains((t + u'|' + nom).toLower())) return true;
    return false;
}

struct Faltes {
    QStringList faltes;
    QStringList sensForm;  // classes whose form is not in the source tree
};

Faltes comprovarPanells(const QSqlDatabase& bd) {
    Faltes r;
    const QSet<QString> descrites = columnesDescrites(bd);
    for (const Panell& p : panells()) {
        const QString classe = QString::fromLatin1(p.classe);
        const QString cami = arrelFonts().filePath(QStringLiteral("browser/") + classe.mid(1) + QStringLiteral(".ui"));
        const auto controls = controlsForm(cami);
        if (!controls) {
            r.sensForm << classe;
            continue;
        }
        const QStringList files = provabase::Files(
            bd, QStringLiteral("SELECT CmpId, CmpAct, CmpCtr, CmpEti, CmpT01, CmpCol FROM cmp WHERE CmpCla = '%1' "
                               "ORDER BY CmpId")
                    .arg(classe));
        for (const QString& f : files) {
            // The column last: it may itself hold "|" (several columns).
            const QStringList c = f.split(u'|');
            if (c.size() < 6) {
                r.faltes << classe + QStringLiteral(": ") + f;
                continue;
            }
            const QString id = c[0], ctr = c[2].trimmed(), eti = c[3].trimmed(), t01 = c[4],
                          col = c.mid(5).join(u'|').trimmed();
            const int act = c[1].toInt();
            const QString on = classe + u' ' + id + u' ';
            if (act == 2) {
                // A row of the date grid: no control; its columns are the statement's.
                if (!p.taules.isEmpty() && !t01.trimmed().isEmpty() && !columnaUnida(t01, p.taules, descrites))
                    r.faltes << on + QStringLiteral("date format column not joined: ") + t01;
            } else if (!controls->contains(ctr.toLower())) {
                r.faltes << on + QStringLiteral("no control ") + ctr;
            } else if (!classesDeTipus(act).contains(controls->value(ctr.toLower()))) {
                r.faltes << on + ctr + QStringLiteral(" is a ") + controls->value(ctr.toLower()) +
                                QStringLiteral(", not a control of kind ") + QString::number(act);
            }
            if (!eti.isEmpty() && !controls->contains(eti.toLower()))
                r.faltes << on + QStringLiteral("no label ") + eti;
            if (col.isEmpty()) continue;
            // A text search may compare several columns ("a|b"): each joined.
            const QStringList columnes = act == 5003 ? col.split(u'|') : QStringList{col};
            for (const QString& cc : columnes) {
                const bool bo = p.taules.isEmpty() ? p.noms.contains(cc, Qt::CaseInsensitive)
                                                   : columnaUnida(cc, p.taules, descrites);
                if (!bo) r.faltes << on + QStringLiteral("column not joined: ") + cc;
            }
            // A person's name is searched in the surname and the first name.
            const bool nom = columnes.contains(QLatin1String("HumCog"), Qt::CaseInsensitive) ||
                             columnes.contains(QLatin1String("HumNom"), Qt::CaseInsensitive);
            if (nom && !(columnes.contains(QLatin1String("HumCog"), Qt::CaseInsensitive) &&
                         columnes.contains(QLatin1String("HumNom"), Qt::CaseInsensitive)))
                r.faltes << on + QStringLiteral("name searched in part: ") + col;
        }
        if (p.modul == 0) continue;
        // The grid columns of the module: filled by the panel or left out by it.
        for (const QString& f : provabase::Files(
                 bd, QStringLiteral("SELECT ColCam FROM col WHERE ColStr = %1 AND ColCam <> ''").arg(p.modul))) {
            if (p.exclosos.contains(f, Qt::CaseInsensitive) || p.omplerts.contains(f, Qt::CaseInsensitive)) continue;
            if (!columnaUnida(f, p.taules, descrites))
                r.faltes << classe + QStringLiteral(" grid column not filled: ") + f;
        }
    }
    return r;
}

// Value lists, modules and link types the panels' definitions name.
const char* const kReglaLlistes =
    "SELECT CmpId FROM cmp WHERE (CmpCla = 'TPanelForm0' OR CmpCla IN (SELECT RecNom FROM rec)) AND ("
    "(CmpAct IN (5001, 5010, 21) AND CmpN01 <> 0 AND (CmpT01 LIKE '%B%' OR (CmpAct = 21 AND CmpT01 NOT LIKE '%C%')) "
    "AND CmpN01 NOT IN (SELECT StrStr FROM detstr)) "
    "OR (CmpAct IN (5001, 5010, 21) AND CmpN01 <> 0 AND NOT (CmpT01 LIKE '%B%' OR (CmpAct = 21 AND CmpT01 NOT LIKE '%C%')) "
    "AND CmpN01 NOT IN (SELECT LisLis FROM detlis)) "
    "OR (CmpAct = 5002 AND CmpN01 NOT IN (SELECT XfiId FROM xfi)))";

// The captions the query panels set from literal numbers.
const int kLiteralsPanells[] = {33203, 28629, 28674, 90154, 50002, 23044, 23050, 50001, 50004, 50005, 50021,
                                90147, 28621, 7004,  50009, 70017, 50018, 50015, 50017, 50007, 50060, 90568,
                                50054, 50055, 28250, 29025, 29026, 28055, 90513, 90564};

class PanellsRecerca : public testing::TestWithParam<int> {};

TEST_P(PanellsRecerca, DefinitionsFitTheirFormsAndStatements) {
    if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
    testdb::BaseProva base(GetParam());
    ASSERT_TRUE(base.ok());
    const auto connexio = base.connect();
    const Faltes f = comprovarPanells(connexio->bd());
    EXPECT_TRUE(f.faltes.isEmpty()) << provabase::Text(f.faltes);
    // Every panel's form is part of the tree.
    EXPECT_TRUE(f.sensForm.isEmpty()) << provabase::Text(f.sensForm);
    const QStringList llistes = provabase::Files(connexio->bd(), QString::fromLatin1(kReglaLlistes));
    EXPECT_TRUE(llistes.isEmpty()) << provabase::Text(llistes);
    for (const int n : kLiteralsPanells) {
        const QStringList l = provabase::Files(
            connexio->bd(),
            QStringLiteral("SELECT COUNT(*) FROM lit WHERE Num = %1 AND Idi IN (1, 2, 3, 4, 9) AND TRIM(Mis) <> ''").arg(n));
        EXPECT_EQ(l, QStringList{QStringLiteral("5")}) << n;
    }
}

// Each rule sees the fault it is about.
TEST(PanellsRecercaTrencades, EachFaultIsReported) {
    struct Cas {
        const char* canvi;
        const char* falta;
    };
    const Cas casos[] = {
        {"UPDATE cmp SET CmpCtr = 'EditRes' WHERE CmpId = 1117", "no control EditRes"},
        {"UPDATE cmp SET CmpAct = 5006 WHERE CmpId = 1117", "not a control of kind 5006"},
        {"UPDATE cmp SET CmpEti = 'EtiqRes' WHERE CmpId = 1142", "no label EtiqRes"},
        {"UPDATE cmp SET CmpCol = 'AgeCap' WHERE CmpId = 1117", "column not joined: AgeCap"},
        {"UPDATE cmp SET CmpCol = 'detusr.UsrCod' WHERE CmpId = 1119", "column not joined: detusr.UsrCod"},
        {"UPDATE cmp SET CmpT01 = 'HumNaixDaz' WHERE CmpId = 1131", "date format column not joined: HumNaixDaz"},
        {"UPDATE col SET ColCam = 'AgeRes' WHERE ColStr = 3028 AND ColCam = 'AgeIna'", "grid column not filled: AgeRes"},
        {"UPDATE cmp SET CmpCol = 'CalNom' WHERE CmpId = 1140", "column not joined: CalNom"},
        {"UPDATE cmp SET CmpAct = 5003 WHERE CmpId = 1133", "not a control of kind 5003"},
        {"UPDATE cmp SET CmpCol = 'HumCog' WHERE CmpId = 1118", "name searched in part: HumCog"},
        {"UPDATE cmp SET CmpCol = 'HumCog|HumNum' WHERE CmpId = 1122", "column not joined: HumNum"},
    };
    for (const Cas& c : casos) {
        testdb::BaseProva base(BD_SQLITE);
        ASSERT_TRUE(base.ok());
        const auto connexio = base.connect();
        ASSERT_TRUE(provabase::Files(connexio->bd(), QString::fromLatin1(c.canvi)).isEmpty()) << c.canvi;
        const Faltes f = comprovarPanells(connexio->bd());
        EXPECT_TRUE(f.faltes.join(u'\n').contains(QLatin1String(c.falta))) << c.canvi << "\n" << provabase::Text(f.faltes);
    }
    for (const char* canvi : {"UPDATE cmp SET CmpN01 = 3999000 WHERE CmpId = 1124",
                              "UPDATE cmp SET CmpN01 = 3999 WHERE CmpId = 1133",
                              "UPDATE cmp SET CmpN01 = 3999 WHERE CmpId = 1201"}) {
        testdb::BaseProva base(BD_SQLITE);
        ASSERT_TRUE(base.ok());
        const auto connexio = base.connect();
        ASSERT_TRUE(provabase::Files(connexio->bd(), QString::fromLatin1(canvi)).isEmpty()) << canvi;
        EXPECT_FALSE(provabase::Files(connexio->bd(), QString::fromLatin1(kReglaLlistes)).isEmpty()) << canvi;
    }
}

INSTANTIATE_TEST_SUITE_P(Bd, PanellsRecerca, testing::Values(int(BD_SQLITE), int(BD_MYSQL)), testdb::kindName);

}  // namespace
