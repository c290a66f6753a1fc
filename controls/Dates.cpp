#include "controls/Dates.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

TSelectorDataHora::TSelectorDataHora(Tipus tipus, QWidget* parent) : QDateTimeEdit(parent), tipus_(tipus) {
    setCalendarPopup(tipus == Tipus::Data);
    valor_ = tipus == Tipus::Data ? std::floor(DataHoraLocal()) : DataHoraLocal() - std::floor(DataHoraLocal()) + 1;
    enllacarEvents(this);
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
// Keys that change a picker's value or type into it.
bool editaValor(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: return true;
    default: break;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = e->text();
    return t.size() == 1 && t.at(0).isDigit();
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

void TSelectorDataHora::keyPressEvent(QKeyEvent* event) {
    // The key itself then acts on today or now.
    if (enBlanc() && isEnabled() && !isReadOnly() && editaValor(event)) sortirDelBlanc();
    QDateTimeEdit::keyPressEvent(event);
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
