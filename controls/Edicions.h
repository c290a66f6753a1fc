#pragma once
// Kit controls for text and pictures: edit, masked edit, edit with a button,
// memo, rich text, label, image, and the numeric spin edits and up-down.

#include "controls/Control.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <optional>

class TEdit : public QLineEdit, public TControl {
    Q_OBJECT
    MORV_CONTROL(TEdit, Edit)
public:
    explicit TEdit(QWidget* parent = nullptr);
};

// Puts the text that a key filter made of a typed key (or of pasted text)
// where typing puts it: at the cursor, over the selection. A read-only edit
// takes no typing, so it takes nothing here either.
void InserirTeclejat(QLineEdit* edit, const QString& text);

// Puts a stored value into an edit whole, also one longer than the edit's
// maximum length (a record's code made elsewhere): the maximum grows to the
// text for as long as the text is longer than the edit's own maximum, so
// that the edit gives back what it was given and a save of another field
// keeps it. What the user types stays within the edit's own maximum: the
// maximum follows the text back down as it gets shorter, to the edit's own.
// An edit with an input mask keeps its own rule.
void MostrarTextSencer(QLineEdit* edit, const QString& text);

class TMaskEdit : public QLineEdit, public TControl {
    Q_OBJECT
    MORV_CONTROL(TMaskEdit, EditMascara)
public:
    explicit TMaskEdit(QWidget* parent = nullptr);
};

// An edit with a button at its right end. Besides the text it can keep the
// id of a record chosen from a list (0 when none); typing clears it.
class TAdvEditBtn : public QLineEdit, public TControl {
    Q_OBJECT
    MORV_CONTROL(TAdvEditBtn, EditBoto)
public:
    explicit TAdvEditBtn(QWidget* parent = nullptr);
    // The button's glyph (an empty pixmap: no glyph).
    void setGlyph(const QPixmap& glyph);
    QPixmap glyph() const { return glyph_; }
    QAction* boto() const { return boto_; }
    // Presses the button (as a click does).
    void clicarBoto();

    int idTriat() const { return idTriat_; }
    // Text and id together, as a choice from a list does.
    void triar(const QString& text, int id);

signals:
    void botoClicat();

private:
    QAction* boto_;
    QPixmap glyph_;
    int idTriat_ = 0;
    bool triant_ = false;
};

class TMemo : public QPlainTextEdit, public TControl {
    Q_OBJECT
    MORV_CONTROL(TMemo, Memo)
public:
    explicit TMemo(QWidget* parent = nullptr);
};

class TRichEdit : public QTextEdit, public TControl {
    Q_OBJECT
    MORV_CONTROL(TRichEdit, TextRic)
public:
    explicit TRichEdit(QWidget* parent = nullptr);
};

class TLabel : public QLabel, public TControl {
    Q_OBJECT
    MORV_CONTROL(TLabel, Etiqueta)
public:
    explicit TLabel(QWidget* parent = nullptr);
};

// A picture, scaled to the control when stretch is set.
class TImage : public QLabel, public TControl {
    Q_OBJECT
    MORV_CONTROL(TImage, Imatge)
public:
    explicit TImage(QWidget* parent = nullptr);
    void setImatge(const QPixmap& imatge);
    QPixmap imatge() const { return imatge_; }

private:
    QPixmap imatge_;
};

// A box of whole numbers that takes every minus sign a keyboard or a copied
// text gives (EsSigneMenys: "-", "−"...) as "-", however it comes in
// (typed, pasted, dropped): the text shows "-" and the value is the negative
// number, or, in a box whose range holds none, the text is refused as one
// typed with "-" is. A plus sign before the digits is left out ("+81" is
// 81 and shows "81"). The kit's spin edits and the number cells of grids
// are such boxes.
class TCaixaEnter : public QSpinBox {
    Q_OBJECT
public:
    explicit TCaixaEnter(QWidget* parent = nullptr);
    QValidator::State validate(QString& text, int& posicio) const override;
    // The text the user left in the box, as it shows it (its signs written
    // "-"): the one typed, pasted or dropped last, also when it is no number
    // the box holds (a lone "-", a number beyond the box's range not yet
    // complete, nothing), which the box, its edit ended, replaces by its
    // value's; the value's text when nothing was typed since the value was
    // given or stepped (arrows, wheel). A grid's number cell judges it, so
    // that what the user typed is refused with a word rather than dropped.
    QString TextEscrit() const;
    void stepBy(int passos) override;

protected:
    int valueFromText(const QString& text) const override;

private:
    std::optional<QString> escrit_;
};

class TSpinEdit : public TCaixaEnter, public TControl {
    Q_OBJECT
    MORV_CONTROL(TSpinEdit, SpinEdit)
public:
    explicit TSpinEdit(QWidget* parent = nullptr);
};

class TAdvSpinEdit : public TCaixaEnter, public TControl {
    Q_OBJECT
    MORV_CONTROL(TAdvSpinEdit, AdvSpinEdit)
public:
    explicit TAdvSpinEdit(QWidget* parent = nullptr);
};

// Two arrows that step a number.
class TUpDown : public TCaixaEnter, public TControl {
    Q_OBJECT
    MORV_CONTROL(TUpDown, UpDown)
public:
    explicit TUpDown(QWidget* parent = nullptr);
};
