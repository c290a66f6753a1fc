#pragma once
// The search panel of the agents list: code, unit, user and person-name
// criteria, active and inactive check boxes. The statement adds the agent's
// row and the person it is linked to; each item shows the agent's code, the
// person, the shift of today, the state and the record's number and
// creation.

#include "browser/PanelForm0.h"

#include <QHash>
#include <memory>

namespace Ui {
class RecercaAgents;
}
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TComboBox;
class TAdvTreeComboBox;
class TPanel;
class TDelegatColorCella;

class TRecercaAgents : public TPanelForm0 {
    Q_OBJECT
public:
    explicit TRecercaAgents(TRegistre* finestra, QWidget* pare = nullptr);
    ~TRecercaAgents() override;

    void FormCreate() override;
    void OmplirColumnesItem(const TResultat& fila) override;
    void LlegirValorsFila(const TResultat& fila) override;
    void NetejarValorsFila() override;
    void PrepararConsulta() override;
    void InicialitzarCriteris() override;
    QStringList RegistrarColumnes() override;
    void NetejarCriteris() override { TPanelForm0::NetejarCriteris(); }
    void PrepararEnllassos() override { TPanelForm0::PrepararEnllassos(); }
    void CarregarEnllassos() override { TPanelForm0::CarregarEnllassos(); }

protected:
    // Outside the MDI list (or with the module disabled) the sections from
    // the fifth on stay hidden, whatever a saved layout shows.
    void ColumnesAplicades() override;

public:

    // Whether the agent counts as inactive today: inactive flag set and the
    // inactivity date not ahead of today (date parts only).
    static bool Inactiu(int ageIna, TDateTime ageDin, TDateTime avui);
    // The state text: literal 29025 (active), or 29026 (inactive) / 29025
    // (inactivity still ahead) with the date in brackets.
    static QString TextEstat(int ageIna, TDateTime ageDin, TDateTime avui);
    // The user chosen for the user criterion: above 0 its code shows
    // read-only; otherwise the edit is emptied and editable again.
    void MostrarUsuari(int usuari);
    // Index of the TorNom column among the item texts (-1: none).
    int ColumnaTorn() const { return columnaTorn_; }
    // The shift of today of an agent (0: none), from the roster model; one
    // computation per agent and search.
    int TornAvui(int agent);
    // The colours of today's shifts by agent, painted on the TorNom cells.
    const TDelegatColorCella* ColorsTorn() const { return colors_; }

    QLabel *EtiqCodi = nullptr, *EtiqCar = nullptr, *EtiqUni = nullptr, *EtiqUsu = nullptr, *EtiqNomP = nullptr;
    QLineEdit *EditCodi = nullptr, *EditUsr = nullptr, *EditNomP = nullptr;
    TComboBox* ComboCarrecs = nullptr;
    TAdvTreeComboBox* ComboOrg = nullptr;
    TPanel *PanelUnitat = nullptr, *PanelUsuari = nullptr, *PanelNom = nullptr;
    QPushButton* BotoUsr = nullptr;
    QCheckBox *CBAct = nullptr, *CBInact = nullptr;

private:
    void BotoUsrClick();
    std::unique_ptr<Ui::RecercaAgents> ui_;
    QString persona_;
    int columnaTorn_ = -1;
    TDateTime avui_ = 0;
    QHash<int, int> tornsAvui_;
    TDelegatColorCella* colors_ = nullptr;
    int seccioPintada_ = -1;
    bool limitarColumnes_ = false;
};
