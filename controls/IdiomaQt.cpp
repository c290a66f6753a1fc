/*
 * Maps a language number to a locale and keeps that locale, with Qt's matching translations, in
 * force for the lifetime of one object. The constructor saves the default locale, replaces it,
 * installs at most one catalogue and updates the open windows. The destructor takes the catalogue
 * out and puts the saved default back.
 */
#include "controls/IdiomaQt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

QLocale LocaleIdioma(int idioma) {
    switch (idioma) {
    case 1:
        return QLocale(QLocale::Catalan, QLocale::Spain);
    case 3:
        return QLocale(QLocale::French, QLocale::France);
    case 4:
        return QLocale(QLocale::Galician, QLocale::Spain);
    case 9:
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    default:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    }
}

QString TIdiomaQt::CarpetaTraduccions() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

TIdiomaQt::TIdiomaQt(int idioma) : locale_(LocaleIdioma(idioma)), anterior_(QLocale()) {
    QLocale::setDefault(locale_);
    if (QCoreApplication::instance() && locale_.language() != QLocale::English) {
        // The Qt 6 base catalogue first; where the language has none, Qt's
        // older full catalogue of the same language.
        const QString carpeta = CarpetaTraduccions();
        for (const char* prefix : {"qtbase", "qt"}) {
            auto t = std::make_unique<QTranslator>();
            // load also tries shorter names, so ca_ES can find qtbase_ca. A translator rejected
            // here is freed by its unique_ptr.
            if (!t->load(locale_, QLatin1String(prefix), QStringLiteral("_"), carpeta) || t->isEmpty()) continue;
            if (!QCoreApplication::installTranslator(t.get())) continue;
            cataleg_ = t->filePath();
            // The move leaves the translator at the address the application already holds.
            traductor_ = std::move(t);
            break;
        }
    }
    // Under a plain QCoreApplication the cast gives null, and no widget is touched.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* w : QApplication::topLevelWidgets()) w->setLocale(locale_);
}

TIdiomaQt::~TIdiomaQt() {
    if (traductor_) QCoreApplication::removeTranslator(traductor_.get());
    QLocale::setDefault(anterior_);
}
