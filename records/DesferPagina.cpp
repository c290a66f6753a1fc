// A record page's part in an undo within one edit (controls/DesferEdicio.h):
// what the page holds, how an item goes back, and which item an input acts
// on. The page follows while its record is being edited (new or changed),
// not in multiple modification.

#include "records/Reg.h"

#include "controls/DesferEdicio.h"
#include "data/DefElement.h"
#include "data/VinclesRelacio.h"
#include "records/CanvisPagina.h"
#include "records/RegExt.h"
#include "records/RelacionsPagina.h"

// The callbacks hold a bare this, so Desfer must not outlive the page.
void TReg::PrepararDesfer() {
    if (Desfer) return;
    TDesferEdicio::TFonts fonts;
    fonts.estat = [this] { return EstatEdicio(); };
    fonts.posar = [this](const QString& clau, const QString& valor) { PosarEstatEdicio(clau, valor); };
    fonts.objectiu = [this](QObject* objecte, QEvent*) { return ObjectiuEntrada(objecte); };
    fonts.actiu = [this] { return Element && (Element->Mode == 1 || Element->Mode == 2) && !ModeMultiple; };
    fonts.despres = [this](const QStringList& claus) { DespresDesfer(claus); };
    Desfer = new TDesferEdicio(this, std::move(fonts));
}

// The indexes are cached and gathered again only when the size of Components changes.
const QList<int>& TReg::LlistarControlsSeguits() {
    if (ComponentsSeguits == Components.size()) return ControlsSeguits;
    ControlsSeguits.clear();
    for (int i = 0; i < int(Components.size()); ++i) {
        const QWidget* w = Components.value(i);
        // Qt starts the names of its internal child widgets with qt_; they and controls nested in
        // one that has a value are skipped, so one input is not recorded under two keys.
        if (!w || w->objectName().startsWith(QLatin1String("qt_")) || DinsControlAmbValor(w, this)) continue;
        // A group of radio buttons is one field, followed through its first button.
        if (ControlDeLaTria(w) == w && EstatControl(w)) ControlsSeguits << i;
    }
    ComponentsSeguits = Components.size();
    return ControlsSeguits;
}

// Keys are positional (component 12 gives c12, the first link descriptor v0), so they hold only
// while Components and Relacions keep their order.
QMap<QString, QString> TReg::EstatEdicio() {
    QMap<QString, QString> estat;
    for (int i : LlistarControlsSeguits())
        if (const auto v = EstatControl(Components.value(i))) estat.insert(QStringLiteral("c%1").arg(i), *v);
    for (size_t i = 0; i < Relacions.size(); ++i)
        if (Relacions[i]) estat.insert(QStringLiteral("v%1").arg(i), TextRelacio(*Relacions[i]));
    EstatPropi(estat);
    return estat;
}

// A key without a number after its first letter goes to PosarEstatPropi, so a page's own keys must
// not be c or v followed by digits.
void TReg::PosarEstatEdicio(const QString& clau, const QString& valor) {
    bool ok = false;
    const int i = clau.mid(1).toInt(&ok);
    if (ok && clau.startsWith(QLatin1Char('c'))) {
        PosarEstatControl(Components.value(i), valor);
    } else if (ok && clau.startsWith(QLatin1Char('v'))) {
        if (i >= 0 && i < int(Relacions.size()) && Relacions[size_t(i)]) PosarTextRelacio(*Relacions[size_t(i)], valor);
    } else {
        PosarEstatPropi(clau, valor);
    }
}

// Climbs from the object through its parents, so an editor inside a compound control gives that
// control's key; a null string means neither a followed control nor the page was met.
QString TReg::ObjectiuEntrada(QObject* objecte) {
    const QList<int>& seguits = LlistarControlsSeguits();
    for (QObject* o = objecte; o; o = o->parent()) {
        if (o == this) return QStringLiteral("");
        if (!o->isWidgetType()) continue;
        auto* w = const_cast<QWidget*>(ControlDeLaTria(static_cast<QWidget*>(o)));
        const int i = IndexComponent(w);
        if (i >= 0 && seguits.contains(i)) return ObjectiuControl(w, QStringLiteral("c%1").arg(i));
    }
    return QString();
}

QMap<QString, QString> TReg::EstatValors() {
    QMap<QString, QString> estat = EstatEdicio();
    for (auto it = estat.begin(); it != estat.end();) {
        bool ok = false;
        const int i = it.key().mid(1).toInt(&ok);
        // Only what follows the first semicolon is compared: 1;20;30 becomes 20;30, so a
        // difference confined to the first part is no change.
        if (ok && it.key().startsWith(QLatin1Char('v'))) {
            *it = it->section(QLatin1Char(';'), 1);
        } else if (ok && it.key().startsWith(QLatin1Char('c')) && Ext) {
            const TCBas* camp = Ext->Definicio(CampDeControl(Components.value(i)));
            if (camp && ExclosDeCanvis(*camp)) {
                // erase already returns the next entry; the continue keeps the loop from advancing
                // twice.
                it = estat.erase(it);
                continue;
            }
        }
        ++it;
    }
    return estat;
}

// Until PrendreReferencia has run there is nothing to compare with, and the page counts as
// changed.
bool TReg::EstatCanviat() { return !ReferenciaPresa || EstatValors() != EstatCarregat; }

void TReg::EstatPropi(QMap<QString, QString>&) {}
void TReg::PosarEstatPropi(const QString&, const QString&) {}
QString TReg::ObjectiuControl(QWidget*, const QString& clau) { return clau; }
void TReg::DespresDesfer(const QStringList&) { ActualitzarEstat(); }

// Once the reference is taken, later calls do nothing, so edits made since do not become the
// reference.
void TReg::CompletarCarrega() {
    if (ReferenciaPresa || ModeMultiple) return;
    // Must come before PrendreReferencia, which builds ValorsCarregats from Ext.
    if (Ext) LlegirValors();
    PrendreReferencia();
}

void TReg::PrendreReferencia() {
    if (Ext) ValorsCarregats = std::make_shared<TValorsPagina>(ValorsDeModel(*Ext));
    EstatCarregat = EstatValors();
    ReferenciaPresa = true;
    // What the page shows now is the edit's starting point.
    if (Desfer) Desfer->Iniciar();
}
