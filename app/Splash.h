#pragma once
// The welcome window: the product's demonstration page (shipped with the
// program: Spanish for Catalan and Spanish, English for the other
// languages), the program's name, description and version (with the
// database's), the notice with the year, and links to the product's web site
// and contact address. Shown modally at start-up while the loader runs, and
// as the about box; its "Continuar" buttons and its frame close it alike.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTextBrowser;

// The product's addresses (placeholders until the product has its own).
namespace AdrecesProducte {
inline const QString Web = QStringLiteral("https://www.example.org/morvalitren");
inline const QString Correu = QStringLiteral("morvalitren@example.org");
// The web site for the other languages, the video channel and tutorial, the
// online manual, the phone companion (Catalan and Spanish, the others) and
// the presence-control page.
inline const QString WebAltres = QStringLiteral("https://www.example.org/morvalitren/en");
inline const QString Videos = QStringLiteral("https://www.example.org/morvalitren/videos");
inline const QString Tutorial = QStringLiteral("https://www.example.org/morvalitren/tutorial");
inline const QString Manual = QStringLiteral("https://www.example.org/morvalitren/manual");
inline const QString Smartphone = QStringLiteral("https://www.example.org/drossavel");
inline const QString SmartphoneAltres = QStringLiteral("https://www.example.org/drossavel/en");
inline const QString ControlPresencial = QStringLiteral("https://www.example.org/morvalitren/presencia");
}  // namespace AdrecesProducte

class TSplash : public QDialog {
    Q_OBJECT
public:
    // versioBD: the database's version ("" when it holds none).
    TSplash(int idioma, const QString& versioBD, QWidget* parent = nullptr);

    // Shows BotoTancar (designed hidden).
    void ActualitzarBotons();
    // The demonstration page shown: "es" or "en".
    const QString& pagina() const { return pagina_; }

    // Opens the web site, and a new mail to the contact address.
    static void EtiqWebClick();
    static void EtiqEMailClick();

private:
    QString pagina_;
    QPushButton* botoTancar_;
};

// Creates the welcome window, shows it modally until it is closed, frees it.
void MostrarSplash(int idioma, const QString& versioBD, QWidget* parent = nullptr);
