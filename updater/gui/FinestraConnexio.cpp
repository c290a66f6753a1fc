/*
 * Builds the connection dialog by hand as a column of fixed-height panels and moves values between
 * its fields and the caller's list. OmplirCamps stores a pointer to that list and fills the fields
 * from it; BotoAcceptarClick writes them back through the same pointer, while cancelling leaves
 * the list as it was. ComboTipSelect is the one place that lays the dialog out, folding the panels
 * the selected kind does not use. The language also comes from the list, so CarregarTextos has to
 * run again after OmplirCamps, and a message has to be set before it.
 */
#include "updater/gui/FinestraConnexio.h"

#include "updater/LiniaOrdres.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrelix {

namespace {

constexpr int kAmplada = 370;
constexpr int kPanell = 48;
// Height of a folded panel. ComboTipSelect also compares against it to tell whether the message
// panel is open, so an open panel must be taller than this.
constexpr int kPlegat = 1;

// The TIPBD letter of each kind item (item n is letter n-1).
const char kLletres[] = {'A', 'M', 'Z', 'O', 'S', 'L'};

// The row is the language (0 Catalan, 1 Spanish, 2 French) and the column is the text number minus
// one, so Text(9) comes from column 8. A new text needs an entry in all three rows and a higher
// bound in the CarregarTextos loop.
const char* const kTextos[3][15] = {
    {"Connexió a la base de dades", "Nom/IP Servidor", "Port", "Codi usuari", "Base de dades",
     "Clau", "Ubicació base dades", "Tipus de base de dades", "Acceptar", "Cancel·lar",
     "Arxius access", "Tots", "Versió actual", "Versió nova", "Arxius crv SQLite"},
    {"Conexión a la base de datos", "Nombre/IP Servidor", "Puerto", "Código usuario",
     "Base de datos", "Contraseña", "Ubicación base de datos", "Tipo de base de datos", "Aceptar",
     "Cancelar", "Archivos access", "Todos", "Versión actual", "Versión nueva",
     "Archivos crv SQLite"},
    {"Connexion à la base de données", "Nom/IP serveur", "Port", "Code utilisateur",
     "Base de données", "Mot de passe", "Emplacement base de données", "Type de base de données",
     "Accepter", "Annuler", "Fichiers access", "Tous", "Version actuelle", "Nouvelle version",
     "Fichiers crv SQLite"},
};

QLabel* Etiqueta(QWidget* pare, const char* nom, int x, int y) {
    auto* e = new QLabel(pare);
    e->setObjectName(QLatin1String(nom));
    e->setGeometry(x, y, 160, 16);
    return e;
}

QLineEdit* Edicio(QWidget* pare, const char* nom, int x, int y, int amplada) {
    auto* e = new QLineEdit(pare);
    e->setObjectName(QLatin1String(nom));
    e->setGeometry(x, y, amplada, 22);
    return e;
}

QPushButton* Boto(QWidget* pare, const char* nom, int x, int y, int amplada) {
    auto* b = new QPushButton(pare);
    b->setObjectName(QLatin1String(nom));
    b->setGeometry(x, y, amplada, 27);
    return b;
}

// Folder part with its trailing '/', and file name part, of a path.
QString CarpetaDe(const QString& cami) {
    // "/dades/emp.mdb" gives "/dades/"; a bare "emp.mdb" gives an empty string, which
    // BotoCamiClick takes as having no folder.
    const qsizetype p = cami.lastIndexOf(QLatin1Char('/'));
    return p < 0 ? QString() : cami.left(p + 1);
}
// Without a slash lastIndexOf returns -1, so mid starts at 0 and the whole string is the name.
QString NomDe(const QString& cami) { return cami.mid(cami.lastIndexOf(QLatin1Char('/')) + 1); }

}  // namespace

TFinestraConnexio::TFinestraConnexio(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FinestraConnexio"));
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    PanelTip = Panell("PanelTip", 57);
    EtiqTip = Etiqueta(PanelTip, "EtiqTip", 8, 8);
    ComboTip = new QComboBox(PanelTip);
    ComboTip->setObjectName(QStringLiteral("ComboTip"));
    ComboTip->setGeometry(8, 26, 300, 24);  // wide enough for "MySQL/MariaDB - controlador nativo"
    // Labelled in CarregarTextos: the MySQL/MariaDB items name their driver.
    for (int i = 0; i < 6; ++i) ComboTip->addItem(QString(), i + 1);
    // Qt selects the first item added to an empty combo box; this undoes it so that the dialog
    // starts with no kind chosen.
    ComboTip->setCurrentIndex(-1);
    ComboTip->installEventFilter(this);
    // The activated signal comes from the user's choice and not from setCurrentIndex, which is why
    // SeleccionarTipus calls ComboTipSelect itself.
    connect(ComboTip, &QComboBox::activated, this, [this] { ComboTipSelect(); });

    PanelServ = Panell("PanelServ", kPanell);
    EtiqServ = Etiqueta(PanelServ, "EtiqServ", 8, 4);
    EditServ = Edicio(PanelServ, "EditServ", 8, 20, 250);
    EtiqPort = Etiqueta(PanelServ, "EtiqPort", 272, 4);
    EditPort = Edicio(PanelServ, "EditPort", 272, 20, 90);

    PanelCami = Panell("PanelCami", kPanell);
    EtiqCami = Etiqueta(PanelCami, "EtiqCami", 8, 4);
    ComboCami = new QComboBox(PanelCami);
    ComboCami->setObjectName(QStringLiteral("ComboCami"));
    ComboCami->setEditable(true);
    ComboCami->setGeometry(8, 20, 318, 22);
    BotoCami = Boto(PanelCami, "BotoCami", 332, 18, 30);
    BotoCami->setText(QStringLiteral("..."));
    // Buttons in a QDialog are auto-default, so with focus here Enter would open the file dialog
    // instead of accepting.
    BotoCami->setAutoDefault(false);
    connect(BotoCami, &QPushButton::clicked, this, [this] { BotoCamiClick(); });

    PanelBase = Panell("PanelBase", kPanell);
    EtiqBase = Etiqueta(PanelBase, "EtiqBase", 8, 4);
    EditBase = Edicio(PanelBase, "EditBase", 8, 20, 170);
    EtiqVers = Etiqueta(PanelBase, "EtiqVers", 186, 4);
    EditVers = Edicio(PanelBase, "EditVers", 186, 20, 84);
    EtiqVersN = Etiqueta(PanelBase, "EtiqVersN", 278, 4);
    EditVersN = Edicio(PanelBase, "EditVersN", 278, 20, 84);

    PanelClau = Panell("PanelClau", kPanell);
    EtiqUsr = Etiqueta(PanelClau, "EtiqUsr", 8, 4);
    EditUsr = Edicio(PanelClau, "EditUsr", 8, 20, 170);
    EtiqClau = Etiqueta(PanelClau, "EtiqClau", 186, 4);
    EditClau = Edicio(PanelClau, "EditClau", 186, 20, 176);
    EditClau->setEchoMode(QLineEdit::Password);

    PanelMis = Panell("PanelMis", kPlegat);
    auto* marc = new QVBoxLayout(PanelMis);
    marc->setContentsMargins(8, 8, 8, 8);
    MemoMis = new QPlainTextEdit(PanelMis);
    MemoMis->setObjectName(QStringLiteral("MemoMis"));
    MemoMis->setReadOnly(true);
    MemoMis->setMinimumHeight(0);
    MemoMis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    marc->addWidget(MemoMis);

    PanelBotons = Panell("PanelBotons", 52);
    BotoAcceptar = Boto(PanelBotons, "BotoAcceptar", kAmplada - 190, 12, 86);
    BotoAcceptar->setDefault(true);
    connect(BotoAcceptar, &QPushButton::clicked, this, [this] { BotoAcceptarClick(); });
    BotoCancelar = Boto(PanelBotons, "BotoCancelar", kAmplada - 96, 12, 86);
    BotoCancelar->setAutoDefault(false);
    connect(BotoCancelar, &QPushButton::clicked, this, &QDialog::reject);

    for (QFrame* p : {PanelTip, PanelServ, PanelCami, PanelBase, PanelClau, PanelMis, PanelBotons})
        columna->addWidget(p);

    triarFitxer = [this](const QString& carpeta, const QString& nom, const QString& filtre) {
        return QFileDialog::getOpenFileName(this, QString(), QDir(carpeta).filePath(nom), filtre);
    };
    // No list is attached yet, so these first captions are Spanish. The layout pass after it folds
    // the dialog down to the kind selector and the buttons.
    CarregarTextos();
    ComboTipSelect();
}

QFrame* TFinestraConnexio::Panell(const char* nom, int alcada) {
    auto* p = new QFrame(this);
    p->setObjectName(QLatin1String(nom));
    p->setFixedSize(kAmplada, alcada);
    return p;
}

// Opens the message panel but does not resize the dialog or show the text widget; that happens in
// the next ComboTipSelect, which OmplirCamps triggers.
void TFinestraConnexio::PosarMissatge(const QString& missatge) {
    if (missatge.isEmpty()) return;
    MemoMis->setPlainText(missatge);
    PanelMis->setFixedHeight(80);
    // Lets the panel survive one layout pass. Without it, the ComboTipSelect run by OmplirCamps
    // would fold the message away before the user saw it.
    mantenirMissatge_ = true;
}

void TFinestraConnexio::OmplirCamps(QStringList* valors) {
    // The pointer is kept, not a copy, so the list must outlive the dialog's use of it. The
    // pointer itself must not be null, since it is dereferenced on the next line.
    valors_ = valors;
    const QStringList& v = *valors;
    EditServ->setText(ValorLlista(v, QStringLiteral("SERV")));
    EditPort->setText(ValorLlista(v, QStringLiteral("PORT")));
    ComboCami->setEditText(ValorLlista(v, QStringLiteral("CAMI")));
    EditBase->setText(ValorLlista(v, QStringLiteral("BASE")));
    EditUsr->setText(ValorLlista(v, QStringLiteral("CODI")));
    EditClau->setText(ValorLlista(v, QStringLiteral("CLAU")));
    EditVers->setText(ValorLlista(v, QStringLiteral("AVER")));
    EditVersN->setText(ValorLlista(v, QStringLiteral("NVER")));
    const QString tipbd = ValorLlista(v, QStringLiteral("TIPBD"));
    // Stays 0 when TIPBD is empty or not one of the letters, which leaves no kind selected. "S" is
    // at index 4 and gives item 5, SQL Server.
    int numero = 0;
    for (int i = 0; i < 6; ++i)
        if (tipbd == QLatin1Char(kLletres[i])) numero = i + 1;
    SeleccionarTipus(numero);
}

void TFinestraConnexio::CarregarTextos() {
    const QString idi = valors_ ? ValorLlista(*valors_, QStringLiteral("IDI")) : QString();
    // A missing list or an unknown IDI falls to 1, Spanish. The same index picks the row of
    // kTextos and the name of the native driver below.
    const int idioma = idi == QLatin1String("CAT") ? 0 : idi == QLatin1String("FRA") ? 2 : 1;
    textos_.clear();
    for (int n = 1; n <= 15; ++n) textos_.insert(n, QString::fromUtf8(kTextos[idioma][n - 1]));
    setWindowTitle(Text(1));
    EtiqServ->setText(Text(2));
    EtiqPort->setText(Text(3));
    EtiqUsr->setText(Text(4));
    EtiqBase->setText(Text(5));
    EtiqClau->setText(Text(6));
    EtiqCami->setText(Text(7));
    EtiqTip->setText(Text(8));
    BotoAcceptar->setText(Text(9));
    BotoCancelar->setText(Text(10));
    EtiqVers->setText(Text(13));
    EtiqVersN->setText(Text(14));
    static const char* const natiu[] = {"controlador natiu", "controlador nativo", "pilote natif"};
    const QString tipus[] = {QStringLiteral("Access"), QStringLiteral("MySQL/MariaDB - ODBC"),
                             QStringLiteral("MySQL/MariaDB - ") + QString::fromUtf8(natiu[idioma]),
                             QStringLiteral("Oracle"), QStringLiteral("SQL Server"), QStringLiteral("SQLite")};
    // Changing the item texts in place keeps the selection and the item numbers stored as data, so
    // the language can be reloaded after a kind has been selected.
    for (int i = 0; i < 6 && i < ComboTip->count(); ++i) ComboTip->setItemText(i, tipus[i]);
}

QString TFinestraConnexio::Text(int n) const { return textos_.value(n); }

// Reads the number stored with the item, not its position or caption. The 0 for no selection
// matches the default branch in ComboTipSelect.
int TFinestraConnexio::ObtTipusSel() const {
    return ComboTip->currentIndex() < 0 ? 0 : ComboTip->currentData().toInt();
}

void TFinestraConnexio::SeleccionarTipus(int numero) {
    // Items are numbered from 1 but indexed from 0: 6 selects index 5, while 0 or 7 clears the
    // selection.
    ComboTip->setCurrentIndex(numero >= 1 && numero <= 6 ? numero - 1 : -1);
    ComboTipSelect();
}

// Starts by undoing what the previous kind folded or hid, then applies the new kind, so the result
// does not depend on the order in which kinds were chosen. The contents of folded fields are kept.
void TFinestraConnexio::ComboTipSelect() {
    for (QFrame* p : {PanelServ, PanelCami, PanelBase, PanelClau}) p->setFixedHeight(kPanell);
    if (mantenirMissatge_)
        mantenirMissatge_ = false;  // the message stays until the kind is changed
    else
        PanelMis->setFixedHeight(kPlegat);
    BotoAcceptar->setEnabled(true);
    // Access hides the user and SQL Server hides the port inside panels that stay open. Without
    // this step, switching from Access to MySQL would leave the user field missing.
    for (QWidget* w : {static_cast<QWidget*>(EtiqPort), static_cast<QWidget*>(EditPort),
                       static_cast<QWidget*>(EtiqUsr), static_cast<QWidget*>(EditUsr)})
        w->setVisible(true);

    auto plegar = [](std::initializer_list<QFrame*> panells) {
        for (QFrame* p : panells) p->setFixedHeight(kPlegat);
    };
    switch (ObtTipusSel()) {
    case 1:
        // Access needs the file path and a password; the user field shares the password's panel,
        // so it is hidden individually.
        plegar({PanelServ, PanelBase});
        EtiqUsr->setVisible(false);
        EditUsr->setVisible(false);
        break;
    case 2:
    case 3: plegar({PanelCami}); break;
    // Oracle keeps the database panel and the user and password panel, with no server or port.
    case 4: plegar({PanelServ, PanelCami}); break;
    case 5:
        plegar({PanelCami});
        EtiqPort->setVisible(false);
        EditPort->setVisible(false);
        break;
    // SQLite needs the file path alone.
    case 6: plegar({PanelServ, PanelBase, PanelClau}); break;
    default:
        plegar({PanelServ, PanelCami, PanelBase, PanelClau});
        // With no kind there is nothing to connect to, so the button stays off until
        // ComboTipSelect runs with a kind selected.
        BotoAcceptar->setEnabled(false);
        break;
    }
    MemoMis->setVisible(PanelMis->height() > kPlegat);
    // The panels have fixed heights, so their maximum heights add up to the dialog's height
    // without waiting for the layout. For SQL Server without a message that is 57 + 48 + 1 + 48 +
    // 48 + 52 + 1 = 255; an open message panel makes it 334.
    int alcada = 0;
    for (QFrame* p : {PanelTip, PanelServ, PanelCami, PanelBase, PanelClau, PanelBotons, PanelMis})
        alcada += p->maximumHeight();
    setFixedSize(kAmplada, alcada);
}

bool TFinestraConnexio::eventFilter(QObject* objecte, QEvent* event) {
    // Delete on the kind selector clears the choice, which the list itself has no item for.
    // Returning true keeps the key from reaching the combo box.
    if (objecte == ComboTip && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        SeleccionarTipus(0);
        return true;
    }
    return QDialog::eventFilter(objecte, event);
}

void TFinestraConnexio::BotoCamiClick() {
    const QString actual = ComboCami->currentText();
    const QString carpeta = CarpetaDe(actual);
    // The browser opens in the folder already typed if it exists, otherwise in the program's own
    // folder.
    const QString inicial = !carpeta.isEmpty() && QFileInfo(carpeta).isDir()
                                ? carpeta
                                : QCoreApplication::applicationDirPath();
    const QString filtre = ObtTipusSel() == 6
                               ? Text(15) + QStringLiteral(" (*.crv);;") + Text(12) + QStringLiteral(" (*)")
                               : Text(11) + QStringLiteral(" (*.mdb);;") + Text(12) + QStringLiteral(" (*)");
    const QString triat = triarFitxer(inicial, NomDe(actual), filtre);
    // An empty result means the user cancelled, and the typed path is then left alone.
    if (!triat.isEmpty()) ComboCami->setEditText(QFileInfo(triat).absoluteFilePath());
}

void TFinestraConnexio::BotoAcceptarClick() {
    const int tipus = ObtTipusSel();
    const QString cami = ComboCami->currentText();
    // For the two file kinds the database panel is folded, so the database name is taken from the
    // path instead.
    if (tipus == 1 || tipus == 6) {
        QString base = NomDe(cami);
        if (tipus == 1) {
            // The size test handles names without an extension, where only the dot is left. For
            // Access "emp.mdb" becomes "emp"; SQLite skips this and keeps "emp.crv".
            const QString extensio = QLatin1Char('.') + QFileInfo(base).suffix();
            if (extensio.size() > 1) base = base.left(base.indexOf(extensio));
        }
        // Must come before the list is written, because BASE is read back from this field.
        EditBase->setText(base);
    }
    if (valors_) {
        QStringList& v = *valors_;
        PosarValorLlista(v, QStringLiteral("CODI"), EditUsr->text());
        PosarValorLlista(v, QStringLiteral("CLAU"), EditClau->text());
        PosarValorLlista(v, QStringLiteral("BASE"), EditBase->text());
        // CAMI gets the folder part alone, with its trailing slash: for the file kinds the name
        // has already gone into BASE.
        PosarValorLlista(v, QStringLiteral("CAMI"), CarpetaDe(cami));
        PosarValorLlista(v, QStringLiteral("SERV"), EditServ->text());
        PosarValorLlista(v, QStringLiteral("PORT"), EditPort->text());
        PosarValorLlista(v, QStringLiteral("AVER"), EditVers->text());
        PosarValorLlista(v, QStringLiteral("NVER"), EditVersN->text());
        PosarValorLlista(v, QStringLiteral("TIPBD"),
                         tipus == 0 ? QString() : QString(QLatin1Char(kLletres[tipus - 1])));
    }
    accept();
}

}  // namespace ombrelix
