#pragma once
// Colours as the database stores them: Windows colour numbers 0x00BBGGRR,
// with the system colours as 0x80000000 + index (read from the palette of
// the application), and the names that the standard colour box lists. Also
// the colour arithmetic of the roster views and the view colour of controls
// that are shown but not editable.

#include <QColor>
#include <QList>
#include <QString>

using TColor = qint32;

namespace Colors {
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
// System colours: 0x80000000 + the system colour index.
inline constexpr TColor SistemaBase = TColor(0x80000000u);
inline constexpr TColor clScrollBar = SistemaBase + 0;
inline constexpr TColor clBackground = SistemaBase + 1;
inline constexpr TColor clActiveCaption = SistemaBase + 2;
inline constexpr TColor clInactiveCaption = SistemaBase + 3;
inline constexpr TColor clMenu = SistemaBase + 4;
inline constexpr TColor clWindow = SistemaBase + 5;
inline constexpr TColor clWindowFrame = SistemaBase + 6;
inline constexpr TColor clMenuText = SistemaBase + 7;
inline constexpr TColor clWindowText = SistemaBase + 8;
inline constexpr TColor clCaptionText = SistemaBase + 9;
inline constexpr TColor clActiveBorder = SistemaBase + 10;
inline constexpr TColor clInactiveBorder = SistemaBase + 11;
inline constexpr TColor clAppWorkSpace = SistemaBase + 12;
inline constexpr TColor clHighlight = SistemaBase + 13;
inline constexpr TColor clHighlightText = SistemaBase + 14;
inline constexpr TColor clBtnFace = SistemaBase + 15;
inline constexpr TColor clBtnShadow = SistemaBase + 16;
inline constexpr TColor clGrayText = SistemaBase + 17;
inline constexpr TColor clBtnText = SistemaBase + 18;
inline constexpr TColor clInactiveCaptionText = SistemaBase + 19;
inline constexpr TColor clBtnHighlight = SistemaBase + 20;
inline constexpr TColor cl3DDkShadow = SistemaBase + 21;
inline constexpr TColor cl3DLight = SistemaBase + 22;
inline constexpr TColor clInfoText = SistemaBase + 23;
inline constexpr TColor clInfoBk = SistemaBase + 24;
inline constexpr TColor clHotLight = SistemaBase + 26;
inline constexpr TColor clGradientActiveCaption = SistemaBase + 27;
inline constexpr TColor clGradientInactiveCaption = SistemaBase + 28;
inline constexpr TColor clMenuHighlight = SistemaBase + 29;
inline constexpr TColor clMenuBar = SistemaBase + 30;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
}  // namespace Colors

// A name of the standard colour box with its number.
struct TNomColor {
    QString nom;
    TColor color;
};

// The standard colour box's names in its order: the sixteen standard
// colours, the four extended ones, then the system colours.
const QList<TNomColor>& NomsColors();
// The number of a colour name (without case); false when the name is not in
// the list (and *color untouched).
bool ColorPerNom(const QString& nom, TColor* color);
// The name of a number; "" when it has none.
QString NomColor(TColor color);

// A plain red-green-blue value 0x00BBGGRR: system colours become their
// current value (from the application's palette).
TColor ColorRGB(TColor color);
// The QColor of a colour number (system colours through the palette).
QColor aQColor(TColor color);
// The colour number 0x00BBGGRR of a QColor.
TColor deQColor(const QColor& color);

// Each channel raised by n, capped at 255.
TColor AclarirColor(TColor color, int n);
// Each channel lowered by n, floored at 0.
TColor EnfosquirColor(TColor color, int n);

// The colour of controls in view mode: the settings' "COLOR_FONS" of group
// -10 when it names a colour of the colour box, else clInfoBk.
TColor ColorVista();
// The same from a setting's text.
TColor ColorVistaDeNom(const QString& nom);
