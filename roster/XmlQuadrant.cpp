/*
 * Writes roster records as XML lines and reads XML back as element trees. On the way out, each
 * record writer appends to a shared list of lines, Text puts the first unwritable value into
 * TErrorsXml without stopping the writer, and Codificar turns the finished list into bytes. The
 * caller therefore has to look at the error before using the lines. On the way in, TEntradaXml
 * re-encodes the raw file block by block for an XML stream reader, and RecorrerXml drives that
 * reader, handing over listed records one by one and building a tree from the rest. LlegirXml is
 * the same walk with no lists, so the whole document becomes the tree.
 */
#include "roster/XmlQuadrant.h"

#include "common/Cadenes.h"
#include "common/Codificacio.h"
#include "roster/Agents.h"
#include "roster/Calendari.h"
#include "roster/CiclesAssig.h"
#include "roster/FormatData.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>

namespace xmlquadrant {

namespace {

// Compared with the count of elements already open, so the 64th level is accepted and the 65th
// refused. It also bounds the recursion of TElementXml::Text and Cercar on a parsed tree.
constexpr int ProfunditatMaxima = 64;

QString N(qint64 n) { return QString::number(n); }
QString Flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// "<nom>valor</nom>"
QString Simple(const char* nom, const QString& valor) {
    // The value goes in as it stands: free text must be escaped first, while numbers, dates and
    // times hold no markup characters.
    const QString n = QLatin1String(nom);
    return u'<' + n + u'>' + valor + QStringLiteral("</") + n + u'>';
}

// The caller names the second attribute because records differ: some carry modul, others mod.
QString Obre(const char* nom, int id, const char* atribut, int modul) {
    return QStringLiteral("<%1 id=\"%2\" %3=\"%4\">").arg(QLatin1String(nom)).arg(id).arg(QLatin1String(atribut)).arg(modul);
}

QString Tanca(const char* nom) { return QStringLiteral("</") + QLatin1String(nom) + u'>'; }

// A character XML 1.0 cannot hold, even as a reference.
bool Prohibit(const QString& text, qsizetype& posicio) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A high surrogate followed by a low one is a single valid character, so both units are
        // stepped over. A high surrogate without its partner matches neither branch and drops to
        // the report below.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                ++i;
                continue;
            }
        } else if (!QChar::isLowSurrogate(c) && (c >= 0x20 || c == 9 || c == 10 || c == 13) && c != 0xFFFE &&
                   c != 0xFFFF) {
            continue;
        }
        // The position counts UTF-16 units and is set only when true is returned.
        posicio = i;
        return true;
    }
    return false;
}

}  // namespace

QString Text(const QString& valor, const QString& que, TErrorsXml& errors) {
    qsizetype posicio = 0;
    if (Prohibit(valor, posicio)) {
        // Only the first fault is kept, so later bad values do not hide the record that was
        // reported first.
        if (errors.error.isEmpty())
            errors.error = QStringLiteral("%1: the character U+%2 cannot be written in an XML file")
                               .arg(que)
                               .arg(uint(valor.at(posicio).unicode()), 4, 16, QLatin1Char('0'));
        return {};
    }
    QString text = XmlEscapar(valor);
    // Has to follow the escaping: done before it, the ampersand of the reference would itself be
    // escaped and the CR would come back as literal text.
    text.replace(u'\r', QLatin1String("&#13;"));
    return text;
}

QString DataCurta(TDateTime x) { return TextData(x); }

QString DataHoraCurta(TDateTime x) {
    const TDateTime hora = HoraDe(x);
    // The time is a fraction of a day, so this turns it into seconds; under half a second counts
    // as midnight. A fraction of 0.000005 is 0.432 s and gives the date alone.
    if (hora * 86400.0 < 0.5) return TextData(x);
    return TextDataHora(x);
}

QString Hora(TDateTime x) {
    // Rounds to the nearest minute, and the modulo brings a rounding up to midnight back to 0. For
    // example 0.25 gives 360 and "06:00", while 0.9999 gives 1440 and so "00:00", not "24:00".
    const qint64 minuts = qint64(HoraDe(x) * 1440.0 + 0.5) % 1440;
    return QStringLiteral("%1:%2").arg(minuts / 60, 2, 10, QLatin1Char('0')).arg(minuts % 60, 2, 10, QLatin1Char('0'));
}

void Agent(const TAgent& a, QStringList& linies, TErrorsXml& errors) {
    const QString que = QStringLiteral("Agent %1 (%2)").arg(a.AgeId).arg(a.AgeCod);
    linies << Obre("agent", a.AgeId, "modul", ModulAgents) << Simple("codi", Text(a.AgeCod, que, errors))
           << Simple("ordre", N(a.AgeOrd));
    // An active agent gets no data_ina line at all, rather than an empty one.
    if (a.inactiu) linies << Simple("data_ina", DataCurta(a.inactiuDes));
    linies << Tanca("agent");
}

void Calendari(const TCalendari& c, const TLlistaCalendaris& llista, QStringList& linies, TErrorsXml& errors,
               QList<int>& cami) {
    const QString que = QStringLiteral("Calendar %1 (%2)").arg(c.CalId).arg(c.Nom);
    linies << Obre("calendari", c.CalId, "modul", ModulCalendaris) << Simple("cal_idf", N(c.CalIdf))
           << Simple("cal_nom", Text(c.Nom, que, errors)) << Simple("cal_lit", N(c.CalLit))
           << Simple("cal_tot", N(c.CalTot)) << Simple("cal_data_ini", DataCurta(c.Inici()))
           << Simple("cal_data_fin", DataCurta(c.Fi())) << Simple("cal_aux_ini", N(c.CalInx))
           << Simple("cal_aux_fin", N(c.CalFix)) << Simple("cal_set", N(c.CalSet())) << Simple("cal_tip", N(c.CalTip))
           << Simple("cal_ord", N(c.CalOrd)) << Simple("cal_vis", N(c.CalVis)) << Simple("cal_rpi", N(c.CalRpi))
           << Simple("cal_rni", N(c.CalRni)) << Simple("cal_rpn", N(c.CalRpn)) << Simple("cal_rnn", N(c.CalRnn))
           << Simple("cal_rel", N(c.CalRel)) << Simple("cal_lis", N(c.CalLis));
    // The block is left out when there are no explicit days, so no empty list element is written.
    if (!c.DiesExplicits().isEmpty()) {
        linies << QStringLiteral("<cal_dies>");
        for (int dia : c.DiesExplicits()) linies << Simple("cal_dia", N(dia));
        linies << QStringLiteral("</cal_dies>");
    }
    // Pushed before descending, so that the nested calls see this calendar as one of their
    // ancestors.
    cami << c.CalId;
    // Writes one group of nested calendars, calling Calendari again for each. An id that is not
    // positive or that the list does not hold is skipped without a warning, so the group element
    // can end up with nothing inside.
    auto niuats = [&](const QList<int>& ids, const char* nom) {
        if (ids.isEmpty()) return;
        linies << u'<' + QLatin1String(nom) + u'>';
        for (int id : ids) {
            const TCalendari* fill = id > 0 ? llista.Calendari(id) : nullptr;
            if (!fill) continue;
            // Looks only at the calendars on the current path, so one reached through two separate
            // branches is written twice, and only a loop is cut. If 3 includes 5 and 5 includes 3,
            // the path is 3, 5 when 3 turns up again: a warning is added and 5 closes with an
            // empty group.
            if (cami.contains(id)) {
                errors.avisos << QStringLiteral("Calendar %1 (%2) reaches itself through calendar %3: not nested again")
                                     .arg(id)
                                     .arg(fill->Nom)
                                     .arg(c.CalId);
                continue;
            }
            Calendari(*fill, llista, linies, errors, cami);
        }
        linies << Tanca(nom);
    };
    niuats(c.IdsInclosos(), "cal_incs");
    niuats(c.IdsExclosos(), "cal_excs");
    // Takes off the id pushed above, leaving the path as the caller had it; otherwise a sibling
    // that uses this calendar would be reported as a loop.
    cami.removeLast();
    linies << Tanca("calendari");
}

// Appends one assignment. The first fields are written whatever their value, while the later ones
// appear only when their flag or data is set, so a missing element means the option is off.
void Assignacio(const TCicleAssigMul& m, QStringList& linies) {
    linies << Obre("assig_mult_quadrant", m.AgeCicId, "mod", ModulAssignacions) << Simple("cicle_id", N(m.rotacio))
           << Simple("modul", N(m.AgeCicMod)) << Simple("data_ini", TextData(m.inici))
           << Simple("data_fin", TextData(m.fi)) << Simple("aux_data_fin", N(m.AgeCicDfx))
           << Simple("qas_despl", N(m.desplacament)) << Simple("qas_pri", N(m.AgeCicPri))
           << Simple("qas_ina", N(m.AgeCicIna)) << Simple("qas_uni", N(m.AgeCicUni)) << Simple("qas_dir", N(m.AgeCicDir));
    if (m.ambHores)
        linies << Simple("qas_par", QStringLiteral("1")) << Simple("hora_ini", Hora(m.HoraInici()))
               << Simple("hora_fin", Hora(m.HoraFi()));
    // Both the flag and a positive calendar id are needed; with either one missing, neither line
    // is written.
    if (m.perCalendari && m.calendari > 0)
        linies << Simple("qas_tecal", QStringLiteral("1")) << Simple("qas_cal", N(m.calendari));
    if (m.ambBuits) linies << Simple("qas_bui", QStringLiteral("1"));
    if (m.acumula) linies << Simple("qas_acu", QStringLiteral("1"));
    if (!m.agents.isEmpty()) {
        linies << QStringLiteral("<qas_age_lis>");
        for (int i = 0; i < m.agents.size(); ++i) {
            linies << Obre("qas_age", m.agents[i], "mod", ModulAgents);
            // Offsets match agents by index, and their list may be shorter: agents beyond its end
            // get no qas_ind_despl.
            if (i < m.desplacamentsAgents.size())
                linies << Simple("qas_ind_despl", XmlEscapar(m.desplacamentsAgents[i].first));
            linies << Tanca("qas_age");
        }
        linies << QStringLiteral("</qas_age_lis>");
    }
    // The creation and modification times hang on an optional pointer, which may be null.
    if (m.reg) linies << Simple("reg_cre", TextDataHora(m.reg->RegCre)) << Simple("reg_mod", TextDataHora(m.reg->RegMod));
    linies << Tanca("assig_mult_quadrant");
}

void Cicle(const TRotacio& r, QStringList& linies, TErrorsXml& errors) {
    const QString que = QStringLiteral("Rotation %1 (%2)").arg(r.RotId).arg(r.RotNom);
    linies << Obre("cicle", r.RotId, "mod", ModulRotacions) << Simple("nom", Text(r.RotNom, que, errors))
           << Simple("durada", N(r.RotDur)) << Simple("unitats", N(r.RotUni))
           << Simple("cicle_text", Text(r.RotRot, que, errors)) << Simple("dia_ref", N(r.RotDir))
           << Simple("data_ref", DataCurta(r.dataReferencia)) << Simple("aux_data_ref", N(r.RotDax))
           << Simple("modul", N(r.RotMod)) << Simple("nom_lit", N(r.RotLit)) << Simple("cicle_aut", N(r.RotAut));
    if (r.origen > 0) linies << Simple("torn_origen", N(r.origen));
    if (!r.items.isEmpty()) {
        linies << QStringLiteral("<llista_id_torns>");
        // The ord attribute is the zero-based place in the rotation, and repeated shifts are kept:
        // items 4, 4, 9 get ord 0, 1 and 2.
        for (int i = 0; i < r.items.size(); ++i)
            linies << QStringLiteral("<torn_id ord=\"%1\">%2</torn_id>").arg(i).arg(r.items[i]);
        linies << QStringLiteral("</llista_id_torns>");
    }
    linies << Tanca("cicle");
}

void Torn(const TTorn& t, QStringList& linies, TErrorsXml& errors) {
    const QString que = QStringLiteral("Shift %1 (%2)").arg(t.TorId).arg(t.Nom);
    linies << Obre("torn", t.TorId, "modul", ModulTorns) << Simple("torn_nom", Text(t.Nom, que, errors))
           << Simple("torn_lit", N(t.TorLit)) << Simple("torn_color", N(t.TorCol)) << Simple("torn_ordre", N(t.TorOrd))
           << Simple("torn_alt", Text(t.TorAlt, que, errors)) << Simple("torn_minuts", N(t.TorNmi))
           << Simple("torn_tipus_horari", Flag(t.TorTot)) << Simple("torn_prioritat", N(t.TorPri))
           << Simple("torn_fix", N(t.TorIdf)) << Simple("torn_no_mostrar", Flag(t.TorNca))
           << Simple("torn_compta", N(t.TorCom));
    // Serves both working hours and breaks, and writes nothing for an empty list. Hora keeps only
    // the time of day, so an end of 1.25, which is 06:00 on the following day, is written as
    // "06:00" and may read lower than the start.
    auto horaris = [&](const std::vector<TInterval>& llista, const char* nom) {
        if (llista.empty()) return;
        linies << u'<' + QLatin1String(nom) + u'>';
        for (const TInterval& h : llista)
            linies << QStringLiteral("<interval>") << Simple("inici", Hora(h.inici)) << Simple("fi", Hora(h.fi))
                   << QStringLiteral("</interval>");
        linies << Tanca(nom);
    };
    horaris(t.horaris, "horari_treball");
    horaris(t.descansos, "horari_descans");
    if (!t.classes.isEmpty()) {
        linies << QStringLiteral("<llista_id_clatorns>");
        for (int id : t.classes) linies << Simple("id_classificacio", N(id));
        linies << QStringLiteral("</llista_id_clatorns>");
    }
    linies << Tanca("torn");
}

// Appends a shift class in a single chain, since it has no optional parts: each field is written
// even when zero or empty.
void Classe(const TClaTorn& c, QStringList& linies, TErrorsXml& errors) {
    const QString que = QStringLiteral("Shift class %1 (%2)").arg(c.TclId).arg(c.Nom);
    linies << Obre("classif_torn", c.TclId, "modul", ModulClassesTorn) << Simple("nom", Text(c.Nom, que, errors))
           << Simple("alt", Text(c.TclAlt, que, errors)) << Simple("color", N(c.TclCol))
           << Simple("inactiu", Flag(c.TclIna)) << Simple("literal", N(c.TclLit)) << Simple("ident_fix", N(c.TclIdf))
           << Simple("ordre", N(c.TclOrd)) << Tanca("classif_torn");
}

QByteArray Codificar(const QStringList& linies) {
    QByteArray dades;
    qsizetype mida = 0;
    // Two extra bytes per line for CR LF; the sixteenth added below leaves room for references,
    // which take more bytes than the character they replace.
    for (const QString& l : linies) mida += l.size() + 2;
    dades.reserve(mida + mida / 16);
    for (const QString& linia : linies) {
        for (qsizetype i = 0; i < linia.size(); ++i) {
            const char16_t c = linia.at(i).unicode();
            // The first 256 Unicode code points equal the ISO-8859-1 bytes, so the value is its
            // own encoding.
            if (c <= 0xFF) {
                dades += char(c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < linia.size() &&
                       QChar::isLowSurrogate(linia.at(i + 1).unicode())) {
                // The two halves are joined into one code point, because XML forbids a reference
                // to a surrogate: U+1F600 is written as the single decimal reference 128512. The
                // second half is then skipped.
                dades += "&#" + QByteArray::number(QChar::surrogateToUcs4(c, linia.at(i + 1).unicode())) + ';';
                ++i;
            } else {
                // The euro sign, U+20AC, becomes the decimal reference 8364. References are legal
                // in text and attribute values only, so element and attribute names have to stay
                // within ISO-8859-1.
                dades += "&#" + QByteArray::number(uint(c)) + ';';
            }
        }
        dades += "\r\n";
    }
    return dades;
}

}  // namespace xmlquadrant

QString TElementXml::Atribut(const QString& n) const {
    // Takes the first match on the qualified name, prefix included. An attribute that is present
    // but empty gives the same answer as an absent one.
    for (const auto& [clau, valor] : atributs)
        if (clau == n) return valor;
    return {};
}

QString TElementXml::Text() const {
    if (fills.empty()) return textPropi;
    QString text = textPropi;
    for (const auto& f : fills) text += f->Text();
    return text;
}

const TElementXml* TElementXml::Fill(const QString& n) const {
    for (const auto& f : fills)
        if (f->nom == n) return f.get();
    return nullptr;
}

// Adds to the list without clearing it, and goes on searching beneath a match. The pointers refer
// into this tree and last only as long as it does.
void TElementXml::Cercar(const QString& n, QList<const TElementXml*>& trobats) const {
    if (nom == n) trobats << this;
    for (const auto& f : fills) f->Cercar(n, trobats);
}

// Walks the document with two stacks that grow and shrink together, one entry per open element. A
// child of a listed element becomes a separate record, built in registre and handed over at its
// end tag; everything else goes to the document tree, if one is wanted. When false comes back,
// functions may already have run for earlier records.
bool RecorrerXml(QXmlStreamReader& xml, const QHash<QString, TFerRegistreXml>& registres,
                 std::unique_ptr<TElementXml>* arrel, QString& error) {
    std::unique_ptr<TElementXml> document, registre;
    // Per open element: the element built for it (nullptr: not kept) and
    // its name.
    std::vector<TElementXml*> pila;
    // Names are kept even for elements that are not built, since a list must be recognised by its
    // parent's name when there is no tree.
    QStringList noms;
    qsizetype nivellRegistre = -1;  // the depth of the record being built
    const TFerRegistreXml* fer = nullptr;
    bool arrelVista = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::DTD:
                error = QStringLiteral("the document has a DOCTYPE, which is not read");
                return false;
            case QXmlStreamReader::StartElement: {
                if (noms.size() >= xmlquadrant::ProfunditatMaxima) {
                    error = QStringLiteral("elements nested more than %1 deep").arg(xmlquadrant::ProfunditatMaxima);
                    return false;
                }
                arrelVista = true;
                // The root has no parent to look up, and inside a record the lookup is switched
                // off, so an element there that shares a list's name stays part of that record.
                const auto llista = noms.isEmpty() || nivellRegistre >= 0 ? registres.constEnd()
                                                                          : registres.constFind(noms.last());
                const bool nouRegistre = llista != registres.constEnd();
                // Skipping consumes the matching end tag as well, so nothing may be pushed on the
                // stacks for this element.
                if (nouRegistre && !*llista) {
                    // A list whose records are not read: passed over unbuilt.
                    xml.skipCurrentElement();
                    break;
                }
                TElementXml* pare = pila.empty() ? nullptr : pila.back();
                TElementXml* punter = nullptr;
                // An element is built if it starts a record, if its parent was built, or if it is
                // the root and the caller wants the tree.
                if (nouRegistre || pare || (noms.isEmpty() && arrel)) {
                    auto element = std::make_unique<TElementXml>();
                    element->nom = xml.name().toString();
                    for (const QXmlStreamAttribute& a : xml.attributes())
                        element->atributs.append({a.qualifiedName().toString(), a.value().toString()});
                    // Taken before ownership moves away; moving a unique_ptr leaves the object in
                    // place, so the pointer on the stack stays valid.
                    punter = element.get();
                    // Tested before the parent, because the list element may itself be in the tree
                    // and the record must not be attached to it.
                    if (nouRegistre) {
                        registre = std::move(element);
                        // Stored before this element's name is pushed, so it is the number of
                        // ancestors. The pointer to the function refers into registres, which must
                        // not change during the reading.
                        nivellRegistre = noms.size();
                        fer = &llista.value();
                    } else if (pare) {
                        pare->fills.push_back(std::move(element));
                    } else {
                        document = std::move(element);
                    }
                }
                pila.push_back(punter);
                noms << xml.name().toString();
                break;
            }
            case QXmlStreamReader::EndElement:
                pila.pop_back();
                noms.removeLast();
                // The record ends when the depth falls back to the stored value. With root and
                // list open that value is 2: the record raises it to 3, its children to 4, and
                // only the record's own end tag returns it to 2.
                if (nivellRegistre >= 0 && noms.size() == nivellRegistre) {
                    // The record is destroyed right after the call, so the function has to copy
                    // whatever it wants to keep.
                    const bool seguir = (*fer)(*registre);
                    registre.reset();
                    nivellRegistre = -1;
                    if (!seguir) return false;
                }
                break;
            case QXmlStreamReader::Characters:
                // Appended because text can arrive in several pieces, split by child elements for
                // instance. White space between children is gathered too, and text of elements not
                // built is dropped.
                if (!pila.empty() && pila.back()) pila.back()->textPropi += xml.text();
                break;
            case QXmlStreamReader::EntityReference:
                error = QStringLiteral("an entity that is not defined: %1").arg(xml.name());
                return false;
            default: break;
        }
    }
    if (xml.hasError()) {
        error = QStringLiteral("line %1, column %2: %3").arg(xml.lineNumber()).arg(xml.columnNumber()).arg(xml.errorString());
        return false;
    }
    if (!arrelVista) {
        error = QStringLiteral("the document is empty");
        return false;
    }
    // Assigned only on success, so the caller's pointer is untouched after a failure.
    if (arrel) *arrel = std::move(document);
    return true;
}

std::unique_ptr<TElementXml> LlegirXml(const QByteArray& dades, QString& error) {
    QXmlStreamReader xml(dades);
    std::unique_ptr<TElementXml> arrel;
    // The explicit move is needed because a local variable inside a conditional expression is not
    // moved implicitly, and a unique_ptr cannot be copied.
    return RecorrerXml(xml, {}, &arrel, error) ? std::move(arrel) : nullptr;
}

std::unique_ptr<TElementXml> LlegirXml(const QString& text, QString& error) {
    QXmlStreamReader xml(text);
    std::unique_ptr<TElementXml> arrel;
    return RecorrerXml(xml, {}, &arrel, error) ? std::move(arrel) : nullptr;
}

// ---- reading a file ---------------------------------------------------------------------

namespace {

// The names of ISO-8859-1 an XML declaration may use (IANA), in lower case.
bool NomLatin1(const QByteArray& nom) {
    static const QByteArrayList noms{"iso-8859-1", "iso_8859-1", "iso8859-1", "iso_8859-1:1987", "latin1",
                                     "latin-1",    "l1",         "cp819",     "ibm819",          "iso-ir-100",
                                     "csisolatin1"};
    return noms.contains(nom.toLower());
}

}  // namespace

TEntradaXml::TEntradaXml(QIODevice* origen) : origen_(origen) {
    // The declaration, when there is one, is within the first bytes.
    const QByteArray inici = origen_->peek(1024);
    if (inici.startsWith("<?xml")) {
        const qsizetype fi = inici.indexOf("?>");
        // The first group captures the opening quote and the back reference demands the same one
        // at the end; the second group is the encoding name.
        static const QRegularExpression codificacio(QStringLiteral("encoding\\s*=\\s*([\"'])([^\"']*)\\1"));
        const QString declaracio = fi > 0 ? QString::fromLatin1(inici.left(fi + 2)) : QString();
        const QRegularExpressionMatch m = codificacio.match(declaracio);
        if (m.hasMatch() && NomLatin1(m.captured(2).toLatin1())) {
            windows1252_ = true;
            // Takes the declaration out of the source, so that readData delivers the altered copy
            // first and then converts only what follows.
            pendent_ = origen_->read(fi + 2);
            // The match offsets apply to the bytes because the Latin-1 decoding above gave exactly
            // one character per byte.
            pendent_.replace(m.capturedStart(2), m.capturedLength(2), "UTF-8");
        }
    }
    open(QIODevice::ReadOnly);
}

qint64 TEntradaXml::readData(char* dades, qint64 maxim) {
    // Refills only once the previous block is used up, which also makes the altered declaration go
    // out before any file data.
    if (pendent_.isEmpty()) {
        const QByteArray bloc = origen_->read(1 << 16);
        // -1 tells the reader that the input has ended, 0 that there is nothing to give at the
        // moment.
        if (bloc.isEmpty()) return origen_->atEnd() ? -1 : 0;
        // Windows-1252 uses one byte per character, so a block boundary cannot split one. The
        // result may be longer than the block, as a euro sign grows from one byte to three.
        pendent_ = windows1252_ ? DesdeWindows1252(bloc).toUtf8() : bloc;
    }
    // Hands over no more than was asked for; the remainder waits in pendent_ for the next call.
    const qint64 n = std::min<qint64>(maxim, pendent_.size());
    std::memcpy(dades, pendent_.constData(), size_t(n));
    pendent_.remove(0, n);
    return n;
}
