#pragma once
// Rows written many to a statement. The rows of each table are gathered with
// their values and written by INSERT statements of many rows, values bound by
// position. A statement is prepared once per table, column list and row
// count and kept for the next runs, so that a long change that writes runs
// of rows of the same shape (an import) has each statement parsed once. On
// SQLite the statements run straight on the connection's handle, with the
// values bound as the Qt driver binds them. The statements go with the
// writer, which must go before its connection does.
// A failure is reported to the central error entry as the query object
// reports it (statement text and row count, never a value).

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TConnexioBD;

// A value as bound: binary values are bound as such.
struct TValorLot {
    QVariant valor;
    bool binari = false;
};

class TInsercioLot {
public:
    // Bound values a statement holds at most: well within what SQLite (32,766
    // since 3.32) and MariaDB (65,535) take.
    static constexpr int MaximParametres = 30000;

    // On a connection, writing at most filesPerSentencia rows per statement.
    explicit TInsercioLot(TConnexioBD* connexio, int filesPerSentencia = 500);
    ~TInsercioLot();
    TInsercioLot(const TInsercioLot&) = delete;
    TInsercioLot& operator=(const TInsercioLot&) = delete;

    TConnexioBD* Connexio() const { return connexio_; }
    int TipusBD() const { return tipus_; }

    // A value of a parameter type letter as the query object binds it
    // (TConsulta::ValorParametre; "B" binary, one byte per character);
    // date-times are converted once per text. An invalid value for a letter
    // that is not bound.
    TValorLot Valor(QChar lletra, const QString& text);

    // Adds a row to a table: one value per column. Table and column names
    // must be identifiers; rows of the table gathered with other columns are
    // written first, and a full statement's worth is written at once.
    bool Afegir(const QString& taula, const QStringList& columnes, std::vector<TValorLot>&& valors);
    // Writes every row gathered, table by table in the order their rows came.
    bool Buidar();
    // Forgets the rows gathered and not written yet.
    void Descartar();

    // A statement prepared for one shape (defined with the writer).
    class Sentencia;

private:
    struct TPendents {
        QString taula;
        QStringList columnes;
        std::vector<TValorLot> valors;  // row after row
        int files = 0;
    };
    struct TSentencia {
        std::shared_ptr<Sentencia> s;
        quint64 us = 0;
    };
    int filesPerSentencia(const TPendents& p) const;
    bool escriure(TPendents& p);
    bool executar(const TPendents& p, int primera, int files);
    Sentencia* sentencia(const TPendents& p, int files);

    TConnexioBD* connexio_;
    int tipus_;
    int maximFiles_;
    QSqlDatabase bd_;
    QList<TPendents> pendents_;
    QHash<QString, TSentencia> sentencies_;
    quint64 rellotge_ = 0;
    QHash<QString, QVariant> dates_;  // date-time text -> value bound
};
