/*
 * Packs small zip archives, has ReportAttainmentClientV3 unpack them into a temporary storage
 * folder, and compares the end event and the resulting files with what each archive should give.
 * writeZip() builds archives, including ones with false sizes or checksums, unpack() runs one
 * client until it ends and records what it reported, and tree() turns a folder into a sorted list
 * that can be compared. init() gives every test row a new root holding the storage folder, the
 * archive path and a sentinel file. In the failure tests jre/README.txt acts as the marker: it
 * comes first in the archive, and its absence afterwards shows that nothing was left half
 * installed.
 */
#include "platform/events/EventTarget.h"
#include "reports/install/ReportAttainmentClientV3.h"
#include "reports/install/ReportAttainmentEvent.h"
#include "support/FileSizeLimit.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <optional>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace qtx::test {

// Tests fill this by position, as in {name, data, {}, false, true} for an encrypted entry, so the
// order of the fields must not change.
struct ZipEntry {
    QString name;
    QByteArray data = {};
    QFile::Permissions permissions = {};
    bool symlink = false;
    bool encrypted = false;
    // Raw entries: the stored bytes as given, with the declared size and checksum.
    bool raw = false;
    int method = Z_DEFLATED;
    quint64 declaredSize = 0;
    quint32 crc = 0;
};

} // namespace qtx::test

// Has to stand at global scope, which is why the qtx namespace is opened only after it.
Q_DECLARE_METATYPE(qtx::test::ZipEntry)

namespace qtx {

using test::ZipEntry;

namespace {

// Writes the entries in the order given, which the tests use to put the marker first. Returns
// false at the first failure and may then leave a partial archive behind.
bool writeZip(const QString &path, const QList<ZipEntry> &entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const ZipEntry &entry : entries) {
        QuaZipNewInfo info(entry.name);
        // Entries without permissions keep the defaults of QuaZipNewInfo.
        if (entry.permissions)
            info.setPermissions(entry.permissions);
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes. Octal 0120777
        // is the symbolic link type 0120000 with mode 0777; the entry's data is then the link
        // target.
        if (entry.symlink)
            info.externalAttr = 0120777u << 16;
        if (entry.raw) {
            // Raw bytes are stored without being inflated, so QuaZip cannot count their real size
            // and records this one.
            info.uncompressedSize = entry.declaredSize;
        }
        QuaZipFile file(&zip);
        // A password that is not null makes QuaZip encrypt the entry. The checksum argument
        // matters for raw entries; for others it is worked out from the data.
        if (!file.open(QIODevice::WriteOnly, info, entry.encrypted ? "secret" : nullptr, entry.crc,
                entry.method, Z_DEFAULT_COMPRESSION, entry.raw))
            return false;
        file.write(entry.data);
        // A raw entry closes with the size and checksum it was opened with.
        file.close();
        // close() returns nothing, so a failure while finishing the entry shows only here.
        if (file.getZipError() != UNZ_OK)
            return false;
    }
    // The central directory is written on closing, so the archive counts as good only after the
    // check that follows.
    zip.close();
    return zip.getZipError() == UNZ_OK;
}

quint32 crcOf(const QByteArray &bytes)
{
    // Starting from 0 gives the CRC-32 that zip entries carry. The length is cut to 32 bits, ample
    // for the 64 MiB used here.
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// Every file below a folder with its bytes, as "path=bytes" lines.
QStringList tree(const QString &folder)
{
    QStringList files;
    // Hidden files are listed too, so leftovers in .runtime-staging would show up. Folders are not
    // listed, so an empty one goes unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Forty bytes are enough to tell the test files apart and keep a failure message short;
        // full lengths are checked separately where they matter.
        files.append(QDir(folder).relativeFilePath(path) + u'=' + QString::fromLatin1(f.readAll().left(40)));
    }
    // The iterator promises no order, and the lists are compared element by element.
    files.sort();
    return files;
}

} // namespace

// The runtime archive unpacked into a storage folder of the test's own, from
// real archives made here; beside the storage folder lies a sentinel that no
// archive may reach.
class tst_RuntimeUnpacker : public QObject
{
    Q_OBJECT

private:
    // Optional so that init() can replace it: emplace() removes the previous folder and creates
    // the next.
    std::optional<QTemporaryDir> m_root;
    QString m_storage;
    QString m_archive;

    struct Outcome {
        QString type;
        QString message;
        // Counts every end event, so that a second one after the first is noticed.
        int events = 0;
        QList<std::pair<qint64, qint64>> totals;
    };

    // Storage folder and pause are set here whatever the caller passed; limits such as maxEntries
    // are kept. A new client is made per call, so a second run knows of the first only through the
    // files on disk.
    Outcome unpack(ReportAttainmentClientV3::Options options = {})
    {
        options.storageDirectory = m_storage;
        options.pauseMs = 0;
        ReportAttainmentClientV3 client(options);
        Outcome outcome;
        // Declared after the client and the outcome and so destroyed before them, which cuts the
        // progress connection before the client goes.
        QObject context;
        for (const QLatin1StringView type : {ReportAttainmentEvent::COMPLETE, ReportAttainmentEvent::ERROR}) {
            EventTarget::listen<ReportAttainmentEvent>(
                &client, QString(type), &context, [&outcome](const ReportAttainmentEvent &event) {
                    outcome.type = event.type();
                    outcome.message = event.message;
                    ++outcome.events;
                });
        }
        connect(&client, &ReportAttainmentClientV3::totalProgressChanged, &context,
            [&outcome](qint64 value, qint64 maximum) {
                outcome.totals.append({value, maximum});
            });
        // The listeners have to be in place before this, since an archive without entries ends
        // within the call itself.
        client.extractZipBytes(m_archive);
        // On a timeout the warning alone fails the test, because init() makes every warning a
        // failure.
        if (!QTest::qWaitFor([&] { return outcome.events > 0; }, 20000))
            qWarning("the unpacking never ended");
        // One more turn of the event loop lets an end event still waiting in the queue be counted.
        QTest::qWait(0);
        return outcome;
    }

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        m_root.emplace();
        m_storage = m_root->filePath(u"storage"_s);
        QVERIFY(QDir().mkpath(m_storage));
        QFile sentinel(m_root->filePath(u"sentinel.txt"_s));
        // The size check guards the later comparison with "untouched", which is 9 bytes long.
        QVERIFY(sentinel.open(QIODevice::WriteOnly) && sentinel.write("untouched") == 9);
        // Lies beside the storage folder, so tree(m_storage) does not list the archive.
        m_archive = m_root->filePath(u"jre.zip"_s);
    }

    void unpacksFilesAndFoldersAndPlacesTheMarkerLast()
    {
        QVERIFY(writeZip(m_archive,
            {{u"jre/"_s}, {u"jre/README.txt"_s, "Runtime"},
                {u"jre/bin/java"_s, "#!/bin/sh\n",
                    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                        | QFile::ExeGroup},
                {u"jre/lib/big.bin"_s, QByteArray(600000, 'z')}, {u"jre/lib/empty"_s, {}}}));
        const Outcome done = unpack();
        QCOMPARE(done.type, QString(ReportAttainmentEvent::COMPLETE));
        QCOMPARE(done.message, u"Processing Complete"_s);
        QCOMPARE(done.events, 1);
        QCOMPARE(tree(m_storage),
            (QStringList{u"jre/README.txt=Runtime"_s, u"jre/bin/java=#!/bin/sh\n"_s,
                u"jre/lib/big.bin="_s + QString(40, u'z'), u"jre/lib/empty="_s}));
        QCOMPARE(QFileInfo(m_storage + u"/jre/lib/big.bin"_s).size(), 600000);
        // The launcher keeps its execute bits; a plain file gets none.
        QVERIFY(QFileInfo(m_storage + u"/jre/bin/java"_s).isExecutable());
        QVERIFY(!QFileInfo(m_storage + u"/jre/lib/big.bin"_s).isExecutable());
        // The overall bar ends one short of the count.
        QCOMPARE(done.totals.last(), (std::pair<qint64, qint64>{4, 5}));
        // Looked up by itself, since tree() would miss a staging folder left behind empty.
        QVERIFY(!QFileInfo::exists(m_storage + u"/.runtime-staging"_s));
    }

    void presentFilesStayAndASecondRunWritesNothing()
    {
        QVERIFY(
            writeZip(m_archive, {{u"jre/README.txt"_s, "Runtime"}, {u"jre/a.txt"_s, "from the archive"}}));
        QVERIFY(QDir().mkpath(m_storage + u"/jre"_s));
        QFile present(m_storage + u"/jre/a.txt"_s);
        QVERIFY(present.open(QIODevice::WriteOnly) && present.write("mine") == 4);
        present.close();
        QCOMPARE(unpack().type, QString(ReportAttainmentEvent::COMPLETE));
        QCOMPARE(tree(m_storage), (QStringList{u"jre/README.txt=Runtime"_s, u"jre/a.txt=mine"_s}));
        const QDateTime written = QFileInfo(m_storage + u"/jre/README.txt"_s).lastModified();
        // Gives a rewritten file a later time, so that the comparison below could tell it from an
        // untouched one.
        QTest::qWait(20);
        QCOMPARE(unpack().type, QString(ReportAttainmentEvent::COMPLETE));
        QCOMPARE(QFileInfo(m_storage + u"/jre/README.txt"_s).lastModified(), written);
    }

    void anArchiveWithoutEntriesCompletesAtOnce()
    {
        // Only the end of the central directory: what zip writes for no files.
        QFile empty(m_archive);
        // 4 signature bytes and 18 zero bytes make the 22 bytes of an end record without a
        // comment. The length 4 is given explicitly to the constructor.
        QVERIFY(empty.open(QIODevice::WriteOnly)
            && empty.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')) == 22);
        empty.close();
        ReportAttainmentClientV3::Options options;
        options.storageDirectory = m_storage;
        options.pauseMs = 0;
        // unpack() is not used here because it turns the event loop while waiting, which would
        // hide an event that comes late.
        ReportAttainmentClientV3 client(options);
        QString type;
        QObject context;
        QString message;
        for (const QLatin1StringView kind : {ReportAttainmentEvent::COMPLETE, ReportAttainmentEvent::ERROR}) {
            EventTarget::listen<ReportAttainmentEvent>(
                &client, QString(kind), &context, [&type, &message](const ReportAttainmentEvent &event) {
                    type = event.type();
                    message = event.message;
                });
        }
        client.extractZipBytes(m_archive);
        // Compared straight after the call with no event loop in between, so the event must be
        // delivered before extractZipBytes() returns.
        QCOMPARE(type + u' ' + message, u"ReportAttainmentComplete Processing Complete"_s);
    }

    void hostileArchivesAreRefusedBeforeAnyWrite_data()
    {
        QTest::addColumn<ZipEntry>("entry");
        QTest::addColumn<QString>("reason");
        QTest::newRow("parent") << ZipEntry{u"../x"_s, "out"} << u"is not a path inside"_s;
        // The first ".." only undoes jre; the second leaves the storage folder, so the path would
        // end at x beside it.
        QTest::newRow("parent inside") << ZipEntry{u"jre/../../x"_s, "out"} << u"is not a path inside"_s;
        QTest::newRow("absolute") << ZipEntry{u"/etc/x"_s, "out"} << u"is not a path inside"_s;
        QTest::newRow("drive and slash") << ZipEntry{u"C:/x"_s, "out"} << u"is not a path inside"_s;
        QTest::newRow("drive") << ZipEntry{u"C:x"_s, "out"} << u"is not a path inside"_s;
        // Only Windows treats backslashes as separators, but the name is expected to be refused on
        // any platform.
        QTest::newRow("backslashes") << ZipEntry{u"jre\\..\\x"_s, "out"} << u"is not a path inside"_s;
        QTest::newRow("empty part") << ZipEntry{u"jre//x"_s, "out"} << u"is not a path inside"_s;
        QTest::newRow("dot part") << ZipEntry{u"jre/./x"_s, "out"} << u"is not a path inside"_s;
        QTest::newRow("symbolic link")
            << ZipEntry{u"jre/link"_s, "../../sentinel.txt", {}, true} << u"is a symbolic link"_s;
        QTest::newRow("encrypted") << ZipEntry{u"jre/secret"_s, "hidden", {}, false, true}
                                   << u"is encrypted"_s;
    }

    void hostileArchivesAreRefusedBeforeAnyWrite()
    {
        QFETCH(ZipEntry, entry);
        QFETCH(QString, reason);
        // A harmless entry first: even it is not written.
        QVERIFY(writeZip(m_archive, {{u"jre/README.txt"_s, "Runtime"}, entry}));
        const Outcome failed = unpack();
        QCOMPARE(failed.type, QString(ReportAttainmentEvent::ERROR));
        QVERIFY2(failed.message.contains(reason), qPrintable(failed.message));
        QCOMPARE(failed.events, 1);
        QCOMPARE(tree(m_storage), QStringList{});
        // The contents are compared, not just the name, so an overwritten sentinel would fail.
        QCOMPARE(tree(m_root->path()).filter(u"sentinel"_s), QStringList{u"sentinel.txt=untouched"_s});
        // Finds anything new beside the storage folder, such as the x that the parent rows aim at.
        QCOMPARE(QDir(m_root->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{u"jre.zip"_s, u"sentinel.txt"_s, u"storage"_s}));
    }

    void oversizedArchivesAreRefusedBeforeAnyWrite()
    {
        QVERIFY(
            writeZip(m_archive, {{u"jre/README.txt"_s, "Runtime"}, {u"jre/lib/a"_s, QByteArray(5000, 'a')}}));
        ReportAttainmentClientV3::Options capped;
        // The entries inflate to 7 + 5000 = 5007 bytes. The repeated letter deflates to far less
        // than 4096, so the limit has to apply to inflated sizes.
        capped.maxTotalBytes = 4096;
        const Outcome failed = unpack(capped);
        QCOMPARE(failed.type, QString(ReportAttainmentEvent::ERROR));
        QVERIFY2(failed.message.contains(u"more than 4096"_s), qPrintable(failed.message));
        QCOMPARE(tree(m_storage), QStringList{});

        ReportAttainmentClientV3::Options few;
        // The entries would fit by size; two of them against a limit of one is what gets this
        // archive refused.
        few.maxEntries = 1;
        const Outcome many = unpack(few);
        QVERIFY2(many.message.contains(u"2 entries, more than 1"_s), qPrintable(many.message));
    }

    void anEntryInflatingPastItsSizeEndsTheUnpacking()
    {
        // 1 KiB declared, 64 MiB inflated, with the checksum of all of it: the
        // reader stops at the declared size, whose bytes do not match.
        const QByteArray zeros(64 * 1024 * 1024, '\0');
        const QByteArray deflated = qCompress(zeros, 9);
        // qCompress: 4 bytes of length, a 2-byte zlib header, the raw stream, 4 bytes of checksum.
        const QByteArray raw = deflated.mid(6, deflated.size() - 10);
        QVERIFY(writeZip(m_archive,
            {{u"jre/README.txt"_s, "Runtime"},
                {u"jre/lib/bomb"_s, raw, {}, false, false, true, Z_DEFLATED, 1024, crcOf(zeros)}}));
        // The declared sizes add up to only 7 + 1024 = 1031 bytes, so the failure comes while
        // reading the entry and not from a size limit.
        const Outcome failed = unpack();
        QCOMPARE(failed.type, QString(ReportAttainmentEvent::ERROR));
        QVERIFY2(failed.message.contains(u"\"jre/lib/bomb\" is damaged"_s), qPrintable(failed.message));
        // The marker was staged, never placed; the staging is gone.
        QCOMPARE(tree(m_storage), QStringList{});
    }

    void aDamagedEntryEndsTheUnpacking()
    {
        const QByteArray data = "the runtime's library";
        // Method 0 stores the bytes uncompressed and the declared size is right, which leaves the
        // checksum as the only thing wrong.
        QVERIFY(writeZip(m_archive,
            {{u"jre/README.txt"_s, "Runtime"},
                {u"jre/lib/x"_s, data, {}, false, false, true, 0, quint64(data.size()), 0xdeadbeef}}));
        const Outcome failed = unpack();
        QCOMPARE(failed.type, QString(ReportAttainmentEvent::ERROR));
        QVERIFY2(failed.message.contains(u"is damaged"_s), qPrintable(failed.message));
        QCOMPARE(tree(m_storage), QStringList{});
    }

    void aFullDiskEndsTheUnpackingAndLeavesNoMarker()
    {
        QVERIFY(writeZip(
            m_archive, {{u"jre/README.txt"_s, "Runtime"}, {u"jre/lib/big"_s, QByteArray(300000, 'b')}}));
        Outcome failed;
        {
            // The archive is written before the limit starts. Under it the 7-byte marker can still
            // be written, while the 300,000-byte file cannot.
            test::FileSizeLimit limit(100000);
            QVERIFY(limit.isActive());
            failed = unpack();
        }
        QCOMPARE(failed.type, QString(ReportAttainmentEvent::ERROR));
        QVERIFY2(failed.message.contains(u"cannot be written"_s), qPrintable(failed.message));
        QCOMPARE(tree(m_storage), QStringList{});
        // A fresh run completes.
        QCOMPARE(unpack().type, QString(ReportAttainmentEvent::COMPLETE));
        QCOMPARE(QFileInfo(m_storage + u"/jre/lib/big"_s).size(), 300000);
    }

    void anArchiveMadeByZipUnpacks()
    {
        const QString zip = QStandardPaths::findExecutable(u"zip"_s);
        if (zip.isEmpty())
            QSKIP("zip is not installed");
        const QString source = m_root->filePath(u"source"_s);
        QVERIFY(QDir().mkpath(source + u"/jre/bin"_s));
        QFile readme(source + u"/jre/README.txt"_s);
        QVERIFY(readme.open(QIODevice::WriteOnly) && readme.write("Runtime") == 7);
        // Closing flushes the buffered bytes, so that the zip program finds the full file.
        readme.close();
        QFile java(source + u"/jre/bin/java"_s);
        QVERIFY(java.open(QIODevice::WriteOnly) && java.write("#!/bin/sh\n") == 10);
        java.close();
        QVERIFY(java.setPermissions(java.permissions() | QFile::ExeOwner));
        QProcess run;
        // Run from the source folder, so the entry names start with jre/ and not with a temporary
        // path.
        run.setWorkingDirectory(source);
        run.start(zip, {u"-qr"_s, m_archive, u"jre"_s});
        QVERIFY(run.waitForFinished() && run.exitCode() == 0);
        QCOMPARE(unpack().type, QString(ReportAttainmentEvent::COMPLETE));
        QCOMPARE(tree(m_storage), (QStringList{u"jre/README.txt=Runtime"_s, u"jre/bin/java=#!/bin/sh\n"_s}));
        QVERIFY(QFileInfo(m_storage + u"/jre/bin/java"_s).isExecutable());
    }

    void anUnreadableArchiveIsAnError()
    {
        QFile junk(m_archive);
        QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("not a zip at all") > 0);
        junk.close();
        const Outcome failed = unpack();
        QCOMPARE(failed.type, QString(ReportAttainmentEvent::ERROR));
        QVERIFY2(failed.message.contains(u"cannot be opened"_s), qPrintable(failed.message));
    }
};

} // namespace qtx

// Needs no GUI application; the class name is qualified because the macro stands outside the
// namespace.
QTEST_GUILESS_MAIN(qtx::tst_RuntimeUnpacker)
#include "tst_RuntimeUnpacker.moc"
