// The program's question box shows the whole question: the value lists'
// question before deleting one element (its lines broken in the text, short
// enough to need no wrapping) keeps its last line above the buttons.
#include "Pantalles.h"
#include "ProgramaObert.h"
#include "app/InterficiePrograma.h"
#include "data/Literals.h"

#include <QLabel>
#include <QPushButton>

namespace {

using FormPregunta = ProgramaObert;

TEST_P(FormPregunta, LaPreguntaSencera) {
    // As the value-list manager asks it for one element.
    const QString text = TextLiteral(23053) + u'\n' + TextLiteral(71902) + QStringLiteral(": ") + QStringLiteral("Matí") +
                         QStringLiteral("\n\n") + TextLiteral(28586);
    ASSERT_TRUE(text.endsWith(QStringLiteral("¿Desea continuar?")));
    TFormPregunta form(TextLiteral(4032), text, {TextLiteral(1034), TextLiteral(1035)});
    form.show();
    QApplication::processEvents();
    auto* etiqueta = form.findChild<QLabel*>(QStringLiteral("EtiqPregunta"));
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_LE(etiqueta->heightForWidth(etiqueta->width()), etiqueta->height());
    for (QPushButton* b : form.findChildren<QPushButton*>()) EXPECT_LE(etiqueta->geometry().bottom(), b->y());
    EXPECT_LE(form.findChildren<QPushButton*>().first()->geometry().bottom(), form.height());
    DesarPantalla(form, QStringLiteral("pregunta-eliminar-element"));
}

INSTANTIATE_TEST_SUITE_P(Bd, FormPregunta, testing::Values(int(BD_SQLITE)), testdb::kindName);

}  // namespace
