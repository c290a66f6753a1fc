/*
 * Plain calculations on displacements, rotation days and typed text. Values in units become days
 * through DiesUnitat before they are compared with the rotation's length, and results depend on
 * the arguments alone.
 */
#include "views/LogicaAssig.h"

#include "common/TextNumeros.h"
#include "controls/DesplacamentAssig.h"

#include <cstdlib>

namespace logica_assig {

int LimitDesplacament(int llargada, bool setmanes) { return LimitDesplacamentUnitat(llargada - 1, setmanes); }

int DesplacamentDies(int valor, bool setmanes, int llargada) {
    const int dies = valor * DiesUnitat(setmanes);
    // For a length of 14, 1 week gives 7 days, but 2 weeks give 14, a full turn, and so 0.
    return std::abs(dies) >= llargada ? 0 : dies;
}

int DesplacamentFila(int valor, bool unitatConeguda, bool setmanes, int llargada, int general) {
    const int dies = valor * DiesUnitat(setmanes);
    if (unitatConeguda && std::abs(dies) <= llargada - 1) return dies;
    return general;
}

int DiaInicialRotacio(int llargada, int desplacament, bool ambReferencia, int diesReferencia) {
    if (llargada <= 0) return 0;
    // With length 7, displacement 2 gives 5 and -2 gives 2. A reference 10 days away turns that 5
    // into 15, and 15 modulo 7 is 1.
    int s = desplacament == 0 ? 0 : desplacament > 0 ? llargada - desplacament : -desplacament;
    if (ambReferencia) s = diesReferencia + s;
    s %= llargada;
    // The remainder keeps the sign in C++: -3 stays -3 and becomes 4 here.
    if (s < 0) s += llargada;
    return s;
}

bool AmbDataAplicacio(const QString& codi, bool marcada, bool ambCalendari, TDateTime aplicacio, TDateTime inici,
                      bool ambFi, TDateTime fi) {
    if (codi != QLatin1String("CTO") && codi != QLatin1String("CIN")) return false;
    if (!marcada || ambCalendari) return false;
    if (!(qint64(aplicacio) > qint64(inici))) return false;
    return !ambFi || qint64(aplicacio) <= qint64(fi);
}

QString CorregirDesplacament(const QString& text, int limit) {
    bool ok = false;
    const int n = EnterEscrit(text, &ok);
    // Text that does not read as a whole number also ends as "0".
    if (!ok || std::abs(n) > limit) return QStringLiteral("0");
    return MenysComuns(text).trimmed();
}

bool TeclaDesplacament(QChar c) {
    return c.isDigit() || EsSigneMenys(c) || c == QChar(8) || c == QChar(13);
}

QString TextEnganxatDesplacament(const QString& text) {
    QString r;
    for (const QChar c : text) {
        if (EsSigneMenys(c)) r += u'-';
        else if (c.isDigit()) r += c;
    }
    return r;
}

}  // namespace logica_assig
