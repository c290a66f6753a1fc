/*
 * Edits a list of phone numbers kept as one text: the index of the selected entry, then the
 * entries, each after a "#", as in "1#TEL=555#FAX=556". The static functions turn that text into a
 * combo's items and back, and the dialog works on the plain entries between the two. An entry's
 * type is the prefix it starts with, so no separate type is stored. The last two functions write
 * the text to an address row and read it for the person linked to an agent.
 */
#include "pages/TelsEdit.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "controls/Control.h"
#include "controls/Edicions.h"
#include "controls/MissatgeEdit.h"
#include "data/Literals.h"
#include "data/NumeracioRegistres.h"
#include "data/ParametresPrograma.h"
#include "data/Transaccio.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Indexed by Tipus, so the order must follow the enum, with index 0 for an entry without a type.
// The code that strips a prefix counts on its being four characters long.
const char* const Prefixos[] = {"", "TEL=", "FAX=", "MOB="};

QPushButton* boto(QWidget* pare, QLayout* l, const char* nom) {
    auto* b = new QPushButton(pare);
    b->setObjectName(QLatin1String(nom));
    l->addWidget(b);
    return b;
}

}  // namespace

TTelsEdit::TTelsEdit(const QStringList& entrades, QWidget* pare) : QDialog(pare) {
    setObjectName(QStringLiteral("TelsEdit"));
    auto* fila = new QHBoxLayout(this);
    LlistaTels = new QListWidget(this);
    LlistaTels->setObjectName(QStringLiteral("LlistaTels"));
    LlistaTels->addItems(entrades);
    fila->addWidget(LlistaTels, 1);
    auto* columna = new QVBoxLayout;
    fila->addLayout(columna);
    BotoAfe = boto(this, columna, "BotoAfe");
    BotoEdit = boto(this, columna, "BotoEdit");
    BotoEsb = boto(this, columna, "BotoEsb");
    BotoAmunt = boto(this, columna, "BotoAmunt");
    BotoAvall = boto(this, columna, "BotoAvall");
    BotoAmunt->setText(QStringLiteral("\u25B2"));
    BotoAvall->setText(QStringLiteral("\u25BC"));
    columna->addStretch(1);
    BotoSel = boto(this, columna, "BotoSel");
    BotoTancar = boto(this, columna, "BotoTancar");
    BotoSel->setDefault(true);
    connect(BotoAfe, &QPushButton::clicked, this, [this] { BotoAfeClick(); });
    connect(BotoEdit, &QPushButton::clicked, this, [this] { BotoEditClick(); });
    connect(BotoEsb, &QPushButton::clicked, this, [this] { BotoEsbClick(); });
    connect(BotoAmunt, &QPushButton::clicked, this, [this] { BotoAmuntClick(true); });
    connect(BotoAvall, &QPushButton::clicked, this, [this] { BotoAmuntClick(false); });
    connect(BotoSel, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotoTancar, &QPushButton::clicked, this, &QDialog::reject);
    // The question and the warning are replaceable functions, so the button handlers can run
    // without a window opening. An empty Demanar acts as a cancel, and an empty Avisar shows
    // nothing.
    Demanar = [this](QString& numero, Tipus& tipus) { return demanarDefecte(numero, tipus); };
    Avisar = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
}

void TTelsEdit::FormCreate() {
    setWindowTitle(TextLiteral(90158));
    BotoTancar->setText(TextLiteral(1014));
    BotoSel->setText(TextLiteral(1024));
    BotoAfe->setText(TextLiteral(90015));
    BotoEsb->setText(TextLiteral(90016));
    BotoEdit->setText(TextLiteral(90017));
    // Read here and not in the constructor: FormCreate must run before the dialog is used, or the
    // digits-only setting is not applied.
    nomesDigits_ = LlegirCfg(3002, QStringLiteral("TELS")) == QLatin1String("1");
}

QStringList TTelsEdit::Entrades() const {
    QStringList r;
    for (int i = 0; i < LlistaTels->count(); ++i) r << LlistaTels->item(i)->text();
    return r;
}

// The dialog keeps no selection of its own: the text it gives back selects the first entry.
QString TTelsEdit::EditarTelefons() const { return TextDeEntrades(Entrades(), 0); }

int TTelsEdit::EntradaMarcada() {
    const int fila = LlistaTels->currentRow();
    // A list can have a current row that is not selected, so both are checked before an entry is
    // changed or deleted.
    if (fila >= 0 && LlistaTels->currentItem() && LlistaTels->currentItem()->isSelected()) return fila;
    if (Avisar) Avisar(TextLiteral(90053));
    return -1;
}

bool TTelsEdit::demanarDefecte(QString& numero, Tipus& tipus) {
    TMissatgeEdit d(this);
    d.SetTitol(windowTitle());
    d.SetMida(293, 152);
    d.SetNetejarTot(true);
    const struct {
        const char* nom;
        int esquerra, literal;
        Tipus tipus;
    } radios[] = {{"CBTel", 24, 7006, Tel}, {"CBFax", 128, 7010, Fax}, {"CBMob", 210, 91487, Mob}};
    QList<QRadioButton*> botons;
    // Each button as wide as its caption, in a row from its place: a longer
    // caption moves the next one right (and widens the dialog) instead of
    // being cut.
    int dreta = 0;
    for (const auto& r : radios) {
        auto* b = qobject_cast<QRadioButton*>(d.AfegirControl(QLatin1String(r.nom), r.esquerra, 48, QLatin1Char('R')));
        if (!b) continue;
        b->setText(TextLiteral(r.literal));
        b->adjustSize();
        // For example, a first button at 24 that is 120 wide ends at 143, so the second goes to
        // 151 instead of its usual 128.
        b->move(std::max(r.esquerra, dreta + 8), 48);
        dreta = b->geometry().right();
        b->setChecked(r.tipus == tipus);
        botons << b;
    }
    if (dreta + 16 > d.width()) d.SetMida(dreta + 16, d.height());
    // This only limits what can be typed; the handlers still check the result with NumeroAcceptat,
    // since Demanar may be another function.
    if (nomesDigits_ && d.EditText())
        d.EditText()->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), d.EditText()));
    d.SetText(numero);
    // A cancel leaves the caller's number and type as they were.
    if (d.exec() != QDialog::Accepted) return false;
    numero = d.Text();
    // Stays so when no button is checked, which gives an entry without a prefix.
    tipus = Cap;
    for (int i = 0; i < botons.size(); ++i)
        if (botons[i]->isChecked()) {
            tipus = radios[i].tipus;
            break;
        }
    return true;
}

void TTelsEdit::BotoAfeClick() {
    QString numero;
    Tipus tipus = Cap;
    if (!Demanar || !Demanar(numero, tipus)) return;
    // A refused number is reported and dropped: the list stays as it was and the question is not
    // asked again.
    if (!NumeroAcceptat(numero, nomesDigits_)) {
        if (Avisar) Avisar(TextLiteral(37650));
        return;
    }
    LlistaTels->addItem(EntradaAmbTipus(numero, tipus));
}

void TTelsEdit::BotoEditClick() {
    const int fila = EntradaMarcada();
    if (fila < 0) return;
    const QString entrada = LlistaTels->item(fila)->text();
    // The question starts from the entry's own parts: "FAX=556" is shown as 556 with the fax
    // button checked, and the prefix is put back from the type then chosen.
    Tipus tipus = TipusEntrada(entrada);
    QString numero = tipus == Cap ? entrada : entrada.mid(4, 99).trimmed();
    if (!Demanar || !Demanar(numero, tipus)) return;
    if (!NumeroAcceptat(numero, nomesDigits_)) {
        if (Avisar) Avisar(TextLiteral(37650));
        return;
    }
    LlistaTels->item(fila)->setText(EntradaAmbTipus(numero, tipus));
}

void TTelsEdit::BotoEsbClick() {
    const int fila = EntradaMarcada();
    if (fila < 0) return;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete LlistaTels->takeItem(fila);
}

void TTelsEdit::BotoAmuntClick(bool amunt) {
    const int fila = EntradaMarcada();
    if (fila < 0) return;
    const int altra = amunt ? fila - 1 : fila + 1;
    if (altra < 0 || altra >= LlistaTels->count()) return;
    // The target row also holds once the item is out: in a list of three, moving row 1 down leaves
    // two items, and inserting at 2 puts it last.
    QListWidgetItem* item = LlistaTels->takeItem(fila);
    LlistaTels->insertItem(altra, item);
    // Keeps the moved entry marked, so that repeated clicks carry it further.
    LlistaTels->setCurrentRow(altra);
}

// ---- the phone list text ----

QStringList TTelsEdit::EntradesDeText(const QString& text, int* seleccio) {
    QStringList peces = text.split(QLatin1Char('#'));
    if (seleccio) *seleccio = -1;
    // A text without "#" has no index part and lists nothing.
    if (peces.size() < 2) return {};
    bool ok = false;
    const int index = peces.takeFirst().trimmed().toInt(&ok);
    // An empty piece is no entry (a text such as "0#" lists nothing).
    peces.removeAll(QString());
    // The index counts the entries left once the empty pieces are gone. If it is not a number or
    // is out of range the selection stays -1, but the entries are still returned.
    if (seleccio && ok && index >= 0 && index < peces.size()) *seleccio = index;
    return peces;
}

QString TTelsEdit::TextDeEntrades(const QStringList& entrades, int seleccio) {
    if (entrades.isEmpty()) return {};
    // A combo with nothing selected passes -1, which is written as 0: when the text is read again,
    // its first entry is selected.
    if (seleccio < 0 || seleccio >= entrades.size()) seleccio = 0;
    return QString::number(seleccio) + QLatin1Char('#') + entrades.join(QLatin1Char('#'));
}

void TTelsEdit::OmplirComboText(QComboBox* combo, const QString& text) {
    if (!combo) return;
    combo->clear();
    int seleccio = -1;
    const QStringList entrades = EntradesDeText(text, &seleccio);
    combo->addItems(entrades);
    // Adding items to an empty combo can select the first one, so the selection is set afterwards,
    // also when it is -1.
    combo->setCurrentIndex(seleccio);
    if (seleccio < 0 && combo->isEditable()) combo->setEditText(QString());
}

// Only the combo's items are written; a number just typed counts once SortirCombo has added it.
QString TTelsEdit::TextDeCombo(const QComboBox* combo) {
    if (!combo) return {};
    QStringList entrades;
    for (int i = 0; i < combo->count(); ++i) entrades << combo->itemText(i);
    return TextDeEntrades(entrades, combo->currentIndex());
}

TTelsEdit::Tipus TTelsEdit::TipusEntrada(const QString& entrada) {
    // Case does not matter, so "tel=555" is a phone entry too; a text with no known prefix is Cap
    // and is kept whole as the number.
    for (int t = Tel; t <= Mob; ++t)
        if (entrada.startsWith(QLatin1String(Prefixos[t]), Qt::CaseInsensitive)) return Tipus(t);
    return Cap;
}

QString TTelsEdit::NumeroEntrada(const QString& entrada) {
    return (TipusEntrada(entrada) == Cap ? entrada : entrada.mid(4)).trimmed();
}

QString TTelsEdit::EntradaAmbTipus(const QString& numero, Tipus tipus) {
    const int t = tipus >= Tel && tipus <= Mob ? int(tipus) : 0;
    return QLatin1String(Prefixos[t]) + numero.trimmed();
}

QString TTelsEdit::NumeroSeleccionat(const QString& text) {
    int seleccio = -1;
    const QStringList entrades = EntradesDeText(text, &seleccio);
    return seleccio >= 0 ? NumeroEntrada(entrades.at(seleccio)) : QString();
}

bool TTelsEdit::NumeroAcceptat(const QString& numero, bool nomesDigits) {
    const QString n = numero.trimmed();
    // "#" separates the entries of the text: never part of a number.
    if (n.isEmpty() || n.contains(QLatin1Char('#'))) return false;
    if (!nomesDigits) return true;
    // With digits only, "555-123" passes, while "+555" and "555 123" do not.
    for (QChar c : n)
        if (!c.isDigit() && c != QLatin1Char('-')) return false;
    return true;
}

// ---- the phone combo of a page ----

bool TTelsEdit::TeclaCombo(QComboBox* combo, const QKeyEvent* tecla, bool nomesDigits) {
    // True means the key has been dealt with and must go no further; false leaves it to the combo.
    if (!combo || !tecla) return false;
    if (tecla->key() == Qt::Key_Delete) {
        // Only the selection is cleared: the entry stays in the list.
        combo->setCurrentIndex(-1);
        return true;
    }
    // Keys that produce no text, such as the arrows, are let through.
    if (!nomesDigits || tecla->text().isEmpty()) return false;
    const QChar c = tecla->text().at(0);
    const bool admesa = c.isDigit() || c == QLatin1Char('-') || tecla->key() == Qt::Key_Backspace ||
                        tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (admesa) return false;
    QApplication::beep();
    return true;
}

QString TTelsEdit::SortirCombo(QComboBox* combo, bool nomesDigits) {
    if (!combo) return {};
    const QString text = combo->currentText().trimmed();
    if (!text.isEmpty()) {
        // A number already listed is selected instead of being added twice; a new one goes to the
        // end if it is accepted, and otherwise the index stays -1.
        int i = combo->findText(text);
        if (i < 0 && NumeroAcceptat(text, nomesDigits)) {
            combo->addItem(text);
            i = combo->count() - 1;
        }
        combo->setCurrentIndex(i);
        // A number not accepted is dropped: a save stops here, so that the
        // user sees it gone.
        if (i < 0) AturarDesament();
    }
    return TextDeCombo(combo);
}

// The caller supplies the function that runs the dialog; without one the result is the same as a
// cancel. The entries come from the combo, and text is changed only on acceptance.
bool TTelsEdit::DialegCombo(QComboBox* combo, QString& text, QWidget* pare,
                            const std::function<int(TTelsEdit&)>& executar) {
    QStringList entrades;
    if (combo)
        for (int i = 0; i < combo->count(); ++i) entrades << combo->itemText(i);
    TTelsEdit d(entrades, pare);
    d.FormCreate();
    const bool acceptat = executar && executar(d) == QDialog::Accepted;
    if (acceptat) text = d.EditarTelefons();
    // Done after a cancel too: the combo is then filled again from the caller's unchanged text.
    OmplirComboText(combo, text);
    return acceptat;
}

// ---- the address row ----

TResultatCanvi TTelsEdit::DesarTelefonsLloc(TConnexioBD* connexio, int lloc, const QString& text,
                                            TRelectura relectura) {
    if (lloc <= 0) return TResultatCanvi::NoDesat;
    TTransaccio t(connexio, false, std::move(relectura));
    if (!t.iniciada()) return TResultatCanvi::NoDesat;
    // The stamps move inside the same transaction as the phones, so a failure here stops the
    // write. Each failure after the start marks the transaction and returns what Confirmar
    // reports.
    if (!MoureSegells({lloc}, connexio)) {
        t.Fallar();
        return t.Confirmar();
    }
    bool existeix = false;
    {
        TConsulta q(connexio);
        q.AfegirParametre(QStringLiteral("_LocId"), QString::number(lloc), QLatin1Char('I'));
        const QStringList sql{QStringLiteral("SELECT COUNT(*) AS N FROM detloc WHERE LocId = :_LocId")};
        if (!q.ObrirConsulta(&sql) || !q.Resultat()) {
            t.Fallar();
            return t.Confirmar();
        }
        // The address row may not exist yet for this identifier: the count chooses between
        // updating it and inserting it with only the phones.
        existeix = !q.Resultat()->Eof() && q.Resultat()->Enter(QStringLiteral("N")) > 0;
    }
    TConsulta q(connexio);
    q.AfegirParametre(QStringLiteral("_LocId"), QString::number(lloc), QLatin1Char('I'));
    q.AfegirParametre(QStringLiteral("_LocAdrTel"), text, QLatin1Char('S'));
    const QStringList sql{existeix ? QStringLiteral("UPDATE detloc SET LocAdrTel = :_LocAdrTel WHERE LocId = :_LocId")
                                   : QStringLiteral("INSERT INTO detloc (LocId, LocAdrTel) VALUES (:_LocId, :_LocAdrTel)")};
    if (!q.ExecConsulta(sql)) t.Fallar();
    return t.Confirmar();
}

// False means the query failed. No agent, or an agent without an active person link, is a valid
// answer: true, with the result left blank.
bool TTelsEdit::LlegirTelefonsAgent(TConnexioBD* connexio, int agent, TelefonsAgent& resultat) {
    resultat = {};
    if (agent <= 0) return true;
    TConsulta q(connexio);
    q.AfegirParametre(QStringLiteral("_AgeId"), QString::number(agent), QLatin1Char('I'));
    q.AfegirParametre(QStringLiteral("_XnoXfi"), QStringLiteral("3029"), QLatin1Char('I'));
    // The active person link of the agent, the newest first; a person
    // without an address row still counts (no phones).
    const QStringList sql{QStringLiteral("SELECT dethum.HumId AS HumId, detloc.LocAdrTel AS LocAdrTel FROM xno "
                                         "INNER JOIN dethum ON dethum.HumId = xno.XnoDst "
                                         "LEFT JOIN detloc ON detloc.LocId = dethum.HumId "
                                         "WHERE xno.XnoOri = :_AgeId AND xno.XnoXfi = :_XnoXfi AND xno.XnoEst = 0 "
                                         "ORDER BY xno.XnoId DESC")};
    if (!q.ObrirConsulta(&sql) || !q.Resultat()) return false;
    TResultat* r = q.Resultat();
    // Only the first row is read, which the descending order makes the link with the highest
    // identifier.
    if (r->Eof()) return true;
    resultat.persona = r->Enter(QStringLiteral("HumId"));
    resultat.text = r->Text(QStringLiteral("LocAdrTel"));
    return true;
}
