#include "updater/LectorNuc.h"

#include <QFile>

namespace ombrelix {

QStringList LiniesNuc(const QString& text) {
    QStringList linies;
    qsizetype inici = 0;
    while (inici < text.size()) {
        qsizetype fi = text.indexOf(u'\n', inici);
        if (fi < 0) fi = text.size();
        qsizetype final = fi;
        if (final > inici && text.at(final - 1) == u'\r') --final;
        linies << text.mid(inici, final - inici);
        inici = fi + 1;
    }
    return linies;
}

bool LlegirNuc(const QString& cami, QStringList& linies) {
    linies.clear();
    QFile fitxer(cami);
    if (!fitxer.open(QIODevice::ReadOnly)) return false;
    linies = LiniesNuc(DescodificarNuc(fitxer.readAll()));
    return true;
}

}  // namespace ombrelix
