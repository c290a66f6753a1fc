/*
 * Moves values between records and controls: date-times to and from picker pairs, hints, phone and
 * person texts, and record ids into the pages of a page control. A TDateTime is split into whole
 * days and a day fraction, and the two picker routines mirror each other, with a blank format
 * standing for a part that is not set. Person names come from one database query, which
 * NomCompletPersona runs only when it is given no name at all. The page routines share the element
 * attached to each tab sheet, where record ids are kept.
 */
#include "controls/RutinesControl.h"

#include "common/Cadenes.h"
#include "common/Consulta.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/LectorSql.h"
#include "data/RellotgeServidor.h"
#include "data/TaulaCfg.h"

#include <cmath>

namespace {
// The whole part counts days and the fraction is the time: 2.75 gives day 2 here and 0.75, or
// 18:00, in partHora.
double partData(TDateTime v) { return std::trunc(v); }
double partHora(TDateTime v) { return v - std::trunc(v); }
}  // namespace

void MostrarDataHoraControls(int flags, TSelectorDataHora* data, TSelectorDataHora* hora, TDateTime valor) {
    // Read once, so that two blank pickers hold parts of the same moment.
    const TDateTime ara = DataHoraActual();
    if (data) {
        if (flags & FlagsDataHora::Data) {
            data->setValor(partData(valor));
            data->setFormat(QString());
        } else {
            data->setValor(partData(ara));
            // The single space hides the value without removing it; DataHoraControls later asks
            // enBlanc whether the part counts.
            data->setFormat(QStringLiteral(" "));
        }
    }
    if (hora) {
        if (flags & FlagsDataHora::Hora) {
            // The time is placed on day 1 instead of day 0. Reading back drops the whole part, so
            // 0.75 is stored as 1.75 and returns as 0.75.
            hora->setValor(partHora(valor) + 1);
            hora->setFormat(QStringLiteral("HH:mm"));
        } else {
            hora->setValor(partHora(ara) + 1);
            hora->setFormat(QStringLiteral(" "));
        }
    }
}

void DataHoraControls(TDateTime& valor, int& flags, const TSelectorDataHora* data, const TSelectorDataHora* hora) {
    valor = 0;
    flags = 0;
    if (data) {
        // The day is taken even from a blank picker, so callers must look at the flags before
        // using it.
        valor = partData(data->valor());
        if (!data->enBlanc()) flags |= FlagsDataHora::Data;
    }
    if (hora && !hora->enBlanc()) {
        // Added to the day already in valor; with no date picker the result is the bare fraction.
        valor += partHora(hora->valor());
        flags |= FlagsDataHora::Hora;
    }
}

QString TextDataTipus(int tipus, TDateTime valor) {
    switch (tipus) {
    case 1: return DataHoraAText(QLatin1Char('F'), partData(valor));
    case 2: return aQTime(valor).toString(QStringLiteral("HH:mm"));
    case 3:
        return DataHoraAText(QLatin1Char('F'), partData(valor)) + QLatin1Char(' ') +
               aQTime(valor).toString(QStringLiteral("HH:mm"));
    default: return {};
    }
}

void ActualitzarHint(QWidget* control, const QString& text) {
    switch (TipusExacte(control)) {
    case TipusControl::Combo: {
        auto* c = static_cast<TComboBox*>(control);
        if (c->currentIndex() < 0)
            PosarHint(c, QString(), false);
        else
            PosarHint(c, c->currentText(), true);
        break;
    }
    case TipusControl::CheckListEdit: {
        auto* c = static_cast<TCheckListEdit*>(control);
        const QString t = c->text();
        // The first and last characters enclose the list and are cut off, so a text such as "[]"
        // counts as nothing ticked.
        if (!t.mid(1, t.size() - 2).trimmed().isEmpty())
            PosarHint(c, t, true);
        else
            PosarHint(c, QString(), false);
        break;
    }
    case TipusControl::ComboArbre: {
        auto* c = static_cast<TAdvTreeComboBox*>(control);
        if (c->seleccio() < 0)
            PosarHint(c, text, false);
        else
            PosarHint(c, text.trimmed().isEmpty() ? c->textSeleccio() : text, true);
        break;
    }
    default:
        break;
    }
}

QString TextTelefons(const QString& telefons) {
    const QString t = telefons.trimmed();
    if (t.isEmpty()) return {};
    QStringList peces;
    for (const QString& p : t.split(QLatin1Char('#')))
        if (!p.isEmpty()) peces << p;
    // Empty pieces are already gone and the first piece is the index, so one piece alone means no
    // phone: "1#600##700" gives "600/700", "1" gives "".
    if (peces.size() < 2) return {};
    return peces.mid(1).join(QLatin1Char('/'));
}

void NomICognomsPersona(int persona, QString& nom, QString& cognoms) {
    // Cleared before any early return, so that a failed query or a missing person never leaves old
    // text in the caller's strings.
    nom.clear();
    cognoms.clear();
    if (persona <= 0) return;
    TConsulta q(connexioDe(nullptr));
    q.Param.Camps = {QStringLiteral("HumCog"), QStringLiteral("HumNom")};
    q.Param.Taules = {QStringLiteral("dethum")};
    // The id travels as a bound parameter, not as part of the statement text.
    afegirCondicio(q, TCondicio(QStringLiteral("HumId = :_HumId"), {{QStringLiteral("_HumId"), persona}}));
    if (!obrirLectura(q) || q.Resultat()->Eof()) return;
    cognoms = q.Resultat()->Text(QStringLiteral("HumCog"));
    nom = q.Resultat()->Text(QStringLiteral("HumNom"));
    // The configuration may be absent; the names then stay as they were read.
    const TTaulaCfg* cfg = marc().taulaCfg.get();
    if (cfg && cfg->Valor(3002, QStringLiteral("NOMS")) == QLatin1String("1")) {
        cognoms = MajusculesSenseAccents(cognoms);
        nom = MajusculesSenseAccents(nom);
    }
}

QString NomCompletPersona(int persona, const QString& nom, const QString& cognoms) {
    // Copies, because the lookup writes into its arguments. Names passed in are joined as given;
    // the capitals setting touches only those read from the database.
    QString n = nom;
    QString c = cognoms;
    if (n.isEmpty() && c.isEmpty()) NomICognomsPersona(persona, n, c);
    if (!n.isEmpty() && !c.isEmpty()) return c + QStringLiteral(", ") + n;
    // At most one of the two is filled here, so joining them yields that one, or an empty text.
    return n + c;
}

void AssignarDadaPagines(QWidget* llibre, int clau, int id) {
    if (TipusExacte(llibre) != TipusControl::Llibre) return;
    auto* l = static_cast<TPageControl*>(llibre);
    for (int i = 0; i < l->pageCount(); ++i) {
        TTabSheet* full = l->full(i);
        TDefElement* e = full ? full->element : nullptr;
        if (!e) continue;
        // The page's own key is tested first: a page matching on both keys gets only its record
        // id.
        if (e->IdElement == clau) {
            e->RegId = id;
            e->ValorsInicials.reset();
        } else if (e->IdElementPare == clau) {
            e->RegOrigen = id;
            if (e->Invers == 1) e->RegEnllac = id;
        }
    }
}

void FixarIdPagines(QWidget* control, int id) {
    if (TipusExacte(control) != TipusControl::Llibre) return;
    auto* l = static_cast<TPageControl*>(control);
    for (int i = 0; i < l->pageCount(); ++i) {
        TTabSheet* full = l->full(i);
        // Compares with the record id that AssignarDadaPagines stores, so ids must be assigned to
        // the pages before this call.
        if (full && full->element && full->element->RegId == id) full->element->RegAbansNou = id;
    }
}

void MostrarConsulta(const TConsulta*) {}
void MostrarLlistaText(const QString&, const QStringList&) {}
