/*
 * Finds the open card of a record and creates a record from typed text, working through the card
 * registry, literals and question box of the installed context. Creation checks the text first,
 * then asks, then opens a modal card with one preset line; a step that fails or is declined ends
 * it with 0.
 */
#include "data/FitxesObertes.h"

#include "data/ArbreRegistres.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/LlistaXfi.h"
#include "data/Literals.h"

namespace {
// A text with line breaks cannot become a record's initial value.
constexpr int LitTextAmbSalts = 700357;
}  // namespace

TFitxesObertes::~TFitxesObertes() = default;

int BuscarFitxaOberta(int registre, bool portarDavant, QChar lletraModul, bool seguirVersions, int modul) {
    TFitxesObertes* fitxes = marc().fitxesObertes;
    if (!fitxes || (registre == 0 && lletraModul != QLatin1Char('F'))) return -1;
    marc().Ocupat(1);
    // Resolved before the search, so the id of an older version finds the card that shows the one
    // in force.
    if (seguirVersions && registre != 0) registre = RegistreVigent(registre, modul);
    int trobada = -1;
    for (int i = 0; i < fitxes->count() && trobada < 0; ++i) {
        if (registre != 0 ? fitxes->RegistreFitxa(i) == registre
                          : fitxes->RegistreFitxa(i) == 0 && fitxes->ModulFitxa(i) == modul)
            trobada = i;
    }
    if (trobada >= 0 && portarDavant) fitxes->PortarDavant(trobada);
    // Pairs with Ocupat(1) above, so a return added between the two would leave the busy count
    // raised.
    marc().Ocupat(-1);
    return trobada;
}

std::optional<QString> LiniaValorInicial(const QString& control, const QString& valor) {
    // With no "=" in the control, the first "=" of the line ends its name: "Nom" with "a=b" gives
    // "Nom=a=b".
    if (control.trimmed().isEmpty() || control.contains(QLatin1Char('=')) || valor.contains(QLatin1Char('\n')) ||
        valor.contains(QLatin1Char('\r')) || control.contains(QLatin1Char('\n')) || control.contains(QLatin1Char('\r')))
        return std::nullopt;
    return control + QLatin1Char('=') + valor;
}

int ModulDesDeVincle(int tipus, QChar direccio) {
    const TLlistaXfi* xfi = marc().llistaXfi.get();
    if (!xfi) return 0;
    return xfi->ValorEnter(tipus, direccio == QLatin1Char('R') ? QStringLiteral("XfiOst") : QStringLiteral("XfiDst"));
}

int NouRegistreDesDeText(int modul, const QString& control, const QString& text, int pregunta1, int pregunta2,
                         QObject* propietari) {
    const QString t = text.trimmed();
    if (t.isEmpty() || control.trimmed().isEmpty() || modul <= 0) return 0;
    // Built before the question, so the user is not asked about a text that would then be refused.
    const auto linia = LiniaValorInicial(control, t);
    if (!linia) {
        marc().ui().missatge(TextLiteral(LitTextAmbSalts));
        return 0;
    }
    TFitxesObertes* fitxes = marc().fitxesObertes;
    if (!fitxes) return 0;
    QString pregunta = TextLiteral(pregunta1);
    if (pregunta2 != 0) pregunta += QLatin1Char('\n') + TextLiteral(pregunta2);
    const int boto = PreguntaBotons(TextLiteral(90249), pregunta, {TextLiteral(1034), TextLiteral(1035)});
    // Closing the box without a choice comes back as 2, the last button, and so creates nothing.
    if (boto != 1) return 0;
    return fitxes->ObrirDetallRegistre(0, modul, {*linia}, propietari);
}
