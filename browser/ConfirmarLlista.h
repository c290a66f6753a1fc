#pragma once
// The bulk-action confirm dialog ("ConfirmarLlista"): the selected records
// of a list's tree, then, on "Continuar", the action on each of them with a
// progress bar and a status line. Kinds: 0 delete or reactivate (as the
// module's removal letter says), 1 copy (NumCop copies of each, every one
// made from the record itself), 5 close (RegTan=1). Kind 2 (multiple
// modification) is built by no window: the dialog of another kind answers
// the neutral values.
//
// Contract for the list window:
// - ConfirmarLlista(window, tree, module, kind) shows the dialog modally and
//   answers its result: 1 (QDialog::Accepted) when an action ran (or nothing
//   was listed and "Continuar" closed it), 2 when closed before an action.
//   The window reloads after 1 for kinds 0 and 1, and after a read-back of
//   a change whose COMMIT got no reply for kind 5.
// - One record per event-loop turn (no nested event processing); closing
//   the dialog while it works stops after the current record. Each record is
//   one transaction (the removal or reactivation, or its copies, or its
//   close); a failure rolls that record back, keeps it listed with the
//   reason and the others go on; the status counts those done, and on their
//   own those not done and those that may have been (a COMMIT that got no
//   reply, not read back yet). Each record
//   keeps its own state letter. Closed rows get the closed flag in the tree.
// - No message or question is shown while a record's transaction is open:
//   they come before it begins or once it has ended.

#include "data/DescriptorsTaula.h"
#include "data/EstructModuls.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "data/Transaccio.h"

class TArbreLlista;
namespace Ui {
class ConfirmarLlista;
}

class TConfirmarLlista : public QDialog {
    Q_OBJECT
public:
    // ids nullptr: the tree's selected rows (CarregarSeleccio); modul -1: the
    // caller names none (the owner's list type is then taken by the caller).
    TConfirmarLlista(QWidget* propietari, TArbreLlista* arbre, const QList<int>* ids, int tipus, int modul);
    ~TConfirmarLlista() override;

    int Tipus() const { return tipus_; }
    int Modul() const { return modul_; }
    const QList<int>& Ids() const { return ids_; }
    const QStringList& Noms() const { return noms_; }
    const QStringList& Numeros() const { return numeros_; }
    QString LletraEstat() const;  // kind 0: RegEst of the first listed record
    // The records that failed, each with its reason.
    const QList<QPair<int, QString>>& Fallats() const { return fallats_; }
    int Fets() const { return fets_; }
    // The records the action was done on.
    const QList<int>& IdsFets() const { return idsFets_; }
    QString TextEstat() const { return estat_; }  // the status line, as plain text
    // A record's change whose COMMIT got no reply was read back while the
    // dialog was up.
    bool Rellegit() const { return rellegits_; }
    bool Treballant() const { return treballant_; }

    void IniciarProgres(int minim, int maxim, int pas);
    void AvancarProgres(int index);
    // RGMostrar: 0 names, 1 numbers.
    void MostrarLlista(int quins);

    // "Continuar": starts the action (one record per event-loop turn);
    // finished() comes when it ends.
    void BotoSelClick();
    void BotoTancarClick();
    // Escape: as BotoTancar.
    void reject() override;

    // A test hook: runs inside each record's transaction after the copies or
    // the close, before it commits; false fails that record. (A removal's
    // change is the removal routine's own.)
    std::function<bool(int registre)> provaDinsTransaccio;

signals:
    void accioAcabada();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void carregarSeleccio();
    void prepararCopiaVincles();
    void seguentRegistre();
    bool ferRegistre(int index, QString& motiu);
    TResultatCanvi canviRegistre(int id, const std::function<bool()>& accio, TRelectura relectura);
    // Once a record's change whose COMMIT got no reply has been read back:
    // done (stored) counts as done, its line losing its reason; not done,
    // its line says that it was not.
    void rellegit(int id, bool fet);
    // A record's line once its action is found not done: the dialog's own
    // words for it, which a read-back that finds it so tells as well.
    QString liniaNoFeta(int index) const;
    QString textAcabat() const;
    void acabar();
    void posarEstat(const QString& text);

    std::unique_ptr<Ui::ConfirmarLlista> ui_;
    TArbreLlista* arbre_;
    int tipus_;
    int modul_;
    QList<QString> estats_;  // the state letter of each listed record
    TLlistaTau classes_;
    QStringList noms_;
    QStringList numeros_;
    int resultatTancar_ = 2;
    QList<int> ids_;
    QList<QPair<int, QString>> fallats_;
    int fets_ = 0;
    QList<int> idsFets_;
    int pendent_ = -1;   // next index to do (from the last down)
    int copies_ = 1;
    bool treballant_ = false;
    bool aturar_ = false;
    bool rellegits_ = false;
    int aFer_ = 0;
    QString estat_;
};

// Shows the dialog of that kind over the tree's selection, modally; the
// dialog's result (1 done, 2 closed before an action). fets, when given,
// receives the records the action was done on; rellegit, whether a
// record's change was read back while the dialog was up.
int ConfirmarLlista(QWidget* finestra, TArbreLlista* arbre, int modul, int tipus, QList<int>* fets = nullptr,
                    bool* rellegit = nullptr);
