/*
 * Loads pictures from the Qt resources by name and hands them to the kit's buttons and images, and
 * turns GIF data into a JPEG picture. Both resource loaders register the resources before their
 * first lookup; the GIF path works in memory and needs no registration.
 */
#include "controls/Recursos.h"

#include "controls/Botons.h"
#include "controls/Edicions.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

// The resources live in a static library: they are registered on first use.
static bool registrarRecursos() {
    // Without this explicit call the linker may drop the resource object from a static library,
    // and no path would be found.
    Q_INIT_RESOURCE(Recursos);
    return true;
}

static void iniciarRecursos() {
    // A function-local static is initialised once, so later calls cost only a check.
    static const bool fet = registrarRecursos();
    (void)fet;
}

QPixmap CarregarBitmapRecurs(const QString& nom) {
    iniciarRecursos();
    if (nom.isEmpty()) return {};
    const QString cami = QStringLiteral(":/morv/bmp/") + nom;
    if (!QFile::exists(cami)) return {};
    return QPixmap(cami);
}

void PosarGlyphBoto(QWidget* boto, const QString& nomRecurs) {
    // The exact class decides the cast, so each static_cast matches its object.
    switch (TipusExacte(boto)) {
    case TipusControl::BotoBit:
        static_cast<TBitBtn*>(boto)->setGlyph(CarregarBitmapRecurs(nomRecurs));
        break;
    case TipusControl::BotoSpeed:
        static_cast<TSpeedButton*>(boto)->setGlyph(CarregarBitmapRecurs(nomRecurs));
        break;
    case TipusControl::EditBoto:
        static_cast<TAdvEditBtn*>(boto)->setGlyph(CarregarBitmapRecurs(nomRecurs));
        break;
    case TipusControl::BotoGlow:
        static_cast<TAdvGlowButton*>(boto)->setPicture(CarregarBitmapRecurs(nomRecurs));
        break;
    default:
        break;
    }
}

void CarregarJpgRecurs(TImage* imatge, const QString& nomRecurs) {
    iniciarRecursos();
    if (!imatge || nomRecurs.isEmpty()) return;
    const QString cami = QStringLiteral(":/morv/jpg/") + nomRecurs;
    if (!QFile::exists(cami)) return;
    QPixmap p;
    // Loaded into a local pixmap first: a failed decode leaves the shown picture as it was.
    if (p.load(cami, "JPG")) imatge->setImatge(p);
}

bool CarregarGifAImatge(const QByteArray& dades, TImage* imatge) {
    if (!imatge) return false;
    QBuffer entrada;
    // QBuffer takes new data only while closed, so this precedes open.
    entrada.setData(dades);
    entrada.open(QIODevice::ReadOnly);
    QImageReader lector(&entrada, "GIF");
    const QImage gif = lector.read();
    if (gif.isNull()) return false;
    QByteArray jpeg;
    QBuffer sortida(&jpeg);
    sortida.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, hence the conversion to RGB32 before saving at quality 90.
    if (!gif.convertToFormat(QImage::Format_RGB32).save(&sortida, "JPG", 90)) return false;
    QPixmap p;
    if (!p.loadFromData(jpeg, "JPG")) return false;
    imatge->setImatge(p);
    return true;
}
