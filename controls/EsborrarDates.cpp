#include "controls/EsborrarDates.h"

#include "controls/Botons.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/RutinesControl.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QPointer>
#include <algorithm>

namespace {

const char* const kPanell = "morvPanellEsborrar";
const char* const kData = "morvDataEsborrar";
const char* const kClic = "morvClicData";

void enllacarPanell(TSelectorDataHora* picker, TPanel* panell, QWidget* boto) {
    picker->setProperty(kPanell, QVariant::fromValue<QObject*>(panell));
    boto->setProperty(kData, QVariant::fromValue<QObject*>(picker));
    // Forget the panel when it goes before the picker.
    QObject::connect(panell, &QObject::destroyed, picker, [picker] { picker->setProperty(kPanell, QVariant()); });
}

// Sends a mouse press on the picker to its click hook; a disabled or
// read-only picker takes no click (the press still reaches the filters of a
// disabled widget).
class ClicData : public QObject {
public:
    explicit ClicData(TSelectorDataHora* picker) : QObject(picker), picker_(picker) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress && picker_->isEnabled() && !picker_->isReadOnly() &&
            picker_->Events.alClicar)
            picker_->Events.alClicar(picker_);
        return false;
    }

private:
    TSelectorDataHora* picker_;
};

TSelectorDataHora* selector(QWidget* w) { return dynamic_cast<TSelectorDataHora*>(w); }

// Keeps an erase panel beside its picker when a layout moves or resizes the
// picker, and shown or hidden with it.
class SeguirPicker : public QObject {
public:
    SeguirPicker(TSelectorDataHora* picker, TPanel* panell, QWidget* boto, int margeBoto)
        : QObject(panell), picker_(picker), panell_(panell), boto_(boto), margeBoto_(margeBoto),
          separacio_(panell->x() - (picker->x() + picker->width())) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            panell_->setGeometry(picker_->x() + picker_->width() + separacio_, picker_->y(), panell_->width(),
                                 picker_->height());
            if (boto_) boto_->resize(boto_->width(), std::max(1, picker_->height() - margeBoto_));
            panell_->raise();
            break;
        case QEvent::Show: panell_->show(); break;
        case QEvent::Hide: panell_->hide(); break;
        default: break;
        }
        return false;
    }

private:
    TSelectorDataHora* picker_;
    TPanel* panell_;
    QWidget* boto_;
    int margeBoto_;  // how much lower the button is than its panel
    int separacio_;
};

// The layout that places the picker keeps room for the erase panel, which
// it does not place itself: a fixed space as wide as the panel reaches past
// the picker, right after the picker in a row of a box layout, or in the
// empty cell at its right in a grid. So the panel is never cut by its
// parent's edge nor laid over the next control.
void reservarLloc(QLayout* disseny, QWidget* picker, int ample) {
    if (!disseny || ample <= 0) return;
    const int i = disseny->indexOf(picker);
    if (i < 0) {
        for (int k = 0; k < disseny->count(); ++k)
            if (QLayoutItem* item = disseny->itemAt(k); item && item->layout()) reservarLloc(item->layout(), picker, ample);
        return;
    }
    if (auto* caixa = qobject_cast<QBoxLayout*>(disseny)) {
        if (caixa->direction() == QBoxLayout::LeftToRight) caixa->insertSpacing(i + 1, ample);
    } else if (auto* graella = qobject_cast<QGridLayout*>(disseny)) {
        int fila = 0, columna = 0, files = 0, columnes = 0;
        graella->getItemPosition(i, &fila, &columna, &files, &columnes);
        if (!graella->itemAtPosition(fila, columna + columnes))
            graella->addItem(new QSpacerItem(ample, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), fila, columna + columnes);
    }
}

// The part both erase panels share: a bold button without tab stop, the
// picker's index as Tag, its click, the link between picker and panel, and
// the panel's room in the picker's layout.
TPanel* acabarPanell(TSelectorDataHora* picker, TPanel* panell, QAbstractButton* boto, TControl* kit, int index,
                     int margeBoto, const std::function<void(QWidget*)>& alClicar) {
    QFont f = boto->font();
    f.setBold(true);
    boto->setFont(f);
    kit->Tag = index;
    boto->setFocusPolicy(Qt::NoFocus);
    enllacarPanell(picker, panell, boto);
    QObject::connect(boto, &QAbstractButton::clicked, boto, [boto, alClicar] {
        if (alClicar) alClicar(boto);
    });
    // A refused text that gives the blank back empties the picker as the
    // button does: the page follows the same way.
    QObject::connect(picker, &TSelectorDataHora::blancRecuperat, boto, [boto, alClicar] {
        if (alClicar) alClicar(boto);
    });
    panell->setVisible(picker->isVisibleTo(panell->parentWidget()));
    picker->installEventFilter(new SeguirPicker(picker, panell, boto, margeBoto));
    if (QWidget* pare = picker->parentWidget())
        reservarLloc(pare->layout(), picker, panell->x() + panell->width() - (picker->x() + picker->width()));
    return panell;
}

}  // namespace

QString FormatVisibleDataHora(const TSelectorDataHora* picker) {
    return picker && picker->tipus() == TSelectorDataHora::Tipus::Hora ? QStringLiteral("HH:mm") : QString();
}

void FormatDataHora(QWidget* picker) {
    if (TSelectorDataHora* s = selector(picker)) s->setFormat(FormatVisibleDataHora(s));
}

void PrepararDataHora(TSelectorDataHora* picker, const std::function<void(QWidget*)>& formatar) {
    if (!picker) return;
    picker->setFormat(QStringLiteral(" "));
    if (!picker->Events.alClicar) picker->Events.alClicar = formatar;
    if (!picker->Events.alCanviar) picker->Events.alCanviar = formatar;
    if (!picker->property(kClic).toBool()) {
        picker->setProperty(kClic, true);
        auto* f = new ClicData(picker);
        picker->installEventFilter(f);
        // The editing area of the picker takes the clicks.
        for (QWidget* fill : picker->findChildren<QWidget*>()) fill->installEventFilter(f);
    }
}

TPanel* CrearPanellEsborrarData(QWidget* propietari, TSelectorDataHora* picker, int index,
                                const std::function<void(QWidget*)>& alClicar) {
    if (!picker) return nullptr;
    auto* panell = new TPanel(picker->parentWidget() ? picker->parentWidget() : propietari);
    panell->setFrameShape(QFrame::Box);
    panell->setFrameShadow(QFrame::Plain);
    panell->setLineWidth(1);
    panell->setGeometry(picker->x() + picker->width() - 2, picker->y(), 20, picker->height());
    panell->Tag = index;
    PosarColorContenidor(panell, panell->palette().color(QPalette::Button));
    auto* boto = new TButton(panell);
    boto->setText(QStringLiteral("X"));
    boto->setGeometry(0, 1, 16, std::max(1, panell->height() - 5));
    return acabarPanell(picker, panell, boto, boto, index, 5, alClicar);
}

TPanel* CrearPanellEsborrarDataGraella(QWidget* propietari, TSelectorDataHora* picker, int index,
                                       const QPixmap& glyph, const std::function<void(QWidget*)>& alClicar) {
    if (!picker) return nullptr;
    auto* panell = new TPanel(picker->parentWidget() ? picker->parentWidget() : propietari);
    panell->setFrameShape(QFrame::Panel);
    panell->setFrameShadow(QFrame::Sunken);
    panell->setLineWidth(1);
    panell->setGeometry(picker->x() + picker->width() + 2, picker->y(), 20, picker->height());
    panell->Tag = index;
    auto* boto = new TBitBtn(panell);
    boto->setObjectName(QStringLiteral("BotoEsb_%1").arg(index));
    boto->setGlyph(glyph);
    boto->setGeometry(0, 0, 20, panell->height());
    return acabarPanell(picker, panell, boto, boto, index, 0, alClicar);
}

TPanel* PanellEsborrarData(const QWidget* picker) {
    if (!picker) return nullptr;
    return qobject_cast<TPanel*>(picker->property(kPanell).value<QObject*>());
}

QWidget* ControlCompanyData(const QWidget* picker) {
    TPanel* p = PanellEsborrarData(picker);
    if (!p) return nullptr;
    const auto fills = p->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return fills.isEmpty() ? nullptr : fills.first();
}

QAbstractButton* BotoEsborrarData(const QWidget* picker) {
    return qobject_cast<QAbstractButton*>(ControlCompanyData(picker));
}

TSelectorDataHora* DataDeBotoEsborrar(const QWidget* boto) {
    if (!boto) return nullptr;
    return dynamic_cast<TSelectorDataHora*>(boto->property(kData).value<QObject*>());
}

TSelectorDataHora* EsborrarDataDeBoto(const QWidget* boto) {
    TSelectorDataHora* s = DataDeBotoEsborrar(boto);
    if (s) s->setFormat(QStringLiteral(" "));
    return s;
}

void ActivarBotoEsborrarData(bool activa, QWidget* picker) {
    if (QAbstractButton* b = BotoEsborrarData(picker)) b->setEnabled(activa);
}

void ActivarDataHora(QWidget* picker, bool visible, bool ple) {
    if (TPanel* p = PanellEsborrarData(picker)) p->setVisible(visible);
    TSelectorDataHora* s = selector(picker);
    if (!s) return;
    s->setFormat(ple ? FormatVisibleDataHora(s) : QStringLiteral(" "));
}

void SetDataHoraNomesLectura(QWidget* picker, bool nomesLectura, bool blanc, const QColor& colorBloquejat) {
    TSelectorDataHora* s = selector(picker);
    if (!s) return;
    s->setEnabled(!nomesLectura);
    PosarColorFons(s, nomesLectura ? colorBloquejat : QApplication::palette().color(QPalette::Base));
    ActivarBotoEsborrarData(!nomesLectura, s);
    if (blanc) s->setFormat(QStringLiteral(" "));
}

TParellLlegit LlegirParellDataHora(const TSelectorDataHora* data, bool dataM, int indexData,
                                   const TSelectorDataHora* hora, bool horaM, int indexHora) {
    TParellLlegit r;
    if ((data && dataM) || (hora && horaM)) return r;
    TDateTime valor = 0;
    int flags = 0;
    DataHoraControls(valor, flags, data, hora);
    QString text;
    if (data) text += DataHoraAText(QLatin1Char('A'), data->valor());
    if (hora) text += DataHoraAText(QLatin1Char('T'), hora->valor());
    r.valor = text;
    r.format = QString::number(flags);
    if (data) r.indexData = QString::number(indexData);
    if (hora) r.indexHora = QString::number(indexHora);
    return r;
}
