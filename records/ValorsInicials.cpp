/*
 * Turns the text lines given to a new record into control values and links, and writes a value
 * into a control by its kind. Both line readers share partir, which separates name from value and
 * rejects lines meant for another page class. The caller then passes each value to
 * AplicarValorInicial, which has helpers for combos and date pickers because their texts can take
 * several forms. Lines that do not read are skipped without a message, and the results keep the
 * order of the lines.
 */
#include "records/ValorsInicials.h"

#include <cmath>

#include "common/DataHora.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/ObjectesControl.h"
#include "controls/OmplirControls.h"

#include <QFileInfo>
#include <QPixmap>

namespace {

const QString vinc = QStringLiteral("VINC#");

// Splits a line into name and value; the page class prefix is checked and
// dropped. False when the line does not apply.
bool partir(const QString& linia, const QString& classe, bool acceptarVincleSenseIgual, QString& nom, QString& valor) {
    // The split is at the first "=", so the value may hold more of them: "Obs=a=b" gives "Obs" and
    // "a=b".
    const int igual = linia.indexOf(QLatin1Char('='));
    if (igual >= 0) {
        nom = linia.left(igual);
        valor = linia.mid(igual + 1);
    } else {
        // Without "=" the name ends at the mark: "VINC#3;25" gives the name "VINC#" and the value
        // "3;25".
        const int v = linia.indexOf(vinc, 0, Qt::CaseInsensitive);
        if (!acceptarVincleSenseIgual || v < 0) return false;
        nom = linia.left(v + vinc.size());
        valor = linia.mid(v + vinc.size());
    }
    // The point is looked for in the name alone, so one in the value, as in "Preu=1.5", is not
    // taken for a class prefix.
    const int punt = nom.indexOf(QLatin1Char('.'));
    if (punt >= 0) {
        if (nom.left(punt).trimmed().compare(classe, Qt::CaseInsensitive) != 0) return false;
        nom = nom.mid(punt + 1);
    }
    // The name loses its outer spaces, but the value keeps them; each reader trims where it needs
    // to.
    nom = nom.trimmed();
    return !nom.isEmpty();
}

// Zero, negative numbers, overflow and text that is no number all give false. n is overwritten
// even then, so it counts only when the result is true.
bool enterPositiu(const QString& text, int& n) {
    bool ok = false;
    n = text.trimmed().toInt(&ok);
    return ok && n > 0;
}

// The first assigned of the exit, change and select hooks.
void avisarCombo(TComboBox* combo) {
    const TEventsControl& e = combo->Events;
    if (e.alSortir)
        e.alSortir(combo);
    else if (e.alCanviar)
        e.alCanviar(combo);
    else if (e.alSeleccionar)
        e.alSeleccionar(combo);
}

void valorCombo(TComboBox* combo, const QString& valor) {
    // Remembered so that the hooks at the end run only if the selection really changed.
    const int abans = combo->currentIndex();
    // Tests a prefix without regard to case and leaves what follows it in resta: "alt#7" gives
    // "7".
    const auto prefix = [&](const char* p, QString& resta) {
        if (!valor.startsWith(QLatin1String(p), Qt::CaseInsensitive)) return false;
        resta = valor.mid(int(qstrlen(p)));
        return true;
    };
    QString resta;
    if (prefix("ID#", resta)) {
        // Text that is not a number turns into id 0 here, and likewise for "ELEM#".
        SeleccionarObjecteCombo(combo, resta.trimmed().toInt());
    } else if (prefix("ALT#", resta)) {
        seleccionarPerAlt(combo, resta);
    } else if (prefix("TELS#", resta)) {
        OmplirComboText(combo, resta);
    } else if (prefix("ELEM#", resta)) {
        combo->setCurrentIndex(indexPerId(combo, resta.trimmed().toInt()));
    } else {
        // The whole item text must match, case included; these flags do not accept a partial
        // match.
        const int i = combo->findText(valor, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        combo->setCurrentIndex(i);
        if (i < 0) {
            // The typed text of a combo that offers no such item.
            combo->setEditable(true);
            // setEditText works only on an editable combo, hence the call before it. The index
            // stays -1, so the hooks run only if an item was selected earlier.
            combo->setEditText(valor);
        }
    }
    if (combo->currentIndex() != abans) avisarCombo(combo);
}

// The program's texts of a date ("dd/mm/yyyy"), a date and time
// ("dd/mm/yyyy hh:nn" or "dd/mm/yyyy hh:nn:ss") and a time ("hh:nn" or
// "hh:nn:ss"), then the stored layouts (yyyymmdd...); 0 when none reads.
// nomesHora tells a time of day alone (00:00 included).
TDateTime TextDataHoraInicial(const QString& text, bool& nomesHora) {
    nomesHora = false;
    static const QStringList dates{QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy")};
    static const QStringList hores{QStringLiteral("HH:mm:ss"), QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm"),
                                   QStringLiteral("H:mm")};
    // Runs of spaces shrink to one, so "1/2/2024   9:30" fits the layout "d/M/yyyy H:mm".
    const QString t = text.simplified();
    for (const QString& fd : dates) {
        if (const QDate d = QDate::fromString(t, fd); d.isValid()) return DataHora(d);
        for (const QString& fh : hores)
            if (const QDateTime dt = QDateTime::fromString(t, fd + QLatin1Char(' ') + fh); dt.isValid())
                return DataHora(dt);
    }
    for (const QString& fh : hores)
        if (const QTime h = QTime::fromString(t, fh); h.isValid()) {
            // The flag is needed because 00:00 gives 0, the same result as a text that does not
            // read.
            nomesHora = true;
            // A time is a fraction of a day: "06:00" gives 0.25.
            return h.msecsSinceStartOfDay() / MilisegonsPerDia;
        }
    return TextADataHora(t);
}

void valorSelector(TDateTimePicker* p, const QString& valor) {
    // A plain integer is taken as a day number before any date layout is tried.
    bool enter = false;
    const int dia = valor.trimmed().toInt(&enter);
    if (enter) {
        p->setFormat(QString());
        p->setValor(TDateTime(dia));
        return;
    }
    const bool hora = p->tipus() == TSelectorDataHora::Tipus::Hora;
    bool nomesHora = false;
    // Example of a time alone: a picker at 45000.75 given "06:00" ends at 45000.25. If its day is
    // below 1, day 1 is used.
    TDateTime x = TextDataHoraInicial(valor.trimmed(), nomesHora);
    // A time alone keeps the picker's day.
    if (nomesHora) x += std::floor(p->valor()) >= 1 ? std::floor(p->valor()) : 1;
    p->setFormat(hora ? QStringLiteral("HH:mm") : QString());
    p->setValor(x);
}

}  // namespace

// Two lines for the same control are both returned, in their order, so the caller applies the
// later one last.
QList<TValorInicial> ValorsControlsInicials(const QStringList& linies, const QString& classe) {
    QList<TValorInicial> r;
    for (const QString& l : linies) {
        QString nom, valor;
        if (!partir(l, classe, false, nom, valor)) continue;
        if (valor.contains(vinc) || valor.contains(QLatin1String("LLOC#"))) continue;
        if (nom.contains(vinc)) continue;
        r.append({nom, valor});
    }
    return r;
}

QList<TVincleInicial> VinclesInicials(const QStringList& linies, const QString& classe) {
    QList<TVincleInicial> r;
    for (const QString& l : linies) {
        QString nom, valor;
        if (!partir(l, classe, true, nom, valor) || !nom.contains(vinc, Qt::CaseInsensitive)) continue;
        const int pc = valor.indexOf(QLatin1Char(';'));
        TVincleInicial v;
        // Both numbers must be positive: "3;25" gives key 3 and record 25, while "3", "3;", "0;25"
        // and "3;25;1" are dropped.
        if (pc < 0 || !enterPositiu(valor.left(pc), v.clau) || !enterPositiu(valor.mid(pc + 1), v.registre)) continue;
        r.append(v);
    }
    return r;
}

// The static casts rely on TipusExacte telling the control's real class, so a new case must cast
// to exactly the class its kind stands for.
void AplicarValorInicial(QWidget* control, const QString& valor) {
    switch (TipusExacte(control)) {
    case TipusControl::Edit: static_cast<TEdit*>(control)->setText(valor); break;
    case TipusControl::Etiqueta: static_cast<TLabel*>(control)->setText(valor); break;
    case TipusControl::Memo: static_cast<TMemo*>(control)->setPlainText(valor); break;
    case TipusControl::SpinEdit: static_cast<TSpinEdit*>(control)->setValue(valor.trimmed().toInt()); break;
    // This adds an item and does not replace any, so applying the same value twice lists it twice.
    case TipusControl::ListBox: static_cast<TListBox*>(control)->addItem(valor); break;
    case TipusControl::Combo: valorCombo(static_cast<TComboBox*>(control), valor); break;
    // Only an exact "Y" ticks the box; "y" or any other text unticks it.
    case TipusControl::CheckBox: static_cast<TCheckBox*>(control)->setChecked(valor == QLatin1String("Y")); break;
    case TipusControl::RadioButton:
        static_cast<TRadioButton*>(control)->setChecked(valor == QLatin1String("Y"));
        break;
    case TipusControl::ComboArbre: {
        bool ok = false;
        const int id = valor.trimmed().toInt(&ok);
        // Text that is not a number is passed as -1, so it is not mistaken for id 0.
        ATCBSeleccionarObjecte(static_cast<TAdvTreeComboBox*>(control), ok ? id : -1);
        break;
    }
    case TipusControl::DataHora: valorSelector(static_cast<TDateTimePicker*>(control), valor); break;
    case TipusControl::BotoBit:
        // The click runs the button's handlers at once, in the middle of applying the values. Any
        // other text does nothing.
        if (valor.compare(QLatin1String("CLIC"), Qt::CaseInsensitive) == 0) static_cast<TBitBtn*>(control)->click();
        break;
    case TipusControl::CheckListEdit:
        marcarCheckList(static_cast<TCheckListEdit*>(control), valor, QStringLiteral("#"), false);
        break;
    case TipusControl::Imatge: {
        if (!QFileInfo(valor).isFile()) break;
        QPixmap imatge;
        // A file that does not load as a picture leaves the control's present picture in place.
        if (imatge.load(valor)) static_cast<TImage*>(control)->setImatge(imatge);
        break;
    }
    default: break;
    }
}
