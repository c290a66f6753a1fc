#include "data/CodisBD.h"

#include "common/Consulta.h"
#include "common/EntornPrograma.h"
#include "data/Context.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// xorshift32 from the seed; its values are never zero (a zero state is
// replaced first), and each one scrambles one character by its low byte.
class TSequencia {
public:
    explicit TSequencia(quint32 llavor) : estat_(llavor ? llavor : 0x9E3779B9u) {}
    char16_t seguent() {
        estat_ ^= estat_ << 13;
        estat_ ^= estat_ >> 17;
        estat_ ^= estat_ << 5;
        return char16_t(estat_ % 255u + 1u);
    }

private:
    quint32 estat_;
};

QString combinar(const QString& text, quint32 llavor) {
    TSequencia s(llavor);
    QString r(text.size(), Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i) r[i] = QChar(char16_t(text[i].unicode() ^ s.seguent()));
    return r;
}
}  // namespace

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
    for (const QChar c : nom) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    llavor_ = h;
}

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
        if (!ok || codi > 0xFFFF) return {};
        xifrat += QChar(char16_t(codi));
    }
    return combinar(xifrat, llavor_);
}

QString TCodisBDComuns::Xifrar(const QString& text) const {
    QStringList codis;
    for (const QChar c : combinar(text, llavor_)) codis << QString::number(c.unicode());
    return codis.join(QLatin1Char('#'));
}

QString TCodisBDComuns::llegirCsy(const QString& columna, TConnexioBD* connexio) const {
    TConsulta q(connexio ? connexio : marc().connexio.get());
    q.Param.Camps = {columna};
    q.Param.Taules = {QStringLiteral("csy")};
    if (!q.Executar() || q.Resultat()->Eof()) return {};
    return Desxifrar(q.Resultat()->Text(columna));
}
