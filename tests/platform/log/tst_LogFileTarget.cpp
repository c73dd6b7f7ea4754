/*
 * Checks the log file byte for byte: a Logger hands its event to the running LoggingAgent, which
 * writes to log.txt in the directory it was given. Most formatting tests pass a ManualClock, so
 * the time at the start of a line is known in advance; those on the system clock search for parts
 * of a line instead. The user name and the Qt message routing belong to the whole process, not to
 * one agent, so tests that change them affect what later lines look like. The rotation, clearing
 * and failure tests mostly drive LogFileTarget directly.
 */
#include "platform/core/ApplicationInfo.h"
#include "platform/core/Clock.h"
#include "platform/log/Log.h"
#include "platform/log/LogFileTarget.h"
#include "platform/log/LoggingAgent.h"
#include "support/TestStorage.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

// The two names fall on either side of the category filter: "qt." messages are dropped, "org.qtx."
// ones are kept.
Q_LOGGING_CATEGORY(toolkitCategory, "qt.widgets.painting")
Q_LOGGING_CATEGORY(ownQtCategory, "org.qtx.sample.Thing")

namespace {
// A failing QVERIFY here records the failure and returns from this helper, not from the test that
// called it. The file is closed on return, so its full size is on disk for the code under test.
void writeSized(const QString &path, qint64 size)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(f.write(QByteArray(size, 'x')) == size);
}
} // namespace

class tst_LogFileTarget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineFormat_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("prefix");
        // Month, day and hour are single digits here: the date stays unpadded (3/7/2015) while the
        // time is padded to two digits and the milliseconds to three, so 7 ms reads 007.
        QTest::newRow("first line of a run")
            << QDateTime(QDate(2015, 3, 7), QTime(9, 5, 3, 7)) << u"3/7/2015-09:05:03.007-"_s;
        QTest::newRow("midnight, May 1")
            << QDateTime(QDate(2016, 5, 1), QTime(0, 0, 0, 0)) << u"5/1/2016-00:00:00.000-"_s;
        QTest::newRow("two-digit ms")
            << QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59, 45)) << u"12/31/2016-23:59:59.045-"_s;
        QTest::newRow("ms 999") << QDateTime(QDate(2020, 1, 2), QTime(10, 1, 2, 999))
                                << u"1/2/2020-10:01:02.999-"_s;
    }
    void lineFormat()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, prefix);
        QTemporaryDir dir;
        ManualClock clock(when);
        LoggingAgent agent(dir.path(), &clock);
        Log::getLogger(u"Zorvik"_s).info(u"init:Application started"_s);
        // Comparing the whole file also proves that nothing else is written before or after the
        // line, and that it ends in CR LF.
        QCOMPARE(test::TestStorage::fileBytes(dir.filePath(u"log.txt"_s)),
            (prefix + u"[INFO]-Zorvik-init:Application started\r\n"_s).toUtf8());
    }

    void usernameAppearsOnceKnown()
    {
        QTemporaryDir dir;
        ManualClock clock(QDateTime(QDate(2015, 3, 7), QTime(9, 5, 3, 7)));
        LoggingAgent agent(dir.path(), &clock);
        const Logger db = Log::getLogger(u"org.qtx.norvan.database.Database"_s);
        db.info(u"before"_s);
        // The logger was fetched before the name was set, yet its next line must carry it: the
        // name is looked up when a line is logged, not kept in the Logger.
        ApplicationInfo::setLoggingUsername(u"JSMITH"_s);
        db.warn(u"after {0} of {1}"_s, 3, u"five"_s);
        ApplicationInfo::setLoggingUsername(u"ADOE"_s);
        // A null string fills {0} with nothing; the placeholder itself must not remain.
        db.fatal(u"onInitError:Database initialization error. message={0}"_s, QString());
        const QList<QByteArray> lines = test::TestStorage::fileBytes(dir.filePath(u"log.txt"_s)).split('\n');
        // Three lines ending in CR LF, split at the LF, give four pieces: each line keeps its CR
        // and the last piece is empty.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], "3/7/2015-09:05:03.007-[INFO]-org.qtx.norvan.database.Database-before\r");
        QCOMPARE(lines[1],
            "3/7/2015-09:05:03.007-[WARN]-org.qtx.norvan.database.Database-[JSMITH]-after 3 of five\r");
        QCOMPARE(lines[2],
            "3/7/2015-09:05:03.007-[FATAL]-org.qtx.norvan.database.Database-[ADOE]-"
            "onInitError:Database initialization error. message=\r");
    }

    void messagesKeepTheirLineBreaksAndUnknownPlaceholders()
    {
        QTemporaryDir dir;
        ManualClock clock(QDateTime(QDate(2015, 3, 7), QTime(9, 5, 3, 7)));
        LoggingAgent agent(dir.path(), &clock);
        // Only {0} has an argument: {1} is beyond the list and {x} is no number, so both stay as
        // written. The line break belongs to the message text and is kept as a bare LF. No user
        // name is expected either, although the test before this one left ADOE set.
        Log::getLogger(u"Zorvik"_s).debug(u"a\nb {1} {x} {0}"_s, u"zero"_s);
        QCOMPARE(test::TestStorage::fileBytes(dir.filePath(u"log.txt"_s)),
            "3/7/2015-09:05:03.007-[DEBUG]-Zorvik-a\nb {1} {x} zero\r\n");
    }

    void outsideValuesCannotForgeLines()
    {
        QTemporaryDir dir;
        ManualClock clock(QDateTime(QDate(2015, 3, 7), QTime(9, 5, 3, 7)));
        LoggingAgent agent(dir.path(), &clock);
        ApplicationInfo::setLoggingUsername(u"jdoe\r\n3/7/2015-09:05:03.007-[INFO]-Zorvik-forged"_s);
        Log::getLogger(u"Zorvik"_s)
            .info(u"login refused: {0}"_s, QString(u"a\nb"_s + QChar(0x2028) + u"c"_s));
        // The name is shared by the process, so it is cleared for the tests that follow. The line
        // already written keeps it.
        ApplicationInfo::setLoggingUsername(QString());
        QCOMPARE(test::TestStorage::fileBytes(dir.filePath(u"log.txt"_s)),
            "3/7/2015-09:05:03.007-[INFO]-Zorvik-[jdoe\\r\\n3/7/2015-09:05:03.007-[INFO]-Zorvik-forged]-"
            "login refused: a\\nb\\u2028c\r\n");
    }

    void toolkitAndZipCategoriesAreDropped()
    {
        QTemporaryDir dir;
        LoggingAgent agent(dir.path());
        // Even the fatal level does not get a dropped category into the file.
        Log::getLogger(u"qt.network.ssl"_s).fatal(u"dropped"_s);
        Log::getLogger(u"org.quazip.Reader"_s).error(u"dropped"_s);
        Log::getLogger(u"org.qtx.components.DateRange"_s).info(u"kept"_s);
        const QByteArray text = test::TestStorage::fileBytes(dir.filePath(u"log.txt"_s));
        QVERIFY(!text.contains("dropped"));
        QVERIFY(text.contains("-org.qtx.components.DateRange-kept\r\n"));
    }

    void qtMessagesAreRouted()
    {
        QTemporaryDir dir;
        LoggingAgent agent(dir.path());
        // Routing replaces the process's message handler, so it is removed again below before the
        // agent goes away.
        Log::installQtMessageRouting();
        QTest::ignoreMessage(QtWarningMsg, "visible warning");
        qWarning("visible warning");
        // ignoreMessage() fails the test if the message never arrives, so routing must still pass
        // on to the earlier handler even what it keeps out of the file.
        QTest::ignoreMessage(QtWarningMsg, "toolkit noise");
        qCWarning(toolkitCategory, "toolkit noise");
        QTest::ignoreMessage(QtCriticalMsg, "own category");
        qCCritical(ownQtCategory, "own category");
        Log::removeQtMessageRouting();
        const QByteArray text = test::TestStorage::fileBytes(dir.filePath(u"log.txt"_s));
        // A plain qWarning() has Qt's category "default", and a critical message is logged as
        // ERROR.
        QVERIFY2(text.contains("-[WARN]-default-visible warning\r\n"), text.constData());
        QVERIFY(text.contains("-[ERROR]-org.qtx.sample.Thing-own category\r\n"));
        QVERIFY(!text.contains("toolkit noise"));
    }

    void rotationAtStart_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("rotated");
        // Rotation needs more than 2000000 bytes; a file of exactly that size is carried on.
        QTest::newRow("exactly the limit stays") << qint64(2000000) << false;
        QTest::newRow("one byte more rotates") << qint64(2000001) << true;
    }
    void rotationAtStart()
    {
        QFETCH(qint64, size);
        QFETCH(bool, rotated);
        QTemporaryDir dir;
        const QString log = dir.filePath(u"log.txt"_s);
        const QString old = dir.filePath(u"old_log.txt"_s);
        writeSized(log, size);
        {
            QFile f(old);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // These 19 bytes are the size expected below when nothing rotates; after a rotation
            // the old file has the size of the former log.
            f.write("previous generation");
        }
        // Constructing the target is enough to rotate, with no event logged. QFileInfo gives size
        // 0 for a missing file too, so the check holds whether the log was moved away or emptied.
        LogFileTarget target(dir.path());
        QCOMPARE(QFileInfo(log).size(), rotated ? 0 : size);
        QCOMPARE(QFileInfo(old).size(), rotated ? size : qint64(19));
    }

    void noLogFileAtStartMakesNoCopy()
    {
        QTemporaryDir dir;
        LogFileTarget target(dir.path());
        QVERIFY(!QFile::exists(dir.filePath(u"old_log.txt"_s)));
        // The file is created by the first event, not by the constructor.
        QVERIFY(!QFile::exists(dir.filePath(u"log.txt"_s)));
        target.logEvent(LogEvent{LogLevel::Info, u"Zorvik"_s, u"first"_s});
        QVERIFY(QFile::exists(dir.filePath(u"log.txt"_s)));
    }

    void unwritableDirectoryNeverThrowsAtTheCaller()
    {
        QTemporaryDir dir;
        // A plain file where the directory should be: every open fails.
        const QString blocker = dir.filePath(u"blocked"_s);
        writeSized(blocker, 1);
        LogFileTarget target(blocker);
        target.logEvent(LogEvent{LogLevel::Error, u"Zorvik"_s, u"lost"_s});
        target.logEvent(LogEvent{LogLevel::Error, u"Zorvik"_s, u"lost again"_s});
        QCOMPARE(QFileInfo(blocker).size(), qint64(1));
    }

    void agentOnUncreatableStorageKeepsRunning()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(u"blocked"_s);
        writeSized(blocker, 1);
        // An agent made without a directory takes its storage from this variable. The path lies
        // below a plain file, so it cannot be created. The variable is unset only after the agent
        // has gone, and must be, or later tests would inherit it.
        qputenv("QTX_STORAGE_DIR", (blocker + u"/storage"_s).toUtf8());
        {
            LoggingAgent agent;
            Log::getLogger(u"Zorvik"_s).info(u"init:Application started"_s);
            ApplicationInfo::setLoggingUsername(u"JSMITH"_s);
            Log::getLogger(u"Zorvik"_s).error(u"still running"_s);
        }
        qunsetenv("QTX_STORAGE_DIR");
        QCOMPARE(QFileInfo(blocker).size(), qint64(1));
    }

    void clearEmptiesTheFile()
    {
        QTemporaryDir dir;
        LogFileTarget target(dir.path());
        target.logEvent(LogEvent{LogLevel::Info, u"Zorvik"_s, u"line"_s});
        QVERIFY(QFileInfo(target.filePath()).size() > 0);
        target.clear();
        QCOMPARE(QFileInfo(target.filePath()).size(), qint64(0));
    }
};

QTEST_GUILESS_MAIN(tst_LogFileTarget)
#include "tst_LogFileTarget.moc"
