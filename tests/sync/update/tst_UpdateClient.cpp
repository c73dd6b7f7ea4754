/*
 * Drives UpdateClient through its two halves, fetching an update with performUpdate and starting
 * one with installUpdate, and checks the signer and mount helpers beside it. Tests that need a
 * service start a local DevServer, and check() collects the events the client emits. Install tests
 * put a file under updates/ in a TestStorage and read the outcome from the lists and counters of a
 * FakeInstallerPlatform. For disk images a shell script takes the place of hdiutil and prints a
 * prepared property list, so a temporary folder can act as the mounted volume.
 */
#include "devserver/DevServer.h"
#include "devserver/SyncServices.h"
#include "platform/core/AppSettings.h"
#include "platform/core/ApplicationInfo.h"
#include "support/FakeInstallerPlatform.h"
#include "support/TestStorage.h"
#include "sync/update/DesktopInstallerPlatform.h"
#include "sync/update/InstallerPlatform.h"
#include "sync/update/MacUpdaterMountUtil.h"
#include "sync/update/QTXUpdateEvent.h"
#include "sync/update/UpdateClient.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

using test::FakeInstallerPlatform;

// The paths go into the XML unescaped, so they must not contain characters such as & or <. With an
// empty list the result is still well-formed, which keeps "no mount point" apart from "not a
// property list".
QString plist(const QStringList &mountPoints)
{
    QString entities;
    for (const QString &point : mountPoints)
        entities += u"<dict><key>content-hint</key><string>Apple_HFS</string>"
                    "<key>mount-point</key><string>%1</string></dict>"_s.arg(point);
    // The leading entity has no mount-point key, so a reader has to pass over it instead of taking
    // the first dictionary. Adjacent literals are joined before arg() runs, which is why %1 may
    // stand in a later piece.
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- tool output -->\n<plist version=\"1.0\"><dict>"
           "<key>system-entities</key><array><dict><key>content-hint</key><string>GUID</string></dict>%1"
           "</array></dict></plist>\n"_s.arg(entities);
}

} // namespace

class tst_UpdateClient : public QObject
{
    Q_OBJECT

private:
    // Services are built on the server, so the member order matters: server is constructed first
    // and destroyed last. In start() the && keeps the services from starting when the server could
    // not, and the error text is dropped, leaving callers a plain false.
    struct Server {
        DevServer server{DevServer::Options{}};
        SyncServices services{server};
        bool start()
        {
            QString error;
            return server.start(&error) && services.start({}, &error);
        }
    };

    QList<QTXUpdateEvent> check(UpdateClient &client, const QString &endpoint)
    {
        QList<QTXUpdateEvent> events;
        connect(&client, &UpdateClient::updateEvent, this,
            [&](const QTXUpdateEvent &event) { events.append(event); });
        // The handler is connected before this call, so an event emitted before performUpdate
        // returns is not lost and the wait below ends at once. Only the first event is waited for.
        client.performUpdate(endpoint);
        // The callers compare what was heard, so a time-out fails them there.
        (void)QTest::qWaitFor([&] { return !events.isEmpty(); }, 20000);
        return events;
    }

    // A fake disk-image tool that prints the given property list.
    QString makeTool(const QString &folder, const QString &output)
    {
        // Both files are written into the caller's folder, which must therefore exist until the
        // tool has run. Keeping the XML in a file of its own spares it any shell quoting. An empty
        // return value means that a file could not be written.
        const QString plistPath = QDir(folder).filePath(u"output.plist"_s);
        QFile out(plistPath);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write(output.toUtf8());
        out.close();
        const QString path = QDir(folder).filePath(u"hdiutil"_s);
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            return {};
        // The script ignores its arguments, so it prints the same list whatever command it is
        // given. The quotes keep a folder name with spaces in one piece.
        script.write(("#!/bin/sh\ncat '" + plistPath.toUtf8() + "'\n"));
        script.close();
        // A newly written file has no execute permission, and without it the script could not be
        // started as a program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

private Q_SLOTS:
    // Just the last part of an offered name may reach the disk: "../../dist/Zorvik-2.0.dmg" has to
    // end up as "Zorvik-2.0.dmg". The backslash row asks for the same on hosts where a backslash
    // is an ordinary file name character.
    void foundUpdateIsStored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain name") << u"Zorvik-2.0.exe"_s << u"Zorvik-2.0.exe"_s;
        QTest::newRow("folder parts") << u"../../dist/Zorvik-2.0.dmg"_s << u"Zorvik-2.0.dmg"_s;
        QTest::newRow("windows folders") << u"C:\\builds\\Zorvik.msi"_s << u"Zorvik.msi"_s;
    }

    void foundUpdateIsStored()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        test::TestStorage storage;
        Server server;
        QVERIFY(server.start());
        // The length is given because the data holds a zero byte: 15 characters of text plus two
        // bytes make 17. Built from the bare literal, the array would end at the zero and the test
        // would miss a truncated download.
        server.services.update().offer({name, QByteArray("installer bytes\x00\x01", 17), u"99.0.0"_s});
        QFile old(storage.filePath(u"versionlock.txt"_s));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old text is long on purpose of the comparison below: if the client wrote over it
        // without truncating, its tail would remain in the file and readAll() would differ.
        old.write("0.0.1-old-and-longer\n");
        old.close();

        auto platform = std::make_shared<FakeInstallerPlatform>();
        UpdateClient client(platform);
        // Set by hand so that the result does not depend on the host; the service is expected to
        // receive exactly this string.
        client.setOperatingSystem(u"Windows 10"_s);
        const QList<QTXUpdateEvent> events = check(client, server.server.syncUrl().toString());
        QCOMPARE(events.size(), 1);
        QVERIFY(events.first().isType(QTXUpdateEvent::UPDATE_FOUND));
        // The location is relative to the storage folder and uses the same "updates/" form that
        // the install tests pass to installUpdate.
        QCOMPARE(events.first().installLocation, u"updates/"_s + stored);
        QVERIFY(events.first().installAvailable);
        QFile installer(storage.filePath(u"updates/"_s + stored));
        QVERIFY(installer.open(QIODevice::ReadOnly));
        QCOMPARE(installer.readAll(), QByteArray("installer bytes\x00\x01", 17));
        QFile lock(storage.filePath(u"versionlock.txt"_s));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        // The lock file records the version that is running, not the 99.0.0 on offer.
        QCOMPARE(lock.readAll(), ApplicationInfo::getVersionNumber().toUtf8());
        QCOMPARE(server.services.update().lastCheck(),
            (QVariantList{ApplicationInfo::getVersionNumber(), u"Windows 10"_s}));
    }

    void noUpdate()
    {
        test::TestStorage storage;
        Server server;
        QVERIFY(server.start());
        auto platform = std::make_shared<FakeInstallerPlatform>();
        UpdateClient client(platform);
        // Nothing offered, then an offer that is not newer.
        QList<QTXUpdateEvent> events = check(client, server.server.syncUrl().toString());
        QCOMPARE(events.size(), 1);
        QVERIFY(events.first().isType(QTXUpdateEvent::UPDATE_NOT_FOUND));
        // The offer carries the running version itself, so this row covers the boundary: equal
        // does not count as newer.
        server.services.update().offer({u"old.exe"_s, "x", ApplicationInfo::getVersionNumber()});
        // A second client is used because check() leaves its handler connected to the first.
        UpdateClient again(platform);
        events = check(again, server.server.syncUrl().toString());
        QVERIFY(events.first().isType(QTXUpdateEvent::UPDATE_NOT_FOUND));
        // The folder's absence shows that neither check stored anything.
        QVERIFY(!QDir(storage.filePath(u"updates"_s)).exists());
    }

    void devicesThatCannotInstallNeverAsk()
    {
        test::TestStorage storage;
        Server server;
        QVERIFY(server.start());
        auto platform = std::make_shared<FakeInstallerPlatform>();
        platform->canStart = false;
        UpdateClient client(platform);
        const QList<QTXUpdateEvent> events = check(client, server.server.syncUrl().toString());
        QVERIFY(events.first().isType(QTXUpdateEvent::UPDATE_NOT_FOUND));
        // The server is up only so that this count means something: the "not found" answer has to
        // be reached without sending a request.
        QCOMPARE(server.server.syncEndpoint().requestCount(), 0);
    }

    void unreachableServiceMeansNoUpdate()
    {
        test::TestStorage storage;
        auto platform = std::make_shared<FakeInstallerPlatform>();
        UpdateClient client(platform);
        // Port 1 on the loopback address is expected to have no listener, so the connection fails
        // without leaving the machine. The failure has to surface as one ordinary "not found"
        // event.
        const QList<QTXUpdateEvent> events = check(client, u"http://127.0.0.1:1/zorvik/messagebroker/amf"_s);
        QCOMPARE(events.size(), 1);
        QVERIFY(events.first().isType(QTXUpdateEvent::UPDATE_NOT_FOUND));
    }

    void installStartsOnlySignedPrograms_data()
    {
        QTest::addColumn<QString>("publisher");
        QTest::addColumn<bool>("starts");
        QTest::newRow("our publisher") << u"Zorvik Audits Ltd"_s << true;
        QTest::newRow("another publisher") << u"Someone Else"_s << false;
        // An unset publisher must refuse the start; it must not switch the check off.
        QTest::newRow("no publisher configured") << QString() << false;
    }

    void installStartsOnlySignedPrograms()
    {
        QFETCH(QString, publisher);
        QFETCH(bool, starts);
        test::TestStorage storage;
        AppSettings::setValue(QString(UpdateClient::SETTING_PUBLISHER), publisher);
        QVERIFY(QDir(storage.path()).mkpath(u"updates"_s));
        QFile installer(storage.filePath(u"updates/setup.exe"_s));
        QVERIFY(installer.open(QIODevice::WriteOnly));
        installer.write("MZ");
        installer.close();

        auto platform = std::make_shared<FakeInstallerPlatform>();
        UpdateClient client(platform);
        client.setOperatingSystem(u"Windows 10"_s);
        QSignalSpy events(&client, &UpdateClient::updateEvent);
        client.installUpdate(u"updates/setup.exe"_s);
        // The outcomes exclude each other. A start gives one program, one exit and no event; a
        // refusal gives no program, no exit and one error event. Nothing is waited for here, so
        // this path has to finish inside installUpdate.
        QCOMPARE(platform->started.size(), starts ? 1 : 0);
        QCOMPARE(platform->exits, starts ? 1 : 0);
        QCOMPARE(events.count(), starts ? 0 : 1);
        if (!starts)
            QVERIFY(
                events.first().first().value<QTXUpdateEvent>().isType(QTXUpdateEvent::UPDATE_INSTALL_ERROR));
    }

    void installRefusesLocationsOutsideUpdates()
    {
        test::TestStorage storage;
        auto platform = std::make_shared<FakeInstallerPlatform>();
        UpdateClient client(platform);
        QSignalSpy events(&client, &UpdateClient::updateEvent);
        // This path begins with "updates/" and still climbs out of the folder, so a test of the
        // prefix alone would let it through. The second path fails on the prefix itself.
        client.installUpdate(u"updates/../norvan.db"_s);
        client.installUpdate(u"elsewhere/setup.exe"_s);
        QCOMPARE(events.count(), 2);
        QVERIFY(platform->started.isEmpty());
    }

    // The common name has to equal the publisher as a whole, wherever it stands in the subject. A
    // longer name, or the right name under O=, is not enough.
    void signerSubjectMustNameThePublisher_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("publisher");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exact common name")
            << u"CN=Zorvik Audits Ltd, O=Zorvik Audits Ltd, C=GB"_s << u"Zorvik Audits Ltd"_s << true;
        QTest::newRow("common name not first")
            << u"O=Zorvik, CN=Zorvik Audits Ltd"_s << u"Zorvik Audits Ltd"_s << true;
        QTest::newRow("quoted name with comma")
            << u"CN=\"Zorvik Audits, Ltd\", C=GB"_s << u"Zorvik Audits, Ltd"_s << true;
        QTest::newRow("longer name beginning with ours")
            << u"CN=Zorvik Audits Ltd Impostor, C=GB"_s << u"Zorvik Audits Ltd"_s << false;
        QTest::newRow("our name only as organisation")
            << u"CN=Someone Else, O=Zorvik Audits Ltd"_s << u"Zorvik Audits Ltd"_s << false;
        // The comma inside the quotes belongs to the name. Splitting at every comma would cut this
        // down to our publisher's name and wrongly accept it.
        QTest::newRow("part of a quoted name")
            << u"CN=\"Zorvik Audits Ltd, Impostor\""_s << u"Zorvik Audits Ltd"_s << false;
        // Both sides are empty here and would compare equal, so an empty publisher has to be
        // turned down separately.
        QTest::newRow("no publisher") << u"CN="_s << QString() << false;
    }

    void signerSubjectMustNameThePublisher()
    {
        QFETCH(QString, subject);
        QFETCH(QString, publisher);
        QFETCH(bool, accepted);
        QCOMPARE(DesktopInstallerPlatform::subjectNamesPublisher(subject, publisher), accepted);
    }

    // Root entries ending in .app become bundles and others plain files; each program is a file in
    // the bundle's Contents/MacOS. The expected rule is one root entry holding one program, since
    // anything else leaves open what should be started. Hidden files count too, as the .DS_Store
    // row shows.
    void macImageLayouts_data()
    {
        QTest::addColumn<QStringList>("rootEntries");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<bool>("starts");
        QTest::newRow("bundle with one program")
            << QStringList{u"Zorvik.app"_s} << QStringList{u"Zorvik"_s} << true;
        QTest::newRow("bundle and hidden file")
            << QStringList{u"Zorvik.app"_s, u".DS_Store"_s} << QStringList{u"Zorvik"_s} << false;
        QTest::newRow("two programs")
            << QStringList{u"Zorvik.app"_s} << QStringList{u"Zorvik"_s, u"Helper"_s} << false;
        QTest::newRow("no program folder") << QStringList{u"Zorvik.app"_s} << QStringList{} << false;
    }

    void macImageLayouts()
    {
        QFETCH(QStringList, rootEntries);
        QFETCH(QStringList, programs);
        QFETCH(bool, starts);
        test::TestStorage storage;
        AppSettings::setValue(QString(UpdateClient::SETTING_PUBLISHER), u"Zorvik Audits Ltd"_s);
        QTemporaryDir volume;
        QDir root(volume.path());
        for (const QString &entry : rootEntries) {
            if (entry.endsWith(u".app"_s)) {
                QVERIFY(root.mkpath(entry + u"/Contents"_s));
                // With no programs listed the MacOS folder is left out altogether, so that row
                // covers a missing folder, not an empty one.
                if (!programs.isEmpty())
                    QVERIFY(root.mkpath(entry + u"/Contents/MacOS"_s));
                for (const QString &program : programs) {
                    // Opening for writing is enough to create the empty file, and the destructor
                    // closes it.
                    QFile file(root.filePath(entry + u"/Contents/MacOS/"_s + program));
                    QVERIFY(file.open(QIODevice::WriteOnly));
                }
            } else {
                QFile file(root.filePath(entry));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        QVERIFY(QDir(storage.path()).mkpath(u"updates"_s));
        QFile image(storage.filePath(u"updates/Zorvik.dmg"_s));
        // The image can stay empty because the fake tool never reads it.
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.close();

        // The tool lives outside the volume folder; its two files would otherwise count as extra
        // root entries and turn the accepted layout into a refused one.
        QTemporaryDir tools;
        auto platform = std::make_shared<FakeInstallerPlatform>();
        platform->tool = makeTool(tools.path(), plist({volume.path()}));
        UpdateClient client(platform);
        client.setOperatingSystem(u"Mac OS 14.2"_s);
        QSignalSpy events(&client, &UpdateClient::updateEvent);
        client.installUpdate(u"updates/Zorvik.dmg"_s);
        // The mount runs in another process, so the result comes after installUpdate has returned.
        // Waiting for either outcome lets a wrong one fail at the checks below instead of by
        // time-out.
        QTRY_VERIFY_WITH_TIMEOUT(!platform->started.isEmpty() || events.count() > 0, 10000);
        QCOMPARE(platform->started.size(), starts ? 1 : 0);
        if (starts) {
            // The program inside the bundle is what gets started, while the signature check is
            // made on the bundle folder.
            QCOMPARE(platform->started.first(), root.filePath(u"Zorvik.app/Contents/MacOS/Zorvik"_s));
            QCOMPARE(platform->verified.first(), root.filePath(u"Zorvik.app"_s));
        } else {
            QVERIFY(
                events.first().first().value<QTXUpdateEvent>().isType(QTXUpdateEvent::UPDATE_INSTALL_ERROR));
        }
    }

    void mountPointOfToolOutput()
    {
        // With several mount points the last one wins: A and B give B.
        QCOMPARE(MacUpdaterMountUtil::findMountPoint(plist({u"/Volumes/A"_s, u"/Volumes/B"_s}).toUtf8()),
            u"/Volumes/B"_s);
        // A list without mount points and text that is no XML both give an empty string, so the
        // caller has a single failure case to handle.
        QCOMPARE(MacUpdaterMountUtil::findMountPoint(plist({}).toUtf8()), QString());
        QCOMPARE(MacUpdaterMountUtil::findMountPoint("not xml at all"), QString());
    }

    void mountWithoutMountPointFails()
    {
        QTemporaryDir tools;
        MacUpdaterMountUtil mount;
        mount.setTool(makeTool(tools.path(), plist({})));
        QSignalSpy error(&mount, &MacUpdaterMountUtil::error);
        // The image need not exist, because the script prints its list regardless. The tool itself
        // succeeds here, and the error comes purely from the missing mount point.
        mount.attach(u"/nowhere.dmg"_s);
        QTRY_COMPARE(error.count(), 1);
        QCOMPARE(error.first().first().toString(), QString(MacUpdaterMountUtil::NO_MOUNT_POINT));

        // A tool that cannot be started must also report one error, or a caller would wait for
        // ever. Its text is left unchecked.
        MacUpdaterMountUtil missing;
        missing.setTool(tools.filePath(u"no-such-tool"_s));
        QSignalSpy failed(&missing, &MacUpdaterMountUtil::error);
        missing.attach(u"/nowhere.dmg"_s);
        QTRY_COMPARE(failed.count(), 1);
    }
};

// The tests need an event loop for sockets and child processes but no display. The .moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_UpdateClient)
#include "tst_UpdateClient.moc"
