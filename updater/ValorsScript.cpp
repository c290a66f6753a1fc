#include "updater/ValorsScript.h"

#include "updater/LectorNuc.h"

namespace ombrelix {

namespace {

// The text without a pair of enclosing single quotes; an unquoted NULL is a
// null QString.
QString ValorNet(const QString& cru) {
    const QString valor = cru.trimmed();
    if (valor.size() >= 2 && valor.startsWith(u'\'') && valor.endsWith(u'\'')) return valor.mid(1, valor.size() - 2);
    if (valor.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return QString();
    return valor;
}

// The character an escape stands for; 0 (NUL) for an unknown one.
char16_t CaracterEscapat(QChar c, bool blob) {
    switch (c.unicode()) {
        case u'0': return 0;
        case u'n': return 10;
        case u'v': return 11;
        case u'r': return 13;
        case u'Z': return 26;
        case u'"': return u'"';
        case u'\'': return u'\'';
        case u'c':
        case u'\\': return u'\\';
        case u'%': return u'%';
        case u'd': return blob ? 146 : 0;
        default: return 0;
    }
}

template <class Afegir>
void Descodificar(const QString& text, bool blob, Afegir afegir) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\') {
            afegir(c);
        } else if (i + 1 < text.size()) {
            afegir(QChar(CaracterEscapat(text.at(++i), blob)));
        }
    }
}

}  // namespace

QStringList ValorsLinia(const QString& linia) {
    const qsizetype obre = linia.indexOf(u'(');
    const qsizetype tanca = linia.lastIndexOf(QLatin1String(");"));
    if (obre < 0 || tanca < 0 || tanca < obre) return {};
    QStringList valors;
    for (const QString& cru : TallarForaCometes(linia.mid(obre + 1, tanca - obre - 1), u',')) valors << ValorNet(cru);
    return valors;
}

QString TextSenseEscapes(const QString& text) {
    if (text.isNull()) return text;
    QString resultat;
    resultat.reserve(text.size());
    Descodificar(text, false, [&](QChar c) { resultat += c; });
    return resultat;
}

QByteArray FluxDeText(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    Descodificar(text, true, [&](QChar c) {
        if (c.unicode() == 146) {
            bytes += char(146);
            return;
        }
        const int b = ByteWindows1252(c);
        if (b >= 0)
            bytes += char(b);
        else
            bytes += QString(c).toUtf8();
    });
    return bytes;
}

QStringList TallarForaCometes(const QString& text, QChar separador) {
    QStringList trossos;
    bool dins = false;
    qsizetype inici = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (dins && c == u'\\') {
            ++i;
        } else if (c == u'\'') {
            dins = !dins;
        } else if (!dins && c == separador) {
            trossos << text.mid(inici, i - inici);
            inici = i + 1;
        }
    }
    trossos << text.mid(inici);
    return trossos;
}

void LlegirAssignacio(const QString& assignacio, QString& nom, QString& valor) {
    const qsizetype igual = assignacio.indexOf(u'=');
    if (igual < 0) {
        nom = assignacio;
        valor.clear();
        return;
    }
    nom = assignacio.left(igual).trimmed();
    valor = ValorNet(assignacio.mid(igual + 1));
}

}  // namespace ombrelix
