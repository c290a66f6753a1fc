// Date pickers, texts, colours, item objects, pictures and page elements.
#include "BaseControls.h"

#include "common/Cadenes.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/ObjectesControl.h"
#include "controls/Recursos.h"
#include "controls/RutinesControl.h"
#include "data/ComboElem.h"
#include "data/DefElement.h"
#include "data/RellotgeServidor.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <cmath>

namespace {

// Both directions are tried on the same two pickers, so each block must also overwrite what the
// one before left. In the flags, 1 stands for the date and 2 for the time.
TEST(Selectors, Flags0I3TornenIgual) {
    TDateTimePicker d;
    TDateTimePicker h(TSelectorDataHora::Tipus::Hora);
    // Only the whole part, the day, is compared below, so the moments that pass before the
    // controls are filled do not matter within one day.
    const TDateTime ara = DataHoraActual();
    // Flags 0: both blank, holding the current date and time.
    MostrarDataHoraControls(0, &d, &h, 45000.5);
    EXPECT_TRUE(d.enBlanc() && h.enBlanc());
    EXPECT_EQ(d.valor(), std::trunc(ara));
    // Neither -1 is an expected result, so the checks fail if the call leaves either output
    // unwritten.
    TDateTime v = -1;
    int flags = -1;
    DataHoraControls(v, flags, &d, &h);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(v, std::trunc(ara));  // the date, no time
    // Flags 3: the same value (to the minute) and flags back.
    const TDateTime valor = 45000 + (14 * 60 + 35) / 1440.0;
    // 14:35 is 875 of the day's 1440 minutes, so the value is about 45000.6076.
    MostrarDataHoraControls(3, &d, &h, valor);
    EXPECT_FALSE(d.enBlanc() || h.enBlanc());
    EXPECT_EQ(h.format(), "HH:mm");
    EXPECT_EQ(h.displayFormat(), "HH:mm");
    DataHoraControls(v, flags, &d, &h);
    EXPECT_EQ(flags, 3);
    // The time is shown only to the minute, so the value may come back off by a rounding: half a
    // minute, 1/2880 of a day, is allowed.
    EXPECT_NEAR(v, valor, 1.0 / 1440 / 2);
    // Only a date picker: flag 1 alone; blank pickers still show nothing.
    MostrarDataHoraControls(1, &d, nullptr, valor);
    DataHoraControls(v, flags, &d, nullptr);
    EXPECT_EQ(flags, 1);
    // With no time picker the fraction .6076 is lost and the bare day comes back.
    EXPECT_EQ(v, 45000);
    // Flag 2 alone blanks the date picker although the value holds a date. The text is trimmed
    // because a blank picker may still show spaces.
    MostrarDataHoraControls(2, &d, &h, valor);
    EXPECT_EQ(d.text().trimmed(), "");
    d.resize(120, 24);
    DesarPantalla(&d, "selector_data_en_blanc");
}

TEST(Textos, TextDataTipus) {
    const TDateTime v = 45000.75;  // 15/03/2023 18:00
    const struct {
        int tipus;
        QString esperat;
    } taula[] = {{0, ""}, {1, "15/03/2023"}, {2, "18:00"}, {3, "15/03/2023 18:00"}, {7, ""}};
    // The type is matched as a whole number, not bit by bit: 7 includes both 1 and 2 and still
    // gives an empty text.
    for (const auto& f : taula) EXPECT_EQ(TextDataTipus(f.tipus, v), f.esperat) << f.tipus;
}

TEST(Textos, TextTelefons) {
    const struct {
        QString entrada, esperat;
    } taula[] = {{"1#931112233#600111222", "931112233/600111222"},
                 {"0#931112233", "931112233"},
                 {"0", ""},
                 {"  ", ""},
                 {"0##931112233##", "931112233"},
                 {"#", ""}};
    // What stands before the first # is dropped, and the other parts are joined with a slash,
    // skipping empty ones: "0##931112233##" leaves one number and no stray slash.
    for (const auto& f : taula) EXPECT_EQ(TextTelefons(f.entrada), f.esperat) << f.entrada.toStdString();
}

TEST(Textos, NomCompletSenseLlegir) {
    EXPECT_EQ(NomCompletPersona(0, "", "Puig"), "Puig");
    // The comma appears only when both parts are present.
    EXPECT_EQ(NomCompletPersona(0, "Anna", "Puig"), "Puig, Anna");
    EXPECT_EQ(NomCompletPersona(0, "", ""), "");  // person 0: nothing read
}

TEST(Colors, Aritmetica) {
    using namespace Colors;
    // The amount is applied to each byte by itself and stops at 0 and 255: 0x30 - 64 gives 0, not
    // a borrow from the next byte, and 0xF0 + 64 gives 0xFF. Red sits in the low byte, so clRed
    // darkens to 0xBF.
    const struct {
        TColor color;
        int n;
        bool aclarir;
        TColor esperat;
    } taula[] = {{0x00FFFFFF, 64, false, 0x00BFBFBF}, {0x00403020, 64, false, 0},
                 {0x00F0F0F0, 64, true, 0x00FFFFFF}, {0x00102030, 16, true, 0x00203040},
                 {clRed, 64, false, 0x000000BF}};
    for (const auto& f : taula)
        EXPECT_EQ(f.aclarir ? AclarirColor(f.color, f.n) : EnfosquirColor(f.color, f.n), f.esperat) << f.color;
    // System colours go through the palette first.
    EXPECT_EQ(EnfosquirColor(clBtnFace, 0), deQColor(QApplication::palette().color(QPalette::Button)));
    EXPECT_EQ(aQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(deQColor(QColor(1, 2, 3)), 0x030201);
    TColor c = 0;
    EXPECT_TRUE(ColorPerNom("clMoneyGreen", &c));
    EXPECT_EQ(c, clMoneyGreen);
    EXPECT_FALSE(ColorPerNom("clRosa", &c));
    EXPECT_EQ(NomColor(clInfoBk), "clInfoBk");
}

TEST(Objectes, CheckListIComboIArbre) {
    TCheckListEdit cl;
    for (int i = 1; i <= 3; ++i) cl.afegir(QString("e%1").arg(i), QVariant::fromValue(TComboElem{i, "", "", "T", 0}));
    EXPECT_TRUE(objectesMarcats(&cl).isEmpty());
    // The element asked for has an empty fourth field where the stored one has "T", and it is
    // still found by its id, 3.
    marcarObjectes(&cl, {QVariant::fromValue(TComboElem{3, "", "", "", 0}), QVariant(2)});
    // An element and a plain id are different objects even with the same id.
    ASSERT_EQ(objectesMarcats(&cl).size(), 1);
    EXPECT_EQ(IdObjecte(objectesMarcats(&cl)[0]), 3);
    // An empty list unchecks what was checked before; marking replaces the set and does not add to
    // it.
    marcarObjectes(&cl, {});
    EXPECT_TRUE(objectesMarcats(&cl).isEmpty());

    TComboBox c;
    c.addItems({"a", "b"});
    c.setItemData(0, 10, RolsControl::Objecte);
    c.setItemData(1, 20, RolsControl::Objecte);
    c.setCurrentIndex(-1);
    EXPECT_EQ(ObjecteSeleccionat(&c), 0);
    EXPECT_TRUE(objecteActual(&c).isEmpty());
    SeleccionarObjecte(&c, 20);
    EXPECT_EQ(c.currentIndex(), 1);
    // An id that no item carries clears the selection made just before, whereas the tree combo
    // below falls back to index 0.
    SeleccionarObjecte(&c, 99);
    EXPECT_EQ(c.currentIndex(), -1);

    TAdvTreeComboBox a;
    auto* arrel = a.afegirNode(nullptr, "arrel", 1);
    a.afegirNode(arrel, "fill", 2);
    a.afegirNode(nullptr, "altre", 3);
    // Child nodes count in the index: arrel is 0, fill 1 and altre 2, so object 3 is found at 2.
    ATCBSeleccionarObjecte(&a, 3);
    EXPECT_EQ(a.seleccio(), 2);
    ATCBSeleccionarObjecte(&a, 77);
    EXPECT_EQ(a.seleccio(), 0);  // none carries it: index 0
}

TEST(Recursos, GlyphsIImatges) {
    TBitBtn bit;
    TSpeedButton speed;
    TAdvEditBtn edit;
    TAdvGlowButton glow;
    TButton boto;
    PosarGlyphBoto(&bit, "ESB-16");
    PosarGlyphBoto(&speed, "ACCEPT-16");
    PosarGlyphBoto(&edit, "FLEAVALLACT-10");
    PosarGlyphBoto(&glow, "Fletxa1.bmp");
    PosarGlyphBoto(&boto, "ESB-16");  // not served
    EXPECT_EQ(bit.glyph().size(), QSize(16, 16));
    EXPECT_FALSE(speed.glyph().isNull());
    EXPECT_EQ(edit.glyph().size(), QSize(10, 10));
    EXPECT_FALSE(glow.picture().isNull());
    EXPECT_TRUE(boto.icon().isNull());
    // The button already has a glyph from above, so this shows that an unknown name clears it
    // instead of keeping the old one.
    PosarGlyphBoto(&bit, "NO-EXISTEIX");
    EXPECT_TRUE(bit.glyph().isNull());  // an empty glyph

    TImage img;
    CarregarJpgRecurs(&img, "NO-EXISTEIX");
    EXPECT_TRUE(img.imatge().isNull());
    CarregarJpgRecurs(&img, "APLIC");
    EXPECT_FALSE(img.imatge().isNull());
    img.resize(img.imatge().size());
    DesarPantalla(&img, "imatge_aplic");

    QImage gif(8, 8, QImage::Format_Indexed8);
    gif.setColorCount(2);
    gif.setColor(0, qRgb(255, 0, 0));
    gif.setColor(1, qRgb(0, 0, 255));
    gif.fill(1);
    QByteArray dades;
    QBuffer b(&dades);
    b.open(QIODevice::WriteOnly);
    // Qt writes no GIF: a data block that is no GIF leaves the image alone.
    TImage img2;
    EXPECT_FALSE(CarregarGifAImatge("no es un gif", &img2));
    EXPECT_TRUE(img2.imatge().isNull());
    // A minimal GIF (1x1, one colour).
    const unsigned char minim[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
    EXPECT_TRUE(CarregarGifAImatge(QByteArray(reinterpret_cast<const char*>(minim), sizeof minim), &img2));
    EXPECT_EQ(img2.imatge().size(), QSize(1, 1));
}

TEST(Pagines, AssignarDadaIFixarId) {
    TPageControl llibre;
    // The pages hold pointers to these elements, so what the routines write through the pages is
    // read straight from e0, e1 and e2.
    TDefElement e0, e1, e2;
    e0.IdElement = 0;
    e0.ValorsInicials = QStringList{"EditNom=x"};
    e1.IdElement = 1;
    e1.IdElementPare = 0;
    e1.Invers = 1;
    e2.IdElement = 2;
    e2.IdElementPare = 0;
    llibre.afegirFull("a")->element = &e0;
    llibre.afegirFull("b")->element = &e1;
    llibre.afegirFull("c")->element = &e2;
    // A page with no element must be passed over by both routines.
    llibre.afegirFull("sense element");
    // Element 0 takes 321 as its own record and drops its initial values. The elements whose
    // parent is 0 take it as their origin, and e1, being inverse, as its link too.
    AssignarDadaPagines(&llibre, 0, 321);
    EXPECT_EQ(e0.RegId, 321);
    EXPECT_FALSE(e0.ValorsInicials.has_value());
    EXPECT_EQ(e1.RegOrigen, 321);
    EXPECT_EQ(e1.RegEnllac, 321);
    EXPECT_EQ(e2.RegOrigen, 321);
    EXPECT_EQ(e2.RegEnllac, 0);
    // Only the element whose own record is 321 is marked: e1 got 321 just as origin and link, and
    // stays at 0.
    FixarIdPagines(&llibre, 321);
    EXPECT_EQ(e0.RegAbansNou, 321);
    EXPECT_EQ(e1.RegAbansNou, 0);
    TEdit altre;
    FixarIdPagines(&altre, 321);  // not a page control: nothing
}

}  // namespace
