/*
 * Builds the tabs of a record's card. ConstruirPaginesDetall finds the window of the module, turns
 * its page rows into form sheets, and for some states lets the pages check their links and calls
 * AfegirPaginesVincles. That function opens an embedded list for the inverse link types of the
 * module, with ids from the direct links or, where the type inherits, from VinclesHeretats.
 * SeguentIdElement numbers a new element from the sheets and elements already on the card, so one
 * list must be opened before the next number is asked for.
 */
#include "records/ConstructorPagines.h"

#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/EstructModuls.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/MemoriaMetadades.h"
#include "data/TaulaPag.h"
#include "records/ChildForm.h"
#include "records/DetallRegistre.h"
#include "records/Reg.h"
#include "records/ServeisLlistes.h"

#include <QSet>
#include <QTabWidget>
#include <memory>

namespace {

// The value of a name=value line (the first of the name); empty when none.
QString valorParametre(const QStringList& linies, const QString& nom) {
    // The "=" is part of the prefix, so a search for "5#1" does not match a line that starts with
    // "5#10=".
    const QString prefix = nom + QLatin1Char('=');
    for (const QString& l : linies)
        if (l.startsWith(prefix, Qt::CaseInsensitive)) return l.mid(prefix.size());
    return {};
}

// An integer above 0 of a text, else 0.
int enterPositiu(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

TDefElement* descripcioFull(QTabWidget* pagines, int index) {
    auto* full = qobject_cast<TFormSheet*>(pagines->widget(index));
    return full ? full->Descripcio : nullptr;
}

// The description of the i-th page built: the caller's for the first, else a copy.
TDefElement* descripcioPagina(TDefElement* descripcio, int i) {
    // The first page uses the caller's own object, whose NumPagina is changed; later pages get a
    // copy each, so that one page's number does not overwrite another's.
    if (i == 0) {
        descripcio->NumPagina = 0;
        return descripcio;
    }
    auto* copia = new TDefElement;
    CopiarDefElement(*descripcio, *copia);
    copia->NumPagina = i;
    return copia;
}


}  // namespace

void LletresModul(TDefElement& e, const TModul& m) {
    const auto lletra = [](QChar c) { return c.isNull() ? QLatin1Char('Z') : c; };
    e.ModEst = lletra(m.StrEst);
    e.ModCan = lletra(m.StrCan);
    e.ModEli = lletra(m.StrEli);
    e.ModRep = lletra(m.StrRep);
    e.ModNum = lletra(m.StrNum);
    e.ModUni = lletra(m.StrUni);
    e.BaseNum = BaseNumeracio(m, marc().dataHoraActual);
    e.Prefix = m.StrPrf;
    e.Sufix = m.StrSuf;
    e.ModVis = m.StrVis;
    e.ModAcc = m.StrAcc;
}

bool ModulPermesFitxa(int modul) {
    return modul == 0 || (marc().memoria && marc().memoria->ModulHabilitat(modul));
}

bool AfegirPaginaConfiguracio(int modul, TDefElement* descripcio, QTabWidget* pagines, const QString& titol) {
    const int index = IndexClasseConfiguracio(modul);
    if (index < 0 || !pagines) return false;
    ObrirFormulariFill(ClasseConfiguracio(index), pagines, titol, descripcio);
    // The last tab is taken to be the one just opened. The page of class index 0 is built, but its
    // tab stays hidden.
    pagines->setTabVisible(pagines->count() - 1, index > 0);
    return true;
}

namespace {
// The window whose pages make a module's card (its final structure).
int finestraModul(int modul) {
    const TContextMarc& m = marc();
    return m.estructModuls ? m.estructModuls->ValorEnter(modul, QStringLiteral("StrFin")) : 0;
}
}  // namespace

bool ConstruirPaginesDetall(TDefElement* descripcio, QTabWidget* pagines, const QStringList* parametres) {
    if (!descripcio || !pagines) return false;
    TContextMarc& m = marc();
    // A "MOD=" parameter wins over the module's own window: "MOD=40" builds window 40, while
    // "MOD=0" or "MOD=x" falls back to StrFin.
    int finestra = parametres ? enterPositiu(valorParametre(*parametres, QStringLiteral("MOD"))) : 0;
    if (finestra == 0) finestra = finestraModul(descripcio->Modul);
    if (finestra == 0 || !m.taulaPag) return false;

    const int primera = pagines->count();
    int i = 0;
    const QList<const TRegistrePag*> files = m.taulaPag->PaginesFinestra(finestra);
    for (qsizetype j = 0; j < files.size(); ++j) {
        const TRegistrePag& fila = *files[j];
        QString titol;
        // The literal of the link type is tried for the first row of the window only; after it
        // come the page's own literal and then its name.
        if (j == 0 && descripcio->TipusVincle > 0 && m.llistaXfi) {
            const int lit = m.llistaXfi->ValorEnter(descripcio->TipusVincle, QStringLiteral("XfiLit"));
            if (lit > 0) titol = TextLiteral(lit);
        }
        if (titol.isEmpty() && fila.PagLit > 0) titol = TextLiteral(fila.PagLit);
        if (titol.isEmpty()) titol = fila.PagNom;

        const QString classe = fila.PagCla.trimmed();
        if (const TFabricaPagina fabrica = ClassePagina(classe)) {
            ObrirFormulariFill(fabrica, pagines, titol, descripcioPagina(descripcio, i));
            ++i;
        } else if (fila.PagCla == QLatin1String("ConfiguracioModul")) {
            // RegId, not Modul, is looked up here: the page configures the module that the card's
            // record stands for. An unknown id gives structure 0.
            const TModul* definicio = m.estructModuls ? m.estructModuls->ModulPerId(descripcio->RegId) : nullptr;
            const int estructura = definicio ? definicio->StrStr : 0;
            TDefElement* d = descripcioPagina(descripcio, i);
            // When no page is added nothing takes the copy, so it is deleted here; the caller's
            // own description is left to the caller.
            if (!AfegirPaginaConfiguracio(estructura, d, pagines, titol) && d != descripcio) delete d;
            ++i;
        } else if (AvisarClasseSenseFabrica(classe)) {
            // A listed class whose page this program lacks is left out, and
            // reported the first time a window names it.
            RegistrarError(QStringLiteral("TMarc"), QStringLiteral("ConstruirPaginesDetall"), QStringLiteral("D00002"),
                           QStringLiteral("Classe de pàgina sense formulari: %1 (finestra %2)").arg(classe).arg(finestra));
        }
        // Any other class adds nothing.
    }

    if (descripcio->Estat == QLatin1String("A") || descripcio->Estat.isEmpty()) {
        // Each new record page checks its links against the modules (link
        // buttons take their tags; multiple links without a control get a list).
        const int darrera = pagines->count();
        // The end is fixed before the loop because the checks may add tabs of their own, which are
        // not to be visited.
        for (int p = primera; p < darrera; ++p)
            if (auto* full = qobject_cast<TFormSheet*>(pagines->widget(p)))
                if (auto* pagina = qobject_cast<TReg*>(full->Form)) pagina->ComprovarModulsVincles();
        // AfegirPaginesVincles numbers its elements from 1 up, so this test keeps linked elements
        // from opening link lists in turn.
        if (descripcio->IdElement == 0) AfegirPaginesVincles(*descripcio, pagines);
    }
    if (pagines->count() > 0) pagines->setCurrentIndex(0);
    // Whether a page took the caller's description.
    for (int p = primera; p < pagines->count(); ++p) {
        auto* full = qobject_cast<TFormSheet*>(pagines->widget(p));
        if (full && full->Descripcio == descripcio) {
            if (!full->Form) full->ConservarDescripcio();
            return true;
        }
    }
    // False tells the caller that no sheet added here holds its description, for example when no
    // row of the window gave a page.
    return false;
}

int LongitudNomFitxa(int modul) {
    const int finestra = finestraModul(modul);
    if (finestra == 0 || !marc().taulaPag) return 0;
    int longitud = 0;
    // The smallest length above 0 wins: 0, 60 and 40 give 40. The answer stays 0 when no class
    // gives a length.
    for (const TRegistrePag* fila : marc().taulaPag->PaginesFinestra(finestra))
        if (const int n = LongitudNomClasse(fila->PagCla); n > 0 && (longitud == 0 || n < longitud)) longitud = n;
    return longitud;
}

int SeguentIdElement(QTabWidget* pagines) {
    // Sheets numbered 0, 0 and 3 on a card that also lists element 5 give 6. Gaps are not filled.
    int darrer = 0;
    if (!pagines) return 1;
    for (int i = 0; i < pagines->count(); ++i)
        if (const TDefElement* d = descripcioFull(pagines, i)) darrer = std::max(darrer, d->IdElement);
    // Elements handed to embedded lists are listed by the card even before
    // their list shows a sheet.
    for (QWidget* w = pagines->parentWidget(); w; w = w->parentWidget())
        if (auto* fitxa = qobject_cast<TDetallRegistre*>(w)) {
            for (const auto& [element, ordre] : fitxa->OrdreElements) darrer = std::max(darrer, element.toInt());
            break;
        }
    return darrer + 1;
}

void AfegirPaginesVincles(const TDefElement& d, QTabWidget* pagines) {
    TContextMarc& m = marc();
    if (!pagines || !m.memoria || !m.llistaXfi || !m.estructModuls) return;
    TConnexioBD* connexio = m.connexio.get();
    // Inverse link types are listed under "module#n" from 1 up: with "12#1=40" and "12#2=41"
    // module 12 has two, and the missing "12#3" ends the loop. A gap would hide the entries after
    // it.
    for (int n = 1;; ++n) {
        const QString nom = QString::number(d.Modul) + QLatin1Char('#') + QString::number(n);
        const int t = enterPositiu(valorParametre(m.memoria->xfiInverses, nom));
        if (t == 0) break;
        const int desti = m.llistaXfi->ValorEnter(t, QStringLiteral("XfiOst"));
        if (!ModulPermesFitxa(desti)) continue;

        auto e = std::make_unique<TDefElement>();
        InicialitzarDefElement(*e);
        e->Modul = desti;
        const TModul* definicio = m.estructModuls->Modul(desti);
        if (!definicio || definicio->StrId == 0) continue;  // no definition: nothing for this type
        e->IdElement = SeguentIdElement(pagines);
        e->IdElementPare = d.IdElement;
        e->RegEnllac = d.RegId;
        e->RegOrigen = d.RegId;
        e->TipusVincle = t;
        e->Invers = 1;
        e->VincleHer = m.llistaXfi->ValorEnter(t, QStringLiteral("XfiHer"));
        e->VincleSel = m.llistaXfi->ValorEnter(t, QStringLiteral("XfiSel"));
        LletresModul(*e, *definicio);

        // The direct links of the type to the record.
        QList<int> ids, atributs;
        {
            TConsulta q(connexio);
            q.Param.Camps << QStringLiteral("XnoOri") << QStringLiteral("XnoAtr");
            q.Param.Taules << QStringLiteral("xno");
            q.Param.Condicions << QStringLiteral("XnoXfi = :_Xfi") << QStringLiteral("XnoDst = :_Dst")
                               << QStringLiteral("XnoEst = 0");
            q.Param.Ordre << QStringLiteral("XnoDst");
            q.AfegirParametre(QStringLiteral("_Xfi"), QString::number(t), QLatin1Char('I'));
            q.AfegirParametre(QStringLiteral("_Dst"), QString::number(d.RegId), QLatin1Char('I'));
            if (!q.Executar() || !q.Resultat()) return;
            for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
                ids << r->Enter(QStringLiteral("XnoOri"));
                atributs << r->Enter(QStringLiteral("XnoAtr"));
            }
        }
        if (e->VincleHer == 1) {
            QHash<int, int> directes;
            for (qsizetype k = 0; k < ids.size(); ++k) directes.insert(ids[k], atributs[k]);
            QList<QPair<int, int>> registres;
            TConsulta q(connexio);
            q.Param.Camps << QStringLiteral("RegId") << QStringLiteral("RegPare");
            q.Param.Taules << QStringLiteral("reg");
            q.Param.Condicions << QStringLiteral("RegStr = :_Str") << QStringLiteral("RegEst = 'A'");
            q.Param.Ordre << QStringLiteral("RegId");
            q.AfegirParametre(QStringLiteral("_Str"), QString::number(desti), QLatin1Char('I'));
            if (!q.Executar() || !q.Resultat()) return;
            for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
                registres.append({r->Enter(QStringLiteral("RegId")), r->Enter(QStringLiteral("RegPare"))});
            const TVinclesHeretats h = VinclesHeretats(registres, directes);
            if (h.cicle)
                RegistrarError(QStringLiteral("ConstructorPagines"), QStringLiteral("AfegirPaginesVincles"),
                               QStringLiteral("G00009"),
                               QStringLiteral("RegPare cycle among records of module %1").arg(desti));
            // The computed lists replace the direct ones. A direct link whose origin is not among
            // the records read above drops out, and so does one with attribute 0 that has nothing
            // to inherit.
            ids = h.ids;
            atributs = h.atributs;
        }
        // The first entry of ids is XfiNum, not a record, so ids is one longer than atributs: the
        // record in ids[k + 1] goes with atributs[k].
        ids.prepend(m.llistaXfi->ValorEnter(t, QStringLiteral("XfiNum")));

        TServeisLlistes* serveis = serveisLlistes();
        if (!serveis) continue;  // no record lists yet: no list page opens
        TPeticioLlista p;
        p.tipusLlista = desti;
        p.mode = 3;
        p.element = e.release();  // the embedded list owns it
        p.valor = -1;
        p.pagines = pagines;
        // Both pointers lead to locals of this loop pass, so they are valid only while
        // ObrirRegistre runs.
        p.ids = &ids;
        p.atributs = &atributs;
        serveis->ObrirRegistre(p);
    }
}

TVinclesHeretats VinclesHeretats(const QList<QPair<int, int>>& registres, const QHash<int, int>& directes) {
    TVinclesHeretats r;
    QHash<int, int> pares;
    pares.reserve(registres.size());
    // Parents are mapped before any walk because a parent may come later in the list than its
    // child.
    for (const auto& [id, pare] : registres) pares.insert(id, pare);
    // A walk longer than the number of records has met a record twice.
    const qsizetype limit = registres.size();
    // Take records 1, 2 (parent 1) and 3 (parent 2), with direct attributes 5 on record 1 and 2 on
    // record 3. The answer is 5, -5, -5: record 2 takes 5 from record 1, and the 2 of record 3 is
    // beaten by the same 5. The minus sign marks an attribute that comes from an ancestor.
    for (const auto& [id, pare] : registres) {
        const auto propi = directes.constFind(id);
        const int own = propi == directes.cend() ? 0 : *propi;
        int millor = own;
        int actual = pare;
        qsizetype passos = 0;
        while (actual != 0) {
            const auto p = pares.constFind(actual);
            if (p == pares.cend()) break;
            // With two records that are each other's parent, the third step passes the limit of 2.
            // The walk stops there, but the best value found so far is kept and the remaining
            // records are still worked out.
            if (++passos > limit) {
                r.cicle = true;
                break;
            }
            const auto a = directes.constFind(actual);
            if (a != directes.cend()) millor = std::max(millor, *a);
            actual = *p;
        }
        // On a tie with an ancestor the values are equal, so the record's own attribute stands and
        // keeps its sign.
        if (millor != own) millor = -millor;
        if (millor != 0) {
            r.ids << id;
            r.atributs << millor;
        }
    }
    return r;
}
