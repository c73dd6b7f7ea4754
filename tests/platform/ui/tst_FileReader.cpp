/*
 * Checks an asynchronous file read with a limit of 1000 bytes. Each data row puts a file, a folder
 * or nothing at a temporary path, starts the read with a context object and lets the event loop
 * run until the answer arrives, then compares status, name, extension and bytes. A second case
 * destroys the context before the event loop runs and expects no answer.
 */
#include "platform/ui/FileReader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_FileReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void readsWithinTheLimitOnly_data();
    void readsWithinTheLimitOnly();
    void noAnswerOnceTheCallerIsGone();
};

void tst_FileReader::readsWithinTheLimitOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("status");
    using S = FileRead::Status;
    QTest::newRow("at the limit") << u"Dock photo.JPG"_s << qint64(1000) << int(S::Read);
    QTest::newRow("one byte over") << u"over.png"_s << qint64(1001) << int(S::TooLarge);
    // Sparse: were it read, the test would hold four gigabytes.
    QTest::newRow("four gigabytes") << u"huge.png"_s << (qint64(4) << 30) << int(S::TooLarge);
    QTest::newRow("a folder") << u"folder.jpg"_s << qint64(-1) << int(S::Failed);
    QTest::newRow("gone") << u"missing.jpg"_s << qint64(-2) << int(S::Failed);
}

void tst_FileReader::readsWithinTheLimitOnly()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The size doubles as a code: -1 makes a folder at the path, -2 leaves the path empty, and
    // zero or more makes a file of that size.
    if (size == -1) {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else if (size >= 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (size <= 1001)
            file.write(QByteArray(size, 'x'));
        else
            QVERIFY(file.resize(size));
    }
    std::optional<FileRead> answer;
    QObject context;
    FileReader::system().read(path, 1000, &context, [&](const FileRead &read) { answer = read; });
    QVERIFY(!answer); // never inside the call
    QTRY_VERIFY(answer);
    QCOMPARE(int(answer->status), status);
    QCOMPARE(answer->name, name);
    QCOMPARE(answer->extension, QFileInfo(name).suffix());
    // A file over the limit delivers no bytes at all, not its first 1000.
    QCOMPARE(answer->bytes, status == int(FileRead::Status::Read) ? QByteArray(size, 'x') : QByteArray());
}

void tst_FileReader::noAnswerOnceTheCallerIsGone()
{
    QTemporaryDir dir;
    int answers = 0;
    {
        QObject context;
        FileReader::system().read(
            dir.filePath(u"a.jpg"_s), 10, &context, [&](const FileRead &) { ++answers; });
    }
    // The path is missing, which would still be answered with Failed, so silence here comes from
    // the dead context. The wait gives a queued answer time to arrive and be counted.
    QTest::qWait(20);
    QCOMPARE(answers, 0);
}

QTEST_MAIN(tst_FileReader)
#include "tst_FileReader.moc"
