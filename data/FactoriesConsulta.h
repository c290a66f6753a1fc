#pragma once
// Two factories that open a query in one call: obrirTaula on one table with
// a column list, a condition and an order, and obrirDetall on a module's
// detail table joined with its active rows of "reg". A failure is reported by
// the query object and gives nullptr.

#include <QChar>
#include <QString>
#include <QStringList>
#include <memory>

class TConnexioBD;
class TConsulta;

// Items of a comma text: separated by commas or blanks, double quotes group
// an item (a doubled quote inside stands for one).
QStringList LlegirTextComes(const QString& text);

// Opens a select of the columns (comma text; empty: every column) of the
// table, with one condition and one order item when they are given. A motor
// letter other than QChar() makes the query with that engine letter; a cursor
// letter other than 'F' asks for that cursor kind. Without a connection, the
// context's main connection. nullptr when the statement fails.
std::unique_ptr<TConsulta> obrirTaula(const QString& taula, const QString& columnes, const QString& condicio,
                                      QChar motor = QChar(), const QString& ordre = QString(),
                                      const QString& esquema = QString(), QChar cursor = QLatin1Char('F'),
                                      TConnexioBD* connexio = nullptr);

// A select of the columns (split at the commas outside parentheses) of the
// detail table joined to "reg" on the key column = RegId, with RegEst 'A' and
// the condition when it is not blank, ordered by the order (comma text). With
// executar the query is run (nullptr when that fails); without, it is returned
// prepared for the caller to run. Without a connection, the context's main one.
std::unique_ptr<TConsulta> obrirDetall(const QString& taula, const QString& columnes, const QString& columnaClau,
                                       const QString& condicio = QString(), const QString& esquema = QString(),
                                       const QString& ordre = QString(), bool executar = true,
                                       TConnexioBD* connexio = nullptr);
