#include "pages/RegAgent01.h"

#include "common/Cadenes.h"
#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Control.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/OmplirControls.h"
#include "controls/Recursos.h"
#include "controls/RegistresDesDeText.h"
#include "controls/RutinesControl.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/InterficieUsuari.h"
#include "data/MemoriaMetadades.h"
#include "data/Literals.h"
#include "data/ValorsTaula.h"
#include "pages/PestanyaPagina.h"
#include "records/DetallRegistre.h"
#include "records/RegDisseny.h"
#include "records/RegExt.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTabWidget>

#include "ui_RegAgent01.h"

namespace {

constexpr int LitPagina = 90251, LitDadesPers = 50001, LitNomP = 90137, LitDni = 50004, LitUsu = 90154,
              LitHintUsr = 90010, LitHintDNI = 90296, LitHintSit = 15016,
              LitDataPosterior = 29988, LitSenseData = 29792, LitTitolPersona = 30385, LitPreguntaPersona = 30387,
              LitPersonaNova = 30386, LitPersonaTriar = 30384, LitCancelar = 1036;

}  // namespace

TRegAgent01::TRegAgent01(QWidget* pare) : TReg(pare) {
    auto* disseny = new QWidget;
    Ui::RegAgent01 ui;
    ui.setupUi(disseny);
    EditCodi = ui.EditCodi;
    EditNomP = ui.EditNomP;
    EditUsr = ui.EditUsr;
    EditCodPer = ui.EditCodPer;
    SpinAgeOrd = ui.SpinAgeOrd;
    CBInact = ui.CBInact;
    DataIna = ui.DataIna;
    ComboDNI = ui.ComboDNI;
    ComboSit = ui.ComboSit;
    BotoUsr = ui.BotoUsr;
    BotoDNI = ui.BotoDNI;
    BotoSit = ui.BotoSit;
    PanelUsuari = ui.PanelUsuari;
    PDNI = ui.PDNI;
    PanelExtra = ui.PanelExtra;

    // Own handlers, set before the binding.
    connect(CBInact, &QCheckBox::clicked, this, [this] { CBInactClick(); });
    BotoUsr->Events.alClicar = [this](QWidget*) { BotoUsrClick(); };
    BotoDNI->Events.alClicar = [this](QWidget*) { BotoDNIClick(); };
    ComboDNI->Events.alSortir = [this](QWidget*) { ComboDNIExit(); };
    connect(ComboDNI, &QComboBox::activated, this, [this] { ComboDNIExit(); });
    EditCodi->Events.alTecla = [this](QWidget*, QKeyEvent* e) {
        if (e->text().size() != 1) return false;
        const QChar c = TeclaCodi(e->text().at(0));
        if (c.isNull()) return true;
        if (c == e->text().at(0)) return false;
        InserirTeclejat(EditCodi, QString(c));
        return true;
    };
    InstallarDisseny(disseny);
}

void TRegAgent01::FormCreate() {
    TReg::FormCreate();
    if (Dis && Dis->EtiqTipus) Dis->EtiqTipus->hide();
    PanelExtra->hide();
    // The user link shows once start-up has ended, which it has by the time a card opens.
    PanelUsuari->show();
    setWindowTitle(TextLiteral(LitPagina));
    PosarTitolPestanya(*this, LitPagina);
    if (auto* l = findChild<TLabel*>(QStringLiteral("EtiqDadesPers"))) l->setText(TextLiteral(LitDadesPers));
    if (auto* l = findChild<TLabel*>(QStringLiteral("EtiqNomP"))) l->setText(TextLiteral(LitNomP));
    if (auto* l = findChild<TLabel*>(QStringLiteral("EtiqDni"))) l->setText(TextLiteral(LitDni));
    if (auto* l = findChild<TLabel*>(QStringLiteral("EtiqUsu"))) l->setText(TextLiteral(LitUsu));
    BotoUsr->setToolTip(TextLiteral(LitHintUsr));
    BotoDNI->setToolTip(TextLiteral(LitHintDNI));
    BotoSit->setToolTip(TextLiteral(LitHintSit));
    // The check box shows its field's caption.
    if (const TCBas* camp = Ext ? Ext->Definicio(Ext->IndexCamp(CBInact->objectName())) : nullptr)
        if (camp->CmpLit > 0) CBInact->setText(TextLiteral(camp->CmpLit));
    SpinAgeOrd->setRange(0, 9999);
    EditCodi->setMaxLength(LongitudCodi);
    PosarGlyphBoto(BotoUsr, QStringLiteral("M3002-16"));
    PosarGlyphBoto(BotoDNI, QStringLiteral("M3002-16"));
}

// ---- rules ----

QChar TRegAgent01::TeclaCodi(QChar tecla) {
    const char16_t u = tecla.unicode();
    if (u == 8 || u == 13) return tecla;
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || u == u'\u00D1' || u == u'\u00C7') return tecla;
    if (u >= u'a' && u <= u'z') return QChar(char16_t(u - u'a' + u'A'));
    if (u == u'\u00F1') return QChar(u'\u00D1');
    if (u == u'\u00E7') return QChar(u'\u00C7');
    return {};
}

QString TRegAgent01::CodiDeNom(const QString& nom, const QString& cognoms) {
    const QString paraula = cognoms.trimmed().section(QLatin1Char(' '), 0, 0);
    const QString text = MajusculesSenseAccents(nom.trimmed().left(1) + paraula);
    QString codi;
    for (const QChar c : text) {
        // What the code field accepts, capitals only; control keys are no part of a code.
        const QChar k = TeclaCodi(c);
        if (k == c && c.unicode() > 13) codi += c;
        if (codi.size() == LongitudCodi) break;
    }
    return codi;
}

QString TRegAgent01::CodiAutomatic() const {
    if (IdPersona <= 0) return {};
    QString nom, cognoms;
    NomICognomsPersona(IdPersona, nom, cognoms);
    return CodiDeNom(nom, cognoms);
}

bool TRegAgent01::modeEdicio() const {
    const int mode = Element ? Element->Mode : 0;
    return mode == 1 || mode == 2;
}

// ---- overridden operations ----

QStringList TRegAgent01::DadesNouVincle(int clau) {
    if (clau != VincleGraella) return {};
    return {QStringLiteral("Graella=") + QString::number(Element ? Element->RegId : 0)};
}

void TRegAgent01::CarregarRegistre() {
    TReg::CarregarRegistre();
    IdUsuari = IdPersona = 0;
    const int id = Element ? Element->RegId : 0;
    // A copy keeps what its source showed, order included, and holds its
    // source's links until it is saved.
    const bool copia = id <= 0 && Hoste && Hoste->Copiant;
    if (!copia) SpinAgeOrd->setValue(0);
    if (id > 0) {
        TConsulta* q = ObrirFilaRegistre();
        if (!q) return;
        for (const char* c : {"EditCodi", "ComboSit", "EditCodPer", "SpinAgeOrd", "CBInact", "DataIna"})
            OmplirCampConsulta(q, QLatin1String(c));
    }
    // The persons list, by document, on every card: a document typed on a
    // new card or one without a person finds its person as on any other.
    if (ComboDNI->count() == 0) OmplirControlLlista(ComboDNI, ModulPersones, true);
    if (id > 0 || copia) {
        mostrarVincles();
    } else {
        EditNomP->clear();
        EditUsr->clear();
        buidarDocument();
    }
    MostrarPaginesGermanes();
    ActualitzarEstat();
    if (id > 0 || !ModeMultiple) FinalitzarCarrega();
}

void TRegAgent01::EstatPropi(QMap<QString, QString>& estat) {
    estat.insert(QStringLiteral("age:persona"), QString::number(IdPersona));
    estat.insert(QStringLiteral("age:usuari"), QString::number(IdUsuari));
}

void TRegAgent01::PosarEstatPropi(const QString& clau, const QString& valor) {
    if (clau == QLatin1String("age:persona")) IdPersona = valor.toInt();
    else if (clau == QLatin1String("age:usuari")) IdUsuari = valor.toInt();
}

void TRegAgent01::mostrarVincles() {
    IdPersona = std::max(0, IndexElementVincle(TagControl(BotoDNI)));
    if (IdPersona > 0) {
        SeleccionarComboPerId(ComboDNI, IdPersona);
        posarNomPersona(IdPersona);
    } else {
        EditNomP->clear();
        buidarDocument();
    }
    const QList<int> usuaris = LlistaVincles(VincleUsuari);
    if (!usuaris.isEmpty() && usuaris.first() > 0) {
        IdUsuari = usuaris.first();
        EditUsr->setText(ValorTextTaula(QStringLiteral("detusr"), QStringLiteral("UsrCod"),
                                        TCondicio(QStringLiteral("(UsrId = :_UsrId)"), {{QStringLiteral("_UsrId"), IdUsuari}})));
    } else {
        EditUsr->clear();
    }
}

void TRegAgent01::MostrarPaginesGermanes() {
    if (!PaginesHoste) return;
    const bool permes = marc().memoria && marc().memoria->ModulHabilitat(ModulQuadrantAgent);
    for (int i = 0; i < PaginesHoste->count(); ++i) {
        QWidget* w = PaginesHoste->widget(i);
        if (!w) continue;
        bool germana = false;
        for (TReg* r : w->findChildren<TReg*>())
            if (r->NomClasse() == QLatin1String("TRegAgent04")) germana = true;
        if (auto* r = qobject_cast<TReg*>(w); r && r->NomClasse() == QLatin1String("TRegAgent04")) germana = true;
        if (germana) PaginesHoste->setTabVisible(i, permes);
    }
}

void TRegAgent01::ActualitzarEstat() {
    const int mode = Element ? Element->Mode : 0;
    if (mode == 0) {
        BotoDNI->setEnabled(IdPersona > 0);
        BotoUsr->setEnabled(IdUsuari > 0);
        SetDataHoraNomesLectura(DataIna, true, false);
    } else if (mode == 1 || mode == 2) {
        BotoDNI->setEnabled(true);
        BotoUsr->setEnabled(true);
        SetDataHoraNomesLectura(DataIna, !CBInact->isChecked(), false);
    }
    for (TEdit* e : {EditNomP, EditUsr}) {
        e->setReadOnly(true);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, aQColor(ColorVista()));
        e->setPalette(p);
    }
    if (Dis && Dis->ImatgeTipus) Dis->ImatgeTipus->show();
    TReg::ActualitzarEstat();
}

bool TRegAgent01::ComprovarDades(int& indexCamp, QString& missatge) {
    indexCamp = -1;
    missatge.clear();
    if (!ModeMultiple && EditCodi->text().trimmed().isEmpty()) {
        EditCodi->setText(CodiAutomatic());
        ValorCampControl(EditCodi);
        // The code is the agent's name: one made here meets the same check
        // as a typed one, which ran before it was made.
        const int camp = Ext ? Ext->IndexCamp(EditCodi->objectName()) : -1;
        if (camp >= 0 && !Ext->ComprovarNom(camp, missatge)) {
            indexCamp = camp;
            return false;
        }
    }
    if (!CBInact->isChecked()) {
        // An agent saved active carries no inactive-from date.
        if (!ModeMultiple && !DataIna->enBlanc()) {
            SetDataHoraNomesLectura(DataIna, true, true);
            ValorCampControl(DataIna);
        }
        return true;
    }
    const int camp = Ext ? Ext->IndexCamp(QStringLiteral("DataIna")) : -1;
    if (!DataIna->enBlanc() && DataIna->valor() > 0) {
        if (DataDe(DataIna->valor()) <= DataDe(DataHoraActual())) return true;
        indexCamp = camp;
        missatge = TextLiteral(LitDataPosterior);
        return false;
    }
    indexCamp = camp;
    missatge = TextLiteral(LitSenseData);
    return false;
}

bool TRegAgent01::DesarRegistre() {
    const int anterior = Element ? Element->RegId : 0;
    const bool desat = TReg::DesarRegistre();
    if (!desat) return false;
    QPointer<TRegAgent01> pagina(this);
    DespresTransaccio([pagina, anterior](bool confirmat) {
        if (!pagina || !confirmat) return;
        const int id = pagina->Element ? pagina->Element->RegId : 0;
        // The roster model reads the agent again once the change stands.
        if (TGrups* g = quadrant().Grups(); g && id > 0) g->RecarregarAgent(id, anterior);
    });
    return true;
}

// ---- handlers ----

void TRegAgent01::CBInactClick() {
    // An active agent has no inactive-from date: clearing the box blanks it.
    SetDataHoraNomesLectura(DataIna, !CBInact->isChecked(), !CBInact->isChecked());
    // Ticked with no date yet: the field offers the working date, shown, so
    // the save takes what the user sees instead of asking for a date.
    if (CBInact->isChecked() && (DataIna->enBlanc() || DataIna->valor() <= 0)) {
        DataIna->setValor(DataDe(DataHoraActual()));
        FormatDataHora(DataIna);
    }
}

void TRegAgent01::posarNomPersona(int id) {
    EditNomP->setText(id > 0 ? NomCompletPersona(id, QString(), QString()) : QString());
    // A name the server could not give (the connection was lost: a copy
    // made during an outage) is read once the server answers again.
    if (id > 0 && EditNomP->text().isEmpty() && ConnexioPerduda() && !esperantNom_) {
        esperantNom_ = true;
        AlTornarConnexio(this, [this] {
            esperantNom_ = false;
            if (IdPersona > 0 && EditNomP->text().isEmpty()) posarNomPersona(IdPersona);
        });
    }
}

void TRegAgent01::buidarDocument() {
    ComboDNI->setCurrentIndex(-1);
    ComboDNI->setEditText(QString());
}

void TRegAgent01::AssignarPersona(int id) {
    IdPersona = std::max(0, id);
    if (IdPersona > 0) {
        posarNomPersona(IdPersona);
        OmplirControlLlista(ComboDNI, ModulPersones, true);
        SeleccionarComboPerId(ComboDNI, IdPersona);
    } else {
        EditNomP->clear();
        buidarDocument();
    }
    ActualitzarHint(ComboDNI);
}

void TRegAgent01::BotoDNIClick() {
    const int mode = Element ? Element->Mode : 0;
    const qint64 tag = TagControl(BotoDNI);
    if (mode == 0) {
        if (IdPersona <= 0) return;
        TObrirDetall o;
        o.registre = IdPersona;
        o.estructura = ModulPersones;
        o.tipus = 2;
        o.mode = 0;
        o.propietari = this;
        const int id = ObrirDetallRegistre(o);
        if (id != IdPersona) {
            ActualitzarVinclesClau(VinclePersona);
            if (id > 0) AfegirVincle(VinclePersona, id);
        }
        AssignarPersona(id);
        return;
    }
    if (mode != 1 && mode != 2) return;
    const int boto = PreguntaBotons(TextLiteral(LitTitolPersona), TextLiteral(LitPreguntaPersona),
                                    {TextLiteral(LitPersonaNova), TextLiteral(LitPersonaTriar), TextLiteral(LitCancelar)});
    if (boto == 1) {
        TObrirDetall o;
        o.estructura = ModulPersones;
        o.tipus = 2;
        o.mode = 1;
        o.propietari = this;
        const int id = ObrirDetallRegistre(o);
        if (id > 0) {
            ActualitzarVinclesClau(VinclePersona);
            AfegirVincle(VinclePersona, id);
            AssignarPersona(id);
        }
    } else if (boto == 2) {
        if (ObrirVincle(tag) && modeEdicio()) {
            const QList<int> ids = LlistaVincles(VinclePersona);
            AssignarPersona(ids.isEmpty() ? 0 : ids.first());
        }
    }
}

void TRegAgent01::ComboDNIExit() {
    if (!modeEdicio()) return;
    // The document the box shows (what it completed included) is read once:
    // the person it names, or the question, go by that text alone. A
    // document the list holds selects its person, as the box does when it
    // loses the focus, so nothing changes the person behind the user's back.
    // Blanks around what was typed are no part of the document: it is
    // looked up as a new person would be made with it.
    const QString text = ComboDNI->currentText().trimmed();
    int index = ComboDNI->currentIndex();
    if (index < 0 || ComboDNI->itemText(index) != text) index = ComboDNI->findText(text, Qt::MatchFixedString);
    int id = 0;
    if (index < 0 && text.isEmpty()) {
        // A box emptied names no person: the person is emptied with it,
        // and the box holds no choice of the list either.
        buidarDocument();
    } else if (index < 0) {
        id = CrearPersonaDesDeDNI(ComboDNI);
        // No person made for the typed document: the person is emptied,
        // which a save stops at, so that the user sees it first. The box
        // shows no document then, as none will be stored.
        if (id <= 0) {
            AturarDesament();
            buidarDocument();
        }
    } else {
        if (index != ComboDNI->currentIndex()) ComboDNI->setCurrentIndex(index);
        // The box shows the document as the list holds it.
        if (ComboDNI->currentText() != ComboDNI->itemText(index)) ComboDNI->setEditText(ComboDNI->itemText(index));
        id = ComboDNI->itemData(index, RolsControl::Objecte).toInt();
    }
    if (id == IdPersona) return;
    IdPersona = std::max(0, id);
    posarNomPersona(IdPersona);
    const qint64 tag = TagControl(BotoDNI);
    NetejarEnllasos(tag, false);
    if (IdPersona != 0) ModificarVincleControl(tag, IdPersona);
}

void TRegAgent01::BotoUsrClick() {
    if (!ObrirVincle(TagControl(BotoUsr)) || !modeEdicio()) return;
    const QList<int> ids = LlistaVincles(VincleUsuari);
    if (ids.isEmpty()) {
        IdUsuari = 0;
        EditUsr->clear();
        return;
    }
    IdUsuari = ids.first();
    EditUsr->setText(ValorTextTaula(QStringLiteral("detusr"), QStringLiteral("UsrCod"),
                                    TCondicio(QStringLiteral("(UsrId = :_UsrId)"), {{QStringLiteral("_UsrId"), IdUsuari}})));
}
