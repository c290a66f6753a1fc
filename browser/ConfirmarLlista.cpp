#include "browser/ConfirmarLlista.h"
#include "ui_ConfirmarLlista.h"

#include "browser/Arbre.h"
#include "browser/Registre.h"
#include "common/Consulta.h"
#include "data/ArbreRegistres.h"
#include "data/CanviRegistres.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DuplicacioRegistre.h"
#include "data/Literals.h"
#include "data/NumeracioRegistres.h"
#include "data/SupressioRegistres.h"
#include "data/Transaccio.h"
#include "data/ValorsTaula.h"
#include "records/ConstructorPagines.h"
#include "records/DetallRegistre.h"
#include "records/EsborrarRegistre.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <algorithm>

namespace {

// Messages of the dialog's own.
constexpr int LitBloquejat = 37400;     // held by records linked to it
constexpr int LitNoComprovat = 700340;  // whether records are linked to it could not be read
constexpr int LitFallat = 37401;        // failed, left as it was
constexpr int LitNoFets = 37402;        // not done
constexpr int LitIncert = LiteralCanviIncert;  // the connection lost while it was committed: it may have been done
constexpr int LitIncerts = 700490;             // those that may have been done, not known yet
constexpr int LitSenseCopies = 700425;  // the number of copies runs from 1

QString lit(int n) { return TextLiteral(n); }

TConnexioBD* connexio() { return TConsulta::connexioPerDefecte(); }

}  // namespace

TConfirmarLlista::TConfirmarLlista(QWidget* propietari, TArbreLlista* arbre, const QList<int>* ids, int tipus,
                                   int modul)
    : QDialog(propietari), ui_(std::make_unique<Ui::ConfirmarLlista>()), arbre_(arbre), tipus_(tipus), modul_(modul) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("ConfirmarLlista"));
    // Captions.
    ui_->BotoTancar->setText(lit(1014));
    ui_->BotoSel->setText(lit(1024));
    ui_->EtiqNumCop->setText(lit(70542));
    ui_->CBEnOrig->setText(lit(70544));
    ui_->CBEnlDesti->setText(lit(70545));
    ui_->RGMostrar->setTitle(lit(90489));
    ui_->RGMostrar->setColumnes(2);
    ui_->RGMostrar->setItems({lit(200600), lit(9011)});
    ui_->CBEnOrig->setChecked(true);
    ui_->CBEnlDesti->setChecked(false);
    // A failure's reason follows its record's name: lines wrap to the
    // list's width instead of running off to the right.
    ui_->LlistaElem->setWordWrap(true);
    ui_->LlistaElem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_->LlistaElem->setResizeMode(QListView::Adjust);
    // One panel; as the last one it reaches the bar's right end.
    ui_->StatusBar1->afegirPanell(0);
    // NumCop keeps a typed 0 as typed (its range starts at 0), and stays
    // empty when it was emptied, rather than showing its last number again
    // once left: "Continuar" refuses either with a word rather than making
    // one copy unasked.
    if (auto* edit = ui_->NumCop->findChild<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (text.trimmed().isEmpty()) ui_->NumCop->clear();
        });
    // NumCop takes digits, backspace and Enter only, through its own key
    // hook, which leaves select all (Ctrl+A) to the field, as in every field.
    ui_->NumCop->Events.alTecla = [](QWidget*, QKeyEvent* k) {
        const QString t = k->text();
        const bool digit = t.size() == 1 && t[0].isDigit();
        return !(digit || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                 t.isEmpty());
    };

    prepararCopiaVincles();
    if (ids)
        ids_ = *ids;
    carregarSeleccio();
    if (ids_.isEmpty()) posarEstat(lit(28140));

    ui_->RGMostrar->setItemIndex(0);
    MostrarLlista(0);
    if (!ids_.isEmpty()) {
        switch (tipus_) {
        case 0:
            ui_->PanelSota->hide();
            if (LletraEstat() == QLatin1String("A"))
                setWindowTitle(lit(90487));
            else if (LletraEstat() == QLatin1String("D"))
                setWindowTitle(lit(90488));
            break;
        case 1:
            ui_->PanelSota->show();
            setWindowTitle(lit(90493));
            break;
        case 5:
            ui_->PanelSota->hide();
            setWindowTitle(lit(91498));
            break;
        default:
            ui_->PanelSota->hide();
            break;
        }
        ClassesPaginesModul(modul_, classes_);
        ui_->CBEnOrig->hide();
        ui_->CBEnlDesti->hide();
    } else {
        ui_->PanelSota->hide();
    }

    connect(ui_->BotoSel, &QPushButton::clicked, this, &TConfirmarLlista::BotoSelClick);
    connect(ui_->BotoTancar, &QPushButton::clicked, this, &TConfirmarLlista::BotoTancarClick);
    for (int i = 0; i < 2; ++i)
        if (QRadioButton* b = ui_->RGMostrar->boto(i))
            connect(b, &QRadioButton::toggled, this, [this, i](bool marcat) {
                if (marcat) MostrarLlista(i);
            });
    // A click in the list takes its selection away.
    connect(ui_->LlistaElem, &QListWidget::itemClicked, this, [this] { ui_->LlistaElem->clearSelection(); });
}

TConfirmarLlista::~TConfirmarLlista() = default;

QString TConfirmarLlista::LletraEstat() const { return estats_.value(0); }

void TConfirmarLlista::posarEstat(const QString& text) {
    estat_ = text;
    ui_->StatusBar1->setTextPanell(0, text.toHtmlEscaped());
}

void TConfirmarLlista::prepararCopiaVincles() {
    QStringList origens, destins;
    for (const auto& [lletra, estructura] : EstructuresRelacionades(modul_)) {
        const QString nom = NomModul(estructura);
        if (lletra == QLatin1Char('O'))
            origens << nom;
        else if (lletra == QLatin1Char('D'))
            destins << nom;
    }
    if (!origens.isEmpty()) {
        ui_->CBEnOrig->setToolTip(lit(70546) + QStringLiteral("\r\n") + origens.join(QStringLiteral(", ")));
        ui_->CBEnOrig->setEnabled(true);
        ui_->CBEnOrig->setChecked(true);
    } else {
        ui_->CBEnOrig->setEnabled(false);
        ui_->CBEnOrig->setChecked(false);
    }
    ui_->CBEnlDesti->setChecked(false);
    if (!destins.isEmpty())
        ui_->CBEnlDesti->setToolTip(lit(70546) + QStringLiteral("\r\n") + destins.join(QStringLiteral(", ")));
    else
        ui_->CBEnlDesti->setEnabled(false);
}

void TConfirmarLlista::carregarSeleccio() {
    auto afegir = [this](int id, const QString& nom) {
        const int vigent = RegistreVigent(id, modul_);
        if (vigent < 0) return;  // no row: nothing to act on
        ids_ << vigent;
        noms_ << nom;
        numeros_ << CodiRegistre(vigent, true);
        estats_ << EstatRegistre(vigent);
    };
    if (!ids_.isEmpty()) {
        const QList<int> donats = ids_;
        ids_.clear();
        for (int id : donats) {
            TFila f = arbre_ ? arbre_->TrobarId(id) : nullptr;
            afegir(id, f ? arbre_->TextPrincipal(f) : QString());
        }
        return;
    }
    if (!arbre_) return;
    const QList<TFila> seleccio = arbre_->Seleccionats();
    for (TFila f : seleccio) {
        if (f->Id == 0) continue;
        QString nom = arbre_->TextPrincipal(f);
        if (nom.isEmpty()) nom = arbre_->Text(f, 2);
        afegir(f->Id, nom);
        if (ids_.size() >= seleccio.size()) break;
    }
}

void TConfirmarLlista::MostrarLlista(int quins) {
    ui_->LlistaElem->hide();
    ui_->LlistaElem->clear();
    const QStringList& textos = quins == 1 ? numeros_ : noms_;
    for (int i = 0; i < textos.size(); ++i) {
        QString t = textos[i];
        for (const auto& [id, motiu] : fallats_)
            if (id == ids_.value(i)) t += QStringLiteral(" \u2014 ") + motiu;
        ui_->LlistaElem->addItem(t);
    }
    ui_->LlistaElem->show();
    if (!ids_.isEmpty() && !treballant_ && fets_ == 0 && fallats_.isEmpty())
        posarEstat((lit(9029) + QStringLiteral(": ") + QString::number(ids_.size())));
}

void TConfirmarLlista::IniciarProgres(int minim, int maxim, int pas) {
    ui_->AdvProgress1->setRange(minim, maxim);
    ui_->AdvProgress1->setValue(minim);
    Q_UNUSED(pas);
}

void TConfirmarLlista::AvancarProgres(int index) {
    QProgressBar* p = ui_->AdvProgress1;
    p->setValue(qMin(p->maximum(), p->value() + 1));
    const int abast = p->maximum() - p->minimum();
    const int percent = abast > 0 ? (p->value() - p->minimum()) * 100 / abast : 100;
    QString text;
    if (index >= 0 && index < ui_->LlistaElem->count()) text = ui_->LlistaElem->item(index)->text();
    posarEstat((text + QStringLiteral(" (") + QString::number(percent) + QStringLiteral("%)")));
}

void TConfirmarLlista::BotoSelClick() {
    if (treballant_) return;
    if (ids_.isEmpty()) {
        // Nothing listed: "Continuar" closes with OK.
        done(QDialog::Accepted);
        return;
    }
    const int n = int(ids_.size());
    if (tipus_ == 1) {
        // What is typed is the number, whether or not the field was left;
        // an emptied field asks for no copy, as 0 does.
        const bool buit = ui_->NumCop->cleanText().trimmed().isEmpty();
        if (!buit) ui_->NumCop->interpretText();
        if (buit || ui_->NumCop->value() < 1) {
            // No copy asked for: the user is told, and may type another number.
            marc().ui().missatge(TextLiteral(LitSenseCopies));
            ui_->NumCop->setFocus();
            ui_->NumCop->selectAll();
            return;
        }
    }
    copies_ = tipus_ == 1 ? ui_->NumCop->value() : 1;
    IniciarProgres(0, tipus_ == 1 ? copies_ * n : n, 1);
    treballant_ = true;
    aturar_ = false;
    ui_->BotoSel->setEnabled(false);
    fets_ = 0;
    idsFets_.clear();
    fallats_.clear();
    aFer_ = n;
    pendent_ = n - 1;  // from the last to the first
    QTimer::singleShot(0, this, &TConfirmarLlista::seguentRegistre);
}

void TConfirmarLlista::seguentRegistre() {
    if (!treballant_) return;
    if (aturar_ || pendent_ < 0) {
        acabar();
        return;
    }
    const int index = pendent_--;
    QString motiu;
    const int id = ids_[index];
    if (ferRegistre(index, motiu)) {
        ++fets_;
        idsFets_ << id;
        if (tipus_ == 0) {
            // Done: it leaves the list, which shows what is still to do.
            ids_.removeAt(index);
            noms_.removeAt(index);
            numeros_.removeAt(index);
            estats_.removeAt(index);
            delete ui_->LlistaElem->takeItem(index);
        }
    } else {
        fallats_.append({id, motiu});
        if (QListWidgetItem* it = ui_->LlistaElem->item(index)) it->setText(it->text() + QStringLiteral(" \u2014 ") + motiu);
    }
    // One record per turn of the event loop: the dialog repaints and a
    // close is seen before the next record.
    QTimer::singleShot(0, this, &TConfirmarLlista::seguentRegistre);
}

TResultatCanvi TConfirmarLlista::canviRegistre(int id, const std::function<bool()>& accio, TRelectura relectura) {
    // The record's messages wait until its change has ended (the change holds
    // the numbering turn, which other workstations' saves wait for). Should
    // its COMMIT get no reply, relectura reads back what is stored.
    return ferCanviRegistres(connexio(), true, [&] {
        RellegirSiIncert(connexio(), std::move(relectura));
        return accio() && (!provaDinsTransaccio || provaDinsTransaccio(id));
    });
}

void TConfirmarLlista::rellegit(int id, bool fet) {
    rellegits_ = true;
    for (qsizetype i = 0; i < fallats_.size(); ++i) {
        if (fallats_[i].first != id) continue;
        const QString motiu = fallats_[i].second;
        const qsizetype index = ids_.indexOf(id);
        QListWidgetItem* it = index >= 0 ? ui_->LlistaElem->item(int(index)) : nullptr;
        const QString sufix = QStringLiteral(" \u2014 ") + motiu;
        if (it && it->text().endsWith(sufix)) it->setText(it->text().chopped(sufix.size()));
        if (fet) {
            fallats_.removeAt(i);
            ++fets_;
            idsFets_ << id;
        } else {
            fallats_[i].second = lit(LitFallat);
            if (it) it->setText(it->text() + QStringLiteral(" \u2014 ") + fallats_[i].second);
        }
        break;
    }
    // The action over: its status line counts what the read-back found.
    if (!treballant_ && resultatTancar_ == QDialog::Accepted) posarEstat(textAcabat());
}

QString TConfirmarLlista::liniaNoFeta(int index) const {
    const QListWidgetItem* it = ui_->LlistaElem->item(index);
    return (it ? it->text() : noms_.value(index)) + QStringLiteral(" \u2014 ") + lit(LitFallat);
}

bool TConfirmarLlista::ferRegistre(int index, QString& motiu) {
    const int id = ids_[index];
    switch (tipus_) {
    case 0: {
        if (const VinclesDesti vincles = ComprovarVinclesDesti(id, modul_, nullptr, noms_.value(index));
            vincles != VinclesDesti::Lliure) {
            // It has said which records hold it, or that it could not tell.
            motiu = lit(vincles == VinclesDesti::Bloquejada ? LitBloquejat : LitNoComprovat);
            AvancarProgres(index);
            return false;
        }
        // Each record with its own state: an active one is removed, a
        // deleted one reactivated, as the module's removal letter says. The
        // removal is the record's one change: its checks and the close
        // question of the record's open card come before it begins, and its
        // messages once it has ended, so a card saved from that question
        // saves on its own and no box is up while the change holds the turn.
        // Should its COMMIT get no reply, the dialog counts what the
        // read-back finds, and the list shows the record as stored (its row
        // gone when it was removed) before the user is told.
        bool incert = false;
        const bool ok = EsborrarRegistre(TaulesSupressioModul(modul_), DefElementSupressio(modul_, id), true, &incert,
                                         [dialeg = QPointer<TConfirmarLlista>(this), id,
                                          llista = QPointer<QWidget>(parentWidget())](bool fet) {
                                             if (auto* r = qobject_cast<TRegistre*>(llista.data()); r && fet)
                                                 r->TreureSortits({id}, {id});
                                             if (dialeg) dialeg->rellegit(id, fet);
                                         },
                                         liniaNoFeta(index));
        if (!ok) motiu = lit(incert ? LitIncert : LitFallat);
        AvancarProgres(index);
        return ok;
    }
    case 1: {
        TDefElement element;
        element.RegId = id;
        element.Modul = modul_;
        if (marc().estructModuls)
            if (const TModul* m = marc().estructModuls->Modul(modul_)) LletresModul(element, *m);
        TDadesDuplicacio dades;
        TipusINomRegistre(id, dades.TipusNumeracio, dades.Nom);
        dades.Taules = classes_;
        dades.VinclesDesti = ui_->CBEnlDesti->isChecked();
        dades.VinclesOrigen = ui_->CBEnOrig->isChecked();
        dades.Reanomenar = true;
        // A copy's name fits the field its card shows it in.
        dades.LongitudNom = LongitudNomFitxa(modul_);
        int comptador = 0;
        int intents = 0;
        // The copies made, shared with the read-back.
        const auto copies = std::make_shared<QList<TDefElement>>();
        // Should the COMMIT get no reply, the copies are read back once the
        // connection is open again: stored, they join the roster and the
        // list as copies made do (the list loads its rows at once, before
        // the user is told), and count as made; not stored, the dialog's
        // line says so.
        TRelectura relectura([copies, id, dialeg = QPointer<TConfirmarLlista>(this),
                              llista = QPointer<QWidget>(parentWidget())] {
            bool fetes = !copies->isEmpty();
            for (const TDefElement& e : std::as_const(*copies)) {
                const TLecturaFila l = TrobarCodi(e.RegId, e.Modul);
                if (l == TLecturaFila::Fallada) return TResultatCanvi::Incert;
                fetes = fetes && l == TLecturaFila::Trobada;
            }
            if (fetes) {
                for (const TDefElement& e : std::as_const(*copies)) CarregarRegistreCopiat(e);
                if (auto* r = qobject_cast<TRegistre*>(llista.data())) r->RecarregarCopies();
            }
            if (dialeg) dialeg->rellegit(id, fetes);
            return fetes ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
        }, liniaNoFeta(index));
        // The copies of one record are one change, each made from the record
        // itself: its name and its codes made free from the source's, never
        // from the copy before it.
        const TResultatCanvi resultat = canviRegistre(
            id,
            [&] {
                for (int k = 0; k < copies_; ++k) {
                    element.RegId = id;
                    const bool feta = DuplicarRegistre(element, dades, comptador) > 0;
                    ++intents;
                    AvancarProgres(index);
                    if (!feta) return false;
                    copies->append(element);
                }
                return true;
            },
            std::move(relectura));
        const bool ok = resultat == TResultatCanvi::Desat;
        if (ok) {
            for (const TDefElement& e : std::as_const(*copies)) CarregarRegistreCopiat(e);
        } else {
            // The progress of the copies not made.
            for (int k = intents; k < copies_; ++k) AvancarProgres(index);
            // Or maybe made, when the COMMIT got no reply: read back later.
            motiu = lit(resultat == TResultatCanvi::Incert ? LitIncert : LitFallat);
        }
        return ok;
    }
    case 5: {
        if (id <= 0) {
            AvancarProgres(index);
            return false;
        }
        // Should the COMMIT get no reply: the record's stored flag, read
        // back. The list shows it at once, by loading its rows as it does
        // when it opens, before the user is told.
        TRelectura relectura([id, dialeg = QPointer<TConfirmarLlista>(this),
                              llista = QPointer<QWidget>(parentWidget())] {
            const int n = ComptarFiles(QStringLiteral("reg"), QStringLiteral("*"),
                                       TCondicio(QStringLiteral("RegId = :_Id AND RegTan = 1"), {{QStringLiteral("_Id"), id}}));
            if (n < 0) return TResultatCanvi::Incert;
            if (!RellegirRegistres({id})) return TResultatCanvi::Incert;
            if (auto* r = qobject_cast<TRegistre*>(llista.data())) r->Recarregar();
            if (n > 0) MostrarRegistresDesats({id});
            if (dialeg) dialeg->rellegit(id, n > 0);
            return n > 0 ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
        }, liniaNoFeta(index));
        const TResultatCanvi resultat = canviRegistre(
            id,
            [&] {
                // The closed flag alone: the record's modification date,
                // which also orders assignments of equal priority, stays as
                // it is (a card that loaded the record before sees the close
                // by its flag when it saves).
                return ferUpdate(QStringLiteral("reg"), QStringLiteral("RegTan=1"), QStringLiteral("RegId=%1").arg(id),
                                 connexio());
            },
            std::move(relectura));
        const bool ok = resultat == TResultatCanvi::Desat;
        // The roster model, the lists and the cards that show the record
        // follow its stored flag.
        if (ok) RellegirRegistres({id});
        // The closed flag of its rows.
        if (ok && arbre_)
            for (TFila f : arbre_->Files())
                if (f->Id == id || (f->Linia && f->Linia->RegId == id)) arbre_->PosarTancat(f, 1);
        if (ok) MostrarRegistresDesats({id});
        if (!ok) motiu = lit(resultat == TResultatCanvi::Incert ? LitIncert : LitFallat);
        AvancarProgres(index);
        return ok;
    }
    default:
        AvancarProgres(index);
        return false;
    }
}

QString TConfirmarLlista::textAcabat() const {
    QString estat;
    switch (tipus_) {
    case 0:
        estat = lit(90492) + QStringLiteral(": ") + QString::number(fets_);
        break;
    case 1:
        estat = lit(70543) + QStringLiteral(": ") + QString::number(fets_ * copies_);
        break;
    case 5:
        estat = lit(91499) + QStringLiteral(": ") + QString::number(fets_);
        break;
    default:
        break;
    }
    // What was not done first, then what may have been (its COMMIT got no
    // reply, and it is not read back yet), each counted on its own; the line
    // ends with the count of those done.
    const auto incerts = std::count_if(fallats_.cbegin(), fallats_.cend(),
                                       [motiu = lit(LitIncert)](const auto& f) { return f.second == motiu; });
    QStringList parts;
    if (fallats_.size() > incerts)
        parts << lit(LitNoFets) + QStringLiteral(": ") + QString::number(fallats_.size() - incerts);
    if (incerts > 0) parts << lit(LitIncerts) + QStringLiteral(": ") + QString::number(incerts);
    parts << estat;
    return parts.join(QStringLiteral("; "));
}

void TConfirmarLlista::acabar() {
    treballant_ = false;
    posarEstat(textAcabat());
    ui_->BotoSel->setEnabled(false);
    resultatTancar_ = QDialog::Accepted;
    emit accioAcabada();
    // The records that failed stay on show with their reasons; otherwise
    // (or when the user asked to close) the dialog closes with OK.
    if (fallats_.isEmpty() || aturar_) done(QDialog::Accepted);
}

void TConfirmarLlista::BotoTancarClick() {
    if (treballant_) {
        aturar_ = true;  // after the current record
        return;
    }
    done(resultatTancar_);
}

void TConfirmarLlista::closeEvent(QCloseEvent* event) {
    if (treballant_) {
        aturar_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TConfirmarLlista::reject() {
    if (treballant_) {
        aturar_ = true;
        return;
    }
    done(resultatTancar_);
}

int ConfirmarLlista(QWidget* finestra, TArbreLlista* arbre, int modul, int tipus, QList<int>* fets, bool* rellegit) {
    TConfirmarLlista dialeg(finestra, arbre, nullptr, tipus, modul);
    const int resultat = dialeg.exec();
    if (fets) *fets = dialeg.IdsFets();
    if (rellegit) *rellegit = dialeg.Rellegit();
    return resultat;
}
