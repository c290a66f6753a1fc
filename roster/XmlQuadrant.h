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
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QXmlStreamReader;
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

// What is done with one record of a list read as a stream; false stops the
// reading.
using TFerRegistreXml = std::function<bool(const TElementXml& registre)>;
// Reads a document as a stream. Each element whose parent element bears the
// name of a key of registres (a list) is built alone, with what it holds,
// handed to that key's function in document order and dropped (with no
// function, it is passed over without being built). The rest of
// the document (the lists without those records) is built into *arrel, or
// not kept when arrel is nullptr; memory thus holds one record at a time
// beside the rest. False, with the reason in error, for the faults LlegirXml
// refuses; false, with error untouched, when a function answered false.
bool RecorrerXml(QXmlStreamReader& xml, const QHash<QString, TFerRegistreXml>& registres,
                 std::unique_ptr<TElementXml>* arrel, QString& error);

// A roster file as the XML reader takes it, read from origen (open, at its
// start) as it goes. A file whose declaration says ISO-8859-1 is read as
// Windows-1252, what files of older versions hold in fact (bytes 0x80-0x9F
// are the euro sign, curly quotes and the like, not control characters),
// and passed on as UTF-8 with its declaration saying so. Any other file is
// passed on as it stands.
class TEntradaXml : public QIODevice {
public:
    explicit TEntradaXml(QIODevice* origen);
    bool isSequential() const override { return true; }
    // Whether the file is read as Windows-1252.
    bool Windows1252() const { return windows1252_; }

protected:
    qint64 readData(char* dades, qint64 maxim) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice* origen_;
    bool windows1252_ = false;
    QByteArray pendent_;
};
