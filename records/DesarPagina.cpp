#include "records/DesarPagina.h"

#include "controls/DesferEdicio.h"
#include "common/RegistreErrors.h"
#include "data/ConsultesModuls.h"
#include "data/InterficieUsuari.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/DescriptorsTaula.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/Tau.h"
#include "data/TaulaPag.h"
#include "records/Reg.h"

#include "common/CondicionsLot.h"
#include "common/Consulta.h"
#include "common/ConnexioBD.h"
#include "common/DataHora.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Edicions.h"
#include "controls/Dates.h"
#include "data/ArbreRegistres.h"
#include "data/CampsOblig.h"
#include "data/Cmp.h"
#include "data/EscripturaVincles.h"
#include "data/NumBase.h"
#include "data/NumeracioRegistres.h"
#include "data/RegistreReg.h"
#include "data/RelecturaRegistre.h"
#include "data/RellotgeServidor.h"
#include "data/SupressioRegistres.h"
#include "data/TaulaMeta.h"
#include "data/Transaccio.h"
#include "data/VinclesRelacio.h"
#include "records/DetallRegistre.h"
#include "records/EnllacControls.h"
#include "records/EsborrarRegistre.h"
#include "records/RegDisseny.h"
#include "records/RegExt.h"
#include "records/SentenciaDetall.h"
#include "records/VinclesPagina.h"

#include <QApplication>
#include <QHash>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>

const TTau* TaulaPrincipalPagina(const TReg& p) {
    const QString classe = p.NomClasse();
    QString taula;
    if (classe.compare(QLatin1String("TRegLloc01"), Qt::CaseInsensitive) == 0) taula = QStringLiteral("detloc");
    else if (marc().memoria) taula = marc().memoria->taulesModuls.TaulaModul(p.Element ? p.Element->Modul : 0);
    if (!taula.isEmpty() && marc().memoria)
        if (const TTau* t = marc().memoria->taules.Descriptor(taula)) return t;
    TLlistaTau llista;
    AfegirClasseFormulari(QLatin1Char('W') + classe.mid(1), llista);
    if (llista.isEmpty() && marc().taulaPag && p.Element) {
        const int fin = EstructuraFinalModul(p.Element->Modul);
        for (const TRegistrePag* pag : marc().taulaPag->PaginesFinestra(fin)) {
            AfegirClasseFormulari(QLatin1Char('W') + pag->PagCla.mid(1), llista);
            if (!llista.isEmpty()) break;
        }
    }
    if (llista.isEmpty()) {
        RegistrarError(p.objectName().isEmpty() ? classe : p.objectName(), QStringLiteral("GetInfoTaulaPral"),
                       QStringLiteral("G00009"), TextLiteral(71169), QString());
        return nullptr;
    }
    return llista.first();
}


// ---- checks ---------------------------------------------------------------------

namespace {

bool NomSql(const QString& nom) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nom).hasMatch();
}

void Avisar(TReg& p, const QString& text) {
    p.ErrorDesat = text;
    marc().ui().missatge(text);
}

// Trims the texts and cuts the pickers to their part.
void NetejarTextos(TReg& p) {
    for (QWidget* w : std::as_const(p.Components)) {
        switch (TipusExacte(w)) {
        case TipusControl::Edit:
        case TipusControl::EditBoto: {
            auto* e = static_cast<QLineEdit*>(w);
            if (e->text() != e->text().trimmed()) e->setText(e->text().trimmed());
            break;
        }
        case TipusControl::Memo: {
            auto* m = static_cast<TMemo*>(w);
            const QString t = m->toPlainText();
            if (t != t.trimmed()) m->setPlainText(t.trimmed());
            break;
        }
        case TipusControl::DataHora: {
            auto* d = static_cast<TDateTimePicker*>(w);
            const TDateTime v = d->valor();
            const TDateTime tallat = TallarValorSelector(v, d->tipus() == TSelectorDataHora::Tipus::Data);
            if (tallat != v) d->setValor(tallat);
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace

bool ValidarRegistrePagina(TReg& p) {
    // Typed texts of open lists become elements; a text that stands for no
    // stored element stops the save (what was typed stays in the card).
    for (int i = 0; i < p.Components.size(); ++i) {
        QWidget* w = p.Components[i];
        if (TipusExacte(w) != TipusControl::Combo) continue;
        const int camp = p.CampDeComponent(i);
        const TCBas* c = camp >= 0 && p.Ext ? p.Ext->Definicio(camp) : nullptr;
        if (c && !TeMarca(*c, QLatin1Char('N')) && !afegirElementTeclejat(static_cast<TComboBox*>(w))) return false;
    }
    NetejarTextos(p);
    if (!p.ModeMultiple) {
        const TVinclesOblig* oblig = marc().vinclesOblig.get();
        for (const auto& r : p.Relacions) {
            const bool obligatori = r->Auxiliar1 == 1 || (oblig && oblig->EsObligatori(p.Element->Modul, r->XfiId));
            bool teEntrades = false;
            for (const auto& v : r->Vincles)
                if (v->XnoEst == 0) teEntrades = true;
            if (!obligatori || teEntrades) continue;
            if (p.Hoste && p.PaginesHoste) {
                int idx = p.Hoste->IndexPaginaRegistre(r->XfiId);
                if (idx < 0) idx = p.Hoste->IndexPaginaClasse(p.NomClasse());
                if (idx >= 0) p.PaginesHoste->setCurrentIndex(idx);
            }
            Avisar(p, TextLiteral(70563) + QLatin1Char(' ') + (r->XfiLit ? TextLiteral(r->XfiLit) : r->Titol));
            return false;
        }
    }
    // Links inherited from elsewhere are confirmed: the answer is true when
    // the user refused them, which stops the save.
    if (p.ConfirmarVinclesHeretats()) return false;
    if (!p.Ext) return true;
    int index = -1;
    QString missatge;
    if (p.ModeMultiple) {
        if (p.Hoste && std::any_of(p.Relacions.begin(), p.Relacions.end(), [](const auto& r) { return r->Canviat; }))
            p.Hoste->CanvisVincles = true;
        // The values as the preparation left them: the user's fields and the
        // record's stored values for the others (re-reading the controls
        // would check the template's blanks instead).
        if (!p.Ext->ComprovarObligatoris(index, missatge) || !p.ComprovarDades(index, missatge)) {
            if (p.Hoste && !p.Hoste->ErrorsIds.contains(p.Element->RegId)) {
                p.Hoste->ErrorsIds.append(p.Element->RegId);
                const TCBas* c = p.Ext->Definicio(index);
                p.Hoste->ErrorsText.append(QString::number(c ? c->CmpLit : -1) + QLatin1Char('=') + missatge);
            }
        }
        return true;
    }
    p.LlegirValors();
    p.Ext->SetElement(p.Element.get());
    const QList<int> visibles = p.IdsCampsVisibles();
    p.Ext->SetCampsAComprovar(&visibles);
    const bool ok = p.Ext->ComprovarObligatoris(index, missatge) && p.ComprovarDades(index, missatge);
    p.Ext->SetCampsAComprovar(nullptr);
    if (ok) {
        // Dependent lists agree, and no linked agent is inactive on the record's date.
        for (QWidget* w : std::as_const(p.Components))
            if (TipusExacte(w) == TipusControl::Combo && !p.ComprovarDependencies(w)) return false;
        return p.ComprovarAgentsInactius();
    }
    QApplication::beep();
    if (index >= 0 && !(p.Hoste && p.Hoste->NoRegistrada)) {
        const TCBas* c = p.Ext->Definicio(index);
        // The failing field's page comes forward (this page for a field of
        // its own class), then the field takes the focus.
        if (p.Hoste && p.PaginesHoste && c) {
            const int fulla = c->CmpCla.compare(p.NomClasse(), Qt::CaseInsensitive) == 0
                                  ? p.PaginesHoste->indexOf(p.FullaPagina)
                                  : p.Hoste->IndexPaginaClasse(c->CmpCla);
            if (fulla >= 0) {
                if (p.PaginesHoste->currentIndex() != fulla)
                    p.PaginesHoste->setCurrentIndex(fulla);
                else
                    p.Hoste->PageControlDetallChange();
            }
        }
        QWidget* w = p.ControlDeCamp(index);
        static const QList<int> enfocables = {0, 1, 2, 4, 8, 9, 10, 11, 13, 14, 15, 17, 18, 21, 23, 30, 37, 38, 41};
        if (w && c && w->isVisibleTo(&p) && w->isEnabled() && enfocables.contains(c->CmpAct)) {
            if (c->CmpAct == 2) p.FormatDataHora(w);
            w->setFocus();
        }
    }
    if (index != -2 && !missatge.isEmpty()) Avisar(p, missatge);
    return false;
}

bool HiHaCanvisPagina(TReg& p) {
    // The user's last action is taken in first (an undo it makes included).
    if (p.Desfer) p.Desfer->Actualitzar();
    NetejarTextos(p);
    for (const auto& r : p.Relacions)
        if (r->Canviat) return true;
    p.LlegirValors();
    if (p.ModeMultiple) {
        p.CampsMarcats.clear();
        p.CanvisPropis();
        p.CalcularCampsMarcats();
        return !p.CampsMarcats.empty();
    }
    return p.HiHaCanvisCarregats();
}

// ---- the save -------------------------------------------------------------------

struct TCopiaRelacions::Relacio {
    DefRelacio* r;
    int xfiId;
    bool canviat;
    std::vector<std::unique_ptr<DefVincle>> entrades;
};

TCopiaRelacions::TCopiaRelacions(const QList<TReg*>& pagines) {
    for (TReg* pg : pagines)
        for (auto& r : pg->Relacions) {
            Relacio g{r.get(), r->XfiId, r->Canviat, {}};
            g.entrades.reserve(r->Vincles.size());
            for (const auto& v : r->Vincles) g.entrades.push_back(std::make_unique<DefVincle>(*v));
            relacions_.push_back(std::move(g));
        }
}

TCopiaRelacions::~TCopiaRelacions() = default;
TCopiaRelacions::TCopiaRelacions(TCopiaRelacions&&) noexcept = default;
TCopiaRelacions& TCopiaRelacions::operator=(TCopiaRelacions&&) noexcept = default;

void TCopiaRelacions::restaurar() {
    for (Relacio& g : relacions_) {
        g.r->XfiId = g.xfiId;
        g.r->Canviat = g.canviat;
        g.r->Vincles = std::move(g.entrades);
    }
    relacions_.clear();
}

namespace {

// What a save changes on the page, kept so that a rolled-back change
// leaves the page as it was.
struct EstatPrevi {
    int regId = 0;
    QString etiqNum, etiqCre, editRegId;
    QList<QPair<TReg*, int>> pagines;           // other pages of the element and their ids
    // Every descriptor of the card's pages.
    TCopiaRelacions relacions;

    void guardar(TReg& p) {
        QList<TReg*> pagines{&p};
        if (p.Hoste)
            for (TReg* altra : p.Hoste->Pagines())
                if (altra != &p) pagines << altra;
        relacions = TCopiaRelacions(pagines);
    }
    void restaurar() { relacions.restaurar(); }
};


// The fields the page's detail row holds: column -> value, first field of a
// column wins; computed columns ("#C") and fields flagged "N" are left out.
struct CampDesat {
    QString columna;
    const TCBas* camp;
    QString valor;
    QByteArray binari;
    bool ambBinari = false;
};

class Desador {
public:
    explicit Desador(TReg& p) : p_(p), e_(*p.Element), c_(marc().connexio.get()) {}

    bool desar() {
        const TTau* tau = p_.TaulaPrincipal;
        recollirCamps(tau);
        if (!tau) {
            if (!camps_.isEmpty()) return fallar(TextLiteral(28372));
            return true;
        }
        if (!NomSql(tau->TauNom) || !NomSql(tau->TauCla))
            return fallar(TextLiteral(28373) + QLatin1Char(' ') + tau->TauNom);
        const bool lloc = p_.NomClasse().compare(QLatin1String("TRegLloc01"), Qt::CaseInsensitive) == 0 &&
                          e_.Modul != 3014;
        if (e_.NumPagina > 0) {
            if (e_.Mode == 0) return true;
            if (p_.ModeMultiple) {
                const int vigent = RegistreVigent(e_.RegId, e_.Modul);
                if (vigent > 0) e_.RegId = vigent;
            }
            if (!escriureDetall(*tau, existeixDetall(*tau, e_.RegId) ? 'U' : 'I')) return false;
            return escriureVincles();
        }
        if (e_.Mode == 2 || (p_.ModeMultiple && e_.Mode != 1)) return canviar(*tau, lloc);
        if (e_.Mode == 1) return nou(*tau, lloc);
        return true;
    }

    const QString& nouNum() const { return num_; }
    TDateTime creacio() const { return creacio_; }

private:
    bool fallar(const QString& text) {
        if (!text.isEmpty()) Avisar(p_, text);
        else if (p_.ErrorDesat.isEmpty()) p_.ErrorDesat = QStringLiteral("error");
        return false;
    }

    int tipusRegistre() const {
        const QString t = p_.Ext ? p_.Ext->ValorPerMarca(QStringLiteral("T")) : QString();
        return t.toInt();
    }
    QString nomRegistre() const {
        QString n = p_.Ext ? p_.Ext->ValorPerMarca(QStringLiteral("O")) : QString();
        const int mida = marc().taulaMeta ? marc().taulaMeta->MidaCamp(QStringLiteral("reg"), QStringLiteral("RegNom")) : 0;
        if (mida > 0) n = n.left(mida);
        return n;
    }
    // The name a change writes: the page's, or the stored one when the page
    // gives none (a page without a name field, an empty one), so that a
    // change never blanks the record's name.
    QString nomCanvi() const {
        const QString n = nomRegistre();
        return n.trimmed().isEmpty() ? NomRegistre(e_.RegId) : n;
    }

    void recollirCamps(const TTau* tau) {
        if (!p_.Ext) return;
        QList<int> ordre = p_.CampsControls.keys();
        std::sort(ordre.begin(), ordre.end());
        QSet<QString> vistes;
        for (int component : std::as_const(ordre)) {
            const int i = p_.CampsControls.value(component);
            const TCBas* c = p_.Ext->Definicio(i);
            if (!c || c->CmpCol.isEmpty()) continue;
            if (TeMarca(*c, QLatin1Char('N')) || c->CmpCol.contains(QLatin1String("#C"), Qt::CaseInsensitive)) continue;
            if (tau && c->CmpTau.compare(tau->TauNom, Qt::CaseInsensitive) != 0) continue;
            if (!tau && c->CmpTau.isEmpty()) continue;
            const QString clau = c->CmpCol.toLower();
            if (vistes.contains(clau)) continue;  // the first field of a column
            vistes.insert(clau);
            CampDesat d{c->CmpCol, c, p_.Ext->Valor(i), {}, false};
            if (p_.Ext->TeBinari(i)) {
                d.binari = p_.Ext->Binari(i);
                d.ambBinari = true;
            }
            camps_.append(d);
        }
    }

    bool existeixDetall(const TTau& tau, int id) {
        TConsulta q(c_);
        q.Param.Camps = {tau.TauCla};
        q.Param.Taules = {tau.TauNom};
        q.Param.Condicions = {tau.TauCla + QStringLiteral(" = :_") + tau.TauCla};
        q.AfegirParametre(QStringLiteral("_") + tau.TauCla, QString::number(id), QLatin1Char('I'));
        if (!q.Executar() || !q.Resultat()) {
            errorLectura_ = true;
            return false;
        }
        return !q.Resultat()->Eof();
    }

    // The detail row as an insert ('I') or an update ('U'): the page's saved
    // fields of the main table, binary values and date/time pairs, in one
    // statement; plain values typed by their columns. A new row without
    // saved fields still gets its key.
    bool escriureDetall(const TTau& tau, char tipus) {
        TDadesDetall dades;
        for (const CampDesat& d : std::as_const(camps_)) {
            if (d.ambBinari) dades.binaris.append({d.camp, d.binari});
            else if (d.camp->CmpAct != 2 && d.camp->CmpAct != 7) dades.valors.append({d.camp, d.valor});
        }
        if (const TRegExt* ext = p_.Ext.get())
            for (int i = 0; i < ext->ParellsDataHora(); ++i) {
                const TCBas* data = ext->Definicio(ext->IndexDataParell(i));
                const TCBas* hora = ext->Definicio(ext->IndexHoraParell(i));
                const TCBas* c = data ? data : hora;
                if (c && c->CmpTau.compare(tau.TauNom, Qt::CaseInsensitive) == 0)
                    dades.datesHores.append({ext->ValorParell(i), ext->CodiParell(i), data, hora});
            }
        TConsulta q(c_);
        const auto tipusColumna = [&tau](const TCBas& c) { return TipusParametreColumna(tau.TauNom, c); };
        if (!ConstruirSentenciaDetall(q, tau.TauNom, tau.TauCla, e_.RegId, tipus == 'U', dades, tipusColumna)) {
            if (tipus == 'U') return true;  // no saved field, no statement
            q.Param.Netejar();
            q.BuidarParametres();
            q.Param.Tipus = QLatin1Char('I');
            q.Param.Taules = {tau.TauNom};
            q.Param.Camps = {tau.TauCla};
            q.Param.Valors = {QStringLiteral(":_Id")};
            q.AfegirParametre(QStringLiteral("_Id"), QString::number(e_.RegId), QLatin1Char('I'));
        }
        if (!q.Executar()) return fallar(QString());
        return true;
    }

    // The detail row of a record copied on its card, as a copy of its
    // source's row; `copiat` tells whether there was one to copy.
    bool copiarDetall(const TTau& tau, bool& copiat) {
        copiat = false;
        const int font = e_.RegAbansNou;
        if (!p_.Hoste || !p_.Hoste->Copiant || e_.Mode != 1 || font <= 0 || font == e_.RegId) return true;
        const TCampsTaulaMeta* meta = marc().taulaMeta ? marc().taulaMeta->CampsTaula(tau.TauNom) : nullptr;
        if (!meta) return true;
        QStringList columnes;
        for (const TElemDetMeta* c : meta->camps())
            if (c && NomSql(c->MetaCol) && c->MetaCol.compare(tau.TauCla, Qt::CaseInsensitive) != 0)
                columnes << c->MetaCol;
        if (columnes.isEmpty()) return true;
        const QString llista = columnes.join(QStringLiteral(", "));
        TConsulta q(c_);
        q.AfegirParametre(QStringLiteral("_Id"), QString::number(e_.RegId), QLatin1Char('I'));
        q.AfegirParametre(QStringLiteral("_Font"), QString::number(font), QLatin1Char('I'));
        const QStringList sql{QStringLiteral("INSERT INTO %1 (%2, %3) SELECT :_Id, %3 FROM %1 WHERE %2 = :_Font")
                                  .arg(tau.TauNom, tau.TauCla, llista)};
        if (!q.ExecConsulta(sql)) return fallar(QString());
        copiat = existeixDetall(tau, e_.RegId);
        return !errorLectura_ || fallar(QString());
    }

    // Whether the record was stored since the card loaded it (by another
    // workstation, or by another window or action of this one): the stamp
    // the row holds, read in this change with the row locked until the
    // change ends (LlegirSegellPerCanviar), is not the one the card loaded
    // or its own last write gave it (DataMod), compared to the second, as
    // the stamp is stored; or the record was closed or reopened since (its
    // closed flag is not the one the card holds, Tancat, which its own
    // padlock keeps). The writers of a record's rows outside its card move
    // its stamp (MoureSegells), a close leaves it as it is, so the check
    // sees them all, and none can slip in between this read and the write
    // that follows it. Only the change of one record on its card is judged
    // (not a bulk change).
    bool desatEnUnAltreLloc(TDateTime modificat, int tancat) const {
        return p_.Hoste && e_.Mode == 2 && !p_.ModeMultiple &&
               (!MateixSegell(modificat, e_.DataMod) || (tancat == 1) != (e_.Tancat == 1));
    }
    // Writing the row the card holds would undo that change unsaid: nothing
    // is written, and the card tells the user once the change has ended,
    // keeping the user's edits.
    bool refusarDesatEnUnAltreLloc() {
        p_.ErrorDesat = TextLiteral(TDetallRegistre::LiteralDesatEnUnAltreLloc);
        p_.Hoste->DesatEnUnAltreLloc = true;
        return false;
    }

    // A record the page links can no longer be linked (gone, or deactivated
    // since the card loaded it): nothing is stored, and the card says which
    // record and why, keeping the user's edits.
    bool refusarVincle(const TRefusVincle& refus) { return RefusarVincles(p_, {refus}); }

    bool canviar(const TTau& tau, bool lloc) {
        int numero = 0, base = 0, tipus = 0;
        QString sufix, prefix;
        TDateTime creat = 0, modificat = 0;
        const bool trobat =
            DadesNumeracioRegistre(e_.RegId, numero, base, sufix, prefix, creat, tipus, c_);
        const bool detall = existeixDetall(tau, e_.RegId);
        if (errorLectura_) return fallar(QString());
        if (!((trobat || tau.TauReg != 1) && detall))
            return fallar(TextLiteral(28374).arg(e_.RegId));
        const QChar politica = e_.ModCan;
        if (politica == QLatin1Char('S')) {
            if (!lloc && trobat) {
                // The stamp and the closed flag as stored, the row locked
                // from here to the end of the change: the check and the
                // write are one step.
                int tancat = 0;
                switch (LlegirSegellPerCanviar(e_.RegId, modificat, c_, &tancat)) {
                case TLecturaFila::Trobada: break;
                case TLecturaFila::NoHiEs: return fallar(TextLiteral(28374).arg(e_.RegId));
                case TLecturaFila::Fallada: return fallar(QString());
                }
                if (desatEnUnAltreLloc(modificat, tancat)) return refusarDesatEnUnAltreLloc();
                // The record's stamp moves with the change: read again, it
                // tells whether the change stands.
                const TDateTime segell = SegellModificacio(DataHoraServidor(c_), modificat);
                if (!CanviarNomRegistre(e_.RegId, tipusRegistre(), nomCanvi(), c_, segell)) return fallar(QString());
                e_.DataMod = segell;
            }
            if (!escriureDetall(tau, 'U')) return false;
            return escriureVincles();
        }
        if (politica == QLatin1Char('H')) {
            const int antic = e_.RegId;
            if (!lloc && trobat) {
                const TDateTime ara = DataHoraServidor(c_);
                if (!NouRegistre(e_.Modul, tipusRegistre(), numero, 0, sufix, prefix, ara + 2.0 / 86400.0, creat,
                                 nomCanvi(), antic, base, c_))
                    return fallar(QString());
                const int nou = CercarRegPerNum(e_.Modul, numero, base, tipusRegistre(), c_);
                if (nou <= 0 || nou == antic) return fallar(QString());
                canviarId(nou);
            }
            if (!escriureDetall(tau, 'I')) return false;
            if (e_.RegId != antic) {
                if (!SubstituirRegistreArbre(e_.RegId, antic, c_)) return fallar(QString());
                TConsulta q(c_);
                q.Param.Tipus = QLatin1Char('U');
                q.Param.Taules = {QStringLiteral("reg")};
                q.Param.Sets = {QStringLiteral("RegEst = :_RegEst")};
                q.Param.Condicions = {QStringLiteral("RegId = :_RegId")};
                q.AfegirParametre(QStringLiteral("_RegEst"), QStringLiteral("X"), QLatin1Char('S'));
                q.AfegirParametre(QStringLiteral("_RegId"), QString::number(antic), QLatin1Char('I'));
                if (!q.Executar()) return fallar(QString());
                if (!moureVincles(antic, e_.RegId)) return false;
            }
            return escriureVincles();
        }
        QApplication::beep();
        return fallar(TextLiteral(29029));
    }

    bool nou(const TTau& tau, bool lloc) {
        const TDateTime ara = DataHoraServidor(c_);
        if (!lloc && (tau.TauReg == 1 || EsTipusRegistre(e_.Modul))) {
            const int base = e_.ModNum == QLatin1Char('S') ? 0 : e_.BaseNum;
            TTitularNumeracio titular;
            const int numero = SeguentRegNum(titular, e_.Modul, tipusRegistre(), e_.ModUni, e_.ModNum, e_.BaseNum, c_);
            if (numero <= 0) return fallar(QString());
            if (!NouRegistre(e_.Modul, tipusRegistre(), numero, 0, e_.Sufix, e_.Prefix, ara, ara, nomRegistre(), 0,
                             base, c_))
                return fallar(QString());
            // The card's next change of the record starts from the stamp it wrote.
            e_.DataMod = ara;
            const int id = CercarRegPerNum(e_.Modul, numero, base, tipusRegistre(), c_);
            if (titular) titular->Desbloquejar();
            if (id <= 0) return fallar(QString());
            canviarId(id);
            num_ = QString::number(numero) + (base ? QLatin1Char('/') + QString::number(base) : QString());
            creacio_ = ara;
        }
        if (e_.RegId <= 0)
            return fallar(TextLiteral(28375));
        // A copy starts from its source's row, so that the columns no field
        // of the page holds keep the source's values; the page's fields follow.
        bool copiat = false;
        if (!lloc && !copiarDetall(tau, copiat)) return false;
        if (!escriureDetall(tau, copiat ? 'U' : 'I')) return false;
        if (!escriureVincles()) return false;
        if (e_.ModEst == QLatin1Char('A') && !AfegirRegistreArbre(e_.RegId, e_.RegPare, c_)) return fallar(QString());
        return true;
    }

    // The record takes a new id: this page and the other pages of its element.
    void canviarId(int nou) {
        e_.RegId = nou;
        if (p_.Hoste)
            for (TReg* altra : p_.Hoste->Pagines())
                if (altra != &p_ && altra->Element && altra->Element->IdElement == e_.IdElement) altra->Element->RegId = nou;
    }

    // Link types an agent's new version keeps on its own pages (the types of
    // the descriptors of the element's record pages); empty for other modules.
    QList<int> tipusPaginesAgent() const {
        QList<int> tipus;
        if (e_.Modul != 3028 || !p_.Hoste) return tipus;
        for (const DefRelacio* r : p_.Hoste->LlistaElementsPagina(e_.IdElement))
            if (r && !tipus.contains(r->XfiId)) tipus << r->XfiId;
        return tipus;
    }

    // Binds a list of link types as one "IN" condition.
    static void condicioTipus(TConsulta& q, const QList<int>& tipus) {
        q.Param.Condicions << CondicioInLligada(q, QStringLiteral("XnoXfi"), tipus, QStringLiteral("_XnoXfi"));
    }

    // Withdraws (XnoEst 1) the active rows whose column (XnoOri or XnoDst) is
    // the record; only those of the given link types when there are any.
    bool retirarVincles(const QString& columna, int registre, const QList<int>& tipus) {
        TConsulta q(c_);
        q.Param.Tipus = QLatin1Char('U');
        q.Param.Taules = {QStringLiteral("xno")};
        q.Param.Sets = {QStringLiteral("XnoEst = 1")};
        q.Param.Condicions = {QStringLiteral("XnoEst = 0"), columna + QStringLiteral(" = :_Registre")};
        q.AfegirParametre(QStringLiteral("_Registre"), QString::number(registre), QLatin1Char('I'));
        if (!tipus.isEmpty()) condicioTipus(q, tipus);
        return q.Executar() || fallar(QString());
    }

    bool moureVincles(int antic, int nou) {
        QList<int> inversos;
        for (auto& r : p_.Relacions) {
            if (r->XfiRev) inversos << r->XfiId;
            for (auto& v : r->Vincles)
                if (v->Propi == antic) {
                    v->Propi = nou;
                    r->Canviat = true;
                }
        }
        // An agent's links of types its pages do not show move to the new
        // version as they are; the others follow the pages.
        const QList<int> propis = tipusPaginesAgent();
        if (e_.Modul == 3028 && !TraspassarVincles(nou, antic, propis, c_)) return fallar(QString());
        // Rows from the old record are withdrawn; rows to it point to the new one.
        // An agent keeps to its page types (none: everything has moved already).
        const QList<int> tipus = e_.Modul == 3028 ? propis : QList<int>();
        if (e_.Modul == 3028 && propis.isEmpty()) return true;
        if (!retirarVincles(QStringLiteral("XnoOri"), antic, tipus)) return false;
        QList<TDadesVincle> reescriure;
        {
            TConsulta q(c_);
            q.Param.Camps = {QStringLiteral("XnoXfi"), QStringLiteral("XnoOri"), QStringLiteral("XnoOrd"),
                             QStringLiteral("XnoDt1"), QStringLiteral("XnoDt2"), QStringLiteral("XnoAtr"),
                             QStringLiteral("XnoFix"), QStringLiteral("XnoDat")};
            q.Param.Taules = {QStringLiteral("xno")};
            q.Param.Condicions = {QStringLiteral("XnoEst = 0"), QStringLiteral("XnoDst = :_XnoDst")};
            q.AfegirParametre(QStringLiteral("_XnoDst"), QString::number(antic), QLatin1Char('I'));
            if (!q.Executar() || !q.Resultat()) return fallar(QString());
            for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
                const int tipus = r->Enter(QStringLiteral("XnoXfi"));
                if (inversos.contains(tipus)) continue;
                TDadesVincle d;
                d.Tipus = tipus;
                d.Origen = r->Enter(QStringLiteral("XnoOri"));
                d.Desti = nou;
                d.Ordre = r->Enter(QStringLiteral("XnoOrd"));
                d.DataInici = r->DataHora(QStringLiteral("XnoDt1"));
                d.DataFi = r->DataHora(QStringLiteral("XnoDt2"));
                d.Atribut = r->Enter(QStringLiteral("XnoAtr"));
                d.Fix = r->Enter(QStringLiteral("XnoFix"));
                d.DataVincle = r->DataHora(QStringLiteral("XnoDat"));
                d.Silenci = true;
                d.LlegirId = false;
                reescriure << d;
            }
        }
        if (!retirarVincles(QStringLiteral("XnoDst"), antic, tipus)) return false;
        if (!DesarVinclesLot(reescriure, c_)) return fallar(QString());
        return true;
    }

    bool escriureVincles() {
        const int mode = e_.Mode;
        // A page opened through a link registers its record with its parent
        // page; a new record keeps the fields the card's defaults fix.
        p_.ActualitzarPaginaVincles();
        if (mode == 1 && !p_.DesarCampsFixats()) return fallar(QString());
        const TDateTime ara = DataHoraServidor(c_);
        for (auto& r : p_.Relacions) {
            if (r->XfiId == 1008 && mode != 1) continue;
            if (!r->Canviat && !(e_.ModCan == QLatin1Char('H') && mode == 2)) continue;
            const bool invers = r->XfiRev != 0;
            if (invers && r->XfiNum == 1) {
                QStringList altres;
                for (const auto& v : r->Vincles) altres << QString::number(v->Altre);
                TConsulta q(c_);
                q.Param.Tipus = QLatin1Char('U');
                q.Param.Taules = {QStringLiteral("xno")};
                q.Param.Sets = {QStringLiteral("XnoEst = 1")};
                q.Param.Condicions = {QStringLiteral("XnoXfi = :_XnoXfi"), QStringLiteral("XnoEst = 0"),
                                      altres.isEmpty() ? QStringLiteral("XnoDst = :_XnoDst")
                                                       : QStringLiteral("(XnoDst = :_XnoDst) OR (XnoOri IN (") +
                                                             altres.join(QLatin1Char(',')) + QStringLiteral("))")};
                q.AfegirParametre(QStringLiteral("_XnoXfi"), QString::number(r->XfiId), QLatin1Char('I'));
                q.AfegirParametre(QStringLiteral("_XnoDst"), QString::number(e_.RegId), QLatin1Char('I'));
                if (!q.Executar()) return fallar(QString());
            }
            if (mode == 2 && e_.ModCan == QLatin1Char('S')) {
                TConsulta q(c_);
                q.Param.Tipus = QLatin1Char('D');
                q.Param.Taules = {QStringLiteral("xno")};
                q.Param.Condicions = {QStringLiteral("XnoXfi = :_XnoXfi"),
                                      (invers ? QStringLiteral("XnoDst") : QStringLiteral("XnoOri")) +
                                          QStringLiteral(" = :_Xno")};
                q.AfegirParametre(QStringLiteral("_XnoXfi"), QString::number(r->XfiId), QLatin1Char('I'));
                q.AfegirParametre(QStringLiteral("_Xno"), QString::number(e_.RegId), QLatin1Char('I'));
                if (!q.Executar()) return fallar(QString());
            }
            if (r->XfiId == 1009) r->XfiId = 1008;
            const int tipus = r->XfiId;
            std::vector<DefVincle*> entrades;
            for (auto& v : r->Vincles) entrades.push_back(v.get());
            std::stable_sort(entrades.begin(), entrades.end(),
                             [](const DefVincle* a, const DefVincle* b) { return a->XnoOrd < b->XnoOrd; });
            static const QList<int> ordrePropi = {1051, 1052, 1053, 1054, 4043};
            int posicio = 0;
            QList<TDadesVincle> lot;
            for (DefVincle* v : entrades) {
                ++posicio;
                if (v->XnoAtr < 0 && r->XfiHer == 1) continue;
                if (v->XnoEst != 0) continue;
                TDadesVincle d;
                d.Tipus = tipus;
                const bool capAlRegistre = invers || tipus == 1008 || tipus == 1015;
                d.Origen = capAlRegistre ? v->Altre : e_.RegId;
                d.Desti = capAlRegistre ? e_.RegId : v->Altre;
                d.Ordre = ordrePropi.contains(tipus) ? v->XnoOrd : posicio;
                d.DataInici = v->XnoDt1;
                d.DataFi = v->XnoDt2;
                d.Atribut = v->XnoAtr;
                d.Fix = r->Comptador;
                d.DataVincle = v->XnoDat > 0 ? v->XnoDat : ara;
                d.Silenci = true;
                d.LlegirId = false;
                lot << d;
            }
            TRefusVincle refus;
            if (!DesarVinclesLot(lot, c_, &refus)) return refus.Registre > 0 ? refusarVincle(refus) : fallar(QString());
            r->Canviat = false;
        }
        static const QHash<int, int> tipusEnllac = {{1001, 1005}, {1002, 1008}, {1003, 1010}, {1004, 1015},
                                                    {3010, 1006}, {3031, 1011}, {3035, 1012}, {3125, 1007}};
        if (e_.RegEnllac > 0 && tipusEnllac.contains(e_.Modul)) {
            const int tipus = tipusEnllac.value(e_.Modul);
            TConsulta q(c_);
            q.Param.Camps = {QStringLiteral("XnoId")};
            q.Param.Taules = {QStringLiteral("xno")};
            q.Param.Condicions = {QStringLiteral("XnoXfi = :_XnoXfi"), QStringLiteral("XnoOri = :_XnoOri"),
                                  QStringLiteral("XnoDst = :_XnoDst"), QStringLiteral("XnoEst = 0")};
            q.AfegirParametre(QStringLiteral("_XnoXfi"), QString::number(tipus), QLatin1Char('I'));
            q.AfegirParametre(QStringLiteral("_XnoOri"), QString::number(e_.RegId), QLatin1Char('I'));
            q.AfegirParametre(QStringLiteral("_XnoDst"), QString::number(e_.RegEnllac), QLatin1Char('I'));
            if (!q.Executar() || !q.Resultat()) return fallar(QString());
            if (q.Resultat()->Eof()) {
                TDadesVincle d;
                d.Tipus = tipus;
                d.Origen = e_.RegId;
                d.Desti = e_.RegEnllac;
                d.DataVincle = ara;
                d.Silenci = true;
                d.LlegirId = false;
                if (!DesarVincles(d, c_)) return fallar(QString());
            }
        }
        return true;
    }

    TReg& p_;
    TDefElement& e_;
    TConnexioBD* c_;
    QList<CampDesat> camps_;
    QString num_;
    TDateTime creacio_ = 0;
    bool errorLectura_ = false;
};

}  // namespace

bool RefusarVincles(TReg& p, const QList<TRefusVincle>& refusos) {
    if (refusos.isEmpty()) return false;
    // The records named under the words of their refusal, in the order
    // given: as stored, else as the page shows them.
    QList<int> literals;
    QHash<int, QStringList> noms;
    for (const TRefusVincle& refus : refusos) {
        QString nom = refus.Nom;
        if (nom.isEmpty())
            if (const TRegistreReg* fila = marc().llistaReg ? marc().llistaReg->Guardat(refus.Registre) : nullptr)
                nom = fila->RegNom;
        // A record no longer stored is named as the card shows it.
        if (nom.isEmpty()) nom = p.NomVinculat(refus.Registre);
        if (nom.isEmpty()) nom = QStringLiteral("(%1)").arg(refus.Registre);
        if (!literals.contains(refus.Literal)) literals << refus.Literal;
        noms[refus.Literal] << nom;
    }
    QStringList linies;
    for (int literal : std::as_const(literals))
        linies << TextLiteral(literal) + QLatin1Char('\n') + noms.value(literal).join(QStringLiteral(", "));
    const QString motiu = linies.join(QLatin1Char('\n'));
    p.RegistreRefusat = refusos.first().Registre;
    if (!p.Hoste) {
        Avisar(p, motiu);
        return false;
    }
    p.ErrorDesat = motiu;
    p.Hoste->MotiuNoDesat = motiu;
    return false;
}

bool DesarRegistrePagina(TReg& p) {
    p.ErrorDesat.clear();
    p.RegistreRefusat = 0;
    if (!p.Element) return true;
    // What the save may change, to put back when the change is rolled back.
    auto previ = std::make_shared<EstatPrevi>();
    previ->regId = p.Element->RegId;
    previ->etiqNum = p.Dis->EtiqNum->text();
    previ->etiqCre = p.Dis->EtiqCre->text();
    previ->editRegId = p.Dis->EditRegId->text();
    if (p.Hoste)
        for (TReg* altra : p.Hoste->Pagines())
            if (altra != &p && altra->Element) previ->pagines.append({altra, altra->Element->RegId});
    previ->guardar(p);
    TConnexioBD* c = marc().connexio.get();
    QString num;
    TDateTime creacio = 0;
    const bool ok = ferTransaccio(c, true, [&] {
        // Note fields become note records linked to the record.
        if (!p.DesarMemosNota()) {
            if (p.ErrorDesat.isEmpty()) p.ErrorDesat = QStringLiteral("error");
            return false;
        }
        Desador d(p);
        const bool fet = d.desar();
        num = d.nouNum();
        creacio = d.creacio();
        return fet;
    }) == TResultatCanvi::Desat;
    TReg* pagina = &p;
    auto acabar = [pagina, previ, num, creacio](bool confirmat) {
        TReg& pg = *pagina;
        if (!confirmat) {
            pg.Element->RegId = previ->regId;
            pg.Dis->EtiqNum->setText(previ->etiqNum);
            pg.Dis->EtiqCre->setText(previ->etiqCre);
            pg.Dis->EditRegId->setText(previ->editRegId);
            for (const auto& [altra, id] : previ->pagines)
                if (altra->Element) altra->Element->RegId = id;
            previ->restaurar();
            return;
        }
        pg.Dis->EditRegId->setText(QStringLiteral("(") + QString::number(pg.Element->RegId) + QLatin1Char(')'));
        // The record cache reads the saved rows again (name, state), so that
        // the name check and the next load see what was written.
        if (TLlistaReg* cache = marc().llistaReg.get()) {
            cache->Registre(pg.Element->RegId, true);
            if (previ->regId > 0 && previ->regId != pg.Element->RegId) cache->Registre(previ->regId, true);
        }
        if (!num.isEmpty()) {
            pg.Dis->EtiqNum->setText(num);
            pg.Dis->EtiqCre->setText(TReg::TextCreacio(creacio));
        }
        // Initial values apply once.
        pg.Element->ValorsInicials.reset();
    };
    if (!ok) {
        acabar(false);
        return false;
    }
    p.DespresTransaccio(acabar);
    return true;
}

bool EsborrarRegistrePagina(TReg& p) {
    if (!p.Element || p.Element->NumPagina > 0 || p.Element->RegId <= 0) return false;
    if (TipusVinclesDesti(p.Element->RegId, p.Element->Modul)) return false;
    return EsborrarRegistre(TaulesSupressioModul(p.Element->Modul),
                            DefElementSupressio(p.Element->Modul, p.Element->RegId), false);
}
