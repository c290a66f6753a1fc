#pragma once
// The address page: the main page of a place (module 3014) and the address
// page of the records that keep an address row in "detloc" under their own
// id, such as persons (module 3002). A street address, or a free-text one for
// places outside the municipality, with town, postal code, province, region
// and country; a phone list kept as one text (see TTelsEdit); e-mail, web and
// a short description. The reference copy fills what is still empty from the
// latest other active place of the same street.

#include "records/Reg.h"

#include <QUrl>
#include <functional>
#include <optional>

class QComboBox;
class TTelsEdit;

class TRegLloc01 : public TReg {
    Q_OBJECT
public:
    explicit TRegLloc01(QWidget* pare = nullptr);
    QString NomClasse() const override { return QStringLiteral("TRegLloc01"); }

    void FormCreate();

    void CarregarRegistre() override;
    void ActualitzarEstat() override;
    void AjustarBotonsHoste() override;
    bool DesarRegistre() override;
    bool ComprovarDades(int& indexCamp, QString& missatge) override;
    void LlegirValors() override;
    void CanvisPropis() override;
    void AplicarValorsInicials() override;
    void AplicarValorsDefecte() override;
    void ActivarPagina() override;
    bool ControlKeyDown(QWidget* control, QKeyEvent* tecla) override;
    // The phone list text, which leaving the phone combo moves, goes back
    // with an undo (the combo shows it again).
    void EstatPropi(QMap<QString, QString>& estat) override;
    void PosarEstatPropi(const QString& clau, const QString& valor) override;

    void CheckAdrMunClick();
    // Leaving a street combo (new or change mode): a chosen street that
    // carries a kind code selects that kind and locks the kind combo;
    // otherwise the kind combo is editable again with its choice.
    void ComboAdrNomExit(QWidget* emissor);
    // Province and county combos (new or change mode): the choice as hint.
    void ComboAdrProvChange(QWidget* emissor);
    void ComboTelsExit();
    void BotoTelsClick();
    void BotoCelClick();
    void BotoWebClick();
    void BotoRefClick();

    // The phone list text the page holds.
    QString TextTelefons() const { return telefons_; }

    // What the module of the page's record changes on the page: one row per
    // module named, one for every other module.
    struct TReglesModul {
        int modul = 0;
        int literal = 90040;             // tab caption; 0 keeps the caption
        bool adrecaLliure = false;       // new records take the free-text address (mode hidden)
        bool senseModeFila = false;      // LocAdrMun not read; a missing row keeps the controls
        bool senseCruilla = false;       // the crossing panel never shows
        bool carrerODescripcio = false;  // a street or a description is required
        bool senseNouCercarCopiar = false;  // the card's New, Search and Copy hidden
        bool fillSegueixPare = false;    // as a child element, follows its parent into New / Change
        bool copiaSenseId = false;       // with the initial "ComboTscPrg=ALT#P": a copy without id
    };
    static TReglesModul ReglesModul(int modul);
    // The tab caption literal of a module and the record definition's link
    // key; 0 keeps the caption.
    static int LiteralPestanya(int modul, int clauVincle);
    // Modules whose new records use the free-text address.
    static bool ModulAdrecaLliure(int modul);
    // What a child element's page does when shown, by its parent's mode and
    // its own: 1 the card's New, 2 the card's Change, 0 nothing.
    static int AccioFillSegonsPare(int modePare, int modePagina);
    // The address of a mail ("mailto", the address as path) or of a web page
    // (http or https; without a scheme, http). An invalid address when the
    // text is empty or names another scheme.
    static QUrl UrlCorreu(const QString& adreca);
    static QUrl UrlWeb(const QString& adreca);
    // How addresses are opened (the desktop's handler); tests replace it.
    static std::function<bool(const QUrl&)> ObrirAdreca;
    // How the phone list dialog runs (modal); tests replace it.
    static std::function<int(TTelsEdit&)> ExecutarDialegTelefons;

private:
    int modul() const;
    TReglesModul regles() const { return ReglesModul(modul()); }
    // The initial value of a control (from the record definition), if any.
    std::optional<QString> valorInicial(const QString& control) const;
    // The kind combo of a street combo, locked or editable again.
    void bloquejarTipus(QComboBox* tipus, bool bloquejat);
    bool foraMunicipi() const;
    void omplirAdreca(class TResultat* r);
    void seleccionarCarrer(QComboBox* combo, const QString& nom, const QString& tipus);
    void buidarCarrer();
    void mostrarCruilla();

    QString telefons_;
    bool nomesDigits_ = false;
};
