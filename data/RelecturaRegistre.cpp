/*
 * Decides whether a change of unknown outcome was stored by reading its record again and asking
 * desat about the row.
 */
#include "data/RelecturaRegistre.h"

#include "common/DataHora.h"
#include "data/ConsultesModuls.h"

TResultatCanvi RellegirRegistre(int registre,
                                const std::function<bool(const std::optional<TRegistreReg>& fila)>& desat,
                                const std::function<bool()>& seguir, TConnexioBD* connexio) {
    if (registre <= 0 || !desat) return TResultatCanvi::Incert;
    TLecturaFila lectura = TLecturaFila::NoHiEs;
    std::optional<TRegistreReg> fila;
    if (connexio) {
        const TRegistreReg r = TRegistreReg::CreatePerId(registre, connexio, &lectura);
        if (lectura == TLecturaFila::Trobada) fila = r;
    } else {
        fila = RegistreRecarregat(registre, &lectura);
    }
    // Only a failed read stops here; a missing row goes on, with fila empty, for desat to judge.
    if (lectura == TLecturaFila::Fallada) return TResultatCanvi::Incert;
    if (seguir ? !seguir() : !RellegirRegistres({registre})) return TResultatCanvi::Incert;
    return desat(fila) ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
}

// Formatted texts are compared because the TDateTime numbers can differ in fractions of a second.
bool MateixSegell(TDateTime a, TDateTime b) {
    return DataHoraAText(QLatin1Char('D'), a) == DataHoraAText(QLatin1Char('D'), b);
}
