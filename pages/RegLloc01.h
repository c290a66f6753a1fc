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
    bool ControlKeyDown(QWidget* control, QKeyEvent* tecla) override;

    void CheckAdrMunClick();
    void ComboTelsExit();
    void BotoTelsClick();
    void BotoCelClick();
    void BotoWebClick();
    void BotoRefClick();

    // The phone list text the page holds.
    QString TextTelefons() const { return telefons_; }

    // The tab caption literal of a module and the record definition's link
    // key; 0 keeps the caption.
    static int LiteralPestanya(int modul, int clauVincle);
    // Modules whose new records use the free-text address.
    static bool ModulAdrecaLliure(int modul);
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
    bool foraMunicipi() const;
    void omplirAdreca(class TResultat* r);
    void seleccionarCarrer(QComboBox* combo, const QString& nom, const QString& tipus);
    void buidarCarrer();
    void mostrarCruilla();

    QString telefons_;
    bool nomesDigits_ = false;
};
