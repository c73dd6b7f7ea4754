/*
 * Runs the runtime unpacker in a child process, kills that child at points spread over its file
 * operations, and inspects what is left on disk. The same executable plays both roles: main sends
 * a start with the child flag to runChild, and any other start to Qt Test. The parent writes an
 * archive, reads its expected contents back through QuaZip, and lets one undisturbed child run
 * count the file operations. That count sets the range for the kills, and after each kill and each
 * rerun the device folder is compared with the expected contents.
 */
#include "devserver/ReportGeneratorFiles.h"
#include "platform/events/EventTarget.h"
#include "reports/install/ReportAttainmentClientV3.h"
#include "reports/install/ReportAttainmentEvent.h"
#include "support/KilledChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Both the child's argument list and main use this flag; together with the archive path it gives
// the argc of 3 that main tests for.
constexpr auto CHILD_FLAG = "--unpack-child";

// The child: unpacks the archive into QTX_STORAGE_DIR; 0 once complete.
int runChild(const QString &archive)
{
    ReportAttainmentClientV3 unpacker({.storageDirectory = {}, .bufferSize = 16384, .pauseMs = 0});
    // -1 means no event has arrived yet. The listeners set 0 or 1, and the wait below ends on
    // either, so a new outcome must not be negative.
    int outcome = -1;
    QObject context;
    EventTarget::addEventListener(
        &unpacker, QString(ReportAttainmentEvent::COMPLETE), &context, [&outcome](Event &) { outcome = 0; });
    EventTarget::addEventListener(
        &unpacker, QString(ReportAttainmentEvent::ERROR), &context, [&outcome](Event &) { outcome = 1; });
    // The listeners are in place before this call, so an event sent while it is still running is
    // not missed.
    unpacker.extractZipBytes(archive);
    // A child that hears nothing for 60 seconds exits with 4, which the parent can tell from 0 for
    // complete and 1 for an error event.
    if (!QTest::qWaitFor([&outcome] { return outcome >= 0; }, 60000))
        return 4;
    return outcome;
}

// The archive's files and their bytes.
QHash<QString, QByteArray> archiveFiles(const QString &archive)
{
    // An archive that cannot be opened gives an empty hash, and an entry that cannot be opened is
    // left out. The caller's check on the size catches an empty result.
    QHash<QString, QByteArray> files;
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return files;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        // Folder entries end in a slash and have no bytes to compare.
        if (name.endsWith(u'/'))
            continue;
        QuaZipFile entry(&zip);
        if (entry.open(QIODevice::ReadOnly))
            files.insert(name, entry.readAll());
    }
    return files;
}

} // namespace

// An unpacking of the runtime archive killed at any file operation (a power
// cut, the system's task killer) never leaves the runtime's marker without
// the whole runtime, and a fresh unpacking afterwards completes it.
class tst_RuntimeUnpackerKill : public QObject
{
    Q_OBJECT

    // With the marker present, every file of the archive is there whole.
    static void verifyMarkerMeansWhole(
        const QString &storage, const QHash<QString, QByteArray> &expected, const QByteArray &where)
    {
        // No marker is an acceptable state after a kill, so the check passes here. Callers that
        // need a finished runtime must test for the marker themselves.
        if (!QFileInfo::exists(QDir(storage).filePath(QString(ReportAttainmentClientV3::MARKER))))
            return;
        // Only the archive's files are looked up; extra files in storage go unnoticed. A failing
        // QVERIFY2 records the failure and leaves this helper, but not the function that called
        // it.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QFile file(QDir(storage).filePath(it.key()));
            QVERIFY2(file.open(QIODevice::ReadOnly), where + ": " + it.key().toUtf8() + " is missing");
            QVERIFY2(file.readAll() == it.value(), where + ": " + it.key().toUtf8() + " differs");
        }
    }

private Q_SLOTS:
    void killedAtEveryStepNeverLeavesAHalfRuntime()
    {
        if (!test::KilledChild::isAvailable())
            QSKIP("the preload library was not built");
        QTemporaryDir work;
        const QString archive = work.filePath(u"jre.zip"_s);
        QString error;
        // Several files of several increments, so kills land inside writes and among the renames.
        QVERIFY2(
            ReportGeneratorFiles::writeRuntimeArchive(archive, 600000, 200000, &error), qPrintable(error));
        const QHash<QString, QByteArray> expected = archiveFiles(archive);
        // With an empty hash the comparison loop would have nothing to check and every later step
        // would pass.
        QVERIFY(expected.size() >= 6);
        const QString device = work.filePath(u"device"_s);
        const test::KilledChild child({QString::fromLatin1(CHILD_FLAG), archive});

        // A whole run first: it completes and tells how many file operations it makes.
        QDir().mkpath(device);
        const test::ChildRun whole = child.run(device, 0);
        QVERIFY2(!whole.killed && whole.exitCode == 0, qPrintable(u"exit code %1"_s.arg(whole.exitCode)));
        // The run must make more operations than the 20 handed to killAtSpreadPoints below.
        QVERIFY2(whole.ioCalls > 20, qPrintable(QString::number(whole.ioCalls)));
        verifyMarkerMeansWhole(device, expected, "whole run");
        // verifyMarkerMeansWhole also passes without a marker, so its presence is asserted
        // separately.
        QVERIFY(QFileInfo::exists(QDir(device).filePath(QString(ReportAttainmentClientV3::MARKER))));

        child.killAtSpreadPoints(device, whole.ioCalls, 20,
            {.prepare =
                    [&] {
                        // Emptying the folder keeps files of an earlier round from making a broken
                        // unpacking look whole.
                        QDir(device).removeRecursively();
                        QDir().mkpath(device);
                    },
                .afterKill
                = [&](const QByteArray &where) { verifyMarkerMeansWhole(device, expected, where); },
                .afterRerun =
                    [&](const QByteArray &where) {
                        QVERIFY2(QFileInfo::exists(
                                     QDir(device).filePath(QString(ReportAttainmentClientV3::MARKER))),
                            where);
                        verifyMarkerMeansWhole(device, expected, where + ", then a fresh run");
                        // A finished rerun must also have cleared away the staging folder,
                        // including what the killed run may have left in it.
                        QVERIFY2(!QFileInfo::exists(QDir(device).filePath(
                                     QString(ReportAttainmentClientV3::STAGING_FOLDER))),
                            where);
                    }});
    }
};

// Written out instead of QTEST_MAIN because the child must not start the tests. runChild's result
// becomes the process exit code that the parent reads, and both roles need an application object
// for their event handling.
int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], CHILD_FLAG) == 0) {
        QCoreApplication application(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication application(argc, argv);
    tst_RuntimeUnpackerKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_RuntimeUnpackerKill.moc"
