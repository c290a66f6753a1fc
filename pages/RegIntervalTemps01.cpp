/*
 * Edits the name and the two times of an interval. Loading puts default times in the pickers first
 * and then, for a record with a positive id, replaces them with those of its row. The check of the
 * data gives a nameless interval a name made from its times, so loading may leave the name empty.
 */
#include "pages/RegIntervalTemps01.h"

#include "common/Consulta.h"
#include "controls/Dates.h"
#include "data/DefElement.h"
#include "data/RegistreReg.h"
#include "records/DetallRegistre.h"
#include "roster/FormatData.h"
#include "roster/Intervals.h"

#include "ui_RegIntervalTemps01.h"

TRegIntervalTemps01::TRegIntervalTemps01(QWidget* pare) : TReg(pare) {
    auto* disseny = new QWidget;
    Ui::RegIntervalTemps01 ui;
    ui.setupUi(disseny);
    // Every date-time picker of the form is reduced to a time of day, before the form is handed to
    // the base.
    for (auto* s : disseny->findChildren<TSelectorDataHora*>()) {
        s->setTipus(TSelectorDataHora::Tipus::Hora);
        s->setFormat(QStringLiteral("HH:mm"));
        s->setMaximumWidth(80);
    }
    InstallarDisseny(disseny);
}

void TRegIntervalTemps01::CarregarRegistre() {
    TReg::CarregarRegistre();
    auto* ini = findChild<TSelectorDataHora*>(QStringLiteral("HoraIni"));
    auto* fi = findChild<TSelectorDataHora*>(QStringLiteral("HoraFin"));
    // The date is the same fixed day for both pickers, which show only HH:mm.
    if (ini) ini->setValor(DataHora(QDate(1899, 12, 30), QTime(6, 0)));
    if (fi) fi->setValor(DataHora(QDate(1899, 12, 30), QTime(14, 0)));
    // Both pickers always hold a time.
    for (QWidget* w : {static_cast<QWidget*>(ini), static_cast<QWidget*>(fi)})
        if (w) ActivarDataHora(w, true, true);
    // The name lives in the record's reg row alone.
    auto* nom = findChild<QLineEdit*>(QStringLiteral("EditNom"));
    // A new record gets an empty name, which lets ComprovarDades build one later.
    if (nom) nom->setText(RegistreMemoria && Element && Element->RegId > 0 ? RegistreMemoria->RegNom : QString());
    if (!Element) return;
    if (Element->RegId > 0) {
        TConsulta* q = ObrirFilaRegistre();
        if (!q) return;
        // Times of day of the row's date-times.
        if (ini) ini->setValor(HoraDe(q->Resultat()->DataHora(QStringLiteral("HorIni"))));
        if (fi) fi->setValor(HoraDe(q->Resultat()->DataHora(QStringLiteral("HorFin"))));
        ActualitzarEstat();
        FinalitzarCarrega();
        return;
    }
    ActualitzarEstat();
    FinalitzarCarrega();
}

bool TRegIntervalTemps01::ComprovarDades(int& indexCamp, QString& missatge) {
    indexCamp = -1;
    missatge.clear();
    auto* nom = findChild<QLineEdit*>(QStringLiteral("EditNom"));
    auto* ini = findChild<TSelectorDataHora*>(QStringLiteral("HoraIni"));
    auto* fi = findChild<TSelectorDataHora*>(QStringLiteral("HoraFin"));
    // In ModeMultiple no name is made up. A name of blanks counts as missing; 06:00 and 14:00 then
    // give "06:00-14:00".
    if (!ModeMultiple && nom && ini && fi && nom->text().trimmed().isEmpty()) {
        nom->setText(TInterval{ini->valor(), fi->valor()}.Nom());
        ValorCampControl(nom);
    }
    return true;
}
