// Bound values through the ODBC data source of kind 0 on the real MariaDB
// server: what the server stores is checked byte by byte (LENGTH, HEX), then
// read back, and bound texts must find their rows.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <memory>

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/DataHora.h"
#include "support/TestDatabases.h"

namespace {

std::string s(const QString& t) { return t.toStdString(); }

class ConsultaOdbc : public ::testing::Test {
protected:
    void SetUp() override {
        MORV_REQUIRE_MARIADB();
        odbc = std::make_unique<testdb::OdbcUserFile>();
        base = std::make_unique<testdb::MariaDbDatabase>();
        const QStringList parametres = base->parameters();
        con = std::make_unique<TConnexioBD>(BD_MYSQL_ODBC, &parametres);
        ASSERT_TRUE(con->errors().isEmpty()) << s(con->errors().texts().join('|'));
        ASSERT_EQ(s(base->exec("CREATE TABLE val (Id INTEGER PRIMARY KEY, Nom VARCHAR(400), Txt TEXT, "
                               "Dad MEDIUMBLOB, Cre DATETIME)")),
                  "");
    }
    void TearDown() override {
        con.reset();
    }

    // Inserts one row; the texts go to Nom and Txt, the bytes to Dad.
    bool inserir(int id, const QString& text, const QByteArray& dades, const QString& data) {
        TConsulta q(con.get());
        q.Param.Taules << "val";
        q.Param.Camps << "Id" << "Nom" << "Txt" << "Dad" << "Cre";
        q.Param.Valors << ":_Id" << ":_Nom" << ":_Txt" << ":_Dad" << ":_Cre";
        q.AfegirParametre("_Id", QString::number(id), 'I');
        q.AfegirParametre("_Nom", text, 'S');
        q.AfegirParametre("_Txt", text, 'S');
        q.AfegirParametreBlob("_Dad", dades);
        q.AfegirParametre("_Cre", data, 'D');
        return q.Executar();
    }

    // The rows that a condition selects (":_T" in the fields or the condition
    // is the bound text), fields joined by "|" and rows by "/".
    QString llegir(const QString& camps, const QString& condicio, const QString& text = QString()) {
        TConsulta q(con.get());
        q.Param.Taules << "val";
        q.Param.Camps << camps;
        q.Param.Condicions << condicio;
        q.Param.Ordre << "Id";
        if ((camps + condicio).contains(QLatin1String(":_T"))) q.AfegirParametre("_T", text, 'S');
        if (!q.Executar()) return QStringLiteral("<failed>");
        TResultat* r = q.Resultat();
        QStringList files;
        for (; !r->Eof(); r->Next()) {
            QStringList valors;
            for (int i = 0; i < r->NombreCamps(); ++i)
                valors << (r->Valor(i).isNull() ? QStringLiteral("NULL") : r->Valor(i).toString());
            files << valors.join('|');
        }
        return files.join('/');
    }

    std::unique_ptr<testdb::OdbcUserFile> odbc;
    std::unique_ptr<testdb::MariaDbDatabase> base;
    std::unique_ptr<TConnexioBD> con;
};

}  // namespace

// Every text stores exactly its UTF-8 bytes: no trailing NUL, empty stays ''
// (not NULL), and a bound text finds its row with the column's collation.
TEST_F(ConsultaOdbc, TextsStoreExactlyAndFindTheirRows) {
    const QString llarg = QString(300, QLatin1Char('x')) + QStringLiteral("é€");
    const QString textos[] = {QStringLiteral("4.4"),
                              QString(),
                              QStringLiteral(""),
                              QStringLiteral("é"),
                              QStringLiteral("ñ"),
                              QStringLiteral("€"),
                              QStringLiteral("·"),
                              QStringLiteral("L'Hospitalet d'Àneu «ñ» \"q\" \\ 😀"),
                              QStringLiteral("  espais  "),
                              llarg};
    const auto hex = [](const QString& t) { return QString::fromLatin1(t.toUtf8().toHex().toUpper()); };
    int id = 0;
    for (const QString& text : textos) {
        SCOPED_TRACE(s(text.left(40)));
        const QString fila = QString::number(++id), on = "Id=" + fila;
        ASSERT_TRUE(inserir(id, text, QByteArray(), QString()));
        const QString esperat = QString::number(text.toUtf8().size()) + '|' + hex(text) + "|0|" + text;
        EXPECT_EQ(s(llegir("LENGTH(Nom), HEX(Nom), Nom IS NULL, Nom", on)), s(esperat));
        EXPECT_EQ(s(llegir("LENGTH(Txt), HEX(Txt), Txt IS NULL, Txt", on)), s(esperat));
        // Found by the bound text itself and by its upper case (the column's
        // collation compares), and taken by the server as that text.
        EXPECT_EQ(s(llegir("Id", "Nom=:_T AND Txt=:_T AND " + on, text)), s(fila));
        EXPECT_EQ(s(llegir("Id", "Nom=:_T AND " + on, text.toUpper())), s(fila));
        EXPECT_EQ(s(llegir("CHAR_LENGTH(:_T), CONCAT(:_T, '.')", on, text)),
                  s(QString::number(text.toUcs4().size()) + '|' + text + '.'));
    }
    // The update routine binds its text the same way.
    ASSERT_TRUE(ferUpdateCadena("val", "Nom", QStringLiteral("Ot'ò"), "Id=1", con.get()));
    EXPECT_EQ(s(llegir("HEX(Nom)", "Id=1")), s(hex(QStringLiteral("Ot'ò"))));
}

// Bytes and date-times bound over the same data source come back unchanged.
TEST_F(ConsultaOdbc, BytesAndDatesRoundTrip) {
    QByteArray totsElsBytes;
    for (int i = 0; i < 256; ++i) totsElsBytes.append(char(i));
    struct Cas {
        QByteArray dades;
        const char* data;
    };
    const Cas casos[] = {{totsElsBytes, "20100313080509"},
                         {QByteArray("ab\0\0", 4), "20100328023000"},  // a daylight-saving gap in Europe
                         {QByteArray(), "20241231235959"},
                         {QByteArray(70000, 'z'), "19000101000000"}};
    int id = 0;
    for (const Cas& c : casos) {
        ++id;
        SCOPED_TRACE(id);
        ASSERT_TRUE(inserir(id, QStringLiteral("x"), c.dades, c.data));
        const QString on = "Id=" + QString::number(id);
        EXPECT_EQ(s(llegir("LENGTH(Dad), Dad IS NULL, DATE_FORMAT(Cre, '%Y%m%d%H%i%s')", on)),
                  s(QString::number(c.dades.size()) + "|0|" + c.data));
        TConsulta q(con.get());
        q.Param.Taules << "val";
        q.Param.Camps << "Dad" << "Cre";
        q.Param.Condicions << on;
        ASSERT_TRUE(q.Executar());
        EXPECT_EQ(q.Resultat()->Bytes("Dad"), c.dades);
        EXPECT_EQ(s(DataHoraAText('D', q.Resultat()->DataHora("Cre"))), c.data);
    }
    // Found by a bound date-time.
    TConsulta q(con.get());
    q.Param.Taules << "val";
    q.Param.Camps << "Id";
    q.Param.Condicions << "Cre=:_Cre";
    q.AfegirParametre("_Cre", "20100328023000", 'D');
    ASSERT_TRUE(q.Executar());
    EXPECT_EQ(q.Resultat()->Enter("Id"), 2);
}
