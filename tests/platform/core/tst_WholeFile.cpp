/*
 * Exercises writing, reading, copying and flushing of whole files on real folders. The common
 * thread is all or nothing: a call either succeeds with exactly the new bytes, or reports failure
 * and leaves the earlier content as it was. Each test builds its own TestStorage and relies on it
 * starting empty, because some tests compare the folder listing exactly.
 */
#include "platform/core/StorageError.h"
#include "platform/core/WholeFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_WholeFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesIntoNewFolders();
    void replacesWithoutLeftovers();
    void failureKeepsThePreviousFile();
    void fullDiskKeepsThePreviousFileAndSaysSo();
    void readsFilesAndResources();
    void copiesOverTheTarget();
    void flushesOnlyAFileThatIsThere();
};

void tst_WholeFile::writesIntoNewFolders()
{
    test::TestStorage storage;
    const QString path = storage.filePath(u"a/b/c.txt"_s);
    QString error;
    // The folders a and a/b do not exist yet, so the write has to create them itself.
    QVERIFY2(WholeFile::write(path, "first", &error), qPrintable(error));
    QCOMPARE(test::TestStorage::fileBytes(path), QByteArray("first"));
    // Empty content is a valid write, and the error argument may be left out.
    QVERIFY(WholeFile::write(storage.filePath(u"empty.txt"_s), {}));
    QCOMPARE(test::TestStorage::fileBytes(storage.filePath(u"empty.txt"_s)), QByteArray());
}

void tst_WholeFile::replacesWithoutLeftovers()
{
    test::TestStorage storage;
    const QString path = storage.filePath(u"prefs.txt"_s);
    QVERIFY(WholeFile::write(path, QByteArray(4096, 'x')));
    // The second text is much shorter than the 4096 bytes before it, so a tail left by overwriting
    // in place would show.
    QVERIFY(WholeFile::write(path, "short"));
    QCOMPARE(test::TestStorage::fileBytes(path), QByteArray("short"));
    // Hidden files are listed too, so that a temporary file with a leading dot would be noticed if
    // it stayed behind.
    QCOMPARE(QDir(storage.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"prefs.txt"_s});
}

void tst_WholeFile::failureKeepsThePreviousFile()
{
    test::TestStorage storage;
    // A folder where the file should be, and a file where its folder should be.
    QVERIFY(QDir(storage.path()).mkpath(u"taken"_s));
    QString error;
    QVERIFY(!WholeFile::write(storage.filePath(u"taken"_s), "bytes", &error));
    QVERIFY(error.contains(storage.filePath(u"taken"_s)));
    QVERIFY(QFileInfo(storage.filePath(u"taken"_s)).isDir());

    const QString blocker = storage.filePath(u"blocker"_s);
    QVERIFY(WholeFile::write(blocker, "kept"));
    // Cleared so that the check below cannot pass on the text left by the first failure.
    error.clear();
    // The parent of inner.txt is a plain file, so the folder cannot be made. The write must fail
    // without removing what stands in its way.
    QVERIFY(!WholeFile::write(blocker + u"/inner.txt"_s, "bytes", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(test::TestStorage::fileBytes(blocker), QByteArray("kept"));
}

// A write the disk cuts short is no whole file: the old one stays, and the
// reason says the storage is full.
void tst_WholeFile::fullDiskKeepsThePreviousFileAndSaysSo()
{
    test::TestStorage storage;
    const QString path = storage.filePath(u"prefs.txt"_s);
    QVERIFY(WholeFile::write(path, "kept"));
    QString error;
    {
        // The 4096-byte write crosses this limit of 64 partway through. The block keeps the limit
        // away from the checks after it.
        const test::FileSizeLimit full(64);
        // Without a working limit the write would succeed, and the test would blame WholeFile for
        // it.
        QVERIFY(full.isActive());
        QVERIFY(!WholeFile::write(path, QByteArray(4096, 'x'), &error));
    }
    QVERIFY2(StorageError::isOutOfStorageText(error), qPrintable(error));
    QCOMPARE(test::TestStorage::fileBytes(path), QByteArray("kept"));
    QCOMPARE(QDir(storage.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"prefs.txt"_s});
}

void tst_WholeFile::readsFilesAndResources()
{
    test::TestStorage storage;
    const QString path = storage.filePath(u"bytes.bin"_s);
    // The length is given because the first byte is a NUL, which would otherwise end the text at
    // once. The 9 bytes are two control bytes, the four letters, CR, LF and 0xFF; they must come
    // back without any newline or text conversion.
    const QByteArray bytes("\x00\x01line\r\n\xff", 9);
    QVERIFY(WholeFile::write(path, bytes));
    QCOMPARE(WholeFile::read(path), std::optional<QByteArray>(bytes));

    QString error;
    // A file that cannot be read gives nullopt, which keeps it apart from an empty file.
    QCOMPARE(WholeFile::read(storage.filePath(u"absent"_s), &error), std::nullopt);
    QVERIFY(error.contains(storage.filePath(u"absent"_s)));
    QCOMPARE(WholeFile::read(storage.path()), std::nullopt);

    // A path that starts with a colon and a slash names a Qt resource compiled into the program,
    // so read has to take those as well as disk files.
    const std::optional<QByteArray> descriptor = WholeFile::read(u":/app/zorvik-app.xml"_s);
    QVERIFY(descriptor && descriptor->contains("<application"));
}

void tst_WholeFile::copiesOverTheTarget()
{
    test::TestStorage storage;
    const QString source = storage.filePath(u"log.txt"_s);
    const QString target = storage.filePath(u"old_log.txt"_s);
    QVERIFY(WholeFile::write(source, "new lines"));
    // The target starts with 22 bytes and the source has 9, so old bytes left at the end would be
    // seen.
    QVERIFY(WholeFile::write(target, "older and longer lines"));
    QString error;
    QVERIFY2(WholeFile::copy(source, target, &error), qPrintable(error));
    QCOMPARE(test::TestStorage::fileBytes(target), QByteArray("new lines"));
    QCOMPARE(test::TestStorage::fileBytes(source), QByteArray("new lines"));

    // A source that cannot be read leaves the target as it was.
    QVERIFY(!WholeFile::copy(storage.filePath(u"absent.txt"_s), target, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(test::TestStorage::fileBytes(target), QByteArray("new lines"));
    QCOMPARE(QDir(storage.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList{u"log.txt"_s, u"old_log.txt"_s}));
}

void tst_WholeFile::flushesOnlyAFileThatIsThere()
{
    test::TestStorage storage;
    const QString path = storage.filePath(u"live.db.incoming"_s);
    QVERIFY(WholeFile::write(path, "pages"));
    QString error;
    QVERIFY2(WholeFile::flushToDisk(path, &error), qPrintable(error));
    QCOMPARE(test::TestStorage::fileBytes(path), QByteArray("pages"));

    const QString missing = storage.filePath(u"gone.db.incoming"_s);
    QVERIFY(!WholeFile::flushToDisk(missing, &error));
    QVERIFY2(error.contains(missing), qPrintable(error));
    // Opening a file for writing can create it, so the failed flush must also be shown to leave
    // nothing behind.
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(!WholeFile::flushToDisk(storage.path(), &error));
}

QTEST_GUILESS_MAIN(tst_WholeFile)
#include "tst_WholeFile.moc"
