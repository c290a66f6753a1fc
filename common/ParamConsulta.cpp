/*
 * Resets the lists through one array of pointers, so a list added to the struct must join it.
 */
#include "common/ParamConsulta.h"

void TParamConsulta::Netejar() {
    Tipus = QLatin1Char('S');
    for (QStringList* l :
         {&Camps, &Taules, &Alies, &CampsUnio, &Unions, &Condicions, &Sets, &Ordre, &Valors, &Grup, &Having})
        l->clear();
    Connectors.clear();
    Direccions.clear();
    Limit = 0;
    TextInicial.clear();
    TextFinal.clear();
}
