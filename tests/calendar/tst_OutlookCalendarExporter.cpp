/*
 * Checks the vCalendar text that OutlookCalendarExporter builds from calendar items and the file
 * it writes. exportToOutlookFile() fixes the text, payload() returns it and writeTo() stores it,
 * so each test exports before it reads or writes; buildPayload() gives the text directly. The text
 * is compared byte for byte, and also read back by a Python vobject script, which shows that
 * another reader recovers the same values. A Berlin zone held by the test object makes the
 * expected UTC times fixed.
 */
#include "calendar/OutlookCalendarExporter.h"
#include "support/FileSizeLimit.h"
#include "support/LocalZone.h"
#include "support/ProcessRun.h"
#include "support/TestStorage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// Lies before the change to summer time on 29 March, so Berlin is one hour ahead of UTC in the
// expected values.
const QDate day(2026, 3, 10);

// Without a facility name the event gets no LOCATION line, as V2 in eventsByteExact() shows.
CalendarItem visit(const QString &number, const QDateTime &start, const QDateTime &end, const QString &label,
    const QString &facility = {})
{
    auto item = std::make_shared<QtxCalendarObject>();
    item->visitNumber = number;
    item->startTime = start;
    item->endTime = end;
    item->label = label;
    item->facilityName = facility;
    return item;
}

// Debian's vobject reads the file at its content-line layer, quoted-printable
// soft breaks joined, and prints each line's name, parameters and decoded value.
const char *const readBack = R"(
import json, sys
import vobject.base as base
with open(sys.argv[1], encoding='utf-8', newline='') as f:
    lines = [base.textLineToContentLine(text, n) for text, n in base.getLogicalLines(f, allowQP=True)]
print(json.dumps([{'name': l.name, 'value': l.value} for l in lines]))
)";
} // namespace

class tst_OutlookCalendarExporter : public QObject
{
    Q_OBJECT

    const LocalZone m_zone{"Europe/Berlin"};

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void emptyCollectionIsFourLines();
    void eventsByteExact();
    void labelsReadBackThroughVobject_data();
    void labelsReadBackThroughVobject();
    void payloadIsTakenWhenAskedFor();
    void writeReplacesTheFileOrSaysWhy();
};

// The text ends with END:VCALENDAR itself; no line break follows it.
void tst_OutlookCalendarExporter::emptyCollectionIsFourLines()
{
    OutlookCalendarExporter exporter;
    exporter.exportToOutlookFile({});
    QCOMPARE(exporter.payload(),
        u"BEGIN:VCALENDAR\r\nPRODID:-QTX International Zorvik\r\nVERSION:1.0\r\nEND:VCALENDAR"_s);
}

// Covers three kinds of event: a visit with a facility, one without, and an activity, whose
// summary is its title instead of "QTX VISIT" and the number. V2 starts at 00:30 in Berlin, so its
// UTC start falls on the day before, 23:30 on 9 March. In descriptions a line break becomes =0D=0A
// and "=" becomes =3D. The soft break after 97201 comes before a whole escape and never inside
// one.
void tst_OutlookCalendarExporter::eventsByteExact()
{
    auto activity = std::make_shared<QtxCalendarObject>();
    activity->isActivity = true;
    activity->activitySeq = u"E1-031026 10:00:00"_s;
    activity->title = u"Training"_s;
    activity->label = u"Cold chain"_s;
    activity->startTime = QDateTime(day, QTime(14, 0));
    activity->endTime = QDateTime(day, QTime(15, 0));
    const CalendarItems items{
        visit(u"V1"_s, QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(11, 0)),
            u"1 Main Street\nPortland,OR 97201\nCustomer: Corner Grocery [FAC1] \nVisit: V1"_s,
            u"Corner Grocery"_s),
        visit(u"V2"_s, QDateTime(day, QTime(0, 30)), QDateTime(day, QTime(1, 30)), u"a=b"_s), activity};
    QCOMPARE(OutlookCalendarExporter::buildPayload(items),
        u"BEGIN:VCALENDAR\r\nPRODID:-QTX International Zorvik\r\nVERSION:1.0\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20260310T080000Z\r\nDTEND:20260310T100000Z\r\nLOCATION:Corner Grocery\r\n"
        "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:1 Main Street=0D=0APortland,OR 97201=\r\n"
        "=0D=0ACustomer: Corner Grocery [FAC1] =0D=0AVisit: V1\r\nSUMMARY:QTX VISIT V1\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20260309T233000Z\r\nDTEND:20260310T003000Z\r\n"
        "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:a=3Db\r\nSUMMARY:QTX VISIT V2\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20260310T130000Z\r\nDTEND:20260310T140000Z\r\n"
        "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:Cold chain\r\nSUMMARY:Training\r\nEND:VEVENT\r\n"
        "END:VCALENDAR"_s);
}

void tst_OutlookCalendarExporter::labelsReadBackThroughVobject_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("facility");
    // The label holds a literal "=3D", which must come back as these three characters and not
    // decoded to "=".
    QTest::newRow("commas and equals")
        << u"Portland, OR = 97201, \"Front door\"; =3D"_s << u"Deli, Harbour Street"_s;
    // "é" is two bytes; after 37 letters its two bytes fall on either side of the first soft break.
    QTest::newRow("UTF-8 split by a soft break")
        << u"%1é and more: Łódź, 東京"_s.arg(QString(37, u'x')) << u"Café Zürich"_s;
    QString long300;
    for (int i = 0; long300.size() < 300; ++i)
        long300 += u"word%1 "_s.arg(i);
    long300.truncate(300);
    // Serves as label and facility alike, so that both the quoted-printable and the plain property
    // have to be broken over several lines.
    QTest::newRow("300 characters") << long300 << long300;
    QTest::newRow("blanks where lines break") << QString(120, u' ') + u"end "_s << QString(90, u' ') + u"x"_s;
    // The facility tries to start a line of its own with END:VCALENDAR. Its line break must become
    // a blank, or the calendar would end early.
    QTest::newRow("three line breaks") << u"one\ntwo\nthree\nfour"_s << u"Shop\nEND:VCALENDAR"_s;
}

void tst_OutlookCalendarExporter::labelsReadBackThroughVobject()
{
    QFETCH(QString, label);
    QFETCH(QString, facility);
    TestStorage storage;
    const QDateTime start(day, QTime(9, 0));
    OutlookCalendarExporter exporter;
    exporter.exportToOutlookFile({visit(u"V1"_s, start, start.addSecs(7200), label, facility)});
    for (const QString &line : exporter.payload().split(u"\r\n"_s)) {
        // The limit counts UTF-8 bytes, not characters, so a letter such as "é" would weigh two if
        // it stood unescaped.
        QVERIFY2(line.toUtf8().size() <= OutlookCalendarExporter::MAX_LINE, qPrintable(line));
        QVERIFY2(!line.contains(u'\n') && !line.contains(u'\r'), qPrintable(line));
    }
    // Blanks that open a line only ever fold plain properties.
    const QStringList lines = exporter.payload().split(u"\r\n"_s);
    // Starts at 1 because each step looks back at line i - 1.
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines.at(i).startsWith(u' '))
            QVERIFY2(!lines.at(i - 1).endsWith(u'='), qPrintable(lines.at(i)));

    const QString path = storage.filePath(u"calendar.vcs"_s);
    QCOMPARE(exporter.writeTo(path), OutlookCalendarExporter::WriteResult::Ok);
    // With -c, Python passes the path on as sys.argv[1], where the script expects it.
    const ProcessRun run
        = ProcessRun::of(QStringLiteral(QTX_VOBJECT_PYTHON), {u"-c"_s, QString::fromUtf8(readBack), path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QMap<QString, QString> values;
    // insert() overwrites, so the last line of a name wins. END occurs for the event and for the
    // calendar, and the value checked below is therefore that of the closing line.
    for (const QJsonValue &line : QJsonDocument::fromJson(run.out.toUtf8()).array())
        values.insert(line[u"name"_s].toString(), line[u"value"_s].toString());
    // The breaks were written as CR LF and come back so; they are reduced to the label's plain
    // newline before comparing.
    QCOMPARE(values.value(u"DESCRIPTION"_s).replace(u"\r\n"_s, u"\n"_s), label);
    QCOMPARE(values.value(u"LOCATION"_s), QString(facility).replace(u'\n', u' '));
    QCOMPARE(values.value(u"DTSTART"_s), u"20260310T080000Z"_s);
    QCOMPARE(values.value(u"DTEND"_s), u"20260310T100000Z"_s);
    QCOMPARE(values.value(u"SUMMARY"_s), u"QTX VISIT V1"_s);
    QCOMPARE(values.value(u"END"_s), u"VCALENDAR"_s);
}

void tst_OutlookCalendarExporter::payloadIsTakenWhenAskedFor()
{
    const CalendarItem item
        = visit(u"V1"_s, QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)), u"first"_s);
    OutlookCalendarExporter exporter;
    exporter.exportToOutlookFile({item});
    // The exporter was handed the same shared object, so this would show in the payload if the
    // text were built only on request.
    item->label = u"changed while the dialog is open"_s;
    QVERIFY(exporter.payload().contains(u":first\r\n"_s));
    exporter.exportToOutlookFile({item});
    // The label is short enough to stay on the property's first line, at 70 bytes; a longer one
    // would be cut by a soft break and not be found as one piece.
    QVERIFY(exporter.payload().contains(u":changed while the dialog is open\r\n"_s));
    QVERIFY(!exporter.payload().contains(u":first\r\n"_s));
}

void tst_OutlookCalendarExporter::writeReplacesTheFileOrSaysWhy()
{
    TestStorage storage;
    const QString path = storage.filePath(u"calendar.vcs"_s);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Longer than the new calendar, so any remainder of the old content would show in the
    // comparison with the payload.
    old.write(QByteArray(5000, 'x'));
    old.close();
    OutlookCalendarExporter exporter;
    exporter.exportToOutlookFile(
        {visit(u"V1"_s, QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)), u"ü"_s)});
    QCOMPARE(exporter.writeTo(path), OutlookCalendarExporter::WriteResult::Ok);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), exporter.payload().toUtf8());

    // A folder that is a file cannot take it.
    QFile blocker(storage.filePath(u"blocker"_s));
    // Opening it for writing creates the file, and a path below a plain file cannot be opened.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    QCOMPARE(exporter.writeTo(storage.filePath(u"blocker/calendar.vcs"_s), &error),
        OutlookCalendarExporter::WriteResult::Failed);
    QVERIFY(!error.isEmpty());

    // Set only after the writes that must succeed. Even an empty calendar takes 77 bytes, so the
    // export cannot fit.
    const FileSizeLimit full(64);
    QVERIFY(full.isActive());
    QCOMPARE(exporter.writeTo(storage.filePath(u"full.vcs"_s), &error),
        OutlookCalendarExporter::WriteResult::NotEnoughStorage);
    // A write that runs out of room must not leave a partial file behind.
    QVERIFY(!QFile::exists(storage.filePath(u"full.vcs"_s)));
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_OutlookCalendarExporter)
#include "tst_OutlookCalendarExporter.moc"
