/*
 * Moves the current row of a query result into a record page's controls, and filters and formats
 * what number and code edits show. OmplirCampDefinicio picks a route from the field's CmpAct kind:
 * some kinds are converted on the spot (hours split in two edits, a stored index), the others go
 * to OmpleCampBD, which chooses by the control's exact type. Both check that the column exists
 * before reading it and report a missing one through informarColumna. The key filters keep no
 * state: they answer from the typed character, and for decimals also from the text already in the
 * edit.
 */
#include "records/OmplirCamps.h"

#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "common/TextNumeros.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/ObjectesControl.h"
#include "controls/RutinesControl.h"
#include "data/Cmp.h"
#include "data/Literals.h"
#include "records/EnllacControls.h"
#include "roster/FormatData.h"

#include <QSqlRecord>
#include <cmath>
#include <optional>

namespace {


// Whole-number text is taken as it stands; anything else goes through a double and is rounded,
// halves away from zero: "12" gives 12, 2.5 gives 3, and an empty or non-numeric value gives 0.
int enterDe(const QVariant& v) {
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : int(std::lround(v.toDouble()));
}

// A column's value as text; numbers with decimals take the program's ",".
QString textColumna(const QVariant& v) {
    // The test is on the type the driver delivered: a double 1234.5 becomes "1234,5", without
    // thousands points, while a number delivered as text passes through unchanged.
    const int tipus = v.metaType().id();
    if (tipus == QMetaType::Double || tipus == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return v.toString();
}

void informarColumna(const QString& columna) {
    RegistrarError(QStringLiteral("PConsulta"), QStringLiteral("OmpleCampBD"), QStringLiteral("C00005"),
                   TextLiteral(90189) + QStringLiteral(":[") + QStringLiteral("no column ") + columna +
                       QStringLiteral("]"),
                   TextLiteral(34005) + QStringLiteral(":[") + columna + QStringLiteral("]"));
}

}  // namespace

// Goes through the number and back, so a text that reads as zero comes out empty.
QString TextNumeroFormatat(const QString& text) { return FormatarValor(NumeroDeText(text)); }

QString FormatarValor(double v) { return v == 0 ? QString() : FormatarNumero(v); }

TTeclaFiltrada FiltrarTecla(QChar c) {
    // Tested before the digits so that the different minus characters all enter the edit as the
    // plain "-".
    if (EsSigneMenys(c)) return {QLatin1Char('-'), false};
    if (EsTeclaNumerica(c)) return {c, false};
    return {QChar(), true};
}

TTeclaFiltrada FiltrarTeclaDecimal(QChar c, const QString& text) {
    // Converted before the comma test, so a "." typed into "3,5" counts as a second comma and is
    // dropped silently.
    if (c == QLatin1Char('.')) c = QLatin1Char(',');
    if (c == QLatin1Char(',')) return text.contains(QLatin1Char(',')) ? TTeclaFiltrada{QChar(), false} : TTeclaFiltrada{c, false};
    if (EsDigit(c) || c == QChar(8) || c == QChar(13)) return {c, false};
    return {QChar(), true};
}

TTeclaFiltrada FiltrarTeclaAlfanumerica(QChar c) {
    const ushort u = c.unicode();
    if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == 8 || u == 13)
        return {c, false};
    return {QChar(), true};
}

TTeclaFiltrada FiltrarTeclaCodi(QChar c) {
    const ushort u = c.unicode();
    // Lower and upper case lie 32 apart in Unicode's basic Latin letters: "a" (97) becomes "A"
    // (65).
    if (u >= 'a' && u <= 'z') return {QChar(u - 32), false};
    // The four accented letters pass in the case they were typed; the upper-casing above covers a
    // to z alone. Enter is not in this list, so it is dropped.
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || u == 8 || c == QChar(0x00F1) || c == QChar(0x00D1) ||
        c == QChar(0x00E7) || c == QChar(0x00C7))
        return {c, false};
    return {QChar(), false};
}

QString TextNumeroRegistre(int numero, int base, const QString& prefix, const QString& sufix) {
    QString t = QString::number(numero);
    if (base != 0) t += QLatin1Char('/') + QString::number(base);
    return prefix + t + sufix;
}

int MinutsDeHores(double hores) { return int(std::nearbyint(hores * 60.0)); }

bool OmpleCampBD(const TResultat& r, QWidget* control, bool nomesHora, const QString& lletres,
                 const QString& secundaria, QWidget* hora, const QString& columna) {
    const QString col = columna.trimmed();
    // A field without a column or control is no error, so it answers true; false is kept for a
    // column the query does not have.
    if (col.isEmpty() || !control) return true;
    if (r.Registre().indexOf(col) < 0) {
        informarColumna(col);
        return false;
    }
    const QVariant v = r.Valor(col);
    const QString text = textColumna(v);
    switch (TipusExacte(control)) {
    case TipusControl::Edit: {
        QString t = text;
        // The secondary column holds the number of a literal. Its text stands in when the main
        // column is empty, and a number of 0 or below leaves the edit empty.
        if (t.isEmpty() && !secundaria.trimmed().isEmpty() && r.Registre().indexOf(secundaria.trimmed()) >= 0) {
            const int lit = enterDe(r.Valor(secundaria.trimmed()));
            if (lit > 0) t = TextLiteral(lit);
        }
        // A stored value shows whole, whatever the field lets the user type.
        MostrarTextSencer(static_cast<TEdit*>(control), t);
        break;
    }
    case TipusControl::EditMascara: MostrarTextSencer(static_cast<TMaskEdit*>(control), text); break;
    case TipusControl::Memo: static_cast<TMemo*>(control)->setPlainText(text); break;
    case TipusControl::CheckListEdit:
        marcarCheckList(static_cast<TCheckListEdit*>(control), text, QStringLiteral("#"),
                        lletres.contains(QLatin1Char('A')));
        break;
    case TipusControl::Combo:
        static_cast<TComboBox*>(control)->setCurrentIndex(indexPerValor(control, text));
        break;
    case TipusControl::RadioGroup:
    case TipusControl::RadioGroupOffice:
        static_cast<TRadioGroupBase*>(control)->setItemIndex(indexPerValor(control, text));
        break;
    case TipusControl::DataHora: {
        auto* data = static_cast<TSelectorDataHora*>(control);
        // The companion may be another kind of widget; the exact type test is what makes the cast
        // valid, and without a match the date picker works alone.
        auto* horaSel = TipusExacte(hora) == TipusControl::DataHora ? static_cast<TSelectorDataHora*>(hora) : nullptr;
        const QString sec = secundaria.trimmed();
        // The column's date-time: a driver date-time, or a text in any form
        // the tables keep dates in (the roster tables write "dd/mm/yyyy").
        std::optional<TDateTime> llegit = DataHoraDeValor(v);
        if (!llegit && !text.trimmed().isEmpty())
            if (const TDateTime x = r.DataHora(col); x != 0) llegit = x;
        // An empty or unreadable column leaves the pickers blank (never
        // 30/12/1899, which a later save would store).
        const int codi = !llegit || text.trimmed().isEmpty()               ? 0
                         : sec.isEmpty() || r.Registre().indexOf(sec) < 0 ? 3
                                                                          : enterDe(r.Valor(sec));
        const TDateTime valor = llegit.value_or(0);
        // For a time alone with no companion, the control itself is handed over in the time
        // picker's place.
        if (nomesHora && !horaSel)
            MostrarDataHoraControls(codi, nullptr, data, valor);
        else
            MostrarDataHoraControls(codi, data, horaSel, valor);
        break;
    }
    case TipusControl::CheckBox:
        static_cast<TCheckBox*>(control)->setChecked(text == QLatin1String("1") || text == QLatin1String("S"));
        break;
    // Reads the raw value, not the converted text, whose decimal comma would not parse as a
    // number.
    case TipusControl::SpinEdit: static_cast<TSpinEdit*>(control)->setValue(enterDe(v)); break;
    default: break;
    }
    return true;
}

// CmpT01 changes meaning with the kind: the secondary column's name for kind 2, option letters for
// kinds 0, 1, 3 and 21. Kind 37 takes its secondary column from CmpT02.
void OmplirCampDefinicio(const TResultat& r, const TCBas& c, QWidget* control, QWidget* company) {
    if (!control) return;
    const QString col = c.CmpCol.trimmed();
    // Gives no value when the field has no column or the query lacks it, reporting the second
    // case, so those kinds leave their control untouched.
    const auto columna = [&]() -> std::optional<QVariant> {
        if (col.isEmpty()) return std::nullopt;
        if (r.Registre().indexOf(col) < 0) {
            informarColumna(col);
            return std::nullopt;
        }
        return r.Valor(col);
    };
    const bool G = c.CmpT01.contains(QLatin1Char('G'));
    switch (c.CmpAct) {
    case 2: OmpleCampBD(r, control, c.CmpN01 == 1, {}, c.CmpT01, company, col); break;
    case 34:
    case 42: {
        const auto v = columna();
        if (!v) break;
        // Kind 34 stores decimal hours and kind 42 whole minutes. From here on both are minutes:
        // 1.75 hours is 105, shown as "1" and "45".
        const int minuts = c.CmpAct == 34 ? MinutsDeHores(v->toDouble()) : enterDe(*v);
        if (auto* e = qobject_cast<QLineEdit*>(control)) e->setText(QString::number(minuts / 60));
        if (TipusExacte(company) == TipusControl::Edit)
            static_cast<TEdit*>(company)->setText(QString::number(minuts % 60));
        break;
    }
    case 37: OmpleCampBD(r, control, false, {}, c.CmpT02, nullptr, col); break;
    case 21: OmpleCampBD(r, control, false, c.CmpT01, {}, nullptr, col); break;
    case 17: {
        const auto v = columna();
        auto* g = qobject_cast<TRadioGroupBase*>(control);
        if (!v || !g) break;
        const int i = enterDe(*v);
        // The column holds the item's index itself, not a value to look up; an index outside the
        // group leaves the selection as it was.
        if (i >= -1 && i < g->items().size()) g->setItemIndex(i);
        break;
    }
    default:
        if (c.CmpAct == 3 && G) {
            const auto v = columna();
            if (!v) break;
            if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setChecked(enterDe(*v) == 1);
        } else if (c.CmpAct == 1 && G) {
            const auto v = columna();
            if (v) SeleccionarObjecte(control, enterDe(*v));
        } else {
            OmpleCampBD(r, control, false, {}, {}, nullptr, col);
        }
    }
    if (c.CmpAct == 1 || c.CmpAct == 9 || c.CmpAct == 10) ActualitzarHint(control);
    // Runs after the generic fill and corrects what it put in the edit.
    if (c.CmpAct == 0 && TipusExacte(control) == TipusControl::Edit) {
        auto* e = static_cast<TEdit*>(control);
        if (c.CmpT01.contains(QLatin1Char('Y'))) {
            // Takes the number from the column again rather than from the edit's text. A missing
            // column was already reported by the fill, so here it is just passed over and the
            // edit's own text is formatted.
            const auto v = col.isEmpty() || r.Registre().indexOf(col) < 0 ? std::nullopt : std::optional(r.Valor(col));
            e->setText(v ? FormatarValor(v->toDouble()) : TextNumeroFormatat(e->text()));
        }
        else if (c.CmpT01.contains(QLatin1Char('I')) && e->text() == QLatin1String("0"))
            e->clear();
    }
}
