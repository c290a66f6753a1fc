/*
 * Checks the conversions between Qt dates and the program's date-times, which are doubles counting
 * days from 30 December 1899 with the time as the fraction. The same values then go through the
 * text codes, the readers, the year count and the long date. The SQL expressions are first
 * compared as text for each database kind, then run on SQLite and MariaDB, where the answer must
 * equal what DataHoraAText writes for the same moment. The date separator, the month names and the
 * database kind in use outlive a single test, so code that changes them saves the old value and
 * puts it back.
 */
#include "common/DataHora.h"
#include "common/EntornPrograma.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <limits>

namespace {

// 13 March 2010, 08:05:09.250
const TDateTime Mostra = DataHora(QDate(2010, 3, 13), QTime(8, 5, 9, 250));

// Keeps the date separator of the program's formats at "/" during a test.
class DataHoraTest : public ::testing::Test {
protected:
    // The old separator is read before it is replaced. A test may then set another one, as
    // TextPerCadaCodi does with a dot, because TearDown restores the value saved here and not "/".
    void SetUp() override {
        separador_ = SeparadorData();
        EstablirSeparadorData(u'/');
    }
    void TearDown() override { EstablirSeparadorData(separador_); }

private:
    QChar separador_;
};

TEST_F(DataHoraTest, ConversionsAmbQt) {
    EXPECT_DOUBLE_EQ(DataHora(QDate(1899, 12, 30)), 0.0);
    EXPECT_DOUBLE_EQ(DataHora(QDate(2010, 3, 13), QTime(12, 0)), 40250.5);
    // Below zero the whole part counts days back while the fraction still runs forward from
    // midnight: 29 December is -1 and 06:00 is a quarter of a day, which gives -1.25 and not
    // -0.75.
    EXPECT_DOUBLE_EQ(DataHora(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
    // An invalid date and a year past 9999 both give 0, the same number as 30 December 1899, so a
    // caller can't tell them apart by the result.
    EXPECT_DOUBLE_EQ(DataHora(QDate()), 0.0);
    EXPECT_DOUBLE_EQ(DataHora(QDate(10000, 1, 1)), 0.0);

    const QDateTime dt(QDate(2010, 3, 13), QTime(8, 5, 9, 250));
    EXPECT_EQ(aQDateTime(Mostra), dt);
    EXPECT_EQ(aQDate(Mostra), dt.date());
    EXPECT_EQ(aQTime(Mostra), dt.time());
    EXPECT_EQ(aQDateTime(DataHora(dt)), dt);
    // The way back must split a negative number by the same rule: day -1, then 0.25 of a day taken
    // as 06:00.
    EXPECT_EQ(aQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(aQDate(DataHora(QDate(1, 1, 1))), QDate(1, 1, 1));
    EXPECT_EQ(aQDate(DataHora(QDate(9999, 12, 31))), QDate(9999, 12, 31));
    // Numbers outside the calendar range and NaN come back as invalid Qt values, not as a date
    // clamped to the nearest limit.
    EXPECT_FALSE(aQDate(1e9).isValid());
    EXPECT_FALSE(aQDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());
}

TEST_F(DataHoraTest, IgualsDinsDunMilisegon) {
    // Half a millisecond expressed in days. Adding it must still count as the same moment, while
    // four times as much, two milliseconds, must not.
    const double mig = 0.5 / MilisegonsPerDia;
    EXPECT_TRUE(MateixaDataHora(Mostra, Mostra + mig));
    EXPECT_FALSE(MateixaDataHora(Mostra, Mostra + 4 * mig));
    // Taking off 7 whole days leaves the fraction alone, so the time of day still matches although
    // the date is a week earlier.
    EXPECT_TRUE(MateixaHora(Mostra, Mostra - 7 + mig));
    EXPECT_FALSE(MateixaHora(Mostra, Mostra + 4 * mig));
}

// One format code and the text it must give for Mostra. An empty text marks a code that has no
// layout; codes are case-sensitive, so 'a' is not 'A'.
struct CasCodi {
    char codi;
    QString text;
};

TEST_F(DataHoraTest, TextPerCadaCodi) {
    const CasCodi casos[] = {
        {'A', "20100313"},      {'B', "201003130805"},        {'C', "20100313080509250"},
        {'D', "20100313080509"}, {'E', "2010-03-13"},         {'F', "13/03/2010"},
        {'G', "13/03/2010 08:05:09"}, {'H', "0805"},          {'I', "2010/03/13"},
        {'Q', "2010-03-13 08:05:09"}, {'R', "0310"},          {'T', "080509"},
        {'U', "08:05:09"},      {'X', ""},                    {'a', ""},
    };
    for (const CasCodi& c : casos) EXPECT_EQ(DataHoraAText(c.codi, Mostra), c.text) << c.codi;

    EstablirSeparadorData(u'.');
    EXPECT_EQ(DataHoraAText('F', Mostra), QStringLiteral("13.03.2010"));
    EXPECT_EQ(DataHoraAText('G', Mostra), QStringLiteral("13.03.2010 08:05:09"));
    EXPECT_EQ(DataHoraAText('I', Mostra), QStringLiteral("2010.03.13"));
}

TEST_F(DataHoraTest, TextDeValorsLimit) {
    EXPECT_EQ(DataHoraAText('D', 0), QStringLiteral("18991230000000"));
    // The time of a negative number is the size of its fraction: -1.25 is written as 29 December
    // at 06:00:00, not as 28 December at 18:00:00.
    EXPECT_EQ(DataHoraAText('D', -1.25), QStringLiteral("18991229060000"));
    EXPECT_EQ(DataHoraAText('D', DataHora(QDate(1, 1, 1))), QStringLiteral("00010101000000"));
    // Rounded to the millisecond: the last half millisecond of a day is midnight.
    EXPECT_EQ(DataHoraAText('C', 40250 + 1 - 0.4 / MilisegonsPerDia),
              QStringLiteral("20100314000000000"));
    // Values with no calendar date give fourteen zeros even for F, whose normal text has ten
    // characters. An unknown code is still empty, and segellData gives the zeros without its
    // underscore.
    for (const double fora : {1e9, -1e9, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(DataHoraAText('D', fora), QStringLiteral("00000000000000"));
        EXPECT_EQ(DataHoraAText('F', fora), QStringLiteral("00000000000000"));
        EXPECT_EQ(DataHoraAText('X', fora), QString());
        EXPECT_EQ(segellData(fora), QStringLiteral("00000000000000"));
    }
    EXPECT_EQ(segellData(Mostra), QStringLiteral("20100313_080509"));
}

// Writes Mostra with a code and reads the text back. What the layout doesn't carry is lost: B has
// no seconds, so 08:05:09.250 returns as 08:05:00, and T has no date, so it returns on day zero,
// 30 December 1899.
TEST_F(DataHoraTest, TextITornadaPerCodi) {
    // Codes whose text reads back, by its length or by the layout named.
    const struct {
        char codi;
        const char* format;
        TDateTime esperat;
    } casos[] = {
        {'A', "", DataHora(QDate(2010, 3, 13))},
        {'B', "", DataHora(QDate(2010, 3, 13), QTime(8, 5))},
        {'D', "", DataHora(QDate(2010, 3, 13), QTime(8, 5, 9))},
        {'G', "", DataHora(QDate(2010, 3, 13), QTime(8, 5, 9))},
        {'G', "dd/mm/yyyy hh:nn:ss", DataHora(QDate(2010, 3, 13), QTime(8, 5, 9))},
        {'F', "dd/mm/yyyy", DataHora(QDate(2010, 3, 13))},
        {'T', "", DataHora(QDate(1899, 12, 30), QTime(8, 5, 9))},
    };
    for (const auto& c : casos) {
        const QString text = DataHoraAText(c.codi, Mostra);
        EXPECT_DOUBLE_EQ(TextADataHora(text, QString::fromLatin1(c.format)), c.esperat) << c.codi;
    }
}

// With an empty format the length of the text picks the layout: 14, 12 or 8 digits are year first,
// 18 or 19 characters are day first, and 6 digits are a time. Other lengths, such as the 4 of
// "0805" or the 10 of "13/03/2010", give 0. The 19-character layout accepts other separators, but
// "2010-03-13 08:05:09" also has 19 characters and fails because it is year first. With a format,
// text after the layout's end is ignored, while text that is too short gives 0.
TEST_F(DataHoraTest, LecturaPerFormatOLlargada) {
    const struct {
        const char* text;
        const char* format;
        QDateTime esperat;  // invalid: the result is 0
    } casos[] = {
        {"20100313080509", "", {QDate(2010, 3, 13), QTime(8, 5, 9)}},
        {"201003130805", "", {QDate(2010, 3, 13), QTime(8, 5)}},
        {"20100313", "", {QDate(2010, 3, 13), QTime(0, 0)}},
        {"13/03/2010 08:05:09", "", {QDate(2010, 3, 13), QTime(8, 5, 9)}},
        {"13-03-2010T08.05.09", "", {QDate(2010, 3, 13), QTime(8, 5, 9)}},
        {"13/03/201008:05:09", "", {QDate(2010, 3, 13), QTime(8, 5, 9)}},
        {"080509", "", {QDate(1899, 12, 30), QTime(8, 5, 9)}},
        {"13/03/2010", "dd/mm/yyyy", {QDate(2010, 3, 13), QTime(0, 0)}},
        {"13/03/2010 23:59", "dd/mm/yyyy", {QDate(2010, 3, 13), QTime(0, 0)}},
        {"08:05", "hh:nn", {QDate(1899, 12, 30), QTime(8, 5)}},
        {"29/02/2000 23:59:59", "dd/mm/yyyy hh:nn:ss", {QDate(2000, 2, 29), QTime(23, 59, 59)}},
        {"20100231", "", {}},
        {"3/3/2010", "dd/mm/yyyy", {}},
        {"13/03/20", "dd/mm/yyyy", {}},
        {"", "", {}},
        {"0805", "", {}},
        {"13/03/2010", "", {}},
        {"2010-03-13 08:05:09", "", {}},
        {"24:00", "hh:nn", {}},
        {"08:60", "hh:nn", {}},
        {"201003130860", "", {}},
        {"2010031308056x", "", {}},
        {"+0100313", "", {}},
        {" 2010313", "", {}},
        {"00000313", "", {}},
        {"29/02/2001", "dd/mm/yyyy", {}},
    };
    for (const auto& c : casos) {
        const QString text = QString::fromLatin1(c.text), format = QString::fromLatin1(c.format);
        // Unreadable text is expected to give exactly 0. The default-built QDateTime of a row is
        // invalid and stands for that.
        const double esperat = c.esperat.isValid() ? DataHora(c.esperat) : 0.0;
        EXPECT_DOUBLE_EQ(TextADataHora(text, format), esperat) << c.text << " / " << c.format;
        // textAData must agree with TextADataHora on every row, the failing ones included.
        EXPECT_DOUBLE_EQ(textAData(text, format), esperat) << c.text;
    }
}

// Counts completed years, so the anniversary itself must be reached: from 10 May 1980 to 9 May
// 2010 is 29, and a day later it is 30. Someone born on 29 February completes the year on 1 March
// when the year has no such day.
TEST_F(DataHoraTest, AnysEntreDates) {
    const auto anys = [](QDate a, QDate b) { return anysEntre(DataHora(a), DataHora(b)); };
    EXPECT_EQ(anys(QDate(2000, 2, 29), QDate(2001, 2, 28)), 0);
    EXPECT_EQ(anys(QDate(2000, 2, 29), QDate(2001, 3, 1)), 1);
    EXPECT_EQ(anys(QDate(1980, 5, 10), QDate(2010, 5, 10)), 30);
    EXPECT_EQ(anys(QDate(1980, 5, 10), QDate(2010, 5, 9)), 29);
    EXPECT_EQ(anys(QDate(1980, 5, 10), QDate(2010, 4, 30)), 29);
    EXPECT_EQ(anys(QDate(2010, 1, 1), QDate(2010, 12, 31)), 0);
}

TEST_F(DataHoraTest, DataLlargaPerIdioma) {
    // The month names are shared by the whole process, so the current twelve are copied before the
    // Catalan ones replace them.
    const QStringList mesosAbans = [] {
        QStringList l;
        for (int m = 1; m <= 12; ++m) l << NomMesLlarg(m);
        return l;
    }();
    ASSERT_TRUE(EstablirNomsMesos({"gener", "febrer", "març", "abril", "maig", "juny", "juliol",
                                   "agost", "setembre", "octubre", "novembre", "desembre"}));
    // The literal numbers dataLlarga asks for, one per weekday from Monday at 54602 to Sunday at
    // 54608. A request for another number would show up as "?" in the compared text.
    const QHash<int, QString> catala{{54602, "dilluns"}, {54603, "dimarts"},
                                     {54604, "dimecres"}, {54605, "dijous"},
                                     {54606, "divendres"}, {54607, "dissabte"},
                                     {54608, "diumenge"}};
    const auto literal = [&](int n) { return catala.value(n, QStringLiteral("?")); };

    // In language 1 a month that starts with a vowel takes "d'" and the others take "de"; language
    // 2 writes "de abril" for the same date. The 18:30 added to each date must leave no trace in
    // the text.
    const struct {
        QDate data;
        int idioma;
        const char* esperat;
    } casos[] = {
        {QDate(2010, 4, 13), 1, "Dimarts, 13 d'abril 2010"},
        {QDate(2010, 8, 1), 1, "Diumenge, 1 d'agost 2010"},
        {QDate(2010, 10, 4), 1, "Dilluns, 4 d'octubre 2010"},
        {QDate(2010, 5, 7), 1, "Divendres, 7 de maig 2010"},
        {QDate(2010, 4, 13), 2, "Dimarts, 13 de abril 2010"},
        {QDate(2010, 3, 13), 9, "Dissabte, 13 de març 2010"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(dataLlarga(DataHora(c.data, QTime(18, 30)), literal, c.idioma),
                  QString::fromUtf8(c.esperat));

    // Only a-z is upper-cased at the start of the weekday.
    const auto accentuat = [](int) { return QStringLiteral("émer"); };
    EXPECT_EQ(dataLlarga(DataHora(QDate(2010, 3, 13)), accentuat, 2),
              QStringLiteral("émer, 13 de març 2010"));

    EstablirNomsMesos(mesosAbans);
    // A list that doesn't hold twelve names is refused. This comes after the restore, so the names
    // in force are already the earlier ones.
    EXPECT_FALSE(EstablirNomsMesos({"un", "dos"}));
}

// Expressions whose text is only compared: Oracle, Access and SQL Server.
TEST(ExpressioDataSQL, TextPerTipus) {
    // The lists below share one index: 0 is year, month and day, 1 hour and minute, 2 the date
    // with slashes, 3 date and minutes, 4 date and seconds, 5 the year alone.
    const QString e = QStringLiteral("t.RegCre");
    const QStringList oracle{"to_char(t.RegCre,'YYYYMMDD')", "to_char(t.RegCre,'HH24MI')",
                             "to_char(t.RegCre,'DD/MM/YYYY')", "to_char(t.RegCre,'YYYYMMDDHH24MI')",
                             "to_char(t.RegCre,'YYYYMMDDHH24MISS')", "to_char(t.RegCre,'YYYY')"};
    const QStringList access{"Format(t.RegCre, 'yyyymmdd')", "Format(t.RegCre, 'hhnn')",
                             "Format(t.RegCre, 'dd/mm/yyyy')", "Format(t.RegCre, 'yyyymmddhhnn')",
                             "Format(t.RegCre, 'yyyymmddhhnnss')", "Format(t.RegCre, 'yyyy')"};
    // SQL Server: exactly the text of each format ("1407", not "14:07:09";
    // the time after the date; the year alone).
    const QStringList sqlServer{
        "CONVERT(varchar(8), t.RegCre, 112)",
        "REPLACE(CONVERT(varchar(5), t.RegCre, 108), ':', '')",
        "CONVERT(char(10), t.RegCre, 103)",
        "CONVERT(varchar(8), t.RegCre, 112)+REPLACE(CONVERT(varchar(5), t.RegCre, 108), ':', '')",
        "CONVERT(varchar(8), t.RegCre, 112)+REPLACE(CONVERT(varchar(8), t.RegCre, 108), ':', '')",
        "CONVERT(varchar(4), t.RegCre, 112)"};
    const QStringList mysql{"DATE_FORMAT(t.RegCre,'%Y%m%d')", "DATE_FORMAT(t.RegCre,'%H%i')",
                            "DATE_FORMAT(t.RegCre,'%d/%m/%Y')", "DATE_FORMAT(t.RegCre,'%Y%m%d%H%i')",
                            "DATE_FORMAT(t.RegCre,'%Y%m%d%H%i%S')", "DATE_FORMAT(t.RegCre,'%Y')"};
    const QStringList sqlite{"STRFTIME('%Y%m%d', t.RegCre)", "STRFTIME('%H%M', t.RegCre)",
                             "STRFTIME('%d/%m/%Y', t.RegCre)", "STRFTIME('%Y%m%d%H%M', t.RegCre)",
                             "STRFTIME('%Y%m%d%H%M%S', t.RegCre)", "STRFTIME('%Y', t.RegCre)"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(SqlFormatData(e, i, 2), oracle[i]);
        EXPECT_EQ(SqlFormatData(e, i, 1), access[i]);
        EXPECT_EQ(SqlFormatData(e, i, 3), sqlServer[i]);
        EXPECT_EQ(SqlFormatData(e, i, 5), sqlite[i]);
        // Kinds without a syntax of their own, even an unknown number such as 42, fall back to the
        // DATE_FORMAT text.
        for (const int tipus : {0, 4, 6, 42}) EXPECT_EQ(SqlFormatData(e, i, tipus), mysql[i]);
    }
    // Formats just outside 0 to 5 give an empty expression for every kind, so a caller has to
    // check before putting it in a statement.
    for (const int tipus : {0, 1, 2, 3, 4, 5, 6}) {
        EXPECT_EQ(SqlFormatData(e, 6, tipus), QString());
        EXPECT_EQ(SqlFormatData(e, -1, tipus), QString());
    }

    // expressioDataSQL takes no kind argument and follows the one in use, so the test switches it
    // from 2 to 5, sees the syntax change and puts back the earlier kind.
    const int abans = TipusBDEnUs();
    EstablirTipusBDEnUs(2);
    EXPECT_EQ(expressioDataSQL(e, 2), oracle[2]);
    EstablirTipusBDEnUs(5);
    EXPECT_EQ(expressioDataSQL(e, 4), sqlite[4]);
    EXPECT_EQ(expressioDataSQL(e, 6), QString());
    EstablirTipusBDEnUs(abans);
}

// Runs every date expression of a kind on a stored date-time and compares the
// text with the one the program writes for the same layout.
void comprovarExpressions(QSqlDatabase db, int tipus, const QString& tipusColumna) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE prova (id INTEGER, moment %1)").arg(tipusColumna)))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO prova (id, moment) VALUES (1, :moment)")));
    // The sample carries 250 milliseconds, but the layouts compared stop at seconds, so it doesn't
    // matter whether the column keeps them.
    q.bindValue(QStringLiteral(":moment"), aQDateTime(Mostra));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();

    // Expected texts in the order of the format index. No code tested here writes the year alone,
    // so it is cut from the first four characters of code A.
    const QString esperat[] = {DataHoraAText('A', Mostra), DataHoraAText('H', Mostra),
                               DataHoraAText('F', Mostra), DataHoraAText('B', Mostra),
                               DataHoraAText('D', Mostra), DataHoraAText('A', Mostra).left(4)};
    for (int i = 0; i < 6; ++i) {
        const QString sql = QStringLiteral("SELECT %1 FROM prova WHERE id = 1")
                                .arg(SqlFormatData(QStringLiteral("moment"), i, tipus));
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), esperat[i]) << sql.toStdString();
    }
}

TEST_F(DataHoraTest, ExpressionsSQLiteExecutades) {
    testdb::SqliteFile fitxer;
    const QString nom = testdb::uniqueConnectionName("sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fitxer.path());
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        comprovarExpressions(db, 5, QStringLiteral("DATETIME"));
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
}

TEST_F(DataHoraTest, ExpressionsMariaDbExecutades) {
    MORV_REQUIRE_MARIADB();
    testdb::MariaDbDatabase base;
    const QString nom = testdb::uniqueConnectionName("mariadb");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nom);
        db.setHostName(base.server().host);
        db.setPort(base.server().port);
        db.setUserName(base.server().user);
        db.setPassword(base.server().password);
        db.setDatabaseName(base.name());
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        // Kind 4 has no syntax of its own in the expressions, so this runs the DATE_FORMAT texts
        // on a real server.
        comprovarExpressions(db, 4, QStringLiteral("DATETIME"));
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
}

}  // namespace
