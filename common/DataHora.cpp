/*
 * Converts day-serial date-times to and from Qt's date types and text layouts, and builds the SQL
 * that formats a date column. Serials are split into fields by descompondre, which rounds once to
 * the millisecond and checks the range, and are built by compondre; the two must agree on the sign
 * rule for days before 0. Text is written from the split fields and read back through tables of
 * field positions. The date separator, month names and database kind are fetched from
 * EntornPrograma at each call.
 */
#include "common/DataHora.h"

#include "common/EntornPrograma.h"

#include <cmath>
#include <cstdlib>

namespace {

// Built on first use, so it is ready even for a call made while other globals are still being
// constructed.
const QDate& dia0() {
    static const QDate d(1899, 12, 30);
    return d;
}

// Day serials of 1 January 1 and 31 December 9999.
constexpr qint64 PrimerDia = -693593;
constexpr qint64 DarrerDia = 2958465;
constexpr qint64 MsPerDia = 86400000;

struct Parts {
    int any = 0, mes = 0, dia = 0, hora = 0, minut = 0, segon = 0, ms = 0;
};

// Splits a date-time into its fields, rounded to the millisecond; false when
// it is not a number or lies outside the years 1 to 9999.
bool descompondre(TDateTime x, Parts& p) {
    // Testing the range before multiplying keeps NaN and products too large for 64 bits away from
    // llround. The one-day margin is needed because a time before day 0 lies below its day: 1
    // January 1 at 18:00 is -693593.75. The exact check on dia comes after rounding, which can
    // still carry into the next day.
    if (!std::isfinite(x) || x < PrimerDia - 1 || x > DarrerDia + 1) return false;
    const qint64 total = std::llround(x * MilisegonsPerDia);
    const qint64 dia = total / MsPerDia;  // towards zero, as the fraction counts forward
    // For -1.25, total is -108000000, so dia is -1 and ms is 108000000 % 86400000 = 21600000,
    // which is 06:00. Without the absolute value the remainder would be negative.
    const qint64 ms = std::llabs(total) % MsPerDia;
    if (dia < PrimerDia || dia > DarrerDia) return false;
    const QDate d = dia0().addDays(dia);
    p.any = d.year();
    p.mes = d.month();
    p.dia = d.day();
    p.hora = int(ms / 3600000);
    p.minut = int(ms / 60000 % 60);
    p.segon = int(ms / 1000 % 60);
    p.ms = int(ms % 1000);
    return true;
}

// Date-time of a day serial and a time of day in milliseconds.
TDateTime compondre(qint64 dia, qint64 ms) {
    // The fraction moves away from zero on both sides: day -1 at 06:00 is -1 - 0.25 = -1.25.
    // Adding it would give -0.75, which descompondre reads as day 0 at 18:00.
    const double fraccio = double(ms) / MilisegonsPerDia;
    return dia < 0 ? double(dia) - fraccio : double(dia) + fraccio;
}


// Always 14 characters, whatever the length of the layout asked for. TextADataHora turns it back
// into 0, because year 0 fails its check.
const QString SenseData = QStringLiteral("00000000000000");

// The field of text at 1-based positions inici..inici+llargada-1 as a number;
// -1 when the text is too short or the field is not all digits.
int camp(const QString& text, int inici, int llargada) {
    // Checking the end of the field first keeps at() in range. For "20100413", position 5 and
    // length 2 read indexes 4 and 5 and give 4. Digits cannot make a negative number, so -1 is
    // free to mean failure.
    if (inici + llargada - 1 > text.size()) return -1;
    int valor = 0;
    for (int i = inici - 1; i < inici - 1 + llargada; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9') return -1;
        valor = valor * 10 + (c - u'0');
    }
    return valor;
}

// Where the fields of a readable layout stand (1-based; 0 for absent).
struct Disposicio {
    int dia, mes, any, hora, minut, segon;
};

}  // namespace

// 1 January 1900 at noon is two days after day 0, so it gives 2.5.
TDateTime DataHora(const QDate& data, const QTime& hora) {
    if (!data.isValid()) return 0;
    const qint64 dia = dia0().daysTo(data);
    if (dia < PrimerDia || dia > DarrerDia) return 0;
    return compondre(dia, hora.isValid() ? hora.msecsSinceStartOfDay() : 0);
}

// Takes the date and time as the QDateTime shows them, with no conversion between time zones.
TDateTime DataHora(const QDateTime& dataHora) { return DataHora(dataHora.date(), dataHora.time()); }

TDateTime DataHoraLocal() { return DataHora(QDateTime::currentDateTime()); }

// Rounding comes before the split, so 1.9999999999 is already day 2 and gives 1 January 1900.
// aQTime rounds the same way and gives 00:00 for it, so the two agree.
QDate aQDate(TDateTime x) {
    Parts p;
    if (!descompondre(x, p)) return QDate();
    return QDate(p.any, p.mes, p.dia);
}

QTime aQTime(TDateTime x) {
    Parts p;
    if (!descompondre(x, p)) return QTime();
    return QTime(p.hora, p.minut, p.segon, p.ms);
}

QDateTime aQDateTime(TDateTime x) {
    Parts p;
    if (!descompondre(x, p)) return QDateTime();
    return QDateTime(QDate(p.any, p.mes, p.dia), QTime(p.hora, p.minut, p.segon, p.ms));
}

// Serials of one moment can differ in their last bits after arithmetic, so they are not compared
// with ==. Near day 40000 a double still resolves less than a microsecond, far finer than this
// tolerance.
bool MateixaDataHora(TDateTime a, TDateTime b) {
    return std::fabs(a - b) < 1.0 / MilisegonsPerDia;
}

bool MateixaHora(TDateTime a, TDateTime b) {
    // trunc goes towards zero and the absolute value drops the sign, so -1.25 and 3.25 both leave
    // 0.25, which is 06:00.
    const double fa = std::fabs(a - std::trunc(a));
    const double fb = std::fabs(b - std::trunc(b));
    return std::fabs(fa - fb) < 1.0 / MilisegonsPerDia;
}

namespace {

// Writes the fields of a date-time digit by digit (every field lies within
// its width: years 1 to 9999, hours below 24).
class TEscriptura {
public:
    // Fills the field from its last digit backwards, so 7 in two digits becomes "07"; digits
    // beyond the width are lost. Neither n nor c checks the buffer: the longest layouts, G and Q,
    // use 19 of the 32 places, and a longer one must still fit.
    void n(int v, int xifres) {
        for (int i = xifres - 1; i >= 0; --i, v /= 10) b_[m_ + i] = char16_t(u'0' + v % 10);
        m_ += xifres;
    }
    void c(char16_t x) { b_[m_++] = x; }
    // The buffer has no terminator, so the length must be passed; the QString takes its own copy.
    QString text() const { return QString(reinterpret_cast<const QChar*>(b_), m_); }

private:
    char16_t b_[32];
    int m_ = 0;
};

}  // namespace

QString DataHoraAText(QChar codi, TDateTime x) {
    // The code is checked before the date, so an unknown code gives an empty text even when the
    // date cannot be formatted.
    switch (codi.unicode()) {
        case u'A': case u'B': case u'C': case u'D': case u'E': case u'F': case u'G':
        case u'H': case u'I': case u'Q': case u'R': case u'T': case u'U': break;
        default: return QString();
    }
    Parts p;
    // A serial of 0 is not treated as absent here: code A writes it as 18991230.
    if (!descompondre(x, p)) return SenseData;
    TEscriptura e;
    const auto ymd = [&] { e.n(p.any, 4), e.n(p.mes, 2), e.n(p.dia, 2); };
    const auto hn = [&] { e.n(p.hora, 2), e.n(p.minut, 2); };
    const auto hms = [&] { e.n(p.hora, 2), e.c(u':'), e.n(p.minut, 2), e.c(u':'), e.n(p.segon, 2); };
    const auto ambSeparador = [&](char16_t s, bool dmy) {
        if (dmy) e.n(p.dia, 2), e.c(s), e.n(p.mes, 2), e.c(s), e.n(p.any, 4);
        else e.n(p.any, 4), e.c(s), e.n(p.mes, 2), e.c(s), e.n(p.dia, 2);
    };
    switch (codi.unicode()) {
        case u'A': ymd(); break;
        case u'B': ymd(), hn(); break;
        case u'C': ymd(), hn(), e.n(p.segon, 2), e.n(p.ms, 3); break;
        case u'D': ymd(), hn(), e.n(p.segon, 2); break;
        case u'E': ambSeparador(u'-', false); break;
        case u'F': ambSeparador(SeparadorData().unicode(), true); break;
        case u'G': ambSeparador(SeparadorData().unicode(), true), e.c(u' '), hms(); break;
        case u'H': hn(); break;
        case u'I': ambSeparador(SeparadorData().unicode(), false); break;
        case u'Q': ambSeparador(u'-', false), e.c(u' '), hms(); break;
        // Month before year, with the century dropped: April 2010 gives "0410".
        case u'R': e.n(p.mes, 2), e.n(p.any % 100, 2); break;
        case u'T': hn(), e.n(p.segon, 2); break;
        default: hms(); break;  // U
    }
    return e.text();
}

// Picks a table of positions, then reads the date and the time separately. A layout without a date
// leaves day 0, so "06:00" gives 0.25; one without a time gives midnight.
TDateTime TextADataHora(const QString& text, const QString& format) {
    // The numbers follow the member order of Disposicio, day first, even where the text starts
    // with the year: in yyyymmdd the day stands at 7, the month at 5 and the year at 1.
    static const Disposicio dma{1, 4, 7, 0, 0, 0};
    static const Disposicio dmaHms{1, 4, 7, 12, 15, 18};
    static const Disposicio hm{0, 0, 0, 1, 4, 0};
    static const Disposicio dmaHmsJunt{1, 4, 7, 11, 14, 17};
    static const Disposicio segell{7, 5, 1, 9, 11, 13};
    static const Disposicio segellHm{7, 5, 1, 9, 11, 0};
    static const Disposicio segellDia{7, 5, 1, 0, 0, 0};
    static const Disposicio hms{0, 0, 0, 1, 3, 5};

    const Disposicio* d = nullptr;
    // A recognised format wins over the length; another format text is ignored and the length
    // decides. A ten-character dd/mm/yyyy has no entry in the switch, so it is read only when its
    // format is given.
    if (format == QLatin1String("dd/mm/yyyy")) d = &dma;
    else if (format == QLatin1String("dd/mm/yyyy hh:nn:ss")) d = &dmaHms;
    else if (format == QLatin1String("hh:nn")) d = &hm;
    else {
        switch (text.size()) {
            // Code Q also writes 19 characters, but its dash falls inside the month field of this
            // layout, so such a text gives 0.
            case 19: d = &dmaHms; break;
            case 18: d = &dmaHmsJunt; break;
            case 14: d = &segell; break;
            case 12: d = &segellHm; break;
            case 8: d = &segellDia; break;
            case 6: d = &hms; break;
            default: return 0;
        }
    }

    qint64 dia = 0;
    if (d->dia) {
        const int dd = camp(text, d->dia, 2), mm = camp(text, d->mes, 2),
                  aa = camp(text, d->any, 4);
        // A failed field is -1 and is refused here with year 0; QDate then refuses days such as 31
        // February.
        if (dd < 0 || mm < 0 || aa < 1 || !QDate::isValid(aa, mm, dd)) return 0;
        dia = dia0().daysTo(QDate(aa, mm, dd));
    }
    qint64 ms = 0;
    if (d->hora) {
        const int h = camp(text, d->hora, 2), n = camp(text, d->minut, 2),
                  s = d->segon ? camp(text, d->segon, 2) : 0;
        if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59) return 0;
        ms = (h * 3600 + n * 60 + s) * 1000;
    }
    return compondre(dia, ms);
}

QString segellData(TDateTime x) {
    Parts p;
    // Tested first so that a failure gives the 14 zeros once, not two runs of them joined by "_".
    if (!descompondre(x, p)) return SenseData;
    return DataHoraAText(u'A', x) + u'_' + DataHoraAText(u'T', x);
}

int anysEntre(TDateTime anterior, TDateTime posterior) {
    const QDate a = aQDate(anterior), b = aQDate(posterior);
    if (!a.isValid() || !b.isValid()) return 0;
    int anys = b.year() - a.year();
    // The last year counts only once the anniversary is reached: 13 April 2000 to 12 April 2010
    // gives 10 - 1 = 9. Someone born on 29 February completes the year on 1 March when the later
    // year has no such day.
    if (b.month() < a.month() || (b.month() == a.month() && b.day() < a.day())) --anys;
    return anys;
}

QString dataLlarga(TDateTime x, const std::function<QString(int)>& textLiteral, int idioma) {
    const QDate d = aQDate(x);
    if (!d.isValid()) return QString();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. Calling an empty std::function would
    // throw, hence the test.
    QString diaSetmana = textLiteral ? textLiteral(54601 + d.dayOfWeek()) : QString();
    if (!diaSetmana.isEmpty()) {
        const char16_t c = diaSetmana.at(0).unicode();
        // Only a plain a to z initial is raised, by the fixed distance of 32 between the cases; an
        // accented one stays as it is.
        if (c >= u'a' && c <= u'z') diaSetmana[0] = QChar(c - 32);
    }
    const int mes = d.month();
    const bool apostrof = idioma == 1 && (mes == 4 || mes == 8 || mes == 10);
    return diaSetmana + QLatin1String(", ") + QString::number(d.day()) +
           (apostrof ? QLatin1String(" d'") : QLatin1String(" de ")) + NomMesLlarg(mes) + u' ' +
           QString::number(d.year());
}

QString SqlFormatData(const QString& expressio, int index, int tipusBD) {
    struct Formats {
        const char* oracle;
        const char* access;
        const char* sqlite;
        const char* mysql;
    };
    // Rows must stay in the order of index. Minutes differ by database: MI in Oracle, nn in
    // Access, %M in SQLite and %i in MySQL, where %M would write the month name.
    static const Formats formats[] = {
        {"YYYYMMDD", "yyyymmdd", "%Y%m%d", "%Y%m%d"},
        {"HH24MI", "hhnn", "%H%M", "%H%i"},
        {"DD/MM/YYYY", "dd/mm/yyyy", "%d/%m/%Y", "%d/%m/%Y"},
        {"YYYYMMDDHH24MI", "yyyymmddhhnn", "%Y%m%d%H%M", "%Y%m%d%H%i"},
        {"YYYYMMDDHH24MISS", "yyyymmddhhnnss", "%Y%m%d%H%M%S", "%Y%m%d%H%i%S"},
        {"YYYY", "yyyy", "%Y", "%Y"},
    };
    if (index < 0 || index > 5) return QString();
    const Formats& f = formats[index];
    const auto L = [](const char* t) { return QLatin1String(t); };
    switch (tipusBD) {
        // The expression is inserted as SQL without quotes, so it must be a column or an
        // expression, not a bare text value.
        case 2: return L("to_char(") + expressio + L(",'") + L(f.oracle) + L("')");
        case 1: return L("Format(") + expressio + L(", '") + L(f.access) + L("')");
        case 3: {
            // Layouts 112 (yyyymmdd), 103 (dd/mm/yyyy) and 108 (hh:mi:ss)
            // cut to the text each format asks for.
            const auto convert = [&](int mida, int estil) {
                return L("CONVERT(varchar(") + QString::number(mida) + L("), ") + expressio + L(", ") +
                       QString::number(estil) + u')';
            };
            // Layout 108 gives "10:30:15"; cut to 5 it is "10:30", and without colons "1030". With
            // 8 characters it becomes "103015".
            const auto hora = [&](int mida) { return L("REPLACE(") + convert(mida, 108) + L(", ':', '')"); };
            switch (index) {
                case 0: return convert(8, 112);
                case 1: return hora(5);
                case 2: return L("CONVERT(char(10), ") + expressio + L(", 103)");
                case 3: return convert(8, 112) + u'+' + hora(5);
                case 4: return convert(8, 112) + u'+' + hora(8);
                default: return convert(4, 112);
            }
        }
        case 5: return L("STRFTIME('") + L(f.sqlite) + L("', ") + expressio + u')';
        // Besides both MySQL kinds this takes every code not listed above, including 6, the value
        // before a database is chosen.
        default: return L("DATE_FORMAT(") + expressio + L(",'") + L(f.mysql) + L("')");
    }
}

QString expressioDataSQL(const QString& expressio, int index) {
    return SqlFormatData(expressio, index, TipusBDEnUs());
}
