// Qt's own dialogs and pickers in the program's language: the locale of each
// language code, Qt's translations installed while the language lives (a
// button box's Cancel, the file dialog's labels, a date picker's calendar
// popup opened by a click on its arrow), and everything back as it was
// afterwards.
#include "BaseControls.h"
#include "controls/DialegsOpcions.h"
#include "controls/Dates.h"
#include "controls/IdiomaQt.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString textBoto(QDialogButtonBox::StandardButton b) {
    QDialogButtonBox caixa(b);
    return caixa.button(b)->text().remove(QLatin1Char('&'));
}

// The month shown by a date picker's calendar popup, opened as a user does:
// a click on the picker's arrow. A picture of the popup goes to screens/.
QString mesDelDesplegable(const QString& pantalla) {
    QWidget finestra;
    finestra.resize(240, 60);
    auto* selector = new TDateTimePicker(TSelectorDataHora::Tipus::Data, &finestra);
    selector->setGeometry(10, 10, 160, selector->sizeHint().height());
    selector->setValor(DataHora(QDate(2026, 3, 16)));
    finestra.show();
    if (!QTest::qWaitForWindowExposed(&finestra)) return QStringLiteral("(no window)");
    // The picker draws its arrow as a combo box does.
    QStyleOptionComboBox opcio;
    opcio.initFrom(selector);
    opcio.editable = true;
    opcio.frame = true;
    opcio.subControls = QStyle::SC_All;
    const QRect fletxa = selector->style()->subControlRect(QStyle::CC_ComboBox, &opcio, QStyle::SC_ComboBoxArrow, selector);
    QTest::mouseClick(selector, Qt::LeftButton, {}, fletxa.center());
    QCalendarWidget* calendari = selector->calendarWidget();
    if (!calendari || !calendari->window()->isVisible()) return QStringLiteral("(no popup)");
    QCoreApplication::processEvents();
    DesarPantalla(calendari->window(), pantalla);
    auto* mes = calendari->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    const QString text = mes ? mes->text() : QStringLiteral("(no month)");
    calendari->window()->close();
    return text;
}

// The labels and buttons of the program's file dialog while it is up (blanks
// as plain spaces), then cancelled.
QStringList textosDialegFitxer(const QString& pantalla) {
    QStringList textos;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        for (const char* nom : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            if (auto* l = d->findChild<QLabel*>(QLatin1String(nom)))
                textos << l->text().remove(QLatin1Char('&')).simplified();
        if (auto* caixa = d->findChild<QDialogButtonBox*>())
            for (QAbstractButton* b : caixa->buttons()) textos << b->text().remove(QLatin1Char('&')).simplified();
        DesarPantalla(d, pantalla);
        d->reject();
    });
    DialegFitxer({QStringLiteral("EXT=ics"), QStringLiteral("FIL=iCalendar (*.ics)|*.ics"), QStringLiteral("DIR=")},
                 false);
    return textos;
}

}  // namespace

TEST(IdiomaQt, LocaleDeCadaIdioma) {
    const struct {
        int idioma;
        QLocale::Language llengua;
    } casos[] = {{1, QLocale::Catalan}, {2, QLocale::Spanish}, {3, QLocale::French}, {4, QLocale::Galician},
                 {9, QLocale::English}, {0, QLocale::Spanish},  {7, QLocale::Spanish}};
    for (const auto& c : casos) EXPECT_EQ(LocaleIdioma(c.idioma).language(), c.llengua) << c.idioma;
}

TEST(IdiomaQt, DialegsIPickersEnLaLlenguaDelPrograma) {
    const QLocale abans = QLocale();
    const QString cancelAbans = textBoto(QDialogButtonBox::Cancel);
    ASSERT_EQ(cancelAbans, QStringLiteral("Cancel"));
    const struct {
        int idioma;
        const char* codi;
        const char* cancel;     // a button box's Cancel
        const char* desar;      // the file dialog's Save
        const char* buscarEn;   // the file dialog's "Look in"
        const char* mes;        // the calendar popup's month of 16 March 2026, lower case
        bool cataleg;           // a catalogue of Qt's was installed
    } casos[] = {
        {1, "ca", "Cancel·la", "Desa", "Cerca a:", "març", true},
        {2, "es", "Cancelar", "Guardar", "Ver en:", "marzo", true},
        {3, "fr", "Annuler", "Enregistrer", "Voir dans :", "mars", true},
        // Galician: Qt's older catalogue names the file dialog's own texts
        // but not the newer standard buttons.
        {4, "gl", "Cancel", "Gardar", "Procurar en:", "marzo", true},
        {9, "en", "Cancel", "Save", "Look in:", "march", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codi);
        {
            TIdiomaQt idioma(c.idioma);
            EXPECT_EQ(QLocale().language(), LocaleIdioma(c.idioma).language());
            EXPECT_EQ(!idioma.cataleg().isEmpty(), c.cataleg) << idioma.cataleg().toStdString();
            EXPECT_EQ(textBoto(QDialogButtonBox::Cancel), QString::fromUtf8(c.cancel));
            const QStringList fitxer = textosDialegFitxer(QStringLiteral("idioma_dialeg_fitxer_") + c.codi);
            EXPECT_TRUE(fitxer.contains(QString::fromUtf8(c.buscarEn))) << fitxer.join('|').toStdString();
            EXPECT_TRUE(fitxer.contains(QString::fromUtf8(c.desar))) << fitxer.join('|').toStdString();
            EXPECT_TRUE(fitxer.contains(QString::fromUtf8(c.cancel))) << fitxer.join('|').toStdString();
            EXPECT_EQ(mesDelDesplegable(QStringLiteral("idioma_calendari_") + c.codi).toLower(),
                      QString::fromUtf8(c.mes));
        }
        // The language gone: Qt's texts and the locale as they were.
        EXPECT_EQ(QLocale(), abans);
        EXPECT_EQ(textBoto(QDialogButtonBox::Cancel), cancelAbans);
    }
}
