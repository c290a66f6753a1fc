#pragma once
// The initial values a new record's opener hands its pages: "control=value"
// lines (a control name may be prefixed by a page class and "."), and link
// lines whose name holds "VINC#" with the value link key + ";" + record id
// ("VINC#" + key + ";" + id without "=" is accepted too). Lines without "=",
// names of another page class, empty names and lines whose numbers are not
// valid are skipped.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

struct TValorInicial {
    QString control;
    QString valor;
};

struct TVincleInicial {
    int clau = 0;
    int registre = 0;
};

// The control values that apply to a page class (values holding "VINC#" or
// "LLOC#" are not control values).
QList<TValorInicial> ValorsControlsInicials(const QStringList& linies, const QString& classe);
// The link entries that apply to a page class.
QList<TVincleInicial> VinclesInicials(const QStringList& linies, const QString& classe);

// Puts an initial value into a control by its kind (see the table of the
// record pages); the tree combo of a field is handled by its page. A combo
// whose selection changes calls its first assigned exit, change or select
// hook. A picture is loaded only from an existing picture file.
void AplicarValorInicial(QWidget* control, const QString& valor);
