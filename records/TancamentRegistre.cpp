/*
 * Decides who may toggle a record's closed flag, what the icon shows, and writes the flag to the
 * database. Throughout, only the value 1 means closed; anything else counts as 0, open. The write
 * runs in a transaction, and its outcome decides whether the cache is touched.
 */
#include "records/TancamentRegistre.h"

#include "common/Consulta.h"
#include "data/Context.h"
#include "data/RegistreReg.h"

// A titular of 0 lets every session change the flag.
bool PotCanviarTancament(int titular, int sessio) { return titular == 0 || titular == sessio; }

int AlternarTancament(int tancat) { return tancat == 1 ? 0 : 1; }

TIconaTancament IconaTancament(const QString& lletraModul, int mode, int tancat) {
    TIconaTancament r;
    r.flag = tancat == 1 ? 1 : 0;
    r.tancat = r.flag == 1;
    r.pista = r.tancat ? 71906 : 71907;
    r.teIcona = lletraModul == QLatin1String("A") || lletraModul == QLatin1String("L");
    // Letter "A" in mode 2 has an icon, but it is not visible.
    r.visible = r.teIcona && mode == 0;
    return r;
}

EscripturaTancament DesarTancament(int registre, int tancat, TLlistaReg* cache, TConnexioBD* connexio,
                                   TRelectura relectura) {
    if (registre <= 0) return EscripturaTancament::Cap;
    const int flag = tancat == 1 ? 1 : 0;
    // A cached flag that already matches saves the transaction; without a cache the write goes
    // ahead.
    if (cache && cache->ValorCamp(registre, QStringLiteral("RegTan")) == flag) return EscripturaTancament::Cap;
    TConnexioBD* c = connexioDe(connexio);
    const TResultatCanvi resultat = ferTransaccio(
        c, false,
        [&] {
            TConsulta q(c);
            q.Param.Tipus = QLatin1Char('U');
            q.Param.Taules << QStringLiteral("reg");
            q.Param.Sets << QStringLiteral("RegTan=:_RegTan");
            q.Param.Condicions << QStringLiteral("RegId=:_RegId");
            q.AfegirParametre(QStringLiteral("_RegTan"), QString::number(flag), QLatin1Char('I'));
            q.AfegirParametre(QStringLiteral("_RegId"), QString::number(registre), QLatin1Char('I'));
            return q.Executar();
        },
        {}, relectura);
    switch (resultat) {
    case TResultatCanvi::Desat:
        // The cache is touched only after a confirmed save; an uncertain outcome leaves it as it
        // was.
        if (cache) cache->Registre(registre, true);
        return EscripturaTancament::Escrit;
    case TResultatCanvi::NoDesat:
        return EscripturaTancament::Error;
    case TResultatCanvi::Incert:
        return EscripturaTancament::Incert;
    }
    return EscripturaTancament::Error;
}
