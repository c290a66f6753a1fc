#pragma once
// Elements of value lists (table "lid"): the id of a new element, saving an
// element, deleting it by its alternative code; and the history of the texts
// typed into the combo boxes of each form (table "cmb"), the newest ten kept.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TConnexioBD;

// The id for a new element of the list: the next id of the list's own range
// (list + 1 to list + 999); when that is used up, the next negative id shared
// by every list (-1, else the smallest negative id - 1). Read in the
// numbering turn; an id found taken (by an element filed under another list)
// is computed once more over the range's ids of every list. On a failed
// read, list + 1.
int NouIdElementLlista(int llista, TConnexioBD* connexio = nullptr);
// Saves the element's name (empty when the literal has a text), literal and,
// when given, icon; without an icon the stored one stays. False on failure.
bool DesarElementLlista(int element, int literal, const std::optional<QByteArray>& icona, const QString& nom,
                        TConnexioBD* connexio = nullptr);
// Deletes the list's elements whose LidAlt is the code and numbers the rest
// 1, 2, ... in their order, as one change. False on failure (nothing changed).
bool EsborrarElementLlistaAlt(int llista, const QString& codi, TConnexioBD* connexio = nullptr);
// The ids of the list's elements by LidOrd (then LidId); none when the read fails.
std::optional<QList<int>> IdsElementsPerOrdre(int llista, TConnexioBD* connexio = nullptr);
// Where the records of a module are listed from: its detail table, key
// column and display column. Finds the module's table in the loader's module
// tables and that table's descriptor: table = TauNom, key = TauCla, text =
// TauColAct, else TauRegNom, else the key. All three are empty when the
// module has no table or the table no descriptor (or before the caches are
// loaded).
void DadesLlistaDesplegable(int modul, QString& taula, QString& clau, QString& text);
// Display name of a value list: the text of its LisNom literal; "" when
// the list is unknown or has no name literal.
QString NomLlistaDesplegable(int llista);

// The history of a control of a form class, newest first, without repeats
// (case ignored); the control "ComboCodi" never offers "idxpo". nullopt
// when the read failed.
std::optional<QStringList> LlegirComboHistoric(const QString& classe, const QString& control,
                                               TConnexioBD* connexio = nullptr);
// Stores the trimmed text as the newest entry of the control's history (an
// older entry of the same text moves to the front; the newest already being
// the text stores nothing) and keeps the ten newest, as one change in the
// numbering turn. False on failure (nothing changed); true for a blank text.
bool DesarComboHistoric(const QString& classe, const QString& control, const QString& text,
                        TConnexioBD* connexio = nullptr);
// The history ids of a control, each as six-digit text, sorted.
QStringList IdsComboHistoric(const QString& classe, const QString& control, TConnexioBD* connexio = nullptr);
