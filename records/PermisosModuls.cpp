/*
 * Decides whether a module is enabled in the installed context and hides the parent containers of
 * controls whose modules are not, handing back the containers it hid.
 */
#include "records/PermisosModuls.h"

#include "data/Context.h"
#include "data/MemoriaMetadades.h"

#include <QWidget>

bool ModulPermesPagina(int modul) {
    if (modul == 0) return true;
    // Without loaded metadata a module other than 0 counts as not enabled, so its controls are
    // hidden.
    const TMemoriaMetadades* m = marc().memoria.get();
    return m && m->modulsHabilitats.contains(modul);
}

QList<QWidget*> AmagarControlsNoPermesos(const QList<QWidget*>& components, const QList<TControlModul>& controls) {
    QList<QWidget*> amagats;
    for (const TControlModul& c : controls) {
        if (c.modul == 0 || c.control.isEmpty() || ModulPermesPagina(c.modul)) continue;
        QWidget* trobat = nullptr;
        for (QWidget* w : components)
            if (w && w->objectName() == c.control) {
                trobat = w;
                break;
            }
        QWidget* pare = trobat ? trobat->parentWidget() : nullptr;
        if (!pare) continue;
        const QString nom = pare->objectName();
        if (nom == QLatin1String("PanelCentreDalt") || nom == QLatin1String("PanelCentreClient")) continue;
        pare->hide();
        // Two controls may share a container, which is answered once.
        if (!amagats.contains(pare)) amagats << pare;
    }
    return amagats;
}
