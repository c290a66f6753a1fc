#pragma once
// The shift export page of an agent's record (module 3028): the agent's
// shifts over an inclusive day range written as an iCalendar file, or posted
// as a form to the companion phone service with the phone number that should
// receive them (the phone list of the agent's person). The days come from
// the roster model's resolution, each shift of a day an event.

#include "pages/TelsEdit.h"
#include "records/Reg.h"
#include "roster/iCalPackage.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class TButton;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TLabel;
class TPanel;
class TSpeedButton;
class TTorn;

class TReg3 : public TReg {
    Q_OBJECT
public:
    explicit TReg3(QWidget* pare = nullptr);
    QString NomClasse() const override { return QStringLiteral("TReg3"); }

    static constexpr int Modul = 3028;

    // The page's own creation steps (after the base's).
    void FormCreate();

    // ---- overridden operations ----
    void CarregarRegistre() override;
    void ActualitzarEstat() override;
    void ActivarPagina() override;
    // The card's mode locks its fields; the period, the file name and the
    // phone controls stay editable in every mode (the page changes nothing
    // of the agent).
    void AplicarModeControls() override;
    // The export page changes nothing of the agent: no editing buttons.
    void AjustarBotonsHoste() override;
    void CanvisPropis() override;
    // The phone list text, which leaving the phone combo moves, is the
    // page's own state (an undo, a read-back's carry-over): the combo shows
    // it again.
    void EstatPropi(QMap<QString, QString>& estat) override;
    void PosarEstatPropi(const QString& clau, const QString& valor) override;

    // ---- rules ----
    // The name with ".ics" added unless it already ends so (any case).
    static QString NomFitxerIcs(const QString& nom);
    // True when the typed name is a folder rather than a file: it ends with
    // a separator or names an existing folder (also once ".ics" is added).
    static bool NomEsCarpeta(const QString& nom);

    // The events of the agent's days over the period, both ends included;
    // none (the refusing message shown) when the dates are refused.
    std::optional<QList<riCalItem>> DiesExportacio();

    // ---- the post to the companion phone service ----
    // Settings of group 3028: the service's address, the app's store page
    // and the wait for an answer (seconds).
    static constexpr const char* ClauServei = "ENVIAMENT";
    static constexpr const char* ClauBotiga = "BOTIGA";
    static constexpr const char* ClauEspera = "ESPERA";
    static constexpr int EsperaDefecte = 15;
    static constexpr const char* CamiServei = "/pralvek/morvalitren/ins/w2a.php";
    // The endpoint of a service address: http or https with a host, no query
    // or fragment; its path followed by the service path. Invalid otherwise.
    static QUrl AdrecaServei(const QString& adreca);
    // The wait of a setting text: whole seconds from 1 to 600, else the default.
    static int SegonsEspera(const QString& text);
    // The form fields in order: "num" (days with a shift), "dat" (each shift
    // of those days as yyyy-MM-dd*id, joined by "#"), "tor" (each distinct
    // shift once, in order of first appearance: id*name*abbreviation*RRGGBB,
    // joined by "#"), "tlf" (the number).
    // A text of the post with the service's separators ("*" between the
    // parts of an entry, "#" between entries) turned into their full-width
    // look-alikes, so that a name never splits an entry.
    static QString TextEnviament(const QString& text);
    static QList<QPair<QString, QString>> CampsEnviament(int primer, const TDiesTorns& dies,
                                                         const std::function<const TTorn*(int)>& torn,
                                                         const QString& telefon);
    // The form body: name=value pairs joined by "&", each value UTF-8
    // percent-encoded (every octet but letters, digits and "-._~").
    static QByteArray CosFormulari(const QList<QPair<QString, QString>>& camps);
    // Posts the body and waits in an event loop up to the given time. True
    // on an answer with status 2xx; otherwise false with the reason: the
    // status, or the failure's kind in the program's language (never the
    // address's user info).
    static bool EnviarFormulari(const QUrl& adreca, const QByteArray& cos, int milisegons, QString* motiu);
    // The literal that names a request's failure (a QNetworkReply error
    // code) in the user's language, 0 for no error; and its text (a failure
    // without a literal of its own adds the code).
    static int LiteralErrorXarxa(int error);
    static QString TextErrorXarxa(int error);

    // ---- handlers ----
    void DataIniChange();
    void DataIniExit();
    void BotoDirClick();
    // Writes the file; false when nothing was written.
    bool Button2Click();
    // Sends the period's shifts to the phone; false when nothing was sent
    // or the service failed (the message shown).
    bool Button1Click();
    void GPBtnClick();
    void BotoTelsClick();
    void ComboTelsExit();

    // The phone list text the page holds and the agent's person (0 none).
    QString TextTelefons() const { return telefons_; }
    int Persona() const { return persona_; }

    // The save dialog: the chosen name, empty when cancelled (replaceable).
    std::function<QString()> TriarFitxer;
    // The export instant (replaceable; one read per export).
    std::function<QDateTime()> Rellotge;
    // How web pages open (the desktop's handler; replaceable).
    std::function<bool(const QUrl&)> ObrirAdreca;
    // How the phone list dialog runs (modal); tests replace it.
    static std::function<int(TTelsEdit&)> ExecutarDialegTelefons;

    TPanel *PanelDies = nullptr, *Panel2 = nullptr, *Panel1 = nullptr;
    TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *EtiqDataIni = nullptr, *EtiqDataFin = nullptr,
           *EtiqLocal = nullptr, *EtiqAdrTel = nullptr;
    TDateTimePicker *DataIni = nullptr, *DataFin = nullptr;
    TEdit* EditLocal = nullptr;
    TSpeedButton *BotoDir = nullptr, *BotoTels = nullptr, *GPBtn = nullptr;
    TButton *Button1 = nullptr, *Button2 = nullptr;
    TComboBox* ComboTels = nullptr;

private:
    int idAgent() const;
    void activarControlsPropis();
    void mostrarDates();
    QUrl paginaBotiga() const;
    // The agent's person and the phones stored in its address row (none
    // without an agent); nothing when they cannot be read.
    std::optional<TTelsEdit::TelefonsAgent> telefonsDesats() const;
    // The page shows the phones read (nothing: those it holds).
    void mostrarTelefons(const std::optional<TTelsEdit::TelefonsAgent>& desats);
    // The phone list text written to the person's address row: not stored,
    // the user is told; should its COMMIT get no reply, the phones are read
    // back and shown once the connection is open again, with the phone list
    // as the user changed it since (still to be saved).
    void desarTelefons();

    QString telefons_;
    int persona_ = 0;
    bool enviant_ = false;
};
