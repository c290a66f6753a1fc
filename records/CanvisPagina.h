#pragma once
// A record page's values as its field model holds them (plain texts, stream
// contents, date/time pairs), the copy kept at the end of a load, and the
// two questions asked of them: did the user change anything since the load
// (a card asks before closing), and, in multiple modification, which fields
// did the user fill in.
//
// Every edit the user can lose counts as a change: plain values, memo texts
// (whatever their flags), stream contents (rich text, pictures) and both
// parts of a date/time pair, also a pair that has only a time. "H" in CmpT01
// (CmpT02 for date/time fields) leaves a field out.

#include <QVariant>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class QWidget;
class TRegExt;
struct TCBas;
struct TDadesDetall;

struct TValorsPagina {
    struct DataHora {
        QString valor;  // packed: "yyyymmdd", "hhnnss" or both
        int codi = 0;   // 0 nothing, 1 date, 2 time, 3 both
        int data = -1;  // field index of the date part, -1 none
        int hora = -1;  // field index of the time part, -1 none
    };
    QMap<int, QString> valors;      // field index -> text
    QMap<int, QByteArray> binaris;  // field index -> stream contents
    QList<DataHora> datesHores;     // in the field model's pair order
};

// The packed text of a date/time value for a kind code.
QString EmpaquetarDataHora(double valor, int codi);
// A copy of the field model's current values.
TValorsPagina ValorsDeModel(const TRegExt& ext);
// The same as the detail-row statement takes them.
TDadesDetall DadesDetallDeValors(const TValorsPagina& valors, const TRegExt& ext);

// A field's definition by field index (nullptr when none).
using TDefinicions = std::function<const TCBas*(int)>;
TDefinicions DefinicionsDe(const TRegExt& ext);

// A field that no change of its makes a change of the record's ("H").
bool ExclosDeCanvis(const TCBas& camp);

// Whether the current values differ from those kept at the load.
bool HiHaCanvisCarregats(const TValorsPagina& carregats, const TValorsPagina& actuals, const TDefinicions& definicio);

// Multiple modification: the indexes of the fields the user filled in, in
// field order (plain values by kind, streams that are not empty, the parts of
// the pairs that are set). control gives a field's bound control.
// A stored column's value as the field model holds it: blank for NULL,
// values the save binds as numbers (TipusParametreColumna) in the text
// ValorNumeric reads ("1234,5"), any other value as its text.
QString TextValorDesat(const QString& taula, const TCBas& camp, const QVariant& valor);

// Multiple modification: every value of the main table whose field is not
// flagged takes the record's stored value (plain values, streams, pairs
// whose date and time parts are both unflagged). The stored row is read
// once. False when it could not be read (the values stay).
bool ReposarValorsNoMarcats(TRegExt& ext, const QString& taula, const QString& clau, int registre,
                            const QList<int>& marcats);

QList<int> CalcularCampsMarcats(const TValorsPagina& actuals, const TDefinicions& definicio,
                                const std::function<QWidget*(int)>& control);
