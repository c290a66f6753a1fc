// The default-value rules of the shipped link types name link types, fields
// and page classes that exist, and the check sees each kind of fault.

#include "common/ConnexioBD.h"
#include "records/EspecificacioValorsDefecte.h"
#include "support/BaseProva.h"
#include "support/FilesSql.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Gives the first query's ids as text, so callers turn numbers into strings before they look them
// up. A set makes each lookup cheap, and duplicates such as a page class used by several pages
// collapse.
QSet<QString> conjunt(const QSqlDatabase& bd, const QString& sql) {
    const QStringList files = testdb::FilesSql(bd, sql);
    return QSet<QString>(files.begin(), files.end());
}

// One line per entry that names something missing or cannot be read.
QStringList Incompliments(const QSqlDatabase& bd) {
    const QSet<QString> tipus = conjunt(bd, "SELECT XfiId FROM xfi");
    const QSet<QString> camps = conjunt(bd, "SELECT CmpId FROM cmp");
    const QSet<QString> classes = conjunt(bd, "SELECT PagCla FROM pag");
    QStringList errors;
    // Ordering by XfiId keeps the error list in a fixed order, which the exact comparison in
    // EachFaultIsSeen relies on. Columns arrive joined by '|', and value() yields an empty string
    // where a column is absent.
    for (const QString& fila : testdb::FilesSql(bd, "SELECT XfiId, XfiEDe, XfiCDe, XfiPDe FROM xfi ORDER BY XfiId")) {
        const QStringList c = fila.split('|');
        const QString id = c.value(0);
        for (const QString& e : EntradesEspecificacio(c.value(1))) {
            TEntradaVinclesDefecte v;
            if (!LlegirEntradaVincles(e, v)) {
                errors << id + " XfiEDe unreadable: " + e;
                // An unreadable entry is reported once and left, because v then holds no numbers
                // worth looking up.
                continue;
            }
            // The entry's own type and its origins are all link types, so one loop checks them
            // against the same set.
            QList<int> noms{v.tipus};
            noms += v.origens;
            for (int t : noms)
                if (!tipus.contains(QString::number(t))) errors << id + " XfiEDe no link type " + QString::number(t);
        }
        for (const QString& e : EntradesEspecificacio(c.value(2))) {
            TEntradaCampDefecte v;
            if (!LlegirEntradaCamp(e, v)) {
                errors << id + " XfiCDe unreadable: " + e;
                continue;
            }
            for (int f : {v.origen, v.desti})
                if (!camps.contains(QString::number(f))) errors << id + " XfiCDe no field " + QString::number(f);
        }
        // Page entries have no unreadable case: whatever class comes out of the entry is looked
        // up, and the message quotes the whole entry.
        for (const QString& e : EntradesEspecificacio(c.value(3)))
            if (!classes.contains(LlegirEntradaPagina(e).classe)) errors << id + " XfiPDe no page class: " + e;
    }
    return errors;
}

TEST(ReglesValorsDefecte, ShippedLinkTypesNameWhatExists) {
    testdb::BaseProva base(BD_SQLITE);
    ASSERT_TRUE(base.ok()) << base.error().toStdString();
    const auto connexio = base.connect();
    const QStringList errors = Incompliments(connexio->bd());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST(ReglesValorsDefecte, EachFaultIsSeen) {
    testdb::BaseProva base(BD_SQLITE);
    ASSERT_TRUE(base.ok()) << base.error().toStdString();
    const auto connexio = base.connect();
    const QSqlDatabase bd = connexio->bd();
    // Sound rules first: nothing to report.
    testdb::ExecutarSql(bd, {"UPDATE xfi SET XfiEDe='[F]3029=3529', XfiCDe='[ ][T]1011=1016', "
                             "XfiPDe='[F]TRegPersona01' WHERE XfiId=3529"});
    // The check covers the whole table, so this also shows that the other rows are sound and that
    // the errors below come from the second update.
    EXPECT_TRUE(Incompliments(bd).isEmpty()) << Incompliments(bd).join('\n').toStdString();
    // '#' separates entries, so each of the first two columns holds one readable entry naming
    // something missing and one unreadable entry. In "[F]3029=3999#[ ]x", 3029 exists, 3999 does
    // not, and "[ ]x" cannot be read.
    testdb::ExecutarSql(bd, {"UPDATE xfi SET XfiEDe='[F]3029=3999#[ ]x', XfiCDe='[ ]1011=99999#[ ]a=b', "
                             "XfiPDe='[F]TRegCap99' WHERE XfiId=3529"});
    const QStringList errors = Incompliments(bd);
    // Errors come out column by column, and within a column in entry order. The numbers 3029 and
    // 1011 are absent because they exist.
    EXPECT_EQ(errors, (QStringList{"3529 XfiEDe no link type 3999", "3529 XfiEDe unreadable: [ ]x",
                                   "3529 XfiCDe no field 99999", "3529 XfiCDe unreadable: [ ]a=b",
                                   "3529 XfiPDe no page class: [F]TRegCap99"}));
}

}  // namespace
