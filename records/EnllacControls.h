#pragma once
// Binding of a record page's designed controls to the field definitions of
// its class: which control edits which column, the generic handlers of the
// bound controls (Enter moves on, Delete empties a combo, key filters of
// number edits), and the program's fixed number format of decimal fields.

#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;
class TReg;
struct TCBas;

// The flag letters of a field: CmpT02 for date and time fields (kinds 2 and
// 7, whose CmpT01 names a column), CmpT01 for every other kind.
QString MarquesCamp(const TCBas& camp);
bool TeMarca(const TCBas& camp, QChar lletra);

// Binds every component of the page (see TReg::PrepararControls).
void EnllacarControls(TReg& pagina);
// The base key handling of a bound control: Enter moves to the next field
// in tab order (at most 100 other controls skipped), Delete empties a combo
// or a tree combo. Never consumes the key.
void TeclaControl(TReg& pagina, QWidget* control, QKeyEvent* tecla);

// Limits what the user types or pastes into an edit to a number of
// characters (0: no limit); texts set by the program are never cut.
void LimitarTeclejat(QLineEdit* edit, int maxim);
int LimitTeclejat(const QLineEdit* edit);
// Key filters of number edits: integers (digits, "-"), decimals (digits and
// one ","; "." becomes ","), alphanumeric (digits, letters). Backspace and
// Enter always pass; a refused key beeps and is dropped.
enum class FiltreTecles { Enter, Decimal, Alfanumeric };
void InstallarFiltreTecles(QLineEdit* edit, FiltreTecles filtre);
bool TeFiltreTecles(const QLineEdit* edit);
// Limits what the user types or pastes into an edit to the whole numbers
// from 0 to maxim (an empty text passes): a key or a paste that would leave
// another text beeps and is dropped. Texts set by the program stay.
void LimitarValorTeclejat(QLineEdit* edit, int maxim);

// The number a text starts with (digits, ".", ",", "-"; thousands "."
// dropped, "," the decimal mark); 0 when none.
double NumeroDeText(const QString& text);
// "%10.2n" in the program's fixed format: thousands ".", decimals ",", two
// decimals, right-aligned in 10 characters ("  1.234,50").
QString FormatarNumero(double valor);
// The text of a decimal edit without thousand separators (on entering it).
QString TreureMilers(const QString& text);
