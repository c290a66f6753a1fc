#pragma once
// A link criterion of a search panel: a check-list edit whose records the
// user picks with a button, and maybe a combo that asks for results linked
// to any ("@O") or to all ("@I") of the chosen records.
//
// During the fill the criterion collects, per record of the list, the ids
// of the records linked to it (the result column of each of its rows); after
// the fill, in mode "@I", the records not linked to every chosen record are
// removed from the list. The lists are kept by record id, so a list whose
// items were reordered, merged or refreshed is still judged by each record's
// own links.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class TEnllasMultiple {
public:
    TEnllasMultiple() = default;
    TEnllasMultiple(const TEnllasMultiple&) = delete;
    TEnllasMultiple& operator=(const TEnllasMultiple&) = delete;

    // CmpCtr of the check-list's definition.
    QString NomControl;
    QPointer<QWidget> Control;
    QPointer<QWidget> Boto;
    // The link mode combo; null when there is none.
    QPointer<QWidget> ComboMode;
    // The result column holding, in each row, one id linked to the row's record.
    QString ColumnaResultat;
    // The button's chosen ids, copied at the start of every search.
    QList<int> IdsTriats;
    // The button held at least one chosen id at the start of the search.
    bool Actiu = false;

    // Forgets every record's list.
    void Buidar();
    // The next row read starts a new list for its record.
    void NovaLlista() { nova_ = true; }
    // A row of a record read: its list is there from then on, and takes the
    // linked id when the row has one.
    void LlegirFila(int registre, const QVariant& enllasat);
    // The linked ids of a record, in row order; nullptr when the fill read none of its rows.
    const QList<int>* Llista(int registre) const;
    // True when the record is linked to every chosen id.
    bool EnllasatATots(int registre) const;
    int NombreLlistes() const { return int(perRegistre_.size()); }

private:
    QHash<int, QList<int>> perRegistre_;
    int actual_ = 0;
    bool nova_ = true;
};
