#pragma once
// The links page of a calendar's card: its included (link type 3058) and
// excluded (3057) calendars, with the column titles written into each
// block's title row and the calendar's name from the roster model. A
// calendar already linked under the other type, or one that is this
// calendar or includes or excludes it at any depth, is refused.

#include "records/RegVincles01.h"

class TRegVinclesCal01 : public TRegVincles01 {
    Q_OBJECT
public:
    using TRegVincles01::TRegVincles01;

    static constexpr int VincleInclos = 3058;
    static constexpr int VincleExclos = 3057;

    QString NomClasse() const override { return QStringLiteral("TRegVinclesCal01"); }

    void ConstruirGraella() override;
    void OmplirColumnesVincle(const DefRelacio& relacio, const DescripcioRelacio& descripcio, int idVinculat,
                              int atribut, int fila) override;
    QString RebuigVincle(int clau, int idVinculat) override;
};

TChildForm* CrearRegVinclesCal01(TFormSheet* full);
