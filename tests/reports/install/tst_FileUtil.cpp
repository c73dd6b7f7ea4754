/*
 * Checks a file writer and reader that work in increments of 262144 bytes, one per call, with the
 * caller deciding when the next one runs. The first call opens the file and does the first
 * increment; the test then asks for more until a report says complete, and finally cleans up.
 * Progress arrives as events, which a listener collects into a list that both the loops and the
 * comparisons use. Open failures come back as a false result with a message and send no event.
 */
#include "platform/events/EventTarget.h"
#include "reports/install/FileUtil.h"
#include "reports/install/FileUtilEvent.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

struct Report {
    qint64 written;
    qint64 total;
    bool complete;
};

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The pattern repeats every 251 bytes, which does not divide the increment size. The second
    // increment thus begins with 198 rather than 0, and increments swapped or written twice would
    // not compare equal.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 % 251);
    return bytes;
}

} // namespace

// The chunked writer and reader, paced by the test as a caller paces them.
class tst_FileUtil : public QObject
{
    Q_OBJECT

private:
    QList<Report> m_reports;
    QByteArray m_readBytes;
    QObject m_context;

    // Clears the results of the previous case, then records each report. Reading and writing send
    // the same event type, so one listener serves both; the file's bytes are taken only from the
    // report that says complete.
    void listen(FileUtil &util)
    {
        m_reports.clear();
        m_readBytes.clear();
        EventTarget::listen<FileUtilEvent>(&util, QString(FileUtilEvent::WRITE_INCREMENT_COMPLETE),
            &m_context, [this](const FileUtilEvent &event) {
                m_reports.append({event.bytesWritten, event.bytesTotal, event.isComplete});
                if (event.isComplete)
                    m_readBytes = event.readFileBytes;
            });
    }

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void writesInIncrementsTheCallerPaces_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QList<qint64>>("reported");
        // Even with nothing to write one complete report is needed, since the loop in the test
        // ends on nothing else.
        QTest::newRow("empty payload: one complete report of 0 of 0") << qsizetype(0) << QList<qint64>{0};
        // A payload that fills its last increment is complete with that increment; no empty third
        // report may follow.
        QTest::newRow("exactly two increments")
            << qsizetype(2 * FileUtil::DEFAULT_BUFFER_SIZE) << QList<qint64>{262144, 524288};
        QTest::newRow("one byte over")
            << qsizetype(2 * FileUtil::DEFAULT_BUFFER_SIZE + 1) << QList<qint64>{262144, 524288, 524289};
    }

    void writesInIncrementsTheCallerPaces()
    {
        QFETCH(qsizetype, size);
        QFETCH(QList<qint64>, reported);
        QTemporaryDir dir;
        // Neither of the two folders exists yet, so the writer has to create them.
        const QString file = dir.filePath(u"deep/er/file.bin"_s);
        const QByteArray payload = pattern(size);
        FileUtil util;
        listen(util);
        QString error;
        QVERIFY2(util.writeIncrementalBytesToFile(file, payload, &error), qPrintable(error));
        // Exactly one increment a call.
        QCOMPARE(m_reports.size(), 1);
        // Reports are delivered within the call, so the list already holds one entry here and
        // grows by one each time round.
        while (!m_reports.last().complete)
            QVERIFY2(util.writeNextIncrement(&error), qPrintable(error));
        util.cleanUp();
        QList<qint64> written;
        for (const Report &r : m_reports) {
            written.append(r.written);
            // The total is the full payload size from the first report on, not the amount handled
            // so far.
            QCOMPARE(r.total, qint64(size));
        }
        QCOMPARE(written, reported);
        QFile back(file);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), payload);
    }

    void writeEmptiesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"f"_s);
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(QByteArray(1000, 'x')) == 1000);
        old.close();
        FileUtil util;
        QString error;
        QVERIFY(util.writeIncrementalBytesToFile(file, "new", &error));
        util.cleanUp();
        // Without emptying the file first, 997 old bytes would remain behind the three new ones
        // and the size would still be 1000.
        QCOMPARE(QFileInfo(file).size(), 3);
    }

    void readsInIncrementsAndHandsTheBytesOverAtTheEnd_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QList<qint64>>("reported");
        // Two full increments reach 524288, and the last one brings the remaining 75712 bytes.
        QTest::newRow("600,000 bytes") << qsizetype(600000) << QList<qint64>{262144, 524288, 600000};
        QTest::newRow("empty file") << qsizetype(0) << QList<qint64>{0};
    }

    void readsInIncrementsAndHandsTheBytesOverAtTheEnd()
    {
        QFETCH(qsizetype, size);
        QFETCH(QList<qint64>, reported);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"r"_s);
        const QByteArray payload = pattern(size);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(payload) == payload.size());
        out.close();
        FileUtil util;
        listen(util);
        QString error;
        QVERIFY(util.readIncrementalBytesToFile(file, &error));
        while (!m_reports.last().complete)
            QVERIFY(util.readNextIncrement(&error));
        util.cleanUp();
        QList<qint64> read;
        // When reading, the field for bytes written holds the number of bytes read so far.
        for (const Report &r : m_reports)
            read.append(r.written);
        QCOMPARE(read, reported);
        QCOMPARE(m_readBytes, payload);
    }

    void openFailuresAreReturned()
    {
        QTemporaryDir dir;
        FileUtil util;
        listen(util);
        QString error;
        QVERIFY(!util.readIncrementalBytesToFile(dir.filePath(u"missing"_s), &error));
        QVERIFY(error.contains(u"cannot be opened for reading"_s));
        // A folder where the file should be.
        QVERIFY(QDir(dir.path()).mkdir(u"taken"_s));
        // Emptied so that the next check cannot see the message of the failed read.
        error.clear();
        QVERIFY(!util.writeIncrementalBytesToFile(dir.filePath(u"taken"_s), "x", &error));
        QVERIFY(error.contains(u"cannot be opened for writing"_s));
        QVERIFY(m_reports.isEmpty());
    }
};

} // namespace qtx

// Files and events need no windows, so the test runs with a core application and no display.
QTEST_GUILESS_MAIN(qtx::tst_FileUtil)
#include "tst_FileUtil.moc"
