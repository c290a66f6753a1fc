// Selected rows exported as an update script and applied by the update
// tool's interpreter to a fresh database: the same values come back.
#include "BaseRegistres.h"
#include "common/ConnexioBD.h"
#include "data/ExportacioSQL.h"
#include "data/TextConsulta.h"
#include "support/BaseProva.h"
#include "support/FilesSql.h"

#include <QDateTime>
#include <QSet>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

class ExportacioSQL : public ProvaRegistres {};

// Used for both the source and the target, so their columns have the same order; the exported
// INSERT lines name no columns and depend on it. Only the long text and binary types differ
// between the databases.
QString CrearTaula(int tipus) {
    const bool maria = tipus == BD_MYSQL;
    return QStringLiteral("CREATE TABLE detprova (ProId INT NOT NULL PRIMARY KEY, ProTxt VARCHAR(255) NULL, "
                          "ProMem %1 NULL, ProBlb %2 NULL, ProDat DATETIME NULL, ProDec DECIMAL(10,2) NULL, "
                          "ProNum INT NULL)")
        .arg(maria ? "LONGTEXT" : "TEXT", maria ? "LONGBLOB" : "BLOB");
}

// Each byte value once, 0 included, so the quotes, the backslash and the control bytes that need
// escaping are all among them.
QByteArray TotsElsBytes() {
    QByteArray b;
    for (int i = 0; i < 256; ++i) b += char(i);
    return b;
}

// The test rows, each value in a comparable text form.
QStringList Valors(const QSqlDatabase& bd) {
    // The ids are used for the join and left out of the result. Rows are matched by record name,
    // so a copy with other ids compares equal as long as reg and detprova still agree on them. A
    // failed query gives an empty list, which the caller's size check catches.
    QSqlQuery q(bd);
    EXPECT_TRUE(q.exec("SELECT r.RegNom, p.ProTxt, p.ProMem, p.ProBlb, p.ProDat, p.ProDec, p.ProNum FROM detprova p "
                       "JOIN reg r ON r.RegId = p.ProId ORDER BY r.RegNom"))
        << q.lastError().text().toStdString();
    QStringList files;
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < 7; ++i) {
            const QVariant v = q.value(i);
            if (v.isNull()) {
                // A mark of its own keeps NULL apart from the empty text, which the second row
                // holds in ProTxt.
                f << "<NULL>";
            } else if (i == 3) {
                f << QString::fromLatin1(v.toByteArray().toHex());
            } else if (i == 4) {
                // The value may arrive as a date or as text, depending on the driver. Text such as
                // 2026-03-04T05:06:07.000 is cut to 19 characters, which drops the milliseconds,
                // and its T becomes a space, so both forms end up alike.
                QDateTime d = v.metaType().id() == QMetaType::QDateTime
                                  ? v.toDateTime()
                                  : QDateTime::fromString(v.toString().left(19).replace('T', ' '), "yyyy-MM-dd hh:mm:ss");
                f << d.toString("yyyy-MM-dd hh:mm:ss");
            } else if (i == 5) {
                // Two fixed decimals make 1234.56 read the same whether the driver gives a number
                // or a text.
                f << QString::number(v.toDouble(), 'f', 2);
            } else {
                f << v.toString();
            }
        }
        files << f.join(" | ");
    }
    return files;
}

TEST_P(ExportacioSQL, TheToolWritesBackTheSameValues) {
    const int tipus = GetParam();
    exec({CrearTaula(tipus)});
    // Quotes, backslashes, a line end, letters outside ASCII and a percent sign, each of which
    // could be damaged by escaping, encoding or placeholder filling.
    const QString text = QString::fromUtf8("l'equip \"x\" a\\b\\c\nnova \u2019 é€ ł %");
    // The control characters 26, 11 and 0 are added one by one; a zero inside the literal would
    // end it early.
    const QString memo = QString::fromUtf8("línia 1\r\nlínia 2\t") + QChar(26) + QChar(11) + QChar(0) + "fi";
    QSqlQuery q(bd());
    // The id fills three places: RegId, RegNum and the name, which makes "Prova 900001" the key by
    // which Valors() sorts.
    for (int id : {900001, 900002}) {
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegCre,"
                                          "RegMod) VALUES (%1,3028,0,%1,0,'A','Prova %1','2026-03-04 05:06:07',"
                                          "'2026-03-04 05:06:07')")
                               .arg(id)))
            << q.lastError().text().toStdString();
    }
    ASSERT_TRUE(q.prepare("INSERT INTO detprova VALUES (?,?,?,?,?,?,?)"));
    q.addBindValue(900001);
    q.addBindValue(text);
    q.addBindValue(memo);
    q.addBindValue(TotsElsBytes());
    q.addBindValue(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    q.addBindValue(1234.56);
    q.addBindValue(42);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec("INSERT INTO detprova (ProId, ProTxt) VALUES (900002, '')"));
    // Read through the same function as the target later, so differences between drivers cancel
    // out.
    const QStringList abans = Valors(bd());
    ASSERT_EQ(abans.size(), 2);

    const QList<int> ids{900001, 900002};
    const auto reg = ExportarRegistresSQL("reg", "RegId", ids);
    const auto prova = ExportarRegistresSQL("detprova", "ProId", ids);
    ASSERT_TRUE(reg && prova);
    ASSERT_EQ(prova->size(), 2);
    const QString linia = prova->filter("@900002").value(0);
    // The id is written with an @ before it, the empty text as '' and the missing values as NULL.
    EXPECT_EQ(linia, "INSERT INTO detprova VALUES (@900002,'',NULL,NULL,NULL,NULL,NULL);");
    EXPECT_TRUE(reg->filter("@900001").value(0).startsWith("INSERT INTO reg VALUES (@900001,3028,"));
    const QString rica = prova->filter("@900001").value(0);
    // A backslash is exported as \c, so a\b\c becomes a\cb\cc, and the line end becomes the two
    // characters \n.
    EXPECT_TRUE(rica.contains(QString::fromUtf8("'l\\'equip \\\"x\\\" a\\cb\\cc\\nnova \u2019 é€ ł %'"))) << rica.toStdString();
    EXPECT_TRUE(rica.contains("'1234.56',42);")) << rica.toStdString();
    EXPECT_TRUE(rica.contains("'20260304050607'")) << rica.toStdString();
    // The memo and the binary value both contain a zero, which must appear only in escaped form in
    // a script that is plain text.
    EXPECT_FALSE(rica.contains(QChar(0)));

    QStringList script{"# Rows of a test table", TextColumnesTaula("reg"), TextColumnesTaula("detprova")};
    script << *reg << *prova;
    QTemporaryDir dir;
    QFile f(dir.filePath("exportacio.nuc"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Line ends inside the texts are already escaped, so joining with real ones keeps each INSERT
    // on a line of its own.
    f.write(script.join("\r\n").toUtf8() + "\r\n");
    f.close();

    testdb::BaseProva desti(tipus);
    ASSERT_TRUE(desti.ok()) << desti.error().toStdString();
    const auto connexio = desti.connect();
    testdb::ExecutarSql(connexio->bd(), {CrearTaula(tipus)});
    const QString error = testdb::applyScript(tipus, desti.parameters(), f.fileName());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(Valors(connexio->bd()), abans);
}

// The 2500 ids asked for cross two limits of a thousand and leave a last part of 500. The 100
// further rows, 2501 to 2600, must stay out of the export.
TEST_P(ExportacioSQL, RunsOfAThousandIdsAndEachRowOnce) {
    exec({"CREATE TABLE detlot (LotId INT NOT NULL PRIMARY KEY, LotNom VARCHAR(20) NULL)"});
    QSqlDatabase base = bd();
    // One transaction spares a commit for each of the 2600 inserts, and it is committed before the
    // export reads the table.
    ASSERT_TRUE(base.transaction());
    QSqlQuery q(base);
    ASSERT_TRUE(q.prepare("INSERT INTO detlot VALUES (?, ?)"));
    QList<int> ids;
    for (int id = 1; id <= 2600; ++id) {
        q.addBindValue(id);
        q.addBindValue(QStringLiteral("L%1").arg(id));
        ASSERT_TRUE(q.exec());
        if (id <= 2500) ids << id;
    }
    ASSERT_TRUE(base.commit());
    const auto linies = ExportarRegistresSQL("detlot", "LotId", ids);
    ASSERT_TRUE(linies.has_value());
    QSet<QString> vistos;
    // The part before the first comma ends in the id, as in "(@2500". With 2500 lines and 2500
    // different beginnings, no row is doubled.
    for (const QString& l : *linies) vistos << l.section(',', 0, 0);
    EXPECT_EQ(linies->size(), 2500);
    EXPECT_EQ(vistos.size(), 2500);
    EXPECT_TRUE(vistos.contains("INSERT INTO detlot VALUES (@2500"));
    // An empty id list and a table name with a semicolon give no result at all, which differs from
    // a result with no lines.
    EXPECT_FALSE(ExportarRegistresSQL("detlot", "LotId", {}).has_value());
    EXPECT_FALSE(ExportarRegistresSQL("detlot;", "LotId", {1}).has_value());
}

TEST(EscapesSQL, TextAndBlob) {
    // The right single quotation mark passes unchanged in text, while the control characters 11,
    // 26 and 0 become \v, \Z and \0.
    EXPECT_EQ(EscapeTextSQL(QString("a'b\"c\\d\ne\rf") + QChar(11) + QChar(26) + QChar(0) + u'\u2019'),
              QString("a\\'b\\\"c\\cd\\ne\\rf\\v\\Z\\0") + u'\u2019');
    // Bytes are turned into the characters of Windows-1252: 0x80 becomes the euro sign, and 0x81,
    // which has no character there, keeps its number. 0x92 would be the right single quotation
    // mark and is written as \d instead. The length is given explicitly for the three bytes.
    EXPECT_EQ(EscapeBlobSQL(QByteArray("\x92\x80\x81", 3)), QString("\\d") + u'\u20AC' + QChar(0x81));
}

MORV_PROVA_REGISTRES(ExportacioSQL);

}  // namespace
