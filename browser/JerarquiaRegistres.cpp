#include "browser/JerarquiaRegistres.h"

#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "data/ArbreRegistres.h"
#include "data/CanviRegistres.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/RegistreReg.h"
#include "data/RelecturaRegistre.h"
#include "data/Transaccio.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QSet>

RespostaDeixar PreguntarDeixar(TArbreLlista& arbre, TFila desti) {
    Q_UNUSED(arbre);
    if (!desti || !desti->Pare) return RespostaDeixar::Fill;
    const qint16 r = PreguntaBotons(TextLiteral(28176), TextLiteral(28177),
                                    {TextLiteral(28178), TextLiteral(29891), TextLiteral(29892), TextLiteral(1036)});
    switch (r) {
    case 1:
        return RespostaDeixar::Fill;
    case 2:
        return RespostaDeixar::Abans;
    case 3:
        return RespostaDeixar::Despres;
    default:
        return RespostaDeixar::Res;
    }
}

bool MoureFilaArbre(TArbreLlista& arbre, TFila arrossegada, TFila desti, RespostaDeixar resposta,
                    TConnexioBD* connexio) {
    if (resposta == RespostaDeixar::Res || !arrossegada || !desti || arrossegada == desti ||
        arrossegada->Id == 0 || arbre.EsAvantpassat(arrossegada, desti))
        return false;
    const int id = arrossegada->Id;
    const int objectiu = desti->Id;
    const int pareDesti = desti->Bloc.RegPare;
    int vei = 0;
    // Should the COMMIT get no reply: the two records read back (memory and
    // the lists that show them, which load their rows as stored), and the
    // user told when the record is not where it was asked to go.
    const TRelectura relectura(
        [id, objectiu, pareDesti, resposta] {
            QList<int> ids{id};
            if (objectiu > 0) ids << objectiu;
            return RellegirRegistre(
                id,
                [&](const std::optional<TRegistreReg>& r) {
                    return r && (resposta == RespostaDeixar::Fill
                                     ? r->RegPare == objectiu && r->RegPetit == 0
                                     : r->RegPare == pareDesti &&
                                           (resposta == RespostaDeixar::Abans ? r->RegPetit : r->RegGran) == objectiu);
                },
                [&] { return RellegirRegistres(ids); });
        },
        TextLiteral(LiteralMovimentNoDesat));
    // Taken out and hung again as one change: a failure leaves the stored
    // tree as it was.
    const TResultatCanvi resultat = ferCanviRegistres(connexio, true, [&] {
        RellegirSiIncert(connexioDe(connexio), relectura);
        if (!TreureRegistreArbre(id, false, connexio)) return false;
        switch (resposta) {
        case RespostaDeixar::Fill:
            return AfegirRegistreArbre(id, objectiu, connexio);
        case RespostaDeixar::Abans:
            vei = InserirGermaRegistre(id, objectiu, false, connexio);
            return vei >= 0;
        case RespostaDeixar::Despres:
            vei = InserirGermaRegistre(id, objectiu, true, connexio);
            return vei >= 0;
        default:
            return false;
        }
    });
    switch (resultat) {
    case TResultatCanvi::Desat:
        break;
    case TResultatCanvi::NoDesat:
        marc().ui().missatge(TextLiteral(LiteralMovimentNoDesat));
        return false;
    case TResultatCanvi::Incert:
        // The user has been told that it may have been stored; the rows stay
        // until the read-back loads them as stored.
        return false;
    }

    // The rows follow the stored tree. The sibling that came after the
    // dragged row now follows the one before it.
    if (TFila seguent = arbre.GermaSeguent(arrossegada); seguent && seguent->Bloc.RegGran == id)
        seguent->Bloc.RegGran = arrossegada->Bloc.RegGran;
    switch (resposta) {
    case RespostaDeixar::Fill: {
        TFila darrer = nullptr;
        for (auto it = desti->Fills.rbegin(); it != desti->Fills.rend(); ++it)
            if (*it != arrossegada) {
                darrer = *it;
                break;
            }
        arrossegada->Bloc.RegPare = objectiu;
        arrossegada->Bloc.RegGran = darrer ? darrer->Id : 0;
        arbre.MoureFila(arrossegada, desti, nullptr);
        break;
    }
    case RespostaDeixar::Abans:
        arrossegada->Bloc.RegPare = desti->Bloc.RegPare;
        arrossegada->Bloc.RegGran = vei;
        desti->Bloc.RegGran = id;
        arbre.MoureFila(arrossegada, desti->Pare, desti);
        break;
    case RespostaDeixar::Despres: {
        arrossegada->Bloc.RegPare = desti->Bloc.RegPare;
        arrossegada->Bloc.RegGran = objectiu;
        TFila seguent = arbre.GermaSeguent(desti);
        if (seguent == arrossegada) seguent = arbre.GermaSeguent(seguent);
        // The next sibling now follows the dragged record; after the last
        // sibling the row goes to the end at once.
        if (seguent) seguent->Bloc.RegGran = id;
        arbre.MoureFila(arrossegada, desti->Pare, seguent);
        break;
    }
    default:
        break;
    }
    arbre.PosarFilaActual(arrossegada);
    return true;
}

bool DeixarFila(TArbreLlista& arbre, TFila arrossegada, TFila desti) {
    // A change whose COMMIT got no reply is read back first. Read back now,
    // the rows may have been loaded again: the drop named rows the list no
    // longer shows, and the user drops again on the tree as stored.
    if (EsperaRelectura(connexioDe(nullptr)) != TRelecturaPrevia::Cap) return false;
    return MoureFilaArbre(arbre, arrossegada, desti, PreguntarDeixar(arbre, desti));
}

QList<int> FillsCarpeta(int carpeta, bool subcarpetes, TConnexioBD* connexio) {
    QList<int> fills;
    QSet<int> vistos{carpeta};
    bool cicleInformat = false;
    QList<int> pendents{carpeta};
    for (int i = 0; i < pendents.size(); ++i) {
        TConsulta q(connexio);
        q.Param.Camps << QStringLiteral("RegId");
        q.Param.Taules << QStringLiteral("reg");
        q.Param.Condicions << QStringLiteral("RegPare = %1").arg(pendents[i]) << QStringLiteral("RegEst = 'A'");
        if (!q.Executar() || !q.Resultat()) break;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
            const int id = r->Enter(QStringLiteral("RegId"));
            if (vistos.contains(id)) {
                // A RegPare cycle: its folders are walked once.
                if (!cicleInformat)
                    RegistrarError(QStringLiteral("JerarquiaRegistres"), QStringLiteral("FillsCarpeta"),
                                   QStringLiteral("RegPare"), QStringLiteral("%1 -> %2").arg(pendents[i]).arg(id),
                                   QString());
                cicleInformat = true;
                continue;
            }
            vistos.insert(id);
            fills << id;
            if (subcarpetes) pendents << id;
        }
        if (!subcarpetes) break;
    }
    return fills;
}

QIcon IconaDeBlob(const QByteArray& dades) {
    if (dades.size() < 2) return {};
    QBuffer buffer;
    buffer.setData(dades);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    const int limitAnterior = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(LimitAssignacioIcona);
    const QSize mida = lector.size();
    QImage imatge;
    if (!mida.isValid() || qint64(mida.width()) * mida.height() * 4 <= qint64(LimitAssignacioIcona) * 1024 * 1024)
        imatge = lector.read();
    QImageReader::setAllocationLimit(limitAnterior);
    if (imatge.isNull()) return {};
    return QIcon(QPixmap::fromImage(imatge));
}

bool CarregarIconesLlista(int llista, QHash<int, TIconaValor>& icones, TConnexioBD* connexio) {
    TConsulta q(connexio);
    q.Param.Camps << QStringLiteral("LidId") << QStringLiteral("LidNom") << QStringLiteral("LidLit")
                  << QStringLiteral("LidIco");
    q.Param.Taules << QStringLiteral("lid");
    q.Param.Condicions << QStringLiteral("LidLis = %1").arg(llista);
    if (!q.Executar() || !q.Resultat()) return false;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const QByteArray blob = r->Bytes(QStringLiteral("LidIco"));
        if (blob.size() <= 100) continue;
        const int literal = r->Enter(QStringLiteral("LidLit"));
        icones.insert(r->Enter(QStringLiteral("LidId")),
                      TIconaValor{IconaDeBlob(blob), literal != 0 ? TextLiteral(literal) : r->Text(QStringLiteral("LidNom"))});
    }
    return true;
}
