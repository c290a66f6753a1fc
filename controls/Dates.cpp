#include "controls/Dates.h"

#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

TSelectorDataHora::TSelectorDataHora(Tipus tipus, QWidget* parent) : QDateTimeEdit(parent), tipus_(tipus) {
    setCalendarPopup(tipus == Tipus::Data);
    valor_ = tipus == Tipus::Data ? std::floor(DataHoraLocal()) : DataHoraLocal() - std::floor(DataHoraLocal()) + 1;
    enllacarEvents(this);
    // A click in the text chooses the field under the mouse.
    lineEdit()->installEventFilter(this);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& dt) {
        if (intern_) return;
        valor_ = DataHora(dt);
        if (Events.alCanviar) Events.alCanviar(this);
    });
    mostrar();
}

void TSelectorDataHora::setTipus(Tipus tipus) {
    if (tipus == tipus_) return;
    tipus_ = tipus;
    setCalendarPopup(tipus == Tipus::Data);
    mostrar();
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
    valor_ = valor;
    mostrar();
}

void TSelectorDataHora::setFormat(const QString& format) {
    // The same format again (a change hook while the user types) leaves the
    // text and the cursor alone.
    if (format == format_) return;
    // A blank picker given its format by a click shows a text the user did
    // not see before clicking: the click then chooses the first field.
    if (enBlanc()) sortitBlanc_ = true;
    format_ = format;
    mostrar();
}

void TSelectorDataHora::mostrar() {
    intern_ = true;
    if (enBlanc()) {
        setSpecialValueText(QStringLiteral(" "));
        setDisplayFormat(tipus_ == Tipus::Data ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("HH:mm"));
        setDateTime(minimumDateTime());
    } else {
        setSpecialValueText(QString());
        QString f = format_;
        if (f.isEmpty()) f = tipus_ == Tipus::Data ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("HH:mm:ss");
        setDisplayFormat(f);
        const QDateTime dt = aQDateTime(valor_);
        if (dt.isValid()) setDateTime(dt);
    }
    intern_ = false;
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
    if (tipus_ == Tipus::Data) {
        valor_ = dia;
    } else {
        // The picker keeps its day; a time alone stays on the day after day 0.
        const TDateTime propi = std::floor(valor_);
        valor_ = (propi >= 1 ? propi : 1) + TallarValorSelector(ara, false) - dia;
    }
    if (Events.alCanviar) Events.alCanviar(this);
    if (enBlanc()) format_ = tipus_ == Tipus::Hora ? QStringLiteral("HH:mm") : QString();
    mostrar();
    // Typing starts in the first field of the text.
    setCurrentSectionIndex(0);
    setSelectedSection(currentSection());
}

bool TSelectorDataHora::AcabarEdicio() {
    constexpr int LitDataNoValida = 31001;
    if (tipus_ != Tipus::Data || enBlanc() || !isEnabled() || isReadOnly()) return true;
    QString text = lineEdit()->text();
    int posicio = lineEdit()->cursorPosition();
    if (validate(text, posicio) == QValidator::Acceptable) return true;
    // The edit would drop such a text without a word and show its value
    // again; a year of two digits is taken in its nearest century instead.
    const Sections seccions = displayedSections();
    const QString any = sectionText(YearSection);
    bool bo = seccions.testFlag(YearSection) && any.size() == 2 && any.at(0).isDigit() && any.at(1).isDigit();
    if (bo) {
        int dia = date().day(), mes = date().month();
        if (seccions.testFlag(DaySection)) dia = sectionText(DaySection).toInt(&bo);
        if (bo && seccions.testFlag(MonthSection)) mes = sectionText(MonthSection).toInt(&bo);
        const QDate escrita(AnyDeDuesXifres(any.toInt(), aQDateTime(DataHoraLocal()).date().year()), mes, dia);
        if (bo && escrita.isValid() && escrita >= minimumDate() && escrita <= maximumDate()) {
            setDate(escrita);
            return true;
        }
    }
    // Refused: the value it had shows again, and the user is told.
    mostrar();
    marc().ui().missatge(TextLiteral(LitDataNoValida));
    return false;
}

QValidator::State TSelectorDataHora::validate(QString& text, int& posicio) const {
    const QString escrit = text;
    const int posicioEscrita = posicio;
    const QValidator::State estat = QDateTimeEdit::validate(text, posicio);
    if (tipus_ != Tipus::Data || enBlanc()) return estat;
    // The year's digits where the format puts them, with nothing after them
    // but the format's own text after its year.
    const QString format = displayFormat();
    const qsizetype inici = format.indexOf(QLatin1String("yyyy"));
    if (inici < 0 || inici > escrit.size()) return estat;
    qsizetype fi = inici;
    while (fi < escrit.size() && escrit.at(fi).isDigit()) ++fi;
    const qsizetype xifres = fi - inici;
    if (xifres < 1 || xifres > 2 || escrit.mid(fi) != format.mid(inici + 4)) return estat;
    // The text stays as typed (the edit would pad a "0" to "0000" or refuse
    // the "5" of "05"). Typed on with a year that has every day of every
    // month (a leap year), it must be a date: then these digits are on
    // their way to a year.
    QString prova = escrit.left(inici) + QStringLiteral("2000") + escrit.mid(fi);
    int posicioProva = posicioEscrita;
    if (QDateTimeEdit::validate(prova, posicioProva) == QValidator::Invalid) return estat;
    text = escrit;
    posicio = posicioEscrita;
    return QValidator::Intermediate;
}

void TSelectorDataHora::focusOutEvent(QFocusEvent* event) {
    // Not for a popup (the calendar, a context menu): the editing goes on.
    if (event->reason() != Qt::PopupFocusReason) AcabarEdicio();
    QDateTimeEdit::focusOutEvent(event);
}

void TSelectorDataHora::keyPressEvent(QKeyEvent* event) {
    const bool digit = esDigit(event);
    const bool editable = isEnabled() && !isReadOnly();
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
    if (enBlanc() && editable && editaValor(event)) sortirDelBlanc();
    else if (digit && editable && triarCamp_ && !lineEdit()->hasSelectedText()) triarCampCursor();
    else if (digit && editable && seleccioNoEsUnCamp()) triarCampSeleccio();
    // Digits go on filling the field they started; any other key (a
    // separator, an arrow, Tab between fields) leaves the next digit to
    // choose its field again, the one at the cursor.
    triarCamp_ = !digit;
    primerCamp_ = false;
    sortitBlanc_ = false;
    const int camp = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    saltat_ = digit && currentSectionIndex() != camp;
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
    saltat_ = false;
    // The edit selects the first field itself unless a click placed the
    // cursor (see the click below).
    triarCamp_ = true;
    primerCamp_ = false;
    sortitBlanc_ = false;
}

bool TSelectorDataHora::eventFilter(QObject* objecte, QEvent* event) {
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
        if (clic->button() == Qt::LeftButton && !enBlanc())
            QTimer::singleShot(0, this, [this] {
                if (hasFocus() && !lineEdit()->hasSelectedText()) triarCampCursor();
            });
    }
    return QDateTimeEdit::eventFilter(objecte, event);
}

void TSelectorDataHora::wheelEvent(QWheelEvent* event) {
    if (enBlanc() && isEnabled() && !isReadOnly() && hasFocus()) sortirDelBlanc();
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
