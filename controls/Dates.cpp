#include "controls/Dates.h"

#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {
constexpr int LitDataNoValida = 31001;
}  // namespace

TSelectorDataHora::TSelectorDataHora(Tipus tipus, QWidget* parent) : QDateTimeEdit(parent), tipus_(tipus) {
    setCalendarPopup(tipus == Tipus::Data);
    // The edit reads its text only when the editing ends or a step is
    // taken, never at each typed key.
    setKeyboardTracking(false);
    valor_ = tipus == Tipus::Data ? std::floor(DataHoraLocal()) : DataHoraLocal() - std::floor(DataHoraLocal()) + 1;
    enllacarEvents(this);
    // A click in the text chooses the field under the mouse.
    lineEdit()->installEventFilter(this);
    // The edit's own changes of value that reach here are the user's
    // commits (a step, a pick from the calendar, the end of an edit): those
    // the picker makes itself, and the edit's readings of a text still
    // being typed, are kept from it. Connected first, so that whoever else
    // listens to the edit reads the committed value. A blank picker's value
    // is not the minimum the edit reads then.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& dt) {
        if (!intern_ && !blancMostrat()) confirmar(DataHora(dt));
    });
    mostrar();
}

void TSelectorDataHora::setTipus(Tipus tipus) {
    if (tipus == tipus_) return;
    tipus_ = tipus;
    setCalendarPopup(tipus == Tipus::Data);
    mostrar();
}

namespace {
// The numbers of a date or a time typed in a format made of day, month and
// year numbers ("dd/MM/yyyy"), or of hour, minute and second numbers
// ("HH:mm"), between fixed separators, read field by field.
struct CampsEscrits {
    struct Camp {
        char tipus = 0;  // 'd', 'M' or 'y'; 'H', 'm' or 's'
        int inici = 0, xifres = 0, maxim = 2;
        int valor = -1;  // -1 when no digit is typed
    };
    bool forma = false;  // a numeric format, and the text keeps its separators
    Camp camps[3];
    int n = 0;

    const Camp* camp(char tipus) const {
        for (int i = 0; i < n; ++i)
            if (camps[i].tipus == tipus) return &camps[i];
        return nullptr;
    }
    // The text has the format's form and every field is of those kinds.
    bool nomesCamps(const char* tipus) const {
        if (!forma || n == 0) return false;
        for (int i = 0; i < n; ++i)
            if (!std::strchr(tipus, camps[i].tipus)) return false;
        return true;
    }
    // A date format's text: its fields are all days, months or years.
    bool esData() const { return nomesCamps("dMy"); }
    // A time format's text: its fields are all hours, minutes or seconds.
    bool esHora() const { return nomesCamps("Hms"); }
    // Each number can still become a day (1 to 31), a month (1 to 12) or a year.
    bool enCami() const {
        if (!esData()) return false;
        for (int i = 0; i < n; ++i) {
            const Camp& c = camps[i];
            if (c.tipus != 'y' && c.xifres == c.maxim && (c.valor < 1 || c.valor > (c.tipus == 'd' ? 31 : 12)))
                return false;
        }
        return true;
    }
    // The date typed, read with a year of two digits as DataDeDuesXifres
    // says; invalid when the text is no date.
    QDate data(const QDate& avui, bool passada) const {
        const Camp *d = camp('d'), *m = camp('M'), *y = camp('y');
        if (!esData() || !d || !m || !y || d->xifres == 0 || m->xifres == 0) return {};
        if (y->xifres == 2) return DataDeDuesXifres(d->valor, m->valor, y->valor, avui, passada);
        if (y->xifres != 4) return {};
        return QDate(y->valor, m->valor, d->valor);
    }
    // Every field holds a digit at least.
    bool complet() const {
        for (int i = 0; i < n; ++i)
            if (camps[i].xifres == 0) return false;
        return n > 0;
    }
    // The time typed, the fields the format lacks taken from base; none when
    // a number is past its end (25 hours, 75 minutes). With finalDelDia,
    // 24:00 is the midnight that ends the day, which a time of day writes
    // 00:00.
    std::optional<QTime> hora(const QTime& base, bool finalDelDia) const {
        if (!esHora() || !complet()) return std::nullopt;
        const Camp *h = camp('H'), *m = camp('m'), *sc = camp('s');
        const int hores = h ? h->valor : base.hour(), minuts = m ? m->valor : base.minute();
        const int segons = sc ? sc->valor : base.second();
        if (finalDelDia && h && hores == 24 && minuts == 0 && segons == 0) return QTime(0, 0, 0, sc ? 0 : base.msec());
        const QTime t(hores, minuts, segons, sc ? 0 : base.msec());
        if (!t.isValid()) return std::nullopt;
        return t;
    }
    // The same numbers typed in each field.
    bool mateixos(const CampsEscrits& altres) const {
        if (!forma || !altres.forma || n != altres.n) return false;
        for (int i = 0; i < n; ++i)
            if (camps[i].valor != altres.camps[i].valor) return false;
        return true;
    }
};

CampsEscrits llegirCamps(const QString& format, const QString& text) {
    CampsEscrits r;
    qsizetype t = 0;
    for (qsizetype f = 0; f < format.size();) {
        const QChar c = format.at(f);
        qsizetype fi = f;
        while (fi < format.size() && format.at(fi) == c) ++fi;
        const qsizetype llarg = fi - f;
        const bool hora = c == QLatin1Char('H') || c == QLatin1Char('m') || c == QLatin1Char('s');
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y') || hora) {
            // Only numbers: a name of a day or a month is no such format.
            if (r.n == 3 || (c == QLatin1Char('y') ? llarg != 2 && llarg != 4 : llarg > 2)) return {};
            CampsEscrits::Camp& camp = r.camps[r.n++];
            camp.tipus = char(c.toLatin1());
            camp.maxim = c == QLatin1Char('y') ? int(llarg) : 2;
            camp.inici = int(t);
            while (t < text.size() && camp.xifres < camp.maxim && text.at(t).isDigit()) {
                camp.valor = (camp.valor < 0 ? 0 : camp.valor * 10) + text.at(t).digitValue();
                ++camp.xifres;
                ++t;
            }
        } else if (c.isLetter() || c == QLatin1Char('\'')) {
            return {};
        } else {
            if (text.mid(t, llarg) != format.mid(f, llarg)) return {};
            t += llarg;
        }
        f = fi;
    }
    r.forma = t == text.size();
    return r;
}
}  // namespace

QDate DataDeDuesXifres(int dia, int mes, int duesXifres, const QDate& avui, bool passada) {
    const int any = AnyDeDuesXifres(duesXifres, avui.year());
    const QDate data(any, mes, dia);
    if (passada && data.isValid() && data > avui) return QDate(any - 100, mes, dia);
    return data;
}

int AnyDeDuesXifres(int duesXifres, int anyReferencia) {
    // The window of a hundred years that starts 50 years back.
    const int primer = anyReferencia - 50;
    int any = primer - primer % 100 + duesXifres % 100;
    if (any < primer) any += 100;
    return any;
}

TDateTime TallarValorSelector(TDateTime valor, bool data) {
    const TDateTime dia = std::floor(valor);
    if (data) return dia;
    const qint64 ms = std::llround((valor - dia) * 86400000.0);
    return dia + double(ms / 60000) / 1440.0;
}

void TSelectorDataHora::setValor(TDateTime valor) {
    const bool canvi = valor != valor_;
    valor_ = valor;
    editant_ = false;
    mostrar();
    if (canvi) emit valorCanviat();
}

void TSelectorDataHora::setFormat(const QString& format) {
    // The format shown already leaves the text and the cursor alone: the
    // same format again, or a click on a picker that left the blank while
    // the user types (the end of that edit commits it, or brings the blank
    // back).
    if (format == formatMostrat_ && (editant_ || format == format_)) return;
    const bool canvi = format != format_;
    // A blank picker given its format by a click shows a text the user did
    // not see before clicking: the click then chooses the first field.
    if (blancMostrat() && format != QLatin1String(" ")) sortitBlanc_ = true;
    // The blank is what a refusal gives back, until the user commits a
    // value; a format given while the user is not in the picker is what it
    // holds when the user comes (one given by a click keeps the blank found).
    if (format == QLatin1String(" ")) blancTrobat_ = true;
    else if (!hasFocus()) blancTrobat_ = false;
    format_ = format;
    editant_ = false;
    mostrar();
    if (canvi) emit valorCanviat();
}

void TSelectorDataHora::mostrar() { mostrarValor(valor_, format_); }

void TSelectorDataHora::mostrarValor(TDateTime valor, const QString& format) {
    formatMostrat_ = format;
    intern_ = true;
    if (blancMostrat()) {
        setSpecialValueText(QStringLiteral(" "));
        setDisplayFormat(tipus_ == Tipus::Data ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("HH:mm"));
        setDateTime(minimumDateTime());
    } else {
        setSpecialValueText(QString());
        QString f = format;
        if (f.isEmpty()) f = tipus_ == Tipus::Data ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("HH:mm:ss");
        setDisplayFormat(f);
        const QDateTime dt = aQDateTime(valor);
        if (dt.isValid()) setDateTime(dt);
    }
    intern_ = false;
}

void TSelectorDataHora::confirmar(TDateTime valor) {
    const bool canvi = valor != valor_ || formatMostrat_ != format_;
    valor_ = valor;
    format_ = formatMostrat_;
    editant_ = false;
    blancTrobat_ = false;
    if (!canvi) return;
    emit valorCanviat();
    if (Events.alCanviar) Events.alCanviar(this);
}

namespace {
// A digit typed (no command modifier).
bool esDigit(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = e->text();
    return t.size() == 1 && t.at(0).isDigit();
}

// A separator typed between the fields of a date or a time ("/", ":", "-"...).
bool esSeparador(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = e->text();
    return t.size() == 1 && t.at(0).isPrint() && !t.at(0).isLetterOrNumber();
}

// Keys that change a picker's value or type into it.
bool editaValor(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: return true;
    default: break;
    }
    return esDigit(e);
}
}  // namespace

void TSelectorDataHora::sortirDelBlanc() {
    const TDateTime ara = DataHoraLocal();
    const TDateTime dia = std::floor(ara);
    TDateTime valor = dia;
    if (tipus_ == Tipus::Hora) {
        // The picker keeps its day; a time alone stays on the day after day 0.
        const TDateTime propi = std::floor(valor_);
        valor = (propi >= 1 ? propi : 1) + TallarValorSelector(ara, false) - dia;
    }
    editant_ = true;
    mostrarValor(valor, tipus_ == Tipus::Hora ? QStringLiteral("HH:mm") : QString());
    // Typing starts in the first field of the text.
    setCurrentSectionIndex(0);
    setSelectedSection(currentSection());
}

bool TSelectorDataHora::AcabarEdicio() { return acabar(true); }

bool TSelectorDataHora::PrendreEdicio() { return acabar(false); }

bool TSelectorDataHora::acabar(bool refusar) {
    if (!editant_) return true;
    if (blancMostrat() || !isEnabled() || isReadOnly()) {
        editant_ = false;
        return true;
    }
    if (tipus_ == Tipus::Hora) {
        // A time typed in full is read here, as typed: one past its end
        // (25:00, 12:75; 24:00 where the day's end is no time) is refused,
        // never read as another one.
        const CampsEscrits camps = llegirCamps(displayFormat(), lineEdit()->text());
        if (!camps.esHora() || !camps.complet()) {
            // Another format, or a field left empty: the edit's own reading.
            interpretText();
            confirmar(DataHora(dateTime()));
            return true;
        }
        const std::optional<QTime> escrita = camps.hora(time(), finalDelDia_);
        if (!escrita) {
            if (refusar) refusarText(finalDelDia_ ? LitHoraFinalNoValida : LitHoraNoValida);
            return false;
        }
        if (*escrita != time()) setTime(*escrita);
        else mostrarValor(DataHora(dateTime()), formatMostrat_);
        confirmar(DataHora(dateTime()));
        return true;
    }
    const QString text = lineEdit()->text();
    const CampsEscrits camps = llegirCamps(displayFormat(), text);
    QDate escrita;
    if (camps.esData()) {
        escrita = camps.data(aQDate(DataHoraLocal()), dataPassada_);
    } else {
        // Another format: the edit's own reading.
        QString t = text;
        int posicio = lineEdit()->cursorPosition();
        if (validate(t, posicio) == QValidator::Acceptable) escrita = dateTimeFromText(t).date();
    }
    if (!escrita.isValid() || escrita < minimumDate() || escrita > maximumDate()) {
        if (refusar) refusarText(LitDataNoValida);
        return false;
    }
    // The date typed (the edit held its value while the text was no date
    // yet); committed here when the edit held that date already.
    if (escrita != date()) setDate(escrita);
    else mostrarValor(DataHora(dateTime()), formatMostrat_);
    confirmar(DataHora(dateTime()));
    return true;
}

void TSelectorDataHora::refusarText(int literal) {
    // Nothing typed was the value: the committed one shows again, or the
    // blank the user found before a click gave the picker a format.
    editant_ = false;
    if (blancTrobat_ && !enBlanc()) {
        format_ = QStringLiteral(" ");
        mostrar();
        emit valorCanviat();
        emit blancRecuperat();
    } else {
        mostrar();
    }
    marc().ui().missatge(TextLiteral(literal));
}

bool TSelectorDataHora::textPendent() const {
    return !blancMostrat() && lineEdit()->text() != textFromDateTime(dateTime());
}

bool TSelectorDataHora::protegirText() const {
    return editant_ && !blancMostrat() && isEnabled() && !isReadOnly();
}

void TSelectorDataHora::conservarText(const QString& escrit) {
    QLineEdit* e = lineEdit();
    const QString ara = e->text();
    if (ara == escrit) return;
    const CampsEscrits camps = llegirCamps(displayFormat(), escrit);
    if (!camps.forma || camps.n == 0) return;
    // The edit only padded a field of the same date or time: its text stays.
    const CampsEscrits nous = llegirCamps(displayFormat(), ara);
    if (tipus_ == Tipus::Hora) {
        if (camps.esHora() && camps.complet() && nous.esHora() && nous.complet() &&
            camps.hora(time(), finalDelDia_) && nous.hora(time(), finalDelDia_) == camps.hora(time(), finalDelDia_))
            return;
    } else {
        const QDate avui = aQDate(DataHoraLocal());
        const QDate data = camps.data(avui, dataPassada_);
        if (data.isValid() && nous.forma && nous.data(avui, dataPassada_) == data) return;
    }
    const int seccio = std::clamp(currentSectionIndex(), 0, camps.n - 1);
    {
        const QSignalBlocker bloc(e);
        e->setText(escrit);
    }
    // Selected from its end, the cursor at the start of the field: the
    // edit takes it as the current field without reading the text.
    const CampsEscrits::Camp& c = camps.camps[seccio];
    e->setSelection(c.inici + c.xifres, -c.xifres);
}

QValidator::State TSelectorDataHora::validate(QString& text, int& posicio) const {
    const QString escrit = text;
    const int posicioEscrita = posicio;
    const QValidator::State estat = QDateTimeEdit::validate(text, posicio);
    if (blancMostrat()) return estat;
    if (tipus_ == Tipus::Hora) {
        // A time's numbers stay as typed where the edit would refuse them (the
        // 4 of 24:00 or of 25:00, the 5 of 12:75) or complete the last one
        // ("12:7" as "12:07", so that a 5 after it would be dropped): the end
        // of the editing refuses such a time with a word. A number that can
        // only be one of a time goes on as the edit takes it ("9" for 09).
        const CampsEscrits camps = llegirCamps(displayFormat(), escrit);
        if (!camps.esHora()) return estat;
        const CampsEscrits::Camp& darrer = camps.camps[camps.n - 1];
        const bool completat = estat != QValidator::Invalid && text != escrit && darrer.xifres == 1;
        if (estat != QValidator::Invalid && !completat) return estat;
        text = escrit;
        posicio = posicioEscrita;
        retingut_ = escrit;
        return QValidator::Intermediate;
    }
    // A date as typed is the edit's; a text the edit would change or refuse
    // stays as typed while its numbers are on their way to a date.
    if (estat == QValidator::Acceptable && text == escrit) return estat;
    if (!llegirCamps(displayFormat(), escrit).enCami()) return estat;
    text = escrit;
    posicio = posicioEscrita;
    return QValidator::Intermediate;
}

void TSelectorDataHora::focusOutEvent(QFocusEvent* event) {
    switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason: {
        // A popup (a context menu) or another window (a message box, another
        // program) took the focus: the editing goes on, the text stays as
        // typed, to be taken or refused when the user acts on the card
        // again; the edit would read it, or put its value back.
        QLineEdit* e = lineEdit();
        const QString text = e->text();
        const int cursor = e->cursorPosition(), inici = e->selectionStart();
        const qsizetype seleccio = e->selectedText().size();
        {
            std::optional<QSignalBlocker> bloc;
            if (editant_) bloc.emplace(this);
            QDateTimeEdit::focusOutEvent(event);
        }
        if (editant_ && e->text() != text) {
            const QSignalBlocker bloc(e);
            e->setText(text);
            if (inici >= 0 && seleccio > 0) e->setSelection(cursor == inici ? inici + int(seleccio) : inici,
                                                             cursor == inici ? -int(seleccio) : int(seleccio));
            else e->setCursorPosition(cursor);
        }
        return;
    }
    default:
        AcabarEdicio();
        // What the picker holds now is what the user finds when coming back.
        blancTrobat_ = enBlanc();
        break;
    }
    QDateTimeEdit::focusOutEvent(event);
}

namespace {
// Keys that move the cursor within the text (to another field, maybe).
bool mouCursor(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left: case Qt::Key_Right: return !(e->modifiers() & Qt::ControlModifier);
    case Qt::Key_Home: case Qt::Key_End: return true;
    default: return false;
    }
}

// Keys that type into the text or delete from it.
bool escriu(const QKeyEvent* e) {
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) return true;
    const QString t = e->text();
    return t.size() == 1 && t.at(0).isPrint() && !esSeparador(e) &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
}  // namespace

void TSelectorDataHora::keyPressEvent(QKeyEvent* event) {
    const bool digit = esDigit(event);
    const bool editable = isEnabled() && !isReadOnly();
    // The typing begins: the committed value is what a refusal brings back.
    if (editable) editant_ = true;
    // Return ends the editing; a text refused keeps the key from the window
    // (its default button).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !AcabarEdicio()) {
        event->accept();
        return;
    }
    // A full field moves on to the next one by itself: the separator typed
    // after it ("31/12", "15:00") is then already behind the cursor and
    // would skip a field.
    if (saltat_ && editable && esSeparador(event)) {
        saltat_ = false;
        event->accept();
        return;
    }
    // The key itself then acts on today or now (the first field selected).
    if (blancMostrat() && editable && editaValor(event)) sortirDelBlanc();
    else if (digit && editable && triarCamp_ && !lineEdit()->hasSelectedText()) triarCampCursor();
    else if (digit && editable && seleccioNoEsUnCamp()) triarCampSeleccio();
    // Digits go on filling the field they started; any other key (a
    // separator, an arrow, Tab between fields) leaves the next digit to
    // choose its field again, the one at the cursor.
    triarCamp_ = !digit;
    primerCamp_ = false;
    sortitBlanc_ = false;
    const int camp = currentSectionIndex();
    if (editant_ && (mouCursor(event) || escriu(event))) {
        // Typing and moving the cursor to another field: what the edit
        // reads on the way is no value (a step commits what it steps to,
        // Return what was taken; Tab, Shift+Tab and the separators move
        // between fields through focusNextPrevChild).
        const QString escrit = lineEdit()->text();
        retingut_.clear();
        {
            const QSignalBlocker bloc(this);
            QDateTimeEdit::keyPressEvent(event);
        }
        if (mouCursor(event) && protegirText()) conservarText(escrit);
        // A time kept as typed (24:30) that the edit put back to its value
        // as it moved on to the next field: the text typed comes back, in
        // the field the edit moved to.
        else if (digit && tipus_ == Tipus::Hora && !retingut_.isEmpty() && protegirText()) {
            if (currentSectionIndex() != camp) conservarText(retingut_);
        }
        retingut_.clear();
    } else {
        QDateTimeEdit::keyPressEvent(event);
    }
    saltat_ = digit && currentSectionIndex() != camp;
    if (digit && editable && !saltat_) passarAlCampSeguent();
}

bool TSelectorDataHora::focusNextPrevChild(bool seguent) {
    // Tab, Shift+Tab or a separator to another field of the picker (not
    // out of it, where the editing ends).
    const int camp = currentSectionIndex(), nou = camp + (seguent ? 1 : -1);
    if (!editant_ || camp < 0 || camp >= sectionCount() || nou < 0 || nou >= sectionCount())
        return QDateTimeEdit::focusNextPrevChild(seguent);
    const QString escrit = lineEdit()->text();
    bool r;
    {
        const QSignalBlocker bloc(this);
        r = QDateTimeEdit::focusNextPrevChild(seguent);
    }
    if (protegirText()) conservarText(escrit);
    return r;
}

void TSelectorDataHora::stepBy(int passos) {
    if (editant_ && textPendent() && !AcabarEdicio()) return;
    QDateTimeEdit::stepBy(passos);
    // A step to the value held (a limit) still leaves the blank it showed.
    if (editant_ && !blancMostrat()) confirmar(DataHora(dateTime()));
}

void TSelectorDataHora::mousePressEvent(QMouseEvent* event) {
    if (calendarPopup() && event->button() == Qt::LeftButton && editant_ && isEnabled() && !isReadOnly()) {
        QStyleOptionComboBox opcio;
        opcio.initFrom(this);
        opcio.editable = true;
        opcio.subControls = QStyle::SC_All;
        const auto part =
            style()->hitTestComplexControl(QStyle::CC_ComboBox, &opcio, event->position().toPoint(), this);
        if (part == QStyle::SC_ComboBoxArrow && !AcabarEdicio()) {
            event->accept();
            return;
        }
    }
    QDateTimeEdit::mousePressEvent(event);
}

void TSelectorDataHora::passarAlCampSeguent() {
    if (blancMostrat()) return;
    QLineEdit* e = lineEdit();
    if (e->hasSelectedText()) return;
    const CampsEscrits camps = llegirCamps(displayFormat(), e->text());
    if (!camps.forma) return;
    for (int i = 0; i + 1 < camps.n; ++i) {
        const CampsEscrits::Camp& c = camps.camps[i];
        if (c.xifres == c.maxim && e->cursorPosition() == c.inici + c.xifres) {
            const CampsEscrits::Camp& seguent = camps.camps[i + 1];
            // The edit reads the text as the cursor leaves the field, and
            // would put its value back over a time past its end (24:30).
            const QString escrit = e->text();
            e->setSelection(seguent.inici, seguent.xifres);
            saltat_ = true;
            if (protegirText()) conservarText(escrit);
            return;
        }
    }
}

void TSelectorDataHora::triarCampCursor() {
    if (primerCamp_) setCurrentSectionIndex(0);
    primerCamp_ = false;
    setSelectedSection(currentSection());
}

bool TSelectorDataHora::seleccioNoEsUnCamp() const {
    const QLineEdit* e = lineEdit();
    return e->hasSelectedText() && e->selectedText() != sectionText(currentSection());
}

void TSelectorDataHora::triarCampSeleccio() {
    QLineEdit* e = lineEdit();
    const int inici = e->selectionStart();
    e->deselect();
    e->setCursorPosition(inici);
    setSelectedSection(currentSection());
}

void TSelectorDataHora::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    // The user comes to the picker (not its window coming back to the front).
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        blancTrobat_ = enBlanc();
    saltat_ = false;
    // The edit selects the first field itself unless a click placed the
    // cursor (see the click below).
    triarCamp_ = true;
    primerCamp_ = false;
    sortitBlanc_ = false;
}

bool TSelectorDataHora::eventFilter(QObject* objecte, QEvent* event) {
    if (objecte == lineEdit() && !clicant_ && editant_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // A click in another field while the user types: what the edit
        // reads on the way is no value, and a date typed stays as typed.
        const QString escrit = lineEdit()->text();
        clicant_ = true;
        {
            const QSignalBlocker bloc(this);
            static_cast<QObject*>(lineEdit())->event(event);
        }
        clicant_ = false;
        if (protegirText()) conservarText(escrit);
        return true;
    }
    if (objecte == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
        triarCamp_ = true;
        saltat_ = false;
        const auto* clic = static_cast<QMouseEvent*>(event);
        // A click (not a drag that selected text) selects the field under
        // the mouse, or the first field when it fell in the empty space
        // after the text or on a blank picker; after the edit has placed
        // its cursor.
        QLineEdit* e = lineEdit();
        const int finalText = e->contentsRect().left() + e->textMargins().left() + 4 +
                              e->fontMetrics().horizontalAdvance(e->text());
        primerCamp_ = sortitBlanc_ || clic->position().x() > finalText;
        sortitBlanc_ = false;
        if (clic->button() == Qt::LeftButton && !blancMostrat())
            QTimer::singleShot(0, this, [this] {
                if (hasFocus() && !lineEdit()->hasSelectedText()) triarCampCursor();
            });
    }
    return QDateTimeEdit::eventFilter(objecte, event);
}

void TSelectorDataHora::wheelEvent(QWheelEvent* event) {
    if (blancMostrat() && isEnabled() && !isReadOnly() && hasFocus()) sortirDelBlanc();
    QDateTimeEdit::wheelEvent(event);
}

TPlannerCalendar::TPlannerCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setGridVisible(true);
    enllacarEvents(this);
    connect(this, &QCalendarWidget::clicked, this, [this](QDate dia) {
        alternarDia(dia);
        if (Events.alClicar) Events.alClicar(this);
    });
}

void TPlannerCalendar::setDiesTriats(const QSet<QDate>& dies) {
    dies_ = dies;
    updateCells();
}

void TPlannerCalendar::alternarDia(const QDate& dia) {
    if (!dies_.remove(dia)) dies_.insert(dia);
    updateCells();
    if (Events.alCanviar) Events.alCanviar(this);
}

void TPlannerCalendar::buidarDies() {
    dies_.clear();
    updateCells();
}

void TPlannerCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    QCalendarWidget::paintCell(painter, rect, date);
    if (!dies_.contains(date)) return;
    painter->save();
    QColor c = palette().color(QPalette::Highlight);
    c.setAlpha(90);
    painter->fillRect(rect.adjusted(1, 1, -1, -1), c);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}
