/*
 * Runs two modal dialogs set up from a list of "KEY=value" texts, each value looked up through
 * opcio as it is needed. DialegInterval builds its form on TMissatgeEdit and answers with a date
 * range, falling back on IntervalComplet for dates it cannot read. DialegFitxer sets up a
 * QFileDialog, with FiltreDialeg rewriting the filter, and answers with one path.
 */
#include "controls/DialegsOpcions.h"

#include "common/DataHora.h"
#include "controls/Dates.h"
#include "controls/Llistes.h"
#include "controls/MissatgeEdit.h"
#include "controls/Recursos.h"

#include <QFileDialog>
#include <QPushButton>

namespace {
// The "=" is part of the prefix, so "TIT" finds neither "TITOL=x" nor "TANTIT=x". The first match
// wins, and a missing key reads as empty, just like a key with no value.
QString opcio(const QStringList& opcions, const char* clau) {
    const QString prefix = QString::fromLatin1(clau) + QLatin1Char('=');
    for (const QString& o : opcions)
        if (o.startsWith(prefix, Qt::CaseInsensitive)) return o.mid(prefix.size());
    return {};
}

// The first format that gives a valid date wins, with the day before the month: "5/3/2024" fails
// the two-digit format and is read by the next as 5 March.
TDateTime data(const QString& text, TDateTime perDefecte) {
    const QString t = text.trimmed();
    for (const char* format : {"dd/MM/yyyy", "d/M/yyyy", "yyyyMMdd", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) return DataHora(d);
    }
    return perDefecte;
}
}  // namespace

TInterval IntervalComplet() { return {0, DataHora(QDate(2099, 12, 31))}; }

std::optional<TInterval> DialegInterval(const QStringList& opcions, QWidget* parent) {
    TMissatgeEdit dialeg(parent);
    dialeg.SetTitol(opcio(opcions, "TIT"));
    dialeg.SetMida(320, 160);
    dialeg.AmagarControl(QStringLiteral("EditText"));
    dialeg.AmagarControl(QStringLiteral("BotoNetejar"));
    const QString imatge = opcio(opcions, "TANIMG");
    if (!imatge.isEmpty()) dialeg.BotoTancar()->setIcon(QIcon(CarregarBitmapRecurs(imatge)));
    const QString titolTancar = opcio(opcions, "TANTIT");
    if (!titolTancar.isEmpty()) dialeg.BotoTancar()->setText(titolTancar);
    // The letter passed to AfegirControl must produce the type named in the static_cast, here and
    // for both pickers, since nothing checks it at run time.
    auto* tot = static_cast<TCheckBox*>(dialeg.AfegirControl(QStringLiteral("CBTot"), 40, 16, QLatin1Char('K')));
    tot->setText(opcio(opcions, "TOTTIT"));
    tot->resize(tot->sizeHint());
    tot->setChecked(true);
    const TInterval complet = IntervalComplet();
    auto* ini = static_cast<TDateTimePicker*>(dialeg.AfegirControl(QStringLiteral("DataIni"), 40, 48, QLatin1Char('D')));
    ini->resize(std::max(85, ini->sizeHint().width()), ini->height());
    ini->setValor(data(opcio(opcions, "DATINI"), complet.inici));
    auto* fi = static_cast<TDateTimePicker*>(dialeg.AfegirControl(QStringLiteral("DataFin"), 148, 48, QLatin1Char('D')));
    fi->resize(std::max(85, fi->sizeHint().width()), fi->height());
    // Keeps the second picker clear of a wide first one: at x 40 and 85 wide it ends at 125, so
    // 148 stands; at 120 wide the second moves to 168.
    fi->move(std::max(148, ini->x() + ini->width() + 8), 48);
    fi->setValor(data(opcio(opcions, "DATFIN"), complet.fi));
    if (dialeg.exec() != QDialog::Accepted) return std::nullopt;
    // The tick wins over the pickers, and it starts set: OK pressed at once gives the whole range
    // even when DATINI and DATFIN were passed.
    if (tot->isChecked()) return complet;
    return TInterval{ini->valor(), fi->valor()};
}

QString FiltreDialeg(const QString& filtre) {
    const QStringList parts = filtre.split(QLatin1Char('|'));
    QStringList r;
    // Takes the parts two by two, so a last text without a pattern is dropped.
    // "Images|*.png;*.jpg" becomes "Images (*.png *.jpg)"; a text that already has a parenthesis
    // is kept as it is, and its pattern part goes unused.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
        QString patro = parts[i + 1];
        patro.replace(QLatin1Char(';'), QLatin1Char(' '));
        r << (parts[i].contains(QLatin1Char('(')) ? parts[i] : parts[i] + QStringLiteral(" (") + patro + u')');
    }
    return r.join(QStringLiteral(";;"));
}

QString DialegFitxer(const QStringList& opcions, bool obrir, QWidget* parent) {
    QFileDialog dialeg(parent);
    dialeg.setAcceptMode(obrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialeg.setFileMode(obrir ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QString ext = opcio(opcions, "EXT");
    if (!ext.isEmpty()) dialeg.setDefaultSuffix(ext);
    const QString filtre = FiltreDialeg(opcio(opcions, "FIL"));
    if (!filtre.isEmpty()) dialeg.setNameFilter(filtre);
    const QString dir = opcio(opcions, "DIR");
    dialeg.setDirectory(dir.isEmpty() ? QStringLiteral(".") : dir);
    // Qt asks before overwriting by default, so the question is switched off unless the option is
    // exactly "1".
    if (!obrir && opcio(opcions, "OPCSES") != QLatin1String("1"))
        dialeg.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QString titol = opcio(opcions, "TIT");
    if (!titol.isEmpty()) dialeg.setWindowTitle(titol);
    if (dialeg.exec() != QDialog::Accepted) return {};
    const QStringList triats = dialeg.selectedFiles();
    return triats.isEmpty() ? QString() : triats.first();
}
