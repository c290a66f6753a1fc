#include "controls/Dates.h"

#include <QPainter>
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
