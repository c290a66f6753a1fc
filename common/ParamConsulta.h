#pragma once
// The description of one SQL statement as parts, which TRenderSQL writes in
// the dialect of each database kind.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// An array of text arrays: the named parameters of a query (name, value as
// text, type letter), or any other table of texts.
using Array2 = QList<QStringList>;

struct TParamConsulta {
    // Statement kind: "S" select, "K" select on a scrollable cursor, "T" leading
    // text then a select (executed), "I" insert, "U" update, "D" delete,
    // "E" free statement executed, "O" free statement opened. Rendering sets
    // "U" when there are set items, else "I" when there are values, else "S"
    // when no letter is set.
    QChar Tipus = QLatin1Char('S');
    // Owner prefix of the table names on Oracle and SQL Server.
    QString Esquema;
    // Select items ("S", "T", "K"), insert columns ("I"), statement lines ("E", "O").
    QStringList Camps;
    // Table names; the first is the table of "I", "U" and "D".
    QStringList Taules;
    // Alias of the table at the same index: empty, or an entry for every
    // table index used.
    QStringList Alies;
    // Columns that the join specifications refer to by index.
    QStringList CampsUnio;
    // One join a line: join letter (I, L, R), then first table and column and
    // second table and column ("L0011", or dotted "L1.2.10.3"), then extra ON
    // terms after a blank.
    QStringList Unions;
    // WHERE conditions, each put inside parentheses.
    QStringList Condicions;
    // Set items of an UPDATE ("column=expression").
    QStringList Sets;
    // Letter k joins condition k+1: "A"/"B" AND, "O" OR, any other letter
    // leaves that condition out; missing letters count as "A".
    QString Connectors;
    // ORDER BY items, and their direction letters ("D" descending).
    QStringList Ordre;
    QString Direccions;
    // VALUES items of an INSERT (":_" parameter references or literals).
    QStringList Valors;
    // Maximum number of rows; 0 or less for none.
    int Limit = 0;
    QStringList Grup;
    QStringList Having;
    // Line before the statement ("T", "E", "O") and after it ("E", "O").
    QString TextInicial;
    QString TextFinal;

    // Back to an empty select: kind "S", every list and text cleared, no
    // limit. The schema stays.
    void Netejar();
};

// What a program's query objects do differently. The main program keeps the
// defaults; the update tool installs its own at start-up.
struct TVariantConsulta {
    // SQLite inserts are written "INSERT OR REPLACE INTO".
    bool insercioSubstitueix = false;
    // Text values longer than their Oracle column are refused before an INSERT
    // (needs the column metadata, see establirFontColumnes).
    bool comprovarAmplades = true;
    // Statement kind "T" is known.
    bool tipusT = true;
    // AfegirParametre compares names with exact case and keeps the first
    // value; otherwise names are compared without case and the last value wins.
    bool parametresPrimerValor = false;
    // Error details framed as "SQL:[...]" and "Message:[...]"; otherwise the
    // plain statement text and parameter listing (the message apart).
    bool detallAmbMarques = true;
};
