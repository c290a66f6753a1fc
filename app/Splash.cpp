/*
 * Builds a modal dialog with an HTML page above a coloured panel of labels, links and buttons. The
 * constructor does nearly all the work: it picks the page from the language code, reads the
 * built-in texts and connects the signals. MostrarSplash then reveals the second button and runs
 * the dialog until it closes. Links are not followed inside the window; they are handed to the
 * desktop's own programs.
 */
#include "app/Splash.h"

#include "data/Literals.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The pages are raw literals with accented letters, turned into text by fromUtf8 in the
// constructor, so this source must stay in UTF-8.
const char* const kPaginaEs = R"(<html><body style="font-family: sans-serif; color: #1b2a3a;">
<h1 style="color:#0982c9;">Morvalitren</h1>
<h3>Gestión de turnos para su organización</h3>
<p>Morvalitren le ayuda a confeccionar y mantener el cuadrante de su personal:
agentes por días, turnos y clases de turno, calendarios, rotaciones y su asignación
a agentes y grupos.</p>
<ul>
<li>Cuadrante de agentes por días con colores de turno, totales y resúmenes.</li>
<li>Rotaciones y calendarios que se aplican solos a cada agente.</li>
<li>Fichas de todos los registros, con sus vínculos y listas de valores.</li>
<li>Base de datos SQLite integrada, o su servidor MySQL/MariaDB, SQL Server, Oracle o Access.</li>
</ul>
<p>Para empezar, abra el cuadrante desde el menú principal.</p>
</body></html>)";

const char* const kPaginaEn = R"(<html><body style="font-family: sans-serif; color: #1b2a3a;">
<h1 style="color:#0982c9;">Morvalitren</h1>
<h3>Shift management for your organisation</h3>
<p>Morvalitren helps you draw up and keep your staff roster: agents by days,
shifts and shift classes, calendars, rotations and their assignment to agents
and groups.</p>
<ul>
<li>Roster of agents by days with shift colours, totals and summaries.</li>
<li>Rotations and calendars that apply themselves to every agent.</li>
<li>Record cards for every record, with their links and value lists.</li>
<li>Embedded SQLite database, or your MySQL/MariaDB, SQL Server, Oracle or Access server.</li>
</ul>
<p>To begin, open the roster from the main menu.</p>
</body></html>)";

// The program's picture: a drawn emblem in the window's colours.
QPixmap Emblema(int alcada) {
    QPixmap p(alcada, alcada);
    // A new pixmap has undefined contents; without this fill, stray pixels could show around the
    // rounded corners.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, alcada, alcada);
    grad.setColorAt(0, QColor(0xff, 0x99, 0x00));
    grad.setColorAt(1, QColor(0xc9, 0x5a, 0x00));
    g.setBrush(grad);
    g.setPen(Qt::NoPen);
    // All sizes follow from alcada: at 72 the square is 64 wide with a 4-pixel edge, its corner
    // radius is 12 and the letter is 36 pixels high.
    g.drawRoundedRect(QRectF(4, 4, alcada - 8, alcada - 8), alcada / 6.0, alcada / 6.0);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(alcada / 2);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("M"));
    return p;
}

}  // namespace

TSplash::TSplash(int idioma, const QString& versioBD, QWidget* parent) : QDialog(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("Splash"));
    // The texts are read once, while the window is being built, so a window already open does not
    // follow a later change of language.
    setWindowTitle(TextLiteralNucli(1000) + TextLiteralNucli(4034));
    setModal(true);
    resize(794, 727);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        // Shrinks the window to the free area of a small screen: with 1280 by 680 available it
        // becomes 794 by 680. This has to come before the move, because rect() must already have
        // the final size for the centring.
        resize(size().boundedTo(s->availableGeometry().size()));
        move(s->availableGeometry().center() - rect().center());
    }
    const QString fons = QStringLiteral("#0982c9");  // colour 13206025 (0x00BBGGRR)
    // The rules find their widgets by object name, so renaming one with setObjectName below also
    // means changing its rule here. The single %1 takes the background colour.
    setStyleSheet(QStringLiteral("#Splash, #AdvPanel1 { background: %1; }"
                                 "#EtiqApl { color: white; font-weight: bold; font-size: 20pt; }"
                                 "#EtiqDesc { color: white; font-weight: bold; }"
                                 "#EtiqVersio, #EtiqAvis { color: white; }"
                                 "#EtiqWeb, #EtiqEMail { color: white; }")
                      .arg(fons));

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    auto* web = new QTextBrowser(this);
    web->setObjectName(QStringLiteral("WebBrowser1"));
    // With open links on, QTextBrowser would try to load the target in place of the page. Switched
    // off, it still emits anchorClicked, and the handler passes the address to the desktop.
    web->setOpenLinks(false);
    connect(web, &QTextBrowser::anchorClicked, this, [](const QUrl& u) { QDesktopServices::openUrl(u); });
    // Codes 1 and 2 take the Spanish page and any other code the English one. The choice is kept
    // in pagina_, so that pagina() can tell which page is shown.
    pagina_ = idioma == 1 || idioma == 2 ? QStringLiteral("es") : QStringLiteral("en");
    web->setHtml(QString::fromUtf8(pagina_ == QLatin1String("es") ? kPaginaEs : kPaginaEn));
    auto* imatge = new QLabel(web->viewport());
    imatge->setObjectName(QStringLiteral("Image1"));
    imatge->setPixmap(Emblema(194));
    imatge->setGeometry(32, 24, 194, 194);
    imatge->hide();  // the page carries the text; the emblem stands in the bottom panel
    // Stretch 1 gives the page the spare height; the panel, added later with no stretch, keeps to
    // its own height of at least 103.
    capa->addWidget(web, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("AdvPanel1"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setMinimumHeight(103);
    auto* fila = new QHBoxLayout(panel);
    auto* emblema = new QLabel(panel);
    emblema->setPixmap(Emblema(72));
    fila->addWidget(emblema);

    auto* esquerra = new QVBoxLayout;
    auto* apl = new QLabel(TextLiteralNucli(1000), panel);
    apl->setObjectName(QStringLiteral("EtiqApl"));
    auto* desc = new QLabel(TextLiteralNucli(4034), panel);
    desc->setObjectName(QStringLiteral("EtiqDesc"));
    // Makes a label that acts as a link. The "#" target is never opened: it just makes the label
    // emit linkActivated, and obrir does the opening. A plain function pointer is enough because
    // both click methods are static. The text is escaped, so "&" or "<" in it shows as written.
    const auto enllac = [panel](const char* nom, const QString& text, void (*obrir)()) {
        auto* l = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:white\">%1</a>").arg(text.toHtmlEscaped()),
                             panel);
        l->setObjectName(QString::fromLatin1(nom));
        l->setCursor(Qt::PointingHandCursor);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // With the label as context object, the connection ends when the label is destroyed.
        QObject::connect(l, &QLabel::linkActivated, l, [obrir] { obrir(); });
        return l;
    };
    esquerra->addWidget(apl);
    esquerra->addWidget(desc);
    auto* enllacos = new QHBoxLayout;
    enllacos->addWidget(enllac("EtiqWeb", AdrecesProducte::Web, &TSplash::EtiqWebClick));
    enllacos->addWidget(enllac("EtiqEMail", AdrecesProducte::Correu, &TSplash::EtiqEMailClick));
    enllacos->addStretch();
    esquerra->addLayout(enllacos);
    fila->addLayout(esquerra, 1);

    auto* dreta = new QVBoxLayout;
    QString versio = TextLiteralNucli(2002);
    // A database version of "12" adds " (BD:12)" to the program's version; an empty one adds
    // nothing, so no empty brackets appear.
    if (!versioBD.isEmpty()) versio += QStringLiteral(" (BD:") + versioBD + u')';
    auto* etiqVersio = new QLabel(versio, panel);
    etiqVersio->setObjectName(QStringLiteral("EtiqVersio"));
    etiqVersio->setAlignment(Qt::AlignRight);
    auto* avis = new QLabel(TextLiteralNucli(2001), panel);
    avis->setObjectName(QStringLiteral("EtiqAvis"));
    avis->setAlignment(Qt::AlignRight);
    // "Continuar" in the user's language (the built-in literal 2007).
    auto* entrar = new QPushButton(TextLiteralNucli(2007), panel);
    entrar->setObjectName(QStringLiteral("BotoEntrar"));
    // As the default button, this one answers the Enter key; together with the focus set at the
    // end, the window can be closed from the keyboard straight away.
    entrar->setDefault(true);
    botoTancar_ = new QPushButton(TextLiteralNucli(2007), panel);
    botoTancar_->setObjectName(QStringLiteral("BotoTancar"));
    botoTancar_->setFlat(true);
    botoTancar_->setToolTip(TextLiteralNucli(2003));
    // Hidden until ActualitzarBotons is called. Both buttons lead to accept, so it makes no
    // difference to the caller which one is pressed.
    botoTancar_->hide();
    connect(entrar, &QPushButton::clicked, this, &QDialog::accept);
    connect(botoTancar_, &QPushButton::clicked, this, &QDialog::accept);
    dreta->addWidget(etiqVersio);
    dreta->addWidget(avis);
    auto* botons = new QHBoxLayout;
    botons->addStretch();
    botons->addWidget(botoTancar_);
    botons->addWidget(entrar);
    dreta->addLayout(botons);
    fila->addLayout(dreta);
    capa->addWidget(panel);
    entrar->setFocus();
}

void TSplash::ActualitzarBotons() { botoTancar_->show(); }

void TSplash::EtiqWebClick() { QDesktopServices::openUrl(QUrl(AdrecesProducte::Web)); }

void TSplash::EtiqEMailClick() { QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + AdrecesProducte::Correu)); }

// The dialog lives on the stack, so it is destroyed on return. exec blocks the caller but runs its
// own event loop, so timers and queued signals of this thread are still served. Its result is
// dropped, as accepting and closing the frame mean the same here.
void MostrarSplash(int idioma, const QString& versioBD, QWidget* parent) {
    TSplash splash(idioma, versioBD, parent);
    splash.ActualitzarBotons();
    splash.exec();
}
