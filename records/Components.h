#pragma once
// The component order of a record page: its widgets in binding order. Each
// entry is a guarded pointer, so that a widget destroyed while the page lives
// (the line edit a combo box drops when it stops being editable, a control
// the page frees at run time) leaves nullptr in its place instead of a
// dangling pointer. Entries never move: a component index stays valid for
// the page's life. Walkers skip nullptr entries (the kit's class tests
// answer "none" for them).

#include <QList>
#include <QPointer>
#include <QWidget>

using TComponents = QList<QPointer<QWidget>>;
