#include "app/InterficiePrograma.h"

#include "data/Literals.h"
#include "data/Transaccio.h"

#include <QApplication>
#include <QDebug>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

TFormPregunta::TFormPregunta(const QString& titol, const QString& text, const QStringList& botons, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(titol);
    const QFontMetrics fm(font());
    QList<int> amples;
    for (const QString& b : botons) amples << fm.horizontalAdvance(QString(b).remove(u'&'));
    const TDisposicioPregunta d = DisposicioPregunta(fm.horizontalAdvance(text), amples, fm.height());
    auto* etiqueta = new QLabel(text, this);
    etiqueta->setObjectName(QStringLiteral("EtiqPregunta"));
    etiqueta->setWordWrap(true);
    etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The area takes the whole question: its lines as broken in the text
    // and wrapped, when they need more than the layout gives.
    QRect area = d.areaPregunta;
    const int mes = std::max(0, etiqueta->heightForWidth(area.width()) - area.height());
    area.setHeight(area.height() + mes);
    etiqueta->setGeometry(area);
    setFixedSize(d.ampleFinestra, d.alcadaFinestra + mes);
    for (int i = 0; i < botons.size(); ++i) {
        auto* boto = new QPushButton(botons[i], this);
        boto->setGeometry(d.esquerraBotons[i], d.dalt + mes, d.ampleBoto, d.alcadaBoto);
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

TFormEspera::TFormEspera(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormEspera"));
    setWindowTitle(QStringLiteral("Morvalitren"));
    setWindowModality(Qt::ApplicationModal);
    auto* disposicio = new QVBoxLayout(this);
    etiqueta_ = new QLabel(text, this);
    etiqueta_->setObjectName(QStringLiteral("EtiqEspera"));
    etiqueta_->setWordWrap(true);
    etiqueta_->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 48);
    disposicio->addWidget(etiqueta_);
    // Before the literal table is read (a wait of the start-up), the
    // built-in word.
    QString cancelar = TextLiteral(1007);
    if (cancelar.isEmpty()) cancelar = TextLiteralNucli(TEsperesInici::LiteralBoto);
    auto* boto = new QPushButton(cancelar, this);
    boto->setObjectName(QStringLiteral("BotoAturar"));
    // The wait goes on by itself: Enter must not stop it by chance.
    boto->setAutoDefault(false);
    disposicio->addWidget(boto, 0, Qt::AlignRight);
    connect(boto, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { aturada_ = true; });
}

void TFormEspera::PosarText(const QString& text) { etiqueta_->setText(text); }

void TInterficiePrograma::espera(const QString& text) {
    if (text.isEmpty()) {
        delete formEspera_;
        // The cursor comes back even when the wait window went before
        // (closed with a window while the wait ran its event loop).
        if (cursorEspera_) {
            cursorEspera_ = false;
            QApplication::restoreOverrideCursor();
        }
        return;
    }
    qWarning().noquote() << text;
    if (formEspera_) {
        formEspera_->PosarText(text);
    } else {
        // Over the main window, which lasts as long as the wait.
        formEspera_ = new TFormEspera(text, finestra_);
        if (!cursorEspera_) {
            // The arrow with the hourglass: busy, and the button still answers.
            cursorEspera_ = true;
            QApplication::setOverrideCursor(Qt::BusyCursor);
        }
        formEspera_->show();
    }
    // Painted at once, before the next try.
    QCoreApplication::processEvents();
}

bool TInterficiePrograma::continuarEspera(int milisegons) {
    QEventLoop bucle;
    QTimer::singleShot(std::max(0, milisegons), &bucle, &QEventLoop::quit);
    bucle.exec();
    return !(formEspera_ && formEspera_->aturada());
}

void TInterficiePrograma::progres(const QString& text, int posicio) {
    if (progres_) progres_(text, posicio);
}
