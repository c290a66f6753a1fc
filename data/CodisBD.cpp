/*
 * Keeps two pairs of sign-in codes in scrambled form, one in a file of the program's folder and
 * one in table "csy". Both go through Xifrar to be stored and Desxifrar to be read, and these
 * share combinar, driven by the number in llavor_. SetLlavorCodis must therefore have been given
 * the same text when reading as when writing. LlegirFitxerCodis keeps its two fields still
 * scrambled and the getters unscramble them on each call, so the seed that counts is the one set
 * at that moment.
 */
#include "data/CodisBD.h"

#include "common/Consulta.h"
#include "common/EntornPrograma.h"
#include "common/FitxerPrivat.h"
#include "common/RegistreErrors.h"
#include "data/Context.h"
#include "data/Transaccio.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// xorshift32 from the seed; its values are never zero (a zero state is
// replaced first), and each one scrambles one character by its low byte.
class TSequencia {
public:
    // From a zero state the shifts and XORs below would give zero again for ever, and seguent()
    // would return 1 each time.
    explicit TSequencia(quint32 llavor) : estat_(llavor ? llavor : 0x9E3779B9u) {}
    // The shifts and their order define the sequence, so changing them makes stored codes
    // unreadable. From seed 1 the state becomes 8193, stays 8193, then becomes 270369; 270369 %
    // 255 + 1 = 70, so a first character "A" (65) is stored as 65 XOR 70 = 7.
    char16_t seguent() {
        estat_ ^= estat_ << 13;
        estat_ ^= estat_ >> 17;
        estat_ ^= estat_ << 5;
        return char16_t(estat_ % 255u + 1u);
    }

private:
    quint32 estat_;
};

// XOR with the same value undoes itself and each call starts the sequence afresh, so this one
// function both scrambles and unscrambles. The character at position i depends on the i-th value,
// so a lost character would spoil those after it.
QString combinar(const QString& text, quint32 llavor) {
    TSequencia s(llavor);
    QString r(text.size(), Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i) r[i] = QChar(char16_t(text[i].unicode() ^ s.seguent()));
    return r;
}
}  // namespace

// The first matching line wins. The name is trimmed but the value is not: "LlavorCodis = abc"
// gives " abc" with its blank, which is a different seed from "abc".
QString LlavorCodisConfigurada(const QStringList& configuracio) {
    for (const QString& linia : configuracio) {
        const int igual = int(linia.indexOf(QLatin1Char('=')));
        if (igual > 0 && linia.left(igual).trimmed().compare(QLatin1String("LlavorCodis"), Qt::CaseInsensitive) == 0)
            return linia.mid(igual + 1);
    }
    return NomBasePrograma().toLower();
}

void TCodisBDComuns::SetLlavorCodis(const QString& nom) {
    // FNV-1a over the UTF-16 code units.
    quint32 h = 2166136261u;
    // Each 16-bit unit enters whole, and the product wraps at 32 bits as unsigned arithmetic does.
    // Letter case changes the result.
    for (const QChar c : nom) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    llavor_ = h;
}

// The old codes go first, so a failed read cannot leave those of an earlier one. The checks stop
// at the first that fails, and that one sets fallada_ and error_.
bool TCodisBDComuns::LlegirFitxerCodis(const QString& nomFitxer) {
    codiUsuari_.clear();
    clauUsuari_.clear();
    error_.clear();
    fallada_ = Fallada::Cap;
    const QString cami = CarpetaPrograma() + QLatin1Char('/') + nomFitxer;
    const QFileInfo info(cami);
    if (!info.exists()) {
        fallada_ = Fallada::NoHiEs;
        error_ = QStringLiteral("The sign-in code file %1 is missing.").arg(cami);
        return false;
    }
    const QFile::Permissions altres = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
    // One of the four bits is enough to refuse the file: mode 0640 fails, 0600 passes.
    if (info.permissions() & altres) {
        fallada_ = Fallada::NoPrivat;
        error_ = QStringLiteral("The sign-in code file %1 can be read or changed by other users: it must be "
                                "private to its owner (chmod 600).")
                     .arg(cami);
        return false;
    }
    QFile f(cami);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fallada_ = Fallada::Illegible;
        error_ = QStringLiteral("The sign-in code file %1 cannot be read.").arg(cami);
        return false;
    }
    const QString linia = QString::fromLatin1(f.readLine());
    // The line still ends in its newline, which counts as blank here and vanishes with the empty
    // parts. Fields after the second are ignored.
    const QStringList camps = linia.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (camps.size() < 2) {
        fallada_ = Fallada::SenseCodis;
        error_ = QStringLiteral("The first line of the sign-in code file %1 does not hold two codes.").arg(cami);
        return false;
    }
    codiUsuari_ = camps[0];
    clauUsuari_ = camps[1];
    return true;
}

QString TCodisBDComuns::Desxifrar(const QString& desat) const {
    QString xifrat;
    for (const QString& tros : desat.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint codi = tros.trimmed().toUInt(&ok);
        // One bad piece voids the whole code, since skipping it would pair the later characters
        // with the wrong values of the sequence.
        if (!ok || codi > 0xFFFF) return {};
        xifrat += QChar(char16_t(codi));
    }
    return combinar(xifrat, llavor_);
}

// The result holds only digits and "#", so two codes can share a line separated by a blank, and
// Latin-1 can carry it.
QString TCodisBDComuns::Xifrar(const QString& text) const {
    QStringList codis;
    for (const QChar c : combinar(text, llavor_)) codis << QString::number(c.unicode());
    return codis.join(QLatin1Char('#'));
}

QString TCodisBDComuns::llegirCsy(const QString& columna, TConnexioBD* connexio) const {
    QString usuari, clau;
    LlegirCsy(connexio, usuari, clau);
    return columna == QLatin1String("Cd") ? usuari : clau;
}

// The query asks for no order and only the first row is taken, which suits a table that
// EscriureCsy leaves with a single row. Llegida means that a row was there; either code can still
// be "" if its stored form is malformed.
TCodisBDComuns::EstatCsy TCodisBDComuns::LlegirCsy(TConnexioBD* connexio, QString& usuari, QString& clau) const {
    usuari.clear();
    clau.clear();
    TConsulta q(connexio ? connexio : marc().connexio.get());
    q.Param.Camps = {QStringLiteral("Cd"), QStringLiteral("Cts")};
    q.Param.Taules = {QStringLiteral("csy")};
    if (!q.Executar()) return EstatCsy::Illegible;
    if (q.Resultat()->Eof()) return EstatCsy::Buida;
    usuari = Desxifrar(q.Resultat()->Text(QStringLiteral("Cd")));
    clau = Desxifrar(q.Resultat()->Text(QStringLiteral("Cts")));
    return EstatCsy::Llegida;
}

bool TCodisBDComuns::EscriureFitxerCodis(const QString& usuari, const QString& clau, const QString& nomFitxer) {
    error_.clear();
    const QString cami = CarpetaPrograma() + QLatin1Char('/') + nomFitxer;
    if (usuari.isEmpty() || clau.isEmpty()) {
        error_ = QStringLiteral("The sign-in code file %1 needs a user and a password.").arg(cami);
        return false;
    }
    const QByteArray linia = (Xifrar(usuari) + QLatin1Char(' ') + Xifrar(clau) + QLatin1Char('\n')).toLatin1();
    // A new private file beside, then put in place of the old one (a rename
    // replaces a link there instead of writing through it).
    const QString nou = cami + QStringLiteral(".%1.nou").arg(QCoreApplication::applicationPid());
    QFile f;
    QString motiu;
    // Clears a leftover with the same process number, so that the open below starts from a new
    // file.
    QFile::remove(nou);
    bool ok = ObrirFitxerPrivat(f, nou, ModeFitxerPrivat::Nou, &motiu);
    if (ok) {
        ok = f.write(linia) == linia.size() && f.flush();
#ifdef Q_OS_UNIX
        // fsync sees only what has left Qt's buffer, hence the flush before it. Syncing before the
        // rename keeps the final name from pointing to contents not yet on disk.
        ok = ok && ::fsync(f.handle()) == 0;
#endif
        f.close();
        // std::rename replaces an existing file on Unix, where QFile::rename would refuse.
        ok = ok && std::rename(QFile::encodeName(nou).constData(), QFile::encodeName(cami).constData()) == 0;
        if (!ok) QFile::remove(nou);
    }
    if (!ok) error_ = QStringLiteral("The sign-in code file %1 cannot be written.").arg(cami);
    return ok;
}

bool TCodisBDComuns::EscriureCsy(TConnexioBD* connexio, const QString& usuari, const QString& clau) {
    error_.clear();
    TCapturaErrorsFil captura;
    // A COMMIT that got no reply counts as not written: writing the codes
    // again stores the same row.
    const bool fet = ferTransaccio(connexio, false, [&] {
        TConsulta esborrar(connexio);
        esborrar.Param.Tipus = QLatin1Char('D');
        esborrar.Param.Taules = {QStringLiteral("csy")};
        // The delete has no condition and empties the table; returning false here or from the
        // insert reports the change as failed to ferTransaccio.
        if (!esborrar.Executar()) return false;
        TConsulta inserir(connexio);
        inserir.Param.Tipus = QLatin1Char('I');
        inserir.Param.Taules = {QStringLiteral("csy")};
        inserir.Param.Camps = {QStringLiteral("Cd"), QStringLiteral("Cts")};
        inserir.Param.Valors = {QStringLiteral(":_Cd"), QStringLiteral(":_Cts")};
        inserir.AfegirParametre(QStringLiteral("_Cd"), Xifrar(usuari), QLatin1Char('S'));
        inserir.AfegirParametre(QStringLiteral("_Cts"), Xifrar(clau), QLatin1Char('S'));
        return inserir.Executar();
    }) == TResultatCanvi::Desat;
    if (!fet) error_ = captura.missatge();
    return fet;
}
