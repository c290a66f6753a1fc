#include "app/InterficiePrograma.h"

#include "data/Literals.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QMessageBox>
#include <QPushButton>

TFormPregunta::TFormPregunta(const QString& titol, const QString& text, const QStringList& botons, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(titol);
    const QFontMetrics fm(font());
    QList<int> amples;
    for (const QString& b : botons) amples << fm.horizontalAdvance(QString(b).remove(u'&'));
    const TDisposicioPregunta d = DisposicioPregunta(fm.horizontalAdvance(text), amples, fm.height());
    setFixedSize(d.ampleFinestra, d.alcadaFinestra);
    auto* etiqueta = new QLabel(text, this);
    etiqueta->setObjectName(QStringLiteral("EtiqPregunta"));
    etiqueta->setWordWrap(true);
    etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    etiqueta->setGeometry(d.areaPregunta);
    for (int i = 0; i < botons.size(); ++i) {
        auto* boto = new QPushButton(botons[i], this);
        boto->setGeometry(d.esquerraBotons[i], d.dalt, d.ampleBoto, d.alcadaBoto);
        connect(boto, &QPushButton::clicked, this, [this, i] {
            resposta_ = i + 1;
            accept();
        });
        if (i == 0) boto->setDefault(true);
    }
}

void TInterficiePrograma::cursorOcupat(bool ocupat) {
    if (ocupat == cursor_) return;
    cursor_ = ocupat;
    if (ocupat)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool TInterficiePrograma::HiHaPantalla() {
    const QString plataforma = QGuiApplication::platformName();
    return plataforma != QLatin1String("offscreen") && plataforma != QLatin1String("minimal");
}

int TInterficiePrograma::pregunta(const QString& titol, const QString& text, const QStringList& botons) {
    if (!HiHaPantalla()) return 0;
    TFormPregunta form(titol, text, botons, finestra_);
    form.exec();
    return form.resposta();
}

void TInterficiePrograma::missatge(const QString& text) {
    // Without a screen nobody could close the box: the text goes to the
    // standard error alone.
    qWarning().noquote() << text;
    if (!HiHaPantalla()) return;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Morvalitren"), text, QMessageBox::Ok, finestra_);
    box.exec();
}

void TInterficiePrograma::espera(const QString& text) {
    // In the main window's status bar, painted at once: the wait that
    // follows holds the event loop.
    if (auto* finestra = qobject_cast<QMainWindow*>(finestra_)) {
        if (text.isEmpty())
            finestra->statusBar()->clearMessage();
        else
            finestra->statusBar()->showMessage(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (!text.isEmpty()) qWarning().noquote() << text;
}

void TInterficiePrograma::progres(const QString& text, int posicio) {
    if (progres_) progres_(text, posicio);
}
