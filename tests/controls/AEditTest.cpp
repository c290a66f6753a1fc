// The type-ahead edit on the names the loader keeps.
#include "BaseControls.h"

#include "controls/AEdit.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "data/MemoriaMetadades.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

using AEdit = ProvaControls;

void tecla(QWidget* w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QStringList textos(const TEditListBoxExt* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

TEST_P(AEdit, PrefixBotoTeclesITria) {
    QWidget finestra;
    auto* l = new QVBoxLayout(&finestra);
    auto* edit = new TAdvEditBtn(&finestra);
    edit->setObjectName("EditNom");
    l->addWidget(edit);
    l->addStretch();
    finestra.resize(300, 220);
    finestra.show();
    TAEdit a(edit, 3001);
    a.EstatFletxa(2);
    EXPECT_FALSE(edit->glyph().isNull());

    // An empty edit: the button does not open the list.
    edit->clicarBoto();
    EXPECT_FALSE(a.llistaMostrada());

    // Entries that begin with the text in any case; none that only contain it.
    edit->setText("gar");
    edit->clicarBoto();
    ASSERT_TRUE(a.llistaMostrada());
    EXPECT_TRUE(a.llista()->isVisible());
    EXPECT_EQ(textos(a.llista()), (QStringList{"Gar", "Garcia Pons", "Garcia Pons", "garriga"}));
    DesarPantalla(&finestra, "aedit_llista_oberta");
    // Typing while open narrows it.
    edit->setText("garc");
    EXPECT_EQ(textos(a.llista()), (QStringList{"Garcia Pons", "Garcia Pons"}));
    // The button again closes it.
    edit->clicarBoto();
    EXPECT_FALSE(a.llistaMostrada());
    EXPECT_FALSE(a.llista()->isVisible());

    // Keys: Down with none selected picks the first, Up on the first the
    // last, Down on the last the first; Enter chooses.
    tecla(edit, Qt::Key_Down);
    EXPECT_TRUE(a.llista()->isVisible());
    EXPECT_EQ(a.llista()->currentRow(), 0);
    tecla(edit, Qt::Key_Up);
    EXPECT_EQ(a.llista()->currentRow(), 1);
    tecla(edit, Qt::Key_Down);
    EXPECT_EQ(a.llista()->currentRow(), 0);
    tecla(edit, Qt::Key_Up);
    tecla(edit, Qt::Key_Return);
    EXPECT_FALSE(a.llista()->isVisible());
    EXPECT_EQ(edit->text(), "Garcia Pons");
    // Two records share the name: the edit keeps the chosen one's id.
    EXPECT_EQ(edit->idTriat(), 700005);
    edit->setText("Garcia Ponsx");
    EXPECT_EQ(edit->idTriat(), 0);  // typing forgets the choice

    // Another key does nothing; a disabled edit does not open.
    tecla(edit, Qt::Key_A);
    EXPECT_FALSE(a.llista()->isVisible());
    edit->setEnabled(false);
    edit->clicarBoto();
    EXPECT_FALSE(a.llistaMostrada());
}

TEST_P(AEdit, DocumentsDePersonesIAltresModuls) {
    QWidget finestra;
    auto* edit = new TAdvEditBtn(&finestra);
    TAEdit persones(edit, 3002);
    edit->setText("381");
    edit->clicarBoto();
    EXPECT_EQ(persones.llista()->count(), 8);  // 38102947C .. 38158380T
    for (int i = 0; i < persones.llista()->count(); ++i)
        EXPECT_TRUE(persones.llista()->item(i)->text().startsWith("381"));

    // A module without a name list: an empty list opens from the button and
    // from the arrow keys.
    auto* edit2 = new TAdvEditBtn(&finestra);
    TAEdit altre(edit2, 3030);
    edit2->setText("eq");
    edit2->clicarBoto();
    EXPECT_TRUE(altre.llistaMostrada());
    EXPECT_EQ(altre.llista()->count(), 0);
    altre.AmagarLlista();
    tecla(edit2, Qt::Key_Down);
    EXPECT_TRUE(altre.llistaMostrada());
    EXPECT_EQ(altre.llista()->count(), 0);
}

TEST(AEditPrefix, CercaBinariaAlPrefix) {
    TLlistaNoms l;
    for (const char* n : {"Agar", "gar", "Garcia", "GARRIGA", "Gas", "Zeta", "ga"}) l.afegir(n, 1);
    l.ordenar();
    QStringList r;
    for (int i : TAEdit::EntradesAmbPrefix(l, "GAR")) r << l.entrades()[i].text;
    EXPECT_EQ(r, (QStringList{"gar", "Garcia", "GARRIGA"}));
    EXPECT_TRUE(TAEdit::EntradesAmbPrefix(l, "x").isEmpty());
    EXPECT_EQ(TAEdit::EntradesAmbPrefix(l, "").size(), 7);
}

MORV_PROVA_CONTROLS(AEdit);

}  // namespace
