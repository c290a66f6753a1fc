#pragma once
// The test record page: one designed control for each kind of control the
// binding treats apart, with field rows in PaginaProva.nuc.

#include "records/Reg.h"

class TRegProva01 : public TReg {
    Q_OBJECT
public:
    explicit TRegProva01(QWidget* pare = nullptr);
    QString NomClasse() const override { return QStringLiteral("TRegProva01"); }
};

// The test page loading its bound controls from the record's detail row and
// then showing the state of its mode, as an entity page does.
class TRegProva01Carregada : public TRegProva01 {
public:
    using TRegProva01::TRegProva01;
    void CarregarRegistre() override;
};

class QTabWidget;
struct TDefElement;

// A minimal card for tests: a page control whose sheets hold record pages.
class HostePagines {
public:
    HostePagines();
    ~HostePagines();
    QWidget* finestra() const { return finestra_.get(); }
    QTabWidget* pagines() const { return pagines_; }
    // Opens a page of the test class on a record description (owned by the page).
    TRegProva01* obrir(TDefElement* element);

private:
    std::unique_ptr<QWidget> finestra_;
    QTabWidget* pagines_;
};
