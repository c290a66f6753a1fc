#pragma once
// The search panel of cycle assignments: the multiple assignments the
// roster model holds, in its order, narrowed by their state, module,
// rotation, the agents checked, the time criteria and the window's
// restriction list. With no agent checked an assignment without targets is
// listed too. It lists again when the roster model changed since its last
// listing.

#include "browser/PanelForm0.h"
#include "common/DataHora.h"

#include <QList>
#include <QPair>
#include <memory>

namespace Ui {
class RecercaAgentCicle;
}
class TAdvTreeComboBox;
class TCheckBox;
class TCheckListEdit;
class TComboBox;
class TDelegatColorCella;
class TGrups;
class TLabel;

// One time criterion of the text form "column=value": the column compared
// (empty: the criterion passes) and the range its date must lie in.
struct TCriteriTemps {
    QString columna;
    TDateTime des = 0;
    TDateTime fins = 0;
    bool operator==(const TCriteriTemps&) const = default;
};

class TRecercaAgentCicle : public TPanelForm0 {
    Q_OBJECT
public:
    explicit TRecercaAgentCicle(TRegistre* finestra, QWidget* pare = nullptr);
    ~TRecercaAgentCicle() override;

    void FormCreate() override;
    void InicialitzarCriteris() override;
    QStringList RegistrarColumnes() override;
    void ExecutarRecerca() override;
    void RefrescarItem(int idAntic, int idNou, QChar lletra) override;
    void ComprovarCanvis() override;

    // The criteria of a text form, pieces separated by "#": value "0" the
    // range 0 to 0, "1" the range 0 to the open end, two date-times
    // separated by "," the range between them (an unreadable one: 0, or the
    // open end); a piece without "=" after its first character, or with
    // another value, names no column.
    static QList<TCriteriTemps> LlegirCriterisTemps(const QString& text);
    // Whether an assignment's dates pass: "R.RegCre" its creation,
    // "R.RegMod" its modification, "UniCicDat" its start, "AgeCicDfi" its
    // end; any other column passes.
    static bool PassaCriteriTemps(const TCriteriTemps& criteri, TDateTime creacio, TDateTime modificacio,
                                  TDateTime inici, TDateTime fi);
    // 31/12/2099, the open end of a range and of an assignment without end.
    static TDateTime FiObertRecerca();

    TLabel *EtiqAge = nullptr, *EtiqGru = nullptr, *EtiqModul = nullptr, *EtiqCicle = nullptr;
    TCheckListEdit* CLEAgents = nullptr;
    TAdvTreeComboBox* ComboGru = nullptr;
    TComboBox *ComboModul = nullptr, *ComboCicle = nullptr;
    TCheckBox *CBAct = nullptr, *CBInact = nullptr;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void OmplirComboCicle();
    // The text form of the date grid's criteria; empty while the panel has
    // no date grid.
    QString TextCriterisTemps();

    std::unique_ptr<Ui::RecercaAgentCicle> ui_;
    // The cycle choice list: names and ids of the shift rotations.
    QList<QPair<QString, int>> cicles_;
    TDelegatColorCella* colors_ = nullptr;
    int seccioPintada_ = -1;
    // The roster model as it was at the last listing (none before the first).
    bool llistat_ = false;
    const TGrups* grupsLlistat_ = nullptr;
    quint64 revisioLlistada_ = 0;
    TDateTime canviLlistat_ = 0;
};
