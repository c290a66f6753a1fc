#pragma once
// Notes of a record: records of module 1002 (table "detnot": NotId, NotNot
// text, NotTip type) linked to the record they annotate by links of type 1008
// (note -> record). The main note of a record is its note whose type is the
// element of value list 2010000 with alternative code "P".

#include <QList>
#include <QString>

class TConnexioBD;
class TDetReg;
struct DefRelacio;

namespace notes {
inline constexpr int ModulNotes = 1002;
inline constexpr int VincleNota = 1008;
inline constexpr int LlistaTipus = 2010000;
}  // namespace notes

// The element id of the main note type; -1 when the list has no "P" element.
int TipusNotaPrincipal();

struct TNotaPrincipal {
    int id = 0;  // 0: the record has no main note
    QString text;
};

// Reads the main note of a record. origensNotes are the origins of the
// record's incoming links of type 1008 as the page loaded them. A record of
// state "A" without such links has no main note and nothing is read; for
// state "A" the notes are read by those ids, for other states through the
// stored links. Non-positive ids are left out.
TNotaPrincipal LlegirNotaPrincipal(int registre, const QString& estat, const QList<int>& origensNotes,
                                   TConnexioBD* connexio = nullptr);

// Writes the main note of a saved record (id > 0) through the record service,
// as one change (it joins a change in progress on the connection):
// - a non-empty text changes the existing note, or creates a note of the main
//   type with its link of type 1008 to the record;
// - an empty text deletes the existing note (record, detail row and links);
// - an empty text without a note writes nothing.
// Answers the main note's id after the write (0 when there is none), or -1 on
// failure, when nothing was written (a record id of 0 or below, or a list
// without its "P" element, fails too).
int DesarNotaPrincipal(TDetReg& servei, int registre, int nota, const QString& text,
                       TConnexioBD* connexio = nullptr);

// Creates a note record of the main type with the text (no link: the caller
// links it to its record). Its id, 0 on failure or for an empty text.
int CrearNota(TDetReg& servei, const QString& text, TConnexioBD* connexio = nullptr);

// One memo field turned into a note when the record is saved: its trimmed
// text, the link descriptor its control addresses and whether its value
// changed since the load.
struct TMemoNota {
    QString text;
    DefRelacio* relacio = nullptr;
    bool canviat = false;
};

// For each changed memo with a descriptor: an empty text clears the
// descriptor's entries; any other text becomes a new note whose link entry
// (unsaved, from the record's side) is appended to the descriptor, to be
// written with the record's links. False when a note could not be written
// (the entries already added stay for the caller's save to roll back).
bool DesarMemosNota(TDetReg& servei, int registre, const QList<TMemoNota>& memos, double dataVincle,
                    TConnexioBD* connexio = nullptr);
