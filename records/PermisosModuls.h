#pragma once
// Controls of modules that are not enabled: a record page hides the
// container of each control that would show a link to, or a field of, a
// module the program does not have enabled.

#include <QList>
#include <QString>

class QWidget;

// The module is among the enabled modules of the installed context; module
// 0 counts as enabled.
bool ModulPermesPagina(int modul);

// A control name and the module it shows.
struct TControlModul {
    QString control;
    int modul = 0;
};

// For each entry whose module is set and not enabled, the first component
// (in the order given) named exactly as the entry (letter case counts) has
// its parent container hidden, unless that parent is "PanelCentreDalt" or
// "PanelCentreClient". Answers the containers hidden.
QList<QWidget*> AmagarControlsNoPermesos(const QList<QWidget*>& components, const QList<TControlModul>& controls);
