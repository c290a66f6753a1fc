/*
 * Sizes a combo's drop-down list: a requested width that covers the combo is taken as it is, and
 * otherwise the items are measured and the result is set on the combo and returned. A null combo
 * gives 0.
 */
#include "controls/AmpleCombo.h"

#include "controls/Combos.h"
#include "data/ComboElem.h"

#include <QFontMetrics>
#include <QStyle>

int ajustarAmpleCombo(TComboBox* combo, bool ambElements, int ample) {
    if (!combo) return 0;
    if (ample >= combo->width()) {
        combo->setAmpleDesplegat(ample);
        return ample;
    }
    QFont font = combo->font();
    font.setWeight(QFont::Normal);
    const QFontMetrics fm(font);
    int ampleAlt = 0;
    int ampleNom = 0;
    QString darreraLletra;
    // An item past the cap is not measured, so a wider one further down does not widen the list.
    const int n = std::min(combo->count(), 301);
    for (int i = 0; i < n; ++i) {
        const QVariant o = combo->objecte(i);
        if (ambElements && o.metaType() == QMetaType::fromType<TComboElem>()) {
            const TComboElem e = o.value<TComboElem>();
            ampleAlt = std::max(ampleAlt, fm.horizontalAdvance(e.alternatiu));
            ampleNom = std::max(ampleNom, fm.horizontalAdvance(e.nom));
            darreraLletra = e.lletra;
        } else {
            ampleNom = std::max(ampleNom, fm.horizontalAdvance(combo->itemText(i)));
        }
    }
    const int barra = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    const int resultat = ampleAlt + 8 + ampleNom + barra + 8;
    // The letter comes from the last record measured, so the list is taken to hold one kind. The
    // division keeps the thousands: a Tag of 7012 with a code width of 40 becomes 7000 + 48 =
    // 7048.
    if (ambElements && (darreraLletra == QLatin1String("A") || darreraLletra == QLatin1String("S") ||
                        darreraLletra == QLatin1String("C")))
        combo->Tag = (combo->Tag / 1000) * 1000 + ampleAlt + 8;
    combo->setAmpleDesplegat(resultat);
    return resultat;
}
