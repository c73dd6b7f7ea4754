/*
 * Checks how a user's own calendar activities are keyed, validated, added, edited, moved and
 * deleted. The writer under test does not store anything by itself: it answers with a transaction,
 * or with a message when it refuses, and the tests run that transaction on the fixture's database
 * and read the rows back. The order is the same throughout: insert starting rows, open the
 * fixture, create the writer, run its change, then query. The tests that depend on clock readings
 * put the process in a named time zone first, because keys and zone texts are derived from local
 * time.
 */
#include "calendar/ActivityWriter.h"
#include "calendar/CalendarDatabase.h"
#include "database/AuditKeys.h"
#include "database/Database.h"
#include "platform/i18n/ResourceManager.h"
#include "support/LocalZone.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// Expected messages come from the same resources the writer is given, so the checks compare which
// message was chosen and don't depend on its wording.
QString text(QLatin1StringView key)
{
    return ResourceManager::instance().getString(QString(key));
}

QDateTime at(QDate day, int hour, int minute = 0, int second = 0)
{
    return CalendarDatabase::local(day, QTime(hour, minute, second));
}

// A Tuesday in Berlin's winter time, well before the change on 29 March.
const QDate day(2026, 3, 10);
} // namespace

class tst_ActivityWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Makes any Qt warning fail the running test. Qt drops the pattern after a test function, so
    // it is set again before each data row.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void keyFormat_data();
    void keyFormat();
    void keysStayUnique();
    void timeZoneText_data();
    void timeZoneText();
    void checks_data();
    void checks();
    void addWritesTheRowAndGivesItsItem();
    void updateChangesRowAndItem();
    void deleteRecordsOneDeletion();
    void movedTimes();
};

void tst_ActivityWriter::keyFormat_data()
{
    // A key is the employee number, a dash, the date as month, day and two-digit year, then the
    // time. The hour after midnight is written as 24 and not 00, so 00:07:09 on 9 March gives
    // "030926 24:07:09", while one o'clock is a plain 01.
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("key");
    QTest::newRow("after midnight") << QDateTime(QDate(2026, 3, 9), QTime(0, 7, 9))
                                    << u"E1-030926 24:07:09"_s;
    QTest::newRow("afternoon") << QDateTime(QDate(2026, 3, 9), QTime(14, 30)) << u"E1-030926 14:30:00"_s;
    QTest::newRow("one in the morning")
        << QDateTime(QDate(2026, 12, 31), QTime(1, 0, 59)) << u"E1-123126 01:00:59"_s;
}

void tst_ActivityWriter::keyFormat()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, key);
    const LocalZone zone("Europe/Berlin");
    // The formatter takes milliseconds since the epoch, which carry no zone, so the clock reading
    // in the key comes from the local zone.
    QCOMPARE(AuditKeys::formatActivityKey(u"E1"_s, moment.toMSecsSinceEpoch()), key);
}

// One second twice, a key some row already holds, and the repeated hour of
// the autumn change each give a key of their own.
void tst_ActivityWriter::keysStayUnique()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    // Takes the key that the first add would otherwise get, so even that one has to move on by a
    // second.
    fixture.builder().insert(
        u"nv_emp_calendar"_s, {{u"SEQ"_s, u"E1-102526 02:30:00"_s}, {u"EMP_NO"_s, u"E1"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    // The user is given in capitals while the employee row says "jdoe"; the E1 keys below show
    // that the employee is found all the same.
    ActivityWriter writer(fixture.db(), fixture.clock(), u"JDOE"_s, ResourceManager::instance());
    QStringList keys;
    // In Berlin 00:30 UTC is 02:30 summer time and 01:30 UTC is 02:30 winter time, so all three
    // moments read 02:30:00. With that key taken, they get 02:30:01, 02:30:02 and 02:30:03.
    for (const QDateTime &moment : {QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC),
             QDateTime(QDate(2026, 10, 25), QTime(1, 30), Qt::UTC),
             QDateTime(QDate(2026, 10, 25), QTime(1, 30), Qt::UTC)}) {
        fixture.clock().setNow(moment);
        const ActivityWriter::Change change = writer.add(u"Office"_s, {}, at(day, 9), at(day, 10));
        QVERIFY(change.transaction);
        // Stored before the next add, so the next key has to avoid this row too.
        QVERIFY2(fixture.run(*change.transaction), qPrintable(fixture.errorText()));
        keys.append(change.item->activitySeq);
    }
    QCOMPARE(keys, (QStringList{u"E1-102526 02:30:01"_s, u"E1-102526 02:30:02"_s, u"E1-102526 02:30:03"_s}));
    // The row inserted up front and the three added ones: no add replaced another row.
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM nv_emp_calendar"_s).toInt(), 4);
}

void tst_ActivityWriter::timeZoneText_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    const QDate winter(2026, 1, 15);
    const QDate summer(2026, 7, 15);
    // The number after "GMT-" is how many hours the zone lies behind UTC. New York in winter is
    // five behind, giving "GMT-5"; Berlin is one ahead, which counts as -1 and gives the double
    // dash of "GMT--1".
    QTest::newRow("New York, winter") << QByteArray("America/New_York") << winter << u"GMT-5"_s;
    QTest::newRow("New York, summer") << QByteArray("America/New_York") << summer << u"GMT-4"_s;
    // Parts of an hour are written as decimals: three and a half hours behind gives 3.5, and
    // Kathmandu's 5 hours 45 minutes ahead gives -5.75.
    QTest::newRow("St John's, winter") << QByteArray("America/St_Johns") << winter << u"GMT-3.5"_s;
    QTest::newRow("St John's, summer") << QByteArray("America/St_Johns") << summer << u"GMT-2.5"_s;
    QTest::newRow("UTC") << QByteArray("UTC") << winter << u"GMT-0"_s;
    QTest::newRow("Berlin, winter") << QByteArray("Europe/Berlin") << winter << u"GMT--1"_s;
    QTest::newRow("Berlin, summer") << QByteArray("Europe/Berlin") << summer << u"GMT--2"_s;
    QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata") << winter << u"GMT--5.5"_s;
    QTest::newRow("Kathmandu") << QByteArray("Asia/Kathmandu") << winter << u"GMT--5.75"_s;
}

void tst_ActivityWriter::timeZoneText()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    const LocalZone local(zone.constData());
    // The date decides between winter and summer offset. Noon UTC keeps the moment on the intended
    // day in the zones listed.
    QCOMPARE(ActivityWriter::timeZoneText(QDateTime(date, QTime(12, 0), Qt::UTC)), text);
}

void tst_ActivityWriter::checks_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("message");
    // The start stays at 09:00 in every row and only the end moves, so the end rules can be read
    // off the offset: -60 seconds is refused, 0 is allowed.
    const QDateTime start = at(day, 9);
    // A name made only of spaces counts as missing.
    QTest::newRow("add: blank name") << false << u"jdoe"_s << u"   "_s << start
                                     << text(ActivityWriter::MISSING_NAME_KEY);
    QTest::newRow("add: no user") << false << QString() << u"Office"_s << start
                                  << text(ActivityWriter::USER_MISSING_KEY);
    // Adding needs the employee behind the user, since the number goes into both the key and the
    // row. A user without one gets the generic message, unlike an absent user, who has a message
    // of his own.
    QTest::newRow("add: no employee")
        << false << u"nobody"_s << u"Office"_s << start << text(ActivityWriter::GENERIC_ERROR_KEY);
    QTest::newRow("add: end before start") << false << u"jdoe"_s << u"Office"_s << start.addSecs(-60)
                                           << text(ActivityWriter::END_BEFORE_START_KEY);
    QTest::newRow("add: end at the start") << false << u"jdoe"_s << u"Office"_s << start << QString();
    QTest::newRow("add: user in other letter case")
        << false << u"JDoe"_s << u" Office "_s << start.addSecs(3600) << QString();
    // An edit reports a blank name with a different message from an add.
    QTest::newRow("edit: blank name")
        << true << u"jdoe"_s << u" "_s << start << text(ActivityWriter::MISSING_TITLE_KEY);
    QTest::newRow("edit: end before start") << true << u"jdoe"_s << u"Office"_s << start.addSecs(-60)
                                            << text(ActivityWriter::END_BEFORE_START_KEY);
    // An edit finds its row by the key the item already carries, so it passes for a user who has
    // no employee row.
    QTest::newRow("edit: user without employee row")
        << true << u"nobody"_s << u"Office"_s << start << QString();
}

void tst_ActivityWriter::checks()
{
    QFETCH(bool, edit);
    QFETCH(QString, user);
    QFETCH(QString, name);
    QFETCH(QDateTime, end);
    QFETCH(QString, message);
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    ActivityWriter writer(fixture.db(), fixture.clock(), user, ResourceManager::instance());
    // Used by the edit rows alone. For an add it stays untouched, so the title check at the end
    // holds there without saying anything about the writer.
    auto item = std::make_shared<QtxCalendarObject>();
    item->isActivity = true;
    item->activitySeq = u"E1-030926 14:30:00"_s;
    const ActivityWriter::Change change = edit ? writer.update(item, name, u"d"_s, at(day, 9), end)
                                               : writer.add(name, u"d"_s, at(day, 9), end);
    QCOMPARE(change.message, message);
    // Message and transaction exclude each other: a caller may run the transaction exactly when
    // the message is empty.
    QCOMPARE(change.transaction.has_value(), message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(item->title, QString()); // a refused edit leaves the item as it was
}

void tst_ActivityWriter::addWritesTheRowAndGivesItsItem()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    // 13:45:12 UTC is 14:45:12 in Berlin, the time expected in the key.
    fixture.clock().setNow(QDateTime(QDate(2026, 3, 4), QTime(13, 45, 12), Qt::UTC));
    ActivityWriter writer(fixture.db(), fixture.clock(), u"jdoe"_s, ResourceManager::instance());
    // Both times carry seconds on purpose. They are cut, not rounded: 09:15:40 is stored as 09:15
    // and 11:00:59 as 11:00.
    const ActivityWriter::Change change
        = writer.add(u" Training "_s, u"Cold chain"_s, at(day, 9, 15, 40), at(day, 11, 0, 59));
    QVERIFY(change.transaction);
    QVERIFY2(fixture.run(*change.transaction), qPrintable(fixture.errorText()));
    QCOMPARE(change.item->activitySeq, u"E1-030426 14:45:12"_s);
    QVERIFY(change.item->isActivity);
    // The blank check ignores spaces, but the name itself is kept as typed, in the item and in the
    // row.
    QCOMPARE(change.item->title, u" Training "_s);
    QCOMPARE(change.item->startTime, at(day, 9, 15));
    const QVariantMap row = fixture.rows(u"SELECT * FROM nv_emp_calendar"_s).first();
    QCOMPARE(row.value(u"SEQ"_s).toString(), u"E1-030426 14:45:12"_s);
    QCOMPARE(row.value(u"EMP_NO"_s).toString(), u"E1"_s);
    QCOMPARE(row.value(u"NAME"_s).toString(), u" Training "_s);
    QCOMPARE(row.value(u"DESCR"_s).toString(), u"Cold chain"_s);
    QCOMPARE(row.value(u"START_DATE_TIME"_s).toDateTime(), at(day, 9, 15));
    QCOMPARE(row.value(u"END_DATE_TIME"_s).toDateTime(), at(day, 11, 0));
    // Taken from Berlin's winter offset, one hour ahead of UTC.
    QCOMPARE(row.value(u"TIME_ZONE"_s).toString(), u"GMT--1"_s);
    QCOMPARE(row.value(u"CREATE_DATE"_s).toDateTime(), fixture.clock().now());
    QCOMPARE(row.value(u"CREATE_USER"_s).toString(), u"jdoe"_s);
    QCOMPARE(row.value(u"DIRTY_FLG"_s).toString(), u"Y"_s);
    // The dates have to be stored as floating-point numbers. Reading them back as date-times would
    // not reveal a text column, so the storage type is asked of SQLite directly.
    QCOMPARE(fixture.value(u"SELECT typeof(START_DATE_TIME) || typeof(CREATE_DATE) FROM nv_emp_calendar"_s)
                 .toString(),
        u"realreal"_s);
}

void tst_ActivityWriter::updateChangesRowAndItem()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    fixture.builder().insert(u"nv_emp_calendar"_s,
        {{u"SEQ"_s, u"E1-030926 14:30:00"_s}, {u"EMP_NO"_s, u"E1"_s}, {u"NAME"_s, u"Old"_s},
            {u"CREATE_USER"_s, u"jdoe"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    // A user other than the creator, so the last two checks can tell the modifying user from the
    // creating one. This user has no employee row either.
    ActivityWriter writer(fixture.db(), fixture.clock(), u"someone.else"_s, ResourceManager::instance());
    auto item = std::make_shared<QtxCalendarObject>();
    item->isActivity = true;
    // The key is what links the item to its row; without it the update would have nothing to
    // match.
    item->activitySeq = u"E1-030926 14:30:00"_s;
    const ActivityWriter::Change change = writer.update(item, u"New"_s, u"More"_s, at(day, 8), at(day, 9));
    QVERIFY(change.transaction);
    // The transaction also says what it touches, one table and six columns, and that is checked
    // before it runs.
    QCOMPARE(change.transaction->tables, QStringList{u"nv_emp_calendar"_s});
    QCOMPARE(change.transaction->columns.size(), 6);
    QVERIFY2(fixture.run(*change.transaction), qPrintable(fixture.errorText()));
    // The item passed in is changed in place. The description goes to its label, so a caller
    // holding the same shared item sees the new texts.
    QCOMPARE(item->title, u"New"_s);
    QCOMPARE(item->label, u"More"_s);
    QCOMPARE(item->endTime, at(day, 9));
    const QVariantMap row = fixture.rows(u"SELECT * FROM nv_emp_calendar"_s).first();
    QCOMPARE(row.value(u"NAME"_s).toString(), u"New"_s);
    QCOMPARE(row.value(u"START_DATE_TIME"_s).toDateTime(), at(day, 8));
    QCOMPARE(row.value(u"MODIFY_USER"_s).toString(), u"someone.else"_s);
    QCOMPARE(row.value(u"CREATE_USER"_s).toString(), u"jdoe"_s);
}

void tst_ActivityWriter::deleteRecordsOneDeletion()
{
    CalendarDatabase fixture;
    // The quote inside the key is there to break any statement that pastes the key in without
    // escaping it.
    const QString key = u"E1-03'0926 14:30:00"_s;
    fixture.builder().insert(u"nv_emp_calendar"_s, {{u"SEQ"_s, key}, {u"EMP_NO"_s, u"E1"_s}});
    // A second activity of the same employee, which must survive: the deletion goes by key and not
    // by employee.
    fixture.builder().insert(u"nv_emp_calendar"_s, {{u"SEQ"_s, u"E1-other"_s}, {u"EMP_NO"_s, u"E1"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    ActivityWriter writer(fixture.db(), fixture.clock(), u"nobody"_s, ResourceManager::instance());
    QVERIFY2(fixture.run(writer.remove(key)), qPrintable(fixture.errorText()));
    QCOMPARE(fixture.value(u"SELECT SEQ FROM nv_emp_calendar"_s).toString(), u"E1-other"_s);
    const QList<QVariantMap> deletions = fixture.rows(u"SELECT * FROM user_deletes"_s);
    QCOMPARE(deletions.size(), 1);
    // The recorded deletion is a complete SQL text with the key written into it, so its quote has
    // to be doubled. The name and case of "seq" are part of the expected text.
    QCOMPARE(deletions.first().value(u"DELETE_STATEMENT"_s).toString(),
        u"DELETE FROM nv_emp_calendar WHERE seq = 'E1-03''0926 14:30:00'"_s);
    QCOMPARE(deletions.first().value(u"USERNAME"_s).toString(), u"nobody"_s);
    // Deleting what is gone already records nothing more.
    QVERIFY2(fixture.run(writer.remove(key)), qPrintable(fixture.errorText()));
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM user_deletes"_s).toInt(), 1);
}

void tst_ActivityWriter::movedTimes()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    fixture.builder().insert(u"nv_emp_calendar"_s, {{u"SEQ"_s, u"E1-x"_s}, {u"EMP_NO"_s, u"E1"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    ActivityWriter writer(fixture.db(), fixture.clock(), u"jdoe"_s, ResourceManager::instance());
    // Moving takes the key and the two times and returns the transaction directly, with no message
    // to look at first.
    QVERIFY2(fixture.run(writer.updateTimes(u"E1-x"_s, at(day, 13), at(day, 14, 30))),
        qPrintable(fixture.errorText()));
    const QVariantMap row = fixture.rows(u"SELECT * FROM nv_emp_calendar"_s).first();
    QCOMPARE(row.value(u"START_DATE_TIME"_s).toDateTime(), at(day, 13));
    QCOMPARE(row.value(u"END_DATE_TIME"_s).toDateTime(), at(day, 14, 30));
    // A move marks the row as modified by the writer's user at the clock's present moment, just as
    // an edit names its user.
    QCOMPARE(row.value(u"MODIFY_DATE"_s).toDateTime(), fixture.clock().now());
    QCOMPARE(row.value(u"MODIFY_USER"_s).toString(), u"jdoe"_s);
}

} // namespace qtx::test

// Runs with a core application and no GUI, so the test needs no display.
QTEST_GUILESS_MAIN(qtx::test::tst_ActivityWriter)
#include "tst_ActivityWriter.moc"
