#pragma once
// The list style and the workstation's preferences: the background colour
// of record pages and choosers and the two name settings (table "cfg"), the
// row colours, zebra flag, font size and last folder of this workstation
// (table "cfgext", setting -10, keyed by the host name), and the users'
// saved column layouts of the record lists. Colours are kept by their name
// in the colour box's table; an unknown name, a non-numeric size, a folder
// that no longer exists or a failed read leave the defaults and write
// nothing back.

#include "controls/Colors.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

#include "data/Transaccio.h"

class TConnexioBD;
class TTaulaCfg;

struct TPreferencies {
    static constexpr int Grup = -10;

    QString colorFons = QStringLiteral("clInfoBk");
    QString colorParell = QStringLiteral("clBtnHighlight");
    QString colorSenar = QStringLiteral("clBtnShadow");
    bool zebra = false;
    int midaFont = 0;
    int midaFontLlegida = 0;
    QString darrerCami;
    QString darrerCamiLlegit;
    bool noms3002 = false;
    bool noms3008 = false;

    TColor ColorFons() const { return color(colorFons, Colors::clInfoBk); }
    TColor ColorParell() const { return color(colorParell, Colors::clBtnHighlight); }
    TColor ColorSenar() const { return color(colorSenar, Colors::clBtnShadow); }

    // "cfg": group -10 "COLOR_FONS", groups 3002 and 3008 "NOMS".
    void LlegirColorsNavegador(const TTaulaCfg& cfg);
    // The defaults, then this workstation's rows. False when the read failed
    // (the defaults stay).
    bool CarregarPreferencies(const QString& usuari, TConnexioBD* connexio = nullptr);
    // Writes the font size and the last folder when they differ from the
    // ones read; false when a write failed.
    bool DesarPreferencies(const QString& usuari, TConnexioBD* connexio = nullptr);
    // Toggles the zebra flag and stores it at once, as one change: the flag
    // changes only when it is stored. Should its COMMIT get no reply, the
    // stored flag is read back into zebra and rellegit is told it; found not
    // stored, the user hears noDesat. The preferences' owner takes the flag
    // read back (rellegit), as it may outlive the read-back.
    TResultatCanvi CanviarZebra(const QString& usuari, TConnexioBD* connexio = nullptr,
                                std::function<void(bool zebra)> rellegit = {}, const QString& noDesat = {});
    // The stored zebra flag; nothing when it cannot be read.
    static std::optional<bool> ZebraDesada(const QString& usuari, TConnexioBD* connexio = nullptr);

private:
    static TColor color(const QString& nom, TColor perDefecte);
};

// The saved column layouts: rows of "cfgext" whose key is exactly "Cols%",
// one per list window id (CfgExtId, ascending), with the text of its first row.
QList<QPair<int, QString>> CarregarColumnes(TConnexioBD* connexio = nullptr);
