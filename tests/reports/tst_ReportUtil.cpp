/*
 * Tests how report names are made, how reports are written and handed to a viewer, and how the
 * Java runtime behind them is found. Each test, and each data row, runs between init() and
 * cleanup(), which give it new storage and documents folders, empty records and no registered
 * opener. The code under test reaches the outside through process-wide hooks: the desktop's
 * handler for file addresses, the backup-exclusion callback, the documents folder and an
 * environment variable for the device kind. The tests put recorders or temporary values there,
 * call ReportFiles or ReportUtil, then compare the records and the files on disk.
 */
#include "platform/core/Clock.h"
#include "platform/core/NativeServices.h"
#include "platform/core/ZorvikUtils.h"
#include "reports/PDFOpener.h"
#include "reports/ReportFiles.h"
#include "reports/ReportUtil.h"
#include "support/FileSizeLimit.h"
#include "support/TestStorage.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Stands where the desktop's PDF viewer would be asked, catching the real call.
class ViewerCatcher : public QObject
{
    Q_OBJECT

public:
    // Addresses in the order they were asked for. An empty list proves that no viewer was asked.
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices finds this by the name "open" given to setUrlHandler, so it must stay a
    // slot taking one QUrl, and a rename has to be made in those strings too.
    void open(const QUrl &url) { opened.append(url); }
};

// Puts a file in place before the code under test runs, replacing one of the same name. The file
// is closed when the function returns, so the bytes are on disk for the next reader.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening a file for writing does not create its folders, and names such as jre/README.txt or
    // javahome/java need one.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs as the device kind a runtime version string names, and back afterwards.
class DeviceKind
{
public:
    // The old value is read in the initializer list, before the body overwrites the variable. The
    // change holds for the whole process, so keep the object in a named local that lives as long
    // as the calls it should affect.
    explicit DeviceKind(const QString &runtimeVersion)
        : m_previous(qgetenv("QTX_RUNTIME_VERSION"))
    {
        qputenv("QTX_RUNTIME_VERSION", runtimeVersion.toUtf8());
    }
    ~DeviceKind()
    {
        // qgetenv gives an empty array for a variable that was not set, so that case removes the
        // variable again instead of leaving it set to nothing.
        if (m_previous.isEmpty())
            qunsetenv("QTX_RUNTIME_VERSION");
        else
            qputenv("QTX_RUNTIME_VERSION", m_previous);
    }

private:
    QByteArray m_previous;
};

} // namespace

class tst_ReportUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order declared and matches a _data slot to its test by name,
    // so the two must be renamed together.
    void init();
    void cleanup();

    void reportingInstalled_data();
    void reportingInstalled();
    void javaLauncherFollowsTheSystem_data();
    void javaLauncherFollowsTheSystem();
    void namesInOneMillisecondDiffer();
    void nameAlreadyInTheFolderIsPassedOver();
    void storedReportNames_data();
    void storedReportNames();
    void writeReplacesAndMarksTheFile();
    void failedWriteOpensNothing();
    void openerAsksTheViewer_data();
    void openerAsksTheViewer();
    void withoutOpenerIOSCopiesIntoTheDocuments();
    void withoutOpenerElsewhereNothingHappens();

private:
    [[nodiscard]] QString documents() const { return m_documents->path(); }

    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<QTemporaryDir> m_documents;
    // Paths passed to the backup-exclusion callback, in call order and with repeats kept, as some
    // tests count them.
    QStringList m_excluded;
    ViewerCatcher m_viewer;
};

void tst_ReportUtil::init()
{
    // The pattern matches every message, so a single warning logged during a test fails it.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_storage = std::make_unique<test::TestStorage>();
    m_documents = std::make_unique<QTemporaryDir>();
    m_excluded.clear();
    m_viewer.opened.clear();
    // The callback holds a pointer to this object, so cleanup() replaces it with an empty one.
    NativeServices::setBackupExclusion([this](const QString &path) { m_excluded.append(path); });
    NativeServices::setDocumentsDirectory(documents());
    // Registration outlasts a test, so it is undone at both ends. The withoutOpener tests rely on
    // starting with none.
    NativeServices::unregisterComponent(QString(PDFOpener::FULL_NAME));
}

void tst_ReportUtil::cleanup()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    NativeServices::setBackupExclusion({});
    NativeServices::setDocumentsDirectory({});
    NativeServices::unregisterComponent(QString(PDFOpener::FULL_NAME));
    // The handler refers to m_viewer. Removing it keeps later file addresses from being recorded
    // by a test that did not ask for it.
    QDesktopServices::unsetUrlHandler(u"file"_s);
    m_storage.reset();
}

void tst_ReportUtil::reportingInstalled_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("javaFolder"); // what jre_mac.txt holds, relative to the storage directory
    QTest::addColumn<bool>("installed");
    // The runtime is represented by a README alone: outside the Mac, these rows count it as
    // installed with no java program in the folder.
    const QStringList both{u"jre/README.txt"_s, u"ZorvikReportGen.jar"_s};
    QTest::newRow("Windows with runtime and generator") << u"Windows 10"_s << both << QString() << true;
    QTest::newRow("Windows without the generator")
        << u"Windows 10"_s << QStringList{u"jre/README.txt"_s} << QString() << false;
    QTest::newRow("Windows without the runtime")
        << u"Windows 10"_s << QStringList{u"ZorvikReportGen.jar"_s} << QString() << false;
    QTest::newRow("Linux with both") << u"Debian GNU/Linux 12"_s << both << QString() << true;
    QTest::newRow("Mac with its runtime folder")
        << u"macOS Ventura (13.0)"_s << QStringList{u"javahome/java"_s, u"ZorvikReportGen.jar"_s}
        << u"javahome"_s << true;
    QTest::newRow("Mac in capitals") << u"MAC OS X"_s
                                     << QStringList{u"javahome/java"_s, u"ZorvikReportGen.jar"_s}
                                     << u"javahome"_s << true;
    QTest::newRow("Mac: the folder has no java")
        << u"macOS"_s << QStringList{u"javahome/other"_s, u"ZorvikReportGen.jar"_s} << u"javahome"_s << false;
    // The file then names a folder ending in a line break, while java lies in plain "javahome".
    // The expected false shows that the text is not trimmed.
    QTest::newRow("Mac: a trailing line break names another folder")
        << u"macOS"_s << QStringList{u"javahome/java"_s, u"ZorvikReportGen.jar"_s} << u"javahome\n"_s
        << false;
    QTest::newRow("Mac without jre_mac.txt")
        << u"macOS"_s << QStringList{u"javahome/java"_s, u"ZorvikReportGen.jar"_s} << QString() << false;
    QTest::newRow("Mac: the Windows runtime does not count") << u"macOS"_s << both << QString() << false;
    QTest::newRow("Mac without the generator")
        << u"macOS"_s << QStringList{u"javahome/java"_s} << u"javahome"_s << false;
}

void tst_ReportUtil::reportingInstalled()
{
    QFETCH(QString, system);
    QFETCH(QStringList, files);
    QFETCH(QString, javaFolder);
    QFETCH(bool, installed);
    for (const QString &f : files)
        writeFile(m_storage->filePath(f), "x");
    // An empty column means that jre_mac.txt is not written at all. Otherwise it gets the absolute
    // path, for example the storage path followed by /javahome.
    if (!javaFolder.isEmpty())
        writeFile(m_storage->filePath(u"jre_mac.txt"_s), m_storage->filePath(javaFolder).toUtf8());
    QCOMPARE(ReportUtil::isReportingInstalledOn(system), installed);
    QVERIFY(!ReportUtil::useCustomReporting());
}

void tst_ReportUtil::javaLauncherFollowsTheSystem_data()
{
    QTest::addColumn<QString>("system");
    // QByteArray() is null and QByteArray("") is empty but not null, which lets one column tell a
    // missing file from an empty one.
    QTest::addColumn<QByteArray>("macFile"); // jre_mac.txt's bytes; null: no such file
    QTest::addColumn<QString>("launcher"); // relative to the storage directory; empty: none
    QTest::newRow("Windows") << u"Windows 11 Version 22H2"_s << QByteArray() << u"jre/bin/java.exe"_s;
    QTest::newRow("Linux") << u"Debian GNU/Linux 12 (bookworm)"_s << QByteArray() << u"jre/bin/java"_s;
    QTest::newRow("Mac: the recorded folder")
        << u"macOS Sonoma (14.0)"_s << QByteArray("javahome") << u"javahome/java"_s;
    // The line break stays inside the path: the text "java home\n" gives the launcher "java
    // home\n/java".
    QTest::newRow("Mac: the file's text is taken whole")
        << u"Mac OS X"_s << QByteArray("java home\n") << u"java home\n/java"_s;
    QTest::newRow("Mac without jre_mac.txt") << u"macOS"_s << QByteArray() << QString();
    QTest::newRow("Mac with an empty jre_mac.txt") << u"macOS"_s << QByteArray("") << QString();
}

void tst_ReportUtil::javaLauncherFollowsTheSystem()
{
    QFETCH(QString, system);
    QFETCH(QByteArray, macFile);
    QFETCH(QString, launcher);
    if (!macFile.isNull()) {
        // A relative text would name a folder under the working directory: make it absolute.
        const QByteArray text
            = macFile.isEmpty() ? QByteArray("") : (m_storage->path() + u'/').toUtf8() + macFile;
        writeFile(m_storage->filePath(u"jre_mac.txt"_s), text);
    }
    const QString expected = launcher.isEmpty() ? QString() : m_storage->filePath(launcher);
    // No java program is created here, so the result is a path worked out from the system name and
    // the recorded text, not proof that a launcher exists.
    QCOMPARE(ReportUtil::javaLauncher(m_storage->path(), system), expected);
}

void tst_ReportUtil::namesInOneMillisecondDiffer()
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    ManualClock clock(at);
    // Neither name is written to disk, so the second can differ only because the first is
    // remembered. The clock stands still at ...123 and the second call goes on to ...124.
    const QString first = ReportFiles::newReportName(clock);
    const QString second = ReportFiles::newReportName(clock);
    QCOMPARE(first, u"report1700000000123.pdf"_s);
    QCOMPARE(second, u"report1700000000124.pdf"_s);
    // The clock moving on to a name already given moves past it too.
    clock.advanceMs(1);
    QCOMPARE(ReportFiles::newReportName(clock), u"report1700000000125.pdf"_s);
}

void tst_ReportUtil::nameAlreadyInTheFolderIsPassedOver()
{
    ManualClock clock(QDateTime::fromMSecsSinceEpoch(1600000000000, Qt::UTC));
    writeFile(QDir(ReportFiles::folder()).filePath(u"report1600000000000.pdf"_s), "earlier");
    writeFile(QDir(ReportFiles::folder()).filePath(u"report1600000000001.pdf"_s), "earlier");
    // The clock gives ...000, which is taken, as is ...001, so the first free number is ...002.
    // This time is earlier than those in the test before, and names given there must not push it
    // up.
    QCOMPARE(ReportFiles::newReportName(clock), u"report1600000000002.pdf"_s);
}

void tst_ReportUtil::storedReportNames_data()
{
    QTest::addColumn<QString>("seq");
    QTest::addColumn<QString>("name");
    QTest::newRow("a number") << u"4711"_s << u"report4711.pdf"_s;
    QTest::newRow("a key with letters") << u"AB-12"_s << u"reportAB-12.pdf"_s;
    // Put into the name pattern this would be report/../../norvan.pdf, which climbs out of the
    // reports folder.
    QTest::newRow("a path out of the folder") << u"/../../norvan"_s << QString();
    QTest::newRow("a backslash") << u"..\\x"_s << QString();
    QTest::newRow("a control character") << u"1\n2"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_ReportUtil::storedReportNames()
{
    QFETCH(QString, seq);
    QFETCH(QString, name);
    // A refused key yields no value, which value_or turns into the empty string used in the rows
    // for "no name".
    QCOMPARE(ReportFiles::storedReportName(seq).value_or(QString()), name);
}

void tst_ReportUtil::writeReplacesAndMarksTheFile()
{
    const DeviceKind ios(u"IOS 6.4"_s);
    QString error;
    const auto first = ReportFiles::write(u"report7.pdf"_s, "first", &error);
    QVERIFY2(first, qPrintable(error));
    QCOMPARE(*first, QDir(m_storage->filePath(u"reports"_s)).filePath(u"report7.pdf"_s));
    const auto second = ReportFiles::write(u"report7.pdf"_s, "second", &error);
    QVERIFY(second);
    QCOMPARE(test::TestStorage::fileBytes(*second), QByteArray("second"));
    // Both writes have the same path, and each must mark it: replacing a file calls for a new
    // mark.
    QCOMPARE(m_excluded, (QStringList{*first, *first}));
    QVERIFY(!ReportFiles::write(u"../report7.pdf"_s, "escape", &error));
    QVERIFY(!error.isEmpty());
}

void tst_ReportUtil::failedWriteOpensNothing()
{
    // The catcher and the opener are both set up, so an attempt to open would be recorded. Without
    // them the empty list below would prove nothing.
    QDesktopServices::setUrlHandler(u"file"_s, &m_viewer, "open");
    PDFOpener::registerDesktopClient();
    const QString path = QDir(ReportFiles::folder()).filePath(u"report9.pdf"_s);
    writeFile(path, "the earlier report");
    QString error;
    std::optional<ReportFiles::Opened> opened;
    {
        // The limit of 4 bytes is far below the 4096 to be written, so the write has to fail. The
        // block ends before the results are checked, which keeps the limit to this one call.
        test::FileSizeLimit full(4);
        QVERIFY(full.isActive());
        opened = ReportFiles::writeAndOpen(u"report9.pdf"_s, QByteArray(4096, 'x'), &error);
    }
    QVERIFY(!opened);
    QVERIFY(!error.isEmpty());
    QCOMPARE(m_viewer.opened, QList<QUrl>{});
    // The old report must survive whole, so the new bytes may not go over it until they are
    // complete.
    QCOMPARE(test::TestStorage::fileBytes(path), QByteArray("the earlier report"));
}

void tst_ReportUtil::openerAsksTheViewer_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<int>("deviceType");
    // Whether the report is expected to be marked as excluded from backup, which here goes with
    // the iOS device type.
    QTest::addColumn<bool>("excluded");
    QTest::newRow("iOS") << u"IOS 6.4"_s << ZorvikUtils::DEVICE_IOS << true;
    QTest::newRow("Linux, which takes the iOS paths") << u"LNX 6.4"_s << ZorvikUtils::DEVICE_IOS << true;
    QTest::newRow("Windows") << u"WIN 6.4"_s << ZorvikUtils::DEVICE_WIN << false;
    QTest::newRow("Mac") << u"MAC 6.4"_s << ZorvikUtils::DEVICE_MAC << false;
    QTest::newRow("Android") << u"AND 6.4"_s << ZorvikUtils::DEVICE_ANDROID << false;
}

void tst_ReportUtil::openerAsksTheViewer()
{
    QFETCH(QString, runtime);
    QFETCH(int, deviceType);
    QFETCH(bool, excluded);
    // Checks the row's own premise first: if the string named another kind, the results below
    // would be about the wrong device.
    QCOMPARE(ZorvikUtils::deviceTypeFor(runtime), deviceType);
    const DeviceKind kind(runtime);
    QDesktopServices::setUrlHandler(u"file"_s, &m_viewer, "open");
    PDFOpener::registerDesktopClient();
    QString error;
    const auto opened = ReportFiles::writeAndOpen(u"report1.pdf"_s, "%PDF-1.4", &error);
    QVERIFY2(opened, qPrintable(error));
    QVERIFY(opened->viewerAsked);
    QCOMPARE(m_viewer.opened, QList<QUrl>{QUrl::fromLocalFile(opened->path)});
    // The opener makes no copy, on iOS neither.
    QCOMPARE(QDir(documents()).entryList(QDir::Files), QStringList{});
    QCOMPARE(!m_excluded.isEmpty(), excluded);
}

void tst_ReportUtil::withoutOpenerIOSCopiesIntoTheDocuments()
{
    const DeviceKind ios(u"IOS 6.4"_s);
    const QString copy = QDir(documents()).filePath(u"report2.pdf"_s);
    // QFile::copy does not overwrite an existing file, so an older copy in the way shows that the
    // new report really replaces it.
    writeFile(copy, "an older copy");
    QString error;
    const auto opened = ReportFiles::writeAndOpen(u"report2.pdf"_s, "%PDF-1.4 new", &error);
    QVERIFY2(opened, qPrintable(error));
    QVERIFY(!opened->viewerAsked);
    // The copy may arrive after writeAndOpen has returned, so this runs the event loop and tries
    // again until the bytes match or the time runs out.
    QTRY_COMPARE(test::TestStorage::fileBytes(copy), QByteArray("%PDF-1.4 new"));
    // Written, opened, copied: the report each time, and the copy when it is there.
    QTRY_VERIFY(m_excluded.contains(copy));
    // Compared only once the copy's own mark has been seen. The count covers the report's path
    // alone, as the copy has a different one.
    QCOMPARE(m_excluded.count(opened->path), 4);
    QCOMPARE(test::TestStorage::fileBytes(opened->path), QByteArray("%PDF-1.4 new"));
}

void tst_ReportUtil::withoutOpenerElsewhereNothingHappens()
{
    const DeviceKind android(u"AND 6.4"_s);
    QString error;
    const auto opened = ReportFiles::writeAndOpen(u"report3.pdf"_s, "%PDF-1.4", &error);
    QVERIFY2(opened, qPrintable(error));
    QVERIFY(!opened->viewerAsked);
    // There is no event to wait for when nothing should happen. Running the event loop for 50 ms
    // gives a delayed copy or mark the chance to show up.
    QTest::qWait(50);
    QCOMPARE(QDir(documents()).entryList(QDir::Files), QStringList{});
    QCOMPARE(m_excluded, QStringList{});
}

} // namespace qtx

// Makes the GUI application object and runs the tests. The moc file has to be included after it
// because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(qtx::tst_ReportUtil)
#include "tst_ReportUtil.moc"
