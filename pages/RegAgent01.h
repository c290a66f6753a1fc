#pragma once
// The main page of an agent's record (module 3028): code, order number,
// inactive flag and date, the person behind the agent (a module 3002
// record) and the program user linked to it. An empty code is made from the
// person's name at validation; after a committed save the agent is read
// again into the roster model.

#include "records/Reg.h"

#include <QChar>
#include <QString>
#include <QStringList>

class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TLabel;
class TPanel;
class TSpeedButton;
class TSpinEdit;

class TRegAgent01 : public TReg {
    Q_OBJECT
public:
    explicit TRegAgent01(QWidget* pare = nullptr);
    QString NomClasse() const override { return QStringLiteral("TRegAgent01"); }

    static constexpr int Modul = 3028;
    static constexpr int ModulPersones = 3002;
    static constexpr int ModulQuadrantAgent = 3219;
    static constexpr int VinclePersona = 3029;
    static constexpr int VincleUsuari = 3529;
    static constexpr int VincleGraella = 3523;
    static constexpr int LongitudCodi = 8;

    // The page's own creation steps (after the base's).
    void FormCreate();

    // ---- overridden operations ----
    QStringList DadesNouVincle(int clau) override;
    void CarregarRegistre() override;
    void ActualitzarEstat() override;
    bool DesarRegistre() override;
    bool ComprovarDades(int& indexCamp, QString& missatge) override;
    // The person and the user the page holds besides their links and
    // boxes are the page's own state (an undo, a read-back's carry-over).
    void EstatPropi(QMap<QString, QString>& estat) override;
    void PosarEstatPropi(const QString& clau, const QString& valor) override;

    // ---- rules ----
    // The code made from a person's name and surname: the name's first
    // letter and the surname's first word, in capitals without accents,
    // keeping only what the code field accepts, at most 8 characters.
    static QString CodiDeNom(const QString& nom, const QString& cognoms);
    // The code of the linked person; "" with no person.
    QString CodiAutomatic() const;
    // A key typed into the code: its capital when accepted, a null
    // character when dropped (backspace and Enter pass as they are).
    static QChar TeclaCodi(QChar tecla);

    // ---- handlers ----
    void CBInactClick();
    void BotoUsrClick();
    void BotoDNIClick();
    void ComboDNIExit();
    // Shows or hides the tabs of the agent roster pages of the card.
    void MostrarPaginesGermanes();
    void AssignarPersona(int id);

    int IdUsuari = 0;
    int IdPersona = 0;

    TEdit *EditCodi = nullptr, *EditNomP = nullptr, *EditUsr = nullptr, *EditCodPer = nullptr;
    TSpinEdit* SpinAgeOrd = nullptr;
    TCheckBox* CBInact = nullptr;
    TDateTimePicker* DataIna = nullptr;
    TComboBox *ComboDNI = nullptr, *ComboSit = nullptr;
    TSpeedButton *BotoUsr = nullptr, *BotoDNI = nullptr, *BotoSit = nullptr;
    TPanel *PanelUsuari = nullptr, *PDNI = nullptr, *PanelExtra = nullptr;

private:
    // Shows the person's name; one the server cannot give now is shown
    // once it answers again.
    void posarNomPersona(int id);
    // Person and user as the page's links hold them.
    void mostrarVincles();
    // The document box shows no document (the card holds no person).
    void buidarDocument();
    bool modeEdicio() const;

    bool esperantNom_ = false;
};
