#pragma once
// An MDI child that its frame cannot close (it closes with the main window):
// its close buttons are shown disabled, the one of its title bar and the one
// the main window's menu bar carries while the child is maximized, and the
// Close command of its system menu is greyed. Clicking the greyed button
// still asks the child, which refuses.

class QMdiSubWindow;

void MostrarTancarInactiu(QMdiSubWindow* sub);
