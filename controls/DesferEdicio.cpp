#include "controls/DesferEdicio.h"

#include "controls/Combos.h"
#include "controls/Control.h"
#include "controls/Dates.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

constexpr QChar SeparadorEstat(u'\n');

QString TextNombreEstat(double v) { return QString::number(v, 'g', 17); }

// A widget that keeps its value in widgets of its own.
bool ControlAmbParts(const QObject* o) {
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
           qobject_cast<const QCalendarWidget*>(o) || qobject_cast<const QAbstractItemView*>(o) ||
           qobject_cast<const QTextEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o);
}

// The position of the checked button among them, -1 for none.
QString EstatTria(const QList<QAbstractButton*>& botons) {
    for (int i = 0; i < botons.size(); ++i)
        if (botons[i]->isChecked()) return QString::number(i);
    return QStringLiteral("-1");
}

// Checks the button at that position, or none (the buttons let go of their
// exclusivity for a moment).
bool PosarEstatTria(const QList<QAbstractButton*>& botons, const QString& estat) {
    bool ok = false;
    const int index = estat.toInt(&ok);
    if (!ok || index < -1 || index >= botons.size()) return false;
    std::vector<QSignalBlocker> bloquejos;
    for (QAbstractButton* b : botons) bloquejos.emplace_back(b);
    if (index >= 0) {
        botons[index]->setChecked(true);
        return true;
    }
    for (QAbstractButton* b : botons) {
        QButtonGroup* grup = b->group();
        const bool exclusiu = b->autoExclusive(), grupExclusiu = grup && grup->exclusive();
        b->setAutoExclusive(false);
        if (grup) grup->setExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(exclusiu);
        if (grup) grup->setExclusive(grupExclusiu);
    }
    return true;
}

}  // namespace

QList<QAbstractButton*> BotonsTria(const QWidget* w) {
    auto* b = qobject_cast<QRadioButton*>(const_cast<QWidget*>(w));
    if (!b) return {};
    if (b->group()) return b->group()->exclusive() ? b->group()->buttons() : QList<QAbstractButton*>{b};
    if (!b->autoExclusive() || !b->parentWidget()) return {b};
    QList<QAbstractButton*> botons;
    for (QObject* o : b->parentWidget()->children())
        if (auto* r = qobject_cast<QRadioButton*>(o); r && r->autoExclusive() && !r->group()) botons << r;
    return botons;
}

const QWidget* ControlDeLaTria(const QWidget* control) {
    const QList<QAbstractButton*> botons = BotonsTria(control);
    return botons.isEmpty() ? control : botons.first();
}

bool DinsControlAmbValor(const QWidget* control, const QWidget* arrel) {
    for (const QObject* o = control ? control->parent() : nullptr; o && o != arrel; o = o->parent())
        if (ControlAmbParts(o)) return true;
    return false;
}

std::optional<QString> EstatControl(const QWidget* w) {
    if (!w) return std::nullopt;
    if (const auto* c = qobject_cast<const TCheckListEdit*>(w)) {
        QString marques;
        for (int i = 0; i < c->count(); ++i) marques += c->marcat(i) ? QLatin1Char('1') : QLatin1Char('0');
        return marques;
    }
    if (const auto* c = qobject_cast<const TAdvTreeComboBox*>(w)) return QString::number(c->seleccio());
    if (const QList<QAbstractButton*> botons = BotonsTria(w); !botons.isEmpty()) return EstatTria(botons);
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return QString::number(c->currentIndex()) + SeparadorEstat + c->currentText();
    if (const auto* s = qobject_cast<const TSelectorDataHora*>(w)) return TextNombreEstat(s->valor()) + SeparadorEstat + s->format();
    if (const auto* s = qobject_cast<const QSpinBox*>(w)) return QString::number(s->value());
    if (const auto* s = qobject_cast<const QDoubleSpinBox*>(w)) return TextNombreEstat(s->value());
    if (const auto* s = qobject_cast<const QDateTimeEdit*>(w)) return s->dateTime().toString(Qt::ISODateWithMs);
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (!b->isCheckable()) return std::nullopt;
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->toPlainText();
    if (const auto* m = qobject_cast<const QTextEdit*>(w)) return m->toHtml();
    if (const auto* p = qobject_cast<const TPlannerCalendar*>(w)) {
        QList<QDate> dies(p->diesTriats().cbegin(), p->diesTriats().cend());
        std::sort(dies.begin(), dies.end());
        QStringList t;
        for (const QDate& d : dies) t << d.toString(Qt::ISODate);
        return t.join(QLatin1Char(','));
    }
    return std::nullopt;
}

bool PosarEstatControl(QWidget* w, const QString& estat) {
    if (!w) return false;
    // Neither the widget's signals nor the kit's change hooks run: the value
    // goes back as it was, and the caller brings up to date what follows it.
    const QSignalBlocker bloqueig(w);
    TControl* kit = ControlKit(w);
    const TEventsControl hooks = kit ? kit->Events : TEventsControl{};
    if (kit) kit->Events.alCanviar = kit->Events.alSeleccionar = nullptr;
    bool ok = true;
    if (auto* c = qobject_cast<TCheckListEdit*>(w)) {
        for (int i = 0; i < c->count(); ++i) c->marcar(i, i < estat.size() && estat.at(i) == QLatin1Char('1'));
        ok = estat.size() == c->count();
    } else if (auto* c = qobject_cast<TAdvTreeComboBox*>(w)) {
        c->setSeleccio(estat.toInt());
    } else if (const QList<QAbstractButton*> botons = BotonsTria(w); !botons.isEmpty()) {
        ok = PosarEstatTria(botons, estat);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int index = estat.section(SeparadorEstat, 0, 0).toInt();
        const QString text = estat.section(SeparadorEstat, 1);
        c->setCurrentIndex(index >= 0 && index < c->count() && c->itemText(index) == text ? index : c->findText(text));
        if (c->isEditable() && c->currentText() != text) c->setEditText(text);
        ok = c->currentText() == text;
    } else if (auto* s = qobject_cast<TSelectorDataHora*>(w)) {
        s->setValor(estat.section(SeparadorEstat, 0, 0).toDouble());
        s->setFormat(estat.section(SeparadorEstat, 1));
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        s->setValue(estat.toInt());
    } else if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
        s->setValue(estat.toDouble());
    } else if (auto* s = qobject_cast<QDateTimeEdit*>(w)) {
        s->setDateTime(QDateTime::fromString(estat, Qt::ISODateWithMs));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setChecked(estat == QLatin1String("1"));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != estat) e->setText(estat);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        if (m->toPlainText() != estat) m->setPlainText(estat);
    } else if (auto* m = qobject_cast<QTextEdit*>(w)) {
        m->setHtml(estat);
    } else if (auto* p = qobject_cast<TPlannerCalendar*>(w)) {
        QSet<QDate> dies;
        for (const QString& t : estat.split(QLatin1Char(','), Qt::SkipEmptyParts)) dies.insert(QDate::fromString(t, Qt::ISODate));
        p->setDiesTriats(dies);
    } else {
        ok = false;
    }
    if (kit) kit->Events = hooks;
    return ok;
}

TDesferEdicio::TDesferEdicio(QWidget* finestra, TFonts fonts)
    : QObject(finestra), finestra_(finestra), fonts_(std::move(fonts)) {
    qApp->installEventFilter(this);
}

TDesferEdicio::~TDesferEdicio() {
    if (qApp) qApp->removeEventFilter(this);
}

void TDesferEdicio::Iniciar() {
    accions_.clear();
    origen_ = Origen::Cap;
    objectiu_.clear();
    iniciat_ = fonts_.actiu && fonts_.actiu();
    conegut_ = iniciat_ ? fonts_.estat() : TEstat{};
}

void TDesferEdicio::aturar() {
    iniciat_ = false;
    accions_.clear();
    origen_ = Origen::Cap;
}

bool TDesferEdicio::dins(const QObject* objecte) const {
    for (const QObject* o = objecte; o; o = o->parent())
        if (o == finestra_) return true;
    return false;
}

bool TDesferEdicio::eventFilter(QObject* objecte, QEvent* event) {
    const QEvent::Type tipus = event->type();
    const bool focus = tipus == QEvent::FocusIn || tipus == QEvent::FocusOut;
    switch (tipus) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Another window coming to the front, or a popup opening, moves no
        // focus within this one.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return false;
        break;
    }
    default:
        return false;
    }
    if (posant_ || !finestra_ || !objecte->isWidgetType()) return false;
    const bool aDins = dins(objecte);
    if (!aDins) {
        if (focus) return false;
        // The input of a modal window this one waits behind belongs to that
        // window's own work.
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != finestra_ && !modal->isAncestorOf(finestra_)) return false;
    }
    if (!fonts_.actiu || !fonts_.actiu()) {
        aturar();
        return false;
    }
    if (!iniciat_) Iniciar();
    else Actualitzar();
    // A key that a shortcut may take acts on no field: the key press that
    // follows, when it comes, names the field. A part of a field takes such
    // a key itself, though (the open list of a combo box chooses its item on
    // Return before any key press comes): it acts on that field. Entering a
    // field changes nothing of the user's (a number shown without its dots
    // while it is typed): the work of leaving one is that field's.
    if (aDins) {
        origen_ = Origen::Dins;
        const bool capCamp =
            tipus == QEvent::FocusIn ||
            (tipus == QEvent::ShortcutOverride && !DinsControlAmbValor(static_cast<QWidget*>(objecte), finestra_));
        objectiu_ = capCamp ? QString() : fonts_.objectiu(objecte, event);
    } else {
        origen_ = Origen::Fora;
        objectiu_.clear();
    }
    // Once the input's work is done (the event loop turns again) the window
    // shows what an undo gives back, without waiting for the next input.
    if (!programat_) programar(0);
    return false;
}

void TDesferEdicio::programar(int ms) {
    programat_ = true;
    QTimer::singleShot(ms, this, [this] {
        programat_ = false;
        // Within a question the work asked, the work is not done yet: it is
        // taken in once the question is answered.
        const QWidget* modal = QApplication::activeModalWidget();
        if (finestra_ && modal && modal != finestra_ && !modal->isAncestorOf(finestra_)) {
            if (origen_ != Origen::Cap) programar(100);
            return;
        }
        Actualitzar();
    });
}

void TDesferEdicio::Actualitzar() {
    if (posant_ || !iniciat_) return;
    if (!fonts_.actiu()) {
        aturar();
        return;
    }
    TEstat ara = fonts_.estat();
    const QString camp = origen_ == Origen::Dins && conegut_.contains(objectiu_) ? objectiu_ : QString();
    origen_ = Origen::Cap;
    objectiu_.clear();
    QStringList canviats;
    for (auto it = ara.cbegin(); it != ara.cend(); ++it) {
        const auto c = conegut_.constFind(it.key());
        if (c == conegut_.cend() || *c != it.value()) canviats << it.key();
    }
    for (auto it = conegut_.cbegin(); it != conegut_.cend(); ++it)
        if (!ara.contains(it.key())) canviats << it.key();
    if (canviats.isEmpty()) return;
    // Nothing is forgotten on the way: a later action on a field is the undo
    // of its earlier ones only while the field holds what they left, and
    // gives back a field they moved only while that field holds what they
    // left there.
    if (!camp.isEmpty()) {
        auto a = accions_.find(camp);
        if (a != accions_.end() && conegut_.value(camp) != a->camp.deixat) {
            accions_.erase(a);
            a = accions_.end();
        }
        const bool propi = canviats.contains(camp);
        if (a == accions_.end() && propi) a = accions_.insert(camp, Accio{{conegut_.value(camp), {}}, {}});
        if (a != accions_.end()) {
            // The first value each field had before these actions moved it,
            // unless it was changed since (then the value it was changed to).
            for (const QString& k : std::as_const(canviats)) {
                if (k == camp || !conegut_.contains(k) || !ara.contains(k)) continue;
                auto m = a->moguts.find(k);
                if (m == a->moguts.end() || m->deixat != conegut_.value(k)) a->moguts.insert(k, {conegut_.value(k), ara.value(k)});
                else m->deixat = ara.value(k);
            }
            a->camp.deixat = ara.value(camp);
            if (propi && ara.value(camp) == a->camp.abans) {
                const Accio feta = *a;
                accions_.erase(a);
                desfer(feta, ara);
                ara = fonts_.estat();
            }
        }
    }
    conegut_ = ara;
}

void TDesferEdicio::desfer(const Accio& accio, const TEstat& ara) {
    QStringList claus;
    posant_ = true;
    for (auto it = accio.moguts.cbegin(); it != accio.moguts.cend(); ++it) {
        const auto actual = ara.constFind(it.key());
        // A field gone since (a row removed) has nothing to take it back; one
        // that holds another value than the actions left was changed since.
        if (actual == ara.cend() || *actual != it->deixat || *actual == it->abans) continue;
        fonts_.posar(it.key(), it->abans);
        claus << it.key();
    }
    if (!claus.isEmpty() && fonts_.despres) fonts_.despres(claus);
    posant_ = false;
}
