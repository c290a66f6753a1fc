#pragma once
// The roster XML file: the lines each object of the roster model writes of
// itself, the file's encoding, and the element tree the import reads.
//
// Lines are joined by CR LF, nothing is indented. Text values are escaped
// (XmlEscapar), a CR inside a value is written "&#13;" so that it survives
// the parser's line-end handling. The file is ISO-8859-1: a character
// outside it is written as a numeric character reference. A character XML
// cannot carry at all (a control character other than TAB, LF and CR, a
// lone surrogate, U+FFFE and U+FFFF) refuses the export, naming the record.

#include "common/DataHora.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TAgent;
class TCalendari;
class TLlistaCalendaris;
class TCicleAssigMul;
class TRotacio;
class TTorn;
class TClaTorn;

// What the writers give back: the record that cannot be written, and the
// calendars whose nesting ran into itself (the nesting stops there).
struct TErrorsXml {
    QString error;
    QStringList avisos;
};

namespace xmlquadrant {

// A text value: escaped, CR as a reference; sets the error (naming what)
// when the text holds a character XML cannot carry.
QString Text(const QString& valor, const QString& que, TErrorsXml& errors);
// "dd/mm/yyyy" and "dd/mm/yyyy hh:nn:ss" of a date (the roster's fixed forms).
QString DataCurta(TDateTime x);
// The short date, and the time when the time of day is not 0.
QString DataHoraCurta(TDateTime x);
QString Hora(TDateTime x);  // "hh:nn"

// One record's lines.
void Agent(const TAgent& a, QStringList& linies, TErrorsXml& errors);
// A calendar with its included and excluded calendars that the list holds,
// nested; cami holds the calendars being written around it.
void Calendari(const TCalendari& c, const TLlistaCalendaris& llista, QStringList& linies, TErrorsXml& errors,
               QList<int>& cami);
void Assignacio(const TCicleAssigMul& m, QStringList& linies);
void Cicle(const TRotacio& r, QStringList& linies, TErrorsXml& errors);
void Torn(const TTorn& t, QStringList& linies, TErrorsXml& errors);
void Classe(const TClaTorn& c, QStringList& linies, TErrorsXml& errors);

// The file's bytes: the lines joined by CR LF (one after the last line too),
// ISO-8859-1 with references for the other characters.
QByteArray Codificar(const QStringList& linies);

}  // namespace xmlquadrant

// One element of a parsed document: name, attributes, its own text and its
// child elements in document order.
class TElementXml {
public:
    QString nom;
    QList<QPair<QString, QString>> atributs;
    QString textPropi;
    std::vector<std::unique_ptr<TElementXml>> fills;

    // An attribute's value; empty when absent.
    QString Atribut(const QString& nom) const;
    // The text of the element and its descendants, in document order.
    QString Text() const;
    // The first child element of that name; nullptr when none.
    const TElementXml* Fill(const QString& nom) const;
    // Every element of that name in the tree below (this one included), in
    // document order.
    void Cercar(const QString& nom, QList<const TElementXml*>& trobats) const;
};

// Parses a whole document. nullptr, with the reason, for an empty or
// malformed text, a document with a DOCTYPE (no DTD is read, no entity
// defined) or elements nested more than 64 deep.
std::unique_ptr<TElementXml> LlegirXml(const QByteArray& dades, QString& error);
std::unique_ptr<TElementXml> LlegirXml(const QString& text, QString& error);
