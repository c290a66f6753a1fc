/*
 * Works out small answers from the data handed in, keeping no state between calls. The machine's
 * identity is split in two: one overload gathers the addresses from the system, the other chooses
 * among them, so the choice can be run on a fixed list. The largest piece, IndexModulsLlistes,
 * follows each module through its window, pages and field definitions to value lists, and records
 * every pair found in both directions.
 */
#include "app/ServeisMarc.h"

#include "data/Cmp.h"
#include "data/EstructModuls.h"
#include "data/Lit.h"
#include "data/LlistesDesp.h"
#include "data/TaulaPag.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QObject>
#include <QMap>

namespace serveis {

int NumeroEstacio(const QString& ipv4) {
    const qsizetype punt = ipv4.lastIndexOf(u'.');
    bool ok = false;
    const int n = ipv4.mid(punt + 1).toInt(&ok);
    return punt >= 0 && ok ? n : 0;
}

TDadesMaquina DadesMaquina(const QString& nomMaquina, const QList<QHostAddress>& adreces) {
    TDadesMaquina d;
    d.nom = nomMaquina;
    for (const QHostAddress& a : adreces) {
        // The first address that passes wins, so the order of the list decides on a machine with
        // several. If none passes, ipv4 stays empty and numero 0.
        if (a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback()) continue;
        d.ipv4 = a.toString();
        d.numero = NumeroEstacio(d.ipv4);
        break;
    }
    return d;
}

TDadesMaquina DadesMaquina() {
    QList<QHostAddress> adreces;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!i.flags().testFlag(QNetworkInterface::IsUp) || i.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) adreces << e.ip();
    }
    return DadesMaquina(QHostInfo::localHostName(), adreces);
}

QList<int> NumerosDNI(const QStringList& documents) {
    QList<int> numeros;
    numeros.reserve(documents.size());
    for (const QString& d : documents) {
        QString digits;
        // Just the digits 0 to 9 are kept: "12.345.678-Z" gives 12345678. A minus sign is dropped
        // too, so -1 in the result can only mean failure. Failed texts still add an entry, which
        // keeps results and documents at the same positions.
        for (QChar c : d)
            if (c >= u'0' && c <= u'9') digits += c;
        bool ok = false;
        const int n = digits.toInt(&ok);
        numeros << (ok && !digits.isEmpty() ? n : -1);
    }
    return numeros;
}

bool ModulPermes(const QList<int>& permesos, int modul) { return modul == 0 || permesos.contains(modul); }
bool ModulPermesNoNul(const QList<int>& permesos, int modul) { return modul != 0 && permesos.contains(modul); }

void TraduirNomsModuls(TEstructModuls& moduls, const TLit& lit) {
    for (int i = 0; i < moduls.NombreModuls(); ++i) {
        TModul* m = moduls.ModulIndex(i);
        // A module without a literal number keeps its name, as does one whose literal is empty.
        // After a change of language such a module therefore still shows the name it had before.
        if (!m || m->StrLit <= 0) continue;
        const QString text = lit.Text(m->StrLit);
        if (!text.isEmpty() && text != m->StrNom) m->StrNom = text;
    }
}

QPair<QStringList, QStringList> IndexModulsLlistes(const QList<int>& permesos, const TEstructModuls& moduls,
                                                   const TTaulaPag& pagines, const TCmp& cmp,
                                                   const TLlistesDesp& llistes) {
    QMap<int, QList<int>> perLlista, perModul;
    // The maps sort by number, so these lists remember the order in which modules and value lists
    // were first met; the result lines follow that order.
    QList<int> ordreLlistes, ordreModuls;
    static const QList<int> controls{1, 9, 21, 23, 104};
    for (int modul : permesos) {
        if (modul <= 0 || modul > 15000 || !ModulPermes(permesos, modul)) continue;
        const int fin = moduls.ValorEnter(modul, QStringLiteral("StrFin"));
        if (fin == 0) continue;
        for (const TRegistrePag* p : pagines.PaginesFinestra(fin)) {
            const QString classe = p->PagCla.trimmed();
            // Pages of this class count for modules 3002 and 3014 alone; for other modules their
            // fields are left out of the index.
            if (classe.compare(QLatin1String("TRegLloc01"), Qt::CaseInsensitive) == 0 && modul != 3002 &&
                modul != 3014)
                continue;
            for (const TCBas* c : cmp.DefinicionsClasse(classe, -1)) {
                if (c->CmpOpt != 1 || !controls.contains(c->CmpAct)) continue;
                // Only list numbers that are multiples of 1000 pass: 12000 does, 12010 does not.
                if (c->CmpT01.contains(u'C') || c->CmpN01 % 1000 != 0) continue;
                const QString mode = llistes.ValorText(c->CmpN01, QStringLiteral("LisMod")).trimmed();
                if (mode.isEmpty() || mode == QLatin1String("D")) continue;
                QList<int>& mods = perLlista[c->CmpN01];
                // An empty entry means the number is new, so it joins the order list once. This
                // test must come before the append below it.
                if (mods.isEmpty()) ordreLlistes << c->CmpN01;
                if (!mods.contains(modul)) mods << modul;
                QList<int>& lls = perModul[modul];
                if (lls.isEmpty()) ordreModuls << modul;
                if (!lls.contains(c->CmpN01)) lls << c->CmpN01;
            }
        }
    }
    const auto linies = [](const QList<int>& ordre, const QMap<int, QList<int>>& index) {
        QStringList r;
        for (int n : ordre) {
            QStringList v;
            for (int x : index.value(n)) v << QString::number(x);
            r << QString::number(n) + u'=' + v.join(u',');
        }
        return r;
    };
    // If module 7 uses lists 12000 and 15000 and module 9 uses 12000, the first part is
    // "7=12000,15000", "9=12000" and the second "12000=7,9", "15000=7".
    return {linies(ordreModuls, perModul), linies(ordreLlistes, perLlista)};
}

QList<int> ModulsSenseVincle() { return {3014, 3253, 3223, 3106}; }

QString CamiComponent(const QObject* emissor) {
    if (!emissor) return QStringLiteral("???");
    QString cami = emissor->objectName();
    const QObject* p = emissor->parent();
    if (!p) return QStringLiteral("???");
    // Walks up to the topmost parent, putting each name in front: Boto in Panel in Form gives
    // "Form.Panel.Boto". An object without a name leaves an empty part, as in "Form..Boto".
    for (; p; p = p->parent()) cami = p->objectName() + u'.' + cami;
    return QStringLiteral("??? - Component Owners: ") + cami;
}

}  // namespace serveis
