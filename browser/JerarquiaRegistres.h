#pragma once
// The stored record tree seen from a list: moving a record by drag and drop
// (take-out and re-hang in one transaction, the rows following), the folder
// walk of a search panel, and the icons of a value list.
//
// Contract for the list window:
// - DeixarFila(tree, dragged, target): asks where (literal 28176, 28177;
//   answers 28178 child, 29891 before, 29892 after, 1036 nothing; a target
//   at the top level is a child without asking) and moves the record in the
//   stored tree and in the rows. The tree's default drop hook calls it.
// - FillsCarpeta(folder, withSubfolders): active children (breadth first);
//   a RegPare cycle is followed once and reported once.
// - IconaDeBlob(bytes): the icon of a blob (QImageReader, allocation
//   limit); a blob that is short or does not decode gives the empty icon.
//   CarregarIconesLlista(list): the value list's icons by value id.

#include "browser/Arbre.h"

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QList>

class TConnexioBD;

// What the user is told when a record dropped could not be moved in the
// stored tree.
inline constexpr int LiteralMovimentNoDesat = 700421;

// Answers of the drop question.
enum class RespostaDeixar { Fill = 1, Abans = 2, Despres = 3, Res = 4 };

// The question (a top-level target: Fill without asking).
RespostaDeixar PreguntarDeixar(TArbreLlista& arbre, TFila desti);
// Moves the dragged record as answered; false when nothing changed (refused
// or failed: the stored tree and the rows as they were; a failure is told)
// or when its COMMIT got no reply (the rows stay until the records written
// are read back).
bool MoureFilaArbre(TArbreLlista& arbre, TFila arrossegada, TFila desti, RespostaDeixar resposta,
                    TConnexioBD* connexio = nullptr);
// The drop: question, then the move; nothing while a change whose COMMIT
// got no reply waits to be read back, or was read back just now.
bool DeixarFila(TArbreLlista& arbre, TFila arrossegada, TFila desti);

// The active children of a folder (RegPare), breadth first with subfolders.
QList<int> FillsCarpeta(int carpeta, bool subcarpetes, TConnexioBD* connexio = nullptr);

// The largest image a value-list icon may take (bytes).
inline constexpr int LimitAssignacioIcona = 8;  // MiB
QIcon IconaDeBlob(const QByteArray& dades);
// Rows of "lid" of the list with an icon blob over 100 bytes: (LidId -> icon,
// literal LidLit or LidNom). False when the read failed (nothing loaded).
bool CarregarIconesLlista(int llista, QHash<int, TIconaValor>& icones, TConnexioBD* connexio = nullptr);
