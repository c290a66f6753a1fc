#pragma once
// The search panel of the persons list: name, document, sex, origin,
// situation and kind on the data page, address and birth criteria on two
// pages of their own (hidden). The statement joins the person's row and
// its address row; each item shows the person's names, document, the texts
// of its list values, birth date, address, town, province, phones and the
// record's number and creation.

#include "browser/PanelForm0.h"

#include <memory>

namespace Ui {
class RecercaPersones;
}
class QLabel;
class QLineEdit;
class TComboBox;

class TRecercaPersones : public TPanelForm0 {
    Q_OBJECT
public:
    explicit TRecercaPersones(TRegistre* finestra, QWidget* pare = nullptr);
    ~TRecercaPersones() override;

    void FormCreate() override;
    void OmplirColumnesItem(const TResultat& fila) override;
    void PrepararConsulta() override;
    void InicialitzarCriteris() override;
    QStringList RegistrarColumnes() override;
    void ExecutarRecerca() override { TPanelForm0::ExecutarRecerca(); }
    void RefrescarItem(int idAntic, int idNou, QChar lletra) override {
        TPanelForm0::RefrescarItem(idAntic, idNou, lletra);
    }

    // The value list of the in-place combo of an embedded link list, by the
    // link key (0: none of the keys that have one), and its column caption.
    static int LlistaAtribut(int clauVincle);
    static int TitolAtribut(int clauVincle);

    QWidget *FullPersona3 = nullptr, *FullPersona2 = nullptr;
    QLineEdit *EditNom = nullptr, *EditDNI = nullptr, *EditAdrNom = nullptr, *EditAdrCod = nullptr,
              *EditAdrPob = nullptr, *EditAdrTel = nullptr, *EditNaixLloc = nullptr, *EditNomPare = nullptr,
              *EditNomMare = nullptr;
    TComboBox *ComboSexe = nullptr, *ComboOrigenPer = nullptr, *ComboSitu = nullptr, *ComboHumTip = nullptr,
              *ComboAdrZona = nullptr, *ComboAdrProv = nullptr, *ComboOrigen = nullptr, *ComboNaixProv = nullptr;

private:
    std::unique_ptr<Ui::RecercaPersones> ui_;
};
