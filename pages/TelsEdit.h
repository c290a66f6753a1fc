#pragma once
// The phone list dialog and the phone list text it edits.
//
// A place keeps its phones as one text (detloc.LocAdrTel): the index (from 0)
// of the selected phone, then "#" and each entry in list order. An entry is a
// kind prefix "TEL=", "FAX=" or "MOB=" followed by the number, or a bare
// number. The dialog edits the entries of such a list; the routines here read
// and build the text, and write it to a place's address row.

#include "data/Transaccio.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QKeyEvent;
class QListWidget;
class QPushButton;
class TConnexioBD;

class TTelsEdit : public QDialog {
    Q_OBJECT
public:
    // Kinds of an entry: none (a bare number), phone, fax, mobile.
    enum Tipus { Cap = 0, Tel = 1, Fax = 2, Mob = 3 };

    explicit TTelsEdit(const QStringList& entrades, QWidget* pare = nullptr);

    void FormCreate();

    // The phone list text of the dialog's entries: "0", then "#" + each entry
    // (the first entry the selected one); empty when there are none.
    QString EditarTelefons() const;
    QStringList Entrades() const;

    void BotoAfeClick();
    void BotoEditClick();
    void BotoEsbClick();
    void BotoAmuntClick(bool amunt);

    // The input of an entry (number and kind), answered true when accepted.
    // Tests replace it; by default the small input dialog.
    std::function<bool(QString& numero, Tipus& tipus)> Demanar;
    // A message to the user; tests replace it.
    std::function<void(const QString&)> Avisar;

    // ---- the phone list text ----
    // The entries of a text (the pieces after the first "#"; a text with no
    // "#" has none) and the selected index (-1 when the first piece is not an
    // index of an entry).
    static QStringList EntradesDeText(const QString& text, int* seleccio = nullptr);
    // The text of entries with a selected index (out of range: 0).
    static QString TextDeEntrades(const QStringList& entrades, int seleccio);
    // The combo filled from a text (a text with no "#" fills nothing) and its
    // entry selected.
    static void OmplirComboText(QComboBox* combo, const QString& text);
    // The text of a combo: its selected index, then "#" + each item.
    static QString TextDeCombo(const QComboBox* combo);
    // The kind of an entry, by its prefix (without case).
    static Tipus TipusEntrada(const QString& entrada);
    // The number of an entry: the kind prefix dropped only when there is
    // one, trimmed.
    static QString NumeroEntrada(const QString& entrada);
    // An entry: the trimmed number with the prefix of the kind.
    static QString EntradaAmbTipus(const QString& numero, Tipus tipus);
    // The number of the selected entry of a text (empty when none).
    static QString NumeroSeleccionat(const QString& text);
    // With the digits-only flag: digits and '-' only.
    static bool NumeroAcceptat(const QString& numero, bool nomesDigits);

    // ---- the phone combo of a page ----
    // A key in a phone combo: Delete clears the selection; with the
    // digits-only flag anything but digits, '-', backspace and Enter is
    // refused with a beep. True when the key was taken.
    static bool TeclaCombo(QComboBox* combo, const QKeyEvent* tecla, bool nomesDigits);
    // Leaving a phone combo: the item equal to the typed text selected, or
    // an accepted typed text added and selected; a text not accepted is
    // dropped and stops a save (AturarDesament). Answers the combo's phone
    // list text.
    static QString SortirCombo(QComboBox* combo, bool nomesDigits);
    // The dialog on the combo's items, run by executar. Accepted: text
    // becomes the dialog's phone list text and the answer is true; closed:
    // text is kept. The combo is refilled from text either way.
    static bool DialegCombo(QComboBox* combo, QString& text, QWidget* pare,
                            const std::function<int(TTelsEdit&)>& executar);

    // ---- the address row ----
    // Writes the phone list text to the place's address row, creating the
    // row when the place has none: one change on the connection, values
    // bound, that moves the record's stamp first (MoureSegells), so that a
    // card that loaded the record before sees the change; NoDesat (nothing
    // written) on any failure or an id of 0 or less.
    // relectura: what to read back should the COMMIT get no reply.
    static TResultatCanvi DesarTelefonsLloc(TConnexioBD* connexio, int lloc, const QString& text,
                                            TRelectura relectura = {});

    // The person of an agent (its active person link, the newest one) and
    // that person's phone list text (empty when the person has no address
    // row). persona 0 when the agent has no active person link; false when
    // the query failed.
    struct TelefonsAgent {
        int persona = 0;
        QString text;
    };
    static bool LlegirTelefonsAgent(TConnexioBD* connexio, int agent, TelefonsAgent& resultat);

private:
    // The selected row, or -1 with the message shown.
    int EntradaMarcada();
    bool demanarDefecte(QString& numero, Tipus& tipus);

    QListWidget* LlistaTels = nullptr;
    QPushButton* BotoAfe = nullptr;
    QPushButton* BotoEsb = nullptr;
    QPushButton* BotoEdit = nullptr;
    QPushButton* BotoAmunt = nullptr;
    QPushButton* BotoAvall = nullptr;
    QPushButton* BotoSel = nullptr;
    QPushButton* BotoTancar = nullptr;
    bool nomesDigits_ = false;
};
