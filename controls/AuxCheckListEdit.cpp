/*
 * Checks and reads the items of a check-list drop-down by the objects they carry, comparing them
 * as QVariant values.
 */
#include "controls/AuxCheckListEdit.h"

#include "controls/Combos.h"

void CLEDesmarcarTots(TCheckListEdit* edit) {
    if (!edit) return;
    for (int i = 0; i < edit->count(); ++i) edit->marcar(i, false);
}

void CLEMarcarObjectes(TCheckListEdit* edit, const QList<QVariant>* objectes) {
    // Unchecking comes before the list is tested, so a null or empty list leaves nothing checked.
    CLEDesmarcarTots(edit);
    if (!edit || !objectes || objectes->isEmpty()) return;
    for (const QVariant& o : *objectes)
        for (int i = 0; i < edit->count(); ++i)
            if (edit->objecte(i) == o) {
                edit->marcar(i, true);
                break;
            }
}

QList<QVariant> CLEObjectesMarcats(const TCheckListEdit* edit) {
    QList<QVariant> r;
    if (!edit) return r;
    for (int i = 0; i < edit->count(); ++i)
        if (edit->marcat(i)) r << edit->objecte(i);
    return r;
}
