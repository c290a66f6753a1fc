/*
 * Runs a small dialog made of two stacked panels: the upper one takes the spare height and holds
 * the entry and the controls callers add, the lower one has a fixed height and holds the two
 * buttons that accept or reject. Only the panels are in a layout; what they contain is placed by
 * coordinates. The dialog therefore filters the panels' resize events to centre the buttons and
 * refit the grids, and the entry's key presses to refuse a character. Object names link
 * AfegirControl to AmagarControl.
 */
#include "controls/MissatgeEdit.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "controls/Llistes.h"
#include "controls/OmplirControls.h"
#include "data/Literals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The hint of the close button: back to the program.
constexpr int LitTornar = 700362;
}  // namespace

TMissatgeEdit::TMissatgeEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MissatgeEdit"));
    setWindowTitle(TextLiteral(90159));
    resize(293, 118);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    panel2_ = new QWidget(this);
    panel2_->setObjectName(QStringLiteral("Panel2"));
    panel2_->installEventFilter(this);
    capa->addWidget(panel2_, 1);
    editText_ = new TEdit(panel2_);
    editText_->setObjectName(QStringLiteral("EditText"));
    editText_->setGeometry(8, 16, 233, editText_->sizeHint().height());
    editText_->installEventFilter(this);
    botoNetejar_ = new QToolButton(panel2_);
    botoNetejar_->setObjectName(QStringLiteral("BotoNetejar"));
    botoNetejar_->setAutoRaise(true);
    botoNetejar_->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    botoNetejar_->setGeometry(248, 14, 25, 25);
    connect(botoNetejar_, &QToolButton::clicked, this, &TMissatgeEdit::BotoNetejarClick);
    panel1_ = new QWidget(this);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setFixedHeight(41);
    panel1_->installEventFilter(this);
    capa->addWidget(panel1_);
    botoSel_ = new QPushButton(TextLiteral(1024), panel1_);
    botoSel_->setObjectName(QStringLiteral("BotoSel"));
    botoSel_->setDefault(true);
    connect(botoSel_, &QPushButton::clicked, this, &QDialog::accept);
    botoTancar_ = new QPushButton(TextLiteral(1014), panel1_);
    botoTancar_->setObjectName(QStringLiteral("BotoTancar"));
    botoTancar_->setToolTip(TextLiteral(LitTornar));
    connect(botoTancar_, &QPushButton::clicked, this, &QDialog::reject);
    editText_->setFocus();
    // Places the buttons once without waiting for a resize event; both must exist by now.
    Panel1Resize();
}

void TMissatgeEdit::SetText(const QString& text) { editText_->setText(text); }
QString TMissatgeEdit::Text() const { return editText_->text(); }
void TMissatgeEdit::SetTitol(const QString& titol) { setWindowTitle(titol); }
void TMissatgeEdit::SetMida(int ample, int alt) { resize(ample, alt); }

void TMissatgeEdit::AmagarControl(const QString& nom) {
    // Widgets without a name have an empty one, so an empty nom would match the first of those and
    // hide it.
    if (nom.isEmpty()) return;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().compare(nom, Qt::CaseInsensitive) == 0) {
            w->hide();
            return;
        }
}

QWidget* TMissatgeEdit::AfegirControl(const QString& nom, int esquerra, int dalt, QChar tipus) {
    QWidget* w = nullptr;
    // The code is taken in either case, so "g" and "G" both make a grid.
    switch (tipus.toUpper().unicode()) {
    case 'C': {
        auto* c = new TComboBox(panel2_);
        c->setEditText(QString());
        w = c;
        break;
    }
    case 'D':
        w = new TDateTimePicker(TSelectorDataHora::Tipus::Data, panel2_);
        break;
    case 'E': {
        auto* e = new TEdit(panel2_);
        e->clear();
        w = e;
        break;
    }
    case 'G':
        w = new TAdvStringGrid(panel2_);
        break;
    case 'H':
        w = new THTMListBox(panel2_);
        break;
    case 'K':
        w = new TCheckBox(panel2_);
        break;
    case 'L':
        w = new TLabel(panel2_);
        break;
    case 'P':
        w = new TColorBox(panel2_);
        break;
    case 'R':
        w = new TRadioButton(panel2_);
        break;
    case 'X':
        w = new TCheckListEdit(panel2_);
        break;
    default:
        return nullptr;
    }
    w->setObjectName(nom);
    w->move(esquerra, dalt);
    if (tipus.toUpper() == QLatin1Char('G')) {
        // The grid fills the rest of the panel as the dialog lays it out, now
        // and whenever the dialog is resized.
        graelles_.append(w);
        disposar();
        omplirPanel(w);
    } else {
        w->resize(w->sizeHint());
    }
    w->show();
    return w;
}

void TMissatgeEdit::disposar() {
    // A dialog not shown yet has not laid its panels out: lay them out now
    // on its current size.
    if (isVisible() || !layout()) return;
    // activate does nothing on a layout it considers up to date, so invalidate has to come first.
    layout()->invalidate();
    layout()->activate();
}

void TMissatgeEdit::omplirPanel(QWidget* graella) {
    // Leaves 8 pixels free at the right and bottom. In a panel of 293 by 77, a grid at (8, 45) is
    // given 277 by 24; one placed past an edge gets 0 instead of a negative size.
    graella->resize(std::max(0, panel2_->width() - graella->x() - 8),
                    std::max(0, panel2_->height() - graella->y() - 8));
}

void TMissatgeEdit::BotoNetejarClick() {
    editText_->clear();
    if (!netejarTot_) return;
    // The search goes through all levels, so it also meets the inner parts of composite controls.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentIndex(-1);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The line edit inside a combo box is passed over, since the branch above handles the
            // combo box as a whole.
            if (!qobject_cast<QComboBox*>(e->parentWidget())) e->clear();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
                // A checked radio button that is auto-exclusive cannot be unchecked by
                // setChecked(false), so the property is lifted for the change and then restored.
                // Other buttons, such as the dialog's own, are left alone.
                const bool exclusiu = b->autoExclusive();
                b->setAutoExclusive(false);
                b->setChecked(false);
                b->setAutoExclusive(exclusiu);
            }
        }
    }
}

void TMissatgeEdit::showEvent(QShowEvent* e) {
    // This runs at each showing, when the controls added beforehand already exist.
    AssignarDesplegarCombos(this);
    QDialog::showEvent(e);
}

bool TMissatgeEdit::eventFilter(QObject* o, QEvent* e) {
    if (o == editText_ && e->type() == QEvent::KeyPress) {
        // Returning true stops the key press before the entry sees it. The test is on the
        // character produced, so it does not depend on which keys type it.
        if (static_cast<QKeyEvent*>(e)->text() == QLatin1String("#")) return true;
    }
    if (o == panel1_ && e->type() == QEvent::Resize) Panel1Resize();
    if (o == panel2_ && e->type() == QEvent::Resize)
        for (QWidget* g : std::as_const(graelles_))
            if (g) omplirPanel(g);
    return QDialog::eventFilter(o, e);
}

void TMissatgeEdit::Panel1Resize() {
    const int mig = panel1_->width() / 2;
    // A caption that needs more than 75 pixels widens its button. At a panel width of 293 the
    // middle is 146, so a 75-pixel BotoSel runs from 67 to 142 and BotoTancar starts at 150,
    // leaving a gap of 8.
    for (QPushButton* b : {botoSel_, botoTancar_}) b->resize(std::max(75, b->sizeHint().width()), 25);
    botoSel_->move(mig - 4 - botoSel_->width(), 8);
    botoTancar_->move(mig + 4, 8);
}
