// The iCalendar file of an agent's shifts: day range, events of night,
// 24-hour and whole-day shifts, text escaping, line folding, and the file as
// two independent iCalendar readers see it.
#include "roster/iCalPackage.h"
#include "roster/Torn.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimeZone>
#include <map>
#include <memory>

namespace {

int dia(int a, int m, int d) { return int(DataHora(QDate(a, m, d))); }
TDateTime hora(int h, int m = 0) { return (h * 60 + m) / 1440.0; }

// Holds shifts in memory, without a database or a shift list, and owns them. cerca() is the lookup
// that turns an id of the day lists into a shift.
class Torns {
public:
    // A shift with work slots given as (start, end) times of day; an end at or
    // before its start runs into the next day.
    TTorn* torn(int id, const QString& nom, int color, const QList<QPair<TDateTime, TDateTime>>& trams) {
        auto t = std::make_unique<TTorn>(nullptr, nullptr, nullptr, nullptr);
        t->TorId = id;
        t->Nom = nom;
        t->TorCol = color;
        // An end of 06:00 after a start of 22:00 becomes 1.25. The comparison includes equality,
        // so 08:00 to 08:00 becomes 24 hours and not an empty slot.
        for (const auto& s : trams) t->horaris.push_back({s.first, s.second <= s.first ? s.second + 1 : s.second});
        // The plain pointer is taken before the move, which leaves t empty.
        TTorn* p = t.get();
        torns_[id] = std::move(t);
        return p;
    }
    std::function<const TTorn*(int)> cerca() const {
        // The function keeps a pointer to this object, so it must not be used after the object is
        // gone. An unknown id gives null.
        return [this](int id) -> const TTorn* {
            auto it = torns_.find(id);
            return it == torns_.end() ? nullptr : it->second.get();
        };
    }

private:
    std::map<int, std::unique_ptr<TTorn>> torns_;
};

// The name mixes accented letters with the characters iCalendar text must escape: comma,
// semicolon, backslash and line break. A backslash stands right before the line break, so the two
// escapes meet.
const QString NomRar = QStringLiteral("Nit àçéñ, \"llarga\"; C:\\torns\\\nsegona línia");

// Night, 24-hour and whole-day shifts, one day with two shifts, a day
// without, a shift the model does not hold.
struct Escenari {
    Torns torns;
    int primer = dia(2026, 3, 1);
    TDiesTorns dies;
    Escenari() {
        // The colour number holds red in its lowest byte: 0x0000FF is written as "FF0000", and
        // 0x123456 as "563412".
        torns.torn(1, NomRar, 0x0000FF, {{hora(22), hora(6)}});
        torns.torn(2, QStringLiteral("Guàrdia 24 h"), 0xFF0000, {{hora(8), hora(8)}});
        torns.torn(3, QStringLiteral("Festa"), 0x00FF00, {});
        torns.torn(4, QStringLiteral("Matí"), 0x123456, {{hora(7), hora(10)}, {hora(11), hora(15, 30)}});
        // One entry per day from 1 March 2026. The first four days give 1, 1, 1 and 2 events; the
        // empty day, SenseTorn and the unknown 99 give none, so there are five in all.
        dies = {{1}, {2}, {3}, {4, 1}, {}, {SenseTorn}, {99}};
    }
    QList<riCalItem> items() const { return TiCalPackage::Esdeveniments(1001, primer, dies, torns.cerca()); }
};

// A fixed UTC instant, so that the time stamps in the file can be compared exactly.
QDateTime instant() { return QDateTime(QDate(2026, 12, 15), QTime(1, 2, 3), Qt::UTC); }

TEST(iCalPackage, RangDiesInclouElDarrerDia) {
    struct Cas {
        TDateTime inici, fi;
        int literal, dies;
    };
    // Times of day do not matter: 18:00 to 09:00 of the same day is still one day. A date of 0 is
    // reported as missing before the order is looked at, so 1 March to 0 gives LiteralSenseData
    // and not LiteralDataFi.
    const TDateTime mar1 = dia(2026, 3, 1), mar8 = dia(2026, 3, 8);
    for (const Cas& c : {Cas{mar1, mar8, 0, 8}, Cas{mar1, mar1, 0, 1}, Cas{mar1 + hora(18), mar1 + hora(9), 0, 1},
                         Cas{mar8, mar1, TiCalPackage::LiteralDataFi, 0}, Cas{0, mar8, TiCalPackage::LiteralSenseData, 0},
                         Cas{mar1, 0, TiCalPackage::LiteralSenseData, 0}}) {
        const TRangDies r = TiCalPackage::RangDies(c.inici, c.fi);
        EXPECT_EQ(r.literal, c.literal) << c.inici << " " << c.fi;
        if (!c.literal) {
            EXPECT_EQ(r.primer, dia(2026, 3, 1));
            // The last day belongs to the range, hence the 1: from 1 to 8 March is eight days.
            EXPECT_EQ(r.darrer - r.primer + 1, c.dies);
        }
    }
}

TEST(iCalPackage, EsdevenimentsPerTornIDia) {
    Escenari e;
    const QList<riCalItem> items = e.items();
    ASSERT_EQ(items.size(), 5);
    // Night shift: 22:00 to 06:00 of the next day.
    EXPECT_FALSE(items[0].totDia);
    EXPECT_TRUE(MateixaDataHora(items[0].inici, e.primer + hora(22)));
    EXPECT_TRUE(MateixaDataHora(items[0].fi, e.primer + 1 + hora(6)));
    EXPECT_EQ(items[0].color, "FF0000");
    // 24 hours: 08:00 to 08:00 of the next day.
    EXPECT_TRUE(MateixaDataHora(items[1].inici, e.primer + 1 + hora(8)));
    EXPECT_TRUE(MateixaDataHora(items[1].fi, e.primer + 2 + hora(8)));
    EXPECT_EQ(items[1].color, "0000FF");
    // No work slot: the whole day, the end the next date.
    EXPECT_TRUE(items[2].totDia);
    EXPECT_EQ(int(items[2].inici), e.primer + 2);
    EXPECT_EQ(int(items[2].fi), e.primer + 3);
    // First slot's start to the last one's end; two shifts of one day.
    EXPECT_TRUE(MateixaDataHora(items[3].fi, e.primer + 3 + hora(15, 30)));
    EXPECT_EQ(items[3].color, "563412");
    // The UID joins the agent, the date and the place of the shift within its day, so the two
    // shifts of 4 March end in 1 and 2 and do not clash.
    EXPECT_EQ(items[3].UID, "1001-20260304-1@morvalitren");
    EXPECT_EQ(items[4].UID, "1001-20260304-2@morvalitren");
}

TEST(iCalPackage, TextEscapat) {
    // CR LF counts as one line break, and a lone LF or CR as one too, so three breaks give three
    // escapes.
    EXPECT_EQ(TiCalPackage::EscapaText(QStringLiteral("a\\b;c,d\r\ne\nf\rg")), QStringLiteral("a\\\\b\\;c\\,d\\ne\\nf\\ng"));
    // Here the input is a backslash and the letter n, not a line break. The backslash must be
    // doubled, or a reader would see a new line.
    EXPECT_EQ(TiCalPackage::EscapaText(QStringLiteral("\\n")), QStringLiteral("\\\\n"));
}

TEST(iCalPackage, PlegatSenseTallarCaracters) {
    // Two-, three- and four-octet characters at every offset against the limit.
    for (const QString& peca : {QStringLiteral("é"), QStringLiteral("€"), QStringLiteral("😀"), QStringLiteral("aé")}) {
        for (int prefix = 0; prefix < 4; ++prefix) {
            // Seventy repeats make each line longer than the limit: with "é" and no prefix it has
            // 8 + 140 = 148 octets.
            const QByteArray linia = (QString(prefix, QLatin1Char('x')) + QStringLiteral("SUMMARY:") + peca.repeated(70)).toUtf8();
            const QByteArray plegat = TiCalPackage::Plegar(linia);
            ASSERT_TRUE(plegat.endsWith("\r\n"));
            QByteArray desplegat;
            // The closing line end is taken off first, so splitting at LF leaves a CR at the end
            // of each piece but the last.
            const QList<QByteArray> parts = plegat.chopped(2).split('\n');
            for (int i = 0; i < parts.size(); ++i) {
                QByteArray p = parts[i];
                if (i + 1 < parts.size()) {
                    ASSERT_TRUE(p.endsWith('\r'));
                    p.chop(1);
                }
                // The limit counts octets, not characters, and includes the space that opens a
                // continuation line but not the line end.
                EXPECT_LE(p.size(), 75);
                QStringDecoder utf8(QStringDecoder::Utf8);
                // Each piece is decoded by itself, so a character cut in two by a fold shows as an
                // error.
                const QString text = utf8(p);
                EXPECT_FALSE(utf8.hasError()) << p.toHex().toStdString();
                if (i > 0) {
                    ASSERT_TRUE(p.startsWith(' '));
                    // The leading space belongs to the fold, not to the text. Without it the
                    // pieces must join to the original line, octet by octet.
                    p.remove(0, 1);
                }
                desplegat += p;
            }
            EXPECT_EQ(desplegat, linia);
        }
    }
    // A line of exactly 75 octets still fits and is not folded.
    EXPECT_EQ(TiCalPackage::Plegar(QByteArray(75, 'a')), QByteArray(75, 'a') + "\r\n");
}

TEST(iCalPackage, CodiIdioma) {
    EXPECT_EQ(TiCalPackage::CodiIdioma(1), "CA");
    EXPECT_EQ(TiCalPackage::CodiIdioma(2), "ES");
    EXPECT_EQ(TiCalPackage::CodiIdioma(3), "EN");
    // A number without a language of its own falls back to English.
    EXPECT_EQ(TiCalPackage::CodiIdioma(9), "EN");
}

TEST(iCalPackage, FitxerIlegibleNoToca) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Escenari e;
    QString error;
    // The folder does not exist, so the file cannot be created. The call must answer false, fill
    // in the error and leave no file behind.
    const QString noDir = dir.filePath(QStringLiteral("no/such/folder/torns.ics"));
    EXPECT_FALSE(TiCalPackage::WriteCalendarFile(e.items(), noDir, "EN", instant(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(noDir));
    // An existing file is replaced whole.
    const QString fitxer = dir.filePath(QStringLiteral("torns.ics"));
    {
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The old content is longer than the calendar, so any part of it that stayed would show in
        // the comparison.
        f.write(QByteArray(100000, 'z'));
    }
    ASSERT_TRUE(TiCalPackage::WriteCalendarFile(e.items(), fitxer, "EN", instant(), &error)) << error.toStdString();
    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), TiCalPackage::Text(e.items(), "EN", instant()));
}

// Reads the file with python3-vobject (validating) and python3-icalendar and
// prints, per event, UID, DTSTART, DTEND and SUMMARY, tab-separated, SUMMARY
// as a Python repr, once per reader.
const char* LectorPython = R"PY(
import sys
import vobject, icalendar
raw = open(sys.argv[1], 'rb').read()
cal = vobject.readOne(raw.decode('utf-8'), validate=True)
cal.validate(raiseException=True)
for ev in cal.vevent_list:
    ev.validate(raiseException=True)
    assert hasattr(ev, 'dtstamp') and ev.dtstamp.value.utcoffset().total_seconds() == 0
    print('V', ev.uid.value, ev.dtstart.value.isoformat(), ev.dtend.value.isoformat(), ascii(ev.summary.value), sep='\t')
ical = icalendar.Calendar.from_ical(raw)
for ev in ical.walk('VEVENT'):
    print('I', str(ev['UID']), ev.decoded('DTSTART').isoformat(), ev.decoded('DTEND').isoformat(), ascii(str(ev['SUMMARY'])), sep='\t')
print('PRODID', str(ical['PRODID']), sep='\t')
)PY";

TEST(iCalPackage, LlegitPerLectorsExterns) {
    // Debian's interpreter, where the packages install the readers.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                               : QStringLiteral("python3");
    QProcess prova;
    // The imports are tried first, so a machine without the two readers skips the test and does
    // not fail it.
    prova.start(python, {QStringLiteral("-c"), QStringLiteral("import vobject, icalendar")});
    if (!prova.waitForFinished(30000) || prova.exitStatus() != QProcess::NormalExit || prova.exitCode() != 0)
        GTEST_SKIP() << "python3 with vobject and icalendar not installed (scripts/install-deps.sh installs them)";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Escenari e;
    const QString fitxer = dir.filePath(QStringLiteral("torns.ics"));
    QString error;
    ASSERT_TRUE(TiCalPackage::WriteCalendarFile(e.items(), fitxer, "CA", instant(), &error));

    QProcess py;
    py.start(python, {QStringLiteral("-c"), QString::fromUtf8(LectorPython), fitxer});
    ASSERT_TRUE(py.waitForFinished(60000));
    const QString sortida = QString::fromUtf8(py.readAllStandardOutput());
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();

    // The name as Python's ascii() writes it.
    QString repr = QStringLiteral("'");
    // NomRar has no single quote, so ascii() encloses it in single quotes and leaves its double
    // quotes as they are. Its accented letters are all below 0x100, so two hex digits are enough.
    for (QChar c : NomRar) {
        if (c == QLatin1Char('\\')) repr += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n')) repr += QStringLiteral("\\n");
        else if (c.unicode() > 0x7E) repr += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else repr += c;
    }
    repr += QLatin1Char('\'');

    // Timed events carry no offset, as their times are local. The whole-day event has plain dates,
    // and its end is the day after.
    const QStringList esperat = {
        "1001-20260301-1@morvalitren\t2026-03-01T22:00:00\t2026-03-02T06:00:00\t" + repr,
        "1001-20260302-1@morvalitren\t2026-03-02T08:00:00\t2026-03-03T08:00:00\t'Gu\\xe0rdia 24 h'",
        "1001-20260303-1@morvalitren\t2026-03-03\t2026-03-04\t'Festa'",
        "1001-20260304-1@morvalitren\t2026-03-04T07:00:00\t2026-03-04T15:30:00\t'Mat\\xed'",
        "1001-20260304-2@morvalitren\t2026-03-04T22:00:00\t2026-03-05T06:00:00\t" + repr,
    };
    QStringList v, ic;
    QString prodid;
    for (const QString& l : sortida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (l.startsWith(QStringLiteral("V\t"))) v << l.mid(2);
        else if (l.startsWith(QStringLiteral("I\t"))) ic << l.mid(2);
        else if (l.startsWith(QStringLiteral("PRODID\t"))) prodid = l.mid(7);
    }
    EXPECT_EQ(v, esperat) << sortida.toStdString();
    // Both readers must give the same events in the same order.
    EXPECT_EQ(ic, esperat) << sortida.toStdString();
    EXPECT_EQ(prodid, "-//Morvalitren//Morvalitren//CA");
}

TEST(iCalPackage, LiniesIUidsDelFitxer) {
    Escenari e;
    const QByteArray text = TiCalPackage::Text(e.items(), "EN", instant());
    ASSERT_TRUE(text.endsWith("\r\n"));
    int dtstamps = 0, events = 0;
    QStringList uids;
    QList<QByteArray> linies = text.split('\n');
    // The text ends with a line end, so the split leaves one empty last part, which is removed
    // before the lines are checked.
    ASSERT_TRUE(linies.takeLast().isEmpty());
    for (QByteArray l : linies) {
        ASSERT_TRUE(l.endsWith('\r')) << l.toStdString();
        l.chop(1);
        EXPECT_LE(l.size(), 75);
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)utf8(l);
        EXPECT_FALSE(utf8.hasError());
        if (l == "BEGIN:VEVENT") ++events;
        if (l == "DTSTAMP:20261215T010203Z") ++dtstamps;
        // A UID line, such as "UID:1001-20260301-1@morvalitren", has 31 octets and is not folded,
        // so it can be read from a single line.
        if (l.startsWith("UID:")) uids << QString::fromUtf8(l.mid(4));
        if (l.startsWith("LAST-MODIFIED:")) {
            EXPECT_EQ(l, "LAST-MODIFIED:20261215T010203Z");
        }
    }
    EXPECT_EQ(events, 5);
    EXPECT_EQ(dtstamps, 5);
    EXPECT_EQ(uids.size(), 5);
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), 5);
    // Another export, later: the same UIDs.
    const QByteArray despres = TiCalPackage::Text(e.items(), "EN", instant().addDays(40));
    QStringList uids2;
    for (const QByteArray& l : despres.split('\n'))
        if (l.startsWith("UID:")) uids2 << QString::fromUtf8(l.mid(4)).trimmed();
    EXPECT_EQ(uids2, uids);
}

}  // namespace
