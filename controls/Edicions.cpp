#include "controls/Edicions.h"

#include "common/TextNumeros.h"

#include <QIcon>
#include <algorithm>
#include <limits>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    enllacarEvents(this);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (Events.alCanviar) Events.alCanviar(this);
    });
}

void InserirTeclejat(QLineEdit* edit, const QString& text) {
    if (!edit || edit->isReadOnly()) return;
    edit->insert(text);
}

namespace {
// The maximum length an edit had before a longer text made it grow.
const char* propLongitudPropia = "morvLongitudPropia";
}  // namespace

void MostrarTextSencer(QLineEdit* edit, const QString& text) {
    if (!edit) return;
    if (!edit->inputMask().isEmpty()) {
        edit->setText(text);
        return;
    }
    const QVariant propia = edit->property(propLongitudPropia);
    if (!propia.isValid() && text.size() > edit->maxLength()) {
        edit->setProperty(propLongitudPropia, edit->maxLength());
        // Whatever changes the text, the maximum is what it holds, but
        // never below the edit's own.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& t) {
            const int maxim = std::max(edit->property(propLongitudPropia).toInt(), int(t.size()));
            if (edit->maxLength() != maxim) edit->setMaxLength(maxim);
        });
    }
    // Grown first, so that nothing is cut; a shorter text brings the
    // maximum back down once it is in.
    if (text.size() > edit->maxLength()) edit->setMaxLength(int(text.size()));
    edit->setText(text);
}

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {
    enllacarEvents(this);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (Events.alCanviar) Events.alCanviar(this);
    });
}

TAdvEditBtn::TAdvEditBtn(QWidget* parent) : QLineEdit(parent), boto_(new QAction(this)) {
    addAction(boto_, QLineEdit::TrailingPosition);
    enllacarEvents(this);
    connect(boto_, &QAction::triggered, this, &TAdvEditBtn::clicarBoto);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!triant_) idTriat_ = 0;
        if (Events.alCanviar) Events.alCanviar(this);
    });
}

void TAdvEditBtn::setGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    boto_->setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
}

void TAdvEditBtn::clicarBoto() {
    emit botoClicat();
    if (Events.alClicar) Events.alClicar(this);
}

void TAdvEditBtn::triar(const QString& text, int id) {
    triant_ = true;
    setText(text);
    triant_ = false;
    idTriat_ = id;
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    enllacarEvents(this);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (Events.alCanviar) Events.alCanviar(this);
    });
}

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent) { enllacarEvents(this); }

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

TImage::TImage(QWidget* parent) : QLabel(parent) { setScaledContents(true); }

void TImage::setImatge(const QPixmap& imatge) {
    imatge_ = imatge;
    setPixmap(imatge);
}

namespace {
template <class S>
void enllacarSpin(S* spin, TControl* control) {
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [spin, control] {
        if (control->Events.alCanviar) control->Events.alCanviar(spin);
    });
}
}  // namespace

TCaixaEnter::TCaixaEnter(QWidget* parent) : QSpinBox(parent) {
    // The user's own edits of the text, never the box's (its value shown).
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { escrit_ = text; });
}

QString TCaixaEnter::TextEscrit() const {
    if (!escrit_) return cleanText();
    QString text = *escrit_;
    if (text.startsWith(prefix())) text.remove(0, prefix().size());
    if (text.endsWith(suffix())) text.chop(suffix().size());
    return text.trimmed();
}

void TCaixaEnter::stepBy(int passos) {
    escrit_.reset();
    QSpinBox::stepBy(passos);
}

QValidator::State TCaixaEnter::validate(QString& text, int& posicio) const {
    // Each sign is one character, as "-" is: the cursor keeps its place.
    text = MenysComuns(text);
    // A plus sign before the digits changes no number: it is left out, so
    // that the text never begins with a sign that a box scrolled to its
    // end shows cut in half, as a minus.
    qsizetype i = prefix().size();
    while (i < text.size() && text.at(i).isSpace()) ++i;
    if (i < text.size() && text.at(i) == u'+') {
        text.remove(i, 1);
        if (posicio > i) --posicio;
    }
    return QSpinBox::validate(text, posicio);
}

int TCaixaEnter::valueFromText(const QString& text) const { return QSpinBox::valueFromText(MenysComuns(text)); }

TSpinEdit::TSpinEdit(QWidget* parent) : TCaixaEnter(parent) {
    setRange(0, std::numeric_limits<int>::max());
    enllacarEvents(this);
    enllacarSpin(this, this);
}

TAdvSpinEdit::TAdvSpinEdit(QWidget* parent) : TCaixaEnter(parent) {
    setRange(0, 100);
    enllacarEvents(this);
    enllacarSpin(this, this);
}

TUpDown::TUpDown(QWidget* parent) : TCaixaEnter(parent) {
    setRange(0, 100);
    enllacarEvents(this);
    enllacarSpin(this, this);
}
