#pragma once
// The shift page (module 3105, table "dettor"): name, abbreviation, colour,
// order and priority, the timetable of work and rest slots (interval records
// of module 3223 linked by 3530 and 3532), how its hours are counted, and the
// hours it counts. Its save writes the shift, its interval records and its
// own one-day rotation as one change; the roster model takes them once the
// change is committed.

#include "records/Reg.h"

#include "common/DataHora.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TDetallRegistre;
class TRotacio;
class TSelectorDataHora;
class TServeiRegistres;

// One pair of time pickers as times of day.
struct TParellHorari {
    TDateTime inici = 0;
    TDateTime fi = 0;
    // 00:00 to 00:00 is a pair left empty: it counts nothing, is checked
    // against nothing and saves no interval record.
    bool Buit() const;
    // The same times of day, to the minute.
    bool operator==(const TParellHorari& altre) const;
};

class TRegTorn01 : public TReg {
    Q_OBJECT
public:
    explicit TRegTorn01(QWidget* pare = nullptr);
    ~TRegTorn01() override;
    QString NomClasse() const override { return QStringLiteral("TRegTorn01"); }
    // The most characters of a shift's name the page shows.
    static constexpr int LongitudNom = 50;

    // Creation steps of the page, after the base ones.
    void FormCreate();
    void FormClose();

    void OmplirControlsPropis() override;
    void CarregarRegistre() override;
    void ActualitzarEstat() override;
    void AjustarBotonsHoste() override;
    bool DesarRegistre() override;
    bool ComprovarDades(int& indexCamp, QString& missatge) override;
    void LlegirValors() override;
    void PrepararCopia() override;
    bool ControlKeyDown(QWidget* control, QKeyEvent* tecla) override;
    // The timetable as one item of the page's state (an undo, a read-back's
    // carry-over): how many pairs each list has and every picker's time,
    // the pairs made at run time included (a load makes them anew, in other
    // places of the component order).
    void EstatPropi(QMap<QString, QString>& estat) override;
    void PosarEstatPropi(const QString& clau, const QString& valor) override;

    // ---- the timetable's arithmetic (times of day) ----
    // Hours of a slot list: an end not after its start is on the next day;
    // with gaps, the hours between one pair's end and the next one's start
    // count too (the span from the first start to the last end).
    static double TotalHores(const QList<TParellHorari>& parells, bool ambBuits);
    // "hh" and "mm" counted for V hours.
    static QPair<QString, QString> HoresMinuts(double hores);
    // 0 when the timetable is sound, else the literal of its fault (29871 no
    // work slot, 29872 over 24 hours, 29900 a rest slot outside the work).
    static int ComprovarHorari(const QList<TParellHorari>& treball, const QList<TParellHorari>& descans);
    // A colour value as the page stores it: "$" and lower-case hexadecimal.
    static QString TextColor(int color);
    // The colour value of such a text ("$" and hexadecimal, or a number); 0
    // when it is neither.
    static int ValorColor(const QString& text);

    // ---- the page's timetable ----
    // The pairs of a list ("Hora" work, "Desc" rest) on screen, all of them.
    QList<TParellHorari> Parells(bool treball) const;
    // The work pairs that count: the first alone with a continuous timetable.
    QList<TParellHorari> ParellsTreball() const;
    int NombreParells(bool treball) const;
    TSelectorDataHora* Selector(bool treball, int n, bool inici) const;
    void AfegirSlot(bool treball);
    void TreureSlot(bool treball);
    void CalcularHores();
    int ComprovarHorari() const;
    int SlotsDeVincles(bool treball, int tipusVincle);

    // Handlers.
    void CheckAvanClick();
    void RBHorTotClick();
    void RBTotClick();
    void BotoColorClick();
    void EditNomChange();
    void EditLitExit();
    void BotoLitClick();
    void BotoClaHorClick();
    void CLEClaHorExit();

    // The colour dialog of the shift and class pages (tests answer it
    // through DemanarColor): the colour value chosen from the current one,
    // or none when cancelled.
    static inline std::function<std::optional<QColor>(const QColor&)> DemanarColor;
    static std::optional<int> TriarColor(QWidget* pare, int actual);
    // A record with a fixed identifier: its card shows no Delete, New or
    // Copy button.
    static void AmagarBotonsFixos(TDetallRegistre* hoste);
    // A colour panel shows a colour value.
    static void PintarPanellColor(QWidget* panell, int color);

private:
    // Loading: the controls back to a blank shift, then filled from the row.
    void reiniciar();
    void carregarFila();
    void mostrarAvancats(bool visibles);
    void posarColor(int color);
    void moureBotons(bool treball);
    // Writes the interval records of the slots and the link lists; false
    // (nothing kept) when one could not be written.
    bool desarSlots(TServeiRegistres* servei, QList<int>& antics);
    // The shift's own one-day rotation, saved in the change; the model takes
    // it once the change is committed.
    bool desarRotacio(int idTorn, std::unique_ptr<TRotacio>& rotacio, int& anterior);

    QList<QWidget*> avancats_;
    bool omplintNom_ = false;
};
