/*
 * Converts colours between their names, the TColor numbers and Qt's QColor, and derives lighter
 * and darker shades. A TColor is either a plain value with red in the low byte or a code for a
 * system colour; ColorRGB resolves the codes, and the conversion to QColor and the shading go
 * through it. The view colour is a name from the configuration, looked up in the same table that
 * serves the other name lookups.
 */
#include "controls/Colors.h"

#include "data/Context.h"
#include "data/TaulaCfg.h"

#include <QApplication>
#include <QPalette>

using namespace Colors;

// The table is built on the first call and shared afterwards. Its order matters to NomColor, which
// returns the first name whose value matches.
const QList<TNomColor>& NomsColors() {
    static const QList<TNomColor> noms = {
        {QStringLiteral("clBlack"), clBlack},
        {QStringLiteral("clMaroon"), clMaroon},
        {QStringLiteral("clGreen"), clGreen},
        {QStringLiteral("clOlive"), clOlive},
        {QStringLiteral("clNavy"), clNavy},
        {QStringLiteral("clPurple"), clPurple},
        {QStringLiteral("clTeal"), clTeal},
        {QStringLiteral("clGray"), clGray},
        {QStringLiteral("clSilver"), clSilver},
        {QStringLiteral("clRed"), clRed},
        {QStringLiteral("clLime"), clLime},
        {QStringLiteral("clYellow"), clYellow},
        {QStringLiteral("clBlue"), clBlue},
        {QStringLiteral("clFuchsia"), clFuchsia},
        {QStringLiteral("clAqua"), clAqua},
        {QStringLiteral("clWhite"), clWhite},
        {QStringLiteral("clMoneyGreen"), clMoneyGreen},
        {QStringLiteral("clSkyBlue"), clSkyBlue},
        {QStringLiteral("clCream"), clCream},
        {QStringLiteral("clMedGray"), clMedGray},
        {QStringLiteral("clActiveBorder"), clActiveBorder},
        {QStringLiteral("clActiveCaption"), clActiveCaption},
        {QStringLiteral("clAppWorkSpace"), clAppWorkSpace},
        {QStringLiteral("clBackground"), clBackground},
        {QStringLiteral("clBtnFace"), clBtnFace},
        {QStringLiteral("clBtnHighlight"), clBtnHighlight},
        {QStringLiteral("clBtnShadow"), clBtnShadow},
        {QStringLiteral("clBtnText"), clBtnText},
        {QStringLiteral("clCaptionText"), clCaptionText},
        {QStringLiteral("clDefault"), clDefault},
        {QStringLiteral("clGradientActiveCaption"), clGradientActiveCaption},
        {QStringLiteral("clGradientInactiveCaption"), clGradientInactiveCaption},
        {QStringLiteral("clGrayText"), clGrayText},
        {QStringLiteral("clHighlight"), clHighlight},
        {QStringLiteral("clHighlightText"), clHighlightText},
        {QStringLiteral("clHotLight"), clHotLight},
        {QStringLiteral("clInactiveBorder"), clInactiveBorder},
        {QStringLiteral("clInactiveCaption"), clInactiveCaption},
        {QStringLiteral("clInactiveCaptionText"), clInactiveCaptionText},
        {QStringLiteral("clInfoBk"), clInfoBk},
        {QStringLiteral("clInfoText"), clInfoText},
        {QStringLiteral("clMenu"), clMenu},
        {QStringLiteral("clMenuBar"), clMenuBar},
        {QStringLiteral("clMenuHighlight"), clMenuHighlight},
        {QStringLiteral("clMenuText"), clMenuText},
        {QStringLiteral("clNone"), clNone},
        {QStringLiteral("clScrollBar"), clScrollBar},
        {QStringLiteral("cl3DDkShadow"), cl3DDkShadow},
        {QStringLiteral("cl3DLight"), cl3DLight},
        {QStringLiteral("clWindow"), clWindow},
        {QStringLiteral("clWindowFrame"), clWindowFrame},
        {QStringLiteral("clWindowText"), clWindowText},
    };
    return noms;
}

// Spaces around the name and its case are ignored. On failure the caller's colour is left
// untouched, which ColorVistaDeNom relies on for its default; color may be null when only the
// existence of the name matters.
bool ColorPerNom(const QString& nom, TColor* color) {
    const QString n = nom.trimmed();
    for (const TNomColor& c : NomsColors())
        if (c.nom.compare(n, Qt::CaseInsensitive) == 0) {
            if (color) *color = c.color;
            return true;
        }
    return false;
}

// Compares the raw value without resolving it, so a system colour code finds its own name and not
// that of a plain colour that looks the same. A colour outside the table gives an empty string.
QString NomColor(TColor color) {
    for (const TNomColor& c : NomsColors())
        if (c.color == color) return c.nom;
    return {};
}

namespace {
// Red goes in the low byte and blue in the third: 185, 209, 234 gives 0xEAD1B9.
TColor rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

// The palette colour that stands for a system colour on this desktop.
QColor colorSistema(int index) {
    // Read on each call, so a change of the desktop palette shows the next time a colour is
    // converted.
    const QPalette p = QApplication::palette();
    // Several indexes share a palette role. 27 and 28 have fixed colours, and an index without a
    // case, such as 25, gives black.
    switch (index) {
    case 0: return p.color(QPalette::Button);
    case 1: return p.color(QPalette::Dark);
    case 2: return p.color(QPalette::Highlight);
    case 3: return p.color(QPalette::Inactive, QPalette::Highlight);
    case 4: return p.color(QPalette::Window);
    case 5: return p.color(QPalette::Base);
    case 6: return p.color(QPalette::Shadow);
    case 7: return p.color(QPalette::WindowText);
    case 8: return p.color(QPalette::Text);
    case 9: return p.color(QPalette::HighlightedText);
    case 10: return p.color(QPalette::Button);
    case 11: return p.color(QPalette::Button);
    case 12: return p.color(QPalette::Mid);
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);
    case 16: return p.color(QPalette::Mid);
    case 17: return p.color(QPalette::Disabled, QPalette::Text);
    case 18: return p.color(QPalette::ButtonText);
    case 19: return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: return p.color(QPalette::Light);
    case 21: return p.color(QPalette::Shadow);
    case 22: return p.color(QPalette::Midlight);
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    case 26: return p.color(QPalette::Link);
    case 27: return QColor(185, 209, 234);
    case 28: return QColor(215, 228, 242);
    case 29: return p.color(QPalette::Highlight);
    case 30: return p.color(QPalette::Window);
    default: return QColor(0, 0, 0);
    }
}
}  // namespace

// Gives a plain colour with the top byte at 0, so resolving a result again changes nothing.
TColor ColorRGB(TColor color) {
    const quint32 u = quint32(color);
    // A top byte of exactly 0x80 marks a system colour, with its index in the low byte: 0x80000005
    // has index 5 and gives the palette's Base. The unsigned copy keeps the sign bit out of the
    // comparison.
    if ((u & 0xFF000000u) == 0x80000000u) return deQColor(colorSistema(int(u & 0xFF)));
    if (color == clNone || color == clDefault) return clWhite;
    // Any other top byte is dropped, so 0x02C0DCC0 becomes 0x00C0DCC0.
    return TColor(u & 0x00FFFFFFu);
}

QColor aQColor(TColor color) {
    const TColor c = ColorRGB(color);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The alpha channel is not kept, so a translucent colour comes back opaque.
TColor deQColor(const QColor& color) { return rgb(color.red(), color.green(), color.blue()); }

namespace {
// Adds n to each channel of the resolved colour and holds it within 0 to 255: 250, 100, 5 with n =
// 20 gives 255, 120, 25. Channels that reach a limit lose the difference, so darkening by 20 then
// gives 235 for the first one, not 250. A system colour becomes a fixed value that no longer
// follows the palette.
TColor moureCanals(TColor color, int n) {
    const TColor c = ColorRGB(color);
    auto canal = [&](int despl) { return std::clamp(((c >> despl) & 0xFF) + n, 0, 255); };
    return rgb(canal(0), canal(8), canal(16));
}
}  // namespace

TColor AclarirColor(TColor color, int n) { return moureCanals(color, n); }
// Darkening is the same shift with the sign turned, so a negative n lightens.
TColor EnfosquirColor(TColor color, int n) { return moureCanals(color, -n); }

TColor ColorVistaDeNom(const QString& nom) {
    TColor c = clInfoBk;
    // The result is not tested because an unknown name leaves c at clInfoBk.
    ColorPerNom(nom, &c);
    return c;
}

TColor ColorVista() {
    const TTaulaCfg* cfg = marc().taulaCfg.get();
    // Without a configuration the name passed on matches no entry, so the default of
    // ColorVistaDeNom applies.
    return ColorVistaDeNom(cfg ? cfg->Valor(-10, QStringLiteral("COLOR_FONS")) : QString());
}
