/*
 * Builds a small dialog with a rich-text label and two buttons that close it as accepted or
 * rejected. Mostrar writes a header and one link per person into the label; the link target is the
 * bare id, which the link handler turns back into a number for obrirPersona.
 */
#include "pages/DialegDuplicats.h"

#include "data/Literals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int LitTitol = 90249, LitContinuar = 28143, LitCancelar = 28147;
}  // namespace

TDialegDuplicats::TDialegDuplicats(QWidget* pare) : QDialog(pare) {
    setWindowTitle(TextLiteral(LitTitol));
    resize(300, 180);
    auto* l = new QVBoxLayout(this);
    Text = new QLabel(this);
    Text->setObjectName(QStringLiteral("TextDuplicats"));
    Text->setTextFormat(Qt::RichText);
    Text->setWordWrap(true);
    Text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label must not open targets itself, as they are plain ids and no addresses; the click
    // arrives through linkActivated instead.
    Text->setOpenExternalLinks(false);
    l->addWidget(Text, 1);
    auto* botons = new QHBoxLayout;
    botons->addStretch();
    BotoContinuar = new QPushButton(TextLiteral(LitContinuar), this);
    BotoCancelar = new QPushButton(TextLiteral(LitCancelar), this);
    botons->addWidget(BotoContinuar);
    botons->addWidget(BotoCancelar);
    botons->addStretch();
    l->addLayout(botons);
    connect(BotoContinuar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotoCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Text, &QLabel::linkActivated, this, [this](const QString& enllac) {
        bool ok = false;
        const int id = enllac.toInt(&ok);
        // A target that is no positive whole number, or an unset callback, makes the click do
        // nothing; the dialog stays open either way.
        if (ok && id > 0 && obrirPersona) obrirPersona(id);
    });
}

QString TDialegDuplicats::Enllacos(const QList<QPair<int, QString>>& persones) {
    QStringList parts;
    for (const auto& [id, nom] : persones)
        parts << QStringLiteral("<a href=\"%1\">%2</a>").arg(id).arg(nom.toHtmlEscaped());
    return parts.join(QStringLiteral(", "));
}

void TDialegDuplicats::Mostrar(const QString& capcalera, const QList<QPair<int, QString>>& persones) {
    // The header goes in unescaped, so text typed by a user must be escaped by the caller. Earlier
    // content is replaced.
    Text->setText(capcalera + Enllacos(persones));
}
