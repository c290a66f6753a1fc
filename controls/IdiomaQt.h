#pragma once
// The program's language for what Qt itself shows: the locale of a language
// code (1 Catalan, 2 Spanish, 3 French, 4 Galician, 9 English; any other code
// Spanish, the program's default) and Qt's own translations of its standard
// dialogs and pickers (file dialog, button boxes, calendar popups, message
// boxes). The program's own texts are literals; these cover the rest.
//
// Qt's translations come from the distribution (Debian's Qt 6 translations
// package, installed by scripts/install-deps.sh), in Qt's translations
// folder. Catalan, Spanish and French have Qt 6 base catalogues; Galician has
// only Qt's older full catalogue (qt_gl), which leaves some newer texts in
// English; English needs none. Calendar names and date formats come from the
// locale and are complete in all five languages.

#include <QLocale>
#include <QString>
#include <memory>
#include <vector>

class QTranslator;
class QWidget;

QLocale LocaleIdioma(int idioma);

// While it lives, the language's locale is the default one and Qt's
// translations for it are installed in the application; on its end both go
// back to what they were. Top-level windows that exist already take the
// locale too (their children follow), so pickers created later under them
// speak the language.
class TIdiomaQt {
public:
    explicit TIdiomaQt(int idioma);
    ~TIdiomaQt();
    TIdiomaQt(const TIdiomaQt&) = delete;
    TIdiomaQt& operator=(const TIdiomaQt&) = delete;

    const QLocale& locale() const { return locale_; }
    // The Qt catalogue installed (full path); empty when none was: English,
    // or a language the distribution's package lacks.
    const QString& cataleg() const { return cataleg_; }

    // Where Qt's catalogues are looked for: Qt's translations folder.
    static QString CarpetaTraduccions();

private:
    QLocale locale_;
    QLocale anterior_;
    QString cataleg_;
    std::unique_ptr<QTranslator> traductor_;
};
