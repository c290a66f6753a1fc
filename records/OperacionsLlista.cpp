#include "records/OperacionsLlista.h"

#include "common/Codificacio.h"
#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/PatroLike.h"
#include "common/RenderSQL.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DescriptorsTaula.h"
#include "data/ElementsLlista.h"
#include "data/ElementsLlistes.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "data/Transaccio.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace {

const QString lid = QStringLiteral("lid");
const QString lisdep = QStringLiteral("lisdep");

QString idsText(const QList<int>& ids) {
    QStringList t;
    for (int id : ids) t << QString::number(id);
    return t.join(QLatin1Char(','));
}

bool executar(TConsulta& q) { return q.Executar(); }

// One integer of a one-row read in the change; nullopt on failure.
std::optional<int> enter(TConnexioBD* c, const QString& expr, const QString& condicio, const QString& taula = lid) {
    TConsulta q(c);
    q.Param.Camps << expr + QStringLiteral(" Valor");
    q.Param.Taules << taula;
    q.Param.Condicions << condicio;
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    return q.Resultat()->Eof() ? 0 : q.Resultat()->Enter(QStringLiteral("Valor"));
}

struct FilaNom {
    int id;
    QString nom;  // LidNom, or the literal's text when LidNom is empty
    QString alt;
    int mod;
};

std::optional<QList<FilaNom>> filesLlista(TConnexioBD* c, int llista, const QString& extra = {}) {
    TConsulta q(c);
    q.Param.Camps << QStringLiteral("LidId") << QStringLiteral("LidNom") << QStringLiteral("LidLit")
                  << QStringLiteral("LidAlt") << QStringLiteral("LidMod");
    q.Param.Taules << lid;
    q.Param.Condicions << QStringLiteral("LidLis = %1").arg(llista);
    if (!extra.isEmpty()) q.Param.Condicions << extra;
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    QList<FilaNom> r;
    for (TResultat* f = q.Resultat(); !f->Eof(); f->Next()) {
        QString nom = f->Text(QStringLiteral("LidNom"));
        if (nom.isEmpty()) nom = TextLiteral(f->Enter(QStringLiteral("LidLit")));
        r.append({f->Enter(QStringLiteral("LidId")), nom, f->Text(QStringLiteral("LidAlt")),
                  f->Enter(QStringLiteral("LidMod"))});
    }
    return r;
}

QString clauNom(int llista, const QString& nom, const QString& alt) {
    return (llista == 3003000 ? nom + QLatin1Char('#') + alt : nom).toCaseFolded();
}

bool inserirElement(TConnexioBD* c, int id, int llista, int ordre, const QString& nom, int literal, const QString& alt,
                    int acc, int mod) {
    TConsulta q(c);
    q.Param.Tipus = QLatin1Char('I');
    q.Param.Taules << lid;
    q.Param.Camps << QStringLiteral("LidId") << QStringLiteral("LidLis") << QStringLiteral("LidOrd")
                  << QStringLiteral("LidNom") << QStringLiteral("LidLit") << QStringLiteral("LidAlt")
                  << QStringLiteral("LidAcc") << QStringLiteral("LidMod");
    q.Param.Valors << QString::number(id) << QString::number(llista) << QString::number(ordre)
                   << QStringLiteral(":_LidNom") << QString::number(literal) << QStringLiteral(":_LidAlt")
                   << QString::number(acc) << QString::number(mod);
    q.AfegirParametre(QStringLiteral("_LidNom"), nom, QLatin1Char('S'));
    q.AfegirParametre(QStringLiteral("_LidAlt"), alt, QLatin1Char('S'));
    return q.Executar();
}

void recarregarDependencies() {
    if (marc().connexio && marc().llistesDesp) CarregarLlistesDesp(*marc().connexio, *marc().llistesDesp);
}

void recarregarCache(int llista) {
    descarregarLlista(llista);
    recarregarLlista(llista);
}

QByteArray ansi(const QString& text) {
    QByteArray b;
    if (AWindows1252(text, b)) return b;
    return text.toLatin1();
}

}  // namespace

// ---- Manager ----------------------------------------------------------------------

std::optional<QHash<int, int>> DesarOrdreElementsLlista(int llista, const QList<int>& mostrats) {
    TConnexioBD* c = marc().connexio.get();
    QHash<int, int> ordres;
    const bool ok = ferTransaccio(c, false, [&] {
        const auto llegits = IdsElementsPerOrdre(llista, c);
        if (!llegits) return false;
        QList<int> tots = *llegits;
        // The shown rows take, in their new order, the places the shown rows
        // held among the hidden ones.
        const QSet<int> setMostrats(mostrats.begin(), mostrats.end());
        qsizetype seguent = 0;
        for (int& id : tots)
            if (setMostrats.contains(id)) id = mostrats.value(seguent++);
        for (qsizetype i = seguent; i < mostrats.size(); ++i) tots << mostrats[i];  // not in the list (any more)
        for (qsizetype i = 0; i < tots.size(); ++i) {
            if (!ferUpdate(lid, QStringLiteral("LidOrd = %1").arg(i + 1), QStringLiteral("LidId = %1").arg(tots[i])))
                return false;
            ordres.insert(tots[i], int(i + 1));
        }
        return true;
    }) == TResultatCanvi::Desat;
    if (!ok) return std::nullopt;
    return ordres;
}

bool DesarOrdreElements(const QList<int>& ids) {
    return ferTransaccio(marc().connexio.get(), false, [&] {
        for (int i = 0; i < ids.size(); ++i)
            if (!ferUpdate(lid, QStringLiteral("LidOrd = %1").arg(i + 1), QStringLiteral("LidId = %1").arg(ids[i])))
                return false;
        return true;
    }) == TResultatCanvi::Desat;
}

bool DesarElementPerDefecte(int llista, int element, std::function<void(int desat)> rellegit) {
    // Should the COMMIT get no reply: the stored default, read back.
    const auto relectura = [llista, rellegit] {
        const auto desat = enter(marc().connexio.get(), QStringLiteral("MAX(LisDef)"),
                                 QStringLiteral("LisLis = %1").arg(llista), QStringLiteral("detlis"));
        if (!desat) return false;
        if (marc().llistesDesp) marc().llistesDesp->CanviarValor(llista, QStringLiteral("LisDef"), *desat);
        if (rellegit) rellegit(*desat);
        return true;
    };
    // A change of its own: a connection the server cut meanwhile is opened
    // again before the write, instead of failing it.
    if (ferTransaccio(
            marc().connexio.get(), false,
            [&] {
                return ferUpdate(QStringLiteral("detlis"), QStringLiteral("LisDef = %1").arg(element),
                                 QStringLiteral("LisLis = %1").arg(llista));
            },
            {}, relectura) != TResultatCanvi::Desat)
        return false;
    if (marc().llistesDesp) marc().llistesDesp->CanviarValor(llista, QStringLiteral("LisDef"), element);
    return true;
}

std::optional<QList<int>> EsborrarElementsLlista(int llista, const QList<int>& ids, const QString& codi) {
    if (ids.isEmpty()) return QList<int>();
    TConnexioBD* c = marc().connexio.get();
    QList<int> esborrats;
    const bool ok = ferTransaccio(c, false, [&] {
        TConsulta q(c);
        q.Param.Camps << QStringLiteral("LidId");
        q.Param.Taules << lid;
        q.Param.Condicions << QStringLiteral("LidMod <> 1") << QStringLiteral("LidId IN (%1)").arg(idsText(ids));
        if (!codi.isEmpty()) {
            q.Param.Condicions << QStringLiteral("LidAlt = :_LidAlt");
            q.AfegirParametre(QStringLiteral("_LidAlt"), codi, QLatin1Char('S'));
        }
        if (!q.Executar() || !q.Resultat()) return false;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) esborrats << r->Enter(QStringLiteral("LidId"));
        if (esborrats.isEmpty()) return true;
        const QString llistaIds = idsText(esborrats);
        return ferDelete(lid, QStringLiteral("LidId IN (%1)").arg(llistaIds), c) &&
               ferDelete(lisdep, QStringLiteral("(LisDepLi2 = %1 AND LisDepEl2 IN (%2)) OR (LisDepLis = %1 AND "
                                                "LisDepEle IN (%2))")
                                     .arg(llista)
                                     .arg(llistaIds),
                         c);
    }) == TResultatCanvi::Desat;
    if (!ok) return std::nullopt;
    if (!esborrats.isEmpty()) {
        recarregarCache(llista);
        recarregarDependencies();
    }
    return esborrats;
}

TCondicio CondicioCercaAlt(const QString& text) {
    if (text.isEmpty()) return {};
    const TConnexioBD* c = TConsulta::connexioPerDefecte();
    const int tipus = c ? c->tipus() : int(BD_SQLITE);
    return TCondicio(CondicioLike(tipus, QStringLiteral("LidAlt"), QStringLiteral(":_CercaAlt")),
                     {{QStringLiteral(":_CercaAlt"), PatroConte(tipus, text)}});
}

// ---- Text files -------------------------------------------------------------------

TLiniaElement PartirLiniaElement(const QString& linia) {
    auto retallar = [](const QString& s) {
        qsizetype a = 0, b = s.size();
        while (a < b && s.at(a) <= QLatin1Char(' ')) ++a;
        while (b > a && s.at(b - 1) <= QLatin1Char(' ')) --b;
        return s.mid(a, b - a);
    };
    QStringList peces;
    for (const QString& p : retallar(linia).split(QLatin1Char('\t'))) {
        const QString t = retallar(p);
        if (!t.isEmpty()) peces << t;
    }
    TLiniaElement r;
    if (!peces.isEmpty()) r.nom = peces.at(0).left(80);
    if (peces.size() > 1) r.alternatiu = peces.at(1).left(30);
    return r;
}

QList<QByteArray> LiniesBytes(const QByteArray& dades) {
    QList<QByteArray> linies;
    qsizetype inici = 0;
    for (qsizetype i = 0; i < dades.size(); ++i) {
        const char ch = dades.at(i);
        if (ch != '\r' && ch != '\n') continue;
        linies << dades.mid(inici, i - inici);
        if (ch == '\r' && i + 1 < dades.size() && dades.at(i + 1) == '\n') ++i;
        inici = i + 1;
    }
    if (inici < dades.size()) linies << dades.mid(inici);
    return linies;
}

std::optional<QString> DescodificarLiniaAnsi(const QByteArray& linia) {
    bool alta = false;
    for (char ch : linia) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0 || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) return std::nullopt;
        alta = alta || b >= 0x80;
    }
    if (alta) {
        bool esUtf8 = false;
        DescodificarText(linia, &esUtf8);
        if (esUtf8) return std::nullopt;
    }
    return DesdeWindows1252(linia);
}

TResultatImportacio ImportarElementsLlista(int llista, const QByteArray& dades, TConnexioBD* connexio) {
    TResultatImportacio r;
    const QList<QByteArray> bytes = LiniesBytes(dades);
    QStringList linies;
    for (int i = 0; i < bytes.size(); ++i) {
        const auto t = DescodificarLiniaAnsi(bytes[i]);
        if (!t) {
            r.linia = i + 1;
            r.error = QStringLiteral("La línia %1 no és text Windows-1252; no s'ha importat res.").arg(i + 1);
            return r;
        }
        linies << *t;
    }
    TConnexioBD* c = connexioDe(connexio);
    QStringList log;
    int refusats = 0;
    auto refusar = [&](int literal, const QString& segona) {
        ++refusats;
        log << QStringLiteral("%1 : %2").arg(refusats).arg(TextLiteral(literal)) << QStringLiteral("      - ") + segona
            << QString();
    };
    int liniaActual = 0;
    r.ok = ferTransaccio(c, true, [&] {
        const auto existents = filesLlista(c, llista);
        const auto maxOrd = enter(c, QStringLiteral("MAX(LidOrd)"), QStringLiteral("LidLis = %1").arg(llista));
        if (!existents || !maxOrd) return false;
        QSet<QString> noms;
        QSet<QString> codisFixos;
        for (const FilaNom& f : *existents) {
            noms.insert(clauNom(llista, f.nom, f.alt));
            if (f.mod == 1) codisFixos.insert(f.alt.toCaseFolded());
        }
        int ordre = *maxOrd + 1;
        // The first id from the list's numbering; the next ones follow its
        // rule here (the numbering turn is held, nobody else writes ids):
        // one more within the list's range, then one below the smallest
        // negative id of the table.
        int id = 0;
        int minNegatiu = 0;
        auto seguentId = [&]() -> std::optional<int> {
            if (id == 0) {
                id = NouIdElementLlista(llista, c);
                const auto minim = enter(c, QStringLiteral("MIN(LidId)"), QStringLiteral("LidId < 0"));
                if (!minim) return std::nullopt;
                minNegatiu = *minim;
            } else if (id > 0 && id - llista < 999) {
                ++id;
            } else {
                id = minNegatiu < 0 ? minNegatiu - 1 : -1;
            }
            if (id < 0) minNegatiu = std::min(minNegatiu, id);
            return id;
        };
        for (int i = 0; i < linies.size(); ++i) {
            liniaActual = i + 1;
            const TLiniaElement e = PartirLiniaElement(linies[i]);
            if (e.nom.isEmpty()) continue;
            if (noms.contains(clauNom(llista, e.nom, e.alternatiu))) {
                refusar(23037, e.nom);
                continue;
            }
            if (!e.alternatiu.isEmpty() && codisFixos.contains(e.alternatiu.toCaseFolded())) {
                refusar(28369, e.nom + QStringLiteral("\t(") + e.alternatiu + QLatin1Char(')'));
                continue;
            }
            const auto nouId = seguentId();
            if (!nouId || !inserirElement(c, *nouId, llista, ordre++, e.nom, 0, e.alternatiu, 0, 0)) return false;
            noms.insert(clauNom(llista, e.nom, e.alternatiu));
            ++r.inserits;
        }
        liniaActual = 0;
        return true;
    }) == TResultatCanvi::Desat;
    if (!r.ok) {
        r.inserits = 0;
        r.linia = liniaActual;
        r.error = liniaActual > 0
                      ? QStringLiteral("No s'ha pogut importar la línia %1; no s'ha importat res.").arg(liniaActual)
                      : QStringLiteral("No s'han pogut llegir els elements de la llista; no s'ha importat res.");
        return r;
    }
    if (refusats > 0) r.log = ansi(log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return r;
}

TResultatImportacio ImportarFitxerElements(int llista, const QString& fitxer) {
    TResultatImportacio r;
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("No es pot llegir el fitxer %1.").arg(fitxer);
        return r;
    }
    const QByteArray dades = f.readAll();
    f.close();
    if (LiniesBytes(dades).isEmpty()) {
        r.ok = true;
        return r;
    }
    r = ImportarElementsLlista(llista, dades);
    if (r.ok && !r.log.isEmpty()) {
        QSaveFile log(fitxer + QStringLiteral(".log"));
        if (!log.open(QIODevice::WriteOnly) || log.write(r.log) != r.log.size() || !log.commit())
            r.error = QStringLiteral("No es pot escriure el registre %1.log.").arg(fitxer);
    }
    recarregarCache(llista);
    return r;
}

int CaracterProhibitElement(const QString& text) {
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\t')) return 37352;
        if (ch == QLatin1Char('\r')) return 37353;
        if (ch == QLatin1Char('\n')) return 37354;
    }
    return 0;
}

bool ExportarFitxerElements(int llista, const QString& fitxer, QString* error) {
    QByteArray dades;
    // A list the definitions do not know is not one: its empty read would
    // write an empty file.
    const TLlistesDesp* definicions = marc().llistesDesp.get();
    const bool coneguda = !definicions || definicions->count() == 0 || definicions->IdLlista(llista) != 0;
    const TElementsLlista* e = coneguda ? elementsLlista(llista) : nullptr;
    if (!e) {
        if (error) *error = TextLiteral(37350);
        return false;
    }
    for (const TElementsLlista::Element& el : e->elements) {
        int prohibit = CaracterProhibitElement(el.elem.nom);
        if (prohibit == 0) prohibit = CaracterProhibitElement(el.elem.alternatiu);
        if (prohibit != 0) {
            // Written as it stands, it would come back as other fields or as
            // two elements.
            if (error) *error = TextLiteral(37355).arg(el.elem.nom) + QLatin1Char('\n') + TextLiteral(prohibit);
            return false;
        }
        QByteArray linia;
        if (!AWindows1252(el.elem.nom + QLatin1Char('\t') + el.elem.alternatiu, linia)) {
            if (error)
                *error = QStringLiteral("L'element \"%1\" té caràcters que el fitxer no pot guardar; no s'ha "
                                        "exportat res.")
                             .arg(el.elem.nom);
            return false;
        }
        dades += linia + "\r\n";
    }
    QSaveFile f(fitxer);
    if (!f.open(QIODevice::WriteOnly) || f.write(dades) != dades.size() || !f.commit()) {
        if (error) *error = QStringLiteral("No es pot escriure el fitxer %1.").arg(fitxer);
        return false;
    }
    return true;
}

// ---- Element editor ------------------------------------------------------------------

int ValidarElementLlista(TDadesElement& d, const QList<int>& llistesObligatories) {
    d.nom = d.nom.trimmed();
    d.alternatiu = d.alternatiu.trimmed();
    TConnexioBD* c = marc().connexio.get();
    const QString altreId = QStringLiteral("LidId <> %1").arg(d.id);
    if (d.llista == 3113000) {
        const QString prefix = d.alternatiu.left(2).toUpper().trimmed();
        if (prefix == QLatin1String("MU") || prefix == QLatin1String("XX") || prefix == QLatin1String("I"))
            return 35112;
        const auto altres = filesLlista(c, d.llista, altreId);
        if (!altres) return ElementNoValidat;
        for (const FilaNom& f : *altres)
            if (f.alt.left(2).toUpper() == prefix) return 35112;
    }
    if (d.sistema && d.alternatiu.isEmpty()) return 71427;
    if (d.nom.isEmpty()) return 29038;
    // The text file holds one element a line, name and code parted by a tab.
    if (const int prohibit = CaracterProhibitElement(d.nom)) return prohibit;
    if (const int prohibit = CaracterProhibitElement(d.alternatiu)) return prohibit;
    for (int obligatoria : llistesObligatories) {
        bool te = false;
        for (const auto& [llista, elements] : d.dependencies) te = te || (llista == obligatoria && !elements.isEmpty());
        if (!te) return 29732;
    }
    const auto altres = filesLlista(c, d.llista, altreId);
    if (!altres) return ElementNoValidat;
    const QString clau = clauNom(d.llista, d.nom, d.alternatiu);
    for (const FilaNom& f : *altres) {
        if (d.llista == 3239000 && f.alt != d.alternatiu) continue;
        if (clauNom(d.llista, f.nom, f.alt) == clau) return 23037;
    }
    if (!d.alternatiu.isEmpty())
        for (const FilaNom& f : *altres)
            if (f.mod == 1 && f.alt.compare(d.alternatiu, Qt::CaseInsensitive) == 0) return 28369;
    return 0;
}

int DesarElementLlista(TDadesElement& d, const QList<int>& llistesRelacionades,
                       std::function<void(bool desat, const TDadesElement& escrit)> rellegit) {
    TConnexioBD* c = marc().connexio.get();
    const bool nou = d.id == 0;
    // A name still the literal's text keeps the literal.
    const bool ambLiteral = d.literal != 0 && !TextLiteral(d.literal).isEmpty() && TextLiteral(d.literal) == d.nom;
    const int literal = ambLiteral ? d.literal : 0;
    const QString nomDesat = ambLiteral ? QString() : d.nom;
    int id = d.id;
    const bool ok = ferTransaccio(c, true, [&] {
        if (nou) {
            id = NouIdElementLlista(d.llista, c);
            const auto maxOrd = enter(c, QStringLiteral("MAX(LidOrd)"), QStringLiteral("LidLis = %1").arg(d.llista));
            if (!maxOrd) return false;
            if (!inserirElement(c, id, d.llista, *maxOrd + 1, nomDesat, literal, d.alternatiu, d.exportar ? 1 : 0,
                                d.sistema ? 1 : 0))
                return false;
        } else {
            TConsulta q(c);
            q.Param.Tipus = QLatin1Char('U');
            q.Param.Taules << lid;
            q.Param.Sets << QStringLiteral("LidLis = %1").arg(d.llista) << QStringLiteral("LidNom = :_LidNom")
                         << QStringLiteral("LidLit = %1").arg(literal) << QStringLiteral("LidAlt = :_LidAlt")
                         << QStringLiteral("LidAcc = %1").arg(d.exportar ? 1 : 0)
                         << QStringLiteral("LidMod = %1").arg(d.sistema ? 1 : 0);
            q.AfegirParametre(QStringLiteral("_LidNom"), nomDesat, QLatin1Char('S'));
            q.AfegirParametre(QStringLiteral("_LidAlt"), d.alternatiu, QLatin1Char('S'));
            q.Param.Condicions << QStringLiteral("LidId = %1").arg(id);
            if (!executar(q)) return false;
        }
        for (int r : llistesRelacionades)
            if (!ferDelete(lisdep,
                           QStringLiteral("LisDepLis = %1 AND LisDepLi2 = %2 AND LisDepEl2 = %3").arg(r).arg(d.llista).arg(id),
                           c))
                return false;
        for (const auto& [r, elements] : d.dependencies) {
            if (!llistesRelacionades.contains(r)) continue;
            for (int e : elements) {
                TConsulta q(c);
                q.Param.Tipus = QLatin1Char('I');
                q.Param.Taules << lisdep;
                q.Param.Camps << QStringLiteral("LisDepLis") << QStringLiteral("LisDepEle") << QStringLiteral("LisDepLi2")
                              << QStringLiteral("LisDepEl2");
                q.Param.Valors << QString::number(r) << QString::number(e) << QString::number(d.llista)
                               << QString::number(id);
                if (!executar(q)) return false;
            }
        }
        // Should the COMMIT get no reply: what is stored, read back.
        TDadesElement escrit = d;
        escrit.id = id;
        escrit.nom = nomDesat;
        escrit.literal = literal;
        RellegirSiIncert(c, [escrit, rellegit] {
            const std::optional<bool> desat = RellegirElementLlista(escrit);
            if (!desat) return false;
            if (rellegit) rellegit(*desat, escrit);
            return true;
        });
        return true;
    }) == TResultatCanvi::Desat;
    if (!ok) return 0;
    d.id = id;
    if (nou) {
        TComboElem e;
        e.id = id;
        e.alternatiu = d.alternatiu;
        e.nom = d.nom;
        e.lletra = TextDefinicioLlista(d.llista, "LisVeu");
        e.literal = literal;
        afegirElementCache(d.llista, e);
    } else {
        canviarElementCache(d.llista, id, d.nom, d.alternatiu);
    }
    if (TLlistesDesp* l = marc().llistesDesp.get()) {
        for (int r : llistesRelacionades) l->TreureDependencies(d.llista, id, r);
        for (const auto& [r, elements] : d.dependencies)
            if (llistesRelacionades.contains(r))
                for (int e : elements) l->AfegirDependencia(r, e, d.llista, id);
    }
    return id;
}

std::optional<bool> RellegirElementLlista(const TDadesElement& escrit) {
    TConsulta q(marc().connexio.get());
    q.Param.Camps << QStringLiteral("LidLis") << QStringLiteral("LidNom") << QStringLiteral("LidLit")
                  << QStringLiteral("LidAlt") << QStringLiteral("LidAcc") << QStringLiteral("LidMod");
    q.Param.Taules << lid;
    q.Param.Condicions << QStringLiteral("LidId = :_LidId");
    q.AfegirParametre(QStringLiteral("_LidId"), QString::number(escrit.id), QLatin1Char('I'));
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    const TResultat& r = *q.Resultat();
    // Stored when the row holds what the change wrote (a rename whose
    // COMMIT never ran still holds the old name).
    const bool desat = !r.Eof() && r.Enter(QStringLiteral("LidLis")) == escrit.llista &&
                       r.Text(QStringLiteral("LidNom")) == escrit.nom &&
                       r.Enter(QStringLiteral("LidLit")) == escrit.literal &&
                       r.Text(QStringLiteral("LidAlt")) == escrit.alternatiu &&
                       r.Enter(QStringLiteral("LidAcc")) == (escrit.exportar ? 1 : 0) &&
                       r.Enter(QStringLiteral("LidMod")) == (escrit.sistema ? 1 : 0);
    recarregarCache(escrit.llista);
    recarregarDependencies();
    return desat;
}

bool EsborrarElementLlista(int llista, int element, std::function<void(bool esborrat)> esborrat) {
    TConnexioBD* c = marc().connexio.get();
    // Should the COMMIT get no reply: whether the element is still there.
    const auto relectura = [llista, element, esborrat] {
        const auto hiEs = enter(marc().connexio.get(), QStringLiteral("COUNT(*)"), QStringLiteral("LidId = %1").arg(element));
        if (!hiEs) return false;
        recarregarCache(llista);
        recarregarDependencies();
        if (esborrat) esborrat(*hiEs == 0);
        return true;
    };
    const bool ok = ferTransaccio(c, false, [&] {
        // A vanished element changes nothing.
        const auto hiEs = enter(c, QStringLiteral("COUNT(*)"), QStringLiteral("LidId = %1").arg(element));
        const auto ordre = enter(c, QStringLiteral("MAX(LidOrd)"), QStringLiteral("LidId = %1").arg(element));
        if (!hiEs || !ordre || *hiEs == 0) return false;
        return ferDelete(lid, QStringLiteral("LidId = %1").arg(element), c) &&
               ferDelete(lisdep, QStringLiteral("(LisDepLi2 = %1 AND LisDepEl2 = %2) OR (LisDepLis = %1 AND LisDepEle = %2)")
                                     .arg(llista)
                                     .arg(element),
                         c) &&
               ferUpdate(lid, QStringLiteral("LidOrd = LidOrd - 1"),
                         QStringLiteral("LidLis = %1 AND LidOrd > %2").arg(llista).arg(*ordre), c);
    }, {}, relectura) == TResultatCanvi::Desat;
    if (!ok) return false;
    treureElementCache(llista, element);
    recarregarDependencies();
    return true;
}

QStringList UsosElementLlista(int llista, int element, const QString& titolGestor) {
    QStringList linies;
    const QString lisVal = TextDefinicioLlista(llista, "LisVal");
    // A list that stores nothing for its elements cannot be used by a record.
    if (lisVal != QLatin1String("I") && lisVal != QLatin1String("T") && lisVal != QLatin1String("A")) return linies;
    const auto elem = elementDeLlista(llista, element);
    if (!elem) return linies;
    const QString valor = ValorPerLletra(*elem, lisVal);
    TConsulta q;
    q.Param.Camps << QStringLiteral("CmpTau") << QStringLiteral("CmpCol");
    q.Param.Taules << QStringLiteral("cmp");
    q.Param.Condicions << QStringLiteral("CmpN01 = %1").arg(llista) << QStringLiteral("CmpCtr LIKE 'Combo%'")
                       << QStringLiteral("CmpCla LIKE 'TReg%'");
    if (!q.Executar() || !q.Resultat()) return linies;
    QList<QPair<QString, QString>> parells;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const QPair<QString, QString> p{r->Text(QStringLiteral("CmpTau")), r->Text(QStringLiteral("CmpCol")).toUpper()};
        if (!parells.contains(p)) parells << p;
    }
    for (const auto& [taula, columna] : parells) {
        const QString clau = ClauTaula(taula);
        if (clau.isEmpty() || !TRenderSQL::NomValid(taula) || !TRenderSQL::NomValid(columna) ||
            !TRenderSQL::NomValid(clau))
            continue;
        TConsulta u;
        u.Param.Camps << QStringLiteral("RegStr") << QStringLiteral("RegEst") << QStringLiteral("COUNT(*) AS cnt");
        u.Param.Taules << taula << QStringLiteral("reg");
        u.Param.CampsUnio << clau << QStringLiteral("RegId");
        u.Param.Unions << QStringLiteral("I0011");
        u.Param.Condicions << QStringLiteral("RegEst<>'X'") << columna + QStringLiteral(" = :_Valor");
        u.AfegirParametre(QStringLiteral("_Valor"), valor, QLatin1Char('S'));
        u.Param.Grup << QStringLiteral("RegStr") << QStringLiteral("RegEst");
        if (!u.Executar() || !u.Resultat()) continue;
        for (TResultat* r = u.Resultat(); !r->Eof(); r->Next())
            linies << TextLiteral(28325) + QLatin1Char(' ') + r->Text(QStringLiteral("cnt")) + QLatin1Char(' ') +
                          TextLiteral(28326) + QLatin1Char(' ') + NomModul(r->Enter(QStringLiteral("RegStr"))) +
                          QLatin1Char(' ') + TextLiteral(28327) + QLatin1Char(' ') +
                          TextLiteral(r->Text(QStringLiteral("RegEst")) == QLatin1String("A") ? 100091 : 100092) +
                          QLatin1Char(' ') + TextLiteral(28328) + QLatin1Char(' ') + titolGestor + QLatin1Char('.');
    }
    return linies;
}
